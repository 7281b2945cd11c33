/*
 * Builds the screen that lists, filters and edits semen batches, on top of the base registration
 * form. The constructor hooks the dataset events, so each insert, post and open passes through the
 * handlers set there. AbreDados fills the bull lists before the base opens the listing, because
 * the listing's bull column reads MapaTouros. On a save, ConfirmaGravacao copies the active choice
 * into the row, ValidaGravacao and PartidaDuplicada check it, and the post handler composes the
 * name from the controls. Two flags are shared: m_carregando mutes the control handlers while code
 * fills the controls, and m_inativando keeps a bulk inactivation from rewriting names.
 */
#include "TfrmCadastroPartidaSemen.h"

#include "registers/regras/ConsultasPartidaSemen.h"

#include "OrdemTabulacao.h"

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
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TframePeriodo.h"
#include "gui/grid/TFrameGridFiltro.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The length limits typing in the edit; the object name lets the widget be found by findChild. The
// parent given here owns the edit.
QLineEdit* Edit(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    return edit;
}

// Radio buttons with the same parent exclude one another in Qt, so the parent passed here also
// decides the group: the filter's three and the record's two live in separate group boxes.
QRadioButton* Radio(QWidget* pai, const char* nome, const QString& texto)
{
    auto* radio = new QRadioButton(texto, pai);
    radio->setObjectName(QLatin1String(nome));
    return radio;
}

// An invalid date gives an empty text, which MontaNomePartida relies on to leave the date out of
// the name. 5 March 2024 gives "05/03/2024".
QString TextoData(const QDate& data) { return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

// The order matters: the fields of cdsTouros are declared before MontaTela builds the bull
// filter's model on them, and each dataset handler keeps the one already installed and calls it
// first.
TfrmCadastroPartidaSemen::TfrmCadastroPartidaSemen(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastroCompleto(conexao, parent)
{
    setObjectName(QStringLiteral("frmCadastroPartidaSemen"));
    setWindowTitle(QStringLiteral("Partidas de sêmen"));

    cdsTouros = CriaQueryDataSet(ConexaoTela());
    cdsTouros->DefineConsulta(ConsultasPartidaSemen::Reprodutores());
    // Declared here so that the bull filter knows its columns before the list opens.
    cdsTouros->AdicionaCampo(QLatin1String(CampoMarcacao), TipoDado::Booleano, 0, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral(" "));
    cdsTouros->AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 20).DefineRotulo(QStringLiteral("Touro"));
    cdsTouros->AdicionaCampo(QStringLiteral("CDANIMAL"), TipoDado::Inteiro).DefineVisivel(false);

    // A small in-memory table of codes 0 and 1 with their translated words. AbreListas fills it;
    // the ATIVAGRID lookup below reads it.
    cdsSimNao.AdicionaCampo(QStringLiteral("CODIGO"), TipoDado::Inteiro);
    cdsSimNao.AdicionaCampo(QStringLiteral("DESCRICAO"), TipoDado::Texto, 10);

    TQueryDataSet& cds = *cdsEntrada;
    // Calculated, so it is no column of the batch table: the listing's query brings CDANIMAL and
    // the number shown comes from the map.
    Campo& numero = cds.AdicionaCampo(QStringLiteral("NUMEROTOURO"), TipoDado::Texto, 40, NaturezaCampo::Calculado);
    numero.DefineRotulo(QStringLiteral("Touro"));
    numero.AoObterTexto = [this](const Campo& c, bool) {
        const Campo* animal = c.Conjunto().ProcuraCampo(QStringLiteral("CDANIMAL"));
        // A batch without a bull, or with a bull that is not in MapaTouros, shows a blank cell,
        // since value() returns an empty string for an absent key.
        return animal && !animal->EhNulo() ? MapaTouros.value(animal->ComoInteiro()) : QString();
    };
    // Matches the batch's ATIVA with CODIGO in cdsSimNao and shows DESCRICAO, so a stored 1 reads
    // as the translated "Sim" and a 0 as "Não".
    cds.AdicionaCampoPesquisa(QStringLiteral("ATIVAGRID"), TipoDado::Texto, 10, &cdsSimNao, QStringLiteral("ATIVA"),
                              QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"))
        .DefineRotulo(QStringLiteral("Ativa"));

    MontaTela();

    // The capture reads cds.AposAbrir before the assignment replaces it, so base is the earlier
    // handler and not this one. The same pattern serves the two handlers that follow.
    cds.AposAbrir = [this, base = cds.AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaListagem();
    };
    // A new batch starts active, with the popup's bull if one was given, and with the date and
    // acronym open for typing.
    cds.AposInserir = [this, base = cds.AposInserir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        conjunto.CampoPorNome(QStringLiteral("ATIVA")).DefineValor(1);
        if (ChamadaPopup() && CdAnimalPopup > 0)
            conjunto.CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(CdAnimalPopup);
        // The flag mutes the toggled handlers: these two changes set the starting state and must
        // not count as the user's edits.
        m_carregando = true;
        rdbAtivaSim->setChecked(true);
        chkNaoInformada->setChecked(false);
        m_carregando = false;
        // Called by hand because the muted handler did not run, and because toggled is not emitted
        // when the box was already unticked. Without it the date and acronym could stay disabled
        // from the batch shown before.
        NaoInformadaMudou(false);
    };
    // Runs for a save from the record page and for each row of the bulk inactivation, which is why
    // the name depends on m_inativando.
    cds.AntesDePostar = [this, base = cds.AntesDePostar](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        // A row that already has a key keeps it and its farm. The code is drawn from the generator
        // at post time, so an insertion abandoned before posting draws no number here.
        if (conjunto.Estado() == EstadoConjunto::Insercao && conjunto.CampoPorNome(RetornaCampoChave()).EhNulo()) {
            conjunto.CampoPorNome(RetornaCampoChave())
                .DefineValor(RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_PARTIDASEMEN")));
            conjunto.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
        }
        // The bulk inactivation keeps every other column as stored.
        if (!m_inativando)
            conjunto.CampoPorNome(QStringLiteral("NOME")).DefineValor(MontaNomePartida());
    };
}

// Members are destroyed after this body and before the base class deletes the child widgets, so
// what links widgets to cdsTouros is undone here.
TfrmCadastroPartidaSemen::~TfrmCadastroPartidaSemen()
{
    ObjTabOrder.reset();
    // The grid's model points to cdsTouros, which is gone by the time the grid itself is deleted.
    // Detaching the model keeps the view from reading it in between.
    FrameTouros->gridFiltravel->setModel(nullptr);
}

// Builds the filter, then the record page, then the bindings and signals, and last the tab order,
// which needs the widgets to exist.
void TfrmCadastroPartidaSemen::MontaTela()
{
    // Listing filter: the bulls on the left, the other criteria on the right.
    auto* filtro = new QHBoxLayout;
    FrameTouros = new TFrameGridFiltro(gb1);
    FrameTouros->setObjectName(QStringLiteral("FrameTouros"));
    FrameTouros->setMinimumSize(260, 170);
    // The model is a child of the grid and is deleted with it, while the dataset it shows belongs
    // to the form.
    auto* modeloTouros = new ModeloConjuntoDados(cdsTouros.get(), FrameTouros->gridFiltravel);
    modeloTouros->DefineColunas({QLatin1String(CampoMarcacao), QStringLiteral("NUMERO")});
    FrameTouros->gridFiltravel->setModel(modeloTouros);
    // The key column behind the ticks: the marked bulls come back from the frame as CDANIMAL
    // values for the filter's last but one criterion.
    FrameTouros->CampoChave = QStringLiteral("CDANIMAL");
    filtro->addWidget(FrameTouros);

    auto* criterios = new QGridLayout;
    framePeriodo = new TframePeriodo(gb1);
    framePeriodo->setObjectName(QStringLiteral("framePeriodo"));
    framePeriodo->lblPeriodo->setText(QStringLiteral("Data da partida"));
    chkNaoInformadoPesq = new QCheckBox(QStringLiteral("Considerar partidas com data não informada"), gb1);
    chkNaoInformadoPesq->setObjectName(QStringLiteral("chkNaoInformadoPesq"));
    chkNaoInformadoPesq->setChecked(true);
    edtComplementoPesq = Edit(gb1, "edtComplementoPesq", 50);
    edtSiglaPesq = Edit(gb1, "edtSiglaPesq", 50);
    auto* grbAtivaFiltro = new QGroupBox(QStringLiteral("Ativa"), gb1);
    grbAtivaFiltro->setObjectName(QStringLiteral("grbAtivaFiltro"));
    auto* ativas = new QHBoxLayout(grbAtivaFiltro);
    rdbAtivaSimFiltro = Radio(grbAtivaFiltro, "rdbAtivaSimFiltro", QStringLiteral("Sim"));
    rdbAtivaNaoFiltro = Radio(grbAtivaFiltro, "rdbAtivaNaoFiltro", QStringLiteral("Não"));
    rdbAtivaTodasFiltro = Radio(grbAtivaFiltro, "rdbAtivaTodasFiltro", QStringLiteral("Todas"));
    // Starts with no restriction on ATIVA: with neither "Sim" nor "Não" checked, the criterion in
    // CamposFiltro returns an empty value.
    rdbAtivaTodasFiltro->setChecked(true);
    for (QRadioButton* radio : {rdbAtivaSimFiltro, rdbAtivaNaoFiltro, rdbAtivaTodasFiltro})
        ativas->addWidget(radio);
    btnInativarSelecionados = new QToolButton(gb1);
    btnInativarSelecionados->setObjectName(QStringLiteral("btnInativarSelecionados"));
    btnInativarSelecionados->setText(QStringLiteral("Inativar selecionados"));
    btnInativarSelecionados->setProperty("botaoCadastro", true);
    QFont fonte = btnInativarSelecionados->font();
    fonte.setPixelSize(12);
    btnInativarSelecionados->setFont(fonte);
    criterios->addWidget(framePeriodo, 0, 0, 1, 2);
    criterios->addWidget(chkNaoInformadoPesq, 1, 0, 1, 2);
    criterios->addWidget(new QLabel(QStringLiteral("Complemento"), gb1), 2, 0);
    criterios->addWidget(edtComplementoPesq, 2, 1);
    criterios->addWidget(new QLabel(QStringLiteral("Sigla"), gb1), 3, 0);
    criterios->addWidget(edtSiglaPesq, 3, 1);
    criterios->addWidget(grbAtivaFiltro, 4, 0, 1, 2);
    criterios->addWidget(btnInativarSelecionados, 5, 0, 1, 2, Qt::AlignLeft);
    filtro->addLayout(criterios, 1);
    layoutFiltro()->addLayout(filtro);
    // The criteria hold functions that read the controls when called, so what the user ticks later
    // is taken into account without defining the filter again.
    DefineCamposFiltro(CamposFiltro());

    // Record.
    auto* grade = new QGridLayout;
    cbbAnimal = new QComboBox(tabCadastro);
    cbbAnimal->setObjectName(QStringLiteral("cbbAnimal"));
    // The bulls are filled when the data opens, after the first showing: the combo is as
    // wide as a bull's number (20 characters) from the start, not as its empty list.
    cbbAnimal->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbAnimal->setMinimumContentsLength(20);
    auto* grbPartida = new QGroupBox(QStringLiteral("Partida"), tabCadastro);
    grbPartida->setObjectName(QStringLiteral("grbPartida"));
    auto* partida = new QHBoxLayout(grbPartida);
    chkNaoInformada = new QCheckBox(QStringLiteral("Não informada"), grbPartida);
    chkNaoInformada->setObjectName(QStringLiteral("chkNaoInformada"));
    frameDataPartida = new TframeData(grbPartida);
    frameDataPartida->setObjectName(QStringLiteral("frameDataPartida"));
    frameDataPartida->lblData->setText(QStringLiteral("Data da partida"));
    auto* lblSigla = new QLabel(QStringLiteral("Sigla"), grbPartida);
    lblSigla->setObjectName(QStringLiteral("lblSigla"));
    edtSigla = Edit(grbPartida, "edtSigla", 8);
    partida->addWidget(chkNaoInformada);
    partida->addWidget(frameDataPartida);
    partida->addWidget(lblSigla);
    partida->addWidget(edtSigla);
    partida->addStretch(1);
    auto* grbAtiva = new QGroupBox(QStringLiteral("Ativa"), tabCadastro);
    grbAtiva->setObjectName(QStringLiteral("grbAtiva"));
    auto* ativa = new QHBoxLayout(grbAtiva);
    rdbAtivaSim = Radio(grbAtiva, "rdbAtivaSim", QStringLiteral("Sim"));
    rdbAtivaNao = Radio(grbAtiva, "rdbAtivaNao", QStringLiteral("Não"));
    ativa->addWidget(rdbAtivaSim);
    ativa->addWidget(rdbAtivaNao);
    edtComplemento = Edit(tabCadastro, "edtComplemento", 50);
    grade->addWidget(new QLabel(QStringLiteral("Touro"), tabCadastro), 0, 0);
    grade->addWidget(cbbAnimal, 0, 1);
    grade->addWidget(grbPartida, 1, 0, 1, 3);
    grade->addWidget(grbAtiva, 2, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Complemento"), tabCadastro), 3, 0);
    grade->addWidget(edtComplemento, 3, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    layoutCadastro()->addLayout(grade);

    // These four controls are tied to their columns. The "Não informada" box and the active radios
    // are not: they go through Altera, NaoInformadaMudou and AtribuiAtiva.
    new LigacaoComboChave(cdsEntrada.get(), QStringLiteral("CDANIMAL"), cbbAnimal);
    new LigacaoData(cdsEntrada.get(), QStringLiteral("DTPARTIDA"), frameDataPartida->edtData);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("SIGLA"), edtSigla);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("COMPLEMENTO"), edtComplemento);

    connect(chkNaoInformada, &QCheckBox::toggled, this, [this](bool marcada) {
        if (m_carregando)
            return;
        // The row goes into edit first, because NaoInformadaMudou clears the date and acronym
        // columns just for a row in edit.
        Altera();
        NaoInformadaMudou(marcada);
    });
    // A click from one radio to the other emits toggled twice, once per button. Both calls ask for
    // the same edit; the value itself is written later by AtribuiAtiva.
    for (QRadioButton* radio : {rdbAtivaSim, rdbAtivaNao})
        connect(radio, &QRadioButton::toggled, this, [this] { Altera(); });
    connect(btnInativarSelecionados, &QToolButton::clicked, this, &TfrmCadastroPartidaSemen::InativaSelecionados);

    // Two lists, one for each page: the record's controls ending in the save button, and the
    // filter's ending in the filter button.
    ObjTabOrder = CriaOrdemTabulacao(
        {QList<QWidget*>{cbbAnimal, chkNaoInformada, frameDataPartida->edtData, edtSigla, rdbAtivaSim, rdbAtivaNao, edtComplemento, btnGravar},
         QList<QWidget*>{FrameTouros->cbbCampo, FrameTouros->edtValor, framePeriodo->edtDataIni, framePeriodo->edtDataFim,
          edtComplementoPesq, edtSiglaPesq, rdbAtivaSimFiltro, rdbAtivaNaoFiltro, rdbAtivaTodasFiltro, btnFiltrar}},
        this);
}

// Keeps the date, the acronym and its label in step with the box. It is called by the box's
// handler, after an insertion and after a record is loaded.
void TfrmCadastroPartidaSemen::NaoInformadaMudou(bool marcada)
{
    frameDataPartida->HabilitaData(!marcada);
    edtSigla->setEnabled(!marcada);
    // The label is no member of the class, so it is found by the object name MontaTela gave it.
    // Renaming it there would leave the label enabled here without any error.
    if (QLabel* rotulo = findChild<QLabel*>(QStringLiteral("lblSigla")))
        rotulo->setEnabled(!marcada);
    // Merely showing a batch must not change it, so the columns are cleared just when the row is
    // already in edit. Unticking the box later does not bring the old date or acronym back.
    if (marcada && cdsEntrada->EmEdicao()) {
        cdsEntrada->CampoPorNome(QStringLiteral("DTPARTIDA")).Limpa();
        cdsEntrada->CampoPorNome(QStringLiteral("SIGLA")).Limpa();
    }
}

// Puts the current row in edit after a user's change in a control without a binding. Nothing
// happens while code fills the controls, with the dataset closed, or on another page.
void TfrmCadastroPartidaSemen::Altera()
{
    if (m_carregando || !cdsEntrada->Ativo() || tabControl->currentWidget() != tabCadastro)
        return;
    EditaRegistro(*cdsEntrada);
}

// Rereads the bulls and rebuilds what depends on them: the map behind the listing's bull column,
// the record's combo and the yes/no table.
void TfrmCadastroPartidaSemen::AbreListas()
{
    cdsTouros->Fecha();
    cdsTouros->Abre();
    MapaTouros.clear();
    // The walk below moves the cursor over every bull. Controls are held off so that the filter
    // grid does not follow each step, and released once the cursor is back on the first row.
    cdsTouros->DesabilitaControles();
    for (cdsTouros->Primeiro(); !cdsTouros->Eof(); cdsTouros->Proximo())
        MapaTouros.insert(cdsTouros->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro(),
                          cdsTouros->CampoPorNome(QStringLiteral("NUMERO")).Texto());
    cdsTouros->Primeiro();
    cdsTouros->HabilitaControles();
    cbbAnimal->clear();
    PreencheComboCampos(*cbbAnimal, *cdsTouros, QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"));
    // Leaves no bull selected, so that the first one in the list is not taken for a choice.
    cbbAnimal->setCurrentIndex(-1);
    if (cdsSimNao.Ativo())
        cdsSimNao.Fecha();
    cdsSimNao.Abre();
    // Code 0 becomes the translated "Não" and code 1 "Sim", the same codes that ATIVA stores.
    for (int codigo : {0, 1}) {
        cdsSimNao.Adiciona();
        cdsSimNao.CampoPorNome(QStringLiteral("CODIGO")).DefineValor(codigo);
        cdsSimNao.CampoPorNome(QStringLiteral("DESCRICAO"))
            .DefineValor(RetornaMensagem(codigo == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")));
        cdsSimNao.Posta();
    }
}

// The lists come first in both cases: the popup needs the bull combo, and the listing needs the
// map and the yes/no table to draw its cells.
void TfrmCadastroPartidaSemen::AbreDados()
{
    AbreListas();
    if (ChamadaPopup()) {
        // The popup adds one batch: no listing is read.
        cdsEntrada->DefineConsulta(ConsultasPartidaSemen::Nenhuma());
        return;
    }
    TfrmPadraoCadastroCompleto::AbreDados();
}

// The base stores its state first; the yes/no table is then closed and AbreListas fills it again
// at the next opening.
void TfrmCadastroPartidaSemen::GuardaRegistro()
{
    TfrmPadraoCadastroCompleto::GuardaRegistro();
    cdsSimNao.Fecha();
}

// Runs after each opening through AposAbrir, once the query's own columns exist and can receive
// their captions.
void TfrmCadastroPartidaSemen::PreparaListagem()
{
    TQueryDataSet& cds = *cdsEntrada;
    const QList<QPair<QString, QString>> rotulos{{QStringLiteral("DTPARTIDA"), QStringLiteral("Data da partida")},
                                                 {QStringLiteral("SIGLA"), QStringLiteral("Sigla")},
                                                 {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento")},
                                                 {QStringLiteral("NOME"), QStringLiteral("Descrição")}};
    // A column the current query does not bring is skipped, since ProcuraCampo is tested before
    // use.
    for (const auto& [campo, rotulo] : rotulos)
        if (Campo* c = cds.ProcuraCampo(campo))
            c->DefineRotulo(rotulo);
    const QStringList colunas{QLatin1String(CampoMarcacao), QStringLiteral("NUMEROTOURO"), QStringLiteral("DTPARTIDA"),
                              QStringLiteral("SIGLA"), QStringLiteral("COMPLEMENTO"), QStringLiteral("NOME"),
                              QStringLiteral("ATIVAGRID")};
    modeloListagem->DefineColunas(colunas);
    // Matched to the columns above by position: 20 for the tick, 110 for the bull, and so on to 50
    // for ATIVAGRID. A column added or moved there needs its width moved here.
    const QList<int> larguras{20, 110, 100, 60, 300, 300, 50};
    for (int i = 0; i < larguras.size(); ++i)
        gridListagem->setColumnWidth(i, larguras[i]);
}

// Brings the controls without a binding in line with the current batch. It leaves early on another
// page, with no open data or with no rows.
void TfrmCadastroPartidaSemen::CarregaCadastro()
{
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    if (tabControl->currentWidget() != tabCadastro || !cdsEntrada->Ativo() || cdsEntrada->Vazio())
        return;
    // A new row keeps what the insertion handler and the user have put in the controls.
    if (cdsEntrada->Estado() == EstadoConjunto::Insercao)
        return;
    m_carregando = true;
    const bool semData = cdsEntrada->CampoPorNome(QStringLiteral("DTPARTIDA")).EhNulo();
    const bool semSigla = cdsEntrada->CampoPorNome(QStringLiteral("SIGLA")).Texto().isEmpty();
    // "Não informada" is not stored; it is deduced from both columns being empty. A batch with no
    // date but the acronym "AB" therefore loads with the box unticked.
    chkNaoInformada->setChecked(semData && semSigla);
    const bool ativa = cdsEntrada->CampoPorNome(QStringLiteral("ATIVA")).ComoInteiro() == 1;
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group:
    // for an inactive batch it is the second call that moves the mark. Any value other than 1
    // counts as inactive.
    rdbAtivaSim->setChecked(ativa);
    rdbAtivaNao->setChecked(!ativa);
    m_carregando = false;
    // The box's handler was muted during the loading, so the enabled state is applied here.
    NaoInformadaMudou(chkNaoInformada->isChecked());
}

// Composes the name from the controls and not from the row, so PartidaDuplicada can test it before
// the post handler stores it. The acronym comes first, then the date, then the complement: "AB",
// 05/03/2024 and "Lote A" give "AB - 05/03/2024 - Lote A".
QString TfrmCadastroPartidaSemen::MontaNomePartida() const
{
    const QString naoInformada = RetornaMensagem(QStringLiteral("Não informada"));
    const QString complemento = edtComplemento->text().trimmed();
    const QString data = chkNaoInformada->isChecked() ? QString() : TextoData(frameDataPartida->GetData());
    const QString sigla = chkNaoInformada->isChecked() ? QString() : edtSigla->text().trimmed();
    QString nome;
    // With the box ticked the translated words stand in for the date: "Não informada", or "Não
    // informada - Lote A" with a complement. Otherwise an empty part is dropped together with its
    // separator.
    if (chkNaoInformada->isChecked())
        nome = complemento.isEmpty() ? naoInformada : naoInformada + QStringLiteral(" - ") + complemento;
    else if (complemento.isEmpty())
        nome = data;
    else if (data.isEmpty())
        nome = complemento;
    else
        nome = data + QStringLiteral(" - ") + complemento;
    // An acronym alone is a valid name. The separator is added just when something follows it.
    if (!sigla.isEmpty())
        nome = nome.isEmpty() ? sigla : sigla + QStringLiteral(" - ") + nome;
    return nome;
}

// Returns true when the save must stop, either because another batch of the same bull clashes or
// because the user declined a repeated date. It shows the message itself, so the caller adds none.
bool TfrmCadastroPartidaSemen::PartidaDuplicada()
{
    const QString nome = MontaNomePartida();
    const QDate data = chkNaoInformada->isChecked() ? QDate() : frameDataPartida->GetData();
    const QString animal = RetornaChaveCombo(*cbbAnimal);
    const bool inserindo = cdsEntrada->Estado() == EstadoConjunto::Insercao || Inserindo;
    const int chave = cdsEntrada->CampoPorNome(RetornaCampoChave()).ComoInteiro();
    const QString complemento = edtComplemento->text().trimmed().toUpper();
    bool mesmaData = false;
    for (const auto& outra : ConsultasPartidaSemen::PartidasDoReprodutor(ConexaoTela(), animal.toInt(), data)) {
        // A stored batch is not compared with itself, or saving it unchanged would report a clash.
        // A new batch has no stored row to skip.
        if (!inserindo && outra.CdPartidaSemen == chave)
            continue;
        const QString complementoOutra = outra.Complemento.trimmed().toUpper();
        // Complements are compared trimmed and in capitals, so " lote a" clashes with "Lote A".
        // Two empty complements do not clash.
        if (!complementoOutra.isEmpty() && complementoOutra == complemento) {
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG45")));
            return true;
        }
        if (outra.Nome.toUpper() == nome.toUpper()) {
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG188")));
            return true;
        }
        // The same date is just noted, and the question waits for the end of the loop, so that a
        // clash found in a later batch is reported without asking first.
        if (data.isValid() && outra.Data == data)
            mesmaData = true;
    }
    // A repeated date is allowed if the user confirms it. "Não" is the default answer, and
    // anything but "Sim" counts as a duplicate and stops the save.
    if (mesmaData)
        return ExibeMensagem(RetornaMensagem(QStringLiteral("MSG46")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                             TBotaoMensagem::Nao)
               != TBotaoMensagem::Sim;
    return false;
}

// The checks run from the cheapest to the one that queries the other batches, and the first that
// fails shows its message and stops the save.
bool TfrmCadastroPartidaSemen::ValidaGravacao()
{
    if (!cdsEntrada->Ativo())
        return false;
    // A batch needs a date or an acronym unless the box says that neither is known. An acronym
    // without a date passes.
    if (!chkNaoInformada->isChecked() && !frameDataPartida->GetData().isValid() && edtSigla->text().trimmed().isEmpty()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG43")));
        return false;
    }
    const Campo& animal = cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL"));
    // The current bull is compared with the value the row had before the edit. New batches are
    // exempt, since their bull is still being chosen.
    if (cdsEntrada->Estado() == EstadoConjunto::Edicao && !Inserindo && animal.Valor() != animal.ValorAntigo()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG233")));
        return false;
    }
    return !PartidaDuplicada();
}

// ATIVA has no binding, so the radio's state is copied here. With neither button checked the batch
// counts as active.
void TfrmCadastroPartidaSemen::AtribuiAtiva()
{
    if (cdsEntrada->EmEdicao())
        cdsEntrada->CampoPorNome(QStringLiteral("ATIVA")).DefineValor(rdbAtivaNao->isChecked() ? 0 : 1);
}

bool TfrmCadastroPartidaSemen::ConfirmaGravacao()
{
    // The edit in progress reaches its field first.
    btnGravar->setFocus();
    // Copied before the base saves, so that the row it handles already carries the choice. A row
    // not in edit is left as it is.
    AtribuiAtiva();
    return TfrmPadraoCadastroCompleto::ConfirmaGravacao();
}

TListagem TfrmCadastroPartidaSemen::Listagem() const { return ConsultasPartidaSemen::Listagem(); }

QList<TCampoFiltroTela> TfrmCadastroPartidaSemen::CamposFiltro()
{
    using T = TTipoCampoFiltro;
    using O = TOperadorFiltro;
    const QString data = QStringLiteral("PARTIDASEMEN.DTPARTIDA");
    // The period: with "data não informada" ticked the batches without a date pass too;
    // unticked and without a period, only the batches with a date.
    const auto limite = [this](bool inicio, bool semData) {
        // Gives a value in just one of the box's two states. With the box ticked and a start of
        // 01/01/2024, the first criterion receives the date and the third gets an empty value;
        // unticked, it is the reverse.
        return [this, inicio, semData]() -> QVariant {
            if (chkNaoInformadoPesq->isChecked() != semData)
                return {};
            return DataDoFiltro(inicio ? framePeriodo->DataInicial() : framePeriodo->DataFinal());
        };
    };
    // OuNulo lets rows without a date through this limit. Both limits need it: a row without a
    // date must pass the start and the end alike.
    TCampoFiltro desdeOuSemData{data, T::Data, O::MaiorOuIgual};
    desdeOuSemData.OuNulo = true;
    TCampoFiltro ateOuSemData{data, T::Data, O::MenorOuIgual};
    ateOuSemData.OuNulo = true;
    TCampoFiltro sigla{QStringLiteral("PARTIDASEMEN.SIGLA"), T::TextoSemCaixa, O::Igual};
    sigla.Tamanho = 8;
    return {
        {desdeOuSemData, limite(true, true)},
        {ateOuSemData, limite(false, true)},
        {{data, T::Data, O::MaiorOuIgual}, limite(true, false)},
        {{data, T::Data, O::MenorOuIgual}, limite(false, false)},
        {{data, T::Data, O::NaoNulo},
         [this] {
             // True just when the box is unticked and both dates are missing. With either date
             // given, the plain comparisons already leave out the null dates, since in SQL a
             // comparison with null is not true.
             return QVariant(!chkNaoInformadoPesq->isChecked() && !framePeriodo->DataInicial().isValid()
                             && !framePeriodo->DataFinal().isValid());
         }},
        // The acronym whole, in any case; a part of the complement, blind to case and accents.
        {sigla, [this] { return edtSiglaPesq->text().isEmpty() ? QVariant() : QVariant(edtSiglaPesq->text()); }},
        {{QStringLiteral("PARTIDASEMEN.COMPLEMENTO"), T::TextoSemAcento, O::Contem},
         [this] { return TextoDoFiltro(edtComplementoPesq); }},
        // The bulls ticked.
        {{QStringLiteral("ANIMAL.CDANIMAL"), T::Chaves, O::Em},
         [this]() -> QVariant {
             // The frame may have no tick list, and no ticked bull means no restriction, so both
             // cases give an empty value and not an empty list of keys.
             TCheckList* touros = FrameTouros->CheckListGrid();
             return touros && touros->Selecionados() > 0 ? QVariant(touros->RetornaMarcadosSeparadosPorVirgula())
                                                         : QVariant();
         }},
        {{QStringLiteral("PARTIDASEMEN.ATIVA"), T::Inteiro, O::Igual},
         [this]() -> QVariant {
             if (rdbAtivaSimFiltro->isChecked())
                 return 1;
             if (rdbAtivaNaoFiltro->isChecked())
                 return 0;
             return {};
         }},
    };
}

// Sets ATIVA to 0 in every ticked batch and applies the changes together after the loop. A failure
// at any row takes the changes to all of them back.
void TfrmCadastroPartidaSemen::InativaSelecionados()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo() || cds.Vazio() || tabControl->currentWidget() != tabListagem)
        return;
    if (CheckList.Selecionados() == 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
        return;
    }
    bool inativou = false;
    cds.DesabilitaControles();
    // Read by the post handler. The record page may show another batch, and without the flag each
    // row would be given the name composed from those controls.
    m_inativando = true;
    try {
        // The tick list counts from 1 to Count. Items that are unticked, or whose key is not found
        // in the listing, are passed over.
        for (int i = CheckList.Count(); i >= 1; --i) {
            TCheck* item = CheckList.Itens(i);
            if (!item || !item->Checked() || !cds.Localiza(RetornaCampoChave(), item->Chave().toLongLong()))
                continue;
            item->SetChecked(false);
            cds.Edita();
            cds.CampoPorNome(QStringLiteral("ATIVA")).DefineValor(0);
            cds.Posta();
        }
        inativou = AplicaAlteracoes(cds);
    } catch (const std::exception&) {
        inativou = false;
    }
    m_inativando = false;
    // Undoes a row left halfway in edit first, and then the rows already posted to the dataset but
    // not written.
    if (!inativou && cds.Ativo()) {
        // The listing shows what the table holds.
        if (cds.EmEdicao())
            cds.Cancela();
        cds.CancelaAlteracoes();
    }
    // Reached after success and failure alike, because the exceptions derived from std::exception
    // are caught above; the controls do not stay frozen.
    cds.HabilitaControles();
    gridListagem->viewport()->update();
    ExibeMensagem(RetornaMensagem(inativou ? QStringLiteral("MSG223") : QStringLiteral("MSG224")));
}

void TfrmCadastroPartidaSemen::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), 45);
    // The label is kept at least as wide as its text asks for, so the layout does not squeeze the
    // title.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}

void TfrmCadastroPartidaSemen::keyPressEvent(QKeyEvent* evento)
{
    // F12 saves just when the screen was called as a popup, where the button's caption announces
    // it. Elsewhere the key goes to the base.
    if (evento->key() == Qt::Key_F12 && ChamadaPopup()) {
        btnGravarClick();
        return;
    }
    TfrmPadraoCadastroCompleto::keyPressEvent(evento);
}

// Reads the starting bull from the caller's list, runs the base popup and writes the chosen bull
// back to the same list. The call type and the bull are set before the base runs, since AbreDados
// and the insertion handler depend on them.
TPopupInclusao TfrmCadastroPartidaSemen::AbrePopup(const TPopupInclusao& popupInclusao)
{
    TipoChamadaTela = TEnumTipoChamadaTela::tctPopup;
    CdAnimalPopup = 0;
    if (popupInclusao.ListaParams)
        for (const QString& parametro : *popupInclusao.ListaParams)
            if (parametro.startsWith(QLatin1String("REPRODUTOR=")))
                CdAnimalPopup = std::max(0, parametro.mid(11).toInt());
    btnGravar->setText(QStringLiteral("Gravar (F12)"));
    QString reprodutor;
    // The bull is read at the moment the dialog is accepted, while the row is still at hand. A
    // cancelled popup leaves the text empty.
    connect(this, &QDialog::accepted, this, [this, &reprodutor] {
        if (cdsEntrada->Ativo())
            reprodutor = cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).Texto();
    });
    TPopupInclusao resultado = TfrmPadraoCadastroCompleto::AbrePopup(popupInclusao);
    // The handler refers to a local variable, so it must not outlive this call.
    disconnect(this, &QDialog::accepted, this, nullptr);
    // Just a popup that returned a key changes the list. The old entry goes out first, so a list
    // holding "REPRODUTOR=12" ends with "REPRODUTOR=57" alone when bull 57 was chosen.
    if (!resultado.ChaveValor.Chave.isEmpty() && popupInclusao.ListaParams) {
        QStringList& lista = *popupInclusao.ListaParams;
        lista.removeIf([](const QString& p) { return p.startsWith(QLatin1String("REPRODUTOR=")); });
        lista << QStringLiteral("REPRODUTOR=") + reprodutor;
    }
    return resultado;
}
