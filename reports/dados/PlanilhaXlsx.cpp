/*
 * Turns sheets held in memory into a workbook file: each gets a valid unique name, then its
 * header, cells and column widths, and the finished file is renamed over the destination. Cell
 * text passes through one function for both writing and measuring, so widths follow what is shown.
 * The names already given are passed along from sheet to sheet, which is what keeps them distinct.
 * From the moment the temporary file exists, each reported failure removes it.
 */
#include "PlanilhaXlsx.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

constexpr int LimiteNome = 31;
// The format's limit for the text of one cell; the library refuses a longer string, so the text is
// cut before it is written.
constexpr int LimiteTextoCelula = 32767;

// A Windows line break counts as one: "a\r\nb" becomes "a b", because the carriage return goes
// first and only the line feed leaves a space.
QString SemQuebras(QString texto)
{
    texto.remove(QLatin1Char('\r'));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// Decides by the stored type, not the content: a QString "12" is not a number here, and neither is
// a bool, so both are written as text.
bool EhNumero(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The text of a cell as it is written (and measured).
QString TextoCelula(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    // Serves dates in text columns, where the cell holds this text instead of a date value.
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Line breaks are handled before the cut, so the limit applies to the text as it is finally
    // written.
    return SemQuebras(valor.toString()).left(LimiteTextoCelula);
}

// For example 3 characters give 5, raised to 8; 20 give 22; 100 give 102, lowered to 60.
double LarguraTexto(qsizetype caracteres) { return std::clamp(double(caracteres) + 2, 8.0, 60.0); }

// Releases the workbook being written if it was not closed.
struct PastaAberta {
    lxw_workbook* pasta = nullptr;
    // workbook_close also frees the workbook, so code that closes it must set the pointer to null,
    // or this would close it a second time.
    ~PastaAberta()
    {
        if (pasta)
            workbook_close(pasta);
    }
};

} // namespace

QString NomePlanilhaXlsx(const QString& nome, const QStringList& usados)
{
    QString base = nome.trimmed();
    // Control characters are replaced as well as the format's reserved ones.
    for (QChar& c : base)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    // Tested after the apostrophes are removed, since a name made only of them is empty by now.
    if (base.trimmed().isEmpty())
        base = QStringLiteral("Planilha");
    // Case is ignored because spreadsheet programs take "Lote" and "lote" for the same sheet name.
    auto usado = [&usados](const QString& candidato) {
        for (const QString& u : usados)
            if (u.compare(candidato, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The cut can expose an apostrophe that stood inside the name, so the end is checked again
    // after it.
    auto cabe = [](QString texto, int limite) {
        texto = texto.left(limite);
        while (texto.endsWith(QLatin1Char('\'')))
            texto.chop(1);
        return texto;
    };
    QString candidato = cabe(base, LimiteNome);
    // The suffix takes its room from the base: for a 31-character name, " (2)" keeps 27 characters
    // and " (10)" keeps 26. Each attempt starts from the base, so suffixes do not pile up.
    for (int n = 2; usado(candidato); ++n) {
        const QString sufixo = QStringLiteral(" (%1)").arg(n);
        candidato = cabe(base, LimiteNome - int(sufixo.size())) + sufixo;
    }
    return candidato;
}

// Rows too short to reach the column are passed over, and with no rows the caption alone sets the
// width.
double LarguraColunaXlsx(const QString& cabecalho, const std::vector<QVariantList>& linhas, int coluna)
{
    qsizetype maior = cabecalho.size();
    for (const QVariantList& linha : linhas)
        if (coluna < linha.size())
            maior = std::max(maior, TextoCelula(linha.at(coluna)).size());
    return LarguraTexto(maior);
}

bool GravaPastaXlsx(const QString& caminho, const std::vector<TPlanilhaXlsx>& planilhas, QString* erro)
{
    // Returns false so that a failing step can report and leave in one statement; the reason is
    // dropped when the caller gave no pointer.
    auto falha = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    const QFileInfo destino(caminho);
    // A name of our own beside the destination, so that the rename stays on its disk.
    QString temporario;
    {
        QTemporaryFile reserva(destino.absolutePath() + QStringLiteral("/.") + destino.completeBaseName()
                               + QStringLiteral("-XXXXXX.xlsx"));
        // Opening creates the file and so reserves the unique name. It must outlive this block,
        // because the library writes to that name later; removal is then up to descarta.
        reserva.setAutoRemove(false);
        if (!reserva.open())
            return falha(reserva.errorString());
        temporario = reserva.fileName();
    }
    auto descarta = [&temporario] { QFile::remove(temporario); };

    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_FALSE;
    // Held in a variable because the options store only a pointer; one into a temporary would
    // dangle before the workbook is created.
    const QByteArray pastaTemporaria = QDir::tempPath().toLocal8Bit();
    opcoes.tmpdir = const_cast<char*>(pastaTemporaria.constData());
    const QByteArray nomeArquivo = QFile::encodeName(temporario);
    PastaAberta aberta{workbook_new_opt(nomeArquivo.constData(), &opcoes)};
    if (!aberta.pasta) {
        descarta();
        return falha(QStringLiteral("the workbook could not be created"));
    }
    lxw_format* formatoData = workbook_add_format(aberta.pasta);
    format_set_num_format(formatoData, "dd/mm/yyyy");
    lxw_format* formatoTexto = workbook_add_format(aberta.pasta);
    format_set_num_format(formatoTexto, "@");

    QStringList usados;
    for (const TPlanilhaXlsx& p : planilhas) {
        const QString nome = NomePlanilhaXlsx(p.nome, usados);
        usados << nome;
        lxw_worksheet* planilha = workbook_add_worksheet(aberta.pasta, nome.toUtf8().constData());
        if (!planilha) {
            // Closing writes the file, so the temporary can be removed only after it.
            workbook_close(aberta.pasta);
            aberta.pasta = nullptr;
            descarta();
            return falha(QStringLiteral("the sheet \"%1\" could not be added").arg(nome));
        }
        // The header fixes the number of columns: values beyond it are not written, and a shorter
        // row leaves its last cells empty.
        const int colunas = int(p.cabecalho.size());
        std::vector<bool> texto(size_t(colunas), false);
        std::vector<qsizetype> maior(size_t(colunas), 0);
        for (int c = 0; c < colunas; ++c) {
            texto[size_t(c)] = p.colunasTexto.contains(c);
            const QString cabecalho = SemQuebras(p.cabecalho.at(c));
            maior[size_t(c)] = cabecalho.size();
            worksheet_write_string(planilha, 0, lxw_col_t(c), cabecalho.toUtf8().constData(), nullptr);
        }
        // Each cell's text is made once: written, and measured for its column's width.
        lxw_row_t linha = 1;
        for (const QVariantList& valores : p.linhas) {
            for (int c = 0; c < colunas && c < valores.size(); ++c) {
                const QVariant& valor = valores.at(c);
                // Only the cell is skipped; the row number still advances, so later records keep
                // their places.
                if (valor.isNull())
                    continue;
                const lxw_col_t coluna = lxw_col_t(c);
                // In a text column a date falls through to the code below and is written as its
                // text.
                if (!texto[size_t(c)] && valor.typeId() == QMetaType::QDate) {
                    const QDate data = valor.toDate();
                    if (!data.isValid())
                        continue;
                    lxw_datetime momento{data.year(), data.month(), data.day(), 0, 0, 0.0};
                    worksheet_write_datetime(planilha, linha, coluna, &momento, formatoData);
                    // Ten is the length of dd/mm/yyyy, the form in which the cell is shown.
                    maior[size_t(c)] = std::max<qsizetype>(maior[size_t(c)], 10);
                    continue;
                }
                const QString escrito = TextoCelula(valor);
                maior[size_t(c)] = std::max(maior[size_t(c)], escrito.size());
                // A column marked as text wins over the value's type: the integer 12 is written
                // there as the text "12".
                if (!texto[size_t(c)] && EhNumero(valor))
                    worksheet_write_number(planilha, linha, coluna, valor.toDouble(), nullptr);
                else if (!escrito.isEmpty())
                    worksheet_write_string(planilha, linha, coluna, escrito.toUtf8().constData(),
                                           texto[size_t(c)] ? formatoTexto : nullptr);
            }
            ++linha;
        }
        // Widths wait until all rows have been measured. The text format is given to the whole
        // column, so cells left empty have it too.
        for (int c = 0; c < colunas; ++c)
            worksheet_set_column(planilha, lxw_col_t(c), lxw_col_t(c), LarguraTexto(maior[size_t(c)]),
                                 texto[size_t(c)] ? formatoTexto : nullptr);
    }
    // The guard matters because first() needs a non-empty list.
    if (!planilhas.empty())
        worksheet_activate(workbook_get_worksheet_by_name(aberta.pasta, usados.first().toUtf8().constData()));
    // The file is really written here, so disk errors appear only now. The workbook is freed
    // whatever the result, hence the pointer is cleared before the result is tested.
    const lxw_error resultado = workbook_close(aberta.pasta);
    aberta.pasta = nullptr;
    if (resultado != LXW_NO_ERROR) {
        descarta();
        return falha(QString::fromUtf8(lxw_strerror(resultado)));
    }
    // The new file keeps the permissions of the one it replaces, else those of a new file.
    QFile::setPermissions(temporario, destino.exists() ? QFile::permissions(destino.absoluteFilePath())
                                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                             | QFile::ReadOther);
    // Permissions are set before this step, so the file never stands under its final name with
    // those of the temporary. On POSIX systems the rename replaces an existing file in one step.
    if (std::rename(nomeArquivo.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        descarta();
        return falha(QStringLiteral("the workbook could not take the name %1").arg(destino.absoluteFilePath()));
    }
    return true;
}
