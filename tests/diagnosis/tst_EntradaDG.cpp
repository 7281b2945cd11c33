// The diagnosis screen's entry panel driven as a user at the chute drives it, on a
// synthetic phase of 200 cows (FaseDiagnosticosVariados): cows typed or read by the stick
// reader (a pseudo-terminal), "Próxima" and the database after each; the refusals of a
// cow; an empty cow into a next phase or into her batch's early-implant phase; a failure
// of the second transaction; the previous diagnosis's without-confirmation mark; the
// pictures of the panel and its two expanders.
//
// Cows by test: 121-170 the fifty, 114-117 and 45 refusals, 171-172 next phase, 173-176
// early implant, 177 second transaction, 25 the mark, 180-184 the reader, 30-33 pictures.

#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfraPesqAnimais.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "diagnosis/ModeloGradeDG.h"
#include "diagnosis/TExpansoresVaziaDG.h"
#include "diagnosis/TPainelEntradaDG.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/VisaoGradeDG.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TFrameEditPopup.h"
#include "gui/frames/TframeData.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/RegistroTelas.h"
#include "gui/services/TListaImagens.h"
#include "core/db/FuncoesBanco.h"
#include "support/CadastroMatrizFalso.h"
#include "support/DigitacaoTeste.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ParPseudoTerminal.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// The literals here carry accented Portuguese text that goes into SQL, typed input and
// comparisons, so they are decoded explicitly as UTF-8.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The folder comes from the environment variable when it is set, otherwise it is "capturas" under
// the current directory. mkpath creates missing parents too and accepts a folder that already
// exists, so repeated runs write over the same pictures.
QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

// Pads the cow's number with zeros to six digits after a fixed prefix, so Tag(146) is
// "982000000000146", fifteen digits. The same text is stored on the animal and sent through the
// reader, which is how a reading finds its cow.
QString Tag(int numero) { return QStringLiteral("982000000%1").arg(numero, 6, 10, QLatin1Char('0')); }

// Returns a bool instead of verifying here, because a failed QVERIFY inside a helper would leave
// the helper but let the test run on. Callers wrap the call in QVERIFY.
bool Abre(TfrmCadastroDGs& tela, int fase, TEnumOrdemDiagnostico rodada)
{
    // The screen is prepared before it is shown, and the window must be active before a test goes
    // on, since the tests check keyboard focus and send keys. The last wait, of up to 20 seconds,
    // lets the screen finish its own start before the first cow is entered.
    tela.resize(1366, 768);
    tela.Prepara(fase, rodada);
    tela.show();
    if (!QTest::qWaitForWindowActive(&tela))
        return false;
    return QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 20000);
}

} // namespace

// Declared ahead because the function type below takes a reference to the class, and the data
// table of the refusals stores such functions.
class tst_EntradaDG;
using TPreparoEntrada = std::function<void(tst_EntradaDG&)>;
// Lets a std::function travel through a QVariant, which addColumn and QFETCH need for the
// "preparo" column.
Q_DECLARE_METATYPE(TPreparoEntrada)

class tst_EntradaDG : public QObject {
    Q_OBJECT

public:
    // One database serves the whole run, from initTestCase to cleanupTestCase. What a test saves
    // stays for the tests after it, which is why they work on different cows; a new test needs
    // cows that the others leave alone.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The keys of the synthetic data (phases, batch, season, cows), valid once initTestCase has
    // built it.
    FaseDiagnosticosVariados::TFase m_fase;
    // The value returned when the test's own active-farm source was installed, handed back in
    // cleanupTestCase.
    std::function<int()> m_fonte;
    // Built together with the test object, so its device path is known by the time initTestCase
    // writes it into the parameters.
    ParPseudoTerminal m_leitor;

    // Dereferences m_banco, so it may be used only between its creation in initTestCase and its
    // reset in cleanupTestCase.
    Conexao& C_() { return m_banco->C(); }
    int Vaca(int numero) const { return m_fase.Vaca(numero); }

    // The cow's diagnoses of the round in the phase: "code|days" each, by key.
    QString DGs(int numero, int rodada, int fase = 0)
    {
        // Null days become empty text, so a pregnant cow gives "1|30" and an empty one "4|".
        // Several diagnoses are joined with a space, so a duplicate would read "4| 4|" and fail
        // the comparison; no diagnosis gives an empty string. Phase 0 stands for A1.
        return LinhasDaConsulta(C_(), QStringLiteral("SELECT DA.CDDIAGNOSTICO || '|' || COALESCE(DA.DIASGESTACAO, '') "
                                                     "FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                                                     "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                                                     "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
                                                     "WHERE LA.CDANIMAL = %1 AND DA.NUMERODG = %2 AND LA.CDLOTEITEM = %3 "
                                                     "ORDER BY DA.CDDIAGNOSTICOANIMAL")
                                          .arg(Vaca(numero))
                                          .arg(rodada)
                                          .arg(fase ? fase : m_fase.faseA1))
            .join(u' ');
    }
    // Counts the whole table and not one phase, so a row written to the wrong cow, round or phase
    // is noticed as well.
    int Diagnosticos() { return Um(C_(), S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL")).toInt(); }

    static QLineEdit* Numero(TfrmCadastroDGs& tela) { return tela.PainelEntrada->FrameNumeroMatriz->edtCampo; }

    // The number typed and confirmed with Enter.
    static void EntraNumero(TfrmCadastroDGs& tela, const QString& numero)
    {
        // The screen deals with the number while Enter is being handled, message boxes included.
        // Answers to those boxes must therefore be queued in the scripted service before this
        // helper is called.
        QLineEdit* edit = Numero(tela);
        QTest::mouseClick(edit, Qt::LeftButton);
        Digita(edit, numero);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The diagnosis whose name begins with the letter, chosen with the arrow keys.
    static void EscolheDiagnostico(TfrmCadastroDGs& tela, char letra)
    {
        // The search has no break, so the last item beginning with the letter wins, and the letter
        // must match in case. The choice goes through the keyboard so that the screen reacts as it
        // would to a user.
        QComboBox* combo = tela.PainelEntrada->cbbDiagAtual;
        int alvo = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(QLatin1Char(letra)))
                alvo = i;
        // A failed check here ends this helper alone; the calling test continues, already marked
        // as failed.
        QVERIFY(alvo >= 0);
        combo->setFocus();
        // Home gives a known starting point whatever was chosen before, then one Down is sent per
        // position: an item at index 2 takes Home and two Downs. The comparison afterwards
        // confirms that no key was lost or moved two items.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < alvo; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), alvo);
    }
    // A box ticked or unticked with the space bar.
    static void Marca(QCheckBox* caixa, bool marcada)
    {
        // Space toggles the box, so pressing it when the state is already right would undo it.
        // This return also lets loops call the helper for each cow without side effects.
        if (caixa->isChecked() == marcada)
            return;
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Space);
        // A disabled box ignores the key and would be caught here.
        QCOMPARE(caixa->isChecked(), marcada);
    }
    // The click is handled before the call returns, so the callers read the database and the grid
    // on the very next line.
    static void Proxima(TfrmCadastroDGs& tela) { QTest::mouseClick(tela.PainelEntrada->btnProxima, Qt::LeftButton); }

    // The grid row of the cow (display order); -1 when none.
    static int Linha(TfrmCadastroDGs& tela, const QString& numero)
    {
        // The index returned is the one Linhas() uses. To address a cell of the model it has to
        // pass through Modelo().LinhaModelo() first, as the grid checks below do.
        for (int i = 0; i < tela.Linhas().Quantidade(); ++i)
            if (tela.Linhas().Linha(i).Numero == numero)
                return i;
        return -1;
    }

    // A phase of batch `lote` (0: a new batch) whose implant is on `implante`, with the
    // first luteolysis and the removal on `etapas` and no second luteolysis; its key.
    int CriaFase(int lote, int ordem, const QDate& implante, const QDate& etapas)
    {
        // The new batch belongs to farm 1, the farm that the source installed in initTestCase
        // reports as active, and to the season of the synthetic data.
        if (lote == 0) {
            lote = RetornaProximoCodigo(C_(), S("GEN_LOTE"));
            C_().Executa(S("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO, SIGLA) VALUES (:L, 1, 'Lote próxima', :E, 'LP')"),
                         {{S("L"), lote}, {S("E"), m_fase.fazenda.estacao}});
        }
        // The key is drawn from the generator and not made up, so it cannot clash with keys drawn
        // from the same generator later on.
        const int fase = RetornaProximoCodigo(C_(), S("GEN_LOTEITEM"));
        // The luteolysis and the removal share the date in :E and the insemination falls two days
        // later: steps on 10 October give an IATF on 12 October. The second luteolysis is not
        // among the columns. Product 1 for the implant and product 3 with dose 2.5 for the
        // luteolysis reappear in the row that proximaFase checks.
        C_().Executa(S("INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
                       "CDTIPOANIMAL, CDSITUACAOANIMAL, DTNASCIMENTO, DTIMPLANTE, CDPRODUTOIMPLANTE, DTLUTEOLISE1, "
                       "CDPRODUTOLUTEOLISE1, DOSELUTEOLISE1, DTRETIRADA, STATUSIMPLANTERETIRADA, DTIATF, "
                       "SUPLEMENTOVITAMINICO, SUPLEMENTOP4) VALUES (:F, :L, :O, 0, 1, 'I', 2, 2, '2020-01-01', :I, 1, :E, 3, "
                       "2.5, :E, 'RN', :T, 0, 0)"),
                     {{S("F"), fase}, {S("L"), lote}, {S("O"), ordem}, {S("I"), implante}, {S("E"), etapas},
                      {S("T"), etapas.addDays(2)}});
        return fase;
    }
    // Her row in A1 records an early implant on the round's date with the use "2"; A1's
    // model is 12 (no offsets) and its early-implant responsible person 2.
    void ImplantePrecoce(int numero)
    {
        // The model and the responsible person belong to the phase, while the date and the use
        // below belong to the cow's row. Calling the helper for several cows merely repeats this
        // update with the same values.
        C_().Executa(S("UPDATE LOTEITEM SET CDMODELOIMPLANTEPRECOCE = 12, CDRESPONSAVELIMPLANTEPRECOCE = 2 "
                       "WHERE CDLOTEITEM = :F"),
                     {{S("F"), m_fase.faseA1}});
        // The cow must already have a row in A1, since an update that matches no row changes
        // nothing. The date is that of the first round; a test on another round has to overwrite
        // it, as retratos does.
        C_().Executa(S("UPDATE LOTEANIMAL SET DTIMPLANTEPRECOCE = '2024-10-02', USOIMPLANTEPRECOCE = '2' "
                       "WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                     {{S("F"), m_fase.faseA1}, {S("A"), Vaca(numero)}});
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        // Created before the steps below, since they go through C_().
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // The screen works for the active farm. A fixed source of 1 agrees with the farm key used
        // in CriaFase, and the value returned is kept so that cleanup can put it back.
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        m_fase = FaseDiagnosticosVariados::Constroi(C_());
        // Fills the sortable form of the number for the animals just built, through the database's
        // own procedure. proximaNaLinhaEmBranco expects a line's sortable number not to be empty.
        C_().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        // The cows read by the stick carry their tags.
        for (int n = 146; n <= 184; ++n)
            C_().Executa(S("UPDATE ANIMAL SET IDENTIFICACAOELETRONICA = :T WHERE CDANIMAL = :A"),
                         {{S("T"), Tag(n)}, {S("A"), Vaca(n)}});
        // Checked before the device path is stored, because the tests that send readings depend on
        // a working pair.
        QVERIFY(m_leitor.Valido());
        // With a limit of 0 a batch may still gain phases, which implantePrecoce shows by
        // switching between 1 and 0.
        C_().Executa(S("UPDATE PARAMETRO SET PORTACOMUNICACAO = :P, MAXIMOIATFSPORLOTE = 0"),
                     {{S("P"), m_leitor.Dispositivo()}});
        // Comes after the update so that the port is configured from the path just stored; cleanup
        // keeps the same order when it empties the column.
        ConfiguraPortaSerial(&C_());
        CadastroMatrizFalso::Banco = &C_();
        // The screen asks for the animal register by class name, so registering the fake under
        // that name puts it in the real register's place. It works on the test connection set on
        // the line before.
        RegistraClasseTela(S("TfrmCadastroAnimal"), [] { return new CadastroMatrizFalso; });
    }
    void cleanupTestCase()
    {
        // The database goes last, because the update and the port configuration still use its
        // connection.
        RemoveRegistroClassesTela();
        C_().Executa(S("UPDATE PARAMETRO SET PORTACOMUNICACAO = NULL"));
        ConfiguraPortaSerial(&C_());
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Fifty cows through "Próxima", the first half typed, the second read by the stick:
    // each leaves exactly her diagnosis of the round in the database and in the grid, and
    // the panel ready for the next cow.
    void cinquentaVacas()
    {
        // Declared before the screen, so it is destroyed after it and is still there for a message
        // raised while the screen closes. The other tests keep the same order.
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        // The second half of the loop depends on an open port; without this check a port problem
        // would show up only as a timeout at cow 146.
        QVERIFY(tela.ComPortaSerial->Active());
        TPainelEntradaDG& p = *tela.PainelEntrada;
        // Baselines taken after the screen has opened, so the checks below measure what "Próxima"
        // does and not what loading does.
        const int antes = Diagnosticos();
        const int linhas = tela.Linhas().Quantidade();
        for (int n = 121; n <= 170; ++n) {
            const QString numero = QString::number(n);
            if (n <= 145) {
                EntraNumero(tela, numero);
            } else {
                // Has an effect at cow 146 and returns at once for the later ones, whose box is
                // still ticked.
                Marca(p.chkIdEletronica, true);
                // The carriage return ends a reading. The bytes reach the screen through the event
                // loop, so the next line polls for the number instead of comparing it at once.
                QVERIFY(m_leitor.Envia(Tag(n).toLatin1() + "\r"));
                QTRY_COMPARE(Numero(tela)->text(), numero);
                QCOMPARE(p.edtIdEletronica->text(), Tag(n));
            }
            // Typing and reading must lead to the same state: the cow's key in the panel and the
            // focus on her score.
            QCOMPARE(p.CdAnimalAtual, Vaca(n));
            QVERIFY(p.edtEscoreAtual->hasFocus());
            // Even cows are pregnant (code 1) and odd ones empty (code 4), so the fifty give 25 of
            // each.
            const bool prenhe = n % 2 == 0;
            EscolheDiagnostico(tela, prenhe ? 'P' : 'V');
            QCOMPARE(p.CodigoDiagnosticoAtual(), prenhe ? 1 : 4);
            if (prenhe) {
                // The suggested days grow with the date of the round: 30 here, on 2 October, and
                // 60 in retratos, whose round is thirty days later.
                QCOMPARE(p.edtDiasGestacao->text(), S("30"));
                QCOMPARE(p.edtOrigem->text(), S("IATF"));
            }
            Proxima(tela);
            // A routine save must raise no box; the texts are printed on failure to show which one
            // came up.
            QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(u'|')));
            QCOMPARE(DGs(n, 1), prenhe ? S("1|30") : S("4|"));
            // Grows by exactly one per cow: antes + 1 after cow 121 and antes + 50 after cow 170.
            QCOMPARE(Diagnosticos(), antes + n - 120);
            const int linha = Linha(tela, numero);
            QVERIFY(linha >= 0);
            const TLinhaDG& l = tela.Linhas().Linha(linha);
            QCOMPARE(l.CdDiagnostico, prenhe ? 1 : 4);
            // A positive key belongs to a link row stored in the database; a line added blank
            // carries a negative one until it is saved. The tick list is keyed by this value as
            // text, so both have to agree.
            QVERIFY(l.CdLoteItemDiagnosticoAnimal > 0);
            QVERIFY(tela.CheckList.GetItem(QString::number(l.CdLoteItemDiagnosticoAnimal)));
            QVERIFY(Numero(tela)->text().isEmpty());
            QVERIFY(p.edtIdEletronica->text().isEmpty());
            // The focus returns to the field the cows are being entered by, the number or the tag,
            // so the next cow needs no click.
            QVERIFY(n <= 145 ? Numero(tela)->hasFocus() : p.edtIdEletronica->hasFocus());
        }
        // The fifty were in the grid before they were diagnosed, so saving fills in their lines
        // and adds none.
        QCOMPARE(tela.Linhas().Quantidade(), linhas);
        QCOMPARE(tela.CheckList.Count(), linhas);
        // The loop supplies 25 of each result; the other 74 and 51 come from the synthetic data.
        // The figures rely on this test running before those that add more first-round diagnoses
        // to A1.
        QCOMPARE(tela.lblTotMais->text(), S("Total+ : 99"));
        QCOMPARE(tela.lblTotMenos->text(), S("Total- : 76"));
        tela.reject();
    }

    // The refusals of a cow: the user is told, nothing is saved, the panel is left as said.
    void recusas_data()
    {
        // No row leads to a click on "Próxima": these refusals come up while the number, the tag
        // or the days are being entered.
        QTest::addColumn<TPreparoEntrada>("preparo");
        QTest::addColumn<QString>("fase");    // "A1", "B1"
        // Counted from 1; recusas subtracts 1 to get the enumeration value.
        QTest::addColumn<int>("rodada");
        QTest::addColumn<QString>("data");    // typed as the round's date (empty: the header's)
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("tag");     // typed after the number, tag mode on
        QTest::addColumn<QString>("respostas");  // "S" yes, "N" no, in order
        QTest::addColumn<char>("diagnostico");   // chosen by its letter (0: none)
        QTest::addColumn<QString>("dias");       // typed after the choice
        QTest::addColumn<QStringList>("mensagens");  // each a part of the box shown, in order
        QTest::addColumn<QString>("numeroDepois");
        QTest::addColumn<QString>("diasDepois");
        // The empty preparation for rows that need no extra data; recusas calls the function
        // unconditionally, so a row cannot leave it null.
        const TPreparoEntrada nada = [](tst_EntradaDG&) {};
        // In this case the refused number stays in the panel, while several of the later refusals
        // clear it.
        QTest::newRow("já diagnosticada na rodada") << nada << S("A1") << 1 << QString() << S("1") << QString() << QString()
                                                    << char(0) << QString() << QStringList{S("MSG129")} << S("1")
                                                    << QString();
        QTest::newRow("DG posterior da estação")
            << TPreparoEntrada([](tst_EntradaDG& t) {
                   // Gives cow 114 a diagnosis of the second round, so that entering her in the
                   // first round comes too late. It runs before the screen opens and stays in the
                   // database afterwards.
                   FaseDiagnosticosVariados::GravaDG(t.C_(), t.m_fase, 114, t.m_fase.faseA1, 2, 4, 0, t.m_fase.iatfA1);
               })
            << S("A1") << 1 << QString() << S("114") << QString() << QString() << char(0) << QString()
            << QStringList{S("já possui diagnóstico lançado com data posterior")} << QString() << QString();
        // Two boxes in a row: the first is answered Yes and the second refuses. The %1 is replaced
        // in recusas by the key of batch A, unknown until the data is built.
        QTest::newRow("DG3 usado no lote de origem")
            << nada << S("B1") << 2 << S("15/12/2024") << S("5") << QString() << S("S") << char(0) << QString()
            << QStringList{S("5"), S("já possui o DG3 no lote de origem (Lote %1, IATF 1)")} << QString() << QString();
        // The date typed into the header is the date of a diagnosis the cow already has, so she is
        // refused whatever the round.
        QTest::newRow("DG na mesma data") << nada << S("B1") << 2 << S("01/11/2024") << S("15") << QString() << QString()
                                          << char(0) << QString() << QStringList{S("O animal 15 já possui um DG nessa data.")}
                                          << QString() << QString();
        // One box carrying two message codes joined by a carriage return, hence a single entry in
        // the list.
        QTest::newRow("número desconhecido, Não") << nada << S("A1") << 1 << QString() << S("99999") << QString() << S("N")
                                                  << char(0) << QString() << QStringList{S("MSG154\rMSG155")} << QString()
                                                  << QString();
        // The tag contains a quote on purpose, since it must come through both the lookup and the
        // question unchanged. After the No, recusas checks that the cow's stored tag is what it
        // was.
        QTest::newRow("identificação oferecida a vaca conhecida, Não")
            << nada << S("A1") << 1 << QString() << S("116") << S("TAG'SEM-DONO") << S("N") << char(0) << QString()
            << QStringList{S("Deseja incluir a identificação eletrônica TAG'SEM-DONO no cadastro da matriz 116?")} << QString()
            << QString();
        // The suggestion for this round is 30 days since the insemination, so 45 would place the
        // conception before it. The days are cleared but the cow stays, ready for another value.
        QTest::newRow("dias acima dos dias desde a IATF") << nada << S("A1") << 1 << QString() << S("117") << QString()
                                                          << QString() << 'P' << S("45") << QStringList{S("MSG138")}
                                                          << S("117") << QString();
        // A second limit on the days, with its own message: 55 exceeds the maximum of 50 named in
        // the text.
        QTest::newRow("máximo do repasse") << nada << S("A1") << 2 << QString() << S("45") << QString() << QString() << 'P'
                                           << S("55")
                                           << QStringList{S("os dias de gestação desse diagnóstico não pode ser maior que 50.")}
                                           << S("45") << QString();
    }
    void recusas()
    {
        QFETCH(TPreparoEntrada, preparo);
        QFETCH(QString, fase);
        QFETCH(int, rodada);
        QFETCH(QString, data);
        QFETCH(QString, numero);
        QFETCH(QString, tag);
        QFETCH(QString, respostas);
        QFETCH(char, diagnostico);
        QFETCH(QString, dias);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, numeroDepois);
        QFETCH(QString, diasDepois);
        // Runs before the screen is built, so the screen loads whatever the preparation wrote.
        preparo(*this);
        // Kept for the comparison at the end. For the unknown number 99999 neither read finds a
        // row, so the comparison still holds.
        const QString identificacaoAntes = Um(C_(), QStringLiteral("SELECT COALESCE(IDENTIFICACAOELETRONICA, '') FROM ANIMAL "
                                                                   "WHERE NUMERO = '%1'")
                                                        .arg(numero));
        ServicoMensagensRoteirizado servico;
        // The answers are queued before any box can appear and are used in order; a letter other
        // than "S" counts as No.
        for (const QChar r : respostas)
            servico.RespondeMensagem(r == u'S' ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        TfrmCadastroDGs tela(C_());
        // The table's 1 becomes enumeration value 0, which is DG1.
        QVERIFY(Abre(tela, fase == S("A1") ? m_fase.faseA1 : m_fase.faseB1, TEnumOrdemDiagnostico(rodada - 1)));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        // The date has to be in place before the cow is entered, because her checks depend on it.
        // Tab leaves the field, which ends the editing of the date.
        if (!data.isEmpty()) {
            Digita(tela.frameDataDG->edtData, data);
            QTest::keyClick(tela.frameDataDG->edtData, Qt::Key_Tab);
        }
        // Counted after the preparation, so a diagnosis it wrote does not look like one saved by
        // the screen.
        const int antes = Diagnosticos();
        EntraNumero(tela, numero);
        if (!tag.isEmpty()) {
            Marca(p.chkIdEletronica, true);
            Digita(p.edtIdEletronica, tag);
            QTest::keyClick(p.edtIdEletronica, Qt::Key_Return);
        }
        // A zero character means that the refusal is expected before a diagnosis could be chosen.
        if (diagnostico) {
            EscolheDiagnostico(tela, diagnostico);
            Digita(p.edtDiasGestacao, dias);
        }
        QStringList textos = servico.Textos();
        // The count is compared first, so that an unexpected extra box fails the test and the
        // index below stays within both lists.
        QVERIFY2(textos.size() == mensagens.size(), qPrintable(textos.join(S(" || "))));
        for (int i = 0; i < mensagens.size(); ++i) {
            // Only the texts with a placeholder go through arg.
            const QString esperado = mensagens[i].contains(S("%1")) ? mensagens[i].arg(m_fase.loteA) : mensagens[i];
            QVERIFY2(textos[i].contains(esperado), qPrintable(textos[i]));
        }
        QCOMPARE(Numero(tela)->text(), numeroDepois);
        QCOMPARE(p.edtDiasGestacao->text(), diasDepois);
        // The refusal must leave the database alone, both the diagnoses and the cow's tag.
        QCOMPARE(Diagnosticos(), antes);
        QCOMPARE(Um(C_(), QStringLiteral("SELECT COALESCE(IDENTIFICACAOELETRONICA, '') FROM ANIMAL WHERE NUMERO = '%1'")
                              .arg(numero)),
                 identificacaoAntes);
        tela.reject();
    }

    // A tag that no animal has, typed with the number of a known cow, is stored on her at
    // the user's Yes (the quote kept as typed) and her diagnosis goes on.
    void identificacaoIncluidaNaMatriz()
    {
        ServicoMensagensRoteirizado servico;
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        // The box is unticked first, so the number is entered with the tag edit disabled whatever
        // state the screen opened in. Ticking it afterwards enables the edit for the tag.
        Marca(p.chkIdEletronica, false);
        EntraNumero(tela, S("118"));
        Marca(p.chkIdEletronica, true);
        Digita(p.edtIdEletronica, S("NOVA'118"));
        QTest::keyClick(p.edtIdEletronica, Qt::Key_Return);
        QCOMPARE(servico.Textos(), QStringList{S("Deseja incluir a identificação eletrônica NOVA'118 no cadastro da matriz 118?")});
        // Reads the tag back by the cow's key: the quote must be stored once, neither doubled nor
        // dropped.
        QCOMPARE(Um(C_(), QStringLiteral("SELECT IDENTIFICACAOELETRONICA FROM ANIMAL WHERE CDANIMAL = %1").arg(Vaca(118))),
                 S("NOVA'118"));
        QCOMPARE(p.CdAnimalAtual, Vaca(118));
        // Storing the tag moves the focus to the diagnosis, unlike a plain number entry, which
        // stops at the score.
        QVERIFY(p.cbbDiagAtual->hasFocus());
        EscolheDiagnostico(tela, 'V');
        Proxima(tela);
        QCOMPARE(DGs(118, 1), S("4|"));
        tela.reject();
    }

    // A number that no animal has, answered Yes: the animal register opens for cows with
    // the typed number and tag, the reader's port closed meanwhile; the cow registered is
    // diagnosed as a cow without origin, in a new grid row.
    void matrizCadastradaPeloRegistro()
    {
        ServicoMensagensRoteirizado servico;
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        // The fake records through this function whether the port was open while the register was
        // up. It holds a reference to the local screen, so it is emptied at the end of the test,
        // before the screen is destroyed.
        CadastroMatrizFalso::PortaAberta = [&tela] { return tela.ComPortaSerial->Active(); };
        const int linhas = tela.Linhas().Quantidade();
        QVERIFY(tela.ComPortaSerial->Active());
        EntraNumero(tela, S("N900"));
        QCOMPARE(servico.Textos(), QStringList{S("MSG154\rMSG155")});
        QCOMPARE(CadastroMatrizFalso::Modo, 1);
        QCOMPARE(TipoCadastroAnimal, -1);
        // The port is closed during the register and open again right after it, so the two checks
        // only make sense together with the one before the entry.
        QVERIFY(!CadastroMatrizFalso::PortaDurante);
        QVERIFY(tela.ComPortaSerial->Active());
        // Every field takes two entries, its name and then "name=value". No tag was read, so the
        // tag is passed with an empty value.
        QCOMPARE(CadastroMatrizFalso::Parametros,
                 (QStringList{S("NUMERO"), S("NUMERO=N900"), S("IDENTIFICACAOELETRONICA"), S("IDENTIFICACAOELETRONICA=")}));
        QCOMPARE(Numero(tela)->text(), S("N900"));
        QVERIFY(p.CdAnimalAtual > 0);
        // The panel remembers the number just registered until the cow is saved; the check after
        // "Próxima" expects it to be empty again.
        QCOMPARE(p.UltimoAnimalCadastrado, S("N900"));
        EscolheDiagnostico(tela, 'V');
        Proxima(tela);
        // Expects code 4, no origin, and the mark that the diagnosis screen put her into the
        // batch. If the panel has already let go of the cow after the save, her key is looked up
        // by her number.
        QCOMPARE(Um(C_(), QStringLiteral("SELECT DA.CDDIAGNOSTICO || '|' || DA.ANIMALSEMORIGEM || '|' || LA.CADASTRADOPELODG "
                                         "FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L ON "
                                         "L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                                         "ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDANIMAL = %1")
                              .arg(p.CdAnimalAtual > 0 ? p.CdAnimalAtual : Um(C_(), S("SELECT CDANIMAL FROM ANIMAL WHERE NUMERO = 'N900'")).toInt())),
                 S("4|1|1"));
        // The lines, the ticks and the view's row headers are counted separately, because a new
        // line has to reach all three.
        QCOMPARE(tela.Linhas().Quantidade(), linhas + 1);
        QCOMPARE(tela.CheckList.Count(), linhas + 1);
        QCOMPARE(tela.gridDados->verticalHeader()->count(), linhas + 1);
        QVERIFY(tela.Linhas().Linha(Linha(tela, S("N900"))).AnimalSemOrigem);
        QVERIFY(p.UltimoAnimalCadastrado.isEmpty());
        // Nothing registered: the number and the tag are cleared and the port opens again.
        servico.Limpa();
        // A new answer for the second question; the texts of the first were cleared just before.
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        // Makes the fake close without storing an animal. It is a static member, so it is set back
        // right after the entry and before the checks.
        CadastroMatrizFalso::Grava = false;
        EntraNumero(tela, S("N901"));
        CadastroMatrizFalso::Grava = true;
        QVERIFY(Numero(tela)->text().isEmpty());
        QVERIFY(tela.ComPortaSerial->Active());
        // The "+" of the number: the register opens for cows, the port closed meanwhile, and
        // the cow registered stands in the panel ready for her diagnosis.
        CadastroMatrizFalso::Modo = 0;
        // Both recorded values are set to the opposite of what is expected, so the checks below
        // can only pass if the register was opened again by this click.
        CadastroMatrizFalso::PortaDurante = true;
        QTest::mouseClick(p.FrameNumeroMatriz->btnIncluirCombo, Qt::LeftButton);
        QCOMPARE(CadastroMatrizFalso::Modo, 1);
        QCOMPARE(TipoCadastroAnimal, -1);
        QVERIFY(!CadastroMatrizFalso::PortaDurante);
        QVERIFY(tela.ComPortaSerial->Active());
        // The number of this cow is "M" followed by her key, so the text in the panel tells which
        // key the panel must hold.
        QVERIFY(Numero(tela)->text().startsWith(u'M'));
        QCOMPARE(p.CdAnimalAtual, Numero(tela)->text().mid(1).toInt());
        QVERIFY(p.cbbDiagAtual->hasFocus());
        CadastroMatrizFalso::PortaAberta = {};
        tela.reject();
    }

    // "Próxima" for a cow outside the grid while a line added blank waits: she is written
    // into that line (no row added), its tick keyed by her new link, and the line shows her
    // as a new row would: without origin, sorted by her number.
    void proximaNaLinhaEmBranco()
    {
        ServicoMensagensRoteirizado servico;
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        // The last word of the label is the count; it is kept to check below that it rises by one.
        const QString semOrigem = tela.lblSemOrigem->text();
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnAcrescentarLinha")), Qt::LeftButton);
        const int linhas = tela.Linhas().Quantidade();
        // The blank line is the last one and has a negative temporary key, under which its tick is
        // kept until the save.
        const int temporaria = tela.Linhas().Linha(linhas - 1).CdLoteItemDiagnosticoAnimal;
        QVERIFY(temporaria < 0);
        // Cow 406 exists in the database but not in the grid, so the screen asks before taking
        // her; the Yes was queued at the start.
        EntraNumero(tela, S("406"));
        QCOMPARE(servico.Textos().size(), 1);
        QVERIFY(servico.Textos().value(0).startsWith(S("Já existe uma matriz")));
        EscolheDiagnostico(tela, 'V');
        Proxima(tela);
        QCOMPARE(tela.Linhas().Quantidade(), linhas);
        // The line is taken again after the save, at the same index as the blank one, which shows
        // that it was reused.
        const TLinhaDG& l = tela.Linhas().Linha(linhas - 1);
        QCOMPARE(l.Numero, S("406"));
        QCOMPARE(l.CdAnimal, Vaca(406));
        QVERIFY(l.CdLoteItemDiagnosticoAnimal > 0);
        // The tick must move from the temporary key to the new link key. An old entry left behind
        // would belong to no line.
        QVERIFY(!tela.CheckList.GetItem(QString::number(temporaria)));
        QVERIFY(tela.CheckList.GetItem(QString::number(l.CdLoteItemDiagnosticoAnimal)));
        QVERIFY(l.AnimalSemOrigem);
        QVERIFY(!l.NumeroOrdenado.isEmpty());
        QCOMPARE(tela.lblSemOrigem->text().section(u' ', -1).toInt(), semOrigem.section(u' ', -1).toInt() + 1);
        QCOMPARE(DGs(406, 1), S("4|"));
        tela.reject();
    }

    // An empty cow into a phase that starts on the round's date with two steps ticked: her
    // row there (a blank row reused with its order) with the steps' values and her score,
    // her row of the phase marked as carried over. The phase missing, or already holding
    // her, refuses the save; a pregnant code keeps the expander disabled.
    void proximaFase()
    {
        // The implant falls on 2 October, the date of the first round, which makes this phase a
        // candidate for the cows found empty that day. Its other steps are on 10 October.
        const int fase = CriaFase(0, 1, QDate(2024, 10, 2), QDate(2024, 10, 10));
        // A row without an animal and with order 7. Cow 171 has to end up in this very row, so its
        // key is kept for the comparison.
        const int branca = RetornaProximoCodigo(C_(), S("GEN_LOTEANIMAL"));
        C_().Executa(S("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, ORDEM) VALUES (:L, :F, 7)"),
                     {{S("L"), branca}, {S("F"), fase}});
        // Cow 172 is already in the phase, for the refusal further down.
        C_().Executa(S("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, ORDEM) VALUES (:L, :F, :A, 8)"),
                     {{S("L"), RetornaProximoCodigo(C_(), S("GEN_LOTEANIMAL"))}, {S("F"), fase}, {S("A"), Vaca(172)}});
        ServicoMensagensRoteirizado servico;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        TExpansoresVaziaDG& x = *p.Expansores;
        // The phase created above must be the only one offered, which also makes index 0 a
        // dependable choice below.
        QCOMPARE(x.cbbLote->count(), 1);
        QCOMPARE(x.cbbLote->itemText(0), QStringLiteral("Lote %1, sigla LP, 1ª fase").arg(Um(C_(), QStringLiteral(
                                                                  "SELECT CDLOTE FROM LOTEITEM WHERE CDLOTEITEM = %1").arg(fase))));
        EntraNumero(tela, S("171"));
        // F10 opens the expander and ticks its option in one step, without the mouse.
        QTest::keyClick(&tela, Qt::Key_F10);
        QVERIFY(x.expAssociarMatrizVazia->Aberta() && x.chkCriarProximaIATF->isChecked());
        // A pregnant cow does not go on to another phase, so the choice is disabled for her and
        // comes back with an empty diagnosis.
        EscolheDiagnostico(tela, 'P');
        QVERIFY(!x.cbbLote->isEnabled());
        EscolheDiagnostico(tela, 'V');
        QVERIFY(x.cbbLote->isEnabled());
        // No phase chosen.
        Proxima(tela);
        // The option is ticked but no phase is chosen, so the save stops before anything is
        // written, the diagnosis included.
        QCOMPARE(servico.Textos().size(), 1);
        QVERIFY(servico.Textos().first().startsWith(S("Foi marcada a opção para criar a próxima IATF")));
        QCOMPARE(DGs(171, 1), QString());
        servico.Limpa();
        x.cbbLote->setCurrentIndex(0);
        // The steps offered follow the dates of the chosen phase: CriaFase sets an implant, a
        // first luteolysis and a removal but no second luteolysis, so that one stays disabled.
        QVERIFY(x.chkImplante->isEnabled() && x.chkLuteolise1->isEnabled() && x.chkRetirada->isEnabled());
        QVERIFY(!x.chkLuteolise2->isEnabled());
        // The removal is left unticked on purpose; its status must stay null in the cow's row
        // although the phase has a removal.
        Marca(x.chkImplante, true);
        Marca(x.chkLuteolise1, true);
        QVERIFY(x.edtHoraImplante->isEnabled());
        QCOMPARE(x.grbImplante->property("estiloGrupo").toString(), S("groupboxstyleimplante"));
        x.edtHoraImplante->setFocus();
        // Only the digits are typed; the row read below holds 08:30.
        QTest::keyClicks(x.edtHoraImplante, S("0830"));
        x.cbbUsoImplante->setCurrentIndex(x.cbbUsoImplante->findText(S("2")));
        x.cbbRespImplante->setCurrentIndex(0);
        // Typed with a decimal comma and stored as 3.50.
        Digita(p.edtEscoreAtual, S("3,5"));
        Proxima(tela);
        QVERIFY2(servico.Textos().isEmpty(), qPrintable(servico.Textos().join(u'|')));
        QCOMPARE(DGs(171, 1), S("4|"));
        // Read in order: the key of the blank row, its order 7, implant product 1 at 08:30 with
        // use 2, luteolysis product 3 with dose 2.50, a dash each for the second luteolysis and
        // the removal left out, and the score 3.50.
        QCOMPARE(Um(C_(), QStringLiteral("SELECT CDLOTEANIMAL || '|' || ORDEM || '|' || CDPRODUTOIMPLANTE || '|' || HRIMPLANTE "
                                         "|| '|' || USOIMPLANTE || '|' || CDPRODUTOLUTEOLISE1 || '|' || DOSELUTEOLISE1 || '|' "
                                         "|| COALESCE(CDPRODUTOLUTEOLISE2, '-') || '|' || COALESCE(STATUSIMPLANTERETIRADA, '-') "
                                         "|| '|' || ESCORE FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL = %2")
                              .arg(fase)
                              .arg(Vaca(171))),
                 QStringLiteral("%1|7|1|08:30|2|3|2.50|-|-|3.50").arg(branca));
        // The mark goes on her row in A1, the phase she leaves, and not on the new one.
        QCOMPARE(Um(C_(), QStringLiteral("SELECT REPLICADOPARAPROXIMAIATF FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL = %2")
                              .arg(m_fase.faseA1)
                              .arg(Vaca(171))),
                 S("1"));
        // A cow the phase holds already.
        EntraNumero(tela, S("172"));
        EscolheDiagnostico(tela, 'A');
        // The option stays ticked from one cow to the next, but the phase is chosen again for
        // each.
        QVERIFY(x.chkCriarProximaIATF->isChecked());
        x.cbbLote->setCurrentIndex(0);
        Proxima(tela);
        QCOMPARE(servico.Textos(), QStringList{S("A próxima fase informada já possui este animal.")});
        // The diagnosis is refused along with the association, and the cow stays in the panel so
        // that the user can choose differently.
        QCOMPARE(DGs(172, 1), QString());
        QCOMPARE(Numero(tela)->text(), S("172"));
        // F9 opens the other expander, closing this one and its option.
        QTest::keyClick(&tela, Qt::Key_F9);
        // The two expanders exclude each other, so a cow cannot be sent to a next phase and to an
        // early-implant phase in the same save.
        QVERIFY(x.expImplantePrecoce->Aberta() && !x.expAssociarMatrizVazia->Aberta());
        QVERIFY(!x.chkCriarProximaIATF->isChecked());
        tela.reject();
    }

    // The early implant: at the batch's phase limit refused with nothing saved; without a
    // next phase, the phase made from the model (IATF 12 days after the early implant, the
    // removal 2 before) and the cow put after its last cow; with it, the next cow joins it.
    void implantePrecoce()
    {
        for (int n : {173, 174})
            ImplantePrecoce(n);
        // Batch A has one phase at this point, so a limit of 1 is already reached and a second
        // phase cannot be made.
        C_().Executa(S("UPDATE PARAMETRO SET MAXIMOIATFSPORLOTE = 1"));
        ServicoMensagensRoteirizado servico;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        TExpansoresVaziaDG& x = *p.Expansores;
        EntraNumero(tela, S("173"));
        EscolheDiagnostico(tela, 'C');
        QTest::keyClick(&tela, Qt::Key_F9);
        QVERIFY(x.chkAssociarComImplantePrecoce->isChecked());
        // The fields are filled from what ImplantePrecoce stored: the phase's model and
        // responsible person, the cow's date and use. The use "2" is the second radio button,
        // index 1.
        QCOMPARE(x.edtModeloImplantePrecoce->text(), S("Modelo"));
        QCOMPARE(x.frameDataImplantePrecoce->edtData->text(), S("02/10/2024"));
        QCOMPARE(x.edtResponsavelImplantePrecoce->text(), S("Pessoa 2"));
        QVERIFY(x.rbUsoImplantePrecoce[1]->isChecked());
        const auto fasesDoLote = [&] {
            return Um(C_(), QStringLiteral("SELECT COUNT(*) FROM LOTEITEM WHERE CDLOTE = %1").arg(m_fase.loteA)).toInt();
        };
        Proxima(tela);
        QCOMPARE(servico.Textos().size(), 1);
        QVERIFY(servico.Textos().first().contains(S("o lote de origem do animal já tem o número máximo de fases criadas")));
        QCOMPARE(DGs(173, 1), QString());
        QCOMPARE(fasesDoLote(), 1);
        servico.Limpa();
        // The limit is lifted while the screen stays open and the same click then succeeds, so the
        // limit has to be read at the save and not when the screen opens.
        C_().Executa(S("UPDATE PARAMETRO SET MAXIMOIATFSPORLOTE = 0"));
        Proxima(tela);
        QVERIFY2(servico.Textos().isEmpty(), qPrintable(servico.Textos().join(u'|')));
        QCOMPARE(DGs(173, 1), S("5|"));
        QCOMPARE(fasesDoLote(), 2);
        const QString nova = Um(C_(), QStringLiteral("SELECT CDLOTEITEM FROM LOTEITEM WHERE CDLOTE = %1 AND ORDEM = 2")
                                          .arg(m_fase.loteA));
        // Traced from the early implant on 2 October: 12 days later the IATF on the 14th, and 2
        // days before that the removal on the 12th.
        QCOMPARE(LinhasDaConsulta(C_(), QStringLiteral("SELECT DTIMPLANTE, DTIATF, DTRETIRADA, CDMODELO FROM LOTEITEM "
                                                       "WHERE CDLOTEITEM = %1").arg(nova)),
                 QStringList{S("2024-10-02|2024-10-14|2024-10-12|12")});
        const auto linhaNaNova = [&](int numero) {
            return Um(C_(), QStringLiteral("SELECT ORDEM || '|' || USOIMPLANTE || '|' || COALESCE(CICLICIDADE, '') FROM "
                                           "LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL = %2")
                                .arg(nova)
                                .arg(Vaca(numero)));
        };
        // Order 1 in the new phase, use 2, and cyclicity "S" for the diagnosis chosen with "C".
        // The next cow, chosen with "A", gets order 2 and "N".
        QCOMPARE(linhaNaNova(173), S("1|2|S"));
        QVERIFY(x.chkAssociarComImplantePrecoce->isChecked());
        EntraNumero(tela, S("174"));
        EscolheDiagnostico(tela, 'A');
        Proxima(tela);
        QVERIFY2(servico.Textos().isEmpty(), qPrintable(servico.Textos().join(u'|')));
        QCOMPARE(DGs(174, 1), S("6|"));
        // Still two phases: the second cow found the phase made for the first and joined it.
        QCOMPARE(fasesDoLote(), 2);
        QCOMPARE(linhaNaNova(174), S("2|2|N"));
        tela.reject();
    }

    // The association failing in the second transaction: the diagnosis of the first stays
    // saved and shown in the grid, the failure is told, and "Próxima" again for her cannot
    // add a second diagnosis of the round.
    void falhaNaSegundaTransacao()
    {
        ImplantePrecoce(177);
        // The exception has to exist before the trigger that names it and is dropped after it,
        // since the database keeps an exception that a trigger still uses.
        C_().ExecutaDireto(S("CREATE EXCEPTION E_TESTE_ASSOCIACAO 'associação recusada'"));
        // Blocks new rows of this cow in LOTEANIMAL. She already has her row in A1, so the
        // diagnosis itself can be saved and only the association fails.
        C_().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_TESTE_ASSOCIACAO FOR LOTEANIMAL BEFORE INSERT AS BEGIN "
                                          "IF (NEW.CDANIMAL = %1) THEN EXCEPTION E_TESTE_ASSOCIACAO; END")
                               .arg(Vaca(177)));
        ServicoMensagensRoteirizado servico;
        {
            // The inner block destroys the screen before the trigger and the exception are
            // dropped.
            TfrmCadastroDGs tela(C_());
            QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
            TPainelEntradaDG& p = *tela.PainelEntrada;
            EntraNumero(tela, S("177"));
            EscolheDiagnostico(tela, 'V');
            QTest::keyClick(&tela, Qt::Key_F9);
            Proxima(tela);
            QCOMPARE(servico.Textos().size(), 1);
            QVERIFY(servico.Textos().first().startsWith(S("Não foi possível associar a matriz à nova fase do lote")));
            // The diagnosis survives the failed association, and the grid has to show it both in
            // its line and in the model's cell.
            QCOMPARE(DGs(177, 1), S("4|"));
            const int linha = Linha(tela, S("177"));
            QCOMPARE(tela.Linhas().Linha(linha).CdDiagnostico, 4);
            QCOMPARE(tela.Modelo().index(tela.Modelo().LinhaModelo(linha), ColunasDG::Indice(TEnumColunaDG::DescDiagAtual))
                         .data()
                         .toString(),
                     S("V"));
            servico.Limpa();
            // The number is put in directly, without Enter, so the checks made when a cow is
            // entered are skipped and "Próxima" itself has to refuse the second diagnosis.
            Numero(tela)->setText(S("177"));
            EscolheDiagnostico(tela, 'V');
            Proxima(tela);
            QCOMPARE(servico.Textos(), QStringList{S("MSG129")});
            QCOMPARE(DGs(177, 1), S("4|"));
            Q_UNUSED(p);
            tela.reject();
        }
        C_().ExecutaDireto(S("DROP TRIGGER T_TESTE_ASSOCIACAO"));
        C_().ExecutaDireto(S("DROP EXCEPTION E_TESTE_ASSOCIACAO"));
    }

    // A previous diagnosis marked as needing no further confirmation: the user's Yes removes
    // the mark only with the save that follows; a refusal after it, or a save that fails,
    // leaves the mark, the grid row and its tick as they were.
    void semConfirmacaoAnterior()
    {
        // Reads the mark on the first-round diagnosis of cow 25; it is run again after each
        // attempt to see whether the mark survived.
        const QString marca = QStringLiteral("SELECT DA.DIAGNOSTICOSEMCONFIRMACAO FROM DIAGNOSTICOANIMAL DA JOIN "
                                             "LOTEITEMDIAGNOSTICOANIMAL L ON L.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                             "DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = "
                                             "L.CDLOTEANIMAL WHERE LA.CDANIMAL = %1 AND DA.NUMERODG = 1")
                                  .arg(Vaca(25));
        // The mark is set straight in the database before the screen opens.
        C_().Executa(QStringLiteral("UPDATE DIAGNOSTICOANIMAL SET DIAGNOSTICOSEMCONFIRMACAO = 1 WHERE CDDIAGNOSTICOANIMAL = "
                                    "(SELECT DA.CDDIAGNOSTICOANIMAL FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                                    "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON "
                                    "LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDANIMAL = %1 AND DA.NUMERODG = 1)")
                         .arg(Vaca(25)));
        ServicoMensagensRoteirizado servico;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG2));
        TExpansoresVaziaDG& x = *tela.PainelEntrada->Expansores;
        const int linha = Linha(tela, S("25"));
        // The cow's link key exists before she is diagnosed in this round. It selects the row the
        // trigger blocks and must be unchanged after the failed save.
        const int vinculo = tela.Linhas().Linha(linha).CdLoteItemDiagnosticoAnimal;
        // Yes, then a refusal of the next phase: nothing written.
        EntraNumero(tela, S("25"));
        EscolheDiagnostico(tela, 'V');
        QTest::keyClick(&tela, Qt::Key_F10);
        // Queued here because the question comes with "Próxima" and not with the entry of the cow.
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        Proxima(tela);
        // The question comes first and the refusal second, so the mark must not be touched at the
        // moment of the Yes.
        QCOMPARE(servico.Textos().size(), 2);
        QCOMPARE(servico.Textos().first(), S("MSG199"));
        QCOMPARE(Um(C_(), marca), S("1"));
        QCOMPARE(DGs(25, 2), QString());
        // Yes, then a save the database refuses: rolled back whole.
        Marca(x.chkCriarProximaIATF, false);
        C_().ExecutaDireto(S("CREATE EXCEPTION E_TESTE_DG 'diagnóstico recusado'"));
        // Keyed by the link and not by the cow, so it hits just the diagnosis this save inserts.
        C_().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_TESTE_DG FOR DIAGNOSTICOANIMAL BEFORE INSERT AS BEGIN "
                                          "IF (NEW.CDLOTEITEMDIAGNOSTICOANIMAL = %1) THEN EXCEPTION E_TESTE_DG; END")
                               .arg(vinculo));
        servico.Limpa();
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        Proxima(tela);
        QCOMPARE(servico.Textos().first(), S("MSG199"));
        QCOMPARE(servico.Textos().size(), 2);
        // Two texts, of which one is a warning: the failure is reported once.
        QCOMPARE(servico.Avisos().size(), 1);
        QCOMPARE(Um(C_(), marca), S("1"));
        QCOMPARE(DGs(25, 2), QString());
        // The line still shows no diagnosis and keeps its key, its tick and the typed number, so
        // the user can simply try again.
        QCOMPARE(tela.Linhas().Linha(linha).CdDiagnostico, 0);
        QCOMPARE(tela.Linhas().Linha(linha).CdLoteItemDiagnosticoAnimal, vinculo);
        QVERIFY(tela.CheckList.GetItem(QString::number(vinculo)));
        QCOMPARE(Numero(tela)->text(), S("25"));
        C_().ExecutaDireto(S("DROP TRIGGER T_TESTE_DG"));
        C_().ExecutaDireto(S("DROP EXCEPTION E_TESTE_DG"));
        // Yes and the save: the mark goes with it.
        servico.Limpa();
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        // The cow and her diagnosis are still in the panel after the failed save, so one click is
        // enough. The question is asked again because the earlier Yes was not remembered.
        Proxima(tela);
        QCOMPARE(servico.Textos(), QStringList{S("MSG199")});
        QCOMPARE(Um(C_(), marca), S("0"));
        QCOMPARE(DGs(25, 2), S("4|"));
        QCOMPARE(tela.Linhas().Linha(linha).CdDiagnostico, 4);
        tela.reject();
    }

    // The stick reader: a second reading replaces the tag and the cow; nothing is taken
    // while the tag edit is disabled or while a job runs.
    void leitor()
    {
        ServicoMensagensRoteirizado servico;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        Marca(p.chkIdEletronica, true);
        QVERIFY(m_leitor.Envia(Tag(180).toLatin1() + "\r"));
        QTRY_COMPARE(Numero(tela)->text(), S("180"));
        // Sent without saving or clearing the first cow, so the second reading has to overwrite
        // both the tag and the number.
        QVERIFY(m_leitor.Envia(Tag(181).toLatin1() + "\r"));
        QTRY_COMPARE(Numero(tela)->text(), S("181"));
        QCOMPARE(p.edtIdEletronica->text(), Tag(181));
        QCOMPARE(p.CdAnimalAtual, Vaca(181));
        // The tag edit disabled.
        Marca(p.chkIdEletronica, false);
        QVERIFY(!p.edtIdEletronica->isEnabled());
        // Empties the panel so that an ignored reading can be told from one that was taken.
        p.LimpaCamposDiagnostico();
        QVERIFY(m_leitor.Envia(Tag(182).toLatin1() + "\r"));
        // A fixed wait, because the expected result is that nothing happens: a polling check would
        // pass at once on the fields that are already empty.
        QTest::qWait(300);
        QVERIFY(Numero(tela)->text().isEmpty() && p.edtIdEletronica->text().isEmpty());
        // A job running.
        Marca(p.chkIdEletronica, true);
        // While a job is counted as running, readings are ignored. Inicia needs its Termina, or
        // the last reading would be ignored too.
        tela.Trabalhos->Inicia();
        QVERIFY(m_leitor.Envia(Tag(183).toLatin1() + "\r"));
        QTest::qWait(300);
        QVERIFY(Numero(tela)->text().isEmpty() && p.edtIdEletronica->text().isEmpty());
        tela.Trabalhos->Termina();
        QVERIFY(m_leitor.Envia(Tag(184).toLatin1() + "\r"));
        QTRY_COMPARE(Numero(tela)->text(), S("184"));
        QVERIFY(servico.Textos().isEmpty());
        tela.reject();
    }

    // "Marcar selec.(s) c/ DG s/ conf.": nothing ticked is told; a ticked cow with a later
    // diagnosis refuses the whole change; else each ticked diagnosis takes the mark in the
    // database and in the grid, and "Desmarcar" takes it away.
    void marcaSemConfirmacao()
    {
        ServicoMensagensRoteirizado servico;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        // Reads from the database, so the checks do not depend on what the grid shows.
        const auto marca = [&](int numero) {
            return Um(C_(), QStringLiteral("SELECT DA.DIAGNOSTICOSEMCONFIRMACAO FROM DIAGNOSTICOANIMAL DA JOIN "
                                           "LOTEITEMDIAGNOSTICOANIMAL L ON L.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                           "DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = "
                                           "L.CDLOTEANIMAL WHERE LA.CDANIMAL = %1 AND DA.NUMERODG = 1")
                                .arg(Vaca(numero)));
        };
        // Clicks the centre of the tick cell. The grid must scroll to the row first, because a
        // cell outside the viewport cannot be hit by a click on it. A second call for the same cow
        // unticks her.
        const auto tica = [&](int numero) {
            QTableView* grade = tela.gridDados;
            const QModelIndex i = grade->model()->index(tela.Modelo().LinhaModelo(Linha(tela, QString::number(numero))),
                                                        ColunasDG::Indice(TEnumColunaDG::Check));
            grade->scrollTo(i);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        };
        QTest::mouseClick(tela.btnMarcarDGSemConf, Qt::LeftButton);
        QCOMPARE(servico.Textos(), QStringList{S("MSG3")});
        servico.Limpa();
        // Cow 41 could take the mark alone, but cow 2 has a later diagnosis. Both must stay at 0,
        // which shows that the change is refused as a whole and not applied cow by cow.
        tica(41);
        tica(2);
        QCOMPARE(tela.CheckList.Selecionados(), 2);
        QTest::mouseClick(tela.btnMarcarDGSemConf, Qt::LeftButton);
        QCOMPARE(servico.Textos(), QStringList{S("MSG157")});
        QCOMPARE(marca(41), S("0"));
        QCOMPARE(marca(2), S("0"));
        servico.Limpa();
        // Unticks cow 2; cow 41 is still ticked, so the change now covers 41 and 42.
        tica(2);
        tica(42);
        QTest::mouseClick(tela.btnMarcarDGSemConf, Qt::LeftButton);
        QVERIFY(servico.Textos().isEmpty());
        QCOMPARE(marca(41), S("1"));
        QCOMPARE(marca(42), S("1"));
        QVERIFY(tela.Linhas().Linha(Linha(tela, S("42"))).DiagnosticoSemConfirmacao);
        // The column shows the mark as a picture, so the model is asked for its picture number
        // instead of its text.
        QCOMPARE(tela.Modelo()
                     .index(tela.Modelo().LinhaModelo(Linha(tela, S("42"))),
                            ColunasDG::Indice(TEnumColunaDG::DiagnosticoSemConfirmacao))
                     .data(TModeloGradeDG::PapelImagem)
                     .toInt(),
                 102);
        // The ticks outlive the marking, so this click acts on the same two cows.
        QTest::mouseClick(tela.btnDesmarcarDGSemConf, Qt::LeftButton);
        QCOMPARE(marca(41), S("0"));
        QCOMPARE(marca(42), S("0"));
        QVERIFY(!tela.Linhas().Linha(Linha(tela, S("41"))).DiagnosticoSemConfirmacao);
        tela.reject();
    }

    // The pictures: the panel with a cow loaded (her previous diagnosis, the days of
    // gestation suggested, the origin), then each expander open.
    void retratos()
    {
        // The implant date is that of the second round, so the phase is offered when the screen
        // opens for DG2.
        const int fase = CriaFase(0, 1, QDate(2024, 11, 1), QDate(2024, 11, 9));
        Q_UNUSED(fase);
        ImplantePrecoce(32);
        // ImplantePrecoce sets the date of the first round; this screen shows the second, so the
        // date is moved to 1 November.
        C_().Executa(S("UPDATE LOTEANIMAL SET DTIMPLANTEPRECOCE = '2024-11-01' WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                     {{S("F"), m_fase.faseA1}, {S("A"), Vaca(32)}});
        ServicoMensagensRoteirizado servico;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG2));
        TPainelEntradaDG& p = *tela.PainelEntrada;
        auto* rolagem = tela.findChild<QScrollArea*>(S("scrPrincipal"));
        EntraNumero(tela, S("30"));
        QCOMPARE(p.cbbDiagAnterior->currentText(), S("P - Prenha normal"));
        QCOMPARE(p.frameDataDGAnterior->edtData->text(), S("02/10/2024"));
        // Thirty days more than in the first round, as the rounds of 2 October and 1 November are
        // thirty days apart.
        QCOMPARE(p.edtDiasGestacao->text(), S("60"));
        EscolheDiagnostico(tela, 'P');
        QCOMPARE(p.edtOrigem->text(), S("IATF"));
        p.cbbResponsavel->setCurrentIndex(0);
        // Pending layout and paint events are run before the picture is taken, so it shows the
        // final state.
        QApplication::processEvents();
        tela.grab().save(QDir(Capturas()).filePath(S("dg_painel_matriz.png")));

        // The previous cow was not saved; entering another number replaces her. This test never
        // clicks "Próxima", so it leaves no diagnosis behind.
        EntraNumero(tela, S("31"));
        EscolheDiagnostico(tela, 'V');
        QTest::keyClick(&tela, Qt::Key_F10);
        TExpansoresVaziaDG& x = *p.Expansores;
        x.cbbLote->setCurrentIndex(0);
        Marca(x.chkImplante, true);
        Marca(x.chkRetirada, true);
        x.rbNormalRetirada->setChecked(true);
        QApplication::processEvents();
        // Scrolling comes after a round of events because the opened expander has to get its size
        // first; the second round lets the scrolled area repaint before the picture.
        rolagem->ensureWidgetVisible(x.expAssociarMatrizVazia, 0, 0);
        QApplication::processEvents();
        tela.grab().save(QDir(Capturas()).filePath(S("dg_proxima_fase.png")));

        // F9 below closes the expander of the previous picture, so the two are never shown open
        // together.
        EntraNumero(tela, S("32"));
        EscolheDiagnostico(tela, 'C');
        QTest::keyClick(&tela, Qt::Key_F9);
        QCOMPARE(x.edtModeloImplantePrecoce->text(), S("Modelo"));
        QApplication::processEvents();
        rolagem->ensureWidgetVisible(x.expImplantePrecoce, 0, 0);
        QApplication::processEvents();
        tela.grab().save(QDir(Capturas()).filePath(S("dg_implante_precoce.png")));
        tela.reject();
    }
};

// The screens are widgets and need a full application object, unlike a test without windows.
QTEST_MAIN(tst_EntradaDG)
#include "tst_EntradaDG.moc"
