// The IATF data-collection sheet of a phase: the joined step cells of the header and of
// the lines, the title lines, and the sheet of a small phase read back from its PDF and CSV.
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FazendaAtiva.h"
#include "reports/dados/DadosColetaDadosIATF.h"
#include "reports/TfrmRelatorioColetaDadosIATF.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Builds steps from their days alone. Labels go by position, so {7, 7, 9} becomes LUT1 on D7, LUT2
// on D7 and EDFF on D9. The list may hold at most five days, the size of the label array.
std::vector<TEtapaColeta> Etapas(const QList<int>& dias)
{
    static const char* const rotulos[] = {"LUT1", "LUT2", "EDFF", "EOV", "RET"};
    std::vector<TEtapaColeta> e;
    for (int i = 0; i < dias.size(); ++i)
        e.push_back({QLatin1String(rotulos[i]), QLatin1String(rotulos[i]) + QStringLiteral("_EXECUTADO"), dias[i]});
    return e;
}

// Turns the result into the type of the fetched column, since QCOMPARE needs both sides alike.
QList<int> Lista(const std::vector<int>& v) { return QList<int>(v.begin(), v.end()); }

} // namespace

// The slots work on two levels. The table-driven ones call the cell and title functions directly
// and need no rows, while the sheet slots prepare a form for one of the two phases and read back
// its pages, PDF or CSV.
class tst_TfrmRelatorioColetaDadosIATF : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // The active-farm source found at the start, restored in cleanupTestCase.
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;
    // Keys of two phases of the same batch: m_fase has three cows, m_vazia has none.
    int m_fase = 0, m_vazia = 0;

    Conexao& C() { return m_banco->C(); }

    // Returns the path of the exported file, or an empty string when the export reports failure.
    // The proposed file name is not checked here.
    QString Exporta(TfrmRelatorioColetaDadosIATF& tela, const QString& nome, bool pdf)
    {
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(nome);
        // Queued ahead of the export, which asks for its target while running.
        seletor.Responde(arquivo);
        if (!(pdf ? tela.ExportaPdf() : tela.ExportaCsv()))
            return {};
        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
            // Removed first because QFile::copy does not replace an existing file.
            QFile::remove(pasta + u'/' + nome);
            QFile::copy(arquivo, pasta + u'/' + nome);
        }
        return arquivo;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        // The owner matters to the title: with person 1 the farm line reads "Fazenda Boa Vista
        // (Pessoa 1)".
        C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista', CDPROPRIETARIO = 1 WHERE CDFAZENDA = 1"));
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
        const int estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(estacao, S("Maio"));
        C().Executa(S("UPDATE LOTE SET SIGLA = 'MA' WHERE CDLOTE = :L"), {{S("L"), lote}});
        // Implant on 01/09, both luteolyses on D7, the follicular stimulus on D9, removal
        // and the ovulation stimulus on D8, IATF on D10.
        const QDate d0(2024, 9, 1);
        // Each D number is the distance in days from d0, so D7 is 08/09/2024 and the IATF on D10
        // is 11/09/2024. No ovulation stimulus date is given, which is why EOV gets no line and no
        // column. LUT2 has a product but no dose, so its line must end at the product name.
        m_fase = m_banco->Fase(lote, 1, d0.addDays(10),
                               {{S("DTIMPLANTE"), d0}, {S("CDESTROGENIOIMPLANTE"), 2}, {S("DOSEESTROGENIO"), 1.5},
                                {S("DTLUTEOLISE1"), d0.addDays(7)}, {S("CDPRODUTOLUTEOLISE1"), 3},
                                {S("DOSELUTEOLISE1"), 2}, {S("DTLUTEOLISE2"), d0.addDays(7)},
                                {S("CDPRODUTOLUTEOLISE2"), 4}, {S("DTESTIMULODESENVOLVIMENTO"), d0.addDays(9)},
                                {S("CDPRODUTOESTIMULODES"), 5}, {S("DOSEESTIMULODESENVOLVIMENTO"), 0.75},
                                {S("DTRETIRADA"), d0.addDays(8)}, {S("CDTECNICOIATF"), 5},
                                {S("STATUSIMPLANTERETIRADA"), S("RN")}});
        // Breed composition 1 prints as Nelore. The third cow goes without one to show that a
        // missing breed does not drop her from the sheet.
        const int v1 = m_banco->Animal(S("101"), 1, {{S("CDCOMPOSICAORACIAL"), 1}, {S("NUMEROORDENADO"), S("0101")}});
        const int v2 = m_banco->Animal(S("102"), 1, {{S("CDCOMPOSICAORACIAL"), 1}, {S("NUMEROORDENADO"), S("0102")}});
        const int v3 = m_banco->Animal(S("103"), 1, {{S("NUMEROORDENADO"), S("0103")}});  // no breed composition
        // 101: both luteolyses and the stimulus done, inseminated; 102: luteolysis 1 only;
        // 103: nothing yet.
        m_banco->Linha(m_fase, v1, {{S("CDPRODUTOLUTEOLISE1"), 3}, {S("CDPRODUTOLUTEOLISE2"), 4},
                                    {S("CDPRODUTOESTIMULODES"), 5}, {S("STATUSIMPLANTERETIRADA"), S("RN")},
                                    {S("CDREPRODUTORIATF"), 1}, {S("CDINSEMINADORIATF"), 4}, {S("ESCORE"), 3.25}});
        // The semicolon in this note is deliberate test data: the CSV uses it as separator and has
        // to write a comma in its place.
        m_banco->Linha(m_fase, v2, {{S("CDPRODUTOLUTEOLISE1"), 3}, {S("ESCORE"), 2.5},
                                    {S("OBSERVACAO"), S("Vaca arisca; entrou no tronco só depois de três tentativas")}});
        // With no values passed, this line shows what a cow looks like before any step is done.
        m_banco->Linha(m_fase, v3);
        // Day 50 after 01/09/2024 is 21/10/2024, the IATF date that faseSemVacas looks for.
        m_vazia = m_banco->Fase(lote, 2, d0.addDays(50));
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    // Each number is how many columns the cell at that position spans, and 0 marks a column
    // already covered by the cell to its left. The numbers add up to the count of steps: {7, 8, 8,
    // 8} gives 1 + 3 + 0 + 0 = 4.
    void celulasDosDias_data()
    {
        QTest::addColumn<QList<int>>("dias");
        QTest::addColumn<QList<int>>("celulas");
        QTest::newRow("todos em dias diferentes") << QList<int>{7, 8, 9, 10} << QList<int>{1, 1, 1, 1};
        QTest::newRow("LUT1 e LUT2 no mesmo dia") << QList<int>{7, 7, 9} << QList<int>{2, 0, 1};
        QTest::newRow("três no mesmo dia") << QList<int>{7, 8, 8, 8} << QList<int>{1, 3, 0, 0};
        QTest::newRow("dois pares") << QList<int>{7, 7, 9, 9} << QList<int>{2, 0, 2, 0};
        QTest::newRow("uma etapa") << QList<int>{8} << QList<int>{1};
        // Without steps the result must be empty too, not a single cell.
        QTest::newRow("nenhuma") << QList<int>{} << QList<int>{};
    }
    void celulasDosDias()
    {
        QFETCH(QList<int>, dias);
        QFETCH(QList<int>, celulas);
        QCOMPARE(Lista(CelulasDiaCabecalho(Etapas(dias))), celulas);
    }

    // For a cow's line, sharing the day is not enough: neighbouring steps join only if their marks
    // are equal as well. The span coding is that of the day header.
    void celulasDaLinha_data()
    {
        QTest::addColumn<QList<int>>("dias");
        QTest::addColumn<QStringList>("marcas");
        QTest::addColumn<QList<int>>("celulas");
        QTest::newRow("mesmo dia, as duas marcas") << QList<int>{7, 7, 9} << QStringList{"X", "X", ""}
                                                  << QList<int>{2, 0, 1};
        // Two empty marks count as equal, so the cell is joined even though nothing was done.
        QTest::newRow("mesmo dia, nenhuma marca") << QList<int>{7, 7, 9} << QStringList{"", "", "X"}
                                                 << QList<int>{2, 0, 1};
        QTest::newRow("mesmo dia, uma marca só") << QList<int>{7, 7, 9} << QStringList{"X", "", ""}
                                                << QList<int>{1, 1, 1};
        // The first step stands alone because its mark differs, and the two unmarked ones after it
        // still join: 1, then 2 with its covered 0.
        QTest::newRow("três no dia, a do meio difere") << QList<int>{8, 8, 8} << QStringList{"X", "", ""}
                                                      << QList<int>{1, 2, 0};
        QTest::newRow("três no dia, iguais") << QList<int>{8, 8, 8} << QStringList{"X", "X", "X"}
                                            << QList<int>{3, 0, 0};
        // Equal marks on D7 and D8 stay apart, since the day decides first.
        QTest::newRow("dias diferentes, marcas iguais") << QList<int>{7, 8} << QStringList{"X", "X"}
                                                       << QList<int>{1, 1};
    }
    void celulasDaLinha()
    {
        QFETCH(QList<int>, dias);
        QFETCH(QStringList, marcas);
        QFETCH(QList<int>, celulas);
        // The marks run parallel to the steps, so each row of the table needs as many marks as
        // days.
        QCOMPARE(Lista(CelulasEtapasLinha(Etapas(dias), std::vector<QString>(marcas.begin(), marcas.end()))), celulas);
    }

    // Steps without a date are no columns; the implant and the IATF never are.
    void etapasDatadas()
    {
        const QDate d(2024, 9, 1);
        // The position in the array decides which step a date belongs to: index 0 comes out as
        // LUT1 and index 2 as EDFF. The days array below is read with the same positions.
        const QDate datas[5] = {d.addDays(7), QDate(), d.addDays(9), QDate(), QDate()};
        const QVariant dias[5] = {7, QVariant(), 9, QVariant(), QVariant()};
        const std::vector<TEtapaColeta> e = ListaProtocolos(datas, dias);
        // Checked before the elements are read, because a shorter result would make e[1] invalid.
        // The cast matches the type of the literal.
        QCOMPARE(int(e.size()), 2);
        QCOMPARE(e[0].rotulo, S("LUT1"));
        QCOMPARE(e[1].rotulo, S("EDFF"));
        QCOMPARE(e[1].marca, S("EDFF_EXECUTADO"));
        QCOMPARE(e[1].dia, 9);
    }

    // One table serves four functions, and the meaning of b depends on tipo: the batch's sigla,
    // the order of the phase, the owner of the farm or the dose. An empty b stands for a value
    // that is not there.
    void linhasDoTitulo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("texto");
        QTest::newRow("lote no nome") << "lote" << "Lote 5" << "" << "Lote 5";
        // The word is found in any letter case, so the "Lote: " prefix is not added a second time.
        QTest::newRow("lote minúsculo no nome") << "lote" << "novilhas do lote" << "NL" << "novilhas do lote - Sigla: NL";
        QTest::newRow("nome sem lote") << "lote" << "Maio" << "" << "Lote: Maio";
        QTest::newRow("nome sem lote com sigla") << "lote" << "Maio" << "MA" << "Lote: Maio - Sigla: MA";
        // The prefix is built from the order, 2 giving "IATF2", and is left out when the name
        // already contains IATF in either case.
        QTest::newRow("fase PLC de ordem 2") << "fase" << "PLC" << "2" << "IATF2 - PLC";
        QTest::newRow("fase já IATF") << "fase" << "IATF3" << "3" << "IATF3";
        QTest::newRow("fase iatf minúsculo") << "fase" << "iatf1" << "1" << "iatf1";
        QTest::newRow("fase DG") << "fase" << "DG1" << "1" << "IATF1 - DG1";
        QTest::newRow("fazenda com dono") << "fazenda" << "Boa Vista" << "Ana" << "Boa Vista (Ana)";
        QTest::newRow("fazenda sem dono") << "fazenda" << "Boa Vista" << "" << "Boa Vista";
        // The dose is expected with two decimals and a decimal comma, whatever way the number was
        // typed.
        QTest::newRow("produto com dose") << "produto" << "Lutalyse" << "2" << "Lutalyse - 2,00 ml";
        QTest::newRow("produto sem dose") << "produto" << "Lutalyse" << "" << "Lutalyse";
    }
    void linhasDoTitulo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, texto);
        if (tipo == QLatin1String("lote"))
            QCOMPARE(TextoLoteColeta(a, b), texto);
        else if (tipo == QLatin1String("fase"))
            QCOMPARE(TextoFaseColeta(a, b.toInt()), texto);
        else if (tipo == QLatin1String("fazenda"))
            QCOMPARE(TextoFazendaColeta(a, b), texto);
        else
            QCOMPARE(TextoProdutoDose(a, b.isEmpty() ? QVariant() : QVariant(b.toDouble())), texto);
    }

    // The sheet of the phase: title, protocol, the cows (the one without a breed composition
    // too), the step columns with LUT1 and LUT2 on one day, and the marks.
    void folhaDaFase()
    {
        TfrmRelatorioColetaDadosIATF tela(C());
        tela.PreparaColeta(m_fase);
        QCOMPARE(tela.Dados().QuantidadeMatrizes(), 3);
        const QString arquivo = Exporta(tela, S("coleta_iatf.pdf"), true);
        QVERIFY(!arquivo.isEmpty());
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QCOMPARE(paginas.size(), 1);
        const QString& p = paginas[0];
        QVERIFY(p.contains(S("Coleta de dados")));
        QVERIFY(p.contains(QDate::currentDate().toString(S("dd/MM/yyyy"))));
        QVERIFY(p.contains(QRegularExpression(S("Fazenda:\\s+Fazenda Boa Vista \\(Pessoa 1\\)"))));
        QVERIFY(p.contains(S("Lote: Maio - Sigla: MA")));
        // The name of the phase is not set by this test, so it is read from the database and put
        // through the same title function. It is escaped so that characters special to a regular
        // expression match literally.
        const auto fase = RetornaFaseLote(C(), m_fase);
        QVERIFY(fase);
        QVERIFY(p.contains(QRegularExpression(S("Fase:\\s+") + QRegularExpression::escape(TextoFaseColeta(fase->NomeFase, 1)))));
        QVERIFY(p.contains(QRegularExpression(S("Quantidade de matrizes:\\s+3"))));
        QVERIFY(p.contains(QRegularExpression(S("Tecnico:\\s+Pessoa 5"))));
        // The protocol in step order, the removal before the follicular stimulus by its day.
        const char* const protocolo[] = {"IMP\\s+D0\\s+01/09/2024\\s+Produto 1; Produto 2 - 1,50 ml",
                                         "LUT1\\s+D7\\s+08/09/2024\\s+Produto 3 - 2,00 ml",
                                         "LUT2\\s+D7\\s+08/09/2024\\s+Produto 4",
                                         "EDFF\\s+D9\\s+10/09/2024\\s+Produto 5 - 0,75 ml",
                                         "RET\\s+D8\\s+09/09/2024",
                                         "IATF\\s+D10\\s+11/09/2024"};
        // indexOf returns -1 when nothing matches, so starting at -1 lets one comparison catch
        // both a missing line and a line out of order.
        int antes = -1;
        for (const char* linha : protocolo) {
            const int aqui = p.indexOf(QRegularExpression(S(linha)));
            QVERIFY2(aqui > antes, linha);
            antes = aqui;
        }
        QVERIFY(!p.contains(QRegularExpression(S("\\bEOV\\b"))));  // no date, no line, no column
        // Four step columns, each with its own label, even where two of them share a day cell
        // below.
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*LUT1\\s+LUT2\\s+EDFF\\s+RET\\s*\\n"))));
        QVERIFY(p.contains(QRegularExpression(S("Vaca\\s+Raça\\s+Ord\\.\\s+ECC\\s+Acasalamento\\s+Inseminador\\s+"
                                                  "Observação"))));
        // One day cell for LUT1 and LUT2.
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*D7\\s+D9\\s+D8\\s*\\n"))));
        // Four steps are done but only three X are printed, because the joined cell of LUT1 and
        // LUT2 carries a single one.
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*101\\s+Nelore\\s+1\\s+3,25\\s+X\\s+X\\s+X\\s+T1\\s+Pessoa 4"))));
        // Her order in the season is 0 in the CSV, and the sheet leaves that place blank, so the
        // score follows the breed directly.
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*102\\s+Nelore\\s+2,5\\s+X\\s+Vaca arisca"))));
        QVERIFY(p.contains(QRegularExpression(S("\\n\\s*103\\s*\\n"))));
        QVERIFY(p.contains(S("1 de 1")));
        QVERIFY(p.contains(S("HARVOLI IATF - Fazenda Boa Vista")));

        // The step cells of each line: 101 has both luteolyses (one cell over two columns),
        // 102 only the first (two cells), 103 neither (one empty cell over two columns).
        QMap<QString, QList<double>> larguras;  // the framed step cells by the cow's row top
        // Maps the top of a row to its cow number. The drawn frames carry no cow, so position is
        // the only link between them.
        QMap<double, QString> vacas;
        // The step band runs from 74 to 114 on the page and holds four columns of 10.
        const double xEtapas = 10 + 64, fimEtapas = xEtapas + 40;
        for (const ItemPagina& item : tela.Preparado().paginas[0].itens) {
            // Picks the number cells: text starting at 10.6, the first column, whose content
            // begins with "10" as all three cow numbers do. Positions are doubles, hence the
            // tolerance instead of equality.
            if (item.tipo == ItemPagina::Tipo::Texto && qAbs(item.retangulo.left() - 10.6) < 0.01
                && !item.linhas.empty() && item.linhas[0].texto.startsWith(S("10")))
                vacas.insert(item.retangulo.top(), item.linhas[0].texto);
        }
        // A second pass, since vacas has to be complete before frames can be matched. Only
        // rectangles lying wholly inside the step band count.
        for (const ItemPagina& item : tela.Preparado().paginas[0].itens)
            if (item.tipo == ItemPagina::Tipo::Retangulo && item.retangulo.left() >= xEtapas - 0.01
                && item.retangulo.right() <= fimEtapas + 0.01) {
                // The text of a row starts 0.3 below the top of its frame, so a frame belongs to
                // the cow whose key is its top plus 0.3. Header frames match no key and drop out.
                // Widths are rounded so that they can be compared exactly.
                for (auto it = vacas.cbegin(); it != vacas.cend(); ++it)
                    if (qAbs(item.retangulo.top() + 0.3 - it.key()) < 0.01)
                        larguras[it.value()] << std::round(item.retangulo.width());
            }
        // The widths are listed in drawing order and always fill the band: 20 + 10 + 10 = 40 when
        // the first two are joined, 4 x 10 when they are not.
        QCOMPARE(larguras.value(S("101")), (QList<double>{20, 10, 10}));
        QCOMPARE(larguras.value(S("102")), (QList<double>{10, 10, 10, 10}));
        // Nothing is marked for this cow, yet LUT1 and LUT2 still join, because two empty marks on
        // one day are equal.
        QCOMPARE(larguras.value(S("103")), (QList<double>{20, 10, 10}));
    }

    void csvDaFase()
    {
        TfrmRelatorioColetaDadosIATF tela(C());
        tela.PreparaColeta(m_fase);
        const QString arquivo = Exporta(tela, S("coleta_iatf.csv"), false);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Splitting at LF keeps the CR at the end of each piece, so the comparisons below check
        // the full CR LF.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.size(), 6);  // title, heading, three cows, and after the last CR LF nothing
        QCOMPARE(linhas[0], QByteArray("Coleta de dados\r"));
        QCOMPARE(linhas[1], QByteArray("NUMERO;RACA;ORDEM_MATRIZ_NA_EM;ESCORE;TOURO;INSEMINADOR;CDPRODUTOIMPLANTE;"
                                       "CDPRODUTOLUTEOLISE1;CDPRODUTOLUTEOLISE2;CDPRODUTOESTIMULODES;"
                                       "CDPRODUTOESTIMULOOVULATORIO;CDESTROGENIOIMPLANTE;IMPLANTE_EXECUTADO;"
                                       "LUT1_EXECUTADO;LUT2_EXECUTADO;EDFF_EXECUTADO;EOV_EXECUTADO;RET_EXECUTADA;"
                                       "OBSERVACAO;\r"));
        // Unlike the sheet, the CSV joins nothing: LUT1, LUT2, EDFF and RET each have their own X,
        // and the empty field between the last two is EOV.
        QCOMPARE(linhas[2], QByteArray("101;Nelore;1;3,25;T1;Pessoa 4;;3;4;5;;;;X;X;X;;X;;\r"));
        // The semicolon of the note has become a comma, which keeps the field count intact, and
        // the accents are single Latin-1 bytes.
        QCOMPARE(linhas[3], QByteArray("102;Nelore;0;2,5;;;;3;;;;;;X;;;;;"
                                       "Vaca arisca, entrou no tronco s\xF3 depois de tr\xEAs tentativas;\r"));
        // The order is written as 0 rather than left empty, while the missing breed and the undone
        // steps are empty fields.
        QCOMPARE(linhas[4], QByteArray("103;;0;;;;;;;;;;;;;;;;;\r"));
    }

    // A phase without cows: the title, the protocol and 0 cows, no cow lines.
    void faseSemVacas()
    {
        TfrmRelatorioColetaDadosIATF tela(C());
        tela.PreparaColeta(m_vazia);
        const QString arquivo = Exporta(tela, S("coleta_vazia.pdf"), true);
        const QStringList paginas = PaginasTextoPdf(arquivo);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(QRegularExpression(S("Quantidade de matrizes:\\s+0"))));
        QVERIFY(paginas[0].contains(QRegularExpression(S("IMP\\s+D0"))));
        QVERIFY(paginas[0].contains(QRegularExpression(S("IATF\\s+D10\\s+21/10/2024"))));
        // The heading of the cow table must be missing too, not just its lines.
        QVERIFY(!paginas[0].contains(S("Acasalamento")));
        const auto fase = RetornaFaseLote(C(), m_vazia);
        QVERIFY(fase);
        // The order is 2 here, as this is the second phase of the batch.
        QVERIFY(paginas[0].contains(QRegularExpression(S("Fase:\\s+") + QRegularExpression::escape(TextoFaseColeta(fase->NomeFase, 2)))));
    }
};

// Needs the moc include after it, since the test class lives in a .cpp file.
QTEST_MAIN(tst_TfrmRelatorioColetaDadosIATF)
#include "tst_TfrmRelatorioColetaDadosIATF.moc"
