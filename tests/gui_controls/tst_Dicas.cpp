// The callout hints: where the callout goes, its size, and when it shows.

#include "gui/controls/Dicas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Delivers the event directly, so the tests depend neither on where the real mouse is nor on a
// window manager.
void Entra(QWidget* controle)
{
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(controle, &entra);
}

void Sai(QWidget* controle)
{
    QEvent sai(QEvent::Leave);
    QApplication::sendEvent(controle, &sai);
}

} // namespace

class tst_Dicas : public QObject {
    Q_OBJECT

private slots:
    void dicaCurta()
    {
        QWidget janela;
        janela.resize(600, 400);
        auto* botao = new QPushButton(QStringLiteral("Gravar"), &janela);
        botao->setGeometry(20, 30, 80, 30);
        AtribuiHint(botao, QStringLiteral("Grava"));
        QCOMPARE(HintDe(botao), QStringLiteral("Grava"));
        // The hint is kept apart from Qt's own tooltip, which stays empty; otherwise both could
        // appear for one control.
        QVERIFY(botao->toolTip().isEmpty());
        janela.show();
        Entra(botao);
        TBalaoDica& balao = TBalaoDica::Instancia();
        QCOMPARE(balao.parentWidget(), &janela);
        // The callout takes the button's left edge and starts 2 pixels under it: 30 + 30 + 2 = 62.
        // It is placed on entering, before it is shown.
        QCOMPARE(balao.geometry(), QRect(20, 62, 100, 35));
        QCOMPARE(balao.DeslocamentoPonteiro(), 8);
        QVERIFY(!balao.PonteiroEmBaixo());
        QVERIFY(!balao.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(balao.isVisible(), 2000);  // after the delay
        QCOMPARE(balao.Texto(), QStringLiteral("Grava"));
        Sai(botao);
        QVERIFY(!balao.isVisible());
        // Leaving hides the callout at once and also detaches it from the window.
        QVERIFY(!balao.parentWidget());
    }

    void naBordaDireitaEEmBaixo()
    {
        QWidget janela;
        janela.resize(300, 200);
        auto* rotulo = new QLabel(QStringLiteral("x"), &janela);
        rotulo->setGeometry(250, 180, 40, 15);
        AtribuiHint(rotulo, QStringLiteral("Uma dica um pouco mais longa"));
        janela.show();
        Entra(rotulo);
        TBalaoDica& balao = TBalaoDica::Instancia();
        const int largura = balao.width();
        QVERIFY(largura > 100);
        // Starting at the label's x of 250, a callout wider than 100 would pass the window's edge
        // at 300, so it moves left until 5 pixels remain. The pointer moves the other way to stay
        // on the label: 295 - 40 = 255.
        QCOMPARE(balao.x(), 300 - largura - 5);
        QCOMPARE(balao.DeslocamentoPonteiro(), largura - 40);
        QVERIFY(balao.PonteiroEmBaixo());
        // Under the label the callout would run from 197 to 232 in a window 200 high. It goes
        // above instead, at 137, and ends at 172, which leaves room for the pointer before the
        // label's top at 180.
        QCOMPARE(balao.y(), 180 + 15 + 2 - 35 - 25);
        Sai(rotulo);
    }

    // Long texts wrap at 400: the lines are the measured width over 200, halves rounded up.
    void dicaLonga()
    {
        QWidget janela;
        janela.resize(900, 700);
        auto* botao = new QPushButton(&janela);
        botao->setGeometry(10, 10, 50, 20);
        const QString texto = QString(QStringLiteral("Marque as matrizes que receberão o manejo. ")).repeated(3);
        AtribuiHint(botao, texto);
        janela.show();
        Entra(botao);
        TBalaoDica& balao = TBalaoDica::Instancia();
        // The width depends on the font of the machine, so it is measured with the callout's own
        // metrics.
        const int medida = balao.fontMetrics().horizontalAdvance(texto);
        QCOMPARE(balao.width(), 400);
        // A measured width of 700 gives 3.5, rounded to 4, plus 1: five times 38, or 190 pixels.
        QCOMPARE(balao.height(), (static_cast<int>(std::round(medida / 200.0)) + 1) * 38);
        Sai(botao);
    }

    // Moving to another control before the delay shows only the second one's hint.
    void trocaDeControleAntesDoAtraso()
    {
        QWidget janela;
        janela.resize(400, 300);
        auto* a = new QPushButton(QStringLiteral("A"), &janela);
        auto* b = new QPushButton(QStringLiteral("B"), &janela);
        a->setGeometry(10, 10, 50, 20);
        b->setGeometry(100, 10, 50, 20);
        AtribuiHint(a, QStringLiteral("primeira"));
        AtribuiHint(b, QStringLiteral("segunda"));
        janela.show();
        Entra(a);
        QTest::qWait(300);
        Sai(a);
        Entra(b);
        TBalaoDica& balao = TBalaoDica::Instancia();
        QTRY_VERIFY_WITH_TIMEOUT(balao.isVisible(), 2000);
        QCOMPARE(balao.Texto(), QStringLiteral("segunda"));
        // The place has to be the second button's too, not just the text.
        QCOMPARE(balao.x(), 100);
        Sai(b);
    }

    // The callout on a window that goes is not lost to the program.
    void janelaDestruida()
    {
        {
            QWidget janela;
            auto* botao = new QPushButton(&janela);
            AtribuiHint(botao, QStringLiteral("x"));
            janela.show();
            Entra(botao);
            // Runs the timer's step by hand, so the callout is visible on this window when the
            // block ends and the window is destroyed.
            TBalaoDica::Instancia().Passo();
            QVERIFY(TBalaoDica::Instancia().isVisible());
        }
        QWidget outra;
        auto* botao = new QPushButton(&outra);
        AtribuiHint(botao, QStringLiteral("y"));
        outra.show();
        Entra(botao);
        // The instance is asked for again after the first window has gone, and no reference is
        // kept across that point.
        QCOMPARE(TBalaoDica::Instancia().parentWidget(), &outra);
        Sai(botao);
    }
};

QTEST_MAIN(tst_Dicas)
#include "tst_Dicas.moc"
