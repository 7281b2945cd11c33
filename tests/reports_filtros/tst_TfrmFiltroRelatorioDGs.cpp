// "Resumo DGs" driven as a user drives it: a season chosen, the batches filtered, a batch
// picked in the grid and printed with "Considerar somente matrizes do lote de origem"
// unticked; a cow's number that no batch holds; the picture of the screen.
#include "support/AmbienteVisualizadorTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/GradeTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/Campo.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/CoresComponentes.h"
#include "gui/services/TListaImagens.h"
#include "reports/TfrmRelatorioResumoDGs.h"
#include "reports/filtros/TfrmFiltroRelatorioDGs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Runs `acao` on the modal window of class T as soon as it shows.
template <class T>
void QuandoAbrir(QObject* contexto, std::function<void(T&)> acao)
{
    auto* espera = new QTimer(contexto);
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, contexto, [espera, acao] {
        auto* tela = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!tela || !tela->isVisible())
            return;
        espera->stop();
        espera->deleteLater();
        acao(*tela);
    });
    espera->start();
}

// A combo's item chosen with the keyboard, as a user goes down its list.
void Escolhe(QComboBox* combo, const QString& texto)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != texto; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), texto);
}

void Digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, texto);
}

} // namespace

class tst_TfrmFiltroRelatorioDGs : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    std::function<int()> m_fonteAnterior;
    QString m_estacao;

    Conexao& C() { return m_banco->C(); }

    QStringList Linhas(TfrmFiltroRelatorioDGs& tela)
    {
        QStringList r;
        for (int i = 0; i < tela.modeloEntrada->rowCount(); ++i)
            r << GradeTeste::Texto(tela.gridEntrada, i, S("NOMELOTE")) + u'|'
                     + GradeTeste::Texto(tela.gridEntrada, i, S("FASE"));
        return r;
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        qApp->setStyleSheet(CarregaEstiloTelas());
        m_banco = std::make_unique<FazendaTeste::Banco>();
        FazendaTeste::Banco& b = *m_banco;
        // Batches of another season: one without cows (PLS), one with cows not inseminated
        // (PLC).
        const int outra = b.Estacao(S("Outra"));
        b.Fase(b.Lote(outra, S("Pré-lote")), 1, QDate(2024, 2, 1));
        b.Linha(b.Fase(b.Lote(outra, S("Pré-lote com cria")), 1, QDate(2024, 2, 1)), b.Animal(S("PL1")));
        FazendaSintetica::TParametros p;
        p.animais = 300;
        p.lotes = 3;
        p.fasesPorLote = 2;
        p.vacasPorFase = 50;
        p.tresRodadas = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        // The third batch: its second phase without a diagnosis date.
        C().Executa(S("UPDATE LOTEITEMDIAGNOSTICO SET DTDIAGNOSTICODGI = NULL, DTDIAGNOSTICODGII = NULL, "
                      "DTDIAGNOSTICODGIII = NULL WHERE CDLOTEITEM = :F"),
                    {{S("F"), m_fazenda.fases.at(5)}});
        QSqlQuery q = C().Consulta(S("SELECT NOME FROM ESTACAO WHERE CDESTACAO = :E"), {{S("E"), m_fazenda.estacao}});
        q.next();
        m_estacao = q.value(0).toString();
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    void filtraEImprime()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmFiltroRelatorioDGs tela(C());
        tela.resize(1366, 768);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // Nothing listed until the user filters; the register's buttons are not offered.
        QVERIFY(!tela.cdsEntrada->Ativo());
        QVERIFY(!tela.btnImprimir->isEnabled());
        QVERIFY(tela.btnGravar->isHidden() && tela.btnIncluir->isHidden() && tela.btnExcluir->isHidden());
        QVERIFY(tela.chkSomenteOrigem->isChecked());
        QVERIFY(tela.cbbEstacao->itemText(0).isEmpty());
        QVERIFY(tela.cbbEstacao->findText(m_estacao) > 0 && tela.cbbEstacao->findText(S("Outra")) > 0);
        QVERIFY(tela.cbbSetor->findText(S("Setor 2")) > 0);

        // Every batch of every season, by name, with its phase code.
        GradeTeste::Clica(tela.btnFiltrar);
        QCOMPARE(Linhas(tela), (QStringList{S("Lote 001|DG2"), S("Lote 002|DG2"), S("Lote 003|IATF2"),
                                            S("Pré-lote|PLS"), S("Pré-lote com cria|PLC")}));
        QVERIFY(tela.btnImprimir->isEnabled());

        Escolhe(tela.cbbEstacao, m_estacao);
        GradeTeste::Clica(tela.btnFiltrar);
        QCOMPARE(Linhas(tela), (QStringList{S("Lote 001|DG2"), S("Lote 002|DG2"), S("Lote 003|IATF2")}));
        QCOMPARE(tela.lblTotalRegistros->text(), S("Total de registros: 3"));
        Escolhe(tela.cbbSetor, S("Setor 2"));
        GradeTeste::Clica(tela.btnFiltrar);
        QCOMPARE(Linhas(tela), QStringList{S("Lote 002|DG2")});
        Escolhe(tela.cbbSetor, QString());
        // A cow of the second batch only (the batch's cows are 51 to 100).
        Digita(tela.edtMatriz, S("75"));
        QTest::keyClick(tela.edtMatriz, Qt::Key_Return);
        QCOMPARE(Linhas(tela), QStringList{S("Lote 002|DG2")});
        // The number as typed, its blanks trimmed; a typed wildcard is a character.
        Digita(tela.edtMatriz, S(" 75 "));
        GradeTeste::Clica(tela.btnFiltrar);
        QCOMPARE(Linhas(tela), QStringList{S("Lote 002|DG2")});
        Digita(tela.edtMatriz, S("7%"));
        GradeTeste::Clica(tela.btnFiltrar);
        QVERIFY(Linhas(tela).isEmpty());
        Digita(tela.edtMatriz, QString());
        GradeTeste::Clica(tela.btnFiltrar);

        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty())
            tela.grab().save(pasta + S("/filtro_resumo_dgs.png"));

        // The second batch printed, counting the rounds other batches recorded for it.
        GradeTeste::ClicaCelula(tela.gridEntrada, 1, S("NOMELOTE"));
        tela.chkSomenteOrigem->setFocus();
        QTest::keyClick(tela.chkSomenteOrigem, Qt::Key_Space);
        QVERIFY(!tela.chkSomenteOrigem->isChecked());
        int lote = 0;
        bool somente = true;
        QString titulo, variaveis;
        QuandoAbrir<TfrmRelatorioResumoDGs>(this, [&](TfrmRelatorioResumoDGs& relatorio) {
            lote = relatorio.Dados().CdLote();
            somente = relatorio.Dados().SomenteMesmaOrigem();
            titulo = relatorio.TituloRelatorio;
            variaveis = relatorio.VariaveisRelatorios ? relatorio.VariaveisRelatorios->join(u',') : QString();
            QTest::mouseClick(relatorio.findChild<QToolButton*>(S("CornerButton7")), Qt::LeftButton);
        });
        GradeTeste::Clica(tela.btnImprimir);
        QCOMPARE(lote, m_fazenda.lotes.at(1));
        QVERIFY(!somente);
        QCOMPARE(titulo, S("Resumo de diagnósticos"));
        QCOMPARE(variaveis, S("lote,lote=Lote 002,estacao,estacao=") + m_estacao);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));

        // A number no batch holds: nothing to print.
        Digita(tela.edtMatriz, S("99999"));
        GradeTeste::Clica(tela.btnFiltrar);
        QVERIFY(!tela.cdsEntrada->Ativo());
        QVERIFY(!tela.btnImprimir->isEnabled());
        QCOMPARE(tela.lblTotalRegistros->text(), S("Total de registros: 0"));
    }
};

QTEST_MAIN(tst_TfrmFiltroRelatorioDGs)
#include "tst_TfrmFiltroRelatorioDGs.moc"
