// The declared filter: the condition each kind and operator makes, with its value bound and
// never in the text; the typed wildcards matching themselves in a real database; the fields
// without a value left out.
#include "support/CadastroTeste.h"
#include "support/PastaDadosTemporaria.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FiltroConsulta.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>

namespace {

using T = TTipoCampoFiltro;
using O = TOperadorFiltro;

// Builds a field with short defaults for the tables below; a Tamanho of 100 is what shows up as
// VARCHAR(100) in the expected text.
TCampoFiltro Campo(const QString& coluna, T tipo, O operador, const QString& moldura = {}, bool ouNulo = false,
                   int tamanho = 100)
{
    TCampoFiltro campo;
    campo.Coluna = coluna;
    campo.Tipo = tipo;
    campo.Operador = operador;
    campo.Moldura = moldura;
    campo.OuNulo = ouNulo;
    campo.Tamanho = tamanho;
    return campo;
}

// Runs the built statement with its own parameters and keeps the first column, in the order the
// database returns the rows.
QStringList Nomes(Conexao& conexao, const TConsulta& consulta)
{
    QStringList nomes;
    QSqlQuery q = conexao.Consulta(consulta.Comando, consulta.Parametros);
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

} // namespace

// Lets the test tables carry a TCampoFiltro inside a QVariant. The macro specialises a Qt
// template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(TCampoFiltro)

class tst_FiltroConsulta : public QObject {
    Q_OBJECT

    PastaDadosTemporaria m_pasta;
    std::unique_ptr<Conexao> m_banco;

private slots:
    void initTestCase()
    {
        m_banco = CadastroTeste::CriaBanco(m_pasta);
        // Names that tell a literal match from a wildcard match: "a_b" typed as a pattern would
        // also find "aXb". The accented names and the one with an apostrophe serve the kinds that
        // ignore accents.
        const QStringList nomes{QStringLiteral("50% off"), QStringLiteral("a_b"), QStringLiteral("aXb"),
                                QStringLiteral("c\\d"), QStringLiteral("Ávila"), QStringLiteral("D'Ávila")};
        // Raised before each use, so the six rows get keys 11 to 16, all inside the 1 to 1600
        // range that muitasChaves asks for.
        int chave = 10;
        for (const QString& nome : nomes)
            m_banco->Executa(QStringLiteral("INSERT INTO TESTE_CADASTRO (CDTESTE, NOME) VALUES (:C, :N)"),
                             {{QStringLiteral("C"), ++chave}, {QStringLiteral("N"), nome}});
    }
    // Lets go of the connection while m_pasta, which holds its database, still exists.
    void cleanupTestCase() { m_banco.reset(); }

    // Each kind with each operator: the condition's text and the value bound for it.
    void condicao_data()
    {
        QTest::addColumn<TCampoFiltro>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QVariant>("ligado");   // invalid: nothing bound

        const QString semAcento = QStringLiteral("CAST(NOME AS VARCHAR(100) CHARACTER SET ISO8859_1) COLLATE PT_BR");
        QTest::newRow("texto igual") << Campo("TIPO", T::Texto, O::Igual) << QVariant(QStringLiteral("C"))
                                     << "TIPO = :P" << QVariant(QStringLiteral("C"));
        QTest::newRow("texto contendo, curingas escapados")
            << Campo("REGNUM", T::Texto, O::Contem) << QVariant(QStringLiteral("5%_a\\"))
            << "REGNUM LIKE :P ESCAPE '\\'" << QVariant(QStringLiteral("%5\\%\\_a\\\\%"));
        QTest::newRow("maiúsculas igual") << Campo("NUMERO", T::TextoMaiusculas, O::Igual) << QVariant(QStringLiteral("V1"))
                                          << "UPPER(NUMERO) = :P" << QVariant(QStringLiteral("V1"));
        QTest::newRow("maiúsculas contendo") << Campo("NOME", T::TextoMaiusculas, O::Contem)
                                             << QVariant(QStringLiteral("JO")) << "UPPER(NOME) LIKE :P ESCAPE '\\'"
                                             << QVariant(QStringLiteral("%JO%"));
        // The column is cast to the field's own Tamanho, 8 here, while the parameter is cast to
        // 210, so a typed text longer than the column still fits. Both sides go through UPPER.
        QTest::newRow("sem caixa igual")
            << Campo("SIGLA", T::TextoSemCaixa, O::Igual, {}, false, 8) << QVariant(QStringLiteral("zz"))
            << "UPPER(CAST(SIGLA AS VARCHAR(8) CHARACTER SET ISO8859_1)) = "
               "UPPER(CAST(:P AS VARCHAR(210) CHARACTER SET ISO8859_1))"
            << QVariant(QStringLiteral("zz"));
        // The apostrophe is bound as typed and needs no doubling, since it never enters the
        // statement's text.
        QTest::newRow("sem acento contendo")
            << Campo("NOME", T::TextoSemAcento, O::Contem) << QVariant(QStringLiteral("d'av"))
            << semAcento + " LIKE CAST(:P AS VARCHAR(210) CHARACTER SET ISO8859_1) ESCAPE '\\'"
            << QVariant(QStringLiteral("%d'av%"));
        // The text "7" is bound as the number 7, so the type of the bound value follows the kind
        // of the field, not what was passed in.
        QTest::newRow("inteiro igual") << Campo("CDESTACAO", T::Inteiro, O::Igual) << QVariant(QStringLiteral("7"))
                                       << "CDESTACAO = :P" << QVariant(qint64(7));
        // With several columns the test is turned round: the value stands on the left and the
        // columns form the list, so a match in either one is enough.
        QTest::newRow("inteiro entre colunas")
            << Campo("CDRACA1, CDRACA2", T::Inteiro, O::Em) << QVariant(3) << "CAST(:P AS INTEGER) IN (CDRACA1, CDRACA2)"
            << QVariant(qint64(3));
        QTest::newRow("data desde") << Campo("DATA", T::Data, O::MaiorOuIgual) << QVariant(QDate(2024, 3, 1))
                                    << "DATA >= :P" << QVariant(QDate(2024, 3, 1));
        // The parentheses keep the OR together when the condition is joined to others by AND.
        QTest::newRow("data até, ou sem data")
            << Campo("DTPARTIDA", T::Data, O::MenorOuIgual, {}, true) << QVariant(QDate(2024, 3, 31))
            << "(DTPARTIDA <= :P OR DTPARTIDA IS NULL)" << QVariant(QDate(2024, 3, 31));
        // Keys are written into the text as numbers and nothing is bound, which is why text that
        // is not a number has to be refused in recusados.
        QTest::newRow("chaves") << Campo("CDANIMAL", T::Chaves, O::Em) << QVariant::fromValue(QList<qint64>{4, 9})
                                << "CDANIMAL IN (4,9)" << QVariant();
        // The same list may come as text separated by commas; the space after the comma does not
        // reach the statement.
        QTest::newRow("chaves em texto") << Campo("CDRACA", T::Chaves, O::Em) << QVariant(QStringLiteral("2, 5"))
                                         << "CDRACA IN (2,5)" << QVariant();
        // For the null tests the value is only a switch: true adds the condition, false leaves it
        // out as in "marca desligada" below, and neither binds anything.
        QTest::newRow("nulo") << Campo("DTBAIXA", T::Data, O::Nulo) << QVariant(true) << "DTBAIXA IS NULL" << QVariant();
        QTest::newRow("não nulo") << Campo("DTBAIXA", T::Data, O::NaoNulo) << QVariant(true) << "DTBAIXA IS NOT NULL"
                                  << QVariant();
        // The finished condition takes the place of %1 in the frame, so UPPER and the parameter
        // end up inside the EXISTS.
        QTest::newRow("moldura")
            << Campo("A.NUMERO", T::TextoMaiusculas, O::Igual, "EXISTS (SELECT 1 FROM ANIMAL A WHERE A.CDANIMAL = IA.CDANIMAL AND %1)")
            << QVariant(QStringLiteral("V1")) << "EXISTS (SELECT 1 FROM ANIMAL A WHERE A.CDANIMAL = IA.CDANIMAL AND UPPER(A.NUMERO) = :P)"
            << QVariant(QStringLiteral("V1"));
        // Without a value the field filters nothing.
        QTest::newRow("texto vazio") << Campo("NOME", T::TextoSemAcento, O::Contem) << QVariant(QString()) << QString()
                                     << QVariant();
        QTest::newRow("sem valor") << Campo("CDESTACAO", T::Inteiro, O::Igual) << QVariant() << QString() << QVariant();
        QTest::newRow("marca desligada") << Campo("DTBAIXA", T::Data, O::Nulo) << QVariant(false) << QString()
                                         << QVariant();
        // An empty list counts as no value, so the field puts no limit on the rows instead of
        // matching none.
        QTest::newRow("lista vazia") << Campo("CDANIMAL", T::Chaves, O::Em) << QVariant::fromValue(QList<qint64>{})
                                     << QString() << QVariant();
    }
    void condicao()
    {
        QFETCH(TCampoFiltro, campo);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, ligado);
        QVariantMap parametros;
        QTEST(CondicaoFiltro(campo, valor, QStringLiteral("P"), parametros), "condicao");
        // A name absent from the map gives an invalid QVariant, equal to the expected one when
        // nothing is bound. The size check that follows proves the map is really empty, or holds
        // no second entry.
        QCOMPARE(parametros.value(QStringLiteral("P")), ligado);
        QCOMPARE(parametros.size(), ligado.isValid() ? 1 : 0);
    }

    // A kind and an operator that do not go together, and keys that are not numbers.
    void recusados_data()
    {
        QTest::addColumn<TCampoFiltro>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("contendo num inteiro") << Campo("CDANIMAL", T::Inteiro, O::Contem) << QVariant(1);
        QTest::newRow("chaves iguais") << Campo("CDANIMAL", T::Chaves, O::Igual) << QVariant(QStringLiteral("1"));
        // Since keys go into the text, this value would change the condition's logic if it were
        // copied; it has to raise ExcecaoSistema instead.
        QTest::newRow("chave de texto") << Campo("CDANIMAL", T::Chaves, O::Em) << QVariant(QStringLiteral("1) OR (1=1"));
    }
    void recusados()
    {
        QFETCH(TCampoFiltro, campo);
        QFETCH(QVariant, valor);
        QVariantMap parametros;
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, CondicaoFiltro(campo, valor, QStringLiteral("P"), parametros));
    }

    // The listing's own condition first, then the fields with a value, numbered by their place.
    void consultaMontada()
    {
        // The parts are the SELECT, the listing's own condition and the ORDER BY columns, as the
        // expected statement below shows.
        const TListagem listagem{QStringLiteral("SELECT * FROM PARTIDASEMEN"), QStringLiteral("ATIVA = 1"),
                                 QStringLiteral("NOME")};
        // The first field has an empty value and is skipped but still uses up its place, so
        // CDANIMAL gets F2 and there is no F1. The third adds a condition without a parameter.
        const TConsulta c = MontaConsultaFiltrada(
            listagem, {{Campo("NOME", T::Texto, O::Igual), QVariant(QString())},
                       {Campo("CDANIMAL", T::Inteiro, O::Igual), QVariant(5)},
                       {Campo("DTPARTIDA", T::Data, O::NaoNulo), QVariant(true)}});
        QCOMPARE(c.Comando, QStringLiteral("SELECT * FROM PARTIDASEMEN WHERE ATIVA = 1 AND CDANIMAL = :F2 AND "
                                           "DTPARTIDA IS NOT NULL ORDER BY NOME"));
        QCOMPARE(c.Parametros, (QVariantMap{{QStringLiteral("F2"), qint64(5)}}));
        // With no own condition, no order and no value, neither WHERE nor ORDER BY may be added.
        const TConsulta nada = MontaConsultaFiltrada({QStringLiteral("SELECT * FROM SETOR"), {}, {}},
                                                     {{Campo("NOME", T::Texto, O::Igual), QVariant()}});
        QCOMPARE(nada.Comando, QStringLiteral("SELECT * FROM SETOR"));
        QVERIFY(nada.Parametros.isEmpty());
    }

    // On the database: a typed '%', '_' or '\' is a character, not a wildcard; the kinds
    // blind to case and accents find what they should.
    void noBanco_data()
    {
        // The kind travels as an int and is turned back into T in noBanco.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("nomes");
        // As a wildcard "%" would return every row; escaped, it finds the single name that holds
        // the character.
        QTest::newRow("por cento") << int(T::Texto) << "%" << QStringList{"50% off"};
        QTest::newRow("sublinhado") << int(T::Texto) << "a_b" << QStringList{"a_b"};
        QTest::newRow("barra") << int(T::Texto) << "\\" << QStringList{"c\\d"};
        // Texto compares as stored, so the small "á" does not find "Ávila".
        QTest::newRow("caixa conta") << int(T::Texto) << "ávila" << QStringList{};
        // The lists are compared in order, and ORDER BY NOME puts "D'Ávila" before "Ávila" here.
        QTest::newRow("sem acento") << int(T::TextoSemAcento) << "AVILA" << QStringList{"D'Ávila", "Ávila"};
        QTest::newRow("sem acento, sublinhado") << int(T::TextoSemAcento) << "A_B" << QStringList{"a_b"};
        QTest::newRow("aspas") << int(T::TextoSemAcento) << "d'a" << QStringList{"D'Ávila"};
        // Typed in capitals because this kind applies UPPER to the column only, not to the value.
        // "Alfa" is not among the names inserted above; CriaBanco supplies it.
        QTest::newRow("maiúsculas") << int(T::TextoMaiusculas) << "ALF" << QStringList{"Alfa"};
        // No name has "%" directly followed by a T, so a literal search finds nothing.
        QTest::newRow("sem caixa") << int(T::TextoSemCaixa) << "%T" << QStringList{};
    }
    void noBanco()
    {
        QFETCH(int, tipo);
        QFETCH(QString, valor);
        const TListagem listagem{QStringLiteral("SELECT NOME FROM TESTE_CADASTRO"), {}, QStringLiteral("NOME")};
        const TCampoFiltro campo = Campo("NOME", T(tipo), O::Contem, {}, false, 20);
        // The field is always asked with Contem, so each row of the table differs only in kind and
        // typed text.
        const TConsulta c = MontaConsultaFiltrada(listagem, {{campo, QVariant(valor)}});
        // The statement is the same whatever was typed: the text travels as a bound value.
        QCOMPARE(c.Comando, MontaConsultaFiltrada(listagem, {{campo, QVariant(QStringLiteral("x"))}}).Comando);
        QTEST(Nomes(*m_banco, c), "nomes");
    }

    // More keys than one IN list holds: the list is split, and every key still counts.
    void muitasChaves()
    {
        QList<qint64> chaves;
        for (qint64 k = 1; k <= 1600; ++k)
            chaves << k;
        const TConsulta c = MontaConsultaFiltrada({QStringLiteral("SELECT NOME FROM TESTE_CADASTRO"), {}, QStringLiteral("NOME")},
                                                  {{Campo("CDTESTE", T::Chaves, O::Em), QVariant::fromValue(chaves)}});
        // 1600 keys make two IN groups, so one group stops short of the full number.
        QCOMPARE(c.Comando.count(QStringLiteral(" IN (")), 2);
        // The groups must be alternatives: no key is in both, so joining them by AND would return
        // no rows. The ten are the six inserted in initTestCase and four from CriaBanco.
        QCOMPARE(Nomes(*m_banco, c).size(), 10);
    }
};

QTEST_MAIN(tst_FiltroConsulta)
#include "tst_FiltroConsulta.moc"
