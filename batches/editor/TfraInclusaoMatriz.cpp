/*
 * Builds and runs the line on which one cow at a time is entered into a batch. A cow is found by
 * typed number, by electronic identification or by a tag reader on the serial port, and each path
 * ends in CarregaMatrizInclusao. That method fills the breed, category, situation and birth date
 * from her record, then the score and observation from her row in the current phase or, failing
 * that, from her last movement. The remaining methods refill the combos, answer questions about
 * what is ticked or still missing, and keep fields enabled according to the steps chosen. An event
 * filter ties the two search fields, the floating search list and the score together, so much of
 * the behaviour depends on focus changes. CarregaListas has to run before the combos offer their
 * database lists.
 */
#include "TfraInclusaoMatriz.h"

#include "TfraPesqAnimais.h"
#include "batches/popups/ListasLote.h"
#include "batches/regras/consultas/ConsultasListasLote.h"
#include "batches/popups/TfrmObservacao.h"
#include "batches/regras/LinhaInclusao.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/dominio/FuncoesDominio.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/CombosPartidaSemen.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/TTabOrderCustomizado.h"
#include "gui/frames/TframeData.h"
#include "core/inicio/TComunicaComPortaSerial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// Captions and object names here are UTF-8 literals. Decoding them explicitly keeps accented text
// such as "Situação" intact.
QString S(const char* t) { return QString::fromUtf8(t); }

// One check box to be created: its object name and the caption shown beside it.
struct TCaixa {
    const char* nome;
    const char* texto;
};
// The position matters more than the name. ManejosMarcados casts the index straight to
// TEnumTipoManejo, and index 7 is the box that opens the early implant fields, so a new order here
// would change which steps are reported.
const TCaixa Etapas[8] = {{"chkImplante", "Implante"},       {"chkLuteolise1", "Luteólise 1"},
                          {"chkLuteolise2", "Luteólise 2"},  {"chkEDFF", "EDFF"},
                          {"chkEstOvulatorio", "Est. ovul."}, {"chkRetirada", "Retirada"},
                          {"chkComIA", "IATF"},               {"chkImplantePrecoce", "Imp. prec."}};
// RegistraOrdemTabulacao addresses these boxes by index and deliberately visits 4 before 3 and 7
// before 5 and 6, so moving an entry here also moves its tab stop.
const TCaixa DetalhesIatf[8] = {{"chkDescongeladorInclusao", "Descong."},
                                {"chkVacinaInclusao", "Vacina reprodutiva"},
                                {"chkSupGorduraInclusao", "Supl. gordura"},
                                {"chkSupP4Inclusao", "Supl. P4"},
                                {"chkSupVitaminicoInclusao", "Supl. vitamín."},
                                {"chkCio36Inclusao", "Cio 36h"},
                                {"chkCio48Inclusao", "Cio 48h"},
                                {"chkGnRHInclusao", "GnRH"}};

// Selects the button of that position among the group, or none (the buttons are exclusive).
void SelecionaRadio(std::initializer_list<QRadioButton*> botoes, int indice)
{
    // With index 1 and two buttons, the first compares 0 with 1 and is cleared, and the second
    // compares 1 with 1 and is checked. An index of -1 matches no button and clears the group.
    int i = 0;
    for (QRadioButton* b : botoes) {
        const bool exclusivo = b->autoExclusive();
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // lifted for the change and then put back as it was. Without this, "none selected" could
        // not be shown.
        b->setAutoExclusive(false);
        b->setChecked(i++ == indice);
        b->setAutoExclusive(exclusivo);
    }
}

} // namespace

// Creates the widgets row by row, connects them and finally applies the enabled states. The local
// helpers share the variable linha, the row being filled, so the order of the calls is the order
// on screen. The combos that depend on the database stay empty until CarregaListas.
TfraInclusaoMatriz::TfraInclusaoMatriz(Conexao& conexao, QWidget* parent) : Frame(parent), m_conexao(conexao)
{
    setObjectName(S("fraInclusaoMatriz"));
    // Rows of fields, each field with its caption above it; every row fits the editor's
    // width, so the line never scrolls sideways.
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(4, 4, 4, 4);
    coluna->setSpacing(2);
    QHBoxLayout* linha = nullptr;
    // Closes the current row with a stretch, which pushes its fields to the left, and starts the
    // next one. The first call has no row to close. The last row gets no stretch, so the
    // observation field can take the free width.
    auto novaLinha = [&] {
        if (linha)
            linha->addStretch(1);
        linha = new QHBoxLayout;
        linha->setSpacing(6);
        coluna->addLayout(linha);
    };
    // Puts a caption over a widget in the current row, so novaLinha must have run before. The
    // label is returned for callers that enable or disable it later. The optional object name is
    // what PrimeiroIatfFaltante uses to find the caption, and fator is the share of spare width.
    auto campo = [&](const char* rotulo, QWidget* w, const char* nomeRotulo = nullptr, int fator = 0) {
        auto* caixa = new QVBoxLayout;
        caixa->setSpacing(1);
        auto* l = new QLabel(S(rotulo), this);
        if (nomeRotulo)
            l->setObjectName(S(nomeRotulo));
        l->setBuddy(w);
        caixa->addWidget(l);
        caixa->addWidget(w);
        linha->addLayout(caixa, fator);
        return l;
    };
    // Makes a container without margins so that several controls can sit under one caption. The
    // container comes back through the parameter, for campo, and its layout as the result, for
    // adding the controls.
    auto faixa = [this](QWidget*& caixa) {
        caixa = new QWidget(this);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        return h;
    };
    // A maximum of 0 leaves Qt's own length limit in place.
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

    // The cow.
    novaLinha();
    edtNumeroInclusao = edit("edtNumeroInclusao", 40);
    campo("Nº mat.", edtNumeroInclusao);
    chkHabilitaIdEletronica = new QCheckBox(this);
    chkHabilitaIdEletronica->setObjectName(S("chkHabilitaIdEletronica"));
    edtIdEletronicoInclusao = edit("edtIdEletronicoInclusao", 100);
    // Starts disabled to match the unticked box beside it. This also makes RecebeIdentificacao
    // ignore the tag reader until the user ticks the box.
    edtIdEletronicoInclusao->setEnabled(false);
    QWidget* caixaId = nullptr;
    QHBoxLayout* linhaId = faixa(caixaId);
    linhaId->addWidget(chkHabilitaIdEletronica);
    linhaId->addWidget(edtIdEletronicoInclusao, 1);
    campo("Id. eletr.", caixaId);
    edtEscoreInclusao = edit("edtEscoreInclusao");
    campo("Escore", edtEscoreInclusao);
    cbComposicaoInclusao = combo("cbComposicaoInclusao");
    campo("Comp. racial", cbComposicaoInclusao);
    cbCategoriaInclusao = combo("cbCategoriaInclusao");
    campo("Categ.", cbCategoriaInclusao);
    cbSituacaoInclusao = combo("cbSituacaoInclusao");
    campo("Situação", cbSituacaoInclusao);
    cbbHoraAuto = combo("cbbHoraAuto");
    cbbHoraAuto->addItems({S("Implante"), S("Retirada"), S("IATF")});
    // Adding items to an empty combo makes Qt select the first one. Setting -1 restores "nothing
    // chosen", which is a different state from the first option.
    cbbHoraAuto->setCurrentIndex(-1);
    campo("Hora automática", cbbHoraAuto);

    // Birth, calving, cyclicity, cull, removal status.
    novaLinha();
    frameDtNascInclusao = new TframeData(this);
    frameDtNascInclusao->setObjectName(S("frameDtNascInclusao"));
    frameDtNascInclusao->lblData->setText(S("Nasc."));
    linha->addWidget(frameDtNascInclusao, 0, Qt::AlignBottom);
    rbInformadoInclusao = new QRadioButton(S("Inf."), this);
    rbInformadoInclusao->setObjectName(S("rbInformadoInclusao"));
    rbEstimadoInclusao = new QRadioButton(S("Est."), this);
    rbEstimadoInclusao->setObjectName(S("rbEstimadoInclusao"));
    QWidget* caixaNasc = nullptr;
    QHBoxLayout* linhaNasc = faixa(caixaNasc);
    linhaNasc->addWidget(rbInformadoInclusao);
    linhaNasc->addWidget(rbEstimadoInclusao);
    // The empty caption takes up the same height as a real one, so the buttons line up with the
    // fields beside them.
    campo("", caixaNasc);
    frameDtUltPartoInclusao = new TframeData(this);
    frameDtUltPartoInclusao->setObjectName(S("frameDtUltPartoInclusao"));
    frameDtUltPartoInclusao->lblData->setText(S("Último parto"));
    linha->addWidget(frameDtUltPartoInclusao, 0, Qt::AlignBottom);
    cbbCiclicidadeInclusao = combo("cbbCiclicidadeInclusao");
    // The order is fixed by CarregaDaFaseOuUltimoMovimento, which uses the code from
    // RetornaCodigoSimNao as the index into this list.
    cbbCiclicidadeInclusao->addItems({S("Sim"), S("Não"), S("N/I")});
    // PrimeiroIatfFaltante treats an index below 0 as not filled in, so the preselected first item
    // has to be dropped here.
    cbbCiclicidadeInclusao->setCurrentIndex(-1);
    lblCiclicidadeInclusao = campo("Ciclicidade", cbbCiclicidadeInclusao, "lblCiclicidadeInclusao");
    chkRefugo = new QCheckBox(S("Refugo"), this);
    chkRefugo->setObjectName(S("chkRefugo"));
    campo("", chkRefugo);
    QWidget* caixaStatus = nullptr;
    QHBoxLayout* linhaStatus = faixa(caixaStatus);
    auto radio = [&](QRadioButton*& r, const char* nome, const char* texto) {
        // Qt groups auto-exclusive buttons by parent. These four live in caixaStatus and the birth
        // pair ends up in caixaNasc, so choosing a status does not clear the birth type.
        r = new QRadioButton(S(texto), caixaStatus);
        r->setObjectName(S(nome));
        linhaStatus->addWidget(r);
    };
    // SelecionaStatusRetirada and StatusRetiradaSelecionado number the four buttons from 0 to 3 in
    // this order.
    radio(rbNormalInclusao, "rbNormalInclusao", "Nor.");
    radio(rbPerdaInclusao, "rbPerdaInclusao", "Perd.");
    radio(rbNaoRetiradaInclusao, "rbNaoRetiradaInclusao", "Ñ.Ret.");
    radio(rbDesconhecidoInclusao, "rbDesconhecidoInclusao", "Desc.");
    lblStatusRetiradaImp = campo("Status do implante", caixaStatus, "lblStatusRetiradaImp");
    cbbUsoImplante = combo("cbbUsoImplante");
    cbbUsoImplante->addItems({S("Monodose"), S("1"), S("2"), S("3"), S("4"), S("5"), S("ND")});
    cbbUsoImplante->setCurrentIndex(-1);
    campo("Uso impl.", cbbUsoImplante);

    // The steps, and "Próxima".
    novaLinha();
    QWidget* caixaEtapas = nullptr;
    QHBoxLayout* linhaEtapas = faixa(caixaEtapas);
    for (int i = 0; i < 8; ++i) {
        chkEtapas[i] = new QCheckBox(S(Etapas[i].texto), this);
        chkEtapas[i]->setObjectName(S(Etapas[i].nome));
        linhaEtapas->addWidget(chkEtapas[i]);
    }
    campo("Etapas", caixaEtapas);

    // The insemination's people, the temperature, the early implant.
    QHBoxLayout* linhaEtapasBotao = linha;
    novaLinha();
    cbReprodutorInclusao = combo("cbReprodutorInclusao");
    lblReprodutorInclusao = campo("Repr. (+F5)", cbReprodutorInclusao, "lblReprodutorInclusao");
    cbPartidaInclusao = combo("cbPartidaInclusao");
    lblPartidaInclusao = campo("Part. (+F6)", cbPartidaInclusao, "lblPartidaInclusao");
    cbInseminadorInclusao = combo("cbInseminadorInclusao");
    lblInseminadorInclusao = campo("Ins. (+F7)", cbInseminadorInclusao, "lblInseminadorInclusao");
    cbTecnicoInclusao = combo("cbTecnicoInclusao");
    lblTecnicoInclusao = campo("Técnico respons.", cbTecnicoInclusao, "lblTecnicoInclusao");
    edtTemperaturaInclusao = edit("edtTemperaturaInclusao");
    lblTempRetalInclusao = campo("Temperatura retal", edtTemperaturaInclusao, "lblTempRetalInclusao");
    frameDtImplantePrecoceInclusao = new TframeData(this);
    frameDtImplantePrecoceInclusao->setObjectName(S("frameDtImplantePrecoceInclusao"));
    // The date is for display: the user cannot type over it, while the implant use beside it can
    // be chosen.
    frameDtImplantePrecoceInclusao->edtData->setReadOnly(true);
    lblDtImplantePrecoceInclusao = frameDtImplantePrecoceInclusao->lblData;
    lblDtImplantePrecoceInclusao->setText(S("Imp. prec."));
    linha->addWidget(frameDtImplantePrecoceInclusao, 0, Qt::AlignBottom);
    cbbUsoImplanteImplantePrecoceInclusao = combo("cbbUsoImplanteImplantePrecoceInclusao");
    cbbUsoImplanteImplantePrecoceInclusao->addItems({S("Monodose"), S("1"), S("2"), S("3"), S("4"), S("5"), S("ND")});
    cbbUsoImplanteImplantePrecoceInclusao->setCurrentIndex(-1);
    lblUsoImplantePrecoceInclusao =
        campo("Uso impl.", cbbUsoImplanteImplantePrecoceInclusao, "lblUsoImplantePrecoceInclusao");

    // The insemination's details and the observation.
    novaLinha();
    grbIATFInclusaoDetalhe = new QGroupBox(this);
    grbIATFInclusaoDetalhe->setObjectName(S("grbIATFInclusaoDetalhe"));
    auto* linhaDetalhes = new QHBoxLayout(grbIATFInclusaoDetalhe);
    linhaDetalhes->setContentsMargins(4, 0, 4, 2);
    linhaDetalhes->setSpacing(6);
    for (int i = 0; i < 8; ++i) {
        chkDetalhesIatf[i] = new QCheckBox(S(DetalhesIatf[i].texto), grbIATFInclusaoDetalhe);
        chkDetalhesIatf[i]->setObjectName(S(DetalhesIatf[i].nome));
        linhaDetalhes->addWidget(chkDetalhesIatf[i]);
    }
    linha->addWidget(grbIATFInclusaoDetalhe, 0, Qt::AlignBottom);
    // Qt applies the length limit to setText as well, so it also holds for text brought by the
    // popup or by a stored row.
    edtObservacaoInclusao = edit("edtObservacaoInclusao", 600);
    CornerButton1 = new QPushButton(S("..."), this);
    CornerButton1->setObjectName(S("CornerButton1"));
    // Inside a dialog, an auto-default button would react to Enter pressed in another field.
    // Turning it off leaves Enter to the line's own handling.
    CornerButton1->setAutoDefault(false);
    CornerButton1->setFixedWidth(28);
    QWidget* caixaObs = nullptr;
    QHBoxLayout* linhaObs = faixa(caixaObs);
    linhaObs->setSpacing(2);
    linhaObs->addWidget(edtObservacaoInclusao, 1);
    linhaObs->addWidget(CornerButton1);
    campo("Observações", caixaObs, nullptr, 1);
    btnProxima = new QPushButton(S("Próxima"), this);
    btnProxima->setObjectName(S("btnProxima"));
    btnProxima->setAutoDefault(false);
    // (the steps' row ends with a stretch)
    linhaEtapasBotao->addWidget(btnProxima, 0, Qt::AlignBottom);

    // The search list floats over the line and whatever lies below it.
    fraPesqAnimais1 = new TfraPesqAnimais(conexao, this);
    fraPesqAnimais1->setObjectName(S("fraPesqAnimais1"));
    // The list is in no layout, so it needs an explicit size. Its position is set each time it is
    // shown, below the field being searched.
    fraPesqAnimais1->resize(740, 190);

    // These three fields share eventFilter. The semen batch combo joins them later, in
    // CriaListasIATF, once its dataset exists.
    for (QLineEdit* e : {edtNumeroInclusao, edtIdEletronicoInclusao, edtEscoreInclusao})
        e->installEventFilter(this);
    // textEdited is emitted for the user's typing and not for setText, so filling the fields from
    // a record does not open the search list.
    connect(edtNumeroInclusao, &QLineEdit::textEdited, this, [this] { MostraPesquisa(edtNumeroInclusao); });
    connect(edtIdEletronicoInclusao, &QLineEdit::textEdited, this, [this] { MostraPesquisa(edtIdEletronicoInclusao); });
    connect(edtIdEletronicoInclusao, &QLineEdit::editingFinished, this, [this] { CompletaNumeroPelaIdentificacao(); });
    // Both identifiers are copied from the chosen row before the load, which then goes by number.
    // Focus moves on to the score even if the list has no current row.
    connect(fraPesqAnimais1, &TfraPesqAnimais::AnimalEscolhido, this, [this] {
        if (const TAnimalPesquisado* a = fraPesqAnimais1->AnimalAtual()) {
            edtIdEletronicoInclusao->setText(a->IdentificacaoEletronica);
            edtNumeroInclusao->setText(a->Numero);
            CarregaMatrizInclusao(a->Numero, false);
        }
        edtEscoreInclusao->setFocus();
    });
    connect(chkHabilitaIdEletronica, &QCheckBox::toggled, this, [this](bool marcado) {
        // The field must be enabled before it is given the focus, since a disabled widget does not
        // accept it.
        AplicaEstadoIdEletronica();
        if (marcado)
            edtIdEletronicoInclusao->setFocus();
        else
            fraPesqAnimais1->hide();
    });
    // Formatting waits until editing ends, so the text does not change under the user's cursor.
    connect(edtTemperaturaInclusao, &QLineEdit::editingFinished, this, [this] { FormataDecimal(edtTemperaturaInclusao); });
    connect(chkComIA, &QCheckBox::toggled, this, &TfraInclusaoMatriz::HabilitaCamposIATFInclusao);
    connect(cbCategoriaInclusao, &QComboBox::currentIndexChanged, this, &TfraInclusaoMatriz::AjustaSituacaoPelaCategoria);
    connect(chkEtapas[7], &QCheckBox::toggled, this, &TfraInclusaoMatriz::HabilitaImplantePrecoceInclusao);
    connect(CornerButton1, &QPushButton::clicked, this, [this] {
        TfrmObservacao popup(window());
        edtObservacaoInclusao->setText(popup.AbrePopupObservacao(edtObservacaoInclusao->text()));
    });
    connect(btnProxima, &QPushButton::clicked, this, [this] {
        // A click while the frame is busy is dropped, not queued, so the user has to press again.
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
                         cbbUsoImplanteImplantePrecoceInclusao, cbbHoraAuto, cbbUsoImplante}) {
        c->setMinimumWidth(80);
        c->setMaximumWidth(130);
    }
    // The toggled signals fire on a change, and the boxes start unticked without one, so the
    // initial disabled state has to be applied by hand.
    HabilitaCamposIATFInclusao();
    HabilitaImplantePrecoceInclusao();
}

TfraInclusaoMatriz::~TfraInclusaoMatriz() = default;

// Keeps category and situation consistent. Categories 1 and 8 force situation 1 and lock the
// combo; other categories, or none, unlock it and turn a situation of 1 into 4. For example,
// choosing category 8 while the situation is 4 changes it to 1, and going on to category 2 changes
// it to 4 again. A situation other than 1 survives a change between two unlocked categories.
void TfraInclusaoMatriz::AjustaSituacaoPelaCategoria()
{
    const QString categoria = RetornaChaveCombo(*cbCategoriaInclusao);
    const bool nulipara = categoria == QLatin1String("1") || categoria == QLatin1String("8");
    const QString situacao = RetornaChaveCombo(*cbSituacaoInclusao);
    if (nulipara && situacao != QLatin1String("1"))
        SelecionaChaveCombo(*cbSituacaoInclusao, QStringLiteral("1"));
    else if (!nulipara && situacao == QLatin1String("1"))
        SelecionaChaveCombo(*cbSituacaoInclusao, QStringLiteral("4"));
    cbSituacaoInclusao->setEnabled(!nulipara);
}

Conexao& TfraInclusaoMatriz::C() const { return m_conexao; }

// Reloads the three lists of the cow's own data and leaves them with nothing selected, then loads
// the insemination lists. Use AtualizaComposicoesInclusao when the current breed must survive the
// reload.
void TfraInclusaoMatriz::CarregaListas()
{
    for (QComboBox* c : {cbComposicaoInclusao, cbCategoriaInclusao, cbSituacaoInclusao})
        c->clear();
    using namespace ConsultasListasLote;
    PreencheComboConsulta(*cbComposicaoInclusao, C(), Composicoes());
    PreencheComboConsulta(*cbCategoriaInclusao, C(), Categorias(TOrdemDescricoes::odNomePorChave));
    PreencheComboConsulta(*cbSituacaoInclusao, C(), Situacoes(TOrdemDescricoes::odNomePorChave));
    // The category is reset before the situation on purpose. Its change runs
    // AjustaSituacaoPelaCategoria, which may select situation 4, and the situation's own reset
    // then clears that again.
    for (QComboBox* c : {cbComposicaoInclusao, cbCategoriaInclusao, cbSituacaoInclusao})
        c->setCurrentIndex(-1);
    CarregaListasIATF();
}

// Switches the line to another tag reader port. The old port is disconnected first, so its
// readings no longer reach this line; passing null just detaches.
void TfraInclusaoMatriz::DefinePorta(TComunicaComPortaSerial* porta)
{
    if (m_porta)
        disconnect(m_porta, nullptr, this, nullptr);
    m_porta = porta;
    if (m_porta)
        connect(m_porta, &TComunicaComPortaSerial::DadosRecebidos, this, &TfraInclusaoMatriz::LeituraBastao);
}

// Answers the port's signal by passing on each line that has arrived. Whether a line is used or
// dropped is decided in RecebeIdentificacao.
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

// Treats a tag reading as if the user had typed it and left the field. Readings are dropped when
// blank, while the frame is busy or disabled, and while the identification field is disabled.
void TfraInclusaoMatriz::RecebeIdentificacao(const QString& linha)
{
    const QString id = linha.trimmed();
    if (id.isEmpty() || EstaOcupado() || !edtIdEletronicoInclusao->isEnabled() || !isEnabled())
        return;
    if (!edtNumeroInclusao->hasFocus() && !edtIdEletronicoInclusao->hasFocus())
        edtIdEletronicoInclusao->setFocus();
    {
        // The text is set silently so that nothing connected to the field reacts to it. The
        // loading follows as explicit calls.
        const QSignalBlocker bloqueio(edtIdEletronicoInclusao);
        edtIdEletronicoInclusao->setText(id);
    }
    // The load comes first because a cow that is found brings her own number. The number is
    // derived from the tag only if the field is still empty afterwards.
    SaiIdentificacao();
    CompletaNumeroPelaIdentificacao();
    // More than 14 digits counts as a full identification: a reading with 15 digits moves on to
    // the score, one with 14 leaves the focus where it is. Characters other than digits are not
    // counted.
    if (SomenteNumeros(id).size() > 14)
        edtEscoreInclusao->setFocus();
}

// Derives the cow's number from her electronic identification. A number already present is kept,
// and an empty result changes nothing.
void TfraInclusaoMatriz::CompletaNumeroPelaIdentificacao()
{
    if (!edtNumeroInclusao->text().trimmed().isEmpty())
        return;
    const QString numero = LinhaInclusao::NumeroDaIdentificacao(edtIdEletronicoInclusao->text(), m_indDesconsiderar);
    if (!numero.isEmpty())
        edtNumeroInclusao->setText(numero);
}

// Loads the cow when the identification field is left. The identification wins over the number
// when both are filled, and with both blank nothing is loaded.
void TfraInclusaoMatriz::SaiIdentificacao()
{
    const QString id = edtIdEletronicoInclusao->text().trimmed();
    const QString numero = edtNumeroInclusao->text().trimmed();
    if (!id.isEmpty())
        CarregaMatrizInclusao(id, true);
    else if (!numero.isEmpty())
        CarregaMatrizInclusao(numero, false);
}

// Looks the cow up within the station m_cdEstacao and fills the line from her record. If she is
// not found the method returns before touching any field, so what was typed for an unregistered
// cow stays.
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
    // Fills in the identifier that was not searched for. In a search by number, a record without
    // an electronic identification does not erase the one already in the field.
    if (porIdentificacao)
        edtNumeroInclusao->setText(animal->Numero);
    else if (!animal->IdentificacaoEletronica.isEmpty())
        edtIdEletronicoInclusao->setText(animal->IdentificacaoEletronica);
    SelecionaChaveCombo(*cbComposicaoInclusao, QString::number(animal->CdComposicaoRacial));
    // The cow's own category comes first. The header's category is used when her record has none,
    // the option is on and the callback has been set; otherwise the combo keeps its present
    // choice.
    if (animal->CdTipoAnimal > 0)
        SelecionaChaveCombo(*cbCategoriaInclusao, QString::number(animal->CdTipoAnimal));
    else if (BoAtualizaPadraoInclusao && CategoriaCabecalho)
        SelecionaChaveCombo(*cbCategoriaInclusao, CategoriaCabecalho());
    // A record without a situation, meaning a code below 1, is shown as situation 4.
    SelecionaChaveCombo(*cbSituacaoInclusao,
                        QString::number(animal->CdSituacaoAnimal >= 1 ? animal->CdSituacaoAnimal : 4));
    // The category's signal may already have run, but before the situation was overwritten, and it
    // does not fire if the category stayed the same. This call settles the pair: category 1 with a
    // stored situation of 4 ends as situation 1.
    AjustaSituacaoPelaCategoria();
    if (animal->DtNascimento.isValid())
        frameDtNascInclusao->edtData->setText(FormatoBR::Data(animal->DtNascimento));
    CarregaDaFaseOuUltimoMovimento(*animal);
}

// Finds the cow's row in the grid's engine. Null means there is no engine, the number is blank,
// she has no row, or the row has no animal code yet. The pointer leads into the engine's own data,
// so use it before the rows change.
const TDadoIatf* TfraInclusaoMatriz::LocalizaMatrizNaFase(const QString& numero) const
{
    if (!m_motor || numero.trimmed().isEmpty())
        return nullptr;
    const int indice = m_motor->RetornaIndexLinhaAnimal(numero);
    return indice >= 0 && m_motor->Linha(indice).CodigoAnimal > 0 ? &m_motor->Linha(indice) : nullptr;
}

// Fills the values that belong to the batch and not to the cow's record. Her row in the current
// phase has priority; the last movement is consulted when there is no such row, and then brings
// just the score and the observation.
void TfraInclusaoMatriz::CarregaDaFaseOuUltimoMovimento(const TAnimal& animal)
{
    using CI = TEnumCampoIatf;
    const TDadoIatf* naFase = LocalizaMatrizNaFase(animal.Numero);
    if (naFase) {
        // Her row as the grid holds it (stored, or typed and saved from the grid).
        edtEscoreInclusao->setText(naFase->Valor(CI::Escore));
        chkRefugo->setChecked(naFase->Marcado(CI::VacaRefugo));
        const QString tipo = naFase->Valor(CI::TipoNascimento).trimmed().toUpper();
        // "I" selects the first button and "E" the second, whatever their case or surrounding
        // spaces. Other text gives -1, which clears both, so the previous cow's choice does not
        // remain.
        SelecionaTipoNascimento(tipo == S("I") ? 0 : tipo == S("E") ? 1 : -1);
        const QString ciclicidade = naFase->Valor(CI::Ciclicidade).trimmed();
        // A blank value is caught before the conversion and shown as no choice.
        cbbCiclicidadeInclusao->setCurrentIndex(ciclicidade.isEmpty() ? -1 : RetornaCodigoSimNao(ciclicidade));
        edtObservacaoInclusao->setText(naFase->Valor(CI::Observacao));
    } else if (m_motor || FaseAtual) {
        // The phase supplied by the callback is preferred to the engine's. The enclosing condition
        // guarantees that the engine exists when the callback is not set.
        const TMotorGradeLoteAnimal::TFase fase = FaseAtual ? FaseAtual() : m_motor->Fase();
        if (const auto movimento = RetornaUltimoMovimento(C(), animal.CdAnimal, fase.CdEstacao, fase.DataIatf())) {
            // A score of 0 counts as not recorded and leaves the field alone, while the
            // observation is replaced even by an empty one.
            if (movimento->Escore > 0)
                edtEscoreInclusao->setText(FormatoBR::Numero(movimento->Escore, S("#0.00")));
            edtObservacaoInclusao->setText(movimento->Observacao);
        }
    }
    // Runs whether or not anything was found. The argument is null when the cow has no row in the
    // phase, which lets the receiver tell the two cases apart.
    if (AposCarregarMatriz)
        AposCarregarMatriz(naFase);
}

// Returns the caption of the first empty field that the header makes compulsory, or an empty
// string if there is none. The order is that of the labels passed in, not of the table, and a
// label absent from the table is passed over.
QString TfraInclusaoMatriz::PrimeiroIatfFaltante(std::initializer_list<const char*> rotulos,
                                                 const std::function<bool(const QString&)>& obrigatorioNoCabecalho) const
{
    // Ties each caption on this line to the header control that decides whether it is compulsory,
    // and records whether the field is filled at this moment.
    const struct {
        const char* rotulo;
        const char* cabecalho;
        bool preenchido;
    } campos[] = {
        {"lblCiclicidadeInclusao", "cbbCiclicidade", cbbCiclicidadeInclusao->currentIndex() >= 0},
        {"lblReprodutorInclusao", "frameReprodutorIATF.ComboEditavel", cbReprodutorInclusao->currentIndex() >= 0},
        {"lblPartidaInclusao", "framePartidaIATF.ComboEditavel", cbPartidaInclusao->currentIndex() >= 0},
        {"lblTecnicoInclusao", "frameTecnicoIATF.ComboEditavel", cbTecnicoInclusao->currentIndex() >= 0},
        {"lblTempRetalInclusao", "edtTemperaturaIATF", !edtTemperaturaInclusao->text().trimmed().isEmpty()},
    };
    // The callback is asked last, so the header is consulted just for fields that are empty.
    for (const char* rotulo : rotulos)
        for (const auto& c : campos)
            if (qstrcmp(c.rotulo, rotulo) == 0 && !c.preenchido && obrigatorioNoCabecalho(S(c.cabecalho))) {
                // The caption is read from the label itself, so a message names the field exactly
                // as the screen does. This depends on the object names given in the constructor.
                const QLabel* legenda = findChild<QLabel*>(S(c.rotulo));
                return legenda ? legenda->text() : QString();
            }
    return {};
}

// Turns the ticked steps into a set, using each box's index as its enum value: ticking the first
// and the seventh box includes values 0 and 6.
TTipoManejoSet TfraInclusaoMatriz::ManejosMarcados() const
{
    TTipoManejoSet manejos;
    for (int i = 0; i < 8; ++i)
        if (chkEtapas[i]->isChecked())
            manejos.Inclui(TEnumTipoManejo(i));
    return manejos;
}

// Opens the insemination fields while the IATF step is ticked. Disabling does not clear them, so
// unticking and ticking again brings the same values back, and code that reads a disabled field
// still gets its content.
void TfraInclusaoMatriz::HabilitaCamposIATFInclusao()
{
    const bool iatf = chkComIA->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cbReprodutorInclusao, cbPartidaInclusao, cbInseminadorInclusao,
                                                       cbTecnicoInclusao, edtTemperaturaInclusao})
        w->setEnabled(iatf);
    for (QCheckBox* c : chkDetalhesIatf)
        c->setEnabled(iatf);
    for (QLabel* l : {lblReprodutorInclusao, lblPartidaInclusao, lblInseminadorInclusao, lblTecnicoInclusao,
                      lblCiclicidadeInclusao, lblTempRetalInclusao})
        l->setEnabled(iatf);
}

// Opens the early implant's date and use while that step is ticked. As with the insemination
// fields, the values remain when it is unticked.
void TfraInclusaoMatriz::HabilitaImplantePrecoceInclusao()
{
    const bool precoce = chkEtapas[7]->isChecked();
    frameDtImplantePrecoceInclusao->setEnabled(precoce);
    cbbUsoImplanteImplantePrecoceInclusao->setEnabled(precoce);
    lblDtImplantePrecoceInclusao->setEnabled(precoce);
    lblUsoImplantePrecoceInclusao->setEnabled(precoce);
}

// Clears what identifies a single cow and her observation. The other fields are left as they are,
// so they carry over to the next cow unless her record replaces them.
void TfraInclusaoMatriz::LimpaParaProxima()
{
    edtNumeroInclusao->clear();
    edtIdEletronicoInclusao->clear();
    edtObservacaoInclusao->clear();
    fraPesqAnimais1->hide();
    // Focus is set last. With both identifiers empty, leaving the identification field loads no
    // cow, and entering the number field does not reopen the search list.
    edtNumeroInclusao->setFocus();
}

void TfraInclusaoMatriz::SelecionaStatusRetirada(int indice)
{
    SelecionaRadio({rbNormalInclusao, rbPerdaInclusao, rbNaoRetiradaInclusao, rbDesconhecidoInclusao}, indice);
}

// The reverse of SelecionaStatusRetirada: "Perd." gives 1, and -1 means no button is checked. Both
// lists must keep the same button order.
int TfraInclusaoMatriz::StatusRetiradaSelecionado() const
{
    const QRadioButton* botoes[] = {rbNormalInclusao, rbPerdaInclusao, rbNaoRetiradaInclusao, rbDesconhecidoInclusao};
    for (int i = 0; i < 4; ++i)
        if (botoes[i]->isChecked())
            return i;
    return -1;
}

// Index 0 is informed and 1 is estimated; -1 clears both.
void TfraInclusaoMatriz::SelecionaTipoNascimento(int indice)
{
    SelecionaRadio({rbInformadoInclusao, rbEstimadoInclusao}, indice);
}

// Describes the path that the keyboard takes through the line. The chain visits "Próxima" twice,
// so a user may stop there after the inseminator or continue through the remaining values.
void TfraInclusaoMatriz::RegistraOrdemTabulacao(TTabOrderCustomizado& ordem)
{
    // The address is kept because AplicaEstadoIdEletronica changes the order later, so the object
    // has to stay alive as long as this frame may use it.
    m_ordem = &ordem;
    ordem.AddOrdem(chkComIA, edtNumeroInclusao, true);
    ordem.AddOrdem(edtNumeroInclusao, edtEscoreInclusao);
    ordem.AddOrdem(chkHabilitaIdEletronica, edtEscoreInclusao, true);
    ordem.AddOrdem(edtIdEletronicoInclusao, edtEscoreInclusao, true);
    // The quick path first (score, bull, semen batch, inseminator, "Próxima"), then the
    // rest of the cow's values around to "Próxima" again.
    const QList<QWidget*> campos{
        edtEscoreInclusao, cbReprodutorInclusao, cbPartidaInclusao, cbInseminadorInclusao, btnProxima,
        cbComposicaoInclusao, frameDtNascInclusao->edtData, rbEstimadoInclusao, rbInformadoInclusao,
        cbCategoriaInclusao, cbSituacaoInclusao, cbbHoraAuto, frameDtUltPartoInclusao->edtData, chkRefugo,
        cbbCiclicidadeInclusao, rbNormalInclusao, rbPerdaInclusao, rbNaoRetiradaInclusao, rbDesconhecidoInclusao,
        cbbUsoImplante, cbTecnicoInclusao, edtObservacaoInclusao, chkDetalhesIatf[0], chkDetalhesIatf[1], chkDetalhesIatf[2], chkDetalhesIatf[4],
        chkDetalhesIatf[3], edtTemperaturaInclusao, chkDetalhesIatf[7], chkDetalhesIatf[5], chkDetalhesIatf[6],
        cbbUsoImplanteImplantePrecoceInclusao, btnProxima};
    // Links each control to the one after it. The button's first appearance leads to the breed;
    // its second, at the end of the list, gets no successor, so the two do not conflict.
    for (int i = 0; i + 1 < campos.size(); ++i)
        ordem.AddOrdem(campos[i], campos[i + 1]);
    // What follows the number depends on whether identification is enabled, so that link is
    // registered again now that m_ordem is set.
    AplicaEstadoIdEletronica();
}

// Makes the field and the tab order follow the check box: from the number the focus goes to the
// identification when it is ticked, and to the score when it is not. The order may not be
// registered yet, in which case just the field changes.
void TfraInclusaoMatriz::AplicaEstadoIdEletronica()
{
    edtIdEletronicoInclusao->setEnabled(chkHabilitaIdEletronica->isChecked());
    if (m_ordem)
        m_ordem->AddOrdem(edtNumeroInclusao,
                          chkHabilitaIdEletronica->isChecked() ? static_cast<QWidget*>(edtIdEletronicoInclusao)
                                                               : edtEscoreInclusao);
}

// Tells which controls deal with Enter themselves. The search fields must match the Enter
// condition in eventFilter: the number in every case, the identification while the list is open.
bool TfraInclusaoMatriz::EnterProprio(const QWidget* controle) const
{
    return controle == edtNumeroInclusao || controle == btnProxima || controle == CornerButton1
        || (controle == edtIdEletronicoInclusao && fraPesqAnimais1->isVisible());
}

// Opens the search list under the field being typed in and searches by number or by identification
// according to which field it is. Without the focus it does nothing, so a field changed from
// elsewhere does not pop up a list.
void TfraInclusaoMatriz::MostraPesquisa(QLineEdit* edit)
{
    if (!edit->hasFocus())
        return;
    fraPesqAnimais1->FrameShow();
    // The list is a child of this frame while the field may sit in a nested container, so the
    // point below the field is translated into the frame's coordinates.
    fraPesqAnimais1->move(edit->mapTo(this, QPoint(0, edit->height())));
    fraPesqAnimais1->PesquisaAnimal(edit->text(), edit == edtNumeroInclusao ? TEnumTipoBuscaAnimal::tpaBuscaPeloNumero
                                                                             : TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr);
}

// Ends a search by loading a cow and moving to the score. The list's current row is used if it
// equals the typed number or identification, ignoring case. With "12" typed and "123" highlighted,
// the cow loaded is therefore 12.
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
    // The list must be hidden before the focus moves. The number's focus-out handler calls this
    // method while the list is visible, so the other order would run it a second time.
    fraPesqAnimais1->hide();
    edtEscoreInclusao->setFocus();
}

// Handles keys and focus for the search fields, the score and the semen batch combo. Returning
// true keeps a key from the field; events not consumed here continue to the base class.
bool TfraInclusaoMatriz::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cbPartidaInclusao && cdsPartidaInclusao
        && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        // Only the active batches are offered while the combo has the focus (its own popup
        // taking the focus leaves the list as it is).
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        // The dataset is closed while no bull is chosen, and then there is nothing to filter. On
        // leaving, the full list returns.
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && cdsPartidaInclusao->Ativo())
            SelecionaPartidaSemen(*cbPartidaInclusao, *cdsPartidaInclusao, evento->type() == QEvent::FocusIn);
    }
    const bool numero = objeto == edtNumeroInclusao;
    const bool identificacao = objeto == edtIdEletronicoInclusao;
    if (evento->type() == QEvent::KeyPress && (numero || identificacao)) {
        // While the frame is busy, keys are swallowed in both search fields, so the text cannot
        // change during an operation.
        if (EstaOcupado())
            return true;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter in the number field ends the search even with the list closed, which lets a
        // complete number be typed and confirmed. In the identification field with the list
        // closed, Enter is left to the common handling.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && (numero || fraPesqAnimais1->isVisible())) {
            EscolheDaPesquisa();
            return true;
        }
        if (tecla == Qt::Key_Down && fraPesqAnimais1->isVisible()) {
            // Into the list without the fields' exit handling.
            m_indoParaLista = true;
            // The focus-out event arrives inside this call, so the flag needs to be set just
            // around it. Without the flag, leaving the identification field would load a cow
            // before one was picked.
            fraPesqAnimais1->Grid1->setFocus();
            m_indoParaLista = false;
            // The same key press is handed on to the grid, so the user does not have to press Down
            // twice.
            fraPesqAnimais1->Grid1KeyDown(Qt::Key_Down);
            return true;
        }
    }
    // Coming back to a field that already has text searches again at once, without waiting for a
    // key.
    if (evento->type() == QEvent::FocusIn && (numero || identificacao) && !EstaOcupado()) {
        auto* edit = static_cast<QLineEdit*>(objeto);
        if (!edit->text().isEmpty()) {
            fraPesqAnimais1->FrameShow();
            fraPesqAnimais1->move(edit->mapTo(this, QPoint(0, edit->height())));
            fraPesqAnimais1->PesquisaAnimal(edit->text(), numero ? TEnumTipoBuscaAnimal::tpaBuscaPeloNumero
                                                                 : TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr);
        }
    }
    // Switching to another window or opening a popup also sends a focus-out, but the user has not
    // finished with the field, so nothing is loaded.
    if (evento->type() == QEvent::FocusOut && !m_indoParaLista
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        // The number is resolved here when its list is still open and the focus did not go to the
        // list's grid. Once the list is closed the search has ended, and leaving the field loads
        // nothing.
        if (numero && fraPesqAnimais1->isVisible() && !fraPesqAnimais1->Grid1->hasFocus())
            EscolheDaPesquisa();
        else if (identificacao)
            SaiIdentificacao();
    }
    if (evento->type() == QEvent::FocusOut && objeto == edtEscoreInclusao && !edtEscoreInclusao->text().trimmed().isEmpty()) {
        // Text that cannot be read as a number stays as typed and is not validated here.
        const auto valor = FormatoBR::LeNumero(edtEscoreInclusao->text());
        if (valor) {
            edtEscoreInclusao->setText(FormatoBR::Numero(*valor, S("#0.00")));
            // The focus change that caused this event is still in progress, so returning the focus
            // is queued until it has finished. The edit is the call's context, so the request is
            // dropped if the edit is destroyed first.
            if (!ValidaEscore(*valor))
                QMetaObject::invokeMethod(edtEscoreInclusao, [e = edtEscoreInclusao] { e->setFocus(); }, Qt::QueuedConnection);
        }
    }
    return Frame::eventFilter(objeto, evento);
}

// Creates the insemination datasets on first use. The bulls' dataset serves as the marker that it
// was done, so repeated calls neither rebuild the datasets nor connect the signal twice.
void TfraInclusaoMatriz::CriaListasIATF()
{
    if (cdsReprodutorInclusao)
        return;
    Conexao* conexao = &C();
    using namespace ConsultasListasLote;
    const auto lista = [conexao](const TConsultaLista& consulta) {
        auto conjunto = std::make_unique<TQueryDataSet>(conexao);
        consulta.AplicaEm(*conjunto);
        return conjunto;
    };
    cdsReprodutorInclusao = lista(Reprodutores(false));
    cdsPartidaInclusao = lista(PartidasComSituacao(0));
    // Defines which semen batches count as active. CarregaPartidasInclusao decides through
    // DefineFiltrado whether the filter applies.
    cdsPartidaInclusao->DefineAoFiltrarRegistro(
        [](ConjuntoDados& c) { return c.CampoPorNome(S("ATIVA")).ComoInteiro() == 1; });
    cdsInseminadorInclusao = lista(PessoasDoPerfil(4, false));
    cdsTecnicoInclusao = lista(PessoasDoPerfil(5, false));
    // Installed once the dataset exists, since the filter's branch for this combo works on it.
    cbPartidaInclusao->installEventFilter(this);
    connect(cbReprodutorInclusao, &QComboBox::currentIndexChanged, this, &TfraInclusaoMatriz::CarregaPartidasInclusao);
}

// Brings the bulls, semen batches and people up to date. The refresh methods also create the
// datasets themselves, so each can be called on its own.
void TfraInclusaoMatriz::CarregaListasIATF()
{
    CriaListasIATF();
    AtualizaReprodutoresInclusao();
    AtualizaPessoasInclusao();
}

// Reads the bulls again while avoiding a needless reload of the semen batches, which could disturb
// the one already chosen.
void TfraInclusaoMatriz::AtualizaReprodutoresInclusao()
{
    CriaListasIATF();
    const QString touro = RetornaChaveCombo(*cbReprodutorInclusao);
    {
        // The batches follow the bull only when he changes, not while his list is read again.
        const QSignalBlocker bloqueio(cbReprodutorInclusao);
        AtualizaComboPartida(*cbReprodutorInclusao, *cdsReprodutorInclusao, S("CDANIMAL"), S("NUMERO"));
    }
    // With signals blocked, a lost selection would go unnoticed, so the keys before and after are
    // compared. The same bull leaves the batches alone; a different one, or none at the start,
    // reloads or empties them.
    if (RetornaChaveCombo(*cbReprodutorInclusao) != touro || touro.isEmpty())
        CarregaPartidasInclusao();
}

// Inseminators and technicians have separate datasets but share the key CDPESSOA.
void TfraInclusaoMatriz::AtualizaPessoasInclusao()
{
    CriaListasIATF();
    AtualizaComboPartida(*cbInseminadorInclusao, *cdsInseminadorInclusao, S("CDPESSOA"));
    AtualizaComboPartida(*cbTecnicoInclusao, *cdsTecnicoInclusao, S("CDPESSOA"));
}

// Reads the breeds again without losing the user's choice, which is remembered by key because its
// position may change in the new list.
void TfraInclusaoMatriz::AtualizaComposicoesInclusao()
{
    const QString chave = RetornaChaveCombo(*cbComposicaoInclusao);
    cbComposicaoInclusao->clear();
    PreencheComboConsulta(*cbComposicaoInclusao, C(), ConsultasListasLote::Composicoes());
    // Filling may leave the first item selected. It is dropped before the earlier key is looked
    // up.
    cbComposicaoInclusao->setCurrentIndex(-1);
    SelecionaChaveCombo(*cbComposicaoInclusao, chave);
}

// Makes the semen batches follow the chosen bull. It runs when the bull changes and after his list
// has been refreshed.
void TfraInclusaoMatriz::CarregaPartidasInclusao()
{
    if (!cdsPartidaInclusao)
        return;
    const int touro = RetornaChaveCombo(*cbReprodutorInclusao).toInt();
    // No selection gives an empty key, which converts to 0. The combo is then emptied and the
    // dataset closed, so a previous bull's batches cannot be picked.
    if (touro <= 0) {
        cbPartidaInclusao->setCurrentIndex(-1);
        cbPartidaInclusao->clear();
        cdsPartidaInclusao->Fecha();
        return;
    }
    // Set before loading so that it applies to the new list: active batches while the user is in
    // the combo, all of them otherwise, so a chosen batch that is no longer active can still be
    // shown. The focus events in eventFilter follow the same rule.
    cdsPartidaInclusao->DefineFiltrado(cbPartidaInclusao->hasFocus());
    CarregaPartidasSemen(touro, *cbPartidaInclusao, *cdsPartidaInclusao);
}
