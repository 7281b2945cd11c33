#pragma once

#include "ContextoEntradaDG.h"
#include "core/dominio/registros/TDadosEssenciaisIa.h"
#include "core/dominio/TDiagnostico.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class Conexao;

// An empty cow's next protocol, started from the diagnosis screen's entry panel: into a
// phase of the season that begins on the round's date, with the protocol steps ticked
// ("Criar próxima IATF - matriz vazia"), or into the next phase of her own batch after an
// early implant ("Associar matriz com implante precoce"), that phase created from the
// early-implant model when it does not exist. The checks run before anything is written;
// the writing operations run inside the transactions of "Próxima" (GravacaoEntradaDG).
// Widget-free: the expanders' controls are copied into plain records.

// A phase of the season whose implant is on the round's date, as the phase combo lists it.
struct TFaseProximaDG {
    int CdLoteItem = 0;
    QString Rotulo;  // "Lote 12, sigla L1, 2ª fase"
    QDate DtImplante, DtLuteolise1, DtLuteolise2, DtEstimuloDesenvolvimento, DtEstimuloOvulatorio, DtRetirada, DtIatf;
    // The phase's date of the step (implant to removal); null for any other.
    QDate DataManejo(TEnumTipoManejo manejo) const;
};

// What the next-phase expander holds.
struct TPainelProximaFaseDG {
    bool Criar = false;                 // "Criar próxima IATF - matriz vazia"
    int CdLoteItem = 0;                 // the phase chosen (0: none)
    TTipoManejoSet Manejos;             // the steps ticked (implant to removal)
    QString HoraImplante;
    QString UsoImplante;                // the item's text ("Monodose", "1" ... "ND"); empty: none
    int CdResponsavelImplante = 0;
    bool Rb = false;
    bool Ecg = false;
    QString HoraRetirada;
    int CdResponsavelRetirada = 0;
    int StatusRetirada = -1;            // 0 "Normal", 1 "Perda", 2 "Não retirada", 3 "Desconhecido"
};

// The next-phase fields of a step that the batch editor's configuration makes mandatory
// (and the optional ones): column -> caption.
struct TCampoFaseDG {
    QString Coluna;
    QString Legenda;
};
struct TCamposManejoDG {
    QList<TCampoFaseDG> Obrigatorios;
    QList<TCampoFaseDG> Opcionais;
    bool Obrigatorio(const QString& coluna) const;
};
using TMapaCamposFaseDG = QHash<int, TCamposManejoDG>;  // by TEnumTipoManejo ordinal

// The next-phase control a refusal sends the user to.
enum class TEnumCampoProximaFaseDG { Nenhum, Lote, RespImplante, HoraImplante, UsoImplante, RespRetirada, StatusRetirada };

// What "Próxima" is to do for an empty cow, once the checks passed.
struct TPlanoVaziaDG {
    bool IncluiProximaFase = false;
    bool CriaFase = false;   // the next phase of her batch, from the early-implant model
    bool Associa = false;    // her row in that phase
    TIatf Iatf;              // her last insemination (early implant)
};

struct TChecagemVaziaDG {
    bool Valido = true;
    TEnumCampoProximaFaseDG Foco = TEnumCampoProximaFaseDG::Nenhum;
    TPlanoVaziaDG Plano;
};

namespace ProximaFaseDG {

// The status codes of the removal radios, in their order.
QString CodigoStatusRetirada(int indice);

// The phases of the season whose implant date is the date.
QList<TFaseProximaDG> CarregaProximasFases(Conexao& conexao, int cdEstacao, const QDate& data);

// The mandatory and optional fields of each step, as the batch editor's configuration
// ("frmCadastroLoteComSemIATF", field group 10 + step) makes them; `obrigatorio` answers
// for a group and a batch-editor control. Without it, the program's mandatory-field map.
TMapaCamposFaseDG CarregaMapaCamposObrigatoriosPorFase(
    const std::function<bool(int grupo, const QString& controle)>& obrigatorio = {});

// The next-phase fields of the ticked steps: refused (after "MSG225" or "MSG226") when a
// mandatory one is empty or a step is ticked without the implant. True without the option.
TChecagemVaziaDG ValidaCamposObrigatoriosFase(const TPainelProximaFaseDG& painel, const TMapaCamposFaseDG& mapa);

// The checks of both options for the cow and the code chosen; a refusal is told to the
// user. Neither option acts for a pregnant code.
TChecagemVaziaDG VerificaOpcoes(Conexao& conexao, const TContextoEntradaDG& contexto, int cdAnimal, int cdDiagnostico,
                               const TPainelProximaFaseDG& painel, const TMapaCamposFaseDG& mapa,
                               bool associaImplantePrecoce);

// The cow into the phase chosen with the steps ticked, the typed score and the cyclicity
// (0 "S", 1 "N", 2 "NI"; -1 none). Nothing without a phase. Joins the open transaction.
void IncluiMatrizProximaFase(Conexao& conexao, int cdEstacao, int cdAnimal, const TPainelProximaFaseDG& painel,
                             const QString& escore, int ciclicidade);
// The next phase of the insemination's batch from its early-implant model; its key.
// Throws on failure.
int CriaFaseImplantePrecoce(Conexao& conexao, const TIatf& iatf);
// The cow's row in the next phase; false (after the message) when she is there already.
// Throws on failure.
bool AssociaMatrizImplantePrecoce(Conexao& conexao, const TDiagnostico& diagnostico, const TRecDadosLoteItem& proxima);

} // namespace ProximaFaseDG
