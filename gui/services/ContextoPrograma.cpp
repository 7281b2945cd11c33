/*
 * Answers the screens' questions about connections, data folder, settings, pictures and position
 * by asking the program-wide state at each call. The farm and general connections come from the
 * current program-wide ones, while the bull library and the data folder go through the data
 * module. ContextoAtual picks the published context or falls back to a built-in one.
 */
#include "ContextoPrograma.h"

#include "TListaImagens.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/Excecoes.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TdtmPrincipal.h"

#include <QDir>

namespace {

ContextoPrograma* g_contexto = nullptr;

ContextoPrograma& ContextoProprio()
{
    static ContextoPrograma contexto;
    return contexto;
}

TListaImagens& ImagensProprias()
{
    static TListaImagens lista;
    return lista;
}

} // namespace

ContextoPrograma::ContextoPrograma(TdtmPrincipal* dtm) : m_dtm(dtm) {}

// Looked up on each call and not stored, so a context built without a module sees dtmPrincipal as
// soon as it is set.
TdtmPrincipal* ContextoPrograma::DataModule() const { return m_dtm ? m_dtm : dtmPrincipal; }

Conexao& ContextoPrograma::Fazenda() const { return ConexaoFazendaAtual(); }

bool ContextoPrograma::FazendaAberta() const { return ConexaoFazenda != nullptr; }

Conexao& ContextoPrograma::Geral() const { return ConexaoGeralAtual(); }

Conexao* ContextoPrograma::GeralSeDefinida() const { return ConexaoGeral; }

Conexao& ContextoPrograma::Touros() const
{
    TdtmPrincipal* dtm = DataModule();
    if (!dtm)
        throw ExcecaoSistema(QStringLiteral("The bull library's connection is not set"));
    return dtm->SQLConnectionTouros;
}

QString ContextoPrograma::DiretorioDados() const
{
    TdtmPrincipal* dtm = DataModule();
    return dtm ? QDir::fromNativeSeparators(dtm->DiretorioDados()) : QString();
}

QVariant ContextoPrograma::Configuracao(const QString& chave, const QVariant& padrao) const
{
    return ConfiguracaoInstalacao::Le(chave, padrao);
}

TListaImagens& ContextoPrograma::Imagens() const { return m_imagens ? *m_imagens : ImagensProprias(); }

void ContextoPrograma::DefineImagens(TListaImagens* imagens) { m_imagens = imagens; }

ContextoPrograma& ContextoAtual() { return g_contexto ? *g_contexto : ContextoProprio(); }

ContextoPrograma* DefineContextoPrograma(ContextoPrograma* contexto)
{
    // The pointer is not owned: the caller keeps the context alive while it is published, and can
    // put the returned one back.
    ContextoPrograma* anterior = g_contexto;
    g_contexto = contexto;
    return anterior;
}
