// Steps per cow over a real farm database: the cow's latest phase, the step popup for that
// one cow writing the step with her score and cyclicity, and the refusals (no step chosen,
// unknown cow, cow in no phase, already inseminated, step already done, step without date).
#include "support/CasoTelaTeste.h"
#include "batches/popups/TfrmIATFIndividual.h"
#include "batches/popups/TfrmPopupExecutaManejos.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/FuncoesBanco.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using M = TEnumTipoManejo;

// QObject comes first among the bases because moc requires it. Each test starts from a fresh
// three-cow phase plus an older row for M1, built in init(), and drives the screen through its own
// widgets; the popup is taken over by a callback, and what was written is read back with plain
// SQL.
class tst_TfrmIATFIndividual : public QObject, public CasoFaseTeste {
    Q_OBJECT

    int m_faseAntiga = 0;
    // M1's row in the older phase. It must stay untouched when a step is executed for her.
    int m_linhaAntiga = 0;

    // Uses the fixture's connection, so the screen must be gone before cleanup() ends the fixture;
    // the unique_ptr local to each test sees to that.
    std::unique_ptr<TfrmIATFIndividual> Abre()
    {
        auto tela = std::make_unique<TfrmIATFIndividual>(m_banco->C());
        tela->show();
        return tela;
    }
    // Return is what starts the search. Callers check the selection or the message right after
    // this call, so they depend on the search finishing inside the key event.
    static void DigitaNumero(TfrmIATFIndividual& tela, const QString& numero)
    {
        tela.edtNumeroInclusao->setFocus();
        tela.edtNumeroInclusao->clear();
        QTest::keyClicks(tela.edtNumeroInclusao, numero);
        QTest::keyClick(tela.edtNumeroInclusao, Qt::Key_Return);
    }
    // The column text goes into the SELECT as it stands, so a caller may pass an expression. A
    // NULL joined with || makes the whole result NULL, which is why a column that may be empty is
    // wrapped in COALESCE.
    QString Valor(const QString& coluna, qint64 linha)
    {
        return ConsultaValor(m_banco->C(), "LOTEANIMAL", coluna, QStringLiteral("CDLOTEANIMAL = %1").arg(linha)).toString();
    }

private slots:
    void initTestCase() { PreparaInterfaceTeste(); }
    void init()
    {
        // Three cows numbered M1 to M3; linhas and animais share their order, so index 1 is M2 and
        // index 2 is M3.
        IniciaFase(3);
        // M1 was also in an earlier phase of another batch.
        const int lote = m_banco->Lote(m_fase.estacao, QStringLiteral("Lote Antigo"));
        m_faseAntiga = m_banco->Fase(lote, 1, QDate(2024, 9, 1), {{"DTLUTEOLISE1", QDate(2024, 8, 25)}});
        // The old row has an implant and a bull but no luteolysis product, so a product found
        // there later can only come from a write to the wrong row.
        m_linhaAntiga = m_banco->Linha(m_faseAntiga, m_fase.animais.first(),
                                       {{"CDPRODUTOIMPLANTE", 1}, {"CDREPRODUTORIATF", 1}});
    }
    void cleanup() { Encerra(); }

    // The latest phase's row gets the step with the score and cyclicity of the screen.
    void executaNaUltimaFase()
    {
        ServicoMensagensRoteirizado mensagens;
        // One answer is scripted, for the confirmation question; the closing "MSG180" needs none.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEANIMAL SET ESCORE = 3.5, CICLICIDADE = 'S' WHERE "
                                                "CDLOTEANIMAL = %1").arg(m_fase.linhas.first()));
        auto tela = Abre();
        bool exibido = false;
        QString escoreMostrado;
        int ciclicidadeMostrada = -1;
        bool porMatriz = false;
        // The callback stands in for the modal display, so the test can work the popup's widgets
        // itself. Its return value is what the screen takes as the dialog's result. The locals are
        // captured by reference and are read again after the click on btnProxima.
        tela->DefineExibicaoPopup([&](TfrmPopupExecutaManejos& popup) -> int {
            exibido = true;
            popup.DefineIntervaloDisparo(0);
            popup.show();
            // The step was already chosen on the calling screen, so the popup for one cow must not
            // let it be changed.
            porMatriz = popup.ManejoPorMatriz() && !popup.cbbManejoSelecionado->isEnabled();
            escoreMostrado = popup.edtEscore.at(1)->text();
            ciclicidadeMostrada = popup.cbbCiclicidade.at(1)->currentIndex();
            popup.cbbCiclicidade.at(1)->setCurrentIndex(1);   // "Não"
            QTest::mouseClick(popup.btnExecutaManejo, Qt::LeftButton);
            // The write ends through the event loop, so the result is read only after this wait.
            // The QTRY macros cannot be used here: on failure they leave with a plain return, and
            // this lambda returns an int.
            QTest::qWaitFor([&] { return !popup.Gravando(); }, 20000);
            return popup.result();
        });
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise1));
        DigitaNumero(*tela, QStringLiteral("m1"));
        // M1 has two rows; the one from the current phase must win over m_linhaAntiga. The
        // lower-case "m1" must find her too.
        QCOMPARE(tela->CdLoteAnimalSelecionado(), int(m_fase.linhas.first()));
        QCOMPARE(tela->edtNomeLote->text(), QStringLiteral("Lote Aroeira"));
        QCOMPARE(tela->edtOrdemIATF->text(), QStringLiteral("1"));
        QTest::mouseClick(tela->btnProxima, Qt::LeftButton);
        QVERIFY(exibido);
        QVERIFY(porMatriz);
        // The stored 3.5 is shown with a comma and two decimals, and 'S' is shown as index 0. The
        // callback then moved the cyclicity to index 1, which is read back below as 'N'.
        QCOMPARE(escoreMostrado, QStringLiteral("3,50"));
        QCOMPARE(ciclicidadeMostrada, 0);
        QCOMPARE(mensagens.Textos(), (QStringList{"Confirma execução do manejo \"Luteólise 1\" para a matriz selecionada?",
                                                  "MSG180"}));
        // Product 4 was not typed anywhere in this test: it comes from the phase. The score goes
        // back unchanged and only the cyclicity differs from what was prepared.
        QCOMPARE(Valor("CDPRODUTOLUTEOLISE1 || '|' || ESCORE || '|' || CICLICIDADE", m_fase.linhas.first()),
                 QStringLiteral("4|3.50|N"));
        QCOMPARE(Valor("COALESCE(CDPRODUTOLUTEOLISE1, 0)", m_linhaAntiga), QStringLiteral("0"));
        // Cleared for the next cow.
        QCOMPARE(tela->edtNumeroInclusao->text(), QString());
        QCOMPARE(tela->CdLoteAnimalSelecionado(), 0);
    }

    void recusas()
    {
        ServicoMensagensRoteirizado mensagens;
        auto tela = Abre();
        bool exibido = false;
        // Only notes that a popup was asked for. One flag serves the whole test, so the last check
        // covers all the refusals above it.
        tela->DefineExibicaoPopup([&](TfrmPopupExecutaManejos&) {
            exibido = true;
            return int(QDialog::Rejected);
        });
        // A number before the step.
        DigitaNumero(*tela, QStringLiteral("M2"));
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("MSG181"));
        // A cow loaded through her tag without a step: the step is asked for, no popup.
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE ANIMAL SET IDENTIFICACAOELETRONICA = 'TAG2' WHERE CDANIMAL = %1")
                                     .arg(m_fase.animais.at(1)));
        tela->chkHabilitaIdEletronica->setChecked(true);
        tela->edtIdEletronicoInclusao->setFocus();
        QTest::keyClicks(tela->edtIdEletronicoInclusao, QStringLiteral("TAG2"));
        QTest::keyClick(tela->edtIdEletronicoInclusao, Qt::Key_Return);
        // The tag loads the cow even with no step chosen, unlike the number; the missing step is
        // refused only when btnProxima is clicked.
        QCOMPARE(tela->CdAnimalSelecionado(), m_fase.animais.at(1));
        QTest::mouseClick(tela->btnProxima, Qt::LeftButton);
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("MSG181"));
        QVERIFY(!exibido);

        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmImplante));
        DigitaNumero(*tela, QStringLiteral("X99"));
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("MSG185"));
        // This cow exists but has no row in a phase, so the answer differs from the one for the
        // unknown number X99: "MSG191" instead of "MSG185".
        m_banco->Animal(QStringLiteral("SOLTA"));
        DigitaNumero(*tela, QStringLiteral("SOLTA"));
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("MSG191"));
        // The implant is already recorded on M2's row.
        DigitaNumero(*tela, QStringLiteral("M2"));
        QCOMPARE(mensagens.Textos().last(),
                 QStringLiteral("O manejo \"Implante\" já foi realizado para este animal no lote \"Lote Aroeira\"."));
        QCOMPARE(tela->edtNumeroInclusao->text(), QString());
        // Already inseminated.
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEANIMAL SET CDREPRODUTORIATF = 1 WHERE CDLOTEANIMAL = %1")
                                     .arg(m_fase.linhas.at(2)));
        // M3's row has just received a bull, and that is what counts as inseminated for this step.
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmIatf));
        DigitaNumero(*tela, QStringLiteral("M3"));
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("Animal já inseminado no lote \"Lote Aroeira\"."));
        // A step without a date in the phase.
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTEITEM SET DTLUTEOLISE2 = NULL WHERE CDLOTEITEM = %1")
                                     .arg(m_fase.fase));
        tela->cbbManejoSelecionado->setCurrentIndex(int(M::tmLuteolise2));
        DigitaNumero(*tela, QStringLiteral("M2"));
        QTest::mouseClick(tela->btnProxima, Qt::LeftButton);
        // Only the start of the text is compared, as the message goes on after it. The refused
        // step is also taken out of the chooser, leaving index -1.
        QVERIFY(mensagens.Textos().last().startsWith(QStringLiteral("A data do manejo \"Luteólise 2\" não foi informada.")));
        QCOMPARE(tela->cbbManejoSelecionado->currentIndex(), -1);
        QVERIFY(!exibido);
    }
};

QTEST_MAIN(tst_TfrmIATFIndividual)
#include "tst_TfrmIATFIndividual.moc"
