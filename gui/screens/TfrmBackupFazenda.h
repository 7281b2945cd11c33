#pragma once

#include <QDialog>
#include <memory>

class ConjuntoDados;
class ModeloConjuntoDados;
class QProgressBar;
class QPushButton;
class QTableView;
class TCabecalhoPadrao;

// The backup screen: the farms of ListaFazendas; "Backup" saves the farm of the current
// row into a zip archive of the data folder's backup folder (and, when asked, a copy in
// another folder).
class TfrmBackupFazenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupFazenda(QWidget* parent = nullptr);
    ~TfrmBackupFazenda() override;

    TCabecalhoPadrao* StatusBar1 = nullptr;
    QTableView* Grid1 = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnVoltar = nullptr;
    QProgressBar* BarraProgresso = nullptr;
    // nome (text 50) and numero (text 10) of every farm, in list order.
    std::unique_ptr<ConjuntoDados> cdsFazenda;
    ModeloConjuntoDados* modeloFazenda = nullptr;
    QString NomeDiretorioBackupTemp;

    void RealizaBackup();

signals:
    // Each step of the progress bar while a backup runs.
    void progressoAlterado(int valor, int maximo);

protected:
    void showEvent(QShowEvent* evento) override;
};
