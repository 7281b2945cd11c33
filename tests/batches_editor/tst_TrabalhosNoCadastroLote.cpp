// The batch editor's background jobs as the user starts them: the typed quantity of rows and
// "Reset ord.". Each job works on its own connection; the screen applies its result.

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/TListaImagens.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/EditorLoteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class tst_TrabalhosNoCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::function<int()> m_fonte;

    Conexao& Banco() { return m_banco->C(); }

    // A stored phase of a batch whose header passes its checks: one cow and `brancos` stored
    // blank rows.
    int FaseComBrancos(const QString& nome, int brancos)
    {
        const int estacao = m_banco->Estacao(nome);
        const int lote = m_banco->Lote(estacao, nome);
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), nome}, {QStringLiteral("CDFAZENDA"), 1}});
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("L"), lote}});
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 1 + brancos}});
        m_banco->Linha(fase, m_banco->Animal(nome + QStringLiteral("-1"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("ORDEM"), 3}});
        for (int i = 0; i < brancos; ++i)
            m_banco->Linha(fase, 0, {{QStringLiteral("ORDEM"), 4 + i}});
        return fase;
    }
    int Lote(int fase)
    {
        return LinhasDaConsulta(Banco(), QStringLiteral("SELECT CDLOTE FROM LOTEITEM WHERE CDLOTEITEM = %1").arg(fase))
            .value(0).toInt();
    }
    int LinhasGravadas(int fase)
    {
        return LinhasDaConsulta(Banco(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase))
            .value(0).toInt();
    }
    static void DigitaQuantidade(TfrmCadastroLoteComSemIATF& tela, int quantidade)
    {
        Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->setFocus();
        Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->selectAll();
        QTest::keyClicks(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA"), QString::number(quantidade));
        QTest::keyClick(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA"), Qt::Key_Tab);
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        CarregaCamposPorManejo();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_ANIMAL"})
            Banco().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Shrinking takes out stored blank rows through a job; a quantity typed while it runs
    // waits for it, and the grid and the database end at the last quantity typed.
    void quantidadeTerminaNaUltimaDigitada_data()
    {
        QTest::addColumn<QList<int>>("quantidades");
        QTest::addColumn<int>("linhasGrade");
        QTest::addColumn<int>("linhasBanco");
        QTest::addColumn<QStringList>("avisos");
        // The changed header is pointed out once, when rows are added; taking rows out
        // says nothing.
        QTest::newRow("encolhe e cresce") << QList<int>{2, 6} << 6 << 2 << QStringList{"MSG112"};
        QTest::newRow("cresce e encolhe") << QList<int>{7, 3} << 3 << 3 << QStringList{"MSG112"};
        QTest::newRow("encolhe duas vezes") << QList<int>{4, 1} << 1 << 1 << QStringList{};
    }
    void quantidadeTerminaNaUltimaDigitada()
    {
        QFETCH(QList<int>, quantidades);
        QFETCH(int, linhasGrade);
        QFETCH(int, linhasBanco);
        QFETCH(QStringList, avisos);
        ServicoMensagensRoteirizado mensagens;
        const int fase = FaseComBrancos(QString::fromLatin1(QTest::currentDataTag()), 4);
        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, Lote(fase), fase));
        QTest::keyClick(&tela, Qt::Key_F10);
        QCOMPARE(tela.Grade()->Motor().TotalLinhas(), 5);

        DigitaQuantidade(tela, quantidades[0]);
        // The second quantity arrives while the first job may still run.
        Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->setText(QString::number(quantidades[1]));
        Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->setModified(true);
        tela.QtdeAnimaisAlterada();
        QTRY_COMPARE(tela.TrabalhosEmAndamento(), 0);
        QCOMPARE(tela.Grade()->Motor().TotalLinhas(), linhasGrade);
        QCOMPARE(tela.Grade()->lblTotalLinhas->text(), QStringLiteral("Total %1").arg(linhasGrade));
        QCOMPARE(LinhasGravadas(fase), linhasBanco);
        QCOMPARE(mensagens.Textos(), avisos);
        QVERIFY(!Banco().EmTransacao());
    }

    // The quantity typed and not left: the rows follow it one second after the last key
    // (a quantity typed key by key is applied once, as a whole), "MSG112" only when rows
    // are added, and the grid goes back to its first row.
    void quantidadeSegueADigitacao_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("linhasGrade");
        QTest::addColumn<int>("linhasBanco");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("sobe") << "8" << 8 << 5 << QStringList{"MSG112"};
        QTest::newRow("desce") << "2" << 2 << 2 << QStringList{};
        // "1" alone would take out the four stored blank rows.
        QTest::newRow("dois digitos") << "12" << 12 << 5 << QStringList{"MSG112"};
    }
    void quantidadeSegueADigitacao()
    {
        QFETCH(QString, digitado);
        QFETCH(int, linhasGrade);
        QFETCH(int, linhasBanco);
        QFETCH(QStringList, avisos);
        ServicoMensagensRoteirizado mensagens;
        const int fase = FaseComBrancos(QStringLiteral("digita ") + QLatin1String(QTest::currentDataTag()), 4);
        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, Lote(fase), fase));
        QTest::keyClick(&tela, Qt::Key_F10);
        TGradeLoteAnimal& grade = *tela.Grade();
        QCOMPARE(grade.Motor().TotalLinhas(), 5);
        grade.VisaoEsquerda()->setCurrentIndex(grade.Modelo().index(1, 2));

        QSignalSpy disparos(Controle<QTimer>(tela, "tmrIniciaThreadChangeQtde"), &QTimer::timeout);
        Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->setFocus();
        Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->selectAll();
        for (const QChar tecla : digitado) {
            QTest::keyClicks(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA"), QString(tecla));
            QTest::qWait(300);
        }
        QCOMPARE(grade.Motor().TotalLinhas(), 5);   // not yet: the timer was restarted by each key
        QVERIFY(disparos.wait(2000));
        QTRY_COMPARE(tela.TrabalhosEmAndamento(), 0);
        QCOMPARE(disparos.size(), 1);
        QCOMPARE(grade.Motor().TotalLinhas(), linhasGrade);
        QCOMPARE(LinhasGravadas(fase), linhasBanco);
        QCOMPARE(mensagens.Textos(), avisos);
        QCOMPARE(grade.VisaoEsquerda()->currentIndex().row(), 0);
        QVERIFY(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->hasFocus());
        // Leaving the edit afterwards changes nothing more.
        QTest::keyClick(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA"), Qt::Key_Tab);
        QTest::qWait(50);
        QCOMPARE(grade.Motor().TotalLinhas(), linhasGrade);
        QCOMPARE(mensagens.Textos(), avisos);
    }

    // Fewer blank rows than the rows to take out: the user is told and nothing changes.
    void quantidadeAbaixoDasVacasNaoExclui()
    {
        ServicoMensagensRoteirizado mensagens;
        const int fase = FaseComBrancos(QStringLiteral("poucos"), 1);
        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, Lote(fase), fase));
        DigitaQuantidade(tela, 0);
        QTRY_COMPARE(tela.TrabalhosEmAndamento(), 0);
        QVERIFY(mensagens.Textos().contains(QString::fromUtf8(
            "A quantidade de linhas para excluir é maior que a quantidade de linhas em branco.")));
        QCOMPARE(tela.Grade()->Motor().TotalLinhas(), 2);
        QCOMPARE(LinhasGravadas(fase), 2);
    }

    // "Reset ord.": the header is checked before anything is written; a refused header leaves
    // the order as it was and shows no MSG189; an accepted one resets it through the job.
    void resetOrdemPeloTrabalho()
    {
        ServicoMensagensRoteirizado mensagens;
        const int fase = FaseComBrancos(QStringLiteral("reset"), 1);
        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, Lote(fase), fase));
        const QString ordens = QStringLiteral("SELECT SUM(ORDEM) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase);

        // The batch's name emptied: the header check refuses it.
        const QString nome = Controle<QLineEdit>(tela, "edtNomeLoteDLA")->text();
        Controle<QLineEdit>(tela, "edtNomeLoteDLA")->clear();
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela.Grade()->btnResetOrdPelaInclusao, Qt::LeftButton);
        QTRY_COMPARE(tela.TrabalhosEmAndamento(), 0);
        QCOMPARE(LinhasDaConsulta(Banco(), ordens), QStringList{QStringLiteral("7")});
        QVERIFY(!mensagens.Textos().contains(QStringLiteral("MSG189")));

        mensagens.Limpa();
        Controle<QLineEdit>(tela, "edtNomeLoteDLA")->setText(nome);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(tela.Grade()->btnResetOrdPelaInclusao, Qt::LeftButton);
        QTRY_VERIFY(mensagens.Textos().contains(QStringLiteral("MSG189")));
        QCOMPARE(tela.TrabalhosEmAndamento(), 0);
        QCOMPARE(LinhasDaConsulta(Banco(), ordens), QStringList{QStringLiteral("0")});
        for (int i = 0; i < tela.Grade()->Motor().TotalLinhas(); ++i)
            QCOMPARE(tela.Grade()->Motor().Linha(i).Ordem, 0);
        QVERIFY(!Banco().EmTransacao());
    }
};

QTEST_MAIN(tst_TrabalhosNoCadastroLote)
#include "tst_TrabalhosNoCadastroLote.moc"
