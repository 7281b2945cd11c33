/*
 * Keeps a drop-down grid of animals that match a typed text and fills it in packets.
 * PesquisaAnimal resets the rows, the animal list and the stored text and kind, then fetches the
 * first packet; Down or Page Down on the last fetched row fetches the next one for the same text.
 * Row n of the grid model and entry n of m_animais are the same animal, and AnimalAtual relies on
 * that to turn the selection into data. A pick emits AnimalEscolhido before the frame hides, so
 * the host reads AnimalAtual inside its handler of that signal.
 */
#include "TfraPesqAnimais.h"

#include "core/dataset/FormatoBR.h"
#include "core/mensagens/Traducoes.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TfraPesqAnimais::TfraPesqAnimais(Conexao& conexao, QWidget* parent) : Frame(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("fraPesqAnimais"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Focus by click only: Tab passes the grid by, and the field being typed in keeps the focus
    // while the list is shown.
    Grid1->setFocusPolicy(Qt::ClickFocus);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setAlternatingRowColors(true);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->setVisible(false);
    Grid1->verticalHeader()->setDefaultSectionSize(21);
    Grid1->horizontalHeader()->setSectionsMovable(true);
    layout->addWidget(Grid1);

    m_modelo = new QStandardItemModel(0, 5, this);
    const QStringList titulos{RetornaMensagem(QStringLiteral("Número")), RetornaMensagem(QStringLiteral("Identificação eletrônica")),
                              RetornaMensagem(QStringLiteral("Raça")), RetornaMensagem(QStringLiteral("Categoria")),
                              RetornaMensagem(QStringLiteral("Data nasc."))};
    m_modelo->setHorizontalHeaderLabels(titulos);
    Grid1->setModel(m_modelo);
    const int larguras[] = {150, 200, 185, 120, 80};
    for (int i = 0; i < 5; ++i)
        Grid1->setColumnWidth(i, larguras[i]);

    Grid1->installEventFilter(this);
    connect(Grid1, &QTableView::doubleClicked, this, [this] {
        // The host reads the row before the list hides (hiding moves the focus, and the
        // field that takes it may search again).
        if (AnimalAtual()) {
            emit AnimalEscolhido();
            Grid1DblClick();
        }
    });
    hide();
}

void TfraPesqAnimais::FrameShow()
{
    if (QWidget* janela = window())
        for (TfraPesqAnimais* outro : janela->findChildren<TfraPesqAnimais*>())
            if (outro != this)
                outro->hide();
    show();
    raise();
}

void TfraPesqAnimais::PesquisaAnimal(const QString& ANumeroAnimal, TEnumTipoBuscaAnimal ATipoBusca)
{
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_animais.clear();
    m_texto = ANumeroAnimal;
    m_tipo = ATipoBusca;
    // A blank text counts as complete, since there is nothing to fetch for it.
    m_completo = ANumeroAnimal.trimmed().isEmpty();
    Grid1->clearSelection();
    Grid1->setCurrentIndex(QModelIndex());
    if (m_completo)
        return;
    BuscaProximoPacote();
    // The exact match shows selected; containing matches wait for the user to move down.
    if (!m_animais.isEmpty() && m_animais.first().Exato)
        Grid1->selectRow(0);
}

void TfraPesqAnimais::BuscaProximoPacote()
{
    Conexao& conexao = m_conexao;
    // The number of rows already held is the offset of the next packet: 0, then 20, then 40.
    const QList<TAnimalPesquisado> pacote =
        PesquisaAnimais::Pesquisa(conexao, m_texto, m_tipo, int(m_animais.size()), LinhasPorPacote);
    // A packet that is not full marks the end. With exactly 40 matches the second packet is still
    // full, so a third, empty one is what sets the flag.
    m_completo = pacote.size() < LinhasPorPacote;
    AcrescentaLinhas(pacote);
}

void TfraPesqAnimais::AcrescentaLinhas(const QList<TAnimalPesquisado>& animais)
{
    for (const TAnimalPesquisado& a : animais) {
        m_animais.append(a);
        QList<QStandardItem*> itens{new QStandardItem(a.Numero), new QStandardItem(a.IdentificacaoEletronica),
                                    new QStandardItem(a.Raca), new QStandardItem(a.Categoria),
                                    new QStandardItem(a.DtNascimento.isValid() ? FormatoBR::Data(a.DtNascimento)
                                                                              : QString())};
        m_modelo->appendRow(itens);
    }
}

void TfraPesqAnimais::Grid1DblClick() { hide(); }

void TfraPesqAnimais::Grid1Exit() { hide(); }

bool TfraPesqAnimais::Grid1KeyDown(int tecla)
{
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (AnimalAtual())
            emit AnimalEscolhido();
        hide();
        return true;
    }
    if (tecla != Qt::Key_Down && tecla != Qt::Key_PageDown)
        return false;
    if (m_animais.isEmpty())
        return true;
    const QModelIndexList selecionadas = Grid1->selectionModel()->selectedRows();
    // With nothing selected the start is -1, so the first Down lands on row 0 and the first Page
    // Down on row 19 at most.
    int linha = selecionadas.isEmpty() ? -1 : selecionadas.first().row();
    // The last fetched row: fetch the next packet before moving on.
    if (linha + 1 >= int(m_animais.size()) && !m_completo)
        BuscaProximoPacote();
    // With 20 rows held and row 5 selected, Page Down stops at row 19 without fetching; the next
    // one fetches first and goes on to row 39 if the packet was full.
    const int passo = tecla == Qt::Key_PageDown ? LinhasPorPacote : 1;
    linha = qMin(int(m_animais.size()) - 1, linha + passo);
    Grid1->selectRow(linha);
    Grid1->scrollTo(m_modelo->index(linha, 0));
    return true;
}

const TAnimalPesquisado* TfraPesqAnimais::AnimalAtual() const
{
    const QModelIndexList selecionadas = Grid1->selectionModel()->selectedRows();
    if (selecionadas.isEmpty())
        return nullptr;
    const int linha = selecionadas.first().row();
    // The pointer goes into m_animais: a new search or another packet can invalidate it, so
    // callers copy what they want to keep.
    return linha >= 0 && linha < m_animais.size() ? &m_animais.at(linha) : nullptr;
}

bool TfraPesqAnimais::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grid1) {
        if (evento->type() == QEvent::KeyPress && Grid1KeyDown(static_cast<QKeyEvent*>(evento)->key()))
            return true;
        if (evento->type() == QEvent::FocusOut) {
            auto* foco = static_cast<QFocusEvent*>(evento);
            // A popup menu or a switch to another window leaves the list open; other losses of
            // focus close it.
            if (foco->reason() != Qt::PopupFocusReason && foco->reason() != Qt::ActiveWindowFocusReason)
                Grid1Exit();
        }
    }
    return Frame::eventFilter(objeto, evento);
}
