/*
 * Lets the user search for batches and print the diagnosis summary of one of them. The constructor
 * adds a tick box and a print button to the inherited batch filter and routes both the filter
 * button and Enter in edtMatriz to Filtra. Filtra runs the inherited search and then enables
 * printing only when the result has rows. The print button and a double click in the grid both
 * lead to ImprimeResumoDGs, which reads the current record of cdsEntrada and hands it to the
 * report.
 */
#include "TfrmFiltroRelatorioDGs.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/mensagens/Traducoes.h"
#include "gui/services/AberturaTelas.h"
#include "reports/TfrmRelatorioResumoDGs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

TfrmFiltroRelatorioDGs::TfrmFiltroRelatorioDGs(Conexao& conexao, QWidget* parent)
    : TfrmFiltroLotes(conexao, parent, QStringLiteral("frmFiltroRelatorioDGs"), QStringLiteral("Resumo DGs"), 32,
                      {{"CDLOTE", "Cd. Lote", 70},
                       {"NOMELOTE", "Lote", 300},
                       {"FASE", "Fase", 70},
                       {"NOMEESTACAO", "Estação", 180},
                       {"NOMESETOR", "Setor", 363}})
{
    chkSomenteOrigem = new QCheckBox(QStringLiteral("Considerar somente matrizes do lote de origem"), gb1);
    chkSomenteOrigem->setObjectName(QStringLiteral("chkSomenteOrigem"));
    chkSomenteOrigem->setChecked(true);
    GradeFiltro()->addWidget(chkSomenteOrigem, 2, 0, 1, 3);

    CriaBotaoImprimir();
    btnImprimir->setEnabled(false);
    connect(btnImprimir, &QToolButton::clicked, this, &TfrmFiltroRelatorioDGs::ImprimeResumoDGs);
    // Filtra calls btnFiltrarClick itself, so a connection left from the button to this object's
    // inherited handler would run the search twice per click.
    disconnect(btnFiltrar, nullptr, this, nullptr);
    connect(btnFiltrar, &QToolButton::clicked, this, &TfrmFiltroRelatorioDGs::Filtra);
    connect(edtMatriz, &QLineEdit::returnPressed, this, &TfrmFiltroRelatorioDGs::Filtra);

    modeloEntrada->DefineSomenteLeitura(true);
    gridEntrada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEntrada->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEntrada->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(gridEntrada, &QTableView::doubleClicked, this, &TfrmFiltroRelatorioDGs::ImprimeResumoDGs);
}

TfrmFiltroRelatorioDGs::~TfrmFiltroRelatorioDGs() = default;

void TfrmFiltroRelatorioDGs::Filtra()
{
    btnFiltrarClick();
    const bool comLinhas = cdsEntrada->Ativo() && !cdsEntrada->Vazio();
    if (comLinhas)
        gridEntrada->setFocus();
    btnImprimir->setEnabled(comLinhas);
}

void TfrmFiltroRelatorioDGs::AtualizaBotoes(ConjuntoDados& dataSet)
{
    TfrmFiltroLotes::AtualizaBotoes(dataSet);
    // The null test lets this run before CriaBotaoImprimir has made the button.
    if (btnImprimir)
        btnImprimir->setEnabled(dataSet.Ativo() && !dataSet.Vazio());
}

void TfrmFiltroRelatorioDGs::ImprimeResumoDGs()
{
    // A double click does not depend on the button being enabled, so the test is repeated here:
    // the reads below need a current record.
    if (!cdsEntrada->Ativo() || cdsEntrada->Vazio())
        return;
    const int cdLote = cdsEntrada->CampoPorNome(QStringLiteral("CDLOTE")).ComoInteiro();
    // Each variable takes two entries, its name and then name=value: a batch called Novilhas gives
    // "lote" and "lote=Novilhas".
    const QStringList variaveis{QStringLiteral("lote"),
                                QStringLiteral("lote=") + cdsEntrada->CampoPorNome(QStringLiteral("NOMELOTE")).Texto(),
                                QStringLiteral("estacao"),
                                QStringLiteral("estacao=")
                                    + cdsEntrada->CampoPorNome(QStringLiteral("NOMEESTACAO")).Texto()};
    TfrmRelatorioResumoDGs relatorio(ConexaoTela(), this);
    PreparaFormulario(&relatorio);
    relatorio.MontaRelatorio(QStringLiteral("ResumoDGs"), RetornaMensagem(QStringLiteral("Resumo de diagnósticos")),
                             &variaveis, cdLote, chkSomenteOrigem->isChecked());
}
