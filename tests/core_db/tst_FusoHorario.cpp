/*
 * Checks that FixaFusoHorarioDoSistema leaves an existing TZ value untouched and points an unset
 * one at /etc/localtime without changing local time. The tests alter the process environment
 * through DefineTZ, and cleanup restores the starting value after each test, so one case cannot
 * affect the next.
 */
#include "core/db/FusoHorario.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

void DefineTZ(const QByteArray& valor, bool definido)
{
    if (definido)
        ::setenv("TZ", valor.constData(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// The offsets from UTC of local time on a few days of the year (summer time included).
QList<int> Deslocamentos()
{
    QList<int> lista;
    // Months spread over the year, so that summer time in either hemisphere shows up in the
    // offsets.
    for (int mes : {1, 4, 7, 10})
        lista << QDateTime(QDate(2024, mes, 15), QTime(12, 0)).offsetFromUtc();
    return lista;
}

} // namespace

class tst_FusoHorario : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DefineTZ(m_original, m_tinha); }

    void tzDefinidoFicaComoEsta_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::newRow("zona nomeada") << QByteArray("America/Sao_Paulo");
        QTest::newRow("regra POSIX") << QByteArray("BRT3");
        QTest::newRow("vazio (UTC)") << QByteArray("");
    }
    void tzDefinidoFicaComoEsta()
    {
        QFETCH(QByteArray, valor);
        DefineTZ(valor, true);
        FixaFusoHorarioDoSistema();
        QVERIFY(std::getenv("TZ"));
        QCOMPARE(QByteArray(std::getenv("TZ")), valor);
    }

    void tzAusenteApontaOArquivoDoSistema()
    {
        if (::access("/etc/localtime", R_OK) != 0)
            QSKIP("no /etc/localtime here");
        DefineTZ({}, false);
        // Read while TZ is unset, as the baseline that offsets and zone id must still match
        // afterwards.
        const QList<int> antes = Deslocamentos();
        const QByteArray zonaAntes = QTimeZone::systemTimeZoneId();
        FixaFusoHorarioDoSistema();
        QCOMPARE(QByteArray(std::getenv("TZ")), QByteArray(":/etc/localtime"));
        ::tzset();
        QCOMPARE(Deslocamentos(), antes);
        QCOMPARE(QTimeZone::systemTimeZoneId(), zonaAntes);
    }

private:
    // Tells an unset TZ from an empty one, since qgetenv returns an empty array for both.
    const bool m_tinha = std::getenv("TZ") != nullptr;
    const QByteArray m_original = qgetenv("TZ");
};

QTEST_GUILESS_MAIN(tst_FusoHorario)
#include "tst_FusoHorario.moc"
