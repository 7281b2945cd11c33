#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

class Conexao;
class TQueryDataSet;

// The diagnosis summary of a batch, read once and counted without a screen.
//
// Page 1 counts every diagnosis of the batch by IATF phase ("IATF<order>"), round (1 to 3),
// class of the pregnancy's origin and diagnosis code (1 to 6): 54 counters per phase,
// QTDED<round><class>_<code>. The same 18 counters of round 1 count the cows' final
// status, and the final pregnancies give the calving forecast by month and year. Page 2
// lists the cows with their final diagnosis.
//
// Which diagnoses are the batch's: those recorded on its cow rows and, with
// `somenteMesmaOrigem`, only when they have no origin phase or one of this batch; and
// always those whose origin phase (else the row's phase) belongs to the batch.

// The class of a pregnancy's origin: from the IATF, from the bull after it or a
// conventional insemination ("Rep/IAc"), or none known.
enum class TClasseOrigemPrenhez { IA = 0, RE = 1, SI = 2 };
inline constexpr int QuantidadeClassesOrigem = 3;
inline constexpr int QuantidadeCodigosDG = 6;
inline constexpr int QuantidadeRodadasDG = 3;

// "IA", "RE", "SI": the text in the counters' names.
QString TextoClasseOrigem(TClasseOrigemPrenhez classe);
// "IATF", "Rep/IAc", "Sem IA": the report's caption.
QString LegendaClasseOrigem(TClasseOrigemPrenhez classe);
// The report's caption of a diagnosis code (1 "Prenha normal" ... 6 "Vazia em anestro").
QString LegendaCodigoDG(int codigo);
// "QTDED<rodada><classe>_<codigo>", e.g. QTDED2RE_5.
QString NomeContadorDG(int rodada, TClasseOrigemPrenhez classe, int codigo);

// RetornaClasseOrigemPrenhez: the class of a diagnosis or a final status. The row's own
// origin (ORIGEMPRENHEZ, null for none) gives way to the origin of the cow's latest
// pregnant diagnosis of the batch at the same IATF order, when she has one
// (`temPrenhez`; a null origin there reads as 0). Still without one: a conventional
// insemination (key > 0) makes it "RE", a bull (key > 0) "IA", nothing "SI".
TClasseOrigemPrenhez RetornaClasseOrigemPrenhez(const QVariant& origemLinha, bool temPrenhez,
                                               const QVariant& origemUltimaPrenhez, int cdReprodutor,
                                               int cdIaConvencional);

// One line of the report: the count of each code, and what the line shows of them.
struct TLinhaContagemDG {
    std::array<int, QuantidadeCodigosDG> qtde{};

    int Positivos() const { return qtde[0] + qtde[1] + qtde[2]; }
    int Negativos() const { return qtde[3] + qtde[4] + qtde[5]; }
    int Total() const { return Positivos() + Negativos(); }
    // A code's share of the line and the positives' share, in percent; 0 for an empty line.
    double Percentual(int codigo) const;
    double PercentualPositivos() const;
    TLinhaContagemDG& operator+=(const TLinhaContagemDG& outra);
};

// The 18 counters of one round: a line per class.
struct TContadoresRodadaDG {
    std::array<TLinhaContagemDG, QuantidadeClassesOrigem> classes{};

    TLinhaContagemDG& Da(TClasseOrigemPrenhez classe) { return classes[size_t(classe)]; }
    const TLinhaContagemDG& Da(TClasseOrigemPrenhez classe) const { return classes[size_t(classe)]; }
    // The three classes added.
    TLinhaContagemDG Total() const;
};

// One IATF phase of the analysis (a row of "dsRelatorio"): LABELIATF and its 54 counters.
struct TAnaliseIATFDG {
    int ordem = 0;
    QString rotulo;  // "IATF<order>"
    std::array<TContadoresRodadaDG, QuantidadeRodadasDG> rodadas{};

    // QTDED<round><class>_<code>; 0 for a round, class or code outside the counters.
    int Contador(int rodada, TClasseOrigemPrenhez classe, int codigo) const;
    // "Total da IATF": the three rounds and classes added.
    TLinhaContagemDG TotalIATF() const;
};

// One line of the calving forecast: the month's name, the year and the calvings due.
struct TPrevisaoPartoDG {
    int mes = 0;
    QString nomeMes;
    int ano = 0;
    int quantidade = 0;
    bool operator==(const TPrevisaoPartoDG& o) const
    {
        return mes == o.mes && nomeMes == o.nomeMes && ano == o.ano && quantidade == o.quantidade;
    }
};

class TDadosResumoDGs {
public:
    TDadosResumoDGs();
    ~TDadosResumoDGs();
    TDadosResumoDGs(const TDadosResumoDGs&) = delete;
    TDadosResumoDGs& operator=(const TDadosResumoDGs&) = delete;

    // CarregaResumoDGs: reads the batch's diagnoses and counts them, reads the list of cows
    // in the farm's order (NUMEROORDENADO when PARAMETRO.TIPOORDENACAOANIMAL is 'N', else
    // NUMERO), and counts their final status and forecast. A cow row listed once for each
    // conventional insemination between its IATF and its final diagnosis counts once.
    // Database errors are raised.
    void Carrega(Conexao& conexao, int cdLote, bool somenteMesmaOrigem);

    int CdLote() const { return m_cdLote; }
    bool SomenteMesmaOrigem() const { return m_somenteMesmaOrigem; }
    // The analysis, one entry per IATF order that has diagnoses, by order.
    const std::vector<TAnaliseIATFDG>& Analise() const { return m_analise; }
    // The final status ("dbdsRelatorioMatrizes"): the counters QTDED1<class>_<code>.
    const TContadoresRodadaDG& StatusFinal() const { return m_final; }
    // The calving forecast ("dbdsPrevisaoParto"), by date.
    const std::vector<TPrevisaoPartoDG>& PrevisaoParto() const { return m_previsao; }
    // The cows ("dbdsListagemMatrizes", also the CSV): NUMERO "Número", DTDIAGNOSTICO "Data
    // do DG final", ULTIATF "Última IATF", DIF_IATF_DG "Dif IATF - DG", DIAS_PRENHE_REIAC
    // "Dias pren. (IAc/Rep.)", DIAGNOSTICO "Diagnóstico", ORIGEM "Origem", PREVISAO_PARTO
    // "Previsão de parto", TOURO "Touro"; hidden CDANIMAL, CDDIAGNOSTICO, CDLOTE, ORDEM,
    // ORIGEMPRENHEZ, NUMEROORDENADO, CDIACONVENCIONAL, CDREPRODUTORIATF, CDLOTEANIMAL.
    TQueryDataSet& ListagemMatrizes() const { return *m_listagem; }

    // The statements: the diagnoses counted (parameter CDLOTE) and the cows listed
    // (parameters CDLOTE, DURACAOGESTACAO), for the reads that measure them.
    static QString ComandoDiagnosticos(bool somenteMesmaOrigem);
    static QString ComandoListagemMatrizes(bool porNumeroOrdenado);

private:
    struct Diagnostico;
    void ContaDiagnosticos(Conexao& conexao);
    void ContaStatusFinal();
    TClasseOrigemPrenhez Classe(int cdAnimal, int ordem, const QVariant& origem, int reprodutor,
                                int iaConvencional) const;

    int m_cdLote = 0;
    bool m_somenteMesmaOrigem = true;
    std::vector<TAnaliseIATFDG> m_analise;
    TContadoresRodadaDG m_final;
    std::vector<TPrevisaoPartoDG> m_previsao;
    std::unique_ptr<TQueryDataSet> m_listagem;
    // The origin of each cow's latest pregnant diagnosis, by cow and IATF order.
    QHash<QPair<int, int>, QVariant> m_ultimaPrenhez;
};
