#pragma once

class ConjuntoDados;
class QAbstractItemView;
class QWidget;

// The data set behind a view's model (through proxy models); null when none.
ConjuntoDados* ConjuntoDaVisao(const QAbstractItemView* visao);

// The Escape action of a register screen. The data set is the one behind the focused
// grid when a grid has the focus (a grid without one ends the action), else the main
// data set. Nothing happens unless it is being edited or inserted. Outside a grid
// "MSG1" is asked and anything but Yes ends the action with a silent abort. The change
// is cancelled and the focus is given again, so that bound controls show the values.
void VerificaAlteracoesPendentes(QWidget* formulario, ConjuntoDados* principal);
