/*
 * Paints a background and a border on a widget through its style sheet and can take them off
 * again. The state lives in dynamic properties on the widget: a mark, the two colours, and the
 * style and minimum size it had before painting. Each painting rebuilds the sheet from that saved
 * style, so repeated calls do not pile up rules.
 */
#include "CoresComponentes.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

const char* const PropriedadeMarca = "pinturaFundo";
const char* const PropriedadeFundo = "pinturaFundoCor";
const char* const PropriedadeBorda = "pinturaFundoBorda";
const char* const PropriedadeEstiloBase = "pinturaFundoEstiloBase";
const char* const PropriedadeMinimoBase = "pinturaFundoMinimoBase";

QString NomeCor(QRgb cor)
{
    return QColor::fromRgb(cor | 0xFF000000u).name(QColor::HexRgb);
}

} // namespace

// A colour of 0 means "leave this part as it is": painting only the border keeps a background set
// earlier. Opaque black is 0xFF000000, which differs from 0 and is painted.
void PintaFundo(QWidget* forma, QRgb corFundo, QRgb corBorda)
{
    if (!forma || (corFundo == 0 && corBorda == 0))
        return;
    if (!forma->property(PropriedadeMarca).toBool()) {
        // The style the widget had before it was first painted stays under the paint.
        forma->setProperty(PropriedadeEstiloBase, forma->styleSheet());
        forma->setProperty(PropriedadeMarca, true);
    }
    if (corBorda != 0 && !forma->property(PropriedadeMinimoBase).isValid()) {
        // A border drawn by a style sheet replaces the native frame and its margins: the
        // widget would shrink and every field after it move. It keeps the size it has.
        forma->setProperty(PropriedadeMinimoBase, forma->minimumSize());
        // With no minimum, a size of 200x40 and a hint of 120x25, the new minimum is 120x25.
        forma->setMinimumSize(forma->minimumSize().expandedTo(forma->size().boundedTo(forma->sizeHint())));
    }
    if (corFundo != 0)
        forma->setProperty(PropriedadeFundo, NomeCor(corFundo));
    if (corBorda != 0)
        forma->setProperty(PropriedadeBorda, NomeCor(corBorda));

    QString declaracoes;
    const QString fundo = forma->property(PropriedadeFundo).toString();
    const QString borda = forma->property(PropriedadeBorda).toString();
    if (!fundo.isEmpty())
        declaracoes += QStringLiteral(" background-color: %1;").arg(fundo);
    if (!borda.isEmpty())
        declaracoes += QStringLiteral(" border: 1px solid %1;").arg(borda);
    QString estilo = forma->property(PropriedadeEstiloBase).toString();
    if (!estilo.isEmpty())
        estilo += u'\n';
    // The selector matches the mark, so child widgets without it are not painted.
    estilo += QStringLiteral("*[%1=\"true\"] {%2 }").arg(QLatin1String(PropriedadeMarca), declaracoes);
    if (forma->styleSheet() != estilo)
        forma->setStyleSheet(estilo);
}

void RemovePinturaFundo(QWidget* forma)
{
    if (!forma || !forma->property(PropriedadeMarca).toBool())
        return;
    // Read before the loop below, which removes the properties by setting them to an invalid
    // value; the next painting then saves a fresh base.
    const QString estilo = forma->property(PropriedadeEstiloBase).toString();
    if (const QVariant minimo = forma->property(PropriedadeMinimoBase); minimo.isValid())
        forma->setMinimumSize(minimo.toSize());
    for (const char* propriedade :
         {PropriedadeMarca, PropriedadeFundo, PropriedadeBorda, PropriedadeEstiloBase, PropriedadeMinimoBase})
        forma->setProperty(propriedade, QVariant());
    forma->setStyleSheet(estilo);
}

void AlteraCorFundo(QWidget* controle, QRgb corFundo, QRgb corBorda)
{
    if (qobject_cast<QLineEdit*>(controle) || qobject_cast<QTextEdit*>(controle)
        || qobject_cast<QPlainTextEdit*>(controle) || qobject_cast<QComboBox*>(controle))
        PintaFundo(controle, corFundo, corBorda);
}
