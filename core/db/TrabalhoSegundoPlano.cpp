#include "TrabalhoSegundoPlano.h"

#include <QPointer>

namespace TrabalhoSegundoPlano {

void Inicia(QObject* contexto, const Conexao& modelo, std::function<std::function<void()>(Conexao&)> trabalho,
            std::function<void(std::exception_ptr)> aoFalhar)
{
    // Only the settings are copied here; the database handle is made on the job's thread.
    std::shared_ptr<Conexao> conexao = modelo.Clona();
    QThread* thread = QThread::create([contexto = QPointer<QObject>(contexto), conexao = std::move(conexao), trabalho = std::move(trabalho),
                                       aoFalhar = std::move(aoFalhar)]() mutable {
        std::function<void()> entrega;
        try {
            conexao->Abre();
            std::function<void()> passoFinal = trabalho(*conexao);
            conexao->Fecha();
            entrega = std::move(passoFinal);
        } catch (...) {
            std::exception_ptr falha = std::current_exception();
            try {
                if (conexao->EmTransacao())
                    conexao->Desfaz();
                conexao->Fecha();
            } catch (...) {
            }
            entrega = [aoFalhar, falha] { aoFalhar(falha); };
        }
        conexao.reset();  // the handle goes on the thread that made it
        // The screens that start jobs refuse to close while one runs, so `contexto` outlives
        // the job; a context already gone gets nothing.
        if (contexto)
            QMetaObject::invokeMethod(contexto.data(), std::move(entrega), Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace TrabalhoSegundoPlano
