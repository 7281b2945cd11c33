/*
 * Gives callers the current set of choice dialogs through one replaceable pointer. While
 * g_dialogos is null, DialogosEscolha answers with the Qt implementation, created on first use;
 * DefineDialogosEscolha swaps the pointer without taking ownership, so a replacement must outlive
 * its use.
 */
#include "DialogosEscolha.h"

#include <QFileDialog>
#include <QInputDialog>

namespace {

class DialogosEscolhaQt : public IDialogosEscolha {
public:
    QString EscolhePasta(QWidget* pai, const QString& titulo, const QString& pastaInicial) override
    {
        return QFileDialog::getExistingDirectory(pai, titulo, pastaInicial, QFileDialog::ShowDirsOnly);
    }
    QString ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto, const QString& filtro,
                              const QString& extensaoPadrao) override
    {
        // The dialog is built as an object because the default suffix can only be set on an
        // instance, not through the static getSaveFileName.
        QFileDialog dialogo(pai);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setNameFilter(filtro);
        dialogo.setDefaultSuffix(extensaoPadrao);
        // Keeps the question asked before an existing file is chosen.
        dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialogo.selectFile(nomeProposto);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return {};
        return dialogo.selectedFiles().constFirst();
    }
    QString PedeTexto(QWidget* pai, const QString& titulo, const QString& rotulo, const QString& padrao) override
    {
        bool ok = false;
        const QString texto = QInputDialog::getText(pai, titulo, rotulo, QLineEdit::Normal, padrao, &ok);
        // An accepted empty answer also comes back empty, so isEmpty alone does not tell it from a
        // cancel.
        return ok ? texto : QString();
    }
};

DialogosEscolhaQt& DialogosQt()
{
    static DialogosEscolhaQt dialogos;
    return dialogos;
}

IDialogosEscolha* g_dialogos = nullptr;

} // namespace

IDialogosEscolha& DialogosEscolha() { return g_dialogos ? *g_dialogos : DialogosQt(); }

IDialogosEscolha* DefineDialogosEscolha(IDialogosEscolha* dialogos)
{
    // Null here means Qt's dialogs were in use; passing the returned value back later restores the
    // earlier state.
    IDialogosEscolha* anterior = g_dialogos;
    g_dialogos = dialogos;
    return anterior;
}
