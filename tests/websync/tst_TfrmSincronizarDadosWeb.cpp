#include "websync_regras/RecebimentoTeste.h"
#include "TelasWeb.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/frames/TfraAguarde.h"
#include "websync/TfrmSincronizarDadosWeb.h"
#include "websync/regras/TClienteWeb.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The screen as the login opens it, on a client of its own, shown (not modal).
struct Tela {
    TClienteWeb cliente;
    TfrmSincronizarDadosWeb* tela = new TfrmSincronizarDadosWeb;
    QPointer<TfrmSincronizarDadosWeb> viva{tela};

    Tela()
    {
        PreparaFormulario(tela);
        tela->DefineCliente(&cliente);
        tela->show();
        if (!QTest::qWaitForWindowExposed(tela))
            qFatal("the screen did not show");
    }
    ~Tela() { delete viva.data(); }
    bool ListaRecebida() { return QTest::qWaitFor([this] { return tela->XMLRetorno().has_value(); }, 10000); }
    QStringList Itens(QComboBox* combo) const
    {
        QStringList itens;
        for (int i = 0; i < combo->count(); ++i)
            itens << combo->itemText(i);
        return itens;
    }
};

QList<TFazendaSimulada> DuasFazendasDeDoisDonos()
{
    return {{7, QStringLiteral("Boa Vista"), 2, QStringLiteral("Zé Carlos")},
            {5, QStringLiteral("Paraíso"), 1, QStringLiteral("Ana Lima")},
            {9, QStringLiteral("Serra Azul"), 2, QStringLiteral("Zé Carlos")}};
}

} // namespace

class tst_TfrmSincronizarDadosWeb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PreparaInterfaceTeste(); }

    // The farms of two owners: owners by name, farms in the web's order, the active farm
    // chosen; choosing an owner leaves only that owner's farms.
    void fazendasDeDoisProprietarios()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana Lima"));
        ambiente.Carrega();
        ambiente.web.fazendas = DuasFazendasDeDoisDonos();
        Tela t;
        QVERIFY(t.ListaRecebida());
        auto* fazenda = t.tela->findChild<TComboBoxDigitavel*>("cbFazenda");
        auto* dono = t.tela->findChild<TComboBoxDigitavel*>("cbProprietario");
        QCOMPARE(t.Itens(dono), (QStringList{"Ana Lima", "Zé Carlos", "Zé Carlos"}));
        QCOMPARE(dono->currentIndex(), -1);
        QCOMPARE(t.Itens(fazenda), (QStringList{"Boa Vista", "Paraíso", "Serra Azul"}));
        QCOMPARE(fazenda->currentText(), QStringLiteral("Paraíso"));
        QCOMPARE(fazenda->currentData().toInt(), 5);
        QCOMPARE(t.tela->StatusBar1->lblNomeFazenda->text(), QStringLiteral("Paraíso (Ana Lima)"));
        GuardaImagem(t.tela, QStringLiteral("sincronizacao_fazendas.png"));

        // The user picks an owner by typing.
        dono->setFocus();
        QTest::keyClicks(dono, QStringLiteral("ze"));
        QCOMPARE(dono->currentText(), QStringLiteral("Zé Carlos"));
        QCOMPARE(t.Itens(fazenda), (QStringList{"Boa Vista", "Serra Azul"}));
        QCOMPARE(fazenda->currentIndex(), -1);
        // "Sincronizar" with no farm chosen: MSG12 naming the field, nothing started.
        QTest::mouseClick(t.tela->findChild<QPushButton*>("btnSincronizar"), Qt::LeftButton);
        QCOMPARE(ambiente.mensagens.Textos(), QStringList{"O campo Fazenda é de preenchimento obrigatório."});
        QVERIFY(!t.tela->Sincronizacao()->Sincronizando());
        QCOMPARE(ambiente.web.Acoes(), QStringList{"recebeFazendasXML"});
    }

    // A user without farms: MSG127, and the screen closes by itself after 2000 ms.
    void semFazendas()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        Tela t;
        QVERIFY(t.ListaRecebida());
        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG127")});
        QCOMPARE(t.tela->timerFechaForm->interval(), 2000);
        QVERIFY(t.tela->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!t.tela->isVisible(), 5000);
    }

    // A farm list that is no XML, or a request that fails, leaves the choosers empty and
    // says nothing.
    void listaIlegivel()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        ambiente.web.Responde(QStringLiteral("recebeFazendasXML"), TRespostaSimulada::Texto("<html>erro", 500));
        Tela t;
        QTRY_COMPARE(ambiente.web.Acoes(), QStringList{"recebeFazendasXML"});
        QTest::qWait(100);
        QVERIFY(!t.tela->XMLRetorno());
        QCOMPARE(t.tela->cbFazenda->count(), 0);
        QVERIFY(ambiente.mensagens.Textos().isEmpty());
        QVERIFY(t.tela->isVisible());
    }

    // An exchange from the screen: confirmed with MSG128, the screen waits for the web
    // behind the wait frame with "Voltar" in reach; at the web's script it is idle again.
    void sincronizacaoPelaTela()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana Lima"), 2);
        ambiente.Carrega();
        ambiente.web.fazendas = DuasFazendasDeDoisDonos();
        ambiente.web.consultasAteInicio = 1000000;
        Tela t;
        QVERIFY(t.ListaRecebida());
        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        QTest::mouseClick(t.tela->btnSincronizar, Qt::LeftButton);
        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG128")});
        QVERIFY(!t.tela->Sincronizacao()->Sincronizando());

        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(t.tela->btnSincronizar, Qt::LeftButton);
        QVERIFY(t.tela->Sincronizacao()->Sincronizando());
        QCOMPARE(t.tela->lblStatus->text(), RetornaMensagem("MSG143"));
        QVERIFY(!t.tela->gbFazenda->isEnabled());
        QVERIFY(t.tela->fraAguarde->isVisible());
        QVERIFY(t.tela->fraAguarde->Animando());
        QVERIFY(t.tela->btnVoltar->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(ambiente.web.DaAcao("verificaInicioSincronizacao").size() >= 3, 10000);
        GuardaImagem(t.tela, QStringLiteral("sincronizacao_aguardando.png"));

        ambiente.web.consultasAteInicio = 0;
        QTRY_VERIFY_WITH_TIMEOUT(!t.tela->Sincronizacao()->Sincronizando(), 20000);
        QVERIFY(t.tela->gbFazenda->isEnabled());
        QVERIFY(!t.tela->fraAguarde->isVisible());
        QVERIFY(t.tela->lblStatus->text().isEmpty());
        QCOMPARE(ambiente.web.DaAcao("criaSincronizacao").constFirst().Parametro("fazenda.cdfazenda"), QStringLiteral("5"));
        QVERIFY(!ambiente.web.DaAcao("adicionaFilaMerge").isEmpty());
        QCOMPARE(ambiente.ValorFazenda(5, "FAZENDA", "CDULTSINCRONIZACAOSEMSUCESSO").toInt(), 501);
        QVERIFY(ambiente.FazendaAberta());
    }

    // The web's conflicts in the grid, three columns; the items exported count as unsent
    // again.
    void gradeDeConflitos()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana Lima"), 2);
        {
            auto fazenda = ambiente.instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_5.FDB"));
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE LOGITEM SET ENVIADOWEB = 1"));
        }
        ambiente.Carrega();
        ambiente.exportador.codigos = TListaChaves{101, 102};
        ambiente.web.fazendas = DuasFazendasDeDoisDonos();
        ambiente.web.conflitos = QStringLiteral("Setores|Chave única violada|Já existe o setor \"Maternidade\"\n"
                                                "Partidas de sêmen|Partida repetida|Touro Pé-de-Pano, partida 0412\n"
                                                "Animais|Número repetido\n")
                                     .toUtf8();
        // No unsent item, but a LOG row of operation 2: that is a change, the log goes.
        {
            auto fazenda = ambiente.instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_5.FDB"));
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) "
                                                "VALUES (9, CURRENT_TIMESTAMP, 2, 'SETOR', 'CDSETOR', 9)"));
        }
        Tela t;
        QVERIFY(t.ListaRecebida());
        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(t.tela->btnSincronizar, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!t.tela->Sincronizacao()->Sincronizando(), 20000);
        auto* grade = t.tela->findChild<QTableWidget*>("StringGrid");
        QVERIFY(grade->isVisible());
        QCOMPARE(grade->horizontalHeaderItem(0)->text(), QStringLiteral("Tela"));
        QCOMPARE(grade->horizontalHeaderItem(1)->text(), QStringLiteral("Inconsistência"));
        QCOMPARE(grade->horizontalHeaderItem(2)->text(), QStringLiteral("Descrição"));
        QCOMPARE(grade->rowCount(), 3);
        QCOMPARE(grade->item(1, 2)->text(), QStringLiteral("Touro Pé-de-Pano, partida 0412"));
        QCOMPARE(grade->item(2, 1)->text(), QStringLiteral("Número repetido"));
        QVERIFY(!grade->item(2, 2) || grade->item(2, 2)->text().isEmpty());
        QCOMPARE(t.tela->lblStatus->text(), RetornaMensagem("MSG168"));
        QVERIFY(t.tela->gbFazenda->isEnabled());
        QVERIFY(!ambiente.web.DaAcao("adicionaFilaMerge").isEmpty());
        QCOMPARE(ambiente.ValorFazenda(5, "LOGITEM", "COUNT(*)", "CDLOGITEM IN (101, 102) AND ENVIADOWEB = 0").toInt(), 2);
        GuardaImagem(t.tela, QStringLiteral("sincronizacao_conflitos.png"));
        // A new exchange hides the grid.
        ambiente.web.conflitos.reset();
        ambiente.web.consultasAteInicio = 1000000;
        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(t.tela->btnSincronizar, Qt::LeftButton);
        QVERIFY(!grade->isVisible());
    }

    // "Voltar" during an exchange asks MSG152: No goes on with the exchange and the
    // screen; Yes tells the web "CANCELADA_DESKTOP" and closes the screen.
    void voltarDuranteASincronizacao()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana Lima"), 1);
        ambiente.Carrega();
        ambiente.web.fazendas = DuasFazendasDeDoisDonos();
        ambiente.web.consultasAteResultado = 1000000;
        Tela t;
        QVERIFY(t.ListaRecebida());
        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(t.tela->btnSincronizar, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(t.tela->Sincronizacao()->Etapa(), TSincronizacaoWeb::TEtapa::AguardandoResultado, 20000);
        ambiente.mensagens.Limpa();

        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        QTest::mouseClick(t.tela->btnVoltar, Qt::LeftButton);
        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG152")});
        QVERIFY(t.tela->isVisible());
        QVERIFY(t.tela->Sincronizacao()->Sincronizando());
        const qsizetype consultas = ambiente.web.DaAcao("verificaRecebimentoSQLs").size();
        QTRY_VERIFY_WITH_TIMEOUT(ambiente.web.DaAcao("verificaRecebimentoSQLs").size() > consultas + 1, 10000);
        QVERIFY(Situacoes(ambiente.web).isEmpty());

        // Escape is "Voltar" too.
        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::keyClick(t.tela, Qt::Key_Escape);
        QCOMPARE(ambiente.mensagens.Textos().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!t.tela->isVisible(), 5000);
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CANCELADA_DESKTOP"});
        QCOMPARE(ambiente.web.DaAcao("alteraSituacao").constFirst().Parametro("sincronizacao.cdsincronizacao"),
                 QStringLiteral("501"));
        QVERIFY(ambiente.FazendaAberta());
        // The mark of the log handed to the web stays for the next exchange to check.
        QCOMPARE(ambiente.ValorFazenda(5, "FAZENDA", "CDULTSINCRONIZACAOSEMSUCESSO").toInt(), 501);
    }

    // The web's script applied from the screen: while it runs the progress bar follows the
    // lines above the paused wait frame and nothing gives the exchange up; then MSG149, the
    // screen idle, the farm file the new database.
    void bancoSubstituidoPelaTela()
    {
        AmbienteWeb ambiente(5);
        ambiente.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana Lima"), 2);
        QStringList script = ScriptDoArquivo(ambiente.ArquivoFazenda(5));
        while (script.size() < 150000)
            script.append(QStringLiteral("UPDATE FAZENDA SET NOME = NOME WHERE CDFAZENDA = 0"));
        script.append(QStringLiteral("UPDATE FAZENDA SET NOME = 'Paraíso do Sul'"));
        ambiente.web.Responde(QStringLiteral("recebeSQLs"), ZipDoScript(script));
        RecebimentoDoPrograma programa;
        ambiente.Carrega();
        ambiente.web.fazendas = DuasFazendasDeDoisDonos();
        Tela t;
        QVERIFY(t.ListaRecebida());
        QCOMPARE(t.tela->cbFazenda->currentText(), QStringLiteral("Paraíso"));
        ambiente.mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(t.tela->findChild<QPushButton*>("btnSincronizar"), Qt::LeftButton);

        auto* barra = t.tela->findChild<QProgressBar*>("barraProgresso");
        QTRY_VERIFY_WITH_TIMEOUT(barra->isVisible() && barra->value() >= 10, 60000);
        QVERIFY(barra->value() < 100);
        QCOMPARE(t.tela->lblStatus->text(), RetornaMensagem("MSG148"));
        QVERIFY(!t.tela->fraAguarde->Animando());
        QVERIFY(!t.tela->findChild<QPushButton*>("btnVoltar")->isEnabled());
        QVERIFY(!t.tela->findChild<QWidget*>("Image13")->isEnabled());
        GuardaImagem(t.tela, QStringLiteral("sincronizacao_aplicando.png"));
        // Escape asks nothing and closes nothing while the script runs.
        QTest::keyClick(t.tela, Qt::Key_Escape);
        QVERIFY(t.tela->isVisible());
        QCOMPARE(ambiente.mensagens.Textos(), QStringList{RetornaMensagem("MSG128")});

        QTRY_VERIFY_WITH_TIMEOUT(!t.tela->Sincronizacao()->Sincronizando(), 120000);
        QCOMPARE(ambiente.mensagens.Textos(), (QStringList{RetornaMensagem("MSG128"), RetornaMensagem("MSG149")}));
        QVERIFY(!barra->isVisible());
        QVERIFY(t.tela->btnVoltar->isEnabled());
        QVERIFY(t.tela->gbFazenda->isEnabled());
        QCOMPARE(Situacoes(ambiente.web), QStringList{"CONCLUIDA"});
        QCOMPARE(ListaFazendas, nullptr);
        QCOMPARE(ambiente.ValorFazenda(5, "FAZENDA", "NOME").toString(), QStringLiteral("Paraíso do Sul"));
        // The two changes handed to the web come back marked sent.
        QCOMPARE(ambiente.ValorFazenda(5, "LOGITEM", "COUNT(*)", "ENVIADOWEB = 1").toInt(), 2);
    }

    // "Voltar" without an exchange closes the screen at once.
    void voltarParado()
    {
        AmbienteWeb ambiente(0);
        ambiente.Carrega();
        ambiente.web.fazendas = DuasFazendasDeDoisDonos();
        Tela t;
        QVERIFY(t.ListaRecebida());
        QTest::mouseClick(t.tela->btnVoltar, Qt::LeftButton);
        QVERIFY(!t.tela->isVisible());
        QVERIFY(ambiente.mensagens.Textos().isEmpty());
    }
};

QTEST_MAIN(tst_TfrmSincronizarDadosWeb)
#include "tst_TfrmSincronizarDadosWeb.moc"
