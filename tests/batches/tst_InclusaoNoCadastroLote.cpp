// The inclusion line inside the batch editor: a phase reopened, F11, a known cow's number
// typed with her search list, "Implante" ticked, "Próxima": her row is in the database with
// the header's implant product, the grid shows her and the line waits for the next cow.

#include "batches/ModeloGradeLoteAnimal.h"
#include "batches/TGradeLoteAnimal.h"
#include "batches/TSecaoExpansivel.h"
#include "batches/TfraInclusaoMatriz.h"
#include "batches/TfraPesqAnimais.h"
#include "batches/TfrmCadastroLoteComSemIATF.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/forms/FuncoesCombo.h"
#include "core/forms/TListaImagens.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class tst_InclusaoNoCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::function<int()> m_fonte;

    Conexao& Banco() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        CarregaCamposPorManejo();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_ANIMAL"})
            Banco().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    void vacaPelaLinhaDeInclusao()
    {
        ServicoMensagensRoteirizado mensagens;
        const int estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(estacao, QStringLiteral("Vacas"));
        // A header that passes its checks: the batch has its sector.
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), QStringLiteral("Retiro")}, {QStringLiteral("CDFAZENDA"), 1}});
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("L"), lote}});
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 5}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("41"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("ORDEM"), 1}});
        for (const char* n : {"512", "1512", "5120"})
            m_banco->Animal(QLatin1String(n), 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});

        TfrmCadastroLoteComSemIATF tela;
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela.Prepara(p);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keyClick(&tela, Qt::Key_F11);
        QVERIFY(tela.expInclusao->Aberta());
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        QVERIFY(linha);
        QVERIFY(tela.expInclusao->isAncestorOf(linha));

        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("512"));
        QVERIFY(linha->fraPesqAnimais1->isVisible());
        QCOMPARE(linha->fraPesqAnimais1->QuantidadeLinhas(), 3);
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao.png")));
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), QStringLiteral("3"));
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        // The phase's cows already carry their implant: the line opened with "IATF" ticked.
        QVERIFY(linha->chkComIA->isChecked());
        linha->chkComIA->setFocus();
        QTest::keyClick(linha->chkComIA, Qt::Key_Space);
        linha->chkEtapas[0]->setFocus();
        QTest::keyClick(linha->chkEtapas[0], Qt::Key_Space);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(QLatin1Char(';'))));
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT LA.ORDEM, LA.CDPRODUTOIMPLANTE, LA.CDTIPOANIMAL FROM "
                                                          "LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                                          "WHERE A.NUMERO = '512' AND LA.CDLOTEITEM = %1").arg(fase)),
                 QStringList{QStringLiteral("2|1|3")});
        QCOMPARE(tela.GradeLoteAnimal->Modelo().rowCount(), 2);
        QCOMPARE(tela.GradeLoteAnimal->lblTotalLinhas->text(), QStringLiteral("Total 2"));
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        QVERIFY(linha->edtNumeroInclusao->hasFocus());
        QVERIFY(!Banco().EmTransacao());

        // While a job runs the line takes nothing.
        tela.IniciaTrabalho();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("1512"));
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        tela.TerminaTrabalho();
    }

    // From the second phase on, a cow already in another batch of the season is shown with
    // that batch and phase; the user's choice decides where her row goes.
    void vacaEmOutroLoteDaEstacao_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("linhasNestaFase");
        QTest::addColumn<int>("linhasNaOrigem");
        QTest::newRow("acrescentar ao lote atual") << QStringLiteral("771") << int(obcOpcao3) << 1 << 1;
        QTest::newRow("lote de origem") << QStringLiteral("772") << int(obcOpcao1) << 0 << 1;
        QTest::newRow("cancelado") << QStringLiteral("773") << int(obcNenhum) << 0 << 1;
    }
    void vacaEmOutroLoteDaEstacao()
    {
        QFETCH(QString, numero);
        QFETCH(int, opcao);
        QFETCH(int, linhasNestaFase);
        QFETCH(int, linhasNaOrigem);
        ServicoMensagensRoteirizado mensagens;
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const int estacao = m_banco->Estacao(tag);
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), tag}, {QStringLiteral("CDFAZENDA"), 1}});
        const int origem = m_banco->Lote(estacao, QStringLiteral("Origem"));
        const int faseOrigem = m_banco->Fase(origem, 1, QDate(2024, 3, 1));
        const int vaca = m_banco->Animal(numero, 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        m_banco->Linha(faseOrigem, vaca, {{QStringLiteral("CDTIPOANIMAL"), 3}, {QStringLiteral("CDSITUACAOANIMAL"), 2}});
        const int lote = m_banco->Lote(estacao, QStringLiteral("Atual"));
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDESTACAO = :E"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("E"), estacao}});
        m_banco->Fase(lote, 1, QDate(2024, 3, 5));
        const int fase = m_banco->Fase(lote, 2, QDate(2024, 4, 11));

        TfrmCadastroLoteComSemIATF tela;
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela.Prepara(p);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keyClick(&tela, Qt::Key_F11);
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, numero);
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        mensagens.Limpa();
        mensagens.RespondeBotoes(TEnumOpcoesBotaoCustomizado(opcao));
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Exibidas().size(), 1);
        const QString texto = mensagens.Exibidas().first().texto;
        QVERIFY2(texto.contains(QStringLiteral("Origem")), qPrintable(texto));
        QCOMPARE(mensagens.Exibidas().first().titulos.value(0), QStringLiteral("Selecionar lote de origem"));
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDANIMAL = %1 AND CDLOTEITEM = %2");
        QCOMPARE(LinhasDaConsulta(Banco(), conta.arg(vaca).arg(fase)), QStringList{QString::number(linhasNestaFase)});
        QCOMPARE(LinhasDaConsulta(Banco(), conta.arg(vaca).arg(faseOrigem)), QStringList{QString::number(linhasNaOrigem)});
        // Written elsewhere, or left: the line is ready for the next cow only when she went somewhere.
        QCOMPARE(linha->edtNumeroInclusao->text().isEmpty(), opcao != int(obcNenhum));
        QVERIFY(!Banco().EmTransacao());
    }
};

QTEST_MAIN(tst_InclusaoNoCadastroLote)
#include "tst_InclusaoNoCadastroLote.moc"
