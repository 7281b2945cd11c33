/*
 * Defines the steps of versions 1 to 16 as empty functions: each ignores the TVersao it gets and
 * changes nothing.
 */
#include "VersoesAte40.h"

void Versao1(TVersao&) {}
void Versao2(TVersao&) {}
void Versao3(TVersao&) {}
void Versao4(TVersao&) {}
void Versao5(TVersao&) {}
void Versao6(TVersao&) {}
void Versao7(TVersao&) {}
void Versao8(TVersao&) {}
void Versao9(TVersao&) {}
void Versao10(TVersao&) {}
void Versao11(TVersao&) {}
void Versao12(TVersao&) {}
void Versao13(TVersao&) {}
void Versao14(TVersao&) {}
void Versao15(TVersao&) {}
void Versao16(TVersao&) {}
