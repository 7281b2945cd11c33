/*
 * Wraps event delivery in a try block; an event whose handler threw counts as not handled and
 * returns false.
 */
#include "TAplicacao.h"

#include "core/mensagens/TrataExcecao.h"
#include "core/db/Excecoes.h"

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const AbortoSilencioso&) {
    } catch (...) {
        TrataExcecaoAtual();
    }
    return false;
}
