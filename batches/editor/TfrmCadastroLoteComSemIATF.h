#pragma once

#include "batches/regras/AlteracaoColetiva.h"
#include "batches/regras/DatasProtocolo.h"
#include "batches/regras/GravacaoLote.h"
#include "batches/regras/ValidacaoCabecalhoLote.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TCabecalhoPadrao;
class TComunicaComPortaSerial;
class TDadoIatf;
class TGradeLoteAnimal;
class TContadorTrabalhos;
class TInclusaoIndividual;
class TAjusteQuantidadeLinhas;
class TfraAguarde;
class TfraInclusaoMatriz;
class TFrameComboboxPopup;
class TQueryDataSet;
class TSecaoExpansivel;
class TTabOrderCustomizado;
class TValidaCampoObrigatorio;
class TframeData;

// "Lotes e IATF": a batch, one of its phases and (in the section "Dados") the cows of the
// phase. Opened for a new batch with its first phase, for an existing phase, or for the
// next phase of a batch. The header's rules live in batches/regras: the screen reads its
// controls into a TCabecalhoLote, asks the rules and shows their answers; the batch and
// phase rows are saved by GravacaoLote::GravaLote.
class TfrmCadastroLoteComSemIATF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadastroLoteComSemIATF(QWidget* parent = nullptr);
    ~TfrmCadastroLoteComSemIATF() override;

    // Prepares the screen for the mode asked and shows it modally.
    TPopupLoteComSemIATFRetorno AbrePopup(const TPopupLoteComSemIATFParametros& parametros);
    // The opening without the modal show (AbrePopup runs it first).
    void Prepara(const TPopupLoteComSemIATFParametros& parametros);
    // The batch saved by a new-batch opening; 0 when none was saved.
    int CdLoteInclusao() const { return Estado.CdLoteInclusao; }

    // Background work of the screen (loading and quantity jobs): while any runs the screen
    // refuses to close ("MSG205") and ignores the function keys.
    // The wait frame covers the screen while any runs.
    void IniciaTrabalho();
    void TerminaTrabalho();
    int TrabalhosEmAndamento() const { return m_trabalhos; }

    // The header as plain values.
    TCabecalhoLote LeCabecalho() const;
    // The header checks; a failure is shown and its control focused.
    bool ValidaCabecalhoLote();
    // "Gravar": checks, saves the batch and the phase and closes the screen.
    void btnGravarClick();
    // Saves without closing (the cow grid calls it before it saves a row).
    bool GravaLote(bool gravandoPeloBotaoOk, bool dialogoQtdeCabecalhoMaiorQueGrid);

    // Function keys: F9 general data, F10 batch and animals, F11 entry line with the grid.
    void AjustaSecoes(TSecaoExpansivel* primeira, TSecaoExpansivel* segunda, QWidget* foco);

    // Date handlers (exits of the date fields and the model's change).
    void ValidaDataProtocolo(TEnumTipoManejo etapa);
    void RecalculaDatasProtocolo(TEnumTipoManejo editada);
    void ValidaDataEtapa(TEnumTipoManejo etapa);
    void AplicaModeloManejo();
    void MontaNomeLote();

    TCabecalhoPadrao* StatusBar1 = nullptr;
    TSecaoExpansivel* expDG = nullptr;
    TSecaoExpansivel* expDLA = nullptr;
    TSecaoExpansivel* expInclusao = nullptr;
    TSecaoExpansivel* expDados = nullptr;

    // General data
    QComboBox* cbEstacaoDG = nullptr;
    QComboBox* cbFomentoDG = nullptr;
    TFrameComboboxPopup* frameSetorDG = nullptr;
    TFrameComboboxPopup* frameModeloDG = nullptr;
    QLabel* lblModelo = nullptr;
    // Batch and animals
    QLineEdit* edtNomeLoteDLA = nullptr;
    QLineEdit* edtSigla = nullptr;
    QLineEdit* edtQtdeAnimaisDLA = nullptr;
    QLineEdit* edtObservacaoLoteDLA = nullptr;
    TFrameComboboxPopup* frameComposicaoDLA = nullptr;
    TframeData* frameNascimentoDLA = nullptr;
    TframeData* frameUltimoPartoDLA = nullptr;
    QRadioButton* rbInformadoDLA = nullptr;
    QRadioButton* rbEstimadoDLA = nullptr;
    QComboBox* cbCategoriaDLA = nullptr;
    QComboBox* cbSituacaoDLA = nullptr;
    QComboBox* cbbCiclicidade = nullptr;
    // Steps: dates (implant .. insemination, early implant) and day counts.
    std::array<TframeData*, QuantidadeDatasProtocolo> framesData{};
    std::array<QLineEdit*, QuantidadeEtapasComDias> edtDiaMais{};
    std::array<QLineEdit*, QuantidadeEtapasComDias> edtDiaMenos{};
    QLineEdit* edtHoraImplante = nullptr;
    // Implant use: "1" to "5", "ND", "Monodose".
    std::array<QRadioButton*, 7> rbUsoImplante{};
    QComboBox* cbProdutoImplante = nullptr;
    QComboBox* cbEstrogenioImplante = nullptr;
    QLineEdit* edtDoseEstrogenio = nullptr;
    TFrameComboboxPopup* FrameResponsavelImplante = nullptr;
    QComboBox* cbProdutoLuteolise1 = nullptr;
    QLineEdit* edtDoseLuteolise1 = nullptr;
    QComboBox* cbProdutoLuteolise2 = nullptr;
    QLineEdit* edtDoseLuteolise2 = nullptr;
    QComboBox* cbProdutoEstimuloDes = nullptr;
    QLineEdit* edtDoseEstimuloDes = nullptr;
    QCheckBox* checkRBEstimuloDes = nullptr;
    QCheckBox* checkECGEstimuloDes = nullptr;
    QCheckBox* checkNenhumEstimuloDes = nullptr;
    QComboBox* cbProdutoEstimuloOvu = nullptr;
    QLineEdit* edtDoseEstimuloOvu = nullptr;
    QLineEdit* edtHoraRetirada = nullptr;
    TFrameComboboxPopup* frameResponsavelRetirada = nullptr;
    QRadioButton* rbNormalRetirada = nullptr;
    QRadioButton* rbPerdaRetirada = nullptr;
    QRadioButton* rbNaoRetirada = nullptr;
    QRadioButton* rbDesconhecidoRetirada = nullptr;
    QLineEdit* edtHoraIATF = nullptr;
    TFrameComboboxPopup* frameReprodutorIATF = nullptr;
    TFrameComboboxPopup* framePartidaIATF = nullptr;
    TFrameComboboxPopup* frameInseminadorIATF = nullptr;
    TFrameComboboxPopup* frameTecnicoIATF = nullptr;
    TframeData* frameDataLibTouroIATF = nullptr;
    QCheckBox* chkSupVitaminico = nullptr;
    QCheckBox* chkSupP4 = nullptr;
    QCheckBox* checkDescongeladorIATF = nullptr;
    QCheckBox* checkVacinaIATF = nullptr;
    QCheckBox* checkSuplementoIATF = nullptr;
    QCheckBox* chkCio36 = nullptr;
    QCheckBox* chkCio48 = nullptr;
    QCheckBox* chkGnRH = nullptr;
    QComboBox* cbbUsoImplanteImplantePrecoce = nullptr;
    TFrameComboboxPopup* FrameResponsavelImplantePrecoce = nullptr;
    TFrameComboboxPopup* frameModeloImplantePrecoce = nullptr;
    QLineEdit* edtDiasRessicronizacaoPrecoce = nullptr;
    QLabel* lblGradeVazia = nullptr;
    // Opening the next phase: the previous phase's empty cows are read by a background job
    // and put into the grid, to be stored with the phase.
    void IniciaReplicacaoFaseAnterior();

    TfraAguarde* fraAguarde = nullptr;
    TContadorTrabalhos* Trabalhos = nullptr;
    // The cow inclusion line (section "Inclusão individual de matrizes") and its "Próxima".
    TfraInclusaoMatriz* fraInclusaoMatriz = nullptr;
    TInclusaoIndividual* InclusaoIndividual = nullptr;
    // The entry line from the header, so that the next cow starts from the header's values:
    // the cow's defaults, then the removal, IATF and early-implant values of the steps
    // ticked in the line.
    void AtualizaPadraoInclusao();
    // Birth-date kind, cyclicity, last calving and birth dates, composition, category and
    // situation of the header into the line.
    void CopiaPadraoCabecalhoInclusao();
    // One step's values of the line: unticked they are cleared; ticked they come from the
    // cow's row in the phase (`linha`) when it holds them, else from the header.
    void PreencheRetiradaInclusao(bool marcado, const TDadoIatf* linha);
    void PreencheIATFInclusao(bool marcado, const TDadoIatf* linha);
    // The line's "IATF" ticked or unticked: its insemination values, and which of its
    // insemination fields the line's mandatory check takes.
    void chkComIAChange(bool marcado);
    void AplicaObrigatoriosIATFInclusao(bool marcado);
    // Takes a control of the line out of the line's mandatory check and greys it.
    void DesabilitaCampoInclusao(QWidget* controle);
    // The line's mandatory-field check (field group 8, listed under the editor's name); it
    // keeps its skip list from one "Próxima" to the next.
    std::unique_ptr<TValidaCampoObrigatorio> ValidaCampoObrigatorioInclusao;
    void PreencheImplantePrecoceInclusao(bool marcado);
    // The line's removal status follows the header's while "Retirada" is ticked in the line.
    void CopiaStatusRetiradaInclusao();
    // The line's step ticks from the phase's dates: a step with a date is enabled and ticked
    // ("IATF" and "Imp. prec." only enabled); a phase whose rows already carry an implant
    // product ticks only "IATF".
    void MarcaEtapasInclusao();
    void MarcaEtapaPelaData(TEnumTipoManejo etapa);
    // A bull added ("+", F5): the header's and the entry line's bull lists read again, each
    // keeping the bull chosen, and the header's bull's semen batches.
    void AtualizaReprodutoresDoLote();
    // The semen batch's "+" (F6): registered for the entry line's bull while the line is open
    // and the batch section closed, else for the header's; each list that shows that bull's
    // batches is read again with the new one selected.
    void IncluiPartidaSemen();
    // The number of blank rows follows the typed quantity (a background job deletes stored
    // blank rows); "Reset ord." of the grid runs as a job after the header was saved.
    TAjusteQuantidadeLinhas* AjusteQuantidade = nullptr;
    // Every change of the quantity restarts this one-second timer; the rows follow the
    // quantity when it fires (or when the edit is left).
    QTimer* tmrIniciaThreadChangeQtde = nullptr;
    void QtdeAnimaisAlterada();
    void IniciaResetOrdemInclusao();
    // The cows of the phase (section "Dados").
    TGradeLoteAnimal* GradeLoteAnimal = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnVoltar = nullptr;
    // "Config.": the program's settings screen; once it closes, the day limits and the
    // screen's stick-reader port take the saved settings.
    QPushButton* btnConfig = nullptr;
    void btnConfigClick();
    // The screen's own stick-reader port (owned by the screen).
    TComunicaComPortaSerial* ComPortaSerial = nullptr;
    // The custom Enter/Tab order of the fields (see OrdemTabulacaoLote).
    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;
    // Item key -> short name of the categories, situations and products, for the panels
    // over their combos (TPainelNomeCurto).
    QHash<QString, QString> MapaCategoria, MapaSituacao, MapaProduto;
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

    std::unique_ptr<TQueryDataSet> cdsLote;
    std::unique_ptr<TQueryDataSet> cdsLoteItem;
    TEstadoGravacaoLote Estado;
    TLimitesDiasProtocolo Limites;
    bool boCalculaDatasConformeModelo = false;
    bool PodeMontarDescAutomatica = false;
    // The header changed after the phase had cows: "Gravar" tells the user once (MSG112).
    bool CabecalhoAlteradoDepoisDeMatrizesInformadas = false;
    void MarcaCabecalhoAlterado();
    void AvisaCabecalhoAlterado();
    TPopupLoteComSemIATFParametros Parametros;

    // --- Actions on the ticked cow rows and on one row of the grid ---------------------
    // Each reloads the phase's rows afterwards with the ticks on the same keys.
    QPushButton* btnExecutaManejoSelec = nullptr;
    QPushButton* btnLimparManejoSelec = nullptr;
    // The screen's mandatory fields (groups 7 and 6), the header checks, then the save.
    bool ValidaEGravaCabecalho();
    // The mandatory header fields of the steps (groups 10 to 17; for a cow of the entry line
    // also its cyclicity, temperature and technician), then whether the earlier steps were
    // done for the row `cdLoteAnimal`. The first failure is told and false returned.
    bool ValidaEtapasObrigatorias(TTipoManejoSet manejos, bool inclusaoIndividual, int cdLoteAnimal);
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

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CriaComponentes();
    void CriaGradeLoteAnimal();
    void CriaBotoesAcoesMarcadas();
    void ConectaAcoesGrade();
    // The model chooser only while no cow of the phase is inseminated, the early-implant
    // group only while none has an early implant.
    void HabilitaGruposPelasLinhas();
    int CdLoteItemAtual() const;
    // The header's default values of a new cow row, by name (see CamposPadroesLote).
    QHash<QString, QString> ValoresPadroesCabecalho() const;
    TFrameComboboxPopup* CriaCombo(const QString& nome, const QString& titulo, const QString& comando,
                                   const QString& campoChave, const QString& campoTexto, const QString& classePopup);
    void RecarregaCombo(TFrameComboboxPopup* frame);
    // The header's person, bull and semen-batch lists read again (after a popup's "+").
    void AtualizaListasCabecalho();
    void CarregaPartidas();
    void CarregaControles();
    void EscreveNoRegistro();
    TDatasProtocolo LeDatas() const;
    void EscreveDatas(const TDatasProtocolo& datas);
    TDiasEtapas LeDias() const;
    void EscreveDias(const TDiasEtapas& dias);
    QDate DataGravada(TEnumTipoManejo etapa) const;
    // The checks of a changed implant or insemination date against the phase's cows in
    // other phases and the diagnoses of earlier phases; false after the message.
    bool DataProtocoloAceita(TEnumTipoManejo etapa, const QDate& data);

    std::vector<std::unique_ptr<TQueryDataSet>> m_listas;
    QString m_comandoPartidas;
    int m_trabalhos = 0;
    int m_modeloGravado = 0;
    QString m_dataImplantePrecoce;
    // The step dates the line's ticks were last set from.
    std::array<QDate, QuantidadeDatasProtocolo> m_datasEtapasInclusao{};
    void LigaLinhaInclusao();
    void CarregaPadraoIdEletronica();
    QWidget* m_barraAcoesMarcadas = nullptr;
};
