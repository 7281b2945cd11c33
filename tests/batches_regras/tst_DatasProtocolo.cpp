// The protocol dates of a phase: day counts, dates moved by a model, the early implant and
// the farm's day limits between steps.

#include "batches/regras/DatasProtocolo.h"
#include "core/mensagens/Traducoes.h"
#include "support/FazendaTeste.h"

#include <QTest>

using M = TEnumTipoManejo;
// Lets the limits travel as data columns, with an empty optional standing for a NULL setting.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Builds the dates of the named steps and leaves the others as a default TDatasProtocolo has them.
// The text is stored unread, so a test can also pass a date that does not exist, such as
// 31/02/2024.
TDatasProtocolo Datas(std::initializer_list<std::pair<M, const char*>> valores)
{
    TDatasProtocolo d;
    for (const auto& [etapa, texto] : valores)
        d[etapa] = QLatin1String(texto);
    return d;
}

} // namespace

// Most of these tests work on date texts alone; limitesDaFazendaEmOrdem also opens a test
// database, because it reads the limits from the farm's settings.
class tst_DatasProtocolo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // MSG116 is reduced to its four arguments with bars between them. A limit error then
        // starts with the titles of the two steps, which the tests can compare without depending
        // on the real wording. The map is installed for the whole run, so cleanupTestCase releases
        // it.
        TMapTraducoes mapa;
        mapa.Define(TEnumLinguagem::Portugues, QStringLiteral("MSG116"), QStringLiteral("%s|%s|%s|%s"));
        DefineMapaTraducoes(mapa);
    }
    void cleanupTestCase() { LiberaTraducoes(); }

    // Day limits of one pair: inside, at each bound, outside, and a NULL setting that bounds
    // nothing on its side.
    void limites_data()
    {
        QTest::addColumn<int>("chave");
        QTest::addColumn<int>("outra");
        QTest::addColumn<std::optional<int>>("minimo");
        QTest::addColumn<std::optional<int>>("maximo");
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("passa");
        const std::optional<int> nulo;
        // The days are counted from the first step to the second, so the order inside a pair
        // matters: swapping the two would turn 8 days into -8.
        const struct {
            M chave, outra;
            const char* nome;
        } pares[] = {{M::tmImplante, M::tmLuteolise1, "implant-lut1"},
                     {M::tmImplante, M::tmRetirada, "implant-removal"},
                     {M::tmRetirada, M::tmIatf, "removal-iatf"},
                     {M::tmIatf, M::tmImplantePrecoce, "iatf-early"}};
        // Each pair gets the same nine cases. The steps are stored as int and cast back in
        // limites(), which spares the enum a metatype of its own.
        for (const auto& p : pares) {
            const auto linha = [&](const char* caso, std::optional<int> mi, std::optional<int> ma, int dias, bool passa) {
                QTest::addRow("%s %s", p.nome, caso) << int(p.chave) << int(p.outra) << mi << ma << dias << passa;
            };
            linha("inside", 7, 9, 8, true);
            linha("at min", 7, 9, 7, true);
            linha("at max", 7, 9, 9, true);
            linha("below", 7, 9, 6, false);
            linha("above", 7, 9, 10, false);
            // The second date lies 30 days before the first. With no minimum only the maximum
            // counts, and -30 is below 9, so the pair passes.
            linha("null min", nulo, 9, -30, true);
            linha("null max", 7, nulo, 300, true);
            linha("both null", nulo, nulo, 1000, true);
            // Zero is a real limit, unlike NULL: 0/0 asks for both steps on the same day, so one
            // day apart already fails.
            linha("0/0 differ", 0, 0, 1, false);
        }
    }
    void limites()
    {
        QFETCH(int, chave);
        QFETCH(int, outra);
        QFETCH(std::optional<int>, minimo);
        QFETCH(std::optional<int>, maximo);
        QFETCH(int, dias);
        QFETCH(bool, passa);
        TLimitesDiasProtocolo limites;
        // Only this pair is registered, so an error can come from no other limit.
        limites.Registra(M(chave), M(outra), minimo, maximo);
        TDatasProtocolo datas;
        const QDate base(2024, 3, 1);
        // The second date is derived from the first. For "above", 01/03/2024 plus 10 days gives
        // 11/03/2024, one day past the maximum of 9.
        datas[M(chave)] = base.toString(QStringLiteral("dd/MM/yyyy"));
        datas[M(outra)] = base.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
        const QString erro = limites.Valida(datas);
        QCOMPARE(erro.isEmpty(), passa);
        // Only the two titles at the start are compared; the last two arguments of the message are
        // left open.
        if (!passa)
            QVERIFY2(erro.startsWith(DatasProtocolo::TituloData(M(chave)) + u'|' + DatasProtocolo::TituloData(M(outra))),
                     qPrintable(erro));
        // With the other date empty the pair is not checked.
        datas[M(outra)].clear();
        QVERIFY(limites.Valida(datas).isEmpty());
    }

    // Several failing pairs: the first in step order is reported; a NULL limit read from the
    // farm's settings bounds nothing.
    void limitesDaFazendaEmOrdem()
    {
        FazendaTeste::Banco banco;
        // Implant to first luteolysis may take 7 or 8 days and removal to IATF exactly 2, while
        // implant to IATF has no bound on either side.
        banco.C().Executa(QStringLiteral("UPDATE PARAMETRO SET MINDIASENTREIMPLANTEELUT1 = 7, MAXDIASENTREIMPLANTEELUT1 = 8, "
                                         "MINDIASENTRERETIRADAEIATF = 2, MAXDIASENTRERETIRADAEIATF = 2, "
                                         "MINDIASENTREIMPLANTEEIATF = NULL, MAXDIASENTREIMPLANTEEIATF = NULL"));
        TLimitesDiasProtocolo limites;
        limites.Registra(M::tmRetirada, M::tmIatf, 0, 0);  // registered first, replaced by the settings below
        const TLimitesDiasProtocolo lidos = TLimitesDiasProtocolo::Carrega(banco.C());
        // Two pairs break their limits: implant to first luteolysis takes 19 days against at most
        // 8, and removal to IATF takes 9 against 2. The expected error names the earlier pair.
        const auto datas = Datas({{M::tmImplante, "01/03/2024"}, {M::tmLuteolise1, "20/03/2024"},
                                  {M::tmRetirada, "01/04/2024"}, {M::tmIatf, "10/04/2024"}});
        QVERIFY(lidos.Valida(datas).startsWith(DatasProtocolo::TituloData(M::tmImplante) + u'|' +
                                               DatasProtocolo::TituloData(M::tmLuteolise1)));
        // The corrected dates give 7 days for the first pair, right at its minimum, and 2 for the
        // other. The IATF is still 40 days after the implant, which passes because both of those
        // settings are NULL.
        auto certas = datas;
        certas[M::tmLuteolise1] = QStringLiteral("08/03/2024");
        certas[M::tmRetirada] = QStringLiteral("08/04/2024");
        QCOMPARE(lidos.Valida(certas), QString());
    }

    // A date in the middle of the steps that does not read is a message, not a failure.
    void dataIlegivel()
    {
        TLimitesDiasProtocolo limites;
        // The registered pair is 9 days apart and within its limits. The unreadable date belongs
        // to a step outside the pair, so the message shows that such a step is read too.
        limites.Registra(M::tmImplante, M::tmIatf, 0, 20);
        const QString erro = limites.Valida(Datas({{M::tmImplante, "01/03/2024"}, {M::tmEOV, "31/02/2024"},
                                                   {M::tmIatf, "10/03/2024"}}));
        QCOMPARE(erro, QStringLiteral("Existem datas inválidas informadas."));
    }

    // A model of offsets 0/7/9/9/11 (implant, lut1, EDFF, removal, IATF): a typed implant
    // moves every step, a typed IATF first sets the implant; steps without offsets empty.
    void aplicaModelo_data()
    {
        QTest::addColumn<int>("editada");
        QTest::newRow("implant typed") << int(M::tmImplante);
        QTest::newRow("iatf typed") << int(M::tmIatf);
    }
    void aplicaModelo()
    {
        QFETCH(int, editada);
        TModeloManejo modelo;
        modelo.DiaMais[size_t(M::tmImplante)] = 0;
        modelo.DiaMais[size_t(M::tmLuteolise1)] = 7;
        modelo.DiaMais[size_t(M::tmEDFF)] = 9;
        modelo.DiaMais[size_t(M::tmRetirada)] = 9;
        modelo.DiaMais[size_t(M::tmIatf)] = 11;
        modelo.LibTouro = 10;
        // These two steps have no offset in the model. They start with dates so that the test can
        // tell a step that was emptied from one that was empty all along.
        TDatasProtocolo antes = Datas({{M::tmLuteolise2, "05/01/2024"}, {M::tmEOV, "06/01/2024"}});
        if (M(editada) == M::tmImplante)
            antes[M::tmImplante] = QStringLiteral("01/03/2024");
        else
            antes[M::tmIatf] = QStringLiteral("12/03/2024");
        QString liberacao;
        // With the IATF typed, the implant is first counted back: 12/03/2024 less 11 days is
        // 01/03/2024. From there the other steps move forward as in the first case, so both data
        // rows share one expected list.
        const TDatasProtocolo d = DatasProtocolo::CalculaDatasPeloModelo(antes, DatasProtocolo::DiasDoModelo(modelo),
                                                                         M(editada), &modelo, &liberacao);
        // One text for each step, in the order Texto stores them. 10/03/2024 appears twice because
        // EDFF and removal share offset 9.
        const QStringList esperado{"01/03/2024", "08/03/2024", "", "10/03/2024", "", "10/03/2024", "12/03/2024", ""};
        QCOMPARE(QStringList(d.Texto.begin(), d.Texto.end()), esperado);
        // The release date is counted from the IATF and not from the implant: 12/03/2024 plus the
        // 10 days of LibTouro.
        QCOMPARE(liberacao, QStringLiteral("22/03/2024"));
        const TDiasEtapas dias = DatasProtocolo::CalculaDias(d);
        // DiaMais counts from the implant to the step, here 1 to 10 March, and DiaMenos from the
        // step to the IATF, here 10 to 12 March. A step without a date has an empty count, not
        // "0".
        QCOMPARE(dias.DiaMais[size_t(M::tmRetirada)], QStringLiteral("9"));
        QCOMPARE(dias.DiaMenos[size_t(M::tmRetirada)], QStringLiteral("2"));
        QCOMPARE(dias.DiaMais[size_t(M::tmLuteolise2)], QString());
    }

    // An empty implant date leaves the dates alone, whatever the offsets.
    void semImplanteNadaMuda()
    {
        // The offset of 7 has no implant date to count from, so the date already there has to
        // survive.
        TModeloManejo modelo;
        modelo.DiaMais[size_t(M::tmLuteolise1)] = 7;
        const auto antes = Datas({{M::tmLuteolise1, "02/02/2024"}});
        const auto d = DatasProtocolo::CalculaDatasPeloModelo(antes, DatasProtocolo::DiasDoModelo(modelo), M::tmImplante,
                                                              &modelo);
        QCOMPARE(d[M::tmLuteolise1], QStringLiteral("02/02/2024"));
    }

    // Counts before the implant or after the IATF are negative; unreadable dates keep theirs.
    void dias()
    {
        // The earlier counts are passed in because a date may be half typed. "1/3/24" is not in
        // the expected format, so the 4 given here has to come back unchanged.
        TDiasEtapas anteriores;
        anteriores.DiaMais[size_t(M::tmEOV)] = QStringLiteral("4");
        const auto d = DatasProtocolo::CalculaDias(Datas({{M::tmImplante, "10/03/2024"},
                                                          {M::tmLuteolise1, "08/03/2024"},
                                                          {M::tmRetirada, "25/03/2024"},
                                                          {M::tmEOV, "1/3/24"},
                                                          {M::tmIatf, "20/03/2024"}}),
                                                   anteriores);
        // The first luteolysis is two days before the implant of 10/03, which gives -2. The
        // removal of 25/03 is five days after the IATF of 20/03, which gives -5.
        QCOMPARE(d.DiaMais[size_t(M::tmLuteolise1)], QStringLiteral("-2"));
        QCOMPARE(d.DiaMenos[size_t(M::tmRetirada)], QStringLiteral("-5"));
        QCOMPARE(d.DiaMais[size_t(M::tmEOV)], QStringLiteral("4"));
        QCOMPARE(d.DiaMais[size_t(M::tmIatf)], QStringLiteral("10"));
    }

    // A result needs both a complete implant date and an offset; if either is missing the answer
    // is an empty text, not an error. In the first row 1 March plus 22 days gives 23 March.
    void implantePrecoce_data()
    {
        QTest::addColumn<QString>("implante");
        QTest::addColumn<QString>("dias");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("offset") << "01/03/2024" << "22" << "23/03/2024";
        QTest::newRow("no offset") << "01/03/2024" << " " << "";
        QTest::newRow("empty implant with offset") << "" << "22" << "";
        // The year is still being typed. Reading "20" as a full year would show a date that
        // changes under the user's hands, so an incomplete text gives no date.
        QTest::newRow("implant being typed") << "01/03/20" << "22" << "";
    }
    void implantePrecoce()
    {
        QFETCH(QString, implante);
        QFETCH(QString, dias);
        QFETCH(QString, esperado);
        QCOMPARE(DatasProtocolo::DataImplantePrecoce(implante, dias), esperado);
    }
};

// Runs the tests with a core application and no screen. The moc include below is needed because a
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_DatasProtocolo)
#include "tst_DatasProtocolo.moc"
