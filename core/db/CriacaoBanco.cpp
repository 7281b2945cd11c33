/*
 * Creates a database by handing one CREATE DATABASE statement straight to the Firebird client
 * library, as no attachment exists yet to run it on. Path, user and password enter the text as
 * quoted literals; the call itself attaches to the new file, and that attachment is then closed. A
 * failed call becomes an ErroBanco with the interpreted status vector as its text.
 */
#include "CriacaoBanco.h"

#include "Excecoes.h"

#include <QStringList>

#include <ibase.h>

namespace {
QString Literal(const QString& texto)
{
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}
} // namespace

QString TextoStatusFirebird(const long* status)
{
    QStringList linhas;
    const ISC_STATUS* vetor = reinterpret_cast<const ISC_STATUS*>(status);
    char buffer[1024];
    // fb_interpret moves `vetor` past the message it has just written, so each turn reads the next
    // one and 0 ends the loop.
    while (fb_interpret(buffer, sizeof buffer, &vetor) > 0)
        linhas << QString::fromLocal8Bit(buffer);
    return linhas.join(u'\n');
}

void CriaArquivoBanco(const QString& caminho, const QString& servidor, const QString& usuario,
                      const QString& senha)
{
    const QString nome = servidor.isEmpty() ? caminho : servidor + u':' + caminho;
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2").arg(Literal(nome), Literal(usuario));
    if (!senha.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + Literal(senha);
    sql += QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET ISO8859_1");

    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    const QByteArray comando = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, comando.constData(), SQL_DIALECT_V6, nullptr)) {
        const QString texto = TextoStatusFirebird(status);
        // The command kept in the exception stops at the file name: it carries neither user nor
        // password.
        throw ErroBanco(texto, QStringLiteral("Could not create the database"),
                        QStringLiteral("CREATE DATABASE %1").arg(Literal(nome)));
    }
    isc_detach_database(status, &banco);
}
