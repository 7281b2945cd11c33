/*
 * Builds a fixed-size login popup and drives it through overridable steps. The constructor creates
 * the controls and connections, while header text, fonts, images and colours are applied on every
 * show. Clicking btnEntrar runs ValidaLogin, whose answer decides whether AposLogin follows;
 * btnCancelar and the header arrow both end in reject().
 */
#include "TfrmLoginPadrao.h"

#include "gui/services/AberturaTelas.h"
#include "gui/services/CoresComponentes.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLoginPadrao::TfrmLoginPadrao(QWidget* parent) : TfrmPopup(parent, TPosicaoPopup::Livre)
{
    DefineAvancaComEnter(true);
    setObjectName(QStringLiteral("frmLoginPadrao"));
    setWindowTitle(QStringLiteral("Autenticação Web"));
    setFixedSize(480, 270);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 14);
    StatusBar1 = new TCabecalhoPadrao(this);
    StatusBar1->imgVoltar->setObjectName(QStringLiteral("imgVoltarCabec"));
    coluna->addWidget(StatusBar1);
    // The arrow shares the cancel handler, so both ways out behave alike.
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmLoginPadrao::btnCancelarClick);

    auto* campos = new QGridLayout;
    campos->setContentsMargins(28, 16, 28, 8);
    campos->setHorizontalSpacing(12);
    campos->setVerticalSpacing(10);
    lblUsuario = new QLabel(QStringLiteral("Usuário"), this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    edtUsuario = new QLineEdit(this);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edt : {edtUsuario, edtSenha})
        edt->setMinimumHeight(32);
    campos->addWidget(lblUsuario, 0, 0);
    campos->addWidget(edtUsuario, 0, 1);
    campos->addWidget(lblSenha, 1, 0);
    campos->addWidget(edtSenha, 1, 1);
    campos->setColumnStretch(1, 1);
    coluna->addLayout(campos);
    coluna->addStretch(1);

    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(28, 0, 28, 0);
    botoes->addStretch(1);
    btnEntrar = new QPushButton(QStringLiteral("Entrar"), this);
    btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnEntrar, btnCancelar}) {
        b->setMinimumSize(140, 44);
        // Auto-default is off so that a dialog does not take Enter in a field as a click on one of
        // these buttons, which would compete with Enter moving to the next control.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    coluna->addLayout(botoes);

    // Each call places its second control right after its first, so the chain must be built in
    // this order: user, password, btnEntrar, btnCancelar.
    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, btnEntrar);
    setTabOrder(btnEntrar, btnCancelar);
    connect(btnEntrar, &QPushButton::clicked, this, &TfrmLoginPadrao::btnEntrarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmLoginPadrao::btnCancelarClick);
}

void TfrmLoginPadrao::CarregaImagens()
{
    const TListaImagens& imagens = ListaImagensSistema();
    StatusBar1->imgVoltar->SetBitmap(imagens.Bitmap(5, 16, 16));
    StatusBar1->imgTela->setPixmap(imagens.Bitmap(67, 16, 16));
    // The button bitmaps are fetched at 32 pixels and drawn at 24, the icon size set below.
    btnCancelar->setIcon(QIcon(imagens.Bitmap(18, 32, 32)));
    btnEntrar->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    for (QPushButton* b : {btnEntrar, btnCancelar})
        b->setIconSize(QSize(24, 24));
}

void TfrmLoginPadrao::ConfiguraStatusBar()
{
    // The title is read at show time, so a descendant that changes it in its own constructor gets
    // its caption in the header.
    StatusBar1->ConfiguraStatusBar(windowTitle(), 67);
    // Cleared after the header call, so no farm name remains whatever that call wrote.
    StatusBar1->lblNomeFazenda->clear();
}

void TfrmLoginPadrao::ValidaLogin(std::function<void(bool)> resposta)
{
    // Answers before returning. With the base AposLogin empty, btnEntrar then has no visible
    // effect and the form stays open.
    resposta(true);
}

void TfrmLoginPadrao::btnEntrarClick()
{
    // The answer may arrive after this method has returned and the lambda holds a bare this, so an
    // override must not call it once the form is destroyed. An answer of false leaves the form
    // open for another attempt.
    ValidaLogin([this](bool valido) {
        if (valido)
            AposLogin();
    });
}

void TfrmLoginPadrao::btnCancelarClick()
{
    reject();
}

// The virtual steps are called here and not in the constructor, where a descendant's overrides
// would not yet be reached. They run again on each show, so they must be repeatable.
void TfrmLoginPadrao::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    ConfiguraStatusBar();
    FormataComponentes(this);
    PadronizaFontes(this);
    CarregaImagens();
    // Comes after the general formatting, so the background for mandatory fields is the last one
    // applied.
    for (QLineEdit* edt : {edtUsuario, edtSenha})
        AlteraCorFundo(edt, CorFundoObrigatorio, 0);
    edtUsuario->setFocus();
}
