#pragma once

#include <QObject>
#include <QObjectList>

class QLineEdit;
class QWidget;
class TframeData;

// Typed edit fields: an edit whose tag (TagDe) is one of the kinds of TEnumTipoEdit
// (core/dominio/FormatosEntrada.h) is reformatted at every key release, so that its separators
// appear by themselves, and reformatted and checked when it is left. A failed check
// shows the kind's message, empties the field and puts the cursor at its start.
//
// Every edit of a screen, typed or not, also refuses characters that the databases
// cannot store: they are taken out again at once and a message names them.

// AplicaFormatoEdit for every edit with a tag above 0 among the form's components
// (frames entered), and the character guard for every edit and editable combo box.
void FormataComponentes(QWidget* formulario);
void FormataComponentesLista(const QObjectList& componentes);
// Gives the edit the handlers of its kind and formats it once: CPF, CNPJ, CEP and time
// with their check, the date without it.
void AplicaFormatoEdit(QLineEdit* edit);
// The format of the edit's kind again; with `checa`, its check too (a date is also
// checked, without `checa`, once its text is complete). Screens whose own key handlers
// stand in the way call it from them.
void ReaplicaFormato(QLineEdit* edit, bool checa);
// Refuses characters that the databases cannot store (see above).
void ProtegeCaracteres(QLineEdit* edit);

// On leaving a decimal field: "#0.00" (core/dominio/FormatosEntrada.h FormataTextoDecimal). A
// text that is not a number raises the conversion failure, naming the field by its caption.
void FormataDecimal(QLineEdit* edit);
// The caption the user reads beside a control: the label whose buddy it is, else the label
// named after it ("edtX" and "cbbX" beside "lblX"), else its accessible name.
QString RotuloDoControle(const QWidget* controle);
// True when the edit is empty or holds a valid date (ValidaTextoData).
bool ValidaDataEdit(const QLineEdit* edit);
// True when the date frame's edit is empty or holds a valid date (ValidaTextoData).
bool ValidaDataFrame(const TframeData* frame);
// ValidaPeriodo for every component of the form that offers the period contract
// (IPeriodo), in order; false at the first failure, which alone is shown.
bool ValidaPeriodosFormulario(QWidget* formulario);

// The key-release and exit handlers of the typed edits.
class TEventosFormataComponentes : public QObject {
    Q_OBJECT
public:
    static TEventosFormataComponentes& Instancia();
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    using QObject::QObject;
    bool m_checando = false;
};
