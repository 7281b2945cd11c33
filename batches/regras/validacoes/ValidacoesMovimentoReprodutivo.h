#pragma once

#include <QDate>

class Conexao;

// Whether a cow already has a reproductive movement after a date within a season: an
// insemination row of a protocol phase, a pregnancy diagnosis, a conventional
// insemination. A null date stands for no date, and an exception key of 0 or less for
// none. With `disparaMensagem` the finding is told in an information box before the
// answer (fixed Portuguese texts, the cow's number and the date dd/mm/yyyy). Database
// errors reach the caller.
class TValidacoesMovimentoReprodutivo {
public:
    // An inseminated row (a bull set) of the season on or after (with
    // `consideraDataIatfIgual`) or after the date, leaving out the rows of the phase
    // `cdLoteItemExcecao`; else a diagnosis of the season after the date.
    static bool ExisteMovimentoReprodutivoAposData(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data,
                                                   bool disparaMensagem, bool consideraDataIatfIgual,
                                                   int cdLoteItemExcecao);
    // Any cow row of the season (inseminated or not) whose phase is after the date.
    static bool ExisteLoteAnimalAposData(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data,
                                         bool disparaMensagem, int cdLoteAnimalExceto);
    // A diagnosis of the season after the date (the earliest is the one told).
    static bool ExisteDiagnosticoAposData(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data,
                                          bool disparaMensagem, int cdDiagnosticoAnimalExceto);
    // A conventional insemination of the season after the date (the latest is told).
    static bool ExisteIAConvencionalAposData(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data,
                                             bool disparaMensagem);
};
