#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Conexao;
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
    // The cows ("DBRelatorio"): the columns of the query and the calculated DG1_REL,
    // DG2_REL, DG3_REL, DG99_REL and ORDEMMATRIZNAEM.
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

    std::unique_ptr<TQueryDataSet> m_matrizes;
    int m_cdLoteItem = 0;
    bool m_porNumeroOrdenado = false;
    TTotaisRelatorioIATF m_totais;
    TResumoIATF m_reprodutor, m_composicao, m_escore, m_categoria, m_inseminador, m_ordemIATF;
};
