// The batch editor driven as a user does: a new batch with its first phase, the next phase
// of a batch, an existing phase reopened, a management model moving the step dates, the
// function keys and the close refused while background work runs.

#include "gui/controls/AparenciaPrograma.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "gui/services/RegistroTelas.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "support/FazendaTeste.h"
#include "support/ParPseudoTerminal.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/DigitacaoTeste.h"
#include "support/EditorLoteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The text of a date frame as shown, day first; a date left without a value reads as an empty
// string. The name must be that of a frame on the screen, as the result of the search is used
// directly.
QString TextoData(TfrmCadastroLoteComSemIATF& tela, const char* frame)
{
    return tela.findChild<TframeData*>(QLatin1String(frame))->edtData->text();
}

// Folder for the pictures the cases take, from BOVITRAK_CAPTURAS or "capturas" under the current
// directory, created when it does not exist.
QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace

// A register screen of persons or bulls as the "+" buttons open it: it stores one row and
// answers its key and text.
class TelaCadastroFalsa : public QWidget, public IInterfacePopupCadastro {
public:
    // The screen is created by the class registry, out of the test's reach, so the two talk
    // through static members. A case must set this function before it clicks a "+", since calling
    // an empty std::function throws.
    static inline std::function<TChaveValor()> Grava;
    // The parameters of the last opening, or an empty list when the caller passed none, so an
    // earlier opening's values don't linger.
    static inline QStringList UltimosParametros;
    // A copy of the global TipoCadastroAnimal as it stood when the screen opened. It has to be
    // captured then, because the editor puts the global back to -1 afterwards.
    static inline int ModoAnimal = 0;
    // Records how it was called, then lets Grava store the row and answers its key and text, as if
    // the user had filled in the register and saved. The caller gets the answer when the call
    // returns.
    TPopupInclusao AbrePopup(const TPopupInclusao& p) override
    {
        UltimosParametros = p.ListaParams ? *p.ListaParams : QStringList();
        ModoAnimal = TipoCadastroAnimal;
        TPopupInclusao r;
        r.ChaveValor = Grava();
        return r;
    }
};

// One database serves the whole run, but init() empties it before each case and each data row, so
// every case builds its own batches and phases. Answers to messages are queued before the click
// that raises the question, and the recorded texts then show which messages came and in what
// order.
class tst_TfrmCadastroLoteComSemIATF : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The source of the active farm that was in force before the run, kept so that cleanupTestCase
    // can put it back.
    std::function<int()> m_fonte;
    // Keys of the season and the sector that init() creates anew for each case; a value kept from
    // an earlier case would point to a deleted row.
    int m_estacao = 0, m_setor = 0;

    Conexao& C() { return m_banco->C(); }

    // The header of a valid phase: what a user fills before "Gravar".
    void PreencheCabecalho(TfrmCadastroLoteComSemIATF& tela)
    {
        // F10 opens the header section, whose fields must be visible to take the focus and the
        // keys that follow. The batch name is not filled here, so a case that needs one types it.
        QTest::keyClick(&tela, Qt::Key_F10);
        Escolhe(tela, "frameSetorDG", m_setor);
        Digita(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA"), QStringLiteral("20"));
        Escolhe(tela, "frameComposicaoDLA", 1);
        Controle<QRadioButton>(tela, "rbInformadoDLA")->setFocus();
        QTest::keyClick(Controle<QRadioButton>(tela, "rbInformadoDLA"), Qt::Key_Space);
        // The category goes in before the situation because choosing a category may change the
        // situation: 1 and 8 force situation 1, as categoriaESituacao shows. Category 2 leaves the
        // situation free to be chosen.
        Escolhe(tela, "cbCategoriaDLA", 2);
        Escolhe(tela, "cbSituacaoDLA", 2);
        Escolhe(tela, "cbProdutoImplante", 1);
        // These dates put the insemination 10 days after the implant and 2 days after the removal,
        // the figures that other cases expect in the day fields.
        DigitaData(tela, "frameDataImplante", QStringLiteral("01/03/2024"));
        DigitaData(tela, "frameDataRetirada", QStringLiteral("09/03/2024"));
        DigitaData(tela, "frameDataIATF", QStringLiteral("11/03/2024"));
    }

private slots:
    // Prepares what init() does not: the look of the program, the active farm, the advanced
    // generators and the products by use. All of it must be in place before a case builds the
    // first editor.
    void initTestCase()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // Farm 1 becomes the active one for the run. The call answers the previous source, which
        // is kept for the end.
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        // Moves each generator 100000 ahead, leaving a wide gap below the keys drawn afterwards.
        // In Firebird the row of a select has to be fetched for GEN_ID to run, hence the call to
        // next(); RDB$DATABASE is a table of one row.
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_SETOR"})
            C().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
        // These flags decide which step each product serves: 1 and 2 as implants, 3 and 4 for
        // luteolysis, 5 for the ovulatory stimulus and 6 for follicular development. The cases
        // choose their products by these numbers.
        C().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
        C().Executa(QStringLiteral("UPDATE PRODUTO SET LUTEOLISE = 1 WHERE CDPRODUTO IN (3, 4)"));
        C().Executa(QStringLiteral("UPDATE PRODUTO SET ESTIMULOOVULATORIO = 1 WHERE CDPRODUTO = 5"));
        C().Executa(QStringLiteral("UPDATE PRODUTO SET DESENVFOLICULAR = 1 WHERE CDPRODUTO = 6"));
        // Product 2 gets an active principle and product 1 does not, which gives the cases one
        // name with the principle added and one without.
        C().Executa(QStringLiteral("INSERT INTO PRINCIPIOATIVO (CDPRINCIPIOATIVO, NOME) VALUES (1, 'Progesterona')"));
        C().Executa(QStringLiteral("INSERT INTO PRODUTOPRINCIPIOATIVO (CDPRODUTOPRINCIPIOATIVO, CDPRODUTO, "
                                   "CDPRINCIPIOATIVO) VALUES (1, 2, 1)"));
    }
    // Gives back the active farm source that initTestCase replaced, then closes the database.
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }
    // Qt Test calls this before each case and before each row of a data table, so all of them
    // start with no batch, one season and one sector.
    void init()
    {
        m_banco->Limpa();
        C().Executa(QStringLiteral("DELETE FROM SETOR"));
        m_estacao = m_banco->Estacao(QStringLiteral("2024/2025"));
        m_setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                  {{QStringLiteral("NOME"), QStringLiteral("Retiro")}, {QStringLiteral("CDFAZENDA"), 1}});
        // Makes the new season the default, which a new batch then shows already chosen.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E"), {{QStringLiteral("E"), m_estacao}});
        // Sets model 12 again for each case. The offsets count from the implant: luteolysis 7,
        // removal and follicular stimulus 9, insemination 11. The bull's release, 10, counts from
        // the insemination. The second luteolysis and the ovulatory stimulus have no offset, and
        // modeloMoveDatas expects their dates to be empty.
        C().Executa(QStringLiteral("UPDATE MODELO SET IMPLANTEDMAIS = 0, LUTEOLISE1DMAIS = 7, LUTEOLISE2DMAIS = NULL, "
                                   "ESTIMULODESENVFOLICFINALDMAIS = 9, ESTIMULOOVULATORIODMAIS = NULL, RETIRADADMAIS = 9, "
                                   "IATFDMAIS = 11, LIBTOURO = 10, CDPRODUTOIMPLANTE = 2, CDPRODUTOLUTEOLISE1 = 3, "
                                   "DOSEPRODUTOLUTEOLISE1 = 2.5 WHERE CDMODELO = 12"));
    }

    // A new batch with its first phase: the default season, the header typed, "Gravar",
    // the no-cow question answered Yes; batch and phase stored, the name with the season.
    void novoLoteEPrimeiraFase()
    {
        ServicoMensagensRoteirizado mensagens;
        // The answer to the question about a phase without cows, queued before "Gravar" because
        // the question is shown while the click is still being handled.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QVERIFY(Secao(tela, "expDG")->Aberta());
        QCOMPARE(RetornaChaveCombo(*Controle<QComboBox>(tela, "cbEstacaoDG")).toInt(), m_estacao);
        QTest::keyClick(&tela, Qt::Key_F10);
        Digita(Controle<QLineEdit>(tela, "edtSigla"), QStringLiteral("NV"));
        Digita(Controle<QLineEdit>(tela, "edtNomeLoteDLA"), QStringLiteral("Novilhas"));
        PreencheCabecalho(tela);
        // From 01/03 to 11/03, the two dates typed in the header.
        QCOMPARE(Controle<QLineEdit>(tela, "edtDiaMaisIATF")->text(), QStringLiteral("10"));
        // A product with no active principle keeps its name; one with them lists them.
        QCOMPARE(Controle<QComboBox>(tela, "cbProdutoImplante")->currentText(), QStringLiteral("Produto 1"));
        QCOMPARE(Controle<QComboBox>(tela, "cbProdutoImplante")->itemText(Controle<QComboBox>(tela, "cbProdutoImplante")->findData(QStringLiteral("2"))),
                 QStringLiteral("Produto 2 - Progesterona"));
        // The removal on 09/03 counted back from the insemination on 11/03.
        QCOMPARE(Controle<QLineEdit>(tela, "edtDiaMenosRetirada")->text(), QStringLiteral("2"));
        Controle<QCheckBox>(tela, "chkGnRH")->setFocus();
        QTest::keyClick(Controle<QCheckBox>(tela, "chkGnRH"), Qt::Key_Space);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        // The no-cow question must be the one message shown. If another check stopped the save,
        // the failure prints the name of the focused widget, which points to the field concerned.
        QVERIFY2(mensagens.Textos() == QStringList{QStringLiteral("MSG111")},
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QVERIFY(tela.CdLoteInclusao() > 0);
        // One row joined with bars. The stored name carries the season after a hyphen, "I" is the
        // informed birth chosen by the radio button, and the 1 before the final 0 is the GnRH box
        // marked above. The values RN, 0 and 1 before it belong to controls that the case never
        // touched.
        QCOMPARE(Um(C(), QStringLiteral("SELECT L.NOME, L.SIGLA, L.CDSETOR, L.CDESTACAO, L.CDFAZENDA, LI.ORDEM, "
                                        "LI.QTDEANIMAIS, LI.TIPONASCIMENTO, LI.CDTIPOANIMAL, LI.CDSITUACAOANIMAL, "
                                        "LI.DTIMPLANTE, LI.DTRETIRADA, LI.DTIATF, LI.CDPRODUTOIMPLANTE, "
                                        "LI.STATUSIMPLANTERETIRADA, LI.SUPLEMENTOP4, LI.USOIMPLANTE, LI.USOUGNRH, "
                                        "LI.CIO36H FROM LOTE L JOIN LOTEITEM LI ON "
                                        "LI.CDLOTE = L.CDLOTE WHERE L.CDLOTE = %1").arg(tela.CdLoteInclusao())),
                 QStringLiteral("Novilhas-2024/2025|NV|%1|%2|1|1|20|I|2|2|2024-03-01|2024-03-09|2024-03-11|1|RN|0|1|1|0")
                     .arg(m_setor)
                     .arg(m_estacao));
    }

    // A check that fails shows its message, focuses its field and saves nothing.
    void cabecalhoIncompletoNaoGrava()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        Digita(Controle<QLineEdit>(tela, "edtNomeLoteDLA"), QStringLiteral("Sem setor"));
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG42")});
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE")), QStringLiteral("0"));
        QVERIFY(tela.isVisible());
    }

    // The next phase: defaults of the previous phase, its empty cow carried over at the save.
    void proximaFase()
    {
        ServicoMensagensRoteirizado mensagens;
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);  // no cow stored in the phase yet
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("Multíparas"));
        C().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                    {{QStringLiteral("S"), m_setor}, {QStringLiteral("L"), lote}});
        // The category, situation and "E" of this phase are what the new one is expected to open
        // with. "E" comes back as the estimated birth radio button.
        const int fase1 = m_banco->Fase(lote, 1, QDate(2024, 2, 1),
                                        {{QStringLiteral("CDTIPOANIMAL"), 4}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                                         {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("E")}});
        const int vaca = m_banco->Animal(QStringLiteral("123"), 4);
        // The row says NI and the diagnosis below says S, so the S expected in the grid can only
        // come from the diagnosis.
        const int linha = m_banco->Linha(fase1, vaca, {{QStringLiteral("CDTIPOANIMAL"), 4},
                                                       {QStringLiteral("CICLICIDADE"), QStringLiteral("NI")}});
        // Built from the inside out: a diagnosis header for the phase, a link between that header
        // and the cow's row, and the diagnosis itself on the link.
        m_banco->Diagnostico(m_banco->Vinculo(m_banco->Cabecalho(fase1, QDate(2024, 3, 1)), linha), QDate(2024, 3, 1), 4,
                             {{QStringLiteral("CICLICIDADE"), QStringLiteral("S")}});

        TfrmCadastroLoteComSemIATF tela(C());
        // InclusaoLoteItem with an existing batch and order 2 asks for a new phase of that batch,
        // not for a new batch. Prepara takes these values before the screen is shown.
        TPopupLoteComSemIATFParametros p;
        p.InclusaoLoteItem = true;
        p.Cdlote = lote;
        p.Ordem = 2;
        tela.Prepara(p);
        tela.show();
        // The carried-over cow is loaded in the background, so the grid must not be read until the
        // count of running jobs is back to 0.
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        // The carried-over cow is read by a job; the grid shows her diagnosis' cyclicity.
        QTRY_COMPARE(tela.TrabalhosEmAndamento(), 0);
        QCOMPARE(tela.Grade()->Motor().TotalLinhas(), 1);
        QCOMPARE(tela.Grade()->Motor().Linha(0).Valor(TEnumCampoIatf::Ciclicidade), QStringLiteral("S"));
        QVERIFY(Secao(tela, "expDLA")->Aberta());
        QVERIFY(Controle<QRadioButton>(tela, "rbEstimadoDLA")->isChecked());
        QCOMPARE(RetornaChaveCombo(*Controle<QComboBox>(tela, "cbCategoriaDLA")).toInt(), 4);
        Digita(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA"), QStringLiteral("5"));
        Escolhe(tela, "cbProdutoImplante", 1);
        DigitaData(tela, "frameDataImplante", QStringLiteral("10/03/2024"));
        DigitaData(tela, "frameDataRetirada", QStringLiteral("18/03/2024"));
        DigitaData(tela, "frameDataIATF", QStringLiteral("20/03/2024"));
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        // Rows without an animal are left out of the join, so the single line expected is the
        // carried-over cow. She was stored with category 4 and with the cyclicity S of the
        // diagnosis.
        QCOMPARE(Um(C(), QStringLiteral("SELECT LI.ORDEM, LI.QTDEANIMAIS, LI.TIPONASCIMENTO, LA.CDANIMAL, "
                                        "LA.CDTIPOANIMAL, LA.CICLICIDADE FROM LOTEITEM LI JOIN LOTEANIMAL LA ON "
                                        "LA.CDLOTEITEM = LI.CDLOTEITEM WHERE LI.CDLOTE = %1 AND LI.ORDEM = 2 "
                                        "AND LA.CDANIMAL IS NOT NULL").arg(lote)),
                 QStringLiteral("2|5|E|%1|4|S").arg(vaca));
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG111")});
        // Saving the new phase also changes the old one: the row the cow came from is marked as
        // carried over.
        QCOMPARE(Um(C(), QStringLiteral("SELECT REPLICADOPARAPROXIMAIATF FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("1"));
    }

    // An existing phase reopened shows what was stored.
    void faseExistenteReaberta()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("Primiparas"));
        C().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S, SIGLA = 'PR' WHERE CDLOTE = :L"),
                    {{QStringLiteral("S"), m_setor}, {QStringLiteral("L"), lote}});
        // The date given is the insemination's. No implant date is set here; the 01/04/2024
        // expected below is ten days earlier and comes from the helper that inserts the phase.
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11),
                                       {{QStringLiteral("QTDEANIMAIS"), 33},
                                        {QStringLiteral("DTLUTEOLISE1"), QDate(2024, 4, 8)},
                                        {QStringLiteral("CDPRODUTOLUTEOLISE1"), 3},
                                        {QStringLiteral("DOSELUTEOLISE1"), 2.5},
                                        {QStringLiteral("CDMODELO"), 12},
                                        {QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("PA")},
                                        {QStringLiteral("USOIMPLANTE"), QStringLiteral("3")},
                                        {QStringLiteral("CIO48H"), 1}});
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNaFase(tela, lote, fase));
        QCOMPARE(Controle<QLineEdit>(tela, "edtNomeLoteDLA")->text(), QStringLiteral("Primiparas"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtSigla")->text(), QStringLiteral("PR"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->text(), QStringLiteral("33"));
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(tela, "frameSetorDG")->ComboEditavel).toInt(), m_setor);
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(tela, "frameModeloDG")->ComboEditavel).toInt(), 12);
        QCOMPARE(TextoData(tela, "frameDataImplante"), QStringLiteral("01/04/2024"));
        QCOMPARE(TextoData(tela, "frameDataLuteolise1"), QStringLiteral("08/04/2024"));
        QCOMPARE(TextoData(tela, "frameDataIATF"), QStringLiteral("11/04/2024"));
        // From the implant on 01/04 to the luteolysis on 08/04.
        QCOMPARE(Controle<QLineEdit>(tela, "edtDiaMaisLuteolise1")->text(), QStringLiteral("7"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtDoseLuteolise1")->text(), QStringLiteral("2,5"));
        QCOMPARE(RetornaChaveCombo(*Controle<QComboBox>(tela, "cbProdutoLuteolise1")).toInt(), 3);
        // The stored codes come back as choices: PA marks the loss at removal, 3 the third use of
        // the implant, and CIO48H the 48 hour box while the 36 hour one stays clear.
        QVERIFY(Controle<QRadioButton>(tela, "rbPerdaRetirada")->isChecked());
        QVERIFY(tela.findChild<QRadioButton*>(QStringLiteral("rbUso3Implante"))->isChecked());
        QVERIFY(Controle<QCheckBox>(tela, "chkCio48")->isChecked() && !Controle<QCheckBox>(tela, "chkCio36")->isChecked());
        // A phase that already exists opens on its cows, while a new batch opens on the general
        // data and a next phase on the header.
        QVERIFY(Secao(tela, "expInclusao")->Aberta() && Secao(tela, "expDados")->Aberta());
        // Leaving the IATF date unchanged moves nothing.
        QTest::keyClick(&tela, Qt::Key_F10);
        DigitaData(tela, "frameDataIATF", QStringLiteral("11/04/2024"));
        QCOMPARE(TextoData(tela, "frameDataLuteolise1"), QStringLiteral("08/04/2024"));
    }

    // A header changed after the phase had cows: "Gravar" says so once, and saves.
    void cabecalhoAlteradoComMatrizes()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("Com vacas"));
        C().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                    {{QStringLiteral("S"), m_setor}, {QStringLiteral("L"), lote}});
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11),
                                       {{QStringLiteral("QTDEANIMAIS"), 1}, {QStringLiteral("CDTIPOANIMAL"), 2},
                                        {QStringLiteral("CDSITUACAOANIMAL"), 2}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("555")));
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNaFase(tela, lote, fase));
        QTest::keyClick(&tela, Qt::Key_F10);
        // Typing nothing into an already empty dose must not add a message of its own.
        Digita(Controle<QLineEdit>(tela, "edtDoseLuteolise2"), QString());
        Escolhe(tela, "cbCategoriaDLA", 3);
        Escolhe(tela, "cbSituacaoDLA", 3);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG112")});
        QCOMPARE(LinhasDaConsulta(C(), QStringLiteral("SELECT CDTIPOANIMAL, CDSITUACAOANIMAL FROM LOTEITEM WHERE "
                                                      "CDLOTEITEM = %1").arg(fase)),
                 QStringList{QStringLiteral("3|3")});
    }

    // The automatic name of a new batch: acronym, category and the first phase's implant
    // date, until the user types a name of his own.
    void nomeAutomatico()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QTest::keyClick(&tela, Qt::Key_F10);
        Digita(Controle<QLineEdit>(tela, "edtSigla"), QStringLiteral("NV"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtNomeLoteDLA")->text(), QStringLiteral("Lote: NV"));
        Escolhe(tela, "cbCategoriaDLA", 1);
        DigitaData(tela, "frameDataImplante", QStringLiteral("01/03/2024"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtNomeLoteDLA")->text(), QStringLiteral("Lote: NV, 0: nulípara, 01/03/24"));
        Digita(Controle<QLineEdit>(tela, "edtNomeLoteDLA"), QStringLiteral("Meu lote"));
        Digita(Controle<QLineEdit>(tela, "edtSigla"), QStringLiteral("XX"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtNomeLoteDLA")->text(), QStringLiteral("Meu lote"));
    }

    // A changed insemination date that would pass the implant of another phase holding one
    // of the phase's cows, or one earlier than a diagnosis of an earlier phase, is refused
    // and the stored date comes back.
    void dataDeProtocoloRecusada()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("Datas"));
        C().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                    {{QStringLiteral("S"), m_setor}, {QStringLiteral("L"), lote}});
        const int fase1 = m_banco->Fase(lote, 1, QDate(2024, 3, 11));
        const int fase2 = m_banco->Fase(lote, 2, QDate(2024, 5, 20));
        const int vaca = m_banco->Animal(QStringLiteral("321"));
        const int linha1 = m_banco->Linha(fase1, vaca);
        m_banco->Linha(fase2, vaca);
        // The same cow is also in another batch, inseminated on 25/03 with the implant ten days
        // before, on 15/03. That implant lies after phase 1's stored date of 11/03 and before the
        // 20/03 tried below.
        const int outro = m_banco->Fase(m_banco->Lote(m_estacao, QStringLiteral("Outro")), 1, QDate(2024, 3, 25));
        m_banco->Linha(outro, vaca);  // implant on 15/03/2024
        // A diagnosis of phase 1 on 10/04. It sets the limit for the second block, where phase 2
        // is moved to 05/04 and would then come before it.
        m_banco->Diagnostico(m_banco->Vinculo(m_banco->Cabecalho(fase1, QDate(2024, 4, 10)), linha1), QDate(2024, 4, 10), 4);

        {
            TfrmCadastroLoteComSemIATF tela(C());
            QVERIFY(AbreNaFase(tela, lote, fase1));
            QTest::keyClick(&tela, Qt::Key_F10);
            DigitaData(tela, "frameDataIATF", QStringLiteral("20/03/2024"));
            QCOMPARE(mensagens.Textos().size(), 1);
            QVERIFY(mensagens.Textos().first().startsWith(QStringLiteral("O animal 321 foi lançado no lote Outro")));
            QCOMPARE(TextoData(tela, "frameDataIATF"), QStringLiteral("11/03/2024"));
        }
        // Forgets the first refusal, so the second block can again expect exactly one message.
        mensagens.Limpa();
        {
            TfrmCadastroLoteComSemIATF tela(C());
            QVERIFY(AbreNaFase(tela, lote, fase2));
            QTest::keyClick(&tela, Qt::Key_F10);
            DigitaData(tela, "frameDataIATF", QStringLiteral("05/04/2024"));
            QCOMPARE(mensagens.Textos().size(), 1);
            QVERIFY(mensagens.Textos().first().contains(QStringLiteral("10/04/2024")));
            QCOMPARE(TextoData(tela, "frameDataIATF"), QStringLiteral("20/05/2024"));
        }
    }

    // A model with D+ offsets: chosen, then the implant date typed: every step date moves,
    // steps without an offset empty, the products and doses come from the model.
    void modeloMoveDatas()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QTest::keyClick(&tela, Qt::Key_F10);
        // A date is put in the second luteolysis beforehand, because the model has no offset for
        // it: finding it empty later proves that it was cleared and not merely never filled.
        DigitaData(tela, "frameDataLuteolise2", QStringLiteral("05/01/2024"));
        Escolhe(tela, "frameModeloDG", 12);
        QCOMPARE(RetornaChaveCombo(*Controle<QComboBox>(tela, "cbProdutoImplante")).toInt(), 2);
        QCOMPARE(Controle<QLineEdit>(tela, "edtDoseLuteolise1")->text(), QStringLiteral("2,5"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtDiaMaisIATF")->text(), QStringLiteral("11"));
        DigitaData(tela, "frameDataImplante", QStringLiteral("01/03/2024"));
        QCOMPARE(TextoData(tela, "frameDataLuteolise1"), QStringLiteral("08/03/2024"));
        QCOMPARE(TextoData(tela, "frameDataLuteolise2"), QString());
        QCOMPARE(TextoData(tela, "frameDataEstimuloDes"), QStringLiteral("10/03/2024"));
        QCOMPARE(TextoData(tela, "frameDataEstimuloOvu"), QString());
        QCOMPARE(TextoData(tela, "frameDataRetirada"), QStringLiteral("10/03/2024"));
        QCOMPARE(TextoData(tela, "frameDataIATF"), QStringLiteral("12/03/2024"));
        // Ten days after the insemination on 12/03, not after the implant.
        QCOMPARE(TextoData(tela, "frameDataLibTouroIATF"), QStringLiteral("22/03/2024"));
        // Worked out from the new dates: removal on 10/03, insemination on 12/03.
        QCOMPARE(Controle<QLineEdit>(tela, "edtDiaMenosRetirada")->text(), QStringLiteral("2"));
        // The early implant: resynchronisation days after the implant.
        Digita(Controle<QLineEdit>(tela, "edtDiasRessicronizacaoPrecoce"), QStringLiteral("22"));
        // Tab leaves the field before the date is read; 22 days after 01/03 give 23/03.
        QTest::keyClick(Controle<QLineEdit>(tela, "edtDiasRessicronizacaoPrecoce"), Qt::Key_Tab);
        QCOMPARE(TextoData(tela, "frameDataImplantePrecoce"), QStringLiteral("23/03/2024"));
        // Back to the top so that the picture shows the start of the header, with a short wait for
        // the screen to repaint.
        tela.findChild<QScrollArea*>(QStringLiteral("scrPrincipal"))->verticalScrollBar()->setValue(0);
        QTest::qWait(20);
        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("lote_cabecalho_modelo.png")));
    }

    // "+" of a person: the register opens by its class name; the new person is chosen in its
    // combo and listed in the header's other person combos. "+" of a bull opens the animal
    // register for bulls; "+" of a semen batch tells the register the bull.
    void inclusaoPeloMais()
    {
        ServicoMensagensRoteirizado mensagens;
        RegistraClasseTela(QStringLiteral("TfrmCadastroPessoa"), [] { return new TelaCadastroFalsa; });
        RegistraClasseTela(QStringLiteral("TfrmCadastroTouros"), [] { return new TelaCadastroFalsa; });
        RegistraClasseTela(QStringLiteral("TfrmCadastroPartidaSemen"), [] { return new TelaCadastroFalsa; });
        // Gives person 5 the profile needed to be chosen as technician. UPDATE OR INSERT lets the
        // statement run again on a database that already holds the row.
        C().Executa(QStringLiteral("UPDATE OR INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES "
                                   "(500, 5, 5) MATCHING (CDPESSOAPERFIL)"));
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QTest::keyClick(&tela, Qt::Key_F10);
        // Chosen before the new person exists, to check later that refilling this combo keeps its
        // choice.
        Escolhe(tela, "frameTecnicoIATF", 5);
        TelaCadastroFalsa::Grava = [this] {
            C().Executa(QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (77, 'Nova pessoa', 1)"));
            // The person gets both profiles, so she qualifies for the inseminator's combo and for
            // the technician's. The keys become 704 and 705.
            for (int perfil : {4, 5})
                C().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:C, 77, :P)"),
                            {{QStringLiteral("C"), 700 + perfil}, {QStringLiteral("P"), perfil}});
            return TChaveValor{QStringLiteral("77"), QStringLiteral("Nova pessoa")};
        };
        QTest::mouseClick(Controle<TFrameComboboxPopup>(tela, "frameInseminadorIATF")->btnIncluirCombo, Qt::LeftButton);
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(tela, "frameInseminadorIATF")->ComboEditavel), QStringLiteral("77"));
        // The new person is now offered to the technician's combo as well, but person 5 stays
        // chosen there.
        QVERIFY(Controle<TFrameComboboxPopup>(tela, "frameTecnicoIATF")->ComboEditavel->findData(QStringLiteral("77")) >= 0);
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(tela, "frameTecnicoIATF")->ComboEditavel), QStringLiteral("5"));

        TelaCadastroFalsa::Grava = [this] {
            C().Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) VALUES (99, 1, 'T99', 6)"));
            return TChaveValor{QStringLiteral("99"), QStringLiteral("T99")};
        };
        QTest::mouseClick(Controle<TFrameComboboxPopup>(tela, "frameReprodutorIATF")->btnIncluirCombo, Qt::LeftButton);
        // The editor set the mode to 2 for the opening and returned it to -1 once the register
        // closed, so the next use of the animal register does not inherit the bull mode.
        QCOMPARE(TelaCadastroFalsa::ModoAnimal, 2);
        QCOMPARE(TipoCadastroAnimal, -1);
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(tela, "frameReprodutorIATF")->ComboEditavel), QStringLiteral("99"));

        TelaCadastroFalsa::Grava = [this] {
            C().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) VALUES "
                                       "(990, 1, 99, 'P990')"));
            return TChaveValor{QStringLiteral("990"), QStringLiteral("P990")};
        };
        QTest::mouseClick(Controle<TFrameComboboxPopup>(tela, "framePartidaIATF")->btnIncluirCombo, Qt::LeftButton);
        // Two entries: the column name, then the name with the key of the bull chosen in the
        // header.
        QCOMPARE(TelaCadastroFalsa::UltimosParametros, (QStringList{QStringLiteral("REPRODUTOR"), QStringLiteral("REPRODUTOR=99")}));
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(tela, "framePartidaIATF")->ComboEditavel), QStringLiteral("990"));
        // The registry belongs to the whole program, so the fakes must be removed or later cases
        // would open them. The profiles are deleted before the person they refer to.
        RemoveRegistroClassesTela();
        C().Executa(QStringLiteral("DELETE FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = 990"));
        C().Executa(QStringLiteral("DELETE FROM PESSOAPERFIL WHERE CDPESSOA = 77"));
        C().Executa(QStringLiteral("DELETE FROM PESSOA WHERE CDPESSOA = 77"));
    }

    // "abertas" lists the open sections in the order the case visits them. An empty "foco" means
    // that the focused field is not checked for that key.
    void teclasDeFuncao_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("abertas");
        QTest::addColumn<QString>("foco");
        QTest::newRow("F9") << int(Qt::Key_F9) << "expDG" << "cbEstacaoDG";
        QTest::newRow("F10") << int(Qt::Key_F10) << "expDLA" << "edtQtdeAnimaisDLA";
        QTest::newRow("F11") << int(Qt::Key_F11) << "expInclusao expDados" << "";
    }
    void teclasDeFuncao()
    {
        QFETCH(int, tecla);
        QFETCH(QString, abertas);
        QFETCH(QString, foco);
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        // Closes all the sections, so whatever is open after the key was opened by it.
        tela.AjustaSecoes(nullptr, nullptr, nullptr);
        QTest::keyClick(&tela, Qt::Key(tecla));
        QStringList vistas;
        for (TSecaoExpansivel* s : {Secao(tela, "expDG"), Secao(tela, "expDLA"), Secao(tela, "expInclusao"), Secao(tela, "expDados")})
            if (s->Aberta())
                vistas.append(s->objectName());
        QCOMPARE(vistas.join(u' '), abertas);
        if (!foco.isEmpty())
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        // Busy: the keys do nothing.
        tela.IniciaTrabalho();
        tela.AjustaSecoes(nullptr, nullptr, nullptr);
        QTest::keyClick(&tela, Qt::Key(tecla));
        QVERIFY(!Secao(tela, "expDG")->Aberta() && !Secao(tela, "expDLA")->Aberta() && !Secao(tela, "expInclusao")->Aberta());
        tela.TerminaTrabalho();
    }

    // While background work runs the screen refuses to close.
    void fechamentoRecusadoDuranteTrabalho()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        tela.IniciaTrabalho();
        QTest::mouseClick(Controle<QPushButton>(tela, "btnVoltar"), Qt::LeftButton);
        QVERIFY(tela.isVisible());
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG205")});
        tela.TerminaTrabalho();
        QTest::mouseClick(Controle<QPushButton>(tela, "btnVoltar"), Qt::LeftButton);
        QVERIFY(!tela.isVisible());
    }

    // A header typed and left unsaved (the first save declined at the no-cow question) is not
    // dropped by "Voltar" without asking: "Cancelar" keeps the screen, "Não" leaves without
    // saving, "Sim" saves first. A header left as it opened closes without a question.
    void fechamentoComCabecalhoNaoGravado_data()
    {
        QTest::addColumn<bool>("preenche");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<QString>("lotes");
        QTest::newRow("cancelar") << true << int(TBotaoMensagem::Cancelar) << true << "0";
        QTest::newRow("não") << true << int(TBotaoMensagem::Nao) << false << "0";
        QTest::newRow("sim") << true << int(TBotaoMensagem::Sim) << false << "1";
        QTest::newRow("intocado") << false << 0 << false << "0";
    }
    void fechamentoComCabecalhoNaoGravado()
    {
        QFETCH(bool, preenche);
        QFETCH(int, resposta);
        QFETCH(bool, aberta);
        QFETCH(QString, lotes);
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        // Compared character by character, including the \r that breaks the line inside the
        // message.
        const QString pergunta = QStringLiteral("Os dados do lote não foram gravados.\rDeseja gravá-los antes de sair?");
        if (preenche) {
            QTest::keyClick(&tela, Qt::Key_F10);
            Digita(Controle<QLineEdit>(tela, "edtNomeLoteDLA"), QStringLiteral("Primiparas"));
            PreencheCabecalho(tela);
            // Declining the no-cow question is what leaves the typed header unsaved with the
            // screen still open.
            mensagens.RespondeMensagem(TBotaoMensagem::Nao);
            QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
            QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG111")});
            QVERIFY(tela.isVisible());
            // Drops the message recorded so far, so the question asked by "Voltar" is the first in
            // the list. Answers are used in the order queued: the first goes to that question, and
            // the second is needed only when the row answers "Sim" and the save asks about the
            // cows.
            mensagens.Limpa();
            mensagens.RespondeMensagem(static_cast<TBotaoMensagem>(resposta));
            // Saving from the question asks the no-cow question again.
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        }
        QTest::mouseClick(Controle<QPushButton>(tela, "btnVoltar"), Qt::LeftButton);
        QCOMPARE(tela.isVisible(), aberta);
        if (preenche) {
            QCOMPARE(mensagens.Textos().value(0), pergunta);
            // "Sim" is also the button the question opens on, so a plain Enter saves instead of
            // losing the header.
            QCOMPARE(mensagens.Exibidas().value(0).botaoPadrao, TBotaoMensagem::Sim);
        } else {
            QCOMPARE(mensagens.Textos(), QStringList{});
        }
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE")), lotes);
        if (aberta)
            QCOMPARE(Controle<QLineEdit>(tela, "edtNomeLoteDLA")->text(), QStringLiteral("Primiparas"));
    }

    // The wheel over a combo that has no focus scrolls the screen and leaves the combo as it
    // was; with the focus it changes the choice. The list of a combo with a choice opens on a
    // blank item that clears it, and the header is then saved without the product.
    void rodaEItemBrancoDosCombos()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QTest::keyClick(&tela, Qt::Key_F10);
        Digita(Controle<QLineEdit>(tela, "edtNomeLoteDLA"), QStringLiteral("Roda"));
        PreencheCabecalho(tela);
        auto* rolagem = Controle<QScrollArea>(tela, "scrPrincipal");
        auto* produto = Controle<QComboBox>(tela, "cbProdutoEstimuloDes");
        QVERIFY(produto->count() > 0);
        // The focus goes to another field first, since it is what decides whether the wheel
        // belongs to the combo or to the screen.
        Controle<QLineEdit>(tela, "edtNomeLoteDLA")->setFocus();
        rolagem->verticalScrollBar()->setValue(0);
        rolagem->ensureWidgetVisible(produto);
        QApplication::processEvents();
        // Taken after the combo was brought into view, because that may itself have scrolled. Only
        // movement beyond this point is due to the wheel.
        const int antes = rolagem->verticalScrollBar()->value();
        // One notch downwards, as -120 is the usual step of a wheel in eighths of a degree.
        // sendEvent delivers it directly, so its effect can be checked as soon as it returns.
        const auto roda = [produto] {
            const QPointF centro = QRectF(produto->rect()).center();
            QWheelEvent evento(centro, produto->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(produto, &evento);
        };
        roda();
        QCOMPARE(produto->currentIndex(), -1);
        QVERIFY(!produto->hasFocus());
        QVERIFY2(rolagem->verticalScrollBar()->value() > antes,
                 qPrintable(QStringLiteral("%1 -> %2").arg(antes).arg(rolagem->verticalScrollBar()->value())));
        // Strong focus comes from Tab and from a click but not from the wheel, which keeps a
        // passing wheel from giving the combo the focus.
        QCOMPARE(produto->focusPolicy(), Qt::StrongFocus);

        produto->setFocus();
        roda();
        QVERIFY(produto->currentIndex() >= 0);
        // Counted while the list is closed. The blank item exists only while the list is open, so
        // the open list has one row more and the count is back to this value afterwards.
        const int itens = produto->count();

        QTest::mouseClick(produto, Qt::LeftButton);
        QAbstractItemView* lista = produto->view();
        QTRY_VERIFY(lista->isVisible());
        QCOMPARE(lista->model()->rowCount(), itens + 1);
        const QModelIndex branco = lista->model()->index(0, 0);
        QVERIFY(lista->model()->data(branco).toString().isEmpty());
        // Clicking the blank row must leave no choice at all, index -1, and not an empty item that
        // counts as chosen.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(branco).center());
        QTRY_VERIFY(!lista->isVisible());
        QCOMPARE(produto->currentIndex(), -1);
        QCOMPARE(produto->count(), itens);

        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG111")});
        // A null column is turned into -1 so that "no product" can be compared as a plain value.
        QCOMPARE(Um(C(), QStringLiteral("SELECT COALESCE(LI.CDPRODUTOESTIMULODES, -1) FROM LOTEITEM LI JOIN LOTE L ON "
                                        "L.CDLOTE = LI.CDLOTE WHERE L.CDLOTE = %1").arg(tela.CdLoteInclusao())),
                 QStringLiteral("-1"));
    }

    // The editor at 1,366 by 768 with every section open: nothing wider than its window, a
    // date and the captions of the date frames whole; Tab and Enter walk the header in its
    // order without opening any list; a list opens on its own key (F4) or a click.
    void cabeNaTelaEAbreListasSoPorEscolha()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QTest::keyClick(&tela, Qt::Key_F10);
        for (const char* secao : {"expDG", "expInclusao", "expDados"})
            Secao(tela, secao)->Abre(true);
        QApplication::processEvents();
        auto* rolagem = Controle<QScrollArea>(tela, "scrPrincipal");
        // A maximum of 0 means there is nothing to scroll sideways: the contents are no wider than
        // the visible area.
        QCOMPARE(rolagem->horizontalScrollBar()->maximum(), 0);
        QVERIFY(tela.frameGeometry().width() <= 1366 && tela.frameGeometry().height() <= 768);
        for (TframeData* data : tela.findChildren<TframeData*>()) {
            const QLineEdit* edit = data->edtData;
            // Border, padding and the edit's own margins take 14 pixels.
            QVERIFY2(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) <= edit->width() - 14,
                     qPrintable(data->objectName()));
            QVERIFY2(data->lblData->fontMetrics().horizontalAdvance(data->lblData->text()) <= data->lblData->width(),
                     qPrintable(data->objectName() + QStringLiteral(": ") + data->lblData->text()));
        }

        // The name of a combo whose list is open, or empty when there is none. Returning the name
        // makes a failed comparison say which combo opened.
        const auto listaAberta = [&tela] {
            for (QComboBox* c : tela.findChildren<QComboBox*>())
                if (c->view()->isVisible())
                    return c->objectName();
            return QString();
        };
        auto* nome = Controle<QLineEdit>(tela, "edtNomeLoteDLA");
        auto* composicao = Controle<TFrameComboboxPopup>(tela, "frameComposicaoDLA")->ComboEditavel;
        auto* observacao = Controle<QLineEdit>(tela, "edtObservacaoLoteDLA");
        nome->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), nome);
        // The fields expected after the name, in order. Each Tab goes to whatever has the focus
        // then, and the date frame is entered through its edit.
        for (QWidget* proximo : {static_cast<QWidget*>(composicao), static_cast<QWidget*>(observacao),
                                 static_cast<QWidget*>(Controle<TframeData>(tela, "frameNascimentoDLA")->edtData)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), proximo);
            // Time for a list that opens a little after the focus arrives; checking at once could
            // miss it.
            QTest::qWait(50);
            QCOMPARE(listaAberta(), QString());
        }
        composicao->setFocus();
        QTest::keyClick(composicao, Qt::Key_F4);
        QTRY_COMPARE(listaAberta(), composicao->objectName());
        // Closed before the picture is taken, so the header appears without a list over it.
        composicao->hidePopup();
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::temp().path());
        QDir().mkpath(pasta);
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_cabecalho_novo.png")));
    }

    // The header's category and situation follow each other; what is stored is what shows.
    void categoriaESituacao_data()
    {
        QTest::addColumn<int>("categoria");
        QTest::addColumn<int>("situacao");  // chosen after the category; 0: none chosen
        QTest::addColumn<int>("situacaoFinal");
        QTest::addColumn<bool>("situacaoAtiva");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("nulípara leva à situação 1") << 1 << 0 << 1 << false << QStringList();
        QTest::newRow("nulípara precoce") << 8 << 0 << 1 << false << QStringList();
        // The situation kept is the 2 that the header already had.
        QTest::newRow("outra categoria mantém a situação") << 3 << 0 << 2 << true << QStringList();
        QTest::newRow("situação de nulípara recusada") << 3 << 1 << 4 << true << QStringList{QStringLiteral("MSG117")};
        QTest::newRow("outra situação aceita") << 4 << 3 << 3 << true << QStringList();
    }
    void categoriaESituacao()
    {
        QFETCH(int, categoria);
        QFETCH(int, situacao);
        QFETCH(int, situacaoFinal);
        QFETCH(bool, situacaoAtiva);
        QFETCH(QStringList, mensagens);
        ServicoMensagensRoteirizado servico;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        Digita(Controle<QLineEdit>(tela, "edtNomeLoteDLA"), QStringLiteral("Categorias"));
        PreencheCabecalho(tela);  // category 2, situation 2
        Escolhe(tela, "cbCategoriaDLA", categoria);
        if (situacao > 0)
            Escolhe(tela, "cbSituacaoDLA", situacao);
        // Polled because the correction of a refused situation may arrive only after the choice
        // has been handled.
        QTRY_COMPARE(RetornaChaveCombo(*Controle<QComboBox>(tela, "cbSituacaoDLA")).toInt(), situacaoFinal);
        QCOMPARE(Controle<QComboBox>(tela, "cbSituacaoDLA")->isEnabled(), situacaoAtiva);
        QCOMPARE(servico.Textos(), mensagens);
        // Back from a nulliparous category, situation 1 becomes "not informed".
        if (!situacaoAtiva) {
            // A round trip for the nulliparous rows: to category 2 and back, ending in the row's
            // own category so that the save below stores what the row expects.
            Escolhe(tela, "cbCategoriaDLA", 2);
            QCOMPARE(RetornaChaveCombo(*Controle<QComboBox>(tela, "cbSituacaoDLA")).toInt(), 4);
            QVERIFY(Controle<QComboBox>(tela, "cbSituacaoDLA")->isEnabled());
            Escolhe(tela, "cbCategoriaDLA", categoria);
        }
        // Removes the refusal recorded above before the answer to the no-cow question is queued.
        servico.Limpa();
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDTIPOANIMAL, CDSITUACAOANIMAL FROM LOTEITEM LI JOIN LOTE L ON "
                                        "L.CDLOTE = LI.CDLOTE WHERE L.CDLOTE = %1").arg(tela.CdLoteInclusao())),
                 QStringLiteral("%1|%2").arg(categoria).arg(situacaoFinal));
    }

    // The short names over the combos of long descriptions: shown for the chosen item,
    // following a new choice, hidden with none; a click on the panel opens the list.
    void paineisNomesCurtos()
    {
        ServicoMensagensRoteirizado mensagens;
        const int lote = m_banco->Lote(m_estacao, QStringLiteral("Painéis"));
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11),
                                       {{QStringLiteral("CDPRODUTOIMPLANTE"), 2}, {QStringLiteral("CDTIPOANIMAL"), 2}});
        auto nome = [this](const QString& sql) { return LinhasDaConsulta(C(), sql).value(0); };
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNaFase(tela, lote, fase));
        QTest::keyClick(&tela, Qt::Key_F10);
        auto* painel = tela.findChild<QWidget*>(QStringLiteral("pnlCbProdutoImplante"));
        auto* rotulo = tela.findChild<QLabel*>(QStringLiteral("lblCbProdutoImplante"));
        QVERIFY(painel && rotulo);
        QTRY_VERIFY(painel->isVisible());
        QCOMPARE(rotulo->text(), nome(QStringLiteral("SELECT NOME FROM PRODUTO WHERE CDPRODUTO = 2")));
        QVERIFY(Controle<QComboBox>(tela, "cbProdutoImplante")->currentText().contains(QStringLiteral("Progesterona")));
        QCOMPARE(tela.findChild<QLabel*>(QStringLiteral("lblCbCategoriaDLA"))->text(),
                 nome(QStringLiteral("SELECT NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL = 2")));
        // The phase has no product for the first luteolysis, so there is nothing to name and the
        // panel stays hidden.
        QVERIFY(!tela.findChild<QWidget*>(QStringLiteral("pnlCbProdutoLuteolise1"))->isVisible());

        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.resize(1366, 900);
        QTest::qWait(50);
        QVERIFY(tela.grab().save(pasta + QStringLiteral("/cadastro_lote_paineis.png")));

        // The panel lies over the combo and receives the click in its place, so it has to open the
        // list and leave the focus in the combo.
        QTest::mouseClick(painel, Qt::LeftButton);
        QTRY_VERIFY(Controle<QComboBox>(tela, "cbProdutoImplante")->view()->isVisible());
        Controle<QComboBox>(tela, "cbProdutoImplante")->hidePopup();
        QTRY_COMPARE(QApplication::focusWidget(), Controle<QComboBox>(tela, "cbProdutoImplante"));
        Escolhe(tela, "cbProdutoImplante", 1);
        QCOMPARE(rotulo->text(), nome(QStringLiteral("SELECT NOME FROM PRODUTO WHERE CDPRODUTO = 1")));
        // A product without active principles keeps its name in the list.
        QCOMPARE(Controle<QComboBox>(tela, "cbProdutoImplante")->currentText(), rotulo->text());
        // Delete removes the choice, and the panel must go with it or it would still show the old
        // name.
        QTest::keyClick(Controle<QComboBox>(tela, "cbProdutoImplante"), Qt::Key_Delete);
        QVERIFY(!painel->isVisible());
    }

    // The header's own field order: Enter and Tab go on, Shift+Tab back; the batch name
    // keeps its Enter; a combo box goes on with Enter only once something is chosen.
    void ordemDosCampos_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<QString>("para");
        QTest::newRow("Enter na quantidade") << "edtQtdeAnimaisDLA" << int(Qt::Key_Return) << 0 << "edtSigla";
        QTest::newRow("Tab na sigla") << "edtSigla" << int(Qt::Key_Tab) << 0 << "edtNomeLoteDLA";
        QTest::newRow("Enter no nome fica") << "edtNomeLoteDLA" << int(Qt::Key_Return) << 0 << "edtNomeLoteDLA";
        QTest::newRow("Shift+Tab no nome") << "edtNomeLoteDLA" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                           << "edtSigla";
        // This row depends on the product chosen at the start of the case; without a choice Enter
        // would open the list instead of moving on.
        QTest::newRow("Enter no produto escolhido") << "cbProdutoLuteolise1" << int(Qt::Key_Return) << 0
                                                    << "edtDoseLuteolise1";
        // No choice yet: the list opens instead.
        QTest::newRow("Enter na categoria sem escolha") << "cbCategoriaDLA" << int(Qt::Key_Return) << 0 << "";
        QTest::newRow("Enter na dose da luteólise 1") << "edtDoseLuteolise1" << int(Qt::Key_Return) << 0
                                                      << "frameDataLuteolise2";
    }
    void ordemDosCampos()
    {
        QFETCH(QString, de);
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(QString, para);
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QTest::keyClick(&tela, Qt::Key_F10);
        // Sets up the two combo rows of the table: one combo with a choice and, below, the
        // category without one.
        Escolhe(tela, "cbProdutoLuteolise1", 3);
        Controle<QComboBox>(tela, "cbCategoriaDLA")->setCurrentIndex(-1);
        auto* inicio = tela.findChild<QWidget*>(de);
        QVERIFY(inicio);
        inicio->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), inicio);
        QTest::keyClick(inicio, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        if (para.isEmpty()) {
            QTRY_VERIFY(Controle<QComboBox>(tela, "cbCategoriaDLA")->view()->isVisible());
            Controle<QComboBox>(tela, "cbCategoriaDLA")->hidePopup();
            // The list opening was all there was to check, and there is no target field to compare
            // with.
            return;
        }
        QWidget* foco = QApplication::focusWidget();
        // A date frame is reached through its edit.
        QWidget* esperado = tela.findChild<QWidget*>(para);
        QVERIFY(esperado);
        if (auto* frame = qobject_cast<TframeData*>(esperado))
            esperado = frame->edtData;
        // The name is compared first because its failure message is readable. The pointer
        // comparison settles it, since edits in different date frames may carry the same name.
        QCOMPARE(foco ? foco->objectName() : QString(), esperado->objectName());
        QCOMPARE(foco, esperado);
    }

    // "Config." opens the program's settings screen, modally, and the editor stays open.
    void botaoConfiguracoes()
    {
        ServicoMensagensRoteirizado mensagens;
        int abertas = 0;
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [&abertas] {
            auto* dialogo = new QDialog;
            // The timer fires once the dialog's own event loop is running, when it can see itself
            // open. Without it nothing would accept the dialog and the click would never return.
            QTimer::singleShot(0, dialogo, [dialogo, &abertas] {
                // Adds 1 only if the dialog is both modal and visible, so a screen opened another
                // way would leave the count at 0.
                abertas += dialogo->isModal() && dialogo->isVisible();
                dialogo->accept();
            });
            return dialogo;
        });
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        auto* botao = tela.findChild<QPushButton*>(QStringLiteral("btnConfig"));
        QVERIFY(botao);
        QCOMPARE(botao->text(), QStringLiteral("Config."));
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(abertas, 1);
        QVERIFY(tela.isVisible());
        RemoveRegistroClassesTela();
    }

    // What the settings screen saved holds once it closes: a day limit between the implant and
    // the IATF refuses the header that passed before, and the screen's reader port takes the
    // new device and opens.
    void configuracoesRecarregadas()
    {
        ServicoMensagensRoteirizado mensagens;
        ParPseudoTerminal leitor;
        QVERIFY(leitor.Valido());
        // Starts with no day limit and no device, so the port is expected closed before the click
        // and both effects can be put down to the settings screen.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET MAXDIASENTREIMPLANTEEIATF = NULL, PORTACOMUNICACAO = NULL"));
        ConfiguraPortaSerial(&C());
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [this, &leitor] {
            auto* dialogo = new QDialog;
            QTimer::singleShot(0, dialogo, [this, dialogo, &leitor] {
                C().Executa(QStringLiteral("UPDATE PARAMETRO SET MAXDIASENTREIMPLANTEEIATF = 5, PORTACOMUNICACAO = :P"),
                            {{QStringLiteral("P"), leitor.Dispositivo()}});
                // The port's settings are taken from the table again, since the row alone was
                // changed by the statement above.
                ConfiguraPortaSerial(&C());
                dialogo->accept();
            });
            return dialogo;
        });
        TfrmCadastroLoteComSemIATF tela(C());
        QVERIFY(AbreNovo(tela));
        QVERIFY(tela.PortaSerial());
        QVERIFY(!tela.PortaSerial()->Active());
        QTest::mouseClick(tela.findChild<QPushButton*>(QStringLiteral("btnConfig")), Qt::LeftButton);
        // No wait is needed: the modal dialog has closed by the time the click returns, and the
        // editor has reloaded its settings within the same click.
        QCOMPARE(tela.PortaSerial()->DeviceName(), leitor.Dispositivo());
        QVERIFY(tela.PortaSerial()->Active());

        // Implant 01/03, IATF 11/03: ten days, over the five just set.
        PreencheCabecalho(tela);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnGravar"), Qt::LeftButton);
        // Looks for the message anywhere in the list, and on failure prints all the texts
        // received, joined by bars. The batch count below confirms that nothing was stored.
        QVERIFY2(mensagens.Textos().contains(QStringLiteral("MSG116")), qPrintable(mensagens.Textos().join(u'|')));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE")), QStringLiteral("0"));
        RemoveRegistroClassesTela();
        // Undone by hand, because the update init() makes to this table sets only the default
        // season. The port's settings are then read once more so that they don't keep the reader's
        // device, which disappears with this case.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET MAXDIASENTREIMPLANTEEIATF = NULL, PORTACOMUNICACAO = NULL"));
        ConfiguraPortaSerial(&C());
    }
};

// The .moc is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(tst_TfrmCadastroLoteComSemIATF)
#include "tst_TfrmCadastroLoteComSemIATF.moc"
