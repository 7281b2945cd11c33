/*
 * Edits conventional inseminations: it filters and lists the saved ones and records new ones, one
 * animal after another. The data set cdsEntrada holds the record; most controls are bound to it,
 * but the animal's number and electronic tag are plain edits, resolved to an animal when the user
 * leaves them, when the reader delivers a tag and again before saving. The chosen bull decides
 * which semen batches can be picked. The constructor builds controls, then fields, then the focus
 * order, because each step uses the pointers made by the one before. The first show starts an
 * insertion.
 */
#include "TfrmIAConvencional.h"

#include "registers/regras/ConsultasIAConvencional.h"
#include "ControlesBuscaAnimal.h"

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
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/dominio/ValoresBanco.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/FormDefault.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/services/TTabOrderCustomizado.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TframePeriodo.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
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

// The object name is more than a label: showEvent looks up the stored default of chkIdEletronica
// by it, so renaming that control loses the saved setting.
template <class T>
T* ComNome(T* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

// The key goes through RetornaMensagem first and the arguments are put into the text that comes
// back, so callers pass a message key here and not finished text.
void Informa(const char* chave, const QStringList& argumentos = {})
{
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(QLatin1String(chave)), argumentos));
}

QString EntreAspas(const QString& texto) { return u'"' + texto + u'"'; }

// The register kind of the animal register set for the life of a popup, and cleared
// again also when the popup fails.
struct TipoCadastroDurante {
    bool ativo;
    explicit TipoCadastroDurante(bool reprodutor) : ativo(reprodutor)
    {
        // TipoCadastroAnimal is shared state outside this screen, so it is set only while the
        // guard lives. The destructor puts back -1, not the value found on entry.
        if (ativo)
            TipoCadastroAnimal = 2;
    }
    ~TipoCadastroDurante()
    {
        if (ativo)
            TipoCadastroAnimal = -1;
    }
};

// The screen's reader port closed while another screen, which opens its own, is up.
struct PortaFechadaDurante {
    TComunicaComPortaSerial* porta;
    bool estavaAberta;
    // The state is remembered at construction, so a port that was closed, or a null pointer, is
    // neither closed nor opened by the guard.
    explicit PortaFechadaDurante(TComunicaComPortaSerial* p) : porta(p), estavaAberta(p && p->Active())
    {
        if (estavaAberta)
            porta->Close();
    }
    ~PortaFechadaDurante()
    {
        if (estavaAberta)
            porta->Open();
    }
};

} // namespace

TfrmIAConvencional::TfrmIAConvencional(Conexao& conexao, QWidget* parent) : TfrmPadraoCadastroCompleto(conexao, parent)
{
    setObjectName(QStringLiteral("frmIAConvencional"));
    setWindowTitle(QStringLiteral("IA Convencional"));
    Conexao& c = ConexaoTela();
    // The data sets are created and given their queries before ConfiguraCampos, which hands their
    // pointers to the lookup fields. The queries for technicians and inseminators differ only in
    // the profile number passed.
    cdsTecnico = CriaQueryDataSet(c);
    cdsTecnico->DefineConsulta(ConsultasIAConvencional::PessoasComPerfil(5));
    cdsInseminador = CriaQueryDataSet(c);
    cdsInseminador->DefineConsulta(ConsultasIAConvencional::PessoasComPerfil(4));
    cdsReprodutor = CriaQueryDataSet(c);
    cdsReprodutor->DefineConsulta(ConsultasIAConvencional::Reprodutores());
    cdsEstacao = CriaQueryDataSet(c);
    cdsEstacao->DefineConsulta(ConsultasIAConvencional::Estacoes());
    // No query yet: MudouReprodutor defines this one for the chosen bull each time. cdsPartidas,
    // which takes no bull, serves the batch name in the list, where rows of different bulls stand
    // together.
    cdsPartida = CriaQueryDataSet(c);
    cdsPartidas = CriaQueryDataSet(c);
    cdsPartidas->DefineConsulta(ConsultasIAConvencional::Partidas());
    CriaComponentes();
    ConfiguraCampos();
    CriaOrdemCampos();

    // Opened last, because LeituraBastao, run when the reader delivers data, uses the edits and
    // the data set prepared above.
    ComPortaSerial = AbrePortaLeitor(this, [this] { LeituraBastao(); });
}

TfrmIAConvencional::~TfrmIAConvencional()
{
    // The edits' leave handlers read the data set, which goes before the window hides.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->blockSignals(true);
    LiberaPortaLeitor(ComPortaSerial, this);
}

void TfrmIAConvencional::CriaComponentes()
{
    // ---- Filter.
    auto* filtro = new QGridLayout;
    // The filter controls are built under gb1, and the filter conditions read them through lambdas
    // at the time of filtering, so the conditions are defined once and still see the current
    // entries.
    CriaFiltroIgualContendo(gb1, edtNumeroFiltro, "edtNumeroFiltro", rdbIgualA, "rdbIgualA", rdbContendo, "rdbContendo");
    framePeriodoIA = ComNome(new TframePeriodo(gb1), "framePeriodoIA");
    framePeriodoIA->lblPeriodo->setText(QStringLiteral("Período da IA convencional"));
    cbbEstacaoFiltro = ComNome<QComboBox>(new TComboBoxDigitavel(gb1), "cbbEstacaoFiltro");
    cbbEstacaoFiltro->setMinimumWidth(180);
    filtro->addWidget(new QLabel(QStringLiteral("Número"), gb1), 0, 0);
    filtro->addWidget(edtNumeroFiltro, 1, 0);
    filtro->addWidget(rdbContendo, 1, 1);
    filtro->addWidget(rdbIgualA, 1, 2);
    filtro->addWidget(framePeriodoIA, 0, 3, 2, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Estação"), gb1), 2, 0);
    filtro->addWidget(cbbEstacaoFiltro, 3, 0, 1, 3);
    filtro->setColumnStretch(4, 1);
    layoutFiltro()->addLayout(filtro);
    // The period (without its end date it runs to the start date's day, and without its start
    // it filters nothing), the season, and the cow's number.
    QList<TCampoFiltroTela> campos{
        {{QStringLiteral("IA.DTIA"), TTipoCampoFiltro::Data, TOperadorFiltro::MaiorOuIgual},
         [this] { return DataDoFiltro(framePeriodoIA->DataInicial()); }},
        {{QStringLiteral("IA.DTIA"), TTipoCampoFiltro::Data, TOperadorFiltro::MenorOuIgual},
         [this]() -> QVariant {
             // With only a start of 10 May both bounds become 10 May and the filter takes that one
             // day. With 10 May and 20 May it takes the whole range, both days included.
             const QDate inicio = framePeriodoIA->DataInicial(), fim = framePeriodoIA->DataFinal();
             return inicio.isValid() ? QVariant(fim.isValid() ? fim : inicio) : QVariant();
         }},
        {{QStringLiteral("IA.CDESTACAO"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
         [this] { return ChaveDoFiltro(cbbEstacaoFiltro); }}};
    // The number belongs to the animal and not to the insemination, so its condition on A.NUMERO
    // is passed together with the surrounding SQL from MolduraAnimal.
    campos += CamposIgualContendo(edtNumeroFiltro, rdbContendo, QStringLiteral("A.NUMERO"),
                                  ConsultasIAConvencional::MolduraAnimal());
    DefineCamposFiltro(campos);

    // ---- Record.
    QWidget* pagina = tabCadastro;
    auto* cadastro = new QGridLayout;
    cbbEstacao = ComNome<QComboBox>(new TComboBoxDigitavel(pagina), "cbbEstacao");
    edtNumero = ComNome(new QLineEdit(pagina), "edtNumero");
    // The limits of the text edits match the sizes of their fields in ConfiguraCampos: 40 for the
    // number, 100 for the tag, 5 for the hour and 600 for the remark. Change both together.
    edtNumero->setMaxLength(40);
    chkIdEletronica = ComNome(new QCheckBox(QStringLiteral("Id. Eletr."), pagina), "chkIdEletronica");
    // Set before the toggled signal is connected further down, so this starting value is not
    // written as the user's stored default.
    chkIdEletronica->setChecked(true);
    edtIdentEletronica = ComNome(new QLineEdit(pagina), "edtIdentEletronica");
    edtIdentEletronica->setMaxLength(100);
    frameData = ComNome(new TframeData(pagina), "frameData");
    frameData->lblData->setText(QStringLiteral("Data da IA"));
    edtEscore = ComNome(new QLineEdit(pagina), "edtEscore");
    auto quadro = [&](const char* nome, const QString& titulo) {
        auto* f = ComNome(new TFrameComboboxPopup(pagina), nome);
        f->lblTituloCombo->setText(titulo);
        f->setMinimumSize(260, 44);
        return f;
    };
    frameTecnico = quadro("frameTecnico", QStringLiteral("Técnico"));
    frameReprodutor = quadro("frameReprodutor", QStringLiteral("Reprodutor"));
    framePartida = quadro("framePartida", QStringLiteral("Partida"));
    frameInseminador = quadro("frameInseminador", QStringLiteral("Inseminador"));
    edtTemperaturaRetal = ComNome(new QLineEdit(pagina), "edtTemperaturaRetal");
    edtHora = ComNome(new QLineEdit(pagina), "edtHora");
    // A tag above zero makes the key release handler of CriaOrdemCampos reapply the format while
    // the user types.
    DefineTag(edtHora, 7);
    edtHora->setMaxLength(5);
    edtObservacao = ComNome(new QLineEdit(pagina), "edtObservacao");
    edtObservacao->setMaxLength(600);
    btnGrava = ComNome(new QToolButton(pagina), "btnGrava");
    btnGrava->setText(QStringLiteral("Gravar"));
    btnGrava->setProperty("botaoCadastro", true);
    btnGrava->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnGrava->setMinimumSize(88, 60);

    int linha = 0;
    // Places a label and its control in a pair of grid columns: coluna 0 uses columns 0 and 1,
    // coluna 1 uses columns 2 and 3. The row is taken by reference, so the ++linha between the
    // calls moves the next field down.
    auto campo = [&](const QString& rotulo, QWidget* w, int coluna = 0) {
        cadastro->addWidget(new QLabel(rotulo, pagina), linha, coluna * 2);
        cadastro->addWidget(w, linha, coluna * 2 + 1);
    };
    campo(QStringLiteral("Estação"), cbbEstacao);
    ++linha;
    campo(QStringLiteral("Nº animal"), edtNumero);
    cadastro->addWidget(chkIdEletronica, linha, 2);
    cadastro->addWidget(edtIdentEletronica, linha, 3);
    ++linha;
    cadastro->addWidget(frameData, linha, 0, 1, 2);
    campo(QStringLiteral("Escore"), edtEscore, 1);
    ++linha;
    cadastro->addWidget(frameTecnico, linha, 0, 1, 2);
    cadastro->addWidget(frameReprodutor, linha, 2, 1, 2);
    ++linha;
    cadastro->addWidget(framePartida, linha, 0, 1, 2);
    cadastro->addWidget(frameInseminador, linha, 2, 1, 2);
    ++linha;
    campo(QStringLiteral("Temp. retal"), edtTemperaturaRetal);
    campo(QStringLiteral("Hora"), edtHora, 1);
    ++linha;
    campo(QStringLiteral("Observação"), edtObservacao);
    cadastro->addWidget(btnGrava, linha, 3, 2, 1, Qt::AlignRight);
    cadastro->setColumnStretch(4, 1);
    layoutCadastro()->addLayout(cadastro);
    // The base's own save button gives way to this screen's.
    btnGravar->hide();

    // AposGravar has already run its course when ConfirmaGravacao returns, so Inserindo is cleared
    // after a successful save and stays untouched after a refused one.
    connect(btnGrava, &QToolButton::clicked, this, [this] {
        if (ConfirmaGravacao())
            Inserindo = false;
    });
    // textEdited comes only from the user's typing and not from setText, so showing a loaded
    // record in these two edits does not put the data set into editing.
    connect(edtNumero, &QLineEdit::textEdited, this, [this] { PoeEmEdicao(); });
    connect(edtIdentEletronica, &QLineEdit::textEdited, this, [this] { PoeEmEdicao(); });
    connect(edtNumero, &QLineEdit::editingFinished, this, [this] { SaiNumero(); });
    connect(edtIdentEletronica, &QLineEdit::editingFinished, this, [this] { SaiIdentificacao(); });
    connect(chkIdEletronica, &QCheckBox::toggled, this, [this] { MudouIdEletronica(); });
    connect(frameReprodutor->ComboEditavel, &QComboBox::currentIndexChanged, this, [this] { MudouReprodutor(); });
    connect(edtEscore, &QLineEdit::editingFinished, this, [this] {
        FormataDecimal(edtEscore);
        bool ok = false;
        const double escore = edtEscore->text().replace(u',', u'.').toDouble(&ok);
        if (!ValidaEscore(ok ? escore : 0))
            edtEscore->setFocus();
    });
    connect(edtTemperaturaRetal, &QLineEdit::editingFinished, this, [this] { FormataDecimal(edtTemperaturaRetal); });
    // The "+" of each chooser: its register as a popup, with this screen's reader port
    // closed meanwhile so that the popup can open its own.
    for (auto [f, reprodutor] : {std::pair{frameTecnico, false}, std::pair{frameReprodutor, true},
                                 std::pair{framePartida, false}, std::pair{frameInseminador, false}}) {
        // The frame's own click handler is removed first; otherwise one click would run both it
        // and IncluiPeloQuadro.
        disconnect(f->btnIncluirCombo, &QToolButton::clicked, f, nullptr);
        // The init captures copy the loop's structured bindings into the lambda, which outlives
        // the loop.
        connect(f->btnIncluirCombo, &QToolButton::clicked, this,
                [this, f = f, reprodutor = reprodutor] { IncluiPeloQuadro(f, reprodutor); });
    }

    // Qt's own tab chain, in the same sequence as the record part of CriaOrdemCampos. A field
    // added to the screen has to be placed in both.
    const QList<QWidget*> ordem{cbbEstacao,       edtNumero,         edtIdentEletronica, frameData->edtData,
                                edtEscore,        frameTecnico->ComboEditavel, frameReprodutor->ComboEditavel,
                                framePartida->ComboEditavel, frameInseminador->ComboEditavel, btnGrava,
                                edtTemperaturaRetal, edtHora, edtObservacao};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// Sets up two key handlers and the table of successors they use. Enter and Tab then follow that
// table, so Enter works as a step to the next field throughout the filter and the record.
void TfrmIAConvencional::CriaOrdemCampos()
{
    // Only edits with a tag above zero are reformatted. Returning false leaves the key release to
    // its normal handling.
    auto soltou = [](QWidget* controle, QKeyEvent*) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle); edit && TagDe(edit) > 0)
            ReaplicaFormato(edit, false);
        return false;
    };
    // True means the key is used up here, false that the control still gets it.
    auto apertou = [this](QWidget* controle, QKeyEvent* evento) {
        const int tecla = evento->key();
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both forms
        // lead back. This has to be tested before the plain Tab below, which would otherwise move
        // forward.
        if (tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && (evento->modifiers() & Qt::ShiftModifier))) {
            ObjTabOrder->FocaCampoAnterior(controle);
            return true;
        }
        if (tecla == Qt::Key_Tab)
            return ObjTabOrder->FocaProximoCampo(controle);
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // While the drop-down list is open, Enter belongs to it and picks the highlighted entry.
        // With the list closed the key is used up even when the focus stays, so it has no other
        // effect.
        if (auto* combo = qobject_cast<QComboBox*>(controle)) {
            if (combo->view() && combo->view()->isVisible())
                return false;
            // A chooser left without a choice keeps the focus.
            if (combo->currentIndex() >= 0)
                ObjTabOrder->FocaProximoCampo(controle);
            return true;
        }
        return ObjTabOrder->FocaProximoCampo(controle);
    };
    ObjTabOrder = std::make_unique<TTabOrderCustomizado>(soltou, apertou, this);
    const QList<QWidget*> filtro{edtNumeroFiltro, framePeriodoIA->edtDataIni, framePeriodoIA->edtDataFim,
                                 cbbEstacaoFiltro, btnFiltrar};
    for (int i = 0; i + 1 < filtro.size(); ++i)
        ObjTabOrder->AddOrdem(filtro[i], filtro[i + 1]);
    ObjTabOrder->AddOrdem(chkIdEletronica, edtNumero, true);
    ObjTabOrder->AddOrdem(cbbEstacao, edtNumero);
    // The save button stands right after the inseminator, so the usual entry can be saved there
    // without passing through temperature, hour and remark. Whoever goes on reaches those three,
    // and the remark leads back to the button.
    const QList<QWidget*> registro{edtNumero,
                                   edtIdentEletronica,
                                   frameData->edtData,
                                   edtEscore,
                                   frameTecnico->ComboEditavel,
                                   frameReprodutor->ComboEditavel,
                                   framePartida->ComboEditavel,
                                   frameInseminador->ComboEditavel,
                                   btnGrava,
                                   edtTemperaturaRetal,
                                   edtHora,
                                   edtObservacao};
    for (int i = 0; i + 1 < registro.size(); ++i)
        ObjTabOrder->AddOrdem(registro[i], registro[i + 1]);
    ObjTabOrder->AddOrdem(edtObservacao, btnGrava, true);
}

// Registers the successor of edtNumero anew, in place of the fixed link given in CriaOrdemCampos.
// It is called on each toggle of the check box and once in showEvent, after the stored default is
// applied.
void TfrmIAConvencional::AjustaOrdemIdEletronica()
{
    // Without the tag the number leads straight to the date.
    if (!ObjTabOrder)
        return;
    ObjTabOrder->AddOrdem(edtNumero, chkIdEletronica->isChecked() ? static_cast<QWidget*>(edtIdentEletronica)
                                                                  : static_cast<QWidget*>(frameData->edtData));
}

// Declares the fields of the data set, the columns of the list, the links between fields and
// controls, and the hooks that run on insertion, posting and change of state. The lookup fields
// need the list data sets to exist already.
void TfrmIAConvencional::ConfiguraCampos()
{
    TQueryDataSet& cds = *cdsEntrada;
    // The three animal fields are calculated: the insemination stores only CDANIMAL, and
    // AoCalcularCampos derives these from it.
    cds.AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 40, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral("Número"));
    cds.AdicionaCampo(QStringLiteral("IDENTIFICACAOELETRONICA"), TipoDado::Texto, 100, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral("Id. eletrônica"));
    cds.AdicionaCampo(QStringLiteral("NUMEROORDENADO"), TipoDado::Texto, 40, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral("Número"));
    // The column keeps NumeroOrdenado as its value but shows the text of NUMERO, so the user sees
    // the number as it is written on the animal's record.
    cds.CampoPorNome(QStringLiteral("NUMEROORDENADO")).AoObterTexto = [](const Campo& campo, bool) {
        return campo.Conjunto().CampoPorNome(QStringLiteral("NUMERO")).Texto();
    };
    cds.AdicionaCampo(QStringLiteral("DTIA"), TipoDado::Data).DefineRotulo(QStringLiteral("Dt. IA"));
    cds.AdicionaCampo(QStringLiteral("HORA"), TipoDado::Texto, 5).DefineRotulo(QStringLiteral("Hora"));
    cds.AdicionaCampo(QStringLiteral("TEMPERATURARETAL"), TipoDado::Decimal).DefineRotulo(QStringLiteral("Temp. retal"));
    cds.AdicionaCampo(QStringLiteral("OBS"), TipoDado::Texto, 600).DefineRotulo(QStringLiteral("Obs"));
    // A lookup takes the key in the row, finds it in the list and shows a field from there: a row
    // with CDTECNICO 12 shows the NOME of the person whose CDPESSOA is 12. The lookups below work
    // the same way.
    cds.AdicionaCampoPesquisa(QStringLiteral("TECNICO"), TipoDado::Texto, 100, cdsTecnico.get(),
                              QStringLiteral("CDTECNICO"), QStringLiteral("CDPESSOA"), QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Técnico"));
    cds.AdicionaCampoPesquisa(QStringLiteral("INSEMINADOR"), TipoDado::Texto, 100, cdsInseminador.get(),
                              QStringLiteral("CDINSEMINADOR"), QStringLiteral("CDPESSOA"), QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Inseminador"));
    cds.AdicionaCampoPesquisa(QStringLiteral("REPRODUTOR"), TipoDado::Texto, 40, cdsReprodutor.get(),
                              QStringLiteral("CDREPRODUTOR"), QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"))
        .DefineRotulo(QStringLiteral("Reprodutor"));
    cds.AdicionaCampoPesquisa(QStringLiteral("PARTIDA"), TipoDado::Texto, 100, cdsPartidas.get(),
                              QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Partida"));
    // Runs one animal search for each calculation of a row that has an animal. A row without one,
    // such as a fresh insertion, is left as it is; an animal that is not found gives empty texts.
    cds.AoCalcularCampos = [this](ConjuntoDados& conjunto) {
        const int animal = conjunto.CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro();
        if (animal <= 0)
            return;
        const auto achado = RetornaAnimal(ConexaoTela(), QString::number(animal),
                                          TEnumTipoBuscaAnimal::tpaBuscaPeloCdAnimal, 0);
        conjunto.CampoPorNome(QStringLiteral("NUMERO")).DefineValor(achado ? achado->Numero : QString());
        conjunto.CampoPorNome(QStringLiteral("NUMEROORDENADO")).DefineValor(achado ? achado->NumeroOrdenado : QString());
        conjunto.CampoPorNome(QStringLiteral("IDENTIFICACAOELETRONICA"))
            .DefineValor(achado ? achado->IdentificacaoEletronica : QString());
    };
    modeloListagem->DefineColunas({QLatin1String(CampoMarcacao), QStringLiteral("NUMEROORDENADO"),
                                   QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("DTIA"),
                                   QStringLiteral("HORA"), QStringLiteral("TECNICO"), QStringLiteral("INSEMINADOR"),
                                   QStringLiteral("REPRODUTOR"), QStringLiteral("PARTIDA"),
                                   QStringLiteral("TEMPERATURARETAL"), QStringLiteral("OBS")});
    auto larguras = [this] {
        // One width for each of the 11 columns defined above, in the same order. Adding a column
        // means changing the list of columns, this array and the loop bound together.
        const int medidas[] = {20, 75, 140, 80, 40, 120, 120, 100, 100, 75, 120};
        for (int i = 0; i < 11; ++i)
            gridListagem->setColumnWidth(i, medidas[i]);
    };
    larguras();
    // The widths are applied again after a model reset, since the header may then build its
    // sections anew.
    connect(modeloListagem, &QAbstractItemModel::modelReset, this, larguras);

    TQueryDataSet* c = &cds;
    new LigacaoComboChave(c, QStringLiteral("CDESTACAO"), cbbEstacao);
    new LigacaoData(c, QStringLiteral("DTIA"), frameData->edtData);
    new LigacaoEdit(c, QStringLiteral("ESCORE"), edtEscore);
    // The link is also kept in the frame, which needs to know the field its chooser is bound to.
    // The season, date, score and text controls have no such frame and their links are not kept.
    frameTecnico->LinkControle = new LigacaoComboChave(c, QStringLiteral("CDTECNICO"), frameTecnico->ComboEditavel);
    frameReprodutor->LinkControle =
        new LigacaoComboChave(c, QStringLiteral("CDREPRODUTOR"), frameReprodutor->ComboEditavel);
    framePartida->LinkControle = new LigacaoComboChave(c, QStringLiteral("CDPARTIDASEMEN"), framePartida->ComboEditavel);
    frameInseminador->LinkControle =
        new LigacaoComboChave(c, QStringLiteral("CDINSEMINADOR"), frameInseminador->ComboEditavel);
    new LigacaoEdit(c, QStringLiteral("TEMPERATURARETAL"), edtTemperaturaRetal);
    new LigacaoEdit(c, QStringLiteral("HORA"), edtHora);
    new LigacaoEdit(c, QStringLiteral("OBS"), edtObservacao);

    cds.CampoPorNome(QStringLiteral("DTIA")).AoMudar = [this](Campo&) { AoMudarData(); };

    // The handler already set is saved and called first. Assigning without that would drop the
    // base's own work on insertion; the posting and state hooks below follow the same pattern.
    auto aposInserir = cds.AposInserir;
    cds.AposInserir = [this, aposInserir](ConjuntoDados& conjunto) {
        if (aposInserir)
            aposInserir(conjunto);
        // Number and tag are not bound to the data set, so a new record would otherwise still show
        // the previous animal.
        edtNumero->clear();
        edtIdentEletronica->clear();
        edtNumero->setFocus();
    };
    auto antesDePostar = cds.AntesDePostar;
    cds.AntesDePostar = [this, antesDePostar](ConjuntoDados& conjunto) {
        if (antesDePostar)
            antesDePostar(conjunto);
        // The number is resolved once more right before posting, so the stored CDANIMAL always
        // matches the text in the edit. An unknown number has already been reported when the
        // exception stops the post.
        const auto animal = RetornaAnimal(ConexaoTela(), edtNumero->text().trimmed(),
                                          TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0);
        if (!animal) {
            Informa("MSG167", {RetornaMensagem(QStringLiteral("Animal"))});
            throw AbortoSilencioso();
        }
        conjunto.CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(animal->CdAnimal);
        Campo& chave = conjunto.CampoPorNome(QStringLiteral("CDIACONVENCIONAL"));
        // A new key is drawn only for an insertion that has none yet, so a second attempt after a
        // failed post reuses the number already drawn.
        if (conjunto.Estado() == EstadoConjunto::Insercao && chave.ComoInteiro() <= 0) {
            chave.DefineValor(RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_IACONVENCIONAL")));
            // The entry at position Count() receives the new key if it has none, which ties the
            // row just inserted to its check mark. An entry that already has a key is left alone.
            if (CheckList.Count() > 0)
                if (TCheck* item = CheckList.Itens(CheckList.Count()); item && item->Chave().isEmpty())
                    item->SetChave(chave.Texto());
        }
    };
    auto aoMudarEstado = cds.AoMudarEstado;
    cds.AoMudarEstado = [this, aoMudarEstado](ConjuntoDados& conjunto) {
        if (aoMudarEstado)
            aoMudarEstado(conjunto);
        // The date of a saved insemination is not changed.
        frameData->HabilitaData(conjunto.Estado() == EstadoConjunto::Insercao);
        btnGrava->setEnabled(conjunto.EmEdicao());
    };
}

// The setup below runs on the first show only. Without the flag, hiding and showing the window
// again would start another insertion over the record being edited.
void TfrmIAConvencional::showEvent(QShowEvent* evento)
{
    TfrmPadraoCadastroCompleto::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // Gives each chooser its key field, the field it displays and the class name of the register
    // behind its "+" button. Technician and inseminator share the register of persons.
    frameTecnico->PreencheParametrosObrigatorios(QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                                 QStringLiteral("TfrmCadastroPessoa"));
    frameInseminador->PreencheParametrosObrigatorios(QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                                     QStringLiteral("TfrmCadastroPessoa"));
    frameReprodutor->PreencheParametrosObrigatorios(QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"),
                                                    QStringLiteral("TfrmCadastroAnimal"));
    framePartida->PreencheParametrosObrigatorios(QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"),
                                                 QStringLiteral("TfrmCadastroPartidaSemen"));
    IniciaInclusao();
    // Has to follow IniciaInclusao, because AplicaEstacaoPadrao writes only while the data set is
    // being edited.
    AplicaEstacaoPadrao();
    if (const auto padrao = CarregaFormDefault(ConexaoTela(), this))
        if (TFormDefaultCampos* campo = padrao->Campos().GetCampoDefault(chkIdEletronica->objectName())) {
            // Unblocked, the change would run MudouIdEletronica and write back the default that
            // was just read. The enabling of the tag edit and the focus order, which that handler
            // also does, are therefore done by hand below.
            const QSignalBlocker bloqueio(chkIdEletronica);
            chkIdEletronica->setChecked(ValorDefaultMarcado(campo->ValorDefaultCampo));
        }
    edtIdentEletronica->setEnabled(chkIdEletronica->isChecked());
    AjustaOrdemIdEletronica();
    AjustaLarguraCombos(this);
}

void TfrmIAConvencional::AbreDados()
{
    // The lists are reopened before the base opens the main data set, whose lookup fields search
    // in them. Closing first makes a repeated call read them afresh.
    for (TQueryDataSet* lista : {cdsInseminador.get(), cdsTecnico.get(), cdsReprodutor.get(), cdsEstacao.get(),
                                 cdsPartidas.get()}) {
        lista->Fecha();
        lista->Abre();
    }
    TfrmPadraoCadastroCompleto::AbreDados();
    const QList<QPair<TFrameComboboxPopup*, TQueryDataSet*>> quadros{{frameTecnico, cdsTecnico.get()},
                                                                      {frameInseminador, cdsInseminador.get()},
                                                                      {frameReprodutor, cdsReprodutor.get()}};
    for (const auto& [f, lista] : quadros) {
        // Filling the bull's chooser would otherwise fire currentIndexChanged and run
        // MudouReprodutor in the middle of the load.
        const QSignalBlocker bloqueio(f->ComboEditavel);
        f->ComboEditavel->clear();
        f->DefineConjuntoCombo(lista);
        // The first two columns of each query are taken by position, key first and displayed text
        // second, so the order of the columns in those queries matters.
        PreencheComboDataSet(*f->ComboEditavel, *lista, lista->CampoEm(0).Nome(), lista->CampoEm(1).Nome());
        // A combo box selects its first entry when it is filled from empty; -1 leaves it without a
        // choice.
        f->ComboEditavel->setCurrentIndex(-1);
    }
    // Only the data set is assigned here. The entries depend on the bull and are filled by
    // MudouReprodutor.
    framePartida->DefineConjuntoCombo(cdsPartida.get());
    for (QComboBox* combo : {cbbEstacao, cbbEstacaoFiltro}) {
        const QSignalBlocker bloqueio(combo);
        combo->clear();
        PreencheComboDataSet(*combo, *cdsEstacao, QStringLiteral("CDESTACAO"), QStringLiteral("NOME"));
        combo->setCurrentIndex(-1);
    }
}

void TfrmIAConvencional::AplicaEstacaoPadrao()
{
    // A default of zero or less means none is set. The value goes into the field and not into the
    // chooser, which is bound to it.
    const int padrao = RetornaEstacaoPadrao(ConexaoTela());
    if (padrao > 0 && cdsEntrada->EmEdicao())
        cdsEntrada->CampoPorNome(QStringLiteral("CDESTACAO")).DefineValor(padrao);
}

TListagem TfrmIAConvencional::Listagem() const { return ConsultasIAConvencional::Listagem(); }

// After the base has loaded the record, fills what is not bound: number, tag and the list of
// batches. An insertion is skipped, since its edits are cleared by AposInserir and then belong to
// the user.
void TfrmIAConvencional::CarregaCadastro()
{
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    if (!cdsEntrada->Ativo() || cdsEntrada->Estado() == EstadoConjunto::Insercao || cdsEntrada->Vazio())
        return;
    const int animal = cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro();
    const auto achado =
        RetornaAnimal(ConexaoTela(), QString::number(animal), TEnumTipoBuscaAnimal::tpaBuscaPeloCdAnimal, 0);
    edtNumero->setText(achado ? achado->Numero : QString());
    edtIdentEletronica->setText(achado ? achado->IdentificacaoEletronica : QString());
    MudouReprodutor();
}

// Resolves the typed number within the record's season and copies the animal into the record and
// the tag edit. Returns true also when there is nothing to do, with an empty number or outside
// editing, and false only for an unknown animal.
bool TfrmIAConvencional::SaiNumero()
{
    const QString numero = edtNumero->text().trimmed();
    if (numero.isEmpty() || !cdsEntrada->EmEdicao())
        return true;
    const int estacao = cdsEntrada->CampoPorNome(QStringLiteral("CDESTACAO")).ComoInteiro();
    const auto animal = RetornaAnimal(ConexaoTela(), numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, estacao);
    if (!animal) {
        Informa("MSG167", {RetornaMensagem(QStringLiteral("Animal"))});
        // Both edits are emptied, so that the tag of an earlier animal does not stay beside a
        // number that was refused.
        edtIdentEletronica->clear();
        edtNumero->clear();
        edtNumero->setFocus();
        return false;
    }
    cdsEntrada->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(numero);
    cdsEntrada->CampoPorNome(QStringLiteral("NUMEROORDENADO")).DefineValor(animal->NumeroOrdenado);
    cdsEntrada->CampoPorNome(QStringLiteral("IDENTIFICACAOELETRONICA")).DefineValor(animal->IdentificacaoEletronica);
    cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(animal->CdAnimal);
    edtIdentEletronica->setText(animal->IdentificacaoEletronica);
    return true;
}

// The counterpart of SaiNumero for the tag: it searches by electronic identification and fills in
// the number. That number matters for saving, because ValidaGravacao finds the animal through
// edtNumero.
bool TfrmIAConvencional::SaiIdentificacao()
{
    const QString identificacao = edtIdentEletronica->text().trimmed();
    if (identificacao.isEmpty() || !cdsEntrada->EmEdicao())
        return true;
    const int estacao = cdsEntrada->CampoPorNome(QStringLiteral("CDESTACAO")).ComoInteiro();
    const auto animal =
        RetornaAnimal(ConexaoTela(), identificacao, TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr, estacao);
    if (!animal) {
        Informa("MSG167", {RetornaMensagem(QStringLiteral("Animal"))});
        edtIdentEletronica->clear();
        edtNumero->clear();
        edtIdentEletronica->setFocus();
        return false;
    }
    cdsEntrada->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(animal->Numero);
    cdsEntrada->CampoPorNome(QStringLiteral("NUMEROORDENADO")).DefineValor(animal->NumeroOrdenado);
    cdsEntrada->CampoPorNome(QStringLiteral("IDENTIFICACAOELETRONICA")).DefineValor(animal->IdentificacaoEletronica);
    edtNumero->setText(animal->Numero);
    return true;
}

void TfrmIAConvencional::LeituraBastao()
{
    QWidget* foco = QApplication::focusWidget();
    // A reading is taken only while the cursor is in the number or the tag, and only once more
    // than one byte is waiting. Otherwise the method leaves without reading, and the bytes stay in
    // the port.
    if ((foco != edtIdentEletronica && foco != edtNumero) || !ComPortaSerial || ComPortaSerial->BytesAguardando() <= 1)
        return;
    const QStringList lidas = ComPortaSerial->LeIdentificacoes();
    if (lidas.isEmpty() || lidas.first().trimmed().isEmpty())
        return;
    // setText emits neither textEdited nor editingFinished, so the two steps they would trigger
    // are called directly. Editing has to begin first, because SaiIdentificacao does nothing
    // outside it. Of several readings only the first is used.
    PoeEmEdicao();
    edtIdentEletronica->setText(lidas.first().trimmed());
    SaiIdentificacao();
}

void TfrmIAConvencional::MudouIdEletronica()
{
    edtIdentEletronica->setEnabled(chkIdEletronica->isChecked());
    AjustaOrdemIdEletronica();
    // Stores the choice as the user's default, which showEvent reads on the next opening of the
    // screen.
    GravaFormDefault(ConexaoTela(), chkIdEletronica);
}

// Rebuilds the batch chooser for the bull now selected. It changes the chooser only and never
// writes CDPARTIDASEMEN, so after a change of bull the field can still hold the former batch until
// another is picked; ValidaGravacao checks for that.
void TfrmIAConvencional::MudouReprodutor()
{
    TQueryDataSet& partidas = *cdsPartida;
    partidas.Fecha();
    // Read before the chooser is cleared, since it is needed both for the query and to select the
    // same batch again afterwards.
    const int partidaAtual = cdsEntrada->Ativo() ? cdsEntrada->CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).ComoInteiro() : 0;
    QComboBox* combo = framePartida->ComboEditavel;
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    const QString reprodutor = RetornaChaveCombo(*frameReprodutor->ComboEditavel);
    // Without a bull the chooser stays empty and cdsPartida closed.
    if (reprodutor.isEmpty())
        return;
    // An inactive batch already on the record stays selectable.
    partidas.DefineConsulta(ConsultasIAConvencional::PartidasDoReprodutor(reprodutor.toInt(), partidaAtual));
    partidas.Abre();
    PreencheComboCampos(*combo, partidas, QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"));
    combo->setCurrentIndex(-1);
    if (partidaAtual > 0)
        SelecionaChaveCombo(*combo, QString::number(partidaAtual));
    AjustaLarguraCombo(combo);
}

// Suggests the score from the animal's last movement when the date is set. It needs a known animal
// and a valid date, and fills only a score that is null or 0: with an empty score and a movement
// of 3.5 the field becomes 3.5, while a typed 3 stays.
void TfrmIAConvencional::AoMudarData()
{
    TQueryDataSet& cds = *cdsEntrada;
    const int animal = cds.CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro();
    const QDate data = cds.CampoPorNome(QStringLiteral("DTIA")).ComoData();
    const Campo& escore = cds.CampoPorNome(QStringLiteral("ESCORE"));
    if (animal < 1 || !data.isValid() || (!escore.EhNulo() && escore.ComoDouble() != 0))
        return;
    const auto movimento =
        RetornaUltimoMovimento(ConexaoTela(), animal, cds.CampoPorNome(QStringLiteral("CDESTACAO")).ComoInteiro(), data);
    if (movimento && movimento->Escore > 0)
        cds.CampoPorNome(QStringLiteral("ESCORE")).DefineValor(movimento->Escore);
}

void TfrmIAConvencional::IncluiPeloQuadro(TFrameComboboxPopup* quadro, bool reprodutor)
{
    // The guards are undone in reverse order, also when the popup throws: first the register kind
    // is cleared, then the port is reopened.
    PortaFechadaDurante porta(ComPortaSerial);
    TipoCadastroDurante tipo(reprodutor);
    quadro->Incluir();
    // The bull may have changed in the popup, so the batches are listed again for the one now
    // selected.
    if (reprodutor)
        MudouReprodutor();
}

bool TfrmIAConvencional::ConfirmaGravacao()
{
    // Noted before the save, because the state is no longer Edicao afterwards. AposGravar uses it:
    // a changed record leads back to the list, a new one to the next insertion.
    BoVoltaParaListagem = cdsEntrada->Estado() == EstadoConjunto::Edicao;
    // A tool button does not take the focus on a mouse click. Moving it here makes the edit in use
    // finish, so its leave handler runs before the checks of ValidaGravacao.
    btnGrava->setFocus();
    return TfrmPadraoCadastroCompleto::ConfirmaGravacao();
}

// Checks in turn the animal, season, date, batch and the batch's bull, and stops at the first
// failure with its message, so the user sees one problem at a time.
bool TfrmIAConvencional::ValidaGravacao()
{
    TQueryDataSet& cds = *cdsEntrada;
    const QString numero = edtNumero->text().trimmed();
    if (numero.isEmpty()) {
        Informa("MSG42", {EntreAspas(QStringLiteral("Animal"))});
        return false;
    }
    const auto animal = RetornaAnimal(ConexaoTela(), numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0);
    if (!animal) {
        Informa("MSG167", {RetornaMensagem(QStringLiteral("Animal"))});
        return false;
    }
    if (cds.CampoPorNome(QStringLiteral("CDESTACAO")).EhNulo()) {
        Informa("MSG42", {EntreAspas(RetornaMensagem(QStringLiteral("Estação")))});
        return false;
    }
    if (!frameData->GetData().isValid()) {
        Informa("MSG42", {EntreAspas(RetornaMensagem(frameData->lblData->text()))});
        return false;
    }
    const int partida = cds.CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).ComoInteiro();
    if (partida < 1) {
        Informa("MSG42", {EntreAspas(framePartida->lblTituloCombo->text())});
        return false;
    }
    // The semen batch is the chosen bull's own: a batch left over from another bull is
    // not saved against this one.
    const int touro = cds.CampoPorNome(QStringLiteral("CDREPRODUTOR")).ComoInteiro();
    // The owner of the batch is read from the database and not from the chooser. If the batch
    // belongs to animal 7 and the record names bull 9, then 7 differs from 9 and the save is
    // refused.
    if (ConsultaValor(ConexaoTela(), QStringLiteral("PARTIDASEMEN"), QStringLiteral("CDANIMAL"),
                      QStringLiteral("CDPARTIDASEMEN = :P"), {{QStringLiteral("P"), partida}})
            .toInt()
        != touro) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("A partida de sêmen não pertence ao reprodutor informado.")));
        return false;
    }
    // The animal's key comes from the number checked above, whether the user typed it or it was
    // filled in from the tag.
    cds.CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(animal->CdAnimal);
    return true;
}

void TfrmIAConvencional::AposGravar()
{
    // The choices are read before the base call and the new insertion, which starts with an empty
    // record. They are carried over so that a series of animals needs only what differs from one
    // to the next.
    const QStringList chaves{RetornaChaveCombo(*cbbEstacao), RetornaChaveCombo(*frameTecnico->ComboEditavel),
                             RetornaChaveCombo(*frameInseminador->ComboEditavel),
                             RetornaChaveCombo(*frameReprodutor->ComboEditavel),
                             RetornaChaveCombo(*framePartida->ComboEditavel)};
    TfrmPadraoCadastroCompleto::AposGravar();
    if (BoVoltaParaListagem)
        return;
    IniciaInclusao();
    // Same order as chaves, matched by index. A key "12" is written as the number 12 and an empty
    // one as null, so a chooser left open stays open.
    const char* const campos[] = {"CDESTACAO", "CDTECNICO", "CDINSEMINADOR", "CDREPRODUTOR", "CDPARTIDASEMEN"};
    for (int i = 0; i < 5; ++i)
        cdsEntrada->CampoPorNome(QLatin1String(campos[i]))
            .DefineValor(chaves[i].isEmpty() ? QVariant() : QVariant(chaves[i].toInt()));
    // Comes after the loop, because it reads the batch just written and selects it again in the
    // bull's list.
    MudouReprodutor();
}

void TfrmIAConvencional::CarregaImagens()
{
    TfrmPadraoCadastroCompleto::CarregaImagens();
    // btnGrava is this screen's own button, so its icon is set here. The bitmap is requested at
    // the same 32 by 32 as the icon size, which avoids scaling.
    btnGrava->setIcon(ListaImagensSistema().Bitmap(7, 32, 32));
    btnGrava->setIconSize(QSize(32, 32));
}
