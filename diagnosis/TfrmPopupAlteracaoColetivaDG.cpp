/*
 * Lets the user pick items and new values once and applies them to every diagnosis handed to the
 * popup. Choosing an item in a row makes CampoAlterado build a value editor of the matching kind,
 * tagged with its item. The save button turns the tagged editors into a TEscolhasDG, has Aplica
 * check it against all the records on this thread, where questions can be shown, and passes the
 * accepted result to a worker that runs Grava. FinalizaGravacao then hands the saved records to
 * the caller's callback and closes, or shows the error and leaves the popup open.
 */
#include "TfrmPopupAlteracaoColetivaDG.h"

#include "batches/popups/TGravacaoSegundoPlano.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/AberturaTelas.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

using namespace AlteracaoColetivaDG;
using I = TEnumItemDG;

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Dynamic property holding the editor's TEnumItemDG as an int. RetornaEscolhas and btnGravarClick
// rely on it to know which control class to cast to, so an editor must carry it before they run.
const char* PropriedadeItem = "itemDG";

// The code travels as item data beside its text. Qt makes the first item added to an empty combo
// current, so the index goes back to -1 and an untouched list reads as nothing picked.
void Preenche(QComboBox& combo, const QList<QPair<int, QString>>& itens)
{
    for (const auto& [codigo, texto] : itens)
        combo.addItem(texto, codigo);
    combo.setCurrentIndex(-1);
}

} // namespace

TfrmPopupAlteracaoColetivaDG::TfrmPopupAlteracaoColetivaDG(Conexao& conexao, const TContextoGravacaoDG& contexto,
                                                           QList<TDiagnostico> diagnosticos, const TListasDG& listas,
                                                           QWidget* parent)
    : TfrmPopupAlteracaoColetiva(parent, Descricao()), m_conexao(conexao), m_contexto(contexto),
      m_diagnosticos(std::move(diagnosticos)), m_listas(listas)
{
    // The base constructor has already created the choosers in Campos from Descricao(), so they
    // can be connected here.
    for (TComboBoxDigitavel* campo : std::as_const(Campos))
        connect(campo, &QComboBox::currentIndexChanged, this, [this, campo] { CampoAlterado(campo); });
    m_gravacao = new TGravacaoSegundoPlano(this);

    connect(btnGravar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetivaDG::btnGravarClick);
    connect(m_gravacao, &TGravacaoSegundoPlano::Terminou, this, &TfrmPopupAlteracaoColetivaDG::FinalizaGravacao);
}

// Static because it runs in the constructor's initializer list, before this class's members exist.
// The captions keep the order of Itens(), which lets CampoAlterado use a row's index directly as
// an index into that list.
TfrmPopupAlteracaoColetivaDG::TDescricaoAlteracaoColetiva TfrmPopupAlteracaoColetivaDG::Descricao()
{
    TDescricaoAlteracaoColetiva descricao;
    descricao.Nome = S("frmPopupAlteracaoColetivaDG");
    descricao.Titulo = RetornaMensagem(S("Alterações coletivas do diagnóstico"));
    descricao.NomeRotuloValor = S("Label2");
    for (const TItemAlteravelDG& item : Itens())
        descricao.Itens.append(RetornaMensagem(item.Legenda));
    descricao.QuantidadeItens = QuantidadeItens;
    descricao.Largura = 300;
    // An item is chosen or changed, never cleared by a blank one: a row of the list is an item.
    descricao.SemItemEmBranco = true;
    descricao.TextoVoltar = RetornaMensagem(S("Voltar"));
    descricao.TextoGravar = RetornaMensagem(S("Gravar"));
    descricao.TextoCancelar = RetornaMensagem(S("Cancelar"));
    descricao.TabulaBotoes = true;
    return descricao;
}

TfrmPopupAlteracaoColetivaDG::~TfrmPopupAlteracaoColetivaDG() = default;

int TfrmPopupAlteracaoColetivaDG::AbrePopup(TMetodoAtualizaGridDG atualizaGrid)
{
    // Stored before exec(), since FinalizaGravacao calls it from inside the modal loop.
    AtualizaGridDG = std::move(atualizaGrid);
    return exec();
}

void TfrmPopupAlteracaoColetivaDG::CampoAlterado(TComboBoxDigitavel* chooser)
{
    // Index 0 is the first entry of Itens() because the list has no blank row. A chooser without a
    // selection gives -1 and builds nothing; RetornaEscolhas skips it as well.
    const int i = chooser->currentIndex();
    if (i < 0 || i >= Itens().size())
        return;
    CriaComponenteValor(chooser, Itens().at(i).Item);
}

QLineEdit* TfrmPopupAlteracaoColetivaDG::CriaEditEscore()
{
    auto* edit = new QLineEdit(this);
    // Digits and the decimal separator only; on leaving, two decimals and the score's rule
    // (an invalid score keeps the focus).
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(S("[%1]*").arg(QRegularExpression::escape(RetornaCaracteresDecimais()))), edit));
    connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QString texto = edit->text().trimmed();
        if (texto.isEmpty())
            return;
        const auto numero = FormatoBR::LeNumero(texto);
        if (!numero)
            return;
        edit->setText(FormatoBR::Numero(*numero, S("#0.00")));
        // The focus is asked for on the next turn of the event loop, after the focus change that
        // ended the editing has completed; set at once, it could be overridden by that change.
        if (!ValidaEscore(*numero))
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    });
    return edit;
}

void TfrmPopupAlteracaoColetivaDG::CriaComponenteValor(TComboBoxDigitavel* chooser, TEnumItemDG item)
{
    QWidget* editor = nullptr;
    switch (item) {
    case I::DiagnosticoAtual:
    case I::Responsavel: {
        auto* combo = new TComboBoxDigitavel(this);
        Preenche(*combo, item == I::DiagnosticoAtual ? m_listas.Diagnosticos : m_listas.Responsaveis);
        editor = combo;
        break;
    }
    case I::Ciclicidade: {
        auto* combo = new TComboBoxDigitavel(this);
        // The data is the code saved, not the text shown: "N/I" on screen gives "NI".
        combo->addItem(S("Sim"), S("S"));
        combo->addItem(S("Não"), S("N"));
        combo->addItem(S("N/I"), S("NI"));
        combo->setCurrentIndex(-1);
        editor = combo;
        break;
    }
    case I::DiasGestacao: {
        auto* edit = new QLineEdit(this);
        // At most four digits, so the number fits an int. Empty text is accepted and later read as
        // 0.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,4}")), edit));
        editor = edit;
        break;
    }
    case I::Observacao: {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(600);
        editor = edit;
        break;
    }
    case I::EscoreAtual:
        editor = CriaEditEscore();
        break;
    }
    editor->setProperty(PropriedadeItem, int(item));
    PoeEditor(chooser, editor);
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        ProtegeCaracteres(edit);
    // Qt puts a newly created widget at the end of the focus chain, so the tab order is set again
    // after each new editor.
    DefineOrdemTabulacao();
}

// A field left unset means the item was not chosen and the records keep theirs. An item chosen
// with an empty value is set to 0 or to empty text, except the diagnosis code, which stays unset.
TEscolhasDG TfrmPopupAlteracaoColetivaDG::RetornaEscolhas() const
{
    TEscolhasDG e;
    for (TComboBoxDigitavel* c : Campos) {
        QWidget* editor = ComponenteAssociado(c);
        if (c->currentIndex() < 0 || !editor)
            continue;
        const auto item = TEnumItemDG(editor->property(PropriedadeItem).toInt());
        auto* combo = qobject_cast<QComboBox*>(editor);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        const auto numero = [](const QString& texto) { return FormatoBR::LeNumero(texto.trimmed()); };
        switch (item) {
        case I::DiagnosticoAtual:
            // Without a code picked the cows keep theirs.
            if (combo->currentIndex() >= 0)
                e.CdDiagnostico = combo->currentData().toInt();
            break;
        case I::Responsavel:
            e.CdResponsavel = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
            break;
        case I::Ciclicidade:
            e.Ciclicidade = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
            break;
        case I::DiasGestacao: {
            // Empty days become an explicit 0, which Aplica treats as a chosen value: with 45 days
            // on record it does not mean "keep 45".
            const auto dias = FormatoBR::LeInteiro(edit->text().trimmed());
            e.DiasGestacao = dias ? int(*dias) : 0;
            break;
        }
        case I::EscoreAtual:
            e.EscoreAtual = numero(edit->text()).value_or(0);
            break;
        case I::Observacao:
            e.Observacao = edit->text();
            break;
        }
    }
    return e;
}

// Only running timers are stopped and returned, so that Retoma does not start one that was idle.
QList<QTimer*> TfrmPopupAlteracaoColetivaDG::PausaTemporizadores()
{
    QList<QTimer*> parados;
    for (TComboBoxDigitavel* c : findChildren<TComboBoxDigitavel*>())
        for (QTimer* t : c->findChildren<QTimer*>())
            if (t->isActive()) {
                t->stop();
                parados.append(t);
            }
    return parados;
}

void TfrmPopupAlteracaoColetivaDG::btnGravarClick()
{
    // A second click during a write would replace m_gravados while the worker still fills the
    // first list.
    if (Gravando())
        return;
    // A score typed and not yet left is checked as leaving it would.
    for (QWidget* editor : Editores())
        if (TEnumItemDG(editor->property(PropriedadeItem).toInt()) == I::EscoreAtual) {
            auto* edit = qobject_cast<QLineEdit*>(editor);
            const auto numero = FormatoBR::LeNumero(edit->text().trimmed());
            // Text with no readable number passes here and counts as 0 in RetornaEscolhas.
            if (numero && !ValidaEscore(*numero)) {
                edit->setFocus();
                return;
            }
        }
    const TEscolhasDG escolhas = RetornaEscolhas();
    // Aplica may open questions, whose event loop would let the typing timers fire behind them.
    const QList<QTimer*> parados = PausaTemporizadores();
    // Aplica works on copies. m_diagnosticos keeps the original values, so another try after a
    // failed write starts from them and not from half-changed records.
    const std::optional<TDiagnosticosAlterados> alterados = Aplica(escolhas, m_diagnosticos);
    Retoma(parados);
    if (!alterados) {
        ExibeMensagem(RetornaMensagem(S("MSG119")));
        SaiSemPerguntar();
        return;
    }
    Trabalhos()->Inicia();
    // Override cursors stack: this one and Inicia() are each undone once in FinalizaGravacao.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_gravados = std::make_shared<QList<TDiagnostico>>();
    auto gravados = m_gravados;
    // The task captures copies and the shared list, not the popup, so the worker touches no widget
    // or member. The list is read here only after Terminou.
    m_gravacao->Inicia(m_conexao, [contexto = m_contexto, lista = *alterados, gravados](Conexao& c) {
        *gravados = Grava(c, contexto, lista);
    });
}

void TfrmPopupAlteracaoColetivaDG::FinalizaGravacao(bool sucesso, const QString& erro)
{
    // Undone first on both outcomes, so an error message appears without the wait cursor.
    Trabalhos()->Termina();
    QApplication::restoreOverrideCursor();
    if (!sucesso) {
        // Nothing was written; the choices stay for another try.
        ExibeAviso(erro);
        return;
    }
    // Calling an empty std::function throws, and the popup may be opened without a callback.
    if (AtualizaGridDG)
        AtualizaGridDG(*m_gravados);
    QDialog::accept();
}

bool TfrmPopupAlteracaoColetivaDG::Gravando() const { return Ocupado(); }
