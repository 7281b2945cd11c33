#pragma once

#include "core/dataset/ConjuntoDados.h"
#include "gui/cadastro/TfrmPadraoCadastroCompleto.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TTabOrderCustomizado;
class TFrameGridFiltro;
class TframeData;
class TframePeriodo;

// The semen batches of the farm's bulls. A batch's name is composed from its code, date
// and complement, unique per bull; a batch never changes bull; batches are switched
// inactive one by one or the ticked ones at once.
class TfrmCadastroPartidaSemen : public TfrmPadraoCadastroCompleto {
    Q_OBJECT
public:
    explicit TfrmCadastroPartidaSemen(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmCadastroPartidaSemen() override;

    // The caller names the key and text columns; ListaParams may hold
    // "REPRODUTOR=<bull>" (the bull the new batch starts with). After a save that list,
    // when given, holds "REPRODUTOR=<the bull chosen>".
    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;

    // Listing filter.
    TFrameGridFiltro* FrameTouros = nullptr;
    TframePeriodo* framePeriodo = nullptr;
    QCheckBox* chkNaoInformadoPesq = nullptr;
    QLineEdit* edtComplementoPesq = nullptr;
    QLineEdit* edtSiglaPesq = nullptr;
    QRadioButton* rdbAtivaSimFiltro = nullptr;
    QRadioButton* rdbAtivaNaoFiltro = nullptr;
    QRadioButton* rdbAtivaTodasFiltro = nullptr;
    QToolButton* btnInativarSelecionados = nullptr;
    // Record.
    QComboBox* cbbAnimal = nullptr;
    QCheckBox* chkNaoInformada = nullptr;
    TframeData* frameDataPartida = nullptr;
    QLineEdit* edtSigla = nullptr;
    QRadioButton* rdbAtivaSim = nullptr;
    QRadioButton* rdbAtivaNao = nullptr;
    QLineEdit* edtComplemento = nullptr;

    std::unique_ptr<TQueryDataSet> cdsTouros;
    ConjuntoDados cdsSimNao;
    QHash<int, QString> MapaTouros;
    int CdAnimalPopup = 0;

    // The name the batch on the record page gets.
    QString MontaNomePartida() const;
    void InativaSelecionados();

protected:
    void AbreDados() override;
    void GuardaRegistro() override;
    void CarregaCadastro() override;
    bool ValidaGravacao() override;
    bool ConfirmaGravacao() override;
    TListagem Listagem() const override;
    QList<TCampoFiltroTela> CamposFiltro();
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDPARTIDASEMEN"); }
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontaTela();
    void AbreListas();
    void PreparaListagem();
    bool PartidaDuplicada();
    void AtribuiAtiva();
    void NaoInformadaMudou(bool marcada);
    void Altera();

    std::unique_ptr<TTabOrderCustomizado> ObjTabOrder;
    bool m_carregando = false;
    bool m_inativando = false;
};
