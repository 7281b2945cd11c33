/*
 * Carries out the steps a register screen needs around one query data set, its check list and its
 * filter box. The constructor makes the data set before any widget exists; the derived form then
 * builds its widgets with the helpers here and calls IniciaPrimeiraExibicao when it is first
 * shown. Filter values go from the controls through ValoresFiltro into MontaFiltro, which sets the
 * command text that AbreDados or AdicionaRegistro opens. Several steps write to gb1,
 * lblTotalRegistros and pnlAguarde directly, so the form must have built them before.
 */
#include "TfrmPadraoCadastro.h"

#include "core/dataset/Campo.h"
#include "core/dataset/sql/DescricaoTabela.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/grid/EventosGrade.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPadraoCadastro::TfrmPadraoCadastro(Conexao& conexao, QWidget* parent)
    : QDialog(parent), m_conexao(&conexao)
{
    // Made here so that a derived constructor can already attach its model and handlers. The check
    // column is calculated and its heading is a single blank.
    cdsEntrada = CriaQueryDataSet(*m_conexao);
    cdsEntrada->AdicionaCampo(QLatin1String(CampoMarcacao), TipoDado::Booleano, 0, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral(" "));
}

TfrmPadraoCadastro::~TfrmPadraoCadastro() = default;

QToolButton* TfrmPadraoCadastro::CriaBotao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(texto);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setAutoRaise(true);
    botao->setMinimumSize(88, 60);
    botao->setProperty("botaoCadastro", true);
    return botao;
}

void TfrmPadraoCadastro::MontaGrupoFiltro(QWidget* pai)
{
    gb1 = new QGroupBox(QStringLiteral(" Seleção de dados"), pai);
    gb1->setObjectName(QStringLiteral("gb1"));
    auto* filtro = new QHBoxLayout(gb1);
    // Left empty here: the register adds its filter controls through layoutFiltro(), and this
    // column takes all the spare width.
    m_layoutFiltro = new QVBoxLayout;
    filtro->addLayout(m_layoutFiltro, 1);
    btnFiltrar = CriaBotao(gb1, "btnFiltrar", QStringLiteral("Filtrar"));
    filtro->addWidget(btnFiltrar, 0, Qt::AlignBottom);
}

QFrame* TfrmPadraoCadastro::MontaPainelTotal(QWidget* pai, const QString& nome)
{
    auto* painel = new QFrame(pai);
    painel->setObjectName(nome);
    auto* total = new QHBoxLayout(painel);
    total->setContentsMargins(0, 0, 0, 0);
    btnGerarCSV = new QToolButton(painel);
    btnGerarCSV->setObjectName(QStringLiteral("btnGerarCSV"));
    btnGerarCSV->setText(QStringLiteral("CSV"));
    btnGerarCSV->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnGerarCSV->setMinimumWidth(72);
    btnGerarCSV->setProperty("botaoCadastro", true);
    lblTotalRegistros = new QLabel(QStringLiteral("Total de registros:"), painel);
    lblTotalRegistros->setObjectName(QStringLiteral("lblTotalRegistros"));
    total->addWidget(btnGerarCSV);
    total->addStretch(1);
    total->addWidget(lblTotalRegistros);
    return painel;
}

void TfrmPadraoCadastro::MontaPainelAguarde()
{
    // The label is in no layout, so PreparaPrimeiraExibicao has to give it its geometry.
    pnlAguarde = new QLabel(this);
    pnlAguarde->setObjectName(QStringLiteral("pnlAguarde"));
    pnlAguarde->setAlignment(Qt::AlignCenter);
    pnlAguarde->hide();
}

bool TfrmPadraoCadastro::IniciaPrimeiraExibicao(QTableView* grade)
{
    // A dialog hidden and shown again comes through here again. The flag is set before the work,
    // so a nested call also returns false.
    if (m_mostrado)
        return false;
    m_mostrado = true;
    // RetornaCampoChave is pure virtual and cannot be asked for in the constructor, so the key is
    // set at the first showing.
    CheckList.SetCampoChave(RetornaCampoChave());
    ConfiguraEventosGrid(grade, true, &CheckList, QLatin1String(CampoMarcacao), m_conexao);
    PreparaPrimeiraExibicao();
    return true;
}

void TfrmPadraoCadastro::CarregaImagensBotoes(const QList<QPair<QToolButton*, int>>& botoes)
{
    TListaImagens& imagens = ListaImagensSistema();
    const QSize grande(32, 32);
    for (const auto& [botao, indice] : botoes) {
        botao->setIcon(imagens.Bitmap(indice, grande));
        botao->setIconSize(grande);
    }
    btnGerarCSV->setIcon(imagens.Bitmap(16, 16, 16));
    pnlAguarde->setPixmap(imagens.Bitmap(RetornaIndiceImagemIdioma(), 200, 200));
}

void TfrmPadraoCadastro::DesfazMarcacaoInsercao(ConjuntoDados& dataSet)
{
    // Must run before the cancel, while the state still tells an insertion. The list counts from
    // 1, so with five rows and a new one Count() is 6 and item 6 goes.
    if (dataSet.Estado() == EstadoConjunto::Insercao && CheckList.Count() > 0)
        CheckList.Delete(CheckList.Count());
}

void TfrmPadraoCadastro::MostraListagemFechada()
{
    RestauraTituloSelecao();
    lblTotalRegistros->setText(RetornaMensagem(QStringLiteral("Total de registros")) + QStringLiteral(": 0"));
}

bool TfrmPadraoCadastro::Pergunta(const char* chave)
{
    return ExibeMensagem(RetornaMensagem(QLatin1String(chave)), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                         TBotaoMensagem::Nao)
           == TBotaoMensagem::Sim;
}

QVariant TfrmPadraoCadastro::TextoDoFiltro(const QLineEdit* edit)
{
    const QString texto = edit->text();
    // Only the test trims: three blanks give null, while " Ana" is passed on with its leading
    // blank.
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto);
}

QVariant TfrmPadraoCadastro::ChaveDoFiltro(const QComboBox* combo)
{
    const QString chave = RetornaChaveCombo(*combo);
    return chave.isEmpty() ? QVariant() : QVariant(chave);
}

QVariant TfrmPadraoCadastro::DataDoFiltro(const QDate& data) { return data.isValid() ? QVariant(data) : QVariant(); }

QList<TValorFiltro> TfrmPadraoCadastro::ValoresFiltro() const
{
    QList<TValorFiltro> valores;
    // A field declared without a Valor function counts as having no value; calling an empty
    // std::function would throw.
    for (const TCampoFiltroTela& campo : m_camposFiltro)
        valores.append({campo.Campo, campo.Valor ? campo.Valor() : QVariant()});
    return valores;
}

void TfrmPadraoCadastro::MontaFiltro(TQueryDataSet& dataSet)
{
    // Without a listing statement the data set keeps the command text and parameters it has.
    const TListagem listagem = Listagem();
    if (listagem.Selecao.isEmpty())
        return;
    dataSet.DefineConsulta(MontaConsultaFiltrada(listagem, ValoresFiltro()));
}

QVariant TfrmPadraoCadastro::ValorChave(const QString& texto)
{
    // "42" becomes the number 42 and "A42" stays text; digits beyond 64 bits do not convert and
    // stay text too.
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    return ok ? QVariant(numero) : QVariant(texto);
}

void TfrmPadraoCadastro::AlternaEdicaoColunaBooleana(QTableView* grade)
{
    // The triggers to restore are captured once, at this call, so the grid must have its final
    // ones by now. It must also have its model, because setModel replaces the selection model
    // connected here.
    const QAbstractItemView::EditTriggers gatilhos = grade->editTriggers();
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, grade,
                     [grade, gatilhos](const QModelIndex& atual) {
                         const auto* modelo = qobject_cast<const ModeloConjuntoDados*>(grade->model());
                         // No valid cell, or a model of another class, gives no field and so
                         // brings the captured triggers back.
                         const Campo* campo = modelo && atual.isValid() ? modelo->CampoDaColuna(atual.column()) : nullptr;
                         const bool booleano = campo && campo->Tipo() == TipoDado::Booleano;
                         grade->setEditTriggers(booleano ? QAbstractItemView::NoEditTriggers : gatilhos);
                     });
}

void TfrmPadraoCadastro::PreparaPrimeiraExibicao()
{
    PosicionaTela(this);
    pnlAguarde->setGeometry(rect());
    pnlAguarde->hide();
    // The tags must be in place before PadronizaFontes runs, since they are what exempts the two
    // labels.
    DefineTag(StatusBar1->lblNomeTela, -1);
    DefineTag(StatusBar1->lblNomeFazenda, -1);
    FormataComponentes(this);
    PadronizaFontes(this);
}

void TfrmPadraoCadastro::AbreDados()
{
    TQueryDataSet& cds = *cdsEntrada;
    // A command text already set is opened as it is, so the last filter stays in force until
    // MontaFiltro runs again.
    if (cds.ComandoTexto().isEmpty())
        MontaFiltro(cds);
    cds.LimpaIndices();
    cds.Abre();
    // A key set by the register is kept. Otherwise the first key field is taken, even when the
    // table's key has several; with no description or no key it stays empty.
    if (CampoChave.isEmpty()) {
        const auto tabela = DescricaoTabela(*m_conexao, cds.TabelaAtualizacao());
        if (tabela && !tabela->Chaves().empty())
            CampoChave = tabela->Chave(0).Nome;
    }
    // After this method an open data set has at least one row.
    if (cds.Vazio())
        cds.Fecha();
    else
        CheckList.PreencheLista(cds);
}

void TfrmPadraoCadastro::GuardaRegistro()
{
    if (cdsEntrada->Estado() != EstadoConjunto::Navegacao)
        cdsEntrada->Fecha();
}

void TfrmPadraoCadastro::AdicionaRegistro(ConjuntoDados& dataSet)
{
    CheckList.LimpaCheckBox();
    if (!dataSet.Ativo()) {
        // Filter and check list belong to cdsEntrada; another data set is merely opened. An empty
        // result stays open here, unlike in AbreDados, because the append needs an open data set.
        const bool entrada = &dataSet == cdsEntrada.get();
        if (entrada && cdsEntrada->ComandoTexto().isEmpty())
            MontaFiltro(*cdsEntrada);
        dataSet.Abre();
        if (entrada)
            CheckList.PreencheLista(dataSet);
    } else if (dataSet.EmEdicao()) {
        // Posting runs the data set's own checks, and an exception from them stops the append.
        dataSet.Posta();
    }
    dataSet.Adiciona();
}

void TfrmPadraoCadastro::MarcaListagemAlteradaNoTitulo()
{
    // Called for each insertion and each post, so the test keeps the mark from being repeated.
    if (!gb1->title().contains(QLatin1String(MarcaListagemAlterada)))
        gb1->setTitle(gb1->title() + u' ' + QLatin1String(MarcaListagemAlterada));
}

void TfrmPadraoCadastro::RestauraTituloSelecao()
{
    gb1->setTitle(u' ' + RetornaMensagem(QStringLiteral("Seleção de dados")));
}

void TfrmPadraoCadastro::AtualizaTotalRegistros()
{
    const int total = cdsEntrada->Ativo() ? cdsEntrada->QuantidadeRegistros() : 0;
    lblTotalRegistros->setText(RetornaMensagem(QStringLiteral("Total de registros")) + QStringLiteral(": ")
                               + QString::number(total));
}

void TfrmPadraoCadastro::SelecionaPrimeiraLinha(QTableView* grade)
{
    if (!grade->model() || grade->model()->rowCount() == 0)
        return;
    // From column 0, or -1 with no current cell, the target is column 1; from column 3 it is
    // column 0. A grid with one column is held to column 0.
    const int coluna = grade->currentIndex().column() <= 0 ? 1 : 0;
    grade->setCurrentIndex(grade->model()->index(0, std::min(coluna, grade->model()->columnCount() - 1)));
}

void TfrmPadraoCadastro::LigaGradeAoCursor(QTableView* grade, ConjuntoDados& dataSet, TSentidoSeguimento sentido,
                                           bool retemEmEdicao)
{
    ConjuntoDados* conjunto = &dataSet;
    // Connects to the selection model the grid has now, so setModel must come first. Comparing
    // positions ends the round trip: a row picked in the grid moves the cursor, and the grid is
    // then already on the row reported back.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [conjunto, retemEmEdicao](const QModelIndex& atual) {
                if (atual.isValid() && conjunto->Ativo() && !(retemEmEdicao && conjunto->EmEdicao())
                    && atual.row() != conjunto->PosicaoAtual())
                    conjunto->MoveParaPosicao(atual.row());
            });
    auto* modelo = qobject_cast<ModeloConjuntoDados*>(grade->model());
    if (sentido != TSentidoSeguimento::AmbosSentidos || !modelo)
        return;
    connect(modelo, &ModeloConjuntoDados::LinhaAtualMudou, this, [grade, modelo](int linha) {
        // A negative row leaves the grid where it is, and a grid with no current column takes
        // column 0.
        if (linha >= 0 && grade->currentIndex().row() != linha)
            grade->setCurrentIndex(modelo->index(linha, std::max(0, grade->currentIndex().column())));
    });
}

void TfrmPadraoCadastro::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle());
    // The hint is read after the bar has received the title, so that the layout cannot shrink the
    // label below it.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}

TPopupInclusao TfrmPadraoCadastro::AbrePopup(const TPopupInclusao& popupInclusao)
{
    // Set before exec(), because the code that runs on showing asks ChamadaPopup().
    TipoChamadaTela = TEnumTipoChamadaTela::tctPopup;
    TPopupInclusao resultado;
    resultado.ListaParams = popupInclusao.ListaParams;
    if (exec() == QDialog::Accepted && cdsEntrada->Ativo()) {
        // The caller gives field names in ChaveValor and gets back those fields' texts from the
        // current record. A rejected dialog or a closed data set returns only the caller's
        // ListaParams.
        resultado.ChaveValor.Chave = cdsEntrada->CampoPorNome(popupInclusao.ChaveValor.Chave).Texto();
        resultado.ChaveValor.Valor = cdsEntrada->CampoPorNome(popupInclusao.ChaveValor.Valor).Texto();
    }
    return resultado;
}
