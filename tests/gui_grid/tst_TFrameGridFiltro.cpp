// The filterable grid frame: prepared by the screen-opening routine, it lists the
// searchable columns, ticks rows through the grid's check list, and jumps to the first
// row whose value begins with what is typed.

#include "gui/services/AberturaTelas.h"
#include "core/dataset/TCheckList.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/grid/EventosGrade.h"
#include "gui/grid/TFrameGridFiltro.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// A screen with the frame over bulls: 1,000 rows "Touro 0001".."Touro 1000" in key order,
// but for row 700 "Zebu Real" and row 850 "ZEBRA".
struct TelaTouros {
    QDialog tela;
    ConjuntoDados touros;
    TFrameGridFiltro* frame;

    bool umaColuna;

    // `abertoAntes` false: the screen opens the bulls only after the frame was prepared.
    explicit TelaTouros(bool umaColuna = false, bool abertoAntes = true) : umaColuna(umaColuna)
    {
        if (!umaColuna)
            touros.AdicionaCampo(QStringLiteral("CDTOURO"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Código"));
        touros.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 60).DefineRotulo(QStringLiteral("Nome"));
        if (!umaColuna)
            touros.AdicionaCampo(QStringLiteral("REGISTRO"), TipoDado::Texto, 20).DefineRotulo(QStringLiteral("Registro"));
        touros.AdicionaCampo(QStringLiteral("MARCADO"), TipoDado::Booleano);
        if (abertoAntes)
            Abre();

        frame = new TFrameGridFiltro(&tela);
        frame->resize(500, 300);
        frame->gridFiltravel->setModel(new ModeloConjuntoDados(&touros, frame->gridFiltravel));
        frame->CampoChave = umaColuna ? QStringLiteral("NOME") : QStringLiteral("CDTOURO");
        PreparaFormulario(&tela);
    }

    void Abre()
    {
        touros.Abre();
        touros.DesabilitaControles();
        for (int i = 1; i <= 1000; ++i) {
            touros.Adiciona();
            if (!umaColuna) {
                touros.CampoPorNome(QStringLiteral("CDTOURO")).DefineValor(i);
                touros.CampoPorNome(QStringLiteral("REGISTRO")).DefineValor(QStringLiteral("R%1").arg(2000 - i));
            }
            QString nome = QStringLiteral("Touro %1").arg(i, 4, 10, QLatin1Char('0'));
            if (i == 700)
                nome = QStringLiteral("Zebu Real");
            else if (i == 850)
                nome = QStringLiteral("ZEBRA");
            touros.CampoPorNome(QStringLiteral("NOME")).DefineValor(nome);
            touros.Posta();
        }
        touros.HabilitaControles();
        touros.Primeiro();
    }

    int LinhaAtual() const { return touros.NumeroRegistro(); }
};

} // namespace

class tst_TFrameGridFiltro : public QObject {
    Q_OBJECT

private slots:
    // Prepared with its screen: every column but the Boolean one can be searched, the
    // first is searched until another is chosen, and the ticks follow the key field.
    void preparaComATela()
    {
        TelaTouros t;
        QCOMPARE(t.frame->cbbCampo->count(), 3);
        QCOMPARE(t.frame->cbbCampo->itemText(1), QStringLiteral("Nome"));
        QCOMPARE(t.frame->cbbCampo->itemData(2).toString(), QStringLiteral("REGISTRO"));
        QCOMPARE(t.frame->RetornaCampoDefaultFiltragem(), QStringLiteral("CDTOURO"));
        QCOMPARE(t.frame->cbbCampo->currentIndex(), 0);
        QVERIFY(!t.frame->cbbCampo->isHidden());

        QCOMPARE(CheckListDoGrid(t.frame->gridFiltravel), t.frame->CheckListGrid());
        QCOMPARE(t.frame->CheckListGrid()->CampoChave(), QStringLiteral("CDTOURO"));
        QCOMPARE(t.frame->CheckListGrid()->Count(), 1000);
        auto* modelo = qobject_cast<ModeloConjuntoDados*>(t.frame->gridFiltravel->model());
        const int colunaMarcacao = modelo->ColunaDoCampo(QStringLiteral("MARCADO"));
        QVERIFY(modelo->EhColunaMarcacao(colunaMarcacao));
        QVERIFY(modelo->setData(modelo->index(4, colunaMarcacao), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(t.frame->CheckListGrid()->RetornaMarcadosSeparadosPorVirgula(), QStringLiteral("5"));

        // preparing again lists the columns once
        t.frame->PreparaGridFiltro();
        QCOMPARE(t.frame->cbbCampo->count(), 3);
    }

    // The usual order: prepared with the closed data set, which the screen opens later
    // (and again). The columns, the check column and the ticks follow each opening.
    void preparaAntesDeAbrir()
    {
        TelaTouros t(false, false);
        QCOMPARE(t.frame->cbbCampo->count(), 0);
        t.Abre();
        QCOMPARE(t.frame->cbbCampo->count(), 3);
        QCOMPARE(t.frame->RetornaCampoDefaultFiltragem(), QStringLiteral("CDTOURO"));
        QCOMPARE(t.frame->CheckListGrid()->Count(), 1000);
        auto* modelo = qobject_cast<ModeloConjuntoDados*>(t.frame->gridFiltravel->model());
        const int colunaMarcacao = modelo->ColunaDoCampo(QStringLiteral("MARCADO"));
        QVERIFY(modelo->EhColunaMarcacao(colunaMarcacao));
        QVERIFY(modelo->flags(modelo->index(6, colunaMarcacao)) & Qt::ItemIsUserCheckable);
        QVERIFY(modelo->setData(modelo->index(6, colunaMarcacao), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(modelo->index(6, colunaMarcacao).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(t.frame->CheckListGrid()->RetornaMarcadosSeparadosPorVirgula(), QStringLiteral("7"));

        // typing searches the chosen column
        t.frame->cbbCampo->setCurrentIndex(1);
        QTest::keyClicks(t.frame->edtValor, QStringLiteral("zeb"));
        QCOMPARE(t.LinhaAtual(), 700);

        // opened again: the rows are ticked afresh, the chosen column stays
        t.touros.Fecha();
        t.Abre();
        QCOMPARE(t.frame->cbbCampo->count(), 3);
        QCOMPARE(t.frame->RetornaCampoDefaultFiltragem(), QStringLiteral("NOME"));
        QCOMPARE(t.frame->CheckListGrid()->Count(), 1000);
        QCOMPARE(t.frame->CheckListGrid()->Selecionados(), 0);
        QVERIFY(modelo->EhColunaMarcacao(modelo->ColunaDoCampo(QStringLiteral("MARCADO"))));
    }

    void procura_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("linha");  // the current row afterwards (1 = did not move)
        QTest::newRow("minusculas acham maiusculas") << "NOME" << "zeb" << 700;
        QTest::newRow("inicio mais longo") << "NOME" << "ZEBR" << 850;
        QTest::newRow("numero no meio do nome") << "NOME" << "touro 05" << 500;
        QTest::newRow("nenhum comeca assim") << "NOME" << "xis" << 1;
        QTest::newRow("so no meio nao vale") << "NOME" << "Real" << 1;
        QTest::newRow("outra coluna") << "REGISTRO" << "r1001" << 999;
        QTest::newRow("chave numerica") << "CDTOURO" << "640" << 640;
        QTest::newRow("letras na chave numerica") << "CDTOURO" << "ab" << 1;
        QTest::newRow("fora do latin-1") << "NOME" << QStringLiteral("\u0394ebu") << 1;
    }
    // Typing the beginning of a value moves the grid to the first row that has it.
    void procura()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(int, linha);
        ServicoMensagensRoteirizado servico;
        TelaTouros t;
        t.frame->cbbCampo->setCurrentIndex(t.frame->cbbCampo->findData(campo));
        QCOMPARE(t.frame->RetornaCampoDefaultFiltragem(), campo);

        // one character at a time, as typed (QTest types Latin-1 only)
        for (const QChar c : digitado)
            t.frame->edtValor->insert(QString(c));
        QCOMPARE(t.LinhaAtual(), linha);
        if (linha != 1)
            QCOMPARE(t.frame->gridFiltravel->currentIndex().row(), linha - 1);
        QVERIFY(servico.Textos().isEmpty());
    }

    // Choosing another column clears the text; with no column chosen typing does nothing.
    void escolhaDaColuna()
    {
        TelaTouros t;
        t.frame->edtValor->setText(QStringLiteral("12"));
        t.frame->cbbCampo->setCurrentIndex(1);
        QCOMPARE(t.frame->edtValor->text(), QString());
        QCOMPARE(t.frame->RetornaCampoDefaultFiltragem(), QStringLiteral("NOME"));

        t.frame->cbbCampo->setCurrentIndex(-1);
        t.touros.Primeiro();
        QTest::keyClicks(t.frame->edtValor, QStringLiteral("zeb"));
        QCOMPARE(t.LinhaAtual(), 1);

        t.frame->DefineCampoDefaultFiltragem(QStringLiteral("REGISTRO"));
        QCOMPARE(t.frame->cbbCampo->currentIndex(), 2);
        t.frame->DefineCampoDefaultFiltragem(QStringLiteral("NAOEXISTE"));
        QCOMPARE(t.frame->cbbCampo->currentIndex(), -1);
    }

    // One searchable column: no chooser, and the search edit spans the grid.
    void umaColunaSemEscolha()
    {
        TelaTouros t(true);
        QCOMPARE(t.frame->cbbCampo->count(), 1);
        QVERIFY(t.frame->cbbCampo->isHidden());
        QCOMPARE(t.frame->edtValor->x(), t.frame->gridFiltravel->x());
        QCOMPARE(t.frame->edtValor->width(), t.frame->gridFiltravel->width());
        QTest::keyClicks(t.frame->edtValor, QStringLiteral("ZEBRA"));
        QCOMPARE(t.LinhaAtual(), 850);
    }
};

QTEST_MAIN(tst_TFrameGridFiltro)
#include "tst_TFrameGridFiltro.moc"
