/*
 * Gives the shared program-wide variables their values before start-up sets them.
 */
#include "EstadoPrograma.h"

TdtmPrincipal* dtmPrincipal = nullptr;
QWidget* frmPrincipal = nullptr;
QString EstiloTelas;
int TipoCadastroAnimal = -1;
