// The collective change over a real farm database: fields chosen as the user chooses them,
// the checks that refuse a cow (and change nothing), the write of codes, the all-or-nothing
// save that keeps the screen open when the database refuses, and 2,000 ticked cows.
#include "support/CasoTelaTeste.h"
#include "batches/regras/gravacao/AlteracaoColetiva.h"
#include "batches/popups/TGravacaoSegundoPlano.h"
#include "batches/popups/TfrmPopupAlteracaoColetivaLote.h"
#include "support/FazendaSintetica.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/FuncoesBanco.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TfraAguarde.h"
#include "core/inicio/EstadoPrograma.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using M = TEnumTipoManejo;

namespace {

// Notes, for every box, whether a typing timer of the screen's choosers was running.
class MensagensComTemporizadores : public ServicoMensagensRoteirizado {
public:
    // Set by the test once the screen exists. While it is null a box is noted as false, since
    // there are no choosers to look at.
    QWidget* tela = nullptr;
    // One entry per box, in the same order as Textos().
    QList<bool> algumAtivo;
    // The timers are looked at before the base class answers, so the entry shows their state while
    // the box is up. Passing the call on keeps the scripted answers and the recorded texts
    // working.
    TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes, TBotaoMensagem padrao) override
    {
        bool ativo = false;
        if (tela)
            for (TComboBoxDigitavel* c : tela->findChildren<TComboBoxDigitavel*>())
                for (QTimer* t : c->findChildren<QTimer*>())
                    ativo = ativo || t->isActive();
        algumAtivo.append(ativo);
        return ServicoMensagensRoteirizado::ExibeMensagem(texto, botoes, padrao);
    }
};

// Counts over the whole table, not just one phase; a test that builds a second phase has to put
// CDLOTEITEM in the condition. The condition is placed in the SQL as it stands.
int Conta(Conexao& c, const QString& condicao)
{
    return ConsultaValor(c, QStringLiteral("LOTEANIMAL"), QStringLiteral("COUNT(*)"), condicao).toInt();
}

// Bull and semen batch mandatory for the insemination, the inseminator optional; the
// implant product mandatory; the situation mandatory for the cow.
TMapaCamposObrigatoriosPorFase MapaTeste()
{
    // Keyed by step; each pair is a column and the label shown for it. The expected messages in
    // verificacoes_data depend on which columns are mandatory here, so moving one between the two
    // lists changes those results.
    TMapaCamposObrigatoriosPorFase mapa;
    mapa[M::tmImplante].Obrigatorios = {{"CDPRODUTOIMPLANTE", "Produto implante"}};
    mapa[M::tmImplante].Opcionais = {{"USOIMPLANTE", "Uso implante"}};
    mapa[M::tmLuteolise1].Obrigatorios = {{"CDPRODUTOLUTEOLISE1", "Produto luteólise1"},
                                         {"DOSELUTEOLISE1", "Dose luteólise1"}};
    mapa[M::tmRetirada].Obrigatorios = {{"STATUSIMPLANTERETIRADA", "Status da retirada do implante"}};
    mapa[M::tmIatf].Obrigatorios = {{"CDREPRODUTORIATF", "Reprodutor"}, {"CDPARTIDASEMENIATF", "Partida de sêmen"}};
    mapa[M::tmIatf].Opcionais = {{"CDINSEMINADORIATF", "Inseminador"}};
    // tmNenhum holds the columns that belong to the cow and not to a step.
    mapa[M::tmNenhum].Obrigatorios = {{"CDSITUACAOANIMAL", "Situação"}};
    mapa[M::tmNenhum].Opcionais = {{"CICLICIDADE", "Ciclicidade"}};
    return mapa;
}

} // namespace

// Tests of the screen go through EscolheCampo, fill the editor that appears and press btnGravar;
// tests of the rules call ValidaAlteracaoColetiva directly with a list of changes. Both work on
// the 40 rows that init() creates anew, and the outcome is read from the messages, the dialog
// result and a count in the database.
class tst_TfrmPopupAlteracaoColetivaLote : public QObject, public CasoFaseTeste {
    Q_OBJECT


    std::unique_ptr<TfrmPopupAlteracaoColetivaLote> Abre(const TListaChaves& chaves, int fase = 0,
                                                         const TMapaCamposObrigatoriosPorFase& mapa = MapaTeste())
    {
        // Phase 0 stands for the fixture's own phase. Passing {} as the map gives a screen with no
        // mandatory fields at all.
        auto tela = std::make_unique<TfrmPopupAlteracaoColetivaLote>(m_banco->C(), fase ? fase : m_fase.fase, chaves,
                                                                     mapa);
        tela->DefineIntervaloDisparo(0);
        tela->show();
        return tela;
    }
    // The editor exists only after a field was chosen in that chooser, so EscolheCampo has to come
    // first. The cast gives null when W is not the editor's type: coded fields use a QComboBox,
    // the typed temperature a QLineEdit.
    template <class W>
    static W* Editor(TfrmPopupAlteracaoColetivaLote& tela, int item)
    {
        return qobject_cast<W*>(tela.ComponenteAssociado(tela.Campos.at(item)));
    }
    // Bull 1, his batch 45 and inseminator 10 in the first three choosers.
    static void EscolheTresCampos(TfrmPopupAlteracaoColetivaLote& tela)
    {
        // The bull must come before the semen batch. The batch is refused with "MSG193" while no
        // bull is chosen, and choosing the bull afterwards would clear it again.
        tela.EscolheCampo(tela.Campos.at(0), QStringLiteral("CDREPRODUTORIATF"));
        SelecionaChaveCombo(*Editor<QComboBox>(tela, 0), QStringLiteral("1"));
        tela.EscolheCampo(tela.Campos.at(1), QStringLiteral("CDPARTIDASEMENIATF"));
        // Key 45 can be selected only because bull 1 is chosen in the first chooser: the batch
        // list holds that bull's batches.
        SelecionaChaveCombo(*Editor<QComboBox>(tela, 1), QStringLiteral("45"));
        tela.EscolheCampo(tela.Campos.at(2), QStringLiteral("CDINSEMINADORIATF"));
        SelecionaChaveCombo(*Editor<QComboBox>(tela, 2), QStringLiteral("10"));
    }
    static void Grava(TfrmPopupAlteracaoColetivaLote& tela)
    {
        QTest::mouseClick(tela.btnGravar, Qt::LeftButton);
        // Runs the event loop until the background write has ended. When a check stops the save,
        // Gravando() is false and this returns at once. A timeout leaves only this helper, so the
        // caller goes on with the failure already recorded.
        QTRY_VERIFY(!tela.Gravando());
    }

private slots:
    void initTestCase() { PreparaInterfaceTeste(); }
    // Qt runs this before each row of a data-driven test too, so what one row prepares in the
    // database does not reach the next.
    void init() { IniciaFase(40); }
    void cleanup() { Encerra(); }

    // Pins the size of the field list, so a field added or dropped shows up here.
    void quarentaCampos() { QCOMPARE(CamposAlteracaoColetiva().size(), 42); }

    // Three fields with a bull and his semen batch on 40 cows.
    void tresCamposComReprodutorEPartida()
    {
        ServicoMensagensRoteirizado mensagens;
        auto tela = Abre(m_fase.linhas);
        EscolheTresCampos(*tela);
        QCOMPARE(Editor<QComboBox>(*tela, 1)->count(), 3);   // bull 1's active batches
        Grava(*tela);
        // A save that succeeds shows no box at all; the screen just closes with Accepted.
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Conta(m_banco->C(), "CDREPRODUTORIATF = 1 AND CDPARTIDASEMENIATF = 45 AND CDINSEMINADORIATF = 10"), 40);
    }

    // A semen batch of another bull is refused and nothing changes.
    void partidaDeOutroReprodutor()
    {
        Conexao& c = m_banco->C();
        // Each change is a column, its value and a flag, which is true beside a value and false
        // beside an empty QVariant in these tests. Batch 44 does not belong to bull 2.
        const TListaAlteracoes alteracoes{{"CDREPRODUTORIATF", 2, true}, {"CDPARTIDASEMENIATF", 44, true}};
        const auto resultado = ValidaAlteracaoColetiva(c, m_fase.fase, m_fase.linhas, alteracoes, MapaTeste());
        QVERIFY(!resultado.Valido);
        QVERIFY(resultado.Mensagem.contains(QStringLiteral("A partida informada não pertence ao reprodutor selecionado.")));
        // The message also names the cow that was refused, here the first of the phase.
        QVERIFY(resultado.Mensagem.contains(QStringLiteral("M1")));

        // On the screen: the bull without a batch stops the save, with nothing written.
        ServicoMensagensRoteirizado mensagens;
        // With an empty map nothing is mandatory, so the refusal below comes from the rule that
        // ties the bull to the batch and not from a missing mandatory field.
        auto tela = Abre(m_fase.linhas, 0, {});
        tela->EscolheCampo(tela->Campos.at(0), QStringLiteral("CDREPRODUTORIATF"));
        SelecionaChaveCombo(*Editor<QComboBox>(*tela, 0), QStringLiteral("2"));
        Grava(*tela);
        QCOMPARE(mensagens.Textos(),
                 QStringList{"Não é possível alterar o reprodutor sem alterar/confirmar a partida a ser utilizada."});
        QVERIFY(tela->isVisible());
        // Covers both halves of the test: neither the direct validation nor the stopped save left
        // a bull on a row.
        QCOMPARE(Conta(c, "CDREPRODUTORIATF IS NOT NULL"), 0);
    }

    // Choosing the bull again clears the semen-batch chooser and takes its editor away.
    void reprodutorLimpaPartida()
    {
        ServicoMensagensRoteirizado mensagens;
        auto tela = Abre(m_fase.linhas);
        tela->EscolheCampo(tela->Campos.at(1), QStringLiteral("CDPARTIDASEMENIATF"));
        // Without a bull there is nothing to list batches for, so the choice is undone and the
        // chooser goes back to -1.
        QCOMPARE(mensagens.Textos(), QStringList{"MSG193"});
        QCOMPARE(tela->Campos.at(1)->currentIndex(), -1);
        EscolheTresCampos(*tela);
        // The screen owns the editor and may delete it when the field goes away. A QPointer turns
        // null in that case, where a plain pointer would be left dangling.
        QPointer<QWidget> editorPartida = tela->ComponenteAssociado(tela->Campos.at(1));
        // Picking the field that is already selected still counts as a new choice of bull, so the
        // batch that depended on it is dropped.
        tela->EscolheCampo(tela->Campos.at(0), QStringLiteral("CDREPRODUTORIATF"));
        QCOMPARE(tela->Campos.at(1)->currentIndex(), -1);
        QVERIFY(!tela->ComponenteAssociado(tela->Campos.at(1)));
        // Deleting the old editor at once or only hiding it are both accepted; it just must not
        // stay on view.
        QVERIFY(!editorPartida || !editorPartida->isVisible());
        // The same field in a second chooser.
        mensagens.Limpa();
        // The inseminator already sits in the third chooser, so the sixth one must refuse it: two
        // choosers for one column would give that column two values in a single save.
        tela->EscolheCampo(tela->Campos.at(5), QStringLiteral("CDINSEMINADORIATF"));
        QCOMPARE(mensagens.Textos(), QStringList{"O item \"Inseminador\" já foi selecionado para alteração."});
        QCOMPARE(tela->Campos.at(5)->currentIndex(), -1);
    }

    // Combo values reach the database as their codes.
    void codigosDosCombos()
    {
        ServicoMensagensRoteirizado mensagens;
        auto tela = Abre(m_fase.linhas);
        tela->EscolheCampo(tela->Campos.at(0), QStringLiteral("CICLICIDADE"));
        Editor<QComboBox>(*tela, 0)->setCurrentIndex(2);   // "N/I"
        tela->EscolheCampo(tela->Campos.at(1), QStringLiteral("STATUSIMPLANTERETIRADA"));
        // Only the leading "RN" may reach the column, not the whole text of the item.
        Editor<QComboBox>(*tela, 1)->setCurrentIndex(0);   // "RN  Retirado normalmente"
        tela->EscolheCampo(tela->Campos.at(2), QStringLiteral("USOIMPLANTEPRECOCE"));
        // Here the text of the item is itself the stored value, unlike the two combos above.
        Editor<QComboBox>(*tela, 2)->setCurrentIndex(0);   // "Monodose"
        tela->EscolheCampo(tela->Campos.at(3), QStringLiteral("TEMPERATURARETALIATF"));
        QTest::keyClicks(Editor<QLineEdit>(*tela, 3), QStringLiteral("38,5"));
        Grava(*tela);
        QCOMPARE(mensagens.Textos(), QStringList());
        // All four values stand in one condition, so 40 means that no row missed any of them.
        // "38,5" typed with a comma has to arrive as the number 38.5.
        QCOMPARE(Conta(m_banco->C(), "CICLICIDADE = 'NI' AND STATUSIMPLANTERETIRADA = 'RN' AND "
                                     "USOIMPLANTEPRECOCE = 'Monodose' AND TEMPERATURARETALIATF = 38.5"),
                 40);
    }

    // While the write waits for the database, Escape, closing, "Cancelar", "Voltar" and the
    // header's arrow are refused with "MSG205"; the write then ends and the screen closes.
    void naoFechaDuranteGravacao()
    {
        ServicoMensagensRoteirizado mensagens;
        // The test's own connection holds the row, which is why Desfaz() on it lets the write
        // continue further down.
        Conexao& c = m_banco->C();
        // Another user holds one of the rows: the write waits for it.
        FaseTeste::OcupaLinha(*m_banco, m_fase.linhas.first());
        auto tela = Abre(m_fase.linhas);
        EscolheTresCampos(*tela);
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        // The attempts to leave must come after the background write has really started; otherwise
        // they would be testing an idle screen.
        QTRY_VERIFY(tela->Gravacao()->Ocupado());
        QVERIFY(tela->Gravando());
        QTest::keyClick(tela.get(), Qt::Key_Escape);
        tela->close();
        QTest::mouseClick(tela->btnCancelar, Qt::LeftButton);
        QTest::mouseClick(tela->btnVoltar, Qt::LeftButton);
        // The header's signal is emitted directly, which is the same route its arrow takes into
        // the screen.
        emit tela->StatusBar1->voltar();
        QVERIFY(tela->isVisible());
        // Five attempts, five refusals, and nothing else in the list: the "MSG1" question that
        // normally guards leaving is not asked during a write.
        QCOMPARE(mensagens.Textos(), QStringList(5, QStringLiteral("MSG205")));
        QVERIFY(tela->fraAguarde->isVisible());
        // Rolling back frees the row, and the waiting write can finish.
        c.Desfaz();
        QTRY_VERIFY(!tela->Gravando());
        QVERIFY(!tela->fraAguarde->isVisible());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        // The refused attempts did not interrupt the write: the 40 rows have the three values.
        QCOMPARE(Conta(c, "CDREPRODUTORIATF = 1 AND CDPARTIDASEMENIATF = 45 AND CDINSEMINADORIATF = 10"), 40);
    }

    // The database refuses one row: everything is rolled back, the failure is shown and the
    // screen stays with its choices, ready to try again.
    void falhaNaGravacaoMantemTela()
    {
        ServicoMensagensRoteirizado mensagens;
        // The condition is on the row's new values, so the refusal comes only when inseminator 10
        // is written to the 31st of the 40 cows.
        FaseTeste::RecusaLinha(*m_banco, m_fase.linhas.at(30), QStringLiteral("NEW.CDINSEMINADORIATF = 10"));
        auto tela = Abre(m_fase.linhas);
        EscolheTresCampos(*tela);
        Grava(*tela);
        QVERIFY(tela->isVisible());
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(mensagens.Avisos().first().contains(QStringLiteral("E_LINHA_RECUSADA")));
        // OR and not AND: a single column left behind on a single row would already make the count
        // differ from 0.
        QCOMPARE(Conta(m_banco->C(), "CDREPRODUTORIATF IS NOT NULL OR CDINSEMINADORIATF IS NOT NULL"), 0);
        QCOMPARE(tela->RetornaAlteracoes().size(), 3);
        FaseTeste::AceitaLinhas(*m_banco);
        // Nothing is chosen again between the two saves, so this one succeeds only if the editors
        // kept their values after the failure.
        Grava(*tela);
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Conta(m_banco->C(), "CDINSEMINADORIATF = 10"), 40);
    }

    // The checks per cow: a half-filled step, a step without the implant, the implant
    // emptied while other steps stay, and the question before emptying.
    void verificacoes_data()
    {
        // The first column is SQL to run before the validation, or empty for none. An empty
        // message means the change is expected to be valid.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<TListaAlteracoes>("alteracoes");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("pergunta");
        // The map makes both product and dose mandatory for this step, and the rows have no dose,
        // so the product alone leaves the step half filled.
        QTest::newRow("metade da luteólise") << QString() << TListaAlteracoes{{"CDPRODUTOLUTEOLISE1", 4, true}}
                                             << "MSG42" << false;
        // The inseminator is optional, but it cannot stand on a cow that lacks the bull and the
        // semen batch of the same step.
        QTest::newRow("opcional sem obrigatório") << QString() << TListaAlteracoes{{"CDINSEMINADORIATF", 9, true}}
                                                  << "MSG121\rNúmero do animal:M1" << false;
        QTest::newRow("sem implante") << "UPDATE LOTEANIMAL SET CDPRODUTOIMPLANTE = NULL"
                                      << TListaAlteracoes{{"STATUSIMPLANTERETIRADA", "RN", true}} << "MSG194" << false;
        // The cows have a luteolysis recorded, and that step cannot stay without the implant it
        // follows.
        QTest::newRow("implante com luteólise") << "UPDATE LOTEANIMAL SET CDPRODUTOLUTEOLISE1 = 4, DOSELUTEOLISE1 = 2"
                                                << TListaAlteracoes{{"CDPRODUTOIMPLANTE", QVariant(), false},
                                                                    {"USOIMPLANTE", QVariant(), false}}
                                                << "MSG195" << false;
        // The same change as in the row above, but with no later step recorded: it is valid, and
        // the user must be asked before values are emptied.
        QTest::newRow("esvazia implante") << QString()
                                          << TListaAlteracoes{{"CDPRODUTOIMPLANTE", QVariant(), false},
                                                              {"USOIMPLANTE", QVariant(), false}}
                                          << QString() << true;
        QTest::newRow("categoria e situação") << QString() << TListaAlteracoes{{"CDSITUACAOANIMAL", 2, true}}
                                              << "MSG117" << false;
    }
    void verificacoes()
    {
        QFETCH(QString, preparo);
        QFETCH(TListaAlteracoes, alteracoes);
        QFETCH(QString, mensagem);
        QFETCH(bool, pergunta);
        // Has to run before the validation, which judges the change together with what the rows
        // already hold.
        if (!preparo.isEmpty())
            ExecutaSQL(m_banco->C(), preparo);
        const auto r = ValidaAlteracaoColetiva(m_banco->C(), m_fase.fase, m_fase.linhas, alteracoes, MapaTeste());
        QCOMPARE(r.Valido, mensagem.isEmpty());
        // An empty text is contained in any string, so for valid rows this check says nothing and
        // the one on Valido decides.
        QVERIFY2(r.Mensagem.contains(mensagem), qPrintable(r.Mensagem));
        QCOMPARE(r.PerguntaCamposEmBranco, pergunta);
    }

    // "MSG196" answered No saves nothing; the typing timers are stopped under every box.
    void perguntaEsvaziarETemporizadores()
    {
        MensagensComTemporizadores mensagens;
        auto tela = Abre(m_fase.linhas);
        // Can only be set now, as the screen is built by Abre(). The message service is declared
        // first and therefore outlives the screen.
        mensagens.tela = tela.get();
        tela->EscolheCampo(tela->Campos.at(0), QStringLiteral("CDPRODUTOIMPLANTE"));
        tela->EscolheCampo(tela->Campos.at(1), QStringLiteral("USOIMPLANTE"));
        // Both fields were chosen but their editors left blank, which means emptying them. No
        // answer is scripted, so the question gets its default, which counts as No.
        Grava(*tela);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG196"});
        QCOMPARE(Conta(m_banco->C(), "CDPRODUTOIMPLANTE IS NULL"), 0);
        // The choosers' typing timers stand still under every box and run again after it.
        tela->EscolheCampo(tela->Campos.at(2), QStringLiteral("USOIMPLANTE"));
        // The second box is the refusal of a field already chosen in another chooser, a quick way
        // to raise one from inside EscolheCampo.
        QCOMPARE(mensagens.Textos().size(), 2);
        QCOMPARE(mensagens.algumAtivo, (QList<bool>{false, false}));
        QVERIFY(tela->Campos.at(2)->findChild<QTimer*>()->isActive());
    }

    // 1,999 ticked cows of a synthetic phase of 2,000: validated and written in one go.
    void duasMilVacas()
    {
        ServicoMensagensRoteirizado mensagens;
        FazendaSintetica::TParametros p;
        p.animais = 2000;
        // One batch with one phase of 2,000 cows, so fases.first() holds all the rows that were
        // built.
        p.lotes = 1;
        p.fasesPorLote = 1;
        p.vacasPorFase = 2000;
        p.comDiagnosticos = false;
        const FazendaSintetica::TResumo resumo = FazendaSintetica::Constroi(m_banco->C(), p);
        TListaChaves chaves;
        QSqlQuery q = m_banco->C().Consulta(QStringLiteral("SELECT CDLOTEANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                                            {{QStringLiteral("F"), resumo.fases.first()}});
        while (q.next())
            chaves.append(q.value(0).toLongLong());
        QCOMPARE(chaves.size(), 2000);
        // One cow left unticked, whose row the checks would refuse: neither looked at nor written.
        const qint64 fora = chaves.takeAt(1000);
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEANIMAL SET CDPRODUTOIMPLANTE = NULL WHERE CDLOTEANIMAL = %1")
                                     .arg(fora));
        const TListaAlteracoes alteracoes{{"CDREPRODUTORIATF", 1, true}, {"CDPARTIDASEMENIATF", 45, true}};
        // Proves that the row left out really is refused. The save below can then succeed only if
        // that row was never validated.
        QVERIFY(!ValidaAlteracaoColetiva(m_banco->C(), resumo.fases.first(), chaves + TListaChaves{fora}, alteracoes,
                                         MapaTeste())
                     .Valido);
        // The synthetic phase has to be passed; otherwise Abre() would open the fixture's phase of
        // 40 with keys that belong to another one.
        auto tela = Abre(chaves, resumo.fases.first());
        EscolheTresCampos(*tela);
        Grava(*tela);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Conta(m_banco->C(), QStringLiteral("CDLOTEITEM = %1 AND CDREPRODUTORIATF = 1 AND CDPARTIDASEMENIATF = 45 "
                                                    "AND CDINSEMINADORIATF = 10").arg(resumo.fases.first())),
                 1999);
        QCOMPARE(Conta(m_banco->C(), QStringLiteral("CDLOTEANIMAL = %1 AND CDREPRODUTORIATF = 1 AND CDPARTIDASEMENIATF = 45 "
                                                    "AND CDINSEMINADORIATF = 10").arg(fora)),
                 0);
        // An empty list of cows writes no row and returns 0; it must not be taken as meaning the
        // whole phase.
        QCOMPARE(GravaAlteracoesColetivas(m_banco->C(), {}, {{"CDINSEMINADORIATF", 9, true}}), 0);
    }

    // "Cancelar" and Escape ask "MSG1"; "Voltar" leaves at once.
    void saida()
    {
        ServicoMensagensRoteirizado mensagens;
        auto tela = Abre(m_fase.linhas);
        // No to "MSG1" keeps the screen open; the Yes scripted later lets the same screen close.
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        QTest::keyClick(tela.get(), Qt::Key_Escape);
        QVERIFY(tela->isVisible());
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela->btnCancelar, Qt::LeftButton);
        QVERIFY(!tela->isVisible());
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG1", "MSG1"}));
        auto outra = Abre(m_fase.linhas);
        QTest::mouseClick(outra->btnVoltar, Qt::LeftButton);
        QVERIFY(!outra->isVisible());
        QCOMPARE(outra->result(), int(QDialog::Rejected));
        // Still the two questions of the first screen: "Voltar" added none.
        QCOMPARE(mensagens.Textos().size(), 2);
    }

    // Saves a picture of the filled screen in the temporary folder for a person to look at; it
    // fails only if the image cannot be written.
    void captura()
    {
        auto tela = Abre(m_fase.linhas);
        EscolheTresCampos(*tela);
        // Lets pending layout and paint events run, so the picture shows the finished screen.
        QCoreApplication::processEvents();
        const QString arquivo = QDir::temp().filePath(QStringLiteral("alteracao_coletiva.png"));
        QVERIFY(tela->grab().save(arquivo));
        qInfo() << "captura:" << arquivo;
    }
};

QTEST_MAIN(tst_TfrmPopupAlteracaoColetivaLote)
#include "tst_TfrmPopupAlteracaoColetivaLote.moc"
