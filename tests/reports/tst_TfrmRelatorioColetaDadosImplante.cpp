// The blank implant sheet: 24 empty lines on one landscape page whatever the farm holds,
// its heading, boxes and two-level column header read back from the PDF, and its CSV.
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dominio/FazendaAtiva.h"
#include "reports/TfrmRelatorioColetaDadosImplante.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
QString S(const char* texto) { return QString::fromUtf8(texto); }
} // namespace

// Both slots follow the same path: MontaRelatorio fills the blank rows, PreparaRelatorio lays them
// out under the title, and only then is the form exported. The PDF and the CSV thus come from the
// same 24 rows.
class tst_TfrmRelatorioColetaDadosImplante : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The source of the active farm before the test, handed back in cleanupTestCase.
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_banco->C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista' WHERE CDFAZENDA = 1"));
        // Cows in the farm change nothing on the sheet.
        for (int i = 1; i <= 40; ++i)
            m_banco->Animal(QString::number(1000 + i));
        // The farm name expected at the foot of the labels list comes from the farm this source
        // points to.
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    void umaPaginaDe24Linhas()
    {
        TfrmRelatorioColetaDadosImplante tela(m_banco->C());
        tela.MontaRelatorio();
        // Checked before the layout, so a wrong row count is told apart from a wrong page.
        QCOMPARE(tela.cdsRelatorio.QuantidadeRegistros(), 24);
        tela.PreparaRelatorio(S("Coleta de dados - IMPLANTE"), tela.windowTitle());
        QCOMPARE(tela.Preparado().QuantidadePaginas(), 1);
        QCOMPARE(tela.Preparado().orientacao, QPageLayout::Landscape);

        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(S("implante.pdf"));
        // The scripted file name must be waiting before ExportaPdf asks for it.
        seletor.Responde(arquivo);
        QVERIFY(tela.ExportaPdf());
        // The proposed name is the title given to PreparaRelatorio plus the extension.
        QCOMPARE(seletor.propostos, QStringList{S("Coleta de dados - IMPLANTE.pdf")});
        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
            // An older capture is deleted because QFile::copy won't write over it.
            QFile::remove(pasta + S("/implante.pdf"));
            QFile::copy(arquivo, pasta + S("/implante.pdf"));
        }
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QCOMPARE(paginas.size(), 1);
        const QString& p = paginas[0];
        QCOMPARE(p.count(S("Coleta de dados - IMPLANTE")), 1);
        // Headings that wrap are looked for in pieces, such as "Ciclici-" and "dade", because the
        // page text holds them on separate lines. The label is passed to QVERIFY2 so that a
        // failure names the missing one.
        for (const char* rotulo : {"Fazenda:", "Respons. implante:", "Implante:", "Uso do implante:", "Lote:",
                                   "Horário do implante:", "Estrogênio:", "Página:", "Data implante:", "Mod. manejo:",
                                   "Dose:", "Número da matriz", "Raça", "Nasc.", "ou Idade", "Categoria", "(nº partos)",
                                   "Situação", "Par", "Sol", "Dt. Últ.", "Parto", "ECC", "Ciclici-",
                                   "dade", "impla-", "Observações", "1 de 1", "HARVOLI IATF - Fazenda Boa Vista"})
            QVERIFY2(p.contains(S(rotulo)), rotulo);
        // The category boxes in order (narrow boxes lose their blanks in the text).
        QVERIFY(p.contains(QRegularExpression(S("0\\s+0 ?p\\s+1\\s+1 ?p\\s+2\\s+3 ?\\+\\s+\\?\\s+Par\\s+Sol"))));
        // No cow of the farm on it.
        QVERIFY(!p.contains(S("1001")));

        // The 24 lines are framed boxes of 6 mm, 17 to a line, under the headers (8 mm of
        // margin, 24 of boxes, 15 of column header), all above the footer.
        int caixas = 0;
        // Height and position together single out the line boxes: 6 high and starting at 47 = 8 +
        // 24 + 15 or lower. This leaves out the heading boxes above.
        for (const ItemPagina& item : tela.Preparado().paginas[0].itens)
            if (item.tipo == ItemPagina::Tipo::Retangulo && qAbs(item.retangulo.height() - 6) < 0.01
                && item.retangulo.top() > 47 - 0.01) {
                // The limit is 210 - 8 - 10 = 192. The lines need 24 x 6 = 144 from 47 on and end
                // at 191, so one more line would not fit.
                QVERIFY(item.retangulo.bottom() < 210 - 8 - 10 + 0.01);
                ++caixas;
            }
        // 408 boxes in all. The total fails if a line or a column is added or lost.
        QCOMPARE(caixas, 24 * 17);
    }

    void csv()
    {
        TfrmRelatorioColetaDadosImplante tela(m_banco->C());
        tela.MontaRelatorio();
        tela.PreparaRelatorio(S("Coleta de dados - IMPLANTE"), tela.windowTitle());
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(S("implante.csv"));
        seletor.Responde(arquivo);
        QVERIFY(tela.ExportaCsv());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray esperado = "Coleta de dados - IMPLANTE\r\n"
                              "NUMEROMATRIZ;RACA;NASC_OU_IDADE;CAT_NULIPARA;CAT_NULIPARA_PRECOCE;CAT_PRIM;"
                              "CAT_PRIM_PRECOCE;CAT_SECUNDIPARA;CAT_MULTIPARA;CAT_NAO_INFORMADA;SITUACAO_PARIDA;"
                              "SITUACAO_SOLTEIRA;DT_ULT_PARTO;ECC;CICLICIDADE;USO_IMPLANTE;OBSERVACOES;\r\n";
        // A blank row is one semicolon for each of the 17 columns, since every field is closed by
        // its separator, the last one included.
        for (int i = 0; i < 24; ++i)
            esperado += QByteArray(17, ';') + "\r\n";
        // Comparing the whole file also proves that nothing, such as a total, follows the last
        // row.
        QCOMPARE(f.readAll(), esperado);
    }
};

QTEST_MAIN(tst_TfrmRelatorioColetaDadosImplante)
#include "tst_TfrmRelatorioColetaDadosImplante.moc"
