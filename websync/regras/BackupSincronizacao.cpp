/*
 * Backs a farm database up into a zip archive and reads the archive back before handing over its
 * path. The settings are gathered first into plain values, and FazBackupFazenda works from those
 * alone: the services manager writes the ".fbk", CompactaBackup packs it and VerificaZipBackup
 * checks the result. A path returned therefore means that the check passed.
 */
#include "BackupSincronizacao.h"

#include "core/db/Excecoes.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Fazendas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

TBackupSincronizacao ParametrosBackupSincronizacao(int cdfazenda, const QString& pastaTemp)
{
    TBackupSincronizacao p;
    p.cdfazenda = cdfazenda;
    p.arquivoFazenda = LocalizaArquivoFazenda(cdfazenda);
    p.pastaTemp = pastaTemp;
    p.pastaBackup = PastaBackup();
    p.servidor = RetornaServidorBanco();
    p.usuario = RetornaUsuarioBanco();
    p.senha = RetornaSenhaBanco();
    p.momento = QDateTime::currentDateTime();
    return p;
}

QString FazBackupFazenda(const TBackupSincronizacao& parametros)
{
    // No file, an empty path or a folder gives an empty result, not an error: there is nothing to
    // back up.
    if (!QFileInfo(parametros.arquivoFazenda).isFile())
        return {};
    if (!QDir().mkpath(parametros.pastaBackup))
        throw ErroParaUsuario(QStringLiteral("Não foi possível criar a pasta de backup %1.")
                                  .arg(QDir::toNativeSeparators(parametros.pastaBackup)));
    // The name is one not yet taken in the backup folder, so the removal in the catch below cannot
    // hit an earlier archive.
    const QString nome = NomeArquivoBackup(parametros.cdfazenda, parametros.momento, parametros.pastaBackup);
    const QString arquivoFbk = QDir(parametros.pastaTemp).filePath(nome + QStringLiteral(".fbk"));
    const QString arquivoZip = QDir(parametros.pastaBackup).filePath(nome + QStringLiteral(".zip"));

    TParametroBackup backup;
    backup.loginPrompt = false;
    backup.serverType = QStringLiteral("IBServer");
    backup.serverName = parametros.servidor;
    backup.userName = parametros.usuario;
    backup.password = parametros.senha;
    backup.dataBaseName = parametros.arquivoFazenda;
    backup.backupFile = QStringList{arquivoFbk};
    try {
        ExecutaBackupBanco(backup);
        CompactaBackup(arquivoFbk, nome + QStringLiteral(".fbk"), arquivoZip);
        VerificaZipBackup(arquivoZip, nome + QStringLiteral(".fbk"));
    } catch (...) {
        // QFile::remove just returns false for a file that is not there, so this serves whichever
        // step failed; the bare throw keeps the error's own type.
        QFile::remove(arquivoFbk);
        QFile::remove(arquivoZip);
        throw;
    }
    QFile::remove(arquivoFbk);
    return arquivoZip;
}

void VerificaZipBackup(const QString& arquivoZip, const QString& nomeEntrada)
{
    // Throws on every call. The checks below count on that, as they go on to use what they have
    // just tested.
    auto falha = [&](const QString& motivo) {
        throw ErroParaUsuario(QStringLiteral("O backup %1 não pôde ser conferido: %2")
                                  .arg(QDir::toNativeSeparators(arquivoZip), motivo));
    };
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString texto = QString::fromUtf8(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        falha(texto);
    }
    // Releases the archive on each way out, including the throws of falha; zip_discard writes
    // nothing.
    struct Fecha {
        zip_t* z;
        ~Fecha() { zip_discard(z); }
    } fecha{zip};
    if (zip_get_num_entries(zip, 0) != 1)
        falha(QStringLiteral("deveria conter uma única entrada."));
    const char* nome = zip_get_name(zip, 0, ZIP_FL_ENC_GUESS);
    if (!nome || QString::fromUtf8(nome) != nomeEntrada)
        falha(QStringLiteral("a entrada deveria ser %1.").arg(nomeEntrada));
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(zip, 0, 0, &estado) < 0 || !(estado.valid & ZIP_STAT_SIZE) || estado.size == 0)
        falha(QStringLiteral("a entrada %1 está vazia.").arg(nomeEntrada));
    zip_file_t* entrada = zip_fopen_index(zip, 0, 0);
    if (!entrada)
        falha(QString::fromUtf8(zip_strerror(zip)));
    // Read in pieces of at most 65536 bytes, so memory stays small: 150000 bytes can come as
    // 65536, 65536 and 18928, then 0 ends the loop.
    QByteArray bloco(1 << 16, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        // The checksum is verified as the last bytes are read.
        const zip_int64_t lidos = zip_fread(entrada, bloco.data(), zip_uint64_t(bloco.size()));
        if (lidos < 0) {
            // The text is copied before the close frees the entry, and the close comes before the
            // throw because the guard covers only the archive.
            const QString texto = QString::fromUtf8(zip_file_strerror(entrada));
            zip_fclose(entrada);
            falha(texto);
        }
        if (lidos == 0)
            break;
        total += zip_uint64_t(lidos);
    }
    zip_fclose(entrada);
    if (total != estado.size)
        falha(QStringLiteral("a entrada %1 está incompleta.").arg(nomeEntrada));
}
