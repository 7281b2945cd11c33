// The activity summary of every batch of a synthetic season, written to PDF through the
// viewer's export and read back with pdftotext: each list under its title with its total,
// the captions again on the pages a list goes on to, the table of totals; the export menu's
// CSV and XLS, and both refusing to write when the lists are empty.
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "reports/TfrmRelatorioResumoAtividades.h"

#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Picks an entry of the viewer's export menu as the user does.
void Exporta(TfrmVisualizadorRelatorio& tela, const QString& item)
{
    QTest::mouseClick(tela.findChild<QToolButton*>(S("CornerButton2")), Qt::LeftButton);
    auto* menu = tela.findChild<QMenu*>(S("PopupMenu"));
    QTRY_VERIFY(menu->isVisible());
    QAction* acao = tela.ItemExportacao(item);
    QVERIFY(acao);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(acao).center());
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace

class tst_TfrmRelatorioResumoAtividades : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;
    const QStringList m_valores{S("dataini"), S("dataini=01/09/2024"), S("datafim"), S("datafim=31/12/2024"),
                                S("diagnosticonaorigem"), S("diagnosticonaorigem=0")};

    Conexao& C() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista' WHERE CDFAZENDA = 1"));
        FazendaSintetica::TParametros p;
        p.animais = 400;
        p.lotes = 4;
        p.fasesPorLote = 2;
        p.vacasPorFase = 50;
        p.tresRodadas = true;
        p.atividades = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        C().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    void pdfDoResumo()
    {
        TfrmRelatorioResumoAtividades tela(C());
        tela.PreparaResumoAtividades(S("ResumoAtividades"), S("Resumo de atividades"), &m_valores, {},
                                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, QDate(2024, 9, 1), QDate(2024, 12, 31));
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(S("resumo_atividades.pdf"));
        seletor.Responde(arquivo);
        QVERIFY(tela.ExportaPdf());
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QVERIFY2(!paginas.isEmpty(), "PDF not written or pdftotext missing");
        const int n = paginas.size();
        QCOMPARE(n, tela.Preparado().QuantidadePaginas());
        QVERIFY(n > 10);
        for (int i = 0; i < n; ++i) {
            QVERIFY2(paginas[i].contains(S("%1 de %2").arg(i + 1).arg(n)), qPrintable(paginas[i].right(200)));
            QVERIFY(paginas[i].contains(S("HARVOLI IATF - Fazenda Boa Vista")));
        }
        QVERIFY(paginas[0].contains(S("Resumo de atividades")));
        QVERIFY(paginas[0].contains(QRegularExpression(S("Período:\\s+01/09/2024 a 31/12/2024"))));
        const TDadosResumoAtividades& dados = tela.Dados();
        const QString tudo = paginas.join(u'\n');
        // The lists in type order, each with its total.
        qsizetype anterior = -1;
        for (int tipo = 1; tipo <= 10; ++tipo) {
            QVERIFY2(dados.Quantidade(tipo) > 0, qPrintable(NomeResumoAtividade(tipo)));
            const qsizetype titulo = tudo.indexOf(TituloListaAtividade(tipo) + u'\n');
            QVERIFY2(titulo > anterior, qPrintable(TituloListaAtividade(tipo)));
            anterior = titulo;
            const QString total = RotuloTotalAtividade(tipo) + u' ' + QString::number(dados.Quantidade(tipo));
            QVERIFY2(tudo.indexOf(total) > titulo, qPrintable(total));
        }
        // A list that goes on to a new page takes its title and captions along.
        int continuadas = 0;
        for (int i = 1; i < n; ++i) {
            const QString inicio = paginas[i].trimmed().section(u'\n', 0, 1);
            if (inicio.startsWith(S("Listagem de")) && inicio.contains(S("Vaca")))
                ++continuadas;
        }
        QVERIFY(continuadas >= n - 3);
        // The summary on the last page.
        const QString ultima = paginas.last();
        for (int tipo = 1; tipo <= 10; ++tipo)
            QVERIFY2(ultima.contains(QRegularExpression(QRegularExpression::escape(NomeResumoAtividade(tipo))
                                                        + S("\\s+") + QString::number(dados.Quantidade(tipo)) + S("\\n"))),
                     qPrintable(NomeResumoAtividade(tipo)));
        QVERIFY(ultima.contains(QRegularExpression(S("Total geral\\s+%1").arg(dados.TotalGeral()))));
        // Each IATF row of a cow is printed: "Vaca Data IATF <n> <bull>".
        TQueryDataSet& iatf = dados.Lista(7);
        iatf.Primeiro();
        const QString numero = iatf.CampoPorNome(S("NUMERO")).Texto();
        QVERIFY(tudo.contains(QRegularExpression(S("\\n\\s*%1\\s+%2\\s+IATF \\d\\s+T\\d").arg(numero,
            iatf.CampoPorNome(S("DATA")).Texto()))));
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));
    }

    // The export menu: its own CSV and the workbook ("XLS") of the lists of the report.
    void exportacoesPeloMenu()
    {
        TfrmRelatorioResumoAtividades tela(C());
        tela.PreparaResumoAtividades(S("ResumoAtividades"), S("Resumo de atividades"), &m_valores,
                                     {m_fazenda.lotes.at(0)}, {1, 7, 8, 10}, {}, {});
        tela.show();
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString csv = m_saida.Arquivo(S("atividades.csv")), xlsx = m_saida.Arquivo(S("atividades.xlsx"));
        seletor.Responde(csv);
        seletor.Responde(xlsx);
        Exporta(tela, S("CSV"));
        QTRY_VERIFY(QFile::exists(csv));
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG169")});
        Exporta(tela, S("XLS"));
        QTRY_VERIFY(QFile::exists(xlsx));
        QCOMPARE(seletor.propostos, (QStringList{S("ResumoAtividades.csv"), S("ResumoAtividades.xlsx")}));
        QCOMPARE(seletor.filtros, (QStringList{S("Arquivos CSV (*.csv)"), S("Arquivos XLSX (*.xlsx)")}));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.at(0), QByteArray("Resumo de atividades\r"));
        QCOMPARE(linhas.at(2), QByteArray("Lista de implantes\r"));
        // Title, then per list an empty line, its title and captions, and its rows.
        const TDadosResumoAtividades& d = tela.Dados();
        QCOMPARE(linhas.size(), 1 + 3 * 3 + d.Quantidade(1) + d.Quantidade(7) + d.Quantidade(8) + 1);
        QFile x(xlsx);
        QVERIFY(x.open(QIODevice::ReadOnly));
        QCOMPARE(x.read(4), QByteArray("PK\x03\x04", 4));
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));
        tela.hide();
    }

    // Nothing in the lists that are exported: "MSG170", no dialog, no file.
    void exportacaoVazia()
    {
        TfrmRelatorioResumoAtividades tela(C());
        tela.PreparaResumoAtividades(S("ResumoAtividades"), S("Resumo de atividades"), &m_valores, {},
                                     {1, 2, 10}, QDate(2030, 1, 1), {});
        QCOMPARE(tela.Dados().Quantidade(1) + tela.Dados().Quantidade(2), 0);
        QVERIFY(tela.Dados().Quantidade(10) > 0);
        tela.show();
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        Exporta(tela, S("CSV"));
        Exporta(tela, S("XLS"));
        QTRY_COMPARE(mensagens.Textos(), (QStringList{S("MSG170"), S("MSG170")}));
        QVERIFY(seletor.propostos.isEmpty());
        tela.hide();
    }
};

QTEST_MAIN(tst_TfrmRelatorioResumoAtividades)
#include "tst_TfrmRelatorioResumoAtividades.moc"
