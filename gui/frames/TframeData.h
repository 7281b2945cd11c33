#pragma once

#include "gui/services/Frame.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class TImagemBotao;

// One date typed or picked: the edit (typed-edit kind date), the calendar picture and a
// drop-down calendar that the picture opens and closes. The frame grows to hold the open
// calendar (227 x 225) and shrinks back (44 x 112) when it closes.
//
// A typed text that is not a valid date (dd/mm/yyyy, not before 01/01/1900) is cleared
// with "MSG9" when the edit is left, by Tab, by Enter (the key is then swallowed and the
// focus stays) or by the mouse; GetData answers a null date for it.
class TframeData : public Frame {
    Q_OBJECT
public:
    explicit TframeData(QWidget* parent = nullptr);

    QString NomeCampoFrame() const override;

    // The date of the edit; a null date when it is empty or holds no valid date.
    QDate GetData() const;
    // The edit, the picture and the caption enabled or disabled together.
    void HabilitaData(bool habilita);

    // The picture's click: the calendar opens or closes.
    void AlternaCalendario();
    void FechaCalendario();
    bool CalendarioAberto() const;

    // Where the calendar opens: above (eaTop) or below (eaBottom) the edit, from the
    // frame's left (eaLeft) or with its right edge on the frame's right (eaRight).
    TEnumAlinhamento AlinhamentoVert = TEnumAlinhamento::eaBottom;
    TEnumAlinhamento AlinhamentoHoriz = TEnumAlinhamento::eaLeft;

    QLabel* lblData = nullptr;
    QLineEdit* edtData = nullptr;
    TImagemBotao* Image1 = nullptr;
    QCalendarWidget* Calendario = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Posiciona();
    void DataEscolhida(const QDate& data);
};
