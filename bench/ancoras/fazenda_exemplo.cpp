// Puts a sample farm into a data folder that holds no farm, so that a first start has a
// farm to work on:
//   fazenda_exemplo [data folder]
// The folder defaults to the installation's ("dados" beside the program folder). Nothing
// is done when the folder holds a farm database already, when the program is running on
// it, or when the installation keeps its databases on a server. The farm is the
// synthetic farm (tests/support/FazendaSintetica.h): some thousands of cows, batches of
// three phases with their diagnoses, a default season. It becomes the current farm of
// the general database, which is created when it is missing. Prints what it did.
//
// The sample farm is the file BOVITRAK_1.FDB of the folder; deleting it (with the program
// closed) removes it.

#include "support/FazendaSintetica.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/IdentificadorBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/inicio/ConfiguracaoInstalacao.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/InstanciaUnica.h"
#include "core/inicio/PreparacaoPastaDados.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <cstdio>
#include <exception>

namespace {

constexpr int CodigoExemplo = 1;

QString NomeArquivoExemplo() { return QStringLiteral("BOVITRAK_%1.FDB").arg(CodigoExemplo); }

bool TemFazenda(const QString& pasta)
{
    for (const QString& nome : ListaArquivos(pasta, QStringLiteral("*.fdb")))
        if (CodigoArquivoFazenda(nome) >= 0)
            return true;
    return false;
}

// The sample's names: a farm with its owner and a season that is the farm's default.
void DaNomesDeExemplo(const QString& caminho, const FazendaSintetica::TResumo& resumo)
{
    Conexao c(QStringLiteral("Exemplo"));
    AplicaConfiguracaoConexao(c, caminho);
    c.Abre();
    TransacaoGuard transacao(c);
    c.Executa(QStringLiteral("UPDATE PESSOA SET NOME = :N WHERE CDPESSOA = 1"),
              {{QStringLiteral("N"), QStringLiteral("Proprietário de exemplo")}});
    c.Executa(QStringLiteral("UPDATE FAZENDA SET NOME = :N, CDPROPRIETARIO = 1 WHERE CDFAZENDA = :C"),
              {{QStringLiteral("N"), QStringLiteral("Fazenda de exemplo")}, {QStringLiteral("C"), CodigoExemplo}});
    c.Executa(QStringLiteral("UPDATE ESTACAO SET NOME = :N WHERE CDESTACAO = :E"),
              {{QStringLiteral("N"), QStringLiteral("Estação de exemplo")}, {QStringLiteral("E"), resumo.estacao}});
    c.Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E"), {{QStringLiteral("E"), resumo.estacao}});
    transacao.Confirma();
    c.Fecha();
}

// The general database (created when missing) names the sample farm as the current one
// unless it names another.
void TornaFazendaAtual(const QString& pasta)
{
    const QString caminho = LocalizaArquivoDados(pasta, QStringLiteral("BOVITRAK_GERAL.FDB"));
    if (!QFileInfo::exists(caminho))
        CriaBancoAtomico(caminho, eibBancoGeral, RetornaUsuarioBanco(), RetornaSenhaBanco());
    Conexao c(QStringLiteral("GeralExemplo"));
    AplicaConfiguracaoConexao(c, caminho);
    c.Abre();
    TransacaoGuard transacao(c);
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO"));
    if (q.next() && q.value(0).toInt() == 0)
        c.Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDAATUAL, IDIOMAATUAL) VALUES (1, :C, 0)"),
                  {{QStringLiteral("C"), CodigoExemplo}});
    else
        c.Executa(QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = :C WHERE COALESCE(CDFAZENDAATUAL, 0) = 0"),
                  {{QStringLiteral("C"), CodigoExemplo}});
    transacao.Confirma();
    c.Fecha();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pasta = QDir::cleanPath(args.size() > 1 ? args.at(1) : RetornaDiretorioDados());
    try {
        ConfiguracaoInstalacao::Carrega();
        if (!RetornaServidorBanco().isEmpty()) {
            std::printf("fazenda_exemplo: the databases are on a server; no sample farm is made\n");
            return 0;
        }
        QDir().mkpath(pasta);
        if (TemFazenda(pasta))
            return 0;
        TInstanciaUnica instancia(pasta);
        if (!instancia.Adquire()) {
            std::printf("fazenda_exemplo: the program is running on %s; no sample farm is made\n", qPrintable(pasta));
            return 0;
        }
        PreparaAmbienteMotor(pasta);

        FazendaSintetica::TParametros p;
        p.animais = 3000;
        p.lotes = 30;
        p.fasesPorLote = 3;
        p.vacasPorFase = 60;
        // The last phases inseminated a few weeks ago, their diagnoses made.
        p.inicio = QDate::currentDate().addDays(-(7 * (p.lotes - 1) + 40 * (p.fasesPorLote - 1) + 40));
        const QString destino = QDir(pasta).filePath(NomeArquivoExemplo());
        const QString temporario = destino + SufixoBancoEmCriacao();
        const FazendaSintetica::TResumo resumo = FazendaSintetica::GravaArquivo(temporario, p);
        DaNomesDeExemplo(temporario, resumo);
        QFile::remove(destino);
        if (!QFile::rename(temporario, destino))
            throw std::runtime_error("could not rename the sample farm into place");
        TornaFazendaAtual(pasta);
        std::printf("fazenda_exemplo: a sample farm, \"Fazenda de exemplo\" (%d cows, %d batches of %d phases, "
                    "season \"Estação de exemplo\"), was put into %s as %s.\n"
                    "fazenda_exemplo: to remove it, close the program and delete that file.\n",
                    p.animais, p.lotes, p.fasesPorLote, qPrintable(QDir::toNativeSeparators(pasta)),
                    qPrintable(NomeArquivoExemplo()));
    } catch (const ExcecaoSistema& falha) {
        std::fprintf(stderr, "fazenda_exemplo: failed: %s\n", qPrintable(falha.Mensagem()));
        return 1;
    } catch (const std::exception& falha) {
        std::fprintf(stderr, "fazenda_exemplo: failed: %s\n", falha.what());
        return 1;
    }
    return 0;
}
