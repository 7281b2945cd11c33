#pragma once

#include "gui/services/Frame.h"
#include "core/dominio/TiposDominio.h"

#include <QPointer>
#include <QStringList>

class ConjuntoDados;
class LigacaoCampo;
class QLabel;
class QToolButton;
class TComboBoxDigitavel;
class TImagemBotao;

// A combo box of the records of a register with a "+" that opens that register's screen
// in popup mode and comes back with the new record in the combo, selected. The screen
// that places the frame names the key and text columns and the register's class
// (PreencheParametrosObrigatorios) and, when the combo is filled from a data set, gives
// that data set (DefineConjuntoCombo): a query is read again, an in-memory list gets the
// new row; the combo is then filled from it again. Without a data set the new record is
// added as an item. The new record is always found by its key.
class TFrameComboboxPopup : public Frame {
    Q_OBJECT
public:
    explicit TFrameComboboxPopup(QWidget* parent = nullptr);

    QString NomeCampoFrame() const override;

    void PreencheParametrosObrigatorios(const QString& campoChave, const QString& campoTexto,
                                        const QString& classeFormPopup);
    // The data set the combo is filled from (not owned); null when it is filled otherwise.
    void DefineConjuntoCombo(ConjuntoDados* conjunto) { m_conjunto = conjunto; }
    ConjuntoDados* ConjuntoCombo() const { return m_conjunto; }

    // The "+" action, with extra parameters for the register (none from the button). The
    // saved row's key and text; empty when nothing was saved. A popup that ends without
    // saving, or fails, leaves the combo as it was.
    TPopupInclusao Incluir(const QStringList* paramsAuxiliares = nullptr);
    // The combo, the button, its picture and the caption together.
    void Habilita(bool habilita);

    TComboBoxDigitavel* ComboEditavel = nullptr;
    QToolButton* btnIncluirCombo = nullptr;
    TImagemBotao* ImgInclui = nullptr;
    QLabel* lblTituloCombo = nullptr;
    TPopupInclusao PopupInclusao;
    QString NomeClasseFormPopup;
    // The binding of the combo to a field, when there is one: it hears the new selection.
    QPointer<LigacaoCampo> LinkControle;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AtualizaCombo(const TChaveValor& novo);

    ConjuntoDados* m_conjunto = nullptr;
    QStringList m_parametros;
};
