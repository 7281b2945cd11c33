// The diagnosis listing (SP_LISTAGEM_DG) and the procedures behind it, on one small farm.

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/versoes/ProcedimentosBanco.h"
#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

using Linhas = QList<QVariantMap>;

QDate D(int ano, int mes, int dia) { return QDate(ano, mes, dia); }

// Season 1. Phase A1 (batch 10) is the one listed; B1 (batch 20) is another batch where
// cow 3 was diagnosed for A1; C1 (batch 30) holds an earlier insemination of cow 6.
enum : int {
    // Explicit keys, used both to insert the rows and as expected results. Some calls below repeat
    // them as literals, such as the 11 of FaseA1 passed to SP_DIAGNOSTICO_ANTERIOR, and must
    // change along with them.
    Estacao = 1,
    Touro1 = 100,
    Touro2 = 101,
    LoteA = 10,
    FaseA1 = 11,
    LoteB = 20,
    FaseB1 = 21,
    LoteC = 30,
    FaseC1 = 31,
    CabecalhoA1 = 500,
    CabecalhoB1 = 600,
    CabecalhoC1 = 700,
};

} // namespace

// initTestCase builds the farm once and stores the listings of both rounds in m_listagens; the
// tests of rows and values compare against those copies, while the tests of the other procedures
// query the database directly. The test functions after initTestCase only read, so they do not
// depend on each other's order.
class tst_ListagemDG : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta, so the connection is destroyed before the folder object.
    std::unique_ptr<Conexao> m_banco;
    // Filled for rounds 1 and 2 by initTestCase, which spares the many single-value cases a new
    // run of the procedure.
    QHash<int, Linhas> m_listagens; // by round

    void Executa(const QString& sql, const QVariantMap& parametros = {}) { m_banco->Executa(sql, parametros); }

    // The number is the key as text. The birth day is the key modulo 28 plus 1, which stays within
    // January: animal 100 gives 16 + 1, so 17 January 2019. The bulls are created with type 6, the
    // cows with the default.
    void Animal(int codigo, int tipo = 1)
    {
        Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, CDCOMPOSICAORACIAL, "
                               "DTNASCIMENTO) VALUES (:CD, 1, :NUMERO, :TIPO, 1, :NASC)"),
                {{"CD", codigo}, {"NUMERO", QString::number(codigo)}, {"TIPO", tipo}, {"NASC", D(2019, 1, codigo % 28 + 1)}});
    }
    void Lote(int codigo, int estacao = Estacao)
    {
        Executa(QStringLiteral("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO) VALUES (:CD, 1, :NOME, :EST)"),
                {{"CD", codigo}, {"NOME", QStringLiteral("Lote %1").arg(codigo)}, {"EST", estacao}});
    }
    // Implant and removal dates are derived from the insemination date: 10 January 2024 gives an
    // implant on 31 December 2023 and a removal on 8 January. A phase without a release date gets
    // a null typed as a date.
    void Fase(int codigo, int lote, const QDate& dtiatf, const QVariant& liberacao = {})
    {
        // ORDEM is fixed at 1 for these phases, and ordemLoteItem expects that value back.
        Executa(QStringLiteral(
                    "INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
                    "CDTIPOANIMAL, CDSITUACAOANIMAL, DTIMPLANTE, CDPRODUTOIMPLANTE, DTRETIRADA, "
                    "STATUSIMPLANTERETIRADA, DTIATF, DTLIBERACAOTOUROIATF) "
                    "VALUES (:CD, :LOTE, 1, 10, 1, 'I', 4, 2, :IMPL, 9, :RET, 'RN', :IATF, :LIB)"),
                {{"CD", codigo}, {"LOTE", lote}, {"IMPL", dtiatf.addDays(-10)}, {"RET", dtiatf.addDays(-2)},
                 {"IATF", dtiatf}, {"LIB", liberacao.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : liberacao}});
    }
    // A cow row; `touro` 0 means none.
    void Linha(int codigo, int fase, int animal, int ordem, int touro, double escore, int cadastradoPeloDG = 0)
    {
        // Bull 0 is written as null, which is how a cow without an insemination in the phase is
        // stored. CADASTRADOPELODG set to 1 marks a row created by a diagnosis, which
        // SP_ULTIMA_INSEMINACAO has to pass over.
        Executa(QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, ORDEM, CDREPRODUTORIATF, "
                               "ESCORE, CDTIPOANIMAL, CADASTRADOPELODG) VALUES (:CD, :FASE, :ANIMAL, :ORDEM, :TOURO, "
                               ":ESCORE, 4, :DG)"),
                {{"CD", codigo}, {"FASE", fase}, {"ANIMAL", animal}, {"ORDEM", ordem},
                 {"TOURO", touro ? QVariant(touro) : QVariant(QMetaType(QMetaType::Int))}, {"ESCORE", escore},
                 {"DG", cadastradoPeloDG}});
    }
    // Ties a diagnosis header to a phase; the groups of that phase refer to its key, so it is
    // inserted before them.
    void Cabecalho(int codigo, int fase)
    {
        Executa(QStringLiteral("INSERT INTO LOTEITEMDIAGNOSTICO (CDLOTEITEMDIAGNOSTICO, CDLOTEITEM) VALUES (:CD, :FASE)"),
                {{"CD", codigo}, {"FASE", fase}});
    }
    // Links one cow row to a header. The diagnoses hang on this key and not on the cow row, so a
    // diagnosed cow needs the chain of row, group and diagnosis, inserted in that order.
    void Grupo(int codigo, int cabecalho, int linha)
    {
        Executa(QStringLiteral("INSERT INTO LOTEITEMDIAGNOSTICOANIMAL (CDLOTEITEMDIAGNOSTICOANIMAL, "
                               "CDLOTEITEMDIAGNOSTICO, CDLOTEANIMAL) VALUES (:CD, :CAB, :LINHA)"),
                {{"CD", codigo}, {"CAB", cabecalho}, {"LINHA", linha}});
    }
    // Filled by position in the calls below, so a new field belongs at the end: {8003, 7003, 1, 4,
    // ...} reads as key 8003, group 7003, round 1, diagnosis 4.
    struct Dg {
        int codigo, grupo, rodada, diagnostico;
        QDate data;
        // In the data below, 1 goes with the clean-up bull and 2 with a conventional insemination;
        // the other diagnoses, the empty ones included, keep 0.
        int origemPrenhez = 0;
        int diasGestacao = 0;
        double escore = 0;
        int faseOrigem = 0; // with the round it answers for, a diagnosis made in another batch
        int rodadaOriginal = 0;
        QString ciclicidade{};
        int ordem = 1;
    };
    void Diagnostico(const Dg& d)
    {
        // A typed null for the integers where 0 means not given: original round, days of gestation
        // and origin phase. Pregnancy origin, order and score are written as they are, so a 0
        // there reaches the table as 0.
        const QVariant nuloInt(QMetaType(QMetaType::Int));
        Executa(QStringLiteral("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, "
                               "CDDIAGNOSTICO, NUMERODG, NUMERODGORIGINAL, ORIGEMPRENHEZ, ORDEM, DTDIAGNOSTICO, "
                               "DIASGESTACAO, ESCOREATUAL, CDLOTEITEMORIGEM, ANIMALSEMORIGEM, CICLICIDADE, "
                               "DIAGNOSTICOSEMCONFIRMACAO) VALUES (:CD, :GRUPO, :DIAG, :RODADA, :ORIG, :PRENHEZ, "
                               ":ORDEM, :DATA, :DIAS, :ESCORE, :FASEORIG, 0, :CICL, 0)"),
                {{"CD", d.codigo}, {"GRUPO", d.grupo}, {"DIAG", d.diagnostico}, {"RODADA", d.rodada},
                 {"ORIG", d.rodadaOriginal ? QVariant(d.rodadaOriginal) : nuloInt}, {"PRENHEZ", d.origemPrenhez},
                 {"ORDEM", d.ordem}, {"DATA", d.data}, {"DIAS", d.diasGestacao ? QVariant(d.diasGestacao) : nuloInt},
                 {"ESCORE", d.escore}, {"FASEORIG", d.faseOrigem ? QVariant(d.faseOrigem) : nuloInt},
                 {"CICL", d.ciclicidade.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(d.ciclicidade)}});
    }

    // Reads the whole result into maps keyed by column name in upper case, so the tests need not
    // care about the case the driver reports. A map sorts its keys and loses the column order,
    // which is why colunasNaOrdem reads the record itself.
    Linhas Le(const QString& sql, const QVariantMap& parametros)
    {
        Linhas linhas;
        QSqlQuery q = m_banco->Consulta(sql, parametros);
        while (q.next()) {
            QVariantMap linha;
            const QSqlRecord registro = q.record();
            for (int i = 0; i < registro.count(); ++i)
                linha.insert(registro.fieldName(i).toUpper(), q.value(i));
            linhas << linha;
        }
        return linhas;
    }

    // Lists phase A1 of batch A in season 1; only the round and the header date vary.
    Linhas Listagem(int rodada, const QDate& dataCabecalho)
    {
        return Le(QStringLiteral("SELECT * FROM SP_LISTAGEM_DG(:RODADA, :ESTACAO, :LOTE, :FASE, :DATA)"),
                  {{"RODADA", rodada}, {"ESTACAO", int(Estacao)}, {"LOTE", int(LoteA)}, {"FASE", int(FaseA1)},
                   {"DATA", dataCabecalho}});
    }

    // An empty map means the row was not listed, which valoresDaLinha checks before it looks at a
    // column.
    static QVariantMap LinhaDe(const Linhas& linhas, int cdLoteAnimal)
    {
        for (const QVariantMap& linha : linhas) {
            if (linha.value("CDLOTEANIMAL").toInt() == cdLoteAnimal)
                return linha;
        }
        return {};
    }

    // Compares by the type of the expected value. An expected null matches nothing but null, so a
    // 0 or an empty text in its place fails. Types other than date and double are compared as
    // text, so an integer 1 equals the text "1".
    static bool Igual(const QVariant& obtido, const QVariant& esperado)
    {
        if (esperado.isNull())
            return obtido.isNull();
        // Must come before the conversions, which would turn a null into 0 or an empty text.
        if (obtido.isNull())
            return false;
        if (esperado.typeId() == QMetaType::QDate)
            return obtido.toDate() == esperado.toDate();
        // qFuzzyCompare is relative and does not work against 0; the scores expected below are all
        // above it.
        if (esperado.typeId() == QMetaType::Double)
            return qFuzzyCompare(obtido.toDouble(), esperado.toDouble());
        return obtido.toString() == esperado.toString();
    }

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda);
        // The whole farm goes in as one transaction, confirmed before the first listing is read.
        m_banco->IniciaTransacao();
        // Breed 1 is the one that the animals and phases refer to, and the value expected in
        // CDRACAREPRODUTOR.
        Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                               "CDTIPOCOMPOSICAORACIAL) VALUES (1, 1, 'Nelore', 0)"));
        Animal(Touro1, 6);
        Animal(Touro2, 6);
        for (int vaca = 1; vaca <= 6; ++vaca)
            Animal(vaca);
        Lote(LoteA);
        // The one phase with a release date, 20 January, which the listing must return as
        // DTLIBTOURO.
        Fase(FaseA1, LoteA, D(2024, 1, 10), D(2024, 1, 20));
        Lote(LoteB);
        Fase(FaseB1, LoteB, D(2024, 2, 10));
        Lote(LoteC);
        // Dated before A1, which makes cow 6's insemination in A1 the second of her season.
        Fase(FaseC1, LoteC, D(2023, 11, 1));
        Cabecalho(CabecalhoA1, FaseA1);
        Cabecalho(CabecalhoB1, FaseB1);
        Cabecalho(CabecalhoC1, FaseC1);

        // Cow 1: inseminated in A1, pregnant at round 1.
        Linha(1001, FaseA1, 1, 1, Touro1, 3.0);
        // The keys follow a pattern: 1001 to 1006 are the cow rows of A1, 2003 is in B1 and 3006
        // in C1, while 7000 and 8000 plus the cow number are her group and her diagnosis.
        Grupo(7001, CabecalhoA1, 1001);
        // The score 3.5 differs from the 3.0 of her row, so ESCORE_ANTERIOR shows its source: 3.0
        // from the row in round 1, 3.5 from this diagnosis in round 2.
        Diagnostico({8001, 7001, 1, 1, D(2024, 2, 20), 0, 40, 3.5, 0, 0, QStringLiteral("S")});
        // Cow 2: not inseminated, not diagnosed.
        Linha(1002, FaseA1, 2, 2, 0, 2.5);
        // Cow 3: inseminated in A1, diagnosed for A1 round 1 in batch B (a row that the
        // diagnosis screen created there), listed first (order 0).
        Linha(1003, FaseA1, 3, 3, Touro2, 3.0);
        // No bull, and marked as created by a diagnosis: this row is not an insemination, so her
        // date and bull must come from row 1003 in A1.
        Linha(2003, FaseB1, 3, 0, 0, 2.0, 1);
        Grupo(7003, CabecalhoB1, 2003);
        // Stored under the header of B1, but the last two values make it answer for round 1 of
        // phase A1.
        Diagnostico({8003, 7003, 1, 4, D(2024, 2, 21), 0, 0, 2.25, FaseA1, 1});
        // Cow 4: pregnant by the clean-up bull ("Repasse").
        Linha(1004, FaseA1, 4, 4, Touro1, 3.0);
        Grupo(7004, CabecalhoA1, 1004);
        Diagnostico({8004, 7004, 1, 1, D(2024, 4, 10), 1, 30, 3.25});
        // Cow 5: no insemination in a phase, only a conventional one.
        Linha(1005, FaseA1, 5, 5, 0, 2.0);
        // The score 2.75 differs from the 2.0 of her row and the 3.0 of her diagnosis, so it can
        // reach ESCORE_ANTERIOR only from here.
        Executa(QStringLiteral("INSERT INTO IACONVENCIONAL (CDIACONVENCIONAL, CDANIMAL, CDESTACAO, DTIA, ESCORE) "
                               "VALUES (1, 5, 1, :DATA, 2.75)"),
                {{"DATA", D(2024, 1, 15)}});
        Grupo(7005, CabecalhoA1, 1005);
        // 36 days back from 20 February is 15 January, the date of the conventional insemination
        // above.
        Diagnostico({8005, 7005, 1, 1, D(2024, 2, 20), 2, 36, 3.0});
        // Cow 6: inseminated in C1 (diagnosed empty there) and again in A1, not diagnosed yet.
        Linha(3006, FaseC1, 6, 1, Touro2, 2.5);
        Grupo(7006, CabecalhoC1, 3006);
        Diagnostico({8006, 7006, 1, 4, D(2023, 12, 15), 0, 0, 2.5});
        // No group is created for this row, so the listing has to give it a temporary key.
        Linha(1006, FaseA1, 6, 6, Touro1, 3.0);

        // The insemination history of animal 40 (season 1, phases 41 to 44; 45 in season 2).
        Animal(40);
        Lote(40);
        Fase(41, 40, D(2024, 5, 1));
        // Phases 42 and 43 share a date, and phase 42 holds the animal twice (4201 and 4202). Both
        // tie rules, preferred phase and then higher key, need this.
        Fase(42, 40, D(2024, 5, 10));
        Fase(43, 40, D(2024, 5, 10));
        Fase(44, 40, D(2024, 5, 12));
        Lote(46, 2);
        // Dated between phases 43 and 44, so it would win a search on 12 May if the season were
        // not taken into account.
        Fase(45, 46, D(2024, 5, 11));
        Linha(4101, 41, 40, 1, Touro1, 3);
        Linha(4201, 42, 40, 1, Touro1, 3);
        Linha(4202, 42, 40, 2, Touro2, 3);
        Linha(4301, 43, 40, 1, Touro2, 3);
        Linha(4401, 44, 40, 1, Touro1, 3, 1); // created by the diagnosis screen
        Linha(4501, 45, 40, 1, Touro1, 3);    // another season
        m_banco->Confirma();

        // A database at version 40 carries the listing of version 19 until the start-up
        // maintenance installs the current definitions; it lists the same rows.
        const Linhas antiga = Listagem(1, D(2024, 2, 25));
        // Only the number of rows is checked on the older definition; order, keys and values are
        // checked on the current ones.
        QCOMPARE(antiga.size(), 6);
        // The new definitions are confirmed in their own transaction before the listings that the
        // tests use are read.
        m_banco->IniciaTransacao();
        m_banco->ExecutaDireto(DefinicaoSpListagemDG());
        m_banco->ExecutaDireto(DefinicaoSpDiagnosticoAnterior());
        m_banco->Confirma();

        // The header date lies before cow 4's diagnosis of 10 April, yet round 1 is expected to
        // list her as diagnosed.
        m_listagens.insert(1, Listagem(1, D(2024, 2, 25)));
        m_listagens.insert(2, Listagem(2, D(2024, 4, 30)));
    }

    // Which rows, in which order, with which keys.
    void linhasEChaves_data()
    {
        // The five lists run in parallel: position n in each describes the nth row of the listing.
        QTest::addColumn<int>("rodada");
        QTest::addColumn<QList<int>>("cowRows");
        // 0 for a row diagnosed in the round, 1 for one still waiting; the zeros come first.
        QTest::addColumn<QList<int>>("ordAux");
        // Rows without a group get -1, -2 and so on in listing order. In round 2 cow 3's own row
        // 1003 gets -2, because group 7003 belongs to her row in batch B.
        QTest::addColumn<QList<int>>("grupos");
        QTest::addColumn<QList<int>>("outroLote");
        QTest::addColumn<QList<int>>("cabecalhos"); // 0 = null
        // Round 1: the diagnosed rows (cow 3's row of batch B first, by its order 0), then the
        // cows not yet diagnosed with temporary keys. Cow 3 is not listed again as undiagnosed.
        // The header key is that of A1, never that of the other batch's row listed before.
        QTest::newRow("rodada 1") << 1 << QList<int>{2003, 1001, 1004, 1005, 1002, 1006}
                                  << QList<int>{0, 0, 0, 0, 1, 1}
                                  << QList<int>{7003, 7001, 7004, 7005, -1, -2}
                                  << QList<int>{1, 0, 0, 0, 0, 0}
                                  << QList<int>{0, int(CabecalhoA1), int(CabecalhoA1), int(CabecalhoA1),
                                                int(CabecalhoA1), int(CabecalhoA1)};
        // Round 2: nobody diagnosed; rows keep the group of round 1 when they have one.
        QTest::newRow("rodada 2") << 2 << QList<int>{1001, 1002, 1003, 1004, 1005, 1006}
                                  << QList<int>{1, 1, 1, 1, 1, 1}
                                  << QList<int>{7001, -1, -2, 7004, 7005, -3}
                                  << QList<int>{0, 0, 0, 0, 0, 0}
                                  << QList<int>{0, 0, 0, 0, 0, 0};
    }
    void linhasEChaves()
    {
        QFETCH(int, rodada);
        QFETCH(QList<int>, cowRows);
        QFETCH(QList<int>, ordAux);
        QFETCH(QList<int>, grupos);
        QFETCH(QList<int>, outroLote);
        QFETCH(QList<int>, cabecalhos);
        // The reference keeps the temporary list returned by value() alive until the end of the
        // function.
        const Linhas& linhas = m_listagens.value(rodada);
        QList<int> obtidas, aux, chaves, outro, cab;
        for (const QVariantMap& l : linhas) {
            obtidas << l.value("CDLOTEANIMAL").toInt();
            aux << l.value("ORD_AUX").toInt();
            chaves << l.value("CDLOTEITEMDIAGNOSTICOANIMAL").toInt();
            outro << l.value("VACA_DO_LOTE_DIAG_EM_OUTRO_LOTE").toInt();
            // Null becomes 0 so it fits in a list of int; no header has the key 0, so the two
            // cannot be confused.
            cab << (l.value("CDLOTEITEMDIAGNOSTICO").isNull() ? 0 : l.value("CDLOTEITEMDIAGNOSTICO").toInt());
        }
        // The rows are compared first: if they differ, the failure names the wrong rows and not a
        // column shifted by them.
        QCOMPARE(obtidas, cowRows);
        QCOMPARE(aux, ordAux);
        QCOMPARE(chaves, grupos);
        QCOMPARE(outro, outroLote);
        QCOMPARE(cab, cabecalhos);
    }

    // The values of one row; rows listed after a row full of values start empty.
    void valoresDaLinha_data()
    {
        QTest::addColumn<int>("rodada");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("esperado");
        // An invalid variant, which Igual takes as an expected NULL.
        const QVariant nulo;
        // One case per column, so a wrong value does not hide the results of the others. The row
        // is named by its CDLOTEANIMAL, not by the cow.
        auto caso = [](const char* nome, int rodada, int linha, const char* coluna, const QVariant& esperado) {
            QTest::newRow(nome) << rodada << linha << QString::fromLatin1(coluna) << esperado;
        };
        // Cow 1: her insemination, the diagnosis of the round and its batch.
        caso("1: data IATF", 1, 1001, "DTIATFANIMAL", D(2024, 1, 10));
        caso("1: touro", 1, 1001, "CDREPRODUTOR", int(Touro1));
        caso("1: raca touro", 1, 1001, "CDRACAREPRODUTOR", 1);
        caso("1: liberacao", 1, 1001, "DTLIBTOURO", D(2024, 1, 20));
        caso("1: ordem na estacao", 1, 1001, "ORDEM_MATRIZ_NA_EM", 1);
        // Expected as text; Igual compares it as text whatever type the column has.
        caso("1: diagnostico", 1, 1001, "CDDIAGNOSTICO", QStringLiteral("1"));
        caso("1: chave diagnostico", 1, 1001, "CDDIAGNOSTICOANIMAL", 8001);
        caso("1: escore dg", 1, 1001, "ESCORE_DG", 3.5);
        caso("1: ciclicidade", 1, 1001, "CICLICIDADEBANCO", QStringLiteral("S"));
        caso("1: ordem inclusao", 1, 1001, "ORDEM_INCLUSAO", 1);
        caso("1: lote", 1, 1001, "CDULTIMOLOTE", int(LoteA));
        caso("1: escore anterior", 1, 1001, "ESCORE_ANTERIOR", 3.0);
        caso("1: sem anterior", 1, 1001, "CDDIAGNOSTICOANIMAL_ANTERIOR", nulo);
        // Cow 2 follows cow 5, whose row is full of values: nothing of it passes on.
        caso("2: sem data IATF", 1, 1002, "DTIATFANIMAL", nulo);
        caso("2: sem touro", 1, 1002, "CDREPRODUTOR", nulo);
        caso("2: sem ordem", 1, 1002, "ORDEM_MATRIZ_NA_EM", nulo);
        caso("2: sem ultimo servico", 1, 1002, "DTULTIMOSERVICO", nulo);
        caso("2: sem diagnostico", 1, 1002, "CDDIAGNOSTICO", nulo);
        caso("2: sem chave diagnostico", 1, 1002, "CDDIAGNOSTICOANIMAL", nulo);
        caso("2: sem data diagnostico", 1, 1002, "DTDIAGNOSTICO", nulo);
        caso("2: sem origem prenhez", 1, 1002, "ORIGEMPRENHEZ", nulo);
        caso("2: sem anterior", 1, 1002, "CDDIAGNOSTICOANIMAL_ANTERIOR", nulo);
        caso("2: sem lote", 1, 1002, "CDULTIMOLOTE", nulo);
        // Not every column is null on an undiagnosed row: this one and the two flags below must be
        // 0.
        caso("2: ordem inclusao 0", 1, 1002, "ORDEM_INCLUSAO", 0);
        caso("2: escore proprio", 1, 1002, "ESCORE_ANTERIOR", 2.5);
        caso("2: sem origem", 1, 1002, "ANIMALSEMORIGEM", 0);
        caso("2: sem confirmacao 0", 1, 1002, "DIAGNOSTICOSEMCONFIRMACAO", 0);
        caso("2: sem ciclicidade", 1, 1002, "CICLICIDADEBANCO", nulo);
        // Cow 3's row of batch B: diagnosed empty there, for this phase.
        caso("3: diagnostico", 1, 2003, "CDDIAGNOSTICO", QStringLiteral("4"));
        // The diagnosis was stored with origin 0, but the listing shows null because the cow is
        // empty.
        caso("3: vazia sem origem de prenhez", 1, 2003, "ORIGEMPRENHEZ", nulo);
        caso("3: data", 1, 2003, "DTDIAGNOSTICO", D(2024, 2, 21));
        // The date of A1, where she was inseminated, not the 10 February of phase B1 that holds
        // this row.
        caso("3: ultima IATF", 1, 2003, "DTIATFANIMAL", D(2024, 1, 10));
        caso("3: touro da ultima IATF", 1, 2003, "CDREPRODUTOR", int(Touro2));
        // Cow 4: "Repasse", 30 days on 10 April: last service on 11 March.
        caso("4: origem", 1, 1004, "ORIGEMPRENHEZ", 1);
        caso("4: ultimo servico", 1, 1004, "DTULTIMOSERVICO", D(2024, 3, 11));
        // Cow 5: the conventional insemination is her last service and gives the score.
        caso("5: sem data IATF", 1, 1005, "DTIATFANIMAL", nulo);
        caso("5: ultimo servico", 1, 1005, "DTULTIMOSERVICO", D(2024, 1, 15));
        caso("5: escore da IA", 1, 1005, "ESCORE_ANTERIOR", 2.75);
        caso("5: origem", 1, 1005, "ORIGEMPRENHEZ", 2);
        // Cow 6: her last insemination (A1) has no diagnosis: no previous diagnosis shown,
        // although C1's exists; she is at her second insemination of the season.
        caso("6: sem anterior", 1, 1006, "CDDIAGNOSTICOANIMAL_ANTERIOR", nulo);
        caso("6: sem data anterior", 1, 1006, "DTDIAGNOSTICO_ANTERIOR", nulo);
        caso("6: ordem na estacao", 1, 1006, "ORDEM_MATRIZ_NA_EM", 2);
        caso("6: data IATF", 1, 1006, "DTIATFANIMAL", D(2024, 1, 10));
        // Round 2, cow 1: her round-1 diagnosis is the previous one and stands for the round.
        caso("r2 1: anterior", 2, 1001, "CDDIAGNOSTICOANIMAL_ANTERIOR", 8001);
        caso("r2 1: codigo anterior", 2, 1001, "CDDIAGNOSTICO_ANTERIOR", QStringLiteral("1"));
        caso("r2 1: rodada anterior", 2, 1001, "NUMERODG_ANTERIOR", 1);
        caso("r2 1: data anterior", 2, 1001, "DTDIAGNOSTICO_ANTERIOR", D(2024, 2, 20));
        caso("r2 1: fase anterior", 2, 1001, "CDLOTEITEMULTIMODIAGNOSTICO", int(FaseA1));
        caso("r2 1: escore anterior", 2, 1001, "ESCORE_ANTERIOR", 3.5);
        // Taken from diagnosis 8001 of round 1, while the key of the current diagnosis stays null
        // as the next case checks.
        caso("r2 1: origem emprestada", 2, 1001, "ORIGEMPRENHEZ", 0);
        caso("r2 1: sem diagnostico", 2, 1001, "CDDIAGNOSTICOANIMAL", nulo);
        // Round 2, cow 6: empty in C1 before her last insemination: still nothing.
        caso("r2 6: sem anterior", 2, 1006, "CDDIAGNOSTICOANIMAL_ANTERIOR", nulo);
    }
    void valoresDaLinha()
    {
        QFETCH(int, rodada);
        QFETCH(int, linha);
        QFETCH(QString, coluna);
        QFETCH(QVariant, esperado);
        const QVariantMap valores = LinhaDe(m_listagens.value(rodada), linha);
        // Both checks are needed before the comparison: for an unlisted row or a misspelt column,
        // value() gives an invalid variant, which would pass wherever NULL is expected.
        QVERIFY2(!valores.isEmpty(), "row not listed");
        QVERIFY2(valores.contains(coluna), qPrintable(coluna));
        const QVariant obtido = valores.value(coluna);
        QVERIFY2(Igual(obtido, esperado),
                 qPrintable(QStringLiteral("%1: got %2, expected %3")
                                .arg(coluna, obtido.isNull() ? QStringLiteral("NULL") : obtido.toString(),
                                     esperado.isNull() ? QStringLiteral("NULL") : esperado.toString())));
    }

    void colunasNaOrdem()
    {
        // Only the record's column names are used, so it does not matter whether the call returns
        // rows.
        QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT * FROM SP_LISTAGEM_DG(1, 1, 10, 11, CURRENT_DATE)"));
        const QSqlRecord r = q.record();
        QStringList nomes;
        for (int i = 0; i < r.count(); ++i)
            nomes << r.fieldName(i).toUpper();
        // Fixes names and order together; a column added, removed or moved in the procedure has to
        // be changed here too.
        QCOMPARE(nomes.join(u' '),
                 QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL NUMERO IDENTIFICACAOELETRONICA DTIATFANIMAL "
                                "DTULTIMOSERVICO DTDIAGNOSTICO_ANTERIOR CDREPRODUTOR CDRACAMATRIZ CDRACAREPRODUTOR "
                                "CDLOTEITEMORIGEM ANIMALSEMORIGEM CDANIMAL CDLOTEANIMAL ORD_AUX DTLIBTOURO "
                                "DTNASCIMENTO NUMEROORDENADO DIAGNOSTICOSEMCONFIRMACAO CICLICIDADEBANCO "
                                "ORDEM_MATRIZ_NA_EM VACA_DO_LOTE_DIAG_EM_OUTRO_LOTE ESCORE_DG CDDIAGNOSTICOANIMAL "
                                "CDDIAGNOSTICO ORIGEMPRENHEZ DIASGESTACAO CDRESPONSAVEL OBSERVACAO DTDIAGNOSTICO "
                                "ORDEM_INCLUSAO CDDIAGNOSTICOANIMAL_ANTERIOR CDDIAGNOSTICO_ANTERIOR ESCORE_ANTERIOR "
                                "DIASGESTACAO_ANTERIOR NUMERODG_ANTERIOR CDULTIMOLOTE CDLOTEITEMULTIMODIAGNOSTICO "
                                "CDLOTEITEMORIGEMDG CDLOTEITEMDIAGNOSTICO"));
    }

    // SP_ULTIMA_INSEMINACAO: latest date on or before the date, the preferred phase first
    // among equal dates, then the higher key; rows created by a diagnosis and other seasons
    // do not count.
    void ultimaInseminacao_data()
    {
        QTest::addColumn<QDate>("data");
        // 0 stands for no preference, as no phase has that key.
        QTest::addColumn<int>("preferida");
        QTest::addColumn<int>("esperada"); // CDLOTEANIMAL, 0 = no row
        // 4201, 4202 and 4301 share 10 May. Phase 42 rules out 4301, and the higher key of the
        // other two is 4202.
        QTest::newRow("mesma data, fase preferida") << D(2024, 5, 10) << 42 << 4202;
        QTest::newRow("mesma data, outra preferida") << D(2024, 5, 10) << 43 << 4301;
        QTest::newRow("mesma data, sem preferida: maior chave") << D(2024, 5, 10) << 0 << 4301;
        // On 12 May row 4401 was created by a diagnosis and 4501 is in season 2, so the search
        // falls back to 10 May. The preferred phase 44 has no row there, and 4301 wins by key.
        QTest::newRow("linha do DG ignorada") << D(2024, 5, 12) << 44 << 4301;
        // 9 May lies before the three rows of 10 May, which leaves 4101 of 1 May.
        QTest::newRow("data anterior") << D(2024, 5, 9) << 0 << 4101;
        QTest::newRow("no dia da IATF") << D(2024, 5, 1) << 0 << 4101;
        QTest::newRow("antes de tudo") << D(2024, 4, 30) << 0 << 0;
    }
    void ultimaInseminacao()
    {
        QFETCH(QDate, data);
        QFETCH(int, preferida);
        QFETCH(int, esperada);
        const Linhas linhas =
            Le(QStringLiteral("SELECT * FROM SP_ULTIMA_INSEMINACAO(40, 1, :DATA, :PREF)"), {{"DATA", data}, {"PREF", preferida}});
        // No earlier insemination must give no row at all, not a row of nulls; returning here also
        // keeps first() off an empty list.
        if (esperada == 0) {
            QVERIFY(linhas.isEmpty());
            return;
        }
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas.first().value("CDLOTEANIMAL").toInt(), esperada);
    }

    // The phase's number and the highest round recorded for it, here or elsewhere.
    void ordemLoteItem_data()
    {
        QTest::addColumn<int>("fase");
        QTest::addColumn<QVariant>("ordem");
        QTest::addColumn<QVariant>("rodada");
        QTest::newRow("rodadas da fase e de fora") << int(FaseA1) << QVariant(1) << QVariant(1);
        QTest::newRow("fase sem diagnostico") << 41 << QVariant(1) << QVariant();
        // An unknown phase must still give one row, with both values null, since the test asks for
        // exactly one row in each case.
        QTest::newRow("fase inexistente") << 999 << QVariant() << QVariant();
    }
    void ordemLoteItem()
    {
        QFETCH(int, fase);
        QFETCH(QVariant, ordem);
        QFETCH(QVariant, rodada);
        const Linhas linhas = Le(QStringLiteral("SELECT * FROM SP_RETORNA_ORDEM_LOTEITEM(:F)"), {{"F", fase}});
        QCOMPARE(linhas.size(), 1);
        QVERIFY(Igual(linhas.first().value("ORDEM"), ordem));
        QVERIFY(Igual(linhas.first().value("NUMERO_DG"), rodada));
    }

    void diagnosticoAnteriorDeVacaNuncaDiagnosticada()
    {
        // Cow 2, season 1, no reference date. The procedure must answer with one row of nulls
        // where SP_ULTIMA_INSEMINACAO gives none, so callers can read the first row without
        // testing for it.
        const Linhas linhas = Le(QStringLiteral("SELECT * FROM SP_DIAGNOSTICO_ANTERIOR(2, 1, NULL, 11)"), {});
        QCOMPARE(linhas.size(), 1);
        for (auto it = linhas.first().cbegin(); it != linhas.first().cend(); ++it)
            QVERIFY2(it.value().isNull(), qPrintable(it.key()));
        // A diagnosis on the reference date itself is not "before" it.
        const Linhas noDia = Le(QStringLiteral("SELECT * FROM SP_DIAGNOSTICO_ANTERIOR(1, 1, :DATA, 11)"),
                                {{"DATA", D(2024, 2, 20)}});
        // Diagnosis 8001 is dated 20 February, so that reference date must not find it, while 21
        // February below does.
        QVERIFY(noDia.first().value("CDDIAGNOSTICOANIMAL").isNull());
        const Linhas depois = Le(QStringLiteral("SELECT * FROM SP_DIAGNOSTICO_ANTERIOR(1, 1, :DATA, 0)"),
                                 {{"DATA", D(2024, 2, 21)}});
        QCOMPARE(depois.first().value("CDDIAGNOSTICOANIMAL").toInt(), 8001);
        QCOMPARE(depois.first().value("CDLOTE").toInt(), int(LoteA));
    }
};

QTEST_MAIN(tst_ListagemDG)
#include "tst_ListagemDG.moc"
