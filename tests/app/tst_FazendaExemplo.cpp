// The sample farm that scripts/run.sh puts into a data folder without a farm: the program
// then opens on it with its menu enabled; a folder with a farm, or one the program is
// running on, is left alone.
#include "support/InstalacaoTelasTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "app/RegistroTelasPrograma.h"
#include "app/TfrmPrincipal.h"
#include "core/inicio/InstanciaUnica.h"
#include "gui/controls/TImagemBotao.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the sample farm tool as a separate process on a temporary data folder and judges it by its
// exit code, its output and the files it leaves. One test follows a folder from the first run
// through a second one, then queries the database made and opens the main window on it, so its
// steps build on each other and their order matters. The other holds the program's instance lock
// while the tool runs.
struct Execucao {
    int codigo = -1;
    QString saida;
};

Execucao ExecutaFerramenta(const QString& pasta)
{
    QProcess processo;
    // Error output is read together with standard output, so the check that a second run says
    // nothing covers both.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral(FAZENDA_EXEMPLO), {pasta});
    // On a failed start or after three minutes the default result is returned; its code of -1
    // fails the callers' comparison with 0.
    if (!processo.waitForFinished(180000))
        return {};
    return {processo.exitCode(), QString::fromUtf8(processo.readAll())};
}

int Conta(Conexao& c, const QString& sql)
{
    // A query without rows gives -1, which cannot be taken for a count of 0.
    QSqlQuery q = c.Consulta(sql);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class tst_FazendaExemplo : public QObject {
    Q_OBJECT
private slots:
    void primeiroInicioComFazendaDeExemplo()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        const QString pasta = instalacao.pasta.Caminho();
        const Execucao primeira = ExecutaFerramenta(pasta);
        QCOMPARE(primeira.codigo, 0);
        QVERIFY2(primeira.saida.contains(QStringLiteral("\"Fazenda de exemplo\"")), qPrintable(primeira.saida));
        QVERIFY(primeira.saida.contains(QStringLiteral("BOVITRAK_1.FDB")));
        QVERIFY(primeira.saida.contains(QStringLiteral("to remove it, close the program and delete that file")));
        const QString arquivo = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB"));
        QVERIFY(QFileInfo::exists(arquivo));
        QVERIFY(!QFileInfo::exists(arquivo + QStringLiteral(".criando")));
        // Read before the second run, and compared before the test itself opens the database.
        const QDateTime feita = QFileInfo(arquivo).lastModified();

        // Run again on a folder that holds a farm: nothing is said, nothing is touched.
        const Execucao segunda = ExecutaFerramenta(pasta);
        QCOMPARE(segunda.codigo, 0);
        QCOMPARE(segunda.saida, QString());
        QCOMPARE(QFileInfo(arquivo).lastModified(), feita);

        {
            auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
            QVERIFY(Conta(*fazenda, QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE CDTIPOANIMAL <> 6")) >= 3000);
            QCOMPARE(Conta(*fazenda, QStringLiteral("SELECT COUNT(DISTINCT ORDEM) FROM LOTEITEM")), 3);
            // The inner join drops a default season that is null or matches no ESTACAO row, so 1
            // also proves that the reference holds.
            QCOMPARE(Conta(*fazenda, QStringLiteral("SELECT COUNT(*) FROM PARAMETRO P JOIN ESTACAO E ON "
                                                    "E.CDESTACAO = P.CDESTACAOPADRAO")),
                     1);
            // A person the register inserts gets a key of its own.
            QVERIFY(Conta(*fazenda, QStringLiteral("SELECT GEN_ID(GEN_PESSOA, 0) FROM RDB$DATABASE"))
                    >= Conta(*fazenda, QStringLiteral("SELECT MAX(CDPESSOA) FROM PESSOA")));
        }

        // The program opens on it, with its menu.
        RegistraTelasDoPrograma();
        // Built after the screens are registered, because a menu image whose screen is unknown
        // stays disabled.
        TfrmPrincipal janela(0);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Fazenda de exemplo (Proprietário de exemplo)"));
        for (const char* imagem : {"Image12", "Image6", "Image8", "Image17"})
            QVERIFY2(janela.findChild<TImagemBotao*>(QLatin1String(imagem))->isEnabled(), imagem);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(u'\n')));
    }

    void pastaDoProgramaEmExecucaoFicaComoEsta()
    {
        QTemporaryDir pasta;
        TInstanciaUnica programa(pasta.path());
        // The lock stays with this process until the method ends, so the tool finds the folder in
        // use.
        QVERIFY(programa.Adquire());
        const Execucao execucao = ExecutaFerramenta(pasta.path());
        QCOMPARE(execucao.codigo, 0);
        QVERIFY2(execucao.saida.contains(QStringLiteral("the program is running")), qPrintable(execucao.saida));
        // QDir name filters ignore case by default, so a lower-case .fdb file would fail this too.
        QCOMPARE(QDir(pasta.path()).entryList({QStringLiteral("*.FDB")}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(tst_FazendaExemplo)
#include "tst_FazendaExemplo.moc"
