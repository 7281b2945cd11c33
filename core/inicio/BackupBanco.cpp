#include "BackupBanco.h"

#include "core/db/Conexao.h"
#include "core/db/CriacaoBanco.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <ibase.h>
#include <zip.h>

#include <algorithm>
#include <map>

void ProgressoServico::Define(int novoValor, int novoMaximo)
{
    maximo = novoMaximo;
    valor = std::clamp(novoValor, 0, std::max(0, maximo));
    if (mostra)
        mostra(valor, maximo);
}

namespace {

// A block of action parameters for isc_service_start: texts carry a two-byte length.
class ParametrosAcaoServico {
public:
    explicit ParametrosAcaoServico(int acao) { m_bytes.append(char(acao)); }
    void Texto(int item, const QString& valor)
    {
        const QByteArray bytes = valor.toUtf8();
        m_bytes.append(char(item));
        m_bytes.append(char(bytes.size() & 0xFF));
        m_bytes.append(char((bytes.size() >> 8) & 0xFF));
        m_bytes.append(bytes);
    }
    void Marca(int item) { m_bytes.append(char(item)); }
    void Numero(int item, quint32 valor)
    {
        m_bytes.append(char(item));
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((valor >> (8 * i)) & 0xFF));
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QString Falha(const ISC_STATUS* status) { return TextoStatusFirebird(reinterpret_cast<const long*>(status)); }

// gbak writes its errors into the output as "gbak: ERROR:..." lines; the run then ends
// with a status vector that does not always say so.
bool LinhaDeErro(const QString& linha)
{
    return linha.contains(QLatin1String("ERROR:"), Qt::CaseInsensitive);
}

bool ServicoEmExecucao(isc_svc_handle& servico)
{
    ISC_STATUS_ARRAY status{};
    const char pedido[] = {isc_info_svc_running};
    char resposta[16] = {};
    if (isc_service_query(status, &servico, nullptr, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta))
        return false;
    return resposta[0] == isc_info_svc_running && isc_vax_integer(resposta + 1, 4) != 0;
}

// Attaches to the services manager, starts the action and reads the output to its end,
// line by line, through AtualizaProgressoServico. Throws ErroBanco on any failure.
void ExecutaServico(const TParametrosBackupRestore& parametros, const ParametrosAcaoServico& acao, int maximo,
                    const QString& descricao)
{
    const QString nomeServico = parametros.serverName.isEmpty()
                                    ? QStringLiteral("service_mgr")
                                    : parametros.serverName + QStringLiteral(":service_mgr");
    ParametrosConexaoFirebird spb; // isc_spb_version1 == isc_dpb_version1, same item codes
    spb.Usuario(parametros.userName.isEmpty() ? QStringLiteral("SYSDBA") : parametros.userName,
                parametros.password);

    ISC_STATUS_ARRAY status{};
    isc_svc_handle servico = 0;
    const QByteArray nome = nomeServico.toUtf8();
    if (isc_service_attach(status, 0, nome.constData(), &servico, ushort(spb.Bytes().size()),
                           spb.Bytes().constData())) {
        throw ErroBanco(Falha(status), QStringLiteral("Could not reach the services manager"), descricao);
    }
    struct Liberacao {
        isc_svc_handle& h;
        ~Liberacao()
        {
            ISC_STATUS_ARRAY s{};
            if (h)
                isc_service_detach(s, &h);
        }
    } liberacao{servico};

    if (isc_service_start(status, &servico, nullptr, ushort(acao.Bytes().size()), acao.Bytes().constData()))
        throw ErroBanco(Falha(status), QStringLiteral("The service did not start"), descricao);

    ProgressoServico* barra = parametros.barraProgresso;
    if (barra)
        barra->Define(0, maximo);
    QStringList etapas;
    parametros.ultimasLinhas.clear();
    QString erro;
    const char pedido[] = {isc_info_svc_line};
    char resposta[8192];
    for (;;) {
        if (isc_service_query(status, &servico, nullptr, 0, nullptr, sizeof pedido, pedido, sizeof resposta,
                              resposta)) {
            throw ErroBanco(Falha(status), QStringLiteral("The service failed"), descricao);
        }
        const char* p = resposta;
        if (*p++ != isc_info_svc_line)
            break;
        const int tamanho = isc_vax_integer(p, 2);
        p += 2;
        if (tamanho <= 0) {
            // An empty line while the service still works is only a pause in its output.
            if (p[0] == isc_info_data_not_ready || ServicoEmExecucao(servico))
                continue;
            break;
        }
        const QString linha = QString::fromUtf8(p, tamanho);
        parametros.ultimasLinhas << linha;
        if (parametros.ultimasLinhas.size() > 20)
            parametros.ultimasLinhas.removeFirst();
        if (LinhaDeErro(linha))
            erro += (erro.isEmpty() ? QString() : QStringLiteral("\n")) + linha.trimmed();
        AtualizaProgressoServico(linha, etapas, barra);
    }
    if (!erro.isEmpty())
        throw ErroBanco(erro, QStringLiteral("The service failed"), descricao);
    if (barra)
        barra->Define(maximo, maximo);
}

} // namespace

bool ExecutaBackupBanco(const TParametroBackup& parametros)
{
    if (parametros.backupFile.isEmpty())
        throw ErroBanco(QStringLiteral("No backup file was given"));
    ParametrosAcaoServico acao(isc_action_svc_backup);
    acao.Texto(isc_spb_dbname, parametros.dataBaseName);
    for (const QString& arquivo : parametros.backupFile)
        acao.Texto(isc_spb_bkp_file, arquivo);
    acao.Marca(isc_spb_verbose);
    acao.Numero(isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
    for (const QString& arquivo : parametros.backupFile)
        QFile::remove(arquivo);
    // The embedded service reports a missing database only by writing nothing.
    if (parametros.serverName.isEmpty() && !QFileInfo::exists(parametros.dataBaseName))
        throw ErroBanco(QStringLiteral("O arquivo do banco de dados %1 não foi encontrado.").arg(parametros.dataBaseName),
                        QStringLiteral("The service failed"));

    const QString descricao = QStringLiteral("backup of %1").arg(parametros.dataBaseName);
    ExecutaServico(parametros, acao, 18, descricao);
    // Local files only: a backup on another server's disk cannot be checked from here.
    if (parametros.serverName.isEmpty()) {
        for (const QString& arquivo : parametros.backupFile) {
            const QFileInfo info(arquivo);
            if (!info.exists() || info.size() == 0)
                throw ErroBanco(QStringLiteral("O arquivo de backup %1 não foi gravado.\n%2")
                                    .arg(arquivo, parametros.ultimasLinhas.mid(parametros.ultimasLinhas.size() - 3)
                                                      .join(u'\n').trimmed()),
                                QStringLiteral("The service failed"), descricao);
        }
    }
    return true;
}

bool ExecutaRestoreBanco(const TParametroRestore& parametros)
{
    if (parametros.backupFile.isEmpty() || parametros.dataBaseName.isEmpty())
        throw ErroBanco(QStringLiteral("No backup file or database was given"));
    ParametrosAcaoServico acao(isc_action_svc_restore);
    for (const QString& arquivo : parametros.backupFile)
        acao.Texto(isc_spb_bkp_file, arquivo);
    for (const QString& banco : parametros.dataBaseName)
        acao.Texto(isc_spb_dbname, banco);
    acao.Marca(isc_spb_verbose);
    acao.Numero(isc_spb_options, (parametros.substitui ? isc_spb_res_replace : 0) | isc_spb_res_create);
    ExecutaServico(parametros, acao, 11, QStringLiteral("restore of %1").arg(parametros.dataBaseName.join(u',')));
    return true;
}

void AtualizaProgressoServico(const QString& linha, QStringList& etapas, ProgressoServico* barra)
{
    struct Etapa {
        const char* nome;
        const char* backup;
        const char* restore;
        bool cadaLinha;
    };
    static const Etapa etapasServico[] = {
        {"Dominios", "writing domains", "started transaction", true},
        {"ArquivoOculto", "writing shadow files", "restoring domain", false},
        {"Tabelas", "writing tables", "restoring table", false},
        {"Functions", "writing functions", "restoring function", false},
        {"Types", "writing types", "restoring type", false},
        {"Filters", "writing filters", "restoring filter", false},
        {"Generators", "writing id generators", "restoring generator", false},
        {"Procedures", "writing stored procedures", "restoring stored procedure", false},
        {"Exceptions", "writing exceptions", "restoring exception", false},
        {"Characteres", "writing Character Sets", "restoring Character", false},
        {"Collations", "writing Collations", "restoring data for table", false},
        {"Triggers", "writing triggers", "restoring trigger", false},
        {"TriggersMessages", "writing trigger messages", "restoring trigger message", false},
        {"Constraints", "writing table constraints", "restoring table constraints", false},
        {"Privilege", nullptr, "restoring privilege", false},
        {"ReferentialConstraints", "writing referential constraints", "restoring referential", false},
        {"CheckConstraints", "writing check constraints", "restoring check constraint", false},
        {"Indexes", nullptr, "creating indexes", true},
        {"SqlRoles", "writing SQL roles", "restoring SQL role", false},
    };
    for (const Etapa& etapa : etapasServico) {
        const bool achou = (etapa.backup && linha.contains(QLatin1String(etapa.backup), Qt::CaseSensitive))
                           || (etapa.restore && linha.contains(QLatin1String(etapa.restore), Qt::CaseSensitive));
        if (!achou)
            continue;
        const QString nome = QLatin1String(etapa.nome);
        if (!etapa.cadaLinha && etapas.contains(nome))
            continue;
        etapas << nome;
        if (barra)
            barra->Define(barra->valor + 1, barra->maximo);
    }
    if (barra && barra->mostra)
        barra->mostra(barra->valor, barra->maximo);
}

QDateTime RetornaDataHoraBanco(Conexao& conexao)
{
    const QVariant valor = ConsultaValor(conexao, QStringLiteral("RDB$DATABASE"), QStringLiteral("CURRENT_TIMESTAMP"),
                                         {}, {}, QStringLiteral("CURRENT_TIMESTAMP"));
    QDateTime momento = valor.toDateTime();
    if (!momento.isValid())
        momento = QDateTime::currentDateTime();
    return momento;
}

void CopiaArquivo(const QString& origem, const QString& destino)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroParaUsuario(QStringLiteral("Não foi possível ler o arquivo %1.").arg(origem));
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly))
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
    QByteArray bloco;
    while (!(bloco = entrada.read(1 << 20)).isEmpty()) {
        if (saida.write(bloco) != bloco.size()) {
            saida.cancelWriting();
            throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
        }
    }
    if (entrada.error() != QFileDevice::NoError || !saida.commit())
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
}

QString NomeArquivoBackup(int codigoFazenda, const QDateTime& momento, const QString& pasta)
{
    const QString base =
        QStringLiteral("BOVITRAK_%1_%2").arg(codigoFazenda).arg(momento.toString(QStringLiteral("MMddyyHHmm")));
    QString nome = base;
    const QDir dir(pasta);
    for (int n = 2; dir.exists(nome + QStringLiteral(".zip")); ++n)
        nome = base + QStringLiteral("_%1").arg(n);
    return nome;
}

bool LeNomeArquivoBackup(const QString& nomeArquivo, int& codigoFazenda, QDateTime& data)
{
    static const QRegularExpression padrao(
        QStringLiteral("^BOVITRAK_(\\d{1,9})_(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(_\\d{1,6})?\\.zip$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(nomeArquivo);
    if (!m.hasMatch())
        return false;
    const QDate dia(2000 + m.captured(4).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime hora(m.captured(5).toInt(), m.captured(6).toInt());
    if (!dia.isValid() || !hora.isValid())
        return false;
    codigoFazenda = m.captured(1).toInt();
    data = QDateTime(dia, hora);
    return true;
}

QList<TBackup> ListaArquivosBackup(const QString& pasta, bool soAtual)
{
    QList<TBackup> lista;
    const QDir dir(pasta);
    const QStringList nomes = dir.entryList({QStringLiteral("BOVITRAK_*.zip")}, QDir::Files, QDir::Name);
    for (const QString& nome : nomes) {
        TBackup backup;
        if (!LeNomeArquivoBackup(nome, backup.NumeroFazenda, backup.Data))
            continue;
        backup.Arquivo = dir.filePath(nome);
        if (soAtual) {
            const bool haMaisNovo = std::any_of(lista.cbegin(), lista.cend(), [&](const TBackup& b) {
                return b.NumeroFazenda == backup.NumeroFazenda && b.Data > backup.Data;
            });
            if (haMaisNovo)
                continue;
            lista.removeIf([&](const TBackup& b) {
                return b.NumeroFazenda == backup.NumeroFazenda && b.Data <= backup.Data;
            });
        }
        lista << backup;
    }
    return lista;
}

namespace {

QString TextoZip(zip_error_t* erro)
{
    return QString::fromUtf8(zip_error_strerror(erro));
}

} // namespace

void CompactaBackup(const QString& arquivoFbk, const QString& nomeEntrada, const QString& arquivoZip)
{
    QFile::remove(arquivoZip);
    int codigo = 0;
    const QByteArray caminhoZip = QFile::encodeName(arquivoZip);
    zip_t* zip = zip_open(caminhoZip.constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    auto falha = [&](const QString& texto) {
        if (zip)
            zip_discard(zip);
        QFile::remove(arquivoZip);
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo de backup %1: %2").arg(arquivoZip, texto));
    };
    if (!zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString texto = TextoZip(&erro);
        zip_error_fini(&erro);
        falha(texto);
    }
    const QByteArray caminhoFbk = QFile::encodeName(arquivoFbk);
    zip_source_t* fonte = zip_source_file(zip, caminhoFbk.constData(), 0, -1);
    if (!fonte)
        falha(QString::fromUtf8(zip_strerror(zip)));
    const QByteArray entrada = nomeEntrada.toUtf8();
    const zip_int64_t indice = zip_file_add(zip, entrada.constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fonte);
        falha(QString::fromUtf8(zip_strerror(zip)));
    }
    if (zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) < 0)
        falha(QString::fromUtf8(zip_strerror(zip)));
    if (zip_close(zip) < 0)
        falha(QString::fromUtf8(zip_strerror(zip)));
}

void ExtraiBackup(const QString& arquivoZip, const QString& nomeEntrada, const QString& destino)
{
    auto recusa = [&](const QString& motivo) {
        throw ErroParaUsuario(QStringLiteral("O arquivo %1 não é um backup válido: %2")
                                  .arg(QFileInfo(arquivoZip).fileName(), motivo));
    };
    int codigo = 0;
    const QByteArray caminhoZip = QFile::encodeName(arquivoZip);
    zip_t* zip = zip_open(caminhoZip.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString texto = TextoZip(&erro);
        zip_error_fini(&erro);
        recusa(texto);
    }
    struct Fecha {
        zip_t* z;
        ~Fecha() { zip_discard(z); }
    } fecha{zip};

    const zip_int64_t quantidade = zip_get_num_entries(zip, 0);
    if (quantidade != 1)
        recusa(QStringLiteral("deve conter uma única entrada, %1, e contém %2.").arg(nomeEntrada).arg(quantidade));
    const char* nomeBruto = zip_get_name(zip, 0, ZIP_FL_ENC_GUESS);
    if (!nomeBruto || QString::fromUtf8(nomeBruto) != nomeEntrada)
        recusa(QStringLiteral("a entrada deveria ser %1.").arg(nomeEntrada));

    zip_file_t* entrada = zip_fopen_index(zip, 0, 0);
    if (!entrada)
        recusa(QString::fromUtf8(zip_strerror(zip)));
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) {
        zip_fclose(entrada);
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
    }
    QByteArray bloco(1 << 20, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada, bloco.data(), zip_uint64_t(bloco.size()));
        if (lidos < 0) {
            const QString texto = QString::fromUtf8(zip_file_strerror(entrada));
            zip_fclose(entrada);
            saida.cancelWriting();
            recusa(texto);
        }
        if (lidos == 0)
            break;
        if (saida.write(bloco.constData(), lidos) != lidos) {
            zip_fclose(entrada);
            saida.cancelWriting();
            throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
        }
    }
    zip_fclose(entrada);
    if (!saida.commit())
        throw ErroParaUsuario(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(destino));
}
