/*
 * Gives the application its font, style sheet and combo behaviour, setting the first two only when
 * they differ, because a new style sheet makes Qt restyle the existing widgets.
 */
#include "AparenciaPrograma.h"

#include "core/inicio/EstadoPrograma.h"
#include "gui/controls/ComportamentoCombos.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"

#include <QApplication>

void AplicaAparenciaPrograma()
{
    // DejaVu Sans stands in for Verdana, at the program's size.
    if (QApplication::font() != FonteVerdana(13))
        QApplication::setFont(FonteVerdana(13));
    if (EstiloTelas.isEmpty())
        EstiloTelas = CarregaEstiloTelas();
    if (qApp->styleSheet() != EstiloTelas)
        qApp->setStyleSheet(EstiloTelas);
    TComportamentoCombos::Instala();
}
