#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// One section of a long screen that opens and closes under its caption: a caption button
// and a body whose layout holds the section's controls.
class TSecaoExpansivel : public QWidget {
    Q_OBJECT
public:
    TSecaoExpansivel(const QString& nome, const QString& titulo, QWidget* parent = nullptr);

    QVBoxLayout* Corpo() const { return m_corpo; }
    QWidget* AreaCorpo() const { return m_area; }
    bool Aberta() const;
    void Abre(bool aberta);

    QToolButton* btnTitulo = nullptr;

private:
    QWidget* m_area = nullptr;
    QVBoxLayout* m_corpo = nullptr;
};
