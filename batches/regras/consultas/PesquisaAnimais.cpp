/*
 * Searches animals by number or electronic tag and returns one page of the result. Pesquisa first
 * turns away texts that cannot match, then picks the column, has Comando build the statement for
 * it and binds the text, its LIKE pattern and the page limits. Equal and merely containing animals
 * come from two halves of a UNION ALL that exclude each other, so an animal is not listed twice.
 */
#include "PesquisaAnimais.h"

#include "core/db/Conexao.h"
#include "core/dominio/FormatosEntrada.h"

#include <QSqlQuery>

namespace {

// The two columns searched are at most 100 characters long (ANIMAL.NUMERO 40,
// IDENTIFICACAOELETRONICA 100); no longer text can be equal to or inside one of them.
constexpr int TamanhoMaximo = 100;

// The column name goes into the statement as text, not as a bound value, so it must be one of the
// fixed names chosen in Pesquisa.
QString Comando(const QString& coluna)
{
    const QString comparado =
        QStringLiteral("CAST(A.%1 AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR").arg(coluna);
    // The open %1 becomes the EXATO mark: 1 for the equal half, 0 for the containing half. The
    // inner joins leave out animals without a composition or category.
    const QString selecao = QStringLiteral(
        "SELECT %1 AS EXATO, A.NUMERO, A.IDENTIFICACAOELETRONICA, CR.NOME AS RACA, TA.NOME AS CATEGORIA, "
        "A.DTNASCIMENTO, A.CDANIMAL, A.NUMEROORDENADO "
        "FROM ANIMAL A "
        "JOIN COMPOSICAORACIAL CR ON CR.CDCOMPOSICAORACIAL = A.CDCOMPOSICAORACIAL "
        "JOIN TIPOANIMAL TA ON TA.CDTIPOANIMAL = COALESCE(A.CDTIPOANIMALATUAL, A.CDTIPOANIMAL) "
        "WHERE A.CDTIPOANIMAL <> 6 AND A.DTBAIXA IS NULL AND ");
    const QString texto = QStringLiteral("CAST(:TEXTO AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR");
    // The second half repeats the comparison with <> to drop what the first already gave. Ending
    // the sort with CDANIMAL fixes the order of ties, so consecutive pages neither repeat nor skip
    // a row. The pattern is cast to 210 characters because 100 characters, all escaped, plus two
    // "%" make 202.
    return QStringLiteral("SELECT * FROM (")
        + selecao.arg(1) + comparado + QStringLiteral(" = ") + texto
        + QStringLiteral(" UNION ALL ")
        + selecao.arg(0) + comparado
        + QStringLiteral(" LIKE CAST(:PADRAO AS VARCHAR(210) CHARACTER SET ISO8859_1) COLLATE PT_BR ESCAPE '\\' AND ")
        + comparado + QStringLiteral(" <> ") + texto
        + QStringLiteral(") P ORDER BY P.EXATO DESC, P.NUMEROORDENADO, P.NUMERO, P.CDANIMAL ROWS :DE TO :ATE");
}

} // namespace

namespace PesquisaAnimais {

QString PadraoContendo(const QString& texto)
{
    QString escapado;
    escapado.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        // The backslash must be escaped too, or a typed one would act on the character after it.
        // For example, 5%_a becomes %5\%\_a%.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    return QLatin1Char('%') + escapado + QLatin1Char('%');
}

QList<TAnimalPesquisado> Pesquisa(Conexao& conexao, const QString& texto, TEnumTipoBuscaAnimal tipo, int inicio,
                                  int quantidade)
{
    QList<TAnimalPesquisado> animais;
    if (texto.trimmed().isEmpty() || quantidade <= 0 || texto.size() > TamanhoMaximo || !TextoArmazenavel(texto))
        return animais;
    const QString coluna = tipo == TEnumTipoBuscaAnimal::tpaBuscaPeloNumero ? QStringLiteral("NUMERO")
                                                                            : QStringLiteral("IDENTIFICACAOELETRONICA");
    // ROWS counts from 1 and includes both ends: inicio 20 and quantidade 10 give 21 to 30. A
    // negative inicio counts as 0.
    QSqlQuery q = conexao.Consulta(Comando(coluna), {{QStringLiteral("TEXTO"), texto},
                                                     {QStringLiteral("PADRAO"), PadraoContendo(texto)},
                                                     {QStringLiteral("DE"), qMax(0, inicio) + 1},
                                                     {QStringLiteral("ATE"), qMax(0, inicio) + quantidade}});
    while (q.next()) {
        TAnimalPesquisado a;
        // Columns are read by position, so the order of the SELECT in Comando must stay in step;
        // position 7, NUMEROORDENADO, serves only the sort.
        a.Exato = q.value(0).toInt() == 1;
        a.Numero = q.value(1).toString();
        a.IdentificacaoEletronica = q.value(2).toString();
        a.Raca = q.value(3).toString();
        a.Categoria = q.value(4).toString();
        a.DtNascimento = q.value(5).toDate();
        a.CdAnimal = q.value(6).toInt();
        animais.append(a);
    }
    return animais;
}

} // namespace PesquisaAnimais
