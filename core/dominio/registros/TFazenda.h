#pragma once

#include <QString>

class QSqlRecord;

// A farm as read from the FAZENDA row of its database.
class TFazenda {
public:
    int inCdfazenda = 0;
    int inNumero = 0;
    int inVersao = 0;
    int inIdWeb = 0;
    QString stNome;
    QString stContato;
    QString stTelefone;
    QString stProprietario;
    // The database file the farm was read from, as the data folder names it.
    QString stCaminhoArquivo;

    int cdfazenda() const { return inCdfazenda; }
    int numero() const { return inNumero; }
    int versao() const { return inVersao; }
    int idWeb() const { return inIdWeb; }
    const QString& nome() const { return stNome; }
    const QString& contato() const { return stContato; }
    const QString& telefone() const { return stTelefone; }
    const QString& proprietario() const { return stProprietario; }
    const QString& caminhoArquivo() const { return stCaminhoArquivo; }

    int UltimaSincronizacaoMalSucedida() const { return FUltimaSincronizacaoMalSucedida; }
    void SetUltimaSincronizacaoMalSucedida(int codigo) { FUltimaSincronizacaoMalSucedida = codigo; }

private:
    int FUltimaSincronizacaoMalSucedida = 0;
};

// Builds a farm from a FAZENDA row: code and number from CDFAZENDA, name from NOME, the
// owner from PROPRIETARIO and the failed synchronisation from
// CDULTSINCRONIZACAOSEMSUCESSO, each when the row has that column.
TFazenda CriaFazenda(const QSqlRecord& registro);
