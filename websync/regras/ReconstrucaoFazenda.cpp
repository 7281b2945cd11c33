/*
 * Builds a farm database in a copy of the template and checks it before it may replace the farm
 * file. CopiaBancoVazio prepares the copy, and ReconstroiBancoFazenda then fills, closes, verifies
 * and flushes it through a connection the caller has opened. SubstituiBancoFazenda comes last and
 * checks nothing itself, so it must follow a rebuild that returned without throwing.
 */
#include "ReconstrucaoFazenda.h"

#include "ScriptFazendaWeb.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/esquema/CriacaoBanco.h"
#include "core/db/Excecoes.h"
#include "core/db/versoes/VersoesAte40.h"
#include "core/inicio/ArquivosTrabalho.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/ManutencaoBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

void CopiaBancoVazio(const QString& modelo, const QString& copia, const QString& usuario, const QString& senha)
{
    // A leftover copy goes first, so none remains even when the template turns out to be missing.
    QFile::remove(copia);
    if (!QFileInfo(modelo).isFile())
        throw ErroParaUsuario(QStringLiteral("O modelo das fazendas novas (%1) não foi encontrado na pasta de dados.")
                                  .arg(QFileInfo(modelo).fileName()));
    CopiaArquivo(modelo, copia);
    try {
        // If this setting fails the copy is removed again, so the caller does not find a
        // half-prepared one.
        DefineEscritaForcada(copia, false, usuario, senha);
    } catch (...) {
        QFile::remove(copia);
        throw;
    }
}

void ReconstroiBancoFazenda(Conexao& conexao, const TReconstrucaoFazenda& dados, const TAvisosReconstrucao& avisos)
{
    const QStringList linhas = LeScriptWeb(dados.zipScript, dados.pastaTemp);
    // Every line is checked before the first one runs, so a refused script changes nothing in the
    // copy.
    VerificaComandosScript(linhas);

    if (avisos.aplicando)
        avisos.aplicando(linhas.size());
    const qsizetype total = linhas.size();
    AplicaScriptWeb(conexao, linhas, dados.possuiLog, [&](qsizetype feitas) {
        if (avisos.linha)
            avisos.linha(feitas, total);
    });
    if (avisos.confirmado)
        avisos.confirmado();
    CriaTriggersLog(&conexao);
    // The triggers need this connection, so it closes after them; the check below then opens the
    // file through a connection of its own.
    conexao.Fecha();

    DefineEscritaForcada(dados.copia, true, dados.usuario, dados.senha);
    VerificaBancoReconstruido(dados.copia, dados.cdfazenda, dados.usuario, dados.senha);
    SincronizaArquivo(dados.copia);
    // The farm file is read only now, once its replacement is whole: a script that fails
    // leaves it untouched.
    if (avisos.copiando)
        avisos.copiando();
    FazBackupFazenda(dados.backup);
}

void VerificaBancoReconstruido(const QString& caminho, int cdfazenda, const QString& usuario, const QString& senha)
{
    Conexao conexao(QStringLiteral("Reconstruida"));
    conexao.DefineBanco(caminho);
    conexao.DefineUsuario(usuario);
    conexao.DefineSenha(senha);
    conexao.Abre();
    const int versao = LeVersaoBanco(conexao);
    QList<int> fazendas;
    {
        // The inner block destroys the query before Fecha, since Qt wants no live query on a
        // connection being closed.
        QSqlQuery consulta = conexao.Consulta(QStringLiteral("SELECT CDFAZENDA FROM FAZENDA"));
        while (consulta.next())
            fazendas.append(consulta.value(0).toInt());
    }
    conexao.Fecha();
    if (versao != VersaoAtualBanco)
        throw ErroParaUsuario(QStringLiteral("O banco de dados recebido do Bovitrak WEB está na versão %1, e o programa na "
                                             "versão %2.")
                                  .arg(versao)
                                  .arg(VersaoAtualBanco));
    // Compares the whole list: for farm 7 only {7} passes, while an empty table, {8} or {7, 8} is
    // refused.
    if (fazendas != QList<int>{cdfazenda})
        throw ErroParaUsuario(QStringLiteral("O banco de dados recebido do Bovitrak WEB não é o da fazenda %1.").arg(cdfazenda));
}

void SubstituiBancoFazenda(const QString& copia, const QString& arquivoFazenda)
{
    SubstituiArquivoAtomico(copia, arquivoFazenda);
}
