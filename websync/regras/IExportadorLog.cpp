/*
 * Keeps the exporter in one global pointer, null at first, which the setter swaps.
 */
#include "IExportadorLog.h"

#include <utility>

namespace {
IExportadorLog* g_exportador = nullptr;
}

IExportadorLog* DefineExportadorLog(IExportadorLog* exportador)
{
    return std::exchange(g_exportador, exportador);
}

IExportadorLog* ExportadorLog()
{
    return g_exportador;
}
