#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Diretorios.h"
#include "core/db/Conexao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An installation folder whose settings file holds `conteudo` (no file when null).
class Instalacao {
public:
    explicit Instalacao(const QByteArray& conteudo = {})
    {
        DefineDiretorioPrograma(m_dir.filePath(QStringLiteral("bin")));
        if (!conteudo.isNull())
            Escreve(conteudo);
    }
    ~Instalacao() { DefineDiretorioPrograma(QString()); }

    QString Caminho() const { return ConfiguracaoInstalacao::CaminhoArquivo(); }
    void Escreve(const QByteArray& conteudo) const
    {
        QFile arquivo(Caminho());
        arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
        arquivo.write(conteudo);
    }
    QByteArray Conteudo() const
    {
        QFile arquivo(Caminho());
        arquivo.open(QIODevice::ReadOnly);
        return arquivo.readAll();
    }

private:
    QTemporaryDir m_dir;
};

QByteArray EmUtf16(const QString& texto)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : texto) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class tst_ConfiguracaoInstalacao : public QObject {
    Q_OBJECT
private slots:
    // A file that exists but cannot be used stops the start, names the file, and is never
    // written over (not even by the machine identifier, which is written on first use).
    void arquivoInutilizavelRecusado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("motivo");
        const QString texto = QStringLiteral("[banco]\nservidor=servidor.fazenda\nusuario=tecnico\nsenha=segredo\n");
        QTest::newRow("utf-16") << EmUtf16(texto) << QStringLiteral("UTF-8");
        QTest::newRow("binário") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 16) << QStringLiteral("UTF-8");
        QTest::newRow("latin-1") << QByteArray("[banco]\nusuario=jo\xE3o\n") << QStringLiteral("UTF-8");
        QTest::newRow("linha sem chave") << QByteArray("[banco]\nservidor servidor.fazenda\n")
                                         << QStringLiteral("linha 2");
        QTest::newRow("seção aberta") << QByteArray("[banco\nusuario=x\n") << QStringLiteral("linha 1");
        QTest::newRow("usuário de 32") << (QByteArray("[banco]\nusuario=") + QByteArray(32, 'u') + '\n')
                                       << QStringLiteral("31");
        QTest::newRow("servidor com espaço") << QByteArray("[banco]\nservidor=servidor fazenda\n")
                                             << QStringLiteral("espaços");
        QTest::newRow("tempo limite") << QByteArray("[banco]\ntempolimiteconexao=nunca\n")
                                      << QStringLiteral("tempolimiteconexao");
        // Every line must be understood: a typo never turns a server site into new, empty
        // local databases.
        QTest::newRow("chave desconhecida") << QByteArray("[banco]\nservidro=servidor.fazenda\n")
                                            << QStringLiteral("linha 2");
        QTest::newRow("seção desconhecida") << QByteArray("[bancos]\nservidor=servidor.fazenda\n")
                                            << QStringLiteral("linha 1");
        QTest::newRow("chave fora de seção") << QByteArray("servidor=servidor.fazenda\n[banco]\nusuario=x\n")
                                             << QStringLiteral("linha 1");
        QTest::newRow("chave repetida") << QByteArray("[banco]\nsenha=segredo\nusuario=a\n\n[banco]\nusuario=b\n")
                                        << QStringLiteral("linha 6");
        QTest::newRow("aspas sem fechamento") << QByteArray("[banco]\nsenha=\"segredo\n") << QStringLiteral("linha 2");
        QTest::newRow("aspas no meio") << QByteArray("[banco]\nsenha=\"seg\"redo\"\n") << QStringLiteral("linha 2");
        // The engine measures a user name in UTF-8 bytes: 31 accented letters are 62.
        QTest::newRow("usuário de 31 letras acentuadas")
            << (QByteArray("[banco]\nusuario=") + QString(31, QChar(0xE3)).toUtf8() + '\n') << QStringLiteral("31");
        QTest::newRow("maior que 64 KB")
            << (QByteArray("[banco]\nusuario=x\n") + QByteArray(64 * 1024, ';') + '\n') << QStringLiteral("64 KB");
    }
    void arquivoInutilizavelRecusado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, motivo);
        Instalacao instalacao(conteudo);
        try {
            ConfiguracaoInstalacao::Carrega();
            QFAIL("the file was accepted");
        } catch (const ErroConfiguracao& falha) {
            QVERIFY2(falha.Mensagem().contains(instalacao.Caminho()), qPrintable(falha.Mensagem()));
            QVERIFY2(falha.Mensagem().contains(motivo), qPrintable(falha.Mensagem()));
            QVERIFY2(!falha.Mensagem().contains(QLatin1String("segredo")), qPrintable(falha.Mensagem()));
        }
        QVERIFY_THROWS_EXCEPTION(ErroConfiguracao, RetornaIdentificadorMaquina());
        QVERIFY_THROWS_EXCEPTION(ErroConfiguracao, RetornaServidorBanco());
        QCOMPARE(instalacao.Conteudo(), conteudo);
    }

    // What is not a regular file is refused before it is read: a link to an endless device
    // (the read would never end, or run out of memory) and a named pipe (the start would
    // wait for a writer for good). The names stay as they were.
    void arquivoQueNaoEhComum_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("ligação para /dev/zero") << "zero";
        QTest::newRow("pipe nomeado") << "fifo";
    }
    void arquivoQueNaoEhComum()
    {
        QFETCH(QString, tipo);
        Instalacao instalacao;
        const QByteArray caminho = QFile::encodeName(instalacao.Caminho());
        if (tipo == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), instalacao.Caminho()));
        else
            QCOMPARE(::mkfifo(caminho.constData(), 0600), 0);
        auto leitura = std::async(std::launch::async, [] {
            try {
                ConfiguracaoInstalacao::Carrega();
                return QStringLiteral("aceito");
            } catch (const ErroConfiguracao& falha) {
                return falha.Mensagem();
            }
        });
        const bool terminou = leitura.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!terminou) {
            // Lets the waiting read go, so that the test ends.
            const int escrita = ::open(caminho.constData(), O_WRONLY | O_NONBLOCK);
            if (escrita >= 0)
                ::close(escrita);
        }
        QVERIFY2(terminou, "the start waits on the settings file");
        const QString mensagem = leitura.get();
        QVERIFY2(mensagem.contains(instalacao.Caminho()) && mensagem.contains(QLatin1String("arquivo comum")),
                 qPrintable(mensagem));
        struct stat info {};
        QCOMPARE(::lstat(caminho.constData(), &info), 0);
        QVERIFY(tipo == QLatin1String("zero") ? S_ISLNK(info.st_mode) : S_ISFIFO(info.st_mode));
    }

    // A file that cannot be read at all (here: a folder in its place) is refused too.
    void arquivoIlegivel()
    {
        Instalacao instalacao;
        QVERIFY(QDir().mkpath(instalacao.Caminho()));
        QVERIFY_THROWS_EXCEPTION(ErroConfiguracao, ConfiguracaoInstalacao::Carrega());
        QVERIFY(QFileInfo(instalacao.Caminho()).isDir());
    }

    // Only a missing file means the built-in defaults: the embedded engine.
    void semArquivoPadroes()
    {
        Instalacao instalacao;
        ConfiguracaoInstalacao::Carrega();
        QCOMPARE(RetornaUsuarioBanco(), QStringLiteral("sysdba"));
        QVERIFY(RetornaSenhaBanco().isEmpty());
        QVERIFY(RetornaServidorBanco().isEmpty());
        QVERIFY(!QFile::exists(instalacao.Caminho()));
    }

    // Values are read back as typed: commas, semicolons, a user of 31 characters; quotes
    // keep the blanks around a value.
    void valoresComoDigitados_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::newRow("vírgula") << QByteArray("senha=a,b,c") << "banco/senha" << "a,b,c";
        QTest::newRow("ponto e vírgula") << QByteArray("senha=x;y") << "banco/senha" << "x;y";
        QTest::newRow("aspas") << QByteArray("senha=\"  com espaços \\\" e aspa  \"") << "banco/senha"
                               << "  com espaços \" e aspa  ";
        QTest::newRow("acentos") << QByteArray("usuario=joão") << "banco/usuario" << QStringLiteral("joão");
        QTest::newRow("usuário de 31") << (QByteArray("usuario=") + QByteArray(31, 'u')) << "banco/usuario"
                                       << QString(31, u'u');
        // 15 accented letters and an "a": 31 bytes, as the engine counts them.
        QTest::newRow("usuário de 31 bytes") << ("usuario=" + (QString(15, QChar(0xE9)) + u'a').toUtf8())
                                             << "banco/usuario" << (QString(15, QChar(0xE9)) + u'a');
        QTest::newRow("aspas com barra") << QByteArray("senha=\"a\\\\b\"") << "banco/senha" << "a\\b";
        QTest::newRow("servidor e porta") << QByteArray("servidor=10.0.0.5/3050") << "banco/servidor"
                                          << "10.0.0.5/3050";
    }
    void valoresComoDigitados()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        Instalacao instalacao("; installation settings\r\n[banco]\r\n" + linha + "\r\n");
        ConfiguracaoInstalacao::Carrega();
        QCOMPARE(ConfiguracaoInstalacao::Le(chave).toString(), valor);
    }

    // Writing one value keeps the other lines and comments, reads back the same, and
    // leaves the file readable by its owner alone.
    void gravaMantemORestoESomenteDono()
    {
        const QByteArray original("# kept\n[banco]\nservidor=servidor.fazenda\n\n[instalacao]\nidmaquina=m1\n");
        Instalacao instalacao(original);
        QFile::setPermissions(instalacao.Caminho(), QFile::permissions(instalacao.Caminho()) | QFileDevice::ReadOther);
        ConfiguracaoInstalacao::Grava(QStringLiteral("banco/senha"), QStringLiteral("  a;b,c  "));
        ConfiguracaoInstalacao::Grava(QStringLiteral("servicoweb/tokenversao"), QStringLiteral("t"));
        const QByteArray depois = instalacao.Conteudo();
        QVERIFY(depois.startsWith("# kept\n[banco]\nservidor=servidor.fazenda\n"));
        QVERIFY(depois.contains("[instalacao]\nidmaquina=m1\n"));
        QCOMPARE(QFile::permissions(instalacao.Caminho()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ConfiguracaoInstalacao::Carrega();
        QCOMPARE(RetornaSenhaBanco(), QStringLiteral("  a;b,c  "));
        QCOMPARE(RetornaServidorBanco(), QStringLiteral("servidor.fazenda"));
        QCOMPARE(RetornaIdentificadorMaquina(), QStringLiteral("m1"));
    }

    // A file that holds a password is made readable by its owner alone when it is read.
    void senhaRestringeLeitura()
    {
        Instalacao instalacao("[banco]\nsenha=segredo\n");
        QFile::setPermissions(instalacao.Caminho(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        ConfiguracaoInstalacao::Carrega();
        QCOMPARE(QFile::permissions(instalacao.Caminho())
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());
    }

    // Every connection takes the installation's user, password, server and time-out.
    void conexaoTomaAConfiguracao()
    {
        Instalacao instalacao("[banco]\nusuario=tecnico\nservidor=servidor.fazenda\ntempolimiteconexao=4\n");
        ConfiguracaoInstalacao::Carrega();
        Conexao conexao;
        AplicaConfiguracaoConexao(conexao);
        QCOMPARE(conexao.Usuario(), QStringLiteral("tecnico"));
        QCOMPARE(conexao.Servidor(), QStringLiteral("servidor.fazenda"));
        QCOMPARE(conexao.TempoLimiteConexao(), 4);
        QCOMPARE(conexao.Clona()->TempoLimiteConexao(), 4);
    }
};

QTEST_MAIN(tst_ConfiguracaoInstalacao)
#include "tst_ConfiguracaoInstalacao.moc"
