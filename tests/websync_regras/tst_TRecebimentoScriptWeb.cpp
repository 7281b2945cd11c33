// The receipt of the web's script through the exchange, against the stand-in: the farm
// database rebuilt and put in place, the backup, the closing notice and what the user is
// told; and every failure leaving the farm file as it was.
#include "RecebimentoTeste.h"
#include "core/dominio/registros/TFazenda.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/ManutencaoBanco.h"
#include "websync/regras/BackupSincronizacao.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// The rows of a farm after its exchange: the items it handed to the web are marked sent.
QStringList ComItensEnviados(QStringList linhas)
{
    for (QString& linha : linhas)
        if (linha.startsWith(QLatin1String("LOGITEM|")) && linha.endsWith(QLatin1String("|0")))
            linha.replace(linha.size() - 1, 1, u'1');
    return linhas;
}

QString Pasta(const AmbienteWeb& ambiente) { return ambiente.instalacao.pasta.Caminho(); }

} // namespace

class tst_TRecebimentoScriptWeb : public QObject {
    Q_OBJECT
private slots:
    // The farm the staff work in, exchanged: its file replaced by the database the script
    // builds (the same rows, its sent items marked), the old one kept in a checked backup,
    // the farm current, the list dropped, "CONCLUIDA", MSG149 alone.
    void trocaOBancoDaFazenda()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 2);
        RecebimentoDoPrograma programa;
        ambiente.Carrega();
        // The farm as the program opened it (the opening stamps the machine).
        const QStringList antes = LinhasDoArquivo(ambiente.ArquivoFazenda(5));
        ambiente.web.devolveBancoRecebido = true;
        QByteArray noRecebimento;
        ambiente.web.Responde(QStringLiteral("recebeImagemLogoRelatorio"), [&](const TRequisicaoWeb&) {
            noRecebimento = LeArquivo(ambiente.ArquivoFazenda(5));
            return TRespostaSimulada::Bytes(ambiente.web.logo, "image/jpeg");
        });
        Execucao execucao;
        QSignalSpy progresso(&execucao.sincronizacao, &TSincronizacaoWeb::progressoMudou);
        QSignalSpy cancelamento(&execucao.sincronizacao, &TSincronizacaoWeb::cancelamentoPermitido);
        QVERIFY(execucao.Roda(5, 60000));

        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG149")});
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CONCLUIDA"});
        QCOMPARE(ambiente.AcoesSemErro().mid(ambiente.AcoesSemErro().size() - 3),
                 (QStringList{"recebeImagemLogoRelatorio", "recebeSQLs", "alteraSituacao"}));
        const qsizetype recebendo = execucao.status.indexOf(RetornaMensagem("MSG146"));
        QVERIFY(recebendo >= 0);
        QCOMPARE(execucao.status.mid(recebendo, 3),
                 (QStringList{RetornaMensagem("MSG146"), RetornaMensagem("MSG147"), RetornaMensagem("MSG148")}));
        QCOMPARE(cancelamento.size(), 1);
        QVERIFY(progresso.isEmpty()); // a short script: no bar

        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 5);
        QCOMPARE(ListaFazendas, nullptr);
        QVERIFY(ambiente.FazendaAberta());
        QCOMPARE(ConexaoFazenda->Banco(), ambiente.ArquivoFazenda(5));
        ConexaoFazenda->Fecha();

        QCOMPARE(ValidaComGfix(ambiente.ArquivoFazenda(5)), QString());
        const QStringList depois = LinhasDoArquivo(ambiente.ArquivoFazenda(5));
        QCOMPARE(depois, ComItensEnviados(antes));
        QVERIFY(depois != antes);
        QCOMPARE(SobrasNaPasta(Pasta(ambiente)), QStringList());

        // The backup holds the farm as it stood when the script came.
        const QStringList backups = Backups(Pasta(ambiente));
        QCOMPARE(backups.size(), 1);
        QVERIFY(QRegularExpression("^BOVITRAK_5_\\d{10}\\.zip$").match(backups.constFirst()).hasMatch());
        const QString zip = QDir(Pasta(ambiente)).filePath("backup/" + backups.constFirst());
        const QString entrada = backups.constFirst().chopped(4) + ".fbk";
        VerificaZipBackup(zip, entrada);
        QTemporaryDir restauracao;
        ExtraiBackup(zip, entrada, restauracao.filePath(entrada));
        TParametroRestore restore;
        restore.userName = RetornaUsuarioBanco();
        restore.backupFile = {restauracao.filePath(entrada)};
        restore.dataBaseName = {restauracao.filePath("restaurado.fdb")};
        ExecutaRestoreBanco(restore);
        QCOMPARE(LinhasDoArquivo(restauracao.filePath("restaurado.fdb")), LinhasDosBytes(noRecebimento));

        // The change-log triggers of the new database work, with keys past the old ones.
        {
            auto fazenda = ambiente.instalacao.pasta.AbreBanco("BOVITRAK_5.FDB");
            QVERIFY(TriggersLogAtuais(*fazenda));
            const int logs = ConsultaValor(*fazenda, "LOG", "COUNT(*)").toInt();
            ExecutaSQL(*fazenda, "INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (GEN_ID(GEN_SETOR, 1), 5, 'Novo', 1)");
            QCOMPARE(ConsultaValor(*fazenda, "LOG", "COUNT(*)").toInt(), logs + 1);
            QCOMPARE(ConsultaValor(*fazenda, "LOG", "OPERACAO", "TABELA = 'SETOR' AND CDLOG = (SELECT MAX(CDLOG) FROM LOG)").toInt(), 0);
            QVERIFY(ConsultaValor(*fazenda, "LOGITEM", "COUNT(*)", "ENVIADOWEB = 0").toInt() >= 3);
        }
    }

    // A farm known to the web only gets its database file and becomes the current farm;
    // the loading sequence that follows lists it, opens it and finds its triggers; the
    // report logo lies where the reports look for it.
    void fazendaSemArquivoGanhaUm()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        PastaDadosTemporaria web;
        QStringList linhasWeb;
        {
            auto nova = BancosTeste::CriaBanco(web, eibBancoFazenda, VersaoAtualBanco, "BOVITRAK_77.FDB");
            ExecutaSQL(*nova, "INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (1, 'Bia', 1)");
            ExecutaSQL(*nova, "UPDATE FAZENDA SET CDFAZENDA = 77, NOME = 'Boa Vista', CDPROPRIETARIO = 1");
            ExecutaSQL(*nova, "UPDATE PARAMETRO SET CDFAZENDA = 77");
            ExecutaSQL(*nova, "INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (3, 77, 'Retiro ''Sul''', 1)");
            ExecutaSQL(*nova, "INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) "
                              "VALUES (4, 77, 'linha 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'linha 2', 0)");
            linhasWeb = TodasAsLinhas(*nova);
            ambiente.web.script = TextoScript(ScriptDoBanco(*nova));
        }
        RecebimentoDoPrograma programa;
        ambiente.Carrega();
        Execucao execucao;
        QVERIFY(execucao.Roda(77, 60000));

        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG149")});
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CONCLUIDA"});
        QVERIFY(Backups(Pasta(ambiente)).isEmpty());
        QCOMPARE(SobrasNaPasta(Pasta(ambiente)), QStringList());
        QCOMPARE(LeArquivo(QDir(RetornaDiretorioImagens()).filePath("logo_relatorio_77.jpg")), ambiente.web.logo);
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 77);
        QCOMPARE(ListaFazendas, nullptr);
        QVERIFY(QFileInfo::exists(ambiente.ArquivoFazenda(77)));
        QCOMPARE(LinhasDoArquivo(ambiente.ArquivoFazenda(77)), linhasWeb);

        // What the core does after the login: the list rebuilt, the farm made current.
        ambiente.Carrega();
        QVERIFY(ListaFazendas);
        QCOMPARE(ListaFazendas->Count(), 2);
        QVERIFY(ListaFazendas->FazendaAtiva());
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 77);
        QCOMPARE(ConexaoFazenda->Banco(), ambiente.ArquivoFazenda(77));
        QVERIFY(TriggersLogAtuais(*ConexaoFazenda));
        ConexaoFazenda->Fecha();
        QCOMPARE(ValidaComGfix(ambiente.ArquivoFazenda(77)), QString());
    }

    // The progress bar only for more than 5,000 lines: from 0 to 100, never back.
    void barraDeProgresso_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::newRow("5000") << 5000;
        QTest::newRow("5001") << 5001;
    }
    void barraDeProgresso()
    {
        QFETCH(int, linhas);
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        QStringList script = ScriptDoArquivo(ambiente.ArquivoFazenda(5));
        QVERIFY(script.size() < linhas);
        while (script.size() < linhas)
            script.append("UPDATE FAZENDA SET NOME = NOME WHERE CDFAZENDA = 0");
        ambiente.web.Responde("recebeSQLs", ZipDoScript(script));
        RecebimentoDoPrograma programa;
        ambiente.Carrega();
        Execucao execucao;
        QSignalSpy progresso(&execucao.sincronizacao, &TSincronizacaoWeb::progressoMudou);
        QSignalSpy animacao(&execucao.sincronizacao, &TSincronizacaoWeb::animacaoPausada);
        QVERIFY(execucao.Roda(5, 60000));
        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG149")});
        QCOMPARE(animacao.size(), 1);
        QList<int> valores;
        for (const QList<QVariant>& sinal : progresso)
            valores << sinal.at(0).toInt();
        if (linhas <= 5000) {
            QVERIFY(valores.isEmpty());
            return;
        }
        QVERIFY(valores.size() >= 2);
        QCOMPARE(valores.constFirst(), 0);
        QCOMPARE(valores.constLast(), 100);
        QVERIFY(std::is_sorted(valores.cbegin(), valores.cend()));
        QVERIFY(valores.size() <= 102);
    }

    // Whatever fails, the farm file stays as it was (byte for byte, and sound), the user
    // sees MSG150 and the reason (never MSG149), the web gets the end state, and nothing is
    // left behind. The current farm is another one here, so that nothing but the exchange
    // opens the exchanged farm's file.
    void falhas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("leuArquivo"); // the backup read the farm file
        QTest::newRow("download sem resposta") << "silencio" << "/sistema/process/Sincronizacao" << "ERRO_DESKTOP" << false;
        QTest::newRow("zip ilegível") << "naoZip" << "sqls.zip" << "ERRO_DESKTOP" << false;
        QTest::newRow("sem sqls.sql") << "semScript" << "sqls.sql" << "ERRO_DESKTOP" << false;
        QTest::newRow("comando recusado pelo banco") << "tabelaInexistente" << "linha 4" << "ERRO_DESKTOP" << false;
        QTest::newRow("create database") << "criaBanco" << "CREATE DATABASE" << "ERRO_DESKTOP" << false;
        QTest::newRow("tabela externa") << "tabelaExterna" << "EXTERNAL" << "ERRO_DESKTOP" << false;
        QTest::newRow("on external") << "onExternal" << "EXTERNAL" << "ERRO_DESKTOP" << false;
        QTest::newRow("banco de outra fazenda") << "outraFazenda" << "não é o da fazenda 5" << "ERRO_DESKTOP" << false;
        QTest::newRow("versão errada") << "versao" << "versão 39" << "ERRO_DESKTOP" << false;
        QTest::newRow("backup impossível") << "semPastaBackup" << "backup" << "ERRO_DESKTOP" << false;
        QTest::newRow("a web falha durante a aplicação") << "erroWeb" << "" << "ERRO_WEB" << true;
    }
    void falhas()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        QFETCH(QString, estado);
        QFETCH(bool, leuArquivo);
        AmbienteWeb ambiente(6);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 2);
        ambiente.CriaFazenda(6, QStringLiteral("Outra"), QStringLiteral("Bia"));
        QStringList script = ScriptDoArquivo(ambiente.ArquivoFazenda(5));
        TRespostaSimulada resposta = ZipDoScript(script);
        if (caso == "silencio") {
            resposta = TRespostaSimulada::Silencio();
        } else if (caso == "naoZip") {
            resposta = TRespostaSimulada::Texto("Erro interno", 500);
        } else if (caso == "semScript") {
            resposta = TRespostaSimulada::Bytes(CriaZipTeste({{"sql.sql", TextoScript(script)}}), "application/zip");
        } else if (caso == "tabelaInexistente") {
            script.insert(3, "INSERT INTO TABELA_INEXISTENTE (A) VALUES (1)");
            resposta = ZipDoScript(script);
        } else if (caso == "criaBanco") {
            script.insert(3, "CREATE DATABASE '" + QDir(Pasta(ambiente)).filePath("intruso.fdb") + "'");
            resposta = ZipDoScript(script);
        } else if (caso == "tabelaExterna") {
            script.append("CREATE TABLE LEITURA EXTERNAL FILE '/etc/passwd' (LINHA CHAR(80))");
            resposta = ZipDoScript(script);
        } else if (caso == "onExternal") {
            script.append("EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN EXECUTE STATEMENT 'SELECT 1 FROM RDB$DATABASE' "
                          "ON EXTERNAL '" + ambiente.ArquivoFazenda(6) + "' INTO :N; END");
            resposta = ZipDoScript(script);
        } else if (caso == "outraFazenda") {
            resposta = ZipDoScript(ScriptDoArquivo(ambiente.ArquivoFazenda(6)));
        } else if (caso == "versao") {
            script.append("UPDATE VERSAO SET ULTIMOSCRIPT = 39");
            resposta = ZipDoScript(script);
        } else if (caso == "semPastaBackup") {
            QFile bloqueio(QDir(Pasta(ambiente)).filePath("backup"));
            QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        }
        bool webFalhou = false;
        ambiente.web.Responde("recebeSQLs", [&](const TRequisicaoWeb&) {
            webFalhou = caso == "erroWeb";
            return resposta;
        });
        ambiente.web.Responde("verificaErro", [&](const TRequisicaoWeb&) {
            return TRespostaSimulada::Texto(webFalhou ? "TRUE" : "FALSE");
        });
        QByteArray noRecebimento;
        ambiente.web.Responde("recebeImagemLogoRelatorio", [&](const TRequisicaoWeb&) {
            noRecebimento = LeArquivo(ambiente.ArquivoFazenda(5));
            return TRespostaSimulada::Bytes(ambiente.web.logo, "image/jpeg");
        });
        RecebimentoDoPrograma programa;
        ambiente.Carrega();
        Execucao execucao;
        QVERIFY(execucao.Roda(5, 60000));

        QCOMPARE(ambiente.mensagens.Textos().size(), 1);
        const QString texto = ambiente.mensagens.Textos().constFirst();
        QVERIFY2(texto.startsWith(RetornaMensagem("MSG150")), qPrintable(texto));
        QVERIFY2(texto.contains(motivo), qPrintable(texto));
        QCOMPARE(Situacoes(ambiente.web), QStringList{estado});
        QVERIFY(!noRecebimento.isEmpty());
        if (leuArquivo)
            QCOMPARE(LinhasDosBytes(LeArquivo(ambiente.ArquivoFazenda(5))), LinhasDosBytes(noRecebimento));
        else
            QVERIFY(LeArquivo(ambiente.ArquivoFazenda(5)) == noRecebimento);
        QCOMPARE(ValidaComGfix(ambiente.ArquivoFazenda(5)), QString());
        QCOMPARE(SobrasNaPasta(Pasta(ambiente)), QStringList());
        QVERIFY(!QFileInfo::exists(QDir(Pasta(ambiente)).filePath("intruso.fdb")));
        // The items stay unsent in the farm file that stays.
        QCOMPARE(ambiente.ValorFazenda(5, "LOGITEM", "COUNT(*)", "ENVIADOWEB = 1").toInt(), 0);
        // Nothing changed for the program: the same farm current and open, its list kept.
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 6);
        QVERIFY(ListaFazendas);
        QVERIFY(ambiente.FazendaAberta());
        QCOMPARE(ConexaoFazenda->Banco(), ambiente.ArquivoFazenda(6));
        QVERIFY(!execucao.sincronizacao.Sincronizando());
    }
};

QTEST_MAIN(tst_TRecebimentoScriptWeb)
#include "tst_TRecebimentoScriptWeb.moc"
