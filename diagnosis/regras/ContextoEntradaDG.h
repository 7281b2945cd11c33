#pragma once

#include "core/dominio/TiposDominio.h"

#include <QDate>

// What the entry panel of the diagnosis screen knows of the round it diagnoses: the phase
// and its batch, the season, the round and its date as the screen holds them, and the
// round's header. Plain values, copied from the screen before each call into the rules.
struct TContextoEntradaDG {
    int CdLoteItem = 0;
    int CdLote = 0;
    int CdEstacao = 0;
    TEnumOrdemDiagnostico Rodada = TEnumOrdemDiagnostico::DG1;
    QDate DataRodada;              // the round's date typed on the screen (null: none)
    bool PossuiCabecalho = false;  // the phase has a header row for its diagnoses
    int CdLoteItemDiagnostico = 0; // its key
    // The header as loaded (for the diagnosis writer).
    QDate DataCabecalho;
    bool CabecalhoGravado = false;
};
