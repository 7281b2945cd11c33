/*
 * Finds the data set behind a grid and carries out the cancelling of an open change, on the
 * focused grid's data set or else on the screen's main one.
 */
#include "VisaoConjuntoDados.h"

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QAbstractItemView>
#include <QWidget>

ConjuntoDados* ConjuntoDaVisao(const QAbstractItemView* visao)
{
    return ModeloConjuntoDados::ConjuntoDoModelo(visao ? visao->model() : nullptr);
}

void VerificaAlteracoesPendentes(QWidget* formulario, ConjuntoDados* principal)
{
    QWidget* foco = formulario ? formulario->focusWidget() : nullptr;
    const QAbstractItemView* grade = nullptr;
    // The focus may be in a cell's editor, a child of the grid, so the parents are searched up to
    // the form.
    for (QWidget* w = foco; w && w != formulario; w = w->parentWidget()) {
        if (auto* visao = qobject_cast<QAbstractItemView*>(w)) {
            grade = visao;
            break;
        }
    }
    ConjuntoDados* conjunto = principal;
    if (grade) {
        conjunto = ConjuntoDaVisao(grade);
        if (!conjunto)
            return;
    }
    if (!conjunto || !conjunto->EmEdicao())
        return;
    // A grid's row is cancelled without asking.
    if (!grade && !AvisosConjuntoDados::PerguntaSimNao(QStringLiteral("MSG1")))
        throw AbortoSilencioso();
    conjunto->Cancela();
    if (foco) {
        foco->clearFocus();
        foco->setFocus();
    }
}
