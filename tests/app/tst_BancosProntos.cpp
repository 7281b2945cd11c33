/*
 * Checks that each database shipped ready-made equals one built from the scripts. For each kind of
 * database the test makes one file with CriaBancoAtomico and another with ConstroiBancoNovo, turns
 * both into sorted lists of text lines through Conteudo and compares the lists. The two files lie
 * in a temporary folder of their own and are opened one after the other.
 */
#include "support/LinhasBanco.h"
#include "support/PastaDadosTemporaria.h"
#include "core/db/Conexao.h"
#include "core/db/esquema/CriacaoBanco.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/mensagens/Traducoes.h"
#include "app/MenuPrincipal.h"

#include <QFile>
#include <QtTest>

namespace {

// What a database holds that the program relies on: its definitions (sources through the
// engine's hash) and the rows of every table.
QStringList Conteudo(Conexao& banco)
{
    QStringList linhas = LinhasDaConsulta(banco, QStringLiteral(
        "SELECT 'C', TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, "
        "F.RDB$FIELD_LENGTH, COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'T', TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
        "RDB$TRIGGER_SEQUENCE, COALESCE(RDB$TRIGGER_INACTIVE, 0), HASH(RDB$TRIGGER_SOURCE) FROM RDB$TRIGGERS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'P', TRIM(RDB$PROCEDURE_NAME), '', 0, 0, 0, HASH(RDB$PROCEDURE_SOURCE) FROM RDB$PROCEDURES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'I', TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME), COALESCE(RDB$UNIQUE_FLAG, 0), "
        "COALESCE(RDB$INDEX_INACTIVE, 0), 0, 0 FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'G', TRIM(RDB$GENERATOR_NAME), '', 0, 0, 0, 0 FROM RDB$GENERATORS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 2, 3, 4"));
    // Views are left out by the test on RDB$VIEW_BLR; their columns still appear among the C lines
    // above.
    for (const QString& tabela : LinhasDaConsulta(banco, QStringLiteral(
             "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
             "AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
        const QStringList colunas = LinhasDaConsulta(banco, QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
            "ORDER BY RDB$FIELD_POSITION").arg(tabela));
        QStringList valores;
        // In SQL a NULL joined with || makes the whole line NULL, so each value is replaced by '-'
        // when missing: 3 and NULL give "3|-". A NULL and a stored '-' therefore look the same
        // here.
        for (const QString& coluna : colunas)
            valores << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(8000)), '-')").arg(coluna);
        // Sorting by the joined text keeps the physical order of the rows from mattering.
        for (const QString& linha : LinhasDaConsulta(banco, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                                                                 .arg(valores.join(QStringLiteral(" || '|' || ")), tabela)))
            linhas << tabela + u':' + linha;
    }
    return linhas;
}

} // namespace

class tst_BancosProntos : public QObject {
    Q_OBJECT
private slots:
    // The databases the program carries are the ones its scripts build (the general one with
    // the main window's keys recorded): a first start that copies them gets what building
    // them and opening the window would give, forced writes included.
    void iguaisAosDosScripts_data()
    {
        // The enum travels as an int, which QFETCH handles without a metatype declaration, and is
        // cast back in the test.
        QTest::addColumn<int>("tipo");
        QTest::newRow("geral") << int(eibBancoGeral);
        QTest::newRow("modelo") << int(eibBancoVazio);
        QTest::newRow("touros") << int(eibBancoTouros);
    }
    void iguaisAosDosScripts()
    {
        QFETCH(int, tipo);
        const auto tipoBanco = TEnumIdentificadorBanco(tipo);
        // The comparison is about this ready-made file, so the test stops here if it is absent.
        QVERIFY(QFile::exists(BancoPronto(tipoBanco)));
        PastaDadosTemporaria pasta;
        const QString copiado = pasta.Arquivo(QStringLiteral("copiado.fdb"));
        CriaBancoAtomico(copiado, tipoBanco, QStringLiteral("sysdba"), QString());
        const QString construido = pasta.Arquivo(QStringLiteral("construido.fdb"));
        CriaArquivoBanco(construido, QString(), QStringLiteral("sysdba"), QString(), false);
        QStringList esperado, obtido;
        {
            Conexao banco(QStringLiteral("Construido"));
            banco.DefineBanco(construido);
            banco.DefineUsuario(QStringLiteral("sysdba"));
            banco.Abre();
            ConstroiBancoNovo(banco, tipoBanco);
            // Only the general database gets the main window's keys; a count of 0 would mean that
            // nothing was recorded and fails the test.
            if (tipoBanco == eibBancoGeral)
                QVERIFY(RegistraIdentificadoresNoBanco(banco, ChavesJanelaPrincipal()) > 0);
            esperado = Conteudo(banco);
        }
        {
            Conexao banco(QStringLiteral("Copiado"));
            banco.DefineBanco(copiado);
            banco.DefineUsuario(QStringLiteral("sysdba"));
            banco.Abre();
            obtido = Conteudo(banco);
            // Forced writes are a setting of the file and appear in no line of Conteudo, so they
            // are asked for separately.
            QCOMPARE(LinhasDaConsulta(banco, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")),
                     QStringList{QStringLiteral("1")});
        }
        // Two empty lists would compare as equal, so a minimum size is required first.
        QVERIFY(esperado.size() > 5);
        QCOMPARE(obtido, esperado);
    }
};

QTEST_MAIN(tst_BancosProntos)
#include "tst_BancosProntos.moc"
