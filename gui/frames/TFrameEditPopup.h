#pragma once

#include "gui/services/Frame.h"
#include "core/dominio/TiposDominio.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TImagemBotao;

// A plain edit with a "+" that opens a register's screen in popup mode; the text of the
// record saved there goes into the edit. Parameters as TFrameComboboxPopup's.
class TFrameEditPopup : public Frame {
    Q_OBJECT
public:
    explicit TFrameEditPopup(QWidget* parent = nullptr);

    QString NomeCampoFrame() const override;

    void PreencheParametrosObrigatorios(const QString& campoChave, const QString& campoTexto,
                                        const QString& classeFormPopup);
    // The "+" action: the saved row's key and text; empty (the edit unchanged) when
    // nothing was saved.
    TPopupInclusao Incluir();

    QToolButton* btnIncluirCombo = nullptr;
    TImagemBotao* ImgInclui = nullptr;
    QLabel* lblTituloCombo = nullptr;
    QLineEdit* edtCampo = nullptr;
    TPopupInclusao PopupInclusao;
    QString NomeClasseFormPopup;
};
