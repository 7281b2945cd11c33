/*
 * Describes combo lists as plain values, without touching the database: a statement, its bound
 * values and the names of its key and text columns. A caller picks a function and then uses
 * AplicaEm to put the result on a data set. CampoChave and CampoTexto must name columns or aliases
 * of the SELECT, so renaming one means changing both places. The braces in each return follow the
 * member order of TConsultaLista, and swapping two strings there would still compile.
 */
#include "ConsultasListasLote.h"

#include "core/dataset/TQueryDataSet.h"
#include "core/db/FuncoesBanco.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

} // namespace

void TConsultaLista::AplicaEm(TQueryDataSet& conjunto) const
{
    // The statement goes in first because the parameters set after it are the ones its text names.
    // The data set is not opened here.
    conjunto.DefineComandoTexto(Comando);
    for (auto it = Parametros.constBegin(); it != Parametros.constEnd(); ++it)
        conjunto.DefineParametro(it.key(), it.value());
}

namespace ConsultasListasLote {

TConsultaLista Estacoes(bool porNomeSemCaixa)
{
    // ORDER BY 2 sorts by the second selected column, NOME, as stored. With UPPER, "beta" comes
    // between "Alfa" and "Casa" whatever its case.
    return {porNomeSemCaixa ? S("SELECT CDESTACAO, NOME FROM ESTACAO ORDER BY UPPER(NOME)")
                            : S("SELECT CDESTACAO, NOME FROM ESTACAO ORDER BY 2"),
            {}, S("CDESTACAO"), S("NOME")};
}

TConsultaLista Fomentos()
{
    return {S("SELECT CDFOMENTO, NOME FROM FOMENTO ORDER BY UPPER(NOME)"), {}, S("CDFOMENTO"), S("NOME")};
}

TConsultaLista SetoresAtivos()
{
    // A sector with a null ATIVO counts as active here, while the active compositions below need
    // ATIVO to be exactly 1.
    return {S("SELECT CDSETOR, NOME FROM SETOR WHERE COALESCE(ATIVO, 1) = 1 ORDER BY UPPER(NOME)"), {}, S("CDSETOR"),
            S("NOME")};
}

TConsultaLista Modelos()
{
    return {S("SELECT CDMODELO, NOME FROM MODELO ORDER BY NOME"), {}, S("CDMODELO"), S("NOME")};
}

TConsultaLista Composicoes(TOrdemComposicoes ordem)
{
    // The last branch serves ocAtivasPorNome and would also take in a new enumerator, so a new
    // order needs its own test before it.
    const QString comando =
        ordem == TOrdemComposicoes::ocNomeSemCaixa
            ? S("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY UPPER(NOME)")
        : ordem == TOrdemComposicoes::ocNome
            ? S("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY NOME")
            : S("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL WHERE ATIVO = 1 ORDER BY NOME");
    return {comando, {}, S("CDCOMPOSICAORACIAL"), S("NOME")};
}

TConsultaLista Categorias(TOrdemDescricoes ordem)
{
    switch (ordem) {
    case TOrdemDescricoes::odExplicacao:
        return {S("SELECT CDTIPOANIMAL, NOMEEXPLICACAO FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6 ORDER BY 2"), {},
                S("CDTIPOANIMAL"), S("NOMEEXPLICACAO")};
    case TOrdemDescricoes::odNomePorChave:
        return {S("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6 ORDER BY CDTIPOANIMAL"), {},
                S("CDTIPOANIMAL"), S("NOME")};
    // Leaves the switch for the return at the end, which gives the function a result on every
    // path.
    case TOrdemDescricoes::odNomePorNome:
        break;
    }
    return {S("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6 ORDER BY NOME"), {}, S("CDTIPOANIMAL"),
            S("NOME")};
}

TConsultaLista Situacoes(TOrdemDescricoes ordem)
{
    // Same three orders as Categorias, but with no kind left out. With odExplicacao, ORDER BY 2
    // means the explanation, which is also the text shown.
    switch (ordem) {
    case TOrdemDescricoes::odExplicacao:
        return {S("SELECT CDSITUACAOANIMAL, NOMEEXPLICACAO FROM SITUACAOANIMAL ORDER BY 2"), {}, S("CDSITUACAOANIMAL"),
                S("NOMEEXPLICACAO")};
    case TOrdemDescricoes::odNomePorChave:
        return {S("SELECT CDSITUACAOANIMAL, NOME FROM SITUACAOANIMAL ORDER BY CDSITUACAOANIMAL"), {},
                S("CDSITUACAOANIMAL"), S("NOME")};
    case TOrdemDescricoes::odNomePorNome:
        break;
    }
    return {S("SELECT CDSITUACAOANIMAL, NOME FROM SITUACAOANIMAL ORDER BY NOME"), {}, S("CDSITUACAOANIMAL"), S("NOME")};
}

TConsultaLista ProdutosDoTipo(const QString& colunaTipo, bool comLista)
{
    // The kind is a column of the program's own list, never a typed text.
    Q_ASSERT(IdentificadorValido(colunaTipo));
    // For a product without principles LIST gives null, the joined ' - ' becomes null with it, and
    // COALESCE leaves the bare name. With principles A and B, a product X reads "X - A, B".
    if (comLista)
        return {S("SELECT P.CDPRODUTO, P.NOME || COALESCE(' - ' || (SELECT LIST(PA.NOME, ', ') FROM "
                  "PRODUTOPRINCIPIOATIVO PP JOIN PRINCIPIOATIVO PA ON PA.CDPRINCIPIOATIVO = PP.CDPRINCIPIOATIVO "
                  "WHERE PP.CDPRODUTO = P.CDPRODUTO), '') AS NOMEEXPLICACAO FROM PRODUTO P WHERE "
                  "COALESCE(P.%1, 0) = 1 ORDER BY 2")
                    .arg(colunaTipo),
                {}, S("CDPRODUTO"), S("NOMEEXPLICACAO")};
    // ORDER BY 3 is the text with the principles, since the plain NOME is selected before it. The
    // test %1 = 1 leaves out null flags, just as the COALESCE to 0 does in the other form.
    return {S("SELECT CDPRODUTO, NOME AS NOME, NOME || COALESCE((SELECT RESULT FROM "
              "SP_RETORNA_PRINCIPIOSATIVOS(CDPRODUTO)), '') AS NOMEEXPLICACAO FROM PRODUTO "
              "WHERE %1 = 1 ORDER BY 3")
                .arg(colunaTipo),
            {}, S("CDPRODUTO"), S("NOMEEXPLICACAO")};
}

TConsultaLista PessoasDoPerfil(int perfil, bool porNomeSemCaixa)
{
    // Both forms test for the role in a subquery instead of joining PESSOAPERFIL, so a person
    // appears once even if the role is recorded twice.
    if (porNomeSemCaixa)
        return {S("SELECT P.CDPESSOA, P.NOME FROM PESSOA P WHERE EXISTS (SELECT 1 FROM PESSOAPERFIL F WHERE "
                  "F.CDPESSOA = P.CDPESSOA AND F.CDPERFIL = :CDPERFIL) ORDER BY UPPER(P.NOME)"),
                {{S("CDPERFIL"), perfil}}, S("CDPESSOA"), S("NOME")};
    return {S("SELECT CDPESSOA, NOME FROM PESSOA WHERE CDPESSOA IN "
              "(SELECT CDPESSOA FROM PESSOAPERFIL WHERE CDPERFIL = :CDPERFIL) ORDER BY 2"),
            {{S("CDPERFIL"), perfil}}, S("CDPESSOA"), S("NOME")};
}

TConsultaLista Reprodutores(bool soVivos)
{
    // A bull counts as live while DTBAIXA is null. Both forms select kind 6, one written in the
    // text and the other bound, so a change has to reach both.
    if (soVivos)
        return {S("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = 6 AND DTBAIXA IS NULL ORDER BY UPPER(NUMERO)"),
                {}, S("CDANIMAL"), S("NUMERO")};
    return {S("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = :CDTIPOANIMAL ORDER BY NUMERO"),
            {{S("CDTIPOANIMAL"), 6}}, S("CDANIMAL"), S("NUMERO")};
}

TConsultaLista PartidasDoReprodutor(qint64 cdReprodutor, bool soAtivas)
{
    // A batch with a null ATIVA is left out here but appears in the full list below.
    if (soAtivas)
        return {S("SELECT P.CDPARTIDASEMEN, P.NOME FROM PARTIDASEMEN P WHERE P.CDANIMAL = :CDANIMAL "
                  "AND P.ATIVA = 1 ORDER BY P.NOME"),
                {{S("CDANIMAL"), cdReprodutor}}, S("CDPARTIDASEMEN"), S("NOME")};
    return {S("SELECT CDPARTIDASEMEN, NOME FROM PARTIDASEMEN WHERE CDANIMAL = :CDANIMAL ORDER BY UPPER(NOME)"),
            {{S("CDANIMAL"), cdReprodutor}}, S("CDPARTIDASEMEN"), S("NOME")};
}

TConsultaLista PartidasComSituacao(qint64 cdReprodutor)
{
    // ATIVA travels as a third column that neither CampoChave nor CampoTexto names, so the caller
    // has to read it by its own name.
    return {S("SELECT CDPARTIDASEMEN, NOME, ATIVA FROM PARTIDASEMEN WHERE CDANIMAL = :CDANIMAL ORDER BY UPPER(NOME)"),
            {{S("CDANIMAL"), cdReprodutor}}, S("CDPARTIDASEMEN"), S("NOME")};
}

} // namespace ConsultasListasLote
