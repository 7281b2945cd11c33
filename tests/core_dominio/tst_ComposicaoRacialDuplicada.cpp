// A breed composition that another one repeats, breed for breed and percentage for percentage.

#include "support/FazendaTeste.h"
#include "core/dominio/FormatosEntrada.h"

#include <QtTest>

// The three stored compositions are written once and serve every data row; the test body itself
// adds nothing to them.
class tst_ComposicaoRacialDuplicada : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Runs on across compositions to keep the percentage keys unique: 11 takes 1 and 2, 12 takes 3
    // to 5, 13 takes 6 and 7.
    int m_linha = 0;

    // Writes the header first, then one row per pair under the same code.
    void Composicao(int codigo, const TArrayRacaPercentual& pares)
    {
        m_banco->C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                                            "CDTIPOCOMPOSICAORACIAL) VALUES (:C, 1, :N, 0)"),
                             {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QStringLiteral("C%1").arg(codigo)}});
        for (const TRacaPercentual& par : pares)
            m_banco->C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIALPERCENTUAL (CDCOMPOSICAORACIALPERCENTUAL, "
                                                "CDCOMPOSICAORACIAL, CDRACA, PERCENTUAL) VALUES (:L, :C, :R, :P)"),
                                 {{QStringLiteral("L"), ++m_linha}, {QStringLiteral("C"), codigo},
                                  {QStringLiteral("R"), par.CdRaca}, {QStringLiteral("P"), par.Percentual}});
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // Breeds 1 to 3 cover every CdRaca used below.
        for (int raca = 1; raca <= 3; ++raca)
            m_banco->C().Executa(QStringLiteral("INSERT INTO RACA (CDRACA, NOME) VALUES (:C, :N)"),
                                 {{QStringLiteral("C"), raca}, {QStringLiteral("N"), QStringLiteral("R%1").arg(raca)}});
        Composicao(11, {{1, 50.0}, {2, 50.0}});
        Composicao(12, {{1, 50.0}, {2, 25.0}, {3, 25.0}});
        Composicao(13, {{1, 60.0}, {2, 40.0}});
    }

    void duplicada_data()
    {
        QTest::addColumn<TArrayRacaPercentual>("pares");
        // No stored composition has code 0, so 0 excludes nothing.
        QTest::addColumn<int>("excluir");
        QTest::addColumn<bool>("duplicada");
        QTest::newRow("vazia") << TArrayRacaPercentual{} << 0 << false;
        // The pairs are in reverse order, so a match must not depend on order.
        QTest::newRow("igual a 11") << TArrayRacaPercentual{{2, 50.0}, {1, 50.0}} << 0 << true;
        // Each percentage is 0.001 away from 50, so an exact comparison would miss composition 11.
        QTest::newRow("igual com arredondamento") << TArrayRacaPercentual{{1, 50.001}, {2, 49.999}} << 0 << true;
        // Excluding 11 removes the one stored match, so a composition is not a duplicate of
        // itself.
        QTest::newRow("a propria excluida") << TArrayRacaPercentual{{1, 50.0}, {2, 50.0}} << 11 << false;
        QTest::newRow("60 40") << TArrayRacaPercentual{{1, 60.0}, {2, 40.0}} << 0 << true;
        QTest::newRow("percentuais outros") << TArrayRacaPercentual{{1, 70.0}, {2, 30.0}} << 0 << false;
        // Breeds 1 and 3 are both in 12, but breed 3 has 25 there and breed 2 is missing here.
        QTest::newRow("subconjunto de 12") << TArrayRacaPercentual{{1, 50.0}, {3, 50.0}} << 0 << false;
        QTest::newRow("tres racas") << TArrayRacaPercentual{{1, 50.0}, {2, 25.0}, {3, 25.0}} << 0 << true;
        // Both pairs match breed 1 of composition 11, so merely counting two hits against its two
        // rows would wrongly report a duplicate.
        QTest::newRow("raca repetida") << TArrayRacaPercentual{{1, 50.0}, {1, 50.0}} << 0 << false;
    }
    void duplicada()
    {
        QFETCH(TArrayRacaPercentual, pares);
        QFETCH(int, excluir);
        QFETCH(bool, duplicada);
        QCOMPARE(ComposicaoRacialDuplicada(m_banco->C(), pares, excluir), duplicada);
    }
};

QTEST_MAIN(tst_ComposicaoRacialDuplicada)
#include "tst_ComposicaoRacialDuplicada.moc"
