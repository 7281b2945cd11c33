#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/VerificacoesBanco.h"
#include "support/BancosTeste.h"

#include <QtTest>

class tst_VerificacoesBanco : public QObject {
    Q_OBJECT

    PastaDadosTemporaria m_pasta;
    std::unique_ptr<Conexao> m_banco;

private slots:
    void initTestCase() { m_banco = BancosTeste::CriaBanco(m_pasta, eibBancoFazenda, 0); }

    void encontraObjetos_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("existe");
        QTest::newRow("campo") << "campo" << "NUMERO" << "ANIMAL" << true;
        QTest::newRow("campo minusculo") << "campo" << "numero" << "animal" << true;
        QTest::newRow("campo ausente") << "campo" << "CDTIPOANIMALATUAL" << "ANIMAL" << false;
        QTest::newRow("tabela") << "tabela" << "loteitem" << "" << true;
        QTest::newRow("tabela ausente") << "tabela" << "CENTRAL" << "" << false;
        QTest::newRow("procedure") << "procedure" << "SP_CRIA_LOG_INSERT_TABELAS" << "" << true;
        QTest::newRow("procedure exata") << "procedure" << "sp_cria_log_insert_tabelas" << "" << false;
        QTest::newRow("procedure ausente") << "procedure" << "TEMP2" << "" << false;
        QTest::newRow("generator") << "generator" << "GEN_LOTE" << "" << true;
        QTest::newRow("generator ausente") << "generator" << "GEN_CAMPO" << "" << false;
        QTest::newRow("trigger") << "trigger" << "LOTE_BI0" << "" << true;
        QTest::newRow("registro") << "registro" << "CDESTACAO = 3" << "ESTACAO" << true;
        QTest::newRow("registro ausente") << "registro" << "CDESTACAO = 4" << "ESTACAO" << false;
    }
    void encontraObjetos()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, tabela);
        QFETCH(bool, existe);
        bool resultado = false;
        if (tipo == u"campo")
            resultado = ExisteCampo(nome, tabela, *m_banco);
        else if (tipo == u"tabela")
            resultado = ExisteTabela(*m_banco, nome);
        else if (tipo == u"procedure")
            resultado = ExisteProcedure(*m_banco, nome);
        else if (tipo == u"generator")
            resultado = ExisteGenerator(*m_banco, nome);
        else if (tipo == u"trigger")
            resultado = ExisteTrigger(*m_banco, nome);
        else
            resultado = ExisteRegistro(tabela, nome, *m_banco);
        QCOMPARE(resultado, existe);
    }

    // A check that meets a database error reports it instead of answering "no".
    void erroDoBancoNaoViraNao()
    {
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteRegistro(QStringLiteral("ESTACAO"), QStringLiteral("NAOEXISTE = 1"), *m_banco));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteRegistro(QStringLiteral("CENTRAL"), QStringLiteral("1 = 1"), *m_banco));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteRegistro(QStringLiteral("ESTACAO; DROP"), QStringLiteral("1 = 1"), *m_banco));

        auto fechada = m_banco->Clona();
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteCampo(QStringLiteral("NUMERO"), QStringLiteral("ANIMAL"), *fechada));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteTabela(*fechada, QStringLiteral("ANIMAL")));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteProcedure(*fechada, QStringLiteral("TEMP2")));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ExisteGenerator(*fechada, QStringLiteral("GEN_LOTE")));
    }
};

QTEST_GUILESS_MAIN(tst_VerificacoesBanco)
#include "tst_VerificacoesBanco.moc"
