/*
 * Changes chosen fields for a whole set of batch animals in one go. Each chooser in Campos names a
 * field by its index in CamposAlteracaoColetiva(); CampoFechado checks the choice and
 * CriaComponenteValor puts an editor of the right kind beside it. On save, RetornaAlteracoes turns
 * the editors into a list of changes, ValidaAlteracaoColetiva judges it, and a timer leads to
 * Grava, which hands the write to m_gravacao. FinalizaGravacao ends the busy state begun at the
 * click and closes the window only on success. Messages go through Mensagem and Aviso, which hold
 * the editors' timers while a box is open.
 */
#include "TfrmPopupAlteracaoColetivaLote.h"
#include "batches/regras/consultas/ConsultasListasLote.h"

#include "ListasLote.h"
#include "TGravacaoSegundoPlano.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/dominio/FuncoesDominio.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using T = TEnumTipoCampoIATF;

namespace {

// Lists the types without a combo, so any type not named here is treated as one. A new type that
// needs a line edit must be added to this list, and a new combo type needs its own case in
// CriaComponenteValor or its list stays empty.
bool EhCombo(T tipo)
{
    switch (tipo) {
    case T::tciHora:
    case T::tciChecks:
    case T::tciObs:
    case T::tciNumerico:
    case T::tciData:
    case T::tciEscore:
        return false;
    default:
        return true;
    }
}

// The text is what the user sees, and the code travels as item data, where RetornaAlteracoes picks
// it up. The index goes back to -1 because adding to an empty combo selects the first item.
void AdicionaCodigos(QComboBox& combo, const QList<QPair<QString, QString>>& itens)
{
    for (const auto& [codigo, texto] : itens)
        combo.addItem(texto, codigo);
    combo.setCurrentIndex(-1);
}

} // namespace

// Descricao() is evaluated for the base constructor, before the members of this class exist, so it
// must not read any of them.
TfrmPopupAlteracaoColetivaLote::TfrmPopupAlteracaoColetivaLote(Conexao& conexao, int cdLoteItem,
                                                               const TListaChaves& cdLoteAnimais,
                                                               const TMapaCamposObrigatoriosPorFase& camposPorFase,
                                                               const TMetodoValidaProd& validaProduto, QWidget* parent)
    : TfrmPopupAlteracaoColetiva(parent, Descricao()), m_conexao(conexao), m_cdLoteItem(cdLoteItem),
      m_chaves(cdLoteAnimais), m_camposPorFase(camposPorFase), m_validaProduto(validaProduto)
{
    // activated comes from a choice by the user, not from setCurrentIndex(), so LimpaItem can
    // reset a chooser without running CampoFechado again.
    for (TComboBoxDigitavel* campo : std::as_const(Campos))
        connect(campo, &QComboBox::activated, this, [this, campo] { CampoFechado(campo); });
    tmrDisparaThreadGravacao = new QTimer(this);
    tmrDisparaThreadGravacao->setObjectName(QStringLiteral("tmrDisparaThreadGravacao"));
    // Single shot: one accepted click leads to one call of Grava.
    tmrDisparaThreadGravacao->setSingleShot(true);
    tmrDisparaThreadGravacao->setInterval(1000);
    m_gravacao = new TGravacaoSegundoPlano(this);

    connect(btnGravar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetivaLote::btnGravarClick);
    connect(tmrDisparaThreadGravacao, &QTimer::timeout, this, &TfrmPopupAlteracaoColetivaLote::Grava);
    connect(m_gravacao, &TGravacaoSegundoPlano::Terminou, this, &TfrmPopupAlteracaoColetivaLote::FinalizaGravacao);
}

TfrmPopupAlteracaoColetivaLote::TDescricaoAlteracaoColetiva TfrmPopupAlteracaoColetivaLote::Descricao()
{
    TDescricaoAlteracaoColetiva descricao;
    descricao.Nome = QStringLiteral("frmPopupAlteracaoColetivaLote");
    descricao.Titulo = QStringLiteral("Alterações coletivas do lote");
    descricao.NomeRotuloValor = QStringLiteral("lblValor");
    // The captions follow the order of CamposAlteracaoColetiva(). ColunaDoCombo and EscolheCampo
    // use the chooser's index as an index into that list, so filtering or sorting the captions
    // here would pair them with the wrong columns.
    for (const TCampoAlteravel& c : CamposAlteracaoColetiva())
        descricao.Itens.append(RetornaMensagem(c.Legenda));
    descricao.QuantidadeItens = QuantidadeItens;
    descricao.Largura = 330;
    descricao.TextoVoltar = QStringLiteral("Voltar");
    descricao.TextoGravar = QStringLiteral("Gravar");
    descricao.TextoCancelar = QStringLiteral("Cancelar");
    return descricao;
}

TfrmPopupAlteracaoColetivaLote::~TfrmPopupAlteracaoColetivaLote() = default;

// Gives an empty string for a chooser without a field (index -1) or with an index beyond the list;
// callers take this as nothing chosen.
QString TfrmPopupAlteracaoColetivaLote::ColunaDoCombo(const QComboBox* chooser) const
{
    const int i = chooser->currentIndex();
    const auto& campos = CamposAlteracaoColetiva();
    return i >= 0 && i < campos.size() ? campos.at(i).Coluna : QString();
}

// Gives the first chooser, in the order of Campos, that holds the column, or null. The column must
// not be empty, since an empty one would match a chooser without a field.
TComboBoxDigitavel* TfrmPopupAlteracaoColetivaLote::RetornaComboItem(const QString& coluna) const
{
    for (TComboBoxDigitavel* c : Campos)
        if (ColunaDoCombo(c) == coluna)
            return c;
    return nullptr;
}

// Chooses a field from code. An unknown column leaves the chooser as it was.
void TfrmPopupAlteracaoColetivaLote::EscolheCampo(TComboBoxDigitavel* chooser, const QString& coluna)
{
    const auto& campos = CamposAlteracaoColetiva();
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).Coluna == coluna) {
            chooser->setCurrentIndex(i);
            // setCurrentIndex() does not emit activated, so it is emitted here to run the same
            // checks and create the same editor as a choice by the user.
            emit chooser->activated(i);
            return;
        }
}

void TfrmPopupAlteracaoColetivaLote::LimpaItem(TComboBoxDigitavel* chooser)
{
    chooser->setCurrentIndex(-1);
    // A chooser without a field shows no editor: the old one would still look chosen.
    RetiraEditor(chooser);
    DefineOrdemTabulacao();
}

// Reacts to a choice in a chooser. It ends either with a new value editor beside the chooser or,
// after a message, with the chooser emptied by LimpaItem. A chooser without a field is left alone.
void TfrmPopupAlteracaoColetivaLote::CampoFechado(TComboBoxDigitavel* chooser)
{
    const QString coluna = ColunaDoCombo(chooser);
    if (coluna.isEmpty())
        return;
    const TCampoAlteravel* campo = CampoAlteravel(coluna);
    // The semen batches offered depend on the bull. Choosing the bull field gives it a new, empty
    // editor, so a semen batch chosen earlier no longer has a bull behind it and is removed.
    if (coluna == QLatin1String("CDREPRODUTORIATF"))
        if (TComboBoxDigitavel* partida = RetornaComboItem(QStringLiteral("CDPARTIDASEMENIATF")))
            LimpaItem(partida);
    TComboBoxDigitavel* outro = RetornaComboItem(coluna);
    if (outro && outro != chooser) {
        Mensagem(QStringLiteral("O item \"%1\" já foi selecionado para alteração.").arg(chooser->currentText()));
        LimpaItem(chooser);
        return;
    }
    // A semen batch needs a bull first: the bull field must be on the screen with a bull selected
    // in its editor. A missing editor and a key of 0 or less both lead to the message.
    if (coluna == QLatin1String("CDPARTIDASEMENIATF")) {
        TComboBoxDigitavel* touro = RetornaComboItem(QStringLiteral("CDREPRODUTORIATF"));
        auto* editorTouro = touro ? qobject_cast<QComboBox*>(ComponenteAssociado(touro)) : nullptr;
        if (!editorTouro || ChaveSelecionada(*editorTouro) <= 0) {
            Mensagem(RetornaMensagem(QStringLiteral("MSG193")));
            LimpaItem(chooser);
            return;
        }
    }
    CriaComponenteValor(chooser, *campo);
}

// Creates a check box, a line edit or a combo according to the field's type. RetornaAlteracoes
// recognises the value by the class of this widget, so another kind of editor would need a branch
// there too.
void TfrmPopupAlteracaoColetivaLote::CriaComponenteValor(TComboBoxDigitavel* chooser, const TCampoAlteravel& campo)
{
    QWidget* editor = nullptr;
    if (campo.Tipo == T::tciChecks) {
        editor = new QCheckBox(this);
    } else if (!EhCombo(campo.Tipo)) {
        auto* edit = new QLineEdit(this);
        // The tag chooses the format that AplicaFormatoEdit applies further down, once the editor
        // is in place. The numeric types are formatted by the handler below instead.
        if (campo.Tipo == T::tciHora)
            DefineTag(edit, 7);
        else if (campo.Tipo == T::tciData)
            DefineTag(edit, 6);
        else if (campo.Tipo == T::tciObs)
            edit->setMaxLength(600);
        if (campo.Tipo == T::tciNumerico || campo.Tipo == T::tciEscore) {
            // On leaving the field a readable number is rewritten with two decimals, so 2.5 is
            // shown with a final zero. Empty or unreadable text stays as typed, and
            // RetornaAlteracoes reports the unreadable one on saving.
            connect(edit, &QLineEdit::editingFinished, edit, [edit, tipo = campo.Tipo] {
                if (edit->text().trimmed().isEmpty())
                    return;
                const auto numero = FormatoBR::LeNumero(edit->text().trimmed());
                if (!numero)
                    return;
                edit->setText(FormatoBR::Numero(*numero, QStringLiteral("#0.00")));
                if (tipo == T::tciEscore && !ValidaEscore(*numero))
                    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
            });
        }
        editor = edit;
    } else {
        auto* combo = new TComboBoxDigitavel(this);
        switch (campo.Tipo) {
        case T::tciProdutoImplante: PreencheProdutos(*combo, m_conexao, QStringLiteral("IMPLANTE")); break;
        case T::tciProdutoEstrogenio: PreencheProdutos(*combo, m_conexao, QStringLiteral("ESTROGENIO")); break;
        // Both fields offer the same LUTEOLISE products.
        case T::tciProdutoLuteolise1:
        case T::tciProdutoLuteolise2: PreencheProdutos(*combo, m_conexao, QStringLiteral("LUTEOLISE")); break;
        case T::tciProdutoEdff: PreencheProdutos(*combo, m_conexao, QStringLiteral("DESENVFOLICULAR")); break;
        case T::tciProdutoEov: PreencheProdutos(*combo, m_conexao, QStringLiteral("ESTIMULOOVULATORIO")); break;
        case T::tciTecnico: PreenchePessoasPerfil(*combo, m_conexao, 5); break;
        case T::tciInseminador: PreenchePessoasPerfil(*combo, m_conexao, 4); break;
        case T::tciRespRetirada: PreenchePessoasPerfil(*combo, m_conexao, 3); break;
        case T::tciRespImplante: PreenchePessoasPerfil(*combo, m_conexao, 2); break;
        case T::tciReprodutor:
            PreencheReprodutores(*combo, m_conexao);
            // Connected after the list is filled, so filling it does not trigger a refresh of the
            // semen batches for each change of row.
            connect(combo, &QComboBox::currentIndexChanged, this,
                    &TfrmPopupAlteracaoColetivaLote::AtualizaPartidasReprodutor);
            break;
        case T::tciPartidaSemen: {
            TComboBoxDigitavel* touro = RetornaComboItem(QStringLiteral("CDREPRODUTORIATF"));
            auto* editorTouro = touro ? qobject_cast<QComboBox*>(ComponenteAssociado(touro)) : nullptr;
            // CampoFechado lets this field through only with a bull selected, so the list normally
            // starts from a real key; 0 stands for no bull editor.
            PreenchePartidasReprodutor(*combo, m_conexao, editorTouro ? ChaveSelecionada(*editorTouro) : 0);
            break;
        }
        case T::tciComposicaoRacial:
            PreencheComboConsulta(*combo, m_conexao,
                                  ConsultasListasLote::Composicoes(ConsultasListasLote::TOrdemComposicoes::ocAtivasPorNome));
            break;
        case T::tciCategoriaAnimal:
            PreencheComboConsulta(*combo, m_conexao,
                                  ConsultasListasLote::Categorias(ConsultasListasLote::TOrdemDescricoes::odNomePorNome));
            break;
        case T::tciSituacaoAnimal:
            PreencheComboConsulta(*combo, m_conexao,
                                  ConsultasListasLote::Situacoes(ConsultasListasLote::TOrdemDescricoes::odNomePorNome));
            break;
        case T::tciCiclicidade:
            AdicionaCodigos(*combo, {{QStringLiteral("S"), QStringLiteral("Sim")},
                                     {QStringLiteral("N"), QStringLiteral("Não")},
                                     {QStringLiteral("NI"), QStringLiteral("N/I")}});
            break;
        case T::tciUsoImplante:
            AdicionaCodigos(*combo, {{QStringLiteral("Monodose"), QStringLiteral("Monodose")},
                                     {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("2")},
                                     {QStringLiteral("3"), QStringLiteral("3")}, {QStringLiteral("4"), QStringLiteral("4")},
                                     {QStringLiteral("5"), QStringLiteral("5")},
                                     {QStringLiteral("ND"), QStringLiteral("ND")}});
            break;
        case T::tciStatusRetiradaImplante:
            AdicionaCodigos(*combo, {{QStringLiteral("RN"), QStringLiteral("RN  Retirado normalmente")},
                                     {QStringLiteral("PA"), QStringLiteral("PA  Perda antecipada")},
                                     {QStringLiteral("NR"), QStringLiteral("NR  Não retirado")},
                                     {QStringLiteral("DE"), QStringLiteral("DE  Desconhecido")}});
            break;
        default: break;
        }
        // The field starts with nothing selected, whatever row the filling left current. Until the
        // user picks one, RetornaAlteracoes reports it as not filled.
        combo->setCurrentIndex(-1);
        editor = combo;
    }
    editor->setProperty("coluna", campo.Coluna);
    PoeEditor(chooser, editor);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && TagDe(edit) > 0)
        AplicaFormatoEdit(edit);
    // Qt's default tab order follows creation, which would put this new editor after the buttons,
    // so the order is set again.
    DefineOrdemTabulacao();
}

// Refills the semen batch editor when another bull is selected, so it offers that bull's batches.
// Without an open semen batch editor there is nothing to do.
void TfrmPopupAlteracaoColetivaLote::AtualizaPartidasReprodutor()
{
    TComboBoxDigitavel* partida = RetornaComboItem(QStringLiteral("CDPARTIDASEMENIATF"));
    TComboBoxDigitavel* touro = RetornaComboItem(QStringLiteral("CDREPRODUTORIATF"));
    auto* editorPartida = partida ? qobject_cast<QComboBox*>(ComponenteAssociado(partida)) : nullptr;
    auto* editorTouro = touro ? qobject_cast<QComboBox*>(ComponenteAssociado(touro)) : nullptr;
    if (!editorPartida)
        return;
    PreenchePartidasReprodutor(*editorPartida, m_conexao, editorTouro ? ChaveSelecionada(*editorTouro) : 0);
}

// Builds one entry for each chooser that has both a field and an editor. An entry left blank still
// goes in, with Preenchido false and no value, so that the validation can know of it. Throws
// ErroParaUsuario with the field's caption when a number or date cannot be read.
TListaAlteracoes TfrmPopupAlteracaoColetivaLote::RetornaAlteracoes() const
{
    TListaAlteracoes alteracoes;
    for (TComboBoxDigitavel* c : Campos) {
        const QString coluna = ColunaDoCombo(c);
        QWidget* editor = ComponenteAssociado(c);
        if (coluna.isEmpty() || !editor)
            continue;
        const TCampoAlteravel* campo = CampoAlteravel(coluna);
        TAlteracaoCampo a;
        a.Coluna = coluna;
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            // A check box always carries an answer: unticked counts as filled, with the value 0.
            a.Preenchido = true;
            a.Valor = check->isChecked() ? 1 : 0;
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            a.Preenchido = combo->currentIndex() >= 0;
            const QString codigo = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
            if (!codigo.isEmpty()) {
                // These three types use text codes such as "NI", "Monodose" or "3", and a
                // conversion would turn "Monodose" into 0. The other combos hold numeric keys, so
                // "27" becomes the number 27.
                const bool texto = campo->Tipo == T::tciCiclicidade || campo->Tipo == T::tciUsoImplante
                                   || campo->Tipo == T::tciStatusRetiradaImplante;
                a.Valor = texto ? QVariant(codigo) : QVariant(codigo.toLongLong());
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            a.Preenchido = !edit->text().isEmpty();
            const QString texto = edit->text().trimmed();
            if (!texto.isEmpty()) {
                if (campo->Tipo == T::tciNumerico || campo->Tipo == T::tciEscore) {
                    const auto numero = FormatoBR::LeNumero(texto);
                    if (!numero)
                        throw ErroParaUsuario(QStringLiteral("\"%1\" não é um número válido (%2).")
                                                  .arg(texto, RetornaMensagem(campo->Legenda)));
                    a.Valor = *numero;
                } else if (campo->Tipo == T::tciData) {
                    const auto data = FormatoBR::LeData(texto);
                    if (!data || !data->isValid())
                        throw ErroParaUsuario(QStringLiteral("\"%1\" não é uma data válida (%2).")
                                                  .arg(texto, RetornaMensagem(campo->Legenda)));
                    a.Valor = *data;
                } else {
                    // Times and free text go on as typed, with outer blanks kept.
                    a.Valor = edit->text();
                }
            }
        }
        alteracoes.append(a);
    }
    return alteracoes;
}

// Stops the running timers found inside the choosers and editors and returns them for Retoma. Idle
// timers are left out, so they are not started later by mistake. The save timer belongs to the
// window itself and is not touched.
QList<QTimer*> TfrmPopupAlteracaoColetivaLote::PausaTemporizadores()
{
    QList<QTimer*> parados;
    auto para = [&](QWidget* w) {
        for (QTimer* t : w->findChildren<QTimer*>())
            if (t->isActive()) {
                t->stop();
                parados.append(t);
            }
    };
    for (TComboBoxDigitavel* c : Campos)
        para(c);
    for (QWidget* editor : Editores())
        para(editor);
    return parados;
}

// A message box runs its own event loop, in which timers would keep firing behind it. The list
// holds plain pointers, so no editor may be removed before Retoma; CampoFechado therefore calls
// LimpaItem only after this returns.
TBotaoMensagem TfrmPopupAlteracaoColetivaLote::Mensagem(const QString& texto, TBotoesMensagem botoes,
                                                        TBotaoMensagem padrao)
{
    const QList<QTimer*> parados = PausaTemporizadores();
    const TBotaoMensagem resposta = ExibeMensagem(texto, botoes, padrao);
    Retoma(parados);
    return resposta;
}

// The same pause around ExibeAviso, used for unreadable values and for a failed write.
void TfrmPopupAlteracaoColetivaLote::Aviso(const QString& texto)
{
    const QList<QTimer*> parados = PausaTemporizadores();
    ExibeAviso(texto);
    Retoma(parados);
}

// Reads the values, validates them, asks about blank fields if needed and only then starts the
// save. Until that point each early return leaves the choices as they are and nothing is marked
// busy.
void TfrmPopupAlteracaoColetivaLote::btnGravarClick()
{
    if (Gravando())
        return;
    TListaAlteracoes alteracoes;
    try {
        alteracoes = RetornaAlteracoes();
    } catch (const ExcecaoSistema& falha) {
        Aviso(falha.Mensagem());
        return;
    }
    if (alteracoes.isEmpty())
        return;
    const TResultadoValidacaoColetiva resultado =
        ValidaAlteracaoColetiva(m_conexao, m_cdLoteItem, m_chaves, alteracoes, m_camposPorFase, m_validaProduto);
    if (!resultado.Valido) {
        Mensagem(resultado.Mensagem);
        return;
    }
    // "Não" is the default button, and any answer but "Sim" goes back to the screen.
    if (resultado.PerguntaCamposEmBranco
        && Mensagem(RetornaMensagem(QStringLiteral("MSG196")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                    TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
        return;
    // Kept in a member because the timer calls Grava without arguments; Grava writes this
    // validated list and does not read the editors again.
    m_alteracoes = alteracoes;
    // The work count and the override cursor must each be undone once, which FinalizaGravacao
    // does. A new exit between here and the Terminou signal would leave the program with the wait
    // cursor.
    Trabalhos()->Inicia();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tmrDisparaThreadGravacao->start();
}

void TfrmPopupAlteracaoColetivaLote::Grava()
{
    // The job captures copies, so it uses neither the window nor its members while it runs, and it
    // writes through the connection it is given rather than m_conexao.
    const TListaChaves chaves = m_chaves;
    const TListaAlteracoes alteracoes = m_alteracoes;
    m_gravacao->Inicia(m_conexao, [chaves, alteracoes](Conexao& conexao) {
        GravaAlteracoesColetivas(conexao, chaves, alteracoes);
    });
}

void TfrmPopupAlteracaoColetivaLote::FinalizaGravacao(bool sucesso, const QString& erro)
{
    // The busy state ends first for both outcomes, so an error message does not appear under the
    // wait cursor.
    Trabalhos()->Termina();
    QApplication::restoreOverrideCursor();
    if (!sucesso) {
        // Nothing was written; the choices stay for another try.
        Aviso(erro);
        return;
    }
    // The qualified call runs QDialog's own accept(), past any override in this class or its
    // bases.
    QDialog::accept();
}

bool TfrmPopupAlteracaoColetivaLote::Gravando() const
{
    return Ocupado();
}

// Replaces the delay of 1000 ms between the accepted click and Grava. Even with 0 the write starts
// from the event loop, not inside btnGravarClick.
void TfrmPopupAlteracaoColetivaLote::DefineIntervaloDisparo(int ms)
{
    tmrDisparaThreadGravacao->setInterval(ms);
}
