#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// A picture that works as a button: it draws its pixmap over its whole area, answers
// clicks and double-clicks, and, with the hover look on, turns to opacity 0.7 under the
// mouse and back to 1 when the mouse leaves. A disabled picture answers nothing; its
// look is set by whoever disables it (AlteraOpacidade).
class TImagemBotao : public QWidget {
    Q_OBJECT
public:
    explicit TImagemBotao(QWidget* parent = nullptr);

    void SetBitmap(const QPixmap& pixmap);
    const QPixmap& Bitmap() const { return m_pixmap; }

    void SetEfeitoHover(bool ativo) { m_hover = ativo; }
    bool EfeitoHover() const { return m_hover; }

    // A caption laid over the picture (created on first use), named `nome`.
    QLabel* Legenda(const QString& nome = {});
    void SetLegenda(const QString& texto, const QString& nome = {});

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void PosicionaLegenda();

    QPixmap m_pixmap;
    bool m_hover = true;
    QLabel* m_legenda = nullptr;
};
