/*
 * Fills an empty-ish farm database with a made-up season of batches, phases and cow rows, drawn
 * from a seeded random sequence so that the same parameters give the same farm. The base farm is
 * committed first. The optional passes for three diagnosis rounds and for the other activities
 * then read it back from the tables, each in a transaction of its own, and vary rows by position
 * instead of by chance. The rounds go before the activities, because the second pass gives bulls
 * to inseminations the first one inserts. Generators and index statistics are brought up to date
 * last, when all rows are in. The result can also be saved as a database file.
 */
#include "FazendaSintetica.h"

#include "FazendaTeste.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"

#include <QFile>
#include <algorithm>
#include <random>

namespace FazendaSintetica {

namespace {

// A block of `quantidade` new keys of the generator GEN_<tabela>, above every key the
// table holds already (some tables come with rows the generator never gave); returns the first.
int ReservaChaves(Conexao& c, const char* tabela, int quantidade)
{
    // An empty request leaves the generator alone; the 0 returned is not a usable key, so callers
    // must insert nothing in that case, as their loops over the same count do.
    if (quantidade <= 0)
        return 0;
    // The table name alone decides the generator, GEN_ plus the name, and the key column, CD plus
    // the name, so this works only for tables that follow both patterns.
    const QString t = QLatin1String(tabela);
    // GEN_ID with a step of 0 reads the generator without moving it.
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT COALESCE(MAX(CD%1), 0), GEN_ID(GEN_%1, 0) FROM %1").arg(t));
    const qint64 maior = q.next() ? q.value(0).toLongLong() : 0;
    const qint64 atual = q.value(1).toLongLong();
    // The step also covers the gap up to the largest key. With a largest key of 20, the generator
    // at 5 and 3 keys wanted, it is 3 + 15 = 18; with the generator already at 20 or more it is
    // just 3.
    const qint64 passo = quantidade + std::max<qint64>(0, maior - atual);
    q = c.Consulta(QStringLiteral("SELECT GEN_ID(GEN_%1, %2) FROM RDB$DATABASE").arg(t).arg(passo));
    q.next();
    // The generator now stands on the last key of the block: 5 + 18 = 23 gives 21 as the first,
    // and the caller counts up through 21, 22 and 23 itself.
    return int(q.value(0).toLongLong()) - quantidade + 1;
}

// Reads the bytes as Latin-1, so it suits plain ASCII text such as SQL and binding names; text
// with accents goes through QStringLiteral instead.
QString S(const char* texto) { return QString::fromLatin1(texto); }

// Every generator GEN_<TABLE> of a table keyed by one column is brought past the largest
// key the table holds (the reference rows are inserted with keys of their own), so that
// the program's next key never repeats one. Names come from the catalogue, not from outside.
void AvancaGeradores(Conexao& c)
{
    struct Gerador {
        QString nome, tabela, coluna;
    };
    QList<Gerador> geradores;
    {
        // A primary key has one index segment for each column, so COUNT(*) = 1 keeps the tables
        // keyed by a single column, and MIN merely names that column inside the GROUP BY.
        QSqlQuery q = c.Consulta(S(
            "SELECT TRIM(G.RDB$GENERATOR_NAME), TRIM(R.RDB$RELATION_NAME), TRIM(MIN(S.RDB$FIELD_NAME)) "
            "FROM RDB$GENERATORS G "
            "JOIN RDB$RELATION_CONSTRAINTS R ON R.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            " AND 'GEN_' || TRIM(R.RDB$RELATION_NAME) = TRIM(G.RDB$GENERATOR_NAME) "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = R.RDB$INDEX_NAME "
            "WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0 "
            "GROUP BY 1, 2 HAVING COUNT(*) = 1"));
        while (q.next())
            geradores.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    for (const Gerador& g : geradores) {
        // Names are quoted because they come from the catalogue exactly as stored. COALESCE turns
        // the null maximum of an empty table into 0, which leaves its generator where it is.
        QSqlQuery q = c.Consulta(QStringLiteral("SELECT COALESCE(MAX(\"%1\"), 0), GEN_ID(\"%2\", 0) FROM \"%3\"")
                                     .arg(g.coluna, g.nome, g.tabela));
        if (!q.next())
            continue;
        const qint64 maior = q.value(0).toLongLong();
        const qint64 atual = q.value(1).toLongLong();
        // Generators only move up: one at 12 with a largest key of 20 gets a step of 8, while one
        // already past its table's keys is not touched, since lowering it would hand out keys
        // again.
        if (maior > atual)
            c.Consulta(QStringLiteral("SELECT GEN_ID(\"%1\", %2) FROM RDB$DATABASE").arg(g.nome).arg(maior - atual))
                .next();
    }
}

} // namespace

// The order of the random draws is part of the result: adding, removing or moving one changes
// every value drawn after it for the same seed, and with it the farm that tests may count on.
TResumo Constroi(Conexao& c, const TParametros& p)
{
    // A phase takes consecutive cows and wraps round at the end of the herd, so with more cows per
    // phase than animals the same cow would enter one phase twice.
    Q_ASSERT(p.vacasPorFase <= p.animais);
    // The standard fixes the sequence of mt19937 for a given seed. The plain remainder keeps it
    // the same on every library, which std::uniform_int_distribution would not promise.
    std::mt19937 sorteio(p.semente);
    auto sorteia = [&](int n) { return int(sorteio() % quint32(n)); };

    TResumo r;
    TransacaoGuard transacao(c);
    Conexao::ComandosPreparados cmd(c);

    // Roles for the persons that have none.
    {
        // Only persons without a role are touched, so roles set up beforehand stay. The role
        // cycles through 1 to 5 by key: person 4, 9, 14 or 19 gets role 4, and 5, 10, 15 or 20
        // gets role 5, the same persons drawn below as inseminators and technicians.
        QSqlQuery q = c.Consulta(S("SELECT P.CDPESSOA FROM PESSOA P WHERE P.CDPESSOA BETWEEN 1 AND 20 AND NOT EXISTS "
                                   "(SELECT 1 FROM PESSOAPERFIL F WHERE F.CDPESSOA = P.CDPESSOA) ORDER BY 1"));
        QList<int> pessoas;
        while (q.next())
            pessoas.append(q.value(0).toInt());
        int chave = ReservaChaves(c, "PESSOAPERFIL", int(pessoas.size()));
        for (int pessoa : pessoas)
            cmd.Executa(S("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:C, :P, :F)"),
                        {{S("C"), chave++}, {S("P"), pessoa}, {S("F"), (pessoa - 1) % 5 + 1}});
    }

    // A season given by the caller is used as it is, with no insert; 0 asks for a new one, whose
    // order number is its own key.
    r.estacao = p.estacao;
    if (r.estacao == 0) {
        r.estacao = ReservaChaves(c, "ESTACAO", 1);
        cmd.Executa(S("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (:C, :N, :C)"),
                    {{S("C"), r.estacao}, {S("N"), QStringLiteral("Sintética %1").arg(r.estacao)}});
    }

    // With no sectors nothing is reserved or inserted, and the batches below get a null sector.
    int chave = ReservaChaves(c, "SETOR", p.setores);
    for (int i = 0; i < p.setores; ++i) {
        r.setores.append(chave);
        cmd.Executa(S("INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (:C, 1, :N, 1)"),
                    {{S("C"), chave}, {S("N"), QStringLiteral("Setor %1").arg(i + 1)}});
        ++chave;
    }

    chave = ReservaChaves(c, "ANIMAL", p.animais);
    // Kept by position in the herd, so that a cow's rows in the phases repeat the type written on
    // her animal record.
    QList<int> categoria(p.animais);
    for (int i = 0; i < p.animais; ++i) {
        categoria[i] = 1 + sorteia(4);
        r.animais.append(chave);
        // The visible number is the position from 1, not the key, which depends on what the table
        // held before. Birth dates fall between 700 and 2699 days before the start.
        cmd.Executa(S("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, CDCOMPOSICAORACIAL, DTNASCIMENTO) "
                      "VALUES (:C, 1, :N, :T, 1, :D)"),
                    {{S("C"), chave},
                     {S("N"), QString::number(i + 1)},
                     {S("T"), categoria[i]},
                     {S("D"), p.inicio.addDays(-700 - sorteia(2000))}});
        ++chave;
    }

    const int totalFases = p.lotes * p.fasesPorLote;
    // All keys are reserved up front and counted in memory, so these totals must match the loops
    // below exactly. Two batches of one phase with 200 cows take 2 phase keys and 400 row keys,
    // and as many links and diagnoses as rows.
    const int totalLinhas = totalFases * p.vacasPorFase;
    int chaveLote = ReservaChaves(c, "LOTE", p.lotes);
    int chaveFase = ReservaChaves(c, "LOTEITEM", totalFases);
    int chaveLinha = ReservaChaves(c, "LOTEANIMAL", totalLinhas);
    int chaveCabecalho = p.comDiagnosticos ? ReservaChaves(c, "LOTEITEMDIAGNOSTICO", totalFases) : 0;
    int chaveVinculo = p.comDiagnosticos ? ReservaChaves(c, "LOTEITEMDIAGNOSTICOANIMAL", totalLinhas) : 0;
    int chaveDiagnostico = p.comDiagnosticos ? ReservaChaves(c, "DIAGNOSTICOANIMAL", totalLinhas) : 0;
    const int partidas[] = {3, 44, 45, 81};

    for (int b = 0; b < p.lotes; ++b) {
        const int lote = chaveLote++;
        r.lotes.append(lote);
        cmd.Executa(S("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO, CDSETOR, SIGLA) "
                      "VALUES (:C, 1, :N, :E, :S, :G)"),
                    {{S("C"), lote},
                     {S("N"), QStringLiteral("Lote %1").arg(b + 1, 3, 10, QLatin1Char('0'))},
                     {S("E"), r.estacao},
                     {S("S"), p.setores > 0 ? QVariant(r.setores.at(b % p.setores)) : QVariant()},
                     {S("G"), QStringLiteral("L%1").arg(b + 1)}});
        // Each batch starts where the one before stopped, modulo the herd. With 420 animals and
        // 200 cows per phase, batch 1 takes cows 1 to 200, batch 2 takes 201 to 400, and batch 3
        // takes 401 to 420 and then 1 to 180.
        const int primeira = (b * p.vacasPorFase) % p.animais;
        // Starts again at 0 for each batch, so that a first phase has no origin and an origin
        // never points into another batch.
        int faseAnterior = 0;
        for (int f = 0; f < p.fasesPorLote; ++f) {
            const int fase = chaveFase++;
            r.fases.append(fase);
            // Batches are a week apart and the phases of one batch 40 days apart. Since the
            // implant is 10 days before the insemination and the diagnosis 30 days after it, a
            // phase is diagnosed on the day the next one starts.
            const QDate iatf = p.inicio.addDays(7 * b + 40 * f);
            // Inseminator, technician and bull are drawn once and shared by the phase and its
            // cows; the semen batch is drawn again for each cow, so rows can differ from their
            // phase in it.
            const int inseminador = 4 + 5 * sorteia(4);
            const int tecnico = 5 + 5 * sorteia(4);
            const int touro = 1 + sorteia(9);
            // The steps are set back from the insemination date: implant on day -10, luteolysis on
            // day -3, ovulation stimulus and removal both on day -2.
            cmd.Executa(
                S("INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
                  "CDTIPOANIMAL, CDSITUACAOANIMAL, DTNASCIMENTO, DTIMPLANTE, CDPRODUTOIMPLANTE, CDRESPONSAVELIMPLANTE, "
                  "USOIMPLANTE, DTLUTEOLISE1, CDPRODUTOLUTEOLISE1, DOSELUTEOLISE1, DTESTIMULOOVULATORIO, "
                  "CDPRODUTOESTIMULOOVULATORIO, DOSEESTIMULOOVULATORIO, DTRETIRADA, CDRESPONSAVELRETIRADA, "
                  "STATUSIMPLANTERETIRADA, DTIATF, CDREPRODUTORIATF, CDPARTIDASEMENIATF, CDINSEMINADORIATF, "
                  "CDTECNICOIATF, SUPLEMENTOVITAMINICO, SUPLEMENTOP4, CDMODELO) VALUES (:C, :L, :O, :Q, 1, 'I', 1, 1, "
                  ":DN, :DI, 1, 2, 'Monodose', :DL, 3, 2, :DO, 4, 1, :DR, 3, 'RN', :DT, :T, :PS, :IN, :TE, 0, 0, 12)"),
                {{S("C"), fase},
                 {S("L"), lote},
                 {S("O"), f + 1},
                 {S("Q"), p.vacasPorFase},
                 {S("DN"), p.inicio.addYears(-3)},
                 {S("DI"), iatf.addDays(-10)},
                 {S("DL"), iatf.addDays(-3)},
                 {S("DO"), iatf.addDays(-2)},
                 {S("DR"), iatf.addDays(-2)},
                 {S("DT"), iatf},
                 {S("T"), touro},
                 {S("PS"), partidas[sorteia(4)]},
                 {S("IN"), inseminador},
                 {S("TE"), tecnico}});
            int cabecalho = 0;
            if (p.comDiagnosticos) {
                cabecalho = chaveCabecalho++;
                // Only the first round gets its date here; AcrescentaTresRodadas fills in the
                // other two on this same header.
                cmd.Executa(S("INSERT INTO LOTEITEMDIAGNOSTICO (CDLOTEITEMDIAGNOSTICO, CDLOTEITEM, DTDIAGNOSTICODGI) "
                              "VALUES (:C, :F, :D)"),
                            {{S("C"), cabecalho}, {S("F"), fase}, {S("D"), iatf.addDays(30)}});
            }
            for (int k = 0; k < p.vacasPorFase; ++k) {
                // The same window of cows serves every phase of the batch, so a cow keeps her
                // position k from phase to phase, stored as ORDEM = k + 1. The later passes get k
                // back as ORDEM - 1.
                const int indice = (primeira + k) % p.animais;
                const int linha = chaveLinha++;
                // Type 1 has situation 1 and the other types 2 or 3; the draw is made just for
                // those, so the number of draws varies from cow to cow. The score runs from 2.0 to
                // 4.0 in steps of 0.25.
                cmd.Executa(
                    S("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, ORDEM, CDLOTEITEMORIGEM, "
                      "REPLICADOPARAPROXIMAIATF, TIPONASCIMENTO, CDTIPOANIMAL, CDSITUACAOANIMAL, ESCORE, CICLICIDADE, "
                      "VACAREFUGO, CDPRODUTOIMPLANTE, CDRESPONSAVELIMPLANTE, USOIMPLANTE, CDPRODUTOLUTEOLISE1, "
                      "DOSELUTEOLISE1, RBESTIMULODESENVOLVIMENTO, ECGESTIMULODESENVOLVIMENTO, "
                      "CDPRODUTOESTIMULOOVULATORIO, DOSEESTIMULOOVULATORIO, CDRESPONSAVELRETIRADA, "
                      "STATUSIMPLANTERETIRADA, CDREPRODUTORIATF, CDPARTIDASEMENIATF, CDINSEMINADORIATF, CDTECNICOIATF, "
                      "DESCONGELADORIATF, VACINAREPRODUTIVAIATF, SUPLEMENTOGORDURAIATF, SUPLEMENTOVITAMINICO, "
                      "SUPLEMENTOP4, CIO36H, CIO48H, USOUGNRH) VALUES (:C, :F, :A, :O, :OR, :RP, 'I', :T, :SI, :E, :CI, 0, "
                      "1, 2, 'Monodose', 3, 2, 0, 0, 4, 1, 3, 'RN', :TO, :PS, :IN, :TE, 0, 0, 0, 0, 0, 0, 0, 0)"),
                    {{S("C"), linha},
                     {S("F"), fase},
                     {S("A"), r.animais.at(indice)},
                     {S("O"), k + 1},
                     {S("OR"), faseAnterior > 0 ? QVariant(faseAnterior) : QVariant()},
                     // Carried over into the batch's next phase, when there is one.
                     {S("RP"), f + 1 < p.fasesPorLote ? 1 : 0},
                     {S("T"), categoria.at(indice)},
                     {S("SI"), categoria.at(indice) == 1 ? 1 : 2 + sorteia(2)},
                     {S("E"), 2.0 + 0.25 * sorteia(9)},
                     {S("CI"), sorteia(2) == 0 ? S("S") : S("N")},
                     {S("TO"), touro},
                     {S("PS"), partidas[sorteia(4)]},
                     {S("IN"), inseminador},
                     {S("TE"), tecnico}});
                ++r.linhas;
                if (p.comDiagnosticos) {
                    const int vinculo = chaveVinculo++;
                    // A diagnosis hangs on this link between the header and the cow row, not on
                    // the row itself, so the link has to go in first.
                    cmd.Executa(S("INSERT INTO LOTEITEMDIAGNOSTICOANIMAL (CDLOTEITEMDIAGNOSTICOANIMAL, "
                                  "CDLOTEITEMDIAGNOSTICO, CDLOTEANIMAL) VALUES (:C, :H, :L)"),
                                {{S("C"), vinculo}, {S("H"), cabecalho}, {S("L"), linha}});
                    // This draw happens only when diagnoses are wanted, so switching them off also
                    // changes the values drawn for the following cows.
                    const bool prenha = sorteia(2) == 0;
                    // A pregnancy gets code 1, origin 0 and 30 days, counted from the
                    // insemination; code 4 leaves origin and days null.
                    cmd.Executa(S("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, "
                                  "CDDIAGNOSTICO, NUMERODG, ORIGEMPRENHEZ, DTDIAGNOSTICO, DIASGESTACAO, "
                                  "CDRESPONSAVELDIAGNOSTICO) VALUES (:C, :V, :D, 1, :OP, :DT, :G, 2)"),
                                {{S("C"), chaveDiagnostico++},
                                 {S("V"), vinculo},
                                 {S("D"), prenha ? 1 : 4},
                                 {S("OP"), prenha ? QVariant(0) : QVariant()},
                                 {S("DT"), iatf.addDays(30)},
                                 {S("G"), prenha ? QVariant(30) : QVariant()}});
                    ++r.diagnosticos;
                }
            }
            faseAnterior = fase;
        }
    }
    // The base farm is committed before the optional passes, which open their own transactions and
    // read it from the tables.
    transacao.Confirma();
    // The three rounds build on the header, the links and the first diagnoses, so without
    // comDiagnosticos the request is ignored.
    if (p.tresRodadas && p.comDiagnosticos)
        r.rodadas = AcrescentaTresRodadas(c, r);
    if (p.atividades)
        r.atividades = AcrescentaAtividades(c, r);
    // Comes after every insert, so that keys added by the optional passes count towards the
    // largest one.
    AvancaGeradores(c);
    // The indexes were made on empty tables: their statistics are brought up to date, as a
    // farm database restored from a backup has them, so that plans are chosen as there.
    QStringList indices;
    {
        QSqlQuery q = c.Consulta(S("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        while (q.next())
            indices.append(q.value(0).toString());
    }
    // The names are gathered first, so the query over the catalogue is over before the statements
    // that change it run.
    for (const QString& indice : indices)
        c.ExecutaDireto(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(indice));
    return r;
}

// Builds the farm in a temporary test database and copies its file to the given path, replacing
// what is there. Throws ErroArquivo when the copy fails.
TResumo GravaArquivo(const QString& caminho, const TParametros& parametros)
{
    FazendaTeste::Banco banco;
    const TResumo resumo = Constroi(banco.C(), parametros);
    // The path is read while the connection is still open, and the connection is closed before the
    // copy so that the file is not taken while in use.
    const QString origem = banco.C().Banco();
    banco.C().Fecha();
    // QFile::copy does not overwrite, so an old file has to go first. If it cannot be removed, the
    // copy fails and the error is reported there.
    QFile::remove(caminho);
    if (!QFile::copy(origem, caminho))
        throw ErroArquivo(QStringLiteral("Could not write %1").arg(caminho));
    // The copy would otherwise keep the permissions of the temporary file; this lets the owner
    // write and everyone read.
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return resumo;
}

// ---- Diagnoses in all three rounds (AcrescentaTresRodadas) ------------------------------

namespace {

// Keys of one table's generator, reserved a block at a time.
class Chaves {
public:
    // Keeps the pointer and the reference, not copies: the table name should be a literal and the
    // connection must outlive the object.
    Chaves(Conexao& c, const char* tabela) : m_c(c), m_tabela(tabela) {}
    int Proxima()
    {
        // Both limits start at 0, so the first call reserves a block, and m_fim is one past its
        // last key. Keys left over at the end are never used, which leaves gaps in the numbering.
        if (m_proxima >= m_fim) {
            m_proxima = ReservaChaves(m_c, m_tabela, 256);
            m_fim = m_proxima + 256;
        }
        return m_proxima++;
    }

private:
    Conexao& m_c;
    const char* m_tabela;
    int m_proxima = 0, m_fim = 0;
};

// Filled by position from the query in AcrescentaTresRodadas, so the order of the fields must
// follow its columns. k is the cow's position from 0 and codigo her first-round diagnosis.
struct LinhaFase {
    int linha = 0, animal = 0, k = 0, vinculo = 0, diagnostico = 0, codigo = 0;
};

} // namespace

// Which cow gets what depends on k alone, through remainders by different numbers, so that the
// cases overlap in many combinations and the counts can be worked out. The counters returned are
// raised next to each write.
TTresRodadas AcrescentaTresRodadas(Conexao& c, const TResumo& r)
{
    TTresRodadas t;
    // Also keeps the division below from dividing by zero.
    if (r.lotes.isEmpty() || r.fases.isEmpty())
        return t;
    // Relies on the phases being listed batch by batch, the same number in each, as Constroi
    // leaves them: with 2 phases per batch, phase p of batch b is at 2 * b + p.
    const int fasesPorLote = int(r.fases.size() / r.lotes.size());
    TransacaoGuard transacao(c);
    Conexao::ComandosPreparados cmd(c);
    Chaves chaveLinha(c, "LOTEANIMAL"), chaveVinculo(c, "LOTEITEMDIAGNOSTICOANIMAL"),
        chaveDiagnostico(c, "DIAGNOSTICOANIMAL"), chaveIa(c, "IACONVENCIONAL"), chaveAnimal(c, "ANIMAL");

    struct Fase {
        int fase = 0, cabecalho = 0;
        QDate iatf;
    };
    auto leFase = [&](int fase) {
        // The join needs a header, so a phase without one comes back with a null date and header
        // 0.
        QSqlQuery q = c.Consulta(S("SELECT LI.DTIATF, LID.CDLOTEITEMDIAGNOSTICO FROM LOTEITEM LI "
                                   "JOIN LOTEITEMDIAGNOSTICO LID ON LID.CDLOTEITEM = LI.CDLOTEITEM "
                                   "WHERE LI.CDLOTEITEM = :F"),
                                 {{S("F"), fase}});
        Fase f;
        f.fase = fase;
        if (q.next()) {
            f.iatf = q.value(0).toDate();
            f.cabecalho = q.value(1).toInt();
        }
        return f;
    };
    // A row that a diagnosis created in the phase, linked to its header; the link's key.
    auto linhaCriadaPeloDG = [&](const Fase& f, int animal, int* chave = nullptr) {
        const int linha = chaveLinha.Proxima();
        // The mark CADASTRADOPELODG keeps these rows out of the queries that pick the phase's own
        // cows, and ORDEM 999999 sorts them after those cows.
        cmd.Executa(S("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, ORDEM, REPLICADOPARAPROXIMAIATF, "
                      "RBESTIMULODESENVOLVIMENTO, ECGESTIMULODESENVOLVIMENTO, DESCONGELADORIATF, VACINAREPRODUTIVAIATF, "
                      "SUPLEMENTOGORDURAIATF, SUPLEMENTOVITAMINICO, SUPLEMENTOP4, CADASTRADOPELODG) "
                      "VALUES (:C, :F, :A, 999999, 0, 0, 0, 0, 0, 0, 0, 0, 1)"),
                    {{S("C"), linha}, {S("F"), f.fase}, {S("A"), animal}});
        const int vinculo = chaveVinculo.Proxima();
        cmd.Executa(S("INSERT INTO LOTEITEMDIAGNOSTICOANIMAL (CDLOTEITEMDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICO, "
                      "CDLOTEANIMAL) VALUES (:C, :H, :L)"),
                    {{S("C"), vinculo}, {S("H"), f.cabecalho}, {S("L"), linha}});
        if (chave)
            *chave = linha;
        return vinculo;
    };
    // The origin of a pregnancy diagnosed on `data`: 0 IATF, 2 a conventional insemination
    // on DTIATF + 21, 1 the bull; with its gestation days.
    auto origem = [](int k, const QDate& iatf, const QDate& data, int* dias) {
        // Example for a diagnosis 30 days after the insemination: k = 5 gives origin 0 and 30
        // days, k = 6 gives origin 2 and 30 - 21 = 9 days, k = 7 gives origin 1 and 30 - 12 = 18
        // days.
        if (k % 5 == 0) {
            *dias = int(iatf.daysTo(data));
            return 0;
        }
        // Must agree with the test and the date used for IACONVENCIONAL below, or a pregnancy
        // would name an insemination the cow does not have.
        if (k % 5 == 1) {
            *dias = int(iatf.addDays(21).daysTo(data));
            return 2;
        }
        *dias = int(iatf.addDays(12).daysTo(data));
        return 1;
    };
    auto insereDiagnostico = [&](int vinculo, int numero, int codigo, const QDate& data, int k, const QDate& iatf,
                                 const QVariantMap& outros) {
        QVariantMap v{{S("C"), chaveDiagnostico.Proxima()}, {S("V"), vinculo}, {S("D"), codigo}, {S("N"), numero},
                      {S("DT"), data},       {S("OP"), QVariant()},       {S("G"), QVariant()},
                      {S("PI"), 0},          {S("CI"), QVariant()},       {S("NO"), QVariant()},
                      {S("FO"), QVariant()}, {S("SO"), 0}};
        // Codes 1 to 3 are treated as pregnancies and get origin and days; with the others both
        // stay null.
        if (codigo >= 1 && codigo <= 3) {
            int dias = 0;
            const int o = origem(k, iatf, data, &dias);
            v[S("OP")] = o;
            v[S("G")] = dias;
            v[S("PI")] = o == 0 ? 1 : 0;
        }
        // Applied last, so the caller's values win over the defaults. The keys must be binding
        // names of the statement below.
        for (auto it = outros.constBegin(); it != outros.constEnd(); ++it)
            v[it.key()] = it.value();
        cmd.Executa(S("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, CDDIAGNOSTICO, "
                      "NUMERODG, ORIGEMPRENHEZ, DTDIAGNOSTICO, DIASGESTACAO, CDRESPONSAVELDIAGNOSTICO, PRENHADAIATF, "
                      "CICLICIDADE, NUMERODGORIGINAL, CDLOTEITEMORIGEM, ANIMALSEMORIGEM) "
                      "VALUES (:C, :V, :D, :N, :OP, :DT, :G, 2, :PI, :CI, :NO, :FO, :SO)"),
                    v);
    };

    for (int b = 0; b < r.lotes.size(); ++b) {
        // Diagnoses made elsewhere go to the first phase of the next batch, and the last batch
        // uses the first one. With a single batch that would be the cow's own batch, so outroLote
        // turns the case off.
        const Fase destino = leFase(r.fases.at(((b + 1) % r.lotes.size()) * fasesPorLote));
        const bool outroLote = r.lotes.size() > 1;
        for (int p = 0; p < fasesPorLote; ++p) {
            const Fase f = leFase(r.fases.at(b * fasesPorLote + p));
            cmd.Executa(S("UPDATE LOTEITEMDIAGNOSTICO SET DTDIAGNOSTICODGII = :D2, DTDIAGNOSTICODGIII = :D3 "
                          "WHERE CDLOTEITEMDIAGNOSTICO = :H"),
                        {{S("D2"), f.iatf.addDays(60)}, {S("D3"), f.iatf.addDays(90)}, {S("H"), f.cabecalho}});
            QList<LinhaFase> linhas;
            {
                // The filter on CADASTRADOPELODG matters: the batch before has already put rows
                // into this phase, and they too carry a diagnosis numbered 1, so the joins alone
                // would let them in.
                QSqlQuery q = c.Consulta(
                    S("SELECT LA.CDLOTEANIMAL, LA.CDANIMAL, LA.ORDEM, LIDA.CDLOTEITEMDIAGNOSTICOANIMAL, "
                      "DA.CDDIAGNOSTICOANIMAL, DA.CDDIAGNOSTICO FROM LOTEANIMAL LA "
                      "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL "
                      "JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL "
                      "AND DA.NUMERODG = 1 WHERE LA.CDLOTEITEM = :F AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 "
                      "ORDER BY LA.ORDEM"),
                    {{S("F"), f.fase}});
                while (q.next())
                    linhas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt() - 1, q.value(3).toInt(),
                                   q.value(4).toInt(), q.value(5).toInt()});
            }
            for (const LinhaFase& l : linhas) {
                const int k = l.k;
                if (k % 10 == 3) {
                    cmd.Executa(S("UPDATE LOTEANIMAL SET VACAREFUGO = 1 WHERE CDLOTEANIMAL = :L"), {{S("L"), l.linha}});
                    ++t.refugos;
                }
                if (k % 17 == 5) {
                    cmd.Executa(S("UPDATE LOTEANIMAL SET CDREPRODUTORIATF = NULL, CDPARTIDASEMENIATF = NULL, "
                                  "CDINSEMINADORIATF = NULL WHERE CDLOTEANIMAL = :L"),
                                {{S("L"), l.linha}});
                    ++t.semTouro;
                }
                if (k % 5 == 1) {
                    cmd.Executa(S("INSERT INTO IACONVENCIONAL (CDIACONVENCIONAL, CDANIMAL, CDESTACAO, DTIA) "
                                  "VALUES (:C, :A, :E, :D)"),
                                {{S("C"), chaveIa.Proxima()}, {S("A"), l.animal}, {S("E"), r.estacao},
                                 {S("D"), f.iatf.addDays(21)}});
                    ++t.iasConvencionais;
                }
                // The first round's pregnancy gets its origin.
                if (l.codigo >= 1 && l.codigo <= 3) {
                    // Replaces the uniform origin 0 and 30 days that Constroi wrote, by the same
                    // rule as the later rounds, so a cow keeps one origin through all of them.
                    int dias = 0;
                    const QDate data = f.iatf.addDays(30);
                    const int o = origem(k, f.iatf, data, &dias);
                    cmd.Executa(S("UPDATE DIAGNOSTICOANIMAL SET ORIGEMPRENHEZ = :O, DIASGESTACAO = :G, "
                                  "PRENHADAIATF = :P WHERE CDDIAGNOSTICOANIMAL = :C"),
                                {{S("O"), o}, {S("G"), dias}, {S("P"), o == 0 ? 1 : 0}, {S("C"), l.diagnostico}});
                }
                // A cow can meet both conditions: k = 72 leaves 2 by 7 and 6 by 11. A diagnosis
                // made elsewhere takes the place of the one in her own phase.
                const bool segundaFora = outroLote && k % 7 == 2;
                const bool terceiraFora = outroLote && k % 11 == 6;
                if (k % 3 != 0 && !segundaFora) {
                    // The code moves on every three positions: k = 4 and 5 give 2, k = 10 and 11
                    // give 4, k = 16 and 17 give 6, and k = 19 starts again at 1.
                    insereDiagnostico(l.vinculo, 2, (k / 3) % 6 + 1, f.iatf.addDays(60), k, f.iatf, {});
                    ++t.segundas;
                }
                if (k % 4 == 1 && !terceiraFora) {
                    // As k is odd here, only codes 2, 4 and 6 come up: k = 1 gives 6, k = 5 gives
                    // 2, k = 9 gives 4. Every second one, such as k = 1 and 9, is also marked as
                    // cycling.
                    insereDiagnostico(l.vinculo, 3, (5 * k) % 6 + 1, f.iatf.addDays(90), k, f.iatf,
                                      {{S("CI"), k % 8 == 1 ? QVariant(S("S")) : QVariant()}});
                    ++t.terceiras;
                }
                if (segundaFora || terceiraFora) {
                    // One row and one link serve both rounds, so the cow with k = 72 gets a single
                    // new row with two diagnoses.
                    const int vinculo = linhaCriadaPeloDG(destino, l.animal);
                    for (int n : {2, 3}) {
                        if ((n == 2 && !segundaFora) || (n == 3 && !terceiraFora))
                            continue;
                        // In the other phase it is numbered as a first diagnosis, while NO and FO
                        // keep the real round and the phase the cow came from. Position 0 makes
                        // the origin the insemination, so the days are 60 or 90, counted from her
                        // own phase.
                        insereDiagnostico(vinculo, 1, 2, f.iatf.addDays(30 * n), 0, f.iatf,
                                          {{S("NO"), n}, {S("FO"), f.fase}});
                        ++t.emOutraFase;
                    }
                }
            }
            if (p != 0)
                continue;
            // Three animals without origin in the batch's first phase.
            for (int i = 1; i <= 3; ++i) {
                const int animal = chaveAnimal.Proxima();
                // The second animal has no breed and the third no type, so that readers of these
                // rows meet both nulls.
                cmd.Executa(S("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, CDCOMPOSICAORACIAL) "
                              "VALUES (:C, 1, :N, :T, :R)"),
                            {{S("C"), animal},
                             {S("N"), QStringLiteral("SO%1-%2").arg(b + 1).arg(i)},
                             {S("T"), i == 3 ? QVariant() : QVariant(2)},
                             {S("R"), i == 2 ? QVariant() : QVariant(1)}});
                int linha = 0;
                const int vinculo = linhaCriadaPeloDG(f, animal, &linha);
                // Positions 0, 1 and 2 give one animal of each origin, with 30, 9 and 18 days of
                // gestation and codes 1, 2 and 3.
                insereDiagnostico(vinculo, 1, i, f.iatf.addDays(30), i - 1, f.iatf, {{S("SO"), 1}});
                // The animal and its row name each other, so the animal goes in without this key
                // and gets it once the row exists.
                cmd.Executa(S("UPDATE ANIMAL SET CDLOTEANIMALORIGEM = :L WHERE CDANIMAL = :A"),
                            {{S("L"), linha}, {S("A"), animal}});
                t.animaisSemOrigem.append(animal);
            }
        }
    }
    transacao.Confirma();
    return t;
}

// ---- The other activities (AcrescentaAtividades) -------------------------------------

TAtividades AcrescentaAtividades(Conexao& c, const TResumo& r)
{
    // Works with or without the three rounds. The row values depend on position alone and
    // overwrite what Constroi wrote.
    TAtividades t;
    TransacaoGuard transacao(c);
    Conexao::ComandosPreparados cmd(c);
    for (int fase : r.fases) {
        cmd.Executa(S("UPDATE LOTEITEM SET DTLUTEOLISE2 = DATEADD(-2 DAY TO DTIATF), CDPRODUTOLUTEOLISE2 = 5, "
                      "DOSELUTEOLISE2 = 1, DTESTIMULODESENVOLVIMENTO = DATEADD(-2 DAY TO DTIATF), "
                      "CDPRODUTOESTIMULODES = 6 WHERE CDLOTEITEM = :F"),
                    {{S("F"), fase}});
        QList<QPair<int, int>> linhas;
        {
            // Rows created by a diagnosis are left out; their ORDEM of 999999 would give a
            // meaningless position.
            QSqlQuery q = c.Consulta(S("SELECT CDLOTEANIMAL, ORDEM FROM LOTEANIMAL WHERE CDLOTEITEM = :F "
                                       "AND COALESCE(CADASTRADOPELODG, 0) = 0 ORDER BY ORDEM"),
                                     {{S("F"), fase}});
            while (q.next())
                linhas.append({q.value(0).toInt(), q.value(1).toInt() - 1});
        }
        for (const auto& [linha, k] : linhas) {
            const bool lut2 = k % 4 == 0;
            // The three can meet or all be missing: k = 52 has every one and k = 0 none.
            const bool produto = k % 3 == 1, rb = k % 5 == 2, ecg = k % 7 == 3;
            const bool semImplante = k % 6 == 5;
            // Of every nine positions, one each gets PA, DE and NR, and the other six keep RN.
            const QString status = k % 9 == 4 ? S("PA") : k % 9 == 7 ? S("DE") : k % 9 == 8 ? S("NR") : S("RN");
            cmd.Executa(S("UPDATE LOTEANIMAL SET CDPRODUTOLUTEOLISE2 = :L2, DOSELUTEOLISE2 = :D2, "
                          "CDPRODUTOESTIMULODES = :PE, RBESTIMULODESENVOLVIMENTO = :RB, ECGESTIMULODESENVOLVIMENTO = :EC, "
                          "CDPRODUTOIMPLANTE = :PI, STATUSIMPLANTERETIRADA = :ST WHERE CDLOTEANIMAL = :C"),
                        {{S("L2"), lut2 ? QVariant(5) : QVariant()},
                         {S("D2"), lut2 ? QVariant(1) : QVariant()},
                         {S("PE"), produto ? QVariant(6) : QVariant()},
                         {S("RB"), rb ? 1 : 0},
                         {S("EC"), ecg ? 1 : 0},
                         {S("PI"), semImplante ? QVariant() : QVariant(1)},
                         {S("ST"), status},
                         {S("C"), linha}});
            t.luteolises2 += lut2;
            // Counts cows, not treatments: k = 52 adds 1 although it has all three.
            t.edff += produto || rb || ecg;
            t.semImplante += semImplante;
            t.perdasAntecipadas += status == QLatin1String("PA");
            t.desconhecidas += status == QLatin1String("DE");
            t.naoRetiradas += status == QLatin1String("NR");
        }
    }
    // Runs over the whole table, not just this season, and only on rows still without a bull. Keys
    // divisible by 4 stay without one; key 9 gets bull 1, semen batch 45 and inseminator 9, and
    // key 10 gets bull 2, batch 44 and inseminator 14.
    t.iasComTouro = cmd.Executa(
        S("UPDATE IACONVENCIONAL SET CDREPRODUTOR = 1 + MOD(CDIACONVENCIONAL, 9), "
          "CDPARTIDASEMEN = IIF(MOD(CDIACONVENCIONAL, 2) = 0, 44, 45), CDINSEMINADOR = 4 + 5 * MOD(CDIACONVENCIONAL, 4) "
          "WHERE CDREPRODUTOR IS NULL AND MOD(CDIACONVENCIONAL, 4) <> 0"));
    transacao.Confirma();
    return t;
}

} // namespace FazendaSintetica
