#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

class Conexao;
class ConjuntoDados;
class TQueryDataSet;

// What the IATF report of a phase prints, read once and computed without a screen: one
// row per cow of the phase ("DBRelatorio") with her insemination, her three diagnosis
// rounds and her final status, the totals under the list and the six summary tables.
//
// Cows that a diagnosis brought into the phase from elsewhere (a diagnosis of the row with
// an origin phase, or marked without origin) are not cows of the phase and are left out.
// A round recorded in another phase for this one (CDLOTEITEMORIGEM = this phase) shows
// when the cow's own row has none, marked with "*".

// One line of a summary table: the group (bull, breed, score, category, inseminator,
// IATF order in the season) and its number of rows.
struct TLinhaResumoIATF {
    QString nome;
    int qtde = 0;
    bool operator==(const TLinhaResumoIATF& o) const { return nome == o.nome && qtde == o.qtde; }
};
using TResumoIATF = std::vector<TLinhaResumoIATF>;

// The totals under the list of cows; the statuses count the final diagnosis (DG99).
struct TTotaisRelatorioIATF {
    int matrizes = 0;          // lines
    int iatfs = 0;             // lines with a bull
    int prenhaGemelar = 0;     // 2
    int prenhaNormal = 0;      // 1
    int prenhaAbsorvendo = 0;  // 3
    int prenhas = 0;           // 1, 2, 3
    int vaziasAnestro = 0;     // 6
    int vaziasCiclando = 0;    // 5
    int vaziasSemAvaliacoes = 0;  // 4
    int vazias = 0;            // 4, 5, 6
    int refugo = 0;            // VACAREFUGO = 1
};

// The diagnosis text of a code (" +P", " +G", " +R", " -V", " -C", " -A"; empty for any
// other code or none), with "*" when the round was recorded in another phase (`origem`
// not null).
QString RetornaTextoDG(const QVariant& codigo, const QVariant& origem);
// The legend under the tables: "+G = Prenha gemelar", ... "-V = ...", in print order.
QStringList LegendaDiagnosticosIATF();
// "*Diagnóstico realizado em outro lote ou etapa".
QString NotaDiagnosticoOutroLote();
// The order of a cow's IATF in the season as the report shows it: the number, or empty
// when she has none.
QString TextoOrdemMatrizNaEstacao(int quantidade);
// The IATF-order table of a list of order texts: one line per distinct text with its
// count; the empty text first, then by the number.
TResumoIATF ResumoOrdemIATF(const QStringList& ordens);

// The statements the report reads, each with the parameter CDLOTEITEM: the cows with the
// rounds of their own rows, in the order asked for; the summaries by bull, breed, score,
// category and inseminator; the rounds recorded in other phases for this one; the
// conventional inseminations of the phase's cows.
QStringList ComandosRelatorioIATF(bool porNumeroOrdenado);

// One round's diagnosis of a cow as the report reads it: recorded on her row of the phase
// or, for a round her row has none of, in another phase for this one.
struct TDiagnosticoRodadaIATF {
    bool existe = false;
    QVariant codigo;          // CDDIAGNOSTICO
    QVariant faseOrigem;      // CDLOTEITEMORIGEM
    QDate data;               // DTDIAGNOSTICO
    QVariant diasGestacao;    // DIASGESTACAO
    QString ciclicidade;      // 'S', 'N' or empty
};

// What the report shows of a cow's rounds.
struct TRodadasVacaIATF {
    QVariant dg[3], dgOrigem[3];  // DG1..DG3 and their _ORIGEM (set only when recorded elsewhere)
    QVariant dg99, dg99Origem;    // the final diagnosis: the latest round present
    QString origem;               // "IATF", "IAc", "Repasse", or empty when not pregnant
    QString ciclicidade;          // "Sim", "Não" or empty
};

// A cow's rounds: for each round her own diagnosis or, without one, the one recorded
// elsewhere; the final one searched from round 3 down (own first); the origin of a final
// pregnancy (1, 2, 3): "IATF" when its days of gestation are its date minus the IATF
// date, "IAc" when they are its date minus a conventional insemination after the IATF
// and before the final diagnosis (or `hoje` without a date), "Repasse" otherwise; the
// cyclicity of the final diagnosis, or of the cow's row when it has none.
TRodadasVacaIATF CalculaRodadasIATF(const TDiagnosticoRodadaIATF (&proprios)[3],
                                    const TDiagnosticoRodadaIATF (&outrasFases)[3], const QDate& dataIatf,
                                    const QList<QDate>& iasConvencionais, const QString& ciclicidadeLinha,
                                    const QDate& hoje = QDate::currentDate());

// The report's values "lote" ("<CDLOTE> / <batch name>") and "estacao", as the viewer
// takes them: a line with each name and a line "name=value".
QStringList ValoresRelatorioIATF(Conexao& conexao, int cdLote, const QString& nomeEstacao);

class TDadosRelatorioIATF {
public:
    TDadosRelatorioIATF();
    ~TDadosRelatorioIATF();
    TDadosRelatorioIATF(const TDadosRelatorioIATF&) = delete;
    TDadosRelatorioIATF& operator=(const TDadosRelatorioIATF&) = delete;

    // Reads the phase: the cows in the farm's order (NUMEROORDENADO when
    // PARAMETRO.TIPOORDENACAOANIMAL is 'N', else NUMERO), the five summary queries, and
    // computes the IATF-order table and the totals. Database errors are raised.
    void Carrega(Conexao& conexao, int cdLoteItem);

    int CdLoteItem() const { return m_cdLoteItem; }
    bool OrdemPorNumeroOrdenado() const { return m_porNumeroOrdenado; }
    // The cows ("DBRelatorio"): the columns of the query (those of the own rounds hidden)
    // and the calculated DG1..DG3 and DG99 with their _ORIGEM, ORIGEM, CICLICIDADE, the texts
    // DG1_REL, DG2_REL, DG3_REL, DG99_REL and ORDEMMATRIZNAEM.
    TQueryDataSet& Matrizes() const { return *m_matrizes; }
    const TTotaisRelatorioIATF& Totais() const { return m_totais; }
    const TResumoIATF& PorReprodutor() const { return m_reprodutor; }
    const TResumoIATF& PorComposicaoRacial() const { return m_composicao; }
    const TResumoIATF& PorEscore() const { return m_escore; }
    const TResumoIATF& PorCategoria() const { return m_categoria; }
    const TResumoIATF& PorInseminador() const { return m_inseminador; }
    const TResumoIATF& PorOrdemIATF() const { return m_ordemIATF; }

private:
    void CalculaTotais();
    void LeOutrasFases(Conexao& conexao, const QString& diagnosticos, const QString& ias);
    void CalculaLinha(ConjuntoDados& linha) const;

    // The rounds recorded elsewhere, by cow and round (0..2); her conventional inseminations.
    QHash<int, std::array<TDiagnosticoRodadaIATF, 3>> m_outrasFases;
    QHash<int, QList<QDate>> m_ias;

    std::unique_ptr<TQueryDataSet> m_matrizes;
    int m_cdLoteItem = 0;
    bool m_porNumeroOrdenado = false;
    TTotaisRelatorioIATF m_totais;
    TResumoIATF m_reprodutor, m_composicao, m_escore, m_categoria, m_inseminador, m_ordemIATF;
};
