#pragma once

// A synthetic farm for benchmarks and tests that need volume: N cows, B batches of P phases
// each, K cows in every phase with their step values, inseminations and diagnoses. The
// same parameters always build the same rows (a fixed pseudo-random sequence seeded by
// `semente`). Everything is inserted with a few prepared statements inside one transaction.
//
// Shape of what is built, so that callers can count on it:
// - the cows get the numbers "1", "2", ... "N" (category 1 to 4, breed composition 1);
// - batch b (0-based) of the season is named "Lote NNN" (b + 1, three digits), sector
//   1 + b % sectors, acronym "L<b+1>";
// - phase p (ORDEM p + 1) of batch b inseminates on inicio + 7 * b + 40 * p, with the implant
//   10 days, luteolysis 1 three days, the removal two days and the ovulation stimulus
//   two days before; the model is 12;
// - phase p of batch b holds K consecutive cows taken from the herd, starting at cow
//   (b * K) mod N for p = 0; the later phases of a batch carry over the cows of the previous
//   one (same cows, CDLOTEITEMORIGEM set, previous rows flagged carried over); every row
//   has a bull (1 to 9), semen batch, inseminator, technician, implant responsible and
//   score;
// - every phase gets one diagnosis header with the first round on DTIATF + 30 and one
//   diagnosis a cow (about half pregnant, code 1, the others empty, code 4), unless
//   `comDiagnosticos` is false;
// - persons 1 to 20 get the role ((i - 1) % 5) + 1 when they have none; sectors are created.
//
// Keys are taken from the tables' generators, so that later inserts by the program never
// collide with them. The index statistics are recomputed at the end, as a restored farm
// database has them.

#include <QDate>
#include <QList>
#include <QString>

class Conexao;

namespace FazendaSintetica {

struct TParametros {
    int animais = 1000;      // N
    int lotes = 10;          // B
    int fasesPorLote = 3;    // P
    int vacasPorFase = 50;   // K (at most N)
    int setores = 3;
    bool comDiagnosticos = true;
    quint32 semente = 1;
    QDate inicio = QDate(2024, 9, 2);
    int estacao = 0;         // 0: a season "Sintética" is created
};

struct TResumo {
    int estacao = 0;
    QList<int> animais;      // keys of the cows, in number order
    QList<int> setores;
    QList<int> lotes;        // in batch order
    QList<int> fases;        // batch by batch, phase by phase
    int linhas = 0;          // LOTEANIMAL rows
    int diagnosticos = 0;    // DIAGNOSTICOANIMAL rows
};

// Fills a farm database of the current schema whose reference rows are those of
// FazendaTeste::Banco (products 1-10, persons 1-20, composition 1, bulls 1-9, semen batches,
// model 12). Throws ErroBanco on failure, leaving nothing behind.
TResumo Constroi(Conexao& conexao, const TParametros& parametros);

// Builds a farm database file at `caminho` (an existing file is replaced): a farm database
// of the test fixture with its reference rows, filled by Constroi.
TResumo GravaArquivo(const QString& caminho, const TParametros& parametros);

} // namespace FazendaSintetica
