// Lays out the 2,000-row demonstration report and writes it to PDF, against a bare loop
// that draws the same texts with QPainter on a QPdfWriter. Rounds interleaved; medians.
// An argument names a file to write the report's PDF to, for looking at it.
#include "support/BancosTeste.h"

#include "core/dominio/FazendaAtiva.h"
#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "reports/RelatorioDemonstracao.h"
#include "reports/banda/MontadorRelatorio.h"
#include "reports/banda/PintorRelatorio.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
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
    std::printf("bench_relatorio: %d rows, median of %d interleaved rounds\n", Linhas, Rodadas);
    std::printf("  report laid out and written to PDF: %8.1f ms (%lld bytes)\n", relatorio, bytesRelatorio);
    std::printf("  bare QPainter on QPdfWriter:        %8.1f ms (%lld bytes)\n", nua, bytesNua);
    std::printf("ratio report PDF / bare PDF: %.2f (target <= 2)\n", relatorio / nua);
    std::printf("ratio report PDF seconds / 1.5 s: %.2f (target <= 1)\n", relatorio / 1500.0);
    return 0;
}
