/*
 * Opens a shared library once under std::call_once and looks functions up in it; a failed open is
 * remembered with its text and not retried.
 */
#include "BibliotecaTardia.h"

#include <QtGlobal>
#include <dlfcn.h>

TBibliotecaTardia::TBibliotecaTardia(const char* soname)
    : m_soname(soname)
{
}

void TBibliotecaTardia::Abre()
{
    std::call_once(m_aberta, [this] {
        dlerror();
        m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            // Prepared in advance for Falha(), whose callers may find the library open but a
            // function absent.
            m_falha = m_soname + ": function not found";
            return;
        }
        const char* texto = dlerror();
        m_falha = texto ? std::string(texto) : m_soname + ": cannot open shared object file";
        qWarning("%s", m_falha.c_str());
    });
}

void* TBibliotecaTardia::Simbolo(const char* nome)
{
    Abre();
    // On glibc a null handle means RTLD_DEFAULT, so dlsym would search the whole program and could
    // return the forwarding function itself, which would then call itself endlessly.
    if (!m_handle)
        return nullptr;
    // dlerror() is kept per thread: this thread's text is the one of this lookup.
    dlerror();
    void* endereco = dlsym(m_handle, nome);
    if (!endereco) {
        const char* texto = dlerror();
        qWarning("%s", texto ? texto : (m_soname + ": " + nome + ": function not found").c_str());
    }
    return endereco;
}

bool TBibliotecaTardia::Carregada()
{
    Abre();
    return m_handle != nullptr;
}

const char* TBibliotecaTardia::Falha()
{
    Abre();
    return m_falha.c_str();
}
