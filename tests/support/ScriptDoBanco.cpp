/*
 * Reads a Firebird database through its own system tables and turns the contents into SQL
 * statements, or into text rows for comparison. LeTabelas collects the tables with their columns
 * and keys, and OrdemDasChaves sorts them by foreign key. Selecao and Literal then work as a pair:
 * the select lists the columns in the order of TTabela::colunas, and position i of each result row
 * is written with the column at i. Leitura and Literal both switch on the column's type code, so a
 * change to how one reads a type has to be matched in how the other writes it.
 */
#include "ScriptDoBanco.h"

#include "core/db/Conexao.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace {

// A column as the system tables describe it. A negative escala counts decimals, so -2 means two of
// them; subtipo matters only for BLOBs, where 1 is text.
struct TColuna {
    QString nome;
    int tipo = 0;
    int escala = 0;
    int subtipo = 0;
};

// The key columns in chave are in key order; the list is empty for a table without a primary key.
struct TTabela {
    QString nome;
    QList<TColuna> colunas;
    QStringList chave;
};

// Puts an identifier into SQL text, where a bound parameter cannot stand for a table or column.
// Plain upper-case names go bare; others are quoted with inner quotes doubled, so Lote becomes
// "Lote" and keeps its case.
QString Nome(const QString& identificador)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (simples.match(identificador).hasMatch())
        return identificador;
    return u'"' + QString(identificador).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QList<TTabela> LeTabelas(Conexao& banco)
{
    QList<TTabela> tabelas;
    {
        // Views are left out because their rows belong to other tables. TRIM removes the blanks
        // that pad names in the system tables.
        QSqlQuery q = banco.Consulta(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
        while (q.next())
            tabelas.append({q.value(0).toString(), {}, {}});
    }
    for (TTabela& t : tabelas) {
        // Computed columns are skipped, since an INSERT cannot give them a value.
        QSqlQuery q = banco.Consulta(QStringLiteral(
                                         "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0), "
                                         "COALESCE(F.RDB$FIELD_SUB_TYPE, 0) FROM RDB$RELATION_FIELDS RF "
                                         "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                         "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$COMPUTED_BLR IS NULL "
                                         "ORDER BY RF.RDB$FIELD_POSITION"),
                                     {{QStringLiteral("T"), t.nome}});
        while (q.next())
            t.colunas.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
        // The key's columns come from the index behind the PRIMARY KEY constraint, in segment
        // order, which is the order Selecao sorts by.
        q = banco.Consulta(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                          "WHERE RC.RDB$RELATION_NAME = :T AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                          "ORDER BY S.RDB$FIELD_POSITION"),
                           {{QStringLiteral("T"), t.nome}});
        while (q.next())
            t.chave.append(q.value(0).toString());
    }
    return tabelas;
}

// Parents before children; a table's own references do not count.
QList<TTabela> OrdemDasChaves(Conexao& banco, const QList<TTabela>& tabelas)
{
    // Maps a table to the tables its foreign keys point to; two keys to the same parent count
    // once. A table absent from the map has no parents and is ready in the first pass.
    QHash<QString, QSet<QString>> pais;
    QSqlQuery q = banco.Consulta(QStringLiteral(
        "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(P.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
        "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
    while (q.next())
        if (q.value(0).toString() != q.value(1).toString())
            pais[q.value(0).toString()].insert(q.value(1).toString());
    QList<TTabela> ordem;
    QSet<QString> feitas;
    QList<TTabela> faltam = tabelas;
    // Each pass moves out the tables whose parents are already placed. With A referring to C and C
    // to B, the first pass over A, B, C places B and then C, and the second places A.
    while (!faltam.isEmpty()) {
        const qsizetype antes = faltam.size();
        for (qsizetype i = 0; i < faltam.size();) {
            const QSet<QString> dela = pais.value(faltam.at(i).nome);
            bool pronta = true;
            for (const QString& pai : dela)
                pronta = pronta && feitas.contains(pai);
            if (pronta) {
                feitas.insert(faltam.at(i).nome);
                // Taking the table out moves the next one into position i, so i advances only when
                // a table stays behind.
                ordem.append(faltam.takeAt(i));
            } else {
                ++i;
            }
        }
        // A pass that places nothing would repeat forever, so a cycle ends the program here.
        if (faltam.size() == antes)
            qFatal("ScriptDoBanco: the foreign keys of %s form a cycle", qPrintable(faltam.constFirst().nome));
    }
    return ordem;
}

// The expression that reads a column as the script writes it.
QString Leitura(const TColuna& c)
{
    const QString nome = Nome(c.nome);
    switch (c.tipo) {
    // A number with decimals is read as text, so its digits do not pass through a binary
    // floating-point value; whole numbers are read as they are.
    case 7: case 8: case 16:
        return c.escala < 0 ? QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(nome) : nome;
    // Dates and times are cast by the engine, so the script carries the engine's own text form.
    case 12: case 13: case 35:
        return QStringLiteral("CAST(%1 AS VARCHAR(30))").arg(nome);
    default:
        return nome;
    }
}

// Writes a text as an SQL expression that fits on one line. A value a'b, a line feed and c becomes
// 'a''b' || ASCII_CHAR(10) || 'c'. The empty text is handled apart, because it would leave no
// pieces to join and so no expression at all.
QString Texto(const QString& valor)
{
    if (valor.isEmpty())
        return QStringLiteral("''");
    QStringList partes;
    QString atual;
    // Closes the current run of characters as a quoted piece. An empty run adds nothing, so two
    // breaks in a row give just their two ASCII_CHAR calls.
    auto fecha = [&] {
        if (!atual.isEmpty())
            partes.append(u'\'' + atual.replace(u'\'', QStringLiteral("''")) + u'\'');
        atual.clear();
    };
    for (const QChar c : valor) {
        if (c == u'\n' || c == u'\r') {
            fecha();
            partes.append(QStringLiteral("ASCII_CHAR(%1)").arg(int(c.unicode())));
        } else {
            atual += c;
        }
    }
    fecha();
    return partes.join(QStringLiteral(" || "));
}

QString Literal(const TColuna& c, const QVariant& v)
{
    // NULL is tested before the type, because the conversions below would turn it into an empty
    // text or a zero.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (c.tipo) {
    case 7: case 8: case 16:
        // With decimals the value is already the text Leitura asked for, and it goes in unquoted
        // as a number.
        return c.escala < 0 ? v.toString() : QString::number(v.toLongLong());
    case 10: case 27:
        // Seventeen significant digits are enough for a double to be read back as the same value.
        return QString::number(v.toDouble(), 'g', 17);
    case 23:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case 261:
        // BLOBs that are not text are written byte by byte: the bytes 0A FF become X'0AFF'.
        if (c.subtipo != 1)
            return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.toByteArray().toHex().toUpper()));
        return Texto(v.toString());
    default:
        return Texto(v.toString());
    }
}

// Builds the query for all rows of a table in a repeatable order. Without a primary key it sorts
// by every column position, so three columns give ORDER BY 1, 2, 3.
QString Selecao(const TTabela& t)
{
    QStringList leituras;
    for (const TColuna& c : t.colunas)
        leituras.append(Leitura(c));
    QStringList ordem;
    for (const QString& k : t.chave)
        ordem.append(Nome(k));
    if (ordem.isEmpty())
        for (qsizetype i = 0; i < t.colunas.size(); ++i)
            ordem.append(QString::number(i + 1));
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(leituras.join(QStringLiteral(", ")), Nome(t.nome),
                                                                   ordem.join(QStringLiteral(", ")));
}

} // namespace

QStringList ScriptDoBanco(Conexao& banco)
{
    const QList<TTabela> tabelas = OrdemDasChaves(banco, LeTabelas(banco));
    QStringList linhas;
    // Walking the parents-first list backwards empties the children before the tables they refer
    // to.
    for (qsizetype i = tabelas.size() - 1; i >= 0; --i)
        linhas.append(QStringLiteral("DELETE FROM %1").arg(Nome(tabelas.at(i).nome)));
    for (const TTabela& t : tabelas) {
        QStringList nomes;
        for (const TColuna& c : t.colunas)
            nomes.append(Nome(c.nome));
        const QString inicio = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(Nome(t.nome), nomes.join(QStringLiteral(", ")));
        QSqlQuery q = banco.Consulta(Selecao(t));
        while (q.next()) {
            QStringList valores;
            for (qsizetype i = 0; i < t.colunas.size(); ++i)
                valores.append(Literal(t.colunas.at(i), q.value(int(i))));
            linhas.append(inicio + valores.join(QStringLiteral(", ")) + u')');
        }
    }
    QStringList geradores;
    {
        QSqlQuery q = banco.Consulta(QStringLiteral(
            "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        while (q.next())
            geradores.append(q.value(0).toString());
    }
    for (const QString& g : geradores) {
        // A step of 0 reads the generator without moving it.
        QSqlQuery q = banco.Consulta(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(Nome(g)));
        q.next();
        linhas.append(QStringLiteral("SET GENERATOR %1 TO %2").arg(Nome(g)).arg(q.value(0).toLongLong()));
    }
    return linhas;
}

// Handles no errors itself: whatever opening or reading throws reaches the caller.
QStringList ScriptDoArquivo(const QString& arquivoFdb)
{
    Conexao banco(QStringLiteral("ScriptDoBanco"));
    banco.DefineBanco(arquivoFdb);
    banco.Abre();
    QStringList linhas = ScriptDoBanco(banco);
    banco.Fecha();
    return linhas;
}

// The last line ends in CR LF too, and an empty list gives empty bytes.
QByteArray TextoScript(const QStringList& linhas)
{
    QByteArray texto;
    for (const QString& linha : linhas) {
        texto += linha.toUtf8();
        texto += "\r\n";
    }
    return texto;
}

// Tables come in name order here, as foreign keys do not matter for a comparison. A NULL shows as
// a bare null while a text with that word keeps its quotes, so the two stay distinct.
QStringList TodasAsLinhas(Conexao& banco)
{
    QStringList linhas;
    for (const TTabela& t : LeTabelas(banco)) {
        QSqlQuery q = banco.Consulta(Selecao(t));
        while (q.next()) {
            QStringList valores{t.nome};
            for (qsizetype i = 0; i < t.colunas.size(); ++i) {
                const QVariant v = q.value(int(i));
                valores.append(v.isNull() ? QStringLiteral("null") : Literal(t.colunas.at(i), v));
            }
            linhas.append(valores.join(u'|'));
        }
    }
    return linhas;
}
