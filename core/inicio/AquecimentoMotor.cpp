#include "AquecimentoMotor.h"

#include "ConfiguracaoInstalacao.h"
#include "PreparacaoPastaDados.h"
#include "core/db/Conexao.h"

#include <QFileInfo>

namespace {
// The object of the program's start (user-interface thread only).
TAquecimentoMotor* g_aquecimento = nullptr;
} // namespace

TAquecimentoMotor::TAquecimentoMotor(const QString& pastaDados)
{
    if (!g_aquecimento)
        g_aquecimento = this;
    if (!RetornaServidorBanco().isEmpty())
        return;
    const QString banco = LocalizaArquivoDados(pastaDados, QStringLiteral("BOVITRAK_GERAL.FDB"));
    if (!QFileInfo::exists(banco))
        return;
    const QString usuario = RetornaUsuarioBanco();
    const QString senha = RetornaSenhaBanco();
    m_thread = std::thread([this, banco, usuario, senha] {
        Conexao conexao(QStringLiteral("Aquecimento"));
        conexao.DefineBanco(banco);
        conexao.DefineUsuario(usuario);
        conexao.DefineSenha(senha);
        bool aberta = false;
        try {
            conexao.Abre();
            aberta = true;
        } catch (...) {
            // the loading sequence meets the same failure and tells it
        }
        std::unique_lock trava(m_trava);
        m_abriu = true;
        m_mudou.notify_all();
        m_mudou.wait(trava, [this] { return m_libera; });
        trava.unlock();
        if (aberta)
            conexao.Fecha();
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
    {
        std::lock_guard trava(m_trava);
        m_libera = true;
    }
    m_mudou.notify_all();
}

void TAquecimentoMotor::AguardaAbertura()
{
    if (!m_thread.joinable())
        return;
    std::unique_lock trava(m_trava);
    m_mudou.wait(trava, [this] { return m_abriu || m_libera; });
}

void AguardaAquecimentoMotor()
{
    if (g_aquecimento)
        g_aquecimento->AguardaAbertura();
}
