/*
 * Builds a new database at its base schema. CriaBancoDoTipo has the file created, opens a
 * connection to it and hands that to CriaEsquemaBase, which takes the script for the kind of
 * database from the compiled-in resource, splits it with DivideScript and runs it statement by
 * statement.
 */
#include "EsquemaBase.h"

#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "CriacaoBanco.h"
#include "core/db/Excecoes.h"

#include <QFile>
#include <QRegularExpression>

// Resources of a static library must be registered by hand.
static void RegistraRecursosEsquemaBase()
{
    Q_INIT_RESOURCE(esquema_base);
}

namespace {

QString ArquivoDoTipo(TEnumIdentificadorBanco tipo)
{
    switch (tipo) {
    case eibBancoFazenda:
    case eibBancoVazio:
        return QStringLiteral(":/esquema_base/fazenda.sql");
    case eibBancoGeral:
        return QStringLiteral(":/esquema_base/geral.sql");
    case eibBancoTouros:
        return QStringLiteral(":/esquema_base/touros.sql");
    }
    // Reached only by a value outside the cases above; ScriptEsquemaBase then fails to open the
    // file and throws.
    return {};
}

// A statement that is only COMMIT (comment lines before it aside).
bool EhConfirmacao(const QString& comando)
{
    // DivideScript leaves comment lines attached to the statement after them, so a "-- note" line
    // above COMMIT has to go before the comparison; trimming then drops the remaining line breaks.
    static const QRegularExpression comentarios(QStringLiteral("^\\s*--[^\\n]*$"),
                                                QRegularExpression::MultilineOption);
    QString texto = comando;
    texto.remove(comentarios);
    return texto.trimmed().compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList ScriptEsquemaBase(TEnumIdentificadorBanco tipo)
{
    static const bool registrado = (RegistraRecursosEsquemaBase(), true);
    Q_UNUSED(registrado);
    QFile arquivo(ArquivoDoTipo(tipo));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ExcecaoSistema(QStringLiteral("The base schema %1 is missing").arg(arquivo.fileName()));
    static const QRegularExpression quebra(QStringLiteral("\r?\n"));
    return QString::fromUtf8(arquivo.readAll()).split(quebra);
}

void CriaEsquemaBase(Conexao& conexao, TEnumIdentificadorBanco tipo)
{
    // The script is DDL in stages; a "COMMIT;" line ends a stage (rows can only go into a
    // table once its creation is committed).
    const QStringList comandos = DivideScript(ScriptEsquemaBase(tipo));
    conexao.IniciaTransacao();
    try {
        for (const QString& comando : comandos) {
            if (EhConfirmacao(comando)) {
                conexao.Confirma();
                conexao.IniciaTransacao();
            } else {
                conexao.ExecutaDireto(comando);
            }
        }
        // Commits the last stage, which is empty when the script itself ends in COMMIT.
        conexao.Confirma();
    } catch (...) {
        // Undoes only the stage in progress; the stages committed before it remain in the
        // database.
        conexao.Desfaz();
        throw;
    }
}

void CriaBancoDoTipo(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& servidor,
                     const QString& usuario, const QString& senha, bool escritaForcada)
{
    // Must stay outside the try: when creation fails because the file already exists, the handler
    // below would delete that existing file.
    CriaArquivoBanco(caminho, servidor, usuario, senha, escritaForcada);
    try {
        Conexao conexao(QStringLiteral("CriaBanco"));
        conexao.DefineBanco(caminho);
        conexao.DefineServidor(servidor);
        conexao.DefineUsuario(usuario);
        conexao.DefineSenha(senha);
        conexao.Abre();
        CriaEsquemaBase(conexao, tipo);
        conexao.Fecha();
    } catch (...) {
        // With a server the path belongs to the server's side, so only a file created without one
        // is removed.
        if (servidor.isEmpty())
            QFile::remove(caminho);
        throw;
    }
}
