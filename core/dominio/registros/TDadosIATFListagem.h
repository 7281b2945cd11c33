#pragma once

#include <QDate>
#include <QList>

// One phase of a batch as the phase list shows it. The I, II and III members carry the
// totals of the three diagnosis rounds.
struct TDadosIATFListagem {
    int QtdeAnimais = 0;
    int QtdeMatrizesComIATF = 0;
    int QtdeMatrizesOriundasOutrosLotes = 0;
    int CdLoteItem = 0;
    QDate DataIATF;
    QDate DataLiberacaoTouro;
    QDate DataDGI;
    QDate DataDGII;
    QDate DataDGIII;
    int QtdeAnimaisDGI = 0;
    int QtdeAnimaisDGII = 0;
    int QtdeAnimaisDGIII = 0;
    int QtdeSemOrigemDGI = 0;
    int QtdeSemOrigemDGII = 0;
    int QtdeSemOrigemDGIII = 0;
    int QtdeOriundoOutrosLotesDGI = 0;
    int QtdeOriundoOutrosLotesDGII = 0;
    int QtdeOriundoOutrosLotesDGIII = 0;
};

// The phases of a batch in phase order; the list holds its items by value.
using TListaDadosIATFListagem = QList<TDadosIATFListagem>;
