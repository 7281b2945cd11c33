#include "TfrmFiltroRelatorioDGs.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"
#include "reports/TfrmRelatorioResumoDGs.h"
#include "reports/dados/ConsultasFiltrosRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// The listing's columns, their captions and widths.
const struct {
    const char* campo;
    const char* rotulo;
    int largura;
} ColunasLotes[] = {
    {"CDLOTE", "Cd. Lote", 70}, {"NOMELOTE", "Lote", 300}, {"FASE", "Fase", 70},
    {"NOMEESTACAO", "Estação", 180}, {"NOMESETOR", "Setor", 363},
};

} // namespace

TfrmFiltroRelatorioDGs::TfrmFiltroRelatorioDGs(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastroSimples(conexao, parent)
{
    setObjectName(QStringLiteral("frmFiltroRelatorioDGs"));
    setWindowTitle(QStringLiteral("Resumo DGs"));
    cdsEstacao = std::make_unique<TQueryDataSet>(&conexao);
    cdsEstacao->DefineConsulta(ConsultasFiltrosRelatorio::Estacoes());
    cdsSetor = std::make_unique<TQueryDataSet>(&conexao);
    cdsSetor->DefineConsulta(ConsultasFiltrosRelatorio::Setores());
    MontaTela();
    DeclaraFiltro();
    cdsEntrada->AposAbrir = [this, base = cdsEntrada->AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaGrade();
    };
}

TfrmFiltroRelatorioDGs::~TfrmFiltroRelatorioDGs() = default;

void TfrmFiltroRelatorioDGs::MontaTela()
{
    auto* grade = new QGridLayout;
    auto rotulo = [this](const char* nome, const char* texto) {
        auto* l = new QLabel(S(texto), gb1);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    cbbEstacao = new QComboBox(gb1);
    cbbEstacao->setObjectName(QStringLiteral("cbbEstacao"));
    cbbSetor = new QComboBox(gb1);
    cbbSetor->setObjectName(QStringLiteral("cbbSetor"));
    edtMatriz = new QLineEdit(gb1);
    edtMatriz->setObjectName(QStringLiteral("edtMatriz"));
    edtMatriz->setMaxLength(40);
    chkSomenteOrigem = new QCheckBox(S("Considerar somente matrizes do lote de origem"), gb1);
    chkSomenteOrigem->setObjectName(QStringLiteral("chkSomenteOrigem"));
    chkSomenteOrigem->setChecked(true);
    grade->addWidget(rotulo("lblEstacao", "Estação"), 0, 0);
    grade->addWidget(rotulo("lblSetor", "Setor"), 0, 1);
    grade->addWidget(rotulo("lblMatriz", "Matriz"), 0, 2);
    grade->addWidget(cbbEstacao, 1, 0);
    grade->addWidget(cbbSetor, 1, 1);
    grade->addWidget(edtMatriz, 1, 2);
    grade->addWidget(chkSomenteOrigem, 2, 0, 1, 3);
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 2);
    grade->setColumnStretch(2, 1);
    layoutFiltro()->addLayout(grade);

    // A filter prints: the register's own buttons are not offered.
    for (QToolButton* b : {btnIncluir, btnExcluir, btnGravar})
        b->hide();
    btnImprimir = CriaBotao(Panel2, "btnImprimir", QStringLiteral("Imprimir"));
    Panel2->layout()->addWidget(btnImprimir);
    btnImprimir->setEnabled(false);
    connect(btnImprimir, &QToolButton::clicked, this, &TfrmFiltroRelatorioDGs::ImprimeResumoDGs);
    disconnect(btnFiltrar, nullptr, this, nullptr);
    connect(btnFiltrar, &QToolButton::clicked, this, &TfrmFiltroRelatorioDGs::Filtra);
    connect(edtMatriz, &QLineEdit::returnPressed, this, &TfrmFiltroRelatorioDGs::Filtra);

    modeloEntrada->DefineSomenteLeitura(true);
    gridEntrada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEntrada->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEntrada->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(gridEntrada, &QTableView::doubleClicked, this, &TfrmFiltroRelatorioDGs::ImprimeResumoDGs);
}

void TfrmFiltroRelatorioDGs::PreparaGrade()
{
    QStringList colunas;
    for (const auto& c : ColunasLotes) {
        if (Campo* campo = cdsEntrada->ProcuraCampo(QLatin1String(c.campo)))
            campo->DefineRotulo(RetornaMensagem(S(c.rotulo)));
        colunas << QLatin1String(c.campo);
    }
    modeloEntrada->DefineColunas(colunas);
    for (int i = 0; i < int(std::size(ColunasLotes)); ++i)
        gridEntrada->setColumnWidth(i, ColunasLotes[i].largura);
}

void TfrmFiltroRelatorioDGs::AbreDados()
{
    // The batches stay unlisted until the user filters.
    for (QComboBox* combo : {cbbEstacao, cbbSetor}) {
        combo->clear();
        combo->addItem(QString());
    }
    cdsEstacao->Fecha();
    cdsSetor->Fecha();
    PreencheComboDataSet(*cbbEstacao, *cdsEstacao, QStringLiteral("CDESTACAO"), QStringLiteral("NOME"));
    PreencheComboDataSet(*cbbSetor, *cdsSetor, QStringLiteral("CDSETOR"), QStringLiteral("NOME"));
}

void TfrmFiltroRelatorioDGs::GuardaRegistro()
{
    cdsEstacao->Fecha();
    cdsSetor->Fecha();
}

TListagem TfrmFiltroRelatorioDGs::Listagem() const { return ConsultasFiltrosRelatorio::ListagemLotes(); }

void TfrmFiltroRelatorioDGs::DeclaraFiltro()
{
    // The season, the sector, and a cow of the batch by her number as typed (trimmed).
    DefineCamposFiltro({
        {{QStringLiteral("X.CDESTACAO"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
         [this] { return ChaveDoFiltro(cbbEstacao); }},
        {{QStringLiteral("X.CDSETOR"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
         [this] { return ChaveDoFiltro(cbbSetor); }},
        {{QStringLiteral("AN.NUMERO"), TTipoCampoFiltro::Texto, TOperadorFiltro::Igual,
          ConsultasFiltrosRelatorio::MolduraMatriz()},
         [this]() -> QVariant {
             const QString numero = edtMatriz->text().trimmed();
             return numero.isEmpty() ? QVariant() : QVariant(numero);
         }},
    });
}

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
    TfrmPadraoCadastroSimples::AtualizaBotoes(dataSet);
    if (btnImprimir)
        btnImprimir->setEnabled(dataSet.Ativo() && !dataSet.Vazio());
}

void TfrmFiltroRelatorioDGs::ImprimeResumoDGs()
{
    if (!cdsEntrada->Ativo() || cdsEntrada->Vazio())
        return;
    const int cdLote = cdsEntrada->CampoPorNome(QStringLiteral("CDLOTE")).ComoInteiro();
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

void TfrmFiltroRelatorioDGs::CarregaImagens()
{
    TfrmPadraoCadastroSimples::CarregaImagens();
    btnImprimir->setIcon(ListaImagensSistema().Bitmap(13, QSize(32, 32)));
    btnImprimir->setIconSize(QSize(32, 32));
}

void TfrmFiltroRelatorioDGs::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), 32);
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}
