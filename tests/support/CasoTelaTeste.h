#pragma once

// What the tests of the register base forms and of the popups set up and tear down alike.
// Header only: a test that includes it links the screen libraries it drives.
//
//   class tst_TfrmCadastroX : public QObject, public CasoCadastroTeste<TfrmCadastroX> {
//       void initTestCase() { PreparaPrograma({{"MSG6", QStringLiteral("Erro ao gravar: %s")}}); }
//       void init() { Inicia(); }        // pasta, conexao (the test register) and tela
//       void cleanup() { Encerra(); }
//   };
//
//   class tst_TfrmPopupX : public QObject, public CasoFaseTeste {
//       void initTestCase() { PreparaInterface(); }
//       void init() { IniciaFase(40); }  // m_banco with the registers and m_fase with 40 cows
//       void cleanup() { Encerra(); }
//   };

#include "CadastroTeste.h"
#include "FaseTeste.h"
#include "InterfaceTeste.h"
#include "PastaDadosTemporaria.h"
#include "core/db/Conexao.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/AparenciaPrograma.h"
#include "gui/services/TListaImagens.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

// A register screen of class T (constructed from the connection) on a test register database
// of its own, made fresh for each case.
template <class T>
class CasoCadastroTeste {
protected:
    // Once per test program: no general database, the data sets' notices through the message
    // service, and the message texts given (key, Portuguese text).
    static void PreparaPrograma(std::initializer_list<std::pair<const char*, QString>> textos)
    {
        ConexaoGeral = nullptr;
        LigaAvisosConjuntoDados();
        TMapTraducoes mapa;
        for (const auto& [chave, texto] : textos)
            mapa.Define(TEnumLinguagem::Portugues, chave, texto);
        DefineMapaTraducoes(mapa);
    }
    // Before each case: the database (CadastroTeste::CriaBanco), no mandatory field, the screen.
    void Inicia()
    {
        pasta = std::make_unique<PastaDadosTemporaria>();
        conexao = CadastroTeste::CriaBanco(*pasta);
        DefineMapaCamposObrigatorios({});
        tela = std::make_unique<T>(*conexao);
    }
    // After each case: the screen, then the database, then its folder.
    void Encerra()
    {
        tela.reset();
        conexao.reset();
        pasta.reset();
    }

    std::unique_ptr<PastaDadosTemporaria> pasta;
    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<T> tela;
};

// A farm (set as the program's farm connection while it lives) with the registers of
// FaseTeste::PreparaCadastros and a phase of cows, made fresh for each case: the popups that
// act on a phase's cow rows.
class CasoFaseTeste {
protected:
    static void PreparaInterface() { PreparaInterfaceTeste(); }
    void IniciaFase(int vacas)
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        FaseTeste::PreparaCadastros(*m_banco);
        m_fase = FaseTeste::CriaFase(*m_banco, vacas);
    }
    void Encerra() { m_banco.reset(); }

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseTeste::Fase m_fase;
};
