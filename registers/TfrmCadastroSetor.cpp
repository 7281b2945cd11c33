/*
 * Edits the sector rows directly in a grid, with a filter by name and a lookup column that shows
 * the active flag as text. The constructor builds the filter and wraps the dataset's insert, post
 * and open handlers around those already set. On opening, the Sim/Não list is filled before the
 * base class takes over, and the grid is laid out once the sector dataset is open. The name check
 * is shared: it stops the post of a single row and also holds back the save of the whole screen.
 */
#include "TfrmCadastroSetor.h"

#include "registers/regras/ConsultasSetor.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/grid/TComboboxColumn.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TfrmCadastroSetor::TfrmCadastroSetor(Conexao& conexao, QWidget* parent) : TfrmPadraoCadastroSimples(conexao, parent)
{
    setObjectName(QStringLiteral("frmCadastroSetor"));
    setWindowTitle(QStringLiteral("Cadastro de setor"));

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Setor"), gb1);
    rotulo->setObjectName(QStringLiteral("lblSetorPesq"));
    edtSetorPesq = new QLineEdit(gb1);
    edtSetorPesq->setObjectName(QStringLiteral("edtSetorPesq"));
    edtSetorPesq->setMaxLength(60);
    linha->addWidget(rotulo);
    linha->addWidget(edtSetorPesq, 1);
    layoutFiltro()->addLayout(linha);
    // A part of the name, blind to case and accents.
    DefineCamposFiltro({{{QStringLiteral("NOME"), TTipoCampoFiltro::TextoSemAcento, TOperadorFiltro::Contem},
                         [this] { return TextoDoFiltro(edtSetorPesq); }}});

    cdsAtivoInativo.AdicionaCampo(QStringLiteral("CDATIVO"), TipoDado::Inteiro);
    cdsAtivoInativo.AdicionaCampo(QStringLiteral("DESCRICAO"), TipoDado::Texto, 10);
    // DESC_ATIVO is a lookup: the row's ATIVO is matched to CDATIVO and the DESCRICAO found is
    // shown, so ATIVO 1 reads as "Sim" in the current translation.
    cdsEntrada->AdicionaCampoPesquisa(QStringLiteral("DESC_ATIVO"), TipoDado::Texto, 10, &cdsAtivoInativo,
                                      QStringLiteral("ATIVO"), QStringLiteral("CDATIVO"), QStringLiteral("DESCRICAO"))
        .DefineRotulo(QStringLiteral("Ativo"));

    // Each handler below copies the one already set into `base` and calls it first. Assigning
    // without that copy would drop the earlier behaviour.
    TQueryDataSet& cds = *cdsEntrada;
    // After the base's new row (its check-list item): the key, active, the farm.
    cds.AposInserir = [this, base = cds.AposInserir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        const int chave = RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_SETOR"));
        // The check-list item must carry the same key as the row. It comes from the base handler,
        // which is why that runs first; a null item is skipped.
        if (TCheck* item = CheckList.Itens(CheckList.Count()))
            item->SetChave(QString::number(chave));
        conjunto.CampoPorNome(QStringLiteral("CDSETOR")).DefineValor(chave);
        conjunto.CampoPorNome(QStringLiteral("ATIVO")).DefineValor(1);
        conjunto.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
    };
    cds.AntesDePostar = [this, base = cds.AntesDePostar](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        Campo& ativo = conjunto.CampoPorNome(QStringLiteral("ATIVO"));
        // Restores the default if the flag was cleared on a new row. An existing row with a null
        // ATIVO is left as it is.
        if (conjunto.Estado() == EstadoConjunto::Insercao && ativo.EhNulo())
            ativo.DefineValor(1);
        // The user has already seen the message by now, so the exception only has to stop the
        // post.
        if (!ValidaNomeSetor())
            throw AbortoSilencioso();
    };
    cds.AposAbrir = [this, base = cds.AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaGrade();
    };
}

TfrmCadastroSetor::~TfrmCadastroSetor() = default;

void TfrmCadastroSetor::AbreDados()
{
    if (cdsAtivoInativo.Ativo())
        cdsAtivoInativo.Fecha();
    cdsAtivoInativo.Abre();
    for (int codigo : {1, 0}) {
        cdsAtivoInativo.Adiciona();
        cdsAtivoInativo.CampoPorNome(QStringLiteral("CDATIVO")).DefineValor(codigo);
        cdsAtivoInativo.CampoPorNome(QStringLiteral("DESCRICAO"))
            .DefineValor(RetornaMensagem(codigo == 1 ? QStringLiteral("Sim") : QStringLiteral("Não")));
        cdsAtivoInativo.Posta();
    }
    // Runs last, so that both rows DESC_ATIVO looks up are in place before the base goes on.
    TfrmPadraoCadastroSimples::AbreDados();
}

TListagem TfrmCadastroSetor::Listagem() const { return ConsultasSetor::Listagem(); }

void TfrmCadastroSetor::PreparaGrade()
{
    ModeloConjuntoDados* modelo = modeloEntrada;
    const QStringList colunas{QLatin1String(CampoMarcacao), QStringLiteral("NOME"), QStringLiteral("DESC_ATIVO")};
    modelo->DefineColunas(colunas);
    cdsEntrada->CampoPorNome(QStringLiteral("NOME")).DefineRotulo(QStringLiteral("Setor"));
    const int colunaAtivo = modelo->ColunaDoCampo(QStringLiteral("DESC_ATIVO"));
    // This runs after each open, so a combo delegate already on the column is kept; a missing one
    // or one of another type is replaced.
    if (!gridEntrada->itemDelegateForColumn(colunaAtivo) || !qobject_cast<TComboboxColumn*>(gridEntrada->itemDelegateForColumn(colunaAtivo)))
        TComboboxColumn::Instala(gridEntrada, colunaAtivo);
    gridEntrada->setColumnWidth(modelo->ColunaDoCampo(QLatin1String(CampoMarcacao)), 20);
    gridEntrada->setColumnWidth(modelo->ColunaDoCampo(QStringLiteral("NOME")), 600);
    gridEntrada->setColumnWidth(colunaAtivo, 120);
}

// A closed dataset passes. A name of blanks alone counts as empty: the message is shown and the
// cursor goes to the NOME cell.
bool TfrmCadastroSetor::ValidaNomeSetor()
{
    if (!cdsEntrada->Ativo() || !cdsEntrada->CampoPorNome(QStringLiteral("NOME")).Texto().trimmed().isEmpty())
        return true;
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")),
                                     {RetornaMensagem(QStringLiteral("Nome do setor"))}));
    gridEntrada->setFocus();
    const int coluna = modeloEntrada->ColunaDoCampo(QStringLiteral("NOME"));
    // Without a NOME column or a current row there is no cell to select, and just the grid gets
    // the focus.
    if (coluna >= 0 && cdsEntrada->PosicaoAtual() >= 0)
        gridEntrada->setCurrentIndex(modeloEntrada->index(cdsEntrada->PosicaoAtual(), coluna));
    return false;
}

bool TfrmCadastroSetor::ValidaGravacao()
{
    // The row being edited is checked before anything is written; the rows already
    // posted were checked when they were posted.
    if (cdsEntrada->EmEdicao() && !ValidaNomeSetor())
        return false;
    return true;
}

void TfrmCadastroSetor::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), 46);
    // Measured after the call above, which receives the title, so the label cannot shrink below
    // its text.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}
