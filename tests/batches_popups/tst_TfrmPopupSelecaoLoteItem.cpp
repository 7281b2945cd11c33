// The phase picker over a real farm database: the filters, the phases an action needs, the
// typed text as a bound value, and the answers of OK, Enter and Escape.
#include "support/CasoTelaTeste.h"
#include "batches/popups/TfrmPopupSelecaoLoteItem.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/FuncoesBanco.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/TListaImagens.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using M = TEnumTipoManejo;

// Works the picker in two ways. The filter tests show it without blocking and compare the grid,
// through Linhas(), after each change; the answer tests call AbrePopup(), which blocks, and queue
// the user's keys beforehand. All of them rely on the three phases that init() builds in a new
// database: two in lot Aroeira and one in lot Baraúna, each lot in its own season.
class tst_TfrmPopupSelecaoLoteItem : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Keys handed out by the fixture in init(); they are valid only until cleanup() drops the
    // database.
    int m_estacao1 = 0, m_estacao2 = 0, m_faseA1 = 0, m_faseA2 = 0, m_faseB1 = 0;

    static QStringList Linhas(const TfrmPopupSelecaoLoteItem& tela)
    {
        // Keeps the grid's order, so comparing the lists also checks the sorting. Columns 0 and 2
        // must hold an item in every row.
        QStringList linhas;
        for (int r = 0; r < tela.Grid1->rowCount(); ++r)
            linhas.append(tela.Grid1->item(r, 0)->text() + QLatin1Char('|') + tela.Grid1->item(r, 2)->text());
        return linhas;
    }

private slots:
    void initTestCase() { PreparaInterfaceTeste(); }
    void init()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_estacao1 = m_banco->Estacao(QStringLiteral("2023/2024"));
        m_estacao2 = m_banco->Estacao(QStringLiteral("2024/2025"));
        const int loteA = m_banco->Lote(m_estacao1, QStringLiteral("Aroeira"));
        const int loteB = m_banco->Lote(m_estacao2, QStringLiteral("Baraúna"));
        // Both abbreviations contain AR, at the start of ARO and inside BAR, so a search for "ar"
        // must find all three phases.
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTE SET SIGLA = 'ARO' WHERE CDLOTE = %1").arg(loteA));
        ExecutaSQL(m_banco->C(), QStringLiteral("UPDATE LOTE SET SIGLA = 'BAR' WHERE CDLOTE = %1").arg(loteB));
        // The only phase given a luteolysis, which is what manejosExigidos() tells it apart by.
        m_faseA1 = m_banco->Fase(loteA, 1, QDate(2023, 11, 1),
                                 {{"DTLUTEOLISE1", QDate(2023, 10, 25)}, {"CDPRODUTOLUTEOLISE1", 4}});
        m_faseA2 = m_banco->Fase(loteA, 2, QDate(2023, 12, 10));
        m_faseB1 = m_banco->Fase(loteB, 1, QDate(2024, 11, 1));
        // A diagnosis round 2 on phase A1.
        const int vaca = m_banco->Animal(QStringLiteral("V1"));
        const int linha = m_banco->Linha(m_faseA1, vaca);
        const int cab = m_banco->Cabecalho(m_faseA1, QDate(2023, 12, 1));
        // NUMERODG 2 is what turns this phase's text into "IATF 1 DG 2". A diagnosis hangs on a
        // link between a header and a cow's row, so those are created first.
        m_banco->Diagnostico(m_banco->Vinculo(cab, linha), QDate(2023, 12, 30), 1, {{"NUMERODG", 2}});
    }
    void cleanup() { m_banco.reset(); }

    void filtros()
    {
        TfrmPopupSelecaoLoteItem tela(m_banco->C());
        tela.show();
        QCOMPARE(Linhas(tela), (QStringList{"Aroeira|IATF 1 DG 2", "Aroeira|IATF 2", "Baraúna|IATF 1"}));
        SelecionaChaveCombo(*tela.cbbEstacao, QString::number(m_estacao2));
        QCOMPARE(Linhas(tela), QStringList{"Baraúna|IATF 1"});
        // Removes the season filter, so that the next result depends on the typed text alone.
        tela.cbbEstacao->setCurrentIndex(-1);
        QTest::keyClicks(tela.edtNomeLote, QStringLiteral("arau"));   // accents and case aside
        QCOMPARE(Linhas(tela), QStringList{"Baraúna|IATF 1"});
        // The second criterion searches the abbreviation instead of the name, and the label has to
        // follow it.
        tela.cbbCriterioBusca->setCurrentIndex(1);
        QCOMPARE(tela.lblBusca->text(), QStringLiteral("Digite a sigla do lote para busca"));
        tela.edtNomeLote->clear();
        QTest::keyClicks(tela.edtNomeLote, QStringLiteral("ar"));
        QCOMPARE(Linhas(tela), (QStringList{"Aroeira|IATF 1 DG 2", "Aroeira|IATF 2", "Baraúna|IATF 1"}));
        // A quote is text to search for, nothing more.
        tela.edtNomeLote->clear();
        QTest::keyClicks(tela.edtNomeLote, QStringLiteral("' OR 1=1 --"));
        QCOMPARE(Linhas(tela), QStringList());
    }

    // An action that needs the luteolysis lists only the phases that have it.
    void manejosExigidos()
    {
        TfrmPopupSelecaoLoteItem tela(m_banco->C(), {M::tmImplante, M::tmLuteolise1});
        QCOMPARE(Linhas(tela), QStringList{"Aroeira|IATF 1 DG 2"});
        TfrmPopupSelecaoLoteItem iatf(m_banco->C(), {M::tmIatf});
        // Requiring tmIatf drops nothing: all three phases qualify.
        QCOMPARE(iatf.Grid1->rowCount(), 3);
    }

    void respostas()
    {
        {
            TfrmPopupSelecaoLoteItem tela(m_banco->C());
            // Must be queued before AbrePopup(), which returns only once the picker is answered;
            // the function runs when the picker's event loop starts.
            QTimer::singleShot(0, &tela, [&] {
                // Rows count from 0, so row 1 is "Aroeira|IATF 2", the phase expected back.
                tela.Grid1->setCurrentCell(1, 0);
                QTest::keyClick(tela.Grid1, Qt::Key_Return);
            });
            QCOMPARE(tela.AbrePopup(), m_faseA2);
        }
        {
            TfrmPopupSelecaoLoteItem tela(m_banco->C());
            QTimer::singleShot(0, &tela, [&] { QTest::keyClick(&tela, Qt::Key_Escape); });
            QCOMPARE(tela.AbrePopup(), -1);
        }
        {
            TfrmPopupSelecaoLoteItem tela(m_banco->C());
            QTimer::singleShot(0, &tela, [&] {
                QTest::keyClicks(tela.edtNomeLote, QStringLiteral("nenhum"));
                QTest::mouseClick(tela.CornerButton1, Qt::LeftButton);
            });
            // OK on an empty list still closes as Accepted but returns -1, so a caller has to test
            // the returned key and not the dialog's result.
            QCOMPARE(tela.AbrePopup(), -1);
            QCOMPARE(tela.result(), int(QDialog::Accepted));
        }
    }
};

QTEST_MAIN(tst_TfrmPopupSelecaoLoteItem)
#include "tst_TfrmPopupSelecaoLoteItem.moc"
