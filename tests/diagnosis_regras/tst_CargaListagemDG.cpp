// The diagnosis screen's load of a round, without any widget: the rows of each round of a
// phase of 200 cows with every kind of diagnosis, their status pictures and the round's
// totals, the header, the cyclicity and cull marks, and a listing that fails part-way.

#include "core/db/Excecoes.h"
#include "core/db/versoes/ProcedimentosBanco.h"
#include "diagnosis/regras/ListagemDG.h"
#include "diagnosis/regras/RegrasLinhasDG.h"
#include "diagnosis/regras/TLinhasDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"

#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

QString Icones(const QList<TLinhaDG>& linhas, int cdLote)
{
    QMap<int, int> contagem;
    for (const TLinhaDG& l : linhas)
        ++contagem[RegrasLinhasDG::IconeLinha(l, cdLote)];
    QStringList partes;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        partes << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return partes.join(u' ');
}

QString Totais(const RegrasLinhasDG::TTotalizadoresDG& t)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(t.SemOrigem)
        .arg(t.OriginaisDeOutroLote)
        .arg(t.OriginaisDoLoteDiagnosticadas)
        .arg(t.OriginaisDoLoteSemDG)
        .arg(t.Total)
        .arg(t.TotalMaisIA)
        .arg(t.TotalMaisRep)
        .arg(t.TotalMais)
        .arg(t.TotalMenos);
}

} // namespace

class tst_CargaListagemDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;

    Conexao& C() { return m_banco->C(); }
    const TLinhaDG* LinhaDaVaca(const QList<TLinhaDG>& linhas, int numero) const
    {
        for (const TLinhaDG& l : linhas)
            if (l.CdAnimal == m_fase.Vaca(numero))
                return &l;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(C());
    }
    void cleanupTestCase() { m_banco.reset(); }

    void rodadas_data()
    {
        QTest::addColumn<int>("rodada");
        QTest::newRow("DG1") << 0;
        QTest::newRow("DG2") << 1;
        QTest::newRow("DG3") << 2;
    }
    void rodadas()
    {
        QFETCH(int, rodada);
        const auto ordem = TEnumOrdemDiagnostico(rodada);
        const auto esperado = FaseDiagnosticosVariados::Esperado(ordem);
        const TListagemDG r = ListagemDG::Carrega(C(), m_fase.faseA1, ordem);
        QCOMPARE(r.Lote.CdLote, m_fase.loteA);
        QCOMPARE(r.Lote.CdEstacao, m_fase.fazenda.estacao);
        QCOMPARE(r.Lote.NomeLote, S("Lote 001"));
        QVERIFY(r.Cabecalho.Existe && r.Cabecalho.Gravado);
        QCOMPARE(r.Cabecalho.DtDiagnostico, m_fase.datas[rodada]);
        QCOMPARE(int(r.Linhas.size()), esperado.linhas);
        QCOMPARE(Icones(r.Linhas, m_fase.loteA), esperado.icones);
        QCOMPARE(Totais(RegrasLinhasDG::Totaliza(r.Linhas)), esperado.totais);
        // The rows without a link carry -1, -2, ... in listing order; the store hands out
        // keys below every row's.
        int temporaria = 0;
        for (const TLinhaDG& l : r.Linhas)
            if (l.CdLoteItemDiagnosticoAnimal < 0)
                QCOMPARE(l.CdLoteItemDiagnosticoAnimal, --temporaria);
        TLinhasDG linhas;
        linhas.Carrega(r.Linhas);
        QCOMPARE(linhas.NovaChaveTemporaria(), -(esperado.linhas + 1));
        // The round's pregnant cows all have their days: closing asks nothing.
        QVERIFY(RegrasLinhasDG::PrenhesSemDiasGestacao(linhas).isEmpty());
        // Persons of the diagnosis profile and the six diagnosis names.
        QCOMPARE(r.Listas.Diagnosticos.size(), 6);
        QCOMPARE(r.Listas.NomeResponsavel(2), S("Pessoa 2"));
    }

    // The stored cyclicity as a code, the baselines, and the cull marks: by her latest
    // protocol row before the diagnosis, or by her row in the phase when she has none yet.
    void valoresDasLinhas()
    {
        const TListagemDG r = ListagemDG::Carrega(C(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1);
        QCOMPARE(LinhaDaVaca(r.Linhas, 61)->CiclicidadeBanco, S("S"));
        QCOMPARE(LinhaDaVaca(r.Linhas, 61)->Ciclicidade, 0);
        QCOMPARE(LinhaDaVaca(r.Linhas, 66)->Ciclicidade, 1);
        QCOMPARE(LinhaDaVaca(r.Linhas, 71)->Ciclicidade, 2);
        QCOMPARE(LinhaDaVaca(r.Linhas, 150)->Ciclicidade, 2);
        QCOMPARE(CodigoCiclicidade(S("NI")), 2);
        const TLinhaDG* prenhe = LinhaDaVaca(r.Linhas, 5);
        QCOMPARE(prenhe->DiagnosticoAtualOld, 1);
        QCOMPARE(prenhe->DiasGestacaoOld, std::optional<int>(30));
        QCOMPARE(prenhe->CdResponsavelOld, 2);
        QCOMPARE(prenhe->CiclicidadeOld, 0);
        QCOMPARE(prenhe->DifDiasDGxIATF(), std::optional<int>(30));
        QStringList refugos;
        for (const TLinhaDG& l : r.Linhas)
            if (l.EhRefugo)
                refugos << l.Numero;
        QCOMPARE(refugos, (QStringList{S("1"), S("2"), S("3"), S("111"), S("112"), S("113")}));
    }

    // The header: the phase's saved one even when a second header row of the phase, without
    // the round's date, comes first by key; and a date taken from diagnoses made elsewhere
    // when the phase's header does not carry the round, the earliest first.
    void cabecalho()
    {
        C().IniciaTransacao();
        const std::unique_ptr<Conexao, void (*)(Conexao*)> desfaz(&C(), [](Conexao* c) { c->Desfaz(); });
        C().Executa(S("INSERT INTO LOTEITEMDIAGNOSTICO (CDLOTEITEMDIAGNOSTICO, CDLOTEITEM) VALUES (-5, :F)"),
                    {{S("F"), m_fase.faseA1}});
        TCabecalhoDG c = ListagemDG::CarregaCabecalho(C(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1);
        QVERIFY(c.Existe && c.Gravado);
        QVERIFY(c.CdLoteItemDiagnostico > 0);
        QCOMPARE(c.DtDiagnostico, m_fase.datas[0]);

        // B1's own header without its round-1 date: the cows inseminated in B1 were
        // diagnosed in A1 on 02/10; one more of them a day earlier.
        C().Executa(S("UPDATE LOTEITEMDIAGNOSTICO SET DTDIAGNOSTICODGI = NULL WHERE CDLOTEITEM = :F"),
                    {{S("F"), m_fase.faseB1}});
        C().Executa(S("UPDATE DIAGNOSTICOANIMAL SET DTDIAGNOSTICO = '2024-10-01' WHERE CDLOTEITEMORIGEM = :F "
                      "AND CDDIAGNOSTICOANIMAL = (SELECT MAX(CDDIAGNOSTICOANIMAL) FROM DIAGNOSTICOANIMAL "
                      "WHERE CDLOTEITEMORIGEM = :F)"),
                    {{S("F"), m_fase.faseB1}});
        c = ListagemDG::CarregaCabecalho(C(), m_fase.faseB1, TEnumOrdemDiagnostico::DG1);
        QVERIFY(c.Existe);
        QVERIFY(!c.Gravado);
        QCOMPARE(c.DtDiagnostico, QDate(2024, 10, 1));
        QCOMPARE(c.CdLoteItemDiagnostico,
                 Um(C(), S("SELECT MAX(CDLOTEITEMDIAGNOSTICO) FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEM = %1")
                             .arg(m_fase.faseB1)).toInt());
    }

    // A listing that stops with an error after some rows gives no rows at all.
    void listagemInterrompida()
    {
        const QString definicao = DefinicaoSpListagemDG();
        const QRegularExpression corpo(QStringLiteral("\\r?\\nAS\\r?\\n"));
        const qsizetype fimCabecalho = definicao.indexOf(corpo);
        QVERIFY(fimCabecalho > 0);
        QString cabecalho = definicao.left(fimCabecalho);
        const qsizetype retornos = cabecalho.indexOf(S("RETURNS"));
        QStringList colunas;
        const QRegularExpression coluna(QStringLiteral("^\\s*([A-Z_0-9]+)\\s"), QRegularExpression::MultilineOption);
        for (auto it = coluna.globalMatch(cabecalho.mid(retornos + 9)); it.hasNext();)
            colunas << QLatin1Char(':') + it.next().captured(1);
        QCOMPARE(colunas.size(), 39);
        QString base = definicao;
        base.replace(S("PROCEDURE SP_LISTAGEM_DG ("), S("PROCEDURE SP_LISTAGEM_DG_BASE ("));
        C().ExecutaDireto(base);
        C().ExecutaDireto(cabecalho + S("\r\nAS\r\nDECLARE VARIABLE N INTEGER = 0;\r\nBEGIN\r\n"
                                        "  FOR SELECT * FROM SP_LISTAGEM_DG_BASE(:NUMERODG_ENTRADA, :CDESTACAO, :CDLOTE, "
                                        ":CDLOTEITEM_ENTRADA, :DTDIAGNOSTICO_CABECALHO) INTO ")
                          + colunas.join(S(", "))
                          + S(" DO BEGIN\r\n    N = N + 1;\r\n    IF (N > 150) THEN N = N / 0;\r\n    SUSPEND;\r\n"
                              "  END\r\nEND"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ListagemDG::Carrega(C(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        C().ExecutaDireto(definicao);
        C().ExecutaDireto(S("DROP PROCEDURE SP_LISTAGEM_DG_BASE"));
        QCOMPARE(int(ListagemDG::Carrega(C(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1).Linhas.size()), 215);
    }

    void faseInexistente()
    {
        QVERIFY_THROWS_EXCEPTION(ErroParaUsuario, ListagemDG::Carrega(C(), 987654, TEnumOrdemDiagnostico::DG1));
    }

    // The rows' own rules: the status picture of a row with only a previous diagnosis, the
    // four exclusive counters, and the closing question for pregnancies without days.
    void regrasDasLinhas_data()
    {
        QTest::addColumn<int>("atual");
        QTest::addColumn<int>("anterior");
        QTest::addColumn<int>("origem");  // -1 empty
        QTest::addColumn<bool>("outroLote");
        QTest::addColumn<int>("origemDG");
        QTest::addColumn<int>("ultimoLote");
        QTest::addColumn<int>("icone");
        QTest::newRow("nothing") << 0 << 0 << -1 << false << 0 << 0 << 66;
        QTest::newRow("code 0 counts as none") << 0 << 0 << 0 << true << 9 << 7 << 66;
        QTest::newRow("pregnant, empty origin: IATF") << 2 << 0 << -1 << false << 0 << 0 << 71;
        QTest::newRow("pregnant by conventional AI") << 3 << 0 << 2 << false << 0 << 0 << 73;
        QTest::newRow("diagnosed elsewhere wins over the origin phase") << 4 << 0 << -1 << true << 9 << 0 << 75;
        QTest::newRow("from another phase, repasse") << 1 << 4 << 1 << false << 9 << 0 << 79;
        QTest::newRow("previous only, this batch") << 0 << 1 << 0 << false << 0 << 7 << 71;
        QTest::newRow("previous only, this batch, from another phase") << 0 << 5 << 0 << false << 9 << 7 << 78;
        QTest::newRow("previous only, another batch") << 0 << 1 << 1 << false << 0 << 8 << 76;
    }
    void regrasDasLinhas()
    {
        QFETCH(int, atual);
        QFETCH(int, anterior);
        QFETCH(int, origem);
        QFETCH(bool, outroLote);
        QFETCH(int, origemDG);
        QFETCH(int, ultimoLote);
        QFETCH(int, icone);
        TLinhaDG l;
        l.Numero = S("10");
        l.CdDiagnostico = atual;
        l.CdDiagnosticoAnterior = anterior;
        if (origem >= 0)
            l.OrigemPrenhez = origem;
        l.VacaDoLoteDiagEmOutroLote = outroLote;
        l.CdLoteItemOrigemDG = origemDG;
        l.CdUltimoLote = ultimoLote;
        QCOMPARE(RegrasLinhasDG::IconeLinha(l, 7), icone);
        QVERIFY(!RegrasLinhasDG::TextoIcone(icone).isEmpty());
    }

    void totaisEFechamento()
    {
        QList<TLinhaDG> linhas(6);
        for (int i = 0; i < linhas.size(); ++i) {
            linhas[i].Numero = QString::number(i + 1);
            linhas[i].NumeroOrdenado = linhas[i].Numero.rightJustified(6, u'0');
        }
        linhas[0].CdDiagnostico = 1;            // pregnant, no days: asked on closing
        linhas[1].CdDiagnostico = 2;            // pregnant with 0 days: asked too
        linhas[1].DiasGestacao = 0;
        linhas[1].OrigemPrenhez = 2;            // conventional AI: in "Total+ " only
        linhas[1].AnimalSemOrigem = true;
        linhas[2].CdDiagnostico = 5;
        linhas[2].CdLoteItemOrigemDG = 4;       // from another phase, over without origin
        linhas[2].AnimalSemOrigem = true;
        linhas[3].CdDiagnosticoAnterior = 4;    // previous only: diagnosed
        linhas[4].CdDiagnostico = 1;
        linhas[4].DiasGestacao = 30;
        linhas[4].OrigemPrenhez = 1;
        linhas[5].Numero.clear();               // a blank row: counted nowhere
        linhas[5].CdDiagnostico = 4;
        QCOMPARE(Totais(RegrasLinhasDG::Totaliza(linhas)), S("1 1 3 0 5 1 1 3 1"));
        TLinhasDG store;
        store.Carrega(linhas);
        store.OrdenaPorColuna(TEnumColunaDG::Numero, true);
        QCOMPARE(RegrasLinhasDG::PrenhesSemDiasGestacao(store), (QList<int>{1, 0}));
        QCOMPARE(Totais(RegrasLinhasDG::Totaliza({})), S("0 0 0 0 0 0 0 0 0"));
    }
};

QTEST_GUILESS_MAIN(tst_CargaListagemDG)
#include "tst_CargaListagemDG.moc"
