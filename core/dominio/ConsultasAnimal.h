#pragma once

#include "TiposDominio.h"

#include <QDate>
#include <QString>
#include <memory>

class Conexao;

class QSqlQuery;

// Look-ups of animals with the category and situation they have in a breeding season,
// and their membership of the season's batches. All on the farm connection; only
// DesvinculaAnimalLote writes. Where two animals could answer, the lowest key wins.

// An animal still in the herd, by number or electronic tag (any case) or by key
// (`valor` in decimal; anything else throws ExcecaoSistema); null when none.
std::unique_ptr<TAnimal> RetornaAnimal(Conexao& conexao, const QString& valor, TEnumTipoBuscaAnimal tipoBusca, int cdEstacao);
// The animal of the key, in the herd or not (CdTipoAnimalInicial stays 0); null when
// none. Season 0 gives the category of the latest cow row of any season.
std::unique_ptr<TAnimal> RetornaAnimalPorCodigo(Conexao& conexao, int cdAnimal, int cdEstacao);
// A new TAnimal from the columns that the current row of `consulta` has; null when the
// query is not on a row.
std::unique_ptr<TAnimal> AnimalDoDataSet(const QSqlQuery& consulta);
// CDANIMAL of the animal in the herd with the number (any case), 0 when none.
int LocalizaAnimalPorNumero(Conexao& conexao, const QString& numero);
// Every property back to 0 or empty; returns the same object.
TAnimal& LimpaAnimal(TAnimal& animal);

// True when the animal has a cow row in a batch of the season other than the row left
// out (0 = none left out).
bool AnimalEmLoteDaEstacao(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteAnimalIgnorado = 0);
bool AnimalEmOutroLote(Conexao& conexao, int cdAnimal, int cdEstacao);
// True when the animal has a cow row in a phase of the batch.
bool AnimalNoLote(Conexao& conexao, int cdAnimal, int cdLote);
// Empties the animal of the cow row (the row stays in its phase as a blank row), without
// a transaction of its own. `cdAnimal` has no effect.
void DesvinculaAnimalLote(Conexao& conexao, int cdAnimal, int cdLoteAnimal);

// The successor of each animal category as the animal ages.
TMapOrdemCronologicaCategAnimal MapaOrdemCronologicaCategAnimal();
// True when the cow's category is to move up at the date: she has no cow row in the
// season, her category has a different successor and her latest diagnosis before the
// date (any season) is positive. False for an animal that does not exist.
bool AvancaCategoriaAnimal(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data);

// The question shown for an existing female with the same number.
QString MontaMensagemMatrizExistente(const QString& numero, const QString& identificacaoEletronica,
                                     const QString& composicaoRacial, const QString& categoria,
                                     const QString& situacao, const QDate& dataNascimento);

// True for a pregnant diagnosis result (1 to 3).
bool DiagnosticoPositivo(int cdDiagnostico);
