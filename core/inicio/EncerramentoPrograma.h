#pragma once

#include <QString>
#include <functional>

// How the program ends when the desktop asks it to (logout, `systemctl stop`, Ctrl+C):
// SIGTERM, SIGINT and SIGHUP write one byte to a pipe; a watcher thread hands the request
// to the user-interface thread, which closes every screen without committing anything
// and ends the event loop, so that main rolls back and closes the connections, shuts the
// engine down and exits with status 0. Should that clean path hang, the watcher ends the
// process a few seconds later.
//
// The embedded engine installs its own SIGINT/SIGTERM handlers at the first attach, and
// they would shut the engine down under the open windows. Its shutdown is refused for
// signals (the request goes to the same pipe instead).
//
// Call once, after the application object exists and before the first database call.
void InstalaEncerramentoPorSinal();
// True once a signal asked the program to end: screens discard their unsaved edits
// without asking, and no new modal screen is started.
bool EncerramentoSolicitado();
// What closes the screens when the end is asked for, on the user-interface thread; the
// program sets the closing of every window (gui/services/FechamentoTelas.h). Without one
// only the event loops end.
void DefineFechamentoTelas(std::function<void()> fechamento);
// Asks for the end as a signal would (tests; the watcher thread calls the same).
void SolicitaEncerramento();
// Shuts the embedded engine down after the connections are closed; stops the watcher.
void EncerraMotorBanco();

// Points the embedded engine's lock files (FIREBIRD_LOCK, unless it is set already) at a
// folder of this user's alone, mode 0700: the runtime folder ($XDG_RUNTIME_DIR) when
// there is one, the data folder otherwise. The machine-wide lock folder, owned by another
// user or left locked by a crashed process, then never stops the program. Call before
// the first database call.
void PreparaAmbienteMotor(const QString& pastaDados);
