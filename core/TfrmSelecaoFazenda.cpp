/*
 * Shows the loaded farms in a grid, filtered while the user types, and returns the code of the
 * chosen one. CarregaFazendas copies the global list into a model, TFiltroFazendas stands between
 * that model and the grid, and Escolhe reads the code back through the filter. AbreSelecao is the
 * way in: showing the form resets CodFazenda to -1, and only a choice replaces it. The farm itself
 * is not switched here.
 */
#include "TfrmSelecaoFazenda.h"

#include "AberturaTelas.h"
#include "DependenciasInicio.h"
#include "EstadoPrograma.h"
#include "TCabecalhoPadrao.h"
#include "TImagemBotao.h"
#include "TListaFazendas.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The order must match the header labels and the order in which CarregaFazendas builds a row.
enum Coluna { ColCdFazenda = 0, ColNumero, ColNome, ColProprietario };
}

// Makes comparisons ignore accents and case: "São João" becomes "SAO JOAO". A letter outside both
// the table and a to z stays as it is.
QString TfrmSelecaoFazenda::NormalizaTexto(const QString& texto)
{
    // The two texts correspond position by position, so a letter added to one needs its
    // counterpart at the same place in the other.
    static const QString acentuadas = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString simples = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString resultado = texto;
    for (QChar& c : resultado) {
        const qsizetype i = acentuadas.indexOf(c);
        if (i >= 0)
            c = simples.at(i);
        // Comes after the accent is removed, so that "ã" becomes first "a" and then "A". The two
        // cases lie 32 apart in ASCII.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return resultado;
}

// The filter texts are normalised once here, and the cells when each row is tested, so both sides
// compare in the same form.
void TFiltroFazendas::DefineFiltros(const QString& nome, const QString& numero, const QString& proprietario)
{
    m_nome = TfrmSelecaoFazenda::NormalizaTexto(nome);
    m_numero = TfrmSelecaoFazenda::NormalizaTexto(numero);
    m_proprietario = TfrmSelecaoFazenda::NormalizaTexto(proprietario);
    invalidateFilter();
}

// A row must satisfy each filter that is filled in; empty ones are ignored. The match is on any
// part of the text, so the number filter "1" keeps both 10 and 21.
bool TFiltroFazendas::filterAcceptsRow(int linha, const QModelIndex& pai) const
{
    auto texto = [&](int coluna) {
        return TfrmSelecaoFazenda::NormalizaTexto(
            sourceModel()->index(linha, coluna, pai).data(Qt::DisplayRole).toString());
    };
    if (!m_nome.isEmpty() && !texto(ColNome).contains(m_nome))
        return false;
    if (!m_numero.isEmpty() && !texto(ColNumero).contains(m_numero))
        return false;
    if (!m_proprietario.isEmpty() && !texto(ColProprietario).contains(m_proprietario))
        return false;
    return true;
}

TfrmSelecaoFazenda::TfrmSelecaoFazenda(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmSelecaoFazenda"));
    setWindowTitle(QStringLiteral("Seleção de fazendas"));
    setFixedSize(565, 479);
    setStyleSheet(EstiloTelas);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    StatusBar1 = new TCabecalhoPadrao(this);
    layout->addWidget(StatusBar1);
    // Going back counts as no choice.
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, [this] {
        CodFazenda = -1;
        reject();
    });

    auto* filtros = new QGridLayout;
    filtros->setContentsMargins(12, 6, 12, 0);
    auto rotulo = [this](const QString& nome, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nome);
        return l;
    };
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    // Restricts typing to digits, although the filter still compares the number as text.
    edtNumero->setValidator(new QIntValidator(0, 999999999, edtNumero));
    edtProprietario = new QLineEdit(this);
    edtProprietario->setObjectName(QStringLiteral("edtProprietario"));
    filtros->addWidget(rotulo(QStringLiteral("lblNome"), QStringLiteral("Nome")), 0, 0);
    filtros->addWidget(rotulo(QStringLiteral("lblNumero"), QStringLiteral("Número")), 0, 1);
    filtros->addWidget(rotulo(QStringLiteral("lblProprietario"), QStringLiteral("Proprietário")), 0, 2);
    filtros->addWidget(edtNome, 1, 0);
    filtros->addWidget(edtNumero, 1, 1);
    filtros->addWidget(edtProprietario, 1, 2);
    filtros->setColumnStretch(0, 3);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(2, 3);
    layout->addLayout(filtros);

    cdsFazendas = new QStandardItemModel(0, 4, this);
    cdsFazendas->setObjectName(QStringLiteral("cdsFazendas"));
    cdsFazendas->setHorizontalHeaderLabels(
        {QStringLiteral("CDFAZENDA"), QStringLiteral("Número"), QStringLiteral("Nome"), QStringLiteral("Proprietário")});
    filtro = new TFiltroFazendas(this);
    filtro->setSourceModel(cdsFazendas);

    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(filtro);
    // The code is hidden from the user but stays in the model, where Escolhe reads it.
    Grid1->setColumnHidden(ColCdFazenda, true);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->setColumnWidth(ColNumero, 70);
    Grid1->setColumnWidth(ColNome, 230);
    Grid1->setColumnWidth(ColProprietario, 223);
    // The grid receives the keys while it has the focus, so Enter has to be caught before the grid
    // handles it.
    Grid1->installEventFilter(this);
    auto* margem = new QVBoxLayout;
    margem->setContentsMargins(12, 6, 12, 0);
    margem->addWidget(Grid1);
    layout->addLayout(margem, 1);

    // A single click on a row already chooses the farm and closes the form.
    connect(Grid1, &QTableView::clicked, this, [this] { Escolhe(); });
    for (QLineEdit* edt : {edtNome, edtNumero, edtProprietario})
        connect(edt, &QLineEdit::textChanged, this, &TfrmSelecaoFazenda::AplicaFiltro);
}

// Runs at each showing, so the rows are taken again from the farm list. The form is centred on its
// parent or, without one, on the main window.
void TfrmSelecaoFazenda::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    else if (frmPrincipal)
        move(frmPrincipal->geometry().center() - rect().center());
    StatusBar1->ConfiguraStatusBar(windowTitle(), 4);
    PadronizaFontes(this);
    AjustaLarguraCombos(this);
    CarregaFazendas();
    edtNome->setFocus();
    // Clears the choice of an earlier showing, so that closing the form in whatever way without
    // choosing gives -1.
    CodFazenda = -1;
}

// Copies the farms already in memory and reads no database. Without a list the grid stays empty.
void TfrmSelecaoFazenda::CarregaFazendas()
{
    // Removes only the rows; clearing the whole model would also drop the header labels.
    cdsFazendas->removeRows(0, cdsFazendas->rowCount());
    if (!ListaFazendas)
        return;
    for (int i = 0; i < ListaFazendas->Count(); ++i) {
        const TFazenda* fazenda = ListaFazendas->Items(i);
        QList<QStandardItem*> linha;
        auto* codigo = new QStandardItem;
        // Stored as a number instead of text, and still readable as text by the filter.
        codigo->setData(fazenda->cdfazenda(), Qt::DisplayRole);
        auto* numero = new QStandardItem;
        numero->setData(fazenda->numero(), Qt::DisplayRole);
        linha << codigo << numero << new QStandardItem(fazenda->nome().left(100))
              << new QStandardItem(fazenda->proprietario().left(100));
        cdsFazendas->appendRow(linha);
    }
    // Selects the first row that passes the filter, through the name column because the code
    // column is hidden.
    if (filtro->rowCount() > 0)
        Grid1->setCurrentIndex(filtro->index(0, ColNome));
}

void TfrmSelecaoFazenda::AplicaFiltro()
{
    filtro->DefineFiltros(edtNome->text(), edtNumero->text(), edtProprietario->text());
}

// Without a current row, as when the filter hides them all, nothing happens and the form stays
// open.
void TfrmSelecaoFazenda::Escolhe()
{
    const QModelIndex atual = Grid1->currentIndex();
    if (!atual.isValid())
        return;
    // The row number belongs to the filtered view, so the code must be read through the filter:
    // the third visible row may be the tenth of the model.
    CodFazenda = filtro->index(atual.row(), ColCdFazenda).data().toInt();
    accept();
}

bool TfrmSelecaoFazenda::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Escolhe();
            // True stops the key here, so neither the grid nor the dialog acts on it again.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Escape leaves without a choice, just like the header's back signal; other keys keep the dialog's
// usual behaviour.
void TfrmSelecaoFazenda::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        CodFazenda = -1;
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Blocks until the form closes, then returns the farm code, or -1 when nothing was chosen.
int TfrmSelecaoFazenda::AbreSelecao()
{
    exec();
    return CodFazenda;
}
