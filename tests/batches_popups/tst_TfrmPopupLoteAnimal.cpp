// The single cow-row editor over a real farm database: rename and step change saved together
// and shown again, a rename undone with a refused row, a row never saved inserted under a new
// key, the bull/semen-batch check at every save, and a number another cow of the phase has.
#include "support/CasoTelaTeste.h"
#include "batches/regras/gravacao/EdicaoLoteAnimal.h"
#include "batches/popups/TfrmObservacao.h"
#include "batches/popups/TfrmPopupLoteAnimal.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

// Drives the editor as a user would and then judges it by what reached the database. The usual
// path is that Linha() reads a LOTEANIMAL row into a map, Abre() shows the form on it, Digita()
// and Controle() work its fields, and Valor() reads the stored result back past the form. The
// database and the phase, m_banco and m_fase, come from the base class and are set up anew by
// init() for every test and every data row, so a test may change rows freely and no test relies on
// another having run.
class tst_TfrmPopupLoteAnimal : public QObject, public CasoFaseTeste {
    Q_OBJECT


    // The row as the grid holds it.
    QVariantMap Linha(qint64 cdLoteAnimal)
    {
        // The LEFT JOIN keeps the row even when its CDANIMAL matches no animal; the animal's
        // columns are then null.
        QSqlQuery q = m_banco->C().Consulta(
            QStringLiteral("SELECT AN.NUMERO AS NUMEROMATRIZ, AN.CDCOMPOSICAORACIAL, AN.DTNASCIMENTO, LA.* "
                           "FROM LOTEANIMAL LA LEFT JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEANIMAL = :C"),
            {{QStringLiteral("C"), cdLoteAnimal}});
        // Stays empty when the key matches no row. Names go in as upper case because the form and
        // the tests look values up by keys such as CDLOTEANIMAL.
        QVariantMap linha;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                linha.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return linha;
    }
    std::unique_ptr<TfrmPopupLoteAnimal> Abre(const QVariantMap& linha)
    {
        // The date is fixed, so what the form is given does not depend on the day the tests run.
        // show() returns at once, unlike exec(), which lets the test work the form and read
        // result() afterwards.
        auto tela = std::make_unique<TfrmPopupLoteAnimal>(m_banco->C(), m_fase.fase, linha, QDate(2024, 11, 20));
        tela->show();
        return tela;
    }
    template <class W>
    static W* Controle(TfrmPopupLoteAnimal& tela, const char* coluna)
    {
        // Gives null when the form has no control for the column or when it is not a W, so the
        // column name and the widget type must both match the form.
        return qobject_cast<W*>(tela.Controles.value(QLatin1String(coluna)));
    }
    static void Digita(QLineEdit* edit, const QString& texto)
    {
        // Goes through key events, which raise textEdited and pass validators as real typing does;
        // setText() would not. Selecting everything first makes the Backspace remove the old text,
        // so typing M1-A over M1 leaves M1-A.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
    }
    QString Valor(const QString& tabela, const QString& coluna, const QString& condicao)
    {
        // The column may be any SQL expression, which lets a test join two columns with || and
        // compare them in one go. A null result reads as an empty string.
        return ConsultaValor(m_banco->C(), tabela, coluna, condicao).toString();
    }

private slots:
    void initTestCase() { PreparaInterfaceTeste(); }
    void init()
    {
        // Three rows are needed, since the tests reach up to linhas.at(2).
        IniciaFase(3);
        // The fixture's rows carry keys of their own: the generators start above them.
        m_banco->C().ExecutaDireto(QStringLiteral("SET GENERATOR GEN_ANIMAL TO 10000"));
        m_banco->C().ExecutaDireto(QStringLiteral("SET GENERATOR GEN_LOTEANIMAL TO 10000"));
    }
    void cleanup() { Encerra(); }

    void renomeiaMudaManejoEReabre()
    {
        // Declared before the form so that it is destroyed after it; it collects the messages
        // shown while the form is worked.
        ServicoMensagensRoteirizado mensagens;
        const qint64 linha = m_fase.linhas.first();
        {
            // The inner block destroys this form before the row is read again, so the second form
            // can only show what was stored.
            auto tela = Abre(Linha(linha));
            QCOMPARE(tela->edtNumeroMatriz->text(), QStringLiteral("M1"));
            Digita(tela->edtNumeroMatriz, QStringLiteral("M1-A"));
            SelecionaChaveCombo(*Controle<QComboBox>(*tela, "CDPRODUTOLUTEOLISE1"), QStringLiteral("5"));
            // Typed with a decimal comma. The same dose is then expected as 2.50 from the database
            // and as 2,50 in the reopened form.
            Digita(Controle<QLineEdit>(*tela, "DOSELUTEOLISE1"), QStringLiteral("2,5"));
            QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
            QCOMPARE(mensagens.Textos(), QStringList());
            QCOMPARE(tela->result(), int(QDialog::Accepted));
            QCOMPARE(tela->Linha().value("CDLOTEANIMAL").toLongLong(), linha);
        }
        QCOMPARE(Valor("ANIMAL", "NUMERO", QStringLiteral("CDANIMAL = %1").arg(m_fase.animais.first())), QStringLiteral("M1-A"));
        // In SQL a null on either side of || makes the whole result null, so this comparison also
        // proves that both columns were filled.
        QCOMPARE(Valor("LOTEANIMAL", "CDPRODUTOLUTEOLISE1 || '|' || DOSELUTEOLISE1", QStringLiteral("CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("5|2.50"));
        auto tela = Abre(Linha(linha));
        QCOMPARE(tela->edtNumeroMatriz->text(), QStringLiteral("M1-A"));
        QCOMPARE(Controle<QComboBox>(*tela, "CDPRODUTOLUTEOLISE1")->currentData().toString(), QStringLiteral("5"));
        QCOMPARE(Controle<QLineEdit>(*tela, "DOSELUTEOLISE1")->text(), QStringLiteral("2,50"));
        // Saving without a change writes nothing and closes.
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        // Rejected tells the caller that the row is unchanged, where the earlier save answered
        // Accepted.
        QCOMPARE(tela->result(), int(QDialog::Rejected));
    }

    // The row refused: the rename is rolled back with it and the form stays open.
    void renomeDesfeitoComALinha()
    {
        ServicoMensagensRoteirizado mensagens;
        const qint64 linha = m_fase.linhas.at(1);
        // The condition is on NEW, the row as it would be written, so the rows prepared by init()
        // are untouched and only a save that brings product 5 is refused.
        FaseTeste::RecusaLinha(*m_banco, linha, QStringLiteral("NEW.CDPRODUTOLUTEOLISE1 = 5"));
        auto tela = Abre(Linha(linha));
        Digita(tela->edtNumeroMatriz, QStringLiteral("M2-B"));
        SelecionaChaveCombo(*Controle<QComboBox>(*tela, "CDPRODUTOLUTEOLISE1"), QStringLiteral("5"));
        Digita(Controle<QLineEdit>(*tela, "DOSELUTEOLISE1"), QStringLiteral("2"));
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(tela->isVisible());
        // The typed number remains in the form for another try, while the ANIMAL table still holds
        // M2. Both checks are needed: the first shows that no input was lost, the second that the
        // rename did not outlive the refused row.
        QCOMPARE(tela->edtNumeroMatriz->text(), QStringLiteral("M2-B"));
        QCOMPARE(Valor("ANIMAL", "NUMERO", QStringLiteral("CDANIMAL = %1").arg(m_fase.animais.at(1))), QStringLiteral("M2"));
    }

    // A row that was never saved is inserted under a new key, with its new animal.
    void linhaNovaInserida()
    {
        ServicoMensagensRoteirizado mensagens;
        // The -1 and the 0 mark a row and an animal that have no key yet. CDLOTEITEM must be a
        // real phase, because the new row is stored under it.
        QVariantMap nova{{"CDLOTEANIMAL", -1}, {"CDLOTEITEM", m_fase.fase}, {"CDANIMAL", 0},
                         {"NUMEROMATRIZ", QString()}, {"CDTIPOANIMAL", 1}, {"CDSITUACAOANIMAL", 1},
                         {"CDPRODUTOIMPLANTE", 1}, {"TIPONASCIMENTO", "I"}};
        auto tela = Abre(nova);
        Digita(tela->edtNumeroMatriz, QStringLiteral("NOVA1"));
        Digita(Controle<QLineEdit>(*tela, "ESCORE"), QStringLiteral("3,25"));
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(mensagens.Exibidas().size(), 0);
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        // The form hands the key it was given back through Linha(), and the caller needs it to
        // find the row.
        const qint64 chave = tela->Linha().value("CDLOTEANIMAL").toLongLong();
        QVERIFY(chave > 0);
        QCOMPARE(Valor("LOTEANIMAL LA JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL", "AN.NUMERO || '|' || LA.ESCORE",
                       QStringLiteral("LA.CDLOTEANIMAL = %1").arg(chave)),
                 QStringLiteral("NOVA1|3.25"));
        // Guards against the placeholder -1 being written as if it were a key.
        QCOMPARE(ConsultaValor(m_banco->C(), "LOTEANIMAL", "COUNT(*)", "CDLOTEANIMAL <= 0").toInt(), 0);
    }

    // A semen batch of another bull is refused at every save, also for a cow inseminated
    // before; choosing another bull empties the batch.
    void partidaDoReprodutor()
    {
        ServicoMensagensRoteirizado mensagens;
        const qint64 linha = m_fase.linhas.at(2);
        // Written straight to the table to get a pair the form would not accept: batch 81 goes
        // with bull 2, as the end of this test shows, yet the row names bull 1.
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEANIMAL SET CDREPRODUTORIATF = 1, CDPARTIDASEMENIATF = 81 "
                                                "WHERE CDLOTEANIMAL = %1").arg(linha));
        auto tela = Abre(Linha(linha));
        // The stored batch is not among bull 1's: nothing selected, and none of another bull saved.
        QCOMPARE(tela->framePartidaIATF->ComboEditavel->currentIndex(), -1);
        Digita(Controle<QLineEdit>(*tela, "ESCORE"), QStringLiteral("3"));
        // The list does not offer batch 81 for bull 1, so it is added by hand. The new item is the
        // last one, hence count() - 1. This makes the check at saving face the wrong pair, not
        // just the filtering of the list.
        tela->framePartidaIATF->ComboEditavel->addItem(QStringLiteral("P81"), QStringLiteral("81"));
        tela->framePartidaIATF->ComboEditavel->setCurrentIndex(tela->framePartidaIATF->ComboEditavel->count() - 1);
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{"A partida informada não pertence ao reprodutor selecionado."});
        QVERIFY(tela->isVisible());
        // The score typed above must not be stored either: the refusal stops the whole row, not
        // only the batch.
        QVERIFY(Valor("LOTEANIMAL", "COALESCE(ESCORE, 0)", QStringLiteral("CDLOTEANIMAL = %1").arg(linha)) == "0");
        // Bull 2: his batch alone is offered, none chosen.
        SelecionaChaveCombo(*tela->frameReprodutorIATF->ComboEditavel, QStringLiteral("2"));
        // A count of one also shows that the list was rebuilt, since the item added by hand is
        // gone.
        QCOMPARE(tela->framePartidaIATF->ComboEditavel->count(), 1);
        QCOMPARE(tela->framePartidaIATF->ComboEditavel->currentIndex(), -1);
        SelecionaChaveCombo(*tela->framePartidaIATF->ComboEditavel, QStringLiteral("81"));
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Valor("LOTEANIMAL", "CDREPRODUTORIATF || '|' || CDPARTIDASEMENIATF", QStringLiteral("CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("2|81"));
    }

    void numeroDeOutraVacaDaFase()
    {
        ServicoMensagensRoteirizado mensagens;
        auto tela = Abre(Linha(m_fase.linhas.first()));
        // In lower case on purpose: the other cow is M2, so the number must be recognised whatever
        // its case.
        Digita(tela->edtNumeroMatriz, QStringLiteral("m2"));
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG204"});
        QVERIFY(tela->isVisible());
        // Apart from the form: a phase key that does not exist must raise an error meant for the
        // user, not return some season.
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, EstacaoDaFase(m_banco->C(), 999999));
    }

    // "..." beside the observation opens the long-text editor over the dimmed form; OK puts
    // its text in the observation, saved with the row; "Cancelar" leaves it as it was.
    void observacaoPeloEditorDeTexto_data()
    {
        // The first column is the object name of the button to press, the second the text expected
        // both in the form and in the table. On Cancelar the word typed in the form itself is
        // still saved.
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("OK") << "btnOK" << "Mancando da pata traseira";
        QTest::newRow("Cancelar") << "btnCancelar" << "Mancando";
    }
    void observacaoPeloEditorDeTexto()
    {
        QFETCH(QString, botao);
        QFETCH(QString, gravada);
        ServicoMensagensRoteirizado mensagens;
        const qint64 linha = m_fase.linhas.first();
        auto tela = Abre(Linha(linha));
        auto* obs = Controle<QLineEdit>(*tela, "OBSERVACAO");
        Digita(obs, QStringLiteral("Mancando"));
        QString textoRecebido;
        bool esmaecida = false, vista = false;
        QTimer espera;
        espera.setInterval(20);
        // The click that opens the editor does not return until the editor closes, so the work
        // inside it has to come from a timer started beforehand. It checks every 20 ms and does
        // nothing until the active modal window is a TfrmObservacao.
        connect(&espera, &QTimer::timeout, this, [&] {
            auto* popup = qobject_cast<TfrmObservacao*>(QApplication::activeModalWidget());
            if (!popup)
                return;
            // Stopped before anything else so that the steps below run once, even if they let
            // further events through.
            espera.stop();
            vista = true;
            textoRecebido = popup->memObs->toPlainText();
            esmaecida = tela->panVisibilidadeBaixa && tela->panVisibilidadeBaixa->isVisible();
            tela->grab().save(QDir::temp().filePath(QStringLiteral("lote_animal_observacao.png")));
            // Ctrl+End puts the cursor after the existing text, so the typed words are appended to
            // Mancando.
            QTest::keyClick(popup->memObs, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(popup->memObs, QStringLiteral(" da pata traseira"));
            QTest::mouseClick(popup->findChild<QPushButton*>(botao), Qt::LeftButton);
        });
        espera.start();
        // The button lies in a scroll area and may be out of view, so it is scrolled into sight
        // before the click.
        tela->findChild<QScrollArea*>(QStringLiteral("scrDetalhe"))->ensureWidgetVisible(tela->CornerButton1);
        QTest::mouseClick(tela->CornerButton1, Qt::LeftButton);
        // Comes first because the values below are set only inside the timer's function; without
        // it, a popup that never appeared would look like a wrong text.
        QVERIFY(vista);
        QCOMPARE(textoRecebido, QStringLiteral("Mancando"));
        QVERIFY(esmaecida);
        QVERIFY(!tela->panVisibilidadeBaixa->isVisible());
        QCOMPARE(obs->text(), gravada);
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Valor("LOTEANIMAL", "OBSERVACAO", QStringLiteral("CDLOTEANIMAL = %1").arg(linha)), gravada);
    }

    void captura()
    {
        auto tela = Abre(Linha(m_fase.linhas.first()));
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        const QString arquivo = QDir::temp().filePath(QStringLiteral("lote_animal.png"));
        QVERIFY(tela->grab().save(arquivo));
        qInfo() << "captura:" << arquivo;
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included after
// it because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_TfrmPopupLoteAnimal)
#include "tst_TfrmPopupLoteAnimal.moc"
