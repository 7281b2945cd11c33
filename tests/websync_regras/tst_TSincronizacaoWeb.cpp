#include "AmbienteWeb.h"
#include "support/ZipTeste.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/Diretorios.h"
#include "websync/regras/IRecebimentoScript.h"
#include "websync/regras/TClienteWeb.h"

#include <QDir>
#include <QSignalSpy>

class tst_TSincronizacaoWeb : public QObject {
    Q_OBJECT
private slots:
    // A farm with unsent changes: the whole way to the web's "script ready", each request
    // in its turn, the farm file and the change log zipped as the web expects them.
    void fazendaComAlteracoesAteScriptPronto()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 2);
        ambiente.Carrega();
        ambiente.web.consultasAteInicio = 2;
        ambiente.web.consultasAteResultado = 1;
        QByteArray bytesFazenda;
        bool abertaNoEnvio = true;
        ambiente.web.Responde(QStringLiteral("enviaBancoDados"), [&](const TRequisicaoWeb&) {
            // The farm file as it stands while it travels: both connections closed.
            bytesFazenda = LeArquivo(ambiente.ArquivoFazenda(5));
            abertaNoEnvio = ambiente.FazendaAberta();
            return TRespostaSimulada::Texto(QStringLiteral("OK"));
        });

        Execucao execucao;
        QVERIFY(execucao.Roda(5));
        QVERIFY(!abertaNoEnvio);
        QCOMPARE(ambiente.AcoesSemErro(),
                 (QStringList{"verificaInicioSincronizacao", "verificaInicioSincronizacao", "verificaInicioSincronizacao",
                              "criaSincronizacao", "enviaBancoDados", "adicionaFilaMerge",
                              "verificaInconsistenciasUnique", "verificaRecebimentoSQLs",
                              "verificaInconsistenciasUnique", "verificaRecebimentoSQLs", "recebeImagemLogoRelatorio"}));
        QCOMPARE(ambiente.web.DaAcao("criaSincronizacao").constFirst().Parametro("fazenda.cdfazenda"), QStringLiteral("5"));

        const TRequisicaoWeb banco = ambiente.web.DaAcao("enviaBancoDados").constFirst();
        QCOMPARE(banco.metodo, QStringLiteral("POST"));
        QCOMPARE(banco.Parametro("sincronizacao.cdsincronizacao"), QStringLiteral("501"));
        QCOMPARE(banco.nomeParte, QStringLiteral("arquivo"));
        QCOMPARE(banco.nomeArquivo, QStringLiteral("BOVITRAK_5_ENVIO.zip"));
        QCOMPARE(banco.tipoParte, QByteArray("application/zip"));
        const TEntradasZip entradasBanco = LeZipTeste(banco.bytesArquivo);
        QCOMPARE(entradasBanco.size(), 1);
        QCOMPARE(entradasBanco.at(0).first, QStringLiteral("BOVITRAK_5.fdb"));
        QVERIFY(!bytesFazenda.isEmpty());
        QVERIFY(entradasBanco.at(0).second == bytesFazenda);

        const TRequisicaoWeb log = ambiente.web.DaAcao("adicionaFilaMerge").constFirst();
        QCOMPARE(log.metodo, QStringLiteral("POST"));
        QCOMPARE(log.nomeArquivo, QStringLiteral("log.zip"));
        const TEntradasZip entradasLog = LeZipTeste(log.bytesArquivo);
        QCOMPARE(entradasLog.size(), 1);
        QCOMPARE(entradasLog.at(0).first, QStringLiteral("log.xml"));
        QCOMPARE(entradasLog.at(0).second, ambiente.exportador.escrito);
        QVERIFY(ambiente.exportador.escrito.contains("<cdlogitem>102</cdlogitem>"));

        // The mark of an exchange whose log is on the web, in the file and in the list.
        QCOMPARE(ambiente.ValorFazenda(5, "FAZENDA", "CDULTSINCRONIZACAOSEMSUCESSO").toInt(), 501);
        QCOMPARE(ListaFazendas->GetFazenda(5)->UltimaSincronizacaoMalSucedida(), 501);
        // The logo as it came; the work files gone; the farm open again; nothing told.
        QCOMPARE(LeArquivo(QDir(RetornaDiretorioImagens()).filePath("logo_relatorio_5.jpg")), ambiente.web.logo);
        QCOMPARE(execucao.scriptsProntos, 1);
        QVERIFY(QDir(execucao.sincronizacao.PastaTemp()).entryList(QDir::Files).isEmpty());
        QVERIFY(ambiente.FazendaAberta());
        QVERIFY(ambiente.mensagens.Textos().isEmpty());
        QVERIFY(ambiente.web.DaAcao("alteraSituacao").isEmpty());
        QVERIFY(execucao.status.contains(RetornaMensagem("MSG143")));
        QCOMPARE(execucao.status.constLast(), QStringLiteral("Aguardando o processamento da base de dados no Harvoli IATF Web"));
    }

    // A farm the web knows and this computer does not: nothing is uploaded, the web is
    // asked for the script at once. The logo is whatever came; a logo request that fails
    // leaves no file and the exchange goes on.
    void fazendaSoNaWeb_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silencio");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::newRow("logo") << 200 << false << QByteArray("\xFF\xD8 jpeg");
        QTest::newRow("texto de erro") << 500 << false << QByteArray("erro interno");
        QTest::newRow("sem resposta") << 200 << true << QByteArray();
    }
    void fazendaSoNaWeb()
    {
        QFETCH(int, status);
        QFETCH(bool, silencio);
        QFETCH(QByteArray, arquivo);
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 2);
        ambiente.Carrega();
        TRespostaSimulada logo = TRespostaSimulada::Bytes(arquivo, "image/jpeg");
        logo.status = status;
        logo.semResposta = silencio;
        ambiente.web.Responde(QStringLiteral("recebeImagemLogoRelatorio"), logo);

        Execucao execucao;
        QVERIFY(execucao.Roda(77));
        QCOMPARE(ambiente.AcoesSemErro(),
                 (QStringList{"verificaInicioSincronizacao", "criaSincronizacao", "geraSQLs",
                              "verificaInconsistenciasUnique", "verificaRecebimentoSQLs", "recebeImagemLogoRelatorio"}));
        QCOMPARE(ambiente.web.DaAcao("geraSQLs").constFirst().Parametro("sincronizacao.cdsincronizacao"), QStringLiteral("501"));
        QCOMPARE(ambiente.web.DaAcao("recebeImagemLogoRelatorio").constFirst().Parametro("fazenda.cdfazenda"), QStringLiteral("77"));
        const QString caminhoLogo = QDir(RetornaDiretorioImagens()).filePath("logo_relatorio_77.jpg");
        QCOMPARE(QFileInfo::exists(caminhoLogo), !silencio);
        if (!silencio)
            QCOMPARE(LeArquivo(caminhoLogo), arquivo);
        QCOMPARE(execucao.scriptsProntos, 1);
        QVERIFY(!QFileInfo::exists(ambiente.ArquivoFazenda(77)));
        QVERIFY(ambiente.mensagens.Textos().isEmpty());
        QVERIFY(ambiente.FazendaAberta());
    }

    // The web allows the start only when its whole answer, upper-cased, is "TRUE".
    void inicioSoComTrue_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("inicia");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("TRUE com quebra de linha") << "TRUE\n" << false;
        QTest::newRow(" TRUE") << " TRUE" << false;
    }
    void inicioSoComTrue()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, inicia);
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        ambiente.Carrega();
        ambiente.web.respostaInicio = resposta;
        Execucao execucao;
        execucao.sincronizacao.Inicia(5);
        if (inicia) {
            QVERIFY(QTest::qWaitFor([&] { return !execucao.sincronizacao.Sincronizando(); }, 20000));
            QCOMPARE(execucao.scriptsProntos, 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(ambiente.web.DaAcao("verificaInicioSincronizacao").size() >= 5, 10000);
            QVERIFY(execucao.sincronizacao.Sincronizando());
            QCOMPARE(execucao.sincronizacao.Etapa(), TSincronizacaoWeb::TEtapa::AguardandoInicio);
            QVERIFY(ambiente.web.DaAcao("criaSincronizacao").isEmpty());
        }
    }

    // An earlier exchange marked in the farm: merged on the web (its log is not sent
    // again), still running (MSG178, nothing created), or ended (the mark cleared, MSG217:
    // Yes sends the log again under the new exchange, No stops).
    void sincronizacaoAnterior_data()
    {
        QTest::addColumn<QString>("merge");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<int>("resposta217"); // 0 none asked, 1 Yes, 2 No
        QTest::addColumn<bool>("cria");
        QTest::addColumn<bool>("enviaLog");
        QTest::addColumn<int>("marca");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("merge concluído") << "TRUE" << "1" << 0 << true << false << 300 << "";
        QTest::newRow("merge concluído minúsculo") << "true" << "1" << 0 << true << false << 300 << "";
        QTest::newRow("em andamento 1") << "FALSE" << "1" << 0 << false << false << 300 << "MSG178";
        QTest::newRow("em andamento outro texto") << "FALSE" << "0\n" << 0 << false << false << 300 << "MSG178";
        for (const char* encerrada : {"0", "2", "3", "4"}) {
            QTest::addRow("encerrada %s, Sim", encerrada) << "FALSE" << encerrada << 1 << true << true << 501 << "MSG217";
            QTest::addRow("encerrada %s, Não", encerrada) << "FALSE" << encerrada << 2 << false << false << 0 << "MSG217";
        }
    }
    void sincronizacaoAnterior()
    {
        QFETCH(QString, merge);
        QFETCH(QString, situacao);
        QFETCH(int, resposta217);
        QFETCH(bool, cria);
        QFETCH(bool, enviaLog);
        QFETCH(int, marca);
        QFETCH(QString, mensagem);
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 1, 300);
        ambiente.Carrega();
        QCOMPARE(ListaFazendas->GetFazenda(5)->UltimaSincronizacaoMalSucedida(), 300);
        ambiente.web.mergeConcluido.insert(300, merge);
        ambiente.web.ultimaSituacao.insert(300, situacao);
        if (resposta217)
            ambiente.mensagens.RespondeMensagem(resposta217 == 1 ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);

        Execucao execucao;
        QVERIFY(execucao.Roda(5));
        QCOMPARE(ambiente.web.DaAcao("verificaMergeConcluido").constFirst().Parametro("sincronizacao.cdsincronizacao"),
                 QStringLiteral("300"));
        QCOMPARE(ambiente.web.DaAcao("retornaUltimaSituacao").size(), merge.toUpper() == "TRUE" ? 0 : 1);
        QCOMPARE(!ambiente.web.DaAcao("criaSincronizacao").isEmpty(), cria);
        QCOMPARE(!ambiente.web.DaAcao("adicionaFilaMerge").isEmpty(), enviaLog);
        QCOMPARE(!ambiente.web.DaAcao("geraSQLs").isEmpty(), cria && !enviaLog);
        QCOMPARE(ambiente.ValorFazenda(5, "FAZENDA", "CDULTSINCRONIZACAOSEMSUCESSO").toInt(), marca);
        QCOMPARE(ListaFazendas->GetFazenda(5)->UltimaSincronizacaoMalSucedida(), marca);
        if (mensagem.isEmpty())
            QVERIFY(ambiente.mensagens.Textos().isEmpty());
        else
            QVERIFY2(Mostrou(ambiente.mensagens, mensagem), qPrintable(ambiente.mensagens.Textos().join('|')));
        if (mensagem == "MSG217")
            QVERIFY(ambiente.mensagens.Exibidas().constFirst().botoes.testFlag(TBotaoMensagem::Nao));
        QVERIFY(ambiente.web.DaAcao("alteraSituacao").isEmpty());
        QVERIFY(ambiente.FazendaAberta());
        QVERIFY(!execucao.sincronizacao.Sincronizando());
    }

    // Conflicts: the items this exchange exported count as unsent again (only those), the
    // lines are read as UTF-8 into three cells each, the screen is idle with MSG168, and
    // nothing is sent to the web.
    void conflitos()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 3);
        {
            auto fazenda = ambiente.instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_5.FDB"));
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE LOGITEM SET ENVIADOWEB = 1 WHERE CDLOGITEM IN (101, 103)"));
        }
        ambiente.Carrega();
        ambiente.exportador.codigos = TListaChaves{101, 102};
        ambiente.web.conflitos = QByteArray("\xEF\xBB\xBFLotes|Chave duplicada|Lote \xC3\x81gua Boa\r\n"
                                            "Animais|Número repetido\n"
                                            "Setores|a|b|c|d\n");
        Execucao execucao;
        QVERIFY(execucao.Roda(5));
        QCOMPARE(execucao.conflitos.size(), 1);
        QCOMPARE(execucao.conflitos.at(0),
                 (QList<QStringList>{{"Lotes", "Chave duplicada", "Lote Água Boa"},
                                     {"Animais", "Número repetido", ""},
                                     {"Setores", "a", "b"}}));
        QCOMPARE(ambiente.ValorFazenda(5, "LOGITEM", "ENVIADOWEB", "CDLOGITEM = 101").toInt(), 0);
        QCOMPARE(ambiente.ValorFazenda(5, "LOGITEM", "ENVIADOWEB", "CDLOGITEM = 102").toInt(), 0);
        QCOMPARE(ambiente.ValorFazenda(5, "LOGITEM", "ENVIADOWEB", "CDLOGITEM = 103").toInt(), 1);
        QCOMPARE(execucao.status.constLast(), RetornaMensagem("MSG168"));
        QVERIFY(ambiente.web.DaAcao("recebeImagemLogoRelatorio").isEmpty());
        QVERIFY(ambiente.web.DaAcao("alteraSituacao").isEmpty());
        QVERIFY(ambiente.mensagens.Textos().isEmpty());
        QVERIFY(ambiente.FazendaAberta());
        QCOMPARE(execucao.scriptsProntos, 0);
    }

    // A conflict file that is no valid zip ends like a failed request, and the (empty)
    // grid is still shown.
    void conflitosIlegiveis()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 1);
        ambiente.Carrega();
        ambiente.web.conflitos = QByteArray("x");
        ambiente.web.Responde(QStringLiteral("recebeInconsistenciasUnique"),
                              TRespostaSimulada::Texto(QStringLiteral("não é um zip"), 500));
        Execucao execucao;
        QVERIFY(execucao.Roda(5));
        QCOMPARE(Situacoes(ambiente.web), QStringList{"ERRO_DESKTOP"});
        QVERIFY(Mostrou(ambiente.mensagens, "MSG150"));
        QCOMPARE(execucao.conflitos.size(), 1);
        QVERIFY(execucao.conflitos.at(0).isEmpty());
        QCOMPARE(execucao.status.constLast(), RetornaMensagem("MSG168"));
    }

    // The web's error poll ends the exchange with "ERRO_WEB".
    void erroInformadoPelaWeb()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 1);
        ambiente.Carrega();
        ambiente.web.consultasAteResultado = 1000000;
        ambiente.web.consultasAteErro = 2;
        Execucao execucao;
        QVERIFY(execucao.Roda(5));
        QCOMPARE(Situacoes(ambiente.web), QStringList{"ERRO_WEB"});
        QCOMPARE(ambiente.web.DaAcao("alteraSituacao").constFirst().Parametro("sincronizacao.cdsincronizacao"),
                 QStringLiteral("501"));
        QCOMPARE(ambiente.web.DaAcao("verificaErro").size(), 3);
        QVERIFY(Mostrou(ambiente.mensagens, "MSG150"));
        QCOMPARE(execucao.scriptsProntos, 0);
        QVERIFY(ambiente.FazendaAberta());
        // Never two requests at once: each error poll came between two other requests.
        const QStringList acoes = ambiente.web.Acoes();
        QVERIFY(acoes.indexOf("verificaErro") > acoes.indexOf("criaSincronizacao"));
    }

    // A web that stops answering: the request is given up after the time-out and the
    // exchange ends with "ERRO_DESKTOP" (sent only when the exchange exists), the farm
    // connection open again.
    void webQueParaDeResponder_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QStringList>("situacoes");
        QTest::newRow("antes de criar") << "verificaInicioSincronizacao" << QStringList();
        QTest::newRow("criando") << "criaSincronizacao" << QStringList();
        QTest::newRow("enviando o banco") << "enviaBancoDados" << QStringList{"ERRO_DESKTOP"};
        QTest::newRow("enviando o log") << "adicionaFilaMerge" << QStringList{"ERRO_DESKTOP"};
        QTest::newRow("aguardando o resultado") << "verificaRecebimentoSQLs" << QStringList{"ERRO_DESKTOP"};
    }
    void webQueParaDeResponder()
    {
        QFETCH(QString, acao);
        QFETCH(QStringList, situacoes);
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 1);
        ambiente.Carrega();
        ambiente.web.Responde(acao, TRespostaSimulada::Silencio());
        Execucao execucao;
        QElapsedTimer tempo;
        tempo.start();
        QVERIFY(execucao.Roda(5));
        QVERIFY(tempo.elapsed() >= 900);
        QCOMPARE(Situacoes(ambiente.web), situacoes);
        QCOMPARE(ambiente.mensagens.Textos().size(), 1);
        QVERIFY(Mostrou(ambiente.mensagens, "MSG150"));
        // The reason names the address without its query.
        QVERIFY(ambiente.mensagens.Textos().constFirst().contains("/sistema/process/Sincronizacao"));
        QVERIFY(!ambiente.mensagens.Textos().constFirst().contains("ACAO="));
        QVERIFY(ambiente.FazendaAberta());
        QVERIFY(QDir(execucao.sincronizacao.PastaTemp()).entryList(QDir::Files).isEmpty());
        QCOMPARE(execucao.sincronizacao.Cdsincronizacao(), 0);
    }

    // A local step that fails ends the exchange like a failed request: the farm
    // connection open again, the state sent when the exchange exists, the user told.
    void falhaLocal_data()
    {
        QTest::addColumn<int>("onde"); // 0 the farm file unreadable, 1 the export
        QTest::addColumn<QStringList>("situacoes");
        QTest::newRow("arquivo da fazenda ilegível") << 0 << QStringList();
        QTest::newRow("exportação do log") << 1 << QStringList{"ERRO_DESKTOP"};
    }
    void falhaLocal()
    {
        QFETCH(int, onde);
        QFETCH(QStringList, situacoes);
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 1);
        ambiente.CriaFazenda(6, QStringLiteral("Outra"), QStringLiteral("Bia"), 1);
        ambiente.Carrega();
        if (onde == 0) {
            QFile arquivo(ambiente.ArquivoFazenda(6));
            QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            arquivo.write("isto não é um banco de dados");
        } else {
            ambiente.exportador.falha = true;
        }
        Execucao execucao;
        QVERIFY(execucao.Roda(onde == 0 ? 6 : 5));
        QCOMPARE(Situacoes(ambiente.web), situacoes);
        QVERIFY(Mostrou(ambiente.mensagens, "MSG150"));
        if (onde == 1)
            QVERIFY(ambiente.mensagens.Textos().constFirst().contains("exportação recusada"));
        QVERIFY(ambiente.FazendaAberta());
        QCOMPARE(ConexaoFazenda->Banco(), ambiente.ArquivoFazenda(5));
        QVERIFY(ambiente.web.DaAcao("adicionaFilaMerge").isEmpty());
    }

    // Giving up: what runs is dropped, "CANCELADA_DESKTOP" is sent for the exchange that
    // exists; answers that come while the user is asked wait for the answer.
    void cancelamento()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), 1);
        ambiente.Carrega();
        ambiente.web.consultasAteResultado = 1000000;
        Execucao execucao;
        execucao.sincronizacao.Inicia(5);
        QTRY_COMPARE_WITH_TIMEOUT(execucao.sincronizacao.Etapa(), TSincronizacaoWeb::TEtapa::AguardandoResultado, 20000);
        execucao.sincronizacao.Pausa();
        const qsizetype antes = ambiente.web.Recebidas().size();
        QTest::qWait(200);
        QVERIFY(ambiente.web.Recebidas().size() <= antes + 1);
        QVERIFY(execucao.sincronizacao.PodeCancelar());
        bool terminou = false;
        execucao.sincronizacao.Cancela([&] { terminou = true; });
        QTRY_VERIFY_WITH_TIMEOUT(terminou, 5000);
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CANCELADA_DESKTOP"});
        QVERIFY(!execucao.sincronizacao.Sincronizando());
        QVERIFY(ambiente.FazendaAberta());
        const qsizetype depois = ambiente.web.Recebidas().size();
        QTest::qWait(200);
        QCOMPARE(ambiente.web.Recebidas().size(), depois);
    }

    // The receipt of the script takes the exchange over where the script is ready; its
    // closing notice makes the farm the current one, drops the farm list and tells the
    // web "CONCLUIDA".
    void recebimentoEConclusao()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"));
        ambiente.Carrega();
        struct Recebimento : IRecebimentoScript {
            IRecebimentoScript* anterior = DefineRecebimentoScript(this);
            ~Recebimento() override { DefineRecebimentoScript(anterior); }
            bool respondeu = false;
            void RecebeSQLs(TSincronizacaoWeb& s) override
            {
                s.ConcluiSincronizacao([this, &s](const TRespostaWeb& r) {
                    respondeu = r.Respondeu;
                    s.Reinicia();
                });
            }
        } recebimento;
        Execucao execucao;
        QVERIFY(execucao.Roda(77));
        QVERIFY(recebimento.respondeu);
        QCOMPARE(execucao.scriptsProntos, 0);
        QCOMPARE(ListaFazendas, nullptr);
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 77);
        QCOMPARE(ambiente.AcoesSemErro().constLast(), QStringLiteral("alteraSituacao"));
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CONCLUIDA"});
        QCOMPARE(ambiente.web.DaAcao("alteraSituacao").constFirst().Parametro("sincronizacao.cdsincronizacao"),
                 QStringLiteral("501"));
    }
};

QTEST_MAIN(tst_TSincronizacaoWeb)
#include "tst_TSincronizacaoWeb.moc"
