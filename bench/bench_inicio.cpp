// Start-up time of the program, the whole process: from starting build/bin/bovitrak to
// its markers (BOVITRAK_SAIR_APOS_EXIBIR=1 makes it print "janela exibida" when its main
// window has first shown, "verificacoes concluidas" when the checks left for after that
// have finished, and quit; it also skips the start screen), measured here on a millisecond
// clock. Each figure is the median of rounds in which the program's runs and their anchors
// take turns:
//   - the first open of a farm of N animals (the one-time fixes run): a fresh copy of a
//     data folder the program has never opened, to the window shown;
//   - a later start on that folder, to the window shown and to every deferred check
//     (template, bull library, bull centres) finished, next to a bare window
//     (bench/ancoras/janela_nua) that opens the same farm and general database and reads
//     one row;
//   - the first start on an empty installation (the data folder is created from the
//     databases the program carries), to the window shown, next to a bare window that
//     copies those same databases, makes them durable and opens the copied template.
//
//     bench_inicio [animals] [rounds]     defaults 5000 and 5; e.g. bench_inicio 200000

#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"
#include "core/inicio/ManutencaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/FusoHorario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <unistd.h>

namespace {

const QString Programa = QStringLiteral(BOVITRAK_PROGRAMA);
const QString JanelaNua = QStringLiteral(JANELA_NUA);
const QString BancosProntos = QStringLiteral(BANCOS_PRONTOS);

// The synthetic farm: N animals, one in a hundred a bull; every fiftieth animal has the
// number of the animal before it: a female at the odd fifties (the one-time fix of
// duplicates retires the animal before her: one animal in a hundred, spread over the
// whole file), a bull at the hundreds (which it leaves alone).
void CriaFazenda(PastaDadosTemporaria& pasta, int animais)
{
    auto fazenda = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
    ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (1, 'Proprietário', 1)"));
    ExecutaSQL(*fazenda, QStringLiteral("UPDATE FAZENDA SET NOME = 'Fazenda de teste', CDPROPRIETARIO = 1"));
    fazenda->ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, DTNASCIMENTO) "
        "VALUES (:I, 1, CAST(IIF(MOD(:I, 50) = 0, :I - 1, :I) AS VARCHAR(40)), IIF(MOD(:I, 100) = 0, 6, 3), "
        "DATE '2018-01-01' + MOD(:I, 900)); "
        "I = I + 1; END END").arg(animais));
}

// A data folder with the general database (farm 1 current), the template, the bull
// library and the farm.
void PreparaPasta(PastaDadosTemporaria& pasta, int animais)
{
    {
        auto geral = BancosTeste::CriaBanco(pasta, eibBancoGeral);
        ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = 1"));
    }
    BancosTeste::CriaBanco(pasta, eibBancoVazio);
    BancosTeste::CriaBanco(pasta, eibBancoTouros);
    CriaFazenda(pasta, animais);
}

void CopiaPasta(const QString& origem, const QString& destino)
{
    QDir().mkpath(destino);
    for (const QString& nome : QDir(origem).entryList(QDir::Files))
        QFile::copy(QDir(origem).filePath(nome), QDir(destino).filePath(nome));
}

// An installation of the program: <pasta>/bin/bovitrak (a hard link, or a copy), whose
// data folder is <pasta>/dados.
void InstalaPrograma(const QString& pasta)
{
    QDir().mkpath(pasta + QStringLiteral("/bin"));
    const QString destino = pasta + QStringLiteral("/bin/bovitrak");
    if (::link(QFile::encodeName(Programa).constData(), QFile::encodeName(destino).constData()) != 0)
        QFile::copy(Programa, destino);
}

// Milliseconds from starting the process to each of its marker lines, in order; -1 for
// a marker it did not print.
QList<double> Executa(const QString& programa, const QStringList& argumentos,
                      const QList<QByteArray>& marcas = {QByteArrayLiteral("janela exibida")})
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("BOVITRAK_SAIR_APOS_EXIBIR"), QStringLiteral("1"));
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    processo.setProcessEnvironment(ambiente);
    QList<double> tempos(marcas.size(), -1);
    QElapsedTimer relogio;
    relogio.start();
    processo.start(programa, argumentos);
    QByteArray saida;
    qsizetype proxima = 0;
    while (proxima < marcas.size() && relogio.elapsed() < 120000 && processo.state() != QProcess::NotRunning) {
        processo.waitForReadyRead(100);
        saida += processo.readAllStandardOutput();
        while (proxima < marcas.size() && saida.contains(marcas.at(proxima)))
            tempos[proxima++] = double(relogio.nsecsElapsed()) / 1e6;
    }
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        processo.waitForFinished();
    }
    saida += processo.readAllStandardOutput();
    for (; proxima < marcas.size(); ++proxima)
        if (saida.contains(marcas.at(proxima)))
            tempos[proxima] = double(relogio.nsecsElapsed()) / 1e6;
    if (tempos.contains(-1))
        QTextStream(stderr) << programa << ": a marker is missing\n" << saida << processo.readAllStandardError();
    return tempos;
}

double Mediana(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.isEmpty() ? -1 : valores.at(valores.size() / 2);
}

// The median time of one step of the start-up maintenance on the farm database.
double TempoPasso(Conexao& fazenda, void (*passo)(Conexao*))
{
    QList<double> tempos;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        passo(&fazenda);
        tempos << double(relogio.nsecsElapsed()) / 1e6;
    }
    return Mediana(tempos);
}

} // namespace

int main(int argc, char* argv[])
{
    FixaFusoHorarioDoSistema();
    QCoreApplication app(argc, argv);
    const int animais = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    const int rodadas = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    QTextStream saida(stdout);

    QElapsedTimer preparo;
    preparo.start();
    PastaDadosTemporaria modelo; // never opened by the program: copied for each first open
    PreparaPasta(modelo, animais);
    const QString arquivoFazenda = QStringLiteral("BOVITRAK_1.FDB");
    const QString arquivoGeral = QStringLiteral("BOVITRAK_GERAL.FDB");
    const QStringList prontos{BancosProntos + QStringLiteral("/geral.fdb"), BancosProntos + QStringLiteral("/modelo.fdb"),
                              BancosProntos + QStringLiteral("/touros.fdb")};
    qint64 bytesProntos = 0;
    for (const QString& pronto : prontos)
        bytesProntos += QFileInfo(pronto).size();
    saida << "bench_inicio: a farm of " << animais << " animals, " << rodadas << " interleaved rounds (data prepared in "
          << preparo.elapsed() << " ms); the program carries " << prontos.size() << " databases of "
          << bytesProntos / 1024 << " KiB in all\n";
    saida.flush();

    const QList<QByteArray> marcasPrograma{QByteArrayLiteral("janela exibida"), QByteArrayLiteral("verificacoes concluidas")};
    QTemporaryDir raiz;
    QList<double> primeiraAbertura, posteriorExibida, posterior, nua, vazia, copiaNua;
    QString ultimaPasta;
    for (int r = 0; r < rodadas; ++r) {
        const QString instalacao = raiz.filePath(QStringLiteral("r%1").arg(r));
        InstalaPrograma(instalacao);
        const QString dados = instalacao + QStringLiteral("/dados");
        CopiaPasta(modelo.Caminho(), dados);
        primeiraAbertura << Executa(instalacao + QStringLiteral("/bin/bovitrak"), {}).constFirst();
        nua << Executa(JanelaNua, {dados + u'/' + arquivoFazenda, dados + u'/' + arquivoGeral}).constFirst();
        const QList<double> tempos = Executa(instalacao + QStringLiteral("/bin/bovitrak"), {}, marcasPrograma);
        posteriorExibida << tempos.at(0);
        posterior << tempos.at(1);

        const QString vaziaInstalacao = raiz.filePath(QStringLiteral("vazia%1").arg(r));
        InstalaPrograma(vaziaInstalacao);
        vazia << Executa(vaziaInstalacao + QStringLiteral("/bin/bovitrak"), {}).constFirst();
        copiaNua << Executa(JanelaNua, QStringList{QStringLiteral("--copia"), raiz.filePath(QStringLiteral("nua%1").arg(r))}
                                           + prontos)
                        .constFirst();
        ultimaPasta = dados;
    }

    double tLog = 0, tTriggers = 0, tProcedures = 0;
    {
        Conexao fazenda(QStringLiteral("Passos"));
        fazenda.DefineBanco(ultimaPasta + u'/' + arquivoFazenda);
        fazenda.Abre();
        tLog = TempoPasso(fazenda, &CriaTriggersLog);
        tTriggers = TempoPasso(fazenda, &CriaTriggers);
        tProcedures = TempoPasso(fazenda, &CriaProcedures);
    }

    const double mPrimeira = Mediana(primeiraAbertura), mPosterior = Mediana(posterior), mNua = Mediana(nua);
    const double mPosteriorExibida = Mediana(posteriorExibida), mVazia = Mediana(vazia), mCopiaNua = Mediana(copiaNua);
    auto ms = [](double valor) { return QStringLiteral("%1 ms").arg(valor, 7, 'f', 0); };
    saida << "Whole process, medians:\n";
    saida << QStringLiteral("  first open of the farm of %1 animals, to the window shown:").arg(animais).leftJustified(76)
          << ms(mPrimeira) << '\n';
    saida << "  later start on that farm, to the window shown:                            " << ms(mPosteriorExibida) << '\n';
    saida << "  later start on that farm, to every deferred check finished:               " << ms(mPosterior) << '\n';
    saida << "  bare window opening the same farm and general database, one row read:     " << ms(mNua) << '\n';
    saida << "  first start on an empty installation, to the window shown:                " << ms(mVazia) << '\n';
    saida << "  bare window copying the carried databases, fsync, opening the template:   " << ms(mCopiaNua) << '\n';
    saida << "Maintenance steps run at every start, in this process on the farm:\n";
    saida << "  change-log and machine-stamp triggers (CriaTriggersLog): " << ms(tLog) << '\n';
    saida << "  program triggers (CriaTriggers):                         " << ms(tTriggers) << '\n';
    saida << "  diagnosis procedures (CriaProcedures):                   " << ms(tProcedures) << '\n';
    saida << QStringLiteral("ratio later start of %1 animals, checks finished / bare window: %2 (target <= 1.5)\n")
                 .arg(animais)
                 .arg(mPosterior / mNua, 0, 'f', 2);
    saida << QStringLiteral("ratio first open %1 animals / 1 s: %2 (target <= 1)\n").arg(animais).arg(mPrimeira / 1000.0, 0, 'f', 2);
    saida << QStringLiteral("ratio first start on an empty folder / bare copy + fsync + template window: %1 (target <= 1.5)\n")
                 .arg(mVazia / mCopiaNua, 0, 'f', 2);
    return 0;
}
