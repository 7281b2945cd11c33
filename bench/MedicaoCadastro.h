#pragma once

// What the register benchmarks share: the screen's work and its bare anchor run
// interleaved in rounds, medians, and the figures printed with the ratio line.

#include "core/db/Conexao.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace MedicaoCadastro {

constexpr int Rodadas = 7;

inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The bare read of the anchor: a forward-only query reading every value of every row;
// the lengths read go into `controle`, so that nothing is optimised away.
inline void LeituraNua(Conexao& conexao, const QString& sql, int colunas, long long& controle)
{
    QSqlQuery q = conexao.Consulta(sql);
    while (q.next())
        for (int c = 0; c < colunas; ++c)
            controle += q.value(c).toString().size();
}

struct Medianas {
    double telaMs;
    double nuaMs;
};

// Runs `preparo` (untimed), `tela` and `nua` once a round; prints the medians under the
// names given and returns them (each benchmark prints its own ratio line).
inline Medianas MedeEImprime(const char* programa, const char* oQueTela, const char* oQueNua,
                         const std::function<void()>& preparo, const std::function<void()>& tela,
                         const std::function<void()>& nua, long long& controle)
{
    std::vector<double> tTela, tNua;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        if (preparo)
            preparo();
        QElapsedTimer relogio;
        relogio.start();
        tela();
        tTela.push_back(relogio.nsecsElapsed() / 1e6);
        relogio.restart();
        nua();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    const double telaMs = Mediana(tTela), nuaMs = Mediana(tNua);
    std::printf("%s: median of %d interleaved rounds (control %lld)\n", programa, Rodadas, controle);
    std::printf("%s: %.1f ms\n", oQueTela, telaMs);
    std::printf("%s: %.1f ms\n", oQueNua, nuaMs);
    return {telaMs, nuaMs};
}

} // namespace MedicaoCadastro
