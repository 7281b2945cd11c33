// The date frame: typed dates are checked however the edit is left, a date picked from
// the calendar reaches the bound field, and the calendar opens and closes with the frame.

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoData.h"
#include "gui/frames/TframeData.h"
#include "gui/controls/TImagemBotao.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/mensagens/Mensagens.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/services/dialogos/ServicoMensagensQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

enum class Saida { Tab, Enter, Mouse };

// A window with the date frame and another edit to click into.
struct Tela {
    QWidget janela;
    TframeData* frame;
    QLineEdit* outro;
    Tela()
    {
        frame = new TframeData(&janela);
        frame->move(10, 10);
        outro = new QLineEdit(&janela);
        outro->setObjectName(QStringLiteral("outro"));
        outro->setGeometry(10, 260, 100, 22);
        janela.resize(300, 300);
        janela.show();
        janela.activateWindow();
    }
};

} // namespace

Q_DECLARE_METATYPE(Saida)

class tst_TframeData : public QObject {
    Q_OBJECT

private slots:
    void dataDigitada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Saida>("saida");
        QTest::addColumn<bool>("aceita");

        QTest::newRow("valida tab") << "15/03/2024" << Saida::Tab << true;
        QTest::newRow("valida enter") << "29/02/2024" << Saida::Enter << true;
        QTest::newRow("valida mouse") << "01/01/1900" << Saida::Mouse << true;
        QTest::newRow("31 de fevereiro enter") << "31/02/2024" << Saida::Enter << false;
        QTest::newRow("31 de fevereiro tab") << "31/02/2024" << Saida::Tab << false;
        QTest::newRow("antes de 1900 tab") << "31/12/1899" << Saida::Tab << false;
        QTest::newRow("antes de 1900 mouse") << "15/03/1899" << Saida::Mouse << false;
        QTest::newRow("incompleta mouse") << "12/03" << Saida::Mouse << false;
        QTest::newRow("texto mouse") << "amanha" << Saida::Mouse << false;
    }
    // An invalid date is cleared with MSG9 however the edit is left: Tab and Enter are
    // then swallowed and the focus stays; the mouse takes the focus elsewhere.
    void dataDigitada()
    {
        QFETCH(QString, texto);
        QFETCH(Saida, saida);
        QFETCH(bool, aceita);

        ServicoMensagensRoteirizado servico;
        Tela tela;
        QVERIFY(QTest::qWaitForWindowActive(&tela.janela));
        tela.frame->edtData->setFocus();
        QTRY_VERIFY(tela.frame->edtData->hasFocus());
        tela.frame->edtData->setText(texto);

        if (saida == Saida::Tab)
            QTest::keyClick(tela.frame->edtData, Qt::Key_Tab);
        else if (saida == Saida::Enter)
            QTest::keyClick(tela.frame->edtData, Qt::Key_Return);
        else
            QTest::mouseClick(tela.outro, Qt::LeftButton);

        if (aceita) {
            QVERIFY(servico.Textos().isEmpty());
            QCOMPARE(tela.frame->edtData->text(), texto);
            QVERIFY(tela.frame->GetData().isValid());
        } else {
            QCOMPARE(servico.Textos(), QStringList{QStringLiteral("MSG9")});
            QCOMPARE(tela.frame->edtData->text(), QString());
            QVERIFY(tela.frame->GetData().isNull());
            if (saida != Saida::Mouse)
                QVERIFY(tela.frame->edtData->hasFocus());
        }
        if (saida == Saida::Mouse)
            QTRY_VERIFY(tela.outro->hasFocus());
        else if (saida == Saida::Tab && aceita)
            QVERIFY(!tela.frame->edtData->hasFocus());
    }

    // Typing an impossible date in a screen whose edits are formatted shows "Data inválida."
    // once: the box taking the focus from the edit does not check it a second time, and the
    // box acknowledges with OK.
    void dataImpossivelDigitadaUmaCaixa()
    {
        ServicoMensagensQt caixas;
        IServicoMensagens* anterior = DefineServicoMensagens(&caixas);
        Tela tela;
        FormataComponentes(&tela.janela);
        QVERIFY(QTest::qWaitForWindowActive(&tela.janela));
        tela.frame->edtData->setFocus();
        QTRY_VERIFY(tela.frame->edtData->hasFocus());
        QStringList vistas;
        QTimer fechaCaixas;
        fechaCaixas.setInterval(10);
        connect(&fechaCaixas, &QTimer::timeout, [&] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                vistas << caixa->text();
                QCOMPARE(caixa->buttons().size(), 1);
                QCOMPARE(caixa->standardButton(caixa->buttons().first()), QMessageBox::Ok);
                QTest::keyClick(caixa, Qt::Key_Return);
            }
        });
        fechaCaixas.start();
        QTest::keyClicks(tela.frame->edtData, QStringLiteral("31022024"));
        QTest::qWait(200);
        QTest::mouseClick(tela.outro, Qt::LeftButton);
        QTest::qWait(100);
        DefineServicoMensagens(anterior);
        QCOMPARE(vistas, QStringList{QStringLiteral("MSG9")});
        QCOMPARE(tela.frame->edtData->text(), QString());
    }

    // GetData answers a null date for any text that is not a valid date, however it got
    // there (set by code, nothing shown).
    void getDataSemDataValida()
    {
        TframeData frame;
        QVERIFY(frame.GetData().isNull());
        frame.edtData->setText(QStringLiteral("30/02/2023"));
        QVERIFY(frame.GetData().isNull());
        frame.edtData->setText(QStringLiteral("05/06/2023"));
        QCOMPARE(frame.GetData(), QDate(2023, 6, 5));
    }

    // The picture opens the calendar below the edit and the frame grows to hold it; a
    // picked date goes into the edit in dd/MM/yyyy, into the bound field at once, and
    // the calendar closes.
    void calendarioEscreveNoCampoLigado()
    {
        ConjuntoDados conjunto;
        conjunto.AdicionaCampo(QStringLiteral("DATA"), TipoDado::Data);
        conjunto.Abre();
        conjunto.Adiciona();
        conjunto.Posta();

        Tela tela;
        LigacaoData ligacao(&conjunto, QStringLiteral("DATA"), tela.frame->edtData);
        QCOMPARE(tela.frame->size(), QSize(124, 44));
        QCOMPARE(tela.frame->Calendario->selectedDate(), QDate::currentDate());

        QTest::mouseClick(tela.frame->Image1, Qt::LeftButton);
        QVERIFY(tela.frame->CalendarioAberto());
        QCOMPARE(tela.frame->size(), QSize(225, 227));
        QCOMPARE(tela.frame->Calendario->pos(), QPoint(3, 40));

        emit tela.frame->Calendario->clicked(QDate(2024, 5, 7));
        QCOMPARE(tela.frame->edtData->text(), QStringLiteral("07/05/2024"));
        QCOMPARE(conjunto.CampoPorNome(QStringLiteral("DATA")).Valor().toDate(), QDate(2024, 5, 7));
        QVERIFY(!tela.frame->CalendarioAberto());
        QCOMPARE(tela.frame->size(), QSize(124, 44));

        // a second click of the picture closes what the first opened
        QTest::mouseClick(tela.frame->Image1, Qt::LeftButton);
        QTest::mouseClick(tela.frame->Image1, Qt::LeftButton);
        QVERIFY(!tela.frame->CalendarioAberto());
    }

    void alinhamentos_data()
    {
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<QPoint>("posicao");
        QTest::newRow("abaixo esquerda") << int(TEnumAlinhamento::eaBottom) << int(TEnumAlinhamento::eaLeft)
                                         << QPoint(3, 40);
        QTest::newRow("abaixo direita") << int(TEnumAlinhamento::eaBottom) << int(TEnumAlinhamento::eaRight)
                                        << QPoint(124 - 202, 40);
        QTest::newRow("acima esquerda") << int(TEnumAlinhamento::eaTop) << int(TEnumAlinhamento::eaLeft)
                                        << QPoint(3, 18 - 180);
    }
    void alinhamentos()
    {
        QFETCH(int, vertical);
        QFETCH(int, horizontal);
        QFETCH(QPoint, posicao);
        TframeData frame;
        frame.AlinhamentoVert = static_cast<TEnumAlinhamento>(vertical);
        frame.AlinhamentoHoriz = static_cast<TEnumAlinhamento>(horizontal);
        frame.AlternaCalendario();
        QCOMPARE(frame.Calendario->pos(), posicao);
    }

    // Focus leaving the frame closes its calendar; disabling the frame's date disables the
    // edit, the picture and the caption.
    void fechaAoSairEHabilita()
    {
        Tela tela;
        QVERIFY(QTest::qWaitForWindowActive(&tela.janela));
        tela.frame->edtData->setFocus();
        tela.frame->AlternaCalendario();
        QVERIFY(tela.frame->CalendarioAberto());
        tela.outro->setFocus();
        QTRY_VERIFY(!tela.frame->CalendarioAberto());

        tela.frame->HabilitaData(false);
        QVERIFY(!tela.frame->edtData->isEnabled());
        QVERIFY(!tela.frame->Image1->isEnabled());
        QVERIFY(!tela.frame->lblData->isEnabled());
        tela.frame->HabilitaData(true);
        QVERIFY(tela.frame->edtData->isEnabled() && tela.frame->Image1->isEnabled());
    }
};

QTEST_MAIN(tst_TframeData)
#include "tst_TframeData.moc"
