/*
 * Ties a diagnosis to an insemination by comparing the gestation days with the days between the
 * two dates.
 */
#include "TDiagnostico.h"

#include "DatasDominio.h"

int TDiagnostico::DiasDiferencaEntreIATFXDG() const
{
    // Without this test a null DataIATF would count as 30/12/1899 and give a huge difference.
    if (!DataIATF.isValid())
        return 0;
    return DiferencaDias(DataDiagnosticoAtual, DataIATF);
}

bool TDiagnostico::PrenhaDaIatf() const
{
    // Needs an exact match: 30 days of gestation with 31 days between the dates gives false.
    return DiasGestacao >= 1 && DataIATF.isValid() && DiasDiferencaEntreIATFXDG() == DiasGestacao;
}
