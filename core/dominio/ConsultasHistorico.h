#pragma once

#include "core/dominio/registros/TDadosEssenciaisIa.h"
#include "TiposDominio.h"

#include <QDate>
#include <QString>
#include <memory>

class Conexao;

// Read-only queries on a cow's reproductive history, on the farm connection. Season
// means LOTE.CDESTACAO for cow rows and diagnoses and IACONVENCIONAL.CDESTACAO for
// conventional inseminations. Rows that the diagnosis screen created for cows entered at
// the diagnosis (CADASTRADOPELODG = 1) are not inseminations: "own rows" leave them out.
// Where two rows tie, the higher key wins unless said otherwise.

// The latest movement on or before the date: on one date an insemination row beats a
// conventional insemination, which beats a diagnosis. Null when none.
std::unique_ptr<TDadoMovimento> RetornaUltimoMovimento(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data);
// The latest own row with a bull on or before the date (no date: any), among the rows
// that carry fewer diagnosis links than `maiorQtdeDG`; the given phase first among equal
// dates. Fills Fase, not Ordem. Null when none.
std::unique_ptr<TIatf> RetornaUltimaIatfAnimal(Conexao& conexao, int cdAnimal, int cdEstacao, int maiorQtdeDG, const QDate& data,
                                               int cdLoteItem);
// The cow's row in the phase (bull or not), with the early implant when it has one.
std::unique_ptr<TIatf> RetornaIatfAnimal(Conexao& conexao, int cdLoteItem, int cdAnimal);
// The last insemination by SP_ULTIMA_INSEMINACAO. Fills Ordem, not Fase.
std::unique_ptr<TIatf> RetornaUltimaInseminacao(Conexao& conexao, int cdEstacao, int cdAnimal, int cdLoteItemPreferido,
                                                const QDate& data);
// The latest conventional insemination of the season on or before the reference date
// and, with a lower date, after it.
std::unique_ptr<TIaConvencional> RetornaIAConvencional(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& dataReferencia,
                                                       const QDate& dataInferior);
// The latest diagnosis strictly before the date; see the implementation for the gate
// that ties it to the cow's last insemination. All zero when none.
TRecDiagnostico RetornaDGAnterior(Conexao& conexao, int cdAnimal, int cdEstacao, int maiorCdLoteItemDiagnosticoAnimal,
                                  const QDate& data, int cdLoteItem);
// The first diagnosis of the season strictly after the date (and above the key, when
// given). All zero when none.
TRecDiagnostico RetornaProximoDG(Conexao& conexao, int cdAnimal, int cdEstacao, int menorCdDiagnosticoAnimal, const QDate& data);
// The highest round number of the cow's diagnoses for the phase, 0 when none.
int RetornaUltimoNumeroDG(Conexao& conexao, int cdAnimal, int cdLoteItemOrigem);
// True when the cow has a diagnosis on exactly that date (any season).
bool PossuiDGNaData(Conexao& conexao, int cdAnimal, const QDate& data);
// The number of the cow's own inseminations of the season strictly before the date, as
// text; "" for none.
QString RetornaOrdemMatrizNaEstacao(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& dataIatf);
// The cow's insemination order in the season at the phase (its own insemination
// counted), as text; "" for none or a phase without a date.
QString RetornaOrdemMatrizLoteItem(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteItem);
