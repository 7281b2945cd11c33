// The master/detail register base driven through a small register of two test tables:
// saves in a row write each change once; detail rows are deleted by their key.

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/ligacoes/LigacaoEdit.h"
#include "core/db/Conexao.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/forms/cadastro/TfrmPadraoCadastroCompletoMestreDetalhe.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Traducoes.h"
#include "support/BancosTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A minimal register over TESTE_MESTRE and TESTE_ITEM. It supplies what the base asks of a
// concrete screen: the two key fields, the listing query and the detail query. The master record
// lives in cdsEntrada and the detail rows in cdsItem.
class TfrmCadastroTesteMestreDetalhe : public TfrmPadraoCadastroCompletoMestreDetalhe {
public:
    explicit TfrmCadastroTesteMestreDetalhe(Conexao* conexao) : TfrmPadraoCadastroCompletoMestreDetalhe(conexao)
    {
        setObjectName(QStringLiteral("frmCadastroTesteMestreDetalhe"));
        setWindowTitle(QStringLiteral("Composições de teste"));
        edtNome = new QLineEdit(gb3);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        layoutMestre()->addWidget(edtNome);
        new LigacaoEdit(cdsEntrada.get(), QStringLiteral("NOME"), edtNome);
        // The capture copies the handler already set before the assignment replaces it, so that
        // one still runs, and runs first. Assigning without it would drop whatever was hooked
        // there before.
        cdsItem->AntesDePostar = [this, anterior = cdsItem->AntesDePostar](ConjuntoDados& item) {
            if (anterior)
                anterior(item);
            // Only a new row takes the master's key; an edited row keeps its own. CDMESTRE is NOT
            // NULL and a foreign key in TESTE_ITEM, so an inserted row without it would be
            // refused.
            if (item.Estado() == EstadoConjunto::Insercao)
                item.CampoPorNome("CDMESTRE").DefineValor(cdsEntrada->CampoPorNome("CDMESTRE").Valor());
        };
    }

    QLineEdit* edtNome;

protected:
    QString RetornaCampoChave() override { return QStringLiteral("CDMESTRE"); }
    QString RetornaCampoChaveDetalhe() override { return QStringLiteral("CDITEM"); }
    void MontaFiltro(TQueryDataSet& dataSet) override
    {
        dataSet.DefineComandoTexto(QStringLiteral("SELECT CDMESTRE, NOME FROM TESTE_MESTRE ORDER BY CDMESTRE"));
    }
    // Reads the parameter from the current record of cdsEntrada, so the master must be loaded
    // before the details are.
    void CarregaDetalhe() override
    {
        // Shown by name, descending: a row's position is not its key's order.
        cdsItem->Fecha();
        cdsItem->DefineComandoTexto(QStringLiteral(
            "SELECT CDITEM, CDMESTRE, NOME FROM TESTE_ITEM WHERE CDMESTRE = :CDMESTRE ORDER BY NOME DESC"));
        cdsItem->DefineParametro(QStringLiteral("CDMESTRE"), cdsEntrada->CampoPorNome("CDMESTRE").Valor());
        cdsItem->Abre();
    }
};

// Reads the table itself rather than the grid, each row as key/master/name in key order: item 3 of
// master 1 named C gives "3/1/C".
QStringList Itens(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT CDITEM, CDMESTRE, NOME FROM TESTE_ITEM ORDER BY CDITEM"));
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1/%2/%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return linhas;
}

} // namespace

class tst_TfrmPadraoCadastroCompletoMestreDetalhe : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> pasta;
    // The screen keeps working on this connection, whose database is in the folder above; declared
    // in this order, the members are destroyed screen first and folder last.
    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<TfrmCadastroTesteMestreDetalhe> tela;

    void Clica(QToolButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    // Clicks the cell and then double-clicks it, as a user opening a row would. visualRect gives
    // viewport coordinates, so the events go to the viewport and not to the grid.
    void AbreLinha(int linha)
    {
        const QRect celula = tela->gridListagem->visualRect(tela->modeloListagem->index(linha, 1));
        QTest::mouseClick(tela->gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(tela->gridListagem->viewport(), Qt::LeftButton, {}, celula.center());
    }

    // The row is the zero-based position shown in the grid, not a key; the marking column is found
    // by its field name, so the column order does not matter.
    void MarcaDetalhe(int linha)
    {
        const int coluna = tela->modeloDetalhe->ColunaDoCampo(QLatin1String(TfrmPadraoCadastroCompleto::CampoMarcacao));
        const QRect celula = tela->gridDetalhe->visualRect(tela->modeloDetalhe->index(linha, coluna));
        QTest::mouseClick(tela->gridDetalhe->viewport(), Qt::LeftButton, {}, celula.center());
    }

    // Fills a new detail row without posting it, leaving that to the save that follows. The key
    // comes from the test because TESTE_ITEM generates none, and CDMESTRE is left to the
    // AntesDePostar handler.
    void IncluiDetalhe(int chave, const QString& nome)
    {
        Clica(tela->btnIncluirDetalhe);
        QVERIFY(tela->cdsItem->Estado() == EstadoConjunto::Insercao);
        tela->cdsItem->CampoPorNome("CDITEM").DefineValor(chave);
        tela->cdsItem->CampoPorNome("NOME").DefineValor(nome);
    }

private slots:
    void initTestCase()
    {
        ConexaoGeral = nullptr;
        LigaAvisosConjuntoDados();
        TMapTraducoes textos;
        textos.Define(TEnumLinguagem::Portugues, "MSG6", "Erro ao gravar: %s");
        DefineMapaTraducoes(textos);
    }

    // Each test starts from a new folder and database, with master 1 and its items A and B. The
    // tables must exist before the screen is built on the connection, and the master row must
    // precede the items that reference it.
    void init()
    {
        pasta = std::make_unique<PastaDadosTemporaria>();
        conexao = BancosTeste::CriaBanco(*pasta, eibBancoFazenda);
        conexao->ExecutaDireto(QStringLiteral(
            "CREATE TABLE TESTE_MESTRE (CDMESTRE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL)"));
        conexao->ExecutaDireto(QStringLiteral(
            "CREATE TABLE TESTE_ITEM (CDITEM INTEGER NOT NULL PRIMARY KEY, CDMESTRE INTEGER NOT NULL "
            "REFERENCES TESTE_MESTRE (CDMESTRE), NOME VARCHAR(20) NOT NULL)"));
        conexao->ExecutaDireto(QStringLiteral("INSERT INTO TESTE_MESTRE VALUES (1, 'Nelore')"));
        conexao->ExecutaDireto(QStringLiteral("INSERT INTO TESTE_ITEM VALUES (1, 1, 'A')"));
        conexao->ExecutaDireto(QStringLiteral("INSERT INTO TESTE_ITEM VALUES (2, 1, 'B')"));
        DefineMapaCamposObrigatorios({});
        tela = std::make_unique<TfrmCadastroTesteMestreDetalhe>(conexao.get());
    }

    // Undoes init in reverse, so that the screen goes before the connection it uses, and the
    // connection before the folder with its database.
    void cleanup()
    {
        tela.reset();
        conexao.reset();
        pasta.reset();
    }

    void gravaDuasVezesEExcluiPelaChave()
    {
        ServicoMensagensRoteirizado mensagens;
        // The screen must be visible for the grid cells to have the positions the simulated clicks
        // aim at.
        tela->show();
        Clica(tela->btnFiltrar);
        AbreLinha(0);
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        IncluiDetalhe(3, QStringLiteral("C"));
        QVERIFY(tela->btnGravar->isEnabled());
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        QCOMPARE(Itens(*conexao), (QStringList{"1/1/A", "2/1/B", "3/1/C"}));
        // With everything written, the button goes back to disabled until something changes again.
        QVERIFY(!tela->btnGravar->isEnabled());
        // a second save after a change of the master writes only that change
        tela->edtNome->setFocus();
        QTest::keyClicks(tela->edtNome, QStringLiteral(" 2"));
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        // Had the first save left item 3 pending, this one would insert key 3 again and break the
        // primary key; no notice and the same three rows show that it did not.
        QCOMPARE(Itens(*conexao), (QStringList{"1/1/A", "2/1/B", "3/1/C"}));
        // rows shown B, A, then the added C: row 2 of the grid is key 1
        QCOMPARE(tela->modeloDetalhe->index(1, tela->modeloDetalhe->ColunaDoCampo("NOME")).data().toString(),
                 QStringLiteral("A"));
        // Position 1 in the grid is key 1, but position 1 in key order (1, 2, 3) is key 2. A
        // deletion by position would thus take B and leave A, which the comparison after the save
        // would catch.
        MarcaDetalhe(1);  // A
        // The answer is prepared before the click, since the question comes up while the click is
        // being handled.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        Clica(tela->btnExcluirDetalhe);
        // The grid drops from three rows to two before the save; the table is compared only after
        // it.
        QCOMPARE(tela->modeloDetalhe->rowCount(), 2);
        Clica(tela->btnGravar);
        QVERIFY2(mensagens.Avisos().isEmpty(), qPrintable(mensagens.Avisos().join('|')));
        QCOMPARE(Itens(*conexao), (QStringList{"2/1/B", "3/1/C"}));
        // One more save with nothing changed must neither repeat the deletion nor raise a notice.
        Clica(tela->btnGravar);
        QCOMPARE(Itens(*conexao), (QStringList{"2/1/B", "3/1/C"}));
        QVERIFY(mensagens.Avisos().isEmpty());
    }
};

QTEST_MAIN(tst_TfrmPadraoCadastroCompletoMestreDetalhe)
#include "tst_TfrmPadraoCadastroCompletoMestreDetalhe.moc"
