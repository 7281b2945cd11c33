#include "PreparacaoPastaDados.h"

#include "DependenciasInicio.h"
#include "EstadoPrograma.h"
#include "TdtmPrincipal.h"
#include "core/db/Excecoes.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The file of the folder with that name in any case.
bool ExisteArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (info.exists())
        return true;
    const QStringList nomes = info.dir().entryList(QDir::Files);
    for (const QString& nome : nomes)
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

void PreparaPastaDados()
{
    using DependenciasInicio::TipoBanco;
    const QString pasta = QDir::fromNativeSeparators(dtmPrincipal->DiretorioDados());
    if (!QDir().mkpath(pasta))
        throw ExcecaoSistema(QStringLiteral("Não foi possível criar a pasta de dados %1").arg(pasta));
    // A server installation keeps its databases on the server.
    if (!dtmPrincipal->SQLConnectionGeral.Servidor().isEmpty())
        return;
    const struct {
        const Conexao& conexao;
        TipoBanco tipo;
    } bancos[] = {
        {dtmPrincipal->SQLConnectionGeral, TipoBanco::Geral},
        {dtmPrincipal->SQLConnection, TipoBanco::Vazio},
        {dtmPrincipal->SQLConnectionTouros, TipoBanco::Touros},
    };
    const QString modelo = QDir(pasta).filePath(QStringLiteral("BOVITRAK.FDB"));
    for (const auto& banco : bancos) {
        const QString caminho = banco.tipo == TipoBanco::Vazio ? modelo : banco.conexao.Banco();
        if (!ExisteArquivo(caminho))
            DependenciasInicio::CriaBanco(caminho, banco.tipo);
    }
}
