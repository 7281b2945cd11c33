#pragma once

#include "IExportadorLog.h"
#include "core/db/ListaChaves.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Conexao;
class QIODevice;

// The change log of a farm as the web merges it: the document "log.xml".
//
//   <?xml version="1.0" encoding="iso-8859-1" ?>
//   <listaLog>
//   <log>                       one per LOG row none of whose items was sent, by CDLOG
//   <cdlog>..</cdlog> <data>..</data> <operacao>..</operacao> <tabela>..</tabela>
//   <campoid>..</campoid> <valorid>..</valorid>          (each on a line of its own)
//   <listaLogItem>
//   <logItem>                   one per unsent item of the row, by CDLOGITEM
//   <cdlogitem>..</cdlogitem> <campo>..</campo> <tipocampo>..</tipocampo> <valor>..</valor>
//   </logItem>
//   </listaLogItem>             (the pair is written also for a row without items)
//   </log>
//   </listaLog>
//
// One tag or value line per line, no indentation, CR LF after every line, ISO-8859-1 one
// byte per character, no byte-order mark. Integers in decimal (NULL: 0), texts as stored
// (NULL: empty), DATA as its day count since 30 December 1899 rounded to the nearest
// whole day. Every value is trimmed of blanks and control characters at both ends and
// escaped (TrataCaracteresXML); a character ISO-8859-1 cannot hold is written as a numeric
// character reference ("&#321;"), never dropped.

// "&" -> "&amp;", then "<", ">", '"' and "'" -> "&lt;", "&gt;", "&quot;", "&apos;".
QString TrataCaracteresXML(const QString& texto);

// A value as it goes between its tags: trimmed, escaped, encoded.
QByteArray ValorLogXml(const QString& valor);

// Writes the document to `saida`; returns the codes of the items written, in the order
// written. Reads on `conexao` (open on the farm file); failures pass on.
TListaChaves GeraXMLLog(Conexao& conexao, QIODevice& saida);

// The codes of the written items as the comma-separated chunks the exchange later puts in
// an IN list: codes are collected with a "," after each, and whenever the collected text is
// longer than 1400 characters it becomes a chunk (without its final ","); what remains at
// the end is the last chunk.
QList<TListaChaves> DivideCodigosLogItens(const TListaChaves& codigos);

// The exporter the program registers for the exchange: GeraXMLLog into the file.
class TExportadorLogXml : public IExportadorLog {
public:
    TListaChaves ExportaLog(Conexao& fazenda, const QString& arquivoXml) override;
};
