#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Conexao;
class TQueryDataSet;

// What the IATF data-collection sheet of a phase prints, read once: the phase's header
// ("DBCabecalho": batch, protocol dates, products, doses, technician, the day of each step
// counted from the implant, the phase's name), one row per cow row of the phase
// ("DBDataSetColetaIATF", in NUMEROORDENADO order, the steps already done marked "X"),
// and the farm with its owner.

// A dated step of the protocol as a column of the sheet: LUT1, LUT2, EDFF, EOV, RET.
struct TEtapaColeta {
    QString rotulo;  // "LUT1"
    QString marca;   // the row's column marking it done: "LUT1_EXECUTADO"
    int dia = 0;     // the day from the implant (D value)
};

// One line of the protocol block: label, day, date and product.
struct TLinhaProtocolo {
    QString rotulo, dia, data, produto;
};

// The steps of a sheet, in protocol order, that the phase has a date for; the implant
// and the IATF never are columns. `datas` and `dias` are in the order LUT1, LUT2, EDFF,
// EOV, RET.
std::vector<TEtapaColeta> ListaProtocolos(const QDate (&datas)[5], const QVariant (&dias)[5]);
// The day cells of the column header: for each step of the list the number of step
// columns its cell spans, 0 when hidden. Steps on one day share one cell.
std::vector<int> CelulasDiaCabecalho(const std::vector<TEtapaColeta>& etapas);
// A cow's step cells: for each step of the list the number of step columns its cell
// spans, 0 when hidden. A step on the day of the step before it joins that one's cell
// when the cow's two marks are the same.
std::vector<int> CelulasEtapasLinha(const std::vector<TEtapaColeta>& etapas, const std::vector<QString>& marcas);

// The sheet's title lines.
QString TextoFazendaColeta(const QString& nome, const QString& proprietario);  // "Nome (Dono)"
QString TextoLoteColeta(const QString& nome, const QString& sigla);            // "Lote: Maio - Sigla: M"
QString TextoFaseColeta(const QString& fase, int ordem);                        // "IATF2 - PLC"
// A product with its dose: "Produto - 2,00 ml"; without a dose the product alone.
QString TextoProdutoDose(const QString& produto, const QVariant& dose);

class TDadosColetaDadosIATF {
public:
    TDadosColetaDadosIATF();
    ~TDadosColetaDadosIATF();
    TDadosColetaDadosIATF(const TDadosColetaDadosIATF&) = delete;
    TDadosColetaDadosIATF& operator=(const TDadosColetaDadosIATF&) = delete;

    // Reads the phase's cows and header and the active farm. Database errors are raised.
    void Carrega(Conexao& conexao, int cdLoteItem);

    TQueryDataSet& Matrizes() const { return *m_matrizes; }
    TQueryDataSet& Cabecalho() const { return *m_cabecalho; }
    int QuantidadeMatrizes() const;
    QString NomeFazenda, NomeProprietario;

    // From the header: the dated steps, the protocol block's lines (IMP and IATF always)
    // and the title lines.
    std::vector<TEtapaColeta> Etapas() const;
    std::vector<TLinhaProtocolo> Protocolo() const;
    QString LinhaLote() const;
    QString LinhaFase() const;
    QString Tecnico() const;

private:
    std::unique_ptr<TQueryDataSet> m_matrizes, m_cabecalho;
    int m_cdLoteItem = 0;
};
