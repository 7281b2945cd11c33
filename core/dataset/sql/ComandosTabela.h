#pragma once

#include "core/db/Conexao.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

// One statement written for a changed row, as it was run.
struct ComandoGerado {
    QString texto;
    QVariantMap parametros;
};

// Writes the INSERT, UPDATE and DELETE of one row of a table, the way both writers of a
// data set's changes write them (Resolvedor, GeraSQL): column names quoted, every value a
// bound parameter (:P1, :P2, ... in order), UPDATE and DELETE finding their row by the
// old values of the columns given (IS NULL for a null one). The table and column names
// are the database's own (DescricaoTabela); values never become statement text.
class MontadorComando {
public:
    struct Coluna {
        const QString& nome; // as the table names it
        QVariant valor;
    };

    explicit MontadorComando(const QString& tabela) : m_tabela(tabela) {}

    ComandoGerado Insert(const std::vector<Coluna>& valores) const;
    ComandoGerado Update(const std::vector<Coluna>& valores, const std::vector<Coluna>& antigos) const;
    ComandoGerado Delete(const std::vector<Coluna>& antigos) const;

private:
    QString m_tabela;
};

// Runs a statement that must change a row (an UPDATE or DELETE found by old values):
// one that affects none fails with ErroBanco "Record not found or changed by another
// user", so that a row changed or deleted by another user is never taken as written.
void ExecutaExigindoLinha(Conexao::ComandosPreparados& comandos, const ComandoGerado& comando);
