#pragma once

#include <QFrame>

class QLabel;
class TImagemBotao;

// The standard header of the screens ("StatusBar1"): a bar of the program's dark teal
// with a white outline holding the back picture (imgVoltar, which closes the screen),
// the screen's picture (imgTela), its caption (lblNomeTela) and the active farm
// (lblNomeFazenda). Both labels carry tag -1, so the standard fonts leave them alone.
class TCabecalhoPadrao : public QFrame {
    Q_OBJECT
public:
    explicit TCabecalhoPadrao(QWidget* parent = nullptr);

    // Caption and active farm ("<name> (<owner>)", empty without one); the screen's
    // picture from the shared image list at 16 by 16 (-1 for none), the back picture
    // index 5.
    void ConfiguraStatusBar(const QString& caption, int indiceImagemTela = -1);

    TImagemBotao* imgVoltar = nullptr;
    QLabel* imgTela = nullptr;
    QLabel* lblNomeTela = nullptr;
    QLabel* lblNomeFazenda = nullptr;

signals:
    void voltar();
};

class QDialog;
class QVBoxLayout;

// The frame that the program's full-size dialogs share: the object name, the title, the
// fixed size of the main window's panel area (1015 by 680), the program's style sheet,
// and a column whose top is the standard header (its back picture rejects the dialog).
// Returns the header; the column is the dialog's layout, for the screen's body below it.
TCabecalhoPadrao* MontaTelaComCabecalho(QDialog& tela, const QString& nome, const QString& titulo);
// The column of a dialog made by MontaTelaComCabecalho.
QVBoxLayout* ColunaDaTela(QDialog& tela);
