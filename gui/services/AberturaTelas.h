#pragma once

#include <QFont>
#include <QMetaObject>
#include <QObjectList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QComboBox;

// Opening and preparing screens. A screen is created when it is opened and released
// when it closes; AbreFormulario prepares it (translation, filterable grids) under the
// wait cursor, and every screen standardises its own look when shown (PadronizaFontes,
// AjustaLarguraCombos).

// True when a window of the class (or of a descendant) exists. Screens released a
// moment ago are deleted first.
bool FormularioJaCriado(const QMetaObject& classe);
bool FormularioJaCriado(const QString& nomeClasse);
// The first window of the class, or null.
QWidget* FormularioCriado(const QMetaObject& classe);

// Translates a new screen's captions and grid headers and prepares every frame that
// offers the filterable-grid contract (an invokable PreparaGridFiltro()).
void PreparaFormulario(QWidget* formulario);
// The window state set back to normal when it is minimised.
void RestauraFormulario(QWidget* formulario);

// Creates a screen of class T into `referencia` and prepares it; when one exists already
// it is brought back (into `referencia` when that is empty) and no new one is made. The
// screen is not shown. `argumentos` go to its constructor: the farm connection first
// (ContextoPrograma.h), then what else it takes.
template <class T, class... Argumentos>
T* AbreFormulario(T*& referencia, Argumentos&&... argumentos);
// The same by class name, for the classes of the screen registry (RegistroTelas.h).
QWidget* AbreFormulario(const QString& classe, QWidget*& referencia);

// Closes and releases `atual` (when given), opens a new screen of the class through
// AbreFormulario, shows it modally at the screens' position and releases it on return.
template <class T>
void AbreFormularioModal(QWidget* atual = nullptr);
void AbreFormularioModal(const QString& classe, QWidget* atual = nullptr);
// The same for a screen made by `fabrica` (the menu's screens).
void AbreFormularioModal(const std::function<QWidget*()>& fabrica, QWidget* atual = nullptr);

// Closes the screen when it is the active one and releases it (deferred).
void FechaFormulario(QWidget* formulario);

// The window that holds a component (the component itself when it is a window).
QWidget* RetornaFormularioDoComponente(QObject* componente);

// Moves a screen to the screens' position: the main window's panel (ContextoPrograma::PosicaoTelas()).
void PosicionaTela(QWidget* tela);

// The standard fonts: DejaVu Sans stands in for Verdana and Liberation Sans for Arial;
// sizes are in pixels.
QFont FonteVerdana(int tamanho, bool negrito = false);
QFont FonteArial(int tamanho, bool negrito = false);

// The component's "Tag" (a dynamic property; 0 when unset).
int TagDe(const QObject* componente);
void DefineTag(QObject* componente, int tag);

// The standard text settings of every component of the screen (frames entered); a
// component with tag -1 is left alone, and a frame or container with tag -1 is not
// entered.
void PadronizaFontes(QWidget* formulario);
void PadronizaComponentes(const QObjectList& componentes);
// Verdana 17, black, for each control.
void PadronizaFonteControle(const QList<QWidget*>& controles);

// The drop-down list as wide as 8.5 x the longest item's characters when that is wider
// than the combo box; otherwise as wide as the combo box (item width 0).
void AjustaLarguraCombo(QComboBox* combo);
// The same for every combo box inside the component.
void AjustaLarguraCombos(QObject* componente);
// The item width AjustaLarguraCombo set (0: as wide as the combo box).
int LarguraItensCombo(const QComboBox* combo);

// Opacity of a control (1 opaque); the hover look of picture buttons is 0.7.
void AlteraOpacidade(QWidget* controle, qreal opacidade);
qreal OpacidadeDe(const QWidget* controle);
void ReduzOpacidadeControle(QWidget* controle);
void RestauraOpacidadeControle(QWidget* controle);

// The application's mouse cursor: the wait cursor (Qt::WaitCursor, or any other shape)
// or, with Qt::ArrowCursor, the default one back. Calls do not pile up: one call with
// the default cursor undoes any number of calls before it. For work held within one
// block use CursorEspera instead, which stacks.
void AlteraCursor(Qt::CursorShape cursor);

// The wait cursor for the lifetime of the object.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

template <class T, class... Argumentos>
T* AbreFormulario(T*& referencia, Argumentos&&... argumentos)
{
    CursorEspera cursor;
    if (FormularioJaCriado(T::staticMetaObject)) {
        if (!referencia)
            referencia = qobject_cast<T*>(FormularioCriado(T::staticMetaObject));
        RestauraFormulario(referencia);
        return referencia;
    }
    referencia = new T(std::forward<Argumentos>(argumentos)...);
    try {
        PreparaFormulario(referencia);
    } catch (...) {
        // A screen that could not be prepared is not left behind.
        delete referencia;
        referencia = nullptr;
        throw;
    }
    return referencia;
}

template <class T>
void AbreFormularioModal(QWidget* atual)
{
    AbreFormularioModal(
        []() -> QWidget* {
            T* tela = nullptr;
            return AbreFormulario(tela);
        },
        atual);
}
