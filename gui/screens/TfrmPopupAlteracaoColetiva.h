#pragma once

#include "gui/screens/TfrmPopup.h"

#include <QHash>
#include <QList>
#include <QStringList>

class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;
class TCabecalhoPadrao;
class TComboBoxDigitavel;
class TfraAguarde;

// What the collective-change popups share: rows of "Item 01", "Item 02", ... each with a
// chooser of the items that can change (column "ITEM") and, once one is chosen, the
// control of its new value (column "VALOR"); the help text "MSG177" beside them; "Voltar"
// (and the header's arrow) leaving without a question, "Gravar", and "Cancelar" (and
// Escape) asking "MSG1" first; the wait frame of the write, while which the popup refuses
// to close. The tab key goes chooser, its value control, next chooser, and so on.
//
// A popup fills TDescricaoAlteracaoColetiva, connects the choosers and "Gravar", and puts
// each value control it makes in place with PoeEditor (then DefineOrdemTabulacao).
class TfrmPopupAlteracaoColetiva : public TfrmPopup {
    Q_OBJECT
public:
    ~TfrmPopupAlteracaoColetiva() override;

    // The value control of a chooser; null while it holds no item.
    QWidget* ComponenteAssociado(TComboBoxDigitavel* chooser) const { return m_editores.value(chooser); }

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QList<TComboBoxDigitavel*> Campos;   // Campo1 ... CampoN
    QLabel* lblInf = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;
    TfraAguarde* fraAguarde = nullptr;

protected:
    struct TDescricaoAlteracaoColetiva {
        QString Nome;             // the popup's objectName
        QString Titulo;
        QString NomeRotuloValor;  // the objectName of the caption "VALOR"
        QStringList Itens;        // what the choosers offer, in order
        int QuantidadeItens = 0;
        int Largura = 0;          // of the choosers and the value controls
        // A chooser's list brings no blank item: an item is changed, never cleared.
        bool SemItemEmBranco = false;
        QString TextoVoltar, TextoGravar, TextoCancelar;
        // Where the tab key goes after the last row; none: the buttons' own order.
        bool TabulaBotoes = false;
    };
    TfrmPopupAlteracaoColetiva(QWidget* parent, const TDescricaoAlteracaoColetiva& descricao);

    const QHash<TComboBoxDigitavel*, QWidget*>& Editores() const { return m_editores; }
    // `editor` becomes the value control of `chooser` ("Valor" + the chooser's name, its
    // width), in its row, shown; the one it had goes.
    void PoeEditor(TComboBoxDigitavel* chooser, QWidget* editor);
    // The chooser's value control goes (hidden at once, deleted later, its name freed).
    void RetiraEditor(TComboBoxDigitavel* chooser);
    void DefineOrdemTabulacao();

    // The typing timers that stand still while a box is open over the popup (a tick under
    // the box would act on a list the user cannot see), stopped; Retoma starts them again.
    virtual QList<QTimer*> PausaTemporizadores() = 0;
    static void Retoma(const QList<QTimer*>& temporizadores);

    void showEvent(QShowEvent* evento) override;
    // "MSG1": the choices would be lost.
    bool ConfirmaSaida() override;
    bool RecusaSaida() override;

private:
    int m_quantidadeItens;
    int m_largura;
    bool m_tabulaBotoes;
    QGridLayout* m_grade = nullptr;
    QLabel* m_rotuloValor = nullptr;
    QHash<TComboBoxDigitavel*, QWidget*> m_editores;
};
