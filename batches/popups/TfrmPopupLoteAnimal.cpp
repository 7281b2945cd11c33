/*
 * Edits one cow's row of a batch phase in a modal form and stores it when the user confirms. The
 * constructor builds the widgets, then fills them from the row it was given. Most fields are
 * reached through Controles, a map from database column to widget, and one loop shows the values
 * and another reads them back, choosing the conversion by widget type. Saving reads the form into
 * a copy of the row, validates it, checks for a repeated cow number, writes it and only then
 * replaces m_linha. A caller reads Linha() after an accepted close to get the stored values.
 * m_inicial keeps the row as it was opened, for comparison.
 */
#include "TfrmPopupLoteAnimal.h"
#include "batches/regras/consultas/ConsultasListasLote.h"
#include "batches/regras/consultas/ConsultasPopupsLote.h"

#include "batches/regras/gravacao/EdicaoLoteAnimal.h"
#include "ListasLote.h"
#include "TfrmObservacao.h"
#include "batches/regras/validacoes/ValidacoesMovimentoReprodutivo.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/dominio/FuncoesDominio.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The position in this list is the id of the radio button in grpStatusRetirada: 0 "RN" Normal, 1
// "PA" Perda, 2 "NR" Não ret., 3 "DE" Desc. Reordering one side without the other would store the
// wrong status.
const QStringList& CodigosStatus()
{
    static const QStringList c{QStringLiteral("RN"), QStringLiteral("PA"), QStringLiteral("NR"), QStringLiteral("DE")};
    return c;
}

// Finds the column's declared type by a linear search of ColunasLinhaLote. A column that is not
// declared there counts as text, so it is shown and read back without number conversion.
QMetaType::Type TipoDaColuna(const QString& coluna)
{
    for (const TColunaLinhaLote& c : ColunasLinhaLote())
        if (c.Coluna == coluna)
            return c.Tipo;
    return QMetaType::QString;
}

// Takes the day from either a date or a date-time value. A null value gives an invalid QDate,
// which the callers test with isValid() and show as an empty field.
QDate DataDe(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// Shows textos and keeps the matching code as item data, so the screen text can differ from what
// is stored. The two lists are paired by index, so textos needs at least as many entries as
// codigos.
void AdicionaCodigos(QComboBox* combo, const QStringList& codigos, const QStringList& textos)
{
    for (int i = 0; i < codigos.size(); ++i)
        combo->addItem(textos.at(i), codigos.at(i));
    // Qt selects the first item added to an empty combo. Without this reset, a row with no value
    // could appear to have the first code chosen.
    combo->setCurrentIndex(-1);
}

} // namespace

// m_inicial and m_linha start as equal copies of the row. m_inicial is never changed afterwards,
// while m_linha is replaced after a successful save.
TfrmPopupLoteAnimal::TfrmPopupLoteAnimal(Conexao& conexao, int cdLoteItem, const QVariantMap& linha,
                                         const QDate& dataIatf, QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao), m_cdLoteItem(cdLoteItem),
      m_dataIatf(dataIatf), m_inicial(linha), m_linha(linha)
{
    // Remembers whether the row already had a bull when it was opened; a null key converts to 0
    // and counts as none. ValidaDadosLoteAnimal uses it to decide if later reproductive movements
    // must be looked up.
    m_animalInicialmenteInseminado = linha.value(QStringLiteral("CDREPRODUTORIATF")).toLongLong() > 0;
    DefineAvancaComEnter(true);
    // The order matters: MontaTela creates the widgets, registers them in Controles and fills the
    // lists, and MostraLinha can only select entries that already exist.
    MontaTela();
    MostraLinha();
}

// Builds the form group by group with small local helpers. A widget put in Controles under its
// column name is loaded and saved by the generic loops with no further code; a widget left out
// needs its own lines in MostraLinha and LeControles, as the radio buttons do.
void TfrmPopupLoteAnimal::MontaTela()
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmPopupLoteAnimal"),
                                       QStringLiteral("Dados do animal na IATF"));
    setFixedSize(1015, 680);
    QVBoxLayout* coluna = ColunaDaTela(*this);
    // The groups keep their natural height; the page scrolls when they need more room.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("scrDetalhe"));
    // Lets the page follow the width of the scroll area, so that normally just the height has to
    // scroll within the fixed window size.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QWidget(rolagem);
    auto* corpo = new QGridLayout(pagina);
    corpo->setContentsMargins(12, 6, 12, 0);
    corpo->setSpacing(6);

    // This is the layout cursor shared by the helpers below, which capture it by reference.
    // grupo() resets it and poe() advances it, so the order of the calls decides where each field
    // lands and which group owns it.
    QGridLayout* grade = nullptr;
    QWidget* dono = nullptr;
    int linha = 0, col = 0, colunasGrupo = 2;
    // Starts a new group at page cell (r, c) and makes it the target of the calls that follow.
    // span counts page columns, while colunas is how many label and field pairs fit on one row
    // inside the group.
    auto grupo = [&](const QString& nome, const QString& titulo, const QString& estilo, int r, int c, int span = 1,
                     int colunas = 2) {
        colunasGrupo = colunas;
        auto* g = new QGroupBox(titulo, pagina);
        g->setObjectName(nome);
        g->setProperty("estiloGrupo", estilo);
        grade = new QGridLayout(g);
        grade->setContentsMargins(6, 4, 6, 4);
        grade->setVerticalSpacing(3);
        dono = g;
        linha = 0;
        col = 0;
        corpo->addWidget(g, r, c, 1, span);
    };
    // Each logical column is two grid cells, the label at col * 2 and the widget next to it. A
    // widget of largura 2 also covers the following pair: at col 1 it starts in grid column 3 and
    // spans 3 cells, up to column 5. The cursor wraps after the widget is placed, so a wide widget
    // is not moved to a fresh row first.
    auto poe = [&](const QString& rotulo, QWidget* w, int largura = 1) {
        // An empty label leaves its cell free, which keeps check boxes and frames aligned with the
        // fields of the other rows.
        if (!rotulo.isEmpty())
            grade->addWidget(new QLabel(rotulo, dono), linha, col * 2);
        grade->addWidget(w, linha, col * 2 + 1, 1, largura * 2 - 1);
        col += largura;
        if (col >= colunasGrupo) {
            col = 0;
            ++linha;
        }
    };
    // Creates a text field and registers it under its column. Whether its text is later treated as
    // a number depends on the type TipoDaColuna finds for that column, not on anything set here.
    auto edit = [&](const QString& colunaBd, const QString& nome, const QString& rotulo, int tag = 0) {
        auto* e = new QLineEdit(dono);
        e->setObjectName(nome);
        if (tag > 0)
            DefineTag(e, tag);
        Controles.insert(colunaBd, e);
        poe(rotulo, e);
        return e;
    };
    // Use this helper for columns that hold a numeric key. MostraLinha and LeControles recognise
    // TComboBoxDigitavel and convert its item data to a 64-bit integer, whereas a plain QComboBox
    // is handled as a text code.
    auto combo = [&](const QString& colunaBd, const QString& nome, const QString& rotulo) {
        auto* c = new TComboBoxDigitavel(dono);
        c->setObjectName(nome);
        c->setMinimumWidth(150);
        Controles.insert(colunaBd, c);
        poe(rotulo, c);
        return c;
    };
    auto check = [&](const QString& colunaBd, const QString& nome, const QString& rotulo) {
        auto* c = new QCheckBox(rotulo, dono);
        c->setObjectName(nome);
        Controles.insert(colunaBd, c);
        poe({}, c);
        return c;
    };
    // The caption goes into the frame's own label, so poe() gets an empty one.
    auto data = [&](const QString& colunaBd, const QString& nome, const QString& rotulo) {
        auto* f = new TframeData(dono);
        f->setObjectName(nome);
        f->lblData->setText(rotulo);
        Controles.insert(colunaBd, f);
        poe({}, f);
        return f;
    };
    // Creates a lookup frame whose embedded combo holds the key. It takes two logical columns, and
    // the key column, text column and form class describe what the frame looks up.
    auto quadro = [&](const QString& colunaBd, const QString& nome, const QString& rotulo, const QString& chave,
                      const QString& texto, const QString& classe) {
        auto* f = new TFrameComboboxPopup(dono);
        f->setObjectName(nome);
        f->lblTituloCombo->setText(rotulo);
        f->PreencheParametrosObrigatorios(chave, texto, classe);
        Controles.insert(colunaBd, f);
        poe({}, f, 2);
        return f;
    };
    const QString pessoa = QStringLiteral("TfrmCadastroPessoa");

    // Three pairs per row, across both page columns. The number takes the first pair and the breed
    // frame the other two, which brings the cursor to 3 and starts the next row.
    grupo(QStringLiteral("grbMatriz"), QStringLiteral("Matriz"), QStringLiteral("groupboxstyleanimal"), 0, 0, 2, 3);
    edtNumeroMatriz = edit(QStringLiteral("NUMEROMATRIZ"), QStringLiteral("edtNumeroMatriz"), QStringLiteral("Nº matriz"));
    edtNumeroMatriz->setMaxLength(40);
    frameComposicaoDLA = quadro(QStringLiteral("CDCOMPOSICAORACIAL"), QStringLiteral("frameComposicaoDLA"),
                                QStringLiteral("Composição racial"), QStringLiteral("CDCOMPOSICAORACIAL"),
                                QStringLiteral("NOME"), QStringLiteral("TfrmComposicaoRacial"));
    frameNascimentoDLA = data(QStringLiteral("DTNASCIMENTO"), QStringLiteral("frameNascimentoDLA"), QStringLiteral("Nascimento"));
    {
        // The two buttons share this box as parent, which makes Qt keep them mutually exclusive
        // and apart from the other radio buttons. They stand for one column, TIPONASCIMENTO, so
        // they are not in Controles and are shown and read separately.
        auto* caixa = new QWidget(dono);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        rbInformadoInclusao = new QRadioButton(QStringLiteral("Informado"), caixa);
        rbInformadoInclusao->setObjectName(QStringLiteral("rbInformadoInclusao"));
        rbEstimadoInclusao = new QRadioButton(QStringLiteral("Estimado"), caixa);
        rbEstimadoInclusao->setObjectName(QStringLiteral("rbEstimadoInclusao"));
        l->addWidget(rbInformadoInclusao);
        l->addWidget(rbEstimadoInclusao);
        poe({}, caixa);
    }
    edtEscoreInclusao = edit(QStringLiteral("ESCORE"), QStringLiteral("edtEscoreInclusao"), QStringLiteral("Escore"));
    cbSituacaoInclusao = combo(QStringLiteral("CDSITUACAOANIMAL"), QStringLiteral("cbSituacaoInclusao"), QStringLiteral("Situação"));
    frameUltimoPartoDLA = data(QStringLiteral("DTULTIMOPARTO"), QStringLiteral("frameUltimoPartoDLA"), QStringLiteral("Último parto"));
    cbCategoriaInclusao = combo(QStringLiteral("CDTIPOANIMAL"), QStringLiteral("cbCategoriaInclusao"), QStringLiteral("Categoria"));
    check(QStringLiteral("VACAREFUGO"), QStringLiteral("chkRefugo"), QStringLiteral("Refugo"));
    // Created by hand as a plain QComboBox because its codes "S", "N" and "NI" are text; the
    // combo() helper would make it a key field, and the codes would be converted to numbers.
    cbbCiclicidade = new QComboBox(dono);
    cbbCiclicidade->setObjectName(QStringLiteral("cbbCiclicidade"));
    AdicionaCodigos(cbbCiclicidade, {"S", "N", "NI"}, {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("N/I")});
    Controles.insert(QStringLiteral("CICLICIDADE"), cbbCiclicidade);
    poe(QStringLiteral("Ciclicidade"), cbbCiclicidade);

    grupo(QStringLiteral("grbImplante"), QStringLiteral("Implante"), QStringLiteral("groupboxstyleimplante"), 1, 0);
    edit(QStringLiteral("HRIMPLANTE"), QStringLiteral("edtHoraImplante"), QStringLiteral("Hora"), 7);
    combo(QStringLiteral("CDPRODUTOIMPLANTE"), QStringLiteral("cbProdutoImplante"), QStringLiteral("Produto"));
    combo(QStringLiteral("CDESTROGENIOIMPLANTE"), QStringLiteral("cbEstrogenioImplante"), QStringLiteral("Estrogênio"));
    edit(QStringLiteral("DOSEESTROGENIO"), QStringLiteral("edtDoseEstrogenio"), QStringLiteral("Dose"));
    cbbUsoImplante = new QComboBox(dono);
    cbbUsoImplante->setObjectName(QStringLiteral("cbbUsoImplante"));
    // Code and text are the same here, so the stored value is exactly what the user sees. The
    // early implant's combo further down reuses the list.
    const QStringList usos{QStringLiteral("Monodose"), "1", "2", "3", "4", "5", "ND"};
    AdicionaCodigos(cbbUsoImplante, usos, usos);
    Controles.insert(QStringLiteral("USOIMPLANTE"), cbbUsoImplante);
    poe(QStringLiteral("Uso"), cbbUsoImplante);
    quadro(QStringLiteral("CDRESPONSAVELIMPLANTE"), QStringLiteral("frameResponsavelImplante"), QStringLiteral("Responsável"),
           QStringLiteral("CDPESSOA"), QStringLiteral("NOME"), pessoa);

    grupo(QStringLiteral("grbLuteolise1"), QStringLiteral("Luteólise 1"), QStringLiteral("groupboxstyleluteolise"), 1, 1);
    combo(QStringLiteral("CDPRODUTOLUTEOLISE1"), QStringLiteral("cbProdutoLuteolise1"), QStringLiteral("Produto"));
    edit(QStringLiteral("DOSELUTEOLISE1"), QStringLiteral("edtDoseLuteolise1"), QStringLiteral("Dose"));
    grupo(QStringLiteral("grbLuteolise2"), QStringLiteral("Luteólise 2"), QStringLiteral("groupboxstyleluteolise"), 2, 1);
    combo(QStringLiteral("CDPRODUTOLUTEOLISE2"), QStringLiteral("cbProdutoLuteolise2"), QStringLiteral("Produto"));
    edit(QStringLiteral("DOSELUTEOLISE2"), QStringLiteral("edtDoseLuteolise2"), QStringLiteral("Dose"));

    grupo(QStringLiteral("grbEdff"), QStringLiteral("Estímulo des. folicular final"),
          QStringLiteral("groupboxstyleestimulofinal"), 2, 0);
    combo(QStringLiteral("CDPRODUTOESTIMULODES"), QStringLiteral("cbProdutoEstimuloDes"), QStringLiteral("Produto"));
    edit(QStringLiteral("DOSEESTIMULODESENVOLVIMENTO"), QStringLiteral("edtDoseEstimuloDes"), QStringLiteral("Dose"));
    auto* rb = check(QStringLiteral("RBESTIMULODESENVOLVIMENTO"), QStringLiteral("checkRBEstimuloDes"), QStringLiteral("RB"));
    auto* ecg = check(QStringLiteral("ECGESTIMULODESENVOLVIMENTO"), QStringLiteral("checkECGEstimuloDes"), QStringLiteral("ECG"));
    // This box has no column and is not in Controles: it is neither loaded nor stored. Its effect
    // is to untick RB and ECG, which are then saved as 0.
    checkNenhumEstimuloDes = new QCheckBox(QStringLiteral("Nenhum"), dono);
    checkNenhumEstimuloDes->setObjectName(QStringLiteral("checkNenhumEstimuloDes"));
    poe({}, checkNenhumEstimuloDes);
    // The handlers untick each other without looping, because setChecked(false) emits
    // toggled(false) and both sides react just to true. RB and ECG do not exclude each other, so
    // both may be ticked together.
    connect(checkNenhumEstimuloDes, &QCheckBox::toggled, this, [rb, ecg](bool marcado) {
        if (marcado) {
            rb->setChecked(false);
            ecg->setChecked(false);
        }
    });
    for (QCheckBox* c : {rb, ecg})
        connect(c, &QCheckBox::toggled, this, [this](bool marcado) {
            if (marcado)
                checkNenhumEstimuloDes->setChecked(false);
        });

    grupo(QStringLiteral("grbEOV"), QStringLiteral("Estímulo ovulatório"), QStringLiteral("groupboxstyleestimuloovulatorio"), 3, 1);
    combo(QStringLiteral("CDPRODUTOESTIMULOOVULATORIO"), QStringLiteral("cbProdutoEstimuloOvu"), QStringLiteral("Produto"));
    edit(QStringLiteral("DOSEESTIMULOOVULATORIO"), QStringLiteral("edtDoseEstimuloOvu"), QStringLiteral("Dose"));

    grupo(QStringLiteral("grbRetirada"), QStringLiteral("Retirada"), QStringLiteral("groupboxstyleretirada"), 3, 0);
    edit(QStringLiteral("HRRETIRADA"), QStringLiteral("edtHoraRetirada"), QStringLiteral("Hora"), 7);
    {
        auto* caixa = new QWidget(dono);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        // The group gives the four buttons ids 0 to 3, which MostraLinha and LeControles use as
        // indexes into CodigosStatus. It is read through checkedId(), so the buttons stay out of
        // Controles.
        grpStatusRetirada = new QButtonGroup(this);
        const char* const nomes[] = {"rbNormalInclusao", "rbPerdaInclusao", "rbNaoRetiradaInclusao", "rbDesconhecidoInclusao"};
        const QStringList textos{QStringLiteral("Normal"), QStringLiteral("Perda"), QStringLiteral("Não ret."),
                                 QStringLiteral("Desc.")};
        for (int i = 0; i < 4; ++i) {
            auto* r = new QRadioButton(textos.at(i), caixa);
            r->setObjectName(QLatin1String(nomes[i]));
            grpStatusRetirada->addButton(r, i);
            l->addWidget(r);
        }
        poe({}, caixa);
    }
    quadro(QStringLiteral("CDRESPONSAVELRETIRADA"), QStringLiteral("frameResponsavelRetirada"), QStringLiteral("Responsável"),
           QStringLiteral("CDPESSOA"), QStringLiteral("NOME"), pessoa);

    grupo(QStringLiteral("grbIATF"), QStringLiteral("IATF"), QStringLiteral("groupboxstyleiatf"), 4, 0, 2, 4);
    frameReprodutorIATF = quadro(QStringLiteral("CDREPRODUTORIATF"), QStringLiteral("frameReprodutorIATF"),
                                 QStringLiteral("Reprodutor"), QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"),
                                 QStringLiteral("TfrmCadastroAnimal"));
    framePartidaIATF = quadro(QStringLiteral("CDPARTIDASEMENIATF"), QStringLiteral("framePartidaIATF"),
                              QStringLiteral("Partida"), QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"),
                              QStringLiteral("TfrmCadastroPartidaSemen"));
    quadro(QStringLiteral("CDINSEMINADORIATF"), QStringLiteral("frameInseminadorIATF"), QStringLiteral("Inseminador"),
           QStringLiteral("CDPESSOA"), QStringLiteral("NOME"), pessoa);
    quadro(QStringLiteral("CDTECNICOIATF"), QStringLiteral("frameTecnicoIATF"), QStringLiteral("Técnico"),
           QStringLiteral("CDPESSOA"), QStringLiteral("NOME"), pessoa);
    edit(QStringLiteral("HRIATF"), QStringLiteral("edtHoraIATF"), QStringLiteral("Hora"), 7);
    edit(QStringLiteral("TEMPERATURARETALIATF"), QStringLiteral("edtTemperaturaIATF"), QStringLiteral("Temp. retal"));
    {
        // The ticks of the insemination, four a row.
        auto* caixa = new QWidget(dono);
        auto* l = new QGridLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        const std::pair<const char*, const char*> ticks[] = {
            {"DESCONGELADORIATF", "Descong."}, {"VACINAREPRODUTIVAIATF", "Vacina reprodutiva"},
            {"SUPLEMENTOGORDURAIATF", "Supl. gordura"}, {"SUPLEMENTOVITAMINICO", "Supl. vitamín."},
            {"SUPLEMENTOP4", "Supl. P4"}, {"USOUGNRH", "GnRH"}, {"CIO36H", "Cio 36h"}, {"CIO48H", "Cio 48h"}};
        int i = 0;
        // The index gives the cell, four ticks to a row: USOUGNRH has i = 5, so it goes to row 5 /
        // 4 = 1, column 5 % 4 = 1.
        for (const auto& [colunaBd, texto] : ticks) {
            // The captions are UTF-8 bytes with accents, as in "vitamín.", so they need fromUtf8.
            // The column names are plain ASCII, for which QLatin1String is enough.
            auto* c = new QCheckBox(QString::fromUtf8(texto), caixa);
            c->setObjectName(QStringLiteral("chk") + QLatin1String(colunaBd));
            Controles.insert(QLatin1String(colunaBd), c);
            l->addWidget(c, i / 4, i % 4);
            ++i;
        }
        poe({}, caixa, 4);
    }

    grupo(QStringLiteral("grbImplantePrecoce"), QStringLiteral("Implante precoce"),
          QStringLiteral("groupboxstyleimplanteprecoce"), 5, 0);
    // Display only: the field is read-only and not in Controles, so LeControles leaves
    // DTIMPLANTEPRECOCE in the row as it came.
    edtDtImplantePrecoce = new QLineEdit(dono);
    edtDtImplantePrecoce->setObjectName(QStringLiteral("edtDtImplantePrecoce"));
    edtDtImplantePrecoce->setReadOnly(true);
    poe(QStringLiteral("Data"), edtDtImplantePrecoce);
    cbbUsoImplantePrecoce = new QComboBox(dono);
    cbbUsoImplantePrecoce->setObjectName(QStringLiteral("cbbUsoImplantePrecoce"));
    AdicionaCodigos(cbbUsoImplantePrecoce, usos, usos);
    Controles.insert(QStringLiteral("USOIMPLANTEPRECOCE"), cbbUsoImplantePrecoce);
    poe(QStringLiteral("Uso"), cbbUsoImplantePrecoce);

    grupo(QStringLiteral("grbObservacao"), QStringLiteral("Observação"), QString(), 5, 1);
    {
        // The observation and its "...", which opens the long-text editor.
        auto* caixa = new QWidget(dono);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        auto* obs = new QLineEdit(caixa);
        obs->setObjectName(QStringLiteral("edtObservacaoInclusao"));
        // The limit holds for setText as well as for typing, so text coming back from the
        // long-text editor is also cut at 600 characters.
        obs->setMaxLength(600);
        Controles.insert(QStringLiteral("OBSERVACAO"), obs);
        CornerButton1 = new QPushButton(QStringLiteral("..."), caixa);
        CornerButton1->setObjectName(QStringLiteral("CornerButton1"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // could then press one. This form uses Enter to move between fields, so the footer buttons
        // are set the same way.
        CornerButton1->setAutoDefault(false);
        CornerButton1->setFixedWidth(36);
        l->addWidget(obs, 1);
        l->addWidget(CornerButton1);
        poe({}, caixa, 2);
        connect(CornerButton1, &QPushButton::clicked, this, &TfrmPopupLoteAnimal::CornerButton1Click);
    }

    // The groups use rows 0 to 5. The empty row 6 takes the spare height, so the groups are not
    // stretched.
    corpo->setRowStretch(6, 1);
    rolagem->setWidget(pagina);
    coluna->addWidget(rolagem, 1);
    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(12, 0, 12, 0);
    rodape->addStretch(1);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    for (QPushButton* b : {btnCancelar, btnGravar}) {
        b->setAutoDefault(false);
        b->setMinimumSize(150, 36);
        rodape->addWidget(b);
    }
    coluna->addLayout(rodape);

    // The lists.
    auto produtos = [&](const char* colunaBd, const char* tipo) {
        // The cast result is used without a test, so each column named below must already be in
        // Controles as a combo. That is why the lists are filled after the groups have been built.
        PreencheProdutos(*qobject_cast<QComboBox*>(Controles.value(QLatin1String(colunaBd))), m_conexao,
                         QLatin1String(tipo));
    };
    produtos("CDPRODUTOIMPLANTE", "IMPLANTE");
    produtos("CDESTROGENIOIMPLANTE", "ESTROGENIO");
    produtos("CDPRODUTOLUTEOLISE1", "LUTEOLISE");
    produtos("CDPRODUTOLUTEOLISE2", "LUTEOLISE");
    produtos("CDPRODUTOESTIMULODES", "DESENVFOLICULAR");
    produtos("CDPRODUTOESTIMULOOVULATORIO", "ESTIMULOOVULATORIO");
    auto frame = [&](const char* colunaBd) {
        // Same precondition as above: the column must be registered as a TFrameComboboxPopup, or
        // the null result would be dereferenced.
        return qobject_cast<TFrameComboboxPopup*>(Controles.value(QLatin1String(colunaBd)))->ComboEditavel;
    };
    PreenchePessoasPerfil(*frame("CDRESPONSAVELIMPLANTE"), m_conexao, 2);
    PreenchePessoasPerfil(*frame("CDRESPONSAVELRETIRADA"), m_conexao, 3);
    PreenchePessoasPerfil(*frame("CDINSEMINADORIATF"), m_conexao, 4);
    PreenchePessoasPerfil(*frame("CDTECNICOIATF"), m_conexao, 5);
    // The list of semen batches is not filled here, because it depends on the bull; MostraLinha
    // and ReprodutorAlterado fill it.
    PreencheReprodutores(*frameReprodutorIATF->ComboEditavel, m_conexao);
    using namespace ConsultasListasLote;
    PreencheComboConsulta(*frameComposicaoDLA->ComboEditavel, m_conexao, Composicoes(TOrdemComposicoes::ocNome));
    PreencheComboConsulta(*cbSituacaoInclusao, m_conexao, Situacoes(TOrdemDescricoes::odExplicacao));
    PreencheComboConsulta(*cbCategoriaInclusao, m_conexao, Categorias(TOrdemDescricoes::odExplicacao));

    connect(btnGravar, &QPushButton::clicked, this, &TfrmPopupLoteAnimal::btnGravarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPopup::reject);
}

// Copies m_linha into the widgets. The branch is chosen by widget type, and a column missing from
// the row yields a null value, which shows as an empty or unticked field.
void TfrmPopupLoteAnimal::MostraLinha()
{
    const QVariantMap& l = m_linha;
    // The bull's batches first, so that the batch can be selected.
    PreenchePartidasReprodutor(*framePartidaIATF->ComboEditavel, m_conexao,
                               l.value(QStringLiteral("CDREPRODUTORIATF")).toLongLong());
    for (auto it = Controles.constBegin(); it != Controles.constEnd(); ++it) {
        const QVariant valor = l.value(it.key());
        QWidget* w = it.value();
        if (auto* f = qobject_cast<TFrameComboboxPopup*>(w)) {
            // Cleared first, so that a null or zero key leaves the frame with no selection instead
            // of an entry picked when the list was filled.
            f->ComboEditavel->setCurrentIndex(-1);
            if (valor.toLongLong() > 0)
                SelecionaChaveCombo(*f->ComboEditavel, QString::number(valor.toLongLong()));
        } else if (auto* d = qobject_cast<TframeData*>(w)) {
            const QDate data = DataDe(valor);
            d->edtData->setText(data.isValid() ? FormatoBR::Data(data) : QString());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // Null and 0 show as unticked and 1 as ticked. LeControles always writes 0 or 1, so a
            // null tick becomes 0 when read back.
            c->setChecked(!valor.isNull() && valor.toString() != QLatin1String("0"));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (valor.isNull())
                e->clear();
            else if (TipoDaColuna(it.key()) == QMetaType::Double)
                e->setText(FormatoBR::Numero(valor.toDouble(), QStringLiteral("#0.00")));
            else
                e->setText(valor.toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The row may hold the short code "Mo", but the list's item is "Monodose". Without the
            // translation findData would return -1 and the combo would look empty. When read back,
            // the value is "Monodose".
            QString codigo = valor.toString();
            if (codigo == QLatin1String("Mo"))
                codigo = QStringLiteral("Monodose");
            // Keys are searched as text because the item data is compared with a string.
            // TComboBoxDigitavel is tested inside this branch since it is itself a QComboBox.
            if (qobject_cast<TComboBoxDigitavel*>(w))
                combo->setCurrentIndex(valor.toLongLong() > 0 ? combo->findData(QString::number(valor.toLongLong())) : -1);
            else
                combo->setCurrentIndex(codigo.isEmpty() ? -1 : combo->findData(codigo));
        }
    }
    const QString tipoNascimento = l.value(QStringLiteral("TIPONASCIMENTO")).toString();
    // Any value other than "I" or "E" ticks neither button, and LeControles then stores an empty
    // text.
    rbInformadoInclusao->setChecked(tipoNascimento == QLatin1String("I"));
    rbEstimadoInclusao->setChecked(tipoNascimento == QLatin1String("E"));
    // An empty or unknown status gives -1. No button is ticked then, since the group has no button
    // for that id.
    const int status = CodigosStatus().indexOf(l.value(QStringLiteral("STATUSIMPLANTERETIRADA")).toString());
    if (status >= 0)
        grpStatusRetirada->button(status)->setChecked(true);
    const QDate precoce = DataDe(l.value(QStringLiteral("DTIMPLANTEPRECOCE")));
    edtDtImplantePrecoce->setText(precoce.isValid() ? FormatoBR::Data(precoce) : QString());
    // Connected after the values are loaded. If it were connected before the loop, selecting the
    // bull there would refill the batch list and could drop a batch already selected.
    // Qt::UniqueConnection prevents a second connection if the row is shown again.
    connect(frameReprodutorIATF->ComboEditavel, &QComboBox::currentIndexChanged, this,
            &TfrmPopupLoteAnimal::ReprodutorAlterado, Qt::UniqueConnection);
}

void TfrmPopupLoteAnimal::ReprodutorAlterado()
{
    // A new bull: the batch of the old one can no longer be chosen.
    PreenchePartidasReprodutor(*framePartidaIATF->ComboEditavel, m_conexao,
                               ChaveSelecionada(*frameReprodutorIATF->ComboEditavel));
}

// The reverse of MostraLinha. It overwrites the form's columns in l and leaves the others, such as
// CDANIMAL and CDLOTEANIMAL, untouched. A number that cannot be read throws ErroParaUsuario
// halfway through, so the caller should pass a copy that it can discard.
void TfrmPopupLoteAnimal::LeControles(QVariantMap& l) const
{
    for (auto it = Controles.constBegin(); it != Controles.constEnd(); ++it) {
        QWidget* w = it.value();
        const QMetaType::Type tipo = TipoDaColuna(it.key());
        QVariant valor;
        if (auto* f = qobject_cast<TFrameComboboxPopup*>(w)) {
            const qint64 chave = ChaveSelecionada(*f->ComboEditavel);
            // Keys start at 1 here: zero or less means nothing is selected and is stored as null,
            // not as key 0.
            valor = chave > 0 ? QVariant(chave) : QVariant();
        } else if (auto* d = qobject_cast<TframeData*>(w)) {
            const QDate data = d->GetData();
            valor = data.isValid() ? QVariant(data) : QVariant();
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            valor = c->isChecked() ? 1 : 0;
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString texto = e->text().trimmed();
            // An empty number field skips the parsing and goes to the else branch, so it is kept
            // as an empty text and raises no error.
            if (tipo == QMetaType::Double && !texto.isEmpty()) {
                const auto numero = FormatoBR::LeNumero(texto);
                if (!numero)
                    throw ErroParaUsuario(QStringLiteral("\"%1\" não é um número válido.").arg(texto));
                valor = *numero;
            } else {
                // The cow number is trimmed because it is tested for emptiness and compared with
                // others on saving: " 12 " must count as "12". Other texts are kept as typed,
                // including outer spaces.
                valor = it.key() == QLatin1String("NUMEROMATRIZ") ? QVariant(texto) : QVariant(e->text());
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // With no current item the code is empty. A key combo then stores null and a code
            // combo stores an empty text.
            const QString codigo = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
            if (qobject_cast<TComboBoxDigitavel*>(w))
                valor = codigo.isEmpty() ? QVariant() : QVariant(codigo.toLongLong());
            else
                valor = codigo;
        }
        l.insert(it.key(), valor);
    }
    l.insert(QStringLiteral("TIPONASCIMENTO"),
             rbInformadoInclusao->isChecked() ? QStringLiteral("I")
                                              : (rbEstimadoInclusao->isChecked() ? QStringLiteral("E") : QString()));
    // checkedId() is -1 when no button is ticked. Testing it first keeps at() within the list, and
    // an empty text is stored.
    const int status = grpStatusRetirada->checkedId();
    l.insert(QStringLiteral("STATUSIMPLANTERETIRADA"), status >= 0 ? CodigosStatus().at(status) : QString());
}

// After an accepted close this is the row as saved, with its key. After a cancel it is still the
// row the form was opened with.
QVariantMap TfrmPopupLoteAnimal::Linha() const
{
    return m_linha;
}

// Returns false to stop the save and keep the form open. The insemination checks run only when a
// bull is selected. The score is checked in either case, and an empty score is accepted.
bool TfrmPopupLoteAnimal::ValidaDadosLoteAnimal(const QVariantMap& l)
{
    const qint64 touro = l.value(QStringLiteral("CDREPRODUTORIATF")).toLongLong();
    if (touro > 0) {
        // The search for later movements is made when the row is gaining its first bull. If it was
        // opened with a bull, changing to another one does not repeat the search.
        if (!m_animalInicialmenteInseminado) {
            const int estacao = EstacaoDaFase(m_conexao, m_cdLoteItem);
            if (TValidacoesMovimentoReprodutivo::ExisteMovimentoReprodutivoAposData(
                    m_conexao, l.value(QStringLiteral("CDANIMAL")).toInt(), estacao, m_dataIatf, true, true, m_cdLoteItem))
                return false;
        }
        // Checked at every save: a batch of another bull is never written.
        const qint64 partida = l.value(QStringLiteral("CDPARTIDASEMENIATF")).toLongLong();
        // A missing batch is allowed and skips the test; a chosen one must belong to the selected
        // bull.
        if (partida > 0 && ReprodutorDaPartida(m_conexao, partida) != touro) {
            ExibeMensagem(QStringLiteral("A partida informada não pertence ao reprodutor selecionado."));
            return false;
        }
    }
    const QString escore = edtEscoreInclusao->text().trimmed();
    // Text that is not a number is passed to ValidaEscore as -1, so the same function judges both
    // unreadable and out-of-range scores.
    if (!escore.isEmpty() && !ValidaEscore(FormatoBR::LeNumero(escore).value_or(-1))) {
        edtEscoreInclusao->setFocus();
        return false;
    }
    return true;
}

// The steps run in order: read, validate, check for a repeated number, skip an unchanged row,
// write, complete the keys. They all work on a local copy, so a return or an exception at any of
// them leaves m_linha as it was.
void TfrmPopupLoteAnimal::btnGravarClick()
{
    QVariantMap linha = m_linha;
    try {
        LeControles(linha);
        if (!ValidaDadosLoteAnimal(linha))
            return;
        const QString numero = linha.value(QStringLiteral("NUMEROMATRIZ")).toString();
        // A row without a number skips the query, so several unnumbered cows can stand in the same
        // phase.
        if (!numero.isEmpty()
            && ExisteNumeroNoLoteItem(m_conexao, m_cdLoteItem, linha.value(QStringLiteral("CDANIMAL")).toInt(), numero)) {
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG204")));
            return;
        }
        // A missing or zero CDLOTEANIMAL means the row is not stored yet. A new row is written
        // even if nothing was typed; an existing one with no change closes through reject(), so
        // the caller does not take it for a save.
        const bool novo = m_inicial.value(QStringLiteral("CDLOTEANIMAL")).toInt() <= 0;
        if (!novo && !LinhaAlterada(m_inicial, linha)) {
            reject();
            return;
        }
        // The key returned by the write goes into the row, so the caller can identify a row that
        // had none before.
        const int chave = GravaLinhaEditada(m_conexao, m_cdLoteItem, m_inicial, linha);
        linha.insert(QStringLiteral("CDLOTEANIMAL"), chave);
        // If the row had no animal before the write, the animal now linked to it is read back from
        // the database. When none is found, CDANIMAL stays as it was.
        if (linha.value(QStringLiteral("CDANIMAL")).toInt() <= 0) {
            if (const QVariant animal = ConsultasPopupsLote::AnimalDaLinha(m_conexao, chave); animal.isValid())
                linha.insert(QStringLiteral("CDANIMAL"), animal);
        }
    } catch (const ExcecaoSistema& falha) {
        // Nothing was written (one transaction); the form keeps what was typed.
        ExibeAviso(falha.Mensagem());
        return;
    }
    // Assigned before accept(), so that Linha() already returns the saved values when the modal
    // call ends.
    m_linha = linha;
    accept();
}

// The header, fonts and icons are applied when the form is shown, by which time the constructor
// has created the whole widget tree that FormataComponentes and PadronizaFontes receive. A
// repeated show just applies them again.
void TfrmPopupLoteAnimal::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(QStringLiteral("Detalhe individual"), 57);
    FormataComponentes(this);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    btnGravar->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
}

// Opens the long-text editor on the current observation. The result goes back into the field, not
// the database: it is stored when the user saves the form and lost on cancel.
void TfrmPopupLoteAnimal::CornerButton1Click()
{
    auto* obs = qobject_cast<QLineEdit*>(Controles.value(QStringLiteral("OBSERVACAO")));
    if (!obs)
        return;
    // The form dimmed behind the observation editor, until it closes however it closes.
    if (!panVisibilidadeBaixa) {
        // The panel is created on first use as a child of the form, which owns and deletes it, and
        // is reused on later clicks.
        panVisibilidadeBaixa = new QWidget(this);
        panVisibilidadeBaixa->setObjectName(QStringLiteral("panVisibilidadeBaixa"));
        panVisibilidadeBaixa->setAttribute(Qt::WA_StyledBackground);
        panVisibilidadeBaixa->setStyleSheet(QStringLiteral("#panVisibilidadeBaixa { background-color: rgba(0, 0, 0, 128); }"));
    }
    // Size and stacking are set on every click, so that the reused panel covers the whole form and
    // lies above its widgets.
    panVisibilidadeBaixa->setGeometry(rect());
    panVisibilidadeBaixa->raise();
    panVisibilidadeBaixa->show();
    // The destructor hides the panel on every way out of the method, including an exception. It is
    // declared before the popup, and locals are destroyed in reverse order, so the editor is gone
    // before the dimming is lifted.
    struct Esconde {
        QWidget* painel;
        ~Esconde() { painel->hide(); }
    } esconde{panVisibilidadeBaixa};
    TfrmObservacao popup(this);
    obs->setText(popup.AbrePopupObservacao(obs->text()));
}
