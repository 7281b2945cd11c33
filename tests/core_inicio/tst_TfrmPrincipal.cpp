/*
 * Checks the two static entry points with data tables: the point computed for the main panel in a
 * given screen area, and which addresses are let through to the browser. For the second, a fake
 * browser object takes over the URL handlers of QDesktopServices, so the test can count openings
 * without starting any program.
 */
#include "core/TAberturaBrowse.h"
#include "core/TfrmPrincipal.h"

#include <QDesktopServices>
#include <QtTest>

// Records the addresses that would have reached the browser.
class NavegadorFalso : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    // setUrlHandler calls this by its name, "Abre", so it must remain a slot taking one QUrl.
    void Abre(const QUrl& url) { abertos << url; }
};

class tst_TfrmPrincipal : public QObject {
    Q_OBJECT
private slots:
    void posicaoDoPainel_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QPoint>("posicao");
        // The points are those of a 1024x768 panel centred in the area: (1280 - 1024) / 2 = 128,
        // while (720 - 768) / 2 = -24 is raised to 0.
        QTest::newRow("1280x720") << QSize(1280, 720) << QPoint(128, 0);
        QTest::newRow("1920x1040") << QSize(1920, 1040) << QPoint(448, 136);
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(0, 0);
        // Only the vertical position is held at 0; x follows the formula below zero, (800 - 1024)
        // / 2 = -112.
        QTest::newRow("estreita") << QSize(800, 600) << QPoint(-112, 0);
        // Halves go to the even neighbour: 1025 gives 0.5 and so 0, 1027 gives 1.5 and so 2.
        QTest::newRow("empate para o par") << QSize(1025, 769) << QPoint(0, 0);
        QTest::newRow("empate para o par 2") << QSize(1027, 771) << QPoint(2, 2);
    }
    void posicaoDoPainel()
    {
        QFETCH(QSize, area);
        QFETCH(QPoint, posicao);
        QCOMPARE(TfrmPrincipal::CalculaPosicaoTela(area), posicao);
    }

    void somenteEnderecosWeb_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << "https://web.example.com/sistema" << true;
        QTest::newRow("http maiúsculo") << "HTTP://web.example.com" << true;
        QTest::newRow("arquivo") << "file:///etc/passwd" << false;
        QTest::newRow("caminho") << "/usr/bin/xterm" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://web.example.com" << false;
        QTest::newRow("sem host") << "http://" << false;
        QTest::newRow("vazio") << "" << false;
    }
    void somenteEnderecosWeb()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, abre);
        NavegadorFalso navegador;
        // The refused schemes get the handler too, so an address let through by mistake is counted
        // in abertos.
        for (const char* esquema : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), &navegador, "Abre");
        QCOMPARE(TAberturaBrowse::Open(endereco), abre);
        QCOMPARE(navegador.abertos.size(), abre ? 1 : 0);
        for (const char* esquema : {"http", "https", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }
};

QTEST_MAIN(tst_TfrmPrincipal)
#include "tst_TfrmPrincipal.moc"
