/*
 * Remembers, in a small text register kept inside a folder, a mark for each key, and uses it to
 * tell whether a file is still the one registered earlier. For files the key is the bare file name
 * and the mark is an identity built from stat data and a version number. Both public paths end in
 * the same read and write helpers, which take no lock themselves: their callers hold g_trava.
 */
#include "ConferenciaArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <sys/stat.h>

namespace {

const QString NomeRegistro = QStringLiteral(".conferidos");

// Writers of the register in this process (the start's thread, the background checks).
std::mutex g_trava;

// What the system says of the regular file at `caminho`; false when it is none.
bool LeDadosArquivo(const QString& caminho, struct stat& dados)
{
    return ::stat(QFile::encodeName(caminho).constData(), &dados) == 0 && S_ISREG(dados.st_mode);
}

// The identity of a file as the register keeps it, with the program's version in front;
// empty when the file cannot be looked at.
QString Identidade(const QString& caminho, int versao)
{
    struct stat dados {};
    if (!LeDadosArquivo(caminho, dados))
        return {};
    // Replacing, editing or touching the file, or raising `versao`, changes this text, so an
    // earlier mark no longer matches.
    return QStringLiteral("%1 %2 %3 %4 %5.%6 %7.%8")
        .arg(versao)
        .arg(quint64(dados.st_dev))
        .arg(quint64(dados.st_ino))
        .arg(qint64(dados.st_size))
        .arg(qint64(dados.st_mtim.tv_sec))
        .arg(qint64(dados.st_mtim.tv_nsec))
        .arg(qint64(dados.st_ctim.tv_sec))
        .arg(qint64(dados.st_ctim.tv_nsec));
}

// The register's lines, by file name: "<name>\t<identity>".
QHash<QString, QString> LeRegistro(const QString& pasta)
{
    QHash<QString, QString> registro;
    QFile arquivo(QDir(pasta).filePath(NomeRegistro));
    // A register that is absent, unreadable or over 65536 bytes counts as empty, so the next
    // registration writes one holding only its own entry.
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() > 64 * 1024)
        return registro;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        const qsizetype tab = linha.indexOf('\t');
        // Skips lines without a name, such as the empty piece after the last newline.
        if (tab > 0)
            registro.insert(QString::fromUtf8(linha.left(tab)), QString::fromUtf8(linha.mid(tab + 1)));
    }
    return registro;
}

void GravaRegistro(const QString& pasta, const QHash<QString, QString>& registro)
{
    // QSaveFile replaces the old register only at commit(), so a failed write leaves it intact.
    QSaveFile arquivo(QDir(pasta).filePath(NomeRegistro));
    if (!arquivo.open(QIODevice::WriteOnly)) {
        qWarning("Could not write %s: %s", qPrintable(arquivo.fileName()), qPrintable(arquivo.errorString()));
        return;
    }
    QStringList nomes = registro.keys();
    nomes.sort();
    for (const QString& nome : nomes)
        arquivo.write((nome + u'\t' + registro.value(nome) + u'\n').toUtf8());
    if (!arquivo.commit())
        qWarning("Could not write %s: %s", qPrintable(arquivo.fileName()), qPrintable(arquivo.errorString()));
}

} // namespace

QString MarcaConferida(const QString& pasta, const QString& chave)
{
    std::lock_guard trava(g_trava);
    return LeRegistro(pasta).value(chave);
}

void RegistraMarcaConferida(const QString& pasta, const QString& chave, const QString& marca)
{
    // These characters would break the one-line, tab-separated format.
    const auto separa = [](const QString& texto) {
        return texto.contains(u'\t') || texto.contains(u'\n') || texto.contains(u'\r');
    };
    if (chave.isEmpty() || marca.isEmpty() || separa(chave) || separa(marca))
        return;
    // Held from reading to writing, so that no other thread's entry is lost; g_trava is not
    // recursive, so MarcaConferida cannot be called here.
    std::lock_guard trava(g_trava);
    QHash<QString, QString> registro = LeRegistro(pasta);
    if (registro.value(chave) == marca)
        return;
    registro.insert(chave, marca);
    GravaRegistro(pasta, registro);
}

QString ArquivoFisico(const QString& caminho)
{
    struct stat dados {};
    if (!LeDadosArquivo(caminho, dados))
        return {};
    return QStringLiteral("%1:%2").arg(quint64(dados.st_dev)).arg(quint64(dados.st_ino));
}

bool ArquivoConferido(const QString& pasta, const QString& arquivo, int versao)
{
    const QString identidade = Identidade(arquivo, versao);
    // An unknown key yields an empty mark, which would equal an empty identity without the first
    // test.
    return !identidade.isEmpty() && MarcaConferida(pasta, QFileInfo(arquivo).fileName()) == identidade;
}

void RegistraArquivoConferido(const QString& pasta, const QString& arquivo, int versao)
{
    RegistraMarcaConferida(pasta, QFileInfo(arquivo).fileName(), Identidade(arquivo, versao));
}
