#pragma once

#include "core/db/Conexao.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A data folder of its own for one test: created empty under the system's temporary
// folder and removed with everything in it when the object goes.
class PastaDadosTemporaria {
public:
    PastaDadosTemporaria();

    bool Valida() const { return m_pasta.isValid(); }
    QString Caminho() const { return m_pasta.path(); }
    QString Arquivo(const QString& nome) const { return m_pasta.filePath(nome); }

    // Creates an empty database file in the folder with the embedded engine and returns
    // an open connection to it.
    std::unique_ptr<Conexao> CriaBanco(const QString& nomeArquivo);
    // An open connection to an existing file of the folder.
    std::unique_ptr<Conexao> AbreBanco(const QString& nomeArquivo);

private:
    QTemporaryDir m_pasta;
};
