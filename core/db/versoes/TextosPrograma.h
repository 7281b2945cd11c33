#pragma once

#include <QSet>
#include <QString>

class Conexao;

// Gives the general database (`conexao`, open) the Portuguese text of every key of the
// program's message texts (TextosProgramaCompletos) that has none there yet: a key that
// is missing, has no row of language 0, or whose row of language 0 is blank. A text
// already there is never replaced. One query finds what is missing; nothing is written
// when nothing is. What is missing is stored in one transaction (begun only when none is
// open) through SP_INSERE_TEXTO_TRADUCAO. Returns the number of texts stored; a database
// failure rolls back what it began and is thrown as ErroBanco.
int CarregaTextosProgramaNoBanco(Conexao& conexao);
// The same, with the keys that have a Portuguese text (upper-cased, as read by
// LeTraducoes) already known: only the writing, when some text is missing, is left.
int CarregaTextosProgramaNoBanco(Conexao& conexao, const QSet<QString>& chavesComTextoPortugues);
