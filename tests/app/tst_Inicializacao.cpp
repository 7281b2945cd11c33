#include "support/InstalacaoTelasTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "gui/services/AberturaTelas.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/inicio/Fazendas.h"
#include "core/db/Excecoes.h"
#include "gui/controls/TImagemBotao.h"
#include "app/TfrmPrincipal.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/VerificacoesBanco.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/inicio/AquecimentoMotor.h"
#include "core/inicio/ArquivosTrabalho.h"
#include "core/inicio/BackupFazenda.h"
#include "core/mensagens/Traducoes.h"

#include <QDialog>
#include <QFile>
#include <QSqlQuery>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <optional>

namespace {

// A screen that closes itself as soon as it shows; it records how often it was made.
class TelaFalsa : public QDialog {
public:
    static inline int criadas = 0;
    TelaFalsa() { ++criadas; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

QStringList Nomes(const TListaFazendas& lista)
{
    QStringList nomes;
    for (int i = 0; i < lista.Count(); ++i)
        nomes << lista.Items(i)->nome();
    return nomes;
}

bool MenuHabilitado(const TfrmPrincipal& janela)
{
    for (QWidget* w : janela.ImagensMenuDesligaveis())
        if (w->isEnabled())
            return true;
    return false;
}

// Every trigger and procedure of a database as stored (source and compiled form), and
// the machine stamp: what a start must not touch in a database of a newer program.
QString DefinicoesArmazenadas(Conexao& c)
{
    QStringList linhas;
    QSqlQuery q = c.Consulta(QStringLiteral(
        "SELECT 'T ' || TRIM(RDB$TRIGGER_NAME), COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE, "
        "HASH(RDB$TRIGGER_BLR) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'P ' || TRIM(RDB$PROCEDURE_NAME), 0, RDB$PROCEDURE_SOURCE, HASH(RDB$PROCEDURE_BLR) "
        "FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'M', 0, IDMAQUINAATUAL, 0 FROM PARAMETRO ORDER BY 1"));
    while (q.next())
        linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()}
                      .join(u'|');
    return linhas.join(u'\n');
}

// Writes over a file of the data folder with bytes that are no database.
bool Estraga(const PastaDadosTemporaria& pasta, const QString& nome, char byte = 'x')
{
    QFile arquivo(pasta.Arquivo(nome));
    return arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(QByteArray(16384, byte)) == 16384;
}

// Cuts a file of the data folder short: to nothing, or to half its size.
bool Trunca(const PastaDadosTemporaria& pasta, const QString& nome, bool vazio)
{
    QFile arquivo(pasta.Arquivo(nome));
    return arquivo.resize(vazio ? 0 : arquivo.size() / 2);
}

// Damages a file of the data folder as `estrago` says: "lixo" (bytes that are no
// database), "truncado" (half of it gone) or "vazio" (zero bytes).
bool Danifica(const PastaDadosTemporaria& pasta, const QString& nome, const QString& estrago)
{
    if (estrago == QLatin1String("truncado") || estrago == QLatin1String("vazio"))
        return Trunca(pasta, nome, estrago == QLatin1String("vazio"));
    return Estraga(pasta, nome, '\0');
}

// The window's first showing and what it starts at once: the checks of the template and
// of the bull library run then, and what they found is told.
void MostraJanela(TfrmPrincipal& janela)
{
    janela.show();
    QCoreApplication::sendPostedEvents(&janela, QEvent::MetaCall);
}

QStringList ArquivosDanificados(const PastaDadosTemporaria& pasta)
{
    return QDir(pasta.Caminho()).entryList({QStringLiteral("*.danificado-*")}, QDir::Files);
}

} // namespace

class tst_Inicializacao : public QObject {
    Q_OBJECT
private slots:
    void primeiroInicioEmPastaVazia()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        for (const char* nome : {"BOVITRAK_GERAL.FDB", "BOVITRAK.FDB", "REPRODUTOR.fdb"})
            QVERIFY2(QFile::exists(instalacao.pasta.Arquivo(QLatin1String(nome))), nome);
        QCOMPARE(LeVersaoBanco(instalacao.dtm->SQLConnectionGeral), VersaoAtualBanco);
        {
            auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
            QCOMPARE(LeVersaoBanco(*modelo), VersaoAtualBanco);
        }
        QVERIFY(ListaFazendas && ListaFazendas->Vazia());
        QVERIFY(!ConexaoFazenda);
        QVERIFY(!MenuHabilitado(janela));
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Nenhuma fazenda disponível"));
        QVERIFY(!PortaSerial); // no maintenance ran
        QVERIFY(mensagens.Avisos().isEmpty());
        // The window's keys were in the carried general database: none was written.
        {
            const QString pronto = instalacao.pasta.Arquivo(QStringLiteral("pronto.fdb"));
            QVERIFY(QFile::copy(BancoPronto(eibBancoGeral), pronto));
            QFile::setPermissions(pronto, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            auto carregado = instalacao.pasta.AbreBanco(QStringLiteral("pronto.fdb"));
            const QString contagem = QStringLiteral("SELECT COUNT(*) FROM TRADUCAO");
            QCOMPARE(LinhasDaConsulta(instalacao.dtm->SQLConnectionGeral, contagem), LinhasDaConsulta(*carregado, contagem));
        }

        janela.show();
        QVERIFY(!janela.Image20->isEnabled());
        QVERIFY(!janela.Image21->isEnabled());
        emit janela.imgSelecaoFazenda->clicked();
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY(mensagens.Textos().constFirst().contains(QLatin1String("Realize a sincroniza")));
    }

    // The making of a first start's databases begun before the window is built, as the
    // program does: what a crash left in the folder goes first, the start's own thread
    // opens the general database once it is made, and the window's loading sequence takes
    // over the rest; the folder ends as a first start leaves it.
    void primeiroInicioAdiantado()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        const QString geral = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_GERAL.FDB"));
        {
            QFile sobra(ArquivoSubstituto(instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK.FDB"))));
            QVERIFY(sobra.open(QIODevice::WriteOnly) && sobra.write("meio banco") > 0);
        }
        QVERIFY(!BancoGeralEmCriacao(geral));
        AdiantaCriacaoPastaDados(instalacao.pasta.Caminho());
        QVERIFY(BancoGeralEmCriacao(geral));
        {
            TAquecimentoMotor aquecimento(instalacao.pasta.Caminho());
            TfrmPrincipal janela(0);
            aquecimento.Libera();
            QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
            QVERIFY(!BancoGeralEmCriacao(geral));
            QCOMPARE(QFileInfo(ConexaoGeral->Banco()).absoluteFilePath(), QFileInfo(geral).absoluteFilePath());
            QCOMPARE(LeVersaoBanco(*ConexaoGeral), VersaoAtualBanco);
            QVERIFY(ListaFazendas && ListaFazendas->Vazia());
            MostraJanela(janela);
        }
        QVERIFY(mensagens.Avisos().isEmpty());
        for (const char* nome : {"BOVITRAK.FDB", "REPRODUTOR.fdb"}) {
            auto banco = instalacao.pasta.AbreBanco(QLatin1String(nome));
            if (QLatin1String(nome) == QLatin1String("REPRODUTOR.fdb"))
                QVERIFY(ExisteTabela(*banco, QStringLiteral("BASETOUROS")));
            else
                QCOMPARE(LeVersaoBanco(*banco), VersaoAtualBanco);
        }
        QCOMPARE(QDir(instalacao.pasta.Caminho()).entryList({u'*' + SufixoBancoEmCriacao()}, QDir::Files), QStringList());
    }

    void pastaDeVersaoAnteriorEAtualizada()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        BancosTeste::CriaBanco(instalacao.pasta, eibBancoGeral, 12);
        BancosTeste::CriaBanco(instalacao.pasta, eibBancoVazio, 20);
        BancosTeste::CriaBanco(instalacao.pasta, eibBancoTouros);
        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        QCOMPARE(LeVersaoBanco(instalacao.dtm->SQLConnectionGeral), VersaoAtualBanco);
        MostraJanela(janela);
        auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
        QCOMPARE(LeVersaoBanco(*modelo), VersaoAtualBanco);
    }

    void duasFazendasEAAtual()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"), QStringLiteral("bovitrak_3.fdb"));
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });

        TfrmPrincipal janela(0);
        QVERIFY(janela.CarregouSemFalha());
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('\n')));
        QCOMPARE(Nomes(*ListaFazendas), (QStringList{"Boa Vista", "Santa Rita"}));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        QCOMPARE(CodigoFazendaAtiva(), 12);
        QCOMPARE(ListaFazendas->GetFazenda(3)->caminhoArquivo(), instalacao.pasta.Arquivo("bovitrak_3.fdb"));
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

    void arquivoDeFazendaIlegivel()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        instalacao.CriaFazenda(20, QStringLiteral("Vazia"), QStringLiteral("Ninguém"));
        {
            // A farm file whose FAZENDA table is empty adds no farm and no message.
            auto vazia = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_20.FDB"));
            ExecutaSQL(*vazia, QStringLiteral("DELETE FROM FAZENDA"));
        }
        QVERIFY(Estraga(instalacao.pasta, QStringLiteral("BOVITRAK_7.FDB")));
        QFile backup(instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_12.FDB.bak")));
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.close();

        TfrmPrincipal janela(0);
        QCOMPARE(mensagens.Avisos().size(), 1);
        // The file's text, then the engine's reason.
        const QStringList linhas = mensagens.Avisos().constFirst().split(u'\r');
        QCOMPARE(linhas.constFirst(), QStringLiteral("Não foi possível abrir o banco de dados da fazenda BOVITRAK_7.FDB. "
                                                     "O arquivo não será listado."));
        QVERIFY(linhas.constLast().contains(QLatin1String("is not a valid database")));
        QCOMPARE(Nomes(*ListaFazendas), QStringList{"Boa Vista"});
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        QVERIFY(MenuHabilitado(janela));
    }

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
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(atual);
        if (comFazendas)
            instalacao.CriaFazenda(5, QStringLiteral("Paraíso"), QStringLiteral("Ana"), {}, sincronizacaoComFalha);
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
        QCOMPARE(desligaveis.size(), 17);
        for (QWidget* w : desligaveis) {
            QVERIFY2(w->isEnabled() == habilitado, qPrintable(w->objectName()));
            QCOMPARE(OpacidadeDe(w), habilitado ? 1.0 : 0.2);
        }
        // Exit, farm selection, synchronisation, restore and web stay usable.
        for (const char* nome : {"Image3", "Image11", "Image18", "Image19"})
            QVERIFY2(janela.ImagemMenu(QLatin1String(nome))->isEnabled(), nome);
        QVERIFY(janela.imgSelecaoFazenda->isEnabled());
        QCOMPARE(ConexaoFazenda != nullptr && ConexaoFazenda->Conectado(), fazendaAberta);
    }

    void trocaDeFazenda()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"), QStringLiteral("Bovitrak_3.Fdb"));
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new TelaFalsa; });
        TfrmPrincipal janela(0);

        TrocaFazenda(3);
        QCOMPARE(ConexaoFazenda, &instalacao.dtm->SQLConnection);
        QVERIFY(ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("Bovitrak_3.Fdb"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 3);
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 3);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Santa Rita (Maria)"));
        QVERIFY(MenuHabilitado(janela));

        // A farm whose file does not exist: the previous farm stays open and current.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, TrocaFazenda(77));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("Bovitrak_3.Fdb"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 3);
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 3);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Santa Rita (Maria)"));
        QVERIFY(MenuHabilitado(janela));
    }

    void trocaQueFalhaSemVoltaDesligaOMenu()
    {
        InstalacaoTelasTeste instalacao;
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
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        // Farm 3 opens, but its start-up maintenance fails (its fix of two live cows of one
        // number is refused by a trigger).
        {
            auto fazenda3 = instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
            for (int animal : {1, 2})
                ExecutaSQL(*fazenda3, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                                     "VALUES (:A, 3, '7', 1)"),
                           {{QStringLiteral("A"), animal}});
            fazenda3->ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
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
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(ConexaoFazenda->Banco(), instalacao.pasta.Arquivo("BOVITRAK_12.FDB"));
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 12);
        QCOMPARE(janela.lblFazenda->text(), QStringLiteral("Boa Vista (José)"));
        ConexaoGeral->Abre();
        QCOMPARE(ConsultaValor(*ConexaoGeral, "PARAMETRO", "CDFAZENDAATUAL").toInt(), 12);

        // The reload after the switch fails (the new farm's settings cannot be read by its
        // start-up maintenance): the menu follows the list.
        QVERIFY_THROWS_EXCEPTION(std::exception, TrocaFazenda(3));
        const TFazenda* ativa = ListaFazendas ? ListaFazendas->FazendaAtiva() : nullptr;
        const bool aberta = ativa && ConexaoFazenda && ConexaoFazenda->Conectado();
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
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        {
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
        QVERIFY(janela.lblFalhaCarga->isVisibleTo(&janela));
        QVERIFY(!MenuHabilitado(janela));
        {
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            QCOMPARE(LeVersaoBanco(*geral), 41);
        }
        for (const char* nome : {"Image3", "Image11", "Image18"})
            QVERIFY2(janela.ImagemMenu(QLatin1String(nome))->isEnabled(), nome);
    }

    void tipoCadastroAnimalVoltaAMenosUm()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        static int visto = 0;
        static bool falha = false;
        RegistraClasseTela(QStringLiteral("TfrmCadastroAnimal"), []() -> QWidget* {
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
        QCOMPARE(visto, 1);
        QCOMPARE(TipoCadastroAnimal, -1);
    }

    // A damaged template (bytes that are no database, cut short, empty) is made again and
    // never hides the farms: the current farm is listed and opened as usual.
    void templateDanificadoNaoEscondeFazendas_data()
    {
        QTest::addColumn<QString>("estrago");
        QTest::newRow("lixo") << "lixo";
        QTest::newRow("truncado") << "truncado";
        QTest::newRow("vazio") << "vazio";
    }
    void templateDanificadoNaoEscondeFazendas()
    {
        QFETCH(QString, estrago);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        QVERIFY(Danifica(instalacao.pasta, QStringLiteral("BOVITRAK.FDB"), estrago));

        TfrmPrincipal janela(0);
        QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
        QCOMPARE(Nomes(*ListaFazendas), QStringList{"Boa Vista"});
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QVERIFY(MenuHabilitado(janela));
        // Told once the window has shown.
        QVERIFY(mensagens.Textos().isEmpty());
        MostraJanela(janela);
        QCOMPARE(ArquivosDanificados(instalacao.pasta).size(), 1);
        QVERIFY(ArquivosDanificados(instalacao.pasta).constFirst().startsWith(QLatin1String("BOVITRAK.FDB.danificado-")));
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY(mensagens.Textos().constFirst().contains(QLatin1String("BOVITRAK.FDB")));
        auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
        QCOMPARE(LeVersaoBanco(*modelo), VersaoAtualBanco);
    }

    // A template that cannot be used for another reason (a newer program's) is reported,
    // left as it is, and the farms are listed all the same.
    void templateDeVersaoMaisNovaNaoEscondeFazendas()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        {
            auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
            ExecutaSQL(*modelo, QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = 45"));
        }
        TfrmPrincipal janela(0);
        QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
        QCOMPARE(Nomes(*ListaFazendas), QStringList{"Boa Vista"});
        QVERIFY(MenuHabilitado(janela));
        MostraJanela(janela);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(mensagens.Avisos().constFirst().contains(QStringLiteral("versão mais nova")));
        QVERIFY(ArquivosDanificados(instalacao.pasta).isEmpty());
        auto modelo = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK.FDB"));
        QCOMPARE(LeVersaoBanco(*modelo), 45);
    }

    // A farm of a newer program is listed but opened for nothing that writes: no upgrade,
    // no start-up maintenance, no machine stamp; the user is told why.
    void fazendaDeVersaoMaisNovaIntocada()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        QString antes;
        {
            auto fazenda = instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = 45"));
            // Definitions that this program's maintenance would put back as it knows them.
            fazenda->ExecutaDireto(QStringLiteral(
                "CREATE OR ALTER TRIGGER LOTE_BD0 FOR LOTE ACTIVE BEFORE DELETE POSITION 0 AS BEGIN END"));
            fazenda->ExecutaDireto(QStringLiteral("ALTER TRIGGER LOTEANIMAL_AI1 INACTIVE"));
            antes = DefinicoesArmazenadas(*fazenda);
        }
        TfrmPrincipal janela(0);
        QCOMPARE(Nomes(*ListaFazendas), QStringList{"Boa Vista"});
        QVERIFY(!ListaFazendas->FazendaAtiva());
        QVERIFY(!ConexaoFazenda);
        QVERIFY(!MenuHabilitado(janela));
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().constFirst().contains(QStringLiteral("versão mais nova")),
                 qPrintable(mensagens.Avisos().constFirst()));
        QVERIFY(mensagens.Avisos().constFirst().contains(QLatin1String("BOVITRAK_12.FDB")));
        // Chosen again, it is refused again and still left alone.
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, TrocaFazenda(12));
        instalacao.dtm->SQLConnection.Fecha();
        auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_12.FDB"));
        QCOMPARE(LeVersaoBanco(*fazenda), 45);
        QCOMPARE(DefinicoesArmazenadas(*fazenda), antes);
    }

    // A farm that its upgrade refuses (repeated semen batches on the way to version 13)
    // stays in the list with the upgrade's own message; once the data is corrected,
    // choosing it again upgrades and opens it.
    void atualizacaoRecusadaMostraOMotivoEMantemAFazenda()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(BancosTeste::CodigoFazendaTeste);
        {
            auto fazenda = BancosTeste::CriaBanco(instalacao.pasta, eibBancoFazenda, 12);
            for (int animal : {1, 2})
                ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                                    "VALUES (:A, 1, :N, 6)"),
                           {{QStringLiteral("A"), animal}, {QStringLiteral("N"), QStringLiteral("Touro %1").arg(animal)}});
            for (int partida : {1, 2})
                ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) "
                                                    "VALUES (:P, 1, 1, 'P-2016')"),
                           {{QStringLiteral("P"), partida}});
        }
        TfrmPrincipal janela(0);
        QCOMPARE(ListaFazendas->Count(), 1);
        QVERIFY(!ListaFazendas->FazendaAtiva());
        QVERIFY(!MenuHabilitado(janela));
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY2(mensagens.Avisos().constFirst().contains(QStringLiteral("partida \"P-2016\" (2 vezes)")),
                 qPrintable(mensagens.Avisos().constFirst()));
        QVERIFY(!mensagens.Avisos().constFirst().contains(QLatin1String("MSG57")));

        {
            auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
            QCOMPARE(LeVersaoBanco(*fazenda), 12);
            ExecutaSQL(*fazenda, QStringLiteral("UPDATE PARTIDASEMEN SET NOME = 'P-2016 B' WHERE CDPARTIDASEMEN = 2"));
        }
        TrocaFazenda(BancosTeste::CodigoFazendaTeste);
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QCOMPARE(LeVersaoBanco(*ConexaoFazenda), VersaoAtualBanco);
        QVERIFY(MenuHabilitado(janela));
    }

    // The general database: damaged (no VERSAO row) it is made again and the user told;
    // without its PARAMETRO row it gets one; without a program text it gets it, and the
    // text is shown; its name is found in any case. The same whether or not the start's
    // own thread opened it first (and gave it over).
    void bancoGeralRefeitoOuCompletado_data()
    {
        QTest::addColumn<QString>("estrago");
        QTest::addColumn<bool>("refeito");
        QTest::addColumn<bool>("aquecido");
        for (const bool aquecido : {false, true}) {
            const char* sufixo = aquecido ? " (aberto antes pelo aquecimento)" : "";
            QTest::addRow("sem linha em VERSAO%s", sufixo) << "DELETE FROM VERSAO" << true << aquecido;
            QTest::addRow("arquivo estragado%s", sufixo) << "lixo" << true << aquecido;
            QTest::addRow("arquivo truncado%s", sufixo) << "truncado" << true << aquecido;
            QTest::addRow("arquivo vazio%s", sufixo) << "vazio" << true << aquecido;
            QTest::addRow("sem linha em PARAMETRO%s", sufixo) << "DELETE FROM PARAMETRO" << false << aquecido;
            QTest::addRow("nome em minúsculas%s", sufixo) << "minusculas" << false << aquecido;
            QTest::addRow("sem um texto do programa%s", sufixo) << "texto" << false << aquecido;
        }
    }
    void bancoGeralRefeitoOuCompletado()
    {
        QFETCH(QString, estrago);
        QFETCH(bool, refeito);
        QFETCH(bool, aquecido);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        const QString geral = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_GERAL.FDB"));
        // A program text that shows as it stands.
        TTextoPrograma faltando;
        for (const TTextoPrograma& texto : TextosProgramaCompletos())
            if (QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(texto.chave).hasMatch()
                && !texto.texto.contains(QLatin1String("#13")) && !texto.texto.trimmed().isEmpty()) {
                faltando = texto;
                break;
            }
        if (estrago == QLatin1String("lixo") || estrago == QLatin1String("truncado") || estrago == QLatin1String("vazio")) {
            QVERIFY(Danifica(instalacao.pasta, QStringLiteral("BOVITRAK_GERAL.FDB"), estrago));
        } else if (estrago == QLatin1String("minusculas")) {
            QVERIFY(QFile::rename(geral, instalacao.pasta.Arquivo(QStringLiteral("bovitrak_geral.fdb"))));
        } else if (estrago == QLatin1String("texto")) {
            auto conexao = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*conexao,
                       QStringLiteral("DELETE FROM TRADUCAO WHERE LINGUAGEM = 0 AND CDIDENTIFICADORTRADUCAO IN (SELECT "
                                      "CDIDENTIFICADORTRADUCAO FROM IDENTIFICADORTRADUCAO WHERE UPPER(IDENTIFICADORTEXTO) "
                                      "= UPPER(:CHAVE))"),
                       {{QStringLiteral("CHAVE"), faltando.chave}});
        } else {
            auto conexao = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*conexao, estrago);
        }

        std::optional<TAquecimentoMotor> aquecimento;
        if (aquecido) {
            aquecimento.emplace(instalacao.pasta.Caminho());
            AguardaAquecimentoMotor();
        }
        TfrmPrincipal janela(0);
        if (aquecimento)
            aquecimento->Libera();
        if (estrago == QLatin1String("texto"))
            QCOMPARE(RetornaMensagem(faltando.chave), faltando.texto);
        QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
        QVERIFY(mensagens.Avisos().isEmpty());
        QCOMPARE(ArquivosDanificados(instalacao.pasta).size(), refeito ? 1 : 0);
        QCOMPARE(mensagens.Textos().size(), refeito ? 1 : 0);
        QCOMPARE(ConsultaValor(*ConexaoGeral, QStringLiteral("PARAMETRO"), QStringLiteral("COUNT(*)")).toInt(), 1);
        QCOMPARE(LeVersaoBanco(*ConexaoGeral), VersaoAtualBanco);
        QCOMPARE(Nomes(*ListaFazendas), QStringList{"Boa Vista"});
        if (estrago == QLatin1String("minusculas")) {
            QVERIFY(!QFile::exists(geral));
            QCOMPARE(QFileInfo(ConexaoGeral->Banco()).fileName(), QStringLiteral("bovitrak_geral.fdb"));
        }
    }

    // The bull centres are filled once the window has shown, beside it; a step that fails
    // is told and leaves the farm as it was, and the start goes on.
    void centraisDosTourosDepoisDaJanela_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("preenchidas") << false;
        QTest::newRow("falha avisada") << true;
    }
    void centraisDosTourosDepoisDaJanela()
    {
        QFETCH(bool, falha);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        {
            auto fazenda = instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
            ExecutaSQL(*fazenda, QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, IDSEMEN) "
                                                "VALUES (1, 12, 'T1', 6, 5555)"));
            if (falha) {
                ExecutaSQL(*fazenda, QStringLiteral("CREATE EXCEPTION E_TESTE_CENTRAL 'central recusada'"));
                ExecutaSQL(*fazenda, QStringLiteral("CREATE TRIGGER ANIMAL_TESTE_CENTRAL FOR ANIMAL BEFORE UPDATE AS "
                                                    "BEGIN IF (NEW.CDCENTRALBASE IS NOT NULL) THEN "
                                                    "EXCEPTION E_TESTE_CENTRAL; END"));
            }
        }
        auto centralDoTouro = [&] {
            auto fazenda = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_12.FDB"));
            return ConsultaValor(*fazenda, QStringLiteral("ANIMAL"), QStringLiteral("COALESCE(CDCENTRALBASE, -1)"),
                                 {}, {}, QStringLiteral("COALESCE"))
                .toInt();
        };
        TfrmPrincipal janela(0);
        QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
        QVERIFY(MenuHabilitado(janela));
        QCOMPARE(centralDoTouro(), -1); // nothing before the window shows
        MostraJanela(janela);
        if (falha) {
            QCOMPARE(centralDoTouro(), -1);
            QCOMPARE(mensagens.Avisos().size(), 1);
            QVERIFY(mensagens.Avisos().constFirst().contains(QStringLiteral("centrais de sêmen")));
            QVERIFY(mensagens.Avisos().constFirst().contains(QLatin1String("BOVITRAK_12.FDB")));
        } else {
            QCOMPARE(centralDoTouro(), 13);
            QVERIFY(mensagens.Avisos().isEmpty());
        }
        QVERIFY(MenuHabilitado(janela));
    }

    // After a farm switch the farm opened has its bull centres filled, beside the window.
    void centraisDosTourosDepoisDaTroca()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        ExecutaSQL(*instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria")),
                   QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, IDSEMEN) "
                                  "VALUES (1, 3, 'T1', 6, 5555)"));
        TfrmPrincipal janela(0);
        MostraJanela(janela);
        TrocaFazenda(3);
        QCOMPARE(ListaFazendas->FazendaAtiva()->cdfazenda(), 3);
        // The job is started, and then waited for, by the window's next events.
        QCoreApplication::sendPostedEvents(&janela, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(&janela, QEvent::MetaCall);
        QCOMPARE(ConsultaValor(*instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_3.FDB")), QStringLiteral("ANIMAL"),
                               QStringLiteral("CDCENTRALBASE"))
                     .toInt(),
                 13);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // A general database that cannot be read (a folder in its place, no permission, a server
    // that drops the connection) ends the start with a message in Portuguese that names the
    // file or the server and says what to do: never a bare message key, as the program shows
    // its texts before any database opens.
    void bancoGeralIlegivelSemChaves_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pasta no lugar do arquivo") << "pasta";
        QTest::newRow("sem permissão de leitura") << "permissao";
        QTest::newRow("servidor que derruba a conexão") << "servidor";
    }
    void bancoGeralIlegivelSemChaves()
    {
        QFETCH(QString, caso);
        if (caso == QLatin1String("permissao") && ::geteuid() == 0)
            QSKIP("root reads a file without read permission");
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        HabilitaTextosEmbutidos(true);
        struct Desliga {
            ~Desliga() { HabilitaTextosEmbutidos(false); }
        } desliga;
        instalacao.Prepara(1);
        instalacao.CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        const QString geral = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_GERAL.FDB"));
        QTcpServer derruba;
        if (caso == QLatin1String("pasta")) {
            QVERIFY(QFile::remove(geral));
            QVERIFY(QDir().mkdir(geral));
        } else if (caso == QLatin1String("permissao")) {
            QVERIFY(QFile::setPermissions(geral, QFileDevice::Permissions()));
        } else {
            // Accepts and closes every connection at once.
            QVERIFY(derruba.listen(QHostAddress::LocalHost));
            connect(&derruba, &QTcpServer::newConnection, &derruba, [&derruba] {
                while (QTcpSocket* socket = derruba.nextPendingConnection()) {
                    socket->abort();
                    socket->deleteLater();
                }
            });
            ConfiguracaoInstalacao::Grava(QStringLiteral("banco/servidor"),
                                          QStringLiteral("127.0.0.1/%1").arg(derruba.serverPort()));
            ConfiguracaoInstalacao::Grava(QStringLiteral("banco/tempolimiteconexao"), 3);
            instalacao.dtm->DataModuleCreate();
        }
        std::optional<TfrmPrincipal> janela;
        // The server's refusals come while the event loop takes the connections.
        QTimer::singleShot(0, [&] { janela.emplace(0); });
        QTRY_VERIFY_WITH_TIMEOUT(janela.has_value(), 60000);
        QFile::setPermissions(geral, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!janela->CarregouSemFalha());
        const QStringList textos = mensagens.Textos();
        QVERIFY(!textos.isEmpty());
        static const QRegularExpression chave(QStringLiteral("\\bMSG\\d+\\b"), QRegularExpression::CaseInsensitiveOption);
        for (const QString& texto : textos)
            QVERIFY2(!chave.match(texto).hasMatch(), qPrintable(texto));
        const QString aviso = mensagens.Avisos().join(u'\n');
        const QString nome = caso == QLatin1String("servidor") ? QStringLiteral("127.0.0.1/%1").arg(derruba.serverPort())
                                                                : QStringLiteral("BOVITRAK_GERAL.FDB");
        QVERIFY2(aviso.contains(nome), qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("Confira")) || aviso.contains(QStringLiteral("Verifique"))
                     || aviso.contains(QStringLiteral("Dê ao usuário")),
                 qPrintable(aviso));
        QVERIFY2(janela->FalhaCarga().contains(QStringLiteral("BOVITRAK_GERAL.FDB")), qPrintable(janela->FalhaCarga()));
    }

    // Two files of one farm whose names differ only in case: the start says which, opens
    // and lists neither (whichever the folder lists first), with or without the start's own
    // thread; backup and restore of that farm are refused, both files kept. Once one of them
    // is put away the farm opens again.
    void fazendaComDoisArquivosNaoAbre_data()
    {
        QTest::addColumn<bool>("aquecido");
        QTest::newRow("sem aquecimento") << false;
        QTest::newRow("aberto antes pelo aquecimento") << true;
    }
    void fazendaComDoisArquivosNaoAbre()
    {
        QFETCH(bool, aquecido);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(1);
        instalacao.CriaFazenda(1, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        instalacao.CriaFazenda(2, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        const QString maiusculo = instalacao.pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB"));
        const QString minusculo = instalacao.pasta.Arquivo(QStringLiteral("bovitrak_1.fdb"));
        QVERIFY(QFile::copy(maiusculo, minusculo));
        {
            auto outra = instalacao.pasta.AbreBanco(QStringLiteral("bovitrak_1.fdb"));
            ExecutaSQL(*outra, QStringLiteral("UPDATE FAZENDA SET NOME = 'Boa Vista (outra)'"));
        }
        const auto conteudo = [](const QString& caminho) {
            QFile f(caminho);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antesMaiusculo = conteudo(maiusculo), antesMinusculo = conteudo(minusculo);
        {
            std::optional<TAquecimentoMotor> aquecimento;
            if (aquecido) {
                aquecimento.emplace(instalacao.pasta.Caminho());
                AguardaAquecimentoMotor();
            }
            TfrmPrincipal janela(0);
            if (aquecimento)
                aquecimento->Libera();
            QCOMPARE(Nomes(*ListaFazendas), QStringList{"Santa Rita"});
            QVERIFY(!ConexaoFazenda);
            QVERIFY(!ListaFazendas->FazendaAtiva());
            QCOMPARE(mensagens.Avisos().size(), 1);
            const QString aviso = mensagens.Avisos().constFirst();
            QVERIFY2(aviso.contains(QLatin1String("BOVITRAK_1.FDB")) && aviso.contains(QLatin1String("bovitrak_1.fdb")),
                     qPrintable(aviso));
            try {
                RealizaBackupFazenda(1, QStringLiteral("BOVITRAK_1_0101240000"), {}, nullptr);
                QFAIL("backed up a farm of two files");
            } catch (const ErroParaUsuario& falha) {
                QCOMPARE(falha.Mensagem(), aviso);
            }
            QVERIFY_THROWS_EXCEPTION(ErroParaUsuario,
                                     RealizaRestoreFazenda(PastaBackup() + QStringLiteral("/BOVITRAK_1_0101240000.zip"), nullptr));
            QVERIFY(QDir(PastaBackup()).entryList(QDir::Files).isEmpty());
        }
        DescartaListaFazendas();
        QVERIFY(conteudo(maiusculo) == antesMaiusculo);
        QVERIFY(conteudo(minusculo) == antesMinusculo);

        QVERIFY(QFile::rename(minusculo, instalacao.pasta.Arquivo(QStringLiteral("guardado.bak"))));
        mensagens.Limpa();
        TfrmPrincipal janela(0);
        QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
        QCOMPARE(Nomes(*ListaFazendas), (QStringList{"Boa Vista", "Santa Rita"}));
        QVERIFY(ConexaoFazenda && ConexaoFazenda->Conectado());
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // A carried database copied into place that the engine does not open (here: an on-disk
    // structure it does not know, the file's time of change kept as the copy left it) is
    // built from its scripts at its first opening, and nothing is told: no user data was
    // in it. A file opened since its copy is no longer taken for one: damaged, it is put
    // aside and made again as always.
    void copiaRecusadaConstruidaPelosScripts_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("abertoAntes");
        for (const bool aberto : {false, true}) {
            const char* sufixo = aberto ? ", aberto depois da cópia" : "";
            QTest::addRow("geral%s", sufixo) << int(eibBancoGeral) << "BOVITRAK_GERAL.FDB" << aberto;
            QTest::addRow("modelo%s", sufixo) << int(eibBancoVazio) << "BOVITRAK.FDB" << aberto;
        }
        QTest::addRow("touros") << int(eibBancoTouros) << "REPRODUTOR.fdb" << false;
    }
    void copiaRecusadaConstruidaPelosScripts()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(bool, abertoAntes);
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = instalacao.pasta.Arquivo(nome);
        CriaBancoAtomico(arquivo, TEnumIdentificadorBanco(tipo), QStringLiteral("sysdba"), QString());
        if (abertoAntes)
            QCOMPARE(LeVersaoBanco(*instalacao.pasta.AbreBanco(nome)), VersaoAtualBanco);
        {
            QFile banco(arquivo);
            QVERIFY(banco.open(QIODevice::ReadWrite));
            const QDateTime alterado = banco.fileTime(QFileDevice::FileModificationTime);
            // The header's on-disk structure version (bytes 18-19): one no engine of ours knows.
            QVERIFY(banco.seek(18));
            QVERIFY(banco.write(QByteArray::fromHex("0f80")) == 2);
            QVERIFY(banco.flush());
            QVERIFY(banco.setFileTime(alterado, QFileDevice::FileModificationTime));
        }
        bool refeito = true;
        if (tipo == eibBancoGeral) {
            Conexao& geral = instalacao.dtm->SQLConnectionGeral;
            geral.DefineBanco(arquivo);
            try {
                AbreBancoGeral(geral);
                QCOMPARE(LeVersaoBanco(geral), VersaoAtualBanco);
            } catch (const ErroParaUsuario&) {
                refeito = false;
            }
            geral.Fecha();
        } else if (tipo == eibBancoVazio) {
            VerificaTemplate(arquivo);
            refeito = mensagens.Avisos().isEmpty();
        } else {
            Conexao touros(QStringLiteral("Touros"));
            touros.DefineBanco(arquivo);
            touros.DefineUsuario(QStringLiteral("sysdba"));
            VerificaBibliotecaTouros(touros);
            QVERIFY(mensagens.Avisos().isEmpty());
        }
        // Opened once after its copy, the file is the user's to keep: refused as before.
        QCOMPARE(refeito, !abertoAntes);
        if (refeito) {
            QVERIFY(mensagens.Avisos().isEmpty());
            QVERIFY(mensagens.Textos().isEmpty());
            QVERIFY(ArquivosDanificados(instalacao.pasta).isEmpty());
            auto banco = instalacao.pasta.AbreBanco(nome);
            if (tipo == eibBancoTouros)
                QVERIFY(ExisteTabela(*banco, QStringLiteral("BASETOUROS")));
            else
                QCOMPARE(LeVersaoBanco(*banco), VersaoAtualBanco);
        }
        QVERIFY(!QFile::exists(ArquivoSubstituto(arquivo)));
    }

    // A damaged bull library is told to the user, and the start goes on.
    void bibliotecaTourosDanificadaAvisada()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));
        QVERIFY(Estraga(instalacao.pasta, QStringLiteral("REPRODUTOR.fdb")));
        TfrmPrincipal janela(0);
        QVERIFY2(janela.CarregouSemFalha(), qPrintable(janela.FalhaCarga()));
        QVERIFY(MenuHabilitado(janela));
        MostraJanela(janela);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(mensagens.Avisos().constFirst().contains(QLatin1String("REPRODUTOR.fdb")));
        QVERIFY(mensagens.Avisos().constFirst().contains(QStringLiteral("danificado")));
    }
};

QTEST_MAIN(tst_Inicializacao)
#include "tst_Inicializacao.moc"
