// The diagnosis grid changed as a user changes it, on the synthetic phase whose three
// rounds hold every kind of row (FaseDiagnosticosVariados): each editable cell typed or
// chosen in place and found in the database; a refused value left marked in its cell with
// the cursor on it and never written; ticked rows deleted with "Excluir linha(s)"; a blank
// line added; the grid filtered by number and a cow's summary; the CSV; the round's date
// moved behind the wait frame (closing refused meanwhile) and the grid's picture after it;
// and the window of a cow diagnosed in another batch.
//
// The phase's bull release is 12/09/2024 (IATF 02/09/2024). The cases touch different
// cows, so that they share the farm.

#include "batches/popups/TfrmDetalheAnimaisOutrosLotes.h"
#include "core/dominio/FazendaAtiva.h"
#include "diagnosis/ModeloGradeDG.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "diagnosis/TBarraGradeDG.h"
#include "diagnosis/TPainelEntradaDG.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/VisaoGradeDG.h"
#include "gui/frames/TframeData.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"
#include "support/AmbienteVisualizadorTeste.h"
#include "support/DialogosRoteirizados.h"
#include "support/DigitacaoTeste.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

using C = TEnumColunaDG;

QString S(const char* texto) { return QString::fromUtf8(texto); }

int Col(C coluna) { return ColunasDG::Indice(coluna); }

QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

bool Abre(TfrmCadastroDGs& tela, int fase, TEnumOrdemDiagnostico rodada)
{
    tela.Prepara(fase, rodada);
    tela.show();
    if (!QTest::qWaitForWindowActive(&tela))
        return false;
    return QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 20000);
}

QPoint Centro(QTableView* grade, int linha, int coluna)
{
    const QModelIndex i = grade->model()->index(linha, coluna);
    grade->scrollTo(i);
    return grade->visualRect(i).center();
}

} // namespace

Q_DECLARE_METATYPE(C)

class tst_TBarraGradeDG : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    std::function<int()> m_fonte;
    Conexao& Banco() { return m_banco->C(); }

    static int Linha(TfrmCadastroDGs& tela, int numero)
    {
        const QAbstractItemModel* m = tela.gridDados->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, Col(C::Numero)).data().toString() == QString::number(numero))
                return r;
        return -1;
    }
    // The cell's editor, opened with F2 as a user does.
    static QWidget* AbreEditor(TfrmCadastroDGs& tela, int linha, C coluna)
    {
        tela.gridDados->setFocus();
        tela.gridDados->setCurrentIndex(tela.gridDados->model()->index(linha, Col(coluna)));
        QTest::keyClick(tela.gridDados, Qt::Key_F2);
        QWidget* foco = QApplication::focusWidget();
        return foco && foco != tela.gridDados && tela.gridDados->isAncestorOf(foco) ? foco : nullptr;
    }
    // Types or chooses the value in the cell's editor and leaves it with `tecla`.
    static bool Edita(TfrmCadastroDGs& tela, int linha, C coluna, const QVariant& valor, Qt::Key tecla = Qt::Key_Return)
    {
        QWidget* editor = AbreEditor(tela, linha, coluna);
        if (!editor)
            return false;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findData(valor.toInt()));
            QTest::keyClick(combo, tecla);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, valor.toString());
            QTest::keyClick(edit, tecla);
        } else {
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }
    // The cow's diagnosis of the round in A1: code|days|score|note|responsible|cyclicity.
    QString Diagnostico(int numero, int rodada)
    {
        return Um(Banco(), S("SELECT DA.CDDIAGNOSTICO || '|' || COALESCE(DA.DIASGESTACAO, '') || '|' || "
                             "COALESCE(DA.ESCOREATUAL, '') || '|' || COALESCE(DA.OBSERVACAO, '') || '|' || "
                             "COALESCE(DA.CDRESPONSAVELDIAGNOSTICO, '') || '|' || COALESCE(DA.CICLICIDADE, '') "
                             "FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L ON "
                             "L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON "
                             "LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = %1 AND LA.CDANIMAL = %2 AND "
                             "DA.NUMERODG = %3")
                                   .arg(m_fase.faseA1)
                                   .arg(m_fase.Vaca(numero))
                                   .arg(rodada));
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        m_fase = FaseDiagnosticosVariados::Constroi(Banco());
        Banco().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        Banco().Executa(S("UPDATE LOTEITEM SET DTLIBERACAOTOUROIATF = '2024-09-12' WHERE CDLOTEITEM = :F"),
                        {{S("F"), m_fase.faseA1}});
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Each editable cell of a round-1 row, typed or chosen in place and left with Enter,
    // is saved at once.
    void editaCelula_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<C>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("sim");  // "MSG139" answered Yes
        QTest::addColumn<QString>("gravado");
        QTest::newRow("diagnóstico") << 71 << C::DescDiagAtual << QVariant(5) << false << S("5|0|||2|NI");
        QTest::newRow("dias de gestação") << 42 << C::DiasGestacao << QVariant(S("15")) << true << S("1|15|||2|NI");
        QTest::newRow("escore") << 73 << C::EscoreDG << QVariant(S("3,25")) << false << S("4|0|3.25||2|NI");
        QTest::newRow("observação") << 74 << C::Observacao << QVariant(S("Rever depois")) << false
                                    << S("4|0||Rever depois|2|NI");
        QTest::newRow("responsável") << 75 << C::DescResponsavel << QVariant(2) << false << S("<igual>");
        QTest::newRow("ciclicidade") << 76 << C::CiclicidadeGrid << QVariant(1) << false << S("4|0|||2|N");
    }
    void editaCelula()
    {
        QFETCH(int, numero);
        QFETCH(C, coluna);
        QFETCH(QVariant, valor);
        QFETCH(bool, sim);
        QFETCH(QString, gravado);
        ServicoMensagensRoteirizado mensagens;
        if (sim)
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        const QString antes = Diagnostico(numero, 1);
        const int linha = Linha(tela, numero);
        QVERIFY(Edita(tela, linha, coluna, valor));
        if (gravado == S("<igual>"))
            QCOMPARE(Diagnostico(numero, 1), antes);  // the person she had already: nothing to save
        else
            QCOMPARE(Diagnostico(numero, 1), gravado);
        QCOMPARE(mensagens.Textos(), sim ? QStringList{S("MSG139")} : QStringList{});
        QVERIFY(!tela.Modelo().CelulaRecusada(tela.gridDados->model()->index(linha, Col(coluna))));
        tela.reject();
    }

    // A refused number of days stays in its cell, marked with why, and the cursor stays on
    // it after Tab; the save of another cell of the row leaves the stored days as they were.
    void valorRecusadoFicaMarcado()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        const int linha = Linha(tela, 22);
        const QModelIndex dias = tela.gridDados->model()->index(linha, Col(C::DiasGestacao));
        QVERIFY(Edita(tela, linha, C::DiasGestacao, S("31"), Qt::Key_Tab));
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG138")});
        QCOMPARE(dias.data().toString(), S("31"));
        QVERIFY(tela.Modelo().CelulaRecusada(dias));
        QCOMPARE(dias.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xAD, 0xAD));
        QVERIFY(!dias.data(Qt::ToolTipRole).toString().isEmpty());
        QCOMPARE(tela.gridDados->currentIndex(), dias);
        QCOMPARE(Diagnostico(22, 1), S("1|30|||2|"));
        QVERIFY(Edita(tela, linha, C::Observacao, S("Conferir")));
        QCOMPARE(Diagnostico(22, 1), S("1|30||Conferir|2|NI"));
        QCOMPARE(dias.data().toString(), S("31"));
        tela.PainelEntrada->expDiagnosticoIndividual->Abre(false);
        tela.gridDados->scrollTo(dias);
        QTest::qWait(50);
        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("dg_grade_recusa.png")));
        tela.reject();
    }

    // Two ticked rows deleted: the cow the diagnosis brought in goes with her row; the
    // cow of the batch keeps her row without the diagnosis.
    void excluiLinhas()
    {
        ServicoMensagensRoteirizado mensagens;
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QTableView* grade = tela.gridDados;
        for (int n : {206, 35})
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, Centro(grade, Linha(tela, n), Col(C::Check)));
        QCOMPARE(tela.CheckList.Selecionados(), 2);
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnExcluirLinha")), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), (QStringList{S("MSG2"), S("MSG131")}));
        QCOMPARE(Linha(tela, 206), -1);
        QCOMPARE(grade->model()->rowCount(), 214);
        QCOMPARE(grade->model()->index(Linha(tela, 35), Col(C::DescDiagAtual)).data().toString(), QString());
        QCOMPARE(Diagnostico(35, 1), S("<none>"));
        QCOMPARE(Diagnostico(206, 1), S("<none>"));
        QCOMPARE(Um(Banco(), S("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL IN (%2, %3)")
                                 .arg(m_fase.faseA1)
                                 .arg(m_fase.Vaca(206))
                                 .arg(m_fase.Vaca(35))),
                 S("1"));
        QVERIFY(tela.lblTotal->text().endsWith(S(": 214")));
        tela.reject();
    }

    // "Adicionar linha": a blank line with the next temporary key; the cursor on the first
    // row's third column.
    void adicionaLinha()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG2));
        const int linhas = tela.gridDados->model()->rowCount();
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnAcrescentarLinha")), Qt::LeftButton);
        QCOMPARE(tela.gridDados->model()->rowCount(), linhas + 1);
        QCOMPARE(tela.Linhas().Linha(tela.Linhas().Quantidade() - 1).CdLoteItemDiagnosticoAnimal, -(linhas + 1));
        QVERIFY(tela.CheckList.GetItem(QString::number(-(linhas + 1))));
        QCOMPARE(tela.gridDados->currentIndex(), tela.gridDados->model()->index(0, 2));
        QVERIFY(mensagens.Textos().isEmpty());
        tela.reject();
    }

    // The search box filters by number; the summary opens for the grid's cow, for a live
    // cow outside the grid, and is refused for an empty or unknown number.
    void buscaEResumo()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QList<int> abertos;
        tela.BarraGrade->MostraResumoAnimal = [&](int estacao, int animal) {
            QCOMPARE(estacao, m_fase.fazenda.estacao);
            abertos.append(animal);
        };
        const int todas = tela.gridDados->model()->rowCount();
        auto* busca = tela.findChild<QLineEdit*>(S("edtBuscaDados"));
        auto* resumo = tela.findChild<QToolButton*>(S("btnResumoAnimal"));
        QTest::mouseClick(resumo, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG182")});
        QVERIFY(busca->hasFocus());
        QTest::keyClicks(busca, S("15"));
        QCOMPARE(tela.gridDados->model()->rowCount(), 12);  // 15, 115, 150..159, with 215 outside
        QTest::mouseClick(resumo, Qt::LeftButton);
        Digita(busca, S("419"));
        QCOMPARE(tela.gridDados->model()->rowCount(), 0);
        QTest::mouseClick(resumo, Qt::LeftButton);
        Digita(busca, S("XYZ"));
        QTest::mouseClick(resumo, Qt::LeftButton);
        QCOMPARE(abertos, (QList<int>{m_fase.Vaca(15), m_fase.Vaca(419)}));
        QCOMPARE(mensagens.Textos(), (QStringList{S("MSG182"), S("MSG183")}));
        busca->clear();
        QCOMPARE(tela.gridDados->model()->rowCount(), todas);
        tela.reject();
    }

    // "CSV": the grid's rows as the spreadsheets read them.
    void csv()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados dialogos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(S("dgs.csv"));
        dialogos.Responde(arquivo);
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG3));
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnCsv")), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG169")});
        QCOMPARE(dialogos.propostos, QStringList{S("RelatorioDGs.csv")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.value(0), QByteArray("Relat\xF3rios de DGs\r"));
        QVERIFY2(linhas.value(1).startsWith("N\xFAmero;Ident. eletr\xF4nica;Dt. Ult. IATF;"), linhas.value(1).constData());
        QCOMPARE(linhas.size(), 2 + tela.gridDados->model()->rowCount() + 1);
        bool vaca1 = false;
        for (const QByteArray& l : linhas)
            vaca1 = vaca1 || l.startsWith("1;;02/09/2024;");
        QVERIFY(vaca1);
        tela.reject();
    }

    // The round's date moved three days later: written behind the wait frame (closing is
    // refused meanwhile), every diagnosis of the round with it, the IATF pregnancies with
    // their new days; the grid shows the new date, and its picture is taken.
    void moveDataDaRodada()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG3));
        DigitaData(tela, "frameDataDG", S("04/12/2024"));
        QVERIFY(tela.Ocupado());
        tela.close();
        QVERIFY(tela.isVisible());
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG205")});
        QVERIFY(QTest::qWaitFor([&] { return !tela.Ocupado(); }, 20000));
        QVERIFY(!tela.fraAguarde->isVisible());
        QCOMPARE(Um(Banco(), S("SELECT LIST(DISTINCT CAST(DA.DTDIAGNOSTICO AS VARCHAR(10)) || '/' || DA.DIASGESTACAO) "
                               "FROM DIAGNOSTICOANIMAL DA WHERE DA.NUMERODG = 3")),
                 S("2024-12-04/93"));
        QCOMPARE(Um(Banco(), S("SELECT CAST(DTDIAGNOSTICODGIII AS VARCHAR(10)) FROM LOTEITEMDIAGNOSTICO "
                               "WHERE CDLOTEITEM = %1")
                                 .arg(m_fase.faseA1)),
                 S("2024-12-04"));
        const QAbstractItemModel* m = tela.gridDados->model();
        const int linha = Linha(tela, 3);
        QCOMPARE(m->index(linha, Col(C::DtDiagnostico)).data().toString(), S("04/12/2024"));
        QCOMPARE(m->index(linha, Col(C::DiasGestacao)).data().toString(), S("93"));
        QCOMPARE(m->index(linha, Col(C::DifDiasDGxIATF)).data().toString(), S("93"));
        QCOMPARE(tela.CabecalhoDG().DtDiagnostico, QDate(2024, 12, 4));
        QCOMPARE(tela.gridDados->currentIndex().row(), 0);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG205")});
        // The picture: the round's date above, the grid below (the entry panel closed).
        tela.PainelEntrada->expDiagnosticoIndividual->Abre(false);
        QTest::qWait(50);
        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("dg_data_movida.png")));
        // And back: the grid and the database as they were.
        DigitaData(tela, "frameDataDG", S("01/12/2024"));
        QVERIFY(QTest::qWaitFor([&] { return !tela.Ocupado(); }, 20000));
        QCOMPARE(Um(Banco(), S("SELECT LIST(DISTINCT CAST(DA.DTDIAGNOSTICO AS VARCHAR(10)) || '/' || DA.DIASGESTACAO) "
                               "FROM DIAGNOSTICOANIMAL DA WHERE DA.NUMERODG = 3")),
                 S("2024-12-01/90"));
        QCOMPARE(m->index(linha, Col(C::DiasGestacao)).data().toString(), S("90"));
        tela.reject();
    }

    // A double click on the status of a cow of this phase diagnosed in another batch opens
    // the window of the cows in other batches, for her.
    void janelaOutrosLotes()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QString aberta;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget() != &tela);
            auto* janela = qobject_cast<TfrmDetalheAnimaisOutrosLotes*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            QStringList textos;
            for (QTableView* g : janela->findChildren<QTableView*>())
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    for (int c = 0; c < g->model()->columnCount(); ++c)
                        textos << g->model()->index(r, c).data().toString();
            aberta = textos.join(u' ');
            janela->reject();
        });
        QTableView* grade = tela.gridDados;
        const QPoint ponto = Centro(grade, Linha(tela, 103), Col(C::IconeLinha));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        // Her diagnosis of this phase's first round was made in batch B.
        QVERIFY2(aberta.contains(S("Lote 002")), qPrintable(aberta));
        QVERIFY(tela.isVisible());
        tela.reject();
    }
};

QTEST_MAIN(tst_TBarraGradeDG)
#include "tst_TBarraGradeDG.moc"
