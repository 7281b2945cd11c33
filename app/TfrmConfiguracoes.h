#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class Conexao;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCabecalhoPadrao;
class TComboBoxDigitavel;
class TComunicaComPortaSerial;
class TQueryDataSet;

// The settings screen: the PARAMETRO row of the current farm (limits between protocol
// dates, first-management age, gestation length, inseminations per batch, default
// season, ordering of animal numbers, electronic-tag digit, the reader's port), and the
// reader test. Nothing reaches the database nor the program's reader port before "Gravar".
class TfrmConfiguracoes : public QDialog {
    Q_OBJECT
public:
    // The farm's settings on `conexao`; the web service's address on `geral` (null: not shown
    // from the general database, and not recorded).
    TfrmConfiguracoes(Conexao& conexao, Conexao* geral, QWidget* parent = nullptr);
    ~TfrmConfiguracoes() override;

    struct Limite {
        QLabel* rotulo = nullptr;
        QLineEdit* minimo = nullptr;
        QLineEdit* maximo = nullptr;
    };

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QGroupBox* grbLimites = nullptr;
    QList<Limite> limites; // in the order of the check
    QLineEdit* NumberBox1 = nullptr;
    QLineEdit* edtMinDiasEntreDtNascEManejos = nullptr;
    QLineEdit* edtDuracaoGestacao = nullptr;
    QLabel* lblDuracaoGestacao = nullptr;
    TComboBoxDigitavel* cbbEstacaoDG = nullptr;
    QGroupBox* grbTipoOrdenacao = nullptr;
    QRadioButton* rdbNumerica = nullptr;
    QRadioButton* rdbAlfaNumerica = nullptr;
    QCheckBox* ckbDesconsiderar = nullptr;
    TComboBoxDigitavel* cbbPortasCOM = nullptr;
    QPushButton* btnConfigPortaCOM = nullptr;
    QPushButton* btnTesteBluetooth = nullptr;
    QLabel* lbIdVersao = nullptr;
    QLineEdit* edtHost = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnVoltar = nullptr;
    std::unique_ptr<TQueryDataSet> cdsConfiguracao;
    std::unique_ptr<TQueryDataSet> cdsEstacao;
    // The port of the reader test: a copy of the program's port settings, so that a test
    // changes nothing the program uses until the settings are saved.
    std::unique_ptr<TComunicaComPortaSerial> PortaTeste;

    bool ValidaLimites();
    bool ValidaLimite(const QString& minimo, const QString& maximo, const QString& rotulo);
    bool TestaPortaCOM();
    bool CancelaAlteracoes();
    void HabilitaBotoesGravacao();
    void btnGravarClick();
    void btnVoltarClick();
    void btnTesteBluetoothClick();
    void btnConfigPortaCOMClick();
    void MostraVersao();
    void lbIdVersaoDblClick();
    void edtHostExit();
    // The settings dialog of the port; a test answers it.
    std::function<bool(TComunicaComPortaSerial& porta)> AbreConfiguracaoPorta;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The web service's address recorded in the general database, or the default one.
    QString HostAtual() const;

    Conexao& m_conexao;
    Conexao* m_geral;
    bool EmEdicao() const;
    void ChangeCamposSemBinding();
    bool m_carregando = true;
    bool m_gravandoHost = false;
};
