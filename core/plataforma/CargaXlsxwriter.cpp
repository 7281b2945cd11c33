// The functions of libxlsxwriter that the program calls, each forwarding to the library's
// own, opened on first use (see BibliotecaTardia.h). Without the library no workbook is
// created (null), writes answer an error, and the error text is the loader's.

#include "BibliotecaTardia.h"

#include <xlsxwriter.h>

namespace {

// Built on the first call, with initialisation that C++ makes thread-safe; the forwarders share
// this one object and therefore one open library.
TBibliotecaTardia& Xlsxwriter()
{
    static TBibliotecaTardia biblioteca(BOVITRAK_SONAME_XLSXWRITER);
    return biblioteca;
}

} // namespace

// The library's function `nome`, resolved once, in `real` (null when missing).
#define BOVITRAK_REAL(nome) static const auto real = Xlsxwriter().Funcao<decltype(&nome)>(#nome)

extern "C" {

lxw_workbook* workbook_new(const char* arquivo)
{
    // The static keeps a null result too, so a function missing on the first call stays missing
    // until the program ends.
    BOVITRAK_REAL(workbook_new);
    return real ? real(arquivo) : nullptr;
}

lxw_workbook* workbook_new_opt(const char* arquivo, lxw_workbook_options* opcoes)
{
    BOVITRAK_REAL(workbook_new_opt);
    return real ? real(arquivo, opcoes) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* pasta, const char* nome)
{
    BOVITRAK_REAL(workbook_add_worksheet);
    return real ? real(pasta, nome) : nullptr;
}

// A null also is the library's answer for a name it does not find, so it does not by itself prove
// that the library is absent.
lxw_worksheet* workbook_get_worksheet_by_name(lxw_workbook* pasta, const char* nome)
{
    BOVITRAK_REAL(workbook_get_worksheet_by_name);
    return real ? real(pasta, nome) : nullptr;
}

// libxlsxwriter takes a null format as default formatting, so a null from here is a valid argument
// to the write functions.
lxw_format* workbook_add_format(lxw_workbook* pasta)
{
    BOVITRAK_REAL(workbook_add_format);
    return real ? real(pasta) : nullptr;
}

// The file is written at closing, so the fallback must be an error: a zero would tell the caller
// that the workbook was saved.
lxw_error workbook_close(lxw_workbook* pasta)
{
    BOVITRAK_REAL(workbook_close);
    return real ? real(pasta) : LXW_ERROR_CREATING_XLSX_FILE;
}

// With no return value there is nothing to report; a missing function makes the call do nothing.
void format_set_num_format(lxw_format* formato, const char* texto)
{
    BOVITRAK_REAL(format_set_num_format);
    if (real)
        real(formato, texto);
}

void worksheet_activate(lxw_worksheet* planilha)
{
    BOVITRAK_REAL(worksheet_activate);
    if (real)
        real(planilha);
}

// The fallback is the code the library uses for a null argument, which fits the null worksheet
// callers hold when the library is missing. The write functions below answer alike.
lxw_error worksheet_set_column(lxw_worksheet* planilha, lxw_col_t primeira, lxw_col_t ultima, double largura,
                               lxw_format* formato)
{
    BOVITRAK_REAL(worksheet_set_column);
    return real ? real(planilha, primeira, ultima, largura, formato) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_string(lxw_worksheet* planilha, lxw_row_t linha, lxw_col_t coluna, const char* texto,
                                 lxw_format* formato)
{
    BOVITRAK_REAL(worksheet_write_string);
    return real ? real(planilha, linha, coluna, texto, formato) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_number(lxw_worksheet* planilha, lxw_row_t linha, lxw_col_t coluna, double numero,
                                 lxw_format* formato)
{
    BOVITRAK_REAL(worksheet_write_number);
    return real ? real(planilha, linha, coluna, numero, formato) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_datetime(lxw_worksheet* planilha, lxw_row_t linha, lxw_col_t coluna,
                                   lxw_datetime* momento, lxw_format* formato)
{
    BOVITRAK_REAL(worksheet_write_datetime);
    return real ? real(planilha, linha, coluna, momento, formato) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

// The cast only satisfies the library's char* signature. The fallback text belongs to the library
// object, must be neither changed nor freed, and ignores codigo.
char* lxw_strerror(lxw_error codigo)
{
    BOVITRAK_REAL(lxw_strerror);
    return real ? real(codigo) : const_cast<char*>(Xlsxwriter().Falha());
}

} // extern "C"
