#include "TfrmPopupAlteracaoColetivaDG.h"

#include "batches/popups/TGravacaoSegundoPlano.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace AlteracaoColetivaDG;
using I = TEnumItemDG;

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

const char* PropriedadeItem = "itemDG";

void Preenche(QComboBox& combo, const QList<QPair<int, QString>>& itens)
{
    for (const auto& [codigo, texto] : itens)
        combo.addItem(texto, codigo);
    combo.setCurrentIndex(-1);
}

} // namespace

TfrmPopupAlteracaoColetivaDG::TfrmPopupAlteracaoColetivaDG(Conexao& conexao, const TContextoGravacaoDG& contexto,
                                                           QList<TDiagnostico> diagnosticos, const TListasDG& listas,
                                                           QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao), m_contexto(contexto),
      m_diagnosticos(std::move(diagnosticos)), m_listas(listas)
{
    StatusBar1 = MontaTelaComCabecalho(*this, S("frmPopupAlteracaoColetivaDG"),
                                       RetornaMensagem(S("Alterações coletivas do diagnóstico")));
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 10, 16, 0);

    m_grade = new QGridLayout;
    m_grade->setHorizontalSpacing(12);
    auto* label1 = new QLabel(S("ITEM"), this);
    label1->setObjectName(S("Label1"));
    auto* label2 = new QLabel(S("VALOR"), this);
    label2->setObjectName(S("Label2"));
    m_grade->addWidget(label1, 0, 1);
    m_grade->addWidget(label2, 0, 2);
    QStringList legendas;
    for (const TItemAlteravelDG& item : Itens())
        legendas.append(RetornaMensagem(item.Legenda));
    for (int i = 1; i <= QuantidadeItens; ++i) {
        auto* rotulo = new QLabel(S("Item %1").arg(i, 2, 10, QLatin1Char('0')), this);
        rotulo->setObjectName(S("Label%1").arg(i + 2));
        auto* campo = new TComboBoxDigitavel(this);
        campo->setObjectName(S("Campo%1").arg(i));
        campo->addItems(legendas);
        campo->setCurrentIndex(-1);
        campo->setFixedWidth(300);
        // An item is chosen or changed, never cleared by a blank one: a row of the list is an item.
        campo->setProperty("semItemEmBranco", true);
        m_grade->addWidget(rotulo, i, 0);
        m_grade->addWidget(campo, i, 1);
        m_grade->setRowMinimumHeight(i, 34);
        Campos.append(campo);
        connect(campo, &QComboBox::currentIndexChanged, this, [this, campo] { CampoAlterado(campo); });
    }
    m_grade->setColumnMinimumWidth(2, 300);
    m_grade->setRowStretch(QuantidadeItens + 1, 1);
    corpo->addLayout(m_grade);

    lblInf = new QLabel(this);
    lblInf->setObjectName(S("lblInf"));
    lblInf->setWordWrap(true);
    lblInf->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    corpo->addWidget(lblInf, 1);
    coluna->addLayout(corpo, 1);

    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(16, 0, 16, 0);
    rodape->addStretch(1);
    btnVoltar = new QPushButton(RetornaMensagem(S("Voltar")), this);
    btnVoltar->setObjectName(S("btnVoltar"));
    btnGravar = new QPushButton(RetornaMensagem(S("Gravar")), this);
    btnGravar->setObjectName(S("btnGravar"));
    btnCancelar = new QPushButton(RetornaMensagem(S("Cancelar")), this);
    btnCancelar->setObjectName(S("btnCancelar"));
    for (QPushButton* b : {btnVoltar, btnGravar, btnCancelar}) {
        b->setAutoDefault(false);
        b->setMinimumSize(150, 40);
        rodape->addWidget(b);
    }
    coluna->addLayout(rodape);

    fraAguarde = new TfraAguarde(this);
    fraAguarde->setObjectName(S("fraAguarde"));
    CriaTrabalhos(fraAguarde);
    DefineAvancaComEnter(true);
    m_gravacao = new TGravacaoSegundoPlano(this);

    connect(btnVoltar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetivaDG::SaiSemPerguntar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetivaDG::reject);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmPopupAlteracaoColetivaDG::btnGravarClick);
    connect(m_gravacao, &TGravacaoSegundoPlano::Terminou, this, &TfrmPopupAlteracaoColetivaDG::FinalizaGravacao);
    // The header's arrow leaves like "Voltar", without the question.
    disconnect(StatusBar1, nullptr, this, nullptr);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, btnVoltar, &QPushButton::click);
    DefineOrdemTabulacao();
}

TfrmPopupAlteracaoColetivaDG::~TfrmPopupAlteracaoColetivaDG() = default;

int TfrmPopupAlteracaoColetivaDG::AbrePopup(TMetodoAtualizaGridDG atualizaGrid)
{
    AtualizaGridDG = std::move(atualizaGrid);
    return exec();
}

void TfrmPopupAlteracaoColetivaDG::CampoAlterado(TComboBoxDigitavel* chooser)
{
    const int i = chooser->currentIndex();
    if (i < 0 || i >= Itens().size())
        return;
    CriaComponenteValor(chooser, Itens().at(i).Item);
}

QLineEdit* TfrmPopupAlteracaoColetivaDG::CriaEditEscore()
{
    auto* edit = new QLineEdit(this);
    // Digits and the decimal separator only; on leaving, two decimals and the score's rule
    // (an invalid score keeps the focus).
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(S("[%1]*").arg(QRegularExpression::escape(RetornaCaracteresDecimais()))), edit));
    connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QString texto = edit->text().trimmed();
        if (texto.isEmpty())
            return;
        const auto numero = FormatoBR::LeNumero(texto);
        if (!numero)
            return;
        edit->setText(FormatoBR::Numero(*numero, S("#0.00")));
        if (!ValidaEscore(*numero))
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    });
    return edit;
}

void TfrmPopupAlteracaoColetivaDG::CriaComponenteValor(TComboBoxDigitavel* chooser, TEnumItemDG item)
{
    QWidget* editor = nullptr;
    switch (item) {
    case I::DiagnosticoAtual:
    case I::Responsavel: {
        auto* combo = new TComboBoxDigitavel(this);
        Preenche(*combo, item == I::DiagnosticoAtual ? m_listas.Diagnosticos : m_listas.Responsaveis);
        editor = combo;
        break;
    }
    case I::Ciclicidade: {
        auto* combo = new TComboBoxDigitavel(this);
        combo->addItem(S("Sim"), S("S"));
        combo->addItem(S("Não"), S("N"));
        combo->addItem(S("N/I"), S("NI"));
        combo->setCurrentIndex(-1);
        editor = combo;
        break;
    }
    case I::DiasGestacao: {
        auto* edit = new QLineEdit(this);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,4}")), edit));
        editor = edit;
        break;
    }
    case I::Observacao: {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(600);
        editor = edit;
        break;
    }
    case I::EscoreAtual:
        editor = CriaEditEscore();
        break;
    }
    editor->setObjectName(S("Valor") + chooser->objectName());
    editor->setProperty(PropriedadeItem, int(item));
    editor->setFixedWidth(chooser->width() > 0 ? chooser->width() : 300);
    if (QWidget* anterior = m_editores.take(chooser)) {
        anterior->setObjectName(QString());
        anterior->hide();
        anterior->deleteLater();
    }
    m_editores.insert(chooser, editor);
    m_grade->addWidget(editor, int(Campos.indexOf(chooser)) + 1, 2);
    editor->show();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        ProtegeCaracteres(edit);
    DefineOrdemTabulacao();
}

void TfrmPopupAlteracaoColetivaDG::DefineOrdemTabulacao()
{
    QWidget* anterior = nullptr;
    for (TComboBoxDigitavel* c : Campos) {
        if (anterior)
            setTabOrder(anterior, c);
        anterior = c;
        if (QWidget* editor = m_editores.value(c)) {
            setTabOrder(anterior, editor);
            anterior = editor;
        }
    }
    for (QPushButton* b : {btnGravar, btnCancelar, btnVoltar})
        if (b && anterior) {
            setTabOrder(anterior, b);
            anterior = b;
        }
}

TEscolhasDG TfrmPopupAlteracaoColetivaDG::RetornaEscolhas() const
{
    TEscolhasDG e;
    for (TComboBoxDigitavel* c : Campos) {
        QWidget* editor = m_editores.value(c);
        if (c->currentIndex() < 0 || !editor)
            continue;
        const auto item = TEnumItemDG(editor->property(PropriedadeItem).toInt());
        auto* combo = qobject_cast<QComboBox*>(editor);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        const auto numero = [](const QString& texto) { return FormatoBR::LeNumero(texto.trimmed()); };
        switch (item) {
        case I::DiagnosticoAtual:
            // Without a code picked the cows keep theirs.
            if (combo->currentIndex() >= 0)
                e.CdDiagnostico = combo->currentData().toInt();
            break;
        case I::Responsavel:
            e.CdResponsavel = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
            break;
        case I::Ciclicidade:
            e.Ciclicidade = combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
            break;
        case I::DiasGestacao: {
            const auto dias = FormatoBR::LeInteiro(edit->text().trimmed());
            e.DiasGestacao = dias ? int(*dias) : 0;
            break;
        }
        case I::EscoreAtual:
            e.EscoreAtual = numero(edit->text()).value_or(0);
            break;
        case I::Observacao:
            e.Observacao = edit->text();
            break;
        }
    }
    return e;
}

QList<QTimer*> TfrmPopupAlteracaoColetivaDG::PausaTemporizadores()
{
    // The typing timers stand still while a box is open over the choosers.
    QList<QTimer*> parados;
    for (TComboBoxDigitavel* c : findChildren<TComboBoxDigitavel*>())
        for (QTimer* t : c->findChildren<QTimer*>())
            if (t->isActive()) {
                t->stop();
                parados.append(t);
            }
    return parados;
}

void TfrmPopupAlteracaoColetivaDG::btnGravarClick()
{
    if (Gravando())
        return;
    // A score typed and not yet left is checked as leaving it would.
    for (QWidget* editor : std::as_const(m_editores))
        if (TEnumItemDG(editor->property(PropriedadeItem).toInt()) == I::EscoreAtual) {
            auto* edit = qobject_cast<QLineEdit*>(editor);
            const auto numero = FormatoBR::LeNumero(edit->text().trimmed());
            if (numero && !ValidaEscore(*numero)) {
                edit->setFocus();
                return;
            }
        }
    const TEscolhasDG escolhas = RetornaEscolhas();
    const QList<QTimer*> parados = PausaTemporizadores();
    const std::optional<TDiagnosticosAlterados> alterados = Aplica(escolhas, m_diagnosticos);
    for (QTimer* t : parados)
        t->start();
    if (!alterados) {
        ExibeMensagem(RetornaMensagem(S("MSG119")));
        SaiSemPerguntar();
        return;
    }
    Trabalhos()->Inicia();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_gravados = std::make_shared<QList<TDiagnostico>>();
    auto gravados = m_gravados;
    m_gravacao->Inicia(m_conexao, [contexto = m_contexto, lista = *alterados, gravados](Conexao& c) {
        *gravados = Grava(c, contexto, lista);
    });
}

void TfrmPopupAlteracaoColetivaDG::FinalizaGravacao(bool sucesso, const QString& erro)
{
    Trabalhos()->Termina();
    QApplication::restoreOverrideCursor();
    if (!sucesso) {
        // Nothing was written; the choices stay for another try.
        ExibeAviso(erro);
        return;
    }
    if (AtualizaGridDG)
        AtualizaGridDG(*m_gravados);
    QDialog::accept();
}

bool TfrmPopupAlteracaoColetivaDG::Gravando() const { return Ocupado(); }

bool TfrmPopupAlteracaoColetivaDG::RecusaSaida()
{
    if (!Ocupado())
        return false;
    // Like every box of this popup, the refusal stops the typing timers while it is open.
    const QList<QTimer*> parados = PausaTemporizadores();
    TfrmPopup::RecusaSaida();
    for (QTimer* t : parados)
        t->start();
    return true;
}

bool TfrmPopupAlteracaoColetivaDG::ConfirmaSaida()
{
    const QList<QTimer*> parados = PausaTemporizadores();
    const bool sai = ExibeMensagem(RetornaMensagem(S("MSG1")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                                   TBotaoMensagem::Nao)
                     == TBotaoMensagem::Sim;
    for (QTimer* t : parados)
        t->start();
    return sai;
}

void TfrmPopupAlteracaoColetivaDG::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), -1);
    FormataComponentes(this);
    PadronizaFontes(this);
    lblInf->setText(TextoParaExibicao(
        PreencheArgumentos(RetornaMensagem(S("MSG177")), {QString::number(QuantidadeItens)})));
    const TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnGravar->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
}
