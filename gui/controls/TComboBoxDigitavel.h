#pragma once

#include <QComboBox>
#include <QPointer>

#include "gui/services/ligacoes/LigacaoCampo.h"
#include <QString>

class QTimer;

// The combo box of every screen: typing the beginning of an item selects the first
// item, in list order, whose text begins with it, in either case and with or without
// Portuguese accents (no such item: the selection stays). The typed beginning is
// forgotten after a pause: it lasts between one and two ticks of the pause timer after
// the last character.
//
// Keys: End, Home, Up and Down move to the last, first, previous and next item and
// forget the beginning; Delete clears the selection; Enter on a closed list with no
// selection opens the list. Characters that the databases cannot store find nothing.
// Bound to a field (DefineLigacao), typing first asks the binding to edit and does
// nothing when it refuses.
class TComboBoxDigitavel : public QComboBox {
    Q_OBJECT
public:
    static constexpr int IntervaloPausa = 1500;  // ms

    explicit TComboBoxDigitavel(QWidget* parent = nullptr);

    void DefineLigacao(LigacaoCampo* ligacao) { m_ligacao = ligacao; }
    LigacaoCampo* Ligacao() const { return m_ligacao; }

    // The typed beginning, upper case and without accents.
    const QString& StringAutoCompleta() const { return m_stringAutoCompleta; }
    const QString& UltimaString() const { return m_ultimaString; }
    // The pause timer's interval (tests shorten it).
    void DefineIntervaloPausa(int ms);

    // True for the characters that extend the typed beginning.
    static bool CaractereAceito(QChar c);
    // Position of the first item whose text, without accents and upper-cased, begins
    // with `inicio`; -1 when none.
    int ProcuraItem(const QString& inicio) const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // True when the key was handled here.
    bool TrataTecla(QKeyEvent* evento);
    void SelecionaItem(int indice);
    void AvisaLigacao();
    void TiquePausa();
    void EsqueceInicio();

    QTimer* m_timer;
    QString m_stringAutoCompleta;
    QString m_ultimaString;
    QPointer<LigacaoCampo> m_ligacao;
};
