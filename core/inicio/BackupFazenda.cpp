#include "BackupFazenda.h"

#include "core/mensagens/AvisosPrograma.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/mensagens/Mensagens.h"
#include "core/dominio/TFazenda.h"
#include "core/dominio/TListaFazendas.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString PastaDados() { return QDir::fromNativeSeparators(dtmPrincipal->DiretorioDados()); }

// The file the farm connection has open, or empty when no farm is open.
QString ArquivoFazendaAberta()
{
    Conexao& conexao = dtmPrincipal->SQLConnection;
    return (ConexaoFazenda == &conexao && conexao.Conectado()) ? conexao.Banco() : QString();
}

template <class Parametros>
void PreencheServidor(Parametros& parametros, ProgressoServico* barra)
{
    parametros.barraProgresso = barra;
    parametros.loginPrompt = false;
    parametros.serverType = QStringLiteral("IBServer");
    parametros.serverName = RetornaServidorBanco();
    parametros.userName = RetornaUsuarioBanco();
    parametros.password = RetornaSenhaBanco();
}

bool MesmoArquivo(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A free name beside `arquivo` for keeping it aside: its name followed by "x" (then
// "x2", "x3", ... when an earlier one was left behind).
QString NomeGuardado(const QString& arquivo)
{
    QString nome = arquivo + u'x';
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = arquivo + QStringLiteral("x%1").arg(n);
    return nome;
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

} // namespace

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

QString RealizaBackupFazenda(int codigoFazenda, const QString& nome, const QString& copia, ProgressoServico* barra)
{
    if (!CriaPastasBackup())
        throw AbortoSilencioso();
    TParametroBackup parametros;
    PreencheServidor(parametros, barra);
    parametros.dataBaseName = LocalizaArquivoFazenda(codigoFazenda);
    const QString arquivoFbk = PastaBackupTemp() + u'/' + nome + QStringLiteral(".fbk");
    const QString arquivoZip = PastaBackup() + u'/' + nome + QStringLiteral(".zip");
    parametros.backupFile = QStringList{arquivoFbk};

    const QString aberta = ArquivoFazendaAberta();
    dtmPrincipal->SQLConnection.Fecha();
    try {
        ExecutaBackupBanco(parametros);
        CompactaBackup(arquivoFbk, nome + QStringLiteral(".fbk"), arquivoZip);
        QFile::remove(arquivoFbk);
    } catch (...) {
        QFile::remove(arquivoFbk);
        QFile::remove(arquivoZip);
        ReabreConexaoFazenda(aberta);
        throw;
    }
    ReabreConexaoFazenda(aberta);
    if (!copia.isEmpty())
        CopiaArquivo(arquivoZip, copia);
    return arquivoZip;
}

void RealizaRestoreFazenda(const QString& arquivoZip, ProgressoServico* barra)
{
    const QString nomeZip = QFileInfo(arquivoZip).fileName();
    int codigo = 0;
    QDateTime data;
    if (!LeNomeArquivoBackup(nomeZip, codigo, data))
        throw ErroParaUsuario(QStringLiteral("O nome do arquivo %1 não é o de um backup de fazenda.").arg(nomeZip));
    if (!CriaPastasBackup())
        throw AbortoSilencioso();

    const QString base = nomeZip.left(nomeZip.size() - 4);
    const QString nomeEntrada = base + QStringLiteral(".fbk");
    const QString arquivoFbk = PastaBackupTemp() + u'/' + nomeEntrada;
    const QString restaurado = PastaBackupTemp() + u'/' + base + QStringLiteral(".restaurado.fdb");
    struct Limpeza {
        QString fbk, banco;
        ~Limpeza()
        {
            QFile::remove(fbk);
            if (!banco.isEmpty())
                QFile::remove(banco);
        }
    } limpeza{arquivoFbk, restaurado};
    QFile::remove(arquivoFbk);
    QFile::remove(restaurado);

    // Everything up to the check of the restored farm happens in the temporary folder:
    // the farm's own database is not touched yet.
    ExtraiBackup(arquivoZip, nomeEntrada, arquivoFbk);
    TParametroRestore parametros;
    PreencheServidor(parametros, barra);
    parametros.backupFile = QStringList{arquivoFbk};
    parametros.dataBaseName = QStringList{restaurado};
    parametros.substitui = true;
    ExecutaRestoreBanco(parametros);
    QFile::remove(arquivoFbk);

    std::unique_ptr<TFazenda> fazenda = LeFazendaRestaurada(restaurado);
    if (!fazenda || fazenda->cdfazenda() != codigo) {
        throw ErroParaUsuario(PreencheArgumentos(
            RetornaMensagem(QStringLiteral("MSG906")),
            {nomeZip, fazenda ? QString::number(fazenda->cdfazenda()) : QStringLiteral("?")}, true));
    }

    const QString alvo = LocalizaArquivoFazenda(codigo);
    const QString aberta = ArquivoFazendaAberta();
    dtmPrincipal->SQLConnection.Fecha();
    QString guardado;
    auto devolve = [&] {
        if (!guardado.isEmpty()) {
            QFile::remove(alvo);
            QFile::rename(guardado, alvo);
        }
    };
    if (QFileInfo::exists(alvo)) {
        guardado = NomeGuardado(alvo);
        if (!QFile::rename(alvo, guardado)) {
            guardado.clear();
            ReabreConexaoFazenda(aberta);
            throw ErroParaUsuario(QStringLiteral("Não foi possível renomear o arquivo %1.").arg(alvo));
        }
    }
    if (!QFile::rename(restaurado, alvo)) {
        devolve();
        ReabreConexaoFazenda(aberta);
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(alvo));
    }
    limpeza.banco.clear();
    if (!MesmoArquivo(aberta, alvo) && !guardado.isEmpty()) {
        // The restored farm is not the one to reopen: its place is taken for good.
        QFile::remove(guardado);
        guardado.clear();
    }
    try {
        ReabreConexaoFazenda(aberta);
    } catch (...) {
        if (MesmoArquivo(aberta, alvo)) {
            // The restored database does not open: the previous one comes back.
            dtmPrincipal->SQLConnection.Fecha();
            devolve();
            try {
                ReabreConexaoFazenda(aberta);
            } catch (...) {
            }
        }
        throw;
    }
    if (!guardado.isEmpty())
        QFile::remove(guardado);
    fazenda->stCaminhoArquivo = alvo;
    if (ListaFazendas)
        ListaFazendas->Insere(std::move(fazenda));
}
