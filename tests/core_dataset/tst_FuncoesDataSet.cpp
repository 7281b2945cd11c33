#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/FuncoesDataSet.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/ligacoes/VisaoConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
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
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Setor 1"));
        QVERIFY(!RegistroFoiAlterado(*ds));
        ds->CampoPorNome(QStringLiteral("NOME")).Limpa();
        QVERIFY(RegistroFoiAlterado(*ds));
        ds->Posta();
        QVERIFY(RegistroFoiAlterado(*ds));  // posted but not applied: still differs from the old value
        ds->Adiciona();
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
            ds->Exclui();
        }
        m_resposta = resposta;
        QCOMPARE(ConfirmaAlteracoesPendentes(*ds), resultado);
        QCOMPARE(m_perguntas, pergunta ? QStringList{"MSG1"} : QStringList{});
    }

    void escapeDaTelaDeCadastro()
    {
        auto principal = Setores();
        auto itens = Setores();
        QWidget tela;
        auto* layout = new QVBoxLayout(&tela);
        auto* nome = new QLineEdit(&tela);
        auto* grade = new QTableView(&tela);
        auto* outraGrade = new QTableView(&tela);
        layout->addWidget(nome);
        layout->addWidget(grade);
        layout->addWidget(outraGrade);
        new LigacaoEdit(principal.get(), QStringLiteral("NOME"), nome);
        ModeloConjuntoDados modelo(itens.get());
        grade->setModel(&modelo);
        QStandardItemModel semConjunto(2, 2);
        outraGrade->setModel(&semConjunto);
        tela.show();

        // not editing: nothing happens, nothing is asked
        nome->setFocus();
        VerificaAlteracoesPendentes(&tela, principal.get());
        QVERIFY(m_perguntas.isEmpty());

        // outside a grid the question decides; No is a silent abort
        QTest::keyClicks(nome, QStringLiteral(" novo"));
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);
        m_resposta = false;
        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, VerificaAlteracoesPendentes(&tela, principal.get()));
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(nome->text(), QStringLiteral("Setor 1 novo"));
        m_resposta = true;
        VerificaAlteracoesPendentes(&tela, principal.get());
        QCOMPARE(principal->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(nome->text(), QStringLiteral("Setor 1"));
        QCOMPARE(nome, tela.focusWidget());
        QCOMPARE(m_perguntas, (QStringList{"MSG1", "MSG1"}));

        // in a grid: the grid's data set, without a question
        m_perguntas.clear();
        principal->Edita();
        QVERIFY(modelo.setData(modelo.index(1, 1), QStringLiteral("Setor B")));
        grade->setFocus();
        VerificaAlteracoesPendentes(&tela, principal.get());
        QVERIFY(m_perguntas.isEmpty());
        QCOMPARE(itens->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(itens->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Setor 2"));
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);

        // a grid that shows no data set ends the action
        outraGrade->setFocus();
        VerificaAlteracoesPendentes(&tela, principal.get());
        QVERIFY(m_perguntas.isEmpty());
        QCOMPARE(principal->Estado(), EstadoConjunto::Edicao);
    }
};

QTEST_MAIN(tst_FuncoesDataSet)
#include "tst_FuncoesDataSet.moc"
