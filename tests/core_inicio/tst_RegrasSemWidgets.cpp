// The rule libraries (core_db, core_dataset, core_mensagens, core_dominio, core_inicio)
// alone: this executable links them and nothing of Qt Widgets, and runs their rules on a
// farm database of its own, as a background job or a command-line tool would.
#include "core/dataset/FormatoBR.h"
#include "core/db/ListaChaves.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/versoes/VersoesAte40.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/CargaSistema.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TLeitorLinhasBastao.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "support/FazendaTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_RegrasSemWidgets : public QObject {
    Q_OBJECT

private slots:
    void semWidgetsNoProcesso()
    {
        QFile mapas(QStringLiteral("/proc/self/maps"));
        QVERIFY(mapas.open(QIODevice::ReadOnly));
        const QByteArray carregadas = mapas.readAll();
        QVERIFY(!carregadas.contains("libQt6Widgets"));
    }

    void regrasRodam()
    {
        FazendaTeste::Banco banco;
        const int estacao = banco.Estacao();
        const int animal = banco.Animal(QStringLiteral("101"));
        QCOMPARE(RetornaUltimoMovimento(ConexaoFazendaAtual(), animal, estacao, QDate(2025, 1, 10)).get(), nullptr);
        QVERIFY(ExisteLinhaParaChaves(banco.C(), QStringLiteral("SELECT 1 FROM ANIMAL WHERE CDANIMAL IN (%CHAVES%)"),
                                      TListaChaves{animal}));
        QCOMPARE(FormatoBR::Data(QDate(2025, 3, 4)), QStringLiteral("04/03/2025"));
        // Without a screen the boxes are not shown: a question is left without an answer.
        QCOMPARE(ExibeMensagem(QStringLiteral("?"), TBotaoMensagem::Sim | TBotaoMensagem::Nao), TBotaoMensagem::Nao);
        QCOMPARE(RetornaMensagem(QStringLiteral("MSG1")), QStringLiteral("MSG1"));
        QCOMPARE(LimpaIdentificacao(" 982000123456789\r\n"), QStringLiteral("982000123456789"));
    }

    // The loading sequence without a window: a first start on an empty data folder builds
    // the general database, the template and the bull library, and lists no farm.
    void cargaDoSistemaSemJanela()
    {
        QTemporaryDir instalacao;
        PastaDadosTemporaria pasta;
        DefineDiretorioPrograma(instalacao.filePath(QStringLiteral("bin")));
        TdtmPrincipal dtm(pasta.Caminho());
        dtmPrincipal = &dtm;
        bool verificouTouros = false;
        QString etapa;
        bool preparouTela = false;
        CarregaSistema(verificouTouros, [&] { preparouTela = true; }, etapa);
        QVERIFY(verificouTouros);
        QVERIFY(preparouTela);
        for (const char* nome : {"BOVITRAK_GERAL.FDB", "BOVITRAK.FDB", "REPRODUTOR.fdb"})
            QVERIFY2(QFile::exists(pasta.Arquivo(QLatin1String(nome))), nome);
        QCOMPARE(LeVersaoBanco(dtm.SQLConnectionGeral), VersaoAtualBanco);
        QVERIFY(ListaFazendas && ListaFazendas->Vazia());
        QVERIFY(!ConexaoFazenda);
        DescartaListaFazendas();
        ConexaoGeral = nullptr;
        dtmPrincipal = nullptr;
        DefineDiretorioPrograma(QString());
    }
};

QTEST_GUILESS_MAIN(tst_RegrasSemWidgets)
#include "tst_RegrasSemWidgets.moc"
