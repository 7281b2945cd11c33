/*
 * Reads the web's script from its archive, decides whether each line may run, and applies the
 * lines to the copy. LeScriptWeb gives the list of lines, VerificaComandosScript must then pass
 * all of it, and AplicaScriptWeb runs it without checking again. The decision rests on a small
 * tokenizer: Tokens splits a statement and Motivo searches the tokens for forbidden words, calling
 * itself on the text of a literal EXECUTE STATEMENT. An empty reason means the statement is
 * accepted.
 */
#include "ScriptFazendaWeb.h"

#include "ZipWeb.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

const QString NomeScript = QStringLiteral("sqls.sql");

// One token of a statement: a word (upper-cased), a string literal (its text, quotes
// undone) or any other character.
struct TToken {
    enum Tipo { Palavra, Literal, Simbolo } tipo;
    QString texto;
};

bool CaractereDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Walks the text once, dropping blanks and comments, so that words separated by a comment still
// end up as neighbours in the list. An unclosed comment, literal or quoted name runs to the end of
// the text.
QList<TToken> Tokens(const QString& comando)
{
    QList<TToken> tokens;
    const qsizetype n = comando.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = comando.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && comando.at(i + 1) == u'-') {
            while (i < n && comando.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && comando.at(i + 1) == u'*') {
            const qsizetype fim = comando.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'\'' || c == u'"') {
            // A literal or a quoted name; a doubled quote stands for itself.
            QString texto;
            ++i;
            while (i < n) {
                if (comando.at(i) == c) {
                    // Two quotes in a row are one quote of the text: 'it''s' yields it's. The
                    // undoubled text matters because Motivo tokenizes it again as a statement.
                    if (i + 1 < n && comando.at(i + 1) == c) {
                        texto += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                texto += comando.at(i++);
            }
            if (c == u'\'')
                tokens.append({TToken::Literal, texto});
            else
                tokens.append({TToken::Simbolo, QStringLiteral("\"")}); // a name, never a word
        } else if (CaractereDePalavra(c)) {
            // An introducer (_UTF8'...') or a hex literal (X'...') stays outside the word.
            qsizetype fim = i;
            while (fim < n && CaractereDePalavra(comando.at(fim)))
                ++fim;
            tokens.append({TToken::Palavra, comando.mid(i, fim - i).toUpper()});
            i = fim;
        } else if (c == u'|' && i + 1 < n && comando.at(i + 1) == u'|') {
            // Kept as one token so that Motivo can spot a concatenation by looking at a single
            // position.
            tokens.append({TToken::Simbolo, QStringLiteral("||")});
            i += 2;
        } else {
            tokens.append({TToken::Simbolo, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool EhPalavra(const QList<TToken>& tokens, qsizetype i, QLatin1String palavra)
{
    return i < tokens.size() && tokens.at(i).tipo == TToken::Palavra && tokens.at(i).texto == palavra;
}

// Returns the words that make the statement unacceptable, or an empty string. The first tokens
// settle CONNECT and definitions; the loop then looks at every word, since EXTERNAL and EXECUTE
// STATEMENT may stand anywhere, for instance in a procedure body. The depth is 0 for a line of the
// script and grows by one for each nested literal.
QString Motivo(const QString& comando, int profundidade)
{
    const QList<TToken> tokens = Tokens(comando);
    if (tokens.isEmpty())
        return {};

    // What the statement defines, when it is a definition: the word after CREATE, ALTER,
    // DROP, RECREATE or CREATE OR ALTER (GLOBAL MAPPING included).
    if (EhPalavra(tokens, 0, QLatin1String("CONNECT")))
        return QStringLiteral("CONNECT");
    static const QSet<QString> verbos{QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
                                      QStringLiteral("RECREATE"), QStringLiteral("DECLARE")};
    if (tokens.at(0).tipo == TToken::Palavra && verbos.contains(tokens.at(0).texto)) {
        qsizetype objeto = 1;
        // Finds the kind of object being defined. In CREATE OR ALTER USER the index is 3, which
        // gives "CREATE USER"; in CREATE GLOBAL MAPPING it moves from 1 to 2, while CREATE GLOBAL
        // TEMPORARY TABLE lands on TEMPORARY and passes.
        if (EhPalavra(tokens, 1, QLatin1String("OR")) && EhPalavra(tokens, 2, QLatin1String("ALTER")))
            objeto = 3;
        if (EhPalavra(tokens, objeto, QLatin1String("GLOBAL")))
            ++objeto;
        static const QSet<QString> foraDoBanco{QStringLiteral("DATABASE"), QStringLiteral("SCHEMA"),
                                               QStringLiteral("SHADOW"),   QStringLiteral("USER"),
                                               QStringLiteral("MAPPING"),  QStringLiteral("FILTER")};
        if (objeto < tokens.size() && tokens.at(objeto).tipo == TToken::Palavra
            && foraDoBanco.contains(tokens.at(objeto).texto))
            return tokens.at(0).texto + u' ' + tokens.at(objeto).texto;
    }

    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).tipo != TToken::Palavra)
            continue;
        if (tokens.at(i).texto == u"EXTERNAL")
            return QStringLiteral("EXTERNAL");
        if (tokens.at(i).texto == u"EXECUTE" && EhPalavra(tokens, i + 1, QLatin1String("STATEMENT"))) {
            // Only a fixed text, itself fit to run: EXECUTE STATEMENT '...' or ('...').
            qsizetype j = i + 2;
            const bool parenteses = j < tokens.size() && tokens.at(j).tipo == TToken::Simbolo && tokens.at(j).texto == u"(";
            if (parenteses)
                ++j;
            const bool literal = j < tokens.size() && tokens.at(j).tipo == TToken::Literal;
            // With a parenthesis the literal must be followed at once by the closing one, so ('a'
            // || x) fails here.
            const bool fecha = !parenteses
                               || (j + 1 < tokens.size() && tokens.at(j + 1).tipo == TToken::Simbolo
                                   && tokens.at(j + 1).texto == u")");
            // Looks just past the literal, or past its closing parenthesis. In EXECUTE STATEMENT
            // ('a') || x the literal is token 3, so token 5 is read, and finding || there means
            // the text is not fixed.
            const bool concatena = literal && j + (parenteses ? 2 : 1) < tokens.size()
                                   && tokens.at(j + (parenteses ? 2 : 1)).texto == u"||";
            // The depth limit bounds the recursion: five nested levels (0 to 4) are followed, and
            // a sixth EXECUTE STATEMENT is refused whatever its text.
            if (!literal || !fecha || concatena || profundidade > 4)
                return QStringLiteral("EXECUTE STATEMENT");
            // An accepted inner text does not end the search: the loop goes on, so a later EXECUTE
            // STATEMENT or EXTERNAL in the same line is still found.
            const QString interno = Motivo(tokens.at(j).texto, profundidade + 1);
            if (!interno.isEmpty())
                return interno;
        }
    }
    return {};
}

} // namespace

QStringList LeScriptWeb(const QString& arquivoZip, const QString& pastaTemp)
{
    const QString arquivoScript = QDir(pastaTemp).filePath(NomeScript);
    // Declared before the extraction so that both files go on every way out, exceptions included.
    // The QFile below is declared later and therefore closes before this destructor removes its
    // file.
    struct Remove {
        QString zip, script;
        ~Remove()
        {
            QFile::remove(zip);
            QFile::remove(script);
        }
    } remove{arquivoZip, arquivoScript};

    ExtraiEntradaWeb(arquivoZip, NomeScript, arquivoScript, LimiteScriptWeb);
    QFile::remove(arquivoZip);
    QFile arquivo(arquivoScript);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroParaUsuario(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(NomeScript, arquivo.errorString()));
    QByteArray bytes = arquivo.readAll();
    arquivo.close();
    QFile::remove(arquivoScript);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString texto = QString::fromUtf8(bytes);
    // The raw bytes are released before the split, because the text, its bytes and the lines
    // together would take several times the script's size in memory.
    bytes.clear();

    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        // Blank lines are kept, so the line numbers in error messages match the file. For
        // "A\r\nB\n" the list is A and B: the pair counts as one break, and nothing is left after
        // the last one.
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

QString MotivoComandoRecusado(const QString& comando)
{
    return Motivo(comando, 0);
}

void VerificaComandosScript(const QStringList& linhas)
{
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString motivo = MotivoComandoRecusado(linhas.at(i));
        if (!motivo.isEmpty())
            throw ErroParaUsuario(QStringLiteral("A linha %1 do script recebido do Bovitrak WEB foi recusada: o script só "
                                                 "pode alterar o banco da fazenda, e esta linha usa %2.")
                                      .arg(i + 1)
                                      .arg(motivo));
    }
}

void AplicaScriptWeb(Conexao& conexao, const QStringList& linhas, bool marcaEnviados,
                     const std::function<void(qsizetype feitas)>& aoAvancar)
{
    TransacaoGuard transacao(conexao);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        // The trim serves the test alone; the statement goes to the database exactly as it was
        // received.
        if (!linha.trimmed().isEmpty()) {
            try {
                conexao.ExecutaDireto(linha);
            } catch (const ErroBanco& falha) {
                // Rethrown with the line number, counted from 1; the exception also leaves before
                // Confirma, so the lines already run are not committed.
                throw ErroParaUsuario(QStringLiteral("A linha %1 do script recebido do Bovitrak WEB foi recusada pelo "
                                                     "banco de dados:\r%2")
                                          .arg(i + 1)
                                          .arg(falha.Mensagem()));
            }
        }
        // Blank lines are reported too, so the count reaches the total.
        if (aoAvancar)
            aoAvancar(i + 1);
    }
    // Belongs to the same transaction as the lines, so items are not marked sent unless the script
    // holds as a whole. Coming last, it also marks rows the script itself inserted with ENVIADOWEB
    // = 0.
    if (marcaEnviados)
        ExecutaSQL(conexao, QStringLiteral("UPDATE LOGITEM SET ENVIADOWEB = 1 WHERE ENVIADOWEB = 0"));
    transacao.Confirma();
}
