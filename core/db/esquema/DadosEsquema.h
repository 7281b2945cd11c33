#pragma once

// The checked-in data that the schema versions insert: the configurable-field catalogue
// (dados/catalogo_campos.tsv: the fields of screens 1 to 12 that version 8 inserts and
// those of screen 13 that version 34 inserts) and the built-in message texts
// (dados/textos_mensagens.json). Both are read once from the resource esquema_dados and
// kept for the life of the program. The same resource holds the Portuguese texts of the
// program's other message keys (dados/textos_programa.json, TextosPrograma.h).

#include "CatalogoCampos.h"
#include "core/db/versoes/MensagensEmbutidas.h"

#include <QString>
#include <span>

// Every catalogued field, in key order (keys 1 to 223, then 475 to 483).
std::span<const TCampoCatalogo> CatalogoCamposCompleto();
// Every built-in message text, in the order in which the versions store them.
std::span<const TMensagemEmbutida> MensagensEmbutidasCompletas();

// A message key of the program and its Portuguese text ("#13" a line break, "%s" an
// argument), as the general database keeps it.
struct TTextoPrograma {
    QString chave;
    QString texto;
};
// Every text of dados/textos_programa.json, in the order of the file.
std::span<const TTextoPrograma> TextosProgramaCompletos();
