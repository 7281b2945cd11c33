#pragma once

#include "TiposDominio.h"

#include <QDate>
#include <QString>

class Conexao;
class ConjuntoDados;

// The input formats of the typed edit fields and the checks of what the user typed,
// without widgets: the screens' edits (gui/frames/FormataComponentes.h) call these.

// The kinds of typed edit, by the edit's tag.
enum TEnumTipoEdit {
    teNenhum = 0,
    teNumeros = 1,   // digits only
    teCPF = 2,       // 999.999.999-99
    teCNPJ = 3,      // 99.999.999/9999-99
    teTelefone = 4,  // (99) 9999-9999 or (99) 99999-9999
    teCEP = 5,       // 99999-999
    teData = 6,      // dd/mm/yyyy
    teHora = 7,      // hh:mm
    teValor = 8,     // digits with "," before the last two
};

// What a typed edit shows: the digits of `texto` (at most as many as the kind keeps)
// with the kind's separators, laid out as far as the digits go.
QString FormataTextoEdit(int tipo, const QString& texto);
// The key of the message of a field of that kind whose formatted text fails its check,
// or an empty text when it passes (an empty field always passes; kinds without a check
// always pass).
QString ChecaTextoEdit(int tipo, const QString& formatado);
// The message keys of the checks.
QString MensagemDoTipoEdit(int tipo);

// The characters "0" to "9" of the text, in order.
QString SomenteNumeros(const QString& texto);
// Check digits of a personal (11 digits) and of a company (14 digits) tax number. A text
// without digits passes; any other count of digits fails.
bool ValidaCPF(const QString& texto);
bool ValidaCNPJ(const QString& texto);
// A stored number laid out as 999.999.999-99, 99.999.999/9999-99 and 99999-999. Digits
// missing at the end are left blank; extra digits are dropped.
QString FormataCPF(const QString& texto);
QString FormataCNPJ(const QString& texto);
QString FormataCEP(const QString& texto);

// Upper case, the Portuguese accented letters included.
QString ConverteMaiuscula(const QString& texto);
// The Portuguese accented letters without their accents; other characters stay.
QString RemoveAcentos(const QString& texto);
// `caractere` put in front until the text is `tamanho` long.
QString CompletaAEsquerda(const QString& texto, int tamanho, QChar caractere);

// A number rounded to `casas` decimals, halves away from zero (2,345 -> 2,35).
double ArredondaValor(double valor, int casas);
// A decimal field's text when the field is left: empty stays empty; a leading or
// trailing "," gets a "0"; the rest is the number with two decimals ("#0.00"). A text
// that is not a number raises the conversion failure.
QString FormataTextoDecimal(const QString& texto);

// A date in the program's format (dd/mm/yyyy) on or after 01/01/1900.
bool ValidaTextoData(const QString& texto);
// False at the first date or date-time field of the current row that holds a date and
// fails ValidaTextoData; true otherwise.
bool ValidaDatasDataSet(const ConjuntoDados& conjunto);

// The characters that the databases can store (their character set is ISO8859_1): true
// when every character of the text is one of them.
bool TextoArmazenavel(const QString& texto);
// The first character of the text that the databases cannot store; empty when none.
QString PrimeiroCaractereNaoArmazenavel(const QString& texto);
// The message shown when such a character is typed (it names the character).
QString MensagemCaractereNaoArmazenavel(const QString& caractere);

// A pair of dates as the period frames offer it. A null date is no date.
class IPeriodo {
public:
    virtual ~IPeriodo() = default;
    virtual QDate DataInicialPeriodo() const = 0;
    virtual QDate DataFinalPeriodo() const = 0;
    // True when the period may not be left without dates.
    virtual bool PeriodoObrigatorio() const = 0;
    // The period's caption, named in the message of a missing period.
    virtual QString RotuloPeriodo() const = 0;
};
// False, after showing why, when an obligatory period has no dates ("MSG42") or the end
// comes before the start ("MSG21"); a period with one date only passes.
bool ValidaPeriodo(const IPeriodo& periodo);

// True when another breed composition (not `cdExcluir`, 0 for none) has exactly the
// same breeds with the same percentages (compared with two decimals).
bool ComposicaoRacialDuplicada(Conexao& conexao, const TArrayRacaPercentual& pares, int cdExcluir = 0);
