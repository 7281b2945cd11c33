// The metadata of a new database of each kind brought from version 0 to the current
// version, as a normalised listing compared with the checked-in snapshots of
// tests/core_db/retratos. After a deliberate schema change, run the test with
// BOVITRAK_GRAVA_RETRATOS=1 to write the snapshots again, and review the difference.

#include "core/db/Conexao.h"
#include "support/BancosTeste.h"
#include "support/PastaDadosTemporaria.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#ifndef PASTA_RETRATOS
#error "PASTA_RETRATOS must name the folder of the snapshots"
#endif

namespace {

QStringList Linhas(Conexao& banco, const QString& sql)
{
    QStringList linhas;
    QSqlQuery q = banco.Consulta(sql);
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i)
            valores << (q.value(i).isNull() ? QString() : q.value(i).toString().trimmed());
        linhas << valores.join(u'\t');
    }
    return linhas;
}

// A field description from RDB$FIELDS columns: type, length, precision, scale, sub-type.
QString Tipo(int tipo, int caracteres, int precisao, int escala, int subtipo, int segmento)
{
    auto numerico = [&](const char* inteiro) {
        if (escala == 0 && subtipo == 0)
            return QString::fromLatin1(inteiro);
        return QStringLiteral("%1(%2,%3)")
            .arg(subtipo == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(precisao)
            .arg(-escala);
    };
    switch (tipo) {
    case 7: return numerico("SMALLINT");
    case 8: return numerico("INTEGER");
    case 16: return numerico("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 23: return QStringLiteral("BOOLEAN");
    case 14: return QStringLiteral("CHAR(%1)").arg(caracteres);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(caracteres);
    case 261: return QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(subtipo).arg(segmento);
    default: return QStringLiteral("TYPE %1").arg(tipo);
    }
}

// The columns of RDB$FIELDS that Tipo() needs, for a field alias F, plus the character
// set and the collation (the column's own collation, or the field's).
QString ColunasTipo(const QString& colacaoColuna)
{
    return QStringLiteral(
               "F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
               "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$SEGMENT_LENGTH, 0), "
               "(SELECT TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$CHARACTER_SETS CS "
               "  WHERE CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID), "
               "(SELECT TRIM(CO.RDB$COLLATION_NAME) FROM RDB$COLLATIONS CO "
               "  WHERE CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
               "    AND CO.RDB$COLLATION_ID = COALESCE(%1, F.RDB$COLLATION_ID, 0))")
        .arg(colacaoColuna);
}

// Type text from the 8 values that ColunasTipo() selects, starting at `i`.
QString TextoTipo(const QSqlQuery& q, int i)
{
    QString texto = Tipo(q.value(i).toInt(), q.value(i + 1).toInt(), q.value(i + 2).toInt(), q.value(i + 3).toInt(),
                         q.value(i + 4).toInt(), q.value(i + 5).toInt());
    const int tipo = q.value(i).toInt();
    if (tipo == 14 || tipo == 37 || (tipo == 261 && q.value(i + 4).toInt() == 1))
        texto += QStringLiteral(" CHARACTER SET %1 COLLATE %2").arg(q.value(i + 6).toString(), q.value(i + 7).toString());
    return texto;
}

QString Simplifica(const QVariant& texto)
{
    return texto.toString().simplified();
}

QString NomeOuAuto(const QString& nome)
{
    return nome.startsWith(QStringLiteral("INTEG_")) || nome.startsWith(QStringLiteral("RDB$")) ? QStringLiteral("(auto)")
                                                                                                : nome;
}

QString TipoTrigger(int tipo)
{
    static const QHash<int, const char*> nomes{
        {1, "BEFORE INSERT"},           {2, "AFTER INSERT"},           {3, "BEFORE UPDATE"},
        {4, "AFTER UPDATE"},            {5, "BEFORE DELETE"},          {6, "AFTER DELETE"},
        {17, "BEFORE INSERT OR UPDATE"}, {18, "AFTER INSERT OR UPDATE"}, {25, "BEFORE INSERT OR DELETE"},
        {26, "AFTER INSERT OR DELETE"}, {27, "BEFORE UPDATE OR DELETE"}, {28, "AFTER UPDATE OR DELETE"},
        {113, "BEFORE INSERT OR UPDATE OR DELETE"}, {114, "AFTER INSERT OR UPDATE OR DELETE"}};
    return nomes.contains(tipo) ? QString::fromLatin1(nomes.value(tipo)) : QStringLiteral("TYPE %1").arg(tipo);
}

QStringList Segmentos(Conexao& banco, const QString& indice)
{
    QStringList colunas;
    QSqlQuery q = banco.Consulta(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
                                                "WHERE RDB$INDEX_NAME = :I ORDER BY RDB$FIELD_POSITION"),
                                 {{"I", indice}});
    while (q.next())
        colunas << q.value(0).toString();
    return colunas;
}

QString Retrato(Conexao& banco)
{
    QStringList saida;

    // Domains.
    {
        QSqlQuery q = banco.Consulta(
            QStringLiteral("SELECT TRIM(F.RDB$FIELD_NAME), %1, COALESCE(F.RDB$NULL_FLAG, 0), "
                           "F.RDB$DEFAULT_SOURCE, F.RDB$VALIDATION_SOURCE FROM RDB$FIELDS F "
                           "WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_NAME NOT STARTING WITH 'RDB$' "
                           "ORDER BY F.RDB$FIELD_NAME")
                .arg(ColunasTipo(QStringLiteral("NULL"))));
        while (q.next()) {
            QString linha = QStringLiteral("DOMAIN %1 %2").arg(q.value(0).toString(), TextoTipo(q, 1));
            if (q.value(9).toInt() == 1)
                linha += QStringLiteral(" NOT NULL");
            if (!q.value(10).isNull())
                linha += u' ' + Simplifica(q.value(10));
            if (!q.value(11).isNull())
                linha += u' ' + Simplifica(q.value(11));
            saida << linha;
        }
    }

    // Tables and their columns, in declaration order.
    for (const QString& tabela : Linhas(banco, QStringLiteral(
                                                   "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                                   "ORDER BY RDB$RELATION_NAME"))) {
        saida << QStringLiteral("TABLE %1").arg(tabela);
        QSqlQuery q = banco.Consulta(
            QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), TRIM(RF.RDB$FIELD_SOURCE), %1, "
                           "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                           "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) "
                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                           "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION")
                .arg(ColunasTipo(QStringLiteral("RF.RDB$COLLATION_ID"))),
            {{"T", tabela}});
        while (q.next()) {
            QString linha = QStringLiteral("  COLUMN %1 %2").arg(q.value(0).toString(), TextoTipo(q, 2));
            const QString dominio = q.value(1).toString();
            if (!dominio.startsWith(QStringLiteral("RDB$")))
                linha += QStringLiteral(" DOMAIN %1").arg(dominio);
            if (q.value(10).toInt() == 1)
                linha += QStringLiteral(" NOT NULL");
            if (!q.value(11).isNull())
                linha += u' ' + Simplifica(q.value(11));
            saida << linha;
        }
    }

    // Primary, unique and foreign keys.
    {
        QSqlQuery q = banco.Consulta(QStringLiteral(
            "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$RELATION_NAME), "
            "TRIM(RC.RDB$INDEX_NAME), TRIM(REF.RDB$UPDATE_RULE), TRIM(REF.RDB$DELETE_RULE), "
            "TRIM(UQ.RDB$RELATION_NAME), TRIM(UQ.RDB$INDEX_NAME) "
            "FROM RDB$RELATION_CONSTRAINTS RC "
            "LEFT JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "LEFT JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
            "WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
            "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
            "ORDER BY RC.RDB$RELATION_NAME, RC.RDB$CONSTRAINT_TYPE, RC.RDB$CONSTRAINT_NAME"));
        QStringList chaves;
        while (q.next()) {
            const QString nome = q.value(0).toString();
            const QString indice = q.value(3).toString();
            QString linha = QStringLiteral("KEY %1 %2 %3 (%4)")
                                .arg(q.value(2).toString(), q.value(1).toString(), NomeOuAuto(nome),
                                     Segmentos(banco, indice).join(QStringLiteral(", ")));
            if (q.value(1).toString() == QStringLiteral("FOREIGN KEY"))
                linha += QStringLiteral(" REFERENCES %1 (%2) ON UPDATE %3 ON DELETE %4")
                             .arg(q.value(6).toString(), Segmentos(banco, q.value(7).toString()).join(QStringLiteral(", ")),
                                  q.value(4).toString(), q.value(5).toString());
            if (indice != nome && !indice.startsWith(QStringLiteral("RDB$")))
                linha += QStringLiteral(" USING INDEX %1").arg(indice);
            chaves << linha;
        }
        chaves.sort();
        saida << chaves;
    }

    // Indexes of their own.
    {
        QSqlQuery q = banco.Consulta(QStringLiteral(
            "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
            "COALESCE(I.RDB$INDEX_TYPE, 0) FROM RDB$INDICES I "
            "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC "
            "WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) ORDER BY I.RDB$INDEX_NAME"));
        while (q.next())
            saida << QStringLiteral("INDEX %1 ON %2 (%3)%4%5")
                         .arg(q.value(0).toString(), q.value(1).toString(),
                              Segmentos(banco, q.value(0).toString()).join(QStringLiteral(", ")),
                              q.value(2).toInt() ? QStringLiteral(" UNIQUE") : QString(),
                              q.value(3).toInt() ? QStringLiteral(" DESCENDING") : QString());
    }

    // Generators.
    for (const QString& nome : Linhas(banco, QStringLiteral(
                                                 "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$GENERATOR_NAME")))
        saida << QStringLiteral("GENERATOR %1").arg(nome);

    // Procedures with their parameters.
    for (const QString& procedimento : Linhas(banco, QStringLiteral(
                                                         "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                                         "ORDER BY RDB$PROCEDURE_NAME"))) {
        saida << QStringLiteral("PROCEDURE %1").arg(procedimento);
        QSqlQuery q = banco.Consulta(
            QStringLiteral("SELECT TRIM(P.RDB$PARAMETER_NAME), P.RDB$PARAMETER_TYPE, TRIM(P.RDB$FIELD_SOURCE), %1 "
                           "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                           "WHERE P.RDB$PROCEDURE_NAME = :P ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER")
                .arg(ColunasTipo(QStringLiteral("P.RDB$COLLATION_ID"))),
            {{"P", procedimento}});
        while (q.next()) {
            QString linha = QStringLiteral("  %1 %2 %3")
                                .arg(q.value(1).toInt() == 0 ? QStringLiteral("IN ") : QStringLiteral("OUT"),
                                     q.value(0).toString(), TextoTipo(q, 3));
            const QString dominio = q.value(2).toString();
            if (!dominio.startsWith(QStringLiteral("RDB$")))
                linha += QStringLiteral(" DOMAIN %1").arg(dominio);
            saida << linha;
        }
    }

    // Triggers.
    {
        QSqlQuery q = banco.Consulta(QStringLiteral(
            "SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
            "COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "ORDER BY RDB$TRIGGER_NAME"));
        while (q.next())
            saida << QStringLiteral("TRIGGER %1 ON %2 %3 POSITION %4%5")
                         .arg(q.value(0).toString(), q.value(1).toString(), TipoTrigger(q.value(2).toInt()))
                         .arg(q.value(3).toInt())
                         .arg(q.value(4).toInt() ? QStringLiteral(" INACTIVE") : QString());
    }
    return saida.join(u'\n') + u'\n';
}

} // namespace

class tst_MetadadosEsquema : public QObject {
    Q_OBJECT

private slots:
    void retrato_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("fazenda") << int(eibBancoFazenda) << "fazenda.txt";
        QTest::newRow("modelo") << int(eibBancoVazio) << "modelo.txt";
        QTest::newRow("geral") << int(eibBancoGeral) << "geral.txt";
        QTest::newRow("touros") << int(eibBancoTouros) << "touros.txt";
    }
    void retrato()
    {
        QFETCH(int, tipo);
        QFETCH(QString, arquivo);
        PastaDadosTemporaria pasta;
        auto banco = BancosTeste::CriaBanco(pasta, TEnumIdentificadorBanco(tipo));
        const QString obtido = Retrato(*banco);

        const QString caminho = QStringLiteral(PASTA_RETRATOS "/") + arquivo;
        if (qEnvironmentVariableIsSet("BOVITRAK_GRAVA_RETRATOS")) {
            QFile saida(caminho);
            QVERIFY(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
            saida.write(obtido.toUtf8());
            QSKIP("snapshot written");
        }
        QFile entrada(caminho);
        QVERIFY2(entrada.open(QIODevice::ReadOnly), qPrintable(caminho));
        const QString esperado = QString::fromUtf8(entrada.readAll());
        if (obtido != esperado) {
            const QStringList a = obtido.split(u'\n'), e = esperado.split(u'\n');
            for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
                if (a.value(i) != e.value(i)) {
                    QFAIL(qPrintable(QStringLiteral("%1 differs at line %2:\n  database: %3\n  snapshot: %4")
                                         .arg(arquivo)
                                         .arg(i + 1)
                                         .arg(a.value(i), e.value(i))));
                }
            }
        }
    }
};

QTEST_MAIN(tst_MetadadosEsquema)
#include "tst_MetadadosEsquema.moc"
