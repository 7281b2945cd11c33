#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// The texts of a report's boxes are templates: fixed text with bracketed expressions.
//   [Page#] [TotalPages#]      the page number and the number of pages
//   [Line#]                    the number of the data row, from 1
//   [GetTexto('de')]           the text of a message key in the current language
//   [NOME]                     a report variable, else a column of the data band
//   [Fonte."NOME"]             a column of a named one-row source (the farm's row)
//   [COUNT] [SUM(CAMPO)]       rows and the sum of a column in the group (group footer)
//                              or in the whole report (summary)
// A bracket that names nothing known is printed as it stands.

// What a box's text is computed from: the row being printed and the report around it.
class ContextoTexto {
public:
    virtual ~ContextoTexto() = default;
    // The shown text and the value of a column of the row; empty for an unknown column.
    virtual QString Campo(const QString& nome) const = 0;
    virtual QVariant Valor(const QString& nome) const = 0;
    virtual int Linha() const = 0;
    // The band opens the page's content, right under the headers repeated there: a line
    // that goes on from the page before may name again what it belongs to.
    virtual bool InicioPagina() const { return false; }
};

// The value of a variable as the report holds it: a string expression in single quotes
// (inner quotes doubled), or a bare number.
QString CitaTexto(const QString& texto);
// The text of such an expression: the quoted string read back; anything else as it is.
QString ValorExpressao(const QString& expressao);

// A template split into its pieces once, so that each row only fills them in.
struct PecaModelo {
    enum class Tipo { Literal, Coluna, Pagina, TotalPaginas, Linha, Contagem, Soma };
    Tipo tipo = Tipo::Literal;
    QString texto;   // Literal: the text
    int coluna = -1; // Coluna, Soma: the column of the data band
};

// What a template may name besides the columns of the data band.
struct VocabularioModelo {
    QStringList colunas;                                        // of the data band
    std::function<bool(const QString&, QString&)> variavel;     // name -> text
    std::function<bool(const QString&, const QString&, QString&)> fonte;  // source, column -> text
};

std::vector<PecaModelo> CompilaModelo(const QString& modelo, const VocabularioModelo& vocabulario);
