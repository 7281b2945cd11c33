#pragma once

#include "core/dominio/TiposDominio.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class Conexao;

// The protocol dates of a phase header, as the editor's date fields hold them (text in the
// dd/mm/yyyy format, empty = no date), and the rules that count the days between them,
// move them by a management model's offsets and check the farm's day limits.

// The eight dated steps, in step order: implant .. insemination, then the early implant.
constexpr int QuantidadeDatasProtocolo = 8;
// The seven steps with day counts (implant .. insemination).
constexpr int QuantidadeEtapasComDias = 7;

struct TDatasProtocolo {
    std::array<QString, QuantidadeDatasProtocolo> Texto;
    QString& operator[](TEnumTipoManejo m) { return Texto[size_t(m)]; }
    const QString& operator[](TEnumTipoManejo m) const { return Texto[size_t(m)]; }
};

// Dia+ (days after the implant) and Dia- (days before the insemination) of each step,
// whole numbers as text, empty when not counted.
struct TDiasEtapas {
    std::array<QString, QuantidadeEtapasComDias> DiaMais;
    std::array<QString, QuantidadeEtapasComDias> DiaMenos;
};

// A management model's offsets and products (MODELO); an offset not set is empty.
struct TModeloManejo {
    int CdModelo = 0;
    QString Nome;
    std::array<std::optional<int>, QuantidadeEtapasComDias> DiaMais;
    std::array<std::optional<int>, QuantidadeEtapasComDias> DiaMenos;
    std::optional<int> LibTouro;
    // Products in the header's order: implant, luteolysis 1, luteolysis 2, EDFF, EOV, estrogen.
    std::array<int, 6> Produtos{};
    // Doses: estrogen, luteolysis 1, luteolysis 2, EDFF, EOV (empty when not set).
    std::array<QString, 5> Doses;
};

namespace DatasProtocolo {

// The translated title of a step's date ("Data do implante", ...).
QString TituloData(TEnumTipoManejo etapa);

// A date as the program checks a typed date: dd/mm/yyyy, not before 01/01/1900. Empty text
// is no date (true).
bool DataValida(const QString& texto);

// The day counts of every step from the dates: nothing unless the implant and insemination
// dates are both valid dates; an empty step date has empty counts; a step date that does
// not read keeps the counts it had (`anteriores`).
TDiasEtapas CalculaDias(const TDatasProtocolo& datas, const TDiasEtapas& anteriores = {});

// Moves the dates by the offsets shown (`dias.DiaMais`) after the implant date (`editada` =
// tmImplante) or the insemination date (tmIatf) was typed: from a typed implant the
// insemination follows its Dia+; from a typed insemination the implant goes back by the
// model's IATF Dia+ (or, without a model, the Dia+ shown). Every middle step takes implant +
// its Dia+; an empty Dia+ empties its date. An empty or unreadable implant date leaves the
// dates as they are. `dtLiberacaoTouro` receives the insemination + the model's bull-release
// days when both are known, and is left alone otherwise.
TDatasProtocolo CalculaDatasPeloModelo(const TDatasProtocolo& datas, const TDiasEtapas& dias, TEnumTipoManejo editada,
                                       const TModeloManejo* modelo, QString* dtLiberacaoTouro = nullptr);

// The early-implant date: the implant + the resynchronisation days; empty when either is
// empty or does not read.
QString DataImplantePrecoce(const QString& dataImplante, const QString& diasRessincronizacao);

// The Dia+/Dia- texts the model shows for each step.
TDiasEtapas DiasDoModelo(const TModeloManejo& modelo);

// Reads a model; none when the key has no row.
std::optional<TModeloManejo> CarregaModelo(Conexao& conexao, int cdModelo);

} // namespace DatasProtocolo

// The farm's minimum and maximum days between pairs of step dates (PARAMETRO). A limit
// left NULL in the settings is no bound on that side.
class TLimitesDiasProtocolo {
public:
    struct TLimite {
        TEnumTipoManejo Chave;
        TEnumTipoManejo Outra;
        std::optional<int> MinDias;
        std::optional<int> MaxDias;
    };

    // Reads every pair of the farm's settings (first PARAMETRO row).
    static TLimitesDiasProtocolo Carrega(Conexao& conexao);

    // Registers the limits of a pair; a pair already registered has its limits replaced.
    void Registra(TEnumTipoManejo chave, TEnumTipoManejo outra, std::optional<int> minDias,
                  std::optional<int> maxDias);
    const QList<TLimite>& Limites() const { return m_limites; }

    // Empty when the dates keep every limit; else the message of the first pair that does
    // not, pairs taken in step order (key date, then other date): "MSG116" with the two
    // titles and the two limits. A filled date that does not read gives the invalid-dates
    // message instead. Pairs with an empty date are not checked.
    QString Valida(const TDatasProtocolo& datas) const;

private:
    QList<TLimite> m_limites;
};
