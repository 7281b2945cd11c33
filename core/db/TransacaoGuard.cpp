/*
 * Ties a transaction to a scope: only the guard that began it may end it.
 */
#include "TransacaoGuard.h"

#include "Conexao.h"

TransacaoGuard::TransacaoGuard(Conexao& conexao) : m_conexao(conexao)
{
    if (!m_conexao.EmTransacao()) {
        m_conexao.IniciaTransacao();
        m_iniciou = true;
    }
}

TransacaoGuard::~TransacaoGuard()
{
    if (m_iniciou && !m_terminou)
        m_conexao.Desfaz();
}

void TransacaoGuard::Confirma()
{
    if (!m_iniciou || m_terminou)
        return;
    // Set first, so that Confirma, Desfaz and the destructor end the transaction at most once
    // between them.
    m_terminou = true;
    m_conexao.Confirma();
}

void TransacaoGuard::Desfaz()
{
    if (!m_iniciou || m_terminou)
        return;
    m_terminou = true;
    m_conexao.Desfaz();
}
