// The diagnosis screen on a synthetic phase of 2,000 cows whose first round is diagnosed:
//   (a) opening the second round until the grid stands painted, next to the bare
//       SELECT * FROM SP_LISTAGEM_DG(...) of the same rows, reading every value;
//   (b) one diagnosis saved by GravaDiagnostico in its own transaction (the cow's round-2
//       diagnosis on her round-1 link), next to the bare form of the same work: the rows
//       one save writes, in a transaction of their own with its commit;
//   (c) "Próxima" on the entry panel of the second round until the panel is ready for the
//       next cow, next to one bare GravaDiagnostico.
//   (e) the round's date of 2,000 diagnoses moved, next to the bare UPDATEs of the same
//       rows in one transaction (MedicaoMudancaDataDG.h).
// Interleaved rounds in one process, medians.

#include "MedicaoMudancaDataDG.h"
//       next cow, next to one bare GravaDiagnostico;
//   (d) the collective change of three items (code, days, responsible) on the 2,000
//       diagnoses of a round, from "Gravar" to the rows refreshed, next to the bare UPDATEs
//       of the same rows in one transaction (a farm of its own).
// Interleaved rounds in one process, medians.

#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "gui/frames/TFrameEditPopup.h"
#include "gui/services/TListaImagens.h"
#include "diagnosis/TPainelEntradaDG.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/VisaoGradeDG.h"
#include "diagnosis/regras/AlteracaoColetivaDG.h"
#include "diagnosis/regras/GravacaoDiagnostico.h"
#include "diagnosis/regras/ListagemDG.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    QString Numero;
    int CdDiagnostico1 = 0;  // her first round
};

// (d) The collective change on a farm of its own: one phase of 2,000 cows whose round 1 is
// diagnosed; every round changes the code, the days and the responsible of all 2,000
// (alternating two sets of values, so that each writes), next to the bare UPDATEs of the same
// rows, interleaved.
struct TFigurasColetiva {
    double Alteracao = 0, Selecao = 0, Nua = 0;
    int Diagnosticos = 0;
};

TFigurasColetiva MedeAlteracaoColetiva(long long& controle)
{
    using namespace AlteracaoColetivaDG;
    FazendaTeste::Banco banco;
    FazendaSintetica::TParametros p;
    p.animais = Vacas;
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = Vacas;
    const auto resumo = FazendaSintetica::Constroi(banco.C(), p);
    Conexao& c = banco.C();
    const int fase = resumo.fases.first();
    const TListagemDG listagem = ListagemDG::Carrega(c, fase, TEnumOrdemDiagnostico::DG1);
    TContextoEntradaDG entrada;
    entrada.CdLoteItem = fase;
    entrada.CdLote = listagem.Lote.CdLote;
    entrada.CdEstacao = listagem.Lote.CdEstacao;
    entrada.Rodada = TEnumOrdemDiagnostico::DG1;
    entrada.DataRodada = listagem.Cabecalho.DtDiagnostico;
    entrada.PossuiCabecalho = listagem.Cabecalho.Existe;
    entrada.CdLoteItemDiagnostico = listagem.Cabecalho.CdLoteItemDiagnostico;
    entrada.DataCabecalho = listagem.Cabecalho.DtDiagnostico;
    entrada.CabecalhoGravado = listagem.Cabecalho.Gravado;
    const TContextoGravacaoDG gravacao = GravacaoDiagnostico::ContextoDaEntrada(entrada);
    TLinhasDG linhas;
    linhas.Carrega(listagem.Linhas);
    TCheckList checkList;
    for (const TLinhaDG& l : linhas.Linhas())
        checkList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal))->SetChecked(true);
    QList<int> chaves;
    for (const TLinhaDG& l : linhas.Linhas())
        chaves.append(l.CdDiagnosticoAnimal);

    std::vector<double> tAlteracao, tSelecao, tNua;
    TFigurasColetiva f;
    for (int rodada = 0; rodada < 6; ++rodada) {
        // Pregnant of the IATF (30 days) or twin (code 2), responsible 2 or 7.
        TEscolhasDG escolhas;
        escolhas.CdDiagnostico = rodada % 2 ? 2 : 1;
        escolhas.DiasGestacao = 30;
        escolhas.CdResponsavel = rodada % 2 ? 7 : 2;
        QElapsedTimer relogio;
        relogio.start();
        const auto diagnosticos = DiagnosticosSelecionados(c, entrada, linhas, checkList);
        tSelecao.push_back(relogio.nsecsElapsed() / 1e6);
        if (!diagnosticos) {
            std::fprintf(stderr, "the ticked rows were refused\n");
            std::exit(1);
        }
        relogio.restart();
        const auto alterados = Aplica(escolhas, *diagnosticos);
        if (!alterados) {
            std::fprintf(stderr, "the collective change was refused\n");
            std::exit(1);
        }
        const QList<TDiagnostico> gravados = Grava(c, gravacao, *alterados);
        controle += AtualizaLinhas(linhas, gravados).size();
        tAlteracao.push_back(relogio.nsecsElapsed() / 1e6);
        f.Diagnosticos = int(gravados.size());

        relogio.restart();
        c.IniciaTransacao();
        QSqlQuery atualizacao(c.Database());
        atualizacao.prepare(S("UPDATE DIAGNOSTICOANIMAL SET CDDIAGNOSTICO = ?, DIASGESTACAO = ?, "
                              "CDRESPONSAVELDIAGNOSTICO = ? WHERE CDDIAGNOSTICOANIMAL = ?"));
        for (int i = 0; i < chaves.size(); ++i) {
            atualizacao.bindValue(0, rodada % 2 ? 1 : 2);
            atualizacao.bindValue(1, 30);
            atualizacao.bindValue(2, rodada % 2 ? 2 : 7);
            atualizacao.bindValue(3, chaves[i]);
            if (!atualizacao.exec())
                std::fprintf(stderr, "bare update failed: %s\n", qPrintable(atualizacao.lastError().text()));
        }
        atualizacao.finish();
        c.Confirma();
        tNua.push_back(relogio.nsecsElapsed() / 1e6);
    }
    f.Alteracao = Mediana(tAlteracao);
    f.Selecao = Mediana(tSelecao);
    f.Nua = Mediana(tNua);
    return f;
}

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
            TfrmCadastroDGs tela(c);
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
        QSqlQuery q = c.Consulta(S("SELECT LA.CDANIMAL, LA.CDLOTEANIMAL, LIDA.CDLOTEITEMDIAGNOSTICOANIMAL, A.NUMERO, "
                                   "DA.CDDIAGNOSTICO FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                   "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEANIMAL = LA.CDLOTEANIMAL "
                                   "JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                   "LIDA.CDLOTEITEMDIAGNOSTICOANIMAL AND DA.NUMERODG = 1 "
                                   "WHERE LA.CDLOTEITEM = :F ORDER BY LA.ORDEM"),
                                 {{S("F"), fase}});
        while (q.next())
            vacas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                          q.value(4).toInt()});
    }
    const QDate iatf = lote.DtIatf, data = lote.DtIatf.addDays(60);
    const auto grava = [&](const TVaca& v, int i) {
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
        // Pregnant again when she was pregnant in the first round, else empty again.
        const bool prenhe = v.CdDiagnostico1 == 1 && i >= 0;
        d.CdDiagnosticoAtual = prenhe ? 1 : 4;
        d.DiasGestacao = prenhe ? 60 : 0;
        d.DataIATF = iatf;
        d.DataDiagnosticoAtual = data;
        d.CdReponsavelDiagnostico = 2;
        TPedidosDiagnosticoAnterior pedidos;
        QElapsedTimer relogio;
        relogio.start();
        GravacaoDiagnostico::GravaDiagnostico(c, d, ctx, pedidos);
        return relogio.nsecsElapsed() / 1e6;
    };
    // The bare form of the same work: what one save writes (the diagnosis row, its key
    // from the generator) in one transaction of its own with its commit, each statement
    // prepared once and run again with new values, as a bare Qt program keeps them (the
    // driver runs a statement outside an explicit transaction in one of its own, committed
    // when the statement ends).
    QSqlQuery chave(c.Database()), insercao(c.Database());
    chave.prepare(S("SELECT GEN_ID(GEN_DIAGNOSTICOANIMAL, 1) FROM RDB$DATABASE"));
    insercao.prepare(S("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, CDDIAGNOSTICO, "
                       "NUMERODG, ORIGEMPRENHEZ, ORDEM, DTDIAGNOSTICO, DIAGNOSTICOSEMCONFIRMACAO, DIASGESTACAO, "
                       "CDRESPONSAVELDIAGNOSTICO) VALUES (?, ?, ?, 3, 0, ?, ?, 0, ?, 2)"));
    const auto nua = [&](const TVaca& v, int i) {
        QElapsedTimer relogio;
        relogio.start();
        chave.exec();
        chave.next();
        const int cd = chave.value(0).toInt();
        chave.finish();
        insercao.bindValue(0, cd);
        insercao.bindValue(1, v.CdVinculo);
        insercao.bindValue(2, i % 2 ? 1 : 4);
        insercao.bindValue(3, i + 1);
        insercao.bindValue(4, data);
        insercao.bindValue(5, i % 2 ? QVariant(60) : QVariant(QMetaType(QMetaType::Int)));
        if (!insercao.exec())
            std::fprintf(stderr, "bare insert failed: %s\n", qPrintable(insercao.lastError().text()));
        return relogio.nsecsElapsed() / 1e6;
    };
    std::vector<double> tGravacao, tInsercao;
    constexpr int PorRodada = 40;
    int proxima = 0;
    for (int rodada = 0; rodada < 8; ++rodada)
        for (int i = 0; i < PorRodada; ++i) {
            tGravacao.push_back(grava(vacas[proxima++], i));
            tInsercao.push_back(nua(vacas[proxima++], i));
        }

    // (c) "Próxima" on the entry panel: the cow typed and identified, her diagnosis chosen,
    // then the click, timed until the panel stands ready for the next cow; next to one bare
    // save of the writer for a cow of the same kind.
    std::vector<double> tProxima, tIdentificacao, tSalvamento;
    {
        TfrmCadastroDGs tela(c);
        tela.Prepara(fase, TEnumOrdemDiagnostico::DG2);
        tela.show();
        if (!QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 30000)) {
            std::fprintf(stderr, "the round did not open\n");
            return 1;
        }
        TPainelEntradaDG& painel = *tela.PainelEntrada;
        QLineEdit* numero = painel.FrameNumeroMatriz->edtCampo;
        for (int rodada = 0; rodada < 8; ++rodada)
            for (int i = 0; i < 30 && proxima + 1 < vacas.size(); ++i) {
                const TVaca& v = vacas[proxima++];
                QElapsedTimer relogio;
                relogio.start();
                numero->setFocus();
                numero->setText(v.Numero);
                QTest::keyClick(numero, Qt::Key_Return);
                tIdentificacao.push_back(relogio.nsecsElapsed() / 1e6);
                painel.cbbDiagAtual->setCurrentIndex(painel.cbbDiagAtual->findData(v.CdDiagnostico1 == 1 ? 1 : 4));
                if (painel.CdAnimalAtual != v.CdAnimal) {
                    std::fprintf(stderr, "cow %s not identified\n", qPrintable(v.Numero));
                    return 1;
                }
                relogio.restart();
                QTest::mouseClick(painel.btnProxima, Qt::LeftButton);
                tProxima.push_back(relogio.nsecsElapsed() / 1e6);
                if (!numero->text().isEmpty() || !mensagens.Textos().isEmpty()) {
                    std::fprintf(stderr, "the panel is not ready: %s\n", qPrintable(mensagens.Textos().join(u'|')));
                    return 1;
                }
                tSalvamento.push_back(grava(vacas[proxima++], i));
            }
        controle += tela.Linhas().Quantidade();
        tela.hide();
    }

    const TFigurasColetiva d = MedeAlteracaoColetiva(controle);

    const double a = Mediana(tAbertura), aNua = Mediana(tNua);
    const double b = Mediana(tGravacao), bNua = Mediana(tInsercao);
    const double cc = Mediana(tProxima), cSalva = Mediana(tSalvamento);
    std::printf("bench_dg: a phase of %d cows on a synthetic farm, round 1 diagnosed (control %lld)\n", Vacas, controle);
    std::printf("(a) second round opened until the grid stands painted: %.1f ms (median of 7)\n", a);
    std::printf("    bare SELECT * FROM SP_LISTAGEM_DG of the same rows: %.1f ms\n", aNua);
    std::printf("(b) one diagnosis saved by GravaDiagnostico in its own transaction: %.2f ms (median of %zu)\n", b,
                tGravacao.size());
    std::printf("    anchor, the bare form of the same work: the key from the generator and the INSERT of the\n"
                "    diagnosis row, prepared once and run with new values, in one transaction with its commit:\n"
                "    %.2f ms (median of %zu)\n",
                bNua, tInsercao.size());
    std::printf("(c) \"Próxima\" on the entry panel until it is ready for the next cow: %.2f ms (median of %zu)\n", cc,
                tProxima.size());
    std::printf("    the cow typed and identified before it (Enter): %.2f ms\n", Mediana(tIdentificacao));
    std::printf("    one bare GravaDiagnostico of a cow of the same kind: %.2f ms\n", cSalva);
    std::printf("(d) collective change of code, days and responsible on %d diagnoses, from \"Gravar\" to the rows\n"
                "    refreshed (checks, one transaction through the writer): %.1f ms (median of 6)\n"
                "    the ticked rows taken before it, with their later-movement check: %.1f ms\n"
                "    anchor, the bare UPDATE of the three columns of the same rows, prepared once, in one\n"
                "    transaction with its commit: %.1f ms\n",
                d.Diagnosticos, d.Alteracao, d.Selecao, d.Nua);
    std::printf("ratio round opened / bare listing: %.2f (target <= 3)\n", a / aNua);
    std::printf("ratio round opened / 1 s: %.2f (target <= 1)\n", a / 1000.0);
    std::printf("ratio diagnosis saved / bare save of the same rows: %.2f (target <= 3)\n", b / bNua);
    std::printf("ratio Próxima / GravaDiagnostico: %.2f (target <= 3)\n", cc / cSalva);
    std::printf("ratio Próxima / 50 ms: %.2f (target <= 1)\n", cc / 50.0);

    // (e) the round's date moved
    const TMedicaoMudancaDataDG e = MedeMudancaDataDG(Vacas, 7);
    if (!e.Ok) {
        std::fprintf(stderr, "the round's date was not moved\n");
        return 1;
    }
    std::printf("(e) round's date moved, every check and the write of %d diagnoses: %.1f ms (median of %d)\n",
                e.Diagnosticos, e.Mudanca, e.Rodadas);
    std::printf("    bare UPDATEs of the same rows and the header in one transaction: %.1f ms\n", e.Nua);
    std::printf("ratio round's date moved / bare UPDATEs: %.2f (target <= 5)\n", e.Mudanca / e.Nua);
    std::printf("ratio collective change / bare UPDATEs: %.2f (target <= 5)\n", d.Alteracao / d.Nua);
    return 0;
}
