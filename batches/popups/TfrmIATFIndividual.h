#pragma once

#include "core/dominio/TiposDominio.h"

#include "gui/screens/TfrmPopup.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class Conexao;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCabecalhoPadrao;
class TComunicaComPortaSerial;
class TfrmPopupExecutaManejos;
class TframeData;

// "Manejos por matriz": one protocol step for one cow at a time. The user picks the step,
// types the cow's number or electronic tag (or reads it with the stick reader); the screen
// finds the cow's latest IATF phase, checks that the step can be done there, and hands over
// to the step popup for that one cow, which writes it. After a completed write the screen
// clears itself for the next cow.
class TfrmIATFIndividual : public TfrmPopup {
    Q_OBJECT
public:
    explicit TfrmIATFIndividual(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmIATFIndividual() override;

    // The reader the screen listens to while it lives (not owned; null: none).
    void DefinePorta(TComunicaComPortaSerial* porta);
    // How the step popup is shown (tests replace exec() to drive it); by default exec().
    void DefineExibicaoPopup(std::function<int(TfrmPopupExecutaManejos&)> exibe) { m_exibePopup = std::move(exibe); }

    int CdAnimalSelecionado() const { return m_cdAnimal; }
    int CdLoteAnimalSelecionado() const { return m_cdLoteAnimal; }

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QComboBox* cbbManejoSelecionado = nullptr;
    QLineEdit* edtNumeroInclusao = nullptr;
    QCheckBox* chkHabilitaIdEletronica = nullptr;
    QLineEdit* edtIdEletronicoInclusao = nullptr;
    QLineEdit* edtEscore = nullptr;
    QLineEdit* edtComposicao = nullptr;
    QLineEdit* edtCategoria = nullptr;
    QLineEdit* edtSituacao = nullptr;
    QLineEdit* edtNomeLote = nullptr;
    QLineEdit* edtOrdemIATF = nullptr;
    TframeData* fraDataIATF = nullptr;
    QPushButton* btnProxima = nullptr;
    QPushButton* btnVoltar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void SaiNumero();
    void SaiIdEletronica();
    void CarregaMatriz(int cdAnimal);
    bool VerificaManejoRealizado();
    void LimpaAnimal(bool tudo);
    void btnProximaClick();
    void LeituraBastao();

    Conexao& m_conexao;
    int m_cdAnimal = 0;
    int m_cdLoteAnimal = 0;
    int m_cdLoteItem = 0;
    QString m_ciclicidade;
    QPointer<TComunicaComPortaSerial> m_porta;
    std::function<int(TfrmPopupExecutaManejos&)> m_exibePopup;
};
