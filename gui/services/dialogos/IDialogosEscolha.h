#pragma once

#include <QString>

class QWidget;

// The standard dialogs with which the user picks a folder, a file to save to, or types a
// short answer, behind an interface so that tests can answer them. User-interface thread
// only.
class IDialogosEscolha {
public:
    virtual ~IDialogosEscolha() = default;
    // The folder chosen, or empty when the chooser was left without one.
    virtual QString EscolhePasta(QWidget* pai, const QString& titulo, const QString& pastaInicial) = 0;
    // The file chosen to save to, or empty when the dialog was cancelled. `nomeProposto`
    // is the file name offered, `filtro` a Qt name filter ("Arquivos CSV (*.csv)") and
    // `extensaoPadrao` the suffix added to a name typed without one.
    virtual QString ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto, const QString& filtro,
                                      const QString& extensaoPadrao) = 0;
    // The text typed; empty when the box was cancelled.
    virtual QString PedeTexto(QWidget* pai, const QString& titulo, const QString& rotulo,
                              const QString& padrao) = 0;
};
