// A web service on this computer for running a whole synchronisation by hand:
//   servico_web_local --porta N --pasta DIR [--devolve]
// It listens on 127.0.0.1:N (base address http://127.0.0.1:N/bovitrak), lets every login
// through, lists the farms of DIR (its BOVITRAK_<code>.FDB files), keeps what the program
// uploads in DIR/recebidos and answers the script of a farm from DIR/sqls_<code>.sql; with
// --devolve, the script of an exchange that uploaded its farm is built from that database
// (the farm comes back as it went). Each request is printed as it comes (address without
// its query). Ends with Ctrl+C.

#include "support/ServicoWebSimulado.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 porta = 8080;
    QString pasta;
    bool devolve = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--devolve"))
            devolve = true;
        else if (args.at(i) == QLatin1String("--porta") && i + 1 < args.size())
            porta = quint16(args.at(++i).toUInt());
        else if (args.at(i) == QLatin1String("--pasta") && i + 1 < args.size())
            pasta = args.at(++i);
    }
    if (pasta.isEmpty() || porta == 0 || !QDir(pasta).exists()) {
        std::fprintf(stderr, "usage: servico_web_local --porta N --pasta DIR [--devolve] (an existing folder)\n");
        return 2;
    }
    TServicoWebSimulado servico;
    servico.ServePasta(QDir(pasta).absolutePath());
    servico.devolveBancoRecebido = devolve;
    if (!servico.Inicia(porta)) {
        std::fprintf(stderr, "servico_web_local: port %u cannot be used\n", unsigned(porta));
        return 1;
    }
    std::printf("servico_web_local: %s serving %lld farm(s) of %s\n", qPrintable(servico.Endereco()),
                static_cast<long long>(servico.fazendas.size()), qPrintable(QDir(pasta).absolutePath()));
    for (const TFazendaSimulada& f : servico.fazendas)
        std::printf("  farm %d %s (%s)\n", f.codigo, qPrintable(f.nome), qPrintable(f.proprietario));
    std::fflush(stdout);
    qsizetype mostradas = 0;
    QTimer relato;
    QObject::connect(&relato, &QTimer::timeout, [&] {
        for (; mostradas < servico.Recebidas().size(); ++mostradas) {
            const TRequisicaoWeb& r = servico.Recebidas().at(mostradas);
            std::printf("%s %s %s\n", qPrintable(r.metodo), qPrintable(r.caminho), qPrintable(r.acao));
        }
        std::fflush(stdout);
    });
    relato.start(200);
    return app.exec();
}
