/*
 * Registers handlers with AvisosConjuntoDados, through which the data-set layer reaches the
 * message boxes without depending on them.
 */
#include "AvisosPrograma.h"

#include "Mensagens.h"
#include "RecusaGravacao.h"
#include "Traducoes.h"
#include "TrataExcecao.h"
#include "core/dataset/AvisosConjuntoDados.h"

void LigaAvisosConjuntoDados()
{
    AvisosConjuntoDados::DefinePergunta([](const QString& chave) {
        // Yes is the default button; any answer but Sim, Nenhum included, counts as no.
        return ExibeMensagem(RetornaMensagem(chave), TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Sim)
               == TBotaoMensagem::Sim;
    });
    AvisosConjuntoDados::DefineAviso([](const QString& chave, const QStringList& argumentos) {
        ExibeAviso(PreencheArgumentos(RetornaMensagem(chave), argumentos, true));
    });
    AvisosConjuntoDados::DefineFalha([](const std::exception& falha) { TrataExcecaoAplicacao(falha); });
    AvisosConjuntoDados::DefineRecusa(&RecusaGravacao::Avisa);
}
