/*
 * Builds the header bar of a screen and the dialog frame that carries it. The constructor lays out
 * empty pictures and labels, and ConfiguraStatusBar must run afterwards to give them content. A
 * click on the back picture travels as the header's voltar signal, which MontaTelaComCabecalho
 * connects to the dialog's reject, so the header itself knows nothing of the screen it closes.
 */
#include "TCabecalhoPadrao.h"

#include "gui/services/AberturaTelas.h"
#include "TImagemBotao.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/services/TListaImagens.h"

#include "core/inicio/EstadoPrograma.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>

TCabecalhoPadrao::TCabecalhoPadrao(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 12, 4);
    layout->setSpacing(8);

    imgVoltar = new TImagemBotao(this);
    imgVoltar->setObjectName(QStringLiteral("imgVoltar"));
    imgVoltar->setFixedSize(24, 24);
    imgTela = new QLabel(this);
    imgTela->setObjectName(QStringLiteral("imgTela"));
    imgTela->setFixedSize(16, 16);
    lblNomeTela = new QLabel(this);
    lblNomeTela->setObjectName(QStringLiteral("lblNomeTela"));
    lblNomeTela->setFont(FonteVerdana(15, true));
    lblNomeFazenda = new QLabel(this);
    lblNomeFazenda->setObjectName(QStringLiteral("lblNomeFazenda"));
    lblNomeFazenda->setFont(FonteVerdana(13));
    lblNomeFazenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DefineTag(lblNomeTela, -1);
    DefineTag(lblNomeFazenda, -1);

    layout->addWidget(imgVoltar);
    layout->addWidget(imgTela);
    layout->addWidget(lblNomeTela);
    // The stretch takes the free width, which keeps the farm name against the right edge whatever
    // the caption's length.
    layout->addStretch(1);
    layout->addWidget(lblNomeFazenda);

    connect(imgVoltar, &TImagemBotao::clicked, this, &TCabecalhoPadrao::voltar);
}

void TCabecalhoPadrao::ConfiguraStatusBar(const QString& caption, int indiceImagemTela)
{
    const TListaImagens& imagens = ListaImagensSistema();
    // Taken at 32 by 32 and scaled down by the button when it paints itself in its 24 by 24 area.
    imgVoltar->SetBitmap(imagens.Bitmap(5, 32, 32));
    if (indiceImagemTela >= 0)
        imgTela->setPixmap(imagens.Bitmap(indiceImagemTela, 16, 16));
    // A hidden picture takes no room in the layout, so without an index the caption moves left
    // beside the back picture.
    imgTela->setVisible(indiceImagemTela >= 0);
    lblNomeTela->setText(caption);
    // The text is set once per call: a change of active farm shows only after this method runs
    // again.
    lblNomeFazenda->setText(DescricaoFazendaAtiva());
}

TCabecalhoPadrao* MontaTelaComCabecalho(QDialog& tela, const QString& nome, const QString& titulo)
{
    tela.setObjectName(nome);
    tela.setWindowTitle(titulo);
    tela.setFixedSize(1015, 680);
    // Becomes the dialog's own layout, so the dialog must not have one yet; ColunaDaTela finds the
    // column through it.
    auto* coluna = new QVBoxLayout(&tela);
    coluna->setContentsMargins(0, 0, 0, 12);
    auto* cabecalho = new TCabecalhoPadrao(&tela);
    coluna->addWidget(cabecalho);
    QObject::connect(cabecalho, &TCabecalhoPadrao::voltar, &tela, &QDialog::reject);
    return cabecalho;
}

QVBoxLayout* ColunaDaTela(QDialog& tela)
{
    // Null when the dialog has no layout or one of another kind.
    return qobject_cast<QVBoxLayout*>(tela.layout());
}
