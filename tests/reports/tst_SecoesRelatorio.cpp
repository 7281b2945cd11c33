// The band layer's lists after the data rows (sections), boxes shown or coloured by the
// row, frames that reach the bottom of a grown band, and a report continued on another
// paper; laid out without a database.
#include "reports/banda/FonteMemoria.h"
#include "reports/banda/MontadorRelatorio.h"
#include "reports/banda/PintorRelatorio.h"
#include "reports/banda/Relatorio.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

std::shared_ptr<FonteMemoria> Fonte(const QString& prefixo, int linhas)
{
    auto fonte = std::make_shared<FonteMemoria>(QStringList{S("NOME"), S("QTDE")});
    for (int i = 1; i <= linhas; ++i)
        fonte->Acrescenta({prefixo + QString::number(i), i});
    return fonte;
}

// Every text of a page, in the order laid out.
QStringList Textos(const RelatorioPreparado& p, int pagina)
{
    QStringList textos;
    for (const ItemPagina& item : p.paginas[size_t(pagina)].itens) {
        if (item.tipo == ItemPagina::Tipo::TextoPaginado)
            textos << RelatorioPreparado::TextoPaginado(item, pagina, p.QuantidadePaginas());
        for (const LinhaPreparada& l : item.linhas)
            textos << l.texto;
    }
    return textos;
}

const ItemPagina* ItemDoTexto(const RelatorioPreparado& p, const QString& texto)
{
    for (const PaginaPreparada& pagina : p.paginas)
        for (const ItemPagina& item : pagina.itens)
            for (const LinhaPreparada& l : item.linhas)
                if (l.texto == texto)
                    return &item;
    return nullptr;
}

// A report of `principais` rows of 5 mm, then a list of `linhas` rows with its header and
// a footer counting them, then the summary. With `marcaInicio`, the list's rows show
// "continua" when they open a page.
Relatorio Com(int principais, int linhas, bool marcaInicio = false)
{
    Relatorio r;
    r.RodapePagina(10).Texto(0, 0, 190, 5, S("[Page#] de [TotalPages#]"));
    r.DadosDe(Fonte(S("vaca "), principais));
    r.Dados(5).Campo(0, 0, 60, 5, S("NOME"));
    SecaoRelatorio& s = r.AcrescentaSecao(Fonte(S("touro "), linhas)).RepeteCabecalho();
    s.Cabecalho(10).Texto(0, 0, 100, 5, S("Resumo por reprodutor"));
    s.Dados(5).Campo(0, 0, 60, 5, S("NOME"));
    s.Dados(5).Campo(60, 0, 20, 5, S("QTDE"));
    if (marcaInicio)
        s.Dados(5).Texto(80, 0, 30, 5, S("continua")).VisivelQuando([](const ContextoTexto& c) {
            return c.InicioPagina();
        });
    s.Rodape(5).Texto(0, 0, 100, 5, S("Reprodutores: [COUNT]"));
    r.Sumario(5).Texto(0, 0, 100, 5, S("Fim"));
    return r;
}

} // namespace

class tst_SecoesRelatorio : public QObject {
    Q_OBJECT

private slots:
    void secaoDepoisDasLinhasEAntesDoSumario()
    {
        const RelatorioPreparado p = MontadorRelatorio::Monta(Com(3, 4));
        QCOMPARE(p.QuantidadePaginas(), 1);
        QCOMPARE(Textos(p, 0), (QStringList{S("vaca 1"), S("vaca 2"), S("vaca 3"), S("Resumo por reprodutor"),
                                            S("touro 1"), S("1"), S("touro 2"), S("2"), S("touro 3"), S("3"),
                                            S("touro 4"), S("4"), S("Reprodutores: 4"), S("Fim"), S("1 de 1")}));
    }

    // The list's header again on the page its rows go on to, and never alone at the foot
    // of a page.
    void cabecalhoRepetidoENuncaSozinho()
    {
        // 297 - 20 margins - 10 footer = 267 mm: 52 rows of 5 mm leave 7 mm, less than the
        // header and its first row.
        const RelatorioPreparado p = MontadorRelatorio::Monta(Com(52, 60));
        QCOMPARE(p.QuantidadePaginas(), 3);
        QVERIFY(!Textos(p, 0).contains(S("Resumo por reprodutor")));
        QCOMPARE(Textos(p, 1).first(), S("Resumo por reprodutor"));
        QCOMPARE(Textos(p, 1).at(1), S("touro 1"));
        QCOMPARE(Textos(p, 2).first(), S("Resumo por reprodutor"));
        QCOMPARE(Textos(p, 2).count(S("Resumo por reprodutor")), 1);
        QVERIFY(Textos(p, 2).contains(S("Reprodutores: 60")));
        QCOMPARE(Textos(p, 2).last(), S("3 de 3"));
    }

    // A line that opens a page under the repeated header knows it, and only that line: a
    // box can name again what the rows before it belonged to.
    void linhaNoInicioDaPagina()
    {
        const RelatorioPreparado p = MontadorRelatorio::Monta(Com(52, 60, true));
        QCOMPARE(p.QuantidadePaginas(), 3);
        QVERIFY(!Textos(p, 0).contains(S("continua")));
        // Page 2 opens with the list's own header, not with a row that goes on.
        QVERIFY(!Textos(p, 1).contains(S("continua")));
        const QStringList terceira = Textos(p, 2);
        QCOMPARE(terceira.count(S("continua")), 1);
        QCOMPARE(terceira.mid(0, 4).join(u'|'), S("Resumo por reprodutor|%1|%2|continua")
                                                     .arg(terceira.at(1), terceira.at(1).section(u' ', 1)));
    }

    // A list without rows, or without a source, prints its header and footer once.
    void secaoSemLinhas()
    {
        Relatorio r = Com(2, 0);
        r.AcrescentaSecao().Cabecalho(5).Texto(0, 0, 100, 5, S("Totais"));
        const QStringList textos = Textos(MontadorRelatorio::Monta(r), 0);
        QCOMPARE(textos, (QStringList{S("vaca 1"), S("vaca 2"), S("Resumo por reprodutor"), S("Reprodutores: 0"),
                                      S("Totais"), S("Fim"), S("1 de 1")}));
    }

    // Boxes shown and coloured by the row; frames down to the foot of a band that grew.
    void caixasPelaLinha()
    {
        Relatorio r;
        auto fonte = std::make_shared<FonteMemoria>(QStringList{S("NOME"), S("REFUGO"), S("OBS")});
        fonte->Acrescenta({S("101"), 1, S("uma observação longa que não cabe numa linha só da caixa estreita")});
        fonte->Acrescenta({S("102"), 0, QVariant()});
        r.DadosDe(fonte);
        Banda& dados = r.Dados(5);
        dados.Campo(0, 0, 20, 5, S("NOME")).Moldura().AteFimBanda().CorQuando([](const ContextoTexto& c) {
            return c.Valor(S("REFUGO")).toInt() == 1 ? QColor(Qt::red) : QColor(Qt::black);
        });
        dados.Campo(20, 0, 30, 5, S("OBS")).Cresce().Moldura();
        dados.Texto(50, 0, 20, 5, S("refugo")).VisivelQuando([](const ContextoTexto& c) {
            return c.Valor(S("REFUGO")).toInt() == 1;
        });
        const RelatorioPreparado p = MontadorRelatorio::Monta(r);
        QCOMPARE(ItemDoTexto(p, S("101"))->cor, QColor(Qt::red));
        QCOMPARE(ItemDoTexto(p, S("102"))->cor, QColor(Qt::black));
        QCOMPARE(Textos(p, 0).count(S("refugo")), 1);
        // The first row grew with its note; the frame of its number grew with it.
        double alturaNota = 0, alturaNumero = 0;
        for (const ItemPagina& item : p.paginas[0].itens) {
            if (item.tipo != ItemPagina::Tipo::Retangulo || item.retangulo.top() > 10 + 0.01)
                continue;
            if (qAbs(item.retangulo.left() - 10) < 0.01)
                alturaNumero = item.retangulo.height();
            if (qAbs(item.retangulo.left() - 30) < 0.01)
                alturaNota = item.retangulo.height();
        }
        QVERIFY(alturaNota > 5);
        QCOMPARE(alturaNumero, alturaNota);
    }

    // A landscape report continued by a portrait one: each page on its own paper, the
    // page count through both, the variables and the farm's row given once reaching
    // both, the fonts of the second kept; the PDF's pages turn with it (pdfinfo).
    void continuacaoEmOutroPapel()
    {
        Relatorio resumo;
        resumo.Paisagem();
        resumo.DeclaraVariavel(S("lote"));
        resumo.TituloRelatorio(8).Texto(0, 0, 200, 8, S("Resumo [lote]"));
        resumo.RodapePagina(10).Texto(0, 0, 190, 5, S("[Page#] de [TotalPages#]"));
        Relatorio lista;
        lista.Retrato();
        lista.DeclaraVariavel(S("lote"));
        lista.TituloRelatorio(8).Texto(0, 0, 150, 8, S("Lista [lote] - [Fazenda.\"NOME\"]"))
            .Fonte(S("DejaVu Sans"), 13, true);
        lista.DadosDe(Fonte(S("vaca "), 70));
        lista.Dados(5).Campo(0, 0, 60, 5, S("NOME")).Fonte(S("DejaVu Sans"), 8);
        lista.RodapePagina(10).Texto(0, 0, 190, 5, S("[Page#] de [TotalPages#]"));
        resumo.Continua(lista);
        QVERIFY(resumo.DefineVariavel(S("lote"), CitaTexto(S("L7"))));
        resumo.DefineFonteNomeada(S("Fazenda"), {{S("NOME"), S("Boa Vista")}});

        const RelatorioPreparado p = MontadorRelatorio::Monta(resumo);
        // 297 - 20 - 10 - 8 mm leave 51 rows of 5 mm on the first portrait page.
        QCOMPARE(p.QuantidadePaginas(), 3);
        QCOMPARE(p.paginas[0].orientacao, QPageLayout::Landscape);
        QCOMPARE(p.paginas[1].orientacao, QPageLayout::Portrait);
        QCOMPARE(p.paginas[2].orientacao, QPageLayout::Portrait);
        QCOMPARE(p.TamanhoPaginaMm(0).toSize(), QSize(297, 210));
        QCOMPARE(p.TamanhoPaginaMm(1).toSize(), QSize(210, 297));
        QCOMPARE(Textos(p, 0), (QStringList{S("Resumo L7"), S("1 de 3")}));
        QCOMPARE(Textos(p, 1).first(), S("Lista L7 - Boa Vista"));
        QCOMPARE(Textos(p, 2).last(), S("3 de 3"));
        const ItemPagina* titulo = ItemDoTexto(p, S("Lista L7 - Boa Vista"));
        QCOMPARE(p.fontes[size_t(titulo->fonte)].family(), S("DejaVu Sans"));
        QCOMPARE(p.fontes[size_t(titulo->fonte)].pointSizeF(), 13.0);
        QCOMPARE(p.fontes[size_t(ItemDoTexto(p, S("vaca 70"))->fonte)].pointSizeF(), 8.0);
        // The footer of the summary is 10 mm above the bottom of its paper, not of the list's.
        double rodape = 0;
        for (const ItemPagina& item : p.paginas[0].itens)
            for (const LinhaPreparada& l : item.linhas)
                rodape = std::max(rodape, l.origem.y());
        QVERIFY(rodape < 210);
        // A copy of the report keeps its continuation.
        const Relatorio copia = resumo;
        QCOMPARE(MontadorRelatorio::Monta(copia).QuantidadePaginas(), 3);

        QTemporaryDir pasta;
        QFile arquivo(pasta.filePath(S("continuacao.pdf")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        QVERIFY(PintorRelatorio(p).GravaPdf(arquivo, S("Continuação")));
        arquivo.close();
        QProcess pdfinfo;
        pdfinfo.start(S("pdfinfo"), {S("-f"), S("1"), S("-l"), S("3"), arquivo.fileName()});
        QVERIFY2(pdfinfo.waitForFinished(30000) && pdfinfo.exitCode() == 0, "pdfinfo missing or failed");
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        QStringList tamanhos;
        const QRegularExpression tamanho(S("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
        for (auto it = tamanho.globalMatch(info); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            tamanhos << (m.captured(1).toDouble() > m.captured(2).toDouble() ? S("paisagem") : S("retrato"));
        }
        QCOMPARE(tamanhos, (QStringList{S("paisagem"), S("retrato"), S("retrato")}));
    }
};

QTEST_MAIN(tst_SecoesRelatorio)
#include "tst_SecoesRelatorio.moc"
