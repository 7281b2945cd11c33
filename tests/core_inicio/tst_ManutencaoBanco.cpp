/*
 * Checks the maintenance run on a farm database at start-up: retiring duplicate animals, filling
 * bull centres, rewriting triggers and procedures, and setting up the serial port. Each test makes
 * its own installation and farm, changes rows or definitions with SQL, calls the maintenance
 * functions directly and reads the outcome from the tables or the Firebird catalog. Much of it
 * runs the maintenance twice, because a start on a database that is already current must change
 * nothing. The helpers below insert into farm 1, so the farm has to exist before they are called.
 */
#include "support/InstalacaoTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/ManutencaoBanco.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/versoes/ProcedimentosBanco.h"
#include "core/db/VerificacoesBanco.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A retired animal gets the fixed date 2020-01-01, which can be told from the current date given
// by the fix. For an active one the null is typed as a date to match its column, and without
// idsemen an invalid QVariant stores null.
void InsereAnimal(Conexao& c, int cdanimal, const QString& numero, int tipo, bool baixado = false,
                  const QVariant& idsemen = {})
{
    ExecutaSQL(c,
               QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, DTBAIXA, IDSEMEN) "
                              "VALUES (:A, 1, :N, :T, :B, :S)"),
               {{QStringLiteral("A"), cdanimal},
                {QStringLiteral("N"), numero},
                {QStringLiteral("T"), tipo},
                {QStringLiteral("B"), baixado ? QVariant(QDate(2020, 1, 1)) : QVariant(QMetaType(QMetaType::QDate))},
                {QStringLiteral("S"), idsemen}});
}

// The comparison of numbers is left to the database, so "70" also finds an animal stored as "70 ".
// Sorting by key lets the tests compare whole lists.
QList<int> AnimaisAtivos(Conexao& c, const QString& numero)
{
    QList<int> chaves;
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT CDANIMAL FROM ANIMAL WHERE NUMERO = :N AND DTBAIXA IS NULL "
                                            "ORDER BY CDANIMAL"),
                             {{QStringLiteral("N"), numero}});
    while (q.next())
        chaves << q.value(0).toInt();
    return chaves;
}

// A batch with one phase per date given; the phases' keys are 1, 2, ...
void CriaFases(Conexao& c, const QList<QDate>& datas)
{
    ExecutaSQL(c, QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                                 "CDTIPOCOMPOSICAORACIAL) VALUES (1, 1, 'Nelore', 0)"));
    // The phases need an existing product, so the lowest key present is taken instead of assuming
    // one.
    const int produto = ConsultaValor(c, QStringLiteral("PRODUTO"), QStringLiteral("MIN(CDPRODUTO)"),
                                      {}, {}, QStringLiteral("MIN")).toInt();
    ExecutaSQL(c, QStringLiteral("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO) VALUES (1, 1, 'L', 1)"));
    // Each date serves as implant, removal and insemination date of its phase, so phases are
    // ordered in time by the list alone. For {1 March, 1 June} the keys are 1 and 2, and phase 2
    // is the later one.
    for (int i = 0; i < datas.size(); ++i)
        ExecutaSQL(c,
                   QStringLiteral(
                       "INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
                       "CDTIPOANIMAL, CDSITUACAOANIMAL, DTNASCIMENTO, DTIMPLANTE, CDPRODUTOIMPLANTE, DTRETIRADA, "
                       "STATUSIMPLANTERETIRADA, DTIATF, SUPLEMENTOVITAMINICO, SUPLEMENTOP4) "
                       "VALUES (:K, 1, :K, 1, 1, 'I', 1, 1, DATE '2015-01-01', :D, :P, :D, 'RN', :D, 0, 0)"),
                   {{QStringLiteral("K"), i + 1}, {QStringLiteral("D"), datas.at(i)}, {QStringLiteral("P"), produto}});
}

// Puts an animal in a phase with the category it has there. The category belongs to the row, not
// to the animal, and the triggers under test carry it over to ANIMAL.
void InsereLinha(Conexao& c, int chave, int fase, const QVariant& animal, int categoria)
{
    ExecutaSQL(c,
               QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, CDTIPOANIMAL, "
                              "REPLICADOPARAPROXIMAIATF, RBESTIMULODESENVOLVIMENTO, ECGESTIMULODESENVOLVIMENTO, "
                              "DESCONGELADORIATF, VACINAREPRODUTIVAIATF, SUPLEMENTOGORDURAIATF, SUPLEMENTOVITAMINICO, "
                              "SUPLEMENTOP4) VALUES (:K, :F, :A, :T, 0, 0, 0, 0, 0, 0, 0, 0)"),
               {{QStringLiteral("K"), chave}, {QStringLiteral("F"), fase}, {QStringLiteral("A"), animal},
                {QStringLiteral("T"), categoria}});
}

// Returned as a QVariant so that no category (null) stays different from category 0. The animal
// must exist, since the query is read without checking for a row.
QVariant CategoriaAtual(Conexao& c, int animal)
{
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT CDTIPOANIMALATUAL FROM ANIMAL WHERE CDANIMAL = :A"),
                             {{QStringLiteral("A"), animal}});
    q.next();
    return q.value(0);
}

} // namespace

class tst_ManutencaoBanco : public QObject {
    Q_OBJECT
private slots:
    // The fix finds the duplicates itself, or is given those found beforehand (the start's
    // own thread looks for them beside the loading sequence): the same animals retire.
    void duplicadasSaoBaixadasUmaVez_data()
    {
        QTest::addColumn<bool>("achadasAntes");
        QTest::newRow("buscadas pela correção") << false;
        QTest::newRow("achadas antes") << true;
    }

    // Each number in the herd covers one rule for choosing the animal that stays. The same six
    // keys must retire on both paths, and a later run must not retire any more.
    void duplicadasSaoBaixadasUmaVez()
    {
        QFETCH(bool, achadasAntes);
        InstalacaoTeste instalacao;
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        // Number 15 has the active keys 40, 73 and 5 and the retired 10. The greatest active key,
        // 73, stays and 40 and 5 retire; types 2 and 3 count together.
        InsereAnimal(*fazenda, 40, QStringLiteral("15"), 3);
        InsereAnimal(*fazenda, 73, QStringLiteral("15"), 3);
        InsereAnimal(*fazenda, 10, QStringLiteral("15"), 3, true);
        InsereAnimal(*fazenda, 5, QStringLiteral("15"), 2);
        InsereAnimal(*fazenda, 81, QStringLiteral("T1"), 6);
        InsereAnimal(*fazenda, 82, QStringLiteral("T1"), 6);
        InsereAnimal(*fazenda, 90, QStringLiteral("22"), 3);
        // Only an active female of greater key retires one: not a bull, not a retired one.
        InsereAnimal(*fazenda, 20, QStringLiteral("30"), 3);
        // Key 20 has two greater twins, but 21 is a bull and 22 is already retired, so neither
        // makes it a duplicate.
        InsereAnimal(*fazenda, 21, QStringLiteral("30"), 6);
        InsereAnimal(*fazenda, 22, QStringLiteral("30"), 3, true);
        // Three of one number, keys not in insertion order: the greatest stays.
        InsereAnimal(*fazenda, 300, QStringLiteral("40"), 3);
        // With 300, 100 and 200 both smaller keys go. Insertion order plays no part, although 300
        // came first.
        InsereAnimal(*fazenda, 100, QStringLiteral("40"), 3);
        InsereAnimal(*fazenda, 200, QStringLiteral("40"), 3);
        // An animal without a type counts as a female.
        ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO) VALUES (50, 1, '55')"));
        ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO) VALUES (51, 1, '55')"));
        // Numbers are the same as the database compares them: trailing spaces aside, and
        // letters in their case.
        InsereAnimal(*fazenda, 61, QStringLiteral("70 "), 3);
        // Key 61 is stored with a trailing space and still counts as the twin of 60, so 60
        // retires. The keys 62 and 63 below differ in case and both stay.
        InsereAnimal(*fazenda, 60, QStringLiteral("70"), 3);
        InsereAnimal(*fazenda, 62, QStringLiteral("x1"), 3);
        InsereAnimal(*fazenda, 63, QStringLiteral("X1"), 3);

        if (achadasAntes) {
            const TListaChaves achadas = AnimaisDuplicados(*fazenda);
            // Compared as a set because the order of the keys found is not part of what is
            // promised. The six are 40 and 5 of number 15, 100 and 200 of 40, 50 of 55, and 60 of
            // 70.
            QCOMPARE(QSet<qint64>(achadas.cbegin(), achadas.cend()),
                     (QSet<qint64>{40, 5, 100, 200, 50, 60}));
            MarcaAnimaisDuplicados(*fazenda, achadas);
        } else {
            MarcaAnimaisDuplicados(*fazenda);
        }
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("15")), QList<int>{73});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("T1")), (QList<int>{81, 82})); // bulls stay
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("22")), QList<int>{90});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("30")), (QList<int>{20, 21}));
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("40")), QList<int>{300});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("55")), QList<int>{51});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("70")), QList<int>{61});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("x1")), QList<int>{62});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("X1")), QList<int>{63});
        // The retired keep their date; the newly retired get the day's.
        QCOMPARE(ConsultaValor(*fazenda, QStringLiteral("ANIMAL"), QStringLiteral("DTBAIXA"),
                               QStringLiteral("CDANIMAL = 22")).toDate(), QDate(2020, 1, 1));
        // Six is the number of keys listed above, so no animal beyond them was retired on this
        // run.
        QCOMPARE(ConsultaValor(*fazenda, QStringLiteral("ANIMAL"), QStringLiteral("COUNT(*)"),
                               QStringLiteral("DTBAIXA = CURRENT_DATE")).toInt(), 6);
        // The procedure remains as a mark that the fix has run. That is why the second call below
        // leaves 90 and 99 both active although they share number 22.
        QVERIFY(ExisteProcedure(*fazenda, QStringLiteral("MARCADOR_DUPLICIDADE_ANIMAIS")));

        // On the next start nothing changes: a new duplicate is left alone.
        InsereAnimal(*fazenda, 99, QStringLiteral("22"), 3);
        MarcaAnimaisDuplicados(*fazenda);
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("22")), (QList<int>{90, 99}));
    }

    // Keys found earlier retire only what is still a duplicate when the fix runs: not an
    // animal whose greater twin was retired meanwhile, nor a key that is no duplicate at
    // all, nor a bull.
    void duplicadasAchadasAntesConferidasNaBaixa()
    {
        InstalacaoTeste instalacao;
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        InsereAnimal(*fazenda, 1, QStringLiteral("8"), 3);
        InsereAnimal(*fazenda, 2, QStringLiteral("8"), 3);
        InsereAnimal(*fazenda, 3, QStringLiteral("9"), 3);
        InsereAnimal(*fazenda, 4, QStringLiteral("9"), 3);
        InsereAnimal(*fazenda, 5, QStringLiteral("10"), 3);
        InsereAnimal(*fazenda, 6, QStringLiteral("T"), 6);
        InsereAnimal(*fazenda, 7, QStringLiteral("T"), 6);
        // The search runs while all are active: 1 has the greater twin 2, and 3 has 4. The bulls 6
        // and 7 are not reported.
        QCOMPARE(AnimaisDuplicados(*fazenda), (TListaChaves{1, 3}));
        // Stands for a change made between the search and the fix. With 4 retired, 3 is the last
        // active animal of number 9.
        ExecutaSQL(*fazenda, QStringLiteral("UPDATE ANIMAL SET DTBAIXA = DATE '2021-05-05' WHERE CDANIMAL = 4"));

        // Of the four keys only 1 may retire. Key 3 has lost its twin, 5 never had one and 6 is a
        // bull.
        MarcaAnimaisDuplicados(*fazenda, TListaChaves{1, 3, 5, 6});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("8")), QList<int>{2});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("9")), QList<int>{3});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("10")), QList<int>{5});
        QCOMPARE(AnimaisAtivos(*fazenda, QStringLiteral("T")), (QList<int>{6, 7}));
        // The mark is left on this path too, although three of the four keys given were turned
        // down.
        QVERIFY(ExisteProcedure(*fazenda, QStringLiteral("MARCADOR_DUPLICIDADE_ANIMAIS")));
    }

    // The animal's current category must equal that of its row in the latest phase, whatever the
    // order in which rows are inserted, cleared or deleted.
    void categoriaSegueAFaseMaisRecente()
    {
        InstalacaoTeste instalacao;
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        // The triggers are created before any row goes in, since a trigger does not act on rows
        // that are already there.
        CriaTriggers(fazenda.get());
        // Phase 1 is March and phase 2 is June, so rows of phase 2 win over those of phase 1.
        CriaFases(*fazenda, {QDate(2022, 3, 1), QDate(2022, 6, 1)});
        InsereAnimal(*fazenda, 1, QStringLiteral("100"), 3);

        InsereLinha(*fazenda, 11, 2, 1, 4); // the later phase first
        QCOMPARE(CategoriaAtual(*fazenda, 1).toInt(), 4);
        InsereLinha(*fazenda, 10, 1, 1, 2); // an earlier phase does not change it
        QCOMPARE(CategoriaAtual(*fazenda, 1).toInt(), 4);

        // The animal cleared from the latest row takes its other row's category.
        ExecutaSQL(*fazenda, QStringLiteral("UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = 11"));
        // Row 11 no longer names the animal, which leaves row 10 of phase 1 with category 2.
        QCOMPARE(CategoriaAtual(*fazenda, 1).toInt(), 2);
        // Deleting its last row leaves no category.
        ExecutaSQL(*fazenda, QStringLiteral("DELETE FROM LOTEANIMAL WHERE CDLOTEANIMAL = 10"));
        QVERIFY(CategoriaAtual(*fazenda, 1).isNull());

        // Deleting a row keeps the category of the latest remaining row.
        InsereLinha(*fazenda, 20, 1, 1, 2);
        // With category 2 in phase 1 and 7 in phase 2 the animal shows 7. Deleting row 21 must
        // bring it back to 2, not to null.
        InsereLinha(*fazenda, 21, 2, 1, 7);
        QCOMPARE(CategoriaAtual(*fazenda, 1).toInt(), 7);
        ExecutaSQL(*fazenda, QStringLiteral("DELETE FROM LOTEANIMAL WHERE CDLOTEANIMAL = 21"));
        QCOMPARE(CategoriaAtual(*fazenda, 1).toInt(), 2);
    }

    // The sort key follows the ordering set in PARAMETRO. Under the numeric one "15a" is padded
    // with zeros on the left, so that numbers of different length sort by value.
    void ordenacaoRecalculaNumeros()
    {
        InstalacaoTeste instalacao;
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        CriaTriggers(fazenda.get());
        InsereAnimal(*fazenda, 1, QStringLiteral("15a"), 3);
        const QString numerica = ConsultaValor(*fazenda, "ANIMAL", "NUMEROORDENADO").toString();
        QVERIFY(numerica.startsWith(QLatin1String("0000")));
        // Only PARAMETRO is updated, yet the existing animal's key must change, which shows that
        // the change reaches rows already stored. The alphabetic key is the number in upper case.
        ExecutaSQL(*fazenda, QStringLiteral("UPDATE PARAMETRO SET TIPOORDENACAOANIMAL = 'A'"));
        QCOMPARE(ConsultaValor(*fazenda, "ANIMAL", "NUMEROORDENADO").toString(), QStringLiteral("15A"));
    }

    void centraisDosTouros()
    {
        InstalacaoTeste instalacao;
        instalacao.CriaTemplateETouros();
        {
            auto touros = instalacao.pasta.AbreBanco(QStringLiteral("REPRODUTOR.fdb"));
            // The centre name is taken from the template's own correlation table, leaving out
            // centre 13. As 13 is also the value for a bull without correlation, a match on 13
            // would prove nothing.
            ExecutaSQL(*touros, QStringLiteral("INSERT INTO BASETOUROS (BULL_ID, CENTRAL) VALUES (1001, :C)"),
                       {{QStringLiteral("C"), ConsultaValor(*instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB")),
                                                            "CENTRALCORRELACAOBASE", "DESCRICAOBASE", "CDCENTRAL <> 13")}});
            ExecutaSQL(*touros, QStringLiteral("INSERT INTO BASETOUROS (BULL_ID, CENTRAL) VALUES (1002, 'CENTRAL SEM NOME')"));
        }
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        // The expected centre is read from the farm with the same filter that chose the name, so
        // the test does not depend on a fixed code.
        const int correlacionada = ConsultaValor(*fazenda, "CENTRALCORRELACAOBASE", "CDCENTRAL", "CDCENTRAL <> 13").toInt();
        // The last argument links the animal to BULL_ID in the library: 1001 has a known centre,
        // 1002 an unknown name, and 5555 is absent there.
        InsereAnimal(*fazenda, 1, QStringLiteral("T1"), 6, false, 1001);
        InsereAnimal(*fazenda, 2, QStringLiteral("T2"), 6, false, 1002);
        InsereAnimal(*fazenda, 3, QStringLiteral("T3"), 6, false, 5555);
        InsereAnimal(*fazenda, 4, QStringLiteral("V1"), 3);

        // Returns true when there was something to fill. Unknown bulls get 13 instead of staying
        // null, so the second call at the end finds nothing left and returns false.
        QVERIFY(AtualizaCentralTouros(*fazenda));
        auto central = [&](int animal) {
            return ConsultaValor(*fazenda, "ANIMAL", "CDCENTRALBASE", "CDANIMAL = :A", {{"A", animal}});
        };
        QCOMPARE(central(1).toInt(), correlacionada);
        QCOMPARE(central(2).toInt(), 13); // a name without correlation
        QCOMPARE(central(3).toInt(), 13); // not in the library
        // The cow has no semen identifier, so its centre must stay null instead of getting 13.
        QCOMPARE(ConsultaValor(*fazenda, "ANIMAL", "COUNT(*)", "CDANIMAL = 4 AND CDCENTRALBASE IS NULL", {}, "COUNT").toInt(), 1);
        // Nothing is left for the next start.
        QVERIFY(!AtualizaCentralTouros(*fazenda));
    }

    // Whether some bull centre is left to fill is told from the index of the semen
    // identifiers, without reading the herd; without the index, not at all. Pending or
    // not, the answer is CentraisTourosPendentes'.
    void centraisPendentesPeloIndice_data()
    {
        QTest::addColumn<QVariant>("centralDoTouro");
        QTest::newRow("touro sem central") << QVariant();
        QTest::newRow("touro com central") << QVariant(13);
    }
    void centraisPendentesPeloIndice()
    {
        QFETCH(QVariant, centralDoTouro);
        InstalacaoTeste instalacao;
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        // 3000 cows make a read of the whole herd plainly visible in the counters used below.
        // Without them a full scan would cost about as little as the index.
        fazenda->ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
            "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) VALUES (:I, 1, :I, 3); "
            "I = I + 1; END END"));
        InsereAnimal(*fazenda, 5000, QStringLiteral("T1"), 6, false, 1001);
        ExecutaSQL(*fazenda, QStringLiteral("UPDATE ANIMAL SET CDCENTRALBASE = :C WHERE CDANIMAL = 5000"),
                   {{QStringLiteral("C"), centralDoTouro}});
        const bool pendente = centralDoTouro.isNull();
        // Before the index exists the result is empty, which means not known and must not be taken
        // for nothing pending.
        QVERIFY(!CentraisTourosPendentesPeloIndice(*fazenda).has_value());
        CriaIndiceSemen(*fazenda);
        CriaIndiceSemen(*fazenda); // once
        // The full check gives the answer that the index look-up must match. It runs before the
        // first reading of the counters, so its own reads do not count.
        QCOMPARE(CentraisTourosPendentes(*fazenda), pendente);
        // The rows this attachment has read so far, and after the look-up.
        auto lidas = [&] {
            // Adds sequential and indexed reads of this connection. Firebird keeps one snapshot of
            // the MON$ tables per transaction, so two readings differ only if they are taken in
            // separate transactions.
            QSqlQuery q = fazenda->Consulta(QStringLiteral(
                "SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
                "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
            return q.next() ? q.value(0).toLongLong() : -1;
        };
        const qint64 antes = lidas();
        QCOMPARE(CentraisTourosPendentesPeloIndice(*fazenda), std::optional<bool>(pendente));
        // Reading the herd would add at least 3000 reads. The limit of 100 leaves room for the
        // look-up and the reads of the counter query itself.
        QVERIFY2(lidas() - antes < 100, qPrintable(QString::number(lidas() - antes)));
    }

    // A library that exists but cannot be read must not raise an error at start-up.
    void bibliotecaIlegivelNaoParaOInicio()
    {
        InstalacaoTeste instalacao;
        QFile estragado(instalacao.pasta.Arquivo(QStringLiteral("REPRODUTOR.fdb")));
        QVERIFY(estragado.open(QIODevice::WriteOnly));
        estragado.write(QByteArray(4096, 'x'));
        estragado.close();
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        InsereAnimal(*fazenda, 1, QStringLiteral("T1"), 6, false, 1001);
        QVERIFY(!AtualizaCentralTouros(*fazenda));
        // The centre stays null instead of 13. Only a library that was read can say that a bull is
        // missing from it, so the bull remains pending for a later start.
        QCOMPARE(ConsultaValor(*fazenda, "ANIMAL", "COUNT(*)", "CDCENTRALBASE IS NULL", {}, "COUNT").toInt(), 1);
    }

    void proceduresNaConexaoDada()
    {
        InstalacaoTeste instalacao;
        auto aberta = instalacao.CriaFazenda(1, QStringLiteral("A"), QStringLiteral("D"));
        auto outra = instalacao.CriaFazenda(2, QStringLiteral("B"), QStringLiteral("D"));
        // Reads the source text from the catalog, which is enough to tell the earlier form from
        // the current one without running the procedure.
        auto fonte = [](Conexao& c) {
            return ConsultaValor(c, "RDB$PROCEDURES", "RDB$PROCEDURE_SOURCE",
                                 "RDB$PROCEDURE_NAME = 'SP_DIAGNOSTICO_ANTERIOR'").toString();
        };
        // Both carry an earlier form; only the connection given gets the current one.
        for (Conexao* c : {aberta.get(), outra.get()})
            c->ExecutaDireto(DefinicaoSpDiagnosticoAnteriorVersao17());
        const QString antiga = fonte(*aberta);
        // The global points to the other farm on purpose: if CriaProcedures used it instead of its
        // argument, the wrong database would change and the checks would show it.
        ConexaoFazenda = aberta.get();
        CriaProcedures(outra.get());
        // Cleared before the checks, because a failed check leaves the function at once and the
        // global would then outlive the connection it points to.
        ConexaoFazenda = nullptr;
        QCOMPARE(fonte(*aberta), antiga);
        QVERIFY(fonte(*outra) != antiga);
        QVERIFY(ExisteProcedure(*outra, QStringLiteral("SP_LISTAGEM_DG")));
    }

    // The definitions are altered only when they differ from the current ones: a changed,
    // inactive or dropped one comes back, a new column gets its change-log entry, and a
    // second run leaves everything as the first one did.
    void definicoesSoMudamQuandoDiferentes_data()
    {
        // Each row names an object and the SQL that spoils it; log tells whether TriggersLogAtuais
        // must notice. The rows cover body, activity, position, table and absence, since comparing
        // the source text alone would miss an inactive or moved trigger.
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("estraga");
        QTest::addColumn<bool>("log"); // a change-log trigger
        QTest::newRow("log alterada") << "ESTACAO_LOGI"
            << "CREATE OR ALTER TRIGGER ESTACAO_LOGI FOR ESTACAO ACTIVE AFTER INSERT POSITION 100 AS BEGIN END" << true;
        QTest::newRow("log inativa") << "ESTACAO_LOGU" << "ALTER TRIGGER ESTACAO_LOGU INACTIVE" << true;
        QTest::newRow("log posição") << "ESTACAO_LOGD" << "ALTER TRIGGER ESTACAO_LOGD POSITION 5" << true;
        QTest::newRow("log apagada") << "ESTACAO_LOGD" << "DROP TRIGGER ESTACAO_LOGD" << true;
        QTest::newRow("log de outra tabela") << "ESTACAO_LOGU"
            << "CREATE OR ALTER TRIGGER ESTACAO_LOGU FOR SETOR ACTIVE AFTER UPDATE POSITION 100 AS BEGIN END" << true;
        QTest::newRow("máquina alterada") << "LOTEANIMAL_CI_IDMAQUINA"
            << "CREATE OR ALTER TRIGGER LOTEANIMAL_CI_IDMAQUINA FOR LOTEANIMAL ACTIVE AFTER INSERT POSITION 0 AS BEGIN END"
            << false;
        QTest::newRow("máquina apagada") << "LOTEANIMAL_CI_IDMAQUINA" << "DROP TRIGGER LOTEANIMAL_CI_IDMAQUINA" << false;
        QTest::newRow("programa alterada") << "ANIMAL_BI1"
            << "CREATE OR ALTER TRIGGER ANIMAL_BI1 FOR ANIMAL ACTIVE BEFORE INSERT POSITION 1 AS BEGIN END" << false;
        QTest::newRow("programa apagada") << "LOTEANIMAL_AI1" << "DROP TRIGGER LOTEANIMAL_AI1" << false;
        QTest::newRow("procedure corpo") << "SP_LISTAGEM_DG"
            << "CREATE OR ALTER PROCEDURE SP_LISTAGEM_DG (CDESTACAO INTEGER) AS BEGIN END" << false;
        // The word versao17 is not SQL. The tests recognise it and run the earlier definition that
        // a function returns.
        QTest::newRow("procedure anterior") << "SP_DIAGNOSTICO_ANTERIOR" << "versao17" << false;
    }
    void definicoesSoMudamQuandoDiferentes()
    {
        QFETCH(QString, objeto);
        QFETCH(QString, estraga);
        QFETCH(bool, log);
        InstalacaoTeste instalacao;
        auto f = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        // Takes a picture of the user triggers and all procedures as text lines, so that one
        // comparison covers everything the maintenance may alter. Names are trimmed because the
        // catalog pads them with spaces, and a null inactive flag is read as 0, so both forms of
        // active look the same.
        auto retrato = [&] {
            QStringList linhas;
            QSqlQuery q = f->Consulta(QStringLiteral(
                "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
            while (q.next())
                linhas << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                          q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
            // The parameters are sorted by type and number before they are joined, so a change in
            // their number, names or order also changes the line.
            QSqlQuery p = f->Consulta(QStringLiteral(
                "SELECT P.RDB$PROCEDURE_NAME, P.RDB$PROCEDURE_SOURCE, (SELECT LIST(X.PARAMETRO) FROM "
                "(SELECT TRIM(Y.RDB$PARAMETER_NAME) || Y.RDB$PARAMETER_TYPE AS PARAMETRO FROM RDB$PROCEDURE_PARAMETERS Y "
                "WHERE Y.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME "
                "ORDER BY Y.RDB$PARAMETER_TYPE, Y.RDB$PARAMETER_NUMBER) X) "
                "FROM RDB$PROCEDURES P ORDER BY 1"));
            while (p.next())
                linhas << p.value(0).toString().trimmed() + u'|' + p.value(1).toString() + u'|' + p.value(2).toString();
            return linhas;
        };
        // The three steps run together because the picture covers what all of them create.
        auto manutencao = [&] {
            CriaTriggersLog(f.get());
            CriaTriggers(f.get());
            CriaProcedures(f.get());
        };
        manutencao();
        const QStringList atual = retrato();
        QVERIFY(TriggersLogAtuais(*f));
        // A database already current is only read: not one definition is written again.
        const qint64 gravados = RegistrosGravados(*f);
        manutencao();
        // Equal pictures alone would not show a definition rewritten with the same text. The count
        // of records written does.
        QCOMPARE(RegistrosGravados(*f), gravados);
        QCOMPARE(retrato(), atual);

        if (estraga == QLatin1String("versao17"))
            f->ExecutaDireto(DefinicaoSpDiagnosticoAnteriorVersao17());
        else
            f->ExecutaDireto(estraga);
        // Makes sure the row really spoiled something, or the repair checked below would prove
        // nothing.
        QVERIFY(retrato() != atual);
        // Only the rows marked log may make this false. A damaged procedure or other trigger must
        // leave the change-log answer true.
        QCOMPARE(TriggersLogAtuais(*f), !log);
        manutencao();
        QCOMPARE(retrato(), atual);
        QVERIFY(TriggersLogAtuais(*f));
        // The object must be in the first picture exactly once, or the row would test something
        // the maintenance does not create. The escaped bar ends the name, so a longer name with
        // the same beginning does not match.
        QVERIFY(atual.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(objeto))).size() == 1);
    }

    // The mark kept after a maintenance stands for the definitions only while none of
    // them, nor what they are made from, has changed: each change above, and a new column,
    // gives another mark, and the definitions are read one by one again; an index does not.
    void marcaNaoEscondeMudancas_data()
    {
        // Takes over the other test's columns and rows, so each damage added there is tried
        // against the mark too. The objeto column comes along but is not fetched here.
        definicoesSoMudamQuandoDiferentes_data();
        // No definition is touched here. The log triggers become outdated because they are made
        // from the table's columns, so the mark has to cover the columns as well.
        QTest::newRow("coluna nova") << "ESTACAO_LOGU" << "ALTER TABLE ESTACAO ADD COLUNANOVA INTEGER" << true;
    }
    void marcaNaoEscondeMudancas()
    {
        QFETCH(QString, estraga);
        QFETCH(bool, log);
        InstalacaoTeste instalacao;
        auto f = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        CriaTriggersLog(f.get());
        CriaTriggers(f.get());
        CriaProcedures(f.get());
        // Reads the definitions and their mark within one transaction and confirms it, so that no
        // transaction stays open when the next statement alters the database.
        const auto conferidas = [&] {
            TransacaoGuard leitura(*f);
            TDefinicoesFazenda lidas = DefinicoesConferidas(*f);
            leitura.Confirma();
            return lidas;
        };
        // The two lists hold one answer for each definition, so a single false among them means
        // that something has to be written.
        const auto todasAtuais = [](const TDefinicoesFazenda& lidas) {
            return lidas.logAtuais && lidas.idMaquinaAtual && !lidas.triggersIguais.contains(false)
                && !lidas.proceduresIguais.contains(false);
        };
        const TDefinicoesFazenda antes = conferidas();
        QVERIFY(todasAtuais(antes));
        QVERIFY(!antes.impressao.isEmpty());
        RegistraDefinicoesConferidas(*f, antes.impressao);
        // Recording the mark must not change it, otherwise it would never match at the next start.
        QCOMPARE(conferidas().impressao, antes.impressao);
        // The index the bull-centre look-ups add changes none of the definitions.
        CriaIndiceSemen(*f);
        QCOMPARE(conferidas().impressao, antes.impressao);

        if (estraga == QLatin1String("versao17"))
            f->ExecutaDireto(DefinicaoSpDiagnosticoAnteriorVersao17());
        else
            f->ExecutaDireto(estraga);
        const TDefinicoesFazenda depois = conferidas();
        // The recorded mark no longer fits, so the earlier approval cannot be reused. The next
        // check shows that the definitions are indeed read again and the difference is found.
        QVERIFY(depois.impressao != antes.impressao);
        QVERIFY(!todasAtuais(depois));
        QCOMPARE(depois.logAtuais, !log);
    }

    // The farm's own file and database count in its mark: a copy of the same file put in
    // its place (another file), or a farm restored from its backup (another database, its
    // catalog written again from the start), is read one by one again.
    void marcaSegueOArquivoEOBanco_data()
    {
        QTest::addColumn<bool>("restaura");
        QTest::newRow("cópia no lugar") << false;
        QTest::newRow("restaurada do backup") << true;
    }
    void marcaSegueOArquivoEOBanco()
    {
        QFETCH(bool, restaura);
        InstalacaoTeste instalacao;
        const QString caminho = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB"));
        // Opens and closes the database on each call, so no connection holds the file while it is
        // copied or replaced below.
        const auto marca = [&] {
            auto f = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
            TransacaoGuard leitura(*f);
            const QString impressao = ImpressaoDefinicoes(*f);
            leitura.Confirma();
            return impressao;
        };
        {
            auto f = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
            CriaTriggersLog(f.get());
        }
        const auto criacao = [&] { return instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"))->CriacaoBanco(); };
        const QString criadaAntes = criacao();
        const QString antes = marca();
        QVERIFY(!antes.isEmpty());
        QVERIFY(!criadaAntes.isEmpty());
        // Opening the same file a second time must give the same mark, otherwise the difference
        // checked after the replacement would mean nothing.
        QCOMPARE(marca(), antes);
        const QString outro = caminho + QStringLiteral(".outro");
        if (restaura) {
            const QString copia = caminho + QStringLiteral(".fbk");
            const QStringList usuario{QStringLiteral("-user"), QStringLiteral("SYSDBA")};
            // gbak -b writes the backup and -c creates a new database from it. Both need the tool
            // in the search path, and an exit code of 0 means success.
            QCOMPARE(QProcess::execute(QStringLiteral("gbak"), QStringList{QStringLiteral("-b")} << usuario << caminho << copia), 0);
            QCOMPARE(QProcess::execute(QStringLiteral("gbak"), QStringList{QStringLiteral("-c")} << usuario << copia << outro), 0);
        } else {
            QVERIFY(QFile::copy(caminho, outro));
        }
        // The old file is removed first because QFile::rename does not overwrite an existing one.
        QVERIFY(QFile::remove(caminho) && QFile::rename(outro, caminho));
        QVERIFY(marca() != antes);
        // Even on the inode of the old file a restored farm is told apart: by its creation.
        QCOMPARE(criacao() != criadaAntes, restaura);
    }

    void colunaNovaEntraNoLog()
    {
        InstalacaoTeste instalacao;
        auto f = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        CriaTriggersLog(f.get());
        // The column is added after the log triggers were made, so they do not record it until
        // they are created again.
        f->ExecutaDireto(QStringLiteral("ALTER TABLE ESTACAO ADD COLUNANOVA INTEGER"));
        QVERIFY(!TriggersLogAtuais(*f));
        CriaTriggersLog(f.get());
        QVERIFY(TriggersLogAtuais(*f));
        ExecutaSQL(*f, QStringLiteral("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM, COLUNANOVA) VALUES (77, 'E', 1, 5)"));
        ExecutaSQL(*f, QStringLiteral("UPDATE ESTACAO SET COLUNANOVA = 6 WHERE CDESTACAO = 77"));
        QSqlQuery q = f->Consulta(QStringLiteral(
            "SELECT L.OPERACAO, I.VALOR FROM LOG L JOIN LOGITEM I ON I.CDLOG = L.CDLOG "
            "WHERE L.TABELA = 'ESTACAO' AND L.VALORID = 77 AND I.CAMPO = 'COLUNANOVA' ORDER BY L.CDLOG"));
        QStringList itens;
        while (q.next())
            itens << q.value(0).toString() + u'=' + q.value(1).toString();
        // Each entry is the operation and the logged value: 0 with 5 for the insert, then 1 with 6
        // for the update.
        QCOMPARE(itens, (QStringList{QStringLiteral("0=5"), QStringLiteral("1=6")}));
    }

    // The general database is given where a farm is expected, so creating the log triggers has to
    // fail. The error must carry the introductory sentence, and the transaction must not be left
    // open.
    void falhaNasTriggersDeLog()
    {
        InstalacaoTeste instalacao;
        auto geral = BancosTeste::CriaBanco(instalacao.pasta, eibBancoGeral);
        try {
            CriaTriggersLog(geral.get());
            QFAIL("no failure");
        } catch (const ExcecaoSistema& falha) {
            QVERIFY(falha.Mensagem().startsWith(
                QStringLiteral("Ocorreu o seguinte erro ao tentar criar as triggers de log:\r")));
        }
        QVERIFY(!geral->EmTransacao());
    }

    // Shows how missing settings are treated. A null speed keeps the 4800 already set on the port,
    // whereas an empty device name replaces the earlier one.
    void portaSerialDaFazenda_data()
    {
        QTest::addColumn<QVariant>("velocidade");
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<int>("velocidadeEsperada");
        QTest::newRow("completo") << QVariant(9600) << "/dev/rfcomm0" << 9600;
        QTest::newRow("sem velocidade") << QVariant() << "/dev/ttyUSB0" << 4800;
        QTest::newRow("sem dispositivo") << QVariant(19200) << "" << 19200;
    }
    void portaSerialDaFazenda()
    {
        QFETCH(QVariant, velocidade);
        QFETCH(QString, dispositivo);
        QFETCH(int, velocidadeEsperada);
        InstalacaoTeste instalacao;
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("F"), QStringLiteral("D"));
        // The table holds codes that are turned into the port's own values: parity 3 gives ptPar,
        // stop bits 3 give bpDois and data bits 4 give bdSete.
        ExecutaSQL(*fazenda,
                   QStringLiteral("UPDATE PARAMETRO SET PARIDADE = 3, BITSDEPARADA = 3, BITSDEDADOS = 4, "
                                  "BITSPORSEGUNDO = :V, PORTACOMUNICACAO = :P"),
                   {{QStringLiteral("V"), velocidade}, {QStringLiteral("P"), dispositivo}});
        PortaSerial = new TComunicaComPortaSerial;
        // Values set beforehand, so the checks can tell a setting that was kept from one that was
        // replaced.
        PortaSerial->SetBaudRate(4800);
        PortaSerial->SetDeviceName(QStringLiteral("/dev/antes"));
        ConfiguraPortaSerial(fazenda.get());
        QCOMPARE(PortaSerial->BaudRate(), velocidadeEsperada);
        QCOMPARE(PortaSerial->DeviceName(), dispositivo);
        QCOMPARE(PortaSerial->Parity(), ptPar);
        QCOMPARE(PortaSerial->StopBits(), bpDois);
        QCOMPARE(PortaSerial->DataBits(), bdSete);
        // Configuring must not open the port, so the test needs no serial device on the machine.
        QVERIFY(!PortaSerial->Active());
    }
};

QTEST_MAIN(tst_ManutencaoBanco)
#include "tst_ManutencaoBanco.moc"
