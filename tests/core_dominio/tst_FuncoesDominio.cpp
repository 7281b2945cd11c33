/*
 * Checks small domain functions: whole-day differences, the yes/no codes, the score limits, the
 * match between an insemination and a diagnosis, month names and the filling of %s. Most tests
 * take rows of input and expected result, and the score tests also read the message box through a
 * scripted service. Until textosTraduzidos runs, no translation map is set, so messages are
 * expected as bare codes. That test changes the map and the language, both shared by the process,
 * and puts them back at its end.
 */
#include "core/dominio/DatasDominio.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "core/dominio/TDiagnostico.h"
#include "core/mensagens/Traducoes.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QTest>

class tst_FuncoesDominio : public QObject {
    Q_OBJECT
private slots:
    void diferencaDias_data();
    void diferencaDias();
    void diferencaDiasEntreDatas();
    void simNaoIdaEVolta();
    void codigoSimNao_data();
    void codigoSimNao();
    void validaEscore_data();
    void validaEscore();
    void diasEntreIatfEDiagnostico_data();
    void diasEntreIatfEDiagnostico();
    void nomeMesECaracteres();
    void preencheArgumentos();
    void textosTraduzidos();
};

// Takes day, month and year in the order they are written in the rows, the reverse of what QDate
// expects. The time defaults to midnight.
static QDateTime DH(int d, int m, int a, int h = 0, int min = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, min));
}

void tst_FuncoesDominio::diferencaDias_data()
{
    QTest::addColumn<QDateTime>("a");
    QTest::addColumn<QDateTime>("b");
    QTest::addColumn<int>("dias");

    // From 1 January 18:00 to 10 January 12:00 is 8 days and 18 hours, or 8.75. Counting calendar
    // days would give 9.
    QTest::newRow("8.75 cut to 8") << DH(10, 1, 2024, 12) << DH(1, 1, 2024, 18) << 8;
    // The cut is towards zero, so the negative case gives -8; rounding down would give -9.
    QTest::newRow("-8.75 cut to -8") << DH(1, 1, 2024, 18) << DH(10, 1, 2024, 12) << -8;
    QTest::newRow("less than a day") << DH(2, 1, 2024, 6) << DH(1, 1, 2024, 7) << 0;
    QTest::newRow("less than a day back") << DH(1, 1, 2024, 7) << DH(2, 1, 2024, 6) << 0;
    QTest::newRow("exact day") << DH(2, 1, 2024, 7) << DH(1, 1, 2024, 7) << 1;
    // 365 days lead to 28 February 2024, then the leap day and 1 March add two more: 367.
    QTest::newRow("across a year") << DH(1, 3, 2024) << DH(28, 2, 2023) << 367;
    // A missing date counts as 30/12/1899, day 0, so the day after it is one day away.
    QTest::newRow("no date counts as day 0") << DH(31, 12, 1899) << QDateTime() << 1;
}

void tst_FuncoesDominio::diferencaDias()
{
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(int, dias);
    QCOMPARE(DiferencaDias(a, b), dias);
    QCOMPARE(DiferencaDiasInversa(a, b), -dias);
    QCOMPARE(DiferencaDiasAbsoluta(a, b), std::abs(dias));
    QCOMPARE(DiferencaDiasAbsoluta(b, a), std::abs(dias));
}

void tst_FuncoesDominio::diferencaDiasEntreDatas()
{
    QCOMPARE(DiferencaDias(QDate(2024, 1, 10), QDate(2024, 1, 1)), 9);
    QCOMPARE(DiferencaDias(QDate(2024, 1, 1), QDate(2024, 1, 10)), -9);
    QCOMPARE(DiferencaDiasAbsoluta(QDate(2024, 1, 1), QDate(2024, 1, 10)), 9);
}

void tst_FuncoesDominio::simNaoIdaEVolta()
{
    for (int codigo = 0; codigo <= 2; ++codigo)
        QCOMPARE(RetornaCodigoSimNao(RetornaSimNao(codigo)), codigo);
    QCOMPARE(RetornaSimNao(3), QString());
    QCOMPARE(RetornaSimNao(-1), QString());
    // An unknown code becomes empty text, and empty text reads back as -1, so the round trip holds
    // just for 0 to 2.
    QCOMPARE(RetornaCodigoSimNao(RetornaSimNao(3)), -1);
}

void tst_FuncoesDominio::codigoSimNao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("codigo");
    QTest::newRow("s") << "s" << 0;
    QTest::newRow("N") << "N" << 1;
    QTest::newRow("ni") << "ni" << 2;
    // Letter case is ignored but the text must be the short form exactly: neither the full word
    // nor a leading blank is accepted.
    QTest::newRow("Sim") << "Sim" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blank around") << " S" << -1;
}

void tst_FuncoesDominio::codigoSimNao()
{
    QFETCH(QString, texto);
    QFETCH(int, codigo);
    QCOMPARE(RetornaCodigoSimNao(texto), codigo);
}

void tst_FuncoesDominio::validaEscore_data()
{
    QTest::addColumn<double>("escore");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("5") << 5.0 << true << "";
    // 5.25 is on a quarter step, so the upper limit alone refuses it.
    QTest::newRow("5.25 above the limit") << 5.25 << false << "MSG163";
    QTest::newRow("3.3 off the steps") << 3.3 << false << "MSG186";
    QTest::newRow("3.75") << 3.75 << true << "";
    QTest::newRow("0") << 0.0 << true << "";
    QTest::newRow("negative step") << -0.25 << true << "";
    // Valid scores are multiples of 25 hundredths. 255 leaves a remainder of 5, so 2.55 is
    // refused, while 3.75 is 375 and passes.
    QTest::newRow("2.55 = 255 hundredths") << 2.55 << false << "MSG186";
    QTest::newRow("4.1 + 0.15 sums to 4.25") << (4.1 + 0.15) << true << "";
    // In binary 0.1 * 3 comes out slightly above 0.3, and the product slightly above 3. The step
    // check therefore needs a tolerance, or a computed score would be refused.
    QTest::newRow("0.1 * 3 * 10 sums to 3") << (0.1 * 3 * 10) << true << "";
    QTest::newRow("1.2 = 120 hundredths") << 1.2 << false << "MSG186";
    // Rounding to hundredths alone would turn this into the valid 3.25, so the tolerance must stay
    // well below a thousandth.
    QTest::newRow("thousandths") << 3.251 << false << "MSG186";
}

void tst_FuncoesDominio::validaEscore()
{
    QFETCH(double, escore);
    QFETCH(bool, valido);
    QFETCH(QString, mensagem);
    ServicoMensagensRoteirizado mensagens;
    QCOMPARE(ValidaEscore(escore), valido);
    if (mensagem.isEmpty()) {
        QVERIFY(mensagens.Exibidas().isEmpty());
    } else {
        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        QCOMPARE(mensagens.Exibidas().first().botoes, TBotoesMensagem(TBotaoMensagem::Ok));
    }
}

void tst_FuncoesDominio::diasEntreIatfEDiagnostico_data()
{
    QTest::addColumn<QDate>("iatf");
    QTest::addColumn<QDate>("diagnostico");
    QTest::addColumn<int>("gestacao");
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("prenhaDaIatf");
    // Without an insemination date the difference is 0 and there is no match, even with ten days
    // of gestation recorded.
    QTest::newRow("no insemination date") << QDate() << QDate(2024, 3, 1) << 10 << 0 << false;
    QTest::newRow("diagnosis before insemination") << QDate(2024, 3, 10) << QDate(2024, 3, 1) << 0 << -9 << false;
    QTest::newRow("exact match") << QDate(2024, 1, 1) << QDate(2024, 2, 10) << 40 << 40 << true;
    // From 1 January to 10 February is 40 days. The match is exact, so 39 days of gestation do not
    // count.
    QTest::newRow("one day off") << QDate(2024, 1, 1) << QDate(2024, 2, 10) << 39 << 40 << false;
    // Here 0 equals 0, yet the result is false: equal numbers are not enough when there is no
    // gestation.
    QTest::newRow("same day, no gestation") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << 0 << 0 << false;
}

void tst_FuncoesDominio::diasEntreIatfEDiagnostico()
{
    QFETCH(QDate, iatf);
    QFETCH(QDate, diagnostico);
    QFETCH(int, gestacao);
    QFETCH(int, dias);
    QFETCH(bool, prenhaDaIatf);
    TDiagnostico d;
    d.DataIATF = iatf;
    d.DataDiagnosticoAtual = diagnostico;
    d.DiasGestacao = gestacao;
    QCOMPARE(d.DiasDiferencaEntreIATFXDG(), dias);
    QCOMPARE(d.PrenhaDaIatf(), prenhaDaIatf);
}

void tst_FuncoesDominio::nomeMesECaracteres()
{
    QCOMPARE(RetornaNomeMes(1), QStringLiteral("Janeiro"));
    QCOMPARE(RetornaNomeMes(3), QStringLiteral("Março"));
    QCOMPARE(RetornaNomeMes(12), QStringLiteral("Dezembro"));
    // Months outside 1 to 12 give an empty name rather than an error.
    QCOMPARE(RetornaNomeMes(0), QString());
    QCOMPARE(RetornaNomeMes(13), QString());
    QCOMPARE(RetornaCaracteresDecimais(), QStringLiteral("0123456789,"));
}

void tst_FuncoesDominio::preencheArgumentos()
{
    // The second argument itself contains %s. It must stay as it is, so inserted text may not be
    // scanned again for places to fill.
    QCOMPARE(PreencheArgumentos(QStringLiteral("O %s no %s."), {QStringLiteral("A1"), QStringLiteral("L%s")}),
             QStringLiteral("O A1 no L%s."));
    // Arguments left over when the text has no %s are ignored.
    QCOMPARE(PreencheArgumentos(QStringLiteral("sem"), {QStringLiteral("x")}), QStringLiteral("sem"));
}

void tst_FuncoesDominio::textosTraduzidos()
{
    TMapTraducoes mapa;
    mapa.Define(TEnumLinguagem::Portugues, QStringLiteral("MSG163"), QStringLiteral("O campo %s deve ser no máximo %s."));
    mapa.Define(TEnumLinguagem::Ingles, QStringLiteral("FEVEREIRO"), QStringLiteral("February"));
    DefineMapaTraducoes(mapa);
    {
        ServicoMensagensRoteirizado mensagens;
        // 5.01 is over the limit and also off the quarter steps. The message is the one for the
        // limit, so that test comes first.
        QVERIFY(!ValidaEscore(5.01));
        // The limit is shown with two decimals and a comma, and the field name fills the first %s.
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("O campo Escore deve ser no máximo 5,00.")});
    }
    DefineIdiomaAtual(TEnumLinguagem::Ingles);
    QCOMPARE(RetornaNomeMes(2), QStringLiteral("February"));
    // The language is global, so it goes back to Portuguese before the map is released.
    DefineIdiomaAtual(TEnumLinguagem::Portugues);
    LiberaTraducoes();
}

QTEST_MAIN(tst_FuncoesDominio)
#include "tst_FuncoesDominio.moc"
