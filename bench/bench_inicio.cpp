// Start-up time of the program, the whole process: from starting build/bin/bovitrak to
// its main window having first shown (BOVITRAK_SAIR_APOS_EXIBIR=1 makes it print a
// marker then and quit, and skips the start screen), measured here on a millisecond
// clock. Each figure is the median of rounds in which the program's runs and their
// anchors take turns:
//   - the first open of a farm of N animals (the one-time fixes run): a fresh copy of a
//     data folder the program has never opened;
//   - a later start on that folder, next to a bare window (bench/ancoras/janela_nua) that opens
//     the same farm database;
//   - the first start on an empty installation (the data folder is created), next to a
//     gbak backup and restore of a farm of 5,000 animals.
//
//     bench_inicio [animals] [rounds]     defaults 5000 and 5; e.g. bench_inicio 100000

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
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <unistd.h>

namespace {

const QString Programa = QStringLiteral(BOVITRAK_PROGRAMA);
const QString JanelaNua = QStringLiteral(JANELA_NUA);
const QString Gbak = QStringLiteral("/usr/bin/gbak");
constexpr int AnimaisGbak = 5000;

// The synthetic farm: N animals, one in a hundred a bull, one female in fifty with the
// number of the animal before it (what the one-time fix of duplicates retires).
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

// Milliseconds from starting the process to its marker line; -1 when it gave none.
double Executa(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("BOVITRAK_SAIR_APOS_EXIBIR"), QStringLiteral("1"));
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    processo.setProcessEnvironment(ambiente);
    QElapsedTimer relogio;
    relogio.start();
    processo.start(programa, argumentos);
    double tempo = -1;
    QByteArray saida;
    while (tempo < 0 && relogio.elapsed() < 120000 && processo.state() != QProcess::NotRunning) {
        processo.waitForReadyRead(100);
        saida += processo.readAllStandardOutput();
        if (saida.contains("janela exibida"))
            tempo = double(relogio.nsecsElapsed()) / 1e6;
    }
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        processo.waitForFinished();
    }
    if (tempo < 0)
        QTextStream(stderr) << programa << ": no window shown\n" << saida << processo.readAllStandardError();
    return tempo;
}

double Gbak5000(const QString& farm, const QString& pasta)
{
    const QString copia = pasta + QStringLiteral("/copia.fbk");
    const QString restaurada = pasta + QStringLiteral("/restaurada.fdb");
    QFile::remove(copia);
    QFile::remove(restaurada);
    QElapsedTimer relogio;
    relogio.start();
    const int b = QProcess::execute(Gbak, {QStringLiteral("-b"), farm, copia, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    const int r = QProcess::execute(Gbak, {QStringLiteral("-c"), copia, restaurada, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    const double tempo = double(relogio.nsecsElapsed()) / 1e6;
    return b == 0 && r == 0 ? tempo : -1;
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
    PastaDadosTemporaria fazenda5000;
    const QString arquivoFazenda = QStringLiteral("BOVITRAK_1.FDB");
    QString origemGbak = modelo.Arquivo(arquivoFazenda);
    if (animais != AnimaisGbak) {
        CriaFazenda(fazenda5000, AnimaisGbak);
        origemGbak = fazenda5000.Arquivo(arquivoFazenda);
    }
    saida << "bench_inicio: " << animais << " animals, " << rodadas << " rounds (data prepared in "
          << preparo.elapsed() << " ms)\n";
    saida.flush();

    QTemporaryDir raiz;
    QList<double> primeiraAbertura, posterior, nua, vazia, gbak;
    QString ultimaPasta;
    for (int r = 0; r < rodadas; ++r) {
        const QString instalacao = raiz.filePath(QStringLiteral("r%1").arg(r));
        InstalaPrograma(instalacao);
        const QString dados = instalacao + QStringLiteral("/dados");
        CopiaPasta(modelo.Caminho(), dados);
        primeiraAbertura << Executa(instalacao + QStringLiteral("/bin/bovitrak"), {});
        nua << Executa(JanelaNua, {dados + u'/' + arquivoFazenda});
        posterior << Executa(instalacao + QStringLiteral("/bin/bovitrak"), {});

        const QString vaziaInstalacao = raiz.filePath(QStringLiteral("vazia%1").arg(r));
        InstalaPrograma(vaziaInstalacao);
        vazia << Executa(vaziaInstalacao + QStringLiteral("/bin/bovitrak"), {});
        gbak << Gbak5000(origemGbak, raiz.path());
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
    const double mVazia = Mediana(vazia), mGbak = Mediana(gbak);
    auto ms = [](double valor) { return QStringLiteral("%1 ms").arg(valor, 7, 'f', 0); };
    saida << "Whole process to the main window shown (medians):\n";
    saida << QStringLiteral("  first open of the farm of %1 animals:").arg(animais).leftJustified(51) << ms(mPrimeira) << '\n';
    saida << "  later start on that farm:                        " << ms(mPosterior) << '\n';
    saida << "  bare window opening the same farm database:      " << ms(mNua) << '\n';
    saida << "  first start on an empty installation:            " << ms(mVazia) << '\n';
    saida << QStringLiteral("  gbak backup + restore of a farm of %1 animals:").arg(AnimaisGbak).leftJustified(51) << ms(mGbak) << '\n';
    saida << "Maintenance steps run at every start, in this process on the farm:\n";
    saida << "  change-log and machine-stamp triggers (CriaTriggersLog): " << ms(tLog) << '\n';
    saida << "  program triggers (CriaTriggers):                         " << ms(tTriggers) << '\n';
    saida << "  diagnosis procedures (CriaProcedures):                   " << ms(tProcedures) << '\n';
    saida << QStringLiteral("ratio later start / bare window: %1 (target <= 2)\n").arg(mPosterior / mNua, 0, 'f', 2);
    saida << QStringLiteral("ratio first open %1 animals / 1 s: %2 (target <= 1)\n").arg(animais).arg(mPrimeira / 1000.0, 0, 'f', 2);
    saida << QStringLiteral("ratio first start on an empty folder / gbak backup + restore of %1 animals: %2 (target <= 1)\n")
                 .arg(AnimaisGbak)
                 .arg(mVazia / mGbak, 0, 'f', 2);
    return 0;
}
