// A cow's diagnoses side by side: the batch and phase they belong to by origin and the
// batch and phase where they were made.

#include "gui/controls/AparenciaPrograma.h"
#include "batches/popups/TfrmDetalheAnimaisOutrosLotes.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/CasoTelaTeste.h"
#include "support/FazendaTeste.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
QString Capturas()
{
    // The environment variable chooses the folder; when it is not set, "capturas" under the
    // current directory is used.
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    // Saving an image does not create missing folders. mkpath also succeeds when the folder
    // already exists.
    QDir().mkpath(pasta);
    return pasta;
}
} // namespace

// The database is filled once and the tests only read it, so they do not depend on their order.
class tst_TfrmDetalheAnimaisOutrosLotes : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Phase keys, not batch keys: m_faseOrigem is the phase of "Lote A" and m_faseDg the second
    // phase of "Lote B".
    int m_vaca = 0, m_faseOrigem = 0, m_faseDg = 0;

    // Turns the grid into one string per row, the displayed cells joined by "|" in column order,
    // so a single comparison covers all the columns and the row order.
    QStringList Linhas(TfrmDetalheAnimaisOutrosLotes& tela)
    {
        QStringList linhas;
        const QAbstractItemModel* m = tela.grdDados->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c)
                celulas << m->index(r, c).data().toString();
            linhas << celulas.join(QLatin1Char('|'));
        }
        return linhas;
    }

private slots:
    void initTestCase()
    {
        PreparaInterfaceTeste();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        auto& b = *m_banco;
        const int estacao = b.Estacao();
        const QDate d(2024, 10, 1);
        const int loteA = b.Lote(estacao, QStringLiteral("Lote A"));
        m_faseOrigem = b.Fase(loteA, 1, d);
        const int loteB = b.Lote(estacao, QStringLiteral("Lote B"));
        b.Fase(loteB, 1, d);
        m_faseDg = b.Fase(loteB, 2, d.addDays(40));
        m_vaca = b.Animal(QStringLiteral("77"));
        // Inseminated in A, diagnosed in B's second phase: round 1 (from A's round 1) and
        // round 2 (from A's round 2); a diagnosis without an origin phase never shows.
        const int linha = b.Linha(m_faseDg, m_vaca);
        // Both rounds hang from this one link between the cow's row and the diagnosis header of
        // the phase.
        const int vinculo = b.Vinculo(b.Cabecalho(m_faseDg, d.addDays(70)), linha);
        b.Diagnostico(vinculo, d.addDays(70), 1, {{QStringLiteral("NUMERODG"), 1}, {QStringLiteral("NUMERODGORIGINAL"), 1},
                                                  {QStringLiteral("CDLOTEITEMORIGEM"), m_faseOrigem}});
        b.Diagnostico(vinculo, d.addDays(90), 1, {{QStringLiteral("NUMERODG"), 2}, {QStringLiteral("NUMERODGORIGINAL"), 2},
                                                  {QStringLiteral("CDLOTEITEMORIGEM"), m_faseOrigem}});
        // Also numbered 2 and made in the same phase as the one above, so the search by phase for
        // round 2 would return two rows if the missing origin were not filtered out.
        b.Diagnostico(vinculo, d.addDays(95), 4, {{QStringLiteral("NUMERODG"), 2}});
    }
    void cleanupTestCase() { m_banco.reset(); }

    void listaPelaOrigemOuPelaFaseDoDiagnostico_data()
    {
        QTest::addColumn<bool>("original");
        QTest::addColumn<int>("rodada");
        QTest::addColumn<bool>("faseOrigem");
        QTest::addColumn<QStringList>("esperadas");
        // Reads as origin batch key, name and phase number, then the same three for the diagnosis,
        // then the round. The round passed in counts from 0, so 0 here is the 1 at the end of the
        // row.
        QTest::newRow("origem DG1") << true << 0 << true << QStringList{"%A|Lote A|1|%B|Lote B|2|1"};
        QTest::newRow("origem DG2") << true << 1 << true << QStringList{"%A|Lote A|1|%B|Lote B|2|2"};
        // The same row reached the other way: by the phase where the diagnosis was made instead of
        // the phase it came from.
        QTest::newRow("feitos na fase, DG2") << false << 1 << false << QStringList{"%A|Lote A|1|%B|Lote B|2|2"};
        QTest::newRow("origem DG3") << true << 2 << true << QStringList{};
        // The origin phase is given, but the search is by where diagnoses were made, and none was
        // made in "Lote A".
        QTest::newRow("fase errada") << false << 0 << true << QStringList{};
    }
    void listaPelaOrigemOuPelaFaseDoDiagnostico()
    {
        QFETCH(bool, original);
        QFETCH(int, rodada);
        QFETCH(bool, faseOrigem);
        QFETCH(QStringList, esperadas);
        // "%A" and "%B" stand for the keys of "Lote A" and "Lote B".
        QSqlQuery q = m_banco->C().Consulta(QStringLiteral("SELECT CDLOTE, NOME FROM LOTE ORDER BY NOME"));
        // The last letter of the batch name picks the placeholder: "Lote A" ends in "A", so "%A"
        // becomes its key. The data table cannot hold the keys itself, as they exist only once the
        // database is filled.
        while (q.next())
            for (QString& e : esperadas)
                e.replace(QLatin1Char('%') + q.value(1).toString().right(1), q.value(0).toString());
        TfrmDetalheAnimaisOutrosLotes tela(m_banco->C());
        bool voltou = false;
        // Queued before the opening call, which blocks until the window closes. `voltou` proves
        // that the click took place.
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(tela.btnVoltar, Qt::LeftButton);
            voltou = true;
        });
        tela.AbrePopupDetalhamento(m_vaca, faseOrigem ? m_faseOrigem : m_faseDg, TEnumOrdemDiagnostico(rodada), original);
        QVERIFY(voltou);
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        // The grid keeps its rows after closing, so they can be read here.
        QCOMPARE(Linhas(tela), esperadas);
    }

    // The two header groups stay over their columns when these are resized or scrolled.
    void gruposAcompanhamAsColunas_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("rolaAteOFim");
        // Column -1 means that no column is resized, leaving the widths the window opens with.
        QTest::newRow("como abre") << -1 << 0 << false;
        QTest::newRow("nome da origem mais largo") << 1 << 420 << false;
        QTest::newRow("código da origem estreito") << 0 << 40 << false;
        // A column of 600 scrolled to the end pushes the first columns out on the left, the case
        // where the first group may shrink or vanish.
        QTest::newRow("nome do DG mais largo, rolado") << 4 << 600 << true;
    }
    void gruposAcompanhamAsColunas()
    {
        QFETCH(int, coluna);
        QFETCH(int, largura);
        QFETCH(bool, rolaAteOFim);
        TfrmDetalheAnimaisOutrosLotes tela(m_banco->C());
        // Loads the rows without the modal call, so the window can be shown and measured directly
        // from the test.
        tela.CarregaLista(m_vaca, m_faseOrigem, TEnumOrdemDiagnostico(0), true);
        tela.show();
        // Positions are not final until the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QHeaderView* cabecalho = tela.grdDados->horizontalHeader();
        if (coluna >= 0)
            cabecalho->resizeSection(coluna, largura);
        if (rolaAteOFim)
            tela.grdDados->horizontalScrollBar()->setValue(tela.grdDados->horizontalScrollBar()->maximum());
        // Lets pending layout and scroll events run, so the labels have followed the columns
        // before they are measured.
        QCoreApplication::processEvents();
        // Where the columns' edges fall in the window, cut to what the grid shows.
        const int origemGrade = cabecalho->viewport()->mapTo(&tela, QPoint(0, 0)).x();
        const int visivel = cabecalho->viewport()->width();
        // Left or right edge of a column, limited to the visible part. With 900 pixels visible, an
        // edge at -100 counts as 0 and one at 1000 as 900.
        const auto borda = [&](int c, bool direita) {
            const int x = cabecalho->sectionViewportPosition(c) + (direita ? cabecalho->sectionSize(c) : 0);
            return origemGrade + std::clamp(x, 0, visivel);
        };
        const auto faixa = [&](QLabel* grupo) {
            const QRect r(grupo->mapTo(&tela, QPoint(0, 0)), grupo->size());
            // Uses left plus width because QRect::right() is one pixel less, which would not match
            // the column edges.
            return std::pair{r.left(), r.left() + r.width()};
        };
        // The first group covers columns 0 to 2 and the second 3 to 6, the split of the row text
        // in the other test.
        const auto esperadoOriginal = std::pair{borda(0, false), borda(2, true)};
        const auto esperadoDg = std::pair{borda(3, false), borda(6, true)};
        // When the whole group is scrolled out, both edges are limited to the same point and the
        // width is zero; the label must then be hidden, not squeezed.
        if (esperadoOriginal.second > esperadoOriginal.first) {
            QVERIFY(tela.lblGrupoOriginal->isVisible());
            QCOMPARE(faixa(tela.lblGrupoOriginal), esperadoOriginal);
        } else {
            QVERIFY(!tela.lblGrupoOriginal->isVisible());
        }
        QVERIFY(tela.lblGrupoDG->isVisible());
        QCOMPARE(faixa(tela.lblGrupoDG), esperadoDg);
        // Two of the four cases leave a picture behind: the widened, scrolled one and the window
        // as it opens. The pictures are for looking at and decide nothing in the test.
        if (coluna == 4)
            tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("lote_outros_lotes_grupos.png")));
        else if (coluna < 0)
            tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("lote_outros_lotes.png")));
    }
};

QTEST_MAIN(tst_TfrmDetalheAnimaisOutrosLotes)
#include "tst_TfrmDetalheAnimaisOutrosLotes.moc"
