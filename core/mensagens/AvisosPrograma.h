#pragma once

#include <QString>
#include <QStringList>

// Connects the data-set layer's questions, notices and failures to the program's message
// boxes and failure handler: a question is a Yes/No box of the key's text, a notice an
// error box of the formatted text, a failure goes to the failure handler, a refused save
// is said by what was refused (RecusaGravacao).
void LigaAvisosConjuntoDados();
