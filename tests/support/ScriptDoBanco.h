#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Conexao;

// The script the web would send back for a farm database it received, as the stand-in of
// the web service builds it: run in a fresh copy of the template, it leaves every table
// with the rows the database holds, and every generator at its value.
//
// One statement a line, no terminator: first a DELETE of every table (children first), then
// an INSERT for every row of every table (parents first, the order the foreign keys accept;
// rows by their primary key), then a SET GENERATOR for every generator. Values are written
// as literals: texts quoted (a line break within one as ASCII_CHAR), dates and numbers as the
// engine writes them, binary BLOBs in hexadecimal.
QStringList ScriptDoBanco(Conexao& banco);
QStringList ScriptDoArquivo(const QString& arquivoFdb);

// The lines joined with CR LF, UTF-8 (the form of "sqls.sql").
QByteArray TextoScript(const QStringList& linhas);

// Every row of every table of the database, each as its table's name and its values as
// text ("null" for NULL), ordered: what two databases compare by.
QStringList TodasAsLinhas(Conexao& banco);
