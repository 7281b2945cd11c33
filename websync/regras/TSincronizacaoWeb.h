#pragma once

#include "TRespostaWeb.h"
#include "core/db/Conexao.h"
#include "core/db/ListaChaves.h"
#include "core/mensagens/IServicoMensagens.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class TClienteWeb;

// One exchange of a farm's database with the web service, without a screen: a state
// machine on the event loop. The web merges asynchronously, so the exchange waits for it
// with single-shot polls (IntervaloConsulta apart): the start poll until the web allows
// an exchange, the result poll until it answers with conflicts or with its script, and,
// from the exchange's creation until the reset, the error poll beside them.
//
// One request at a time, each through the login's client (its session cookie travels
// with it) and each with the client's time-out. The error poll never cuts into a step:
// when its time comes while a step waits for an answer, it is asked right after that
// answer, before the step's next request. While the screen asks the user something
// (Pausa .. Retoma) nothing new is asked of the web; answers and ticks that come wait.
//
// The farm file is read only on this object's own connection, with the application's
// farm connection closed; every end of an exchange opens that connection again. A failed
// request and a failed local step (the farm file, the zip work, the change log) end the
// exchange alike (FinalizaComErro with "ERRO_DESKTOP").
//
// Messages go through the message service; the screen follows the signals.
// User-interface thread only.
class TSincronizacaoWeb : public QObject {
    Q_OBJECT
public:
    enum class TEtapa {
        Parada,              // idle: no exchange
        AguardandoInicio,    // the start poll runs
        Preparando,          // the earlier exchange, the creation and the uploads
        AguardandoResultado, // the result poll runs
        RecebendoConflitos,
        RecebendoScript,     // the logo and the script's receipt
        Finalizando,         // ending after a failure
        Cancelando,
    };

    static constexpr int IntervaloConsulta = 2000; // ms
    // Tests shorten the polls (0 or less: IntervaloConsulta again).
    static void DefineIntervaloConsultaTeste(int ms);
    // The largest conflict list accepted from the web.
    static constexpr qint64 LimiteArquivoConflitos = 64ll * 1024 * 1024;

    explicit TSincronizacaoWeb(TClienteWeb& cliente, QObject* parent = nullptr);
    ~TSincronizacaoWeb() override;

    // Starts the exchange of a farm the user confirmed: waits for the web to allow it.
    void Inicia(int cdfazenda);
    // Back to idle: the request running dropped, polls off, the own connection closed,
    // work files removed, the application's farm connection open again.
    void Reinicia();

    void Pausa();
    void Retoma();
    // The user gives the exchange up: what runs is dropped and "CANCELADA_DESKTOP" is
    // sent when the exchange exists (a failure of that request ends through
    // FinalizaComErro). `aoTerminar` runs at the end, once.
    void Cancela(std::function<void()> aoTerminar);
    // An exchange can be given up now (not while it ends).
    bool PodeCancelar() const;

    // Ends the exchange after a failure: polls off, the application's farm connection
    // opened again, the state sent to the web when the exchange exists (its failure
    // ignored), MSG150 (followed by the reason, when known), reset. `depois` runs last.
    void FinalizaComErro(const QString& estado, const QString& motivo = {}, std::function<void()> depois = {});
    // The closing notice once the farm database was replaced: the farm becomes the
    // current farm of the general database, the farm list is discarded (the main window
    // rebuilds it) and "CONCLUIDA" is sent; `aoTerminar` gets whether the web answered.
    void ConcluiSincronizacao(std::function<void(const TRespostaWeb&)> aoTerminar);

    bool Sincronizando() const { return m_sincronizando; }
    TEtapa Etapa() const { return m_etapa; }
    int Cdfazenda() const { return m_cdfazenda; }
    int Cdsincronizacao() const { return m_cdsincronizacao; }
    bool PossuiLog() const { return m_possuiLog; }
    bool PossuiSincronizacaoPendente() const { return m_possuiSincronizacaoPendente; }
    // "<data folder>/temp": the work files of the exchange.
    const QString& PastaTemp() const { return m_pastaTemp; }
    // The codes of the change-log items this exchange exported, and the same in the chunks
    // that mark them unsent again when the web finds conflicts (DivideCodigosLogItens).
    const TListaChaves& CodigosLogItens() const { return m_codigosLogItens; }
    const QList<TListaChaves>& ArrayCodLogItens() const { return m_arrayCodLogItens; }
    TClienteWeb& Cliente() { return m_cliente; }

    // The farm file of the exchange ("<data folder>/BOVITRAK_<code>.FDB", whatever the
    // case of its name) and whether it exists.
    QString ArquivoFazenda() const;
    bool ExisteArquivoFazenda() const;
    // The own connection, closed and opened on `caminho` (the farm file when empty).
    Conexao& ConexaoPropria() { return m_conexao; }
    void AbreConexaoFazenda(const QString& caminho = {});
    // The application's farm connection closed (its file remembered) and opened again.
    void FechaConexaoAplicacao();
    void ReabreConexaoAplicacao();

    // The address of an action with the exchange's code ("&sincronizacao.cdsincronizacao=").
    static QString ComSincronizacao(const QString& url, int cdsincronizacao);

    // --- what the script's receipt (IRecebimentoScript) drives -------------------------
    // The status line: the text of a message key, or a plain sentence.
    void AtualizaStatus(const QString& chaveOuTexto);
    // A request of the exchange into the file `destino` (whatever came is in it; a failed
    // request leaves none); `continua` gets the answer, unless the exchange ended first.
    void RecebeArquivo(const QString& url, const QString& destino, std::function<void(const TRespostaWeb&)> continua);
    // From now until the reset the exchange can no longer be given up ("Voltar" off).
    void BloqueiaCancelamento();
    // The progress bar: 0 to 100, or -1 to hide it.
    void MostraProgresso(int valor);
    // The wait frame's animation stops (the progress bar speaks instead).
    void PausaAnimacao();
    // Asks the web now whether it failed the exchange, as the error poll asks: when it did,
    // or cannot tell, the exchange ends (FinalizaComErro) and `continua` never runs.
    void VerificaErroWeb(std::function<void()> continua);

signals:
    // The text of the status line (translated).
    void statusMudou(const QString& texto);
    void sincronizandoMudou(bool sincronizando);
    // After every reset: the screen's own part of it.
    void reiniciada();
    // The web found conflicts (the screen is idle again, status MSG168).
    void conflitosRecebidos(const QList<QStringList>& conflitos);
    // The web has the script ready and no receipt is set (the screen is idle again).
    void scriptPronto();
    // Whether "Voltar" may give the exchange up (false from BloqueiaCancelamento to the reset).
    void cancelamentoPermitido(bool permitido);
    // The progress bar's value, -1 hidden.
    void progressoMudou(int valor);
    void animacaoPausada();

private:
    enum class TipoPedido { Texto, Arquivo, Envio };
    using Continuacao = std::function<void(const TRespostaWeb&)>;

    void Pede(const QString& url, Continuacao continua, TipoPedido tipo = TipoPedido::Texto,
              const QString& arquivo = {});
    // Runs `acao` now, or when the pause ends; dropped by a reset.
    void Executa(std::function<void()> acao);
    void ExecutaAdiados();
    void VerificaErroDevido();
    void VerificaErro();
    void TiqueErro();
    // A local step: false (the exchange ended through FinalizaComErro) when it failed.
    bool ExecutaLocal(const std::function<void()>& passo);
    void Status(const QString& chaveOuTexto);
    TBotaoMensagem Pergunta(const QString& texto, TBotoesMensagem botoes);
    void MarcaListaFazendas(int cdsincronizacao);
    void RemoveArquivosTrabalho();

    void TiqueInicio();
    void VerificaSincronizacaoAnterior();
    void CriaSincronizacao();
    void EnviaDados();
    void ContaAlteracoes();
    void EnviaLog();
    void GeraSQLs();
    void TiqueResultado();
    void RecebeInconsistencias();
    void RecebeLogoRelatorio();

    TClienteWeb& m_cliente;
    Conexao m_conexao{QStringLiteral("SincronizacaoWeb")};
    QTimer m_timerInicio;
    QTimer m_timerResultado;
    QTimer m_timerErro;

    bool m_sincronizando = false;
    bool m_possuiLog = false;
    bool m_possuiSincronizacaoPendente = false;
    int m_cdfazenda = 0;
    int m_cdsincronizacao = 0;
    QString m_pastaTemp;
    TListaChaves m_codigosLogItens;
    QList<TListaChaves> m_arrayCodLogItens;
    TEtapa m_etapa = TEtapa::Parada;
    bool m_cancelamentoBloqueado = false;

    // Grows at every reset and end: what belongs to an older exchange is dropped.
    quint64 m_geracao = 0;
    int m_pausas = 0;
    QList<std::function<void()>> m_adiados;
    bool m_emRequisicao = false;
    bool m_erroArmado = false;
    bool m_erroDevido = false;
    std::function<void()> m_aposVerificacaoErro;
    // The file the application's farm connection had open when the exchange closed it.
    QString m_arquivoAplicacao;
    bool m_fechouAplicacao = false;
};
