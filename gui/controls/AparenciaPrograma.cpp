#include "AparenciaPrograma.h"

#include "core/inicio/EstadoPrograma.h"
#include "gui/controls/ComportamentoCombos.h"
#include "gui/services/TListaImagens.h"

#include <QApplication>

void AplicaAparenciaPrograma()
{
    if (EstiloTelas.isEmpty())
        EstiloTelas = CarregaEstiloTelas();
    if (qApp->styleSheet() != EstiloTelas)
        qApp->setStyleSheet(EstiloTelas);
    TComportamentoCombos::Instala();
}
