#pragma once

// The batch editor opened as the batch listing opens it: on a stored batch and phase, shown
// and active.

#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"

#include <QtTest>

// A control of the editor by its objectName (the names the field catalogue, the tab order
// and the translation use); a name the editor does not hold stops the test.
template <class T = QWidget>
T* Controle(const QWidget& tela, const char* nome)
{
    T* controle = tela.findChild<T*>(QLatin1String(nome));
    if (!controle)
        qFatal("The editor holds no %s", nome);
    return controle;
}

// One of the editor's sections: expDG, expDLA, expInclusao, expDados.
inline TSecaoExpansivel* Secao(const QWidget& tela, const char* nome) { return Controle<TSecaoExpansivel>(tela, nome); }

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
