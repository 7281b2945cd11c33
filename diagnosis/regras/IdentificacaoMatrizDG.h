#pragma once

#include "ContextoEntradaDG.h"
#include "TLinhasDG.h"
#include "core/dominio/TDiagnostico.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Conexao;

// The identification of the cow typed or read into the entry panel of the diagnosis
// screen, with every check of her for the round: a cow of the grid already diagnosed in
// the round, a later diagnosis of the season, the third round already used at her origin,
// a diagnosis on the round's date; a cow outside the grid is confirmed by the user, a tag
// that no animal has may be stored on the cow of the typed number, and a number that no
// animal has may be registered through the animal register. Refusals and questions go
// through the message service. Widget-free: the panel copies its edits in and applies the
// answer.

// What the panel does after an identification.
enum class TEnumDesfechoIdentificacao {
    Nada,       // the edit was empty: nothing happens
    Carregada,  // the cow stands in the panel with her record
    Recusada,   // a refusal or a No: the panel is cleared as told
};
enum class TEnumFocoIdentificacao { Nenhum, Escore, Diagnostico, Numero, Identificacao };

struct TResultadoIdentificacao {
    TEnumDesfechoIdentificacao Desfecho = TEnumDesfechoIdentificacao::Nada;
    TDiagnostico Diagnostico;       // the cow's record (Carregada)
    bool NaListagem = false;        // she is a row of the grid
    QDate DataIATFIncIndividual;    // her IATF date as the panel keeps it
    int CdAnimalAtual = 0;
    // On refusal: what the edits become.
    QString NumeroParaEdicao;       // put into the number edit (a cow diagnosed in the round)
    bool LimpaNumero = false;
    bool LimpaIdentificacao = false;
    // The number of a cow registered through the animal register during the identification.
    QString NumeroCadastrado;
    TEnumFocoIdentificacao Foco = TEnumFocoIdentificacao::Nenhum;
    // The cow's previous diagnosis as read for her record (a cow of the grid), with the
    // phase it was read for: the checks of "Próxima" use it instead of reading it again.
    std::optional<TRecDiagnostico> Anterior;
    int FaseAnterior = 0;
};

namespace IdentificacaoMatrizDG {

// Opens the animal register for a new cow with the typed number and tag; answers the
// number of the cow registered, empty when none was.
using TCadastraMatriz = std::function<QString(const QString& numero, const QString& identificacao)>;

// Identifies the cow whose number (or tag, `porIdentificacao`) stands in the edit that was
// left; `numero` and `identificacao` are both edits as they stand.
TResultadoIdentificacao Identifica(Conexao& conexao, const TContextoEntradaDG& contexto, const TLinhasDG& linhas,
                                   bool porIdentificacao, const QString& numero, const QString& identificacao,
                                   const TCadastraMatriz& cadastraMatriz);

// A number typed into a line added blank to the grid (`indiceLinha`): the cow is identified
// by her number as a cow outside the grid, her record answered for the line instead of the
// panel (Carregada), with the checks and questions of a cow outside the grid. The number of
// another row of the grid is refused: "MSG129" when that row holds a diagnosis of the
// round, else told that the cow stands in the grid already. `identificacao` is the line's
// tag, offered to the animal register with the number.
TResultadoIdentificacao IdentificaNaLinha(Conexao& conexao, const TContextoEntradaDG& contexto, const TLinhasDG& linhas,
                                          int indiceLinha, const QString& numero, const QString& identificacao,
                                          const TCadastraMatriz& cadastraMatriz);

// The grid row of that number (any case); -1 when none.
int LocalizaNumero(const TLinhasDG& linhas, const QString& numero);
// The grid row of that tag (any case); -1 when none or empty.
int LocalizaIdentificacao(const TLinhasDG& linhas, const QString& identificacao);
// True when the grid row of that number has a diagnosis of the round.
bool MatrizJaDiagnosticada(const TLinhasDG& linhas, const QString& numero);

// The refusal of a cow whose third round is used at the phase: its text, with the
// phase's batch and number.
QString MensagemTerceiroDG(Conexao& conexao, int cdLoteItem);

} // namespace IdentificacaoMatrizDG
