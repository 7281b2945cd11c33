/*
 * Shows, in a modal window, the pregnancy diagnoses of one animal with the batch each refers to
 * beside the batch where it was made. Callers use AbrePopupDetalhamento, which has CarregaLista
 * fill the model before exec() shows the window; showEvent then does the work that needs a visible
 * window. The query's seven columns match the grid's by position, so the SELECT list and the
 * headers set in the constructor must change together.
 */
#include "TfrmDetalheAnimaisOutrosLotes.h"

#include "core/db/Conexao.h"
#include "core/db/ConexoesAtuais.h"
#include "core/forms/AberturaTelas.h"
#include "core/forms/TCabecalhoPadrao.h"
#include "core/forms/TListaImagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
} // namespace

// Builds the frameless window and its empty seven-column model. A null connection is allowed:
// CarregaLista then uses the current farm's.
TfrmDetalheAnimaisOutrosLotes::TfrmDetalheAnimaisOutrosLotes(QWidget* parent, Conexao* conexao)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_conexao(conexao)
{
    StatusBar1 = MontaTelaComCabecalho(*this, S("frmDetalheAnimaisOutrosLotes"),
                                       S("Dados do lote original X Dados do lote do diagnóstico"));
    setFixedSize(1015, 400);
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 0);
    // The two header groups above the columns' own titles.
    auto* grupos = new QHBoxLayout;
    auto* grupoOriginal = new QLabel(S("Dados do lote original"), this);
    grupoOriginal->setObjectName(S("lblGrupoOriginal"));
    auto* grupoDg = new QLabel(S("Dados do lote onde o DG foi feito"), this);
    grupoDg->setObjectName(S("lblGrupoDG"));
    // 465 and 565 are stretch factors, not pixels: they share the width between the titles of the
    // first three columns and those of the last four.
    grupos->addWidget(grupoOriginal, 465);
    grupos->addWidget(grupoDg, 565);
    corpo->addLayout(grupos);
    grdDados = new QTableView(this);
    grdDados->setObjectName(S("grdDados"));
    grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDados->verticalHeader()->setVisible(false);
    m_modelo = new QStandardItemModel(0, 7, this);
    m_modelo->setHorizontalHeaderLabels(
        {S("Cód. lote"), S("Nome"), S("IATF"), S("Cód. lote"), S("Nome"), S("IATF"), S("Nº do DG")});
    grdDados->setModel(m_modelo);
    // Widths are set for the name and IATF columns; columns 0, 3 and 6 keep the default.
    grdDados->setColumnWidth(1, 295);
    grdDados->setColumnWidth(2, 70);
    grdDados->setColumnWidth(4, 315);
    grdDados->setColumnWidth(5, 70);
    corpo->addWidget(grdDados, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnVoltar = new QPushButton(S("Voltar"), this);
    btnVoltar->setObjectName(S("btnVoltar"));
    btnVoltar->setAutoDefault(false);
    rodape->addWidget(btnVoltar);
    corpo->addLayout(rodape);
    coluna->addLayout(corpo, 1);
    // "Voltar" and the header's back picture close the window with OK.
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::accept);
    // The link to reject() has to go first, or one click on the back picture would reach both
    // reject() and accept().
    disconnect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::reject);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::accept);
}

// Replaces the rows with the animal's diagnoses that match a step and a diagnosis number. The
// joins are inner, so a diagnosis without an origin step gives no row.
void TfrmDetalheAnimaisOutrosLotes::CarregaLista(int ACdAnimal, int ACdLoteItemOrigemDG,
                                                 TEnumOrdemDiagnostico ANumeroDGOriginal, bool ABuscaOriginal)
{
    Conexao& conexao = m_conexao ? *m_conexao : ConexaoFazendaAtual();
    QString sql = S("SELECT L_ORIGEM.CDLOTE AS CDLOTEORIGEM, L_ORIGEM.NOME AS NOMELOTEORIGEM, "
                    "LI_ORIGEM.ORDEM AS ORDEMORIGEM, L.CDLOTE, L.NOME, LI.ORDEM AS FASE, DA.NUMERODG "
                    "FROM DIAGNOSTICOANIMAL DA "
                    "JOIN LOTEITEMDIAGNOSTICOANIMAL LDA ON LDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                    "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LDA.CDLOTEANIMAL "
                    "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                    "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                    "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                    "JOIN LOTEITEM LI_ORIGEM ON LI_ORIGEM.CDLOTEITEM = DA.CDLOTEITEMORIGEM "
                    "JOIN LOTE L_ORIGEM ON L_ORIGEM.CDLOTE = LI_ORIGEM.CDLOTE "
                    "WHERE A.CDANIMAL = :CDANIMAL ");
    // With ABuscaOriginal the step and number are those the diagnosis refers to; without it they
    // are those where it was made. Both variants use the same parameter names, so a single binding
    // list serves them.
    sql += ABuscaOriginal
        ? S("AND DA.CDLOTEITEMORIGEM = :CDLOTEITEMORIGEM AND DA.NUMERODGORIGINAL = :NUMERODGORIGINAL")
        : S("AND LI.CDLOTEITEM = :CDLOTEITEMORIGEM AND DA.NUMERODG = :NUMERODGORIGINAL");
    sql += S(" ORDER BY DA.NUMERODG, DA.CDDIAGNOSTICOANIMAL");
    QSqlQuery q = conexao.Consulta(sql, {{S("CDANIMAL"), ACdAnimal},
                                         {S("CDLOTEITEMORIGEM"), ACdLoteItemOrigemDG},
                                         {S("NUMERODGORIGINAL"), int(ANumeroDGOriginal) + 1}});
    // Removes the rows and keeps the column titles, which clear() would drop too.
    m_modelo->removeRows(0, m_modelo->rowCount());
    while (q.next()) {
        // The items are handed over to the model by appendRow, which deletes them when their row
        // is removed.
        QList<QStandardItem*> itens;
        for (int i = 0; i < 7; ++i)
            itens << new QStandardItem(q.value(i).toString());
        m_modelo->appendRow(itens);
    }
}

// Returns when the user closes the window. The result of exec() is not used, as there is nothing
// to confirm.
void TfrmDetalheAnimaisOutrosLotes::AbrePopupDetalhamento(int ACdAnimal, int ACdLoteItemOrigemDG,
                                                          TEnumOrdemDiagnostico ANumeroDGOriginal, bool ABuscaOriginal)
{
    CarregaLista(ACdAnimal, ACdLoteItemOrigemDG, ANumeroDGOriginal, ABuscaOriginal);
    grdDados->setFocus();
    exec();
}

// Runs at each display: it positions the window, passes the title to the header, evens out the
// fonts and sets the button's icon.
void TfrmDetalheAnimaisOutrosLotes::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    PosicionaTela(this);
    StatusBar1->ConfiguraStatusBar(windowTitle());
    PadronizaFontes(this);
    // The shared image list may not be set yet, in which case the function's own list is used.
    const TListaImagens& imagens = ImagensSistema ? *ImagensSistema : ListaImagensSistema();
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    grdDados->setFocus();
}
