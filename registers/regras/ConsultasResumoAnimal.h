#pragma once

#include "core/db/TConsulta.h"

// The statements of the animal summary, on the farm connection.
namespace ConsultasResumoAnimal {

// Which kinds of event the list shows.
struct TEventosResumo {
    bool Implante = true;
    bool Retirada = true;
    bool Iatf = true;
    bool IaConvencional = true;
    bool Diagnostico = true;
};

// One cow's events of one season, in date order: implants, implant removals, IATFs,
// conventional inseminations and diagnoses (NUMERO, IDENTIFICACAOELETRONICA, DTNASCIMENTO,
// CDCOMPOSICAORACIAL, CDTIPOANIMAL, CDESTACAO, DTMOVIMENTO, LOTE, TIPO, LOTEFASE,
// ULTIMODIAGNOSTICO, CDLOTEITEM), each kind only when `exibe` asks for it.
TConsulta Eventos(int cdAnimal, int cdEstacao, const TEventosResumo& exibe);
// The statement alone, before its values are known (the data set's fields are declared on it).
QString ComandoEventos();
// The look-ups: the seasons by name, the cows' categories by their explanation, the diagnoses.
TConsulta Estacoes();
TConsulta Categorias();
TConsulta Diagnosticos();
// The active breed compositions and the cow's own (active or not), by name.
TConsulta ComposicoesAtivasE(int cdComposicaoRacial);

} // namespace ConsultasResumoAnimal
