/*
 * Keeps a farm's animals in one of two modes, cows when TipoCadastroAnimal is 1 and bulls
 * otherwise. The constructor builds the controls and then binds them to cdsEntrada; the mode is
 * applied on the first show, so TipoCadastroAnimal must be set before it. AbreDados opens the
 * lookup sets ahead of the main one and refills the combos. A single record is checked by
 * ValidaGravacao and completed by the AntesDePostar handler, while the collective actions check
 * their own input and then call IncluiAnimais or AlteraAnimais. A tag reader port feeds the number
 * or tag edit that has the focus.
 */
#include "TfrmCadastroAnimal.h"

#include "registers/regras/ConsultasCadastroAnimal.h"
#include "ControlesBuscaAnimal.h"

#include "OrdemTabulacao.h"
#include "registers/regras/RegrasAnimal.h"
#include "TfrmResumoAnimal.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"
#include "gui/services/ligacoes/LigacaoData.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/dominio/TiposDominio.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/RegistroTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TframePeriodo.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QApplication>
#include <optional>
#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace RegrasAnimal;

namespace {

QToolButton* BotaoAcao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(texto);
    botao->setProperty("botaoCadastro", true);
    botao->setMinimumHeight(28);
    QFont fonte = botao->font();
    fonte.setPixelSize(12);
    botao->setFont(fonte);
    return botao;
}

QComboBox* Combo(QWidget* pai, const char* nome)
{
    auto* combo = new TComboBoxDigitavel(pai);
    combo->setObjectName(QLatin1String(nome));
    combo->setMinimumWidth(140);
    return combo;
}

// Names a widget and hands it back, so that it can be made and named in one expression. The names
// matter: AplicaModo finds lblNumeroFiltro, lblTipoFiltro, lblTipoInclusao and lblTipoAlteracao by
// them and passes over a label it cannot find, so a changed name would leave that label out of the
// mode switch.
template <class T>
T* ComNome(T* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLabel* Rotulo(const QString& texto, QWidget* pai) { return new QLabel(texto, pai); }

// An integer key of a combo's selection, 0 when none.
int ChaveInteira(const QComboBox* combo) { return RetornaChaveCombo(*combo).toInt(); }

// Asks a Yes/No question by message key. No is the default button and any answer but Yes gives
// false, so a caller can simply return on false.
bool Pergunta(const char* chave)
{
    return ExibeMensagem(RetornaMensagem(QLatin1String(chave)), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                         TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
}

void Informa(const char* chave, const QStringList& argumentos = {})
{
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(QLatin1String(chave)), argumentos));
}

const QString TextoDataNascimento = QStringLiteral("Data de nascimento");
const QString TextoDataBaixa = QStringLiteral("Data de baixa");

} // namespace

// The order counts: ConfiguraCampos hands out pointers to the three lookup sets and binds the
// edits and combos, so both must exist by then. No data is opened here; that waits for AbreDados.
// The port comes last because LeituraBastao uses the edits and cdsEntrada when bytes arrive.
TfrmCadastroAnimal::TfrmCadastroAnimal(Conexao& conexao, QWidget* parent) : TfrmPadraoCadastroCompleto(conexao, parent)
{
    setObjectName(QStringLiteral("frmCadastroAnimal"));
    setWindowTitle(QStringLiteral("Matrizes"));
    m_composicoes = CriaQueryDataSet(ConexaoTela());
    m_composicoes->DefineConsulta(ConsultasCadastroAnimal::Composicoes());
    m_tipos = CriaQueryDataSet(ConexaoTela());
    m_tipos->DefineConsulta(ConsultasCadastroAnimal::TiposAnimal());
    m_centrais = CriaQueryDataSet(ConexaoTela());
    m_centrais->DefineConsulta(ConsultasCadastroAnimal::Centrais());
    CriaComponentes();
    ConfiguraCampos();
    resize(1000, 740);

    // The stick reader: the farm's settings on a port of this screen's own.
    ComPortaSerial = AbrePortaLeitor(this, [this] { LeituraBastao(); });
}

// Silences the edits and the reader before the base class takes its parts down, since a signal
// from either would otherwise run a handler on a screen already half destroyed.
TfrmCadastroAnimal::~TfrmCadastroAnimal()
{
    // The edits' leave handlers read the data set, which goes before the window hides.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->blockSignals(true);
    LiberaPortaLeitor(ComPortaSerial, this);
}

// Builds the controls of both modes at once; AplicaModo later hides what a mode does not use. The
// mode is not settled yet while this runs, so nothing here may depend on BoCadastrandoMatriz.
void TfrmCadastroAnimal::CriaComponentes()
{
    // ---- Filter.
    auto* filtro = new QGridLayout;
    CriaFiltroIgualContendo(gb1, edtNumeroFiltro, "edtNumeroFiltro", rdbNumeroIgual, "rdbNumeroIgual", rdbNumeroContendo,
                            "rdbNumeroContendo");
    CriaFiltroIgualContendo(gb1, edtIdentificacaoEletronicaFiltro, "edtIdentificacaoEletronicaFiltro",
                            rdbIdentificacaoIgual, "rdbIdentificacaoIgual", rdbIdentificacaoContendo,
                            "rdbIdentificacaoContendo");
    framePeriodoDtnascimentoFiltro = ComNome(new TframePeriodo(gb1), "framePeriodoDtnascimentoFiltro");
    framePeriodoDtnascimentoFiltro->lblPeriodo->setText(QStringLiteral("Período de nascimento"));
    framePeriodoDtbaixaFiltro = ComNome(new TframePeriodo(gb1), "framePeriodoDtbaixaFiltro");
    framePeriodoDtbaixaFiltro->lblPeriodo->setText(QStringLiteral("Período de baixa"));
    cbComposicaoRacialFiltro = Combo(gb1, "cbComposicaoRacialFiltro");
    cbTipoFiltro = Combo(gb1, "cbTipoFiltro");
    baixado = new QButtonGroup(this);
    baixado->setObjectName(QStringLiteral("baixado"));
    rdbBaixadoSim = ComNome(new QRadioButton(QStringLiteral("Sim"), gb1), "rdbBaixadoSim");
    rdbBaixadoNao = ComNome(new QRadioButton(QStringLiteral("Não"), gb1), "rdbBaixadoNao");
    rdbBaixadoTodos = ComNome(new QRadioButton(QStringLiteral("Todos"), gb1), "rdbBaixadoTodos");
    for (QRadioButton* r : {rdbBaixadoSim, rdbBaixadoNao, rdbBaixadoTodos})
        baixado->addButton(r);
    rdbBaixadoNao->setChecked(true);

    auto* lblNumeroFiltro = ComNome(Rotulo(QStringLiteral("Número"), gb1), "lblNumeroFiltro");
    auto linhaTexto = [&](QLabel* rotulo, QLineEdit* edit, QRadioButton* igual, QRadioButton* contendo) {
        auto* linha = new QHBoxLayout;
        rotulo->setMinimumWidth(150);
        linha->addWidget(rotulo);
        linha->addWidget(edit, 1);
        linha->addWidget(igual);
        linha->addWidget(contendo);
        return linha;
    };
    filtro->addLayout(linhaTexto(lblNumeroFiltro, edtNumeroFiltro, rdbNumeroIgual, rdbNumeroContendo), 0, 0);
    filtro->addLayout(linhaTexto(Rotulo(QStringLiteral("Identificação eletrônica"), gb1),
                                 edtIdentificacaoEletronicaFiltro, rdbIdentificacaoIgual, rdbIdentificacaoContendo),
                      1, 0);
    filtro->addWidget(framePeriodoDtnascimentoFiltro, 2, 0);
    filtro->addWidget(framePeriodoDtbaixaFiltro, 3, 0);
    auto* direita = new QVBoxLayout;
    direita->addWidget(Rotulo(QStringLiteral("Composição racial"), gb1));
    direita->addWidget(cbComposicaoRacialFiltro);
    auto* lblTipoFiltro = ComNome(Rotulo(QStringLiteral("Categoria"), gb1), "lblTipoFiltro");
    direita->addWidget(lblTipoFiltro);
    direita->addWidget(cbTipoFiltro);
    auto* linhaBaixado = new QHBoxLayout;
    linhaBaixado->addWidget(Rotulo(QStringLiteral("Baixado"), gb1));
    linhaBaixado->addWidget(rdbBaixadoSim);
    linhaBaixado->addWidget(rdbBaixadoNao);
    linhaBaixado->addWidget(rdbBaixadoTodos);
    linhaBaixado->addStretch(1);
    direita->addLayout(linhaBaixado);
    direita->addStretch(1);
    filtro->addLayout(direita, 0, 1, 4, 1);
    filtro->setColumnStretch(1, 1);
    for (QComboBox* c : {cbComposicaoRacialFiltro, cbTipoFiltro})
        c->setMaximumWidth(240);
    layoutFiltro()->addLayout(filtro);
    // Called only now because CamposFiltro copies the pointers of several controls into its
    // closures: a control created after this call would be captured before it is set.
    DefineCamposFiltro(CamposFiltro());

    // ---- Collective inclusion and change, one above the other beside the grid, whose
    // listed and ticked animals they act on; the grid keeps the page's height.
    auto* coletivos = new QWidget(tabListagem);
    coletivos->setObjectName(QStringLiteral("panColetivos"));
    auto* colunaColetivos = new QVBoxLayout(coletivos);
    colunaColetivos->setContentsMargins(0, 0, 0, 0);
    // A caption above its control.
    auto acima = [](QWidget* rotulo, QWidget* controle) {
        auto* campo = new QVBoxLayout;
        campo->setSpacing(2);
        campo->addWidget(rotulo);
        campo->addWidget(controle);
        return campo;
    };
    // One validator serves the two range edits and the bull's semen ID. It admits up to ten digits
    // and also an empty edit; the largest value, 9999999999, is beyond a 32-bit integer, so the
    // range has to be read with toLongLong.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this);

    auto* gbInclusao = ComNome(new QGroupBox(QStringLiteral("Inclusão coletiva"), coletivos), "gbInclusao");
    auto* inclusao = new QGridLayout(gbInclusao);
    edtNumeroDeInclusao = ComNome(new QLineEdit(gbInclusao), "edtNumeroDeInclusao");
    edtNumeroAteInclusao = ComNome(new QLineEdit(gbInclusao), "edtNumeroAteInclusao");
    for (QLineEdit* e : {edtNumeroDeInclusao, edtNumeroAteInclusao}) {
        e->setValidator(digitos);
        e->setMaxLength(10);
    }
    frameDtnascimentoInclusao = ComNome(new TframeData(gbInclusao), "frameDtnascimentoInclusao");
    frameDtnascimentoInclusao->lblData->setText(QStringLiteral("Data de nascimento"));
    cbComposicaoRacialInclusao = Combo(gbInclusao, "cbComposicaoRacialInclusao");
    frameDtbaixaInclusao = ComNome(new TframeData(gbInclusao), "frameDtbaixaInclusao");
    frameDtbaixaInclusao->lblData->setText(QStringLiteral("Data de baixa"));
    cbTipoInclusao = Combo(gbInclusao, "cbTipoInclusao");
    btnInclusao = BotaoAcao(gbInclusao, "btnInclusao", QStringLiteral("Incluir registros"));
    inclusao->addLayout(acima(Rotulo(QStringLiteral("Número (de)"), gbInclusao), edtNumeroDeInclusao), 0, 0);
    inclusao->addLayout(acima(Rotulo(QStringLiteral("Número (até)"), gbInclusao), edtNumeroAteInclusao), 0, 1);
    inclusao->addWidget(frameDtnascimentoInclusao, 1, 0);
    inclusao->addWidget(frameDtbaixaInclusao, 1, 1);
    auto* lblTipoInclusao = ComNome(Rotulo(QStringLiteral("Categoria"), gbInclusao), "lblTipoInclusao");
    inclusao->addLayout(acima(Rotulo(QStringLiteral("Composição racial"), gbInclusao), cbComposicaoRacialInclusao), 2, 0);
    inclusao->addLayout(acima(lblTipoInclusao, cbTipoInclusao), 2, 1);
    inclusao->addWidget(btnInclusao, 3, 0, 1, 2);

    auto* gbAlteracao = ComNome(new QGroupBox(QStringLiteral("Alteração coletiva"), coletivos), "gbAlteracao");
    auto* alteracao = new QGridLayout(gbAlteracao);
    frameDtnascimentoAlteracao = ComNome(new TframeData(gbAlteracao), "frameDtnascimentoAlteracao");
    frameDtnascimentoAlteracao->lblData->setText(QStringLiteral("Data de nascimento"));
    cbComposicaoRacialAlteracao = Combo(gbAlteracao, "cbComposicaoRacialAlteracao");
    frameDtbaixaAlteracao = ComNome(new TframeData(gbAlteracao), "frameDtbaixaAlteracao");
    frameDtbaixaAlteracao->lblData->setText(QStringLiteral("Data de baixa"));
    cbTipoAlteracao = Combo(gbAlteracao, "cbTipoAlteracao");
    btnAplicarFiltrados = BotaoAcao(gbAlteracao, "btnAplicarFiltrados", QStringLiteral("Aplicar aos filtrados"));
    btnAplicarMarcados = BotaoAcao(gbAlteracao, "btnAplicarMarcados", QStringLiteral("Aplicar aos marcados"));
    alteracao->addWidget(frameDtnascimentoAlteracao, 0, 0);
    alteracao->addWidget(frameDtbaixaAlteracao, 0, 1);
    auto* lblTipoAlteracao = ComNome(Rotulo(QStringLiteral("Categoria"), gbAlteracao), "lblTipoAlteracao");
    alteracao->addLayout(acima(Rotulo(QStringLiteral("Composição racial"), gbAlteracao), cbComposicaoRacialAlteracao),
                         1, 0);
    alteracao->addLayout(acima(lblTipoAlteracao, cbTipoAlteracao), 1, 1);
    alteracao->addWidget(btnAplicarFiltrados, 2, 0);
    alteracao->addWidget(btnAplicarMarcados, 2, 1);

    for (QComboBox* c : {cbComposicaoRacialInclusao, cbTipoInclusao, cbComposicaoRacialAlteracao, cbTipoAlteracao})
        c->setMinimumWidth(100);
    for (QGridLayout* g : {inclusao, alteracao}) {
        g->setContentsMargins(8, 4, 8, 6);
        g->setVerticalSpacing(4);
    }
    colunaColetivos->addWidget(gbInclusao);
    colunaColetivos->addWidget(gbAlteracao);
    colunaColetivos->addStretch(1);
    coletivos->setFixedWidth(330);
    // The settings (the reader's port among them) beside the CSV button.
    btnConfiguracoes = BotaoAcao(panTotalRegistros, "btnConfiguracoes", QStringLiteral("Config."));
    if (auto* total = qobject_cast<QHBoxLayout*>(panTotalRegistros->layout()))
        total->insertWidget(1, btnConfiguracoes);
    if (auto* listagem = qobject_cast<QVBoxLayout*>(tabListagem->layout())) {
        // The place of gb2 has to be read before it is taken out, because indexOf gives -1
        // afterwards. removeWidget only detaches gb2 from the layout; the new row puts it back at
        // the same place with the collective groups to its right, and stretch 1 gives that row the
        // spare height.
        const int posicao = listagem->indexOf(gb2);
        listagem->removeWidget(gb2);
        auto* linhaDados = new QHBoxLayout;
        linhaDados->addWidget(gb2, 1);
        linhaDados->addWidget(coletivos);
        listagem->insertLayout(posicao, linhaDados, 1);
    }

    // ---- Record.
    QWidget* pagina = tabCadastro;
    auto* cadastro = new QGridLayout;
    lblNumeroCadastro = ComNome(Rotulo(QStringLiteral("Número"), pagina), "lblNumeroCadastro");
    edtNumeroCadastro = ComNome(new QLineEdit(pagina), "edtNumeroCadastro");
    edtNumeroCadastro->setMaxLength(40);
    edtIdentificacaoEletronicaCadastro = ComNome(new QLineEdit(pagina), "edtIdentificacaoEletronicaCadastro");
    edtIdentificacaoEletronicaCadastro->setMaxLength(100);
    frameDtnascimentoCadastro = ComNome(new TframeData(pagina), "frameDtnascimentoCadastro");
    frameDtnascimentoCadastro->lblData->setText(QStringLiteral("Data de nascimento"));
    frameComposicaoRacial = ComNome(new TFrameComboboxPopup(pagina), "frameComposicaoRacial");
    frameComposicaoRacial->lblTituloCombo->setText(QStringLiteral("Composição racial"));
    frameDtbaixaCadastro = ComNome(new TframeData(pagina), "frameDtbaixaCadastro");
    frameDtbaixaCadastro->lblData->setText(QStringLiteral("Data de baixa"));
    lblTipoCadastro = ComNome(Rotulo(QStringLiteral("Categoria inicial"), pagina), "lblTipoCadastro");
    cbTipoCadastro = Combo(pagina, "cbTipoCadastro");
    lblCategoriaAtual = ComNome(Rotulo(QStringLiteral("Categoria atual"), pagina), "lblCategoriaAtual");
    cbbCategoriaAtual = Combo(pagina, "cbbCategoriaAtual");
    // Disabled, so the user cannot pick here and the combo's binding only displays the field.
    cbbCategoriaAtual->setEnabled(false);
    cadastro->addWidget(lblNumeroCadastro, 0, 0);
    cadastro->addWidget(edtNumeroCadastro, 0, 1);
    cadastro->addWidget(Rotulo(QStringLiteral("Identificação eletrônica"), pagina), 1, 0);
    cadastro->addWidget(edtIdentificacaoEletronicaCadastro, 1, 1);
    cadastro->addWidget(frameDtnascimentoCadastro, 2, 0, 1, 2);
    cadastro->addWidget(frameComposicaoRacial, 3, 0, 1, 2);
    cadastro->addWidget(frameDtbaixaCadastro, 4, 0, 1, 2);
    cadastro->addWidget(lblTipoCadastro, 5, 0);
    cadastro->addWidget(cbTipoCadastro, 5, 1);
    cadastro->addWidget(lblCategoriaAtual, 6, 0);
    cadastro->addWidget(cbbCategoriaAtual, 6, 1);

    panReprodutor = ComNome(new QWidget(pagina), "panReprodutor");
    auto* reprodutor = new QGridLayout(panReprodutor);
    reprodutor->setContentsMargins(0, 0, 0, 0);
    edtIDSemenCadastro = ComNome(new QLineEdit(panReprodutor), "edtIDSemenCadastro");
    edtIDSemenCadastro->setValidator(digitos);
    edtRegistroCadastro = ComNome(new QLineEdit(panReprodutor), "edtRegistroCadastro");
    edtRegistroCadastro->setMaxLength(20);
    btnBaseTourosCadastro = ComNome(new QToolButton(panReprodutor), "btnBaseTourosCadastro");
    btnBaseTourosCadastro->setText(QStringLiteral("..."));
    edtCentralBase = ComNome(new QLineEdit(panReprodutor), "edtCentralBase");
    // CENTRALBASE is a lookup field whose text follows CDCENTRALBASE, so it is not typed;
    // btnBaseTourosCadastroClick changes it by writing the key.
    edtCentralBase->setReadOnly(true);
    cbCentralInformada = Combo(panReprodutor, "cbCentralInformada");
    reprodutor->addWidget(Rotulo(QStringLiteral("ID do sêmen no cadastro unificado"), panReprodutor), 0, 0);
    reprodutor->addWidget(edtIDSemenCadastro, 0, 1);
    reprodutor->addWidget(btnBaseTourosCadastro, 0, 2);
    reprodutor->addWidget(Rotulo(QStringLiteral("Nº reg. int. no cadastro unificado"), panReprodutor), 1, 0);
    reprodutor->addWidget(edtRegistroCadastro, 1, 1);
    reprodutor->addWidget(Rotulo(QStringLiteral("Central do cadastro unificado"), panReprodutor), 2, 0);
    reprodutor->addWidget(edtCentralBase, 2, 1);
    reprodutor->addWidget(Rotulo(QStringLiteral("Central informada"), panReprodutor), 3, 0);
    reprodutor->addWidget(cbCentralInformada, 3, 1);
    cadastro->addWidget(panReprodutor, 7, 0, 1, 3);
    cadastro->setColumnStretch(2, 1);
    layoutCadastro()->addLayout(cadastro);

    // Record chain of Enter and Tab.
    const QList<QWidget*> ordem{edtNumeroCadastro,      edtIdentificacaoEletronicaCadastro,
                                frameDtnascimentoCadastro->edtData, frameComposicaoRacial->ComboEditavel,
                                frameDtbaixaCadastro->edtData,      cbTipoCadastro,
                                edtIDSemenCadastro,     edtRegistroCadastro,
                                edtCentralBase,         cbCentralInformada};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    ObjTabOrder = CriaOrdemTabulacao(
        {QList<QWidget*>{edtNumeroFiltro, edtIdentificacaoEletronicaFiltro, framePeriodoDtnascimentoFiltro->edtDataIni,
                         framePeriodoDtnascimentoFiltro->edtDataFim, cbComposicaoRacialFiltro,
                         framePeriodoDtbaixaFiltro->edtDataIni, framePeriodoDtbaixaFiltro->edtDataFim, cbTipoFiltro,
                         rdbBaixadoSim, rdbBaixadoNao, rdbBaixadoTodos, btnFiltrar, edtNumeroDeInclusao,
                         edtNumeroAteInclusao, frameDtnascimentoInclusao->edtData, cbComposicaoRacialInclusao,
                         frameDtbaixaInclusao->edtData, cbTipoInclusao, btnInclusao,
                         frameDtnascimentoAlteracao->edtData, cbComposicaoRacialAlteracao,
                         frameDtbaixaAlteracao->edtData, cbTipoAlteracao, btnAplicarFiltrados, btnAplicarMarcados},
         ordem + QList<QWidget*>{btnGravar}},
        this);

    // The grid's menu.
    popupMenuAnimal = ComNome(new QMenu(this), "popupMenuAnimal");
    mnuResumoAnimal = popupMenuAnimal->addAction(QStringLiteral("Ver resumo do animal"));
    mnuResumoAnimal->setObjectName(QStringLiteral("mnuResumoAnimal"));
    gridListagem->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridListagem, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        // The summary is not offered for bulls, and without a row there is no animal to show.
        // mnuResumoAnimalClick repeats the test, so the action is also guarded when it is
        // triggered without this menu.
        if (TipoCadastroAnimal == 2 || !cdsEntrada->Ativo() || cdsEntrada->Vazio())
            return;
        // For a scroll area this signal gives its point in the viewport's coordinates, so the
        // viewport maps it to the screen; mapping by the grid would shift the menu by the headers.
        popupMenuAnimal->popup(gridListagem->viewport()->mapToGlobal(ponto));
    });
    connect(mnuResumoAnimal, &QAction::triggered, this, &TfrmCadastroAnimal::mnuResumoAnimalClick);

    connect(btnInclusao, &QToolButton::clicked, this, &TfrmCadastroAnimal::btnInclusaoClick);
    connect(btnAplicarFiltrados, &QToolButton::clicked, this, &TfrmCadastroAnimal::btnAplicarFiltradosClick);
    connect(btnAplicarMarcados, &QToolButton::clicked, this, &TfrmCadastroAnimal::btnAplicarMarcadosClick);
    connect(btnBaseTourosCadastro, &QToolButton::clicked, this, &TfrmCadastroAnimal::btnBaseTourosCadastroClick);
    connect(btnConfiguracoes, &QToolButton::clicked, this, &TfrmCadastroAnimal::btnConfiguracoesClick);
    // After the base's inclusion (connected first): the number takes the focus and a bull
    // may come from the bull library.
    connect(btnIncluir, &QToolButton::clicked, this, [this] {
        lblCategoriaAtual->hide();
        cbbCategoriaAtual->hide();
        edtNumeroCadastro->setFocus();
        if (TipoCadastroAnimal == 2 && Pergunta("MSG234"))
            btnBaseTourosCadastroClick();
    });
}

void TfrmCadastroAnimal::ConfiguraCampos()
{
    TQueryDataSet& cds = *cdsEntrada;
    cds.AdicionaCampo(QStringLiteral("NUMEROORDENADO"), TipoDado::Texto, 40).DefineRotulo(QStringLiteral("Número"));
    // The grid shows the plain NUMERO in this column, while the column's own value remains that of
    // NUMEROORDENADO.
    cds.CampoPorNome(QStringLiteral("NUMEROORDENADO")).AoObterTexto = [](const Campo& campo, bool) {
        return campo.Conjunto().CampoPorNome(QStringLiteral("NUMERO")).Texto();
    };
    cds.AdicionaCampo(QStringLiteral("IDENTIFICACAOELETRONICA"), TipoDado::Texto, 100)
        .DefineRotulo(QStringLiteral("Identificação eletrônica"));
    cds.AdicionaCampo(QStringLiteral("DTNASCIMENTO"), TipoDado::Data).DefineRotulo(QStringLiteral("Nascimento"));
    cds.AdicionaCampo(QStringLiteral("DTBAIXA"), TipoDado::Data).DefineRotulo(QStringLiteral("Baixa"));
    // A lookup column: the animal's CDCOMPOSICAORACIAL is sought in the column of the same name in
    // m_composicoes and NOME is shown. An animal with key 3 gets the NOME of the row whose key is
    // 3.
    cds.AdicionaCampoPesquisa(QStringLiteral("COMPOSICAORACIAL"), TipoDado::Texto, 50, m_composicoes.get(),
                              QStringLiteral("CDCOMPOSICAORACIAL"), QStringLiteral("CDCOMPOSICAORACIAL"),
                              QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Composição Racial"));
    cds.AdicionaCampoPesquisa(QStringLiteral("TIPOANIMAL"), TipoDado::Texto, 50, m_tipos.get(),
                              QStringLiteral("CDTIPOANIMAL"), QStringLiteral("CDTIPOANIMAL"), QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Categoria inicial"));
    cds.AdicionaCampoPesquisa(QStringLiteral("TIPOANIMALATUAL"), TipoDado::Texto, 50, m_tipos.get(),
                              QStringLiteral("CDTIPOANIMALATUAL"), QStringLiteral("CDTIPOANIMAL"),
                              QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Categoria atual"));
    cds.AdicionaCampoPesquisa(QStringLiteral("CENTRALBASE"), TipoDado::Texto, 50, m_centrais.get(),
                              QStringLiteral("CDCENTRALBASE"), QStringLiteral("CDCENTRAL"), QStringLiteral("DESCRICAO"))
        .DefineRotulo(QStringLiteral("Central do cadastro unificado"));

    TQueryDataSet* c = &cds;
    // No pointers to the bindings are kept; AbreDados finds them again as LigacaoCampo children of
    // the screen. Only the one for the racial composition is also handed out, to its frame.
    new LigacaoEdit(c, QStringLiteral("NUMERO"), edtNumeroCadastro);
    new LigacaoEdit(c, QStringLiteral("IDENTIFICACAOELETRONICA"), edtIdentificacaoEletronicaCadastro);
    new LigacaoData(c, QStringLiteral("DTNASCIMENTO"), frameDtnascimentoCadastro->edtData);
    frameComposicaoRacial->LinkControle =
        new LigacaoComboChave(c, QStringLiteral("CDCOMPOSICAORACIAL"), frameComposicaoRacial->ComboEditavel);
    new LigacaoData(c, QStringLiteral("DTBAIXA"), frameDtbaixaCadastro->edtData);
    new LigacaoComboChave(c, QStringLiteral("CDTIPOANIMAL"), cbTipoCadastro);
    new LigacaoComboChave(c, QStringLiteral("CDTIPOANIMALATUAL"), cbbCategoriaAtual);
    new LigacaoEdit(c, QStringLiteral("IDSEMEN"), edtIDSemenCadastro);
    new LigacaoEdit(c, QStringLiteral("REGNUMSEMEN"), edtRegistroCadastro);
    new LigacaoEdit(c, QStringLiteral("CENTRALBASE"), edtCentralBase);
    new LigacaoComboChave(c, QStringLiteral("CDCENTRALINFORMADA"), cbCentralInformada);

    // A new animal takes its key and the farm before the mandatory fields are checked.
    auto antesDePostar = cds.AntesDePostar;
    // The handler already on the data set is wrapped, not replaced: it is copied first and called
    // at the end, once key and farm are filled. Leaving out that call would drop the work it does
    // before a post.
    cds.AntesDePostar = [this, antesDePostar](ConjuntoDados& conjunto) {
        if (conjunto.Estado() == EstadoConjunto::Insercao) {
            Campo& chave = conjunto.CampoPorNome(QStringLiteral("CDANIMAL"));
            // The key is drawn only when there is none. If the post fails later on, a second
            // attempt finds the key set and does not draw another number from GEN_ANIMAL.
            if (chave.ComoInteiro() <= 0) {
                chave.DefineValor(RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_ANIMAL")));
                // An entry of CheckList still without a key receives the new one here, because
                // PodeExcluir looks entries up by key.
                if (CheckList.Count() > 0)
                    if (TCheck* item = CheckList.Itens(CheckList.Count()); item && item->Chave().isEmpty())
                        item->SetChave(chave.Texto());
            }
            conjunto.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
        }
        if (antesDePostar)
            antesDePostar(conjunto);
    };
}

TListagem TfrmCadastroAnimal::Listagem() const { return ConsultasCadastroAnimal::Listagem(BoCadastrandoMatriz); }

// Switches captions, visible controls, grid columns and widths to the mode. It has to run just
// once, from the first showEvent, because each run adds another modelReset connection.
void TfrmCadastroAnimal::AplicaModo()
{
    BoCadastrandoMatriz = TipoCadastroAnimal == 1;
    const bool matriz = BoCadastrandoMatriz;
    setWindowTitle(matriz ? QStringLiteral("Matrizes") : QStringLiteral("Reprodutores"));
    const QString rotuloNumero = matriz ? QStringLiteral("Número") : QStringLiteral("Nome / Número");
    lblNumeroCadastro->setText(rotuloNumero);
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("lblNumeroFiltro")))
        rotulo->setText(rotuloNumero);
    cdsEntrada->CampoPorNome(QStringLiteral("NUMEROORDENADO")).DefineRotulo(rotuloNumero);
    // The category controls serve cows only, since ConfirmaGravacao fixes a bull's category. A
    // hidden combo could still hold a choice, so the filter and the collective actions test the
    // mode as well.
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblTipoCadastro, cbTipoCadastro, lblCategoriaAtual, cbbCategoriaAtual, cbTipoFiltro, cbTipoInclusao,
             cbTipoAlteracao, findChild<QLabel*>(QStringLiteral("lblTipoFiltro")),
             findChild<QLabel*>(QStringLiteral("lblTipoInclusao")), findChild<QLabel*>(QStringLiteral("lblTipoAlteracao"))})
        if (w)
            w->setVisible(matriz);
    panReprodutor->setVisible(!matriz);

    QStringList colunas{QLatin1String(CampoMarcacao), QStringLiteral("NUMEROORDENADO"),
                        QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("DTNASCIMENTO"),
                        QStringLiteral("COMPOSICAORACIAL")};
    // Widths go with the columns by position, so both lists must grow together: cows have eight
    // columns (20, 150, 250, 80, 220, 100, 100, 80) and bulls six.
    QList<int> larguras{20, 150, 250, 80, 220};
    if (matriz) {
        colunas << QStringLiteral("TIPOANIMAL") << QStringLiteral("TIPOANIMALATUAL");
        larguras << 100 << 100;
    }
    colunas << QStringLiteral("DTBAIXA");
    larguras << 80;
    modeloListagem->DefineColunas(colunas);
    // The closure takes its own copy of the widths, as it outlives this method: it runs now and
    // again after each reset of the model, when the header may have lost the sizes set before.
    auto aplicaLarguras = [this, larguras] {
        for (int i = 0; i < larguras.size(); ++i)
            gridListagem->setColumnWidth(i, larguras[i]);
    };
    aplicaLarguras();
    connect(modeloListagem, &QAbstractItemModel::modelReset, this, aplicaLarguras);
    // keyPressEvent answers F12 under this same condition, so the caption and the key must change
    // together.
    if (!matriz && ChamadaPopup()) {
        btnGravar->setText(QStringLiteral("Gravar (F12)"));
        QFont fonte = btnGravar->font();
        fonte.setPixelSize(13);
        btnGravar->setFont(fonte);
    }
}

// The first show applies the mode before calling the base class, because Listagem and the status
// bar depend on it. The flag is set at the start, so that a show event arriving meanwhile does not
// run the setup twice. Later shows go straight to the base.
void TfrmCadastroAnimal::showEvent(QShowEvent* evento)
{
    if (!m_modoAplicado) {
        m_modoAplicado = true;
        CursorEspera cursor;
        AplicaModo();
        TfrmPadraoCadastroCompleto::showEvent(evento);
        for (QToolButton* b : {btnInclusao, btnAplicarFiltrados, btnAplicarMarcados}) {
            QFont fonte = b->font();
            fonte.setPixelSize(12);
            b->setFont(fonte);
        }
        AjustaLarguraCombos(this);
        if (!BoCadastrandoMatriz && ChamadaPopup()) {
            edtNumeroCadastro->setFocus();
            if (Pergunta("MSG234"))
                btnBaseTourosCadastroClick();
        }
        return;
    }
    TfrmPadraoCadastroCompleto::showEvent(evento);
}

void TfrmCadastroAnimal::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), BoCadastrandoMatriz ? 41 : 43);
}

// Each mode has its own name for the mandatory field check, so cows and bulls can require
// different fields. TipoCadastroAnimal is read directly, so the result does not depend on
// AplicaModo having run.
std::unique_ptr<TValidaCampoObrigatorio> TfrmCadastroAnimal::CriaValidaCampoObrigatorio()
{
    return std::make_unique<TValidaCampoObrigatorio>(
        this, TipoCadastroAnimal == 1 ? QStringLiteral("frmCadastroAnimal1") : QStringLiteral("frmCadastroAnimal2"));
}

// Can be repeated to pick up changes: the lookup sets are closed before they are opened, and each
// combo is cleared before it is filled, or its items would double. The lookup sets come first,
// since columns of cdsEntrada take their texts from them.
void TfrmCadastroAnimal::AbreDados()
{
    m_composicoes->Fecha();
    m_composicoes->Abre();
    m_tipos->Fecha();
    m_tipos->Abre();
    m_centrais->Fecha();
    m_centrais->Abre();
    // The whole register of the mode, unsorted, until the user filters.
    const TListagem listagem = Listagem();
    cdsEntrada->DefineConsulta(MontaConsultaFiltrada({listagem.Selecao, listagem.Condicao, {}}, {}));
    TfrmPadraoCadastroCompleto::AbreDados();

    Conexao& c = ConexaoTela();
    const TConsulta composicoes = ConsultasCadastroAnimal::ListaComposicoes();
    const TConsulta tipos = ConsultasCadastroAnimal::ListaTiposSemReprodutor();
    for (QComboBox* combo : {cbComposicaoRacialFiltro, cbComposicaoRacialInclusao, cbComposicaoRacialAlteracao}) {
        combo->clear();
        PreencheComboSQL(*combo, c, composicoes, QStringLiteral("CDCOMPOSICAORACIAL"), QStringLiteral("NOME"), true);
        // With no item chosen ChaveInteira gives 0, which CamposFiltro takes as no filter.
        combo->setCurrentIndex(-1);
    }
    // cbTipoCadastro is among these although it is bound to a field: resetting its selection by
    // code writes nothing to the record, as its binding listens only to the user's choice.
    for (QComboBox* combo : {cbTipoFiltro, cbTipoInclusao, cbTipoAlteracao, cbTipoCadastro}) {
        combo->clear();
        PreencheComboSQL(*combo, c, tipos, QStringLiteral("CDTIPOANIMAL"), QStringLiteral("NOME"), true);
        combo->setCurrentIndex(-1);
    }
    cbbCategoriaAtual->clear();
    PreencheComboSQL(*cbbCategoriaAtual, c, ConsultasCadastroAnimal::ListaTipos(),
                     QStringLiteral("CDTIPOANIMAL"), QStringLiteral("NOME"), true);
    cbCentralInformada->clear();
    PreencheComboSQL(*cbCentralInformada, c, ConsultasCadastroAnimal::ListaCentrais(),
                     QStringLiteral("CDCENTRAL"), QStringLiteral("DESCRICAO"));
    frameComposicaoRacial->PreencheParametrosObrigatorios(QStringLiteral("CDCOMPOSICAORACIAL"), QStringLiteral("NOME"),
                                                          QStringLiteral("TfrmComposicaoRacial"));
    frameComposicaoRacial->DefineConjuntoCombo(m_composicoes.get());
    frameComposicaoRacial->ComboEditavel->clear();
    PreencheComboDataSet(*frameComposicaoRacial->ComboEditavel, *m_composicoes, QStringLiteral("CDCOMPOSICAORACIAL"),
                         QStringLiteral("NOME"));
    // Resetting a selection can leave a bound combo showing something other than the record, so
    // the bindings all show their fields once more. findChildren searches every level, so it also
    // reaches bindings that hang below inner controls.
    if (cdsEntrada->Ativo())
        for (auto* ligacao : findChildren<LigacaoCampo*>())
            ligacao->Atualiza();
}

// Takes the number and tag proposed by the calling screen out of the parameter list and keeps them
// for IniciaInclusao. They are stored before the base's AbrePopup, so that they are in place when
// an inclusion starts. A null list leaves the defaults as they are.
TPopupInclusao TfrmCadastroAnimal::AbrePopup(const TPopupInclusao& popupInclusao)
{
    if (popupInclusao.ListaParams) {
        // A value counts only with its bare name in the list too.
        const QStringList& parametros = *popupInclusao.ListaParams;
        const auto valor = [&parametros](const QString& nome) -> std::optional<QString> {
            if (!parametros.contains(nome))
                return std::nullopt;
            // With the lines NUMERO and NUMERO=123 this gives 123, the rest of the first matching
            // line. NUMERO=123 alone gives nothing, and NUMERO= beside the bare name gives an
            // empty text, which IniciaInclusao passes over.
            const QString prefixo = nome + QLatin1Char('=');
            for (const QString& linha : parametros)
                if (linha.startsWith(prefixo))
                    return linha.mid(prefixo.size());
            return std::nullopt;
        };
        if (const auto numero = valor(QStringLiteral("NUMERO")))
            NumeroAnimalDefault = *numero;
        if (const auto identificacao = valor(QStringLiteral("IDENTIFICACAOELETRONICA")))
            IdentEletronicaDefault = *identificacao;
    }
    return TfrmPadraoCadastroCompleto::AbrePopup(popupInclusao);
}

// Writes the proposed number and tag once the base has started the new record. The state is tested
// first: without an insertion the values would go to a row that is not new.
void TfrmCadastroAnimal::IniciaInclusao()
{
    TfrmPadraoCadastroCompleto::IniciaInclusao();
    if (cdsEntrada->Estado() == EstadoConjunto::Insercao) {
        if (!NumeroAnimalDefault.isEmpty())
            cdsEntrada->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(NumeroAnimalDefault);
        if (!IdentEletronicaDefault.isEmpty())
            cdsEntrada->CampoPorNome(QStringLiteral("IDENTIFICACAOELETRONICA")).DefineValor(IdentEletronicaDefault);
    }
    if (ChamadaPopup()) {
        lblCategoriaAtual->hide();
        cbbCategoriaAtual->hide();
    }
}

// Describes the filter as conditions with closures that read the controls when filtering, not now:
// the constructor reaches this before anything is chosen and before the mode is known. An empty
// QVariant from a closure leaves its condition out.
QList<TCampoFiltroTela> TfrmCadastroAnimal::CamposFiltro()
{
    using T = TTipoCampoFiltro;
    using O = TOperadorFiltro;
    // Only a key above 0 filters, so neither an empty selection nor an item without a key limits
    // the list.
    const auto chave = [](const QComboBox* combo) {
        return [combo] { return ChaveInteira(combo) > 0 ? QVariant(ChaveInteira(combo)) : QVariant(); };
    };
    const auto data = [](const std::function<QDate()>& le) { return [le] { return DataDoFiltro(le()); }; };
    QList<TCampoFiltroTela> campos = CamposIgualContendo(edtNumeroFiltro, rdbNumeroContendo, QStringLiteral("NUMERO"));
    campos += CamposIgualContendo(edtIdentificacaoEletronicaFiltro, rdbIdentificacaoContendo,
                                  QStringLiteral("IDENTIFICACAOELETRONICA"));
    campos += {
        // The category, in the cows' register only.
        {{QStringLiteral("CDTIPOANIMAL"), T::Inteiro, O::Igual},
         [this] { return BoCadastrandoMatriz && ChaveInteira(cbTipoFiltro) > 0 ? QVariant(ChaveInteira(cbTipoFiltro)) : QVariant(); }},
        {{QStringLiteral("DTNASCIMENTO"), T::Data, O::MaiorOuIgual},
         data([this] { return framePeriodoDtnascimentoFiltro->DataInicial(); })},
        {{QStringLiteral("DTNASCIMENTO"), T::Data, O::MenorOuIgual},
         data([this] { return framePeriodoDtnascimentoFiltro->DataFinal(); })},
        {{QStringLiteral("CDCOMPOSICAORACIAL"), T::Inteiro, O::Igual}, chave(cbComposicaoRacialFiltro)},
        {{QStringLiteral("DTBAIXA"), T::Data, O::MaiorOuIgual}, data([this] { return framePeriodoDtbaixaFiltro->DataInicial(); })},
        {{QStringLiteral("DTBAIXA"), T::Data, O::MenorOuIgual}, data([this] { return framePeriodoDtbaixaFiltro->DataFinal(); })},
        {{QStringLiteral("DTBAIXA"), T::Data, O::NaoNulo}, [this] { return QVariant(rdbBaixadoSim->isChecked()); }},
        {{QStringLiteral("DTBAIXA"), T::Data, O::Nulo}, [this] { return QVariant(rdbBaixadoNao->isChecked()); }},
    };
    return campos;
}

// Decides whether a deletion may go ahead, holding back animals that are in a batch. On the record
// page it looks at the current animal alone; on the list it looks at the ticked ones, and with
// none ticked it returns true and leaves the rest to the caller.
bool TfrmCadastroAnimal::PodeExcluir()
{
    Conexao& c = ConexaoTela();
    if (tabControl->currentWidget() == tabCadastro) {
        const qint64 chave = cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiroGrande();
        if (chave > 0 && !AnimaisEmLote(c, {chave}).isEmpty()) {
            Informa("MSG123");
            return false;
        }
        return true;
    }
    const TListaChaves marcados = CheckList.RetornaMarcados();
    if (marcados.isEmpty())
        return true;
    const QStringList emLote = AnimaisEmLote(c, marcados);
    // k counts the ticked animals in a batch and m the others: with 5 ticked and 2 in a batch, k
    // is 2 and m is 3. A k of 0 lets all through, an m of 0 refuses, and a mix asks the user.
    const int k = int(emLote.size());
    const int m = int(marcados.size()) - k;
    if (k == 0)
        return true;
    if (m == 0) {
        Informa("MSG123");
        return false;
    }
    // Each entry holds the key, a hyphen and the number. For 15-A-7 the section from 1 on is A-7,
    // so a number with its own hyphen stays whole. A single animal is named in the question;
    // several are only counted.
    const QString pergunta =
        k == 1 ? PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG125")),
                                    {emLote.first().section(u'-', 1), QString::number(m)})
               : PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG124")), {QString::number(k), QString::number(m)});
    if (ExibeMensagem(pergunta, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
        return false;
    // After a Yes the animals in a batch lose their tick, found by the key before the first
    // hyphen, so the ticked ones left are those that may go. The model is told afterwards, so that
    // the grid shows the ticks as they now stand.
    for (const QString& animal : emLote)
        if (TCheck* item = CheckList.GetItem(animal.section(u'-', 0, 0)))
            item->SetChecked(false);
    modeloListagem->AtualizaMarcacao();
    return true;
}

// The current category is shown for an existing cow that has one, and not in a popup. The tests
// run from left to right, so the field is read only when the set is open.
void TfrmCadastroAnimal::AtualizaCategoriaAtual()
{
    const bool mostra = BoCadastrandoMatriz && !ChamadaPopup() && cdsEntrada->Ativo()
                        && cdsEntrada->Estado() != EstadoConjunto::Insercao
                        && cdsEntrada->CampoPorNome(QStringLiteral("CDTIPOANIMALATUAL")).ComoInteiro() > 0;
    lblCategoriaAtual->setVisible(mostra);
    cbbCategoriaAtual->setVisible(mostra);
}

void TfrmCadastroAnimal::CarregaCadastro()
{
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    AtualizaCategoriaAtual();
}

// A bull has no category control on the screen, so its category is written here, before the base
// class goes on with the save; the record would otherwise be posted without it.
bool TfrmCadastroAnimal::ConfirmaGravacao()
{
    if (!BoCadastrandoMatriz && cdsEntrada->EmEdicao())
        cdsEntrada->CampoPorNome(QStringLiteral("CDTIPOANIMAL")).DefineValor(TipoReprodutor);
    return TfrmPadraoCadastroCompleto::ConfirmaGravacao();
}

// Reloads the record after a successful save, which also refreshes the current category, and
// returns to the list. When the list tab is hidden the record page stays in front, as there is no
// list to return to.
bool TfrmCadastroAnimal::GravaRegistro()
{
    if (!TfrmPadraoCadastroCompleto::GravaRegistro())
        return false;
    CarregaCadastro();
    if (tabControl->currentWidget() == tabCadastro && tabControl->isTabVisible(tabControl->indexOf(tabListagem))) {
        tabControl->setCurrentWidget(tabListagem);
        gridListagem->setFocus();
    }
    return true;
}

// Tells the user which rule a pair of dates breaks and answers whether they can be used. Today
// comes from the database, so a wrong clock on the workstation does not shift the limit. Both the
// single save and the collective inclusion go through here.
bool TfrmCadastroAnimal::DatasAceitas(const QDate& nascimento, const QDate& baixa)
{
    const QDate agora = RetornaDataHoraBanco(ConexaoTela()).date();
    switch (VerificaDatas(nascimento, baixa, agora)) {
    case FalhaDatas::NascimentoFuturo:
        Informa("MSG17", {RetornaMensagem(TextoDataNascimento)});
        return false;
    case FalhaDatas::BaixaFutura:
        Informa("MSG17", {RetornaMensagem(TextoDataBaixa)});
        return false;
    case FalhaDatas::BaixaAntesNascimento:
        Informa("MSG23", {RetornaMensagem(TextoDataBaixa), RetornaMensagem(TextoDataNascimento)});
        return false;
    case FalhaDatas::Nenhuma:
        break;
    }
    return true;
}

// Checks dates, then number, then tag, and stops at the first failure, so the user sees one
// message at a time. The values come from the controls, not from the data set. An empty tag is not
// searched for, so several animals may go without one.
bool TfrmCadastroAnimal::ValidaGravacao()
{
    const QDate baixa = frameDtbaixaCadastro->GetData();
    if (!DatasAceitas(frameDtnascimentoCadastro->GetData(), baixa))
        return false;
    // Numbers and tags are unique among live animals: a row saved with a culling date is
    // not live, so it may keep a number a live animal has taken since.
    if (baixa.isValid())
        return true;
    // An edited animal sends its own key with both searches, so that it does not count as the one
    // already using its number; a new animal sends 0.
    const int propria = cdsEntrada->Estado() == EstadoConjunto::Edicao
                            ? cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro()
                            : 0;
    Conexao& c = ConexaoTela();
    if (NumeroEmUso(c, edtNumeroCadastro->text().trimmed(), propria)) {
        Informa("MSG44", {RetornaMensagem(QStringLiteral("Número de animal"))});
        return false;
    }
    const QString identificacao = edtIdentificacaoEletronicaCadastro->text().trimmed();
    if (!identificacao.isEmpty() && IdentificacaoEmUso(c, identificacao, propria)) {
        Informa("MSG126", {RetornaMensagem(QStringLiteral("Identificação eletrônica"))});
        return false;
    }
    return true;
}

void TfrmCadastroAnimal::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12 && !BoCadastrandoMatriz && ChamadaPopup()) {
        btnGravarClick();
        return;
    }
    TfrmPadraoCadastroCompleto::keyPressEvent(evento);
}

void TfrmCadastroAnimal::btnInclusaoClick()
{
    if (ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(2))
        return;
    if (!Pergunta("MSG11"))
        return;
    IncluiAnimaisColetivamente();
}

// Adds one animal for each number in the range, both ends included. The checks on the range itself
// come before those that query the database, and nothing is written until all have passed.
void TfrmCadastroAnimal::IncluiAnimaisColetivamente()
{
    TInclusaoColetiva inclusao;
    inclusao.De = edtNumeroDeInclusao->text().toLongLong();
    inclusao.Ate = edtNumeroAteInclusao->text().toLongLong();
    if (inclusao.Ate < inclusao.De) {
        Informa("MSG14", {RetornaMensagem(QStringLiteral("Número (de)")) + u' ' + RetornaMensagem(QStringLiteral("e"))
                          + u' ' + RetornaMensagem(QStringLiteral("Número (até)"))});
        return;
    }
    // Both ends count: 100 to 149 is 149 - 100 + 1 = 50 animals, and equal ends give 1. The limit
    // is tested before the database is searched, so a mistyped end does not start a huge run.
    const qint64 quantidade = inclusao.Ate - inclusao.De + 1;
    if (quantidade > MaximoInclusaoColetiva) {
        ExibeMensagem(PreencheArgumentos(
            RetornaMensagem(QStringLiteral("A inclusão coletiva aceita no máximo %s animais de cada vez.")),
            {QString::number(MaximoInclusaoColetiva)}));
        return;
    }
    inclusao.Reprodutor = !BoCadastrandoMatriz;
    inclusao.Nascimento = frameDtnascimentoInclusao->GetData();
    inclusao.Baixa = frameDtbaixaInclusao->GetData();
    inclusao.CdComposicaoRacial = ChaveInteira(cbComposicaoRacialInclusao);
    inclusao.CdTipoAnimal = BoCadastrandoMatriz ? ChaveInteira(cbTipoInclusao) : 0;
    inclusao.CdFazenda = CodigoFazendaAtiva();
    if (!DatasAceitas(inclusao.Nascimento, inclusao.Baixa))
        return;
    Conexao& c = ConexaoTela();
    // One number already in use stops the whole run, and the message names it so that the user can
    // change the range.
    if (const auto emUso = PrimeiroNumeroEmUso(c, inclusao.De, inclusao.Ate)) {
        Informa("MSG44", {RetornaMensagem(QStringLiteral("Número de animal")) + u' ' + QString::number(*emUso)});
        return;
    }
    // From here on each way out must stop the timer and hide the wait panel, and do so before a
    // message appears, or the panel could stay over a screen that is ready again.
    tmAguarde->start();
    try {
        IncluiAnimais(c, inclusao);
    } catch (const AbortoSilencioso&) {
        tmAguarde->stop();
        pnlAguarde->hide();
        return;
    } catch (const std::exception& falha) {
        // Rolled back: none of the run stays, and the user is told why.
        tmAguarde->stop();
        pnlAguarde->hide();
        AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG6"), {QString::fromUtf8(falha.what())});
        return;
    }
    tmAguarde->stop();
    pnlAguarde->hide();
    btnFiltrarClick();
}

void TfrmCadastroAnimal::AlteraAnimaisColetivamente(bool somenteMarcados)
{
    if (ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(3))
        return;
    if (!Pergunta("MSG10"))
        return;
    TAlteracaoColetiva alteracao;
    alteracao.Nascimento = frameDtnascimentoAlteracao->GetData();
    alteracao.Baixa = frameDtbaixaAlteracao->GetData();
    alteracao.CdComposicaoRacial = ChaveInteira(cbComposicaoRacialAlteracao);
    alteracao.CdTipoAnimal = BoCadastrandoMatriz ? ChaveInteira(cbTipoAlteracao) : 0;
    if (alteracao.Vazia()) {
        Informa("MSG15");
        return;
    }
    if (!cdsEntrada->Ativo() || cdsEntrada->Vazio()) {
        Informa("MSG16");
        return;
    }
    TListaChaves chaves;
    if (somenteMarcados) {
        chaves = CheckList.RetornaMarcados();
    } else {
        // Walks the rows of the view, so the animals taken are those listed. EscopoLinha makes the
        // data set read the given row while it lives; being local to the loop body it ends with
        // each pass, and a row that is not valid is passed over.
        for (int linha = 0; linha < cdsEntrada->LinhasVisao(); ++linha) {
            ConjuntoDados::EscopoLinha escopo(*cdsEntrada, linha);
            if (escopo.Valida())
                chaves << cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiroGrande();
        }
    }
    if (chaves.isEmpty()) {
        Informa("MSG16");
        return;
    }
    Conexao& c = ConexaoTela();
    const QDate agora = RetornaDataHoraBanco(c).date();
    // Unlike DatasAceitas this check also gets the keys, because a change may carry only one of
    // the two dates and the other is then the one each animal already has.
    switch (VerificaDatasAlteracao(c, chaves, alteracao, agora)) {
    case FalhaDatas::NascimentoFuturo:
        Informa("MSG17", {RetornaMensagem(TextoDataNascimento)});
        return;
    case FalhaDatas::BaixaFutura:
        Informa("MSG17", {RetornaMensagem(TextoDataBaixa)});
        return;
    case FalhaDatas::BaixaAntesNascimento:
        Informa("MSG23", {RetornaMensagem(TextoDataBaixa), RetornaMensagem(TextoDataNascimento)});
        return;
    case FalhaDatas::Nenhuma:
        break;
    }
    tmAguarde->start();
    try {
        AlteraAnimais(c, chaves, alteracao);
    } catch (const std::exception& falha) {
        tmAguarde->stop();
        pnlAguarde->hide();
        AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG6"), {QString::fromUtf8(falha.what())});
        return;
    }
    tmAguarde->stop();
    pnlAguarde->hide();
    btnFiltrarClick();
}

void TfrmCadastroAnimal::btnBaseTourosCadastroClick()
{
    // The bull library is its own register, opened by class name; it answers the chosen
    // bull through AbreSelecao.
    std::unique_ptr<QWidget> biblioteca(CriaTelaPorNome(QStringLiteral("TfrmCadastroTouros")));
    if (!biblioteca)
        return;
    PreparaFormulario(biblioteca.get());
    TDadosSemen dados;
    tmAguarde->start();
    // Called by name through the meta-object system, so this code does not depend on the library's
    // class. AbreSelecao must be invokable and return TDadosSemen; invokeMethod gives false when
    // it finds no such method. The direct connection finishes the call before the next line, so
    // the answer is there.
    const bool chamou = QMetaObject::invokeMethod(biblioteca.get(), "AbreSelecao", Qt::DirectConnection,
                                                  Q_RETURN_ARG(TDadosSemen, dados));
    tmAguarde->stop();
    pnlAguarde->hide();
    biblioteca.reset();
    // Nothing chosen leaves the bull's library identifiers as they were.
    if (!chamou || dados.BullID < 1)
        return;
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.EmEdicao())
        EditaRegistro(cds);
    cds.CampoPorNome(QStringLiteral("IDSEMEN")).DefineValor(dados.BullID);
    cds.CampoPorNome(QStringLiteral("REGNUMSEMEN")).DefineValor(dados.RegistroInternoSemen);
    cds.CampoPorNome(QStringLiteral("CDCENTRALBASE")).DefineValor(dados.CdCentralBase);
    // The informed centre is only a proposal: it takes the library's centre when it is null and
    // keeps a choice already made.
    if (cds.CampoPorNome(QStringLiteral("CDCENTRALINFORMADA")).EhNulo())
        cds.CampoPorNome(QStringLiteral("CDCENTRALINFORMADA")).DefineValor(dados.CdCentralBase);
}

void TfrmCadastroAnimal::btnConfiguracoesClick()
{
    // The settings screen tests the reader on its own port: this screen's port is closed
    // meanwhile (a second open of the same device fails), then opened again as saved.
    const bool portaAberta = ComPortaSerial && ComPortaSerial->Active();
    if (portaAberta)
        ComPortaSerial->Close();
    std::unique_ptr<QWidget> configuracoes(CriaTelaPorNome(QStringLiteral("TfrmConfiguracoes")));
    if (auto* dialogo = qobject_cast<QDialog*>(configuracoes.get())) {
        PreparaFormulario(dialogo);
        dialogo->exec();
    }
    configuracoes.reset();
    CopiaConfiguracaoPortaSerial(ComPortaSerial);
    // Reopened only if it was open at the start, so a screen whose reader was not open is not made
    // to try again.
    if (portaAberta && !ComPortaSerial->Active())
        ComPortaSerial->Open();
}

void TfrmCadastroAnimal::mnuResumoAnimalClick()
{
    if (TipoCadastroAnimal == 2 || !cdsEntrada->Ativo() || cdsEntrada->Vazio())
        return;
    TfrmResumoAnimal::AbrePopupResumoAnimal(ConexaoTela(), cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro());
}

// Runs when the reader's port reports bytes and puts the first tag read where the focus is: into
// the record's field or into the filter's edit. With the focus elsewhere nothing is taken from the
// port here.
void TfrmCadastroAnimal::LeituraBastao()
{
    if (!ComPortaSerial)
        return;
    QWidget* foco = QApplication::focusWidget();
    const bool noCadastro = foco == edtNumeroCadastro || foco == edtIdentificacaoEletronicaCadastro;
    const bool noFiltro = foco == edtNumeroFiltro || foco == edtIdentificacaoEletronicaFiltro;
    // A single waiting byte is not yet a tag, so it is left in place until more arrive.
    if ((!noCadastro && !noFiltro) || ComPortaSerial->BytesAguardando() <= 1)
        return;
    const QStringList lidas = ComPortaSerial->LeIdentificacoes();
    if (lidas.isEmpty())
        return;
    const QString etiqueta = lidas.first().trimmed();
    if (etiqueta.isEmpty())
        return;
    // The tag must hold at least six digits before its last six characters are offered as a
    // number: 982000123456789 gives 456789.
    const bool seisDigitos = SomenteNumeros(etiqueta).size() >= 6;
    if (noCadastro) {
        TQueryDataSet& cds = *cdsEntrada;
        if (!cds.EmEdicao())
            EditaRegistro(cds);
        cds.CampoPorNome(QStringLiteral("IDENTIFICACAOELETRONICA")).DefineValor(etiqueta);
        if (seisDigitos) {
            Campo& numero = cds.CampoPorNome(QStringLiteral("NUMERO"));
            // Both places are tested because a number just typed is still only in the edit:
            // LigacaoEdit writes it when the edit is left. Neither a stored nor a half typed
            // number is overwritten.
            if (numero.Texto().trimmed().isEmpty() && edtNumeroCadastro->text().trimmed().isEmpty())
                numero.DefineValor(etiqueta.right(6));
            // Moving the focus also means that a second reading no longer lands in this record, as
            // the date edit is not one of the edits tested above.
            frameDtnascimentoCadastro->edtData->setFocus();
        }
    } else {
        edtIdentificacaoEletronicaFiltro->setText(etiqueta);
        if (seisDigitos && edtNumeroFiltro->text().trimmed().isEmpty())
            edtNumeroFiltro->setText(etiqueta.right(6));
    }
}
