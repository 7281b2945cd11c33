/*
 * Checks the queries and rules about a batch's phases: the name a phase gets, the handling steps
 * done in it, the diagnosis totals, the batch listing and the date checks between phases. Before
 * each test the database is emptied and a fresh season is created, under which the tests build
 * batch, phase, animal row, header and diagnosis, in that order, since each needs the key of an
 * earlier one. Rules that talk to the user run against a scripted message service, which supplies
 * the answer and records what was shown. The last test covers the map from step to table columns
 * and needs no rows.
 */
#include "support/FazendaTeste.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/ConsultasFase.h"
#include "core/db/Excecoes.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QTest>

using M = TEnumTipoManejo;

// Lets the set travel through QTest::addColumn and QFETCH, which store values as meta types. It
// has to stand at global scope, before the first use in the data function.
Q_DECLARE_METATYPE(TTipoManejoSet)

class tst_ConsultasFase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nomeDaFase();
    void faseInexistente();
    void manejosDaFase();
    void manejoRegistrado();
    void manejoRegistradoEmMuitasLinhas();
    void verificaManejos_data();
    void verificaManejos();
    void verificaManejosRespostaSim();
    void inseminadosEImplantePrecoce();
    void totalizaDG();
    void totalizaDGSoSemOrigem();
    void listagemDoLote();
    void loteItemPorOrdem();
    void validaDataIatf();
    void validaDataImplante();
    void camposPorManejo();

private:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Key of the season made by init(); it is valid for the current test only, as the next cleanup
    // removes that season.
    int m_estacao = 0;
};

void tst_ConsultasFase::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
}

void tst_ConsultasFase::init()
{
    // Cleaning must come first, or the season just created would be deleted with the rest.
    m_banco->Limpa();
    m_estacao = m_banco->Estacao(QStringLiteral("2024/2025"));
}

// The name follows from the data around the phase. As rows and headers are added, the same phase
// f1 goes from PLS to PLC, IATF1 and finally DG1, though the test does not touch the phase's own
// row.
void tst_ConsultasFase::nomeDaFase()
{
    const int lote = m_banco->Lote(m_estacao, QStringLiteral("Lote Norte"));
    const int f1 = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    auto fase = RetornaFaseLote(ConexaoFazendaAtual(), f1);
    QVERIFY(fase);
    QCOMPARE(fase->NomeFase, QStringLiteral("PLS"));
    QCOMPARE(fase->CdLote, lote);
    QCOMPARE(fase->NomeLote, QStringLiteral("Lote Norte"));
    QCOMPARE(fase->NomeEstacao, QStringLiteral("2024/2025"));

    m_banco->Linha(f1, 0);   // a blank row has no animal
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f1)->NomeFase, QStringLiteral("PLS"));
    const int vaca = m_banco->Animal(QStringLiteral("1"));
    const int linha = m_banco->Linha(f1, vaca);
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f1)->NomeFase, QStringLiteral("PLC"));
    // One row with CDPARTIDASEMENIATF filled is enough to turn PLC into IATF1.
    m_banco->C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET CDPARTIDASEMENIATF = 3 WHERE CDLOTEANIMAL = :L"),
                         {{QStringLiteral("L"), linha}});
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f1)->NomeFase, QStringLiteral("IATF1"));

    const int f2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1));
    // The second phase has no rows yet and is already IATF2: the number counts the phases of the
    // batch up to this one.
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f2)->NomeFase, QStringLiteral("IATF2"));
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f1)->NomeFase, QStringLiteral("IATF1"));   // later phases do not count
    // A dated header makes a DG name just for its own phase, so f2 stays IATF2 until it gets a
    // dated header itself.
    m_banco->Cabecalho(f1, QDate(2024, 1, 30));
    m_banco->Cabecalho(f1);   // a header without a date does not count
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f2)->NomeFase, QStringLiteral("IATF2"));
    m_banco->Cabecalho(f2, QDate(2024, 2, 28));
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f2)->NomeFase, QStringLiteral("DG2"));
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), f1)->NomeFase, QStringLiteral("DG1"));

    // A second phase without any insemination still counts its phases.
    const int outroLote = m_banco->Lote(m_estacao);
    const int g1 = m_banco->Fase(outroLote, 1, QDate(2024, 1, 1));
    const int g2 = m_banco->Fase(outroLote, 2, QDate(2024, 2, 1));
    // The cow is in the first phase without any semen recorded, and the second phase has no rows;
    // it is still named IATF2, not PLS or PLC.
    m_banco->Linha(g1, vaca);
    QCOMPARE(RetornaFaseLote(ConexaoFazendaAtual(), g2)->NomeFase, QStringLiteral("IATF2"));
}

void tst_ConsultasFase::faseInexistente()
{
    // A key with no phase gives an empty result instead of an exception.
    QVERIFY(!RetornaFaseLote(ConexaoFazendaAtual(), 123456));
}

void tst_ConsultasFase::manejosDaFase()
{
    const int lote = m_banco->Lote(m_estacao);
    // A step counts when both its product or status and its date are filled. The first luteolysis
    // lacks the date and the second the product, so both are missing from the expected set.
    const int f = m_banco->Fase(lote, 1, QDate(2024, 1, 20),
                                {{QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("DTIMPLANTE"), QDate(2024, 1, 1)},
                                 {QStringLiteral("CDPRODUTOLUTEOLISE1"), 2},   // no date
                                 {QStringLiteral("DTLUTEOLISE2"), QDate(2024, 1, 8)},   // no product
                                 {QStringLiteral("CDPRODUTOESTIMULOOVULATORIO"), 3},
                                 {QStringLiteral("DTESTIMULOOVULATORIO"), QDate(2024, 1, 9)},
                                 {QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("RN")},
                                 {QStringLiteral("DTRETIRADA"), QDate(2024, 1, 9)},
                                 {QStringLiteral("CDREPRODUTORIATF"), 4},
                                 {QStringLiteral("DTIMPLANTEPRECOCE"), QDate(2024, 2, 1)}});
    const TTipoManejoSet manejos = RetornaManejosLoteItem(ConexaoFazendaAtual(), f);
    // DTIMPLANTEPRECOCE is filled on the phase, yet the early implant is not reported. Iatf is,
    // with CDREPRODUTORIATF filled and the phase's own date.
    QCOMPARE(manejos, (TTipoManejoSet{M::tmImplante, M::tmEOV, M::tmRetirada, M::tmIatf}));
    QCOMPARE(QuantidadeManejos(manejos), 4);
    // An unknown phase gives an empty set, the same answer as a phase with no steps.
    QVERIFY(RetornaManejosLoteItem(ConexaoFazendaAtual(), 999999).Vazio());
}

void tst_ConsultasFase::manejoRegistrado()
{
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1));
    // The rows have no animal (key 0): the check looks at the step columns of the row and does not
    // need one.
    const int nada = m_banco->Linha(f, 0);
    const int implante = m_banco->Linha(f, 0, {{QStringLiteral("CDPRODUTOIMPLANTE"), 5}});
    const int retirada = m_banco->Linha(f, 0, {{QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("PA")}});
    const int precoce = m_banco->Linha(f, 0, {{QStringLiteral("DTIMPLANTEPRECOCE"), QDate(2024, 1, 2)}});
    // This row names both columns without a value that counts, so it must be treated like one
    // where they were never filled.
    const int zero = m_banco->Linha(f, 0, {{QStringLiteral("CDPRODUTOIMPLANTE"), QVariant()},
                                           {QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("")}});

    QVERIFY(!PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, TListaChaves{nada, retirada, zero}));
    // One matching row among those given is enough for a yes.
    QVERIFY(PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, TListaChaves{nada, implante}));
    // One matching step is enough too: the row has a removal but no luteolysis.
    QVERIFY(PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmLuteolise1, M::tmRetirada}, TListaChaves{retirada}));
    QVERIFY(!PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmRetirada}, TListaChaves{zero}));
    QVERIFY(PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplantePrecoce}, TListaChaves{precoce}));
    // With no steps or no rows to look at, the answer is no, and an empty key list must not turn
    // into a broken IN () clause.
    QVERIFY(!PossuiManejoRegistrado(ConexaoFazendaAtual(), {}, TListaChaves{implante}));
    QVERIFY(!PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, TListaChaves{}));
    // This overload takes the keys as text separated by commas.
    QVERIFY(PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, QStringLiteral("%1,%2").arg(nada).arg(implante)));
    // Text that is not a list of whole numbers is refused with an exception before it can become
    // part of a condition.
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema,
                             PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, QStringLiteral("1) OR (1=1")));
}

void tst_ConsultasFase::manejoRegistradoEmMuitasLinhas()
{
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1));
    const int implante = m_banco->Linha(f, 0, {{QStringLiteral("CDPRODUTOIMPLANTE"), 5}});
    TListaChaves chaves;
    // Thousands of keys that match no row come first, so a search that stopped early would miss
    // the real one appended at the end.
    for (int i = 0; i < 3200; ++i)
        chaves.append(900000 + i);
    QVERIFY(!PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, chaves));
    chaves.append(implante);   // in the third statement
    QVERIFY(PossuiManejoRegistrado(ConexaoFazendaAtual(), {M::tmImplante}, chaves));
}

void tst_ConsultasFase::verificaManejos_data()
{
    QTest::addColumn<TTipoManejoSet>("manejos");
    // Each letter becomes one row, so the length of the text decides between the singular and the
    // plural message.
    QTest::addColumn<QString>("linhas");   // which rows: i implant only, r implant and removal, n nothing
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("mensagem");
    // Tells a Yes/No question from a plain notice with Ok; it is not looked at when no message is
    // expected.
    QTest::addColumn<bool>("pergunta");

    const QString semImplanteUm = QStringLiteral(
        "O animal selecionado não possui o manejo \"Implante\" realizado.\r"
        "Para realizar o manejo selecionado, realize primeiro o implante neste animal.");
    const QString semImplanteVarios = QStringLiteral(
        "Os animais selecionados não possuem o manejo \"Implante\" realizado.\r"
        "Para realizar os manejos selecionados, realize primeiro o implante neste animal.");
    const QString semRetiradaUm = QStringLiteral(
        "O animal selecionado não possui o manejo \"Retirada\" realizado.\r"
        "Deseja executar a IATF para este animal mesmo assim?");
    const QString semRetiradaVarios = QStringLiteral(
        "Existem animais selecionados que não possuem o manejo \"Retirada\" realizado.\r"
        "Deseja executar a IATF para estes animais mesmo assim?");
    const QString semIatfUm = QStringLiteral(
        "O animal selecionado não possui o manejo \"Iatf\" realizado.\r"
        "Para realizar o manejo selecionado, realize primeiro a iatf neste animal.");

    // With no step requested there is nothing to require, so the check passes in silence even
    // though the row has no implant.
    QTest::newRow("empty set") << TTipoManejoSet{} << "n" << true << "" << false;
    // A missing implant is a refusal with Ok only; the user cannot choose to go on.
    QTest::newRow("removal without implant, one row") << TTipoManejoSet{M::tmRetirada} << "n" << false << semImplanteUm << false;
    QTest::newRow("two steps without implant, two rows")
        << TTipoManejoSet{M::tmRetirada, M::tmIatf} << "nn" << false << semImplanteVarios << false;
    // One row with the implant lets the whole selection through, and the row without it raises no
    // message.
    QTest::newRow("one of the rows has the implant") << TTipoManejoSet{M::tmRetirada} << "ni" << true << "" << false;
    // A missing removal is a question rather than a refusal, so here the scripted No is what makes
    // the result false.
    QTest::newRow("insemination without removal: asked, No")
        << TTipoManejoSet{M::tmIatf} << "i" << false << semRetiradaUm << true;
    QTest::newRow("insemination without removal, two rows: asked, No")
        << TTipoManejoSet{M::tmIatf} << "ii" << false << semRetiradaVarios << true;
    // The implant is part of the same request, so its absence from the row is accepted; the
    // removal is in neither place and is still asked about.
    QTest::newRow("implant and insemination: the removal question")
        << TTipoManejoSet{M::tmImplante, M::tmIatf} << "n" << false << semRetiradaUm << true;
    // The removal requested in the same set counts as done, which avoids the question.
    QTest::newRow("insemination and removal together") << TTipoManejoSet{M::tmRetirada, M::tmIatf} << "i" << true << ""
                                                       << false;
    QTest::newRow("insemination, removal done") << TTipoManejoSet{M::tmIatf} << "r" << true << "" << false;
    // The early implant depends on the insemination: implant and removal on the row are not
    // enough, and the refusal is final.
    QTest::newRow("early implant without insemination")
        << TTipoManejoSet{M::tmImplantePrecoce} << "r" << false << semIatfUm << false;
    // Here the set itself supplies insemination and removal and the row supplies the implant, so
    // all the rules are met.
    QTest::newRow("early implant with insemination in the set")
        << TTipoManejoSet{M::tmImplantePrecoce, M::tmIatf, M::tmRetirada} << "i" << true << "" << false;
}

void tst_ConsultasFase::verificaManejos()
{
    QFETCH(TTipoManejoSet, manejos);
    QFETCH(QString, linhas);
    QFETCH(bool, resultado);
    QFETCH(QString, mensagem);
    QFETCH(bool, pergunta);
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1));
    TListaChaves chaves;
    // An r passes both conditions and gets implant and removal; an i gets the implant alone, and
    // an n nothing.
    for (QChar c : linhas) {
        QVariantMap valores;
        if (c != QLatin1Char('n'))
            valores.insert(QStringLiteral("CDPRODUTOIMPLANTE"), 1);
        if (c == QLatin1Char('r'))
            valores.insert(QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("RN"));
        chaves.append(m_banco->Linha(f, 0, valores));
    }
    ServicoMensagensRoteirizado mensagens;
    // The answer must be scripted before the call, because the question comes up inside it. No is
    // scripted for every data row; whether a question was really asked is judged from the recorded
    // buttons.
    mensagens.RespondeMensagem(TBotaoMensagem::Nao);
    QCOMPARE(VerificaManejosRealizados(ConexaoFazendaAtual(), manejos, chaves), resultado);
    if (mensagem.isEmpty()) {
        QVERIFY(mensagens.Exibidas().isEmpty());
    } else {
        // Comparing with a list of one text also proves that no second message followed the first.
        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        const TBotoesMensagem botoes = mensagens.Exibidas().first().botoes;
        // The explicit TBotoesMensagem gives both branches of the conditional the same flags type.
        QCOMPARE(botoes, pergunta ? (TBotaoMensagem::Sim | TBotaoMensagem::Nao) : TBotoesMensagem(TBotaoMensagem::Ok));
    }
}

void tst_ConsultasFase::verificaManejosRespostaSim()
{
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1));
    const int linha = m_banco->Linha(f, 0, {{QStringLiteral("CDPRODUTOIMPLANTE"), 1}});
    ServicoMensagensRoteirizado mensagens;
    mensagens.RespondeMensagem(TBotaoMensagem::Sim);
    // Yes turns the same situation that gave false in verificaManejos into true. The single key is
    // passed as text here.
    QVERIFY(VerificaManejosRealizados(ConexaoFazendaAtual(), {M::tmIatf}, QString::number(linha)));
    QCOMPARE(mensagens.Exibidas().size(), 1);
    // Yes goes on to the next rule.
    mensagens.Limpa();
    mensagens.RespondeMensagem(TBotaoMensagem::Sim);
    // After the Yes, the early-implant rule finds the insemination in the set and stays silent, so
    // the count remains 1.
    QVERIFY(VerificaManejosRealizados(ConexaoFazendaAtual(), {M::tmIatf, M::tmImplantePrecoce}, TListaChaves{linha}));
    QCOMPARE(mensagens.Exibidas().size(), 1);
}

void tst_ConsultasFase::inseminadosEImplantePrecoce()
{
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1));
    // A row that exists but has a null CDREPRODUTORIATF does not count as inseminated.
    m_banco->Linha(f, 0, {{QStringLiteral("CDREPRODUTORIATF"), QVariant()}});
    QVERIFY(!PossuiInseminados(ConexaoFazendaAtual(), f));
    QVERIFY(!PossuiImplantePrecoce(ConexaoFazendaAtual(), f));
    // The two facts are put on separate rows; each query needs just one row of the phase that has
    // its column filled.
    m_banco->Linha(f, 0, {{QStringLiteral("CDREPRODUTORIATF"), 3}});
    m_banco->Linha(f, 0, {{QStringLiteral("DTIMPLANTEPRECOCE"), QDate(2024, 2, 1)}});
    QVERIFY(PossuiInseminados(ConexaoFazendaAtual(), f));
    QVERIFY(PossuiImplantePrecoce(ConexaoFazendaAtual(), f));
}

void tst_ConsultasFase::totalizaDG()
{
    const int lote = m_banco->Lote(m_estacao);
    const int outroLote = m_banco->Lote(m_estacao);
    const int f = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int fOutra = m_banco->Fase(outroLote, 1, QDate(2023, 12, 1));
    const int cab = m_banco->Cabecalho(f, QDate(2024, 2, 1));
    // Returns the key of the new row, not of the animal, because Vinculo joins a header to a row.
    // Every cow gets the number v, so the totals cannot depend on distinct numbers.
    auto vaca = [this](int fase) { return m_banco->Linha(fase, m_banco->Animal(QStringLiteral("v"))); };

    // A header alone gives no total; there must be a diagnosis of that round.
    QVERIFY(!TotalizaDG(ConexaoFazendaAtual(), f, TEnumOrdemDiagnostico::DG1));
    // Two cows of the phase, one without origin, one whose diagnosis originates elsewhere.
    m_banco->Diagnostico(m_banco->Vinculo(cab, vaca(f)), QDate(2024, 2, 3), 1);
    m_banco->Diagnostico(m_banco->Vinculo(cab, vaca(f)), QDate(2024, 2, 1), 4);
    m_banco->Diagnostico(m_banco->Vinculo(cab, vaca(f)), QDate(2024, 2, 2), 4, {{QStringLiteral("ANIMALSEMORIGEM"), 1}});
    m_banco->Diagnostico(m_banco->Vinculo(cab, vaca(f)), QDate(2024, 2, 2), 1,
                         {{QStringLiteral("NUMERODGORIGINAL"), 1}, {QStringLiteral("CDLOTEITEMORIGEM"), fOutra}});
    // Round 2 is another round.
    m_banco->Diagnostico(m_banco->Vinculo(cab, vaca(f)), QDate(2024, 1, 15), 1, {{QStringLiteral("NUMERODG"), 2}});
    // A cow of another phase whose diagnosis originates from this one, round 1.
    const int cabOutra = m_banco->Cabecalho(fOutra, QDate(2024, 1, 20));
    // Recorded as round 2 in the other phase, but its original round is 1 and its origin is this
    // phase, so it belongs to this phase's first total.
    m_banco->Diagnostico(m_banco->Vinculo(cabOutra, vaca(fOutra)), QDate(2024, 1, 25), 1,
                         {{QStringLiteral("NUMERODG"), 2}, {QStringLiteral("NUMERODGORIGINAL"), 1},
                          {QStringLiteral("CDLOTEITEMORIGEM"), f}});

    auto total = TotalizaDG(ConexaoFazendaAtual(), f, TEnumOrdemDiagnostico::DG1);
    QVERIFY(total);
    // The earliest date among the diagnoses counted: 25 January comes from the cow in the other
    // phase. The 15 January one is earlier still but belongs to round 2.
    QCOMPARE(total->DataDG, QDate(2024, 1, 25));
    QCOMPARE(total->QtdeMatrizesSemOrigem, 1);
    QCOMPARE(total->QtdeMatrizesOriundasOutrosLotes, 1);
    // Five diagnoses enter round 1, four from this phase and one from the other. Taking off the
    // one without origin and the one from another batch leaves 3.
    QCOMPARE(total->QtdeMaztrizesDiagnosticadas, 5 - 1 - 1);

    total = TotalizaDG(ConexaoFazendaAtual(), f, TEnumOrdemDiagnostico::DG2);
    QVERIFY(total);
    QCOMPARE(total->DataDG, QDate(2024, 1, 15));
    // The other phase's diagnosis is also numbered 2, but it is not added here: only the cow of 15
    // January counts.
    QCOMPARE(total->QtdeMaztrizesDiagnosticadas, 1);
    // A round without diagnoses gives an empty result, not a total full of zeros.
    QVERIFY(!TotalizaDG(ConexaoFazendaAtual(), f, TEnumOrdemDiagnostico::DG3));
}

void tst_ConsultasFase::totalizaDGSoSemOrigem()
{
    const int f = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 1, 1));
    const int cab = m_banco->Cabecalho(f, QDate(2024, 2, 1));
    for (int i = 0; i < 2; ++i)
        m_banco->Diagnostico(m_banco->Vinculo(cab, m_banco->Linha(f, m_banco->Animal(QStringLiteral("s")))),
                             QDate(2024, 2, 1), 4, {{QStringLiteral("ANIMALSEMORIGEM"), 1}});
    const auto total = TotalizaDG(ConexaoFazendaAtual(), f, TEnumOrdemDiagnostico::DG1);
    // Unlike a round with no diagnoses, this one has a total; its diagnosed count is 0 because
    // both cows are without origin, 2 - 2.
    QVERIFY(total);
    QCOMPARE(total->QtdeMatrizesSemOrigem, 2);
    QCOMPARE(total->QtdeMaztrizesDiagnosticadas, 0);
}

void tst_ConsultasFase::listagemDoLote()
{
    const int lote = m_banco->Lote(m_estacao);
    const int outroLote = m_banco->Lote(m_estacao);
    const int origem = m_banco->Fase(outroLote, 1, QDate(2023, 11, 1));
    // The second phase is inserted before the first, so the listing can put f1 on top only by
    // sorting, not by following insertion.
    const int f2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1), {{QStringLiteral("DTLIBERACAOTOUROIATF"), QDate(2024, 2, 15)}});
    const int f1 = m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    auto animal = [this] { return m_banco->Animal(QStringLiteral("a")); };
    m_banco->Linha(f1, animal(), {{QStringLiteral("CDREPRODUTORIATF"), 5}});
    m_banco->Linha(f1, animal());
    m_banco->Linha(f1, 0);                                                          // blank row
    m_banco->Linha(f1, animal(), {{QStringLiteral("CADASTRADOPELODG"), 1}});        // entered at the diagnosis
    m_banco->Linha(f1, animal(), {{QStringLiteral("CDLOTEITEMORIGEM"), origem}});   // from another batch
    // The origin is an earlier phase of the same batch, so the row counts as an animal of f2 but
    // not as one from another batch.
    m_banco->Linha(f2, animal(), {{QStringLiteral("CDLOTEITEMORIGEM"), f1}});       // from its own batch
    const int cab = m_banco->Cabecalho(f1, QDate(2024, 1, 30));
    m_banco->Diagnostico(m_banco->Vinculo(cab, m_banco->Linha(f1, animal())), QDate(2024, 1, 30), 1);

    const TListaDadosIATFListagem lista = CarregaListagemIATF(ConexaoFazendaAtual(), lote);
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista[0].CdLoteItem, f1);
    QCOMPARE(lista[0].DataIATF, QDate(2024, 1, 1));
    // Six rows were put in this phase; the blank one and the one entered at the diagnosis are left
    // out, which gives 4. The cow from another batch is counted here and again in her own column.
    QCOMPARE(lista[0].QtdeAnimais, 4);
    QCOMPARE(lista[0].QtdeMatrizesComIATF, 1);
    QCOMPARE(lista[0].QtdeMatrizesOriundasOutrosLotes, 1);
    QCOMPARE(lista[0].DataDGI, QDate(2024, 1, 30));
    QCOMPARE(lista[0].QtdeAnimaisDGI, 1);
    // A round that did not happen leaves an invalid date instead of dropping the phase from the
    // list.
    QVERIFY(!lista[0].DataDGII.isValid());
    QCOMPARE(lista[1].CdLoteItem, f2);
    QCOMPARE(lista[1].DataLiberacaoTouro, QDate(2024, 2, 15));
    QCOMPARE(lista[1].QtdeAnimais, 1);
    QCOMPARE(lista[1].QtdeMatrizesOriundasOutrosLotes, 0);
    // An unknown batch gives an empty list.
    QVERIFY(CarregaListagemIATF(ConexaoFazendaAtual(), 999999).isEmpty());
}

void tst_ConsultasFase::loteItemPorOrdem()
{
    const int lote = m_banco->Lote(m_estacao);
    m_banco->Fase(lote, 1, QDate(2024, 1, 1));
    const int f2 = m_banco->Fase(lote, 2, QDate(2024, 2, 1),
                                 {{QStringLiteral("CDTIPOANIMAL"), 3}, {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("E")},
                                  {QStringLiteral("DTIMPLANTE"), QDate(2024, 1, 20)}});
    TIatf iatf;
    // Only the batch and the order are filled in: they are all that the lookup needs from this
    // struct.
    iatf.CdLote = lote;
    iatf.Ordem = 1;
    // With true the phase after the given order is fetched, so order 1 leads to f2; with false,
    // further down, the order itself is looked up.
    TRecDadosLoteItem r = RetornaLoteItemPorOrdem(ConexaoFazendaAtual(), iatf, true);
    QCOMPARE(r.cdLoteItem, f2);
    QCOMPARE(r.cdLote, lote);
    QCOMPARE(r.cdTipoAnimal, 3);
    QCOMPARE(r.TipoNascimento, QStringLiteral("E"));
    QCOMPARE(r.DataImplante, QDate(2024, 1, 20));
    QCOMPARE(r.DataIatf, QDate(2024, 2, 1));
    iatf.Ordem = 2;
    QCOMPARE(RetornaLoteItemPorOrdem(ConexaoFazendaAtual(), iatf, false).cdLoteItem, f2);
    r = RetornaLoteItemPorOrdem(ConexaoFazendaAtual(), iatf, true);   // past the last phase
    // With no next phase the record comes back blank, so the caller recognises it by the key 0.
    QCOMPARE(r.cdLoteItem, 0);
    QCOMPARE(r.cdLote, 0);
    QVERIFY(!r.DataIatf.isValid());
    QVERIFY(r.TipoNascimento.isEmpty());
}

void tst_ConsultasFase::validaDataIatf()
{
    // The same cow is in two phases of the season. The other phase's implant is on 10 March, which
    // is the date that decides the checks below.
    const int vaca = m_banco->Animal(QStringLiteral("V9"));
    const int fase = m_banco->Fase(m_banco->Lote(m_estacao, QStringLiteral("Este")), 1, QDate(2024, 3, 1));
    const int outra = m_banco->Fase(m_banco->Lote(m_estacao, QStringLiteral("Outro")), 1, QDate(2024, 4, 1),
                                    {{QStringLiteral("DTIMPLANTE"), QDate(2024, 3, 10)}});
    m_banco->Linha(fase, vaca);
    m_banco->Linha(outra, vaca);
    // A cow of another phase but not of this one does not matter.
    const int alheia = m_banco->Fase(m_banco->Lote(m_estacao), 1, QDate(2024, 4, 1),
                                     {{QStringLiteral("DTIMPLANTE"), QDate(2024, 3, 5)}});
    m_banco->Linha(alheia, m_banco->Animal(QStringLiteral("X")));

    ServicoMensagensRoteirizado mensagens;
    // The new date comes before the old one in the arguments, and a true result means a clash: the
    // change must be stopped.
    QVERIFY(!ValidaDataIATFLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 2, 1), QDate(2024, 3, 1)));   // earlier: never
    QVERIFY(!ValidaDataIATFLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 3, 9), QDate(2024, 3, 1)));
    QVERIFY(mensagens.Exibidas().isEmpty());
    // Moving to 10 March reaches the other phase's implant day and clashes, while 9 March did not:
    // the limit itself is included.
    QVERIFY(ValidaDataIATFLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 3, 10), QDate(2024, 3, 1)));
    QCOMPARE(mensagens.Textos(),
             QStringList{QStringLiteral("O animal V9 foi lançado no lote Outro com data do implante anterior a data de "
                                        "iatf informada, portanto a data não poderá ser alterada.")});
    // Equal dates clash only when the implant lies on that very date.
    QVERIFY(ValidaDataIATFLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 3, 10), QDate(2024, 3, 10)));
    // With both dates on 11 March there is no clash, though the implant of 10 March is earlier; a
    // moved date would have been refused.
    QVERIFY(!ValidaDataIATFLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 3, 11), QDate(2024, 3, 11)));
    // In a season where the cow has no other phase, even 20 March passes.
    QVERIFY(!ValidaDataIATFLote(ConexaoFazendaAtual(), fase, m_banco->Estacao(), QDate(2024, 3, 20), QDate(2024, 3, 1)));
}

void tst_ConsultasFase::validaDataImplante()
{
    const int vaca = m_banco->Animal(QStringLiteral("V8"));
    // Mirror of the insemination check: here the implant date moves back towards the insemination
    // of another phase, on 10 April.
    const int fase = m_banco->Fase(m_banco->Lote(m_estacao, QStringLiteral("Este")), 1, QDate(2024, 5, 1),
                                   {{QStringLiteral("DTIMPLANTE"), QDate(2024, 4, 20)}});
    const int outra = m_banco->Fase(m_banco->Lote(m_estacao, QStringLiteral("Anterior")), 1, QDate(2024, 4, 10));
    m_banco->Linha(fase, vaca);
    m_banco->Linha(outra, vaca);
    ServicoMensagensRoteirizado mensagens;
    QVERIFY(!ValidaDataImplanteLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 4, 25), QDate(2024, 4, 20)));   // later: never
    // 11 April is one day after the other insemination and passes. The phase's own insemination on
    // 1 May is later than that and raises no clash, so the phase is not compared with itself.
    QVERIFY(!ValidaDataImplanteLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 4, 11), QDate(2024, 4, 20)));
    // 10 April, the day of the other insemination, already clashes; as above, true means that the
    // date may not be changed.
    QVERIFY(ValidaDataImplanteLote(ConexaoFazendaAtual(), fase, m_estacao, QDate(2024, 4, 10), QDate(2024, 4, 20)));
    QCOMPARE(mensagens.Textos(),
             QStringList{QStringLiteral("O animal V8 foi lançado no lote Anterior com data da iatf posterior a data de "
                                        "implante informada, portanto a data não poderá ser alterada.")});
}

void tst_ConsultasFase::camposPorManejo()
{
    // The map is shared state, so the test fills it explicitly before reading it.
    CarregaCamposPorManejo();
    QCOMPARE(MapaCamposPorManejo().size(), 7);
    // Compared as a list, so the order of the columns matters as well as their names.
    QCOMPARE(CamposDoManejo(M::tmImplante),
             (QStringList{"CDPRODUTOIMPLANTE", "HRIMPLANTE", "CDRESPONSAVELIMPLANTE", "USOIMPLANTE",
                          "CDESTROGENIOIMPLANTE", "DOSEESTROGENIO"}));
    QCOMPARE(CamposDoManejo(M::tmRetirada),
             (QStringList{"CDRESPONSAVELRETIRADA", "STATUSIMPLANTERETIRADA", "HRRETIRADA"}));
    QCOMPARE(CamposDoManejo(M::tmIatf).size(), 10);
    QCOMPARE(CamposDoManejo(M::tmIatf).last(), QStringLiteral("TEMPERATURARETALIATF"));
    // A step without an entry in the map raises an exception instead of returning an empty list,
    // so a caller cannot silently write no columns.
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, CamposDoManejo(M::tmImplantePrecoce));
    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, CamposDoManejo(M::tmNenhum));
    // Building it again gives the same map, not a doubled one.
    CarregaCamposPorManejo();
    QCOMPARE(CamposDoManejo(M::tmLuteolise1), (QStringList{"DOSELUTEOLISE1", "CDPRODUTOLUTEOLISE1"}));

    TArrayOfParametroGravacao parametros;
    CriaParametroGravacao(QStringLiteral("ESCORE"), QStringLiteral("3,25"), QStringLiteral("LOTEANIMAL"),
                          QMetaType::Double, parametros);
    // Each call appends to the same array, in call order, and an empty value still makes an entry.
    CriaParametroGravacao(QStringLiteral("NUMERO"), QString(), QStringLiteral("ANIMAL"), QMetaType::QString, parametros);
    QCOMPARE(parametros.size(), 2);
    QCOMPARE(parametros[0].NomeParametro, QStringLiteral("ESCORE"));
    QCOMPARE(parametros[0].TipoParametro, QMetaType::Double);
    QCOMPARE(parametros[1].NomeTabela, QStringLiteral("ANIMAL"));
}

// The same arrangement as in the animal tests: a console event loop is enough, because messages go
// to the scripted service and no window opens.
QTEST_GUILESS_MAIN(tst_ConsultasFase)
#include "tst_ConsultasFase.moc"
