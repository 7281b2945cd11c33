#pragma once

#include <QObject>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>

#include "Conexao.h"

// Background jobs on a connection of their own. The job runs on a new thread with a
// connection made there from the settings of `modelo` (Conexao::Clona()), opened before the
// job and closed after it; it reads and writes plain rows only (no widget, no model, no data
// set of a screen), in its own transaction when it writes. Its result, or its failure, is
// handed to the thread of `contexto` (the user-interface thread) through the event loop;
// nothing is delivered when `contexto` is gone by then.
//
//   ExecutaEmSegundoPlano<int>(this, ConexaoFazendaAtual(),
//       [fase](Conexao& c) { return Conta(c, fase); },
//       [this](int n) { Mostra(n); },
//       [this](std::exception_ptr falha) { Relata(falha); });
namespace TrabalhoSegundoPlano {

// Starts the thread; `aoTerminar` runs on the thread of `contexto` once the result or the
// failure was delivered.
void Inicia(QObject* contexto, const Conexao& modelo, std::function<std::function<void()>(Conexao&)> trabalho,
            std::function<void(std::exception_ptr)> aoFalhar);

} // namespace TrabalhoSegundoPlano

template <class R>
void ExecutaEmSegundoPlano(QObject* contexto, const Conexao& modelo, std::function<R(Conexao&)> trabalho,
                           std::function<void(R)> aoConcluir, std::function<void(std::exception_ptr)> aoFalhar)
{
    TrabalhoSegundoPlano::Inicia(
        contexto, modelo,
        [trabalho = std::move(trabalho), aoConcluir = std::move(aoConcluir)](Conexao& c) -> std::function<void()> {
            auto resultado = std::make_shared<R>(trabalho(c));
            return [aoConcluir, resultado] { aoConcluir(std::move(*resultado)); };
        },
        std::move(aoFalhar));
}
