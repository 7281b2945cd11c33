// Reading and writing 20,000 rows of 10 columns on an embedded database, the program's
// work next to its bare anchor, run in turns in the same rounds:
//   reading: a bare forward-only QSqlQuery read; the same rows into a data set
//            (TQueryDataSet::Abre), and into a data set shown by a QTableView;
//   writing: raw inserts through one prepared QSqlQuery in one transaction; the same
//            rows added to a data set and applied through the resolver.
// Memory: the peak resident size while each read runs, the heap a loaded data set keeps,
// next to the size of the raw data.
//
//     bench_dataset [rows] [rounds]      defaults 20000 and 7

#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FusoHorario.h"
#include "support/PastaDadosTemporaria.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

int Linhas = 20000;
int Rodadas = 7;

const QString Colunas = QStringLiteral("CDANIMAL, NUMERO, NOME, NASCIMENTO, PESO, ESCORE, CDFAZENDA, ATIVO, MOMENTO, OBSERVACAO");
const QString Consulta = QStringLiteral("SELECT ") + Colunas + QStringLiteral(" FROM ANIMAL ORDER BY CDANIMAL");
const QString Estrutura = QStringLiteral(
    "(CDANIMAL INTEGER NOT NULL PRIMARY KEY, NUMERO VARCHAR(20), NOME VARCHAR(60), "
    "NASCIMENTO DATE, PESO NUMERIC(15,2), ESCORE DOUBLE PRECISION, CDFAZENDA INTEGER, ATIVO \"BOOLEAN\", "
    "MOMENTO TIMESTAMP, OBSERVACAO VARCHAR(100))");

void CriaDados(Conexao& banco)
{
    banco.ExecutaDireto(QStringLiteral("CREATE DOMAIN \"BOOLEAN\" AS SMALLINT DEFAULT 0 NOT NULL"));
    banco.ExecutaDireto(QStringLiteral("CREATE TABLE ANIMAL ") + Estrutura);
    banco.ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ANIMAL VALUES (:I, 'BR' || :I, 'Vaca número ' || :I || ' do lote ' || MOD(:I, 40), "
        "DATEADD(MOD(:I, 3000) DAY TO DATE '2010-01-01'), 300 + MOD(:I, 200) + 0.25, MOD(:I, 50) / 10.0, "
        "MOD(:I, 7), MOD(:I, 2), DATEADD(:I SECOND TO TIMESTAMP '2024-01-01 00:00:00'), "
        "IIF(MOD(:I, 4) = 0, NULL, 'observação da matriz ' || :I)); "
        "I = I + 1; END END").arg(Linhas));
}

// The rows written by both kinds of writing: the values of the rows read, as they come.
std::vector<QVariantList> LeValores(Conexao& banco)
{
    std::vector<QVariantList> linhas;
    QSqlQuery q = banco.Consulta(Consulta);
    const int colunas = q.record().count();
    while (q.next()) {
        QVariantList valores;
        for (int c = 0; c < colunas; ++c)
            valores << q.value(c);
        linhas.push_back(std::move(valores));
    }
    return linhas;
}

// The size of the rows as the database holds them: integers 4 bytes, flags 2, dates 4,
// numbers and timestamps 8, a text one byte a character (ISO8859_1); nulls nothing.
size_t TamanhoBruto(const std::vector<QVariantList>& linhas)
{
    const int tamanhos[] = {4, -1, -1, 4, 8, 8, 4, 2, 8, -1};
    size_t bytes = 0;
    for (const QVariantList& linha : linhas)
        for (int c = 0; c < linha.size(); ++c)
            if (!linha.at(c).isNull())
                bytes += tamanhos[c] < 0 ? static_cast<size_t>(linha.at(c).toString().size())
                                         : static_cast<size_t>(tamanhos[c]);
    return bytes;
}

double Mediana(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos.empty() ? -1 : tempos[tempos.size() / 2];
}

double Mede(const std::function<void()>& passo)
{
    QElapsedTimer relogio;
    relogio.start();
    passo();
    return static_cast<double>(relogio.nsecsElapsed()) / 1e6;
}

// Resident memory in kB from /proc/self/status ("VmRSS" or "VmHWM").
long MemoriaKb(const char* campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak resident size the step adds to what the process holds before it, in MB; -1
// where the peak cannot be reset.
double PicoMemoria(const std::function<void()>& passo)
{
    malloc_trim(0);
    QFile limpa(QStringLiteral("/proc/self/clear_refs"));
    if (!limpa.open(QIODevice::WriteOnly) || limpa.write("5") != 1)
        return -1;
    limpa.close();
    const long antes = MemoriaKb("VmRSS");
    passo();
    return static_cast<double>(MemoriaKb("VmHWM") - antes) / 1024.0;
}

size_t HeapEmUso()
{
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char** argv)
{
    FixaFusoHorarioDoSistema();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        Linhas = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        Rodadas = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    PastaDadosTemporaria pasta;
    auto banco = pasta.CriaBanco(QStringLiteral("BENCH.FDB"));
    CriaDados(*banco);
    const std::vector<QVariantList> valores = LeValores(*banco);
    const size_t dados = TamanhoBruto(valores);

    long long controle = 0;
    auto leituraNua = [&] {
        QSqlQuery q = banco->Consulta(Consulta);
        const int colunas = q.record().count();
        while (q.next())
            for (int c = 0; c < colunas; ++c)
                controle += q.value(c).isNull() ? 0 : 1;
    };
    auto leituraConjunto = [&] {
        TQueryDataSet ds(banco.get(), Consulta, true);
        controle += ds.QuantidadeRegistros();
    };
    auto leituraGrade = [&] {
        TQueryDataSet ds(banco.get(), Consulta, true);
        ModeloConjuntoDados modelo(&ds);
        QTableView visao;
        visao.resize(1000, 700);
        visao.setModel(&modelo);
        visao.show();
        QApplication::processEvents();
        controle += modelo.rowCount();
    };

    // Each writing goes to a table of its own, created empty for it and dropped after.
    int tabelas = 0;
    auto novaTabela = [&] {
        // letters only: the update table is read from the statement as letters and '_'
        QString nome = QStringLiteral("ESCRITA_");
        for (int n = ++tabelas; n > 0; n /= 26)
            nome += QChar(u'A' + n % 26);
        banco->ExecutaDireto(QStringLiteral("CREATE TABLE ") + nome + u' ' + Estrutura);
        return nome;
    };
    auto descarta = [&](const QString& tabela) {
        controle += banco->Consulta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).next() ? 1 : 0;
        banco->ExecutaDireto(QStringLiteral("DROP TABLE ") + tabela);
    };
    auto escritaNua = [&] {
        const QString tabela = novaTabela();
        const double tempo = Mede([&] {
            banco->IniciaTransacao();
            {
                QSqlQuery q(banco->Database());
                q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(tabela, Colunas));
                for (const QVariantList& linha : valores) {
                    for (int c = 0; c < linha.size(); ++c)
                        q.bindValue(c, linha.at(c));
                    if (!q.exec())
                        throw Conexao::CriaErro(q.lastError(), q.lastQuery());
                }
            }
            banco->Confirma();
        });
        descarta(tabela);
        return tempo;
    };
    auto escritaResolvedor = [&] {
        const QString tabela = novaTabela();
        TQueryDataSet ds(banco.get(), QStringLiteral("SELECT %1 FROM %2").arg(Colunas, tabela), true);
        std::vector<Campo*> campos;
        for (int c = 0; c < ds.QuantidadeCampos(); ++c)
            campos.push_back(&ds.CampoEm(c));
        for (const QVariantList& linha : valores) {
            ds.Adiciona();
            for (int c = 0; c < linha.size(); ++c)
                campos[static_cast<size_t>(c)]->DefineValor(linha.at(c));
            ds.Posta();
        }
        const double tempo = Mede([&] { ds.AplicaAtualizacoes(); });
        descarta(tabela);
        return tempo;
    };

    // warm-up, then the rounds: every kind once a round, in turns
    leituraNua();
    leituraConjunto();
    leituraGrade();
    escritaNua();
    escritaResolvedor();
    std::vector<double> tNua, tConjunto, tGrade, tEscritaNua, tResolvedor;
    for (int r = 0; r < Rodadas; ++r) {
        tNua.push_back(Mede(leituraNua));
        tConjunto.push_back(Mede(leituraConjunto));
        tGrade.push_back(Mede(leituraGrade));
        tEscritaNua.push_back(escritaNua());
        tResolvedor.push_back(escritaResolvedor());
    }

    // memory
    const double picoNua = PicoMemoria(leituraNua);
    const double picoConjunto = PicoMemoria(leituraConjunto);
    malloc_trim(0);
    const size_t antes = HeapEmUso();
    auto ds = std::make_unique<TQueryDataSet>(banco.get(), Consulta, true);
    malloc_trim(0);
    const size_t depois = HeapEmUso();
    const size_t proprio = ds->BytesEmUso();
    const double heap = static_cast<double>(depois - antes);

    const double nua = Mediana(tNua), conjunto = Mediana(tConjunto), grade = Mediana(tGrade);
    const double escrita = Mediana(tEscritaNua), resolvedor = Mediana(tResolvedor);
    const double mb = static_cast<double>(dados) / 1e6;
    std::printf("bench_dataset: %d rows x 10 columns, median of %d interleaved rounds (control %lld)\n",
                ds->QuantidadeRegistros(), Rodadas, controle);
    std::printf("reading\n");
    std::printf("  bare QSqlQuery forward-only read     %8.1f ms\n", nua);
    std::printf("  data set (TQueryDataSet::Abre)       %8.1f ms   %.2fx the bare read\n", conjunto, conjunto / nua);
    std::printf("  data set + model + QTableView shown  %8.1f ms   %.2fx the bare read\n", grade, grade / nua);
    std::printf("writing %d new rows\n", Linhas);
    std::printf("  raw prepared inserts, one transaction %7.1f ms\n", escrita);
    std::printf("  data set applied through the resolver %7.1f ms   %.2fx the raw inserts\n", resolvedor,
                resolvedor / escrita);
    std::printf("memory\n");
    std::printf("  raw data size                        %8.2f MB\n", mb);
    std::printf("  peak resident size, bare read         %7.2f MB\n", picoNua);
    std::printf("  peak resident size, data set read     %7.2f MB   %.2fx the raw data\n", picoConjunto,
                picoConjunto / mb);
    std::printf("  heap kept by the loaded data set     %8.2f MB   %.2fx the raw data\n", heap / 1e6, heap / 1e6 / mb);
    std::printf("  bytes the store counts for itself    %8.2f MB   %.2fx the raw data\n",
                static_cast<double>(proprio) / 1e6, static_cast<double>(proprio) / 1e6 / mb);
    std::printf("ratio data set read / bare read: %.2f (target <= 1.2)\n", conjunto / nua);
    std::printf("ratio bulk apply / raw prepared inserts: %.2f (target <= 1.5)\n", resolvedor / escrita);
    return 0;
}
