#include "AtualizacaoBanco.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/VerificacoesBanco.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The table that takes, and gives back at once, a table number left half-made.
const QString TabelaReparo = QStringLiteral("BOVITRAK_REPARO_VERSAO");

// The table numbers at or past the next one the engine gives out that already own pages,
// though no table holds them: what the commit of a version killed half-way left.
QList<int> NumerosDeTabelaDeixados(Conexao& conexao)
{
    TransacaoGuard leitura(conexao);
    QSqlQuery q = conexao.Consulta(QStringLiteral(
        "SELECT DISTINCT P.RDB$RELATION_ID FROM RDB$PAGES P "
        "WHERE P.RDB$RELATION_ID >= (SELECT RDB$RELATION_ID FROM RDB$DATABASE) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)"));
    QList<int> numeros;
    while (q.next())
        numeros << q.value(0).toInt();
    q = QSqlQuery();
    leitura.Confirma();
    return numeros;
}

void ExecutaDDL(Conexao& conexao, const QString& comando)
{
    TransacaoGuard transacao(conexao);
    conexao.ExecutaDireto(comando);
    transacao.Confirma();
}

} // namespace

void LimpaRestosDeVersaoInterrompida(Conexao& conexao)
{
    // The engine writes the pages of a new table (and of its keys) during the commit, and
    // records them outside the transaction: killed then, the table is rolled back but its
    // pages stay recorded under its number, and the next table to get that number finds
    // them, with the half-made keys, and cannot be created. A plain table made and dropped
    // takes each such number in turn and frees what was left under it.
    if (ExisteTabela(conexao, TabelaReparo))
        ExecutaDDL(conexao, QStringLiteral("DROP TABLE ") + TabelaReparo);
    for (int volta = 0; volta < 1000 && !NumerosDeTabelaDeixados(conexao).isEmpty(); ++volta) {
        ExecutaDDL(conexao, QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(TabelaReparo));
        ExecutaDDL(conexao, QStringLiteral("DROP TABLE ") + TabelaReparo);
    }
}

int LeVersaoBanco(Conexao& conexao)
{
    return ConsultaValor(conexao, QStringLiteral("VERSAO"), QStringLiteral("ULTIMOSCRIPT")).toInt();
}

void RecusaVersaoMaisNova(const Conexao& conexao, int versao)
{
    if (versao <= VersaoAtualBanco)
        return;
    throw ErroParaUsuario(QStringLiteral("O banco de dados %1 é de uma versão mais nova do programa (versão %2 do "
                                         "banco; este programa vai até a versão %3). Ele não foi alterado. "
                                         "Atualize o programa para abri-lo.")
                              .arg(QFileInfo(conexao.Banco()).fileName())
                              .arg(versao)
                              .arg(VersaoAtualBanco));
}

bool AtualizaBanco(Conexao& conexao, TEnumIdentificadorBanco tipo)
{
    if (tipo == eibBancoTouros)
        return true;
    const int versao = LeVersaoBanco(conexao);
    RecusaVersaoMaisNova(conexao, versao);
    ExecutaAtualizacoes(versao, conexao, tipo);
    return true;
}

bool ExecutaMetodoVersao(int versao, TVersao& instancia, const QList<TConstrutorVersao>& versoes)
{
    if (versao < 1 || versao > versoes.size() || !versoes.at(versao - 1))
        return false;
    versoes.at(versao - 1)(instancia);
    return true;
}

void ExecutaAtualizacoes(int versaoAtual, Conexao& conexao, TEnumIdentificadorBanco tipo,
                         const QList<TConstrutorVersao>& versoes)
{
    if (versaoAtual >= VersaoAtualBanco || versaoAtual >= versoes.size())
        return;
    LimpaRestosDeVersaoInterrompida(conexao);
    TVersao instancia(conexao, tipo);
    for (int v = versaoAtual + 1; v <= VersaoAtualBanco; ++v) {
        instancia.ValidaIntegridade = true;
        instancia.CorrigeInconsistencias = false;
        instancia.LimpaScripts();
        if (!ExecutaMetodoVersao(v, instancia, versoes))
            break;
        instancia.AplicaVersao(v);
    }
}

QStringList DivideScript(const QStringList& linhas)
{
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString comando;
    auto guarda = [&comandos](const QString& texto) {
        if (!texto.trimmed().isEmpty())
            comandos << texto;
    };
    for (const QString& linha : linhas) {
        if (linha.toUpper().contains(QStringLiteral("SET TERM"))) {
            const QString resto = linha.mid(8).trimmed();
            if (resto.isEmpty())
                throw ExcecaoSistema(QStringLiteral("SET TERM without a terminator: %1").arg(linha));
            terminador = resto.left(1);
            continue;
        }
        comando += QStringLiteral("\r\n") + linha;
        const qsizetype fim = comando.indexOf(terminador);
        if (fim >= 0 || linhas.size() == 1) {
            guarda(fim >= 0 ? comando.left(fim) : comando);
            comando.clear();
        }
    }
    // A last statement without its terminator is executed, not dropped.
    guarda(comando);
    return comandos;
}

void ExecutaScript(Conexao& conexao, const QStringList& linhas)
{
    for (const QString& comando : DivideScript(linhas))
        conexao.ExecutaDireto(comando);
}
