#pragma once

#include "batches/regras/consultas/SelecaoLotes.h"
#include "core/dominio/TiposDominio.h"

#include "gui/screens/TfrmPopup.h"
#include <QList>

class Conexao;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TCabecalhoPadrao;

// "Filtragem de lotes": the user finds a batch of the season by sector, name and acronym
// and picks it with a double click; its last phase must have the steps the action needs.
// The chosen batch's name is remembered, when the user wants, as the suggestion that the
// origin phase offers next time.
class TfrmPopupSelecaoLotes : public TfrmPopup {
    Q_OBJECT
public:
    // `conexao` null: the program's farm connection.
    explicit TfrmPopupSelecaoLotes(Conexao& conexao, QWidget* parent = nullptr);

    // Shows the screen modally; the CDLOTEITEM of the chosen batch's last phase, or 0 when
    // the user left without choosing.
    int SelecionaLote(TTipoManejoSet AFasesSelecionadas, int ACdEstacao, int ACdLoteItemOrigem, int ACdLoteExcecao);
    // What SelecionaLote does before the modal showing: the arguments kept, the suggestion
    // read, the sectors loaded. With a suggestion, the batches of that name are listed once
    // the screen is shown.
    void Prepara(TTipoManejoSet AFasesSelecionadas, int ACdEstacao, int ACdLoteItemOrigem, int ACdLoteExcecao);

    // "Filtrar": lists the batches by the filter fields.
    void Filtra();
    // The double click on a row: checks the steps of the batch's last phase and closes with
    // OK when it has them all.
    void EscolheLote(int linha);
    const QList<TLoteFiltrado>& Lotes() const { return m_lotes; }

    QString NomeLoteSugestao;
    TTipoManejoSet FasesSelecionadas;
    int CdLoteItemRetorno = 0;
    int CdLoteItemOrigem = 0;
    int CdLoteExcecao = 0;
    int CdEstacao = 0;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QComboBox* cbbSetor = nullptr;
    QLineEdit* edtNomeLote = nullptr;
    QLineEdit* edtSigla = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QTableView* Grid1 = nullptr;
    QLabel* lblTotalRegistros = nullptr;
    QPushButton* btnVoltar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Conexao& C() const;
    void Lista(const QString& nomeExato);

    Conexao& m_conexao;
    QStandardItemModel* m_modelo = nullptr;
    QList<TLoteFiltrado> m_lotes;
    bool m_listaSugestaoAoMostrar = false;
};
