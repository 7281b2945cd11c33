#pragma once

#include "core/dominio/TiposDominio.h"
#include "gui/cadastro/TfrmPadraoCadastroSimples.h"

class QComboBox;
class QLineEdit;

// The search of the bull library, a read-only catalogue of semen bulls in its own
// database (REPRODUTOR.fdb): the chosen bull's identifiers go back to the caller.
// Nothing is ever written to the library. A library that is missing or cannot be read
// is reported and the screen finds nothing; the rest of the program goes on.
class TfrmCadastroTouros : public TfrmPadraoCadastroSimples {
    Q_OBJECT
public:
    // The breeds and the centre mapping are read from `conexao` (the farm's), the bulls
    // from `touros` (the library's).
    TfrmCadastroTouros(Conexao& conexao, Conexao& touros, QWidget* parent = nullptr);
    ~TfrmCadastroTouros() override;

    // Shows the screen modally; the bull chosen with "Selecionar" (or a double click),
    // or BullID 0 when none was.
    Q_INVOKABLE TDadosSemen AbreSelecao();

    QComboBox* cbbRaca = nullptr;
    QLineEdit* edtNome = nullptr;
    QLineEdit* edtNomeResumido = nullptr;
    QLineEdit* edtRegInterno = nullptr;
    QLineEdit* edtRegistro = nullptr;
    QComboBox* cbbTipo = nullptr;
    QComboBox* cbbPais = nullptr;
    QComboBox* cbbCentral = nullptr;
    QLineEdit* edtBusca = nullptr;

    std::unique_ptr<TQueryDataSet> cdsCentral;

    void Pesquisa();

protected:
    void AbreDados() override;
    void GuardaRegistro() override {}
    void AtualizaBotoes(ConjuntoDados& dataSet) override { Q_UNUSED(dataSet); }
    TListagem Listagem() const override;
    bool ValidaFiltro(TQueryDataSet& dataSet) override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("BULL_ID"); }
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void PreparaGrade();
    void PreencheFiltros();
    void Busca(const QString& texto);
    // True when the library could be opened; otherwise shown (once) and false.
    bool BibliotecaDisponivel();

    Conexao* m_fazenda;
    bool m_filtrosPreenchidos = false;
    bool m_falhaMostrada = false;
};
