/*
 * Lists the version builders in order, 1 to 16 and then VersoesDe17a40, since the index gives the
 * number: Versao1 at 0, Versao16 at 15.
 */
#include "VersoesAte40.h"

QList<TConstrutorVersao> TabelaVersoes()
{
    static const TConstrutorVersao ate16[] = {
        Versao1, Versao2,  Versao3,  Versao4,  Versao5,  Versao6,  Versao7,  Versao8,
        Versao9, Versao10, Versao11, Versao12, Versao13, Versao14, Versao15, Versao16,
    };
    QList<TConstrutorVersao> tabela(std::begin(ate16), std::end(ate16));
    for (TConstrutorVersao construtor : VersoesDe17a40())
        tabela << construtor;
    return tabela;
}
