/*
 * Turns declared filter fields and their values into one SELECT with bound parameters.
 * MontaConsultaFiltrada walks the fields in order and asks CondicaoFiltro for each condition; that
 * one first drops fields without a value, then writes the column's side and the value's side
 * according to the field's kind, and puts the value in the shared parameter map. Integer keys are
 * the exception: they are written into the text, after being read as whole numbers. Column names,
 * frames and the listing's own parts are inserted as they stand, so they must come from the
 * program.
 */
#include "FiltroConsulta.h"

#include "Excecoes.h"
#include "ListaChaves.h"

#include <QDate>
#include <QStringList>

namespace {

using T = TTipoCampoFiltro;
using O = TOperadorFiltro;

bool EhTexto(T tipo)
{
    return tipo == T::Texto || tipo == T::TextoMaiusculas || tipo == T::TextoSemCaixa || tipo == T::TextoSemAcento;
}

// The length a bound text is cast to: room for the column's text with every character
// escaped and the two '%' around it.
int TamanhoParametro(const TCampoFiltro& campo) { return qMax(2 * campo.Tamanho + 2, 210); }

QString LadoColuna(const TCampoFiltro& campo)
{
    switch (campo.Tipo) {
    case T::TextoMaiusculas:
        return QStringLiteral("UPPER(%1)").arg(campo.Coluna);
    case T::TextoSemCaixa:
        return QStringLiteral("UPPER(CAST(%1 AS VARCHAR(%2) CHARACTER SET ISO8859_1))").arg(campo.Coluna).arg(campo.Tamanho);
    case T::TextoSemAcento:
        return QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET ISO8859_1) COLLATE PT_BR")
            .arg(campo.Coluna)
            .arg(campo.Tamanho);
    default:
        return campo.Coluna;
    }
}

// The value's side has to match LadoColuna for the same kind. TextoMaiusculas gets the bare
// placeholder because its value already comes in capitals, and TextoSemAcento needs no COLLATE
// here since the explicit one on the column governs the comparison. The cast is wider than the
// column to leave room for escapes: Tamanho 100 gives 210, Tamanho 150 gives 302.
QString LadoValor(const TCampoFiltro& campo, const QString& nome)
{
    switch (campo.Tipo) {
    case T::TextoSemCaixa:
        return QStringLiteral("UPPER(CAST(:%1 AS VARCHAR(%2) CHARACTER SET ISO8859_1))").arg(nome).arg(TamanhoParametro(campo));
    case T::TextoSemAcento:
        return QStringLiteral("CAST(:%1 AS VARCHAR(%2) CHARACTER SET ISO8859_1)").arg(nome).arg(TamanhoParametro(campo));
    default:
        return u':' + nome;
    }
}

// Accepts three forms: a TListaChaves as it is, a QVariantList converted entry by entry, or
// anything else through its text, such as "1,2,3". An entry that cannot be converted throws
// instead of being skipped, which would silently change what the filter selects.
TListaChaves ChavesDe(const QVariant& valor)
{
    if (valor.canConvert<TListaChaves>() && valor.metaType() == QMetaType::fromType<TListaChaves>())
        return valor.value<TListaChaves>();
    if (valor.metaType() == QMetaType::fromType<QVariantList>()) {
        TListaChaves chaves;
        for (const QVariant& v : valor.toList()) {
            bool ok = false;
            const qint64 chave = v.toLongLong(&ok);
            if (!ok)
                throw ExcecaoSistema(QStringLiteral("A filter key is not a whole number: %1").arg(v.toString()));
            chaves.append(chave);
        }
        return chaves;
    }
    return ExigeListaChaves(valor.toString());
}

[[noreturn]] void Incompativel(const TCampoFiltro& campo)
{
    throw ExcecaoSistema(QStringLiteral("The filter of %1 does not go with its kind").arg(campo.Coluna));
}

} // namespace

bool ValorFiltroVazio(const TCampoFiltro& campo, const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return true;
    // Tested before the kind, because for these two operators the value is a yes or no whatever
    // the column holds.
    if (campo.Operador == O::Nulo || campo.Operador == O::NaoNulo)
        return !valor.toBool();
    if (campo.Tipo == T::Chaves)
        return ChavesDe(valor).isEmpty();
    if (EhTexto(campo.Tipo))
        return valor.toString().isEmpty();
    // Numbers and dates that are not null count as values, so a 0 does filter.
    return false;
}

QString EscapaPadraoLike(const QString& texto)
{
    QString escapado;
    escapado.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escapado += u'\\';
        escapado += c;
    }
    return escapado;
}

// `parametros` receives an entry only when the condition has a placeholder; the null tests and the
// key lists add none. The caller must give a different `nomeParametro` for each field of a
// statement, or a later value replaces an earlier one.
QString CondicaoFiltro(const TCampoFiltro& campo, const QVariant& valor, const QString& nomeParametro,
                       QVariantMap& parametros)
{
    if (ValorFiltroVazio(campo, valor))
        return {};
    QString condicao;
    switch (campo.Operador) {
    case O::Nulo:
        condicao = campo.Coluna + QStringLiteral(" IS NULL");
        break;
    case O::NaoNulo:
        condicao = campo.Coluna + QStringLiteral(" IS NOT NULL");
        break;
    case O::Contem:
        if (!EhTexto(campo.Tipo))
            Incompativel(campo);
        condicao = LadoColuna(campo) + QStringLiteral(" LIKE ") + LadoValor(campo, nomeParametro)
                   + QStringLiteral(" ESCAPE '\\'");
        parametros.insert(nomeParametro, u'%' + EscapaPadraoLike(valor.toString()) + u'%');
        break;
    case O::Em:
        if (campo.Tipo == T::Chaves) {
            QStringList grupos;
            // 3,200 keys become three lists of 1500, 1500 and 200, joined by OR. The parentheses
            // around them keep the AND of the other conditions from binding to just one list.
            // There is at least one group here, as an empty list has already returned.
            for (const TListaChaves& grupo : DivideListaChaves(ChavesDe(valor)))
                grupos << QStringLiteral("%1 IN (%2)").arg(campo.Coluna, TextoListaChaves(grupo));
            condicao = grupos.size() == 1 ? grupos.first() : u'(' + grupos.join(QStringLiteral(" OR ")) + u')';
        } else if (campo.Tipo == T::Inteiro) {
            // The usual IN turned round: with Coluna "A, B" and the value 7 it asks whether 7 is
            // in A or in B. The CAST gives the parameter a type of its own.
            condicao = QStringLiteral("CAST(:%1 AS INTEGER) IN (%2)").arg(nomeParametro, campo.Coluna);
            parametros.insert(nomeParametro, valor.toLongLong());
        } else {
            Incompativel(campo);
        }
        break;
    case O::Igual:
    case O::MaiorOuIgual:
    case O::MenorOuIgual: {
        if (campo.Tipo == T::Chaves)
            Incompativel(campo);
        const QString sinal = campo.Operador == O::Igual        ? QStringLiteral(" = ")
                              : campo.Operador == O::MaiorOuIgual ? QStringLiteral(" >= ")
                                                                  : QStringLiteral(" <= ");
        condicao = LadoColuna(campo) + sinal + LadoValor(campo, nomeParametro);
        if (campo.Tipo == T::Inteiro)
            parametros.insert(nomeParametro, valor.toLongLong());
        else if (campo.Tipo == T::Data)
            parametros.insert(nomeParametro, valor.toDate());
        else
            parametros.insert(nomeParametro, valor.toString());
        break;
    }
    }
    // Parenthesised because the condition is later joined to others by AND, which binds tighter
    // than OR.
    if (campo.OuNulo)
        condicao = QStringLiteral("(%1 OR %2 IS NULL)").arg(condicao, campo.Coluna);
    // A plain replace on a copy: the condition goes in literally, and other percent signs in the
    // frame are left alone.
    if (!campo.Moldura.isEmpty())
        condicao = QString(campo.Moldura).replace(QStringLiteral("%1"), condicao);
    return condicao;
}

TConsulta MontaConsultaFiltrada(const TListagem& listagem, const QList<TValorFiltro>& valores)
{
    TConsulta consulta;
    QStringList condicoes;
    // Joined without parentheses, so a listing condition with an OR at its top level must bring
    // its own. Selecao must not end in a WHERE, since one is added below.
    if (!listagem.Condicao.isEmpty())
        condicoes << listagem.Condicao;
    int numero = 0;
    for (const TValorFiltro& v : valores) {
        // The number advances for skipped fields too: if the first of two fields is empty, the
        // second is still bound as F2.
        const QString nome = QStringLiteral("F%1").arg(++numero);
        const QString condicao = CondicaoFiltro(v.Campo, v.Valor, nome, consulta.Parametros);
        if (!condicao.isEmpty())
            condicoes << condicao;
    }
    consulta.Comando = listagem.Selecao;
    if (!condicoes.isEmpty())
        consulta.Comando += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    if (!listagem.Ordem.isEmpty())
        consulta.Comando += QStringLiteral(" ORDER BY ") + listagem.Ordem;
    return consulta;
}
