/*
 * Sends the ways of leaving a popup through one gate and handles its keys and position. Escape,
 * Cancelar and the window's close all reach reject(), which asks RecusaSaida() and then
 * ConfirmaSaida(). The job count made by CriaTrabalhos is the shared state: while it is null,
 * Ocupado() and RecusaSaida() answer false.
 */
#include "TfrmPopup.h"

#include "TContadorTrabalhos.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/services/AberturaTelas.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

TfrmPopup::TfrmPopup(QWidget* parent, TPosicaoPopup posicao, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_posicao(posicao)
{
}

bool TfrmPopup::Ocupado() const { return m_trabalhos && m_trabalhos->Ocupado(); }

TContadorTrabalhos* TfrmPopup::CriaTrabalhos(TfraAguarde* aguarde, const QString& mensagemRecusa)
{
    m_trabalhos = new TContadorTrabalhos(this, aguarde, mensagemRecusa);
    return m_trabalhos;
}

bool TfrmPopup::RecusaSaida() { return m_trabalhos && m_trabalhos->RecusaFechamento(); }

void TfrmPopup::reject()
{
    if (RecusaSaida() || !ConfirmaSaida())
        return;
    QDialog::reject();
}

void TfrmPopup::SaiSemPerguntar()
{
    if (!RecusaSaida())
        QDialog::reject();
}

QHBoxLayout* TfrmPopup::CriaBarraOkCancelar(QPushButton*& ok, QPushButton*& cancelar)
{
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(8, 0, 8, 0);
    barra->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* botao : {ok, cancelar}) {
        // Qt makes push buttons in a dialog auto-default; left so, Return in a field could press
        // one of them.
        botao->setAutoDefault(false);
        barra->addWidget(botao);
    }
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &TfrmPopup::reject);
    return barra;
}

void TfrmPopup::Posiciona()
{
    switch (m_posicao) {
    case TPosicaoPopup::PosicaoTelas:
        PosicionaTela(this);
        break;
    case TPosicaoPopup::CentroDoDono: {
        const QWidget* dono = parentWidget() ? parentWidget()->window() : frmPrincipal;
        // An owner 1000 wide at x = 100 has its centre at 599 and a popup 400 wide has 199, so it
        // moves to x = 400. With neither owner nor main window it stays where it is.
        if (dono)
            move(dono->geometry().center() - rect().center());
        break;
    }
    case TPosicaoPopup::Livre:
        break;
    }
}

void TfrmPopup::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Posiciona();
}

void TfrmPopup::keyPressEvent(QKeyEvent* evento)
{
    // Escape is handled before the busy check, so that it still brings up the refusal message.
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (Ocupado())
        return;
    if (m_avancaComEnter && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmPopup::closeEvent(QCloseEvent* evento)
{
    if (RecusaSaida()) {
        evento->ignore();
        return;
    }
    // On a visible dialog this calls reject(), so ConfirmaSaida() is asked there; the event is
    // ignored if the dialog stays open.
    QDialog::closeEvent(evento);
}
