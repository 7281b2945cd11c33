#pragma once

#include "gui/services/Frame.h"
#include "core/dominio/TiposDominio.h"

class Conexao;
class ConjuntoDados;
class QLabel;
class QLineEdit;
class QToolButton;
class TComboBoxDigitavel;
class TImagemBotao;

// A combo box of a small table whose rows are added and renamed in place: "+" or the
// pencil turn the combo into an edit (confirm and cancel in place of the buttons); the
// confirm writes the row to the table at once, on the farm connection unless another is
// given. A new row takes its key from the table's generator; the edit takes no more than
// the declared length of the text column. The screen names the table, its key and text
// columns and its generator (PreencheParametrosObrigatorios) and, when the combo is filled
// from a data set, gives that data set (DefineConjuntoCombo).
class TFrameComboboxEditavel : public Frame {
    Q_OBJECT
public:
    // A row added or renamed is written on `conexao`.
    explicit TFrameComboboxEditavel(Conexao& conexao, QWidget* parent = nullptr);

    QString NomeCampoFrame() const override;

    // Also limits edtNovoValor to the declared length of the text column.
    void PreencheParametrosObrigatorios(const QString& campoChave, const QString& campoTexto,
                                        const QString& nomeTabela, const QString& nomeGenerator);
    void DefineConjuntoCombo(ConjuntoDados* conjunto) { m_conjunto = conjunto; }
    // The connection the rows are written on (not owned); null for the farm connection.

    // The buttons' actions.
    void Incluir();
    void Alterar();
    void Cancelar();
    // Writes the typed text (a new row or the selected row's new text); true when saved.
    // A failing statement goes on to the caller, and edit mode stays on.
    bool Confirmar();

    bool EmEdicao() const;
    TEnumTipoAcaoCrud AcaoPendente() const { return m_acao; }

    QString Tabela;
    QString CampoCodigo;
    QString CampoTexto;
    QString NomeGenerator;

    TComboBoxDigitavel* ComboEditavel = nullptr;
    QLineEdit* edtNovoValor = nullptr;
    QToolButton* btnIncluirCombo = nullptr;
    TImagemBotao* ImgInclui = nullptr;
    QToolButton* btnAlterarCombo = nullptr;
    TImagemBotao* imgAltera = nullptr;
    QToolButton* btnConfirmaCombo = nullptr;
    TImagemBotao* imgConfirma = nullptr;
    QToolButton* btnCancelaCombo = nullptr;
    TImagemBotao* imgCancela = nullptr;
    QLabel* lblTituloCombo = nullptr;

private:
    bool ParametrosCompletos() const;
    void ModoEdicao(bool edicao);
    // True when an item other than the one at `exceto` shows the text.
    bool TextoJaListado(const QString& texto, int exceto) const;
    void SalvaInclusao(const QString& texto);
    void SalvaAlteracao(const QString& texto);

    ConjuntoDados* m_conjunto = nullptr;
    Conexao& m_conexao;
    TEnumTipoAcaoCrud m_acao = TEnumTipoAcaoCrud::Nenhuma;
};
