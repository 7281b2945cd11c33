/*
 * Looks up a message by its exact key in both version lists; the first match wins, null if none.
 */
#include "MensagensEmbutidas.h"

const TMensagemEmbutida* ProcuraMensagemEmbutida(const QString& chave)
{
    for (auto lista : {MensagensVersoes01a16(), MensagensVersoes17a40()}) {
        for (const TMensagemEmbutida& mensagem : lista) {
            if (chave == QLatin1String(mensagem.chave))
                return &mensagem;
        }
    }
    return nullptr;
}
