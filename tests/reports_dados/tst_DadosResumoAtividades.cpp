// The activity summary's lists against queries of our own on a synthetic farm with every
// activity of the protocol, and on a batch of hand-made cows: the lists for a period and a
// batch selection, the diagnoses in their batch of origin, the cull cows, the IAc list
// that ignores the batches; the CSV's bytes; the workbook read back by openpyxl.
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/PastaDadosTemporaria.h"

#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dataset/TextoCsv.h"
#include "core/dominio/ConsultasHistorico.h"
#include "reports/banda/ArquivoCsv.h"
#include "reports/dados/DadosResumoAtividades.h"
#include "reports/dados/PlanilhaXlsx.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Decodes the literal as UTF-8, so accented texts such as "Luteólise 1" compare equal to the texts
// read from the lists.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The numbers are the cases of Consulta; 10 is the cull cows, which Consulta handles in its
// default branch.
const QList<int> TodosTipos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Our reading of a type's rows, "number|yyyy-MM-dd|batch" (no date for the cull cows), with
// the batch condition `lotes` (a condition on L.CDLOTE, or on the diagnosis's batch of
// origin) and the period's conditions on the date `D`.
QString Consulta(int tipo)
{
    // Joins shared by the types that read batch rows. The NOT IN drops rows linked to a diagnosis
    // that names an origin phase or is marked as without origin, so a cow brought into a batch by
    // such a diagnosis does not count as having its activities. The text ends inside the WHERE, so
    // whatever follows must start with AND.
    const QString linhas =
        S("FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
          "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEANIMAL NOT IN (SELECT V.CDLOTEANIMAL FROM "
          "LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL X ON X.CDLOTEITEMDIAGNOSTICOANIMAL = "
          "V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE COALESCE(X.CDLOTEITEMORIGEM, 0) > 0 OR COALESCE(X.ANIMALSEMORIGEM, 0) = 1) ");
    // R is the text that gets compared and D the bare date for the period's conditions. One arg
    // call fills both %1 markers, since QString::arg replaces every occurrence of the lowest
    // number.
    auto daLinha = [&](const char* data, const char* condicao) {
        return S("SELECT A.NUMERO || '|' || CAST(%1 AS VARCHAR(10)) || '|' || L.NOME AS R, %1 AS D ").arg(QLatin1String(data))
               + linhas + S("AND ") + QLatin1String(condicao);
    };
    switch (tipo) {
    case 1: return daLinha("LI.DTIMPLANTE", "COALESCE(LA.CDPRODUTOIMPLANTE, 0) > 0");
    case 2: return daLinha("LI.DTLUTEOLISE1", "COALESCE(LA.CDPRODUTOLUTEOLISE1, 0) > 0");
    case 3: return daLinha("LI.DTLUTEOLISE2", "COALESCE(LA.CDPRODUTOLUTEOLISE2, 0) > 0");
    case 4:
        // Either a product or one of the two flags puts a row in the list. In SQL the sum is null
        // as soon as one flag is null, and the row then depends on the product alone; this is why
        // ConstroiLoteMao writes zeros instead of leaving the flags out.
        return daLinha("LI.DTESTIMULODESENVOLVIMENTO", "(COALESCE(LA.CDPRODUTOESTIMULODES, 0) > 0 OR "
                                                      "LA.RBESTIMULODESENVOLVIMENTO + LA.ECGESTIMULODESENVOLVIMENTO > 0)");
    case 5: return daLinha("LI.DTESTIMULOOVULATORIO", "COALESCE(LA.CDPRODUTOESTIMULOOVULATORIO, 0) > 0");
    // 'NR' is not among the accepted statuses, so cow 0103 of the hand-made batch has no removal
    // row.
    case 6: return daLinha("LI.DTRETIRADA", "LA.STATUSIMPLANTERETIRADA IN ('PA', 'RN', 'DE')");
    case 7: return daLinha("LI.DTIATF", "LA.CDREPRODUTORIATF IN (SELECT CDANIMAL FROM ANIMAL)");
    case 8:
        // Does not use the shared joins, because they would drop the very rows whose diagnosis has
        // an origin phase. The LEFT JOINs keep diagnoses without an origin, and COALESCE then
        // shows the batch of the row even when :ORIGEM is 1.
        return S("SELECT A.NUMERO || '|' || CAST(X.DTDIAGNOSTICO AS VARCHAR(10)) || '|' || "
                 "IIF(:ORIGEM = 1, COALESCE(LO.NOME, L.NOME), L.NOME) AS R, X.DTDIAGNOSTICO AS D "
                 "FROM DIAGNOSTICOANIMAL X JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICOANIMAL = "
                 "X.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = V.CDLOTEANIMAL "
                 "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                 "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL LEFT JOIN LOTEITEM IO ON IO.CDLOTEITEM = "
                 "X.CDLOTEITEMORIGEM LEFT JOIN LOTE LO ON LO.CDLOTE = IO.CDLOTE WHERE X.CDDIAGNOSTICO > 0 ");
    case 9:
        // These inseminations hang from the cow and not from a batch row, so the third part stays
        // empty and Esperadas skips the batch filter for this type.
        return S("SELECT A.NUMERO || '|' || CAST(I.DTIA AS VARCHAR(10)) || '|' AS R, I.DTIA AS D FROM IACONVENCIONAL I "
                 "JOIN ANIMAL A ON A.CDANIMAL = I.CDANIMAL WHERE I.CDREPRODUTOR IS NOT NULL ");
    default:
        // The date part is empty ("0102||Lote Atividades"). D still exists as a typed null, so
        // every branch yields the same two columns.
        return S("SELECT A.NUMERO || '||' || L.NOME AS R, CAST(NULL AS DATE) AS D ") + linhas + S("AND LA.VACAREFUGO = 1");
    }
}

// The rows of one type's list by our query, sorted.
QStringList Esperadas(Conexao& c, int tipo, const TListaChaves& lotes, const QDate& inicio, const QDate& fim,
                      bool naOrigem)
{
    // The type's query becomes a derived table so that the conditions can name its alias D, and
    // WHERE 1 = 1 lets each of them be appended with AND.
    QString sql = S("SELECT T.* FROM (") + Consulta(tipo) + S(") T WHERE 1 = 1");
    QVariantMap p;
    // Type 8 is the one query whose text holds :ORIGEM, so the value is bound for it alone.
    if (tipo == 8)
        p.insert(S("ORIGEM"), naOrigem ? 1 : 0);
    // Cull cows have a null D, and any comparison with it would remove them all; the period
    // therefore does not apply to type 10. For the other types both ends are inclusive, and an
    // invalid date leaves that end open.
    if (tipo != 10) {
        if (inicio.isValid()) {
            sql += S(" AND T.D >= :INICIO");
            p.insert(S("INICIO"), inicio);
        }
        if (fim.isValid()) {
            sql += S(" AND T.D <= :FIM");
            p.insert(S("FIM"), fim);
        }
    }
    QStringList r;
    QSqlQuery q = c.Consulta(sql, p);
    while (q.next())
        r << q.value(0).toString();
    // The batch condition on the batch shown (last part), our own way.
    if (!lotes.isEmpty() && tipo != 9) {
        // Filters by the name already in the row, so the condition follows the origin option: with
        // naOrigem a diagnosis is judged by its origin's batch. For "0101|2023-05-05|Lote
        // Atividades", section 2 onwards gives "Lote Atividades". Comparing names instead of keys
        // requires that batches have different names.
        QStringList nomes;
        QSqlQuery n = c.Consulta(S("SELECT NOME FROM LOTE WHERE CDLOTE IN (") + TextoListaChaves(lotes) + u')');
        while (n.next())
            nomes << n.value(0).toString();
        QStringList filtradas;
        for (const QString& l : r)
            if (nomes.contains(l.section(u'|', 2)))
                filtradas << l;
        r = filtradas;
    }
    // Sorted here and in Lidas, so the comparison ignores row order but still notices a repeated
    // row. The order itself is checked in ordemEIAc.
    r.sort();
    return r;
}

// The rows of a list the same way: "number|yyyy-MM-dd|batch shown".
QStringList Lidas(TQueryDataSet& lista, int tipo)
{
    // A list that is not open reads as empty rather than being walked.
    QStringList r;
    if (!lista.Ativo())
        return r;
    // Takes whichever of the two batch columns is visible, which is the batch the user would see.
    // The pointer may stay null for type 9, where it is not read; each other type needs one of the
    // columns visible.
    Campo* lote = nullptr;
    for (const char* nome : {"LOTE", "LOTE_ORIGEM"})
        if (Campo* c = lista.ProcuraCampo(QLatin1String(nome)); c && c->Visivel())
            lote = c;
    for (lista.Primeiro(); !lista.Eof(); lista.Proximo()) {
        // The cull cows' list may lack this column, which gives the empty date part that Consulta
        // also writes. ISO format matches the text of a DATE cast to VARCHAR(10).
        const Campo* data = lista.ProcuraCampo(S("DATA"));
        r << lista.CampoPorNome(S("NUMERO")).Texto() + u'|'
                 + (data ? data->ComoData().toString(Qt::ISODate) : QString()) + u'|'
                 + (tipo == 9 ? QString() : lote->Texto());
    }
    r.sort();
    return r;
}

// A script of openpyxl that prints, as JSON, every sheet with its rows (each cell as
// [type, value, number format]) and its column widths.
const char* const LeituraPlanilha = R"(
import json, sys, datetime
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"ativa": wb.active.title, "planilhas": []}
for ws in wb.worksheets:
    linhas = []
    for row in ws.iter_rows():
        celulas = []
        for c in row:
            v = c.value
            if isinstance(v, datetime.datetime):
                celulas.append(["data", v.strftime("%Y-%m-%d"), c.number_format])
            elif isinstance(v, bool):
                celulas.append(["bool", v, c.number_format])
            elif isinstance(v, (int, float)):
                celulas.append(["numero", v, c.number_format])
            elif v is None:
                celulas.append(["vazio", None, c.number_format])
            else:
                celulas.append(["texto", v, c.number_format])
        linhas.append(celulas)
    larguras = {k: d.width for k, d in ws.column_dimensions.items()}
    out["planilhas"].append({"nome": ws.title, "linhas": linhas, "larguras": larguras})
print(json.dumps(out))
)";

// Runs the script with the workbook's path as sys.argv[1] and parses what it prints. Start
// failure, more than 60 seconds, a non-zero exit or unparsable output all give an empty object, so
// callers can test isEmpty(). The script asks for bool before int because in Python a bool is also
// an int, and json.dumps escapes accented letters, so the console's encoding does not matter.
QJsonObject LePlanilha(const QString& arquivo)
{
    // The interpreter of the Debian package python3-openpyxl, before any other on the path.
    const QString interpretador = QFile::exists(S("/usr/bin/python3")) ? S("/usr/bin/python3") : S("python3");
    QProcess python;
    python.start(interpretador, {S("-c"), QString::fromLatin1(LeituraPlanilha), arquivo});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

// One database serves every test: initTestCase fills it once and the tests read from it, each
// loading its own TDadosResumoAtividades. A test that changed the data would alter the counts seen
// by those after it.
class tst_DadosResumoAtividades : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Its list of batch keys is indexed by the tests, from 0 to 3.
    FazendaSintetica::TResumo m_fazenda;
    PastaDadosTemporaria m_saida;
    int m_loteMao = 0;
    // The hand-made batch's other dates count from this day, so changing it shifts every date in
    // the expected texts: minus 3 days is 12/05, plus 30 is 14/06.
    const QDate m_iatfMao = QDate(2023, 5, 15);

    // Valid from the creation of m_banco in initTestCase until cleanupTestCase resets it.
    Conexao& C() { return m_banco->C(); }

    // The hand-made batch: four cows with known activities.
    void ConstroiLoteMao()
    {
        FazendaTeste::Banco& b = *m_banco;
        const QDate d = m_iatfMao;
        m_loteMao = b.Lote(b.Estacao(S("Atividades")), S("Lote Atividades"));
        // Implant and removal dates are not given here; the expected texts count on 05/05 and
        // 13/05, ten and two days before the IATF.
        const int fase = b.Fase(m_loteMao, 1, d,
                                {{S("DTLUTEOLISE1"), d.addDays(-3)}, {S("DTLUTEOLISE2"), d.addDays(-2)},
                                 {S("DTESTIMULODESENVOLVIMENTO"), d.addDays(-2)}, {S("DTESTIMULOOVULATORIO"), d.addDays(-1)}});
        const QVariantMap zeros{{S("RBESTIMULODESENVOLVIMENTO"), 0}, {S("ECGESTIMULODESENVOLVIMENTO"), 0}};
        // Creates the animal and her row in the phase and returns both keys. The zeros go in just
        // for the flags the caller left out, so a given flag keeps its value. The sort number is
        // set to the cow's number, which keeps these cows out of the later UPDATE of null sort
        // numbers.
        auto linha = [&](const char* numero, QVariantMap valores) {
            for (auto it = zeros.cbegin(); it != zeros.cend(); ++it)
                if (!valores.contains(it.key()))
                    valores.insert(it.key(), it.value());
            const int animal = b.Animal(S(numero), 1, {{S("NUMEROORDENADO"), S(numero)}});
            return std::pair(animal, b.Linha(fase, animal, valores));
        };
        // Cow 0101 carries most activities and is the one with a bull, hence the one with an IATF
        // order. Neither she nor the others have a second luteolysis or an ovulation product:
        // lists 3 and 5 must stay empty, as csvEmBytes and exportacaoVazia rely on it.
        const auto [a1, l1] = linha("0101", {{S("CDPRODUTOIMPLANTE"), 1}, {S("CDRESPONSAVELIMPLANTE"), 2},
                                            {S("CDPRODUTOLUTEOLISE1"), 3}, {S("CDPRODUTOESTIMULODES"), 6},
                                            {S("RBESTIMULODESENVOLVIMENTO"), 1}, {S("STATUSIMPLANTERETIRADA"), S("PA")},
                                            {S("CDRESPONSAVELRETIRADA"), 3}, {S("CDREPRODUTORIATF"), 1},
                                            {S("CDPARTIDASEMENIATF"), 3}, {S("CDINSEMINADORIATF"), 4}});
        // Cow 0102 has no product but both flags, so she enters the EDFF list through the sum (1 +
        // 1 > 0). She is also the batch's single cull cow.
        const auto [a2, l2] = linha("0102", {{S("RBESTIMULODESENVOLVIMENTO"), 1}, {S("ECGESTIMULODESENVOLVIMENTO"), 1},
                                            {S("STATUSIMPLANTERETIRADA"), S("RN")}, {S("VACAREFUGO"), 1}});
        linha("0103", {{S("ECGESTIMULODESENVOLVIMENTO"), 1}, {S("STATUSIMPLANTERETIRADA"), S("NR")}});
        // The counterpart of 0102: a product with both flags at zero, which enters the EDFF list
        // through the first condition.
        linha("0104", {{S("CDPRODUTOESTIMULODES"), 6}, {S("STATUSIMPLANTERETIRADA"), S("DE")}});
        // A diagnosis needs a header on the phase, a link from that header to the cow's row, and
        // then the diagnosis on the link, so the calls are nested in that order.
        b.Diagnostico(b.Vinculo(b.Cabecalho(fase, d.addDays(30)), l1), d.addDays(30), 1,
                      {{S("CDRESPONSAVELDIAGNOSTICO"), 2}});
        b.IaConvencional(a2, 1, d.addDays(20),
                         {{S("CDREPRODUTOR"), 2}, {S("CDPARTIDASEMEN"), 44}, {S("CDINSEMINADOR"), 9}});
        Q_UNUSED(a1);
        Q_UNUSED(l2);
    }

    // Sets the batch and the types and leaves the period and the origin option at their defaults.
    TParametrosResumoAtividades DoLoteMao(const QList<int>& tipos) const
    {
        TParametrosResumoAtividades p;
        p.lotes = {m_loteMao};
        p.tipos = tipos;
        return p;
    }

private slots:
    // The database comes first because both builders write to it. The UPDATE comes last, since it
    // fills the sort numbers still null after the synthetic farm is built, and ordemEIAc compares
    // them.
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        ConstroiLoteMao();
        FazendaSintetica::TParametros p;
        p.animais = 300;
        // The tests reach index 3 of the farm's batches, so fewer than four would break them.
        p.lotes = 4;
        p.fasesPorLote = 2;
        p.vacasPorFase = 40;
        p.tresRodadas = true;
        p.atividades = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        C().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO)) "
                      "WHERE NUMEROORDENADO IS NULL"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Every list against our query: all batches, a batch selection with a period, a period
    // with only its start, the diagnoses in their batch of origin.
    void listasContraConsultas_data()
    {
        QTest::addColumn<QList<int>>("lotes");  // indexes of the synthetic batches
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<bool>("naOrigem");
        // The periods count from here: days 5 to 60 are 07/09 to 01/11/2024. When changing them,
        // keep at least one row of every type inside each combination, because the test refuses an
        // empty expected list.
        const QDate i = QDate(2024, 9, 2);
        QTest::newRow("todos os lotes") << QList<int>{} << QDate() << QDate() << false;
        QTest::newRow("lotes 1 e 3 num período") << QList<int>{0, 2} << i.addDays(5) << i.addDays(60) << false;
        QTest::newRow("só o início") << QList<int>{} << i.addDays(45) << QDate() << false;
        QTest::newRow("só o fim") << QList<int>{1} << QDate() << i.addDays(40) << false;
        QTest::newRow("lote 2, DGs no lote de origem") << QList<int>{1} << QDate() << QDate() << true;
    }
    void listasContraConsultas()
    {
        QFETCH(QList<int>, lotes);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(bool, naOrigem);
        TParametrosResumoAtividades p;
        // The data rows carry positions in the farm's list, which become database keys here;
        // "lotes 1 e 3" are positions 0 and 2.
        for (int l : lotes)
            p.lotes << m_fazenda.lotes.at(l);
        p.tipos = TodosTipos;
        p.dataInicial = inicio;
        p.dataFinal = fim;
        p.diagnosticoNaOrigem = naOrigem;
        TDadosResumoAtividades dados;
        dados.Carrega(C(), p);
        int total = 0;
        for (int tipo = 1; tipo <= 10; ++tipo) {
            const QStringList esperadas = Esperadas(C(), tipo, p.lotes, inicio, fim, naOrigem);
            // Without this, two empty lists would compare equal and the type would go unchecked.
            QVERIFY2(!esperadas.isEmpty(), qPrintable(NomeResumoAtividade(tipo)));
            QCOMPARE(Lidas(dados.Lista(tipo), tipo), esperadas);
            QCOMPARE(dados.Quantidade(tipo), int(esperadas.size()));
            total += int(esperadas.size());
        }
        QCOMPARE(dados.TotalGeral(), total);
    }

    // Only the selected types are read; the others stay closed and count nothing.
    void tiposNaoSelecionados()
    {
        TDadosResumoAtividades dados;
        TParametrosResumoAtividades p;
        p.tipos = {2, 9};
        dados.Carrega(C(), p);
        for (int tipo = 1; tipo <= 10; ++tipo) {
            // Comparing the two booleans checks both directions: the chosen types are open and
            // have rows, the rest are closed and count zero.
            QCOMPARE(dados.Lista(tipo).Ativo(), tipo == 2 || tipo == 9);
            QCOMPARE(dados.Quantidade(tipo) > 0, tipo == 2 || tipo == 9);
        }
        QCOMPARE(dados.TotalGeral(), dados.Quantidade(2) + dados.Quantidade(9));
    }

    // The farm's order (NUMEROORDENADO), then the batch's name; the IAc list ignores the
    // batches chosen and goes by the cow alone.
    void ordemEIAc()
    {
        TParametrosResumoAtividades p;
        // The batches are given in reverse, so the order of the selection cannot be mistaken for
        // the order by name.
        p.lotes = {m_fazenda.lotes.at(2), m_fazenda.lotes.at(0)};
        p.tipos = {7, 9};
        TDadosResumoAtividades dados;
        dados.Carrega(C(), p);
        TQueryDataSet& iatf = dados.Lista(7);
        QString anterior;
        for (iatf.Primeiro(); !iatf.Eof(); iatf.Proximo()) {
            // Number and batch form one key, so a cow present in both batches must show them in
            // name order. The first comparison passes because the starting text is empty.
            const QString chave = iatf.CampoPorNome(S("NUMEROORDENADO")).Texto() + u'|' + iatf.CampoPorNome(S("LOTE")).Texto();
            QVERIFY2(anterior <= chave, qPrintable(anterior + S(" > ") + chave));
            anterior = chave;
        }
        // The expected rows are asked for without batches, although two were chosen for the loaded
        // list.
        QCOMPARE(Lidas(dados.Lista(9), 9), Esperadas(C(), 9, {}, {}, {}, false));
        TQueryDataSet& ias = dados.Lista(9);
        anterior.clear();
        for (ias.Primeiro(); !ias.Eof(); ias.Proximo()) {
            const QString chave = ias.CampoPorNome(S("NUMEROORDENADO")).Texto();
            QVERIFY(anterior <= chave);
            anterior = chave;
        }
    }

    // "Listar os diagnósticos em seu lote de origem" with batch B: the rounds recorded in
    // another batch for cows whose origin phase is in B are listed, under B's name.
    void diagnosticosNoLoteDeOrigem()
    {
        const int b = m_fazenda.lotes.at(1);
        TParametrosResumoAtividades p;
        p.lotes = {b};
        p.tipos = {8};
        // Both objects load the same batch and differ in the origin option alone, which is
        // switched on between the two loads.
        TDadosResumoAtividades noLote, naOrigem;
        noLote.Carrega(C(), p);
        p.diagnosticoNaOrigem = true;
        naOrigem.Carrega(C(), p);
        // O is the phase of origin and LI the phase where the diagnosis was recorded; this counts
        // those from B recorded elsewhere.
        QSqlQuery q = C().Consulta(
            S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL D JOIN LOTEITEM O ON O.CDLOTEITEM = D.CDLOTEITEMORIGEM "
              "JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL "
              "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = V.CDLOTEANIMAL JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
              "WHERE O.CDLOTE = :B AND LI.CDLOTE <> :B"),
            {{S("B"), b}});
        q.next();
        const int deFora = q.value(0).toInt();
        QVERIFY(deFora > 0);
        // Recorded in B with an origin elsewhere: listed in B, not in their origin.
        q = C().Consulta(
            S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL D JOIN LOTEITEM O ON O.CDLOTEITEM = D.CDLOTEITEMORIGEM "
              "JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICOANIMAL = D.CDLOTEITEMDIAGNOSTICOANIMAL "
              "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = V.CDLOTEANIMAL JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
              "WHERE O.CDLOTE <> :B AND LI.CDLOTE = :B"),
            {{S("B"), b}});
        q.next();
        const int recebidos = q.value(0).toInt();
        // Switching to the origin adds B's diagnoses recorded elsewhere and takes away those B
        // received. With 20 recorded in B, 5 of them received, and 3 of B's own recorded
        // elsewhere, the list has 20 + 3 - 5 = 18.
        QCOMPARE(naOrigem.Quantidade(8), noLote.Quantidade(8) + deFora - recebidos);
        QString nomeB;
        q = C().Consulta(S("SELECT NOME FROM LOTE WHERE CDLOTE = :B"), {{S("B"), b}});
        q.next();
        nomeB = q.value(0).toString();
        TQueryDataSet& lista = naOrigem.Lista(8);
        // The option swaps which batch column is visible, and Lidas depends on this to choose the
        // column it reads.
        QVERIFY(lista.CampoPorNome(S("LOTE_ORIGEM")).Visivel());
        QVERIFY(!lista.CampoPorNome(S("LOTE")).Visivel());
        int mostradosEmB = 0;
        for (lista.Primeiro(); !lista.Eof(); lista.Proximo()) {
            QCOMPARE(lista.CampoPorNome(S("LOTE_ORIGEM")).Texto(), nomeB);
            // The hidden LOTE column still holds the batch of recording, so the rows where it
            // differs from B must be exactly those counted in deFora.
            mostradosEmB += lista.CampoPorNome(S("LOTE")).Texto() != nomeB;
        }
        QCOMPARE(mostradosEmB, deFora);
    }

    // The IATF order of each cow in the season, as the core's query gives it.
    void ordemNaEstacao()
    {
        TParametrosResumoAtividades p;
        p.lotes = {m_fazenda.lotes.at(3)};
        p.tipos = {1, 7};
        TDadosResumoAtividades dados;
        dados.Carrega(C(), p);
        for (int tipo : {1, 7}) {
            TQueryDataSet& lista = dados.Lista(tipo);
            int vazias = 0;
            for (lista.Primeiro(); !lista.Eof(); lista.Proximo()) {
                const Campo& ordem = lista.CampoPorNome(S("ORDEMMATRIZNAEM"));
                QCOMPARE(ordem.Texto(), RetornaOrdemMatrizLoteItem(C(), lista.CampoPorNome(S("CDANIMAL")).ComoInteiro(),
                                                                  lista.CampoPorNome(S("CDESTACAO")).ComoInteiro(),
                                                                  lista.CampoPorNome(S("CDLOTEITEM")).ComoInteiro()));
                vazias += ordem.EhNulo();
            }
            // The implant list includes cows without a bull, so some orders must be null; every
            // row of the IATF list has a bull, so none may be.
            QCOMPARE(vazias > 0, tipo == 1);  // cows without a bull have no order
        }
    }

    // The hand-made batch: the texts of each list.
    void textosDasListas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("implante") << 1 << QStringList{S("0101;05/05/2023;Implante;Pessoa 2;Lote Atividades;1;")};
        QTest::newRow("luteólise 1") << 2 << QStringList{S("0101;12/05/2023;Luteólise 1;Lote Atividades;1;")};
        // The last column joins product and flags, leaving out what is absent: product 6 with RB
        // gives "Produto 6, RB". The order before it is filled for 0101 alone, the cow with a
        // bull.
        QTest::newRow("EDFF") << 4
                              << QStringList{S("0101;13/05/2023;EDFF;Lote Atividades;1;Produto 6, RB;"),
                                             S("0102;13/05/2023;EDFF;Lote Atividades;;RB, ECG;"),
                                             S("0103;13/05/2023;EDFF;Lote Atividades;;ECG;"),
                                             S("0104;13/05/2023;EDFF;Lote Atividades;;Produto 6;")};
        QTest::newRow("retirada")
            << 6
            << QStringList{S("0101;13/05/2023;Retirada;Lote Atividades;Perda antecipada;Pessoa 3;1;"),
                           S("0102;13/05/2023;Retirada;Lote Atividades;Retirado normalmente;;;"),
                           S("0104;13/05/2023;Retirada;Lote Atividades;Desconhecido;;;")};
        QTest::newRow("IATF") << 7 << QStringList{S("0101;15/05/2023;IATF 1;T1;Lote Atividades;Pessoa 4;P3;1;")};
        QTest::newRow("diagnóstico")
            << 8 << QStringList{S("0101;14/06/2023;DG;P - Prenha normal;Lote Atividades;Pessoa 2;")};
        QTest::newRow("vacas refugo") << 10 << QStringList{S("0102;Lote Atividades;")};
    }
    void textosDasListas()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, linhas);
        TDadosResumoAtividades dados;
        dados.Carrega(C(), DoLoteMao({tipo}));
        QStringList texto = DataSetParaTexto(dados.Lista(tipo));
        // Drops the line of captions, which the expected rows do not include.
        texto.removeFirst();
        QCOMPARE(texto, linhas);
    }

    // The CSV of the hand-made batch, byte by byte: title, then each non-empty list of
    // types 1 to 9 after an empty line, its title and captions; Windows-1252, CR LF.
    void csvEmBytes()
    {
        TDadosResumoAtividades dados;
        // Type 3 has no rows and type 10 has one, so this choice shows both ways a list is left
        // out: empty, or not part of the export.
        dados.Carrega(C(), DoLoteMao({1, 3, 7, 8, 10}));
        QVERIFY(!dados.ExportacaoVazia());
        const QString arquivo = m_saida.Arquivo(S("atividades.csv"));
        QVERIFY(GravaLinhasCsv(arquivo, dados.LinhasCsv()));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each escape is one Windows-1252 byte (E1 is á, BA is º, F3 is ó) where UTF-8 would use
        // two. A hex escape swallows any hex digits after it, so if a caption has a letter from a
        // to f right behind one, split the literal there.
        const QByteArray esperado = QByteArray("Resumo de atividades\r\n"
                                               "\r\n"
                                               "Lista de implantes\r\n"
                                               "Vaca;Data;Tipo;Respons\xE1vel;Lote;N\xBA IA na EM;\r\n"
                                               "0101;05/05/2023;Implante;Pessoa 2;Lote Atividades;1;\r\n"
                                               "\r\n"
                                               "Lista de IATF\r\n"
                                               "Vaca;Data;Tipo;Touro;Lote;Inseminador;Partida;N\xBA IA na EM;\r\n"
                                               "0101;15/05/2023;IATF 1;T1;Lote Atividades;Pessoa 4;P3;1;\r\n"
                                               "\r\n"
                                               "Lista de diagn\xF3stico\r\n"
                                               "Vaca;Data;Tipo;Resultado;Lote;Respons\xE1vel;\r\n"
                                               "0101;14/06/2023;DG;P - Prenha normal;Lote Atividades;Pessoa 2;\r\n");
        QCOMPARE(f.readAll(), esperado);
    }

    // Nothing in lists 1 to 9 (the cull cows are not exported): nothing to write.
    void exportacaoVazia()
    {
        TDadosResumoAtividades dados;
        TParametrosResumoAtividades p = DoLoteMao({3, 5, 10});
        dados.Carrega(C(), p);
        // Shows that the batch was really loaded and that a cull cow alone still leaves nothing to
        // export.
        QCOMPARE(dados.Quantidade(10), 1);
        QVERIFY(dados.ExportacaoVazia());
        QCOMPARE(dados.LinhasCsv(), QStringList{S("Resumo de atividades")});
    }

    // The workbook of the hand-made batch as openpyxl reads it: a sheet per non-empty
    // list and the totals, the header row, dates as dates, numbers as numbers, the cow
    // numbers as text, the widths from the texts, the first sheet active.
    void planilhaLidaPorOpenpyxl()
    {
        TDadosResumoAtividades dados;
        dados.Carrega(C(), DoLoteMao({1, 4, 6, 7, 8, 10}));
        const QString arquivo = m_saida.Arquivo(S("atividades.xlsx"));
        QString erro;
        QVERIFY2(GravaPastaXlsx(arquivo, dados.Planilhas(), &erro), qPrintable(erro));
        const QJsonObject lida = LePlanilha(arquivo);
        QVERIFY2(!lida.isEmpty(), "python3-openpyxl missing or the workbook unreadable");
        const QJsonArray planilhas = lida.value(S("planilhas")).toArray();
        QStringList nomes;
        for (const QJsonValue& p : planilhas)
            nomes << p.toObject().value(S("nome")).toString();
        // Sheets follow the type numbers with the totals last, and the positions 0 to 5 used below
        // depend on this. The cull cows have a row in the totals but no sheet.
        QCOMPARE(nomes, (QStringList{S("Lista de implante"), S("EDFF"), S("Retirada"), S("IATF"), S("Diagnostico"),
                                     S("Totais")}));
        QCOMPARE(lida.value(S("ativa")).toString(), S("Lista de implante"));
        auto linhas = [&](int i) { return planilhas.at(i).toObject().value(S("linhas")).toArray(); };
        // Sheet, row and column count from zero and row 0 is the header. The result is the
        // script's triple: type, value, number format.
        auto celula = [&](int planilha, int linha, int coluna) {
            return linhas(planilha).at(linha).toArray().at(coluna).toArray();
        };
        auto textos = [&](int planilha, int linha) {
            QStringList r;
            for (const QJsonValue& c : linhas(planilha).at(linha).toArray())
                r << c.toArray().at(1).toVariant().toString();
            return r;
        };
        QCOMPARE(textos(3, 0), (QStringList{S("Vaca"), S("Data"), S("Tipo"), S("Touro"), S("Lote"), S("Inseminador"),
                                            S("Partida"), S("Nº IA na EM")}));
        QCOMPARE(linhas(1).size(), 5);  // EDFF: header and four cows
        QCOMPARE(linhas(2).size(), 4);  // removal: 'NR' left out
        // The IATF row: text, date, texts, number.
        QCOMPARE(celula(3, 1, 0), (QJsonArray{S("texto"), S("0101"), S("@")}));
        QCOMPARE(celula(3, 1, 1).at(0).toString(), S("data"));
        QCOMPARE(celula(3, 1, 1).at(1).toString(), S("2023-05-15"));
        QCOMPARE(celula(3, 1, 1).at(2).toString(), S("dd/mm/yyyy"));
        QCOMPARE(celula(3, 1, 2), (QJsonArray{S("texto"), S("IATF 1"), S("General")}));
        QCOMPARE(celula(3, 1, 7).at(0).toString(), S("numero"));
        QCOMPARE(celula(3, 1, 7).at(1).toInt(), 1);
        // An empty order is an empty cell.
        QCOMPARE(celula(1, 2, 4).at(0).toString(), S("vazio"));
        // Widths from the texts: the batch's name is wider than its caption.
        const QJsonObject larguras = planilhas.at(3).toObject().value(S("larguras")).toObject();
        // E is the fifth column, the batch, whose 15-character name sets the minimum. Column B
        // holds dates, ten characters as dd/mm/yyyy.
        QVERIFY(larguras.value(S("E")).toDouble() >= QString(S("Lote Atividades")).size());
        QVERIFY(larguras.value(S("B")).toDouble() >= 10);
        // The totals: every list with its count, the cull cows too, and the sum.
        QCOMPARE(textos(5, 0), (QStringList{S("Tipo"), S("Total")}));
        // A header, ten types and the sum make 12 rows, so the types not selected are listed too
        // and each type's row index equals its number: 4 is EDFF, 10 the cull cows.
        QCOMPARE(linhas(5).size(), 12);
        QCOMPARE(celula(5, 4, 0).at(1).toString(), S("Estímulo de desenvolvimento folicular final"));
        QCOMPARE(celula(5, 4, 1), (QJsonArray{S("numero"), 4, S("General")}));
        QCOMPARE(celula(5, 10, 1).at(1).toInt(), 1);  // Vacas refugo
        QCOMPARE(celula(5, 11, 0).at(1).toString(), S("Total geral"));
        QCOMPARE(celula(5, 11, 1).at(1).toInt(), dados.TotalGeral());
        // Implant, EDFF, removal, IATF, diagnosis and cull cows, 11 in all; types that were not
        // loaded add nothing.
        QCOMPARE(dados.TotalGeral(), 1 + 4 + 3 + 1 + 1 + 1);
    }

    // Names the format takes: at most 31 characters, none of []:*?/\, no apostrophe at
    // either end, none twice.
    void nomesDePlanilha_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("usados");
        QTest::addColumn<QString>("valido");
        QTest::newRow("como está") << S("Lista de implante") << QStringList{} << S("Lista de implante");
        // Each forbidden character becomes its own underscore, so "]:" turns into two.
        QTest::newRow("caracteres proibidos") << S("DG [1/2]: a*b?c\\d") << QStringList{} << S("DG _1_2__ a_b_c_d");
        QTest::newRow("longo") << S("Lista de estímulo de desenvolvimento folicular final") << QStringList{}
                               << S("Lista de estímulo de desenvolvi");
        QTest::newRow("apóstrofos") << S("'Retirada'") << QStringList{} << S("Retirada");
        // The comparison with the names in use ignores case: "iatf" already blocks "IATF".
        QTest::newRow("repetido") << S("IATF") << QStringList{S("iatf")} << S("IATF (2)");
        // The suffix " (2)" takes 4 of the 31 characters, so the name is cut to 27 before it is
        // added.
        QTest::newRow("repetido e longo") << S("Lista de estímulo de desenvolvimento")
                                          << QStringList{S("Lista de estímulo de desenvolvi")}
                                          << S("Lista de estímulo de desenv (2)");
        QTest::newRow("vazio") << S("  ") << QStringList{} << S("Planilha");
    }
    void nomesDePlanilha()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, usados);
        QFETCH(QString, valido);
        const QString r = NomePlanilhaXlsx(nome, usados);
        QCOMPARE(r, valido);
        QVERIFY(r.size() <= 31);
    }

    // Two sheets whose names become the same, and names the format would refuse, are
    // written all the same; a folder that does not exist writes nothing and says why.
    void gravacaoDaPasta()
    {
        std::vector<TPlanilhaXlsx> planilhas(2);
        // Colon and slash become underscores, giving "Lista_ 1_2", the very name of the second
        // sheet, which must then receive " (2)". The second sheet also has a header and no rows.
        planilhas[0].nome = S("Lista: 1/2");
        planilhas[0].cabecalho = {S("A")};
        planilhas[0].linhas = {{S("x")}};
        planilhas[1].nome = S("Lista_ 1_2");
        planilhas[1].cabecalho = {S("B")};
        const QString arquivo = m_saida.Arquivo(S("nomes.xlsx"));
        QVERIFY(GravaPastaXlsx(arquivo, planilhas));
        QStringList nomes;
        for (const QJsonValue& p : LePlanilha(arquivo).value(S("planilhas")).toArray())
            nomes << p.toObject().value(S("nome")).toString();
        QCOMPARE(nomes, (QStringList{S("Lista_ 1_2"), S("Lista_ 1_2 (2)")}));
        QString erro;
        const QString semPasta = m_saida.Arquivo(S("nao/existe/planilha.xlsx"));
        QVERIFY(!GravaPastaXlsx(semPasta, planilhas, &erro));
        QVERIFY(!erro.isEmpty());
        QVERIFY(!QFile::exists(semPasta));
        // Nothing of the work is left beside the file written.
        const QStringList sobras = QDir(QFileInfo(arquivo).absolutePath()).entryList({S(".*xlsx")}, QDir::Files | QDir::Hidden);
        // The pattern looks for names that start with a dot and end in xlsx; such files are hidden
        // on Unix, and without QDir::Hidden the listing would skip them.
        QVERIFY2(sobras.isEmpty(), qPrintable(sobras.join(u',')));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The class is declared in a .cpp,
// which is why its .moc is included below.
QTEST_GUILESS_MAIN(tst_DadosResumoAtividades)
#include "tst_DadosResumoAtividades.moc"
