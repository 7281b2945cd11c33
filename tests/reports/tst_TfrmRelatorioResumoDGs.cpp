// The diagnosis summary of a batch of 200 cows, written to PDF through the viewer's export
// and read back with pdftotext and pdfinfo: the analysis lines with the numbers counted,
// the final status, the forecast, the list of cows on portrait pages; its CSV.
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "reports/ModeloResumoDGs.h"
#include "reports/TfrmRelatorioResumoDGs.h"
#include "reports/banda/ArquivoCsv.h"

#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// The numbers of a counting line as printed, after its label.
QStringList Numeros(const TLinhaContagemDG& linha, bool geral = false, double percentualGeral = 0)
{
    QStringList r;
    for (int c = 1; c <= 6; ++c)
        r << QString::number(linha.qtde[size_t(c - 1)]) << TextoPercentualDG(linha.Percentual(c));
    r << QString::number(linha.Positivos()) << QString::number(linha.Negativos()) << QString::number(linha.Total())
      << TextoPercentualDG(linha.PercentualPositivos());
    if (geral)
        r << TextoPercentualDG(percentualGeral);
    return r;
}

// The page sizes of a PDF, "paisagem" or "retrato", page by page (pdfinfo).
QStringList Papeis(const QString& arquivo, int paginas)
{
    QProcess pdfinfo;
    pdfinfo.start(S("pdfinfo"), {S("-f"), S("1"), S("-l"), QString::number(paginas), arquivo});
    if (!pdfinfo.waitForFinished(30000))
        return {};
    QStringList r;
    const QRegularExpression tamanho(S("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = tamanho.globalMatch(QString::fromUtf8(pdfinfo.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r << (m.captured(1).toDouble() > m.captured(2).toDouble() ? S("paisagem") : S("retrato"));
    }
    return r;
}

} // namespace

class tst_TfrmRelatorioResumoDGs : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;
    int m_loteSemDG = 0;
    const QStringList m_valores{S("lote"), S("lote=Lote 002"), S("estacao"), S("estacao=Sintética")};

    Conexao& C() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista' WHERE CDFAZENDA = 1"));
        // A batch with a cow and no diagnosis, made before the keys of the synthetic farm.
        FazendaTeste::Banco& b = *m_banco;
        m_loteSemDG = b.Lote(b.Estacao(S("Sem DG")), S("Lote Sem DG"));
        b.Linha(b.Fase(m_loteSemDG, 1, QDate(2024, 3, 1)), b.Animal(S("SD1")), {{S("CDREPRODUTORIATF"), 1}});
        FazendaSintetica::TParametros p;
        p.animais = 600;
        p.lotes = 3;
        p.fasesPorLote = 3;
        p.vacasPorFase = 200;
        p.tresRodadas = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        C().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    // The summary of the second batch (it receives rounds of the first), read back page
    // by page.
    void pdfDoResumo()
    {
        const int lote = m_fazenda.lotes.at(1);
        TfrmRelatorioResumoDGs tela(C());
        tela.PreparaResumoDGs(S("ResumoDGs"), S("Resumo de diagnósticos"), &m_valores, lote, false);
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(S("resumo_dgs.pdf"));
        seletor.Responde(arquivo);
        QVERIFY(tela.ExportaPdf());
        QCOMPARE(seletor.propostos, QStringList{S("ResumoDGs.pdf")});
        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
            tela.resize(1366, 768);
            tela.show();
            tela.grab().save(pasta + S("/relatorio_resumo_dgs.png"));
            tela.hide();
        }
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QVERIFY2(!paginas.isEmpty(), "PDF not written or pdftotext missing");
        const int n = paginas.size();
        QCOMPARE(n, tela.Preparado().QuantidadePaginas());
        for (int i = 0; i < n; ++i) {
            QVERIFY2(paginas[i].contains(S("%1 de %2").arg(i + 1).arg(n)), qPrintable(paginas[i].right(300)));
            QVERIFY(paginas[i].contains(S("HARVOLI IATF - Fazenda Boa Vista")));
        }
        // Page 1 landscape, the list on portrait pages after it.
        const QStringList papeis = Papeis(arquivo, n);
        QCOMPARE(papeis.size(), n);
        QCOMPARE(papeis.first(), S("paisagem"));
        QCOMPARE(papeis.count(S("retrato")), n - papeis.count(S("paisagem")));
        QVERIFY(papeis.count(S("retrato")) >= 2);
        const int primeiraLista = int(papeis.indexOf(S("retrato")));
        QVERIFY(paginas[primeiraLista].contains(S("Relação de matrizes do lote")));

        const QString resumo = paginas.mid(0, primeiraLista).join(u'\n');
        QVERIFY(resumo.contains(S("Resumo de diagnósticos")));
        QVERIFY(resumo.contains(QRegularExpression(S("Lote:\\s+Lote 002"))));
        QVERIFY(resumo.contains(QRegularExpression(S("Estação:\\s+Sintética"))));
        for (const char* texto : {"Análise dos diagnósticos", "Prenha normal", "Vazia em anestro", "Total linha +",
                                  "% +", "Rep/IAc", "Sem IA", "DGIII",
                                  "Total final de matrizes do lote selecionado - Independentemente do local de diagnóstico",
                                  "% + origem", "% + geral", "Quantidade de partos"})
            QVERIFY2(resumo.contains(S(texto)), texto);

        // The lines of each phase, with the numbers counted: "Total da IATF" and the
        // rounds' "Total", one after the other.
        const TDadosResumoDGs& dados = tela.Dados();
        QCOMPARE(int(dados.Analise().size()), 3);
        const QStringList linhas = resumo.split(u'\n');
        auto tokens = [](const QString& linha, const QString& depois) {
            return linha.mid(linha.indexOf(depois) + depois.size()).split(u' ', Qt::SkipEmptyParts);
        };
        QStringList totaisIATF, totaisRodada;
        for (const QString& l : linhas) {
            if (l.contains(S("Total da IATF")))
                totaisIATF << tokens(l, S("Total da IATF")).join(u' ');
            else if (QRegularExpression(S("^\\s*Total\\s+\\d")).match(l).hasMatch())
                totaisRodada << tokens(l, S("Total")).join(u' ');
        }
        QStringList esperadosIATF, esperadosRodada;
        for (const TAnaliseIATFDG& a : dados.Analise()) {
            esperadosIATF << Numeros(a.TotalIATF()).join(u' ');
            for (const TContadoresRodadaDG& r : a.rodadas)
                esperadosRodada << Numeros(r.Total()).join(u' ');
        }
        QCOMPARE(totaisIATF, esperadosIATF);
        // Three phases do not fit one page: the page the analysis goes on to opens with the
        // phase and the round of the line it continues.
        QVERIFY(primeiraLista >= 2);
        QVERIFY(paginas[1].contains(S("Análise dos diagnósticos")));
        const QRegularExpression primeiraLinha(S("^\\s*(IATF\\d)\\s+(DGI{1,3}\\s+)?\\S"),
                                               QRegularExpression::MultilineOption);
        const QString continuacao = paginas[1].mid(paginas[1].indexOf(S("Qtde")));
        const QRegularExpressionMatch inicio = primeiraLinha.match(continuacao);
        QVERIFY2(inicio.hasMatch(), qPrintable(continuacao.left(600)));
        QVERIFY2(continuacao.left(int(inicio.capturedStart())).count(u'\n') <= 1, qPrintable(continuacao.left(600)));
        // The final status's "Total" line comes last, with its "% + geral".
        const TLinhaContagemDG final = dados.StatusFinal().Total();
        esperadosRodada << Numeros(final, true, final.Total() ? 100.0 * final.Positivos() / final.Total() : 0).join(u' ');
        QCOMPARE(totaisRodada, esperadosRodada);
        // One "IATF" class line per round of each phase, with its counters.
        const TContadoresRodadaDG& primeira = dados.Analise().front().rodadas[0];
        const QString linhaIA = Numeros(primeira.Da(TClasseOrigemPrenhez::IA)).join(u' ');
        QVERIFY2(resumo.contains(QRegularExpression(S("IATF1\\s+DGI\\s+IATF\\s+")
                                                    + QRegularExpression::escape(linhaIA).replace(S("\\ "), S("\\s+")))),
                 qPrintable(linhaIA));

        // The forecast, month by month.
        QVERIFY(!dados.PrevisaoParto().empty());
        for (const TPrevisaoPartoDG& p : dados.PrevisaoParto())
            QVERIFY2(resumo.contains(QRegularExpression(S("%1\\s+%2\\s+%3\\b").arg(p.nomeMes).arg(p.ano).arg(p.quantidade))),
                     qPrintable(p.nomeMes));

        // The list: every line of the list's data set, its number at the start of a line.
        const QString lista = paginas.mid(primeiraLista).join(u'\n');
        QVERIFY(lista.contains(S("Dias pren.")) && lista.contains(S("Previsão")) && lista.contains(S("Touro")));
        TQueryDataSet& m = dados.ListagemMatrizes();
        QCOMPARE(m.QuantidadeRegistros(), 200);
        int impressas = 0;
        for (const QString& l : lista.split(u'\n')) {
            const QString primeiraPalavra = l.trimmed().section(u' ', 0, 0);
            if (!primeiraPalavra.isEmpty() && primeiraPalavra.at(0).isDigit() && !l.contains(S(" de ")))
                ++impressas;
        }
        QCOMPARE(impressas, m.QuantidadeRegistros());
        // A pregnancy from the IATF: its days under "Dif IATF - DG", its forecast printed.
        bool achou = false;
        for (m.Primeiro(); !m.Eof() && !achou; m.Proximo()) {
            if (m.CampoPorNome(S("ORIGEMPRENHEZ")).EhNulo() || m.CampoPorNome(S("ORIGEMPRENHEZ")).ComoInteiro() != 0)
                continue;
            achou = true;
            const QString numero = m.CampoPorNome(S("NUMERO")).Texto();
            const QRegularExpression linha(S("^\\s*") + numero + S("\\s+.*") + m.CampoPorNome(S("DIF_IATF_DG")).Texto()
                                           + S("\\s+.*IATF %1\\s+").arg(m.CampoPorNome(S("ORDEM")).ComoInteiro())
                                           + m.CampoPorNome(S("PREVISAO_PARTO")).Texto(),
                                           QRegularExpression::MultilineOption);
            QVERIFY2(lista.contains(linha), qPrintable(numero));
        }
        QVERIFY(achou);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join(u'\n')));
    }

    // A batch without diagnoses: an empty analysis, zero final counts, no forecast.
    void loteSemDiagnosticos()
    {
        TfrmRelatorioResumoDGs tela(C());
        tela.PreparaResumoDGs(S("ResumoDGs"), S("Resumo de diagnósticos"), &m_valores, m_loteSemDG, true);
        QCOMPARE(tela.Preparado().QuantidadePaginas(), 2);
        DialogosRoteirizados seletor;
        const QString arquivo = m_saida.Arquivo(S("sem_dg.pdf"));
        seletor.Responde(arquivo);
        QVERIFY(tela.ExportaPdf());
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(!paginas[0].contains(S("IATF1")));
        QVERIFY(!paginas[0].contains(S("Janeiro")));
        QVERIFY(paginas[0].contains(QRegularExpression(S("Total(\\s+0(,00)?){16}"))));
    }

    // "CSV" of the export menu: the list of cows under the report's title.
    void csvDaListagem()
    {
        TfrmRelatorioResumoDGs tela(C());
        tela.PreparaResumoDGs(S("ResumoDGs"), S("Resumo de diagnósticos"), &m_valores, m_fazenda.lotes.at(0), true);
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(S("resumo_dgs.csv"));
        seletor.Responde(arquivo);
        tela.show();
        QTest::mouseClick(tela.findChild<QToolButton*>(S("CornerButton2")), Qt::LeftButton);
        auto* menu = tela.findChild<QMenu*>(S("PopupMenu"));
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tela.ItemExportacao(S("CSV"))).center());
        QTRY_VERIFY(QFile::exists(arquivo));
        QCOMPARE(seletor.propostos, QStringList{S("ResumoDGs.csv")});
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG169")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.at(0), CodificaWindows1252(S("Resumo de diagnósticos - Listagem de matrizes\r")));
        QCOMPARE(linhas.at(1), CodificaWindows1252(S("Número;Data do DG final;Última IATF;Dif IATF - DG;Dias pren. "
                                                     "(IAc/Rep.);Diagnóstico;Origem;Previsão de parto;Touro;\r")));
        const TQueryDataSet& m = tela.Dados().ListagemMatrizes();
        QCOMPARE(linhas.size(), m.QuantidadeRegistros() + 3);  // title, header, rows, the last line's end
        QVERIFY(linhas.at(2).endsWith(";\r"));
        QCOMPARE(linhas.at(2).count(';'), 9);
        tela.hide();
    }
};

QTEST_MAIN(tst_TfrmRelatorioResumoDGs)
#include "tst_TfrmRelatorioResumoDGs.moc"
