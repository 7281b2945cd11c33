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

// The restore screen: the backup archives of a chosen folder (the newest of each farm, or
// all of them); "Restaurar" restores the archive of the current row over its farm's
// database after a double confirmation.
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

protected:
    void showEvent(QShowEvent* evento) override;
};
