#pragma once

class Conexao;

// The program's two open connections, set by the start-up sequence and the farm switch.
// Read and written on the user-interface thread only: a background job opens its own
// connection (Conexao::Clona()) and never uses these.
extern Conexao* ConexaoFazenda;       // the current farm's connection, null before a farm is opened
extern Conexao* ConexaoGeral;         // the general database's connection

// The farm connection in use; throws ExcecaoSistema when no farm database is open.
Conexao& ConexaoFazendaAtual();
// The general database's connection; throws ExcecaoSistema before it is set.
Conexao& ConexaoGeralAtual();
