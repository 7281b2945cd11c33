/*
 * Builds the text and parameter map of statements that write one row, and runs the ones that must
 * hit a row. Each builder makes one Escrita over its own ComandoGerado, and the parameter count
 * runs on through that object, so the SET and WHERE values of an UPDATE get different names. The
 * text depends only on the table, the columns and which old values are null, so rows alike in
 * these give the same statement.
 */
#include "ComandosTabela.h"

#include "core/db/Excecoes.h"

namespace {

// The parameter names, made once for the whole program: ("P1", ":P1"), ("P2", ":P2")...
const std::pair<QString, QString>& NomeParametro(int numero)
{
    // The list grows up to the highest number asked for. Growing may move its elements, so use a
    // returned reference before asking for another name.
    static std::vector<std::pair<QString, QString>> nomes;
    while (int(nomes.size()) < numero) {
        const QString nome = u'P' + QString::number(nomes.size() + 1);
        nomes.emplace_back(nome, u':' + nome);
    }
    return nomes[size_t(numero - 1)];
}

QString Nome(const QString& coluna)
{
    return u'"' + coluna + u'"';
}

class Escrita {
public:
    explicit Escrita(ComandoGerado& comando) : m_comando(comando) {}
    QString Parametro(const QVariant& valor)
    {
        const auto& [nome, marcador] = NomeParametro(++m_numero);
        m_comando.parametros.insert(nome, valor);
        return marcador;
    }
    QString Onde(const std::vector<MontadorComando::Coluna>& antigos)
    {
        // A null takes no parameter, because "= NULL" matches no row in SQL. With one SET value
        // already numbered, ID 7 and a null NOME give "ID" = :P2 AND "NOME" IS NULL.
        QStringList condicoes;
        for (const MontadorComando::Coluna& c : antigos)
            condicoes << (c.valor.isNull() ? Nome(c.nome) + QStringLiteral(" IS NULL")
                                           : Nome(c.nome) + QStringLiteral(" = ") + Parametro(c.valor));
        return condicoes.join(QStringLiteral(" AND "));
    }

private:
    ComandoGerado& m_comando;
    int m_numero = 0;
};

} // namespace

ComandoGerado MontadorComando::Insert(const std::vector<Coluna>& valores) const
{
    ComandoGerado comando;
    Escrita escrita(comando);
    QStringList nomes;
    QStringList marcadores;
    for (const Coluna& c : valores) {
        nomes << Nome(c.nome);
        marcadores << escrita.Parametro(c.valor);
    }
    // A single arg call with all the texts fills the places in one pass, so a percent sign inside
    // a name is not taken for a place.
    comando.texto = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", ")));
    return comando;
}

ComandoGerado MontadorComando::Update(const std::vector<Coluna>& valores, const std::vector<Coluna>& antigos) const
{
    ComandoGerado comando;
    Escrita escrita(comando);
    QStringList atribuicoes;
    for (const Coluna& c : valores)
        atribuicoes << Nome(c.nome) + QStringLiteral(" = ") + escrita.Parametro(c.valor);
    // Written after the assignments so that the numbers follow the text: two columns set and one
    // key give :P1 and :P2 in SET, :P3 in WHERE.
    const QString onde = escrita.Onde(antigos);
    comando.texto =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_tabela, atribuicoes.join(QStringLiteral(", ")), onde);
    return comando;
}

ComandoGerado MontadorComando::Delete(const std::vector<Coluna>& antigos) const
{
    ComandoGerado comando;
    Escrita escrita(comando);
    comando.texto = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_tabela, escrita.Onde(antigos));
    return comando;
}

void ExecutaExigindoLinha(Conexao::ComandosPreparados& comandos, const ComandoGerado& comando)
{
    if (comandos.Executa(comando.texto, comando.parametros) == 0)
        throw ErroBanco(QStringLiteral("Record not found or changed by another user"), QString(), comando.texto);
}
