/*
 * Lets the user create a record in a register screen and puts its text in a plain edit. The
 * parameters must be set before the button is used; Incluir checks them, runs the popup and
 * changes the edit only after a save. No list is reloaded, since the frame keeps no data set.
 */
#include "TFrameEditPopup.h"

#include "InclusaoPopup.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TFrameEditPopup::TFrameEditPopup(QWidget* parent) : Frame(parent)
{
    setObjectName(QStringLiteral("FrameEditPopup"));
    setFixedSize(260, 44);

    lblTituloCombo = new QLabel(QStringLiteral("Título do combo"), this);
    lblTituloCombo->setObjectName(QStringLiteral("lblTituloCombo"));
    lblTituloCombo->setGeometry(3, 0, 230, 16);

    edtCampo = new QLineEdit(this);
    edtCampo->setObjectName(QStringLiteral("edtCampo"));
    edtCampo->setGeometry(3, 18, 228, 22);

    btnIncluirCombo = new QToolButton(this);
    btnIncluirCombo->setObjectName(QStringLiteral("btnIncluirCombo"));
    btnIncluirCombo->setGeometry(235, 18, 22, 22);
    btnIncluirCombo->setCursor(Qt::PointingHandCursor);
    btnIncluirCombo->setStyleSheet(QStringLiteral("QToolButton { background-color: #005673; border: none; }"));
    ImgInclui = new TImagemBotao(btnIncluirCombo);
    ImgInclui->setObjectName(QStringLiteral("ImgInclui"));
    ImgInclui->setGeometry(3, 3, 16, 16);
    const TListaImagens& imagens = ListaImagensSistema();
    ImgInclui->SetBitmap(imagens.Bitmap(6, 16, 16));
    // Without this the picture would take the clicks meant for the button under it.
    ImgInclui->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(btnIncluirCombo, &QToolButton::clicked, this, [this] { Incluir(); });
}

QString TFrameEditPopup::NomeCampoFrame() const
{
    return QStringLiteral("edtCampo");
}

// Chave and Valor receive column names here; in the object Incluir returns, the same fields hold
// values.
void TFrameEditPopup::PreencheParametrosObrigatorios(const QString& campoChave, const QString& campoTexto,
                                                     const QString& classeFormPopup)
{
    PopupInclusao.ChaveValor.Chave = campoChave;
    PopupInclusao.ChaveValor.Valor = campoTexto;
    NomeClasseFormPopup = classeFormPopup;
}

TPopupInclusao TFrameEditPopup::Incluir()
{
    TPopupInclusao resultado;
    if (!ChecaParametrosPopup(PopupInclusao.ChaveValor.Chave, PopupInclusao.ChaveValor.Valor, NomeClasseFormPopup))
        return resultado;
    // No extra parameters are sent, even if a list was left in the public PopupInclusao.
    PopupInclusao.ListaParams = nullptr;
    TPopupInclusao salvo;
    if (!ExecutaPopupCadastro(NomeClasseFormPopup, PopupInclusao, salvo))
        return resultado;
    // The edit keeps the text alone; the key goes only to a caller that uses the result, which the
    // button's handler does not.
    edtCampo->setText(salvo.ChaveValor.Valor);
    return salvo;
}
