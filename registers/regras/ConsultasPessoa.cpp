/*
 * Supplies the statements of the persons' list and look-ups, and reads and writes the rows that
 * hang from a person in other tables: profiles, phones and the farm link. The readers return plain
 * codes and texts, and the writer takes the same lists back, deleting the old rows and inserting
 * the new. It opens and confirms no transaction itself.
 */
#include "ConsultasPessoa.h"

#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"

#include <QSqlQuery>

namespace ConsultasPessoa {

TListagem Listagem() { return {QStringLiteral("SELECT * FROM PESSOA"), {}, {}}; }

// The subquery keeps a person with several matching profiles to one row in the list, where a join
// would repeat him.
QString MolduraComPerfis() { return QStringLiteral("CDPESSOA IN (SELECT CDPESSOA FROM PESSOAPERFIL WHERE %1)"); }

TConsulta Todas() { return {QStringLiteral("SELECT * FROM PESSOA"), {}}; }

TConsulta Nenhuma() { return {QStringLiteral("SELECT * FROM PESSOA WHERE 1 = 0"), {}}; }

TConsulta TiposPessoa() { return {QStringLiteral("SELECT * FROM TIPOPESSOA ORDER BY CDTIPOPESSOA"), {}}; }

TConsulta Estados() { return {QStringLiteral("SELECT CDESTADO, SIGLA FROM ESTADO ORDER BY SIGLA"), {}}; }

TConsulta Municipios() { return {QStringLiteral("SELECT CDMUNICIPIO, NOME, CDESTADO FROM MUNICIPIO ORDER BY NOME"), {}}; }

QHash<int, QList<int>> PerfisDeTodas(Conexao& conexao)
{
    QHash<int, QList<int>> perfis;
    // The left join brings a person without profiles as one row with a null CDPERFIL.
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT P.CDPESSOA, PP.CDPERFIL FROM PESSOA P "
                                                  "LEFT JOIN PESSOAPERFIL PP ON PP.CDPESSOA = P.CDPESSOA"));
    while (q.next()) {
        // The subscript creates the entry before the null test, so a person without profiles still
        // gets an empty list. Rows (7, 2), (7, 4), (8, null) give 7: [2, 4] and 8: [].
        QList<int>& daPessoa = perfis[q.value(0).toInt()];
        if (!q.value(1).isNull())
            daPessoa.append(q.value(1).toInt());
    }
    return perfis;
}

QList<int> Perfis(Conexao& conexao, int cdPessoa)
{
    QList<int> perfis;
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT CDPERFIL FROM PESSOAPERFIL WHERE CDPESSOA = :CDPESSOA"),
                                   {{QStringLiteral("CDPESSOA"), cdPessoa}});
    while (q.next())
        perfis.append(q.value(0).toInt());
    return perfis;
}

QStringList Telefones(Conexao& conexao, int cdPessoa)
{
    QStringList telefones;
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT TELEFONE FROM PESSOATELEFONE WHERE CDPESSOA = :CDPESSOA ORDER BY CDPESSOATELEFONE"),
        {{QStringLiteral("CDPESSOA"), cdPessoa}});
    while (q.next())
        telefones.append(q.value(0).toString());
    return telefones;
}

void GravaComplementos(Conexao& conexao, Conexao& geral, int cdPessoa, const QList<int>& perfis,
                       const QStringList& telefones, bool novo)
{
    const QVariantMap pessoa{{QStringLiteral("CDPESSOA"), cdPessoa}};
    // The row with profile 1 survives this delete, while the loop below inserts each code it gets;
    // a 1 in `perfis` would therefore be inserted beside it.
    conexao.Executa(QStringLiteral("DELETE FROM PESSOAPERFIL WHERE CDPESSOA = :CDPESSOA AND CDPERFIL <> 1"), pessoa);
    for (const int codigo : perfis)
        conexao.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) "
                                       "VALUES (GEN_ID(GEN_PESSOAPERFIL, 1), :CDPESSOA, :CDPERFIL)"),
                        {{QStringLiteral("CDPESSOA"), cdPessoa}, {QStringLiteral("CDPERFIL"), codigo}});
    // The phones are written anew in list order with keys from the generator, and Telefones sorts
    // by that key to give the same order back.
    conexao.Executa(QStringLiteral("DELETE FROM PESSOATELEFONE WHERE CDPESSOA = :CDPESSOA"), pessoa);
    for (const QString& telefone : telefones)
        if (!telefone.isEmpty())
            conexao.Executa(QStringLiteral("INSERT INTO PESSOATELEFONE (CDPESSOATELEFONE, CDPESSOA, TELEFONE) "
                                           "VALUES (GEN_ID(GEN_PESSOATELEFONE, 1), :CDPESSOA, :TELEFONE)"),
                            {{QStringLiteral("CDPESSOA"), cdPessoa}, {QStringLiteral("TELEFONE"), telefone}});
    // Unlike the profiles and phones, the link has no delete before its insert, so running this on
    // a change would add another link. The farm code is read on the general connection and written
    // on the person's.
    if (novo) {
        const QVariant fazenda = ConsultaValor(geral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL"));
        conexao.Executa(QStringLiteral("INSERT INTO PESSOAFAZENDA (CDPESSOAFAZENDA, CDPESSOA, CDFAZENDA) "
                                       "VALUES (GEN_ID(GEN_PESSOAFAZENDA, 1), :CDPESSOA, :CDFAZENDA)"),
                        {{QStringLiteral("CDPESSOA"), cdPessoa}, {QStringLiteral("CDFAZENDA"), fazenda}});
    }
}

} // namespace ConsultasPessoa
