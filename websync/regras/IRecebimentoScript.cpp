/*
 * Keeps one process-wide receipt pointer, null at first, which a setter swaps and a getter reads.
 */
#include "IRecebimentoScript.h"

#include <utility>

namespace {
IRecebimentoScript* g_recebimento = nullptr;
}

IRecebimentoScript* DefineRecebimentoScript(IRecebimentoScript* recebimento)
{
    return std::exchange(g_recebimento, recebimento);
}

IRecebimentoScript* RecebimentoScript()
{
    return g_recebimento;
}
