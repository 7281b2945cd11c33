/*
 * Gives a test its own temporary folder and open connections to database files in it. CriaBanco
 * makes the file first, then connects through AbreBanco, so both return a connection configured
 * alike.
 */
#include "PastaDadosTemporaria.h"

#include "core/db/esquema/CriacaoBanco.h"

#include <QDir>

PastaDadosTemporaria::PastaDadosTemporaria() : m_pasta(QDir::tempPath() + QStringLiteral("/bovitrak-teste-XXXXXX")) {}

std::unique_ptr<Conexao> PastaDadosTemporaria::CriaBanco(const QString& nomeArquivo)
{
    CriaArquivoBanco(Arquivo(nomeArquivo));
    return AbreBanco(nomeArquivo);
}

std::unique_ptr<Conexao> PastaDadosTemporaria::AbreBanco(const QString& nomeArquivo)
{
    auto conexao = std::make_unique<Conexao>(QStringLiteral("Teste"));
    conexao->DefineBanco(Arquivo(nomeArquivo));
    conexao->Abre();
    return conexao;
}
