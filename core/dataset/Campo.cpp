/*
 * Gives typed and textual access to one field's value, which the field does not hold itself: Valor
 * and DefineValor go through the data set. The text methods and the typed readers start from Valor
 * and choose by the field's kind. Converte works the other way, turning a value of some Qt type
 * into the one this kind holds, and raises a conversion failure for what it cannot read.
 */
#include "Campo.h"

#include "ConjuntoDados.h"
#include "FormatoBR.h"

#include <cmath>

Campo::Campo(ConjuntoDados& conjunto, const QString& nome, TipoDado tipo, int tamanho, NaturezaCampo natureza)
    : m_conjunto(&conjunto), m_nome(nome), m_tipo(tipo), m_natureza(natureza), m_tamanho(tamanho)
{
}

// The position is not stored but found by comparing addresses, so it follows the data set's
// present field order at the cost of a linear search. A field that is not in the data set gives
// -1.
int Campo::Indice() const
{
    for (int i = 0; i < m_conjunto->QuantidadeCampos(); ++i)
        if (&m_conjunto->CampoEm(i) == this)
            return i;
    return -1;
}

// Only records the link. It does not turn the field into a lookup field: that depends on the
// nature given to the constructor. The list is kept as a plain pointer, not copied.
void Campo::DefinePesquisa(ConjuntoDados* lista, const QString& camposChave, const QString& camposChavePesquisa,
                           const QString& campoResultado)
{
    m_lista = lista;
    m_camposChave = camposChave;
    m_camposChavePesquisa = camposChavePesquisa;
    m_campoResultado = campoResultado;
}

QVariant Campo::Valor() const
{
    return m_conjunto->LeValor(*this);
}

QVariant Campo::ValorAntigo() const
{
    return m_conjunto->LeValorAntigo(*this);
}

QString Campo::Texto() const
{
    const QVariant v = Valor();
    if (v.isNull())
        return {};
    switch (m_tipo) {
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        return FormatoBR::Numero(v.toDouble());
    case TipoDado::Data:
        return FormatoBR::Data(v.toDate());
    case TipoDado::Hora:
        return FormatoBR::Hora(v.toTime());
    case TipoDado::DataHora:
        return FormatoBR::DataHora(v.toDateTime());
    case TipoDado::Booleano:
        // These fixed words are read back by Converte, which ignores their case.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TipoDado::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Null gives an empty text with or without a format. Kinds that have no pattern here, such as
// texts, Booleans and BLOBs, ignore the format and use Texto.
QString Campo::TextoFormatado(const QString& formato) const
{
    if (formato.isEmpty())
        return Texto();
    const QVariant v = Valor();
    if (v.isNull())
        return {};
    switch (m_tipo) {
    case TipoDado::Flutuante:
    case TipoDado::Decimal:
        return FormatoBR::Numero(v.toDouble(), formato);
    case TipoDado::InteiroCurto:
    case TipoDado::Inteiro:
    case TipoDado::InteiroGrande:
        return FormatoBR::Inteiro(v.toLongLong(), formato);
    case TipoDado::Data:
        return FormatoBR::Data(v.toDate(), formato);
    case TipoDado::Hora:
        return FormatoBR::Hora(v.toTime(), formato);
    case TipoDado::DataHora:
        return FormatoBR::DataHora(v.toDateTime(), formato);
    default:
        return Texto();
    }
}

// A handler takes over completely: the display format is not applied, and it is called for a null
// value too. Inside the handler use Texto or Valor, since calling TextoExibicao there would call
// the handler again without end.
QString Campo::TextoExibicao() const
{
    if (AoObterTexto)
        return AoObterTexto(*this, true);
    return TextoFormatado(m_formatoExibicao);
}

QString Campo::TextoEdicao() const
{
    if (AoObterTexto)
        return AoObterTexto(*this, false);
    return TextoFormatado(m_formatoEdicao);
}

int Campo::ComoInteiro() const
{
    const QVariant v = Valor();
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. A null reads as 0.
    if (m_tipo == TipoDado::Flutuante || m_tipo == TipoDado::Decimal)
        return static_cast<int>(std::llround(v.toDouble()));
    if (EhTipoTexto(m_tipo) && !v.isNull())
        return static_cast<int>(Converte(v).toLongLong());
    return v.toInt();
}

// A text field is parsed with FormatoBR::LeInteiro, and a text it cannot read raises a failure
// that carries the field's label instead of passing as 0. Null gives 0.
qlonglong Campo::ComoInteiroGrande() const
{
    const QVariant v = Valor();
    if (m_tipo == TipoDado::Flutuante || m_tipo == TipoDado::Decimal)
        return std::llround(v.toDouble());
    if (EhTipoTexto(m_tipo) && !v.isNull()) {
        const auto n = FormatoBR::LeInteiro(v.toString());
        if (!n)
            FormatoBR::LancaErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()),
                                          Rotulo());
        return *n;
    }
    return v.toLongLong();
}

double Campo::ComoDouble() const
{
    const QVariant v = Valor();
    if (EhTipoTexto(m_tipo) && !v.isNull()) {
        const auto n = FormatoBR::LeNumero(v.toString());
        if (!n)
            FormatoBR::LancaErroConversao(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()),
                                          Rotulo());
        return *n;
    }
    return v.toDouble();
}

// Never raises for an odd text: "TRUE" and " 1 " are true, while "yes" is simply false. Converte
// is stricter and refuses "yes".
bool Campo::ComoBooleano() const
{
    const QVariant v = Valor();
    if (v.isNull())
        return false;
    if (EhTipoTexto(m_tipo)) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    }
    // Any non-zero number counts as true, 0.5 included.
    return v.toDouble() != 0.0 || v.toBool();
}

QDate Campo::ComoData() const
{
    const QVariant v = Valor();
    if (v.isNull())
        return {};
    // The time of day is dropped.
    if (m_tipo == TipoDado::DataHora)
        return v.toDateTime().date();
    if (m_tipo == TipoDado::Data)
        return v.toDate();
    return Converte(v).toDate();
}

QDateTime Campo::ComoDataHora() const
{
    const QVariant v = Valor();
    if (v.isNull())
        return {};
    // A plain date becomes midnight at the start of that day.
    if (m_tipo == TipoDado::Data)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (m_tipo == TipoDado::DataHora)
        return v.toDateTime();
    const QVariant c = Converte(v);
    return c.typeId() == QMetaType::QDate ? QDateTime(c.toDate(), QTime(0, 0)) : c.toDateTime();
}

void Campo::DefineValor(const QVariant& valor)
{
    m_conjunto->EscreveValor(*this, valor);
}

namespace {

// Builds messages such as "'abc' is not a valid integer value". Being noreturn, it lets Converte
// dereference the parser's optional right after the check, so LancaErroConversao must not return.
[[noreturn]] void Invalido(const QVariant& valor, const char* oque, const QString& campo)
{
    // Both arguments go into one arg call, so a "%2" inside the user's value is not taken for a
    // placeholder.
    FormatoBR::LancaErroConversao(
        QStringLiteral("'%1' is not a valid %2").arg(valor.toString(), QLatin1String(oque)), campo);
}

} // namespace

QVariant Campo::Converte(const QVariant& valor) const
{
    if (valor.isNull() || !valor.isValid())
        return {};
    const int tipoOrigem = valor.typeId();
    const bool ehTexto = tipoOrigem == QMetaType::QString;
    // A blank text means no value for numbers, dates and Booleans: "  " written to a date gives
    // null and not a failure. Text, BLOB and unknown fields are left out, so there a blank stays a
    // value.
    if (ehTexto && !EhTipoTexto(m_tipo) && m_tipo != TipoDado::Blob && m_tipo != TipoDado::Desconhecido &&
        valor.toString().trimmed().isEmpty())
        return {};

    switch (m_tipo) {
    case TipoDado::Texto:
    case TipoDado::TextoFixo:
    case TipoDado::Memo:
        // Numbers and dates use the same FormatoBR routines as Texto, so a value copied into a
        // text field reads as its own field would show it without a format.
        switch (tipoOrigem) {
        case QMetaType::QString:
            return valor;
        case QMetaType::QByteArray:
            return QString::fromUtf8(valor.toByteArray());
        case QMetaType::Double:
        case QMetaType::Float:
            return FormatoBR::Numero(valor.toDouble());
        case QMetaType::QDate:
            return FormatoBR::Data(valor.toDate());
        case QMetaType::QDateTime:
            return FormatoBR::DataHora(valor.toDateTime());
        case QMetaType::QTime:
            return FormatoBR::Hora(valor.toTime());
        default:
            return valor.toString();
        }
    case TipoDado::InteiroCurto:
    case TipoDado::Inteiro:
    case TipoDado::InteiroGrande: {
        qlonglong n = 0;
        if (ehTexto) {
            const auto lido = FormatoBR::LeInteiro(valor.toString());
            if (!lido)
                Invalido(valor, "integer value", Rotulo());
            n = *lido;
        } else if (tipoOrigem == QMetaType::Double || tipoOrigem == QMetaType::Float) {
            // Rounded as in ComoInteiro: 2.5 is stored as 3.
            n = std::llround(valor.toDouble());
        } else if (tipoOrigem == QMetaType::Bool) {
            n = valor.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            // The ok flag tells a real 0 from a value with no integer reading; without it the
            // latter would be stored as 0.
            n = valor.toLongLong(&ok);
            if (!ok)
                Invalido(valor, "integer value", Rotulo());
        }
        if (m_tipo == TipoDado::InteiroGrande)
            return n;
        return static_cast<int>(n);
    }
    case TipoDado::Booleano: {
        if (ehTexto) {
            const QString t = valor.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return false;
            // Reached only by a text other than true, false, 1 or 0.
            Invalido(valor, "Boolean value", Rotulo());
        }
        return valor.toBool();
    }
    case TipoDado::Flutuante:
    case TipoDado::Decimal: {
        if (ehTexto) {
            const auto lido = FormatoBR::LeNumero(valor.toString());
            if (!lido)
                Invalido(valor, "floating point value", Rotulo());
            return *lido;
        }
        bool ok = false;
        const double n = valor.toDouble(&ok);
        if (!ok)
            Invalido(valor, "floating point value", Rotulo());
        return n;
    }
    case TipoDado::Data: {
        if (ehTexto) {
            const auto lida = FormatoBR::LeData(valor.toString());
            if (!lida)
                Invalido(valor, "date", Rotulo());
            return *lida;
        }
        // A date-time gives its date part. Whatever has no valid date is refused below, so an
        // invalid QDate never passes as a value.
        const QDate data = tipoOrigem == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        if (!data.isValid())
            Invalido(valor, "date", Rotulo());
        return data;
    }
    case TipoDado::Hora: {
        if (ehTexto) {
            const auto lida = FormatoBR::LeHora(valor.toString());
            if (!lida)
                Invalido(valor, "time", Rotulo());
            return *lida;
        }
        const QTime hora = tipoOrigem == QMetaType::QDateTime ? valor.toDateTime().time() : valor.toTime();
        if (!hora.isValid())
            Invalido(valor, "time", Rotulo());
        return hora;
    }
    case TipoDado::DataHora: {
        if (ehTexto) {
            const auto lido = FormatoBR::LeDataHora(valor.toString());
            if (!lido)
                Invalido(valor, "date and time", Rotulo());
            return *lido;
        }
        // A date alone is taken as midnight, which matches ComoDataHora.
        const QDateTime momento =
            tipoOrigem == QMetaType::QDate ? QDateTime(valor.toDate(), QTime(0, 0)) : valor.toDateTime();
        if (!momento.isValid())
            Invalido(valor, "date and time", Rotulo());
        return momento;
    }
    case TipoDado::Blob:
        // Text is stored as UTF-8, the encoding Texto decodes BLOBs with, so it comes back
        // unchanged.
        return ehTexto ? QVariant(valor.toString().toUtf8()) : QVariant(valor.toByteArray());
    case TipoDado::Desconhecido:
        return valor;
    }
    return valor;
}
