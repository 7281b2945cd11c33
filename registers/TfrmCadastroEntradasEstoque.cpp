/*
 * Lets the user filter, list and edit stock entries, each either doses of a semen batch or a
 * quantity of a product. Text boxes and the date are bound to the fields of cdsEntrada, but the
 * combos are not: CarregaCadastro sets them from the record, and the before-post hook writes their
 * keys back. AbreDados opens the lookup lists before the base opens its data, because the
 * listing's calculated columns search them. The flag atualizandoAbaCadastro is raised while code
 * changes the record's controls, so that their handlers do not take it for a user's choice and
 * start an edit.
 */
#include "TfrmCadastroEntradasEstoque.h"

#include "registers/regras/ConsultasEntradasEstoque.h"

#include "OrdemTabulacao.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoData.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/CoresComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TframePeriodo.h"
#include "core/inicio/BackupBanco.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

QLineEdit* Edit(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    return edit;
}

QComboBox* Combo(QWidget* pai, const char* nome)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    return combo;
}

// Turns the combo's key into a value for a field or a filter. A key that is not a number, or is
// below 1, gives a null variant: "15" gives 15, while "0" and an empty text give null.
QVariant ChaveOuNulo(const QComboBox& combo)
{
    bool ok = false;
    const int chave = RetornaChaveCombo(combo).toInt(&ok);
    return ok && chave > 0 ? QVariant(chave) : QVariant();
}

} // namespace

// The hooks set here wrap those already in place: each keeps a copy of the earlier function and
// calls it, so the base's behaviour stays in force. Replacing one without calling its copy would
// drop that behaviour.
TfrmCadastroEntradasEstoque::TfrmCadastroEntradasEstoque(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastroCompleto(conexao, parent)
{
    setObjectName(QStringLiteral("frmCadastroEntradasEstoque"));
    setWindowTitle(QStringLiteral("Cadastro de entrada de estoque"));
    m_produtos = CriaQueryDataSet(ConexaoTela());
    m_produtos->DefineConsulta(ConsultasEntradasEstoque::Produtos());
    m_touros = CriaQueryDataSet(ConexaoTela());
    m_touros->DefineConsulta(ConsultasEntradasEstoque::Reprodutores());
    m_partidas = CriaQueryDataSet(ConexaoTela());
    m_partidas->DefineConsulta(ConsultasEntradasEstoque::Partidas());
    // Gets no query yet, since ReprodutorFiltroMudou defines one for each bull chosen in the
    // filter.
    m_partidasFiltro = CriaQueryDataSet(ConexaoTela());

    TQueryDataSet& cds = *cdsEntrada;
    // The listing's texts, looked up in the lists (the batch's bull through the batch).
    auto partida = [this](const ConjuntoDados& c, const QString& campo) -> QVariant {
        const Campo* chave = c.ProcuraCampo(QStringLiteral("CDPARTIDASEMEN"));
        // A product entry has no batch, and GuardaRegistro closes the lists; in both cases the
        // columns show empty text instead of searching.
        if (!chave || chave->EhNulo() || !m_partidas->Ativo())
            return {};
        return m_partidas->Pesquisa(QStringLiteral("CDPARTIDASEMEN"), chave->Valor(), campo);
    };
    cds.AdicionaCampo(QStringLiteral("PARTIDA"), TipoDado::Texto, 100, NaturezaCampo::Calculado)
        .AoObterTexto = [partida](const Campo& c, bool) { return partida(c.Conjunto(), QStringLiteral("NOME")).toString(); };
    cds.AdicionaCampo(QStringLiteral("CDREPRODUTOR"), TipoDado::Inteiro, 0, NaturezaCampo::Calculado)
        .AoObterTexto = [partida](const Campo& c, bool) { return partida(c.Conjunto(), QStringLiteral("CDANIMAL")).toString(); };
    // Two lookups in a row: the entry's batch gives the bull's key, and that key gives his number.
    // With batch 7 belonging to animal 30, the column shows the NUMERO of animal 30.
    cds.AdicionaCampo(QStringLiteral("REPRODUTOR"), TipoDado::Texto, 20, NaturezaCampo::Calculado)
        .AoObterTexto = [this, partida](const Campo& c, bool) {
            const QVariant animal = partida(c.Conjunto(), QStringLiteral("CDANIMAL"));
            return animal.isNull() || !m_touros->Ativo()
                       ? QString()
                       : m_touros->Pesquisa(QStringLiteral("CDANIMAL"), animal, QStringLiteral("NUMERO")).toString();
        };
    cds.AdicionaCampo(QStringLiteral("PRODUTO"), TipoDado::Texto, 100, NaturezaCampo::Calculado)
        .AoObterTexto = [this](const Campo& c, bool) {
            const Campo* chave = c.Conjunto().ProcuraCampo(QStringLiteral("CDPRODUTO"));
            return !chave || chave->EhNulo() || !m_produtos->Ativo()
                       ? QString()
                       : m_produtos->Pesquisa(QStringLiteral("CDPRODUTO"), chave->Valor(), QStringLiteral("NOME")).toString();
        };

    MontaTela();

    cds.AposAbrir = [this, base = cds.AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaListagem();
    };
    // Runs before each post and completes what the bound controls do not write. The key and the
    // farm are set only for an insertion whose key is still null, so an edited entry keeps both.
    cds.AntesDePostar = [this, base = cds.AntesDePostar](ConjuntoDados& conjunto) {
        if (conjunto.Estado() == EstadoConjunto::Insercao && conjunto.CampoPorNome(RetornaCampoChave()).EhNulo()) {
            // The persons' generator, as the entries have always taken their keys.
            conjunto.CampoPorNome(RetornaCampoChave()).DefineValor(RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_PESSOA")));
            conjunto.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
        }
        // Both keys are written whatever the kind. The combo of the other kind was emptied by
        // TipoMudou, AposInserir or CarregaCadastro, so its key goes in as null and an entry does
        // not keep a product and a batch together.
        conjunto.CampoPorNome(QStringLiteral("CDPRODUTO")).DefineValor(ChaveOuNulo(*cbbProduto));
        conjunto.CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).DefineValor(ChaveOuNulo(*cbbPartidaSemen));
        if (base)
            base(conjunto);
    };
    cds.AposInserir = [this, base = cds.AposInserir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        // A new entry starts with the kind last chosen here.
        atualizandoAbaCadastro = true;
        (tipoUltimaInclusao == 1 ? rdbProduto : rdbPartida)->setChecked(true);
        // CarregaCadastro disables these two for a saved entry, so a new one has to enable them
        // again.
        rdbPartida->setEnabled(true);
        rdbProduto->setEnabled(true);
        for (QComboBox* combo : {cbbProduto, cbbReprodutor, cbbPartidaSemen})
            combo->setCurrentIndex(-1);
        // With no bull selected this leaves the batch combo empty, rather than with the batches of
        // the bull shown before.
        FiltraPartidas();
        atualizandoAbaCadastro = false;
        // The ratio belongs to the product chosen earlier and must not convert quantities of the
        // new entry.
        ultimaRelacaoQtde = 0;
        // Called directly because TipoMudou, which would otherwise switch the panels, returns
        // early while the flag is up.
        MostraParte();
    };
}

// Drops the tab order while the widgets it was given still exist; as children of the form they are
// deleted later, by the base destructors.
TfrmCadastroEntradasEstoque::~TfrmCadastroEntradasEstoque()
{
    ObjTabOrder.reset();
}

// Builds the filter and the record, then binds the fields, and connects the handlers last. The
// fields' bindings need cdsEntrada, and the tab order needs every control it lists, so both come
// after the creation of what they use.
void TfrmCadastroEntradasEstoque::MontaTela()
{
    auto* filtro = new QGridLayout;
    framePeriodoFiltro = new TframePeriodo(gb1);
    framePeriodoFiltro->setObjectName(QStringLiteral("framePeriodoFiltro"));
    cbbProdutoFiltro = Combo(gb1, "cbbProdutoFiltro");
    cbbReprodutorFiltro = Combo(gb1, "cbbReprodutorFiltro");
    cbbPartidaFiltro = Combo(gb1, "cbbPartidaFiltro");
    filtro->addWidget(framePeriodoFiltro, 0, 0, 1, 2);
    filtro->addWidget(new QLabel(QStringLiteral("Produto"), gb1), 1, 0);
    filtro->addWidget(cbbProdutoFiltro, 1, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Reprodutor"), gb1), 2, 0);
    filtro->addWidget(cbbReprodutorFiltro, 2, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Partida (sel. o rep. primeiro)"), gb1), 3, 0);
    filtro->addWidget(cbbPartidaFiltro, 3, 1);
    filtro->setColumnStretch(1, 1);
    layoutFiltro()->addLayout(filtro);
    // The period, the product, the bull (his batches' entries) and the batch.
    const auto chave = [](const QComboBox* combo) { return [combo] { return ChaveOuNulo(*combo); }; };
    // An entry stores the batch and not the bull, so this condition on CDANIMAL carries a frame
    // that reaches the entries through the bull's batches.
    TCampoFiltro reprodutor{QStringLiteral("CDANIMAL"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual};
    reprodutor.Moldura = ConsultasEntradasEstoque::MolduraPartidasDoReprodutor();
    // Each condition is paired with a function that reads its control when called, so the filter
    // takes the current choice and not the one at build time. The two conditions on DATA form the
    // period, both ends included. A combo with no valid key yields null.
    DefineCamposFiltro({{{QStringLiteral("DATA"), TTipoCampoFiltro::Data, TOperadorFiltro::MaiorOuIgual},
                         [this] { return DataDoFiltro(framePeriodoFiltro->DataInicial()); }},
                        {{QStringLiteral("DATA"), TTipoCampoFiltro::Data, TOperadorFiltro::MenorOuIgual},
                         [this] { return DataDoFiltro(framePeriodoFiltro->DataFinal()); }},
                        {{QStringLiteral("CDPRODUTO"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
                         chave(cbbProdutoFiltro)},
                        {reprodutor, chave(cbbReprodutorFiltro)},
                        {{QStringLiteral("CDPARTIDASEMEN"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
                         chave(cbbPartidaFiltro)}});

    auto* grbTipo = new QGroupBox(QStringLiteral("Tipo de inclusão"), tabCadastro);
    grbTipo->setObjectName(QStringLiteral("grbTipoInclusao"));
    auto* tipo = new QHBoxLayout(grbTipo);
    rdbPartida = new QRadioButton(QStringLiteral("Partida de sêmen"), grbTipo);
    rdbPartida->setObjectName(QStringLiteral("rdbPartida"));
    // Checked before the toggled signal is connected below, so TipoMudou does not run on a
    // half-built screen.
    rdbPartida->setChecked(true);
    rdbProduto = new QRadioButton(QStringLiteral("Produto"), grbTipo);
    rdbProduto->setObjectName(QStringLiteral("rdbProduto"));
    tipo->addWidget(rdbPartida);
    tipo->addWidget(rdbProduto);
    tipo->addStretch(1);
    frameData = new TframeData(tabCadastro);
    frameData->setObjectName(QStringLiteral("frameData"));
    frameData->lblData->setText(QStringLiteral("Data"));

    panPartida = new QFrame(tabCadastro);
    panPartida->setObjectName(QStringLiteral("panPartida"));
    auto* partida = new QGridLayout(panPartida);
    partida->setContentsMargins(0, 0, 0, 0);
    cbbReprodutor = Combo(panPartida, "cbbReprodutor");
    cbbPartidaSemen = Combo(panPartida, "cbbPartidaSemen");
    edtQtdePartida = Edit(panPartida, "edtQtdePartida", 14);
    partida->addWidget(new QLabel(QStringLiteral("Reprodutor"), panPartida), 0, 0);
    partida->addWidget(cbbReprodutor, 0, 1);
    partida->addWidget(new QLabel(QStringLiteral("Partida (sel. o rep. primeiro)"), panPartida), 1, 0);
    partida->addWidget(cbbPartidaSemen, 1, 1);
    partida->addWidget(new QLabel(QStringLiteral("Quantidade (doses)"), panPartida), 2, 0);
    partida->addWidget(edtQtdePartida, 2, 1);
    partida->setColumnStretch(1, 1);

    panProduto = new QFrame(tabCadastro);
    panProduto->setObjectName(QStringLiteral("panProduto"));
    auto* produto = new QGridLayout(panProduto);
    produto->setContentsMargins(0, 0, 0, 0);
    cbbProduto = Combo(panProduto, "cbbProduto");
    edtApresentacao = Edit(panProduto, "edtApresentacao", 100);
    edtQtdeProdutoApresentacao = Edit(panProduto, "edtQtdeProdutoApresentacao", 14);
    edtQuantidadeProdutoFinal = Edit(panProduto, "edtQuantidadeProdutoFinal", 14);
    produto->addWidget(new QLabel(QStringLiteral("Produto"), panProduto), 0, 0);
    produto->addWidget(cbbProduto, 0, 1);
    produto->addWidget(new QLabel(QStringLiteral("Apresentação"), panProduto), 1, 0);
    produto->addWidget(edtApresentacao, 1, 1);
    produto->addWidget(new QLabel(QStringLiteral("Qtde. apresentação"), panProduto), 2, 0);
    produto->addWidget(edtQtdeProdutoApresentacao, 2, 1);
    produto->addWidget(new QLabel(QStringLiteral("Qtde. unidade final"), panProduto), 3, 0);
    produto->addWidget(edtQuantidadeProdutoFinal, 3, 1);
    produto->setColumnStretch(1, 1);

    edtObservacao = Edit(tabCadastro, "edtObservacao", 1024);
    auto* registro = new QGridLayout;
    registro->addWidget(grbTipo, 0, 0, 1, 2);
    registro->addWidget(frameData, 1, 0, 1, 2, Qt::AlignLeft);
    registro->addWidget(panPartida, 2, 0, 1, 2);
    registro->addWidget(panProduto, 3, 0, 1, 2);
    registro->addWidget(new QLabel(QStringLiteral("Observação"), tabCadastro), 4, 0);
    registro->addWidget(edtObservacao, 4, 1);
    registro->setColumnStretch(1, 1);
    layoutCadastro()->addLayout(registro);

    // QUANTIDADEFINAL is bound to two boxes, the doses of the batch panel and the final units of
    // the product panel. They edit the same value, which is why TipoMudou clears it when the kind
    // changes.
    new LigacaoData(cdsEntrada.get(), QStringLiteral("DATA"), frameData->edtData);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("QUANTIDADEFINAL"), edtQtdePartida);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("APRESENTACAO"), edtApresentacao);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("QUANTIDADECOMPRA"), edtQtdeProdutoApresentacao);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("QUANTIDADEFINAL"), edtQuantidadeProdutoFinal);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("OBSERVACAO"), edtObservacao);

    // One connection is enough: the two buttons share a parent and exclude each other, so checking
    // either one toggles rdbPartida.
    connect(rdbPartida, &QRadioButton::toggled, this, [this] { TipoMudou(); });
    // Changing the bull refills the batch combo with nothing selected, so the user has to pick a
    // batch again before ValidaGravacao lets the entry through.
    connect(cbbReprodutor, &QComboBox::currentIndexChanged, this, [this] {
        if (atualizandoAbaCadastro)
            return;
        FiltraPartidas();
        Altera();
    });
    connect(cbbPartidaSemen, &QComboBox::currentIndexChanged, this, [this] {
        if (!atualizandoAbaCadastro)
            Altera();
    });
    connect(cbbProduto, &QComboBox::currentIndexChanged, this, [this] { ProdutoEscolhido(); });
    connect(cbbReprodutorFiltro, &QComboBox::currentIndexChanged, this, [this] { ReprodutorFiltroMudou(); });

    ObjTabOrder = CriaOrdemTabulacao(
        {QList<QWidget*>{framePeriodoFiltro->edtDataIni, framePeriodoFiltro->edtDataFim, cbbProdutoFiltro, cbbReprodutorFiltro,
          cbbPartidaFiltro, btnFiltrar, rdbPartida, rdbProduto, frameData->edtData, cbbProduto, edtApresentacao,
          edtQtdeProdutoApresentacao, edtQuantidadeProdutoFinal, cbbReprodutor, cbbPartidaSemen, edtQtdePartida,
          edtObservacao, btnVoltar, btnAnterior, btnProximo, btnCancelar, btnExcluir, btnIncluir, btnGravar, btnGerarCSV}},
        this);
}

// Called after each opening of the entries. It labels the fields, sets the columns and their
// widths, and installs the conversion of the purchased quantity.
void TfrmCadastroEntradasEstoque::PreparaListagem()
{
    TQueryDataSet& cds = *cdsEntrada;
    const QList<QPair<QString, QString>> rotulos{
        {QStringLiteral("DATA"), QStringLiteral("Data")},           {QStringLiteral("REPRODUTOR"), QStringLiteral("Reprodutor")},
        {QStringLiteral("PARTIDA"), QStringLiteral("Partida")},     {QStringLiteral("PRODUTO"), QStringLiteral("Produto")},
        {QStringLiteral("APRESENTACAO"), QStringLiteral("Apresentação")},
        {QStringLiteral("QUANTIDADEFINAL"), QStringLiteral("Qtde.")}, {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")}};
    // The mark column comes first, so the widths below are eight for seven labelled fields: 20 is
    // the mark's, 80 the date's, and so on in the order of the labels. A column added or moved
    // needs its width at the same position.
    QStringList colunas{QLatin1String(CampoMarcacao)};
    for (const auto& [campo, rotulo] : rotulos) {
        if (Campo* c = cds.ProcuraCampo(campo))
            c->DefineRotulo(rotulo);
        colunas << campo;
    }
    // A purchased quantity gives the final one by the product's last ratio.
    if (Campo* compra = cds.ProcuraCampo(QStringLiteral("QUANTIDADECOMPRA")))
        compra->AoMudar = [this](Campo& campo) {
            // With a ratio of 50, a purchase of 3 sets the final quantity to 150. With no ratio,
            // or a purchase of zero, the final quantity stays as typed. The conversion goes one
            // way: changing the final quantity does not touch the purchase.
            if (ultimaRelacaoQtde > 0 && campo.ComoDouble() > 0)
                campo.Conjunto().CampoPorNome(QStringLiteral("QUANTIDADEFINAL")).DefineValor(campo.ComoDouble() * ultimaRelacaoQtde);
        };
    modeloListagem->DefineColunas(colunas);
    const QList<int> larguras{20, 80, 140, 130, 200, 200, 70, 144};
    for (int i = 0; i < larguras.size(); ++i)
        gridListagem->setColumnWidth(i, larguras[i]);
}

// Reloads the lists and the combos, leaves the four combos without a selection, and then lets the
// base open its data.
void TfrmCadastroEntradasEstoque::AbreDados()
{
    // Closed and opened again so that products, batches and bulls registered since the last
    // opening appear.
    for (TQueryDataSet* lista : {m_produtos.get(), m_partidas.get(), m_touros.get()}) {
        lista->Fecha();
        lista->Abre();
    }
    atualizandoAbaCadastro = true;
    for (QComboBox* combo : {cbbProduto, cbbProdutoFiltro})
        combo->clear();
    PreencheComboCampos(*cbbProduto, *m_produtos, QStringLiteral("CDPRODUTO"), QStringLiteral("NOME"));
    PreencheComboCampos(*cbbProdutoFiltro, *m_produtos, QStringLiteral("CDPRODUTO"), QStringLiteral("NOME"), true);
    for (QComboBox* combo : {cbbReprodutor, cbbReprodutorFiltro})
        combo->clear();
    PreencheComboCampos(*cbbReprodutor, *m_touros, QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"));
    {
        // ReprodutorFiltroMudou does not look at the flag, so filling this combo needs its signals
        // blocked, or the handler could query the batches of a bull nobody chose. The reset to -1
        // further down is outside the block, but there the handler finds no key and merely empties
        // the batch filter.
        const QSignalBlocker bloqueio(cbbReprodutorFiltro);
        PreencheComboCampos(*cbbReprodutorFiltro, *m_touros, QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"), true);
    }
    for (QComboBox* combo : {cbbProduto, cbbProdutoFiltro, cbbReprodutor, cbbReprodutorFiltro})
        combo->setCurrentIndex(-1);
    atualizandoAbaCadastro = false;
    TfrmPadraoCadastroCompleto::AbreDados();
}

// The lists are closed after the base has finished, so the calculated columns can still be read
// during its work.
void TfrmCadastroEntradasEstoque::GuardaRegistro()
{
    TfrmPadraoCadastroCompleto::GuardaRegistro();
    for (TQueryDataSet* lista : {m_produtos.get(), m_partidas.get(), m_touros.get()})
        lista->Fecha();
}

void TfrmCadastroEntradasEstoque::MostraParte()
{
    panPartida->setVisible(rdbPartida->isChecked());
    panProduto->setVisible(rdbProduto->isChecked());
}

// Fills the batch combo with the batches of the selected bull and leaves none selected. It borrows
// m_partidas, the list the listing searches, by filtering it for the time of the filling only.
void TfrmCadastroEntradasEstoque::FiltraPartidas()
{
    // The flag is restored rather than lowered, because some callers have already raised it. If
    // CarregaCadastro got it back as false, its selection of the batch right afterwards would
    // start an edit of a record merely being shown.
    const bool carregando = atualizandoAbaCadastro;
    atualizandoAbaCadastro = true;
    cbbPartidaSemen->clear();
    bool ok = false;
    const int touro = RetornaChaveCombo(*cbbReprodutor).toInt(&ok);
    // Bull 12 gives "CDANIMAL=12". Without a numeric key the filter asks for animal -1, so that no
    // batch is offered until a bull is selected.
    m_partidas->DefineFiltro(ok ? QStringLiteral("CDANIMAL=%1").arg(touro) : QStringLiteral("CDANIMAL=-1"));
    m_partidas->DefineFiltrado(true);
    PreencheComboCampos(*cbbPartidaSemen, *m_partidas, QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"));
    cbbPartidaSemen->setCurrentIndex(-1);
    // The listing looks batches up by key among all of them.
    m_partidas->DefineFiltrado(false);
    atualizandoAbaCadastro = carregando;
}

// Puts the record in edit state for a change in a combo or a radio button, which have no binding
// to do it. It does nothing while code is filling the controls, with the entries closed, or
// outside the record tab.
void TfrmCadastroEntradasEstoque::Altera()
{
    if (atualizandoAbaCadastro || !cdsEntrada->Ativo() || tabControl->currentWidget() != tabCadastro)
        return;
    EditaRegistro(*cdsEntrada);
}

// Empties what belongs to the kind just left and remembers the new kind for the next insertion.
// Loading a record does not alter that memory, since the flag makes this return first.
void TfrmCadastroEntradasEstoque::TipoMudou()
{
    if (atualizandoAbaCadastro)
        return;
    // Must come before the flag is raised, which would make it return at once; the fields below
    // are cleared only if the record is in edit state.
    Altera();
    atualizandoAbaCadastro = true;
    if (rdbPartida->isChecked()) {
        tipoUltimaInclusao = 0;
        cbbProduto->setCurrentIndex(-1);
        if (cdsEntrada->EmEdicao())
            for (const char* campo : {"APRESENTACAO", "QUANTIDADECOMPRA", "QUANTIDADEFINAL"})
                cdsEntrada->CampoPorNome(QLatin1String(campo)).Limpa();
    } else {
        tipoUltimaInclusao = 1;
        ultimaRelacaoQtde = 0;
        cbbReprodutor->setCurrentIndex(-1);
        FiltraPartidas();
        if (cdsEntrada->EmEdicao())
            cdsEntrada->CampoPorNome(QStringLiteral("QUANTIDADEFINAL")).Limpa();
    }
    atualizandoAbaCadastro = false;
    MostraParte();
}

// Proposes the presentation of the product's latest entry and keeps its ratio for the conversion
// in PreparaListagem. The ratio acts on the next change of the purchased quantity.
void TfrmCadastroEntradasEstoque::ProdutoEscolhido()
{
    if (atualizandoAbaCadastro || tabControl->currentWidget() != tabCadastro || !cdsEntrada->Ativo())
        return;
    const QVariant produto = ChaveOuNulo(*cbbProduto);
    if (produto.isNull())
        return;
    Altera();
    const auto ultima = ConsultasEntradasEstoque::UltimaEntradaDoProduto(ConexaoTela(), produto);
    Campo& apresentacao = cdsEntrada->CampoPorNome(QStringLiteral("APRESENTACAO"));
    if (ultima.Existe) {
        apresentacao.DefineValor(ultima.Apresentacao);
        // A null ratio becomes 0, which turns the conversion off and leaves the final quantity to
        // be typed.
        ultimaRelacaoQtde = ultima.Relacao.isNull() ? 0 : ultima.Relacao.toDouble();
    } else {
        apresentacao.Limpa();
        ultimaRelacaoQtde = 0;
    }
}

// Offers only the chosen bull's batches in the filter. It uses a query of its own, so the list
// that feeds the listing's columns stays open and unfiltered. Without a bull the batch combo stays
// empty.
void TfrmCadastroEntradasEstoque::ReprodutorFiltroMudou()
{
    cbbPartidaFiltro->clear();
    const QVariant touro = ChaveOuNulo(*cbbReprodutorFiltro);
    if (touro.isNull())
        return;
    m_partidasFiltro->Fecha();
    m_partidasFiltro->DefineConsulta(ConsultasEntradasEstoque::PartidasDoReprodutor(touro.toInt()));
    m_partidasFiltro->Abre();
    PreencheComboCampos(*cbbPartidaFiltro, *m_partidasFiltro, QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"), true);
    cbbPartidaFiltro->setCurrentIndex(-1);
    m_partidasFiltro->Fecha();
}

// Brings the radio buttons, panels and combos in line with the current record. The flag is up
// throughout, so the handlers stay silent and the steps they would do, showing the panel and
// filtering the batches, are called here explicitly.
void TfrmCadastroEntradasEstoque::CarregaCadastro()
{
    atualizandoAbaCadastro = true;
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    TQueryDataSet& cds = *cdsEntrada;
    if (tabControl->currentWidget() == tabCadastro && cds.Ativo() && !cds.Vazio()) {
        // A product key decides for product, else a batch key for batch. A record with neither,
        // such as a new one, takes the kind last chosen.
        int tipo = tipoUltimaInclusao;
        if (!cds.CampoPorNome(QStringLiteral("CDPRODUTO")).EhNulo())
            tipo = 1;
        else if (!cds.CampoPorNome(QStringLiteral("CDPARTIDASEMEN")).EhNulo())
            tipo = 0;
        (tipo == 1 ? rdbProduto : rdbPartida)->setChecked(true);
        // The key is assigned only on posting, so a null key marks an entry not yet saved, whose
        // kind may still change.
        const bool novo = cds.CampoPorNome(RetornaCampoChave()).EhNulo();
        rdbPartida->setEnabled(novo);
        rdbProduto->setEnabled(novo);
        MostraParte();
        const Campo& produto = cds.CampoPorNome(QStringLiteral("CDPRODUTO"));
        if (produto.EhNulo() || produto.ComoInteiro() < 1)
            cbbProduto->setCurrentIndex(-1);
        else
            SelecionaChaveCombo(*cbbProduto, produto.Texto());
        // CDREPRODUTOR is calculated and offers its value only as display text. For a product
        // entry the text is empty, which converts to 0 and leaves the bull unselected.
        const QString reprodutor = cds.CampoPorNome(QStringLiteral("CDREPRODUTOR")).TextoExibicao();
        if (reprodutor.toInt() < 1)
            cbbReprodutor->setCurrentIndex(-1);
        else
            SelecionaChaveCombo(*cbbReprodutor, reprodutor);
        // Has to stand between the two selections: it reads the bull just selected, and it fills
        // the combo in which the batch is looked for next. It also leaves the batch at -1, so a
        // record without one needs no further step.
        FiltraPartidas();
        const Campo& partida = cds.CampoPorNome(QStringLiteral("CDPARTIDASEMEN"));
        if (!partida.EhNulo() && partida.ComoInteiro() > 0)
            SelecionaChaveCombo(*cbbPartidaSemen, partida.Texto());
    }
    atualizandoAbaCadastro = false;
}

// The key exists once the entry is posted, so loading the record again disables both radio
// buttons.
void TfrmCadastroEntradasEstoque::AposGravar()
{
    TfrmPadraoCadastroCompleto::AposGravar();
    // A saved entry keeps its kind.
    if (tabControl->currentWidget() == tabCadastro)
        CarregaCadastro();
}

// Shows the message, moves the focus to the control at fault if it is enabled, and always returns
// false, so that a check can report and refuse in one return statement.
bool TfrmCadastroEntradasEstoque::Recusa(const QString& texto, QWidget* foco)
{
    ExibeMensagem(texto);
    if (foco && foco->isEnabled())
        foco->setFocus();
    return false;
}

// Stops at the first failing check. Only the fields of the chosen kind are examined, since those
// of the other are hidden and could not be filled in.
bool TfrmCadastroEntradasEstoque::ValidaGravacao()
{
    const QDate data = frameData->GetData();
    // Compared with the database's date, not this computer's, so a wrong local clock does not
    // matter. Today is accepted and tomorrow refused; an invalid date is not judged here.
    if (data.isValid() && data > RetornaDataHoraBanco(ConexaoTela()).date())
        return Recusa(QStringLiteral("A data de entrada não pode ser superior à data atual."), frameData->edtData);
    if (rdbPartida->isChecked()) {
        if (ChaveOuNulo(*cbbPartidaSemen).isNull())
            return Recusa(QStringLiteral("O campo \"Partida de sêmen\" é de seleção obrigatória."), cbbPartidaSemen);
        if (edtQtdePartida->text().trimmed().isEmpty())
            return Recusa(QStringLiteral("O campo \"Quantidade (doses)\" é de preenchimento obrigatório."), edtQtdePartida);
    } else {
        if (ChaveOuNulo(*cbbProduto).isNull())
            return Recusa(QStringLiteral("O campo \"Produto\" é de seleção obrigatória."), cbbProduto);
        if (edtQuantidadeProdutoFinal->text().trimmed().isEmpty())
            return Recusa(QStringLiteral("O campo \"Qtde. unidade final\" é de preenchimento obrigatório."),
                          edtQuantidadeProdutoFinal);
    }
    return true;
}

TListagem TfrmCadastroEntradasEstoque::Listagem() const { return ConsultasEntradasEstoque::Listagem(); }

// Colours the required controls on each showing, after the base has done its part. The
// presentation and the purchased quantity are left out because ValidaGravacao does not demand
// them. The bull is included because no batch can be picked without him.
void TfrmCadastroEntradasEstoque::showEvent(QShowEvent* evento)
{
    TfrmPadraoCadastroCompleto::showEvent(evento);
    // The quantities and the choices an entry cannot do without.
    for (QWidget* controle : std::initializer_list<QWidget*>{edtQuantidadeProdutoFinal, edtQtdePartida, cbbProduto,
                                                             cbbReprodutor, cbbPartidaSemen})
        AlteraCorFundo(controle, CorFundoObrigatorio, 0);
}

void TfrmCadastroEntradasEstoque::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle());
    // Measured after the title has been handed over, so the minimum width follows the label's
    // current content.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}
