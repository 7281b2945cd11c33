#pragma once

#include "ConjuntoDados.h"
#include "core/db/TConsulta.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Conexao;

// A data set filled by a query: a command text with ":NOME" parameters run on a
// connection when the data set opens (the rows are read once, forward only), and its
// change log written back to one table by AplicaAtualizacoes.
class TQueryDataSet : public ConjuntoDados {
public:
    // How an UPDATE or DELETE finds its row: by the primary key's old values, or by the
    // old values of every written column (a row changed by someone else is then not
    // found either).
    enum class LocalizacaoAtualizacao { PorChave, PorTodasColunas };

    explicit TQueryDataSet(Conexao* conexao = nullptr, const QString& comandoTexto = {}, bool abrir = false);
    ~TQueryDataSet() override;

    // A random number from 0 to 999,999,998 drawn at creation.
    int ID() const { return m_id; }
    // The data set itself, for code that speaks of the query bundle's client data set.
    TQueryDataSet& cds() { return *this; }

    Conexao* RetornaConexao() const { return m_conexao; }
    void DefineConexao(Conexao* conexao) { m_conexao = conexao; }
    const QString& ComandoTexto() const { return m_comandoTexto; }
    void DefineComandoTexto(const QString& comando) { m_comandoTexto = comando; }

    // Parameters of the command text by name (any case), in the order they were added.
    void DefineParametro(const QString& nome, const QVariant& valor);
    QVariant Parametro(const QString& nome) const;
    bool PossuiParametro(const QString& nome) const;
    QStringList NomesParametros() const;
    void LimpaParametros() { m_parametros.clear(); }
    // The command text and the parameters of a query module's statement (those set before go).
    void DefineConsulta(const TConsulta& consulta);

    // The table the changes are written to; the table after the first "FROM " of the
    // command text until one is given.
    QString TabelaAtualizacao() const;
    void DefineTabelaAtualizacao(const QString& tabela) { m_tabelaAtualizacao = tabela; }
    LocalizacaoAtualizacao Localizacao() const { return m_localizacao; }
    void DefineLocalizacao(LocalizacaoAtualizacao localizacao) { m_localizacao = localizacao; }

    // Posts a pending change and writes the change log to the table in one transaction
    // (see Resolvedor). On failure nothing is written, the change log stays as it was
    // and the failure is raised.
    void AplicaAtualizacoes();

protected:
    void CarregaDados(bool somenteEstrutura) override;

private:
    int m_id;
    Conexao* m_conexao;
    QString m_comandoTexto;
    QList<QPair<QString, QVariant>> m_parametros;
    QString m_tabelaAtualizacao;
    LocalizacaoAtualizacao m_localizacao = LocalizacaoAtualizacao::PorChave;
};
