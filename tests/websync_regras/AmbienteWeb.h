#pragma once

#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/ServicoWebSimulado.h"
#include "core/db/FuncoesBanco.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/CargaSistema.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/UrlsServico.h"
#include "core/mensagens/Traducoes.h"
#include "websync/regras/IExportadorLog.h"
#include "websync/regras/TClienteWeb.h"
#include "websync/regras/TSincronizacaoWeb.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// A change-log exporter for the tests: writes a small document naming the items it was
// told to export (all unsent items of the farm unless told), and answers their codes.
class ExportadorLogTeste : public IExportadorLog {
public:
    ExportadorLogTeste() : m_anterior(DefineExportadorLog(this)) {}
    ~ExportadorLogTeste() override { DefineExportadorLog(m_anterior); }

    std::optional<TListaChaves> codigos;
    bool falha = false;
    QByteArray escrito;

    TListaChaves ExportaLog(Conexao& fazenda, const QString& arquivoXml) override
    {
        if (falha)
            throw ErroParaUsuario(QStringLiteral("exportação recusada"));
        TListaChaves lista;
        if (codigos) {
            lista = *codigos;
        } else {
            QSqlQuery consulta = fazenda.Consulta(QStringLiteral("SELECT CDLOGITEM FROM LOGITEM WHERE ENVIADOWEB = 0 ORDER BY 1"));
            while (consulta.next())
                lista << consulta.value(0).toLongLong();
        }
        escrito = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<listaLog>\r\n";
        for (qint64 codigo : lista)
            escrito += "<cdlogitem>" + QByteArray::number(codigo) + "</cdlogitem>\r\n";
        escrito += "</listaLog>\r\n";
        QFile arquivo(arquivoXml);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(escrito) != escrito.size())
            throw ErroArquivo(QStringLiteral("log.xml"));
        return lista;
    }

private:
    IExportadorLog* m_anterior;
};

// An installation whose web service is the stand-in: the general database, the template,
// the farms asked for, the program loaded (texts, farm list, the current farm open), the
// service addresses on the stand-in, short polls and a time-out of one second.
class AmbienteWeb {
public:
    explicit AmbienteWeb(int fazendaAtual = 5)
    {
        instalacao.Prepara(fazendaAtual);
        ConfiguracaoInstalacao::Grava(QStringLiteral("servicoweb/tempolimite"), 1);
        TSincronizacaoWeb::DefineIntervaloConsultaTeste(20);
        if (!web.Inicia())
            qFatal("the web service stand-in could not listen");
    }
    ~AmbienteWeb() { TSincronizacaoWeb::DefineIntervaloConsultaTeste(0); }

    // A farm database with `alteracoes` unsent change-log items (and no other log rows).
    void CriaFazenda(int codigo, const QString& nome, const QString& dono, int alteracoes = 0, int marca = 0)
    {
        auto fazenda = instalacao.CriaFazenda(codigo, nome, dono, {}, marca);
        ExecutaSQL(*fazenda, QStringLiteral("DELETE FROM LOGITEM"));
        ExecutaSQL(*fazenda, QStringLiteral("DELETE FROM LOG"));
        for (int i = 1; i <= alteracoes; ++i) {
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) "
                                                "VALUES (:C, CURRENT_TIMESTAMP, 1, 'SETOR', 'CDSETOR', :C)"),
                       {{QStringLiteral("C"), i}});
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, TIPOCAMPO, VALOR, ENVIADOWEB) "
                                                "VALUES (:I, :C, 'NOME', 1, 'Setor', 0)"),
                       {{QStringLiteral("I"), 100 + i}, {QStringLiteral("C"), i}});
        }
    }

    // The program's loading sequence, then the addresses of the stand-in.
    void Carrega()
    {
        bool verificouTouros = true;
        QString etapa;
        CarregaSistema(verificouTouros, {}, etapa);
        MontaUrlsServico(web.Endereco());
    }

    QString ArquivoFazenda(int codigo) const { return instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_%1.FDB").arg(codigo)); }
    QVariant ValorFazenda(int codigo, const QString& tabela, const QString& campo, const QString& condicao = {})
    {
        auto conexao = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_%1.FDB").arg(codigo));
        return ConsultaValor(*conexao, tabela, campo, condicao);
    }
    // The actions received, the error polls left out.
    QStringList AcoesSemErro() const
    {
        QStringList acoes = web.Acoes();
        acoes.removeAll(QStringLiteral("verificaErro"));
        return acoes;
    }
    bool FazendaAberta() const { return ConexaoFazenda && ConexaoFazenda->Conectado(); }

    ServicoMensagensRoteirizado mensagens;
    InstalacaoTeste instalacao;
    TServicoWebSimulado web;
    ExportadorLogTeste exportador;
};

// One exchange on its own client, as the screen runs it.
struct Execucao {
    TClienteWeb cliente;
    TSincronizacaoWeb sincronizacao{cliente};
    QList<QList<QStringList>> conflitos;
    int scriptsProntos = 0;
    QStringList status;

    Execucao()
    {
        QObject::connect(&sincronizacao, &TSincronizacaoWeb::conflitosRecebidos,
                         [this](const QList<QStringList>& c) { conflitos << c; });
        QObject::connect(&sincronizacao, &TSincronizacaoWeb::scriptPronto, [this] { ++scriptsProntos; });
        QObject::connect(&sincronizacao, &TSincronizacaoWeb::statusMudou, [this](const QString& s) { status << s; });
        sincronizacao.Reinicia();
    }
    // Runs the exchange of the farm to its end.
    bool Roda(int cdfazenda, int ms = 20000)
    {
        sincronizacao.Inicia(cdfazenda);
        return QTest::qWaitFor([this] { return !sincronizacao.Sincronizando(); }, ms);
    }
};

inline QByteArray LeArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

inline bool Mostrou(const ServicoMensagensRoteirizado& mensagens, const QString& chave)
{
    const QString texto = RetornaMensagem(chave);
    for (const QString& t : mensagens.Textos())
        if (t.startsWith(texto))
            return true;
    return false;
}

inline QStringList Situacoes(const TServicoWebSimulado& web)
{
    QStringList estados;
    for (const TRequisicaoWeb& r : web.DaAcao(QStringLiteral("alteraSituacao")))
        estados << r.Parametro(QStringLiteral("situacaoSincronizacao"));
    return estados;
}
