/*
 * Checks that required fields are found missing, reported and marked. A global map of group,
 * screen and field key to caption says what is required; a test fills it, builds a Tela, fills
 * some controls and calls Validar with a group number. Validar answers true or false, sends its
 * message to the scripted service and colours borders through style sheets, and the tests read all
 * three. The map has to be set and the scripted service alive before Validar runs. The last test
 * loads the map from database tables instead.
 */
#include "core/db/ConexoesAtuais.h"
#include "gui/services/Frame.h"
#include "gui/services/GradeModeloCamposObrigatorios.h"
#include "gui/services/IGradeCamposObrigatorios.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/services/TValidaCampoObrigatorio.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Conexao.h"
#include "support/PastaDadosTemporaria.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace {

// A frame that names its own field: NomeCampoFrame returns the object name of its edit, and the
// two must stay equal. The required key joins the frame's name and the field's, as in
// "FRAMEDATAPARTO.EDTDATA".
class FrameData : public Frame {
public:
    explicit FrameData(QWidget* parent) : Frame(parent)
    {
        auto* rotulo = new QLabel("Data", this);
        rotulo->setObjectName("lblData");
        edtData = new QLineEdit(this);
        edtData->setObjectName("edtData");
    }
    QString NomeCampoFrame() const override { return QStringLiteral("edtData"); }
    QLineEdit* edtData;
};

// A grid model with a check list of ticked rows, or whose cells cannot be read.
class ModeloComMarcacao : public QStandardItemModel, public IGradeCamposObrigatorios {
public:
    using QStandardItemModel::QStandardItemModel;
    // The tests set this count directly instead of ticking rows.
    int marcados = 0;
    // Makes reading a cell throw, to imitate a data source lost halfway; the check must take that
    // as a missing value.
    bool falhaAoLer = false;
    bool PossuiListaMarcacao() const override { return true; }
    int QuantidadeMarcados() const override { return marcados; }
    // The names stand in the order of the model's columns, so "percentual" is column 1.
    QStringList CamposColunas() const override { return {"animal", "percentual"}; }
    int QuantidadeLinhas() const override { return rowCount(); }
    bool CelulaPreenchida(int linha, int coluna) const override
    {
        if (falhaAoLer)
            throw std::runtime_error("cursor lost");
        // Cells that can be read follow the same rule as those of a plain model, through the
        // adapter used for such models.
        return GradeModeloCamposObrigatorios(this).CelulaPreenchida(linha, coluna);
    }
};

// A register screen with one control of each kind the check knows.
struct Tela {
    // Owns the whole screen: the controls, the group and the two models hang from it directly or
    // through a parent, so the pointers below are never deleted by hand.
    QWidget form;
    QLineEdit *edtNome, *edtIdade, *edtDepois;
    QComboBox *cbbSexo, *cbbVazio;
    QCheckBox* chkAtivo;
    QRadioButton *rbSim, *rbNao;
    QPlainTextEdit* memoObs;
    Frame* framePeriodo;
    QLineEdit *edtDataIni, *edtDataFim;
    FrameData* frameDataParto;
    QTableView* gridDetalhe;
    QStandardItemModel* dados;
    QSortFilterProxyModel* filtro;

    template <typename T>
    T* Cria(QWidget* pai, const char* nome)
    {
        auto* w = new T(pai);
        w->setObjectName(nome);
        // The layout is optional so that a parent without one can be used; the control is then
        // only a child.
        if (pai->layout())
            pai->layout()->addWidget(w);
        return w;
    }

    Tela()
    {
        form.setObjectName("frmCadastroTeste");
        // Made before the first Cria call, because Cria only places a control in a layout that
        // already exists.
        new QVBoxLayout(&form);
        edtNome = Cria<QLineEdit>(&form, "edtNome");
        edtIdade = Cria<QLineEdit>(&form, "edtIdade");
        cbbSexo = Cria<QComboBox>(&form, "cbbSexo");
        cbbSexo->addItems({"Macho", "Fêmea"});
        // Adding items to an empty combo selects the first one, so the selection is cleared to
        // start with nothing chosen.
        cbbSexo->setCurrentIndex(-1);
        // Left without items on purpose: a combo that offers nothing to choose is not reported as
        // missing.
        cbbVazio = Cria<QComboBox>(&form, "cbbVazio");
        chkAtivo = Cria<QCheckBox>(&form, "chkAtivo");
        // The required key "BAIXADO" names this group, not its radio buttons; the field is filled
        // when either of them is checked.
        auto* grupo = new QButtonGroup(&form);
        grupo->setObjectName("baixado");
        rbSim = Cria<QRadioButton>(&form, "rbSim");
        rbNao = Cria<QRadioButton>(&form, "rbNao");
        grupo->addButton(rbSim);
        grupo->addButton(rbNao);
        memoObs = Cria<QPlainTextEdit>(&form, "memoObs");
        framePeriodo = Cria<Frame>(&form, "framePeriodoDtnascimentoFiltro");
        // The edits sit one level deeper than the frame, in this panel, while the key
        // "FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI" names only the frame and the edit. The
        // search must therefore go through nested parents.
        auto* painel = new QWidget(framePeriodo);
        painel->setObjectName("panControleVisualizacaoCalendario");
        edtDataIni = new QLineEdit(painel);
        edtDataIni->setObjectName("edtDataIni");
        edtDataFim = new QLineEdit(painel);
        edtDataFim->setObjectName("edtDataFim");
        frameDataParto = new FrameData(&form);
        frameDataParto->setObjectName("frameDataParto");
        gridDetalhe = Cria<QTableView>(&form, "gridDetalhe");
        // Created with two columns from the start, because header data can only be set on columns
        // that exist.
        dados = new QStandardItemModel(0, 2, &form);
        // The field name stored under this role is what ties a column to a key such as
        // "GRIDDETALHE.PERCENTUAL"; the visible header is not used for it.
        dados->setHeaderData(0, Qt::Horizontal, "animal", PapelNomeCampo);
        dados->setHeaderData(1, Qt::Horizontal, "percentual", PapelNomeCampo);
        dados->appendRow({new QStandardItem("10"), new QStandardItem("50")});
        // The two spaces count as empty, so an untouched Tela already fails when
        // "GRIDDETALHE.PERCENTUAL" is required.
        dados->appendRow({new QStandardItem("11"), new QStandardItem("  ")});
        // The view shows the data through a proxy, so a test can hide rows without changing the
        // data.
        filtro = new QSortFilterProxyModel(&form);
        filtro->setSourceModel(dados);
        gridDetalhe->setModel(filtro);
        // Created after the frames and the grid, so it comes later among the form's children.
        // Tests use it to see whether the check carries on past a frame or grid.
        edtDepois = Cria<QLineEdit>(&form, "edtDepois");
    }

    // Gives the named control the smallest value that counts as filled, by its type: "x" for text,
    // the first item for a combo, checked for a check box or radio button. The name must match the
    // object name exactly, capitals included.
    void Preenche(const QString& nome)
    {
        QWidget* w = form.findChild<QWidget*>(nome);
        QVERIFY2(w, qPrintable(nome));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText("x");
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setPlainText("x");
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(0);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setChecked(true);
    }

    // Recognises a marked control by the border colour in its own style sheet. The names are
    // sorted, so expected lists are written alphabetically and not in screen order.
    QStringList ComBordaVermelha()
    {
        QStringList nomes;
        for (QWidget* w : form.findChildren<QWidget*>())
            if (w->styleSheet().contains("#f21616"))
                nomes << w->objectName();
        nomes.sort();
        return nomes;
    }
};

// Keys are in upper case. A dot joins a frame to its field or a grid to its column; "GRIDDETALHE"
// without a column asks for ticked rows in the grid as a whole.
const TMapaCamposTela Legendas = {
    {"EDTNOME", "Nome"},
    {"EDTIDADE", "Idade"},
    {"EDTDEPOIS", "Depois"},
    {"CBBSEXO", "Sexo"},
    {"CBBVAZIO", "Vazio"},
    {"CHKATIVO", "Ativo"},
    {"BAIXADO", "Baixado"},
    {"MEMOOBS", "Observação"},
    {"FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI", "Nascimento inicial"},
    {"FRAMEDATAPARTO.EDTDATA", "Data do parto"},
    {"GRIDDETALHE.PERCENTUAL", "Percentual"},
    {"GRIDDETALHE", "Seleção"},
};

// Group 4 of the test screen: the keys given, with their captions.
void DefineObrigatorios(const QStringList& chaves, int grupo = 4, const QString& tela = "FRMCADASTROTESTE")
{
    // Only the keys passed in become required. A key absent from Legendas would get an empty
    // caption, so new keys need an entry there.
    TMapaCamposTela campos;
    for (const QString& chave : chaves)
        campos.insert(chave, Legendas.value(chave));
    // A whole new map is handed over each time, so keys required by an earlier test do not linger
    // in the next one.
    TMapaCampoObrigatorio mapa;
    mapa[grupo][tela] = campos;
    DefineMapaCamposObrigatorios(mapa);
}

} // namespace

class tst_TValidaCampoObrigatorio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No general connection is used here: the texts come from the map defined below.
        ConexaoGeral = nullptr;
        TMapTraducoes textos;
        // "%s" takes the caption of the one missing field here, or in MSG13 the captions of
        // several joined by commas.
        textos.Define(TEnumLinguagem::Portugues, "MSG12", "O campo %s é obrigatório.");
        textos.Define(TEnumLinguagem::Portugues, "MSG13", "Os campos %s são obrigatórios.");
        // Keyed by the caption in upper case. It differs from the caption "Observação" so that a
        // message naming the field shows whether the caption went through translation.
        textos.Define(TEnumLinguagem::Portugues, "OBSERVAÇÃO", "Observações");
        DefineMapaTraducoes(textos);
    }

    void cleanupTestCase()
    {
        // Both maps are global and outlive the single tests, so they are released once at the end.
        LiberaTraducoes();
        LiberaMapaCamposObrigatorios();
    }

    void validar_data()
    {
        QTest::addColumn<QStringList>("obrigatorios");
        QTest::addColumn<QStringList>("preenchidos");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("vermelhos");

        // The two edits are required and only edtIdade is filled, so one name remains and the
        // singular text MSG12 is used.
        QTest::newRow("um faltando") << QStringList{"EDTNOME", "EDTIDADE"} << QStringList{"edtIdade"} << false
                                     << "O campo Nome é obrigatório." << QStringList{"edtNome"};
        // The message lists the fields in screen order, Nome, Idade, Sexo, while the marked names
        // are compared sorted.
        QTest::newRow("vários faltando")
            << QStringList{"EDTNOME", "EDTIDADE", "CBBSEXO"} << QStringList{} << false
            << "Os campos Nome, Idade, Sexo são obrigatórios." << QStringList{"cbbSexo", "edtIdade", "edtNome"};
        QTest::newRow("todos preenchidos")
            << QStringList{"EDTNOME", "CBBSEXO", "CHKATIVO", "MEMOOBS"}
            << QStringList{"edtNome", "cbbSexo", "chkAtivo", "memoObs"} << true << "" << QStringList{};
        QTest::newRow("legenda traduzida") << QStringList{"MEMOOBS"} << QStringList{} << false
                                           << "O campo Observações é obrigatório." << QStringList{"memoObs"};
        QTest::newRow("combo sem itens nunca falta") << QStringList{"CBBVAZIO"} << QStringList{} << true << ""
                                                     << QStringList{};
        // An unchecked box counts as missing and is reported, but gets no red border. The same
        // holds for a radio group.
        QTest::newRow("check box desmarcado") << QStringList{"CHKATIVO"} << QStringList{} << false
                                              << "O campo Ativo é obrigatório." << QStringList{};
        QTest::newRow("grupo de rádio com um marcado") << QStringList{"BAIXADO"} << QStringList{"rbNao"} << true << ""
                                                       << QStringList{};
        QTest::newRow("grupo de rádio sem marcado") << QStringList{"BAIXADO"} << QStringList{} << false
                                                    << "O campo Baixado é obrigatório." << QStringList{};
        // The other edit of the same frame is filled, which must not satisfy the required one.
        QTest::newRow("campo dentro de frame")
            << QStringList{"FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI"} << QStringList{"edtDataFim"} << false
            << "O campo Nascimento inicial é obrigatório." << QStringList{"edtDataIni"};
        QTest::newRow("campo dentro de frame preenchido")
            << QStringList{"FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI"} << QStringList{"edtDataIni"} << true << ""
            << QStringList{};
        QTest::newRow("frame de data") << QStringList{"FRAMEDATAPARTO.EDTDATA"} << QStringList{} << false
                                       << "O campo Data do parto é obrigatório." << QStringList{"edtData"};
        // While messages are grouped, a field already missing on the screen keeps frames from
        // being visited. The empty edtDataIni is neither named nor marked, yet the check goes on
        // to edtDepois.
        QTest::newRow("frame depois de uma falta não é visitado")
            << QStringList{"EDTNOME", "FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI", "EDTDEPOIS"} << QStringList{}
            << false << "Os campos Nome, Depois são obrigatórios." << QStringList{"edtDepois", "edtNome"};
        // One blank cell is enough: the first row holds "50" and the second only spaces.
        QTest::newRow("coluna da grade com linha vazia")
            << QStringList{"GRIDDETALHE.PERCENTUAL"} << QStringList{} << false << "O campo Percentual é obrigatório."
            << QStringList{};
        // This grid's model has no tick list, so there is nothing to demand of the grid as a whole
        // and the check passes.
        QTest::newRow("grade sem lista de marcação como campo") << QStringList{"GRIDDETALHE"} << QStringList{} << true
                                                                << "" << QStringList{};
    }
    void validar()
    {
        QFETCH(QStringList, obrigatorios);
        QFETCH(QStringList, preenchidos);
        QFETCH(bool, valido);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, vermelhos);
        DefineObrigatorios(obrigatorios);
        Tela tela;
        for (const QString& nome : preenchidos)
            tela.Preenche(nome);
        // Has to be in place before Validar, which would otherwise open a real box or go without
        // an answer, and it records the texts compared below.
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        QCOMPARE(validador.Validar(4), valido);
        // However many fields are missing, there is a single message; a valid screen shows none.
        QCOMPARE(roteiro.Textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(roteiro.Exibidas().first().botoes, TBotoesMensagem(TBotaoMensagem::Ok));
        }
        QCOMPARE(tela.ComBordaVermelha(), vermelhos);
        // Every checked edit got the grey border first.
        QVERIFY(tela.edtDepois->styleSheet().contains("#d5d5d5") || vermelhos.contains("edtDepois"));
    }

    // An edit with an input mask reads its separators while nothing was typed ("99:99" reads
    // ":"): only what the user typed counts.
    void edicaoComMascara_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        // The character after ";" stands for a blank position: "_" in most rows, a space in the
        // telephone row.
        QTest::newRow("hora vazia") << "99:99;_" << "" << false;
        QTest::newRow("hora preenchida") << "99:99;_" << "0830" << true;
        // Partly typed counts as filled: the check asks whether something was typed, not whether
        // the mask is complete.
        QTest::newRow("hora começada") << "99:99;_" << "08" << true;
        QTest::newRow("data vazia") << "99/99/9999;_" << "" << false;
        QTest::newRow("telefone vazio com espaço e parênteses") << "(99) 9999-9999; " << "" << false;
        // The backslash makes "A" a fixed letter instead of a place for input, so the field reads
        // "A-" while nothing was typed.
        QTest::newRow("separador escapado") << "\\A-99;_" << "" << false;
        QTest::newRow("separador escapado com dígitos") << "\\A-99;_" << "12" << true;
        // Without a mask a colon is ordinary text and counts as typed, while spaces alone do not.
        QTest::newRow("sem máscara, só dois pontos") << "" << ":" << true;
        QTest::newRow("sem máscara, só espaços") << "" << "   " << false;
    }
    void edicaoComMascara()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        TMapaCampoObrigatorio mapa;
        mapa[4]["FRMCADASTROTESTE"] = TMapaCamposTela{{"EDTHORA", "Hora"}};
        DefineMapaCamposObrigatorios(mapa);
        QWidget form;
        form.setObjectName("frmCadastroTeste");
        auto* hora = new QLineEdit(&form);
        hora->setObjectName("edtHora");
        // The mask is set before the text so that the text is fitted into it: "0830" becomes
        // "08:30".
        hora->setInputMask(mascara);
        hora->setText(texto);
        ServicoMensagensRoteirizado roteiro;
        QCOMPARE(TValidaCampoObrigatorio(&form).Validar(4), valido);
        QCOMPARE(roteiro.Textos(), valido ? QStringList{} : QStringList{"O campo Hora é obrigatório."});
    }

    void outroGrupoOuOutraTelaNaoTemObrigatorios()
    {
        // Group 4 exists but only for another screen, and group 5 does not exist; both leave this
        // form with nothing required and no message.
        DefineObrigatorios({"EDTNOME"}, 4, "FRMOUTRATELA");
        Tela tela;
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        QVERIFY(validador.Validar(4));
        QVERIFY(validador.Validar(5));
        QVERIFY(roteiro.Textos().isEmpty());
    }

    void nomeDoCatalogo()
    {
        TMapaCampoObrigatorio mapa;
        mapa[4]["FRMCADASTROTESTE"] = {{"EDTNOME", "Nome"}};
        // Group 1 lists the form under both names with different fields, so the message shows
        // which entry was used.
        mapa[1]["FRMCADASTROTESTE"] = {{"EDTNOME", "Nome"}};
        mapa[1]["FRMCADASTROANIMAL1"] = {{"EDTIDADE", "Idade"}};
        DefineMapaCamposObrigatorios(mapa);
        Tela tela;
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form, "frmCadastroAnimal1");
        // Group 4 has no screen under the catalogue name: the form's own name is used.
        QVERIFY(!validador.Validar(4));
        // Group 1 has it: the form's own entry is not used.
        QVERIFY(!validador.Validar(1));
        QCOMPARE(roteiro.Textos(), (QStringList{"O campo Nome é obrigatório.", "O campo Idade é obrigatório."}));
        // CampoObrigatorio chooses between the two names as Validar does and ignores case. In
        // group 1 the catalogue entry hides edtNome, in group 4 the form's own entry is used, and
        // the unknown group 9 requires nothing.
        QVERIFY(validador.CampoObrigatorio("edtIdade", 1));
        QVERIFY(!validador.CampoObrigatorio("edtNome", 1));
        QVERIFY(validador.CampoObrigatorio("EdtNome", 4));
        QVERIFY(!validador.CampoObrigatorio("edtNome", 9));
    }

    void semAgruparParaNaPrimeiraFalta_data()
    {
        QTest::addColumn<QStringList>("obrigatorios");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("vermelhos");
        QTest::newRow("na tela") << QStringList{"EDTNOME", "EDTIDADE", "CBBSEXO"} << "O campo Nome é obrigatório."
                                 << QStringList{"edtNome"};
        // With nothing missing before it the frame is visited, and its empty field ends the check:
        // edtDepois is empty too but is neither named nor marked.
        QTest::newRow("no frame, antes de um campo da tela")
            << QStringList{"FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI", "EDTDEPOIS"}
            << "O campo Nascimento inicial é obrigatório." << QStringList{"edtDataIni"};
        QTest::newRow("na grade, antes de um campo da tela")
            << QStringList{"GRIDDETALHE.PERCENTUAL", "EDTDEPOIS"} << "O campo Percentual é obrigatório."
            << QStringList{};
    }
    void semAgruparParaNaPrimeiraFalta()
    {
        QFETCH(QStringList, obrigatorios);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, vermelhos);
        DefineObrigatorios(obrigatorios);
        Tela tela;
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        // Without grouping the first missing field is reported by itself and ends the check.
        validador.SetAgruparMensagens(false);
        QVERIFY(!validador.Validar(4));
        QCOMPARE(roteiro.Textos(), QStringList{mensagem});
        QCOMPARE(tela.ComBordaVermelha(), vermelhos);
    }

    void semMensagemESemBorda()
    {
        DefineObrigatorios({"EDTNOME", "EDTIDADE"});
        Tela tela;
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        validador.SetExibirMensagem(false);
        validador.SetColorirBorda(false);
        // Switching off the message and the border changes only what the user sees; the answer is
        // still false.
        QVERIFY(!validador.Validar(4));
        QVERIFY(roteiro.Textos().isEmpty());
        QVERIFY(tela.ComBordaVermelha().isEmpty());
    }

    void listaDeCamposNaoValidados()
    {
        DefineObrigatorios({"EDTNOME", "FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI", "GRIDDETALHE.PERCENTUAL"});
        Tela tela;
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        // Entries match whatever their case. They exempt a field on the screen or in a frame, but
        // not a grid column.
        validador.CamposNaoValidar() << "EDTNOME" << "framePeriodoDtnascimentoFiltro.edtDataIni" << "GRIDDETALHE.PERCENTUAL";
        QVERIFY(validador.NaoValidaCampo("edtNome"));
        // The grid column is checked all the same.
        QVERIFY(!validador.Validar(4));
        QCOMPARE(roteiro.Textos(), QStringList{"O campo Percentual é obrigatório."});
        QVERIFY(tela.ComBordaVermelha().isEmpty());

        validador.RemoveCampoNaoValidar("edtnome");
        QVERIFY(!validador.NaoValidaCampo("EDTNOME"));
        // Removing a name that is not in the list changes nothing.
        validador.RemoveCampoNaoValidar("naoexiste");
        QCOMPARE(validador.CamposNaoValidar().size(), 2);
        // With "EDTNOME" gone from position 0 the others moved up, so the grid entry that was at 2
        // is now at 1.
        QCOMPARE(validador.CampoNaoValidar(1), QStringLiteral("GRIDDETALHE.PERCENTUAL"));
    }

    void linhaFiltradaDaGradeNaoConta()
    {
        DefineObrigatorios({"GRIDDETALHE.PERCENTUAL"});
        Tela tela;
        // Filtering the first column by "10" hides the row "11", the one with the blank
        // percentage; only the rows shown are checked.
        tela.filtro->setFilterKeyColumn(0);
        tela.filtro->setFilterFixedString("10");
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        QVERIFY(validador.Validar(4));
        // An empty filter text lets both rows through again.
        tela.filtro->setFilterFixedString(QString());
        QVERIFY(!validador.Validar(4));
        // Written to the source model, whose row 1 is the one with the blank cell. The number 0 is
        // a value and counts as filled, unlike the invalid QVariant set next.
        tela.dados->setData(tela.dados->index(1, 1), 0);
        QVERIFY(validador.Validar(4));
        tela.dados->setData(tela.dados->index(1, 1), QVariant());
        QVERIFY(!validador.Validar(4));
        // Four calls were made and only the two that failed left a message.
        QCOMPARE(roteiro.Textos().size(), 2);
    }

    void gradeComListaDeMarcacao()
    {
        DefineObrigatorios({"GRIDDETALHE"});
        Tela tela;
        ModeloComMarcacao modelo(2, 2);
        tela.gridDetalhe->setModel(&modelo);
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        // The list of exempt fields has no effect on a grid with a tick list: the first check
        // still fails, and only a ticked row satisfies it.
        validador.CamposNaoValidar() << "GRIDDETALHE";
        QVERIFY(!validador.Validar(4));
        QCOMPARE(roteiro.Textos(), QStringList{"O campo Seleção é obrigatório."});
        modelo.marcados = 1;
        QVERIFY(validador.Validar(4));
    }

    void falhaAoLerColunaContaComoFalta()
    {
        DefineObrigatorios({"GRIDDETALHE.PERCENTUAL", "EDTDEPOIS"});
        Tela tela;
        tela.Preenche("edtDepois");
        ModeloComMarcacao modelo(1, 2);
        // The required cell holds a value, so the first check passes and the later failure can
        // only come from the reading error.
        modelo.setItem(0, 1, new QStandardItem("30"));
        tela.gridDetalhe->setModel(&modelo);
        ServicoMensagensRoteirizado roteiro;
        TValidaCampoObrigatorio validador(&tela.form);
        QVERIFY(validador.Validar(4));
        modelo.falhaAoLer = true;
        // The exception must not leave Validar: the column is reported as missing instead.
        // edtDepois is filled, so Percentual is the only name in the message.
        QVERIFY(!validador.Validar(4));
        QCOMPARE(roteiro.Textos(), QStringList{"O campo Percentual é obrigatório."});
    }

    void alterarCorComponentes()
    {
        DefineObrigatorios({"EDTNOME", "EDTIDADE", "CBBSEXO", "CHKATIVO", "FRAMEPERIODODTNASCIMENTOFILTRO.EDTDATAINI",
                            "FRAMEDATAPARTO.EDTDATA", "MEMOOBS"});
        Tela tela;
        // Set beforehand to show that marking adds to a control's own style sheet instead of
        // replacing it.
        tela.edtNome->setStyleSheet("QLineEdit { color: blue; }");
        TValidaCampoObrigatorio validador(&tela.form);
        // Required but exempt, so it must not be filled with colour.
        validador.CamposNaoValidar() << "EDTIDADE";
        validador.AlterarCorComponentes(4);
        auto preenchido = [](QWidget* w) { return w->styleSheet().contains("#ffcccc"); };
        QVERIFY(preenchido(tela.edtNome));
        QVERIFY(tela.edtNome->styleSheet().contains("color: blue"));
        QVERIFY(preenchido(tela.cbbSexo));
        QVERIFY(preenchido(tela.memoObs));
        QVERIFY(preenchido(tela.edtDataIni));
        QVERIFY(preenchido(tela.frameDataParto->edtData));
        QVERIFY(!preenchido(tela.edtIdade));
        QVERIFY(!preenchido(tela.edtDataFim));
        // A check box is left unmarked even when it is required.
        QVERIFY(tela.chkAtivo->styleSheet().isEmpty());
        // The style sheet really paints the control.
        tela.edtNome->resize(120, 24);
        // The centre pixel is read from the rendered control; the edit is empty, so no text covers
        // it.
        const QImage imagem = tela.edtNome->grab().toImage();
        QCOMPARE(QColor(imagem.pixel(imagem.width() / 2, imagem.height() / 2)), QColor(0xFF, 0xCC, 0xCC));

        // Marking again (every repaint does) leaves the style alone.
        struct Contador : QObject {
            // Counts style changes on the edit. Comparing the sheet's text alone would miss one
            // that was set again with the same content, which still makes Qt restyle the control.
            int mudancas = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::StyleChange)
                    ++mudancas;
                // Returning false passes the event on, so the filter only watches.
                return false;
            }
        } contador;
        tela.edtNome->installEventFilter(&contador);
        const QString antes = tela.edtNome->styleSheet();
        validador.AlterarCorComponentes(4);
        QCOMPARE(tela.edtNome->styleSheet(), antes);
        QCOMPARE(contador.mudancas, 0);
        // A later red border keeps the fill.
        ServicoMensagensRoteirizado roteiro;
        // The answer does not matter here; the call is made for the red border it adds to the
        // empty edtNome.
        validador.Validar(4);
        QVERIFY(preenchido(tela.edtNome));
        QVERIFY(tela.edtNome->styleSheet().contains("#f21616"));
    }

    void carregaMapaDoCatalogo()
    {
        PastaDadosTemporaria pasta;
        auto fazenda = pasta.CriaBanco("BOVITRAK_1.FDB");
        // The tables hold the screens, their fields and the configured items that say whether a
        // field is required.
        for (const char* ddl : {
                 "CREATE TABLE TELACAMPOCONFIGURAVEL (CDTELACAMPOCONFIGURAVEL INTEGER NOT NULL PRIMARY KEY, "
                 "NOME VARCHAR(100), NOMEFORM VARCHAR(100), ORDEM INTEGER)",
                 "CREATE TABLE CAMPO (CDCAMPO INTEGER NOT NULL PRIMARY KEY, CDTELACAMPOCONFIGURAVEL INTEGER, GRUPO INTEGER, "
                 "ORDEM INTEGER, NOME VARCHAR(100), TEXTO VARCHAR(100), FIXO SMALLINT, PADRAOOBRIGATORIO SMALLINT)",
                 "CREATE TABLE CAMPOCONFIGURAVELITEM (CDCAMPOCONFIGURAVELITEM INTEGER NOT NULL PRIMARY KEY, "
                 "CDCAMPOCONFIGURAVEL INTEGER, CDCAMPO INTEGER, OBRIGATORIO SMALLINT)",
             }) {
            // Each table is committed by itself, because in Firebird a new table can be used by
            // later statements only after the commit.
            fazenda->IniciaTransacao();
            fazenda->ExecutaDireto(ddl);
            fazenda->Confirma();
        }
        // Field 3 is the only one in group 1 and is not required, so that group must be absent
        // from the map altogether. The other four are required: fields 1 and 2 on the first screen
        // in group 4, and on the second screen field 4 in group 4 and field 5 in group 5.
        for (const char* dml : {
                 "INSERT INTO TELACAMPOCONFIGURAVEL VALUES (1, 'Animais', 'frmCadastroAnimal1', 1)",
                 "INSERT INTO TELACAMPOCONFIGURAVEL VALUES (3, 'Pessoas', 'frmCadastroPessoa', 3)",
                 "INSERT INTO CAMPO VALUES (1, 1, 4, 1, 'edtNumero', 'Número', 0, 1)",
                 "INSERT INTO CAMPO VALUES (2, 1, 4, 2, 'framePeriodo.edtDataIni', 'Data inicial', 0, 1)",
                 "INSERT INTO CAMPO VALUES (3, 1, 1, 1, 'cbbSexo', 'Sexo', 0, 0)",
                 "INSERT INTO CAMPO VALUES (4, 3, 4, 1, 'edtNome', 'Nome', 1, 1)",
                 "INSERT INTO CAMPO VALUES (5, 3, 5, 1, 'gridDetalhe.percentual', 'Percentual', 0, 1)",
                 "INSERT INTO CAMPOCONFIGURAVELITEM VALUES (1, 1, 1, 1)",
                 "INSERT INTO CAMPOCONFIGURAVELITEM VALUES (2, 1, 2, 1)",
                 "INSERT INTO CAMPOCONFIGURAVELITEM VALUES (3, 1, 3, 0)",
                 "INSERT INTO CAMPOCONFIGURAVELITEM VALUES (4, 1, 4, 1)",
                 "INSERT INTO CAMPOCONFIGURAVELITEM VALUES (5, 1, 5, 1)",
             })
            fazenda->ExecutaDireto(dml);

        CarregaMapaCamposObrigatorios(*fazenda);
        const TMapaCampoObrigatorio* mapa = MapaCamposObrigatorios();
        QVERIFY(mapa);
        QCOMPARE(mapa->keys().size(), 2);
        QVERIFY(!mapa->contains(1));
        // Screen and field names are stored in mixed case and come out as upper-case keys, the
        // form in which the other tests write theirs; the captions keep their spelling.
        QCOMPARE(mapa->value(4).value("FRMCADASTROANIMAL1"),
                 (TMapaCamposTela{{"EDTNUMERO", "Número"}, {"FRAMEPERIODO.EDTDATAINI", "Data inicial"}}));
        QCOMPARE(mapa->value(4).value("FRMCADASTROPESSOA"), (TMapaCamposTela{{"EDTNOME", "Nome"}}));
        QCOMPARE(mapa->value(5).value("FRMCADASTROPESSOA"), (TMapaCamposTela{{"GRIDDETALHE.PERCENTUAL", "Percentual"}}));
    }
};

QTEST_MAIN(tst_TValidaCampoObrigatorio)
#include "tst_TValidaCampoObrigatorio.moc"
