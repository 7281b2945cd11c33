#include "support/InstalacaoTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/db/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <zip.h>

// Backup and restore of farm databases: the round trip, and every archive or run that must
// be refused without touching the farm.
class tst_BackupFazenda : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalacaoTeste> m_inst;
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;

    static int Pessoas(Conexao& c) { return ConsultaValor(c, "PESSOA", "COUNT(*)").toInt(); }
    static QString NomeDono(Conexao& c) { return ConsultaValor(c, "PESSOA", "NOME", "CDPESSOA = 1").toString(); }
    static QString Arquivo(int codigo) { return LocalizaArquivoFazenda(codigo); }

    // Writes a zip with the given entries (name, bytes); `truncado` cuts the file short.
    static void EscreveZip(const QString& caminho, const QList<QPair<QString, QByteArray>>& entradas)
    {
        QFile::remove(caminho);
        int erro = 0;
        zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE, &erro);
        QVERIFY(z);
        QList<QByteArray> guarda;
        for (const auto& [nome, bytes] : entradas) {
            guarda << bytes;
            zip_source_t* s = zip_source_buffer(z, guarda.last().constData(), guarda.last().size(), 0);
            QVERIFY(zip_file_add(z, nome.toUtf8().constData(), s, 0) >= 0);
        }
        if (entradas.isEmpty()) {
            // libzip writes nothing for an empty archive: an empty zip is its end record alone.
            zip_discard(z);
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
            return;
        }
        QVERIFY(zip_close(z) == 0);
    }

private slots:
    void init()
    {
        m_inst = std::make_unique<InstalacaoTeste>();
        m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
        m_inst->Prepara(1);
        m_inst->CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        m_inst->CriaFazenda(2, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        ConexaoGeral = &m_inst->dtm->SQLConnectionGeral;
        CarregaFazendas(false);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        for (int i = 2; i <= 40; ++i)
            ExecutaSQL(*ConexaoFazenda, "INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (:C, :N, 1)",
                       {{"C", i}, {"N", QStringLiteral("Pessoa %1").arg(i)}});
    }
    void cleanup()
    {
        m_mensagens.reset();
        m_inst.reset();
    }

    void nomesDosArquivos()
    {
        QTemporaryDir pasta;
        const QDateTime momento(QDate(2024, 3, 3), QTime(14, 30, 59));
        QCOMPARE(NomeArquivoBackup(7, momento, pasta.path()), QStringLiteral("BOVITRAK_7_0303241430"));
        QFile(pasta.filePath("BOVITRAK_7_0303241430.zip")).open(QIODevice::WriteOnly);
        QCOMPARE(NomeArquivoBackup(7, momento, pasta.path()), QStringLiteral("BOVITRAK_7_0303241430_2"));
        int codigo = 0;
        QDateTime data;
        QVERIFY(LeNomeArquivoBackup("BOVITRAK_7_0303241430_2.zip", codigo, data));
        QCOMPARE(codigo, 7);
        QCOMPARE(data, QDateTime(QDate(2024, 3, 3), QTime(14, 30)));
        QVERIFY(!LeNomeArquivoBackup("BOVITRAK_x_abc.zip", codigo, data));
        QVERIFY(!LeNomeArquivoBackup("BOVITRAK_7_1332241430.zip", codigo, data));

        for (const char* nome : {"BOVITRAK_7_0302241000.zip", "BOVITRAK_8_0101241200.zip", "BOVITRAK_x_abc.zip"})
            QFile(pasta.filePath(nome)).open(QIODevice::WriteOnly);
        // 7 at 03/03 14:30 and at 02/03 10:00, and 8.
        QCOMPARE(ListaArquivosBackup(pasta.path(), false).size(), 3);
        const QList<TBackup> atuais = ListaArquivosBackup(pasta.path(), true);
        QCOMPARE(atuais.size(), 2);
    }

    void progressoChegaAoFim()
    {
        ProgressoServico barra;
        QList<int> vistos;
        barra.mostra = [&](int v, int) { vistos << v; };
        const QString nome = NomeNovoBackup(1);
        RealizaBackupFazenda(1, nome, {}, &barra);
        QCOMPARE(barra.maximo, 18);
        QCOMPARE(barra.valor, 18);
        QVERIFY(vistos.size() > 5);
        QVERIFY(std::is_sorted(vistos.begin(), vistos.end()));
    }

    void backupERestauracaoTrazemOsDadosDeVolta()
    {
        const QString nome = NomeNovoBackup(1);
        const QString zip = RealizaBackupFazenda(1, nome, {}, nullptr);
        QVERIFY(QFile::exists(zip));
        QVERIFY(!QFile::exists(PastaBackupTemp() + "/" + nome + ".fbk"));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
        // The archive holds the one entry, compressed.
        {
            zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
            QVERIFY(z);
            QCOMPARE(zip_get_num_entries(z, 0), zip_int64_t(1));
            QCOMPARE(QString::fromUtf8(zip_get_name(z, 0, 0)), nome + ".fbk");
            zip_stat_t st;
            zip_stat_index(z, 0, 0, &st);
            QCOMPARE(int(st.comp_method), ZIP_CM_DEFLATE);
            zip_discard(z);
        }
        // A second backup within the same minute gets another name.
        const QString segundo = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
        QVERIFY(segundo != zip);
        QVERIFY(QFile::exists(zip) && QFile::exists(segundo));

        ExecutaSQL(*ConexaoFazenda, "DELETE FROM PESSOA WHERE CDPESSOA > 20");
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Outro' WHERE CDPESSOA = 1");
        QCOMPARE(Pessoas(*ConexaoFazenda), 20);

        ProgressoServico barra;
        RealizaRestoreFazenda(zip, &barra);
        QCOMPARE(barra.valor, 11);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QCOMPARE(NomeDono(*ConexaoFazenda), QStringLiteral("José"));
        QVERIFY(!QFile::exists(Arquivo(1) + "x"));
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 1);
    }

    void restauraFazendaSemArquivoAinda()
    {
        const QString zip = RealizaBackupFazenda(2, NomeNovoBackup(2), {}, nullptr);
        QVERIFY(QFile::remove(Arquivo(2)));
        RealizaRestoreFazenda(zip, nullptr);
        QVERIFY(QFile::exists(Arquivo(2)));
        QVERIFY(ListaFazendas->GetFazenda(2));
        QCOMPARE(ConexaoFazenda->Banco(), Arquivo(1));
    }

    void arquivoComNomeDeOutraFazendaEhRecusado()
    {
        const QString nome = NomeNovoBackup(1);
        const QString zip = RealizaBackupFazenda(1, nome, {}, nullptr);
        // The same backup, named as if it were farm 2's.
        const QString falso = PastaBackup() + "/BOVITRAK_2_0101240000.zip";
        {
            QFile f(PastaBackupTemp() + "/x.fbk");
            ExtraiBackup(zip, nome + ".fbk", f.fileName());
            EscreveZip(falso, {{"BOVITRAK_2_0101240000.fbk", [&] { f.open(QIODevice::ReadOnly); return f.readAll(); }()}});
            f.remove();
        }
        const QByteArray antes = [] { QFile f(Arquivo(2)); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        try {
            RealizaRestoreFazenda(falso, nullptr);
            QFAIL("restored a mislabeled archive");
        } catch (const ErroParaUsuario& e) {
            QVERIFY2(e.Mensagem().contains("MSG906") || e.Mensagem().contains("fazenda 1"), qPrintable(e.Mensagem()));
        }
        QFile depois(Arquivo(2));
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QVERIFY(depois.readAll() == antes);
        QVERIFY(!QFile::exists(Arquivo(2) + "x"));
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
    }

    void arquivosInvalidosSaoRecusados_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("caminho ../") << "pai";
        QTest::newRow("caminho absoluto") << "absoluto";
        QTest::newRow("duas entradas") << "duas";
        QTest::newRow("nenhuma entrada") << "nenhuma";
        QTest::newRow("outro nome") << "outro";
        QTest::newRow("zip truncado") << "truncado";
        QTest::newRow("fbk sem sentido") << "lixo";
    }
    void arquivosInvalidosSaoRecusados()
    {
        QFETCH(QString, tipo);
        const QString base = "BOVITRAK_1_0101240000";
        const QString zip = QDir(PastaBackup()).filePath(base + ".zip");
        QDir().mkpath(PastaBackupTemp());
        const QByteArray lixo(4096, 'z');
        if (tipo == "pai")
            EscreveZip(zip, {{"../" + base + ".fbk", lixo}});
        else if (tipo == "absoluto")
            EscreveZip(zip, {{"/tmp/" + base + ".fbk", lixo}});
        else if (tipo == "duas")
            EscreveZip(zip, {{base + ".fbk", lixo}, {"outro.txt", lixo}});
        else if (tipo == "nenhuma")
            EscreveZip(zip, {});
        else if (tipo == "outro")
            EscreveZip(zip, {{"BOVITRAK_1.fbk", lixo}});
        else if (tipo == "lixo")
            EscreveZip(zip, {{base + ".fbk", lixo}});
        else if (tipo == "truncado") {
            const QString bom = RealizaBackupFazenda(1, NomeNovoBackup(1), {}, nullptr);
            QFile f(bom);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QFile t(zip);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(bytes.left(bytes.size() / 2));
        }
        ExecutaSQL(*ConexaoFazenda, "UPDATE PESSOA SET NOME = 'Atual' WHERE CDPESSOA = 1");
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RealizaRestoreFazenda(zip, nullptr));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(NomeDono(*ConexaoFazenda), QStringLiteral("Atual"));
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
        QVERIFY(QDir(PastaBackupTemp()).entryList(QDir::Files).isEmpty());
        QVERIFY(!QFile::exists(QDir(PastaBackup()).filePath("../" + base + ".fbk")));
        QVERIFY(!QFile::exists("/tmp/" + base + ".fbk"));
        QVERIFY(!QFile::exists(Arquivo(1) + "x"));
    }

    void backupDeBancoAusenteFalhaSemArquivo()
    {
        // Farm 5 has no database file.
        const QString nome = NomeNovoBackup(5);
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, RealizaBackupFazenda(5, nome, {}, nullptr));
        QVERIFY(!QFile::exists(PastaBackup() + "/" + nome + ".zip"));
        QVERIFY(!QFile::exists(PastaBackupTemp() + "/" + nome + ".fbk"));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(Pessoas(*ConexaoFazenda), 40);
    }

    void reaberturaSemArquivoDeixaNenhumaFazenda()
    {
        const QString aberta = ConexaoFazenda->Banco();
        ConexaoFazenda->Fecha();
        QVERIFY(QFile::rename(aberta, aberta + ".fora"));
        m_mensagens->Limpa();
        ReabreConexaoFazenda(aberta);
        QVERIFY(!ConexaoFazenda);
        QVERIFY(!m_inst->dtm->SQLConnection.Conectado());
        QVERIFY(!ListaFazendas->FazendaAtiva());
        QCOMPARE(m_mensagens->Textos().size(), 1);
        QVERIFY(!QFile::exists(aberta));
    }
};

QTEST_MAIN(tst_BackupFazenda)
#include "tst_BackupFazenda.moc"
