#pragma once

#include "TSecaoExpansivel.h"
#include "ControlesCabecalhoLote.h"
#include "batches/regras/DatasProtocolo.h"

#include <QVariantMap>
#include <array>

class Conexao;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TControladorCadastroLote;
class TFrameComboboxPopup;
class TframeData;
struct TCabecalhoLote;

// "Dados lote/animais (F10)" of the batch editor: the batch's name, abbreviation, quantity
// and note, the cows' common data, and one group per protocol step (its date, day counts,
// products and doses, people and details).
class TSecaoLoteEtapas : public TSecaoExpansivel {
    Q_OBJECT
public:
    explicit TSecaoLoteEtapas(QWidget* parent = nullptr);

    // The lists read from the farm (nothing selected), and the header's semen batches of
    // its bull.
    void CarregaListas(Conexao& conexao);
    void CarregaPartidas(Conexao& conexao);
    // The stored values of the batch and the phase into the controls.
    void Mostra(const TControladorCadastroLote& controlador);
    // The controls as values: the section's part of the header, and its columns of LOTE
    // and LOTEITEM.
    void LeCabecalho(TCabecalhoLote& cabecalho) const;
    void LeColunasLote(QVariantMap& colunas) const;
    void LeColunasFase(QVariantMap& colunas) const;
    TDatasProtocolo LeDatas() const;
    void EscreveDatas(const TDatasProtocolo& datas);
    TDiasEtapas LeDias() const;
    void EscreveDias(const TDiasEtapas& dias);
    // The removal status ticked: 0 normal, 1 loss, 2 not removed, 3 unknown; -1 none.
    int StatusRetiradaMarcado() const;
    // The header's people lists, each keeping its choice.
    QList<TFrameComboboxPopup*> ListasPessoas() const;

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

private:
    TListasCabecalhoLote m_listas;
};
