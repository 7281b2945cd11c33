#include "TfrmResumoAnimal.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/Conexao.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/ValoresBanco.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"
#include "reports/TfrmVisualizadorRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One block of the event list: its own parameter names, so that each is bound once.
QString Bloco(int n, const QString& colunas, const QString& origem, const QString& condicao, const char* flag)
{
    return QStringLiteral("SELECT A.NUMERO, A.IDENTIFICACAOELETRONICA, A.DTNASCIMENTO, A.CDCOMPOSICAORACIAL, "
                          "A.CDTIPOANIMAL, %1 FROM %2 WHERE A.CDANIMAL = :CDANIMAL%3 AND %4 "
                          "AND CAST(:%5 AS CHAR(1)) = 'S'")
        .arg(colunas, origem, QString::number(n), condicao.arg(n), QLatin1String(flag) + QString::number(n));
}

QString ComandoResumo()
{
    const QString lote = QStringLiteral("LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                        "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                        "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE");
    auto colunasLote = [](const char* data, const char* tipo) {
        return QStringLiteral("L.CDESTACAO, LI.%1 AS DTMOVIMENTO, CAST(L.NOME AS VARCHAR(100)) AS LOTE, "
                              "CAST('%2' AS VARCHAR(60)) AS TIPO, CAST('IATF' || LI.ORDEM AS VARCHAR(60)) AS LOTEFASE, "
                              "0 AS ULTIMODIAGNOSTICO, LI.CDLOTEITEM")
            .arg(QLatin1String(data), QLatin1String(tipo));
    };
    const QString estacaoLote = QStringLiteral("L.CDESTACAO = :CDESTACAO%1 AND ");
    QStringList blocos;
    blocos << Bloco(1, colunasLote("DTIMPLANTE", "Implante"), lote,
                    estacaoLote + QStringLiteral("COALESCE(LA.CDPRODUTOIMPLANTE, 0) > 0"), "EXIBE_IMPLANTE")
           << Bloco(2, colunasLote("DTRETIRADA", "Retirada"), lote,
                    estacaoLote + QStringLiteral("COALESCE(LA.STATUSIMPLANTERETIRADA, '') <> ''"), "EXIBE_RETIRADA")
           << Bloco(3, colunasLote("DTIATF", "IATF"), lote,
                    estacaoLote + QStringLiteral("COALESCE(LA.CDREPRODUTORIATF, 0) > 0"), "EXIBE_IATF")
           << Bloco(4,
                    QStringLiteral("IAC.CDESTACAO, IAC.DTIA AS DTMOVIMENTO, CAST('' AS VARCHAR(100)) AS LOTE, "
                                   "CAST('IAC' AS VARCHAR(60)) AS TIPO, CAST('' AS VARCHAR(60)) AS LOTEFASE, "
                                   "0 AS ULTIMODIAGNOSTICO, 0 AS CDLOTEITEM"),
                    QStringLiteral("IACONVENCIONAL IAC JOIN ANIMAL A ON A.CDANIMAL = IAC.CDANIMAL"),
                    QStringLiteral("IAC.CDESTACAO = :CDESTACAO%1"), "EXIBE_IAC")
           << Bloco(5,
                    QStringLiteral("L.CDESTACAO, DA.DTDIAGNOSTICO AS DTMOVIMENTO, CAST(L.NOME AS VARCHAR(100)) AS LOTE, "
                                   "CAST('DG - ' || SUBSTRING(D.NOME FROM 5) AS VARCHAR(60)) AS TIPO, "
                                   "CAST('DG' || COALESCE(DA.NUMERODG, '') || ' IATF' || LI.ORDEM AS VARCHAR(60)) "
                                   "AS LOTEFASE, DA.CDDIAGNOSTICO AS ULTIMODIAGNOSTICO, LI.CDLOTEITEM"),
                    QStringLiteral("DIAGNOSTICOANIMAL DA "
                                   "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                   "DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                                   "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
                                   "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                   "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                   "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                                   "JOIN DIAGNOSTICO D ON D.CDDIAGNOSTICO = DA.CDDIAGNOSTICO"),
                    estacaoLote + QStringLiteral("DA.DTDIAGNOSTICO IS NOT NULL"), "EXIBE_DG");
    return blocos.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 7");
}

QLineEdit* Somente(QWidget* pai, const char* nome)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setEnabled(false);
    return edit;
}

QComboBox* Combo(QWidget* pai, const char* nome, bool habilitado = false)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    combo->setEnabled(habilitado);
    combo->setMinimumWidth(180);
    return combo;
}

} // namespace

TfrmResumoAnimal::TfrmResumoAnimal(Conexao* conexao, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_conexao(conexao ? conexao : &ConexaoFazendaAtual())
{
    setObjectName(QStringLiteral("frmResumoAnimal"));
    setWindowTitle(QStringLiteral("Resumo do animal"));
    resize(1015, 680);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    StatusBar1 = new TCabecalhoPadrao(this);
    principal->addWidget(StatusBar1);

    auto* cabecalho = new QGroupBox(QStringLiteral("Animal"), this);
    cabecalho->setObjectName(QStringLiteral("gbAnimal"));
    auto* grade = new QGridLayout(cabecalho);
    edtNumero = Somente(cabecalho, "edtNumero");
    edtIdentificacaoEletronica = Somente(cabecalho, "edtIdentificacaoEletronica");
    edtDataNascimento = Somente(cabecalho, "edtDataNascimento");
    cbbComposicaoRacial = Combo(cabecalho, "cbbComposicaoRacial");
    cbbTipo = Combo(cabecalho, "cbbTipo");
    cbbDiagnosticoFinal = Combo(cabecalho, "cbbDiagnosticoFinal");
    cbbEstacao = Combo(cabecalho, "cbbEstacao", true);
    const QList<QPair<const char*, QWidget*>> campos{{"Número", edtNumero},
                                                     {"Identificação eletrônica", edtIdentificacaoEletronica},
                                                     {"Data nasc.", edtDataNascimento},
                                                     {"Composição racial", cbbComposicaoRacial},
                                                     {"Tipo", cbbTipo},
                                                     {"Diagnóstico final", cbbDiagnosticoFinal},
                                                     {"Estação", cbbEstacao}};
    for (int i = 0; i < campos.size(); ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(campos[i].first), cabecalho), (i / 4) * 2, i % 4);
        grade->addWidget(campos[i].second, (i / 4) * 2 + 1, i % 4);
    }
    principal->addWidget(cabecalho);

    auto* exibicao = new QGroupBox(QStringLiteral("Exibição"), this);
    exibicao->setObjectName(QStringLiteral("gbExibicao"));
    auto* linhaExibicao = new QHBoxLayout(exibicao);
    auto caixa = [&](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, exibicao);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(true);
        linhaExibicao->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { CarregaResumoAnimal(); });
        return c;
    };
    chkImplante = caixa("chkImplante", QStringLiteral("Implante"));
    chkIATF = caixa("chkIATF", QStringLiteral("IATF"));
    chkIAc = caixa("chkIAc", QStringLiteral("IAc"));
    chkDiagnostico = caixa("chkDiagnostico", QStringLiteral("Diagnóstico"));
    chkRetirada = caixa("chkRetirada", QStringLiteral("Retirada"));
    linhaExibicao->addStretch(1);
    principal->addWidget(exibicao);

    cdsResumoAnimal = CriaQueryDataSet(*m_conexao);
    cdsResumoAnimal->DefineComandoTexto(ComandoResumo());
    TQueryDataSet& cds = *cdsResumoAnimal;
    cds.AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 40).DefineRotulo(QStringLiteral("Número"));
    cds.AdicionaCampo(QStringLiteral("DTMOVIMENTO"), TipoDado::Data).DefineRotulo(QStringLiteral("Data"));
    cds.AdicionaCampo(QStringLiteral("TIPO"), TipoDado::Texto, 60).DefineRotulo(QStringLiteral("Tipo"));
    cds.AdicionaCampo(QStringLiteral("LOTE"), TipoDado::Texto, 100).DefineRotulo(QStringLiteral("Lote da realização"));
    cds.AdicionaCampo(QStringLiteral("LOTEFASE"), TipoDado::Texto, 60).DefineRotulo(QStringLiteral("Lote X Fase"));
    cds.AdicionaCampo(QStringLiteral("ORDEMMATRIZNAEM"), TipoDado::Texto, 4, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral("Nº IATF na EM"));
    cds.AoCalcularCampos = [this](ConjuntoDados& conjunto) {
        const int fase = conjunto.CampoPorNome(QStringLiteral("CDLOTEITEM")).ComoInteiro();
        Campo& ordem = conjunto.CampoPorNome(QStringLiteral("ORDEMMATRIZNAEM"));
        if (fase > 0 && ordem.Texto().isEmpty())
            ordem.DefineValor(RetornaOrdemMatrizLoteItem(
                *m_conexao, CdAnimal, conjunto.CampoPorNome(QStringLiteral("CDESTACAO")).ComoInteiro(), fase));
    };

    gridResumo = new QTableView(this);
    gridResumo->setObjectName(QStringLiteral("gridResumo"));
    gridResumo->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridResumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridResumo->verticalHeader()->hide();
    gridResumo->setAlternatingRowColors(true);
    modeloResumo = new ModeloConjuntoDados(cdsResumoAnimal.get(), this);
    modeloResumo->DefineSomenteLeitura(true);
    modeloResumo->DefineColunas({QStringLiteral("NUMERO"), QStringLiteral("DTMOVIMENTO"), QStringLiteral("TIPO"),
                                 QStringLiteral("LOTE"), QStringLiteral("LOTEFASE"), QStringLiteral("ORDEMMATRIZNAEM")});
    gridResumo->setModel(modeloResumo);
    gridResumo->setWordWrap(false);
    gridResumo->verticalHeader()->setDefaultSectionSize(24);
    auto larguras = [this] {
        const int medidas[] = {100, 80, 250, 250, 250, 85};
        for (int i = 0; i < 6; ++i)
            gridResumo->setColumnWidth(i, medidas[i]);
    };
    larguras();
    connect(modeloResumo, &QAbstractItemModel::modelReset, this, larguras);
    principal->addWidget(gridResumo, 1);

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("Panel2"));
    barra->setProperty("barraCadastro", true);
    auto* linhaBarra = new QHBoxLayout(barra);
    btnVoltar = new QToolButton(barra);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setText(QStringLiteral("Voltar"));
    btnVoltar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnVoltar->setProperty("botaoCadastro", true);
    btnCsv = new QToolButton(barra);
    btnCsv->setObjectName(QStringLiteral("btnCsv"));
    btnCsv->setText(QStringLiteral("CSV"));
    btnCsv->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCsv->setProperty("botaoCadastro", true);
    for (QToolButton* b : {btnVoltar, btnCsv}) {
        b->setAutoRaise(true);
        b->setMinimumSize(88, 60);
    }
    linhaBarra->addWidget(btnVoltar);
    linhaBarra->addStretch(1);
    linhaBarra->addWidget(btnCsv);
    principal->addWidget(barra);

    connect(btnVoltar, &QToolButton::clicked, this, &QDialog::reject);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::reject);
    connect(btnCsv, &QToolButton::clicked, this, &TfrmResumoAnimal::btnCsvClick);
    connect(cbbEstacao, &QComboBox::activated, this, [this] {
        if (m_carregando || cbbEstacao->currentIndex() < 0)
            return;
        CdEstacao = RetornaChaveCombo(*cbbEstacao).toInt();
        CarregaResumoAnimal();
    });
}

TfrmResumoAnimal::~TfrmResumoAnimal()
{
    gridResumo->setModel(nullptr);
    delete modeloResumo;
    modeloResumo = nullptr;
}

void TfrmResumoAnimal::AbreLookups()
{
    Conexao& c = *m_conexao;
    cbbEstacao->clear();
    PreencheComboSQL(*cbbEstacao, c, QStringLiteral("select cdestacao, nome from estacao order by 2"),
                     QStringLiteral("CDESTACAO"), QStringLiteral("NOME"));
    cbbTipo->clear();
    PreencheComboSQL(*cbbTipo, c,
                     QStringLiteral("select cdtipoanimal, nome, nomeexplicacao from tipoanimal where cdtipoanimal <> 6 "
                                    "order by 3"),
                     QStringLiteral("CDTIPOANIMAL"), QStringLiteral("NOMEEXPLICACAO"));
    cbbDiagnosticoFinal->clear();
    PreencheComboSQL(*cbbDiagnosticoFinal, c, QStringLiteral("SELECT CDDIAGNOSTICO, NOME FROM DIAGNOSTICO"),
                     QStringLiteral("CDDIAGNOSTICO"), QStringLiteral("NOME"));
    for (QComboBox* combo : {cbbEstacao, cbbTipo, cbbDiagnosticoFinal})
        combo->setCurrentIndex(-1);
}

void TfrmResumoAnimal::CarregaResumoAnimal()
{
    if (m_carregando)
        return;
    m_carregando = true;
    struct Retoma {
        bool& flag;
        ~Retoma() { flag = false; }
    } retoma{m_carregando};

    TQueryDataSet& cds = *cdsResumoAnimal;
    cds.Fecha();
    cds.LimpaParametros();
    const QList<QPair<const char*, QCheckBox*>> flags{{"EXIBE_IMPLANTE", chkImplante}, {"EXIBE_RETIRADA", chkRetirada},
                                                       {"EXIBE_IATF", chkIATF},         {"EXIBE_IAC", chkIAc},
                                                       {"EXIBE_DG", chkDiagnostico}};
    for (int n = 1; n <= 5; ++n) {
        cds.DefineParametro(QStringLiteral("CDANIMAL%1").arg(n), CdAnimal);
        cds.DefineParametro(QStringLiteral("CDESTACAO%1").arg(n), CdEstacao);
        cds.DefineParametro(QLatin1String(flags[n - 1].first) + QString::number(n),
                            flags[n - 1].second->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    cds.Abre();

    // The final diagnosis is the last one in date order.
    int diagnostico = 0;
    for (int linha = 0; linha < cds.LinhasVisao(); ++linha) {
        ConjuntoDados::EscopoLinha escopo(cds, linha);
        const int valor = cds.CampoPorNome(QStringLiteral("ULTIMODIAGNOSTICO")).ComoInteiro();
        if (valor > 0)
            diagnostico = valor;
    }
    cbbDiagnosticoFinal->setCurrentIndex(-1);
    if (diagnostico > 0)
        SelecionaChaveCombo(*cbbDiagnosticoFinal, QString::number(diagnostico));
    if (!SelecionaChaveCombo(*cbbEstacao, QString::number(CdEstacao)))
        cbbEstacao->setCurrentIndex(-1);

    if (const auto animal = RetornaAnimalPorCodigo(*m_conexao, CdAnimal, CdEstacao)) {
        edtNumero->setText(animal->Numero);
        edtIdentificacaoEletronica->setText(animal->IdentificacaoEletronica);
        edtDataNascimento->setText(animal->DtNascimento.isValid()
                                       ? animal->DtNascimento.toString(QStringLiteral("dd/MM/yyyy"))
                                       : QString());
        // An inactive composition of the cow is still listed.
        cbbComposicaoRacial->clear();
        const auto composicoes = CriaQueryDataSet(*m_conexao);
        composicoes->DefineComandoTexto(
            QStringLiteral("select cdcomposicaoracial, nome from composicaoracial where ativo=1 union "
                           "select cdcomposicaoracial, nome from composicaoracial where "
                           "cdcomposicaoracial=:CDCOMPOSICAORACIAL order by 2"));
        composicoes->DefineParametro(QStringLiteral("CDCOMPOSICAORACIAL"), animal->CdComposicaoRacial);
        PreencheComboDataSet(*cbbComposicaoRacial, *composicoes, QStringLiteral("CDCOMPOSICAORACIAL"),
                             QStringLiteral("NOME"));
        cbbComposicaoRacial->setCurrentIndex(-1);
        SelecionaChaveCombo(*cbbComposicaoRacial, QString::number(animal->CdComposicaoRacial));
        cbbTipo->setCurrentIndex(-1);
        SelecionaChaveCombo(*cbbTipo, QString::number(animal->CdTipoAnimal));
    }
    if (modeloResumo->rowCount() > 0)
        gridResumo->setCurrentIndex(modeloResumo->index(0, 1));
    edtNumero->setFocus();
}

void TfrmResumoAnimal::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    PosicionaTela(this);
    DefineTag(StatusBar1->lblNomeTela, -1);
    DefineTag(StatusBar1->lblNomeFazenda, -1);
    FormataComponentes(this);
    PadronizaFontes(this);
    TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(imagens.Bitmap(5, 32, 32));
    btnVoltar->setIconSize(QSize(32, 32));
    btnCsv->setIcon(imagens.Bitmap(16, 32, 32));
    btnCsv->setIconSize(QSize(32, 32));
    StatusBar1->ConfiguraStatusBar(windowTitle(), 94);
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}

void TfrmResumoAnimal::btnCsvClick()
{
    TfrmVisualizadorRelatorio visualizador;
    visualizador.DefineDBDataSet(cdsResumoAnimal.get());
    visualizador.GerarCsv(windowTitle(), windowTitle());
}

void TfrmResumoAnimal::AbrePopupResumoAnimal(int cdEstacao, int cdAnimal)
{
    TfrmResumoAnimal tela;
    tela.AbreLookups();
    tela.CdAnimal = cdAnimal;
    tela.CdEstacao = cdEstacao;
    tela.CarregaResumoAnimal();
    tela.exec();
}

void TfrmResumoAnimal::MostraResumo(int cdEstacao, int cdAnimal)
{
    AbreLookups();
    CdAnimal = cdAnimal;
    CdEstacao = cdEstacao > 0 ? cdEstacao : RetornaEstacaoPadrao(*m_conexao);
    CarregaResumoAnimal();
    exec();
}

void TfrmResumoAnimal::AbrePopupResumoAnimal(int cdAnimal)
{
    AbrePopupResumoAnimal(RetornaEstacaoPadrao(ConexaoFazendaAtual()), cdAnimal);
}
