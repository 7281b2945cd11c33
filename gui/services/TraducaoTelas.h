#pragma once

class QObject;
class QWidget;

// The translation of screens: their captions and grid headers looked up in the message
// texts (RetornaMensagem) by the text they show.

// Translates the captions and grid headers of the components that `formulario` owns
// (ListaComponentes: what its frames hold is theirs and is not visited).
void TraduzComponentes(QWidget* formulario);
// True for a component with a caption to translate (labels, buttons, check and radio
// boxes, group boxes, tab pages, actions) whose "AutoTranslate" property is not false.
bool PodeTraduzirCaption(const QObject* componente);
