// The cow grid of a phase on a synthetic farm, each measure next to the bare form of the
// same work timed to the same end:
//   (a) a phase of 2,000 cows asked for until the grid stands painted, next to the bare
//       read of the same rows (a forward-only query reading every value) put into a plain
//       model and painted in two bare table views of the grid's geometry;
//   (b) saving one edited cell (the whole cell save: checks, the row and its animal in one
//       transaction), median and 99th percentile, next to one bare autocommitted UPDATE of
//       the same row;
//   (c) scrolling from the first to the last row a page at a time with both sides painted,
//       on phases of 2,000 and 10,000 cows, next to two bare table views of the same
//       geometry (the same columns shown, at the same widths and row height) over a plain
//       model holding the same texts, ticks and alignments; the time per row at both
//       sizes tells whether a cost grows faster than the rows.
// Rounds interleave the program and its anchor in one process; figures are medians.
//
//     bench_grade [cows for (a) and (b)] [sizes for (c), comma-separated]
//     defaults 2000 and 2000,10000

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "core/db/Conexao.h"
#include "core/dominio/CamposPorManejo.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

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

// A cell as the bare views show it.
struct TCelulaNua {
    QString texto;
    QVariant marca;      // Qt::CheckState, or invalid
    QVariant alinhamento;
};

// The anchor's model: a plain table of cells held in memory.
class ModeloNu : public QAbstractTableModel {
public:
    ModeloNu(std::vector<std::vector<TCelulaNua>> linhas, int colunas) : m_linhas(std::move(linhas)), m_colunas(colunas) {}
    int rowCount(const QModelIndex& = {}) const override { return int(m_linhas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return m_colunas; }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        const auto& linha = m_linhas[std::size_t(i.row())];
        if (std::size_t(i.column()) >= linha.size())
            return {};
        const TCelulaNua& c = linha[std::size_t(i.column())];
        switch (papel) {
        case Qt::DisplayRole: return c.texto;
        case Qt::CheckStateRole: return c.marca;
        case Qt::TextAlignmentRole: return c.alinhamento;
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return QAbstractTableModel::flags(i) | Qt::ItemIsUserCheckable;
    }

private:
    std::vector<std::vector<TCelulaNua>> m_linhas;
    int m_colunas;
};

// Two bare table views standing where the grid's two sides stand, each showing the columns
// its counterpart shows at the same widths, the same row height and header height.
class GradeNua : public QWidget {
public:
    GradeNua(QAbstractItemModel& modelo, TGradeLoteAnimal& grade)
    {
        resize(grade.size());
        TVisaoGradeLoteAnimal* origens[2] = {grade.VisaoEsquerda(), grade.VisaoDireita()};
        for (int lado = 0; lado < 2; ++lado) {
            TVisaoGradeLoteAnimal* origem = origens[lado];
            auto* v = new QTableView(this);
            v->setModel(&modelo);
            v->setWordWrap(false);
            v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            v->verticalHeader()->setDefaultSectionSize(origem->verticalHeader()->defaultSectionSize());
            v->verticalHeader()->setVisible(origem->verticalHeader()->isVisible());
            v->verticalHeader()->setFixedWidth(origem->verticalHeader()->width());
            v->horizontalHeader()->setFixedHeight(origem->horizontalHeader()->height());
            v->setHorizontalScrollBarPolicy(origem->horizontalScrollBarPolicy());
            v->setVerticalScrollBarPolicy(origem->verticalScrollBarPolicy());
            for (int c = 0; c < modelo.columnCount(); ++c) {
                v->setColumnHidden(c, origem->isColumnHidden(c));
                v->setColumnWidth(c, origem->columnWidth(c));
            }
            v->setGeometry(origem->geometry());
            visoes[lado] = v;
        }
    }
    QTableView* visoes[2] = {nullptr, nullptr};
};

// First to last row a page at a time; every view is painted at each page.
double RolaAteOFim(const QList<QAbstractItemView*>& visoes, QScrollBar* barra)
{
    QElapsedTimer relogio;
    relogio.start();
    for (int v = 0;; v = std::min(barra->maximum(), v + barra->pageStep())) {
        for (QAbstractItemView* visao : visoes)
            visao->verticalScrollBar()->setValue(v);
        for (QAbstractItemView* visao : visoes)
            visao->viewport()->repaint();
        if (v >= barra->maximum())
            break;
    }
    const double ms = relogio.nsecsElapsed() / 1e6;
    for (QAbstractItemView* visao : visoes)
        visao->verticalScrollBar()->setValue(0);
    return ms;
}

// The grid's cells copied into plain cells.
std::vector<std::vector<TCelulaNua>> CelulasDaGrade(const QAbstractItemModel& modelo)
{
    std::vector<std::vector<TCelulaNua>> linhas(std::size_t(modelo.rowCount()));
    const int colunas = modelo.columnCount();
    for (int r = 0; r < modelo.rowCount(); ++r) {
        auto& linha = linhas[std::size_t(r)];
        linha.reserve(std::size_t(colunas));
        for (int c = 0; c < colunas; ++c) {
            const QModelIndex i = modelo.index(r, c);
            linha.push_back({i.data(Qt::DisplayRole).toString(), i.data(Qt::CheckStateRole), i.data(Qt::TextAlignmentRole)});
        }
    }
    return linhas;
}

struct TFazendaGrade {
    FazendaTeste::Banco banco;
    int fase = 0;
    int vacas = 0;
};

std::unique_ptr<TFazendaGrade> CriaFazenda(int vacas)
{
    auto f = std::make_unique<TFazendaGrade>();
    FazendaSintetica::TParametros p;
    p.animais = vacas;
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = vacas;
    f->fase = FazendaSintetica::Constroi(f->banco.C(), p).fases.first();
    f->vacas = vacas;
    return f;
}

QList<int> Tamanhos(const char* texto)
{
    QList<int> tamanhos;
    for (const QString& parte : QString::fromLocal8Bit(texto).split(u',', Qt::SkipEmptyParts))
        if (const int n = parte.toInt(); n > 0)
            tamanhos << n;
    return tamanhos;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ServicoMensagensRoteirizado mensagens;
    CarregaCamposPorManejo();
    const int vacasAB = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QList<int> tamanhos = argc > 2 ? Tamanhos(argv[2]) : QList<int>{2000, 10000};
    if (tamanhos.isEmpty())
        tamanhos = {2000, 10000};

    long long controle = 0;
    double a = 0, aNua = 0, b = 0, b99 = 0, bNua = 0, b99Nua = 0, tGravador = 0;
    int linhasA = 0, saves = 0;
    {
        auto fazenda = CriaFazenda(vacasAB);
        Conexao& c = fazenda->banco.C();
        const int fase = fazenda->fase;
        const QString leituraNua = QStringLiteral(
            "SELECT LA.*, A.IDENTIFICACAOELETRONICA, A.NUMERO, A.DTNASCIMENTO, A.CDCOMPOSICAORACIAL, A.NUMEROORDENADO "
            "FROM LOTEANIMAL LA LEFT JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = :F "
            "ORDER BY COALESCE(LA.ORDEM, 99999)");

        // (a) the phase opened, next to the bare read shown in bare views
        std::vector<double> tGrade, tNua;
        for (int rodada = 0; rodada < 7; ++rodada) {
            QElapsedTimer relogio;
            relogio.start();
            TGradeLoteAnimal grade(c, fase);
            grade.resize(1366, 700);
            grade.show();
            grade.VisaoEsquerda()->viewport()->repaint();
            grade.VisaoDireita()->viewport()->repaint();
            QApplication::processEvents();
            tGrade.push_back(relogio.nsecsElapsed() / 1e6);
            linhasA = grade.Modelo().rowCount();
            controle += linhasA;

            relogio.restart();
            {
                QSqlQuery q = c.Consulta(leituraNua, {{QStringLiteral("F"), fase}});
                const int colunas = q.record().count();
                std::vector<std::vector<TCelulaNua>> linhas;
                while (q.next()) {
                    std::vector<TCelulaNua> linha(static_cast<std::size_t>(colunas));
                    for (int i = 0; i < colunas; ++i)
                        linha[std::size_t(i)].texto = q.value(i).toString();
                    linhas.push_back(std::move(linha));
                }
                controle += qint64(linhas.size());
                ModeloNu modelo(std::move(linhas), grade.Modelo().columnCount());
                GradeNua nua(modelo, grade);
                nua.show();
                for (QTableView* v : nua.visoes)
                    v->viewport()->repaint();
                QApplication::processEvents();
                tNua.push_back(relogio.nsecsElapsed() / 1e6);
            }
            QApplication::processEvents();
        }
        a = Mediana(tGrade);
        aNua = Mediana(tNua);

        // (b) one edited cell saved, next to one bare UPDATE of the row
        TGradeLoteAnimal grade(c, fase);
        grade.resize(1366, 700);
        grade.show();
        QApplication::processEvents();
        TMotorGradeLoteAnimal& motor = grade.Motor();
        // The share of the batch-animal writer in each save, for the figures.
        auto gravador = motor.GravaLoteAnimal;
        motor.GravaLoteAnimal = [&](Conexao& cx, int f, int l, int e, const TArrayOfParametroGravacao& pr,
                                    TEnumTipoAcaoCadastroAnimal acao, TEnumTipoAcaoCrud crud) {
            QElapsedTimer r;
            r.start();
            gravador(cx, f, l, e, pr, acao, crud);
            tGravador += r.nsecsElapsed() / 1e6;
        };
        std::vector<double> tCelula, tUpdate;
        saves = 300;
        for (int i = 0; i < saves; ++i) {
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
        b = Mediana(tCelula);
        b99 = Percentil(tCelula, 0.99);
        bNua = Mediana(tUpdate);
        b99Nua = Percentil(tUpdate, 0.99);
    }

    // (c) the scrolling, at each size
    struct TRolagem {
        int vacas = 0, linhas = 0;
        double grade = 0, nua = 0;
    };
    QList<TRolagem> rolagens;
    for (int vacas : tamanhos) {
        auto fazenda = CriaFazenda(vacas);
        TGradeLoteAnimal grade(fazenda->banco.C(), fazenda->fase);
        grade.resize(1366, 700);
        grade.show();
        QApplication::processEvents();
        ModeloNu modeloNu(CelulasDaGrade(grade.Modelo()), grade.Modelo().columnCount());
        GradeNua nua(modeloNu, grade);
        nua.show();
        QApplication::processEvents();
        std::vector<double> tRolagem, tRolagemNua;
        for (int rodada = 0; rodada < 5; ++rodada) {
            tRolagem.push_back(RolaAteOFim({grade.VisaoEsquerda(), grade.VisaoDireita()},
                                           grade.VisaoDireita()->verticalScrollBar()));
            tRolagemNua.push_back(RolaAteOFim({nua.visoes[0], nua.visoes[1]}, nua.visoes[1]->verticalScrollBar()));
            QApplication::processEvents();
        }
        rolagens.append({vacas, grade.Modelo().rowCount(), Mediana(tRolagem), Mediana(tRolagemNua)});
        controle += grade.Modelo().rowCount() + modeloNu.rowCount();
    }

    std::printf("bench_grade: phases of a synthetic farm (control %lld)\n", controle);
    std::printf("(a) a phase of %d cows (%d rows) asked for until the grid stands painted: %.1f ms (median of 7)\n", vacasAB,
                linhasA, a);
    std::printf("    bare read of the same rows into a plain model, painted in two bare views: %.1f ms\n", aNua);
    std::printf("(b) one edited cell saved: median %.2f ms, 99th percentile %.2f ms (%d saves)\n", b, b99, saves);
    std::printf("    of which the batch-animal writer: %.2f ms a save on average\n", tGravador / saves);
    std::printf("    one bare autocommitted UPDATE of the row: median %.2f ms, 99th percentile %.2f ms\n", bNua, b99Nua);
    std::printf("(c) first to last row, a page at a time, both sides painted (median of 5):\n");
    for (const TRolagem& r : rolagens)
        std::printf("    %6d rows: grid %.1f ms (%.3f ms a row), bare views %.1f ms (%.3f ms a row)\n", r.linhas, r.grade,
                    r.grade / r.linhas, r.nua, r.nua / r.linhas);
    // Linear: the time a row takes at the largest size against the smallest, the grid's
    // growth over the bare views' own.
    double crescimento = 1, crescimentoNu = 1;
    if (rolagens.size() >= 2) {
        const TRolagem& p = rolagens.first();
        const TRolagem& u = rolagens.last();
        crescimento = (u.grade / u.linhas) / (p.grade / p.linhas);
        crescimentoNu = (u.nua / u.linhas) / (p.nua / p.linhas);
        std::printf("    time a row at %d against %d cows: grid %.2f, bare views %.2f\n", u.vacas, p.vacas, crescimento,
                    crescimentoNu);
    }
    std::printf("ratio grid ready / bare read shown: %.2f (target <= 5)\n", a / aNua);
    std::printf("ratio grid ready / 1 s: %.2f (target <= 1)\n", a / 1000.0);
    std::printf("ratio cell save / bare UPDATE: %.2f (target <= 15)\n", b / bNua);
    std::printf("ratio cell save median / 10 ms: %.2f (target <= 1)\n", b / 10.0);
    std::printf("ratio cell save 99th percentile / 10 ms: %.2f (target <= 1)\n", b99 / 10.0);
    for (const TRolagem& r : rolagens)
        std::printf("ratio scroll first to last row, %d cows / bare views: %.2f (target <= 1.1)\n", r.vacas, r.grade / r.nua);
    if (rolagens.size() >= 2)
        std::printf("ratio growth of the time a row %d / %d cows, grid / bare views: %.2f (target <= 1.1)\n",
                    rolagens.last().vacas, rolagens.first().vacas, crescimento / crescimentoNu);
    return 0;
}
