// The cow grid inside the batch editor's "Dados" section: a phase reopened shows its cows,
// a cell edited there is saved, and a header changed and not yet saved is saved with the
// row, in one transaction.

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/TListaImagens.h"
#include "support/DonoGradeTeste.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/EditorLoteTeste.h"
#include "core/db/Excecoes.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "gui/services/RegistroTelas.h"
#include "gui/frames/TFrameComboboxPopup.h"

#include <QComboBox>
#include <QToolButton>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QtTest>

using C = TEnumCampoIatf;

namespace {

// A register screen as the header's "+" opens it: it stores one row and answers its key
// and text.
class CadastroFalso : public QWidget, public IInterfacePopupCadastro {
public:
    // Static because the registered factories build the widget with no arguments. Each step
    // assigns it just before clicking "+", since calling an empty std::function throws
    // std::bad_function_call.
    static inline std::function<TChaveValor()> Grava;
    TPopupInclusao AbrePopup(const TPopupInclusao&) override
    {
        TPopupInclusao r;
        // The key and text come from whatever Grava inserted, so the row exists before the caller
        // hears of it. The incoming popup data is ignored.
        r.ChaveValor = Grava();
        return r;
    }
};

} // namespace

// The tests share one database and nothing is undone between them, so each creates its own batch
// and uses its own cow numbers: 41 to 43, 51 and 52, 61 and 62. Keep new numbers distinct, because
// the queries find cows by ANIMAL.NUMERO.
class tst_GradeNoCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The active-farm source that was in place before these tests, kept so cleanupTestCase can put
    // it back.
    std::function<int()> m_fonte;

    // Valid only between initTestCase and cleanupTestCase, because m_banco is null outside them.
    Conexao& Banco() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        CarregaCamposPorManejo();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // Farm 1 is also the CDFAZENDA given to the bull and the semen batch that the last test
        // inserts, so they belong to the active farm.
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        // GEN_ID moves a Firebird generator forward and returns the new value, so one at 0 would
        // go to 100000. Keys drawn later then stay far above fixed ones such as animal 99. The
        // next() call fetches the row.
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_ANIMAL"})
            Banco().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
    }
    void cleanupTestCase()
    {
        // The source is process-wide, so the lambda fixed at farm 1 is replaced by the saved one
        // once the tests end.
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Goes through the real editors with key events, then reads the tables back. It covers two
    // saves: an update of an existing cow's row, and the insertion of a new cow while the batch's
    // note is still unsaved.
    void celulaGravadaComOCabecalho()
    {
        ServicoMensagensRoteirizado mensagens;
        const int estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(estacao, QStringLiteral("Vacas"));
        // QTDEANIMAIS matches the number of cow rows inserted next, here 2.
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 2}});
        // Rows as the program stores them: a cow's row always has its birth-date kind.
        for (const char* numero : {"41", "42"})
            m_banco->Linha(fase, m_banco->Animal(QLatin1String(numero), 2),
                           {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                            {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")},
                            {QStringLiteral("CDPRODUTOIMPLANTE"), 1}});

        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, lote, fase));
        // Checked before use because Grade() returns a pointer and every later step dereferences
        // it.
        QVERIFY(tela.Grade());
        QVERIFY(Secao(tela, "expDados")->isAncestorOf(tela.Grade()));
        QCOMPARE(tela.Grade()->Modelo().rowCount(), 2);
        QCOMPARE(tela.Grade()->lblTotalLinhas->text(), QStringLiteral("Total 2"));

        // A cow's observation typed in the grid: her row is updated.
        auto* direita = tela.Grade()->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
        // The grid is two views over one model: Grid2 holds the observation cell and Grid1 the
        // number cell. An index taken from the model therefore works in either view.
        QVERIFY(direita);
        auto& modelo = tela.Grade()->Modelo();
        auto& motor = tela.Grade()->Motor();
        // The engine finds the row by cow number and LinhaModelo turns that into the model's row,
        // so the test does not depend on the order in which the cows are shown.
        const QModelIndex obs = modelo.index(modelo.LinhaModelo(motor.RetornaIndexLinhaAnimal(QStringLiteral("42"))),
                                             TModeloGradeLoteAnimal::ColunaDoCampo(C::Observacao));
        // F2 edits the view's current cell, so the index must be made current before the key is
        // sent. The editor can then be found as a child of the view by its object name.
        direita->setFocus();
        direita->setCurrentIndex(obs);
        direita->scrollTo(obs);
        QTest::keyClick(direita, Qt::Key_F2);
        auto* edit = direita->findChild<QLineEdit*>(QStringLiteral("edtObs"));
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("pronta"));
        QTest::keyClick(edit, Qt::Key_Return);   // committed once the event loop runs; the dialog stays open
        // The save happens while events are processed, so the query is repeated until it matches
        // or the default timeout of five seconds runs out. A plain compare could read the old
        // value.
        QTRY_COMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT LA.OBSERVACAO FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                          "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '42'")),
                 QStringList{QStringLiteral("pronta")});

        // The batch's note changed and not saved, then a new cow typed into a new row: the
        // header is saved with her row.
        Controle<QLineEdit>(tela, "edtObservacaoLoteDLA")->setText(QStringLiteral("nota do lote"));
        TDonoGradeTeste dono(motor);
        dono.TodasAsEtapas();
        // The click alone must leave the number editor open in the new row, since edtNumero is
        // looked up straight away without F2.
        QTest::mouseClick(tela.Grade()->btnAcrescentarLinha, Qt::LeftButton);
        auto* esquerda = tela.Grade()->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
        auto* numero = esquerda->findChild<QLineEdit*>(QStringLiteral("edtNumero"));
        QVERIFY(numero);
        QTest::keyClicks(numero, QStringLiteral("43"));
        QTest::keyClick(numero, Qt::Key_Return);
        // Cow 43 was never inserted by the test, so a count of 1 needs both a new ANIMAL row and a
        // LOTEANIMAL row in this phase. A cow numbered 43 in another phase would not count.
        QTRY_COMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                          "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '43' AND "
                                                          "LA.CDLOTEITEM = %1").arg(fase)),
                 QStringList{QStringLiteral("1")});
        // No waiting here: the note must already be stored by the time the cow's row can be read.
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT OBSERVACAO FROM LOTE WHERE CDLOTE = %1").arg(lote)),
                 QStringList{QStringLiteral("nota do lote")});
        QCOMPARE(tela.Grade()->lblTotalLinhas->text(), QStringLiteral("Total 3"));
        // The queries above use the editor's own connection, which also sees uncommitted data.
        // Having no open transaction shows that the writes were really finished.
        QVERIFY(!Banco().EmTransacao());
        QVERIFY(tela.isVisible());

        // The picture goes to the folder named in the environment variable, or to "capturas" under
        // the current directory. mkpath also succeeds when the folder is already there.
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.resize(1366, 900);
        tela.AjustaSecoes(Secao(tela, "expInclusao"), Secao(tela, "expDados"), nullptr);
        // Runs the event loop so that the new size and the section changes are laid out before the
        // screen is grabbed.
        QTest::qWait(50);
        QVERIFY(tela.grab().save(pasta + QStringLiteral("/cadastro_lote_grade.png")));
    }

    // A new cow typed while the header has unsaved changes: the header is written in the
    // row's transaction. When the row's write then fails, the rollback takes the header
    // too, and the editor must still hold it as unsaved, so that the next save writes it.
    void linhaRecusadaNaoPerdeOCabecalho()
    {
        ServicoMensagensRoteirizado mensagens;
        const int estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(estacao, QStringLiteral("Recusa"));
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 1}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("51"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2}});

        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, lote, fase));
        auto& motor = tela.Grade()->Motor();
        TDonoGradeTeste dono(motor);
        dono.TodasAsEtapas();
        // A copy, taken before the replacement. Calling motor.GravaLoteAnimal inside the lambda
        // would make it call itself without end.
        const auto gravador = motor.GravaLoteAnimal;
        // Captured by reference, so setting it to false later makes the same writer pass its
        // arguments on to the real one.
        bool falha = true;
        motor.GravaLoteAnimal = [&](Conexao& c, int cdLoteItem, int cdLoteAnimal, int cdEstacao,
                                    const TArrayOfParametroGravacao& parametros, TEnumTipoAcaoCadastroAnimal acaoAnimal,
                                    TEnumTipoAcaoCrud acao) {
            // Thrown before the real writer runs, so the row itself is never written. The text is
            // what the test later looks for among the messages shown.
            if (falha)
                throw ErroBanco(QStringLiteral("falha simulada da linha"));
            gravador(c, cdLoteItem, cdLoteAnimal, cdEstacao, parametros, acaoAnimal, acao);
        };

        Controle<QLineEdit>(tela, "edtObservacaoLoteDLA")->setText(QStringLiteral("nota que fica"));
        QTest::mouseClick(tela.Grade()->btnAcrescentarLinha, Qt::LeftButton);
        auto* esquerda = tela.Grade()->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid1"));
        // Looks the editor up on each call, because the second attempt opens it anew with F2. The
        // clear matters then: the cell already holds 52, and typing after it could give 5252.
        auto digitaNumero = [&] {
            auto* numero = esquerda->findChild<QLineEdit*>(QStringLiteral("edtNumero"));
            QVERIFY(numero);
            numero->clear();
            QTest::keyClicks(numero, QStringLiteral("52"));
            QTest::keyClick(numero, Qt::Key_Return);
        };
        const QString contaVaca = QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = "
                                                 "LA.CDANIMAL WHERE A.NUMERO = '52' AND LA.CDLOTEITEM = %1").arg(fase);
        // COALESCE turns an unset note into an empty string, so "nothing saved" compares equal to
        // QString() whether the column is null or empty.
        const QString nota = QStringLiteral("SELECT COALESCE(OBSERVACAO, '') FROM LOTE WHERE CDLOTE = %1").arg(lote);
        digitaNumero();
        // Waiting for the message first proves that the save was attempted. Without it, the count
        // of 0 below could simply mean that nothing had happened yet.
        QTRY_VERIFY(mensagens.Textos().join(u'\n').contains(QStringLiteral("falha simulada da linha")));
        QVERIFY(!Banco().EmTransacao());
        QCOMPARE(LinhasDaConsulta(Banco(), contaVaca), QStringList{QStringLiteral("0")});
        QCOMPARE(LinhasDaConsulta(Banco(), nota), QStringList{QString()});
        QVERIFY(motor.Dono().LoteNaoGravado());

        // The same number typed again once the writer works: the header goes with it.
        falha = false;
        const auto& modelo = tela.Grade()->Modelo();
        // The refused row must still be in the grid under number 52, or this lookup finds no cell
        // to edit again.
        const QModelIndex celula = modelo.index(modelo.LinhaModelo(motor.RetornaIndexLinhaAnimal(QStringLiteral("52"))),
                                                TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal));
        QVERIFY(celula.isValid());
        esquerda->setFocus();
        esquerda->setCurrentIndex(celula);
        QTest::keyClick(esquerda, Qt::Key_F2);
        digitaNumero();
        QTRY_COMPARE(LinhasDaConsulta(Banco(), contaVaca), QStringList{QStringLiteral("1")});
        QCOMPARE(LinhasDaConsulta(Banco(), nota), QStringList{QStringLiteral("nota que fica")});
        // The unsaved mark goes only after the save that worked; it was still set after the failed
        // one.
        QVERIFY(!motor.Dono().LoteNaoGravado());
    }

    // A person, a bull and a semen batch added with the header's "+" are offered at once in
    // the grid's cells; every row keeps what it had chosen.
    void inclusaoPeloMaisChegaAGrade()
    {
        ServicoMensagensRoteirizado mensagens;
        // One fake stands behind all three screen names. What a click on "+" adds depends only on
        // the Grava assigned at that moment.
        for (const char* classe : {"TfrmCadastroPessoa", "TfrmCadastroTouros", "TfrmCadastroPartidaSemen"})
            RegistraClasseTela(QLatin1String(classe), [] { return new CadastroFalso; });
        // Person 3 is cow 61's inseminator, and profile 4 is the one also given to new person 77
        // below. MATCHING updates row 603 if it already exists instead of failing on a duplicate
        // key.
        Banco().Executa(QStringLiteral("UPDATE OR INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES "
                                       "(603, 3, 4) MATCHING (CDPESSOAPERFIL)"));
        const int lote = m_banco->Lote(m_banco->Estacao(), QStringLiteral("Mais"));
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 2}});
        // Cow 61 starts with bull, semen batch and inseminator chosen, to show that existing
        // choices survive the additions. Cow 62 starts without them and receives the new ones.
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("61"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("CDREPRODUTORIATF"), 1}, {QStringLiteral("CDPARTIDASEMENIATF"), 44},
                        {QStringLiteral("CDINSEMINADORIATF"), 3}, {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("62"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")}});

        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, lote, fase));
        auto& modelo = tela.Grade()->Modelo();
        auto& motor = tela.Grade()->Motor();
        auto* direita = tela.Grade()->findChild<TVisaoGradeLoteAnimal*>(QStringLiteral("Grid2"));
        // Finds the cell afresh on every call, so no index is kept across the additions, which may
        // rebuild the model's rows.
        const auto celula = [&](const char* numero, C campo) {
            return modelo.index(modelo.LinhaModelo(motor.RetornaIndexLinhaAnimal(QLatin1String(numero))),
                                TModeloGradeLoteAnimal::ColunaDoCampo(campo));
        };
        // The cell's list, opened from the keyboard.
        const auto lista = [&](const char* numero, C campo) {
            const QModelIndex indice = celula(numero, campo);
            direita->setFocus();
            direita->setCurrentIndex(indice);
            direita->scrollTo(indice);
            QTest::keyClick(direita, Qt::Key_F2);
            // The field's NomeControle is also the object name of its cell editor. The result is
            // null when no list opened, so callers check it.
            return direita->findChild<QComboBox*>(ReferenciaCampo(campo).NomeControle);
        };
        const QString inseminadorDe61 = celula("61", C::InseminadorIATF).data().toString();
        // Without this check, the later comparisons could pass by matching one blank with another.
        QVERIFY(!inseminadorDe61.isEmpty());

        // Inserts the person together with the profile row, then returns the same key, 77, as
        // text. The grid's list is searched for that text further down.
        CadastroFalso::Grava = [this] {
            Banco().Executa(QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (77, 'Nova pessoa', 1)"));
            Banco().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (704, 77, 4)"));
            return TChaveValor{QStringLiteral("77"), QStringLiteral("Nova pessoa")};
        };
        QTest::mouseClick(Controle<TFrameComboboxPopup>(tela, "frameInseminadorIATF")->btnIncluirCombo, Qt::LeftButton);
        // The bull comes before the semen batch because batch 990 refers to animal 99. Each click
        // must have run its Grava before the next assignment replaces it.
        CadastroFalso::Grava = [this] {
            Banco().Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) VALUES (99, 1, 'T99', 6)"));
            return TChaveValor{QStringLiteral("99"), QStringLiteral("T99")};
        };
        QTest::mouseClick(Controle<TFrameComboboxPopup>(tela, "frameReprodutorIATF")->btnIncluirCombo, Qt::LeftButton);
        CadastroFalso::Grava = [this] {
            Banco().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME, ATIVA) "
                                           "VALUES (990, 1, 99, 'P990', 1)"));
            return TChaveValor{QStringLiteral("990"), QStringLiteral("P990")};
        };
        QTest::mouseClick(Controle<TFrameComboboxPopup>(tela, "framePartidaIATF")->btnIncluirCombo, Qt::LeftButton);
        QCOMPARE(celula("61", C::InseminadorIATF).data().toString(), inseminadorDe61);

        // Cow 62: the new inseminator, the new bull and then its new semen batch, each chosen
        // from the cell's list and saved.
        QComboBox* combo = lista("62", C::InseminadorIATF);
        QVERIFY(combo);
        // findData searches by key and gives -1 when it is absent. Checking first matters because
        // setCurrentIndex(-1) would just clear the choice.
        QVERIFY(combo->findData(QStringLiteral("77")) >= 0);
        combo->setCurrentIndex(combo->findData(QStringLiteral("77")));
        QTest::keyClick(combo, Qt::Key_Return);
        combo = lista("62", C::ReprodutorIATF);
        QVERIFY(combo);
        QVERIFY(combo->findData(QStringLiteral("99")) >= 0);
        combo->setCurrentIndex(combo->findData(QStringLiteral("99")));
        QTest::keyClick(combo, Qt::Key_Return);
        combo = direita->findChild<QComboBox*>(QStringLiteral("cbPartida"));   // Enter moved on to it
        // On failure this prints the messages the screen raised, which may explain why the cursor
        // did not reach the semen cell.
        QVERIFY2(combo, qPrintable(mensagens.Textos().join(u'|')));
        QVERIFY(combo->findData(QStringLiteral("990")) >= 0);
        combo->setCurrentIndex(combo->findData(QStringLiteral("990")));
        QTest::keyClick(combo, Qt::Key_Return);
        // Each result row comes back as one string with its columns joined by "|", so inseminator
        // 77, bull 99 and semen batch 990 read as "77|99|990".
        QTRY_COMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT LA.CDINSEMINADORIATF, LA.CDREPRODUTORIATF, "
                                                              "LA.CDPARTIDASEMENIATF FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                              "A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '62'")),
                     QStringList{QStringLiteral("77|99|990")});
        // The table stores key 990 while the cell shows the batch's name, so the grid must have
        // the new entry to turn one into the other.
        QCOMPARE(celula("62", C::PartidaSemenIATF).data().toString(), QStringLiteral("P990"));
        QCOMPARE(celula("61", C::InseminadorIATF).data().toString(), inseminadorDe61);
        // The registrations live outside this object, so they are removed to keep later code from
        // opening the fake screens.
        RemoveRegistroClassesTela();
    }
};

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in this .cpp rather than in a header.
QTEST_MAIN(tst_GradeNoCadastroLote)
#include "tst_GradeNoCadastroLote.moc"
