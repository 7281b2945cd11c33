#pragma once

#include "batches/regras/TrabalhosFase.h"

#include <QList>
#include <QObject>
#include <exception>
#include <functional>
#include <optional>

class Conexao;

// Matches the number of rows of the cow grid to the quantity typed in the header: blank
// rows are appended, or blank rows taken out from the end (rows with a cow stay). Stored
// blank rows are deleted by a background job on its own connection; the grid loses its rows
// only after that job committed, so that a failed deletion leaves the grid as the database
// is. One adjustment runs at a time: a quantity typed while one runs waits, and a later one
// replaces it, so the grid ends at the last quantity typed. User-interface thread only.
class TAjusteQuantidadeLinhas : public QObject {
    Q_OBJECT
public:
    TAjusteQuantidadeLinhas(const Conexao& modelo, QObject* parent = nullptr);

    // The grid's rows now, in its order.
    std::function<QList<TrabalhosFase::TLinhaQuantidade>()> LeLinhas;
    // Appends `quantidade` blank rows to the grid.
    std::function<void(int quantidade)> AcrescentaEmBranco;
    // Takes the rows of those keys out of the grid (their deletion was committed).
    std::function<void(const QList<int>& cdLoteAnimais)> RemoveLinhas;
    // Fewer blank rows than rows to take out: the user is told, nothing changes.
    std::function<void()> FaltamLinhasEmBranco;
    // A job begins and ends (the screen's job count), and its failure.
    std::function<void()> AoIniciarTrabalho;
    std::function<void()> AoTerminarTrabalho;
    std::function<void(std::exception_ptr)> AoFalhar;
    // An adjustment ended, the grid as it now is (the screen goes to the grid's first row).
    std::function<void()> AoConcluir;

    void Pede(int quantidade);
    bool EmAndamento() const { return m_emAndamento; }

private:
    void Executa(int quantidade);
    void Conclui();
    void Finaliza();

    const Conexao& m_modelo;
    bool m_emAndamento = false;
    std::optional<int> m_pendente;
};
