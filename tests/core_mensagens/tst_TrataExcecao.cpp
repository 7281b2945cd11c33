/*
 * Checks how a caught exception becomes the notice shown to the user: database texts are sorted
 * into numbered classes, exception types and texts select messages, and the result goes to the
 * message service. The tests throw an exception, pass it to the handler and read the notices from
 * a scripted service. Because init drops the translation map and the general connection, messages
 * appear as their bare keys, such as MSG80, unless a test supplies a map. The later tests use real
 * engine errors and cases where the handler's own helpers fail.
 */
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Diretorios.h"
#include "core/db/ConexoesAtuais.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "support/PastaDadosTemporaria.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/TabelasMensagens.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <variant>

using Lancador = std::function<void()>;
// Lets QtTest carry the throwing functions as a column of the data table.
Q_DECLARE_METATYPE(Lancador)

namespace {

// Engine texts as Firebird 3 words them (QSqlError::databaseText()).
const QString TextoChaveEstrangeira = QStringLiteral(
    "violation of FOREIGN KEY constraint \"FK_LOTE_SETOR\" on table \"LOTE\" - Foreign key references are present "
    "for the record - Problematic key value is (\"CDSETOR\" = 3)");
const QString TextoChaveUnica = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"PK_SETOR\" on table \"SETOR\" - Problematic key value is "
    "(\"CDSETOR\" = 1)");
const QString TextoValidacao = QStringLiteral("validation error for column \"SETOR\".\"NOME\", value \"*** null ***\"");
const QString TextoIndisponivel = QStringLiteral("unavailable database");
const QString TextoES = QStringLiteral(
    "I/O error during \"open\" operation for file \"/dados/BOVITRAK.FDB\" - Error while trying to open file - No "
    "such file or directory");

} // namespace

class tst_TrataExcecao : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
    }

    void init()
    {
        LiberaTraducoes();
        ConexaoGeral = nullptr;
    }

    void classificaErroBanco_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("classe");
        QTest::newRow("validação") << TextoValidacao << 1;
        QTest::newRow("chave única") << TextoChaveUnica << 2;
        QTest::newRow("chave estrangeira") << TextoChaveEstrangeira << 3;
        // A text can match more than one class; validation, class 1, wins over foreign key, class
        // 3.
        QTest::newRow("validação e chave estrangeira") << TextoValidacao + " " + TextoChaveEstrangeira << 1;
        QTest::newRow("registro mudado") << "Record not found or changed by another user" << 4;
        QTest::newRow("violação de chave") << "Key violation." << 5;
        QTest::newRow("banco indisponível") << TextoIndisponivel << 6;
        QTest::newRow("indisponível em maiúsculas") << "UNAVAILABLE DATABASE" << 6;
        QTest::newRow("entrada e saída") << TextoES << 7;
        // "validation error" is matched with its letter case, so capitals give 0, whereas
        // "UNAVAILABLE DATABASE" above is still recognised.
        QTest::newRow("caixa conta nas cinco primeiras") << "VALIDATION ERROR" << 0;
        QTest::newRow("desconhecido") << "Dynamic SQL Error - Table unknown" << 0;
    }
    void classificaErroBanco()
    {
        QFETCH(QString, texto);
        QFETCH(int, classe);
        QCOMPARE(ClassificaErroBanco(texto), classe);
    }

    void trataExcecaoAplicacao_data()
    {
        QTest::addColumn<Lancador>("lanca");
        QTest::addColumn<QStringList>("avisos");
        // The second argument is the driver's text. It is the same in all these rows and appears
        // in no notice, since the engine's text takes precedence when there is one.
        auto banco = [](const QString& texto) { return Lancador([texto] { throw ErroBanco(texto, "Unable to execute Query"); }); };
        // For a foreign key the two messages stand alone; the other constraint errors add MSG77
        // with the engine's text.
        QTest::newRow("chave estrangeira: sem o texto do banco") << banco(TextoChaveEstrangeira) << QStringList{"MSG80\rMSG79"};
        QTest::newRow("chave única") << banco(TextoChaveUnica) << QStringList{"MSG78\rMSG73\rMSG77 " + TextoChaveUnica};
        QTest::newRow("validação") << banco(TextoValidacao) << QStringList{"MSG78\rMSG72\rMSG77 " + TextoValidacao};
        QTest::newRow("registro mudado") << banco("Record not found or changed by another user")
                                         << QStringList{"MSG78\rMSG74\rMSG77 Record not found or changed by another user"};
        QTest::newRow("violação de chave") << banco("Key violation") << QStringList{"MSG78\rMSG75\rMSG77 Key violation"};
        QTest::newRow("banco indisponível") << banco(TextoIndisponivel) << QStringList{"MSG71"};
        QTest::newRow("entrada e saída do banco") << banco(TextoES) << QStringList{"MSG76\rMSG77 \r\r" + TextoES};
        QTest::newRow("texto desconhecido") << banco("Dynamic SQL Error") << QStringList{"MSG81\rDynamic SQL Error"};
        // With an empty engine text, the driver's text is what the notice shows.
        QTest::newRow("sem texto do motor, o do driver")
            << Lancador([] { throw ErroBanco(QString(), "No value for parameter :X"); })
            << QStringList{"MSG81\rNo value for parameter :X"};
        // For ErroConversao the text decides the message: an invalid date gives MSG58, an invalid
        // number MSG59.
        QTest::newRow("data inválida digitada")
            << Lancador([] { throw ErroConversao("'31/02/2024' is not a valid date"); }) << QStringList{"MSG58"};
        QTest::newRow("número inválido")
            << Lancador([] { throw ErroConversao("'12a' is not a valid integer value"); }) << QStringList{"MSG59"};
        // The optional second argument names the field, and the notice gains a line with it.
        QTest::newRow("número inválido num campo")
            << Lancador([] { throw ErroConversao("'1,2,3' is not a valid floating point value", "Temperatura retal"); })
            << QStringList{"MSG59\rCampo: Temperatura retal"};
        QTest::newRow("data inválida num campo")
            << Lancador([] { throw ErroConversao("'31/02/2024' is not a valid date", "Data de nascimento"); })
            << QStringList{"MSG58\rCampo: Data de nascimento"};
        // The same wording from the database gives MSG26 and not MSG58, so the exception type is
        // considered before the text.
        QTest::newRow("data inválida vinda do banco")
            << banco("'31.02.2024' is not a valid date") << QStringList{"MSG26"};
        QTest::newRow("valor fora da faixa")
            << Lancador([] { throw ExcecaoSistema("Value out of range"); }) << QStringList{"MSG26"};
        QTest::newRow("entrada inválida")
            << Lancador([] { throw ExcecaoSistema("Invalid input value"); }) << QStringList{"MSG26"};
        QTest::newRow("comando recusado")
            << Lancador([] { throw ExcecaoSistema("Unable to execute Query"); }) << QStringList{"MSG71"};
        // Unlike "Value out of range", this text states the permitted limits, so it is kept below
        // MSG26.
        QTest::newRow("faixa permitida")
            << Lancador([] { throw ExcecaoSistema("A faixa permitida é de 1 a 9"); })
            << QStringList{"MSG26\rA faixa permitida é de 1 a 9"};
        QTest::newRow("arquivo") << Lancador([] { throw ErroArquivo("cannot write x.csv"); }) << QStringList{"MSG62"};
        QTest::newRow("arquivo do sistema")
            << Lancador([] { throw std::filesystem::filesystem_error("x", std::make_error_code(std::errc::io_error)); })
            << QStringList{"MSG62"};
        // std::overflow_error, std::underflow_error and filesystem_error all derive from
        // std::runtime_error, which ends in MSG81 below. The specific types therefore have to be
        // tested before any general treatment.
        QTest::newRow("transbordamento") << Lancador([] { throw std::overflow_error("o"); }) << QStringList{"MSG63"};
        QTest::newRow("conversão de tipo") << Lancador([] { throw std::bad_cast(); }) << QStringList{"MSG64"};
        QTest::newRow("operação inválida") << Lancador([] { throw std::domain_error("d"); }) << QStringList{"MSG65"};
        QTest::newRow("memória") << Lancador([] { throw std::bad_alloc(); }) << QStringList{"MSG66"};
        // The text contains "out of range", which gives MSG26 in an ExcecaoSistema; here the type
        // must win and give MSG68.
        QTest::newRow("faixa (tipo antes do texto)")
            << Lancador([] { throw std::out_of_range("index out of range"); }) << QStringList{"MSG68"};
        QTest::newRow("subtransbordamento") << Lancador([] { throw std::underflow_error("u"); }) << QStringList{"MSG69"};
        QTest::newRow("variante") << Lancador([] { throw std::bad_variant_access(); }) << QStringList{"MSG70"};
        // This exception only unwinds the current operation, so the expected list of notices is
        // empty.
        QTest::newRow("aborto silencioso") << Lancador([] { throw AbortoSilencioso(); }) << QStringList{};
        QTest::newRow("outra falha") << Lancador([] { throw std::runtime_error("boom"); }) << QStringList{"MSG81\rboom"};
        // The text is already written for the user and is shown as it is, without the MSG81
        // heading.
        QTest::newRow("texto para o usuário") << Lancador([] { throw ErroParaUsuario("O banco x.FDB é de uma versão mais nova."); })
                                              << QStringList{"O banco x.FDB é de uma versão mais nova."};
        // "is not a valid database" is not a value out of a field's range (MSG26): the file is named.
        QTest::newRow("arquivo que não é banco")
            << banco("file /dados/BOVITRAK_7.FDB is not a valid database")
            << QStringList{QStringLiteral("O arquivo não é um banco de dados válido ou está danificado:\r"
                                          "file /dados/BOVITRAK_7.FDB is not a valid database")};
    }
    void trataExcecaoAplicacao()
    {
        QFETCH(Lancador, lanca);
        QFETCH(QStringList, avisos);
        ServicoMensagensRoteirizado roteiro;
        try {
            lanca();
            // Without this, a row whose function throws nothing and expects no notice would pass.
            QFAIL("nothing thrown");
        } catch (const std::exception& falha) {
            TrataExcecaoAplicacao(falha);
        }
        QCOMPARE(roteiro.Avisos(), avisos);
        QCOMPARE(roteiro.Textos().size(), avisos.size());
    }

    // A login refused by a server names the server, the user and the settings file, and
    // never the password.
    void loginRecusadoNomeiaServidorEUsuario()
    {
        QTemporaryDir instalacao;
        // Must come before CaminhoArquivo, whose result depends on the program directory: the
        // settings file lies in the folder above "bin".
        DefineDiretorioPrograma(instalacao.filePath(QStringLiteral("bin")));
        {
            QFile arquivo(ConfiguracaoInstalacao::CaminhoArquivo());
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write("[banco]\nservidor=servidor.fazenda\nusuario=tecnico\nsenha=segredo123\n");
        }
        // The QFile is closed at the end of the block above, which flushes the text to disk before
        // it is read here.
        ConfiguracaoInstalacao::Carrega();
        ServicoMensagensRoteirizado roteiro;
        TrataExcecaoAplicacao(ErroBanco(QStringLiteral("Your user name and password are not defined. Ask your database "
                                                       "administrator to set up a Firebird login.")));
        // Restored before the checks, because a failed check returns at once and would leave the
        // global directory on a deleted folder.
        DefineDiretorioPrograma(QString());
        QCOMPARE(roteiro.Avisos().size(), 1);
        const QString aviso = roteiro.Avisos().constFirst();
        QVERIFY2(aviso.contains(QLatin1String("servidor.fazenda")), qPrintable(aviso));
        QVERIFY(aviso.contains(QLatin1String("\"tecnico\"")));
        QVERIFY(aviso.contains(instalacao.filePath(QStringLiteral("instalacao.ini"))));
        QVERIFY(!aviso.contains(QLatin1String("segredo123")));
    }

    void textosTraduzidos()
    {
        TMapTraducoes mapa;
        mapa.Define(TEnumLinguagem::Portugues, "MSG81", "Ocorreu um erro:");
        mapa.Define(TEnumLinguagem::Portugues, "MSG80", "Registro em uso.");
        mapa.Define(TEnumLinguagem::Portugues, "MSG79", "Exclua antes#13os dependentes.");
        // The map is installed directly, so texts can be translated while ConexaoGeral is null.
        DefineMapaTraducoes(mapa);
        ServicoMensagensRoteirizado roteiro;
        TrataExcecaoAplicacao(ExcecaoSistema("boom"));
        TrataExcecaoAplicacao(ErroBanco(TextoChaveEstrangeira));
        // The "#13" inside MSG79 becomes a line break just like the one that joins the two
        // messages.
        QCOMPARE(roteiro.Avisos(), (QStringList{"Ocorreu um erro:\rboom", "Registro em uso.\rExclua antes\ros dependentes."}));
    }

    void errosReaisDoMotor()
    {
        auto banco = m_pasta->CriaBanco("MOTOR.FDB");
        banco->ExecutaDireto("CREATE TABLE SETOR (CDSETOR INTEGER NOT NULL PRIMARY KEY)");
        // REFERENCES without a column points at the primary key of SETOR, which makes the deletion
        // below fail while the row in LOTE exists.
        banco->ExecutaDireto("CREATE TABLE LOTE (CDLOTE INTEGER NOT NULL PRIMARY KEY, CDSETOR INTEGER REFERENCES SETOR)");
        banco->ExecutaDireto("INSERT INTO SETOR VALUES (1)");
        banco->ExecutaDireto("INSERT INTO LOTE VALUES (1, 1)");
        ServicoMensagensRoteirizado roteiro;
        // Plays the part of the program's outer handler, so each failing action leaves one notice
        // and the next can run.
        auto trata = [](const std::function<void()>& acao) {
            try {
                acao();
            } catch (const std::exception& falha) {
                TrataExcecaoAplicacao(falha);
            }
        };
        trata([&] { banco->Executa("DELETE FROM SETOR WHERE CDSETOR = 1"); });
        trata([&] { banco->Executa("INSERT INTO SETOR VALUES (1)"); });
        // Opening a database file that does not exist produces the engine's I/O error, class 7.
        trata([&] {
            Conexao ausente;
            ausente.DefineBanco(m_pasta->Arquivo("NAO_EXISTE.FDB"));
            ausente.Abre();
        });
        const QStringList avisos = roteiro.Avisos();
        QCOMPARE(avisos.size(), 3);
        QCOMPARE(avisos.at(0), QStringLiteral("MSG80\rMSG79"));
        // Only the beginning is compared: the key was created without a name, so the engine's text
        // goes on with a constraint name of its own making.
        QVERIFY2(avisos.at(1).startsWith("MSG78\rMSG73\rMSG77 violation of PRIMARY or UNIQUE KEY"), qPrintable(avisos.at(1)));
        QVERIFY2(avisos.at(2).startsWith("MSG76\rMSG77 \r\rI/O error"), qPrintable(avisos.at(2)));
    }

    void bancoGeralPerdidoMostraChaveETexto()
    {
        // The map is loaded, so unknown keys are recorded; the general database is gone.
        auto geral = m_pasta->CriaBanco("GERAL_PERDIDO.FDB");
        CriaTabelasMensagens(*geral);
        ConexaoGeral = geral.get();
        CarregaTraducoes();
        // The connection is closed before its file is removed. The empty map stays loaded, so a
        // look-up still tries to record the key and fails.
        geral->Fecha();
        QFile::remove(m_pasta->Arquivo("GERAL_PERDIDO.FDB"));
        // Establishes that the look-up itself throws now; the handler below meets this failure
        // while composing its notice.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RetornaMensagem("MSG81"));

        ServicoMensagensRoteirizado roteiro;
        TrataExcecaoAplicacao(ExcecaoSistema("connection lost"));
        TrataExcecaoAplicacao(ErroBanco(TextoChaveEstrangeira));
        // The handler falls back to the bare keys and keeps the original text, so the loss of the
        // general database does not hide the first error.
        QCOMPARE(roteiro.Avisos(), (QStringList{"MSG81\rconnection lost", "MSG80\rMSG79"}));
    }

    void servicoQueFalhaNaoEscapa()
    {
        struct ServicoQuebrado : ServicoMensagensRoteirizado {
            // Makes the display of the notice fail, the last step the handler takes.
            void ExibeAviso(const QString&) override { throw std::runtime_error("no screen"); }
        } quebrado;
        // There is nothing to compare here: the test passes if no exception leaves these calls.
        TrataExcecaoAplicacao(ExcecaoSistema("x"));
        TrataExcecaoAplicacao(ErroBanco(TextoChaveEstrangeira));
        try {
            // An int is not a std::exception, so it can be reached only through catch (...).
            throw 42;
        } catch (...) {
            // Takes no argument and works on the exception being handled, so it must be called
            // inside a catch block.
            TrataExcecaoAtual();
        }
    }

    void trataViolacaoTerminaEmAbortoSilencioso()
    {
        ServicoMensagensRoteirizado roteiro;
        // The notice is shown first and AbortoSilencioso thrown afterwards. An outer
        // TrataExcecaoAplicacao shows nothing for that type, so the user sees the message once.
        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, TrataViolacaoChaveEstrangeira(TextoChaveEstrangeira));
        QCOMPARE(roteiro.Avisos(), QStringList{"MSG80\rMSG79"});
    }
};

QTEST_MAIN(tst_TrataExcecao)
#include "tst_TrataExcecao.moc"
