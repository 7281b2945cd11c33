/*
 * Gives a table view a tick column, coloured required columns and sorting by a click on the
 * header. ConfiguraEventosGrid stores the check list and the connection as properties of the grid
 * and installs the delegate and the header, which look them up again whenever they paint or handle
 * input. The ticks belong to the TCheckList, found by row key, and the model reaches them through
 * the functions set in DefineColunaMarcacao. Grid, model and header hold plain pointers to the
 * list and the connection, so both must outlive their use by the grid.
 */
#include "EventosGrade.h"

#include "core/dominio/ValoresBanco.h"
#include "gui/services/IFormDisableable.h"

#include "gui/services/AberturaTelas.h"
#include "core/dataset/TCheckList.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/FuncoesBanco.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

namespace {

// Both properties hold a void*, which forgets its type: each must be read back with a cast to
// exactly the type it was stored from.
const char* const PropriedadeCheckList = "bovitrakCheckList";
const char* const PropriedadeConexao = "bovitrakConexaoGrade";
constexpr int GrupoGradesCadastroSimples = 5;
constexpr int LadoImagemMarcacao = 20;

// Null for a null grid, for a grid without a model and for one whose model is of another class, a
// proxy included. Callers take null as a grid without these features.
ModeloConjuntoDados* ModeloDoGrid(const QTableView* grade)
{
    return grade ? qobject_cast<ModeloConjuntoDados*>(grade->model()) : nullptr;
}

QRect AreaImagem(const QRect& celula)
{
    // Centres a square of fixed side in the cell: for a cell 60 x 30 at (0, 0) the centre is (29,
    // 14) and the square starts at (20, 5).
    QRect area(0, 0, LadoImagemMarcacao, LadoImagemMarcacao);
    area.moveCenter(celula.center());
    return area;
}

bool TodosMarcados(const QTableView* grade)
{
    const TCheckList* lista = CheckListDoGrid(grade);
    const ModeloConjuntoDados* modelo = ModeloDoGrid(grade);
    const ConjuntoDados* conjunto = modelo ? modelo->Conjunto() : nullptr;
    // With no rows or no items the answer is false, so the header of an empty grid shows an empty
    // box instead of claiming that all is ticked.
    return lista && conjunto && conjunto->Ativo() && !conjunto->Vazio() && lista->Count() > 0
           && lista->TodosSelecionados();
}

} // namespace

QPixmap ImagemMarcacao(bool marcado, const QSize& tamanho)
{
    QPixmap imagem(tamanho);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Everything scales with the shorter side. For 20 x 20 the box runs from 1.5 to 18.5, leaving
    // room for the pen's width, and the tick is 2.5 thick and goes through (5, 10.4), (8.6, 14)
    // and (15.2, 6.4).
    const qreal lado = std::min(tamanho.width(), tamanho.height());
    const QRectF caixa(1.5, 1.5, lado - 3, lado - 3);
    const QColor teal(0x00, 0x56, 0x73);
    pintor.setPen(QPen(marcado ? teal : QColor(0x80, 0x80, 0x80), 1.5));
    pintor.setBrush(marcado ? teal : QColor(Qt::white));
    pintor.drawRoundedRect(caixa, 3, 3);
    if (marcado) {
        pintor.setPen(QPen(Qt::white, lado / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPolyline(QPolygonF{{lado * 0.25, lado * 0.52}, {lado * 0.43, lado * 0.70}, {lado * 0.76, lado * 0.32}});
    }
    return imagem;
}

void DefineColunaMarcacao(QTableView* grade, TCheckList* lista, const QString& campoMarcacao)
{
    // Without a model, a list or a field name nothing is set and the model keeps the marking it
    // had.
    if (ModeloConjuntoDados* modelo = ModeloDoGrid(grade); modelo && lista && !campoMarcacao.isEmpty()) {
        ModeloConjuntoDados::Marcacao marcacao;
        marcacao.campo = campoMarcacao;
        marcacao.campoChave = lista->CampoChave();
        // Three answers: ticked, unticked, or no value when the key is not in the list. The lambda
        // keeps the raw list pointer, so the list must live as long as the model can call it.
        marcacao.marcado = [lista](const QString& chave) -> std::optional<bool> {
            const TCheck* item = lista->GetItem(chave);
            if (!item)
                return std::nullopt;
            return item->Checked();
        };
        // Flips the item's present state instead of receiving a new one; a key that is not in the
        // list is ignored.
        marcacao.inverte = [lista](const QString& chave) {
            if (TCheck* item = lista->GetItem(chave))
                item->Inverte();
        };
        modelo->DefineMarcacao(std::move(marcacao));
    }
}

// The grid must not be null here. A null list leaves the tick column off, a null connection makes
// the sort skip the ordering setting, and without comCabecalho the grid keeps its present header
// and gets no sort by click from here.
void ConfiguraEventosGrid(QTableView* grade, bool comCabecalho, TCheckList* lista, const QString& campoMarcacao,
                          Conexao* conexao)
{
    grade->setProperty(PropriedadeCheckList, QVariant::fromValue(static_cast<void*>(lista)));
    grade->setProperty(PropriedadeConexao, QVariant::fromValue(static_cast<void*>(conexao)));
    DefineColunaMarcacao(grade, lista, campoMarcacao);
    // A view does not take ownership of its delegate; the grid as parent is what frees it.
    grade->setItemDelegate(new DelegadoGrade(grade));
    if (comCabecalho) {
        // A header made after the grid was shown starts hidden, as every new child does.
        const bool visivel = !grade->horizontalHeader()->isHidden();
        auto* cabecalho = new CabecalhoGrade(grade);
        // The view deletes its previous header here, which is why the visibility is read
        // beforehand. Widths and resize modes set on the old header are lost with it, so set them
        // after this call.
        grade->setHorizontalHeader(cabecalho);
        cabecalho->setVisible(visivel);
    }
}

bool PossuiCheckList(const QTableView* grade)
{
    return CheckListDoGrid(grade) != nullptr;
}

TCheckList* CheckListDoGrid(const QTableView* grade)
{
    // A grid that was never configured has no such property, and the invalid variant yields a null
    // pointer.
    return grade ? static_cast<TCheckList*>(grade->property(PropriedadeCheckList).value<void*>()) : nullptr;
}

bool OrdenaDataSet(ConjuntoDados& conjunto, const QString& campo)
{
    const Campo* c = conjunto.ProcuraCampo(campo);
    // Lookup, blob, memo and unknown fields cannot be sorted by; false tells the caller that the
    // order was left as it was.
    if (!c || c->Natureza() == NaturezaCampo::Pesquisa || c->Tipo() == TipoDado::Blob || c->Tipo() == TipoDado::Memo
        || c->Tipo() == TipoDado::Desconhecido)
        return false;
    const QString ascendente = c->Nome() + QStringLiteral("__IdxA");
    const QString descendente = c->Nome() + QStringLiteral("__IdxD");
    // The name of the active index carries the direction. For a field NOME the first click picks
    // NOME__IdxA, the second NOME__IdxD, the third NOME__IdxA again; coming from another column it
    // starts ascending.
    const QString escolhido = conjunto.Indice() == ascendente ? descendente : ascendente;
    // An index is added at its first use and found by name later, so repeated clicks do not add
    // duplicates.
    if (!conjunto.ExisteIndice(escolhido))
        conjunto.AdicionaIndice(escolhido, c->Nome(), escolhido == descendente);
    conjunto.DefineIndice(escolhido);
    return true;
}

void OrdenaGrid(QTableView* grade, int coluna, Conexao* conexao)
{
    ModeloConjuntoDados* modelo = ModeloDoGrid(grade);
    if (!modelo || !modelo->Conjunto())
        return;
    CursorEspera cursor;
    const QString ordenacao =
        conexao ? RetornaTipoOrdenacaoAnimal(*conexao) : QString();
    const Campo* campo = modelo->CampoDaColuna(coluna);
    ConjuntoDados& conjunto = *modelo->Conjunto();
    if (campo && conjunto.Ativo()) {
        QString nome = campo->Nome();
        // The column NUMEROMATRIZ is sorted through the field NUMEROORDENADO when the ordering
        // setting is "N". If the data set lacks that field, OrdenaDataSet returns false and the
        // order does not change. Without a connection the setting is empty and the column sorts by
        // its own field.
        if (nome.compare(QLatin1String("NUMEROMATRIZ"), Qt::CaseInsensitive) == 0
            && ordenacao.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
            nome = QStringLiteral("NUMEROORDENADO");
        OrdenaDataSet(conjunto, nome);
    }
    grade->viewport()->update();
}

// ---------------------------------------------------------------------------------------

DelegadoGrade::DelegadoGrade(QTableView* grade) : QStyledItemDelegate(grade), m_grade(grade) {}

// Looks up group, then the object name of the top-level window, then the grid. Names are put in
// upper case before the search, so the map's entries must be in upper case to match. A level that
// is missing means not required.
bool DelegadoGrade::ColunaObrigatoria(int coluna) const
{
    const TMapaCampoObrigatorio* mapa = MapaCamposObrigatorios();
    const ModeloConjuntoDados* modelo = ModeloDoGrid(m_grade);
    if (!mapa || !modelo)
        return false;
    const auto grupo = mapa->constFind(GrupoGradesCadastroSimples);
    if (grupo == mapa->constEnd())
        return false;
    const QWidget* janela = m_grade->window();
    const auto tela = grupo->constFind(janela ? janela->objectName().toUpper() : QString());
    if (tela == grupo->constEnd())
        return false;
    const Campo* campo = modelo->CampoDaColuna(coluna);
    const QString nomeGrade = m_grade->objectName().toUpper();
    // An entry can name a whole grid or one column: for a grid named grdItens, "GRDITENS" marks
    // all its columns and "GRDITENS.NOME" only the one showing the field NOME.
    return tela->contains(nomeGrade) || (campo && tela->contains(nomeGrade + u'.' + campo->Nome().toUpper()));
}

void DelegadoGrade::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ModeloConjuntoDados* modelo = ModeloDoGrid(m_grade);
    if (modelo && PossuiCheckList(m_grade) && modelo->EhColunaMarcacao(index.column())) {
        QStyleOptionViewItem opcao = option;
        initStyleOption(&opcao, index);
        opcao.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay);
        opcao.text.clear();
        const QWidget* widget = opcao.widget;
        QStyle* estilo = widget ? widget->style() : QApplication::style();
        // Only the cell's panel comes from the style, which keeps the selection background; the
        // box is drawn here so that cells and header share the same picture.
        estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &opcao, painter, widget);
        const QVariant estado = index.data(Qt::CheckStateRole);
        // A row without a check state gets the background and no box.
        if (estado.isValid()) {
            const QRect area = AreaImagem(option.rect);
            painter->drawPixmap(area, ImagemMarcacao(estado.toInt() == Qt::Checked, area.size()));
        }
        return;
    }
    if (ColunaObrigatoria(index.column())) {
        // Rows count from 0, so the first takes the Par colour. fromRgba keeps the alpha of the
        // constant, which the plain QColor constructor would drop. The fill comes before the base
        // paint so that the text lies over it.
        const QRgb cor = index.row() % 2 == 1 ? CorObrigatorioImpar : CorObrigatorioPar;
        painter->fillRect(option.rect, QColor::fromRgba(cor));
    }
    QStyledItemDelegate::paint(painter, option, index);
}

bool DelegadoGrade::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    ModeloConjuntoDados* modelo = ModeloDoGrid(m_grade);
    if (!modelo || !PossuiCheckList(m_grade) || !modelo->EhColunaMarcacao(index.column()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const bool clique = event->type() == QEvent::MouseButtonRelease
                        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool espaco = event->type() == QEvent::KeyPress
                        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    // The tick changes on release. Press and double click are reported as handled so that the base
    // class does not act on them in this column.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (!clique && !espaco)
        return false;
    const QVariant estado = index.data(Qt::CheckStateRole);
    // A row with no box swallows the click or the space without changing anything.
    if (!estado.isValid())
        return true;
    // the row ticked is the row clicked: the data set and the selection go there first
    if (ConjuntoDados* conjunto = modelo->Conjunto(); conjunto && conjunto->PosicaoAtual() != index.row())
        conjunto->MoveParaPosicao(index.row());
    m_grade->setCurrentIndex(index);
    model->setData(index, estado.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    // The header's box shows whether all items are ticked, which this one tick may have changed,
    // and the header has to be told to repaint.
    m_grade->horizontalHeader()->viewport()->update();
    return true;
}

// ---------------------------------------------------------------------------------------

CabecalhoGrade::CabecalhoGrade(QTableView* grade) : QHeaderView(Qt::Horizontal, grade), m_grade(grade)
{
    // A header view created by hand is not clickable by default, and sectionClicked would not be
    // emitted.
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionClicked, this, &CabecalhoGrade::ClicaColuna);
}

namespace {

// disableForm of the grid's screen, when it offers the contract, and enableForm when the
// block is left, however it is left.
class TelaDesabilitada {
public:
    // The cross-cast gives null when the window does not offer the contract, and then both ends of
    // the block do nothing.
    explicit TelaDesabilitada(QWidget* controle) : m_tela(dynamic_cast<IFormDisableable*>(controle->window()))
    {
        if (m_tela)
            m_tela->disableForm();
    }
    // Runs at each return of ClicaColuna after the guard is made. The pointer is not owned, so the
    // window must still exist at that moment.
    ~TelaDesabilitada()
    {
        if (m_tela)
            m_tela->enableForm();
    }
    // A copy would enable the screen a second time, and too early.
    TelaDesabilitada(const TelaDesabilitada&) = delete;
    TelaDesabilitada& operator=(const TelaDesabilitada&) = delete;

private:
    IFormDisableable* m_tela;
};

} // namespace

void CabecalhoGrade::ClicaColuna(int coluna)
{
    ModeloConjuntoDados* modelo = ModeloDoGrid(m_grade);
    if (!modelo)
        return;
    TelaDesabilitada desabilitada(m_grade);
    if (modelo->EhColunaMarcacao(coluna)) {
        TCheckList* lista = CheckListDoGrid(m_grade);
        if (lista && lista->Count() > 0) {
            // A partial selection is completed first: with 3 of 5 items ticked a click ticks all
            // 5, and the next click clears them.
            if (lista->TodosSelecionados())
                lista->LimpaCheckBox();
            else
                lista->MarcaTodos();
            // The list was changed directly, without passing through the model, so the model has
            // to be told.
            modelo->AtualizaMarcacao();
        }
        viewport()->update();
        m_grade->viewport()->update();
        return;
    }
    // Reached only for columns other than the tick column, which returns above and so is not
    // sorted.
    OrdenaGrid(m_grade, coluna, static_cast<Conexao*>(m_grade->property(PropriedadeConexao).value<void*>()));
}

void CabecalhoGrade::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const ModeloConjuntoDados* modelo = ModeloDoGrid(m_grade);
    if (!modelo || !PossuiCheckList(m_grade) || !modelo->EhColunaMarcacao(logicalIndex)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    QStyleOptionHeader opcao;
    initStyleOption(&opcao);
    opcao.rect = rect;
    opcao.section = logicalIndex;
    // Draws the section's background alone, without caption or sort arrow, leaving the space for
    // the box. The save and restore around it keep the style's painter changes from reaching the
    // picture.
    style()->drawControl(QStyle::CE_HeaderSection, &opcao, painter, this);
    painter->restore();
    const QRect area = AreaImagem(rect);
    // The state is worked out at each paint and not stored, so code that changes ticks must
    // repaint the header, as ClicaColuna and editorEvent do.
    painter->drawPixmap(area, ImagemMarcacao(TodosMarcados(m_grade), area.size()));
}
