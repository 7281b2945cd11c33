#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The start screen: a borderless window of 464 by 441 centred on the screen with the
// program's picture and a busy indicator; when shown it starts Timer1, which closes it
// after 5000 ms.
class TfrmTelaInicial : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTelaInicial(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QProgressBar* AniIndicator1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private slots:
    void Timer1Timer();
};
