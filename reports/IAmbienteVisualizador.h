#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QObject;
class QWidget;

// What the report viewer takes from the screen services, which stand above the report
// layer (gui/): the pictures of the program's image list, the standard font, the typed-edit
// tag of its page field, the look every screen gets when it is shown, and the save dialog.
// The screen services offer theirs (gui/screens/AmbienteVisualizadorTelas.h); whoever shows
// viewers installs it with DefineAmbienteVisualizador (AmbienteVisualizador.h). User-interface
// thread only.
class IAmbienteVisualizador {
public:
    virtual ~IAmbienteVisualizador() = default;

    // The picture of the image list at the index and size.
    virtual QPixmap Imagem(int indice, const QSize& tamanho) = 0;
    // The stand-in for Verdana at a pixel size.
    virtual QFont FonteVerdana(int tamanho, bool negrito) = 0;
    // The control's "Tag": the typed-edit kind (TEnumTipoEdit) of an edit.
    virtual void DefineTag(QObject* controle, int tag) = 0;
    // A screen being shown: placed at the screens' position, its typed edits formatted,
    // its standard fonts set.
    virtual void PreparaExibicao(QWidget* tela) = 0;
    // The file chosen to save to, or empty when the dialog was cancelled (as
    // IDialogosEscolha::ArquivoParaSalvar).
    virtual QString ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto, const QString& filtro,
                                      const QString& extensaoPadrao) = 0;
};
