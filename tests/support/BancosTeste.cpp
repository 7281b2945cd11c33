/*
 * Gives tests ready databases by building each kind and version once and handing out file copies.
 * CriaBanco asks ModeloDe for a model file, which is built on the first request and looked up in a
 * process-wide table afterwards, then copies it into the caller's folder and opens the copy. A
 * test therefore writes to its own copy and leaves the model as it was built.
 */
#include "BancosTeste.h"

#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/esquema/EsquemaBase.h"
#include "core/db/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace BancosTeste {

namespace {

// Databases already built in this process, by kind and version.
struct Modelos {
    QTemporaryDir pasta{QDir::tempPath() + QStringLiteral("/bovitrak-modelos-XXXXXX")};
    QHash<QString, QString> arquivos;
};

// The static is made on first use and lasts until the process ends, when QTemporaryDir deletes the
// folder with the models in it.
Modelos& ModelosDoProcesso()
{
    static Modelos modelos;
    return modelos;
}

QString ModeloDe(TEnumIdentificadorBanco tipo, int versao)
{
    Modelos& modelos = ModelosDoProcesso();
    const QString chave = QStringLiteral("%1_%2").arg(int(tipo)).arg(versao);
    const auto existente = modelos.arquivos.constFind(chave);
    if (existente != modelos.arquivos.cend())
        return existente.value();

    const QString caminho = modelos.pasta.filePath(QStringLiteral("MODELO_%1.FDB").arg(chave));
    CriaBancoDoTipo(caminho, tipo);
    Conexao conexao(QStringLiteral("Modelo"));
    conexao.DefineBanco(caminho);
    conexao.Abre();
    if (tipo == eibBancoFazenda) {
        // A farm database holds its farm's row and its settings row.
        conexao.Executa(QStringLiteral("INSERT INTO FAZENDA (CDFAZENDA, NOME) VALUES (:CODIGO, :NOME)"),
                        {{QStringLiteral("CODIGO"), CodigoFazendaTeste}, {QStringLiteral("NOME"), QStringLiteral("Fazenda de teste")}});
        conexao.Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA, TIPOORDENACAOANIMAL, "
                                       "MAXIMOIATFSPORLOTE, DURACAOGESTACAO) VALUES (1, :CODIGO, 'N', 6, 285)"),
                        {{QStringLiteral("CODIGO"), CodigoFazendaTeste}});
    }
    if (versao > 0)
        AtualizaAteVersao(conexao, tipo, versao);
    // Closed before the path is handed out, so this connection no longer holds the file when it is
    // copied. The path is recorded last, so a build that throws leaves no entry behind.
    conexao.Fecha();
    modelos.arquivos.insert(chave, caminho);
    return caminho;
}

} // namespace

QString NomeArquivoPadrao(TEnumIdentificadorBanco tipo)
{
    switch (tipo) {
    case eibBancoFazenda:
        return QStringLiteral("BOVITRAK_1.FDB");
    case eibBancoVazio:
        return QStringLiteral("BOVITRAK.FDB");
    case eibBancoGeral:
        return QStringLiteral("BOVITRAK_GERAL.FDB");
    case eibBancoTouros:
        return QStringLiteral("REPRODUTOR.fdb");
    }
    return {};
}

void AtualizaAteVersao(Conexao& conexao, TEnumIdentificadorBanco tipo, int versao)
{
    if (tipo == eibBancoTouros)
        return;
    // The table is cut to its first `versao` entries: of 40 entries, 38 keeps the first 38, while
    // 50 keeps all 40.
    QList<TConstrutorVersao> versoes = TabelaVersoes();
    if (versoes.size() > versao)
        versoes.resize(versao);
    ExecutaAtualizacoes(LeVersaoBanco(conexao), conexao, tipo, versoes);
}

std::unique_ptr<Conexao> CriaBanco(PastaDadosTemporaria& pasta, TEnumIdentificadorBanco tipo, int versao,
                                   const QString& nomeArquivo)
{
    const QString nome = nomeArquivo.isEmpty() ? NomeArquivoPadrao(tipo) : nomeArquivo;
    const QString destino = pasta.Arquivo(nome);
    // QFile::copy does not overwrite, so a file already under this name has to go first.
    QFile::remove(destino);
    if (!QFile::copy(ModeloDe(tipo, versao), destino))
        throw ExcecaoSistema(QStringLiteral("Could not copy the test database to %1").arg(destino));
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return pasta.AbreBanco(nome);
}

} // namespace BancosTeste
