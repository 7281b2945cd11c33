#pragma once

#include "IServicoMensagens.h"

#include <QString>
#include <QStringList>

// The message boxes of the program, shown by the message service in use. Texts are
// shown as given (callers look them up with RetornaMensagem); a carriage return, alone
// or before a line feed, is a line break.

// Information box with OK alone (the default); with any other button set a question
// whose answer is returned. Yes and No closed without an answer answer No.
TBotaoMensagem ExibeMensagem(const QString& texto,
                                          TBotoesMensagem botoes = TBotaoMensagem::Ok,
                                          TBotaoMensagem botaoPadrao = TBotaoMensagem::Ok);
// Error box with a single OK button (its answer is not used).
void ExibeAviso(const QString& texto);
// Question whose buttons carry the captions given; obcNenhum when left with Escape.
TEnumOpcoesBotaoCustomizado ExibeMensagemBotoes(const QString& texto, const TOpcoesBotaoCustomizado& opcoes,
                                                const QStringList& titulos);

// The service in use: the one set last; before any (main sets the Qt boxes) a service
// without a screen that logs each text and answers as a box left without a choice.
IServicoMensagens& ServicoMensagens();
// Sets the service that shows every box (not owned) and returns the one it replaces;
// null gives the service without a screen back.
IServicoMensagens* DefineServicoMensagens(IServicoMensagens* servico);

// A message text with its "%s" markers replaced by the arguments, in order. Arguments
// left over (a key whose text has fewer markers, or none) are dropped, or, with
// `acrescentaSobras`, follow the text after ": " (a notice that must not lose what it was
// told).
QString PreencheArgumentos(QString texto, const QStringList& argumentos, bool acrescentaSobras = false);

// The text as a box shows it: CR LF and CR become line feeds.
QString TextoParaExibicao(const QString& texto);
