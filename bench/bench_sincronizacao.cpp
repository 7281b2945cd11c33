// The two local parts of a web exchange, each next to its bare form; rounds alternate the
// two, figures are medians.
//
// (a) The web's script of 100,000 lines (the stand-in's script of a synthetic farm of 20,000
//     animals, its first 100,000 lines) applied as the exchange applies it: a fresh copy of
//     the template, the lines run one by one in one transaction, the copy made durable;
//     next to isql running the same lines in one transaction into a fresh copy.
// (b) A change log of 100,000 items written as "log.xml" by the exporter, next to the bare
//     read of the same rows (every value fetched).
//
//     bench_sincronizacao [rounds]     default 5

#include "support/BancosTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ScriptDoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/esquema/CriacaoBanco.h"
#include "core/db/FuncoesBanco.h"
#include "core/inicio/ArquivosTrabalho.h"
#include "core/inicio/BackupBanco.h"
#include "websync/regras/ReconstrucaoFazenda.h"
#include "websync/regras/ScriptFazendaWeb.h"
#include "websync/regras/TExportadorLogXml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int LinhasScript = 100000;
constexpr int ItensLog = 100000;
// The log gets 100000 / 5 = 20000 LOG rows with 5 LOGITEM rows each. ItensLog has to stay a
// multiple of this value, or the integer division in PreencheLog yields too few items and the
// count check in Exporta stops the run.
constexpr int ItensPorLog = 5;

// Takes the list by value, so sorting leaves the caller's order alone. With an even count it
// returns the upper of the two middle values: of 4 figures, the one at index 2.
double Mediana(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.isEmpty() ? 0 : valores[valores.size() / 2];
}

// The script of a synthetic farm of 20,000 animals, as the stand-in of the web builds it.
QStringList ScriptDeUmaFazenda()
{
    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    QStringList gatilhos;
    {
        // The escaped underscore is literal and the last one matches any single character, so
        // names ending in _LOG plus one more character are found. The names are gathered before
        // any trigger is dropped, so the catalogue is not read while it is being changed.
        QSqlQuery q = c.Consulta(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                                "WHERE TRIM(RDB$TRIGGER_NAME) LIKE '%\\_LOG_' ESCAPE '\\'"));
        while (q.next())
            gatilhos << q.value(0).toString();
    }
    // The herd as the web holds it: no change log of its own.
    for (const QString& g : gatilhos)
        c.ExecutaDireto(QStringLiteral("DROP TRIGGER %1").arg(g));
    FazendaSintetica::TParametros p;
    p.animais = 20000;
    p.lotes = 200;
    p.fasesPorLote = 3;
    p.vacasPorFase = 50;
    FazendaSintetica::Constroi(c, p);
    QStringList linhas = ScriptDoBanco(c);
    // A shorter script would still run but would no longer be the 100,000 lines the report prints,
    // so the run stops here.
    if (linhas.size() < LinhasScript)
        qFatal("the synthetic farm gives %lld lines only", static_cast<long long>(linhas.size()));
    return linhas.mid(0, LinhasScript);
}

// The clock covers the copy, the lines and the final sync, because all three belong to what the
// exchange has to do. Deleting the copy comes after the figure is taken, and leaves the name free
// for the next round.
double Programa(const QString& modelo, const QString& copia, const QStringList& linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    CopiaBancoVazio(modelo, copia, QStringLiteral("SYSDBA"), {});
    {
        // The inner scope closes and destroys the connection before the file itself is altered,
        // synced and removed below.
        Conexao conexao(QStringLiteral("Aplicacao"));
        conexao.DefineBanco(copia);
        conexao.Abre();
        AplicaScriptWeb(conexao, linhas, false);
        conexao.Fecha();
    }
    // Forced writes are switched on after the lines are in, and the sync comes last so that it
    // also covers this change to the file.
    DefineEscritaForcada(copia, true);
    SincronizaArquivo(copia);
    const double ms = relogio.nsecsElapsed() / 1e6;
    QFile::remove(copia);
    return ms;
}

// The anchor for Programa: its time includes the file copy and the start of the isql process, but
// no sync of the result.
double Isql(const QString& modelo, const QString& copia, const QString& arquivoScript)
{
    QElapsedTimer relogio;
    relogio.start();
    CopiaArquivo(modelo, copia);
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // With -bail isql stops at the first failing statement instead of carrying on, so a broken
    // script is not timed as a good one. The UTF8 character set matches the encoding main writes
    // the script in.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"),
                                           QStringLiteral("SYSDBA"), QStringLiteral("-i"), arquivoScript, copia});
    // -1 waits without a time limit. The output channels are merged, so readAll also carries what
    // isql wrote to its error output.
    if (!isql.waitForFinished(-1) || isql.exitCode() != 0)
        qFatal("isql failed: %s", isql.readAll().constData());
    const double ms = relogio.nsecsElapsed() / 1e6;
    QFile::remove(copia);
    return ms;
}

// A farm with a change log of ItensLog items, none sent.
void PreencheLog(Conexao& fazenda)
{
    // Items go before the log rows whose CDLOG they carry.
    ExecutaSQL(fazenda, QStringLiteral("DELETE FROM LOGITEM"));
    ExecutaSQL(fazenda, QStringLiteral("DELETE FROM LOG"));
    fazenda.ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) "
        "VALUES (:I, TIMESTAMP '2024-09-02 08:00:00' + :I / 1000.0, MOD(:I, 2), 'LOTEANIMAL', 'CDLOTEANIMAL', :I); "
        "J = 1; WHILE (J <= %2) DO BEGIN "
        "INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, TIPOCAMPO, VALOR, ENVIADOWEB) "
        "VALUES (:I * 10 + :J, :I, 'OBSERVACAO' || :J, 37, 'Vaca ' || :I || ' & cia <obs> ' || :J, 0); "
        "J = J + 1; END I = I + 1; END END")
                              .arg(ItensLog / ItensPorLog)
                              .arg(ItensPorLog));
}

// Every round exports from the same database, so the full count is reached again only if the
// previous export left the items unsent.
double Exporta(Conexao& fazenda, const QString& arquivo)
{
    QElapsedTimer relogio;
    relogio.start();
    TExportadorLogXml exportador;
    const TListaChaves codigos = exportador.ExportaLog(fazenda, arquivo);
    const double ms = relogio.nsecsElapsed() / 1e6;
    if (codigos.size() != ItensLog)
        qFatal("the log held %lld items", static_cast<long long>(codigos.size()));
    QFile::remove(arquivo);
    return ms;
}

// Turning each value into text and adding up the lengths forces every column to be fetched; the
// total also shows that something was read.
double LeituraNua(Conexao& fazenda)
{
    QElapsedTimer relogio;
    relogio.start();
    qint64 valores = 0;
    // Only the items are filtered by ENVIADOWEB; as PreencheLog marks them all 0, both statements
    // read whole tables, 20000 and 100000 rows.
    for (const char* sql : {"SELECT CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID FROM LOG",
                            "SELECT CDLOG, CDLOGITEM, CAMPO, TIPOCAMPO, VALOR FROM LOGITEM WHERE ENVIADOWEB = 0"}) {
        QSqlQuery q = fazenda.Consulta(QString::fromLatin1(sql));
        const int colunas = q.record().count();
        while (q.next())
            for (int i = 0; i < colunas; ++i)
                valores += q.value(i).toString().size();
    }
    const double ms = relogio.nsecsElapsed() / 1e6;
    if (valores == 0)
        qFatal("nothing was read");
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    QTextStream saida(stdout);

    PastaDadosTemporaria pasta;
    // Only the file is needed from this call: it is the template that both sides copy in each
    // round.
    BancosTeste::CriaBanco(pasta, eibBancoVazio);
    const QString modelo = pasta.Arquivo(QStringLiteral("BOVITRAK.FDB"));
    const QString copia = pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB.criando"));
    const QString copiaIsql = pasta.Arquivo(QStringLiteral("isql.fdb"));

    const QStringList linhas = ScriptDeUmaFazenda();
    const QString arquivoScript = pasta.Arquivo(QStringLiteral("script.sql"));
    {
        QFile arquivo(arquivoScript);
        if (!arquivo.open(QIODevice::WriteOnly))
            qFatal("the script could not be written");
        // The lines come without a terminator, which isql needs after each statement. The single
        // COMMIT at the end keeps them in one transaction, as on the program's side.
        for (const QString& linha : linhas)
            arquivo.write(linha.toUtf8() + ";\n");
        arquivo.write("COMMIT;\n");
    }

    QList<double> aplicacao, isql;
    // Alternating the two sides spreads any drift of the machine over both.
    for (int i = 0; i < rodadas; ++i) {
        aplicacao << Programa(modelo, copia, linhas);
        isql << Isql(modelo, copiaIsql, arquivoScript);
    }

    auto fazenda = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
    PreencheLog(*fazenda);
    const QString xml = pasta.Arquivo(QStringLiteral("log.xml"));
    QList<double> exportacao, leitura;
    for (int i = 0; i < rodadas; ++i) {
        exportacao << Exporta(*fazenda, xml);
        leitura << LeituraNua(*fazenda);
    }

    const double mAplicacao = Mediana(aplicacao), mIsql = Mediana(isql);
    const double mExportacao = Mediana(exportacao), mLeitura = Mediana(leitura);
    saida << QStringLiteral("(a) a script of %1 lines into a fresh copy of the template (%2 rounds, medians)\n")
                 .arg(LinhasScript)
                 .arg(rodadas);
    saida << QStringLiteral("  program (copy, lines in one transaction, durable copy): %1 ms\n").arg(mAplicacao, 0, 'f', 1);
    saida << QStringLiteral("  isql, one transaction, into a copy:                     %1 ms\n").arg(mIsql, 0, 'f', 1);
    saida << QStringLiteral("(b) a change log of %1 items (%2 rounds, medians)\n").arg(ItensLog).arg(rodadas);
    saida << QStringLiteral("  program (log.xml written):                              %1 ms\n").arg(mExportacao, 0, 'f', 1);
    saida << QStringLiteral("  bare read of the same rows:                             %1 ms\n").arg(mLeitura, 0, 'f', 1);
    // Above 1 the program is the slower side: 1200 ms against 1000 ms prints 1.20. The targets are
    // only printed; missing one does not change the exit code.
    saida << QStringLiteral("ratio script applied / isql: %1 (target <= 1.5)\n").arg(mAplicacao / mIsql, 0, 'f', 2);
    saida << QStringLiteral("ratio log exported / bare read: %1 (target <= 2)\n").arg(mExportacao / mLeitura, 0, 'f', 2);
    return 0;
}
