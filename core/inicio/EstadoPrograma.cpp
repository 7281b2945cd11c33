#include "EstadoPrograma.h"

TdtmPrincipal* dtmPrincipal = nullptr;
QWidget* frmPrincipal = nullptr;
QString EstiloTelas;
int PosicaoTelaX = 0;
int PosicaoTelaY = 0;
int TipoCadastroAnimal = -1;
