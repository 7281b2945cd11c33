// (a) Lays out the 2,000-row demonstration report and writes it to PDF, against a bare loop
//     that draws the same texts with QPainter on a QPdfWriter.
// (b) The IATF report of a phase of 2,000 cows on a synthetic farm with diagnoses in all
//     three rounds: its queries read (the cows, the five summaries, the rounds recorded in
//     other phases, the conventional inseminations), its numbers computed, laid out and
//     written to PDF, against the bare reads of the same statements followed by a bare
//     QPainter loop that draws the same lines (each cell's text in its frame) on a QPdfWriter.
// Rounds interleaved; medians. An argument names a file to write the demonstration
// report's PDF to, a second one the IATF report's, for looking at them.
#include "support/BancosTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"

#include "core/dominio/FazendaAtiva.h"
#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "reports/dados/DadosRelatorioIATF.h"
#include "reports/ModeloRelatorioIATF.h"
#include "reports/RelatorioDemonstracao.h"
#include "reports/banda/MontadorRelatorio.h"
#include "reports/banda/PintorRelatorio.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Linhas = 2000;
constexpr int Rodadas = 7;

double Mediana(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

void Semeia(Conexao& fazenda)
{
    fazenda.ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, NUMEROORDENADO, CDTIPOANIMAL, DTNASCIMENTO, "
        "IDENTIFICACAOELETRONICA) VALUES (:I, 1, LPAD(:I, 5, '0'), LPAD(:I, 5, '0'), MOD(:I, 3) + 1, "
        "DATEADD(MOD(:I, 700) DAY TO DATE '2018-01-01'), '982 000' || LPAD(:I, 9, '0')); I = I + 1; END END")
                              .arg(Linhas));
}

// The program's work: lay the report out from the data set and write its PDF.
qint64 ComRelatorio(ConjuntoDados& animais, const QString& arquivo = {})
{
    Relatorio r = RelatorioDemonstracao(animais);
    r.DefineFonteNomeada(QStringLiteral("DBDataSetFazenda"),
                         {{QStringLiteral("NOME"), QStringLiteral("Fazenda Santa Luzia")},
                          {QStringLiteral("NOME_PROPRIETARIO"), QStringLiteral("João Pereira")}});
    r.DefineVariavel(QStringLiteral("tituloRel"), CitaTexto(QStringLiteral("Animais por categoria")));
    const RelatorioPreparado p = MontadorRelatorio::Monta(r);
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    PintorRelatorio(p).GravaPdf(destino, QStringLiteral("Animais"));
    if (!arquivo.isEmpty()) {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(destino.data());
    }
    return destino.size();
}

// The anchor: the same texts from the same data set, drawn at fixed places, 50 rows a page.
qint64 Nua(ConjuntoDados& animais)
{
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&destino);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSizeF(9);
    painter.setFont(fonte);
    const double s = 600 / 25.4;
    const double x[] = {10, 40, 95, 125};
    int linha = 0, pagina = 1;
    animais.Primeiro();
    while (!animais.Eof()) {
        if (linha == 50) {
            painter.drawText(QPointF(100 * s, 285 * s), QStringLiteral("%1 de 40").arg(pagina++));
            pdf.newPage();
            linha = 0;
        }
        const double y = (30 + linha * 5) * s;
        for (int c = 0; c < 4; ++c)
            painter.drawText(QPointF(x[c] * s, y), animais.CampoEm(c + 1).TextoExibicao());
        ++linha;
        animais.Proximo();
    }
    painter.end();
    return destino.size();
}

constexpr int VacasFase = 2000;

// The program's work: the phase read and computed, laid out, written to PDF.
qint64 ComRelatorioIATF(Conexao& c, int fase, const QString& arquivo = {})
{
    TDadosRelatorioIATF dados;
    dados.Carrega(c, fase);
    Relatorio r = ModeloRelatorioIATF(dados);
    r.DefineFonteNomeada(QStringLiteral("DBDataSetFazenda"), {{QStringLiteral("NOME"), QStringLiteral("Fazenda Santa Luzia")}});
    r.DefineVariavel(QStringLiteral("tituloRel"), CitaTexto(QStringLiteral("Resumo da IATF 1")));
    r.DefineVariavel(QStringLiteral("lote"), CitaTexto(QStringLiteral("1 / Lote 001")));
    r.DefineVariavel(QStringLiteral("estacao"), CitaTexto(QStringLiteral("Sintética")));
    const RelatorioPreparado p = MontadorRelatorio::Monta(r);
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    PintorRelatorio(p).GravaPdf(destino, QStringLiteral("Resumo da IATF 1"));
    if (!arquivo.isEmpty()) {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(destino.data());
    }
    return destino.size();
}

// The anchor: the same statements read bare into texts, then every cell drawn in its frame
// at fixed places, 38 cow lines a landscape page, the summary lines after them.
qint64 NuaIATF(Conexao& c, int fase)
{
    const QStringList comandos = ComandosRelatorioIATF(false);
    std::vector<QStringList> vacas;
    std::vector<QStringList> resumos;
    for (int i = 0; i < comandos.size(); ++i) {
        QSqlQuery q = c.Consulta(comandos[i], {{QStringLiteral("CDLOTEITEM"), fase}});
        const int colunas = q.record().count();
        while (q.next()) {
            QStringList linha;
            for (int k = 0; k < colunas; ++k)
                linha << q.value(k).toString();
            (i == 0 ? vacas : resumos).push_back(linha);
        }
    }
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&destino);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&pdf);
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSizeF(7.5);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(fonte);
    const double s = 600 / 25.4;
    painter.setPen(QPen(Qt::black, 0.2 * s));
    const double larguras[16] = {22, 32, 14, 26, 28, 20, 20, 28, 9, 10, 10, 10, 11, 14, 14, 9};
    const int colunas[16] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 23};
    int linha = 0, pagina = 1;
    auto novaLinha = [&] {
        if (linha == 38) {
            painter.drawText(QPointF(140 * s, 200 * s), QStringLiteral("%1 de 60").arg(pagina++));
            pdf.newPage();
            linha = 0;
        }
        return (30 + 4.5 * linha++) * s;
    };
    for (const QStringList& v : vacas) {
        const double y = novaLinha();
        double x = 10;
        for (int k = 0; k < 16; ++k) {
            painter.drawRect(QRectF(x * s, y, larguras[k] * s, 4.5 * s));
            painter.drawText(QPointF((x + 0.6) * s, y + 3.3 * s), colunas[k] < v.size() ? v[colunas[k]] : QString());
            x += larguras[k];
        }
    }
    for (const QStringList& r : resumos) {
        const double y = novaLinha();
        painter.drawRect(QRectF(10 * s, y, 80 * s, 4.5 * s));
        painter.drawText(QPointF(10.6 * s, y + 3.3 * s), r.value(0));
        painter.drawRect(QRectF(90 * s, y, 22 * s, 4.5 * s));
        painter.drawText(QPointF(95 * s, y + 3.3 * s), r.value(1));
    }
    painter.end();
    return destino.size();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PastaDadosTemporaria pasta;
    auto fazenda = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
    Semeia(*fazenda);
    DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    auto animais = AbreAnimaisDemonstracao(*fazenda);
    if (argc > 1)
        ComRelatorio(*animais, QString::fromLocal8Bit(argv[1]));

    std::vector<double> tRelatorio, tNua;
    qint64 bytesRelatorio = 0, bytesNua = 0;
    ComRelatorio(*animais);  // warm-up: fonts, glyph caches
    Nua(*animais);
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        bytesRelatorio = ComRelatorio(*animais);
        tRelatorio.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bytesNua = Nua(*animais);
        tNua.push_back(t.nsecsElapsed() / 1e6);
    }
    const double relatorio = Mediana(tRelatorio), nua = Mediana(tNua);

    // (b) The IATF report of a 2,000-cow phase.
    FazendaTeste::Banco banco;
    FazendaSintetica::TParametros p;
    p.animais = VacasFase;
    p.lotes = 2;
    p.fasesPorLote = 1;
    p.vacasPorFase = VacasFase;
    p.tresRodadas = true;
    const FazendaSintetica::TResumo sintetica = FazendaSintetica::Constroi(banco.C(), p);
    const int fase = sintetica.fases.first();
    if (argc > 2)
        ComRelatorioIATF(banco.C(), fase, QString::fromLocal8Bit(argv[2]));
    std::vector<double> tIatf, tIatfNua;
    qint64 bytesIatf = 0, bytesIatfNua = 0;
    ComRelatorioIATF(banco.C(), fase);
    NuaIATF(banco.C(), fase);
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        bytesIatf = ComRelatorioIATF(banco.C(), fase);
        tIatf.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bytesIatfNua = NuaIATF(banco.C(), fase);
        tIatfNua.push_back(t.nsecsElapsed() / 1e6);
    }
    const double iatf = Mediana(tIatf), iatfNua = Mediana(tIatfNua);

    std::printf("bench_relatorio: median of %d interleaved rounds\n", Rodadas);
    std::printf("  demonstration, %d rows: report laid out and written to PDF: %8.1f ms (%lld bytes)\n", Linhas,
                relatorio, bytesRelatorio);
    std::printf("  demonstration, bare QPainter on QPdfWriter:                %8.1f ms (%lld bytes)\n", nua, bytesNua);
    std::printf("  IATF report, %d cows: read, computed, laid out, to PDF:  %8.1f ms (%lld bytes)\n", VacasFase,
                iatf, bytesIatf);
    std::printf("  IATF report, bare reads of its queries + QPainter:         %8.1f ms (%lld bytes)\n", iatfNua,
                bytesIatfNua);
    std::printf("ratio report PDF / bare PDF: %.2f (target <= 2)\n", relatorio / nua);
    std::printf("ratio report PDF seconds / 1.5 s: %.2f (target <= 1)\n", relatorio / 1500.0);
    std::printf("ratio IATF report PDF / bare reads and PDF: %.2f (target <= 2)\n", iatf / iatfNua);
    return 0;
}
