// Adding cows at the chute and opening a next phase, on a synthetic phase of 2,000 cows:
// - from "Próxima" to the inclusion line being ready for the next cow (a new cow written
//   through the row engine, the grid refreshed), next to one bare INSERT of a cow row;
// - carrying 2,000 empty cows into a new phase (the background job's work), next to a bare
//   INSERT ... SELECT of the same rows.
// Interleaved rounds, medians.

#include "batches/regras/MotorGradeLoteAnimal.h"
#include "batches/editor/TInclusaoIndividual.h"
#include "batches/editor/TfraInclusaoMatriz.h"
#include "batches/regras/TrabalhosFase.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/CamposPorManejo.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/TListaImagens.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rodadas = 9;
constexpr int Vacas = 2000;

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Valor(Conexao& c, const QString& sql, const QVariantMap& p = {})
{
    QSqlQuery q = c.Consulta(sql, p);
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InicializaRecursosInterface();
    ServicoMensagensRoteirizado mensagens;
    FazendaTeste::Banco banco;
    Conexao& c = banco.C();
    CarregaCamposPorManejo();
    c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = IIF(CDPRODUTO IN (1, 2), 1, 0)"));
    FazendaSintetica::TParametros p;
    p.animais = Vacas + 500;
    p.lotes = 1;
    p.fasesPorLote = 1;
    p.vacasPorFase = Vacas;
    const FazendaSintetica::TResumo fazenda = FazendaSintetica::Constroi(c, p);
    const int lote = fazenda.lotes.first();
    const int fase = fazenda.fases.first();
    // Every cow found empty, so that all 2,000 go on to the next phase.
    c.Executa(QStringLiteral("UPDATE DIAGNOSTICOANIMAL SET CDDIAGNOSTICO = 4"));
    const int estacao = fazenda.estacao;

    // --- Próxima to ready ---------------------------------------------------------------
    TMotorGradeLoteAnimal motor(c);
    motor.FrameShow(fase);
    TfraInclusaoMatriz linha(c);
    linha.DefineEstacao(estacao);
    linha.CarregaListas();
    linha.resize(1300, 240);
    linha.show();
    QApplication::processEvents();
    TInclusaoIndividual inclusao(linha, motor);
    inclusao.ValoresCabecalho = [] { return QHash<QString, QString>{{QStringLiteral("CDPRODUTOIMPLANTE"), QStringLiteral("1")}}; };
    SelecionaChaveCombo(*linha.cbComposicaoInclusao, QStringLiteral("1"));
    SelecionaChaveCombo(*linha.cbCategoriaInclusao, QStringLiteral("3"));
    SelecionaChaveCombo(*linha.cbSituacaoInclusao, QStringLiteral("2"));
    linha.chkEtapas[0]->setChecked(true);
    const int faseNua = banco.Fase(lote, 9, QDate(2025, 6, 1));

    std::vector<double> tProxima, tInsert;
    long long controle = 0;
    for (int r = 0; r < Rodadas; ++r) {
        linha.edtNumeroInclusao->setText(QStringLiteral("B%1").arg(r));
        QElapsedTimer relogio;
        relogio.start();
        QMetaObject::invokeMethod(linha.btnProxima, "click");
        QApplication::processEvents();
        tProxima.push_back(relogio.nsecsElapsed() / 1e6);
        controle += linha.edtNumeroInclusao->text().isEmpty() ? 1 : 0;

        relogio.restart();
        {
            TransacaoGuard t(c);
            const int chave = Valor(c, QStringLiteral("SELECT GEN_ID(GEN_LOTEANIMAL, 1) FROM RDB$DATABASE"));
            c.Executa(QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, CDPRODUTOIMPLANTE, ORDEM) "
                                     "VALUES (:K, :F, :A, 1, :O)"),
                      {{QStringLiteral("K"), chave}, {QStringLiteral("F"), faseNua},
                       {QStringLiteral("A"), fazenda.animais[r]}, {QStringLiteral("O"), r + 1}});
            t.Confirma();
        }
        tInsert.push_back(relogio.nsecsElapsed() / 1e6);
    }
    if (!mensagens.Textos().isEmpty())
        std::printf("messages shown: %s\n", qPrintable(mensagens.Textos().join(QLatin1Char(';'))));

    // --- carrying 2,000 cows into a new phase ---------------------------------------------
    std::vector<double> tReplica, tInsertSelect;
    for (int r = 0; r < Rodadas; ++r) {
        c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET REPLICADOPARAPROXIMAIATF = 0 WHERE CDLOTEITEM = :F"),
                  {{QStringLiteral("F"), fase}});
        const int nova = banco.Fase(lote, 10 + 2 * r, QDate(2025, 7, 1));
        const int nua = banco.Fase(lote, 11 + 2 * r, QDate(2025, 7, 1));
        QElapsedTimer relogio;
        relogio.start();
        const auto resultado = TrabalhosFase::ReplicaAnimaisFaseAnterior(c, fase, nova, {}, QStringLiteral("I"));
        tReplica.push_back(relogio.nsecsElapsed() / 1e6);
        controle += resultado.Replicados.size();

        relogio.restart();
        {
            TransacaoGuard t(c);
            c.Executa(QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, TIPONASCIMENTO, "
                                     "CDSITUACAOANIMAL, CDTIPOANIMAL, CICLICIDADE) SELECT GEN_ID(GEN_LOTEANIMAL, 1), :N, "
                                     "CDANIMAL, 'I', CDSITUACAOANIMAL, CDTIPOANIMAL, CICLICIDADE FROM LOTEANIMAL "
                                     "WHERE CDLOTEITEM = :F"),
                      {{QStringLiteral("N"), nua}, {QStringLiteral("F"), fase}});
            t.Confirma();
        }
        tInsertSelect.push_back(relogio.nsecsElapsed() / 1e6);
        controle += Valor(c, QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F"), {{QStringLiteral("F"), nua}});
    }

    const double proxima = Mediana(tProxima), insert = Mediana(tInsert);
    const double replica = Mediana(tReplica), insertSelect = Mediana(tInsertSelect);
    std::printf("bench_inclusao (phase of %d cows): median of %d interleaved rounds (control %lld)\n", Vacas, Rodadas,
                controle);
    std::printf("\"Próxima\" to the line ready for the next cow: %.1f ms\n", proxima);
    std::printf("bare INSERT of one cow row: %.1f ms\n", insert);
    std::printf("carry %d cows into a new phase: %.1f ms\n", Vacas, replica);
    std::printf("bare INSERT ... SELECT of the same rows: %.1f ms\n", insertSelect);
    std::printf("ratio Próxima to ready / 50 ms: %.2f (target <= 1)\n", proxima / 50.0);
    std::printf("ratio carry-over / bare INSERT SELECT: %.2f (target <= 5)\n", replica / insertSelect);
    return 0;
}
