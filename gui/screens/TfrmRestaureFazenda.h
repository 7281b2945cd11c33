#pragma once

#include "gui/screens/TfrmServicoFazenda.h"

#include <memory>

class ConjuntoDados;
class ModeloConjuntoDados;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The restore screen: the backup archives of a chosen folder (the newest of each farm, or
// all of them); "Restaurar" restores the archive of the current row over its farm's
// database after a double confirmation. While a restore runs the screen keeps drawing,
// only "Cancelar" is enabled (it stops the restore, the farm left as it was), and the
// screen does not close; a signal that ends the program cancels the restore and closes it.
class TfrmRestaureFazenda : public TfrmServicoFazenda {
    Q_OBJECT
public:
    explicit TfrmRestaureFazenda(QWidget* parent = nullptr);
    ~TfrmRestaureFazenda() override;

    QLineEdit* edtCaminho = nullptr;
    QPushButton* CornerButton1 = nullptr;
    QRadioButton* rdbSoBackupAtual = nullptr;
    QRadioButton* rdbTodosBackups = nullptr;
    QTableView* gridRestore = nullptr;
    QPushButton* btnRestaurar = nullptr;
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
};
