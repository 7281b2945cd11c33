#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/AquecimentoMotor.h"
#include "core/inicio/CargaSistema.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/ManutencaoBanco.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/ConferenciaArquivos.h"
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
        // A farm opened before: its one-time fix of duplicates has run (a first open keeps
        // the thread's attachment for that fix's search, which the sequence does not take).
        instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_12.FDB"))
            ->ExecutaDireto(QStringLiteral("create or alter procedure MARCADOR_DUPLICIDADE_ANIMAIS as begin end"));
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
        // The data module took over the thread's attachments to the general database and
        // to the farm, and uses them here: each file is attached once.
        QCOMPARE(OutrasAnexacoes(*geral).anexacoes, 1);
        QVERIFY(ConexaoGeral && ConexaoGeral->Conectado());
        QCOMPARE(ConsultaValor(*ConexaoGeral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL")).toInt(), 12);
        QCOMPARE(OutrasAnexacoes(*atual).anexacoes, 1);
        QCOMPARE(ConexaoFazenda, &dtmPrincipal->SQLConnection);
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

    // What the thread found spares the checks after the window their work: a template at
    // the current version with a readable bull library, and a farm whose index tells that
    // no bull centre is left to fill, leave nothing to schedule. Anything else is left to
    // those checks, which heal and tell as usual.
    void verificacoesDispensadasPeloAquecimento_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("modeloETouros");
        QTest::addColumn<bool>("centrais");
        QTest::newRow("tudo em dia") << "em dia" << false << false;
        QTest::newRow("touro sem central") << "touro" << false << true;
        QTest::newRow("fazenda sem o índice") << "sem indice" << false << true;
        QTest::newRow("modelo de versão anterior") << "modelo" << true << false;
        QTest::newRow("biblioteca danificada") << "biblioteca" << true << false;
    }
    void verificacoesDispensadasPeloAquecimento()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to the calling thread")));
        QFETCH(QString, caso);
        QFETCH(bool, modeloETouros);
        QFETCH(bool, centrais);
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        {
            auto fazenda = instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
            if (caso != QLatin1String("sem indice"))
                CriaIndiceSemen(*fazenda);
            if (caso == QLatin1String("touro"))
                ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, "
                                                    "IDSEMEN) VALUES (1, 12, 'T1', 6, 5555)"));
        }
        if (caso == QLatin1String("modelo"))
            ExecutaSQL(*instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB")),
                       QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = 39"));
        if (caso == QLatin1String("biblioteca")) {
            QFile arquivo(instalacao.pasta.Arquivo(QStringLiteral("REPRODUTOR.fdb")));
            QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            arquivo.write(QByteArray(16384, 'x'));
        }
        TAquecimentoMotor aquecimento(instalacao.pasta.Caminho());
        bool verificouTouros = false;
        QString etapa;
        TVerificacoesDeFundo agendadas;
        CarregaSistema(verificouTouros, {}, etapa, [&](const TVerificacoesDeFundo& devidas) {
            agendadas.modeloETouros |= devidas.modeloETouros;
            agendadas.centraisTouros |= devidas.centraisTouros;
        });
        aquecimento.Libera();
        QVERIFY(verificouTouros);
        QVERIFY(ListaFazendas && ListaFazendas->FazendaAtiva());
        // The maintenance kept the mark of the farm's definitions for the next start.
        QVERIFY(!MarcaConferida(instalacao.pasta.Caminho(), QStringLiteral("definicoes BOVITRAK_12.FDB")).isEmpty());
        QCOMPARE(agendadas.modeloETouros, modeloETouros);
        QCOMPARE(agendadas.centraisTouros, centrais);
        // What is scheduled still does its work and tells what it found.
        IniciaVerificacoesDeFundo(agendadas)();
        // What the jobs found in order is kept for the next start, what they did not is not.
        const QString modelo = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK.FDB"));
        const QString touros = instalacao.pasta.Arquivo(QStringLiteral("REPRODUTOR.fdb"));
        if (modeloETouros) {
            QVERIFY(ArquivoConferido(instalacao.pasta.Caminho(), modelo, VersaoAtualBanco));
            QCOMPARE(ArquivoConferido(instalacao.pasta.Caminho(), touros, VersaoAtualBanco),
                     caso != QLatin1String("biblioteca"));
        }
        if (caso == QLatin1String("modelo"))
            QCOMPARE(LeVersaoBanco(*instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"))), VersaoAtualBanco);
        if (caso == QLatin1String("biblioteca")) {
            QCOMPARE(mensagens.Avisos().size(), 1);
            QVERIFY(mensagens.Avisos().constFirst().contains(QLatin1String("REPRODUTOR.fdb")));
        } else {
            QVERIFY(mensagens.Avisos().isEmpty());
        }
        auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_12.FDB"));
        QVERIFY(!CentraisTourosPendentes(*fazenda));
        // The job gave the farm its index: the next start tells without reading the herd.
        QVERIFY(CentraisTourosPendentesPeloIndice(*fazenda).has_value());
    }

    // A template and a bull library found in order are kept so once closed: the next start
    // does not open them while nothing has changed them; one opened, written or replaced
    // since is looked at again, and so is every file by a program of another version.
    void modeloETourosConferidos_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::newRow("nada mudou") << QString();
        QTest::newRow("modelo aberto e alterado") << "modelo";
        QTest::newRow("biblioteca substituída") << "biblioteca";
    }
    void modeloETourosConferidos()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to the calling thread")));
        QFETCH(QString, mudanca);
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        const QString pasta = instalacao.pasta.Caminho();
        const QString modelo = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK.FDB"));
        const QString touros = instalacao.pasta.Arquivo(QStringLiteral("REPRODUTOR.fdb"));
        const auto olha = [&] {
            TAquecimentoMotor aquecimento(pasta);
            const bool prontos = ModeloETourosProntosNoAquecimento(modelo, touros);
            aquecimento.Libera();
            return prontos;
        };
        QVERIFY(!ArquivoConferido(pasta, modelo, VersaoAtualBanco));
        QVERIFY(olha());
        QVERIFY(ArquivoConferido(pasta, modelo, VersaoAtualBanco));
        QVERIFY(ArquivoConferido(pasta, touros, VersaoAtualBanco));
        QVERIFY(!ArquivoConferido(pasta, modelo, VersaoAtualBanco + 1));
        const QString modeloGuardado = MarcaConferida(pasta, QStringLiteral("BOVITRAK.FDB"));
        const QString tourosGuardado = MarcaConferida(pasta, QStringLiteral("REPRODUTOR.fdb"));

        if (mudanca == QLatin1String("modelo"))
            ExecutaSQL(*instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB")),
                       QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = 39"));
        if (mudanca == QLatin1String("biblioteca")) {
            const QString outra = touros + QStringLiteral(".outra");
            QVERIFY(QFile::copy(touros, outra));
            QVERIFY(QFile::remove(touros) && QFile::rename(outra, touros));
        }
        QCOMPARE(ArquivoConferido(pasta, modelo, VersaoAtualBanco), mudanca != QLatin1String("modelo"));
        QCOMPARE(ArquivoConferido(pasta, touros, VersaoAtualBanco), mudanca != QLatin1String("biblioteca"));
        // Unchanged files are taken as they are, without an opening (which would have
        // written their headers); a change has both opened again, the old template found.
        QCOMPARE(olha(), mudanca != QLatin1String("modelo"));
        QCOMPARE(ArquivoConferido(pasta, modelo, VersaoAtualBanco), mudanca != QLatin1String("modelo"));
        QCOMPARE(ArquivoConferido(pasta, touros, VersaoAtualBanco), mudanca != QLatin1String("modelo"));
        // Nothing changed: neither was opened (an opening would have left them otherwise).
        if (mudanca.isEmpty()) {
            QCOMPARE(MarcaConferida(pasta, QStringLiteral("BOVITRAK.FDB")), modeloGuardado);
            QCOMPARE(MarcaConferida(pasta, QStringLiteral("REPRODUTOR.fdb")), tourosGuardado);
        }
        QVERIFY(mensagens.Avisos().isEmpty());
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
