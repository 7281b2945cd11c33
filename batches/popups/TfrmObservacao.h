#pragma once

#include "gui/screens/TfrmPopup.h"

class QPlainTextEdit;
class QPushButton;
class TCabecalhoPadrao;

// "Observação": edits a long observation text.
class TfrmObservacao : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmObservacao(QWidget* parent = nullptr);

    // Shows the screen modally with the text: after OK the memo's text, after "Cancelar"
    // or Escape the text given, unchanged.
    QString AbrePopupObservacao(const QString& AObs);

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QPlainTextEdit* memObs = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
};
