/*
 * Builds a fixed-size modal box whose buttons each carry an option value, and returns the one
 * clicked. The caller sets the label and calls AddButton per option, which recomputes the whole
 * row and the width, then calls Exibe. BotaoClick stores the choice in BotaoSelecionado before
 * closing, and Exibe reads it after exec. A file-level pointer names the box on display for the
 * duration of Exibe.
 */
#include "TfrmMensagens.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
TfrmMensagens* g_emExibicao = nullptr;
} // namespace

TfrmMensagens* TfrmMensagens::EmExibicao() { return g_emExibicao; }

TEnumOpcoesBotaoCustomizado TfrmMensagens::Exibe()
{
    TfrmMensagens* anterior = g_emExibicao;
    g_emExibicao = this;
    // The destructor puts the earlier pointer back even if exec throws, so a box opened from
    // within another leaves the outer one as EmExibicao.
    struct Restaura {
        TfrmMensagens* anterior;
        ~Restaura() { g_emExibicao = anterior; }
    } restaura{anterior};
    exec();
    return BotaoSelecionado;
}

namespace {

constexpr int AlturaCliente = 131;
constexpr int TopoBotoes = 96;
constexpr int AlturaBotao = 26;
constexpr int Margem = 16;

} // namespace

TfrmMensagens::TfrmMensagens(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMensagens"));
    setWindowTitle(QStringLiteral("Confirmação"));
    setModal(true);
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setWordWrap(true);
    lblMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont fonte = lblMensagem->font();
    fonte.setPixelSize(15);
    lblMensagem->setFont(fonte);
    setFixedSize(400, AlturaCliente);
    BotaoSelecionado = obcNenhum;
}

TfrmMensagens::~TfrmMensagens()
{
    // Empties the list only; the buttons are children of the dialog and are deleted by it.
    ListBotoes.clear();
}

void TfrmMensagens::AddButton(TEnumOpcoesBotaoCustomizado ABotao, const QString& ACaption)
{
    auto* botao = new QPushButton(ACaption, this);
    botao->setObjectName(QStringLiteral("btnOpcao%1").arg(static_cast<int>(ABotao)));
    botao->setProperty("Tag", static_cast<int>(ABotao));
    // Stops the dialog from picking a button as the default for Enter.
    botao->setAutoDefault(false);
    ListBotoes.append(botao);

    // For the captions "Sim" and "Cancelar" the buttons are 8*3+30 = 54 and 8*8+30 = 94 wide, at x
    // 16 and 16+54+16 = 86. The box becomes 60+54+94+16 = 224 wide.
    int largura = 60;
    QPushButton* anterior = nullptr;
    for (QPushButton* atual : ListBotoes) {
        const int larguraBotao = 8 * static_cast<int>(atual->text().size()) + 30;
        largura += larguraBotao;
        const int x = anterior ? anterior->x() + anterior->width() + Margem : Margem;
        atual->setGeometry(x, TopoBotoes, larguraBotao, AlturaBotao);
        // Each AddButton passes over the earlier buttons again; without this their clicks would be
        // connected once more every time.
        disconnect(atual, &QPushButton::clicked, this, nullptr);
        connect(atual, &QPushButton::clicked, this, &TfrmMensagens::BotaoClick);
        anterior = atual;
    }
    largura += Margem;
    setFixedSize(largura, AlturaCliente);
}

void TfrmMensagens::BotaoClick()
{
    if (auto* botao = qobject_cast<QPushButton*>(sender()))
        BotaoSelecionado = static_cast<TEnumOpcoesBotaoCustomizado>(botao->property("Tag").toInt());
    accept();
}

void TfrmMensagens::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        // Cleared before closing, so Escape answers obcNenhum whatever was stored before.
        BotaoSelecionado = obcNenhum;
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmMensagens::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        // The frame geometry includes the title bar, so the whole window is centred.
        QRect area = frameGeometry();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

void TfrmMensagens::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The label runs from y 8 to 8+84 = 92, leaving 4 pixels above the buttons at 96.
    lblMensagem->setGeometry(Margem, 8, qMax(0, width() - 2 * Margem), TopoBotoes - 12);
}
