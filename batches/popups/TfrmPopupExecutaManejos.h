#pragma once

#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "core/db/ListaChaves.h"
#include "core/dominio/TiposDominio.h"

#include "gui/screens/TfrmPopup.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

class Conexao;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TCabecalhoPadrao;
class TComboBoxDigitavel;
class TFrameComboboxPopup;
class TGravacaoSegundoPlano;
class TValidaCampoObrigatorio;
class TfraAguarde;
class TframeData;

// "Executar manejo para selecionadas": records one protocol step on the listed cow rows of
// a phase. It shows the phase's values for the chosen step (a copy of the phase row, never
// written back to the phase), lets the user adjust them and writes them to every listed
// row that has an animal, in one transaction on a worker with a connection of its own.
// "MSG180" and the OK result come only after that transaction committed; a refused write
// is shown and the screen stays open with nothing changed. While the write runs the
// screen cannot be left. It also erases steps without being shown (LimpaManejos).
//
// The step controls bear the batch editor's control names, so that the editor's
// mandatory-field settings (screen "frmCadastroLoteComSemIATF", groups 10 + step) apply.
class TfrmPopupExecutaManejos : public TfrmPopup {
    Q_OBJECT
public:
    // `dadosFase`: the phase row (every LOTEITEM column, CarregaDadosFase); `cdLoteAnimais`:
    // the ticked cow rows.
    TfrmPopupExecutaManejos(Conexao& conexao, const QVariantMap& dadosFase, const TListaChaves& cdLoteAnimais,
                            QWidget* parent = nullptr);
    // Per-cow mode: the step fixed, the cow's score and cyclicity ("S", "N", "NI") shown on
    // the step's tab and written with the step.
    TfrmPopupExecutaManejos(Conexao& conexao, const QVariantMap& dadosFase, const TListaChaves& cdLoteAnimais,
                            TEnumTipoManejo manejo, const QString& escore, const QString& ciclicidade,
                            QWidget* parent = nullptr);
    ~TfrmPopupExecutaManejos() override;

    // Shows the screen modally: QDialog::Accepted after a committed write.
    int AbrePopup() { return exec(); }
    // Erases the steps of the set from the listed rows (one transaction), unchecked.
    void LimpaManejos(TTipoManejoSet manejos);

    bool Gravando() const;
    // The pause between the check and the start of the write (1000 ms; tests shorten it).
    void DefineIntervaloDisparo(int ms);
    TGravacaoSegundoPlano* Gravacao() const { return m_gravacao; }
    TEnumTipoManejo EnumTipoManejo() const { return m_manejo; }
    bool ManejoPorMatriz() const { return m_porMatriz; }
    // The copy of the phase row with the screen's values (after a write: those written).
    const QVariantMap& DadosFase() const { return m_fase; }

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QComboBox* cbbManejoSelecionado = nullptr;
    QLabel* lblTitulo = nullptr;
    QTabWidget* pgcManejos = nullptr;
    QPushButton* btnExecutaManejo = nullptr;
    QPushButton* btnCancelar = nullptr;
    TfraAguarde* fraAguarde = nullptr;

    // Implant
    TframeData* frameDataImplante = nullptr;
    TComboBoxDigitavel* cbProdutoImplante = nullptr;
    TComboBoxDigitavel* cbEstrogenioImplante = nullptr;
    QLineEdit* edtDoseEstrogenio = nullptr;
    QLineEdit* edtHoraImplante = nullptr;
    TFrameComboboxPopup* FrameResponsavelImplante = nullptr;
    QButtonGroup* grpUsoImplante = nullptr;
    // Luteolysis 1 and 2
    TframeData* frameDataLuteolise1 = nullptr;
    TComboBoxDigitavel* cbProdutoLuteolise1 = nullptr;
    QLineEdit* edtDoseLuteolise1 = nullptr;
    TframeData* frameDataLuteolise2 = nullptr;
    TComboBoxDigitavel* cbProdutoLuteolise2 = nullptr;
    QLineEdit* edtDoseLuteolise2 = nullptr;
    // Follicular-development stimulus
    TframeData* frameDataEstimuloDes = nullptr;
    TComboBoxDigitavel* cbProdutoEstimuloDes = nullptr;
    QLineEdit* edtDoseEstimuloDes = nullptr;
    QCheckBox* chkNenhumEstimuloDes = nullptr;
    QCheckBox* chkECGEstimuloDes = nullptr;
    QCheckBox* chkRBEstimuloDes = nullptr;
    // Ovulation stimulus
    TframeData* frameDataEstimuloOvu = nullptr;
    TComboBoxDigitavel* cbProdutoEstimuloOvu = nullptr;
    QLineEdit* edtDoseEstimuloOvu = nullptr;
    // Removal
    TframeData* frameDataRetirada = nullptr;
    QLineEdit* edtHoraRetirada = nullptr;
    TFrameComboboxPopup* frameResponsavelRetirada = nullptr;
    QButtonGroup* grpStatusRetirada = nullptr;
    // Insemination
    TframeData* frameDataIATF = nullptr;
    TFrameComboboxPopup* frameReprodutorIATF = nullptr;
    TFrameComboboxPopup* framePartidaIATF = nullptr;
    TFrameComboboxPopup* frameInseminadorIATF = nullptr;
    TFrameComboboxPopup* frameTecnicoIATF = nullptr;
    QLineEdit* edtHrIATF = nullptr;
    QLineEdit* edtTemperaturaIATF = nullptr;
    TframeData* frameDataLibTouroIATF = nullptr;
    QHash<QString, QCheckBox*> checksIATF;   // by column
    // Early implant
    TframeData* frameDataImplantePrecoce = nullptr;
    QButtonGroup* grpUsoImplantePrecoce = nullptr;
    // Per step 0 to 6: day counters, score and cyclicity
    QList<QLineEdit*> edtDiaMais;
    QList<QLineEdit*> edtDiaMenos;
    QList<QLineEdit*> edtEscore;
    QList<QComboBox*> cbbCiclicidade;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    QWidget* MontaAba(int manejo);
    void CarregaListasManejo();
    void CarregaDadosManejos();
    void ExibeAbaManejo();
    void ManejoEscolhido(int indice);
    void ReprodutorAlterado();
    void btnExecutaManejoClick();
    bool ValidaManejo();
    void LeControles();
    void Grava();
    void FinalizaGravacao(bool sucesso, const QString& erro);

    Conexao& m_conexao;
    QVariantMap m_fase;
    TListaChaves m_chaves;
    bool m_porMatriz = false;
    TEnumTipoManejo m_manejo = TEnumTipoManejo::tmNenhum;
    int m_indiceUltimoManejo = -1;
    QVariantMap m_valores;   // what the worker writes, read on this thread
    QTimer* tmrDisparaThreadGravacao = nullptr;
    TGravacaoSegundoPlano* m_gravacao = nullptr;
    TValidaCampoObrigatorio* m_validaCampoObrigatorio = nullptr;
};
