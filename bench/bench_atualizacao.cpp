// Time to create each kind of database from its base schema and to bring it from
// version 0 to the current version, version by version on a farm, and to open again a
// farm that is already at the current version (which should cost only the version check).

#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/FusoHorario.h"
#include "core/db/EsquemaBase.h"
#include "support/PastaDadosTemporaria.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

struct TTipo {
    TEnumIdentificadorBanco tipo;
    const char* nome;
    const char* arquivo;
};

} // namespace

int main(int argc, char** argv)
{
    FixaFusoHorarioDoSistema();
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    const int repeticoes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const TTipo tipos[] = {
        {eibBancoFazenda, "fazenda", "BOVITRAK_1.FDB"},
        {eibBancoVazio, "modelo vazio", "BOVITRAK.FDB"},
        {eibBancoGeral, "geral", "BOVITRAK_GERAL.FDB"},
    };
    saida << "Versoes disponiveis: " << TabelaVersoes().size() << " (atual " << VersaoAtualBanco << ")\n";
    for (const TTipo& t : tipos) {
        qint64 melhorCriacao = -1, melhorAtualizacao = -1, somaAtualizacao = 0;
        int versao = 0;
        for (int i = 0; i < repeticoes; ++i) {
            PastaDadosTemporaria pasta;
            QElapsedTimer relogio;
            relogio.start();
            CriaBancoDoTipo(pasta.Arquivo(QString::fromLatin1(t.arquivo)), t.tipo);
            const qint64 criacao = relogio.elapsed();
            auto banco = pasta.AbreBanco(QString::fromLatin1(t.arquivo));
            if (t.tipo == eibBancoFazenda) {
                banco->Executa(QStringLiteral("INSERT INTO FAZENDA (CDFAZENDA, NOME) VALUES (1, 'Fazenda')"));
                banco->Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA) VALUES (1, 1)"));
            }
            relogio.restart();
            AtualizaBanco(*banco, t.tipo);
            const qint64 atualizacao = relogio.elapsed();
            versao = LeVersaoBanco(*banco);
            melhorCriacao = melhorCriacao < 0 ? criacao : std::min(melhorCriacao, criacao);
            melhorAtualizacao = melhorAtualizacao < 0 ? atualizacao : std::min(melhorAtualizacao, atualizacao);
            somaAtualizacao += atualizacao;
        }
        saida << t.nome << ": esquema base " << melhorCriacao << " ms; versao 0 a " << versao << ": melhor "
              << melhorAtualizacao << " ms, media " << somaAtualizacao / repeticoes << " ms (" << repeticoes
              << " vezes)\n";
    }

    // Version by version, on a farm database.
    PastaDadosTemporaria pasta;
    CriaBancoDoTipo(pasta.Arquivo(QStringLiteral("BOVITRAK_1.FDB")), eibBancoFazenda);
    auto banco = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
    banco->Executa(QStringLiteral("INSERT INTO FAZENDA (CDFAZENDA, NOME) VALUES (1, 'Fazenda')"));
    banco->Executa(QStringLiteral("INSERT INTO PARAMETRO (CDPARAMETRO, CDFAZENDA) VALUES (1, 1)"));
    const QList<TConstrutorVersao> todas = TabelaVersoes();
    saida << "fazenda, por versao (ms):";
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
    qint64 melhorAbertura = -1, melhorVerificacao = -1;
    for (int i = 0; i < repeticoes * 5; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        auto reaberto = pasta.AbreBanco(QStringLiteral("BOVITRAK_1.FDB"));
        const qint64 abertura = relogio.nsecsElapsed();
        relogio.restart();
        AtualizaBanco(*reaberto, eibBancoFazenda);
        const qint64 verificacao = relogio.nsecsElapsed();
        melhorAbertura = melhorAbertura < 0 ? abertura : std::min(melhorAbertura, abertura);
        melhorVerificacao = melhorVerificacao < 0 ? verificacao : std::min(melhorVerificacao, verificacao);
        reaberto->Fecha();
    }
    saida << "fazenda na versao " << VersaoAtualBanco << " reaberta: abertura " << melhorAbertura / 1000 / 1000.0
          << " ms, atualizacao (so a verificacao da versao) " << melhorVerificacao / 1000 / 1000.0 << " ms (melhor de "
          << repeticoes * 5 << ")\n";
    return 0;
}
