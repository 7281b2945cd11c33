/*
 * Packs one file into a new single-entry zip and unpacks one entry from a received zip, both
 * through libzip, with failures turned into ErroParaUsuario. The two functions share no state, and
 * each begins by deleting its output path, so a failed run cannot leave an older result there to
 * be taken for a new one. Packing only queues work until the archive is closed, while unpacking
 * streams blocks into a temporary file that replaces the destination on commit.
 */
#include "ZipWeb.h"

#include "core/db/Excecoes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

namespace {

// zip_open reports failure as a bare code with no archive handle to query, so the text comes from
// a temporary zip_error_t. It is copied into a QString before zip_error_fini releases the error's
// storage.
QString TextoErroZip(int codigo)
{
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    const QString texto = QString::fromUtf8(zip_error_strerror(&erro));
    zip_error_fini(&erro);
    return texto;
}

} // namespace

void CompactaArquivoWeb(const QString& origem, const QString& nomeEntrada, const QString& arquivoZip)
{
    QFile::remove(arquivoZip);
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    // Always throws, so the code after each call may assume success. The message argument is built
    // before the body runs, which lets callers pass zip_strerror(zip) even though zip is discarded
    // here.
    auto falha = [&](const QString& texto) {
        if (zip)
            zip_discard(zip);
        QFile::remove(arquivoZip);
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                  .arg(QFileInfo(arquivoZip).fileName(), texto));
    };
    if (!zip)
        falha(TextoErroZip(codigo));
    if (!QFileInfo(origem).isFile())
        falha(QStringLiteral("o arquivo %1 não existe").arg(QFileInfo(origem).fileName()));
    // Offset 0 with length -1 means the whole file. The contents are read only in zip_close, so
    // origem must stay in place until then.
    zip_source_t* fonte = zip_source_file(zip, QFile::encodeName(origem).constData(), 0, -1);
    if (!fonte)
        falha(QString::fromUtf8(zip_strerror(zip)));
    const zip_int64_t indice = zip_file_add(zip, nomeEntrada.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        // zip_file_add takes ownership of the source only when it succeeds; after a failure it
        // must be freed here, and after success it must not be.
        zip_source_free(fonte);
        falha(QString::fromUtf8(zip_strerror(zip)));
    }
    if (zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) < 0)
        falha(QString::fromUtf8(zip_strerror(zip)));
    // Compression and disk writing happen here. A failed zip_close leaves the handle open, so
    // falha can still read its error and discard it.
    if (zip_close(zip) < 0)
        falha(QString::fromUtf8(zip_strerror(zip)));
}

void ExtraiEntradaWeb(const QString& arquivoZip, const QString& nomeEntrada, const QString& destino,
                      qint64 limiteBytes)
{
    QFile::remove(destino);
    auto recusa = [&](const QString& motivo) {
        throw ErroParaUsuario(QStringLiteral("O arquivo %1 recebido do serviço web não pôde ser usado: %2")
                                  .arg(QFileInfo(arquivoZip).fileName(), motivo));
    };
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!zip)
        recusa(TextoErroZip(codigo));
    // Declared after the null check, so it always holds an open archive, and it closes it on each
    // later return or throw.
    struct Fecha {
        zip_t* z;
        ~Fecha() { zip_discard(z); }
    } fecha{zip};

    const zip_int64_t quantidade = zip_get_num_entries(zip, 0);
    if (quantidade != 1)
        recusa(QStringLiteral("deveria conter uma única entrada, %1, e contém %2.").arg(nomeEntrada).arg(quantidade));
    const char* nomeBruto = zip_get_name(zip, 0, ZIP_FL_ENC_GUESS);
    if (!nomeBruto || QString::fromUtf8(nomeBruto) != nomeEntrada)
        recusa(QStringLiteral("a entrada deveria ser %1.").arg(nomeEntrada));
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(zip, 0, 0, &estado) < 0)
        recusa(QString::fromUtf8(zip_strerror(zip)));
    // Refuses early when the directory declares a size, before anything is decompressed.
    if ((estado.valid & ZIP_STAT_SIZE) && estado.size > zip_uint64_t(limiteBytes))
        recusa(QStringLiteral("a entrada %1 passa de %2 bytes.").arg(nomeEntrada).arg(limiteBytes));

    zip_file_t* entrada = zip_fopen_index(zip, 0, 0);
    if (!entrada)
        recusa(QString::fromUtf8(zip_strerror(zip)));
    // Destroyed before fecha, so the entry closes ahead of its archive.
    struct FechaEntrada {
        zip_file_t* e;
        ~FechaEntrada() { zip_fclose(e); }
    } fechaEntrada{entrada};
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(destino).fileName()));
    QByteArray bloco(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada, bloco.data(), zip_uint64_t(bloco.size()));
        if (lidos < 0) {
            saida.cancelWriting();
            recusa(QString::fromUtf8(zip_file_strerror(entrada)));
        }
        if (lidos == 0)
            break;
        // Counted before writing: with a limit of 100000, a first block of 65536 is written, and a
        // second of 40000 brings the total to 105536 and is refused unwritten. A total equal to
        // the limit passes.
        total += lidos;
        // The size in the archive's directory may lie: what comes out is counted.
        if (total > limiteBytes) {
            saida.cancelWriting();
            recusa(QStringLiteral("a entrada %1 passa de %2 bytes.").arg(nomeEntrada).arg(limiteBytes));
        }
        if (saida.write(bloco.constData(), lidos) != lidos) {
            saida.cancelWriting();
            throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(destino).fileName()));
        }
    }
    if (!saida.commit())
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(destino).fileName()));
}
