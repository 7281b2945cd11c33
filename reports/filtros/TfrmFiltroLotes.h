#pragma once

#include "gui/cadastro/TfrmPadraoCadastroSimples.h"

#include <QList>

class QComboBox;
class QGridLayout;
class QLineEdit;

// What the report filters that pick batches share: the batches of a season, a sector or
// holding a cow (her number as typed, trimmed) listed in the grid with "Filtrar", the
// season and sector lists read on every showing, and a "Imprimir" button in place of the
// register's own buttons, for nothing is written here.
//
// The filter's controls stand in GradeFiltro(): their captions on row 0, the controls on
// row 1; a filter adds its own rows below them. Once its controls are all made, it calls
// CriaBotaoImprimir and connects the button.
class TfrmFiltroLotes : public TfrmPadraoCadastroSimples {
    Q_OBJECT
public:
    ~TfrmFiltroLotes() override;

    QComboBox* cbbEstacao = nullptr;
    QComboBox* cbbSetor = nullptr;
    QLineEdit* edtMatriz = nullptr;
    QToolButton* btnImprimir = nullptr;

    std::unique_ptr<TQueryDataSet> cdsEstacao;
    std::unique_ptr<TQueryDataSet> cdsSetor;

protected:
    // A column of the batch listing: its field, its caption (none: the field's own) and
    // its width.
    struct TColunaLotes {
        const char* campo;
        const char* rotulo;
        int largura;
    };

    // `imagemTela`: the header's picture; `colunas`: the listing's columns, in order.
    TfrmFiltroLotes(Conexao& conexao, QWidget* parent, const QString& nome, const QString& titulo, int imagemTela,
                    QList<TColunaLotes> colunas);

    QGridLayout* GradeFiltro() const { return m_gradeFiltro; }
    // Hides "Incluir", "Excluir" and "Gravar" and puts "Imprimir" at the end of the bar.
    void CriaBotaoImprimir();
    // The listing's captions, columns and widths, after every open.
    virtual void PreparaGrade();

    void AbreDados() override;
    void GuardaRegistro() override;
    TListagem Listagem() const override;
    void CarregaImagens() override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDLOTE"); }

private:
    void DeclaraFiltro();

    QGridLayout* m_gradeFiltro = nullptr;
    int m_imagemTela;
    QList<TColunaLotes> m_colunas;
};
