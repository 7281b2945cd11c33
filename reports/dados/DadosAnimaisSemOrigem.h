#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Conexao;
class TQueryDataSet;

// The animals without origin of a batch: the cow rows of every phase of the batch that
// are their animal's row of origin (ANIMAL.CDLOTEANIMALORIGEM), with the animal's first
// and final diagnosis of the phase, the event of the pregnancy and its calving forecast.
// Animals without a breed composition or a category are listed too.
//
// The columns, and the CSV heading of the visible ones: DTDIAGNOSTICO (hidden),
// DATAINSEMINACAO "Data inseminação", NUMERO "Nº animal", INSEMINADA "Inseminada",
// RACA "Raça", CATEGORIAANIMAL "Categoria", CDLOTEANIMAL, CDDIAGNOSTICOANIMALANTERIOR,
// CDDIAGNOSTICOANIMALFINAL (hidden), DIAGNOSTICOANTERIOR "DG anterior", DIAGNOSTICOFINAL
// "DG final", DIASGESTACAO "Dias gestação", EVENTO "Evento", PREVISAO_PARTO "Previsão de parto".
class TDadosAnimaisSemOrigem {
public:
    ~TDadosAnimaisSemOrigem();
    TDadosAnimaisSemOrigem(const TDadosAnimaisSemOrigem&) = delete;
    TDadosAnimaisSemOrigem& operator=(const TDadosAnimaisSemOrigem&) = delete;

    // The query of a connection; its parameter CDLOTE is set by DefineLote.
    explicit TDadosAnimaisSemOrigem(Conexao& conexao);
    void DefineLote(int cdLote);
    // Reads the batch's rows (again). Database errors are raised.
    void Abre();
    TQueryDataSet& Animais() const { return *m_animais; }
    int Quantidade() const;

private:
    std::unique_ptr<TQueryDataSet> m_animais;
};

// The CSV's closing line: the translated label followed by the number of animals.
QString LinhaTotalAnimaisSemOrigem(int quantidade);
