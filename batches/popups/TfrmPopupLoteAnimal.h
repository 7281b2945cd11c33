#pragma once

#include <QDate>
#include "gui/screens/TfrmPopup.h"

#include <QHash>
#include <QVariantMap>

class Conexao;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCabecalhoPadrao;
class TComboBoxDigitavel;
class TFrameComboboxPopup;
class TframeData;

// "Dados do animal na IATF" ("Detalhe individual"): every value of one cow row of a phase
// in one form. "Gravar" checks the row and saves it in one transaction: the cow's rename
// (when no live animal has the new number) together with the row, through the cow-row
// writer; a row never saved is inserted under a new key. The caller gets the saved row
// back (Linha) and refreshes its grid from it.
class TfrmPopupLoteAnimal : public TfrmPopup {
    Q_OBJECT
public:
    // `linha`: the row's columns (NUMEROMATRIZ, CDLOTEANIMAL, CDANIMAL and the LOTEANIMAL
    // and animal columns) as the grid holds them; `dataIatf`: the phase's insemination date.
    TfrmPopupLoteAnimal(Conexao& conexao, int cdLoteItem, const QVariantMap& linha, const QDate& dataIatf,
                        QWidget* parent = nullptr);

    int AbrePopup() { return exec(); }
    // The row with the form's values; after a save, as saved (with its key).
    QVariantMap Linha() const;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QLineEdit* edtNumeroMatriz = nullptr;
    TFrameComboboxPopup* frameComposicaoDLA = nullptr;
    TframeData* frameNascimentoDLA = nullptr;
    TframeData* frameUltimoPartoDLA = nullptr;
    QRadioButton* rbInformadoInclusao = nullptr;
    QRadioButton* rbEstimadoInclusao = nullptr;
    QLineEdit* edtEscoreInclusao = nullptr;
    TComboBoxDigitavel* cbSituacaoInclusao = nullptr;
    TComboBoxDigitavel* cbCategoriaInclusao = nullptr;
    QComboBox* cbbCiclicidade = nullptr;
    QComboBox* cbbUsoImplante = nullptr;
    QComboBox* cbbUsoImplantePrecoce = nullptr;
    QButtonGroup* grpStatusRetirada = nullptr;
    QCheckBox* checkNenhumEstimuloDes = nullptr;
    TFrameComboboxPopup* frameReprodutorIATF = nullptr;
    TFrameComboboxPopup* framePartidaIATF = nullptr;
    QLineEdit* edtDtImplantePrecoce = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // "..." beside the observation: the long-text editor.
    QPushButton* CornerButton1 = nullptr;
    // Dims the form while the observation editor is up.
    QWidget* panVisibilidadeBaixa = nullptr;
    // Every control bound to a column, by column.
    QHash<QString, QWidget*> Controles;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void MostraLinha();
    void LeControles(QVariantMap& linha) const;
    bool ValidaDadosLoteAnimal(const QVariantMap& linha);
    void btnGravarClick();
    void ReprodutorAlterado();
    void CornerButton1Click();

    Conexao& m_conexao;
    int m_cdLoteItem;
    QDate m_dataIatf;
    QVariantMap m_inicial;
    QVariantMap m_linha;
    bool m_animalInicialmenteInseminado = false;
};
