#pragma once

#include "ColunasDG.h"
#include "TLinhaDG.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexao;

// Everything the diagnosis screen shows of one round of one phase, read in one go on the
// connection given: the phase and its batch, the round's header, the look-up lists and
// one row per cow from the listing procedure SP_LISTAGEM_DG. Read-only; it touches nothing
// but the connection, so that a background job can run it on a connection of its own and
// hand the plain result to the screen.

// The phase with its batch (LOTE, LOTEITEM, ESTACAO, SETOR).
struct TDadosLoteDG {
    int CdLote = 0;
    int CdLoteItem = 0;
    int CdSetor = 0;
    int CdEstacao = 0;
    int Ordem = 0;
    QString NomeLote;
    QDate DtIatf;
    QDate DtLiberacaoTouroIatf;
};

// The round's header: the phase's saved header row (Gravado), or, when that row does not
// carry the round yet, a date taken from diagnoses made for this phase in other batches.
struct TCabecalhoDG {
    bool Existe = false;
    int CdLoteItemDiagnostico = 0;
    QDate DtDiagnostico;
    bool Gravado = false;  // "S": the phase's saved header; "N": a date from elsewhere
};

struct TListagemDG {
    TDadosLoteDG Lote;
    TCabecalhoDG Cabecalho;
    TListasDG Listas;
    QList<TLinhaDG> Linhas;
};

namespace ListagemDG {

// The column of the phase's header that holds the round's date.
QString ColunaDataRodada(TEnumOrdemDiagnostico rodada);

// The phase's batch data; throws ErroParaUsuario when the phase does not exist.
TDadosLoteDG CarregaDadosLote(Conexao& conexao, int cdLoteItem);
// The round's header: the saved one first, then those taken from diagnoses elsewhere, the
// earliest date first.
TCabecalhoDG CarregaCabecalho(Conexao& conexao, int cdLoteItem, TEnumOrdemDiagnostico rodada);
// The rows of the listing for the phase and round, the header's date passed on when it
// has one. Each row gets its cyclicity code, its baseline values and its cull mark.
QList<TLinhaDG> CarregaLinhas(Conexao& conexao, const TDadosLoteDG& lote, TEnumOrdemDiagnostico rodada,
                              const TCabecalhoDG& cabecalho);
// The diagnosis names and the persons responsible for diagnoses (profile 2).
TListasDG CarregaListas(Conexao& conexao);

// All of it. A query that fails, or stops before its last row, throws: nothing is answered
// then, never a part of the phase's rows.
TListagemDG Carrega(Conexao& conexao, int cdLoteItem, TEnumOrdemDiagnostico rodada);

// The listing procedure's statement, as the bare read of the benchmark runs it too.
QString ComandoListagem();

} // namespace ListagemDG
