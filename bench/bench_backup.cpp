// Backup and restore of a farm of N animals as the backup and restore screens run them
// (services manager, zip archive, the restored farm checked and put in place, the farm
// connection reopened), next to gbak backing up and restoring a copy of the same file
// through the services manager. Rounds alternate the two; figures are medians.
//
//     bench_backup [animals] [rounds]     defaults 5000 and 5

#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

namespace {

double Mediana(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.isEmpty() ? 0 : valores[valores.size() / 2];
}

// gbak -b then gbak -c through the embedded services manager.
double Gbak(const QString& banco, const QString& pasta)
{
    const QString fbk = pasta + QStringLiteral("/ancora.fbk");
    const QString restaurado = pasta + QStringLiteral("/ancora.fdb");
    QFile::remove(fbk);
    QFile::remove(restaurado);
    QElapsedTimer relogio;
    relogio.start();
    const QStringList servico{QStringLiteral("-se"), QStringLiteral("service_mgr"), QStringLiteral("-user"),
                              QStringLiteral("SYSDBA")};
    const int b = QProcess::execute(QStringLiteral("gbak"), QStringList{QStringLiteral("-b"), banco, fbk} + servico);
    const int c = QProcess::execute(QStringLiteral("gbak"), QStringList{QStringLiteral("-c"), fbk, restaurado} + servico);
    const double ms = relogio.nsecsElapsed() / 1e6;
    if (b != 0 || c != 0)
        qFatal("gbak failed (%d, %d)", b, c);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int animais = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int rodadas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    InstalacaoTeste instalacao;
    ServicoMensagensRoteirizado mensagens;
    instalacao.Prepara(1);
    {
        auto fazenda = instalacao.CriaFazenda(1, QStringLiteral("Fazenda de teste"), QStringLiteral("Proprietário"));
        fazenda->ExecutaDireto(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, DTNASCIMENTO) "
            "VALUES (:I, 1, CAST(:I AS VARCHAR(40)), IIF(MOD(:I, 100) = 0, 6, 3), DATE '2018-01-01' + MOD(:I, 900)); "
            "I = I + 1; END END").arg(animais));
    }
    const QString copiaGbak = instalacao.pasta.Caminho() + QStringLiteral("/copia_gbak.fdb");
    QFile::copy(LocalizaArquivoFazenda(1), copiaGbak);

    AbreBancoGeral(instalacao.dtm->SQLConnectionGeral);
    ConexaoGeral = &instalacao.dtm->SQLConnectionGeral;
    CarregaFazendas(false);
    if (!ConexaoFazenda)
        qFatal("the farm did not open");

    QList<double> programa, ancora;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        const QString zip = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
        RealizaRestoreFazenda(zip, nullptr);
        programa << relogio.nsecsElapsed() / 1e6;
        QFile::remove(zip);
        ancora << Gbak(copiaGbak, instalacao.pasta.Caminho());
    }
    if (!mensagens.Textos().isEmpty())
        qFatal("a message was shown: %s", qPrintable(mensagens.Textos().join(u'\n')));

    const double mPrograma = Mediana(programa), mAncora = Mediana(ancora);
    QTextStream saida(stdout);
    saida << QStringLiteral("backup + restore of a farm of %1 animals (%2 rounds, medians)\n").arg(animais).arg(rodadas);
    saida << QStringLiteral("  program (services, zip, checked restore, reopen): %1 ms\n").arg(mPrograma, 0, 'f', 1);
    saida << QStringLiteral("  gbak -b + gbak -c through service_mgr:            %1 ms\n").arg(mAncora, 0, 'f', 1);
    saida << QStringLiteral("ratio backup + restore / gbak: %1 (target <= 1.3)\n").arg(mPrograma / mAncora, 0, 'f', 2);
    return 0;
}
