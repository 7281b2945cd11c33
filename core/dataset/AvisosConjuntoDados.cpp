/*
 * Holds one replaceable handler for each kind of message and passes calls on to it, with a default
 * while it is empty; a refused save without its own handler goes on to TrataFalha, which logs it
 * if that handler is empty too.
 */
#include "AvisosConjuntoDados.h"

#include <QDebug>

namespace AvisosConjuntoDados {

namespace {

// A function-local static is built at the first call, so a handler can be set even during static
// initialization.
Pergunta& PerguntaAtual()
{
    static Pergunta pergunta;
    return pergunta;
}

Aviso& AvisoAtual()
{
    static Aviso aviso;
    return aviso;
}

Falha& FalhaAtual()
{
    static Falha falha;
    return falha;
}

Recusa& RecusaAtual()
{
    static Recusa recusa;
    return recusa;
}

} // namespace

void DefineRecusa(Recusa recusa)
{
    RecusaAtual() = std::move(recusa);
}

void MostraRecusa(const ConjuntoDados* conjunto, const std::exception& falha)
{
    if (RecusaAtual())
        RecusaAtual()(conjunto, falha);
    else
        TrataFalha(falha);
}

void DefinePergunta(Pergunta pergunta)
{
    PerguntaAtual() = std::move(pergunta);
}

void DefineAviso(Aviso aviso)
{
    AvisoAtual() = std::move(aviso);
}

void DefineFalha(Falha falha)
{
    FalhaAtual() = std::move(falha);
}

bool PerguntaSimNao(const QString& chave)
{
    return PerguntaAtual() ? PerguntaAtual()(chave) : false;
}

void MostraAviso(const QString& chave, const QStringList& argumentos)
{
    if (AvisoAtual())
        AvisoAtual()(chave, argumentos);
}

void TrataFalha(const std::exception& falha)
{
    if (FalhaAtual())
        FalhaAtual()(falha);
    else
        qWarning().noquote() << "data set:" << falha.what();
}

} // namespace AvisosConjuntoDados
