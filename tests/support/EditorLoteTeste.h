#pragma once

// The batch editor opened as the batch listing opens it: on a stored batch and phase, shown
// and active.

#include "batches/editor/TfrmCadastroLoteComSemIATF.h"

#include <QtTest>

inline bool AbreNaFase(TfrmCadastroLoteComSemIATF& tela, int lote, int fase)
{
    TPopupLoteComSemIATFParametros p;
    p.Edicao = true;
    p.Cdlote = lote;
    p.Cdloteitem = fase;
    tela.Prepara(p);
    tela.show();
    return QTest::qWaitForWindowActive(&tela);
}

// The batch editor opened for a new batch, shown and active.
inline bool AbreNovo(TfrmCadastroLoteComSemIATF& tela)
{
    TPopupLoteComSemIATFParametros p;
    p.Novo = true;
    tela.Prepara(p);
    tela.show();
    return QTest::qWaitForWindowActive(&tela);
}
