/*
 * Lets the user edit a farm's settings row: the day limits between dates, the batch and gestation
 * figures, the default season, the animal sort order and the stick reader's port. Bound controls
 * write to cdsConfiguracao by themselves, while the sort order and the selected port are copied by
 * hand and use ChangeCamposSemBinding to start an edit. Saving validates, posts and applies the
 * row, then configures the program's port; until then port changes stay on PortaTeste. The service
 * host follows a separate path: it goes to the general database when its field is left.
 */
#include "TfrmConfiguracoes.h"

#include "core/dominio/ConsultasConfiguracao.h"

#include "gui/services/AberturaTelas.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/services/TListaImagens.h"
#include "app/TfrmTesteBastao.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "gui/services/ligacoes/LigacaoCheckBox.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/dataset/TQueryDataSet.h"
#include "gui/frames/FormataComponentes.h"
#include "app/TfrmConfiguracaoPorta.h"
#include "core/inicio/UrlsServico.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/versoes/VersoesAte40.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row of the limits grid. The column suffix serves twice: it completes the names of the two
// database columns and those of the two edits.
struct ParLimite {
    const char* rotulo;
    const char* coluna; // after MINDIASENTRE / MAXDIASENTRE
};

// The order here is the order on the screen. Each entry needs both of its columns, minimum and
// maximum, in the result of ConsultasConfiguracao::Parametros, because the constructor binds the
// two edits to them.
const ParLimite ParesLimite[] = {
    {"Entre dt. implante e dt. luteólise 1", "IMPLANTEELUT1"},
    {"Entre dt. implante e dt. luteólise 2", "IMPLANTEELUT2"},
    {"Entre dt. implante e dt. estím. de desenv. folicular fin.", "IMPLANTEEEDF"},
    {"Entre dt. implante e dt. estímulo ovulatório", "IMPLANTEEEOV"},
    {"Entre dt. implante e dt. retirada", "IMPLANTEERETIRADA"},
    {"Entre dt. implante e dt. IATF", "IMPLANTEEIATF"},
    {"Entre dt. luteólise 1 e dt. luteólise 2", "LUT1ELUT2"},
    {"Entre dt. luteólise 1 e dt. estím. ovulatório", "LUT1EEOV"},
    {"Entre dt. luteólise 1 e dt. retirada", "LUT1ERETIRADA"},
    {"Entre dt. luteólise 1 e dt. IATF", "LUT1EIATF"},
    {"Entre dt. luteólise 1 e dt. estím. de desenv. folicular fin.", "LUT1EEDF"},
    {"Entre dt. luteólise 2 e dt. estím. ovulatório", "LUT2EEOV"},
    {"Entre dt. luteólise 2 e dt. retirada", "LUT2ERETIRADA"},
    {"Entre dt. luteólise 2 e dt. estím. de desenv. folicular final", "LUT2EEDF"},
    {"Entre dt. luteólise 2 e dt. IATF", "LUT2EIATF"},
    {"Entre dt. retirada e dt. IATF", "RETIRADAEIATF"},
    {"Entre dt. estímulo ovulatório e dt. IATF", "EOVEIATF"},
    {"Entre dt. estímulo ovulatório e dt. retirada", "EOVERETIRADA"},
    {"Entre dt. estímulo de desenv. folicular final e dt. retirada", "EDFERETIRADA"},
    {"Entre dt. estím. de desenv. folicular fin. e dt. estím. ovulatório", "EOVEEDF"},
    {"Entre dt. estímulo de desenv. folicular final e dt. IATF", "EDFEIATF"},
    {"Entre dt. IATF e dt. diagnóstico", "DIAGNOSTICOXIATF"},
    {"Entre dt. IATF e dt. implante precoce", "IATFXIMPPRECOCE"},
};

// Text that is empty, not a number or too large for an int gives 0, so the checks at saving treat
// an empty field as zero: " 12 " gives 12 and "" gives 0.
int Inteiro(const QString& texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : 0;
}

// Fixed to Brazilian Portuguese, so lower-casing the labels does not depend on the system's
// locale. It is built once, at the first call.
const QLocale& LocalBR()
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

} // namespace

// Builds the widgets first, then opens the datasets, binds the controls and connects the signals.
// The farm connection is kept by reference and must outlive the screen; geral may be null, and
// then the default host is shown and edits to the host are ignored.
TfrmConfiguracoes::TfrmConfiguracoes(Conexao& conexao, Conexao* geral, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_conexao(conexao), m_geral(geral)
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmConfiguracoes"), QStringLiteral("Configurações"));
    QVBoxLayout* layout = ColunaDaTela(*this);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 0);
    grbLimites = new QGroupBox(QStringLiteral("Limites de variação"), this);
    grbLimites->setObjectName(QStringLiteral("grbLimites"));
    auto* grade = new QGridLayout(grbLimites);
    grade->setVerticalSpacing(2);
    auto* cabMin = new QLabel(QStringLiteral("Mín."), grbLimites);
    auto* cabMax = new QLabel(QStringLiteral("Máx."), grbLimites);
    grade->addWidget(cabMin, 0, 1);
    grade->addWidget(cabMax, 0, 2);
    auto criaEdit = [](QWidget* pai, const QString& nome) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(nome);
        // Limits typing to whole numbers from 0 to 99999. The relation between a minimum and its
        // maximum is checked only at saving, by ValidaLimites.
        e->setValidator(new QIntValidator(0, 99999, e));
        e->setMaximumWidth(60);
        return e;
    };
    int linha = 1;
    for (const ParLimite& par : ParesLimite) {
        Limite limite;
        limite.rotulo = new QLabel(QString::fromUtf8(par.rotulo), grbLimites);
        limite.minimo = criaEdit(grbLimites, QStringLiteral("edtMin") + QLatin1String(par.coluna));
        limite.maximo = criaEdit(grbLimites, QStringLiteral("edtMax") + QLatin1String(par.coluna));
        grade->addWidget(limite.rotulo, linha, 0);
        grade->addWidget(limite.minimo, linha, 1);
        grade->addWidget(limite.maximo, linha, 2);
        // Filled in the order of ParesLimite: the binding loop further down uses one index for
        // both lists.
        limites << limite;
        ++linha;
    }
    corpo->addWidget(grbLimites, 0);

    auto* direita = new QVBoxLayout;
    auto* gerais = new QGridLayout;
    auto rotulo = [this](const QString& texto) { return new QLabel(texto, this); };
    NumberBox1 = criaEdit(this, QStringLiteral("NumberBox1"));
    // Takes the place of the wider validator set by criaEdit. It still lets through values above
    // 6, which btnGravarClick refuses.
    NumberBox1->setValidator(new QIntValidator(0, 99, NumberBox1));
    edtMinDiasEntreDtNascEManejos = criaEdit(this, QStringLiteral("edtMinDiasEntreDtNascEManejos"));
    edtDuracaoGestacao = criaEdit(this, QStringLiteral("edtDuracaoGestacao"));
    lblDuracaoGestacao = rotulo(QStringLiteral("Duração de gestação"));
    cbbEstacaoDG = new TComboBoxDigitavel(this);
    cbbEstacaoDG->setObjectName(QStringLiteral("cbbEstacaoDG"));
    gerais->addWidget(rotulo(QStringLiteral("Nº máximo de IATF's por lote")), 0, 0);
    gerais->addWidget(NumberBox1, 0, 1);
    gerais->addWidget(rotulo(QStringLiteral("Mín. dias de nasc. para 1º manejo")), 1, 0);
    gerais->addWidget(edtMinDiasEntreDtNascEManejos, 1, 1);
    gerais->addWidget(lblDuracaoGestacao, 2, 0);
    gerais->addWidget(edtDuracaoGestacao, 2, 1);
    gerais->addWidget(rotulo(QStringLiteral("Estação padrão")), 3, 0);
    gerais->addWidget(cbbEstacaoDG, 3, 1);
    direita->addLayout(gerais);

    grbTipoOrdenacao = new QGroupBox(QStringLiteral("Tipo de ordenação do animal"), this);
    grbTipoOrdenacao->setObjectName(QStringLiteral("grbTipoOrdenacao"));
    auto* ordem = new QHBoxLayout(grbTipoOrdenacao);
    rdbNumerica = new QRadioButton(QStringLiteral("Numérica"), grbTipoOrdenacao);
    rdbNumerica->setObjectName(QStringLiteral("rdbNumerica"));
    rdbAlfaNumerica = new QRadioButton(QStringLiteral("Alfanumérica"), grbTipoOrdenacao);
    rdbAlfaNumerica->setObjectName(QStringLiteral("rdbAlfaNumerica"));
    ordem->addWidget(rdbNumerica);
    ordem->addWidget(rdbAlfaNumerica);
    direita->addWidget(grbTipoOrdenacao);

    ckbDesconsiderar = new QCheckBox(
        QStringLiteral("Ao gerar o número de um animal utilizando um brinco eletrônico,\ndesconsiderar o último dígito"),
        this);
    ckbDesconsiderar->setObjectName(QStringLiteral("ckbDesconsiderar"));
    direita->addWidget(ckbDesconsiderar);

    auto* grbBastao = new QGroupBox(QStringLiteral("Configurações de conectividade do bastão"), this);
    grbBastao->setObjectName(QStringLiteral("grbBastao"));
    auto* bastao = new QGridLayout(grbBastao);
    cbbPortasCOM = new TComboBoxDigitavel(grbBastao);
    cbbPortasCOM->setObjectName(QStringLiteral("cbbPortasCOM"));
    btnConfigPortaCOM = new QPushButton(QStringLiteral("Configurar"), grbBastao);
    btnConfigPortaCOM->setObjectName(QStringLiteral("btnConfigPortaCOM"));
    btnConfigPortaCOM->setToolTip(QStringLiteral("Configurações da porta"));
    btnConfigPortaCOM->setAutoDefault(false);
    btnTesteBluetooth = new QPushButton(QStringLiteral("Testar comunicação com bluetooth"), grbBastao);
    btnTesteBluetooth->setObjectName(QStringLiteral("btnTesteBluetooth"));
    btnTesteBluetooth->setAutoDefault(false);
    bastao->addWidget(new QLabel(QStringLiteral("Porta COM"), grbBastao), 0, 0);
    bastao->addWidget(cbbPortasCOM, 0, 1);
    bastao->addWidget(btnConfigPortaCOM, 0, 2);
    bastao->addWidget(btnTesteBluetooth, 1, 0, 1, 3);
    direita->addWidget(grbBastao);
    direita->addStretch(1);
    lbIdVersao = new QLabel(this);
    lbIdVersao->setObjectName(QStringLiteral("lbIdVersao"));
    lbIdVersao->setWordWrap(true);
    // A QLabel has no double-click signal, so eventFilter watches its events to bring up the host
    // field.
    lbIdVersao->installEventFilter(this);
    edtHost = new QLineEdit(this);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    // Stays hidden until the version label is double-clicked; edtHostExit relies on this
    // visibility to know that an edit is under way.
    edtHost->hide();
    direita->addWidget(lbIdVersao);
    direita->addWidget(edtHost);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    for (QPushButton* b : {btnGravar, btnCancelar, btnVoltar}) {
        b->setMinimumSize(110, 40);
        // A focused autoDefault button would take Enter as a click. Turned off, the key can reach
        // keyPressEvent, which moves the focus on.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    direita->addLayout(botoes);
    corpo->addLayout(direita, 1);
    layout->addLayout(corpo, 1);

    // The system's serial devices.
    cbbPortasCOM->addItems(TComunicaComPortaSerial::ListaDispositivos());
    // Adding items to an empty combo selects the first one, so the selection is cleared; otherwise
    // a port nobody chose would appear as the setting.
    cbbPortasCOM->setCurrentIndex(-1);

    // The seasons and the farm's settings.
    cdsEstacao = std::make_unique<TQueryDataSet>(&m_conexao);
    cdsEstacao->DefineConsulta(ConsultasConfiguracao::Estacoes());
    cdsEstacao->Abre();
    cdsEstacao->Primeiro();
    // The combo is filled before it is bound to CDESTACAOPADRAO, with the name as the text and
    // CDESTACAO as the item's data, which is the key the column refers to.
    while (!cdsEstacao->Eof()) {
        cbbEstacaoDG->addItem(cdsEstacao->CampoPorNome(QStringLiteral("NOME")).Valor().toString(),
                              cdsEstacao->CampoPorNome(QStringLiteral("CDESTACAO")).Valor());
        cdsEstacao->Proximo();
    }
    cdsConfiguracao = std::make_unique<TQueryDataSet>(&m_conexao);
    cdsConfiguracao->DefineConsulta(ConsultasConfiguracao::Parametros());
    cdsConfiguracao->Abre();
    // The first row is made current before any control is bound to the dataset or any field is
    // read from it.
    cdsConfiguracao->Primeiro();
    // Joins each prefix to the suffix: for index 0 the edits are bound to
    // MINDIASENTREIMPLANTEELUT1 and MAXDIASENTREIMPLANTEELUT1.
    for (int i = 0; i < limites.size(); ++i) {
        const QString coluna = QLatin1String(ParesLimite[i].coluna);
        new LigacaoEdit(cdsConfiguracao.get(), QStringLiteral("MINDIASENTRE") + coluna, limites[i].minimo);
        new LigacaoEdit(cdsConfiguracao.get(), QStringLiteral("MAXDIASENTRE") + coluna, limites[i].maximo);
    }
    new LigacaoEdit(cdsConfiguracao.get(), QStringLiteral("MAXIMOIATFSPORLOTE"), NumberBox1);
    new LigacaoEdit(cdsConfiguracao.get(), QStringLiteral("MINDIASENTRENASCIMENTOEMANEJO"), edtMinDiasEntreDtNascEManejos);
    new LigacaoEdit(cdsConfiguracao.get(), QStringLiteral("DURACAOGESTACAO"), edtDuracaoGestacao);
    cbbEstacaoDG->DefineLigacao(new LigacaoComboChave(cdsConfiguracao.get(), QStringLiteral("CDESTACAOPADRAO"), cbbEstacaoDG));
    new LigacaoCheckBox(cdsConfiguracao.get(), QStringLiteral("INDESCONSIDERAR"), ckbDesconsiderar);

    // The sort order has no binding and is read by hand, in either letter case. A value other than
    // N or A, or an empty one, leaves both buttons unchecked, and saving is then refused until one
    // is picked.
    const QString ordenacao = cdsConfiguracao->CampoPorNome(QStringLiteral("TIPOORDENACAOANIMAL")).Valor().toString().toUpper();
    rdbNumerica->setChecked(ordenacao == QLatin1String("N"));
    rdbAlfaNumerica->setChecked(ordenacao == QLatin1String("A"));
    // Connected after the buttons got their stored state, so that loading them does not count as a
    // change.
    for (QRadioButton* r : {rdbNumerica, rdbAlfaNumerica})
        connect(r, &QRadioButton::toggled, this, [this] { ChangeCamposSemBinding(); });
    connect(cbbPortasCOM, &QComboBox::currentIndexChanged, this, [this] { ChangeCamposSemBinding(); });

    // Each change of the row's state, such as the edit a bound control starts, refreshes the save
    // and cancel buttons.
    cdsConfiguracao->AoMudarEstado = [this](ConjuntoDados&) { HabilitaBotoesGravacao(); };
    // Completes the row just before it is posted. A new row gets the key 1 and, when a farm is
    // active, that farm's code; an existing row keeps its keys.
    cdsConfiguracao->AntesDePostar = [this](ConjuntoDados& conjunto) {
        if (conjunto.Estado() == EstadoConjunto::Insercao) {
            conjunto.CampoPorNome(QStringLiteral("CDPARAMETRO")).DefineValor(1);
            if (ListaFazendas && ListaFazendas->FazendaAtiva())
                conjunto.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(ListaFazendas->FazendaAtiva()->cdfazenda());
        }
        // Written at each post, since the buttons are not bound. Anything but "numeric" is stored
        // as A, which is why btnGravarClick first makes sure that one button is checked.
        conjunto.CampoPorNome(QStringLiteral("TIPOORDENACAOANIMAL"))
            .DefineValor(rdbNumerica->isChecked() ? QStringLiteral("N") : QStringLiteral("A"));
    };

    // The reader test's own port, with the program's settings.
    PortaTeste = std::make_unique<TComunicaComPortaSerial>();
    // Copies the settings instead of sharing the port, so tests and the settings dialog leave the
    // program's reader alone. With no program port, PortaTeste keeps the settings it was created
    // with.
    if (PortaSerial)
        PortaTeste->CopiaConfiguracao(*PortaSerial);

    connect(btnGravar, &QPushButton::clicked, this, &TfrmConfiguracoes::btnGravarClick);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelaAlteracoes(); });
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmConfiguracoes::btnVoltarClick);
    connect(btnTesteBluetooth, &QPushButton::clicked, this, &TfrmConfiguracoes::btnTesteBluetoothClick);
    connect(btnConfigPortaCOM, &QPushButton::clicked, this, &TfrmConfiguracoes::btnConfigPortaCOMClick);
    connect(edtHost, &QLineEdit::editingFinished, this, &TfrmConfiguracoes::edtHostExit);
    // Held as a callable member so that the dialog can be replaced. It must return true only when
    // the port's settings were confirmed, because btnConfigPortaCOMClick then copies them to the
    // row.
    AbreConfiguracaoPorta = [this](TComunicaComPortaSerial& porta) {
        TfrmConfiguracaoPorta dialogo(porta, this);
        return dialogo.Executa();
    };

    // The stored port, as the device list names it.
    const QString porta = cdsConfiguracao->CampoPorNome(QStringLiteral("PORTACOMUNICACAO")).Valor().toString();
    // The exact name is tried first, then the name with the device directory in front: a stored
    // "ttyUSB0" is not found as such but matches the item "/dev/ttyUSB0". With no match the index
    // stays -1 and no port is selected.
    int indice = porta.isEmpty() ? -1 : cbbPortasCOM->findText(porta);
    if (indice < 0 && !porta.isEmpty())
        indice = cbbPortasCOM->findText(QStringLiteral("/dev/") + porta);
    cbbPortasCOM->setCurrentIndex(indice);
    // Cleared only after the port was selected: that selection emits currentIndexChanged, already
    // connected above, and must not put the row in edit mode.
    m_carregando = false;
    HabilitaBotoesGravacao();
}

// Accepting or rejecting a QDialog hides it without a close event, so the port is closed here as
// well as in closeEvent.
TfrmConfiguracoes::~TfrmConfiguracoes()
{
    if (PortaTeste)
        PortaTeste->Close();
}

bool TfrmConfiguracoes::EmEdicao() const { return cdsConfiguracao && cdsConfiguracao->EmEdicao(); }

// Stands in for a binding on the two sort buttons and the port list: it only puts the row in edit
// mode. The values themselves are written later, the sort order in AntesDePostar and the port in
// btnGravarClick.
void TfrmConfiguracoes::ChangeCamposSemBinding()
{
    // Changes made by the code while it loads or restores the controls are ignored, as are those
    // made when there is no row to edit.
    if (m_carregando || !cdsConfiguracao->Ativo() || cdsConfiguracao->Vazio())
        return;
    // Switching the sort order calls this twice, once for the button released and once for the one
    // pressed; the second call finds the row already in edit mode.
    if (!EmEdicao())
        cdsConfiguracao->Edita();
    HabilitaBotoesGravacao();
}

// Both buttons follow the row: enabled while it is being edited, and also after a post whose
// changes have not been applied yet, so that saving can be tried again.
void TfrmConfiguracoes::HabilitaBotoesGravacao()
{
    const bool habilita = cdsConfiguracao && cdsConfiguracao->Ativo()
                          && (cdsConfiguracao->AlteracoesPendentes() || cdsConfiguracao->EmEdicao());
    btnGravar->setEnabled(habilita);
    btnCancelar->setEnabled(habilita);
}

// Runs each time the screen is shown, so whatever is set here must bear repetition.
void TfrmConfiguracoes::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    PosicionaTela(this);
    FormataComponentes(this);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    MostraVersao();
    StatusBar1->ConfiguraStatusBar(windowTitle(), 57);
    btnConfigPortaCOM->setIcon(QIcon(imagens.Bitmap(81, 16, 16)));
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnGravar->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
    btnTesteBluetooth->setIcon(QIcon(imagens.Bitmap(80, 16, 16)));
    // The pictures are fetched at 32 by 32 and drawn at 24 by 24, the size set here.
    for (QPushButton* b : {btnGravar, btnCancelar, btnVoltar})
        b->setIconSize(QSize(24, 24));
}

// Accepts equal values, and reads an empty field as 0: both empty pass, a minimum of 5 with an
// empty maximum is refused, and 9 with 10 passes because numbers are compared, not texts.
bool TfrmConfiguracoes::ValidaLimite(const QString& minimo, const QString& maximo, const QString& rotulo)
{
    if (Inteiro(maximo) >= Inteiro(minimo))
        return true;
    // The first line names the limit by group title and label, as in "[Limites de variação entre
    // dt. implante e dt. iatf]"; the carriage return puts the explanation on the next line.
    ExibeMensagem(u'[' + grbLimites->title().trimmed() + u' ' + rotulo.trimmed() + u']' + u'\r'
                  + PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG105")),
                                    {RetornaMensagem(QStringLiteral("Limite final")),
                                     RetornaMensagem(QStringLiteral("Limite inicial"))}, true));
    return false;
}

// Stops at the first pair refused, so the user gets one message at a time.
bool TfrmConfiguracoes::ValidaLimites()
{
    for (const Limite& limite : limites)
        if (!ValidaLimite(limite.minimo->text(), limite.maximo->text(), LocalBR().toLower(limite.rotulo->text())))
            return false;
    return true;
}

void TfrmConfiguracoes::btnGravarClick()
{
    // The edit being typed in hands its text to the row first.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        emit edit->editingFinished();
    // All checks come before the post: a refused save leaves the row in edit mode with what was
    // typed, and nothing has been sent to the database.
    if (!ValidaLimites())
        return;
    // The accepted range is 1 to 6. An empty field reads as 0 and gets the first message.
    const int iatfs = Inteiro(NumberBox1->text());
    if (iatfs <= 0) {
        ExibeMensagem(QStringLiteral("O Nº de IATF''s por lote deve ser maior que zero."));
        return;
    }
    if (iatfs > 6) {
        ExibeMensagem(QStringLiteral("O Nº de IATF''s por lote não pode ultrapassar 6."));
        return;
    }
    // The accepted range is 250 to 330, both ends included: 330 passes and 331 is refused. An
    // empty field reads as 0 and falls under the lower limit.
    const int gestacao = Inteiro(edtDuracaoGestacao->text());
    if (gestacao > 330) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG163")), {lblDuracaoGestacao->text(), QStringLiteral("330")}, true));
        return;
    }
    if (gestacao < 250) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG105")), {lblDuracaoGestacao->text(), QStringLiteral("250")}, true));
        return;
    }
    if (!rdbNumerica->isChecked() && !rdbAlfaNumerica->isChecked()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {grbTipoOrdenacao->title()}, true));
        return;
    }
    // With no edit open there is nothing to post, but changes posted by an earlier attempt may
    // still be pending, so the apply step below runs in either case.
    if (EmEdicao()) {
        // The port list is not bound, so its choice is written here, replacing the name
        // btnConfigPortaCOMClick may have stored. With no item selected an empty name is stored.
        const QString porta = cbbPortasCOM->currentIndex() >= 0 ? cbbPortasCOM->currentText() : QString();
        cdsConfiguracao->CampoPorNome(QStringLiteral("PORTACOMUNICACAO")).DefineValor(porta);
        cdsConfiguracao->Posta();
    }
    // When applying fails the screen stays open and the program's port keeps its former settings.
    if (!AplicaAlteracoes(*cdsConfiguracao))
        return;
    // Only now does the program's reader port take the saved settings.
    ConfiguraPortaSerial(&m_conexao);
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG130")));
    accept();
}

// Asks first, with "No" as the default answer. Returns true only when changes were really
// discarded, which is what btnVoltarClick needs to know before it closes the screen.
bool TfrmConfiguracoes::CancelaAlteracoes()
{
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG1")), TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao)
        != TBotaoMensagem::Sim)
        return false;
    if (!EmEdicao() && !cdsConfiguracao->AlteracoesPendentes())
        return false;
    // Restoring the buttons and the port list emits their change signals; without the flag
    // ChangeCamposSemBinding would open a new edit right after the old one was cancelled.
    m_carregando = true;
    // Two steps: the edit still open is cancelled first, then the changes already posted but not
    // yet applied are dropped.
    if (EmEdicao())
        cdsConfiguracao->Cancela();
    cdsConfiguracao->CancelaAlteracoes();
    // The unbound controls do not follow the dataset, so they are loaded again from the restored
    // row.
    const QString ordenacao = cdsConfiguracao->CampoPorNome(QStringLiteral("TIPOORDENACAOANIMAL")).Valor().toString().toUpper();
    rdbNumerica->setChecked(ordenacao == QLatin1String("N"));
    rdbAlfaNumerica->setChecked(ordenacao == QLatin1String("A"));
    const QString porta = cdsConfiguracao->CampoPorNome(QStringLiteral("PORTACOMUNICACAO")).Valor().toString();
    cbbPortasCOM->setCurrentIndex(porta.isEmpty() ? -1 : cbbPortasCOM->findText(porta));
    m_carregando = false;
    HabilitaBotoesGravacao();
    return true;
}

// Leaves at once when no edit is open; otherwise only after the user agreed to discard it.
// Answering "No" keeps the screen open.
void TfrmConfiguracoes::btnVoltarClick()
{
    if (!EmEdicao() || CancelaAlteracoes())
        reject();
}

void TfrmConfiguracoes::keyPressEvent(QKeyEvent* evento)
{
    // QDialog would close on Escape. Here the key only offers to cancel an open edit, and does
    // nothing when there is none.
    if (evento->key() == Qt::Key_Escape) {
        if (EmEdicao())
            CancelaAlteracoes();
        return;
    }
    // Enter moves to the next field instead of reaching QDialog, which could press a default
    // button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmConfiguracoes::closeEvent(QCloseEvent* evento)
{
    if (PortaTeste)
        PortaTeste->Close();
    QDialog::closeEvent(evento);
}

// Opens PortaTeste on the device selected in the list. True means that the port is open and ready
// for the reader test; each failure has already been shown to the user.
bool TfrmConfiguracoes::TestaPortaCOM()
{
    if (cbbPortasCOM->currentIndex() < 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG214")));
        cbbPortasCOM->setFocus();
        return false;
    }
    // A port left open by an earlier test is closed before its name changes, so that the test runs
    // on the device now selected.
    PortaTeste->Close();
    PortaTeste->SetDeviceName(cbbPortasCOM->currentText());
    // Open() tries the name once more with "/dev/" in front of it.
    PortaTeste->Open();
    if (!PortaTeste->Active()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG215")) + u'\r' + PortaTeste->UltimoErro());
        return false;
    }
    return true;
}

void TfrmConfiguracoes::btnTesteBluetoothClick()
{
    if (!TestaPortaCOM())
        return;
    // The test dialog only borrows the port, which this screen goes on owning and closes when it
    // ends.
    TfrmTesteBastao teste(this);
    teste.ExecutaTesteComunicacaoComBastao(PortaTeste.get());
}

void TfrmConfiguracoes::btnConfigPortaCOMClick()
{
    // The dialog works on the screen's own port: the program's port changes only when the
    // settings are saved.
    if (!AbreConfiguracaoPorta || !AbreConfiguracaoPorta(*PortaTeste))
        return;
    // The fields can be written only with the row in edit mode, and the dialog does not start an
    // edit by itself.
    if (!EmEdicao())
        cdsConfiguracao->Edita();
    // The settings are stored as plain numbers, the enums by their int values, so renumbering
    // those enums would change the meaning of rows already saved.
    cdsConfiguracao->CampoPorNome(QStringLiteral("BITSPORSEGUNDO")).DefineValor(PortaTeste->BaudRate());
    cdsConfiguracao->CampoPorNome(QStringLiteral("BITSDEPARADA")).DefineValor(int(PortaTeste->StopBits()));
    cdsConfiguracao->CampoPorNome(QStringLiteral("BITSDEDADOS")).DefineValor(int(PortaTeste->DataBits()));
    cdsConfiguracao->CampoPorNome(QStringLiteral("PARIDADE")).DefineValor(int(PortaTeste->Parity()));
    cdsConfiguracao->CampoPorNome(QStringLiteral("PORTACOMUNICACAO")).DefineValor(PortaTeste->DeviceName());
    HabilitaBotoesGravacao();
}

// Falls back to the default host when there is no general connection or when the stored text is
// empty or just spaces.
QString TfrmConfiguracoes::HostAtual() const
{
    const QString host = m_geral ? LeHostServicoGravado(*m_geral) : QString();
    return host.trimmed().isEmpty() ? HostServicoPadrao() : host;
}

void TfrmConfiguracoes::MostraVersao()
{
    lbIdVersao->setText(PreencheArgumentos(QStringLiteral("Endereço do Bovitrak WEB: %s  -  Versão do banco: %s"),
                                        {HostAtual(), QString::number(VersaoAtualBanco)}, true));
}

// Offers the host in use, the default one included, as the starting text of the field.
void TfrmConfiguracoes::lbIdVersaoDblClick()
{
    edtHost->setText(HostAtual());
    edtHost->show();
    edtHost->setFocus();
}

// Runs when the host field is left or Enter is pressed in it, and also when btnGravarClick emits
// editingFinished for every edit; the visibility test makes that last call harmless while the
// field is hidden.
void TfrmConfiguracoes::edtHostExit()
{
    if (!edtHost->isVisible() || m_gravandoHost || !m_geral)
        return;
    // Hiding a field that has the focus takes the focus away and can emit editingFinished again;
    // the flag keeps that second call from storing the host twice.
    m_gravandoHost = true;
    const QString texto = edtHost->text();
    GravaHostServico(*m_geral, texto);
    // The service addresses are rebuilt at once, without waiting for the save button. A blank text
    // selects the default host, the same rule HostAtual follows when MostraVersao shows the
    // result.
    MontaUrlsServico(texto.trimmed().isEmpty() ? HostServicoPadrao() : texto);
    edtHost->hide();
    m_gravandoHost = false;
    MostraVersao();
}

bool TfrmConfiguracoes::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true ends the handling of the double-click here; other events go on to QDialog and
    // reach the label as usual.
    if (objeto == lbIdVersao && evento->type() == QEvent::MouseButtonDblClick) {
        lbIdVersaoDblClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
