/*
 * Takes a finished web script from download to the replaced farm file. RecebeSQLs downloads it and
 * hands over to Aplica, which prepares a copy of the template and starts a background job to
 * rebuild the farm in it. The job reaches the screen only through NaTela, and its returned
 * function runs afterwards to ask the web once more, swap the files and call Conclui. The exchange
 * is paused from before the job starts until one of its two endings calls Retoma. Until the swap
 * the work is done on the copy.
 */
#include "TRecebimentoScriptWeb.h"

#include "IExportadorLog.h"
#include "ReconstrucaoFazenda.h"
#include "TExportadorLogXml.h"
#include "TSincronizacaoWeb.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TrabalhoSegundoPlano.h"
#include "core/inicio/ArquivosTrabalho.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/UrlsServico.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <memory>

namespace {

const QString ErroDesktop = QStringLiteral("ERRO_DESKTOP");
// Up to this many lines the script runs without a progress bar.
constexpr qsizetype LinhasSemProgresso = 5000;

QString TextoDaFalha(std::exception_ptr falha)
{
    // ExcecaoSistema comes first so that its own message is preferred to what(). An unknown
    // exception gives an empty text, which the closing message leaves out. `falha` must hold an
    // exception.
    try {
        std::rethrow_exception(falha);
    } catch (const ExcecaoSistema& erro) {
        return erro.Mensagem();
    } catch (const std::exception& erro) {
        return QString::fromUtf8(erro.what());
    } catch (...) {
        return {};
    }
}

QString PastaDados()
{
    return QDir::fromNativeSeparators(dtmPrincipal ? dtmPrincipal->DiretorioDados() : RetornaDiretorioDados());
}

// Runs `acao` with the exchange on the user-interface thread, unless the exchange is gone
// by then. The pointer is only read there.
void NaTela(const QPointer<TSincronizacaoWeb>& sincronizacao, std::function<void(TSincronizacaoWeb&)> acao)
{
    // Queued calls to one receiver run in the order they were posted, so the progress values reach
    // the bar in sequence.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [sincronizacao, acao = std::move(acao)] {
            if (sincronizacao)
                acao(*sincronizacao);
        },
        Qt::QueuedConnection);
}

// The farm file replaced: the closing notice, the reset, MSG149.
void Conclui(TSincronizacaoWeb& s)
{
    // The reset comes before the message, so the exchange is already idle while the user reads.
    // The farm file is in place by now, so a failed notice only adds its reason to MSG149 and does
    // not turn the result into an error.
    auto termina = [&s](const QString& motivo) {
        s.Reinicia();
        QString texto = RetornaMensagem(QStringLiteral("MSG149"));
        if (!motivo.isEmpty())
            texto += u'\r' + motivo;
        ExibeMensagem(texto);
    };
    try {
        s.ConcluiSincronizacao([termina](const TRespostaWeb& resposta) {
            termina(resposta.Respondeu ? QString()
                                       : QStringLiteral("O Bovitrak WEB não pôde ser avisado da conclusão: %1")
                                             .arg(resposta.Erro));
        });
    } catch (...) {
        termina(TextoDaFalha(std::current_exception()));
    }
}

void Aplica(TSincronizacaoWeb& s, const QString& zip)
{
    s.AtualizaStatus(QStringLiteral("MSG147"));
    s.BloqueiaCancelamento();
    // The application must let go of the farm file, which is to be replaced at the end.
    s.FechaConexaoAplicacao();

    // Shared by the job and both of its endings, so it lives until the last of them is gone. The
    // values are read from the exchange here, which spares the job from touching it on its own
    // thread.
    auto dados = std::make_shared<TReconstrucaoFazenda>();
    dados->cdfazenda = s.Cdfazenda();
    dados->arquivoFazenda = s.ArquivoFazenda();
    dados->copia = ArquivoSubstituto(dados->arquivoFazenda);
    dados->zipScript = zip;
    dados->pastaTemp = s.PastaTemp();
    dados->possuiLog = s.PossuiLog();
    dados->usuario = RetornaUsuarioBanco();
    dados->senha = RetornaSenhaBanco();
    try {
        dados->backup = ParametrosBackupSincronizacao(dados->cdfazenda, dados->pastaTemp);
        // Whatever way the exchange ends, no copy stays behind (once in place it is gone).
        QObject::connect(&s, &TSincronizacaoWeb::reiniciada, &s, [copia = dados->copia] { QFile::remove(copia); },
                         Qt::SingleShotConnection);
        CopiaBancoVazio(LocalizaArquivoDados(PastaDados(), QStringLiteral("BOVITRAK.FDB")), dados->copia, dados->usuario,
                        dados->senha);
    } catch (...) {
        // Here the job's failure handler will not run, so the zip is removed by hand; the copy
        // goes with the reset that FinalizaComErro leads to.
        QFile::remove(zip);
        s.FinalizaComErro(ErroDesktop, TextoDaFalha(std::current_exception()));
        return;
    }

    // Set up for the copy but not opened here: the job works on the connection it is given.
    Conexao modelo(QStringLiteral("Reconstrucao"));
    AplicaConfiguracaoConexao(modelo, dados->copia);
    // The error poll waits for the job; it is asked once the job is done.
    s.Pausa();
    TSincronizacaoWeb* sincronizacao = &s;
    TrabalhoSegundoPlano::Inicia(
        sincronizacao, modelo,
        [dados, tela = QPointer<TSincronizacaoWeb>(sincronizacao), sincronizacao](Conexao& conexao) -> std::function<void()> {
            // The last percentage posted, shared by the two callbacks; -1 means none yet.
            auto mostrado = std::make_shared<int>(-1);
            TAvisosReconstrucao avisos;
            avisos.aplicando = [tela, mostrado](qsizetype linhas) {
                const bool barra = linhas > LinhasSemProgresso;
                if (barra)
                    *mostrado = 0;
                NaTela(tela, [barra](TSincronizacaoWeb& s) {
                    s.PausaAnimacao();
                    s.AtualizaStatus(QStringLiteral("MSG148"));
                    if (barra)
                        s.MostraProgresso(0);
                });
            };
            avisos.linha = [tela, mostrado](qsizetype feitas, qsizetype linhas) {
                if (linhas <= LinhasSemProgresso)
                    return;
                const int valor = int(feitas * 100 / linhas);
                if (valor == *mostrado)
                    return;
                *mostrado = valor;
                NaTela(tela, [valor](TSincronizacaoWeb& s) { s.MostraProgresso(valor); });
            };
            ReconstroiBancoFazenda(conexao, *dados, avisos);
            return [dados, sincronizacao] {
                TSincronizacaoWeb& s = *sincronizacao;
                // The pause has to end first: an answer that arrives while paused is put aside,
                // and the check below would wait with it.
                s.Retoma();
                // The web may have failed the exchange meanwhile: it is asked before the
                // farm file is replaced.
                s.VerificaErroWeb([dados, sincronizacao] {
                    try {
                        // The first step that touches the farm file. It runs only if the web
                        // reported no error; otherwise the exchange has already been ended.
                        SubstituiBancoFazenda(dados->copia, dados->arquivoFazenda);
                    } catch (...) {
                        sincronizacao->FinalizaComErro(ErroDesktop, TextoDaFalha(std::current_exception()));
                        return;
                    }
                    Conclui(*sincronizacao);
                });
            };
        },
        [dados, sincronizacao](std::exception_ptr falha) {
            QFile::remove(dados->zipScript);
            QFile::remove(dados->copia);
            // Balances the Pausa made before the job, as the success path does with its own
            // Retoma.
            sincronizacao->Retoma();
            sincronizacao->FinalizaComErro(ErroDesktop, TextoDaFalha(falha));
        });
}

} // namespace

void TRecebimentoScriptWeb::RecebeSQLs(TSincronizacaoWeb& s)
{
    const QString zip = QDir(s.PastaTemp()).filePath(QStringLiteral("sqls.zip"));
    // A zip left from an earlier exchange must not be taken for this one's. The name is also in
    // the list that RemoveArquivosTrabalho clears.
    QFile::remove(zip);
    s.AtualizaStatus(QStringLiteral("MSG146"));
    s.RecebeArquivo(TSincronizacaoWeb::ComSincronizacao(UrlsServico().UrlRecebeSQLs, s.Cdsincronizacao()), zip,
                    [&s, zip](const TRespostaWeb& resposta) {
                        if (!resposta.Respondeu) {
                            QFile::remove(zip);
                            s.FinalizaComErro(ErroDesktop, resposta.Erro);
                            return;
                        }
                        Aplica(s, zip);
                    });
}

void RegistraSincronizacaoWeb()
{
    // The registry gets plain pointers, so the objects are static to outlive every exchange.
    static TExportadorLogXml exportador;
    static TRecebimentoScriptWeb recebimento;
    DefineExportadorLog(&exportador);
    DefineRecebimentoScript(&recebimento);
}
