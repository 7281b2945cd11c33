#pragma once

#include "core/dominio/TiposDominio.h"
#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The persons who work on or own the farm: the person row, its profiles (which lists of
// the other screens offer the person), up to three telephones and, for a person created
// here, the link to the current farm. All of them are written in one transaction: a
// failure anywhere writes nothing and keeps what the user typed. Persons are never
// deleted here (the web system does it).
class TfrmCadastroPessoa : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    // The profile codes of PESSOAPERFIL.
    enum Perfil { PerfilProprietario = 1, PerfilImplante = 2, PerfilRetirada = 3, PerfilInseminador = 4, PerfilTecnico = 5 };

    // `geral`: the general database, where the current farm's code is read for the farm link.
    TfrmCadastroPessoa(Conexao& conexao, Conexao& geral, QWidget* parent = nullptr);
    ~TfrmCadastroPessoa() override;

    // With a parameter list (its contents are not read) the new person starts as an
    // inseminator.
    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;

    // Filter.
    QLineEdit* edtNomeFiltro = nullptr;
    QCheckBox* checkImplanteFiltro = nullptr;
    QCheckBox* checkInseminadorFiltro = nullptr;
    QCheckBox* checkProprietarioFiltro = nullptr;
    QCheckBox* checkRetiradaFiltro = nullptr;
    QCheckBox* checkTecnicoFiltro = nullptr;
    // Record.
    QRadioButton* rdbAtivoSim = nullptr;
    QRadioButton* rdbAtivoNao = nullptr;
    QLineEdit* edtNome = nullptr;
    QComboBox* cbbTipoPessoa = nullptr;
    QLineEdit* edtCpf = nullptr;
    QLineEdit* edtCnpj = nullptr;
    QLineEdit* edtInscricaoEstadual = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtEndereco = nullptr;
    QLineEdit* edtBairro = nullptr;
    QComboBox* cbbEstado = nullptr;
    QComboBox* cbbMunicipio = nullptr;
    QLineEdit* edtCep = nullptr;
    QLineEdit* edtTelefone1 = nullptr;
    QLineEdit* edtTelefone2 = nullptr;
    QLineEdit* edtTelefone3 = nullptr;
    QCheckBox* checkImplante = nullptr;
    QCheckBox* checkInseminador = nullptr;
    QCheckBox* checkProprietario = nullptr;
    QCheckBox* checkRetirada = nullptr;
    QCheckBox* checkTecnico = nullptr;

    // The profiles of every listed person, by CDPESSOA.
    QHash<int, TPerfilPessoa> MapPefilPessoas;
    bool EhInseminador = false;

protected:
    void AbreDados() override;
    void GuardaRegistro() override;
    void IniciaInclusao() override;
    void ExcluiRegistros(TQueryDataSet& dataSet) override;
    void AtualizaBotoes(ConjuntoDados& dataSet) override;
    TListagem Listagem() const override;
    bool PodeExcluir() override;
    void CarregaCadastro() override;
    bool ConfirmaGravacao() override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDPESSOA"); }
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontaTela();
    void PreparaListagem();
    void CarregaPerfis();
    void CarregaDadosPessoa();
    void HabilitaDocumentos();
    void FiltraMunicipios();
    void AntesDePostar(ConjuntoDados& conjunto);
    void GravaComplementos(int cdPessoa, bool novo);
    void Altera();
    QList<QLineEdit*> Telefones() const;

    Conexao& m_geral;
    std::unique_ptr<TQueryDataSet> m_tipos;
    std::unique_ptr<TQueryDataSet> m_estados;
    std::unique_ptr<TQueryDataSet> m_municipios;
    bool m_carregando = false;
};
