// The conventional-insemination register driven as in the corral: a cow typed or read
// from the stick reader, saved with bull and semen batch, the next record carrying the
// season, people, bull and batch over; a batch of another bull refused; the reader's port
// closed while a register popup is up.

#include "gui/controls/AparenciaPrograma.h"
#include "registers/TfrmIAConvencional.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "gui/services/RegistroTelas.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Traducoes.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ParPseudoTerminal.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

namespace {

// A register opened as a popup from the insemination screen: it notes whether that
// screen's port was open and which animal register was asked for, and saves nothing.
class TfrmPopupTeste : public QDialog, public IInterfacePopupCadastro {
public:
    // Static because the screen creates the popup through the registered factory and the test has
    // no handle on the instance. The test sets this pointer before the clicks and reads the two
    // results below after them.
    static inline TComunicaComPortaSerial* portaDaTela = nullptr;
    // Starts true, so the first check for a closed port fails if no popup was opened at all.
    static inline bool portaAbertaDurante = true;
    static inline int tipoDurante = 0;
    TPopupInclusao AbrePopup(const TPopupInclusao&) override
    {
        // Sampled while the screen waits for the popup's answer; a null pointer counts as a closed
        // port.
        portaAbertaDurante = portaDaTela && portaDaTela->Active();
        tipoDurante = TipoCadastroAnimal;
        return {};
    }
};

} // namespace

// Each test gets a fresh bank from init, opens the screen on it with Abre, drives the widgets with
// key and mouse events, then compares three things: what the screen shows, the messages it gave
// and the rows of IACONVENCIONAL. Program-wide settings are made once in initTestCase; those a
// test changes are put back in cleanup.
class tst_TfrmIAConvencional : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    // Works on the connection of banco, so it has to go first: cleanup resets it first, and its
    // place after banco gives the same order on destruction.
    std::unique_ptr<TfrmIAConvencional> tela;
    // Keys handed out by the bank in init, valid for the current test; expected rows are built
    // from them rather than from fixed numbers.
    int estacao = 0;
    int vaca = 0;

    // Comes after whatever the screen needs at opening, such as the default season or the serial
    // port. The window must be active before the tests go on, because setFocus and focusWidget
    // depend on it.
    void Abre()
    {
        tela = std::make_unique<TfrmIAConvencional>(banco->C());
        tela->show();
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
    }
    // Replaces the field's content through key events, as setText would bypass the handling of
    // typed keys. The closing Return makes the screen act on the value: look up the cow, take the
    // date, move the focus.
    void Digita(QLineEdit* edit, const QString& texto, bool enter = true)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    // Chooses by record key, not by position, and fails when the list lacks the key. Qt emits
    // activated just for a user's choice, so it is emitted here by hand for the screen to react as
    // to a click.
    void Escolhe(QComboBox* combo, int chave)
    {
        QVERIFY(SelecionaChaveCombo(*combo, QString::number(chave)));
        emit combo->activated(combo->currentIndex());
    }
    // Fills a whole record for cow V1 on 5 November 2024, with 5 as technician and 4 as
    // inseminator; touro and partida are record keys. The bull is chosen before the batch, the
    // order the screen's own focus sequence starts with.
    void PreencheInseminacao(int touro, int partida)
    {
        Digita(tela->edtNumero, QStringLiteral("V1"));
        Digita(tela->frameData->edtData, QStringLiteral("05112024"));
        Escolhe(tela->frameTecnico->ComboEditavel, 5);
        Escolhe(tela->frameReprodutor->ComboEditavel, touro);
        Escolhe(tela->framePartida->ComboEditavel, partida);
        Escolhe(tela->frameInseminador->ComboEditavel, 4);
    }
    // Gives one text per stored row, columns joined by "|" in the order of the SELECT. Cow 7 in
    // season 2 with bull 1 and batch 3 would read "7|2|2024-11-05|5|4|1|3". An empty list means
    // nothing was written.
    QStringList Inseminacoes()
    {
        return LinhasDaConsulta(banco->C(), QStringLiteral("SELECT CDANIMAL, CDESTACAO, DTIA, CDTECNICO, CDINSEMINADOR, "
                                                           "CDREPRODUTOR, CDPARTIDASEMEN FROM IACONVENCIONAL "
                                                           "ORDER BY CDIACONVENCIONAL"));
    }

private slots:
    void initTestCase()
    {
        // These settings are program-wide and hold for all the tests, so once is enough.
        LigaAvisosConjuntoDados();
        TMapTraducoes textos;
        // The texts are cut down to the code and its argument, so a test can compare "MSG167
        // Animal" without depending on the real wording.
        for (const char* chave : {"MSG42", "MSG167"})
            textos.Define(TEnumLinguagem::Portugues, chave, QLatin1String(chave) + QStringLiteral(" %s"));
        DefineMapaTraducoes(textos);
        // With an empty map no field is made mandatory through it, so a save is not held back by
        // that configuration.
        DefineMapaCamposObrigatorios({});
        // The active farm is 1, the CDFAZENDA of the semen batch inserted in init.
        DefineFonteFazendaAtiva([] { return 1; });
    }
    // Runs before each test and each data row, so rows written by one are not seen by the next.
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        estacao = banco->Estacao();
        // The default season is what a newly opened record shows; gravaELevaAdiante checks it
        // before typing anything.
        banco->C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E"), {{QStringLiteral("E"), estacao}});
        // The cow has both a number and a tag, so either one can be used to find her and fill in
        // the other.
        vaca = banco->Animal(QStringLiteral("V1"), 1, {{QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("982000000000001")}});
        // The profiles go to persons 5 and 4, the ones the tests pick as technician and
        // inseminator.
        banco->Insere(QStringLiteral("PESSOAPERFIL"), QStringLiteral("CDPESSOAPERFIL"),
                      {{QStringLiteral("CDPESSOA"), 5}, {QStringLiteral("CDPERFIL"), 5}});
        banco->Insere(QStringLiteral("PESSOAPERFIL"), QStringLiteral("CDPESSOAPERFIL"),
                      {{QStringLiteral("CDPESSOA"), 4}, {QStringLiteral("CDPERFIL"), 4}});
        // Batch 90 belongs to animal 2, the second bull of the refusal test, which needs a batch
        // that is right for him.
        banco->C().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) "
                                          "VALUES (90, 1, 2, 'P90')"));
    }
    // Also runs after a failed test. The screen goes before the bank and the port it uses; then
    // the registered popup classes, the port and the animal type are put back, since they are
    // global and would reach the next test.
    void cleanup()
    {
        tela.reset();
        banco.reset();
        RemoveRegistroClassesTela();
        LiberaPortaSerial();
        TipoCadastroAnimal = -1;
    }

    // The listing by the cow's number: "Igual a" the whole number, "Contendo" any part of
    // it, in capitals or not as typed.
    void filtroPeloNumero_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("contendo");
        QTest::addColumn<QStringList>("achadas");
        QTest::newRow("sem numero") << QString() << false << QStringList{"V1", "V10", "xv1", "ñ7"};
        // Blanks around the number are ignored and case does not count, so " v1 " finds V1; V10
        // and xv1 stay out because the whole number must match.
        QTest::newRow("igual a") << QStringLiteral(" v1 ") << false << QStringList{"V1"};
        QTest::newRow("contendo") << QStringLiteral("v1") << true << QStringList{"V1", "V10", "xv1"};
        QTest::newRow("igual a, parte do numero") << QStringLiteral("V") << false << QStringList{};
        // Case folding has to reach beyond the ASCII letters: Ñ7 finds ñ7.
        QTest::newRow("letra acentuada") << QStringLiteral("Ñ7") << false << QStringList{"ñ7"};
    }
    void filtroPeloNumero()
    {
        QFETCH(QString, numero);
        QFETCH(bool, contendo);
        QFETCH(QStringList, achadas);
        // Maps each animal's key back to its number, since the dataset is read by CDANIMAL while
        // the expected lists hold numbers.
        QMap<int, QString> numeros{{vaca, QStringLiteral("V1")}};
        for (const QString& n : {QStringLiteral("V10"), QStringLiteral("xv1"), QStringLiteral("ñ7")})
            numeros.insert(banco->Animal(n, 1), n);
        // One insemination per animal is written straight to the table, so the listing is tested
        // apart from the record page.
        for (auto it = numeros.constBegin(); it != numeros.constEnd(); ++it)
            banco->Insere(QStringLiteral("IACONVENCIONAL"), QStringLiteral("CDIACONVENCIONAL"),
                          {{QStringLiteral("CDANIMAL"), it.key()}, {QStringLiteral("CDESTACAO"), estacao},
                           {QStringLiteral("DTIA"), QDate(2024, 11, 5)}});
        ServicoMensagensRoteirizado mensagens;
        Abre();
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        tela->edtNumeroFiltro->setText(numero);
        (contendo ? tela->rdbContendo : tela->rdbIgualA)->setChecked(true);
        QTest::mouseClick(tela->btnFiltrar, Qt::LeftButton);
        QStringList vistas;
        TQueryDataSet& cds = *tela->cdsEntrada;
        // A dataset left closed counts as an empty listing, which the row with no match accepts.
        for (int i = 0; cds.Ativo() && i < cds.QuantidadeRegistros(); ++i) {
            cds.MoveParaPosicao(i);
            vistas.append(numeros.value(cds.CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro()));
        }
        // Both lists are sorted because the test is about which rows are found, not their order.
        std::sort(vistas.begin(), vistas.end());
        std::sort(achadas.begin(), achadas.end());
        QCOMPARE(vistas, achadas);
    }

    // Saved with bull and semen batch; the next record starts at once with the same
    // season, people, bull and batch and an empty cow and date.
    void gravaELevaAdiante()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        QCOMPARE(RetornaChaveCombo(*tela->cbbEstacao), QString::number(estacao));
        PreencheInseminacao(1, 3);
        // Only the number was typed; the tag was filled in from the animal's record.
        QCOMPARE(tela->edtIdentEletronica->text(), QStringLiteral("982000000000001"));
        {
            // The record page as a user sees it, saved for a look.
            AplicaAparenciaPrograma();
            // BOVITRAK_CAPTURAS chooses the folder; without it the picture goes to "capturas"
            // under the current directory. The folder is created first because saving an image
            // does not create it.
            const QString pasta =
                qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
            QDir().mkpath(pasta);
            QVERIFY(tela->grab().save(QDir(pasta).filePath(QStringLiteral("ia_convencional.png"))));
            // The style sheet belongs to the whole application, so it is removed before the test
            // goes on.
            qApp->setStyleSheet(QString());
        }
        QTest::mouseClick(tela->btnGrava, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Inseminacoes(), QStringList{QStringLiteral("%1|%2|2024-11-05|5|4|1|3").arg(vaca).arg(estacao)});
        // The dataset is already inserting again without a click on a button for a new record.
        QCOMPARE(tela->cdsEntrada->Estado(), EstadoConjunto::Insercao);
        QCOMPARE(tela->edtNumero->text(), QString());
        QCOMPARE(tela->frameData->edtData->text(), QString());
        QCOMPARE(RetornaChaveCombo(*tela->frameReprodutor->ComboEditavel), QStringLiteral("1"));
        QCOMPARE(RetornaChaveCombo(*tela->framePartida->ComboEditavel), QStringLiteral("3"));
        QCOMPARE(RetornaChaveCombo(*tela->frameInseminador->ComboEditavel), QStringLiteral("4"));
        QCOMPARE(RetornaChaveCombo(*tela->frameTecnico->ComboEditavel), QStringLiteral("5"));

        // A cow that is not in the herd clears both identifications.
        Digita(tela->edtNumero, QStringLiteral("NAO-EXISTE"));
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG167 Animal")});
        QCOMPARE(tela->edtNumero->text(), QString());
    }

    // Enter walks the corral's sequence: the cow, her tag, the date, the score and the
    // choosers, where it waits for a choice; without the tag the number leads to the date.
    void sequenciaDoEnter()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        // A function rather than a stored pointer, because the focused widget changes with each
        // key.
        auto foco = [] { return QApplication::focusWidget(); };
        Digita(tela->edtNumero, QStringLiteral("V1"));
        QCOMPARE(foco(), tela->edtIdentEletronica);
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), tela->frameData->edtData);
        Digita(tela->frameData->edtData, QStringLiteral("05112024"));
        QCOMPARE(foco(), tela->edtEscore);
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), tela->frameTecnico->ComboEditavel);
        // Return on a chooser with nothing chosen keeps the focus there; after the choice of 5 the
        // same key moves on to the bull.
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), tela->frameTecnico->ComboEditavel);
        Escolhe(tela->frameTecnico->ComboEditavel, 5);
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), tela->frameReprodutor->ComboEditavel);
        Digita(tela->edtObservacao, QStringLiteral("ok"));
        QCOMPARE(foco(), tela->btnGrava);

        // The click turns the tag off and disables its field, so Return on the number has to skip
        // it and land on the date.
        QTest::mouseClick(tela->chkIdEletronica, Qt::LeftButton);
        QVERIFY(!tela->edtIdentEletronica->isEnabled());
        tela->edtNumero->setFocus();
        QTest::keyClick(tela->edtNumero, Qt::Key_Return);
        QCOMPARE(foco(), tela->frameData->edtData);
        // The key is sent to the number field itself, though the focus is on the date by now;
        // going backwards leads to the season.
        QTest::keyClick(tela->edtNumero, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(foco(), tela->cbbEstacao);
        QCOMPARE(mensagens.Textos(), QStringList());
    }

    // A semen batch left over from another bull is refused and nothing is written.
    void recusaPartidaDeOutroTouro()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        PreencheInseminacao(1, 3);
        Escolhe(tela->frameReprodutor->ComboEditavel, 2);
        // Changing the bull leaves batch 3 in the record. Without this check the refusal below
        // could be caused by an empty batch instead of a foreign one.
        QCOMPARE(tela->cdsEntrada->CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).ComoInteiro(), 3);
        QTest::mouseClick(tela->btnGrava, Qt::LeftButton);
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY(mensagens.Textos().first().contains(QStringLiteral("não pertence ao reprodutor")));
        QCOMPARE(Inseminacoes(), QStringList());
        // The bull's own batch is accepted.
        Escolhe(tela->framePartida->ComboEditavel, 90);
        // Forgets the refusal, so the next comparison sees just the second save. The record is
        // still open with its cow, date and people, and only the batch has to be corrected.
        mensagens.Limpa();
        QTest::mouseClick(tela->btnGrava, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Inseminacoes(), QStringList{QStringLiteral("%1|%2|2024-11-05|5|4|2|90").arg(vaca).arg(estacao)});
    }

    // A tag read from the reader finds the cow; the port is closed while a register popup
    // is up (the bull's as the bull register) and open again afterwards.
    void leitorEPopups()
    {
        ParPseudoTerminal pty;
        QVERIFY(!pty.Dispositivo().isEmpty());
        ConfiguraPortaSerial(&banco->C());
        // The pseudo-terminal takes the reader's place. The device name must be set before Abre,
        // because the port is already active once the screen is open.
        PortaSerial->SetDeviceName(pty.Dispositivo());
        // Both popups the screen asks for by class name are answered by the same test class.
        for (const char* classe : {"TfrmCadastroPessoa", "TfrmCadastroAnimal"})
            RegistraClasseTela(QLatin1String(classe), [] { return new TfrmPopupTeste(); });
        ServicoMensagensRoteirizado mensagens;
        Abre();
        QVERIFY(tela->ComPortaSerial->Active());
        tela->edtNumero->setFocus();
        QVERIFY(pty.Envia("982000000000001\r"));
        // The bytes arrive through the event loop, so the comparison is retried until the cow is
        // found; an immediate one could run before the tag was read.
        QTRY_COMPARE(tela->edtNumero->text(), QStringLiteral("V1"));
        QCOMPARE(tela->edtIdentEletronica->text(), QStringLiteral("982000000000001"));

        TfrmPopupTeste::portaDaTela = tela->ComPortaSerial;
        QTest::mouseClick(tela->frameTecnico->btnIncluirCombo, Qt::LeftButton);
        QVERIFY(!TfrmPopupTeste::portaAbertaDurante);
        QVERIFY(tela->ComPortaSerial->Active());
        QTest::mouseClick(tela->frameReprodutor->btnIncluirCombo, Qt::LeftButton);
        QVERIFY(!TfrmPopupTeste::portaAbertaDurante);
        // The type 2 was seen while the bull's popup was up, which also proves that this second
        // popup opened; afterwards the global is back at -1.
        QCOMPARE(TfrmPopupTeste::tipoDurante, 2);
        QCOMPARE(TipoCadastroAnimal, -1);
        QVERIFY(tela->ComPortaSerial->Active());
        QCOMPARE(mensagens.Textos(), QStringList());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc file has to be included after it.
QTEST_MAIN(tst_TfrmIAConvencional)
#include "tst_TfrmIAConvencional.moc"
