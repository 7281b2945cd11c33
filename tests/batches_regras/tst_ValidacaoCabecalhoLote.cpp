// The header checks of a phase: the product/dose/date rule of a step and the checks that
// refuse a header, each on a header that passes but for one value.

#include "batches/regras/validacoes/ValidacaoCabecalhoLote.h"
#include "support/FazendaTeste.h"

#include <QTest>

using M = TEnumTipoManejo;

// Both tests take Valido() as their base and share one database, built once in initTestCase(). A
// row changes only its own copy of the header and its own limits, so the rows do not depend on the
// order they run in.
class tst_ValidacaoCabecalhoLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // Keys of the two seasons, filled by initTestCase(). Valido() copies m_estacao into the
    // header, so it gives a usable header only after that; the _data slots do not call it.
    int m_estacao = 0, m_estacaoLonga = 0;

    // Returns a new header on each call. Its name is the one value that clashes with the stored
    // batch, so cabecalho() replaces it in every row but "nome". The dates leave 2 days between
    // removal (9 March) and IATF (11 March), which the "limite" row counts on.
    TCabecalhoLote Valido() const
    {
        TCabecalhoLote c;
        c.CdEstacao = m_estacao;
        c.CdSetor = 1;
        c.Nome = QStringLiteral("Novilhas");
        c.NovoLote = true;
        c.QtdeAnimais = QStringLiteral("10");
        c.CdComposicaoRacial = 1;
        c.TipoNascimento = QStringLiteral("I");
        c.CdTipoAnimal = 2;
        c.CdSituacaoAnimal = 2;
        c.Datas[M::tmImplante] = QStringLiteral("01/03/2024");
        c.Datas[M::tmRetirada] = QStringLiteral("09/03/2024");
        c.Datas[M::tmIatf] = QStringLiteral("11/03/2024");
        c.Produtos[0] = 1;
        return c;
    }

private slots:
    // The season comes before the batch because the batch is stored under the season's key. The
    // stored name carries the season after a dash, the form in which "Novilhas" is found to be
    // taken.
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_estacao = m_banco->Estacao(QStringLiteral("2024/2025"));
        m_estacaoLonga = m_banco->Estacao(QStringLiteral("Estação chuvosa 2024"));
        m_banco->Lote(m_estacao, QStringLiteral("Novilhas-2024/2025"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    // The expected text is the title in brackets, a carriage return and the message code; an empty
    // text means that the rule accepts the values. Steps travel as int and are cast back to the
    // enum in produtoDose().
    void produtoDose_data()
    {
        QTest::addColumn<int>("etapa");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("produto");
        QTest::addColumn<QString>("dose");
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<QString>("esperado");
        const int lut = int(M::tmLuteolise1), imp = int(M::tmImplante);
        QTest::newRow("product, no dose, dose mandatory") << lut << "08/03/2024" << 3 << "" << true << "[Lut]\rMSG12";
        // Same values as the row above with the mandatory flag off: a missing dose is refused only
        // when the dose is mandatory.
        QTest::newRow("product, no dose, dose optional") << lut << "08/03/2024" << 3 << "" << false << "";
        QTest::newRow("dose without product") << lut << "08/03/2024" << 0 << "2,5" << false << "[Lut]\rMSG115";
        QTest::newRow("product without date") << lut << "" << 3 << "" << false << "[Lut]\rMSG115";
        QTest::newRow("nothing without date") << lut << "" << 0 << "" << false << "";
        // At the implant step a dose of "0" counts as no dose, so no product is asked for. The
        // next row gives "1,5", with a decimal comma, and the product becomes required.
        QTest::newRow("implant, estrogen dose 0 without product") << imp << "01/03/2024" << 0 << "0" << false << "";
        QTest::newRow("implant, estrogen dose 1.5 without product") << imp << "01/03/2024" << 0 << "1,5" << false
                                                                   << "[Lut]\rMSG115";
    }
    void produtoDose()
    {
        QFETCH(int, etapa);
        QFETCH(QString, data);
        QFETCH(int, produto);
        QFETCH(QString, dose);
        QFETCH(bool, obrigatoria);
        QFETCH(QString, esperado);
        // The title goes in as " Lut " and is expected back as "[Lut]", so trimming it is part of
        // what is compared.
        QCOMPARE(ValidacaoCabecalhoLote::ValidaProdutoDoseLote(M(etapa), data, produto, dose, obrigatoria,
                                                               QStringLiteral("Dose"), QStringLiteral("Produto"),
                                                               QStringLiteral(" Lut "), Valido()),
                 esperado);
    }

    // The first column names the change that cabecalho() makes. It must match one of the strings
    // tested there, or the row runs on the unchanged passing header. An empty message means that
    // the header must pass, and the field is then empty too.
    void cabecalho_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");
        // Proves that the base header passes, so a refusal in another row comes from that row's
        // change.
        QTest::newRow("valid") << "" << "" << "";
        QTest::newRow("name as stored is taken") << "nome" << "MSG227" << "edtNomeLoteDLA";
        QTest::newRow("name too long with the season") << "longo" << "O nome do lote com a estação" << "edtNomeLoteDLA";
        QTest::newRow("no sector") << "setor" << "MSG42" << "cbbSetor";
        QTest::newRow("no birth kind") << "nascimento" << "MSG42" << "rbInformadoDLA";
        QTest::newRow("category 1 with situation 2") << "categoria" << "MSG117" << "cbSituacaoDLA";
        QTest::newRow("no removal date") << "retirada" << "MSG42" << "frameDataRetirada";
        // The unreadable date is put in the tmEOV step, yet the field reported is the implant's.
        QTest::newRow("invalid date") << "data" << "Existem datas inválidas informadas." << "frameDataImplante";
        // Boundary pair around the IATF of 11 March: a release on the 11th passes and one on the
        // 10th is refused.
        QTest::newRow("bull release on the IATF") << "liberacaoIgual" << "" << "";
        QTest::newRow("bull release before the IATF") << "liberacaoAntes" << "MSG113" << "frameDataLibTouroIATF";
        QTest::newRow("early implant model without date") << "modeloPrecoce" << "MSG230" << "frameDataImplantePrecoce";
        QTest::newRow("early implant date without model") << "dataPrecoce" << "MSG231" << "frameModeloImplantePrecoce";
        QTest::newRow("estrogen dose without product") << "estrogenio" << "MSG115" << "cbProdutoImplante";
        // The limit is set between removal and IATF, but the failure is reported on the implant's
        // date field.
        QTest::newRow("day limit") << "limite" << "MSG116" << "frameDataImplante";
    }
    void cabecalho()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        TCabecalhoLote c = Valido();
        // Left empty except in the "limite" row, which registers 3 and 3 for removal to IATF; the
        // header's 2 days do not meet that.
        TLimitesDiasProtocolo limites;
        if (caso == QLatin1String("nome"))
            c.NomeAtualizado = false;  // "Novilhas" is stored as "Novilhas-2024/2025", which exists
        else
            c.Nome = QStringLiteral("Primíparas");
        if (caso == QLatin1String("longo")) {
            // With the dash and the 20 characters of the long season the full name has 111
            // characters; with "2024/2025" it would have 100.
            c.Nome = QString(90, u'x');
            c.CdEstacao = m_estacaoLonga;
        }
        else if (caso == QLatin1String("setor"))
            c.CdSetor = 0;
        else if (caso == QLatin1String("nascimento"))
            c.TipoNascimento.clear();
        else if (caso == QLatin1String("categoria"))
            c.CdTipoAnimal = 1;
        else if (caso == QLatin1String("retirada"))
            c.Datas[M::tmRetirada].clear();
        else if (caso == QLatin1String("data"))
            c.Datas[M::tmEOV] = QStringLiteral("32/01/2024");
        else if (caso == QLatin1String("liberacaoIgual"))
            c.DtLiberacaoTouro = QStringLiteral("11/03/2024");
        else if (caso == QLatin1String("liberacaoAntes"))
            c.DtLiberacaoTouro = QStringLiteral("10/03/2024");
        else if (caso == QLatin1String("modeloPrecoce"))
            c.CdModeloImplantePrecoce = 12;
        else if (caso == QLatin1String("dataPrecoce"))
            c.Datas[M::tmImplantePrecoce] = QStringLiteral("01/04/2024");
        else if (caso == QLatin1String("estrogenio")) {
            // Valido() sets a product, so it has to be removed as well as the dose filled in to
            // get a dose without product.
            c.Produtos[0] = 0;
            c.DoseEstrogenio = QStringLiteral("1");
        } else if (caso == QLatin1String("limite"))
            limites.Registra(M::tmRetirada, M::tmIatf, 3, 3);
        const TFalhaCabecalho f = ValidacaoCabecalhoLote::ValidaCabecalhoLote(m_banco->C(), c, limites);
        // Messages are matched by a fragment, so the table need not hold the whole text. The
        // message received is printed when the check fails.
        if (mensagem.isEmpty())
            QVERIFY2(f.Mensagem.isEmpty(), qPrintable(f.Mensagem));
        else
            QVERIFY2(f.Mensagem.contains(mensagem), qPrintable(f.Mensagem));
        // The field is compared whole, unlike the message, so an accepted header must also leave
        // it empty.
        QCOMPARE(f.Campo, campo);
    }
};

// The guiless main creates no GUI application: the control names checked here are plain text and
// no widget is built.
QTEST_GUILESS_MAIN(tst_ValidacaoCabecalhoLote)
#include "tst_ValidacaoCabecalhoLote.moc"
