// The diagnosis screen on a synthetic phase of 2,000 cows whose first round is diagnosed:
//   (a) opening the second round until the grid stands painted, next to the bare
//       SELECT * FROM SP_LISTAGEM_DG(...) of the same rows, reading every value;
//   (b) one diagnosis saved by GravaDiagnostico in its own transaction (the cow's round-2
//       diagnosis on her round-1 link), next to the bare INSERTs of the same rows in one
//       transaction, per row.
// Interleaved rounds in one process, medians.

#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "gui/services/TListaImagens.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/VisaoGradeDG.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "diagnosis/regras/ListagemDG.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Vacas = 2000;

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString S(const char* texto) { return QString::fromLatin1(texto); }

struct TVaca {
    int CdAnimal = 0;
    int CdLoteAnimal = 0;
    int CdVinculo = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InicializaRecursosInterface();
    ServicoMensagensRoteirizado mensagens;
    FazendaTeste::Banco banco;
    FazendaSintetica::TParametros p;
    p.animais = Vacas;
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = Vacas;
    const auto resumo = FazendaSintetica::Constroi(banco.C(), p);
    const int fase = resumo.fases.first();
    Conexao& c = banco.C();
    long long controle = 0;

    // (a) the second round opened
    const TDadosLoteDG lote = ListagemDG::CarregaDadosLote(c, fase);
    std::vector<double> tAbertura, tNua;
    for (int rodada = 0; rodada < 7; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        {
            TfrmCadastroDGs tela;
            tela.Prepara(fase, TEnumOrdemDiagnostico::DG2);
            tela.show();
            if (!QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 30000)) {
                std::fprintf(stderr, "the round did not open\n");
                return 1;
            }
            tela.gridDados->viewport()->repaint();
            tAbertura.push_back(relogio.nsecsElapsed() / 1e6);
            controle += tela.gridDados->model()->rowCount();
            tela.hide();
        }
        QApplication::processEvents();

        relogio.restart();
        QSqlQuery q = c.Consulta(ListagemDG::ComandoListagem(), {{S("NUMERODG"), 2},
                                                                 {S("CDESTACAO"), lote.CdEstacao},
                                                                 {S("CDLOTE"), lote.CdLote},
                                                                 {S("CDLOTEITEM"), fase},
                                                                 {S("DTDIAGNOSTICO_CABECALHO"), QVariant()}});
        const int colunas = q.record().count();
        while (q.next())
            for (int i = 0; i < colunas; ++i)
                controle += q.value(i).toString().size();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }

    // (b) one diagnosis saved
    QList<TVaca> vacas;
    {
        QSqlQuery q = c.Consulta(S("SELECT LA.CDANIMAL, LA.CDLOTEANIMAL, LIDA.CDLOTEITEMDIAGNOSTICOANIMAL FROM LOTEANIMAL LA "
                                   "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL "
                                   "WHERE LA.CDLOTEITEM = :F ORDER BY LA.ORDEM"),
                                 {{S("F"), fase}});
        while (q.next())
            vacas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    }
    const QDate iatf = lote.DtIatf, data = lote.DtIatf.addDays(60);
    std::vector<double> tGravacao, tInsercao, tUmaPorTransacao;
    constexpr int PorRodada = 50;
    int proxima = 0;
    for (int rodada = 0; rodada < 8 && proxima + 2 * PorRodada <= vacas.size(); ++rodada) {
        for (int i = 0; i < PorRodada; ++i, ++proxima) {
            const TVaca& v = vacas[proxima];
            const TCabecalhoDG cabecalho = ListagemDG::CarregaCabecalho(c, fase, TEnumOrdemDiagnostico::DG2);
            TContextoGravacaoDG ctx;
            ctx.Rodada = TEnumOrdemDiagnostico::DG2;
            ctx.CdEstacao = lote.CdEstacao;
            ctx.PossuiCabecalho = cabecalho.Existe;
            ctx.CdLoteItemDiagnostico = cabecalho.CdLoteItemDiagnostico;
            ctx.DataCabecalho = cabecalho.DtDiagnostico;
            ctx.CabecalhoGravado = cabecalho.Gravado;
            TDiagnostico d;
            d.OrdemDG = TEnumOrdemDiagnostico::DG2;
            d.CdLoteItem = fase;
            d.CdAnimal = v.CdAnimal;
            d.CdLoteAnimal = v.CdLoteAnimal;
            d.CdLoteItemDiagnosticoAnimal = v.CdVinculo;
            d.CdLoteItemDiagnostico = cabecalho.CdLoteItemDiagnostico;
            d.CdDiagnosticoAtual = i % 2 ? 1 : 4;
            d.DiasGestacao = i % 2 ? 60 : 0;
            d.DataIATF = iatf;
            d.DataDiagnosticoAtual = data;
            d.CdReponsavelDiagnostico = 2;
            TPedidosDiagnosticoAnterior pedidos;
            QElapsedTimer relogio;
            relogio.start();
            GravacaoDiagnostico::GravaDiagnostico(c, d, ctx, pedidos);
            tGravacao.push_back(relogio.nsecsElapsed() / 1e6);
        }
        // The same rows, bare: the round-3 diagnosis of the next cows, in one transaction.
        QElapsedTimer relogio;
        relogio.start();
        c.IniciaTransacao();
        Conexao::ComandosPreparados comandos(c);
        for (int i = 0; i < PorRodada; ++i, ++proxima) {
            const TVaca& v = vacas[proxima];
            comandos.Executa(S("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, "
                               "CDDIAGNOSTICO, NUMERODG, ORIGEMPRENHEZ, ORDEM, DTDIAGNOSTICO, DIAGNOSTICOSEMCONFIRMACAO, "
                               "DIASGESTACAO, CDRESPONSAVELDIAGNOSTICO) VALUES (:C, :V, :D, 3, 0, :O, :DT, 0, :G, 2)"),
                             {{S("C"), RetornaProximoCodigo(c, S("GEN_DIAGNOSTICOANIMAL"))},
                              {S("V"), v.CdVinculo},
                              {S("D"), i % 2 ? 1 : 4},
                              {S("O"), i + 1},
                              {S("DT"), data},
                              {S("G"), i % 2 ? QVariant(60) : QVariant()}});
        }
        c.Confirma();
        tInsercao.push_back(relogio.nsecsElapsed() / 1e6 / PorRodada);
        // For the figures: one such row in a transaction of its own (the commit's share).
        relogio.restart();
        c.IniciaTransacao();
        c.Executa(S("UPDATE DIAGNOSTICOANIMAL SET ORDEM = ORDEM WHERE CDDIAGNOSTICOANIMAL = :C"),
                  {{S("C"), RetornaProximoCodigo(c, S("GEN_DIAGNOSTICOANIMAL")) - 1}});
        c.Confirma();
        tUmaPorTransacao.push_back(relogio.nsecsElapsed() / 1e6);
    }

    const double a = Mediana(tAbertura), aNua = Mediana(tNua);
    const double b = Mediana(tGravacao), bNua = Mediana(tInsercao);
    std::printf("bench_dg: a phase of %d cows on a synthetic farm, round 1 diagnosed (control %lld)\n", Vacas, controle);
    std::printf("(a) second round opened until the grid stands painted: %.1f ms (median of 7)\n", a);
    std::printf("    bare SELECT * FROM SP_LISTAGEM_DG of the same rows: %.1f ms\n", aNua);
    std::printf("(b) one diagnosis saved in its own transaction: %.2f ms (median of %zu)\n", b, tGravacao.size());
    std::printf("    the bare INSERT of the same row, %d in one transaction: %.2f ms a row (median of %zu)\n", PorRodada,
                bNua, tInsercao.size());
    std::printf("    one bare UPDATE of such a row in a transaction of its own: %.2f ms (median of %zu)\n",
                Mediana(tUmaPorTransacao), tUmaPorTransacao.size());
    std::printf("ratio round opened / bare listing: %.2f (target <= 3)\n", a / aNua);
    std::printf("ratio round opened / 1 s: %.2f (target <= 1)\n", a / 1000.0);
    std::printf("ratio diagnosis saved / bare INSERT: %.2f (target <= 3)\n", b / bNua);
    return 0;
}
