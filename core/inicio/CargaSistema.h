#pragma once

#include <QString>
#include <functional>

struct TVerificacoesDeFundo;

// The loading sequence of the program, run when the main window opens and after every
// farm switch: the general connection becomes the data module's, the data folder is
// prepared (the databases other than the general one made beside its opening), the
// general database opened, its texts and the current language read and
// the farm list built from the data folder; then the screen's own step runs (`preparaTela`:
// translation, images, the farm shown), its reads in the same transaction of the general
// database; last the database maintenance of the active farm.
//
// `verificouTouros` says whether the template and the bull library were checked already:
// the first time they are checked on threads of their own, once the general database is
// open. Once the maintenance of the active farm ran to its end, the farm's bull centres
// are filled on a thread of their own (IniciaVerificacoesDeFundo). Without
// `agendaVerificacoes` these jobs run beside the rest of the sequence, and what they
// found is shown at its end (or before a failure passes on); with it, it is called
// instead with the jobs now due, and the caller starts them (IniciaVerificacoesDeFundo)
// when it sees fit.
// `etapa` tells what is being done, so that a failure can say which step and which file
// failed. A failure passes on as it was thrown.
void CarregaSistema(bool& verificouTouros, const std::function<void()>& preparaTela, QString& etapa,
                    const std::function<void(const TVerificacoesDeFundo&)>& agendaVerificacoes = {});
