// The diagnosis writer on a synthetic farm, without any widget: what each kind of cow and
// request leaves in the diagnosis tables and in the cow rows, the header, the order of
// inclusion, and the refusals that leave nothing behind.
//
// The farm: one season; batch A with phases A1 (IATF 02/09/2024) and A2 (12/10/2024, the
// same cows carried over from A1), batch B with B1 (09/09/2024) and B2; cows 1 to 10 in A,
// 11 to 20 in B, 21 to 30 in no batch. No diagnosis is stored at first; each case runs in a
// transaction that is rolled back afterwards.

#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "diagnosis/regras/ListagemDG.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"

#include <QSqlQuery>
#include <QtTest>
#include <functional>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// The expected dates count from here: 30 days on is 2024-10-02, the usual date of a round 1
// diagnosis in these cases, and 45 days on is 2024-10-17.
const QDate InicioA1(2024, 9, 2);

} // namespace

// Declared ahead because TPreparo takes the test object by reference before the class is defined.
class tst_GravacaoDiagnostico;

// What a case sets up before the save: the record, the round's context, the requests and
// whether it is the collective change.
struct TPreparoGravacao {
    // The save takes this record by reference and writes into it the keys and answers it produces,
    // which Troca() and Retorno() read afterwards.
    TDiagnostico d;
    TContextoGravacaoDG contexto;
    // Also passed by reference: a request that is carried out comes back cleared, one that is not
    // stays set.
    TPedidosDiagnosticoAnterior pedidos;
    bool coletiva = false;
};
using TPreparo = std::function<void(tst_GravacaoDiagnostico&, TPreparoGravacao&)>;
// Query and expected answer, each with the placeholders of Troca().
using TVerificacoes = QList<QPair<QString, QString>>;
// QTest::addColumn and QFETCH move the cells through QVariant, so both column types have to be
// known to the meta-type system.
Q_DECLARE_METATYPE(TPreparo)
Q_DECLARE_METATYPE(TVerificacoes)

class tst_GravacaoDiagnostico : public QObject {
    Q_OBJECT

public:
    // Held by pointer so that the database is made in initTestCase() and destroyed in
    // cleanupTestCase(), not with the test object.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    // Put in place of %ANT% in queries and answers. The case that inserts with a given key also
    // keeps that key here.
    int m_anterior = 0;  // a diagnosis a case seeded as the cow's previous one
    // Header used by the latest Semeia() call, whether made there or passed in; put in place of
    // %HS%.
    int m_cabecalhoSemeado = 0;

    Conexao& C() { return m_banco->C(); }
    // The phases are listed batch by batch, so with two phases per batch indexes 0 and 1 belong to
    // A and index 2 is the first of B.
    int A1() const { return m_fazenda.fases[0]; }
    int A2() const { return m_fazenda.fases[1]; }
    int B1() const { return m_fazenda.fases[2]; }
    // Cows are numbered from 1 and the list from 0: cow 21 is animais[20].
    int Vaca(int numero) const { return m_fazenda.animais[numero - 1]; }

    // Gives 0 when the cow has no row in the phase, the same value Registro() leaves in the record
    // to say so.
    int LinhaDe(int fase, int numero)
    {
        QSqlQuery q = C().Consulta(S("SELECT CDLOTEANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                                   {{S("F"), fase}, {S("A"), Vaca(numero)}});
        return q.next() ? q.value(0).toInt() : 0;
    }
    QDate DataIatf(int fase)
    {
        return ConsultaValor(C(), S("LOTEITEM"), S("DTIATF"), S("CDLOTEITEM = :F"), {{S("F"), fase}}).toDate();
    }
    // Works for tables whose generator is GEN_ plus the table name and whose key column is CD plus
    // the table name. The key is drawn before the insert so that it can be returned and linked to.
    int Novo(const char* tabela, QVariantMap valores)
    {
        const QString t = QLatin1String(tabela);
        const int chave = RetornaProximoCodigo(C(), S("GEN_") + t);
        valores.insert(S("CD") + t, chave);
        m_banco->Insere(t, S("CD") + t, valores);
        return chave;
    }
    // A stored diagnosis of the cow's row in the phase: header (new unless given), link, row.
    int Semeia(int fase, int numero, int rodada, int codigo, const QDate& data, QVariantMap outros = {},
               int cabecalho = 0)
    {
        // A header made here gets its date in the round 1 column whatever the round given, so a
        // case that seeds another round passes a header of its own making.
        if (cabecalho == 0)
            cabecalho = Novo("LOTEITEMDIAGNOSTICO", {{S("CDLOTEITEM"), fase}, {S("DTDIAGNOSTICODGI"), data}});
        // The link needs a cow row to point at, so the cow must already belong to the phase.
        const int vinculo = Novo("LOTEITEMDIAGNOSTICOANIMAL",
                                 {{S("CDLOTEITEMDIAGNOSTICO"), cabecalho}, {S("CDLOTEANIMAL"), LinhaDe(fase, numero)}});
        // These go in after the caller's extra columns and replace any of the same name, so the
        // link, code, round and date are the ones in the arguments.
        outros.insert(S("CDLOTEITEMDIAGNOSTICOANIMAL"), vinculo);
        outros.insert(S("CDDIAGNOSTICO"), codigo);
        outros.insert(S("NUMERODG"), rodada);
        outros.insert(S("DTDIAGNOSTICO"), data);
        m_cabecalhoSemeado = cabecalho;
        return Novo("DIAGNOSTICOANIMAL", outros);
    }
    // The record the screen builds for a cow of a phase (her row, her IATF date when she
    // has a row there), and the round's context as the screen loads it.
    void Registro(TPreparoGravacao& p, int fase, int numero, int codigo, const QDate& data, int dias = 0,
                  TEnumOrdemDiagnostico rodada = TEnumOrdemDiagnostico::DG1)
    {
        // Leaves the diagnosis key and the link key untouched, so a case that rewrites a stored
        // diagnosis sets both by hand after this call.
        p.d.OrdemDG = rodada;
        p.d.CdLoteItem = fase;
        p.d.CdAnimal = Vaca(numero);
        p.d.CdLoteAnimal = LinhaDe(fase, numero);
        // A cow without a row in the phase keeps an invalid IATF date, and with no such date the
        // save has no count of days to compare the gestation with.
        if (p.d.CdLoteAnimal > 0)
            p.d.DataIATF = DataIatf(fase);
        p.d.CdDiagnosticoAtual = codigo;
        p.d.DataDiagnosticoAtual = data;
        p.d.DiasGestacao = dias;
        // Reads the header as it stands now. Seed a diagnosis before calling Registro() if the
        // screen should know its header; what is changed later stays unknown to the record and the
        // context.
        Contexto(p, fase, rodada);
    }
    void Contexto(TPreparoGravacao& p, int fase, TEnumOrdemDiagnostico rodada)
    {
        // Goes through the same listing rule that loads a round's header, so the context agrees
        // with the stored rows instead of being typed into each case.
        const TCabecalhoDG cabecalho = ListagemDG::CarregaCabecalho(C(), fase, rodada);
        // Starts from empty values so that nothing from an earlier call on the same preparation
        // remains.
        p.contexto = {};
        p.contexto.Rodada = rodada;
        p.contexto.CdEstacao = m_fazenda.estacao;
        p.contexto.PossuiCabecalho = cabecalho.Existe;
        p.contexto.CdLoteItemDiagnostico = cabecalho.CdLoteItemDiagnostico;
        p.contexto.DataCabecalho = cabecalho.DtDiagnostico;
        p.contexto.CabecalhoGravado = cabecalho.Gravado;
        // The record carries the header key as well as the context, so a case that imitates a
        // screen without a header has to clear both.
        p.d.CdLoteItemDiagnostico = cabecalho.CdLoteItemDiagnostico;
    }

    // Must run after the save: %LA%, %DA%, %V% and %H% stand for keys that the save may only then
    // have put in the record. The closing percent sign keeps %H% from matching inside %HS%.
    QString Troca(QString texto, const TPreparoGravacao& p) const
    {
        const QList<QPair<const char*, int>> chaves{
            {"%LA%", p.d.CdLoteAnimal},        {"%DA%", p.d.CdDiagnosticoAnimal},
            {"%V%", p.d.CdLoteItemDiagnosticoAnimal}, {"%H%", p.d.CdLoteItemDiagnostico},
            {"%ANT%", m_anterior},             {"%HS%", m_cabecalhoSemeado},
            {"%A1%", A1()},                    {"%A2%", A2()},
            {"%B1%", B1()},
        };
        for (const auto& [marca, valor] : chaves)
            texto.replace(QLatin1String(marca), QString::number(valor));
        return texto;
    }
    // The record's answers and the requests left, as one line.
    static QString Retorno(const TPreparoGravacao& p)
    {
        // Compared with the expected line under the marker RETORNO. The two requests are printed
        // as 0 or 1, so the line shows which were carried out and cleared.
        return QStringLiteral("ordem=%1 origemDG=%2 anterior=%3 altera=%4 negativa=%5")
            .arg(p.d.OrdemInclusao)
            .arg(p.d.CdLoteItemOrigemDG)
            .arg(p.d.CdDiagnosticoAnterior)
            .arg(int(p.pedidos.Altera))
            .arg(int(p.pedidos.Negativa));
    }

private slots:
    // Two batches of ten cows use up cows 1 to 20 and leave 21 to 30 outside both. No diagnoses
    // are generated, so later cases may empty the diagnosis tables whole to get back to this
    // state.
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        FazendaSintetica::TParametros parametros;
        parametros.animais = 30;
        parametros.lotes = 2;
        parametros.fasesPorLote = 2;
        parametros.vacasPorFase = 10;
        parametros.comDiagnosticos = false;
        m_fazenda = FazendaSintetica::Constroi(C(), parametros);
        // Cow 21: registered as a heifer (3); cow 22 with no category at all.
        C().Executa(S("UPDATE ANIMAL SET CDTIPOANIMAL = 3 WHERE CDANIMAL = :A"), {{S("A"), Vaca(21)}});
        // Both changes are made once, before the first case opens its transaction, so the
        // rollbacks between cases do not undo them.
        C().Executa(S("UPDATE ANIMAL SET CDTIPOANIMAL = NULL WHERE CDANIMAL = :A"), {{S("A"), Vaca(22)}});
    }
    void cleanupTestCase() { m_banco.reset(); }

    void grava_data()
    {
        // The preparations are stored here and run later by grava(), inside its transaction. They
        // capture dg by value because this function has returned by then.
        QTest::addColumn<TPreparo>("preparo");
        QTest::addColumn<TVerificacoes>("verificacoes");
        const QDate dg = InicioA1.addDays(30);
        // The columns the save fills when it has to make the cow row itself. ORDEM comes out as 11
        // in the cases below because each phase starts with ten rows.
        const QString linhaCriada =
            S("SELECT CADASTRADOPELODG, CDSITUACAOANIMAL, CDTIPOANIMAL, TIPONASCIMENTO, ORDEM, CDLOTEITEMORIGEM "
              "FROM LOTEANIMAL WHERE CDLOTEANIMAL = %LA%");
        // NUMERODGORIGINAL is the round counted in the origin phase, NUMERODG the round in the
        // phase where the diagnosis is stored; the two can differ.
        const QString origem = S("SELECT ANIMALSEMORIGEM, CDLOTEITEMORIGEM, NUMERODGORIGINAL, NUMERODG, ORDEM, "
                                 "ORIGEMPRENHEZ FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %DA%");
        const QString prenhez = S("SELECT CDDIAGNOSTICO, ORIGEMPRENHEZ, DIASGESTACAO FROM DIAGNOSTICOANIMAL "
                                  "WHERE CDDIAGNOSTICOANIMAL = %DA%");

        // Cow 22 has no category, and the new row gets 7. The phase goes from 10 to 11 rows, and
        // the link must join the new cow row to the header of the save.
        QTest::newRow("cow in no batch of the season: row made by the diagnosis, without origin")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) { t.Registro(p, t.A1(), 22, 4, dg); })
            << TVerificacoes{{linhaCriada, S("1|4|7|E|11|null")},
                             {origem, S("1|null|null|1|1|0")},
                             {S("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %A1%"), S("11")},
                             {S("SELECT CDLOTEITEMDIAGNOSTICO, CDLOTEANIMAL FROM LOTEITEMDIAGNOSTICOANIMAL "
                                "WHERE CDLOTEITEMDIAGNOSTICOANIMAL = %V%"),
                              S("%H%|%LA%")},
                             {S("RETORNO"), S("ordem=1 origemDG=0 anterior=0 altera=0 negativa=0")}};
        // Category 3 is copied from the animal instead of the 7 given to a cow without one. She is
        // pregnant, but with no IATF date to compare with, the pregnancy origin stays 0.
        QTest::newRow("cow in no batch of the season keeps her registered category")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) { t.Registro(p, t.A1(), 21, 1, dg, 30); })
            << TVerificacoes{{linhaCriada, S("1|4|3|E|11|null")}, {origem, S("1|null|null|1|1|0")}};
        // The diagnosis is on 2024-10-09, 37 days after A1's IATF and before A2's on 2024-10-12,
        // so A1 is the origin. The row made in B1 points to A1 and leaves situation, category and
        // birth type null, unlike that of a cow from no batch.
        QTest::newRow("cow from an IATF of another batch's phase: origin columns")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Registro(p, t.B1(), 3, 1, dg.addDays(7), 37);
                   p.d.CdLoteItemOrigem = t.A1();
               })
            << TVerificacoes{{linhaCriada, S("1|null|null|null|11|%A1%")},
                             {origem, S("0|%A1%|1|1|1|0")},
                             {S("RETORNO"), S("ordem=1 origemDG=%A1% anterior=0 altera=0 negativa=0")}};
        // A1 already holds her round 1, so this diagnosis counts as 2 in the origin phase while it
        // is still round 1 in B1. The record names no origin phase here; the save finds A1 by
        // itself.
        QTest::newRow("origin phase diagnosed once already: the next round number of it")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Semeia(t.A1(), 3, 1, 4, dg);
                   t.Registro(p, t.B1(), 3, 1, dg.addDays(7), 37);
               })
            << TVerificacoes{{origem, S("0|%A1%|2|1|1|0")}};
        // On 2024-10-02 her latest insemination is A1's, the phase being diagnosed, so the origin
        // columns stay null. She already has a row there, and the phase must still count 10.
        QTest::newRow("latest insemination in the very phase diagnosed: no origin")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) { t.Registro(p, t.A1(), 2, 1, dg, 30); })
            << TVerificacoes{{origem, S("0|null|null|1|1|0")},
                             {S("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %A1%"), S("10")}};
        // On 2024-10-17 it is 45 days since the IATF, and a gestation of 30 days is too short to
        // come from it. The save writes origin 1 although the record does not ask for it.
        QTest::newRow("pregnant with fewer days than since the IATF: repasse")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Registro(p, t.A1(), 2, 1, InicioA1.addDays(45), 30);
               })
            << TVerificacoes{{prenhez, S("1|1|30")}};
        // The limit itself: 45 days of gestation against 45 since the IATF is not fewer, so the
        // origin the record brings, stored as 2, is kept.
        QTest::newRow("pregnant with as many days as since the IATF: the record's origin")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Registro(p, t.A1(), 2, 2, InicioA1.addDays(45), 45);
                   p.d.OrigemPrenhez = TEnumTipoPrenhez::tpPrenhaDeIAConvencional;
               })
            << TVerificacoes{{prenhez, S("2|2|45")}};
        // Same dates and days as the repasse case, 30 against 45, with the IATF date removed after
        // Registro() filled it: the comparison is not made and the origin stays 0.
        QTest::newRow("a record without IATF date never becomes repasse")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Registro(p, t.A1(), 2, 1, InicioA1.addDays(45), 30);
                   p.d.DataIATF = QDate();
               })
            << TVerificacoes{{prenhez, S("1|0|30")}};
        // A record that brings a diagnosis key rewrites that row. The score, the observation and
        // the order 7 are not set in the record and must survive; only the code, the origin and
        // the days change.
        QTest::newRow("an empty diagnosis saved again: its origin goes, days written as 0")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   const int chave = t.Semeia(t.A1(), 2, 1, 4, dg,
                                              {{S("ORIGEMPRENHEZ"), 0}, {S("DIASGESTACAO"), 12}, {S("ESCOREATUAL"), 3.5},
                                               {S("OBSERVACAO"), S("magra")}, {S("ORDEM"), 7}});
                   // The origin 0 and the 12 days seeded above must give way to null and 0, so
                   // that both columns are seen to be written.
                   t.Registro(p, t.A1(), 2, 5, dg);
                   p.d.CdDiagnosticoAnimal = chave;
                   QSqlQuery q = t.C().Consulta(
                       S("SELECT CDLOTEITEMDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %1")
                           .arg(chave));
                   q.next();
                   p.d.CdLoteItemDiagnosticoAnimal = q.value(0).toInt();
               })
            << TVerificacoes{{S("SELECT CDDIAGNOSTICO, ORIGEMPRENHEZ, DIASGESTACAO, ESCOREATUAL, OBSERVACAO, ORDEM "
                                "FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %DA%"),
                              S("5|null|0|3.5|magra|7")}};
        // The new diagnosis is 40 days after the previous one. Sixty days of gestation now were 20
        // then, and that is what the old row must receive, with the new code and origin. Both
        // requests are set: the rewrite wins and is cleared, the negation is left as it was.
        QTest::newRow("rewrite the previous diagnosis with this one")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.m_anterior = t.Semeia(t.A1(), 4, 1, 4, dg);
                   t.Registro(p, t.A2(), 4, 1, dg.addDays(40), 60, TEnumOrdemDiagnostico::DG1);
                   p.d.CdDiagnosticoAnimalAnterior = t.m_anterior;
                   p.d.OrigemPrenhez = TEnumTipoPrenhez::tpPrenhaDeRepasse;
                   p.pedidos.Altera = true;
                   p.pedidos.Negativa = true;
               })
            << TVerificacoes{{S("SELECT CDDIAGNOSTICO, ORIGEMPRENHEZ, DIASGESTACAO FROM DIAGNOSTICOANIMAL "
                                "WHERE CDDIAGNOSTICOANIMAL = %ANT%"),
                              S("1|1|20")},
                             {S("RETORNO"), S("ordem=1 origemDG=0 anterior=1 altera=0 negativa=1")}};
        // The earlier pregnancy becomes code 4 and loses its origin and its 30 days, as a row that
        // is not pregnant has neither. The request comes back cleared and the code written is
        // returned in the record.
        QTest::newRow("negate the previous diagnosis")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.m_anterior = t.Semeia(t.A1(), 4, 1, 1, dg, {{S("ORIGEMPRENHEZ"), 0}, {S("DIASGESTACAO"), 30}});
                   t.Registro(p, t.A2(), 4, 4, dg.addDays(40));
                   p.d.CdDiagnosticoAnimalAnterior = t.m_anterior;
                   p.pedidos.Negativa = true;
               })
            << TVerificacoes{{S("SELECT CDDIAGNOSTICO, ORIGEMPRENHEZ, DIASGESTACAO FROM DIAGNOSTICOANIMAL "
                                "WHERE CDDIAGNOSTICOANIMAL = %ANT%"),
                              S("4|null|null")},
                             {S("RETORNO"), S("ordem=1 origemDG=0 anterior=4 altera=0 negativa=0")}};
        // Registro() finds the seeded header, so the case then clears it from the context and from
        // the record. The save must come back to it instead of adding a second: the count stays 1
        // and the order follows the seeded 1.
        QTest::newRow("collective change finds the phase's header without one on screen")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Semeia(t.A1(), 5, 1, 4, dg, {{S("ORDEM"), 1}});
                   t.Registro(p, t.A1(), 6, 4, dg);
                   p.contexto.PossuiCabecalho = false;
                   p.contexto.CdLoteItemDiagnostico = 0;
                   p.d.CdLoteItemDiagnostico = 0;
                   p.coletiva = true;
               })
            << TVerificacoes{{S("SELECT COUNT(*), MIN(CDLOTEITEMDIAGNOSTICO) FROM LOTEITEMDIAGNOSTICO "
                                "WHERE CDLOTEITEM = %A1%"),
                              S("1|%HS%")},
                             {S("RETORNO"), S("ordem=2 origemDG=0 anterior=0 altera=0 negativa=0")}};
        // Nothing is seeded, so the header key is 0. The new header gets a date in the column of
        // round 1 and null in the other two.
        QTest::newRow("without the collective change a header key of 0 makes a header")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Registro(p, t.A1(), 6, 4, dg);
               })
            << TVerificacoes{{S("SELECT CDLOTEITEM, DTDIAGNOSTICODGI, DTDIAGNOSTICODGII, DTDIAGNOSTICODGIII "
                                "FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEMDIAGNOSTICO = %H%"),
                              S("%A1%|2024-10-02|null|null")}};
        // All three diagnoses share one header. Round 2 already reaches order 5, so the next is 6,
        // whatever round 1 holds. Saving round 2 fills that round's empty date and leaves the date
        // of round 1 alone.
        QTest::newRow("next order in the header and round; a new round starts at 1")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   const int h = t.Novo("LOTEITEMDIAGNOSTICO", {{S("CDLOTEITEM"), t.A1()}, {S("DTDIAGNOSTICODGI"), dg}});
                   t.Semeia(t.A1(), 1, 1, 4, dg, {{S("ORDEM"), 1}}, h);
                   t.Semeia(t.A1(), 2, 1, 4, dg, {{S("ORDEM"), 2}}, h);
                   t.Semeia(t.A1(), 3, 2, 4, dg.addDays(30), {{S("ORDEM"), 5}}, h);
                   t.Registro(p, t.A1(), 7, 4, dg.addDays(30), 0, TEnumOrdemDiagnostico::DG2);
               })
            << TVerificacoes{// Her latest insemination by then is that of A2.
                             {S("RETORNO"), S("ordem=6 origemDG=%A2% anterior=0 altera=0 negativa=0")},
                             {S("SELECT DTDIAGNOSTICODGI, DTDIAGNOSTICODGII FROM LOTEITEMDIAGNOSTICO "
                                "WHERE CDLOTEITEMDIAGNOSTICO = %H%"),
                              S("2024-10-02|2024-11-01")},
                             {S("SELECT NUMERODG FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %DA%"), S("2")}};
        // The context is loaded with 2024-10-02 before the row is changed to 2024-10-05, so the
        // two differ on purpose and the stored date tells whether a statement was sent.
        QTest::newRow("header saved with the round's date on screen: left alone")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Semeia(t.A1(), 1, 1, 4, dg);
                   t.Registro(p, t.A1(), 2, 4, dg);
                   // Changed under the screen: a header statement would write the screen's date back.
                   t.C().Executa(S("UPDATE LOTEITEMDIAGNOSTICO SET DTDIAGNOSTICODGI = '2024-10-05' "
                                   "WHERE CDLOTEITEMDIAGNOSTICO = %1").arg(t.m_cabecalhoSemeado));
               })
            << TVerificacoes{{S("SELECT DTDIAGNOSTICODGI FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEMDIAGNOSTICO = %H%"),
                              S("2024-10-05")}};
        // The header holds 2024-10-02 and the record brings 2024-10-03: the save writes the
        // record's date over the stored one.
        QTest::newRow("header saved with another date: the round's column rewritten")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Semeia(t.A1(), 1, 1, 4, dg);
                   t.Registro(p, t.A1(), 2, 4, dg.addDays(1));
               })
            << TVerificacoes{{S("SELECT DTDIAGNOSTICODGI FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEMDIAGNOSTICO = %H%"),
                              S("2024-10-03")}};
        // A key in the record would normally mean rewriting that row; IncluindoComCodigo makes it
        // an insert. The key is also kept in m_anterior, so the check compares with the one drawn
        // here and not with whatever the record holds after the save.
        QTest::newRow("collective change with a key given: inserted with that key")
            << TPreparo([dg](tst_GravacaoDiagnostico& t, TPreparoGravacao& p) {
                   t.Registro(p, t.A1(), 8, 6, dg);
                   p.d.CdDiagnosticoAnimal = RetornaProximoCodigo(t.C(), S("GEN_DIAGNOSTICOANIMAL"));
                   t.m_anterior = p.d.CdDiagnosticoAnimal;
                   p.d.IncluindoComCodigo = true;
                   p.d.Ciclicidade = S("N");
                   p.d.Observacao = S("ciclando pouco");
                   p.d.EscoreAtual = 2.75;
                   p.d.CdReponsavelDiagnostico = 2;
                   p.d.DgSemConfirmacao = true;
                   p.coletiva = true;
               })
            << TVerificacoes{{S("SELECT CDDIAGNOSTICOANIMAL, CDDIAGNOSTICO, CICLICIDADE, OBSERVACAO, ESCOREATUAL, "
                                "CDRESPONSAVELDIAGNOSTICO, DIAGNOSTICOSEMCONFIRMACAO, DIASGESTACAO "
                                "FROM DIAGNOSTICOANIMAL WHERE CDLOTEITEMDIAGNOSTICOANIMAL = %V%"),
                              S("%ANT%|6|N|ciclando pouco|2.75|2|1|null")}};
    }
    void grava()
    {
        QFETCH(TPreparo, preparo);
        QFETCH(TVerificacoes, verificacoes);
        // The same object runs every data row, so keys left by the previous case must not reach
        // this one's placeholders.
        m_anterior = m_cabecalhoSemeado = 0;
        // Opened before the preparation so that the seeds are undone together with what the save
        // writes. The rollback hangs on a scope object because a failing QCOMPARE returns from the
        // function at once.
        C().IniciaTransacao();
        // Rolled back however the case ends.
        const std::unique_ptr<Conexao, void (*)(Conexao*)> desfaz(&C(), [](Conexao* c) { c->Desfaz(); });
        TPreparoGravacao p;
        preparo(*this, p);
        GravacaoDiagnostico::GravaDiagnostico(C(), p.d, p.contexto, p.pedidos, p.coletiva);
        QVERIFY(C().EmTransacao());  // inside the caller's transaction: left to the caller
        // RETORNO is a marker and not a query: it asks for the record's answers instead of a row.
        // Everything else runs on the same connection, which sees the rows not yet committed.
        for (const auto& [consulta, esperado] : verificacoes) {
            const QString obtido = consulta == QLatin1String("RETORNO") ? Retorno(p) : Um(C(), Troca(consulta, p));
            QCOMPARE(obtido, Troca(esperado, p));
        }
    }

    // A cow row gets at most one diagnosis a round, whoever asks: a second one is refused
    // before anything is written, and the record and the requests stay as they came.
    void segundoDiagnosticoDaRodadaRecusado_data()
    {
        // The two flags choose how the second diagnosis comes in: with a key already drawn, or
        // without its link, when the save has to recognise the round from the cow row alone.
        QTest::addColumn<bool>("comCodigo");
        QTest::addColumn<bool>("semVinculo");
        QTest::newRow("new diagnosis on the same link") << false << false;
        QTest::newRow("key given by the collective change") << true << false;
        QTest::newRow("same cow row, link not passed") << false << true;
    }
    void segundoDiagnosticoDaRodadaRecusado()
    {
        QFETCH(bool, comCodigo);
        QFETCH(bool, semVinculo);
        const QDate dg = InicioA1.addDays(30);
        // Cow 9 holds the diagnosis that blocks the save. Cow 10's serves as the previous one to
        // negate, so that a request acted on too early would show.
        const int existente = Semeia(A1(), 9, 1, 1, dg, {{S("ORIGEMPRENHEZ"), 0}, {S("DIASGESTACAO"), 30}});
        m_anterior = Semeia(A1(), 10, 1, 1, dg, {{S("ORIGEMPRENHEZ"), 0}, {S("DIASGESTACAO"), 30}});
        TPreparoGravacao p;
        Registro(p, A1(), 9, 4, dg);
        QSqlQuery q = C().Consulta(
            S("SELECT CDLOTEITEMDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %1").arg(existente));
        q.next();
        // With 0 the record looks like one for a cow not yet diagnosed in the phase.
        p.d.CdLoteItemDiagnosticoAnimal = semVinculo ? 0 : q.value(0).toInt();
        if (comCodigo) {
            p.d.CdDiagnosticoAnimal = RetornaProximoCodigo(C(), S("GEN_DIAGNOSTICOANIMAL"));
            p.d.IncluindoComCodigo = true;
        }
        p.d.CdDiagnosticoAnimalAnterior = m_anterior;
        p.pedidos.Negativa = true;
        const TDiagnostico antes = p.d;
        // The sum of codes catches what the counts cannot: the two seeded rows add up to 2, and
        // negating cow 10's would make 5 with the same number of rows.
        const QString tabelas = S("SELECT (SELECT COUNT(*) FROM DIAGNOSTICOANIMAL), (SELECT COUNT(*) FROM "
                                  "LOTEITEMDIAGNOSTICOANIMAL), (SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICO), "
                                  "(SELECT SUM(CDDIAGNOSTICO) FROM DIAGNOSTICOANIMAL) FROM RDB$DATABASE");
        const QString estado = Um(C(), tabelas);
        try {
            // No transaction is open here, unlike in grava(), so the save has to manage its own
            // and leave none behind.
            GravacaoDiagnostico::GravaDiagnostico(C(), p.d, p.contexto, p.pedidos);
            QFAIL("a second diagnosis of the round was saved");
        } catch (const ErroParaUsuario& e) {
            QCOMPARE(e.Mensagem(), S("MSG129"));
        }
        QCOMPARE(Um(C(), tabelas), estado);
        QCOMPARE(p.d.CdLoteItemDiagnosticoAnimal, antes.CdLoteItemDiagnosticoAnimal);
        QCOMPARE(p.d.CdDiagnosticoAnimal, antes.CdDiagnosticoAnimal);
        // The request stays with the refused record; it is not acted on.
        QVERIFY(p.pedidos.Negativa);
        QVERIFY(!C().EmTransacao());
        // The seeds were not made inside a transaction, so they are removed by hand for the next
        // data row. Diagnoses go first, then the links they point to, then the headers.
        C().Executa(S("DELETE FROM DIAGNOSTICOANIMAL"));
        C().Executa(S("DELETE FROM LOTEITEMDIAGNOSTICOANIMAL"));
        C().Executa(S("DELETE FROM LOTEITEMDIAGNOSTICO"));
    }

    // A statement refused after the cow row, the header and the link were written (the
    // observation is longer than the column): the save's own transaction leaves nothing,
    // and the record keeps none of the keys it was given meanwhile.
    void recusaNoMeioNaoDeixaNada()
    {
        TPreparoGravacao p;
        // Cow 23 is in no batch, so the save has to make her row in the phase before the header,
        // the link and the diagnosis, and there is something of each to undo.
        Registro(p, A1(), 23, 4, InicioA1.addDays(30));
        p.d.Observacao = QString(700, u'x');
        const TDiagnostico antes = p.d;
        const QString tabelas =
            S("SELECT (SELECT COUNT(*) FROM LOTEANIMAL), (SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICO), "
              "(SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICOANIMAL), (SELECT COUNT(*) FROM DIAGNOSTICOANIMAL) "
              "FROM RDB$DATABASE");
        const QString estado = Um(C(), tabelas);
        QVERIFY_THROWS_EXCEPTION(ErroBanco,
                                 GravacaoDiagnostico::GravaDiagnostico(C(), p.d, p.contexto, p.pedidos));
        QVERIFY(!C().EmTransacao());
        QCOMPARE(Um(C(), tabelas), estado);
        // The keys are back to what the record held before the call. A key left from rows rolled
        // back would send the next save of this record to rows that do not exist.
        QCOMPARE(p.d.CdLoteAnimal, 0);
        QCOMPARE(p.d.CdLoteItemDiagnostico, antes.CdLoteItemDiagnostico);
        QCOMPARE(p.d.CdLoteItemDiagnosticoAnimal, 0);
        QCOMPARE(p.d.CdDiagnosticoAnimal, 0);
    }

    // On its own transaction the save commits: another connection sees the rows.
    void gravaEmTransacaoPropria()
    {
        TPreparoGravacao p;
        Registro(p, A1(), 24, 4, InicioA1.addDays(30));
        GravacaoDiagnostico::GravaDiagnostico(C(), p.d, p.contexto, p.pedidos);
        QVERIFY(!C().EmTransacao());
        // A separate connection sees committed rows only; reading through C() would not tell a
        // commit from a change still pending.
        auto outra = C().Clona();
        outra->Abre();
        QCOMPARE(Um(*outra, S("SELECT CDDIAGNOSTICO FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %1")
                                .arg(p.d.CdDiagnosticoAnimal)),
                 S("4"));
        outra->Fecha();
        C().Executa(S("DELETE FROM DIAGNOSTICOANIMAL"));
        C().Executa(S("DELETE FROM LOTEITEMDIAGNOSTICOANIMAL"));
        C().Executa(S("DELETE FROM LOTEITEMDIAGNOSTICO"));
        // The save also made a row for cow 24 in A1. It goes last, after the link that points to
        // it, and the phase is back to its ten rows.
        C().Executa(S("DELETE FROM LOTEANIMAL WHERE CADASTRADOPELODG = 1"));
    }

    void auxiliares()
    {
        const QDate dg = InicioA1.addDays(30);
        C().IniciaTransacao();
        const int h = Novo("LOTEITEMDIAGNOSTICO", {{S("CDLOTEITEM"), A1()}, {S("DTDIAGNOSTICODGI"), dg}});
        // With no diagnosis in the header the order starts at 1. Once one of order 4 is seeded,
        // round 1 continues at 5, while round 2 of the same header still starts at 1.
        QCOMPARE(GravacaoDiagnostico::RetornaProximaOrdemDG(C(), h, TEnumOrdemDiagnostico::DG1), 1);
        const int d1 = Semeia(A1(), 1, 1, 1, dg, {{S("ORDEM"), 4}, {S("ANIMALSEMORIGEM"), 1}}, h);
        QCOMPARE(GravacaoDiagnostico::RetornaProximaOrdemDG(C(), h, TEnumOrdemDiagnostico::DG1), 5);
        QCOMPARE(GravacaoDiagnostico::RetornaProximaOrdemDG(C(), h, TEnumOrdemDiagnostico::DG2), 1);
        QSqlQuery q = C().Consulta(
            S("SELECT CDLOTEITEMDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL WHERE CDDIAGNOSTICOANIMAL = %1").arg(d1));
        q.next();
        const int vinculo = q.value(0).toInt();
        // Marked without origin at round 1: so at rounds 1 to 3, not for another link.
        QVERIFY(GravacaoDiagnostico::PossuiDiagnosticoSemOrigem(C(), vinculo, 1));
        QVERIFY(GravacaoDiagnostico::PossuiDiagnosticoSemOrigem(C(), vinculo, 3));
        QVERIFY(!GravacaoDiagnostico::PossuiDiagnosticoSemOrigem(C(), vinculo + 1000, 3));
        // With the marked diagnosis moved to round 2, asking for round 1 must find nothing: the
        // search takes rounds up to the one given and none after it.
        C().Executa(S("UPDATE DIAGNOSTICOANIMAL SET NUMERODG = 2 WHERE CDDIAGNOSTICOANIMAL = %1").arg(d1));
        QVERIFY(!GravacaoDiagnostico::PossuiDiagnosticoSemOrigem(C(), vinculo, 1));
        // A pregnant rewrite counts the days back to the row's own date.
        GravacaoDiagnostico::AtualizaDiagnosticoAnterior(C(), 3, d1, 50, TEnumTipoPrenhez::tpPrenhaDeIAConvencional,
                                                         dg.addDays(25));
        // The row is dated 25 days before the date passed, so 50 days of gestation become 25; the
        // origin given is stored as 2.
        QCOMPARE(Um(C(), S("SELECT CDDIAGNOSTICO, ORIGEMPRENHEZ, DIASGESTACAO FROM DIAGNOSTICOANIMAL "
                           "WHERE CDDIAGNOSTICOANIMAL = %1").arg(d1)),
                 S("3|2|25"));
        // Takes back the header, the link and the diagnosis seeded above, so no deletes are needed
        // here.
        C().Desfaz();
    }
};

// Runs on a core application without a GUI, which is enough as no widget is created. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_GravacaoDiagnostico)
#include "tst_GravacaoDiagnostico.moc"
