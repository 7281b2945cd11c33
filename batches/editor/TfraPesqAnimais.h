#pragma once

#include "batches/regras/consultas/PesquisaAnimais.h"
#include "gui/services/Frame.h"

#include <QList>

class Conexao;
class QStandardItemModel;
class QTableView;

// The list that drops down under a cow's number or electronic-tag field and shows, as the
// user types, the live female animals that match (exact match first, then those that
// contain the text), 20 rows at a time. The host places it hidden, shows it with FrameShow,
// feeds it every text change with PesquisaAnimal and reads the chosen animal from
// AnimalAtual when AnimalEscolhido is emitted (double click or Enter on a row).
class TfraPesqAnimais : public Frame {
    Q_OBJECT
public:
    static constexpr int LinhasPorPacote = 20;

    // `conexao` null: the program's farm connection.
    explicit TfraPesqAnimais(Conexao& conexao, QWidget* parent = nullptr);

    // Shows the frame and hides the other search frames of the same window.
    void FrameShow();
    // Fills the list for the text; a blank text leaves it empty.
    void PesquisaAnimal(const QString& ANumeroAnimal, TEnumTipoBuscaAnimal ATipoBusca);

    // The handlers the host also calls from its own handlers of the embedded grid.
    void Grid1DblClick();
    void Grid1Exit();
    // True when the key was handled (Enter, Down, Page Down).
    bool Grid1KeyDown(int tecla);

    // The animal of the selected row; null when no row is selected.
    const TAnimalPesquisado* AnimalAtual() const;
    int QuantidadeLinhas() const { return int(m_animais.size()); }
    const QList<TAnimalPesquisado>& Animais() const { return m_animais; }
    // No more rows to fetch for the text.
    bool Completo() const { return m_completo; }

    QTableView* Grid1 = nullptr;

signals:
    // The user picked the selected row (double click or Enter); the frame hides right after.
    void AnimalEscolhido();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void BuscaProximoPacote();
    void AcrescentaLinhas(const QList<TAnimalPesquisado>& animais);

    Conexao& m_conexao;
    QStandardItemModel* m_modelo = nullptr;
    QList<TAnimalPesquisado> m_animais;
    QString m_texto;
    TEnumTipoBuscaAnimal m_tipo = TEnumTipoBuscaAnimal::tpaBuscaPeloNumero;
    bool m_completo = true;
};
