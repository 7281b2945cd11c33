/*
 * Loads the grid's lookup lists from the database and answers lookups by key from memory. Sql
 * gives the statement of a list, Carrega reads and stores its items, and Indexa maps each key to
 * its position for Texto and Contem. Semen batches are also kept grouped by bull and as a map from
 * key to name, because a row offers its bull's batches but may have to show another one. Until
 * CarregaListasGrid has run, lists and lookups come back empty.
 */
#include "ListasGradeIatf.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>

namespace {

// The constant 1 fills the active column that Carrega reads, so each person with the profile is
// offered for a new choice.
QString SqlPessoas(int perfil)
{
    return QStringLiteral("SELECT CDPESSOA, NOME, 1 FROM PESSOA WHERE CDPESSOA IN "
                          "(SELECT CDPESSOA FROM PESSOAPERFIL WHERE CDPERFIL = %1) ORDER BY 2")
        .arg(perfil);
}

// The column name is pasted into the statement because a name cannot be bound as a parameter; the
// callers here pass fixed literals. Sorting uses the fourth column, the name followed by the text
// from the procedure, while the text kept for display is NOME alone.
QString SqlProdutos(const char* coluna)
{
    return QStringLiteral("SELECT CDPRODUTO, NOME, 1, NOME || COALESCE((SELECT RESULT FROM "
                          "SP_RETORNA_PRINCIPIOSATIVOS(CDPRODUTO)), '') AS NOMEEXPLICACAO FROM PRODUTO "
                          "WHERE %1 = 1 ORDER BY 4")
        .arg(QLatin1String(coluna));
}

// Key, text, active: the three first columns of each statement.
QString Sql(TEnumListaIatf lista)
{
    using L = TEnumListaIatf;
    // Carrega reads the columns by position: 0 key, 1 text, 2 active and, for semen batches, 3 the
    // bull. A changed statement must keep these places; a fourth column elsewhere serves the
    // sorting.
    switch (lista) {
    case L::liComposicaoRacial:
        // Inactive breeds are read too, so that a cow of one still shows (and keeps) it.
        return QStringLiteral("SELECT CDCOMPOSICAORACIAL, NOME, ATIVO FROM COMPOSICAORACIAL ORDER BY 2");
    case L::liTecnico:
        return SqlPessoas(5);
    case L::liInseminador:
        return SqlPessoas(4);
    case L::liResponsavelRetirada:
        return SqlPessoas(3);
    case L::liResponsavelImplante:
        return SqlPessoas(2);
    case L::liReprodutor:
        return QStringLiteral("SELECT CDANIMAL, NUMERO, 1 FROM ANIMAL WHERE CDTIPOANIMAL = 6 ORDER BY NUMERO");
    case L::liCategoria:
        return QStringLiteral("SELECT CDTIPOANIMAL, NOME, 1, NOMEEXPLICACAO FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6 "
                              "ORDER BY 4");
    case L::liSituacao:
        return QStringLiteral("SELECT CDSITUACAOANIMAL, NOME, 1, NOMEEXPLICACAO FROM SITUACAOANIMAL ORDER BY 4");
    case L::liProdutoImplante:
        return SqlProdutos("IMPLANTE");
    case L::liEstrogenioImplante:
        return SqlProdutos("ESTROGENIO");
    case L::liProdutoDesenvFolicular:
        return SqlProdutos("DESENVFOLICULAR");
    case L::liProdutoLuteolise:
        return SqlProdutos("LUTEOLISE");
    case L::liProdutoEstimuloOvulatorio:
        return SqlProdutos("ESTIMULOOVULATORIO");
    case L::liPartida:
        return QStringLiteral("SELECT CDPARTIDASEMEN, NOME, ATIVA, CDANIMAL FROM PARTIDASEMEN ORDER BY CDPARTIDASEMEN");
    // Gives an empty statement; RecarregaLista turns this value away before it can reach the
    // query.
    case L::liNenhuma:
        break;
    }
    return {};
}

// The lists read when a phase opens. A new list needs an entry here as well as its statement in
// Sql, or it stays empty.
constexpr TEnumListaIatf Todas[] = {
    TEnumListaIatf::liComposicaoRacial,       TEnumListaIatf::liTecnico,
    TEnumListaIatf::liInseminador,            TEnumListaIatf::liResponsavelRetirada,
    TEnumListaIatf::liResponsavelImplante,    TEnumListaIatf::liReprodutor,
    TEnumListaIatf::liCategoria,              TEnumListaIatf::liSituacao,
    TEnumListaIatf::liProdutoImplante,        TEnumListaIatf::liEstrogenioImplante,
    TEnumListaIatf::liProdutoDesenvFolicular, TEnumListaIatf::liProdutoLuteolise,
    TEnumListaIatf::liProdutoEstimuloOvulatorio, TEnumListaIatf::liPartida,
};

} // namespace

void TListasGradeIatf::CarregaListasGrid(Conexao& conexao)
{
    m_listas.clear();
    m_indices.clear();
    for (TEnumListaIatf lista : Todas)
        Carrega(conexao, lista);
}

void TListasGradeIatf::RecarregaLista(Conexao& conexao, TEnumListaIatf lista)
{
    if (lista != TEnumListaIatf::liNenhuma)
        Carrega(conexao, lista);
}

void TListasGradeIatf::Carrega(Conexao& conexao, TEnumListaIatf lista)
{
    TLista itens;
    QSqlQuery q = conexao.Consulta(Sql(lista));
    // Both batch maps are emptied first because the loop appends to each bull's list: without
    // this, a second reading would show each batch twice.
    if (lista == TEnumListaIatf::liPartida) {
        m_partidas.clear();
        m_textoPartida.clear();
    }
    while (q.next()) {
        // Only the value 1 counts as active, so a null leaves the item shown but not offered.
        TItem item{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 1};
        if (lista == TEnumListaIatf::liPartida) {
            m_partidas[q.value(3).toString()].append(item);
            m_textoPartida.insert(item.Chave, item.Texto);
        }
        itens.append(item);
    }
    m_listas.insert(int(lista), itens);
    Indexa(lista);
}

void TListasGradeIatf::Indexa(TEnumListaIatf lista)
{
    QHash<QString, int> indice;
    const TLista& itens = m_listas[int(lista)];
    // With a repeated key the first item wins, so the text found is that of the earliest one in
    // the list's order.
    for (int i = 0; i < itens.size(); ++i)
        if (!indice.contains(itens[i].Chave))
            indice.insert(itens[i].Chave, i);
    m_indices.insert(int(lista), indice);
}

const TListasGradeIatf::TLista& TListasGradeIatf::Lista(TEnumListaIatf lista) const
{
    // The empty list is static so that the returned reference stays valid for a list that has not
    // been read.
    static const TLista vazia;
    const auto it = m_listas.constFind(int(lista));
    return it == m_listas.constEnd() ? vazia : it.value();
}

QString TListasGradeIatf::Texto(TEnumListaIatf lista, const QString& chave) const
{
    if (chave.isEmpty())
        return {};
    if (lista == TEnumListaIatf::liPartida)
        return m_textoPartida.value(chave);
    const auto it = m_indices.constFind(int(lista));
    if (it == m_indices.constEnd())
        return {};
    // The position fits the stored list because Carrega replaces the list and its index together.
    // Changing one without the other would make at() read the wrong item or go out of range.
    const int i = it.value().value(chave, -1);
    return i < 0 ? QString() : m_listas.value(int(lista)).at(i).Texto;
}

bool TListasGradeIatf::Contem(TEnumListaIatf lista, const QString& chave) const
{
    if (lista == TEnumListaIatf::liPartida)
        return m_textoPartida.contains(chave);
    const auto it = m_indices.constFind(int(lista));
    return it != m_indices.constEnd() && it.value().contains(chave);
}
