#include "PreparacaoPastaDados.h"

#include "AquecimentoMotor.h"
#include "BackupFazenda.h"
#include "ConfiguracaoInstalacao.h"
#include "EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "TdtmPrincipal.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/ConferenciaArquivos.h"
#include "core/db/Conexao.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/esquema/CriacaoBanco.h"
#include "core/db/esquema/EsquemaBase.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/Excecoes.h"
#include "core/db/versoes/TextosPrograma.h"
#include "core/db/VerificacoesBanco.h"
#include "ManutencaoBanco.h"
#include "ArquivosTrabalho.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QResource>
#include <QSqlQuery>

#include <future>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

QString NomeDoTipo(TEnumIdentificadorBanco tipo)
{
    switch (tipo) {
    case eibBancoGeral:
        return QStringLiteral("o banco geral, com as configurações e os textos do programa");
    case eibBancoVazio:
        return QStringLiteral("o modelo das fazendas novas");
    default:
        return QStringLiteral("o banco");
    }
}

// The version of an open database, or why it is not one of the program's: no VERSAO
// table, or no row in it.
struct TEstadoBanco {
    bool valido = false;
    int versao = 0;
};

TEstadoBanco LeEstado(Conexao& conexao)
{
    if (!ExisteTabela(conexao, QStringLiteral("VERSAO")))
        return {};
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT FIRST 1 ULTIMOSCRIPT FROM VERSAO"));
    if (!q.next())
        return {};
    return {true, q.value(0).toInt()};
}

QString Maiuscula(QString texto)
{
    if (!texto.isEmpty())
        texto[0] = texto.at(0).toUpper();
    return texto;
}

// Renames a damaged database aside and makes it again; the text tells the user so.
QString RefazBancoDanificado(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                             const QString& senha)
{
    const QString destino =
        caminho + QStringLiteral(".danificado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    if (!QFile::rename(caminho, destino))
        throw ErroParaUsuario(QStringLiteral("%1 (%2) está danificado e não pôde ser guardado à parte para ser "
                                             "criado de novo. Verifique as permissões da pasta %3.")
                                  .arg(Maiuscula(NomeDoTipo(tipo)), QFileInfo(caminho).fileName(),
                                       QFileInfo(caminho).absolutePath()));
    CriaBancoAtomico(caminho, tipo, usuario, senha);
    return QStringLiteral("%1 (%2) estava danificado e foi criado de novo; o arquivo danificado foi "
                          "guardado como %3. Os bancos das fazendas não foram afetados.")
        .arg(Maiuscula(NomeDoTipo(tipo)), QFileInfo(caminho).fileName(), QFileInfo(destino).fileName());
}

// The carried databases copied into place by this program and not opened since: the
// first opening of each tells whether the engine takes it at the current version. A file
// is taken for such a copy while its size and time of change are those the copy left
// (an opening by the engine writes to it).
struct TCopiaPorAbrir {
    qint64 tamanho = 0;
    QDateTime alterado;
};
QMutex g_travaCopias;
QHash<QString, TCopiaPorAbrir> g_copiasPorAbrir;

QString ChaveCopia(const QString& caminho)
{
    return QFileInfo(caminho).absoluteFilePath();
}

void LembraCopiaPorAbrir(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    QMutexLocker trava(&g_travaCopias);
    g_copiasPorAbrir.insert(ChaveCopia(caminho), {arquivo.size(), arquivo.lastModified()});
}

// Whether `caminho` is a carried database copied into place and left as copied; it is
// forgotten either way: only its first opening asks.
bool RetiraCopiaPorAbrir(const QString& caminho)
{
    std::optional<TCopiaPorAbrir> copia;
    {
        QMutexLocker trava(&g_travaCopias);
        const auto achada = g_copiasPorAbrir.constFind(ChaveCopia(caminho));
        if (achada == g_copiasPorAbrir.cend())
            return false;
        copia = *achada;
        g_copiasPorAbrir.erase(achada);
    }
    const QFileInfo arquivo(caminho);
    return arquivo.exists() && arquivo.size() == copia->tamanho && arquivo.lastModified() == copia->alterado;
}

// Puts in place at `caminho` the database of the kind built from its scripts.
void ConstroiPelosScriptsNoLugar(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                                 const QString& senha);

// Opens `conexao` on its database and checks that it is one of the program's; a damaged
// one (local files only: unreadable as a database, cut short, empty, without its VERSAO
// table or row) is made again, and `aviso` says so. A carried database copied into place
// and opened here for the first time that the engine refuses, or finds at another version,
// is built from its scripts instead, as building it would have been (no user data is in
// it; nothing is told). Returns the version found, the connection open and the
// transaction of the check still open in `leitura`, for the caller's next reads.
int AbreVerificando(Conexao& conexao, TEnumIdentificadorBanco tipo, QString& aviso,
                    std::optional<TransacaoGuard>& leitura)
{
    const bool local = conexao.Servidor().isEmpty();
    bool copiaNova = local && RetiraCopiaPorAbrir(conexao.Banco());
    for (bool refeito = false;; refeito = true) {
        try {
            conexao.Abre();
            leitura.emplace(conexao);
            const TEstadoBanco estado = LeEstado(conexao);
            if (copiaNova ? estado.valido && estado.versao == VersaoAtualBanco : estado.valido || !local || refeito)
                return estado.versao;
        } catch (const ErroBanco& falha) {
            // A file cut short may open, and fail only at the first page it lacks.
            if (!copiaNova && (refeito || !local || !FalhaDeBancoDanificado(falha.TextoBanco())))
                throw;
        }
        leitura.reset();
        conexao.Fecha();
        if (std::exchange(copiaNova, false)) {
            ConstroiPelosScriptsNoLugar(conexao.Banco(), tipo, conexao.Usuario(), conexao.Senha());
        } else {
            aviso = RefazBancoDanificado(conexao.Banco(), tipo, conexao.Usuario(), conexao.Senha());
            copiaNova = RetiraCopiaPorAbrir(conexao.Banco());
        }
    }
}

// The template brought to the current version; the text of what the user should know
// (empty when all is well). Runs on any thread: the connection is its own.
TAvisoInicio VerificaTemplateEm(Conexao& conexao, const QString& caminho)
{
    try {
        conexao.DefineBanco(caminho);
        QString aviso;
        std::optional<TransacaoGuard> leitura;
        const int versao = AbreVerificando(conexao, eibBancoVazio, aviso, leitura);
        leitura->Confirma();
        leitura.reset();
        RecusaVersaoMaisNova(conexao, versao);
        if (versao < VersaoAtualBanco)
            AtualizaBanco(conexao, eibBancoVazio);
        conexao.Fecha();
        return {aviso, false};
    } catch (const std::exception& falha) {
        conexao.Fecha();
        return {QStringLiteral("O modelo das fazendas novas (%1) não pôde ser preparado; as fazendas existentes "
                               "abrem normalmente, mas nenhuma fazenda nova pode ser recebida até que ele seja "
                               "corrigido.\n%2")
                    .arg(QFileInfo(caminho).fileName(), QString::fromUtf8(falha.what())),
                true};
    }
}

TAvisoInicio VerificaBibliotecaEm(Conexao& touros)
{
    const QString nome = QFileInfo(touros.Banco()).fileName();
    QString motivo;
    if (touros.Servidor().isEmpty() && !QFileInfo::exists(touros.Banco())) {
        motivo = QStringLiteral("o arquivo não existe na pasta de dados");
    } else {
        // A carried copy that the engine refuses at its first opening is built from its
        // scripts instead (AbreVerificando).
        bool copiaNova = touros.Servidor().isEmpty() && RetiraCopiaPorAbrir(touros.Banco());
        for (;;) {
            motivo.clear();
            try {
                touros.Abre();
                if (!ExisteTabela(touros, QStringLiteral("BASETOUROS")))
                    motivo = QStringLiteral("o arquivo não tem a tabela de touros");
            } catch (const std::exception& falha) {
                motivo = FalhaDeBancoDanificado(QString::fromUtf8(falha.what()))
                             ? QStringLiteral("o arquivo está danificado")
                             : QString::fromUtf8(falha.what());
            }
            touros.Fecha();
            if (motivo.isEmpty() || !std::exchange(copiaNova, false))
                break;
            try {
                ConstroiPelosScriptsNoLugar(touros.Banco(), eibBancoTouros, touros.Usuario(), touros.Senha());
            } catch (const std::exception& falha) {
                motivo = QString::fromUtf8(falha.what());
                break;
            }
        }
    }
    if (motivo.isEmpty())
        return {};
    return {QStringLiteral("A biblioteca de touros (%1) não pôde ser aberta: %2. A pesquisa na base de touros não "
                           "estará disponível; o restante do programa funciona normalmente.")
                .arg(nome, motivo),
            true};
}

void Mostra(const TAvisoInicio& aviso)
{
    if (aviso.texto.isEmpty())
        return;
    if (aviso.erro)
        ExibeAviso(aviso.texto);
    else
        ExibeMensagem(aviso.texto);
}

} // namespace

QString LocalizaArquivoDados(const QString& pasta, const QString& nome)
{
    const QDir dir(pasta);
    if (QFileInfo::exists(dir.filePath(nome)))
        return dir.filePath(nome);
    for (const QString& existente : dir.entryList(QDir::Files | QDir::Hidden))
        if (existente.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(existente);
    return dir.filePath(nome);
}

QString SufixoBancoEmCriacao() { return QStringLiteral(".criando"); }

QString ExplicaFalhaAbertura(const Conexao& conexao, const QString& textoBanco, const QString& nomeBanco)
{
    const QString arquivo = QDir::toNativeSeparators(conexao.Banco());
    const QString pasta = QDir::toNativeSeparators(QFileInfo(conexao.Banco()).absolutePath());
    const QString servidor = conexao.Servidor();
    const QString configuracao = QDir::toNativeSeparators(ConfiguracaoInstalacao::CaminhoArquivo());
    const QString texto = textoBanco.trimmed();
    const auto tem = [&texto](const char* trecho) { return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive); };
    QString explicacao;
    if (!servidor.isEmpty() && tem("connection rejected by remote interface")) {
        explicacao = QStringLiteral("O servidor de banco de dados %1 recusou a conexão ao abrir %2 (%3). Confira se o "
                                    "servidor é um Firebird 3 que aceita a autenticação e a criptografia deste computador, e "
                                    "o endereço do servidor (banco/servidor) em %4.")
                         .arg(servidor, arquivo, nomeBanco, configuracao);
    } else if (!servidor.isEmpty()
               && (tem("Unable to complete network request") || tem("Failed to establish a connection")
                   || tem("Connection refused") || tem("timed out") || tem("timeout") || tem("Error reading data")
                   || tem("Error writing data") || tem("network"))) {
        explicacao = QStringLiteral("O servidor de banco de dados %1 não respondeu ao abrir %2 (%3). Confira se ele está "
                                    "ligado e se este computador o alcança pela rede, e o endereço do servidor "
                                    "(banco/servidor) em %4.")
                         .arg(servidor, arquivo, nomeBanco, configuracao);
    } else if (tem("user name and password are not defined") || tem("Your user name and password")) {
        explicacao = QStringLiteral("O servidor de banco de dados %1 recusou o usuário \"%2\" ao abrir %3. Confira o "
                                    "usuário e a senha (banco/usuario, banco/senha) em %4.")
                         .arg(servidor.isEmpty() ? QStringLiteral("local") : servidor, conexao.Usuario(), arquivo,
                              configuracao);
    } else if (tem("no permission") || tem("Permission denied") || tem("read-only") || tem("Read-only")) {
        explicacao = QStringLiteral("Não há permissão para ler e gravar o arquivo %1 (%2). Dê ao usuário que abre o "
                                    "programa%3 permissão de leitura e gravação nesse arquivo e na pasta %4.")
                         .arg(arquivo, nomeBanco,
                              servidor.isEmpty() ? QString() : QStringLiteral(" e ao servidor de banco de dados %1").arg(servidor),
                              pasta);
    } else if (tem("No such file") || tem("not found") || tem("Is a directory")) {
        explicacao = servidor.isEmpty()
                         ? QStringLiteral("O arquivo %1 (%2) não pôde ser aberto: ele não existe ou não é um arquivo. "
                                          "Verifique a pasta %3.")
                               .arg(arquivo, nomeBanco, pasta)
                         : QStringLiteral("O arquivo %1 (%2) não foi encontrado no servidor de banco de dados %3. Confira "
                                          "se ele existe no servidor com esse mesmo caminho.")
                               .arg(arquivo, nomeBanco, servidor);
    } else if (tem("lock time-out") || tem("in use") || tem("is in use")) {
        explicacao = QStringLiteral("O arquivo %1 (%2) está em uso por outro programa. Feche-o e abra o programa de novo.")
                         .arg(arquivo, nomeBanco);
    } else {
        explicacao = QStringLiteral("Não foi possível abrir o arquivo %1 (%2)%3. Verifique se ele existe, se não está "
                                    "danificado e se o programa pode lê-lo e gravá-lo.")
                         .arg(arquivo, nomeBanco,
                              servidor.isEmpty() ? QString() : QStringLiteral(" no servidor de banco de dados %1").arg(servidor));
    }
    return texto.isEmpty() ? explicacao : explicacao + QStringLiteral("\nMensagem do banco de dados: ") + texto;
}

bool FalhaDeBancoDanificado(const QString& textoBanco)
{
    return textoBanco.contains(QLatin1String("is not a valid database"), Qt::CaseInsensitive)
           || textoBanco.contains(QLatin1String("appears corrupt"), Qt::CaseInsensitive)
           || textoBanco.contains(QLatin1String("wrong page type"), Qt::CaseInsensitive)
           || textoBanco.contains(QLatin1String("database corrupted"), Qt::CaseInsensitive)
           // A file cut short, or empty.
           || textoBanco.contains(QLatin1String("file size is less than expected"), Qt::CaseInsensitive);
}

void ConstroiBancoNovo(Conexao& conexao, TEnumIdentificadorBanco tipo)
{
    CriaEsquemaBase(conexao, tipo);
    AtualizaBanco(conexao, tipo);
    if (tipo == eibBancoGeral)
        CarregaTextosProgramaNoBanco(conexao);
}

QString BancoPronto(TEnumIdentificadorBanco tipo)
{
    switch (tipo) {
    case eibBancoGeral: return QStringLiteral(":/bancos/geral.fdb");
    case eibBancoVazio: return QStringLiteral(":/bancos/modelo.fdb");
    case eibBancoTouros: return QStringLiteral(":/bancos/touros.fdb");
    default: return {};
    }
}

namespace {

// Writes the bundled database of the kind (when the program carries one) to `destino`,
// made durable. False, and nothing left at `destino`, when there is none or it cannot be
// written. Whether the engine takes it is told by its first opening (RetiraCopiaPorAbrir):
// the carried databases are this program's own, at the current version, with their forced
// writes on, so that a copy needs no opening of its own.
bool CopiaBancoPronto(TEnumIdentificadorBanco tipo, const QString& destino)
{
    if (BancoPronto(tipo).isEmpty())
        return false;
    const QResource origem(BancoPronto(tipo));
    if (!origem.isValid())
        return false;
    QFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Uncompressed once, straight from the program's image.
    const QByteArray conteudo = origem.uncompressedData();
    const bool escrito = arquivo.write(conteudo) == conteudo.size() && arquivo.flush();
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::WriteGroup);
    arquivo.close();
    try {
        if (escrito) {
            SincronizaArquivo(destino);
            return true;
        }
    } catch (const ErroArquivo&) {
    }
    QFile::remove(destino);
    return false;
}

// Builds at `destino` the database of the kind from its scripts, forced writes on, made
// durable.
void ConstroiPelosScripts(const QString& destino, TEnumIdentificadorBanco tipo, const QString& usuario,
                          const QString& senha)
{
    CriaArquivoBanco(destino, QString(), usuario, senha, false);
    {
        Conexao conexao(QStringLiteral("Criacao"));
        conexao.DefineBanco(destino);
        conexao.DefineUsuario(usuario);
        conexao.DefineSenha(senha);
        conexao.Abre();
        ConstroiBancoNovo(conexao, tipo);
        conexao.Fecha();
    }
    DefineEscritaForcada(destino, true, usuario, senha);
    SincronizaArquivo(destino);
}

// Makes at the work name of `caminho` (ArquivoSubstituto) the database of the kind, made
// durable: a copy of the carried one when there is one (true), else built from its
// scripts. The work file is removed on failure.
bool PreparaSubstituto(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                       const QString& senha, bool permitePronto)
{
    const QString temporario = ArquivoSubstituto(caminho);
    QFile::remove(temporario);
    try {
        // The carried databases were built by the same scripts under the default user.
        if (permitePronto && usuario.compare(QLatin1String("sysdba"), Qt::CaseInsensitive) == 0
            && CopiaBancoPronto(tipo, temporario))
            return true;
        ConstroiPelosScripts(temporario, tipo, usuario, senha);
        return false;
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
}

void ColocaNoLugar(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                   const QString& senha, bool permitePronto)
{
    const bool pronto = PreparaSubstituto(caminho, tipo, usuario, senha, permitePronto);
    try {
        SubstituiArquivosSincronizados({{ArquivoSubstituto(caminho), caminho}});
    } catch (...) {
        QFile::remove(ArquivoSubstituto(caminho));
        throw;
    }
    if (pronto)
        LembraCopiaPorAbrir(caminho);
}

void ConstroiPelosScriptsNoLugar(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                                 const QString& senha)
{
    ColocaNoLugar(caminho, tipo, usuario, senha, false);
}

} // namespace

void CriaBancoAtomico(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                      const QString& senha)
{
    ColocaNoLugar(caminho, tipo, usuario, senha, true);
}

namespace {

const char* const NomeBancoGeral = "BOVITRAK_GERAL.FDB";

// Prepares the data folder `pasta` for its databases to be made: created when missing,
// what interrupted backups, restores and creations left removed (the folder is this
// program's alone). False for a server installation, which keeps its databases on the
// server: only the folder and the leftovers of backups and restores are seen to.
bool PreparaPastaParaBancos(const QString& pasta, bool local)
{
    if (!QDir().mkpath(pasta))
        throw ErroParaUsuario(QStringLiteral("Não foi possível criar a pasta de dados %1").arg(pasta));
    LimpaRestosBackupRestore(pasta);
    if (!local)
        return false;
    RemoveSobrasTrabalho(pasta);
    return true;
}

// Starts making the missing databases of `faltando` in `pasta`: each but the general one
// on a thread of its own, under its work name, left for the object returned to put in
// place. The general database (when missing) is made by `geral`, which puts it in place at
// once without making the folder durable (the object returned does).
TCriacaoBancosEmCurso IniciaCriacoes(const QString& pasta,
                                     const QList<std::pair<QString, TEnumIdentificadorBanco>>& faltando,
                                     std::optional<QString>& geral)
{
    const QString usuario = RetornaUsuarioBanco();
    const QString senha = RetornaSenhaBanco();
    std::vector<TCriacaoBancosEmCurso::TTrabalho> trabalhos;
    for (const auto& [caminho, tipo] : faltando) {
        if (tipo == eibBancoGeral)
            geral = caminho;
        else
            trabalhos.emplace_back(caminho, std::async(std::launch::async, [=, caminho = caminho, tipo = tipo] {
                return PreparaSubstituto(caminho, tipo, usuario, senha, true);
            }));
    }
    // Should the general database fail, the others are put in place all the same (quietly).
    return TCriacaoBancosEmCurso(std::move(trabalhos), pasta, geral.has_value(), &LembraCopiaPorAbrir);
}

// Makes the general database at `caminho` and puts it in place, the folder not made
// durable yet.
void CriaBancoGeralNoLugar(const QString& caminho)
{
    const bool pronto = PreparaSubstituto(caminho, eibBancoGeral, RetornaUsuarioBanco(), RetornaSenhaBanco(), true);
    try {
        SubstituiArquivosSincronizados({{ArquivoSubstituto(caminho), caminho}}, false);
    } catch (...) {
        QFile::remove(ArquivoSubstituto(caminho));
        throw;
    }
    if (pronto)
        LembraCopiaPorAbrir(caminho);
}

// The making of a first start's databases begun before the window (AdiantaCriacaoPastaDados),
// for PreparaPastaDados to take over.
struct TCriacaoAdiantada {
    QString pasta;
    QString geral;                       // where the general database is being made
    std::shared_future<void> geralPronto; // its making, on a thread of its own
    TCriacaoBancosEmCurso resto;
};
std::mutex g_travaAdiantada;
std::optional<TCriacaoAdiantada> g_adiantada;

std::optional<TCriacaoAdiantada> TomaCriacaoAdiantada()
{
    std::lock_guard trava(g_travaAdiantada);
    return std::exchange(g_adiantada, std::nullopt);
}

} // namespace

void AdiantaCriacaoPastaDados(const QString& pastaDados)
{
    if (!RetornaServidorBanco().isEmpty())
        return;
    const QString pasta = QDir::fromNativeSeparators(pastaDados);
    const QString geral = LocalizaArquivoDados(pasta, QLatin1String(NomeBancoGeral));
    if (QFileInfo::exists(geral))
        return;
    try {
        PreparaPastaParaBancos(pasta, true);
    } catch (const std::exception&) {
        return; // the loading sequence meets the same failure and tells it
    }
    QList<std::pair<QString, TEnumIdentificadorBanco>> faltando{{geral, eibBancoGeral}};
    for (const auto& [nome, tipo] : {std::pair{"BOVITRAK.FDB", eibBancoVazio}, std::pair{"REPRODUTOR.fdb", eibBancoTouros}})
        if (const QString caminho = LocalizaArquivoDados(pasta, QLatin1String(nome)); !QFileInfo::exists(caminho))
            faltando.append({caminho, tipo});
    // The general database first: the start's own thread waits for it.
    std::shared_future<void> geralPronto =
        std::async(std::launch::async, [geral] { CriaBancoGeralNoLugar(geral); }).share();
    std::optional<QString> caminhoGeral;
    TCriacaoBancosEmCurso resto = IniciaCriacoes(pasta, faltando, caminhoGeral);
    std::lock_guard trava(g_travaAdiantada);
    g_adiantada.emplace(TCriacaoAdiantada{pasta, geral, std::move(geralPronto), std::move(resto)});
}

namespace {

std::optional<std::shared_future<void>> CriacaoDoGeral(const QString& caminho)
{
    std::lock_guard trava(g_travaAdiantada);
    if (!g_adiantada || QFileInfo(g_adiantada->geral).absoluteFilePath() != QFileInfo(caminho).absoluteFilePath())
        return std::nullopt;
    return g_adiantada->geralPronto;
}

} // namespace

bool BancoGeralEmCriacao(const QString& caminho)
{
    return CriacaoDoGeral(caminho).has_value();
}

void AguardaBancoGeralAdiantado(const QString& caminho)
{
    if (const auto criacao = CriacaoDoGeral(caminho))
        criacao->wait();
}

TCriacaoBancosEmCurso PreparaPastaDados()
{
    const QString pasta = QDir::fromNativeSeparators(dtmPrincipal->DiretorioDados());
    const bool local = dtmPrincipal->SQLConnectionGeral.Servidor().isEmpty();
    // What was begun before the window for this folder is taken over: its leftovers were
    // removed then.
    std::optional<TCriacaoAdiantada> adiantada = TomaCriacaoAdiantada();
    if (adiantada && (adiantada->pasta != pasta || !local))
        adiantada.reset(); // concluded on the way out
    if (!adiantada && !PreparaPastaParaBancos(pasta, local))
        return {};

    const struct {
        Conexao& conexao;
        const char* nome;
        TEnumIdentificadorBanco tipo;
    } bancos[] = {
        {dtmPrincipal->SQLConnectionGeral, NomeBancoGeral, eibBancoGeral},
        {dtmPrincipal->SQLConnection, "BOVITRAK.FDB", eibBancoVazio},
        {dtmPrincipal->SQLConnectionTouros, "REPRODUTOR.fdb", eibBancoTouros},
    };
    if (adiantada)
        adiantada->geralPronto.get(); // a failure passes on; the others are put in place all the same
    QList<std::pair<QString, TEnumIdentificadorBanco>> faltando;
    for (const auto& banco : bancos) {
        const QString caminho = LocalizaArquivoDados(pasta, QLatin1String(banco.nome));
        // The farm connection points at the template until a farm is opened.
        if (!banco.conexao.Conectado())
            banco.conexao.DefineBanco(caminho);
        if (!QFileInfo::exists(caminho))
            faltando.append({caminho, banco.tipo});
    }
    if (adiantada)
        return std::move(adiantada->resto);
    // The files are independent of one another: they are made side by side, each on a
    // thread of its own (with its own connection when built from the scripts), under their
    // work names. The general database, made here, is put in place at once for the loading
    // sequence to open while the others are being made; they are put in place together
    // when the caller concludes, the folder made durable once.
    std::optional<QString> geral;
    TCriacaoBancosEmCurso emCurso = IniciaCriacoes(pasta, faltando, geral);
    if (geral)
        CriaBancoGeralNoLugar(*geral);
    return emCurso;
}

void AbreBancoGeral(Conexao& geral, const std::function<void()>& leituras, std::optional<TMapTraducoes>* traducoes)
{
    std::optional<TransacaoGuard> transacao;
    if (geral.Conectado()) {
        if (leituras) {
            transacao.emplace(geral);
            leituras();
            transacao->Confirma();
        }
        return;
    }
    // The start's own thread may have it open already; the checks below run all the same.
    AssumeBancoGeralDoAquecimento(geral);
    QString aviso;
    int versao = 0;
    try {
        versao = AbreVerificando(geral, eibBancoGeral, aviso, transacao);
    } catch (const ErroBanco& falha) {
        // Said in Portuguese, naming the file or the server, with what to do.
        throw ErroParaUsuario(ExplicaFalhaAbertura(geral, falha.Mensagem(), NomeDoTipo(eibBancoGeral)));
    }
    RecusaVersaoMaisNova(geral, versao);
    if (versao < VersaoAtualBanco) {
        transacao->Confirma();
        transacao.reset();
        AtualizaBanco(geral, eibBancoGeral);
        transacao.emplace(geral);
    }
    // One read of the translations tells which texts are missing and, when none is, is
    // the caller's map as well.
    std::optional<TTraducoesLidas> lidas;
    if (traducoes)
        lidas = LeTraducoes(geral);
    const bool gravouTextos =
        (lidas ? CarregaTextosProgramaNoBanco(geral, lidas->chavesComTextoPortugues) : CarregaTextosProgramaNoBanco(geral))
        > 0;
    if (traducoes && !gravouTextos)
        *traducoes = std::move(lidas->mapa);
    bool gravou = gravouTextos;
    {
        QSqlQuery q = geral.Consulta(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO"));
        if (q.next() && q.value(0).toInt() == 0) {
            geral.Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDAATUAL, IDIOMAATUAL) "
                                         "VALUES (1, NULL, 0)"));
            gravou = true;
        }
    }
    // What was completed is kept whatever becomes of the reads that follow.
    if (gravou) {
        transacao->Confirma();
        transacao.reset();
        transacao.emplace(geral);
    }
    Mostra({aviso, false});
    if (leituras)
        leituras();
    transacao->Confirma();
}

namespace {

// A connection for the template's check: the farm connection's settings without its
// database, user and password (the template is checked, and rebuilt, under no user name).
// A connection of its own with the installation's user, password and server.
std::unique_ptr<Conexao> ConexaoParaModelo()
{
    auto conexao = std::make_unique<Conexao>(QStringLiteral("Modelo"));
    AplicaConfiguracaoConexao(*conexao);
    return conexao;
}

} // namespace

void VerificaTemplate(const QString& caminho)
{
    auto conexao = ConexaoParaModelo();
    Mostra(VerificaTemplateEm(*conexao, caminho));
}

void VerificaBibliotecaTouros(Conexao& touros)
{
    const bool conectada = touros.Conectado();
    auto copia = touros.Clona();
    Mostra(VerificaBibliotecaEm(*copia));
    if (conectada)
        touros.Abre();
}

std::function<void()> IniciaVerificacoesDeFundo(TVerificacoesDeFundo quais)
{
    // Settings are read here, on the user-interface thread; each job makes its own
    // connection on its own thread and touches nothing of the screens.
    struct TAcesso {
        QString usuario, senha, servidor, banco;
        explicit TAcesso(const Conexao& conexao, const QString& outroBanco = {})
            : usuario(conexao.Usuario()), senha(conexao.Senha()), servidor(conexao.Servidor()),
              banco(outroBanco.isEmpty() ? conexao.Banco() : outroBanco)
        {
        }
        void Aplica(Conexao& conexao) const
        {
            conexao.DefineUsuario(usuario);
            conexao.DefineSenha(senha);
            conexao.DefineServidor(servidor);
            conexao.DefineBanco(banco);
        }
    };
    using TTrabalho = std::shared_ptr<std::future<TAvisoInicio>>;
    QList<TTrabalho> trabalhos;
    const Conexao& touros = dtmPrincipal->SQLConnectionTouros;
    const TAcesso biblioteca(touros);
    if (quais.modeloETouros) {
        const TAcesso modelo(dtmPrincipal->SQLConnection,
                             LocalizaArquivoDados(dtmPrincipal->DiretorioDados(), QStringLiteral("BOVITRAK.FDB")));
        // A file found in order, and closed, is kept so for the next start's look
        // (ArquivoConferido): it is not opened again until something changes it.
        const QString pasta = dtmPrincipal->DiretorioDados();
        const auto registra = [pasta](const TAcesso& acesso, const TAvisoInicio& aviso) {
            if (aviso.texto.isEmpty() && acesso.servidor.isEmpty())
                RegistraArquivoConferido(pasta, acesso.banco, VersaoAtualBanco);
        };
        trabalhos << std::make_shared<std::future<TAvisoInicio>>(std::async(std::launch::async, [modelo, registra] {
            if (modelo.servidor.isEmpty() && !QFileInfo::exists(modelo.banco))
                return TAvisoInicio{};
            AguardaAquecimentoFazenda();
            Conexao conexao(QStringLiteral("VerificaModelo"));
            modelo.Aplica(conexao);
            TAvisoInicio aviso = VerificaTemplateEm(conexao, modelo.banco);
            registra(modelo, aviso);
            return aviso;
        }));
        trabalhos << std::make_shared<std::future<TAvisoInicio>>(std::async(std::launch::async, [biblioteca, registra] {
            AguardaAquecimentoFazenda();
            Conexao conexao(QStringLiteral("VerificaTouros"));
            biblioteca.Aplica(conexao);
            TAvisoInicio aviso = VerificaBibliotecaEm(conexao);
            registra(biblioteca, aviso);
            return aviso;
        }));
    }
    if (quais.centraisTouros && ConexaoFazenda && ConexaoFazenda->Conectado()) {
        const TAcesso fazenda(*ConexaoFazenda);
        trabalhos << std::make_shared<std::future<TAvisoInicio>>(std::async(std::launch::async, [fazenda, biblioteca] {
            try {
                Conexao conexao(QStringLiteral("CentraisTourosFazenda"));
                fazenda.Aplica(conexao);
                conexao.Abre();
                // Once per farm: from then on a start tells without reading the herd that
                // nothing is left to fill.
                CriaIndiceSemen(conexao);
                Conexao livro(QStringLiteral("CentraisTourosBiblioteca"));
                biblioteca.Aplica(livro);
                AtualizaCentralTouros(conexao, &livro);
                return TAvisoInicio{};
            } catch (const std::exception& falha) {
                return TAvisoInicio{
                    QStringLiteral("As centrais de sêmen dos touros da fazenda (%1) não puderam ser atualizadas; o "
                                   "restante do programa funciona normalmente, e a atualização será tentada de novo "
                                   "no próximo início.\n%2")
                        .arg(QFileInfo(fazenda.banco).fileName(), QString::fromUtf8(falha.what())),
                    true};
            }
        }));
    }
    return [trabalhos] {
        for (const TTrabalho& trabalho : trabalhos)
            if (trabalho->valid())
                Mostra(trabalho->get());
    };
}
