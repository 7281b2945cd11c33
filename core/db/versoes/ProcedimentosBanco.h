#pragma once

// Definitions of the stored procedures and triggers of farm databases (and the template)
// that the schema versions 17 to 40 create, as complete CREATE OR ALTER statements
// without terminator. Lines are separated by CR LF, the separator the statement splitter
// of the upgrade puts back between the lines of a list, so that a definition installed by
// a version and the same definition executed directly store the same source text.
//
// No definition holds the text "SET TERM" or the character '^', so each can be wrapped
// in "SET TERM ^ ;" ... "^" ... "SET TERM ; ^" inside a version's list.

#include <QString>

// --- Current definitions, installed by the versions and again at every start ----------

// The diagnosis listing of one round of one phase (selectable).
QString DefinicaoSpListagemDG();
// The animal's latest diagnosis in the season before a date; always one row.
QString DefinicaoSpDiagnosticoAnterior();
// Triggers that keep ANIMAL.CDTIPOANIMALATUAL equal to the category of the animal's cow
// row in its latest phase.
QString DefinicaoTriggerLoteAnimalAD1();
QString DefinicaoTriggerLoteAnimalAI1();
// The procedure that (re-)creates the trigger LOTEANIMAL_CI_IDMAQUINA, which stamps each
// new cow row with the installation that inserted it.
QString DefinicaoSpCriaTriggerIdMaquinaLA();
// The trigger LOTEANIMAL_CI_IDMAQUINA as that procedure creates it (its lines joined by
// CR), for telling whether the stored one is still current.
QString DefinicaoTriggerIdMaquinaLA();

// --- Earlier forms and helpers that only the versions install --------------------------

enum class FormaListagemDG {
    Versao17, // first form: no last-insemination look-up
    Versao18, // the origin phase read only from the diagnosis of the round
    Versao19, // the last insemination replaces the row's bull and dates
    Atual,    // the previous diagnosis only when the last insemination was diagnosed
};
QString DefinicaoSpListagemDG(FormaListagemDG forma);

// The form of version 17, restricted to diagnoses of a phase.
QString DefinicaoSpDiagnosticoAnteriorVersao17();

QString DefinicaoSpRetornaOrdemMatrizNaEm();
QString DefinicaoSpUltLoteItemAnimal();
QString DefinicaoSpRetornaDadosDG();
QString DefinicaoSpUltimaIAConvencional();
QString DefinicaoSpRetornaOrdemLoteItem();
QString DefinicaoSpTemp();
QString DefinicaoSpRetornaDadosInseminacao();

enum class FormaUltimaInseminacao {
    Versao19, // the first eleven result columns
    Versao27, // every column, USOIMPLANTEPRECOCE of 2 characters
    Atual,    // every column, USOIMPLANTEPRECOCE of 20 characters
};
QString DefinicaoSpUltimaInseminacao(FormaUltimaInseminacao forma = FormaUltimaInseminacao::Atual);
