/*
 * Turns typed or stored text into the program's formats and checks the result. An edit's text goes
 * through FormataTextoEdit, which strips it to digits and lays the separators again, so text that
 * is already formatted comes out the same. ChecaTextoEdit then takes that formatted text and
 * answers a message key, empty when it passes. The period check shows its own message, and the
 * breed composition check is the one function here that takes a connection.
 */
#include "FormatosEntrada.h"

#include "core/db/ListaChaves.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace {

// Digits kept by each kind of edit (index: the kind).
constexpr int DigitosDoTipo[] = {0, -1, 11, 14, 11, 8, 8, 4, 12};

// Puts `separador` at each position of the text being built, in order.
QString InsereSeparadores(QString texto, std::initializer_list<std::pair<int, QChar>> posicoes)
{
    // Positions count the separators already inserted, so they must be given in ascending order:
    // for a CPF the second point goes at 7, after six digits and one point. The size test matters
    // because QString::insert past the end would pad the text with spaces.
    for (const auto& [posicao, separador] : posicoes)
        if (posicao <= texto.size())
            texto.insert(posicao, separador);
    return texto;
}

// Modulo 11 check digit: remainders 0 and 1 give 0, the others give 11 minus the remainder. A sum
// of 162 leaves 8 and gives 3. `digitos` must hold at least `quantidade` characters, all of them
// digits.
int DigitoVerificador(const QString& digitos, const int* pesos, int quantidade)
{
    int soma = 0;
    for (int i = 0; i < quantidade; ++i)
        soma += digitos.at(i).digitValue() * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Lays the digits into a mask where '0' stands for a digit; the mask stops where the
// digits end.
QString AplicaMascara(const QString& texto, const QString& mascara)
{
    const QString digitos = SomenteNumeros(texto);
    QString resultado;
    int d = 0;
    for (const QChar c : mascara) {
        // Testing before the mask character is used avoids a trailing separator: "123" in the CPF
        // mask stays "123", and "1234" becomes "123.4". Digits beyond the mask are dropped because
        // the loop ends with it.
        if (d >= digitos.size())
            break;
        if (c == u'0')
            resultado += digitos.at(d++);
        else
            resultado += c;
    }
    return resultado;
}

// Paired by index with AcentuadasMaiusculas: a letter added to one list needs its counterpart at
// the same position in the other.
const QString& AcentuadasMinusculas()
{
    static const QString s = QStringLiteral("áâãàéêíóôõúüûç");
    return s;
}
const QString& AcentuadasMaiusculas()
{
    static const QString s = QStringLiteral("ÁÂÃÀÉÊÍÓÔÕÚÜÛÇ");
    return s;
}

} // namespace

// Compares with "0" to "9" instead of using QChar::isDigit, which also accepts the digits of other
// scripts.
QString SomenteNumeros(const QString& texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

QString FormataTextoEdit(int tipo, const QString& texto)
{
    // Returns other kinds untouched and also keeps `tipo` inside DigitosDoTipo, which is indexed
    // by the enum's values.
    if (tipo < teNumeros || tipo > teValor)
        return texto;
    QString d = SomenteNumeros(texto);
    // The -1 of teNumeros means no limit, so only positive entries cut the text.
    if (DigitosDoTipo[tipo] > 0)
        d.truncate(DigitosDoTipo[tipo]);
    const qsizetype n = d.size();
    switch (tipo) {
    case teNumeros:
        return d;
    case teCPF:
        // The thresholds are one digit past each group, so a separator appears only when a digit
        // follows it: 9 digits give 123.456.789 and the tenth gives 123.456.789-0.
        if (n >= 10)
            return InsereSeparadores(d, {{3, u'.'}, {7, u'.'}, {11, u'-'}});
        if (n >= 7)
            return InsereSeparadores(d, {{3, u'.'}, {7, u'.'}});
        if (n >= 4)
            return InsereSeparadores(d, {{3, u'.'}});
        return d;
    case teCNPJ:
        if (n >= 13)
            return InsereSeparadores(d, {{2, u'.'}, {6, u'.'}, {10, u'/'}, {15, u'-'}});
        if (n >= 9)
            return InsereSeparadores(d, {{2, u'.'}, {6, u'.'}, {10, u'/'}});
        if (n >= 6)
            return InsereSeparadores(d, {{2, u'.'}, {6, u'.'}});
        if (n >= 3)
            return InsereSeparadores(d, {{2, u'.'}});
        return d;
    case teTelefone:
        // With 11 digits the part after the area code has five digits before the dash, so the dash
        // moves from position 9 to 10: (12) 3456-7890 becomes (12) 34567-8901.
        if (n == 11)
            return InsereSeparadores(d, {{0, u'('}, {3, u')'}, {4, u' '}, {10, u'-'}});
        if (n >= 6)
            return InsereSeparadores(d, {{0, u'('}, {3, u')'}, {4, u' '}, {9, u'-'}});
        if (n >= 3)
            return InsereSeparadores(d, {{0, u'('}, {3, u')'}, {4, u' '}});
        return d;
    case teCEP:
        // one shape for the edit and for stored numbers: 99999-999
        if (n >= 6)
            return InsereSeparadores(d, {{5, u'-'}});
        return d;
    case teData:
        if (n >= 5)
            return InsereSeparadores(d, {{2, u'/'}, {5, u'/'}});
        if (n >= 3)
            return InsereSeparadores(d, {{2, u'/'}});
        return d;
    case teHora:
        // The ":" comes with the third digit: a trailing ":" would come back after every
        // backspace and the field could not be emptied from the end.
        if (n >= 3)
            return InsereSeparadores(d, {{2, u':'}});
        return d;
    case teValor:
        if (n == 0)
            return d;
        // Keeps at least one digit before the comma as the value grows from the right. Typing 5
        // gives "005" and then "0,05"; typing 1 after it makes the digits "0051", whose first zero
        // is dropped to give "0,51". A further 2 gives "0512" and then "5,12".
        if (n == 1)
            d.prepend(QStringLiteral("00"));
        else if (n == 2)
            d.prepend(u'0');
        else if (n == 4 && d.startsWith(u'0'))
            d.remove(0, 1);
        d.insert(d.size() - 2, u',');
        return d;
    default:
        return d;
    }
}

// Each kind that ChecaTextoEdit can reject needs a key here: an empty text would be read as a
// pass.
QString MensagemDoTipoEdit(int tipo)
{
    switch (tipo) {
    case teCPF:
        return QStringLiteral("MSG7");
    case teCNPJ:
        return QStringLiteral("MSG8");
    case teCEP:
        return QStringLiteral("MSG122");
    case teData:
        return QStringLiteral("MSG9");
    case teHora:
        return QStringLiteral("MSG90");
    default:
        return {};
    }
}

QString ChecaTextoEdit(int tipo, const QString& formatado)
{
    if (formatado.isEmpty())
        return {};
    bool valido = true;
    switch (tipo) {
    case teCPF:
        valido = ValidaCPF(formatado);
        break;
    case teCNPJ:
        valido = ValidaCNPJ(formatado);
        break;
    case teCEP:
        valido = SomenteNumeros(formatado).size() == 8;
        break;
    case teData:
        valido = FormatoBR::LeData(formatado).has_value();
        break;
    case teHora:
        // The size test comes first so that at(2) stays within the text. An unfinished "12:3" has
        // four characters and fails, as does "24:00".
        valido = formatado.size() == 5 && formatado.at(2) == u':' && formatado.left(2).toInt() <= 23
                 && formatado.mid(3, 2).toInt() < 60;
        break;
    default:
        break;
    }
    return valido ? QString() : MensagemDoTipoEdit(tipo);
}

bool ValidaCPF(const QString& texto)
{
    const QString d = SomenteNumeros(texto);
    // An empty number passes here, so a field that must be filled needs its own check.
    if (d.isEmpty())
        return true;
    if (d.size() != 11)
        return false;
    static constexpr int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    const int dv1 = DigitoVerificador(d, pesos1, 9);
    // The second digit is computed over the nine base digits plus the calculated first digit, not
    // the typed one. For 111444777 the first sum is 162 and gives 3; the second is 204, remainder
    // 6, and gives 5, so the number must end in 35.
    const int dv2 = DigitoVerificador(d.left(9) + QString::number(dv1), pesos2, 10);
    return dv1 == d.at(9).digitValue() && dv2 == d.at(10).digitValue();
}

bool ValidaCNPJ(const QString& texto)
{
    const QString d = SomenteNumeros(texto);
    if (d.isEmpty())
        return true;
    if (d.size() != 14)
        return false;
    // The weights run from right to left as 2 to 9 and then start again at 2. For 112223330001 the
    // sum is 102, remainder 3, digit 8; with that 8 added, the second sum is 120, remainder 10,
    // digit 1.
    static constexpr int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int dv1 = DigitoVerificador(d, pesos1, 12);
    const int dv2 = DigitoVerificador(d.left(12) + QString::number(dv1), pesos2, 13);
    return dv1 == d.at(12).digitValue() && dv2 == d.at(13).digitValue();
}

QString FormataCPF(const QString& texto)
{
    return AplicaMascara(texto, QStringLiteral("000.000.000-00"));
}

QString FormataCNPJ(const QString& texto)
{
    return AplicaMascara(texto, QStringLiteral("00.000.000/0000-00"));
}

QString FormataCEP(const QString& texto)
{
    return AplicaMascara(texto, QStringLiteral("00000-000"));
}

// Converts character by character, so the length does not change. Letters outside a-z and the
// accented list, such as "ñ", stay as they are.
QString ConverteMaiuscula(const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        const qsizetype i = AcentuadasMinusculas().indexOf(c);
        if (i >= 0)
            resultado += AcentuadasMaiusculas().at(i);
        else if (c >= u'a' && c <= u'z')
            resultado += QChar(c.unicode() - (u'a' - u'A'));
        else
            resultado += c;
    }
    return resultado;
}

QString RemoveAcentos(const QString& texto)
{
    // The two texts are paired by index and must keep the same length and order, or sem.at(p)
    // would give the wrong letter or run past the end.
    static const QString com = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString sem = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i) {
        const qsizetype p = com.indexOf(resultado.at(i));
        if (p >= 0)
            resultado[i] = sem.at(p);
    }
    return resultado;
}

// A text already as long as `tamanho` or longer comes back whole, never cut.
QString CompletaAEsquerda(const QString& texto, int tamanho, QChar caractere)
{
    if (texto.size() >= tamanho)
        return texto;
    return QString(tamanho - texto.size(), caractere) + texto;
}

// Scales, rounds to a whole number and scales back: 0.125 with two decimals becomes 12.5, then 13,
// then 0.13, and -0.125 becomes -0.13.
double ArredondaValor(double valor, int casas)
{
    const double escala = std::pow(10.0, casas);
    return std::round(valor * escala) / escala;
}

QString FormataTextoDecimal(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return t;
    // Both completions can apply to one text: a lone "," becomes "0,", then "0,0", and ends as
    // "0,00".
    if (t.startsWith(u','))
        t.prepend(u'0');
    if (t.endsWith(u','))
        t.append(u'0');
    const std::optional<double> valor = FormatoBR::LeNumero(t);
    // LancaErroConversao must not return, because *valor is read right after it. The isfinite test
    // also refuses text that reads as infinity or not-a-number.
    if (!valor || !std::isfinite(*valor))
        FormatoBR::LancaErroConversao(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return FormatoBR::Numero(ArredondaValor(*valor, 2), QStringLiteral("#0.00"));
}

bool ValidaTextoData(const QString& texto)
{
    const std::optional<QDate> data = FormatoBR::LeData(texto);
    return data && *data >= QDate(1900, 1, 1);
}

bool ValidaDatasDataSet(const ConjuntoDados& conjunto)
{
    // An inactive dataset has no row to check, so it passes.
    if (!conjunto.Ativo())
        return true;
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i) {
        const Campo& campo = conjunto.CampoEm(i);
        if (campo.Tipo() != TipoDado::Data && campo.Tipo() != TipoDado::DataHora)
            continue;
        if (campo.EhNulo())
            continue;
        // The stored date is written as text and read back so that it meets the same 1900 limit as
        // a typed one.
        if (!ValidaTextoData(FormatoBR::Data(campo.ComoData())))
            return false;
    }
    return true;
}

bool TextoArmazenavel(const QString& texto)
{
    return PrimeiroCaractereNaoArmazenavel(texto).isEmpty();
}

QString PrimeiroCaractereNaoArmazenavel(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // ISO8859_1 covers the first 256 Unicode codes, so "ç" (U+00E7) passes and "€" (U+20AC) is
        // reported.
        if (c.unicode() > 0xFF) {
            // a character outside the basic plane is two halves: name it whole
            if (c.isHighSurrogate() && i + 1 < texto.size())
                return texto.mid(i, 2);
            return QString(c);
        }
    }
    return {};
}

QString MensagemCaractereNaoArmazenavel(const QString& caractere)
{
    return PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG900")), {caractere});
}

bool ValidaPeriodo(const IPeriodo& periodo)
{
    const QDate inicial = periodo.DataInicialPeriodo();
    const QDate final_ = periodo.DataFinalPeriodo();
    const bool semInicial = !inicial.isValid();
    const bool semFinal = !final_.isValid();
    if (periodo.PeriodoObrigatorio() && semInicial && semFinal) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {periodo.RotuloPeriodo()}));
        return false;
    }
    // Must come before the comparison: an invalid QDate sorts before valid ones, so a missing end
    // would look earlier than the start.
    if (semInicial || semFinal)
        return true;
    if (final_ < inicial) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG21")),
                                         {RetornaMensagem(QStringLiteral("Data inicial")),
                                          RetornaMensagem(QStringLiteral("Data final"))}));
        return false;
    }
    return true;
}

// Works in two steps: SQL finds the compositions with the same set of breeds, then their
// percentages are compared one by one. For breeds 1 and 2, a composition with 1, 2 and 3 is
// dropped by NOT EXISTS, and one with only breed 1 is dropped by the count, 1 against 2.
bool ComposicaoRacialDuplicada(Conexao& conexao, const TArrayRacaPercentual& pares, int cdExcluir)
{
    if (pares.isEmpty())
        return false;
    TListaChaves racas;
    QHash<int, QString> percentuais;
    for (const TRacaPercentual& par : pares) {
        if (!racas.contains(par.CdRaca))
            racas.append(par.CdRaca);
        // Percentages are kept as two-decimal text so that binary fractions do not decide: 33.333
        // and 33.33 both become "33,33".
        percentuais.insert(par.CdRaca, FormatoBR::Numero(ArredondaValor(par.Percentual, 2), QStringLiteral("#0.00")));
    }
    // The same breed twice cannot match a stored composition row for row.
    if (racas.size() != pares.size())
        return false;
    // A composition has a handful of breeds: one IN list is enough.
    const QString lista = TextoListaChaves(racas);
    QString sql = QStringLiteral(
                      "SELECT C.CDCOMPOSICAORACIAL FROM COMPOSICAORACIALPERCENTUAL C "
                      "WHERE C.CDRACA IN (%1) "
                      "AND NOT EXISTS (SELECT 1 FROM COMPOSICAORACIALPERCENTUAL CP "
                      "WHERE CP.CDCOMPOSICAORACIAL = C.CDCOMPOSICAORACIAL AND CP.CDRACA NOT IN (%1)) ")
                      .arg(lista);
    QVariantMap parametros{{QStringLiteral("QUANTIDADE"), static_cast<int>(pares.size())}};
    // Leaves out the composition being edited, which would otherwise match itself. The condition
    // belongs to the WHERE clause, so it is added before GROUP BY.
    if (cdExcluir != 0) {
        sql += QStringLiteral("AND C.CDCOMPOSICAORACIAL <> :EXCLUIR ");
        parametros.insert(QStringLiteral("EXCLUIR"), cdExcluir);
    }
    sql += QStringLiteral("GROUP BY C.CDCOMPOSICAORACIAL HAVING COUNT(*) = :QUANTIDADE");
    // The keys are collected first, and the block ends this query before the queries for each
    // candidate start.
    QList<int> candidatas;
    {
        QSqlQuery q = conexao.Consulta(sql, parametros);
        while (q.next())
            candidatas.append(q.value(0).toInt());
    }
    for (int candidata : candidatas) {
        QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT CDRACA, PERCENTUAL FROM COMPOSICAORACIALPERCENTUAL "
                                                      "WHERE CDCOMPOSICAORACIAL = :CDCOMPOSICAORACIAL"),
                                       {{QStringLiteral("CDCOMPOSICAORACIAL"), candidata}});
        bool igual = true;
        while (q.next()) {
            const QString armazenado =
                FormatoBR::Numero(ArredondaValor(q.value(1).toDouble(), 2), QStringLiteral("#0.00"));
            // The first query admits only compositions made of the given breeds, so each breed
            // read here has an entry in `percentuais`.
            if (percentuais.value(q.value(0).toInt()) != armazenado) {
                igual = false;
                break;
            }
        }
        if (igual)
            return true;
    }
    return false;
}
