/*
 * Starts the main window over prepared test installations and checks what start-up and farm
 * switching leave behind. Each test creates an InstalacaoTeste and a scripted message service,
 * puts databases and screen factories in place, and only then constructs TfrmPrincipal, because
 * the constructor already does the loading. Results are read from the window and from the shared
 * globals ListaFazendas, ConexaoFazenda, ConexaoGeral and PortaSerial, which must agree on one
 * farm. Menu clicks are simulated by emitting the images' clicked signal, so their handlers have
 * finished when the next check runs.
 */
#include "InstalacaoTeste.h"
#include "ServicoMensagensRoteirizado.h"
#include "core/AberturaTelas.h"
#include "core/ConfiguracaoInstalacao.h"
#include "core/FazendaAtiva.h"
#include "core/Fazendas.h"
#include "core/db/Excecoes.h"
#include "core/TImagemBotao.h"
#include "core/TfrmPrincipal.h"
#include "core/db/AtualizacaoBanco.h"
#include "core/db/VerificacoesBanco.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// A screen that closes itself as soon as it shows; it records how often it was made.
class TelaFalsa : public QDialog {
public:
    // Shared by every instance and never reset by the class itself, so a test that counts screens
    // sets it to 0 first.
    static inline int criadas = 0;
    TelaFalsa() { ++criadas; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The zero timer fires only once an event loop runs, so the dialog has finished showing
        // before it is accepted. A caller that opens it modally gets control back without any
        // user.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Keeps the list's own order, so a comparison with the result checks the sorting as well as the
// names.
QStringList Nomes(const TListaFazendas& lista)
{
    QStringList nomes;
    for (int i = 0; i < lista.Count(); ++i)
        nomes << lista.Items(i)->nome();
    return nomes;
}

// One enabled image is enough for true. A negated call therefore proves that all of them are off,
// while a positive one does not prove that all are on.
bool MenuHabilitado(const TfrmPrincipal& janela)
{
    for (QWidget* w : janela.ImagensMenuDesligaveis())
        if (w->isEnabled())
            return true;
    return false;
}

} // namespace

class tst_Inicializacao : public QObject {
    Q_OBJECT
private slots:
    // Prepara is not called here, so the window finds none of its databases and has to create the
    // three files itself.
    void primeiroInicioEmPastaVazia()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        // Declared after the installation and the message service, so it is destroyed before them
        // and can still use both while it closes.
        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        // On a case-sensitive file system the exact spelling matters, including the lower-case
        // extension of the bulls' file.
        for (const char* nome : {"BOVITRAK_GERAL.FDB", "BOVITRAK.FDB", "REPRODUTOR.fdb"})
            QVERIFY2(QFile::exists(instalacao.pasta.Arquivo(QLatin1String(nome))), nome);
        QCOMPARE(LeVersaoBanco(instalacao.dtm->SQLConnectionGeral), VersaoAtualBanco);
        {
            // The template has no standing connection in the window, so it is opened here, and the
            // block releases it again before the test goes on.
            auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
            QCOMPARE(LeVersaoBanco(*modelo), VersaoAtualBanco);
        }
        // The list must exist and be empty. Testing the pointer first turns a missing list into a
        // failed check instead of a crash.
        QVERIFY(ListaFazendas && ListaFazendas->Vazia());
        QVERIFY(!ConexaoFazenda);
        QVERIFY(!MenuHabilitado(janela));
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Nenhuma fazenda disponível"));
        QVERIFY(!PortaSerial); // no maintenance ran
        QVERIFY(mensagens.Avisos().isEmpty());

        janela.show();
        QVERIFY(!janela.Image20->isEnabled());
        QVERIFY(!janela.Image21->isEnabled());
        // Without farms the selection image answers with one message and opens nothing that would
        // wait for the user. The text compared is a plain ASCII piece, because QLatin1String would
        // not decode accented UTF-8 letters.
        emit janela.imgSelecaoFazenda->clicked();
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY(mensagens.Textos().constFirst().contains(QLatin1String("Realize a sincroniza")));
    }

    // The general and the template database are created with 12 and 20 as their version, the
    // bulls' one without any. After the start both versioned files must read VersaoAtualBanco,
    // whichever number they began from.
    void pastaDeVersaoAnteriorEAtualizada()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        BancosTeste::CriaBanco(instalacao.pasta, eibBancoGeral, 12);
        BancosTeste::CriaBanco(instalacao.pasta, eibBancoVazio, 20);
        BancosTeste::CriaBanco(instalacao.pasta, eibBancoTouros);
        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        QCOMPARE(LeVersaoBanco(instalacao.dtm->SQLConnectionGeral), VersaoAtualBanco);
        auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
        QCOMPARE(LeVersaoBanco(*modelo), VersaoAtualBanco);
    }

    void duasFazendasEAAtual()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        // The argument is the code of the current farm, so farm 12 is the one expected to open
        // although farm 3 is created first.
        instalacao.Prepara(12);
        // This file name is in lower case, while farm 12 gets the default BOVITRAK_12.FDB. The
        // list has to find both and keep each path as it is spelled on disk.
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"), QStringLiteral("bovitrak_3.fdb"));
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        // Registered before the window exists, since an image whose screen has no factory is
        // disabled, as Image8 shows below.
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });

        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('\n')));
        // Santa Rita was created first and has the lower code, so this order can come from neither
        // creation nor code.
        QCOMPARE(Nomes(*ListaFazendas), (QStringList{"Boa Vista", "Santa Rita"}));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        QCOMPARE(CodigoFazendaAtiva(), 12);
        QCOMPARE(ListaFazendas->GetFazenda(3)->caminhoArquivo(), instalacao.pasta.Arquivo("bovitrak_3.fdb"));
        // Compares addresses: the global must point to the data module's own connection, not to
        // another one on the same file.
        QCOMPARE(ConexaoFazenda, &instalacao.dtm->SQLConnection);
        QVERIFY(ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("BOVITRAK_12.FDB"));
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Boa Vista (José)"));
        QVERIFY(janela.ImagemMenu(QStringLiteral("Image10"))->isEnabled());
        QVERIFY(!janela.ImagemMenu(QStringLiteral("Image8"))->isEnabled()); // its screen does not exist yet
        // The farm connection recorded the machine and the maintenance ran on the farm.
        QCOMPARE(ConsultaValor(*ConexaoFazenda, "PARAMETRO", "IDMAQUINAATUAL").toString(), RetornaIdentificadorMaquina());
        QVERIFY(ExisteProcedure(*ConexaoFazenda, QStringLiteral("MARCADOR_DUPLICIDADE_ANIMAIS")));
        QVERIFY(ExisteTrigger(*ConexaoFazenda, QStringLiteral("PARAMETRO_AU0")));
        QVERIFY(PortaSerial);

        // Opening a screen from the menu twice gives a fresh screen each time.
        TelaFalsa::criadas = 0;
        emit janela.ImagemMenu(QStringLiteral("Image10"))->clicked();
        emit janela.ImagemMenu(QStringLiteral("Image10"))->clicked();
        QCOMPARE(TelaFalsa::criadas, 2);
    }

    // One farm opens normally among three files that must not be listed: an empty farm, a file
    // that is no database and a backup copy. None of them may keep farm 12 from opening.
    void arquivoDeFazendaIlegivel()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        instalacao.CriaFazenda(20, QStringLiteral("Vazia"), QStringLiteral("Ninguém"));
        {
            // A farm file whose FAZENDA table is empty adds no farm and no message.
            auto vazia = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_20.FDB"));
            ExecutaSQL(*vazia, QStringLiteral("DELETE FROM FAZENDA"));
        }
        // The name fits a farm file but the content is 4096 letters, so only the attempt to open
        // it can reveal the problem.
        QFile estragado(instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_7.FDB")));
        QVERIFY(estragado.open(QIODevice::WriteOnly));
        estragado.write(QByteArray(4096, 'x'));
        estragado.close();
        // The .bak ending must keep this empty file out of the search. If it were tried as a farm,
        // a second warning would appear below.
        QFile backup(instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_12.FDB.bak")));
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.close();

        TfrmPrincipal janela(0);
        QCOMPARE(mensagens.Avisos().size(), 1);
        // The file's text, then the engine's reason.
        const QStringList linhas = mensagens.Avisos().constFirst().split(u'\r');
        // The message separates its lines with a carriage return, so the first piece is the
        // program's own sentence and the last one holds the engine's text.
        QCOMPARE(linhas.constFirst(), QStringLiteral("Não foi possível abrir o banco de dados da fazenda BOVITRAK_7.FDB. "
                                                     "O arquivo não será listado."));
        QVERIFY(linhas.constLast().contains(QLatin1String("is not a valid database")));
        QCOMPARE(Nomes(*ListaFazendas), QStringList{"Boa Vista"});
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        QVERIFY(MenuHabilitado(janela));
    }

    // Each row gives the current farm's code, whether farm 5 exists and its failed synchronisation
    // value, then the label and states expected. With code 99 and only farm 5 present, nothing
    // opens and the label asks for a selection. With 31 as the failure value the farm opens and is
    // named, yet the menu stays off: an open farm alone does not enable it.
    void estadosDoMenu_data()
    {
        QTest::addColumn<int>("atual");
        QTest::addColumn<bool>("comFazendas");
        QTest::addColumn<int>("sincronizacaoComFalha");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("fazendaAberta");
        QTest::newRow("sem fazendas") << 0 << false << 0 << "Nenhuma fazenda disponível" << false << false;
        QTest::newRow("nenhuma atual") << 0 << true << 0 << "Selecione uma fazenda" << false << false;
        QTest::newRow("atual inexistente") << 99 << true << 0 << "Selecione uma fazenda" << false << false;
        QTest::newRow("sincronização falhou") << 5 << true << 31 << "Paraíso (Ana)" << false << true;
        QTest::newRow("tudo certo") << 5 << true << 0 << "Paraíso (Ana)" << true << true;
    }
    void estadosDoMenu()
    {
        QFETCH(int, atual);
        QFETCH(bool, comFazendas);
        QFETCH(int, sincronizacaoComFalha);
        QFETCH(QString, rotulo);
        QFETCH(bool, habilitado);
        QFETCH(bool, fazendaAberta);
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(atual);
        // In the first row no farm file is made, which is what separates the label for no farms
        // from the one asking for a selection.
        if (comFazendas)
            instalacao.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), {}, sincronizacaoComFalha);
        // Every screen and action gets a factory, so a disabled image can only come from the
        // farm's state and not from a screen that is not registered.
        for (const QString& classe : ClassesTelaPorNome())
            RegistraClasseTela(classe, [] { return new TelaFalsa; });
        for (const char* classe : {"TfrmIAConvencional", "TfrmIATFIndividual", "TfrmFiltroResumoAtividades",
                                   "TfrmFiltroRelatorioDGs", "TfrmCadastroEntradasEstoque"})
            RegistraTelaMenu(QLatin1String(classe), [] { return new TelaFalsa; });
        RegistraAcaoMenu(QStringLiteral("ColetaDadosImplante"), [] {});
        RegistraAcaoMenu(QStringLiteral("ColetaDadosIATF"), [] {});

        TfrmPrincipal janela(0);
        QCOMPARE(janela.lblFazenda->text(), rotulo);
        const QList<QWidget*> desligaveis = janela.ImagensMenuDesligaveis();
        // Fixes the number of images that follow the farm's state. One that is added to or removed
        // from that group has to be counted here too.
        QCOMPARE(desligaveis.size(), 17);
        for (QWidget* w : desligaveis) {
            // Compared inside QVERIFY2 so that a failure names the image concerned.
            QVERIFY2(w->isEnabled() == habilitado, qPrintable(w->objectName()));
            QCOMPARE(OpacidadeDe(w), habilitado ? 1.0 : 0.2);
        }
        // Exit, farm selection, synchronisation, restore and web stay usable.
        for (const char* nome : {"Image3", "Image11", "Image18", "Image19"})
            QVERIFY2(janela.ImagemMenu(QLatin1String(nome))->isEnabled(), nome);
        QVERIFY(janela.imgSelecaoFazenda->isEnabled());
        // The null test comes first, so a missing connection counts as a closed farm.
        QCOMPARE(ConexaoFazenda != nullptr && ConexaoFazenda->Conectado(), fazendaAberta);
    }

    // Switches from farm 12 to farm 3, then tries farm 77. After each step the connection, the
    // list, the stored code and the label are all checked, because a switch has to move the four
    // together or not at all.
    void trocaDeFazenda()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        // The mixed-case name must survive the switch: the path is compared below with this exact
        // spelling.
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"), QStringLiteral("Bovitrak_3.Fdb"));
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });
        TfrmPrincipal janela(0);

        TrocaFazenda(3);
        QCOMPARE(ConexaoFazenda, &instalacao.dtm->SQLConnection);
        QVERIFY(ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("Bovitrak_3.Fdb"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 3);
        // The choice is also written to the general database, from which the next start takes its
        // current farm.
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 3);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Santa Rita (Maria)"));
        QVERIFY(MenuHabilitado(janela));

        // A farm whose file does not exist: the previous farm stays open and current.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, TrocaFazenda(77));
        // The failed switch must leave farm 3, not farm 12: what comes back is the farm open just
        // before the attempt.
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("Bovitrak_3.Fdb"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 3);
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 3);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Santa Rita (Maria)"));
        QVERIFY(MenuHabilitado(janela));
    }

    // The case in which returning to the previous farm fails as well. With no farm left to show,
    // the connection is null, the list has no active farm and the menu is off, instead of the
    // window still naming Boa Vista.
    void trocaQueFalhaSemVoltaDesligaOMenu()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });
        TfrmPrincipal janela(0);
        QVERIFY(MenuHabilitado(janela));
        // The open farm's file goes away: neither the new farm nor the old one opens.
        QVERIFY(QFile::rename(instalacao.pasta.Arquivo("BOVITRAK_12.FDB"), instalacao.pasta.Arquivo("guardado.fdb")));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, TrocaFazenda(77));
        QVERIFY(!ConexaoFazenda);
        QVERIFY(!ListaFazendas->FazendaAtiva());
        QVERIFY(!MenuHabilitado(janela));
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Selecione uma fazenda"));
    }

    // A switch that fails after the new farm's database opened leaves the window, the
    // farm list and the farm connection telling of the same farm.
    void trocaQueFalhaDepoisDeAbrir()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        // Farm 3 opens, but its start-up maintenance fails (its fix of two live cows of one
        // number is refused by a trigger).
        {
            // The block ends this connection before the window starts, so the switch opens the
            // file anew.
            auto fazenda3 = instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
            for (int animal : {1, 2})
                ExecutaSQL(*fazenda3, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                                     "VALUES (:A, 3, '7', 1)"),
                           {{QStringLiteral("A"), animal}});
            fazenda3->ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
            // The exception has to exist before a trigger can name it. From here on each update of
            // ANIMAL is refused, including the one that would retire a duplicate.
            fazenda3->ExecutaDireto(
                QStringLiteral("CREATE TRIGGER T_TESTE FOR ANIMAL BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END"));
        }
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });
        TfrmPrincipal janela(0);
        QVERIFY(MenuHabilitado(janela));

        // The choice cannot be stored in the general database: the previous farm stays.
        ConexaoGeral->Fecha();
        QVERIFY_THROWS_EXCEPTION(std::exception, TrocaFazenda(3));
        // Farm 3's file can be opened, so the failure comes from storing the choice, and the
        // switch has to bring farm 12 back.
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("BOVITRAK_12.FDB"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Boa Vista (José)"));
        // The general database is opened again before it is read. The value 12 shows that the
        // refused choice left no trace.
        ConexaoGeral->Abre();
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 12);

        // The reload after the switch fails (the new farm's settings cannot be read by its
        // start-up maintenance): the menu follows the list.
        QVERIFY_THROWS_EXCEPTION(std::exception, TrocaFazenda(3));
        // The failed reload may leave no list at all, so each pointer is tested before it is used.
        const TFazenda* ativa = ListaFazendas ? ListaFazendas->FazendaAtiva() : nullptr;
        const bool aberta = ativa && ConexaoFazenda && ConexaoFazenda->Conectado();
        // The test does not require one particular outcome, only agreement. If a farm is open, the
        // menu is on and the label describes it; if none is, the menu is off and the label no
        // longer names Boa Vista.
        QCOMPARE(MenuHabilitado(janela), aberta);
        if (aberta)
            QCOMPARE(janela.lblFazenda->text(), DescricaoFazendaAtiva());
        else
            QVERIFY(!janela.lblFazenda->text().contains(QLatin1String("Boa Vista")));
    }

    // A general database of a newer program cannot be used: the window opens all the
    // same, says what failed, and the database is left as it was.
    void falhaNoPrimeiroInicioAbreAJanela()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        {
            // Raises the stored version to 41, above what the program knows. The block closes the
            // connection before the window opens the same file.
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*geral, QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = 41"));
        }
        RegistraClasseTela(QStringLiteral("TfrmRestaureFazenda"), [] { return new TelaFalsa; });
        RegistraClasseTela(QStringLiteral("TfrmLoginSincronizacaoWeb"), [] { return new TelaFalsa; });
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });

        TfrmPrincipal janela(0);
        QVERIFY(!janela.CarregouSemFalha());
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().at(0).contains(QStringLiteral("versão mais nova")), qPrintable(mensagens.Avisos().at(0)));
        QVERIFY(janela.FalhaCarga().contains(QLatin1String("BOVITRAK_GERAL.FDB")));
        // The window was never shown, so isVisible() would be false for each child. isVisibleTo()
        // tells whether the label would appear together with the window.
        QVERIFY(janela.lblFalhaCarga->isVisibleTo(&janela));
        QVERIFY(!MenuHabilitado(janela));
        {
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            // Read again through a new connection: a start that could not use the database must
            // not have written its own version over the 41.
            QCOMPARE(LeVersaoBanco(*geral), 41);
        }
        for (const char* nome : {"Image3", "Image11", "Image18"})
            QVERIFY2(janela.ImagemMenu(QLatin1String(nome))->isEnabled(), nome);
    }

    // TipoCadastroAnimal passes the kind of registration to the screen while it is being made. It
    // must be -1 again afterwards, also when making the screen throws, or the next opening would
    // inherit the old kind.
    void tipoCadastroAnimalVoltaAMenosUm()
    {
        InstalacaoTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        // Static because the registered factory captures nothing, and so holds no reference to a
        // local of this test.
        static int visto = 0;
        static bool falha = false;
        RegistraClasseTela(QStringLiteral("TfrmCadastroAnimal"), []() -> QWidget* {
            // Recorded inside the factory, the only moment at which the value is set: 1 for Image6
            // and 2 for Image7.
            visto = TipoCadastroAnimal;
            if (falha)
                throw ExcecaoSistema(QStringLiteral("falhou"));
            return new TelaFalsa;
        });
        TfrmPrincipal janela(0);
        falha = false;
        emit janela.ImagemMenu(QStringLiteral("Image6"))->clicked();
        QCOMPARE(visto, 1);
        QCOMPARE(TipoCadastroAnimal, -1);
        emit janela.ImagemMenu(QStringLiteral("Image7"))->clicked();
        QCOMPARE(visto, 2);
        QCOMPARE(TipoCadastroAnimal, -1);
        falha = true;
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, emit janela.ImagemMenu(QStringLiteral("Image6"))->clicked());
        // The value was 2 before this click, so reading 1 proves that the factory ran before it
        // threw.
        QCOMPARE(visto, 1);
        QCOMPARE(TipoCadastroAnimal, -1);
    }
};

// QTEST_MAIN creates the application object that the widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Inicializacao)
#include "tst_Inicializacao.moc"
