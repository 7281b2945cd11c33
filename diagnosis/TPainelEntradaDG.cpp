/*
 * Runs the entry of one cow's diagnosis, from a typed number, a tag read at the port or a pick in
 * the search list through to the saved record. Those inputs lead to ValidaMatrizDG, whose result
 * AplicaIdentificacao shows and keeps in CdAnimalAtual and ObjDiagnosticoCache; Proxima refuses to
 * save until both are set. Saving validates, checks the next phase's options, writes, updates the
 * screen's line and empties the panel. Three flags keep the signals in step: m_preenchendo while
 * code fills the fields, BoFlagExitNumero during an identification and m_gravando during a save.
 */
#include "TPainelEntradaDG.h"

#include "TExpansoresVaziaDG.h"
#include "TfrmCadastroDGs.h"
#include "ModeloGradeDG.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfraPesqAnimais.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Excecoes.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/mensagens/Traducoes.h"
#include "diagnosis/regras/GravacaoEntradaDG.h"
#include "diagnosis/regras/ProximaFaseDG.h"
#include "gui/frames/InclusaoPopup.h"
#include "gui/frames/TFrameEditPopup.h"
#include "gui/frames/TframeData.h"
#include "gui/services/FormDefault.h"
#include "gui/services/TTabOrderCustomizado.h"
#include "gui/services/TValidaCampoObrigatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Literals go through UTF-8 because many hold accented letters, which a Latin-1 conversion would
// garble.
QString S(const char* texto) { return QString::fromUtf8(texto); }
// The Portuguese text itself is the key handed to RetornaMensagem, so changing a literal changes
// what is looked up.
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

// The object name is more than a label: CarregaPadroesTela finds a control's stored default by it,
// so renaming a control loses the link to what was stored under the old name.
template <typename W> W* Cria(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// NoFocus goes with read-only so that neither Tab nor a click stops at a field that merely shows
// data.
QLineEdit* Leitura(QWidget* pai, const char* nome, int largura)
{
    auto* e = Cria<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(largura);
    return e;
}

TframeData* DataLeitura(QWidget* pai, const char* nome, const char* rotulo)
{
    auto* f = new TframeData(pai);
    f->setObjectName(QLatin1String(nome));
    f->lblData->setText(T(rotulo));
    f->HabilitaData(false);
    return f;
}

// Signals are blocked while the list is replaced, since clearing and refilling would otherwise
// fire currentIndexChanged and, for cbbDiagAtual, run DiagAtualChange. The key goes in as item
// data, which Seleciona and Chave rely on, and the combo ends with nothing chosen.
void PreencheCombo(QComboBox* combo, const QList<QPair<int, QString>>& itens)
{
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    for (const auto& [chave, nome] : itens)
        combo->addItem(nome, chave);
    combo->setCurrentIndex(-1);
}

// A key of zero or less means no value and empties the choice. A key that is not in the list does
// the same, because findData then returns -1.
void Seleciona(QComboBox* combo, int chave)
{
    combo->setCurrentIndex(chave > 0 ? combo->findData(chave) : -1);
}

// Returns 0 when nothing is chosen, the counterpart of Seleciona, which turns 0 back into no
// choice.
int Chave(const QComboBox* combo) { return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0; }

QDate DataDe(const TframeData* f) { return f->GetData(); }

// An invalid date empties the edit, so passing QDate() is the way to clear one of these fields.
void MostraData(TframeData* f, const QDate& data) { f->edtData->setText(data.isValid() ? FormatoBR::Data(data) : QString()); }

// The screen's reader port closed while another screen reads tags, opened again however
// that screen ends.
class PortaFechada {
public:
    // Remembers whether the port was open, so a port that was already closed, or a null one, is
    // left as it was when the guard ends.
    explicit PortaFechada(TComunicaComPortaSerial* porta) : m_porta(porta)
    {
        m_aberta = m_porta && m_porta->Active();
        if (m_aberta)
            m_porta->Close();
    }
    // Runs on a normal return and on an exception alike. The QPointer turns null if the port
    // object is destroyed while the other screen is up, and nothing is reopened then.
    ~PortaFechada()
    {
        if (m_aberta && m_porta)
            m_porta->Open();
    }

private:
    QPointer<TComunicaComPortaSerial> m_porta;
    bool m_aberta = false;
};

// The animal register opened for cows, and the mode back to none however it ends.
struct ModoCadastroMatrizes {
    // TipoCadastroAnimal is shared with the rest of the program, so the guard must live exactly as
    // long as the register is open; -1 is restored whatever the value was before.
    ModoCadastroMatrizes() { TipoCadastroAnimal = 1; }
    ~ModoCadastroMatrizes() { TipoCadastroAnimal = -1; }
};

} // namespace

// The screen must already have its database connection and its frameDataDG: CriaComponentes hands
// the first to the search list and MontaOrdemTabulacao links the second into the tab order. The
// controls are created first because the tab order points at them.
TPainelEntradaDG::TPainelEntradaDG(TfrmCadastroDGs& tela, QWidget* parent) : QWidget(parent), m_tela(tela)
{
    setObjectName(S("painelEntradaDG"));
    // The panel keeps to its height: the grid below takes the rest of the screen.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    CriaComponentes();
    MontaOrdemTabulacao();
    // Identifica receives this function as its way to register a cow it cannot find; as a
    // replaceable member, it lets the registration step be swapped without touching the
    // identification.
    CadastraMatriz = [this](const QString& numero, const QString& identificacao) {
        return CadastraMatrizPopup(numero, identificacao);
    };
}

// Defined here, where TTabOrderCustomizado is a complete type, as the owning pointer needs in
// order to delete it.
TPainelEntradaDG::~TPainelEntradaDG() = default;

// Builds the controls, then connects them. Signals are connected last, so the values set during
// construction, such as the unselected cbbCiclicidade, trigger no handler.
void TPainelEntradaDG::CriaComponentes()
{
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(4);
    expDiagnosticoIndividual =
        new TSecaoExpansivel(S("expDiagnosticoIndividual"), T("Diagnóstico individual de matrizes"), this);
    coluna->addWidget(expDiagnosticoIndividual);
    expDiagnosticoIndividual->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    Expansores = new TExpansoresVaziaDG(this);
    Expansores->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    coluna->addWidget(Expansores);
    // Both functions read the panel when they are called, not now: cbbDiagAtual does not exist yet
    // at this point, so Expansores must not call them before this method has created it. No choice
    // is reported as -1, unlike CodigoDiagnosticoAtual, which gives 0.
    Expansores->CodigoDiagnostico = [this] { return cbbDiagAtual->currentIndex() >= 0 ? CodigoDiagnosticoAtual() : -1; };
    // The pointer leads into the panel's own cache. It holds until the cache is reset or replaced,
    // which happens at the next identification or clearing, so it must not be kept.
    Expansores->DiagnosticoCache = [this]() -> const TDiagnostico* {
        return ObjDiagnosticoCache ? &*ObjDiagnosticoCache : nullptr;
    };

    QWidget* area = expDiagnosticoIndividual->AreaCorpo();
    // Takes two grid rows, the label in `linha` and the control right under it, and ties them as
    // buddies. The label is returned because the messages of some checks quote its text.
    const auto campo = [&](QGridLayout* grade, int linha, int col, const char* nome, const char* texto, QWidget* w) {
        auto* l = new QLabel(T(texto), area);
        l->setObjectName(QLatin1String(nome));
        l->setBuddy(w);
        grade->addWidget(l, linha, col);
        grade->addWidget(w, linha + 1, col);
        return l;
    };

    // The line of the cow entered.
    auto* entrada = new QGridLayout;
    entrada->setHorizontalSpacing(8);
    entrada->setVerticalSpacing(1);
    FrameNumeroMatriz = new TFrameEditPopup(area);
    FrameNumeroMatriz->setObjectName(S("FrameNumeroMatriz"));
    FrameNumeroMatriz->setFixedSize(140, 44);
    FrameNumeroMatriz->lblTituloCombo->setGeometry(3, 0, 130, 16);
    FrameNumeroMatriz->edtCampo->setGeometry(3, 18, 110, 22);
    FrameNumeroMatriz->btnIncluirCombo->setGeometry(116, 18, 22, 22);
    FrameNumeroMatriz->lblTituloCombo->setText(T("Nº matriz"));
    lblNumeroMatriz = FrameNumeroMatriz->lblTituloCombo;
    FrameNumeroMatriz->PreencheParametrosObrigatorios(S("CDANIMAL"), S("NUMERO"), S("TfrmCadastroAnimal"));
    entrada->addWidget(FrameNumeroMatriz, 0, 0, 2, 1, Qt::AlignBottom);
    chkIdEletronica = new QCheckBox(T("Id. eletrônico"), area);
    chkIdEletronica->setObjectName(S("chkIdEletronica"));
    entrada->addWidget(chkIdEletronica, 0, 1);
    edtIdEletronica = Cria<QLineEdit>(area, "edtIdEletronica");
    edtIdEletronica->setFixedWidth(150);
    edtIdEletronica->setEnabled(false);
    entrada->addWidget(edtIdEletronica, 1, 1);
    edtEscoreAtual = Cria<QLineEdit>(area, "edtEscoreAtual");
    edtEscoreAtual->setFixedWidth(60);
    campo(entrada, 0, 2, "lblEscoreAtual", "ECC atual", edtEscoreAtual);
    cbbDiagAtual = Cria<QComboBox>(area, "cbbDiagAtual");
    cbbDiagAtual->setMinimumWidth(220);
    lblDiagnosticoAtual = campo(entrada, 0, 3, "lblDiagnosticoAtual", "Diagnóstico atual", cbbDiagAtual);
    edtDiasGestacao = Cria<QLineEdit>(area, "edtDiasGestacao");
    edtDiasGestacao->setFixedWidth(60);
    campo(entrada, 0, 4, "lblDiasGestacao", "Dias gest.", edtDiasGestacao);
    cbbResponsavel = Cria<QComboBox>(area, "cbbResponsavel");
    cbbResponsavel->setMinimumWidth(150);
    campo(entrada, 0, 5, "lblResponsavel", "Responsável", cbbResponsavel);
    cbbCiclicidade = Cria<QComboBox>(area, "cbbCiclicidade");
    // The order matters: DiagAtualChange picks an answer by index, and Painel and Proxima pass the
    // index on. 0 is Sim, 1 is Não, 2 is N/I and -1 is no answer.
    cbbCiclicidade->addItems({T("Sim"), T("Não"), T("N/I")});
    cbbCiclicidade->setCurrentIndex(-1);
    cbbCiclicidade->setFixedWidth(70);
    campo(entrada, 0, 6, "lblCiclicidade", "Ciclicidade", cbbCiclicidade);
    btnProxima = new QPushButton(T("Próxima"), area);
    btnProxima->setObjectName(S("btnProxima"));
    // Inside a dialog an auto-default button would be pressed by Enter from another field; here
    // Enter is meant to move along the tab order and reaches Proxima only when the button itself
    // has the focus.
    btnProxima->setAutoDefault(false);
    btnProxima->setMinimumSize(110, 30);
    btnProxima->setStyleSheet(S("QPushButton { background: #005673; color: white; font: 12pt 'DejaVu Sans'; }"
                                "QPushButton:disabled { background: #8aa7b1; }"));
    entrada->setColumnStretch(7, 1);
    expDiagnosticoIndividual->Corpo()->addLayout(entrada);

    auto* nota = new QHBoxLayout;
    auto* rotuloObs = new QLabel(T("Observações"), area);
    rotuloObs->setObjectName(S("lblObservacoes"));
    edtObservacoes = Cria<QLineEdit>(area, "edtObservacoes");
    edtObservacoes->setMaxLength(600);
    rotuloObs->setBuddy(edtObservacoes);
    chkSemConfirmacoes = new QCheckBox(T("Marcar DG como sem confirmações futuras"), area);
    chkSemConfirmacoes->setObjectName(S("chkSemConfirmacoes"));
    nota->addWidget(rotuloObs);
    nota->addWidget(edtObservacoes, 1);
    nota->addSpacing(12);
    nota->addWidget(chkSemConfirmacoes);
    nota->addSpacing(12);
    nota->addWidget(btnProxima);
    expDiagnosticoIndividual->Corpo()->addLayout(nota);

    // What is known of her.
    auto* dados = Cria<QGroupBox>(area, "grbDadosMatriz");
    dados->setTitle(T("Dados da matriz"));
    auto* grade = new QGridLayout(dados);
    grade->setContentsMargins(6, 2, 6, 4);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(1);
    frameDataUltServico = DataLeitura(dados, "frameDataUltServico", "Dt. últ. serviço");
    frameDataDGAtual = DataLeitura(dados, "frameDataDGAtual", "Dt. DG atual");
    frameDataDGAnterior = DataLeitura(dados, "frameDataDGAnterior", "Dt. DG anterior");
    frameDataLibTouro = DataLeitura(dados, "frameDataLibTouro", "Lib. touro");
    // `col` is shared by the loop and the `leitura` helper below. The four date frames take
    // columns 0 to 3 over two rows, so the next reading starts at column 4.
    int col = 0;
    for (TframeData* f : {frameDataUltServico, frameDataDGAtual, frameDataDGAnterior, frameDataLibTouro})
        grade->addWidget(f, 0, col++, 2, 1, Qt::AlignBottom);
    int linha = 0;
    // Captures `linha` and `col` by reference, so changing them moves where the next pair lands,
    // and each call advances one column.
    const auto leitura = [&](const char* nome, const char* texto, QWidget* w) {
        auto* l = new QLabel(T(texto), dados);
        l->setObjectName(QLatin1String(nome));
        grade->addWidget(l, linha, col);
        grade->addWidget(w, linha + 1, col++);
    };
    const auto comboLeitura = [&](const char* nome, int largura) {
        auto* c = Cria<QComboBox>(dados, nome);
        c->setEnabled(false);
        c->setFixedWidth(largura);
        return c;
    };
    cbbDiagAnterior = comboLeitura("cbbDiagAnterior", 190);
    leitura("lblDiagAnterior", "DG anterior", cbbDiagAnterior);
    edtEscoreAnterior = Leitura(dados, "edtEscoreAnterior", 55);
    leitura("lblEscoreAnterior", "ECC ant.", edtEscoreAnterior);
    edtDifDGXIATF = Leitura(dados, "edtDifDGXIATF", 80);
    leitura("lblDifDGXIATF", "Dif. DG X IATF", edtDifDGXIATF);
    // Three readings follow the four dates, so this is 7. The second line ends at column 4, and
    // the stretch goes to the larger of the two, column 7, past the last control of either line.
    const int fim = col;
    // Second line: the pregnancy's origin, the breeds and the bull.
    linha = 2;
    col = 0;
    edtOrigem = Leitura(dados, "edtOrigem", 110);
    leitura("lblOrigem", "Origem", edtOrigem);
    cbbRacaMatriz = comboLeitura("cbbRacaMatriz", 110);
    leitura("lblRacaMatriz", "Raça matriz", cbbRacaMatriz);
    cbbRacaTouro = comboLeitura("cbbRacaTouro", 110);
    leitura("lblRacaTouro", "Raça touro", cbbRacaTouro);
    cbbReprodutor = comboLeitura("cbbReprodutor", 110);
    leitura("lblReprodutor", "Reprodutor", cbbReprodutor);
    grade->setColumnStretch(std::max(fim, col), 1);
    expDiagnosticoIndividual->Corpo()->addWidget(dados);

    // The search list floats over the screen under the edit it searches for.
    fraPesqAnimais1 = new TfraPesqAnimais(m_tela.Banco(), &m_tela);
    fraPesqAnimais1->setObjectName(S("fraPesqAnimais1"));
    fraPesqAnimais1->resize(740, 190);
    fraPesqAnimais1->hide();

    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    // These are the fields whose focus changes and clicks eventFilter watches; one added to its
    // conditions must also be added here.
    for (QWidget* w : std::initializer_list<QWidget*>{numero, edtIdEletronica, edtEscoreAtual, cbbDiagAtual, cbbResponsavel,
                                                      edtDiasGestacao, edtObservacoes})
        w->installEventFilter(this);
    // textEdited fires for typing and not for setText, so filling a field from code does not open
    // the search list.
    connect(numero, &QLineEdit::textEdited, this, [this, numero] { MostraPesquisa(numero); });
    connect(edtIdEletronica, &QLineEdit::textEdited, this, [this] { MostraPesquisa(edtIdEletronica); });
    // textChanged also fires for changes made by code, hence the m_preenchendo test. Emptying the
    // number by hand, or with clear() outside a fill, drops the whole cow, so no data of hers is
    // left beside an empty number.
    connect(numero, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty() && !m_preenchendo)
            LimpaCamposDiagnostico();
    });
    connect(edtIdEletronica, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty() && !m_preenchendo)
            LimpaCamposDiagnostico();
    });
    connect(fraPesqAnimais1, &TfraPesqAnimais::AnimalEscolhido, this, [this] { EscolheDaPesquisa(); });
    // The tab order is rebuilt because the tag edit is part of it only while the box is checked.
    // Focus moves there only once the screen has fully started, and the choice is stored as the
    // default for later openings.
    connect(chkIdEletronica, &QCheckBox::toggled, this, [this](bool marcado) {
        edtIdEletronica->setEnabled(marcado);
        MontaOrdemTabulacao();
        if (marcado) {
            if (m_tela.TelaTotalmenteIniciada())
                edtIdEletronica->setFocus(Qt::OtherFocusReason);
        } else {
            fraPesqAnimais1->hide();
        }
        GravaFormDefault(m_tela.Banco(), chkIdEletronica);
    });
    connect(cbbDiagAtual, &QComboBox::currentIndexChanged, this, [this] { DiagAtualChange(); });
    connect(edtDiasGestacao, &QLineEdit::textChanged, this, [this] { DiasGestacaoChange(); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { Proxima(); });
    // The frame's own handling of the button is removed first; it would otherwise run next to
    // IncluiPeloMais, which calls Incluir itself after closing the port and setting the register's
    // mode.
    disconnect(FrameNumeroMatriz->btnIncluirCombo, nullptr, FrameNumeroMatriz, nullptr);
    connect(FrameNumeroMatriz->btnIncluirCombo, &QToolButton::clicked, this, [this] { IncluiPeloMais(); });
}

// Runs at construction, when the defaults are loaded and whenever chkIdEletronica changes. The
// object is created once and later calls set links on the same one. With the box checked the path
// is number, tag, score, diagnosis, button; without it the number leads straight to the score.
void TPainelEntradaDG::MontaOrdemTabulacao()
{
    if (!ObjTabOrder)
        ObjTabOrder = std::make_unique<TTabOrderCustomizado>(
            [this](QWidget* w, QKeyEvent* e) { return CampoKeyUp(w, e); },
            [this](QWidget* w, QKeyEvent* e) { return CampoKeyDown(w, e); });
    TTabOrderCustomizado& o = *ObjTabOrder;
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    o.AddOrdem(chkIdEletronica, numero, true);
    o.AddOrdem(m_tela.frameDataDG->edtData, numero, true);
    QWidget* ultimo = numero;
    if (chkIdEletronica->isChecked()) {
        o.AddOrdem(numero, edtIdEletronica);
        ultimo = edtIdEletronica;
    }
    o.AddOrdem(ultimo, edtEscoreAtual);
    o.AddOrdem(edtEscoreAtual, cbbDiagAtual);
    // The usual path jumps from the diagnosis to the button, leaving days and notes as a detour
    // that starts after the button and comes back to it.
    o.AddOrdem(cbbDiagAtual, btnProxima);
    o.AddOrdem(btnProxima, edtDiasGestacao);
    o.AddOrdem(edtDiasGestacao, edtObservacoes);
    o.AddOrdem(edtObservacoes, btnProxima, true);
    TExpansoresVaziaDG& x = *Expansores;
    const QList<QWidget*> proxima{x.chkCriarProximaIATF, x.cbbLote,          x.chkImplante,       x.chkLuteolise1,
                                  x.chkLuteolise2,       x.chkEDFF,          x.chkEstOvulatorio,  x.chkRetirada,
                                  x.cbbUsoImplante,      x.edtHoraImplante,  x.cbbRespImplante,   x.chkRBEstimuloDes,
                                  x.chkECGEstimuloDes,   x.chkNenhumEstimuloDes, x.cbbRespRetirada, x.edtHoraRetirada};
    // Each control is linked to the one after it, so the 16 entries give 15 links; the last one,
    // edtHoraRetirada, gets its own link back to the button below.
    for (int i = 0; i + 1 < proxima.size(); ++i)
        o.AddOrdem(proxima[i], proxima[i + 1]);
    o.AddOrdem(x.edtHoraRetirada, btnProxima, true);
    for (QWidget* r : std::initializer_list<QWidget*>{x.rbNaoRetirada, x.rbNormalRetirada, x.rbPerdaRetirada,
                                                      x.rbDesconhecidoRetirada})
        o.AddOrdem(r, btnProxima, true);
}

// Fills cbbDiagAtual and cbbDiagAnterior from the same list, so a code read from one can be shown
// in the other. Existing choices are lost, since PreencheCombo leaves each combo unselected.
void TPainelEntradaDG::DefineListas(const TListasDG& listas, const TListasEntradaDG& entrada)
{
    m_listas = listas;
    PreencheCombo(cbbDiagAtual, listas.Diagnosticos);
    PreencheCombo(cbbDiagAnterior, listas.Diagnosticos);
    PreencheCombo(cbbResponsavel, listas.Responsaveis);
    PreencheCombo(cbbRacaMatriz, entrada.Composicoes);
    PreencheCombo(cbbRacaTouro, entrada.Composicoes);
    PreencheCombo(cbbReprodutor, entrada.Reprodutores);
    Expansores->DefineListas(entrada);
}

// The stored mark is set with signals blocked: the toggled handler would write the default back
// and could move the focus. What that handler does besides, enabling the edit and rebuilding the
// tab order, is therefore repeated here.
void TPainelEntradaDG::CarregaPadroesTela()
{
    if (const auto padrao = CarregaFormDefault(m_tela.Banco(), &m_tela))
        if (TFormDefaultCampos* campo = padrao->Campos().GetCampoDefault(chkIdEletronica->objectName())) {
            const QSignalBlocker bloqueio(chkIdEletronica);
            chkIdEletronica->setChecked(ValorDefaultMarcado(campo->ValorDefaultCampo));
        }
    edtIdEletronica->setEnabled(chkIdEletronica->isChecked());
    MontaOrdemTabulacao();
}

// The earlier port is disconnected before the new one is taken, otherwise its readings would still
// reach the panel. A null port is accepted and leaves the panel without readings.
void TPainelEntradaDG::DefinePorta(TComunicaComPortaSerial* porta)
{
    if (m_porta)
        disconnect(m_porta, nullptr, this, nullptr);
    m_porta = porta;
    if (m_porta)
        connect(m_porta, &TComunicaComPortaSerial::DadosRecebidos, this, &TPainelEntradaDG::LeituraBastao);
}

// Covers both the screen's own work and a save running here. While it holds, keys, tag readings,
// the search list and the leave handling of the edits are held back.
bool TPainelEntradaDG::Ocupado() const { return m_tela.Ocupado() || m_gravando; }

TContextoEntradaDG TPainelEntradaDG::Contexto() const { return m_tela.ContextoEntrada(); }

void TPainelEntradaDG::LeituraBastao()
{
    if (!m_porta)
        return;
    // Every complete line is taken off the port, so that a tag read while the panel could
    // not take it is not delivered later to another cow.
    const QStringList linhas = m_porta->LeIdentificacoes();
    for (const QString& linha : linhas)
        RecebeIdentificacao(linha);
}

// A reading is dropped, not queued, when the panel is busy, disabled or still starting, when an
// identification is running or when the tag edit is off.
void TPainelEntradaDG::RecebeIdentificacao(const QString& linha)
{
    const QString id = linha.trimmed();
    if (id.isEmpty() || Ocupado() || BoFlagExitNumero || !edtIdEletronica->isEnabled() || !isEnabled()
        || !m_tela.TelaTotalmenteIniciada())
        return;
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    // OtherFocusReason marks a focus set by code, which eventFilter uses to keep the search list
    // closed.
    if (!numero->hasFocus() && !edtIdEletronica->hasFocus())
        edtIdEletronica->setFocus(Qt::OtherFocusReason);
    {
        // A second reading replaces the tag; the panel of the cow before is cleared first.
        const QSignalBlocker bloqueio(edtIdEletronica);
        edtIdEletronica->setText(id);
    }
    edtIdEletronica->setFocus(Qt::OtherFocusReason);
    ValidaMatrizDG(edtIdEletronica, true);
    // When the identification leaves the number empty and the tag untouched, the tag's last six
    // characters are offered as a number: 982000123456789 gives 456789. Shorter tags offer
    // nothing.
    if (numero->text().trimmed().isEmpty() && edtIdEletronica->text() == id && id.size() >= 6)
        numero->setText(id.right(6));
    fraPesqAnimais1->hide();
}

// Identifies the cow from the number or, with `porIdentificacao`, from the tag, and hands the
// outcome to AplicaIdentificacao. It can open the register and move the focus, and both can bring
// back the focus handler that calls it; BoFlagExitNumero makes such an inner call return at once.
// The local guard lowers the flag on an exception too, without which no later cow could be
// identified.
void TPainelEntradaDG::ValidaMatrizDG(QLineEdit* edit, bool porIdentificacao)
{
    if (BoFlagExitNumero || edit->text().trimmed().isEmpty())
        return;
    BoFlagExitNumero = true;
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{BoFlagExitNumero};
    fraPesqAnimais1->hide();
    try {
        const TContextoEntradaDG ctx = Contexto();
        MostraData(frameDataDGAtual, ctx.DataRodada);
        // Dropped before the search so that the date of an earlier cow does not survive a failed
        // or refused identification; an accepted one sets it again.
        DataIATFIncIndividual = QDate();
        const TResultadoIdentificacao r =
            IdentificacaoMatrizDG::Identifica(m_tela.Banco(), ctx, m_tela.Linhas(), porIdentificacao,
                                              FrameNumeroMatriz->edtCampo->text(), edtIdEletronica->text(), CadastraMatriz);
        AplicaIdentificacao(r, edit);
    } catch (...) {
        TrataExcecaoAtual();
    }
}

// There are three outcomes: Nada leaves the panel as it stands, a refusal drops the cow held, and
// an acceptance stores her and fills the fields.
void TPainelEntradaDG::AplicaIdentificacao(const TResultadoIdentificacao& r, QLineEdit* edit)
{
    using D = TEnumDesfechoIdentificacao;
    using F = TEnumFocoIdentificacao;
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    if (r.Desfecho == D::Nada)
        return;
    if (!r.NumeroCadastrado.isEmpty())
        UltimoAnimalCadastrado = r.NumeroCadastrado;
    if (r.Desfecho == D::Recusada) {
        // Dropping the cache and the animal code is what keeps a refused cow from being saved,
        // since Proxima asks for both even when her number is still on screen.
        ObjDiagnosticoCache.reset();
        m_anteriorLido.reset();
        CdAnimalAtual = 0;
        if (r.LimpaNumero || r.LimpaIdentificacao || !r.NumeroParaEdicao.isEmpty()) {
            LimpaCamposDiagnostico();
            if (!r.LimpaIdentificacao && !r.LimpaNumero && edit == edtIdEletronica)
                edtIdEletronica->setText(edit->text());
        }
        if (!r.NumeroParaEdicao.isEmpty()) {
            // The number to be corrected is put back after the clearing, which would have erased
            // it.
            m_preenchendo = true;
            numero->setText(r.NumeroParaEdicao);
            m_preenchendo = false;
        }
        if (r.Foco == F::Identificacao && edtIdEletronica->isEnabled())
            edtIdEletronica->setFocus(Qt::OtherFocusReason);
        else
            numero->setFocus(Qt::OtherFocusReason);
        return;
    }
    const TDiagnostico& d = r.Diagnostico;
    // The earlier diagnosis is kept with the cow, phase and date it was read for. Proxima compares
    // those three before using it again, so a change in between leads to it being left out.
    m_anteriorLido = r.Anterior;
    m_vacaAnterior = d.CdAnimal;
    m_faseAnterior = r.FaseAnterior;
    m_dataAnterior = d.DataDiagnosticoAtual;
    // Set before the fields are filled, because PreencheCamposDiagnostico ends in
    // AtualizaOrigemPrenhez, which uses this code and would otherwise look the cow up by number.
    CdAnimalAtual = r.CdAnimalAtual;
    CodigoLoteItemOrigemIncIndividual = d.CdLoteItemOrigem;
    CodigoLoteItemOrigemDGIncIndividual = d.CdLoteItemOrigemDG;
    DataNascimentoAtual = d.DataNascimento;
    ObjDiagnosticoCache = d;
    PreencheCamposDiagnostico(d);
    DataIATFIncIndividual = r.DataIATFIncIndividual;
    if (r.Foco == F::Diagnostico)
        cbbDiagAtual->setFocus(Qt::OtherFocusReason);
    else
        edtEscoreAtual->setFocus(Qt::OtherFocusReason);
}

// Fills the panel from a diagnosis already loaded. The flag silences the handlers for emptied
// edits and for the gestation days while the values go in. The guard sets it to false at the end,
// not to its former value, so this must not be called from a stretch that still needs the flag
// raised.
void TPainelEntradaDG::PreencheCamposDiagnostico(const TDiagnostico& d)
{
    m_preenchendo = true;
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{m_preenchendo};
    Seleciona(cbbDiagAnterior, d.CdDiagnosticoAnterior);
    MostraData(frameDataDGAnterior, d.DataDiagnosticoAnterior);
    edtEscoreAnterior->setText(d.EscoreAnterior > 0 ? FormatoBR::Numero(d.EscoreAnterior) : QString());
    // A tag typed or read into the focused edit stays when the cow has none on record; in other
    // cases the edit shows her recorded tag, even if empty.
    if (!d.IdentificacaoEletronica.isEmpty() || !edtIdEletronica->hasFocus())
        edtIdEletronica->setText(d.IdentificacaoEletronica);
    FrameNumeroMatriz->edtCampo->setText(d.NumeroMatriz);
    Seleciona(cbbRacaMatriz, d.CdRacaMatriz);
    Seleciona(cbbRacaTouro, d.CdRacaTouro);
    Seleciona(cbbReprodutor, d.CdReprodutor);
    MostraData(frameDataLibTouro, d.DataLibTouro);
    // Emptied first, so that a cow without an IATF date does not show the last service of the one
    // before.
    MostraData(frameDataUltServico, QDate());
    const CargaMatrizDG::TExibicaoMatriz exibicao = CargaMatrizDG::PreparaExibicao(m_tela.Banco(), Contexto(), d);
    if (d.DataIATF.isValid()) {
        MostraData(frameDataUltServico, d.DataIATF);
        if (exibicao.DiasSugeridos)
            edtDiasGestacao->setText(QString::number(*exibicao.DiasSugeridos));
    }
    // A null pointer tells Expansores that there is no IATF date to work from.
    Expansores->MostraImplantePrecoce(d.DataIATF.isValid() ? &d : nullptr);
    if (exibicao.EscoreUltimoMovimento)
        edtEscoreAtual->setText(FormatoBR::Numero(*exibicao.EscoreUltimoMovimento, S("#0.00")));
    edtObservacoes->setText(exibicao.ObservacaoUltimoMovimento);
    edtDifDGXIATF->setText(QString::number(d.DiasDiferencaEntreIATFXDG()));
    // Last on purpose: the origin is worked out from the bull, the gestation days and the day
    // difference as they now stand in the fields.
    AtualizaOrigemPrenhez();
}

// Emptying the number or the tag would call this method again through textChanged; the raised flag
// prevents that. cbbResponsavel, cbbCiclicidade and chkSemConfirmacoes are not touched, so their
// values carry over to the next cow.
void TPainelEntradaDG::LimpaCamposDiagnostico()
{
    m_preenchendo = true;
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{m_preenchendo};
    for (QLineEdit* e : {FrameNumeroMatriz->edtCampo, edtIdEletronica, edtEscoreAnterior, edtEscoreAtual, edtDifDGXIATF,
                         edtDiasGestacao, edtObservacoes, edtOrigem})
        e->clear();
    for (QComboBox* c : {cbbRacaMatriz, cbbRacaTouro, cbbReprodutor, cbbDiagAtual, cbbDiagAnterior})
        c->setCurrentIndex(-1);
    for (TframeData* f : {frameDataUltServico, frameDataDGAtual, frameDataDGAnterior, frameDataLibTouro})
        f->edtData->clear();
    CdAnimalAtual = 0;
    ObjDiagnosticoCache.reset();
    m_anteriorLido.reset();
    Expansores->LimpaPainelImplantePrecoce();
    // Called outright because currentIndexChanged does not fire when the diagnosis was already
    // unselected.
    Expansores->HabilitaCamposProximaFase(-1);
}

int TPainelEntradaDG::CodigoDiagnosticoAtual() const { return Chave(cbbDiagAtual); }

// Takes a copy of the fields as they stand. Proxima takes it before saving and still uses it to
// update the line afterwards, so it has to be read before the panel is cleared.
TPainelDG TPainelEntradaDG::Painel() const
{
    TPainelDG p;
    p.Numero = FrameNumeroMatriz->edtCampo->text().trimmed();
    p.Identificacao = edtIdEletronica->text().trimmed();
    p.CdAnimalAtual = CdAnimalAtual;
    p.CdLoteItemOrigemIncIndividual = CodigoLoteItemOrigemIncIndividual;
    p.CdLoteItemOrigemDGIncIndividual = CodigoLoteItemOrigemDGIncIndividual;
    p.DataNascimentoAtual = DataNascimentoAtual;
    p.CdDiagnosticoAtual = Chave(cbbDiagAtual);
    p.CdDiagnosticoAnterior = Chave(cbbDiagAnterior);
    p.DiasGestacao = edtDiasGestacao->text();
    p.DataDGAtual = DataDe(frameDataDGAtual);
    p.DataDGAnterior = DataDe(frameDataDGAnterior);
    p.DataUltimoServico = DataDe(frameDataUltServico);
    p.DataLibTouro = DataDe(frameDataLibTouro);
    p.EscoreAtual = edtEscoreAtual->text();
    p.EscoreAnterior = edtEscoreAnterior->text();
    p.Observacao = edtObservacoes->text();
    p.CdResponsavel = Chave(cbbResponsavel);
    p.Ciclicidade = cbbCiclicidade->currentIndex();
    p.SemConfirmacao = chkSemConfirmacoes->isChecked();
    p.AssociaImplantePrecoce = Expansores->chkAssociarComImplantePrecoce->isChecked();
    // The origin is recovered from the displayed text, so the three texts here must match those
    // written by AtualizaOrigemPrenhez, both passed through T. An empty field matches none and
    // leaves Origem without a value.
    const QString origem = edtOrigem->text();
    if (origem == T("IATF"))
        p.Origem = 0;
    else if (origem == T("Repasse"))
        p.Origem = 1;
    else if (origem == T("IA convencional"))
        p.Origem = 2;
    return p;
}

bool TPainelEntradaDG::ValidaDataCabecalhoDG()
{
    QLineEdit* data = m_tela.frameDataDG->edtData;
    QString texto = data->text().trimmed();
    // The slashes are removed before the test so that an edit holding nothing but its date
    // separators counts as empty and gets MSG12. Text that remains but does not form a valid date
    // gets MSG9 further down.
    if (texto.remove(QLatin1Char('/')).trimmed().isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {T("Data do diagnóstico")}));
        data->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!m_tela.frameDataDG->GetData().isValid()) {
        ExibeMensagem(RetornaMensagem(S("MSG9")));
        data->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TPainelEntradaDG::ValidaDiagnosticoAtual()
{
    if (cbbDiagAtual->currentIndex() >= 0)
        return true;
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {lblDiagnosticoAtual->text()}));
    cbbDiagAtual->setFocus(Qt::OtherFocusReason);
    return false;
}

// Runs for a choice by the user and for changes made by code. With nothing chosen, or during a
// fill, it skips the calculations and just tells Expansores which next-phase fields apply, -1
// standing for no diagnosis.
void TPainelEntradaDG::DiagAtualChange()
{
    const int codigo = CodigoDiagnosticoAtual();
    if (codigo > 0 && !m_preenchendo) {
        const TContextoEntradaDG ctx = Contexto();
        const auto calculo = CargaMatrizDG::CalculaDiasGestacao(m_tela.Banco(), ctx, codigo, CdAnimalAtual,
                                                                DataDe(frameDataUltServico), ctx.DataRodada);
        {
            // The flag keeps DiasGestacaoChange from checking days the program has just
            // calculated; the origin, which that handler would also refresh, is updated a few
            // lines below. A missing, zero or negative result empties the field.
            m_preenchendo = true;
            edtDiasGestacao->setText(calculo.Dias && *calculo.Dias > 0 ? QString::number(*calculo.Dias) : QString());
            m_preenchendo = false;
        }
        if (calculo.EscoreAnterior)
            edtEscoreAnterior->setText(FormatoBR::Numero(*calculo.EscoreAnterior, S("#0.00")));
        AtualizaOrigemPrenhez();
        // Suggests an answer by diagnosis code: 1 to 4 give index 2 (N/I), 5 gives index 0 (Sim)
        // and higher codes give index 1 (Não). The user can still change it, but another diagnosis
        // overwrites the change.
        cbbCiclicidade->setCurrentIndex(codigo <= 4 ? 2 : codigo == 5 ? 0 : 1);
    }
    Expansores->HabilitaCamposProximaFase(cbbDiagAtual->currentIndex() >= 0 ? codigo : -1);
}

// Runs at each change of the text, so typing 45 checks 4 first and then 45. Empty, non-numeric and
// non-positive text skips the check and just refreshes the origin.
void TPainelEntradaDG::DiasGestacaoChange()
{
    if (m_preenchendo)
        return;
    const auto dias = FormatoBR::LeInteiro(edtDiasGestacao->text().trimmed());
    if (dias && *dias > 0) {
        const int dif = FormatoBR::LeInteiro(edtDifDGXIATF->text().trimmed()).value_or(0);
        // Starts as accepted, so when the check itself fails with an exception the error is shown
        // and the typed days stay.
        bool aceito = true;
        try {
            aceito = ValidacaoDiagnosticoDG::ValidaDiasGestacao(m_tela.Banco(), Contexto(), CdAnimalAtual, int(*dias), dif,
                                                               DataDe(frameDataUltServico));
        } catch (...) {
            TrataExcecaoAtual();
        }
        if (!aceito) {
            // Clearing fires textChanged again; the flag turns that inner call away, and the
            // origin is refreshed once at the end.
            m_preenchendo = true;
            edtDiasGestacao->clear();
            m_preenchendo = false;
        }
    }
    AtualizaOrigemPrenhez();
}

// Emptied first, so a diagnosis that is not positive ends with no origin at all. Unreadable days
// or difference count as 0.
void TPainelEntradaDG::AtualizaOrigemPrenhez()
{
    edtOrigem->clear();
    const int codigo = CodigoDiagnosticoAtual();
    if (!DiagnosticoPositivo(codigo))
        return;
    const TContextoEntradaDG ctx = Contexto();
    const int dias = FormatoBR::LeInteiro(edtDiasGestacao->text().trimmed()).value_or(0);
    const int dif = FormatoBR::LeInteiro(edtDifDGXIATF->text().trimmed()).value_or(0);
    // With no cow identified yet the typed number is looked up, so an origin can be shown before
    // the identification.
    const int vaca = CdAnimalAtual > 0 ? CdAnimalAtual : LocalizaAnimalPorNumero(m_tela.Banco(), FrameNumeroMatriz->edtCampo->text());
    const int origem = CargaMatrizDG::RetornaOrigemPrenhez(m_tela.Banco(), codigo, vaca, ctx.CdEstacao, Chave(cbbReprodutor),
                                                           dias, dif, ctx.DataRodada);
    static const char* const textos[] = {"IATF", "Repasse", "IA convencional"};
    // The clamp keeps the index inside the three texts: a result of -1 shows as IATF and 3 as IA
    // convencional.
    edtOrigem->setText(T(textos[std::clamp(origem, 0, 2)]));
}

// An empty score is accepted. Text that is not a number is refused and left as typed; a number is
// rewritten with two decimals before ValidaEscore judges it, so a refused score also appears
// reformatted.
bool TPainelEntradaDG::FormataEscore()
{
    const QString texto = edtEscoreAtual->text().trimmed();
    if (texto.isEmpty())
        return true;
    const auto valor = FormatoBR::LeNumero(texto);
    if (!valor) {
        ExibeMensagem(RetornaMensagem(S("MSG9")));
        return false;
    }
    edtEscoreAtual->setText(FormatoBR::Numero(*valor, S("#0.00")));
    return ValidaEscore(*valor);
}

// Saves the cow on the panel. All the checks come before the write, and each one that fails
// returns with the fields intact or the focus on what to correct.
void TPainelEntradaDG::Proxima()
{
    if (Ocupado() || BoFlagExitNumero)
        return;
    // Raised before the first check because the messages shown on the way move the focus; with the
    // panel busy, eventFilter ignores those moves and a second press returns at once. The guard
    // lowers it on each way out.
    m_gravando = true;
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{m_gravando};
    try {
        TValidaCampoObrigatorio obrigatorios(&m_tela);
        if (!obrigatorios.Validar(9) || !ValidaDataCabecalhoDG() || !ValidaDiagnosticoAtual())
            return;
        QLineEdit* numero = FrameNumeroMatriz->edtCampo;
        if (numero->text().trimmed().isEmpty()) {
            ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG42")), {lblNumeroMatriz->text()}));
            numero->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Clearing the number runs its textChanged handler, which empties the rest of the panel,
        // so the repeated cow's data goes with it.
        if (IdentificacaoMatrizDG::MatrizJaDiagnosticada(m_tela.Linhas(), numero->text())) {
            ExibeMensagem(RetornaMensagem(S("MSG129")));
            numero->clear();
            numero->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The cached cow must be the one whose number is on screen, letter case aside: A12 cached
        // and a12 typed are the same, A12 and A13 are not. This catches a number edited after the
        // identification. The press then identifies and stops, and another press is needed to
        // save.
        if (CdAnimalAtual <= 0 || !ObjDiagnosticoCache
            || ObjDiagnosticoCache->NumeroMatriz.compare(numero->text().trimmed(), Qt::CaseInsensitive) != 0) {
            // A number typed and not yet identified: the cow is identified first.
            m_gravando = false;
            ValidaMatrizDG(numero, false);
            return;
        }
        if (!FormataEscore()) {
            edtEscoreAtual->setFocus(Qt::OtherFocusReason);
            return;
        }
        Conexao& banco = m_tela.Banco();
        const TContextoEntradaDG ctx = Contexto();
        const TPainelDG painel = Painel();
        TDiagnostico d = ValidacaoDiagnosticoDG::MontaDiagnostico(banco, ctx, painel, m_tela.Linhas());
        // Emptied at the start as well as at the exits below, since an exception during validation
        // skips those and would leave an earlier attempt's requests behind.
        Pedidos.Limpa();
        // The earlier diagnosis read at identification is reused only for the same cow, date and
        // phase. The phase is the one of origin when there is one, otherwise the current one: with
        // CdLoteItemOrigemDG at 0 and the context at 42, the stored phase must be 42. On a
        // mismatch a null pointer is passed instead.
        const bool anteriorValido = m_anteriorLido && m_vacaAnterior == d.CdAnimal && m_dataAnterior == d.DataDiagnosticoAtual
                                    && m_faseAnterior == (d.CdLoteItemOrigemDG > 0 ? d.CdLoteItemOrigemDG : ctx.CdLoteItem);
        const TValidacaoDG validacao = ValidacaoDiagnosticoDG::ValidaDadosDG(
            banco, ctx, d, true, painel.Origem && *painel.Origem == 1, Pedidos,
            anteriorValido ? &*m_anteriorLido : nullptr);
        if (!validacao.Valido) {
            Pedidos.Limpa();
            if (validacao.Foco == TEnumCampoDG::DiasGestacao)
                edtDiasGestacao->setFocus(Qt::OtherFocusReason);
            return;
        }
        const TMapaCamposFaseDG mapa = ProximaFaseDG::CarregaMapaCamposObrigatoriosPorFase();
        const TChecagemVaziaDG vazia = ProximaFaseDG::VerificaOpcoes(
            banco, ctx, d.CdAnimal, painel.CdDiagnosticoAtual, Expansores->PainelProximaFase(), mapa,
            painel.AssociaImplantePrecoce);
        if (!vazia.Valido) {
            Pedidos.Limpa();
            Expansores->Foca(vazia.Foco);
            return;
        }
        GravacaoEntradaDG::TPedidoGravacaoDG pedido;
        pedido.RemoveSemConfirmacaoDe = validacao.RemoveSemConfirmacaoDe;
        pedido.Plano = vazia.Plano;
        pedido.ProximaFase = Expansores->PainelProximaFase();
        pedido.Escore = edtEscoreAtual->text();
        pedido.Ciclicidade = cbbCiclicidade->currentIndex();
        // Has its own handler so that a failed write returns before the line is updated and the
        // fields are cleared.
        try {
            GravacaoEntradaDG::Grava(banco, ctx, d, Pedidos, pedido);
        } catch (...) {
            // Nothing was saved: the panel keeps the cow as she was entered.
            Pedidos.Limpa();
            TrataExcecaoAtual();
            return;
        }
        Pedidos.Limpa();
        // Counted before the update, so the comparison after it can tell the screen whether the
        // list changed size or an existing line was just refreshed.
        const int linhas = m_tela.Linhas().Quantidade();
        const int indice = GravacaoEntradaDG::AtualizaLinhaAposGravar(banco, ctx, m_tela.Linhas(), m_tela.CheckList, d, painel);
        m_tela.AposGravarLinha(indice, m_tela.Linhas().Quantidade() != linhas);
        DataIATFIncIndividual = QDate();
        UltimoAnimalCadastrado.clear();
        LimpaCamposDiagnostico();
        FocaEntrada();
    } catch (...) {
        TrataExcecaoAtual();
    }
}

// Returns to the way of entry in use, so a run of tags or of numbers can go on without the mouse.
void TPainelEntradaDG::FocaEntrada()
{
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    if (chkIdEletronica->isChecked() && edtIdEletronica->isEnabled())
        edtIdEletronica->setFocus(Qt::OtherFocusReason);
    else if (numero->isEnabled())
        numero->setFocus(Qt::OtherFocusReason);
}

// Tells the caller whether there was a list to hide, so that one key can first close the list and
// act otherwise when none is open.
bool TPainelEntradaDG::EscondePesquisa()
{
    if (!fraPesqAnimais1->isVisible())
        return false;
    fraPesqAnimais1->hide();
    return true;
}

// Does nothing unless the edit has the focus, so a late call cannot open the list under a field
// already left. mapTo needs the edit to be inside the screen; the point (0, height) is its lower
// left corner, which puts the list right below it.
void TPainelEntradaDG::MostraPesquisa(QLineEdit* edit)
{
    if (!edit->hasFocus() || Ocupado())
        return;
    fraPesqAnimais1->FrameShow();
    fraPesqAnimais1->move(edit->mapTo(&m_tela, QPoint(0, edit->height())));
    fraPesqAnimais1->raise();
    fraPesqAnimais1->PesquisaAnimal(edit->text(), edit == edtIdEletronica ? TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr
                                                                          : TEnumTipoBuscaAnimal::tpaBuscaPeloNumero);
}

void TPainelEntradaDG::EscolheDaPesquisa()
{
    const TAnimalPesquisado* a = fraPesqAnimais1->AnimalAtual();
    fraPesqAnimais1->hide();
    if (!a)
        return;
    // Without the flag, choosing an animal that has no tag would empty the tag edit, and its
    // handler would clear the panel before the number is set.
    m_preenchendo = true;
    edtIdEletronica->setText(a->IdentificacaoEletronica);
    FrameNumeroMatriz->edtCampo->setText(a->Numero);
    m_preenchendo = false;
    ValidaMatrizDG(FrameNumeroMatriz->edtCampo, false);
    // Overrides the focus chosen by the identification: a cow picked from the list goes on at the
    // score.
    if (CdAnimalAtual > 0)
        edtEscoreAtual->setFocus(Qt::OtherFocusReason);
}

// Opens the register with number and tag already filled and returns the saved number, or an empty
// text when nothing was saved. The two guards end in reverse order, so the mode is restored before
// the port reopens. The parameter list is passed by address and has to outlive the call.
QString TPainelEntradaDG::AbreCadastroMatriz(const QString& numero, const QString& identificacao)
{
    const PortaFechada porta(m_tela.ComPortaSerial);
    const ModoCadastroMatrizes modo;
    QStringList parametros{S("NUMERO"), S("NUMERO=") + numero, S("IDENTIFICACAOELETRONICA"),
                           S("IDENTIFICACAOELETRONICA=") + identificacao};
    TPopupInclusao argumento;
    argumento.ChaveValor = {S("CDANIMAL"), S("NUMERO")};
    argumento.ListaParams = &parametros;
    TPopupInclusao salvo;
    if (!ExecutaPopupCadastro(S("TfrmCadastroAnimal"), argumento, salvo))
        return {};
    return salvo.ChaveValor.Valor;
}

// Runs inside Identifica, while BoFlagExitNumero is raised, so the focus changes caused by the
// register start no second identification. An empty result tells the caller that no cow was
// registered.
QString TPainelEntradaDG::CadastraMatrizPopup(const QString& numero, const QString& identificacao)
{
    const QString cadastrado = AbreCadastroMatriz(numero, identificacao);
    if (cadastrado.isEmpty())
        return {};
    UltimoAnimalCadastrado = cadastrado;
    m_preenchendo = true;
    FrameNumeroMatriz->edtCampo->setText(cadastrado);
    m_preenchendo = false;
    return cadastrado;
}

void TPainelEntradaDG::IncluiPeloMais()
{
    if (Ocupado())
        return;
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    const QString antes = numero->text().trimmed();
    {
        const PortaFechada porta(m_tela.ComPortaSerial);
        const ModoCadastroMatrizes modo;
        try {
            FrameNumeroMatriz->Incluir();
        } catch (...) {
            TrataExcecaoAtual();
            return;
        }
    }
    const QString depois = numero->text().trimmed();
    // An empty or unchanged number is taken as nothing added, and the cow already on the panel
    // stays.
    if (depois.isEmpty() || depois == antes)
        return;
    try {
        // Loads the new cow directly, without Identifica, so m_anteriorLido is not refreshed here;
        // the comparison of cow, phase and date in Proxima keeps another cow's earlier diagnosis
        // from being used.
        const auto d = CargaMatrizDG::CarregaDiagnosticoMatriz(m_tela.Banco(), Contexto(), false, depois);
        CodigoLoteItemOrigemIncIndividual = 0;
        CodigoLoteItemOrigemDGIncIndividual = 0;
        if (!d || d->CdAnimal <= 0) {
            LimpaCamposDiagnostico();
            return;
        }
        // Code, birth date and cache are set together before the fields are filled, giving Proxima
        // the same state an accepted identification leaves.
        CdAnimalAtual = d->CdAnimal;
        DataNascimentoAtual = d->DataNascimento;
        ObjDiagnosticoCache = *d;
        MostraData(frameDataDGAtual, Contexto().DataRodada);
        PreencheCamposDiagnostico(*d);
        cbbDiagAtual->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        TrataExcecaoAtual();
    }
}

// Returns true where the key needs no further handling. While the panel is busy all keys end here,
// so none moves the focus or starts another save.
bool TPainelEntradaDG::CampoKeyDown(QWidget* controle, QKeyEvent* evento)
{
    if (Ocupado())
        return true;
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    const int tecla = evento->key();
    if ((tecla == Qt::Key_Down) && (controle == numero || controle == edtIdEletronica) && fraPesqAnimais1->isVisible()) {
        // Into the list without the edits' leave handling.
        m_indoParaLista = true;
        fraPesqAnimais1->Grid1->setFocus(Qt::OtherFocusReason);
        m_indoParaLista = false;
        fraPesqAnimais1->Grid1KeyDown(Qt::Key_Down);
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (controle == btnProxima) {
            Proxima();
            return true;
        }
        if (!ObjTabOrder->GetProximoCampo(controle))
            return false;
        // Enter does not leave a combo with nothing chosen; Tab is handled further down without
        // this condition.
        if (auto* combo = qobject_cast<QComboBox*>(controle); combo && combo->currentIndex() < 0)
            return true;
        if (controle == numero && !numero->text().trimmed().isEmpty())
            ValidaMatrizDG(numero, false);
        else if (controle == edtIdEletronica && !edtIdEletronica->text().trimmed().isEmpty())
            ValidaMatrizDG(edtIdEletronica, true);
        fraPesqAnimais1->hide();
        // An accepted cow already has the focus on the score or the diagnosis; moving once more
        // would skip that field.
        if (!controle->hasFocus())
            return true;  // the identification moved on already
        if (controle == edtEscoreAtual && !FormataEscore())
            return true;
        // A filled number goes straight to the score, passing over the tag edit that comes next in
        // the tab order while chkIdEletronica is checked.
        if (controle == numero && !numero->text().trimmed().isEmpty())
            edtEscoreAtual->setFocus(Qt::TabFocusReason);
        else
            ObjTabOrder->FocaProximoCampo(controle);
        return true;
    }
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the modifier, so both are accepted.
    // It comes before the plain Tab test, which would take the second form as a forward move.
    if (tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && (evento->modifiers() & Qt::ShiftModifier)))
        return ObjTabOrder->FocaCampoAnterior(controle);
    if (tecla == Qt::Key_Tab) {
        if (controle == edtEscoreAtual && !FormataEscore())
            return true;
        return ObjTabOrder->FocaProximoCampo(controle);
    }
    return false;
}

bool TPainelEntradaDG::CampoKeyUp(QWidget*, QKeyEvent*) { return false; }

// Handles what the key functions cannot see: entering and leaving a field by any route, and
// clicks. Apart from the refused clicks, events go on to the control as usual.
bool TPainelEntradaDG::eventFilter(QObject* objeto, QEvent* evento)
{
    QLineEdit* numero = FrameNumeroMatriz->edtCampo;
    const bool ehNumero = objeto == numero;
    const bool ehIdentificacao = objeto == edtIdEletronica;
    switch (evento->type()) {
    case QEvent::FocusIn:
        if ((ehNumero || ehIdentificacao) && !Ocupado()) {
            auto* edit = static_cast<QLineEdit*>(objeto);
            // The list opens when the user comes back to a filled edit by Tab or mouse, but not
            // for a focus set by code, which uses OtherFocusReason throughout this class.
            if (!edit->text().isEmpty() && !BoFlagExitNumero && !m_preenchendo
                && static_cast<QFocusEvent*>(evento)->reason() != Qt::OtherFocusReason)
                MostraPesquisa(edit);
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        // A message box, another window or a combo's drop-down takes the focus without the user
        // having left the field, so those reasons start no identification.
        if (m_indoParaLista || razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || Ocupado())
            break;
        // For the number, an open list is the sign that it is being searched; passing through with
        // the list closed does not identify the cow again. The tag edit has no such condition and
        // is identified on each exit with text in it.
        if (ehNumero && fraPesqAnimais1->isVisible() && !fraPesqAnimais1->Grid1->hasFocus()
            && !numero->text().trimmed().isEmpty())
            ValidaMatrizDG(numero, false);
        else if (ehIdentificacao)
            ValidaMatrizDG(edtIdEletronica, true);
        else if (objeto == edtEscoreAtual && !FormataEscore())
            QMetaObject::invokeMethod(edtEscoreAtual, [e = edtEscoreAtual] { e->setFocus(); }, Qt::QueuedConnection);
        break;
    }
    case QEvent::MouseButtonPress:
        // Nothing of a cow is entered before the round's date.
        if (ehNumero || ehIdentificacao || objeto == cbbDiagAtual || objeto == edtEscoreAtual || objeto == cbbResponsavel
            || objeto == edtDiasGestacao || objeto == edtObservacoes) {
            // Returning true swallows the click, so the field does not get it and the focus stays
            // where the failed check put it.
            if (!ValidaDataCabecalhoDG())
                return true;
            // These four fields also need a diagnosis: a click on the score with none chosen shows
            // the message and goes to cbbDiagAtual. Number, tag and the diagnosis itself come
            // earlier in the entry and ask for the date alone.
            if ((objeto == cbbResponsavel || objeto == edtDiasGestacao || objeto == edtObservacoes
                 || objeto == edtEscoreAtual)
                && !ValidaDiagnosticoAtual())
                return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}
