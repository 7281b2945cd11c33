/*
 * Creates the data folder and whichever of the three base databases it lacks. Each missing file is
 * built from its schema, then opened on a temporary connection for the upgrade, except for the
 * bull library. Files that already exist are neither opened nor changed, and the program's own
 * connections serve only to tell the paths and the server.
 */
#include "PreparacaoPastaDados.h"

#include "ConfiguracaoInstalacao.h"
#include "EstadoPrograma.h"
#include "TdtmPrincipal.h"
#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/EsquemaBase.h"
#include "core/db/Excecoes.h"
#include "core/db/TextosPrograma.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The file of the folder with that name in any case.
bool ExisteArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // The direct check settles the usual case; the folder is listed only when the exact name is
    // absent, which matters where file names are case-sensitive.
    if (info.exists())
        return true;
    const QStringList nomes = info.dir().entryList(QDir::Files);
    for (const QString& nome : nomes)
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A database of the kind from its base schema, brought to the current version (the bull
// library has no versions).
void CriaBanco(const QString& caminho, TEnumIdentificadorBanco tipo)
{
    CriaBancoDoTipo(caminho, tipo, QString(), RetornaUsuarioBanco(), RetornaSenhaBanco());
    if (tipo == eibBancoTouros)
        return;
    Conexao conexao(QStringLiteral("Criacao"));
    conexao.DefineBanco(caminho);
    conexao.DefineUsuario(RetornaUsuarioBanco());
    conexao.DefineSenha(RetornaSenhaBanco());
    conexao.Abre();
    AtualizaBanco(conexao, tipo);
    // The texts are loaded after the upgrade, into the tables of the current version, and only in
    // the general database.
    if (tipo == eibBancoGeral)
        CarregaTextosProgramaNoBanco(conexao);
    conexao.Fecha();
}
} // namespace

void PreparaPastaDados()
{
    const QString pasta = QDir::fromNativeSeparators(dtmPrincipal->DiretorioDados());
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(pasta))
        throw ExcecaoSistema(QStringLiteral("Não foi possível criar a pasta de dados %1").arg(pasta));
    // A server installation keeps its databases on the server.
    if (!dtmPrincipal->SQLConnectionGeral.Servidor().isEmpty())
        return;
    const struct {
        const Conexao& conexao;
        TEnumIdentificadorBanco tipo;
    } bancos[] = {
        {dtmPrincipal->SQLConnectionGeral, eibBancoGeral},
        {dtmPrincipal->SQLConnection, eibBancoVazio},
        {dtmPrincipal->SQLConnectionTouros, eibBancoTouros},
    };
    const QString modelo = QDir(pasta).filePath(QStringLiteral("BOVITRAK.FDB"));
    for (const auto& banco : bancos) {
        // The template has a fixed name in the folder, because the path of SQLConnection is that
        // of a farm once one is open.
        const QString caminho = banco.tipo == eibBancoVazio ? modelo : banco.conexao.Banco();
        if (!ExisteArquivo(caminho))
            CriaBanco(caminho, banco.tipo);
    }
}
