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
// Keys are taken from the tables' generators, and at the end every generator GEN_<TABLE>
// stands at or past the largest key of its table (the reference rows included), so that
// later inserts by the program never collide with them. The index statistics are recomputed at the end, as a restored farm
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
    bool tresRodadas = false;  // diagnoses in all three rounds (AcrescentaTresRodadas)
    bool atividades = false;   // the other protocol activities (AcrescentaAtividades)
};

// What AcrescentaAtividades changed.
struct TAtividades {
    int luteolises2 = 0;          // rows with a luteolysis 2 product
    int edff = 0;                 // rows with an EDFF product, RB or eCG
    int semImplante = 0;          // rows whose implant product was taken away
    int perdasAntecipadas = 0;    // removal status 'PA'
    int desconhecidas = 0;        // 'DE'
    int naoRetiradas = 0;         // 'NR'
    int iasComTouro = 0;          // conventional inseminations given a bull
};

// What AcrescentaTresRodadas added.
struct TTresRodadas {
    int segundas = 0;            // own round-2 diagnoses
    int terceiras = 0;           // own round-3 diagnoses
    int emOutraFase = 0;         // rounds recorded in another batch's phase for the cow's phase
    int refugos = 0;             // cull rows
    int semTouro = 0;            // rows whose bull was taken away
    int iasConvencionais = 0;
    QList<int> animaisSemOrigem; // keys of the animals without origin, batch by batch
};

struct TResumo {
    int estacao = 0;
    QList<int> animais;      // keys of the cows, in number order
    QList<int> setores;
    QList<int> lotes;        // in batch order
    QList<int> fases;        // batch by batch, phase by phase
    int linhas = 0;          // LOTEANIMAL rows
    int diagnosticos = 0;    // DIAGNOSTICOANIMAL rows
    TTresRodadas rodadas;    // with tresRodadas
    TAtividades atividades;  // with atividades
};

// Fills a farm database of the current schema whose reference rows are those of
// FazendaTeste::Banco (products 1-10, persons 1-20, composition 1, bulls 1-9, semen batches,
// model 12). Throws ErroBanco on failure, leaving nothing behind.
TResumo Constroi(Conexao& conexao, const TParametros& parametros);

// Builds a farm database file at `caminho` (an existing file is replaced): a farm database
// of the test fixture with its reference rows, filled by Constroi.
TResumo GravaArquivo(const QString& caminho, const TParametros& parametros);

// ---- Diagnoses in all three rounds, written straight by SQL on a farm that Constroi
// built with its first-round diagnoses. For the row k (ORDEM - 1) of every phase:
// - k % 10 == 3 is a cull row (VACAREFUGO 1); k % 17 == 5 loses its bull, semen batch and
//   inseminator (not inseminated);
// - round 2 (the phase's DTDIAGNOSTICODGII = DTIATF + 60) for k % 3 != 0, code
//   (k / 3) % 6 + 1; round 3 (DGIII = DTIATF + 90) for k % 4 == 1, code 5k % 6 + 1, with
//   the cyclicity 'S' when k % 8 == 1;
// - with two batches or more, round 2 of k % 7 == 2 and round 3 of k % 11 == 6 are
//   recorded instead in the first phase of the next batch (b + 1 mod B) on a row the
//   diagnosis created there (CADASTRADOPELODG 1), CDLOTEITEMORIGEM = the cow's phase,
//   NUMERODGORIGINAL = the round, code 2;
// - a pregnant diagnosis of k % 5 == 0 comes from the IATF (DIASGESTACAO = date - DTIATF,
//   PRENHADAIATF 1), of k % 5 == 1 from a conventional insemination on DTIATF + 21 (one
//   IACONVENCIONAL row per cow and phase), of any other k from the bull ("repasse");
// - the first phase of every batch gets three animals without origin, "SO<b+1>-1" (breed
//   1, category 2), "SO<b+1>-2" (no breed composition) and "SO<b+1>-3" (no category),
//   each with a row the diagnosis created, a pregnant round-1 diagnosis with
//   ANIMALSEMORIGEM 1 and ANIMAL.CDLOTEANIMALORIGEM pointing at that row.
// Runs in one transaction; Constroi calls it when `tresRodadas` is set.
TTresRodadas AcrescentaTresRodadas(Conexao& conexao, const TResumo& resumo);

// ---- The other activities of the protocol, for the activity summary, on the rows that
// Constroi built (not those a diagnosis created). Every phase gets its luteolysis 2 and
// follicular-development dates (DTIATF - 2). For the row k (ORDEM - 1) of every phase:
// - k % 4 == 0 gets a luteolysis 2 (product 5, dose 1);
// - k % 3 == 1 an EDFF product (6), k % 5 == 2 RB 1, k % 7 == 3 eCG 1;
// - k % 6 == 5 loses its implant product;
// - the removal status is 'PA' for k % 9 == 4, 'DE' for k % 9 == 7, 'NR' for k % 9 == 8.
// Conventional inseminations without a bull get one (1 + key % 9), a semen batch and an
// inseminator, but those whose key is a multiple of 4.
// Runs in one transaction; Constroi calls it, after AcrescentaTresRodadas, when
// `atividades` is set.
TAtividades AcrescentaAtividades(Conexao& conexao, const TResumo& resumo);

} // namespace FazendaSintetica
