// The cow inclusion line: the number taken from a tag, the stick reader on a pseudo-terminal,
// the search list while typing, the insemination details enabled with "IATF".

#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "batches/editor/TfraInclusaoMatriz.h"
#include "batches/editor/TfraPesqAnimais.h"
#include "batches/regras/LinhaInclusao.h"
#include "core/dataset/FormatoBR.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ParPseudoTerminal.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <unistd.h>

namespace {

// The folder screenshots go to: the one named by BOVITRAK_CAPTURAS, or "capturas" under the
// current directory when that variable is not set. mkpath creates missing parent folders and
// accepts a folder that is already there.
QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace

// The cases share one database, opened once and never emptied between them, so rows added by one
// case are visible to those that run after it. The list case counts four cows containing "12"; a
// new animal with those digits in its number changes that count. The synthetic farm case works on
// a database of its own.
class tst_TfraInclusaoMatriz : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Key of the season created in initTestCase, handed to each line that NovaLinha builds.
    int m_estacao = 0;

    // Builds a line on the shared database, sets its season, loads its lists and shows it ready
    // for keyboard input. The caller owns the widget, which is destroyed when the case ends,
    // before the database is closed.
    std::unique_ptr<TfraInclusaoMatriz> NovaLinha()
    {
        auto linha = std::make_unique<TfraInclusaoMatriz>(m_banco->C());
        linha->DefineEstacao(m_estacao);
        linha->CarregaListas();
        linha->resize(1300, 240);
        // A widget has the keyboard focus only while its window is active, so the window is shown,
        // waited for and activated before a case calls setFocus or checks hasFocus.
        linha->show();
        QTest::qWaitForWindowExposed(linha.get());
        linha->activateWindow();
        return linha;
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_estacao = m_banco->Estacao();
        // Four cows of category 2 whose numbers all contain "12": one is the exact match of the
        // list case, and "A12" is there to be found from "a12".
        for (const char* n : {"12", "112", "120", "A12"})
            m_banco->Animal(QLatin1String(n), 2, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        // The one cow with a tag. Her category 3 differs from the 2 of the others, so finding 3 in
        // the line shows that it came from her row.
        m_banco->Animal(QStringLiteral("88"), 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                                 {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("982000000000888")},
                                                 {QStringLiteral("DTNASCIMENTO"), QDate(2020, 5, 4)}});
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Fifteen different letters show which positions are taken: the last six are JKLMNO, and with
    // the last one disregarded the window moves back by one to IJKLMN. Six characters are returned
    // whole even with the flag set, and five are too few to give a number.
    void numeroDaIdentificacao_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("desconsiderar");
        QTest::addColumn<QString>("numero");
        QTest::newRow("15, últimos 6") << "ABCDEFGHIJKLMNO" << false << "JKLMNO";
        QTest::newRow("15, sem o último") << "ABCDEFGHIJKLMNO" << true << "IJKLMN";
        QTest::newRow("6 inteiros") << "ABCDEF" << true << "ABCDEF";
        QTest::newRow("5 nada") << "ABCDE" << false << "";
    }
    // Checks the rule by itself, without a widget; bastaoPreencheAEtiquetaEAchaAVaca checks it
    // again through the line, for a tag that is read and for one that is typed.
    void numeroDaIdentificacao()
    {
        QFETCH(QString, id);
        QFETCH(bool, desconsiderar);
        QFETCH(QString, numero);
        QCOMPARE(LinhaInclusao::NumeroDaIdentificacao(id, desconsiderar), numero);
    }

    // Sends the same reading in three states, field off, job running and line free, so that the
    // state alone decides whether it is used. The port is declared before the line and therefore
    // outlives it, as the line keeps working with the pointer given to DefinePorta.
    void bastaoPreencheAEtiquetaEAchaAVaca()
    {
        ServicoMensagensRoteirizado mensagens;
        ParPseudoTerminal pty;
        QVERIFY(!pty.Dispositivo().isEmpty());
        TComunicaComPortaSerial porta;
        porta.SetDeviceName(pty.Dispositivo());
        porta.Open();
        QVERIFY2(porta.Active(), qPrintable(porta.UltimoErro()));
        auto linha = NovaLinha();
        linha->DefinePorta(&porta);
        bool ocupado = false;
        // The callback reads the variable by reference, so changing ocupado later switches the
        // line between busy and free without installing another callback.
        linha->Ocupado = [&] { return ocupado; };

        // The tag field is off: a reading fills nothing.
        linha->edtObservacaoInclusao->setFocus();
        QVERIFY(pty.Envia("982000000000888\r"));
        // That nothing arrives can't be polled for, since a check that retries would pass at once
        // on the still empty field. A fixed wait gives the reading time to come in.
        QTest::qWait(200);
        QVERIFY(linha->edtIdEletronicoInclusao->text().isEmpty());
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());

        // On, but a job runs: ignored too.
        linha->chkHabilitaIdEletronica->setFocus();
        QTest::keyClick(linha->chkHabilitaIdEletronica, Qt::Key_Space);
        QVERIFY(linha->edtIdEletronicoInclusao->isEnabled());
        ocupado = true;
        QVERIFY(pty.Envia("982000000000888\r"));
        QTest::qWait(200);
        QVERIFY(linha->edtIdEletronicoInclusao->text().isEmpty());

        // Free: the known cow is taken by her tag, and 15 digits move on to the score.
        ocupado = false;
        // The focus is parked on another field, so finding it in the score afterwards proves that
        // the reading moved it. The two leading spaces sent next must not reach the tag field.
        linha->edtObservacaoInclusao->setFocus();
        QVERIFY(pty.Envia("  982000000000888\r"));
        QTRY_COMPARE(linha->edtIdEletronicoInclusao->text(), QStringLiteral("982000000000888"));
        QCOMPARE(linha->edtNumeroInclusao->text(), QStringLiteral("88"));
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), QStringLiteral("3"));
        QCOMPARE(linha->frameDtNascInclusao->edtData->text(), QStringLiteral("04/05/2020"));
        QTRY_VERIFY(linha->edtEscoreInclusao->hasFocus());

        // An unknown tag gives the number by the farm's rule, the same as when typed.
        linha->LimpaParaProxima();
        // With the last digit disregarded, 982000111222333 becomes 98200011122233, whose last six
        // digits are 122233. Without the flag the number would be 222333. The flag outlasts
        // LimpaParaProxima, since the typed tag below gives the same number.
        linha->DefineIndDesconsiderar(true);
        QVERIFY(pty.Envia("982000111222333\r"));
        QTRY_COMPARE(linha->edtIdEletronicoInclusao->text(), QStringLiteral("982000111222333"));
        QCOMPARE(linha->edtNumeroInclusao->text(), QStringLiteral("122233"));
        linha->LimpaParaProxima();
        linha->edtIdEletronicoInclusao->setFocus();
        QTest::keyClicks(linha->edtIdEletronicoInclusao, QStringLiteral("982000111222333"));
        QTest::keyClick(linha->edtIdEletronicoInclusao, Qt::Key_Tab);
        QCOMPARE(linha->edtNumeroInclusao->text(), QStringLiteral("122233"));
        // A typed number is never replaced by the tag.
        linha->LimpaParaProxima();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("X1"));
        // By the rule this tag would give 122244, so the X1 still found below is the typed number
        // left alone.
        QVERIFY(pty.Envia("982000111222444\r"));
        QTRY_COMPARE(linha->edtIdEletronicoInclusao->text(), QStringLiteral("982000111222444"));
        QCOMPARE(linha->edtNumeroInclusao->text(), QStringLiteral("X1"));
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // Typing makes the exact match the current row, so one Down both moves the focus into the list
    // and goes from 12 to 112. After the choice the list is hidden and the focus is already in the
    // score, with no wait for further events.
    void listaAoDigitarEEnterEscolhe()
    {
        auto linha = NovaLinha();
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("12"));
        QVERIFY(linha->fraPesqAnimais1->isVisible());
        QCOMPARE(linha->fraPesqAnimais1->QuantidadeLinhas(), 4);
        QCOMPARE(linha->fraPesqAnimais1->AnimalAtual()->Numero, QStringLiteral("12"));
        linha->grab().save(QDir(Capturas()).filePath(QStringLiteral("linha_inclusao_pesquisa.png")));
        // Down moves into the list; Enter there takes the cow and goes on to the score.
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Down);
        QVERIFY(linha->fraPesqAnimais1->Grid1->hasFocus());
        QCOMPARE(linha->fraPesqAnimais1->AnimalAtual()->Numero, QStringLiteral("112"));
        QTest::keyClick(linha->fraPesqAnimais1->Grid1, Qt::Key_Return);
        QCOMPARE(linha->edtNumeroInclusao->text(), QStringLiteral("112"));
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), QStringLiteral("2"));
        QVERIFY(!linha->fraPesqAnimais1->isVisible());
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        // Enter in the number field takes the exact match.
        linha->LimpaParaProxima();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("a12"));
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        QVERIFY(!linha->fraPesqAnimais1->isVisible());
    }

    // A cow registered without a category keeps the line's, or takes the header's while the
    // header's values are carried into the line; without a situation she gets situation 4.
    void categoriaDaVacaSemCategoria_data()
    {
        // The line starts with category 2 and the header answers 4, so the category found at the
        // end tells which of the two was used.
        QTest::addColumn<bool>("padraoCabecalho");
        QTest::addColumn<QString>("categoria");
        QTest::newRow("linha mantém") << false << "2";
        QTest::newRow("cabeçalho") << true << "4";
    }
    void categoriaDaVacaSemCategoria()
    {
        QFETCH(bool, padraoCabecalho);
        QFETCH(QString, categoria);
        // The rows of the table share the database, so each registers its own cow, SC0 or SC1.
        // Neither number contains "12", which keeps the count of the list case valid.
        const QString numero = QStringLiteral("SC%1").arg(int(padraoCabecalho));
        const int vaca = m_banco->Animal(numero, 2, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        // The cow is created with category 2 and loses it here, which leaves the line to find a
        // category elsewhere.
        m_banco->C().Executa(QStringLiteral("UPDATE ANIMAL SET CDTIPOANIMAL = NULL WHERE CDANIMAL = :A"),
                             {{QStringLiteral("A"), vaca}});
        auto linha = NovaLinha();
        QVERIFY(SelecionaChaveCombo(*linha->cbCategoriaInclusao, QStringLiteral("2")));
        linha->BoAtualizaPadraoInclusao = padraoCabecalho;
        linha->CategoriaCabecalho = [] { return QStringLiteral("4"); };
        linha->CarregaMatrizInclusao(numero, false);
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), categoria);
        QCOMPARE(RetornaChaveCombo(*linha->cbSituacaoInclusao), QStringLiteral("4"));
    }

    // On a synthetic farm, in the second phase of the first batch: its cows take their
    // row's score; a cow of the second batch is not in it and takes the score of her first
    // phase a week before, unless that phase's diagnosis (a month after it, still before
    // this phase) is her last movement: a diagnosis without a score leaves the field empty.
    // Her second phase, after this phase's IATF date, never counts.
    void fazendaSintetica_data()
    {
        QTest::addColumn<bool>("comDiagnosticos");
        QTest::newRow("sem diagnósticos") << false;
        QTest::newRow("com diagnósticos") << true;
    }
    // Cows 1 to 5 belong to the first batch and 6 to 10 to the second, and the first and last of
    // each range are tried. In r.fases the phases of the first batch come before those of the
    // second, so index 1 is the open phase and index 2 the earlier phase of cows 6 to 10.
    void fazendaSintetica()
    {
        QFETCH(bool, comDiagnosticos);
        FazendaTeste::Banco banco;
        FazendaSintetica::TParametros p;
        p.animais = 20;
        p.lotes = 2;
        p.fasesPorLote = 2;
        p.vacasPorFase = 5;
        p.comDiagnosticos = comDiagnosticos;
        const FazendaSintetica::TResumo r = FazendaSintetica::Constroi(banco.C(), p);
        Conexao& c = banco.C();
        // Answers -1 when the cow has no row in the phase, while a null score converts to 0. The
        // "greater than 0" checks below therefore reject both and make sure that there is a real
        // score to compare.
        const auto escore = [&c](int cdLoteItem, const QString& numero) {
            QSqlQuery q = c.Consulta(QStringLiteral("SELECT LA.ESCORE FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = "
                                                    "LA.CDANIMAL WHERE LA.CDLOTEITEM = :F AND A.NUMERO = :N"),
                                     {{QStringLiteral("F"), cdLoteItem}, {QStringLiteral("N"), numero}});
            return q.next() ? q.value(0).toDouble() : -1.0;
        };
        const int fase = r.fases[1];  // first batch, second phase: cows 1 to 5
        // The line receives a pointer to the engine, so the engine is declared first and destroyed
        // last. It loads the phase before the line starts looking cows up in it.
        TMotorGradeLoteAnimal motor(c);
        motor.FrameShow(fase);
        TfraInclusaoMatriz linha(c);
        linha.DefineEstacao(r.estacao);
        linha.CarregaListas();
        linha.DefineGrade(&motor);
        for (const char* numero : {"1", "5"}) {
            linha.LimpaParaProxima();
            // The score is emptied explicitly so that a value left by the previous cow can't pass
            // for the one being looked up.
            linha.edtEscoreInclusao->clear();
            linha.CarregaMatrizInclusao(QLatin1String(numero), false);
            const double daLinha = escore(fase, QLatin1String(numero));
            QVERIFY(daLinha > 0);
            QCOMPARE(linha.edtEscoreInclusao->text(), FormatoBR::Numero(daLinha));
        }
        for (const char* numero : {"6", "10"}) {
            linha.LimpaParaProxima();
            linha.edtEscoreInclusao->clear();
            linha.CarregaMatrizInclusao(QLatin1String(numero), false);
            QVERIFY(!linha.LocalizaMatrizNaFase(QLatin1String(numero)));
            const double primeiraFase = escore(r.fases[2], QLatin1String(numero));
            QVERIFY(primeiraFase > 0);
            // A score brought from an earlier phase is written with two decimals, while the one
            // from the phase's own row above uses the default format.
            QCOMPARE(linha.edtEscoreInclusao->text(),
                     comDiagnosticos ? QString() : FormatoBR::Numero(primeiraFase, QStringLiteral("#0.00")));
        }
    }

    // Follows the enabling in two levels: "IATF" opens the bull and the details, but the early
    // implant's own combo waits for its step, chkEtapas[7], to be marked as well.
    void iatfHabilitaDetalhesEEscoreFormatado()
    {
        ServicoMensagensRoteirizado mensagens;
        auto linha = NovaLinha();
        QVERIFY(!linha->cbReprodutorInclusao->isEnabled());
        QVERIFY(!linha->chkDetalhesIatf[6]->isEnabled());
        linha->chkComIA->setFocus();
        QTest::keyClick(linha->chkComIA, Qt::Key_Space);
        QVERIFY(linha->cbReprodutorInclusao->isEnabled());
        QVERIFY(linha->chkDetalhesIatf[6]->isEnabled());
        QVERIFY(!linha->cbbUsoImplanteImplantePrecoceInclusao->isEnabled());
        linha->chkEtapas[7]->setFocus();
        QTest::keyClick(linha->chkEtapas[7], Qt::Key_Space);
        QVERIFY(linha->cbbUsoImplanteImplantePrecoceInclusao->isEnabled());
        QCOMPARE(linha->ManejosMarcados(), (TTipoManejoSet{TEnumTipoManejo::tmIatf, TEnumTipoManejo::tmImplantePrecoce}));

        linha->edtEscoreInclusao->setFocus();
        // Leaving the score rewrites 3,3 as 3,30 and shows one message. The focus then returns to
        // the score, which is polled because it may need events to run first.
        QTest::keyClicks(linha->edtEscoreInclusao, QStringLiteral("3,3"));
        linha->edtObservacaoInclusao->setFocus();
        QCOMPARE(linha->edtEscoreInclusao->text(), QStringLiteral("3,30"));
        QCOMPARE(mensagens.Textos(), QStringList{"MSG186"});
        QTRY_VERIFY(linha->edtEscoreInclusao->hasFocus());

        QSignalSpy proxima(linha.get(), &TfraInclusaoMatriz::ProximaSolicitada);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
        QCOMPARE(proxima.count(), 1);
        // The same click while busy must emit nothing, so the count stays at the 1 of the first
        // click.
        linha->Ocupado = [] { return true; };
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
        QCOMPARE(proxima.count(), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated .moc has to be
// included after it for the program to link.
QTEST_MAIN(tst_TfraInclusaoMatriz)
#include "tst_TfraInclusaoMatriz.moc"
