#pragma once

#include "gui/screens/TfrmServicoFazenda.h"

#include <memory>

class ConjuntoDados;
class ModeloConjuntoDados;
class QPushButton;
class QTableView;

// The backup screen: the farms of ListaFazendas; "Backup" saves the farm of the current
// row into a zip archive of the data folder's backup folder (and, when asked, a copy in
// another folder). While a backup runs the screen keeps drawing, only "Cancelar" is
// enabled (it stops the backup, nothing left), and the screen does not close; a signal
// that ends the program cancels the backup and closes it.
class TfrmBackupFazenda : public TfrmServicoFazenda {
    Q_OBJECT
public:
    explicit TfrmBackupFazenda(QWidget* parent = nullptr);
    ~TfrmBackupFazenda() override;

    QTableView* Grid1 = nullptr;
    QPushButton* btnBackup = nullptr;
    // nome (text 50) and numero (text 10) of every farm, in list order.
    std::unique_ptr<ConjuntoDados> cdsFazenda;
    ModeloConjuntoDados* modeloFazenda = nullptr;
    QString NomeDiretorioBackupTemp;

    void RealizaBackup();
};
