#pragma once

#include "core/dominio/TiposDominio.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;
class TfrmCadastroDGs;

// The diagnosis grid's own actions on the diagnosis screen: the bar above the grid
// ("Adicionar linha", "Excluir linha(s)", the search by number with the animal summary,
// "CSV", "Config.") and the work behind the grid's cells and the round's date: a changed
// cell saved through EdicaoLinhaDG, the ticked rows deleted through ExclusaoDG, the round's
// date moved through MudancaDataDG (its write a background job under the wait frame). The
// rules answer; the bar brings the screen's rows, header and totals up to date from what
// they answer.
class TBarraGradeDG : public QWidget {
    Q_OBJECT
public:
    explicit TBarraGradeDG(TfrmCadastroDGs& tela, QWidget* parent = nullptr);

    // The grid's model saves its cells through the bar.
    void LigaGrade();

    // "Adicionar linha": a blank row with the next temporary key, ticked off, the cursor on
    // the first row's third column. A cow's number typed into its number cell fills it.
    void AdicionaLinhaEmBranco();
    // "Excluir linha(s)".
    void ExcluiLinhas();
    // The search box's text filters the grid by number.
    void FiltraPorNumero(const QString& texto);
    // The summary of the cow whose number is in the search box.
    void AbreResumoAnimal();
    // The grid to CSV.
    void GeraCsv();
    // The settings screen, then the reader's settings into the screen's port (closed while
    // the settings screen is up, opened again afterwards).
    void AbreConfiguracoes();
    // The round's date edit was left: an empty date empties the entry panel's date; a new
    // one moves the round's diagnoses once every check passed.
    void AtualizaDataDiagnostico();

    // Opens the summary of the animal for the season (a test replaces it).
    std::function<void(int cdEstacao, int cdAnimal)> MostraResumoAnimal;

    QPushButton* btnAcrescentarLinha = nullptr;
    QPushButton* btnExcluirLinha = nullptr;
    QLineEdit* edtBuscaDados = nullptr;
    QToolButton* btnResumoAnimal = nullptr;
    QPushButton* btnCsv = nullptr;
    QPushButton* btnConfiguracoes = nullptr;

private:
    bool EditaCelula(int indiceLinha, int coluna, const QVariant& valor);
    // A number typed into a line added blank: the line takes her cow, or is left blank.
    bool EditaNumero(int indiceLinha, const QString& numero);
    // The round's date typed on the screen is valid (else its message, and the focus on it).
    bool ValidaDataCabecalhoDG();
    void RestauraDataRodada();

    TfrmCadastroDGs& m_tela;
};
