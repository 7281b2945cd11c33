/*
 * Ties a tickable grid to a column chooser and a search box. PreparaGridFiltro reads the columns
 * from the model, creates the check list and starts listening for model resets; ModeloRecarregado
 * then tells a data set that has just opened from one that was merely refilled, and renews the
 * columns and ticks or only adds what is missing. The chosen column lives both in cbbCampo and in
 * m_campoDefault, and signal blockers keep changes made by the code from acting like a choice of
 * the user. Procura does nothing until a column is selected and the data set is open.
 */
#include "TFrameGridFiltro.h"

#include "EventosGrade.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/controls/TComboBoxDigitavel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// Expects the model directly on the grid: a proxy, another kind of model or no model gives null,
// which the callers test for.
ModeloConjuntoDados* ModeloDe(const QTableView* grade)
{
    return qobject_cast<ModeloConjuntoDados*>(grade->model());
}

} // namespace

TFrameGridFiltro::TFrameGridFiltro(QWidget* parent) : Frame(parent)
{
    setObjectName(QStringLiteral("FrameGridFiltro"));
    resize(420, 300);

    grbFiltrarPor = new QGroupBox(this);
    grbFiltrarPor->setObjectName(QStringLiteral("grbFiltrarPor"));

    lblFiltrarPor = new QLabel(QStringLiteral("Filtrar por"), grbFiltrarPor);
    lblFiltrarPor->setObjectName(QStringLiteral("lblFiltrarPor"));

    cbbCampo = new TComboBoxDigitavel(grbFiltrarPor);
    cbbCampo->setObjectName(QStringLiteral("cbbCampo"));
    // The filter always names a column.
    cbbCampo->setProperty("semItemEmBranco", true);

    edtValor = new QLineEdit(grbFiltrarPor);
    edtValor->setObjectName(QStringLiteral("edtValor"));

    gridFiltravel = new QTableView(grbFiltrarPor);
    gridFiltravel->setObjectName(QStringLiteral("gridFiltravel"));
    gridFiltravel->setAlternatingRowColors(true);
    gridFiltravel->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridFiltravel->setSelectionMode(QAbstractItemView::SingleSelection);
    gridFiltravel->setShowGrid(true);
    gridFiltravel->horizontalHeader()->setSectionsMovable(true);
    gridFiltravel->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridFiltravel->verticalHeader()->hide();

    connect(cbbCampo, &QComboBox::currentIndexChanged, this, &TFrameGridFiltro::CampoEscolhido);
    connect(edtValor, &QLineEdit::textChanged, this, &TFrameGridFiltro::Procura);
    Posiciona();
}

// Child widgets are normally deleted by the base class, after the members of this class are gone.
// Deleting the group box here takes the grid inside it away while m_checkList still exists.
TFrameGridFiltro::~TFrameGridFiltro()
{
    // the grid keeps a reference to the check list: the grid goes first
    delete grbFiltrarPor;
}

// At the initial 420 by 300 the usable width is 404: the chooser takes 160 from x = 8, the search
// box 240 from x = 172, and the grid is 232 high. With the chooser hidden the search box takes all
// 404. The test is isHidden because isVisible is also false while the frame itself has not been
// shown.
void TFrameGridFiltro::Posiciona()
{
    grbFiltrarPor->setGeometry(0, 0, width(), height());
    const int largura = qMax(width() - 16, 0);
    lblFiltrarPor->setGeometry(8, 14, 90, 16);
    if (cbbCampo->isHidden()) {
        edtValor->setGeometry(8, 32, largura, 22);
    } else {
        cbbCampo->setGeometry(8, 32, 160, 22);
        edtValor->setGeometry(172, 32, qMax(largura - 164, 0), 22);
    }
    gridFiltravel->setGeometry(8, 60, largura, qMax(height() - 68, 0));
}

void TFrameGridFiltro::resizeEvent(QResizeEvent* evento)
{
    Frame::resizeEvent(evento);
    Posiciona();
}

// Rebuilds the chooser with the column titles as text and the field names as data, and returns the
// first Boolean field, empty if there is none. Nothing is left selected, so AjustaColunas must
// follow.
QString TFrameGridFiltro::ListaColunas()
{
    ModeloConjuntoDados* modelo = ModeloDe(gridFiltravel);
    QString campoMarcacao;
    const QSignalBlocker bloqueio(cbbCampo);
    cbbCampo->clear();
    for (int coluna = 0; modelo && coluna < modelo->columnCount(); ++coluna) {
        const Campo* campo = modelo->CampoDaColuna(coluna);
        if (!campo)
            continue;
        if (campo->Tipo() == TipoDado::Booleano) {
            if (campoMarcacao.isEmpty())
                campoMarcacao = campo->Nome();
            continue;
        }
        cbbCampo->addItem(modelo->headerData(coluna, Qt::Horizontal).toString(), campo->Nome());
    }
    cbbCampo->setCurrentIndex(-1);
    return campoMarcacao;
}

// Keeps the previous search field if the new columns still have it, otherwise takes the first one,
// or none when the chooser is empty.
void TFrameGridFiltro::AjustaColunas(const QString& campoAnterior)
{
    if (cbbCampo->findData(campoAnterior) >= 0)
        DefineCampoDefaultFiltragem(campoAnterior);
    else if (cbbCampo->count() > 0)
        DefineCampoDefaultFiltragem(cbbCampo->itemData(0).toString());
    else
        m_campoDefault.clear();
    // a single searchable column needs no chooser
    cbbCampo->setVisible(cbbCampo->count() != 1);
    Posiciona();
}

void TFrameGridFiltro::PreparaGridFiltro()
{
    ModeloConjuntoDados* modelo = ModeloDe(gridFiltravel);
    // A reset of the model during the set-up must not run ModeloRecarregado, which would work on
    // half-prepared columns and ticks.
    m_preparando = true;
    const QString campoMarcacao = ListaColunas();
    // The list takes its key field here, so CampoChave must be set before this call.
    m_checkList = std::make_unique<TCheckList>(CampoChave);
    ConfiguraEventosGrid(gridFiltravel, true, m_checkList.get(), campoMarcacao);
    ConjuntoDados* conjunto = modelo ? modelo->Conjunto() : nullptr;
    if (conjunto && conjunto->Ativo() && conjunto->ProcuraCampo(CampoChave))
        m_checkList->PreencheLista(*conjunto);
    // Remembered so that the next reset can tell whether the data set has opened since.
    m_conjuntoAberto = conjunto && conjunto->Ativo();
    m_preparando = false;
    AjustaColunas(QString());

    // The screen usually opens the grid's data set only after it was prepared: each time
    // the data set opens, its columns, its check column and its ticks are taken again.
    if (m_modeloOuvido != modelo) {
        // Preparing again with the same model keeps the one connection; with another model the old
        // one is dropped first, so its resets are no longer heard.
        if (m_modeloOuvido)
            disconnect(m_modeloOuvido, nullptr, this, nullptr);
        m_modeloOuvido = modelo;
        if (modelo)
            connect(modelo, &QAbstractItemModel::modelReset, this, &TFrameGridFiltro::ModeloRecarregado);
    }
}

void TFrameGridFiltro::ModeloRecarregado()
{
    if (m_preparando || !m_checkList)
        return;
    ModeloConjuntoDados* modelo = ModeloDe(gridFiltravel);
    ConjuntoDados* conjunto = modelo ? modelo->Conjunto() : nullptr;
    const bool aberto = conjunto && conjunto->Ativo();
    const bool abriu = aberto && !m_conjuntoAberto;
    // Stored before the early return, so that a closing is noted too and the next opening counts
    // as a new one.
    m_conjuntoAberto = aberto;
    if (!aberto || modelo != m_modeloOuvido)
        return;
    m_preparando = true;
    if (abriu) {
        const QString campoAnterior = m_campoDefault;
        const QString campoMarcacao = ListaColunas();
        DefineColunaMarcacao(gridFiltravel, m_checkList.get(), campoMarcacao);
        // The ticks of the earlier opening are dropped; the block below adds the rows again,
        // unticked.
        m_checkList->LimpaLista();
        AjustaColunas(campoAnterior);
    }
    // Rows read in since the ticks were taken (a data set filled after it opened) get
    // theirs, unticked; the ticks already there stay as they are.
    if (m_checkList->Count() < conjunto->LinhasVisao() && conjunto->ProcuraCampo(CampoChave)) {
        QSet<QString> chaves;
        // The check list counts its items from 1, unlike the rows below, which start at 0.
        for (int i = 1; i <= m_checkList->Count(); ++i)
            chaves.insert(m_checkList->Itens(i)->Chave());
        for (int linha = 0; linha < conjunto->LinhasVisao(); ++linha) {
            const ConjuntoDados::EscopoLinha escopo(*conjunto, linha);
            if (!escopo.Valida())
                continue;
            const QString chave = conjunto->CampoPorNome(CampoChave).Texto();
            if (!chaves.contains(chave)) {
                m_checkList->InsereItem(chave);
                chaves.insert(chave);
            }
        }
    }
    m_preparando = false;
    modelo->AtualizaMarcacao();
}

void TFrameGridFiltro::DefineCampoDefaultFiltragem(const QString& campo)
{
    // The name is kept even when the chooser has no such item; in that case nothing is selected
    // and Procura finds no column to search.
    m_campoDefault = campo;
    const QSignalBlocker bloqueio(cbbCampo);
    cbbCampo->setCurrentIndex(cbbCampo->findData(campo));
}

void TFrameGridFiltro::CampoEscolhido(int indice)
{
    // Text typed for the previous column makes no sense in the new one. Clearing it calls Procura
    // with an empty text, which returns without moving the row.
    edtValor->clear();
    m_campoDefault = indice >= 0 ? cbbCampo->itemData(indice).toString() : QString();
}

void TFrameGridFiltro::Procura(const QString& texto)
{
    ModeloConjuntoDados* modelo = ModeloDe(gridFiltravel);
    ConjuntoDados* conjunto = modelo ? modelo->Conjunto() : nullptr;
    if (!conjunto || !conjunto->Ativo() || modelo->columnCount() == 0 || cbbCampo->currentIndex() < 0)
        return;
    // no stored value holds a character outside the databases' character set
    if (texto.isEmpty() || !TextoArmazenavel(texto))
        return;
    const QString campo = cbbCampo->currentData().toString();
    if (!conjunto->ProcuraCampo(campo))
        return;
    // A partial match in either case: typing "ab" can stop at "Abc". Without a match the grid's
    // current row is not touched.
    if (conjunto->Localiza(campo, texto, OpcoesLocalizacao(OpcaoLocalizacao::SemMaiusculas) | OpcaoLocalizacao::ChaveParcial)) {
        const int linha = conjunto->PosicaoAtual();
        // A field that the model does not show as a column falls back to column 0, so the row can
        // still be made current.
        const QModelIndex indice = modelo->index(linha, qMax(0, modelo->ColunaDoCampo(campo)));
        gridFiltravel->setCurrentIndex(indice);
        gridFiltravel->scrollTo(indice);
    }
}
