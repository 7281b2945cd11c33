#pragma once

#include "diagnosis/regras/AlteracaoColetivaDG.h"
#include "diagnosis/regras/ColunasDG.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "core/dominio/TDiagnostico.h"
#include "core/mensagens/IServicoMensagens.h"
#include "gui/screens/TfrmPopupAlteracaoColetiva.h"

#include <QList>
#include <functional>
#include <memory>

class Conexao;
class QLineEdit;
class QTimer;
class TComboBoxDigitavel;
class TGravacaoSegundoPlano;

// "Alterações coletivas do diagnóstico": the diagnoses of the cows ticked on the diagnosis
// screen take, in up to five rows, an item chosen in the column "ITEM" and its new value in
// the column "VALOR". "Gravar" checks every cow with the new values (asking where the rules
// allow an exception; one refusal changes nothing, "MSG119", and closes), then saves all of
// them in one transaction on a worker with a connection of its own, behind the wait frame
// (closing refused meanwhile). Once that transaction committed the screen is given the
// saved records (AtualizaGridDG) and the popup closes; a failed write is shown, nothing of
// it stays in the database, and the popup stays open with the user's choices.
class TfrmPopupAlteracaoColetivaDG : public TfrmPopupAlteracaoColetiva {
    Q_OBJECT
public:
    static constexpr int QuantidadeItens = 5;
    using TMetodoAtualizaGridDG = std::function<void(const QList<TDiagnostico>&)>;

    // `diagnosticos`: one record a ticked cow; `listas`: the diagnosis names and the persons
    // responsible for diagnoses, as the screen read them.
    TfrmPopupAlteracaoColetivaDG(Conexao& conexao, const TContextoGravacaoDG& contexto,
                                 QList<TDiagnostico> diagnosticos, const TListasDG& listas, QWidget* parent = nullptr);
    ~TfrmPopupAlteracaoColetivaDG() override;

    // Shows the popup modally; `atualizaGrid` receives the saved records after the commit.
    int AbrePopup(TMetodoAtualizaGridDG atualizaGrid);
    TMetodoAtualizaGridDG AtualizaGridDG;

    // The choices, chooser by chooser (a later chooser of the same item wins).
    AlteracaoColetivaDG::TEscolhasDG RetornaEscolhas() const;
    bool Gravando() const;
    TGravacaoSegundoPlano* Gravacao() const { return m_gravacao; }

protected:
    // The typing timers of every chooser and value list of the popup.
    QList<QTimer*> PausaTemporizadores() override;

private:
    static TDescricaoAlteracaoColetiva Descricao();
    void CampoAlterado(TComboBoxDigitavel* chooser);
    void CriaComponenteValor(TComboBoxDigitavel* chooser, AlteracaoColetivaDG::TEnumItemDG item);
    QLineEdit* CriaEditEscore();
    void btnGravarClick();
    void FinalizaGravacao(bool sucesso, const QString& erro);

    Conexao& m_conexao;
    TContextoGravacaoDG m_contexto;
    QList<TDiagnostico> m_diagnosticos;
    TListasDG m_listas;
    // What the worker saved, read on this thread once it has finished.
    std::shared_ptr<QList<TDiagnostico>> m_gravados;
    TGravacaoSegundoPlano* m_gravacao = nullptr;
};
