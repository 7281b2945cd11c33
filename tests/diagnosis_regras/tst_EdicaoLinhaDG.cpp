// A diagnosis changed in its grid row, without a widget, on the synthetic phase whose three
// rounds hold every kind of row: each editable cell, the checks that refuse a value (the
// database checked to be unchanged, the refused value kept on the row, marked, and never
// written by the save of another cell), a save that fails, and a row that cannot be edited.
//
// The phase's bull release is set to 12/09/2024 (IATF 02/09/2024), so that the round-1
// repasse pregnancies (20 days on 02/10/2024) lie exactly at the release.

#include "core/dataset/TCheckList.h"
#include "diagnosis/regras/EdicaoLinhaDG.h"
#include "diagnosis/regras/ListagemDG.h"
#include "diagnosis/regras/TLinhasDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/RodadaDGTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

namespace {

using C = TEnumColunaDG;
using D = EdicaoLinhaDG::TEnumDesfechoEdicaoDG;

QString S(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

Q_DECLARE_METATYPE(C)
Q_DECLARE_METATYPE(D)

class tst_EdicaoLinhaDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    Conexao& Banco() { return m_banco->C(); }

    struct TRodada : TRodadaDGTeste {
        EdicaoLinhaDG::TContextoEdicaoDG ctx;
    };
    std::unique_ptr<TRodada> Carrega(TEnumOrdemDiagnostico rodada)
    {
        auto r = std::make_unique<TRodada>();
        r->Le(Banco(), m_fase.faseA1, rodada);
        r->ctx.Entrada = r->TRodadaDGTeste::ctx;
        r->ctx.DataLiberacaoTouroFase = r->listagem.Lote.DtLiberacaoTouroIatf;
        return r;
    }
    // The cow's diagnosis of the round in A1: code|days|score|note|responsible|cyclicity|origin.
    QString Diagnostico(int numero, int rodada)
    {
        return Um(Banco(), S("SELECT DA.CDDIAGNOSTICO || '|' || COALESCE(DA.DIASGESTACAO, '') || '|' || "
                             "COALESCE(DA.ESCOREATUAL, '') || '|' || COALESCE(DA.OBSERVACAO, '') || '|' || "
                             "COALESCE(DA.CDRESPONSAVELDIAGNOSTICO, '') || '|' || COALESCE(DA.CICLICIDADE, '') || '|' || "
                             "COALESCE(DA.ORIGEMPRENHEZ, '') FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                             "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                             "ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = %1 AND LA.CDANIMAL = %2 "
                             "AND DA.NUMERODG = %3")
                                   .arg(m_fase.faseA1)
                                   .arg(m_fase.Vaca(numero))
                                   .arg(rodada));
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(Banco());
        Banco().Executa(S("UPDATE LOTEITEM SET DTLIBERACAOTOUROIATF = '2024-09-12' WHERE CDLOTEITEM = :F"),
                        {{S("F"), m_fase.faseA1}});
        Banco().Executa(S("INSERT INTO IACONVENCIONAL (CDIACONVENCIONAL, CDANIMAL, CDESTACAO, DTIA) "
                          "VALUES (GEN_ID(GEN_IACONVENCIONAL, 1), :A, :E, '2024-09-07')"),
                        {{S("A"), m_fase.Vaca(44)}, {S("E"), m_fase.fazenda.estacao}});
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Each editable cell of a round-1 row, with the questions it asks and what is stored
    // afterwards; refusals store nothing.
    void editaCelula_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<C>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QList<int>>("respostas");  // 1 Yes, 0 No, in order
        QTest::addColumn<D>("desfecho");
        QTest::addColumn<QStringList>("mensagens");  // the start of each text shown
        QTest::addColumn<QString>("gravado");        // Diagnostico(numero, 1) afterwards

        QTest::newRow("vazia para ciclando") << 71 << C::DescDiagAtual << QVariant(5) << QList<int>{} << D::Gravado
                                            << QStringList{} << S("5|0|||2|NI|");
        QTest::newRow("prenhe para vazia") << 21 << C::DescDiagAtual << QVariant(4) << QList<int>{} << D::Gravado
                                          << QStringList{} << S("4|0|||2|NI|");
        // No days given: those since the IATF, and the IATF as the origin. A stored
        // cyclicity left empty is written as "NI", the days of an empty diagnosis as 0.
        QTest::newRow("vazia para prenhe") << 72 << C::DescDiagAtual << QVariant(1) << QList<int>{} << D::Gravado
                                          << QStringList{} << S("1|30|||2|NI|0");
        QTest::newRow("dias iguais aos da IATF") << 47 << C::DiasGestacao << QVariant(S("30")) << QList<int>{}
                                                 << D::Gravado << QStringList{} << S("1|30|||2|NI|0");
        QTest::newRow("mais dias que desde a IATF") << 22 << C::DiasGestacao << QVariant(S("31")) << QList<int>{}
                                                    << D::Recusado << QStringList{S("MSG138")} << S("1|30|||2||0");
        QTest::newRow("repasse confirmado") << 42 << C::DiasGestacao << QVariant(S("15")) << QList<int>{1}
                                            << D::Gravado << QStringList{S("MSG139")} << S("1|15|||2|NI|1");
        QTest::newRow("repasse negado") << 43 << C::DiasGestacao << QVariant(S("15")) << QList<int>{0}
                                        << D::Recusado << QStringList{S("MSG139")} << S("1|20|||2||1");
        // Fewer days than since the IATF: the writer keeps the pregnancy as repasse.
        QTest::newRow("IA convencional exata") << 44 << C::DiasGestacao << QVariant(S("25")) << QList<int>{}
                                               << D::Gravado << QStringList{} << S("1|25|||2|NI|1");
        QTest::newRow("sem IA convencional") << 45 << C::DiasGestacao << QVariant(S("25")) << QList<int>{}
                                             << D::Recusado << QStringList{S("MSG140")} << S("1|20|||2||1");
        QTest::newRow("escore") << 73 << C::EscoreDG << QVariant(S("2,5")) << QList<int>{} << D::Gravado
                                << QStringList{} << S("4|0|2.50||2|NI|");
        QTest::newRow("observação") << 74 << C::Observacao << QVariant(S("Revisar")) << QList<int>{} << D::Gravado
                                    << QStringList{} << S("4|0||Revisar|2|NI|");
        QTest::newRow("responsável") << 75 << C::DescResponsavel << QVariant(3) << QList<int>{} << D::Gravado
                                     << QStringList{} << S("4|0|||3|NI|");
        QTest::newRow("ciclicidade") << 76 << C::CiclicidadeGrid << QVariant(1) << QList<int>{} << D::Gravado
                                     << QStringList{} << S("4|0|||2|N|");
        // Cow 5 has diagnoses in rounds 2 and 3: round 1 is changed only after they go.
        QTest::newRow("diagnóstico posterior") << 5 << C::DescDiagAtual << QVariant(4) << QList<int>{} << D::Recusado
                                               << QStringList{S("")} << S("1|30|||2||0");
        QTest::newRow("limpo com diagnóstico posterior") << 6 << C::DescDiagAtual << QVariant(0) << QList<int>{}
                                                         << D::Recusado << QStringList{S("MSG157")} << S("1|30|||2||0");
    }
    void editaCelula()
    {
        QFETCH(int, numero);
        QFETCH(C, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QList<int>, respostas);
        QFETCH(D, desfecho);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, gravado);
        ServicoMensagensRoteirizado servico;
        for (int r : respostas)
            servico.RespondeMensagem(r ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        auto rodada = Carrega(TEnumOrdemDiagnostico::DG1);
        const int i = rodada->Linha(numero);
        QVERIFY(i >= 0);
        TLinhaDG& l = rodada->linhas.Linha(i);
        const TLinhaDG antes = l;
        const auto r = EdicaoLinhaDG::EditaCelula(Banco(), rodada->ctx, l, coluna, valor, rodada->checkList);
        QCOMPARE(r.Desfecho, desfecho);
        QCOMPARE(servico.Textos().size(), mensagens.size());
        for (int m = 0; m < mensagens.size(); ++m)
            QVERIFY2(servico.Textos()[m].startsWith(mensagens[m]), qPrintable(servico.Textos()[m]));
        QCOMPARE(Diagnostico(numero, 1), gravado);
        if (desfecho == D::Recusado) {
            // The refused value is kept on the row, marked; the row's fields are as saved.
            QCOMPARE(l.ColunaRecusada, int(coluna));
            QVERIFY(!l.MotivoRecusa.isEmpty());
            QCOMPARE(l.CdDiagnostico, antes.CdDiagnostico);
            QCOMPARE(l.DiasGestacao, antes.DiasGestacao);
            QCOMPARE(l.DiasGestacaoOld, antes.DiasGestacaoOld);
        } else {
            QCOMPARE(l.ColunaRecusada, -1);
            QVERIFY(!EdicaoLinhaDG::LinhaDGAlterada(l));
        }
    }

    // A refused number of days stays on its row but the save of another cell of the row
    // writes the days last saved; the value typed again in its cell clears the mark.
    void recusaNaoGravadaPorOutraCelula()
    {
        ServicoMensagensRoteirizado servico;
        auto rodada = Carrega(TEnumOrdemDiagnostico::DG1);
        TLinhaDG& l = rodada->linhas.Linha(rodada->Linha(23));
        auto r = EdicaoLinhaDG::EditaCelula(Banco(), rodada->ctx, l, C::DiasGestacao, S("35"), rodada->checkList);
        QCOMPARE(r.Desfecho, D::Recusado);
        QCOMPARE(l.ValorRecusado, S("35"));
        r = EdicaoLinhaDG::EditaCelula(Banco(), rodada->ctx, l, C::Observacao, S("Confere"), rodada->checkList);
        QCOMPARE(r.Desfecho, D::Gravado);
        QCOMPARE(Diagnostico(23, 1), S("1|30||Confere|2|NI|0"));
        QCOMPARE(l.ColunaRecusada, int(C::DiasGestacao));
        r = EdicaoLinhaDG::EditaCelula(Banco(), rodada->ctx, l, C::DiasGestacao, S("30"), rodada->checkList);
        QCOMPARE(r.Desfecho, D::Inalterado);
        QCOMPARE(l.ColunaRecusada, -1);
    }

    // A save the database refuses is raised; the row keeps what was saved and shows the
    // value marked with the database's message.
    void falhaNaGravacao()
    {
        ServicoMensagensRoteirizado servico;
        auto rodada = Carrega(TEnumOrdemDiagnostico::DG1);
        TLinhaDG& l = rodada->linhas.Linha(rodada->Linha(77));
        const QString longa(700, QLatin1Char('x'));
        QVERIFY_THROWS_EXCEPTION(std::exception, EdicaoLinhaDG::EditaCelula(Banco(), rodada->ctx, l, C::Observacao,
                                                                            longa, rodada->checkList));
        QVERIFY(!Banco().EmTransacao());
        QCOMPARE(l.Observacao, QString());
        QCOMPARE(l.ColunaRecusada, int(C::Observacao));
        QVERIFY(!l.MotivoRecusa.isEmpty());
        QCOMPARE(Diagnostico(77, 1), S("4||||2||0"));
    }

    // The number typed into a line added blank, without a screen: the cow of the farm
    // confirmed fills it, another number typed replaces her, a refusal or an empty number
    // leave it blank; the number of a row of the listing cannot be typed over.
    void numeroDigitado()
    {
        ServicoMensagensRoteirizado servico;
        auto rodada = Carrega(TEnumOrdemDiagnostico::DG1);
        TLinhaDG branca;
        branca.CdLoteItemDiagnosticoAnimal = rodada->linhas.NovaChaveTemporaria();
        branca.AdicionadaEmBranco = true;
        const int i = rodada->linhas.Acrescenta(branca);
        const TLinhaDG& l = rodada->linhas.Linha(i);
        const auto digita = [&](const char* numero) {
            return EdicaoLinhaDG::EditaNumero(Banco(), rodada->ctx.Entrada, rodada->linhas, i, S(numero), {}).Desfecho;
        };
        QVERIFY(EdicaoLinhaDG::CelulaEditavel(l, C::Numero));
        QVERIFY(!EdicaoLinhaDG::CelulaEditavel(l, C::DescDiagAtual));
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        QCOMPARE(digita("250"), D::Preenchido);
        QCOMPARE(l.CdAnimal, m_fase.Vaca(250));
        QCOMPARE(l.DtIatfAnimal, m_fase.iatfB1);
        QVERIFY(EdicaoLinhaDG::CelulaEditavel(l, C::DescDiagAtual));
        QVERIFY(!EdicaoLinhaDG::LinhaDGAlterada(l));
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        QCOMPARE(digita("252"), D::Preenchido);
        QCOMPARE(l.CdAnimal, m_fase.Vaca(252));
        QCOMPARE(l.Numero, S("252"));
        servico.RespondeMensagem(TBotaoMensagem::Nao);
        QCOMPARE(digita("253"), D::Recusado);
        QCOMPARE(l.CdAnimal, 0);
        QVERIFY(l.Numero.isEmpty());
        QVERIFY(l.AdicionadaEmBranco && l.CdLoteItemDiagnosticoAnimal == branca.CdLoteItemDiagnosticoAnimal);
        servico.RespondeMensagem(TBotaoMensagem::Sim);
        QCOMPARE(digita("254"), D::Preenchido);
        QCOMPARE(digita(""), D::Preenchido);
        QCOMPARE(l.CdAnimal, 0);
        QCOMPARE(servico.Textos().size(), 4);
        // A cow of the listing without a diagnosis keeps her number.
        const int outra = rodada->Linha(150);
        QVERIFY(rodada->linhas.Linha(outra).CdLoteItemDiagnosticoAnimal < 0);
        QVERIFY(!EdicaoLinhaDG::CelulaEditavel(rodada->linhas.Linha(outra), C::Numero));
        QCOMPARE(EdicaoLinhaDG::EditaNumero(Banco(), rodada->ctx.Entrada, rodada->linhas, outra, S("251"), {}).Desfecho,
                 D::Inalterado);
        QCOMPARE(rodada->linhas.Linha(outra).Numero, S("150"));
        QCOMPARE(servico.Textos().size(), 4);
    }

    // A cow of the phase diagnosed in another batch is changed there; a row without a cow
    // has nothing to change yet.
    void linhasNaoEditaveis()
    {
        auto rodada = Carrega(TEnumOrdemDiagnostico::DG1);
        const TLinhaDG& outroLote = rodada->linhas.Linha(rodada->Linha(102));
        QVERIFY(outroLote.VacaDoLoteDiagEmOutroLote);
        QVERIFY(!EdicaoLinhaDG::CelulaEditavel(outroLote, C::DescDiagAtual));
        QVERIFY(EdicaoLinhaDG::CelulaEditavel(rodada->linhas.Linha(rodada->Linha(30)), C::DescDiagAtual));
        QVERIFY(!EdicaoLinhaDG::CelulaEditavel(TLinhaDG{}, C::Observacao));
        QVERIFY(!EdicaoLinhaDG::CelulaEditavel(rodada->linhas.Linha(rodada->Linha(30)), C::DtDiagnostico));
    }
};

QTEST_GUILESS_MAIN(tst_EdicaoLinhaDG)
#include "tst_EdicaoLinhaDG.moc"
