/*
 * Builds the grid of choosers and value controls and keeps the two linked. Campos holds the
 * choosers in row order and m_editores maps a chooser to its value control; grid rows and tab
 * order are worked out from these two. A control placed by PoeEditor has no set place in the tab
 * chain until DefineOrdemTabulacao runs again. The boxes opened on leaving are wrapped in
 * PausaTemporizadores() and Retoma().
 */
#include "TfrmPopupAlteracaoColetiva.h"

#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmPopupAlteracaoColetiva::TfrmPopupAlteracaoColetiva(QWidget* parent, const TDescricaoAlteracaoColetiva& descricao)
    : TfrmPopup(parent), m_quantidadeItens(descricao.QuantidadeItens), m_largura(descricao.Largura),
      m_tabulaBotoes(descricao.TabulaBotoes)
{
    StatusBar1 = MontaTelaComCabecalho(*this, descricao.Nome, descricao.Titulo);
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 10, 16, 0);

    m_grade = new QGridLayout;
    m_grade->setHorizontalSpacing(12);
    auto* label1 = new QLabel(QStringLiteral("ITEM"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_rotuloValor = new QLabel(QStringLiteral("VALOR"), this);
    m_rotuloValor->setObjectName(descricao.NomeRotuloValor);
    m_grade->addWidget(label1, 0, 1);
    m_grade->addWidget(m_rotuloValor, 0, 2);
    // Grid row 0 holds the captions, so chooser i sits in row i. Label1 is taken by "ITEM", and
    // the row labels are numbered i + 2: row 1 gets "Item 01", Label3 and Campo1.
    for (int i = 1; i <= m_quantidadeItens; ++i) {
        auto* rotulo = new QLabel(QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), this);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        auto* campo = new TComboBoxDigitavel(this);
        campo->setObjectName(QStringLiteral("Campo%1").arg(i));
        campo->addItems(descricao.Itens);
        // Adding items to an empty combo box selects the first one; -1 makes the row start with
        // nothing chosen.
        campo->setCurrentIndex(-1);
        campo->setFixedWidth(m_largura);
        if (descricao.SemItemEmBranco)
            campo->setProperty("semItemEmBranco", true);
        m_grade->addWidget(rotulo, i, 0);
        m_grade->addWidget(campo, i, 1);
        m_grade->setRowMinimumHeight(i, 34);
        Campos.append(campo);
    }
    // Reserves the value column while no editor exists, so the layout does not shift when the
    // first one appears.
    m_grade->setColumnMinimumWidth(2, m_largura);
    m_grade->setRowStretch(m_quantidadeItens + 1, 1);
    corpo->addLayout(m_grade);

    lblInf = new QLabel(this);
    lblInf->setObjectName(QStringLiteral("lblInf"));
    lblInf->setWordWrap(true);
    lblInf->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    corpo->addWidget(lblInf, 1);
    coluna->addLayout(corpo, 1);

    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(16, 0, 16, 0);
    rodape->addStretch(1);
    btnVoltar = new QPushButton(descricao.TextoVoltar, this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnGravar = new QPushButton(descricao.TextoGravar, this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(descricao.TextoCancelar, this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnVoltar, btnGravar, btnCancelar}) {
        b->setAutoDefault(false);
        b->setMinimumSize(150, 40);
        rodape->addWidget(b);
    }
    coluna->addLayout(rodape);

    fraAguarde = new TfraAguarde(this);
    fraAguarde->setObjectName(QStringLiteral("fraAguarde"));
    // From the check to the write's end: the wait frame over the popup, which refuses to close.
    CriaTrabalhos(fraAguarde);
    // Return then follows the same focus chain that DefineOrdemTabulacao sets.
    DefineAvancaComEnter(true);

    connect(btnVoltar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetiva::SaiSemPerguntar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetiva::reject);
    // The header's arrow leaves like "Voltar", without the question.
    disconnect(StatusBar1, nullptr, this, nullptr);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, btnVoltar, &QPushButton::click);
    DefineOrdemTabulacao();
}

TfrmPopupAlteracaoColetiva::~TfrmPopupAlteracaoColetiva() = default;

// `editor` must be a new widget: if it were the chooser's current one, RetiraEditor would hide it
// and schedule its deletion. The chooser must be in Campos, since its index gives the row: Campo3
// has index 2, so its editor goes to row 3, named ValorCampo3.
void TfrmPopupAlteracaoColetiva::PoeEditor(TComboBoxDigitavel* chooser, QWidget* editor)
{
    editor->setObjectName(QStringLiteral("Valor") + chooser->objectName());
    editor->setFixedWidth(chooser->width() > 0 ? chooser->width() : m_largura);
    RetiraEditor(chooser);
    m_editores.insert(chooser, editor);
    m_grade->addWidget(editor, int(Campos.indexOf(chooser)) + 1, 2);
    editor->show();
}

// take() removes the entry and returns null when there is none, so a second call does nothing. The
// name is cleared because the old widget lives on until the event loop deletes it, and a search by
// name could find it instead of its successor.
void TfrmPopupAlteracaoColetiva::RetiraEditor(TComboBoxDigitavel* chooser)
{
    if (QWidget* anterior = m_editores.take(chooser)) {
        anterior->setObjectName(QString());
        anterior->hide();
        anterior->deleteLater();
    }
}

// Links each control to the one before it. If only Campo1 has an editor, the chain is Campo1,
// ValorCampo1, Campo2 and so on. The buttons then follow as Gravar, Cancelar, Voltar, which is not
// their order on screen.
void TfrmPopupAlteracaoColetiva::DefineOrdemTabulacao()
{
    QWidget* anterior = nullptr;
    for (TComboBoxDigitavel* c : std::as_const(Campos)) {
        if (anterior)
            setTabOrder(anterior, c);
        anterior = c;
        if (QWidget* editor = m_editores.value(c)) {
            setTabOrder(anterior, editor);
            anterior = editor;
        }
    }
    if (!m_tabulaBotoes)
        return;
    for (QPushButton* b : {btnGravar, btnCancelar, btnVoltar})
        if (b && anterior) {
            setTabOrder(anterior, b);
            anterior = b;
        }
}

void TfrmPopupAlteracaoColetiva::Retoma(const QList<QTimer*>& temporizadores)
{
    // start() counts the whole interval again, not what was left when the timer stopped.
    for (QTimer* t : temporizadores)
        t->start();
}

bool TfrmPopupAlteracaoColetiva::RecusaSaida()
{
    if (!Ocupado())
        return false;
    // Like every box of this popup, the refusal stops the typing timers while it is open.
    const QList<QTimer*> parados = PausaTemporizadores();
    // The result is not used: the refusal was decided above and holds even if the job ends while
    // the box is open.
    TfrmPopup::RecusaSaida();
    Retoma(parados);
    return true;
}

bool TfrmPopupAlteracaoColetiva::ConfirmaSaida()
{
    // Any answer but Sim keeps the popup open, so the timers have to restart after the box.
    const QList<QTimer*> parados = PausaTemporizadores();
    const bool sai = ExibeMensagem(RetornaMensagem(QStringLiteral("MSG1")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                                   TBotaoMensagem::Nao)
                     == TBotaoMensagem::Sim;
    Retoma(parados);
    return sai;
}

void TfrmPopupAlteracaoColetiva::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), -1);
    FormataComponentes(this);
    PadronizaFontes(this);
    // The number of rows fills the argument of MSG177.
    lblInf->setText(TextoParaExibicao(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG177")),
                                                         {QString::number(m_quantidadeItens)})));
    const TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnGravar->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
}
