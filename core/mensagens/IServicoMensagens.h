#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <initializer_list>

// The standard buttons that ExibeMensagem may offer, and its answer (Nenhum: none chosen).
enum class TBotaoMensagem : unsigned {
    Nenhum = 0,
    Ok = 1u << 0,
    Sim = 1u << 1,
    Nao = 1u << 2,
    Cancelar = 1u << 3,
    Abortar = 1u << 4,
};
using TBotoesMensagem = QFlags<TBotaoMensagem>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TBotoesMensagem)

// The buttons that ExibeMensagemBotoes may offer; the answer is the value of the button
// chosen, obcNenhum when the box is left without a choice.
enum TEnumOpcoesBotaoCustomizado {
    obcNenhum = 0,
    obcOpcao1,
    obcOpcao2,
    obcOpcao3,
    obcOpcao4,
    obcOpcao5,
};

// A set of TEnumOpcoesBotaoCustomizado values.
class TOpcoesBotaoCustomizado {
public:
    TOpcoesBotaoCustomizado() = default;
    TOpcoesBotaoCustomizado(std::initializer_list<TEnumOpcoesBotaoCustomizado> opcoes)
    {
        for (TEnumOpcoesBotaoCustomizado opcao : opcoes)
            Inclui(opcao);
    }
    void Inclui(TEnumOpcoesBotaoCustomizado opcao) { m_bits |= Bit(opcao); }
    bool Contem(TEnumOpcoesBotaoCustomizado opcao) const { return (m_bits & Bit(opcao)) != 0; }
    bool Vazio() const { return m_bits == 0; }

private:
    static unsigned Bit(TEnumOpcoesBotaoCustomizado opcao) { return 1u << static_cast<unsigned>(opcao); }
    unsigned m_bits = 0;
};

// The program's three message boxes. Every box goes through the service in use
// (DefineServicoMensagens), so that tests can answer from a script. User-interface
// thread only.
class IServicoMensagens {
public:
    virtual ~IServicoMensagens() = default;

    // Information (OK alone) or question (any other set) box; the button of the answer.
    virtual TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes,
                                                      TBotaoMensagem botaoPadrao) = 0;
    // Error box with a single OK button (its answer is not used).
    virtual void ExibeAviso(const QString& texto) = 0;
    // A question with one button per option of the set, in ordinal order, captioned in
    // turn from `titulos`.
    virtual TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto,
                                                            const TOpcoesBotaoCustomizado& opcoes,
                                                            const QStringList& titulos) = 0;
};
