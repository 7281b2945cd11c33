/*
 * Shows the fields of one step at a time, filled from a copy of the phase's values, and writes
 * that step to the chosen cows through TGravacaoSegundoPlano. Setup has a fixed order: the widgets
 * are built, the lists filled, then the phase's values selected in them. Choosing a step goes
 * through ManejoEscolhido to ExibeAbaManejo, which shows its page. The button leads through
 * ValidaManejo, a question and LeControles to m_valores, then by a timer to Grava and at last to
 * FinalizaGravacao. The step's ordinal ties everything together: it is the combo index, the page
 * index and the index into the per-step widget lists.
 */
#include "TfrmPopupExecutaManejos.h"

#include "ListasLote.h"
#include "TGravacaoSegundoPlano.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FuncoesDominio.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "gui/services/TValidaCampoObrigatorio.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/frames/TframeData.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using M = TEnumTipoManejo;

namespace {

// Indexed by the step's ordinal and ends at IATF: the early implant, which comes after it, has no
// suffix. MontaAba therefore tests the ordinal before it reads this table.
const char* const SufixosManejo[] = {"Implante", "Luteolise1", "Luteolise2", "EstimuloDes",
                                     "EstimuloOvu", "Retirada", "IATF"};

// The implant-use codes, in the order of their radio buttons.
const QStringList& CodigosUsoImplante()
{
    // The position is the radio button's id, so this order and the order of the texts in MontaAba
    // must change together. The button at position 5 shows "N/D" but stores "ND".
    static const QStringList codigos{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("ND"),
                                     QStringLiteral("Monodose")};
    return codigos;
}
const QStringList& CodigosStatusRetirada()
{
    // Same rule as the implant-use codes: position 2 is the button "Não ret." and stores "NR".
    static const QStringList codigos{QStringLiteral("RN"), QStringLiteral("PA"), QStringLiteral("NR"),
                                     QStringLiteral("DE")};
    return codigos;
}

// Null and empty values give an empty text instead of a zero. A value that is not a number is
// shown as it came, so odd stored content is not hidden from the user.
QString TextoDecimal(const QVariant& valor)
{
    if (valor.isNull() || valor.toString().isEmpty())
        return {};
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    return ok ? FormatoBR::Numero(numero, QStringLiteral("#0.00")) : valor.toString();
}

// A date with a time loses its time here. Null or unreadable values give an invalid QDate, which
// the callers test with isValid.
QDate DataDe(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    return valor.toDate();
}

// Despite the name nothing is converted: the trimmed text itself goes on, and a blank edit becomes
// a null value rather than an empty text.
QVariant NumeroOuTexto(const QLineEdit* edit)
{
    const QString texto = edit->text().trimmed();
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// A key of zero or less counts as no choice and becomes null, so no such key reaches the phase
// map.
QVariant ChaveOuNulo(const QComboBox* combo)
{
    const qint64 chave = ChaveSelecionada(*combo);
    return chave > 0 ? QVariant(chave) : QVariant();
}

// A null, zero or negative key leaves the combo as it is; it does not clear an earlier choice.
void SelecionaChave(QComboBox* combo, const QVariant& valor)
{
    if (!valor.isNull() && valor.toLongLong() > 0)
        SelecionaChaveCombo(*combo, QString::number(valor.toLongLong()));
}

// "Mo" is accepted as another spelling of "Monodose" and so checks button 6. The comparison is
// case-sensitive, and an unknown or empty code leaves the group's state unchanged.
void SelecionaCodigo(QButtonGroup* grupo, const QStringList& codigos, const QString& valor)
{
    const int i = codigos.indexOf(valor == QStringLiteral("Mo") ? QStringLiteral("Monodose") : valor);
    if (i >= 0 && grupo->button(i))
        grupo->button(i)->setChecked(true);
}

// checkedId is -1 when no button is checked; that gives an empty text, not a null value.
QString CodigoSelecionado(const QButtonGroup* grupo, const QStringList& codigos)
{
    const int i = grupo->checkedId();
    return i >= 0 && i < codigos.size() ? codigos.at(i) : QString();
}

} // namespace

// The order of the three calls matters: the lists fill combos that MontaTela creates, and the
// phase's keys can be selected only among entries already loaded. m_fase is a copy, so what
// LeControles later puts into it does not reach the caller's map.
TfrmPopupExecutaManejos::TfrmPopupExecutaManejos(Conexao& conexao, const QVariantMap& dadosFase,
                                                 const TListaChaves& cdLoteAnimais, QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao), m_fase(dadosFase),
      m_chaves(cdLoteAnimais)
{
    MontaTela();
    CarregaListasManejo();
    CarregaDadosManejos();
}

// Per-cow mode: the delegated constructor first loads the screen as for many cows, then the step
// is fixed and the cow's score and cyclicity are shown.
TfrmPopupExecutaManejos::TfrmPopupExecutaManejos(Conexao& conexao, const QVariantMap& dadosFase,
                                                 const TListaChaves& cdLoteAnimais, TEnumTipoManejo manejo,
                                                 const QString& escore, const QString& ciclicidade, QWidget* parent)
    : TfrmPopupExecutaManejos(conexao, dadosFase, cdLoteAnimais, parent)
{
    m_porMatriz = true;
    m_manejo = manejo;
    m_indiceUltimoManejo = static_cast<int>(manejo);
    {
        // With the signal blocked, ManejoEscolhido does not run, so its check of the step's date
        // and its message are skipped. The page is shown by the direct call to ExibeAbaManejo at
        // the end.
        const QSignalBlocker bloqueio(cbbManejoSelecionado);
        cbbManejoSelecionado->setCurrentIndex(m_indiceUltimoManejo);
    }
    cbbManejoSelecionado->setEnabled(false);
    // The code is used as an index into the items "Sim", "Não", "N/I" that MontaAba adds, so their
    // order must agree with RetornaCodigoSimNao.
    const int codigoCiclicidade = RetornaCodigoSimNao(ciclicidade);
    // Every page that has these fields gets the same values, though one page is seen; the early
    // implant has no entry in either list.
    for (int i = 0; i < edtEscore.size(); ++i) {
        edtEscore[i]->setText(escore);
        cbbCiclicidade[i]->setCurrentIndex(codigoCiclicidade);
        edtEscore[i]->setVisible(true);
        cbbCiclicidade[i]->setVisible(true);
        // The labels are not kept in members and are found by the object name MontaAba gives them,
        // numbered from 1: the page at index 2 has "lblEscore3".
        if (auto* rotulo = findChild<QLabel*>(QStringLiteral("lblEscore%1").arg(i + 1)))
            rotulo->setVisible(true);
        if (auto* rotulo = findChild<QLabel*>(QStringLiteral("lblCiclicidade%1").arg(i + 1)))
            rotulo->setVisible(true);
    }
    ExibeAbaManejo();
}

TfrmPopupExecutaManejos::~TfrmPopupExecutaManejos()
{
    // Runs before the base class deletes the child widgets, so the validator goes while the
    // controls of the screen still exist.
    delete m_validaCampoObrigatorio;
}

// Builds the controls first and connects the signals last, since several connections use widgets
// that MontaAba creates.
void TfrmPopupExecutaManejos::MontaTela()
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmPopupExecutaManejos"),
                                       QStringLiteral("Executar manejo para selecionadas"));
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 0);

    auto* linhaManejo = new QHBoxLayout;
    auto* lblManejo = new QLabel(QStringLiteral("Selecione o manejo"), this);
    lblManejo->setObjectName(QStringLiteral("lblManejoSelecionado"));
    cbbManejoSelecionado = new QComboBox(this);
    cbbManejoSelecionado->setObjectName(QStringLiteral("cbbManejoSelecionado"));
    // One item per ordinal, from 0 and without gaps: ManejoEscolhido casts the item's index
    // straight back to the step.
    for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m)
        cbbManejoSelecionado->addItem(NomeManejo(static_cast<M>(m)));
    // Starts with no step chosen. The signal is connected further down, so this change calls
    // nothing.
    cbbManejoSelecionado->setCurrentIndex(-1);
    cbbManejoSelecionado->setMinimumWidth(320);
    // Once chosen, a step is changed for another, never cleared.
    cbbManejoSelecionado->setProperty("semItemEmBranco", true);
    linhaManejo->addWidget(lblManejo);
    linhaManejo->addWidget(cbbManejoSelecionado);
    linhaManejo->addStretch(1);
    corpo->addLayout(linhaManejo);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    DefineTag(lblTitulo, -1);
    QFont fonte = FonteVerdana(18, true);
    lblTitulo->setFont(fonte);
    lblTitulo->hide();
    corpo->addWidget(lblTitulo);

    pgcManejos = new QTabWidget(this);
    pgcManejos->setObjectName(QStringLiteral("pgcManejos"));
    // The user changes pages through the combo alone, which lets ManejoEscolhido refuse a step
    // that has no date. The hidden tab texts still serve as the source of the title.
    pgcManejos->tabBar()->hide();
    const char* const titulos[] = {"Implante", "Luteólise 1", "Luteólise 2",
                                   "Estímulo de desenvolvimento folicular final", "Estímulo ovulatório",
                                   "Retirada", "IATF", "Implante precoce"};
    // The pages must be built in ordinal order, because each call to MontaAba appends its
    // counters, score and cyclicity to lists that are later indexed by the step.
    for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m)
        pgcManejos->addTab(MontaAba(m), QString::fromUtf8(titulos[m]));
    pgcManejos->hide();
    corpo->addWidget(pgcManejos, 1);
    // Takes the room while no step is shown: the step line stays under the title bar and
    // the buttons at the foot.
    corpo->addStretch(0);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnExecutaManejo = new QPushButton(QStringLiteral("Executar manejo"), this);
    btnExecutaManejo->setObjectName(QStringLiteral("btnExecutaManejo"));
    for (QPushButton* b : {btnCancelar, btnExecutaManejo}) {
        // In a dialog an auto-default button answers Enter; switched off, Enter in an edit does
        // not cancel or start the write.
        b->setAutoDefault(false);
        b->setMinimumSize(170, 40);
        rodape->addWidget(b);
    }
    corpo->addLayout(rodape);
    coluna->addLayout(corpo, 1);

    fraAguarde = new TfraAguarde(this);
    fraAguarde->setObjectName(QStringLiteral("fraAguarde"));
    // From the check to the write's end: the wait frame over the screen, which refuses to close.
    CriaTrabalhos(fraAguarde);

    tmrDisparaThreadGravacao = new QTimer(this);
    tmrDisparaThreadGravacao->setObjectName(QStringLiteral("tmrDisparaThreadGravacao"));
    // One start gives one call of Grava; a repeating timer would start the write again while the
    // first was running.
    tmrDisparaThreadGravacao->setSingleShot(true);
    tmrDisparaThreadGravacao->setInterval(1000);
    m_gravacao = new TGravacaoSegundoPlano(this);
    // The validator is given a name other than this screen's own object name, so the two strings
    // are not interchangeable.
    m_validaCampoObrigatorio = new TValidaCampoObrigatorio(this, QStringLiteral("frmCadastroLoteComSemIATF"));

    // Connected after the pages exist, but before the lists and the phase's values are loaded:
    // changes made during loading already reach these slots.
    connect(cbbManejoSelecionado, &QComboBox::currentIndexChanged, this, &TfrmPopupExecutaManejos::ManejoEscolhido);
    connect(btnExecutaManejo, &QPushButton::clicked, this, &TfrmPopupExecutaManejos::btnExecutaManejoClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPopupExecutaManejos::reject);
    connect(tmrDisparaThreadGravacao, &QTimer::timeout, this, &TfrmPopupExecutaManejos::Grava);
    connect(m_gravacao, &TGravacaoSegundoPlano::Terminou, this, &TfrmPopupExecutaManejos::FinalizaGravacao);
    connect(frameReprodutorIATF->ComboEditavel, &QComboBox::currentIndexChanged, this,
            &TfrmPopupExecutaManejos::ReprodutorAlterado);
    // "Nenhum" excludes the other two. Clearing them emits toggled(false), which their handlers
    // ignore, so the two sides do not call each other in a loop.
    connect(chkNenhumEstimuloDes, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) {
            chkECGEstimuloDes->setChecked(false);
            chkRBEstimuloDes->setChecked(false);
        }
    });
    // The reverse direction: either product clears "Nenhum", while ECG and RB may be checked
    // together.
    for (QCheckBox* c : {chkECGEstimuloDes, chkRBEstimuloDes})
        connect(c, &QCheckBox::toggled, this, [this](bool marcado) {
            if (marcado)
                chkNenhumEstimuloDes->setChecked(false);
        });
}

// Creates one page and stores its controls in the members that loading and reading use later.
// Those methods touch the controls of all pages, so every step must have been built before they
// run.
QWidget* TfrmPopupExecutaManejos::MontaAba(int manejo)
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tab%1").arg(manejo));
    auto* grade = new QGridLayout(aba);
    grade->setHorizontalSpacing(14);
    int linha = 0;
    int coluna = 0;
    // Places controls in a grid of two label and control pairs per row. The first narrow control
    // takes grid columns 0 and 1, the second 2 and 3, and then the row advances. An empty label
    // text creates no label and returns null, though the label's column stays reserved.
    auto adiciona = [&](const QString& rotulo, QWidget* controle, bool largo = false) -> QLabel* {
        QLabel* l = nullptr;
        if (!rotulo.isEmpty()) {
            l = new QLabel(rotulo, aba);
            // The name is derived from the control's, so the control needs its object name before
            // it is passed in.
            l->setObjectName(QStringLiteral("lbl") + controle->objectName());
            grade->addWidget(l, linha, coluna * 2);
        }
        grade->addWidget(controle, linha, coluna * 2 + 1, 1, largo ? 3 : 1);
        // A wide control ends the row at once; the test stops there and the column counter is not
        // increased.
        if (largo || ++coluna == 2) {
            coluna = 0;
            ++linha;
        }
        return l;
    };
    auto data = [&](const QString& nome, const QString& rotulo) {
        auto* f = new TframeData(aba);
        f->setObjectName(nome);
        f->lblData->setText(rotulo);
        return f;
    };
    auto combo = [&](const QString& nome) {
        auto* c = new TComboBoxDigitavel(aba);
        c->setObjectName(nome);
        c->setMinimumWidth(300);
        return c;
    };
    auto edit = [&](const QString& nome, int tag = 0) {
        auto* e = new QLineEdit(aba);
        e->setObjectName(nome);
        e->setMaximumWidth(160);
        if (tag > 0)
            DefineTag(e, tag);
        return e;
    };
    // Serves more than people: the frames for "Reprodutor" and "Partida" are built with it too,
    // with their own key column, text column and registration class.
    auto pessoa = [&](const QString& nome, const QString& rotulo, const QString& chave, const QString& texto,
                      const QString& classe) {
        auto* f = new TFrameComboboxPopup(aba);
        f->setObjectName(nome);
        f->lblTituloCombo->setText(rotulo);
        f->PreencheParametrosObrigatorios(chave, texto, classe);
        return f;
    };
    // Each button's id is its position in the texts, and SelecionaCodigo and CodigoSelecionado use
    // that id as an index into the code list. Texts and codes must therefore have the same length
    // and order.
    auto radios = [&](const QString& prefixo, const QStringList& textos, const QString& nomeGrupo) {
        auto* caixa = new QWidget(aba);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        auto* grupo = new QButtonGroup(aba);
        grupo->setObjectName(nomeGrupo);
        for (int i = 0; i < textos.size(); ++i) {
            auto* r = new QRadioButton(textos.at(i), caixa);
            r->setObjectName(prefixo + QString::number(i));
            grupo->addButton(r, i);
            l->addWidget(r);
        }
        l->addStretch(1);
        return std::make_pair(caixa, grupo);
    };
    // Shared by the implant and the early implant, and parallel to CodigosUsoImplante: the texts
    // are for the eye, the codes are what is stored.
    const QStringList usos{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("N/D"), QStringLiteral("Monodose")};

    switch (static_cast<M>(manejo)) {
    case M::tmImplante: {
        frameDataImplante = data(QStringLiteral("frameDataImplante"), QStringLiteral("Data do implante"));
        adiciona({}, frameDataImplante, true);
        cbProdutoImplante = combo(QStringLiteral("cbProdutoImplante"));
        adiciona(QStringLiteral("Produto"), cbProdutoImplante);
        cbEstrogenioImplante = combo(QStringLiteral("cbEstrogenioImplante"));
        adiciona(QStringLiteral("Estrogênio"), cbEstrogenioImplante);
        edtDoseEstrogenio = edit(QStringLiteral("edtDoseEstrogenio"));
        adiciona(QStringLiteral("Dose"), edtDoseEstrogenio);
        edtHoraImplante = edit(QStringLiteral("edtHoraImplante"), 7);
        adiciona(QStringLiteral("Hora"), edtHoraImplante);
        FrameResponsavelImplante = pessoa(QStringLiteral("FrameResponsavelImplante"), QStringLiteral("Responsável"),
                                          QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                          QStringLiteral("TfrmCadastroPessoa"));
        adiciona({}, FrameResponsavelImplante, true);
        auto [caixa, grupo] = radios(QStringLiteral("rbUsoImplante"), usos, QStringLiteral("2"));
        grpUsoImplante = grupo;
        adiciona(QStringLiteral("Uso do implante"), caixa, true);
        break;
    }
    case M::tmLuteolise1:
    case M::tmLuteolise2: {
        // Both luteolysis steps share this code; the number at the end of the object names and the
        // members assigned below tell them apart.
        const QString n = manejo == 1 ? QStringLiteral("1") : QStringLiteral("2");
        TframeData* f = data(QStringLiteral("frameDataLuteolise") + n, QStringLiteral("Data da luteólise ") + n);
        adiciona({}, f, true);
        TComboBoxDigitavel* c = combo(QStringLiteral("cbProdutoLuteolise") + n);
        adiciona(QStringLiteral("Produto"), c);
        QLineEdit* e = edit(QStringLiteral("edtDoseLuteolise") + n);
        adiciona(QStringLiteral("Dose (ml)"), e);
        if (manejo == 1) {
            frameDataLuteolise1 = f; cbProdutoLuteolise1 = c; edtDoseLuteolise1 = e;
        } else {
            frameDataLuteolise2 = f; cbProdutoLuteolise2 = c; edtDoseLuteolise2 = e;
        }
        break;
    }
    case M::tmEDFF: {
        frameDataEstimuloDes = data(QStringLiteral("frameDataEstimuloDes"), QStringLiteral("Data do EDFF"));
        adiciona({}, frameDataEstimuloDes, true);
        cbProdutoEstimuloDes = combo(QStringLiteral("cbProdutoEstimuloDes"));
        adiciona(QStringLiteral("Produto"), cbProdutoEstimuloDes);
        edtDoseEstimuloDes = edit(QStringLiteral("edtDoseEstimuloDes"));
        adiciona(QStringLiteral("Dose"), edtDoseEstimuloDes);
        // The three checks sit in a widget of their own, so they take one wide cell of the grid
        // instead of three.
        auto* caixa = new QWidget(aba);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        chkNenhumEstimuloDes = new QCheckBox(QStringLiteral("Nenhum"), caixa);
        chkNenhumEstimuloDes->setObjectName(QStringLiteral("chkNenhumEstimuloDes"));
        chkECGEstimuloDes = new QCheckBox(QStringLiteral("ECG"), caixa);
        chkECGEstimuloDes->setObjectName(QStringLiteral("chkECGEstimuloDes"));
        chkRBEstimuloDes = new QCheckBox(QStringLiteral("RB"), caixa);
        chkRBEstimuloDes->setObjectName(QStringLiteral("chkRBEstimuloDes"));
        for (QCheckBox* c : {chkNenhumEstimuloDes, chkECGEstimuloDes, chkRBEstimuloDes})
            l->addWidget(c);
        l->addStretch(1);
        adiciona({}, caixa, true);
        break;
    }
    case M::tmEOV: {
        frameDataEstimuloOvu = data(QStringLiteral("frameDataEstimuloOvu"), QStringLiteral("Data do EOV"));
        adiciona({}, frameDataEstimuloOvu, true);
        cbProdutoEstimuloOvu = combo(QStringLiteral("cbProdutoEstimuloOvu"));
        adiciona(QStringLiteral("Produto"), cbProdutoEstimuloOvu);
        edtDoseEstimuloOvu = edit(QStringLiteral("edtDoseEstimuloOvu"));
        adiciona(QStringLiteral("Dose"), edtDoseEstimuloOvu);
        break;
    }
    case M::tmRetirada: {
        frameDataRetirada = data(QStringLiteral("frameDataRetirada"), QStringLiteral("Data da retirada"));
        adiciona({}, frameDataRetirada, true);
        edtHoraRetirada = edit(QStringLiteral("edtHoraRetirada"), 7);
        adiciona(QStringLiteral("Hora"), edtHoraRetirada);
        frameResponsavelRetirada = pessoa(QStringLiteral("frameResponsavelRetirada"), QStringLiteral("Responsável"),
                                          QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                          QStringLiteral("TfrmCadastroPessoa"));
        adiciona({}, frameResponsavelRetirada, true);
        auto [caixa, grupo] = radios(QStringLiteral("rbStatusRetirada"),
                                     {QStringLiteral("Normal"), QStringLiteral("Perda"), QStringLiteral("Não ret."),
                                      QStringLiteral("Desc.")},
                                     QStringLiteral("3"));
        grpStatusRetirada = grupo;
        adiciona(QStringLiteral("Status"), caixa, true);
        break;
    }
    case M::tmIatf: {
        frameDataIATF = data(QStringLiteral("frameDataIATF"), QStringLiteral("Data da IATF"));
        adiciona({}, frameDataIATF, true);
        frameReprodutorIATF = pessoa(QStringLiteral("frameReprodutorIATF"), QStringLiteral("Reprodutor"),
                                     QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"),
                                     QStringLiteral("TfrmCadastroAnimal"));
        // Narrow frames pair up in the grid: "Reprodutor" stands beside "Partida", and
        // "Inseminador" beside "Técnico".
        adiciona({}, frameReprodutorIATF);
        framePartidaIATF = pessoa(QStringLiteral("framePartidaIATF"), QStringLiteral("Partida"),
                                  QStringLiteral("CDPARTIDASEMEN"), QStringLiteral("NOME"),
                                  QStringLiteral("TfrmCadastroPartidaSemen"));
        adiciona({}, framePartidaIATF);
        frameInseminadorIATF = pessoa(QStringLiteral("frameInseminadorIATF"), QStringLiteral("Inseminador"),
                                      QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                      QStringLiteral("TfrmCadastroPessoa"));
        adiciona({}, frameInseminadorIATF);
        frameTecnicoIATF = pessoa(QStringLiteral("frameTecnicoIATF"), QStringLiteral("Técnico"),
                                  QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                  QStringLiteral("TfrmCadastroPessoa"));
        adiciona({}, frameTecnicoIATF);
        edtHrIATF = edit(QStringLiteral("edtHrIATF"), 7);
        adiciona(QStringLiteral("Hora"), edtHrIATF);
        edtTemperaturaIATF = edit(QStringLiteral("edtTemperaturaIATF"));
        adiciona(QStringLiteral("Temp. retal"), edtTemperaturaIATF);
        frameDataLibTouroIATF = data(QStringLiteral("frameDataLibTouroIATF"), QStringLiteral("Data lib. touro"));
        adiciona({}, frameDataLibTouroIATF, true);
        auto* caixa = new QWidget(aba);
        auto* l = new QGridLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        // The first text of each pair is the column name in the phase map. It becomes the key in
        // checksIATF, so a check added here is loaded and read back by the loops over that map
        // without further code there.
        const std::pair<const char*, const char*> checks[] = {
            {"CIO36H", "Cio 36h"}, {"CIO48H", "Cio 48h"}, {"USOUGNRH", "GnRH"},
            {"SUPLEMENTOP4", "Suplemento P4"}, {"SUPLEMENTOVITAMINICO", "Suplemento vitamínico"},
            {"SUPLEMENTOGORDURAIATF", "Suplemento gordura"}, {"VACINAREPRODUTIVAIATF", "Vacina reprodutiva"},
            {"DESCONGELADORIATF", "Descongelador"}};
        int i = 0;
        for (const auto& [colunaCheck, texto] : checks) {
            auto* c = new QCheckBox(QString::fromUtf8(texto), caixa);
            c->setObjectName(QStringLiteral("chk") + QLatin1String(colunaCheck));
            checksIATF.insert(QLatin1String(colunaCheck), c);
            // Four checks to a row: the fifth, with i = 4, goes to row 1, column 0.
            l->addWidget(c, i / 4, i % 4);
            ++i;
        }
        adiciona({}, caixa, true);
        break;
    }
    // This step has its own date and use but no day counters, score or cyclicity, as the block
    // after the switch leaves it out.
    case M::tmImplantePrecoce: {
        frameDataImplantePrecoce = data(QStringLiteral("frameDataImplantePrecoce"), QStringLiteral("Data imp. precoce"));
        adiciona({}, frameDataImplantePrecoce, true);
        auto [caixa, grupo] = radios(QStringLiteral("rbUsoImplantePrecoce"), usos, QStringLiteral("2"));
        grpUsoImplantePrecoce = grupo;
        adiciona(QStringLiteral("Uso do implante precoce"), caixa, true);
        break;
    }
    case M::tmNenhum:
        break;
    }

    // The limit keeps SufixosManejo within its bounds and gives the four lists filled below one
    // entry for each step up to IATF.
    if (manejo <= static_cast<int>(M::tmIatf)) {
        const QString sufixo = QLatin1String(SufixosManejo[manejo]);
        // Closes a half-filled row, so that the two day counters start at the left and stand side
        // by side.
        if (coluna != 0) {
            coluna = 0;
            ++linha;
        }
        auto* mais = edit(QStringLiteral("edtDiaMais") + sufixo);
        auto* menos = edit(QStringLiteral("edtDiaMenos") + sufixo);
        // The counters are derived from the phase's dates in CarregaDadosManejos and are not read
        // back by LeControles.
        mais->setReadOnly(true);
        menos->setReadOnly(true);
        adiciona(QStringLiteral("Dia +"), mais);
        adiciona(QStringLiteral("Dias p/ IATF"), menos);
        // The index in these lists is the step's ordinal only because the pages are built in
        // ascending order.
        edtDiaMais.append(mais);
        edtDiaMenos.append(menos);
        auto* escore = edit(QStringLiteral("edtEscore%1").arg(manejo + 1));
        auto* ciclicidade = new QComboBox(aba);
        ciclicidade->setObjectName(QStringLiteral("cbbCiclicidade%1").arg(manejo + 1));
        // The index is what is exchanged with RetornaCodigoSimNao and RetornaSimNao, so these
        // items cannot be reordered on their own.
        ciclicidade->addItems({QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("N/I")});
        ciclicidade->setCurrentIndex(-1);
        QLabel* lblEscore = adiciona(QStringLiteral("Escore"), escore);
        QLabel* lblCiclicidade = adiciona(QStringLiteral("Ciclicidade"), ciclicidade);
        // Replaces the name adiciona derived from the control: "lbledtEscore3" becomes
        // "lblEscore3", the name the per-cow constructor searches for.
        lblEscore->setObjectName(QStringLiteral("lblEscore%1").arg(manejo + 1));
        lblCiclicidade->setObjectName(QStringLiteral("lblCiclicidade%1").arg(manejo + 1));
        // Shown only for one cow (per-cow mode).
        for (QWidget* w : {static_cast<QWidget*>(escore), static_cast<QWidget*>(ciclicidade),
                           static_cast<QWidget*>(lblEscore), static_cast<QWidget*>(lblCiclicidade)})
            w->setVisible(false);
        edtEscore.append(escore);
        cbbCiclicidade.append(ciclicidade);
    }
    // An empty row below the fields takes the spare height, so the fields stay together at the
    // top.
    grade->setRowStretch(linha + 1, 1);
    grade->setColumnStretch(4, 1);

    // The step dates are the phase's: shown, not changed here.
    for (TframeData* f : aba->findChildren<TframeData*>())
        if (f != frameDataImplantePrecoce && f != frameDataLibTouroIATF)
            f->HabilitaData(false);
    return aba;
}

// Must run before CarregaDadosManejos, which selects keys in these lists. The list of "Partida" is
// not filled here because it depends on the chosen "Reprodutor".
void TfrmPopupExecutaManejos::CarregaListasManejo()
{
    PreencheProdutos(*cbProdutoImplante, m_conexao, QStringLiteral("IMPLANTE"));
    PreencheProdutos(*cbEstrogenioImplante, m_conexao, QStringLiteral("ESTROGENIO"));
    PreencheProdutos(*cbProdutoLuteolise1, m_conexao, QStringLiteral("LUTEOLISE"));
    PreencheProdutos(*cbProdutoLuteolise2, m_conexao, QStringLiteral("LUTEOLISE"));
    PreencheProdutos(*cbProdutoEstimuloDes, m_conexao, QStringLiteral("DESENVFOLICULAR"));
    PreencheProdutos(*cbProdutoEstimuloOvu, m_conexao, QStringLiteral("ESTIMULOOVULATORIO"));
    PreencheReprodutores(*frameReprodutorIATF->ComboEditavel, m_conexao);
    // The four person lists come from the same function and differ in the profile number, so a
    // person may appear in one and not in another.
    PreenchePessoasPerfil(*FrameResponsavelImplante->ComboEditavel, m_conexao, 2);
    PreenchePessoasPerfil(*frameResponsavelRetirada->ComboEditavel, m_conexao, 3);
    PreenchePessoasPerfil(*frameInseminadorIATF->ComboEditavel, m_conexao, 4);
    PreenchePessoasPerfil(*frameTecnicoIATF->ComboEditavel, m_conexao, 5);
}

// Copies the phase's values into the controls of all pages, whichever step is chosen later. A
// column absent from the map acts as a null value: empty text, nothing selected, check off.
void TfrmPopupExecutaManejos::CarregaDadosManejos()
{
    const QVariantMap& f = m_fase;
    auto texto = [&](const char* c) { return f.value(QLatin1String(c)).toString(); };
    auto valor = [&](const char* c) { return f.value(QLatin1String(c)); };

    const std::pair<TframeData*, const char*> datas[] = {
        {frameDataImplante, "DTIMPLANTE"},           {frameDataLuteolise1, "DTLUTEOLISE1"},
        {frameDataLuteolise2, "DTLUTEOLISE2"},       {frameDataEstimuloDes, "DTESTIMULODESENVOLVIMENTO"},
        {frameDataEstimuloOvu, "DTESTIMULOOVULATORIO"}, {frameDataRetirada, "DTRETIRADA"},
        {frameDataIATF, "DTIATF"},                   {frameDataLibTouroIATF, "DTLIBERACAOTOUROIATF"},
        {frameDataImplantePrecoce, "DTIMPLANTEPRECOCE"}};
    for (const auto& [frame, coluna] : datas) {
        // A missing date leaves the edit empty rather than showing the text of an invalid date.
        const QDate d = DataDe(valor(coluna));
        frame->edtData->setText(d.isValid() ? FormatoBR::Data(d) : QString());
    }

    SelecionaChave(cbProdutoImplante, valor("CDPRODUTOIMPLANTE"));
    SelecionaChave(cbEstrogenioImplante, valor("CDESTROGENIOIMPLANTE"));
    edtDoseEstrogenio->setText(TextoDecimal(valor("DOSEESTROGENIO")));
    edtHoraImplante->setText(texto("HRIMPLANTE"));
    SelecionaChave(FrameResponsavelImplante->ComboEditavel, valor("CDRESPONSAVELIMPLANTE"));
    SelecionaCodigo(grpUsoImplante, CodigosUsoImplante(), texto("USOIMPLANTE"));

    SelecionaChave(cbProdutoLuteolise1, valor("CDPRODUTOLUTEOLISE1"));
    edtDoseLuteolise1->setText(TextoDecimal(valor("DOSELUTEOLISE1")));
    SelecionaChave(cbProdutoLuteolise2, valor("CDPRODUTOLUTEOLISE2"));
    edtDoseLuteolise2->setText(TextoDecimal(valor("DOSELUTEOLISE2")));

    SelecionaChave(cbProdutoEstimuloDes, valor("CDPRODUTOESTIMULODES"));
    edtDoseEstimuloDes->setText(TextoDecimal(valor("DOSEESTIMULODESENVOLVIMENTO")));
    // The order decides contradictory data: the handlers are already connected, so if both ECG and
    // "Nenhum" are stored as 1, checking "Nenhum" last clears ECG.
    chkECGEstimuloDes->setChecked(valor("ECGESTIMULODESENVOLVIMENTO").toInt() != 0);
    chkRBEstimuloDes->setChecked(valor("RBESTIMULODESENVOLVIMENTO").toInt() != 0);
    chkNenhumEstimuloDes->setChecked(valor("NENHUMESTIMULODESENVOLVIMENTO").toInt() != 0);

    SelecionaChave(cbProdutoEstimuloOvu, valor("CDPRODUTOESTIMULOOVULATORIO"));
    edtDoseEstimuloOvu->setText(TextoDecimal(valor("DOSEESTIMULOOVULATORIO")));

    edtHoraRetirada->setText(texto("HRRETIRADA"));
    SelecionaChave(frameResponsavelRetirada->ComboEditavel, valor("CDRESPONSAVELRETIRADA"));
    SelecionaCodigo(grpStatusRetirada, CodigosStatusRetirada(), texto("STATUSIMPLANTERETIRADA"));

    SelecionaChave(frameReprodutorIATF->ComboEditavel, valor("CDREPRODUTORIATF"));
    // Called directly because a null key changes nothing in the combo and so fires no signal. It
    // must stand before the next selection, which needs the entries of this "Reprodutor" in the
    // list.
    PreenchePartidasReprodutor(*framePartidaIATF->ComboEditavel, m_conexao,
                               ChaveSelecionada(*frameReprodutorIATF->ComboEditavel));
    SelecionaChave(framePartidaIATF->ComboEditavel, valor("CDPARTIDASEMENIATF"));
    SelecionaChave(frameInseminadorIATF->ComboEditavel, valor("CDINSEMINADORIATF"));
    SelecionaChave(frameTecnicoIATF->ComboEditavel, valor("CDTECNICOIATF"));
    edtHrIATF->setText(texto("HRIATF"));
    edtTemperaturaIATF->setText(TextoDecimal(valor("TEMPERATURARETALIATF")));
    // The map's keys are the column names, so one loop serves every check of this page.
    for (auto it = checksIATF.constBegin(); it != checksIATF.constEnd(); ++it)
        it.value()->setChecked(f.value(it.key()).toInt() != 0);

    SelecionaCodigo(grpUsoImplantePrecoce, CodigosUsoImplante(), texto("USOIMPLANTEPRECOCE"));

    // Day counters: after the implant and before the insemination.
    const QDate implante = DataDe(valor("DTIMPLANTE"));
    const QDate iatf = DataDe(valor("DTIATF"));
    // In step order, parallel to edtDiaMais and edtDiaMenos: the loop uses one index for all
    // three.
    const char* const colunasData[] = {"DTIMPLANTE", "DTLUTEOLISE1", "DTLUTEOLISE2", "DTESTIMULODESENVOLVIMENTO",
                                       "DTESTIMULOOVULATORIO", "DTRETIRADA", "DTIATF"};
    for (int m = 0; m < edtDiaMais.size(); ++m) {
        const QDate d = DataDe(valor(colunasData[m]));
        // A step without a date keeps both counters empty; a zero would read as the same day.
        if (!d.isValid())
            continue;
        // With the implant on the 1st, a step on the 9th and IATF on the 11th of one month, the
        // step shows 8 in "Dia +" and 2 in "Dias p/ IATF". A step dated before the implant shows a
        // negative number, and without an implant date the field stays empty.
        if (m == 0)
            edtDiaMais[m]->setText(QStringLiteral("0"));
        else if (implante.isValid())
            edtDiaMais[m]->setText(QString::number(implante.daysTo(d)));
        // The mirror case: IATF is its own reference and shows 0, and without its date the other
        // steps have no count of days left.
        if (m == static_cast<int>(M::tmIatf))
            edtDiaMenos[m]->setText(QStringLiteral("0"));
        else if (iatf.isValid())
            edtDiaMenos[m]->setText(QString::number(d.daysTo(iatf)));
    }
}

// Runs for the user's choice and also while the screen loads. The refill concerns the whole list,
// so a "Partida" has to be selected after the "Reprodutor", not before.
void TfrmPopupExecutaManejos::ReprodutorAlterado()
{
    PreenchePartidasReprodutor(*framePartidaIATF->ComboEditavel, m_conexao,
                               ChaveSelecionada(*frameReprodutorIATF->ComboEditavel));
}

// Accepts a step only if the phase holds a date for it; otherwise the combo goes back and the page
// shown stays as it was. An index of -1 means no item and is ignored.
void TfrmPopupExecutaManejos::ManejoEscolhido(int indice)
{
    if (indice < 0)
        return;
    const M manejo = static_cast<M>(indice);
    if (!DataDe(m_fase.value(ColunaDataManejo(manejo))).isValid()) {
        ExibeMensagem(QStringLiteral("A data do manejo \"%1\" não foi informada.\rPara realizar este manejo será "
                                     "necessário informá-la no lançamento dos dados do lote.")
                          .arg(cbbManejoSelecionado->itemText(indice)));
        // Putting back the last accepted index changes the combo again; unblocked, it would
        // re-enter this slot.
        const QSignalBlocker bloqueio(cbbManejoSelecionado);
        cbbManejoSelecionado->setCurrentIndex(m_indiceUltimoManejo);
        return;
    }
    // The step and its index are set together, and only after the date check, because
    // ExibeAbaManejo reads the index and the write uses the step.
    m_manejo = manejo;
    m_indiceUltimoManejo = indice;
    ExibeAbaManejo();
}

// Shows the page for m_indiceUltimoManejo, not for the combo's index, which allows the per-cow
// constructor to call it directly. A negative index hides both the page and the title.
void TfrmPopupExecutaManejos::ExibeAbaManejo()
{
    const int indice = m_indiceUltimoManejo;
    const bool escolhido = indice >= 0;
    if (escolhido)
        pgcManejos->setCurrentIndex(indice);
    pgcManejos->setVisible(escolhido);
    lblTitulo->setVisible(escolhido);
    lblTitulo->setText(escolhido ? pgcManejos->tabText(indice) : QString());
    // The required fields are grouped by step under 10 plus the index: 11 for "Luteólise 1".
    // ValidaManejo must pass the same number, or the fields coloured would not be the ones
    // checked.
    if (escolhido)
        m_validaCampoObrigatorio->AlterarCorComponentes(10 + indice);
}

// Stops at the first failure and goes from the cheap checks on the screen to the one that uses the
// connection. The button does nothing more when this returns false.
bool TfrmPopupExecutaManejos::ValidaManejo()
{
    if (m_indiceUltimoManejo < 0 || m_manejo == M::tmNenhum) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG181")));
        cbbManejoSelecionado->setFocus();
        return false;
    }
    const int ordinal = static_cast<int>(m_manejo);
    if (!m_validaCampoObrigatorio->Validar(10 + ordinal))
        return false;
    // The early implant has no entry in edtEscore, so at(ordinal) would be out of range for it.
    if (m_porMatriz && m_manejo != M::tmImplantePrecoce) {
        const QString escore = edtEscore.at(ordinal)->text().trimmed();
        // A blank score is accepted. Text that cannot be read as a number is passed on as 0,
        // leaving ValidaEscore to decide on it.
        if (!escore.isEmpty() && !ValidaEscore(FormatoBR::LeNumero(escore).value_or(0)))
            return false;
    }
    // The set holds just the current step, and the check covers all the cows the screen was opened
    // for.
    return VerificaManejosRealizados(m_conexao, TTipoManejoSet{m_manejo}, m_chaves);
}

// Reads the controls of all pages back into m_fase, not just the visible one; the step's own
// values are picked out later by ValoresExecucaoManejo. After a refused write m_fase keeps what
// the user entered.
void TfrmPopupExecutaManejos::LeControles()
{
    QVariantMap& f = m_fase;
    auto poe = [&](const char* coluna, const QVariant& valor) { f.insert(QLatin1String(coluna), valor); };
    poe("CDPRODUTOIMPLANTE", ChaveOuNulo(cbProdutoImplante));
    poe("CDESTROGENIOIMPLANTE", ChaveOuNulo(cbEstrogenioImplante));
    poe("DOSEESTROGENIO", NumeroOuTexto(edtDoseEstrogenio));
    // The hours go in as typed, so a blank one is an empty text, unlike the doses, which become
    // null.
    poe("HRIMPLANTE", edtHoraImplante->text());
    poe("CDRESPONSAVELIMPLANTE", ChaveOuNulo(FrameResponsavelImplante->ComboEditavel));
    // Without a checked button the stored code is an empty text.
    poe("USOIMPLANTE", CodigoSelecionado(grpUsoImplante, CodigosUsoImplante()));
    poe("CDPRODUTOLUTEOLISE1", ChaveOuNulo(cbProdutoLuteolise1));
    poe("DOSELUTEOLISE1", NumeroOuTexto(edtDoseLuteolise1));
    poe("CDPRODUTOLUTEOLISE2", ChaveOuNulo(cbProdutoLuteolise2));
    poe("DOSELUTEOLISE2", NumeroOuTexto(edtDoseLuteolise2));
    poe("CDPRODUTOESTIMULODES", ChaveOuNulo(cbProdutoEstimuloDes));
    poe("DOSEESTIMULODESENVOLVIMENTO", NumeroOuTexto(edtDoseEstimuloDes));
    poe("ECGESTIMULODESENVOLVIMENTO", chkECGEstimuloDes->isChecked() ? 1 : 0);
    poe("RBESTIMULODESENVOLVIMENTO", chkRBEstimuloDes->isChecked() ? 1 : 0);
    poe("CDPRODUTOESTIMULOOVULATORIO", ChaveOuNulo(cbProdutoEstimuloOvu));
    poe("DOSEESTIMULOOVULATORIO", NumeroOuTexto(edtDoseEstimuloOvu));
    poe("HRRETIRADA", edtHoraRetirada->text());
    poe("CDRESPONSAVELRETIRADA", ChaveOuNulo(frameResponsavelRetirada->ComboEditavel));
    poe("STATUSIMPLANTERETIRADA", CodigoSelecionado(grpStatusRetirada, CodigosStatusRetirada()));
    poe("CDREPRODUTORIATF", ChaveOuNulo(frameReprodutorIATF->ComboEditavel));
    poe("CDPARTIDASEMENIATF", ChaveOuNulo(framePartidaIATF->ComboEditavel));
    poe("CDINSEMINADORIATF", ChaveOuNulo(frameInseminadorIATF->ComboEditavel));
    poe("CDTECNICOIATF", ChaveOuNulo(frameTecnicoIATF->ComboEditavel));
    poe("HRIATF", edtHrIATF->text());
    poe("TEMPERATURARETALIATF", NumeroOuTexto(edtTemperaturaIATF));
    // This date and the early implant's are the two read back, being the ones MontaAba leaves
    // editable; the other dates in m_fase keep the values the screen was opened with.
    const QDate libTouro = frameDataLibTouroIATF->GetData();
    poe("DTLIBERACAOTOUROIATF", libTouro.isValid() ? QVariant(libTouro) : QVariant());
    for (auto it = checksIATF.constBegin(); it != checksIATF.constEnd(); ++it)
        f.insert(it.key(), it.value()->isChecked() ? 1 : 0);
    const QDate precoce = frameDataImplantePrecoce->GetData();
    poe("DTIMPLANTEPRECOCE", precoce.isValid() ? QVariant(precoce) : QVariant());
    poe("USOIMPLANTEPRECOCE", CodigoSelecionado(grpUsoImplantePrecoce, CodigosUsoImplante()));
}

// Checks, asks, reads the controls and only then starts the work. Each return before
// Trabalhos()->Inicia() leaves the screen open and usable.
void TfrmPopupExecutaManejos::btnExecutaManejoClick()
{
    // The first test ignores a click while a write is already pending or running.
    if (Gravando() || !ValidaManejo())
        return;
    const QString pergunta =
        m_porMatriz ? QStringLiteral("Confirma execução do manejo \"%1\" para a matriz selecionada?").arg(NomeManejo(m_manejo))
                    : RetornaMensagem(QStringLiteral("MSG184"));
    // "Não" is the preselected answer, and anything other than "Sim" ends here, before m_fase is
    // changed.
    if (ExibeMensagem(pergunta, TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
        return;

    // Everything the write needs is read here, on this thread.
    LeControles();
    try {
        TDadosPorMatriz porMatriz;
        const int ordinal = static_cast<int>(m_manejo);
        // The size test leaves out the early implant, which has no score or cyclicity; its
        // structure is then passed on with its default content.
        if (m_porMatriz && ordinal < edtEscore.size()) {
            porMatriz.Escore = edtEscore.at(ordinal)->text();
            porMatriz.Ciclicidade = RetornaSimNao(cbbCiclicidade.at(ordinal)->currentIndex());
        }
        // The null pointer tells the function that there are no per-cow values. The result is kept
        // in a member because the write starts later, from the timer.
        m_valores = ValoresExecucaoManejo(m_manejo, m_fase, m_porMatriz ? &porMatriz : nullptr);
    } catch (const ExcecaoSistema& falha) {
        // The values are prepared before the busy state begins, so a refusal here needs neither
        // Termina nor a cursor to restore.
        ExibeAviso(falha.Mensagem());
        return;
    }
    // Inicia and the wait cursor have their counterparts in FinalizaGravacao. Override cursors are
    // stacked in Qt, so a start without its end would leave the wait cursor on.
    Trabalhos()->Inicia();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The write begins when the interval has passed, with control back in the event loop
    // meanwhile.
    tmrDisparaThreadGravacao->start();
}

// The values and keys are captured by value, so the task does not reach into the screen's members.
// The connection used inside is the one handed to the lambda, whose parameter hides nothing of the
// kind: m_conexao is passed to Inicia only.
void TfrmPopupExecutaManejos::Grava()
{
    const QVariantMap valores = m_valores;
    const TListaChaves chaves = m_chaves;
    m_gravacao->Inicia(m_conexao, [valores, chaves](Conexao& conexao) { GravaManejo(conexao, valores, chaves); });
}

// Reached on success and on failure alike, so the busy state and the cursor are undone first,
// before a message opens.
void TfrmPopupExecutaManejos::FinalizaGravacao(bool sucesso, const QString& erro)
{
    Trabalhos()->Termina();
    QApplication::restoreOverrideCursor();
    // On failure the screen stays open with the user's entries, and the button can be used again.
    if (!sucesso) {
        ExibeAviso(erro);
        return;
    }
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG180")));
    // The qualified call goes straight to QDialog's version and bypasses any override of accept.
    // The caller gets OK only on this path, after a successful write.
    QDialog::accept();
}

// Hands the screen's connection and cows to the free function of the same name. The leading :: is
// needed because this method hides that function. It runs directly in the caller's thread, without
// the wait frame or the timer.
void TfrmPopupExecutaManejos::LimpaManejos(TTipoManejoSet manejos)
{
    ::LimpaManejos(m_conexao, manejos, m_chaves);
}

// Answers from the screen's busy state rather than from m_gravacao, which has not been started yet
// while the timer is waiting.
bool TfrmPopupExecutaManejos::Gravando() const
{
    return Ocupado();
}

// Sets the wait between the confirmation and the start of the write. With 0 the timer fires as
// soon as the event loop gets to it, still not inside the click.
void TfrmPopupExecutaManejos::DefineIntervaloDisparo(int ms)
{
    tmrDisparaThreadGravacao->setInterval(ms);
}

// Runs at every showing, after the constructors, so the formatting also covers the fields made
// visible by per-cow mode.
void TfrmPopupExecutaManejos::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), -1);
    FormataComponentes(this);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    btnExecutaManejo->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
    // In per-cow mode the combo is disabled and could not take the focus.
    if (cbbManejoSelecionado->isEnabled())
        cbbManejoSelecionado->setFocus();
}
