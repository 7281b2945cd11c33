#pragma once

#include "ContextoEntradaDG.h"
#include "GravacaoDiagnostico.h"
#include "TLinhasDG.h"
#include "core/dominio/TDiagnostico.h"

#include <QDate>
#include <QString>
#include <optional>

class Conexao;

// The diagnosis of the entry panel as a record, and its checks before "Próxima" saves it.
// Widget-free: the panel copies what it holds into a TPainelDG; the checks answer with the
// field to focus. Questions to the user go through the message service.

// What the entry panel holds when "Próxima" is pressed.
struct TPainelDG {
    QString Numero;
    QString Identificacao;
    int CdAnimalAtual = 0;
    int CdLoteItemOrigemIncIndividual = 0;
    int CdLoteItemOrigemDGIncIndividual = 0;
    QDate DataNascimentoAtual;
    int CdDiagnosticoAtual = 0;     // 0: none chosen
    int CdDiagnosticoAnterior = 0;  // 0: none shown
    QString DiasGestacao;
    QDate DataDGAtual;
    QDate DataDGAnterior;
    QDate DataUltimoServico;
    QDate DataLibTouro;
    QString EscoreAtual;
    QString EscoreAnterior;
    QString Observacao;
    int CdResponsavel = 0;          // 0: none chosen
    int Ciclicidade = -1;           // 0 "S", 1 "N", 2 "NI"; -1 none chosen
    bool SemConfirmacao = false;
    bool AssociaImplantePrecoce = false;
    // The origin shown (0 IATF, 1 repasse, 2 conventional insemination; empty: none).
    std::optional<int> Origem;
};

// The field a refusal sends the user to.
enum class TEnumCampoDG { Nenhum, DiasGestacao, DiagnosticoAtual, DataRodada, Numero };

struct TValidacaoDG {
    bool Valido = false;
    TEnumCampoDG Foco = TEnumCampoDG::Nenhum;
    // The previous diagnosis whose without-confirmation mark the user agreed to remove: it is
    // removed by the save, in its transaction (0: none).
    int RemoveSemConfirmacaoDe = 0;
    // A grid edit: the days of gestation the row takes.
    std::optional<int> DiasGestacaoLinha;
};

namespace ValidacaoDiagnosticoDG {

// The record of the panel's cow for the round.
TDiagnostico MontaDiagnostico(Conexao& conexao, const TContextoEntradaDG& contexto, const TPainelDG& painel,
                              const TLinhasDG& linhas);

// The checks of a diagnosis (the entry panel with `entradaIndividual`, a grid edit
// without). May raise the requests to rewrite the previous diagnosis. `anteriorLido`: the
// cow's previous diagnosis before the record's date for the phase of her origin diagnosis
// (or this phase), when the caller read it already; else it is read here.
TValidacaoDG ValidaDadosDG(Conexao& conexao, const TContextoEntradaDG& contexto, const TDiagnostico& diagnostico,
                           bool entradaIndividual, bool origemRepasse, TPedidosDiagnosticoAnterior& pedidos,
                           const TRecDiagnostico* anteriorLido = nullptr);

// False (after the literal message) when the days exceed the farm's longest gestation.
bool ValidaDuracaoGestacao(Conexao& conexao, int dias);
// False (after "MSG140") when a repasse pregnancy is older than the bull's release.
bool ValidaPrenhezRepasse(const QString& numero, int dias, const QDate& dataDG, const QDate& dataLiberacao, bool verifica);

// The days of gestation typed into the panel: false (after its message) when they are to
// be cleared.
bool ValidaDiasGestacao(Conexao& conexao, const TContextoEntradaDG& contexto, int cdAnimal, int dias, int difDGxIATF,
                        const QDate& dataUltimoServico);

} // namespace ValidacaoDiagnosticoDG
