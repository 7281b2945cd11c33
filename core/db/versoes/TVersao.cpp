/*
 * Runs one schema version in two steps: a builder appends lines to the lists, one for each kind of
 * database that is upgraded, and AplicaVersao then executes the list of the connection's kind and
 * writes the version number in the same transaction. Guards query the database at once while added
 * lines wait for AplicaVersao, so a guard does not see what the lists will change. The lists are
 * cleared after the commit, so one object can serve the next version.
 */
#include "TVersao.h"

#include "AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "MensagensEmbutidas.h"
#include "core/db/VerificacoesBanco.h"

#include <QRegularExpression>
#include <QSqlQuery>

TVersao::TVersao(Conexao& conexao, TEnumIdentificadorBanco tipo) : m_conexao(conexao), m_tipo(tipo) {}

void TVersao::AdicionaScriptFazenda(const QString& linha) { ScriptFazenda << linha; }
void TVersao::AdicionaScriptVazio(const QString& linha) { ScriptBovitrakVazio << linha; }
void TVersao::AdicionaScriptBancoGeral(const QString& linha) { ScriptBancoGeral << linha; }

void TVersao::AdicionaScriptFazendaEVazio(const QString& linha)
{
    AdicionaScriptFazenda(linha);
    AdicionaScriptVazio(linha);
}

void TVersao::AdicionaBlocoFazendaEVazio(const QString& texto)
{
    // Takes both the CR LF of the stored definitions and the LF of raw strings in the sources.
    static const QRegularExpression quebra(QStringLiteral("\r?\n"));
    for (const QString& linha : texto.split(quebra))
        AdicionaScriptFazendaEVazio(linha);
}

void TVersao::AdicionaMensagemBancoGeral(const QString& chave)
{
    const TMensagemEmbutida* mensagem = ProcuraMensagemEmbutida(chave);
    if (!mensagem)
        throw ExcecaoSistema(QStringLiteral("The built-in message %1 has no text").arg(chave));
    QString texto = QString::fromUtf8(mensagem->texto);
    // The splitter ends a statement at the first ';', even inside quotes, so such a text would be
    // cut.
    if (texto.contains(u';'))
        throw ExcecaoSistema(QStringLiteral("The built-in message %1 holds the statement terminator").arg(chave));
    texto.replace(u'\'', QStringLiteral("''"));
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    // The opening of the call goes before the first line and its end after the last. A text of two
    // lines gives two list lines, which the splitter joins into one statement with CR LF inside
    // the literal.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (i == 0)
            linha.prepend(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO('%1', '").arg(chave));
        if (i == linhas.size() - 1)
            linha.append(QStringLiteral("', 0);"));
        AdicionaScriptBancoGeral(linha);
    }
}

bool TVersao::CampoExiste(const QString& coluna, const QString& tabela)
{
    return ExisteCampo(coluna, tabela, m_conexao);
}

bool TVersao::RegistroExiste(const QString& tabela, const QString& condicao)
{
    // A missing table answers false; querying it would raise an error instead.
    return ExisteTabela(m_conexao, tabela) && ExisteRegistro(tabela, condicao, m_conexao);
}

bool TVersao::GeneratorExiste(const QString& nome) { return ExisteGenerator(m_conexao, nome); }
bool TVersao::TabelaExiste(const QString& tabela) { return ExisteTabela(m_conexao, tabela); }
bool TVersao::ProcedureExiste(const QString& nome) { return ExisteProcedure(m_conexao, nome); }

const QStringList& TVersao::ScriptDoTipo() const
{
    static const QStringList nenhum;
    switch (m_tipo) {
    case eibBancoFazenda:
        return ScriptFazenda;
    case eibBancoVazio:
        return ScriptBovitrakVazio;
    case eibBancoGeral:
        return ScriptBancoGeral;
    case eibBancoTouros:
        break;
    }
    return nenhum;
}

void TVersao::ExecutaScriptDoTipo()
{
    ExecutaScript(m_conexao, ScriptDoTipo());
}

bool TVersao::AplicaVersao(int versao)
{
    // A transaction the caller already opened is used, and is committed or rolled back here all
    // the same.
    if (!m_conexao.EmTransacao())
        m_conexao.IniciaTransacao();
    try {
        ExecutaScriptDoTipo();
        const QString numero = QString::number(versao);
        QSqlQuery q = m_conexao.Executa(QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = ") + numero);
        // A VERSAO table without its row gets one, so that the version is recorded.
        if (q.numRowsAffected() <= 0)
            m_conexao.Executa(QStringLiteral("INSERT INTO VERSAO (ULTIMOSCRIPT) VALUES (%1)").arg(numero));
        m_conexao.Confirma();
    } catch (...) {
        m_conexao.Desfaz();
        throw;
    }
    LimpaScripts();
    return true;
}

void TVersao::LimpaScripts()
{
    ScriptBancoGeral.clear();
    ScriptFazenda.clear();
    ScriptBovitrakVazio.clear();
}
