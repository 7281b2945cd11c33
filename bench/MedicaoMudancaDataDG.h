#pragma once

// (e) of bench_dg: the round's date of a phase of 2,000 diagnosed cows moved one day, on a
// farm of its own (the later rounds the other measures write would refuse the move):
//   the move as the diagnosis screen runs it, MudancaDataDG::Valida over the grid's rows
//   (every check of every cow) and MudancaDataDG::Grava in its transaction;
//   the anchor: the bare UPDATEs of the same rows (date and days of each diagnosis, the
//   header's round column) in one transaction with its commit.
// The two alternate, each moving the round back where the other left it; medians.

#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "diagnosis/regras/ListagemDG.h"
#include "diagnosis/regras/MudancaDataDG.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

struct TMedicaoMudancaDataDG {
    double Mudanca = 0;   // ms, median
    double Nua = 0;       // ms, median
    int Diagnosticos = 0; // diagnoses moved each time
    int Rodadas = 0;
    bool Ok = false;
};

inline TMedicaoMudancaDataDG MedeMudancaDataDG(int vacas, int rodadas)
{
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto S = [](const char* t) { return QString::fromLatin1(t); };
    TMedicaoMudancaDataDG r;
    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    FazendaSintetica::TParametros p;
    p.animais = vacas;
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = vacas;
    const auto resumo = FazendaSintetica::Constroi(c, p);
    const int fase = resumo.fases.first();
    TListagemDG listagem = ListagemDG::Carrega(c, fase, TEnumOrdemDiagnostico::DG1);
    TLinhasDG linhas;
    linhas.Carrega(listagem.Linhas);
    TContextoEntradaDG ctx;
    ctx.CdLoteItem = fase;
    ctx.CdLote = listagem.Lote.CdLote;
    ctx.CdEstacao = listagem.Lote.CdEstacao;
    ctx.Rodada = TEnumOrdemDiagnostico::DG1;
    ctx.PossuiCabecalho = listagem.Cabecalho.Existe;
    ctx.CdLoteItemDiagnostico = listagem.Cabecalho.CdLoteItemDiagnostico;
    ctx.CabecalhoGravado = listagem.Cabecalho.Gravado;
    QDate data = listagem.Cabecalho.DtDiagnostico;

    std::vector<double> tMudanca, tNua;
    for (int i = 0; i < rodadas; ++i) {
        // The program's move, one day later.
        ctx.DataCabecalho = data;
        ctx.DataRodada = data;
        const QDate nova = data.addDays(1);
        QElapsedTimer relogio;
        relogio.start();
        const auto plano = MudancaDataDG::Valida(c, ctx, listagem.Lote, linhas, 0, nova);
        if (!plano || plano->Movimentos.size() != vacas)
            return r;
        MudancaDataDG::Grava(c, *plano);
        MudancaDataDG::AplicaNaGrade(linhas, *plano);
        tMudanca.push_back(relogio.nsecsElapsed() / 1e6);
        r.Diagnosticos = int(plano->Movimentos.size());

        // The bare UPDATEs of the same rows, back to the day before.
        relogio.restart();
        {
            TransacaoGuard transacao(c);
            QSqlQuery q(c.Database());
            q.prepare(S("UPDATE DIAGNOSTICOANIMAL SET DTDIAGNOSTICO = ?, DIASGESTACAO = ? WHERE CDDIAGNOSTICOANIMAL = ?"));
            for (const MudancaDataDG::TMovimentoDG& m : plano->Movimentos) {
                const TLinhaDG& l = linhas.Linha(m.IndiceLinha);
                q.addBindValue(data);
                q.addBindValue(m.GravaDias && l.DiasGestacao ? QVariant(*l.DiasGestacao - 1)
                               : l.DiasGestacao        ? QVariant(*l.DiasGestacao)
                                                       : QVariant(QMetaType(QMetaType::Int)));
                q.addBindValue(m.CdDiagnosticoAnimal);
                if (!q.exec())
                    return r;
            }
            QSqlQuery h(c.Database());
            h.prepare(S("UPDATE LOTEITEMDIAGNOSTICO SET DTDIAGNOSTICODGI = ? WHERE CDLOTEITEMDIAGNOSTICO = ?"));
            h.addBindValue(data);
            h.addBindValue(ctx.CdLoteItemDiagnostico);
            if (!h.exec())
                return r;
            transacao.Confirma();
        }
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
        // The grid's rows back with the database (not timed).
        MudancaDataDG::TPlanoMudancaDataDG volta = *plano;
        volta.DataNova = data;
        for (MudancaDataDG::TMovimentoDG& m : volta.Movimentos)
            if (m.GravaDias && m.DiasGestacao)
                m.DiasGestacao = *m.DiasGestacao - 1;
        MudancaDataDG::AplicaNaGrade(linhas, volta);
    }
    r.Mudanca = mediana(tMudanca);
    r.Nua = mediana(tNua);
    r.Rodadas = rodadas;
    r.Ok = true;
    return r;
}
