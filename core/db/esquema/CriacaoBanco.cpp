/*
 * Talks to the Firebird client library directly to create a database file or change its forced
 * writes. Both functions fill a parameter block, make one call with it and detach again; a failed
 * call becomes an ErroBanco carrying the text read from the status vector.
 */
#include "CriacaoBanco.h"

#include "core/db/Excecoes.h"

#include <QStringList>

#include <ibase.h>

// The version byte must come first; the items are appended after it.
ParametrosConexaoFirebird::ParametrosConexaoFirebird() { m_bytes.append(char(isc_dpb_version1)); }

void ParametrosConexaoFirebird::Texto(int item, const QByteArray& valor)
{
    // The length travels in a single byte, so at most 255 bytes of the value are kept; bytes count
    // here, not characters.
    const QByteArray parte = valor.left(255);
    m_bytes.append(char(item));
    m_bytes.append(char(parte.size()));
    m_bytes.append(parte);
}

void ParametrosConexaoFirebird::Numero(int item, quint32 valor)
{
    m_bytes.append(char(item));
    m_bytes.append(char(4));
    // Least significant byte first, whatever the machine's own order: 16384 (0x4000) goes out as
    // 00 40 00 00.
    for (int i = 0; i < 4; ++i)
        m_bytes.append(char((valor >> (8 * i)) & 0xFF));
}

void ParametrosConexaoFirebird::Usuario(const QString& usuario, const QString& senha)
{
    Texto(isc_dpb_user_name, usuario.toUtf8());
    // An empty password leaves the item out instead of sending it with length 0.
    if (!senha.isEmpty())
        Texto(isc_dpb_password, senha.toUtf8());
}

QString TextoStatusFirebird(const long* status)
{
    QStringList linhas;
    const ISC_STATUS* vetor = reinterpret_cast<const ISC_STATUS*>(status);
    char buffer[1024];
    // Each call writes one message and moves `vetor` on to the next; 0 means that none is left.
    while (fb_interpret(buffer, sizeof buffer, &vetor) > 0)
        linhas << QString::fromLocal8Bit(buffer);
    return linhas.join(u'\n');
}

void CriaArquivoBanco(const QString& caminho, const QString& servidor, const QString& usuario,
                      const QString& senha, bool escritaForcada)
{
    const QString nome = servidor.isEmpty() ? caminho : servidor + u':' + caminho;
    ParametrosConexaoFirebird dpb;
    dpb.Usuario(usuario, senha);
    dpb.Numero(isc_dpb_page_size, 16384);
    dpb.Numero(isc_dpb_sql_dialect, SQL_DIALECT_V6);
    dpb.Texto(isc_dpb_set_db_charset, QByteArrayLiteral("ISO8859_1"));
    // Separate from the database's default set above: this is the character set of the attachment
    // itself.
    dpb.Texto(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    dpb.Numero(isc_dpb_force_write, escritaForcada ? 1 : 0);

    const QByteArray arquivo = nome.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    if (isc_create_database(status, short(arquivo.size()), arquivo.constData(), &banco, short(dpb.Bytes().size()),
                            dpb.Bytes().constData(), 0)) {
        throw ErroBanco(TextoStatusFirebird(status), QStringLiteral("Could not create the database"),
                        QStringLiteral("CREATE DATABASE '%1'").arg(nome));
    }
    // A successful create leaves the program attached; callers open a connection of their own
    // afterwards.
    isc_detach_database(status, &banco);
}

void DefineEscritaForcada(const QString& caminho, bool ligada, const QString& usuario, const QString& senha)
{
    ParametrosConexaoFirebird dpb;
    dpb.Usuario(usuario, senha);
    dpb.Numero(isc_dpb_force_write, ligada ? 1 : 0);
    const QByteArray arquivo = caminho.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    // The attach itself carries the new setting, so no statement runs before the detach. `caminho`
    // is used as it stands, with no server put in front.
    if (isc_attach_database(status, short(arquivo.size()), arquivo.constData(), &banco, short(dpb.Bytes().size()),
                            dpb.Bytes().constData())) {
        throw ErroBanco(TextoStatusFirebird(status), QStringLiteral("Could not change forced writes"),
                        QStringLiteral("ATTACH '%1'").arg(caminho));
    }
    isc_detach_database(status, &banco);
}
