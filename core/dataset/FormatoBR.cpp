/*
 * Converts numbers, dates and times to and from Brazilian text, with a comma as decimal sign and
 * the day before the month. The writing functions take a pattern and return an empty string for an
 * invalid date or time. The reading functions return nullopt for text that does not fit, so the
 * caller decides whether that is an error. Group separators are written only when a pattern has a
 * comma, and reading rejects them.
 */
#include "FormatoBR.h"

#include "core/db/Excecoes.h"

#include <QLocale>
#include <QRegularExpression>

namespace FormatoBR {

namespace {

// Used for reading and for output without groups: 1234,5 is read, while 1.234,5 is refused.
const QLocale& Local()
{
    static const QLocale local = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return local;
}

const QLocale& LocalComGrupos()
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

} // namespace

QString Numero(double valor)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives 0,3.
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(u'.', u',');
    return texto;
}

QString Numero(double valor, const QString& formato)
{
    if (formato.isEmpty())
        return Numero(valor);
    const qsizetype ponto = formato.indexOf(u'.');
    const QString inteira = ponto < 0 ? formato : formato.left(ponto);
    const QString fracao = ponto < 0 ? QString() : formato.mid(ponto + 1);
    const int obrigatorias = static_cast<int>(fracao.count(u'0'));
    const int opcionais = static_cast<int>(fracao.count(u'#'));
    const QLocale& local = inteira.contains(u',') ? LocalComGrupos() : Local();
    QString texto = local.toString(valor, 'f', obrigatorias + opcionais);
    if (opcionais > 0) {
        const QChar virgula = local.decimalPoint().at(0);
        const qsizetype posVirgula = texto.indexOf(virgula);
        qsizetype fim = texto.size();
        // Trailing zeros go only down to the required decimals. With pattern 0.0## the value 2.5
        // is first 2,500 and is cut to 2,5; with 0.## the value 3 is first 3,00 and loses its
        // comma as well, giving 3.
        while (fim > posVirgula + 1 + obrigatorias && texto.at(fim - 1) == u'0')
            --fim;
        if (fim == posVirgula + 1)
            --fim;
        texto.truncate(fim);
    }
    return texto;
}

// Only the point and the comma of the pattern matter: a point sends the value through Numero, and
// a comma alone gives groups, so 1234567 becomes 1.234.567.
QString Inteiro(qlonglong valor, const QString& formato)
{
    if (formato.contains(u'.'))
        return Numero(static_cast<double>(valor), formato);
    if (formato.contains(u','))
        return LocalComGrupos().toString(valor);
    return QString::number(valor);
}

// In these patterns m is the month and n the minute, while Qt uses M and m, so dd/mm/yyyy hh:nn
// becomes dd/MM/yyyy HH:mm. Letters are matched in either case.
QString FormatoQt(const QString& formato)
{
    QString qt;
    qt.reserve(formato.size());
    for (const QChar c : formato) {
        switch (c.toLower().unicode()) {
        case u'm':
            qt += u'M';
            break;
        case u'n':
            qt += u'm';
            break;
        case u'h':
            qt += u'H';
            break;
        case u'd':
        case u'y':
        case u's':
            qt += c.toLower();
            break;
        default:
            qt += c;
        }
    }
    return qt;
}

QString Data(const QDate& data, const QString& formato)
{
    if (!data.isValid())
        return {};
    return data.toString(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : FormatoQt(formato));
}

QString Hora(const QTime& hora, const QString& formato)
{
    if (!hora.isValid())
        return {};
    return hora.toString(formato.isEmpty() ? QStringLiteral("HH:mm:ss") : FormatoQt(formato));
}

QString DataHora(const QDateTime& momento, const QString& formato)
{
    if (!momento.isValid())
        return {};
    if (!formato.isEmpty())
        return momento.toString(FormatoQt(formato));
    // Midnight is written as a date alone, which LeDataHora turns back into midnight.
    if (momento.time() == QTime(0, 0))
        return Data(momento.date());
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

std::optional<double> LeNumero(const QString& texto)
{
    bool ok = false;
    const double valor = Local().toDouble(texto.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

std::optional<qlonglong> LeInteiro(const QString& texto)
{
    bool ok = false;
    const qlonglong valor = Local().toLongLong(texto.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

std::optional<QDate> LeData(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate data(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The expression only checks digit counts; day 31 of month 2 passes it and is stopped here.
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<QTime> LeHora(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    // Without seconds the third group is empty and toInt gives 0.
    const QTime hora(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!hora.isValid())
        return std::nullopt;
    return hora;
}

std::optional<QDateTime> LeDataHora(const QString& texto)
{
    const QString limpo = texto.trimmed();
    // The first space splits the date from the time, and a bad time rejects the whole text.
    const qsizetype espaco = limpo.indexOf(u' ');
    const auto data = LeData(espaco < 0 ? limpo : limpo.left(espaco));
    if (!data)
        return std::nullopt;
    if (espaco < 0)
        return QDateTime(*data, QTime(0, 0));
    const auto hora = LeHora(limpo.mid(espaco + 1));
    if (!hora)
        return std::nullopt;
    return QDateTime(*data, *hora);
}

void LancaErroConversao(const QString& mensagem, const QString& campo)
{
    throw ErroConversao(mensagem, campo);
}

} // namespace FormatoBR
