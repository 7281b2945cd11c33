#pragma once

#include <QString>

class QWidget;

// The folder chooser and the input box of the screens, behind an interface so that tests
// can answer them. User-interface thread only.
class IDialogosEscolha {
public:
    virtual ~IDialogosEscolha() = default;
    // The folder chosen, or empty when the chooser was left without one.
    virtual QString EscolhePasta(QWidget* pai, const QString& titulo, const QString& pastaInicial) = 0;
    // The text typed; empty when the box was cancelled.
    virtual QString PedeTexto(QWidget* pai, const QString& titulo, const QString& rotulo,
                              const QString& padrao) = 0;
};
