/*
 * Sorts field kinds into text, number and date groups; Booleano, Hora, Blob and Desconhecido
 * belong to none, so all three tests answer false for them.
 */
#include "TiposConjuntoDados.h"

bool EhTipoTexto(TipoDado tipo)
{
    return tipo == TipoDado::Texto || tipo == TipoDado::TextoFixo || tipo == TipoDado::Memo;
}

bool EhTipoNumerico(TipoDado tipo)
{
    switch (tipo) {
    case TipoDado::InteiroCurto:
    case TipoDado::Inteiro:
    case TipoDado::InteiroGrande:
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        return true;
    default:
        return false;
    }
}

bool EhTipoData(TipoDado tipo)
{
    return tipo == TipoDado::Data || tipo == TipoDado::DataHora;
}
