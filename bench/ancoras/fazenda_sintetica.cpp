// Writes a synthetic farm database to a file, for benchmarks and for trying screens on a
// farm of some size:
//   fazenda_sintetica <file> [animals] [batches] [phases per batch] [cows per phase] [seed]
// Defaults: 20000 animals, 200 batches, 3 phases, 50 cows, seed 1.

#include "support/FazendaSintetica.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: fazenda_sintetica <file> [animals] [batches] [phases] [cows per phase] [seed]\n");
        return 2;
    }
    FazendaSintetica::TParametros p;
    p.animais = 20000;
    p.lotes = 200;
    p.fasesPorLote = 3;
    p.vacasPorFase = 50;
    int* const campos[] = {&p.animais, &p.lotes, &p.fasesPorLote, &p.vacasPorFase};
    for (int i = 0; i < 4 && i + 2 < args.size(); ++i) {
        bool ok = false;
        const int valor = args.at(i + 2).toInt(&ok);
        if (!ok || valor < 0) {
            std::fprintf(stderr, "not a count: %s\n", qPrintable(args.at(i + 2)));
            return 2;
        }
        *campos[i] = valor;
    }
    if (args.size() > 6)
        p.semente = args.at(6).toUInt();
    if (p.vacasPorFase > p.animais) {
        std::fprintf(stderr, "cows per phase (%d) exceed the animals (%d)\n", p.vacasPorFase, p.animais);
        return 2;
    }
    try {
        QElapsedTimer relogio;
        relogio.start();
        const auto r = FazendaSintetica::GravaArquivo(args.at(1), p);
        std::printf("%s: %d animals, %d batches, %d phases, %d cow rows, %d diagnoses in %.1f s\n",
                    qPrintable(args.at(1)), int(r.animais.size()), int(r.lotes.size()), int(r.fases.size()), r.linhas,
                    r.diagnosticos, relogio.elapsed() / 1000.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
