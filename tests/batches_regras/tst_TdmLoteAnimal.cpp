// The writer of cow rows: the animal register actions, the row actions, the carry of the
// category through the season, the re-pointing of the row at the animal of a number, and
// the phase-columns save.

#include "batches/regras/gravacao/TdmLoteAnimal.h"
#include "core/db/Excecoes.h"
#include "core/dominio/FazendaAtiva.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"

#include <QTest>

namespace {

TParametroGravacao P(const char* tabela, const char* nome, const QString& valor,
                     QMetaType::Type tipo = QMetaType::QString)
{
    return {QLatin1String(tabela), QLatin1String(nome), valor, tipo};
}

} // namespace

class tst_TdmLoteAnimal : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::function<int()> m_fonteAnterior;
    int m_estacao = 0, m_lote = 0, m_fase1 = 0, m_fase2 = 0;

    Conexao& C() { return m_banco->C(); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return 1; });
        // The fixture's rows take keys from 101 on: the generators start past them.
        for (const char* gerador : {"GEN_ANIMAL", "GEN_LOTEANIMAL"})
            C().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }
    void init()
    {
        m_banco->Limpa();
        m_estacao = m_banco->Estacao();
        m_lote = m_banco->Lote(m_estacao);
        m_fase1 = m_banco->Fase(m_lote, 1, QDate(2024, 10, 10));
        m_fase2 = m_banco->Fase(m_lote, 2, QDate(2024, 11, 20));
    }

    // A new cow typed into a new row: the animal is registered with the row's category,
    // the row points at it and remembers the earlier phase she was in.
    void cadastraAnimalEIncluiLinha()
    {
        const int antiga = m_banco->Animal(QStringLiteral("500"), 2);
        m_banco->Linha(m_fase1, antiga);
        QVERIFY(m_banco->Insere(QStringLiteral("ANIMAL"), QStringLiteral("CDANIMAL"),
                                {{QStringLiteral("NUMERO"), QStringLiteral("501")},
                                 {QStringLiteral("CDFAZENDA"), 1},
                                 {QStringLiteral("DTBAIXA"), QDate(2020, 1, 1)}}) > 0);  // retired: not live

        TdmLoteAnimal::GravaLoteAnimal(C(), m_fase2, 900, m_estacao,
                                       {P("ANIMAL", "NUMERO", QStringLiteral("501")),
                                        P("ANIMAL", "DTNASCIMENTO", QStringLiteral("05/03/2020"), QMetaType::QDate),
                                        P("LOTEANIMAL", "CDTIPOANIMAL", QStringLiteral("3"), QMetaType::Int),
                                        P("LOTEANIMAL", "ESCORE", QStringLiteral("3,25"), QMetaType::Double),
                                        P("LOTEANIMAL", "DTULTIMOPARTO", QStringLiteral("30/12/1899"), QMetaType::QDate)},
                                       TEnumTipoAcaoCadastroAnimal::tpCadastrar, TEnumTipoAcaoCrud::Inclusao);
        QCOMPARE(Um(C(), QStringLiteral("SELECT A.NUMERO, A.CDTIPOANIMAL, A.DTNASCIMENTO, A.CDFAZENDA, LA.ESCORE, "
                                        "LA.CDLOTEITEMORIGEM, LA.DTULTIMOPARTO FROM LOTEANIMAL LA JOIN ANIMAL A ON "
                                        "A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEANIMAL = 900")),
                 QStringLiteral("501|3|2020-03-05|1|3.25|null|null"));

        // The cow of the first phase typed into the second: her earlier phase is kept.
        TdmLoteAnimal::GravaLoteAnimal(C(), m_fase2, 901, m_estacao, {P("ANIMAL", "NUMERO", QStringLiteral("500"))},
                                       TEnumTipoAcaoCadastroAnimal::tpUsarExistente, TEnumTipoAcaoCrud::Inclusao);
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL, CDLOTEITEMORIGEM FROM LOTEANIMAL WHERE CDLOTEANIMAL = 901")),
                 QStringLiteral("%1|%2").arg(antiga).arg(m_fase1));
    }

    // Retire and register again: the live animal of the number is retired, a new one made.
    void baixaERecadastra()
    {
        const int antiga = m_banco->Animal(QStringLiteral("A7"));
        const int linha = m_banco->Linha(m_fase1, antiga);
        TdmLoteAnimal::GravaLoteAnimal(C(), m_fase1, linha, m_estacao, {P("ANIMAL", "NUMERO", QStringLiteral("a7"))},
                                       TEnumTipoAcaoCadastroAnimal::tpBaixarERecadastrar, TEnumTipoAcaoCrud::Alteracao);
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE UPPER(NUMERO) = 'A7' AND DTBAIXA IS NULL")),
                 QStringLiteral("1"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE CDANIMAL = %1 AND DTBAIXA IS NOT NULL").arg(antiga)),
                 QStringLiteral("1"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT A.DTBAIXA IS NULL FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = "
                                        "LA.CDANIMAL WHERE LA.CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("true"));
    }

    // An update without cow-row columns writes no row, yet updates the animal and re-points
    // the row; Exclusao and Nenhuma write the animal and no row.
    void alteracaoSemColunasDaLinha_data()
    {
        QTest::addColumn<int>("acao");
        QTest::newRow("alteracao") << int(TEnumTipoAcaoCrud::Alteracao);
        QTest::newRow("exclusao") << int(TEnumTipoAcaoCrud::Exclusao);
        QTest::newRow("nenhuma") << int(TEnumTipoAcaoCrud::Nenhuma);
    }
    void alteracaoSemColunasDaLinha()
    {
        QFETCH(int, acao);
        const int vaca = m_banco->Animal(QStringLiteral("77"));
        const int linha = m_banco->Linha(m_fase1, 0, {{QStringLiteral("OBSERVACAO"), QStringLiteral("antes")}});
        TdmLoteAnimal::GravaLoteAnimal(
            C(), m_fase1, linha, m_estacao,
            {P("ANIMAL", "NUMERO", QStringLiteral("77")), P("ANIMAL", "IDENTIFICACAOELETRONICA", QStringLiteral("982000"))},
            TEnumTipoAcaoCadastroAnimal::tpAlterar, TEnumTipoAcaoCrud(acao));
        QCOMPARE(Um(C(), QStringLiteral("SELECT IDENTIFICACAOELETRONICA FROM ANIMAL WHERE CDANIMAL = %1").arg(vaca)),
                 QStringLiteral("982000"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL, OBSERVACAO FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("%1|antes").arg(vaca));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL")), QStringLiteral("1"));
    }

    // A number no live animal has is refused; nothing of the save stays and the row keeps
    // its cow (never pointed at animal 0).
    void numeroSemAnimalVivoRecusado()
    {
        const int vaca = m_banco->Animal(QStringLiteral("88"));
        const int linha = m_banco->Linha(m_fase1, vaca, {{QStringLiteral("OBSERVACAO"), QStringLiteral("antes")}});
        QVERIFY_THROWS_EXCEPTION(
            ErroParaUsuario,
            TdmLoteAnimal::GravaLoteAnimal(C(), m_fase1, linha, m_estacao,
                                           {P("ANIMAL", "NUMERO", QStringLiteral("999")),
                                            P("LOTEANIMAL", "OBSERVACAO", QStringLiteral("depois"))},
                                           TEnumTipoAcaoCadastroAnimal::tpAlterar, TEnumTipoAcaoCrud::Alteracao));
        QVERIFY(!C().EmTransacao());
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL, OBSERVACAO FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("%1|antes").arg(vaca));
    }

    // A cleared number unlinks the row and leaves the animal alone.
    void numeroApagadoDesvincula()
    {
        const int vaca = m_banco->Animal(QStringLiteral("66"), 2);
        const int linha = m_banco->Linha(m_fase1, vaca);
        TdmLoteAnimal::GravaLoteAnimal(C(), m_fase1, linha, m_estacao, {P("ANIMAL", "NUMERO", QString())},
                                       TEnumTipoAcaoCadastroAnimal::tpAlterar, TEnumTipoAcaoCrud::Alteracao);
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("null"));
        QCOMPARE(Um(C(), QStringLiteral("SELECT NUMERO, CDTIPOANIMAL, DTBAIXA FROM ANIMAL WHERE CDANIMAL = %1").arg(vaca)),
                 QStringLiteral("66|2|null"));
    }

    // A category saved on a row goes to every row of the cow in the season and onto an
    // animal without one; rows of another season keep theirs.
    void categoriaEspalhadaNaEstacao()
    {
        const int vaca = m_banco->Animal(QStringLiteral("55"), 1);
        C().Executa(QStringLiteral("UPDATE ANIMAL SET CDTIPOANIMAL = NULL WHERE CDANIMAL = :A"), {{QStringLiteral("A"), vaca}});
        const int outraEstacao = m_banco->Estacao(QStringLiteral("2023/2024"));
        const int faseOutra = m_banco->Fase(m_banco->Lote(outraEstacao), 1, QDate(2023, 10, 1));
        const int l1 = m_banco->Linha(m_fase1, vaca, {{QStringLiteral("CDTIPOANIMAL"), 1}});
        const int l2 = m_banco->Linha(m_fase2, vaca, {{QStringLiteral("CDTIPOANIMAL"), 1}});
        const int lOutra = m_banco->Linha(faseOutra, vaca, {{QStringLiteral("CDTIPOANIMAL"), 1}});
        TdmLoteAnimal::GravaLoteAnimal(C(), m_fase2, l2, m_estacao,
                                       {P("ANIMAL", "NUMERO", QStringLiteral("55")),
                                        P("LOTEANIMAL", "CDTIPOANIMAL", QStringLiteral("4"), QMetaType::Int)},
                                       TEnumTipoAcaoCadastroAnimal::tpUsarExistente, TEnumTipoAcaoCrud::Alteracao);
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDLOTEANIMAL, CDTIPOANIMAL FROM LOTEANIMAL WHERE CDANIMAL = %1 "
                                        "ORDER BY CDLOTEANIMAL").arg(vaca)),
                 QStringLiteral("%1|4;%2|4;%3|1").arg(l1).arg(l2).arg(lOutra));
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDTIPOANIMAL FROM ANIMAL WHERE CDANIMAL = %1").arg(vaca)),
                 QStringLiteral("4"));
    }

    // A failing cow-row statement inside the caller's transaction: the text says so and the
    // transaction stays open for the caller.
    void falhaDaLinhaNaTransacaoDoChamador()
    {
        m_banco->Animal(QStringLiteral("44"));
        C().IniciaTransacao();
        try {
            TdmLoteAnimal::GravaLoteAnimal(C(), 987654, 902, m_estacao,
                                           {P("ANIMAL", "NUMERO", QStringLiteral("44")),
                                            P("LOTEANIMAL", "OBSERVACAO", QStringLiteral("x"))},
                                           TEnumTipoAcaoCadastroAnimal::tpUsarExistente, TEnumTipoAcaoCrud::Inclusao);
            QFAIL("the insert into a missing phase should fail");
        } catch (const ErroBanco& e) {
            QVERIFY2(e.TextoBanco().startsWith(QStringLiteral("Error Message: ")), qPrintable(e.TextoBanco()));
        }
        QVERIFY(C().EmTransacao());
        C().Desfaz();
    }

    void dataIlegivelRecusada()
    {
        QVERIFY_THROWS_EXCEPTION(
            ErroConversao,
            TdmLoteAnimal::GravaLoteAnimal(C(), m_fase1, 903, m_estacao,
                                           {P("LOTEANIMAL", "DTULTIMOPARTO", QStringLiteral("31/02/2024"), QMetaType::QDate)},
                                           TEnumTipoAcaoCadastroAnimal::tpNaoUsar, TEnumTipoAcaoCrud::Inclusao));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL")), QStringLiteral("0"));
    }

    // The phase-columns save writes the columns of the steps asked, the record's flags as
    // 0/1, and leaves every other column as it was.
    void gravaColunasDasFases()
    {
        const int vaca = m_banco->Animal(QStringLiteral("33"));
        const int linha = m_banco->Linha(m_fase2, 0,
                                         {{QStringLiteral("OBSERVACAO"), QStringLiteral("fica")},
                                          {QStringLiteral("CIO36H"), 1},
                                          {QStringLiteral("CDPRODUTOLUTEOLISE1"), 5},
                                          {QStringLiteral("DESCONGELADORIATF"), 1}});
        TLoteAnimal l;
        l.CdLoteItem = m_fase2;
        l.CdLoteAnimal = linha;
        l.CdAnimal = vaca;
        l.CdTipoAnimal = 2;
        l.CdSituacaoAnimal = 3;
        l.CdProdutoImplante = 1;
        l.HoraImplante = QStringLiteral("08:30");
        l.DoseEstrogenio = QStringLiteral("1,5");
        l.Ecg = true;
        l.CdProdutoEdff = 7;
        l.SuplementoP4 = true;
        l.Ordem = 4;
        const int gravada =
            TdmLoteAnimal::GravaLoteAnimal(C(), l, TTipoManejoSet{TEnumTipoManejo::tmImplante, TEnumTipoManejo::tmEDFF});
        QCOMPARE(gravada, linha);
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL, CDTIPOANIMAL, CDSITUACAOANIMAL, CDPRODUTOIMPLANTE, HRIMPLANTE, "
                                        "DOSEESTROGENIO, ECGESTIMULODESENVOLVIMENTO, RBESTIMULODESENVOLVIMENTO, "
                                        "CDPRODUTOESTIMULODES, ORDEM, OBSERVACAO, CIO36H, CDPRODUTOLUTEOLISE1, "
                                        "DESCONGELADORIATF, SUPLEMENTOP4 FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1")
                             .arg(linha)),
                 QStringLiteral("%1|2|3|1|08:30|1.5|1|0|7|4|fica|1|5|1|0").arg(vaca));

        // With the insemination step its flags take the record's values, never NULL.
        TdmLoteAnimal::GravaLoteAnimal(C(), l, TTipoManejoSet{TEnumTipoManejo::tmIatf});
        QCOMPARE(Um(C(), QStringLiteral("SELECT DESCONGELADORIATF, SUPLEMENTOP4, VACINAREPRODUTIVAIATF FROM LOTEANIMAL "
                                        "WHERE CDLOTEANIMAL = %1").arg(linha)),
                 QStringLiteral("0|1|0"));

        // A record without a stored row is inserted under a new key.
        TLoteAnimal nova;
        nova.CdLoteItem = m_fase2;
        nova.CdLoteAnimal = -1;
        const int chave = TdmLoteAnimal::GravaLoteAnimal(C(), nova, TTipoManejoSet{TEnumTipoManejo::tmRetirada});
        QVERIFY(chave > 0);
        QCOMPARE(Um(C(), QStringLiteral("SELECT CDANIMAL, REPLICADOPARAPROXIMAIATF, SUPLEMENTOP4 FROM LOTEANIMAL WHERE "
                                        "CDLOTEANIMAL = %1").arg(chave)),
                 QStringLiteral("null|0|0"));
    }

    void leituras()
    {
        const int vaca = m_banco->Animal(QStringLiteral("22"));
        m_banco->Linha(m_fase1, 0, {{QStringLiteral("ORDEM"), 5}});
        const int branca = m_banco->Linha(m_fase1, 0);
        const int l1 = m_banco->Linha(m_fase1, vaca, {{QStringLiteral("ESCORE"), 3.5}, {QStringLiteral("VACAREFUGO"), 1}});
        m_banco->Linha(m_fase2, vaca, {{QStringLiteral("CADASTRADOPELODG"), 1}});

        const auto primeira = TdmLoteAnimal::RetornaPrimeiraLinhaEmBranco(C(), m_fase1);
        QVERIFY(primeira);
        QCOMPARE(primeira->CdLoteAnimal, branca);
        const auto daVaca = TdmLoteAnimal::RetornaLoteAnimal(C(), m_fase1, vaca);
        QVERIFY(daVaca);
        QCOMPARE(daVaca->CdLoteAnimal, l1);
        QCOMPARE(daVaca->Escore, QStringLiteral("3,5"));
        QVERIFY(daVaca->VacaRefugo);
        QVERIFY(!TdmLoteAnimal::RetornaLoteAnimal(C(), 424242));
        // The diagnosis screen's row in the later phase is not the cow's latest row.
        const auto ultima = TdmLoteAnimal::RetornaUltimoLoteAnimal(C(), vaca, m_estacao, QDate(2025, 1, 1));
        QVERIFY(ultima);
        QCOMPARE(ultima->CdLoteAnimal, l1);
        QVERIFY(!TdmLoteAnimal::RetornaUltimoLoteAnimal(C(), vaca, m_estacao, QDate(2024, 10, 9)));
    }
};

QTEST_GUILESS_MAIN(tst_TdmLoteAnimal)
#include "tst_TdmLoteAnimal.moc"
