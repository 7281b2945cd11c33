#include "Mensagens.h"

#include <QtGlobal>

namespace {

IServicoMensagens* g_servico = nullptr;

// Before the program sets the boxes on screen (main) there is nobody to ask: the text goes
// to the log and a question is taken as left without an answer.
class ServicoMensagensSemTela : public IServicoMensagens {
public:
    TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes,
                                              TBotaoMensagem botaoPadrao) override
    {
        qWarning("%s", qUtf8Printable(TextoParaExibicao(texto)));
        if (botoes == TBotaoMensagem::Ok)
            return TBotaoMensagem::Ok;
        if (botoes.testFlag(TBotaoMensagem::Nao))
            return TBotaoMensagem::Nao;
        return botaoPadrao;
    }
    void ExibeAviso(const QString& texto) override { qWarning("%s", qUtf8Printable(TextoParaExibicao(texto))); }
    TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto, const TOpcoesBotaoCustomizado&,
                                                    const QStringList&) override
    {
        qWarning("%s", qUtf8Printable(TextoParaExibicao(texto)));
        return obcNenhum;
    }
};

} // namespace

IServicoMensagens& ServicoMensagens()
{
    static ServicoMensagensSemTela padrao;
    return g_servico ? *g_servico : padrao;
}

IServicoMensagens* DefineServicoMensagens(IServicoMensagens* servico)
{
    IServicoMensagens* anterior = g_servico;
    g_servico = servico;
    return anterior;
}

TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes,
                                          TBotaoMensagem botaoPadrao)
{
    return ServicoMensagens().ExibeMensagem(texto, botoes, botaoPadrao);
}

void ExibeAviso(const QString& texto)
{
    ServicoMensagens().ExibeAviso(texto);
}

TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto, const TOpcoesBotaoCustomizado& opcoes,
                                                const QStringList& titulos)
{
    return ServicoMensagens().ExibeMensagemBotoes(texto, opcoes, titulos);
}

QString PreencheArgumentos(QString texto, const QStringList& argumentos, bool acrescentaSobras)
{
    qsizetype posicao = 0;
    qsizetype usados = 0;
    for (; usados < argumentos.size(); ++usados) {
        posicao = texto.indexOf(QLatin1String("%s"), posicao);
        if (posicao < 0)
            break;
        texto.replace(posicao, 2, argumentos.at(usados));
        posicao += argumentos.at(usados).size();
    }
    if (acrescentaSobras && usados < argumentos.size())
        texto += QStringLiteral(": ") + argumentos.mid(usados).join(QStringLiteral(", "));
    return texto;
}

QString TextoParaExibicao(const QString& texto)
{
    QString resultado = texto;
    resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    resultado.replace(u'\r', u'\n');
    return resultado;
}
