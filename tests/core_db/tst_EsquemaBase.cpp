#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/EsquemaBase.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/VerificacoesBanco.h"
#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"

#include <QSqlQuery>
#include <QtTest>

Q_DECLARE_METATYPE(TEnumIdentificadorBanco)

class tst_EsquemaBase : public QObject {
    Q_OBJECT

private slots:
    void criaCadaTipo_data()
    {
        QTest::addColumn<TEnumIdentificadorBanco>("tipo");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("fazenda") << eibBancoFazenda << QStringLiteral("LOTEANIMAL");
        QTest::newRow("vazio") << eibBancoVazio << QStringLiteral("LOTEITEM");
        QTest::newRow("geral") << eibBancoGeral << QStringLiteral("TRADUCAO");
        QTest::newRow("touros") << eibBancoTouros << QStringLiteral("BASETOUROS");
    }
    void criaCadaTipo()
    {
        QFETCH(TEnumIdentificadorBanco, tipo);
        QFETCH(QString, tabela);
        PastaDadosTemporaria pasta;
        const QString arquivo = pasta.Arquivo(QStringLiteral("X.FDB"));
        try {
            CriaBancoDoTipo(arquivo, tipo);
        } catch (const ErroBanco& e) {
            QFAIL(qPrintable(e.TextoBanco() + u'\n' + e.Comando().left(400)));
        }
        auto banco = pasta.AbreBanco(QStringLiteral("X.FDB"));
        QVERIFY(ExisteTabela(*banco, tabela));
        if (tipo != eibBancoTouros)
            QCOMPARE(LeVersaoBanco(*banco), 0);
    }
};

QTEST_GUILESS_MAIN(tst_EsquemaBase)
#include "tst_EsquemaBase.moc"
