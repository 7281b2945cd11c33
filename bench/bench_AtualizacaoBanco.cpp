// Upgrade figures: a new farm and a new general database brought from version 0 to the
// current version, and a farm already at the current version opened again (which should
// cost no more than reading its version).
//
// Usage: bench_AtualizacaoBanco [repetitions]   (default 5)

#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/EsquemaBase.h"
#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace {

struct Medidas {
    QList<double> base;     // creating the file with its base schema
    QList<double> ate16;    // applying versions 1 to 16
    QList<double> ate40;    // applying versions 17 to the current one
};

double Mediana(QList<double> valores)
{
    if (valores.isEmpty())
        return 0;
    std::sort(valores.begin(), valores.end());
    return valores.at(valores.size() / 2);
}

double Milissegundos(const QElapsedTimer& relogio)
{
    return double(relogio.nsecsElapsed()) / 1e6;
}

void MedeNovo(PastaDadosTemporaria& pasta, TEnumIdentificadorBanco tipo, const QString& nome, Medidas& medidas)
{
    const QString caminho = pasta.Arquivo(nome);
    QFile::remove(caminho);
    QElapsedTimer relogio;
    relogio.start();
    CriaBancoDoTipo(caminho, tipo);
    medidas.base << Milissegundos(relogio);

    auto banco = pasta.AbreBanco(nome);
    relogio.restart();
    BancosTeste::AtualizaAteVersao(*banco, tipo, 16);
    medidas.ate16 << Milissegundos(relogio);
    relogio.restart();
    AtualizaBanco(*banco, tipo);
    medidas.ate40 << Milissegundos(relogio);
    banco->Fecha();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    const int repeticoes = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream saida(stdout);
    PastaDadosTemporaria pasta;

    Medidas fazenda, geral;
    for (int i = 0; i < repeticoes; ++i) {
        MedeNovo(pasta, eibBancoFazenda, QStringLiteral("BOVITRAK_1.FDB"), fazenda);
        MedeNovo(pasta, eibBancoGeral, QStringLiteral("BOVITRAK_GERAL.FDB"), geral);
    }

    // The last farm made is at the current version: open it and upgrade it again.
    QList<double> reabertura, somenteAbertura;
    for (int i = 0; i < repeticoes * 4; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        auto banco = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
        somenteAbertura << Milissegundos(relogio);
        AtualizaBanco(*banco, eibBancoFazenda);
        reabertura << Milissegundos(relogio);
        if (LeVersaoBanco(*banco) != VersaoAtualBanco) {
            saida << "the farm is not at version " << VersaoAtualBanco << Qt::endl;
            return 1;
        }
        banco->Fecha();
    }

    saida << "median of " << repeticoes << " runs, milliseconds" << Qt::endl;
    for (const auto& [nome, m] : {std::pair<const char*, const Medidas*>{"new farm    ", &fazenda},
                                  std::pair<const char*, const Medidas*>{"new general ", &geral}}) {
        const double total = Mediana(m->base) + Mediana(m->ate16) + Mediana(m->ate40);
        saida << QStringLiteral("%1 0->%2: base schema %3, versions 1-16 %4, versions 17-%2 %5, total %6")
                     .arg(QLatin1String(nome))
                     .arg(VersaoAtualBanco)
                     .arg(Mediana(m->base), 0, 'f', 1)
                     .arg(Mediana(m->ate16), 0, 'f', 1)
                     .arg(Mediana(m->ate40), 0, 'f', 1)
                     .arg(total, 0, 'f', 1)
              << Qt::endl;
    }
    saida << QStringLiteral("farm at %1 reopened: open %2, open and upgrade %3 (version check %4)")
                 .arg(VersaoAtualBanco)
                 .arg(Mediana(somenteAbertura), 0, 'f', 2)
                 .arg(Mediana(reabertura), 0, 'f', 2)
                 .arg(Mediana(reabertura) - Mediana(somenteAbertura), 0, 'f', 2)
          << Qt::endl;
    return 0;
}
