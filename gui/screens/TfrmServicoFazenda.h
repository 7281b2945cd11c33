#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class ModeloConjuntoDados;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TCabecalhoPadrao;
class TCancelamentoServico;
struct ProgressoServico;

// What the backup and the restore screens share: the standard frame with its header, a
// body column for the screen's own controls, the list of one row at a time, the progress
// bar, and the buttons "Cancelar" (shown only while a run goes), the screen's action and
// "Voltar". While a run goes the screen keeps drawing, only "Cancelar" is enabled (it asks
// the run to stop), and the screen does not close; a signal that ends the program cancels
// the run and closes it.
//
// A screen builds its body top to bottom (CriaGrade, CriaBarraProgresso, CriaBotoes, in the
// order they stand), names the controls a run disables (DefineControlesDaExecucao) and
// runs its service through Executa.
class TfrmServicoFazenda : public QDialog {
    Q_OBJECT
public:
    ~TfrmServicoFazenda() override;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QProgressBar* BarraProgresso = nullptr;

    // True while a run goes.
    bool EmAndamento() const { return static_cast<bool>(m_cancelamento); }

public slots:
    void reject() override;

signals:
    // Each step of the progress bar while a run goes.
    void progressoAlterado(int valor, int maximo);

protected:
    // `imagemTela`: the header's picture.
    TfrmServicoFazenda(QWidget* parent, const QString& nome, const QString& titulo, int imagemTela);

    // The column under the header where the screen's controls go.
    QVBoxLayout* Corpo() const { return m_corpo; }
    // A read-only list of whole rows over `modelo`, one row chosen at a time, with the
    // columns' widths; it takes the rest of the height.
    QTableView* CriaGrade(const QString& nome, ModeloConjuntoDados* modelo, const QList<int>& larguras);
    void CriaBarraProgresso(int maximo);
    // The button row: "Cancelar" (its tip `dicaCancelar`), the screen's action, "Voltar"
    // (created in that order: action, "Voltar", "Cancelar"). Returns the action's button.
    QPushButton* CriaBotoes(const QString& nomeAcao, const QString& textoAcao, const QString& dicaCancelar);
    // The controls disabled while a run goes.
    void DefineControlesDaExecucao(const QList<QWidget*>& controles) { m_controlesExecucao = controles; }
    // The buttons whose pictures come with the screen's showing, with their image indexes.
    void DefineImagemBotao(QPushButton* botao, int indice);

    // Runs `servico` with the progress bar and the cancellation: the screen in its running
    // state meanwhile, back to normal when it ends, however it ends (what it throws goes on).
    using TServico = std::function<void(ProgressoServico* progresso, const std::shared_ptr<TCancelamentoServico>&)>;
    void Executa(const TServico& servico);
    // After a run, shown or not: the bar back to empty, the header as it was.
    void TerminaExecucao();

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void DefineEmAndamento(bool emAndamento);

    QVBoxLayout* m_corpo = nullptr;
    int m_imagemTela;
    QList<QWidget*> m_controlesExecucao;
    QList<QPair<QPushButton*, int>> m_imagensBotoes;
    std::shared_ptr<TCancelamentoServico> m_cancelamento; // set while a run goes
};
