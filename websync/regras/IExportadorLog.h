#pragma once

#include "core/db/ListaChaves.h"

#include <QString>

class Conexao;

// Writes a farm's change log (its LOG rows and their items not yet sent) as the document
// the web merges, for the change-log upload of the exchange. It reads on the connection it
// is given, open on the farm file, and passes its failures on to the caller.
class IExportadorLog {
public:
    virtual ~IExportadorLog() = default;
    // Writes the document to `arquivoXml`; returns the codes of the items written (the
    // exchange marks them unsent again when the web finds conflicts).
    virtual TListaChaves ExportaLog(Conexao& fazenda, const QString& arquivoXml) = 0;
};

// The exporter the exchange uses (not owned); null until the program sets one. Returns
// the one it replaces.
IExportadorLog* DefineExportadorLog(IExportadorLog* exportador);
IExportadorLog* ExportadorLog();
