/*
 * Lays a label with a short name over the text area of a combo box. A change of selection goes to
 * Atualiza, which looks the item's key up and shows or hides the panel; a resize or show of the
 * combo goes to Posiciona. The panel is a child of the combo, so it moves and dies with it.
 */
#include "PainelNomeCurto.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

QString Sufixo(const QComboBox* combo)
{
    QString nome = combo->objectName();  // "cbCategoriaDLA" -> "CbCategoriaDLA"
    if (!nome.isEmpty())
        nome[0] = nome[0].toUpper();
    return nome;
}

} // namespace

// The hash is kept by pointer and must outlive the panel. It starts hidden: an item chosen before
// this point shows its short name only after Atualiza is called.
TPainelNomeCurto::TPainelNomeCurto(QComboBox* combo, const QHash<QString, QString>* nomesCurtos)
    : QFrame(combo), m_combo(combo), m_nomesCurtos(nomesCurtos), m_rotulo(new QLabel(this))
{
    setObjectName(QStringLiteral("pnl") + Sufixo(combo));
    m_rotulo->setObjectName(QStringLiteral("lbl") + Sufixo(combo));
    // The label lets the clicks through to the panel.
    m_rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 0, 0);
    layout->addWidget(m_rotulo);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::PointingHandCursor);
    combo->installEventFilter(this);
    connect(combo, &QComboBox::currentIndexChanged, this, &TPainelNomeCurto::Atualiza);
    hide();
    Posiciona();
}

// Nothing signals a change in the hash, so after refilling it the owner must call this.
void TPainelNomeCurto::Atualiza()
{
    if (!m_combo)
        return;
    // A missing hash, no item and an unknown key all end in an empty name, which hides the panel.
    const QString nome = m_combo->currentIndex() >= 0 && m_nomesCurtos
                             ? m_nomesCurtos->value(m_combo->currentData().toString())
                             : QString();
    m_rotulo->setText(nome);
    setVisible(!nome.isEmpty());
    if (!nome.isEmpty())
        raise();
}

void TPainelNomeCurto::Posiciona()
{
    if (!m_combo)
        return;
    QStyleOptionComboBox opcao;
    opcao.initFrom(m_combo);
    opcao.editable = m_combo->isEditable();
    // The style gives the edit field's rectangle in the combo's coordinates, which are also the
    // child panel's, so no mapping is needed. The arrow stays uncovered.
    setGeometry(m_combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, m_combo));
}

bool TPainelNomeCurto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_combo && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        Posiciona();
    // The event is only watched, not consumed, so the combo still handles it.
    return QFrame::eventFilter(objeto, evento);
}

void TPainelNomeCurto::mousePressEvent(QMouseEvent* evento)
{
    if (m_combo && evento->button() == Qt::LeftButton) {
        m_combo->setFocus();
        m_combo->showPopup();
        evento->accept();
        return;
    }
    QFrame::mousePressEvent(evento);
}
