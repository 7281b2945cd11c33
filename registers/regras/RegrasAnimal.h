#pragma once

#include "core/db/ListaChaves.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Conexao;

// The rules of the animal register that need no screen: the date checks, the uniqueness
// of numbers and tags among live animals (no culling date), and the collective inclusion
// and change. Every typed value reaches SQL as a bound parameter; keys enter IN lists
// only as integers.
namespace RegrasAnimal {

// The kind (CDTIPOANIMAL) of every bull.
inline constexpr int TipoReprodutor = 6;
// The most animals one collective inclusion writes.
inline constexpr qint64 MaximoInclusaoColetiva = 5000;

enum class FalhaDatas { Nenhuma, NascimentoFuturo, BaixaFutura, BaixaAntesNascimento };
// Birth and culling not after `agora`, culling not before birth; null dates pass.
FalhaDatas VerificaDatas(const QDate& nascimento, const QDate& baixa, const QDate& agora);

// True when a live animal other than `cdAnimalIgnorado` (0: none) has the number (or
// the electronic tag), compared upper-cased.
bool NumeroEmUso(Conexao& conexao, const QString& numero, int cdAnimalIgnorado = 0);
bool IdentificacaoEmUso(Conexao& conexao, const QString& identificacao, int cdAnimalIgnorado = 0);

// A numbered run of new animals with the values they share.
struct TInclusaoColetiva {
    qint64 De = 0;
    qint64 Ate = 0;
    bool Reprodutor = false;
    QDate Nascimento;
    QDate Baixa;
    int CdComposicaoRacial = 0;
    int CdTipoAnimal = 0;  // cows only
    int CdFazenda = 0;
};
// The lowest number of the run that a live animal already has.
std::optional<qint64> PrimeiroNumeroEmUso(Conexao& conexao, qint64 de, qint64 ate);
// Writes the run, ascending, in one transaction (or inside the caller's): all or none.
// The number is written in plain decimal. Failures are raised.
void IncluiAnimais(Conexao& conexao, const TInclusaoColetiva& inclusao);

// The four columns a collective change writes; null / 0 leaves a column as it is.
struct TAlteracaoColetiva {
    QDate Nascimento;
    QDate Baixa;
    int CdComposicaoRacial = 0;
    int CdTipoAnimal = 0;
    bool Vazia() const { return !Nascimento.isValid() && !Baixa.isValid() && CdComposicaoRacial <= 0 && CdTipoAnimal <= 0; }
};
// The date checks of a single save, on each animal as the change would leave it.
FalhaDatas VerificaDatasAlteracao(Conexao& conexao, const TListaChaves& chaves, const TAlteracaoColetiva& alteracao,
                                  const QDate& agora);
// Writes the change to every animal of the list in one transaction. Failures are raised.
void AlteraAnimais(Conexao& conexao, const TListaChaves& chaves, const TAlteracaoColetiva& alteracao);

// "CDANIMAL-NUMERO" of the animals of the list that stand in any batch.
QStringList AnimaisEmLote(Conexao& conexao, const TListaChaves& chaves);

} // namespace RegrasAnimal
