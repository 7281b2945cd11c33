/*
 * Finds the farm databases in the data folder by file name, reads each farm's row into
 * ListaFazendas and keeps at most one farm open as the current one. Listing a farm uses a
 * short-lived connection of its own, while the current farm uses the data module's SQLConnection,
 * to which ConexaoFazenda points only once it is open. The current farm's code lives in the
 * general database, so ConexaoGeral must be usable before CarregaFazendas or TrocaFazenda runs. A
 * switch opens the new file, stores its code, discards the list and has it built again.
 */
#include "Fazendas.h"

#include "core/mensagens/AvisosPrograma.h"

#include "AquecimentoMotor.h"
#include "ConfiguracaoInstalacao.h"
#include "EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TListaFazendas.h"
#include "TdtmPrincipal.h"
#include "PreparacaoPastaDados.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Empty while there is no data module.
QString PastaDados()
{
    return dtmPrincipal ? dtmPrincipal->DiretorioDados() : QString();
}

// "MSG57" and alike carry one "%s" for the argument; a text without it (a key whose text
// is missing) gets the argument after it, so that the file is named all the same.
QString Formata(const QString& texto, const QString& argumento)
{
    return PreencheArgumentos(texto, {argumento}, true);
}

// Handed over unopened and owned by the caller; the data module must exist by now.
std::unique_ptr<Conexao> ConexaoAuxiliar(const QString& caminho)
{
    auto conexao = dtmPrincipal->SQLConnection.Clona();
    AplicaConfiguracaoConexao(*conexao, caminho);
    return conexao;
}

} // namespace

std::unique_ptr<TFazenda> LeFazendaDe(Conexao& conexao, const QString& caminho)
{
    // The LEFT JOIN keeps a farm whose owner is missing from PESSOA; an inner join would make its
    // table look empty.
    QSqlQuery consulta = conexao.Consulta(QStringLiteral(
        "SELECT FAZ.*, PROP.NOME AS PROPRIETARIO FROM FAZENDA FAZ "
        "LEFT JOIN PESSOA PROP ON PROP.CDPESSOA = FAZ.CDPROPRIETARIO"));
    if (!consulta.next())
        return nullptr;
    auto fazenda = std::make_unique<TFazenda>(CriaFazenda(consulta.record()));
    fazenda->stCaminhoArquivo = caminho;
    return fazenda;
}

namespace {

// Reads the farm row of a file on a connection of its own, which writes nothing (no
// upgrade): a farm that cannot be upgraded, or comes from a newer program, is listed all
// the same.
std::unique_ptr<TFazenda> LeFazenda(const QString& caminho)
{
    auto conexao = ConexaoAuxiliar(caminho);
    conexao->Abre();
    std::unique_ptr<TFazenda> fazenda = LeFazendaDe(*conexao, caminho);
    // The query inside LeFazendaDe is gone by now, so nothing still reads from the connection as
    // it closes.
    conexao->Fecha();
    return fazenda;
}

// Tells why the current farm could not be opened: a failure written for the user (an
// upgrade that refused, a newer program) as it stands, any other with the file's name.
void AvisaFalhaAbertura(const QString& nome, const std::exception_ptr& falha)
{
    try {
        // Rethrowing gives the stored failure its type back, so that the clauses below can sort
        // it; a silent abort shows nothing.
        std::rethrow_exception(falha);
    } catch (const ErroParaUsuario&) {
        TrataExcecaoAtual();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& outra) {
        ExibeAviso(Formata(RetornaMensagem(QStringLiteral("MSG57")), nome) + u'\r'
                   + QString::fromUtf8(outra.what()));
    } catch (...) {
        ExibeAviso(Formata(RetornaMensagem(QStringLiteral("MSG57")), nome));
    }
}

} // namespace

QStringList ListaArquivos(const QString& pasta, const QString& mascara)
{
    QDir dir(pasta);
    // The mask ignores case, so "*.fdb*" finds BOVITRAK_1.FDB and also BOVITRAK_1.FDB.OLD. The
    // order is whatever the folder gives; callers that need one sort the names.
    return dir.entryList(QStringList{mascara}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
}

QStringList ListaBancosFazenda() { return ListaArquivos(PastaDados(), QStringLiteral("*.fdb*")); }

int CodigoArquivoFazenda(const QString& nomeArquivo)
{
    static const QRegularExpression padrao(QStringLiteral("^BOVITRAK_([0-9]+)\\.FDB$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(nomeArquivo);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    // BOVITRAK_12.FDB gives 12 and BOVITRAK_007.FDB gives 7; digits too large for an int fail the
    // conversion and give -1, like a foreign name.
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

QStringList ArquivosDaFazenda(const QString& pasta, int codigo)
{
    QStringList nomes;
    for (const QString& nome : ListaArquivos(pasta, QStringLiteral("*.fdb*")))
        if (CodigoArquivoFazenda(nome) == codigo)
            nomes << nome;
    // Sorted so that the user reads the names in the same order each time.
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

QString TextoFazendaComVariosArquivos(int codigo, const QStringList& nomes)
{
    return QStringLiteral("A fazenda %1 tem %2 arquivos na pasta de dados (%3), cujos nomes diferem só nas letras "
                          "maiúsculas e minúsculas, e não se sabe qual deles é o certo. Nenhum deles foi aberto: "
                          "guarde em outra pasta (ou renomeie) o que não deve ser usado e abra o programa de novo.")
        .arg(codigo)
        .arg(nomes.size())
        .arg(nomes.join(QStringLiteral(", ")));
}

QString LocalizaArquivoFazenda(int codigo)
{
    const QString pasta = QDir::fromNativeSeparators(PastaDados());
    const QStringList nomes = ArquivosDaFazenda(pasta, codigo);
    if (nomes.size() > 1)
        throw ErroParaUsuario(TextoFazendaComVariosArquivos(codigo, nomes));
    // The name goes back as it is written on disk, which a case-sensitive file system needs to
    // find it.
    if (!nomes.isEmpty())
        return QDir(pasta).filePath(nomes.constFirst());
    // Nothing here tells the caller that the file does not exist.
    return QDir(pasta).filePath(QStringLiteral("BOVITRAK_%1.FDB").arg(codigo));
}

void EsqueceConexaoFazendaFechada()
{
    // Only the pointer is dropped; the connection object belongs to others and can be opened
    // again.
    if (!ConexaoFazenda || !ConexaoFazenda->Conectado())
        ConexaoFazenda = nullptr;
}

QVariant CodigoFazendaGravado(Conexao& conexao)
{
    QSqlQuery consulta = conexao.Consulta(QStringLiteral("SELECT FIRST 1 CDFAZENDA FROM FAZENDA"));
    // An invalid value means no row at all; a row whose code is null still gives a valid, null
    // value.
    return consulta.next() ? consulta.value(0) : QVariant();
}

void AbreConexaoFazenda(Conexao& conexao, const QString& caminho)
{
    // The old database is closed before the new one is tried, so after a failure the caller must
    // reopen the old one itself, as TrocaFazenda does.
    conexao.Fecha();
    AplicaConfiguracaoConexao(conexao, caminho);
    conexao.Abre();
}

void CarregaFazendas(bool verificaTemplate)
{
    // To build the list again, DescartaListaFazendas has to run first.
    if (ListaFazendas)
        return;
    ListaFazendas = new TListaFazendas;
    // The list is looked up at each call instead of being captured, so this source stays good
    // after the list is discarded and rebuilt; 0 stands for no active farm.
    DefineFonteFazendaAtiva([] {
        const TFazenda* ativa = ListaFazendas ? ListaFazendas->FazendaAtiva() : nullptr;
        return ativa ? ativa->cdfazenda() : 0;
    });

    QStringList nomes = ListaBancosFazenda();
    if (nomes.size() > 1) {
        QCollator ordem;
        ordem.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(nomes.begin(), nomes.end(), [&](const QString& a, const QString& b) { return ordem.compare(a, b) < 0; });
    }

    const int codigoAtual =
        ConsultaValor(*ConexaoGeral, QStringLiteral("PARAMETRO"), QStringLiteral("CDFAZENDAATUAL")).toInt();
    const QDir pasta(QDir::fromNativeSeparators(PastaDados()));

    // A farm with more than one file is told once, and none of its files is opened.
    QHash<int, QStringList> arquivosPorCodigo;
    // Grouped before the main loop, so that the first of two files is already known to have a
    // twin: BOVITRAK_1.FDB and bovitrak_1.fdb both go under 1.
    for (const QString& nome : nomes)
        if (const int codigo = CodigoArquivoFazenda(nome); codigo >= 0)
            arquivosPorCodigo[codigo] << nome;
    QSet<int> avisadas;

    Conexao& conexaoFazenda = dtmPrincipal->SQLConnection;
    for (const QString& nome : nomes) {
        const QString caminho = pasta.filePath(nome);
        if (EhArquivoTemplate(nome)) {
            if (verificaTemplate)
                VerificaTemplate(caminho);
            continue;
        }
        const int codigoArquivo = CodigoArquivoFazenda(nome);
        if (codigoArquivo < 0)
            continue;
        if (arquivosPorCodigo.value(codigoArquivo).size() > 1) {
            if (!avisadas.contains(codigoArquivo)) {
                avisadas.insert(codigoArquivo);
                ExibeAviso(TextoFazendaComVariosArquivos(codigoArquivo, arquivosPorCodigo.value(codigoArquivo)));
            }
            continue;
        }
        // Kept outside the try so that a farm whose opening failed can still be listed before the
        // reason is shown.
        std::exception_ptr falhaAbertura;
        try {
            std::unique_ptr<TFazenda> fazenda;
            bool aberta = false;
            // The current farm is read on its own connection, opened (and upgraded) once.
            if (CodigoArquivoFazenda(nome) == codigoAtual && !ListaFazendas->FazendaAtiva()) {
                // Cleared while the connection changes files, so that nobody takes it for an open
                // farm.
                ConexaoFazenda = nullptr;
                try {
                    // The start's own thread may have the file open already: its
                    // attachment is taken over.
                    conexaoFazenda.Fecha();
                    AplicaConfiguracaoConexao(conexaoFazenda, caminho);
                    // When the attachment is not taken over, the other thread is waited for before
                    // the file is opened here.
                    if (!AssumeFazendaDoAquecimento(conexaoFazenda)) {
                        AguardaAquecimentoFazenda();
                        conexaoFazenda.Abre();
                    }
                    aberta = true;
                    // The start's own thread may have read the row already.
                    fazenda = FazendaLidaNoAquecimento(caminho);
                    if (fazenda)
                        fazenda->stCaminhoArquivo = caminho;
                    else
                        fazenda = LeFazendaDe(conexaoFazenda, caminho);
                } catch (const AbortoSilencioso&) {
                    throw;
                } catch (...) {
                    // Held instead of thrown, so that LeFazenda can still read the row on a
                    // separate connection.
                    falhaAbertura = std::current_exception();
                }
            }
            if (!fazenda)
                fazenda = LeFazenda(caminho);
            // The row's own code decides, not the file name: with 5 as the current code, a file
            // named BOVITRAK_3.FDB whose row says 5 becomes the active farm. The first match wins.
            const bool atual = fazenda && fazenda->cdfazenda() == codigoAtual && !falhaAbertura
                               && !ListaFazendas->FazendaAtiva();
            // The file name promised the current farm but the row says otherwise, or reading it
            // failed after the opening.
            if (aberta && !atual)
                conexaoFazenda.Fecha();
            if (!fazenda)
                continue;
            // The row matched although the file name did not, so the farm connection has not been
            // opened on this file yet.
            if (atual && !aberta) {
                ConexaoFazenda = nullptr;
                AbreConexaoFazenda(conexaoFazenda, caminho);
            }
            // The list takes the farm over and `fazenda` is empty from here on; use the returned
            // pointer.
            TFazenda* inserida = ListaFazendas->Insere(std::move(fazenda));
            if (atual) {
                ConexaoFazenda = &conexaoFazenda;
                ListaFazendas->SetFazendaAtiva(inserida);
            }
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (...) {
            // The first failure is the one reported; a later one, from reading the row apart, does
            // not replace it.
            if (!falhaAbertura)
                falhaAbertura = std::current_exception();
        }
        if (falhaAbertura)
            AvisaFalhaAbertura(nome, falhaAbertura);
    }
    // No active farm means no farm connection, whichever way the loop ended.
    if (!ListaFazendas->FazendaAtiva())
        ConexaoFazenda = nullptr;
}

namespace {
TRecargaTrocaFazenda& RecargaTrocaFazenda()
{
    // Created on first use, so it can be set at any point of the start.
    static TRecargaTrocaFazenda recarga;
    return recarga;
}
} // namespace

TRecargaTrocaFazenda DefineRecargaTrocaFazenda(TRecargaTrocaFazenda recarga)
{
    // Moving leaves the stored function in an unspecified state, which the next line overwrites at
    // once.
    TRecargaTrocaFazenda anterior = std::move(RecargaTrocaFazenda());
    RecargaTrocaFazenda() = std::move(recarga);
    return anterior;
}

void TrocaFazenda(int codigo)
{
    Conexao& conexao = dtmPrincipal->SQLConnection;
    // Read before the connection is pointed elsewhere, since this path is the only way back; empty
    // when no farm was open.
    const QString anterior =
        (ListaFazendas && ListaFazendas->FazendaAtiva() && ConexaoFazenda) ? conexao.Banco() : QString();
    try {
        // The path is worked out before anything closes, so a farm refused for having several
        // files throws with the previous one still open.
        AbreConexaoFazenda(conexao, LocalizaArquivoFazenda(codigo));
        // Stored while the failure still brings the previous farm back: the farm list
        // and the window keep telling of that one.
        ExecutaSQL(*ConexaoGeral, QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = :CODIGO"),
                   {{QStringLiteral("CODIGO"), codigo}});
    } catch (...) {
        // The previous farm stays open; when it cannot be opened either, no farm is.
        ConexaoFazenda = nullptr;
        if (!anterior.isEmpty()) {
            try {
                AbreConexaoFazenda(conexao, anterior);
                ConexaoFazenda = &conexao;
            } catch (...) {
            }
        }
        // With nothing open, the list must not go on showing an active farm.
        if (!ConexaoFazenda && ListaFazendas)
            ListaFazendas->SetFazendaAtiva(nullptr);
        if (RecargaTrocaFazenda())
            RecargaTrocaFazenda()(false);
        // The inner catch has ended, so this passes on the failure of the switch, not that of the
        // reopening.
        throw;
    }
    ConexaoFazenda = &conexao;
    // The old list has to go first, because CarregaFazendas does nothing while one exists; the new
    // one finds its active farm by the code just stored.
    DescartaListaFazendas();
    if (RecargaTrocaFazenda())
        RecargaTrocaFazenda()(true);
    else
        CarregaFazendas();
}
