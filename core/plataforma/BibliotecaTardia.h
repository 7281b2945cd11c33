#pragma once

#include <mutex>
#include <string>

// A shared library opened on first use instead of at the program's start (libzip and
// libxlsxwriter serve only backups, the web exchange and workbooks, and would otherwise be
// loaded, with what they pull in, on every start).
//
// CargaZip.cpp and CargaXlsxwriter.cpp define, with C linkage, each function of those
// libraries that the program calls; each forwards to the library's own function, resolved
// once:
//
//     zip_int64_t zip_get_num_entries(zip_t* arquivo, zip_flags_t flags)
//     {
//         static const auto real = Zip().Funcao<decltype(&zip_get_num_entries)>("zip_get_num_entries");
//         return real ? real(arquivo, flags) : -1;
//     }
//
// When the library or the function is missing, the forwarding function answers as the
// library does on a failure (a null pointer, -1, an error code), so that the callers'
// own error paths report it; Falha() is the text they can show. The library is opened
// once, by whichever thread asks first; it is never closed.
class TBibliotecaTardia {
public:
    // `soname` is the name the dynamic loader looks for ("libzip.so.4"), or a path.
    explicit TBibliotecaTardia(const char* soname);
    TBibliotecaTardia(const TBibliotecaTardia&) = delete;
    TBibliotecaTardia& operator=(const TBibliotecaTardia&) = delete;

    // The address of `nome` in the library, opening it on the first call; null when the
    // library cannot be opened or lacks the function (each logged once, with the loader's
    // text).
    void* Simbolo(const char* nome);

    template <typename F>
    F Funcao(const char* nome)
    {
        return reinterpret_cast<F>(Simbolo(nome));
    }

    // Whether the library is open (opening it if it was not tried yet).
    bool Carregada();

    // Why a call could not reach the library: the loader's text when it could not be
    // opened; a text naming the library otherwise. Valid for the program's life.
    const char* Falha();

private:
    void Abre();

    const std::string m_soname;
    std::once_flag m_aberta;
    void* m_handle = nullptr;
    std::string m_falha;
};
