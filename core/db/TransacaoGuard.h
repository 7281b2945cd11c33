#pragma once

class Conexao;

// Begins a transaction only when none is open on the connection, and commits or rolls
// back only the one it began. Leaving the scope without Confirma() rolls it back.
// A guard nested inside an open transaction neither commits nor rolls back.
class TransacaoGuard {
public:
    explicit TransacaoGuard(Conexao& conexao);
    ~TransacaoGuard();
    TransacaoGuard(const TransacaoGuard&) = delete;
    TransacaoGuard& operator=(const TransacaoGuard&) = delete;

    bool Iniciou() const { return m_iniciou; }
    void Confirma();
    void Desfaz();

private:
    Conexao& m_conexao;
    bool m_iniciou = false;
    bool m_terminou = false;
};
