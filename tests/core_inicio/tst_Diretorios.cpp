/*
 * Checks how the installation's folders, settings and connections are worked out from one program
 * folder, and how a farm object is filled from a database row. DefineDiretorioPrograma sets that
 * folder for the whole process, and the folder functions, the settings and the data module's
 * connections all follow it. Tests that set it therefore clear it at their end, before the next
 * one runs. No database is opened: connections are only asked for their paths and user, and the
 * farm row is built by hand.
 */
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Diretorios.h"
#include "core/dominio/registros/TFazenda.h"
#include "core/inicio/TdtmPrincipal.h"

#include <QFileInfo>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

class tst_Diretorios : public QObject {
    Q_OBJECT
private slots:
    void diretorioAcima_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<int>("niveis");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("um nível") << "/opt/prog/app/" << 1 << "/opt/prog/";
        QTest::newRow("sem barra final") << "/opt/prog/app" << 1 << "/opt/prog/";
        QTest::newRow("dois níveis") << "/opt/prog/app/" << 2 << "/opt/";
        QTest::newRow("zero") << "/opt/prog/app" << 0 << "/opt/prog/app/";
        // The path holds three names, so three levels up leave the root; a fourth goes past it and
        // gives an empty string, not "/".
        QTest::newRow("até a raiz") << "/opt/prog/app/" << 3 << "/";
        QTest::newRow("níveis = contagem") << "/opt/prog/app/" << 4 << "";
        QTest::newRow("níveis > contagem") << "/opt/prog/app/" << 9 << "";
        // Backslashes are accepted on input, but the result always uses forward slashes.
        QTest::newRow("windows") << "C:\\Prog\\App\\" << 1 << "C:/Prog/";
        QTest::newRow("relativo") << "a/b" << 1 << "a/";
    }
    void diretorioAcima()
    {
        QFETCH(QString, caminho);
        QFETCH(int, niveis);
        QFETCH(QString, esperado);
        QCOMPARE(RetornaDiretorioAcima(caminho, niveis), esperado);
    }

    void pastasDaInstalacao()
    {
        // Given without the final slash, which the program folder gains when read back; the data
        // and image folders sit beside it and carry none.
        DefineDiretorioPrograma(QStringLiteral("/opt/Prog/App"));
        QCOMPARE(RetornaDiretorioPrograma(), QStringLiteral("/opt/Prog/App/"));
        QCOMPARE(RetornaDiretorioDados(), QStringLiteral("/opt/Prog/dados"));
        QCOMPARE(RetornaDiretorioImagens(), QStringLiteral("/opt/Prog/imagens"));
        DefineDiretorioPrograma(QString());
    }

    void configuracaoPadraoESomenteDono()
    {
        QTemporaryDir instalacao;
        DefineDiretorioPrograma(instalacao.filePath(QStringLiteral("bin")));
        QCOMPARE(RetornaUsuarioBanco(), QStringLiteral("sysdba"));
        QVERIFY(RetornaSenhaBanco().isEmpty());
        // The first request creates the identifier and stores it, which brings the settings file
        // into being for the checks below. The defaults are read before this, while there is no
        // file.
        const QString id = RetornaIdentificadorMaquina();
        QVERIFY(!id.isEmpty() && id.size() <= 100);
        QCOMPARE(RetornaIdentificadorMaquina(), id); // stays the same for the installation
        const QFileInfo arquivo(ConfiguracaoInstalacao::CaminhoArquivo());
        QVERIFY(arquivo.exists());
        QCOMPARE(arquivo.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        ConfiguracaoInstalacao::Grava(QStringLiteral("banco/usuario"), QStringLiteral("OUTRO"));
        QCOMPARE(RetornaUsuarioBanco(), QStringLiteral("OUTRO"));

        // Built after the user is written, so that its connections take OUTRO and the temporary
        // folder.
        TdtmPrincipal dtm;
        QCOMPARE(dtm.SQLConnection.Banco(), instalacao.filePath(QStringLiteral("dados/BOVITRAK.FDB")));
        QCOMPARE(dtm.SQLConnectionGeral.Banco(), instalacao.filePath(QStringLiteral("dados/BOVITRAK_GERAL.FDB")));
        QCOMPARE(dtm.SQLConnectionTouros.Banco(), instalacao.filePath(QStringLiteral("dados/REPRODUTOR.fdb")));
        QCOMPARE(dtm.SQLConnectionGeral.Usuario(), QStringLiteral("OUTRO"));
        QVERIFY(!dtm.SQLConnection.Conectado());
        DefineDiretorioPrograma(QString());
    }

    void criaFazendaDaLinha()
    {
        // Without a NUMERO column the number comes from CDFAZENDA, here 12; the missing owner and
        // failed synchronisation give empty and 0.
        QSqlRecord linha;
        linha.append(QSqlField(QStringLiteral("CDFAZENDA"), QMetaType(QMetaType::Int)));
        linha.append(QSqlField(QStringLiteral("NOME"), QMetaType(QMetaType::QString)));
        linha.setValue(0, 12);
        linha.setValue(1, QStringLiteral("Santa Fé"));
        TFazenda semDono = CriaFazenda(linha);
        QCOMPARE(semDono.cdfazenda(), 12);
        QCOMPARE(semDono.numero(), 12);
        QCOMPARE(semDono.nome(), QStringLiteral("Santa Fé"));
        QVERIFY(semDono.proprietario().isEmpty());
        QCOMPARE(semDono.UltimaSincronizacaoMalSucedida(), 0);

        // Appending keeps the first two fields in place, so the new ones are at positions 2 and 3.
        linha.append(QSqlField(QStringLiteral("PROPRIETARIO"), QMetaType(QMetaType::QString)));
        linha.append(QSqlField(QStringLiteral("CDULTSINCRONIZACAOSEMSUCESSO"), QMetaType(QMetaType::Int)));
        linha.setValue(2, QStringLiteral("José"));
        linha.setValue(3, 55);
        TFazenda completa = CriaFazenda(linha);
        QCOMPARE(completa.proprietario(), QStringLiteral("José"));
        QCOMPARE(completa.UltimaSincronizacaoMalSucedida(), 55);
    }
};

QTEST_GUILESS_MAIN(tst_Diretorios)
#include "tst_Diretorios.moc"
