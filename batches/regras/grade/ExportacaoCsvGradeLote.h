#pragma once

#include <QStringList>

class TMotorGradeLoteAnimal;

namespace ExportacaoCsvGradeLote {

// The lines of the cow grid's CSV: title, header, one line per row with a number or a
// semen batch, in the order the rows were created whatever the display order; each cell
// as the grid shows it, the IATF order last.
QStringList LinhasCsv(const TMotorGradeLoteAnimal& motor, const QString& titulo);

} // namespace ExportacaoCsvGradeLote
