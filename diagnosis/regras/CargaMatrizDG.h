#pragma once

#include "ContextoEntradaDG.h"
#include "TLinhaDG.h"
#include "core/dominio/TDiagnostico.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QString>
#include <optional>

class Conexao;

// What the diagnosis screen's entry panel reads of a cow: her record for the round (from
// the database, or from her row of the grid), what the panel suggests for her (days of
// gestation, the score and note of her last event) and the origin of a pregnancy.
// Read-only, widget-free, every value bound.
namespace CargaMatrizDG {

// The insemination values of the cow's row in the phase; all zero when she has none there.
// The early implant's values only when the row has an early-implant date.
TRecIATF RetornaDadosIatfFase(Conexao& conexao, int cdLoteItem, int cdAnimal);
// The bull of her latest row of the season up to the phase (by IATF date); 0 when none.
int RetornaReprodutorEstacao(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteItem);
// The phase of her last insemination up to the date (the phase's own IATF date when the
// date is null); 0 when none.
int RetornaLoteItemUltimaInseminacao(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteItem, const QDate& data);
// Her row in the phase; 0 when none.
int RetornaCdLoteAnimal(Conexao& conexao, int cdAnimal, int cdLoteItem);

// The record of the cow with that number (or electronic tag, any case) for the round:
// her register, her latest implanted row of the season, her last IATF, her previous
// diagnosis and her last insemination. Null when no live animal has it.
std::optional<TDiagnostico> CarregaDiagnosticoMatriz(Conexao& conexao, const TContextoEntradaDG& contexto,
                                                     bool porIdentificacao, const QString& valor);

// The record of a grid row (the round's date when the row has no diagnosis date).
TDiagnostico DiagnosticoDaLinha(const TLinhaDG& linha, const TContextoEntradaDG& contexto);

// The days of gestation computed for a pregnant code (empty when they cannot be, or for a
// code that is not pregnant), with the previous score the computation found (of her
// conventional insemination, replaced by her previous diagnosis's) when above 0.
struct TCalculoGestacao {
    std::optional<int> Dias;
    std::optional<double> EscoreAnterior;
};
TCalculoGestacao CalculaDiasGestacao(Conexao& conexao, const TContextoEntradaDG& contexto, int cdDiagnostico,
                                     int cdAnimal, const QDate& dataIatf, const QDate& dataDG);

// The origin of a pregnancy: 1 for a code that is not pregnant; 2 when her conventional
// insemination on or before the date is exactly as old as the days; 0 when a bull is
// given and the days are those since the IATF; 1 otherwise.
int RetornaOrigemPrenhez(Conexao& conexao, int cdDiagnostico, int cdAnimal, int cdEstacao, int cdReprodutor,
                         int diasGestacao, int difDGxIATF, const QDate& data);

// What the panel shows beside a record: the suggested days of gestation, and the score
// and note of the cow's latest event up to the round's date.
struct TExibicaoMatriz {
    std::optional<int> DiasSugeridos;
    std::optional<double> EscoreUltimoMovimento;
    QString ObservacaoUltimoMovimento;
};
TExibicaoMatriz PreparaExibicao(Conexao& conexao, const TContextoEntradaDG& contexto, const TDiagnostico& diagnostico);

// The name of a person (empty when none).
QString NomePessoa(Conexao& conexao, int cdPessoa);

} // namespace CargaMatrizDG

// The look-up lists of the entry panel and its expanders, read once when the screen opens.
struct TListasEntradaDG {
    QList<QPair<int, QString>> Composicoes;          // breed compositions by name
    QList<QPair<int, QString>> Reprodutores;         // bulls (kind 6) by number
    QList<QPair<int, QString>> ResponsaveisImplante; // persons of role 2
    QList<QPair<int, QString>> ResponsaveisRetirada; // persons of role 3
    QList<QPair<int, QString>> Modelos;              // management models
};
namespace CargaMatrizDG {
TListasEntradaDG CarregaListasEntrada(Conexao& conexao);
}
