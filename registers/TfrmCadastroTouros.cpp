/*
 * Runs a modal bull picker over two connections: the base class works on the library's, while the
 * breeds and the centre mapping come from the farm's. The constructor builds the controls and
 * rewires the inherited buttons, and the first show fills the filter combos. Pesquisa turns the
 * filter into a query on cdsEntrada, whose open hook sets up the grid, and Busca moves within the
 * rows already fetched. AbreSelecao runs the dialog and must read the current row before it closes
 * that dataset, since the current row is the only record of the choice.
 */
#include "TfrmCadastroTouros.h"

#include "registers/regras/ConsultasBibliotecaTouros.h"

#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Conexao.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// The centre of a bull whose library centre has no mapping: "Outras".
constexpr int CentralOutras = 13;

// The parent owns the edit. The maximum length also cuts pasted text, so a filter value cannot
// grow past it.
QLineEdit* Edit(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    return edit;
}

// The combo starts empty; PreencheFiltros gives it its items when the screen is first shown.
QComboBox* Combo(QWidget* pai, const char* nome)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    return combo;
}

// The grid's columns, in order, with their captions.
const QList<QPair<const char*, const char*>> ColunasGrade{
    {"BULL_ID", "ID Touro"},
    {"RACA", "Raça"},
    {"INTERREGNUM", "Nº de reg. interno"},
    {"NAME", "Nome"},
    {"SHORTNAME", "Nome resumido"},
    {"REGNUM", "Registro"},
    {"SEMENCODE", "Código do Sêmen"},
    {"COUNTRY", "País"},
    {"COLOR", "Cor"},
    {"SIREID", "Identificação do pai"},
    {"DAMID", "Identificação da mãe"},
    {"MGSID", "MGSID"},
    {"PEDIGREE", "PEDIGREE"},
    {"CENTRAL", "CENTRAL"},
    {"NASCIMENTO", "NASCIMENTO"},
    {"PAI_NOME", "Pai"},
    {"AVOO_PATERNO_NOME", "Avô Paterno"},
    {"AVO_PATERNA_NOME", "Avó Paterna"},
    {"BISAVOO_PATERNO_PARTE_PAI_NOME", "Bisavô paterno (pai)"},
    {"BISAVO_PATERNA_PARTE_PAI_NOME", "Bisavó paterno (pai)"},
    {"BISAVOO_PATERNO_PARTE_MAE_NOME", "Bisavô paterna (mãe)"},
    {"BISAVO_PATERNA_PARTE_MAE_NOME", "Bisavó paterna (mãe)"},
    {"M_MAE_NOME", "Mãe"},
    {"AVOO_MATERNO_NOME", "Avô materno"},
    {"AVO_MATERNA_NOME", "Avó materna"},
    {"BISAVOO_MATERNO_PARTE_PAI_NOME", "Bisavô materno (pai)"},
    {"BISAVO_MATERNA_PARTE_PAI_NOME", "Bisavó materna (pai)"},
    {"BISAVOO_MATERNO_PARTE_MAE_NOME", "Bisavô materno (mãe)"},
    {"BISAVO_MATERNA_PARTE_MAE_NOME", "Bisavó materna (mãe)"},
};

} // namespace

// The library connection goes to the base class, so ConexaoTela() means the library throughout
// this class. The farm's is kept as a plain pointer and must outlive the screen.
TfrmCadastroTouros::TfrmCadastroTouros(Conexao& conexao, Conexao& touros, QWidget* parent)
    : TfrmPadraoCadastroSimples(touros, parent), m_fazenda(&conexao)
{
    setObjectName(QStringLiteral("frmCadastroTouros"));
    setWindowTitle(QStringLiteral("Biblioteca de reprodutores"));
    // Created before the lookup field below, which keeps working through a raw pointer to this
    // dataset.
    cdsCentral = CriaQueryDataSet(*m_fazenda);
    cdsCentral->DefineConsulta(ConsultasBibliotecaTouros::CorrelacaoCentrais());
    // A lookup field: the bull's CENTRAL is matched with DESCRICAOBASE in the mapping and yields
    // the farm's CDCENTRAL. AbreSelecao reads it from here, so it is not a column of the library.
    cdsEntrada->AdicionaCampoPesquisa(QStringLiteral("CDCENTRAL"), TipoDado::Inteiro, 0, cdsCentral.get(),
                                      QStringLiteral("CENTRAL"), QStringLiteral("DESCRICAOBASE"), QStringLiteral("CDCENTRAL"));
    MontaTela();

    // A read-only catalogue: nothing is added or deleted, "Gravar" is the choice.
    btnIncluir->hide();
    btnExcluir->hide();
    btnGravar->setText(RetornaMensagem(QStringLiteral("Selecionar")));
    // Drops every connection from this button to the form, the inherited ones included; otherwise
    // one click would run both the old action and the new one.
    disconnect(btnGravar, nullptr, this, nullptr);
    // Ends the exec() in AbreSelecao. No row is passed along: the dataset's current row is the
    // choice.
    connect(btnGravar, &QToolButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The same replacement for the filter button, so that a click runs only Pesquisa.
    disconnect(btnFiltrar, nullptr, this, nullptr);
    connect(btnFiltrar, &QToolButton::clicked, this, &TfrmCadastroTouros::Pesquisa);
    modeloEntrada->DefineSomenteLeitura(true);
    gridEntrada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEntrada->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(gridEntrada, &QTableView::doubleClicked, this, [this] { done(QDialog::Accepted); });
    // The handler already set is copied into the lambda before it is replaced, and runs first; the
    // grid is then prepared again at each opening.
    cdsEntrada->AposAbrir = [this, base = cdsEntrada->AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaGrade();
    };
}

TfrmCadastroTouros::~TfrmCadastroTouros() = default;

void TfrmCadastroTouros::MontaTela()
{
    auto* grade = new QGridLayout;
    cbbRaca = Combo(gb1, "cbbRaca");
    edtNome = Edit(gb1, "edtNome", 50);
    edtNomeResumido = Edit(gb1, "edtNomeResumido", 50);
    edtRegInterno = Edit(gb1, "edtRegInterno", 20);
    edtRegistro = Edit(gb1, "edtRegistro", 15);
    cbbTipo = Combo(gb1, "cbbTipo");
    cbbPais = Combo(gb1, "cbbPais");
    cbbCentral = Combo(gb1, "cbbCentral");
    edtBusca = Edit(gb1, "edtBusca", 50);
    const QList<QPair<const char*, QWidget*>> controles{
        {"Raça", cbbRaca},       {"Nome", edtNome},     {"Nome res.", edtNomeResumido}, {"Nº reg. int.", edtRegInterno},
        {"Registro", edtRegistro}, {"Tipo", cbbTipo},   {"País", cbbPais},              {"Central", cbbCentral}};
    // Four controls to a line, each with its label in the row above. Index 5 (Tipo) gives label
    // row 2 and control row 3, both in column 1. The eight controls fill rows 0 to 3, which is why
    // the search box starts at row 4.
    for (int i = 0; i < controles.size(); ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(controles[i].first), gb1), (i / 4) * 2, i % 4);
        grade->addWidget(controles[i].second, (i / 4) * 2 + 1, i % 4);
    }
    grade->addWidget(new QLabel(QStringLiteral("Busca"), gb1), 4, 0);
    grade->addWidget(edtBusca, 5, 0, 1, 2);
    layoutFiltro()->addLayout(grade);
    // A breed in any of the bull's places; a part of the name or short name, in capitals; a
    // part of either register number; the type, country and centre chosen.
    using T = TTipoCampoFiltro;
    using O = TOperadorFiltro;
    // Builds a getter that reads the edit when the filter is evaluated, not now. The pointer and
    // the flag are captured by value, so the getter stays usable after this method returns. An
    // empty edit gives an invalid QVariant instead of an empty string.
    const auto texto = [](const QLineEdit* edit, bool maiusculas) {
        return [edit, maiusculas]() -> QVariant {
            if (edit->text().isEmpty())
                return {};
            return maiusculas ? ConverteMaiuscula(edit->text()) : edit->text();
        };
    };
    // Each criterion pairs a column with the getter of its value. ValidaFiltro recognises the two
    // name criteria by the texts NAME and SHORTNAME, so a change to them here must be made there
    // too.
    DefineCamposFiltro({{{ConsultasBibliotecaTouros::ColunasRaca(), T::Inteiro, O::Em},
                         [this]() -> QVariant {
                             // The key is tested as text first, because toInt() on an empty string
                             // gives 0, which would pass for a chosen breed.
                             const QString raca = RetornaChaveCombo(*cbbRaca);
                             return raca.isEmpty() ? QVariant() : QVariant(raca.toInt());
                         }},
                        {{QStringLiteral("NAME"), T::TextoMaiusculas, O::Contem}, texto(edtNome, true)},
                        {{QStringLiteral("SHORTNAME"), T::TextoMaiusculas, O::Contem}, texto(edtNomeResumido, true)},
                        {{QStringLiteral("INTERREGNUM"), T::Texto, O::Contem}, texto(edtRegInterno, false)},
                        {{QStringLiteral("REGNUM"), T::Texto, O::Contem}, texto(edtRegistro, false)},
                        {{QStringLiteral("TIPO"), T::Texto, O::Igual}, [this] { return ChaveDoFiltro(cbbTipo); }},
                        {{QStringLiteral("COUNTRY"), T::Texto, O::Igual}, [this] { return ChaveDoFiltro(cbbPais); }},
                        {{QStringLiteral("CENTRAL"), T::Texto, O::Igual}, [this] { return ChaveDoFiltro(cbbCentral); }}});
    // The search follows the text as it stands after each change.
    connect(edtBusca, &QLineEdit::textChanged, this, &TfrmCadastroTouros::Busca);
}

// Runs after each opening of the bulls. A field missing from the dataset gets no caption, but its
// name still goes into the column list, so the order of ColunasGrade is kept.
void TfrmCadastroTouros::PreparaGrade()
{
    QStringList colunas;
    for (const auto& [campo, rotulo] : ColunasGrade) {
        if (Campo* c = cdsEntrada->ProcuraCampo(QLatin1String(campo)))
            c->DefineRotulo(QString::fromUtf8(rotulo));
        colunas << QLatin1String(campo);
    }
    modeloEntrada->DefineColunas(colunas);
}

// The check is repeated at each call, so a library that becomes readable later is used without
// reopening the screen. Any standard exception from the check counts as unavailable.
bool TfrmCadastroTouros::BibliotecaDisponivel()
{
    Conexao& touros = ConexaoTela();
    try {
        ConsultasBibliotecaTouros::VerificaBiblioteca(touros);
        return true;
    } catch (const std::exception& falha) {
        // The flag is never reset: after the first warning, later failures of this check in the
        // same screen only return false.
        if (!m_falhaMostrada) {
            m_falhaMostrada = true;
            ExibeAviso(QStringLiteral("Não foi possível ler a biblioteca de reprodutores (REPRODUTOR.fdb): %1")
                           .arg(QString::fromUtf8(falha.what())));
        }
        return false;
    }
}

// Reads only the centre mapping again, closing it first to force a new read. The bulls are not
// opened here; that waits for Pesquisa and a valid filter.
void TfrmCadastroTouros::AbreDados()
{
    cdsCentral->Fecha();
    cdsCentral->Abre();
}

void TfrmCadastroTouros::showEvent(QShowEvent* evento)
{
    TfrmPadraoCadastroSimples::showEvent(evento);
    // Qt sends a show event each time the window appears. The flag keeps a second show from
    // clearing the criteria already chosen.
    if (!m_filtrosPreenchidos) {
        m_filtrosPreenchidos = true;
        PreencheFiltros();
    }
}

void TfrmCadastroTouros::PreencheFiltros()
{
    cbbRaca->clear();
    PreencheComboSQL(*cbbRaca, *m_fazenda, ConsultasBibliotecaTouros::Racas(), QStringLiteral("CDRACA"),
                     QStringLiteral("NOME"));
    cbbTipo->clear();
    PreencheComboLista(*cbbTipo, {QStringLiteral("C"), QStringLiteral("corte")}, true);
    PreencheComboLista(*cbbTipo, {QStringLiteral("L"), QStringLiteral("leite")}, true);
    cbbPais->clear();
    cbbCentral->clear();
    // Countries and centres come from the library itself. Without it both combos stay empty, while
    // breeds and types can still be chosen.
    if (BibliotecaDisponivel()) {
        PreencheComboSQL(*cbbPais, ConexaoTela(), ConsultasBibliotecaTouros::Paises(), QStringLiteral("CODIGO"),
                         QStringLiteral("DESCRICAO"));
        PreencheComboSQL(*cbbCentral, ConexaoTela(), ConsultasBibliotecaTouros::CentraisBiblioteca(),
                         QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    }
    // A combo selects its first item by itself when it is filled. Index -1 undoes that, so an
    // untouched combo does not count as a criterion.
    for (QComboBox* combo : {cbbRaca, cbbTipo, cbbPais, cbbCentral})
        combo->setCurrentIndex(-1);
}

TListagem TfrmCadastroTouros::Listagem() const { return ConsultasBibliotecaTouros::Listagem(); }

bool TfrmCadastroTouros::ValidaFiltro(TQueryDataSet& dataSet)
{
    Q_UNUSED(dataSet);
    // A name, or at least two of the other criteria.
    const bool nome = !edtNome->text().isEmpty() || !edtNomeResumido->text().isEmpty();
    int outros = 0;
    // The name columns are left out of the count, as one of them is enough alone. Breed plus
    // country gives 2 and passes; breed alone gives 1 and is refused with MSG27.
    for (const TValorFiltro& valor : ValoresFiltro())
        if (valor.Campo.Coluna != QLatin1String("NAME") && valor.Campo.Coluna != QLatin1String("SHORTNAME")
            && !ValorFiltroVazio(valor.Campo, valor.Valor))
            ++outros;
    if (!nome && outros < 2) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG27")));
        return false;
    }
    return true;
}

void TfrmCadastroTouros::Pesquisa()
{
    TQueryDataSet& cds = *cdsEntrada;
    pnlAguarde->show();
    // Hides the waiting panel in its destructor, so every way out of the method, early returns and
    // exceptions included, takes the panel down.
    struct Esconde {
        QLabel* painel;
        ~Esconde() { painel->hide(); }
    } esconde{pnlAguarde};
    // Closed before the filter is checked: a refused filter therefore leaves no earlier result
    // that could still be selected.
    cds.Fecha();
    MontaFiltro(cds);
    if (!ValidaFiltro(cds))
        return;
    // No stored bull holds a character the library cannot store: such a text finds
    // nothing, without asking the database.
    bool armazenavel = true;
    for (const QLineEdit* edit : {edtNome, edtNomeResumido, edtRegInterno, edtRegistro})
        armazenavel = armazenavel && TextoArmazenavel(edit->text());
    // The ticks of the previous result go even when the new search fails or finds nothing.
    CheckList.LimpaLista();
    // The order matters: a text that cannot be stored ends the test before the library is touched,
    // so no library warning appears for it.
    if (armazenavel && BibliotecaDisponivel()) {
        try {
            cds.Abre();
        } catch (const std::exception& falha) {
            // The query can fail even after the check has passed. This warning appears at each
            // failure, and the return keeps MSG89 from reporting an empty result for a search that
            // did not run.
            cds.Fecha();
            ExibeAviso(QStringLiteral("Não foi possível ler a biblioteca de reprodutores (REPRODUTOR.fdb): %1")
                           .arg(QString::fromUtf8(falha.what())));
            return;
        }
    }
    AtualizaTotalRegistros();
    if (cds.Ativo() && !cds.Vazio()) {
        CheckList.PreencheLista(cds);
        SelecionaPrimeiraLinha();
    } else {
        // An empty result is closed too, so Busca and AbreSelecao find an inactive dataset and
        // leave it alone.
        cds.Fecha();
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG89")));
    }
}

void TfrmCadastroTouros::Busca(const QString& texto)
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!cds.Ativo() || texto.isEmpty() || !TextoArmazenavel(texto))
        return;
    // Looks only among the rows fetched by Pesquisa, blind to case and accepting a partial key.
    // When nothing matches, the grid's selection is left as it is.
    if (cds.Localiza(QStringLiteral("NAME"), texto,
                     OpcoesLocalizacao(OpcaoLocalizacao::SemMaiusculas) | OpcaoLocalizacao::ChaveParcial)) {
        // Localiza has moved the dataset, so its position is the row to show. The lower bound
        // keeps a negative column out of the index; rows are selected whole, so column 0 serves as
        // well.
        const QModelIndex indice = modeloEntrada->index(cds.PosicaoAtual(), std::max(0, modeloEntrada->ColunaDoCampo(QStringLiteral("NAME"))));
        gridEntrada->setCurrentIndex(indice);
        gridEntrada->scrollTo(indice);
    }
}

void TfrmCadastroTouros::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), 43);
    // Measured after the title has been handed over, and set as a minimum so that the layout
    // cannot squeeze the label below its preferred width.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}

TDadosSemen TfrmCadastroTouros::AbreSelecao()
{
    TDadosSemen dados;
    const int resultado = exec();
    TQueryDataSet& cds = *cdsEntrada;
    // Accepting without a search, or after one that found nothing, ends like a cancel: the default
    // data goes back.
    if (resultado == QDialog::Accepted && cds.Ativo() && !cds.Vazio() && cds.PosicaoAtual() >= 0) {
        dados.BullID = cds.CampoPorNome(QStringLiteral("BULL_ID")).ComoInteiro();
        dados.RegistroInternoSemen = cds.CampoPorNome(QStringLiteral("INTERREGNUM")).Texto();
        const int central = cds.CampoPorNome(QStringLiteral("CDCENTRAL")).ComoInteiro();
        // A centre code below 1 means no mapping was found: 0 becomes 13, while 7 stays 7.
        dados.CdCentralBase = central < 1 ? CentralOutras : central;
        cds.Fecha();
    }
    return dados;
}
