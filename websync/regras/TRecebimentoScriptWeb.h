#pragma once

#include "IRecebimentoScript.h"

// The receipt the program registers for the exchange, from the web's "script ready" to the
// closing notice:
//
//   1. "sqls.zip" is downloaded into the exchange's work folder (MSG146);
//   2. from here the exchange can no longer be given up (MSG147); the application's farm
//      connection is closed and a fresh copy of the template is put beside the farm file,
//      under its work name (CopiaBancoVazio);
//   3. on a background job with its own connection to the copy (the error poll held
//      meanwhile): the script is read and checked, run in one transaction (MSG148, the
//      progress bar following the lines when there are more than 5,000), the change log's
//      sent items marked, the change-log triggers re-created, the copy checked and written
//      to the disk; then the farm file is backed up and the backup checked;
//   4. back on the user-interface thread, once the web has not failed the exchange, the
//      copy is renamed over the farm file (SubstituiBancoFazenda) and the closing notice
//      follows (ConcluiSincronizacao: the farm becomes the current one, the farm list is
//      dropped, "CONCLUIDA"); the screen is reset and MSG149 shown.
//
// A failure at any step ends the exchange with "ERRO_DESKTOP" (MSG150 and the reason) and
// leaves the farm file as it was; the copy and the work files are removed. A farm without a
// database file gets one at step 4.
class TRecebimentoScriptWeb : public IRecebimentoScript {
public:
    void RecebeSQLs(TSincronizacaoWeb& sincronizacao) override;
};

// The change-log exporter and this receipt become the exchange's (IExportadorLog,
// IRecebimentoScript), for the life of the program.
void RegistraSincronizacaoWeb();
