#pragma once

#include "core/dataset/ConjuntoDados.h"
#include "gui/cadastro/TfrmPadraoCadastroSimples.h"

class QLineEdit;

// The farm's sectors, edited in the grid: name and whether the sector is active. A new
// sector takes its key from GEN_SETOR as soon as its row is added, and is active.
class TfrmCadastroSetor : public TfrmPadraoCadastroSimples {
    Q_OBJECT
public:
    explicit TfrmCadastroSetor(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmCadastroSetor() override;

    QLineEdit* edtSetorPesq = nullptr;
    // 1 "Sim", 0 "Não": the items of the "Ativo" column.
    ConjuntoDados cdsAtivoInativo;

protected:
    void AbreDados() override;
    TListagem Listagem() const override;
    void ConfiguraStatusBar() override;
    QString RetornaCampoChave() override { return QStringLiteral("CDSETOR"); }
    bool ValidaGravacao() override;

private:
    bool ValidaNomeSetor();
    void PreparaGrade();
};
