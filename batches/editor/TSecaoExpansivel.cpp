/*
 * Implements a caption button that shows or hides a body area, for other sections to derive from
 * and fill.
 */
#include "TSecaoExpansivel.h"

#include <QToolButton>
#include <QVBoxLayout>

TSecaoExpansivel::TSecaoExpansivel(const QString& nome, const QString& titulo, QWidget* parent) : QWidget(parent)
{
    setObjectName(nome);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(2);
    btnTitulo = new QToolButton(this);
    btnTitulo->setObjectName(nome + QStringLiteral("Titulo"));
    btnTitulo->setText(titulo);
    btnTitulo->setCheckable(true);
    btnTitulo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnTitulo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnTitulo->setStyleSheet(QStringLiteral("QToolButton { text-align: left; font-weight: bold; background: #dfe9ec; "
                                            "border: 1px solid #9bb7bf; padding: 3px; }"));
    coluna->addWidget(btnTitulo);
    m_area = new QWidget(this);
    m_corpo = new QVBoxLayout(m_area);
    m_corpo->setContentsMargins(6, 2, 6, 4);
    coluna->addWidget(m_area);
    connect(btnTitulo, &QToolButton::toggled, this, [this](bool aberta) { Abre(aberta); });
    // Sections start closed. The button is still unchecked at this point, so this call only hides
    // the body and sets the arrow.
    Abre(false);
}

// isHidden tells whether the body itself was hidden, so an open section counts as open even while
// the screen around it is not shown.
bool TSecaoExpansivel::Aberta() const { return !m_area->isHidden(); }

void TSecaoExpansivel::Abre(bool aberta)
{
    m_area->setVisible(aberta);
    btnTitulo->setArrowType(aberta ? Qt::DownArrow : Qt::RightArrow);
    // setChecked emits toggled, which calls Abre again. The comparison ends that second call, and
    // it keeps the button in step when code calls Abre directly.
    if (btnTitulo->isChecked() != aberta)
        btnTitulo->setChecked(aberta);
}
