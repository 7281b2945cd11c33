#pragma once

#include "PlanilhaXlsx.h"
#include "core/db/ListaChaves.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class Conexao;
class TQueryDataSet;

// The activity summary: for chosen batches and a period, the cows that received each
// protocol activity, list by list, and the totals; read once, without a screen.
//
// The activity types, in order (the filter's check boxes and TiposSelecionados):
//   1 implant, 2 luteolysis 1, 3 luteolysis 2, 4 EDFF, 5 EO, 6 removal, 7 IATF,
//   8 diagnosis, 9 conventional insemination (IAc), 10 cull cows.
// Lists 1 to 7 and 10 read the cow rows of the phases, leaving out the rows a diagnosis of
// another origin brought in; the diagnosis list has one row per diagnosis of the cow rows;
// the IAc list every conventional insemination with a bull, whatever the batches chosen.
// A chosen period limits lists 1 to 9 by their date, both ends included.
inline constexpr int QuantidadeTiposAtividade = 10;
inline constexpr int TipoDiagnostico = 8;
inline constexpr int TipoIAc = 9;
inline constexpr int TipoVacasRefugo = 10;

struct TParametrosResumoAtividades {
    TListaChaves lotes;          // LotesSelecionados: empty for every batch
    QList<int> tipos;            // TiposSelecionados
    QDate dataInicial, dataFinal;  // null: no limit at that end
    bool diagnosticoNaOrigem = false;  // the diagnoses in their batch of origin
};

// The texts of a type (1 to 10).
// "Listagem de implante" ...: the title of its list in the report.
QString TituloListaAtividade(int tipo);
// "Total de implantes:" ...: its footer.
QString RotuloTotalAtividade(int tipo);
// "Implante" ...: its line in the summary.
QString NomeResumoAtividade(int tipo);
// "Lista de implantes" ...: its title in the CSV (types 1 to 9).
QString TituloCsvAtividade(int tipo);
// "Lista de implante" ...: its sheet in the workbook (types 1 to 9).
QString NomePlanilhaAtividade(int tipo);

class TDadosResumoAtividades {
public:
    TDadosResumoAtividades();
    ~TDadosResumoAtividades();
    TDadosResumoAtividades(const TDadosResumoAtividades&) = delete;
    TDadosResumoAtividades& operator=(const TDadosResumoAtividades&) = delete;

    // CarregaListasAtividades: opens the list of every selected type, in the farm's order
    // (NUMEROORDENADO when PARAMETRO.TIPOORDENACAOANIMAL is 'N', else NUMERO; then the
    // batch's name, but for the IAc list). Database errors are raised.
    void Carrega(Conexao& conexao, const TParametrosResumoAtividades& parametros);

    const TParametrosResumoAtividades& Parametros() const { return m_parametros; }
    bool TipoSelecionado(int tipo) const { return m_parametros.tipos.contains(tipo); }
    // The list of a type: open when the type was selected, closed (no row) otherwise. Its
    // visible fields are the report's columns, with their captions.
    TQueryDataSet& Lista(int tipo) const;
    // Its rows; 0 for a type not selected.
    int Quantidade(int tipo) const;
    // "Total geral": every list, the cull cows included.
    int TotalGeral() const;
    // No row in lists 1 to 9: the exports have nothing to write.
    bool ExportacaoVazia() const;

    // The CSV's lines (CSVClick): the translated "Resumo de atividades", then for each
    // non-empty list of types 1 to 9 an empty line, its title and its text (the visible
    // fields' captions, then a line per row, every value followed by ";").
    QStringList LinhasCsv() const;
    // The workbook (XLSClick): a sheet per non-empty list of types 1 to 9 with its visible
    // fields (the cow numbers as text, dates as dates, numbers as numbers), and the totals
    // sheet ("Tipo", "Total": a line per list and "Total geral").
    std::vector<TPlanilhaXlsx> Planilhas() const;

    // The statement of a type's list as it is run, with the parameters DATAINI and DATAFIM
    // for the period's ends, for the reads that measure it.
    static QString ComandoLista(int tipo, const TParametrosResumoAtividades& parametros, bool porNumeroOrdenado);

private:
    TParametrosResumoAtividades m_parametros;
    std::array<std::unique_ptr<TQueryDataSet>, QuantidadeTiposAtividade> m_listas;
};
