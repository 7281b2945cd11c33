#pragma once

// A phase of 200 cows on a synthetic farm whose three diagnosis rounds hold every kind of
// row the diagnosis screen tells apart, written through the diagnosis writer as the screen
// writes them (header only: the tests that use it link diagnosis/regras).
//
// Farm: 420 cows; batch A with phase A1 (IATF 02/09/2024), cows 1 to 200; batch B with
// phase B1 (IATF 09/09/2024), cows 201 to 400; cows 401 to 420 in no batch.
// Round 1 (02/10/2024), in A1 unless said otherwise:
//   1-40 pregnant of the IATF (30 days), 41-60 pregnant by the clean-up bull (20 days),
//   61-100 empty (61-65 cycling "S", 66-70 "N");
//   101-110 diagnosed in B1 for A1: 101-104 pregnant, 105-107 empty, 108-110 repasse;
//   201-210 (inseminated in B1) diagnosed in A1: 201-204 pregnant, 205-207 empty,
//   208-210 repasse; 401-405 (in no batch) empty, without origin; 111-200 not diagnosed.
// Round 2 (01/11/2024): 1-20 pregnant (60 days), 61-70 empty.
// Round 3 (01/12/2024): 1-10 pregnant (90 days).
// Cull cows (VACAREFUGO in A1): 1-3 and 111-113.

#include "FazendaSintetica.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "diagnosis/regras/ListagemDG.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>

namespace FaseDiagnosticosVariados {

struct TFase {
    FazendaSintetica::TResumo fazenda;
    int loteA = 0, loteB = 0;
    int faseA1 = 0, faseB1 = 0;
    QDate datas[3] = {QDate(2024, 10, 2), QDate(2024, 11, 1), QDate(2024, 12, 1)};
    QDate iatfA1, iatfB1;
    QHash<int, int> vinculos;  // cow number -> her link in A1
    int Vaca(int numero) const { return fazenda.animais[numero - 1]; }
};

// What the screen shows of a round: rows, pictures (index:count, in index order), totals
// in the order of the panel, the header's date.
struct TEsperado {
    int linhas;
    QString icones;
    QString totais;  // sem origem, outros lotes, diagnosticadas, sem DG, total, +IA, +Rep, +, -
    QString data;
};
inline TEsperado Esperado(TEnumOrdemDiagnostico rodada)
{
    switch (rodada) {
    case TEnumOrdemDiagnostico::DG1:
        return {215, QStringLiteral("66:90 71:40 72:45 73:20 74:4 75:3 76:3 77:4 78:3 79:3"),
                QStringLiteral("5 10 110 90 215 48 26 74 51"), QStringLiteral("02/10/2024")};
    case TEnumOrdemDiagnostico::DG2:
        return {215, QStringLiteral("66:90 71:20 72:10 74:28 75:41 76:26"),
                QStringLiteral("0 0 125 90 215 20 0 20 10"), QStringLiteral("01/11/2024")};
    default:
        return {215, QStringLiteral("66:90 71:10 74:38 75:51 76:26"), QStringLiteral("0 0 125 90 215 10 0 10 0"),
                QStringLiteral("01/12/2024")};
    }
}

namespace detalhe {

inline int LinhaDe(Conexao& c, int fase, int animal)
{
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT CDLOTEANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                             {{QStringLiteral("F"), fase}, {QStringLiteral("A"), animal}});
    return q.next() ? q.value(0).toInt() : 0;
}

inline QDate DataIatf(Conexao& c, int fase)
{
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT DTIATF FROM LOTEITEM WHERE CDLOTEITEM = :F"),
                             {{QStringLiteral("F"), fase}});
    return q.next() ? q.value(0).toDate() : QDate();
}

} // namespace detalhe

// One diagnosis of a cow (by number) saved through the writer as the screen saves it: the
// round's context from its header, her row and, in A1, her link of an earlier round.
inline void GravaDG(Conexao& c, TFase& f, int numero, int fase, int rodada, int codigo, int dias, const QDate& iatf,
                    const QString& ciclicidade = {})
{
    using namespace detalhe;
    const auto ordem = TEnumOrdemDiagnostico(rodada - 1);
    const TCabecalhoDG cabecalho = ListagemDG::CarregaCabecalho(c, fase, ordem);
    TContextoGravacaoDG ctx;
    ctx.Rodada = ordem;
    ctx.CdEstacao = f.fazenda.estacao;
    ctx.PossuiCabecalho = cabecalho.Existe;
    ctx.CdLoteItemDiagnostico = cabecalho.CdLoteItemDiagnostico;
    ctx.DataCabecalho = cabecalho.DtDiagnostico;
    ctx.CabecalhoGravado = cabecalho.Gravado;
    TDiagnostico d;
    d.OrdemDG = ordem;
    d.CdLoteItem = fase;
    d.CdAnimal = f.Vaca(numero);
    d.CdLoteAnimal = LinhaDe(c, fase, d.CdAnimal);
    d.CdLoteItemDiagnostico = cabecalho.CdLoteItemDiagnostico;
    d.CdLoteItemDiagnosticoAnimal = fase == f.faseA1 ? f.vinculos.value(numero) : 0;
    d.CdDiagnosticoAtual = codigo;
    d.DiasGestacao = dias;
    d.DataIATF = iatf;
    d.DataDiagnosticoAtual = f.datas[rodada - 1];
    d.Ciclicidade = ciclicidade;
    d.CdReponsavelDiagnostico = 2;
    TPedidosDiagnosticoAnterior pedidos;
    GravacaoDiagnostico::GravaDiagnostico(c, d, ctx, pedidos);
    if (fase == f.faseA1)
        f.vinculos.insert(numero, d.CdLoteItemDiagnosticoAnimal);
}

// A synthetic farm of two batches of one phase each: A1 (IATF 02/09/2024) with cows 1 to
// `vacasPorFase`, B1 (09/09/2024) with the next ones, the rest in no batch. No diagnosis.
inline TFase ConstroiFazenda(Conexao& c, int animais, int vacasPorFase)
{
    TFase f;
    FazendaSintetica::TParametros p;
    p.animais = animais;
    p.lotes = 2;
    p.fasesPorLote = 1;
    p.vacasPorFase = vacasPorFase;
    p.comDiagnosticos = false;
    f.fazenda = FazendaSintetica::Constroi(c, p);
    f.loteA = f.fazenda.lotes[0];
    f.loteB = f.fazenda.lotes[1];
    f.faseA1 = f.fazenda.fases[0];
    f.faseB1 = f.fazenda.fases[1];
    f.iatfA1 = detalhe::DataIatf(c, f.faseA1);
    f.iatfB1 = detalhe::DataIatf(c, f.faseB1);
    return f;
}

// Builds the farm and the diagnoses described at the top on `c` (a farm database with the
// fixture's reference rows, FazendaTeste::Banco).
inline TFase Constroi(Conexao& c)
{
    TFase f = ConstroiFazenda(c, 420, 200);
    const QDate iatfA1 = f.iatfA1, iatfB1 = f.iatfB1;
    TransacaoGuard transacao(c);
    const auto grava = [&](int numero, int fase, int rodada, int codigo, int dias, const QDate& iatf,
                           const QString& ciclicidade = {}) {
        GravaDG(c, f, numero, fase, rodada, codigo, dias, iatf, ciclicidade);
    };
    for (int n = 1; n <= 40; ++n)
        grava(n, f.faseA1, 1, 1, 30, iatfA1);
    for (int n = 41; n <= 60; ++n)
        grava(n, f.faseA1, 1, 1, 20, iatfA1);
    for (int n = 61; n <= 100; ++n)
        grava(n, f.faseA1, 1, 4, 0, iatfA1, n <= 65 ? QStringLiteral("S") : n <= 70 ? QStringLiteral("N") : QString());
    for (int n = 101; n <= 110; ++n)
        grava(n, f.faseB1, 1, n <= 104 || n >= 108 ? 1 : 4, n <= 104 ? 30 : n >= 108 ? 20 : 0, iatfA1);
    for (int n = 201; n <= 210; ++n)
        grava(n, f.faseA1, 1, n <= 204 || n >= 208 ? 1 : 4, n <= 204 ? 23 : n >= 208 ? 10 : 0, iatfB1);
    for (int n = 401; n <= 405; ++n)
        grava(n, f.faseA1, 1, 4, 0, QDate());
    for (int n = 1; n <= 20; ++n)
        grava(n, f.faseA1, 2, 1, 60, iatfA1);
    for (int n = 61; n <= 70; ++n)
        grava(n, f.faseA1, 2, 4, 0, iatfA1);
    for (int n = 1; n <= 10; ++n)
        grava(n, f.faseA1, 3, 1, 90, iatfA1);
    for (int n : {1, 2, 3, 111, 112, 113})
        c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET VACAREFUGO = 1 WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                  {{QStringLiteral("F"), f.faseA1}, {QStringLiteral("A"), f.Vaca(n)}});
    transacao.Confirma();
    return f;
}

} // namespace FaseDiagnosticosVariados
