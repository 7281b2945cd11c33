#pragma once

#include "core/dominio/TiposDominio.h"

#include <QList>
#include <QString>

class Conexao;

// The batch listing of the batch selection popup and the remembered suggestion of a
// phase's destination batch, without widgets.

struct TLoteFiltrado {
    int CdLote = 0;
    QString Sigla;
    QString NomeLote;
    QString NomeSetor;
    QString NomeEstacao;
    QString Fase;  // "PLS", "PLC", "IATFn" or "DGn", with "*" when a cow came from another phase
};

struct TFiltroLotes {
    int CdEstacao = 0;
    int CdLoteExcecao = 0;  // 0 or less: no batch left out
    int CdSetor = 0;        // 0: any sector
    QString NomeExato;      // the suggestion: only batches of exactly that name (case and accents ignored)
    QString Nome;           // contained in the name
    QString Sigla;          // contained in the acronym
};

namespace SelecaoLotes {

// The batches of the season that pass the filter, by name. Every text is bound as a
// value and searched literally ("%" and "_" included); a text the database cannot store
// matches nothing.
QList<TLoteFiltrado> ListaLotes(Conexao& conexao, const TFiltroLotes& filtro);

// The phase text of a batch from its counts: cows (rows with an animal), cows inseminated
// (rows with a semen batch), rows that came from another phase, phases and diagnosis
// headers with at least one date.
QString TextoFase(int vacas, int inseminadas, int vindasDeOutraFase, int fases, int diagnosticos);

// The batch's phase with the highest ORDEM; 0 when it has none.
int UltimaFaseLote(Conexao& conexao, int cdLote);

// The steps of `necessarias` that the phase does not have (the early implant counts as
// had when the phase has its date).
TTipoManejoSet ManejosFaltantes(Conexao& conexao, int cdLoteItem, TTipoManejoSet necessarias);
// Their translated names, each in double quotes, joined with ", ", in step order (the early
// implant as "Implante precoce").
QString ListaManejosFaltantes(TTipoManejoSet faltantes);
// The message naming missing steps: "MSG210" for one, "MSG209" for several; empty set: empty.
QString MensagemManejosFaltantes(TTipoManejoSet faltantes);

// The destination batch name remembered for the phase; empty when none.
QString SugestaoLote(Conexao& conexao, int cdLoteItem);
// Remembers the name (cut to the 100 characters of LOTE.NOME, which it is compared with);
// an empty name forgets the suggestion (NULL).
void GravaSugestaoLote(Conexao& conexao, int cdLoteItem, const QString& nomeLote);

} // namespace SelecaoLotes
