#pragma once

#include <QApplication>

// The application object: every failure thrown out of an event handler, a slot, a
// queued call or a timer reaches the failure handler (TrataExcecaoAplicacao) here, and
// the event loop goes on. A silent abort is swallowed.
class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;
};
