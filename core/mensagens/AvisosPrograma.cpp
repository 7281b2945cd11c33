#include "AvisosPrograma.h"

#include "Mensagens.h"
#include "Traducoes.h"
#include "TrataExcecao.h"
#include "core/dataset/AvisosConjuntoDados.h"

QString FormataMensagem(const QString& texto, const QStringList& argumentos)
{
    QString resultado = texto;
    qsizetype inicio = 0;
    qsizetype usados = 0;
    for (; usados < argumentos.size(); ++usados) {
        const qsizetype i = resultado.indexOf(QLatin1String("%s"), inicio);
        if (i < 0)
            break;
        resultado.replace(i, 2, argumentos.at(usados));
        inicio = i + argumentos.at(usados).size();
    }
    if (usados < argumentos.size())
        resultado += QStringLiteral(": ") + argumentos.mid(usados).join(QStringLiteral(", "));
    return resultado;
}

void LigaAvisosConjuntoDados()
{
    AvisosConjuntoDados::DefinePergunta([](const QString& chave) {
        return ExibeMensagem(RetornaMensagem(chave), TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Sim)
               == TBotaoMensagem::Sim;
    });
    AvisosConjuntoDados::DefineAviso([](const QString& chave, const QStringList& argumentos) {
        ExibeAviso(FormataMensagem(RetornaMensagem(chave), argumentos));
    });
    AvisosConjuntoDados::DefineFalha([](const std::exception& falha) { TrataExcecaoAplicacao(falha); });
}
