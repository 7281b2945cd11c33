// Start-up time of the program: from process start to the main window being ready (its
// first showing done and the event loop idle; the 5000 ms start screen is not counted),
// on a data folder with one farm of 5,000 animals, next to a bare Qt window that opens
// the same farm database. Each figure is measured in a fresh process.
//
//     bench_inicio            prepares the data folder, runs both kinds and prints
//     bench_inicio janela D I (child) the program's main window on data folder D, with the
//                             installation folder I
//     bench_inicio nua D I    (child) a bare window opening D's farm database

#include "BancosTeste.h"
#include "PastaDadosTemporaria.h"
#include "ServicoMensagensRoteirizado.h"
#include "core/Diretorios.h"
#include "core/EstadoPrograma.h"
#include "core/ManutencaoBanco.h"
#include "core/TAplicacao.h"
#include "core/TdtmPrincipal.h"
#include "core/TfrmPrincipal.h"
#include "core/db/Conexao.h"
#include "core/db/FusoHorario.h"
#include "core/db/FuncoesBanco.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int Animais = 5000;

// Milliseconds since this process started (the kernel's start time, in clock ticks).
double MilissegundosDesdeInicio()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray texto = stat.readAll();
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    const double inicio = campos.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return (double(agora.tv_sec) + double(agora.tv_nsec) / 1e9 - inicio) * 1000.0;
}

void PreparaPasta(PastaDadosTemporaria& pasta)
{
    {
        auto geral = BancosTeste::CriaBanco(pasta, eibBancoGeral);
        ExecutaSQL(*geral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = 1"));
    }
    BancosTeste::CriaBanco(pasta, eibBancoVazio);
    BancosTeste::CriaBanco(pasta, eibBancoTouros);
    auto fazenda = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
    ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (1, 'Proprietário', 1)"));
    ExecutaSQL(*fazenda, QStringLiteral("UPDATE FAZENDA SET NOME = 'Fazenda de teste', CDPROPRIETARIO = 1"));
    fazenda->ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, DTNASCIMENTO) "
        "VALUES (:I, 1, CAST(:I AS VARCHAR(40)), IIF(MOD(:I, 100) = 0, 6, 3), DATE '2018-01-01' + MOD(:I, 900)); "
        "I = I + 1; END END").arg(Animais));
}

int Filho(int argc, char* argv[], bool janela)
{
    TAplicacao app(argc, argv);
    const QString pasta = QString::fromLocal8Bit(argv[2]);
    DefineDiretorioPrograma(QDir(QString::fromLocal8Bit(argv[3])).filePath(QStringLiteral("bin")));
    ServicoMensagensRoteirizado mensagens; // a box would stop the measurement
    TdtmPrincipal dtm(pasta);
    dtmPrincipal = &dtm;
    double tempo = -1;
    std::unique_ptr<QWidget> tela;
    std::unique_ptr<Conexao> conexao;
    auto pronta = [&] {
        QTimer::singleShot(0, &app, [&] {
            tempo = MilissegundosDesdeInicio();
            app.quit();
        });
    };
    if (janela) {
        auto* principal = new TfrmPrincipal(0);
        tela.reset(principal);
        QObject::connect(principal, &TfrmPrincipal::TelaPronta, &app, pronta);
        principal->show();
    } else {
        tela = std::make_unique<QWidget>();
        tela->resize(1024, 768);
        conexao = std::make_unique<Conexao>(QStringLiteral("Nua"));
        conexao->DefineBanco(QDir(pasta).filePath(QStringLiteral("BOVITRAK_1.FDB")));
        conexao->Abre();
        QSqlQuery q = conexao->Consulta(QStringLiteral("SELECT COUNT(*) FROM ANIMAL"));
        q.next();
        tela->show();
        pronta();
    }
    app.exec();
    tela.reset();
    conexao.reset();
    for (const QString& texto : mensagens.Textos())
        std::fprintf(stderr, "message shown: %s\n", qPrintable(texto));
    std::printf("%.1f\n", tempo);
    return 0;
}

double Executa(const QString& modo, const QString& pasta, const QString& instalacao)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QCoreApplication::applicationFilePath(), {modo, pasta, instalacao});
    processo.waitForFinished(120000);
    const QList<QByteArray> linhas = processo.readAllStandardOutput().trimmed().split('\n');
    return linhas.isEmpty() ? -1 : linhas.constLast().toDouble();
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
    if (argc >= 4 && qstrcmp(argv[1], "janela") == 0)
        return Filho(argc, argv, true);
    if (argc >= 4 && qstrcmp(argv[1], "nua") == 0)
        return Filho(argc, argv, false);

    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    PastaDadosTemporaria pasta;
    QTemporaryDir instalacao;
    PreparaPasta(pasta);

    const double primeiro = Executa(QStringLiteral("janela"), pasta.Caminho(), instalacao.path());
    QList<double> janela, nua;
    for (int i = 0; i < 5; ++i) {
        janela << Executa(QStringLiteral("janela"), pasta.Caminho(), instalacao.path());
        nua << Executa(QStringLiteral("nua"), pasta.Caminho(), instalacao.path());
    }
    double tLog = 0, tTriggers = 0, tProcedures = 0;
    {
        auto fazenda = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
        tLog = TempoPasso(*fazenda, &CriaTriggersLog);
        tTriggers = TempoPasso(*fazenda, &CriaTriggers);
        tProcedures = TempoPasso(*fazenda, &CriaProcedures);
    }
    const double mJanela = Mediana(janela);
    const double mNua = Mediana(nua);
    QTextStream saida(stdout);
    saida << "Start-up to the main window ready, one farm of " << Animais << " animals (median of 5 runs)\n";
    saida << QStringLiteral("  first start on the data folder (one-time fixes): %1 ms\n").arg(primeiro, 0, 'f', 0);
    saida << QStringLiteral("  main window:                                     %1 ms\n").arg(mJanela, 0, 'f', 0);
    saida << QStringLiteral("  bare Qt window opening the farm database:        %1 ms\n").arg(mNua, 0, 'f', 0);
    saida << QStringLiteral("  ratio main window / bare window:                 %1\n").arg(mJanela / mNua, 0, 'f', 2);
    saida << QStringLiteral("  targets: under 1500 ms and at most 3x the bare window\n");
    saida << "Of the main window's time, the definitions the maintenance re-creates at every start:\n";
    saida << QStringLiteral("  change-log and machine-stamp triggers (CriaTriggersLog): %1 ms\n").arg(tLog, 0, 'f', 0);
    saida << QStringLiteral("  program triggers (CriaTriggers):                         %1 ms\n").arg(tTriggers, 0, 'f', 0);
    saida << QStringLiteral("  diagnosis procedures (CriaProcedures):                   %1 ms\n").arg(tProcedures, 0, 'f', 0);
    return 0;
}
