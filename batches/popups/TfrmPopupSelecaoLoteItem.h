#pragma once

#include "core/dominio/TiposDominio.h"

#include "gui/screens/TfrmPopup.h"

class Conexao;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TCabecalhoPadrao;

// "Seleção de fases": the user picks one phase of a batch (an IATF phase or a diagnosis
// phase), filtered by season and by the batch's name or acronym. An action that needs
// steps lists only the phases that have each of them (date and product set). AbrePopup
// answers the phase's key, or -1 when none was taken.
class TfrmPopupSelecaoLoteItem : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmPopupSelecaoLoteItem(Conexao& conexao, TTipoManejoSet manejosExigidos = {},
                                      QWidget* parent = nullptr);

    int AbrePopup();
    int CdLoteItemRetorno() const { return m_cdLoteItemRetorno; }
    // Reads the phases again for the season, criterion and text on the screen.
    void CarregaFases();

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QComboBox* cbbEstacao = nullptr;
    QComboBox* cbbCriterioBusca = nullptr;
    QLineEdit* edtNomeLote = nullptr;
    QLabel* lblBusca = nullptr;
    QTableWidget* Grid1 = nullptr;
    QPushButton* CornerButton1 = nullptr;   // "OK"
    QPushButton* CornerButton2 = nullptr;   // "Cancelar"

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Escolhe();

    Conexao& m_conexao;
    TTipoManejoSet m_manejosExigidos;
    int m_cdLoteItemRetorno = -1;
};
