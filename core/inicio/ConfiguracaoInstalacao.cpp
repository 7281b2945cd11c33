/*
 * Reads the settings file of the installation, keeps its values in memory and rewrites single keys
 * in it. Loading goes through bytes, text lines, parsed values and their checks, and the values
 * enter the shared cache only when every stage has passed. Each lookup passes through ArquivoLido,
 * which loads the file on first use or when its path has changed, so no caller has to load it
 * beforehand. A file that breaks a rule stops the load with ErroConfiguracao, while an absent one
 * counts as no settings. The functions at the end turn the raw values into what a database
 * connection needs.
 */
#include "ConfiguracaoInstalacao.h"

#include "Diretorios.h"
#include "core/db/Conexao.h"
#include "core/mensagens/TrataExcecao.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions SomenteDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct Arquivo {
    QString caminho;          // the file these values were read from
    QHash<QString, QString> valores; // "section/key" -> value
    // True also when no file exists at that path; false while a load is running and after one that
    // failed.
    bool lido = false;
};

// The one copy of the settings, shared by reference: Carrega refills it and Grava changes it in
// place, so a reference already held sees the new values.
Arquivo& Cache()
{
    static Arquivo arquivo;
    return arquivo;
}

// Never returns, so the code after a call can rely on the check having passed.
[[noreturn]] void Falha(const QString& caminho, const QString& motivo)
{
    throw ErroConfiguracao(
        QStringLiteral("O arquivo de configuração %1 não pode ser usado: %2. Corrija-o ou remova-o "
                       "(sem ele o programa usa o banco local).")
            .arg(caminho, motivo));
}

// Secao takes what precedes the first slash and Nome all that follows it: "banco/senha" gives
// "banco" and "senha". A key without a slash gets an empty name, which ChaveConhecida refuses.
QString Secao(const QString& chave) { return chave.section(u'/', 0, 0); }
QString Nome(const QString& chave) { return chave.section(u'/', 1); }

// The settings the file may hold, by section: any other section or key is a typo.
const QHash<QString, QStringList>& ChavesConhecidas()
{
    static const QHash<QString, QStringList> chaves{
        {QStringLiteral("banco"),
         {QStringLiteral("usuario"), QStringLiteral("senha"), QStringLiteral("servidor"),
          QStringLiteral("tempolimiteconexao")}},
        {QStringLiteral("servicoweb"),
         {QStringLiteral("endereco"), QStringLiteral("tokenversao"), QStringLiteral("tempolimite")}},
        {QStringLiteral("instalacao"), {QStringLiteral("idmaquina")}},
    };
    return chaves;
}

bool ChaveConhecida(const QString& secao, const QString& nome)
{
    // The table is written in lower case, so both parts are lowered before the lookup; a new entry
    // with a capital letter would never match.
    const auto it = ChavesConhecidas().constFind(secao.toLower());
    return it != ChavesConhecidas().cend() && it->contains(nome.toLower());
}

// The largest settings file read: a few lines of text.
constexpr qint64 TamanhoMaximoArquivo = 64 * 1024;

// A quoted value without its quotes and escapes (inside the quotes \" is a quote and \\ a
// backslash); an unquoted one as typed. False for a quote that is never closed, or text
// after the closing one.
bool LeValor(const QString& texto, QString& valor)
{
    const QString v = texto.trimmed();
    if (!v.startsWith(u'"')) {
        valor = v;
        return true;
    }
    QString resultado;
    for (qsizetype i = 1; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == u'\\') {
            // The character after a backslash is taken as it is, whichever it is; a backslash that
            // ends the text leaves the quote unclosed.
            if (++i == v.size())
                return false;
            resultado += v.at(i);
        } else if (c == u'"') {
            // The closing quote must be the last character: "ab" in quotes gives ab, while "ab"
            // followed by x is refused.
            if (i != v.size() - 1)
                return false;
            valor = resultado;
            return true;
        } else {
            resultado += c;
        }
    }
    return false;
}

// The inverse of LeValor. Quotes are added only where reading would lose something: spaces at
// either end, which are trimmed, or a leading quote, which would be taken for the opening one. A
// quote further in, as in a"b, is read back as typed and needs none.
QString EscreveValor(const QString& valor)
{
    if (valor == valor.trimmed() && !valor.startsWith(u'"'))
        return valor;
    QString t = valor;
    // Backslashes first: done after the quotes, this would double the backslashes just added
    // before them.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'"', QStringLiteral("\\\""));
    return u'"' + t + u'"';
}

// The bytes of the file, read only when it is a regular file (a link to one included) of at
// most TamanhoMaximoArquivo: a device would never end, a named pipe would wait for a writer.
QByteArray BytesDoArquivo(const QString& caminho)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    const auto naoComum = [&] {
        Falha(caminho, QStringLiteral("não é um arquivo comum (é uma pasta, um dispositivo ou um pipe)"));
    };
    const auto ilegivel = [&](int erro) {
        Falha(caminho, QStringLiteral("não foi possível lê-lo (%1)").arg(QString::fromLocal8Bit(std::strerror(erro))));
    };
    struct stat info {};
    // Looked at before opening, so that a device or pipe found here is never opened at all.
    if (::stat(nativo.constData(), &info) != 0)
        ilegivel(errno);
    if (!S_ISREG(info.st_mode))
        naoComum();
    // Opened without waiting, and checked again on what was opened.
    const int fd = ::open(nativo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // The name may lead to something else by now, hence the second check on the descriptor.
    // O_NONBLOCK keeps the open from waiting if that is a pipe.
    if (fd < 0)
        ilegivel(errno);
    // Closes the descriptor on every way out, the exceptions of Falha included.
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    if (::fstat(fd, &info) != 0)
        ilegivel(errno);
    if (!S_ISREG(info.st_mode))
        naoComum();
    QByteArray bytes;
    char bloco[8192];
    for (;;) {
        const ssize_t lidos = ::read(fd, bloco, sizeof bloco);
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos < 0)
            ilegivel(errno);
        if (lidos == 0)
            break;
        bytes.append(bloco, lidos);
        // Counted on the bytes received, not on the size stat gave, so a file that grows while
        // being read is stopped too. Exactly 65536 bytes still pass.
        if (bytes.size() > TamanhoMaximoArquivo)
            Falha(caminho, QStringLiteral("tem mais de 64 KB, e um arquivo de configuração tem poucas linhas"));
    }
    return bytes;
}

// The lines of the file as text, or why they cannot be.
QStringList LinhasDoArquivo(const QString& caminho)
{
    const QByteArray bytes = BytesDoArquivo(caminho);
    if (bytes.contains('\0'))
        Falha(caminho, QStringLiteral("não é um arquivo de texto UTF-8"));
    QStringDecoder decodificador(QStringDecoder::Utf8);
    QString texto = decodificador.decode(bytes);
    if (decodificador.hasError())
        Falha(caminho, QStringLiteral("não é um arquivo de texto UTF-8"));
    // A byte-order mark left in place would keep a first line "[banco]" from starting with its
    // bracket.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // Grava joins these lines with a plain line feed, so a file with Windows line ends loses them
    // at the first write.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto.split(u'\n');
}

// Turns the lines into "section/key" values, both parts in lower case, and fails at the first line
// it does not understand. A section may be opened more than once, its keys adding up, but a key
// may be given only once.
QHash<QString, QString> Interpreta(const QString& caminho, const QStringList& linhas)
{
    QHash<QString, QString> valores;
    QHash<QString, qsizetype> linhaDaChave;
    QString secao; // none before the first "[section]" line
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString linha = linhas.at(n).trimmed();
        const qsizetype numero = n + 1;
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[')) {
            // The size rules out "[]"; "[ ]" gets past it, becomes an empty name and is refused as
            // an unknown section.
            if (!linha.endsWith(u']') || linha.size() < 3)
                Falha(caminho, QStringLiteral("a linha %1 não é uma seção válida").arg(numero));
            secao = linha.mid(1, linha.size() - 2).trimmed().toLower();
            if (!ChavesConhecidas().contains(secao))
                Falha(caminho, QStringLiteral("a linha %1 abre a seção [%2], que não existe (as seções são [banco], "
                                              "[servicoweb] e [instalacao])")
                                   .arg(numero)
                                   .arg(linha.mid(1, linha.size() - 2).trimmed()));
            continue;
        }
        // The first equals sign divides the line, so a value may hold others: "senha=a=b" gives
        // a=b. Position 0 would mean an empty key and -1 no sign at all.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0)
            Falha(caminho, QStringLiteral("a linha %1 não tem a forma chave=valor").arg(numero));
        const QString nome = linha.left(igual).trimmed();
        for (QChar c : nome)
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-'))
                Falha(caminho, QStringLiteral("a linha %1 não tem a forma chave=valor").arg(numero));
        if (secao.isEmpty())
            Falha(caminho, QStringLiteral("a linha %1 (%2) está fora de qualquer seção; ponha-a sob [banco], "
                                          "[servicoweb] ou [instalacao]")
                               .arg(numero)
                               .arg(nome));
        if (!ChaveConhecida(secao, nome))
            Falha(caminho, QStringLiteral("a linha %1 tem a chave %2, que não existe na seção [%3] (as chaves são: %4)")
                               .arg(numero)
                               .arg(nome, secao, ChavesConhecidas().value(secao).join(QStringLiteral(", "))));
        // Lowered before the duplicate check, so "Senha" and "senha" in one section count as the
        // same key.
        const QString chave = secao + u'/' + nome.toLower();
        if (linhaDaChave.contains(chave))
            Falha(caminho, QStringLiteral("a linha %1 repete a chave %2, já dada na linha %3")
                               .arg(numero)
                               .arg(chave)
                               .arg(linhaDaChave.value(chave)));
        QString valor;
        // Everything after the equals sign belongs to the value. A comment needs a line of its
        // own: "servidor=abc ;x" gives "abc ;x".
        if (!LeValor(linha.mid(igual + 1), valor))
            Falha(caminho, QStringLiteral("a linha %1 tem um valor entre aspas que não se fecha (ou texto depois "
                                          "das aspas finais)")
                               .arg(numero));
        linhaDaChave.insert(chave, numero);
        valores.insert(chave, valor);
    }
    return valores;
}

// Checks the values that have a limit or a form. An absent key reads as empty here and passes.
void Valida(const QString& caminho, const QHash<QString, QString>& valores)
{
    const QString usuario = valores.value(QStringLiteral("banco/usuario"));
    // The limit is in bytes, not letters: "José" has 4 letters and counts 5.
    if (const qsizetype bytes = usuario.toUtf8().size(); bytes > TamanhoMaximoUsuarioBanco)
        Falha(caminho, QStringLiteral("o usuário do banco (banco/usuario) tem %1 bytes em UTF-8 (cada letra "
                                      "acentuada conta 2), e o máximo é %2")
                           .arg(bytes)
                           .arg(TamanhoMaximoUsuarioBanco));
    const QString servidor = valores.value(QStringLiteral("banco/servidor"));
    for (QChar c : servidor)
        if (c.isSpace())
            Falha(caminho, QStringLiteral("o nome do servidor (banco/servidor) contém espaços"));
    const QString tempoWeb = valores.value(QStringLiteral("servicoweb/tempolimite"));
    if (!tempoWeb.isEmpty()) {
        bool ok = false;
        const int segundos = tempoWeb.toInt(&ok);
        // Both ends are allowed. A text such as "30s" fails the conversion and is refused, not cut
        // to 30.
        if (!ok || segundos < 1 || segundos > 3600)
            Falha(caminho, QStringLiteral("o tempo limite do serviço web (servicoweb/tempolimite) deve ser um "
                                          "número de segundos de 1 a 3600"));
    }
    const QString tempo = valores.value(QStringLiteral("banco/tempolimiteconexao"));
    if (!tempo.isEmpty()) {
        bool ok = false;
        const int segundos = tempo.toInt(&ok);
        if (!ok || segundos < 1 || segundos > 600)
            Falha(caminho, QStringLiteral("o tempo limite de conexão (banco/tempolimiteconexao) deve ser um "
                                          "número de segundos de 1 a 600"));
    }
}

// Closes the file to group and others when it holds a password, as a hand-made file may have been
// left open: mode 0644 becomes 0600. Without a password the permissions stay as the user set them.
void RestringeSeTemSenha(const QString& caminho, const QHash<QString, QString>& valores)
{
    if (valores.value(QStringLiteral("banco/senha")).isEmpty())
        return;
    constexpr QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::permissions(caminho) & outros)
        QFile::setPermissions(caminho, SomenteDono);
}

// Gives the cache, loaded if need be. While the path stays the same the file is not read again, so
// a later edit by hand is seen only after another Carrega.
Arquivo& ArquivoLido()
{
    Arquivo& arquivo = Cache();
    const QString caminho = ConfiguracaoInstalacao::CaminhoArquivo();
    if (!arquivo.lido || arquivo.caminho != caminho)
        ConfiguracaoInstalacao::Carrega();
    return arquivo;
}

// The failure handler tells a refused user what these settings hold: set as soon as the
// settings are part of the program.
const bool fonteAcessoDefinida = [] {
    // The values are looked up when the function is called, not copied here, so they follow later
    // changes of the settings.
    DefineFonteAcessoBanco([] {
        return TAcessoBancoInstalacao{RetornaServidorBanco(), RetornaUsuarioBanco(),
                                      ConfiguracaoInstalacao::CaminhoArquivo()};
    });
    return true;
}();

} // namespace

QString ConfiguracaoInstalacao::CaminhoArquivo()
{
    return RetornaDiretorioInstalacao() + QStringLiteral("instalacao.ini");
}

// Empties the cache before reading, so a failure leaves no values of an earlier load, and the next
// lookup tries the file again and fails the same way.
void ConfiguracaoInstalacao::Carrega()
{
    Arquivo& arquivo = Cache();
    const QString caminho = CaminhoArquivo();
    arquivo.lido = false;
    arquivo.caminho = caminho;
    arquivo.valores.clear();
    // exists() follows links and answers false for one whose target is gone. The second test sends
    // that case on to a read error instead of treating it as an installation without settings.
    if (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink()) {
        // Every line understood, or the start stops naming the file and the line.
        QHash<QString, QString> valores = Interpreta(caminho, LinhasDoArquivo(caminho));
        Valida(caminho, valores);
        RestringeSeTemSenha(caminho, valores);
        // Only now, with all checks passed, do the values become visible to the lookups.
        arquivo.valores = std::move(valores);
    }
    arquivo.lido = true;
}

// The default stands in only for a key that is absent; a key present with nothing after its equals
// sign gives an empty text.
QVariant ConfiguracaoInstalacao::Le(const QString& chave, const QVariant& padrao)
{
    const Arquivo& arquivo = ArquivoLido();
    const auto it = arquivo.valores.constFind(chave.toLower());
    return it == arquivo.valores.cend() ? padrao : QVariant(*it);
}

// Changes or adds one key and leaves the user's other lines, comments and order as they are. The
// file is replaced first and the cache updated last, so a failed write leaves both with the old
// value.
void ConfiguracaoInstalacao::Grava(const QString& chave, const QVariant& valor)
{
    if (!ChaveConhecida(Secao(chave), Nome(chave)))
        throw ExcecaoSistema(QStringLiteral("Unknown installation setting %1").arg(chave));
    Arquivo& arquivo = ArquivoLido();
    const QString caminho = arquivo.caminho;
    // Taken from the disk again, since the cache holds neither comments nor order.
    QStringList linhas = QFileInfo::exists(caminho) ? LinhasDoArquivo(caminho) : QStringList();
    // A text ending in a line feed splits into one last empty line; without this, each write would
    // add another.
    while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty())
        linhas.removeLast();

    const QString secao = Secao(chave).toLower();
    const QString nome = Nome(chave);
    const QString linhaNova = nome + u'=' + EscreveValor(valor.toString());
    QString secaoAtual;
    qsizetype fimDaSecao = -1; // where a new key of the section goes
    bool gravada = false;
    for (qsizetype n = 0; n < linhas.size() && !gravada; ++n) {
        const QString linha = linhas.at(n).trimmed();
        if (linha.startsWith(u'[')) {
            secaoAtual = linha.mid(1, linha.size() - 2).trimmed().toLower();
            if (secaoAtual == secao)
                fimDaSecao = n + 1;
            continue;
        }
        if (secaoAtual != secao || linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        // Moves only past key lines, so a new key lands right after the last one of its section,
        // before any blank line that separates the next. With "[banco]" at index 0, "usuario=x" at
        // 1 and a blank at 2, it goes in at 2.
        fimDaSecao = n + 1;
        if (linha.left(linha.indexOf(u'=')).trimmed().compare(nome, Qt::CaseInsensitive) == 0) {
            linhas[n] = linhaNova;
            gravada = true;
        }
    }
    if (!gravada) {
        if (fimDaSecao >= 0) {
            linhas.insert(fimDaSecao, linhaNova);
        } else {
            // A blank line sets the new section apart, except in an empty file.
            if (!linhas.isEmpty())
                linhas << QString();
            linhas << u'[' + Secao(chave) + u']' << linhaNova;
        }
    }

    // Writes to a temporary file that takes the place of the real one at commit, so an interrupted
    // write leaves the old settings whole.
    QSaveFile destino(caminho);
    if (!destino.open(QIODevice::WriteOnly))
        throw ErroArquivo(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, destino.errorString()));
    // Set before the contents are written, since they may include the password.
    destino.setPermissions(SomenteDono);
    destino.write((linhas.join(u'\n') + u'\n').toUtf8());
    if (!destino.commit())
        throw ErroArquivo(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, destino.errorString()));
    QFile::setPermissions(caminho, SomenteDono);
    // Lowered like the keys Interpreta stores, or Le would not find it.
    arquivo.valores.insert(chave.toLower(), valor.toString());
}

// An empty user, whether absent or left blank in the file, means "sysdba".
QString RetornaUsuarioBanco()
{
    const QString usuario = ConfiguracaoInstalacao::Le(QStringLiteral("banco/usuario")).toString();
    return usuario.isEmpty() ? QStringLiteral("sysdba") : usuario;
}

QString RetornaSenhaBanco()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("banco/senha")).toString();
}

QString RetornaServidorBanco()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("banco/servidor")).toString();
}

int RetornaTempoLimiteConexao()
{
    return ConfiguracaoInstalacao::Le(QStringLiteral("banco/tempolimiteconexao"), 15).toInt();
}

// Creates the identifier on first use and keeps it in the settings file, so later runs give the
// same one. If it cannot be saved the exception passes on, and no identifier is handed out that
// the next run would not repeat.
QString RetornaIdentificadorMaquina()
{
    const QString chave = QStringLiteral("instalacao/idmaquina");
    QString id = ConfiguracaoInstalacao::Le(chave).toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ConfiguracaoInstalacao::Grava(chave, id);
    }
    // A generated identifier has 36 characters; the cut matters only for one typed into the file.
    return id.left(100);
}

// Gives a connection the user, password, server and time-out of the installation. An empty path
// leaves the database the connection already had.
void AplicaConfiguracaoConexao(Conexao& conexao, const QString& caminho)
{
    if (!caminho.isEmpty())
        conexao.DefineBanco(caminho);
    conexao.DefineUsuario(RetornaUsuarioBanco());
    conexao.DefineSenha(RetornaSenhaBanco());
    conexao.DefineServidor(RetornaServidorBanco());
    conexao.DefineTempoLimiteConexao(RetornaTempoLimiteConexao());
}
