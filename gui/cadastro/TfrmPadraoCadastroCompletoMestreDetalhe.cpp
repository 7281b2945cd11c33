/*
 * Adds a detail grid and its buttons to the record page and keeps a master data set and a detail
 * data set in step. Both hold their changes in change logs until the save writes them together, so
 * a detail row added or deleted on screen reaches the database only then. The handlers set on
 * cdsItem do much of the control: they refuse inserts and edits that are not allowed, keep
 * CheckListItem level with the rows and put the master in edit. AtualizaBotoes derives the buttons
 * from the state of both sets, and closing or leaving the page looks at both for unsaved changes.
 */
#include "TfrmPadraoCadastroCompletoMestreDetalhe.h"

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/sql/GeraSQL.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "gui/services/TListaImagens.h"
#include "gui/grid/EventosGrade.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPadraoCadastroCompletoMestreDetalhe::TfrmPadraoCadastroCompletoMestreDetalhe(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastroCompleto(conexao, parent)
{
    cdsItem = CriaQueryDataSet(ConexaoTela());
    // A calculated field with a blank heading; showEvent ties it to CheckListItem, which holds the
    // ticks.
    cdsItem->AdicionaCampo(QLatin1String(CampoMarcacao), TipoDado::Booleano, 0, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral(" "));

    gb3 = new QGroupBox(QStringLiteral("Dados Mestre"), tabCadastro);
    gb3->setObjectName(QStringLiteral("gb3"));
    m_layoutMestre = new QVBoxLayout(gb3);
    layoutCadastro()->addWidget(gb3);
    gb4 = new QGroupBox(QStringLiteral("Dados Detalhe"), tabCadastro);
    gb4->setObjectName(QStringLiteral("gb4"));
    auto* detalhe = new QVBoxLayout(gb4);
    gridDetalhe = new QTableView(gb4);
    gridDetalhe->setObjectName(QStringLiteral("gridDetalhe"));
    gridDetalhe->setAlternatingRowColors(true);
    gridDetalhe->verticalHeader()->hide();
    modeloDetalhe = new ModeloConjuntoDados(cdsItem.get(), this);
    gridDetalhe->setModel(modeloDetalhe);
    detalhe->addWidget(gridDetalhe, 1);
    Panel1 = new QFrame(gb4);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setProperty("painelCadastro", true);
    auto* botoes = new QHBoxLayout(Panel1);
    botoes->setContentsMargins(0, 0, 0, 0);
    btnIncluirDetalhe = new QToolButton(Panel1);
    btnIncluirDetalhe->setObjectName(QStringLiteral("btnIncluirDetalhe"));
    btnIncluirDetalhe->setText(QStringLiteral("+"));
    btnIncluirDetalhe->setProperty("botaoCadastro", true);
    btnExcluirDetalhe = new QToolButton(Panel1);
    btnExcluirDetalhe->setObjectName(QStringLiteral("btnExcluirDetalhe"));
    btnExcluirDetalhe->setText(QStringLiteral("-"));
    btnExcluirDetalhe->setProperty("botaoCadastro", true);
    botoes->addWidget(btnIncluirDetalhe);
    botoes->addWidget(btnExcluirDetalhe);
    botoes->addStretch(1);
    detalhe->addWidget(Panel1);
    // The stretch of 1 gives spare height to the detail group rather than to gb3.
    layoutCadastro()->addWidget(gb4, 1);

    // btnIncluirClick is not virtual, so a connection to the base method would go on running the
    // base version beside this one.
    disconnect(btnIncluir, &QToolButton::clicked, this, &TfrmPadraoCadastroCompleto::btnIncluirClick);
    connect(btnIncluir, &QToolButton::clicked, this, &TfrmPadraoCadastroCompletoMestreDetalhe::btnIncluirClick);
    connect(btnIncluirDetalhe, &QToolButton::clicked, this, &TfrmPadraoCadastroCompletoMestreDetalhe::btnIncluirDetalheClick);
    connect(btnExcluirDetalhe, &QToolButton::clicked, this, &TfrmPadraoCadastroCompletoMestreDetalhe::btnExcluirDetalheClick);
    // A detail row picked in the grid moves the detail's cursor.
    LigaGradeAoCursor(gridDetalhe, *cdsItem, TSentidoSeguimento::SoDaGrade);

    AlternaEdicaoColunaBooleana(gridDetalhe);

    TQueryDataSet& item = *cdsItem;
    // A detail read again starts unsorted, whatever order the last master's rows had.
    item.AntesDeAbrir = [](ConjuntoDados& conjunto) { conjunto.LimpaIndices(); };
    // Permission for one insert. The flag is read and cleared before the refusal is thrown, so a
    // refused insert leaves no permission behind. In popup mode the flag is not enough: the master
    // must also be a new row.
    item.AntesDeInserir = [this](ConjuntoDados&) {
        const bool permitido = InserindoDetalhe && (!ChamadaPopup() || cdsEntrada->Estado() == EstadoConjunto::Insercao);
        InserindoDetalhe = false;
        if (!permitido)
            throw AbortoSilencioso();
    };
    item.AntesDeEditar = [this](ConjuntoDados&) {
        // In popup mode only the details of the new master are for editing.
        if (ChamadaPopup() && cdsEntrada->Estado() != EstadoConjunto::Insercao)
            throw AbortoSilencioso();
    };
    // The new row has no key yet, so its entry goes in with an empty one, at the end of the list.
    item.AposInserir = [this](ConjuntoDados&) { CheckListItem.InsereItem(QString()); };
    // Must run before the cancel, while the state still tells a new row from an edited one. Only a
    // new row has an entry to take back, the last, and entries count from 1, so its index is
    // Count().
    item.AntesDeCancelar = [this](ConjuntoDados& conjunto) {
        if (conjunto.Estado() == EstadoConjunto::Insercao && CheckListItem.Count() > 0)
            CheckListItem.Delete(CheckListItem.Count());
    };
    auto mestreEmEdicao = [this](ConjuntoDados&) {
        // A detail change is a change of the master row: "Gravar" enables.
        if (cdsEntrada->Ativo() && !cdsEntrada->EmEdicao() && !cdsEntrada->Vazio())
            cdsEntrada->Edita();
    };
    item.AposEditar = mestreEmEdicao;
    item.AposExcluir = mestreEmEdicao;
    item.AntesDePostar = [this](ConjuntoDados&) {
        if (ValidaCampoObrigatorio && !ValidaCampoObrigatorio->Validar(4))
            throw AbortoSilencioso();
    };
    // Passes the master even though the detail changed, since AtualizaBotoes reads cdsItem by
    // itself.
    item.AoMudarEstado = [this](ConjuntoDados&) { AtualizaBotoes(*cdsEntrada); };
}

// The model works on cdsItem, which is destroyed as a member before QObject deletes the children
// of the screen. Left to its parent, the model would outlive its data set, so it is detached from
// the grid and deleted here.
TfrmPadraoCadastroCompletoMestreDetalhe::~TfrmPadraoCadastroCompletoMestreDetalhe()
{
    gridDetalhe->setModel(nullptr);
    delete modeloDetalhe;
    modeloDetalhe = nullptr;
}

void TfrmPadraoCadastroCompletoMestreDetalhe::showEvent(QShowEvent* evento)
{
    // Done once, on the first show and not in the constructor, because RetornaCampoChaveDetalhe is
    // pure virtual and answers only once the descendant is built.
    if (!m_inicializadoDetalhe) {
        m_inicializadoDetalhe = true;
        CheckListItem.SetCampoChave(RetornaCampoChaveDetalhe());
        ConfiguraEventosGrid(gridDetalhe, true, &CheckListItem, QLatin1String(CampoMarcacao), &ConexaoTela());
    }
    TfrmPadraoCadastroCompleto::showEvent(evento);
    AtualizaBotoes(*cdsEntrada);
}

// The order matters: CarregaDetalhe supplies the detail rows, and only then can the check list be
// filled from them.
void TfrmPadraoCadastroCompletoMestreDetalhe::CarregaCadastro()
{
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    CarregaDetalhe();
    CheckListItem.PreencheLista(*cdsItem);
}

void TfrmPadraoCadastroCompletoMestreDetalhe::GuardaRegistro()
{
    cdsItem->Fecha();
    TfrmPadraoCadastroCompleto::GuardaRegistro();
}

void TfrmPadraoCadastroCompletoMestreDetalhe::btnIncluirDetalheClick()
{
    // The same popup rule as in AntesDeInserir, tested first so that the flag is not raised for an
    // insert that would be refused.
    if (!cdsEntrada->Ativo() || (ChamadaPopup() && cdsEntrada->Estado() != EstadoConjunto::Insercao))
        return;
    InserindoDetalhe = true;
    try {
        AdicionaRegistro(*cdsItem);
    } catch (const AbortoSilencioso&) {
        InserindoDetalhe = false;  // a pending row was refused by the validator: no insert
        return;
    }
    InserindoDetalhe = false;
    gridDetalhe->setFocus();
}

void TfrmPadraoCadastroCompletoMestreDetalhe::btnIncluirClick()
{
    IniciaInclusao();
    cdsItem->Fecha();
}

namespace {

// Drops the pending row and the change log of a data set, its check list following.
void DescartaAlteracoes(TQueryDataSet& conjunto, TCheckList& lista)
{
    if (!conjunto.Ativo())
        return;
    // Cancelling a new detail row also removes its check entry, through AntesDeCancelar.
    if (conjunto.EmEdicao())
        conjunto.Cancela();
    // Undoing the log can bring back deleted rows and remove added ones, so the list is emptied
    // first and refilled from the rows that remain.
    if (conjunto.Ativo() && conjunto.AlteracoesPendentes()) {
        lista.LimpaLista();
        conjunto.CancelaAlteracoes();
        lista.PreencheLista(conjunto);
    }
}

} // namespace

bool TfrmPadraoCadastroCompletoMestreDetalhe::ConfirmaMudancaAba(QWidget* pagina)
{
    TQueryDataSet& mestre = *cdsEntrada;
    TQueryDataSet& item = *cdsItem;
    // Posted detail rows wait in the change log with no row in edit: they are unsaved
    // changes too, and would be lost unasked when the detail is read again.
    const bool pendente = mestre.EmEdicao() || item.EmEdicao() || (mestre.Ativo() && mestre.AlteracoesPendentes())
                          || (item.Ativo() && item.AlteracoesPendentes());
    // No question when the target is not the listing, when "Gravar" is disabled or when nothing is
    // pending.
    if (pagina != tabListagem || !btnGravar->isEnabled() || !pendente)
        return true;
    if (!Pergunta("MSG1"))
        return false;
    DescartaAlteracoes(item, CheckListItem);
    DescartaAlteracoes(mestre, CheckList);
    // Runs after both logs are dropped, so the buttons reflect the discarded state.
    AtualizaBotoes(mestre);
    return true;
}

void TfrmPadraoCadastroCompletoMestreDetalhe::CarregaImagens()
{
    TfrmPadraoCadastroCompleto::CarregaImagens();
    TListaImagens& imagens = ListaImagensSistema();
    const QSize pequeno(16, 16);
    btnIncluirDetalhe->setIcon(imagens.Bitmap(6, pequeno));
    btnExcluirDetalhe->setIcon(imagens.Bitmap(11, pequeno));
    btnIncluirDetalhe->setIconSize(pequeno);
    btnExcluirDetalhe->setIconSize(pequeno);
}

void TfrmPadraoCadastroCompletoMestreDetalhe::btnExcluirDetalheClick()
{
    TQueryDataSet& item = *cdsItem;
    if (!item.Ativo())
        return;
    if (CheckListItem.Selecionados() == 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
        return;
    }
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG2")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                      TBotaoMensagem::Nao)
        != TBotaoMensagem::Sim)
        return;
    item.DesabilitaControles();
    // Turns the controls back on at every exit from here, including an exception from a post or a
    // deletion.
    struct Retoma {
        ConjuntoDados& conjunto;
        ~Retoma() { conjunto.HabilitaControles(); }
    } retoma{item};
    // The unsaved new row, when ticked, is only cancelled.
    if (item.Estado() == EstadoConjunto::Insercao) {
        // AposInserir put the new row's entry last, so that is where its tick is looked up. Ticked
        // and without a key, the row is cancelled; otherwise it is posted, and the loop below
        // deletes it if it is ticked and has a key.
        TCheck* novo = CheckListItem.Itens(CheckListItem.Count());
        if (novo && novo->Checked() && novo->Chave().isEmpty())
            item.Cancela();
        else
            item.Posta();
    }
    // Each ticked row is found by its key, never by its position in the grid.
    const QString campoChave = RetornaCampoChaveDetalhe();
    // Going down from Count() to 1 keeps the indexes still to visit valid should an entry leave
    // the list on the way.
    for (int i = CheckListItem.Count(); i >= 1; --i) {
        TCheck* check = CheckListItem.Itens(i);
        if (!check || !check->Checked() || check->Chave().isEmpty())
            continue;
        bool ok = false;
        // A key that reads as a whole number is searched as one: "42" becomes 42, while "A7" fails
        // the conversion and is searched as text.
        const qint64 chave = check->Chave().toLongLong(&ok);
        if (!item.Localiza(campoChave, ok ? QVariant(chave) : QVariant(check->Chave())))
            continue;
        // Goes to the change log, to be written by the next save; AposExcluir puts the master in
        // edit.
        item.Exclui();
    }
    CheckListItem.PreencheLista(item);
}

// AposGravar runs only after a successful write; a failed validation or save returns false before
// it.
bool TfrmPadraoCadastroCompletoMestreDetalhe::ConfirmaGravacao()
{
    if (!ValidaGravacao())
        return false;
    if (!GravaMestreDetalhe())
        return false;
    AposGravar();
    return true;
}

bool TfrmPadraoCadastroCompletoMestreDetalhe::GravaMestreDetalhe()
{
    TQueryDataSet& mestre = *cdsEntrada;
    TQueryDataSet& item = *cdsItem;
    if (!mestre.Ativo())
        return false;
    try {
        // Pending rows must be posted to enter the logs written below. With the detail first, a
        // refusal there leaves the master still in edit.
        if (item.EmEdicao())
            item.Posta();
        if (mestre.EmEdicao())
            mestre.Posta();
    } catch (const AbortoSilencioso&) {
        return false;  // the validator named the missing fields
    }
    // Read before the write, so that the cursor can return to this master once the logs are merged
    // and the list is refilled.
    const QVariant chave = mestre.CampoPorNome(RetornaCampoChave()).Valor();
    Conexao& conexao = ConexaoTela();
    try {
        TransacaoGuard transacao(conexao);
        // Details go before their master on deletion and after it on insertion, so a foreign key
        // from detail to master holds at each step.
        GeraSQLDelete(conexao, {&item, &mestre});
        GeraSQLInsert(conexao, {&mestre, &item});
        GeraSQLUpdate(conexao, {&mestre, &item});
        transacao.Confirma();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& falha) {
        // Rolled back; the change logs and the screen stay for a correction.
        AvisosConjuntoDados::MostraRecusa(&mestre, falha);
        return false;
    }
    // Written: both logs merged, so the next save does not write the same rows again.
    if (item.Ativo())
        item.ConfirmaAlteracoes();
    mestre.ConfirmaAlteracoes();
    CheckList.PreencheLista(mestre);
    // With a null key there is nothing to search for, and the cursor stays where it is.
    if (!chave.isNull())
        mestre.Localiza(RetornaCampoChave(), chave);
    CheckListItem.PreencheLista(item);
    AtualizaBotoes(mestre);
    return true;
}

void TfrmPadraoCadastroCompletoMestreDetalhe::AtualizaBotoes(ConjuntoDados& dataSet)
{
    TfrmPadraoCadastroCompleto::AtualizaBotoes(dataSet);
    // A call can arrive before the constructor has created both of these; then only the base's
    // part applies.
    if (!cdsItem || !btnIncluirDetalhe)
        return;
    TQueryDataSet& mestre = *cdsEntrada;
    TQueryDataSet& item = *cdsItem;
    // One posted detail deletion is enough: the detail's log is pending, so "Gravar" is enabled
    // and "Incluir" disabled even with no row in edit.
    const bool alterado = (mestre.Ativo() && (mestre.AlteracoesPendentes() || mestre.EmEdicao()))
                          || (item.Ativo() && (item.AlteracoesPendentes() || item.EmEdicao()));
    btnGravar->setEnabled(alterado);
    btnCancelar->setVisible(mestre.EmEdicao());
    btnIncluir->setEnabled(!alterado);
    const bool mestreComLinhas = mestre.Ativo() && !mestre.Vazio();
    // Outside popup mode details can always be changed; in popup mode only those of a master being
    // inserted.
    const bool podeDetalhe = !ChamadaPopup() || mestre.Estado() == EstadoConjunto::Insercao;
    btnIncluirDetalhe->setEnabled(mestreComLinhas && podeDetalhe);
    btnExcluirDetalhe->setEnabled(item.Ativo() && !item.Vazio() && podeDetalhe);
}

bool TfrmPadraoCadastroCompletoMestreDetalhe::PodeFechar()
{
    // Pending detail changes ask here and the answer is final, so the base's own check is not run
    // as well.
    if (cdsItem->AlteracoesPendentes() || cdsItem->EmEdicao())
        return AvisosConjuntoDados::PerguntaSimNao(QStringLiteral("MSG1"));
    return TfrmPadraoCadastroCompleto::PodeFechar();
}
