#pragma once

class Conexao;

// The tables of the general database that the message texts live in (IDENTIFICADORTRADUCAO,
// TRADUCAO with their generators, and PARAMETRO with IDIOMAATUAL), for tests that need
// only those. Every statement is committed.
void CriaTabelasMensagens(Conexao& conexao);
