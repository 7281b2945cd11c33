#pragma once

#include "registers/regras/RegrasModeloManejo.h"
#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The register of the farm's management models (table MODELO): each protocol step's day
// offset from the implant (D+) and back from the insemination (D-), its product and dose,
// the cleanup bull's release and the model's name, typed in the D+ or the D- mode. Both
// offsets of every step are stored, so that D+ + D- is the protocol's length.
class TfrmModeloManejo : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    explicit TfrmModeloManejo(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmModeloManejo() override;

    QLineEdit* edtNomePesq = nullptr;
    QComboBox* cbbProdutoPesq = nullptr;

    QLineEdit* edtDescricao = nullptr;
    QCheckBox* rdbDescricaoAutomatica = nullptr;
    QRadioButton* rdbDMais = nullptr;
    QRadioButton* rdbDMenos = nullptr;
    QLineEdit* edtLibTouro = nullptr;
    // Per step (RegrasModeloManejo::Etapa): its D+ and D- edits.
    std::array<QLineEdit*, RegrasModeloManejo::QuantidadeEtapas> edtDMais{};
    std::array<QLineEdit*, RegrasModeloManejo::QuantidadeEtapas> edtDMenos{};
    QComboBox* cbbProdutoImplante = nullptr;
    QComboBox* cbbEstrogenio = nullptr;
    QComboBox* cbbProgesterona = nullptr;
    QComboBox* cbbProdutoLuteolise1 = nullptr;
    QComboBox* cbbProdutoLuteolise2 = nullptr;
    QComboBox* cbbProdutoDesenvEstimuloFolicFinal = nullptr;
    QComboBox* cbbProdutoEstimuloOvulatorio = nullptr;
    QLineEdit* edtDoseMLEstrogenio = nullptr;
    QLineEdit* edtDoseMLLuteolise1 = nullptr;
    QLineEdit* edtDoseMLLuteolise2 = nullptr;
    QLineEdit* edtDoseMLEstimuloDesenvFolicFinal = nullptr;
    QLineEdit* edtDoseMLEstimuloOvulatorio = nullptr;

    bool ModoDMais() const;

protected:
    void AbreDados() override;
    void IniciaInclusao() override;
    void CarregaCadastro() override;
    TListagem Listagem() const override;
    bool ValidaGravacao() override;
    bool ConfirmaGravacao() override;
    QStringList ListaColunasCSV() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDMODELO"); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriaComponentes();
    void ConfiguraListagem();
    void HabilitaOffsetsDoModo();
    void MostraOffsets();
    RegrasModeloManejo::TOffsets OffsetsDosEdits() const;
    RegrasModeloManejo::TOffsets OffsetsDoRegistro() const;
    void SaiOffset(RegrasModeloManejo::Etapa etapa, bool dmais);
    bool BaseDoModoPreenchida(bool mostraMensagem);
    void ComposNome();
    void MudouModo();
    void MudouPreencher(bool marcado);
    void EscreveOffset(const QString& coluna, const std::optional<int>& valor);

    // Product names for the listing's and the CSV's looked-up columns.
    std::unique_ptr<TQueryDataSet> m_produtos;
    bool m_suspendeEventos = false;
};
