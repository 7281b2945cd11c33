#pragma once

#include "reports/filtros/TfrmFiltroLotes.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TframePeriodo;

// "Resumo de atividades": the batches to report on (listed with "Lotes" and ticked in the
// grid; none ticked or none listed: every batch), the period and the kinds of activity;
// "Imprimir" prints the activity summary. A period that ends before it starts is refused
// as the period frame refuses it. Nothing is written: the register's own buttons are not
// offered.
class TfrmFiltroResumoAtividades : public TfrmFiltroLotes {
    Q_OBJECT
public:
    explicit TfrmFiltroResumoAtividades(Conexao& conexao, QWidget* parent = nullptr);
    ~TfrmFiltroResumoAtividades() override;

    QLabel* lblObservacao = nullptr;
    QGroupBox* gbSelecaoDados = nullptr;
    TframePeriodo* framePeriodoFiltro = nullptr;
    QGroupBox* gbTipo = nullptr;
    // The boxes of the types 1 to 9, in order: implant to conventional insemination.
    std::array<QCheckBox*, 9> chkTipos{};
    QCheckBox* chkDiagnosticoNaOrigem = nullptr;
    QCheckBox* chkListarRefugo = nullptr;
    QPushButton* lblMarcarDesmarcarTodos = nullptr;
    QLabel* lblMensagem = nullptr;

    // The ticked types in order, 1 to 10 (10: "Listar vacas refugo").
    QList<int> TiposSelecionados() const;
    // The batches ticked in the listing; none when it is not open.
    QList<qint64> LotesSelecionados() const;
    // "Imprimir": the types checked (MSG174 without any), the period checked, then the report.
    void ImprimeResumoAtividades();
    // "Marcar/Desmarcar todos": every box to the opposite of "Implante".
    void MarcaDesmarcaTodos();

protected:
    void AtualizaBotoes(ConjuntoDados& dataSet) override;
    void PreparaGrade() override;
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void RestauraTitulo();
};
