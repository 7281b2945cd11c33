// The simplified batch listing driven as a user does: its filters, the phase each batch
// reached, the phase list of the batch selected, new batches and deletion; and the entry
// from the main menu.

#include "app/RegistroTelasPrograma.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/RegistroTelas.h"
#include "gui/services/TListaImagens.h"
#include "diagnosis/TFrameIatfs.h"
#include "diagnosis/TFrameIatfsItens.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/TfrmListagemLoteSimplificada.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Replaces the edit's text through key events, so the edit's own key handling runs as it does for
// a user. An empty text leaves the edit emptied.
void Digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    // Selecting first lets a single Backspace remove the whole old text; without it the new text
    // would be added to what the edit held.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Text the test keyboard cannot type (outside Latin-1) is pasted in.
    const bool digitavel = std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (digitavel)
        QTest::keyClicks(edit, texto);
    else
        edit->insert(texto);
}

// The listing's rows as "name|phase", in name order.
QStringList Linhas(TfrmListagemLoteSimplificada& tela)
{
    QStringList r;
    TQueryDataSet& cds = *tela.cdsLotesFiltrados;
    // A listing that was never opened gives the same empty list as a filter that found nothing, so
    // a test that must tell them apart looks at Ativo itself.
    if (!cds.Ativo())
        return r;
    // This walks the screen's own dataset and leaves it past its last row. A test that needs a
    // current batch has to select one after calling this.
    for (cds.Primeiro(); !cds.Eof(); cds.Proximo())
        r.append(cds.CampoPorNome(QStringLiteral("NOMELOTE")).Texto() + u'|' +
                 cds.CampoPorNome(QStringLiteral("FASE")).Texto());
    // The sort makes the result independent of the order the screen gives its rows, and it
    // compares the whole "name|phase" text by character code. Expected lists must be written in
    // that same order.
    r.sort();
    return r;
}

// Gives the folder for the screenshots: the one named by BOVITRAK_CAPTURAS, or "capturas" under
// the current directory when the variable is not set. The folder is created when it does not
// exist.
QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace

// One database serves all the tests of the class. Tests that need batches clear it and seed it
// themselves, so none of them relies on rows left by another.
class tst_TfrmListagemLoteSimplificada : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The active farm's source as it was before initTestCase replaced it; cleanupTestCase puts it
    // back.
    std::function<int()> m_fonte;
    // Keys of the seeded rows, set by Semeia. They change with each seeding, so a test reads them
    // only after calling it.
    int m_estacao = 0, m_outraEstacao = 0, m_setorA = 0, m_setorB = 0;
    int m_pls = 0, m_plc = 0, m_iatf2 = 0, m_dg1 = 0;

    // Valid only between initTestCase and cleanupTestCase, while m_banco holds the database.
    Conexao& C() { return m_banco->C(); }

    // The sector belongs to farm 1, the same farm that initTestCase makes the active one.
    int Setor(const QString& nome)
    {
        return m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                               {{QStringLiteral("NOME"), nome}, {QStringLiteral("CDFAZENDA"), 1}});
    }
    // The batch is created first and its sector and acronym are filled in by an update, because
    // the sector and acronym filters need both. Returns the new batch's key.
    int Lote(int estacao, const QString& nome, int setor, const QString& sigla)
    {
        const int lote = m_banco->Lote(estacao, nome);
        C().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S, SIGLA = :G WHERE CDLOTE = :L"),
                    {{QStringLiteral("S"), setor}, {QStringLiteral("G"), sigla}, {QStringLiteral("L"), lote}});
        return lote;
    }

    // Batches of every phase kind: PLS (no cow), PLC (cows, none inseminated), IATF2 (two
    // phases, one diagnosis date, a cow from another batch: "*"), DG1.
    void Semeia()
    {
        m_banco->Limpa();
        // Semeia runs again for each row of filtros. Sectors kept from an earlier run would stand
        // beside new ones of the same name, and the search by text in the sector combo could pick
        // an old one.
        C().Executa(QStringLiteral("DELETE FROM SETOR"));
        m_estacao = m_banco->Estacao(QStringLiteral("2024/2025"));
        m_outraEstacao = m_banco->Estacao(QStringLiteral("2023/2024"));
        m_setorA = Setor(QStringLiteral("Retiro A"));
        m_setorB = Setor(QStringLiteral("Retiro B"));
        // The listing opens on this default season, so it has to be stored before a test builds
        // the screen.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E"), {{QStringLiteral("E"), m_estacao}});
        const int v1 = m_banco->Animal(QStringLiteral("101")), v2 = m_banco->Animal(QStringLiteral("102"));
        const int v3 = m_banco->Animal(QStringLiteral("103"));

        m_pls = Lote(m_estacao, QStringLiteral("Pré-lote vazio"), m_setorA, QStringLiteral("PV"));
        // The animal key 0 gives the phase a line that stands for no cow, which is what makes this
        // batch PLS and not PLC.
        m_banco->Linha(m_banco->Fase(m_pls, 1, QDate(2024, 9, 1)), 0);

        m_plc = Lote(m_estacao, QStringLiteral("O'Brien novilhas"), m_setorB, QStringLiteral("OB"));
        // The line has a cow but neither bull nor semen, so she counts as not inseminated and the
        // batch stays PLC.
        m_banco->Linha(m_banco->Fase(m_plc, 1, QDate(2024, 9, 2)), v3);

        m_dg1 = Lote(m_estacao, QStringLiteral("Lote Água"), m_setorA, QStringLiteral("AG"));
        const int faseDg = m_banco->Fase(m_dg1, 1, QDate(2024, 9, 3));
        // Cow 101 is inseminated here and placed again in the second phase of "Multíparas" below,
        // so the filter by cow has two batches to find.
        const int lDg = m_banco->Linha(faseDg, v1, {{QStringLiteral("CDREPRODUTORIATF"), 1},
                                                    {QStringLiteral("CDPARTIDASEMENIATF"), 3}});
        // A diagnosis takes three steps, each needing the key from the one before: the round's
        // header on the phase, the link between header and cow line, then the diagnosis on that
        // link. The date is 30 days after the phase: 3 September to 3 October.
        const int cab = m_banco->Cabecalho(faseDg, QDate(2024, 10, 3));
        m_banco->Diagnostico(m_banco->Vinculo(cab, lDg), QDate(2024, 10, 3), 4);

        m_iatf2 = Lote(m_estacao, QStringLiteral("Multíparas"), m_setorB, QStringLiteral("MU"));
        const int f1 = m_banco->Fase(m_iatf2, 1, QDate(2024, 9, 10));
        const int f2 = m_banco->Fase(m_iatf2, 2, QDate(2024, 10, 20));
        const int l1 = m_banco->Linha(f1, v2, {{QStringLiteral("CDPARTIDASEMENIATF"), 3}});
        // The origin points to the phase of "Lote Água", a different batch, and that gives this
        // one the "*" in "IATF2*".
        m_banco->Linha(f2, v1, {{QStringLiteral("CDLOTEITEMORIGEM"), faseDg}});
        const int cab1 = m_banco->Cabecalho(f1, QDate(2024, 10, 10));
        m_banco->Diagnostico(m_banco->Vinculo(cab1, l1), QDate(2024, 10, 10), 1);

        // Two batches of the other season, one without a phase and one with. Neither may appear in
        // a result, which shows that the season filter holds even when no other filter is set.
        Lote(m_outraEstacao, QStringLiteral("Outra estação"), m_setorA, QStringLiteral("OE"));
        m_banco->Fase(m_banco->Lote(m_outraEstacao, QStringLiteral("x")), 1, QDate(2023, 9, 1));
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // Makes farm 1 the active one and keeps the former source for cleanupTestCase.
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // The menu's picture opens the listing through the screen registry.
    void abertaPeloMenu()
    {
        RegistraTelasDoPrograma();
        QVERIFY(ClasseTelaRegistrada(QStringLiteral("TfrmListagemLoteSimplificada")));
        QVERIFY(ClasseTelaRegistrada(QStringLiteral("TfrmCadastroLoteComSemIATF")));
        // The phase list opens the diagnosis screen by its class name.
        std::unique_ptr<QWidget> dgs(CriaTelaPorNome(QStringLiteral("TfrmCadastroDGs")));
        // The cast proves that the name leads to this very class, not merely to some widget.
        QVERIFY(qobject_cast<TfrmCadastroDGs*>(dgs.get()));
        std::unique_ptr<QWidget> tela(CriaTelaMenu(QStringLiteral("TfrmListagemLoteSimplificada")));
        QVERIFY(qobject_cast<TfrmListagemLoteSimplificada*>(tela.get()));
        // Empties the registry again for the tests that follow. The phase list test below expects
        // the diagnosis buttons disabled, while the diagnosis screen's test registers
        // TfrmCadastroDGs first and expects them enabled.
        RemoveRegistroClassesTela();
    }

    // "campo" is the object name of the edit or combo to fill in, "valor" what goes into it, and
    // "esperado" the rows in the order Linhas sorts them.
    void filtros_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("esperado");
        const QStringList todos{"Lote Água|DG1", "Multíparas|IATF2*", "O'Brien novilhas|PLC", "Pré-lote vazio|PLS"};
        QTest::newRow("season only") << "" << "" << todos;
        // "B" is looked up as part of the item's text without regard to case; it finds "Retiro B",
        // since "Retiro A" has no b in it.
        QTest::newRow("sector") << "cbbSetor" << "B" << QStringList{"Multíparas|IATF2*", "O'Brien novilhas|PLC"};
        QTest::newRow("batch") << "cbbLote" << "Multíparas" << QStringList{"Multíparas|IATF2*"};
        QTest::newRow("name, case and accents") << "edtNomeLote" << "agua" << QStringList{"Lote Água|DG1"};
        // An apostrophe pasted into the SQL text would end the literal early; here it has to match
        // as an ordinary character.
        QTest::newRow("name with apostrophe") << "edtNomeLote" << "o'b" << QStringList{"O'Brien novilhas|PLC"};
        // As a LIKE wildcard "%" would return all four batches. No name contains the character
        // itself, so the right answer is no row.
        QTest::newRow("name wildcard is literal") << "edtNomeLote" << "%" << QStringList{};
        QTest::newRow("name outside Latin-1") << "edtNomeLote" << "Lote \u4E00" << QStringList{};
        // The acronyms are PV, OB, AG and MU; a small "u" finds only MU, so the match is by part
        // and ignores case.
        QTest::newRow("acronym") << "edtSigla" << "u" << QStringList{"Multíparas|IATF2*"};
        QTest::newRow("cow") << "edtMatriz" << "101" << QStringList{"Lote Água|DG1", "Multíparas|IATF2*"};
    }
    void filtros()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QStringList, esperado);
        Semeia();
        ServicoMensagensRoteirizado mensagens;
        TfrmListagemLoteSimplificada tela(m_banco->C());
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        // The season combo must already stand on the default season, as the test never chooses
        // one.
        QCOMPARE(RetornaChaveCombo(*tela.cbbEstacao).toInt(), m_estacao);
        if (auto* edit = tela.findChild<QLineEdit*>(campo))
            Digita(edit, valor);
        else if (auto* combo = tela.findChild<QComboBox*>(campo))
            combo->setCurrentIndex(combo->findText(valor, Qt::MatchContains));
        QTest::mouseClick(tela.btnFiltrar, Qt::LeftButton);
        QCOMPARE(Linhas(tela), esperado);
        // MSG89 must appear when nothing is found and must not appear when there are rows; one
        // comparison checks both directions.
        QCOMPARE(mensagens.Textos().contains(QStringLiteral("MSG89")), esperado.isEmpty());
        if (!esperado.isEmpty())
            QCOMPARE(tela.lblTotalRegistros->text(), QStringLiteral("Total de registros %1").arg(esperado.size()));
    }

    // Without a season the filter is refused.
    void semEstacao()
    {
        Semeia();
        // This comes after Semeia, which stores a default season, and before the screen is built,
        // so that it opens with none chosen.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = NULL"));
        ServicoMensagensRoteirizado mensagens;
        TfrmListagemLoteSimplificada tela(m_banco->C());
        tela.show();
        QTest::mouseClick(tela.btnFiltrar, Qt::LeftButton);
        QVERIFY(mensagens.Textos().contains(QStringLiteral("MSG12")));
        // The refusal comes before any query: the dataset was not even opened.
        QVERIFY(!tela.cdsLotesFiltrados->Ativo());
    }

    // Deletion: a PLS batch asked and deleted; a PLS batch with an inseminated one refused
    // (MSG86) with nothing deleted; a batch whose phase has diagnoses refused.
    void exclusao()
    {
        Semeia();
        ServicoMensagensRoteirizado mensagens;
        TfrmListagemLoteSimplificada tela(m_banco->C());
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        // Ticks exactly the batches given, by key. Old ticks are cleared first because a refused
        // deletion leaves its batches in the listing.
        const auto marca = [&](std::initializer_list<int> lotes) {
            tela.CheckList.LimpaCheckBox();
            for (int l : lotes)
                tela.CheckList.GetItem(QString::number(l))->SetChecked(true);
        };
        marca({m_pls, m_dg1});
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela.btnExcluir, Qt::LeftButton);
        QCOMPARE(mensagens.Avisos(), QStringList{QStringLiteral("MSG86")});
        // The PLS batch could have been deleted by itself; its row is still there because one
        // refused batch stops the whole selection.
        QCOMPARE(LinhasDaConsulta(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE WHERE CDLOTE = %1").arg(m_pls)),
                 QStringList{QStringLiteral("1")});

        // A PLC batch whose cow was diagnosed keeps its diagnosis rows.
        const int fasePlc = LinhasDaConsulta(C(), QStringLiteral("SELECT CDLOTEITEM FROM LOTEITEM WHERE CDLOTE = %1")
                                                       .arg(m_plc)).first().toInt();
        // Only the round's header is stored, with no link or diagnosis for the cow. That is enough
        // for the refusal, and the warning names the batch.
        m_banco->Cabecalho(fasePlc, QDate(2024, 10, 2));
        mensagens.Limpa();
        marca({m_plc});
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela.btnExcluir, Qt::LeftButton);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(mensagens.Avisos().first().contains(QStringLiteral("O'Brien novilhas")));
        QCOMPARE(LinhasDaConsulta(C(), QStringLiteral("SELECT COUNT(*) FROM LOTE WHERE CDLOTE = %1").arg(m_plc)),
                 QStringList{QStringLiteral("1")});

        // A deletion the database refuses is rolled back and reported.
        C().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE_EXCLUSAO 'batch kept'"));
        // The trigger lets the screen's own checks pass and fails at the delete on LOTE itself,
        // the case in which a transaction is already under way.
        C().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_TESTE_EXCLUSAO FOR LOTE BEFORE DELETE AS BEGIN "
                                         "EXCEPTION E_TESTE_EXCLUSAO; END"));
        mensagens.Limpa();
        marca({m_pls});
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela.btnExcluir, Qt::LeftButton);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().first().contains(QStringLiteral("batch kept")), qPrintable(mensagens.Avisos().first()));
        // The phase row must still exist: had it been deleted ahead of the batch without a
        // rollback, the count would be 0.
        QCOMPARE(LinhasDaConsulta(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEITEM WHERE CDLOTE = %1").arg(m_pls)),
                 QStringList{QStringLiteral("1")});
        // The trigger goes before the exception it uses, since the database refuses to drop an
        // exception still in use. Both must be gone before the next deletion, which has to
        // succeed.
        C().ExecutaDireto(QStringLiteral("DROP TRIGGER T_TESTE_EXCLUSAO"));
        C().ExecutaDireto(QStringLiteral("DROP EXCEPTION E_TESTE_EXCLUSAO"));

        mensagens.Limpa();
        marca({m_pls});
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela.btnExcluir, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG84")});
        // RDB$DATABASE is Firebird's one-row table, so both counts come back in one row, joined as
        // "0|0".
        QCOMPARE(LinhasDaConsulta(C(), QStringLiteral("SELECT (SELECT COUNT(*) FROM LOTE WHERE CDLOTE = %1), "
                                                      "(SELECT COUNT(*) FROM LOTEITEM WHERE CDLOTE = %1) FROM RDB$DATABASE")
                                           .arg(m_pls)),
                 QStringList{QStringLiteral("0|0")});
        // Four batches less the deleted one, without another click on the filter: the listing
        // refreshed itself.
        QCOMPARE(Linhas(tela).size(), 3);
    }

    // "Incluir": the editor's new batch becomes the listing's current row.
    void incluiPosicionaNoNovo()
    {
        Semeia();
        ServicoMensagensRoteirizado mensagens;
        TfrmListagemLoteSimplificada tela(m_banco->C());
        int novo = 0;
        // Stands in for the editor window: it stores a batch as the editor would and returns its
        // key, which the listing uses to find the row. The batch is in the default season, so the
        // listing's filter lets it through.
        tela.AbreEditorNovo = [&](const TPopupLoteComSemIATFParametros& p) {
            if (!p.Novo)
                return 0;
            novo = Lote(m_estacao, QStringLiteral("Zebu novo"), m_setorA, QStringLiteral("ZN"));
            m_banco->Fase(novo, 1, QDate(2024, 11, 1));
            return novo;
        };
        tela.show();
        QTest::mouseClick(tela.btnIncluir, Qt::LeftButton);
        QCOMPARE(tela.cdsLotesFiltrados->CampoPorNome(QStringLiteral("CDLOTE")).ComoInteiro(), novo);
        QCOMPARE(tela.FrameIatfs1->CodLote, novo);
    }

    // The phase list on a synthetic farm: one line per phase with its counts and its first
    // diagnosis round; the actions each line offers; the editor opened from a line.
    void listaDeFasesFazendaSintetica()
    {
        m_banco->Limpa();
        C().Executa(QStringLiteral("DELETE FROM SETOR"));
        FazendaSintetica::TParametros p;
        p.animais = 300;
        p.lotes = 6;
        p.fasesPorLote = 2;
        p.vacasPorFase = 40;
        const auto fazenda = FazendaSintetica::Constroi(C(), p);
        // The maximum of 4 gives the phase list four lines per batch: here two with phases and two
        // empty.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E, MAXIMOIATFSPORLOTE = 4"),
                    {{QStringLiteral("E"), fazenda.estacao}});
        ServicoMensagensRoteirizado mensagens;
        TfrmListagemLoteSimplificada tela(m_banco->C());
        QList<TPopupLoteComSemIATFParametros> abertos;
        // Collects the parameters of each request, so the buttons can be checked without opening
        // an editor.
        tela.FrameIatfs1->AbreEditor = [&](const TPopupLoteComSemIATFParametros& a) { abertos.append(a); };
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QCOMPARE(Linhas(tela).size(), 6);
        QCOMPARE(Linhas(tela).first(), QStringLiteral("Lote 001|DG2"));
        // Move to the third batch: the phase list follows.
        tela.Grid1->setCurrentIndex(tela.Grid1->model()->index(2, 1));
        const int lote = tela.cdsLotesFiltrados->CampoPorNome(QStringLiteral("CDLOTE")).ComoInteiro();
        QCOMPARE(tela.FrameIatfs1->CodLote, lote);
        const auto& linhas = tela.FrameIatfs1->ArrayItensLote();
        QCOMPARE(linhas.size(), 4);
        QCOMPARE(tela.FrameIatfs1->StatusAtualLote, QStringLiteral("IATF2"));
        // The expected values come straight from the tables. COUNT of a column skips nulls, so the
        // third value counts only cows with a bull, the inseminated ones; ordering by ORDEM lines
        // the rows up with the list's lines.
        const QStringList esperadas = LinhasDaConsulta(
            C(), QStringLiteral("SELECT LI.ORDEM, COUNT(LA.CDANIMAL), COUNT(LA.CDREPRODUTORIATF), LI.DTIATF "
                                "FROM LOTEITEM LI JOIN LOTEANIMAL LA ON LA.CDLOTEITEM = LI.CDLOTEITEM WHERE LI.CDLOTE = %1 "
                                "GROUP BY LI.ORDEM, LI.DTIATF ORDER BY 1").arg(lote));
        for (int i = 0; i < 2; ++i) {
            const QStringList e = esperadas[i].split(u'|');
            TFrameIatfsItens* l = linhas[i];
            QCOMPARE(l->edtOrd->text(), e[0]);
            QCOMPARE(l->edtMat->text(), e[1]);
            QCOMPARE(l->edtNIATF->text(), e[2]);
            QCOMPARE(l->edtIATF->text(), QDate::fromString(e[3], Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")));
            // The first round is expected 30 days after the phase's date: 2024-09-10 would show
            // 10/10/2024.
            QCOMPARE(l->edtDG[0]->text(), QDate::fromString(e[3], Qt::ISODate).addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
            // The first round's count equals the number of cows, so the whole phase was diagnosed
            // in it.
            QCOMPARE(l->edtNDG[0]->text(), e[1]);
            // Inseminated phases: consult yes, run IATF no.
            QVERIFY(l->btnAlterar->isEnabled());
            QVERIFY(!l->btnExecutar->isEnabled());
        }
        // The first empty line runs the next phase; the one after it offers nothing.
        QVERIFY(linhas[2]->btnExecutar->isEnabled());
        QVERIFY(!linhas[2]->btnAlterar->isEnabled());
        // Only the next phase in order can be run; starting from this line would skip phase 3.
        QVERIFY(!linhas[3]->btnExecutar->isEnabled());
        // The diagnosis screen comes with its own screen.
        QVERIFY(!linhas[0]->btnAlteraDG[0]->isEnabled());
        // The IATF report of a line with a phase.
        QVERIFY(linhas[0]->btnRelIatf->isEnabled() && !linhas[2]->btnRelIatf->isEnabled());

        QTest::mouseClick(linhas[2]->btnExecutar, Qt::LeftButton);
        QTest::mouseClick(linhas[1]->btnAlterar, Qt::LeftButton);
        QCOMPARE(abertos.size(), 2);
        // The empty line asks for a new phase in the existing batch, with order 3 because two
        // phases exist. The line with a phase asks to edit that phase by its key.
        QVERIFY(abertos[0].InclusaoLoteItem && !abertos[0].Edicao);
        QCOMPARE(abertos[0].Cdlote, lote);
        QCOMPARE(abertos[0].Ordem, 3);
        QVERIFY(abertos[1].Edicao);
        QCOMPARE(abertos[1].Cdloteitem, linhas[1]->CodLoteItem);
        // Opening the editor from a line must not move the listing to another batch.
        QCOMPARE(tela.cdsLotesFiltrados->CampoPorNome(QStringLiteral("CDLOTE")).ComoInteiro(), lote);

        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("listagem_lotes_fases.png")));
    }
};

// Creates the application and runs the slots in the order they are declared. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_TfrmListagemLoteSimplificada)
#include "tst_TfrmListagemLoteSimplificada.moc"
