/*
 * Checks which of a header's default values reach a new cow row for a given set of steps. Each
 * data row pairs a step set with lines that have to be listed and columns that must not be. The
 * test body passes one fixed header to RetornaCamposPadroes and looks both groups up in the
 * returned list, where a kept column is expected twice: as "COLUMN=value" and as the bare column
 * name.
 */
#include "batches/regras/CamposPadroesLote.h"

#include <QTest>

using M = TEnumTipoManejo;

// QTest moves column values through QVariant, so the set type needs a metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(TTipoManejoSet)

// The header's defaults of a new cow row, kept by the steps chosen for the row.
class tst_CamposPadroesLote : public QObject {
    Q_OBJECT
private slots:
    void filtraPorManejo_data()
    {
        QTest::addColumn<TTipoManejoSet>("manejos");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        QTest::newRow("sem IATF") << TTipoManejoSet{M::tmImplante, M::tmRetirada}
                                  << QStringList{"CDPRODUTOIMPLANTE=1", "STATUSIMPLANTERETIRADA=PA", "CDTIPOANIMAL=2"}
                                  << QStringList{"CDREPRODUTOR", "CDPARTIDASEMEN", "SUPLEMENTOP4", "TEMPERATURARETALIATF",
                                                 "CDPRODUTOLUTEOLISE1"};
        QTest::newRow("só IATF") << TTipoManejoSet{M::tmIatf}
                                 << QStringList{"CDREPRODUTOR=1", "CDPARTIDASEMEN=44", "SUPLEMENTOP4=0", "CDTIPOANIMAL=2"}
                                 << QStringList{"CDPRODUTOIMPLANTE", "STATUSIMPLANTERETIRADA", "HRRETIRADA"};
        QTest::newRow("nenhum manejo") << TTipoManejoSet{} << QStringList{"CDTIPOANIMAL=2", "VACAREFUGO=0"}
                                       << QStringList{"CDPRODUTOIMPLANTE", "CDREPRODUTOR"};
    }
    void filtraPorManejo()
    {
        QFETCH(TTipoManejoSet, manejos);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        // The header is the same for every data row, so what changes between rows comes from the
        // steps alone. The empty and blank values are the exception: they stay out under any step
        // set.
        const QHash<QString, QString> cabecalho{
            {"CDREPRODUTOR", "1"},        {"CDPARTIDASEMEN", "44"},        {"SUPLEMENTOP4", "0"},
            {"TEMPERATURARETALIATF", ""}, {"CDPRODUTOIMPLANTE", "1"},       {"STATUSIMPLANTERETIRADA", "PA"},
            {"HRRETIRADA", "  "},         {"CDPRODUTOLUTEOLISE1", "3"},     {"CDTIPOANIMAL", "2"},
            {"VACAREFUGO", "0"},          {"DTNASCIMENTO", ""}};
        const QStringList linhas = CamposPadroesLote::RetornaCamposPadroes(cabecalho, manejos);
        for (const QString& p : presentes) {
            QVERIFY2(linhas.contains(p), qPrintable(p));
            QVERIFY(linhas.contains(p.section(u'=', 0, 0)));   // the bare line too
        }
        // The lookup compares whole list elements, so a name here matches the bare line and not a
        // line such as "CDREPRODUTOR=1".
        for (const QString& a : ausentes)
            QVERIFY2(!linhas.contains(a), qPrintable(a));
        // An empty value (blanks included) is never listed.
        QVERIFY(!linhas.contains(QStringLiteral("DTNASCIMENTO")));
        QVERIFY(!linhas.contains(QStringLiteral("TEMPERATURARETALIATF")));
        QVERIFY(!linhas.contains(QStringLiteral("HRRETIRADA")));
    }
};

QTEST_GUILESS_MAIN(tst_CamposPadroesLote)
#include "tst_CamposPadroesLote.moc"
