#pragma once

#include "core/dataset/LigacaoDados.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class Campo;
class ConjuntoDados;

// The binding of one field to one control: the control shows the field's value in the
// current row and follows the cursor; what the user changes in it is written into the
// field (the data set entering edit by itself). The field is found by name at every
// use, so the binding survives the data set being closed and opened again.
class LigacaoCampo : public QObject, public LigacaoDados {
    Q_OBJECT

public:
    LigacaoCampo(ConjuntoDados* conjunto, const QString& campo, QWidget* controle);
    ~LigacaoCampo() override;

    ConjuntoDados* Conjunto() const { return m_conjunto; }
    const QString& NomeCampo() const { return m_nomeCampo; }
    Campo* CampoLigado() const;
    QWidget* Controle() const { return m_controle; }

    // When set (the default) a change in the control puts a browsing data set in edit.
    void DefineEdicaoAutomatica(bool automatica) { m_edicaoAutomatica = automatica; }
    // Gets the data set ready to take the control's value: true when it is being edited
    // or inserted (or was put in edit now); false when it refused (closed, read-only
    // field, no automatic edit, an abort in its handlers).
    bool Edita();
    // The control changed: its value goes into the field now. A browsing row whose field
    // already holds the control's value is left as it is.
    void ControleAlterado();
    // Shows the field's value in the control again.
    void Atualiza();

protected:
    // Shows a value in the control; a null field (no row, closed data set) clears it.
    virtual void MostraValor(const Campo* campo) = 0;
    // The control's value as the field should take it (null for empty).
    virtual QVariant LeControle() const = 0;
    // Set while the binding itself is changing the control.
    bool Atualizando() const { return m_atualizando; }
    // The user changed the control; its value is written later (on leaving, or before
    // the post). Returns false when the data set refused the edit (the control shows
    // the field's value again).
    bool MarcaPendente();
    // Writes a pending value now; failures go to the failure handler.
    void EscrevePendente();

private:
    void Escreve();
    // True when the row is browsing and the control shows the field's value as it is.
    bool MostraOValorDoCampo() const;

    void DadosAlterados() override { Atualiza(); }
    void RegistroAtualMudou() override { Atualiza(); }
    void EstadoMudou() override {}
    void CampoMudou(Campo& campo) override;
    void AtualizaRegistro() override;
    void ConjuntoDestruido() override;

    ConjuntoDados* m_conjunto;
    QString m_nomeCampo;
    QPointer<QWidget> m_controle;
    bool m_edicaoAutomatica = true;
    bool m_atualizando = false;
    bool m_pendente = false;
};
