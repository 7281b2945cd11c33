#pragma once

#include "core/dominio/registros/TLoteAnimal.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <optional>

class Conexao;

// The one writer of a cow row of a phase (LOTEANIMAL) together with the animal register
// row (ANIMAL) it points at, and the reader of cow rows as TLoteAnimal records. It holds no
// state: every operation works on the connection it is given (the farm connection of the
// caller's thread). Failures are thrown, never shown.
class TdmLoteAnimal {
public:
    // Saves a cow row from the columns of a grid row or a form. `parametros` holds columns of
    // the tables "ANIMAL" and "LOTEANIMAL" as text in the program's format (empty = NULL);
    // a date holding the zero date (30/12/1899) is left out, a date that cannot be read
    // throws ErroConversao.
    // - The animal: `tpCadastrar` registers a new animal (key from GEN_ANIMAL, the row's
    //   category when the row has one); `tpBaixarERecadastrar` first retires the live animal
    //   of that number; the other actions update the live animal of the number NUMERO with
    //   the "ANIMAL" columns given (none: the animal is not touched).
    // - The row: `Inclusao` inserts it under `cdLoteAnimal` (a generator key the caller took),
    //   `Alteracao` updates the "LOTEANIMAL" columns given (none: nothing is written);
    //   `Exclusao` and `Nenhuma` write no row. CDLOTEITEMORIGEM takes an earlier phase of the
    //   cow in the season when there is one. A category given is spread over the cow's rows of
    //   the season and onto an animal without one.
    // - Then, when a number was given, the row is pointed at the live animal of that number
    //   (an empty number unlinks it). A number that no live animal has is refused with
    //   ErroParaUsuario: the row is never pointed at no animal.
    // Joins the transaction open on `conexao`; without one it runs in its own, rolled back on
    // failure. A failure of the cow-row statement is thrown as ErroBanco whose text starts with
    // "Error Message: ".
    static void GravaLoteAnimal(Conexao& conexao, int cdLoteItem, int cdLoteAnimal, int cdEstacao,
                                const TArrayOfParametroGravacao& parametros,
                                TEnumTipoAcaoCadastroAnimal acaoCadastroAnimal, TEnumTipoAcaoCrud acao);

    // Saves one cow row with the columns of the steps chosen (in step order, from the step
    // column map), the score, cyclicity and order when set, and the animal, situation and
    // category. Only those columns are written; a step's flag columns take the record's 0/1,
    // never NULL. The row is updated when a row with the record's key exists, inserted
    // otherwise (a key of 0 or below takes a new one from GEN_LOTEANIMAL). Returns the key
    // written. Runs inside the caller's transaction, if any; opens none.
    static int GravaLoteAnimal(Conexao& conexao, const TLoteAnimal& loteAnimal, TTipoManejoSet fasesExecutar);

    static std::optional<TLoteAnimal> RetornaLoteAnimal(Conexao& conexao, int cdLoteAnimal);
    // The row of that cow in that phase.
    static std::optional<TLoteAnimal> RetornaLoteAnimal(Conexao& conexao, int cdLoteItem, int cdAnimal);
    // The phase's first blank row (CDANIMAL NULL), by ORDEM (NULL as 0).
    static std::optional<TLoteAnimal> RetornaPrimeiraLinhaEmBranco(Conexao& conexao, int cdLoteItem);
    // The cow's row of the season with the latest DTIATF on or before the date, rows made by
    // the diagnosis screen left out.
    static std::optional<TLoteAnimal> RetornaUltimoLoteAnimal(Conexao& conexao, int cdAnimal, int cdEstacao,
                                                              const QDate& dtReferencia);

    // An earlier phase (lower CDLOTEITEM) of the season in which the cow has a row; 0 when none.
    static int RetornaLoteItemAnterior(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteItem);
    // Points the row at the live animal of the number (see GravaLoteAnimal). `animalVivo` is
    // that animal's key when the caller has just looked it up (0: none), -1 to look it up here.
    static void AlteraAnimalLoteAnimal(Conexao& conexao, const QString& numero, int cdLoteAnimal, int animalVivo = -1);
};
