/*
 * Builds and runs the dialog in which the cows of one breeding phase get their diagnosis for one
 * round (DGI to DGIII): round data on top, entry panel in the middle, grid with legend and totals
 * below. AbrePopup stores the phase and round, the first show starts a timer, and the timer starts
 * a background read whose result fills the panel, the rows, the tick list and the header. The rows
 * in m_linhas and the ticks in CheckList are shared with the grid's model, so code that changes
 * them must then refresh the model. The panel and the collective change work from the contexts
 * built here, and saves come back through AposGravarLinha or AtualizaGridDG.
 */
#include "TfrmCadastroDGs.h"

#include "ModeloGradeDG.h"
#include "TBarraGradeDG.h"
#include "TExpansoresVaziaDG.h"
#include "TPainelEntradaDG.h"
#include "diagnosis/regras/EdicaoLinhaDG.h"
#include "TfrmPopupAlteracaoColetivaDG.h"
#include "diagnosis/regras/AlteracaoColetivaDG.h"
#include "diagnosis/regras/MarcacaoSemConfirmacaoDG.h"
#include "VisaoGradeDG.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfraPesqAnimais.h"
#include "batches/popups/TfrmDetalheAnimaisOutrosLotes.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/Excecoes.h"
#include "core/db/TrabalhoSegundoPlano.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/frames/TframeData.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/mensagens/Traducoes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using C = TEnumColunaDG;

namespace {

// Literals go through UTF-8 explicitly, so accented captions such as "Diagnóstico" survive
// whatever the locale's 8-bit encoding is.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// Whatever is neither DG1 nor DG2 is shown as "DGIII", so a further round added to the enum would
// take that name until it gets its own case.
QString NomeRodada(TEnumOrdemDiagnostico rodada)
{
    switch (rodada) {
    case TEnumOrdemDiagnostico::DG1:
        return S("DGI");
    case TEnumOrdemDiagnostico::DG2:
        return S("DGII");
    default:
        return S("DGIII");
    }
}

// A display field filled by code alone. Without a focus policy it is passed over by Tab, and so by
// Enter too, which moves the focus in the same way.
QLineEdit* Leitura(QWidget* pai, const char* nome, int largura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(largura);
    return e;
}

} // namespace

// The order matters: the widgets come first, then the wait frame, which as the youngest child is
// stacked above them, then the work counter that drives the frame. Ocupado reads that counter, so
// nothing run by CriaComponentes may call it.
TfrmCadastroDGs::TfrmCadastroDGs(Conexao& conexao, QWidget* parent) : QDialog(parent), m_conexao(conexao)
{
    CriaComponentes();
    fraAguarde = new TfraAguarde(this);
    fraAguarde->setObjectName(QStringLiteral("fraAguarde"));
    Trabalhos = new TContadorTrabalhos(this, fraAguarde);
    // The round is read once the screen shows, so that the wait frame is painted first.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &TfrmCadastroDGs::IniciaCarga);
    // The screen's own stick-reader port, with the farm's settings (closed when none is set).
    CopiaConfiguracaoPortaSerial(ComPortaSerial);
    // The port becomes a child of the screen and is deleted with it; the panel gets a pointer it
    // does not own.
    ComPortaSerial->setParent(this);
    ComPortaSerial->Open();
    PainelEntrada->DefinePorta(ComPortaSerial);
    // Kept as a replaceable function, which AbreDetalheDaLinha tests before calling. The popup
    // lives on the stack and is built anew for each opening.
    AbreDetalhamento = [this](int cdAnimal, int cdLoteItemOrigemDG, TEnumOrdemDiagnostico numeroDGOriginal,
                              bool buscaOriginal) {
        TfrmDetalheAnimaisOutrosLotes detalhe(Banco(), this);
        detalhe.AbrePopupDetalhamento(cdAnimal, cdLoteItemOrigemDG, numeroDGOriginal, buscaOriginal);
    };
}

TfrmCadastroDGs::~TfrmCadastroDGs()
{
    // Covers a screen destroyed without having passed through done; after a normal close this is a
    // second Close. The body runs before QObject deletes its children, so the port still exists
    // here.
    if (ComPortaSerial)
        ComPortaSerial->Close();
}

// Builds the screen from top to bottom. The model gets m_linhas and CheckList by reference while
// both are still empty, and the later load fills them in place, so neither object may be replaced
// during the life of the model.
void TfrmCadastroDGs::CriaComponentes()
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmCadastroDGs"), S("DGs"));
    QVBoxLayout* coluna = ColunaDaTela(*this);

    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("scrPrincipal"));
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget(rolagem);
    auto* secoes = new QVBoxLayout(conteudo);
    secoes->setSpacing(4);
    rolagem->setWidget(conteudo);
    coluna->addWidget(rolagem, 1);

    // General data: the phase and the round's date.
    expDadosGerais = new TSecaoExpansivel(QStringLiteral("expDadosGerais"), RetornaMensagem(S("Dados gerais")), conteudo);
    secoes->addWidget(expDadosGerais);
    {
        QWidget* area = expDadosGerais->AreaCorpo();
        auto* linha = new QHBoxLayout;
        // Places a caption and its field side by side and ties them as buddies. The field must
        // exist already, which is why the five edits are created before the first call.
        const auto rotulo = [&](const char* nome, const char* texto, QWidget* campo) {
            auto* l = new QLabel(RetornaMensagem(S(texto)), area);
            l->setObjectName(QLatin1String(nome));
            l->setBuddy(campo);
            linha->addWidget(l);
            linha->addWidget(campo);
            linha->addSpacing(8);
        };
        edtLote = Leitura(area, "edtLote", 220);
        edtFase = Leitura(area, "edtFase", 40);
        edtDataIATF = Leitura(area, "edtDataIATF", 90);
        edtLiberacaoTouro = Leitura(area, "edtLiberacaoTouro", 90);
        edtRodada = Leitura(area, "edtRodada", 50);
        rotulo("lblLote", "Lote", edtLote);
        rotulo("lblFase", "Fase", edtFase);
        rotulo("lblDataIATF", "Data IATF", edtDataIATF);
        rotulo("lblLiberacaoTouro", "Lib. touro", edtLiberacaoTouro);
        rotulo("lblRodada", "Diagnóstico", edtRodada);
        frameDataDG = new TframeData(area);
        frameDataDG->setObjectName(QStringLiteral("frameDataDG"));
        frameDataDG->lblData->setText(RetornaMensagem(S("Data do DG")));
        // The date stays locked until the round has been read; HabilitaDataDG unlocks it at the
        // end of the load.
        frameDataDG->HabilitaData(false);
        linha->addWidget(frameDataDG);
        linha->addStretch();
        expDadosGerais->Corpo()->addLayout(linha);
    }

    // The cow after cow at the chute, and an empty cow's next protocol.
    PainelEntrada = new TPainelEntradaDG(*this, conteudo);
    secoes->addWidget(PainelEntrada);
    // BarraGrade is created further down, so the handler must not touch it before then. The flag,
    // set when the load ends, ensures this and also keeps an early loss of focus from dating
    // anything.
    connect(frameDataDG->edtData, &QLineEdit::editingFinished, this, [this] {
        if (m_telaTotalmenteIniciada)
            BarraGrade->AtualizaDataDiagnostico();
    });

    // The cows of the round, the legend of the status pictures and the totals.
    expDados = new TSecaoExpansivel(QStringLiteral("expDados"), RetornaMensagem(S("Dados")), conteudo);
    secoes->addWidget(expDados, 1);
    {
        QWidget* area = expDados->AreaCorpo();
        m_modelo = new TModeloGradeDG(m_linhas, CheckList, this);
        BarraGrade = new TBarraGradeDG(*this, area);
        BarraGrade->LigaGrade();
        gridDados = new TVisaoGradeDG(area);
        gridDados->DefineModelo(m_modelo);
        gridDados->setMinimumHeight(200);
        expDados->Corpo()->addWidget(gridDados, 1);
        connect(gridDados, &TVisaoGradeDG::ClicouCabecalho, this, &TfrmCadastroDGs::OrdenaPeloCabecalho);
        connect(gridDados, &QAbstractItemView::doubleClicked, this, &TfrmCadastroDGs::AbreDetalheDaLinha);

        rbOrdenacaoInclusaoDados = new QRadioButton(RetornaMensagem(S("Ordenação pela inclusão")), area);
        rbOrdenacaoInclusaoDados->setObjectName(QStringLiteral("rbOrdenacaoInclusaoDados"));
        // Qt refuses to uncheck the checked button of an auto-exclusive group, even when it is the
        // only one in it. Without this line OrdenaPeloCabecalho could not clear the button when a
        // column takes over the order.
        rbOrdenacaoInclusaoDados->setAutoExclusive(false);
        // The clicked signal comes from the user alone, so the setChecked(false) of the column
        // sort does not run this. A click that unchecks the button leaves the rows in the order
        // they have.
        connect(rbOrdenacaoInclusaoDados, &QRadioButton::clicked, this, [this](bool marcado) {
            if (!marcado)
                return;
            m_linhas.OrdenaPelaInclusao();
            m_modelo->Recarrega();
        });
        auto* ordem = new QHBoxLayout;
        ordem->addWidget(rbOrdenacaoInclusaoDados);
        ordem->setSpacing(2);
        ordem->addWidget(BarraGrade);
        ordem->addStretch();
        const auto botao = [&](QBoxLayout* onde, const char* nome, const char* texto) {
            auto* b = new QPushButton(RetornaMensagem(S(texto)), area);
            b->setObjectName(QLatin1String(nome));
            // Push buttons in a QDialog are auto-default and would be pressed by Enter when
            // focused. Turned off, the key reaches keyPressEvent, which moves the focus instead.
            b->setAutoDefault(false);
            b->setStyleSheet(S("QPushButton { background: #005673; color: white; padding: 3px 10px; }"));
            onde->addWidget(b);
            return b;
        };
        btnMarcarDGSemConf = botao(ordem, "btnMarcarDGSemConf", "Marcar selec.(s) c/ DG s/ conf.");
        btnDesmarcarDGSemConf = botao(ordem, "btnDesmarcarDGSemConf", "Desmarcar selec.(s) c/ DG s/ conf.");
        connect(btnMarcarDGSemConf, &QPushButton::clicked, this, [this] { AlteraDGSemConfirmacaoSelecionados(true); });
        connect(btnDesmarcarDGSemConf, &QPushButton::clicked, this, [this] { AlteraDGSemConfirmacaoSelecionados(false); });
        expDados->Corpo()->addLayout(ordem);

        auto* rodape = new QHBoxLayout;
        auto* legenda = new QGroupBox(RetornaMensagem(S("Legenda")), area);
        legenda->setObjectName(QStringLiteral("gbLegenda"));
        auto* grade = new QGridLayout(legenda);
        grade->setHorizontalSpacing(6);
        grade->setVerticalSpacing(2);
        const auto& itens = RegrasLinhasDG::Legenda();
        // Five entries to a row, each taking a picture column and a text column. The entry with
        // index 7 goes to row 7 / 5 = 1 and, with 7 % 5 = 2, to columns 4 and 5, under the name
        // imgLegenda8. The arrays imgLegenda and lblLegenda must have a slot for each entry of
        // Legenda().
        for (int i = 0; i < int(itens.size()); ++i) {
            const QString texto = RetornaMensagem(itens[i].Texto);
            auto* imagem = new QLabel(legenda);
            imagem->setObjectName(QStringLiteral("imgLegenda%1").arg(i + 1));
            imagem->setPixmap(ListaImagensSistema().Bitmap(itens[i].Icone, 20, 20));
            imagem->setFixedSize(20, 20);
            imagem->setToolTip(texto);
            imagem->setProperty("icone", itens[i].Icone);
            auto* rotulo = new QLabel(texto, legenda);
            rotulo->setObjectName(QStringLiteral("lblLegenda%1").arg(i + 1));
            rotulo->setWordWrap(true);
            rotulo->setFont(FonteVerdana(10));
            imgLegenda[size_t(i)] = imagem;
            lblLegenda[size_t(i)] = rotulo;
            grade->addWidget(imagem, i / 5, 2 * (i % 5));
            grade->addWidget(rotulo, i / 5, 2 * (i % 5) + 1);
        }
        // Columns 1, 3, 5, 7 and 9 hold the texts. They share the spare width, so the wrapped
        // captions get the room while the pictures keep their 20 pixels.
        for (int c = 0; c < 5; ++c)
            grade->setColumnStretch(2 * c + 1, 1);
        rodape->addWidget(legenda, 1);

        auto* totais = new QGroupBox(RetornaMensagem(S("Totalizadores")), area);
        totais->setObjectName(QStringLiteral("gbTotalizadores"));
        auto* colunas = new QGridLayout(totais);
        colunas->setVerticalSpacing(2);
        // The labels start empty; AtualizaTotalizadores writes both caption and number, first at
        // the end of this method.
        const auto total = [&](const char* nome, int linha, int col) {
            auto* l = new QLabel(totais);
            l->setObjectName(QLatin1String(nome));
            colunas->addWidget(l, linha, col);
            return l;
        };
        lblTotOriginaisDoLote = total("lblTotOriginaisDoLote", 0, 0);
        lblOriginaisDoLoteSemDG = total("lblOriginaisDoLoteSemDG", 1, 0);
        lblOriginaisDeOutroLote = total("lblOriginaisDeOutroLote", 2, 0);
        lblSemOrigem = total("lblSemOrigem", 3, 0);
        lblTotal = total("lblTotal", 4, 0);
        lblTotMais = total("lblTotMais", 0, 1);
        lblTotMaisRep = total("lblTotMaisRep", 1, 1);
        lblTotMaisIA = total("lblTotMaisIA", 2, 1);
        lblTotMenos = total("lblTotMenos", 3, 1);
        QFont negrito = lblTotal->font();
        negrito.setBold(true);
        lblTotal->setFont(negrito);
        rodape->addWidget(totais);
        expDados->Corpo()->addLayout(rodape);
    }

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 0, 6, 0);
    btnVoltar = new QPushButton(RetornaMensagem(S("Voltar")), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setAutoDefault(false);
    barra->addWidget(btnVoltar);
    barra->addStretch();
    // The collective change of the ticked rows: the grid's own row of actions is full.
    btnAlterarLinha = new QPushButton(RetornaMensagem(S("Alterar linha(s)")), this);
    btnAlterarLinha->setObjectName(QStringLiteral("btnAlterarLinha"));
    btnAlterarLinha->setAutoDefault(false);
    btnAlterarLinha->setStyleSheet(S("QPushButton { background: #005673; color: white; padding: 3px 10px; }"));
    barra->addWidget(btnAlterarLinha);
    coluna->addLayout(barra);
    connect(btnAlterarLinha, &QPushButton::clicked, this, &TfrmCadastroDGs::AbreAlteracaoColetiva);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmCadastroDGs::reject);

    // A section opened or closed changes the height of the scrolled content: it is fitted
    // again (the scroll area does not shrink it by itself).
    for (TSecaoExpansivel* secao : conteudo->findChildren<TSecaoExpansivel*>())
        connect(secao->btnTitulo, &QToolButton::toggled, rolagem, [rolagem] {
            // Queued, so the measuring happens after the handlers of the toggle have run and the
            // section has its new state. With rolagem as context, a call still pending when the
            // scroll area is destroyed is dropped. The loop looks sections up among the children
            // of conteudo, so it must stay after the creation of the panel and of the grid's
            // section.
            QMetaObject::invokeMethod(
                rolagem,
                [rolagem] {
                    QWidget* w = rolagem->widget();
                    w->layout()->invalidate();
                    w->layout()->activate();
                    const int largura = rolagem->viewport()->width();
                    // Wrapped labels make the height depend on the width, so the layout is asked
                    // for the height at the viewport's width when it supports that. The result is
                    // never less than the viewport: content of 500 in a viewport of 700 is made
                    // 700 high, content of 900 stays at 900.
                    const int altura = w->layout()->hasHeightForWidth() ? w->layout()->totalHeightForWidth(largura)
                                                                         : w->minimumSizeHint().height();
                    w->resize(largura, std::max(altura, rolagem->viewport()->height()));
                },
                Qt::QueuedConnection);
        });
    expDadosGerais->Abre(true);
    PainelEntrada->expDiagnosticoIndividual->Abre(true);
    expDados->Abre(true);
    // Gives the totals their captions, with the rows still empty, before the round is loaded.
    AtualizaTotalizadores();
}

// The phase and round must be stored before exec, since the first show starts the load that reads
// them. The call returns when the dialog has been closed.
void TfrmCadastroDGs::AbrePopup(int cdLoteItem, TEnumOrdemDiagnostico ordemDG)
{
    Prepara(cdLoteItem, ordemDG);
    exec();
}

// Stores the keys without reading anything. A call made after the load has started changes the
// contexts but not the rows shown, because IniciaCarga runs once and takes its own copies.
void TfrmCadastroDGs::Prepara(int cdLoteItem, TEnumOrdemDiagnostico ordemDG)
{
    m_codigoLoteItem = cdLoteItem;
    m_enumOrdemDG = ordemDG;
    edtRodada->setText(NomeRodada(ordemDG));
}

// Derived from the entry context, so that checks and saves work with the same phase, round and
// header.
TContextoGravacaoDG TfrmCadastroDGs::ContextoGravacao() const
{
    return GravacaoDiagnostico::ContextoDaEntrada(ContextoEntrada());
}

// A snapshot by value of the moment of the call; take a new one after the date or the header
// changes. DataRodada is what the date edit holds now, while DataCabecalho is what was last read
// from the database, and the two may differ.
TContextoEntradaDG TfrmCadastroDGs::ContextoEntrada() const
{
    TContextoEntradaDG ctx;
    ctx.CdLoteItem = m_codigoLoteItem;
    ctx.CdLote = m_dadosLote.CdLote;
    ctx.CdEstacao = m_dadosLote.CdEstacao;
    ctx.Rodada = m_enumOrdemDG;
    ctx.DataRodada = frameDataDG->GetData();
    ctx.PossuiCabecalho = m_cabecalho.Existe;
    ctx.CdLoteItemDiagnostico = m_cabecalho.CdLoteItemDiagnostico;
    ctx.DataCabecalho = m_cabecalho.DtDiagnostico;
    ctx.CabecalhoGravado = m_cabecalho.Gravado;
    return ctx;
}

bool TfrmCadastroDGs::Ocupado() const { return Trabalhos->Ocupado(); }

// Takes the diagnoses saved by the collective change. AtualizaLinhas writes them into m_linhas and
// returns the indices touched, so those rows alone are repainted. A header that is already a saved
// one is not read again.
void TfrmCadastroDGs::AtualizaGridDG(const QList<TDiagnostico>& diagnosticos)
{
    for (int indice : AlteracaoColetivaDG::AtualizaLinhas(m_linhas, diagnosticos))
        m_modelo->AtualizaLinha(indice);
    // The header row may have been dated by the change.
    if (!(m_cabecalho.Existe && m_cabecalho.Gravado))
        RecarregaCabecalho();
    HabilitaDataDG();
    AtualizaTotalizadores();
}

void TfrmCadastroDGs::RecarregaCabecalho()
{
    m_cabecalho = ListagemDG::CarregaCabecalho(Banco(), m_codigoLoteItem, m_enumOrdemDG);
}

// Called after one row has been saved. indiceLinha is the index in m_linhas, not the row on the
// grid, so it stays usable under another sort order. The positioning comes after the model's
// refresh because a new row has no place on the grid before that.
void TfrmCadastroDGs::AposGravarLinha(int indiceLinha, bool linhaNova, bool posiciona)
{
    // The header is read again unless it is the saved one with the round's date already.
    if (!(m_cabecalho.Existe && m_cabecalho.Gravado && m_cabecalho.DtDiagnostico.isValid()
          && m_cabecalho.DtDiagnostico == frameDataDG->GetData()))
        m_cabecalho = ListagemDG::CarregaCabecalho(Banco(), m_codigoLoteItem, m_enumOrdemDG);
    // A row added changes the rows shown; a row written in place only itself.
    if (linhaNova)
        m_modelo->Recarrega();
    else
        m_modelo->AtualizaLinha(indiceLinha);
    HabilitaDataDG();
    AtualizaTotalizadores();
    if (posiciona)
        PosicionaNaLinha(indiceLinha);
}

// Ticks or clears the "without confirmation" mark on the selected rows. The model is reloaded only
// when the rule reports a change. Errors are handled here because an exception must not leave a
// slot into Qt's event loop.
void TfrmCadastroDGs::AlteraDGSemConfirmacaoSelecionados(bool valor)
{
    if (Ocupado())
        return;
    try {
        if (MarcacaoSemConfirmacaoDG::AlteraSelecionados(Banco(), ContextoEntrada(), m_linhas, CheckList, valor))
            m_modelo->Recarrega();
    } catch (...) {
        TrataExcecaoAtual();
    }
}

void TfrmCadastroDGs::AbreAlteracaoColetiva()
{
    if (Ocupado())
        return;
    try {
        if (CheckList.Selecionados() == 0) {
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
            return;
        }
        // The date is checked before the context is built, as the context carries it into the
        // diagnoses and the save. The panel shows the message and sets the focus itself, so
        // returning is enough.
        if (!PainelEntrada->ValidaDataCabecalhoDG())
            return;
        // No result and an empty list are treated alike: there is nothing to change and the popup
        // is not opened.
        const auto diagnosticos =
            AlteracaoColetivaDG::DiagnosticosSelecionados(Banco(), ContextoEntrada(), m_linhas, CheckList);
        if (!diagnosticos || diagnosticos->isEmpty())
            return;
        TfrmPopupAlteracaoColetivaDG popup(Banco(), ContextoGravacao(), *diagnosticos, m_modelo->Listas(), this);
        // The popup hands back what it saved, and the grid takes it over through AtualizaGridDG.
        popup.AbrePopup([this](const QList<TDiagnostico>& gravados) { AtualizaGridDG(gravados); });
        gridDados->viewport()->update();
    } catch (...) {
        TrataExcecaoAtual();
    }
}

// Reads the next phases again for the date now in the edit, on the screen's own connection and
// thread. The first load does this in the background with the date of the header.
void TfrmCadastroDGs::CarregaProximasFases()
{
    try {
        PainelEntrada->Expansores->DefineProximasFases(
            ProximaFaseDG::CarregaProximasFases(Banco(), m_dadosLote.CdEstacao, frameDataDG->GetData()));
    } catch (...) {
        TrataExcecaoAtual();
    }
}

// Qt sends a show event each time the dialog is shown again, so the flag limits the set-up and the
// load to the first one. The Inicia here is matched by one Termina, in FinalizaAberturaTela or in
// FalhaAbertura; a way out of the load without it would leave the screen busy for good.
void TfrmCadastroDGs::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    PosicionaTela(this);
    StatusBar1->ConfiguraStatusBar(windowTitle());
    PainelEntrada->CarregaPadroesTela();
    // Busy from the first paint until the round has been read: the wait frame covers the
    // screen and closing is refused.
    Trabalhos->Inicia();
    Timer1->start();
}

void TfrmCadastroDGs::IniciaCarga()
{
    if (m_cargaIniciada)
        return;
    m_cargaIniciada = true;
    const int fase = m_codigoLoteItem;
    const TEnumOrdemDiagnostico rodada = m_enumOrdemDG;
    try {
        // The work function uses its captured copies and the connection it is handed, and must not
        // touch widgets or members of the screen. The two callbacks do touch them.
        ExecutaEmSegundoPlano<TCargaTelaDG>(
            this, Banco(),
            [fase, rodada](Conexao& c) {
                TCargaTelaDG carga;
                // The listing comes first, because its header and lot supply the date and season
                // for the next phases. A round without a valid header date leaves those empty.
                carga.Listagem = ListagemDG::Carrega(c, fase, rodada);
                carga.ListasEntrada = CargaMatrizDG::CarregaListasEntrada(c);
                const TCabecalhoDG& cabecalho = carga.Listagem.Cabecalho;
                if (cabecalho.Existe && cabecalho.DtDiagnostico.isValid())
                    carga.ProximasFases = ProximaFaseDG::CarregaProximasFases(c, carga.Listagem.Lote.CdEstacao,
                                                                              cabecalho.DtDiagnostico);
                return carga;
            },
            [this](TCargaTelaDG carga) { FinalizaAberturaTela(std::move(carga)); },
            [this](std::exception_ptr falha) { FalhaAbertura(falha); });
    } catch (...) {
        // Catches a failure to start the work itself; an error inside the work arrives through the
        // callback. Both end in the same method, so the busy state is released either way.
        FalhaAbertura(std::current_exception());
    }
}

// Puts the loaded round on the screen. The lists and rows are set before the model is reloaded, so
// that the grid draws from complete data.
void TfrmCadastroDGs::FinalizaAberturaTela(TCargaTelaDG carga)
{
    TListagemDG& listagem = carga.Listagem;
    PainelEntrada->DefineListas(listagem.Listas, carga.ListasEntrada);
    PainelEntrada->Expansores->DefineProximasFases(carga.ProximasFases);
    m_dadosLote = listagem.Lote;
    m_cabecalho = listagem.Cabecalho;
    m_modelo->DefineListas(listagem.Listas);
    m_modelo->DefineLoteFase(m_dadosLote.CdLote);
    // The rows are moved out of the listing, so from here on they must be read from m_linhas.
    m_linhas.Carrega(std::move(listagem.Linhas));
    // The tick list is rebuilt with one item for each row, in the order of the rows and keyed by
    // the row's diagnosis code. This precedes the reload because the model uses it together with
    // the rows.
    CheckList.LimpaLista();
    for (const TLinhaDG& l : m_linhas.Linhas())
        CheckList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal));
    m_modelo->Recarrega();

    edtLote->setText(QStringLiteral("%1 - %2").arg(m_dadosLote.CdLote).arg(m_dadosLote.NomeLote));
    // Shows a long lot name from its beginning instead of its end.
    edtLote->setCursorPosition(0);
    edtFase->setText(QString::number(m_dadosLote.Ordem));
    edtDataIATF->setText(m_dadosLote.DtIatf.isValid() ? FormatoBR::Data(m_dadosLote.DtIatf) : QString());
    edtLiberacaoTouro->setText(m_dadosLote.DtLiberacaoTouroIatf.isValid() ? FormatoBR::Data(m_dadosLote.DtLiberacaoTouroIatf)
                                                                         : QString());
    // Text set by code does not emit editingFinished, so filling in the stored date does not count
    // as the user changing it.
    if (m_cabecalho.Existe && m_cabecalho.DtDiagnostico.isValid())
        frameDataDG->edtData->setText(FormatoBR::Data(m_cabecalho.DtDiagnostico));
    HabilitaDataDG();
    AtualizaTotalizadores();

    m_telaTotalmenteIniciada = true;
    Trabalhos->Termina();
    PainelEntrada->fraPesqAnimais1->hide();
    // Without a date the user starts there, since the collective change insists on it; otherwise
    // the focus goes straight to the entry of a cow.
    if (frameDataDG->edtData->text().trimmed().isEmpty())
        frameDataDG->edtData->setFocus(Qt::OtherFocusReason);
    else
        PainelEntrada->FocaEntrada();
}

void TfrmCadastroDGs::FalhaAbertura(std::exception_ptr falha)
{
    // Nothing of the round is shown: the failure is reported and the screen closes.
    m_telaTotalmenteIniciada = true;
    Trabalhos->Termina();
    try {
        // Thrown again to make it the current exception, which is what TrataExcecaoAtual works on.
        std::rethrow_exception(falha);
    } catch (...) {
        TrataExcecaoAtual();
    }
    // The base class version is called on purpose: the screen's own reject would first go through
    // the rows and its questions. The reader port is still closed, because QDialog::reject ends in
    // done.
    QDialog::reject();
}

void TfrmCadastroDGs::HabilitaDataDG() { frameDataDG->HabilitaData(true); }

// Counts from all the rows each time instead of keeping running numbers, so a missed call leaves
// old totals on show but the next call puts them right.
void TfrmCadastroDGs::AtualizaTotalizadores()
{
    const RegrasLinhasDG::TTotalizadoresDG t = RegrasLinhasDG::Totaliza(m_linhas.Linhas());
    const auto mostra = [](QLabel* rotulo, const char* legenda, int valor) {
        rotulo->setText(RetornaMensagem(S(legenda)) + QStringLiteral(": ") + QString::number(valor));
    };
    mostra(lblSemOrigem, "Sem origem", t.SemOrigem);
    mostra(lblOriginaisDeOutroLote, "Vacas de outros lotes", t.OriginaisDeOutroLote);
    mostra(lblTotOriginaisDoLote, "Vacas do lote diagnosticadas", t.OriginaisDoLoteDiagnosticadas);
    mostra(lblOriginaisDoLoteSemDG, "Vacas do lote sem DG", t.OriginaisDoLoteSemDG);
    mostra(lblTotal, "Total", t.Total);
    mostra(lblTotMaisIA, "Total+ Rep", t.TotalMaisRep);
    mostra(lblTotMaisRep, "Total+ IA", t.TotalMaisIA);
    mostra(lblTotMais, "Total+ ", t.TotalMais);
    mostra(lblTotMenos, "Total- ", t.TotalMenos);
}

void TfrmCadastroDGs::OrdenaPeloCabecalho(int coluna)
{
    const C c = TModeloGradeDG::ColunaDe(coluna);
    if (!ColunasDG::Coluna(c).Ordenavel)
        return;
    rbOrdenacaoInclusaoDados->setChecked(false);
    // A second click on the same column turns the order around.
    const bool decrescente = m_linhas.ColunaOrdenada() == c && !m_linhas.Decrescente();
    // The current row is remembered as an index in m_linhas, because its position on the grid
    // changes with the sort. PosicionaNaLinha turns it into the new position after the reload; a
    // negative index means there was no row to return to.
    const int atual = m_modelo->IndiceLinha(gridDados->currentIndex().row());
    // The first click on a column sorts it ascending, the second descending, the third ascending
    // again. Clicking another column starts with ascending.
    m_linhas.OrdenaPorColuna(c, decrescente);
    m_modelo->Recarrega();
    gridDados->horizontalHeader()->setSortIndicatorShown(true);
    gridDados->horizontalHeader()->setSortIndicator(coluna, decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (atual >= 0)
        PosicionaNaLinha(atual);
}

// Takes an index in m_linhas and finds its row on the grid. A negative answer means the row is not
// shown, and the current cell is then left as it is.
void TfrmCadastroDGs::PosicionaNaLinha(int indiceLinha)
{
    const int linha = m_modelo->LinhaModelo(indiceLinha);
    if (linha < 0)
        return;
    const QModelIndex indice = m_modelo->index(linha, ColunasDG::Indice(C::Numero));
    gridDados->setCurrentIndex(indice);
    gridDados->scrollTo(indice);
}

// Reacts to a double click on the picture column alone. The details open for a cow with an origin
// diagnosis or for one of the lot diagnosed in another lot; other rows do nothing.
void TfrmCadastroDGs::AbreDetalheDaLinha(const QModelIndex& indice)
{
    if (TModeloGradeDG::ColunaDe(indice.column()) != C::IconeLinha || !AbreDetalhamento)
        return;
    const int i = m_modelo->IndiceLinha(indice.row());
    if (i < 0)
        return;
    const TLinhaDG& l = m_linhas.Linha(i);
    if (l.CdLoteItemOrigemDG <= 0 && !l.VacaDoLoteDiagEmOutroLote)
        return;
    // The round of the row's own diagnosis, or of her previous one when the round has none.
    const TEnumOrdemDiagnostico rodada =
        l.CdDiagnostico > 0 ? m_enumOrdemDG : TEnumOrdemDiagnostico(std::clamp(l.NumeroDGAnterior - 1, 0, 2));
    // A row with a diagnosis uses the round of the screen. Without one, the number of the previous
    // diagnosis less one gives the enum value, held between 0 and 2: number 2 gives 1, and number
    // 0 gives -1, raised to 0.
    AbreDetalhamento(l.CdAnimal, m_codigoLoteItem, rodada, l.VacaDoLoteDiagEmOutroLote);
}

// While work is running the keys that reach the dialog are swallowed, Escape included, so the
// keyboard cannot close it halfway through.
void TfrmCadastroDGs::keyPressEvent(QKeyEvent* evento)
{
    if (Ocupado())
        return;
    switch (evento->key()) {
    case Qt::Key_Escape:
        // The first Escape just hides an open search list; the next one falls through to QDialog,
        // which calls reject.
        if (PainelEntrada->EscondePesquisa())
            return;
        QDialog::keyPressEvent(evento);
        return;
    case Qt::Key_F9:
        PainelEntrada->Expansores->AbreImplantePrecoce();
        return;
    case Qt::Key_F10:
        PainelEntrada->Expansores->AbreProximaFase();
        return;
    // Handled here and not passed on, since QDialog would look for a default button to press.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on as Tab does.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// Closing is refused while work is running, before any question is asked. Each pregnant row
// without days of gestation is then made current so the user sees which cow is meant. Any answer
// but Sim stops the closing and leaves that row selected for correction; the preset answer is Nao.
void TfrmCadastroDGs::reject()
{
    if (Trabalhos->RecusaFechamento())
        return;
    // A pregnancy without days of gestation is pointed out, one question a row.
    for (int indice : RegrasLinhasDG::PrenhesSemDiasGestacao(m_linhas)) {
        PosicionaNaLinha(indice);
        if (ExibeMensagem(RetornaMensagem(S("MSG161")), TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao)
            != TBotaoMensagem::Sim)
            return;
    }
    // Index 0 is the row on top of the grid in its present order, which need not be the first one
    // in m_linhas.
    if (m_modelo->rowCount() > 0)
        PosicionaNaLinha(m_modelo->IndiceLinha(0));
    QDialog::reject();
}

void TfrmCadastroDGs::done(int resultado)
{
    // The reader's port is the screen's own: closed whichever way the screen is left.
    if (ComPortaSerial)
        ComPortaSerial->Close();
    QDialog::done(resultado);
}
