/*
 * Holds the two shared connection pointers, null until other code sets them, and hands them out as
 * references, throwing ExcecaoSistema instead of dereferencing null.
 */
#include "ConexoesAtuais.h"

#include "Excecoes.h"

Conexao* ConexaoFazenda = nullptr;
Conexao* ConexaoGeral = nullptr;

Conexao& ConexaoFazendaAtual()
{
    if (!ConexaoFazenda)
        throw ExcecaoSistema(QStringLiteral("No farm database is open."));
    return *ConexaoFazenda;
}

Conexao& ConexaoGeralAtual()
{
    if (!ConexaoGeral)
        throw ExcecaoSistema(QStringLiteral("The general database is not set"));
    return *ConexaoGeral;
}
