#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class Conexao;
class TFazenda;

// The names (without folder) of the normal files of `pasta` that match the mask
// (wildcards, any case).
QStringList ListaArquivos(const QString& pasta, const QString& mascara);
// The database files of the data folder ("*.fdb*").
QStringList ListaBancosFazenda();

// The farm code of a farm database's file name: BOVITRAK_<digits>.FDB in any case;
// -1 for any other name (the template, the general database, backups, ...).
int CodigoArquivoFazenda(const QString& nomeArquivo);
bool EhArquivoTemplate(const QString& nomeArquivo);
bool EhArquivoGeral(const QString& nomeArquivo);

// The names of the farm's database files in `pasta`: more than one when their names differ
// only in case (BOVITRAK_1.FDB and bovitrak_1.fdb), which no one can tell apart safely.
QStringList ArquivosDaFazenda(const QString& pasta, int codigo);
// What the user is told of a farm with more than one file: which files, that neither is
// opened, and what to do.
QString TextoFazendaComVariosArquivos(int codigo, const QStringList& nomes);

// The path of the farm's database file in the data folder, whatever the case of its
// name; "<data folder>/BOVITRAK_<code>.FDB" when there is none. A farm with more than one
// file (ArquivosDaFazenda) is refused with ErroParaUsuario: none of them is backed up,
// restored over or opened.
QString LocalizaArquivoFazenda(int codigo);

// The farm row of an open database (with its owner's name), its file `caminho`; null
// when the FAZENDA table is empty.
std::unique_ptr<TFazenda> LeFazendaDe(Conexao& conexao, const QString& caminho);

// Builds ListaFazendas from the farm files of the data folder (nothing when it exists):
// upgrades the template (unless the caller checks it apart), reads each farm file's
// FAZENDA row (a file that cannot be read shows MSG57 and is left out; a farm with more
// than one file is told once and left out, none of its files opened) and opens the
// current farm of the general database on the farm connection, which becomes
// ConexaoFazenda and the list's active farm. A current farm that cannot be opened (its
// upgrade refused, a newer program's) is listed, not active, and the reason shown.
void CarregaFazendas(bool verificaTemplate = true);

// Forgets the farm connection when it is not open (a loading sequence that failed half-way),
// so that nothing goes on as if a farm were open.
void EsqueceConexaoFazendaFechada();
// CDFAZENDA of the first FAZENDA row of a farm database; invalid when the table is empty.
QVariant CodigoFazendaGravado(Conexao& conexao);

// Closes the farm connection, points it at `caminho` with the installation's user and
// password and opens it (its after-connect handler upgrades the database).
void AbreConexaoFazenda(Conexao& conexao, const QString& caminho);

// Makes the farm with that code the current one: opens its database on the farm
// connection, records it in the general database, discards the farm list and runs the
// loading sequence of the main window. When the farm cannot be opened the previous farm
// is opened again (or none is left open, and the menu is disabled), and the failure
// passes on.
void TrocaFazenda(int codigo);

// What the farm switch runs once it is done: with true after the new farm was opened (the
// loading sequence), with false after a failed switch (the farm list shown again). The main
// window sets it; without one a switch reloads the farm list alone. Returns the one replaced.
using TRecargaTrocaFazenda = std::function<void(bool trocou)>;
TRecargaTrocaFazenda DefineRecargaTrocaFazenda(TRecargaTrocaFazenda recarga);
