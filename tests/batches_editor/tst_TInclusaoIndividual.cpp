// Fifty cows entered in a row at the chute through the inclusion line: numbers typed, tags
// fed through a pseudo-terminal reader, each saved with the steps ticked for her and the
// header's defaults of those steps only.

#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "batches/editor/TInclusaoIndividual.h"
#include "batches/editor/TfraInclusaoMatriz.h"
#include "core/dominio/CamposPorManejo.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QtTest>

#include <pty.h>
#include <unistd.h>

using M = TEnumTipoManejo;

// There is no init(), so the phase stored by initTestCase() is shared by the tests. QTest runs
// them in order of declaration, and the refusal cases find the fifty rows that the first test
// left.
class tst_TInclusaoIndividual : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    int m_estacao = 0, m_fase = 0;

    Conexao& C() { return m_banco->C(); }
    // Binds the shared phase as :F and returns one text per record, its columns joined by "|". A
    // null column becomes an empty text, which is why queries that must show nulls use COALESCE.
    QStringList Linhas(const QString& sql)
    {
        QStringList l;
        QSqlQuery q = C().Consulta(sql, {{QStringLiteral("F"), m_fase}});
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        CarregaCamposPorManejo();
        // IIF writes both flags on all products, so the implant list holds 1 and 2 and the
        // luteolysis list 3, whatever was set before.
        C().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = IIF(CDPRODUTO IN (1, 2), 1, 0), "
                                   "LUTEOLISE = IIF(CDPRODUTO = 3, 1, 0)"));
        C().Executa(QStringLiteral("ALTER SEQUENCE GEN_ANIMAL RESTART WITH 100000"));
        // Person 5 inseminates.
        C().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (5001, 5, 4)"));
        // New batch rows get keys from about 100000 on, clear of 90001 and 90002, which the first
        // test inserts by hand.
        C().Executa(QStringLiteral("ALTER SEQUENCE GEN_LOTEANIMAL RESTART WITH 100000"));
        m_estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(m_estacao);
        m_fase = m_banco->Fase(lote, 1, QDate(2024, 10, 20), {{QStringLiteral("DTLUTEOLISE1"), QDate(2024, 10, 17)}});
        // Cows K1 to K25 are registered with tags padded to five final digits: K7 gets
        // 982000000000007. The test sends the same text through the reader.
        for (int i = 1; i <= 25; ++i)
            m_banco->Animal(QStringLiteral("K%1").arg(i), 3,
                            {{QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                             {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("9820000000%1").arg(i, 5, 10, QLatin1Char('0'))}});
    }
    void cleanupTestCase() { m_banco.reset(); }

    void cinquentaVacasSeguidas()
    {
        ServicoMensagensRoteirizado mensagens;
        char nome[256] = {};
        int mestre = -1, escravo = -1;
        // A pseudo-terminal acts as the cable: the port object opens the slave end by its device
        // name, and the test writes tags into the master end.
        QCOMPARE(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
        TComunicaComPortaSerial porta;
        porta.SetDeviceName(QString::fromLocal8Bit(nome));
        porta.Open();
        QVERIFY(porta.Active());

        TMotorGradeLoteAnimal motor(C());
        motor.FrameShow(m_fase);
        // Two stored blank rows wait in the phase: the first cows take them.
        const int branca1 = m_banco->Linha(m_fase, 0, {{QStringLiteral("CDLOTEANIMAL"), 90001}});
        const int branca2 = m_banco->Linha(m_fase, 0, {{QStringLiteral("CDLOTEANIMAL"), 90002}});
        // The blank rows were inserted after FrameShow(), so the engine's list is read again;
        // without this it would not know of them and the first two cows could not reuse them.
        motor.PreencheListaLoteAnimalGravados();
        QCOMPARE(motor.TotalLinhas(), 2);

        TfraInclusaoMatriz linha(C());
        linha.DefineEstacao(m_estacao);
        linha.CarregaListas();
        linha.DefinePorta(&porta);
        linha.resize(1300, 240);
        linha.show();
        QVERIFY(QTest::qWaitForWindowExposed(&linha));
        // Ties the line's buttons to the engine. It is declared after both, so it is destroyed
        // before the objects it works on.
        TInclusaoIndividual inclusao(linha, motor);
        // The header: implant product 1 and a luteolysis that no cow has ticked.
        inclusao.ValoresCabecalho = [] {
            // The header offers a luteolysis product and dose although no cow has that step
            // ticked. The final check expects product 0 on each row, so a default copied without
            // its step would show.
            return QHash<QString, QString>{{"CDPRODUTOIMPLANTE", "1"}, {"CDPRODUTOLUTEOLISE1", "3"},
                                           {"DOSELUTEOLISE1", "2,00"}};
        };
        QVERIFY(SelecionaChaveCombo(*linha.cbComposicaoInclusao, QStringLiteral("1")));
        QVERIFY(SelecionaChaveCombo(*linha.cbCategoriaInclusao, QStringLiteral("3")));
        QVERIFY(SelecionaChaveCombo(*linha.cbSituacaoInclusao, QStringLiteral("2")));
        linha.chkHabilitaIdEletronica->setFocus();
        QTest::keyClick(linha.chkHabilitaIdEletronica, Qt::Key_Space);

        for (int i = 1; i <= 50; ++i) {
            // Even cows also get the removal step; odd ones have the implant alone. Alternating
            // shows that ticks of one cow do not carry over into the next.
            const bool comRetirada = i % 2 == 0;
            if (i <= 25) {
                // Read by the stick: the tag finds the registered cow and her number.
                const QByteArray tag = QStringLiteral("9820000000%1\r").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
                // The carriage return ends the tag. The byte count is compared so that a partial
                // write is not mistaken for a reading problem.
                QCOMPARE(::write(mestre, tag.constData(), size_t(tag.size())), ssize_t(tag.size()));
                // The bytes arrive through the event loop, so the check waits. The number appears
                // because the tag was found among the registered cows: tag ...00007 must show K7.
                QTRY_COMPARE(linha.edtNumeroInclusao->text(), QStringLiteral("K%1").arg(i));
                // A known cow without a situation shows "4"; the user picks hers.
                QVERIFY(SelecionaChaveCombo(*linha.cbSituacaoInclusao, QStringLiteral("2")));
            } else {
                linha.edtNumeroInclusao->setFocus();
                QTest::keyClicks(linha.edtNumeroInclusao, QStringLiteral("N%1").arg(i));
            }
            // Step 0 is wanted for each cow and step 5 for the even ones. A box is toggled just
            // when its state differs, whatever the line kept from the cow before.
            for (QCheckBox* caixa : {linha.chkEtapas[0], linha.chkEtapas[5]}) {
                const bool marcar = caixa == linha.chkEtapas[0] || comRetirada;
                if (caixa->isChecked() != marcar) {
                    caixa->setFocus();
                    QTest::keyClick(caixa, Qt::Key_Space);
                }
            }
            if (comRetirada) {
                linha.rbNormalInclusao->setFocus();
                QTest::keyClick(linha.rbNormalInclusao, Qt::Key_Space);
            }
            QTest::mouseClick(linha.btnProxima, Qt::LeftButton);
            // After the first cow only: whether the line should start from the header (No).
            QCOMPARE(mensagens.Textos(), i == 1 ? QStringList{QStringLiteral("MSG222")} : QStringList{});
            // Emptied on each turn, so the comparison above sees the messages of one cow and not a
            // growing list.
            mensagens.Limpa();
            // Ready for the next cow at once.
            QVERIFY(linha.edtNumeroInclusao->text().isEmpty());
            // The focus has to be back on the number, as the next cow is entered at once without a
            // click.
            QVERIFY(linha.edtNumeroInclusao->hasFocus());
        }
        ::close(mestre);
        ::close(escravo);

        // Fifty and not fifty-two: the two blank rows were filled instead of new ones being added
        // next to them.
        QCOMPARE(motor.TotalLinhas(), 50);
        QCOMPARE(motor.RetornaLinhasSemAnimaisInformados(), 0);
        // Every cow once, in the order entered, the blank rows reused, the new numbers registered.
        const QStringList linhas = Linhas(QStringLiteral(
            "SELECT A.NUMERO, LA.ORDEM, LA.CDPRODUTOIMPLANTE, COALESCE(LA.STATUSIMPLANTERETIRADA, '-'), "
            "COALESCE(LA.CDPRODUTOLUTEOLISE1, 0), LA.CDTIPOANIMAL FROM LOTEANIMAL LA JOIN ANIMAL A ON "
            "A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = :F ORDER BY LA.ORDEM"));
        QCOMPARE(linhas.size(), 50);
        for (int i = 1; i <= 50; ++i) {
            const QString numero = (i <= 25 ? QStringLiteral("K%1") : QStringLiteral("N%1")).arg(i);
            // For example, i = 2 gives "K2|2|1|RN|0|3" and i = 27 gives "N27|27|1|-|0|3": number,
            // order, implant product, removal status, luteolysis product and category.
            QCOMPARE(linhas[i - 1], QStringLiteral("%1|%2|1|%3|0|3").arg(numero).arg(i).arg(i % 2 == 0 ? "RN" : "-"));
        }
        QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F")), QStringList{"50"});
        // The hand-given keys still exist, and with the total at 50 this confirms that those very
        // rows now hold cows.
        QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDLOTEANIMAL IN (90001, 90002)")),
                 QStringList{"2"});
        Q_UNUSED(branca1);
        Q_UNUSED(branca2);
        QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO STARTING WITH 'N' AND DTBAIXA IS NULL")),
                 QStringList{"25"});
    }

    // Each row breaks one rule: no number at all, luteolysis without an implant, insemination
    // without a removal, and an early implant without insemination. The message tells which check
    // stopped it.
    void numeroVazioEEtapasIncoerentesParam_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QList<int>>("etapas");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem número") << "" << QList<int>{} << "MSG42";
        QTest::newRow("sem implante") << "X1" << QList<int>{int(M::tmLuteolise1)} << "MSG202";
        QTest::newRow("IATF sem retirada") << "X2" << QList<int>{int(M::tmImplante), int(M::tmIatf)} << "MSG203";
        QTest::newRow("precoce sem IATF") << "X3" << QList<int>{int(M::tmImplante), int(M::tmImplantePrecoce)} << "MSG232";
    }
    void numeroVazioEEtapasIncoerentesParam()
    {
        QFETCH(QString, numero);
        QFETCH(QList<int>, etapas);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado mensagens;
        TMotorGradeLoteAnimal motor(C());
        motor.FrameShow(m_fase);
        // The phase is not empty when the first test has run, so the count is compared with this
        // starting value and not with zero.
        const int antes = motor.TotalLinhas();
        TfraInclusaoMatriz linha(C());
        linha.CarregaListas();
        SelecionaChaveCombo(*linha.cbCategoriaInclusao, QStringLiteral("1"));
        SelecionaChaveCombo(*linha.cbSituacaoInclusao, QStringLiteral("1"));
        // What an insemination needs of the line, so that the steps are what is refused.
        SelecionaChaveCombo(*linha.cbComposicaoInclusao, QStringLiteral("1"));
        // From the line's own lists: bull T1, his semen batch P3 and inseminator 5.
        QVERIFY(SelecionaChaveCombo(*linha.cbReprodutorInclusao, QStringLiteral("1")));
        QVERIFY(SelecionaChaveCombo(*linha.cbPartidaInclusao, QStringLiteral("3")));
        QVERIFY(SelecionaChaveCombo(*linha.cbInseminadorInclusao, QStringLiteral("5")));
        TInclusaoIndividual inclusao(linha, motor);
        // An empty number types nothing, which is the first case; the steps of the other cases are
        // then ticked directly.
        QTest::keyClicks(linha.edtNumeroInclusao, numero);
        for (int e : etapas)
            linha.chkEtapas[e]->setChecked(true);
        QTest::mouseClick(linha.btnProxima, Qt::LeftButton);
        // The list must hold exactly one text, so the entry stops at the first rule broken and
        // does not go on to report others.
        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        QCOMPARE(motor.TotalLinhas(), antes);
        QCOMPARE(linha.edtNumeroInclusao->text(), numero);  // the line keeps what was typed
        // Counts registered animals, not batch rows: a refused entry must not leave its new number
        // behind in the register.
        QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO STARTING WITH 'X'")), QStringList{"0"});
    }
};

QTEST_MAIN(tst_TInclusaoIndividual)
#include "tst_TInclusaoIndividual.moc"
