/*
 * Places a combo beside a button that creates a record in another screen and returns with it
 * selected. Incluir checks the parameters, runs the popup and touches the combo only after a save;
 * the binding in LinkControle is told once the selection is made. PopupInclusao keeps the column
 * names, while the saved values travel in a separate object.
 */
#include "TFrameComboboxPopup.h"

#include "InclusaoPopup.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"
#include "gui/services/ligacoes/LigacaoCampo.h"

#include <QLabel>
#include <QToolButton>

namespace {

QPixmap ImagemInclui()
{
    const TListaImagens& imagens = ListaImagensSistema();
    return imagens.Bitmap(55, 16, 16);
}

} // namespace

TFrameComboboxPopup::TFrameComboboxPopup(QWidget* parent) : Frame(parent)
{
    setObjectName(QStringLiteral("FrameComboboxPopup"));
    setFixedSize(260, 44);

    lblTituloCombo = new QLabel(QStringLiteral("Título do combo"), this);
    lblTituloCombo->setObjectName(QStringLiteral("lblTituloCombo"));
    lblTituloCombo->setGeometry(3, 0, 230, 16);

    ComboEditavel = new TComboBoxDigitavel(this);
    ComboEditavel->setObjectName(QStringLiteral("ComboEditavel"));
    ComboEditavel->setGeometry(3, 18, 228, 22);

    btnIncluirCombo = new QToolButton(this);
    btnIncluirCombo->setObjectName(QStringLiteral("btnIncluirCombo"));
    btnIncluirCombo->setGeometry(235, 18, 22, 22);
    btnIncluirCombo->setAutoRaise(true);
    btnIncluirCombo->setCursor(Qt::PointingHandCursor);
    ImgInclui = new TImagemBotao(btnIncluirCombo);
    ImgInclui->setObjectName(QStringLiteral("ImgInclui"));
    ImgInclui->setGeometry(3, 3, 16, 16);
    ImgInclui->SetBitmap(ImagemInclui());
    // the picture lets the button take its clicks
    ImgInclui->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(btnIncluirCombo, &QToolButton::clicked, this, [this] { Incluir(); });
}

QString TFrameComboboxPopup::NomeCampoFrame() const
{
    return QStringLiteral("ComboEditavel");
}

void TFrameComboboxPopup::PreencheParametrosObrigatorios(const QString& campoChave, const QString& campoTexto,
                                                         const QString& classeFormPopup)
{
    PopupInclusao.ChaveValor.Chave = campoChave;
    PopupInclusao.ChaveValor.Valor = campoTexto;
    NomeClasseFormPopup = classeFormPopup;
}

TPopupInclusao TFrameComboboxPopup::Incluir(const QStringList* paramsAuxiliares)
{
    TPopupInclusao resultado;
    if (!ChecaParametrosPopup(PopupInclusao.ChaveValor.Chave, PopupInclusao.ChaveValor.Valor, NomeClasseFormPopup))
        return resultado;
    // The list is copied into the frame, so the pointer in PopupInclusao stays valid after the
    // caller's own list is gone.
    if (paramsAuxiliares) {
        m_parametros = *paramsAuxiliares;
        PopupInclusao.ListaParams = &m_parametros;
    }
    TPopupInclusao salvo;
    if (!ExecutaPopupCadastro(NomeClasseFormPopup, PopupInclusao, salvo))
        return resultado;
    resultado = salvo;
    AtualizaCombo(salvo.ChaveValor);
    // The new text may be wider than the items before it, so the width is adjusted after the combo
    // is updated.
    AjustaLarguraCombo(ComboEditavel);
    return resultado;
}

void TFrameComboboxPopup::AtualizaCombo(const TChaveValor& novo)
{
    // Passes true as the last argument, so an in-memory list appends the row without looking for
    // its key first.
    AtualizaComboRegistro(*ComboEditavel, m_conjunto, PopupInclusao.ChaveValor.Chave.trimmed(),
                          PopupInclusao.ChaveValor.Valor.trimmed(), novo, true);
    // The QPointer is null without a binding and after the binding is destroyed. The call comes
    // after the selection, so the binding finds the new record already current.
    if (LinkControle)
        LinkControle->ControleAlterado();
}

void TFrameComboboxPopup::Habilita(bool habilita)
{
    ComboEditavel->setEnabled(habilita);
    btnIncluirCombo->setEnabled(habilita);
    ImgInclui->setEnabled(habilita);
    // The picture's dimming is set by hand: full opacity when enabled, half when disabled.
    AlteraOpacidade(ImgInclui, habilita ? 1.0 : 0.5);
    lblTituloCombo->setEnabled(habilita);
}

void TFrameComboboxPopup::showEvent(QShowEvent* evento)
{
    // Fetched again at each show, so the button takes the image the system list holds at that
    // moment.
    ImgInclui->SetBitmap(ImagemInclui());
    Frame::showEvent(evento);
}
