/*
 * Turns a farm's unsent change log into an XML document. GeraXMLLog loads the items first and
 * renders them into byte groups by LOG row, then walks the rows and joins each with its group in
 * one growing block. Grava empties that block into the device once it reaches 64 KiB, so rows are
 * streamed while item groups wait in memory. The returned codes cover just the items that went
 * out, and DivideCodigosLogItens cuts them into lists for later SQL. Text values pass through
 * AcrescentaValor, which trims, escapes and encodes in one pass.
 */
#include "TExportadorLogXml.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSqlQuery>

#include <utility>

namespace {

// Counted in characters of joined text, commas included, not in codes.
constexpr qsizetype TamanhoChunkCodigos = 1400;
constexpr qsizetype BlocoGravacao = 1 << 16;

// Blanks and control characters (everything up to the space) off both ends.
QStringView Apara(QStringView texto)
{
    // The loops stop at each other's index, so a text of blanks alone gives an empty view. " ab "
    // gives inicio 1 and fim 3, a view of 2 characters into the caller's text.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.sliced(inicio, fim - inicio);
}

void AcrescentaValor(QByteArray& destino, QStringView valor)
{
    const QStringView texto = Apara(valor);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        switch (c) {
        case u'&': destino += "&amp;"; continue;
        case u'<': destino += "&lt;"; continue;
        case u'>': destino += "&gt;"; continue;
        case u'"': destino += "&quot;"; continue;
        case u'\'': destino += "&apos;"; continue;
        default: break;
        }
        // The first 256 Unicode code points have the same numbers as ISO-8859-1, so the low byte
        // is the encoded character: U+00E9 becomes the byte E9.
        if (c < 0x100) {
            destino += char(c);
            continue;
        }
        char32_t ponto = c;
        // A surrogate pair is one character and needs one reference: D83D DE00 becomes 128512. The
        // extra ++i keeps the second half from being written again.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto.at(i + 1).unicode())) {
            ponto = QChar::surrogateToUcs4(c, texto.at(i + 1).unicode());
            ++i;
        }
        destino += "&#";
        destino += QByteArray::number(quint32(ponto));
        destino += ';';
    }
}

void Linha(QByteArray& destino, const char* texto)
{
    destino += texto;
    destino += "\r\n";
}

void LinhaValor(QByteArray& destino, const char* nome, QStringView valor)
{
    destino += '<';
    destino += nome;
    destino += '>';
    AcrescentaValor(destino, valor);
    destino += "</";
    destino += nome;
    destino += ">\r\n";
}

void LinhaNumero(QByteArray& destino, const char* nome, qint64 valor)
{
    destino += '<';
    destino += nome;
    destino += '>';
    destino += QByteArray::number(valor);
    destino += "</";
    destino += nome;
    destino += ">\r\n";
}

void Grava(QIODevice& saida, QByteArray& bloco, bool sempre)
{
    // Without `sempre` a block under 65536 bytes waits for more rows; the last call passes true to
    // push out the rest.
    if (bloco.isEmpty() || (!sempre && bloco.size() < BlocoGravacao))
        return;
    if (saida.write(bloco) != bloco.size())
        throw ErroArquivo(QStringLiteral("Não foi possível gravar o registro de alterações: %1").arg(saida.errorString()));
    bloco.clear();
}

// The unsent items of the log, already written out, by their LOG row.
struct TItensDoLog {
    QByteArray linhas;
    TListaChaves codigos;
};

} // namespace

QString TrataCaracteresXML(const QString& texto)
{
    QString resultado = texto;
    // The ampersand has to go first: replaced last, it would turn the "&lt;" already made from "<"
    // into "&amp;lt;".
    resultado.replace(u'&', QStringLiteral("&amp;"));
    resultado.replace(u'<', QStringLiteral("&lt;"));
    resultado.replace(u'>', QStringLiteral("&gt;"));
    resultado.replace(u'"', QStringLiteral("&quot;"));
    resultado.replace(u'\'', QStringLiteral("&apos;"));
    return resultado;
}

QByteArray ValorLogXml(const QString& valor)
{
    QByteArray bytes;
    AcrescentaValor(bytes, valor);
    return bytes;
}

TListaChaves GeraXMLLog(Conexao& conexao, QIODevice& saida)
{
    // The items first, grouped by their LOG row (a query per row would cost a round trip
    // each); each row then takes its group as it is written.
    QHash<qint64, TItensDoLog> itens;
    {
        QSqlQuery consulta = conexao.Consulta(QStringLiteral(
            "SELECT CDLOG, CDLOGITEM, CAMPO, TIPOCAMPO, VALOR FROM LOGITEM WHERE ENVIADOWEB = 0 ORDER BY CDLOGITEM"));
        while (consulta.next()) {
            // The first item of a row creates its group. Items arrive by CDLOGITEM, so both
            // members of the group grow in that order.
            TItensDoLog& grupo = itens[consulta.value(0).toLongLong()];
            const qint64 codigo = consulta.value(1).toLongLong();
            grupo.codigos.append(codigo);
            Linha(grupo.linhas, "<logItem>");
            LinhaNumero(grupo.linhas, "cdlogitem", codigo);
            LinhaValor(grupo.linhas, "campo", consulta.value(2).toString());
            LinhaNumero(grupo.linhas, "tipocampo", consulta.value(3).toLongLong());
            LinhaValor(grupo.linhas, "valor", consulta.value(4).toString());
            Linha(grupo.linhas, "</logItem>");
        }
    }

    TListaChaves escritos;
    QByteArray bloco;
    bloco.reserve(BlocoGravacao * 2);
    Linha(bloco, "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>");
    Linha(bloco, "<listaLog>");
    // A row with any item sent is left out, with all its items; a row without items is
    // written with an empty item list. DATA in whole days since 30/12/1899, from noon on
    // the next day.
    QSqlQuery consulta = conexao.Consulta(QStringLiteral(
        "SELECT L.CDLOG, "
        "COALESCE(DATEDIFF(DAY FROM DATE '1899-12-30' TO CAST(L.DATA AS DATE)) "
        "+ IIF(CAST(L.DATA AS TIME) >= TIME '12:00:00', 1, 0), 0), "
        "L.OPERACAO, L.TABELA, L.CAMPOID, L.VALORID FROM LOG L "
        "WHERE NOT EXISTS (SELECT 1 FROM LOGITEM LI WHERE LI.CDLOG = L.CDLOG AND LI.ENVIADOWEB = 1) "
        "ORDER BY L.CDLOG"));
    while (consulta.next()) {
        const qint64 cdlog = consulta.value(0).toLongLong();
        Linha(bloco, "<log>");
        LinhaNumero(bloco, "cdlog", cdlog);
        // The query has already rounded the day: 1 January 1900 at 13:00 is 2 days plus 1, so 3.
        LinhaNumero(bloco, "data", consulta.value(1).toLongLong());
        LinhaNumero(bloco, "operacao", consulta.value(2).toLongLong());
        LinhaValor(bloco, "tabela", consulta.value(3).toString());
        LinhaValor(bloco, "campoid", consulta.value(4).toString());
        LinhaNumero(bloco, "valorid", consulta.value(5).toLongLong());
        Linha(bloco, "<listaLogItem>");
        // Groups of rows the query left out stay in `itens`, and their codes do not reach
        // `escritos`, so the caller is not told they were written.
        if (const auto grupo = itens.find(cdlog); grupo != itens.end()) {
            bloco += grupo->linhas;
            escritos += grupo->codigos;
            itens.erase(grupo);
        }
        Linha(bloco, "</listaLogItem>");
        Linha(bloco, "</log>");
        Grava(saida, bloco, false);
    }
    Linha(bloco, "</listaLog>");
    Grava(saida, bloco, true);
    return escritos;
}

QList<TListaChaves> DivideCodigosLogItens(const TListaChaves& codigos)
{
    QList<TListaChaves> chunks;
    TListaChaves atual;
    qsizetype tamanho = 0;
    for (const qint64 codigo : codigos) {
        atual.append(codigo);
        // Digits plus a comma. The limit is tested after the append, so a chunk can pass it by one
        // code: 200 codes of 6 digits give exactly 1400 and stay open, the 201st gives 1407 and
        // closes the chunk.
        tamanho += QByteArray::number(codigo).size() + 1;
        if (tamanho > TamanhoChunkCodigos) {
            chunks.append(std::exchange(atual, {}));
            tamanho = 0;
        }
    }
    // Nothing remains when the list was empty or its last code closed a chunk; an empty chunk
    // would later make an empty IN list.
    if (!atual.isEmpty())
        chunks.append(atual);
    return chunks;
}

TListaChaves TExportadorLogXml::ExportaLog(Conexao& fazenda, const QString& arquivoXml)
{
    QFile arquivo(arquivoXml);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroArquivo(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                              .arg(QFileInfo(arquivoXml).fileName(), arquivo.errorString()));
    TListaChaves codigos = GeraXMLLog(fazenda, arquivo);
    // QFile buffers its writes, so a full disk may show only here, after GeraXMLLog has returned.
    // On a throw the partial file stays behind for the caller to remove, as EnviaLog does.
    if (!arquivo.flush())
        throw ErroArquivo(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(QFileInfo(arquivoXml).fileName(), arquivo.errorString()));
    arquivo.close();
    return codigos;
}
