#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

class Conexao;
class TQueryDataSet;

// What the batch editor, its entry line and the cow grid read and write besides the rows
// the row engine and GravacaoLote handle. Every value is bound.
namespace ConsultasCadastroLote {

// The batch row and the phase row as data sets over LOTE and LOTEITEM, for the key given
// (-1: an empty data set for a new row).
std::unique_ptr<TQueryDataSet> ConjuntoLote(Conexao& conexao, int cdLote);
std::unique_ptr<TQueryDataSet> ConjuntoFase(Conexao& conexao, int cdLoteItem);

// The farm's settings: the default season (0: none) and the minimum days between a birth
// date and a step (0: none).
int EstacaoPadrao(Conexao& conexao);
int MinDiasNascimentoEManejo(Conexao& conexao);

// The batch's phase of that order with the latest insemination date, every column by name
// (upper case); nothing when there is none.
std::optional<QVariantMap> FaseDaOrdem(Conexao& conexao, int cdLote, int ordem);

// The previous phase has cows that go on to the next one (GravacaoLote::ComandoAnimaisUltimaIATF).
bool PossuiAnimaisParaProximaFase(Conexao& conexao, int cdLoteItemAnterior);

// Key -> name of the cows' categories (bulls' kind left out), of the situations and of the
// products.
QHash<QString, QString> NomesCategorias(Conexao& conexao);
QHash<QString, QString> NomesSituacoes(Conexao& conexao);
QHash<QString, QString> NomesProdutos(Conexao& conexao);

// The bull a semen batch belongs to; 0 when none.
int ReprodutorDaPartida(Conexao& conexao, int cdPartidaSemen);

// The phase's reference quantity written on its own.
void GravaQtdeAnimaisFase(Conexao& conexao, int cdLoteItem, int quantidade);

// A stored cow row with her number, composition and birth date, every column by name
// (upper case); nothing when the row is gone.
std::optional<QVariantMap> LinhaComAnimal(Conexao& conexao, qint64 cdLoteAnimal);

// The hour columns (HRIMPLANTE, HRRETIRADA, HRIATF) the cow row already holds.
QSet<QString> HorasGravadasDaLinha(Conexao& conexao, int cdLoteAnimal);
// The batch of a phase, and the batch's latest phase (by key); 0 when none.
int LoteDaFase(Conexao& conexao, int cdLoteItem);
int UltimaFaseDoLote(Conexao& conexao, int cdLote);
// The row of the cow of that number (any case) in the phase; 0 when she has none.
int LinhaDoNumeroNaFase(Conexao& conexao, int cdLoteItem, const QString& numero);
// The phase's values of the columns listed, in that order (columns of the program's own);
// empty when the phase is not stored.
QList<QPair<QString, QVariant>> ValoresDaFase(Conexao& conexao, int cdLoteItem, const QStringList& colunas);

// Every row of the phase set back to inclusion order 0 (in the caller's transaction).
void ZeraOrdemDaFase(Conexao& conexao, int cdLoteItem);

} // namespace ConsultasCadastroLote
