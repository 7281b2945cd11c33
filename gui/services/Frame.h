#pragma once

#include <QString>
#include <QWidget>

// Base of every frame: a group of controls placed on screens as one piece. A frame owns
// the controls placed on it (ListaComponentes), and the mandatory-field rules key them
// "<frame>.<control>".
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

    // A frame that stands for a single field (the date frame, the combo and edit frames
    // with inclusion) names the control that holds its value: "edtData", "ComboEditavel",
    // "edtCampo". Every other frame answers an empty text.
    virtual QString NomeCampoFrame() const;
};
