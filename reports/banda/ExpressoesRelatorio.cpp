/*
 * Splits a box's template into pieces once, so that printing a row only has to fill in columns,
 * counters and sums. CompilaModelo finds each bracket and hands its content to CompilaExpressao,
 * which tries the fixed names first, then SUM, GetTexto, a named source, a variable and last a
 * plain column. Whatever is already known at this point, such as a translation or a variable, is
 * stored as literal text, so a later change of it does not reach the compiled pieces. CitaTexto
 * and ValorExpressao convert between a text and its quoted form.
 */
#include "ExpressoesRelatorio.h"

#include "core/mensagens/Traducoes.h"

#include <QRegularExpression>

// The text pau d'arco becomes 'pau d''arco', and ValorExpressao reverses it.
QString CitaTexto(const QString& texto)
{
    QString citado = texto;
    citado.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + citado + QLatin1Char('\'');
}

QString ValorExpressao(const QString& expressao)
{
    const QString e = expressao.trimmed();
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (e.size() >= 2 && e.startsWith(QLatin1Char('\'')) && e.endsWith(QLatin1Char('\''))) {
        QString texto = e.mid(1, e.size() - 2);
        texto.replace(QStringLiteral("''"), QStringLiteral("'"));
        return texto;
    }
    return expressao;
}

namespace {

// Neighbouring literals are merged and empty ones dropped, so a column beside an empty variable
// still compiles to a single piece.
void AcrescentaLiteral(std::vector<PecaModelo>& pecas, const QString& texto)
{
    if (texto.isEmpty())
        return;
    if (!pecas.empty() && pecas.back().tipo == PecaModelo::Tipo::Literal)
        pecas.back().texto += texto;
    else
        pecas.push_back({PecaModelo::Tipo::Literal, texto, -1});
}

int ColunaPorNome(const QStringList& colunas, const QString& nome)
{
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One bracket's content turned into a piece; false when it names nothing known.
bool CompilaExpressao(const QString& conteudo, const VocabularioModelo& v, std::vector<PecaModelo>& pecas)
{
    const QString e = conteudo.trimmed();
    using T = PecaModelo::Tipo;
    if (e.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) {
        pecas.push_back({T::Pagina, {}, -1});
        return true;
    }
    if (e.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) {
        pecas.push_back({T::TotalPaginas, {}, -1});
        return true;
    }
    if (e.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
        pecas.push_back({T::Linha, {}, -1});
        return true;
    }
    if (e.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0
        || e.compare(QLatin1String("COUNT()"), Qt::CaseInsensitive) == 0) {
        pecas.push_back({T::Contagem, {}, -1});
        return true;
    }
    static const QRegularExpression soma(QStringLiteral("^SUM\\(\\s*(\\w+)\\s*\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = soma.match(e); m.hasMatch()) {
        const int coluna = ColunaPorNome(v.colunas, m.captured(1));
        if (coluna < 0)
            return false;
        pecas.push_back({T::Soma, {}, coluna});
        return true;
    }
    // The key may hold doubled quotes, which are undone before the lookup.
    static const QRegularExpression traduz(QStringLiteral("^GETTEXTO\\(\\s*'((?:[^']|'')*)'\\s*\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const auto m = traduz.match(e); m.hasMatch()) {
        QString chave = m.captured(1);
        chave.replace(QStringLiteral("''"), QStringLiteral("'"));
        AcrescentaLiteral(pecas, RetornaMensagem(chave));
        return true;
    }
    static const QRegularExpression daFonte(QStringLiteral("^(\\w+)\\.\"([^\"]+)\"$"));
    if (const auto m = daFonte.match(e); m.hasMatch()) {
        QString texto;
        // When the named source does not supply the text, the prefix is ignored and the column is
        // looked for in the data band.
        if (v.fonte && v.fonte(m.captured(1), m.captured(2), texto)) {
            AcrescentaLiteral(pecas, texto);
            return true;
        }
        const int coluna = ColunaPorNome(v.colunas, m.captured(2));
        if (coluna < 0)
            return false;
        pecas.push_back({T::Coluna, {}, coluna});
        return true;
    }
    QString texto;
    if (v.variavel && v.variavel(e, texto)) {
        AcrescentaLiteral(pecas, texto);
        return true;
    }
    const int coluna = ColunaPorNome(v.colunas, e);
    if (coluna < 0)
        return false;
    pecas.push_back({T::Coluna, {}, coluna});
    return true;
}

} // namespace

// "Total: [SUM(VALOR)] kg" gives the literal "Total: ", a Soma piece and the literal " kg". A
// bracket that is not closed makes the rest of the template literal.
std::vector<PecaModelo> CompilaModelo(const QString& modelo, const VocabularioModelo& vocabulario)
{
    std::vector<PecaModelo> pecas;
    int i = 0;
    while (i < modelo.size()) {
        const int abre = modelo.indexOf(QLatin1Char('['), i);
        if (abre < 0) {
            AcrescentaLiteral(pecas, modelo.mid(i));
            break;
        }
        // The closing bracket of this expression: quotes may hold brackets.
        int fecha = -1;
        bool emAspas = false;
        for (int j = abre + 1; j < modelo.size(); ++j) {
            const QChar c = modelo[j];
            // A doubled quote flips the flag twice and so stays inside the quotes.
            if (c == QLatin1Char('\''))
                emAspas = !emAspas;
            else if (c == QLatin1Char(']') && !emAspas) {
                fecha = j;
                break;
            }
        }
        if (fecha < 0) {
            AcrescentaLiteral(pecas, modelo.mid(i));
            break;
        }
        AcrescentaLiteral(pecas, modelo.mid(i, abre - i));
        // CompilaExpressao adds nothing before it returns false, so the bracket can still be put
        // in as written.
        if (!CompilaExpressao(modelo.mid(abre + 1, fecha - abre - 1), vocabulario, pecas))
            AcrescentaLiteral(pecas, modelo.mid(abre, fecha - abre + 1));
        i = fecha + 1;
    }
    return pecas;
}
