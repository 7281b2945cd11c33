/*
 * Checks how arguments are placed into message texts, and that a data set's question about unsaved
 * changes is shown through the program's message service and its answer returned as a bool. A
 * scripted service stands in for the boxes: the test gives it the answer beforehand and then
 * inspects what was displayed.
 */
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/FuncoesDataSet.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

class tst_AvisosPrograma : public QObject {
    Q_OBJECT
private slots:
    void formataMensagem_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("um marcador") << "Erro em %s." << QStringList{"X"} << "Erro em X.";
        QTest::newRow("dois marcadores") << "%s de %s" << QStringList{"1", "2"} << "1 de 2";
        // Inserted text is not scanned again: the first argument, "%s", stays literal and "b" goes
        // to the second marker.
        QTest::newRow("argumento com marcador") << "%s e %s" << QStringList{"%s", "b"} << "%s e b";
        // With no marker to fill, the argument is appended after a colon, so its information is
        // not lost.
        QTest::newRow("sem marcador") << "MSG57" << QStringList{"a.fdb"} << "MSG57: a.fdb";
        // With an empty argument list the text is returned untouched, marker included.
        QTest::newRow("sem argumentos") << "Nada %s" << QStringList{} << "Nada %s";
    }
    void formataMensagem()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, esperado);
        QCOMPARE(PreencheArgumentos(texto, argumentos, true), esperado);
    }

    // The data set's question about pending changes reaches the program's boxes.
    void perguntaDoConjuntoChegaAoServico_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("resultado");
        QTest::newRow("sim") << int(TBotaoMensagem::Sim) << true;
        QTest::newRow("não") << int(TBotaoMensagem::Nao) << false;
    }
    void perguntaDoConjuntoChegaAoServico()
    {
        QFETCH(int, resposta);
        QFETCH(bool, resultado);
        LigaAvisosConjuntoDados();
        // The object is handed to no call; constructing it is enough to receive the boxes.
        ServicoMensagensRoteirizado servico;
        servico.RespondeMensagem(static_cast<TBotaoMensagem>(resposta));
        ConjuntoDados ds;
        ds.AdicionaCampo(QStringLiteral("CDSETOR"), TipoDado::Inteiro);
        ds.Abre();
        // The added record with a value set is the pending change that gives
        // ConfirmaAlteracoesPendentes something to ask about.
        ds.Adiciona();
        ds.CampoPorNome(QStringLiteral("CDSETOR")).DefineValor(1);
        QCOMPARE(ConfirmaAlteracoesPendentes(ds), resultado);
        QCOMPARE(servico.Exibidas().size(), 1);
        QVERIFY(servico.Exibidas().first().botoes.testFlag(TBotaoMensagem::Sim));
        QVERIFY(servico.Exibidas().first().botoes.testFlag(TBotaoMensagem::Nao));
    }
};

QTEST_MAIN(tst_AvisosPrograma)
#include "tst_AvisosPrograma.moc"
