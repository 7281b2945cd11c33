#pragma once

#include "core/db/ListaChaves.h"
#include "core/dominio/registros/TDadosEssenciaisIa.h"
#include "core/dominio/registros/TDadosIATFListagem.h"
#include "TiposDominio.h"

#include <QDate>
#include <QString>
#include <memory>

class Conexao;

// What the batch side, the step execution, the diagnosis side and the reports ask about
// phases. Read-only, on the farm connection. Key lists are integers (see ListaChaves.h):
// an empty list answers without a query and a long one is split into several statements.

// The steps that the phase row has filled (product and date both set); the early implant
// is never reported. A missing phase gives the empty set.
TTipoManejoSet RetornaManejosLoteItem(Conexao& conexao, int cdLoteItem);
// True when at least one listed cow row already has a value for at least one step of the
// set; false for an empty set or list.
bool PossuiManejoRegistrado(Conexao& conexao, TTipoManejoSet manejos, const TListaChaves& cdLoteAnimais);
// The same with the keys as "1,2,3"; an entry that is not a whole number throws.
bool PossuiManejoRegistrado(Conexao& conexao, TTipoManejoSet manejos, const QString& cdLoteAnimais);
// True when the steps may be executed on the rows; false after telling the user why (or
// after the user declined to inseminate rows without a removal).
bool VerificaManejosRealizados(Conexao& conexao, TTipoManejoSet manejos, const TListaChaves& cdLoteAnimais);
bool VerificaManejosRealizados(Conexao& conexao, TTipoManejoSet manejos, const QString& cdLoteAnimais);
// True when a cow row of the phase has a bull / an early-implant date.
bool PossuiInseminados(Conexao& conexao, int cdLoteItem);
bool PossuiImplantePrecoce(Conexao& conexao, int cdLoteItem);
// The phase's display name ("PLS", "PLC", "IATFn" or "DGn") with its batch and season;
// null for a phase that does not exist.
std::unique_ptr<TFaseLote> RetornaFaseLote(Conexao& conexao, int cdLoteItem);
// The phase of the insemination's batch numbered TIatf::Ordem (or the next one); all
// zero when there is none.
TRecDadosLoteItem RetornaLoteItemPorOrdem(Conexao& conexao, const TIatf& iatf, bool proximaFase);
// One item per phase of the batch, in phase order.
TListaDadosIATFListagem CarregaListagemIATF(Conexao& conexao, int cdLote);
// The totals of one diagnosis round of a phase; null when the round has no diagnosis.
std::unique_ptr<TTotalizacaoDG> TotalizaDG(Conexao& conexao, int cdLoteItem, TEnumOrdemDiagnostico ordem);
// True (after the message) when moving the phase's insemination date from the old to the
// new one would put it after the implant of another phase that holds one of its cows.
bool ValidaDataIATFLote(Conexao& conexao, int cdLoteItem, int cdEstacao, const QDate& novaData, const QDate& dataAntiga);
// True (after the message) when moving the phase's implant date from the old to the new
// one would put it before the insemination of another phase that holds one of its cows.
bool ValidaDataImplanteLote(Conexao& conexao, int cdLoteItem, int cdEstacao, const QDate& novaData, const QDate& dataAntiga);
