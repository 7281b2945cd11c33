/*
 * Turns a data set into the lines of a semicolon-separated file and writes them to disk as
 * Windows-1252. LinhasCsv picks the visible fields, builds the heading through TituloColunaCsv and
 * walks the rows, taking each cell from the caller's callback. GravaLinhasCsv then encodes the
 * finished lines with CodificaWindows1252 and writes them in one go. Cells are joined as the
 * callback returns them, so a callback that may yield ";" or line breaks has to pass its text
 * through TextoCelulaCsv first.
 */
#include "ArquivoCsv.h"

#include "core/dataset/ConjuntoDados.h"

#include <QSaveFile>

QString TextoCelulaCsv(QString valor)
{
    valor.replace(QLatin1Char(';'), QLatin1Char(','));
    // The pair goes before the single characters, so "a\r\nb" becomes "a b" with one blank and not
    // two.
    valor.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    valor.replace(QLatin1Char('\r'), QLatin1Char(' '));
    valor.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return valor;
}

QString TituloColunaCsv(const QStringList* titulos, const QString& campo, const QString& rotulo)
{
    if (titulos) {
        // With the "=" in the prefix, the field COD does not match the pair "CODIGO=Código".
        const QString prefixo = campo + QLatin1Char('=');
        for (const QString& par : *titulos)
            if (par.startsWith(prefixo, Qt::CaseInsensitive))
                return par.mid(prefixo.size());
    }
    return rotulo;
}

QStringList LinhasCsv(const QString& titulo, ConjuntoDados& conjunto, const QStringList* titulosColunas,
                      const std::function<QString(const QString&, ConjuntoDados&)>& celula)
{
    std::vector<const Campo*> campos;
    QString cabecalho;
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i) {
        const Campo& campo = conjunto.CampoEm(i);
        if (!campo.Visivel())
            continue;
        campos.push_back(&campo);
        cabecalho += TituloColunaCsv(titulosColunas, campo.Nome(), campo.Rotulo()) + QLatin1Char(';');
    }
    QStringList linhas{titulo, cabecalho};
    if (!conjunto.Ativo())
        return linhas;

    // Runs on every way out of the row loop, also when `celula` throws. A row in edit is left
    // where it is, and an exception from Primeiro is swallowed because one leaving a destructor
    // ends the program.
    struct Restaura {
        ConjuntoDados& c;
        ~Restaura()
        {
            try {
                if (c.Ativo() && !c.EmEdicao())
                    c.Primeiro();
            } catch (...) {
            }
            c.HabilitaControles();
        }
    };
    conjunto.DesabilitaControles();
    Restaura restaura{conjunto};
    conjunto.Primeiro();
    while (!conjunto.Eof()) {
        QString linha;
        for (const Campo* campo : campos)
            linha += celula(campo->Nome(), conjunto) + QLatin1Char(';');
        linhas.append(linha);
        conjunto.Proximo();
    }
    return linhas;
}

QByteArray CodificaWindows1252(const QString& texto)
{
    // 0x80 to 0x9F of the code page; 0 where it has no character.
    static const char16_t faixa80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        // Stays "?" unless the table has the character: U+2019 is found at k = 18 and gives 0x92,
        // while U+0081 is in no slot.
        char byte = '?';
        for (int k = 0; k < 32; ++k) {
            if (faixa80[k] == c && c != 0) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        // A character outside the basic plane is one "?", not two.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        bytes.append(byte);
    }
    return bytes;
}

bool GravaLinhasCsv(const QString& caminho, const QStringList& linhas, QString* erro)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    QByteArray conteudo;
    for (const QString& linha : linhas) {
        conteudo += CodificaWindows1252(linha);
        conteudo += "\r\n";
    }
    // write returns the bytes taken or -1, so a short write and an error both fail here, before
    // commit can replace the destination.
    if (arquivo.write(conteudo) != conteudo.size()) {
        if (erro)
            *erro = arquivo.errorString();
        arquivo.cancelWriting();
        return false;
    }
    if (!arquivo.commit()) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    return true;
}
