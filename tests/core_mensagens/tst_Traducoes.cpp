/*
 * Tests the translation texts against a real temporary database: loading them into a map in
 * memory, looking a key up, falling back to Portuguese or to the key itself, and recording unknown
 * keys. RetornaMensagem takes no connection; it works with the map, the current language and the
 * global ConexaoGeral, which initTestCase sets. Before each test, init empties both tables, stores
 * a fixed set of texts and reloads the map, so a test that writes rows directly has to call
 * CarregaTraducoes before looking them up. Other tests cover background threads and the saved
 * language.
 */
#include "core/db/ConexoesAtuais.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "support/LinhasBanco.h"
#include "support/PastaDadosTemporaria.h"
#include "support/TabelasMensagens.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>

namespace {

struct Texto {
    QString identificador;
    int linguagem;
    QString texto;
};

} // namespace

class tst_Traducoes : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta so that it is destroyed first: the database is closed before its
    // folder is removed.
    std::unique_ptr<Conexao> m_geral;
    // Serves both tables and is not reset by init. Starting from 1000, the first text ever stored
    // gets identifier 1001 and translation 1002.
    int m_proximoCodigo = 1000;

    // Stores texts in the general database the way the upgrade scripts do.
    void Grava(const QList<Texto>& textos)
    {
        for (const Texto& t : textos) {
            // A missing identifier yields an invalid value, which toInt turns into 0; codes start
            // above 1000, so 0 can stand for "not there yet". The comparison respects letter case.
            int codigo = ConsultaValor(*m_geral, "IDENTIFICADORTRADUCAO", "CDIDENTIFICADORTRADUCAO",
                                       "IDENTIFICADORTEXTO = :I", {{"I", t.identificador}})
                             .toInt();
            if (codigo == 0) {
                codigo = ++m_proximoCodigo;
                m_geral->Executa("INSERT INTO IDENTIFICADORTRADUCAO VALUES (:C, :I)", {{"C", codigo}, {"I", t.identificador}});
            }
            m_geral->Executa("INSERT INTO TRADUCAO VALUES (:T, :C, :L, :X)",
                             {{"T", ++m_proximoCodigo}, {"C", codigo}, {"L", t.linguagem}, {"X", t.texto}});
        }
    }

    // Returns the first column of the first row, so it suits COUNT queries, which yield exactly
    // one row.
    int Conta(const QString& sql, const QVariantMap& parametros = {})
    {
        QSqlQuery q = m_geral->Consulta(sql, parametros);
        q.next();
        return q.value(0).toInt();
    }

    // Counts the translation rows of a key, one per language stored, ignoring letter case. The
    // argument must be in the stored, normalised form, such as "N_da_fêmea\\:"; an identifier
    // without translations counts as 0.
    int LinhasDoIdentificador(const QString& identificador)
    {
        return Conta("SELECT COUNT(*) FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I ON "
                     "I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO WHERE UPPER(I.IDENTIFICADORTEXTO) = UPPER(:I)",
                     {{"I", identificador}});
    }

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_geral = m_pasta->CriaBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
        CriaTabelasMensagens(*m_geral);
        // The global is a plain pointer; m_geral keeps the ownership, and cleanupTestCase clears
        // the pointer before the connection goes.
        ConexaoGeral = m_geral.get();
    }

    void init()
    {
        // Translations go before the identifiers they refer to.
        m_geral->ExecutaDireto("DELETE FROM TRADUCAO");
        m_geral->ExecutaDireto("DELETE FROM IDENTIFICADORTRADUCAO");
        DefineIdiomaAtual(TEnumLinguagem::Portugues);
        // The set gives seven keys with a Portuguese row and three with an English one. MSG20 has
        // a blank Portuguese text and a row of the unknown language 9; "Só_inglês" lacks
        // Portuguese. Several tests rely on these counts, so a row added here changes their
        // expected numbers.
        Grava({
            {"MSG10", 0, "Primeira frase.#13Segunda frase.#13Terceira."},
            {"MSG10", 1, "First sentence."},
            {"MSG11", 0, "Texto com %s"},
            {"Data_inicial", 0, "Data inicial"},
            {"Data_inicial", 1, "Start date"},
            {"N_lote", 0, "Número do lote"},
            {"Hora\\:", 0, "Hora:"},
            {"Situação", 0, "Situação do animal"},
            {"MSG20", 0, "   "},
            {"MSG20", 9, "língua que não existe"},
            {"Só_inglês", 1, "English only"},
        });
        CarregaTraducoes();
    }

    // One read gives the map and the keys that have a Portuguese text, counted as the
    // engine counts them (TRIM removes spaces only; a null text has none), whatever the
    // order of the rows of a key.
    void leTraducoesDizAsChavesComTextoPortugues()
    {
        // Each row is one edge of "has a text": a tab counts, null does not, MSG32 has an empty
        // row before a filled one, and msg33 must come out in upper case.
        Grava({
            {"MSG30", 0, "\t"},
            {"MSG31", 0, QString()},
            {"MSG32", 0, ""},
            {"MSG32", 0, "texto"},
            {"msg33", 0, "minúsculas"},
            {"MSG34", 1, "só inglês"},
            {"MSG35", 0, " x "},
        });
        // The engine's own answer to the same question is the reference, so a difference between
        // its TRIM and the program's notion of blank shows up here.
        QSet<QString> doMotor;
        {
            QSqlQuery q = m_geral->Consulta("SELECT I.IDENTIFICADORTEXTO FROM IDENTIFICADORTRADUCAO I "
                                            "JOIN TRADUCAO T ON T.CDIDENTIFICADORTRADUCAO = I.CDIDENTIFICADORTRADUCAO "
                                            "WHERE T.LINGUAGEM = 0 AND TRIM(T.TEXTOTRADUZIDO) <> ''");
            while (q.next())
                doMotor.insert(q.value(0).toString().toUpper());
        }
        const TTraducoesLidas lidas = LeTraducoes(*m_geral);
        QCOMPARE(lidas.chavesComTextoPortugues, doMotor);
        for (const char* chave : {"MSG30", "MSG32", "MSG33", "MSG35", "MSG10"})
            QVERIFY2(lidas.chavesComTextoPortugues.contains(QString::fromUtf8(chave)), chave);
        for (const char* chave : {"MSG31", "MSG34", "MSG20"})
            QVERIFY2(!lidas.chavesComTextoPortugues.contains(QString::fromUtf8(chave)), chave);
        // The map is the one CarregaTraducoes makes.
        QCOMPARE(lidas.mapa.Texto(TEnumLinguagem::Ingles, "MSG10"), std::optional<QString>("First sentence."));
        QCOMPARE(lidas.mapa.Texto(TEnumLinguagem::Portugues, "MSG33"), std::optional<QString>("minúsculas"));
        // The map also counts keys whose Portuguese text is blank or null. Here that makes 12:
        // seven from init plus MSG30, MSG31, MSG32, MSG33 and MSG35, with the two rows of MSG32
        // counted once.
        QCOMPARE(lidas.mapa.Quantidade(TEnumLinguagem::Portugues), Conta("SELECT COUNT(DISTINCT UPPER(I.IDENTIFICADORTEXTO)) "
                                                                         "FROM IDENTIFICADORTRADUCAO I JOIN TRADUCAO T ON "
                                                                         "T.CDIDENTIFICADORTRADUCAO = I.CDIDENTIFICADORTRADUCAO "
                                                                         "WHERE T.LINGUAGEM = 0"));
    }

    void cleanupTestCase()
    {
        LiberaTraducoes();
        ConexaoGeral = nullptr;
    }

    void normalizaIdentificador_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("normalizada");
        QTest::newRow("blanks") << "Data inicial" << "Data_inicial";
        // The ordinal sign is removed and the blank becomes an underscore.
        QTest::newRow("ordinal") << "Nº lote" << "N_lote";
        QTest::newRow("dois-pontos") << "Hora:" << "Hora\\:";
        QTest::newRow("caixa mantida") << "Total de registros:" << "Total_de_registros\\:";
    }
    void normalizaIdentificador()
    {
        QFETCH(QString, chave);
        QFETCH(QString, normalizada);
        QCOMPARE(NormalizaIdentificador(chave), normalizada);
    }

    void retornaMensagem_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("#13 vira quebra, todas as vezes")
            << 0 << "MSG10" << "Primeira frase.\rSegunda frase.\rTerceira.";
        QTest::newRow("caixa ignorada") << 0 << "msg10" << "Primeira frase.\rSegunda frase.\rTerceira.";
        // The key becomes DATA_INICIAL and then matches Data_inicial, since letter case is
        // ignored.
        QTest::newRow("legenda normalizada") << 0 << "DATA INICIAL" << "Data inicial";
        QTest::newRow("ordinal removido") << 0 << "Nº lote" << "Número do lote";
        QTest::newRow("dois-pontos") << 0 << "hora:" << "Hora:";
        QTest::newRow("acentos em maiúsculas") << 0 << "SITUAÇÃO" << "Situação do animal";
        QTest::newRow("argumento fica para quem chama") << 0 << "MSG11" << "Texto com %s";
        // Three spaces are stored for MSG20; a blank text is treated as missing, so the user sees
        // the key and not an empty box.
        QTest::newRow("texto em branco devolve a chave") << 0 << "MSG20" << "MSG20";
        QTest::newRow("outro idioma") << 1 << "Data inicial" << "Start date";
        QTest::newRow("vazia") << 0 << "" << "";
        // A blank key is returned unchanged and is not recorded as a new identifier.
        QTest::newRow("em branco") << 0 << "   " << "   ";
    }
    void retornaMensagem()
    {
        QFETCH(int, idioma);
        QFETCH(QString, chave);
        QFETCH(QString, esperado);
        DefineIdiomaAtual(static_cast<TEnumLinguagem>(idioma));
        // Every key in the table is either blank or already has a row in the language asked for,
        // so the look-up must leave the number of rows as it was.
        const int antes = Conta("SELECT COUNT(*) FROM TRADUCAO");
        QCOMPARE(RetornaMensagem(chave), esperado);
        QCOMPARE(Conta("SELECT COUNT(*) FROM TRADUCAO"), antes);
    }

    void carregaIgnoraLinguagemDesconhecida()
    {
        // The row of language 9 is read but lands in no map.
        QSqlQuery q = m_geral->Consulta("SELECT T.TEXTOTRADUZIDO, I.IDENTIFICADORTEXTO, T.LINGUAGEM FROM TRADUCAO T "
                                        "JOIN IDENTIFICADORTRADUCAO I ON I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO "
                                        "ORDER BY T.CDTRADUCAO");
        const TMapTraducoes mapa = CarregaMapaTraducoes(q);
        QCOMPARE(mapa.Quantidade(TEnumLinguagem::Portugues), 7);
        QCOMPARE(mapa.Quantidade(TEnumLinguagem::Ingles), 3);
        QCOMPARE(mapa.Quantidade(TEnumLinguagem::Espanhol), 0);
        // The map keeps the blank text as stored; it is RetornaMensagem that decides to show the
        // key instead.
        QCOMPARE(mapa.Texto(TEnumLinguagem::Portugues, "MSG20").value(), QStringLiteral("   "));
    }

    void chaveNovaRegistradaUmaVez()
    {
        QCOMPARE(RetornaMensagem("MSG999"), QStringLiteral("MSG999"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO WHERE IDENTIFICADORTEXTO = 'MSG999'"), 1);
        QSqlQuery q = m_geral->Consulta("SELECT T.LINGUAGEM, T.TEXTOTRADUZIDO FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I "
                                        "ON I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO "
                                        "WHERE I.IDENTIFICADORTEXTO = 'MSG999' ORDER BY T.LINGUAGEM");
        QList<int> linguagens;
        while (q.next()) {
            linguagens << q.value(0).toInt();
            QCOMPARE(q.value(1).toString(), QString());
        }
        // One empty row is written for each of the three languages, whichever of them was current.
        QCOMPARE(linguagens, (QList<int>{0, 1, 2}));
        // The recording must end its own transaction, or the connection would stay busy for the
        // next caller.
        QVERIFY(!m_geral->EmTransacao());

        QCOMPARE(RetornaMensagem("MSG999"), QStringLiteral("MSG999"));
        // The caller gets the key back as it was typed, while "msg999" is recognised as the MSG999
        // already recorded, so the rows stay at three.
        QCOMPARE(RetornaMensagem("msg999"), QStringLiteral("msg999"));
        QCOMPARE(LinhasDoIdentificador("MSG999"), 3);
    }

    void chaveNovaGuardadaNormalizada()
    {
        // The normalised form is for storage; what comes back for display is the original caption,
        // with its blanks, ordinal sign and colon.
        QCOMPARE(RetornaMensagem("Nº da fêmea:"), QStringLiteral("Nº da fêmea:"));
        // STARTING WITH takes the underscore literally, where LIKE would read it as a wildcard.
        QCOMPARE(ConsultaValor(*m_geral, "IDENTIFICADORTRADUCAO", "IDENTIFICADORTEXTO", "IDENTIFICADORTEXTO STARTING WITH 'N_da'")
                     .toString(),
                 QStringLiteral("N_da_fêmea\\:"));
        QCOMPARE(LinhasDoIdentificador("N_da_fêmea\\:"), 3);
    }

    // Keys recorded beforehand (the main window's, in a database being built) end as
    // RetornaMensagem would leave them: each once, normalised, with an empty text per
    // language; a key the database holds already, or a repeated one, is left alone; once
    // the map is read, a look-up finds the key and writes nothing.
    void chavesRegistradasDeAntemao()
    {
        const int antes = Conta("SELECT COUNT(*) FROM TRADUCAO");
        // Two of the five keys are new: "Nova chave:" and "Outra". MSG10 exists, "nova CHAVE:"
        // repeats the first in another letter case, and the blank one is skipped.
        QCOMPARE(RegistraIdentificadoresNoBanco(*m_geral, {"Nova chave:", "MSG10", "nova CHAVE:", " ", "Outra"}), 2);
        QVERIFY(!m_geral->EmTransacao());
        // Two new keys with three languages each make the six rows.
        QCOMPARE(Conta("SELECT COUNT(*) FROM TRADUCAO"), antes + 6);
        QCOMPARE(ConsultaValor(*m_geral, "IDENTIFICADORTRADUCAO", "IDENTIFICADORTEXTO", "UPPER(IDENTIFICADORTEXTO) STARTING WITH 'NOVA'")
                     .toString(),
                 QStringLiteral("Nova_chave\\:"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I ON "
                       "I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO WHERE I.IDENTIFICADORTEXTO IN ('Nova_chave\\:', 'Outra') "
                       "AND T.TEXTOTRADUZIDO = ''"),
                 6);
        // MSG10 keeps its two rows: this path does not add the missing Spanish one.
        QCOMPARE(LinhasDoIdentificador("MSG10"), 2);
        CarregaTraducoes();
        QCOMPARE(RetornaMensagem("Outra"), QStringLiteral("Outra"));
        QCOMPARE(LinhasDoIdentificador("Outra"), 3);
        QCOMPARE(Conta("SELECT COUNT(*) FROM TRADUCAO"), antes + 6);
    }

    void identificadorExistenteGanhaSoOsIdiomasQueFaltam()
    {
        // "Só_inglês" exists with an English text only: the Portuguese look-up misses it.
        QCOMPARE(RetornaMensagem("SÓ INGLÊS"), QStringLiteral("SÓ INGLÊS"));
        QCOMPARE(Conta("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO WHERE UPPER(IDENTIFICADORTEXTO) = UPPER('Só_inglês')"), 1);
        // The Portuguese and Spanish rows were added beside the English one, under the same
        // identifier.
        QCOMPARE(LinhasDoIdentificador("Só_inglês"), 3);
        DefineIdiomaAtual(TEnumLinguagem::Ingles);
        QCOMPARE(RetornaMensagem("Só inglês"), QStringLiteral("English only"));
    }

    void falhaAoRegistrarDesfazTudo()
    {
        // The Spanish row is refused after the identifier and the Portuguese row went in.
        m_geral->IniciaTransacao();
        // Spanish is language 2, so the check refuses just the last of the three rows, when part
        // of the work is already done.
        m_geral->ExecutaDireto("ALTER TABLE TRADUCAO ADD CONSTRAINT CK_SEM_ESPANHOL CHECK (LINGUAGEM < 2)");
        m_geral->Confirma();
        {
            // The constraint must go even when a check returns early, and before the retry below,
            // which needs the Spanish row accepted.
            auto remove = qScopeGuard([this] {
                m_geral->IniciaTransacao();
                m_geral->ExecutaDireto("ALTER TABLE TRADUCAO DROP CONSTRAINT CK_SEM_ESPANHOL");
                m_geral->Confirma();
            });
            // RetornaMensagem has to report the failure as ExcecaoSistema carrying the engine's
            // text. The ErroBanco handler stands first so that a database error passed on
            // unchanged fails the test.
            try {
                RetornaMensagem("MSG777");
                QFAIL("no failure");
            } catch (const ErroBanco&) {
                QFAIL("the database failure must come as a plain failure");
            } catch (const ExcecaoSistema& falha) {
                QVERIFY2(falha.Mensagem().contains("CK_SEM_ESPANHOL"), qPrintable(falha.Mensagem()));
            }
            QVERIFY(!m_geral->EmTransacao());
            // The identifier had been inserted before the refusal, so its absence shows that the
            // whole transaction was rolled back.
            QCOMPARE(Conta("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO WHERE IDENTIFICADORTEXTO = 'MSG777'"), 0);
        }
        // Nothing of the failed attempt stayed in the map: the next call records the key.
        QCOMPARE(RetornaMensagem("MSG777"), QStringLiteral("MSG777"));
        QCOMPARE(LinhasDoIdentificador("MSG777"), 3);
    }

    void semMapaDevolveAChave()
    {
        LiberaTraducoes();
        // MSG10 has a text in the database, yet the key comes back: without a map the tables are
        // not consulted.
        QCOMPARE(RetornaMensagem("MSG10"), QStringLiteral("MSG10"));
        QCOMPARE(RetornaMensagem("MSG555"), QStringLiteral("MSG555"));
        QCOMPARE(LinhasDoIdentificador("MSG555"), 0);
    }

    // With the built-in texts in use (as the program runs), a key shows the Portuguese text
    // the program carries before any map exists; a key the program does not know still
    // comes back as it is, and nothing is recorded without a map.
    void textosEmbutidosSemMapa()
    {
        LiberaTraducoes();
        HabilitaTextosEmbutidos(true);
        // The switch is process-wide. The destructor turns it off on every way out of the test,
        // failed checks included, because the other tests expect bare keys when there is no map.
        struct Desliga {
            ~Desliga() { HabilitaTextosEmbutidos(false); }
        } desliga;
        const auto textoDoPrograma = [](const QString& chave) {
            for (const TTextoPrograma& texto : TextosProgramaCompletos())
                if (texto.chave.compare(chave, Qt::CaseInsensitive) == 0)
                    return texto.texto;
            return QString();
        };
        QCOMPARE(RetornaMensagem("MSG76"), textoDoPrograma("MSG76"));
        // Guards against an entry whose text is merely its key, which would satisfy the comparison
        // above.
        QVERIFY(!RetornaMensagem("MSG76").startsWith(QLatin1String("MSG")));
        QCOMPARE(RetornaMensagem("msg81"), textoDoPrograma("MSG81"));
        // A text the versions store, with its "#13" turned into a line break.
        const TMensagemEmbutida& versao = MensagensEmbutidasCompletas().front();
        QString esperado = QString::fromUtf8(versao.texto);
        // The entry is stored raw, so the expected text goes through the same "#13" replacement
        // that the look-up applies.
        esperado.replace(QStringLiteral("#13"), QStringLiteral("\r"), Qt::CaseInsensitive);
        QCOMPARE(RetornaMensagem(QString::fromLatin1(versao.chave)), esperado);
        QCOMPARE(RetornaMensagem("MSG555"), QStringLiteral("MSG555"));
        QCOMPARE(LinhasDoIdentificador("MSG555"), 0);
    }

    void threadDeFundoNaoRegistraEnfileira()
    {
        QString lidoNaThread;
        QString conhecidoNaThread;
        // The lambda writes to local variables by reference; they are read only after wait has
        // returned true, so the two threads do not touch them at the same time.
        QThread* thread = QThread::create([&] {
            for (int i = 0; i < 3; ++i)
                lidoNaThread = RetornaMensagem("MSG888");
            conhecidoNaThread = RetornaMensagem("Data inicial");
        });
        thread->start();
        QVERIFY(thread->wait(10000));
        delete thread;
        QCOMPARE(lidoNaThread, QStringLiteral("MSG888"));
        QCOMPARE(conhecidoNaThread, QStringLiteral("Data inicial"));
        // Nothing was written from the thread; the user-interface thread does it, once.
        QCOMPARE(LinhasDoIdentificador("MSG888"), 0);
        // Waiting for the thread runs no events, which is why the count above is still 0.
        // QTRY_COMPARE runs the event loop, and there the queued recording takes place.
        QTRY_COMPARE(LinhasDoIdentificador("MSG888"), 3);
        // The thread missed the key three times. One more round of events shows that the repeated
        // requests add no rows.
        QCoreApplication::processEvents();
        QCOMPARE(LinhasDoIdentificador("MSG888"), 3);
        QCOMPARE(Conta("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO WHERE IDENTIFICADORTEXTO = 'MSG888'"), 1);
    }

    void leiturasEmThreadEnquantoARegistraCresce()
    {
        std::atomic<bool> parar{false};
        // The threads only count wrong readings; the comparison is made in the main thread after
        // they have finished.
        std::atomic<int> erradas{0};
        QList<QThread*> threads;
        for (int t = 0; t < 3; ++t) {
            threads << QThread::create([&] {
                while (!parar.load()) {
                    if (RetornaMensagem("Data inicial") != QStringLiteral("Data inicial")
                        || RetornaMensagem("MSG11") != QStringLiteral("Texto com %s"))
                        erradas.fetch_add(1);
                }
            });
            threads.last()->start();
        }
        // Each look-up of an unknown key changes the map and the database while the three threads
        // keep reading, which is the overlap under test.
        for (int i = 0; i < 40; ++i)
            RetornaMensagem(QStringLiteral("Chave nova %1").arg(i));
        // The readers loop until this is set, so it has to come before the waits.
        parar.store(true);
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        QCOMPARE(erradas.load(), 0);
        QCOMPARE(LinhasDoIdentificador("Chave_nova_39"), 3);
    }

    void semTextoNoIdiomaMostraOPortugues_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("linhas"); // of the key afterwards
        // MSG11 starts with a Portuguese row only; the English look-up adds English and Spanish,
        // making three.
        QTest::newRow("sem linha em inglês") << 1 << "MSG11" << "Texto com %s" << 3;
        QTest::newRow("inglês em branco") << 1 << "MSG30" << "Texto só em português.\rSegunda linha." << 3;
        QTest::newRow("espanhol vazio") << 2 << "MSG30" << "Texto só em português.\rSegunda linha." << 3;
        // The English text is found, so nothing is recorded and MSG10 stays without a Spanish row.
        QTest::newRow("texto do idioma vence") << 1 << "MSG10" << "First sentence." << 2;
        // MSG20 starts with two rows, Portuguese and the unknown language 9; English and Spanish
        // are added, making four.
        QTest::newRow("português em branco devolve a chave") << 1 << "MSG20" << "MSG20" << 4;
    }
    void semTextoNoIdiomaMostraOPortugues()
    {
        QFETCH(int, idioma);
        QFETCH(QString, chave);
        QFETCH(QString, esperado);
        QFETCH(int, linhas);
        Grava({{"MSG30", 0, "Texto só em português.#13Segunda linha."}, {"MSG30", 1, " "}, {"MSG30", 2, ""}});
        // init has already loaded the map, so it must be read again to include the MSG30 rows just
        // stored.
        CarregaTraducoes();
        DefineIdiomaAtual(static_cast<TEnumLinguagem>(idioma));
        QCOMPARE(RetornaMensagem(chave), esperado);
        // A key the language lacks is still recorded for the translators.
        QCOMPARE(LinhasDoIdentificador(chave), linhas);
        // The first call may have added an empty text for this language; that text must not hide
        // the Portuguese one on the second call.
        QCOMPARE(RetornaMensagem(chave), esperado);
    }

    void idiomaAtual_data()
    {
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("imagem");
        // With nothing saved, the language is Portuguese. The image index is 12 for Portuguese and
        // -1 for the other two.
        QTest::newRow("vazio") << QVariant() << 0 << 12;
        QTest::newRow("inglês") << QVariant("1") << 1 << -1;
        QTest::newRow("espanhol") << QVariant("2") << 2 << -1;
        QTest::newRow("português") << QVariant("0") << 0 << 12;
    }
    void idiomaAtual()
    {
        QFETCH(QVariant, gravado);
        QFETCH(int, idioma);
        QFETCH(int, imagem);
        // Starts from a language other than the default, so the empty case proves that loading
        // resets it to Portuguese and does not just leave it alone.
        DefineIdiomaAtual(TEnumLinguagem::Espanhol);
        GravaParametro(*m_geral, "IDIOMAATUAL", gravado);
        CarregaIdiomaAtual();
        QCOMPARE(static_cast<int>(IdiomaAtual()), idioma);
        QCOMPARE(RetornaIndiceImagemIdioma(), imagem);
    }

    // The language is written only when the database does not hold it yet: the start
    // writes back the language it has just read, and that costs no commit.
    void alteraIdiomaAtualSoGravaOQueMudou_data()
    {
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<bool>("grava");
        QTest::newRow("o mesmo") << QVariant("1") << 1 << false;
        QTest::newRow("outro") << QVariant("1") << 2 << true;
        // An empty value is read as Portuguese, but the database does not hold "0" yet, so it is
        // written.
        QTest::newRow("vazio, português") << QVariant() << 0 << true;
        // " 2" is read as language 2 yet differs from the text "2", so the tidy form replaces it.
        QTest::newRow("com espaços") << QVariant(" 2") << 2 << true;
    }
    void alteraIdiomaAtualSoGravaOQueMudou()
    {
        QFETCH(QVariant, gravado);
        QFETCH(int, idioma);
        QFETCH(bool, grava);
        GravaParametro(*m_geral, "IDIOMAATUAL", gravado);
        CarregaIdiomaAtual();
        // Comparing this counter before and after the call reveals a write even when the stored
        // value ends up the same.
        const qint64 antes = RegistrosGravados(*m_geral);
        AlteraIdiomaAtual(static_cast<TEnumLinguagem>(idioma));
        QCOMPARE(RegistrosGravados(*m_geral) != antes, grava);
        QCOMPARE(ConsultaValor(*m_geral, "PARAMETRO", "IDIOMAATUAL").toString(),
                 grava ? QString::number(idioma) : gravado.toString());
        // Written once, it is not written again.
        const qint64 depois = RegistrosGravados(*m_geral);
        AlteraIdiomaAtual(static_cast<TEnumLinguagem>(idioma));
        QCOMPARE(RegistrosGravados(*m_geral), depois);
        // Another connection, or this one reopened, writes again.
        m_geral->Fecha();
        m_geral->Abre();
        // The stored value already equals the language at this point, so a write here shows that
        // what was known about it does not outlive the closing of the connection.
        const qint64 reaberta = RegistrosGravados(*m_geral);
        AlteraIdiomaAtual(static_cast<TEnumLinguagem>(idioma));
        QVERIFY(RegistrosGravados(*m_geral) != reaberta);
    }

    void alteraIdiomaAtualGrava()
    {
        AlteraIdiomaAtual(TEnumLinguagem::Ingles);
        QCOMPARE(ConsultaValor(*m_geral, "PARAMETRO", "IDIOMAATUAL").toString(), QStringLiteral("1"));
        // Changes the language in memory only, so English can come back from nowhere but the
        // database.
        DefineIdiomaAtual(TEnumLinguagem::Portugues);
        CarregaIdiomaAtual();
        QCOMPARE(IdiomaAtual(), TEnumLinguagem::Ingles);
        GravaParametro(*m_geral, "IDIOMAATUAL", "x");
        // A saved value that is not a number is reported to the caller and not replaced by
        // Portuguese.
        QVERIFY_THROWS_EXCEPTION(ErroConversao, CarregaIdiomaAtual());
    }
};

QTEST_MAIN(tst_Traducoes)
#include "tst_Traducoes.moc"
