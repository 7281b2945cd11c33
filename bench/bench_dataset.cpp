// Loading 20,000 rows of 10 columns from an embedded database: a bare forward-only
// QSqlQuery read, the same rows into a data set, and into a data set shown by a
// QTableView through its model. Prints the median times and the memory the rows take
// next to the size of the raw data.

#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/FusoHorario.h"
#include "support/PastaDadosTemporaria.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

constexpr int Linhas = 20000;
constexpr int Repeticoes = 7;
const QString Consulta = QStringLiteral(
    "SELECT CDANIMAL, NUMERO, NOME, NASCIMENTO, PESO, ESCORE, CDFAZENDA, ATIVO, MOMENTO, OBSERVACAO "
    "FROM ANIMAL ORDER BY CDANIMAL");

void CriaDados(Conexao& banco)
{
    banco.ExecutaDireto(QStringLiteral("CREATE DOMAIN \"BOOLEAN\" AS SMALLINT DEFAULT 0 NOT NULL"));
    banco.ExecutaDireto(QStringLiteral(
        "CREATE TABLE ANIMAL (CDANIMAL INTEGER NOT NULL PRIMARY KEY, NUMERO VARCHAR(20), NOME VARCHAR(60), "
        "NASCIMENTO DATE, PESO NUMERIC(15,2), ESCORE DOUBLE PRECISION, CDFAZENDA INTEGER, ATIVO \"BOOLEAN\", "
        "MOMENTO TIMESTAMP, OBSERVACAO VARCHAR(100))"));
    banco.ExecutaDireto(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO ANIMAL VALUES (:I, 'BR' || :I, 'Vaca número ' || :I || ' do lote ' || MOD(:I, 40), "
        "DATEADD(MOD(:I, 3000) DAY TO DATE '2010-01-01'), 300 + MOD(:I, 200) + 0.25, MOD(:I, 50) / 10.0, "
        "MOD(:I, 7), MOD(:I, 2), DATEADD(:I SECOND TO TIMESTAMP '2024-01-01 00:00:00'), "
        "IIF(MOD(:I, 4) = 0, NULL, 'observação da matriz ' || :I)); "
        "I = I + 1; END END").arg(Linhas));
}

// The size of the rows as the database holds them: integers 4 bytes, flags 2, dates 4,
// numbers and timestamps 8, a text one byte a character (ISO8859_1); nulls nothing.
size_t TamanhoBruto(Conexao& banco)
{
    size_t bytes = 0;
    QSqlQuery q = banco.Consulta(Consulta);
    const int colunas = q.record().count();
    const int tamanhos[] = {4, -1, -1, 4, 8, 8, 4, 2, 8, -1};
    while (q.next()) {
        for (int c = 0; c < colunas; ++c) {
            const QVariant v = q.value(c);
            if (v.isNull())
                continue;
            bytes += tamanhos[c] < 0 ? static_cast<size_t>(v.toString().size()) : static_cast<size_t>(tamanhos[c]);
        }
    }
    return bytes;
}

double Mediana(const std::function<void()>& passo)
{
    passo();  // warm-up
    std::vector<double> tempos;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        passo();
        tempos.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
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
    PastaDadosTemporaria pasta;
    auto banco = pasta.CriaBanco(QStringLiteral("BENCH.FDB"));
    CriaDados(*banco);

    long long controle = 0;
    const double bruto = Mediana([&] {
        QSqlQuery q = banco->Consulta(Consulta);
        const int colunas = q.record().count();
        while (q.next())
            for (int c = 0; c < colunas; ++c)
                controle += q.value(c).isNull() ? 0 : 1;
    });

    const double conjunto = Mediana([&] {
        TQueryDataSet ds(banco.get(), Consulta, true);
        controle += ds.QuantidadeRegistros();
    });

    const double grade = Mediana([&] {
        TQueryDataSet ds(banco.get(), Consulta, true);
        ModeloConjuntoDados modelo(&ds);
        QTableView visao;
        visao.resize(1000, 700);
        visao.setModel(&modelo);
        visao.show();
        QApplication::processEvents();
        controle += modelo.rowCount();
    });

    // memory: the heap the loaded rows keep, and what the data set counts for itself
    malloc_trim(0);
    const size_t antes = HeapEmUso();
    auto ds = std::make_unique<TQueryDataSet>(banco.get(), Consulta, true);
    malloc_trim(0);
    const size_t depois = HeapEmUso();
    const size_t proprio = ds->BytesEmUso();
    const size_t dados = TamanhoBruto(*banco);
    const double heap = static_cast<double>(depois - antes);

    std::printf("bench_dataset: %d rows x 10 columns, median of %d runs (control %lld)\n", ds->QuantidadeRegistros(),
                Repeticoes, controle);
    std::printf("  bare QSqlQuery forward-only read   %8.1f ms\n", bruto);
    std::printf("  data set (TQueryDataSet::Abre)      %8.1f ms   %.2fx the bare read\n", conjunto, conjunto / bruto);
    std::printf("  data set + model + QTableView shown %8.1f ms   %.2fx the bare read\n", grade, grade / bruto);
    std::printf("  raw data size                       %8.2f MB\n", static_cast<double>(dados) / 1e6);
    std::printf("  heap kept by the loaded data set    %8.2f MB   %.2fx the raw data\n", heap / 1e6,
                heap / static_cast<double>(dados));
    std::printf("  bytes the store counts for itself   %8.2f MB   %.2fx the raw data\n",
                static_cast<double>(proprio) / 1e6, static_cast<double>(proprio) / static_cast<double>(dados));
    return 0;
}
