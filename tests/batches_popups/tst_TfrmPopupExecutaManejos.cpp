// The step execution for many cows over a real farm database: what each step writes, the
// all-or-nothing write (a row the database refuses changes nothing and is named), the
// screen that cannot be left while it writes, and erasing steps.
#include "support/CasoTelaTeste.h"
#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "batches/popups/TGravacaoSegundoPlano.h"
#include "batches/popups/TfrmPopupExecutaManejos.h"
#include "support/FazendaSintetica.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/frames/TfraAguarde.h"
#include "support/DigitacaoTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using M = TEnumTipoManejo;

namespace {

// Records, with every message, how many rows held the written value at that moment.
class MensagensComContagem : public ServicoMensagensRoteirizado {
public:
    // Run when a box is about to appear. Left empty, -1 is recorded, which cannot be mistaken for
    // a count of rows.
    std::function<int()> contagem;
    // One entry per box, in the order of Textos(). Limpa() belongs to the base class, so a test
    // that starts over clears this list as well.
    QList<int> contagens;
    // The count is taken before the base class answers, so it shows the database as it was when
    // the message came up and not after the user's reply.
    TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes, TBotaoMensagem padrao) override
    {
        contagens.append(contagem ? contagem() : -1);
        return ServicoMensagensRoteirizado::ExibeMensagem(texto, botoes, padrao);
    }
};

// Counts over the whole table, so rows of another phase are included unless the condition leaves
// them out.
int Conta(Conexao& c, const QString& condicao)
{
    return ConsultaValor(c, QStringLiteral("LOTEANIMAL"), QStringLiteral("COUNT(*)"), condicao).toInt();
}

// The folder can be set through BOVITRAK_CAPTURAS and is created when missing; without the
// variable the temporary folder is used. The result of the save is not checked, so a missing
// picture does not fail a test.
void SalvaCaptura(QWidget& tela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::temp().path());
    QDir().mkpath(pasta);
    tela.grab().save(QDir(pasta).filePath(nome));
}

} // namespace

// Most tests follow one path: open the popup on the phase's rows, choose the step, adjust its
// fields, click btnExecutaManejo and wait while the write runs in the background. The step's rules
// are also called directly, through ValoresExecucaoManejo, ColunasExecucaoManejo and
// ExecutaManejo, where no screen is needed. Each test has its own phase of 40 cows, M1 onwards,
// whose luteolysis product is 4; tests that choose 5 can thus tell the user's choice from the
// phase's value.
class tst_TfrmPopupExecutaManejos : public QObject, public CasoFaseTeste {
    Q_OBJECT


    std::unique_ptr<TfrmPopupExecutaManejos> Abre(const TListaChaves& chaves)
    {
        // The popup receives a copy of the phase's data taken at this moment. A test that changes
        // LOTEITEM must do so before calling Abre(), or the screen will not see it.
        auto tela = std::make_unique<TfrmPopupExecutaManejos>(m_banco->C(), CarregaDadosFase(m_banco->C(), m_fase.fase),
                                                              chaves);
        tela->DefineIntervaloDisparo(0);
        tela->show();
        return tela;
    }
    // Chooses the step, confirms and waits until the screen has finished its write.
    static void Executa(TfrmPopupExecutaManejos& tela, M manejo)
    {
        // The chooser is disabled when the step was fixed by the caller. Setting the index it
        // already has emits no change signal, so products and doses picked before this call are
        // kept.
        if (tela.cbbManejoSelecionado->isEnabled())
            tela.cbbManejoSelecionado->setCurrentIndex(static_cast<int>(manejo));
        QTest::mouseClick(tela.btnExecutaManejo, Qt::LeftButton);
        // Waits on the event loop for the background write. If the question was answered No or a
        // check refused, Gravando() is false and the wait ends at once.
        QTRY_VERIFY(!tela.Gravando());
    }

private slots:
    void initTestCase() { PreparaInterfaceTeste(); }
    void init() { IniciaFase(40); }
    void cleanup() { Encerra(); }

    // What each step writes from the phase copy.
    void valoresDoManejo_data()
    {
        // The step travels as an int and is cast back in the test. An empty QVariant in the last
        // column stands for an expected NULL.
        QTest::addColumn<int>("manejo");
        QTest::addColumn<QVariantMap>("fase");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("esperado");
        const QVariantMap vazia;
        // The map has no entry for the product at all, so a missing key has to be treated like a
        // blank one.
        QTest::newRow("produto em branco vira NULL") << int(M::tmLuteolise1) << vazia << "CDPRODUTOLUTEOLISE1" << QVariant();
        // A single space counts as blank too, so it must not reach the conversion to a number.
        QTest::newRow("dose em branco vira NULL")
            << int(M::tmLuteolise1) << QVariantMap{{"DOSELUTEOLISE1", QString(" ")}} << "DOSELUTEOLISE1" << QVariant();
        QTest::newRow("temperatura com vírgula")
            << int(M::tmIatf) << QVariantMap{{"TEMPERATURARETALIATF", QString("38,5")}} << "TEMPERATURARETALIATF"
            << QVariant(38.5);
        // Flags are the exception among the blanks: they become 0 and not NULL, so a condition
        // such as CIO36H = 0 finds the unticked cows.
        QTest::newRow("marca em branco vira 0") << int(M::tmIatf) << vazia << "CIO36H" << QVariant(0);
        // Key 0 means that nothing was chosen. Written as it is, it would point to a semen batch
        // numbered 0.
        QTest::newRow("partida 0 vira NULL")
            << int(M::tmIatf) << QVariantMap{{"CDPARTIDASEMENIATF", 0}} << "CDPARTIDASEMENIATF" << QVariant();
        QTest::newRow("hora em branco vira NULL") << int(M::tmRetirada) << vazia << "HRRETIRADA" << QVariant();
        // A lone ":" is what the hour field's mask leaves when no digit is typed.
        QTest::newRow("hora na máscara vira NULL")
            << int(M::tmRetirada) << QVariantMap{{"HRRETIRADA", QString(":")}} << "HRRETIRADA" << QVariant();
        QTest::newRow("uso em branco vira NULL") << int(M::tmImplante) << vazia << "USOIMPLANTE" << QVariant();
        QTest::newRow("hora digitada")
            << int(M::tmIatf) << QVariantMap{{"HRIATF", QString("08:15")}} << "HRIATF" << QVariant(QString("08:15"));
    }
    void valoresDoManejo()
    {
        QFETCH(int, manejo);
        QFETCH(QVariantMap, fase);
        QFETCH(QString, coluna);
        QFETCH(QVariant, esperado);
        const QVariantMap valores = ValoresExecucaoManejo(static_cast<M>(manejo), fase);
        // value() gives a null QVariant for a missing key as well, so without this check a column
        // left out of the write would pass as a correct NULL.
        QVERIFY(valores.contains(coluna));
        QCOMPARE(valores.value(coluna).isNull(), esperado.isNull());
        // Compared as text, so the numeric type behind the value does not matter: the double 38.5
        // and the expected 38.5 both give "38.5".
        if (!esperado.isNull())
            QCOMPARE(valores.value(coluna).toString(), esperado.toString());
    }
    void colunasDoImplantePrecoce()
    {
        QCOMPARE(ColunasExecucaoManejo(M::tmImplantePrecoce, true),
                 (QStringList{"DTIMPLANTEPRECOCE", "USOIMPLANTEPRECOCE"}));
        // The luteolysis also carries the cow's score and cyclicity. The order of the names is
        // compared too.
        QCOMPARE(ColunasExecucaoManejo(M::tmLuteolise1, true),
                 (QStringList{"DOSELUTEOLISE1", "ESCORE", "CICLICIDADE", "CDPRODUTOLUTEOLISE1"}));
    }

    // Two steps on 40 ticked cows: every row gets the values, "MSG180" comes only once they
    // are committed, and the screen closes with OK.
    void duasEtapasEmQuarentaVacas()
    {
        MensagensComContagem mensagens;
        Conexao& c = m_banco->C();
        // Counts product 5, the value written by the second step.
        mensagens.contagem = [&] { return Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 = 5")); };
        // A blank row in the list is never touched.
        const int vazia = m_banco->Linha(m_fase.fase, 0);
        // The blank row goes in with the ticked ones, making 41 keys for 40 cows; the counts below
        // must stay at 40.
        TListaChaves chaves = m_fase.linhas;
        chaves.append(vazia);

        {
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
            auto tela = Abre(chaves);
            tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmImplante));
            SelecionaChaveCombo(*tela->cbProdutoImplante, QStringLiteral("2"));
            Executa(*tela, M::tmImplante);
            QCOMPARE(tela->result(), int(QDialog::Accepted));
        }
        // Only the product was chosen on the screen; the oestrogen, hour, use and dose come along
        // from the phase's data.
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOIMPLANTE = 2 AND CDESTROGENIOIMPLANTE = 3 AND HRIMPLANTE = '07:30' "
                                         "AND USOIMPLANTE = '2' AND DOSEESTROGENIO = 1.5")),
                 40);
        {
            // The first step left its own texts and counts behind; both lists are emptied so that
            // the checks below see the second step alone.
            mensagens.Limpa();
            mensagens.contagens.clear();
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
            auto tela = Abre(chaves);
            tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise1));
            SelecionaChaveCombo(*tela->cbProdutoLuteolise1, QStringLiteral("5"));
            Digita(tela->edtDoseLuteolise1, QStringLiteral("3,25"));
            Executa(*tela, M::tmLuteolise1);
            QCOMPARE(tela->result(), int(QDialog::Accepted));
            QCOMPARE(mensagens.Textos(), (QStringList{"MSG184", "MSG180"}));
            // The last entry belongs to "MSG180". A count of 40 there shows the rows were already
            // written when success was announced; had the message come earlier, the count would be
            // lower.
            QCOMPARE(mensagens.contagens.last(), 40);
        }
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 = 5 AND DOSELUTEOLISE1 = 3.25")), 40);
        // COALESCE turns the NULL of the untouched row into 0, where a write to it would have left
        // product 2.
        QCOMPARE(ConsultaValor(c, "LOTEANIMAL", "COALESCE(CDPRODUTOIMPLANTE, 0)",
                               QStringLiteral("CDLOTEANIMAL = %1").arg(vazia)).toInt(), 0);
        // The phase row is never written.
        QCOMPARE(ConsultaValor(c, "LOTEITEM", "CDPRODUTOLUTEOLISE1", QStringLiteral("CDLOTEITEM = %1").arg(m_fase.fase))
                     .toInt(), 4);
    }

    // One row the database refuses: nothing changes, the cow is named, the screen stays.
    void linhaRecusadaNaoAlteraNada()
    {
        ServicoMensagensRoteirizado mensagens;
        Conexao& c = m_banco->C();
        // Index 17 is cow M18, the number looked for in the warning. The refusal depends on
        // product 5, so the test must pick 5 in place of the phase's 4.
        FaseTeste::RecusaLinha(*m_banco, m_fase.linhas.at(17), QStringLiteral("NEW.CDPRODUTOLUTEOLISE1 = 5"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        auto tela = Abre(m_fase.linhas);
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise1));
        SelecionaChaveCombo(*tela->cbProdutoLuteolise1, QStringLiteral("5"));
        Executa(*tela, M::tmLuteolise1);
        QVERIFY(tela->isVisible());
        QVERIFY(!tela->fraAguarde->isVisible());
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().first().contains(QStringLiteral("M18")), qPrintable(mensagens.Avisos().first()));
        QVERIFY(!mensagens.Textos().contains(QStringLiteral("MSG180")));
        // Not one row kept the product, including the rows that the database would have accepted.
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 IS NOT NULL")), 0);

        // Once the row is accepted the same screen writes them all.
        FaseTeste::AceitaLinhas(*m_banco);
        // The question is asked again at each execution, so it needs a new scripted answer; the
        // first one is used up.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Executa(*tela, M::tmLuteolise1);
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        // Product 5 was not picked again: the screen kept it after the failure.
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 = 5")), 40);
    }

    // While the write waits for the database, Escape and closing are refused with "MSG205".
    void naoFechaDuranteGravacao()
    {
        ServicoMensagensRoteirizado mensagens;
        // The row is held through this connection, so Desfaz() on it is what lets the waiting
        // write go on.
        Conexao& c = m_banco->C();
        // Another user holds one of the rows: the write waits for it.
        FaseTeste::OcupaLinha(*m_banco, m_fase.linhas.first());
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        auto tela = Abre(m_fase.linhas);
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise1));
        QTest::mouseClick(tela->btnExecutaManejo, Qt::LeftButton);
        // Only once the background write is busy do the attempts to leave mean anything.
        QTRY_VERIFY(tela->Gravacao()->Ocupado());
        QTest::keyClick(tela.get(), Qt::Key_Escape);
        tela->close();
        QTest::mouseClick(tela->btnCancelar, Qt::LeftButton);
        QVERIFY(tela->isVisible());
        // Counted instead of comparing the whole list, because the confirmation question is in it
        // too. Escape, close() and "Cancelar" make three.
        QCOMPARE(mensagens.Textos().count(QStringLiteral("MSG205")), 3);
        QVERIFY(tela->fraAguarde->isVisible());
        c.Desfaz();
        QTRY_VERIFY(!tela->Gravando());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        // No product was chosen on the screen, so the phase's product 4 is what the rows receive.
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 = 4")), 40);
    }

    // No step chosen: "MSG181"; a step without a date in the phase cannot be chosen.
    void escolhaDoManejo()
    {
        ServicoMensagensRoteirizado mensagens;
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEITEM SET DTLUTEOLISE2 = NULL WHERE CDLOTEITEM = %1")
                                     .arg(m_fase.fase));
        auto tela = Abre(m_fase.linhas);
        QTest::mouseClick(tela->btnExecutaManejo, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG181")});
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise1));
        // The refused step must give way to the one chosen before it, not to an empty chooser; the
        // step, the page and the chooser then have to agree.
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise2));
        QCOMPARE(tela->cbbManejoSelecionado->currentIndex(), int(M::tmLuteolise1));
        QVERIFY(mensagens.Textos().last().startsWith(QStringLiteral("A data do manejo \"Luteólise 2\"")));
        QCOMPARE(tela->EnumTipoManejo(), M::tmLuteolise1);
        QVERIFY(tela->pgcManejos->isVisible());
        // The pages stand in the order of the step values, so the index of the page equals the
        // step.
        QCOMPARE(tela->pgcManejos->currentIndex(), int(M::tmLuteolise1));
        // Answering No to the confirmation writes nothing.
        QTest::mouseClick(tela->btnExecutaManejo, Qt::LeftButton);
        // No answer is scripted, so the question takes its default, No, and the write does not
        // start.
        QVERIFY(!tela->Gravando());
        QCOMPARE(Conta(m_banco->C(), QStringLiteral("CDPRODUTOLUTEOLISE1 IS NOT NULL")), 0);
    }

    // The batch editor's mandatory fields of the step's group apply, and the score of one cow.
    void camposObrigatoriosEEscore()
    {
        ServicoMensagensRoteirizado mensagens;
        // The map is set for the whole program and not for one screen, so it is released before
        // the second half of the test opens its own popup.
        DefineMapaCamposObrigatorios(
            {{11, {{QStringLiteral("FRMCADASTROLOTECOMSEMIATF"), {{QStringLiteral("EDTDOSELUTEOLISE1"), QStringLiteral("Dose")}}}}}});
        {
            auto tela = Abre(m_fase.linhas);
            tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise1));
            tela->edtDoseLuteolise1->clear();
            QTest::mouseClick(tela->btnExecutaManejo, Qt::LeftButton);
            // A single message: the refusal for the missing dose comes before the confirmation
            // question, which is then not asked.
            QCOMPARE(mensagens.Textos().size(), 1);
            QVERIFY(mensagens.Textos().first().startsWith(QStringLiteral("MSG12")));
            QVERIFY(!tela->Gravando());
        }
        LiberaMapaCamposObrigatorios();
        mensagens.Limpa();
        // This constructor is the one for a single cow: one row, the step already fixed, and her
        // score and cyclicity passed as text. The score "4,10" is refused with "MSG186" before
        // anything is asked or written.
        TfrmPopupExecutaManejos porMatriz(m_banco->C(), CarregaDadosFase(m_banco->C(), m_fase.fase),
                                          {m_fase.linhas.first()}, M::tmLuteolise1, QStringLiteral("4,10"),
                                          QStringLiteral("S"));
        porMatriz.show();
        QTest::mouseClick(porMatriz.btnExecutaManejo, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG186"});
        QCOMPARE(Conta(m_banco->C(), QStringLiteral("CDPRODUTOLUTEOLISE1 IS NOT NULL")), 0);
    }

    // The insemination with a third semen batch, a temperature with decimals and ticks.
    void inseminacao()
    {
        ServicoMensagensRoteirizado mensagens;
        // The answers are used in the order they were queued, so the one for the missing removal
        // has to stand before the one for the confirmation.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);   // no removal recorded: go on
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);   // MSG184
        auto tela = Abre(m_fase.linhas.mid(0, 5));
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmIatf));
        // The batches listed are those of the phase's bull, number 1, although no bull was picked
        // in this test.
        QCOMPARE(tela->framePartidaIATF->ComboEditavel->count(), 3);
        SelecionaChaveCombo(*tela->framePartidaIATF->ComboEditavel, QStringLiteral("45"));
        Digita(tela->edtTemperaturaIATF, QStringLiteral("38,5"));
        // Space toggles the box as a user would, so CIO48H must be stored as 1 while the untouched
        // CIO36H is stored as 0.
        QTest::keyClick(tela->checksIATF.value(QStringLiteral("CIO48H")), Qt::Key_Space);
        Executa(*tela, M::tmIatf);
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        // The bull and inseminator 9 come from the phase; the batch, temperature and tick come
        // from the screen. Five rows were passed, so five must match.
        QCOMPARE(Conta(m_banco->C(), QStringLiteral("CDREPRODUTORIATF = 1 AND CDPARTIDASEMENIATF = 45 AND "
                                                    "TEMPERATURARETALIATF = 38.5 AND CIO48H = 1 AND CIO36H = 0 "
                                                    "AND CDINSEMINADORIATF = 9")),
                 5);
    }

    // Erasing steps: keys, doses and texts NULL, flags 0, all of it in one transaction.
    void limpaManejos()
    {
        Conexao& c = m_banco->C();
        // There is no WHERE, so all 40 rows get the two steps; only ten of them are erased, and
        // the other 30 serve as the control.
        ExecutaSQL(c, QStringLiteral("UPDATE LOTEANIMAL SET CDPRODUTOLUTEOLISE1 = 4, DOSELUTEOLISE1 = 2, "
                                     "CDREPRODUTORIATF = 1, CIO36H = 1, HRIATF = '08:00'"));
        const TListaChaves marcadas = m_fase.linhas.mid(0, 10);
        // A refused row in the second step keeps the first one too.
        FaseTeste::RecusaLinha(*m_banco, marcadas.at(3), QStringLiteral("NEW.CDREPRODUTORIATF IS NULL"));
        TfrmPopupExecutaManejos tela(c, CarregaDadosFase(c, m_fase.fase), marcadas);
        // Erasing the luteolysis leaves the bull in place, so the refusal strikes only at the
        // insemination. The error reaches the caller as an exception, and the first step must have
        // been undone with it.
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, tela.LimpaManejos(TTipoManejoSet{M::tmLuteolise1, M::tmIatf}));
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 IS NULL")), 0);
        FaseTeste::AceitaLinhas(*m_banco);

        tela.LimpaManejos({M::tmLuteolise1, M::tmIatf});
        // The implant was not in the set of steps to erase, so it has to survive; the flag CIO36H
        // goes to 0 while keys, doses and hours go to NULL.
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 IS NULL AND DOSELUTEOLISE1 IS NULL AND "
                                         "CDREPRODUTORIATF IS NULL AND CIO36H = 0 AND HRIATF IS NULL "
                                         "AND CDPRODUTOIMPLANTE = 1")),
                 10);
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 = 4 AND CIO36H = 1")), 30);
    }

    // More than 1,500 rows are written in groups, in the same transaction.
    void muitasLinhas()
    {
        Conexao& c = m_banco->C();
        FazendaSintetica::TParametros p;
        // Just over 1,500, so the write needs a second group, here of the remaining 100 rows or
        // more.
        p.animais = 1600;
        p.lotes = 1;
        p.fasesPorLote = 1;
        p.vacasPorFase = 1600;
        p.comDiagnosticos = false;
        const int fase = FazendaSintetica::Constroi(c, p).fases.first();
        TListaChaves linhas;
        QSqlQuery q = c.Consulta(QStringLiteral("SELECT CDLOTEANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                                 {{QStringLiteral("F"), fase}});
        while (q.next())
            linhas.append(q.value(0).toLongLong());
        QVariantMap dados = CarregaDadosFase(c, fase);
        // Only the copy is changed, not the phase. Product 5 differs from what the fixture uses,
        // so the count below finds nothing but the rows written here.
        dados.insert(QStringLiteral("CDPRODUTOLUTEOLISE1"), 5);
        // The result must be the sum over the groups, not the size of the last one.
        QCOMPARE(ExecutaManejo(c, M::tmLuteolise1, dados, linhas), 1600);
        // The condition names no phase: a write that strayed onto the fixture's own 40 rows would
        // raise the count above 1,600.
        QCOMPARE(Conta(c, QStringLiteral("CDPRODUTOLUTEOLISE1 = 5")), 1600);
        QCOMPARE(ExecutaManejo(c, M::tmLuteolise1, {}, {}), 0);
    }

    // The removal as a user records it: the step picked from the list, "Normal" clicked, the
    // hour left untouched, "Executar manejo" and Enter on the question. Until a step is
    // picked the step line stands under the title bar and the buttons at the foot.
    void retiradaSemHoraPeloUsuario()
    {
        ServicoMensagensRoteirizado mensagens;
        Conexao& c = m_banco->C();
        // With no hour in the phase, the field on the screen starts out blank, which is the case
        // under test.
        ExecutaSQL(c, QStringLiteral("UPDATE LOTEITEM SET DTRETIRADA = '12.11.2024', HRRETIRADA = NULL "
                                     "WHERE CDLOTEITEM = %1").arg(m_fase.fase));
        auto tela = Abre(m_fase.linhas);
        // The positions measured below are only right once the pending layout has run.
        QCoreApplication::processEvents();
        auto* lista = tela->findChild<QComboBox*>(QStringLiteral("cbbManejoSelecionado"));
        auto* cabecalho = tela->findChild<QWidget*>(QStringLiteral("StatusBar1"));
        QVERIFY(lista && cabecalho);
        QCOMPARE(cabecalho->mapTo(tela.get(), QPoint(0, 0)).y(), 0);
        const int topoLista = lista->mapTo(tela.get(), QPoint(0, 0)).y();
        // The chooser's top edge must lie less than 40 pixels below the title bar, so a layout
        // that centres it while no step is chosen fails.
        QVERIFY2(topoLista < cabecalho->height() + 40, qPrintable(QString::number(topoLista)));
        auto* executar = tela->findChild<QPushButton*>(QStringLiteral("btnExecutaManejo"));
        // Takes the button's lower edge: it must fall within the last 60 pixels of the window.
        QVERIFY(executar->mapTo(tela.get(), QPoint(0, executar->height())).y() > tela->height() - 60);
        SalvaCaptura(*tela, QStringLiteral("executa_manejos_escolha.png"));

        lista->setFocus();
        // The list starts with nothing chosen, at -1, so the first Down lands on 0. Reaching index
        // n takes n + 1 presses, hence the <= in the loop.
        for (int i = 0; i <= int(M::tmRetirada); ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        QCOMPARE(lista->currentIndex(), int(M::tmRetirada));
        QVERIFY(tela->findChild<QWidget*>(QStringLiteral("pgcManejos"))->isVisible());
        auto* hora = tela->findChild<QLineEdit*>(QStringLiteral("edtHoraRetirada"));
        QVERIFY(hora && hora->isVisible());
        QTest::mouseClick(tela->findChild<QAbstractButton*>(QStringLiteral("rbStatusRetirada0")), Qt::LeftButton);
        SalvaCaptura(*tela, QStringLiteral("executa_manejos_retirada.png"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(executar, Qt::LeftButton);
        QTRY_VERIFY(!tela->Gravando());
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG184", "MSG180"}));
        // The question keeps "Não" as its default: the step is written on a "Sim" only.
        QCOMPARE(mensagens.Exibidas().value(0).botaoPadrao, TBotaoMensagem::Nao);
        // The hour left untouched must arrive as NULL. An empty text is a different value to the
        // database, which is why it is counted separately.
        QCOMPARE(Conta(c, QStringLiteral("STATUSIMPLANTERETIRADA = 'RN' AND HRRETIRADA IS NULL")), 40);
        QCOMPARE(Conta(c, QStringLiteral("HRRETIRADA = ''")), 0);
    }

    // Leaves a picture of the implant page in the temporary folder; only a failure to save it
    // makes the test fail.
    void captura()
    {
        auto tela = Abre(m_fase.linhas);
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmImplante));
        QCoreApplication::processEvents();
        const QString arquivo = QDir::temp().filePath(QStringLiteral("executa_manejos.png"));
        QVERIFY(tela->grab().save(arquivo));
        qInfo() << "captura:" << arquivo;
    }
};

QTEST_MAIN(tst_TfrmPopupExecutaManejos)
#include "tst_TfrmPopupExecutaManejos.moc"
