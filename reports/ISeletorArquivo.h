#pragma once

#include <QString>

class QWidget;

// The save dialog of the exports, behind an interface so that tests can answer it.
// User-interface thread only.
class ISeletorArquivo {
public:
    virtual ~ISeletorArquivo() = default;
    // The file chosen to save to, or empty when the dialog was cancelled. `nomeProposto`
    // is the file name offered, `filtro` a Qt name filter ("Arquivos CSV (*.csv)") and
    // `extensaoPadrao` the suffix added to a name typed without one.
    virtual QString ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto, const QString& filtro,
                                      const QString& extensaoPadrao) = 0;
};
