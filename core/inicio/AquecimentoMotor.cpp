#include "AquecimentoMotor.h"

#include "ConfiguracaoInstalacao.h"
#include "Fazendas.h"
#include "ManutencaoBanco.h"
#include "PreparacaoPastaDados.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/ConferenciaArquivos.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/VerificacoesBanco.h"
#include "core/dominio/registros/TFazenda.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <future>
#include <memory>
#include <utility>

namespace {

// The object of the program's start (user-interface thread only).
TAquecimentoMotor* g_aquecimento = nullptr;

// The files of the farms in the folder.
QStringList ArquivosDasFazendas(const QString& pasta)
{
    QStringList arquivos;
    for (const QString& nome : ListaArquivos(pasta, QStringLiteral("*.fdb")))
        if (CodigoArquivoFazenda(nome) >= 0)
            arquivos << QDir(pasta).filePath(nome);
    return arquivos;
}

// The file of the farm with that code in the folder; empty when there is none, or more
// than one (names that differ only in case: the loading sequence opens neither).
QString ArquivoDaFazenda(const QStringList& arquivos, int codigo)
{
    QString achado;
    for (const QString& arquivo : arquivos)
        if (CodigoArquivoFazenda(QFileInfo(arquivo).fileName()) == codigo) {
            if (!achado.isEmpty())
                return {};
            achado = arquivo;
        }
    return achado;
}

} // namespace

TAquecimentoMotor::TAquecimentoMotor(const QString& pastaDados)
{
    if (!g_aquecimento)
        g_aquecimento = this;
    if (!RetornaServidorBanco().isEmpty())
        return;
    const QString banco = LocalizaArquivoDados(pastaDados, QStringLiteral("BOVITRAK_GERAL.FDB"));
    // At a first start the general database is opened as soon as it is made.
    const bool emCriacao = BancoGeralEmCriacao(banco);
    if (!emCriacao && !QFileInfo::exists(banco))
        return;
    const QString usuario = RetornaUsuarioBanco();
    const QString senha = RetornaSenhaBanco();
    const QString maquina = RetornaIdentificadorMaquina();
    m_modelo = LocalizaArquivoDados(pastaDados, QStringLiteral("BOVITRAK.FDB"));
    m_touros = LocalizaArquivoDados(pastaDados, QStringLiteral("REPRODUTOR.fdb"));
    m_threadInterface = QThread::currentThread();
    m_thread = std::thread([this, pastaDados, banco, usuario, senha, maquina, emCriacao] {
        if (emCriacao)
            AguardaBancoGeralAdiantado(banco);
        auto abre = [&](const QString& caminho, const QString& nome) -> std::unique_ptr<Conexao> {
            auto conexao = std::make_unique<Conexao>(nome);
            conexao->DefineBanco(caminho);
            conexao->DefineUsuario(usuario);
            conexao->DefineSenha(senha);
            try {
                conexao->Abre();
                return conexao;
            } catch (...) {
                return nullptr; // the loading sequence meets the same failure and tells it
            }
        };
        auto marca = [this](bool& etapa) {
            std::lock_guard trava(m_trava);
            etapa = true;
            m_mudou.notify_all();
        };
        // What is read of a farm, in one transaction: on a farm at the current version
        // the row, whether every PARAMETRO row carries this machine's stamp (what the farm
        // connection's opening reads), whether some bull centre is left to fill, and its
        // definitions for the start-up maintenance (LeDefinicoesFazenda, with the marker of
        // the one-time fix of duplicates). The snapshot is taken before the
        // loading sequence uses the farm: a farm current in it is not upgraded by the
        // opening either.
        struct TLeitura {
            bool versaoAtual = false;
            std::unique_ptr<TFazenda> fazenda;
            bool carimbada = false;
            std::optional<bool> centraisPendentes;
            std::optional<TDefinicoesFazenda> definicoes;
        };
        auto le = [&maquina](Conexao& conexao) {
            TLeitura lida;
            try {
                TransacaoGuard leitura(conexao);
                lida.versaoAtual = LeVersaoBanco(conexao) == VersaoAtualBanco;
                if (lida.versaoAtual) {
                    lida.fazenda = LeFazendaDe(conexao, conexao.Banco());
                    lida.carimbada =
                        ConsultaValor(conexao, QStringLiteral("PARAMETRO"), QStringLiteral("COUNT(*)"),
                                      QStringLiteral("IDMAQUINAATUAL IS DISTINCT FROM :ID"),
                                      {{QStringLiteral("ID"), maquina}}, QStringLiteral("COUNT"))
                            .toInt()
                        == 0;
                    lida.centraisPendentes = CentraisTourosPendentesPeloIndice(conexao);
                    lida.definicoes = DefinicoesConferidas(conexao);
                    lida.definicoes->duplicadosMarcados = MarcadorDuplicadosExiste(conexao);
                }
                leitura.Confirma();
            } catch (...) {
                return TLeitura{};
            }
            return lida;
        };
        struct TFazendaLida {
            std::unique_ptr<Conexao> conexao;
            TLeitura leitura;
        };
        auto leFazenda = [&abre, &le](const QString& arquivo) {
            TFazendaLida lida;
            lida.conexao = abre(arquivo, QStringLiteral("AquecimentoFazenda"));
            if (lida.conexao)
                lida.leitura = le(*lida.conexao);
            return lida;
        };
        // With a single farm in the folder, that farm is the current one when any is: its
        // file is opened, and read, beside the general database's, not after it.
        const QStringList fazendas = ArquivosDasFazendas(pastaDados);
        std::future<TFazendaLida> antecipada;
        if (fazendas.size() == 1)
            antecipada = std::async(std::launch::async, [&leFazenda, arquivo = fazendas.constFirst(),
                                                         destino = QThread::currentThread()] {
                TFazendaLida lida = leFazenda(arquivo);
                if (lida.conexao)
                    lida.conexao->PassaParaThread(destino);
                return lida;
            });
        std::unique_ptr<Conexao> geral = abre(banco, QStringLiteral("AquecimentoGeral"));
        const bool geralAberto = geral != nullptr;
        QString arquivo;
        if (geral) {
            try {
                arquivo = ArquivoDaFazenda(
                    fazendas,
                    ConsultaValor(*geral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL")).toInt());
            } catch (...) {
            }
            // Done with here: the loading sequence may take it over.
            std::lock_guard trava(m_trava);
            if (!m_libera && !geral->EmTransacao()) {
                geral->PassaParaThread(m_threadInterface);
                m_geral = std::move(geral);
            }
        }
        marca(m_geralAberto);
        // With the engine started, the template and the bull library are looked at beside
        // the rest, on a thread of their own: when both are as they should be, the checks
        // that the window would start after its showing have nothing to do. Only read;
        // each file is attached once, and let go once this object is released (what they
        // showed is known by then: nothing waits for their closing).
        std::future<void> conferencia;
        if (geralAberto)
            conferencia = std::async(std::launch::async, [this, &abre, &marca, &pastaDados] {
                bool prontos = false, conferidos = false;
                std::unique_ptr<Conexao> modelo, touros;
                if (ArquivoConferido(pastaDados, m_modelo, VersaoAtualBanco)
                    && ArquivoConferido(pastaDados, m_touros, VersaoAtualBanco)) {
                    // Neither was opened since it was last found in order: nothing to open.
                    prontos = conferidos = true;
                } else if (QFileInfo::exists(m_modelo) && QFileInfo::exists(m_touros)) {
                    // Each file on a thread of its own: their openings overlap. The bull
                    // library's connection is given over to this thread, which closes it.
                    std::future<bool> bibliotecaPronta =
                        std::async(std::launch::async, [this, &abre, &touros, destino = QThread::currentThread()] {
                            bool pronta = false;
                            try {
                                touros = abre(m_touros, QStringLiteral("AquecimentoTouros"));
                                pronta = touros && ExisteTabela(*touros, QStringLiteral("BASETOUROS"));
                            } catch (...) {
                                pronta = false;
                            }
                            if (touros)
                                touros->PassaParaThread(destino);
                            return pronta;
                        });
                    try {
                        modelo = abre(m_modelo, QStringLiteral("AquecimentoModelo"));
                        prontos = modelo && LeVersaoBanco(*modelo) == VersaoAtualBanco;
                    } catch (...) {
                        prontos = false;
                    }
                    prontos = bibliotecaPronta.get() && prontos;
                }
                // Not in order: the checks after the window open them again, and keep what
                // they find once closed; these attachments are let go before.
                if (!prontos) {
                    modelo.reset();
                    touros.reset();
                }
                {
                    std::lock_guard trava(m_trava);
                    m_modeloETourosProntos = prontos;
                }
                marca(m_conferiuModeloETouros);
                {
                    std::unique_lock trava(m_trava);
                    m_mudou.wait(trava, [this] { return m_libera; });
                }
                // Found in order: kept as they are once closed, for the next start.
                modelo.reset();
                touros.reset();
                if (prontos && !conferidos) {
                    RegistraArquivoConferido(pastaDados, m_modelo, VersaoAtualBanco);
                    RegistraArquivoConferido(pastaDados, m_touros, VersaoAtualBanco);
                }
            });
        else
            marca(m_conferiuModeloETouros);
        TFazendaLida fazenda;
        if (antecipada.valid()) {
            fazenda = antecipada.get();
            if (arquivo != fazendas.constFirst())
                fazenda = {}; // not the current farm after all
        } else if (!arquivo.isEmpty()) {
            fazenda = leFazenda(arquivo);
        }
        marca(m_fazendaAnexada);
        // A farm whose one-time fix of duplicates has not run yet is searched here for the
        // animals it retires (the whole herd is read), while the loading sequence brings the
        // farm's definitions up to date: this thread then keeps its attachment for the
        // search and the sequence opens its own. That happens once in a farm's life.
        const bool buscaDuplicados =
            fazenda.conexao && fazenda.leitura.definicoes && !fazenda.leitura.definicoes->duplicadosMarcados;
        QString canonico;
        if (fazenda.conexao) {
            TLeitura& lida = fazenda.leitura;
            std::lock_guard trava(m_trava);
            canonico = QFileInfo(fazenda.conexao->Banco()).canonicalFilePath();
            if (lida.versaoAtual) {
                m_arquivoLido = canonico;
                m_fazendaLida = std::move(lida.fazenda);
                if (lida.carimbada) {
                    m_arquivoPronto = canonico;
                    m_maquina = maquina;
                }
                m_centraisPendentes = lida.centraisPendentes;
                m_arquivoCentrais = canonico;
            }
            m_fazenda = canonico;
            m_verificacao = std::move(lida.definicoes);
            // Done with here: the loading sequence takes the attachment over.
            if (!buscaDuplicados && !m_libera && !fazenda.conexao->EmTransacao()) {
                fazenda.conexao->PassaParaThread(m_threadInterface);
                m_fazendaConexao = std::move(fazenda.conexao);
            }
        }
        marca(m_fazendaAberta);
        marca(m_verificou);
        if (buscaDuplicados && fazenda.conexao) {
            std::optional<TListaChaves> duplicados;
            try {
                TransacaoGuard leitura(*fazenda.conexao);
                duplicados = AnimaisDuplicados(*fazenda.conexao);
                leitura.Confirma();
            } catch (...) {
                duplicados.reset();
            }
            std::lock_guard trava(m_trava);
            m_fazendaDuplicados = canonico;
            m_duplicados = std::move(duplicados);
        }
        marca(m_buscouDuplicados);
        // Not taken: closed here (given over to the interface thread only when taken).
        if (fazenda.conexao)
            fazenda.conexao.reset();
        if (conferencia.valid())
            conferencia.wait();
        std::unique_lock trava(m_trava);
        m_mudou.wait(trava, [this] { return m_libera; });
    });
}

TAquecimentoMotor::~TAquecimentoMotor()
{
    Libera();
    if (m_thread.joinable())
        m_thread.join();
    if (g_aquecimento == this)
        g_aquecimento = nullptr;
}

void TAquecimentoMotor::Libera()
{
    std::unique_ptr<Conexao> naoAssumida, fazendaNaoAssumida; // closed here, on the thread they were given to
    {
        std::lock_guard trava(m_trava);
        m_libera = true;
        naoAssumida = std::move(m_geral);
        fazendaNaoAssumida = std::move(m_fazendaConexao);
    }
    m_mudou.notify_all();
}

void TAquecimentoMotor::Aguarda(const bool& etapa)
{
    if (!m_thread.joinable())
        return;
    std::unique_lock trava(m_trava);
    m_mudou.wait(trava, [&] { return etapa || m_libera; });
}

void AguardaAquecimentoMotor()
{
    if (g_aquecimento)
        g_aquecimento->Aguarda(g_aquecimento->m_geralAberto);
}

void AguardaAquecimentoFazenda()
{
    if (g_aquecimento)
        g_aquecimento->Aguarda(g_aquecimento->m_fazendaAnexada);
}

bool TAquecimentoMotor::Assume(Conexao& conexao, const bool& etapa, std::unique_ptr<Conexao>& mantida)
{
    if (QThread::currentThread() != m_threadInterface)
        return false;
    Aguarda(etapa);
    std::unique_ptr<Conexao> aberta; // closed here when it does not fit
    {
        std::lock_guard trava(m_trava);
        aberta = std::move(mantida);
    }
    return aberta && conexao.AssumeAbertura(*aberta);
}

bool AssumeBancoGeralDoAquecimento(Conexao& geral)
{
    return g_aquecimento && g_aquecimento->Assume(geral, g_aquecimento->m_geralAberto, g_aquecimento->m_geral);
}

std::optional<TDefinicoesFazenda> VerificacaoNoAquecimento(const QString& banco)
{
    if (!g_aquecimento)
        return {};
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_verificou);
    std::lock_guard trava(aquecimento.m_trava);
    if (!aquecimento.m_verificou || aquecimento.m_libera || aquecimento.m_fazenda.isEmpty()
        || aquecimento.m_fazenda != QFileInfo(banco).canonicalFilePath())
        return {};
    std::optional<TDefinicoesFazenda> resultado;
    std::swap(resultado, aquecimento.m_verificacao);
    aquecimento.m_fazenda.clear();
    return resultado;
}

std::optional<TListaChaves> DuplicadosNoAquecimento(const QString& banco)
{
    if (!g_aquecimento)
        return {};
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_buscouDuplicados);
    std::lock_guard trava(aquecimento.m_trava);
    std::optional<TListaChaves> resultado;
    std::swap(resultado, aquecimento.m_duplicados);
    const QString arquivo = std::exchange(aquecimento.m_fazendaDuplicados, QString());
    if (!aquecimento.m_buscouDuplicados || aquecimento.m_libera || arquivo.isEmpty()
        || arquivo != QFileInfo(banco).canonicalFilePath())
        return {};
    return resultado;
}

std::unique_ptr<TFazenda> FazendaLidaNoAquecimento(const QString& banco)
{
    if (!g_aquecimento)
        return nullptr;
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_fazendaAberta);
    std::lock_guard trava(aquecimento.m_trava);
    std::unique_ptr<TFazenda> resultado = std::move(aquecimento.m_fazendaLida);
    const QString arquivo = std::exchange(aquecimento.m_arquivoLido, QString());
    if (!resultado || aquecimento.m_libera || arquivo.isEmpty() || arquivo != QFileInfo(banco).canonicalFilePath())
        return nullptr;
    return resultado;
}

bool FazendaProntaNoAquecimento(const QString& banco, const QString& maquina)
{
    if (!g_aquecimento)
        return false;
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_fazendaAberta);
    std::lock_guard trava(aquecimento.m_trava);
    const QString arquivo = std::exchange(aquecimento.m_arquivoPronto, QString());
    return !aquecimento.m_libera && !arquivo.isEmpty() && arquivo == QFileInfo(banco).canonicalFilePath()
        && aquecimento.m_maquina == maquina;
}

bool AssumeFazendaDoAquecimento(Conexao& fazenda)
{
    return g_aquecimento
        && g_aquecimento->Assume(fazenda, g_aquecimento->m_verificou, g_aquecimento->m_fazendaConexao);
}

std::optional<bool> CentraisPendentesNoAquecimento(const QString& banco)
{
    if (!g_aquecimento)
        return std::nullopt;
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_verificou);
    std::lock_guard trava(aquecimento.m_trava);
    const std::optional<bool> resultado = std::exchange(aquecimento.m_centraisPendentes, std::nullopt);
    const QString arquivo = std::exchange(aquecimento.m_arquivoCentrais, QString());
    if (aquecimento.m_libera || arquivo.isEmpty() || arquivo != QFileInfo(banco).canonicalFilePath())
        return std::nullopt;
    return resultado;
}

bool ModeloETourosProntosNoAquecimento(const QString& modelo, const QString& touros)
{
    if (!g_aquecimento)
        return false;
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_conferiuModeloETouros);
    std::lock_guard trava(aquecimento.m_trava);
    const bool prontos = std::exchange(aquecimento.m_modeloETourosProntos, false);
    auto mesmo = [](const QString& a, const QString& b) {
        const QString canonico = QFileInfo(a).canonicalFilePath();
        return !canonico.isEmpty() && canonico == QFileInfo(b).canonicalFilePath();
    };
    return prontos && !aquecimento.m_libera && mesmo(aquecimento.m_modelo, modelo) && mesmo(aquecimento.m_touros, touros);
}
