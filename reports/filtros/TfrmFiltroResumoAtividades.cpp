/*
 * Collects the choices for the activity summary and starts the report. MontaTela builds the
 * period, the activity boxes and the labels around the inherited batch filter, whose search fills
 * cdsEntrada with batches that can be ticked. On printing, ImprimeResumoAtividades gathers the
 * ticked types, checks the periods and passes types, batches and dates to the report. The types
 * rest on positions shared by the Tipos table and chkTipos, so the order of that table must be
 * kept.
 */
#include "TfrmFiltroResumoAtividades.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/frames/TframePeriodo.h"
#include "gui/services/AberturaTelas.h"
#include "reports/TfrmRelatorioResumoAtividades.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The literals hold accented letters in UTF-8, which fromUtf8 decodes; QLatin1String serves only
// for the plain ASCII object names.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// The position of an entry is its meaning: entry i becomes chkTipos[i] and is reported as type i +
// 1, so "chkDiagnostico" at index 7 is type 8. The table needs as many entries as chkTipos has
// places, because MontaTela loops over the size of the array. Moving an entry changes the type
// number the report receives.
const struct {
    const char* nome;
    const char* texto;
} Tipos[] = {
    {"chkImplante", "Implante"}, {"chkLuteolise1", "Luteólise 1"}, {"chkLuteolise2", "Luteólise 2"},
    {"chkEDFF", "EDFF"},         {"chkEO", "EO"},                   {"chkRetirada", "Retirada"},
    {"chkIATF", "IATF"},         {"chkDiagnostico", "Diagnóstico"}, {"chkIAc", "IAc"},
};

} // namespace

TfrmFiltroResumoAtividades::TfrmFiltroResumoAtividades(Conexao& conexao, QWidget* parent)
    : TfrmFiltroLotes(conexao, parent, QStringLiteral("frmFiltroResumoAtividades"),
                      QStringLiteral("Resumo de atividades"), 31,
                      {{TfrmPadraoCadastro::CampoMarcacao, "", 20},
                       {"CDLOTE", "Cd. Lote", 70},
                       {"NOMELOTE", "Lote", 300},
                       {"FASE", "Fase", 70},
                       {"NOMEESTACAO", "Estação", 180},
                       {"NOMESETOR", "Setor", 300}})
{
    // The widgets are built before the close handler is wrapped, and the wrapper keeps the handler
    // already installed so that its work still happens.
    MontaTela();
    // The base names the group after the data it selects; here it selects batches.
    cdsEntrada->AposFechar = [this, base = cdsEntrada->AposFechar](ConjuntoDados& conjunto) {
        // Calling an empty std::function would throw, so the earlier handler is run only if there
        // was one.
        if (base)
            base(conjunto);
        // Comes after the earlier handler, so that the title set here is the one that stays.
        RestauraTitulo();
    };
    resize(1000, 700);
}

TfrmFiltroResumoAtividades::~TfrmFiltroResumoAtividades() = default;

void TfrmFiltroResumoAtividades::RestauraTitulo()
{
    // The asterisk at the end of the title points to the note in lblObservacao, which begins with
    // the same sign.
    gb1->setTitle(u' ' + RetornaMensagem(S("Seleção de lotes")) + u'*');
}

void TfrmFiltroResumoAtividades::MontaTela()
{
    RestauraTitulo();
    btnFiltrar->setText(QStringLiteral("Lotes"));
    auto rotulo = [](QWidget* pai, const char* nome, const QString& texto) {
        auto* l = new QLabel(texto, pai);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lblObservacao = rotulo(gb1, "lblObservacao", S("*A seleção de lotes não é obrigatória para a emissão do relatório"));
    GradeFiltro()->addWidget(lblObservacao, 2, 0, 1, 3);

    // "Seleção de dados": the period and the kinds of activity, between the batch filter
    // and the batches.
    gbSelecaoDados = new QGroupBox(S("Seleção de dados"), this);
    gbSelecaoDados->setObjectName(QStringLiteral("gbSelecaoDados"));
    auto* dados = new QHBoxLayout(gbSelecaoDados);
    framePeriodoFiltro = new TframePeriodo(gbSelecaoDados);
    framePeriodoFiltro->setObjectName(QStringLiteral("framePeriodoFiltro"));
    dados->addWidget(framePeriodoFiltro, 0, Qt::AlignTop);
    gbTipo = new QGroupBox(S("Tipo"), gbSelecaoDados);
    gbTipo->setObjectName(QStringLiteral("gbTipo"));
    auto* tipos = new QGridLayout(gbTipo);
    // Boxes go five to a row: index 7 lands in row 1, column 2. The nine boxes fill rows 0 and 1,
    // which is why the widgets placed below start at row 2; an eleventh type would run into them.
    for (int i = 0; i < int(chkTipos.size()); ++i) {
        chkTipos[size_t(i)] = new QCheckBox(S(Tipos[i].texto), gbTipo);
        chkTipos[size_t(i)]->setObjectName(QLatin1String(Tipos[i].nome));
        chkTipos[size_t(i)]->setChecked(true);
        tipos->addWidget(chkTipos[size_t(i)], i / 5, i % 5);
    }
    lblMarcarDesmarcarTodos = new QPushButton(S("Marcar/Desmarcar todos"), gbTipo);
    lblMarcarDesmarcarTodos->setObjectName(QStringLiteral("lblMarcarDesmarcarTodos"));
    lblMarcarDesmarcarTodos->setFlat(true);
    lblMarcarDesmarcarTodos->setCursor(Qt::PointingHandCursor);

    tipos->addWidget(lblMarcarDesmarcarTodos, 2, 0, 1, 2);
    chkDiagnosticoNaOrigem = new QCheckBox(S("Listar os diagnósticos em seu lote de origem"), gbTipo);
    chkDiagnosticoNaOrigem->setObjectName(QStringLiteral("chkDiagnosticoNaOrigem"));
    tipos->addWidget(chkDiagnosticoNaOrigem, 3, 0, 1, 5);
    chkListarRefugo = new QCheckBox(S("Listar vacas refugo"), gbTipo);
    chkListarRefugo->setObjectName(QStringLiteral("chkListarRefugo"));
    tipos->addWidget(chkListarRefugo, 4, 0, 1, 5);
    dados->addWidget(gbTipo, 1);
    // Depends on the inherited layout: the second item of the layout around gb1 has to be a
    // vertical box layout. With another kind of layout the cast gives null and the group is placed
    // in no layout.
    if (auto* corpo = qobject_cast<QVBoxLayout*>(gb1->parentWidget()->layout()->itemAt(1)->layout()))
        corpo->insertWidget(1, gbSelecaoDados);
    lblMensagem = new QLabel(gb2);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    if (auto* coluna = qobject_cast<QVBoxLayout*>(gb2->layout()))
        coluna->insertWidget(0, lblMensagem);

    // The diagnoses in their batch of origin only when the diagnoses are listed.
    QCheckBox* diagnostico = chkTipos[7];
    // The box is cleared before it is disabled, because ImprimeResumoAtividades reads only its
    // tick and would otherwise still send "1". The connection is made after the boxes were ticked,
    // so it does not fire during building, and the dependent box starts enabled and unticked.
    connect(diagnostico, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado)
            chkDiagnosticoNaOrigem->setChecked(false);
        chkDiagnosticoNaOrigem->setEnabled(marcado);
    });
    connect(lblMarcarDesmarcarTodos, &QPushButton::clicked, this, &TfrmFiltroResumoAtividades::MarcaDesmarcaTodos);

    CriaBotaoImprimir();
    connect(btnImprimir, &QToolButton::clicked, this, &TfrmFiltroResumoAtividades::ImprimeResumoAtividades);
    connect(edtMatriz, &QLineEdit::returnPressed, this, &TfrmFiltroResumoAtividades::btnFiltrarClick);
    // Only the tick column changes in the grid.
    gridEntrada->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The base prepares the fields first; then each field but CampoMarcacao is made read-only, so that
// the user can still tick batches.
void TfrmFiltroResumoAtividades::PreparaGrade()
{
    TfrmFiltroLotes::PreparaGrade();
    // The listing is not edited; its tick column is.
    for (int i = 0; i < cdsEntrada->QuantidadeCampos(); ++i)
        if (cdsEntrada->CampoEm(i).Nome() != QLatin1String(CampoMarcacao))
            cdsEntrada->CampoEm(i).DefineSomenteLeitura(true);
}

void TfrmFiltroResumoAtividades::showEvent(QShowEvent* evento)
{
    TfrmFiltroLotes::showEvent(evento);
    lblMensagem->setText(RetornaMensagem(QStringLiteral("MSG173")));
    // A link beside the boxes, in their font, not a button.
    const QFont fonte = chkTipos[0]->font();
    // A QFont sized in points returns -1 as its pixel size, so the unit follows whichever was set:
    // 12 pixels gives "12px", 9.5 points gives "9.5pt".
    const QString tamanho = fonte.pixelSize() > 0 ? QStringLiteral("%1px").arg(fonte.pixelSize())
                                                  : QStringLiteral("%1pt").arg(fonte.pointSizeF());
    lblMarcarDesmarcarTodos->setStyleSheet(
        QStringLiteral("QPushButton#lblMarcarDesmarcarTodos { background: transparent; border: none; padding: 2px 0; "
                       "color: #005673; text-decoration: underline; text-align: left; font-size: %1; "
                       "font-weight: normal; }")
            .arg(tamanho));
}

void TfrmFiltroResumoAtividades::AtualizaBotoes(ConjuntoDados& dataSet)
{
    // The base goes first, since it may enable the save button that is switched off below.
    TfrmFiltroLotes::AtualizaBotoes(dataSet);
    // Ticks are not changes to save.
    btnGravar->setEnabled(false);
}

QList<int> TfrmFiltroResumoAtividades::TiposSelecionados() const
{
    QList<int> tipos;
    for (int i = 0; i < int(chkTipos.size()); ++i)
        if (chkTipos[size_t(i)]->isChecked())
            tipos << i + 1;
    // The reject box lies outside chkTipos and has the fixed number 10. With "Implante",
    // "Diagnóstico" and this box ticked the result is 1, 8, 10; this box alone also makes the list
    // non-empty, so printing goes ahead.
    if (chkListarRefugo->isChecked())
        tipos << 10;
    return tipos;
}

QList<qint64> TfrmFiltroResumoAtividades::LotesSelecionados() const
{
    QList<qint64> lotes;
    if (!cdsEntrada->Ativo())
        return lotes;
    // CheckList counts from 1. An item that is null, unticked or has a key that is not a whole
    // number is left out; for a null item ok stays false.
    for (int i = 1; i <= CheckList.Count(); ++i) {
        const TCheck* item = CheckList.Itens(i);
        bool ok = false;
        const qint64 chave = item ? item->Chave().toLongLong(&ok) : 0;
        if (item && item->Checked() && ok)
            lotes << chave;
    }
    return lotes;
}

void TfrmFiltroResumoAtividades::MarcaDesmarcaTodos()
{
    // Read once before the loop, because the loop changes this same box. With "Implante" unticked
    // and the others ticked, the first click ticks all and the second clears all. Clearing the
    // diagnosis box also clears chkDiagnosticoNaOrigem through its toggled handler, while ticking
    // it only enables that box again.
    const bool marcar = !chkTipos[0]->isChecked();
    for (QCheckBox* c : chkTipos)
        c->setChecked(marcar);
    chkListarRefugo->setChecked(marcar);
}

void TfrmFiltroResumoAtividades::ImprimeResumoAtividades()
{
    const QList<int> tipos = TiposSelecionados();
    if (tipos.isEmpty()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG174")));
        return;
    }
    // A period that ends before it starts is refused with the frame's own message.
    if (!ValidaPeriodosFormulario(this))
        return;
    const QDate inicio = framePeriodoFiltro->DataInicial(), fim = framePeriodoFiltro->DataFinal();
    QStringList variaveis;
    // Either end of the period may be left open: its variable is then omitted, while the invalid
    // date itself is still passed to MontaRelatorio.
    if (inicio.isValid())
        variaveis << QStringLiteral("dataini") << QStringLiteral("dataini=") + FormatoBR::Data(inicio);
    if (fim.isValid())
        variaveis << QStringLiteral("datafim") << QStringLiteral("datafim=") + FormatoBR::Data(fim);
    // This variable is sent in both states, as "1" or "0", unlike the dates.
    variaveis << QStringLiteral("diagnosticonaorigem")
              << QStringLiteral("diagnosticonaorigem=") + (chkDiagnosticoNaOrigem->isChecked() ? u'1' : u'0');
    TfrmRelatorioResumoAtividades relatorio(ConexaoTela(), this);
    PreparaFormulario(&relatorio);
    // The batch list is read only now, after the checks have passed, and may be empty.
    relatorio.MontaRelatorio(QStringLiteral("ResumoAtividades"), RetornaMensagem(QStringLiteral("Resumo de atividades")),
                             &variaveis, LotesSelecionados(), tipos, inicio, fim);
}
