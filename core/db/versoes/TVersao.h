#pragma once

#include "core/db/IdentificadorBanco.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Conexao;

// One upgrade run over one database. A version builder (see VersoesAte40.h) fills the
// statement lists of its version; AplicaVersao then runs the list of the database's kind
// and records the version, both in one transaction.
//
// Guards (CampoExiste, RegistroExiste, GeneratorExiste, ...) query the database being
// upgraded while the lists are built, before the version's transaction begins, and decide
// for every list alike. A guard that meets a database error throws ErroBanco.
class TVersao {
public:
    TVersao(Conexao& conexao, TEnumIdentificadorBanco tipo);

    // The statement lists of the version being built: lines of text, a statement may span
    // several lines and ends at the current terminator; a line holding "SET TERM x ;"
    // changes the terminator (see ExecutaScript).
    QStringList ScriptBancoGeral;
    QStringList ScriptFazenda;
    QStringList ScriptBovitrakVazio;
    QStringList DadosDuplicados; // kept for the record; no version uses it
    bool ValidaIntegridade = true;
    bool CorrigeInconsistencias = false;

    Conexao& Banco() const { return m_conexao; }
    TEnumIdentificadorBanco IdentificadorTipoBanco() const { return m_tipo; }

    void AdicionaScriptFazenda(const QString& linha);
    void AdicionaScriptVazio(const QString& linha);
    void AdicionaScriptBancoGeral(const QString& linha);
    // The same line to the farm list and then to the template list.
    void AdicionaScriptFazendaEVazio(const QString& linha);
    // Each line of `texto` (split at line breaks) in turn; for procedure bodies.
    void AdicionaBlocoFazendaEVazio(const QString& texto);
    // One general-list statement storing the built-in text `chave` (MensagensEmbutidas)
    // in Portuguese through SP_INSERE_TEXTO_TRADUCAO.
    void AdicionaMensagemBancoGeral(const QString& chave);

    // Guards on the database being upgraded.
    bool CampoExiste(const QString& coluna, const QString& tabela);
    // True when the table exists and holds a row matching `condicao` (a condition written
    // by the version itself, never from user text).
    bool RegistroExiste(const QString& tabela, const QString& condicao);
    bool GeneratorExiste(const QString& nome);
    bool TabelaExiste(const QString& tabela);
    bool ProcedureExiste(const QString& nome);

    // The list that runs on this database's kind (empty for the bull library).
    const QStringList& ScriptDoTipo() const;
    void ExecutaScriptDoTipo();
    // Runs the list of the kind and records `versao` in VERSAO, in one transaction. On
    // failure everything of the version is rolled back and the error passes on.
    bool AplicaVersao(int versao);
    void LimpaScripts();

private:
    Conexao& m_conexao;
    TEnumIdentificadorBanco m_tipo;
};
