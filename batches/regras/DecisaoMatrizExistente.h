#pragma once

#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QString>

class Conexao;

// What a cow's number typed for a phase of the season `cdEstacao` means: register a new cow
// (none of that number lives), use the one registered (the row's own cow, or the user said
// so; with the question whether her category and last calving follow the previous season
// when they would move on, `alteraCategoriaAnterior`), retire her and register again, or do
// not use the number. The questions go through the message service.
TEnumTipoAcaoCadastroAnimal DecideMatrizExistente(Conexao& conexao, int cdEstacao, const QDate& dataIatf,
                                                  const QString& numero, bool& alteraCategoriaAnterior,
                                                  const QDate& dataUltimoParto, int cdAnimalMatriz);
