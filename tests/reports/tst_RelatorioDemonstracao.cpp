// The demonstration report laid out and written to PDF, read back with pdftotext.
#include "SuporteRelatorios.h"
#include "support/BancosTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/AmbienteVisualizadorTeste.h"

#include "core/dominio/FazendaAtiva.h"
#include "core/dataset/TQueryDataSet.h"
#include "reports/RelatorioDemonstracao.h"
#include "reports/TfrmVisualizadorRelatorio.h"

#include <QPointer>
#include <QtTest>

// Seeds 2,000 animals in a temporary farm database, lays out the demonstration report in the
// viewer, exports it to PDF and checks the text that pdftotext reads back. One test runs in both
// orientations through ExportaPdf and compares page count, footers, headings and totals; the other
// gives the report a query without rows. The source of the active farm is replaced for the run and
// put back at the end. Both tests need pdftotext on the machine.
class TestRelatorioDemonstracao : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    PastaDadosTemporaria m_pasta;
    // Declared after m_pasta, so it is destroyed first and the connection goes before its folder.
    std::unique_ptr<Conexao> m_fazenda;
    std::function<int()> m_fonteAnterior;

    // The PDF of the demonstration report through the viewer's export.
    QStringList ExportaPdf(QPageLayout::Orientation orientacao, int* paginasPreparadas)
    {
        // Kept in scope for the whole function because the report is built on a reference to it.
        auto animais = AbreAnimaisDemonstracao(*m_fazenda);
        auto* viewer = new TfrmVisualizadorRelatorio(*m_fazenda);
        QPointer<TfrmVisualizadorRelatorio> guarda(viewer);
        const Relatorio relatorio = RelatorioDemonstracao(*animais, orientacao);
        viewer->PreparaRelatorio(QStringLiteral("animais"), QStringLiteral("Animais por categoria"), nullptr,
                                 &relatorio);
        *paginasPreparadas = viewer->Preparado().QuantidadePaginas();
        DialogosRoteirizados seletor;
        // The orientation in the name keeps the two runs from writing the same file.
        const QString arquivo = m_pasta.Arquivo(QStringLiteral("animais_%1.pdf").arg(int(orientacao)));
        seletor.Responde(arquivo);
        ServicoMensagensRoteirizado mensagens;
        const bool ok = viewer->ExportaPdf();
        delete viewer;
        // A failed export, another proposed name or a warning ends as an empty list, just like a
        // failing pdftotext; the caller then stops at its first check.
        if (!ok || seletor.propostos != QStringList{QStringLiteral("animais.pdf")} || !mensagens.Avisos().isEmpty())
            return {};
        return PaginasTextoPdf(arquivo);
    }

private slots:
    void initTestCase()
    {
        m_fazenda = BancosTeste::CriaBanco(m_pasta, eibBancoFazenda);
        m_fazenda->Executa(QStringLiteral("UPDATE FAZENDA SET NOME = :N WHERE CDFAZENDA = 1"),
                           {{QStringLiteral("N"), QStringLiteral("Fazenda Santa Luzia")}});
        // Numbers 1 to 2000 cycle through three categories by MOD(i, 3) + 1: remainder 0 occurs
        // 666 times, remainders 1 and 2 occur 667 times each, which gives the totals checked
        // below.
        SemeiaAnimais(*m_fazenda, 2000);
        // The setter returns the source it replaces, kept for cleanupTestCase.
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase() { DefineFonteFazendaAtiva(m_fonteAnterior); }

    void paginasRodapeETotais_data()
    {
        QTest::addColumn<int>("orientacao");
        QTest::newRow("retrato") << int(QPageLayout::Portrait);
        QTest::newRow("paisagem") << int(QPageLayout::Landscape);
    }
    void paginasRodapeETotais()
    {
        QFETCH(int, orientacao);
        int preparadas = 0;
        const QStringList paginas = ExportaPdf(QPageLayout::Orientation(orientacao), &preparadas);
        QVERIFY2(!paginas.isEmpty(), "PDF not written or pdftotext missing");
        QCOMPARE(paginas.size(), preparadas);
        // 2,000 rows of 5 mm do not fit on fewer pages than this, headers and footer aside.
        const double altura = orientacao == QPageLayout::Portrait ? 297 : 210;
        // Portrait gives 10000 / 277 = 36.1, so at least 36 pages; landscape gives 10000 / 190 =
        // 52.6, so at least 52.
        QVERIFY(preparadas >= int(2000 * 5 / (altura - 20)));
        const int n = paginas.size();
        // The last page is left out of the heading check, as it may hold just totals.
        for (int i = 0; i < n; ++i) {
            const QString& pagina = paginas[i];
            QVERIFY2(pagina.contains(QStringLiteral("%1 de %2").arg(i + 1).arg(n)), qPrintable(pagina.right(300)));
            QVERIFY(pagina.contains(QStringLiteral("HARVOLI IATF - Fazenda Santa Luzia")));
            // The column header is repeated on every page with rows.
            if (i < n - 1)
                QVERIFY2(pagina.contains(QStringLiteral("Identificação eletrônica")), qPrintable(QString::number(i)));
        }
        QVERIFY(paginas.first().contains(QStringLiteral("Animais por categoria")));
        // Counted over the joined pages, so a title repeated on a later page would fail here.
        QCOMPARE(paginas.join(QString()).count(QStringLiteral("Animais por categoria")), 1);
        const QString tudo = paginas.join(QStringLiteral("\n"));
        QVERIFY(tudo.contains(QStringLiteral("Total da categoria 0: nulípara: 666")));
        QVERIFY(tudo.contains(QStringLiteral("Total da categoria 1: primípara: 667")));
        QVERIFY(tudo.contains(QStringLiteral("Total da categoria 2: secundípara: 667")));
        QVERIFY(paginas.last().contains(QStringLiteral("Total de animais: 2000")));
        // Every animal once, in order within its category.
        QCOMPARE(tudo.count(QStringLiteral("982 000")), 2000);
        // 3 and 6 both leave remainder 0, so they are the first two animals of the same category.
        QVERIFY(tudo.indexOf(QStringLiteral("00003 ")) < tudo.indexOf(QStringLiteral("00006 ")));
    }

    void semLinhasUmaPaginaComTituloERodape()
    {
        // The seeded codes start at 1, so the filter finds no rows, while the columns remain for
        // the report to read.
        TQueryDataSet vazio(m_fazenda.get(),
                            QStringLiteral("SELECT A.CDANIMAL, A.NUMERO, T.NOME AS CATEGORIA, A.DTNASCIMENTO, "
                                           "A.IDENTIFICACAOELETRONICA FROM ANIMAL A LEFT JOIN TIPOANIMAL T "
                                           "ON T.CDTIPOANIMAL = A.CDTIPOANIMAL WHERE A.CDANIMAL < 0"));
        vazio.Abre();
        auto* viewer = new TfrmVisualizadorRelatorio(*m_fazenda);
        const Relatorio relatorio = RelatorioDemonstracao(vazio);
        viewer->PreparaRelatorio(QStringLiteral("vazio"), QStringLiteral("Sem animais"), nullptr, &relatorio);
        // Without rows there is still one page, carrying the title, a total of 0 and the footer.
        QCOMPARE(viewer->Preparado().QuantidadePaginas(), 1);
        DialogosRoteirizados seletor;
        seletor.Responde(m_pasta.Arquivo(QStringLiteral("vazio.pdf")));
        QVERIFY(viewer->ExportaPdf());
        delete viewer;
        const QStringList paginas = PaginasTextoPdf(m_pasta.Arquivo(QStringLiteral("vazio.pdf")));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(QStringLiteral("Sem animais")));
        QVERIFY(paginas[0].contains(QStringLiteral("1 de 1")));
        QVERIFY(paginas[0].contains(QStringLiteral("Total de animais: 0")));
        QVERIFY(paginas[0].contains(QStringLiteral("HARVOLI IATF - Fazenda Santa Luzia")));
    }
};

QTEST_MAIN(TestRelatorioDemonstracao)
#include "tst_RelatorioDemonstracao.moc"
