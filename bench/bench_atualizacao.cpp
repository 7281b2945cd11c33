// Time to create each kind of database from its base schema and to bring it from
// version 0 to the current version (the fallback of a start whose carried database cannot
// be used, and the only way to a new farm file built here), next to a gbak restore of the
// finished database (the bare way to the same file); version by version on a farm; and the reopening of a farm
// already at the current version, whose upgrade should cost only the version check, next
// to a bare open of it. Program work and anchors take turns; medians are reported.
//
//     bench_atualizacao [rounds]     default 3 (the reopening runs five times as many)

#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/esquema/EsquemaBase.h"
#include "core/db/FusoHorario.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "support/PastaDadosTemporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

namespace {

const QString Gbak = QStringLiteral("/usr/bin/gbak");

struct TTipo {
    TEnumIdentificadorBanco tipo;
    const char* nome;
    const char* arquivo;
};

double Mediana(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.isEmpty() ? -1 : valores.at(valores.size() / 2);
}

double Milissegundos(const QElapsedTimer& relogio)
{
    return double(relogio.nsecsElapsed()) / 1e6;
}

bool ExecutaGbak(const QStringList& argumentos)
{
    return QProcess::execute(Gbak, argumentos + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")}) == 0;
}

void PreparaFazenda(Conexao& banco)
{
    banco.Executa(QStringLiteral("INSERT INTO FAZENDA (CDFAZENDA, NOME) VALUES (1, 'Fazenda')"));
    banco.Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA) VALUES (1, 1)"));
}

} // namespace

int main(int argc, char** argv)
{
    FixaFusoHorarioDoSistema();
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    const int repeticoes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const TTipo tipos[] = {
        {eibBancoFazenda, "farm", "BOVITRAK_1.FDB"},
        {eibBancoVazio, "empty template", "BOVITRAK.FDB"},
        {eibBancoGeral, "general", "BOVITRAK_GERAL.FDB"},
    };
    saida << "bench_atualizacao: " << TabelaVersoes().size() << " versions (current " << VersaoAtualBanco
          << "), medians of " << repeticoes << " rounds\n";
    double criacaoFazenda = -1, restauracaoFazenda = -1;
    qint64 bytesFazenda = 0;
    for (const TTipo& t : tipos) {
        QList<double> criacoes, atualizacoes, restauracoes;
        int versao = 0;
        PastaDadosTemporaria anchor;
        const QString copia = anchor.Arquivo(QStringLiteral("copia.fbk"));
        for (int i = 0; i < repeticoes; ++i) {
            PastaDadosTemporaria pasta;
            const QString caminho = pasta.Arquivo(QString::fromLatin1(t.arquivo));
            QElapsedTimer relogio;
            relogio.start();
            CriaBancoDoTipo(caminho, t.tipo);
            criacoes << Milissegundos(relogio);
            {
                auto banco = pasta.AbreBanco(QString::fromLatin1(t.arquivo));
                if (t.tipo == eibBancoFazenda)
                    PreparaFazenda(*banco);
                relogio.restart();
                AtualizaBanco(*banco, t.tipo);
                atualizacoes << Milissegundos(relogio);
                versao = LeVersaoBanco(*banco);
            }

            // The anchor: the same finished database restored from a backup.
            if (i == 0 && !ExecutaGbak({QStringLiteral("-b"), caminho, copia}))
                saida << "  gbak backup failed\n";
            const QString restaurada = anchor.Arquivo(QStringLiteral("restaurada%1.fdb").arg(i));
            relogio.restart();
            restauracoes << (ExecutaGbak({QStringLiteral("-c"), copia, restaurada}) ? Milissegundos(relogio) : -1.0);
        }
        const double criacao = Mediana(criacoes) + Mediana(atualizacoes);
        saida << "  " << t.nome << ": base schema " << qRound(Mediana(criacoes)) << " ms, versions 0 to " << versao
              << ' ' << qRound(Mediana(atualizacoes)) << " ms; gbak restore of the result " << qRound(Mediana(restauracoes))
              << " ms\n";
        Q_UNUSED(criacao);
    }

    // The fallback as a start runs it: a farm built from the scripts under a temporary
    // name without forced writes, then made durable and renamed into place.
    {
        PastaDadosTemporaria anchor;
        const QString copia = anchor.Arquivo(QStringLiteral("fallback.fbk"));
        QList<double> construcoes, restauracoes;
        for (int i = 0; i < repeticoes; ++i) {
            PastaDadosTemporaria pasta;
            const QString caminho = pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB"));
            QElapsedTimer relogio;
            relogio.start();
            CriaBancoAtomico(caminho, eibBancoFazenda, QStringLiteral("SYSDBA"), QString());
            construcoes << Milissegundos(relogio);
            bytesFazenda = QFileInfo(caminho).size();
            if (i == 0 && !ExecutaGbak({QStringLiteral("-b"), caminho, copia}))
                saida << "  gbak backup failed\n";
            const QString restaurada = anchor.Arquivo(QStringLiteral("restaurada%1.fdb").arg(i));
            relogio.restart();
            restauracoes << (ExecutaGbak({QStringLiteral("-c"), copia, restaurada}) ? Milissegundos(relogio) : -1.0);
        }
        criacaoFazenda = Mediana(construcoes);
        restauracaoFazenda = Mediana(restauracoes);
    }

    // Version by version, on a farm database.
    PastaDadosTemporaria pasta;
    CriaBancoDoTipo(pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB")), eibBancoFazenda);
    auto banco = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
    PreparaFazenda(*banco);
    const QList<TConstrutorVersao> todas = TabelaVersoes();
    saida << "  farm, version by version (ms):";
    for (int v = 1; v <= todas.size(); ++v) {
        QElapsedTimer relogio;
        relogio.start();
        ExecutaAtualizacoes(v - 1, *banco, eibBancoFazenda, todas.mid(0, v));
        saida << ' ' << v << '=' << relogio.elapsed();
    }
    saida << '\n';

    // The farm is now at the current version: each opening runs the upgrade again.
    banco->Fecha();
    banco.reset();
    QList<double> aberturasNuas, aberturas, verificacoes;
    for (int i = 0; i < repeticoes * 5; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        {
            auto nua = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
            nua->Fecha();
        }
        aberturasNuas << Milissegundos(relogio);
        relogio.restart();
        auto reaberto = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
        const double abertura = Milissegundos(relogio);
        AtualizaBanco(*reaberto, eibBancoFazenda);
        reaberto->Fecha();
        aberturas << Milissegundos(relogio);
        verificacoes << Milissegundos(relogio) - abertura;
    }
    const double nua = Mediana(aberturasNuas), reaberta = Mediana(aberturas);
    saida << QStringLiteral("  farm at version %1 reopened: open + upgrade %2 ms (of which the upgrade %3 ms), bare open %4 ms\n")
                 .arg(VersaoAtualBanco)
                 .arg(reaberta, 0, 'f', 2)
                 .arg(Mediana(verificacoes), 0, 'f', 2)
                 .arg(nua, 0, 'f', 2);
    saida << QStringLiteral("  farm built from the scripts as a start's fallback does it (no forced writes until it is "
                            "done): %1 ms, a file of %2 KiB; gbak restore of the same farm: %3 ms\n")
                 .arg(criacaoFazenda, 0, 'f', 0)
                 .arg(bytesFazenda / 1024)
                 .arg(restauracaoFazenda, 0, 'f', 0);
    saida << QStringLiteral("ratio building a farm from the scripts (the fallback) / gbak restore of the same farm: %1 "
                            "(target <= 3)\n")
                 .arg(criacaoFazenda / restauracaoFazenda, 0, 'f', 2);
    saida << QStringLiteral("ratio reopening a current farm with its upgrade / bare open: %1 (target <= 1.5)\n")
                 .arg(reaberta / nua, 0, 'f', 2);
    return 0;
}
