/*
 * Builds the batch filter's controls and links them to the listing of the base form. The
 * constructor creates the data sets and controls, declares the conditions and hooks the grid's
 * preparation to the opening of cdsEntrada. Each showing refills the two combos, and the
 * conditions read the controls only when they are evaluated. A derived filter must have created
 * the print button before the images are loaded, because CarregaImagens uses it unchecked.
 */
#include "TfrmFiltroLotes.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"
#include "reports/dados/ConsultasFiltrosRelatorio.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// The captions hold accented letters, so the literals are read as UTF-8.
QString S(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

TfrmFiltroLotes::TfrmFiltroLotes(Conexao& conexao, QWidget* parent, const QString& nome, const QString& titulo,
                                 int imagemTela, QList<TColunaLotes> colunas)
    : TfrmPadraoCadastroSimples(conexao, parent), m_imagemTela(imagemTela), m_colunas(std::move(colunas))
{
    setObjectName(nome);
    setWindowTitle(titulo);
    cdsEstacao = std::make_unique<TQueryDataSet>(&conexao);
    cdsEstacao->DefineConsulta(ConsultasFiltrosRelatorio::Estacoes());
    cdsSetor = std::make_unique<TQueryDataSet>(&conexao);
    cdsSetor->DefineConsulta(ConsultasFiltrosRelatorio::Setores());

    // The labels get gb1 as parent, which owns and deletes them; the same holds for the combos and
    // the edit.
    auto rotulo = [this](const char* nomeRotulo, const char* texto) {
        auto* l = new QLabel(S(texto), gb1);
        l->setObjectName(QLatin1String(nomeRotulo));
        return l;
    };
    // Created without a parent; it gets its owner when it is added to layoutFiltro() below.
    m_gradeFiltro = new QGridLayout;
    cbbEstacao = new QComboBox(gb1);
    cbbEstacao->setObjectName(QStringLiteral("cbbEstacao"));
    cbbSetor = new QComboBox(gb1);
    cbbSetor->setObjectName(QStringLiteral("cbbSetor"));
    edtMatriz = new QLineEdit(gb1);
    edtMatriz->setObjectName(QStringLiteral("edtMatriz"));
    edtMatriz->setMaxLength(40);
    m_gradeFiltro->addWidget(rotulo("lblEstacao", "Estação"), 0, 0);
    m_gradeFiltro->addWidget(rotulo("lblSetor", "Setor"), 0, 1);
    m_gradeFiltro->addWidget(rotulo("lblMatriz", "Matriz"), 0, 2);
    m_gradeFiltro->addWidget(cbbEstacao, 1, 0);
    m_gradeFiltro->addWidget(cbbSetor, 1, 1);
    m_gradeFiltro->addWidget(edtMatriz, 1, 2);
    // Spare width is shared 2:2:1, so the cow's number gets one fifth of it.
    m_gradeFiltro->setColumnStretch(0, 2);
    m_gradeFiltro->setColumnStretch(1, 2);
    m_gradeFiltro->setColumnStretch(2, 1);
    layoutFiltro()->addLayout(m_gradeFiltro);

    DeclaraFiltro();
    // The handler already set is kept and called first; assigning without it would lose what it
    // does. PreparaGrade is virtual, so a derived filter's own version runs when the data set
    // opens after construction.
    cdsEntrada->AposAbrir = [this, base = cdsEntrada->AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaGrade();
    };
}

TfrmFiltroLotes::~TfrmFiltroLotes() = default;

// To be called once, since each call creates another button. The register's buttons are hidden,
// not deleted, so pointers to them stay valid.
void TfrmFiltroLotes::CriaBotaoImprimir()
{
    for (QToolButton* b : {btnIncluir, btnExcluir, btnGravar})
        b->hide();
    btnImprimir = CriaBotao(Panel2, "btnImprimir", QStringLiteral("Imprimir"));
    Panel2->layout()->addWidget(btnImprimir);
}

void TfrmFiltroLotes::PreparaGrade()
{
    QStringList colunas;
    for (const TColunaLotes& c : std::as_const(m_colunas)) {
        // An empty caption keeps the field's own. The test reads the first character, so "no
        // caption" must be given as "" and not as a null pointer. A field that is not found only
        // misses its caption; its name still goes into the column list.
        if (Campo* campo = cdsEntrada->ProcuraCampo(QLatin1String(c.campo)); campo && *c.rotulo)
            campo->DefineRotulo(RetornaMensagem(S(c.rotulo)));
        colunas << QLatin1String(c.campo);
    }
    modeloEntrada->DefineColunas(colunas);
    // Widths go by position, which matches m_colunas only after DefineColunas has put the model's
    // columns in that order.
    for (int i = 0; i < m_colunas.size(); ++i)
        gridEntrada->setColumnWidth(i, m_colunas.at(i).largura);
}

void TfrmFiltroLotes::AbreDados()
{
    // The batches stay unlisted until the user filters.
    for (QComboBox* combo : {cbbEstacao, cbbSetor}) {
        combo->clear();
        // The blank entry goes in before the names, so it is the first one and stands for no
        // choice.
        combo->addItem(QString());
    }
    // Closed before the combos are filled, so rows read at an earlier showing are not used again.
    cdsEstacao->Fecha();
    cdsSetor->Fecha();
    PreencheComboDataSet(*cbbEstacao, *cdsEstacao, QStringLiteral("CDESTACAO"), QStringLiteral("NOME"));
    PreencheComboDataSet(*cbbSetor, *cdsSetor, QStringLiteral("CDSETOR"), QStringLiteral("NOME"));
}

// Nothing is saved; the two lists are just closed, and AbreDados fills the combos again at the
// next showing.
void TfrmFiltroLotes::GuardaRegistro()
{
    cdsEstacao->Fecha();
    cdsSetor->Fecha();
}

TListagem TfrmFiltroLotes::Listagem() const { return ConsultasFiltrosRelatorio::ListagemLotes(); }

// The prefixes X and AN are table aliases, so they must match those in the listing's statement and
// in MolduraMatriz. The functions capture this and read the controls when called, not when
// declared.
void TfrmFiltroLotes::DeclaraFiltro()
{
    // The season, the sector, and a cow of the batch by her number as typed (trimmed).
    DefineCamposFiltro({
        {{QStringLiteral("X.CDESTACAO"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
         [this] { return ChaveDoFiltro(cbbEstacao); }},
        {{QStringLiteral("X.CDSETOR"), TTipoCampoFiltro::Inteiro, TOperadorFiltro::Igual},
         [this] { return ChaveDoFiltro(cbbSetor); }},
        {{QStringLiteral("AN.NUMERO"), TTipoCampoFiltro::Texto, TOperadorFiltro::Igual,
          ConsultasFiltrosRelatorio::MolduraMatriz()},
         [this]() -> QVariant {
             // A blank number gives an invalid QVariant instead of an empty text, which keeps
             // "nothing typed" apart from a value to compare.
             const QString numero = edtMatriz->text().trimmed();
             return numero.isEmpty() ? QVariant() : QVariant(numero);
         }},
    });
}

void TfrmFiltroLotes::CarregaImagens()
{
    TfrmPadraoCadastroSimples::CarregaImagens();
    // btnImprimir is null until CriaBotaoImprimir has run.
    btnImprimir->setIcon(ListaImagensSistema().Bitmap(13, QSize(32, 32)));
    btnImprimir->setIconSize(QSize(32, 32));
}

void TfrmFiltroLotes::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), m_imagemTela);
    // Measured after the call above, so the size hint takes in what that call set; the minimum
    // then stops the layout from squeezing the label below it.
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}
