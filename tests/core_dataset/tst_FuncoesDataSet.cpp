/*
 * Checks two helpers on a data set built in memory: one tells whether the current record differs
 * from its old values, the other asks a question when changes are pending and returns the answer
 * as its result. Setores leaves its rows applied, so a test starts with nothing pending. Before
 * each test a handler takes the place of the real question; it records the key it was asked with
 * and returns m_resposta, which the test sets before the call.
 */
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QtTest>

namespace {

std::unique_ptr<ConjuntoDados> Setores()
{
    auto ds = std::make_unique<ConjuntoDados>();
    ds->AdicionaCampo(QStringLiteral("CDSETOR"), TipoDado::Inteiro);
    ds->AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 60);
    ds->AdicionaCampo(QStringLiteral("CHECK"), TipoDado::Booleano, 0, NaturezaCampo::Calculado);
    ds->Abre();
    for (int i = 1; i <= 3; ++i) {
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CDSETOR")).DefineValor(i);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Setor %1").arg(i));
        ds->Posta();
    }
    // Without this the three added rows would still be in the change log, and the case that
    // expects nothing pending would get the question.
    ds->ConfirmaAlteracoes();
    ds->Primeiro();
    return ds;
}

} // namespace

class tst_FuncoesDataSet : public QObject {
    Q_OBJECT

    QStringList m_perguntas;
    bool m_resposta = false;

private slots:
    void init()
    {
        m_perguntas.clear();
        AvisosConjuntoDados::DefinePergunta([this](const QString& chave) {
            m_perguntas << chave;
            return m_resposta;
        });
    }
    // The handler captures this, so it is taken out after each test and cannot outlive the object.
    void cleanup() { AvisosConjuntoDados::DefinePergunta({}); }

    void registroFoiAlterado()
    {
        auto ds = Setores();
        QVERIFY(!RegistroFoiAlterado(*ds));
        ds->Edita();
        QVERIFY(!RegistroFoiAlterado(*ds));
        ds->CampoPorNome(QStringLiteral("CHECK")).DefineValor(true);  // a calculated field only
        QVERIFY(!RegistroFoiAlterado(*ds));
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Outro"));
        QVERIFY(RegistroFoiAlterado(*ds));
        // Back to the applied value of row 1: values are compared, so a field written and then
        // restored does not count as a change.
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Setor 1"));
        QVERIFY(!RegistroFoiAlterado(*ds));
        ds->CampoPorNome(QStringLiteral("NOME")).Limpa();
        QVERIFY(RegistroFoiAlterado(*ds));
        ds->Posta();
        QVERIFY(RegistroFoiAlterado(*ds));  // posted but not applied: still differs from the old value
        ds->Adiciona();
        // An added row with nothing filled in is not altered yet; its first value makes it so.
        QVERIFY(!RegistroFoiAlterado(*ds));
        ds->CampoPorNome(QStringLiteral("CDSETOR")).DefineValor(4);
        QVERIFY(RegistroFoiAlterado(*ds));
        ConjuntoDados fechado;
        QVERIFY(!RegistroFoiAlterado(fechado));
    }

    void confirmaAlteracoesPendentes_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("resultado");
        // The answer is "no" and the result still true, so with nothing pending the answer plays
        // no part.
        QTest::newRow("nada pendente") << "nada" << false << false << true;
        QTest::newRow("em edição, sim") << "edicao" << true << true << true;
        QTest::newRow("em edição, não") << "edicao" << false << true << false;
        QTest::newRow("log, não") << "log" << false << true << false;
        QTest::newRow("inserindo, sim") << "insercao" << true << true << true;
    }
    void confirmaAlteracoesPendentes()
    {
        QFETCH(QString, situacao);
        QFETCH(bool, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, resultado);
        auto ds = Setores();
        if (situacao == "edicao") {
            ds->Edita();
        } else if (situacao == "insercao") {
            ds->Adiciona();
        } else if (situacao == "log") {
            // The record is not being edited here; the deletion in the change log is enough to
            // bring up the question.
            ds->Exclui();
        }
        m_resposta = resposta;
        QCOMPARE(ConfirmaAlteracoesPendentes(*ds), resultado);
        QCOMPARE(m_perguntas, pergunta ? QStringList{"MSG1"} : QStringList{});
    }
};

QTEST_MAIN(tst_FuncoesDataSet)
#include "tst_FuncoesDataSet.moc"
