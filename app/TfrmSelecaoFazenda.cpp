/*
 * Lets the user pick one farm and hands back its code. Each showing copies ListaFazendas into a
 * data set, which a read-only model presents to the grid. Typing in the three edits stores
 * normalised filter texts, and the data set calls the predicate back to decide which rows stay. A
 * click or Enter on the grid reads the hidden code of the current row and accepts, while reject
 * leaves -1 in CodFazenda. The model refers to the data set, so it has to be deleted first.
 */
#include "TfrmSelecaoFazenda.h"

#include "gui/services/AberturaTelas.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TImagemBotao.h"
#include "core/dominio/TListaFazendas.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ControlesDesabilitados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Same order as the list given to DefineColunas; the column widths and the starting cell rely on
// it. CDFAZENDA has no entry because that list leaves it out.
enum Coluna { ColNumero = 0, ColNome, ColProprietario };
}

QString TfrmSelecaoFazenda::NormalizaTexto(const QString& texto)
{
    // The two strings run in parallel: a letter found in acentuadas is replaced by the one at the
    // same position of simples, so both must keep the same length. In "São", ã is at position 5,
    // which gives a, and the next step makes it A: the result is "SAO".
    static const QString acentuadas = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString simples = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString resultado = texto;
    for (QChar& c : resultado) {
        const qsizetype i = acentuadas.indexOf(c);
        if (i >= 0)
            c = simples.at(i);
        // Tested after the replacement, so an accented small letter is upper-cased too; 32 is the
        // distance from A (65) to a (97). Digits and other characters pass unchanged.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return resultado;
}

TfrmSelecaoFazenda::TfrmSelecaoFazenda(QWidget* parent) : TfrmPopup(parent, TPosicaoPopup::CentroDoDono)
{
    setObjectName(QStringLiteral("frmSelecaoFazenda"));
    setWindowTitle(QStringLiteral("Seleção de fazendas"));
    setFixedSize(565, 479);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    StatusBar1 = new TCabecalhoPadrao(this);
    layout->addWidget(StatusBar1);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmSelecaoFazenda::reject);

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

    cdsFazendas = std::make_unique<ConjuntoDados>();
    cdsFazendas->AdicionaCampo(QStringLiteral("CDFAZENDA"), TipoDado::Inteiro).DefineVisivel(false);
    cdsFazendas->AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Número"));
    cdsFazendas->AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 100).DefineRotulo(QStringLiteral("Nome"));
    cdsFazendas->AdicionaCampo(QStringLiteral("PROPRIETARIO"), TipoDado::Texto, 100)
        .DefineRotulo(QStringLiteral("Proprietário"));
    cdsFazendas->DefineRegistraAlteracoes(false);
    cdsFazendas->DefineAoFiltrarRegistro([this](ConjuntoDados& conjunto) { return PassaNoFiltro(conjunto); });
    cdsFazendas->Abre();
    modeloFazendas = new ModeloConjuntoDados(cdsFazendas.get(), this);
    modeloFazendas->setObjectName(QStringLiteral("cdsFazendas"));
    modeloFazendas->DefineColunas({QStringLiteral("NUMERO"), QStringLiteral("NOME"), QStringLiteral("PROPRIETARIO")});
    modeloFazendas->DefineSomenteLeitura(true);

    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModel(modeloFazendas);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    // The three widths add up to 523 of the 541 pixels between the side margins (565 less 12 on
    // each side).
    Grid1->setColumnWidth(ColNumero, 70);
    Grid1->setColumnWidth(ColNome, 230);
    Grid1->setColumnWidth(ColProprietario, 223);
    Grid1->installEventFilter(this);
    auto* margem = new QVBoxLayout;
    margem->setContentsMargins(12, 6, 12, 0);
    margem->addWidget(Grid1);
    layout->addLayout(margem, 1);

    connect(Grid1, &QTableView::clicked, this, [this] { Escolhe(); });
    for (QLineEdit* edt : {edtNome, edtNumero, edtProprietario})
        connect(edt, &QLineEdit::textChanged, this, &TfrmSelecaoFazenda::AplicaFiltro);
}

void TfrmSelecaoFazenda::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), 4);
    PadronizaFontes(this);
    AjustaLarguraCombos(this);
    // The rows are copied again at each showing, so the grid follows changes in ListaFazendas.
    // Text still in the edits is not cleared and goes on filtering.
    CarregaFazendas();
    edtNome->setFocus();
    CodFazenda = -1;
}

TfrmSelecaoFazenda::~TfrmSelecaoFazenda()
{
    // The grid's model lets go of the data set before the data set goes.
    Grid1->setModel(nullptr);
    // The model is a child of this window, and QObject deletes children only after the members,
    // cdsFazendas among them, are gone. Deleting it here keeps it from outliving the data set it
    // points to.
    delete modeloFazendas;
}

void TfrmSelecaoFazenda::CarregaFazendas()
{
    {
        // The table shows the rows once all are in.
        ControlesDesabilitados desabilitados(*cdsFazendas);
        // The filter goes off before the rows are emptied: with it on, the loop could find the set
        // empty while filtered-out farms were still there, and the copy below would duplicate
        // them.
        cdsFazendas->DefineFiltrado(false);
        while (!cdsFazendas->Vazio()) {
            cdsFazendas->Primeiro();
            cdsFazendas->Exclui();
        }
        if (ListaFazendas) {
            for (int i = 0; i < ListaFazendas->Count(); ++i) {
                const TFazenda* fazenda = ListaFazendas->Items(i);
                cdsFazendas->Adiciona();
                cdsFazendas->CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(fazenda->cdfazenda());
                cdsFazendas->CampoPorNome(QStringLiteral("NUMERO")).DefineValor(fazenda->numero());
                // Cut to the 100 characters declared for the field; the owner's name likewise.
                cdsFazendas->CampoPorNome(QStringLiteral("NOME")).DefineValor(fazenda->nome().left(100));
                cdsFazendas->CampoPorNome(QStringLiteral("PROPRIETARIO")).DefineValor(fazenda->proprietario().left(100));
                cdsFazendas->Posta();
            }
        }
        cdsFazendas->DefineFiltrado(true);
        cdsFazendas->Primeiro();
    }
    // Done outside the block, once the controls are enabled again. The filter is back on, so there
    // may be no row to make current.
    if (modeloFazendas->rowCount() > 0)
        Grid1->setCurrentIndex(modeloFazendas->index(0, ColNome));
}

// A row stays when all three filters accept it, and an empty filter accepts any row. The match is
// on part of the text: "12" in the number edit keeps farms 12, 112 and 1205.
bool TfrmSelecaoFazenda::PassaNoFiltro(ConjuntoDados& conjunto) const
{
    auto contem = [&conjunto](const char* campo, const QString& filtro) {
        return filtro.isEmpty()
               || NormalizaTexto(conjunto.CampoPorNome(QLatin1String(campo)).Texto()).contains(filtro);
    };
    return contem("NOME", m_filtroNome) && contem("NUMERO", m_filtroNumero)
           && contem("PROPRIETARIO", m_filtroProprietario);
}

void TfrmSelecaoFazenda::AplicaFiltro()
{
    // Runs at each change of any edit. The typed text is normalised once here and the farm's text
    // in the predicate, so "joao" finds "João".
    m_filtroNome = NormalizaTexto(edtNome->text());
    m_filtroNumero = NormalizaTexto(edtNumero->text());
    m_filtroProprietario = NormalizaTexto(edtProprietario->text());
    // Applies the predicate again to every row.
    cdsFazendas->DefineFiltrado(false);
    cdsFazendas->DefineFiltrado(true);
}

int TfrmSelecaoFazenda::CodigoDaLinha(int linha) const
{
    // The grid does not show the code, so it is read from the data set through the row's scope. An
    // invalid row gives -1, the same value as no choice.
    ConjuntoDados::EscopoLinha escopo(*cdsFazendas, linha);
    if (!escopo.Valida())
        return -1;
    return cdsFazendas->CampoPorNome(QStringLiteral("CDFAZENDA")).ComoInteiro();
}

void TfrmSelecaoFazenda::Escolhe()
{
    // Without a current cell, as when the filter leaves no farm, Enter does nothing and the screen
    // stays open.
    const QModelIndex atual = Grid1->currentIndex();
    if (!atual.isValid())
        return;
    CodFazenda = CodigoDaLinha(atual.row());
    accept();
}

bool TfrmSelecaoFazenda::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Escolhe();
            // The key counts as handled, so neither the grid nor the dialog acts on it after the
            // choice.
            return true;
        }
    }
    return TfrmPopup::eventFilter(objeto, evento);
}

void TfrmSelecaoFazenda::reject()
{
    CodFazenda = -1;
    TfrmPopup::reject();
}

int TfrmSelecaoFazenda::AbreSelecao()
{
    // Blocks until the screen closes; by then Escolhe or reject has set CodFazenda.
    exec();
    return CodFazenda;
}
