/*
 * Keeps the register of handling models, whose steps are dated twice: D+ counts days from the
 * implant, D- counts days back from the insemination, and the two add up to the model's length.
 * The user types in one mode; leaving an edit runs SaiOffset, which writes the columns of both
 * modes to cdsEntrada, shows them again through MostraOffsets and recomposes the automatic name.
 * The offset edits have no data binding, so they match the record only after that pass.
 * m_suspendeEventos silences the handlers while code, not the user, changes the buttons. Saving
 * validates the edits first, and the before-post handler then realigns the record's offsets.
 */
#include "TfrmModeloManejo.h"

#include "registers/regras/ConsultasModeloManejo.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/CoresComponentes.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/TListaImagens.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

using namespace RegrasModeloManejo;

namespace {

// This table and the ones below are indexed by Etapa, so their entries must stay in the order of
// that enum: implant, two luteolyses, final follicular stimulus, ovulatory stimulus, removal,
// insemination. A step added or moved in the enum has to be added or moved in each of them.
const char* const NomesDMais[QuantidadeEtapas] = {"edtImplanteDMais",           "edtLuteolise1DMais",
                                                  "edtLuteolise2DMais",         "edtEstimuloDesFolicFinalDMais",
                                                  "edtEstimuloOvulatorioDMais", "edtRetiradaDMais",
                                                  "edtIATFDMais"};
const char* const NomesDMenos[QuantidadeEtapas] = {"edtImplanteDMenos",           "edtLuteolise1DMenos",
                                                   "edtLuteolise2DMenos",         "edtEstimuloDesFolicFinalDMenos",
                                                   "edtEstimuloOvulatorioDMenos", "edtRetiradaDMenos",
                                                   "edtIATFDMenos"};
// The negated D- of each step in the listing, with its header.
const char* const CamposMenos[QuantidadeEtapas] = {"IMPLANTEMENOS_CALCULADO", "LUTEOLISE1MENOS_CALCULADO",
                                                   "LUTEOLISE2MENOS_CALCULADO", "EDFMENOS_CALCULADO",
                                                   "EOVMENOS_CALCULADO",       "RETIRADAMENOS_CALCULADO",
                                                   "IATFMENOS_CALCULADO"};
const char* const TitulosMais[QuantidadeEtapas] = {"Im+", "Lt1+", "Lt2+", "Edf+", "Eov+", "Ret+", "IATF+"};
const char* const TitulosMenos[QuantidadeEtapas] = {"Im-", "Lt1-", "Lt2-", "Edf-", "Eov-", "Ret-", "IATF-"};

// The parent widget owns the edit, so callers keep a plain pointer and never delete it.
QLineEdit* Edit(QWidget* pai, const QString& nome, int largura = 48)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    edit->setMaximumWidth(largura);
    return edit;
}

// Tells "no value" from day 0: an empty text, or one that is no int, gives nullopt, while "0"
// gives 0. The offset rules depend on this, since a cleared offset becomes a null column and a 0
// is a real day.
std::optional<int> Inteiro(const QString& texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

// Builds the translated name of a step plus its mode, as the messages show it; for the
// insemination in D+ mode the ending is " D+".
QString Rotulo(Etapa etapa, bool dmais)
{
    return RetornaMensagem(NomeEtapa(etapa)) + (dmais ? QStringLiteral(" D+") : QStringLiteral(" D-"));
}

} // namespace

// m_produtos has to exist before ConfiguraListagem, which hands its pointer to the lookup fields
// of the listing. It is only defined here; AbreDados opens it.
TfrmModeloManejo::TfrmModeloManejo(Conexao& conexao, QWidget* parent) : TfrmPadraoCadastroCompleto(conexao, parent)
{
    setObjectName(QStringLiteral("frmModeloManejo"));
    setWindowTitle(QStringLiteral("Cadastro de modelo de manejo"));
    m_produtos = CriaQueryDataSet(ConexaoTela());
    m_produtos->DefineConsulta(ConsultasModeloManejo::Produtos());
    CriaComponentes();
    ConfiguraListagem();
}

TfrmModeloManejo::~TfrmModeloManejo()
{
    // The edits' leave handlers read the data set, which goes before the window hides.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->blockSignals(true);
}

void TfrmModeloManejo::CriaComponentes()
{
    // Filter.
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Nome"), gb1));
    edtNomePesq = new QLineEdit(gb1);
    edtNomePesq->setObjectName(QStringLiteral("edtNomePesq"));
    edtNomePesq->setMaxLength(50);
    filtro->addWidget(edtNomePesq, 2);
    filtro->addWidget(new QLabel(QStringLiteral("Produto"), gb1));
    cbbProdutoPesq = new TComboBoxDigitavel(gb1);
    cbbProdutoPesq->setObjectName(QStringLiteral("cbbProdutoPesq"));
    filtro->addWidget(cbbProdutoPesq, 2);
    layoutFiltro()->addLayout(filtro);
    // A part of the name (trimmed, blind to case and accents), and a product used in any step.
    DefineCamposFiltro({{{QStringLiteral("NOME"), TTipoCampoFiltro::TextoSemAcento, TOperadorFiltro::Contem},
                         [this] {
                             // A blank name yields an invalid QVariant rather than an empty text,
                             // which keeps "nothing typed" distinct from a text to search for.
                             const QString nome = edtNomePesq->text().trimmed();
                             return nome.isEmpty() ? QVariant() : QVariant(nome);
                         }},
                        {{ConsultasModeloManejo::ColunasProduto(), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Em},
                         [this] { return ChaveDoFiltro(cbbProdutoPesq); }}});

    // Record: the name and the modes.
    QWidget* pagina = tabCadastro;
    auto* linhaNome = new QHBoxLayout;
    auto* lblDescricao = new QLabel(QStringLiteral("Nome:"), pagina);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    linhaNome->addWidget(lblDescricao);
    edtDescricao = new QLineEdit(pagina);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(50);
    // Routes the key presses of the name through eventFilter, which is how typing by hand switches
    // the automatic name off.
    edtDescricao->installEventFilter(this);
    linhaNome->addWidget(edtDescricao, 1);
    rdbDescricaoAutomatica = new QCheckBox(QStringLiteral("Preencher"), pagina);
    rdbDescricaoAutomatica->setObjectName(QStringLiteral("rdbDescricaoAutomatica"));
    linhaNome->addWidget(rdbDescricaoAutomatica);
    rdbDMais = new QRadioButton(QStringLiteral("D+"), pagina);
    rdbDMais->setObjectName(QStringLiteral("rdbDMais"));
    rdbDMenos = new QRadioButton(QStringLiteral("D-"), pagina);
    rdbDMenos->setObjectName(QStringLiteral("rdbDMenos"));
    // The group makes the two modes exclusive, so checking one button unchecks the other.
    auto* grupoModo = new QButtonGroup(this);
    grupoModo->setObjectName(QStringLiteral("grupoModo"));
    grupoModo->addButton(rdbDMais);
    grupoModo->addButton(rdbDMenos);
    // Checked before the toggled handlers are connected further down, so building the page does
    // not run MudouModo.
    rdbDMais->setChecked(true);
    linhaNome->addWidget(rdbDMais);
    linhaNome->addWidget(rdbDMenos);
    layoutCadastro()->addLayout(linhaNome);

    // One group per step: D+, D-, product(s) and dose.
    auto* etapas = new QGridLayout;
    auto combo = [&](QWidget* pai, const char* nome) {
        auto* c = new TComboBoxDigitavel(pai);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(220);
        return c;
    };
    // Accepts digits with at most one comma or dot, so "2,5", "2.5" and ".5" pass and a sign does
    // not. The empty text passes too, so a dose can be cleared.
    auto* decimal = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[,.]?[0-9]*")), this);
    auto dose = [&](QWidget* pai, const char* nome) {
        QLineEdit* e = Edit(pai, QLatin1String(nome), 70);
        e->setValidator(decimal);
        // The dose is formatted only when the edit is left; doing it on each key would change the
        // text under the cursor.
        connect(e, &QLineEdit::editingFinished, this, [e] { FormataDecimal(e); });
        return e;
    };
    // One style name per step, again in the order of Etapa; both luteolyses share theirs. The
    // dynamic property estiloGrupo carries it on the group box.
    static const char* const estilos[QuantidadeEtapas] = {
        "groupboxstyleimplante",      "groupboxstyleluteolise",          "groupboxstyleluteolise",
        "groupboxstyleestimulofinal", "groupboxstyleestimuloovulatorio", "groupboxstyleretirada",
        "groupboxstyleiatf"};
    // Digits only; an empty edit is a value too (it clears the offset).
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    // Builds the group of each step in one pass. The loop index serves as the enum value, the
    // index into the tables and the position in the grid.
    for (int i = 0; i < QuantidadeEtapas; ++i) {
        const auto etapa = Etapa(i);
        auto* grupo = new QGroupBox(NomeEtapa(etapa), pagina);
        grupo->setObjectName(QStringLiteral("gbEtapa%1").arg(i));
        grupo->setProperty("estiloGrupo", QLatin1String(estilos[i]));
        auto* g = new QGridLayout(grupo);
        edtDMais[size_t(i)] = Edit(grupo, QLatin1String(NomesDMais[i]));
        edtDMenos[size_t(i)] = Edit(grupo, QLatin1String(NomesDMenos[i]));
        for (bool dmais : {true, false}) {
            QLineEdit* e = dmais ? edtDMais[size_t(i)] : edtDMenos[size_t(i)];
            // Qt raises editingFinished only while the validator accepts the text. The pattern
            // accepts the empty text, so clearing an offset reaches SaiOffset as well. No sign can
            // be typed, which leaves 0 to 999 as input.
            e->setValidator(digitos);
            // textEdited comes from the user's typing and not from setText, so MostraOffsets can
            // refill the edits without putting the record in edit mode. It has to come before the
            // leave handler, because SaiOffset ignores a record that is not being edited.
            connect(e, &QLineEdit::textEdited, this, [this] { PoeEmEdicao(); });
            connect(e, &QLineEdit::editingFinished, this, [this, etapa, dmais] { SaiOffset(etapa, dmais); });
        }
        auto* offsets = new QHBoxLayout;
        offsets->addWidget(new QLabel(QStringLiteral("D+"), grupo));
        offsets->addWidget(edtDMais[size_t(i)]);
        offsets->addSpacing(16);
        offsets->addWidget(new QLabel(QStringLiteral("D-"), grupo));
        offsets->addWidget(edtDMenos[size_t(i)]);
        offsets->addStretch(1);
        g->addLayout(offsets, 0, 0, 1, 6);
        // Row 0 of the group holds the offsets, so the products start at row 1.
        int linha = 1;
        // Adds one product row and moves linha on. A null dose edit gives a row without the dose,
        // as for the implant's own product.
        auto produto = [&](QComboBox* c, const QString& rotulo, QLineEdit* d) {
            g->addWidget(new QLabel(rotulo, grupo), linha, 0, 1, 2);
            g->addWidget(c, linha, 2, 1, 2);
            if (d) {
                g->addWidget(new QLabel(QStringLiteral("Dose (ml)"), grupo), linha, 4);
                g->addWidget(d, linha, 5);
            }
            ++linha;
        };
        // Creates the product combos and dose edits a step uses. The removal and the insemination
        // take no product and fall to the default, so their groups hold only the two offsets.
        switch (etapa) {
        case etImplante:
            cbbProdutoImplante = combo(grupo, "cbbProdutoImplante");
            cbbEstrogenio = combo(grupo, "cbbEstrogenio");
            cbbProgesterona = combo(grupo, "cbbProgesterona");
            edtDoseMLEstrogenio = dose(grupo, "edtDoseMLEstrogenio");
            produto(cbbProdutoImplante, QStringLiteral("Produto"), nullptr);
            produto(cbbEstrogenio, QStringLiteral("Estrogênio"), edtDoseMLEstrogenio);
            produto(cbbProgesterona, QStringLiteral("Progesterona"), nullptr);
            break;
        case etLuteolise1:
            cbbProdutoLuteolise1 = combo(grupo, "cbbProdutoLuteolise1");
            edtDoseMLLuteolise1 = dose(grupo, "edtDoseMLLuteolise1");
            produto(cbbProdutoLuteolise1, QStringLiteral("Produto"), edtDoseMLLuteolise1);
            break;
        case etLuteolise2:
            cbbProdutoLuteolise2 = combo(grupo, "cbbProdutoLuteolise2");
            edtDoseMLLuteolise2 = dose(grupo, "edtDoseMLLuteolise2");
            produto(cbbProdutoLuteolise2, QStringLiteral("Produto"), edtDoseMLLuteolise2);
            break;
        case etEDFF:
            cbbProdutoDesenvEstimuloFolicFinal = combo(grupo, "cbbProdutoDesenvEstimuloFolicFinal");
            edtDoseMLEstimuloDesenvFolicFinal = dose(grupo, "edtDoseMLEstimuloDesenvFolicFinal");
            produto(cbbProdutoDesenvEstimuloFolicFinal, QStringLiteral("Produto"), edtDoseMLEstimuloDesenvFolicFinal);
            break;
        case etEOV:
            cbbProdutoEstimuloOvulatorio = combo(grupo, "cbbProdutoEstimuloOvulatorio");
            edtDoseMLEstimuloOvulatorio = dose(grupo, "edtDoseMLEstimuloOvulatorio");
            produto(cbbProdutoEstimuloOvulatorio, QStringLiteral("Produto"), edtDoseMLEstimuloOvulatorio);
            break;
        default:
            break;
        }
        // Two groups to a row: step 3 goes to row 1, column 1, and the last one, step 6, stands
        // alone in row 3, column 0.
        etapas->addWidget(grupo, i / 2, i % 2);
    }
    layoutCadastro()->addLayout(etapas);
    // These two are day 0 of their modes and are filled by the after-insert handler.
    // HabilitaOffsetsDoModo leaves them disabled in both modes too.
    edtDMais[etImplante]->setReadOnly(true);
    edtDMenos[etIATF]->setReadOnly(true);

    auto* linhaTouro = new QHBoxLayout;
    auto* lblLibTouro = new QLabel(QStringLiteral("Liberação com touro em relação à IATF:"), pagina);
    lblLibTouro->setObjectName(QStringLiteral("lblLibTouro"));
    linhaTouro->addWidget(lblLibTouro);
    edtLibTouro = Edit(pagina, QStringLiteral("edtLibTouro"), 60);
    edtLibTouro->setValidator(digitos);
    linhaTouro->addWidget(edtLibTouro);
    linhaTouro->addStretch(1);
    layoutCadastro()->addLayout(linhaTouro);

    // Bindings of the columns the offsets do not drive.
    TQueryDataSet* cds = cdsEntrada.get();
    // The offset columns are left out of these bindings on purpose of their pairing: one typed
    // offset changes two columns or more, so SaiOffset writes them and MostraOffsets reads them
    // back.
    new LigacaoEdit(cds, QStringLiteral("NOME"), edtDescricao);
    new LigacaoEdit(cds, QStringLiteral("LIBTOURO"), edtLibTouro);
    new LigacaoEdit(cds, QStringLiteral("DOSEPRODUTOESTROGENIO"), edtDoseMLEstrogenio);
    new LigacaoEdit(cds, QStringLiteral("DOSEPRODUTOLUTEOLISE1"), edtDoseMLLuteolise1);
    new LigacaoEdit(cds, QStringLiteral("DOSEPRODUTOLUTEOLISE2"), edtDoseMLLuteolise2);
    new LigacaoEdit(cds, QStringLiteral("DOSEPRODUTOESTIMULOFOLICFINAL"), edtDoseMLEstimuloDesenvFolicFinal);
    new LigacaoEdit(cds, QStringLiteral("DOSEPRODUTOESTIMULOOVULATORIO"), edtDoseMLEstimuloOvulatorio);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOIMPLANTE"), cbbProdutoImplante);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOESTROGENIO"), cbbEstrogenio);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOPROGESTERONA"), cbbProgesterona);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOLUTEOLISE1"), cbbProdutoLuteolise1);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOLUTEOLISE2"), cbbProdutoLuteolise2);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOESTIMULODESENVFOLICFIN"), cbbProdutoDesenvEstimuloFolicFinal);
    new LigacaoComboChave(cds, QStringLiteral("CDPRODUTOESTIMULOOVULATORIO"), cbbProdutoEstimuloOvulatorio);

    // A change of mode toggles both buttons, one off and one on. Both handlers react only to the
    // one switched on, so MudouModo runs once per change.
    connect(rdbDMais, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado && !m_suspendeEventos)
            MudouModo();
    });
    connect(rdbDMenos, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado && !m_suspendeEventos)
            MudouModo();
    });
    connect(rdbDescricaoAutomatica, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!m_suspendeEventos)
            MudouPreencher(marcado);
    });

    // Order of Enter and Tab on the record page.
    QList<QWidget*> ordem;
    ordem << edtDMais[etImplante] << edtDMenos[etImplante] << cbbProdutoImplante << cbbEstrogenio
          << edtDoseMLEstrogenio;
    // The product and dose of the steps from the first luteolysis to the ovulatory stimulus, in
    // the order of Etapa, since the loop below finds them by position.
    const QList<QPair<QComboBox*, QLineEdit*>> meio{{cbbProdutoLuteolise1, edtDoseMLLuteolise1},
                                                     {cbbProdutoLuteolise2, edtDoseMLLuteolise2},
                                                     {cbbProdutoDesenvEstimuloFolicFinal, edtDoseMLEstimuloDesenvFolicFinal},
                                                     {cbbProdutoEstimuloOvulatorio, edtDoseMLEstimuloOvulatorio}};
    // The implant is step 0 and has no entry in meio, hence the i - 1: step 1 takes meio[0] and
    // step 4 takes meio[3], its last entry.
    for (int i = etLuteolise1; i <= etEOV; ++i)
        ordem << edtDMais[size_t(i)] << edtDMenos[size_t(i)] << meio[i - 1].first << meio[i - 1].second;
    ordem << edtDMais[etRetirada] << edtDMenos[etRetirada] << edtDMais[etIATF] << edtDMenos[etIATF] << edtLibTouro
          << edtDescricao;
    // setTabOrder links widgets in pairs, so the chain is built from neighbours. Tab passes over
    // disabled widgets, which lets one sequence serve both modes.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// Defines the fields of cdsEntrada, the columns of the listing and the handlers that run on insert
// and before post. The D- offsets are stored as positive days; the listing shows calculated fields
// with the sign turned, so that they read as days before the insemination.
void TfrmModeloManejo::ConfiguraListagem()
{
    TQueryDataSet& cds = *cdsEntrada;
    cds.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 100).DefineRotulo(QStringLiteral("Nome"));
    for (int i = 0; i < QuantidadeEtapas; ++i)
        cds.AdicionaCampo(ColunaDMais(Etapa(i)), TipoDado::Inteiro).DefineRotulo(QLatin1String(TitulosMais[i]));
    cds.AdicionaCampo(QStringLiteral("LIBTOURO"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("LiT"));
    for (int i = 0; i < QuantidadeEtapas; ++i)
        cds.AdicionaCampo(QLatin1String(CamposMenos[i]), TipoDado::Inteiro, 0, NaturezaCampo::Calculado)
            .DefineRotulo(QLatin1String(TitulosMenos[i]));
    // Pairs each product name with the key column it is looked up by. The names come from
    // m_produtos, so that set must be open whenever these fields are read.
    const QList<QPair<const char*, const char*>> nomesProdutos{
        {"NOMEPRODUTOIMPLANTE", "CDPRODUTOIMPLANTE"},
        {"NOMEPRODUTOLUTEOLISE1", "CDPRODUTOLUTEOLISE1"},
        {"NOMEPRODUTOLUTEOLISE2", "CDPRODUTOLUTEOLISE2"},
        {"NOMEPRODUTOEDF", "CDPRODUTOESTIMULODESENVFOLICFIN"},
        {"NOMEPRODUTOEOV", "CDPRODUTOESTIMULOOVULATORIO"}};
    for (const auto& [nome, chave] : nomesProdutos)
        cds.AdicionaCampoPesquisa(QLatin1String(nome), TipoDado::Texto, 100, m_produtos.get(), QLatin1String(chave),
                                  QStringLiteral("CDPRODUTO"), QStringLiteral("NOME"));
    // Turns the sign of each D- for display: a stored 2 is shown as -2. A null offset stays null,
    // so a step that is not used appears empty and not as day 0.
    cds.AoCalcularCampos = [](ConjuntoDados& conjunto) {
        for (int i = 0; i < QuantidadeEtapas; ++i) {
            const Campo& menos = conjunto.CampoPorNome(ColunaDMenos(Etapa(i)));
            Campo& calculado = conjunto.CampoPorNome(QLatin1String(CamposMenos[i]));
            calculado.DefineValor(menos.EhNulo() ? QVariant() : QVariant(-menos.ComoInteiro()));
        }
    };
    // The order here is the order of the listing: mark, name, the D+ offsets, the release with the
    // bull and then the negated D- offsets.
    QStringList colunas{QLatin1String(CampoMarcacao), QStringLiteral("NOME")};
    for (int i = 0; i < QuantidadeEtapas; ++i)
        colunas << ColunaDMais(Etapa(i));
    colunas << QStringLiteral("LIBTOURO");
    for (int i = 0; i < QuantidadeEtapas; ++i)
        colunas << QLatin1String(CamposMenos[i]);
    modeloListagem->DefineColunas(colunas);


    // The base's handlers, then this register's.
    auto aposInserir = cds.AposInserir;
    // Assigning the event replaces the handler already there, so that one is copied first and
    // called from inside the new one. Without the call, what the base does on insert would be
    // lost.
    cds.AposInserir = [this, aposInserir](ConjuntoDados& conjunto) {
        if (aposInserir)
            aposInserir(conjunto);
        // A new model starts with its two fixed points: the implant on day 0 of D+ and the
        // insemination on day 0 of D-. The other offsets wait for the user.
        conjunto.CampoPorNome(QStringLiteral("IMPLANTEDMAIS")).DefineValor(0);
        conjunto.CampoPorNome(QStringLiteral("IATFDMENOS")).DefineValor(0);
    };
    auto antesDePostar = cds.AntesDePostar;
    cds.AntesDePostar = [this, antesDePostar](ConjuntoDados& conjunto) {
        if (antesDePostar)
            antesDePostar(conjunto);
        Campo& chave = conjunto.CampoPorNome(QStringLiteral("CDMODELO"));
        // A key is drawn only for a new row that has none yet, so a row that already carries one
        // keeps it. The farm is set in the same branch, which means that editing a model never
        // moves it to the active farm.
        if (conjunto.Estado() == EstadoConjunto::Insercao && chave.ComoInteiro() == 0) {
            const int novo = RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_MODELO"));
            chave.DefineValor(novo);
            // The new row's checklist entry may have been created before the key existed. The
            // entry at position Count() receives the key now, but only if its own is still empty.
            if (CheckList.Count() > 0)
                if (TCheck* item = CheckList.Itens(CheckList.Count()); item && item->Chave().isEmpty())
                    item->SetChave(QString::number(novo));
            conjunto.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
        }
        const bool dmais = ModoDMais();
        // The mode and the automatic-name box are not bound to columns, so their state is copied
        // to the row here. CarregaCadastro reads both back.
        conjunto.CampoPorNome(QStringLiteral("INICIADOPELADATADOIMPLANTE")).DefineValor(dmais ? 1 : 0);
        conjunto.CampoPorNome(QStringLiteral("PREENCHIMENTOAUTOMATICONOME"))
            .DefineValor(rdbDescricaoAutomatica->isChecked() ? 1 : 0);
        // Whatever was typed in which order, both offsets of every step agree with the
        // length when the row is written.
        TOffsets offsets = OffsetsDoRegistro();
        offsets.Recalcula(dmais);
        // Writes both columns of every step, including the ones that did not change. An offset
        // without a value is written as null.
        for (int i = 0; i < QuantidadeEtapas; ++i) {
            EscreveOffset(ColunaDMais(Etapa(i)), offsets.DMais[size_t(i)]);
            EscreveOffset(ColunaDMenos(Etapa(i)), offsets.DMenos[size_t(i)]);
        }
    };
}

// Anything but a checked D- counts as D+, so there is a defined mode even if neither button were
// checked.
bool TfrmModeloManejo::ModoDMais() const { return !rdbDMenos->isChecked(); }

// Reopens the products before the base opens the listing, because the listing's lookup fields read
// the names from them. The combos are then refilled, so products registered in the meantime
// appear.
void TfrmModeloManejo::AbreDados()
{
    m_produtos->Fecha();
    m_produtos->Abre();
    TfrmPadraoCadastroCompleto::AbreDados();
    Conexao& c = ConexaoTela();
    // Clears before filling, so that opening the data again starts from an empty list and does not
    // add to the old one.
    auto enche = [&c](QComboBox* combo, const TConsulta& consulta, const char* texto) {
        combo->clear();
        PreencheComboSQL(*combo, c, consulta, QStringLiteral("CDPRODUTO"), QLatin1String(texto));
    };
    // Each combo offers the products of its own kind of use; the two luteolysis steps share one
    // list. The filter's combo below takes the whole product list instead.
    const auto ListaProdutos = [](const char* coluna) {
        return ConsultasModeloManejo::ProdutosDoManejo(QLatin1String(coluna));
    };
    enche(cbbProdutoImplante, ListaProdutos("implante"), "NOMEEXPLICACAO");
    enche(cbbEstrogenio, ListaProdutos("estrogenio"), "NOMEEXPLICACAO");
    enche(cbbProgesterona, ListaProdutos("progesterona"), "NOMEEXPLICACAO");
    enche(cbbProdutoLuteolise1, ListaProdutos("luteolise"), "NOMEEXPLICACAO");
    enche(cbbProdutoLuteolise2, ListaProdutos("luteolise"), "NOMEEXPLICACAO");
    enche(cbbProdutoDesenvEstimuloFolicFinal, ListaProdutos("desenvfolicular"), "NOMEEXPLICACAO");
    enche(cbbProdutoEstimuloOvulatorio, ListaProdutos("estimuloovulatorio"), "NOMEEXPLICACAO");
    enche(cbbProdutoPesq, ConsultasModeloManejo::Produtos(), "NOME");
    // Filling an empty combo can leave its first item selected. The -1 undoes that, so that no
    // product is chosen in the filter without the user asking for it.
    cbbProdutoPesq->setCurrentIndex(-1);
    HabilitaOffsetsDoModo();
}

// A new model starts in D+ mode with the automatic name on. The buttons are set with the events
// suspended, or checking the box would ask the MSG103 question and try to edit the current row
// before the insertion begins.
void TfrmModeloManejo::IniciaInclusao()
{
    m_suspendeEventos = true;
    rdbDescricaoAutomatica->setChecked(true);
    rdbDMais->setChecked(true);
    m_suspendeEventos = false;
    TfrmPadraoCadastroCompleto::IniciaInclusao();
    HabilitaOffsetsDoModo();
}

void TfrmModeloManejo::CarregaCadastro()
{
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    // While a row is being inserted the buttons keep what IniciaInclusao chose; the row gets its
    // mode columns only at post, so reading them here would give the wrong state.
    if (cdsEntrada->Ativo() && cdsEntrada->Estado() != EstadoConjunto::Insercao && !cdsEntrada->Vazio()) {
        m_suspendeEventos = true;
        const bool dmais = cdsEntrada->CampoPorNome(QStringLiteral("INICIADOPELADATADOIMPLANTE")).ComoInteiro() == 1;
        // In an exclusive group, unchecking the checked button has no effect. For a D- model it is
        // the setChecked(true) on the other button that makes the change, so both calls are
        // needed.
        rdbDMais->setChecked(dmais);
        rdbDMenos->setChecked(!dmais);
        rdbDescricaoAutomatica->setChecked(
            cdsEntrada->CampoPorNome(QStringLiteral("PREENCHIMENTOAUTOMATICONOME")).ComoInteiro() == 1);
        m_suspendeEventos = false;
    }
    // Runs for every case, also without a row, so that the edits never keep the offsets of the
    // model shown before.
    MostraOffsets();
    HabilitaOffsetsDoModo();
}

// Opens the edits of the active mode and closes those of the other, whose values are derived. It
// has to run after each change of mode, whether made by the user, by a new row or by a loaded one.
void TfrmModeloManejo::HabilitaOffsetsDoModo()
{
    const bool dmais = ModoDMais();
    for (int i = 0; i < QuantidadeEtapas; ++i) {
        // The implant's D+ and the insemination's D- are day 0 of their modes.
        edtDMais[size_t(i)]->setEnabled(dmais && i != etImplante);
        edtDMenos[size_t(i)]->setEnabled(!dmais && i != etIATF);
    }
    // The length the mode is counted from and the name must be typed: they take the
    // mandatory look, the other mode's length the plain one.
    QLineEdit* base = dmais ? edtDMais[etIATF] : edtDMenos[etImplante];
    QLineEdit* outra = dmais ? edtDMenos[etImplante] : edtDMais[etIATF];
    AlteraCorFundo(base, CorFundoObrigatorio, CorBordaCampoFaltante);
    AlteraCorFundo(outra, 0xFFFFFFFF, CorBordaNormal);
    AlteraCorFundo(edtDescricao, CorFundoObrigatorio, CorBordaCampoFaltante);
}

void TfrmModeloManejo::MostraOffsets()
{
    // A row being inserted into an empty set counts as a row, hence the test for edit mode besides
    // the one for emptiness. Without a row the edits are cleared.
    const bool comLinha = cdsEntrada->Ativo() && (cdsEntrada->EmEdicao() || !cdsEntrada->Vazio());
    for (int i = 0; i < QuantidadeEtapas; ++i) {
        for (bool dmais : {true, false}) {
            QLineEdit* e = dmais ? edtDMais[size_t(i)] : edtDMenos[size_t(i)];
            const QString coluna = dmais ? ColunaDMais(Etapa(i)) : ColunaDMenos(Etapa(i));
            e->setText(comLinha ? cdsEntrada->CampoPorNome(coluna).Texto() : QString());
        }
    }
}

// Reads the offsets as they appear on screen, for the automatic name and the order check. An empty
// edit gives no value for that step.
TOffsets TfrmModeloManejo::OffsetsDosEdits() const
{
    TOffsets offsets;
    for (int i = 0; i < QuantidadeEtapas; ++i) {
        offsets.DMais[size_t(i)] = Inteiro(edtDMais[size_t(i)]->text());
        offsets.DMenos[size_t(i)] = Inteiro(edtDMenos[size_t(i)]->text());
    }
    return offsets;
}

// Reads the offsets from the columns, for the before-post handler. Null columns stay without a
// value, so an unused step is not taken for day 0.
TOffsets TfrmModeloManejo::OffsetsDoRegistro() const
{
    TOffsets offsets;
    for (int i = 0; i < QuantidadeEtapas; ++i) {
        const Campo& mais = cdsEntrada->CampoPorNome(ColunaDMais(Etapa(i)));
        const Campo& menos = cdsEntrada->CampoPorNome(ColunaDMenos(Etapa(i)));
        if (!mais.EhNulo())
            offsets.DMais[size_t(i)] = mais.ComoInteiro();
        if (!menos.EhNulo())
            offsets.DMenos[size_t(i)] = menos.ComoInteiro();
    }
    return offsets;
}

// No value is written as null and not as 0, because 0 is a valid day.
void TfrmModeloManejo::EscreveOffset(const QString& coluna, const std::optional<int>& valor)
{
    cdsEntrada->CampoPorNome(coluna).DefineValor(valor ? QVariant(*valor) : QVariant());
}

// Checks that the length of the model is typed: the insemination's D+ in D+ mode, the implant's D-
// in D- mode. Without it the other mode's offsets cannot be derived. With mostraMensagem the user
// is told which edit is missing and the focus goes there.
bool TfrmModeloManejo::BaseDoModoPreenchida(bool mostraMensagem)
{
    // The base is read from its edit as it stands now: the column may not have it yet.
    const bool dmais = ModoDMais();
    QLineEdit* base = dmais ? edtDMais[etIATF] : edtDMenos[etImplante];
    if (!base->text().trimmed().isEmpty())
        return true;
    if (mostraMensagem) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG12")),
                                         {dmais ? Rotulo(etIATF, true) : Rotulo(etImplante, false)}));
        base->setFocus();
    }
    return false;
}

// Takes over an offset when its edit is left. A middle step updates its own pair of columns; a
// change of the length updates both columns that hold it and rederives the other mode for the
// middle steps. Nothing happens unless the record is being edited.
void TfrmModeloManejo::SaiOffset(Etapa etapa, bool dmais)
{
    if (m_suspendeEventos || !cdsEntrada->EmEdicao())
        return;
    QLineEdit* edit = dmais ? edtDMais[etapa] : edtDMenos[etapa];
    const std::optional<int> valor = Inteiro(edit->text());
    // The message and the setFocus in BaseDoModoPreenchida move the focus, which can raise
    // editingFinished again while this call is still running. The flag turns such a nested call
    // away.
    m_suspendeEventos = true;
    // Clears the flag when the method is left, by whichever return. Left set, it would silence the
    // offset and mode handlers from then on.
    struct Retoma {
        bool& flag;
        ~Retoma() { flag = false; }
    } retoma{m_suspendeEventos};

    if (EtapaIntermediaria(etapa)) {
        // A value needs the length and is refused without it, with nothing written. Clearing is
        // let through, since an empty offset needs no length.
        if (valor && !BaseDoModoPreenchida(true))
            return;
        EscreveOffset(dmais ? ColunaDMais(etapa) : ColunaDMenos(etapa), valor);
        const QString outra = dmais ? ColunaDMenos(etapa) : ColunaDMais(etapa);
        const Campo& duracao = cdsEntrada->CampoPorNome(QStringLiteral("IATFDMAIS"));
        // The check above looks at the edit, while this looks at the column, which may still be
        // null. In that case, or when the offset was cleared, the other side becomes null.
        if (!valor || duracao.EhNulo())
            EscreveOffset(outra, std::nullopt);
        else
            EscreveOffset(outra, duracao.ComoInteiro() - *valor);
    } else {
        if (etapa == etImplante && !dmais && valor && !BaseDoModoPreenchida(true))
            return;
        // The insemination's D+ and the implant's D- are both the length of the model, so one
        // typed value goes to both columns. Clearing it clears both.
        if ((etapa == etIATF && dmais) || (etapa == etImplante && !dmais)) {
            EscreveOffset(QStringLiteral("IATFDMAIS"), valor);
            EscreveOffset(QStringLiteral("IMPLANTEDMENOS"), valor);
        } else {
            // The remaining two offsets are the day 0 of each mode and are likewise kept equal.
            EscreveOffset(QStringLiteral("IMPLANTEDMAIS"), valor);
            EscreveOffset(QStringLiteral("IATFDMENOS"), valor);
        }
        const Campo& duracao = cdsEntrada->CampoPorNome(QStringLiteral("IATFDMAIS"));
        if (!duracao.EhNulo()) {
            const bool modoDMais = ModoDMais();
            // A new length moves the derived side and keeps the typed one. In D+ mode, with the
            // removal on day 8, a length changed from 10 to 11 turns its D- from 2 into 3. Steps
            // left empty are passed over.
            for (int i = etLuteolise1; i <= etRetirada; ++i) {
                const auto digitado = Inteiro((modoDMais ? edtDMais : edtDMenos)[size_t(i)]->text());
                if (digitado)
                    EscreveOffset(modoDMais ? ColunaDMenos(Etapa(i)) : ColunaDMais(Etapa(i)),
                                  duracao.ComoInteiro() - *digitado);
            }
        }
    }
    // The edits must be refreshed before the name is composed, because ComposNome reads them and
    // not the columns.
    MostraOffsets();
    ComposNome();
}

// Writes to the NOME column, and the binding carries the name to its edit. It does nothing while
// the box is off, so a name typed by hand is kept, nor outside edit mode, where the column may not
// be written.
void TfrmModeloManejo::ComposNome()
{
    if (!rdbDescricaoAutomatica->isChecked() || !cdsEntrada->EmEdicao())
        return;
    cdsEntrada->CampoPorNome(QStringLiteral("NOME")).DefineValor(NomeAutomatico(OffsetsDosEdits(), ModoDMais()));
}

// The offsets themselves stay as they are, since both modes describe the same model. What changes
// is which edits are open and the name, which is composed from the mode as well.
void TfrmModeloManejo::MudouModo()
{
    PoeEmEdicao();
    HabilitaOffsetsDoModo();
    ComposNome();
}

// Switching the automatic name on replaces the current name, so it is confirmed first, with No as
// the default button. Switching it off asks nothing and leaves the name in place.
void TfrmModeloManejo::MudouPreencher(bool marcado)
{
    if (!PoeEmEdicao())
        return;
    if (marcado
        && ExibeMensagem(RetornaMensagem(QStringLiteral("MSG103")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                         TBotaoMensagem::Nao) != TBotaoMensagem::Sim) {
        // On a refusal the box goes back to unchecked with the events suspended; otherwise this
        // would run the same handler again from inside itself.
        m_suspendeEventos = true;
        rdbDescricaoAutomatica->setChecked(false);
        m_suspendeEventos = false;
        return;
    }
    cdsEntrada->CampoPorNome(QStringLiteral("PREENCHIMENTOAUTOMATICONOME")).DefineValor(marcado ? 1 : 0);
    ComposNome();
}

// The filter only watches the key and passes it on to the base, so the character that switches the
// automatic name off is still typed.
bool TfrmModeloManejo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Typing a name by hand switches the automatic name off.
    if (objeto == edtDescricao && evento->type() == QEvent::KeyPress && rdbDescricaoAutomatica->isChecked()) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        bool manual = false;
        // With Ctrl alone held, only paste and cut count as changing the name; copying, for
        // example, keeps the automatic name on.
        if (tecla->modifiers() == Qt::ControlModifier)
            manual = tecla->key() == Qt::Key_V || tecla->key() == Qt::Key_X;
        else if (!tecla->text().isEmpty()) {
            // Keys without text, such as the arrows, do not get here. Of those with text, only
            // digits, plain letters and the characters in this list count as typing a name.
            static const QString aceitos = QStringLiteral(" ,./;\\ÀÁÂÃÇÉÊÍÓÔÕÚÛÜàáâãçéêíóôõúûü");
            const QChar c = tecla->text().at(0);
            manual = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                     || aceitos.contains(c);
        }
        if (manual) {
            // The box is changed with the events suspended and the column is written directly
            // below, so MudouPreencher does not run in the middle of a key press.
            m_suspendeEventos = true;
            rdbDescricaoAutomatica->setChecked(false);
            m_suspendeEventos = false;
            if (PoeEmEdicao())
                cdsEntrada->CampoPorNome(QStringLiteral("PREENCHIMENTOAUTOMATICONOME")).DefineValor(0);
        }
    }
    return TfrmPadraoCadastroCompleto::eventFilter(objeto, evento);
}

TListagem TfrmModeloManejo::Listagem() const { return ConsultasModeloManejo::Listagem(); }

bool TfrmModeloManejo::ConfirmaGravacao()
{
    // The edit being left hands over its value before the checks read the record.
    btnGravar->setFocus();
    return TfrmPadraoCadastroCompleto::ConfirmaGravacao();
}

// Checks in turn the length, the order of the steps, the release with the bull, the name and its
// uniqueness. The first failure shows its message and stops the saving, so the user sees one
// problem at a time.
bool TfrmModeloManejo::ValidaGravacao()
{
    if (!BaseDoModoPreenchida(true))
        return false;
    const bool dmais = ModoDMais();
    // Only the offsets of the active mode are compared. The result names the two steps that are
    // out of order, and the message quotes both with their mode.
    if (const auto fora = PrimeiraForaDeOrdem(OffsetsDosEdits(), dmais)) {
        ExibeMensagem(PreencheArgumentos(
            RetornaMensagem(QStringLiteral("MSG105")),
            {u'"' + Rotulo(fora->first, dmais) + u'"', u'"' + Rotulo(fora->second, dmais) + QStringLiteral("\".")}));
        return false;
    }
    // Only an empty edit is refused; a release typed as 0 days is accepted.
    if (edtLibTouro->text().trimmed().isEmpty()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG104")));
        edtLibTouro->setFocus();
        return false;
    }
    const QString nome = edtDescricao->text().trimmed();
    const QString rotuloNome = RetornaMensagem(QStringLiteral("Nome:"));
    if (nome.isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {rotuloNome}));
        edtDescricao->setFocus();
        return false;
    }
    // When editing, the model's own key goes along with the name, so the search can tell this row
    // from others. A new row has no key before the post and sends 0.
    const int proprio = cdsEntrada->Estado() == EstadoConjunto::Edicao
                            ? cdsEntrada->CampoPorNome(QStringLiteral("CDMODELO")).ComoInteiro()
                            : 0;
    if (ConsultasModeloManejo::NomeEmUso(ConexaoTela(), nome, proprio)) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG44")), {rotuloNome}));
        edtDescricao->setFocus();
        return false;
    }
    return true;
}

// Lists the columns offered for export with their translated titles. The D- columns here are the
// stored ones, so a step shown as -2 in the listing is exported as 2.
QStringList TfrmModeloManejo::ListaColunasCSV()
{
    const QList<QPair<const char*, const char*>> colunas{
        {"NOME", "Nome do modelo de manejo"},
        {"IMPLANTEDMAIS", "Implante D+"},
        {"LUTEOLISE1DMAIS", "Luteólise 1 D+"},
        {"LUTEOLISE2DMAIS", "Luteólise 2 D+"},
        {"ESTIMULODESENVFOLICFINALDMAIS", "Estímulo de desenvolvimento folicular final D+"},
        {"ESTIMULOOVULATORIODMAIS", "Estímulo ovulatório D+"},
        {"RETIRADADMAIS", "Retirada D+"},
        {"IATFDMAIS", "IATF D+"},
        {"LIBTOURO", "Dias para liberação com o touro em relação à data da IATF"},
        {"IMPLANTEDMENOS", "Implante D-"},
        {"LUTEOLISE1DMENOS", "Luteólise 1 D-"},
        {"LUTEOLISE2DMENOS", "Luteólise 2 D-"},
        {"ESTIMULODESENVFOLICFINALDMENOS", "Estímulo de desenvolvimento folicular final D-"},
        {"ESTIMULOOVULATORIODMENOS", "Estímulo ovulatório D-"},
        {"RETIRADADMENOS", "Retirada D-"},
        {"IATFDMENOS", "IATF D-"},
        {"NOMEPRODUTOEOV", "Nome do produto Eov"},
        {"NOMEPRODUTOEDF", "Nome do produto Edf"},
        {"NOMEPRODUTOLUTEOLISE1", "Nome do produto da luteólise 1"},
        {"NOMEPRODUTOLUTEOLISE2", "Nome do produto da luteólise 2"}};
    // One "column=title" a line, as the CSV export reads them.
    QStringList lista;
    // The titles hold accented letters and so are read as UTF-8, while the column names are plain
    // ASCII. The first entry, for instance, starts with "NOME=".
    for (const auto& [coluna, titulo] : colunas)
        lista << QLatin1String(coluna) + u'=' + RetornaMensagem(QString::fromUtf8(titulo));
    return lista;
}
