#pragma once

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"

#include <QString>
#include <QVariant>

// The installation's own settings, kept outside the databases in "instalacao.ini" of the
// installation folder (readable only by its owner once it holds a password): the database
// user, password and server, and the machine identifier. Nothing here is ever logged or
// shown, the password least of all.
//
// The file is a plain INI file in UTF-8: "[section]" lines, "key=value" lines, and
// comments starting with ";" or "#". Every line must be understood: only the sections
// [banco], [servicoweb] and [instalacao] and their own keys, every key under a section and
// given once. A value is taken as typed, commas and semicolons included; enclosed in
// double quotes it keeps its leading and trailing blanks (inside the quotes \" is a quote
// and \\ a backslash; the closing quote ends the value). Only a regular file (or a link
// to one) of at most 64 KB is read. A missing file means the built-in defaults; a file
// that exists but cannot be read or parsed stops the start (ErroConfiguracao, naming the
// file and the line) and is never written over.
class ConfiguracaoInstalacao {
public:
    static QString CaminhoArquivo();

    // Reads the file (again); throws ErroConfiguracao naming the file when it exists but
    // cannot be read or is not such a file, and when a value is not acceptable (a user
    // name of more than 31 bytes in UTF-8, a server name with blanks). Sets the file's mode
    // to 0600 when it holds a password.
    static void Carrega();

    // "section/key"; the file is read on first use (Carrega's failures apply).
    static QVariant Le(const QString& chave, const QVariant& padrao = {});
    // Writes one value (one of the known keys), keeping the rest of the file as it is; the
    // file is replaced atomically and left readable only by its owner.
    static void Grava(const QString& chave, const QVariant& valor);
};

// A settings file that cannot be used: its message names the file and what is wrong.
class ErroConfiguracao : public ErroParaUsuario {
public:
    explicit ErroConfiguracao(const QString& mensagem) : ErroParaUsuario(mensagem) {}
};

// TamanhoMaximoUsuarioBanco (core/db/Conexao.h): the longest database user name, in
// bytes of UTF-8.

// The database user name of the installation ("sysdba" unless set).
QString RetornaUsuarioBanco();
// The database password of the installation (empty: the embedded engine needs none).
QString RetornaSenhaBanco();
// "host" or "host/port" of a Firebird server; empty for the embedded engine.
QString RetornaServidorBanco();
// Seconds to wait for a server to answer a connection (banco/tempolimiteconexao, 15 unless set).
int RetornaTempoLimiteConexao();
// A text of at most 100 characters that stays the same for this installation.
QString RetornaIdentificadorMaquina();

// Points a connection at the installation's database user, password, server and time-out
// and, when one is given, at the database file `caminho`.
class Conexao;
void AplicaConfiguracaoConexao(Conexao& conexao, const QString& caminho = QString());
