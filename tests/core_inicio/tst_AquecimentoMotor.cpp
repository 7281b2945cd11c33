#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/AquecimentoMotor.h"
#include "core/inicio/CargaSistema.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/ManutencaoBanco.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/TListaFazendas.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The other attachments to the database of `conexao` (the file's name, as the engine
// keeps it) and how many rows they wrote.
struct TOutras {
    int anexacoes = 0;
    qint64 gravados = 0;
};
TOutras OutrasAnexacoes(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral(
        "SELECT COUNT(*), COALESCE(SUM(R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES), 0) "
        "FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
        "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0"));
    q.next();
    return {q.value(0).toInt(), q.value(1).toLongLong()};
}

} // namespace

class tst_AquecimentoMotor : public QObject {
    Q_OBJECT
private slots:
    // The thread opens the general database and the current farm's, writes nothing in
    // them, and lets them go when released; the loading sequence runs as usual beside it.
    void abreGeralEFazendaSemGravar()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        auto aquecimento = std::make_unique<TAquecimentoMotor>(instalacao.pasta.Caminho());
        AguardaAquecimentoMotor();
        AguardaAquecimentoFazenda();
        auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
        auto atual = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_12.FDB"));
        auto outra = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_3.FDB"));
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 1);
        QCOMPARE(OutrasAnexacoes(*atual).anexacoes, 1);
        QCOMPARE(OutrasAnexacoes(*outra).anexacoes, 0);

        bool verificouTouros = false;
        QString etapa;
        CarregaSistema(verificouTouros, {}, etapa);
        QVERIFY(ListaFazendas && ListaFazendas->FazendaAtiva());
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        // The row the thread read stands for the farm as read by the sequence.
        QCOMPARE(ListaFazendas->FazendaAtiva()->nome(), QStringLiteral("Boa Vista"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->proprietario(), QStringLiteral("José"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->caminhoArquivo(), instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_12.FDB")));
        QVERIFY(mensagens.Avisos().isEmpty());
        // The data module took over the thread's attachment to the general database, and
        // uses it here; the farm has the thread's and the data module's own.
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 1);
        QVERIFY(ConexaoGeral && ConexaoGeral->Conectado());
        QCOMPARE(ConsultaValor(*ConexaoGeral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL")).toInt(), 12);
        QCOMPARE(OutrasAnexacoes(*atual).anexacoes, 2);
        // It is used once: the list built again reads the farm as it is now.
        ExecutaSQL(*ConexaoFazenda, QStringLiteral("UPDATE FAZENDA SET NOME = 'Boa Vista II'"));
        DescartaListaFazendas();
        CarregaFazendas(false);
        QVERIFY(ListaFazendas && ListaFazendas->FazendaAtiva());
        QCOMPARE(ListaFazendas->FazendaAtiva()->nome(), QStringLiteral("Boa Vista II"));

        const TOutras antes = OutrasAnexacoes(*atual);
        aquecimento->Libera();
        aquecimento.reset();
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 1); // the data module's own
        QCOMPARE(OutrasAnexacoes(*atual).anexacoes, 1);
        // What the farm's attachments wrote is the data module's (the machine stamp and
        // the maintenance): the thread's attachment wrote nothing.
        QCOMPARE(OutrasAnexacoes(*atual).gravados, antes.gravados);
    }

    // What the thread finds before the loading sequence opens the farm is acted upon: a
    // farm stamped by another machine gets this one's stamp from the opening; the duplicate
    // animals it found are retired by the one-time fix; and a bull without its centre gets
    // it all the same, from the job beside the sequence.
    void pendenciasVistasPeloAquecimento()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        {
            auto fazenda = instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, IDSEMEN) "
                                                "VALUES (1, 12, 'T1', 6, 5555)"));
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE PARAMETRO SET IDMAQUINAATUAL = 'outra máquina'"));
            // Two active females of one number: the one-time fix retires the lesser key.
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                                "VALUES (2, 12, '7', 3)"));
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                                "VALUES (3, 12, '7', 3)"));
        }
        auto aquecimento = std::make_unique<TAquecimentoMotor>(instalacao.pasta.Caminho());
        AguardaAquecimentoFazenda();
        bool verificouTouros = false;
        QString etapa;
        CarregaSistema(verificouTouros, {}, etapa);
        QVERIFY(ListaFazendas && ListaFazendas->FazendaAtiva());
        aquecimento.reset();
        auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_12.FDB"));
        QCOMPARE(ConsultaValor(*fazenda, QStringLiteral("ANIMAL"), QStringLiteral("CDCENTRALBASE")).toInt(), 13);
        QVERIFY(!CentraisTourosPendentes(*fazenda));
        QCOMPARE(ConsultaValor(*fazenda, QStringLiteral("PARAMETRO"), QStringLiteral("IDMAQUINAATUAL")).toString(),
                 RetornaIdentificadorMaquina());
        QCOMPARE(ConsultaValor(*fazenda, QStringLiteral("ANIMAL"), QStringLiteral("CDANIMAL"),
                               QStringLiteral("NUMERO = '7' AND DTBAIXA IS NULL")).toInt(), 3);
        QVERIFY(!ConsultaValor(*fazenda, QStringLiteral("ANIMAL"), QStringLiteral("DTBAIXA"),
                               QStringLiteral("CDANIMAL = 2")).isNull());
    }

    // The only farm of the folder is opened beside the general database; when it is not
    // the current one after all it is let go at once, and the sequence lists it as usual.
    void fazendaUnicaQueNaoEAAtualLargada_data()
    {
        QTest::addColumn<int>("codigoAtual");
        QTest::newRow("nenhuma atual") << 0;
        QTest::newRow("atual é outra") << 12;
    }
    void fazendaUnicaQueNaoEAAtualLargada()
    {
        QFETCH(int, codigoAtual);
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(codigoAtual);
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        TAquecimentoMotor aquecimento(instalacao.pasta.Caminho());
        AguardaAquecimentoFazenda();
        auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_3.FDB"));
        QCOMPARE(OutrasAnexacoes(*fazenda).anexacoes, 0);
        bool verificouTouros = false;
        QString etapa;
        CarregaSistema(verificouTouros, {}, etapa);
        QVERIFY(ListaFazendas);
        QCOMPARE(ListaFazendas->Count(), 1);
        QVERIFY(!ListaFazendas->FazendaAtiva());
        QCOMPARE(OutrasAnexacoes(*fazenda).anexacoes, 0);
    }

    // Released before the loading sequence took it, the thread's connection to the general
    // database is closed; the sequence opens its own.
    void liberadoAntesDaCargaFechaOGeral()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        auto aquecimento = std::make_unique<TAquecimentoMotor>(instalacao.pasta.Caminho());
        AguardaAquecimentoMotor();
        AguardaAquecimentoFazenda();
        auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 1);
        aquecimento->Libera();
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 0);
        bool verificouTouros = false;
        QString etapa;
        CarregaSistema(verificouTouros, {}, etapa);
        QVERIFY(ListaFazendas && ListaFazendas->FazendaAtiva());
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 1);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // A general database that cannot be opened is left to the loading sequence: the
    // thread ends without a word, and the sequence makes the database again as usual.
    void bancoGeralDanificado()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        {
            QFile arquivo(instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_GERAL.FDB")));
            QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            arquivo.write(QByteArray(16384, '\0'));
        }
        TAquecimentoMotor aquecimento(instalacao.pasta.Caminho());
        AguardaAquecimentoMotor();
        AguardaAquecimentoFazenda();
        bool verificouTouros = false;
        QString etapa;
        CarregaSistema(verificouTouros, {}, etapa);
        QVERIFY(mensagens.Avisos().isEmpty());
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY(mensagens.Textos().constFirst().contains(QStringLiteral("danificado")));
    }
};

QTEST_MAIN(tst_AquecimentoMotor)
#include "tst_AquecimentoMotor.moc"
