/*
 * Builds and reads zip archives as byte arrays through libzip. CriaZipTeste goes through a file in
 * a temporary folder and reads it back, while LeZipTeste opens the bytes in memory. Both give an
 * empty result when the archive cannot be opened.
 */
#include "ZipTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

QByteArray CriaZipTeste(const TEntradasZip& entradas)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("teste.zip"));
    int erro = 0;
    zip_t* zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!zip)
        return {};
    QList<QByteArray> guardados; // libzip reads the buffers at zip_close
    guardados.reserve(entradas.size());
    for (const auto& [nome, conteudo] : entradas) {
        guardados << conteudo;
        // The last argument, 0, leaves the buffer's ownership with guardados.
        zip_source_t* fonte = zip_source_buffer(zip, guardados.constLast().constData(),
                                                zip_uint64_t(guardados.constLast().size()), 0);
        // Without ZIP_FL_OVERWRITE a repeated name is refused, so duplicate entries give an empty
        // result.
        const zip_int64_t indice = zip_file_add(zip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            // The archive owns the source only after a successful add; until then it must be freed
            // here.
            zip_source_free(fonte);
            zip_discard(zip);
            return {};
        }
        zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(zip) < 0) {
        // A failed zip_close leaves the archive open, so it still has to be released.
        zip_discard(zip);
        return {};
    }
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

TEntradasZip LeZipTeste(const QByteArray& bytes)
{
    TEntradasZip entradas;
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t* fonte = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &erro);
    if (!fonte)
        return entradas;
    zip_t* zip = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
    if (!zip) {
        // Ownership of the source passes to the archive only when opening succeeds.
        zip_source_free(fonte);
        return entradas;
    }
    const zip_int64_t quantidade = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < quantidade; ++i) {
        zip_stat_t estado;
        zip_stat_init(&estado);
        zip_stat_index(zip, zip_uint64_t(i), 0, &estado);
        QByteArray conteudo(qsizetype(estado.size), Qt::Uninitialized);
        if (zip_file_t* arquivo = zip_fopen_index(zip, zip_uint64_t(i), 0)) {
            const zip_int64_t lidos = zip_fread(arquivo, conteudo.data(), estado.size);
            // A failed read returns -1 and becomes empty content.
            conteudo.truncate(lidos < 0 ? 0 : qsizetype(lidos));
            zip_fclose(arquivo);
        }
        entradas.append({QString::fromUtf8(estado.name), conteudo});
    }
    // Nothing was changed, so the archive is released without writing.
    zip_discard(zip);
    return entradas;
}
