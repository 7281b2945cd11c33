#include "Conexao.h"

#include "core/db/esquema/CriacaoBanco.h"
#include "Excecoes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <utility>

#include <ibase.h>

namespace {

std::atomic<quint64> g_contadorConexoes{0};

constexpr size_t MaximoComandosGuardados = 64;

QString NomeUnico(const QString& base)
{
    const quint64 n = ++g_contadorConexoes;
    return QStringLiteral("%1%2_%3")
        .arg(base.isEmpty() ? QStringLiteral("Conexao") : base)
        .arg(QRandomGenerator::global()->bounded(999999999))
        .arg(n);
}

struct Marcador {
    qsizetype posicao;
    qsizetype tamanho;
    QString nome; // as written, with the colon
};

// The ":NOME" placeholders of a statement in order, outside quoted text and comments.
QList<Marcador> MarcadoresDoComando(const QString& sql)
{
    QList<Marcador> marcadores;
    QChar aspa;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspa = c;
            continue;
        }
        if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c != u':')
            continue;
        qsizetype fim = i + 1;
        while (fim < sql.size() && (sql.at(fim).isLetterOrNumber() || sql.at(fim) == u'_'))
            ++fim;
        if (fim > i + 1 && !sql.at(i + 1).isDigit())
            marcadores.append({i, fim - i, sql.mid(i, fim - i)});
        i = fim - 1;
    }
    return marcadores;
}

// What Qt's Firebird driver sends as NULL. A parameter that the engine describes as not
// nullable (a NOT NULL column, or a comparison with one) gets the type's zero instead:
// 0, '' or 17/11/1858, silently. Such values are therefore written into the statement
// as the keyword NULL, so that the engine itself refuses or compares them.
bool ValorNulo(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return true;
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString().isNull();
    case QMetaType::QByteArray:
        return valor.toByteArray().isNull();
    case QMetaType::QDate:
        return !valor.toDate().isValid();
    case QMetaType::QTime:
        return !valor.toTime().isValid();
    case QMetaType::QDateTime:
        return !valor.toDateTime().isValid();
    default:
        return false;
    }
}

// The engine's attachment id (CURRENT_CONNECTION), asked of the attachment itself: no
// transaction, and so no commit, is spent on it.
qint64 IdentificadorAnexacao(const QSqlDatabase& db)
{
    const QVariant alca = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands its isc_db_handle over as a plain unsigned int.
    if (!alca.isValid() || alca.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return 0;
    isc_db_handle banco = *static_cast<const isc_db_handle*>(alca.constData());
    const char itens[] = {isc_info_attachment_id, isc_info_end};
    char resposta[32]{};
    ISC_STATUS_ARRAY status{};
    if (isc_database_info(status, &banco, short(sizeof itens), itens, short(sizeof resposta), resposta)
        || resposta[0] != isc_info_attachment_id)
        return 0;
    const short tamanho = short(isc_vax_integer(resposta + 1, 2));
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(resposta + 3), tamanho);
}

// The raw answer of the engine to one item about the attachment of `db`; empty when it
// gives none.
QByteArray InformacaoBanco(const QSqlDatabase& db, char item)
{
    const QVariant alca = db.driver() ? db.driver()->handle() : QVariant();
    if (!alca.isValid() || alca.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return {};
    isc_db_handle banco = *static_cast<const isc_db_handle*>(alca.constData());
    const char itens[] = {item, isc_info_end};
    char resposta[64]{};
    ISC_STATUS_ARRAY status{};
    if (isc_database_info(status, &banco, short(sizeof itens), itens, short(sizeof resposta), resposta)
        || resposta[0] != item)
        return {};
    const short tamanho = short(isc_vax_integer(resposta + 1, 2));
    if (tamanho <= 0 || tamanho > short(sizeof resposta) - 3)
        return {};
    return QByteArray(resposta + 3, tamanho);
}

} // namespace

Conexao::Conexao(const QString& nome) : m_nome(NomeUnico(nome)) {}

QString Conexao::CriacaoBanco()
{
    if (!Conectado())
        return {};
    return QString::fromLatin1(InformacaoBanco(Database(), isc_info_creation_date).toHex());
}

Conexao::~Conexao()
{
    Fecha();
    if (QSqlDatabase::contains(m_nome))
        QSqlDatabase::removeDatabase(m_nome);
}

void Conexao::DefineBanco(const QString& caminho) { m_banco = caminho; }
void Conexao::DefineServidor(const QString& servidor) { m_servidor = servidor; }
void Conexao::DefineUsuario(const QString& usuario) { m_usuario = usuario; }
void Conexao::DefineSenha(const QString& senha) { m_senha = senha; }

void Conexao::DefineAposConectar(std::function<void(Conexao&)> manipulador)
{
    m_aposConectar = std::move(manipulador);
}

QString Conexao::NomeCompleto() const
{
    return m_servidor.isEmpty() ? m_banco : m_servidor + u':' + m_banco;
}

QSqlDatabase Conexao::Database() const
{
    return QSqlDatabase::database(m_nome, false);
}

bool Conexao::Conectado() const
{
    return QSqlDatabase::contains(m_nome) && Database().isOpen();
}

// Qt's driver cannot pass a connection time-out, and the engine's own default waits three
// minutes for a server that accepts and never answers. A server connection is therefore
// tried first through the client library with the time-out, and detached at once.
void Conexao::VerificaServidorResponde() const
{
    if (m_servidor.isEmpty() || m_tempoLimiteConexao <= 0)
        return;
    ParametrosConexaoFirebird dpb;
    dpb.Usuario(m_usuario, m_senha);
    dpb.Texto(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    dpb.Numero(isc_dpb_connect_timeout, quint32(m_tempoLimiteConexao));

    const QByteArray nome = NomeCompleto().toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    if (isc_attach_database(status, short(nome.size()), nome.constData(), &banco, short(dpb.Bytes().size()),
                            dpb.Bytes().constData())) {
        throw ErroBanco(TextoStatusFirebird(status), QStringLiteral("Could not connect to the server"),
                        QStringLiteral("CONNECT '%1'").arg(NomeCompleto()));
    }
    isc_detach_database(status, &banco);
}

void RecusaUsuarioBancoLongo(const QString& usuario)
{
    if (const qsizetype bytes = usuario.toUtf8().size(); bytes > TamanhoMaximoUsuarioBanco)
        throw ErroParaUsuario(QStringLiteral("O nome de usuário do banco de dados tem %1 bytes em UTF-8 (cada letra "
                                             "acentuada conta 2), e o máximo é %2: a conexão não foi tentada. Use "
                                             "um nome mais curto.")
                                  .arg(bytes)
                                  .arg(TamanhoMaximoUsuarioBanco));
}

void Conexao::AbreSemManipulador()
{
    RecusaUsuarioBancoLongo(m_usuario);
    VerificaServidorResponde();
    ++m_aberturas;
    QSqlDatabase db = QSqlDatabase::contains(m_nome) ? Database()
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nome);
    db.setDatabaseName(NomeCompleto());
    db.setUserName(m_usuario);
    db.setPassword(m_senha);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        throw CriaErro(db.lastError(), QStringLiteral("CONNECT '%1'").arg(NomeCompleto()));
    m_emTransacao = false;
    m_idConexao = IdentificadorAnexacao(db);
}

void Conexao::Abre()
{
    if (Conectado())
        return;
    AbreSemManipulador();
    ExecutaAposConectar();
}

void Conexao::ExecutaAposConectar()
{
    if (!m_aposConectar)
        return;
    try {
        m_aposConectar(*this);
    } catch (...) {
        Fecha();
        throw;
    }
}

void Conexao::Fecha()
{
    ++m_aberturas;
    if (!QSqlDatabase::contains(m_nome))
        return;
    QSqlDatabase db = Database();
    if (db.isOpen()) {
        if (m_emTransacao)
            db.rollback();
        db.close();
    }
    if (m_emTransacao) {
        m_emTransacao = false;
        TerminaTransacao(false);
    }
}

void Conexao::PassaParaThread(QThread* destino)
{
    if (m_emTransacao || !Conectado())
        return;
    if (QSqlDriver* driver = Database().driver())
        driver->moveToThread(destino);
}

bool Conexao::AssumeAbertura(Conexao& outra)
{
    auto mesmoBanco = [](const QString& a, const QString& b) {
        if (a == b)
            return true;
        const QString canonicoA = QFileInfo(a).canonicalFilePath();
        return !canonicoA.isEmpty() && canonicoA == QFileInfo(b).canonicalFilePath();
    };
    // Conectado() is true only on the thread the connection belongs to.
    if (Conectado() || m_emTransacao || outra.m_emTransacao || !outra.Conectado() || outra.m_servidor != m_servidor
        || outra.m_usuario != m_usuario || outra.m_senha != m_senha || !mesmoBanco(outra.m_banco, m_banco))
        return false;
    // Qt knows a connection by its name: the names change hands, and `outra` keeps this
    // one's, which is not open.
    std::swap(m_nome, outra.m_nome);
    m_idConexao = std::exchange(outra.m_idConexao, 0);
    ++m_aberturas;
    ++outra.m_aberturas;
    ExecutaAposConectar();
    return true;
}

void Conexao::Reabre()
{
    const qint64 anterior = m_idConexao;
    ++m_aberturas;
    {
        QSqlDatabase db = Database();
        db.close();
    }
    if (m_emTransacao) {
        m_emTransacao = false;
        TerminaTransacao(false);
    }
    AbreSemManipulador();
    // After a failed commit Qt has lost the transaction, and the engine refuses to detach
    // an attachment with an open transaction: the old attachment would live on, holding
    // the locks of that transaction. It is ended from the new one (its work rolls back).
    if (anterior > 0 && anterior != m_idConexao) {
        QSqlQuery q(Database());
        q.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(anterior));
    }
}

void Conexao::IniciaTransacao()
{
    if (m_emTransacao)
        throw ErroBanco(QString(), QStringLiteral("A transaction is already open on this connection"),
                        QStringLiteral("START TRANSACTION"));
    QSqlDatabase db = Database();
    if (!db.transaction())
        throw CriaErro(db.lastError(), QStringLiteral("START TRANSACTION"));
    m_emTransacao = true;
}

void Conexao::Confirma()
{
    if (!m_emTransacao)
        return;
    QSqlDatabase db = Database();
    const bool ok = db.commit();
    m_emTransacao = false;
    if (ok) {
        TerminaTransacao(true);
        return;
    }
    ErroBanco erro = CriaErro(db.lastError(), QStringLiteral("COMMIT"));
    TerminaTransacao(false);
    try {
        Reabre();
    } catch (const ErroBanco&) {
        // The commit failure is what the caller must see; the connection stays closed.
    }
    throw erro;
}

void Conexao::Desfaz()
{
    if (!m_emTransacao)
        return;
    QSqlDatabase db = Database();
    const bool ok = db.rollback();
    m_emTransacao = false;
    TerminaTransacao(false);
    if (!ok) {
        try {
            Reabre();
        } catch (const ErroBanco&) {
        }
    }
}

void Conexao::AoTerminarTransacao(std::function<void(bool confirmada)> acao)
{
    if (!acao)
        return;
    if (!m_emTransacao) {
        acao(true);
        return;
    }
    m_aoTerminarTransacao.append(std::move(acao));
}

void Conexao::TerminaTransacao(bool confirmada)
{
    const QList<std::function<void(bool)>> acoes = std::exchange(m_aoTerminarTransacao, {});
    for (const auto& acao : acoes)
        acao(confirmada);
}

QString Conexao::ComandoFinal(const QString& sql, const QVariantMap& parametros, Vinculos& vinculos)
{
    // Keys already written as the look-up writes them (upper case, no colon) are used as
    // they stand; otherwise a table of the normalised keys is made.
    const bool normalizadas = std::all_of(parametros.keyBegin(), parametros.keyEnd(), [](const QString& chave) {
        return !chave.startsWith(u':') && std::none_of(chave.cbegin(), chave.cend(), [](QChar c) { return c.isLower(); });
    });
    QHash<QString, QVariant> valores;
    if (!normalizadas) {
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) {
            QString chave = it.key().toUpper();
            if (chave.startsWith(u':'))
                chave.remove(0, 1);
            valores.insert(chave, it.value());
        }
    }

    // Null values become the keyword NULL in the text; the others are bound.
    const QList<Marcador> marcadores = MarcadoresDoComando(sql);
    QString comando = sql;
    for (qsizetype i = marcadores.size() - 1; i >= 0; --i) {
        const Marcador& m = marcadores.at(i);
        const QString chave = m.nome.mid(1).toUpper();
        QVariant valor;
        if (normalizadas) {
            const auto it = parametros.constFind(chave);
            if (it == parametros.cend())
                throw ErroBanco(QString(), QStringLiteral("No value for parameter %1").arg(m.nome), sql);
            valor = it.value();
        } else {
            const auto it = valores.constFind(chave);
            if (it == valores.cend())
                throw ErroBanco(QString(), QStringLiteral("No value for parameter %1").arg(m.nome), sql);
            valor = it.value();
        }
        if (ValorNulo(valor))
            comando.replace(m.posicao, m.tamanho, QStringLiteral("NULL"));
        else
            vinculos.append({m.nome, valor});
    }
    return comando;
}

void Conexao::ExecutaPreparado(QSqlQuery& q, const Vinculos& vinculos, const QString& sql)
{
    for (const auto& [nome, valor] : vinculos)
        q.bindValue(nome, valor);
    if (!q.exec())
        throw CriaErro(q.lastError(), sql);
}

QSqlQuery Conexao::ExecutaInterno(const QString& sql, const QVariantMap& parametros, bool somenteAvanco)
{
    Vinculos vinculos;
    const QString comando = ComandoFinal(sql, parametros, vinculos);
    QSqlQuery q(Database());
    q.setForwardOnly(somenteAvanco);
    if (!q.prepare(comando))
        throw CriaErro(q.lastError(), sql);
    ExecutaPreparado(q, vinculos, sql);
    return q;
}

Conexao::ComandosPreparados::ComandosPreparados(Conexao& conexao)
    : m_conexao(conexao), m_abertura(conexao.m_aberturas)
{
}

Conexao::ComandosPreparados::~ComandosPreparados() = default;

int Conexao::ComandosPreparados::Executa(const QString& sql, const QVariantMap& parametros)
{
    // A statement prepared before the connection closed is no longer valid.
    if (m_abertura != m_conexao.m_aberturas) {
        m_comandos.clear();
        m_abertura = m_conexao.m_aberturas;
    }
    Vinculos vinculos;
    const QString comando = ComandoFinal(sql, parametros, vinculos);
    auto it = m_comandos.find(comando);
    if (it == m_comandos.end()) {
        // Statements that differ row by row would only pile up: the store stays small.
        if (m_comandos.size() >= MaximoComandosGuardados)
            m_comandos.clear();
        auto q = std::make_unique<QSqlQuery>(m_conexao.Database());
        if (!q->prepare(comando))
            throw CriaErro(q->lastError(), sql);
        it = m_comandos.emplace(comando, std::move(q)).first;
    }
    try {
        ExecutaPreparado(*it->second, vinculos, sql);
    } catch (const ErroBanco&) {
        // A statement that failed outside a transaction keeps the driver's own transaction
        // open until it is released: released now, as a statement of Executa would be.
        m_comandos.erase(it);
        throw;
    }
    return it->second->numRowsAffected();
}

QSqlQuery Conexao::Executa(const QString& sql, const QVariantMap& parametros)
{
    return ExecutaInterno(sql, parametros, false);
}

QSqlQuery Conexao::Consulta(const QString& sql, const QVariantMap& parametros)
{
    return ExecutaInterno(sql, parametros, true);
}

void Conexao::ExecutaDireto(const QString& sql)
{
    QSqlQuery q(Database());
    if (!q.exec(sql))
        throw CriaErro(q.lastError(), sql);
}

QSqlQuery Conexao::ConsultaDireta(const QString& sql)
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw CriaErro(q.lastError(), sql);
    return q;
}

std::unique_ptr<Conexao> Conexao::ClonaConfiguracao() const
{
    QString base = m_nome;
    base.truncate(base.indexOf(QRegularExpression(QStringLiteral("\\d+_\\d+$"))));
    auto copia = std::make_unique<Conexao>(base);
    copia->m_servidor = m_servidor;
    copia->m_usuario = m_usuario;
    copia->m_senha = m_senha;
    copia->m_tempoLimiteConexao = m_tempoLimiteConexao;
    return copia;
}

std::unique_ptr<Conexao> Conexao::Clona() const
{
    auto copia = ClonaConfiguracao();
    copia->m_banco = m_banco;
    return copia;
}

ErroBanco Conexao::CriaErro(const QSqlError& erro, const QString& comando)
{
    return ErroBanco(erro.databaseText(), erro.driverText(), comando, erro.nativeErrorCode());
}
