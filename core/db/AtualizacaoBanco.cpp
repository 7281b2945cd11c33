/*
 * Brings a database up to VersaoAtualBanco one version at a time. AtualizaBanco reads the stored
 * version, refuses a newer one and hands over to ExecutaAtualizacoes, which runs each following
 * version's method on one shared TVersao and then applies that version. DivideScript and
 * ExecutaScript cut script lines into statements and run them in order.
 */
#include "AtualizacaoBanco.h"

#include "Conexao.h"
#include "Excecoes.h"
#include "FuncoesBanco.h"

#include <QFileInfo>

int LeVersaoBanco(Conexao& conexao)
{
    // A null or non-numeric value becomes 0, so the updates then start at version 1.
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
    // Without this, the loop for a newer database would simply not run and the call would report
    // success.
    RecusaVersaoMaisNova(conexao, versao);
    ExecutaAtualizacoes(versao, conexao, tipo);
    return true;
}

bool ExecutaMetodoVersao(int versao, TVersao& instancia, const QList<TConstrutorVersao>& versoes)
{
    // Versions count from 1 and the list from 0, so version 3 is at index 2.
    if (versao < 1 || versao > versoes.size() || !versoes.at(versao - 1))
        return false;
    versoes.at(versao - 1)(instancia);
    return true;
}

void ExecutaAtualizacoes(int versaoAtual, Conexao& conexao, TEnumIdentificadorBanco tipo,
                         const QList<TConstrutorVersao>& versoes)
{
    TVersao instancia(conexao, tipo);
    for (int v = versaoAtual + 1; v <= VersaoAtualBanco; ++v) {
        // The object is shared by all versions, so each one starts from the same flags and no
        // scripts.
        instancia.ValidaIntegridade = true;
        instancia.CorrigeInconsistencias = false;
        instancia.LimpaScripts();
        // Stops at the first version without a method, since a later one may build on it.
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
        // A terminator alone on a line leaves only a line break, which is not worth a statement.
        if (!texto.trimmed().isEmpty())
            comandos << texto;
    };
    for (const QString& linha : linhas) {
        if (linha.toUpper().contains(QStringLiteral("SET TERM"))) {
            // The first eight characters are SET TERM itself, and only the first character after
            // it counts: "SET TERM ^ ;" gives ^, "SET TERM ; ^" gives the semicolon back.
            const QString resto = linha.mid(8).trimmed();
            if (resto.isEmpty())
                throw ExcecaoSistema(QStringLiteral("SET TERM without a terminator: %1").arg(linha));
            terminador = resto.left(1);
            continue;
        }
        comando += QStringLiteral("\r\n") + linha;
        const qsizetype fim = comando.indexOf(terminador);
        if (fim >= 0 || linhas.size() == 1) {
            // The terminator is cut off: the lines "UPDATE T" and "SET A = 1;" become one
            // statement without the semicolon.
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
    // A statement that throws stops the ones after it.
    for (const QString& comando : DivideScript(linhas))
        conexao.ExecutaDireto(comando);
}
