// The settings screen over a real farm database: its checks, saving, cancelling, and the
// reader port that only a save changes.
#include "gui/controls/AparenciaPrograma.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Traducoes.h"
#include "app/TfrmConfiguracoes.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "support/InstalacaoTelasTeste.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Drives the settings screen with key presses and clicks and judges the outcome in three places:
// the messages shown, the PARAMETRO table and the global PortaSerial. Before each case init builds
// a new farm 1, opens its databases, writes known parameters and configures the port from them, in
// that order. The cases then change fields and save, cancel or leave, checking that nothing
// reaches the table or the live port before a save. The web address is the exception, stored as
// soon as its field is finished.
class tst_TfrmConfiguracoes : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalacaoTelasTeste> m_inst;
    // Records the texts shown and gives the answers queued with RespondeMensagem. It is new for
    // each case, so Textos() starts empty; a case with several phases calls Limpa() between them
    // to compare whole lists again.
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;

    // Types as a user would, because setText does not emit textEdited and bypasses what the field
    // does with keys. The selection is deleted first, so an empty text leaves the field empty
    // instead of keeping its old value.
    static void Digita(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!texto.isEmpty())
            QTest::keyClicks(edit, texto);
    }
    // Reads the farm's table and not the screen, so it tells what was really saved. It needs the
    // global ConexaoFazenda that init sets.
    static QVariant Parametro(const char* coluna) { return ConsultaValor(*ConexaoFazenda, "PARAMETRO", coluna); }
    // Valid values everywhere, so that one case can spoil one of them.
    static void PreencheValido(TfrmConfiguracoes& tela)
    {
        // Both values lie inside the accepted ranges, 1 to 6 for this field and 250 to 330 for the
        // gestation, so a refusal can come only from the field a row spoils.
        Digita(tela.NumberBox1, "3");
        Digita(tela.edtDuracaoGestacao, "285");
        if (!tela.rdbNumerica->isChecked() && !tela.rdbAlfaNumerica->isChecked())
            tela.rdbNumerica->setChecked(true);
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
    }
    void init()
    {
        m_inst = std::make_unique<InstalacaoTelasTeste>();
        m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
        m_inst->Prepara(1);
        m_inst->CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        // The general database is opened and made current before the farms are loaded; loading
        // them is what must leave ConexaoFazenda set, and the statements below use it.
        AbreBancoGeral(m_inst->dtm->SQLConnectionGeral);
        ConexaoGeral = &m_inst->dtm->SQLConnectionGeral;
        CarregaFazendas(false);
        QVERIFY(ConexaoFazenda);
        // Known starting values that later cases rely on: cancelling must bring back 285 and the
        // numeric order, and the port tests expect this device name.
        ExecutaSQL(*ConexaoFazenda, "UPDATE PARAMETRO SET PORTACOMUNICACAO = '/dev/bovitrak-leitor', "
                                    "MAXIMOIATFSPORLOTE = 3, DURACAOGESTACAO = 285, TIPOORDENACAOANIMAL = 'N'");
        // Comes after the UPDATE, since the port takes its settings from the farm's parameters;
        // configured earlier, it would not carry the device name just written.
        ConfiguraPortaSerial(ConexaoFazenda);
        QVERIFY(PortaSerial);
    }
    void cleanup()
    {
        // Taken down in the reverse order of creation, so the message service goes while the
        // installation still exists.
        m_mensagens.reset();
        m_inst.reset();
    }

    // For "gestacao" and "iatfs" rows the column minimo holds the single value typed and maximo is
    // not used. The digit after "par" is a zero-based index into the screen's limits, so "par 6"
    // is "par5".
    void verificacoes_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("maximo");
        QTest::addColumn<QString>("mensagem"); // empty: saved
        const QString msg105 = PreencheArgumentos(RetornaMensagem("MSG105"),
                                               {RetornaMensagem("Limite final"), RetornaMensagem("Limite inicial")}, true);
        QTest::newRow("par 1 invertido") << "par0" << "5" << "3"
                                         << "[Limites de variação entre dt. implante e dt. luteólise 1]\r" + msg105;
        QTest::newRow("par 6 invertido") << "par5" << "8" << "2"
                                         << "[Limites de variação entre dt. implante e dt. iatf]\r" + msg105;
        // An empty maximum is refused against a minimum of 2, whereas an empty minimum with a
        // maximum of 4 is accepted two rows below.
        QTest::newRow("máximo vazio") << "par3" << "2" << "" << "[Limites de variação entre dt. implante e dt. estímulo ovulatório]\r" + msg105;
        // Equal limits pass, so only a maximum below its minimum is refused.
        QTest::newRow("iguais") << "par0" << "0" << "0" << "";
        QTest::newRow("mínimo vazio") << "par0" << "" << "4" << "";
        // The gestation limits are inclusive: 330 and 250 are saved, while 331 and 249 are
        // refused, each with the message for the limit it crosses. An empty field gets the same
        // message as 249.
        QTest::newRow("gestação 330") << "gestacao" << "330" << "" << "";
        QTest::newRow("gestação 250") << "gestacao" << "250" << "" << "";
        QTest::newRow("gestação 331") << "gestacao" << "331" << ""
                                      << PreencheArgumentos(RetornaMensagem("MSG163"), {"Duração de gestação", "330"}, true);
        QTest::newRow("gestação 249") << "gestacao" << "249" << ""
                                      << PreencheArgumentos(RetornaMensagem("MSG105"), {"Duração de gestação", "250"}, true);
        QTest::newRow("gestação vazia") << "gestacao" << "" << ""
                                        << PreencheArgumentos(RetornaMensagem("MSG105"), {"Duração de gestação", "250"}, true);
        QTest::newRow("6 IATFs") << "iatfs" << "6" << "" << "";
        QTest::newRow("0 IATFs") << "iatfs" << "0" << "" << "O Nº de IATF''s por lote deve ser maior que zero.";
        QTest::newRow("7 IATFs") << "iatfs" << "7" << "" << "O Nº de IATF''s por lote não pode ultrapassar 6.";
    }
    void verificacoes()
    {
        QFETCH(QString, campo);
        QFETCH(QString, minimo);
        QFETCH(QString, maximo);
        QFETCH(QString, mensagem);
        // Taken before the screen opens, so that a refused save can be shown to have written
        // nothing: after 331 is typed and refused, the column must still hold 285.
        const int gestacaoAntes = Parametro("DURACAOGESTACAO").toInt();
        TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
        tela.show();
        PreencheValido(tela);
        if (campo.startsWith("par")) {
            // "par5" gives index 5, the sixth pair.
            const auto& par = tela.limites[campo.mid(3).toInt()];
            Digita(par.minimo, minimo);
            Digita(par.maximo, maximo);
        } else if (campo == "gestacao") {
            Digita(tela.edtDuracaoGestacao, minimo);
        } else {
            Digita(tela.NumberBox1, minimo);
        }
        // click() does nothing on a disabled button, so this check separates a button that was
        // never enabled from a save that went wrong.
        QVERIFY(tela.btnGravar->isEnabled());
        tela.btnGravar->click();
        if (mensagem.isEmpty()) {
            QCOMPARE(m_mensagens->Textos(), QStringList{RetornaMensagem("MSG130")});
            QCOMPARE(tela.result(), int(QDialog::Accepted));
        } else {
            // Comparing the whole list also proves that one message was shown and no second check
            // spoke up. The screen must stay open so the user can correct the value.
            QCOMPARE(m_mensagens->Textos(), QStringList{mensagem});
            QVERIFY(tela.isVisible());
            QCOMPARE(Parametro("DURACAOGESTACAO").toInt(), gestacaoAntes);
        }
    }

    // Saves from one screen, checks the table, then opens a second one. The inner block destroys
    // the first screen, so what the second shows has to come from the database.
    void gravaEReabre()
    {
        {
            TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
            tela.show();
            Digita(tela.limites[0].minimo, "2");
            Digita(tela.limites[0].maximo, "9");
            Digita(tela.edtDuracaoGestacao, "290");
            Digita(tela.NumberBox1, "4");
            tela.rdbAlfaNumerica->setChecked(true);
            tela.ckbDesconsiderar->setChecked(true);
            // Lets pending layout and paint events run before the picture is taken. The result of
            // save() is not checked, so a missing capture folder does not fail the test.
            QTest::qWait(50);
            tela.grab().toImage().save(QDir(qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath("capturas"))).filePath("configuracoes.png"));
            tela.btnGravar->click();
            QCOMPARE(m_mensagens->Textos(), QStringList{RetornaMensagem("MSG130")});
        }
        QCOMPARE(Parametro("MINDIASENTREIMPLANTEELUT1").toInt(), 2);
        QCOMPARE(Parametro("MAXDIASENTREIMPLANTEELUT1").toInt(), 9);
        QCOMPARE(Parametro("DURACAOGESTACAO").toInt(), 290);
        QCOMPARE(Parametro("MAXIMOIATFSPORLOTE").toInt(), 4);
        QCOMPARE(Parametro("TIPOORDENACAOANIMAL").toString(), QStringLiteral("A"));
        QCOMPARE(Parametro("INDESCONSIDERAR").toInt(), 1);
        TfrmConfiguracoes outra(*ConexaoFazenda, ConexaoGeral);
        outra.show();
        QCOMPARE(outra.edtDuracaoGestacao->text(), QStringLiteral("290"));
        QVERIFY(outra.rdbAlfaNumerica->isChecked());
        QVERIFY(outra.ckbDesconsiderar->isChecked());
        // Loading the stored values must not count as an edit.
        QVERIFY(!outra.btnGravar->isEnabled());
    }

    void cancelaDevolveOsValores()
    {
        TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
        tela.show();
        QVERIFY(!tela.btnCancelar->isEnabled());
        Digita(tela.edtDuracaoGestacao, "300");
        tela.rdbAlfaNumerica->setChecked(true);
        // Typing leaves the focus in the field, so the signal that normally follows Enter or a
        // loss of focus is emitted by hand.
        emit tela.edtDuracaoGestacao->editingFinished();
        QVERIFY(tela.btnCancelar->isEnabled());
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
        tela.btnCancelar->click();
        QCOMPARE(m_mensagens->Textos(), QStringList{RetornaMensagem("MSG1")});
        QCOMPARE(tela.edtDuracaoGestacao->text(), QStringLiteral("285"));
        QVERIFY(tela.rdbNumerica->isChecked());
        QVERIFY(!tela.btnGravar->isEnabled());
        QCOMPARE(Parametro("DURACAOGESTACAO").toInt(), 285);
        // "Voltar" with nothing changed closes at once.
        tela.btnVoltar->click();
        QVERIFY(!tela.isVisible());
        // The one text is still the question of the cancel above, so leaving asked nothing.
        QCOMPARE(m_mensagens->Textos().size(), 1);
    }

    // Enter moves on as Tab does, but on a combo box with no item chosen it opens the list
    // and the focus stays.
    void enterAvancaComoTab_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<bool>("comEscolha");
        QTest::addColumn<bool>("avanca");
        QTest::newRow("nº de IATFs") << "NumberBox1" << true << true;
        QTest::newRow("limite") << "edtMinIMPLANTEELUT1" << true << true;
        QTest::newRow("ordenação") << "rdbNumerica" << true << true;
        QTest::newRow("estação escolhida") << "cbbEstacaoDG" << true << true;
        QTest::newRow("estação sem escolha") << "cbbEstacaoDG" << false << false;
        QTest::newRow("porta escolhida") << "cbbPortasCOM" << true << true;
        QTest::newRow("porta sem escolha") << "cbbPortasCOM" << false << false;
    }
    // Tab supplies the expected target: the test presses it first, notes where the focus went,
    // returns and presses Enter. Changing the tab order therefore needs no change here.
    void enterAvancaComoTab()
    {
        QFETCH(QString, controle);
        QFETCH(bool, comEscolha);
        QFETCH(bool, avanca);
        TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
        tela.show();
        tela.activateWindow();
        // Without an active window focusWidget() would not report the field, and the comparisons
        // below would mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QWidget* inicio = tela.findChild<QWidget*>(controle);
        QVERIFY(inicio);
        if (auto* combo = qobject_cast<TComboBoxDigitavel*>(inicio)) {
            // A combo box with no items gets one, so that index 0 can be chosen; -1 leaves it with
            // items but no choice, the case in which Enter opens the list.
            if (combo->count() == 0)
                combo->addItem("Estação 2026", 1);
            combo->setCurrentIndex(comEscolha ? 0 : -1);
        }
        inicio->setFocus();
        QTest::keyClick(inicio, Qt::Key_Tab);
        QWidget* depoisDoTab = QApplication::focusWidget();
        QVERIFY(depoisDoTab && depoisDoTab != inicio);

        inicio->setFocus();
        QTest::keyClick(inicio, Qt::Key_Return);
        if (avanca) {
            QCOMPARE(QApplication::focusWidget(), depoisDoTab);
        } else {
            // The rows that do not advance are all combo boxes, so the cast finds one.
            auto* combo = qobject_cast<TComboBoxDigitavel*>(inicio);
            QVERIFY(combo->view()->isVisible());
            combo->hidePopup();
            QCOMPARE(QApplication::focusWidget(), inicio);
        }
    }
    // A double click on the version label reveals the address field, and finishing the edit hides
    // it again. The address goes to the PARAMETRO table of the general database, not the farm's,
    // without the save button.
    void enderecoWeb()
    {
        TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
        tela.show();
        QVERIFY(tela.lbIdVersao->text().contains("Versão do banco: 40"));
        QTest::mouseDClick(tela.lbIdVersao, Qt::LeftButton);
        QVERIFY(tela.edtHost->isVisible());
        tela.edtHost->setText("https://exemplo.test");
        emit tela.edtHost->editingFinished();
        QVERIFY(!tela.edtHost->isVisible());
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "HOST").toString(), QStringLiteral("https://exemplo.test"));
        QVERIFY(tela.lbIdVersao->text().startsWith("Endereço do Bovitrak WEB: https://exemplo.test  -  "));
    }

    // Three phases against the live port: testing another device and leaving, changing the port's
    // settings and cancelling, and changing both and saving. Only the last may alter PortaSerial
    // or the table.
    void portaSoMudaAoGravar()
    {
        const QString anterior = PortaSerial->DeviceName();
        {
            TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
            tela.show();
            // With no port chosen, the test button answers with MSG214 and tries nothing further.
            tela.cbbPortasCOM->setCurrentIndex(-1);
            tela.btnTesteBluetooth->click();
            QCOMPARE(m_mensagens->Textos(), QStringList{RetornaMensagem("MSG214")});
            m_mensagens->Limpa();
            tela.cbbPortasCOM->addItem("/dev/bovitrak-inexistente");
            tela.cbbPortasCOM->setCurrentIndex(tela.cbbPortasCOM->count() - 1);
            tela.btnTesteBluetooth->click();
            QCOMPARE(m_mensagens->Textos().size(), 1);
            // Only the beginning is compared, so the message may go on with details of the
            // failure.
            QVERIFY(m_mensagens->Textos().first().startsWith(RetornaMensagem("MSG215")));
            // Trying the other device must leave the live port's name alone.
            QCOMPARE(PortaSerial->DeviceName(), anterior);
            m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
            tela.btnVoltar->click();
            QVERIFY(!tela.isVisible());
        }
        QCOMPARE(PortaSerial->DeviceName(), anterior);
        QCOMPARE(Parametro("PORTACOMUNICACAO").toString(), anterior);

        // The port's settings dialog, confirmed and then cancelled away.
        {
            const int velocidade = PortaSerial->BaudRate();
            TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
            tela.show();
            // Replaces the port's dialog: it changes the port object it is handed and returns
            // true, as a confirmed dialog would.
            tela.AbreConfiguracaoPorta = [](TComunicaComPortaSerial& porta) {
                porta.SetBaudRate(115200);
                porta.SetParity(ptPar);
                return true;
            };
            tela.btnConfigPortaCOM->click();
            QVERIFY(tela.btnGravar->isEnabled());
            // The live port keeps its old speed although 115200 was confirmed, so the change must
            // be held apart from PortaSerial until the save.
            QCOMPARE(PortaSerial->BaudRate(), velocidade);
            m_mensagens->Limpa();
            m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
            tela.btnCancelar->click();
            QVERIFY(!tela.btnGravar->isEnabled());
            QCOMPARE(PortaSerial->BaudRate(), velocidade);
            QVERIFY(Parametro("BITSPORSEGUNDO").toInt() != 115200);
        }

        m_mensagens->Limpa();
        TfrmConfiguracoes tela(*ConexaoFazenda, ConexaoGeral);
        tela.show();
        tela.AbreConfiguracaoPorta = [](TComunicaComPortaSerial& porta) {
            porta.SetBaudRate(115200);
            porta.SetParity(ptPar);
            return true;
        };
        tela.btnConfigPortaCOM->click();
        // The device is chosen after the settings were confirmed, and the checks below expect both
        // to be saved: choosing a port must not drop the pending speed and parity.
        tela.cbbPortasCOM->addItem("/dev/bovitrak-novo");
        tela.cbbPortasCOM->setCurrentIndex(tela.cbbPortasCOM->count() - 1);
        QCOMPARE(PortaSerial->DeviceName(), anterior);
        tela.btnGravar->click();
        QCOMPARE(m_mensagens->Textos(), QStringList{RetornaMensagem("MSG130")});
        // A save has to reach both places, the live port in use now and the table from which init
        // configures it.
        QCOMPARE(PortaSerial->DeviceName(), QStringLiteral("/dev/bovitrak-novo"));
        QCOMPARE(PortaSerial->BaudRate(), 115200);
        QCOMPARE(PortaSerial->Parity(), ptPar);
        QCOMPARE(Parametro("PARIDADE").toInt(), int(ptPar));
        QCOMPARE(Parametro("PORTACOMUNICACAO").toString(), QStringLiteral("/dev/bovitrak-novo"));
    }
};

QTEST_MAIN(tst_TfrmConfiguracoes)
#include "tst_TfrmConfiguracoes.moc"
