#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class ConjuntoDados;

// The questions, notices and failures the data-set layer cannot show by itself. The
// program wires them to its message service and failure handler at start-up; until
// then a question is answered "No", a notice is dropped and a failure is logged.
namespace AvisosConjuntoDados {

using Pergunta = std::function<bool(const QString& chave)>;
using Aviso = std::function<void(const QString& chave, const QStringList& argumentos)>;
using Falha = std::function<void(const std::exception& falha)>;
using Recusa = std::function<void(const ConjuntoDados* conjunto, const std::exception& falha)>;

void DefinePergunta(Pergunta pergunta);
void DefineAviso(Aviso aviso);
void DefineFalha(Falha falha);
void DefineRecusa(Recusa recusa);

// A Yes/No question by message key; true only for Yes.
bool PerguntaSimNao(const QString& chave);
// A notice by message key, its text formatted with the arguments.
void MostraAviso(const QString& chave, const QStringList& argumentos = {});
// A failure inside a control's handler (a model edit, a binding), where it cannot be
// passed on to a caller.
void TrataFalha(const std::exception& falha);
// A save of `conjunto` that the database refused; until it is wired it is a failure.
void MostraRecusa(const ConjuntoDados* conjunto, const std::exception& falha);

} // namespace AvisosConjuntoDados
