#include "PreparacaoPastaDados.h"

#include "AquecimentoMotor.h"
#include "BackupFazenda.h"
#include "ConfiguracaoInstalacao.h"
#include "EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "TdtmPrincipal.h"
#include "core/db/versoes/AtualizacaoBanco.h"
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
#include <QSqlQuery>

#include <future>
#include <optional>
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

// Opens `conexao` on its database and checks that it is one of the program's; a damaged
// one (local files only: unreadable as a database, cut short, empty, without its VERSAO
// table or row) is made again, and `aviso` says so. Returns the version found, the
// connection open and the transaction of the check still open in `leitura`, for the
// caller's next reads.
int AbreVerificando(Conexao& conexao, TEnumIdentificadorBanco tipo, QString& aviso,
                    std::optional<TransacaoGuard>& leitura)
{
    const bool local = conexao.Servidor().isEmpty();
    for (bool refeito = false;; refeito = true) {
        try {
            conexao.Abre();
            leitura.emplace(conexao);
            const TEstadoBanco estado = LeEstado(conexao);
            if (estado.valido || !local || refeito)
                return estado.versao;
        } catch (const ErroBanco& falha) {
            // A file cut short may open, and fail only at the first page it lacks.
            if (refeito || !local || !FalhaDeBancoDanificado(falha.TextoBanco()))
                throw;
        }
        leitura.reset();
        conexao.Fecha();
        aviso = RefazBancoDanificado(conexao.Banco(), tipo, conexao.Usuario(), conexao.Senha());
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
// and checks, in its one opening, that the engine opens it at the current version and
// whether its forced writes are on (`escritaForcada`). False, and nothing left at
// `destino`, when there is none or it is not usable here (another engine, another
// version): the database is then built from its scripts.
bool CopiaBancoPronto(TEnumIdentificadorBanco tipo, const QString& destino, const QString& usuario,
                      const QString& senha, bool& escritaForcada)
{
    QFile origem(BancoPronto(tipo));
    if (origem.fileName().isEmpty() || !origem.exists() || !origem.open(QIODevice::ReadOnly))
        return false;
    {
        QFile arquivo(destino);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray conteudo = origem.readAll();
        if (arquivo.write(conteudo) != conteudo.size()) {
            arquivo.close();
            QFile::remove(destino);
            return false;
        }
        arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::WriteGroup);
    }
    try {
        Conexao conexao(QStringLiteral("Criacao"));
        conexao.DefineBanco(destino);
        conexao.DefineUsuario(usuario);
        conexao.DefineSenha(senha);
        conexao.Abre();
        // The bull library has no schema versions: its table is what it must have.
        const bool atual = tipo == eibBancoTouros ? ExisteTabela(conexao, QStringLiteral("BASETOUROS"))
                                                  : LeVersaoBanco(conexao) == VersaoAtualBanco;
        {
            QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
            escritaForcada = q.next() && q.value(0).toInt() == 1;
        }
        conexao.Fecha();
        if (atual)
            return true;
    } catch (const ErroBanco&) {
    }
    QFile::remove(destino);
    return false;
}

} // namespace

void CriaBancoAtomico(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                      const QString& senha)
{
    const QString temporario = ArquivoSubstituto(caminho);
    QFile::remove(temporario);
    try {
        // The bundled databases were built by the same scripts under the default user.
        bool escritaForcada = false;
        const bool pronto = usuario.compare(QLatin1String("sysdba"), Qt::CaseInsensitive) == 0
                            && CopiaBancoPronto(tipo, temporario, usuario, senha, escritaForcada);
        if (!pronto) {
            CriaArquivoBanco(temporario, QString(), usuario, senha, false);
            Conexao conexao(QStringLiteral("Criacao"));
            conexao.DefineBanco(temporario);
            conexao.DefineUsuario(usuario);
            conexao.DefineSenha(senha);
            conexao.Abre();
            ConstroiBancoNovo(conexao, tipo);
            conexao.Fecha();
        }
        // The carried databases have their forced writes on already: a copy is opened once.
        if (!escritaForcada)
            DefineEscritaForcada(temporario, true, usuario, senha);
        SubstituiArquivoAtomico(temporario, caminho);
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
}

void PreparaPastaDados()
{
    const QString pasta = QDir::fromNativeSeparators(dtmPrincipal->DiretorioDados());
    if (!QDir().mkpath(pasta))
        throw ErroParaUsuario(QStringLiteral("Não foi possível criar a pasta de dados %1").arg(pasta));
    // What interrupted backups and restores left (the folder is this program's alone).
    LimpaRestosBackupRestore(pasta);
    // A server installation keeps its databases on the server.
    if (!dtmPrincipal->SQLConnectionGeral.Servidor().isEmpty())
        return;

    // Only one program runs on the folder: what is being built here is left from a crash.
    RemoveSobrasTrabalho(pasta);

    const struct {
        Conexao& conexao;
        const char* nome;
        TEnumIdentificadorBanco tipo;
    } bancos[] = {
        {dtmPrincipal->SQLConnectionGeral, "BOVITRAK_GERAL.FDB", eibBancoGeral},
        {dtmPrincipal->SQLConnection, "BOVITRAK.FDB", eibBancoVazio},
        {dtmPrincipal->SQLConnectionTouros, "REPRODUTOR.fdb", eibBancoTouros},
    };
    QList<std::pair<QString, TEnumIdentificadorBanco>> faltando;
    for (const auto& banco : bancos) {
        const QString caminho = LocalizaArquivoDados(pasta, QLatin1String(banco.nome));
        // The farm connection points at the template until a farm is opened.
        if (!banco.conexao.Conectado())
            banco.conexao.DefineBanco(caminho);
        if (!QFileInfo::exists(caminho))
            faltando.append({caminho, banco.tipo});
    }
    // The files are independent of one another: they are built side by side, each on a
    // thread of its own with its own connection.
    const QString usuario = RetornaUsuarioBanco();
    const QString senha = RetornaSenhaBanco();
    std::vector<std::future<void>> criacoes;
    for (qsizetype i = 1; i < faltando.size(); ++i)
        criacoes.push_back(std::async(std::launch::async, [=, item = faltando.at(i)] {
            CriaBancoAtomico(item.first, item.second, usuario, senha);
        }));
    std::exception_ptr falha;
    try {
        if (!faltando.isEmpty())
            CriaBancoAtomico(faltando.constFirst().first, faltando.constFirst().second, usuario, senha);
    } catch (...) {
        falha = std::current_exception();
    }
    for (auto& criacao : criacoes) {
        try {
            criacao.get();
        } catch (...) {
            if (!falha)
                falha = std::current_exception();
        }
    }
    if (falha)
        std::rethrow_exception(falha);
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
        trabalhos << std::make_shared<std::future<TAvisoInicio>>(std::async(std::launch::async, [modelo] {
            if (modelo.servidor.isEmpty() && !QFileInfo::exists(modelo.banco))
                return TAvisoInicio{};
            AguardaAquecimentoFazenda();
            Conexao conexao(QStringLiteral("VerificaModelo"));
            modelo.Aplica(conexao);
            return VerificaTemplateEm(conexao, modelo.banco);
        }));
        trabalhos << std::make_shared<std::future<TAvisoInicio>>(std::async(std::launch::async, [biblioteca] {
            AguardaAquecimentoFazenda();
            Conexao conexao(QStringLiteral("VerificaTouros"));
            biblioteca.Aplica(conexao);
            return VerificaBibliotecaEm(conexao);
        }));
    }
    if (quais.centraisTouros && ConexaoFazenda && ConexaoFazenda->Conectado()) {
        const TAcesso fazenda(*ConexaoFazenda);
        trabalhos << std::make_shared<std::future<TAvisoInicio>>(std::async(std::launch::async, [fazenda, biblioteca] {
            try {
                Conexao conexao(QStringLiteral("CentraisTourosFazenda"));
                fazenda.Aplica(conexao);
                conexao.Abre();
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
