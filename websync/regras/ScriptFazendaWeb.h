#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Conexao;

// The script the web produces for an exchange: "sqls.sql" (UTF-8) in "sqls.zip", one
// statement a line, from which the farm database is rebuilt in a fresh copy of the
// template. The script runs only in that copy: a statement that would reach outside it is
// refused before anything runs.

// The largest script accepted from the web.
inline constexpr qint64 LimiteScriptWeb = 512ll * 1024 * 1024;

// Extracts "sqls.sql" of `arquivoZip` into `pastaTemp`, reads it as UTF-8 (a byte-order
// mark is honoured; CR LF, LF and CR end a line; no line after a final line break) and
// removes both files, also on failure. Throws ErroParaUsuario (an archive that cannot be
// read, no "sqls.sql" in it, a script over the limit).
QStringList LeScriptWeb(const QString& arquivoZip, const QString& pastaTemp);

// Why a statement of the script may not run, or empty when it may: creating, altering or
// dropping a database, schema or shadow, the users and mappings of the server, anything
// external (external tables, functions, procedures, engines and data sources, "ON
// EXTERNAL"), BLOB filters, CONNECT, and any EXECUTE STATEMENT whose text is not a fixed
// literal that passes the same test (a text computed while it runs cannot be checked).
// Literals, quoted names and comments are not read as words.
QString MotivoComandoRecusado(const QString& comando);

// Throws ErroParaUsuario naming the first line refused (MotivoComandoRecusado).
void VerificaComandosScript(const QStringList& linhas);

// Runs the lines in order, each as one statement as it stands (blank lines skipped), in
// one transaction on `conexao`; when `marcaEnviados`, the change-log items not yet sent are
// then marked sent (the exchange handed them to the web). Commits at the end; on any
// failure rolls back and throws (ErroParaUsuario naming the line and the database's text).
// `aoAvancar` gets the number of lines done after each line.
void AplicaScriptWeb(Conexao& conexao, const QStringList& linhas, bool marcaEnviados,
                     const std::function<void(qsizetype feitas)>& aoAvancar = {});
