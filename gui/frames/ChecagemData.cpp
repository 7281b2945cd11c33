/*
 * Checks, reads and writes the dates typed in line edits, and builds the calendar that goes with
 * them. TrataEventoEditData receives an edit's events and calls ChecaDataDigitada when the user is
 * about to leave, by key or by loss of focus. DataDoEdit reads the result without changing the
 * edit or showing a message, and EscreveDataNoEdit goes the other way, from a date to text.
 */
#include "ChecagemData.h"

#include "gui/services/AberturaTelas.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/FormatoBR.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

QDate DataDoEdit(const QLineEdit* edit)
{
    if (!edit)
        return {};
    const QString texto = edit->text().trimmed();
    // The same validation as in ChecaDataDigitada comes first, so a text refused there is never
    // read as a date here.
    if (texto.isEmpty() || !ValidaTextoData(texto))
        return {};
    return FormatoBR::LeData(texto).value_or(QDate());
}

bool ChecaDataDigitada(QLineEdit* edit)
{
    const QString texto = edit->text().trimmed();
    // An empty edit is accepted, which is also why the focus-out caused by the message box ends
    // here without a second message.
    if (texto.isEmpty() || ValidaTextoData(texto))
        return true;
    // Cleared before the box shows: the box taking the focus leaves the edit once more.
    edit->clear();
    edit->setCursorPosition(0);
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG9")));
    return false;
}

bool TrataEventoEditData(QLineEdit* edit, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Swallowing the key keeps the focus in the cleared edit; with an accepted text the key
        // goes on and does its usual work.
        if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return !ChecaDataDigitada(edit);
    } else if (evento->type() == QEvent::FocusOut) {
        // The result is dropped: the focus has already gone, and the edit must still receive its
        // own focus-out.
        ChecaDataDigitada(edit);
    }
    return false;
}

QCalendarWidget* CriaCalendarioFrame(QWidget* pai)
{
    auto* calendario = new QCalendarWidget(pai);
    calendario->setObjectName(QStringLiteral("Calendario"));
    calendario->setFixedSize(202, 180);
    calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendario->setFirstDayOfWeek(Qt::Sunday);
    calendario->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendario->setGridVisible(false);
    calendario->setAutoFillBackground(true);
    QPalette paleta = calendario->palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(0xFFD3D3D3));
    calendario->setPalette(paleta);
    calendario->setStyleSheet(QStringLiteral("QCalendarWidget { background-color: #D3D3D3; }"));
    calendario->setFont(FonteVerdana(10));
    // Today as of creation; the selection is not renewed when the calendar is shown later.
    calendario->setSelectedDate(QDate::currentDate());
    // Explicitly hidden, so that it does not appear along with its parent; the caller shows it
    // when wanted.
    calendario->hide();
    return calendario;
}

void EscreveDataNoEdit(QLineEdit* edit, const QDate& data)
{
    // textChanged reaches the date binding, which takes a complete date at once
    edit->setText(FormatoBR::Data(data));
    edit->setCursorPosition(0);
}
