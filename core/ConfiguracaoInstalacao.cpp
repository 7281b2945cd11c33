/*
 * Reads and writes single values of an INI file in the installation folder and builds the database
 * credentials and the machine identifier on top of them. Each access opens its own QSettings, so
 * no state is held in memory between calls. Each write ends by limiting the file to its owner.
 */
#include "ConfiguracaoInstalacao.h"

#include "Diretorios.h"

#include <QFile>
#include <QSettings>
#include <QUuid>

namespace {
void RestringePermissoes(const QString& caminho)
{
    if (QFile::exists(caminho))
        QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
} // namespace

QString ConfiguracaoInstalacao::CaminhoArquivo()
{
    return RetornaDiretorioInstalacao() + QStringLiteral("instalacao.ini");
}

QVariant ConfiguracaoInstalacao::Le(const QString& chave, const QVariant& padrao)
{
    QSettings arquivo(CaminhoArquivo(), QSettings::IniFormat);
    return arquivo.value(chave, padrao);
}

void ConfiguracaoInstalacao::Grava(const QString& chave, const QVariant& valor)
{
    {
        // The inner scope ends the settings object, already synchronised, before the permissions
        // are set, so that the file exists by then even on the first write.
        QSettings arquivo(CaminhoArquivo(), QSettings::IniFormat);
        arquivo.setValue(chave, valor);
        arquivo.sync();
    }
    RestringePermissoes(CaminhoArquivo());
}

QString RetornaUsuarioBanco()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("banco/usuario"), QStringLiteral("sysdba")).toString();
}

QString RetornaSenhaBanco()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("banco/senha")).toString();
}

QString RetornaServidorBanco()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("banco/servidor")).toString();
}

QString RetornaIdentificadorMaquina()
{
    const QString chave = QStringLiteral("instalacao/idmaquina");
    QString id = ConfiguracaoInstalacao::Le(chave).toString();
    // The identifier is created on the first request and stored, so later calls read the same one.
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ConfiguracaoInstalacao::Grava(chave, id);
    }
    return id.left(100);
}
