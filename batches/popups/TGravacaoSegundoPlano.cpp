/*
 * Runs one write at a time on a worker thread and reports its outcome on the owner's thread. The
 * worker leaves the error text in m_erro, and its finished signal queues Finaliza, which frees the
 * thread and emits Terminou. A non-null m_thread marks the object as busy.
 */
#include "TGravacaoSegundoPlano.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"

#include <QCoreApplication>
#include <QThread>

TGravacaoSegundoPlano::TGravacaoSegundoPlano(QObject* parent) : QObject(parent) {}

TGravacaoSegundoPlano::~TGravacaoSegundoPlano()
{
    if (m_thread) {
        // The job writes to m_erro of this object, so the object must not go before the thread
        // ends.
        m_thread->wait();
        delete m_thread;
    }
}

bool TGravacaoSegundoPlano::Inicia(const Conexao& modelo, std::function<void(Conexao&)> trabalho)
{
    if (m_thread)
        return false;
    m_erro.clear();
    const Conexao* origem = &modelo;
    m_thread = QThread::create([this, origem, trabalho = std::move(trabalho)] {
        QString erro;
        try {
            // Cloning happens on the worker, so `modelo` must still exist then.
            std::unique_ptr<Conexao> conexao = origem->Clona();
            conexao->Abre();
            try {
                trabalho(*conexao);
            } catch (...) {
                // A failed job also closes its connection on the thread that opened it.
                conexao->Fecha();
                throw;
            }
            conexao->Fecha();
        } catch (const ExcecaoSistema& falha) {
            erro = falha.Mensagem();
        } catch (const std::exception& falha) {
            erro = QString::fromLocal8Bit(falha.what());
        } catch (...) {
            erro = QStringLiteral("Falha desconhecida na gravação.");
        }
        // Read by Finaliza on the owner's thread once this thread has finished.
        m_erro = erro;
    });
    connect(m_thread, &QThread::finished, this, &TGravacaoSegundoPlano::Finaliza, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void TGravacaoSegundoPlano::Aguarda()
{
    if (!m_thread)
        return;
    m_thread->wait();
    QCoreApplication::sendPostedEvents(this);
    // If the queued call was already delivered, m_thread is null and nothing is announced twice.
    if (m_thread)
        Finaliza();
}

void TGravacaoSegundoPlano::Finaliza()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    // Cleared before the signal, so that a slot may start the next job.
    m_thread = nullptr;
    const QString erro = m_erro;
    emit Terminou(erro.isEmpty(), erro);
}
