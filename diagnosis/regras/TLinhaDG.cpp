/*
 * Derives two values of a row: the days from insemination to diagnosis, empty unless both dates
 * are valid, and the cyclicity code, matched by exact, case-sensitive text.
 */
#include "TLinhaDG.h"

#include "core/dominio/DatasDominio.h"

std::optional<int> TLinhaDG::DifDiasDGxIATF() const
{
    if (!DtIatfAnimal.isValid() || !DtDiagnostico.isValid())
        return std::nullopt;
    return DiferencaDiasAbsoluta(DtDiagnostico, DtIatfAnimal);
}

int CodigoCiclicidade(const QString& textoBanco)
{
    if (textoBanco == QLatin1String("S"))
        return 0;
    if (textoBanco == QLatin1String("N"))
        return 1;
    return 2;
}
