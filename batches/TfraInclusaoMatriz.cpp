/*
 * Builds the entry line for one cow and reacts to what the user types, picks or scans. A cow
 * arrives by typed number, by electronic tag or from the reader on the serial port; each way leads
 * to CarregaMatrizInclusao, which looks the animal up, fills the line and calls the
 * AposCarregarMatriz hook. eventFilter drives the floating search list and decides when leaving a
 * field counts as choosing an animal. The combos fed by the database stay empty until
 * CarregaListas runs. The insemination lists share four datasets that CriaListasIATF creates once,
 * so their refresh methods call it before touching them. While EstaOcupado() is true, key presses
 * in the two key fields, tag readings and the next button are ignored.
 */
#include "TfraInclusaoMatriz.h"

#include "TfraPesqAnimais.h"
#include "TfrmObservacao.h"
#include "batches/regras/LinhaInclusao.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/ConexoesAtuais.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/forms/CombosPartidaSemen.h"
#include "core/forms/FuncoesCombo.h"
#include "core/forms/TframeData.h"
#include "core/inicio/TComunicaComPortaSerial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// Labels and captions below hold accented letters, so the literals are decoded explicitly as
// UTF-8.
QString S(const char* t) { return QString::fromUtf8(t); }

// Pairs a check box's object name with its caption, so the constructor can create each row of
// boxes in a loop.
struct TCaixa {
    const char* nome;
    const char* texto;
};
// The position in this table matters: ManejosMarcados turns index i into TEnumTipoManejo(i), and
// index 7 is the box that enables the early implant fields. Reordering the rows would change which
// step a tick stands for.
const TCaixa Etapas[8] = {{"chkImplante", "Implante"},       {"chkLuteolise1", "Luteólise 1"},
                          {"chkLuteolise2", "Luteólise 2"},  {"chkEDFF", "EDFF"},
                          {"chkEstOvulatorio", "Est. ovul."}, {"chkRetirada", "Retirada"},
                          {"chkComIA", "IATF"},               {"chkImplantePrecoce", "Imp. prec."}};
// These eight boxes are enabled and disabled together by HabilitaCamposIATFInclusao; their order
// sets just the order on screen.
const TCaixa DetalhesIatf[8] = {{"chkDescongeladorInclusao", "Descong."},
                                {"chkVacinaInclusao", "Vacina reprodutiva"},
                                {"chkSupGorduraInclusao", "Supl. gordura"},
                                {"chkSupP4Inclusao", "Supl. P4"},
                                {"chkSupVitaminicoInclusao", "Supl. vitamín."},
                                {"chkCio36Inclusao", "Cio 36h"},
                                {"chkCio48Inclusao", "Cio 48h"},
                                {"chkGnRHInclusao", "GnRH"}};

} // namespace

// A null connection is accepted: C() then falls back to the current farm's connection. The widgets
// are created with the frame, or a box inside it, as parent, so Qt deletes them with it.
TfraInclusaoMatriz::TfraInclusaoMatriz(QWidget* parent, Conexao* conexao) : Frame(parent), m_conexao(conexao)
{
    setObjectName(S("fraInclusaoMatriz"));
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(2);
    // Next free grid column. campo() advances it, and it goes back to 0 wherever a new visual row
    // starts; forgetting that reset would push the row off to the right.
    int coluna = 0;
    // Each line of fields is split in two rows of the grid, so that the line fits the
    // editor's width without scrolling sideways.
    int deslocamento = 0;
    // Places a label with its widget right below it, so a visual row takes two grid rows. With
    // linha 1 and deslocamento 2 the label lands in grid row 6 and the field in row 7. The lambda
    // moves coluna on by the width used and returns the label, so that the caller can give it an
    // object name.
    auto campo = [&](const char* rotulo, QWidget* w, int linha = 0, int larguraColunas = 1) {
        auto* l = new QLabel(S(rotulo), this);
        grade->addWidget(l, (linha + deslocamento) * 2, coluna, 1, larguraColunas);
        grade->addWidget(w, (linha + deslocamento) * 2 + 1, coluna, 1, larguraColunas);
        coluna += larguraColunas;
        return l;
    };
    // A maximo of 0 leaves Qt's own length limit in place, as for the score and the temperature.
    auto edit = [this](const char* nome, int maximo = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(S(nome));
        if (maximo > 0)
            e->setMaxLength(maximo);
        return e;
    };
    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(S(nome));
        return c;
    };

    // First line: the cow.
    edtNumeroInclusao = edit("edtNumeroInclusao", 40);
    campo("Nº mat.", edtNumeroInclusao);
    chkHabilitaIdEletronica = new QCheckBox(this);
    chkHabilitaIdEletronica->setObjectName(S("chkHabilitaIdEletronica"));
    edtIdEletronicoInclusao = edit("edtIdEletronicoInclusao", 100);
    // The tag field starts closed and opens with its check box. RecebeIdentificacao tests this
    // same enabled state, so reader input is dropped while the box is unticked.
    edtIdEletronicoInclusao->setEnabled(false);
    auto* caixaId = new QWidget(this);
    auto* linhaId = new QHBoxLayout(caixaId);
    linhaId->setContentsMargins(0, 0, 0, 0);
    linhaId->addWidget(chkHabilitaIdEletronica);
    linhaId->addWidget(edtIdEletronicoInclusao, 1);
    campo("Id. eletr.", caixaId, 0, 2);
    edtEscoreInclusao = edit("edtEscoreInclusao");
    campo("Escore", edtEscoreInclusao);
    cbComposicaoInclusao = combo("cbComposicaoInclusao");
    campo("Comp. racial", cbComposicaoInclusao);
    coluna = 0;
    // Moves the following fields one visual row down without changing their linha: the birth date
    // goes to grid rows 2 and 3, and the steps, with linha 1, to rows 4 and 5.
    deslocamento = 1;
    frameDtNascInclusao = new TframeData(this);
    frameDtNascInclusao->setObjectName(S("frameDtNascInclusao"));
    campo("Nasc.", frameDtNascInclusao);
    rbInformadoInclusao = new QRadioButton(S("Inf."), this);
    rbInformadoInclusao->setObjectName(S("rbInformadoInclusao"));
    rbEstimadoInclusao = new QRadioButton(S("Est."), this);
    rbEstimadoInclusao->setObjectName(S("rbEstimadoInclusao"));
    auto* caixaNasc = new QWidget(this);
    auto* linhaNasc = new QHBoxLayout(caixaNasc);
    linhaNasc->setContentsMargins(0, 0, 0, 0);
    linhaNasc->addWidget(rbInformadoInclusao);
    linhaNasc->addWidget(rbEstimadoInclusao);
    campo("", caixaNasc);
    cbCategoriaInclusao = combo("cbCategoriaInclusao");
    campo("Categ.", cbCategoriaInclusao);
    cbSituacaoInclusao = combo("cbSituacaoInclusao");
    campo("Situação", cbSituacaoInclusao);
    frameDtUltPartoInclusao = new TframeData(this);
    frameDtUltPartoInclusao->setObjectName(S("frameDtUltPartoInclusao"));
    campo("Último parto", frameDtUltPartoInclusao);
    cbbCiclicidadeInclusao = combo("cbbCiclicidadeInclusao");
    cbbCiclicidadeInclusao->addItems({S("Sim"), S("Não"), S("N/I")});
    // Adding items to an empty combo selects the first one. Index -1 undoes that, so "Sim" does
    // not look like an answer the user gave.
    cbbCiclicidadeInclusao->setCurrentIndex(-1);
    campo("Ciclicidade", cbbCiclicidadeInclusao)->setObjectName(S("lblCiclicidadeInclusao"));
    chkRefugo = new QCheckBox(S("Refugo"), this);
    chkRefugo->setObjectName(S("chkRefugo"));
    campo("", chkRefugo);

    // Second line: the steps and their details.
    coluna = 0;
    auto* caixaEtapas = new QWidget(this);
    auto* linhaEtapas = new QHBoxLayout(caixaEtapas);
    linhaEtapas->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        chkEtapas[i] = new QCheckBox(S(Etapas[i].texto), this);
        chkEtapas[i]->setObjectName(S(Etapas[i].nome));
        linhaEtapas->addWidget(chkEtapas[i]);
    }
    campo("Etapas", caixaEtapas, 1, 5);
    auto* caixaStatus = new QWidget(this);
    auto* linhaStatus = new QHBoxLayout(caixaStatus);
    linhaStatus->setContentsMargins(0, 0, 0, 0);
    // Radio buttons with the same parent exclude one another. Creating these four inside
    // caixaStatus keeps their choice independent of the informed/estimated pair, which sits in
    // caixaNasc.
    auto radio = [&](QRadioButton*& r, const char* nome, const char* texto) {
        r = new QRadioButton(S(texto), caixaStatus);
        r->setObjectName(S(nome));
        linhaStatus->addWidget(r);
    };
    radio(rbNormalInclusao, "rbNormalInclusao", "Nor.");
    radio(rbPerdaInclusao, "rbPerdaInclusao", "Perd.");
    radio(rbNaoRetiradaInclusao, "rbNaoRetiradaInclusao", "Ñ.Ret.");
    radio(rbDesconhecidoInclusao, "rbDesconhecidoInclusao", "Desc.");
    campo("Status do implante", caixaStatus, 1, 2)->setObjectName(S("lblStatusRetiradaImp"));
    coluna = 0;
    deslocamento = 2;
    cbReprodutorInclusao = combo("cbReprodutorInclusao");
    campo("Repr. (+F5)", cbReprodutorInclusao, 1)->setObjectName(S("lblReprodutorInclusao"));
    cbPartidaInclusao = combo("cbPartidaInclusao");
    campo("Part. (+F6)", cbPartidaInclusao, 1)->setObjectName(S("lblPartidaInclusao"));
    cbInseminadorInclusao = combo("cbInseminadorInclusao");
    campo("Ins. (+F7)", cbInseminadorInclusao, 1)->setObjectName(S("lblInseminadorInclusao"));
    cbTecnicoInclusao = combo("cbTecnicoInclusao");
    campo("Técnico respons.", cbTecnicoInclusao, 1)->setObjectName(S("lblTecnicoInclusao"));

    // Third line: insemination details, early implant, observation.
    coluna = 0;
    edtTemperaturaInclusao = edit("edtTemperaturaInclusao");
    campo("Temperatura retal", edtTemperaturaInclusao, 2)->setObjectName(S("lblTempRetalInclusao"));
    auto* caixaDetalhes = new QWidget(this);
    auto* linhaDetalhes = new QHBoxLayout(caixaDetalhes);
    linhaDetalhes->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        chkDetalhesIatf[i] = new QCheckBox(S(DetalhesIatf[i].texto), this);
        chkDetalhesIatf[i]->setObjectName(S(DetalhesIatf[i].nome));
        linhaDetalhes->addWidget(chkDetalhesIatf[i]);
    }
    campo("", caixaDetalhes, 2, 5);
    frameDtImplantePrecoceInclusao = new TframeData(this);
    frameDtImplantePrecoceInclusao->setObjectName(S("frameDtImplantePrecoceInclusao"));
    // Read-only stops typing in the date, while code can still set its text.
    frameDtImplantePrecoceInclusao->edtData->setReadOnly(true);
    campo("Imp. prec.", frameDtImplantePrecoceInclusao, 2);
    cbbUsoImplanteImplantePrecoceInclusao = combo("cbbUsoImplanteImplantePrecoceInclusao");
    cbbUsoImplanteImplantePrecoceInclusao->addItems({S("Monodose"), S("1"), S("2"), S("3"), S("4"), S("5"), S("ND")});
    cbbUsoImplanteImplantePrecoceInclusao->setCurrentIndex(-1);
    campo("Uso impl.", cbbUsoImplanteImplantePrecoceInclusao, 2);
    edtObservacaoInclusao = edit("edtObservacaoInclusao", 600);
    CornerButton1 = new QPushButton(S("..."), this);
    CornerButton1->setObjectName(S("CornerButton1"));
    // Inside a dialog, an auto-default button can be clicked by Enter pressed in another field.
    // Enter in the number field has to pick the animal instead, so this is switched off here and
    // on btnProxima.
    CornerButton1->setAutoDefault(false);
    auto* caixaObs = new QWidget(this);
    auto* linhaObs = new QHBoxLayout(caixaObs);
    linhaObs->setContentsMargins(0, 0, 0, 0);
    linhaObs->addWidget(edtObservacaoInclusao, 1);
    linhaObs->addWidget(CornerButton1);
    campo("Observações", caixaObs, 2, 2);
    btnProxima = new QPushButton(S("Próxima"), this);
    btnProxima->setObjectName(S("btnProxima"));
    btnProxima->setAutoDefault(false);
    // With deslocamento at 2 this is grid row 9, level with the fields of the last line, in the
    // column after the observation.
    grade->addWidget(btnProxima, (2 + deslocamento) * 2 + 1, coluna);

    // The search list floats over the line and whatever lies below it.
    fraPesqAnimais1 = new TfraPesqAnimais(this, conexao);
    fraPesqAnimais1->setObjectName(S("fraPesqAnimais1"));
    fraPesqAnimais1->resize(740, 190);

    // These three fields pass their key and focus events through eventFilter. cbPartidaInclusao
    // joins them in CriaListasIATF, once its dataset exists.
    for (QLineEdit* e : {edtNumeroInclusao, edtIdEletronicoInclusao, edtEscoreInclusao})
        e->installEventFilter(this);
    // textEdited fires for the user's typing and not for setText, so filling the fields from a
    // lookup or a tag reading does not open the search list.
    connect(edtNumeroInclusao, &QLineEdit::textEdited, this, [this] { MostraPesquisa(edtNumeroInclusao); });
    connect(edtIdEletronicoInclusao, &QLineEdit::textEdited, this, [this] { MostraPesquisa(edtIdEletronicoInclusao); });
    connect(edtIdEletronicoInclusao, &QLineEdit::editingFinished, this, [this] { CompletaNumeroPelaIdentificacao(); });
    // A row chosen in the list fills both keys and then loads the animal by number. If no row is
    // current, the fields stay as they are and the focus still moves on to the score.
    connect(fraPesqAnimais1, &TfraPesqAnimais::AnimalEscolhido, this, [this] {
        if (const TAnimalPesquisado* a = fraPesqAnimais1->AnimalAtual()) {
            edtIdEletronicoInclusao->setText(a->IdentificacaoEletronica);
            edtNumeroInclusao->setText(a->Numero);
            CarregaMatrizInclusao(a->Numero, false);
        }
        edtEscoreInclusao->setFocus();
    });
    connect(chkHabilitaIdEletronica, &QCheckBox::toggled, this, [this](bool marcado) {
        edtIdEletronicoInclusao->setEnabled(marcado);
        if (marcado)
            edtIdEletronicoInclusao->setFocus();
        else
            fraPesqAnimais1->hide();
    });
    connect(chkComIA, &QCheckBox::toggled, this, &TfraInclusaoMatriz::HabilitaCamposIATFInclusao);
    connect(chkEtapas[7], &QCheckBox::toggled, this, &TfraInclusaoMatriz::HabilitaImplantePrecoceInclusao);
    // The field's limit of 600 characters applies to the popup's text too, because setText cuts
    // what exceeds the maximum length.
    connect(CornerButton1, &QPushButton::clicked, this, [this] {
        TfrmObservacao popup(window());
        edtObservacaoInclusao->setText(popup.AbrePopupObservacao(edtObservacaoInclusao->text()));
    });
    connect(btnProxima, &QPushButton::clicked, this, [this] {
        if (!EstaOcupado())
            emit ProximaSolicitada();
    });
    // Short fields keep to their size, so the line fits the editor's width.
    for (QLineEdit* e : {edtEscoreInclusao, edtTemperaturaInclusao})
        e->setMaximumWidth(60);
    edtNumeroInclusao->setMaximumWidth(110);
    edtIdEletronicoInclusao->setMaximumWidth(150);
    for (QComboBox* c : {cbComposicaoInclusao, cbCategoriaInclusao, cbSituacaoInclusao, cbbCiclicidadeInclusao,
                         cbReprodutorInclusao, cbPartidaInclusao, cbInseminadorInclusao, cbTecnicoInclusao,
                         cbbUsoImplanteImplantePrecoceInclusao})
        c->setMaximumWidth(130);
    // The toggled signals fire on a change and not for the initial state, so both handlers run
    // once here to disable the fields of the unticked steps.
    HabilitaCamposIATFInclusao();
    HabilitaImplantePrecoceInclusao();
}

// Defined here, where TQueryDataSet is a complete type, so that the smart pointers to the datasets
// can delete them.
TfraInclusaoMatriz::~TfraInclusaoMatriz() = default;

// The fallback is looked up at each call, so a frame built without a connection uses whatever farm
// connection is current at that moment.
Conexao& TfraInclusaoMatriz::C() const { return m_conexao ? *m_conexao : ConexaoFazendaAtual(); }

// Reads the animal lists again and then the insemination lists. The selections in the three animal
// combos are dropped, so call it before a cow is loaded into the line.
void TfraInclusaoMatriz::CarregaListas()
{
    for (QComboBox* c : {cbComposicaoInclusao, cbCategoriaInclusao, cbSituacaoInclusao})
        c->clear();
    PreencheComboSQL(*cbComposicaoInclusao, C(), S("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY UPPER(NOME)"),
                     S("CDCOMPOSICAORACIAL"), S("NOME"));
    // Type 6 is the one CriaListasIATF uses to read the bulls, so it is not offered as a category
    // for the cow.
    PreencheComboSQL(*cbCategoriaInclusao, C(), S("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6 "
                                                  "ORDER BY CDTIPOANIMAL"),
                     S("CDTIPOANIMAL"), S("NOME"));
    PreencheComboSQL(*cbSituacaoInclusao, C(), S("SELECT CDSITUACAOANIMAL, NOME FROM SITUACAOANIMAL ORDER BY CDSITUACAOANIMAL"),
                     S("CDSITUACAOANIMAL"), S("NOME"));
    for (QComboBox* c : {cbComposicaoInclusao, cbCategoriaInclusao, cbSituacaoInclusao})
        c->setCurrentIndex(-1);
    CarregaListasIATF();
}

// Attaches the line to a tag reader, or detaches it when porta is null. The old connection goes
// first: otherwise a replaced reader would still deliver, and setting the same reader twice would
// run LeituraBastao twice per reading.
void TfraInclusaoMatriz::DefinePorta(TComunicaComPortaSerial* porta)
{
    if (m_porta)
        disconnect(m_porta, nullptr, this, nullptr);
    m_porta = porta;
    if (m_porta)
        connect(m_porta, &TComunicaComPortaSerial::DadosRecebidos, this, &TfraInclusaoMatriz::LeituraBastao);
}

void TfraInclusaoMatriz::LeituraBastao()
{
    if (!m_porta)
        return;
    // Every complete line is taken off the port, so that a tag read while the line could not
    // take it is not delivered later to another cow.
    const QStringList linhas = m_porta->LeIdentificacoes();
    for (const QString& linha : linhas)
        RecebeIdentificacao(linha);
}

// Handles one reading as if the user had typed the tag and left the field. Blank readings are
// dropped, as are those that arrive while the line is busy or disabled or the tag field is closed.
void TfraInclusaoMatriz::RecebeIdentificacao(const QString& linha)
{
    const QString id = linha.trimmed();
    if (id.isEmpty() || EstaOcupado() || !edtIdEletronicoInclusao->isEnabled() || !isEnabled())
        return;
    if (!edtNumeroInclusao->hasFocus() && !edtIdEletronicoInclusao->hasFocus())
        edtIdEletronicoInclusao->setFocus();
    {
        // Keeps the field's change signals quiet during the fill; the lookup is started explicitly
        // below.
        const QSignalBlocker bloqueio(edtIdEletronicoInclusao);
        edtIdEletronicoInclusao->setText(id);
    }
    // The order gives the registered animal precedence: the lookup by tag fills in its number, and
    // a number derived from the tag is used just when the field is still empty afterwards.
    SaiIdentificacao();
    CompletaNumeroPelaIdentificacao();
    // A full-length tag sends the user straight to the score: 15 or more characters left by
    // SomenteNumeros move the focus, 14 or fewer leave it where it is.
    if (SomenteNumeros(id).size() > 14)
        edtEscoreInclusao->setFocus();
}

// Derives a number from the tag for an animal that has none in the line yet. A number already
// present is kept, and an empty result changes nothing.
void TfraInclusaoMatriz::CompletaNumeroPelaIdentificacao()
{
    if (!edtNumeroInclusao->text().trimmed().isEmpty())
        return;
    const QString numero = LinhaInclusao::NumeroDaIdentificacao(edtIdEletronicoInclusao->text(), m_indDesconsiderar);
    if (!numero.isEmpty())
        edtNumeroInclusao->setText(numero);
}

// Loads the animal by tag when there is one and by number otherwise. With both fields empty
// nothing is looked up, which lets LimpaParaProxima clear them without side effects.
void TfraInclusaoMatriz::SaiIdentificacao()
{
    const QString id = edtIdEletronicoInclusao->text().trimmed();
    const QString numero = edtNumeroInclusao->text().trimmed();
    if (!id.isEmpty())
        CarregaMatrizInclusao(id, true);
    else if (!numero.isEmpty())
        CarregaMatrizInclusao(numero, false);
}

// Looks the animal up by tag or number, within the season in m_cdEstacao, and copies its data to
// the line. If nothing is found it returns early: the fields keep their contents and the hook does
// not run.
void TfraInclusaoMatriz::CarregaMatrizInclusao(const QString& texto, bool porIdentificacao)
{
    if (texto.trimmed().isEmpty())
        return;
    const auto animal = RetornaAnimal(C(), texto.trimmed(),
                                      porIdentificacao ? TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr
                                                       : TEnumTipoBuscaAnimal::tpaBuscaPeloNumero,
                                      m_cdEstacao);
    if (!animal)
        return;
    // Fills in the key that was not searched for. An animal registered without a tag leaves the
    // tag field alone, so a tag just entered for it is not wiped out.
    if (porIdentificacao)
        edtNumeroInclusao->setText(animal->Numero);
    else if (!animal->IdentificacaoEletronica.isEmpty())
        edtIdEletronicoInclusao->setText(animal->IdentificacaoEletronica);
    SelecionaChaveCombo(*cbComposicaoInclusao, QString::number(animal->CdComposicaoRacial));
    // A type of 0 or less means there is no category to show, so the combo keeps its current
    // choice.
    if (animal->CdTipoAnimal > 0)
        SelecionaChaveCombo(*cbCategoriaInclusao, QString::number(animal->CdTipoAnimal));
    // A situation code below 1 is shown as 4: an animal with 0 selects 4, one with 2 selects 2.
    SelecionaChaveCombo(*cbSituacaoInclusao,
                        QString::number(animal->CdSituacaoAnimal >= 1 ? animal->CdSituacaoAnimal : 4));
    if (animal->DtNascimento.isValid())
        frameDtNascInclusao->edtData->setText(FormatoBR::Data(animal->DtNascimento));
    // The hook is optional and runs last, so its code already sees the filled fields.
    if (AposCarregarMatriz)
        AposCarregarMatriz(*animal);
}

// Collects the ticked steps by box index: with the first and seventh boxes ticked, the set holds
// TEnumTipoManejo(0) and TEnumTipoManejo(6).
TTipoManejoSet TfraInclusaoMatriz::ManejosMarcados() const
{
    TTipoManejoSet manejos;
    for (int i = 0; i < 8; ++i)
        if (chkEtapas[i]->isChecked())
            manejos.Inclui(TEnumTipoManejo(i));
    return manejos;
}

// Opens or closes the insemination fields with the IATF step. Closing does not clear them, so
// values entered earlier are still there and code that reads them must check the step as well.
void TfraInclusaoMatriz::HabilitaCamposIATFInclusao()
{
    const bool iatf = chkComIA->isChecked();
    // The list mixes combos and a line edit, so its element type has to be spelled out as
    // QWidget*.
    for (QWidget* w : std::initializer_list<QWidget*>{cbReprodutorInclusao, cbPartidaInclusao, cbInseminadorInclusao,
                                                       cbTecnicoInclusao, edtTemperaturaInclusao})
        w->setEnabled(iatf);
    for (QCheckBox* c : chkDetalhesIatf)
        c->setEnabled(iatf);
}

void TfraInclusaoMatriz::HabilitaImplantePrecoceInclusao()
{
    const bool precoce = chkEtapas[7]->isChecked();
    frameDtImplantePrecoceInclusao->setEnabled(precoce);
    cbbUsoImplanteImplantePrecoceInclusao->setEnabled(precoce);
}

// Empties what belongs to one cow, namely number, tag and observation. The remaining fields keep
// their values, so cows handled alike need not be typed in full.
void TfraInclusaoMatriz::LimpaParaProxima()
{
    edtNumeroInclusao->clear();
    edtIdEletronicoInclusao->clear();
    edtObservacaoInclusao->clear();
    // With the list hidden and the number empty, the focus change below neither picks an animal
    // nor opens the search again.
    fraPesqAnimais1->hide();
    edtNumeroInclusao->setFocus();
}

// Opens the list right under the field being typed in and searches by that field's kind of key.
// mapTo gives the position in this frame's coordinates, which move() needs because the list is a
// child of the frame.
void TfraInclusaoMatriz::MostraPesquisa(QLineEdit* edit)
{
    if (!edit->hasFocus())
        return;
    fraPesqAnimais1->FrameShow();
    fraPesqAnimais1->move(edit->mapTo(this, QPoint(0, edit->height())));
    fraPesqAnimais1->PesquisaAnimal(edit->text(), edit == edtNumeroInclusao ? TEnumTipoBuscaAnimal::tpaBuscaPeloNumero
                                                                             : TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr);
}

// Settles which animal the typed text means. The current row counts when its number or tag equals
// the text, ignoring case: "a12" takes row A12. A partial "A1" over row A12 does not match, so
// "A1" itself is looked up.
void TfraInclusaoMatriz::EscolheDaPesquisa()
{
    const TAnimalPesquisado* a = fraPesqAnimais1->AnimalAtual();
    if (a && edtNumeroInclusao->text().trimmed().toUpper() == a->Numero.toUpper())
        CarregaMatrizInclusao(a->Numero, false);
    else if (a && edtIdEletronicoInclusao->text().trimmed().toUpper() == a->IdentificacaoEletronica.toUpper()
             && !a->IdentificacaoEletronica.isEmpty())
        CarregaMatrizInclusao(a->IdentificacaoEletronica, true);
    else if (!edtNumeroInclusao->text().trimmed().isEmpty())
        CarregaMatrizInclusao(edtNumeroInclusao->text(), false);
    // Hidden before the focus moves: the number field's FocusOut checks that the list is visible,
    // and would otherwise call this method again.
    fraPesqAnimais1->hide();
    edtEscoreInclusao->setFocus();
}

// Sees the events of the watched fields before they do. Returning true swallows an event; the rest
// go on to the base class and then to the field itself.
bool TfraInclusaoMatriz::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cbPartidaInclusao && cdsPartidaInclusao
        && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        // Only the active batches are offered while the combo has the focus (its own popup
        // taking the focus leaves the list as it is).
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && cdsPartidaInclusao->Ativo())
            SelecionaPartidaSemen(*cbPartidaInclusao, *cdsPartidaInclusao, evento->type() == QEvent::FocusIn);
    }
    const bool numero = objeto == edtNumeroInclusao;
    const bool identificacao = objeto == edtIdEletronicoInclusao;
    if (evento->type() == QEvent::KeyPress && (numero || identificacao)) {
        if (EstaOcupado())
            return true;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter in the number field always settles the animal. In the tag field it does so while
        // the list is open; otherwise the key reaches the field, whose editingFinished derives the
        // number.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && (numero || fraPesqAnimais1->isVisible())) {
            EscolheDaPesquisa();
            return true;
        }
        if (tecla == Qt::Key_Down && fraPesqAnimais1->isVisible()) {
            // Into the list without the fields' exit handling.
            m_indoParaLista = true;
            fraPesqAnimais1->Grid1->setFocus();
            m_indoParaLista = false;
            fraPesqAnimais1->Grid1KeyDown(Qt::Key_Down);
            return true;
        }
    }
    // Coming back to a field that already has text opens its search again; an empty field opens
    // nothing.
    if (evento->type() == QEvent::FocusIn && (numero || identificacao) && !EstaOcupado()) {
        auto* edit = static_cast<QLineEdit*>(objeto);
        if (!edit->text().isEmpty()) {
            fraPesqAnimais1->FrameShow();
            fraPesqAnimais1->move(edit->mapTo(this, QPoint(0, edit->height())));
            fraPesqAnimais1->PesquisaAnimal(edit->text(), numero ? TEnumTipoBuscaAnimal::tpaBuscaPeloNumero
                                                                 : TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr);
        }
    }
    // Switching to another window or opening a popup such as the context menu is not treated as
    // leaving the field, so no lookup runs then.
    if (evento->type() == QEvent::FocusOut && !m_indoParaLista
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        if (numero && fraPesqAnimais1->isVisible() && !fraPesqAnimais1->Grid1->hasFocus())
            EscolheDaPesquisa();
        else if (identificacao)
            SaiIdentificacao();
    }
    if (evento->type() == QEvent::FocusOut && objeto == edtEscoreInclusao && !edtEscoreInclusao->text().trimmed().isEmpty()) {
        const auto valor = FormatoBR::LeNumero(edtEscoreInclusao->text());
        if (valor) {
            // The score is rewritten with two decimals before it is validated.
            edtEscoreInclusao->setText(FormatoBR::Numero(*valor, S("#0.00")));
            if (!ValidaEscore(*valor))
                QMetaObject::invokeMethod(edtEscoreInclusao, [e = edtEscoreInclusao] { e->setFocus(); }, Qt::QueuedConnection);
        }
    }
    return Frame::eventFilter(objeto, evento);
}

namespace {

// Shared by the inseminator and technician lists, which differ in the profile bound to it. ORDER
// BY 2 sorts by the second column, NOME.
const QString ComandoPessoasPerfilInclusao = QStringLiteral(
    "SELECT CDPESSOA, NOME FROM PESSOA WHERE CDPESSOA IN (SELECT CDPESSOA FROM PESSOAPERFIL WHERE "
    "CDPERFIL = :CDPERFIL) ORDER BY 2");

} // namespace

// Creates the datasets and the bull's connection a single time; cdsReprodutorInclusao marks that
// it is done. Without this guard, each refresh would add one more connection and reload the
// batches repeatedly. All four datasets get the connection that C() returns at this first call.
void TfraInclusaoMatriz::CriaListasIATF()
{
    if (cdsReprodutorInclusao)
        return;
    Conexao* conexao = &C();
    cdsReprodutorInclusao = std::make_unique<TQueryDataSet>(
        conexao, S("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = :CDTIPOANIMAL ORDER BY NUMERO"));
    cdsReprodutorInclusao->DefineParametro(S("CDTIPOANIMAL"), 6);
    cdsPartidaInclusao = std::make_unique<TQueryDataSet>(
        conexao, S("SELECT CDPARTIDASEMEN, NOME, ATIVA FROM PARTIDASEMEN WHERE CDANIMAL = :CDANIMAL ORDER BY UPPER(NOME)"));
    cdsPartidaInclusao->DefineParametro(S("CDANIMAL"), 0);
    // Accepts batches with ATIVA equal to 1. CarregaPartidasInclusao switches this filter
    // according to the combo's focus.
    cdsPartidaInclusao->DefineAoFiltrarRegistro(
        [](ConjuntoDados& c) { return c.CampoPorNome(S("ATIVA")).ComoInteiro() == 1; });
    cdsInseminadorInclusao = std::make_unique<TQueryDataSet>(conexao, ComandoPessoasPerfilInclusao);
    cdsInseminadorInclusao->DefineParametro(S("CDPERFIL"), 4);
    cdsTecnicoInclusao = std::make_unique<TQueryDataSet>(conexao, ComandoPessoasPerfilInclusao);
    cdsTecnicoInclusao->DefineParametro(S("CDPERFIL"), 5);
    cbPartidaInclusao->installEventFilter(this);
    connect(cbReprodutorInclusao, &QComboBox::currentIndexChanged, this, &TfraInclusaoMatriz::CarregaPartidasInclusao);
}

void TfraInclusaoMatriz::CarregaListasIATF()
{
    CriaListasIATF();
    AtualizaReprodutoresInclusao();
    AtualizaPessoasInclusao();
}

// Reads the bulls again and reloads the batches if the selected bull is no longer the same. With
// bull 12 selected before and after, the batch chosen stays; if the key changed or was empty, the
// batch list is rebuilt.
void TfraInclusaoMatriz::AtualizaReprodutoresInclusao()
{
    CriaListasIATF();
    const QString touro = RetornaChaveCombo(*cbReprodutorInclusao);
    {
        // The batches follow the bull only when he changes, not while his list is read again.
        const QSignalBlocker bloqueio(cbReprodutorInclusao);
        AtualizaComboPartida(*cbReprodutorInclusao, *cdsReprodutorInclusao, S("CDANIMAL"), S("NUMERO"));
    }
    if (RetornaChaveCombo(*cbReprodutorInclusao) != touro || touro.isEmpty())
        CarregaPartidasInclusao();
}

void TfraInclusaoMatriz::AtualizaPessoasInclusao()
{
    CriaListasIATF();
    AtualizaComboPartida(*cbInseminadorInclusao, *cdsInseminadorInclusao, S("CDPESSOA"));
    AtualizaComboPartida(*cbTecnicoInclusao, *cdsTecnicoInclusao, S("CDPESSOA"));
}

// Reads the list again and restores the selection by key, since a new or renamed entry can shift
// the positions.
void TfraInclusaoMatriz::AtualizaComposicoesInclusao()
{
    const QString chave = RetornaChaveCombo(*cbComposicaoInclusao);
    cbComposicaoInclusao->clear();
    PreencheComboSQL(*cbComposicaoInclusao, C(), S("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY UPPER(NOME)"),
                     S("CDCOMPOSICAORACIAL"), S("NOME"));
    cbComposicaoInclusao->setCurrentIndex(-1);
    SelecionaChaveCombo(*cbComposicaoInclusao, chave);
}

// Shows the batches of the selected bull. An empty key converts to 0, so having no bull empties
// the combo and closes the dataset rather than leaving the previous bull's batches on offer.
void TfraInclusaoMatriz::CarregaPartidasInclusao()
{
    if (!cdsPartidaInclusao)
        return;
    const int touro = RetornaChaveCombo(*cbReprodutorInclusao).toInt();
    if (touro <= 0) {
        cbPartidaInclusao->setCurrentIndex(-1);
        cbPartidaInclusao->clear();
        cdsPartidaInclusao->Fecha();
        return;
    }
    // The filter has to match the combo's state: active batches while it has the focus, the whole
    // list otherwise, just as eventFilter does on entry and exit.
    cdsPartidaInclusao->DefineFiltrado(cbPartidaInclusao->hasFocus());
    CarregaPartidasSemen(touro, *cbPartidaInclusao, *cdsPartidaInclusao);
}
