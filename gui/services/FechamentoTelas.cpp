/*
 * Ends the active modal screens one after another, then closes the visible windows; the cap of 64
 * rounds stops a chain of reopening dialogs.
 */
#include "FechamentoTelas.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

void FechaTodasAsTelas()
{
    for (int i = 0; i < 64; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
        // A screen still modal after being asked to close is hidden, or the next round would meet
        // it again.
        if (modal == QApplication::activeModalWidget())
            modal->hide();
    }
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible())
            janela->close();
}
