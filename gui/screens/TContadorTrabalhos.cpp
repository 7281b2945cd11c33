/*
 * Counts overlapping jobs and covers the screen with the wait frame from the first Inicia to the
 * matching last Termina. Only those two transitions touch the frame, the focus and
 * OcupadoAlterado; the event filter holds the keyboard in between.
 */
#include "TContadorTrabalhos.h"

#include "gui/frames/TfraAguarde.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

TContadorTrabalhos::TContadorTrabalhos(QWidget* tela, TfraAguarde* aguarde, const QString& mensagemRecusa)
    : QObject(tela), m_tela(tela), m_aguarde(aguarde), m_mensagemRecusa(mensagemRecusa)
{
    if (m_aguarde) {
        m_aguarde->setFocusPolicy(Qt::StrongFocus);
        m_aguarde->installEventFilter(this);
        m_aguarde->hide();
    }
}

TContadorTrabalhos::~TContadorTrabalhos() = default;

void TContadorTrabalhos::Inicia()
{
    if (++m_quantidade != 1)
        return;
    if (m_aguarde && m_tela) {
        // Noted before the frame takes the focus, so that Termina can give it back.
        m_focoAnterior = m_tela->focusWidget();
        m_aguarde->setGeometry(m_tela->rect());
        m_aguarde->show();
        m_aguarde->raise();
        m_aguarde->PlayAnimacao();
        // The keyboard goes to the frame, which keeps every key from the screen.
        m_aguarde->setFocus(Qt::OtherFocusReason);
    }
    emit OcupadoAlterado(true);
}

void TContadorTrabalhos::Termina()
{
    // With two jobs running, the first Termina goes from 2 to 1 and stops here; the second
    // uncovers the screen. A surplus call at 0 is ignored.
    if (m_quantidade == 0 || --m_quantidade > 0)
        return;
    if (m_aguarde) {
        m_aguarde->PausaAnimacao();
        m_aguarde->hide();
    }
    // The job may have deleted, disabled or hidden the control that had the focus.
    if (m_focoAnterior && m_focoAnterior->isEnabled() && m_focoAnterior->isVisible())
        m_focoAnterior->setFocus(Qt::OtherFocusReason);
    emit OcupadoAlterado(false);
}

bool TContadorTrabalhos::RecusaFechamento() const
{
    if (!Ocupado())
        return false;
    ExibeMensagem(RetornaMensagem(m_mensagemRecusa));
    return true;
}

bool TContadorTrabalhos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_aguarde && Ocupado()) {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // Escape too: a key that reached the screen could close it.
            evento->accept();
            return true;
        case QEvent::FocusOut:
            // The keyboard stays with the frame while the job runs.
            if (static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason)
                QMetaObject::invokeMethod(m_aguarde.data(), [a = m_aguarde] {
                    if (a && a->isVisible())
                        a->setFocus(Qt::OtherFocusReason);
                }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(objeto, evento);
}
