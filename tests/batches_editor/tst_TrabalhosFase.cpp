// The batch editor's background jobs: the previous phase's cows carried into a new phase on
// a connection of the job's own while the screen's event loop runs on, the blank rows matched
// to a typed quantity (the last quantity wins, a failed deletion leaves the grid as it was),
// the inclusion order reset, the counters; and the job count that covers the screen and
// refuses its closing.

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/regras/grade/TAjusteQuantidadeLinhas.h"
#include "batches/regras/TrabalhosFase.h"
#include "core/db/Excecoes.h"
#include "core/db/TrabalhoSegundoPlano.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TfraAguarde.h"
#include "support/EditorLoteTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCloseEvent>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace TrabalhosFase;

namespace {

// A screen with a job count, as the batch editor keeps it.
class TelaComTrabalhos : public QDialog {
public:
    TelaComTrabalhos()
    {
        resize(600, 400);
        botao = new QPushButton(QStringLiteral("Gravar"), this);
        botao->setGeometry(20, 20, 120, 30);
        aguarde = new TfraAguarde(this);
        trabalhos = new TContadorTrabalhos(this, aguarde);
    }
    QPushButton* botao = nullptr;
    TfraAguarde* aguarde = nullptr;
    TContadorTrabalhos* trabalhos = nullptr;
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        ++teclas;
        QDialog::keyPressEvent(evento);
    }
    void closeEvent(QCloseEvent* evento) override
    {
        if (trabalhos->RecusaFechamento())
            evento->ignore();
        else
            QDialog::closeEvent(evento);
    }
};

int Valor(Conexao& c, const QString& sql, const QVariantMap& p = {})
{
    QSqlQuery q = c.Consulta(sql, p);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class tst_TrabalhosFase : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    int m_lote = 0, m_primeira = 0;

    Conexao& C() { return m_banco->C(); }
    // Cow rows keyed by the generator, as the synthetic farm's rows are.
    int Linha(int fase, int animal, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTEANIMAL"),
                      Valor(C(), QStringLiteral("SELECT GEN_ID(GEN_LOTEANIMAL, 1) FROM RDB$DATABASE")));
        return m_banco->Linha(fase, animal, outros);
    }
    int NovaFase(int ordem) { return m_banco->Fase(m_lote, ordem, QDate(2024, 12, 1).addDays(40 * ordem)); }
    int Vazias()
    {
        return Valor(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA WHERE LA.CDLOTEITEM = :F AND "
                                         "LA.REPLICADOPARAPROXIMAIATF = 0 AND EXISTS (SELECT 1 FROM "
                                         "LOTEITEMDIAGNOSTICOANIMAL V JOIN DIAGNOSTICOANIMAL D ON "
                                         "D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL WHERE "
                                         "V.CDLOTEANIMAL = LA.CDLOTEANIMAL AND D.CDDIAGNOSTICO IN (4, 5, 6))"),
                     {{QStringLiteral("F"), m_primeira}});
    }

    // Runs the carry-over as the editor does and waits for its last step.
    template <class Passo>
    void Replica(TelaComTrabalhos& tela, const Conexao& modelo, int fase, const QStringList& numeros, Passo&& aoConcluir,
                 std::exception_ptr& falha, int& tiques)
    {
        QTimer relogio;
        relogio.setInterval(1);
        tiques = 0;
        bool fim = false;
        QObject::connect(&relogio, &QTimer::timeout, [&] { if (!fim) ++tiques; });
        relogio.start();
        tela.trabalhos->Inicia();
        const int anterior = m_primeira;
        ExecutaEmSegundoPlano<TResultadoReplicacao>(
            &tela, modelo,
            [anterior, fase, numeros](Conexao& c) {
                return ReplicaAnimaisFaseAnterior(c, anterior, fase, numeros, QStringLiteral("I"));
            },
            [&](TResultadoReplicacao r) {
                fim = true;
                aoConcluir(r);
                tela.trabalhos->Termina();
            },
            [&](std::exception_ptr f) {
                fim = true;
                falha = f;
                tela.trabalhos->Termina();
            });
        // While it runs the screen cannot be closed.
        ServicoMensagensRoteirizado mensagens;
        if (tela.trabalhos->Ocupado()) {
            QVERIFY(!tela.close());
            QCOMPARE(mensagens.Textos(), QStringList{"MSG205"});
        }
        QTRY_VERIFY_WITH_TIMEOUT(fim, 30000);
        QTRY_VERIFY(!tela.trabalhos->Ocupado());
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        FazendaSintetica::TParametros p;
        p.animais = 600;
        p.lotes = 1;
        p.fasesPorLote = 1;
        p.vacasPorFase = 500;
        p.inicio = QDate(2024, 12, 1);
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        m_lote = m_fazenda.lotes.first();
        m_primeira = m_fazenda.fases.first();
    }
    void cleanupTestCase() { m_banco.reset(); }

    void contadorCobreATelaERecusaFechar()
    {
        ServicoMensagensRoteirizado mensagens;
        TelaComTrabalhos tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        tela.botao->setFocus();
        QSignalSpy cliques(tela.botao, &QPushButton::clicked);
        tela.trabalhos->Inicia();
        tela.trabalhos->Inicia();
        QVERIFY(tela.aguarde->isVisible());
        QCOMPARE(tela.aguarde->geometry(), tela.rect());
        // Keys (Escape and the function keys too) and clicks do not reach the screen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::mouseClick(tela.windowHandle(), Qt::LeftButton, {}, tela.botao->geometry().center());
        QCOMPARE(tela.teclas, 0);
        QCOMPARE(cliques.count(), 0);
        QVERIFY(tela.isVisible());
        QVERIFY(!tela.close());
        QCOMPARE(mensagens.Textos(), QStringList{"MSG205"});
        tela.trabalhos->Termina();
        QVERIFY(tela.aguarde->isVisible());  // one job still runs
        tela.trabalhos->Termina();
        QVERIFY(!tela.aguarde->isVisible());
        QCOMPARE(QApplication::focusWidget(), tela.botao);
        QTest::mouseClick(tela.windowHandle(), Qt::LeftButton, {}, tela.botao->geometry().center());
        QCOMPARE(cliques.count(), 1);
        QVERIFY(tela.close());
    }

    void replicaAsVaziasNaFaseNovaEmSegundoPlano()
    {
        TelaComTrabalhos tela;
        tela.show();
        const int vazias = Vazias();
        QVERIFY(vazias > 100);
        const int fase = NovaFase(2);
        // A cow already in the grid is neither carried nor counted.
        const QString repetida =
            QString::number(Valor(C(), QStringLiteral("SELECT FIRST 1 A.NUMERO FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                                      "A.CDANIMAL = LA.CDANIMAL JOIN LOTEITEMDIAGNOSTICOANIMAL V ON "
                                                      "V.CDLOTEANIMAL = LA.CDLOTEANIMAL JOIN DIAGNOSTICOANIMAL D ON "
                                                      "D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL "
                                                      "WHERE LA.CDLOTEITEM = :F AND D.CDDIAGNOSTICO = 4"),
                                      {{QStringLiteral("F"), m_primeira}}));
        TResultadoReplicacao resultado;
        std::exception_ptr falha;
        int tiques = 0;
        Replica(tela, C(), fase, {repetida}, [&](const TResultadoReplicacao& r) { resultado = r; }, falha, tiques);
        QVERIFY(!falha);
        QVERIFY2(tiques > 0, "the event loop ran while the job worked");
        QCOMPARE(resultado.Replicados.size(), vazias - 1);
        QCOMPARE(resultado.Ignorados, 1);
        QCOMPARE(Valor(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                       {{QStringLiteral("F"), fase}}),
                 vazias - 1);
        for (const TAnimalReplicado& a : resultado.Replicados)
            QVERIFY(a.CdLoteAnimal > 0);
        QCOMPARE(Vazias(), 1);  // only the one in the grid is left to carry
        // The same cow, her new row: same animal, same category.
        const TAnimalReplicado& a = resultado.Replicados.first();
        QCOMPARE(Valor(C(), QStringLiteral("SELECT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEANIMAL = :L"),
                       {{QStringLiteral("L"), a.CdLoteAnimal}}),
                 a.CdAnimal);
        C().Executa(QStringLiteral("DELETE FROM LOTEANIMAL WHERE CDLOTEITEM = :F"), {{QStringLiteral("F"), fase}});
        C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 0 WHERE CDLOTEITEM = :F"),
                    {{QStringLiteral("F"), m_primeira}});
    }

    void faseAindaNaoGravadaSoLe()
    {
        const int vazias = Vazias();
        const TResultadoReplicacao r = ReplicaAnimaisFaseAnterior(C(), m_primeira, 0, {}, QString());
        QCOMPARE(r.Replicados.size(), vazias);
        QCOMPARE(r.Replicados.first().CdLoteAnimal, 0);
        QCOMPARE(Vazias(), vazias);
    }

    void trabalhoQueFalhaRelataENaoGrava_data()
    {
        QTest::addColumn<bool>("bancoInacessivel");
        QTest::newRow("restrição") << false;
        QTest::newRow("banco inacessível") << true;
    }
    void trabalhoQueFalhaRelataENaoGrava()
    {
        QFETCH(bool, bancoInacessivel);
        TelaComTrabalhos tela;
        const int vazias = Vazias();
        const int linhas = Valor(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL"));
        Conexao inacessivel;
        inacessivel.DefineBanco(QStringLiteral("/nonexistent/BOVITRAK_9.FDB"));
        std::exception_ptr falha;
        int tiques = 0;
        bool concluiu = false;
        // A phase that does not exist breaks the new rows' foreign key at the first insert.
        Replica(tela, bancoInacessivel ? inacessivel : C(), bancoInacessivel ? NovaFase(3) : 987654, {},
                [&](const TResultadoReplicacao&) { concluiu = true; }, falha, tiques);
        QVERIFY(!concluiu);
        QVERIFY(falha);
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, std::rethrow_exception(falha));
        QCOMPARE(Vazias(), vazias);
        QCOMPARE(Valor(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL")), linhas);
    }

    void quantidadeTerminaNaUltimaDigitada()
    {
        // The grid: 3 cows and 4 stored blank rows of a phase.
        const int fase = NovaFase(4);
        QList<TLinhaQuantidade> grade;
        for (int i = 0; i < 3; ++i)
            grade.append({Linha(fase, m_fazenda.animais[i]), true});
        for (int i = 0; i < 4; ++i)
            grade.append({Linha(fase, 0), false});
        int temporaria = 0;
        int trabalhos = 0, maximo = 0, falhas = 0, recusas = 0;
        TAjusteQuantidadeLinhas ajuste(C());
        ajuste.LeLinhas = [&] { return grade; };
        ajuste.AcrescentaEmBranco = [&](int n) {
            for (int i = 0; i < n; ++i)
                grade.append({--temporaria, false});
        };
        ajuste.RemoveLinhas = [&](const QList<int>& chaves) {
            grade.erase(std::remove_if(grade.begin(), grade.end(),
                                       [&](const TLinhaQuantidade& l) { return chaves.contains(l.CdLoteAnimal); }),
                        grade.end());
        };
        ajuste.AoIniciarTrabalho = [&] { maximo = qMax(maximo, ++trabalhos); };
        ajuste.AoTerminarTrabalho = [&] { --trabalhos; };
        ajuste.AoFalhar = [&](std::exception_ptr) { ++falhas; };
        ajuste.FaltamLinhasEmBranco = [&] { ++recusas; };

        // Grown, shrunk, grown and shrunk again before the first deletion ends.
        ajuste.Pede(12);
        QCOMPARE(grade.size(), 12);
        ajuste.Pede(5);   // takes out 5 unsaved and 2 stored blank rows: a job
        QVERIFY(ajuste.EmAndamento());
        ajuste.Pede(9);
        ajuste.Pede(4);
        QTRY_VERIFY(!ajuste.EmAndamento());
        QCOMPARE(grade.size(), 4);
        QCOMPARE(maximo, 1);  // never two at once
        QCOMPARE(falhas, 0);
        const int armazenadas = Valor(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                                      {{QStringLiteral("F"), fase}});
        QCOMPARE(armazenadas, 4);  // the grid holds no unsaved row: it is as the database is

        // Fewer blank rows than asked to take out: refused, nothing changes.
        ajuste.Pede(2);
        QCOMPARE(recusas, 1);
        QCOMPARE(grade.size(), 4);

        // A deletion that fails leaves the grid with its rows.
        Conexao inacessivel;
        inacessivel.DefineBanco(QStringLiteral("/nonexistent/BOVITRAK_9.FDB"));
        TAjusteQuantidadeLinhas falho(inacessivel);
        falho.LeLinhas = ajuste.LeLinhas;
        falho.AcrescentaEmBranco = ajuste.AcrescentaEmBranco;
        falho.RemoveLinhas = ajuste.RemoveLinhas;
        falho.AoFalhar = ajuste.AoFalhar;
        falho.Pede(3);
        QTRY_VERIFY(!falho.EmAndamento());
        QCOMPARE(falhas, 1);
        QCOMPARE(grade.size(), 4);
        QCOMPARE(Valor(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                       {{QStringLiteral("F"), fase}}),
                 4);
    }

    // The batch editor opened for the next phase: its grid fills with the empty cows read by
    // the job while the event loop runs, under the wait frame; the quantity is the cows carried.
    void proximaFaseNoEditorRecebeAsVazias()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        QSignalSpy ocupado(tela.ContadorTrabalhos(), &TContadorTrabalhos::OcupadoAlterado);
        int tiques = 0;
        QTimer relogio;
        relogio.setInterval(1);
        QObject::connect(&relogio, &QTimer::timeout, [&] { if (tela.TrabalhosEmAndamento() > 0) ++tiques; });
        relogio.start();
        TPopupLoteComSemIATFParametros p;
        p.InclusaoLoteItem = true;
        p.Cdlote = m_lote;
        p.Ordem = 2;
        tela.Prepara(p);
        tela.show();
        QTRY_COMPARE_WITH_TIMEOUT(ocupado.count(), 2, 30000);  // busy, then free
        QVERIFY(tiques > 0);
        const int vazias = Vazias();
        QCOMPARE(tela.Grade()->Motor().TotalLinhas(), vazias);
        QCOMPARE(tela.Grade()->Modelo().rowCount(), vazias);
        QCOMPARE(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->text(), QString::number(vazias));
        QCOMPARE(tela.Controlador().Estado().ListaAnimaisUltimaIATF.size(), vazias);
        QVERIFY(tela.Controlador().Estado().BoExisteAnimalDoLoteAnterior);
        QVERIFY(!Controle<TfraAguarde>(tela, "fraAguarde")->isVisible());
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The wait frame over the batch editor opened for the next phase while its cows are
    // carried in; the picture is taken during the job.
    void retratoAguardeSobreOEditor()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(C());
        TPopupLoteComSemIATFParametros p;
        p.InclusaoLoteItem = true;
        p.Cdlote = m_lote;
        p.Ordem = 2;
        tela.Prepara(p);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        auto* aguarde = new TfraAguarde(&tela);
        TContadorTrabalhos trabalhos(&tela, aguarde);
        const int fase = NovaFase(7);
        bool fim = false;
        // The editor keeps its own count until it takes this one.
        const auto inicia = [&] { trabalhos.Inicia(); tela.IniciaTrabalho(); };
        const auto termina = [&] { fim = true; trabalhos.Termina(); tela.TerminaTrabalho(); };
        inicia();
        // The picture's own hold on the frame, so that it is up when taken however fast the job.
        trabalhos.Inicia();
        const int anterior = m_primeira;
        ExecutaEmSegundoPlano<int>(
            &tela, C(), [anterior, fase](Conexao& c) {
                return int(ReplicaAnimaisFaseAnterior(c, anterior, fase, {}, QStringLiteral("I")).Replicados.size());
            },
            [&](int) { termina(); }, [&](std::exception_ptr) { termina(); });
        QVERIFY(!tela.close());
        QTest::qWait(300);  // the frame's turn under way
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("aguarde_replicacao.png")));
        trabalhos.Termina();
        QTRY_VERIFY_WITH_TIMEOUT(fim, 30000);
        QVERIFY(!aguarde->isVisible());
        C().Executa(QStringLiteral("DELETE FROM LOTEANIMAL WHERE CDLOTEITEM = :F"), {{QStringLiteral("F"), fase}});
        C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 0 WHERE CDLOTEITEM = :F"),
                    {{QStringLiteral("F"), m_primeira}});
    }

    void ordemZeradaETotais()
    {
        const int fase = NovaFase(5);
        Linha(fase, m_fazenda.animais[0], {{QStringLiteral("ORDEM"), 3}, {QStringLiteral("CDREPRODUTORIATF"), 1}});
        Linha(fase, m_fazenda.animais[1], {{QStringLiteral("ORDEM"), 7}});
        Linha(fase, 0, {{QStringLiteral("ORDEM"), 9}});
        QCOMPARE(ZeraOrdemInclusao(C(), fase), 3);
        QCOMPARE(Valor(C(), QStringLiteral("SELECT MAX(ORDEM) FROM LOTEANIMAL WHERE CDLOTEITEM = :F"),
                       {{QStringLiteral("F"), fase}}),
                 0);
        const TRecTotalizacao t = RetornaTotalizacao(C(), fase, 2);
        QCOMPARE(t.TotalInseminadas, 1);
        QCOMPARE(t.TotalNaoInseminadas, 1);
        QCOMPARE(t.TotalLinhasEmBranco, 3);
        QCOMPARE(t.TotalLinhas, 5);
    }
};

QTEST_MAIN(tst_TrabalhosFase)
#include "tst_TrabalhosFase.moc"
