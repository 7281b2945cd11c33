#pragma once

#include "core/dominio/TiposDominio.h"
#include "gui/cadastro/TfrmPadraoCadastroCompletoMestreDetalhe.h"

#include <QHash>

class QLineEdit;
class QRadioButton;
class QTableView;

// The breed compositions: a composition and its one to five breeds, each with its share
// in percent. The shares are whole 256ths adding up to exactly 100, no breed twice, and
// no other composition with the same breeds and shares. The name is built from the
// breeds (1/2 NEL, 1/4 ANG, HOL).
class TfrmComposicaoRacial : public TfrmPadraoCadastroCompletoMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmComposicaoRacial(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmComposicaoRacial() override;

    // A share as the fraction the name shows it with (75 -> 3/4); empty when no
    // denominator up to 256 fits or the share is whole.
    static QString FracaoPercentual(double percentual);
    // A share in 256ths, when it is a whole number of them.
    static std::optional<int> Em256Avos(double percentual);
    // The name and type (0 one breed, 1 a cross) of the composition being edited.
    QPair<QString, int> MontaNomeComposicao() const;

    QLineEdit* edtNomePesq = nullptr;
    QTableView* gridRaca = nullptr;
    QRadioButton* rdbAtivo = nullptr;
    QRadioButton* rdbInativo = nullptr;

    std::unique_ptr<TQueryDataSet> cdsRacas;
    TCheckList CheckListRaca;
    QHash<int, QString> MapaTipoComposicaoRacial;

protected:
    void AbreDados() override;
    void IniciaInclusao() override;
    void AntesExcluir() override;
    TListagem Listagem() const override;
    void CarregaCadastro() override;
    bool ValidaGravacao() override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDCOMPOSICAORACIAL"); }
    QString RetornaCampoChaveDetalhe() override { return QStringLiteral("CDCOMPOSICAORACIALPERCENTUAL"); }
    void CarregaDetalhe() override;

private:
    void MontaTela();
    void PreparaListagem();
    void PreparaDetalhe();
    void ValidaDetalhe(ConjuntoDados& item);
    // The breeds and shares of the detail rows, in their order.
    TArrayRacaPercentual RacasPercentuais() const;
    void AtivoMudou();

    bool m_carregando = false;
    bool m_gradeRacaPronta = false;
};
