/*
 * Runs the buttons above the diagnosis grid and the saves behind its cells and the round's date.
 * It keeps no data of its own: store, header, check list and model are reached through the screen,
 * and the decisions come from the rules' namespaces. A typical action stops if the screen is busy,
 * lets a rule change the store, then reloads the model and the totals. Cell edits arrive only once
 * LigaGrade has put its callback into the model. The date change is validated first, written by a
 * background job and finished in that job's callbacks.
 */
#include "TBarraGradeDG.h"

#include "ModeloGradeDG.h"
#include "TPainelEntradaDG.h"
#include "TfrmCadastroDGs.h"
#include "VisaoGradeDG.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TCheck.h"
#include "core/db/TrabalhoSegundoPlano.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/mensagens/Traducoes.h"
#include "diagnosis/regras/EdicaoLinhaDG.h"
#include "diagnosis/regras/ExclusaoDG.h"
#include "diagnosis/regras/ExportacaoDG.h"
#include "diagnosis/regras/MudancaDataDG.h"
#include "gui/frames/TframeData.h"
#include "gui/services/AberturaTelas.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/RegistroTelas.h"
#include "gui/services/TListaImagens.h"
#include "registers/TfrmResumoAnimal.h"
#include "reports/TfrmRelatorioDGs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <memory>

using C = TEnumColunaDG;

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// The blue cow of the shared image list, the animal summary's picture.
constexpr int IconeResumoAnimal = 93;

} // namespace

TBarraGradeDG::TBarraGradeDG(TfrmCadastroDGs& tela, QWidget* parent) : QWidget(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("pnlBarraGradeDG"));
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(1);
    const auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(RetornaMensagem(S(texto)), this);
        b->setObjectName(QLatin1String(nome));
        // In a dialog, an auto-default button could be pressed by Enter typed in the search box.
        b->setAutoDefault(false);
        b->setStyleSheet(S("QPushButton { background: #005673; color: white; padding: 3px 3px; }"));
        return b;
    };
    btnAcrescentarLinha = botao("btnAcrescentarLinha", "Adicionar linha");
    btnExcluirLinha = botao("btnExcluirLinha", "Excluir linha(s)");
    linha->addWidget(btnAcrescentarLinha);
    linha->addWidget(btnExcluirLinha);
    edtBuscaDados = new QLineEdit(this);
    edtBuscaDados->setObjectName(QStringLiteral("edtBuscaDados"));
    edtBuscaDados->setFixedWidth(50);
    edtBuscaDados->setMaxLength(40);
    edtBuscaDados->setPlaceholderText(RetornaMensagem(S("Nº")));
    edtBuscaDados->setToolTip(RetornaMensagem(S("Buscar pelo número da matriz")));
    btnResumoAnimal = new QToolButton(this);
    btnResumoAnimal->setObjectName(QStringLiteral("btnResumoAnimal"));
    btnResumoAnimal->setToolTip(RetornaMensagem(S("Ver resumo do animal")));
    btnResumoAnimal->setIcon(QIcon(ListaImagensSistema().Bitmap(IconeResumoAnimal, 16, 16)));
    btnResumoAnimal->setAutoRaise(true);
    linha->addWidget(edtBuscaDados);
    linha->addWidget(btnResumoAnimal);
    btnCsv = botao("btnCsv", "CSV");
    btnConfiguracoes = botao("btnConfiguracoes", "Config.");
    linha->addWidget(btnCsv);
    linha->addWidget(btnConfiguracoes);
    // No taller than the buttons of the row it stands in.
    const int altura = btnCsv->sizeHint().height();
    edtBuscaDados->setFixedHeight(altura);
    btnResumoAnimal->setFixedSize(altura, altura);

    connect(btnAcrescentarLinha, &QPushButton::clicked, this, &TBarraGradeDG::AdicionaLinhaEmBranco);
    connect(btnExcluirLinha, &QPushButton::clicked, this, &TBarraGradeDG::ExcluiLinhas);
    connect(edtBuscaDados, &QLineEdit::textChanged, this, &TBarraGradeDG::FiltraPorNumero);
    connect(btnResumoAnimal, &QToolButton::clicked, this, &TBarraGradeDG::AbreResumoAnimal);
    connect(btnCsv, &QPushButton::clicked, this, &TBarraGradeDG::GeraCsv);
    connect(btnConfiguracoes, &QPushButton::clicked, this, &TBarraGradeDG::AbreConfiguracoes);
    MostraResumoAnimal = [this](int cdEstacao, int cdAnimal) {
        TfrmResumoAnimal::AbrePopupResumoAnimal(m_tela.Banco(), cdEstacao, cdAnimal);
    };
}

void TBarraGradeDG::LigaGrade()
{
    // Until this runs the model has no callback and offers no editable cell. The lambda holds this
    // bar's pointer, so the bar must live as long as the model can send edits.
    m_tela.Modelo().AoEditar = [this](int indiceLinha, C coluna, const QVariant& valor) {
        return EditaCelula(indiceLinha, int(coluna), valor);
    };
}

bool TBarraGradeDG::EditaCelula(int indiceLinha, int coluna, const QVariant& valor)
{
    // While the screen is loading or busy the edit is turned down, and the model repaints the row
    // with its stored value.
    if (!m_tela.TelaTotalmenteIniciada() || m_tela.Ocupado())
        return false;
    // The number takes its own path: it can fill the whole line with a cow and may need the
    // registration screen.
    if (C(coluna) == C::Numero)
        return EditaNumero(indiceLinha, valor.toString());
    EdicaoLinhaDG::TContextoEdicaoDG ctx;
    ctx.Entrada = m_tela.ContextoEntrada();
    ctx.DataLiberacaoTouroFase = m_tela.DadosLote().DtLiberacaoTouroIatf;
    TLinhaDG& linha = m_tela.Linhas().Linha(indiceLinha);
    try {
        const auto r = EdicaoLinhaDG::EditaCelula(m_tela.Banco(), ctx, linha, C(coluna), valor, m_tela.CheckList);
        // Only a real save triggers the screen's follow-up; an unchanged or refused value skips
        // it.
        if (r.Desfecho == EdicaoLinhaDG::TEnumDesfechoEdicaoDG::Gravado)
            m_tela.AposGravarLinha(indiceLinha, false, false);
        // An unchanged value is reported as accepted, so false is left for refusals and
        // exceptions.
        return r.Desfecho != EdicaoLinhaDG::TEnumDesfechoEdicaoDG::Recusado;
    } catch (...) {
        m_tela.Modelo().AtualizaLinha(indiceLinha);
        TrataExcecaoAtual();
        return false;
    }
}

bool TBarraGradeDG::EditaNumero(int indiceLinha, const QString& numero)
{
    using D = EdicaoLinhaDG::TEnumDesfechoEdicaoDG;
    // Starts as unchanged; the rule's answer or the catch below replaces it.
    D desfecho = D::Inalterado;
    try {
        // The last argument lets the rule open the cow's registration through the entry panel
        // without knowing the panel itself.
        desfecho = EdicaoLinhaDG::EditaNumero(
                       m_tela.Banco(), m_tela.ContextoEntrada(), m_tela.Linhas(), indiceLinha, numero,
                       [this](const QString& n, const QString& i) { return m_tela.PainelEntrada->AbreCadastroMatriz(n, i); })
                       .Desfecho;
    } catch (...) {
        TrataExcecaoAtual();
        // An exception is handled like a refusal, so the line is repainted and the cursor sent
        // back to it.
        desfecho = D::Recusado;
    }
    if (desfecho == D::Inalterado)
        return true;
    // Both a filled and a refused line may differ from what the grid shows, so the row and the
    // totals are refreshed before the two cases part.
    m_tela.Modelo().AtualizaLinha(indiceLinha);
    m_tela.AtualizaTotalizadores();
    if (desfecho == D::Recusado) {
        // The line is blank again, the cursor back on its number once the editor has closed.
        QMetaObject::invokeMethod(
            this,
            [this, chave = m_tela.Linhas().Linha(indiceLinha).CdLoteItemDiagnosticoAnimal] {
                // This runs later from the event queue, when the index may already belong to
                // another row. The line is therefore found again by its key, and nothing happens
                // if it is gone.
                TLinhasDG& linhas = m_tela.Linhas();
                for (int i = 0; i < linhas.Quantidade(); ++i)
                    if (linhas.Linha(i).CdLoteItemDiagnosticoAnimal == chave) {
                        // A line hidden by the filter has no position in the grid, so the cursor
                        // is left where it is.
                        if (m_tela.Modelo().LinhaModelo(i) >= 0) {
                            m_tela.PosicionaNaLinha(i);
                            m_tela.gridDados->setFocus(Qt::OtherFocusReason);
                        }
                        return;
                    }
            },
            Qt::QueuedConnection);
        return false;
    }
    return true;
}

void TBarraGradeDG::AdicionaLinhaEmBranco()
{
    // The entry panel must accept the header's date before a line can be added.
    if (m_tela.Ocupado() || !m_tela.PainelEntrada->ValidaDataCabecalhoDG())
        return;
    TLinhasDG& linhas = m_tela.Linhas();
    TLinhaDG l;
    // The check list item below is created under this same key; without it the model would find no
    // tick and show no box for the line.
    l.CdLoteItemDiagnosticoAnimal = linhas.NovaChaveTemporaria();
    // 0 marks a line whose round has no saved header yet.
    l.CdLoteItemDiagnostico = m_tela.CabecalhoDG().Existe ? m_tela.CabecalhoDG().CdLoteItemDiagnostico : 0;
    l.OrdAux = 1;
    l.AdicionadaEmBranco = true;
    linhas.Acrescenta(l);
    m_tela.CheckList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal));
    // The reload comes after both the row and its tick exist, so the grid never draws one without
    // the other.
    m_tela.Modelo().Recarrega();
    m_tela.AtualizaTotalizadores();
    // Counts the rows shown, which can be none even though a line was just added to the store.
    if (m_tela.Modelo().rowCount() > 0) {
        m_tela.gridDados->setCurrentIndex(m_tela.Modelo().index(0, 2));
        m_tela.gridDados->setFocus(Qt::OtherFocusReason);
    }
}

void TBarraGradeDG::ExcluiLinhas()
{
    if (m_tela.Ocupado() || !m_tela.TelaTotalmenteIniciada())
        return;
    try {
        const auto r = ExclusaoDG::ExcluiLinhas(m_tela.Banco(), m_tela.ContextoEntrada(), m_tela.Linhas(), m_tela.CheckList);
        // When nothing was deleted, the grid keeps its cursor and scroll because no reset is made.
        if (!r.Excluiu)
            return;
        // The header is read again first, so the grid, date field and totals are not refreshed
        // from the one read before the deletion.
        m_tela.RecarregaCabecalho();
        m_tela.Modelo().Recarrega();
        m_tela.HabilitaDataDG();
        m_tela.AtualizaTotalizadores();
    } catch (...) {
        TrataExcecaoAtual();
    }
}

void TBarraGradeDG::FiltraPorNumero(const QString& texto)
{
    // Runs at each change of the text. The store's filter must be set before the reload, because
    // the model takes its rows from the store's display order.
    m_tela.Linhas().Filtra(texto.trimmed());
    m_tela.Modelo().Recarrega();
}

void TBarraGradeDG::AbreResumoAnimal()
{
    if (m_tela.Ocupado())
        return;
    const QString numero = edtBuscaDados->text().trimmed();
    if (numero.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG182")));
        edtBuscaDados->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int cdEstacao = m_tela.DadosLote().CdEstacao;
    int cdAnimal = 0;
    // The loaded rows are searched first, which saves a query. Case is ignored, so "ab12" finds
    // "AB12"; rows without a cow are skipped and the first match wins.
    for (const TLinhaDG& l : m_tela.Linhas().Linhas())
        if (l.CdAnimal > 0 && l.Numero.compare(numero, Qt::CaseInsensitive) == 0) {
            cdAnimal = l.CdAnimal;
            break;
        }
    try {
        // Only a number not found on the screen is looked up in the database, within the batch's
        // season. The query sits inside the try because it can fail.
        if (cdAnimal <= 0)
            if (const auto animal = RetornaAnimal(m_tela.Banco(), numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, cdEstacao))
                cdAnimal = animal->CdAnimal;
        if (cdAnimal <= 0) {
            ExibeMensagem(RetornaMensagem(S("MSG183")));
            return;
        }
        // The current cell is kept and given back by the guard, whether the summary closes
        // normally or throws. The index stays usable only while the model is not reset.
        const QModelIndex atual = m_tela.gridDados->currentIndex();
        m_tela.gridDados->setEnabled(false);
        const auto reabilita = qScopeGuard([&] {
            m_tela.gridDados->setEnabled(true);
            if (atual.isValid())
                m_tela.gridDados->setCurrentIndex(atual);
        });
        MostraResumoAnimal(cdEstacao, cdAnimal);
    } catch (...) {
        TrataExcecaoAtual();
    }
}

void TBarraGradeDG::GeraCsv()
{
    if (m_tela.Ocupado())
        return;
    m_tela.gridDados->setEnabled(false);
    const auto reabilita = qScopeGuard([&] {
        m_tela.gridDados->setEnabled(true);
        // PosicionaNaLinha takes a store index, so shown row 0 is translated first; under a filter
        // it may be, say, store row 7. An empty grid has no row to go to.
        if (m_tela.Modelo().rowCount() > 0)
            m_tela.PosicionaNaLinha(m_tela.Modelo().IndiceLinha(0));
    });
    try {
        // The report receives only a raw pointer. Declared before the report, the data set is
        // destroyed after it.
        const std::unique_ptr<ConjuntoDados> conjunto = ExportacaoDG::ConjuntoDaGrade(m_tela.Linhas(), m_tela.Modelo().Listas());
        TfrmRelatorioDGs relatorio(m_tela.Banco(), &m_tela);
        relatorio.DefineDBDataSet(conjunto.get());
        relatorio.GerarCsv(S("Relatórios de DGs"), S("RelatorioDGs"));
    } catch (...) {
        TrataExcecaoAtual();
    }
}

void TBarraGradeDG::AbreConfiguracoes()
{
    if (m_tela.Ocupado())
        return;
    try {
        // The settings screen tests the reader on a port of its own: the screen's is
        // closed meanwhile.
        if (m_tela.ComPortaSerial)
            m_tela.ComPortaSerial->Close();
        const auto reabre = qScopeGuard([this] {
            // The reader's settings as saved (the program's port has them), a port that
            // could not open before tried with them too.
            if (!m_tela.ComPortaSerial)
                return;
            CopiaConfiguracaoPortaSerial(m_tela.ComPortaSerial);
            m_tela.ComPortaSerial->Open();
        });
        // Declared after the guard, so the settings screen is destroyed before the port is opened
        // again.
        std::unique_ptr<QWidget> tela(CriaTelaPorNome(S("TfrmConfiguracoes")));
        // If no dialog was created nothing is shown, and the guard still reopens the port.
        if (auto* dialogo = qobject_cast<QDialog*>(tela.get())) {
            PreparaFormulario(dialogo);
            dialogo->exec();
        }
    } catch (...) {
        TrataExcecaoAtual();
    }
}

void TBarraGradeDG::RestauraDataRodada()
{
    // Puts the saved round's date back in the field, or empties the field when there is no saved
    // round or its date is not valid.
    const TCabecalhoDG& cabecalho = m_tela.CabecalhoDG();
    m_tela.frameDataDG->edtData->setText(cabecalho.Existe && cabecalho.DtDiagnostico.isValid()
                                             ? FormatoBR::Data(cabecalho.DtDiagnostico)
                                             : QString());
}

void TBarraGradeDG::AtualizaDataDiagnostico()
{
    if (!m_tela.TelaTotalmenteIniciada() || m_tela.Ocupado())
        return;
    QLineEdit* data = m_tela.frameDataDG->edtData;
    QString texto = data->text();
    // The slashes are taken out before the test, so a field holding only "/  /" counts as empty.
    if (texto.remove(QLatin1Char('/')).trimmed().isEmpty()) {
        m_tela.PainelEntrada->frameDataDGAtual->edtData->clear();
        return;
    }
    const QDate nova = m_tela.frameDataDG->GetData();
    const TContextoEntradaDG ctx = m_tela.ContextoEntrada();
    // An invalid date, or the one the round already has, moves nothing; only the list of next
    // phases is loaded again.
    if (!nova.isValid() || (ctx.PossuiCabecalho && ctx.DataCabecalho == nova)) {
        m_tela.CarregaProximasFases();
        return;
    }
    // Kept outside the try because the plan is still needed after validation.
    std::optional<MudancaDataDG::TPlanoMudancaDataDG> plano;
    try {
        m_tela.gridDados->setEnabled(false);
        // The guard belongs to the try block, so the grid is enabled again as soon as validation
        // ends and before the plan is acted on.
        const auto reabilita = qScopeGuard([&] { m_tela.gridDados->setEnabled(true); });
        // With no current cell the row is -1, which gives -1 as the store index too.
        const int atual = m_tela.Modelo().IndiceLinha(m_tela.gridDados->currentIndex().row());
        plano = MudancaDataDG::Valida(m_tela.Banco(), ctx, m_tela.DadosLote(), m_tela.Linhas(), atual, nova);
    } catch (...) {
        TrataExcecaoAtual();
        RestauraDataRodada();
        return;
    }
    // No plan means the change was turned down without an exception: the field is emptied and the
    // round is left as it was.
    if (!plano) {
        data->clear();
        return;
    }
    if (!plano->DataAntiga.isValid()) {
        // No saved round yet: the date is the one the next diagnoses take.
        m_tela.CarregaProximasFases();
        return;
    }
    // The write runs on a connection of its own under the wait frame; the grid follows
    // only what was committed.
    m_tela.Trabalhos->Inicia();
    try {
        ExecutaEmSegundoPlano<MudancaDataDG::TPlanoMudancaDataDG>(
            this, m_tela.Banco(),
            [p = *plano](Conexao& c) {
                // The job works on its own copy of the plan and on the connection it is given, and
                // does not touch the screen's widgets or rows.
                MudancaDataDG::Grava(c, p);
                return p;
            },
            [this](MudancaDataDG::TPlanoMudancaDataDG p) {
                // The rows in memory take the new date only here, after the write succeeded, so a
                // failed write leaves them as they were.
                MudancaDataDG::AplicaNaGrade(m_tela.Linhas(), p);
                // Each Inicia needs one Termina: here, in the failure callback, or in the outer
                // catch.
                m_tela.Trabalhos->Termina();
                // The date is already saved at this point, so a failure to read the header is
                // reported and the rest of the screen is still refreshed.
                try {
                    m_tela.RecarregaCabecalho();
                } catch (...) {
                    TrataExcecaoAtual();
                }
                m_tela.PainelEntrada->frameDataDGAtual->edtData->setText(FormatoBR::Data(p.DataNova));
                m_tela.Modelo().Recarrega();
                m_tela.AtualizaTotalizadores();
                m_tela.CarregaProximasFases();
                // The reload dropped the current cell, so the cursor goes to the first row shown,
                // if there is one.
                if (m_tela.Modelo().rowCount() > 0)
                    m_tela.PosicionaNaLinha(m_tela.Modelo().IndiceLinha(0));
            },
            [this](std::exception_ptr falha) {
                m_tela.Trabalhos->Termina();
                // The field still shows the date that could not be saved; it goes back to the one
                // in the header.
                RestauraDataRodada();
                try {
                    // Thrown again because TrataExcecaoAtual works on the exception being handled,
                    // not on a stored pointer.
                    std::rethrow_exception(falha);
                } catch (...) {
                    TrataExcecaoAtual();
                }
            });
    } catch (...) {
        // Covers an exception thrown while the job is being started.
        m_tela.Trabalhos->Termina();
        RestauraDataRodada();
        TrataExcecaoAtual();
    }
}
