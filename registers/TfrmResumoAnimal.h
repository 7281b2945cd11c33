#pragma once

#include "gui/screens/TfrmPopup.h"
#include <memory>

class ModeloConjuntoDados;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;
class TCabecalhoPadrao;
class TQueryDataSet;
class Conexao;

// One cow's reproductive history in one breeding season, read-only: her identity and
// every implant, implant removal, IATF, conventional insemination and diagnosis of the
// season in date order, with the batch and phase of each. The season can be changed and
// each kind of event hidden; the list goes to CSV. Opened only through
// AbrePopupResumoAnimal.
class TfrmResumoAnimal : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmResumoAnimal(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmResumoAnimal() override;

    // Shows the summary on `conexao` modally and releases the screen before returning.
    static void AbrePopupResumoAnimal(Conexao& conexao, int cdEstacao, int cdAnimal);
    // The same for the farm's default season (0 when none is set).
    static void AbrePopupResumoAnimal(Conexao& conexao, int cdAnimal);
    // The same on a screen created by class name (the screen registry): a season of 0 or
    // less takes the farm's default one. The caller frees the screen.
    Q_INVOKABLE void MostraResumo(int cdEstacao, int cdAnimal);

    int CdAnimal = 0;
    int CdEstacao = 0;

    // Reads the event list and the cow again.
    void CarregaResumoAnimal();
    void AbreLookups();

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QLineEdit* edtNumero = nullptr;
    QLineEdit* edtIdentificacaoEletronica = nullptr;
    QLineEdit* edtDataNascimento = nullptr;
    QComboBox* cbbComposicaoRacial = nullptr;
    QComboBox* cbbTipo = nullptr;
    QComboBox* cbbDiagnosticoFinal = nullptr;
    QComboBox* cbbEstacao = nullptr;
    QCheckBox* chkImplante = nullptr;
    QCheckBox* chkIATF = nullptr;
    QCheckBox* chkIAc = nullptr;
    QCheckBox* chkDiagnostico = nullptr;
    QCheckBox* chkRetirada = nullptr;
    QTableView* gridResumo = nullptr;
    QToolButton* btnCsv = nullptr;
    QToolButton* btnVoltar = nullptr;
    std::unique_ptr<TQueryDataSet> cdsResumoAnimal;
    ModeloConjuntoDados* modeloResumo = nullptr;

    void btnCsvClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Conexao* m_conexao;
    bool m_carregando = false;
};
