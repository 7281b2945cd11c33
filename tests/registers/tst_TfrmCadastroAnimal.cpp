// The animal register driven as a user keeps the herd: a cow and a bull in their own
// registers, numbers unique among live animals, a numbered run added in one transaction,
// four columns changed on the ticked cows, a tag read from the stick reader and a bull
// taken from the bull library; each checked in ANIMAL.

#include "gui/controls/AparenciaPrograma.h"
#include "registers/TfrmCadastroAnimal.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/dominio/TiposDominio.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/RegistroTelas.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/controls/TComboBoxDigitavel.h"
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

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

namespace {

// The bull library as the register sees it: a screen of that class whose selection
// answers what the test scripted.
class TfrmTourosTeste : public QDialog {
    Q_OBJECT
public:
    static inline TDadosSemen escolha;
    Q_INVOKABLE TDadosSemen AbreSelecao() { return escolha; }
};

} // namespace

class tst_TfrmCadastroAnimal : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    std::unique_ptr<TfrmCadastroAnimal> tela;

    void Abre(int tipo)
    {
        TipoCadastroAnimal = tipo;
        tela = std::make_unique<TfrmCadastroAnimal>(banco->C());
        tela->show();
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    }
    void Clica(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Digita(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (QChar c : texto) {
            // Typed key by key, accented letters too.
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void Escolhe(QComboBox* combo, const QString& chave)
    {
        QVERIFY(SelecionaChaveCombo(*combo, chave));
        emit combo->activated(combo->currentIndex());
    }
    void Filtra(const QString& numero = {}, bool todos = true)
    {
        tela->edtNumeroFiltro->setText(numero);
        (todos ? tela->rdbBaixadoTodos : tela->rdbBaixadoNao)->setChecked(true);
        Clica(tela->btnFiltrar);
    }
    void Marca(int linha)
    {
        const int coluna = tela->modeloListagem->ColunaDoCampo(QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        const QRect celula = tela->gridListagem->visualRect(tela->modeloListagem->index(linha, coluna));
        QTest::mouseClick(tela->gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
    }
    void AbreLinha(int linha)
    {
        const QRect celula = tela->gridListagem->visualRect(tela->modeloListagem->index(linha, 1));
        QTest::mouseClick(tela->gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(tela->gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
    }
    QStringList Linhas(const QString& sql) { return LinhasDaConsulta(banco->C(), sql); }
    int Contagem(const QString& condicao)
    {
        return Linhas(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE ") + condicao).value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        TMapTraducoes textos;
        for (const char* chave : {"MSG6", "MSG12", "MSG13", "MSG14", "MSG17", "MSG44", "MSG125", "MSG126"})
            textos.Define(TEnumLinguagem::Portugues, chave, QLatin1String(chave) + QStringLiteral(" %s"));
        textos.Define(TEnumLinguagem::Portugues, "MSG23", QStringLiteral("MSG23 %s %s"));
        DefineMapaTraducoes(textos);
        DefineMapaCamposObrigatorios({});
        DefineFonteFazendaAtiva([] { return 1; });
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        banco->C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_ANIMAL RESTART WITH 1000"));
    }
    void cleanup()
    {
        tela.reset();
        banco.reset();
        TipoCadastroAnimal = -1;
        RemoveRegistroClassesTela();
        LiberaPortaSerial();
    }

    // A cow and a bull typed in their registers: each is written with the kind of its
    // register and listed only there.
    void gravaEmCadaRegistro_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("matriz") << 1 << "M-10|1|2021-03-20|1|1";
        QTest::newRow("reprodutor") << 2 << "M-10|6|2021-03-20|1|1";
    }
    void gravaEmCadaRegistro()
    {
        QFETCH(int, tipo);
        QFETCH(QString, gravado);
        ServicoMensagensRoteirizado mensagens;
        Abre(tipo);
        QCOMPARE(tela->windowTitle(), tipo == 1 ? QStringLiteral("Matrizes") : QStringLiteral("Reprodutores"));
        QCOMPARE(!tela->cbTipoCadastro->isHidden(), tipo == 1);
        QCOMPARE(!tela->panReprodutor->isHidden(), tipo == 2);
        Clica(tela->btnIncluir);
        if (tipo == 2)
            QCOMPARE(mensagens.Textos(), QStringList{"MSG234"});
        mensagens.Limpa();
        Digita(tela->edtNumeroCadastro, QStringLiteral("M-10"));
        Digita(tela->frameDtnascimentoCadastro->edtData, QStringLiteral("20032021"));
        Escolhe(tela->frameComposicaoRacial->ComboEditavel, QStringLiteral("1"));
        if (tipo == 1)
            Escolhe(tela->cbTipoCadastro, QStringLiteral("1"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Linhas(QStringLiteral("SELECT NUMERO, CDTIPOANIMAL, DTNASCIMENTO, CDCOMPOSICAORACIAL, CDFAZENDA "
                                       "FROM ANIMAL WHERE CDANIMAL >= 1000")),
                 QStringList{gravado});
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabListagem);
        Filtra(QStringLiteral("m-10"));
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 1);

        // The other register does not list it.
        tela.reset();
        Abre(tipo == 1 ? 2 : 1);
        Filtra(QStringLiteral("M-10"));
        QVERIFY(!tela->cdsEntrada->Ativo() || tela->cdsEntrada->QuantidadeRegistros() == 0);
    }

    // A number is unique among live animals of both registers, compared upper-cased; a
    // culled animal's number is free again, and a culled animal saved keeps its number
    // when a live one took it since.
    void numeroUnicoEntreVivos_data()
    {
        QTest::addColumn<QString>("existente");
        QTest::addColumn<bool>("baixado");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("vivo") << "A7" << false << "a7" << false;
        QTest::newRow("baixado") << "A7" << true << "A7" << true;
        QTest::newRow("touro vivo") << "T1" << false << "t1" << false;
        QTest::newRow("acentuado") << "ÉGUA" << false << "égua" << false;
    }
    void numeroUnicoEntreVivos()
    {
        QFETCH(QString, existente);
        QFETCH(bool, baixado);
        QFETCH(QString, digitado);
        QFETCH(bool, aceito);
        if (existente != QLatin1String("T1"))
            banco->Animal(existente, 1,
                          baixado ? QVariantMap{{QStringLiteral("DTBAIXA"), QDate(2022, 1, 1)}} : QVariantMap{});
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Clica(tela->btnIncluir);
        Digita(tela->edtNumeroCadastro, digitado);
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), aceito ? QStringList() : QStringList{QStringLiteral("MSG44 Número de animal")});
        QCOMPARE(Contagem(QStringLiteral("CDANIMAL >= 1000")), aceito ? 1 : 0);
    }
    void baixadoMantemNumeroTomado()
    {
        const int antigo = banco->Animal(QStringLiteral("B5"), 1, {{QStringLiteral("DTBAIXA"), QDate(2022, 1, 1)}});
        banco->Animal(QStringLiteral("B5"), 1);
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Filtra(QStringLiteral("B5"), true);
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 2);
        tela->cdsEntrada->Localiza(QStringLiteral("CDANIMAL"), antigo);
        tela->tabControl->setCurrentWidget(tela->tabCadastro);
        QCOMPARE(tela->edtNumeroCadastro->text(), QStringLiteral("B5"));
        Digita(tela->frameDtnascimentoCadastro->edtData, QStringLiteral("01012019"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Linhas(QStringLiteral("SELECT DTNASCIMENTO FROM ANIMAL WHERE CDANIMAL = %1").arg(antigo)),
                 QStringList{"2019-01-01"});
    }

    // The farm's own mandatory fields reach the screen's controls by their names: a cow
    // without birth date is not saved, nor a run without its first number; what was
    // typed stays.
    void camposObrigatoriosDaFazenda()
    {
        CarregaMapaCamposObrigatorios(banco->C());
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Clica(tela->btnIncluir);
        Digita(tela->edtNumeroCadastro, QStringLiteral("OB-1"));
        Escolhe(tela->frameComposicaoRacial->ComboEditavel, QStringLiteral("1"));
        Escolhe(tela->cbTipoCadastro, QStringLiteral("1"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY2(mensagens.Textos().first().contains(QLatin1String("Data de nascimento")),
                 qPrintable(mensagens.Textos().first()));
        QCOMPARE(Contagem(QStringLiteral("CDANIMAL >= 1000")), 0);
        QCOMPARE(tela->edtNumeroCadastro->text(), QStringLiteral("OB-1"));

        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnCancelar);
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        mensagens.Limpa();
        Digita(tela->edtNumeroAteInclusao, QStringLiteral("3"));
        Clica(tela->btnInclusao);
        QVERIFY2(mensagens.Textos().size() == 1, qPrintable(mensagens.Textos().join('/')));
        QVERIFY2(mensagens.Textos().first().contains(QStringLiteral("Número (de)")), qPrintable(mensagens.Textos().first()));
        QCOMPARE(Contagem(QStringLiteral("CDANIMAL >= 1000")), 0);
        QCOMPARE(tela->edtNumeroAteInclusao->text(), QStringLiteral("3"));
        DefineMapaCamposObrigatorios({});
    }

    // Enter walks the record's fields in their order, past what the register hides, and
    // the filter on into the collective inclusion; Shift+Tab walks back.
    void sequenciaDoEnter_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("depoisDaBaixa");
        QTest::newRow("matriz") << 1 << QStringList{"cbTipoCadastro", "btnGravar"};
        QTest::newRow("reprodutor") << 2
                                    << QStringList{"edtIDSemenCadastro", "edtRegistroCadastro", "edtCentralBase",
                                                   "cbCentralInformada"};
    }
    void sequenciaDoEnter()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, depoisDaBaixa);
        ServicoMensagensRoteirizado mensagens;
        Abre(tipo);
        Clica(tela->btnIncluir);
        mensagens.Limpa();
        QStringList visitados;
        tela->edtNumeroCadastro->setFocus();
        for (int i = 0; i < 4 + depoisDaBaixa.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* foco = QApplication::focusWidget();
            visitados << (foco->objectName() == QLatin1String("edtData") || foco->objectName() == QLatin1String("ComboEditavel")
                              ? foco->parentWidget()->objectName()
                              : foco->objectName());
        }
        QCOMPARE(visitados, QStringList({"edtIdentificacaoEletronicaCadastro", "frameDtnascimentoCadastro",
                                         "frameComposicaoRacial", "frameDtbaixaCadastro"})
                                + depoisDaBaixa);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), depoisDaBaixa.value(depoisDaBaixa.size() - 2));
        QCOMPARE(mensagens.Textos(), QStringList());

        // The filter's last choice leads into the collective inclusion.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnCancelar);
        tela->tabControl->setCurrentWidget(tela->tabListagem);
        tela->btnFiltrar->setFocus();
        QTest::keyClick(tela->btnFiltrar, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tela->edtNumeroDeInclusao);
    }

    // A numbered run: typed with leading zeros it is written in plain decimal, all in one
    // transaction; a run that fails half-way leaves none and says so; a run too long, a
    // number taken, a reversed run and a future date are refused before anything is
    // written.
    void inclusaoColetiva_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("nascimento");
        QTest::addColumn<bool>("falhaNoMeio");
        QTest::addColumn<int>("incluidos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("50 com zeros") << "0001" << "0050" << "10102020" << false << 50 << "";
        QTest::newRow("falha no meio") << "1" << "50" << "" << true << 0 << "MSG6";
        QTest::newRow("acima do limite") << "1" << "5001" << "" << false << 0 << "máximo 5000";
        QTest::newRow("numero tomado") << "1" << "3" << "" << false << 0 << "MSG44 Número de animal 2";
        QTest::newRow("invertida") << "5" << "3" << "" << false << 0 << "MSG14 Número (de) e Número (até)";
        QTest::newRow("nascimento futuro") << "1" << "3" << "01012099" << false << 0 << "MSG17 Data de nascimento";
    }
    void inclusaoColetiva()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QString, nascimento);
        QFETCH(bool, falhaNoMeio);
        QFETCH(int, incluidos);
        QFETCH(QString, mensagem);
        if (mensagem.startsWith(QLatin1String("MSG44")))
            banco->Animal(QStringLiteral("2"), 1);
        if (falhaNoMeio)
            banco->C().ExecutaDireto(QStringLiteral(
                "CREATE EXCEPTION E_TESTE_ANIMAL 'numero recusado'"));
        if (falhaNoMeio)
            banco->C().ExecutaDireto(QStringLiteral(
                "CREATE TRIGGER TG_TESTE_ANIMAL FOR ANIMAL BEFORE INSERT AS BEGIN "
                "IF (NEW.NUMERO = '25') THEN EXCEPTION E_TESTE_ANIMAL; END"));
        const int antes = Contagem(QStringLiteral("1 = 1"));
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Digita(tela->edtNumeroDeInclusao, de);
        Digita(tela->edtNumeroAteInclusao, ate);
        if (!nascimento.isEmpty())
            Digita(tela->frameDtnascimentoInclusao->edtData, nascimento);
        Escolhe(tela->cbComposicaoRacialInclusao, QStringLiteral("1"));
        Escolhe(tela->cbTipoInclusao, QStringLiteral("2"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnInclusao);
        QCOMPARE(mensagens.Textos().value(0), QStringLiteral("MSG11"));
        if (mensagem.isEmpty())
            QCOMPARE(mensagens.Textos().size(), 1);
        else
            QVERIFY2(mensagens.Textos().value(1).contains(mensagem), qPrintable(mensagens.Textos().join('/')));
        QCOMPARE(Contagem(QStringLiteral("1 = 1")) - antes, incluidos);
        if (incluidos == 50) {
            QCOMPARE(Linhas(QStringLiteral("SELECT MIN(CAST(NUMERO AS INTEGER)), MAX(CAST(NUMERO AS INTEGER)), "
                                           "COUNT(DISTINCT CDANIMAL), MIN(CDCOMPOSICAORACIAL), MAX(CDTIPOANIMAL), "
                                           "MIN(DTNASCIMENTO) FROM ANIMAL WHERE CDANIMAL >= 1000")),
                     QStringList{"1|50|50|1|2|2020-10-10"});
            QCOMPARE(Contagem(QStringLiteral("NUMERO STARTING WITH '0'")), 0);
            // The listing is read again with the new animals.
            QVERIFY(tela->cdsEntrada->Ativo());
        }
    }

    // The four columns changed on the ticked cows only, then on every listed one; a
    // culling date before a cow's birth is refused for all.
    void alteracaoColetiva()
    {
        const int a = banco->Animal(QStringLiteral("C1"), 1, {{QStringLiteral("DTNASCIMENTO"), QDate(2020, 5, 1)}});
        const int b = banco->Animal(QStringLiteral("C2"), 1);
        const int c = banco->Animal(QStringLiteral("C3"), 1);
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Filtra();
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 3);
        Marca(0);
        Marca(2);
        Digita(tela->frameDtnascimentoAlteracao->edtData, QStringLiteral("02022021"));
        Escolhe(tela->cbComposicaoRacialAlteracao, QStringLiteral("1"));
        Digita(tela->frameDtbaixaAlteracao->edtData, QStringLiteral("03032023"));
        Escolhe(tela->cbTipoAlteracao, QStringLiteral("4"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnAplicarMarcados);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG10"});
        const QString consulta = QStringLiteral("SELECT NUMERO, DTNASCIMENTO, CDCOMPOSICAORACIAL, DTBAIXA, CDTIPOANIMAL "
                                                "FROM ANIMAL WHERE CDANIMAL IN (%1, %2, %3) ORDER BY NUMERO")
                                     .arg(a)
                                     .arg(b)
                                     .arg(c);
        QCOMPARE(Linhas(consulta), (QStringList{"C1|2021-02-02|1|2023-03-03|4", "C2|null|null|null|1",
                                                "C3|2021-02-02|1|2023-03-03|4"}));

        // A culling date alone, before C1's birth, refused for every listed cow.
        mensagens.Limpa();
        tela->frameDtnascimentoAlteracao->edtData->clear();
        tela->cbComposicaoRacialAlteracao->setCurrentIndex(-1);
        tela->cbTipoAlteracao->setCurrentIndex(-1);
        Digita(tela->frameDtbaixaAlteracao->edtData, QStringLiteral("01012021"));
        Filtra();
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnAplicarFiltrados);
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG10", "MSG23 Data de baixa Data de nascimento"}));
        QCOMPARE(Linhas(QStringLiteral("SELECT DTBAIXA FROM ANIMAL WHERE CDANIMAL = %1").arg(b)), QStringList{"null"});

        // Accepted for every listed cow.
        mensagens.Limpa();
        Digita(tela->frameDtbaixaAlteracao->edtData, QStringLiteral("01012024"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnAplicarFiltrados);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG10"});
        QCOMPARE(Contagem(QStringLiteral("DTBAIXA = '2024-01-01'")), 3);
    }

    // A change that the database refuses for one cow of the list leaves every cow as she
    // was, says so, and keeps what was typed for another try.
    void alteracaoColetivaQueFalha()
    {
        banco->Animal(QStringLiteral("F1"), 1);
        banco->Animal(QStringLiteral("F2"), 1);
        banco->Animal(QStringLiteral("F3"), 1);
        banco->C().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE_ALTERACAO 'alteracao recusada'"));
        banco->C().ExecutaDireto(QStringLiteral("CREATE TRIGGER TG_TESTE_ALTERACAO FOR ANIMAL BEFORE UPDATE AS BEGIN "
                                                "IF (NEW.NUMERO = 'F2') THEN EXCEPTION E_TESTE_ALTERACAO; END"));
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Filtra(QStringLiteral("F"), false);
        tela->rdbNumeroContendo->setChecked(true);
        Clica(tela->btnFiltrar);
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 3);
        Digita(tela->frameDtnascimentoAlteracao->edtData, QStringLiteral("02022021"));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnAplicarFiltrados);
        QCOMPARE(mensagens.Textos().value(0), QStringLiteral("MSG10"));
        QVERIFY2(mensagens.Textos().value(1).startsWith(QLatin1String("MSG6")), qPrintable(mensagens.Textos().join('/')));
        QCOMPARE(Contagem(QStringLiteral("NUMERO STARTING WITH 'F' AND DTNASCIMENTO IS NOT NULL")), 0);
        QCOMPARE(tela->frameDtnascimentoAlteracao->GetData(), QDate(2021, 2, 2));
        QVERIFY(!banco->C().EmTransacao());
    }

    // A tag read while the record's number has the focus lands in the record: the tag,
    // the number from its last six digits, and the focus on the birth date.
    void leituraDoBastao()
    {
        ParPseudoTerminal pty;
        QVERIFY(!pty.Dispositivo().isEmpty());
        ConfiguraPortaSerial(&banco->C());
        PortaSerial->SetDeviceName(pty.Dispositivo());
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        QVERIFY(tela->ComPortaSerial->Active());
        Clica(tela->btnIncluir);
        tela->edtNumeroCadastro->setFocus();
        QVERIFY(pty.Envia("982000123456789\r"));
        QTRY_COMPARE(tela->edtIdentificacaoEletronicaCadastro->text(), QStringLiteral("982000123456789"));
        QCOMPARE(tela->edtNumeroCadastro->text(), QStringLiteral("456789"));
        QCOMPARE(QApplication::focusWidget(), tela->frameDtnascimentoCadastro->edtData);

        // A reading while the focus is elsewhere is left alone.
        tela->edtRegistroCadastro->setFocus();
        QVERIFY(pty.Envia("982000999999999\r"));
        QTest::qWait(300);
        QCOMPARE(tela->edtIdentificacaoEletronicaCadastro->text(), QStringLiteral("982000123456789"));

        Escolhe(tela->cbTipoCadastro, QStringLiteral("1"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Linhas(QStringLiteral("SELECT NUMERO, IDENTIFICACAOELETRONICA FROM ANIMAL WHERE CDANIMAL >= 1000")),
                 QStringList{"456789|982000123456789"});

        // The settings screen tests the reader on its own port: this screen's is closed
        // while it is up, and reads again afterwards.
        bool abertaDurante = true;
        RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), [] { return new QDialog(); });
        QTimer::singleShot(0, this, [&] {
            abertaDurante = tela->ComPortaSerial->Active();
            if (QWidget* configuracoes = QApplication::activeModalWidget())
                static_cast<QDialog*>(configuracoes)->reject();
        });
        Clica(tela->btnConfiguracoes);
        QVERIFY(!abertaDurante);
        QVERIFY(tela->ComPortaSerial->Active());
        tela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
        Clica(tela->btnIncluir);
        tela->edtNumeroCadastro->setFocus();
        QVERIFY(pty.Envia("982000555555555\r"));
        QTRY_COMPARE(tela->edtIdentificacaoEletronicaCadastro->text(), QStringLiteral("982000555555555"));
    }

    // The bull library: a bull chosen fills the library's identifiers (the informed centre
    // only when empty); a search left without a choice keeps them as they were.
    void buscaNaBaseDeTouros()
    {
        RegistraClasseTela(QStringLiteral("TfrmCadastroTouros"), [] { return new TfrmTourosTeste(); });
        banco->C().Executa(QStringLiteral("UPDATE ANIMAL SET IDSEMEN = 77, REGNUMSEMEN = 'R77', CDCENTRALBASE = 13, "
                                          "CDCENTRALINFORMADA = 13 WHERE CDANIMAL = 2"));
        ServicoMensagensRoteirizado mensagens;
        Abre(2);
        Filtra(QStringLiteral("T2"));
        AbreLinha(0);
        TfrmTourosTeste::escolha = {};
        Clica(tela->btnBaseTourosCadastro);
        QCOMPARE(tela->edtIDSemenCadastro->text(), QStringLiteral("77"));
        QCOMPARE(tela->edtRegistroCadastro->text(), QStringLiteral("R77"));
        QVERIFY(!tela->cdsEntrada->EmEdicao());

        const int outraCentral = LinhasDaConsulta(banco->C(), QStringLiteral("SELECT MIN(CDCENTRAL) FROM CENTRAL"))
                                     .value(0)
                                     .toInt();
        TfrmTourosTeste::escolha = {QStringLiteral("R900"), 900, outraCentral};
        Clica(tela->btnBaseTourosCadastro);
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Linhas(QStringLiteral("SELECT IDSEMEN, REGNUMSEMEN, CDCENTRALBASE, CDCENTRALINFORMADA, CDTIPOANIMAL "
                                       "FROM ANIMAL WHERE CDANIMAL = 2")),
                 QStringList{QStringLiteral("900|R900|%1|13|6").arg(outraCentral)});
    }

    // Deleting three ticked cows of which one stands in a batch asks about that one and
    // deletes the other two.
    void excluiPoupandoAnimalEmLote()
    {
        const int estacao = banco->Estacao();
        const int emLote = banco->Animal(QStringLiteral("D1"), 1);
        banco->Animal(QStringLiteral("D2"), 1);
        banco->Animal(QStringLiteral("D3"), 1);
        banco->Linha(banco->Fase(banco->Lote(estacao), 1, QDate(2024, 3, 1)), emLote);
        ServicoMensagensRoteirizado mensagens;
        Abre(1);
        Filtra();
        for (int i = 0; i < 3; ++i)
            Marca(i);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluir);
        QCOMPARE(mensagens.Textos(), (QStringList{"MSG2", "MSG125 D1"}));
        QCOMPARE(Linhas(QStringLiteral("SELECT NUMERO FROM ANIMAL WHERE NUMERO STARTING WITH 'D'")), QStringList{"D1"});
    }

    // Opened as a popup in bull mode (as the insemination screen's "+" does): it starts on
    // a new record with the number the opener gave, F12 saves it, and the opener gets the
    // new bull's key and number.
    void popupDeReprodutor()
    {
        ServicoMensagensRoteirizado mensagens;
        TipoCadastroAnimal = 2;
        TfrmCadastroAnimal popup(banco->C());
        popup.NumeroAnimalDefault = QStringLiteral("Touro X");
        TPopupInclusao pedido;
        pedido.ChaveValor.Chave = QStringLiteral("CDANIMAL");
        pedido.ChaveValor.Valor = QStringLiteral("NUMERO");
        bool naInclusao = false;
        QTimer::singleShot(0, this, [&] {
            naInclusao = popup.cdsEntrada->Estado() == EstadoConjunto::Insercao
                         && popup.edtNumeroCadastro->text() == QLatin1String("Touro X")
                         && !popup.tabControl->isTabVisible(popup.tabControl->indexOf(popup.tabListagem));
            QTest::keyClick(&popup, Qt::Key_F12);
        });
        const TPopupInclusao resultado = popup.AbrePopup(pedido);
        QVERIFY(naInclusao);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG234"});
        QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("Touro X"));
        QCOMPARE(Linhas(QStringLiteral("SELECT CDANIMAL, CDTIPOANIMAL FROM ANIMAL WHERE NUMERO = 'Touro X'")),
                 QStringList{resultado.ChaveValor.Chave + QStringLiteral("|6")});
    }

    // The cow register as a user sees it, saved for a look.
    void captura()
    {
        for (int i = 1; i <= 12; ++i)
            banco->Animal(QStringLiteral("%1").arg(100 + i), i % 2 ? 1 : 2,
                          {{QStringLiteral("DTNASCIMENTO"), QDate(2019, i, 3)},
                           {QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                           {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("9820001234%1").arg(i, 5, 10, QChar('0'))}});
        ServicoMensagensRoteirizado mensagens;
        AplicaAparenciaPrograma();
        Abre(1);
        Filtra(QString(), false);
        QTest::qWait(50);
        // The collective boxes stand beside the grid: at the screen's own size the list
        // shows a good page of animals, not a handful.
        // (At the program's font its fields need a few pixels more than 740: still within 768.)
        QCOMPARE(tela->width(), 1000);
        QVERIFY2(tela->height() >= 740 && tela->height() <= 768, qPrintable(QString::number(tela->height())));
        QVERIFY2(tela->gridListagem->viewport()->height() >= 8 * tela->gridListagem->verticalHeader()->defaultSectionSize(),
                 qPrintable(QString::number(tela->gridListagem->viewport()->height())));
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        QVERIFY(tela->grab().save(QDir(pasta).filePath(QStringLiteral("cadastro_matrizes.png"))));
        AbreLinha(0);
        QVERIFY(tela->grab().save(QDir(pasta).filePath(QStringLiteral("cadastro_matriz.png"))));
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(tst_TfrmCadastroAnimal)
#include "tst_TfrmCadastroAnimal.moc"
