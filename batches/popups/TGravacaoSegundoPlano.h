#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Conexao;
class QThread;

// One write of a screen run on a thread of its own, on a connection of its own made from
// the screen's (Conexao::Clona, opened and closed on that thread), so that the wait
// animation keeps moving. The job touches no widget; its outcome comes back to the
// owner's thread through Terminou, after the job's transaction has finished. The owner
// keeps itself open while Ocupado(); destroying this object waits for the job.
class TGravacaoSegundoPlano : public QObject {
    Q_OBJECT
public:
    explicit TGravacaoSegundoPlano(QObject* parent = nullptr);
    ~TGravacaoSegundoPlano() override;

    // Starts the job; refused (false) while another one runs.
    bool Inicia(const Conexao& modelo, std::function<void(Conexao&)> trabalho);
    bool Ocupado() const { return m_thread != nullptr; }
    // Blocks until the job under way has handed its outcome over (for tests and shut-down).
    void Aguarda();

signals:
    // `erro` is empty after a committed write, else the failure's text.
    void Terminou(bool sucesso, const QString& erro);

private:
    void Finaliza();

    QThread* m_thread = nullptr;
    QString m_erro;
};
