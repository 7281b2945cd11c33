#pragma once

#include "ComandosTabela.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class ConjuntoDados;

// Writes a data set's change log to one table: one INSERT, UPDATE or DELETE per changed
// row, in the order the rows first changed, every value a bound parameter.
//
// The written columns are the data fields that name a column of the table (and come
// from that table when the query says where they come from). An UPDATE sets only the
// columns whose value changed. UPDATE and DELETE find their row by the old values of
// every primary-key column (or of every written column); a statement that affects no
// row fails with "Record not found or changed by another user". The table's columns and
// keys come from DescricaoTabela, the statements from MontadorComando (as GeraSQL's).
//
// Everything runs inside a TransacaoGuard; inside a transaction the caller opened, a
// savepoint takes its place. On any failure what was written is undone, the change log
// is left as it was and the failure is raised. On success the change log is merged.
class Resolvedor {
public:
    Resolvedor(Conexao& conexao, const QString& tabela,
               TQueryDataSet::LocalizacaoAtualizacao localizacao = TQueryDataSet::LocalizacaoAtualizacao::PorChave);

    void Aplica(ConjuntoDados& conjunto);

    // The statement and parameters of the last statement run (for messages and tests).
    const QString& UltimoComando() const { return m_ultimoComando; }

private:
    struct ColunaEscrita {
        QString coluna;
        const Campo* campo;
    };

    void LeTabela();
    void Executa(Conexao::ComandosPreparados& comandos, const ComandoGerado& comando, bool exigeLinha);

    Conexao& m_conexao;
    QString m_tabela;
    TQueryDataSet::LocalizacaoAtualizacao m_localizacao;
    QStringList m_colunas;
    QStringList m_chaves;
    QString m_ultimoComando;
};
