// The functions of libzip that the program calls, each forwarding to the library's own,
// opened on first use (see BibliotecaTardia.h). Without the library each answers as libzip
// does on a failure: a null archive with ZIP_ER_INTERNAL, -1, a null source; the error texts
// are then the loader's.

#include "BibliotecaTardia.h"

#include <cstdlib>
#include <zip.h>

namespace {

// One object serves every forwarder here, so the library is opened once and Falha() explains a
// failure of any of them.
TBibliotecaTardia& Zip()
{
    static TBibliotecaTardia biblioteca(BOVITRAK_SONAME_ZIP);
    return biblioteca;
}

// Accepts null, for callers that do not want the details. Leaves str untouched, so the structure
// must already be initialised before zip_error_fini is called on it.
void MarcaFalha(zip_error_t* erro)
{
    if (erro) {
        erro->zip_err = ZIP_ER_INTERNAL;
        erro->sys_err = 0;
    }
}

} // namespace

// The library's function `nome`, resolved once, in `real` (null when missing).
#define BOVITRAK_REAL(nome) static const auto real = Zip().Funcao<decltype(&nome)>(#nome)

extern "C" {

// Here erro is a plain int that receives the code, unlike the zip_error_t of zip_open_from_source;
// it may be null.
zip_t* zip_open(const char* caminho, int flags, int* erro)
{
    BOVITRAK_REAL(zip_open);
    if (real)
        return real(caminho, flags, erro);
    if (erro)
        *erro = ZIP_ER_INTERNAL;
    return nullptr;
}

// On failure the source is not consumed and remains the caller's to free.
zip_t* zip_open_from_source(zip_source_t* fonte, int flags, zip_error_t* erro)
{
    BOVITRAK_REAL(zip_open_from_source);
    if (real)
        return real(fonte, flags, erro);
    MarcaFalha(erro);
    return nullptr;
}

// A failed close leaves the archive with the caller, who still has to release it with zip_discard.
int zip_close(zip_t* arquivo)
{
    BOVITRAK_REAL(zip_close);
    return real ? real(arquivo) : -1;
}

void zip_discard(zip_t* arquivo)
{
    BOVITRAK_REAL(zip_discard);
    if (real)
        real(arquivo);
}

const char* zip_strerror(zip_t* arquivo)
{
    BOVITRAK_REAL(zip_strerror);
    return real ? real(arquivo) : Zip().Falha();
}

// Does not return null, so callers can read the result without a test.
zip_error_t* zip_get_error(zip_t* arquivo)
{
    BOVITRAK_REAL(zip_get_error);
    if (real)
        return real(arquivo);
    // One object per thread: threads do not overwrite each other's error, and the pointer is valid
    // only while its thread runs.
    thread_local zip_error_t erro{ZIP_ER_INTERNAL, 0, nullptr};
    return &erro;
}

// Works without the library because callers initialise their own zip_error_t before anything can
// fail; the null str is what lets zip_error_fini run on it later.
void zip_error_init(zip_error_t* erro)
{
    BOVITRAK_REAL(zip_error_init);
    if (real)
        return real(erro);
    erro->zip_err = ZIP_ER_OK;
    erro->sys_err = 0;
    erro->str = nullptr;
}

void zip_error_init_with_code(zip_error_t* erro, int codigo)
{
    BOVITRAK_REAL(zip_error_init_with_code);
    if (real)
        return real(erro, codigo);
    erro->zip_err = codigo;
    erro->sys_err = 0;
    erro->str = nullptr;
}

// The structure itself is the caller's; only its text is released. Free accepts null, and clearing
// str makes a second call harmless.
void zip_error_fini(zip_error_t* erro)
{
    BOVITRAK_REAL(zip_error_fini);
    if (real)
        return real(erro);
    std::free(erro->str);
    erro->str = nullptr;
}

const char* zip_error_strerror(zip_error_t* erro)
{
    BOVITRAK_REAL(zip_error_strerror);
    return real ? real(erro) : Zip().Falha();
}

// ZIP_ET_NONE says that the code has no system error behind it, so sys_err need not be consulted.
int zip_error_system_type(const zip_error_t* erro)
{
    BOVITRAK_REAL(zip_error_system_type);
    return real ? real(erro) : ZIP_ET_NONE;
}

int zip_error_code_system(const zip_error_t* erro)
{
    BOVITRAK_REAL(zip_error_code_system);
    return real ? real(erro) : erro->sys_err;
}

// On the fallback descarta is not called, so estado is still the caller's to release.
int zip_register_cancel_callback_with_state(zip_t* arquivo, zip_cancel_callback pergunta,
                                            void (*descarta)(void*), void* estado)
{
    BOVITRAK_REAL(zip_register_cancel_callback_with_state);
    return real ? real(arquivo, pergunta, descarta, estado) : -1;
}

zip_int64_t zip_get_num_entries(zip_t* arquivo, zip_flags_t flags)
{
    BOVITRAK_REAL(zip_get_num_entries);
    return real ? real(arquivo, flags) : -1;
}

const char* zip_get_name(zip_t* arquivo, zip_uint64_t indice, zip_flags_t flags)
{
    BOVITRAK_REAL(zip_get_name);
    return real ? real(arquivo, indice, flags) : nullptr;
}

// The fallback leaves the valid mask at zero, so a caller that checks it sees no field as filled
// in; the other values mark "unknown" rather than a real entry.
void zip_stat_init(zip_stat_t* estado)
{
    BOVITRAK_REAL(zip_stat_init);
    if (real)
        return real(estado);
    *estado = zip_stat_t{};
    estado->index = ZIP_UINT64_MAX;
    estado->mtime = time_t(-1);
    estado->comp_method = ZIP_CM_STORE;
    estado->encryption_method = ZIP_EM_NONE;
}

int zip_stat_index(zip_t* arquivo, zip_uint64_t indice, zip_flags_t flags, zip_stat_t* estado)
{
    BOVITRAK_REAL(zip_stat_index);
    return real ? real(arquivo, indice, flags, estado) : -1;
}

zip_file_t* zip_fopen_index(zip_t* arquivo, zip_uint64_t indice, zip_flags_t flags)
{
    BOVITRAK_REAL(zip_fopen_index);
    return real ? real(arquivo, indice, flags) : nullptr;
}

// The -1 must be tested before the result is used as a length: converted to unsigned it becomes a
// huge count.
zip_int64_t zip_fread(zip_file_t* entrada, void* destino, zip_uint64_t maximo)
{
    BOVITRAK_REAL(zip_fread);
    return real ? real(entrada, destino, maximo) : -1;
}

// Unlike its neighbours it answers with an error code, as libzip does: zero is success and
// anything else a failure, so callers must not test for -1 alone.
int zip_fclose(zip_file_t* entrada)
{
    BOVITRAK_REAL(zip_fclose);
    return real ? real(entrada) : ZIP_ER_INTERNAL;
}

const char* zip_file_strerror(zip_file_t* entrada)
{
    BOVITRAK_REAL(zip_file_strerror);
    return real ? real(entrada) : Zip().Falha();
}

// The result is the new entry's index, so 0 is a success and only a negative value a failure. On
// failure the source stays the caller's to free.
zip_int64_t zip_file_add(zip_t* arquivo, const char* nome, zip_source_t* fonte, zip_flags_t flags)
{
    BOVITRAK_REAL(zip_file_add);
    return real ? real(arquivo, nome, fonte, flags) : -1;
}

int zip_set_file_compression(zip_t* arquivo, zip_uint64_t indice, zip_int32_t metodo, zip_uint32_t nivel)
{
    BOVITRAK_REAL(zip_set_file_compression);
    return real ? real(arquivo, indice, metodo, nivel) : -1;
}

zip_source_t* zip_source_file(zip_t* arquivo, const char* caminho, zip_uint64_t inicio, zip_int64_t tamanho)
{
    BOVITRAK_REAL(zip_source_file);
    return real ? real(arquivo, caminho, inicio, tamanho) : nullptr;
}

// On the fallback dados is not freed even when libera is set; ownership passes only with a source
// that was created.
zip_source_t* zip_source_buffer(zip_t* arquivo, const void* dados, zip_uint64_t tamanho, int libera)
{
    BOVITRAK_REAL(zip_source_buffer);
    return real ? real(arquivo, dados, tamanho, libera) : nullptr;
}

zip_source_t* zip_source_buffer_create(const void* dados, zip_uint64_t tamanho, int libera, zip_error_t* erro)
{
    BOVITRAK_REAL(zip_source_buffer_create);
    if (real)
        return real(dados, tamanho, libera, erro);
    MarcaFalha(erro);
    return nullptr;
}

// Without the library no source can have been created here, so there is nothing to release.
void zip_source_free(zip_source_t* fonte)
{
    BOVITRAK_REAL(zip_source_free);
    if (real)
        real(fonte);
}

} // extern "C"
