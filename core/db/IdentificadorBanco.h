#pragma once

// The kinds of database the program works on. The kind of a database is always given by
// whoever opens it; it is never guessed from the file name.
enum TEnumIdentificadorBanco {
    eibBancoFazenda, // a farm database, BOVITRAK_<farm code>.FDB
    eibBancoVazio,   // the empty template, BOVITRAK.FDB (a new farm is a copy of it)
    eibBancoGeral,   // the general database, BOVITRAK_GERAL.FDB
    eibBancoTouros,  // the bull library, REPRODUTOR.fdb (read only; never upgraded)
};
