// The collective change of diagnoses without any widget: the checks of each record with
// its new values (a table of plain records: which questions are asked, what each answer
// requests, the refusals), one refusal refusing all, the ticked rows taken (rows without a
// diagnosis left out, a later movement refusing), and on the synthetic phase of
// FaseDiagnosticosVariados (A1, round 1 on 02/10/2024) the change of code, days and
// responsible on 40 cows: refused by one cow, rolled back by a failing save, and saved.

#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "diagnosis/regras/AlteracaoColetivaDG.h"
#include "diagnosis/regras/EdicaoLinhaDG.h"
#include "diagnosis/regras/ListagemDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

using namespace AlteracaoColetivaDG;

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// A cow inseminated on 02/09/2024, the bull released on 14/09, diagnosed on 01/11 (60 days
// after the IATF, 48 after the release), her previous diagnosis on 02/10 (30 days).
TDiagnostico Registro(int codigo, int dias, int anterior, int diasAnterior, const QDate& dataAnterior, bool touro)
{
    TDiagnostico d;
    d.NumeroMatriz = S("7");
    d.CdAnimal = 7;
    d.CdDiagnosticoAnimal = 70;
    d.CdReprodutor = touro ? 1 : 0;
    d.DataIATF = QDate(2024, 9, 2);
    d.DataLibTouro = QDate(2024, 9, 14);
    d.DataDiagnosticoAtual = QDate(2024, 11, 1);
    d.DataDiagnosticoAnterior = dataAnterior;
    d.CdDiagnosticoAtual = codigo;
    d.DiasGestacao = dias;
    d.CdDiagnosticoAnterior = anterior;
    d.DiasGestacaoAnterior = diasAnterior;
    return d;
}

void Responde(ServicoMensagensRoteirizado& servico, const QString& respostas)
{
    for (const QChar r : respostas)
        servico.RespondeMensagem(r == u'S' ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
}

// The keys of the messages shown, joined by '|' (a text without a key: its beginning).
QString Chaves(const ServicoMensagensRoteirizado& servico)
{
    QStringList r;
    for (const QString& t : servico.Textos())
        r << (t.startsWith(S("MSG")) ? t.left(6) : t.left(20));
    return r.join(u'|');
}

} // namespace

class tst_AlteracaoColetivaDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    TListagemDG m_listagem;
    int m_responsavel = 0;  // a person responsible for diagnoses other than the fixture's (2)

    Conexao& C() { return m_banco->C(); }

    TContextoEntradaDG ContextoEntrada() const
    {
        TContextoEntradaDG ctx;
        ctx.CdLoteItem = m_fase.faseA1;
        ctx.CdLote = m_fase.loteA;
        ctx.CdEstacao = m_fase.fazenda.estacao;
        ctx.Rodada = TEnumOrdemDiagnostico::DG1;
        ctx.DataRodada = m_fase.datas[0];
        ctx.PossuiCabecalho = m_listagem.Cabecalho.Existe;
        ctx.CdLoteItemDiagnostico = m_listagem.Cabecalho.CdLoteItemDiagnostico;
        ctx.DataCabecalho = m_listagem.Cabecalho.DtDiagnostico;
        ctx.CabecalhoGravado = m_listagem.Cabecalho.Gravado;
        return ctx;
    }
    TContextoGravacaoDG ContextoGravacao() const { return GravacaoDiagnostico::ContextoDaEntrada(ContextoEntrada()); }
    // The rows of round 1 as the screen loads them, the cows of `numeros` ticked.
    void Marca(TLinhasDG& linhas, TCheckList& checkList, const QList<int>& numeros)
    {
        linhas.Carrega(ListagemDG::Carrega(C(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1).Linhas);
        for (const TLinhaDG& l : linhas.Linhas()) {
            TCheck* item = checkList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal));
            item->SetChecked(numeros.contains(l.Numero.toInt()));
        }
    }
    static QList<int> Faixa(int de, int ate)
    {
        QList<int> r;
        for (int n = de; n <= ate; ++n)
            r << n;
        return r;
    }
    // The round-1 diagnoses of A1 as text, for "nothing changed".
    QStringList DiagnosticosRodada1()
    {
        return LinhasDaConsulta(C(), S("SELECT DA.CDDIAGNOSTICOANIMAL, DA.CDDIAGNOSTICO, DA.DIASGESTACAO, "
                                       "DA.ORIGEMPRENHEZ, DA.CDRESPONSAVELDIAGNOSTICO FROM DIAGNOSTICOANIMAL DA "
                                       "WHERE DA.NUMERODG = 1 ORDER BY 1"));
    }
    static TEscolhasDG CodigoDiasResponsavel(int responsavel)
    {
        TEscolhasDG e;
        e.CdDiagnostico = 2;
        e.DiasGestacao = 30;
        e.CdResponsavel = responsavel;
        return e;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(C());
        m_listagem = ListagemDG::Carrega(C(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1);
        for (const auto& [cdPessoa, nome] : m_listagem.Listas.Responsaveis)
            if (cdPessoa != 2) {
                m_responsavel = cdPessoa;
                break;
            }
        QVERIFY(m_responsavel > 0);
    }
    void cleanupTestCase() { m_banco.reset(); }

    void aplica_data()
    {
        QTest::addColumn<int>("touro");
        QTest::addColumn<int>("codigo");         // the record's
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("anterior");       // her previous code
        QTest::addColumn<int>("diasAnterior");
        QTest::addColumn<QDate>("dataAnterior");
        QTest::addColumn<int>("novoCodigo");     // 0: the item not chosen
        QTest::addColumn<int>("novosDias");      // -1: the item not chosen
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<QString>("mensagens");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("pedido");     // "altera", "negativa", ""
        QTest::addColumn<int>("diasFinais");
        const QDate depois(2024, 10, 2), antes(2024, 8, 20);
        // Empty before, now pregnant with the days since the IATF: change the previous one?
        QTest::newRow("vazia antes, dias da IATF, Sim")
            << 1 << 4 << 0 << 4 << 0 << depois << 1 << 60 << S("S") << S("MSG142") << true << S("altera") << 60;
        QTest::newRow("vazia antes, dias da IATF, Não")
            << 1 << 4 << 0 << 4 << 0 << depois << 1 << 60 << S("N") << S("MSG142") << false << QString() << 0;
        QTest::newRow("vazia antes, dias contados da IATF")
            << 1 << 4 << 0 << 4 << 0 << depois << 1 << -1 << S("S") << S("MSG142") << true << S("altera") << 60;
        // Other days than since the IATF say nothing of the IATF: no MSG142, the repasse
        // question instead.
        QTest::newRow("vazia antes, outros dias")
            << 1 << 4 << 0 << 4 << 0 << depois << 1 << 40 << S("S") << S("MSG139") << true << QString() << 40;
        // A previous diagnosis before this IATF belongs to another service.
        QTest::newRow("vazia antes da IATF")
            << 1 << 4 << 0 << 4 << 0 << antes << 1 << 60 << QString() << QString() << true << QString() << 60;
        // A positive previous diagnosis contradicted by the new days (30 days between the
        // diagnoses, fewer than 40): make it empty?
        QTest::newRow("prenhe antes, contrariada pelos novos dias")
            << 1 << 1 << 60 << 1 << 30 << depois << 0 << 40 << S("SS") << S("MSG156|MSG139") << true << S("negativa")
            << 40;
        // The old 40 days would contradict it, the new 25 do not.
        QTest::newRow("prenhe antes, os novos dias decidem")
            << 1 << 1 << 40 << 1 << 30 << depois << 0 << 25 << S("S") << S("MSG139") << true << QString() << 25;
        QTest::newRow("prenhe antes, Não") << 1 << 1 << 60 << 1 << 30 << depois << 0 << 40 << S("N") << S("MSG156")
                                           << false << QString() << 0;
        QTest::newRow("mais dias que desde a IATF")
            << 1 << 1 << 60 << 0 << 0 << QDate() << 0 << 61 << QString() << S("MSG138") << false << QString() << 0;
        QTest::newRow("mais dias que desde a liberação")
            << 1 << 1 << 60 << 0 << 0 << QDate() << 0 << 50 << S("S") << S("MSG140") << true << QString() << 50;
        QTest::newRow("repasse recusado") << 1 << 1 << 60 << 0 << 0 << QDate() << 0 << 45 << S("N") << S("MSG139")
                                          << false << QString() << 0;
        QTest::newRow("sem touro e sem dias")
            << 0 << 4 << 0 << 0 << 0 << QDate() << 1 << -1 << QString() << S("MSG141") << false << QString() << 0;
        QTest::newRow("sem touro, com dias")
            << 0 << 4 << 0 << 0 << 0 << QDate() << 1 << 45 << QString() << QString() << true << QString() << 45;
        QTest::newRow("vazia agora: sem dias")
            << 1 << 1 << 60 << 0 << 0 << QDate() << 4 << -1 << QString() << QString() << true << QString() << 0;
        QTest::newRow("nada de gestação escolhido")
            << 1 << 1 << 60 << 4 << 0 << depois << 0 << -1 << S("S") << S("MSG142") << true << S("altera") << 60;
    }
    void aplica()
    {
        QFETCH(int, touro);
        QFETCH(int, codigo);
        QFETCH(int, dias);
        QFETCH(int, anterior);
        QFETCH(int, diasAnterior);
        QFETCH(QDate, dataAnterior);
        QFETCH(int, novoCodigo);
        QFETCH(int, novosDias);
        QFETCH(QString, respostas);
        QFETCH(QString, mensagens);
        QFETCH(bool, valido);
        QFETCH(QString, pedido);
        QFETCH(int, diasFinais);
        ServicoMensagensRoteirizado servico;
        Responde(servico, respostas);
        TEscolhasDG e;
        if (novoCodigo > 0)
            e.CdDiagnostico = novoCodigo;
        if (novosDias >= 0)
            e.DiasGestacao = novosDias;
        e.Observacao = S("revisada");
        const TDiagnostico d = Registro(codigo, dias, anterior, diasAnterior, dataAnterior, touro != 0);
        const auto r = Aplica(e, {d});
        QCOMPARE(Chaves(servico), mensagens);
        QCOMPARE(bool(r), valido);
        if (!r)
            return;
        const TDiagnosticoAlterado& a = r->first();
        QCOMPARE(a.Diagnostico.CdDiagnosticoAtual, novoCodigo > 0 ? novoCodigo : codigo);
        QCOMPARE(a.Diagnostico.DiasGestacao, diasFinais);
        QCOMPARE(a.Diagnostico.Observacao, S("revisada"));
        QCOMPARE(a.Pedidos.Altera, pedido == S("altera"));
        QCOMPARE(a.Pedidos.Negativa, pedido == S("negativa"));
        QCOMPARE(a.GestacaoAlterada, a.Diagnostico.CdDiagnosticoAtual != codigo || diasFinais != dias);
    }

    // One refusal refuses all: the cows after it are not looked at.
    void umaRecusaRecusaTodas()
    {
        ServicoMensagensRoteirizado servico;
        TEscolhasDG e;
        e.CdDiagnostico = 1;
        const QList<TDiagnostico> lista{Registro(4, 0, 0, 0, {}, true), Registro(4, 0, 0, 0, {}, false),
                                        Registro(4, 0, 0, 0, {}, false)};
        QVERIFY(!Aplica(e, lista));
        QCOMPARE(servico.Textos(), QStringList{S("MSG141")});
        // Nothing chosen: every record as it was.
        const auto r = Aplica(TEscolhasDG(), lista);
        QVERIFY(r);
        QCOMPARE(r->size(), 3);
        QCOMPARE(r->at(1).Diagnostico.CdDiagnosticoAtual, 4);
        QVERIFY(!r->at(1).GestacaoAlterada);
    }

    // The ticked rows taken: those without a diagnosis of the round left out; one cow with
    // a later diagnosis refuses the whole change.
    void selecionados_data()
    {
        QTest::addColumn<QList<int>>("marcadas");
        QTest::addColumn<QList<int>>("tomadas");   // empty: refused
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem diagnóstico fora") << QList<int>{111, 21, 112} << QList<int>{21} << QString();
        QTest::newRow("nenhuma com diagnóstico") << QList<int>{111, 112} << QList<int>{} << S("MSG3");
        QTest::newRow("diagnóstico posterior") << QList<int>{21, 5} << QList<int>{}
                                               << S("Existem movimentos reprodutivos para o animal 5");
    }
    void selecionados()
    {
        QFETCH(QList<int>, marcadas);
        QFETCH(QList<int>, tomadas);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado servico;
        TLinhasDG linhas;
        TCheckList checkList;
        Marca(linhas, checkList, marcadas);
        const auto r = DiagnosticosSelecionados(C(), ContextoEntrada(), linhas, checkList);
        QCOMPARE(servico.Textos().size(), mensagem.isEmpty() ? 0 : 1);
        if (!mensagem.isEmpty())
            QVERIFY2(servico.Textos().first().startsWith(mensagem), qPrintable(servico.Textos().first()));
        QCOMPARE(bool(r), mensagem != S("Existem movimentos reprodutivos para o animal 5"));
        QList<int> numeros;
        for (const TDiagnostico& d : r.value_or(QList<TDiagnostico>()))
            numeros << d.NumeroMatriz.toInt();
        QCOMPARE(numeros, tomadas);
    }

    // Code, days and responsible on 40 cows, one of which (201, inseminated a week later in
    // B1) would have more days of gestation than since her IATF: nothing is answered.
    void quarentaVacasUmaRecusada()
    {
        ServicoMensagensRoteirizado servico;
        TLinhasDG linhas;
        TCheckList checkList;
        QList<int> marcadas = Faixa(21, 59);
        marcadas << 201;
        Marca(linhas, checkList, marcadas);
        const auto diagnosticos = DiagnosticosSelecionados(C(), ContextoEntrada(), linhas, checkList);
        QVERIFY(diagnosticos);
        QCOMPARE(diagnosticos->size(), 40);
        QVERIFY(!Aplica(CodigoDiasResponsavel(m_responsavel), *diagnosticos));
        QCOMPARE(servico.Textos(), QStringList{S("MSG138")});
    }

    // A save that fails on the last cow leaves every diagnosis as it was.
    void falhaDesfazTudo()
    {
        ServicoMensagensRoteirizado servico;
        TLinhasDG linhas;
        TCheckList checkList;
        Marca(linhas, checkList, Faixa(21, 60));
        const auto diagnosticos = DiagnosticosSelecionados(C(), ContextoEntrada(), linhas, checkList);
        QVERIFY(diagnosticos);
        auto alterados = Aplica(CodigoDiasResponsavel(m_responsavel), *diagnosticos);
        QVERIFY(alterados);
        alterados->last().Diagnostico.CdReponsavelDiagnostico = 999999;   // no such person
        const QStringList antes = DiagnosticosRodada1();
        QVERIFY_THROWS_EXCEPTION(std::exception, Grava(C(), ContextoGravacao(), *alterados));
        QVERIFY(!C().EmTransacao());
        QCOMPARE(DiagnosticosRodada1(), antes);
    }

    // The origin of a pregnancy stays as stored while the code and the days stay: two
    // animals without origin of a synthetic phase (no IATF of theirs), pregnant of the IATF
    // and of the bull, listed on the round (SO1-2, without a breed composition, is not);
    // only their responsible changes.
    void origemDaPrenhezMantida()
    {
        FazendaTeste::Banco banco;
        Conexao& c = banco.C();
        FazendaSintetica::TParametros p;
        p.animais = 60;
        p.lotes = 1;
        p.fasesPorLote = 1;
        p.vacasPorFase = 60;
        p.tresRodadas = true;
        const int fase = FazendaSintetica::Constroi(c, p).fases.first();
        const TListagemDG listagem = ListagemDG::Carrega(c, fase, TEnumOrdemDiagnostico::DG1);
        TContextoEntradaDG entrada;
        entrada.CdLoteItem = fase;
        entrada.CdLote = listagem.Lote.CdLote;
        entrada.CdEstacao = listagem.Lote.CdEstacao;
        entrada.DataRodada = listagem.Cabecalho.DtDiagnostico;
        entrada.PossuiCabecalho = listagem.Cabecalho.Existe;
        entrada.CdLoteItemDiagnostico = listagem.Cabecalho.CdLoteItemDiagnostico;
        entrada.DataCabecalho = listagem.Cabecalho.DtDiagnostico;
        entrada.CabecalhoGravado = listagem.Cabecalho.Gravado;
        const TContextoGravacaoDG gravacao = GravacaoDiagnostico::ContextoDaEntrada(entrada);
        TLinhasDG linhas;
        linhas.Carrega(listagem.Linhas);
        TCheckList checkList;
        for (const TLinhaDG& l : linhas.Linhas())
            checkList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal))
                ->SetChecked(l.Numero.startsWith(S("SO1-")));
        const QString origens = S("SELECT A.NUMERO, DA.ORIGEMPRENHEZ, DA.CDRESPONSAVELDIAGNOSTICO FROM DIAGNOSTICOANIMAL DA "
                                  "JOIN LOTEITEMDIAGNOSTICOANIMAL L ON L.CDLOTEITEMDIAGNOSTICOANIMAL = "
                                  "DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
                                  "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO STARTING WITH 'SO1-' "
                                  "ORDER BY A.NUMERO");
        QCOMPARE(Um(c, origens), S("SO1-1|0|2;SO1-2|2|2;SO1-3|1|2"));
        ServicoMensagensRoteirizado servico;
        const auto diagnosticos = DiagnosticosSelecionados(c, entrada, linhas, checkList);
        QVERIFY(diagnosticos);
        QCOMPARE(diagnosticos->size(), 2);
        TEscolhasDG e;
        e.CdResponsavel = 7;
        const auto alterados = Aplica(e, *diagnosticos);
        QVERIFY(alterados);
        Grava(c, gravacao, *alterados);
        QCOMPARE(servico.Textos(), QStringList());
        QCOMPARE(Um(c, origens), S("SO1-1|0|7;SO1-2|2|2;SO1-3|1|7"));
    }

    // The good path: 40 cows saved in one transaction, the database and the rows checked.
    void quarentaVacas()
    {
        ServicoMensagensRoteirizado servico;
        TLinhasDG linhas;
        TCheckList checkList;
        Marca(linhas, checkList, Faixa(21, 60));
        const auto diagnosticos = DiagnosticosSelecionados(C(), ContextoEntrada(), linhas, checkList);
        QVERIFY(diagnosticos);
        const auto alterados = Aplica(CodigoDiasResponsavel(m_responsavel), *diagnosticos);
        QVERIFY(alterados);
        QCOMPARE(servico.Textos(), QStringList());
        const QStringList antes = DiagnosticosRodada1();
        const QList<TDiagnostico> gravados = Grava(C(), ContextoGravacao(), *alterados);
        QCOMPARE(gravados.size(), 40);
        // Cows 41 to 60 were the clean-up bull's (20 days): 30 days are the IATF's now.
        const QString vacas = S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                                "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                                "ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                "WHERE DA.NUMERODG = 1 AND CAST(A.NUMERO AS INTEGER) BETWEEN 21 AND 60 "
                                "AND LA.CDLOTEITEM = %1 AND DA.CDDIAGNOSTICO = 2 AND DA.DIASGESTACAO = 30 "
                                "AND DA.ORIGEMPRENHEZ = 0 AND DA.CDRESPONSAVELDIAGNOSTICO = %2")
                                .arg(m_fase.faseA1)
                                .arg(m_responsavel);
        QCOMPARE(Um(C(), vacas), S("40"));
        // Every other diagnosis as it was.
        const QStringList depois = DiagnosticosRodada1();
        QCOMPARE(depois.size(), antes.size());
        int diferentes = 0;
        for (int i = 0; i < antes.size(); ++i)
            diferentes += antes[i] != depois[i];
        QCOMPARE(diferentes, 40);

        // The rows follow, their baseline the saved values; a record of a cow outside the
        // grid is left out.
        QList<TDiagnostico> comFora = gravados;
        TDiagnostico fora;
        fora.CdAnimal = m_fase.Vaca(419);
        fora.CdDiagnosticoAtual = 4;
        comFora.insert(20, fora);
        const QList<int> escritas = AtualizaLinhas(linhas, comFora);
        QCOMPARE(escritas.size(), 40);
        for (int i : escritas) {
            const TLinhaDG& l = linhas.Linha(i);
            QVERIFY(l.Numero.toInt() >= 21 && l.Numero.toInt() <= 60);
            QCOMPARE(l.CdDiagnostico, 2);
            QCOMPARE(l.DiasGestacao, std::optional<int>(30));
            QCOMPARE(l.OrigemPrenhez, std::optional<int>(0));
            QCOMPARE(l.CdResponsavel, m_responsavel);
            QCOMPARE(l.DtDiagnostico, m_fase.datas[0]);
            QVERIFY(!EdicaoLinhaDG::LinhaDGAlterada(l));
            QVERIFY(checkList.GetItem(QString::number(l.CdLoteItemDiagnosticoAnimal)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_AlteracaoColetivaDG)
#include "tst_AlteracaoColetivaDG.moc"
