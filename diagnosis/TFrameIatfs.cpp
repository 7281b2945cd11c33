/*
 * Shows a batch's phases as a column of TFrameIatfsItens lines under two header rows, and turns
 * the clicks on a line into calls to the batch editor, the diagnosis screen or the report.
 * CriaLinhas has to run before CarregaDadosLotes, since loading only fills lines that already
 * exist. Loading also keeps the batch code and season name, from which Atualiza can load the same
 * batch again. Once the editor or diagnosis call returns, the refresh goes through AposAtualizar
 * when it is set and through Atualiza otherwise.
 */
#include "TFrameIatfs.h"

#include "EditorLote.h"
#include "TFrameIatfsItens.h"
#include "TfrmCadastroDGs.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "core/db/Conexao.h"
#include "diagnosis/regras/ListagemLotes.h"
#include "core/dominio/ConsultasFase.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/RegistroTelas.h"
#include "core/mensagens/Traducoes.h"
#include "reports/dados/DadosRelatorioIATF.h"
#include "reports/TfrmRelatorioIATF.h"

#include <QDialog>
#include <QLineEdit>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The fixed width is what keeps a title above its column, because header and lines are separate
// layouts that share no grid.
QLabel* Titulo(QWidget* pai, const QString& nome, const QString& texto, int largura)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(largura);
    return l;
}

} // namespace

TFrameIatfs::TFrameIatfs(Conexao& conexao, QWidget* parent) : Frame(parent), m_conexao(conexao)
{
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(1);
    // Two header rows: the groups, then the cells of a line.
    auto* grupos = new QHBoxLayout;
    grupos->setContentsMargins(1, 0, 1, 0);
    grupos->setSpacing(2);
    // The width is the sum of the line's first nine widgets and the eight gaps of 2 between them:
    // 44 + 336 + 22 + 16 = 418. A width changed in TFrameIatfsItens has to be changed here and in
    // the second header row too.
    grupos->addWidget(Titulo(this, QStringLiteral("cabIatf"), QStringLiteral("IATF"), 22 * 2 + 34 + 44 + 92 + 40 + 92 + 34 + 22 + 2 * 8));
    for (const char* r : {"I", "II", "III"}) {
        grupos->addSpacing(6);
        grupos->addWidget(Titulo(this, QStringLiteral("cabDG") + QLatin1String(r), QStringLiteral("DG") + QLatin1String(r),
                                 22 * 2 + 92 + 36 + 30 + 30 + 2 * 5));
    }
    grupos->addStretch();
    coluna->addLayout(grupos);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->setContentsMargins(1, 0, 1, 0);
    cabecalho->setSpacing(2);
    // Leaves room for the two 22-pixel buttons that start a line and have no title; the spacings
    // further on do the same for the report button and each round's buttons.
    cabecalho->addSpacing(22 * 2 + 2);
    cabecalho->addWidget(Titulo(this, QStringLiteral("headerOrd"), QStringLiteral("ORD"), 34));
    cabecalho->addWidget(Titulo(this, QStringLiteral("headerQtdeMatrizes"), QStringLiteral("MAT"), 44));
    cabecalho->addWidget(Titulo(this, QStringLiteral("headerDtIATF"), QStringLiteral("DATA"), 92));
    cabecalho->addWidget(Titulo(this, QStringLiteral("headerMatrizesComIATF"), QStringLiteral("QTD"), 40));
    cabecalho->addWidget(Titulo(this, QStringLiteral("headerDtLibTouro"), QStringLiteral("LIBT"), 92));
    cabecalho->addWidget(Titulo(this, QStringLiteral("headerOUIATF"), QStringLiteral("OU"), 34));
    cabecalho->addSpacing(22 + 2);
    for (const char* r : {"I", "II", "III"}) {
        const QString n = QLatin1String(r);
        cabecalho->addSpacing(6 + 22 * 2 + 4);
        cabecalho->addWidget(Titulo(this, QStringLiteral("headerDataDG") + n, QStringLiteral("DATA"), 92));
        cabecalho->addWidget(Titulo(this, QStringLiteral("headerQtdeDG") + n, QStringLiteral("QTD"), 36));
        cabecalho->addWidget(Titulo(this, QStringLiteral("headerSODG") + n, QStringLiteral("SO"), 30));
        cabecalho->addWidget(Titulo(this, QStringLiteral("headerOUDG") + n, QStringLiteral("OU"), 30));
    }
    cabecalho->addStretch();
    coluna->addLayout(cabecalho);
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("VertScrollBox1"));
    rolagem->setWidgetResizable(true);
    auto* area = new QWidget(rolagem);
    m_linhasLayout = new QVBoxLayout(area);
    m_linhasLayout->setContentsMargins(0, 0, 0, 0);
    m_linhasLayout->setSpacing(1);
    // The stretch stays last in the layout and takes the spare height, so the lines keep to the
    // top.
    m_linhasLayout->addStretch();
    rolagem->setWidget(area);
    coluna->addWidget(rolagem, 1);

    // The default opener owns the editor through the unique_ptr and destroys it as soon as
    // AbrePopup returns.
    AbreEditor = [](const TPopupLoteComSemIATFParametros& parametros) {
        std::unique_ptr<TfrmCadastroLoteComSemIATF> editor(AbreEditorLote());
        editor->AbrePopup(parametros);
    };
    AbreDiagnostico = [](int cdLoteItem, TEnumOrdemDiagnostico rodada) {
        // The diagnosis screen is open at most once.
        const QString classe = QStringLiteral("TfrmCadastroDGs");
        if (FormularioJaCriado(classe) || !ClasseTelaRegistrada(classe))
            return;
        QWidget* tela = nullptr;
        AbreFormulario(classe, tela);
        // Takes ownership of the screen, so it is destroyed on leaving the lambda even when the
        // cast below fails; with a null pointer the cast gives null and nothing is opened.
        const std::unique_ptr<QWidget> dono(tela);
        if (auto* dgs = qobject_cast<TfrmCadastroDGs*>(tela))
            dgs->AbrePopup(cdLoteItem, rodada);
    };
}

QString TFrameIatfs::NomeCampoFrame() const { return objectName(); }

void TFrameIatfs::CriaLinhas()
{
    // Deleting a line also takes it out of the layout, so a second call starts again with only the
    // stretch there.
    qDeleteAll(m_linhas);
    m_linhas.clear();
    const int n = ListagemLotes::MaximoFasesPorLote(m_conexao);
    for (int k = 1; k <= n; ++k) {
        auto* linha = new TFrameIatfsItens(m_linhasLayout->parentWidget());
        linha->setObjectName(QStringLiteral("frameIatf%1").arg(k));
        linha->btnExecutar->setToolTip(RetornaMensagem(QStringLiteral("Executar IATF ")) + QString::number(k));
        linha->btnAlterar->setToolTip(RetornaMensagem(QStringLiteral("Consultar/Alterar IATF ")) + QString::number(k));
        linha->btnRelIatf->setToolTip(RetornaMensagem(QStringLiteral("Visualizar relatório de resumo da IATF "))
                                      + QString::number(k));
        linha->AoAbrirFase = [this](TFrameIatfsItens& l, bool alterar) { AbreFase(l, alterar); };
        linha->AoAbrirDiagnostico = [this](TFrameIatfsItens& l, int rodada) { AbreRodada(l, rodada); };
        linha->AoAbrirRelatorio = [this](TFrameIatfsItens& l) { AbreRelatorioIATF(l); };
        // Index k - 1 puts line k after the earlier lines and before the stretch.
        m_linhasLayout->insertWidget(k - 1, linha);
        m_linhas.append(linha);
    }
}

void TFrameIatfs::CarregaDadosLotes(const TListaDadosIATFListagem& fases, const QString& nomeEstacao, int codLote)
{
    CodLote = codLote;
    NomeEstacao = nomeEstacao;
    for (int i = 0; i < m_linhas.size(); ++i) {
        TFrameIatfsItens* linha = m_linhas[i];
        linha->Limpa();
        linha->Ordem = i + 1;
        if (i < fases.size())
            linha->Preenche(i + 1, fases[i]);
        linha->CodLote = codLote;
        linha->Estacao = nomeEstacao;
    }
    StatusAtualLote = QStringLiteral("IATF%1").arg(fases.size());
    // Each line's rules depend on whether the line above holds a phase; the first has none above
    // and is passed true.
    for (int i = 0; i < m_linhas.size(); ++i)
        m_linhas[i]->AplicaRegras(i == 0, i == 0 || m_linhas[i - 1]->PossuiFase());
}

void TFrameIatfs::Atualiza()
{
    if (CodLote <= 0)
        return;
    // NomeEstacao is passed by reference and assigned to itself inside the call, which leaves a
    // QString unchanged.
    CarregaDadosLotes(CarregaListagemIATF(m_conexao, CodLote), NomeEstacao, CodLote);
}

// Edicao and InclusaoLoteItem are always opposites: altering sets the first, running the second.
// Cdloteitem is 0 when the line run has no phase yet.
void TFrameIatfs::AbreFase(TFrameIatfsItens& linha, bool alterar)
{
    TPopupLoteComSemIATFParametros p;
    p.Edicao = alterar;
    p.InclusaoLoteItem = !alterar;
    p.Cdlote = linha.CodLote;
    p.Cdloteitem = linha.CodLoteItem;
    p.Ordem = linha.Ordem;
    if (AbreEditor)
        AbreEditor(p);
    // Runs whatever the outcome in the editor. A handler set here replaces the frame's own reload,
    // so it has to bring the list up to date itself.
    if (AposAtualizar)
        AposAtualizar();
    else
        Atualiza();
}

void TFrameIatfs::AbreRodada(TFrameIatfsItens& linha, int rodada)
{
    // Rounds are counted from 0 and cast straight to the enum below, so only 0 to 2 may pass; a
    // line without a phase record has nothing to diagnose.
    if (linha.CodLoteItem <= 0 || rodada < 0 || rodada > 2)
        return;
    if (AbreDiagnostico)
        AbreDiagnostico(linha.CodLoteItem, TEnumOrdemDiagnostico(rodada));
    if (AposAtualizar)
        AposAtualizar();
    else
        Atualiza();
}

void TFrameIatfs::AbreRelatorioIATF(TFrameIatfsItens& linha)
{
    if (linha.CodLoteItem <= 0)
        return;
    Conexao& conexao = m_conexao;
    // Declared before the report, which receives its address, so the list outlives the report
    // object.
    const QStringList valores = ValoresRelatorioIATF(conexao, linha.CodLote, linha.Estacao);
    const QString ordem = linha.edtOrd->text();
    TfrmRelatorioIATF relatorio(conexao);
    PreparaFormulario(&relatorio);
    // The list is not read again after the report.
    relatorio.MontaRelatorio(QStringLiteral("ResumoIatf") + ordem, QStringLiteral("Resumo da IATF ") + ordem, &valores,
                             linha.CodLoteItem);
}
