#include "BackupFazenda.h"

#include "core/mensagens/AvisosPrograma.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/mensagens/Mensagens.h"
#include "core/dominio/registros/TFazenda.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString PastaDados() { return QDir::fromNativeSeparators(dtmPrincipal->DiretorioDados()); }

// The file the farm connection has open, or empty when no farm is open.
QString ArquivoFazendaAberta()
{
    Conexao& conexao = dtmPrincipal->SQLConnection;
    return (ConexaoFazenda == &conexao && conexao.Conectado()) ? conexao.Banco() : QString();
}

void PreencheServidor(TParametrosBackupRestore& parametros, const std::shared_ptr<TCancelamentoServico>& cancelamento)
{
    parametros.loginPrompt = false;
    parametros.serverType = QStringLiteral("IBServer");
    parametros.serverName = RetornaServidorBanco();
    parametros.userName = RetornaUsuarioBanco();
    parametros.password = RetornaSenhaBanco();
    parametros.tempoLimite = RetornaTempoLimiteConexao();
    parametros.cancelamento = cancelamento;
}

bool MesmoArquivo(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Where a restored database waits beside the farm's own file, and where a copy of that
// file is kept while the restored one takes its name.
QString NomeRestaurando(const QString& alvo) { return alvo + QStringLiteral(".restaurando"); }
QString NomeAnterior(const QString& alvo) { return alvo + QStringLiteral(".anterior"); }

std::function<void(const QString&)>& EtapaRestauracao()
{
    static std::function<void(const QString&)> etapa;
    return etapa;
}

void PassaPelaEtapa(const QString& etapa)
{
    if (EtapaRestauracao())
        EtapaRestauracao()(etapa);
}

// Writes what the system holds of a file (or folder) to the disk.
void Sincroniza(const QString& caminho, bool pasta)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), (pasta ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return; // a file the server owns may not open here: the server made it durable itself
    ::fsync(fd);
    ::close(fd);
}

// `origem` takes the name `destino` in one step, replacing what was there.
void Substitui(const QString& origem, const QString& destino)
{
    if (std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ErroParaUsuario(QStringLiteral("Não foi possível pôr o banco restaurado no lugar de %1; a fazenda não "
                                             "foi alterada. Verifique se o programa pode gravar na pasta %2.")
                                  .arg(QDir::toNativeSeparators(destino),
                                       QDir::toNativeSeparators(QFileInfo(destino).absolutePath())));
    Sincroniza(QFileInfo(destino).absolutePath(), true);
}

std::unique_ptr<TFazenda> LeFazendaRestaurada(const QString& caminho)
{
    auto conexao = std::make_unique<Conexao>(QStringLiteral("Restaurada"));
    AplicaConfiguracaoConexao(*conexao, caminho);
    conexao->Abre();
    std::unique_ptr<TFazenda> fazenda;
    {
        QSqlQuery consulta = conexao->Consulta(QStringLiteral(
            "SELECT FAZ.*, PROP.NOME AS PROPRIETARIO FROM FAZENDA FAZ "
            "LEFT JOIN PESSOA PROP ON PROP.CDPESSOA = FAZ.CDPROPRIETARIO"));
        if (consulta.next())
            fazenda = std::make_unique<TFazenda>(CriaFazenda(consulta.record()));
    }
    conexao->Fecha();
    return fazenda;
}

// What the engine said when a restore failed, told in Portuguese with what to do.
QString ExplicaFalhaRestauracao(const QString& nomeZip, const QString& restaurado, const QString& texto)
{
    const QString pasta = QDir::toNativeSeparators(QFileInfo(restaurado).absolutePath());
    if (texto.contains(QLatin1String("free disk space exhausted"), Qt::CaseInsensitive)
        || texto.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
        return QStringLiteral("O backup %1 não pôde ser restaurado: não há espaço livre no disco da pasta %2 para o banco "
                              "restaurado. Libere espaço no disco e tente de novo. A fazenda não foi alterada.")
            .arg(nomeZip, pasta);
    if (texto.contains(QLatin1String("I/O error"), Qt::CaseInsensitive)
        || texto.contains(QLatin1String("no permission"), Qt::CaseInsensitive)
        || texto.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive))
        return QStringLiteral("O backup %1 não pôde ser restaurado: o banco de dados não conseguiu criar o arquivo "
                              "%2. Verifique se a pasta %3 existe e se o programa (ou o servidor de banco de dados) "
                              "pode gravar nela. A fazenda não foi alterada.")
            .arg(nomeZip, QFileInfo(restaurado).fileName(), pasta);
    if (texto.contains(QLatin1String("already exists"), Qt::CaseInsensitive))
        return QStringLiteral("O backup %1 não pôde ser restaurado: o arquivo %2 já existe na pasta %3 e não pôde ser "
                              "substituído. Feche os programas que o usem e tente de novo. A fazenda não foi alterada.")
            .arg(nomeZip, QFileInfo(restaurado).fileName(), pasta);
    if (texto.contains(QLatin1String("Table unknown"), Qt::CaseInsensitive))
        return QStringLiteral("O arquivo %1 não é o backup de uma fazenda: o banco que ele contém não tem os dados de "
                              "uma fazenda. Escolha um backup feito na tela de backup. A fazenda não foi alterada.")
            .arg(nomeZip);
    return QStringLiteral("O backup %1 não pôde ser restaurado: o banco de dados não conseguiu ler o backup que ele "
                          "contém (o arquivo pode estar danificado ou não ser um backup deste programa). Tente um "
                          "backup anterior. A fazenda não foi alterada.\nMensagem do banco de dados: %2")
        .arg(nomeZip, texto.trimmed());
}

// Refuses a restore that cannot fit on the disk of the data folder.
void VerificaEspacoLivre(const QString& pasta, const QString& nomeZip, qint64 tamanho)
{
    const QStorageInfo disco(pasta);
    if (!disco.isValid() || disco.bytesAvailable() < 0 || disco.bytesAvailable() >= tamanho)
        return;
    throw ErroParaUsuario(QStringLiteral("O backup %1 ocupa %2 MB descompactado, e o disco da pasta %3 tem só %4 MB "
                                         "livres. Libere espaço no disco e tente de novo. A fazenda não foi alterada.")
                              .arg(nomeZip)
                              .arg(tamanho >> 20)
                              .arg(QDir::toNativeSeparators(pasta))
                              .arg(disco.bytesAvailable() >> 20));
}

// Runs `trabalho` on a thread of its own while this (the user-interface) thread goes on
// taking its events, and returns once it ended, passing its failure on. The job's bar is
// shown on `barra`, here. A signal that asks the program to end cancels the job (its own
// cancellation stops it within moments), and it is waited for.
void ExecutaAguardando(const std::function<void(ProgressoServico*)>& trabalho, ProgressoServico* barra,
                       TCancelamentoServico& cancelamento)
{
    if (EncerramentoSolicitado())
        throw ServicoCancelado();
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao) {
        trabalho(barra);
        return;
    }
    struct Estado {
        std::atomic<bool> terminou{false};
        std::exception_ptr falha;
        ProgressoServico* barra = nullptr; // user-interface thread only
        QPointer<QEventLoop> laco;         // user-interface thread only
    };
    auto estado = std::make_shared<Estado>();
    estado->barra = barra;
    ProgressoServico barraDoTrabalho;
    barraDoTrabalho.mostra = [estado, aplicacao](int valor, int maximo) {
        QMetaObject::invokeMethod(
            aplicacao,
            [estado, valor, maximo] {
                if (estado->barra)
                    estado->barra->Define(valor, maximo);
            },
            Qt::QueuedConnection);
    };
    QEventLoop laco;
    estado->laco = &laco;
    std::thread linha([&trabalho, &barraDoTrabalho, estado, aplicacao, comBarra = barra != nullptr] {
        try {
            trabalho(comBarra ? &barraDoTrabalho : nullptr);
        } catch (...) {
            estado->falha = std::current_exception();
        }
        estado->terminou = true;
        QMetaObject::invokeMethod(
            aplicacao,
            [estado] {
                if (estado->laco)
                    estado->laco->quit();
            },
            Qt::QueuedConnection);
    });
    QTimer vigia;
    vigia.setInterval(50);
    QObject::connect(&vigia, &QTimer::timeout, &laco, [&cancelamento] {
        if (EncerramentoSolicitado())
            cancelamento.Pede();
    });
    vigia.start();
    // Ends with the job's last step (its bar first), or at once when the program is ending.
    laco.exec();
    // Left before the job ended: the program is ending (every event loop is left then).
    if (!estado->terminou)
        cancelamento.Pede();
    linha.join();
    vigia.stop();
    estado->laco = nullptr;
    // Nothing reaches `barra` after this.
    estado->barra = nullptr;
    if (estado->falha)
        std::rethrow_exception(estado->falha);
}

// The farm opened again after a run that failed: the run's failure is what the user must
// see, so a farm that cannot be opened now (a server that stopped answering) is left
// closed, with no farm active. A program that is ending opens nothing again.
void ReabreAposFalha(const QString& aberta)
{
    if (EncerramentoSolicitado())
        return;
    try {
        ReabreConexaoFazenda(aberta);
    } catch (...) {
    }
}

void RemoveSeExiste(const QString& caminho)
{
    if (QFileInfo(caminho).isFile() || QFileInfo(caminho).isSymLink())
        QFile::remove(caminho);
}

} // namespace

void DefineEtapaRestauracao(std::function<void(const QString&)> etapa)
{
    EtapaRestauracao() = std::move(etapa);
}

QString PastaBackup() { return PastaDados() + QStringLiteral("/backup"); }
QString PastaBackupTemp() { return PastaBackup() + QStringLiteral("/temp"); }

bool CriaPastasBackup()
{
    if (!QDir().mkpath(PastaBackup())) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG212")));
        return false;
    }
    if (!QDir().mkpath(PastaBackupTemp())) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG213")));
        return false;
    }
    return true;
}

QString NomeNovoBackup(int codigoFazenda)
{
    Conexao* conexao = ConexaoFazenda ? ConexaoFazenda : ConexaoGeral;
    const QDateTime agora = conexao ? RetornaDataHoraBanco(*conexao) : QDateTime::currentDateTime();
    return NomeArquivoBackup(codigoFazenda, agora, PastaBackup());
}

void ReabreConexaoFazenda(const QString& caminho)
{
    Conexao& conexao = dtmPrincipal->SQLConnection;
    if (caminho.isEmpty())
        return;
    auto semFazenda = [&] {
        conexao.Fecha();
        ConexaoFazenda = nullptr;
        if (ListaFazendas)
            ListaFazendas->SetFazendaAtiva(nullptr);
    };
    if (!QFileInfo::exists(caminho)) {
        semFazenda();
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG907")), {QDir::toNativeSeparators(caminho)}, true));
        return;
    }
    try {
        AbreConexaoFazenda(conexao, caminho);
        ConexaoFazenda = &conexao;
    } catch (...) {
        semFazenda();
        throw;
    }
}

QString RealizaBackupFazenda(int codigoFazenda, const QString& nome, const QString& copia, ProgressoServico* barra,
                             std::shared_ptr<TCancelamentoServico> cancelamento)
{
    if (!cancelamento)
        cancelamento = std::make_shared<TCancelamentoServico>();
    if (!CriaPastasBackup())
        throw AbortoSilencioso();
    TParametroBackup parametros;
    PreencheServidor(parametros, cancelamento);
    parametros.dataBaseName = LocalizaArquivoFazenda(codigoFazenda);
    const QString arquivoFbk = PastaBackupTemp() + u'/' + nome + QStringLiteral(".fbk");
    const QString arquivoZip = PastaBackup() + u'/' + nome + QStringLiteral(".zip");
    parametros.backupFile = QStringList{arquivoFbk};

    const QString aberta = ArquivoFazendaAberta();
    dtmPrincipal->SQLConnection.Fecha();
    try {
        ExecutaAguardando(
            [&](ProgressoServico* barraTrabalho) {
                TParametroBackup execucao = parametros;
                execucao.barraProgresso = barraTrabalho;
                ExecutaBackupBanco(execucao);
                CompactaBackup(arquivoFbk, nome + QStringLiteral(".fbk"), arquivoZip, cancelamento.get());
                QFile::remove(arquivoFbk);
            },
            barra, *cancelamento);
    } catch (...) {
        QFile::remove(arquivoFbk);
        QFile::remove(arquivoZip);
        ReabreAposFalha(aberta);
        throw;
    }
    ReabreConexaoFazenda(aberta);
    if (!copia.isEmpty())
        ExecutaAguardando([&](ProgressoServico*) { CopiaArquivo(arquivoZip, copia, cancelamento.get()); }, nullptr,
                          *cancelamento);
    return arquivoZip;
}

void RealizaRestoreFazenda(const QString& arquivoZip, ProgressoServico* barra,
                           std::shared_ptr<TCancelamentoServico> cancelamento)
{
    if (!cancelamento)
        cancelamento = std::make_shared<TCancelamentoServico>();
    const QString nomeZip = QFileInfo(arquivoZip).fileName();
    int codigo = 0;
    QDateTime data;
    if (!LeNomeArquivoBackup(nomeZip, codigo, data))
        throw ErroParaUsuario(QStringLiteral("O nome do arquivo %1 não é o de um backup de fazenda.").arg(nomeZip));
    if (!CriaPastasBackup())
        throw AbortoSilencioso();

    const QString base = nomeZip.left(nomeZip.size() - 4);
    const QString nomeEntrada = base + QStringLiteral(".fbk");
    const QString alvo = LocalizaArquivoFazenda(codigo);
    const QString restaurando = NomeRestaurando(alvo);
    const QString anterior = NomeAnterior(alvo);
    struct Limpeza {
        QString restaurando, anterior;
        ~Limpeza()
        {
            if (!restaurando.isEmpty())
                RemoveSeExiste(restaurando);
            RemoveSeExiste(anterior);
        }
    } limpeza{restaurando, anterior};
    RemoveSeExiste(restaurando);
    RemoveSeExiste(anterior);

    // Up to the check of the restored farm nothing touches the farm's own file.
    TParametroRestore parametros;
    PreencheServidor(parametros, cancelamento);
    parametros.dataBaseName = QStringList{restaurando};
    parametros.substitui = false;
    std::unique_ptr<TFazenda> fazenda;
    ExecutaAguardando(
        [&](ProgressoServico* barraTrabalho) {
            TEntradaBackup entrada(arquivoZip, nomeEntrada);
            VerificaEspacoLivre(QFileInfo(alvo).absolutePath(), nomeZip, entrada.TamanhoDeclarado());
            TParametroRestore execucao = parametros;
            execucao.barraProgresso = barraTrabalho;
            execucao.origem = [&entrada](char* destino, qint64 maximo) { return entrada.Le(destino, maximo); };
            try {
                ExecutaRestoreBanco(execucao);
                fazenda = LeFazendaRestaurada(restaurando);
            } catch (const ErroBanco& falha) {
                throw ErroParaUsuario(ExplicaFalhaRestauracao(nomeZip, restaurando, falha.Mensagem()));
            }
            if (!fazenda || fazenda->cdfazenda() != codigo)
                throw ErroParaUsuario(PreencheArgumentos(
                    RetornaMensagem(QStringLiteral("MSG906")),
                    {nomeZip, fazenda ? QString::number(fazenda->cdfazenda()) : QStringLiteral("?")}, true));
        },
        barra, *cancelamento);
    PassaPelaEtapa(QStringLiteral("restaurado"));

    // The replacement: a copy of the farm kept aside, then the restored database renamed
    // over the farm's file in one step.
    const QString aberta = ArquivoFazendaAberta();
    const bool fechaAlvo = MesmoArquivo(aberta, alvo);
    if (fechaAlvo)
        dtmPrincipal->SQLConnection.Fecha();
    try {
        ExecutaAguardando(
            [&](ProgressoServico*) {
                // Needed only should the restored database not open in this run: a crash
                // from here on keeps the farm's file, whichever it then holds, and the next
                // start drops the copy. A second name of the farm's file is copy enough (the
                // restored database is renamed over the first, nothing writes to it before);
                // a folder that takes no second names gets a copy of the bytes.
                if (QFileInfo::exists(alvo)
                    && ::link(QFile::encodeName(alvo).constData(), QFile::encodeName(anterior).constData()) != 0)
                    CopiaArquivo(alvo, anterior, cancelamento.get(), false);
                PassaPelaEtapa(QStringLiteral("copiado"));
                Sincroniza(restaurando, false);
                Substitui(restaurando, alvo);
            },
            nullptr, *cancelamento);
    } catch (...) {
        if (fechaAlvo)
            ReabreAposFalha(aberta);
        throw;
    }
    limpeza.restaurando.clear();
    PassaPelaEtapa(QStringLiteral("substituido"));
    try {
        ReabreConexaoFazenda(aberta);
    } catch (...) {
        if (fechaAlvo && QFileInfo::exists(anterior)) {
            // The restored database does not open: the previous one comes back.
            dtmPrincipal->SQLConnection.Fecha();
            try {
                Substitui(anterior, alvo);
                ReabreConexaoFazenda(aberta);
            } catch (...) {
            }
        }
        throw;
    }
    fazenda->stCaminhoArquivo = alvo;
    if (ListaFazendas)
        ListaFazendas->Insere(std::move(fazenda));
}

void LimpaRestosBackupRestore(const QString& pastaDados)
{
    const QDir dados(pastaDados);
    const auto arquivos = [](const QDir& pasta, const QRegularExpression& padrao) {
        QStringList nomes;
        for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (padrao.match(nome).hasMatch())
                nomes << nome;
        return nomes;
    };
    const auto opcao = QRegularExpression::CaseInsensitiveOption;
    // A replacement half-done: the restored database never took the farm's name, which
    // holds the farm as it was; the copy kept aside goes with it.
    for (const QString& nome : arquivos(dados, QRegularExpression(QStringLiteral("^BOVITRAK_\\d+\\.FDB\\.restaurando$"), opcao))) {
        const QString alvo = dados.filePath(nome.chopped(QStringLiteral(".restaurando").size()));
        QFile::remove(dados.filePath(nome));
        RemoveSeExiste(NomeAnterior(alvo));
    }
    // A replacement done: the restored database holds the name, the copy is no longer needed;
    // a farm whose file is gone gets the copy back.
    for (const QString& nome : arquivos(dados, QRegularExpression(QStringLiteral("^BOVITRAK_\\d+\\.FDB\\.anterior$"), opcao))) {
        const QString alvo = dados.filePath(nome.chopped(QStringLiteral(".anterior").size()));
        if (QFileInfo::exists(alvo))
            QFile::remove(dados.filePath(nome));
        else
            Substitui(dados.filePath(nome), alvo);
    }
    // Earlier versions put the farm aside by renaming it ("<file>x", "<file>x2", ...): a
    // farm left only under such a name gets its name back (the newest such file).
    for (const QString& nome : arquivos(dados, QRegularExpression(QStringLiteral("^(BOVITRAK_\\d+\\.FDB)x\\d*$"), opcao))) {
        const QString alvo = dados.filePath(QRegularExpression(QStringLiteral("^(BOVITRAK_\\d+\\.FDB)x\\d*$"), opcao)
                                                .match(nome)
                                                .captured(1));
        if (QFileInfo::exists(alvo) || !QFileInfo::exists(dados.filePath(nome)))
            continue;
        QString maisNovo = dados.filePath(nome);
        for (const QString& outro : arquivos(dados, QRegularExpression(
                                                        u'^' + QRegularExpression::escape(QFileInfo(alvo).fileName())
                                                            + QStringLiteral("x\\d*$"),
                                                        opcao)))
            if (QFileInfo(dados.filePath(outro)).lastModified() > QFileInfo(maisNovo).lastModified())
                maisNovo = dados.filePath(outro);
        Substitui(maisNovo, alvo);
    }
    // Copies half-written (a temporary name after the final one).
    for (const QString& nome : arquivos(dados, QRegularExpression(
                                                   QStringLiteral("^BOVITRAK_\\d+\\.FDB\\.(anterior|restaurando)\\.\\w{6}$"), opcao)))
        QFile::remove(dados.filePath(nome));
    // Archives half-written, never a finished one.
    const QDir backup(dados.filePath(QStringLiteral("backup")));
    for (const QString& nome : arquivos(backup, QRegularExpression(QStringLiteral("^BOVITRAK_.*\\.zip\\.\\w{6}$"), opcao)))
        QFile::remove(backup.filePath(nome));
    // The work files of the temporary folder: backup files and databases being restored.
    const QDir temporaria(backup.filePath(QStringLiteral("temp")));
    for (const QString& nome : arquivos(temporaria, QRegularExpression(
                                                        QStringLiteral("^BOVITRAK_.*\\.(fbk|restaurado\\.fdb)(\\.\\w{6})?$"), opcao)))
        QFile::remove(temporaria.filePath(nome));
}
