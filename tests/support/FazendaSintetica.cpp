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
    if (quantidade <= 0)
        return 0;
    const QString t = QLatin1String(tabela);
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT COALESCE(MAX(CD%1), 0), GEN_ID(GEN_%1, 0) FROM %1").arg(t));
    const qint64 maior = q.next() ? q.value(0).toLongLong() : 0;
    const qint64 atual = q.value(1).toLongLong();
    const qint64 passo = quantidade + std::max<qint64>(0, maior - atual);
    q = c.Consulta(QStringLiteral("SELECT GEN_ID(GEN_%1, %2) FROM RDB$DATABASE").arg(t).arg(passo));
    q.next();
    return int(q.value(0).toLongLong()) - quantidade + 1;
}

QString S(const char* texto) { return QString::fromLatin1(texto); }

} // namespace

TResumo Constroi(Conexao& c, const TParametros& p)
{
    Q_ASSERT(p.vacasPorFase <= p.animais);
    std::mt19937 sorteio(p.semente);
    auto sorteia = [&](int n) { return int(sorteio() % quint32(n)); };

    TResumo r;
    TransacaoGuard transacao(c);
    Conexao::ComandosPreparados cmd(c);

    // Roles for the persons that have none.
    {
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

    r.estacao = p.estacao;
    if (r.estacao == 0) {
        r.estacao = ReservaChaves(c, "ESTACAO", 1);
        cmd.Executa(S("INSERT INTO ESTACAO (CDESTACAO, NOME, ORDEM) VALUES (:C, :N, :C)"),
                    {{S("C"), r.estacao}, {S("N"), QStringLiteral("Sintética %1").arg(r.estacao)}});
    }

    int chave = ReservaChaves(c, "SETOR", p.setores);
    for (int i = 0; i < p.setores; ++i) {
        r.setores.append(chave);
        cmd.Executa(S("INSERT INTO SETOR (CDSETOR, CDFAZENDA, NOME, ATIVO) VALUES (:C, 1, :N, 1)"),
                    {{S("C"), chave}, {S("N"), QStringLiteral("Setor %1").arg(i + 1)}});
        ++chave;
    }

    chave = ReservaChaves(c, "ANIMAL", p.animais);
    QList<int> categoria(p.animais);
    for (int i = 0; i < p.animais; ++i) {
        categoria[i] = 1 + sorteia(4);
        r.animais.append(chave);
        cmd.Executa(S("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL, CDCOMPOSICAORACIAL, DTNASCIMENTO) "
                      "VALUES (:C, 1, :N, :T, 1, :D)"),
                    {{S("C"), chave},
                     {S("N"), QString::number(i + 1)},
                     {S("T"), categoria[i]},
                     {S("D"), p.inicio.addDays(-700 - sorteia(2000))}});
        ++chave;
    }

    const int totalFases = p.lotes * p.fasesPorLote;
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
        const int primeira = (b * p.vacasPorFase) % p.animais;
        int faseAnterior = 0;
        for (int f = 0; f < p.fasesPorLote; ++f) {
            const int fase = chaveFase++;
            r.fases.append(fase);
            const QDate iatf = p.inicio.addDays(7 * b + 40 * f);
            const int inseminador = 4 + 5 * sorteia(4);
            const int tecnico = 5 + 5 * sorteia(4);
            const int touro = 1 + sorteia(9);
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
                cmd.Executa(S("INSERT INTO LOTEITEMDIAGNOSTICO (CDLOTEITEMDIAGNOSTICO, CDLOTEITEM, DTDIAGNOSTICODGI) "
                              "VALUES (:C, :F, :D)"),
                            {{S("C"), cabecalho}, {S("F"), fase}, {S("D"), iatf.addDays(30)}});
            }
            for (int k = 0; k < p.vacasPorFase; ++k) {
                const int indice = (primeira + k) % p.animais;
                const int linha = chaveLinha++;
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
                    cmd.Executa(S("INSERT INTO LOTEITEMDIAGNOSTICOANIMAL (CDLOTEITEMDIAGNOSTICOANIMAL, "
                                  "CDLOTEITEMDIAGNOSTICO, CDLOTEANIMAL) VALUES (:C, :H, :L)"),
                                {{S("C"), vinculo}, {S("H"), cabecalho}, {S("L"), linha}});
                    const bool prenha = sorteia(2) == 0;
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
    transacao.Confirma();
    // The indexes were made on empty tables: their statistics are brought up to date, as a
    // farm database restored from a backup has them, so that plans are chosen as there.
    QStringList indices;
    {
        QSqlQuery q = c.Consulta(S("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        while (q.next())
            indices.append(q.value(0).toString());
    }
    for (const QString& indice : indices)
        c.ExecutaDireto(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(indice));
    return r;
}

TResumo GravaArquivo(const QString& caminho, const TParametros& parametros)
{
    FazendaTeste::Banco banco;
    const TResumo resumo = Constroi(banco.C(), parametros);
    const QString origem = banco.C().Banco();
    banco.C().Fecha();
    QFile::remove(caminho);
    if (!QFile::copy(origem, caminho))
        throw ErroArquivo(QStringLiteral("Could not write %1").arg(caminho));
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return resumo;
}

} // namespace FazendaSintetica
