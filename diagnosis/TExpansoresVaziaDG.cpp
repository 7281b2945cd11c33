/*
 * Builds and drives the two collapsible sections for an empty cow: one sends her to a next phase
 * with chosen handlings, the other shows her early implant. Opening one closes the other and
 * unticks its box, so at most one association is asked for this way. The lists and phases are
 * supplied from outside, and the current diagnosis is asked for through callbacks that may be
 * unset. Enabling runs from general to particular: diagnosis and main tick, then the chosen phase,
 * then each step's own fields. Nothing is saved here; PainelProximaFase gathers the choices and
 * Foca leads back to a field.
 */
#include "TExpansoresVaziaDG.h"

#include "batches/editor/TSecaoExpansivel.h"
#include "core/dataset/FormatoBR.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/TframeData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

using M = TEnumTipoManejo;

// For texts shown to the user. Object names, style names and the implant uses go through S alone,
// because they must stay the same in every language.
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

template <typename W> W* Cria(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QCheckBox* Caixa(QWidget* pai, const char* nome, const char* texto)
{
    auto* c = new QCheckBox(T(texto), pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// Takes the finished text, not a literal to translate, because the use buttons need theirs
// untranslated.
QRadioButton* Radio(QWidget* pai, const char* nome, const QString& texto)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

void PreencheCombo(QComboBox* combo, const QList<QPair<int, QString>>& itens)
{
    combo->clear();
    for (const auto& [chave, nome] : itens)
        combo->addItem(nome, chave);
    // Qt selects the first item added to an empty combo by itself; this leaves the list with
    // nothing chosen.
    combo->setCurrentIndex(-1);
}

// 0 stands for nothing chosen, so it cannot serve as a real key in these lists.
int Chave(const QComboBox* combo) { return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0; }

void EstiloGrupo(QGroupBox* grupo, const QString& estilo)
{
    // Restyling costs a new pass over the group's style, so it is skipped when the style is
    // already the one wanted.
    if (grupo->property("estiloGrupo").toString() == estilo)
        return;
    grupo->setProperty("estiloGrupo", estilo);
    // Qt does not apply style sheet rules again when a dynamic property changes. Without unpolish
    // and polish the group would keep its old look.
    grupo->style()->unpolish(grupo);
    grupo->style()->polish(grupo);
}

// An hour edit with the clock button that writes the current time into it.
QWidget* Hora(QWidget* pai, const char* nome, QLineEdit*& edit)
{
    // The caller gets the container to place in its layout; the edit itself comes back through the
    // reference parameter.
    auto* caixa = new QWidget(pai);
    auto* l = new QHBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    edit = Cria<QLineEdit>(caixa, nome);
    // The mask accepts digits only and keeps its colon even when no hour was typed, which
    // PainelProximaFase has to allow for.
    edit->setInputMask(S("99:99;_"));
    edit->setFixedWidth(52);
    auto* agora = new QToolButton(caixa);
    agora->setObjectName(QLatin1String(nome) + S("Agora"));
    agora->setText(T("Agora"));
    agora->setToolTip(T("Hora atual"));
    // The lambda needs its own copy of the pointer, since edit is a reference to the caller's
    // variable. The edit is also the connection's context, so the connection ends with it.
    QLineEdit* alvo = edit;
    QObject::connect(agora, &QToolButton::clicked, alvo,
                     [alvo] { alvo->setText(QTime::currentTime().toString(QStringLiteral("hh:mm"))); });
    l->addWidget(edit);
    l->addWidget(agora);
    return caixa;
}

} // namespace

TExpansoresVaziaDG::TExpansoresVaziaDG(QWidget* parent) : QWidget(parent)
{
    setObjectName(S("expansoresVaziaDG"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(4);
    expAssociarMatrizVazia = new TSecaoExpansivel(S("expAssociarMatrizVazia"), T("Associar matriz vazia a outra fase (F10)"), this);
    expImplantePrecoce = new TSecaoExpansivel(
        S("expImplantePrecoce"), T("Associar matriz vazia (c/ implante precoce na fase anterior) à nova fase do lote (F9)"),
        this);
    coluna->addWidget(expAssociarMatrizVazia);
    coluna->addWidget(expImplantePrecoce);
    // With a Maximum height a section never grows past its content, so a closed one does not take
    // up spare room.
    for (QWidget* w : {static_cast<QWidget*>(expAssociarMatrizVazia), static_cast<QWidget*>(expImplantePrecoce)})
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    CriaProximaFase();
    CriaImplantePrecoce();
    connect(expAssociarMatrizVazia->btnTitulo, &QToolButton::toggled, this,
            [this] { FechaExpanderOposto(expAssociarMatrizVazia); });
    connect(expImplantePrecoce->btnTitulo, &QToolButton::toggled, this, [this] { FechaExpanderOposto(expImplantePrecoce); });
    // Must come after both sections are built, since it touches their widgets. -1 means no
    // diagnosis, so the fields start disabled.
    HabilitaCamposProximaFase(-1);
    LimpaPainelImplantePrecoce();
}

void TExpansoresVaziaDG::CriaProximaFase()
{
    QWidget* area = expAssociarMatrizVazia->AreaCorpo();
    auto* topo = new QHBoxLayout;
    chkCriarProximaIATF = Caixa(area, "chkCriarProximaIATF", "Criar próxima IATF - matriz vazia");
    topo->addWidget(chkCriarProximaIATF);
    topo->addSpacing(16);
    auto* rotuloLote = new QLabel(T("Lote/fase"), area);
    rotuloLote->setObjectName(S("lblLote"));
    topo->addWidget(rotuloLote);
    cbbLote = Cria<QComboBox>(area, "cbbLote");
    cbbLote->setMinimumWidth(260);
    rotuloLote->setBuddy(cbbLote);
    topo->addWidget(cbbLote);
    topo->addStretch();
    expAssociarMatrizVazia->Corpo()->addLayout(topo);

    auto* passos = new QHBoxLayout;
    // The boxes are created on the section's area because the groups do not exist yet. Adding one
    // to a group's layout later makes that group its parent.
    chkImplante = Caixa(area, "chkImplante", "Implante");
    chkLuteolise1 = Caixa(area, "chkLuteolise1", "Luteólise 1");
    chkLuteolise2 = Caixa(area, "chkLuteolise2", "Luteólise 2");
    chkEDFF = Caixa(area, "chkEDFF", "EDFF");
    chkEstOvulatorio = Caixa(area, "chkEstOvulatorio", "Est. ovul.");
    chkRetirada = Caixa(area, "chkRetirada", "Retirada");

    // Implant: hour, use, responsible.
    grbImplante = Cria<QGroupBox>(area, "grbImplante");
    {
        auto* g = new QGridLayout(grbImplante);
        g->setContentsMargins(4, 2, 4, 2);
        g->addWidget(chkImplante, 0, 0, 1, 2);
        g->addWidget(new QLabel(T("Hora"), grbImplante), 1, 0);
        g->addWidget(Hora(grbImplante, "edtHoraImplante", edtHoraImplante), 1, 1);
        g->addWidget(new QLabel(T("Uso"), grbImplante), 2, 0);
        cbbUsoImplante = Cria<QComboBox>(grbImplante, "cbbUsoImplante");
        // The chosen text itself is what PainelProximaFase hands over as the use, so these entries
        // are not translated.
        cbbUsoImplante->addItems({S("Monodose"), S("1"), S("2"), S("3"), S("4"), S("5"), S("ND")});
        cbbUsoImplante->setCurrentIndex(-1);
        g->addWidget(cbbUsoImplante, 2, 1);
        g->addWidget(new QLabel(T("Responsável"), grbImplante), 3, 0);
        cbbRespImplante = Cria<QComboBox>(grbImplante, "cbbRespImplante");
        cbbRespImplante->setMinimumWidth(140);
        g->addWidget(cbbRespImplante, 3, 1);
    }
    passos->addWidget(grbImplante);
    {
        auto* meio = new QVBoxLayout;
        meio->addWidget(chkLuteolise1);
        meio->addWidget(chkLuteolise2);
        meio->addWidget(chkEstOvulatorio);
        meio->addStretch();
        passos->addLayout(meio);
    }
    // Follicular-development stimulus: RB, ECG or none.
    grbEstimuloDes = Cria<QGroupBox>(area, "grbEstimuloDes");
    {
        auto* g = new QVBoxLayout(grbEstimuloDes);
        g->setContentsMargins(4, 2, 4, 2);
        g->addWidget(chkEDFF);
        auto* opcoes = new QHBoxLayout;
        // Check boxes, not radio buttons, because RB and ECG can be ticked together; the
        // connections below make "Nenhum" exclude both.
        chkRBEstimuloDes = Caixa(grbEstimuloDes, "chkRBEstimuloDes", "RB");
        chkECGEstimuloDes = Caixa(grbEstimuloDes, "chkECGEstimuloDes", "ECG");
        chkNenhumEstimuloDes = Caixa(grbEstimuloDes, "chkNenhumEstimuloDes", "Nenhum");
        opcoes->addWidget(chkRBEstimuloDes);
        opcoes->addWidget(chkECGEstimuloDes);
        opcoes->addWidget(chkNenhumEstimuloDes);
        g->addLayout(opcoes);
        g->addStretch();
    }
    passos->addWidget(grbEstimuloDes);
    // Removal: hour, responsible, the implant's status.
    grbRetirada = Cria<QGroupBox>(area, "grbRetirada");
    {
        auto* g = new QGridLayout(grbRetirada);
        g->setContentsMargins(4, 2, 4, 2);
        g->addWidget(chkRetirada, 0, 0, 1, 2);
        g->addWidget(new QLabel(T("Hora"), grbRetirada), 1, 0);
        g->addWidget(Hora(grbRetirada, "edtHoraRetirada", edtHoraRetirada), 1, 1);
        g->addWidget(new QLabel(T("Responsável"), grbRetirada), 2, 0);
        cbbRespRetirada = Cria<QComboBox>(grbRetirada, "cbbRespRetirada");
        cbbRespRetirada->setMinimumWidth(140);
        g->addWidget(cbbRespRetirada, 2, 1);
        auto* status = new QHBoxLayout;
        rbNormalRetirada = Radio(grbRetirada, "rbNormalRetirada", T("Normal"));
        rbPerdaRetirada = Radio(grbRetirada, "rbPerdaRetirada", T("Perda"));
        rbNaoRetirada = Radio(grbRetirada, "rbNaoRetirada", T("Não retirada"));
        rbDesconhecidoRetirada = Radio(grbRetirada, "rbDesconhecidoRetirada", T("Desconhecido"));
        // Laid out in the order of RadiosRetirada, the same order that numbers the status.
        for (QRadioButton* r : RadiosRetirada())
            status->addWidget(r);
        g->addLayout(status, 3, 0, 1, 2);
    }
    passos->addWidget(grbRetirada);
    passos->addStretch();
    expAssociarMatrizVazia->Corpo()->addLayout(passos);

    // The diagnosis is asked for at each toggle, so the fields follow the one current at that
    // moment; an unset callback counts as none.
    connect(chkCriarProximaIATF, &QCheckBox::toggled, this,
            [this] { HabilitaCamposProximaFase(CodigoDiagnostico ? CodigoDiagnostico() : -1); });
    connect(cbbLote, &QComboBox::currentIndexChanged, this, [this] { HabilitaManejosFaseEscolhida(); });
    // Also fires when choosing a phase without an implant unticks the box, so the hour, use and
    // responsible are disabled and the group loses its style.
    connect(chkImplante, &QCheckBox::toggled, this, [this](bool marcado) {
        HabilitaCamposImplante();
        EstiloGrupo(grbImplante, marcado ? S("groupboxstyleimplante") : QString());
    });
    connect(chkEDFF, &QCheckBox::toggled, this, [this](bool marcado) {
        HabilitaEstimuloDesenvolvimento();
        EstiloGrupo(grbEstimuloDes, marcado ? S("groupboxstyleestimulofinal") : QString());
    });
    connect(chkRetirada, &QCheckBox::toggled, this, [this](bool marcado) {
        HabilitaCamposRetirada();
        EstiloGrupo(grbRetirada, marcado ? S("groupboxstyleretirada") : QString());
    });
    // No loop arises: with RB ticked, ticking "Nenhum" unticks RB, and RB's handler ignores a
    // false.
    for (QCheckBox* c : {chkRBEstimuloDes, chkECGEstimuloDes})
        connect(c, &QCheckBox::toggled, this, [this](bool marcado) {
            if (marcado)
                chkNenhumEstimuloDes->setChecked(false);
        });
    connect(chkNenhumEstimuloDes, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) {
            chkRBEstimuloDes->setChecked(false);
            chkECGEstimuloDes->setChecked(false);
        }
    });
}

void TExpansoresVaziaDG::CriaImplantePrecoce()
{
    QWidget* area = expImplantePrecoce->AreaCorpo();
    auto* linha = new QHBoxLayout;
    chkAssociarComImplantePrecoce = Caixa(area, "chkAssociarComImplantePrecoce", "Associar matriz com implante precoce");
    linha->addWidget(chkAssociarComImplantePrecoce);
    linha->addSpacing(12);
    // Holds the variable linha by reference, so it adds to whichever row linha points to at the
    // call. It must be used before linha is given the second row below.
    const auto rotulo = [&](const char* texto, QWidget* campo) {
        auto* l = new QLabel(T(texto), area);
        l->setBuddy(campo);
        linha->addWidget(l);
        linha->addWidget(campo);
        linha->addSpacing(8);
    };
    edtModeloImplantePrecoce = Cria<QLineEdit>(area, "edtModeloImplantePrecoce");
    edtModeloImplantePrecoce->setReadOnly(true);
    edtModeloImplantePrecoce->setMinimumWidth(160);
    rotulo("Modelo", edtModeloImplantePrecoce);
    frameDataImplantePrecoce = new TframeData(area);
    frameDataImplantePrecoce->setObjectName(S("frameDataImplantePrecoce"));
    frameDataImplantePrecoce->lblData->setText(T("Dt. imp. precoce"));
    // The date is shown from the diagnosis and not typed here, like the two read-only edits beside
    // it.
    frameDataImplantePrecoce->HabilitaData(false);
    linha->addWidget(frameDataImplantePrecoce);
    linha->addSpacing(8);
    edtResponsavelImplantePrecoce = Cria<QLineEdit>(area, "edtResponsavelImplantePrecoce");
    edtResponsavelImplantePrecoce->setReadOnly(true);
    edtResponsavelImplantePrecoce->setMinimumWidth(140);
    rotulo("Responsável", edtResponsavelImplantePrecoce);
    linha->addStretch();
    expImplantePrecoce->Corpo()->addLayout(linha);
    linha = new QHBoxLayout;
    linha->addSpacing(24);
    auto* uso = Cria<QGroupBox>(area, "grbUsoImplantePrecoce");
    uso->setTitle(T("Uso"));
    auto* usos = new QHBoxLayout(uso);
    usos->setContentsMargins(4, 2, 4, 2);
    // Names and texts run in parallel with the button array: position 5 is rbUsoNDImplantePrecoce
    // with the text "ND". Adding a use means extending both lists, the array and the loop's limit.
    const char* const nomes[] = {"rbUso1ImplantePrecoce", "rbUso2ImplantePrecoce", "rbUso3ImplantePrecoce",
                                 "rbUso4ImplantePrecoce", "rbUso5ImplantePrecoce", "rbUsoNDImplantePrecoce",
                                 "rbUsoMonodoseImplantePrecoce"};
    const QStringList textos{S("1"), S("2"), S("3"), S("4"), S("5"), S("ND"), S("Monodose")};
    for (int i = 0; i < 7; ++i) {
        rbUsoImplantePrecoce[size_t(i)] = Radio(uso, nomes[i], textos[i]);
        // The use is the cow's as recorded in her phase: shown, not chosen here.
        rbUsoImplantePrecoce[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without this the keyboard could still reach the buttons and change the use.
        rbUsoImplantePrecoce[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        usos->addWidget(rbUsoImplantePrecoce[size_t(i)]);
    }
    linha->addWidget(uso);
    linha->addStretch();
    expImplantePrecoce->Corpo()->addLayout(linha);
    // Ticking fills the fields from the cached diagnosis; unticking, or having no diagnosis,
    // leaves them empty.
    connect(chkAssociarComImplantePrecoce, &QCheckBox::toggled, this,
            [this] { MostraImplantePrecoce(DiagnosticoCache ? DiagnosticoCache() : nullptr); });
}

std::array<QRadioButton*, 4> TExpansoresVaziaDG::RadiosRetirada() const
{
    // The position is the status number PainelProximaFase returns: Normal 0, Perda 1, Não retirada
    // 2, Desconhecido 3. Reordering the list would change the meaning of the result.
    return {rbNormalRetirada, rbPerdaRetirada, rbNaoRetirada, rbDesconhecidoRetirada};
}

void TExpansoresVaziaDG::DefineListas(const TListasEntradaDG& listas)
{
    PreencheCombo(cbbRespImplante, listas.ResponsaveisImplante);
    PreencheCombo(cbbRespRetirada, listas.ResponsaveisRetirada);
    // The models fill no combo; they are kept to turn the early implant's model key into a name.
    m_modelos = listas.Modelos;
}

void TExpansoresVaziaDG::DefineProximasFases(const QList<TFaseProximaDG>& fases)
{
    // Kept in the same order as the combo's items, because the chosen index is used directly on
    // this list.
    m_fases = fases;
    // While the combo is refilled its first item is selected for a moment. Unblocked, that signal
    // would untick the steps that phase lacks before anything was chosen.
    const QSignalBlocker bloqueio(cbbLote);
    cbbLote->clear();
    for (const TFaseProximaDG& f : fases)
        cbbLote->addItem(f.Rotulo, f.CdLoteItem);
    cbbLote->setCurrentIndex(-1);
    HabilitaCamposProximaFase(CodigoDiagnostico ? CodigoDiagnostico() : -1);
}

void TExpansoresVaziaDG::HabilitaCamposProximaFase(int cdDiagnostico)
{
    // All three are needed: a diagnosis, one that is not positive, and the main box ticked. With
    // -1 the fields stay disabled even if the box is ticked. The box itself is not in the list
    // below, so it can still be changed.
    const bool habilita = cdDiagnostico >= 0 && !DiagnosticoPositivo(cdDiagnostico) && chkCriarProximaIATF->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkImplante, chkLuteolise1, chkLuteolise2, chkEDFF, chkEstOvulatorio, chkRetirada, rbNormalRetirada,
             rbPerdaRetirada, rbNaoRetirada, rbDesconhecidoRetirada, cbbUsoImplante, cbbRespImplante, cbbRespRetirada,
             cbbLote, chkRBEstimuloDes, chkECGEstimuloDes, chkNenhumEstimuloDes, edtHoraImplante, edtHoraRetirada})
        w->setEnabled(habilita);
    if (!habilita)
        return;
    // Everything was enabled above, and these calls narrow it down. The phase comes first because
    // it decides which step boxes are enabled, and the other three read that state.
    HabilitaManejosFaseEscolhida();
    HabilitaCamposImplante();
    HabilitaEstimuloDesenvolvimento();
    HabilitaCamposRetirada();
}

void TExpansoresVaziaDG::HabilitaManejosFaseEscolhida()
{
    const int i = cbbLote->currentIndex();
    // With no phase chosen the step boxes stay as the caller left them.
    if (i < 0 || i >= m_fases.size())
        return;
    const TFaseProximaDG& fase = m_fases[i];
    const std::pair<QCheckBox*, M> passos[] = {{chkImplante, M::tmImplante},   {chkLuteolise1, M::tmLuteolise1},
                                               {chkLuteolise2, M::tmLuteolise2}, {chkEstOvulatorio, M::tmEOV},
                                               {chkEDFF, M::tmEDFF},             {chkRetirada, M::tmRetirada}};
    for (const auto& [caixa, manejo] : passos) {
        // A phase has a step when it has a valid date for it. A phase with an implant date but no
        // second luteolysis date leaves chkImplante available and turns chkLuteolise2 off.
        const bool tem = fase.DataManejo(manejo).isValid();
        caixa->setEnabled(tem && chkCriarProximaIATF->isChecked());
        // Disabling alone is not enough: PainelProximaFase reads the tick whether or not the box
        // is enabled, and would still list the step.
        if (!tem)
            caixa->setChecked(false);
    }
}

void TExpansoresVaziaDG::HabilitaCamposImplante()
{
    // A ticked box that is disabled counts as not ticked, so the fields under it are closed as
    // well.
    const bool marcado = chkImplante->isChecked() && chkImplante->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{edtHoraImplante, cbbRespImplante, cbbUsoImplante})
        w->setEnabled(marcado);
}

void TExpansoresVaziaDG::HabilitaEstimuloDesenvolvimento()
{
    // RB, ECG and "Nenhum" open only under an enabled, ticked EDFF box. Their ticks are kept when
    // they are closed.
    const bool marcado = chkEDFF->isChecked() && chkEDFF->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{chkRBEstimuloDes, chkECGEstimuloDes, chkNenhumEstimuloDes})
        w->setEnabled(marcado);
}

void TExpansoresVaziaDG::HabilitaCamposRetirada()
{
    // The four status buttons follow the box too, but a status already chosen stays chosen while
    // they are disabled.
    const bool marcado = chkRetirada->isChecked() && chkRetirada->isEnabled();
    cbbRespRetirada->setEnabled(marcado);
    edtHoraRetirada->setEnabled(marcado);
    for (QRadioButton* r : RadiosRetirada())
        r->setEnabled(marcado);
}

TPainelProximaFaseDG TExpansoresVaziaDG::PainelProximaFase() const
{
    TPainelProximaFaseDG p;
    // The rest is filled in even when this is false, so the caller must look at Criar before using
    // the other fields.
    p.Criar = chkCriarProximaIATF->isChecked();
    p.CdLoteItem = Chave(cbbLote);
    const std::pair<QCheckBox*, M> passos[] = {{chkImplante, M::tmImplante},   {chkLuteolise1, M::tmLuteolise1},
                                               {chkLuteolise2, M::tmLuteolise2}, {chkEDFF, M::tmEDFF},
                                               {chkEstOvulatorio, M::tmEOV},     {chkRetirada, M::tmRetirada}};
    for (const auto& [caixa, manejo] : passos)
        if (caixa->isChecked())
            p.Manejos.Inclui(manejo);
    // Unfilled places are taken out. An empty hour comes down to ":" and is then cleared, while a
    // half-typed one such as "8:" is passed on as it is.
    p.HoraImplante = edtHoraImplante->text().remove(QLatin1Char('_'));
    if (p.HoraImplante.trimmed() == S(":"))
        p.HoraImplante.clear();
    // The use travels as its text, such as "Monodose" or "2", not as a key.
    p.UsoImplante = cbbUsoImplante->currentIndex() >= 0 ? cbbUsoImplante->currentText() : QString();
    p.CdResponsavelImplante = Chave(cbbRespImplante);
    // "Nenhum" has no field of its own: like ticking nothing, it gives false for both RB and ECG.
    p.Rb = chkRBEstimuloDes->isChecked();
    p.Ecg = chkECGEstimuloDes->isChecked();
    p.HoraRetirada = edtHoraRetirada->text().remove(QLatin1Char('_'));
    if (p.HoraRetirada.trimmed() == S(":"))
        p.HoraRetirada.clear();
    p.CdResponsavelRetirada = Chave(cbbRespRetirada);
    const auto radios = RadiosRetirada();
    // Stops at the first checked button. With none checked, StatusRetirada keeps the value it was
    // created with.
    for (int i = 0; i < 4; ++i)
        if (radios[size_t(i)]->isChecked()) {
            p.StatusRetirada = i;
            break;
        }
    return p;
}

void TExpansoresVaziaDG::Foca(TEnumCampoProximaFaseDG campo)
{
    using F = TEnumCampoProximaFaseDG;
    QWidget* alvo = nullptr;
    switch (campo) {
    case F::Lote:
        alvo = cbbLote;
        break;
    case F::RespImplante:
        alvo = cbbRespImplante;
        break;
    case F::HoraImplante:
        alvo = edtHoraImplante;
        break;
    case F::UsoImplante:
        alvo = cbbUsoImplante;
        break;
    case F::RespRetirada:
        alvo = cbbRespRetirada;
        break;
    case F::StatusRetirada:
        // The status has four buttons; the first one takes the focus for the whole group.
        alvo = rbNormalRetirada;
        break;
    case F::Nenhum:
        break;
    }
    // Nenhum sets no target, so the section is not opened and the focus stays where it is.
    if (alvo) {
        // Opened before the focus is set, because a widget hidden in a closed section cannot take
        // it.
        expAssociarMatrizVazia->Abre(true);
        alvo->setFocus(Qt::OtherFocusReason);
    }
}

void TExpansoresVaziaDG::LimpaPainelImplantePrecoce()
{
    edtModeloImplantePrecoce->clear();
    frameDataImplantePrecoce->edtData->clear();
    edtResponsavelImplantePrecoce->clear();
    for (QRadioButton* r : rbUsoImplantePrecoce) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the moment of clearing.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void TExpansoresVaziaDG::MostraImplantePrecoce(const TDiagnostico* d)
{
    // Cleared before any test, so nothing of the diagnosis shown before stays when the new one has
    // no early implant.
    LimpaPainelImplantePrecoce();
    if (!d || !chkAssociarComImplantePrecoce->isChecked() || d->CdModeloImplantePrecoce <= 0)
        return;
    // A model missing from the list leaves the name empty, while the date, responsible and use are
    // still shown.
    for (const auto& [chave, nome] : m_modelos)
        if (chave == d->CdModeloImplantePrecoce)
            edtModeloImplantePrecoce->setText(nome);
    if (d->DataImplantePrecoce.isValid())
        frameDataImplantePrecoce->edtData->setText(FormatoBR::Data(d->DataImplantePrecoce));
    edtResponsavelImplantePrecoce->setText(d->ResponsavelImplantePrecoce);
    // The match is on the button's untranslated text, so "ND" checks the ND button. A use equal to
    // none of the seven texts leaves them all unchecked.
    for (QRadioButton* r : rbUsoImplantePrecoce)
        if (r->text() == d->UsoImplantePrecoce)
            r->setChecked(true);
}

void TExpansoresVaziaDG::FechaExpanderOposto(TSecaoExpansivel* expander)
{
    // The title's signal comes on closing as well. Leaving here stops the chain: opening one
    // section closes the other, whose own signal then finds it closed and does nothing.
    if (!expander->Aberta())
        return;
    if (expander == expImplantePrecoce) {
        expAssociarMatrizVazia->Abre(false);
        // Closing the section would not withdraw the request, since PainelProximaFase reads this
        // box and not whether the section is open.
        chkCriarProximaIATF->setChecked(false);
    } else {
        expImplantePrecoce->Abre(false);
        // Unticking also empties the early implant's fields through the box's own handler.
        chkAssociarComImplantePrecoce->setChecked(false);
    }
}

void TExpansoresVaziaDG::AbreImplantePrecoce()
{
    // Opening first closes the next-phase section and unticks its box; the tick then fills the
    // fields. If the box was already ticked, no signal comes and the fields stay as they are.
    expImplantePrecoce->Abre(true);
    chkAssociarComImplantePrecoce->setChecked(true);
}

void TExpansoresVaziaDG::AbreProximaFase()
{
    // The reverse of the early implant's case: that section is closed and unticked first, then
    // this tick enables the fields according to the current diagnosis.
    expAssociarMatrizVazia->Abre(true);
    chkCriarProximaIATF->setChecked(true);
}
