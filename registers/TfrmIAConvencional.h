#pragma once

#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TComunicaComPortaSerial;
class TTabOrderCustomizado;
class TFrameComboboxPopup;
class TframeData;
class TframePeriodo;

// The register of conventional inseminations (table IACONVENCIONAL), made for fast entry
// in the corral: after a new insemination is saved the next one starts with the same
// season, technician, inseminator, bull and semen batch; the cow is found by number or by
// the electronic tag the stick reader reads.
class TfrmIAConvencional : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    explicit TfrmIAConvencional(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmIAConvencional() override;

    bool BoVoltaParaListagem = false;
    TComunicaComPortaSerial* ComPortaSerial = nullptr;
    // The corral's field sequence of Enter and Tab.
    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;

    // Filter.
    QLineEdit* edtNumeroFiltro = nullptr;
    QRadioButton* rdbContendo = nullptr;
    QRadioButton* rdbIgualA = nullptr;
    TframePeriodo* framePeriodoIA = nullptr;
    QComboBox* cbbEstacaoFiltro = nullptr;
    // Record.
    QComboBox* cbbEstacao = nullptr;
    QLineEdit* edtNumero = nullptr;
    QCheckBox* chkIdEletronica = nullptr;
    QLineEdit* edtIdentEletronica = nullptr;
    TframeData* frameData = nullptr;
    QLineEdit* edtEscore = nullptr;
    TFrameComboboxPopup* frameTecnico = nullptr;
    TFrameComboboxPopup* frameReprodutor = nullptr;
    TFrameComboboxPopup* framePartida = nullptr;
    TFrameComboboxPopup* frameInseminador = nullptr;
    QLineEdit* edtTemperaturaRetal = nullptr;
    QLineEdit* edtHora = nullptr;
    QLineEdit* edtObservacao = nullptr;
    QToolButton* btnGrava = nullptr;

    std::unique_ptr<TQueryDataSet> cdsTecnico;
    std::unique_ptr<TQueryDataSet> cdsInseminador;
    std::unique_ptr<TQueryDataSet> cdsReprodutor;
    std::unique_ptr<TQueryDataSet> cdsEstacao;
    std::unique_ptr<TQueryDataSet> cdsPartida;
    std::unique_ptr<TQueryDataSet> cdsPartidas;  // every batch, for the listing

    // The port's receive event.
    void LeituraBastao();

protected:
    void showEvent(QShowEvent* evento) override;
    void AbreDados() override;
    TListagem Listagem() const override;
    void CarregaCadastro() override;
    bool ValidaGravacao() override;
    bool ConfirmaGravacao() override;
    void AposGravar() override;
    void CarregaImagens() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDIACONVENCIONAL"); }

private:
    void CriaComponentes();
    void CriaOrdemCampos();
    void AjustaOrdemIdEletronica();
    void ConfiguraCampos();
    bool SaiNumero();
    bool SaiIdentificacao();
    void MudouReprodutor();
    void MudouIdEletronica();
    void AplicaEstacaoPadrao();
    void IncluiPeloQuadro(TFrameComboboxPopup* quadro, bool reprodutor);
    void AoMudarData();

    bool m_mostrado = false;
};
