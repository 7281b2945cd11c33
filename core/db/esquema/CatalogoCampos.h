#pragma once

// The configurable-field catalogue that version 8 inserts through INSERT_CAMPO.

#include <span>

struct TCampoCatalogo {
    int cdCampo; // the key it comes out with (GEN_CAMPO restarted at 0 by version 7)
    int cdTela;  // TELACAMPOCONFIGURAVEL
    int grupo;
    int ordem;   // the ORDEM that INSERT_CAMPO computes (kept for checking)
    const char* nome;  // UTF-8; control name
    const char* texto; // UTF-8; caption
    int fixo;
    int padraoObrigatorio;
};

// The fields of screens 1 to 12 in key order (CatalogoCampos.cpp).
std::span<const TCampoCatalogo> CamposCatalogoVersao8();
