#pragma once

#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class TComunicaComPortaSerial;
class TTabOrderCustomizado;
class TFrameComboboxPopup;
class TframeData;
class TframePeriodo;

// The register of the farm's animals (table ANIMAL) in one of two registers, chosen by
// TipoCadastroAnimal when the screen is shown: 1 the cows ("Matrizes": every animal not
// of kind 6), 2 the bulls ("Reprodutores": kind 6). Besides the record editing of the
// base it adds a numbered run of animals at once, changes four columns of the listed or
// ticked animals, reads electronic tags from the stick reader, looks a bull up in the
// bull library and, for cows, opens the animal summary from the grid's menu.
class TfrmCadastroAnimal : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    explicit TfrmCadastroAnimal(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmCadastroAnimal() override;

    // The base's popup; the opener's first values may also come as the parameters
    // "NUMERO=..." and "IDENTIFICACAOELETRONICA=..." of the popup's list.
    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;

    // What a new record of a popup starts with, when the opener fills them.
    QString NumeroAnimalDefault;
    QString IdentEletronicaDefault;
    bool BoCadastrandoMatriz = true;

    // The screen's own port of the stick reader.
    TComunicaComPortaSerial* ComPortaSerial = nullptr;
    // The field sequences of Enter and Tab: the filter on into the collective boxes, and
    // the record.
    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;

    // Filter.
    QLineEdit* edtNumeroFiltro = nullptr;
    QRadioButton* rdbNumeroIgual = nullptr;
    QRadioButton* rdbNumeroContendo = nullptr;
    QLineEdit* edtIdentificacaoEletronicaFiltro = nullptr;
    QRadioButton* rdbIdentificacaoIgual = nullptr;
    QRadioButton* rdbIdentificacaoContendo = nullptr;
    TframePeriodo* framePeriodoDtnascimentoFiltro = nullptr;
    TframePeriodo* framePeriodoDtbaixaFiltro = nullptr;
    QComboBox* cbComposicaoRacialFiltro = nullptr;
    QComboBox* cbTipoFiltro = nullptr;
    QButtonGroup* baixado = nullptr;
    QRadioButton* rdbBaixadoSim = nullptr;
    QRadioButton* rdbBaixadoNao = nullptr;
    QRadioButton* rdbBaixadoTodos = nullptr;
    // Collective inclusion.
    QLineEdit* edtNumeroDeInclusao = nullptr;
    QLineEdit* edtNumeroAteInclusao = nullptr;
    TframeData* frameDtnascimentoInclusao = nullptr;
    QComboBox* cbComposicaoRacialInclusao = nullptr;
    TframeData* frameDtbaixaInclusao = nullptr;
    QComboBox* cbTipoInclusao = nullptr;
    QToolButton* btnInclusao = nullptr;
    // Collective change.
    TframeData* frameDtnascimentoAlteracao = nullptr;
    QComboBox* cbComposicaoRacialAlteracao = nullptr;
    TframeData* frameDtbaixaAlteracao = nullptr;
    QComboBox* cbTipoAlteracao = nullptr;
    QToolButton* btnAplicarFiltrados = nullptr;
    QToolButton* btnAplicarMarcados = nullptr;
    QToolButton* btnConfiguracoes = nullptr;
    // Record.
    QLabel* lblNumeroCadastro = nullptr;
    QLineEdit* edtNumeroCadastro = nullptr;
    QLineEdit* edtIdentificacaoEletronicaCadastro = nullptr;
    TframeData* frameDtnascimentoCadastro = nullptr;
    TFrameComboboxPopup* frameComposicaoRacial = nullptr;
    TframeData* frameDtbaixaCadastro = nullptr;
    QLabel* lblTipoCadastro = nullptr;
    QComboBox* cbTipoCadastro = nullptr;
    QLabel* lblCategoriaAtual = nullptr;
    QComboBox* cbbCategoriaAtual = nullptr;
    QWidget* panReprodutor = nullptr;
    QLineEdit* edtIDSemenCadastro = nullptr;
    QLineEdit* edtRegistroCadastro = nullptr;
    QToolButton* btnBaseTourosCadastro = nullptr;
    QLineEdit* edtCentralBase = nullptr;
    QComboBox* cbCentralInformada = nullptr;
    QMenu* popupMenuAnimal = nullptr;
    QAction* mnuResumoAnimal = nullptr;

    void btnInclusaoClick();
    void btnAplicarFiltradosClick() { AlteraAnimaisColetivamente(false); }
    void btnAplicarMarcadosClick() { AlteraAnimaisColetivamente(true); }
    void btnBaseTourosCadastroClick();
    void btnConfiguracoesClick();
    void mnuResumoAnimalClick();
    // The port's receive event.
    void LeituraBastao();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void AbreDados() override;
    void IniciaInclusao() override;
    TListagem Listagem() const override;
    bool PodeExcluir() override;
    void CarregaCadastro() override;
    bool GravaRegistro() override;
    bool ValidaGravacao() override;
    bool ConfirmaGravacao() override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDANIMAL"); }
    std::unique_ptr<TValidaCampoObrigatorio> CriaValidaCampoObrigatorio() override;

private:
    void CriaComponentes();
    void ConfiguraCampos();
    void AplicaModo();
    QList<TCampoFiltroTela> CamposFiltro();
    void IncluiAnimaisColetivamente();
    void AlteraAnimaisColetivamente(bool somenteMarcados);
    bool DatasAceitas(const QDate& nascimento, const QDate& baixa);
    void AtualizaCategoriaAtual();

    std::unique_ptr<TQueryDataSet> m_composicoes;
    std::unique_ptr<TQueryDataSet> m_tipos;
    std::unique_ptr<TQueryDataSet> m_centrais;
    bool m_modoAplicado = false;
};
