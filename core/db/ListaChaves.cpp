/*
 * Converts integer key lists to and from text and runs statements over lists longer than one IN
 * may hold. LeListaChaves and ExigeListaChaves read text strictly; TextoListaChaves writes it back
 * from integers, so nothing but digits, minus signs and commas reaches the SQL. DivideListaChaves
 * cuts the list for both ways of using it: CondicaoListaChaves joins the groups in one condition,
 * while ExecutaPorGrupoDeChaves runs one query per group.
 */
#include "ListaChaves.h"

#include "Conexao.h"
#include "Excecoes.h"

#include <QSqlQuery>
#include <QStringList>

QString TextoListaChaves(const TListaChaves& chaves)
{
    QStringList partes;
    partes.reserve(chaves.size());
    for (qint64 chave : chaves)
        partes.append(QString::number(chave));
    return partes.join(QLatin1Char(','));
}

std::optional<TListaChaves> LeListaChaves(const QString& texto)
{
    TListaChaves chaves;
    if (texto.trimmed().isEmpty())
        return chaves;
    const QStringList partes = texto.split(QLatin1Char(','));
    chaves.reserve(partes.size());
    for (const QString& parte : partes) {
        // The split keeps empty entries, so "1,,2" and "1," are refused as a whole.
        const QString limpa = parte.trimmed();
        // Only an optional minus sign and digits: no "+", no blanks inside, no exponent.
        if (limpa.isEmpty())
            return std::nullopt;
        for (int i = 0; i < limpa.size(); ++i) {
            const QChar c = limpa.at(i);
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-')))
                return std::nullopt;
        }
        bool ok = false;
        // Still needed after the character check: a lone "-" passes it, and so does
        // 9223372036854775808, one above the largest qint64.
        const qint64 chave = limpa.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        chaves.append(chave);
    }
    return chaves;
}

TListaChaves ExigeListaChaves(const QString& texto)
{
    std::optional<TListaChaves> chaves = LeListaChaves(texto);
    if (!chaves)
        throw ExcecaoSistema(QStringLiteral("A key list holds a value that is not a whole number."));
    return *chaves;
}

QString CondicaoListaChaves(const QString& coluna, const TListaChaves& chaves)
{
    // An IN with an empty list is not valid SQL, and leaving the condition out would select every
    // row.
    if (chaves.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList partes;
    for (const TListaChaves& grupo : DivideListaChaves(chaves))
        partes.append(coluna + QStringLiteral(" IN (") + TextoListaChaves(grupo) + QLatin1Char(')'));
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QList<TListaChaves> DivideListaChaves(const TListaChaves& chaves, int tamanho)
{
    QList<TListaChaves> grupos;
    // A step of zero or less would keep the loop below from ever reaching the end.
    if (tamanho < 1)
        tamanho = MaximoChavesPorComando;
    // mid() stops at the end of the list, so the last group simply holds what is left.
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += tamanho)
        grupos.append(chaves.mid(inicio, tamanho));
    return grupos;
}

// `parametros` is the same for every group. Ordering, totals and DISTINCT hold only within one
// group's query, and a key repeated in two groups yields its rows twice; use CondicaoListaChaves
// when the result must be one set.
void ExecutaPorGrupoDeChaves(Conexao& conexao, const QString& comando, const TListaChaves& chaves,
                             const std::function<bool(QSqlQuery&)>& porGrupo, const QVariantMap& parametros)
{
    for (const TListaChaves& grupo : DivideListaChaves(chaves)) {
        QString texto = comando;
        texto.replace(QStringLiteral("%CHAVES%"), TextoListaChaves(grupo));
        QSqlQuery q = conexao.Consulta(texto, parametros);
        if (!porGrupo(q))
            return;
    }
}

bool ExisteLinhaParaChaves(Conexao& conexao, const QString& comando, const TListaChaves& chaves,
                           const QVariantMap& parametros)
{
    bool achou = false;
    ExecutaPorGrupoDeChaves(conexao, comando, chaves, [&achou](QSqlQuery& q) {
        achou = q.next();
        // False stops the run, so the groups after the first match are not queried.
        return !achou;
    }, parametros);
    return achou;
}
