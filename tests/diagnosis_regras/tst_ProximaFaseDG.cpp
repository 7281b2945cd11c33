// An empty cow's next protocol, without any widget: the checks of the early-implant
// option (the batch's phase limit, a model gone, the next phase's date), the phase made
// from the early-implant model, the cow's row in it, and the next-phase fields a step
// makes mandatory.
//
// The farm: batch A with phase A1 (IATF 02/09/2024, cows 1 to 10), batch B with B1; each
// case runs in a transaction that is rolled back afterwards.

#include "core/db/FuncoesBanco.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/ConsultasHistorico.h"
#include "diagnosis/regras/ProximaFaseDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QSqlQuery>
#include <QtTest>
#include <functional>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

const QDate Precoce(2024, 10, 2);

} // namespace

class tst_ProximaFaseDG;
using TPreparoVazia = std::function<void(tst_ProximaFaseDG&)>;
Q_DECLARE_METATYPE(TPreparoVazia)

class tst_ProximaFaseDG : public QObject {
    Q_OBJECT

public:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;

    Conexao& C() { return m_banco->C(); }
    int Vaca(int numero) const { return m_fase.Vaca(numero); }

    // Her row in A1 records an early implant on Precoce with the use "2"; A1's model is 12.
    void ImplantePrecoce(int numero)
    {
        C().Executa(S("UPDATE LOTEITEM SET CDMODELOIMPLANTEPRECOCE = 12, CDRESPONSAVELIMPLANTEPRECOCE = 2 "
                      "WHERE CDLOTEITEM = :F"),
                    {{S("F"), m_fase.faseA1}});
        C().Executa(S("UPDATE LOTEANIMAL SET DTIMPLANTEPRECOCE = :D, USOIMPLANTEPRECOCE = '2' WHERE CDLOTEITEM = :F "
                      "AND CDANIMAL = :A"),
                    {{S("D"), Precoce}, {S("F"), m_fase.faseA1}, {S("A"), Vaca(numero)}});
    }
    TIatf Iatf(int numero)
    {
        const auto iatf = RetornaUltimaInseminacao(C(), m_fase.fazenda.estacao, Vaca(numero), m_fase.faseA1,
                                                   QDate(2024, 10, 2));
        return iatf ? *iatf : TIatf();
    }
    TContextoEntradaDG Contexto() const
    {
        TContextoEntradaDG ctx;
        ctx.CdLoteItem = m_fase.faseA1;
        ctx.CdLote = m_fase.loteA;
        ctx.CdEstacao = m_fase.fazenda.estacao;
        ctx.DataRodada = QDate(2024, 10, 2);
        return ctx;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::ConstroiFazenda(C(), 30, 10);
    }
    void cleanupTestCase() { m_banco.reset(); }
    void init() { C().IniciaTransacao(); }
    void cleanup() { C().Desfaz(); }

    // The checks of "Associar matriz com implante precoce" for cow 1 (empty): refusals told
    // with their text and nothing planned; else what "Próxima" is to write.
    void verificaImplantePrecoce_data()
    {
        QTest::addColumn<TPreparoVazia>("preparo");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");  // a part of the refusal; empty: accepted
        QTest::addColumn<QString>("plano");     // "cria associa", "associa", ""
        const auto precoce = [](tst_ProximaFaseDG& t) { t.ImplantePrecoce(1); };
        QTest::newRow("sem limite: a fase é criada") << TPreparoVazia(precoce) << 4 << QString() << S("cria associa");
        QTest::newRow("no limite de fases") << TPreparoVazia([precoce](tst_ProximaFaseDG& t) {
            precoce(t);
            t.C().Executa(S("UPDATE PARAMETRO SET MAXIMOIATFSPORLOTE = 1"));
        }) << 4 << S("número máximo de fases") << QString();
        QTest::newRow("acima do limite de fases") << TPreparoVazia([precoce](tst_ProximaFaseDG& t) {
            precoce(t);
            t.C().Executa(S("UPDATE LOTEITEM SET ORDEM = 3 WHERE CDLOTEITEM = :F"), {{S("F"), t.m_fase.faseA1}});
            t.C().Executa(S("UPDATE PARAMETRO SET MAXIMOIATFSPORLOTE = 2"));
        }) << 5 << S("número máximo de fases") << QString();
        QTest::newRow("modelo que não existe mais") << TPreparoVazia([precoce](tst_ProximaFaseDG& t) {
            precoce(t);
            t.C().Executa(S("UPDATE PARAMETRO SET MAXIMOIATFSPORLOTE = 0"));
            t.C().Executa(S("UPDATE LOTEITEM SET CDMODELOIMPLANTEPRECOCE = NULL WHERE CDLOTEITEM = :F"),
                          {{S("F"), t.m_fase.faseA1}});
        }) << 6 << S("modelo de manejo do implante precoce não existe mais") << QString();
        QTest::newRow("próxima fase na mesma data") << TPreparoVazia([precoce](tst_ProximaFaseDG& t) {
            precoce(t);
            ProximaFaseDG::CriaFaseImplantePrecoce(t.C(), t.Iatf(1));
        }) << 4 << QString() << S("associa");
        QTest::newRow("próxima fase em outra data") << TPreparoVazia([precoce](tst_ProximaFaseDG& t) {
            precoce(t);
            const int fase = ProximaFaseDG::CriaFaseImplantePrecoce(t.C(), t.Iatf(1));
            t.C().Executa(S("UPDATE LOTEITEM SET DTIMPLANTE = '2024-10-05' WHERE CDLOTEITEM = :F"), {{S("F"), fase}});
        }) << 4 << S("data de implante da próxima fase do lote é diferente") << QString();
        QTest::newRow("sem implante precoce na fase") << TPreparoVazia([](tst_ProximaFaseDG&) {}) << 4
                                                       << S("não foi executada esta fase") << QString();
        QTest::newRow("prenhe: a opção não age") << TPreparoVazia(precoce) << 1 << QString() << QString();
    }
    void verificaImplantePrecoce()
    {
        QFETCH(TPreparoVazia, preparo);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, plano);
        preparo(*this);
        ServicoMensagensRoteirizado mensagens;
        const TChecagemVaziaDG r =
            ProximaFaseDG::VerificaOpcoes(C(), Contexto(), Vaca(1), codigo, {}, {}, true);
        QCOMPARE(r.Valido, mensagem.isEmpty());
        if (mensagem.isEmpty()) {
            QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(u'|')));
        } else {
            QCOMPARE(mensagens.Textos().size(), 1);
            QVERIFY2(mensagens.Textos().first().contains(mensagem), qPrintable(mensagens.Textos().first()));
        }
        QStringList feito;
        if (r.Plano.CriaFase)
            feito << S("cria");
        if (r.Plano.Associa)
            feito << S("associa");
        QCOMPARE(feito.join(u' '), plano);
    }

    // The phase made from the early-implant model: the steps' days counted from the early
    // implant, 12 to the IATF and the removal two days before it when the model has no
    // offsets; the model's products, or the phase's implant product.
    void criaFaseImplantePrecoce_data()
    {
        QTest::addColumn<QString>("modelo");  // the UPDATE of MODELO 12's columns, or empty
        QTest::addColumn<QString>("esperado");
        QTest::newRow("modelo sem dias") << QString()
                                         << S("2|14.10.2024|12.10.2024|||1|2|2024-10-02|1");
        QTest::newRow("modelo com dias e produtos")
            << S("IATFDMAIS = 10, RETIRADADMAIS = 8, CDPRODUTOIMPLANTE = 2, CDPRODUTOLUTEOLISE1 = 3, LUTEOLISE1DMAIS = 7")
            << S("2|12.10.2024|10.10.2024|09.10.2024|3|2|2|2024-10-02|1");
    }
    void criaFaseImplantePrecoce()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, esperado);
        ImplantePrecoce(1);
        if (!modelo.isEmpty())
            C().Executa(S("UPDATE MODELO SET ") + modelo + S(" WHERE CDMODELO = 12"));
        const int fase = ProximaFaseDG::CriaFaseImplantePrecoce(C(), Iatf(1));
        const QString produtoA1 = Um(C(), QStringLiteral("SELECT CDPRODUTOIMPLANTE FROM LOTEITEM WHERE CDLOTEITEM = %1")
                                              .arg(m_fase.faseA1));
        QSqlQuery q = C().Consulta(S("SELECT ORDEM, DTIATF, DTRETIRADA, DTLUTEOLISE1, CDPRODUTOLUTEOLISE1, CDPRODUTOIMPLANTE, "
                                     "USOIMPLANTE, DTIMPLANTE, CDLOTE FROM LOTEITEM WHERE CDLOTEITEM = :F"),
                                   {{S("F"), fase}});
        QVERIFY(q.next());
        const auto data = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toDate().toString(S("dd.MM.yyyy")); };
        const QString linha = QStringList{q.value(0).toString(), data(1), data(2), data(3),
                                          q.value(4).isNull() ? QString() : q.value(4).toString(),
                                          q.value(5).toString(), q.value(6).toString(),
                                          q.value(7).toDate().toString(Qt::ISODate),
                                          QString::number(int(q.value(8).toInt() == m_fase.loteA))}
                                  .join(u'|');
        QString e = esperado;
        if (modelo.isEmpty())
            e.replace(S("|1|2|2024"), S("|") + produtoA1 + S("|2|2024"));
        QCOMPARE(linha, e);
    }

    // The cow's row in the next phase: after its last cow, the phase's category and
    // situation, her early implant's use, the cyclicity of "C" and "A"; a second time
    // nothing is written and the user is told.
    void associaMatriz()
    {
        ImplantePrecoce(1);
        ImplantePrecoce(2);
        const TIatf iatf = Iatf(1);
        ProximaFaseDG::CriaFaseImplantePrecoce(C(), iatf);
        const TRecDadosLoteItem proxima = RetornaLoteItemPorOrdem(C(), iatf, true);
        QVERIFY(proxima.cdLoteItem > 0);
        TDiagnostico d;
        d.CdAnimal = Vaca(1);
        d.CdDiagnosticoAtual = 5;
        d.UsoImplantePrecoce = S("2");
        ServicoMensagensRoteirizado mensagens;
        QVERIFY(ProximaFaseDG::AssociaMatrizImplantePrecoce(C(), d, proxima));
        d.CdAnimal = Vaca(2);
        d.CdDiagnosticoAtual = 6;
        QVERIFY(ProximaFaseDG::AssociaMatrizImplantePrecoce(C(), d, proxima));
        QVERIFY(mensagens.Textos().isEmpty());
        QCOMPARE(LinhasDaConsulta(C(), QStringLiteral("SELECT CDANIMAL, ORDEM, USOIMPLANTE, CICLICIDADE, REPLICADOPARAPROXIMAIATF "
                                                     "FROM LOTEANIMAL WHERE CDLOTEITEM = %1 ORDER BY ORDEM")
                                          .arg(proxima.cdLoteItem)),
                 (QStringList{QStringLiteral("%1|1|2|S|0").arg(Vaca(1)), QStringLiteral("%1|2|2|N|0").arg(Vaca(2))}));
        QVERIFY(!ProximaFaseDG::AssociaMatrizImplantePrecoce(C(), d, proxima));
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY(mensagens.Textos().first().contains(S("já se encontra associada")));
        QCOMPARE(Um(C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(proxima.cdLoteItem)),
                 S("2"));
    }

    // The next-phase fields of the ticked steps, with every configurable field mandatory:
    // the implant's responsible, hour and use, the removal's responsible and status, and
    // no step without the implant.
    void camposObrigatoriosFase_data()
    {
        QTest::addColumn<int>("manejos");   // bits of TTipoManejoSet
        QTest::addColumn<QString>("campos"); // filled: "resp hora uso respret status"
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("foco");
        using F = TEnumCampoProximaFaseDG;
        using M = TEnumTipoManejo;
        const int implante = TTipoManejoSet{M::tmImplante}.Bits();
        const int implanteRetirada = TTipoManejoSet{M::tmImplante, M::tmRetirada}.Bits();
        QTest::newRow("implante completo") << implante << S("resp hora uso") << QString() << int(F::Nenhum);
        QTest::newRow("implante sem responsável") << implante << S("hora uso") << S("MSG225") << int(F::RespImplante);
        QTest::newRow("implante sem hora") << implante << S("resp uso") << S("MSG225") << int(F::HoraImplante);
        QTest::newRow("retirada sem status") << implanteRetirada << S("resp hora uso respret") << S("MSG225")
                                             << int(F::StatusRetirada);
        QTest::newRow("retirada completa") << implanteRetirada << S("resp hora uso respret status") << QString()
                                           << int(F::Nenhum);
        QTest::newRow("luteólise sem implante") << int(TTipoManejoSet{M::tmLuteolise1}.Bits()) << QString() << S("MSG226")
                                                << int(F::Nenhum);
    }
    void camposObrigatoriosFase()
    {
        QFETCH(int, manejos);
        QFETCH(QString, campos);
        QFETCH(QString, mensagem);
        QFETCH(int, foco);
        const TMapaCamposFaseDG mapa = ProximaFaseDG::CarregaMapaCamposObrigatoriosPorFase([](int, const QString&) { return true; });
        QVERIFY(!mapa[int(TEnumTipoManejo::tmImplante)].Obrigatorio(S("USOIMPLANTE")));
        TPainelProximaFaseDG p;
        p.Criar = true;
        p.Manejos = TTipoManejoSet::DeBits(quint16(manejos));
        const QStringList preenchidos = campos.split(u' ', Qt::SkipEmptyParts);
        p.CdResponsavelImplante = preenchidos.contains(S("resp")) ? 2 : 0;
        p.HoraImplante = preenchidos.contains(S("hora")) ? S("08:00") : QString();
        p.UsoImplante = preenchidos.contains(S("uso")) ? S("1") : QString();
        p.CdResponsavelRetirada = preenchidos.contains(S("respret")) ? 3 : 0;
        p.StatusRetirada = preenchidos.contains(S("status")) ? 0 : -1;
        ServicoMensagensRoteirizado mensagens;
        const TChecagemVaziaDG r = ProximaFaseDG::ValidaCamposObrigatoriosFase(p, mapa);
        QCOMPARE(r.Valido, mensagem.isEmpty());
        QCOMPARE(int(r.Foco), foco);
        QCOMPARE(mensagens.Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        p.Criar = false;
        QVERIFY(ProximaFaseDG::ValidaCamposObrigatoriosFase(p, mapa).Valido);
    }
};

QTEST_GUILESS_MAIN(tst_ProximaFaseDG)
#include "tst_ProximaFaseDG.moc"
