#pragma once

// A register of cows as the diagnosis screen opens it for a number that no animal has (and
// as the entry panel's "+" opens it): it stores the cow with the first values it was given
// and answers her key and number, or stores nothing when `Grava` is false (the user gave
// up). Register it as "TfrmCadastroAnimal" (RegistraClasseTela) and set `Banco` first.
// Header only: the tests that use it link gui_frames and core_inicio.

#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/frames/IInterfacePopupCadastro.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class CadastroMatrizFalso : public QDialog, public IInterfacePopupCadastro {
public:
    static inline Conexao* Banco = nullptr;
    // What the last opening was given: its list of first values and the register mode.
    static inline QStringList Parametros;
    static inline int Modo = 0;
    // Asked while the register is open (the reader's port of the opener, say).
    static inline std::function<bool()> PortaAberta;
    static inline bool PortaDurante = true;
    static inline bool Grava = true;

    TPopupInclusao AbrePopup(const TPopupInclusao& p) override
    {
        Parametros = p.ListaParams ? *p.ListaParams : QStringList();
        Modo = TipoCadastroAnimal;
        PortaDurante = PortaAberta ? PortaAberta() : true;
        TPopupInclusao r;
        if (!Grava)
            return r;
        const auto valor = [](const QString& nome) {
            for (const QString& l : Parametros)
                if (l.startsWith(nome + QLatin1Char('=')))
                    return l.mid(nome.size() + 1);
            return QString();
        };
        const int chave = RetornaProximoCodigo(*Banco, QStringLiteral("GEN_ANIMAL"));
        // Opened without a number (the "+"), the user types one.
        const QString numero = valor(QStringLiteral("NUMERO")).isEmpty() ? QStringLiteral("M%1").arg(chave)
                                                                        : valor(QStringLiteral("NUMERO"));
        Banco->Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, IDENTIFICACAOELETRONICA, "
                                      "CDTIPOANIMAL, CDCOMPOSICAORACIAL) VALUES (:C, 1, :N, :I, 2, 1)"),
                       {{QStringLiteral("C"), chave},
                        {QStringLiteral("N"), numero},
                        {QStringLiteral("I"), valor(QStringLiteral("IDENTIFICACAOELETRONICA"))}});
        r.ChaveValor = {QString::number(chave), numero};
        return r;
    }
};
