#pragma once

#include "core/dataset/TQueryDataSet.h"
#include "core/db/FiltroConsulta.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "core/dataset/TCheckList.h"
#include "gui/services/TValidaCampoObrigatorio.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class Conexao;
class ConjuntoDados;
class QComboBox;
class QDate;
class QFrame;
class QGroupBox;
class QLineEdit;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TCabecalhoPadrao;

// A filter field of a register's gb1 and the value its control holds now (ValorFiltroVazio:
// none this time, and the field filters nothing).
struct TCampoFiltroTela {
    TCampoFiltro Campo;
    std::function<QVariant()> Valor;
};

// What the complete and the simple register base forms share: the register's data set
// cdsEntrada (with the check column), its check list, the call mode and the popup
// contract, and the steps both do alike (opening the data, the changed-listing mark on
// gb1, the total label, the status bar). Each form builds and lays out its own
// components; the pointers that both have live here.
//
// The listing and its filter are declared, not written: the register gives its listing
// statement (Listagem(), from its query module) and, once, the filter fields of gb1 with
// the control each reads (DefineCamposFiltro); MontaFiltro builds the statement with a
// condition for every field that has a value, each value bound (core/db/FiltroConsulta.h).
//
//   DefineCamposFiltro({
//       {{QStringLiteral("NOME"), TTipoCampoFiltro::TextoSemAcento, TOperadorFiltro::Contem},
//        [this] { return TextoDoFiltro(edtNomePesq); }},
//       {{QStringLiteral("CDPRODUTO"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
//        [this] { return ChaveDoFiltro(cbbProdutoPesq); }},
//   });
class TfrmPadraoCadastro : public QDialog, public IInterfacePopupCadastro {
    Q_OBJECT
public:
    ~TfrmPadraoCadastro() override;

    TPopupInclusao AbrePopup(const TPopupInclusao& popupInclusao) override;
    bool ChamadaPopup() const { return TipoChamadaTela == TEnumTipoChamadaTela::tctPopup; }

    // The field of the check column.
    static constexpr const char* CampoMarcacao = "SELECIONADO";
    static constexpr const char* MarcaListagemAlterada = "[LISTAGEM ALTERADA]";

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QGroupBox* gb1 = nullptr;
    QGroupBox* gb2 = nullptr;
    QToolButton* btnFiltrar = nullptr;
    QToolButton* btnGerarCSV = nullptr;
    QLabel* lblTotalRegistros = nullptr;
    QToolButton* btnVoltar = nullptr;
    QToolButton* btnIncluir = nullptr;
    QToolButton* btnGravar = nullptr;
    QToolButton* btnExcluir = nullptr;
    QLabel* pnlAguarde = nullptr;

    std::unique_ptr<TQueryDataSet> cdsEntrada;
    TEnumTipoChamadaTela TipoChamadaTela = TEnumTipoChamadaTela::tctNormal;
    QString CampoChave;
    TCheckList CheckList;
    // The keys of the rows added and saved since the last "Filtrar", kept only when a
    // register turns UsaListaPK on (for instance to show just what it added).
    bool UsaListaPK = false;
    QStringList ListaPK;
    std::unique_ptr<TValidaCampoObrigatorio> ValidaCampoObrigatorio;

protected:
    // Every data set of the register is on `conexao` (ContextoPrograma.h: a screen works on
    // the connection it is given).
    explicit TfrmPadraoCadastro(Conexao& conexao, QWidget* parent);

    Conexao& ConexaoTela() const { return *m_conexao; }

    // The pieces both forms lay out alike, each made where the form puts it (the order in
    // which they are made is the order of the tab key):
    // gb1, " Seleção de dados", with the filter's column (layoutFiltro) and "Filtrar".
    void MontaGrupoFiltro(QWidget* pai);
    QVBoxLayout* layoutFiltro() const { return m_layoutFiltro; }
    // The frame under the listing with "CSV" and the total label.
    QFrame* MontaPainelTotal(QWidget* pai, const QString& nome);
    // The wait picture over the screen, hidden.
    void MontaPainelAguarde();
    // The first showing's common start (the check list keyed and tied to `grade`, then
    // PreparaPrimeiraExibicao); false on every later showing, which does nothing more.
    bool IniciaPrimeiraExibicao(QTableView* grade);
    // The pictures of the bar's buttons (with their image indexes), of "CSV" and of the
    // wait panel.
    void CarregaImagensBotoes(const QList<QPair<QToolButton*, int>>& botoes);
    // What a cancelled insertion takes back: its row of the check list.
    void DesfazMarcacaoInsercao(ConjuntoDados& dataSet);
    // The listing closed: gb1's caption without the mark, the total at zero.
    void MostraListagemFechada();

    // Opens cdsEntrada (the command text of MontaFiltro when it has none); CampoChave
    // from the table after "FROM "; closed again when empty, else CheckList filled.
    virtual void AbreDados();
    // Closes cdsEntrada unless it is browsing.
    virtual void GuardaRegistro();
    // Unticks every row; opens a closed data set, else posts a pending change; appends.
    virtual void AdicionaRegistro(ConjuntoDados& dataSet);
    // The register's listing statement; MontaFiltro asks for it every time. None here.
    virtual TListagem Listagem() const { return {}; }
    // The filter fields, in the order of their conditions.
    void DefineCamposFiltro(QList<TCampoFiltroTela> campos) { m_camposFiltro = std::move(campos); }
    // The fields with the values their controls hold now.
    QList<TValorFiltro> ValoresFiltro() const;
    // The command text of the listing (Listagem()) filtered by the fields that have a value,
    // with the values bound; the parameters set before go.
    virtual void MontaFiltro(TQueryDataSet& dataSet);
    virtual bool ValidaFiltro(TQueryDataSet& dataSet) { Q_UNUSED(dataSet); return true; }
    virtual void ConfiguraStatusBar();
    virtual QString RetornaCampoChave() = 0;

    // The steps of the first showing that both forms take alike: position, wait panel,
    // the status-bar labels kept out of the font standard, formats and fonts.
    void PreparaPrimeiraExibicao();
    // The changed-listing mark on gb1's caption, and its removal.
    void MarcaListagemAlteradaNoTitulo();
    void RestauraTituloSelecao();
    void AtualizaTotalRegistros();
    // The grid on row 0 after an open: column 1 when the current one is 0 or less.
    void SelecionaPrimeiraLinha(QTableView* grade);

    // Which way a grid and its data set's cursor follow each other.
    enum class TSentidoSeguimento {
        // A row picked in the grid moves the cursor, and a cursor moved from code (a locate,
        // an append, a sort) moves the grid's current row, its column kept.
        AmbosSentidos,
        // Only a row picked in the grid moves the cursor.
        SoDaGrade,
    };
    // Ties the current row of `grade` (showing `dataSet` through a ModeloConjuntoDados) to the
    // cursor of `dataSet`. With `retemEmEdicao` a row in edit or insertion keeps the cursor
    // whatever row the grid shows; otherwise the cursor follows the grid even then. A closed
    // data set is never moved.
    void LigaGradeAoCursor(QTableView* grade, ConjuntoDados& dataSet, TSentidoSeguimento sentido,
                           bool retemEmEdicao = false);

    // A button of the forms' bars, its caption under its picture.
    static QToolButton* CriaBotao(QWidget* pai, const char* nome, const QString& texto);
    // The value of a filter control: the text as typed (null when blank), the selected
    // item's key (null when none), the date (null when not valid).
    static QVariant TextoDoFiltro(const QLineEdit* edit);
    static QVariant ChaveDoFiltro(const QComboBox* combo);
    static QVariant DataDoFiltro(const QDate& data);
    // A Yes/No question by message key; true for Yes.
    static bool Pergunta(const char* chave);
    // A check list's key as the key field's value (an integer when it reads as one).
    static QVariant ValorChave(const QString& texto);
    // The grid edits no Boolean column: editing is switched off whenever the current
    // cell is one (its box is ticked by a click) and back on for every other column.
    static void AlternaEdicaoColunaBooleana(QTableView* grade);

private:
    Conexao* m_conexao;
    QList<TCampoFiltroTela> m_camposFiltro;
    QVBoxLayout* m_layoutFiltro = nullptr;
    bool m_mostrado = false;
};
