#pragma once

#include "diagnosis/regras/CargaMatrizDG.h"
#include "diagnosis/regras/ProximaFaseDG.h"

#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TSecaoExpansivel;
class TframeData;

// The two expanders below the diagnosis screen's entry panel for an empty cow, of which at
// most one is open: "Associar matriz vazia a outra fase (F10)" (the cow into a phase of the
// season that starts on the round's date, with the steps ticked) and "Associar matriz vazia
// (c/ implante precoce na fase anterior) à nova fase do lote (F9)" (the cow into her batch's
// next phase after an early implant). The controls' enabling rules live here; what they
// hold is read into a TPainelProximaFaseDG.
class TExpansoresVaziaDG : public QWidget {
    Q_OBJECT
public:
    explicit TExpansoresVaziaDG(QWidget* parent = nullptr);

    // The lists of the combos (persons, models) and the phases offered.
    void DefineListas(const TListasEntradaDG& listas);
    void DefineProximasFases(const QList<TFaseProximaDG>& fases);
    const QList<TFaseProximaDG>& ProximasFases() const { return m_fases; }

    // The next-phase controls enabled for the diagnosis code chosen (-1: none): only for an
    // empty code (or none yet) with "Criar próxima IATF - matriz vazia" ticked.
    void HabilitaCamposProximaFase(int cdDiagnostico);
    void HabilitaManejosFaseEscolhida();
    void HabilitaCamposImplante();
    void HabilitaEstimuloDesenvolvimento();
    void HabilitaCamposRetirada();

    // What the next-phase expander holds.
    TPainelProximaFaseDG PainelProximaFase() const;
    // Gives the focus to the control a refusal names.
    void Foca(TEnumCampoProximaFaseDG campo);

    // The early-implant display for the cow's record (null: none identified).
    void MostraImplantePrecoce(const TDiagnostico* diagnostico);
    void LimpaPainelImplantePrecoce();

    // F9 and F10: the expander opened with its option ticked.
    void AbreImplantePrecoce();
    void AbreProximaFase();

    // The code chosen in the entry panel (for the enabling rules).
    std::function<int()> CodigoDiagnostico;
    // The record of the cow identified (for the early-implant display).
    std::function<const TDiagnostico*()> DiagnosticoCache;

    TSecaoExpansivel* expAssociarMatrizVazia = nullptr;
    TSecaoExpansivel* expImplantePrecoce = nullptr;

    QCheckBox* chkCriarProximaIATF = nullptr;
    QComboBox* cbbLote = nullptr;
    QCheckBox* chkImplante = nullptr;
    QCheckBox* chkLuteolise1 = nullptr;
    QCheckBox* chkLuteolise2 = nullptr;
    QCheckBox* chkEDFF = nullptr;
    QCheckBox* chkEstOvulatorio = nullptr;
    QCheckBox* chkRetirada = nullptr;
    QGroupBox* grbImplante = nullptr;
    QGroupBox* grbEstimuloDes = nullptr;
    QGroupBox* grbRetirada = nullptr;
    QComboBox* cbbUsoImplante = nullptr;
    QLineEdit* edtHoraImplante = nullptr;
    QComboBox* cbbRespImplante = nullptr;
    QCheckBox* chkRBEstimuloDes = nullptr;
    QCheckBox* chkECGEstimuloDes = nullptr;
    QCheckBox* chkNenhumEstimuloDes = nullptr;
    QComboBox* cbbRespRetirada = nullptr;
    QLineEdit* edtHoraRetirada = nullptr;
    QRadioButton* rbNormalRetirada = nullptr;
    QRadioButton* rbPerdaRetirada = nullptr;
    QRadioButton* rbNaoRetirada = nullptr;
    QRadioButton* rbDesconhecidoRetirada = nullptr;

    QCheckBox* chkAssociarComImplantePrecoce = nullptr;
    QLineEdit* edtModeloImplantePrecoce = nullptr;
    TframeData* frameDataImplantePrecoce = nullptr;
    QLineEdit* edtResponsavelImplantePrecoce = nullptr;
    // "1" to "5", "ND", "Monodose".
    std::array<QRadioButton*, 7> rbUsoImplantePrecoce{};

private:
    void CriaProximaFase();
    void CriaImplantePrecoce();
    // Opening one expander collapses the other and unticks its option.
    void FechaExpanderOposto(TSecaoExpansivel* expander);
    std::array<QRadioButton*, 4> RadiosRetirada() const;

    QList<TFaseProximaDG> m_fases;
    QList<QPair<int, QString>> m_modelos;
};
