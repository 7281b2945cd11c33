#pragma once

#include <QDialog>
#include <memory>

class ConjuntoDados;
class ModeloConjuntoDados;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class TCabecalhoPadrao;
class TCancelamentoServico;

// The restore screen: the backup archives of a chosen folder (the newest of each farm, or
// all of them); "Restaurar" restores the archive of the current row over its farm's
// database after a double confirmation. While a restore runs the screen keeps drawing,
// only "Cancelar" is enabled (it stops the restore, the farm left as it was), and the
// screen does not close; a signal that ends the program cancels the restore and closes it.
class TfrmRestaureFazenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRestaureFazenda(QWidget* parent = nullptr);
    ~TfrmRestaureFazenda() override;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QLineEdit* edtCaminho = nullptr;
    QPushButton* CornerButton1 = nullptr;
    QRadioButton* rdbSoBackupAtual = nullptr;
    QRadioButton* rdbTodosBackups = nullptr;
    QTableView* gridRestore = nullptr;
    QPushButton* btnRestaurar = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QProgressBar* BarraProgresso = nullptr;
    // NUMEROFAZENDA, ARQUIVO, DATA and CAMINHOCOMPLETOARQUIVO (not shown).
    std::unique_ptr<ConjuntoDados> cdsArquivos;
    ModeloConjuntoDados* modeloArquivos = nullptr;

    // Lists the archives of `pasta`; a folder without any leaves the list as it was and
    // says so.
    void ListaBackups(const QString& pasta);
    // Where "Selecionar pasta" starts: the folder listed, else the data folder's backups,
    // else the data folder.
    QString PastaInicialEscolha() const;
    // "MSG37", then "SIM" typed in the input box.
    bool ConfirmaRestore();
    void RealizaRestore();
    void CornerButton1Click();
    void btnRestaurarClick();
    // True while a restore runs.
    bool EmAndamento() const { return static_cast<bool>(m_cancelamento); }

public slots:
    void reject() override;

signals:
    // Each step of the progress bar while a restore runs.
    void progressoAlterado(int valor, int maximo);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void DefineEmAndamento(bool emAndamento);
    std::shared_ptr<TCancelamentoServico> m_cancelamento; // set while a restore runs
};
