// Adding cows at the chute and opening a next phase, on a synthetic phase of 2,000 cows:
// - from "Próxima" to the inclusion line being ready for the next cow (a new cow written
//   through the row engine, the grid refreshed), next to the bare INSERTs of the same rows
//   in one transaction: the animal and cow rows that "Próxima" wrote are read back after
//   each press and inserted again, every stored column with its value, under new keys (an
//   animal of another number, a cow row of another phase);
// - carrying 2,000 empty cows into a new phase (the background job's work), next to a bare
//   INSERT ... SELECT of the same rows.
// Interleaved rounds, medians. The herd holds the phase's cows and as many animals again as
// the argument asks (at least 5,000 animals in all): every look-up of a cow by her number
// runs against the whole herd.
//
//     bench_inclusao [animals]     default 5000

#include "batches/regras/grade/MotorGradeLoteAnimal.h"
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

// The stored (not computed) columns of a table.
QStringList ColunasGravadas(Conexao& c, const QString& tabela)
{
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                            "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$COMPUTED_BLR IS NULL "
                                            "ORDER BY RF.RDB$FIELD_POSITION"),
                             {{QStringLiteral("T"), tabela}});
    QStringList colunas;
    while (q.next())
        colunas << q.value(0).toString();
    return colunas;
}

// One stored row: its non-null stored columns and their values.
QVariantMap LeLinha(Conexao& c, const QString& tabela, const QStringList& colunas, const QString& chave, int valor)
{
    QSqlQuery q = c.Consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :K").arg(colunas.join(u','), tabela, chave),
                             {{QStringLiteral("K"), valor}});
    QVariantMap linha;
    if (q.next())
        for (int i = 0; i < colunas.size(); ++i)
            if (!q.value(i).isNull())
                linha.insert(colunas[i], q.value(i));
    return linha;
}

void Insere(Conexao& c, const QString& tabela, const QVariantMap& valores)
{
    QStringList colunas, marcadores;
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        colunas << it.key();
        marcadores << QLatin1Char(':') + it.key();
    }
    c.Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcadores.join(u',')),
              valores);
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
    p.animais = std::max(Vacas + 500, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000);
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

    const QStringList colunasAnimal = ColunasGravadas(c, QStringLiteral("ANIMAL"));
    const QStringList colunasLinha = ColunasGravadas(c, QStringLiteral("LOTEANIMAL"));

    std::vector<double> tProxima, tInsert;
    long long controle = 0;
    int linhasEscritas = 0, colunasEscritas = 0;
    for (int r = 0; r < Rodadas; ++r) {
        const QString numero = QStringLiteral("B%1").arg(r);
        linha.edtNumeroInclusao->setText(numero);
        QElapsedTimer relogio;
        relogio.start();
        QMetaObject::invokeMethod(linha.btnProxima, "click");
        QApplication::processEvents();
        tProxima.push_back(relogio.nsecsElapsed() / 1e6);
        controle += linha.edtNumeroInclusao->text().isEmpty() ? 1 : 0;

        // What "Próxima" stored: the cow's animal row and her row in the phase.
        const int cdAnimal = Valor(c, QStringLiteral("SELECT CDANIMAL FROM ANIMAL WHERE NUMERO = :N"),
                                   {{QStringLiteral("N"), numero}});
        const int cdLinha = Valor(c, QStringLiteral("SELECT CDLOTEANIMAL FROM LOTEANIMAL WHERE CDANIMAL = :A AND CDLOTEITEM = :F"),
                                  {{QStringLiteral("A"), cdAnimal}, {QStringLiteral("F"), fase}});
        QVariantMap animal = LeLinha(c, QStringLiteral("ANIMAL"), colunasAnimal, QStringLiteral("CDANIMAL"), cdAnimal);
        QVariantMap loteAnimal = LeLinha(c, QStringLiteral("LOTEANIMAL"), colunasLinha, QStringLiteral("CDLOTEANIMAL"), cdLinha);
        if (animal.isEmpty() || loteAnimal.isEmpty()) {
            std::fprintf(stderr, "\"Próxima\" stored no row for %s\n", qPrintable(numero));
            return 1;
        }
        linhasEscritas = 2;
        colunasEscritas = int(animal.size() + loteAnimal.size());
        animal.insert(QStringLiteral("NUMERO"), QStringLiteral("N%1").arg(r));
        loteAnimal.insert(QStringLiteral("CDLOTEITEM"), faseNua);

        relogio.restart();
        {
            TransacaoGuard t(c);
            const int chaveAnimal = Valor(c, QStringLiteral("SELECT GEN_ID(GEN_ANIMAL, 1) FROM RDB$DATABASE"));
            const int chaveLinha = Valor(c, QStringLiteral("SELECT GEN_ID(GEN_LOTEANIMAL, 1) FROM RDB$DATABASE"));
            animal.insert(QStringLiteral("CDANIMAL"), chaveAnimal);
            loteAnimal.insert(QStringLiteral("CDANIMAL"), chaveAnimal);
            loteAnimal.insert(QStringLiteral("CDLOTEANIMAL"), chaveLinha);
            Insere(c, QStringLiteral("ANIMAL"), animal);
            Insere(c, QStringLiteral("LOTEANIMAL"), loteAnimal);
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
    std::printf("bench_inclusao (a phase of %d cows, a herd of %d animals): median of %d interleaved rounds (control %lld)\n", Vacas, p.animais, Rodadas,
                controle);
    std::printf("\"Próxima\" to the line ready for the next cow: %.1f ms\n", proxima);
    std::printf("bare INSERTs of the same %d rows (%d columns) in one transaction: %.1f ms\n", linhasEscritas,
                colunasEscritas, insert);
    std::printf("carry %d cows into a new phase: %.1f ms\n", Vacas, replica);
    std::printf("bare INSERT ... SELECT of the same rows: %.1f ms\n", insertSelect);
    std::printf("ratio Próxima to ready / bare INSERTs of the same rows: %.2f (target <= 3)\n", proxima / insert);
    std::printf("ratio carry-over / bare INSERT SELECT: %.2f (target <= 5)\n", replica / insertSelect);
    return 0;
}
