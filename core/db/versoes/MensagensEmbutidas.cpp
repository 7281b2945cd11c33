/*
 * Finds a built-in text by exact key, first match first, and queues the texts of one version by
 * key. Keys must be unique, as TVersao looks each one up again through ProcuraMensagemEmbutida.
 */
#include "MensagensEmbutidas.h"

#include "core/db/esquema/DadosEsquema.h"
#include "TVersao.h"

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

void AdicionaMensagensDaVersao(TVersao& v, int versao)
{
    for (const TMensagemEmbutida& mensagem : MensagensEmbutidasCompletas()) {
        if (mensagem.versao == versao)
            v.AdicionaMensagemBancoGeral(QString::fromUtf8(mensagem.chave));
    }
}
