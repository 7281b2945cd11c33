/*
 * Replaces the texts a form shows with their translations, using the shown text itself as the key
 * for RetornaMensagem. TraduzComponentes walks the form's components: PodeTraduzirCaption decides
 * which have a caption of their own, TraduzCaption finds the matching getter and setter, and item
 * views have their model's column headers translated instead. Both paths end in TraduzTexto, which
 * does the lookup. As no original text is kept, a second pass looks up what the first one wrote.
 */
#include "TraducaoTelas.h"

#include "ListaComponentes.h"
#include "core/mensagens/Traducoes.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

namespace {

void TraduzTexto(const QString& atual, const std::function<void(const QString&)>& define)
{
    if (atual.isEmpty())
        return;
    const QString traduzido = RetornaMensagem(atual);
    // The setter runs only when the lookup gave something different, so a text without a
    // translation causes no change in the component.
    if (traduzido != atual)
        define(traduzido);
}

void TraduzCaption(QObject* componente)
{
    if (auto* menu = qobject_cast<QMenu*>(componente)) {
        TraduzTexto(menu->title(), [menu](const QString& t) { menu->setTitle(t); });
    } else if (auto* acao = qobject_cast<QAction*>(componente)) {
        TraduzTexto(acao->text(), [acao](const QString& t) { acao->setText(t); });
    } else if (auto* rotulo = qobject_cast<QLabel*>(componente)) {
        TraduzTexto(rotulo->text(), [rotulo](const QString& t) { rotulo->setText(t); });
    } else if (auto* botao = qobject_cast<QAbstractButton*>(componente)) {
        TraduzTexto(botao->text(), [botao](const QString& t) { botao->setText(t); });
    } else if (auto* grupo = qobject_cast<QGroupBox*>(componente)) {
        TraduzTexto(grupo->title(), [grupo](const QString& t) { grupo->setTitle(t); });
    } else if (auto* abas = qobject_cast<QTabWidget*>(componente)) {
        // A tab widget has no single caption; each page's tab text is looked up separately.
        for (int i = 0; i < abas->count(); ++i)
            TraduzTexto(abas->tabText(i), [abas, i](const QString& t) { abas->setTabText(i, t); });
    }
}

void TraduzCabecalhos(QAbstractItemModel* modelo)
{
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const QString cabecalho = modelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
        TraduzTexto(cabecalho, [modelo, coluna](const QString& t) {
            modelo->setHeaderData(coluna, Qt::Horizontal, t, Qt::DisplayRole);
        });
    }
}

} // namespace

bool PodeTraduzirCaption(const QObject* componente)
{
    if (!componente)
        return false;
    // An unset property yields an invalid QVariant, which counts as permission; only a value that
    // reads as false opts the component out.
    const QVariant autoTraduz = componente->property("AutoTranslate");
    if (autoTraduz.isValid() && !autoTraduz.toBool())
        return false;
    // The text of a submenu's action is the title of its QMenu, which is translated as a menu;
    // taking both would look the text up twice.
    if (auto* acao = qobject_cast<const QAction*>(componente))
        return !acao->isSeparator() && !acao->menu();
    // A tool button with a default action takes its text from that action, so the action is the
    // one to translate.
    if (auto* botao = qobject_cast<const QToolButton*>(componente))
        return !botao->defaultAction();
    return qobject_cast<const QLabel*>(componente) || qobject_cast<const QAbstractButton*>(componente)
           || qobject_cast<const QGroupBox*>(componente) || qobject_cast<const QTabWidget*>(componente)
           || qobject_cast<const QMenu*>(componente);
}

void TraduzComponentes(QWidget* formulario)
{
    // Two views may share one model. Without this set, headers turned from "A" into "B" for the
    // first view would be looked up again as "B" for the second.
    QSet<QAbstractItemModel*> modelosTraduzidos;
    for (QObject* componente : ListaComponentes(formulario)) {
        if (PodeTraduzirCaption(componente)) {
            TraduzCaption(componente);
        } else if (auto* grade = qobject_cast<QAbstractItemView*>(componente)) {
            QAbstractItemModel* modelo = grade->model();
            if (modelo && !modelosTraduzidos.contains(modelo)) {
                modelosTraduzidos.insert(modelo);
                TraduzCabecalhos(modelo);
            }
        }
    }
}
