/*
 * Exercises the connection class and its transaction guard against a Firebird database file in a
 * temporary folder, and against local sockets that listen but never answer. One connection,
 * m_banco, is opened before the first test and shared; table T is emptied before each test
 * function and data row, so the tests can reuse the same keys. Tests about opening, cloning,
 * handing over or failing build connections of their own beside it. What a guard or a callback did
 * is judged from outside, by counting rows, callback calls or attachments once the transaction or
 * connection has ended.
 */
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "support/PastaDadosTemporaria.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class tst_Conexao : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta because members are destroyed in reverse order: the connection goes
    // first, then the folder object that its database file came from.
    std::unique_ptr<Conexao> m_banco;

    // Counts through m_banco itself, so inside an open transaction it would also see rows not yet
    // committed; the tests call it after their guards have ended. COUNT(*) yields one row even for
    // an empty table, which is why the result of next() is not checked.
    int ContaLinhas()
    {
        QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM T"));
        q.next();
        return q.value(0).toInt();
    }

private slots:
    // A server that accepts the connection and never answers: the connection gives up
    // after its time-out with the engine's reason, instead of waiting minutes.
    void servidorQueNaoRespondeEsgotaOTempo()
    {
        // A plain blocking socket will do here, since the test never calls accept: the kernel
        // completes the handshake and keeps the client in the backlog.
        const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(escuta >= 0);
        // Zero-initialised, so the port is 0 and bind lets the kernel choose a free one. No fixed
        // port can then collide with a server already running on the machine.
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
        QCOMPARE(::listen(escuta, 8), 0); // the kernel accepts; nobody ever answers
        // In and out argument: getsockname needs the room available on entry and writes back the
        // size used. The call replaces port 0 in endereco with the one the kernel chose.
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);

        Conexao conexao(QStringLiteral("Mudo"));
        conexao.DefineServidor(QStringLiteral("127.0.0.1/%1").arg(ntohs(endereco.sin_port)));
        // The path is only needed to make the request complete; no server reads it, so the file
        // need not exist.
        conexao.DefineBanco(QStringLiteral("/dados/BOVITRAK_GERAL.FDB"));
        conexao.DefineTempoLimiteConexao(2);
        QElapsedTimer relogio;
        relogio.start();
        // A flag and a hand-written try are used, not QVERIFY_THROWS_EXCEPTION, because the caught
        // error's text has to be examined as well.
        bool falhou = false;
        try {
            conexao.Abre();
        } catch (const ErroBanco& erro) {
            falhou = true;
            QVERIFY2(!erro.TextoBanco().isEmpty(), qPrintable(erro.TextoDriver()));
        }
        ::close(escuta);
        // QVERIFY returns from the function when it fails, so the checks on the outcome come after
        // the listening socket has been closed.
        QVERIFY(falhou);
        QVERIFY(!conexao.Conectado());
        // Bounded by the time-out, far below the engine's own three minutes.
        QVERIFY2(relogio.elapsed() < 60000, qPrintable(QString::number(relogio.elapsed())));
    }

    // A user name is measured as the engine measures it, in bytes of UTF-8, and one that is
    // too long is refused before any connection is tried: the embedded engine refuses it,
    // and a server may even fail on it. Here a server that would be reached sees nothing.
    void usuarioLongoEmBytesRecusadoAntesDeConectar_data()
    {
        // The rows lie on both sides of the limit of 31 bytes; aceito tells whether the name may
        // go out to the server.
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("aceito");
        // U+00E3 takes two bytes in UTF-8, so 31 characters make 62 bytes: a limit counted in
        // characters would let this name through.
        QTest::newRow("31 letras acentuadas") << QString(31, QChar(0xE3)) << false;
        // 16 x 2 = 32 bytes, one over the limit with only half as many characters.
        QTest::newRow("16 letras acentuadas") << QString(16, QChar(0xE9)) << false;
        // Plain ASCII, one byte a letter: 32 bytes, refused by either way of counting.
        QTest::newRow("32 letras") << QString(32, u'u') << false;
        // 15 x 2 + 1 = 31 bytes, exactly the limit, so this is the longest name that must still be
        // accepted.
        QTest::newRow("15 acentuadas e uma letra") << (QString(15, QChar(0xE9)) + u'a') << true;
    }
    void usuarioLongoEmBytesRecusadoAntesDeConectar()
    {
        QFETCH(QString, usuario);
        QFETCH(bool, aceito);
        // Non-blocking because of the accept further down: in the refused rows no client is
        // waiting, and a blocking accept would hang the test there.
        const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(escuta >= 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
        QCOMPARE(::listen(escuta, 8), 0);
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);

        Conexao conexao(QStringLiteral("Usuario"));
        conexao.DefineServidor(QStringLiteral("127.0.0.1/%1").arg(ntohs(endereco.sin_port)));
        conexao.DefineBanco(QStringLiteral("/dados/BOVITRAK_GERAL.FDB"));
        conexao.DefineUsuario(usuario);
        // The accepted row has to sit through this time-out, as nobody answers it, so it is kept
        // as short as possible.
        conexao.DefineTempoLimiteConexao(1);
        QString falha;
        // The two catches tell the outcomes apart: a refused name comes as ErroParaUsuario and
        // fills falha, while a name that was sent ends in ErroBanco and leaves falha empty.
        try {
            conexao.Abre();
        } catch (const ErroParaUsuario& erro) {
            falha = erro.Mensagem();
        } catch (const ErroBanco&) {
            // the server that never answers: the name went out
        }
        // What reached the server: a connection waiting to be accepted.
        const int aceita = ::accept(escuta, nullptr, nullptr);
        // The kernel queues a finished handshake without any help from the program, so a client
        // that has already given up is still found here. With an empty queue accept returns -1 at
        // once.
        const bool chegou = aceita >= 0;
        if (chegou)
            ::close(aceita);
        ::close(escuta);
        // Both directions are checked: a good name must reach the socket and give no user message,
        // a long one must give the message and leave the queue empty.
        QCOMPARE(chegou, aceito);
        QCOMPARE(falha.isEmpty(), aceito);
        if (!aceito)
            QVERIFY2(falha.contains(QLatin1String("bytes")) && falha.contains(QLatin1String("31")), qPrintable(falha));
    }

    // Qt Test runs this once before the first test, wherever it stands among the slots, so the
    // socket tests above also run after it.
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        // Checked before the database is created, since the file is to be placed in this folder.
        QVERIFY(m_pasta->Valida());
        m_banco = m_pasta->CriaBanco(QStringLiteral("TESTE.FDB"));
        m_banco->ExecutaDireto(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60))"));
    }

    // Runs before every test function and every data row. Without it the second row of a test that
    // inserts ID 1 would break the primary key. Other tables, such as NN and DUP, are not touched
    // here.
    void init() { m_banco->ExecutaDireto(QStringLiteral("DELETE FROM T")); }

    // Each text holds something that would be misread if it were pasted into the statement:
    // quotes, letters outside ASCII, the LIKE wildcards, and a word that looks like a placeholder
    // of the very INSERT it is bound to.
    void textoRoundTripComoParametro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("aspas") << QStringLiteral("D'Ávila \"o velho\"");
        QTest::newRow("acentos") << QStringLiteral("São João da Conceição");
        QTest::newRow("porcento") << QStringLiteral("100% prenhe_");
        QTest::newRow("dois-pontos") << QStringLiteral("lote :NOME 1");
    }
    void textoRoundTripComoParametro()
    {
        QFETCH(QString, texto);
        // The placeholder is :nome and the key NOME; the next query pairs :N with n. Names are
        // therefore matched without regard to case.
        m_banco->Executa(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, :nome)"), {{QStringLiteral("NOME"), texto}});
        // Lets the engine do the comparison: the row is found only if the text arrives the same in
        // a WHERE as in the INSERT. Reading it back then shows that the way out keeps it too.
        QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT ID FROM T WHERE NOME = :N"), {{QStringLiteral("n"), texto}});
        QVERIFY(q.next());
        QSqlQuery r = m_banco->Consulta(QStringLiteral("SELECT NOME FROM T WHERE ID = 1"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), texto);
    }

    // A name used twice takes its value from a single entry, and a name without an entry is an
    // error, not a silent NULL.
    void parametroRepetidoEAusente()
    {
        m_banco->Executa(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)"),
                         {{QStringLiteral("ID"), 7}, {QStringLiteral("NOME"), QStringLiteral("x")}});
        // With ID 7 stored and bound to both places, 7 = 7 or 7 = 7 + 0 holds and the count is 1.
        // If only the first place were filled the statement could not run as meant.
        QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = :ID OR ID = :ID + 0"),
                                        {{QStringLiteral("ID"), 7}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // Nothing is passed for :FALTA. Raising here keeps a DELETE from running with a condition
        // the caller did not complete.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, m_banco->Executa(QStringLiteral("DELETE FROM T WHERE ID = :FALTA")));
    }

    // Qt's driver sends the type's zero (0, '', 17/11/1858) for a null parameter that
    // the engine describes as not nullable; the connection must let the engine see NULL.
    void nuloChegaAoBancoComoNulo_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("nulo");
        // A typed null: the variant is null but still knows that it is an int, which is the case
        // where a driver could send 0 in its place.
        QTest::newRow("inteiro") << "I" << QVariant(QMetaType::fromType<int>());
        QTest::newRow("data") << "D" << QVariant(QDate());
        QTest::newRow("texto") << "S" << QVariant(QString());
        // A variant with neither type nor value must be handled as NULL as well, so the code
        // cannot rely on the variant's type to recognise nulls.
        QTest::newRow("inválido") << "I" << QVariant();
    }
    void nuloChegaAoBancoComoNulo()
    {
        QFETCH(QString, coluna);
        QFETCH(QVariant, nulo);
        // RECREATE drops the table left by the previous data row before making it again, so the
        // count of zero below starts from an empty table.
        m_banco->ExecutaDireto(QStringLiteral("RECREATE TABLE NN (I INTEGER NOT NULL, D DATE NOT NULL, "
                                              "S VARCHAR(10) NOT NULL, OPC INTEGER)"));
        QVariantMap valores{{QStringLiteral("I"), 1}, {QStringLiteral("D"), QDate(2024, 5, 1)},
                            {QStringLiteral("S"), QStringLiteral("x")}};
        // Inserting into the map replaces the valid value under that key, so exactly one of the
        // three columns is null and the refusal can only come from it.
        valores.insert(coluna, nulo);
        try {
            m_banco->Executa(QStringLiteral("INSERT INTO NN (I, D, S) VALUES (:I, :D, :S)"), valores);
            QFAIL("a null in a NOT NULL column was accepted");
        } catch (const ErroBanco& erro) {
            // "validation error" is Firebird's wording for a NULL in a NOT NULL column; another
            // failure, such as a syntax error, would not satisfy the test.
            QVERIFY2(erro.TextoBanco().contains(QStringLiteral("validation error")), qPrintable(erro.TextoBanco()));
        }
        QSqlQuery conta = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM NN"));
        QVERIFY(conta.next());
        QCOMPARE(conta.value(0).toInt(), 0);

        // In a nullable column it is stored as NULL; compared with a NOT NULL column it matches nothing.
        m_banco->Executa(QStringLiteral("INSERT INTO NN (I, D, S, OPC) VALUES (0, :D, '', :OPC)"),
                         {{QStringLiteral("D"), QDate(2024, 5, 1)}, {QStringLiteral("OPC"), QVariant()}});
        QSqlQuery opc = m_banco->Consulta(QStringLiteral("SELECT OPC FROM NN"));
        QVERIFY(opc.next());
        QVERIFY(opc.value(0).isNull());
        // The stored row has I = 0 on purpose. If the null were sent as the type's zero, 0 = 0
        // would match and the count would be 1; a comparison with NULL is unknown, so it must be
        // 0.
        QSqlQuery onde = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM NN WHERE I = :X OR I = :X"),
                                           {{QStringLiteral("X"), QVariant(QMetaType::fromType<int>())}});
        QVERIFY(onde.next());
        QCOMPARE(onde.value(0).toInt(), 0);
        // The same characters occur inside a quoted literal and as a placeholder. Only the second
        // may be replaced; the literal must come back as the text :X. RDB$DATABASE is used because
        // it holds exactly one row.
        QSqlQuery literal = m_banco->Consulta(QStringLiteral("SELECT ':X' FROM RDB$DATABASE WHERE :X IS NULL"),
                                              {{QStringLiteral("X"), QVariant()}});
        QVERIFY(literal.next());
        QCOMPARE(literal.value(0).toString().trimmed(), QStringLiteral(":X"));
    }

    // One statement a shape: the same final text runs again with new values, a null
    // value makes another text (and still reaches the engine as NULL).
    void comandosPreparadosPorTextoFinal()
    {
        // Keeps a reference to the shared connection, which is closed and opened again further
        // down while this object lives on.
        Conexao::ComandosPreparados comandos(*m_banco);
        const QString insere = QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
        // Odd numbers send a null name and even ones a text such as n2, so the six calls alternate
        // between two final texts. Each call reports one row inserted.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(comandos.Executa(insere, {{QStringLiteral("ID"), i},
                                               {QStringLiteral("NOME"), i % 2 ? QString() : QStringLiteral("n%1").arg(i)}}),
                     1);
        // Two kept statements after six calls: one with the name as a parameter and one with NULL
        // in its place.
        QCOMPARE(comandos.Quantidade(), 2);
        QStringList lidos;
        {
            // The inner block ends the query, and with it its cursor on T, before the updates that
            // follow. COALESCE shows a stored NULL as '-', which tells it from an empty text.
            QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT ID, COALESCE(NOME, '-') FROM T ORDER BY ID"));
            while (q.next())
                lidos << q.value(0).toString() + u'=' + q.value(1).toString();
        }
        QCOMPARE(lidos, (QStringList{"1=-", "2=n2", "3=-", "4=n4", "5=-", "6=n6"}));

        // The number of rows touched, none included.
        const QString altera = QStringLiteral("UPDATE T SET NOME = :NOME WHERE ID = :ID");
        // No row has ID 99, so the statement succeeds with 0; touching nothing is not an error.
        QCOMPARE(comandos.Executa(altera, {{QStringLiteral("NOME"), QStringLiteral("x")}, {QStringLiteral("ID"), 99}}), 0);
        QCOMPARE(comandos.Executa(altera, {{QStringLiteral("NOME"), QStringLiteral("x")}, {QStringLiteral("ID"), 3}}), 1);
        // Of the IDs 1 to 6, the rows 5 and 6 are above 4, hence 2.
        QCOMPARE(comandos.Executa(QStringLiteral("DELETE FROM T WHERE ID > :ID"), {{QStringLiteral("ID"), 4}}), 2);

        // A failure is raised with the statement, and the kept statement stays usable.
        try {
            // ID 1 is still there from the loop, so the primary key refuses this row.
            comandos.Executa(insere, {{QStringLiteral("ID"), 1}, {QStringLiteral("NOME"), QStringLiteral("dup")}});
            QFAIL("a duplicate key was accepted");
        } catch (const ErroBanco& erro) {
            // The error carries the text the caller passed, with its named placeholders, not the
            // final text made from it.
            QCOMPARE(erro.Comando(), insere);
        }
        // The null goes into the primary key, so the engine must refuse it through the prepared
        // path just as it does through the plain one.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, comandos.Executa(insere, {{QStringLiteral("ID"), QVariant()},
                                                                      {QStringLiteral("NOME"), QStringLiteral("n")}}));
        // Same shape as the duplicate insert that failed, now with a free key: the failure must
        // not have spoilt the kept statement.
        QCOMPARE(comandos.Executa(insere, {{QStringLiteral("ID"), 7}, {QStringLiteral("NOME"), QStringLiteral("n7")}}), 1);

        // Statements prepared before the connection closed are prepared again.
        m_banco->Fecha();
        // A prepared statement belongs to the attachment it was made on, so after this pair the
        // old ones can no longer be run.
        m_banco->Abre();
        QCOMPARE(comandos.Executa(insere, {{QStringLiteral("ID"), 8}, {QStringLiteral("NOME"), QStringLiteral("n8")}}), 1);
        // The count drops to 1: the statements of the old attachment were discarded, and only the
        // one just prepared is held.
        QCOMPARE(comandos.Quantidade(), 1);
        QSqlQuery conta = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID IN (7, 8)"));
        QVERIFY(conta.next());
        QCOMPARE(conta.value(0).toInt(), 2);
    }

    // The engine's message and the failed statement must both travel with the exception, so that a
    // log can show what was run and why it was refused.
    void erroCarregaTextoDoBanco()
    {
        try {
            m_banco->Executa(QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE"));
            QFAIL("no exception");
        } catch (const ErroBanco& erro) {
            QVERIFY2(erro.TextoBanco().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")), qPrintable(erro.TextoBanco()));
            QVERIFY(erro.Comando().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")));
        }
    }

    void guardaConfirmaEDesfaz()
    {
        {
            // The braces matter: the transaction of a guard that was not confirmed ends in its
            // destructor, so each guard needs its own scope before the state is checked.
            TransacaoGuard guarda(*m_banco);
            QVERIFY(guarda.Iniciou());
            QVERIFY(m_banco->EmTransacao());
            m_banco->Executa(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
            guarda.Confirma();
        }
        QVERIFY(!m_banco->EmTransacao());
        {
            TransacaoGuard guarda(*m_banco);
            m_banco->Executa(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        } // no Confirma: rolled back
        QVERIFY(!m_banco->EmTransacao());
        // Only ID 1 was confirmed; ID 2 went with its guard.
        QCOMPARE(ContaLinhas(), 1);
    }

    // The expected count depends on the outer guard alone: both rows stay or both go, whatever the
    // inner one did.
    void guardaAninhadaNaoTocaTransacaoExterna_data()
    {
        QTest::addColumn<bool>("internaLanca");
        QTest::addColumn<bool>("externaConfirma");
        QTest::addColumn<int>("linhasEsperadas");
        QTest::newRow("interna confirma, externa confirma") << false << true << 2;
        QTest::newRow("interna confirma, externa desfaz") << false << false << 0;
        QTest::newRow("interna lança, externa confirma") << true << true << 2;
        QTest::newRow("interna lança, externa desfaz") << true << false << 0;
    }
    void guardaAninhadaNaoTocaTransacaoExterna()
    {
        QFETCH(bool, internaLanca);
        QFETCH(bool, externaConfirma);
        QFETCH(int, linhasEsperadas);
        // What the inner writer asks to run at the end hears the outer transaction's end.
        QList<bool> fins;
        {
            TransacaoGuard externa(*m_banco);
            m_banco->Executa(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
            try {
                TransacaoGuard interna(*m_banco);
                // The outer guard has already begun the transaction, so the inner one joins it and
                // owns nothing to end.
                QVERIFY(!interna.Iniciou());
                m_banco->AoTerminarTransacao([&fins](bool confirmada) { fins.append(confirmada); });
                m_banco->Executa(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
                // Thrown after the insert, so row 2 is already part of the outer transaction. That
                // is why an inner failure with an outer commit still leaves 2 rows.
                if (internaLanca)
                    throw ErroBanco(QStringLiteral("falha simulada"));
                interna.Confirma();
            } catch (const ErroBanco&) {
            }
            // The inner guard neither committed nor rolled back.
            QVERIFY(m_banco->EmTransacao());
            QVERIFY(fins.isEmpty());
            if (externaConfirma)
                externa.Confirma();
        }
        QVERIFY(!m_banco->EmTransacao());
        QCOMPARE(ContaLinhas(), linhasEsperadas);
        // Called once, with the fate of the outer transaction, although it was registered under
        // the inner guard.
        QCOMPARE(fins, QList<bool>{externaConfirma});
        // Outside a transaction it runs at once; a later transaction does not run it again.
        m_banco->AoTerminarTransacao([&fins](bool confirmada) { fins.append(confirmada); });
        QCOMPARE(fins.size(), 2);
        {
            TransacaoGuard outra(*m_banco);
            outra.Confirma();
        }
        QCOMPARE(fins.size(), 2);
    }

    // A commit can fail by itself. This checks that the guard then leaves no transaction open,
    // reports the rollback to the callback, and that the connection goes on working without being
    // reopened.
    void erroDeDDLSoNoCommit()
    {
        // Made before the guard starts, so the table and its duplicate values are already
        // committed when the constraint is added.
        m_banco->ExecutaDireto(QStringLiteral("CREATE TABLE DUP (A INTEGER)"));
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO DUP VALUES (1)"));
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO DUP VALUES (1)"));

        TransacaoGuard guarda(*m_banco);
        QList<bool> fins;
        m_banco->AoTerminarTransacao([&fins](bool confirmada) { fins.append(confirmada); });
        // The statement itself is accepted; Firebird checks the rows when it commits.
        m_banco->ExecutaDireto(QStringLiteral("ALTER TABLE DUP ADD CONSTRAINT UQ_DUP UNIQUE (A)"));
        bool lancou = false;
        try {
            guarda.Confirma();
        } catch (const ErroBanco& erro) {
            lancou = true;
            QVERIFY2(!erro.TextoBanco().isEmpty(), qPrintable(erro.TextoDriver()));
        }
        QVERIFY(lancou);
        QCOMPARE(fins, QList<bool>{false});
        QVERIFY(!m_banco->EmTransacao());
        QVERIFY(m_banco->Conectado());

        // The connection is usable and the constraint was not created.
        m_banco->ExecutaDireto(QStringLiteral("INSERT INTO DUP VALUES (1)"));
        // Two rows from the start and one more equal value, 3 in all; a unique constraint in force
        // would have refused the third.
        QSqlQuery q = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM DUP"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        // The failed guard is still in scope here. A new guard can begin and commit all the same,
        // because the failed Confirma already ended its transaction.
        TransacaoGuard outra(*m_banco);
        m_banco->Executa(QStringLiteral("INSERT INTO T (ID) VALUES (9)"));
        outra.Confirma();
        QCOMPARE(ContaLinhas(), 1);

        // Nothing of the failed transaction holds the table: new DDL on it commits.
        TransacaoGuard ddl(*m_banco);
        m_banco->ExecutaDireto(QStringLiteral("ALTER TABLE DUP ADD B INTEGER"));
        ddl.Confirma();
        // Firebird lists its own background attachments too, and the flag leaves those out. A
        // count of 1 means that recovering from the failure did not leave a second connection
        // behind.
        QSqlQuery ligacoes = m_banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        QVERIFY(ligacoes.next());
        QCOMPARE(ligacoes.value(0).toInt(), 1);
    }

    void aposConectarQueFalhaDeixaFechada()
    {
        Conexao c(QStringLiteral("Falha"));
        c.DefineBanco(m_pasta->Arquivo(QStringLiteral("TESTE.FDB")));
        int chamadas = 0;
        // The handler runs after the attachment is made. If it throws, the error must reach the
        // caller of Abre and the connection must not stay half open.
        c.DefineAposConectar([&](Conexao&) {
            ++chamadas;
            throw ErroBanco(QStringLiteral("upgrade falhou"));
        });
        QVERIFY_THROWS_EXCEPTION(ErroBanco, c.Abre());
        QCOMPARE(chamadas, 1);
        QVERIFY(!c.Conectado());
    }

    // A missing file has to be an error: opening must not create an empty database in its place.
    void abrirArquivoInexistenteLanca()
    {
        Conexao c;
        c.DefineBanco(m_pasta->Arquivo(QStringLiteral("NAO_EXISTE.FDB")));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, c.Abre());
        QVERIFY(!c.Conectado());
    }

    void cloneTemNomeProprioEMesmoBanco()
    {
        auto a = m_banco->Clona();
        auto b = m_banco->Clona();
        // Qt registers database connections by name, so two clones under one name would get in
        // each other's way.
        QVERIFY(a->Nome() != b->Nome());
        QVERIFY(a->Nome() != m_banco->Nome());
        QCOMPARE(a->Banco(), m_banco->Banco());
        a->Abre();
        b->Abre();
        QVERIFY(a->Conectado() && b->Conectado());
    }

    // A connection opened on another thread and given over to this one is taken over as it
    // is: one attachment, usable here, the after-connect handler run; the giver is left
    // closed. One that does not fit (another database or user, or not given over) is not.
    void assumeAberturaDeOutraThread_data()
    {
        // diferenca names the one thing that is spoilt in that row; the empty one is the case that
        // fits.
        QTest::addColumn<QString>("diferenca");
        QTest::addColumn<bool>("assume");
        QTest::newRow("mesmos dados") << QString() << true;
        QTest::newRow("outro banco") << QStringLiteral("banco") << false;
        QTest::newRow("outro usuario") << QStringLiteral("usuario") << false;
        QTest::newRow("nao passada") << QStringLiteral("thread") << false;
    }
    void assumeAberturaDeOutraThread()
    {
        QFETCH(QString, diferenca);
        QFETCH(bool, assume);
        // Counts the attachments as the engine sees them, through m_banco, so the result does not
        // rest on what the connection objects say about themselves.
        auto anexacoes = [this] {
            QSqlQuery q = m_banco->Consulta(
                QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
            q.next();
            return q.value(0).toInt();
        };
        const int antes = anexacoes();
        std::unique_ptr<Conexao> doadora;
        QThread* aqui = QThread::currentThread();
        // Joined at once, so the locals captured by reference outlive the thread and doadora is
        // complete when this thread goes on.
        std::thread([&] {
            doadora = m_banco->Clona();
            doadora->Abre();
            QSqlQuery q = doadora->Consulta(QStringLiteral("SELECT COUNT(*) FROM T"));
            q.next();
            // Called on the worker, which owns the connection: the owner has to give it away. The
            // row that skips this leaves it owned by a thread that has ended.
            if (diferenca != QLatin1String("thread"))
                doadora->PassaParaThread(aqui);
        }).join();
        QCOMPARE(anexacoes(), antes + 1);

        Conexao c(QStringLiteral("Assume"));
        // OUTRO.FDB need not exist: the different path alone must make the takeover fail, before
        // anything is opened.
        c.DefineBanco(diferenca == QLatin1String("banco") ? m_pasta->Arquivo(QStringLiteral("OUTRO.FDB")) : m_banco->Banco());
        c.DefineUsuario(diferenca == QLatin1String("usuario") ? QStringLiteral("OUTRO") : m_banco->Usuario());
        int chamadas = 0;
        c.DefineAposConectar([&](Conexao&) { ++chamadas; });
        // Qt warns when a connection is used from the wrong thread. Announcing the message keeps
        // it out of the output, and the test fails if it does not come.
        if (diferenca == QLatin1String("thread"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not belong to the calling thread")));
        QCOMPARE(c.AssumeAbertura(*doadora), assume);
        // A refusal must leave no trace on the receiver: still closed, handler not run, so the
        // caller can open it in the normal way.
        if (!assume) {
            QVERIFY(!c.Conectado());
            QCOMPARE(chamadas, 0);
            if (diferenca == QLatin1String("thread"))
                std::thread([&] { doadora.reset(); }).join(); // closed where it belongs
            return;
        }
        QVERIFY(c.Conectado());
        QVERIFY(!doadora->Conectado());
        QCOMPARE(chamadas, 1);
        // Destroying the giver must not close the attachment it no longer holds, as the next count
        // shows.
        doadora.reset();
        QCOMPARE(anexacoes(), antes + 1); // the same attachment, now this thread's
        {
            TransacaoGuard transacao(c);
            c.Executa(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'assumida')"));
            transacao.Confirma();
        }
        // Written through c and counted through m_banco: the commit on the attachment taken over
        // is visible to another connection.
        QCOMPARE(ContaLinhas(), 1);
        c.Fecha();
        // Back to the starting number after a single Fecha, so giver and receiver shared one
        // attachment between them.
        QCOMPARE(anexacoes(), antes);
    }
};

// Makes a main with a QCoreApplication only, since nothing here needs a display. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Conexao)
#include "tst_Conexao.moc"
