#pragma once

#include "batches/regras/gravacao/AlteracaoColetiva.h"
#include "core/mensagens/IServicoMensagens.h"
#include "gui/screens/TfrmPopupAlteracaoColetiva.h"

class Conexao;
class QComboBox;
class QLabel;
class QTimer;
class TComboBoxDigitavel;
class TGravacaoSegundoPlano;

// "Alterações coletivas do lote": the user picks up to ten fields in the column "ITEM" and
// types their new values in the column "VALOR"; "Gravar" checks every ticked cow against
// them and writes them to all, in one transaction on a worker with a connection of its
// own. The screen closes with OK only after that transaction committed; a refused write is
// shown and the screen stays open with the user's choices. Values are written as their
// codes, never as the texts the editors show.
class TfrmPopupAlteracaoColetivaLote : public TfrmPopupAlteracaoColetiva {
    Q_OBJECT
public:
    static constexpr int QuantidadeItens = 10;

    TfrmPopupAlteracaoColetivaLote(Conexao& conexao, int cdLoteItem, const TListaChaves& cdLoteAnimais,
                                   const TMapaCamposObrigatoriosPorFase& camposPorFase,
                                   const TMetodoValidaProd& validaProduto = {}, QWidget* parent = nullptr);
    ~TfrmPopupAlteracaoColetivaLote() override;

    int AbrePopup() { return exec(); }

    // The field chosen in a chooser (the list's closing with a choice, as the user does it).
    void EscolheCampo(TComboBoxDigitavel* chooser, const QString& coluna);
    // The first chooser that holds the column, or null.
    TComboBoxDigitavel* RetornaComboItem(const QString& coluna) const;
    // The chosen fields with the values to write, chooser by chooser.
    TListaAlteracoes RetornaAlteracoes() const;

    bool Gravando() const;
    void DefineIntervaloDisparo(int ms);
    TGravacaoSegundoPlano* Gravacao() const { return m_gravacao; }


protected:
    // The choosers' and the editors' typing timers.
    QList<QTimer*> PausaTemporizadores() override;

private:
    static TDescricaoAlteracaoColetiva Descricao();
    QString ColunaDoCombo(const QComboBox* chooser) const;
    void CampoFechado(TComboBoxDigitavel* chooser);
    void LimpaItem(TComboBoxDigitavel* chooser);
    void CriaComponenteValor(TComboBoxDigitavel* chooser, const TCampoAlteravel& campo);
    void AtualizaPartidasReprodutor();
    void Aviso(const QString& texto);
    TBotaoMensagem Mensagem(const QString& texto, TBotoesMensagem botoes = TBotaoMensagem::Ok,
                            TBotaoMensagem padrao = TBotaoMensagem::Ok);
    void btnGravarClick();
    void Grava();
    void FinalizaGravacao(bool sucesso, const QString& erro);

    Conexao& m_conexao;
    int m_cdLoteItem;
    TListaChaves m_chaves;
    TMapaCamposObrigatoriosPorFase m_camposPorFase;
    TMetodoValidaProd m_validaProduto;
    TListaAlteracoes m_alteracoes;   // what the worker writes, read on this thread
    QTimer* tmrDisparaThreadGravacao = nullptr;
    TGravacaoSegundoPlano* m_gravacao = nullptr;
};
