/*
 * Runs one exchange with the web as a chain of steps on the event loop, each started by a timer or
 * by the answer to the step before. Pede sends the requests of the steps and Executa runs what
 * follows, while m_geracao voids whatever belongs to an ended action and m_pausas holds work back.
 * Once the web has given the exchange a code, an error poll takes turns with the steps. Failures
 * meet in FinalizaComErro, and endings pass through Reinicia, which also sets the work folder and
 * so has to run before the first Inicia.
 */
#include "TSincronizacaoWeb.h"

#include "ConflitosSincronizacao.h"
#include "IExportadorLog.h"
#include "IRecebimentoScript.h"
#include "TExportadorLogXml.h"
#include "TClienteWeb.h"
#include "ZipWeb.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/registros/TFazenda.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/inicio/UrlsServico.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Shared by all exchanges and read again at each timer start, so a change takes effect from the
// next wait.
int g_intervaloConsulta = TSincronizacaoWeb::IntervaloConsulta;

const QString ErroDesktop = QStringLiteral("ERRO_DESKTOP");
const QString StatusAguardandoWeb = QStringLiteral("Aguardando o processamento da base de dados no Harvoli IATF Web");

// What a failure says, for the message that ends the exchange.
QString TextoDaFalhaAtual()
{
    // Rethrows the exception being handled, so this may be called only from inside a catch block;
    // elsewhere the bare throw would end the program.
    try {
        throw;
    } catch (const ExcecaoSistema& falha) {
        return falha.Mensagem();
    } catch (const std::exception& falha) {
        return QString::fromUtf8(falha.what());
    } catch (...) {
        return {};
    }
}

} // namespace

void TSincronizacaoWeb::DefineIntervaloConsultaTeste(int ms)
{
    g_intervaloConsulta = ms > 0 ? ms : IntervaloConsulta;
}

QString TSincronizacaoWeb::ComSincronizacao(const QString& url, int cdsincronizacao)
{
    // Starts with "&", so `url` must already carry a query. Code 12 adds
    // "&sincronizacao.cdsincronizacao=12".
    return url + QStringLiteral("&sincronizacao.cdsincronizacao=") + QString::number(cdsincronizacao);
}

TSincronizacaoWeb::TSincronizacaoWeb(TClienteWeb& cliente, QObject* parent) : QObject(parent), m_cliente(cliente)
{
    for (QTimer* timer : {&m_timerInicio, &m_timerResultado, &m_timerErro}) {
        // A timer fires once and is started again by the code that handled the answer, so a slow
        // answer cannot make questions pile up.
        timer->setSingleShot(true);
        timer->setInterval(g_intervaloConsulta);
    }
    connect(&m_timerInicio, &QTimer::timeout, this, [this] { Executa([this] { TiqueInicio(); }); });
    connect(&m_timerResultado, &QTimer::timeout, this, [this] { Executa([this] { TiqueResultado(); }); });
    // This tick does not go through Executa: during a pause it should leave a mark that the poll
    // is due, not a postponed action.
    connect(&m_timerErro, &QTimer::timeout, this, [this] { TiqueErro(); });
}

TSincronizacaoWeb::~TSincronizacaoWeb()
{
    // The client is not owned, so its requests are cancelled only while this object has an
    // exchange or a request under way.
    if (m_sincronizando || m_emRequisicao)
        m_cliente.CancelaTodas();
    ++m_geracao;
    m_conexao.Fecha();
    if (m_fechouAplicacao) {
        // An exception must not leave a destructor.
        try {
            ReabreConexaoAplicacao();
        } catch (...) {
        }
    }
}

// --- the machinery ------------------------------------------------------------------

void TSincronizacaoWeb::Pede(const QString& url, Continuacao continua, TipoPedido tipo, const QString& arquivo)
{
    // The generation at the time of asking. It is compared twice: before sending, because the
    // request may first wait behind an error check, and when the answer comes, because the
    // exchange may have been reset or ended meanwhile.
    const quint64 geracao = m_geracao;
    auto envia = [this, url, continua = std::move(continua), tipo, arquivo, geracao] {
        if (geracao != m_geracao)
            return;
        // Marks the line as busy, so that an error tick in this time is noted as due and not sent
        // alongside.
        m_emRequisicao = true;
        auto fim = [this, continua, geracao](const TRespostaWeb& resposta) {
            if (geracao != m_geracao)
                return;
            m_emRequisicao = false;
            // The answer goes through Executa, so one that arrives while a message is open waits
            // until the pause is over.
            Executa([continua, resposta] { continua(resposta); });
        };
        switch (tipo) {
        case TipoPedido::Texto:
            m_cliente.Get(url, QByteArrayLiteral("text/html"), fim);
            break;
        case TipoPedido::Arquivo:
            m_cliente.GetParaArquivo(url, arquivo, fim);
            break;
        case TipoPedido::Envio:
            m_cliente.EnviaArquivo(url, arquivo, fim);
            break;
        }
    };
    // Without a code there is nothing the web could be asked about, so the request goes out
    // directly.
    if (m_erroDevido && m_cdsincronizacao != 0) {
        // The error poll's turn came during the step before: it goes first.
        m_aposVerificacaoErro = std::move(envia);
        VerificaErro();
        return;
    }
    envia();
}

void TSincronizacaoWeb::Executa(std::function<void()> acao)
{
    const quint64 geracao = m_geracao;
    // The generation is tested when the action runs, not when it is queued: an action postponed by
    // a pause is dropped if the exchange ended before the pause did.
    auto guardada = [this, geracao, acao = std::move(acao)] {
        if (geracao == m_geracao)
            acao();
    };
    if (m_pausas > 0) {
        m_adiados.append(std::move(guardada));
        return;
    }
    guardada();
    // The action may have ended without a new request, for instance by starting a timer; a poll
    // that fell due meanwhile gets its turn here.
    VerificaErroDevido();
}

void TSincronizacaoWeb::ExecutaAdiados()
{
    // The pause count is read again for each action because an action may itself open a message
    // and pause. The action leaves the list before it runs, since it may clear or extend that
    // list.
    while (m_pausas == 0 && !m_adiados.isEmpty()) {
        const std::function<void()> acao = m_adiados.takeFirst();
        acao();
    }
    VerificaErroDevido();
}

void TSincronizacaoWeb::Pausa()
{
    // Pauses are counted so that they can nest: with a job and a message both pausing, the count
    // goes 1, 2, then 1 when the message closes, and work stays held until the job calls Retoma
    // too.
    ++m_pausas;
}

void TSincronizacaoWeb::Retoma()
{
    // Cancela sets the count to zero, so the code that paused earlier can still arrive here with
    // nothing left to release.
    if (m_pausas == 0)
        return;
    if (--m_pausas == 0)
        // From the event loop: never inside the code that paused.
        QTimer::singleShot(0, this, [this] { ExecutaAdiados(); });
}

void TSincronizacaoWeb::VerificaErroDevido()
{
    // The poll needs a free line, no pause, an armed poll and a code. If one is lacking the mark
    // stays, and a later step tries again.
    if (m_erroDevido && !m_emRequisicao && m_pausas == 0 && m_erroArmado && m_cdsincronizacao != 0)
        VerificaErro();
}

void TSincronizacaoWeb::TiqueErro()
{
    if (!m_erroArmado)
        return;
    // Requests go one at a time. The timer is not restarted here: VerificaErro does that once the
    // late check has been answered.
    if (m_emRequisicao || m_pausas > 0) {
        m_erroDevido = true;
        return;
    }
    VerificaErro();
}

void TSincronizacaoWeb::VerificaErro()
{
    m_erroDevido = false;
    m_emRequisicao = true;
    // Goes to the client directly and not through Pede, which would put the check behind itself.
    // m_cdsincronizacao must be set.
    const quint64 geracao = m_geracao;
    m_cliente.Get(ComSincronizacao(UrlsServico().UrlVerificaErro, m_cdsincronizacao), QByteArrayLiteral("text/html"),
                  [this, geracao](const TRespostaWeb& resposta) {
                      if (geracao != m_geracao)
                          return;
                      m_emRequisicao = false;
                      Executa([this, resposta] {
                          // An unanswered check ends the exchange just as a reported error does.
                          // Both go through FinalizaComErro, which also discards the step waiting
                          // in m_aposVerificacaoErro.
                          if (!resposta.Respondeu) {
                              FinalizaComErro(ErroDesktop, resposta.Erro);
                              return;
                          }
                          if (resposta.Verdadeiro()) {
                              FinalizaComErro(QStringLiteral("ERRO_WEB"));
                              return;
                          }
                          // The next interval counts from this answer, so two timed checks cannot
                          // overlap.
                          if (m_erroArmado)
                              m_timerErro.start(g_intervaloConsulta);
                          // The slot is emptied before the step runs, because that step may send a
                          // request or ask for a check that fills it again.
                          if (const std::function<void()> proximo = std::exchange(m_aposVerificacaoErro, {}))
                              proximo();
                      });
                  });
}

bool TSincronizacaoWeb::ExecutaLocal(const std::function<void()>& passo)
{
    // Runs local work that may throw, so that no exception reaches the event loop. On false the
    // exchange is already being ended, and the caller has to return without starting another step.
    try {
        passo();
        return true;
    } catch (...) {
        // The text is taken while the exception is still being handled; the connection is closed
        // next, because the ending may reopen the application's own connection to the same file.
        const QString motivo = TextoDaFalhaAtual();
        m_conexao.Fecha();
        FinalizaComErro(ErroDesktop, motivo);
        return false;
    }
}

void TSincronizacaoWeb::Status(const QString& chaveOuTexto)
{
    emit statusMudou(RetornaMensagem(chaveOuTexto));
}

TBotaoMensagem TSincronizacaoWeb::Pergunta(const QString& texto, TBotoesMensagem botoes)
{
    // Nothing of the exchange runs while the user reads.
    Pausa();
    TBotaoMensagem resposta = TBotaoMensagem::Nenhum;
    try {
        // "Yes" is the default button when it is offered, otherwise "Ok".
        resposta = ExibeMensagem(texto, botoes, botoes.testFlag(TBotaoMensagem::Sim) ? TBotaoMensagem::Sim
                                                                                     : TBotaoMensagem::Ok);
    } catch (...) {
        // Without this a failing message box would leave the exchange paused for good.
        Retoma();
        throw;
    }
    Retoma();
    return resposta;
}

void TSincronizacaoWeb::MarcaListaFazendas(int cdsincronizacao)
{
    // Keeps the list in memory in step with CDULTSINCRONIZACAOSEMSUCESSO in the farm file; 0
    // stands for the NULL written there. A missing list or an unlisted farm is passed over.
    if (ListaFazendas && ListaFazendas->ExisteNumeroFazenda(m_cdfazenda) >= 0)
        ListaFazendas->GetFazenda(m_cdfazenda)->SetUltimaSincronizacaoMalSucedida(cdsincronizacao);
}

QString TSincronizacaoWeb::ArquivoFazenda() const
{
    return LocalizaArquivoFazenda(m_cdfazenda);
}

bool TSincronizacaoWeb::ExisteArquivoFazenda() const
{
    // After a reset the farm code is 0, which is no farm, so no path is looked up for it.
    return m_cdfazenda > 0 && QFileInfo(ArquivoFazenda()).isFile();
}

void TSincronizacaoWeb::AbreConexaoFazenda(const QString& caminho)
{
    // The connection is closed before it is pointed at another file, so callers may come here with
    // one still open. An empty path means the farm's own file.
    m_conexao.Fecha();
    AplicaConfiguracaoConexao(m_conexao, caminho.isEmpty() ? ArquivoFazenda() : caminho);
    m_conexao.Abre();
}

void TSincronizacaoWeb::FechaConexaoAplicacao()
{
    if (!dtmPrincipal)
        return;
    Conexao& aplicacao = dtmPrincipal->SQLConnection;
    if (!aplicacao.Conectado())
        return;
    // Several steps call this. The file is noted at the first closing since the last reopening, so
    // a later call does not replace it. An empty name means the application was not using this
    // connection for its farm.
    if (!m_fechouAplicacao)
        m_arquivoAplicacao = ConexaoFazenda == &aplicacao ? aplicacao.Banco() : QString();
    m_fechouAplicacao = true;
    aplicacao.Fecha();
}

void TSincronizacaoWeb::ReabreConexaoAplicacao()
{
    if (!m_fechouAplicacao)
        return;
    // Cleared before the attempt, so a file that will not open is tried once and not again by each
    // later ending.
    m_fechouAplicacao = false;
    const QString arquivo = std::exchange(m_arquivoAplicacao, QString());
    // Nothing is reopened when no farm was open before or when something else has connected in the
    // meantime.
    if (!dtmPrincipal || arquivo.isEmpty() || dtmPrincipal->SQLConnection.Conectado())
        return;
    try {
        ReabreConexaoFazenda(arquivo);
    } catch (...) {
        // The main window's next load tells what is wrong with the farm.
    }
}

void TSincronizacaoWeb::RemoveArquivosTrabalho()
{
    // QDir takes an empty path as the current directory, and files there must not be removed.
    if (m_pastaTemp.isEmpty())
        return;
    const QDir pasta(m_pastaTemp);
    QStringList nomes{QStringLiteral("log.xml"),
                      QStringLiteral("log.zip"),
                      QStringLiteral("inconsistencias_unique.zip"),
                      QStringLiteral("inconsistencias_unique.txt"),
                      QStringLiteral("sqls.zip"),
                      QStringLiteral("sqls.sql")};
    // These names hold the farm's code, so Reinicia has to call this before it sets m_cdfazenda to
    // zero.
    if (m_cdfazenda > 0)
        nomes << QStringLiteral("BOVITRAK_%1_ENVIO.fdb").arg(m_cdfazenda)
              << QStringLiteral("BOVITRAK_%1_ENVIO.zip").arg(m_cdfazenda);
    for (const QString& nome : nomes)
        QFile::remove(pasta.filePath(nome));
}

// --- what the script's receipt drives ------------------------------------------------

void TSincronizacaoWeb::AtualizaStatus(const QString& chaveOuTexto)
{
    Status(chaveOuTexto);
}

void TSincronizacaoWeb::RecebeArquivo(const QString& url, const QString& destino,
                                      std::function<void(const TRespostaWeb&)> continua)
{
    // Takes the same way as the exchange's own requests, so pauses, the due error check and the
    // dropping of late answers apply to the script's download too.
    Pede(url, std::move(continua), TipoPedido::Arquivo, destino);
}

void TSincronizacaoWeb::BloqueiaCancelamento()
{
    // Holds until Reinicia; from here PodeCancelar answers false.
    m_cancelamentoBloqueado = true;
    emit cancelamentoPermitido(false);
}

void TSincronizacaoWeb::MostraProgresso(int valor)
{
    emit progressoMudou(valor);
}

void TSincronizacaoWeb::PausaAnimacao()
{
    emit animacaoPausada();
}

void TSincronizacaoWeb::VerificaErroWeb(std::function<void()> continua)
{
    // With no poll armed there is nothing to ask, and `continua` runs at once, inside this call.
    if (!m_erroArmado || m_cdsincronizacao == 0) {
        continua();
        return;
    }
    // This check takes the place of the timed one, and a good answer starts the timer again. If
    // the web reports an error or gives no answer, `continua` does not run.
    m_timerErro.stop();
    m_aposVerificacaoErro = std::move(continua);
    VerificaErro();
}

// --- reset, start, cancel, ends -----------------------------------------------------

void TSincronizacaoWeb::Reinicia()
{
    // Raised before the requests are cancelled, so a callback that fires during the cancelling
    // already belongs to the past.
    ++m_geracao;
    m_cliente.CancelaTodas();
    m_adiados.clear();
    m_conexao.Fecha();
    for (QTimer* timer : {&m_timerInicio, &m_timerResultado, &m_timerErro}) {
        timer->stop();
        timer->setInterval(g_intervaloConsulta);
    }
    m_erroArmado = false;
    m_erroDevido = false;
    m_emRequisicao = false;
    m_aposVerificacaoErro = {};
    // The order matters: the files are found by m_cdfazenda, which is cleared below, and the
    // exchange's connection is closed before the application's is opened again.
    RemoveArquivosTrabalho();
    ReabreConexaoAplicacao();
    // Remembered so that the change is announced only if an exchange was running; `reiniciada` is
    // sent in either case.
    const bool estava = m_sincronizando;
    m_sincronizando = false;
    m_possuiLog = false;
    m_cdfazenda = 0;
    m_cdsincronizacao = 0;
    m_codigosLogItens.clear();
    m_arrayCodLogItens.clear();
    m_etapa = TEtapa::Parada;
    m_cancelamentoBloqueado = false;
    // Worked out at each reset, so a changed data folder is followed.
    const QString dados = dtmPrincipal ? dtmPrincipal->DiretorioDados() : RetornaDiretorioDados();
    m_pastaTemp = QDir::fromNativeSeparators(dados) + QStringLiteral("/temp");
    QDir().mkpath(m_pastaTemp);
    // The signals come last, so their receivers find the state already cleared. Receipt code
    // relies on `reiniciada` to remove its copy of the database.
    if (estava)
        emit sincronizandoMudou(false);
    emit reiniciada();
}

void TSincronizacaoWeb::Inicia(int cdfazenda)
{
    // A second start during an exchange is ignored. The first question to the web comes one
    // interval later, not at once.
    if (m_sincronizando)
        return;
    m_possuiSincronizacaoPendente = false;
    m_cdfazenda = cdfazenda;
    m_sincronizando = true;
    m_etapa = TEtapa::AguardandoInicio;
    emit sincronizandoMudou(true);
    Status(QStringLiteral("MSG143"));
    m_timerInicio.start(g_intervaloConsulta);
}

bool TSincronizacaoWeb::PodeCancelar() const
{
    // An exchange that is already ending must not be ended a second time.
    return m_sincronizando && !m_cancelamentoBloqueado && m_etapa != TEtapa::Finalizando
           && m_etapa != TEtapa::Cancelando;
}

void TSincronizacaoWeb::Cancela(std::function<void()> aoTerminar)
{
    // PodeCancelar is not asked here; that is for the caller. From this line on, late answers and
    // postponed actions of the exchange are void.
    ++m_geracao;
    m_cliente.CancelaTodas();
    m_adiados.clear();
    // A message still open calls Retoma later; that call finds zero and does nothing.
    m_pausas = 0;
    for (QTimer* timer : {&m_timerInicio, &m_timerResultado, &m_timerErro})
        timer->stop();
    m_erroArmado = false;
    m_erroDevido = false;
    m_emRequisicao = false;
    m_aposVerificacaoErro = {};
    m_conexao.Fecha();
    ReabreConexaoAplicacao();
    m_etapa = TEtapa::Cancelando;
    // Without a code the web knows of no exchange to cancel, so the reset is enough.
    if (m_cdsincronizacao == 0) {
        Reinicia();
        aoTerminar();
        return;
    }
    // Taken after the count was raised, so this request's own answer still counts. It goes
    // straight to the client, outside the machinery just stopped.
    const quint64 geracao = m_geracao;
    m_cliente.Get(ComSincronizacao(UrlsServico().UrlAlteraSituacao, m_cdsincronizacao)
                      + QStringLiteral("&situacaoSincronizacao=CANCELADA_DESKTOP"),
                  QByteArrayLiteral("text/html"), [this, geracao, aoTerminar](const TRespostaWeb& resposta) {
                      if (geracao != m_geracao)
                          return;
                      if (!resposta.Respondeu) {
                          // If the web could not be told, the user gets the error message first,
                          // and `aoTerminar` runs after it.
                          FinalizaComErro(ErroDesktop, resposta.Erro, aoTerminar);
                          return;
                      }
                      Reinicia();
                      aoTerminar();
                  });
}

void TSincronizacaoWeb::FinalizaComErro(const QString& estado, const QString& motivo, std::function<void()> depois)
{
    // Nothing more of the action under way runs.
    ++m_geracao;
    // Ends a failed exchange in a fixed order: stop the work, tell the web, show MSG150, reset,
    // then run `depois`. `motivo` may be empty, and then the message stands alone.
    m_cliente.CancelaTodas();
    m_adiados.clear();
    for (QTimer* timer : {&m_timerInicio, &m_timerResultado, &m_timerErro})
        timer->stop();
    m_erroArmado = false;
    m_erroDevido = false;
    m_emRequisicao = false;
    m_aposVerificacaoErro = {};
    m_conexao.Fecha();
    // Bars a cancel while the web is being told and while the message is open.
    m_etapa = TEtapa::Finalizando;
    ReabreConexaoAplicacao();
    auto termina = [this, motivo, depois] {
        QString texto = RetornaMensagem(QStringLiteral("MSG150"));
        if (!motivo.isEmpty())
            texto += u'\r' + motivo;
        Pergunta(texto, TBotaoMensagem::Ok);
        Reinicia();
        if (depois)
            depois();
    };
    // The failure came before the web gave a code, for example while one was being asked for, so
    // there is nothing to report.
    if (m_cdsincronizacao == 0) {
        termina();
        return;
    }
    const quint64 geracao = m_geracao;
    // Whether this arrives makes no difference: the message follows either way. Treating a failure
    // here as an error would lead back into this method.
    m_cliente.Get(ComSincronizacao(UrlsServico().UrlAlteraSituacao, m_cdsincronizacao)
                      + QStringLiteral("&situacaoSincronizacao=") + estado,
                  QByteArrayLiteral("text/html"), [this, geracao, termina](const TRespostaWeb&) {
                      if (geracao == m_geracao)
                          termina();
                  });
}

void TSincronizacaoWeb::ConcluiSincronizacao(std::function<void(const TRespostaWeb&)> aoTerminar)
{
    // The local records come first. If one of them throws, the web is not told and the exception
    // goes to the caller, which has to handle it.
    ExecutaSQL(ConexaoGeralAtual(), QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = :C"),
               {{QStringLiteral("C"), m_cdfazenda}});
    DescartaListaFazendas();
    Pede(ComSincronizacao(UrlsServico().UrlAlteraSituacao, m_cdsincronizacao)
             + QStringLiteral("&situacaoSincronizacao=CONCLUIDA"),
         std::move(aoTerminar));
}

// --- the steps ------------------------------------------------------------------------

void TSincronizacaoWeb::TiqueInicio()
{
    // A tick held back by a pause can run after the stage has moved on.
    if (m_etapa != TEtapa::AguardandoInicio)
        return;
    Pede(UrlsServico().UrlVerificaInicioSincronizacao, [this](const TRespostaWeb& resposta) {
        if (!resposta.Respondeu) {
            FinalizaComErro(ErroDesktop, resposta.Erro);
            return;
        }
        if (!resposta.Verdadeiro()) {
            // Not ready yet: wait another interval and ask again, with no limit on the number of
            // tries.
            m_timerInicio.start(g_intervaloConsulta);
            return;
        }
        VerificaSincronizacaoAnterior();
    });
}

void TSincronizacaoWeb::VerificaSincronizacaoAnterior()
{
    m_etapa = TEtapa::Preparando;
    int anterior = 0;
    // A farm without a file cannot have an unfinished exchange, so `anterior` stays 0 and a new
    // one is created.
    if (ExisteArquivoFazenda()) {
        const bool leu = ExecutaLocal([this, &anterior] {
            // The farm file is used by one of the two connections at a time: the application's is
            // closed before the exchange opens its own, and reopened after that is closed.
            FechaConexaoAplicacao();
            AbreConexaoFazenda();
            // The structure is brought up to date before the column is read, as an older file may
            // not have it.
            AtualizaBanco(m_conexao, eibBancoFazenda);
            anterior = ConsultaValor(m_conexao, QStringLiteral("FAZENDA"), QStringLiteral("CDULTSINCRONIZACAOSEMSUCESSO"))
                           .toInt();
            // NULL in the column reads as 0, which counts as no earlier exchange.
            m_conexao.Fecha();
            ReabreConexaoAplicacao();
        });
        if (!leu)
            return;
    }
    m_possuiSincronizacaoPendente = anterior > 0;
    if (anterior <= 0) {
        CriaSincronizacao();
        return;
    }
    Pede(ComSincronizacao(UrlsServico().UrlVerificaMergeConcluido, anterior), [this, anterior](const TRespostaWeb& merge) {
        if (!merge.Respondeu) {
            FinalizaComErro(ErroDesktop, merge.Erro);
            return;
        }
        // m_possuiSincronizacaoPendente stays true on this path, and that is what makes
        // ContaAlteracoes skip EnviaLog.
        if (merge.Verdadeiro()) {
            // That log is merged: only its result is missing, it is not sent again.
            CriaSincronizacao();
            return;
        }
        Pede(ComSincronizacao(UrlsServico().UrlRetornaUltimaSituacao, anterior), [this](const TRespostaWeb& situacao) {
            if (!situacao.Respondeu) {
                FinalizaComErro(ErroDesktop, situacao.Erro);
                return;
            }
            static const QStringList encerradas{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3"),
                                                QStringLiteral("4")};
            // The answer must match one of these texts exactly, with nothing trimmed. Another
            // answer means the earlier exchange is not over, so this one is given up before the
            // user is told.
            if (!encerradas.contains(situacao.Texto())) {
                Reinicia();
                Pergunta(RetornaMensagem(QStringLiteral("MSG178")), TBotaoMensagem::Ok);
                return;
            }
            // The earlier exchange ended without a merge, so its mark is removed from the file
            // first and then from the list. It stays removed even if the user declines to go on.
            const bool limpou = ExecutaLocal([this] {
                AbreConexaoFazenda();
                ExecutaSQL(m_conexao, QStringLiteral("UPDATE FAZENDA SET CDULTSINCRONIZACAOSEMSUCESSO = NULL"));
                m_conexao.Fecha();
            });
            if (!limpou)
                return;
            MarcaListaFazendas(0);
            if (Pergunta(RetornaMensagem(QStringLiteral("MSG217")), TBotaoMensagem::Sim | TBotaoMensagem::Nao)
                != TBotaoMensagem::Sim) {
                Reinicia();
                return;
            }
            // Cleared so that the log, which was not merged, is sent in this exchange.
            m_possuiSincronizacaoPendente = false;
            CriaSincronizacao();
        });
    });
}

void TSincronizacaoWeb::CriaSincronizacao()
{
    Pede(UrlsServico().UrlCriaSincronizacao + QStringLiteral("&fazenda.cdfazenda=") + QString::number(m_cdfazenda),
         [this](const TRespostaWeb& resposta) {
             if (!resposta.Respondeu) {
                 FinalizaComErro(ErroDesktop, resposta.Erro);
                 return;
             }
             bool ok = false;
             const int codigo = resposta.Texto().trimmed().toInt(&ok, 10);
             // An answer that is not a whole number ends the exchange while the code is still 0,
             // so the failure is shown without a report to the web.
             if (!ok) {
                 FinalizaComErro(ErroDesktop,
                                 QStringLiteral("O serviço web não informou o código da sincronização."));
                 return;
             }
             // From here failures are reported to the web under this code, and the error poll can
             // run.
             m_cdsincronizacao = codigo;
             m_erroArmado = true;
             m_timerErro.start(g_intervaloConsulta);
             EnviaDados();
         });
}

void TSincronizacaoWeb::EnviaDados()
{
    // Closed so that the file can be copied below; it stays closed until the exchange ends.
    FechaConexaoAplicacao();
    // With no local database there is nothing to upload and no log to count, so the script is
    // requested directly.
    if (!ExisteArquivoFazenda()) {
        GeraSQLs();
        return;
    }
    const QDir pasta(m_pastaTemp);
    const QString copia = pasta.filePath(QStringLiteral("BOVITRAK_%1_ENVIO.fdb").arg(m_cdfazenda));
    const QString zip = pasta.filePath(QStringLiteral("BOVITRAK_%1_ENVIO.zip").arg(m_cdfazenda));
    // Holds its own copies of the paths, because it is used again when the upload is answered,
    // after this method has returned.
    auto remove = [copia, zip] {
        QFile::remove(copia);
        QFile::remove(zip);
    };
    const bool preparou = ExecutaLocal([&] {
        try {
            QFile::remove(copia);
            CopiaArquivo(ArquivoFazenda(), copia);
            // Farm 7 is copied to BOVITRAK_7_ENVIO.fdb, but the entry in the zip is called
            // BOVITRAK_7.fdb. The copy is dropped at once, since just the zip is uploaded.
            CompactaArquivoWeb(copia, QStringLiteral("BOVITRAK_%1.fdb").arg(m_cdfazenda), zip);
            QFile::remove(copia);
        } catch (...) {
            remove();
            // The files are cleared first, then the exception goes on to ExecutaLocal, which ends
            // the exchange.
            throw;
        }
    });
    if (!preparou)
        return;
    Pede(ComSincronizacao(UrlsServico().UrlEnviaBancoDados, m_cdsincronizacao),
         [this, remove](const TRespostaWeb& resposta) {
             // The zip is of no more use whether or not the upload was answered.
             remove();
             if (!resposta.Respondeu) {
                 FinalizaComErro(ErroDesktop, resposta.Erro);
                 return;
             }
             ContaAlteracoes();
         },
         TipoPedido::Envio, zip);
}

void TSincronizacaoWeb::ContaAlteracoes()
{
    int total = 0;
    const bool contou = ExecutaLocal([this, &total] {
        AbreConexaoFazenda();
        // Unsent items plus LOG rows with OPERACAO 2, which count even when they have no items: 3
        // items and 2 such rows give 5.
        QSqlQuery consulta = m_conexao.Consulta(QStringLiteral(
            "SELECT COUNT(*) + (SELECT COUNT(*) FROM LOG WHERE OPERACAO = 2) AS TOTAL FROM LOGITEM WHERE ENVIADOWEB = 0"));
        total = consulta.next() ? consulta.value(0).toInt() : 0;
        // Releases the query's hold on the connection before it is closed.
        consulta = QSqlQuery();
        m_conexao.Fecha();
    });
    if (!contou)
        return;
    // Set from the count alone: it stays true when the log is not sent because an earlier exchange
    // is pending, and the rebuild later reads it.
    m_possuiLog = total > 0;
    if (m_possuiLog && !m_possuiSincronizacaoPendente)
        EnviaLog();
    else
        GeraSQLs();
}

void TSincronizacaoWeb::EnviaLog()
{
    Status(QStringLiteral("Enviando base de dados local para o Harvoli IATF Web"));
    const QDir pasta(m_pastaTemp);
    const QString xml = pasta.filePath(QStringLiteral("log.xml"));
    const QString zip = pasta.filePath(QStringLiteral("log.zip"));
    auto remove = [xml, zip] {
        QFile::remove(xml);
        QFile::remove(zip);
    };
    const bool preparou = ExecutaLocal([&] {
        try {
            remove();
            IExportadorLog* exportador = ExportadorLog();
            if (!exportador)
                throw ErroParaUsuario(QStringLiteral("O registro de alterações da fazenda não pode ser exportado."));
            AbreConexaoFazenda();
            // The codes are kept, whole and in chunks, because RecebeInconsistencias needs them if
            // the web reports conflicts.
            m_codigosLogItens = exportador->ExportaLog(m_conexao, xml);
            m_arrayCodLogItens = DivideCodigosLogItens(m_codigosLogItens);
            // The file is closed while the log is compressed and opened again for the mark.
            m_conexao.Fecha();
            CompactaArquivoWeb(xml, QStringLiteral("log.xml"), zip);
            // The mark goes in before the upload: an exchange that dies now is checked
            // with the web by the next one.
            AbreConexaoFazenda();
            ExecutaSQL(m_conexao, QStringLiteral("UPDATE FAZENDA SET CDULTSINCRONIZACAOSEMSUCESSO = :C"),
                       {{QStringLiteral("C"), m_cdsincronizacao}});
            m_conexao.Fecha();
        } catch (...) {
            remove();
            throw;
        }
    });
    if (!preparou)
        return;
    // Follows the file: the list is changed only once the mark has been stored there.
    MarcaListaFazendas(m_cdsincronizacao);
    Pede(ComSincronizacao(UrlsServico().UrlAdicionaFilaMerge, m_cdsincronizacao),
         [this, remove](const TRespostaWeb& resposta) {
             remove();
             if (!resposta.Respondeu) {
                 FinalizaComErro(ErroDesktop, resposta.Erro);
                 return;
             }
             // The upload itself queues the merge, so this path goes straight to waiting and does
             // not call GeraSQLs.
             m_etapa = TEtapa::AguardandoResultado;
             m_timerResultado.start(g_intervaloConsulta);
             Status(StatusAguardandoWeb);
         },
         TipoPedido::Envio, zip);
}

void TSincronizacaoWeb::GeraSQLs()
{
    Status(StatusAguardandoWeb);
    Pede(ComSincronizacao(UrlsServico().UrlGeraSQLs, m_cdsincronizacao), [this](const TRespostaWeb& resposta) {
        if (!resposta.Respondeu) {
            FinalizaComErro(ErroDesktop, resposta.Erro);
            return;
        }
        // The stage changes only once the web has accepted the request; result ticks before that
        // would be ignored.
        m_etapa = TEtapa::AguardandoResultado;
        m_timerResultado.start(g_intervaloConsulta);
    });
}

void TSincronizacaoWeb::TiqueResultado()
{
    if (m_etapa != TEtapa::AguardandoResultado)
        return;
    // Conflicts are asked about first, and the script only when there are none. If neither is
    // ready the timer starts again, so one round costs two requests.
    Pede(ComSincronizacao(UrlsServico().UrlVerificaInconsistenciasUnique, m_cdsincronizacao),
         [this](const TRespostaWeb& conflitos) {
             if (!conflitos.Respondeu) {
                 FinalizaComErro(ErroDesktop, conflitos.Erro);
                 return;
             }
             if (conflitos.Verdadeiro()) {
                 RecebeInconsistencias();
                 return;
             }
             Pede(ComSincronizacao(UrlsServico().UrlVerificaRecebimentoSQLs, m_cdsincronizacao),
                  [this](const TRespostaWeb& script) {
                      if (!script.Respondeu) {
                          FinalizaComErro(ErroDesktop, script.Erro);
                          return;
                      }
                      if (script.Verdadeiro()) {
                          RecebeLogoRelatorio();
                          return;
                      }
                      m_timerResultado.start(g_intervaloConsulta);
                  });
         });
}

void TSincronizacaoWeb::RecebeInconsistencias()
{
    m_etapa = TEtapa::RecebendoConflitos;
    // Empty when this exchange sent no log, and then no item needs changing.
    if (!m_arrayCodLogItens.isEmpty()) {
        // The items this exchange exported count as unsent again.
        const bool marcou = ExecutaLocal([this] {
            AbreConexaoFazenda();
            {
                // The groups are changed together or not at all. The inner block ends the guard
                // before the connection is closed.
                TransacaoGuard transacao(m_conexao);
                // One statement per chunk keeps the length of the IN list within the bound set by
                // DivideCodigosLogItens.
                for (const TListaChaves& grupo : m_arrayCodLogItens)
                    ExecutaSQL(m_conexao, QStringLiteral("UPDATE LOGITEM SET ENVIADOWEB = 0 WHERE CDLOGITEM IN (%1)")
                                              .arg(TextoListaChaves(grupo)));
                transacao.Confirma();
            }
            m_conexao.Fecha();
        });
        if (!marcou)
            return;
    }
    const QDir pasta(m_pastaTemp);
    const QString zip = pasta.filePath(QStringLiteral("inconsistencias_unique.zip"));
    const QString texto = pasta.filePath(QStringLiteral("inconsistencias_unique.txt"));
    Pede(ComSincronizacao(UrlsServico().UrlRecebeInconsistenciasUnique, m_cdsincronizacao),
         [this, zip, texto](const TRespostaWeb& resposta) {
             QList<QStringList> conflitos;
             // An empty text stands for success below, which is why an exception without a message
             // gets a general one.
             QString falha;
             if (!resposta.Respondeu) {
                 falha = resposta.Erro;
             } else {
                 try {
                     ExtraiEntradaWeb(zip, QStringLiteral("inconsistencias_unique.txt"), texto, LimiteArquivoConflitos);
                     QFile arquivo(texto);
                     if (!arquivo.open(QIODevice::ReadOnly))
                         throw ErroParaUsuario(QStringLiteral("Não foi possível ler o arquivo inconsistencias_unique.txt."));
                     conflitos = LeConflitosSincronizacao(arquivo.readAll());
                 } catch (...) {
                     falha = TextoDaFalhaAtual();
                     if (falha.isEmpty())
                         falha = QStringLiteral("A lista de conflitos recebida não pôde ser lida.");
                 }
             }
             QFile::remove(zip);
             QFile::remove(texto);
             // The reset comes first, so the status text and the list are shown by an idle
             // exchange. After a failure this runs behind the error message, with an empty list.
             auto mostra = [this, conflitos] {
                 Reinicia();
                 Status(QStringLiteral("MSG168"));
                 emit conflitosRecebidos(conflitos);
             };
             if (falha.isEmpty())
                 mostra();
             else
                 FinalizaComErro(ErroDesktop, falha, mostra);
         },
         TipoPedido::Arquivo, zip);
}

void TSincronizacaoWeb::RecebeLogoRelatorio()
{
    m_etapa = TEtapa::RecebendoScript;
    const QString pastaImagens = RetornaDiretorioImagens();
    QDir().mkpath(pastaImagens);
    const QString logo = QDir(pastaImagens).filePath(QStringLiteral("logo_relatorio_%1.jpg").arg(m_cdfazenda));
    // Removed before the download, so a farm whose logo does not arrive is not left with an old
    // picture.
    QFile::remove(logo);
    Pede(UrlsServico().UrlRecebeImagemLogoRelatorio + QStringLiteral("&fazenda.cdfazenda=") + QString::number(m_cdfazenda),
         [this, logo](const TRespostaWeb& resposta) {
             // The logo never stops the exchange.
             if (!resposta.Respondeu)
                 QFile::remove(logo);
             // A registered receipt takes the exchange over and has to bring it to an end itself.
             // Without one the exchange is reset here and the signal tells that the script is
             // ready.
             if (IRecebimentoScript* recebimento = RecebimentoScript()) {
                 recebimento->RecebeSQLs(*this);
                 return;
             }
             Reinicia();
             emit scriptPronto();
         },
         TipoPedido::Arquivo, logo);
}
