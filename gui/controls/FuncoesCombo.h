#pragma once

#include "core/dominio/TiposDominio.h"

#include <QString>

class Conexao;
struct TConsulta;
class ConjuntoDados;
class QComboBox;

// Filling combo boxes in code and reading them back. Each item shows a text and keeps
// the key of its row as its item data (Qt::UserRole, as text); screens read the key,
// never the item's position, which says nothing once the rows were sorted or filtered.

// Adds one item: `Valor` (translated when `traduz`) keyed by `Chave`.
void PreencheComboLista(QComboBox& combo, const TChaveValor& item, bool traduz = false);
// One item per row of the data set, from the first to the last, after the items already
// there: the text of `campoTexto` keyed by the text of `campoChave`. The data set is left
// on the row it was on.
void PreencheComboCampos(QComboBox& combo, ConjuntoDados& conjunto, const QString& campoChave,
                         const QString& campoTexto, bool traduz = false);
// The same, opening the data set when it is closed, then AjustaLarguraCombo.
void PreencheComboDataSet(QComboBox& combo, ConjuntoDados& conjunto, const QString& campoChave,
                          const QString& campoTexto, bool traduz = false);
// The same from a statement of the program's own (no user text in it) run on the
// connection for this call.
void PreencheComboSQL(QComboBox& combo, Conexao& conexao, const QString& comando, const QString& campoChave,
                      const QString& campoTexto, bool traduz = false);
// The same from a query module's statement with its bound values.
void PreencheComboSQL(QComboBox& combo, Conexao& conexao, const TConsulta& consulta, const QString& campoChave,
                      const QString& campoTexto, bool traduz = false);

// The key of the selected item; empty with no items, no selection or an item without key.
QString RetornaChaveCombo(const QComboBox& combo);
// Moves the data set to the row whose `campoChave` (the key the combo was filled with;
// `campo` itself when empty) holds the selected item's key and returns the text of
// `campo` there; empty when nothing is selected or no row holds the key.
QString RetornaChaveComboDataSet(ConjuntoDados& conjunto, const QComboBox& combo, const QString& campo,
                                 const QString& campoChave = {});
// Selects the first item keyed `chave`; an empty key clears the selection; a key that no
// item has leaves the selection as it was. True when an item of that key was found.
bool SelecionaChaveCombo(QComboBox& combo, const QString& chave);
