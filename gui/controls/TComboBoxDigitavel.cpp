/*
 * Selects items of a combo box as the user types their beginning. Keys arrive by two ways,
 * keyPressEvent for the control and eventFilter for the open list, and both lead to TrataTecla.
 * There each accepted character extends m_stringAutoCompleta, ProcuraItem looks for a match,
 * SelecionaItem moves the selection and AvisaLigacao tells the bound field. Meanwhile a timer that
 * never stops calls TiquePausa, which drops the typed beginning once it has stayed unchanged from
 * one tick to the next.
 */
#include "TComboBoxDigitavel.h"

#include "core/dominio/FormatosEntrada.h"
#include "gui/services/ligacoes/LigacaoCampo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTimer>

namespace {

QString Normaliza(const QString& texto)
{
    return RemoveAcentos(texto).toUpper();
}

bool TeclaDeNavegacao(int tecla)
{
    return tecla == Qt::Key_End || tecla == Qt::Key_Home || tecla == Qt::Key_Left || tecla == Qt::Key_Up
           || tecla == Qt::Key_Right || tecla == Qt::Key_Down;
}

} // namespace

TComboBoxDigitavel::TComboBoxDigitavel(QWidget* parent) : QComboBox(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(IntervaloPausa);
    connect(m_timer, &QTimer::timeout, this, &TComboBoxDigitavel::TiquePausa);
    m_timer->start();
    // With the list open the keys go to its view: they are handled here as well.
    view()->installEventFilter(this);
}

void TComboBoxDigitavel::DefineIntervaloPausa(int ms)
{
    // Restarts the timer with the new interval, so the tick under way begins again from zero.
    m_timer->start(ms);
}

bool TComboBoxDigitavel::CaractereAceito(QChar c)
{
    static const QString acentuadas = QStringLiteral("ÀÁÂÃÇÉÊÍÓÔÕÚÛÜàáâãçéêíóôõúûü");
    return c == u' ' || c == u'.' || c == u'/' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')
           || (c >= u'a' && c <= u'z') || acentuadas.contains(c);
}

// Only the item texts are normalized here, so `inicio` must already be upper case and without
// accents: "SA" finds "São Paulo", "sa" does not.
int TComboBoxDigitavel::ProcuraItem(const QString& inicio) const
{
    if (inicio.isEmpty())
        return -1;
    for (int i = 0; i < count(); ++i)
        if (Normaliza(itemText(i)).startsWith(inicio))
            return i;
    return -1;
}

void TComboBoxDigitavel::keyPressEvent(QKeyEvent* evento)
{
    if (!TrataTecla(evento))
        QComboBox::keyPressEvent(evento);
}

bool TComboBoxDigitavel::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == view() && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        const bool caractere = texto.size() == 1 && texto.at(0) > u' ';
        // A printable character is consumed even when TrataTecla leaves it, or the view would run
        // its own keyboard search and move the highlighted row. Other keys, such as the arrows, go
        // on to the view.
        if (caractere || tecla->key() == Qt::Key_Delete)
            return TrataTecla(tecla) || caractere;
    }
    return QComboBox::eventFilter(objeto, evento);
}

bool TComboBoxDigitavel::TrataTecla(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const QString texto = evento->text();
    const bool caractere = !texto.isEmpty() && texto.at(0) > u' ';

    // Asked before the selection or the typed beginning changes, so a refusal leaves both as they
    // were. Without a binding the keys are handled freely.
    if (m_ligacao && (caractere || TeclaDeNavegacao(tecla)) && !m_ligacao->Edita()) {
        evento->accept();
        return true;  // a read-only field: the key does nothing
    }

    if (texto.size() == 1 && CaractereAceito(texto.at(0))) {
        // The beginning grows even when nothing matches. With items "Bahia" and "Belém", B selects
        // the first and E the second; a following X makes "BEX", which finds nothing and leaves
        // "Belém" selected.
        m_stringAutoCompleta = (m_stringAutoCompleta + RemoveAcentos(texto)).toUpper();
        const int indice = ProcuraItem(m_stringAutoCompleta);
        if (indice >= 0)
            SelecionaItem(indice);
        AvisaLigacao();
        // Opened after the selection has moved, so the list starts on the matching item; from then
        // on the keys come through eventFilter.
        if (!view()->isVisible())
            showPopup();
        evento->accept();
        return true;
    }
    if (caractere && !TextoArmazenavel(texto)) {
        // nothing can match a character that no item may hold
        evento->accept();
        return true;
    }

    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // With no typed beginning the search gives -1 and the selection stays.
        const int indice = ProcuraItem(m_stringAutoCompleta);
        if (indice >= 0)
            SelecionaItem(indice);
        const bool aberta = view()->isVisible();
        if (aberta) {
            if (currentIndex() < 0)
                return false;
            hidePopup();
            evento->accept();
            return true;
        }
        if (currentIndex() < 0) {
            showPopup();
            evento->accept();
            return true;
        }
        AvisaLigacao();
        // The base class gets the key here, and the true returned below keeps keyPressEvent from
        // passing it on a second time. The list is closed again if that call opened it.
        QComboBox::keyPressEvent(evento);
        if (view()->isVisible())
            hidePopup();
        return true;
    }
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Positions stop at both ends. With no selection (-1), Down goes to item 0 and Up stays at
        // -1; in an empty combo -1 is kept for all four keys.
        int indice = currentIndex();
        if (tecla == Qt::Key_End && count() > 0)
            indice = count() - 1;
        else if (tecla == Qt::Key_Home && count() > 0)
            indice = 0;
        else if (tecla == Qt::Key_Up && indice >= 1)
            --indice;
        else if (tecla == Qt::Key_Down && indice < count() - 1)
            ++indice;
        SelecionaItem(indice);
        AvisaLigacao();
        // A character typed after a move starts a new beginning instead of extending one that
        // belonged to another item.
        EsqueceInicio();
        evento->accept();
        return true;
    }
    case Qt::Key_Delete:
        SelecionaItem(-1);
        AvisaLigacao();
        evento->accept();
        return true;
    default:
        return false;
    }
}

void TComboBoxDigitavel::SelecionaItem(int indice)
{
    setCurrentIndex(indice);
    // The open list has a current row of its own, which does not follow the combo's, so it is
    // moved too; an invalid index clears it.
    if (view()->isVisible())
        view()->setCurrentIndex(indice >= 0 ? model()->index(indice, modelColumn(), rootModelIndex())
                                            : QModelIndex());
}

void TComboBoxDigitavel::AvisaLigacao()
{
    // The pointer is a QPointer and turns null if the binding is destroyed first, so no notice is
    // sent then.
    if (m_ligacao)
        m_ligacao->ControleAlterado();
}

void TComboBoxDigitavel::TiquePausa()
{
    // Two equal readings mean a whole interval without typing. At 1500 ms, a character typed at
    // 100 ms is copied at the 1500 tick and forgotten at 3000; one typed at 1400 is forgotten at
    // 3000 as well.
    if (m_stringAutoCompleta.toUpper() == m_ultimaString.toUpper())
        EsqueceInicio();
    else
        m_ultimaString = m_stringAutoCompleta;
}

void TComboBoxDigitavel::EsqueceInicio()
{
    m_stringAutoCompleta.clear();
    m_ultimaString.clear();
}
