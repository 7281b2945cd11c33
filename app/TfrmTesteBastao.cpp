/*
 * Shows live what a serial port receives, in a modal window. The port belongs to the caller:
 * DefinePorta links its signal to MostraDadosRecebidos, which appends the text to the memo, and
 * closing or destroying the window cuts the link. The port is held by a QPointer, so one destroyed
 * meanwhile reads as null.
 */
#include "TfrmTesteBastao.h"

#include "gui/services/AberturaTelas.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Traducoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TfrmTesteBastao::TfrmTesteBastao(QWidget* parent) : TfrmPopup(parent)
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmTesteBastao"), QStringLiteral("Teste de comunicação com bastão via bluetooth"));
    QVBoxLayout* layout = ColunaDaTela(*this);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 10, 16, 0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    memTesteBluetoothPortaCOM = new QPlainTextEdit(this);
    memTesteBluetoothPortaCOM->setObjectName(QStringLiteral("memTesteBluetoothPortaCOM"));
    memTesteBluetoothPortaCOM->setReadOnly(true);
    corpo->addWidget(Label1);
    corpo->addWidget(memTesteBluetoothPortaCOM, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setAutoDefault(false);
    rodape->addWidget(btnVoltar);
    corpo->addLayout(rodape);
    layout->addLayout(corpo, 1);

    connect(btnVoltar, &QPushButton::clicked, this, &TfrmPopup::reject);
}

TfrmTesteBastao::~TfrmTesteBastao() { DesligaPorta(); }

void TfrmTesteBastao::DefinePorta(TComunicaComPortaSerial* ComPort)
{
    // The old link goes first; otherwise the former port would still trigger this window, or the
    // same port given twice would call the slot twice per arrival.
    DesligaPorta();
    ObjComPort = ComPort;
    if (ObjComPort)
        connect(ObjComPort, &TComunicaComPortaSerial::DadosRecebidos, this, &TfrmTesteBastao::MostraDadosRecebidos);
}

void TfrmTesteBastao::ExecutaTesteComunicacaoComBastao(TComunicaComPortaSerial* ComPort)
{
    DefinePorta(ComPort);
    exec();
}

void TfrmTesteBastao::DesligaPorta()
{
    // Removes every connection from this port to this window and no others. ObjComPort keeps its
    // value, so receiving again takes another DefinePorta.
    if (ObjComPort)
        disconnect(ObjComPort, nullptr, this, nullptr);
}

void TfrmTesteBastao::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    const TListaImagens& imagens = ListaImagensSistema();
    StatusBar1->ConfiguraStatusBar(windowTitle(), 80);
    PadronizaFontes(this);
    Label1->setText(RetornaMensagem(QStringLiteral("MSG176")));
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnVoltar->setIconSize(QSize(24, 24));
}

void TfrmTesteBastao::MostraDadosRecebidos()
{
    if (!ObjComPort)
        return;
    const QString texto = ObjComPort->LeTexto();
    if (texto.isEmpty())
        return;
    // textCursor returns a copy, moved to the end so that a selection is not overwritten.
    // insertText adds no line break: pieces "982" and "000" read "982000". Setting the cursor back
    // scrolls to the new text.
    QTextCursor cursor = memTesteBluetoothPortaCOM->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(texto);
    memTesteBluetoothPortaCOM->setTextCursor(cursor);
}

// QDialog's accept and reject both end here, so the port is released whichever way the screen
// closes, before the base class finishes.
void TfrmTesteBastao::done(int resultado)
{
    DesligaPorta();
    TfrmPopup::done(resultado);
}
