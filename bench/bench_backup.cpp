// Backup and restore of a farm of N animals as the backup and restore screens run them
// (services manager, zip archive, the restored farm checked and put in place, the farm
// connection reopened), next to the same services calls made bare in this process: attach
// to the embedded services manager, start the backup of a copy of the same file with the
// same options, read its output to the end, detach; the same for the restore of that
// backup. Rounds alternate the two; figures are medians.
//
//     bench_backup [animals] [rounds]     defaults 5000 and 15 (the disk's synchronous writes make single rounds vary by a third)

#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <ibase.h>
#include <QTextStream>
#include <algorithm>

namespace {

double Mediana(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.isEmpty() ? 0 : valores[valores.size() / 2];
}

// One service run, bare: attach to the embedded services manager as SYSDBA, start the
// action, read its output lines until it ends, detach.
void ServicoNu(const QByteArray& acao)
{
    QByteArray spb;
    spb.append(char(isc_spb_version)).append(char(isc_spb_current_version));
    spb.append(char(isc_spb_user_name)).append(char(6)).append("SYSDBA");
    ISC_STATUS_ARRAY status{};
    isc_svc_handle servico = 0;
    if (isc_service_attach(status, 0, "service_mgr", &servico, ushort(spb.size()), spb.constData()))
        qFatal("isc_service_attach failed");
    if (isc_service_start(status, &servico, nullptr, ushort(acao.size()), acao.constData()))
        qFatal("isc_service_start failed");
    const char pedido[] = {isc_info_svc_line};
    const char pedidoExecucao[] = {isc_info_svc_running};
    char resposta[8192];
    for (;;) {
        if (isc_service_query(status, &servico, nullptr, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta))
            qFatal("isc_service_query failed");
        if (resposta[0] != isc_info_svc_line)
            break;
        if (isc_vax_integer(resposta + 1, 2) > 0)
            continue;
        if (resposta[3] == isc_info_data_not_ready)
            continue;
        char execucao[16] = {};
        if (isc_service_query(status, &servico, nullptr, 0, nullptr, sizeof pedidoExecucao, pedidoExecucao,
                              sizeof execucao, execucao)
            || execucao[0] != isc_info_svc_running || isc_vax_integer(execucao + 1, 4) == 0)
            break;
    }
    isc_service_detach(status, &servico);
}

void Texto(QByteArray& bloco, char item, const QString& valor)
{
    const QByteArray bytes = valor.toUtf8();
    bloco.append(item).append(char(bytes.size() & 0xFF)).append(char(bytes.size() >> 8)).append(bytes);
}

void Numero(QByteArray& bloco, char item, quint32 valor)
{
    bloco.append(item);
    for (int i = 0; i < 4; ++i)
        bloco.append(char((valor >> (8 * i)) & 0xFF));
}

// The backup of `banco` and its restore, by bare services calls with the program's
// options.
double BackupRestoreNu(const QString& banco, const QString& pasta)
{
    const QString fbk = pasta + QStringLiteral("/ancora.fbk");
    const QString restaurado = pasta + QStringLiteral("/ancora.fdb");
    QFile::remove(fbk);
    QFile::remove(restaurado);
    QByteArray backup(1, char(isc_action_svc_backup));
    Texto(backup, isc_spb_dbname, banco);
    Texto(backup, isc_spb_bkp_file, fbk);
    backup.append(char(isc_spb_verbose));
    Numero(backup, isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
    QByteArray restore(1, char(isc_action_svc_restore));
    Texto(restore, isc_spb_bkp_file, fbk);
    Texto(restore, isc_spb_dbname, restaurado);
    restore.append(char(isc_spb_verbose));
    Numero(restore, isc_spb_options, isc_spb_res_replace | isc_spb_res_create);
    QElapsedTimer relogio;
    relogio.start();
    ServicoNu(backup);
    ServicoNu(restore);
    const double ms = relogio.nsecsElapsed() / 1e6;
    if (QFileInfo(fbk).size() == 0 || QFileInfo(restaurado).size() == 0)
        qFatal("the bare backup or restore wrote nothing");
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int animais = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int rodadas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 15;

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
    const QString copiaNua = instalacao.pasta.Caminho() + QStringLiteral("/copia_nua.fdb");
    QFile::copy(LocalizaArquivoFazenda(1), copiaNua);
    const qint64 bytesFazenda = QFileInfo(copiaNua).size();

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
        ancora << BackupRestoreNu(copiaNua, instalacao.pasta.Caminho());
    }
    if (!mensagens.Textos().isEmpty())
        qFatal("a message was shown: %s", qPrintable(mensagens.Textos().join(u'\n')));

    const double mPrograma = Mediana(programa), mAncora = Mediana(ancora);
    QTextStream saida(stdout);
    saida << QStringLiteral("bench_backup: backup + restore of a farm of %1 animals (a file of %2 KiB), %3 interleaved "
                            "rounds, medians\n")
                 .arg(animais)
                 .arg(bytesFazenda / 1024)
                 .arg(rodadas);
    saida << QStringLiteral("  program (services, zip, checked restore, reopen):      %1 ms\n").arg(mPrograma, 0, 'f', 1);
    saida << QStringLiteral("  bare services calls in process (backup, then restore): %1 ms\n").arg(mAncora, 0, 'f', 1);
    saida << QStringLiteral("ratio backup + restore / bare services calls: %1 (target <= 1.2)\n").arg(mPrograma / mAncora, 0, 'f', 2);
    return 0;
}
