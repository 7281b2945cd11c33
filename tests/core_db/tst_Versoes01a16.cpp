#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/esquema/CatalogoCampos.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/versoes/MensagensEmbutidas.h"
#include "core/db/VerificacoesBanco.h"
#include "support/BancosTeste.h"

#include <QSqlQuery>
#include <QtTest>

Q_DECLARE_METATYPE(TEnumIdentificadorBanco)

namespace {

QVariant Valor(Conexao& banco, const QString& sql)
{
    QSqlQuery q = banco.Consulta(sql);
    return q.next() ? q.value(0) : QVariant();
}

int Conta(Conexao& banco, const QString& tabela, const QString& condicao = QStringLiteral("1 = 1"))
{
    return Valor(banco, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabela, condicao)).toInt();
}

// Small farm data for the corrections and triggers: one breed composition, one batch of
// season 3 with phases, and helpers for animals, cow rows and diagnoses.
class Semeador {
public:
    explicit Semeador(Conexao& banco) : m_banco(banco)
    {
        m_banco.Executa(QStringLiteral(
            "INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, CDTIPOCOMPOSICAORACIAL, ATIVO) "
            "VALUES (1, 1, 'Nelore', 0, 1)"));
    }

    void Animal(int codigo, const QVariant& categoria, const QString& numero = {})
    {
        m_banco.Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                       "VALUES (:C, 1, :N, :T)"),
                        {{QStringLiteral("C"), codigo},
                         {QStringLiteral("N"), numero.isEmpty() ? QString::number(codigo) : numero},
                         {QStringLiteral("T"), categoria}});
    }

    void Fase(int lote, int fase, int estacao, const QString& dataIatf)
    {
        if (Conta(m_banco, QStringLiteral("LOTE"), QStringLiteral("CDLOTE = %1").arg(lote)) == 0)
            m_banco.Executa(QStringLiteral("INSERT INTO LOTE (CDLOTE, CDFAZENDA, NOME, CDESTACAO) VALUES (:L, 1, :N, :E)"),
                            {{QStringLiteral("L"), lote}, {QStringLiteral("N"), QStringLiteral("Lote %1").arg(lote)},
                             {QStringLiteral("E"), estacao}});
        m_banco.Executa(QStringLiteral(
                            "INSERT INTO LOTEITEM (CDLOTEITEM, CDLOTE, ORDEM, QTDEANIMAIS, CDCOMPOSICAORACIAL, TIPONASCIMENTO, "
                            "CDTIPOANIMAL, CDSITUACAOANIMAL, DTNASCIMENTO, DTIMPLANTE, CDPRODUTOIMPLANTE, DTRETIRADA, "
                            "STATUSIMPLANTERETIRADA, DTIATF) VALUES (:F, :L, 1, 10, 1, 'I', 1, 1, DATE '2020-01-01', "
                            ":D, 9, :D, 'RN', :D)"),
                        {{QStringLiteral("F"), fase}, {QStringLiteral("L"), lote},
                         {QStringLiteral("D"), QDate::fromString(dataIatf, Qt::ISODate)}});
    }

    void Linha(int codigo, int fase, const QVariant& animal, const QVariant& categoria, const QVariant& situacao = {},
               const QVariant& origem = {}, const QString& tipoNascimento = QStringLiteral("I"))
    {
        m_banco.Executa(QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, CDTIPOANIMAL, "
                                       "CDSITUACAOANIMAL, CDLOTEITEMORIGEM, TIPONASCIMENTO) VALUES (:C, :F, :A, :T, :S, :O, :N)"),
                        {{QStringLiteral("C"), codigo}, {QStringLiteral("F"), fase}, {QStringLiteral("A"), animal},
                         {QStringLiteral("T"), categoria}, {QStringLiteral("S"), situacao},
                         {QStringLiteral("O"), origem}, {QStringLiteral("N"), tipoNascimento}});
    }

    // A diagnosis of cow row `linha` in its phase.
    void Diagnostico(int codigo, int linha, int fase, const QVariant& faseOrigem, const QVariant& semOrigem)
    {
        m_banco.Executa(QStringLiteral("INSERT INTO LOTEITEMDIAGNOSTICO (CDLOTEITEMDIAGNOSTICO, CDLOTEITEM) VALUES (:C, :F)"),
                        {{QStringLiteral("C"), codigo}, {QStringLiteral("F"), fase}});
        m_banco.Executa(QStringLiteral("INSERT INTO LOTEITEMDIAGNOSTICOANIMAL (CDLOTEITEMDIAGNOSTICOANIMAL, "
                                       "CDLOTEITEMDIAGNOSTICO, CDLOTEANIMAL) VALUES (:C, :C, :L)"),
                        {{QStringLiteral("C"), codigo}, {QStringLiteral("L"), linha}});
        m_banco.Executa(QStringLiteral("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, "
                                       "CDDIAGNOSTICO, NUMERODG, CDLOTEITEMORIGEM, ANIMALSEMORIGEM) VALUES (:C, :C, 4, 1, :O, :S)"),
                        {{QStringLiteral("C"), codigo}, {QStringLiteral("O"), faseOrigem}, {QStringLiteral("S"), semOrigem}});
    }

private:
    Conexao& m_banco;
};

std::unique_ptr<Conexao> BancoNaVersao(PastaDadosTemporaria& pasta, TEnumIdentificadorBanco tipo, int versao)
{
    return BancosTeste::CriaBanco(pasta, tipo, versao);
}

} // namespace

class tst_Versoes01a16 : public QObject {
    Q_OBJECT

private slots:
    // What each kind holds at version 16.
    void conteudoNaVersao16_data()
    {
        QTest::addColumn<TEnumIdentificadorBanco>("tipo");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<int>("esperado");
        auto coluna = [](const char* tabela, const char* campo) {
            return QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                  "AND RDB$FIELD_NAME = '%2'").arg(QLatin1String(tabela), QLatin1String(campo));
        };
        auto objeto = [](const char* catalogo, const char* campo, const char* nome) {
            return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                .arg(QLatin1String(catalogo), QLatin1String(campo), QLatin1String(nome));
        };
        auto procedure = [&](const char* nome) { return objeto("RDB$PROCEDURES", "RDB$PROCEDURE_NAME", nome); };
        auto gatilho = [&](const char* nome) { return objeto("RDB$TRIGGERS", "RDB$TRIGGER_NAME", nome); };
        auto restricao = [&](const char* nome) { return objeto("RDB$RELATION_CONSTRAINTS", "RDB$CONSTRAINT_NAME", nome); };
        auto linhas = [](const char* tabela, const char* condicao) {
            return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabela), QString::fromUtf8(condicao));
        };
        for (auto [tipo, nome] : {std::pair{eibBancoFazenda, "fazenda"}, std::pair{eibBancoVazio, "vazio"}}) {
            auto linha = [&](const char* caso) -> QTestData& { return QTest::addRow("%s: %s", nome, caso) << tipo; };
            linha("CDTIPOANIMALATUAL") << coluna("ANIMAL", "CDTIPOANIMALATUAL") << 1;
            linha("FK_ANIMAL_4") << restricao("FK_ANIMAL_4") << 1;
            linha("LOTEITEM.CDMODELO") << coluna("LOTEITEM", "CDMODELO") << 1;
            linha("FK_LOTEITEM_17") << restricao("FK_LOTEITEM_17") << 1;
            linha("LOTE sem CDMODELO") << coluna("LOTE", "CDMODELO") << 0;
            linha("DIAGNOSTICOSEMCONFIRMACAO") << coluna("DIAGNOSTICOANIMAL", "DIAGNOSTICOSEMCONFIRMACAO") << 1;
            linha("CICLICIDADE") << coluna("DIAGNOSTICOANIMAL", "CICLICIDADE") << 1;
            linha("VACAREFUGO") << coluna("LOTEANIMAL", "VACAREFUGO") << 1;
            linha("CDULTSINCRONIZACAOSEMSUCESSO") << coluna("FAZENDA", "CDULTSINCRONIZACAOSEMSUCESSO") << 1;
            linha("NOMELOTEDESTINOSUGESTAO") << coluna("LOTEITEM", "NOMELOTEDESTINOSUGESTAO") << 1;
            linha("ATIVA") << coluna("PARTIDASEMEN", "ATIVA") << 1;
            linha("UQ_PARTIDASEMEN_1") << restricao("UQ_PARTIDASEMEN_1") << 1;
            linha("STATUSIMPLANTERETIRADA anulável")
                << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'LOTEITEM' "
                                  "AND RDB$FIELD_NAME = 'STATUSIMPLANTERETIRADA' AND RDB$NULL_FLAG IS NULL")
                << 1;
            linha("SP_RETORNA_CATEGORIA_ATUAL") << procedure("SP_RETORNA_CATEGORIA_ATUAL") << 1;
            linha("INSERT_CAMPO") << procedure("INSERT_CAMPO") << 1;
            linha("SP_ULTIMODG_LOTEITEM") << procedure("SP_ULTIMODG_LOTEITEM") << 1;
            linha("SP_ULTCDDIAGANIMAL_LOTEITEM") << procedure("SP_ULTCDDIAGANIMAL_LOTEITEM") << 1;
            linha("LOTEANIMAL_AD1") << gatilho("LOTEANIMAL_AD1") << 1;
            linha("LOTEANIMAL_AI1") << gatilho("LOTEANIMAL_AI1") << 1;
            linha("GEN_CAMPO") << objeto("RDB$GENERATORS", "RDB$GENERATOR_NAME", "GEN_CAMPO") << 1;
            linha("estacao 4") << linhas("ESTACAO", "CDESTACAO = 4 AND NOME = '2016/2017' AND ORDEM = 4") << 1;
            linha("principio 9") << linhas("PRINCIPIOATIVO", "CDPRINCIPIOATIVO = 9 AND NOME = 'FSH suíno'") << 1;
            linha("principio 1013") << linhas("PRINCIPIOATIVO", "CDPRINCIPIOATIVO = 1013 AND NOME = 'GlobalGen'") << 1;
            linha("produtos 54 a 61") << linhas("PRODUTO", "CDPRODUTO BETWEEN 54 AND 61") << 8;
            linha("principios 91 a 106") << linhas("PRODUTOPRINCIPIOATIVO", "CDPRODUTOPRINCIPIOATIVO BETWEEN 91 AND 106") << 16;
            linha("sem mensagens") << objeto("RDB$RELATIONS", "RDB$RELATION_NAME", "TRADUCAO") << 0;
        }
        const auto f = eibBancoFazenda;
        const auto t = eibBancoVazio;
        const auto g = eibBancoGeral;
        QTest::newRow("fazenda: lote_bd0 removido") << f << gatilho("LOTE_BD0") << 0;
        QTest::newRow("vazio: lote_bd0 mantido") << t << gatilho("LOTE_BD0") << 1;
        QTest::newRow("fazenda: gatilhos de log") << f << gatilho("LOTE_LOGI") << 1;
        QTest::newRow("vazio: sem gatilhos de log") << t << gatilho("LOTE_LOGI") << 0;
        QTest::newRow("fazenda: configuracao") << f << linhas("CAMPOCONFIGURAVEL", "CDCAMPOCONFIGURAVEL = 1 AND CDFAZENDA = 1") << 1;
        QTest::newRow("vazio: sem configuracao") << t << linhas("CAMPOCONFIGURAVEL", "1 = 1") << 0;
        QTest::newRow("fazenda: itens do catalogo") << f << linhas("CAMPOCONFIGURAVELITEM", "1 = 1")
                                                   << int(CamposCatalogoVersao8().size());
        QTest::newRow("geral: HOST")
            << g << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$COLLATIONS C ON "
                                   "C.RDB$COLLATION_ID = RF.RDB$COLLATION_ID AND C.RDB$CHARACTER_SET_ID = 21 "
                                   "WHERE RF.RDB$RELATION_NAME = 'PARAMETRO' AND RF.RDB$FIELD_NAME = 'HOST' "
                                   "AND C.RDB$COLLATION_NAME = 'PT_PT'")
            << 1;
        QTest::newRow("geral: textos") << g << linhas("TRADUCAO", "LINGUAGEM = 0") << int(MensagensVersoes01a16().size());
        QTest::newRow("geral: sem tabelas da fazenda") << g << objeto("RDB$RELATIONS", "RDB$RELATION_NAME", "ANIMAL") << 0;
    }
    void conteudoNaVersao16()
    {
        QFETCH(TEnumIdentificadorBanco, tipo);
        QFETCH(QString, consulta);
        QFETCH(int, esperado);
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, tipo, 16);
        QCOMPARE(LeVersaoBanco(*banco), 16);
        QCOMPARE(Valor(*banco, consulta).toInt(), esperado);
    }

    void textosGuardados()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoGeral, 4);
        // A text the database already holds for the key (in another case) is replaced.
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO('MSG157', 'antigo', 0)"));
        AtualizaBanco(*banco, eibBancoGeral);
        QCOMPARE(Conta(*banco, QStringLiteral("IDENTIFICADORTRADUCAO"), QStringLiteral("UPPER(IDENTIFICADORTEXTO) = 'MSG157'")), 1);
        for (const TMensagemEmbutida& m : MensagensVersoes01a16()) {
            QSqlQuery q = banco->Consulta(QStringLiteral("SELECT T.TEXTOTRADUZIDO FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I "
                                                         "ON I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO "
                                                         "WHERE UPPER(I.IDENTIFICADORTEXTO) = UPPER(:CHAVE) AND T.LINGUAGEM = 0"),
                                          {{QStringLiteral("CHAVE"), QString::fromLatin1(m.chave)}});
            QVERIFY2(q.next(), m.chave);
            QCOMPARE(q.value(0).toString(), QString::fromUtf8(m.texto));
        }
        const QString texto177 = ProcuraMensagemEmbutida(QStringLiteral("msg177")) ? QString::fromUtf8(ProcuraMensagemEmbutida(QStringLiteral("msg177"))->texto) : QString();
        QVERIFY(texto177.contains(QStringLiteral("alterar\r\n(é possível")));
        QVERIFY(texto177.contains(QStringLiteral("simultaneamente).\r\n\r\nInforme")));
    }

    // Version 2: every female takes her category of season 3.
    void versao2CategoriaAtual()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 1);
        Semeador s(*banco);
        s.Animal(1, 1);  // two rows in season 3: the lowest category wins
        s.Animal(2, 4);  // no row: the register's category
        s.Animal(3, 6);  // a bull: untouched
        s.Animal(4, {}); // no register category, a row of another season only
        s.Fase(1, 11, 3, QStringLiteral("2016-01-10"));
        s.Fase(1, 12, 3, QStringLiteral("2016-03-10"));
        s.Fase(2, 21, 1, QStringLiteral("2014-01-10"));
        s.Linha(1, 11, 1, 3);
        s.Linha(2, 12, 1, 2);
        s.Linha(3, 21, 4, 9);
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 2);
        QCOMPARE(LeVersaoBanco(*banco), 2);
        QSqlQuery q = banco->Consulta(QStringLiteral("SELECT CDANIMAL, CDTIPOANIMALATUAL FROM ANIMAL ORDER BY CDANIMAL"));
        QStringList resultado;
        while (q.next())
            resultado << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
        QCOMPARE(resultado, (QStringList{"1:2", "2:4", "3:-", "4:9"}));
    }

    // Version 3 drops unsent log items of the batch's model; version 4 copies the model
    // of each batch to its phases.
    void versoes3e4ModeloDoLote()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 2);
        Semeador s(*banco);
        banco->Executa(QStringLiteral("INSERT INTO MODELO (CDMODELO, CDFAZENDA, NOME, PREENCHIMENTOAUTOMATICONOME, "
                                      "INICIADOPELADATADOIMPLANTE) VALUES (5, 1, 'M', 0, 1)"));
        s.Fase(1, 11, 3, QStringLiteral("2016-01-10"));
        s.Fase(2, 21, 3, QStringLiteral("2016-01-10"));
        banco->Executa(QStringLiteral("UPDATE LOTE SET CDMODELO = 5 WHERE CDLOTE = 1"));
        const char* itens[] = {
            "INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) VALUES (1, CURRENT_TIMESTAMP, 1, 'LOTE', 'CDLOTE', 1)",
            "INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) VALUES (2, CURRENT_TIMESTAMP, 1, 'ANIMAL', 'CDANIMAL', 1)",
            "INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, VALOR, ENVIADOWEB) VALUES (1, 1, 'CDMODELO', '5', 0)",
            "INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, VALOR, ENVIADOWEB) VALUES (2, 1, 'CDMODELO', '5', NULL)",
            "INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, VALOR, ENVIADOWEB) VALUES (3, 1, 'CDMODELO', '5', 1)",
            "INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, VALOR, ENVIADOWEB) VALUES (4, 1, 'NOME', 'x', 0)",
            "INSERT INTO LOGITEM (CDLOGITEM, CDLOG, CAMPO, VALOR, ENVIADOWEB) VALUES (5, 2, 'CDMODELO', '5', 0)",
        };
        for (const char* sql : itens)
            banco->Executa(QString::fromLatin1(sql));
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 4);
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT LIST(CDLOGITEM) FROM (SELECT CDLOGITEM FROM LOGITEM ORDER BY 1)")).toString(),
                 QStringLiteral("3,4,5"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT CDMODELO FROM LOTEITEM WHERE CDLOTEITEM = 11")).toInt(), 5);
        QVERIFY(Valor(*banco, QStringLiteral("SELECT CDMODELO FROM LOTEITEM WHERE CDLOTEITEM = 21")).isNull());
        // Version 5 drops the batch's column even though the change-log triggers of version 4 use it.
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 5);
        QVERIFY(!ExisteCampo(QStringLiteral("CDMODELO"), QStringLiteral("LOTE"), *banco));
        QVERIFY(ExisteTrigger(*banco, QStringLiteral("LOTE_LOGU")));
    }

    // Version 14: the category corrections of cow rows.
    void versao14CorrigeCategorias()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 13);
        Semeador s(*banco);
        s.Animal(1, 3);
        s.Animal(2, {});
        s.Animal(3, 1);
        s.Animal(4, 1);
        s.Animal(5, 1);
        s.Fase(1, 11, 3, QStringLiteral("2016-01-10"));
        s.Fase(2, 21, 2, QStringLiteral("2016-05-10"));
        // Diagnosed without origin: from the register (3), situation 0 becomes 4.
        s.Linha(1, 11, 1, {}, {});
        s.Diagnostico(1, 1, 11, {}, 1);
        // Diagnosed from another phase, nothing anywhere: 7 and 4.
        s.Linha(2, 11, 2, {}, 2);
        s.Diagnostico(2, 2, 11, 21, {});
        // Not diagnosed: the latest row of any season gives category and situation.
        s.Linha(3, 11, 3, {}, {});
        s.Linha(4, 21, 3, 2, 3);
        // With an origin phase: untouched.
        s.Linha(5, 11, 4, {}, {}, 21);
        // Category given, situation missing, not diagnosed: untouched.
        s.Linha(6, 11, 5, 1, {});
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 14);
        QCOMPARE(LeVersaoBanco(*banco), 14);
        QSqlQuery q = banco->Consulta(QStringLiteral(
            "SELECT CDLOTEANIMAL, CDTIPOANIMAL, CDSITUACAOANIMAL, TIPONASCIMENTO FROM LOTEANIMAL ORDER BY CDLOTEANIMAL"));
        QStringList resultado;
        auto texto = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
        while (q.next())
            resultado << QStringLiteral("%1:%2/%3/%4").arg(q.value(0).toString(), texto(q.value(1)), texto(q.value(2)), texto(q.value(3)));
        QCOMPARE(resultado, (QStringList{"1:3/4/E", "2:7/4/E", "3:2/3/I", "4:2/3/I", "5:-/-/I", "6:1/-/I"}));
    }

    // The current category follows the cow row of the latest phase.
    void gatilhosDaCategoriaAtual_data()
    {
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<QVariant>("esperado");
        const QString linha = QStringLiteral("INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDANIMAL, CDTIPOANIMAL) VALUES (%1, %2, 1, %3)");
        // Phases: 11 on 10/01/2024, 12 on 10/03/2024 (later), 13 on 01/12/2023 (earlier).
        QTest::newRow("primeira linha") << QStringList{linha.arg(1).arg(11).arg(2)} << QVariant(2);
        QTest::newRow("fase posterior") << QStringList{linha.arg(1).arg(11).arg(2), linha.arg(2).arg(12).arg(3)} << QVariant(3);
        QTest::newRow("fase anterior") << QStringList{linha.arg(1).arg(11).arg(2), linha.arg(2).arg(13).arg(4)} << QVariant(2);
        QTest::newRow("alteracao na fase mais recente")
            << QStringList{linha.arg(1).arg(11).arg(2), linha.arg(2).arg(13).arg(4),
                           "UPDATE LOTEANIMAL SET CDTIPOANIMAL = 9 WHERE CDLOTEANIMAL = 1"}
            << QVariant(9);
        QTest::newRow("exclusao da unica linha")
            << QStringList{linha.arg(1).arg(11).arg(2), "DELETE FROM LOTEANIMAL WHERE CDLOTEANIMAL = 1"} << QVariant();
        QTest::newRow("exclusao volta para a linha mais recente")
            << QStringList{linha.arg(1).arg(13).arg(4), linha.arg(2).arg(11).arg(2), linha.arg(3).arg(12).arg(3),
                           "DELETE FROM LOTEANIMAL WHERE CDLOTEANIMAL = 3"}
            << QVariant(2);
        QTest::newRow("animal retirado da linha")
            << QStringList{linha.arg(1).arg(13).arg(4), linha.arg(2).arg(11).arg(2),
                           "UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = 2"}
            << QVariant(4);
        QTest::newRow("animal retirado da unica linha")
            << QStringList{linha.arg(1).arg(11).arg(2), "UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = 1"}
            << QVariant();
        QTest::newRow("animal retirado de linha antiga")
            << QStringList{linha.arg(1).arg(13).arg(4), linha.arg(2).arg(11).arg(2),
                           "UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = 1"}
            << QVariant(2);
        QTest::newRow("linha em branco nada muda")
            << QStringList{linha.arg(1).arg(11).arg(2),
                           "INSERT INTO LOTEANIMAL (CDLOTEANIMAL, CDLOTEITEM, CDTIPOANIMAL) VALUES (2, 12, 3)"}
            << QVariant(2);
    }
    void gatilhosDaCategoriaAtual()
    {
        QFETCH(QStringList, comandos);
        QFETCH(QVariant, esperado);
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 16);
        Semeador s(*banco);
        s.Animal(1, 1);
        s.Fase(1, 11, 3, QStringLiteral("2024-01-10"));
        s.Fase(1, 12, 3, QStringLiteral("2024-03-10"));
        s.Fase(1, 13, 3, QStringLiteral("2023-12-01"));
        for (const QString& comando : comandos)
            banco->Executa(comando);
        const QVariant atual = Valor(*banco, QStringLiteral("SELECT CDTIPOANIMALATUAL FROM ANIMAL WHERE CDANIMAL = 1"));
        if (esperado.isNull())
            QVERIFY2(atual.isNull(), qPrintable(atual.toString()));
        else
            QCOMPARE(atual.toInt(), esperado.toInt());
    }

    // Version 13 on a farm with repeated semen batches stops, naming them, at version 12.
    void versao13PartidasRepetidas()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 12);
        Semeador s(*banco);
        s.Animal(1, 6, QStringLiteral("Touro Azul"));
        s.Animal(2, 6, QStringLiteral("Touro Verde"));
        const QString partida = QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) VALUES (%1, 1, %2, '%3')");
        banco->Executa(partida.arg(1).arg(1).arg(QStringLiteral("P-2016")));
        banco->Executa(partida.arg(2).arg(1).arg(QStringLiteral("P-2016")));
        banco->Executa(partida.arg(3).arg(2).arg(QStringLiteral("P-2016")));
        banco->Executa(partida.arg(4).arg(1).arg(QStringLiteral("P-2017")));
        try {
            AtualizaBanco(*banco, eibBancoFazenda);
            QFAIL("version 13 was applied");
        } catch (const ErroBanco& erro) {
            QFAIL(qPrintable(QStringLiteral("engine error instead of the message: ") + erro.TextoBanco()));
        } catch (const ExcecaoSistema& erro) {
            QVERIFY2(erro.Mensagem().contains(QStringLiteral("Touro Azul: partida \"P-2016\" (2 vezes)")), qPrintable(erro.Mensagem()));
            QVERIFY(!erro.Mensagem().contains(QStringLiteral("Touro Verde")));
            QVERIFY(!erro.Mensagem().contains(QStringLiteral("P-2017")));
        }
        QCOMPARE(LeVersaoBanco(*banco), 12);
        QVERIFY(banco->Conectado());
        QCOMPARE(Conta(*banco, QStringLiteral("PARTIDASEMEN")), 4);

        banco->Executa(QStringLiteral("UPDATE PARTIDASEMEN SET NOME = 'P-2016 B' WHERE CDPARTIDASEMEN = 2"));
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 16);
        QCOMPARE(LeVersaoBanco(*banco), 16);
        QVERIFY_THROWS_EXCEPTION(ErroBanco, banco->Executa(partida.arg(5).arg(2).arg(QStringLiteral("P-2016"))));
    }

    // Version 16 inserts only the rows that are missing; existing batches stay active.
    void versao16SoInsereOQueFalta()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 15);
        Semeador s(*banco);
        s.Animal(1, 6);
        banco->Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) VALUES (1, 1, 1, 'P')"));
        banco->Executa(QStringLiteral("UPDATE PRINCIPIOATIVO SET NOME = 'FSH antigo' WHERE CDPRINCIPIOATIVO = 9"));
        banco->Executa(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (55, 'Já existia')"));
        banco->Executa(QStringLiteral("INSERT INTO PRINCIPIOATIVO (CDPRINCIPIOATIVO, NOME) VALUES (1013, 'Já existia')"));
        banco->Executa(QStringLiteral("INSERT INTO PRODUTOPRINCIPIOATIVO (CDPRODUTOPRINCIPIOATIVO, CDPRODUTO, CDPRINCIPIOATIVO, ORDEM) VALUES (93, 55, 9, 7)"));
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 16);
        QCOMPARE(LeVersaoBanco(*banco), 16);
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOME FROM PRINCIPIOATIVO WHERE CDPRINCIPIOATIVO = 9")).toString(), QStringLiteral("FSH suíno"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOME FROM PRINCIPIOATIVO WHERE CDPRINCIPIOATIVO = 1013")).toString(), QStringLiteral("Já existia"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOME FROM PRODUTO WHERE CDPRODUTO = 55")).toString(), QStringLiteral("Já existia"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT ORDEM FROM PRODUTOPRINCIPIOATIVO WHERE CDPRODUTOPRINCIPIOATIVO = 93")).toInt(), 7);
        QCOMPARE(Conta(*banco, QStringLiteral("PRODUTO"), QStringLiteral("CDPRODUTO BETWEEN 54 AND 61")), 8);
        QCOMPARE(Conta(*banco, QStringLiteral("PRODUTOPRINCIPIOATIVO"), QStringLiteral("CDPRODUTOPRINCIPIOATIVO BETWEEN 91 AND 106")), 16);
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT NOME || (SELECT RESULT FROM SP_RETORNA_PRINCIPIOSATIVOS(CDPRODUTO)) "
                                              "FROM PRODUTO WHERE CDPRODUTO = 61")).toString(),
                 QStringLiteral("Syncrogen (Já existia + Benzoato de estradiol)"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT IMPLANTE || ESTROGENIO || LUTEOLISE || DESENVFOLICULAR || ESTIMULOOVULATORIO "
                                              "FROM PRODUTO WHERE CDPRODUTO = 61")).toString(),
                 QStringLiteral("01011"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT ATIVA FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = 1")).toInt(), 1);
    }

    // INSERT_CAMPO (version 7) numbers the fields from GEN_CAMPO and orders them per screen and group.
    void insertCampoNumeraEOrdena()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoVazio, 8);
        QCOMPARE(Conta(*banco, QStringLiteral("CAMPO")), 0);
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE INSERT_CAMPO(1, 1, 'edtA', 'A', 0, 1)"));
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE INSERT_CAMPO(1, 1, 'edtB', 'B', 1, 0)"));
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE INSERT_CAMPO(1, 2, 'edtC', 'C', 0, 0)"));
        banco->ExecutaDireto(QStringLiteral("EXECUTE PROCEDURE INSERT_CAMPO(2, 1, 'edtD', 'D', 0, 0)"));
        QCOMPARE(Valor(*banco, QStringLiteral("SELECT LIST(X, ' ') FROM (SELECT CDCAMPO || ':' || CDTELACAMPOCONFIGURAVEL || '/' || "
                                              "GRUPO || '/' || ORDEM || '/' || NOME || '/' || FIXO || PADRAOOBRIGATORIO AS X "
                                              "FROM CAMPO ORDER BY CDCAMPO)")).toString(),
                 QStringLiteral("1:1/1/1/edtA/01 2:1/1/2/edtB/10 3:1/2/1/edtC/00 4:2/1/1/edtD/00"));
    }

    // Version 8 makes the removal status optional (through DDL, not the system tables).
    void versao8StatusDaRetiradaOpcional()
    {
        PastaDadosTemporaria pasta;
        auto banco = BancoNaVersao(pasta, eibBancoFazenda, 7);
        Semeador s(*banco);
        s.Fase(1, 11, 3, QStringLiteral("2016-01-10"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, banco->Executa(QStringLiteral("UPDATE LOTEITEM SET STATUSIMPLANTERETIRADA = NULL")));
        BancosTeste::AtualizaAteVersao(*banco, eibBancoFazenda, 8);
        QCOMPARE(LeVersaoBanco(*banco), 8);
        banco->Executa(QStringLiteral("UPDATE LOTEITEM SET STATUSIMPLANTERETIRADA = NULL"));
        QCOMPARE(Conta(*banco, QStringLiteral("CAMPO")), int(CamposCatalogoVersao8().size()));
        QCOMPARE(Conta(*banco, QStringLiteral("CAMPOCONFIGURAVEL"), QStringLiteral("CDCAMPOCONFIGURAVEL = 1 AND CDFAZENDA = 1")), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Versoes01a16)
#include "tst_Versoes01a16.moc"
