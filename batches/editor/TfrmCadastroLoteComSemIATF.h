#pragma once

#include "batches/regras/gravacao/AlteracaoColetiva.h"
#include "batches/regras/ControladorCadastroLote.h"
#include "core/dominio/TiposDominio.h"

#include <QDialog>
#include <QHash>
#include <memory>

class Conexao;
class QComboBox;
class QPushButton;
class QTimer;
class TAjusteQuantidadeLinhas;
class TCabecalhoPadrao;
class TComunicaComPortaSerial;
class TContadorTrabalhos;
class TGradeLoteAnimal;
class TInclusaoIndividual;
class TSecaoDadosGeraisLote;
class TSecaoDadosLote;
class TSecaoExpansivel;
class TSecaoInclusaoLote;
class TSecaoLoteEtapas;
class TTabOrderCustomizado;
class TfraAguarde;
class TfraInclusaoMatriz;

// "Lotes e IATF": a batch, one of its phases and (in the section "Dados") the cows of the
// phase. Opened for a new batch with its first phase, for an existing phase, or for the
// next phase of a batch. A view over TControladorCadastroLote (batches/regras), which holds
// the batch and phase rows, checks and saves the header and owns the cow grid's engine: the
// screen is its four sections (general data, batch and steps, the entry line, the grid),
// reads their controls into plain values when the controller asks, and shows its answers.
class TfrmCadastroLoteComSemIATF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadastroLoteComSemIATF(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmCadastroLoteComSemIATF() override;

    // Prepares the screen for the mode asked and shows it modally.
    TPopupLoteComSemIATFRetorno AbrePopup(const TPopupLoteComSemIATFParametros& parametros);
    // The opening without the modal show (AbrePopup runs it first).
    void Prepara(const TPopupLoteComSemIATFParametros& parametros);
    // The batch saved by a new-batch opening; 0 when none was saved.
    int CdLoteInclusao() const { return m_controlador.CdLoteInclusao(); }

    // Background work of the screen (loading and quantity jobs): while any runs the screen
    // refuses to close ("MSG205") and ignores the function keys; the wait frame covers it.
    void IniciaTrabalho();
    void TerminaTrabalho();
    int TrabalhosEmAndamento() const { return m_trabalhos; }

    // Function keys: F9 general data, F10 batch and animals, F11 entry line with the grid.
    void AjustaSecoes(TSecaoExpansivel* primeira, TSecaoExpansivel* segunda, QWidget* foco);
    // The rows follow a changed quantity (the one-second timer's work, or leaving the edit).
    void QtdeAnimaisAlterada();

    // What tests and the tab order reach: the controller, the sections' parts, the reader.
    const TControladorCadastroLote& Controlador() const { return m_controlador; }
    TGradeLoteAnimal* Grade() const;
    TfraInclusaoMatriz* LinhaEntrada() const;
    TInclusaoIndividual* Inclusao() const { return m_inclusao; }
    TComunicaComPortaSerial* PortaSerial() const { return m_portaSerial; }
    TContadorTrabalhos* ContadorTrabalhos() const { return Trabalhos; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // What the controller asks (IVisaoCadastroLote, answered by TVisao).
    class TVisao;
    TCabecalhoLote LeValoresCabecalho() const;
    QVariantMap LeColunasLote() const;
    QVariantMap LeColunasFase() const;
    QHash<QString, QString> LePadroesCabecalho() const;
    std::optional<TTipoManejoSet> PerguntaEtapas(TTipoManejoSet oferecidas);
    bool EtapasComCamposPreenchidos(TTipoManejoSet manejos, bool inclusaoIndividual);

    void CriaComponentes();
    void ConectaCabecalho();
    void CriaGradeLoteAnimal();
    void LigaInclusaoIndividual(TMotorGradeLoteAnimal& motor);
    void LigaAjusteQuantidade();
    void ConectaAcoesGrade();
    bool Carregando() const;
    void CarregaControles();

    // The header checks; a failure is shown and its control focused.
    bool ValidaCabecalhoLote();
    // "Gravar": checks, saves the batch and the phase and closes the screen.
    void btnGravarClick();
    // The screen's mandatory fields (groups 7 and 6), the header checks, then the save.
    bool ValidaEGravaCabecalho();
    // "Config.": the program's settings screen; once it closes, the day limits and the
    // screen's stick-reader port take the saved settings.
    void btnConfigClick();

    // Date handlers (exits of the date fields and the model's change).
    void ValidaDataProtocolo(TEnumTipoManejo etapa);
    void RecalculaDatasProtocolo(TEnumTipoManejo editada);
    void ValidaDataEtapa(TEnumTipoManejo etapa);
    void AplicaModeloManejo();
    void MontaNomeLote();

    // Opening the next phase: the previous phase's empty cows are read by a background job
    // and put into the grid, to be stored with the phase.
    void IniciaReplicacaoFaseAnterior();
    // "Reset ord." of the grid runs as a job after the header was saved.
    void IniciaResetOrdemInclusao();

    // Item key -> short name of the categories, situations and products, for the panels
    // over their combos (TPainelNomeCurto).
    void CarregaMapasDescricao();
    void AtualizaPaineisCombos();
    // The header's category and situation: a nulliparous category (1, 8) takes situation 1
    // and leaves the situation inactive; another category turns a situation 1 into 4; the
    // nulliparous situation chosen for another category is told (MSG117) and undone.
    void CategoriaCabecalhoAlterada();
    void SituacaoCabecalhoAlterada();
    // The same refusal for the inclusion line's situation, chosen by the user.
    void SituacaoInclusaoAlterada();
    void RecusaSituacaoNuliparas(QComboBox* situacao, const QComboBox* categoria);
    void MarcaCabecalhoAlterado();

    // A bull added ("+", F5): the header's and the entry line's bull lists read again, each
    // keeping the bull chosen, and the header's bull's semen batches.
    void AtualizaReprodutoresDoLote();
    // The semen batch's "+" (F6): registered for the entry line's bull while the line is open
    // and the batch section closed, else for the header's; each list that shows that bull's
    // batches is read again with the new one selected.
    void IncluiPartidaSemen();
    // The header's person, bull and semen-batch lists read again (after a popup's "+").
    void AtualizaListasCabecalho();
    void CarregaPartidas();

    // The mandatory header fields of the steps (groups 10 to 17; for a cow of the entry line
    // also its cyclicity, temperature and technician), then whether the earlier steps were
    // done for the row `cdLoteAnimal`. The first failure is told and false returned.
    bool ValidaEtapasObrigatorias(TTipoManejoSet manejos, bool inclusaoIndividual, int cdLoteAnimal);
    // The model chooser only while no cow of the phase is inseminated, the early-implant
    // group only while none has an early implant.
    void HabilitaGruposPelasLinhas();

    // --- Actions on the ticked cow rows and on one row of the grid ---------------------
    // Each reloads the phase's rows afterwards with the ticks on the same keys.
    void btnExecutaManejoSelecClick();
    void btnLimparManejoSelecClick();
    void btnAlteracoesColetivasClick();
    void btnResumoAnimalClick();
    // The single cow-row editor on a row of the grid (its engine index).
    void AbreDetalheLinha(int indiceLinha);
    // The mandatory (and optional) cow-row columns of each step, from the field catalogue.
    TMapaCamposObrigatoriosPorFase CriaMapaCamposObrigatoriosPorFase() const;
    // Cow-row column -> whether its header field is mandatory on this screen (group 0).
    QHash<QString, bool> RelacaoCabecalhoItem() const;

    Conexao& m_conexao;
    std::unique_ptr<TVisao> m_visao;
    TControladorCadastroLote m_controlador;
    TCabecalhoPadrao* StatusBar1 = nullptr;
    TSecaoDadosGeraisLote* expDG = nullptr;
    TSecaoLoteEtapas* expDLA = nullptr;
    TSecaoInclusaoLote* expInclusao = nullptr;
    TSecaoDadosLote* expDados = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnConfig = nullptr;
    TfraAguarde* fraAguarde = nullptr;
    TContadorTrabalhos* Trabalhos = nullptr;
    // The screen's own stick-reader port (owned by the screen).
    TComunicaComPortaSerial* m_portaSerial = nullptr;
    // The custom Enter/Tab order of the fields (see OrdemTabulacaoLote).
    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;
    // The cow inclusion line's "Próxima".
    TInclusaoIndividual* m_inclusao = nullptr;
    // The number of blank rows follows the typed quantity (a background job deletes stored
    // blank rows).
    TAjusteQuantidadeLinhas* AjusteQuantidade = nullptr;
    // Every change of the quantity restarts this one-second timer; the rows follow the
    // quantity when it fires (or when the edit is left).
    QTimer* tmrIniciaThreadChangeQtde = nullptr;
    QHash<QString, QString> MapaCategoria, MapaSituacao, MapaProduto;
    int m_trabalhos = 0;
    bool boCalculaDatasConformeModelo = false;
    bool PodeMontarDescAutomatica = false;
    QString m_dataImplantePrecoce;
};
