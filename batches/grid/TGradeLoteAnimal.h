#pragma once

#include "batches/regras/grade/MotorGradeLoteAnimal.h"

#include <QWidget>
#include <functional>
#include <memory>

class Conexao;
class IDonoGradeLoteAnimal;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDelegadoGradeLoteAnimal;
class TModeloGradeLoteAnimal;
class TVisaoGradeLoteAnimal;

// The cow grid of a phase, for the batch editor to embed: the phase's rows in two views
// that share one model and one selection (the cow's data frozen on the left, the steps
// scrolling on the right), every edited cell saved when it is left, the tool bar (blank
// row, deletion of the ticked rows, CSV, reset of the inclusion order), the search box,
// the order by inclusion and the four counters.
class TGradeLoteAnimal : public QWidget {
    Q_OBJECT
public:
    // Opens the phase `cdLoteItem` on the connection (not owned).
    TGradeLoteAnimal(Conexao& conexao, int cdLoteItem, QWidget* parent = nullptr);
    // Opens a phase that the batch editor describes (it may not be stored yet).
    TGradeLoteAnimal(Conexao& conexao, const TMotorGradeLoteAnimal::TFase& fase, QWidget* parent = nullptr);
    // Shows an engine its owner holds (the batch editor's controller), on the phase that
    // engine has open; the engine keeps its owner and outlives the grid.
    explicit TGradeLoteAnimal(TMotorGradeLoteAnimal& motor, QWidget* parent = nullptr);
    ~TGradeLoteAnimal() override;

    TMotorGradeLoteAnimal& Motor() { return *m_motor; }
    // The grid's own answers to the engine (its owner when the grid made the engine): the
    // steps of a new cow asked in the step dialog over the grid, the rest as nobody's.
    IDonoGradeLoteAnimal& DonoDaGrade() const { return *m_dono; }
    TModeloGradeLoteAnimal& Modelo() { return *m_modelo; }
    TVisaoGradeLoteAnimal* VisaoEsquerda() const { return m_esquerda; }
    TVisaoGradeLoteAnimal* VisaoDireita() const { return m_direita; }

    // Reads the phase's rows again (ticks are cleared).
    void Recarrega();
    // The view and cell of an engine row's cell: the left side for the cow's data.
    void VaiParaCelula(int indiceLinha, TEnumCampoIatf campo);
    // An engine row's number cell made current and scrolled into view, as a located record:
    // the focus stays where it is and no cell editor opens.
    void PosicionaNaLinha(int indiceLinha);
    // The counters read again.
    void AtualizaTotalizadores();
    // The grid's CSV written to the file chosen; false when cancelled or not written.
    bool ExportaCsvGrid();
    // "Excluir linha(s)": the ticked rows, after the question.
    void ExcluiLinhasMarcadas();
    void AcrescentarLinhaEmBranco();
    // "Reset ord.": after the question, the order is reset by `ResetOrdemEmSegundoPlano` when
    // the owner gives one (it calls AplicaOrdemZerada once the database has it), else here.
    void ResetaOrdemInclusao();
    std::function<void()> ResetOrdemEmSegundoPlano;
    // The rows' inclusion order set back to 0 in the grid (the database already has it).
    void AplicaOrdemZerada();
    // The stored rows that are ticked, by key.
    TListaChaves ChavesMarcadas() const;
    // The choice lists of the cells read again after a person, bull or semen batch was
    // added elsewhere (a register's "+", the step popup); every row keeps its choice.
    void AtualizaPessoasGrid();
    void AtualizaReprodutoresGrid();
    void AtualizaPartidasNoGrid();
    // All three.
    void AtualizaListasGrid();
    // Reads the phase's rows again after an action on them: the ticks stay on the same
    // keys and the rows not yet saved without a cow stay as blank rows.
    void RecarregaMantendoMarcas();

    QLineEdit* edtBuscaDados = nullptr;
    QRadioButton* rbOrdenacaoInclusaoDados = nullptr;
    QPushButton* btnAcrescentarLinha = nullptr;
    QPushButton* btnExcluirLinha = nullptr;
    QPushButton* btnCsv = nullptr;
    QPushButton* btnResetOrdPelaInclusao = nullptr;
    // "Alterar linha(s)" and the animal summary: the batch editor acts on them.
    QPushButton* btnAlterarLinha = nullptr;
    QPushButton* btnResumoAnimal = nullptr;
    QLabel* LblMatrizesInseminadas = nullptr;
    QLabel* LblMatrizesNaoInseminadas = nullptr;
    QLabel* lblMatrizesFaltantes = nullptr;
    QLabel* lblTotalLinhas = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

signals:
    // A row was written (the editor refreshes what depends on its rows).
    void LinhaGravada(int indiceLinha);
    // A double click on a row's number in the row header or on its status cell: the editor
    // opens that row in full.
    void DetalheLinhaSolicitado(int indiceLinha);
    // "Excluir linha(s)" deleted these rows (their keys as they were in the grid).
    void LinhasExcluidas(const QStringList& cdLoteAnimais);

private:
    void Inicia();
    void CriaComponentes();
    void CabecalhoClicado(int coluna);
    // The search while typing (contains) and once confirmed with Enter or by leaving the
    // box (the exact number first).
    void BuscaAlterada(const QString& texto);
    void BuscaConfirmada();
    void MostraPrimeiraLinhaBusca();
    void AtualizaCelulas();
    void AjustaLarguras();
    void AjustaLarguraEsquerda();

    std::unique_ptr<IDonoGradeLoteAnimal> m_dono;
    std::unique_ptr<TMotorGradeLoteAnimal> m_motorProprio;
    TMotorGradeLoteAnimal* m_motor = nullptr;
    TModeloGradeLoteAnimal* m_modelo = nullptr;
    TDelegadoGradeLoteAnimal* m_delegadoEsquerda = nullptr;
    TDelegadoGradeLoteAnimal* m_delegadoDireita = nullptr;
    TVisaoGradeLoteAnimal* m_esquerda = nullptr;
    TVisaoGradeLoteAnimal* m_direita = nullptr;
};
