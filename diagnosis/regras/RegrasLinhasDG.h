#pragma once

#include "TLinhaDG.h"
#include "TLinhasDG.h"

#include <QList>
#include <QString>

// What the diagnosis screen shows about its rows: the status picture of each row, the
// round's totals, and the rows that closing the screen asks about. Plain rules on plain
// rows.
namespace RegrasLinhasDG {

// The pictures of the shared image list that the status column and its legend show.
enum TEnumIconeDG : int {
    icSemDiagnostico = 66,
    icGestanteIatf = 71,
    icVazia = 72,
    icGestanteRepasse = 73,
    icGestanteIatfDiagOutroLote = 74,
    icVaziaDiagOutroLote = 75,
    icGestanteRepasseDiagOutroLote = 76,
    icGestanteIatfOriundaOutroLote = 77,
    icVaziaOriundaOutroLote = 78,
    icGestanteRepasseOriundaOutroLote = 79,
    icDiagnosticoSemConfirmacao = 102,
};

// The status picture of a row. `cdLoteFase` is the batch of the phase on screen: a row
// with only a previous diagnosis shows it as made in this batch or in another one.
int IconeLinha(const TLinhaDG& linha, int cdLoteFase);

// The ten pictures of the legend in the order shown (by index, the one without a diagnosis
// last), with their captions (untranslated).
struct TItemLegendaDG {
    int Icone;
    QString Texto;
};
const QList<TItemLegendaDG>& Legenda();
// The caption of a status picture; empty for any other index.
QString TextoIcone(int icone);

// The round's totals. The first four are exclusive (each cow with a number counts in one);
// Total is their sum. The last four count the rows with a diagnosis of the round.
struct TTotalizadoresDG {
    int SemOrigem = 0;
    int OriginaisDeOutroLote = 0;
    int OriginaisDoLoteDiagnosticadas = 0;
    int OriginaisDoLoteSemDG = 0;
    int Total = 0;
    int TotalMaisIA = 0;   // pregnant by the IATF
    int TotalMaisRep = 0;  // pregnant by the clean-up bull
    int TotalMais = 0;     // every pregnancy, conventional inseminations included
    int TotalMenos = 0;
    friend bool operator==(const TTotalizadoresDG&, const TTotalizadoresDG&) = default;
};
// Rows without a number are left out.
TTotalizadoresDG Totaliza(const QList<TLinhaDG>& linhas);

// The rows, in display order, with a pregnant diagnosis of the round and no days of
// gestation (empty or 0): closing the screen asks about each.
QList<int> PrenhesSemDiasGestacao(const TLinhasDG& linhas);

} // namespace RegrasLinhasDG
