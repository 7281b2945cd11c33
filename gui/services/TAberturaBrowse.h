#pragma once

#include <QString>

// Opens a web address in the user's browser. Only http and https addresses are opened;
// anything else (a file, a program, another scheme, an address without a host) is
// refused.
class TAberturaBrowse {
public:
    static bool EnderecoPermitido(const QString& endereco);
    // True when the address was handed to the browser.
    static bool Open(const QString& endereco);
};
