#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <unordered_map>

// The longest database user name the engine accepts, counted as the engine counts it: in
// bytes of UTF-8 (an accented letter is two).
constexpr int TamanhoMaximoUsuarioBanco = 31;
// Throws ErroParaUsuario for a user name longer than that; called before every attachment.
void RecusaUsuarioBancoLongo(const QString& usuario);

class QSqlError;
class QThread;
class ErroBanco;

// One connection to a Firebird database through Qt's QIBASE driver. It is the only
// class that talks to QSqlDatabase, and it knows whether a transaction is open.
//
// A path without a host opens the file in-process (embedded engine); with a server
// set, the database name becomes "server:path". The client character set is UTF8.
//
// A connection belongs to the thread that created it: a background job makes its
// own with Clona() inside that job.
class Conexao {
public:
    explicit Conexao(const QString& nome = {});
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    const QString& Nome() const { return m_nome; }

    void DefineBanco(const QString& caminho);
    const QString& Banco() const { return m_banco; }
    void DefineServidor(const QString& servidor);
    const QString& Servidor() const { return m_servidor; }
    void DefineUsuario(const QString& usuario);
    const QString& Usuario() const { return m_usuario; }
    void DefineSenha(const QString& senha);
    // For a copy of the settings on another thread; never logged nor shown.
    const QString& Senha() const { return m_senha; }
    // Seconds to wait for a server to answer when connecting (0: the engine's default).
    // The embedded engine opens files in-process and has nothing to wait for.
    void DefineTempoLimiteConexao(int segundos) { m_tempoLimiteConexao = segundos; }
    int TempoLimiteConexao() const { return m_tempoLimiteConexao; }

    // When the open database was created, as the engine keeps it in the file's header
    // (a restore or a rebuild makes another; a copy of the file keeps it): an opaque
    // text, empty when the connection is not open or the engine does not say.
    QString CriacaoBanco();

    // Runs after every successful Abre(); when it throws, the connection is closed
    // again and the failure passes on to the caller of Abre().
    void DefineAposConectar(std::function<void(Conexao&)> manipulador);

    // A user name longer than TamanhoMaximoUsuarioBanco is refused before anything is sent
    // (ErroParaUsuario): the engine refuses it, and a server may even fail on it.
    void Abre();
    void Fecha();
    bool Conectado() const;

    // Gives the open connection over to the thread `destino`, to be used there from now on
    // and no longer here. Called on the thread that has it, outside a transaction; Qt's
    // driver is moved, the attachment stays as it is.
    void PassaParaThread(QThread* destino);
    // Opens this connection by taking over the attachment of `outra` (given over to this
    // thread, open, outside a transaction, to the same database with the same server, user
    // and password), which is left closed; the after-connect handler then runs as Abre runs
    // it. False, nothing changed, when this one is open or `outra` does not fit.
    bool AssumeAbertura(Conexao& outra);

    bool EmTransacao() const { return m_emTransacao; }
    void IniciaTransacao();
    // Firebird reports DDL errors at commit. A failed commit is thrown as ErroBanco and
    // the connection is reopened, so that it stays usable.
    void Confirma();
    void Desfaz();
    // Runs `acao` when the open transaction ends: with true once it committed, with false
    // once it rolled back (its commit failed, or the connection closed with it open).
    // Without an open transaction it runs at once with true. For a writer called inside
    // a caller's transaction, whose in-memory state must follow what the database keeps.
    void AoTerminarTransacao(std::function<void(bool confirmada)> acao);

    // Prepares `sql` with `:NOME` placeholders bound from `parametros` (keys without the
    // colon, any case) and executes it. Throws ErroBanco on failure.
    QSqlQuery Executa(const QString& sql, const QVariantMap& parametros = {});
    // Same as Executa, but forward-only: for reading rows once.
    QSqlQuery Consulta(const QString& sql, const QVariantMap& parametros = {});
    // Executes a statement as it stands, without parameter scanning: PSQL bodies
    // (procedures, triggers, EXECUTE BLOCK) keep their ":variavel" references.
    void ExecutaDireto(const QString& sql);
    // Same, for a statement that returns rows (a selectable EXECUTE BLOCK): forward-only.
    QSqlQuery ConsultaDireta(const QString& sql);

    // Runs statements that return no rows on the connection, each shape prepared once:
    // a statement is kept by its final text (the null values written in as the keyword
    // NULL, as Executa does) and run again with the new values bound. For writing many
    // rows with a few statements; what is kept is released with this object, or earlier
    // when the connection closes or reopens.
    class ComandosPreparados {
    public:
        explicit ComandosPreparados(Conexao& conexao);
        ~ComandosPreparados();
        ComandosPreparados(const ComandosPreparados&) = delete;
        ComandosPreparados& operator=(const ComandosPreparados&) = delete;

        // As Conexao::Executa; returns the number of rows the statement affected.
        int Executa(const QString& sql, const QVariantMap& parametros = {});
        // How many statements are kept (for tests).
        int Quantidade() const { return int(m_comandos.size()); }

    private:
        Conexao& m_conexao;
        quint64 m_abertura = 0;
        std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_comandos;
    };

    // A new connection to the same database with the same settings (server, user,
    // password, time-out; the after-connect handler excluded) and its own name. The one
    // way to copy a connection: a background job makes its own with it.
    std::unique_ptr<Conexao> Clona() const;

    QSqlDatabase Database() const;

    static ErroBanco CriaErro(const QSqlError& erro, const QString& comando);
    // Grows at every opening and closing: what was read of the database's structure is
    // good while it stays the same.
    quint64 Aberturas() const { return m_aberturas; }

private:
    // Only the settings of Clona, without the database.
    std::unique_ptr<Conexao> ClonaConfiguracao() const;
    using Vinculos = QList<QPair<QString, QVariant>>;
    // The statement as it goes to the engine (null values written in as NULL) and the
    // values to bind to the placeholders left in it.
    static QString ComandoFinal(const QString& sql, const QVariantMap& parametros, Vinculos& vinculos);
    static void ExecutaPreparado(QSqlQuery& q, const Vinculos& vinculos, const QString& sql);
    QSqlQuery ExecutaInterno(const QString& sql, const QVariantMap& parametros, bool somenteAvanco);
    void AbreSemManipulador();
    // The connection's own set-up after it was opened; a failure closes it again.
    void ExecutaAposConectar();
    // Runs and forgets the actions waiting for the end of the transaction.
    void TerminaTransacao(bool confirmada);
    void Reabre();
    void VerificaServidorResponde() const;
    QString NomeCompleto() const;

    QString m_nome;
    QString m_banco;
    QString m_servidor;
    QString m_usuario = QStringLiteral("SYSDBA");
    QString m_senha;
    int m_tempoLimiteConexao = 0;
    bool m_emTransacao = false;
    qint64 m_idConexao = 0; // the engine's attachment id (CURRENT_CONNECTION)
    std::function<void(Conexao&)> m_aposConectar;
    QList<std::function<void(bool)>> m_aoTerminarTransacao;
    quint64 m_aberturas = 0; // counts closings and openings: a prepared statement lives within one
};
