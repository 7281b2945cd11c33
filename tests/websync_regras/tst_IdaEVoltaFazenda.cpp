// A whole exchange of a farm of 20,000 animals with a web that sends back the farm it
// received: afterwards every table holds the rows it held before (the changes handed to the
// web marked sent), the generators go on from where they were and the change log records
// again.
#include "RecebimentoTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/ManutencaoBanco.h"

#include <QElapsedTimer>

namespace {

// A synthetic farm in the data folder as the staff leave it: the herd built without the
// change log (as a farm the web sent has it), then the change-log triggers, then a few
// changes of the day, which the log records.
void CriaFazendaGrande(InstalacaoTeste& instalacao)
{
    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    QStringList gatilhos;
    {
        QSqlQuery q = c.Consulta(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                                "WHERE TRIM(RDB$TRIGGER_NAME) LIKE '%\\_LOG_' ESCAPE '\\'"));
        while (q.next())
            gatilhos << q.value(0).toString();
    }
    for (const QString& g : gatilhos)
        c.ExecutaDireto(QStringLiteral("DROP TRIGGER %1").arg(g));
    ExecutaSQL(c, QStringLiteral("DELETE FROM LOGITEM"));
    ExecutaSQL(c, QStringLiteral("DELETE FROM LOG"));
    FazendaSintetica::TParametros p;
    p.animais = 20000;
    p.lotes = 100;
    p.fasesPorLote = 3;
    p.vacasPorFase = 60;
    FazendaSintetica::Constroi(c, p);
    CriaTriggersLog(&c);
    ExecutaSQL(c, QStringLiteral("UPDATE ANIMAL SET IDENTIFICACAOELETRONICA = '982 000' || CDANIMAL "
                                 "WHERE NUMERO IN ('10', '11', '12')"));
    ExecutaSQL(c, QStringLiteral("INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) "
                                 "VALUES (GEN_ID(GEN_SETOR, 1), 1, 'Piquete & \"Açude\"', 1)"));
    ExecutaSQL(c, QStringLiteral("INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (GEN_ID(GEN_SETOR, 1), 1, 'Temporário', 1)"));
    ExecutaSQL(c, QStringLiteral("DELETE FROM SETOR WHERE NOME = 'Temporário'"));
    const QString origem = c.Banco();
    c.Fecha();
    QFile::remove(instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB")));
    if (!QFile::copy(origem, instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB"))))
        qFatal("the synthetic farm could not be copied");
}

QStringList Geradores(Conexao& banco)
{
    QStringList valores;
    QStringList nomes;
    {
        QSqlQuery q = banco.Consulta(QStringLiteral(
            "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        while (q.next())
            nomes << q.value(0).toString();
    }
    for (const QString& g : nomes) {
        QSqlQuery q = banco.Consulta(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g));
        q.next();
        valores << g + u'=' + q.value(0).toString();
    }
    return valores;
}

} // namespace

class tst_IdaEVoltaFazenda : public QObject {
    Q_OBJECT
private slots:
    void fazendaDe20000Animais()
    {
        AmbienteWeb ambiente(1);
        // The stand-in builds the script while the client waits for it.
        ConfiguracaoInstalacao::Grava(QStringLiteral("servicoweb/tempolimite"), 300);
        QElapsedTimer tempo;
        tempo.start();
        CriaFazendaGrande(ambiente.instalacao);
        qInfo("synthetic farm built in %lld ms", tempo.restart());
        RecebimentoDoPrograma programa;
        ambiente.Carrega();
        QStringList antes;
        QStringList geradoresAntes;
        {
            Conexao& fazenda = *ConexaoFazenda;
            antes = TodasAsLinhas(fazenda);
            geradoresAntes = Geradores(fazenda);
            QCOMPARE(ConsultaValor(fazenda, "ANIMAL", "COUNT(*)").toInt(), 20009);
            QVERIFY(ConsultaValor(fazenda, "LOGITEM", "COUNT(*)", "ENVIADOWEB = 0").toInt() >= 6);
            QCOMPARE(ConsultaValor(fazenda, "LOG", "COUNT(*)", "OPERACAO = 2").toInt(), 1);
            // Only the changes of the day are in the log.
            QVERIFY(ConsultaValor(fazenda, "LOG", "COUNT(*)").toInt() < 20);
        }
        ambiente.web.devolveBancoRecebido = true;
        Execucao execucao;
        QVERIFY(execucao.Roda(1, 540000));
        qInfo("exchange in %lld ms", tempo.restart());

        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG149")});
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CONCLUIDA"});
        // The change log went to the web as the exporter writes it.
        const TEntradasZip log = LeZipTeste(ambiente.web.DaAcao("adicionaFilaMerge").constFirst().bytesArquivo);
        QCOMPARE(log.size(), 1);
        QVERIFY(log.at(0).second.contains("<valor>Piquete &amp; &quot;A\xE7ude&quot;</valor>\r\n"));
        QVERIFY(log.at(0).second.contains("<operacao>2</operacao>\r\n<tabela>SETOR</tabela>"));

        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        Conexao& fazenda = *ConexaoFazenda;
        const QStringList depois = TodasAsLinhas(fazenda);
        QStringList esperado = antes;
        for (QString& linha : esperado)
            if (linha.startsWith(QLatin1String("LOGITEM|")) && linha.endsWith(QLatin1String("|0")))
                linha.replace(linha.size() - 1, 1, u'1');
        QCOMPARE(depois.size(), esperado.size());
        for (qsizetype i = 0; i < depois.size(); ++i)
            if (depois.at(i) != esperado.at(i))
                QFAIL(qPrintable(QStringLiteral("row %1 differs:\n%2\n%3").arg(i).arg(depois.at(i), esperado.at(i))));
        QCOMPARE(Geradores(fazenda), geradoresAntes);

        // The change log records again, with keys past the old ones.
        QVERIFY(TriggersLogAtuais(fazenda));
        const int itens = ConsultaValor(fazenda, "LOGITEM", "COUNT(*)", "ENVIADOWEB = 0").toInt();
        QCOMPARE(itens, 0);
        ExecutaSQL(fazenda, "UPDATE ANIMAL SET IDENTIFICACAOELETRONICA = '982 999' WHERE NUMERO = '20'");
        QCOMPARE(ConsultaValor(fazenda, "LOG", "TABELA", "CDLOG = (SELECT MAX(CDLOG) FROM LOG)").toString(),
                 QStringLiteral("ANIMAL"));
        QCOMPARE(ConsultaValor(fazenda, "LOGITEM", "VALOR", "ENVIADOWEB = 0 AND CAMPO = 'IDENTIFICACAOELETRONICA'").toString(),
                 QStringLiteral("982 999"));
        fazenda.Fecha();
        QCOMPARE(ValidaComGfix(ambiente.ArquivoFazenda(1)), QString());
        QCOMPARE(SobrasNaPasta(ambiente.instalacao.pasta.Caminho()), QStringList());
        QCOMPARE(Backups(ambiente.instalacao.pasta.Caminho()).size(), 1);
    }
};

QTEST_MAIN(tst_IdaEVoltaFazenda)
#include "tst_IdaEVoltaFazenda.moc"
