// The season's two summaries on a synthetic farm of 200 batches of 3 phases of 50 cows,
// with diagnoses in all three rounds, rounds recorded in other batches, conventional
// inseminations and every activity of the protocol:
// (a) the diagnosis summary of one batch: its diagnoses and its list of cows read, counted,
//     laid out and written to PDF, against the bare reads of the same statements followed
//     by a bare QPainter loop that draws the same lines on a QPdfWriter;
// (b) the activity summary of every batch of the season (the nine activities the filter
//     starts with, the season's dates as the period) read, laid out and written to PDF,
//     against the bare reads of the same statements and the same bare drawing;
// (c) the workbook of (b)'s lists, against writing the same cells with libxlsxwriter
//     directly.
// Rounds interleaved; medians. Arguments name files to write the two PDFs and the
// workbook to, for looking at them; with BOVITRAK_TEMPOS set, the time of every bare read
// is printed too.
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"

#include "core/dataset/Campo.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "reports/ModeloResumoAtividades.h"
#include "reports/ModeloResumoDGs.h"
#include "reports/banda/ExpressoesRelatorio.h"
#include "reports/banda/MontadorRelatorio.h"
#include "reports/banda/PintorRelatorio.h"
#include "reports/dados/DadosResumoAtividades.h"
#include "reports/dados/DadosResumoDGs.h"
#include "reports/dados/PlanilhaXlsx.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int Rodadas = 5;

double Mediana(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

QString S(const char* texto) { return QString::fromUtf8(texto); }

void Grava(const QByteArray& dados, const QString& arquivo)
{
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(dados);
}

// What the viewer gives every report: the farm's row and the variables.
void PreparaVariaveis(Relatorio& r, const QString& titulo)
{
    r.DefineFonteNomeada(S("DBDataSetFazenda"), {{S("NOME"), S("Fazenda Santa Luzia")}});
    r.DefineVariavel(S("tituloRel"), CitaTexto(titulo));
    r.DefineVariavel(S("lote"), CitaTexto(S("Lote 050")));
    r.DefineVariavel(S("estacao"), CitaTexto(S("Sintética")));
}

qint64 Pdf(const Relatorio& r, const QString& titulo, const QString& arquivo)
{
    const RelatorioPreparado p = MontadorRelatorio::Monta(r);
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    PintorRelatorio(p).GravaPdf(destino, titulo);
    Grava(destino.data(), arquivo);
    return destino.size();
}

// The bare form of a report: rows of texts drawn cell by cell in frames of `largura` mm,
// `porPagina` rows a page, with the page's number at its foot.
qint64 DesenhoNu(const std::vector<QStringList>& linhas, QPageLayout::Orientation orientacao, double largura,
                 int porPagina)
{
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&destino);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF()));
    QPainter painter(&pdf);
    QFont fonte(S("Liberation Sans"));
    fonte.setPointSizeF(7.5);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(fonte);
    const double s = 600 / 25.4;
    painter.setPen(QPen(Qt::black, 0.2 * s));
    int linha = 0, pagina = 1;
    for (const QStringList& l : linhas) {
        if (linha == porPagina) {
            painter.drawText(QPointF(100 * s, 200 * s), QStringLiteral("%1 de 99").arg(pagina++));
            pdf.newPage();
            linha = 0;
        }
        const double y = (30 + 4.5 * linha++) * s;
        double x = 10;
        for (const QString& texto : l) {
            painter.drawRect(QRectF(x * s, y, largura * s, 4.5 * s));
            painter.drawText(QPointF((x + 0.6) * s, y + 3.3 * s), texto);
            x += largura;
        }
    }
    painter.end();
    return destino.size();
}

// The rows of statements read bare, every column as text.
bool g_mostraTempos = false;

void LeNu(Conexao& c, const QString& comando, const QVariantMap& parametros, std::vector<QStringList>& linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    const size_t antes = linhas.size();
    QSqlQuery q = c.Consulta(comando, parametros);
    const int colunas = q.record().count();
    while (q.next()) {
        QStringList linha;
        linha.reserve(colunas);
        for (int k = 0; k < colunas; ++k)
            linha << q.value(k).toString();
        linhas.push_back(std::move(linha));
    }
    if (g_mostraTempos)
        std::fprintf(stderr, "  %zu rows in %lld ms: %s\n", linhas.size() - antes, relogio.elapsed(),
                     qPrintable(comando.left(60)));
}

// (a) The program's work and its anchor.
qint64 ComResumoDGs(Conexao& c, int lote, const QString& arquivo = {})
{
    TDadosResumoDGs dados;
    dados.Carrega(c, lote, true);
    Relatorio r = ModeloResumoDGs(dados);
    PreparaVariaveis(r, S("Resumo de diagnósticos"));
    return Pdf(r, S("Resumo de diagnósticos"), arquivo);
}

qint64 NuaResumoDGs(Conexao& c, int lote)
{
    std::vector<QStringList> diagnosticos, matrizes;
    LeNu(c, TDadosResumoDGs::ComandoDiagnosticos(true), {{S("CDLOTE"), lote}}, diagnosticos);
    LeNu(c, TDadosResumoDGs::ComandoListagemMatrizes(true), {{S("CDLOTE"), lote}, {S("DURACAOGESTACAO"), 285}},
         matrizes);
    // The analysis: 13 lines of 19 cells per phase, the final status, the forecast.
    std::vector<QStringList> analise(3 * 13 + 4 + 4, QStringList(19, QString::number(diagnosticos.size())));
    qint64 tamanho = DesenhoNu(analise, QPageLayout::Landscape, 14, 40);
    for (QStringList& m : matrizes)
        m = m.mid(0, 9);
    return tamanho + DesenhoNu(matrizes, QPageLayout::Portrait, 21, 55);
}

// (b) The activity summary.
TParametrosResumoAtividades ParametrosAtividades(const QDate& inicio, const QDate& fim)
{
    TParametrosResumoAtividades p;
    p.tipos = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    p.dataInicial = inicio;
    p.dataFinal = fim;
    return p;
}

qint64 ComResumoAtividades(Conexao& c, const TParametrosResumoAtividades& p, TDadosResumoAtividades& dados,
                           const QString& arquivo = {})
{
    dados.Carrega(c, p);
    Relatorio r = ModeloResumoAtividades(dados);
    PreparaVariaveis(r, S("Resumo de atividades"));
    r.DefineVariavel(S("dataini"), CitaTexto(p.dataInicial.toString(S("dd/MM/yyyy"))));
    r.DefineVariavel(S("datafim"), CitaTexto(p.dataFinal.toString(S("dd/MM/yyyy"))));
    return Pdf(r, S("Resumo de atividades"), arquivo);
}

qint64 NuaResumoAtividades(Conexao& c, const TParametrosResumoAtividades& p)
{
    std::vector<QStringList> linhas;
    const QVariantMap periodo{{S("DATAINI"), p.dataInicial}, {S("DATAFIM"), p.dataFinal}};
    for (int tipo : p.tipos)
        LeNu(c, TDadosResumoAtividades::ComandoLista(tipo, p, true), periodo, linhas);
    for (QStringList& l : linhas)
        l = l.mid(0, 7);
    return DesenhoNu(linhas, QPageLayout::Portrait, 27, 55);
}

// (c) The same cells written with libxlsxwriter directly: a sheet per list with its
// visible fields, the dates as dates, the numbers as numbers.
qint64 PlanilhaNua(const TDadosResumoAtividades& dados, const QString& arquivo)
{
    lxw_workbook* pasta = workbook_new(QFile::encodeName(arquivo).constData());
    lxw_format* data = workbook_add_format(pasta);
    format_set_num_format(data, "dd/mm/yyyy");
    for (int tipo : dados.Parametros().tipos) {
        TQueryDataSet& lista = dados.Lista(tipo);
        if (lista.QuantidadeRegistros() == 0)
            continue;
        lxw_worksheet* planilha =
            workbook_add_worksheet(pasta, QStringLiteral("Lista %1").arg(tipo).toUtf8().constData());
        std::vector<const Campo*> campos;
        for (int i = 0; i < lista.QuantidadeCampos(); ++i)
            if (lista.CampoEm(i).Visivel())
                campos.push_back(&lista.CampoEm(i));
        for (size_t c = 0; c < campos.size(); ++c)
            worksheet_write_string(planilha, 0, lxw_col_t(c), campos[c]->Rotulo().toUtf8().constData(), nullptr);
        lxw_row_t linha = 1;
        for (lista.Primeiro(); !lista.Eof(); lista.Proximo(), ++linha) {
            for (size_t c = 0; c < campos.size(); ++c) {
                const QVariant v = campos[c]->Valor();
                if (v.isNull())
                    continue;
                if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                    const QDate d = v.toDate();
                    lxw_datetime momento{d.year(), d.month(), d.day(), 0, 0, 0.0};
                    worksheet_write_datetime(planilha, linha, lxw_col_t(c), &momento, data);
                } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                    worksheet_write_number(planilha, linha, lxw_col_t(c), v.toDouble(), nullptr);
                } else {
                    worksheet_write_string(planilha, linha, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                }
            }
        }
    }
    workbook_close(pasta);
    return QFileInfo(arquivo).size();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString pdfDGs = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString pdfAtividades = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString planilha = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    // The change log is not what is measured, and logging every column of these rows would
    // take gigabytes: its triggers are off while the farm is built.
    {
        QStringList gatilhos;
        QSqlQuery t = c.Consulta(S("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                   "AND (TRIM(RDB$TRIGGER_NAME) LIKE '%\\_LOGI' ESCAPE '\\' OR TRIM(RDB$TRIGGER_NAME) "
                                   "LIKE '%\\_LOGU' ESCAPE '\\' OR TRIM(RDB$TRIGGER_NAME) LIKE '%\\_LOGD' ESCAPE '\\')"));
        while (t.next())
            gatilhos << t.value(0).toString();
        for (const QString& g : gatilhos)
            c.ExecutaDireto(S("ALTER TRIGGER %1 INACTIVE").arg(g));
        std::printf("change-log triggers switched off: %d\n", int(gatilhos.size()));
    }
    FazendaSintetica::TParametros p;
    p.animais = 10000;
    p.lotes = 200;
    p.fasesPorLote = 3;
    p.vacasPorFase = 50;
    p.tresRodadas = true;
    p.atividades = true;
    QElapsedTimer construcao;
    construcao.start();
    const FazendaSintetica::TResumo fazenda = FazendaSintetica::Constroi(c, p);
    c.Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
    DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    std::printf("synthetic farm: %d cow rows, %d diagnoses (%d in rounds 2 and 3), %d conventional "
                "inseminations, built in %.1f s\n",
                fazenda.linhas, fazenda.diagnosticos + fazenda.rodadas.segundas + fazenda.rodadas.terceiras,
                fazenda.rodadas.segundas + fazenda.rodadas.terceiras, fazenda.rodadas.iasConvencionais,
                double(construcao.elapsed()) / 1000.0);

    const int lote = fazenda.lotes.at(fazenda.lotes.size() / 4);
    QSqlQuery q = c.Consulta(S("SELECT MIN(LI.DTIMPLANTE), MAX(LI.DTIATF) + 120 FROM LOTEITEM LI"));
    q.next();
    const TParametrosResumoAtividades atividades = ParametrosAtividades(q.value(0).toDate(), q.value(1).toDate());
    QTemporaryDir pasta;
    const QString xlsxPrograma = planilha.isEmpty() ? pasta.filePath(S("programa.xlsx")) : planilha;
    const QString xlsxNua = pasta.filePath(S("nua.xlsx"));

    // The first run of each warms the caches and writes the files asked for.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    g_mostraTempos = qEnvironmentVariableIsSet("BOVITRAK_TEMPOS");
    TDadosResumoAtividades dados;
    const qint64 bytesDGs = ComResumoDGs(c, lote, pdfDGs);
    NuaResumoDGs(c, lote);
    const qint64 bytesAtividades = ComResumoAtividades(c, atividades, dados, pdfAtividades);
    NuaResumoAtividades(c, atividades);
    std::printf("diagnosis summary of one batch: %lld bytes of PDF; activity summary: %d rows in %d lists, %lld "
                "bytes of PDF\n",
                bytesDGs, [&] { int n = 0; for (int t = 1; t <= 10; ++t) n += dados.Quantidade(t); return n; }(),
                int(atividades.tipos.size()), bytesAtividades);

    std::vector<double> dgs, dgsNua, ativ, ativNua, xlsx, xlsxNu;
    for (int r = 0; r < Rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        ComResumoDGs(c, lote);
        dgs.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        NuaResumoDGs(c, lote);
        dgsNua.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        ComResumoAtividades(c, atividades, dados);
        ativ.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        NuaResumoAtividades(c, atividades);
        ativNua.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        QString erro;
        if (!GravaPastaXlsx(xlsxPrograma, dados.Planilhas(), &erro)) {
            std::fprintf(stderr, "workbook not written: %s\n", qPrintable(erro));
            return 1;
        }
        xlsx.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        PlanilhaNua(dados, xlsxNua);
        xlsxNu.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double mDgs = Mediana(dgs), mDgsNua = Mediana(dgsNua), mAtiv = Mediana(ativ), mAtivNua = Mediana(ativNua),
                 mXlsx = Mediana(xlsx), mXlsxNu = Mediana(xlsxNu);
    std::printf("diagnosis summary, one batch to PDF: %.1f ms; bare reads and drawing: %.1f ms\n", mDgs, mDgsNua);
    std::printf("activity summary, every batch of the season to PDF: %.1f ms; bare reads and drawing: %.1f ms\n", mAtiv,
                mAtivNua);
    std::printf("activity workbook: %.1f ms (%lld bytes); the same cells with libxlsxwriter directly: %.1f ms\n", mXlsx,
                QFileInfo(xlsxPrograma).size(), mXlsxNu);
    std::printf("ratio resumo DGs: %.2f (target <= 2)\n", mDgs / mDgsNua);
    std::printf("ratio resumo atividades: %.2f (target <= 2)\n", mAtiv / mAtivNua);
    std::printf("ratio planilha atividades: %.2f (target <= 1.5)\n", mXlsx / mXlsxNu);
    return 0;
}
