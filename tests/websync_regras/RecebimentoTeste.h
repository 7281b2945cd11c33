#pragma once

#include "AmbienteWeb.h"
#include "support/ScriptDoBanco.h"
#include "support/ValidacaoGfix.h"
#include "support/ZipTeste.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "websync/regras/TExportadorLogXml.h"
#include "websync/regras/TRecebimentoScriptWeb.h"

#include <QDir>
#include <QFile>

// The program's own change-log exporter and script receipt, set while it lives.
class RecebimentoDoPrograma {
public:
    RecebimentoDoPrograma()
        : m_exportadorAnterior(DefineExportadorLog(&m_exportador)), m_anterior(DefineRecebimentoScript(&m_recebimento))
    {
    }
    ~RecebimentoDoPrograma()
    {
        DefineRecebimentoScript(m_anterior);
        DefineExportadorLog(m_exportadorAnterior);
    }

private:
    TExportadorLogXml m_exportador;
    TRecebimentoScriptWeb m_recebimento;
    IExportadorLog* m_exportadorAnterior;
    IRecebimentoScript* m_anterior;
};

// The answer of recebeSQLs: the script's lines zipped as "sqls.sql".
inline TRespostaSimulada ZipDoScript(const QStringList& linhas)
{
    return TRespostaSimulada::Bytes(CriaZipTeste({{QStringLiteral("sqls.sql"), TextoScript(linhas)}}),
                                    QByteArrayLiteral("application/zip"));
}

// Every row of a database file (a copy of `bytes` when given, so that the file itself is
// not opened).
inline QStringList LinhasDoArquivo(const QString& caminho)
{
    Conexao banco(QStringLiteral("Comparacao"));
    banco.DefineBanco(caminho);
    banco.Abre();
    QStringList linhas = TodasAsLinhas(banco);
    banco.Fecha();
    return linhas;
}
inline QStringList LinhasDosBytes(const QByteArray& bytes)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("copia.fdb"));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
        return {QStringLiteral("(não foi possível copiar)")};
    arquivo.close();
    return LinhasDoArquivo(caminho);
}

// What an exchange may leave in the data folder: databases being built, work files and
// archives half written.
inline QStringList SobrasNaPasta(const QString& pastaDados)
{
    QStringList sobras = QDir(pastaDados).entryList({u'*' + SufixoBancoEmCriacao()}, QDir::Files | QDir::Hidden);
    for (const QString& nome : QDir(QDir(pastaDados).filePath(QStringLiteral("temp"))).entryList(QDir::Files | QDir::Hidden))
        sobras << QStringLiteral("temp/") + nome;
    for (const QString& nome :
         QDir(QDir(pastaDados).filePath(QStringLiteral("backup"))).entryList({QStringLiteral("*.zip.*")}, QDir::Files | QDir::Hidden))
        sobras << QStringLiteral("backup/") + nome;
    return sobras;
}

// The backups of the backup folder.
inline QStringList Backups(const QString& pastaDados)
{
    return QDir(QDir(pastaDados).filePath(QStringLiteral("backup"))).entryList({QStringLiteral("*.zip")}, QDir::Files);
}
