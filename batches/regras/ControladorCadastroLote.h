#pragma once

#include "batches/regras/DatasProtocolo.h"
#include "batches/regras/grade/DonoGradeLoteAnimal.h"
#include "batches/regras/gravacao/GravacaoLote.h"
#include "batches/regras/TrabalhosFase.h"
#include "batches/regras/validacoes/ValidacaoCabecalhoLote.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QHash>
#include <QVariantMap>
#include <memory>
#include <optional>

class Conexao;
class TQueryDataSet;

// What the batch editor's screen answers its controller: the header as its controls show
// it, and the few things only a screen can do (the step dialog, the field catalogue's
// checks of its controls, showing a saved name).
class IVisaoCadastroLote {
public:
    virtual ~IVisaoCadastroLote() = default;

    // The header's values as typed (keys 0 when nothing is chosen). The controller adds
    // what is its own (the batch's key, the opening's state, the farm's settings).
    virtual TCabecalhoLote ValoresDoCabecalho() const = 0;
    // The columns of LOTE and of LOTEITEM as the header's controls give them, by name (a
    // null value: empty).
    virtual QVariantMap ColunasDoLote() const = 0;
    virtual QVariantMap ColunasDaFase() const = 0;
    // The header's default values of a new cow row, by name (see CamposPadroesLote).
    virtual QHash<QString, QString> PadroesDoCabecalho() const = 0;
    // The steps a new cow goes through, asked among those offered; nothing when cancelled.
    virtual std::optional<TTipoManejoSet> PerguntaEtapasDaMatriz(TTipoManejoSet oferecidas) = 0;
    // The mandatory header fields of the steps (and for a cow of the entry line her own);
    // false after the message.
    virtual bool CamposDasEtapasPreenchidos(TTipoManejoSet manejos, bool inclusaoIndividual) = 0;
    // The batch was stored under this name (the season added to a new batch's).
    virtual void MostraNomeGravado(const QString& nome) = 0;
    // A cow of the phase was inseminated: the protocol model may no longer change.
    virtual void BloqueiaModelo() = 0;
};

// The batch editor without its widgets: one opening of a batch and one of its phases. It
// holds the batch and phase rows (the header's stored values), the state of the opening,
// the header checks and the save (GravacaoLote), and the cow grid's row engine, whose
// owner it is. The screen reads its controls into plain values when asked
// (IVisaoCadastroLote) and shows what the controller answers. User-interface thread, on
// the connection given.
class TControladorCadastroLote : public IDonoGradeLoteAnimal {
public:
    TControladorCadastroLote(Conexao& conexao, IVisaoCadastroLote& visao);
    ~TControladorCadastroLote() override;
    TControladorCadastroLote(const TControladorCadastroLote&) = delete;
    TControladorCadastroLote& operator=(const TControladorCadastroLote&) = delete;

    Conexao& ConexaoLote() const { return m_conexao; }

    // --- Opening --------------------------------------------------------------------------
    // Reads the batch and the phase for the mode asked: a new batch with its first phase
    // (the farm's default season), a stored phase, or the batch's next phase (the cow data
    // of the previous one, whose empty cows are then carried over).
    void Abre(const TPopupLoteComSemIATFParametros& parametros);
    const TPopupLoteComSemIATFParametros& Parametros() const { return m_parametros; }
    // The stored values of the batch and of the phase, by column (null when empty or absent).
    QVariant ValorLote(const QString& coluna) const;
    QVariant ValorFase(const QString& coluna) const;
    // A step's date as stored.
    QDate DataGravada(TEnumTipoManejo etapa) const;
    int CdLote() const;
    int CdLoteItem() const;
    int Ordem() const;
    int ModeloGravado() const { return m_modeloGravado; }
    // The phase was not stored yet when opened (a new batch's, or the batch's next one).
    bool FaseNova() const { return m_faseNova; }
    // The batch saved by a new-batch opening; 0 when none was saved.
    int CdLoteInclusao() const { return m_estado.CdLoteInclusao; }
    const TEstadoGravacaoLote& Estado() const { return m_estado; }
    const TLimitesDiasProtocolo& Limites() const { return m_limites; }
    // The day limits read again (after the settings screen saved them).
    void RecarregaLimites();

    // --- The header -------------------------------------------------------------------------
    // The header's values: the screen's with the batch's key, the opening's state and the
    // farm's minimum days between birth and a step.
    TCabecalhoLote Cabecalho() const;
    // The header checks in order; the first that fails.
    TFalhaCabecalho ValidaCabecalho() const;
    // The header's controls into the batch and phase rows (nothing saved).
    void EscreveNoRegistro();
    // Saves the batch and the phase (GravacaoLote::GravaLote) without closing; false when
    // the user declined. The stored name is shown once the save committed.
    bool GravaLote(bool gravandoPeloBotaoOk, bool dialogoQtdeCabecalhoMaiorQueGrid);
    // The reference quantity raised by the entry line: written on its own inside a cow's
    // transaction that already wrote the header, else with the batch save.
    bool GravaQtdeReferencia(int quantidade);
    // A changed implant or insemination date against the phase's cows in other phases and
    // the diagnoses of earlier phases; false after the message. `diaMaisIatf`: the day count
    // of the insemination as shown (it gives the insemination date of an implant date).
    bool DataProtocoloAceita(TEnumTipoManejo etapa, const QDate& data, const QString& diaMaisIatf);
    // The header as the screen shows it, taken as what the user found there: after the
    // opening and after each committed save.
    void GuardaCabecalhoExibido();
    // Something typed into the header is not stored: the header differs from what was
    // found there, and the batch or the phase holds changes not saved.
    bool CabecalhoDigitadoNaoGravado();
    // The header changed after the phase had cows: told once when saved (MSG112).
    void MarcaCabecalhoAlterado();
    void AvisaCabecalhoAlterado();
    // Whether a cow row of the phase is inseminated / has an early implant.
    bool PossuiInseminados() const;
    bool PossuiImplantePrecoce() const;

    // --- The cow grid -------------------------------------------------------------------------
    // The phase as the header shows it now, saved or not: its dates, its batch and season.
    TMotorGradeLoteAnimal::TFase FaseAtual() const;
    // The grid's row engine on the phase as the header shows it (made anew at each opening).
    TMotorGradeLoteAnimal& CriaMotor();
    TMotorGradeLoteAnimal* Motor() const { return m_motor.get(); }
    // The previous phase's empty cows read by a job, put into the grid's rows; how many.
    int AplicaReplicacao(const TrabalhosFase::TResultadoReplicacao& resultado);
    // Rows deleted from the grid: a carried-over cow deleted before the phase was stored is
    // not carried in with it.
    void LinhasExcluidas(const QStringList& cdLoteAnimais);
    // The row the single cow-row editor opens: the stored row with its cow, or what the
    // grid holds of a row never saved, typed as the columns are; nothing when it is gone.
    std::optional<QVariantMap> LinhaParaDetalhe(int indiceLinha) const;

    // --- IDonoGradeLoteAnimal ---------------------------------------------------------------
    std::optional<TSituacaoFase> SituacaoDaFase() override;
    bool LoteNaoGravado() override;
    bool GravaLoteAntesDaLinha() override;
    std::optional<TTipoManejoSet> EtapasDaNovaMatriz(TTipoManejoSet habilitadas) override;
    bool EtapasDaLinhaAceitas(TTipoManejoSet manejos, bool inclusaoIndividual, int cdLoteAnimal) override;
    std::optional<QStringList> PadroesDaLinha(bool inclusaoIndividual, TTipoManejoSet manejos, int cdLoteAnimal) override;
    QString RegraProdutoDose(TEnumTipoManejo etapa, const QString& cdProduto, const QString& dose,
                             const QString& labelCampoDose, const QString& labelTituloCombo,
                             const QString& tituloTipoProduto) override;
    void LinhaComTouroGravada() override;

private:
    Conexao& m_conexao;
    IVisaoCadastroLote& m_visao;
    TPopupLoteComSemIATFParametros m_parametros;
    std::unique_ptr<TQueryDataSet> m_lote;
    std::unique_ptr<TQueryDataSet> m_fase;
    TEstadoGravacaoLote m_estado;
    TLimitesDiasProtocolo m_limites;
    int m_modeloGravado = 0;
    bool m_faseNova = false;
    bool m_cabecalhoAlteradoComMatrizes = false;
    QVariantMap m_cabecalhoExibido;
    std::unique_ptr<TMotorGradeLoteAnimal> m_motor;
};
