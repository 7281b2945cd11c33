#pragma once

class TSincronizacaoWeb;

// The receipt of the script the web produced for an exchange: its download, the rebuild
// of the farm database from the template, the swap of the farm file and the closing
// notice. The exchange hands over to it once the web says the script is ready (after the
// report logo); from there it drives the exchange to its end through the exchange's own
// operations (FinalizaComErro, ConcluiSincronizacao, Reinicia).
class IRecebimentoScript {
public:
    virtual ~IRecebimentoScript() = default;
    virtual void RecebeSQLs(TSincronizacaoWeb& sincronizacao) = 0;
};

// The receipt the exchange uses (not owned); null until the program sets one. Without one
// the exchange stops where the script is ready (TSincronizacaoWeb::scriptPronto). Returns
// the one it replaces.
IRecebimentoScript* DefineRecebimentoScript(IRecebimentoScript* recebimento);
IRecebimentoScript* RecebimentoScript();
