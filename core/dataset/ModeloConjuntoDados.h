#pragma once

#include "LigacaoDados.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Campo;
class ConjuntoDados;

// A table model over a data set for QTableView: one column per field (every visible
// field, or the fields named), one row per row the data set shows (the row being
// inserted included). Cells show the field's display text and offer its edit text;
// an edit moves the data set to the row, puts it in edit and writes the field. A check
// column, when given, shows and toggles the ticks of a check list keyed by a field.
class ModeloConjuntoDados : public QAbstractTableModel, public LigacaoDados {
    Q_OBJECT

public:
    // The check column: the column of `campo` shows the tick of each row, found in the
    // check list by the text of the row's `campoChave`. `marcado` answers nothing for a
    // row without an item; `inverte` toggles the item of a key.
    struct Marcacao {
        QString campo;
        QString campoChave;
        std::function<std::optional<bool>(const QString& chave)> marcado;
        std::function<void(const QString& chave)> inverte;
    };

    explicit ModeloConjuntoDados(ConjuntoDados* conjunto = nullptr, QObject* pai = nullptr);
    ~ModeloConjuntoDados() override;

    ConjuntoDados* Conjunto() const { return m_conjunto; }
    void DefineConjunto(ConjuntoDados* conjunto);
    // The fields shown, in order; empty for every visible field.
    void DefineColunas(const QStringList& campos);
    void DefineMarcacao(Marcacao marcacao);
    void DefineSomenteLeitura(bool somenteLeitura);
    bool SomenteLeitura() const { return m_somenteLeitura; }
    Campo* CampoDaColuna(int coluna) const;
    int ColunaDoCampo(const QString& nome) const;
    bool EhColunaMarcacao(int coluna) const;
    // A lookup field's column edited through its key field (a lookup-combo column): the
    // value written into the cell is the key, written into the field named by the
    // lookup's key fields (a null value clears it). Off for every column until set.
    void DefineEdicaoPelaChave(const QString& campo, bool editavel = true);
    // The key field that an edit of the column writes; null when the column is not edited
    // through a key.
    Campo* CampoChaveDaColuna(int coluna) const;
    // The check list changed by other means: the check column is drawn again.
    void AtualizaMarcacao();

    // The data set behind a model (through proxy models); null when none. A view's is
    // ConjuntoDaVisao (gui/services/ligacoes/VisaoConjuntoDados.h).
    static ConjuntoDados* ConjuntoDoModelo(const QAbstractItemModel* modelo);

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

signals:
    // The data set's current row is now at this row of the model (-1: none).
    void LinhaAtualMudou(int linha);

private:
    void DadosAlterados() override;
    void RegistroAtualMudou() override;
    void CampoMudou(Campo& campo) override;
    void LinhaAlterada(int posicao) override;
    void AntesDeInserirLinha(int posicao) override;
    void AposInserirLinha() override;
    void AntesDeRemoverLinha(int posicao) override;
    void AposRemoverLinha() override;
    void AntesDeMoverLinha(int de, int para) override;
    void AposMoverLinha() override;
    void ConjuntoDestruido() override;

    void Recarrega();
    QString ChaveDaLinha(int linha) const;

    ConjuntoDados* m_conjunto = nullptr;
    QStringList m_nomesColunas;
    std::vector<Campo*> m_campos;
    int m_linhas = 0;
    Marcacao m_marcacao;
    int m_colunaMarcacao = -1;
    bool m_somenteLeitura = false;
    QStringList m_edicaoPelaChave;
};
