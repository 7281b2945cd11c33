/*
 * Finds the farm databases in the data folder, builds the farm list from them and switches the
 * current farm. Each file is read through a temporary connection, and only the current farm is
 * also opened on the main connection. ConexaoFazenda points to that connection only while a farm
 * is open on it, so it is set to null before a reopening and set again after success. The current
 * farm's code is stored in PARAMETRO of the general database, which is why a switch writes it
 * there before the list is loaded again.
 */
#include "Fazendas.h"

#include "AvisosPrograma.h"

#include "ConfiguracaoInstalacao.h"
#include "EstadoPrograma.h"
#include "Mensagens.h"
#include "Traducoes.h"
#include "FazendaAtiva.h"
#include "TListaFazendas.h"
#include "TdtmPrincipal.h"
#include "TfrmPrincipal.h"
#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QCollator>
#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

QString PastaDados()
{
    return dtmPrincipal ? dtmPrincipal->DiretorioDados() : QString();
}

// "MSG57" and alike carry one "%s" for the argument; a text without it (a key whose text
// is missing) gets the argument after it, so that the file is named all the same.
QString Formata(const QString& texto, const QString& argumento)
{
    return FormataMensagem(texto, {argumento});
}

// Works on a clone, so that reading a file does not disturb the farm open on the main connection.
// It needs dtmPrincipal to exist and returns the connection still closed.
std::unique_ptr<Conexao> ConexaoAuxiliar(const QString& caminho)
{
    auto conexao = ClonaConexao(dtmPrincipal->SQLConnection);
    conexao->DefineBanco(caminho);
    conexao->DefineUsuario(RetornaUsuarioBanco());
    conexao->DefineSenha(RetornaSenhaBanco());
    return conexao;
}

void AtualizaTemplate(const QString& caminho)
{
    auto conexao = ConexaoAuxiliar(caminho);
    conexao->Abre();
    AtualizaBanco(*conexao, eibBancoVazio);
    conexao->Fecha();
}

// Reads the farm row of one file; the farm is opened on the farm connection when it is
// the current one. Null when the FAZENDA table is empty.
std::unique_ptr<TFazenda> LeFazenda(const QString& caminho)
{
    std::unique_ptr<TFazenda> fazenda;
    auto conexao = ConexaoAuxiliar(caminho);
    conexao->Abre();
    {
        // The LEFT JOIN keeps a farm that has no owner. The enclosing block destroys the query
        // before the connection is closed, and only the first row is used.
        QSqlQuery consulta = conexao->Consulta(QStringLiteral(
            "SELECT FAZ.*, PROP.NOME AS PROPRIETARIO FROM FAZENDA FAZ "
            "LEFT JOIN PESSOA PROP ON PROP.CDPESSOA = FAZ.CDPROPRIETARIO"));
        if (consulta.next()) {
            fazenda = std::make_unique<TFazenda>(CriaFazenda(consulta.record()));
            fazenda->stCaminhoArquivo = caminho;
        }
    }
    conexao->Fecha();
    return fazenda;
}

} // namespace

QStringList ListaArquivos(const QString& pasta, const QString& mascara)
{
    QDir dir(pasta);
    // The order is left open here; CarregaFazendas sorts the names itself.
    return dir.entryList(QStringList{mascara}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
}

// The mask also lets through names with something after the extension, such as
// "BOVITRAK_3.FDB.old"; CodigoArquivoFazenda turns those down.
QStringList ListaBancosFazenda() { return ListaArquivos(PastaDados(), QStringLiteral("*.fdb*")); }

// Takes the code from the file name: "bovitrak_12.fdb" gives 12. The template, the general
// database and a number too large for int give -1.
int CodigoArquivoFazenda(const QString& nomeArquivo)
{
    static const QRegularExpression padrao(QStringLiteral("^BOVITRAK_([0-9]+)\\.FDB$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(nomeArquivo);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    const int codigo = m.captured(1).toInt(&ok);
    return ok ? codigo : -1;
}

bool EhArquivoTemplate(const QString& nomeArquivo)
{
    return nomeArquivo.compare(QLatin1String("BOVITRAK.FDB"), Qt::CaseInsensitive) == 0;
}

bool EhArquivoGeral(const QString& nomeArquivo)
{
    return nomeArquivo.compare(QLatin1String("BOVITRAK_GERAL.FDB"), Qt::CaseInsensitive) == 0;
}

// Prefers the name as found in the folder, which keeps its case and any leading zeros: code 7 also
// finds "bovitrak_007.fdb". Without a match it returns the standard path, BOVITRAK_7.FDB, although
// no such file was found.
QString LocalizaArquivoFazenda(int codigo)
{
    const QString pasta = QDir::fromNativeSeparators(PastaDados());
    for (const QString& nome : ListaBancosFazenda())
        if (CodigoArquivoFazenda(nome) == codigo)
            return QDir(pasta).filePath(nome);
    return QDir(pasta).filePath(QStringLiteral("BOVITRAK_%1.FDB").arg(codigo));
}

void AbreConexaoFazenda(Conexao& conexao, const QString& caminho)
{
    conexao.Fecha();
    conexao.DefineBanco(caminho);
    conexao.DefineUsuario(RetornaUsuarioBanco());
    conexao.DefineSenha(RetornaSenhaBanco());
    conexao.Abre();
}

void CarregaFazendas()
{
    // An existing list is kept as it is, so a reload needs the old one discarded first.
    if (ListaFazendas)
        return;
    ListaFazendas = new TListaFazendas;
    // The function looks up the global list at each call instead of holding a pointer to it, and
    // answers 0 when there is no list or no active farm.
    DefineFonteFazendaAtiva([] {
        const TFazenda* ativa = ListaFazendas ? ListaFazendas->FazendaAtiva() : nullptr;
        return ativa ? ativa->cdfazenda() : 0;
    });

    QStringList nomes = ListaBancosFazenda();
    // Digits are compared as text, so BOVITRAK_10.FDB comes before BOVITRAK_2.FDB.
    QCollator ordem;
    ordem.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(nomes.begin(), nomes.end(), [&](const QString& a, const QString& b) { return ordem.compare(a, b) < 0; });

    const int codigoAtual =
        ConsultaValor(*ConexaoGeral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL")).toInt();
    const QDir pasta(QDir::fromNativeSeparators(PastaDados()));

    for (const QString& nome : nomes) {
        const QString caminho = pasta.filePath(nome);
        // The template is upgraded but never listed. This happens outside the try below, so a
        // failure here reaches the caller.
        if (EhArquivoTemplate(nome)) {
            AtualizaTemplate(caminho);
            continue;
        }
        // Skips the general database and other files whose names carry no farm code.
        if (CodigoArquivoFazenda(nome) < 0)
            continue;
        try {
            std::unique_ptr<TFazenda> fazenda = LeFazenda(caminho);
            if (!fazenda)
                continue;
            // The current farm is recognised by the code stored inside the file, not by the one in
            // its name.
            const bool atual = fazenda->cdfazenda() == codigoAtual;
            if (atual) {
                // Stays null during the reopening, so if that fails no one is pointed to a
                // connection without a farm.
                ConexaoFazenda = nullptr;
                AbreConexaoFazenda(dtmPrincipal->SQLConnection, caminho);
            }
            TFazenda* inserida = ListaFazendas->Insere(std::move(fazenda));
            if (atual) {
                ConexaoFazenda = &dtmPrincipal->SQLConnection;
                ListaFazendas->SetFazendaAtiva(inserida);
            }
        } catch (const AbortoSilencioso&) {
            // Caught ahead of the general handler, so that a silent abort is passed on and does
            // not become a warning.
            throw;
        } catch (const std::exception&) {
            // A file that cannot be read costs only its own entry; the loop goes on with the next.
            ExibeAviso(Formata(RetornaMensagem(QStringLiteral("MSG57")), nome));
        }
    }
    if (!ListaFazendas->FazendaAtiva())
        ConexaoFazenda = nullptr;
}

void TrocaFazenda(int codigo)
{
    Conexao& conexao = dtmPrincipal->SQLConnection;
    // Has to be read before the switch, because AbreConexaoFazenda replaces the path. It is empty
    // when no farm is open.
    const QString anterior =
        (ListaFazendas && ListaFazendas->FazendaAtiva() && ConexaoFazenda) ? conexao.Banco() : QString();
    try {
        AbreConexaoFazenda(conexao, LocalizaArquivoFazenda(codigo));
        // Stored while the failure still brings the previous farm back: the farm list
        // and the window keep telling of that one.
        ExecutaSQL(*ConexaoGeral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = :CODIGO"),
                   {{QStringLiteral("CODIGO"), codigo}});
    } catch (...) {
        // The previous farm stays open; when it cannot be opened either, no farm is.
        ConexaoFazenda = nullptr;
        if (!anterior.isEmpty()) {
            // A second failure is swallowed here, so that the throw at the end still reports the
            // first one.
            try {
                AbreConexaoFazenda(conexao, anterior);
                ConexaoFazenda = &conexao;
            } catch (...) {
            }
        }
        // The list loses its active farm only when the previous one could not be reopened.
        if (!ConexaoFazenda && ListaFazendas)
            ListaFazendas->SetFazendaAtiva(nullptr);
        if (auto* principal = qobject_cast<TfrmPrincipal*>(frmPrincipal))
            principal->CarregaListaFazendas();
        throw;
    }
    ConexaoFazenda = &conexao;
    // CarregaFazendas returns at once while a list exists, so the old list has to go before the
    // new farm can be loaded as the active one.
    DescartaListaFazendas();
    if (auto* principal = qobject_cast<TfrmPrincipal*>(frmPrincipal))
        principal->CriaDependenciasDoSistema(false);
    else
        CarregaFazendas();
}
