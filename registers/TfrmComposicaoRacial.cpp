/*
 * Edits breed compositions as master and detail: cdsEntrada holds the composition, cdsItem its
 * share per breed, and cdsRacas serves both the filter's tick list and the breed lookups. The
 * composition's name and type are derived from the rows just before the master posts. A new master
 * gets its key at once, so that its rows can point to it. ValidaDetalhe checks each row as it
 * posts; ValidaGravacao then posts the pending row and checks the set as a whole, adding in
 * 256ths. While m_carregando is set, changes to the radio buttons made by code do not start an
 * edit.
 */
#include "TfrmComposicaoRacial.h"

#include "registers/regras/ConsultasComposicaoRacial.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/grid/EventosGrade.h"
#include "gui/grid/TComboboxColumn.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

QString SimNao(bool sim) { return RetornaMensagem(sim ? QStringLiteral("Sim") : QStringLiteral("Não")); }

// The argument is itself a message key and is translated before it is placed in the text. Without
// one, the message is shown as it stands.
void Informa(const char* chave, const QString& argumento = {})
{
    QString texto = RetornaMensagem(QLatin1String(chave));
    if (!argumento.isEmpty())
        texto = PreencheArgumentos(texto, {RetornaMensagem(argumento)});
    ExibeMensagem(texto);
}

} // namespace

TfrmComposicaoRacial::TfrmComposicaoRacial(Conexao& conexao, QWidget* parent)
    : TfrmPadraoCadastroCompletoMestreDetalhe(conexao, parent)
{
    setObjectName(QStringLiteral("frmComposicaoRacial"));
    setWindowTitle(QStringLiteral("Composições raciais"));
    // Comes first because the lookup field of cdsItem and the model built in MontaTela both take a
    // raw pointer to this dataset.
    cdsRacas = CriaQueryDataSet(ConexaoTela());
    cdsRacas->DefineConsulta(ConsultasComposicaoRacial::Racas());
    cdsRacas->AdicionaCampo(QLatin1String(CampoMarcacao), TipoDado::Booleano, 0, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral(" "));
    cdsRacas->AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 100).DefineRotulo(QStringLiteral("Raça"));
    cdsRacas->AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
    // Ticks are kept by breed code, so the list the filter asks for holds CDRACA values.
    CheckListRaca.SetCampoChave(QStringLiteral("CDRACA"));

    cdsEntrada->AdicionaCampo(QStringLiteral("TIPO"), TipoDado::Texto, 10, NaturezaCampo::Calculado)
        .DefineRotulo(QStringLiteral("Tipo"));
    // TIPO stores nothing; its text is worked out on display from the type code. The map is read
    // at that moment, so it may be filled after this constructor, in AbreDados. A null type shows
    // as blank.
    cdsEntrada->CampoPorNome(QStringLiteral("TIPO")).AoObterTexto = [this](const Campo& c, bool) {
        const Campo* tipo = c.Conjunto().ProcuraCampo(QStringLiteral("CDTIPOCOMPOSICAORACIAL"));
        return tipo && !tipo->EhNulo() ? RetornaMensagem(MapaTipoComposicaoRacial.value(tipo->ComoInteiro())) : QString();
    };
    cdsItem->DefineComandoTexto(ConsultasComposicaoRacial::ComandoPercentuais());
    cdsItem->AdicionaCampoPesquisa(QStringLiteral("RACA"), TipoDado::Texto, 100, cdsRacas.get(), QStringLiteral("CDRACA"),
                                   QStringLiteral("CDRACA"), QStringLiteral("NOME"))
        .DefineRotulo(QStringLiteral("Raça"));

    MontaTela();

    TQueryDataSet& cds = *cdsEntrada;
    cds.AposAbrir = [this, base = cds.AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaListagem();
    };
    // The handler already set runs first, so the values written below are the ones that stay.
    cds.AntesDePostar = [this, base = cds.AntesDePostar](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        // The radio buttons are not bound to the field; their state reaches the record only here.
        conjunto.CampoPorNome(QStringLiteral("ATIVO")).DefineValor(rdbInativo->isChecked() ? 0 : 1);
        // Reads the detail rows, so they must still be loaded and already posted when the master
        // posts. ValidaGravacao posts the pending one.
        const auto [nome, tipo] = MontaNomeComposicao();
        conjunto.CampoPorNome(QStringLiteral("CDTIPOCOMPOSICAORACIAL")).DefineValor(tipo);
        conjunto.CampoPorNome(QStringLiteral("NOME")).DefineValor(nome);
    };
    TQueryDataSet& item = *cdsItem;
    item.AposAbrir = [this](ConjuntoDados&) { PreparaDetalhe(); };
    item.AposInserir = [this, base = item.AposInserir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        // -1 stands for a breed not chosen yet: the duplicate test passes over it, and
        // ValidaDetalhe refuses it at the end.
        conjunto.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(-1);
    };
    item.AntesDePostar = [this, base = item.AntesDePostar](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        ValidaDetalhe(conjunto);
    };
}

TfrmComposicaoRacial::~TfrmComposicaoRacial()
{
    // The members, cdsRacas among them, are destroyed before the child widgets. Detaching the
    // model here keeps the grid from reading a dataset that is already gone.
    gridRaca->setModel(nullptr);
}

void TfrmComposicaoRacial::MontaTela()
{
    auto* filtro = new QHBoxLayout;
    auto* nome = new QVBoxLayout;
    edtNomePesq = new QLineEdit(gb1);
    edtNomePesq->setObjectName(QStringLiteral("edtNomePesq"));
    edtNomePesq->setMaxLength(50);
    nome->addWidget(new QLabel(QStringLiteral("Nome"), gb1));
    nome->addWidget(edtNomePesq);
    nome->addStretch(1);
    filtro->addLayout(nome, 1);
    gridRaca = new QTableView(gb1);
    gridRaca->setObjectName(QStringLiteral("gridRaca"));
    gridRaca->verticalHeader()->hide();
    gridRaca->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridRaca->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRaca->setMinimumSize(280, 150);
    // The grid owns the model as its parent, while the model only points to the form's dataset.
    auto* modeloRacas = new ModeloConjuntoDados(cdsRacas.get(), gridRaca);
    modeloRacas->DefineSomenteLeitura(true);
    modeloRacas->DefineColunas({QLatin1String(CampoMarcacao), QStringLiteral("NOME")});
    gridRaca->setModel(modeloRacas);
    filtro->addWidget(gridRaca);
    layoutFiltro()->addLayout(filtro);
    // A part of the name (blind to case and accents), and a share of one of the breeds ticked.
    TCampoFiltro racas{QStringLiteral("CDRACA"), TTipoCampoFiltro::Chaves, TOperadorFiltro::Em};
    // CDRACA belongs to the share rows, not to the composition, so this condition carries a frame
    // of its own.
    racas.Moldura = ConsultasComposicaoRacial::MolduraComRacas();
    DefineCamposFiltro({{{QStringLiteral("NOME"), TTipoCampoFiltro::TextoSemAcento, TOperadorFiltro::Contem},
                         [this] { return TextoDoFiltro(edtNomePesq); }},
                        {racas, [this] { return QVariant(CheckListRaca.RetornaMarcadosSeparadosPorVirgula()); }}});

    auto* grbAtivo = new QGroupBox(QStringLiteral("Ativo"), gb3);
    grbAtivo->setObjectName(QStringLiteral("grbAtivo"));
    auto* ativo = new QHBoxLayout(grbAtivo);
    rdbAtivo = new QRadioButton(QStringLiteral("Sim"), grbAtivo);
    rdbAtivo->setObjectName(QStringLiteral("rdbAtivo"));
    // Set before the toggled signals are connected, so the initial state does not reach
    // AtivoMudou.
    rdbAtivo->setChecked(true);
    rdbInativo = new QRadioButton(QStringLiteral("Não"), grbAtivo);
    rdbInativo->setObjectName(QStringLiteral("rdbInativo"));
    ativo->addWidget(rdbAtivo);
    ativo->addWidget(rdbInativo);
    ativo->addStretch(1);
    layoutMestre()->addWidget(grbAtivo);
    // One change toggles both buttons and calls AtivoMudou twice; the second call finds the record
    // already in edit and returns.
    for (QRadioButton* radio : {rdbAtivo, rdbInativo})
        connect(radio, &QRadioButton::toggled, this, [this] { AtivoMudou(); });
    // The new detail row's share is the cell to type in.
    connect(btnIncluirDetalhe, &QToolButton::clicked, this, [this] {
        // The state test leaves the current cell alone when the click did not produce a new row.
        if (cdsItem->Ativo() && cdsItem->Estado() == EstadoConjunto::Insercao)
            gridDetalhe->setCurrentIndex(modeloDetalhe->index(cdsItem->PosicaoAtual(),
                                                              modeloDetalhe->ColunaDoCampo(QStringLiteral("PERCENTUAL"))));
    });
}

void TfrmComposicaoRacial::AtivoMudou()
{
    // Nothing to do when code is setting the buttons, when there is no record, or when the record
    // is already being edited or inserted.
    if (m_carregando || !cdsEntrada->Ativo() || cdsEntrada->EmEdicao() || cdsEntrada->Vazio())
        return;
    // Only puts the record in edit, so that the change can be saved; the value itself is written
    // in the hook before the post.
    if (tabControl->currentWidget() == tabCadastro)
        cdsEntrada->Edita();
}

void TfrmComposicaoRacial::PreparaListagem()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (Campo* nome = cds.ProcuraCampo(QStringLiteral("NOME")))
        nome->DefineRotulo(QStringLiteral("Nome"));
    if (Campo* ativo = cds.ProcuraCampo(QStringLiteral("ATIVO"))) {
        ativo->DefineRotulo(QStringLiteral("Ativo"));
        // Only 1 shows as yes. A null is left blank here, although CarregaCadastro treats it as
        // active on the form.
        ativo->AoObterTexto = [](const Campo& c, bool) { return c.EhNulo() ? QString() : SimNao(c.ComoInteiro() == 1); };
    }
    modeloListagem->DefineColunas({QLatin1String(CampoMarcacao), QStringLiteral("NOME"), QStringLiteral("TIPO"),
                                   QStringLiteral("ATIVO")});
    // The widths match the columns defined above by position, so the two lists must change
    // together.
    const QList<int> larguras{20, 350, 100, 60};
    for (int i = 0; i < larguras.size(); ++i)
        gridListagem->setColumnWidth(i, larguras[i]);
}

void TfrmComposicaoRacial::PreparaDetalhe()
{
    TQueryDataSet& item = *cdsItem;
    if (Campo* percentual = item.ProcuraCampo(QStringLiteral("PERCENTUAL"))) {
        percentual->DefineRotulo(QStringLiteral("Percentual"));
        // Affects the display only: a share of 0.390625 shows as 0.39 and keeps its decimals for
        // the calculations.
        percentual->DefineFormatoExibicao(QStringLiteral("#0.00"));
    }
    modeloDetalhe->DefineColunas({QLatin1String(CampoMarcacao), QStringLiteral("PERCENTUAL"), QStringLiteral("RACA")});
    const int colunaRaca = modeloDetalhe->ColunaDoCampo(QStringLiteral("RACA"));
    // This method runs at each opening of the detail, so the test keeps a second delegate from
    // being installed on the same column.
    if (!qobject_cast<TComboboxColumn*>(gridDetalhe->itemDelegateForColumn(colunaRaca)))
        TComboboxColumn::Instala(gridDetalhe, colunaRaca);
    gridDetalhe->setColumnWidth(0, 20);
    gridDetalhe->setColumnWidth(1, 90);
    gridDetalhe->setColumnWidth(colunaRaca, 200);
}

void TfrmComposicaoRacial::AbreDados()
{
    // Loaded before the base opens its data, because the text of the TIPO column is looked up in
    // this map.
    MapaTipoComposicaoRacial = ConsultasComposicaoRacial::Tipos(ConexaoTela());
    TfrmPadraoCadastroCompletoMestreDetalhe::AbreDados();
    cdsRacas->Fecha();
    cdsRacas->Abre();
    // The grid's events and widths are set up once, though AbreDados may run again; the tick list
    // below is refilled each time from the rows just read.
    if (!m_gradeRacaPronta) {
        m_gradeRacaPronta = true;
        ConfiguraEventosGrid(gridRaca, true, &CheckListRaca, QLatin1String(CampoMarcacao), &ConexaoTela());
        gridRaca->setColumnWidth(0, 20);
        gridRaca->setColumnWidth(1, 230);
    }
    CheckListRaca.PreencheLista(*cdsRacas);
}

void TfrmComposicaoRacial::IniciaInclusao()
{
    TfrmPadraoCadastroCompletoMestreDetalhe::IniciaInclusao();
    TQueryDataSet& cds = *cdsEntrada;
    // The base may not have started an insertion; in that case there is no new record to prepare.
    if (tabControl->currentWidget() != tabCadastro || cds.Estado() != EstadoConjunto::Insercao)
        return;
    // A key already present means the record has been prepared, and a second number is not drawn
    // from the generator.
    Campo& chave = cds.CampoPorNome(RetornaCampoChave());
    if (!chave.EhNulo() && chave.ComoInteiro() != 0)
        return;
    // The key now, so that the detail rows can point to it before the save.
    const int codigo = RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_COMPOSICAORACIAL"));
    chave.DefineValor(codigo);
    // The last entry of the tick list is taken as the new record's and receives the key, so that
    // ticks and record agree.
    if (TCheck* novo = CheckList.Itens(CheckList.Count()))
        novo->SetChave(QString::number(codigo));
    cds.CampoPorNome(QStringLiteral("ATIVO")).DefineValor(1);
    cds.CampoPorNome(QStringLiteral("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
    m_carregando = true;
    rdbAtivo->setChecked(true);
    m_carregando = false;
    // Must follow the key: the detail is queried with the new code, which replaces the rows of the
    // record shown before.
    CarregaDetalhe();
    CheckListItem.PreencheLista(*cdsItem);
}

void TfrmComposicaoRacial::AntesExcluir()
{
    TfrmPadraoCadastroCompletoMestreDetalhe::AntesExcluir();
    // The shares go before their composition, with the key read while the record is still current,
    // so none is left pointing to a missing master.
    ConsultasComposicaoRacial::ExcluiPercentuais(ConexaoTela(), cdsEntrada->CampoPorNome(RetornaCampoChave()).Valor());
}

TListagem TfrmComposicaoRacial::Listagem() const { return ConsultasComposicaoRacial::Listagem(); }

void TfrmComposicaoRacial::CarregaCadastro()
{
    TfrmPadraoCadastroCompletoMestreDetalhe::CarregaCadastro();
    if (!cdsEntrada->Ativo() || cdsEntrada->Vazio())
        return;
    // Without the flag, showing an inactive record after an active one would toggle the buttons
    // and could start an edit nobody asked for.
    m_carregando = true;
    // A null ATIVO counts as active, and the next save writes it as 1 unless the user changes it.
    const bool ativo = cdsEntrada->CampoPorNome(QStringLiteral("ATIVO")).ComoInteiro() == 1
                       || cdsEntrada->CampoPorNome(QStringLiteral("ATIVO")).EhNulo();
    rdbAtivo->setChecked(ativo);
    rdbInativo->setChecked(!ativo);
    m_carregando = false;
}

void TfrmComposicaoRacial::CarregaDetalhe()
{
    TQueryDataSet& item = *cdsItem;
    // Closed first so that the opening below runs the query again with the new parameter.
    item.Fecha();
    const Campo* chave = cdsEntrada->Ativo() ? cdsEntrada->ProcuraCampo(RetornaCampoChave()) : nullptr;
    // A master without key shows no rows.
    item.DefineParametro(QStringLiteral("CDCOMPOSICAORACIAL"), chave && !chave->EhNulo() ? chave->Valor() : QVariant(-1));
    item.Abre();
}

// Gives the share as a whole number of 256ths, or nothing when it is not one. Zero is a valid
// result, so callers must test whether there is a value, not the value itself.
std::optional<int> TfrmComposicaoRacial::Em256Avos(double percentual)
{
    // The shares are stored with six decimals: 1/256 of 100 is 0.390625 exactly.
    const double avos = percentual * 256.0 / 100.0;
    // 12.5 gives 32. 33.33 gives 85.3248, too far from 85, and is refused. The tolerance only
    // absorbs the rounding of floating-point numbers.
    const double inteiro = std::round(avos);
    if (std::abs(avos - inteiro) > 1e-6)
        return std::nullopt;
    return static_cast<int>(inteiro);
}

// Tries the denominators 1, 2, 4 up to 256 and stops at the first that gives a whole numerator, so
// the fraction comes out already reduced. 37.5 gives 0.375, 0.75 and 1.5, then 3 at denominator 8:
// "3/8".
QString TfrmComposicaoRacial::FracaoPercentual(double percentual)
{
    for (int denominador = 1; denominador <= 256; denominador *= 2) {
        const double numerador = denominador * percentual / 100.0;
        const double inteiro = std::round(numerador);
        // The numerator must be below the denominator, so 100 matches at no step and returns an
        // empty text, as does a share that is not a whole number of 256ths.
        if (std::abs(numerador - inteiro) < 1e-6 && inteiro < denominador)
            return QStringLiteral("%1/%2").arg(static_cast<int>(inteiro)).arg(denominador);
    }
    return {};
}

TArrayRacaPercentual TfrmComposicaoRacial::RacasPercentuais() const
{
    TArrayRacaPercentual pares;
    if (!cdsItem->Ativo())
        return pares;
    for (int linha = 0; linha < cdsItem->LinhasVisao(); ++linha) {
        // Points the dataset at one row for the length of an iteration, so the fields below read
        // that row. Pairs come out in row order, which MontaNomeComposicao relies on for equal
        // shares.
        ConjuntoDados::EscopoLinha escopo(*cdsItem, linha);
        if (!escopo.Valida())
            continue;
        pares.append({cdsItem->CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro(),
                      cdsItem->CampoPorNome(QStringLiteral("PERCENTUAL")).ComoDouble()});
    }
    return pares;
}

QPair<QString, int> TfrmComposicaoRacial::MontaNomeComposicao() const
{
    TArrayRacaPercentual pares = RacasPercentuais();
    // The type is 0 for a single breed and 1 otherwise. No rows would give 1 and an empty name,
    // but ValidaGravacao refuses that case before the save.
    const int tipo = pares.size() == 1 ? 0 : 1;
    // From the highest share to the lowest; equal shares in the order they were given.
    std::stable_sort(pares.begin(), pares.end(),
                     [](const TRacaPercentual& a, const TRacaPercentual& b) { return a.Percentual > b.Percentual; });
    auto raca = [this](int cdRaca, const char* campo) {
        return cdsRacas->Pesquisa(QStringLiteral("CDRACA"), cdRaca, QLatin1String(campo)).toString();
    };
    // A pure breed is named by its full NOME, without a fraction.
    if (pares.size() == 1)
        return {raca(pares.first().CdRaca, "NOME"), tipo};
    QString nome;
    QString anterior;
    // A fraction equal to the previous one is not repeated. With 25 of A, 50 of B and 25 of C, the
    // sorted order is B, A, C and the name is "1/2 B, 1/4 A, C".
    for (int i = 0; i < pares.size(); ++i) {
        const QString fracao = FracaoPercentual(pares[i].Percentual);
        const QString sigla = raca(pares[i].CdRaca, "SIGLA");
        if (i == 0)
            nome = fracao + u' ' + sigla;
        else if (fracao == anterior)
            nome += QStringLiteral(", ") + sigla;
        else
            nome += QStringLiteral(", ") + fracao + u' ' + sigla;
        anterior = fracao;
    }
    return {nome, tipo};
}

void TfrmComposicaoRacial::ValidaDetalhe(ConjuntoDados& item)
{
    const Campo& raca = item.CampoPorNome(QStringLiteral("CDRACA"));
    const Campo& chave = item.CampoPorNome(RetornaCampoChaveDetalhe());
    const Campo& percentual = item.CampoPorNome(QStringLiteral("PERCENTUAL"));
    // Never returns: it shows the message, gives the grid the focus and throws, which stops the
    // post. That is why the checks below need no else. Without a field to focus, the current cell
    // stays.
    auto recusa = [this](const char* mensagem, const QString& argumento, const char* campoFoco) {
        Informa(mensagem, argumento);
        gridDetalhe->setFocus();
        if (campoFoco && cdsItem->PosicaoAtual() >= 0)
            gridDetalhe->setCurrentIndex(
                modeloDetalhe->index(cdsItem->PosicaoAtual(), modeloDetalhe->ColunaDoCampo(QLatin1String(campoFoco))));
        throw AbortoSilencioso();
    };
    // The same breed in another row.
    if (!raca.EhNulo() && raca.ComoInteiro() > 0) {
        // Position and code are copied before the loop, because each scope moves the dataset to
        // another row and the field reference would then read that row.
        const int posicao = item.PosicaoAtual();
        const int cdRaca = raca.ComoInteiro();
        for (int linha = 0; linha < item.LinhasVisao(); ++linha) {
            if (linha == posicao)
                continue;
            ConjuntoDados::EscopoLinha escopo(item, linha);
            if (escopo.Valida() && item.CampoPorNome(QStringLiteral("CDRACA")).ComoInteiro() == cdRaca)
                recusa("MSG30", QStringLiteral("Raça"), nullptr);
        }
    }
    // An empty share passes here and is refused further down with its own message.
    if (!percentual.EhNulo() && !Em256Avos(percentual.ComoDouble()))
        recusa("MSG31", QString(), nullptr);
    // The key is given before the last two checks. If one of them refuses the row, the next
    // attempt finds the key set and draws no further number.
    if (item.Estado() == EstadoConjunto::Insercao && (chave.EhNulo() || chave.ComoInteiro() == 0)) {
        const int codigo = RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_COMPOSICAORACIALPERCENTUAL"));
        item.CampoPorNome(RetornaCampoChaveDetalhe()).DefineValor(codigo);
        // The tick entry takes the code only while it has no key, so an entry already tied to a
        // row is not changed.
        if (TCheck* novo = CheckListItem.Itens(CheckListItem.Count()); novo && novo->Chave().isEmpty())
            novo->SetChave(QString::number(codigo));
        // Ties the row to its master, which has its key since IniciaInclusao even when it is not
        // saved yet.
        item.CampoPorNome(QStringLiteral("CDCOMPOSICAORACIAL")).DefineValor(cdsEntrada->CampoPorNome(RetornaCampoChave()).Valor());
    }
    if (percentual.EhNulo())
        recusa("MSG42", QStringLiteral("Percentual"), "PERCENTUAL");
    if (raca.EhNulo() || raca.ComoInteiro() == -1)
        recusa("MSG42", QStringLiteral("Raça"), "RACA");
}

bool TfrmComposicaoRacial::ValidaGravacao()
{
    TQueryDataSet& item = *cdsItem;
    // Posting the pending row runs ValidaDetalhe. A silent abort means the user has already seen
    // the reason, so only false goes back; other exceptions pass through.
    try {
        if (item.EmEdicao())
            item.Posta();
    } catch (const AbortoSilencioso&) {
        return false;
    }
    const TArrayRacaPercentual pares = RacasPercentuais();
    if (!item.Ativo() || pares.isEmpty()) {
        Informa("MSG32");
        return false;
    }
    // At most five breeds make up a composition.
    if (pares.size() >= 6) {
        Informa("MSG33");
        return false;
    }
    // Added in 256ths, so that 3.125 + 96.875 is exactly 100.
    int soma = 0;
    bool exata = true;
    // A share that is not exact adds 0 and clears the flag, so it can never help reach the total.
    // 50, 25 and 25 add 128, 64 and 64, which is 256.
    for (const TRacaPercentual& par : pares) {
        const std::optional<int> avos = Em256Avos(par.Percentual);
        exata = exata && avos.has_value();
        soma += avos.value_or(0);
    }
    bool valida = true;
    // Does not return yet: the duplicate test still runs, so the user can learn of both problems
    // in one attempt.
    if (!exata || soma != 256) {
        Informa("MSG34");
        valida = false;
    }
    const int chave = cdsEntrada->CampoPorNome(RetornaCampoChave()).ComoInteiro();
    if (ComposicaoRacialDuplicada(ConexaoTela(), pares, chave)) {
        Informa("MSG30", QStringLiteral("Composicao_racial"));
        return false;
    }
    if (!valida)
        return false;
    // The hook before the post builds this same name from the same rows, so its length is tested
    // here, while the save can still be refused with a clear message.
    const QString nome = MontaNomeComposicao().first;
    const int tamanho = RetornaTamanhoCampo(ConexaoTela(), QStringLiteral("COMPOSICAORACIAL"), QStringLiteral("NOME"));
    // A size of 0 or less is taken as no known limit, and the test is skipped.
    if (tamanho > 0 && nome.size() > tamanho) {
        ExibeMensagem(QStringLiteral("O nome da composição (%1) tem %2 caracteres, mais que os %3 que podem ser gravados.")
                          .arg(nome)
                          .arg(nome.size())
                          .arg(tamanho));
        return false;
    }
    return true;
}

void TfrmComposicaoRacial::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), 44);
    // Uses the label's preferred width as its minimum, after the title has been handed over, so
    // that the layout cannot squeeze it.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}
