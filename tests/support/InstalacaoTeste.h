#pragma once

#include "BancosTeste.h"
#include "PastaDadosTemporaria.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"

#include <QTemporaryDir>
#include <memory>

// An installation for one test: its own program folder (for the installation settings),
// a data folder and the data module pointed at it. Everything the start-up leaves in the
// program-wide state is cleared when it goes (the screen registry too:
// InstalacaoTelasTeste.h).
class InstalacaoTeste {
public:
    InstalacaoTeste()
    {
        DefineDiretorioPrograma(m_instalacao.filePath(QStringLiteral("bin")));
        dtm = std::make_unique<TdtmPrincipal>(pasta.Caminho());
        dtmPrincipal = dtm.get();
    }
    ~InstalacaoTeste()
    {
        DescartaListaFazendas();
        LiberaPortaSerial();
        ConexaoFazenda = nullptr;
        ConexaoGeral = nullptr;
        dtm.reset();
        dtmPrincipal = nullptr;
        DefineDiretorioPrograma(QString());
    }

    // The general database naming `codigoAtual` as the current farm (0: none).
    void CriaGeral(int codigoAtual)
    {
        auto geral = BancosTeste::CriaBanco(pasta, eibBancoGeral);
        ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = :C"),
                   {{QStringLiteral("C"), codigoAtual == 0 ? QVariant() : QVariant(codigoAtual)}});
    }
    void CriaTemplateETouros()
    {
        BancosTeste::CriaBanco(pasta, eibBancoVazio);
        BancosTeste::CriaBanco(pasta, eibBancoTouros);
    }
    // A farm database with its FAZENDA and PARAMETRO rows and the owner.
    std::unique_ptr<Conexao> CriaFazenda(int codigo, const QString& nome, const QString& dono,
                                         const QString& arquivo = {}, int sincronizacaoComFalha = 0)
    {
        auto fazenda = BancosTeste::CriaBanco(pasta, eibBancoFazenda, VersaoAtualBanco,
                                              arquivo.isEmpty() ? QStringLiteral("BOVITRAK_%1.FDB").arg(codigo) : arquivo);
        ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (1, :NOME, 1)"),
                   {{QStringLiteral("NOME"), dono}});
        // The test databases come with the farm of BancosTeste; it becomes this one.
        ExecutaSQL(*fazenda,
                   QStringLiteral("UPDATE FAZENDA SET CDFAZENDA = :C, NOME = :NOME, CDPROPRIETARIO = 1, "
                                  "CDULTSINCRONIZACAOSEMSUCESSO = :S"),
                   {{QStringLiteral("C"), codigo},
                    {QStringLiteral("NOME"), nome},
                    {QStringLiteral("S"), sincronizacaoComFalha == 0 ? QVariant() : QVariant(sincronizacaoComFalha)}});
        ExecutaSQL(*fazenda, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDA = :C"),
                   {{QStringLiteral("C"), codigo}});
        return fazenda;
    }
    // The usual data folder: general (current farm given), template, bull library and
    // the farms listed.
    void Prepara(int codigoAtual) { CriaGeral(codigoAtual); CriaTemplateETouros(); }

    PastaDadosTemporaria pasta;
    std::unique_ptr<TdtmPrincipal> dtm;

private:
    QTemporaryDir m_instalacao;
};
