#pragma once

#include <QDialog>
#include <memory>

class ConjuntoDados;
class ModeloConjuntoDados;
class QProgressBar;
class QPushButton;
class QTableView;
class TCabecalhoPadrao;
class TCancelamentoServico;

// The backup screen: the farms of ListaFazendas; "Backup" saves the farm of the current
// row into a zip archive of the data folder's backup folder (and, when asked, a copy in
// another folder). While a backup runs the screen keeps drawing, only "Cancelar" is
// enabled (it stops the backup, nothing left), and the screen does not close; a signal
// that ends the program cancels the backup and closes it.
class TfrmBackupFazenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupFazenda(QWidget* parent = nullptr);
    ~TfrmBackupFazenda() override;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QTableView* Grid1 = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QProgressBar* BarraProgresso = nullptr;
    // nome (text 50) and numero (text 10) of every farm, in list order.
    std::unique_ptr<ConjuntoDados> cdsFazenda;
    ModeloConjuntoDados* modeloFazenda = nullptr;
    QString NomeDiretorioBackupTemp;

    void RealizaBackup();
    // True while a backup runs.
    bool EmAndamento() const { return static_cast<bool>(m_cancelamento); }

public slots:
    void reject() override;

signals:
    // Each step of the progress bar while a backup runs.
    void progressoAlterado(int valor, int maximo);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void DefineEmAndamento(bool emAndamento);
    std::shared_ptr<TCancelamentoServico> m_cancelamento; // set while a backup runs
};
