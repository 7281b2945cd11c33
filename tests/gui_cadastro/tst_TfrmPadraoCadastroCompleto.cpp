// The complete register base driven as a user drives it, over a small register of a
// test table: filter, open, change, save, add, cancel, delete, popup, failures.

#include "gui/controls/AparenciaPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/services/TListaImagens.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "gui/frames/InclusaoPopup.h"
#include "gui/services/RegistroTelas.h"
#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"
#include "reports/SuporteRelatorios.h"
#include "support/CadastroTeste.h"
#include "support/CasoTelaTeste.h"
#include "support/DialogosRoteirizados.h"
#include "support/GradeTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/AmbienteVisualizadorTeste.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>

using namespace CadastroTeste;
using GradeTeste::Clica;

namespace {

// A register as a real one is written: its filter and record controls, its command
// text, its key and its rules.
class TfrmCadastroTesteCompleto : public TfrmPadraoCadastroCompleto {
public:
    // The object names are part of the behaviour: the mandatory-field map finds the screen and its
    // control by them, in upper case. The window title is also used, as the proposed name and
    // first line of the CSV. Only edtNome is bound to a dataset field; edtFiltroNome is read when
    // the filter is assembled, so typing in it does not put a record in edit.
    explicit TfrmCadastroTesteCompleto(Conexao& conexao) : TfrmPadraoCadastroCompleto(conexao)
    {
        setObjectName(QStringLiteral("frmCadastroTesteCompleto"));
        setWindowTitle(QStringLiteral("Cadastro de teste"));
        edtFiltroNome = new QLineEdit(gb1);
        edtFiltroNome->setObjectName(QStringLiteral("edtFiltroNome"));
        layoutFiltro()->addWidget(new QLabel(QStringLiteral("Nome"), gb1));
        layoutFiltro()->addWidget(edtFiltroNome);
        edtNome = new QLineEdit(tabCadastro);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        layoutCadastro()->addWidget(new QLabel(QStringLiteral("Nome"), tabCadastro));
        layoutCadastro()->addWidget(edtNome);
        new LigacaoEdit(cdsEntrada.get(), QStringLiteral("NOME"), edtNome);
    }

    QLineEdit* edtFiltroNome;
    QLineEdit* edtNome;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDTESTE"); }
    // The typed text is a prefix: "Be" becomes "Be%", and an empty box becomes "%", which lists
    // all four test rows. The order by key is what lets the cases address rows by position, with
    // row 0 holding key 1 and row 3 holding key 4.
    void MontaFiltro(TQueryDataSet& dataSet) override
    {
        dataSet.DefineComandoTexto(QStringLiteral(
            "SELECT CDTESTE, NOME, ATIVO, PADRAO FROM TESTE_CADASTRO WHERE NOME LIKE :NOME ORDER BY CDTESTE"));
        dataSet.DefineParametro(QStringLiteral("NOME"), edtFiltroNome->text() + u'%');
    }
    // Gives NOME a readable heading in the CSV. The columns left out of this list keep their field
    // names there, as csvDaListagem checks.
    QStringList ListaColunasCSV() override { return {QStringLiteral("NOME=Nome do registro")}; }
    // Both conditions matter. A changed record keeps its key, and an insertion that already has
    // one does not draw another when the save is tried again after a refusal.
    bool ValidaGravacao() override
    {
        // New keys come from the table's generator, before the insert.
        if (cdsEntrada->Estado() == EstadoConjunto::Insercao && cdsEntrada->CampoPorNome("CDTESTE").EhNulo())
            cdsEntrada->CampoPorNome("CDTESTE").DefineValor(RetornaProximoCodigo(ConexaoTela(), "GEN_TESTE_CADASTRO"));
        return true;
    }
};

} // namespace

// Each case works through the visible controls and then checks three places that must agree: the
// screen, the dataset behind it and the table itself, read by NomeNoBanco or Quantidade. The base
// supplies the screen and the connection, renewed around every case, so each starts with Alfa,
// Beta, Gama and Delta under keys 1 to 4, and the next generated key is 10. Answers to questions
// must be queued before the click that raises them.
class tst_TfrmPadraoCadastroCompleto : public QObject, public CasoCadastroTeste<TfrmCadastroTesteCompleto> {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    // Called with no name it lists the whole register. It goes through the button, so the screen's
    // own handling of a new listing runs too.
    void Filtra(const QString& nome = {})
    {
        tela->edtFiltroNome->setText(nome);
        Clica(tela->btnFiltrar);
    }

    // Ticks the row for deletion without opening it. Rows here and in AbreLinha are positions in
    // the current listing, not keys, so they shift after a filter or a deletion.
    void Marca(int linha) { GradeTeste::Marca(tela->gridListagem, linha); }
    void AbreLinha(int linha) { GradeTeste::AbreLinha(tela->gridListagem, linha); }

    // Sends real key events because setText would not emit textEdited as a user's typing does. The
    // old text is selected and erased first, so the box ends with exactly the given text.
    void Digita(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
    }

private slots:
    // Only these two messages get a text. The others are shown as their bare code, which is why
    // the cases can compare with "MSG1" or "MSG2".
    void initTestCase()
    {
        PreparaPrograma({{"MSG6", QStringLiteral("Erro ao gravar: %s")}, {"MSG12", QStringLiteral("O campo %s é obrigatório.")}});
    }

    void init() { Inicia(); }
    void cleanup() { Encerra(); }

    // Follows one change through the whole cycle. While the record is in edit, moving to the next
    // one is blocked; saving releases it. The saved change marks the listing's title as altered,
    // and the next filter removes the mark because the rows are read afresh. The final filter by
    // "Be" proves that the new name comes back from the database.
    void filtraAbreAlteraGravaEReabre()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        QCOMPARE(tela->modeloListagem->rowCount(), 4);
        QVERIFY(tela->lblTotalRegistros->text().endsWith(": 4"));
        AbreLinha(1);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Beta"));
        Digita(tela->edtNome, QStringLiteral("Beta 2"));
        QVERIFY(tela->btnGravar->isEnabled());
        QVERIFY(!tela->btnProximo->isEnabled());
        Clica(tela->btnGravar);
        QCOMPARE(NomeNoBanco(*conexao, 2), QStringLiteral("Beta 2"));
        QVERIFY(tela->gb1->title().contains("[LISTAGEM ALTERADA]"));
        QVERIFY(!tela->btnGravar->isEnabled());
        // stepping through from the saved row
        Clica(tela->btnProximo);
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Gama"));
        Filtra(QStringLiteral("Be"));
        QVERIFY(!tela->gb1->title().contains("[LISTAGEM ALTERADA]"));
        QCOMPARE(tela->modeloListagem->rowCount(), 1);
        AbreLinha(0);
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Beta 2"));
        QVERIFY(mensagens.Textos().isEmpty());
    }

    // The listing's current row and the cursor follow each other both ways (the column
    // kept); while a row is in edit the cursor stays on it whatever row is clicked.
    void gradeECursorSeguemUmAoOutro()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        QTableView* grade = tela->gridListagem;
        TQueryDataSet& cds = *tela->cdsEntrada;
        GradeTeste::ClicaCelula(grade, 2, QStringLiteral("NOME"));
        QCOMPARE(cds.PosicaoAtual(), 2);
        QCOMPARE(cds.CampoPorNome("NOME").Texto(), QStringLiteral("Gama"));
        QVERIFY(cds.Localiza(QStringLiteral("CDTESTE"), 4));
        QCOMPARE(grade->currentIndex().row(), 3);
        QCOMPARE(grade->currentIndex().column(), GradeTeste::Coluna(grade, QStringLiteral("NOME")));
        cds.Edita();
        GradeTeste::ClicaCelula(grade, 0, QStringLiteral("NOME"));
        QVERIFY(cds.EmEdicao());
        QCOMPARE(cds.PosicaoAtual(), 3);
        cds.Cancela();
        GradeTeste::ClicaCelula(grade, 1, QStringLiteral("NOME"));
        QCOMPARE(cds.PosicaoAtual(), 1);
        QVERIFY(mensagens.Textos().isEmpty());
    }

    // With no match the dataset is left closed rather than open and empty, and the record page is
    // hidden because there is no record to show. Code that runs after a filter must therefore
    // check Ativo before reading fields.
    void filtroSemLinhas()
    {
        tela->show();
        Filtra(QStringLiteral("Nada"));
        QVERIFY(!tela->cdsEntrada->Ativo());
        QVERIFY(tela->lblTotalRegistros->text().endsWith(": 0"));
        QVERIFY(!tela->tabControl->isTabVisible(tela->tabControl->indexOf(tela->tabCadastro)));
    }

    void incluiComObrigatorioFaltando()
    {
        TMapaCampoObrigatorio mapa;
        // Both keys are the object names in upper case. In the pair, the first part identifies the
        // control and the second is the caption that replaces %s in MSG12.
        mapa[4][QStringLiteral("FRMCADASTROTESTECOMPLETO")] = {{QStringLiteral("EDTNOME"), QStringLiteral("Nome")}};
        DefineMapaCamposObrigatorios(mapa);
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        Clica(tela->btnIncluir);
        QVERIFY(tela->Inserindo);
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("O campo Nome é obrigatório.")});
        QCOMPARE(Quantidade(*conexao), 4);
        // The refusal leaves the insertion open, so the user can complete the field and save again
        // without starting over. That second save writes a single new row.
        QVERIFY(tela->cdsEntrada->EmEdicao());
        Digita(tela->edtNome, QStringLiteral("Épsilon"));
        Clica(tela->btnGravar);
        QCOMPARE(Quantidade(*conexao), 5);
        QCOMPARE(NomeNoBanco(*conexao, 10), QStringLiteral("Épsilon"));
        // The key drawn during the save must also be in the dataset, not just in the table, since
        // later changes to this row are located by it.
        QCOMPARE(tela->cdsEntrada->CampoPorNome("CDTESTE").Valor().toInt(), 10);
        QVERIFY(!tela->Inserindo);
    }

    // UsaListaPK is switched on before anything is added. The addition leaves its key, as text, in
    // ListaPK; the later change to Alfa adds nothing, and a new filter empties the list.
    void listaDasChavesIncluidas()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->UsaListaPK = true;
        tela->show();
        Filtra();
        Clica(tela->btnIncluir);
        Digita(tela->edtNome, QStringLiteral("Zeta"));
        Clica(tela->btnGravar);
        AbreLinha(0);  // an edit is not an addition
        Digita(tela->edtNome, QStringLiteral("Alfa 2"));
        Clica(tela->btnGravar);
        QCOMPARE(tela->ListaPK, QStringList{QStringLiteral("10")});
        Filtra();
        QVERIFY(tela->ListaPK.isEmpty());
        QVERIFY(mensagens.Textos().isEmpty());
    }

    // The database itself refuses the name because it does not fit the column. There must be one
    // warning, the row in the table unchanged, the typed text still in the box and the save button
    // still enabled, so that shortening the name is enough for the second save to succeed.
    void falhaNaGravacaoMantemOQueFoiDigitado()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        AbreLinha(0);
        Digita(tela->edtNome, QStringLiteral("Um nome longo demais para a coluna"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa"));
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Um nome longo demais para a coluna"));
        QVERIFY(tela->btnGravar->isEnabled());
        Digita(tela->edtNome, QStringLiteral("Alfa curto"));
        Clica(tela->btnGravar);
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa curto"));
    }

    // The two answers are tried on the same pending change. Não must leave the text as typed, and
    // Sim must bring back the value last read, with nothing left to save.
    void cancelarPerguntaERestaura()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        AbreLinha(0);
        Digita(tela->edtNome, QStringLiteral("Outro"));
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        Clica(tela->btnCancelar);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG1"});
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Outro"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnCancelar);
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Alfa"));
        QVERIFY(!tela->btnGravar->isEnabled());
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa"));
    }

    // Gama is ticked along with Alfa but is a standard row, so it is spared and MSG4 tells the
    // user, while Alfa is still deleted. One confirmation, MSG2, covers the whole selection. The
    // ticks are cleared at the end, so none of them can point at a row that moved up.
    void excluiMarcadosPoupandoOPadrao()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        Marca(0);  // Alfa
        Marca(2);  // Gama, a standard row
        QCOMPARE(tela->CheckList.Selecionados(), 2);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG2", "MSG4"}));
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("<none>"));
        QCOMPARE(NomeNoBanco(*conexao, 3), QStringLiteral("Gama"));
        QCOMPARE(tela->modeloListagem->rowCount(), 3);
        QVERIFY(tela->lblTotalRegistros->text().endsWith(": 3"));
        QCOMPARE(tela->CheckList.Selecionados(), 0);
    }

    // With nothing ticked the button gives MSG3 and asks nothing, so the answer is queued only for
    // the second click, where MSG2 is asked.
    void excluirSemMarcadoOuRespondendoNao()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        Clica(tela->btnExcluir);
        Marca(0);
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        Clica(tela->btnExcluir);
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG3", "MSG2"}));
        QCOMPARE(Quantidade(*conexao), 4);
    }

    // Beta can be deleted but Delta cannot, and they share a transaction, so the refusal of the
    // second must undo the first. The warning is MSG6 with the database's own text in place of %s,
    // hence the search for "FOREIGN KEY" in any case.
    void exclusaoRecusadaPeloBancoEAvisadaEDesfeita()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        Marca(1);  // Beta: free
        Marca(3);  // Delta: a child row refers to it
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        QCOMPARE(mensagens.Avisos().size(), 1);
        const QString aviso = mensagens.Avisos().at(0);
        QVERIFY2(aviso.startsWith("Erro ao gravar: ") && aviso.contains("FOREIGN KEY", Qt::CaseInsensitive),
                 qPrintable(aviso));
        // one transaction: the row deleted before the refusal is back too
        QCOMPARE(Quantidade(*conexao), 4);
        QVERIFY(!conexao->EmTransacao());
        QCOMPARE(tela->modeloListagem->rowCount(), 4);
    }

    // The caller has already opened the transaction, so the deletion must run inside it and leave
    // the commit to the caller. If the screen committed by itself, EmTransacao would be false
    // after the click and Desfaz could not bring Alfa back.
    void exclusaoDentroDeTransacaoAlheiaNaoConfirma()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        conexao->IniciaTransacao();
        Marca(0);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        QVERIFY(conexao->EmTransacao());
        conexao->Desfaz();
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa"));
    }

    // On the record page the button deletes the open record, with no tick needed, and asks MSG5
    // instead of MSG2. The screen then returns to the listing, since the record it was showing no
    // longer exists.
    void excluiDaPaginaDoRegistro()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        AbreLinha(1);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG5"});
        QCOMPARE(NomeNoBanco(*conexao, 2), QStringLiteral("<none>"));
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabListagem);
        QCOMPARE(tela->modeloListagem->rowCount(), 3);
    }

    // Leaving with a pending insertion asks the same MSG1 as cancelling. Não keeps the screen and
    // the text; Sim closes it and discards the new record, so the count stays at 4.
    void fecharComAlteracaoPergunta()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        Clica(tela->btnIncluir);
        Digita(tela->edtNome, QStringLiteral("Novo"));
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        Clica(tela->btnVoltar);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG1"});
        QVERIFY(tela->isVisible());
        QCOMPARE(tela->edtNome->text(), QStringLiteral("Novo"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnVoltar);
        QVERIFY(!tela->isVisible());
        QCOMPARE(Quantidade(*conexao), 4);
    }

    void popup_data()
    {
        QTest::addColumn<bool>("grava");
        QTest::newRow("grava") << true;
        QTest::newRow("volta") << false;
    }

    // AbrePopup does not return until the screen closes, so the user's steps are scheduled
    // beforehand and run inside its event loop. The argument carries field names in and the result
    // brings back the values of the new record, or two empty strings when the user goes back
    // without saving.
    void popup()
    {
        QFETCH(bool, grava);
        ServicoMensagensRoteirizado mensagens;
        // Meant for the row that goes back: by then a name has been typed, so leaving asks about
        // the pending change.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        bool paginaRegistro = false;
        QTimer::singleShot(0, this, [&] {
            // The state is only recorded here and verified after the popup closes, because a
            // failed QVERIFY inside the lambda would leave just the lambda and the screen would
            // stay open.
            paginaRegistro = tela->tabControl->currentWidget() == tela->tabCadastro
                             && !tela->tabControl->isTabVisible(tela->tabControl->indexOf(tela->tabListagem))
                             && !tela->btnExcluir->isEnabled();
            Digita(tela->edtNome, QStringLiteral("Zeta"));
            Clica(grava ? tela->btnGravar : tela->btnVoltar);
        });
        TPopupInclusao argumento;
        argumento.ChaveValor = {QStringLiteral("CDTESTE"), QStringLiteral("NOME")};
        const TPopupInclusao resultado = tela->AbrePopup(argumento);
        QVERIFY(paginaRegistro);
        if (grava) {
            QCOMPARE(resultado.ChaveValor.Chave, QStringLiteral("10"));
            QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("Zeta"));
            QCOMPARE(NomeNoBanco(*conexao, 10), QStringLiteral("Zeta"));
        } else {
            QCOMPARE(resultado.ChaveValor.Chave, QString());
            QCOMPARE(resultado.ChaveValor.Valor, QString());
            QCOMPARE(Quantidade(*conexao), 4);
        }
    }

    void csvDaListagem()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados seletor;
        QTemporaryDir pastaCsv;
        const QString arquivo = pastaCsv.filePath(QStringLiteral("cadastro.csv"));
        // Gives Beta a separator inside its name and makes it inactive, so that one exported line
        // covers both conversions. It is written before the filter, which then reads the changed
        // row.
        conexao->ExecutaDireto(QStringLiteral("UPDATE TESTE_CADASTRO SET NOME = 'Be;ta', ATIVO = 0 WHERE CDTESTE = 2"));
        tela->show();
        Filtra(QStringLiteral("Nada"));
        Clica(tela->btnGerarCSV);  // nothing to export: no file is asked for
        QCOMPARE(mensagens.Textos(), QStringList{"MSG170"});
        QVERIFY(seletor.propostos.isEmpty());
        Filtra();
        seletor.Responde(arquivo);
        Clica(tela->btnGerarCSV);
        QCOMPARE(seletor.propostos, QStringList{QStringLiteral("Cadastro de teste.csv")});
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG170", "MSG169"}));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Lines end in "\r\n", so splitting on '\n' leaves a '\r' at the end of each. The accented
        // letter is expected as the single byte E3, which means the file is not UTF-8. value()
        // gives an empty array for an absent line, so a short file fails the comparison instead of
        // reading out of range.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.value(0), QByteArray("Cadastro de teste\r"));
        QVERIFY2(linhas.value(1).startsWith("CDTESTE;Nome do registro;ATIVO;PADRAO;"), linhas.value(1).constData());
        QVERIFY2(linhas.value(2).startsWith("1;Alfa;Sim;;"), linhas.value(2).constData());
        // the active flag as words, a ';' of a value as ','
        QVERIFY2(linhas.value(3).startsWith("2;Be,ta;N\xE3o;;"), linhas.value(3).constData());
        // Title and heading, the four rows, and the empty piece after the last line break: 7 in
        // all.
        QCOMPARE(linhas.size(), 2 + 4 + 1);
    }

    void teclaEscNoRegistro_data()
    {
        QTest::addColumn<bool>("desfaz");
        QTest::newRow("não") << false;
        QTest::newRow("sim") << true;
    }

    // Esc acts as the cancel button, not as the dialog's usual close: it asks MSG1 and the screen
    // stays open under either answer. The record leaves edit only on Sim.
    void teclaEscNoRegistro()
    {
        QFETCH(bool, desfaz);
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        Filtra();
        AbreLinha(0);
        Digita(tela->edtNome, QStringLiteral("Outro"));
        mensagens.RespondeMensagem(desfaz ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        QTest::keyClick(tela->edtNome, Qt::Key_Escape);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG1"});
        QVERIFY(tela->isVisible());
        QCOMPARE(tela->cdsEntrada->EmEdicao(), !desfaz);
        QCOMPARE(tela->edtNome->text(), desfaz ? QStringLiteral("Alfa") : QStringLiteral("Outro"));
        // with nothing pending Esc asks nothing and keeps the screen
        if (desfaz) {
            QTest::keyClick(tela->edtNome, Qt::Key_Escape);
            QCOMPARE(mensagens.Textos(), QStringList{"MSG1"});
            QVERIFY(tela->isVisible());
        }
        QCOMPARE(NomeNoBanco(*conexao, 1), QStringLiteral("Alfa"));
    }

    void teclaEnterPassaAoProximoControle()
    {
        ServicoMensagensRoteirizado mensagens;
        tela->show();
        // Keyboard focus belongs to the active window, so the screen must be exposed and activated
        // before setFocus can be relied on. The comparison of focusWidget before the key press
        // confirms that starting point.
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        tela->activateWindow();
        tela->edtFiltroNome->setFocus();
        QCOMPARE(QApplication::focusWidget(), tela->edtFiltroNome);
        QTest::keyClick(tela->edtFiltroNome, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != tela->edtFiltroNome);
        QVERIFY(tela->isVisible());  // not taken as the dialog's accept
        QVERIFY(mensagens.Textos().isEmpty());
    }

    void abertoPeloNomeDaClasse()
    {
        // As an inclusion frame opens it: by class name, in popup mode, released after.
        ServicoMensagensRoteirizado mensagens;
        // The factory makes a new screen for each opening, separate from the fixture's own, and
        // shares only the connection with it.
        RegistraClasseTelaTeste(QStringLiteral("TfrmCadastroTesteCompleto"),
                                [this] { return new TfrmCadastroTesteCompleto(*conexao); });
        // A QPointer becomes null when its widget is destroyed, which is how the release is
        // observed. It is also null if never set, so the checks on key 10 are what prove that the
        // popup really opened.
        QPointer<QWidget> aberta;
        QTimer::singleShot(0, this, [&] {
            auto* popup = dynamic_cast<TfrmCadastroTesteCompleto*>(QApplication::activeModalWidget());
            if (!popup)
                return;
            aberta = popup;
            Digita(popup->edtNome, QStringLiteral("Eta"));
            Clica(popup->btnGravar);
        });
        TPopupInclusao argumento;
        argumento.ChaveValor = {QStringLiteral("CDTESTE"), QStringLiteral("NOME")};
        TPopupInclusao resultado;
        QVERIFY(ExecutaPopupCadastro(QStringLiteral("TfrmCadastroTesteCompleto"), argumento, resultado));
        QCOMPARE(resultado.ChaveValor.Chave, QStringLiteral("10"));
        QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("Eta"));
        QCOMPARE(NomeNoBanco(*conexao, 10), QStringLiteral("Eta"));
        QVERIFY(aberta.isNull());  // it was opened, and it is gone
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // Produces pictures of the listing and the record page, and fails only if one cannot be saved.
    // The folder is created first because saving does not create it.
    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        tela->show();
        Filtra();
        Marca(1);
        // Into the build folder, or where scripts/capturas.sh asks (docs/).
        const QString pastaDocs =
            qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pastaDocs);
        QVERIFY(tela->grab().save(pastaDocs + "/cadastro_lista.png"));
        AbreLinha(0);
        QVERIFY(tela->grab().save(pastaDocs + "/cadastro_registro.png"));
        // The style sheet belongs to the application, not to this screen, so it is removed to keep
        // it from affecting whatever runs afterwards.
        qApp->setStyleSheet(QString());
    }
};

// The cases need widgets, focus and modal windows, so this main creates a full QApplication.
QTEST_MAIN(tst_TfrmPadraoCadastroCompleto)
#include "tst_TfrmPadraoCadastroCompleto.moc"
