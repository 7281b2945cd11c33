/*
 * Shows one phase's cow rows as a grid with a frozen left side, with buttons, a search box and
 * counters below. Two views share one model and one selection, and the model reads the rows from
 * an engine that this widget either owns or borrows. User actions go to the engine first, then the
 * model is reloaded so that the views follow, and the counters are refreshed where they can
 * change. The engine and the views number rows differently while a search filters them, so
 * positions are converted through the model before they are signalled or shown. The engine must be
 * in place before the components are built.
 */
#include "TGradeLoteAnimal.h"

#include "DelegadoGradeLoteAnimal.h"
#include "ModeloGradeLoteAnimal.h"
#include "batches/popups/TfrmSelecaoFasesLote.h"
#include "batches/regras/consultas/ConsultasCadastroLote.h"
#include "batches/regras/grade/DonoGradeLoteAnimal.h"
#include "VisaoGradeLoteAnimal.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "gui/services/dialogos/DialogosEscolha.h"
#include "reports/banda/ArquivoCsv.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using C = TEnumCampoIatf;
using M = TEnumTipoManejo;

namespace {

// The grid on its own: a new cow's steps are asked in the step dialog.
class TDonoDaGrade : public IDonoGradeLoteAnimal {
public:
    // The widget is kept only as the parent of the step dialog and is not owned.
    explicit TDonoDaGrade(QWidget* grade) : m_grade(grade) {}
    std::optional<TTipoManejoSet> EtapasDaNovaMatriz(TTipoManejoSet habilitadas) override
    {
        return TfrmSelecaoFasesLote::EscolheFases(m_grade, habilitadas);
    }

private:
    QWidget* m_grade;
};

} // namespace

// Builds a grid with its own engine. Inicia must come first because it creates the owner that
// DefineDono hands over. The engine gets its phase before CriaComponentes puts the model on top of
// it, and the counters come last because their labels must exist.
TGradeLoteAnimal::TGradeLoteAnimal(Conexao& conexao, int cdLoteItem, QWidget* parent)
    : QWidget(parent), m_motorProprio(std::make_unique<TMotorGradeLoteAnimal>(conexao)), m_motor(m_motorProprio.get())
{
    Inicia();
    m_motor->DefineDono(m_dono.get());
    m_motor->FrameShow(cdLoteItem);
    CriaComponentes();
    AtualizaTotalizadores();
}

// The same sequence as the constructor above, for a caller that already holds the phase data
// instead of the key of the batch item.
TGradeLoteAnimal::TGradeLoteAnimal(Conexao& conexao, const TMotorGradeLoteAnimal::TFase& fase, QWidget* parent)
    : QWidget(parent), m_motorProprio(std::make_unique<TMotorGradeLoteAnimal>(conexao)), m_motor(m_motorProprio.get())
{
    Inicia();
    m_motor->DefineDono(m_dono.get());
    m_motor->FrameShow(fase);
    CriaComponentes();
    AtualizaTotalizadores();
}

// Works on an engine that belongs to the caller: m_motorProprio stays empty and the engine must
// live as long as the views. Neither the owner nor the phase is set here, so the engine keeps what
// the caller gave it.
TGradeLoteAnimal::TGradeLoteAnimal(TMotorGradeLoteAnimal& motor, QWidget* parent) : QWidget(parent), m_motor(&motor)
{
    Inicia();
    CriaComponentes();
    AtualizaTotalizadores();
}

// The part common to the three constructors. It only prepares the owner; handing it to the engine
// is left to the constructors that create their own.
void TGradeLoteAnimal::Inicia()
{
    setObjectName(QStringLiteral("frmGridLoteComSemIATF"));
    m_dono = std::make_unique<TDonoDaGrade>(this);
}

// Members are destroyed before QWidget deletes its children. Without the explicit deletes below,
// the views would still exist when an engine owned by the grid is already gone.
TGradeLoteAnimal::~TGradeLoteAnimal()
{
    // The search box may still hold the focus: leaving it while the grid goes must not
    // search the rows of an engine that is gone.
    if (edtBuscaDados) {
        // Both routes from the box into the search are cut: the event filter for Enter and the
        // signals for typing and for leaving the box.
        edtBuscaDados->removeEventFilter(this);
        disconnect(edtBuscaDados, nullptr, this, nullptr);
    }
    // The views go before the engine their model reads.
    delete m_esquerda;
    // Deleting a child takes it off its parent's list, so the QWidget destructor does not delete
    // the views a second time.
    delete m_direita;
    m_esquerda = m_direita = nullptr;
}

// Builds the model, the views and the bars, then wires them. It runs once per grid and needs
// m_motor set. The model comes first since the delegates and views are built on it.
void TGradeLoteAnimal::CriaComponentes()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_modelo = new TModeloGradeLoteAnimal(*m_motor, this);
    // One delegate per view: an editor commits to the view that opened it.
    m_delegadoEsquerda = new TDelegadoGradeLoteAnimal(*m_modelo, this);
    m_delegadoDireita = new TDelegadoGradeLoteAnimal(*m_modelo, this);

    auto* grade = new QHBoxLayout;
    grade->setSpacing(0);
    m_esquerda = new TVisaoGradeLoteAnimal(true, this);
    m_esquerda->setObjectName(QStringLiteral("Grid1"));
    m_direita = new TVisaoGradeLoteAnimal(false, this);
    m_direita->setObjectName(QStringLiteral("Grid2"));
    m_esquerda->setModel(m_modelo);
    m_esquerda->setItemDelegate(m_delegadoEsquerda);
    m_direita->setModel(m_modelo);
    m_direita->setItemDelegate(m_delegadoDireita);
    // One selection model makes the cursor and the selection move on both sides together. This
    // must follow both setModel calls, because setModel gives the view a new selection model of
    // its own and would undo the sharing.
    m_direita->setSelectionModel(m_esquerda->selectionModel());
    m_esquerda->DefineParceira(m_direita);
    m_direita->DefineParceira(m_esquerda);
    const int esquerdas = TModeloGradeLoteAnimal::QtdeColunasEsquerda();
    // Both views hold every column and each hides the other's share, so a column number means the
    // same on both sides. With 5 frozen columns, the left view shows 0 to 4 and the right one
    // shows 5 onwards.
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        m_esquerda->setColumnHidden(c, c >= esquerdas);
        m_direita->setColumnHidden(c, c < esquerdas);
    }
    // Both sides keep a horizontal bar, so that their rows stand at the same heights.
    m_esquerda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_esquerda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_direita->verticalHeader()->hide();
    m_direita->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_direita->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The vertical bars drive each other so that the two halves of a row stay level. This does not
    // loop: setValue emits valueChanged only when the value really changes, so the echo stops at
    // once.
    connect(m_direita->verticalScrollBar(), &QScrollBar::valueChanged, m_esquerda->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_esquerda->verticalScrollBar(), &QScrollBar::valueChanged, m_direita->verticalScrollBar(),
            &QScrollBar::setValue);
    for (TVisaoGradeLoteAnimal* v : {m_esquerda, m_direita})
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, &TGradeLoteAnimal::CabecalhoClicado);
    // Widths can be set only now, since the headers have no sections until the views have their
    // model.
    AjustaLarguras();
    grade->addWidget(m_esquerda);
    // The stretch gives the right side all the width that the fixed left side leaves.
    grade->addWidget(m_direita, 1);
    layout->addLayout(grade, 1);

    // The text is captured by value, so the delayed message does not depend on the row or the
    // model still being as they were.
    connect(m_modelo, &TModeloGradeLoteAnimal::GravacaoRecusada, this, [](int, const QString& texto) {
        // Shown once the editor has closed, outside the commit of the cell.
        QTimer::singleShot(0, [texto] { ExibeMensagem(texto); });
    });
    // The model reports its own row number, while listeners of the grid get the engine's index.
    // With a search active, model row 0 may be engine row 7.
    connect(m_modelo, &TModeloGradeLoteAnimal::LinhaGravada, this, [this](int linhaModelo) {
        AtualizaTotalizadores();
        emit LinhaGravada(m_modelo->IndiceLinha(linhaModelo));
    });

    auto* barra = new QHBoxLayout;
    btnAcrescentarLinha = new QPushButton(RetornaMensagem(QStringLiteral("Adicionar linha")), this);
    btnAcrescentarLinha->setObjectName(QStringLiteral("btnAcrescentarLinha"));
    btnExcluirLinha = new QPushButton(RetornaMensagem(QStringLiteral("Excluir linha(s)")), this);
    btnExcluirLinha->setObjectName(QStringLiteral("btnExcluirLinha"));
    btnCsv = new QPushButton(QStringLiteral("CSV"), this);
    btnCsv->setObjectName(QStringLiteral("btnCsv"));
    btnResetOrdPelaInclusao = new QPushButton(RetornaMensagem(QStringLiteral("Reset ord.")), this);
    btnResetOrdPelaInclusao->setObjectName(QStringLiteral("btnResetOrdPelaInclusao"));
    btnResetOrdPelaInclusao->setToolTip(RetornaMensagem(QString::fromUtf8("Resetar a ordenação pela inclusão")));
    auto* lblBusca = new QLabel(RetornaMensagem(QStringLiteral("Busca")), this);
    lblBusca->setObjectName(QStringLiteral("Label1"));
    edtBuscaDados = new QLineEdit(this);
    edtBuscaDados->setObjectName(QStringLiteral("edtBuscaDados"));
    edtBuscaDados->setMaxLength(40);
    rbOrdenacaoInclusaoDados = new QRadioButton(RetornaMensagem(QString::fromUtf8("Ordenar pela inclusão")), this);
    rbOrdenacaoInclusaoDados->setObjectName(QStringLiteral("rbOrdenacaoInclusaoDados"));
    // Without auto-exclusion this is a plain toggle, which CabecalhoClicado clears when a column
    // order takes over. A click on the checked button would then uncheck it, so the clicked
    // handler below checks it again.
    rbOrdenacaoInclusaoDados->setAutoExclusive(false);
    rbOrdenacaoInclusaoDados->setChecked(true);
    btnAlterarLinha = new QPushButton(RetornaMensagem(QStringLiteral("Alterar linha(s)")), this);
    btnAlterarLinha->setObjectName(QStringLiteral("btnAlterarLinha"));
    btnResumoAnimal = new QPushButton(RetornaMensagem(QStringLiteral("Resumo do animal")), this);
    btnResumoAnimal->setObjectName(QStringLiteral("btnResumoAnimal"));
    btnResumoAnimal->setToolTip(RetornaMensagem(QStringLiteral("Ver resumo do animal")));
    // The element type is spelled out because the list mixes buttons, a label and a line edit,
    // from which no common type can be deduced. The list order is the order on the bar.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAcrescentarLinha, btnAlterarLinha, btnExcluirLinha, btnCsv,
                                                      btnResumoAnimal, btnResetOrdPelaInclusao, lblBusca, edtBuscaDados,
                                                      rbOrdenacaoInclusaoDados})
        barra->addWidget(w);
    barra->addStretch(1);
    LblMatrizesInseminadas = new QLabel(this);
    LblMatrizesInseminadas->setObjectName(QStringLiteral("LblMatrizesInseminadas"));
    LblMatrizesNaoInseminadas = new QLabel(this);
    LblMatrizesNaoInseminadas->setObjectName(QStringLiteral("LblMatrizesNaoInseminadas"));
    lblMatrizesFaltantes = new QLabel(this);
    lblMatrizesFaltantes->setObjectName(QStringLiteral("lblMatrizesFaltantes"));
    lblTotalLinhas = new QLabel(this);
    lblTotalLinhas->setObjectName(QStringLiteral("lblTotalLinhas"));
    // The counters on a row of their own, so that the grid fits the batch editor's width.
    auto* totais = new QHBoxLayout;
    totais->addStretch(1);
    for (QLabel* l : {LblMatrizesInseminadas, LblMatrizesNaoInseminadas, lblMatrizesFaltantes, lblTotalLinhas})
        totais->addWidget(l);
    layout->addLayout(barra);
    layout->addLayout(totais);

    connect(btnAcrescentarLinha, &QPushButton::clicked, this, &TGradeLoteAnimal::AcrescentarLinhaEmBranco);
    connect(btnExcluirLinha, &QPushButton::clicked, this, &TGradeLoteAnimal::ExcluiLinhasMarcadas);
    connect(btnCsv, &QPushButton::clicked, this, [this] { ExportaCsvGrid(); });
    connect(btnResetOrdPelaInclusao, &QPushButton::clicked, this, &TGradeLoteAnimal::ResetaOrdemInclusao);
    connect(edtBuscaDados, &QLineEdit::textChanged, this, &TGradeLoteAnimal::BuscaAlterada);
    // editingFinished also comes when the box loses the focus, so leaving the box confirms the
    // search. Enter does not come this way, as eventFilter takes the key before the box sees it.
    connect(edtBuscaDados, &QLineEdit::editingFinished, this, &TGradeLoteAnimal::BuscaConfirmada);
    edtBuscaDados->installEventFilter(this);
    // A double click on a cell with an editor opens that editor and one on a tick toggles it;
    // elsewhere on the row (its status, its number in the row header) it asks for the row in
    // full.
    for (TVisaoGradeLoteAnimal* v : {m_esquerda, m_direita}) {
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& indice) {
            if (indice.isValid() && !(m_modelo->flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
                emit DetalheLinhaSolicitado(m_modelo->IndiceLinha(indice.row()));
        });
    }
    // Only the left view needs this connection, since the row header of the right view is hidden.
    connect(m_esquerda->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int linha) { emit DetalheLinhaSolicitado(m_modelo->IndiceLinha(linha)); });
    // clicked comes from the user and not from setChecked, so checking the button here or
    // elsewhere in the code does not reorder the rows again.
    connect(rbOrdenacaoInclusaoDados, &QRadioButton::clicked, this, [this] {
        rbOrdenacaoInclusaoDados->setChecked(true);
        m_motor->OrdenaPelaInclusao();
        m_modelo->Recarrega();
    });
}

// Gives each column a width by its type, field or editor kind, widened if the caption needs more.
// It ends by refitting the frozen side, whose total depends on these widths.
void TGradeLoteAnimal::AjustaLarguras()
{
    const auto& colunas = TModeloGradeLoteAnimal::Colunas();
    const QFontMetrics fm(font());
    for (int c = 0; c < colunas.size(); ++c) {
        // This value remains for columns that are neither tick, status nor field columns, which
        // leaves the tcOrdemIatf ones.
        int largura = 46;
        using T = TModeloGradeLoteAnimal::TTipoColuna;
        if (colunas[c].Tipo == T::tcMarca || colunas[c].Tipo == T::tcStatus)
            largura = 26;
        else if (colunas[c].Tipo == T::tcCampo) {
            switch (colunas[c].Campo) {
            case C::NumeroAnimal:
                largura = 64;
                break;
            case C::IdentEletronica:
            case C::Observacao:
                largura = 110;
                break;
            case C::Escore:
            case C::Ciclicidade:
                largura = 44;
                break;
            case C::Categoria:
            case C::SituacaoAnimal:
            case C::ComposicaoRacial:
                largura = 84;
                break;
            default:
                // Fields without a width of their own above are sized by the kind of editor they
                // use, so a new field gets a usable width without a case here.
                switch (ReferenciaCampo(colunas[c].Campo).Editor) {
                case TEnumEditorCampoIatf::eciLista:
                    largura = 96;
                    break;
                case TEnumEditorCampoIatf::eciData:
                    largura = 78;
                    break;
                case TEnumEditorCampoIatf::eciFixa:
                    largura = 74;
                    break;
                default:
                    largura = 54;
                }
            }
        }
        // The caption plus 12 pixels is the lower limit. A 44 pixel column whose caption measures
        // 60 becomes 72, while one whose caption measures 20 stays at 44.
        largura = qMax(largura, fm.horizontalAdvance(colunas[c].Cabecalho) + 12);
        m_esquerda->setColumnWidth(c, largura);
        m_direita->setColumnWidth(c, largura);
    }
    AjustaLarguraEsquerda();
}

void TGradeLoteAnimal::AjustaLarguraEsquerda()
{
    // The frozen side is exactly as wide as its columns: it never scrolls sideways.
    // On a narrow screen it takes at most three fifths of the grid and scrolls sideways itself.
    QHeaderView* linhas = m_esquerda->verticalHeader();
    // Room for five digits is reserved as a minimum, so that the row header does not change width
    // as rows are added.
    const int larguraLinhas = qMax(linhas->sizeHint().width(), linhas->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 10);
    linhas->setFixedWidth(larguraLinhas);
    // The header length counts only visible sections, so the hidden right-side columns add
    // nothing. The frame is counted once for each edge.
    const int natural = m_esquerda->horizontalHeader()->length() + larguraLinhas + 2 * m_esquerda->frameWidth() + 2;
    // With a natural width of 354, a grid 800 wide allows 480 and the side takes 354; a grid 500
    // wide limits it to 300. With no width yet, the natural width is used.
    m_esquerda->setFixedWidth(width() > 0 ? qMin(natural, width() * 3 / 5) : natural);
}

// The three-fifths limit depends on the grid's width, so the frozen side is measured again at
// every resize.
void TGradeLoteAnimal::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    AjustaLarguraEsquerda();
}

// Reads the saved rows again and shows them in inclusion order. It does not put ticks, blank rows
// or the search back; RecarregaMantendoMarcas does that.
void TGradeLoteAnimal::Recarrega()
{
    m_motor->PreencheListaLoteAnimalGravados();
    m_modelo->Recarrega();
    rbOrdenacaoInclusaoDados->setChecked(true);
    AjustaLarguraEsquerda();
    AtualizaTotalizadores();
}

// Takes an engine index, not a model row. Nothing happens when the search hides the row or the
// field has no column. Otherwise the move goes to the view that shows the field, because the
// column is hidden in the other.
void TGradeLoteAnimal::VaiParaCelula(int indiceLinha, TEnumCampoIatf campo)
{
    const int linha = m_modelo->LinhaModelo(indiceLinha);
    const int coluna = TModeloGradeLoteAnimal::ColunaDoCampo(campo);
    if (linha < 0 || coluna < 0)
        return;
    (ReferenciaCampo(campo).LadoEsquerdo ? m_esquerda : m_direita)->VaiPara(linha, coluna);
}

// Selects the row at its animal number without going through VaiPara. The shared selection model
// carries the new cursor to the right side, and a row hidden by the search leaves the cursor where
// it was.
void TGradeLoteAnimal::PosicionaNaLinha(int indiceLinha)
{
    const int linha = m_modelo->LinhaModelo(indiceLinha);
    if (linha < 0)
        return;
    const QModelIndex indice = m_modelo->index(linha, TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal));
    m_esquerda->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
    m_esquerda->scrollTo(indice);
}

// The numbers come from the engine on each call and nothing is cached here, so whatever changes
// the rows has to call this again.
void TGradeLoteAnimal::AtualizaTotalizadores()
{
    const auto t = m_motor->AtualizaTotalizadoresGrid();
    LblMatrizesInseminadas->setText(RetornaMensagem(QStringLiteral("Inseminadas")) + QLatin1Char(' ') +
                                    QString::number(t.Inseminadas));
    LblMatrizesNaoInseminadas->setText(RetornaMensagem(QString::fromUtf8("Não inseminadas")) + QLatin1Char(' ') +
                                       QString::number(t.NaoInseminadas));
    lblMatrizesFaltantes->setText(RetornaMensagem(QStringLiteral("Faltantes")) + QLatin1Char(' ') +
                                  QString::number(t.Faltantes));
    lblTotalLinhas->setText(RetornaMensagem(QStringLiteral("Total")) + QLatin1Char(' ') + QString::number(t.Total));
}

void TGradeLoteAnimal::CabecalhoClicado(int coluna)
{
    // value() returns a copy of the column, which the const reference keeps alive until the method
    // ends.
    const auto& c = TModeloGradeLoteAnimal::Colunas().value(coluna);
    if (c.Tipo == TModeloGradeLoteAnimal::TTipoColuna::tcMarca) {
        // The tick column's header ticks every row, or unticks them all when all were ticked.
        const bool todos = m_motor->ListaMarcacao().TodosSelecionados();
        for (int i = 0; i < m_motor->TotalLinhas(); ++i)
            m_motor->MarcaLinha(m_motor->Linha(i), !todos);
        m_modelo->Recarrega();
        return;
    }
    if (c.Tipo != TModeloGradeLoteAnimal::TTipoColuna::tcCampo)
        return;
    // The engine sorts and the model only shows the new order. The inclusion button is cleared
    // because that order no longer holds.
    m_motor->OrdenaPelaColuna(c.Campo);
    rbOrdenacaoInclusaoDados->setChecked(false);
    m_modelo->Recarrega();
}

bool TGradeLoteAnimal::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the search box confirms the search; the dialog around the grid must not
    // take it for its default button.
    if (objeto == edtBuscaDados && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BuscaConfirmada();
            // Returning true ends the key press here. Otherwise it would go on to the box and
            // might reach the dialog.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Searches at every change of the text by partial match. An emptied box is passed to the engine
// too, unlike in BuscaConfirmada.
void TGradeLoteAnimal::BuscaAlterada(const QString& texto)
{
    m_motor->Busca(texto, TMotorGradeLoteAnimal::TModoBusca::mbContem);
    MostraPrimeiraLinhaBusca();
}

// Repeats the search in the exact-or-contains mode. A blank box returns early, so merely passing
// through it with the focus neither searches nor moves the cursor. The trimmed text serves only
// for this test; the engine gets the text as typed.
void TGradeLoteAnimal::BuscaConfirmada()
{
    const QString texto = edtBuscaDados->text();
    if (texto.trimmed().isEmpty())
        return;
    m_motor->Busca(texto, TMotorGradeLoteAnimal::TModoBusca::mbExataOuContem);
    MostraPrimeiraLinhaBusca();
}

// The model is reloaded before its rows are counted, since the search has just changed which ones
// it shows. With no match, the cursor is not set.
void TGradeLoteAnimal::MostraPrimeiraLinhaBusca()
{
    m_modelo->Recarrega();
    if (m_modelo->rowCount() > 0) {
        const QModelIndex primeira =
            m_modelo->index(0, TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal));
        m_esquerda->setCurrentIndex(primeira);
        m_esquerda->scrollTo(primeira);
    }
}

void TGradeLoteAnimal::AcrescentarLinhaEmBranco()
{
    // The engine returns its own index for the new row. The model has to be reloaded before
    // VaiParaCelula, or the row could not be found in it.
    const int indice = m_motor->AcrescentarLinhaEmBranco();
    m_modelo->Recarrega();
    AtualizaTotalizadores();
    VaiParaCelula(indice, C::NumeroAnimal);
}

// Deletes the ticked rows, not the selected ones, after a confirmation whose default answer is no.
void TGradeLoteAnimal::ExcluiLinhasMarcadas()
{
    TCheckList& marcas = m_motor->ListaMarcacao();
    if (marcas.Selecionados() <= 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
        return;
    }
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG2")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                      TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
        return;
    // The keys are collected before the deletion because the signal still needs them once the rows
    // are gone.
    QStringList chaves;
    // The tick list counts from 1, so the loop includes Count() itself, unlike the loops over the
    // engine's rows, which start at 0.
    for (int i = 1; i <= marcas.Count(); ++i)
        if (marcas.Itens(i)->Checked())
            chaves << marcas.Itens(i)->Chave();
    m_motor->ExcluiLinhasGrid(chaves);
    m_modelo->Recarrega();
    AtualizaTotalizadores();
    // Emitted after the engine, model and counters are up to date, so a listener that reads the
    // grid finds the rows already removed.
    emit LinhasExcluidas(chaves);
    ExibeMensagem(QString::fromUtf8("Exclusão realizada com sucesso."));
}

void TGradeLoteAnimal::ResetaOrdemInclusao()
{
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG190")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                      TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
        return;
    // When this callback is set, it takes over the whole job: the method returns without touching
    // the loaded rows or reporting success. AplicaOrdemZerada is separate so that the rows can be
    // brought up to date afterwards.
    if (ResetOrdemEmSegundoPlano) {
        ResetOrdemEmSegundoPlano();
        return;
    }
    // The database is changed before the loaded rows. If this call throws, the rows in memory keep
    // their order values.
    ConsultasCadastroLote::ZeraOrdemDaFase(m_motor->ConexaoGrade(), m_motor->Fase().CdLoteItem);
    AplicaOrdemZerada();
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG189")));
}

// Brings the loaded rows in line with an order already zeroed in the database, without reading
// them again. It goes by engine index, so it is not tied to the rows the model is showing.
void TGradeLoteAnimal::AplicaOrdemZerada()
{
    for (int i = 0; i < m_motor->TotalLinhas(); ++i) {
        m_motor->Linha(i).Ordem = 0;
        m_motor->Linha(i).SetValorAntigo(C::NumeroAnimal, m_motor->Linha(i).ValorAntigo(C::NumeroAnimal));
    }
    m_modelo->Recarrega();
}

// Returns only positive keys: ticks on 12, -1 and 30 give 12 and 30.
TListaChaves TGradeLoteAnimal::ChavesMarcadas() const
{
    TListaChaves chaves;
    for (qint64 chave : m_motor->ListaMarcacao().RetornaMarcados())
        if (chave > 0)
            chaves.append(chave);
    return chaves;
}

// Reloads the rows while carrying over the ticks, the blank new rows and the search. All three are
// noted before the engine rebuilds its list, then put back in that order, so that the search runs
// over the complete set of rows.
void TGradeLoteAnimal::RecarregaMantendoMarcas()
{
    const TListaChaves marcadas = ChavesMarcadas();
    int emBranco = 0;
    for (int i = 0; i < m_motor->TotalLinhas(); ++i) {
        const TDadoIatf& linha = m_motor->Linha(i);
        // Only new rows whose animal number is empty or just spaces are counted. They hold no
        // number to preserve, so a count is enough to create them again.
        if (linha.NovoRegistro && linha.Valor(C::NumeroAnimal).trimmed().isEmpty())
            ++emBranco;
    }
    const QString busca = edtBuscaDados->text();
    m_motor->PreencheListaLoteAnimalGravados();
    for (int i = 0; i < emBranco; ++i)
        m_motor->AcrescentarLinhaEmBranco();
    // Ticks return by key, since a reload can shift positions: the row at index 4 may come back at
    // index 3. A key that is no longer there gives a negative index and is skipped.
    for (qint64 chave : marcadas)
        if (const int i = m_motor->IndiceLinhaPorChave(QString::number(chave)); i >= 0)
            m_motor->MarcaLinha(m_motor->Linha(i), true);
    // The mode in force is passed back, so a search confirmed as exact does not turn into a
    // partial one after the reload.
    m_motor->Busca(busca, m_motor->ModoBusca());
    m_modelo->Recarrega();
    rbOrdenacaoInclusaoDados->setChecked(true);
    AjustaLarguraEsquerda();
    AtualizaTotalizadores();
}

// Returns true only once the file is written. No rows, no file name chosen or a failed write all
// give false, and only the missing file name does so without a message.
bool TGradeLoteAnimal::ExportaCsvGrid()
{
    if (m_motor->TotalLinhas() == 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG170")));
        return false;
    }
    const QString arquivo = DialogosEscolha().ArquivoParaSalvar(this, QStringLiteral("IATF"),
                                                               QStringLiteral("Arquivos CSV (*.csv)"),
                                                               QStringLiteral("csv"));
    if (arquivo.isEmpty())
        return false;
    QString erro;
    if (!GravaLinhasCsv(arquivo, m_motor->ExportaCsvGrid(QStringLiteral("IATF")), &erro)) {
        ExibeAviso(erro);
        return false;
    }
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG169")));
    return true;
}

void TGradeLoteAnimal::AtualizaCelulas()
{
    // The texts of the list cells may have changed; rows, order, cursor and ticks stay.
    for (int linha = 0; linha < m_modelo->rowCount(); ++linha)
        m_modelo->AtualizaLinha(linha);
}

// The engine refreshes its list first, because the redrawn cells take their texts from it. The two
// methods below follow the same order.
void TGradeLoteAnimal::AtualizaPessoasGrid()
{
    m_motor->AtualizaPessoasGrid();
    AtualizaCelulas();
}

void TGradeLoteAnimal::AtualizaReprodutoresGrid()
{
    m_motor->AtualizaReprodutoresGrid();
    AtualizaCelulas();
}

void TGradeLoteAnimal::AtualizaPartidasNoGrid()
{
    m_motor->AtualizaPartidasNoGrid();
    AtualizaCelulas();
}

// Refreshes people and breeding animals together, with a single pass over the cells at the end
// instead of one for each list.
void TGradeLoteAnimal::AtualizaListasGrid()
{
    m_motor->AtualizaPessoasGrid();
    m_motor->AtualizaReprodutoresGrid();
    AtualizaCelulas();
}
