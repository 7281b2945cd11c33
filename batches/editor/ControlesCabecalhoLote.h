#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Conexao;
class QComboBox;
class QLineEdit;
class QWidget;
class TFrameComboboxPopup;
class TQueryDataSet;
class TframeData;
struct TConsultaLista;

// The controls the batch editor's sections build alike, and reading them back.
namespace ControlesCabecalhoLote {

QLineEdit* Edit(QWidget* pai, const char* nome, int largura = 0, bool somenteLeitura = false);
QComboBox* Combo(QWidget* pai, const char* nome);
TframeData* FrameData(QWidget* pai, const char* nome, const QString& titulo);

// The key of the combo's (or the frame's combo's) item as an integer; 0 with none.
int Chave(const QComboBox* combo);
int Chave(const TFrameComboboxPopup* frame);
// Selects the item of a stored key; a null or non-positive key selects nothing.
void Seleciona(QComboBox* combo, const QVariant& chave);
// The selection of `origem` by key into `destino`; none when `destino` has no such item.
void CopiaSelecao(const QComboBox* origem, QComboBox* destino);

// Texts of stored values (dates dd/mm/yyyy, numbers with a decimal comma) and back.
QString TextoData(const QVariant& valor);
QString TextoNumero(const QVariant& valor);
QVariant DataDe(const QString& texto);
QVariant NumeroDe(const QString& texto);
// A key, null for none; a text, null when blank (trimmed).
QVariant CodigoDe(int chave);
QVariant TextoDe(const QString& texto);

} // namespace ControlesCabecalhoLote

// The combo frames with a register's "+" of the header's sections: each list is a data set
// of the section's own, read again on its connection when asked.
class TListasCabecalhoLote {
public:
    TListasCabecalhoLote();
    ~TListasCabecalhoLote();

    TFrameComboboxPopup* Cria(QWidget* pai, const QString& nome, const QString& titulo, const TConsultaLista& consulta,
                              const QString& classePopup);
    // The frame's list read again, nothing selected.
    static void Recarrega(TFrameComboboxPopup* frame, Conexao& conexao);
    // The same keeping the item chosen.
    static void RecarregaMantendo(TFrameComboboxPopup* frame, Conexao& conexao);

private:
    std::vector<std::unique_ptr<TQueryDataSet>> m_listas;
};
