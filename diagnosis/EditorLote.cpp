/*
 * Opens the batch editor by its registered class name and checks its type; a screen of another
 * type is deleted before the exception leaves, so nothing leaks.
 */
#include "EditorLote.h"

#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "core/db/Excecoes.h"
#include "gui/services/AberturaTelas.h"

TfrmCadastroLoteComSemIATF* AbreEditorLote()
{
    QWidget* tela = nullptr;
    auto* editor = qobject_cast<TfrmCadastroLoteComSemIATF*>(
        AbreFormulario(QStringLiteral("TfrmCadastroLoteComSemIATF"), tela));
    if (!editor) {
        delete tela;
        throw ExcecaoSistema(QStringLiteral("The batch editor is not registered"));
    }
    return editor;
}
