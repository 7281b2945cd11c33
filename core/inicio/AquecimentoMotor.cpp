#include "AquecimentoMotor.h"

#include "ConfiguracaoInstalacao.h"
#include "Fazendas.h"
#include "ManutencaoBanco.h"
#include "PreparacaoPastaDados.h"
#include "core/db/versoes/AtualizacaoBanco.h"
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
        // With a single farm in the folder, that farm is the current one when any is: its
        // file is opened beside the general database's, not after it.
        const QStringList fazendas = ArquivosDasFazendas(pastaDados);
        std::future<std::unique_ptr<Conexao>> antecipada;
        if (fazendas.size() == 1)
            antecipada = std::async(std::launch::async, [&abre, arquivo = fazendas.constFirst(),
                                                         destino = QThread::currentThread()] {
                std::unique_ptr<Conexao> conexao = abre(arquivo, QStringLiteral("AquecimentoFazenda"));
                if (conexao)
                    conexao->PassaParaThread(destino);
                return conexao;
            });
        std::unique_ptr<Conexao> geral = abre(banco, QStringLiteral("AquecimentoGeral"));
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
        std::unique_ptr<Conexao> fazenda;
        if (antecipada.valid()) {
            fazenda = antecipada.get();
            if (arquivo != fazendas.constFirst())
                fazenda.reset(); // not the current farm after all
        } else if (!arquivo.isEmpty()) {
            fazenda = abre(arquivo, QStringLiteral("AquecimentoFazenda"));
        }
        marca(m_fazendaAnexada);
        if (!fazenda) {
            marca(m_fazendaAberta);
            marca(m_verificou);
        } else {
            // The snapshot of the check is taken before the loading sequence opens the farm:
            // a farm current in it is not upgraded by the opening either.
            std::optional<TVerificacaoAquecimento> verificacao;
            try {
                TransacaoGuard leitura(*fazenda);
                const bool versaoAtual = LeVersaoBanco(*fazenda) == VersaoAtualBanco;
                if (versaoAtual) {
                    std::unique_ptr<TFazenda> lida = LeFazendaDe(*fazenda, fazenda->Banco());
                    // What the farm connection's opening reads: the version, and whether
                    // every PARAMETRO row carries this machine's stamp.
                    const bool carimbada =
                        ConsultaValor(*fazenda, QStringLiteral("PARAMETRO"), QStringLiteral("COUNT(*)"),
                                      QStringLiteral("IDMAQUINAATUAL IS DISTINCT FROM :ID"),
                                      {{QStringLiteral("ID"), maquina}}, QStringLiteral("COUNT"))
                            .toInt()
                        == 0;
                    std::lock_guard trava(m_trava);
                    m_arquivoLido = QFileInfo(fazenda->Banco()).canonicalFilePath();
                    m_fazendaLida = std::move(lida);
                    if (carimbada) {
                        m_arquivoPronto = m_arquivoLido;
                        m_maquina = maquina;
                    }
                }
                marca(m_fazendaAberta);
                if (versaoAtual) {
                    TVerificacaoAquecimento achado;
                    achado.logAtuais = TriggersLogAtuais(*fazenda);
                    verificacao = achado;
                }
                leitura.Confirma();
            } catch (...) {
                verificacao.reset();
            }
            {
                std::lock_guard trava(m_trava);
                m_fazenda = QFileInfo(fazenda->Banco()).canonicalFilePath();
                m_verificacao = verificacao;
            }
            marca(m_fazendaAberta);
            marca(m_verificou);
            // The one-time fix of duplicates reads the whole herd: its search goes on here,
            // while the loading sequence brings the farm's definitions up to date.
            std::optional<TListaChaves> duplicados;
            if (verificacao) {
                try {
                    TransacaoGuard leitura(*fazenda);
                    if (!ExisteProcedure(*fazenda, QStringLiteral("MARCADOR_DUPLICIDADE_ANIMAIS")))
                        duplicados = AnimaisDuplicados(*fazenda);
                    leitura.Confirma();
                } catch (...) {
                    duplicados.reset();
                }
            }
            {
                std::lock_guard trava(m_trava);
                m_fazendaDuplicados = QFileInfo(fazenda->Banco()).canonicalFilePath();
                m_duplicados = std::move(duplicados);
            }
        }
        marca(m_buscouDuplicados);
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
    std::unique_ptr<Conexao> naoAssumida; // closed here, on the thread it was given to
    {
        std::lock_guard trava(m_trava);
        m_libera = true;
        naoAssumida = std::move(m_geral);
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

bool AssumeBancoGeralDoAquecimento(Conexao& geral)
{
    if (!g_aquecimento)
        return false;
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    if (QThread::currentThread() != aquecimento.m_threadInterface)
        return false;
    aquecimento.Aguarda(aquecimento.m_geralAberto);
    std::unique_ptr<Conexao> aberta; // closed here when it does not fit
    {
        std::lock_guard trava(aquecimento.m_trava);
        aberta = std::move(aquecimento.m_geral);
    }
    return aberta && geral.AssumeAbertura(*aberta);
}

std::optional<TVerificacaoAquecimento> VerificacaoNoAquecimento(const QString& banco)
{
    if (!g_aquecimento)
        return {};
    TAquecimentoMotor& aquecimento = *g_aquecimento;
    aquecimento.Aguarda(aquecimento.m_verificou);
    std::lock_guard trava(aquecimento.m_trava);
    if (!aquecimento.m_verificou || aquecimento.m_libera || aquecimento.m_fazenda.isEmpty()
        || aquecimento.m_fazenda != QFileInfo(banco).canonicalFilePath())
        return {};
    std::optional<TVerificacaoAquecimento> resultado;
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
