// The cow grid of a phase of 2,000 cows on a synthetic farm:
//   (a) asking for the phase until the grid stands painted, next to the bare read of the
//       same rows (a forward-only query reading every value);
//   (b) saving one edited cell (the whole cell save: checks, the row and its animal in one
//       transaction), median and 99th percentile, next to one bare autocommitted UPDATE of
//       the same row;
//   (c) scrolling from the first to the last row a page at a time with both views painted,
//       next to a bare table view over a plain model of the same texts.
// Interleaved rounds in one process, medians.

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/db/Conexao.h"
#include "core/dominio/CamposPorManejo.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Vacas = 2000;

double Percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double Mediana(const std::vector<double>& v)
{
    return Percentil(v, 0.5);
}

// The same texts as the grid shows, in a plain model: the anchor of the scrolling.
class ModeloNu : public QAbstractTableModel {
public:
    ModeloNu(const QList<QStringList>& linhas, int colunas) : m_linhas(linhas), m_colunas(colunas) {}
    int rowCount(const QModelIndex& = {}) const override { return int(m_linhas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return m_colunas; }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        return papel == Qt::DisplayRole ? QVariant(m_linhas[i.row()].value(i.column())) : QVariant();
    }

private:
    QList<QStringList> m_linhas;
    int m_colunas;
};

double RolaAteOFim(const QList<QAbstractItemView*>& visoes, QScrollBar* barra)
{
    QElapsedTimer relogio;
    relogio.start();
    for (int v = 0;; v = std::min(barra->maximum(), v + barra->pageStep())) {
        barra->setValue(v);
        for (QAbstractItemView* visao : visoes)
            visao->viewport()->repaint();
        if (v >= barra->maximum())
            break;
    }
    const double ms = relogio.nsecsElapsed() / 1e6;
    barra->setValue(0);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ServicoMensagensRoteirizado mensagens;
    FazendaTeste::Banco banco;
    CarregaCamposPorManejo();
    FazendaSintetica::TParametros p;
    p.animais = Vacas;
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = Vacas;
    const auto resumo = FazendaSintetica::Constroi(banco.C(), p);
    const int fase = resumo.fases.first();
    Conexao& c = banco.C();
    const QString leituraNua = QStringLiteral(
        "SELECT LA.*, A.IDENTIFICACAOELETRONICA, A.NUMERO, A.DTNASCIMENTO, A.CDCOMPOSICAORACIAL, A.NUMEROORDENADO "
        "FROM LOTEANIMAL LA LEFT JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = :F "
        "ORDER BY COALESCE(LA.ORDEM, 99999)");

    // (a) the phase opened
    std::vector<double> tGrade, tNua;
    long long controle = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        {
            TGradeLoteAnimal grade(c, fase);
            grade.resize(1366, 700);
            grade.show();
            grade.VisaoEsquerda()->viewport()->repaint();
            grade.VisaoDireita()->viewport()->repaint();
            QApplication::processEvents();
            tGrade.push_back(relogio.nsecsElapsed() / 1e6);
            controle += grade.Modelo().rowCount();
        }
        QApplication::processEvents();

        relogio.restart();
        QSqlQuery q = c.Consulta(leituraNua, {{QStringLiteral("F"), fase}});
        const int colunas = q.record().count();
        while (q.next())
            for (int i = 0; i < colunas; ++i)
                controle += q.value(i).toString().size();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }

    // (b) one edited cell saved, and (c) the scrolling, on one open grid
    TGradeLoteAnimal grade(c, fase);
    grade.resize(1366, 700);
    grade.show();
    QApplication::processEvents();
    TMotorGradeLoteAnimal& motor = grade.Motor();
    // The share of the batch-animal writer in each save, for the figures.
    double tGravador = 0;
    auto gravador = motor.GravaLoteAnimal;
    motor.GravaLoteAnimal = [&](Conexao& cx, int f, int l, int e, const TArrayOfParametroGravacao& pr,
                                TEnumTipoAcaoCadastroAnimal a, TEnumTipoAcaoCrud acao) {
        QElapsedTimer r;
        r.start();
        gravador(cx, f, l, e, pr, a, acao);
        tGravador += r.nsecsElapsed() / 1e6;
    };
    std::vector<double> tCelula, tUpdate;
    for (int i = 0; i < 300; ++i) {
        TDadoIatf& linha = motor.Linha((i * 37) % motor.TotalLinhas());
        const QString texto = QStringLiteral("obs %1").arg(i);
        QElapsedTimer relogio;
        relogio.start();
        motor.DefineValor(linha, TEnumCampoIatf::Observacao, texto);
        const auto r = motor.GravaCampoLinha(linha, TEnumCampoIatf::Observacao);
        tCelula.push_back(relogio.nsecsElapsed() / 1e6);
        if (r != TMotorGradeLoteAnimal::TResultadoGravacao::rgGravado) {
            std::fprintf(stderr, "cell save not written: %s\n", qPrintable(linha.ErroGravacao()));
            return 1;
        }

        relogio.restart();
        c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET OBSERVACAO = :V WHERE CDLOTEANIMAL = :K"),
                  {{QStringLiteral("V"), texto + QStringLiteral("b")}, {QStringLiteral("K"), linha.CodigoLoteAnimal.toInt()}});
        tUpdate.push_back(relogio.nsecsElapsed() / 1e6);
    }

    QList<QStringList> textos;
    const int colunas = grade.Modelo().columnCount();
    for (int r = 0; r < grade.Modelo().rowCount(); ++r) {
        QStringList linha;
        for (int col = 0; col < colunas; ++col)
            linha << grade.Modelo().index(r, col).data().toString();
        textos << linha;
    }
    ModeloNu modeloNu(textos, colunas);
    QTableView nua;
    nua.setModel(&modeloNu);
    nua.verticalHeader()->setDefaultSectionSize(24);
    nua.resize(1366, 700);
    nua.show();
    QApplication::processEvents();
    std::vector<double> tRolagem, tRolagemNua;
    for (int rodada = 0; rodada < 5; ++rodada) {
        tRolagem.push_back(RolaAteOFim({grade.VisaoEsquerda(), grade.VisaoDireita()},
                                       grade.VisaoDireita()->verticalScrollBar()));
        tRolagemNua.push_back(RolaAteOFim({&nua}, nua.verticalScrollBar()));
    }

    const double a = Mediana(tGrade), aNua = Mediana(tNua);
    const double b = Mediana(tCelula), b99 = Percentil(tCelula, 0.99), bNua = Mediana(tUpdate);
    const double rolagem = Mediana(tRolagem), rolagemNua = Mediana(tRolagemNua);
    std::printf("bench_grade: a phase of %d cows on a synthetic farm (control %lld)\n", Vacas, controle);
    std::printf("(a) phase asked for until the grid stands painted: %.1f ms (median of 7)\n", a);
    std::printf("    bare read of the same rows: %.1f ms\n", aNua);
    std::printf("(b) one edited cell saved: median %.2f ms, 99th percentile %.2f ms (300 saves)\n", b, b99);
    std::printf("    of which the batch-animal writer: %.2f ms a save on average\n", tGravador / 300.0);
    std::printf("    one bare autocommitted UPDATE of the row: median %.2f ms, 99th percentile %.2f ms\n", bNua,
                Percentil(tUpdate, 0.99));
    std::printf("(c) first to last row, a page at a time, both views painted: %.1f ms (median of 5)\n", rolagem);
    std::printf("    a bare table view over the same texts: %.1f ms\n", rolagemNua);
    std::printf("ratio grid ready / bare read: %.2f (target <= 5)\n", a / aNua);
    std::printf("ratio grid ready / 1 s: %.2f (target <= 1)\n", a / 1000.0);
    std::printf("ratio cell save / bare UPDATE: %.2f (target <= 15)\n", b / bNua);
    std::printf("ratio cell save median / 10 ms: %.2f (target <= 1)\n", b / 10.0);
    std::printf("ratio cell save 99th percentile / 10 ms: %.2f (target <= 1)\n", b99 / 10.0);
    std::printf("ratio scroll to the last row / 0.5 s: %.2f (target <= 1)\n", rolagem / 500.0);
    return 0;
}
