// The period frame: the period check of a screen through its contract, and the one
// calendar that both edits share.

#include "core/mensagens/Traducoes.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/frames/TframePeriodo.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class tst_TframePeriodo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TMapTraducoes mapa;
        const auto define = [&mapa](const QString& chave, const QString& texto) {
            mapa.Define(TEnumLinguagem::Portugues, NormalizaIdentificador(chave).toUpper(), texto);
        };
        define(QStringLiteral("MSG42"), QStringLiteral("É obrigatório informar %s."));
        define(QStringLiteral("MSG21"), QStringLiteral("O campo %s não pode ser posterior ao campo %s."));
        define(QStringLiteral("Data inicial"), QStringLiteral("Data inicial"));
        define(QStringLiteral("Data final"), QStringLiteral("Data final"));
        DefineMapaTraducoes(std::move(mapa));
    }
    void cleanupTestCase() { LiberaTraducoes(); }

    void validaPeriodo_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("obrigatorio");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("mensagem");

        QTest::newRow("fim antes do inicio") << "10/05/2024" << "09/05/2024" << false << false
                                             << "O campo Data inicial não pode ser posterior ao campo Data final.";
        QTest::newRow("vazio obrigatorio") << "" << "" << true << false << "É obrigatório informar Período de parto.";
        QTest::newRow("vazio livre") << "" << "" << false << true << "";
        QTest::newRow("so o fim") << "" << "09/05/2024" << true << true << "";
        QTest::newRow("so o inicio") << "09/05/2024" << "" << true << true << "";
        QTest::newRow("mesmo dia") << "09/05/2024" << "09/05/2024" << true << true << "";
        // a text that is no date counts as no date
        QTest::newRow("inicio invalido") << "31/02/2024" << "01/01/2024" << false << true << "";
    }
    // The screen's period check reads the frame through its contract; the first frame
    // that fails stops it, and its message names the labels.
    void validaPeriodo()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, obrigatorio);
        QFETCH(bool, aceito);
        QFETCH(QString, mensagem);

        ServicoMensagensRoteirizado servico;
        QWidget tela;
        auto* periodo = new TframePeriodo(&tela);
        periodo->lblPeriodo->setText(QStringLiteral("Período de parto"));
        periodo->ValidaPeriodoEmBranco = obrigatorio;
        periodo->edtDataIni->setText(inicio);
        periodo->edtDataFim->setText(fim);
        // a second period that would fail too: only the first failure is shown
        auto* segundo = new TframePeriodo(&tela);
        segundo->edtDataIni->setText(QStringLiteral("02/01/2024"));
        segundo->edtDataFim->setText(QStringLiteral("01/01/2024"));

        const bool resultado = ValidaPeriodosFormulario(&tela);
        if (aceito) {
            QVERIFY(!resultado);  // the second period stops it
            QCOMPARE(servico.Textos().size(), 1);
            QVERIFY(servico.Textos().first().startsWith(QStringLiteral("O campo Data inicial")));
            segundo->edtDataIni->clear();
            servico.Limpa();
            QVERIFY(ValidaPeriodosFormulario(&tela));
            QVERIFY(servico.Textos().isEmpty());
        } else {
            QVERIFY(!resultado);
            QCOMPARE(servico.Textos(), QStringList{mensagem});
        }
    }

    // One calendar for both edits: the start picture twice opens and closes it; the end
    // picture while it is open for the start moves it there and keeps it open.
    void calendarioCompartilhado()
    {
        TframePeriodo frame;
        QCOMPARE(frame.size(), QSize(550, 47));
        QCOMPARE(frame.Calendario->selectedDate(), QDate::currentDate());

        frame.AbreCalendario(frame.edtDataIni);
        QVERIFY(frame.CalendarioAberto());
        QCOMPARE(frame.size(), QSize(249, 227));
        QCOMPARE(frame.Calendario->pos(), QPoint(2, 44));
        frame.AbreCalendario(frame.edtDataIni);
        QVERIFY(!frame.CalendarioAberto());
        QCOMPARE(frame.size(), QSize(249, 47));

        frame.AbreCalendario(frame.edtDataIni);
        frame.AbreCalendario(frame.edtDataFim);
        QVERIFY(frame.CalendarioAberto());
        QCOMPARE(frame.UltimoEditAtivo, frame.edtDataFim);
        QCOMPARE(frame.size(), QSize(370, 227));
        QCOMPARE(frame.Calendario->pos(), QPoint(130, 44));
        QCOMPARE(frame.panControleVisualizacaoCalendario->pos(), QPoint(5, 2));

        // the pick goes into the edit the calendar serves
        emit frame.Calendario->clicked(QDate(2024, 12, 25));
        QCOMPARE(frame.edtDataFim->text(), QStringLiteral("25/12/2024"));
        QCOMPARE(frame.edtDataIni->text(), QString());
        QCOMPARE(frame.DataFinal(), QDate(2024, 12, 25));
        QVERIFY(!frame.CalendarioAberto());
    }

    // Enter over an invalid date in either edit clears it with MSG9.
    void dataDigitadaInvalida()
    {
        ServicoMensagensRoteirizado servico;
        TframePeriodo frame;
        frame.edtDataFim->setText(QStringLiteral("31/04/2024"));
        QTest::keyClick(frame.edtDataFim, Qt::Key_Enter);
        QCOMPARE(frame.edtDataFim->text(), QString());
        QCOMPARE(servico.Textos(), QStringList{QStringLiteral("MSG9")});
    }
};

QTEST_MAIN(tst_TframePeriodo)
#include "tst_TframePeriodo.moc"
