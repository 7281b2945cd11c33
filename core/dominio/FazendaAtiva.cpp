/*
 * Holds one process-wide function that supplies the active farm's code; the function is called at
 * each request, so no code is cached here.
 */
#include "FazendaAtiva.h"

namespace {
// Created at first use, so it is ready even for callers that run during static initialization.
std::function<int()>& Fonte()
{
    static std::function<int()> fonte;
    return fonte;
}
} // namespace

int CodigoFazendaAtiva()
{
    return Fonte() ? Fonte()() : 0;
}

std::function<int()> DefineFonteFazendaAtiva(std::function<int()> fonte)
{
    std::function<int()> anterior = Fonte();
    Fonte() = std::move(fonte);
    return anterior;
}
