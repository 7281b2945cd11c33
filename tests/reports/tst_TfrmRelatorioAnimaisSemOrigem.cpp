// The animals without origin of a batch: its rows (animals without a breed composition or
// a category too), the PDF read back and the CSV with its total line.
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/mensagens/Traducoes.h"
#include "reports/TfrmRelatorioAnimaisSemOrigem.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Literals pass through UTF-8 decoding here, whereas the CSV expectations below are raw Latin-1
// bytes, so an accented text has to be written in the form its comparison uses.
QString S(const char* texto) { return QString::fromUtf8(texto); }
} // namespace

// Every slot builds its own form on the one database that initTestCase fills, exports through
// Exporta and checks the written file. A change to the shared rows therefore moves the
// expectations of several slots at once.
class tst_TfrmRelatorioAnimaisSemOrigem : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;

    // Created in initTestCase and released in cleanupTestCase, so C() may be called only between
    // the two.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FazendaSintetica::TResumo m_fazenda;
    // Holds the active-farm source that was in place before this test, so that cleanupTestCase can
    // put it back.
    std::function<int()> m_fonteAnterior;
    PastaDadosTemporaria m_saida;
    // Empty only for this report: the batch does hold cow 777 in a phase, but no animal that lists
    // it as origin.
    int m_loteVazio = 0;

    Conexao& C() { return m_banco->C(); }

    // Gives back the path of the written file, or an empty string when the export fails or
    // proposes another name. Callers don't test for it: an empty path can't be opened, so their
    // own checks on the content fail.
    QString Exporta(TfrmRelatorioAnimaisSemOrigem& tela, const QString& nome, bool pdf)
    {
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_saida.Arquivo(nome);
        // The answer has to be queued before the export starts, because the export asks for the
        // file name while it runs.
        seletor.Responde(arquivo);
        if (!(pdf ? tela.ExportaPdf() : tela.ExportaCsv()))
            return {};
        // Comparing the whole list also checks that the dialog was asked for exactly one name.
        if (seletor.propostos != QStringList{pdf ? S("AnimaisSemOrigem.pdf") : S("AnimaisSemOrigem.csv")})
            return {};
        if (const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS"); !pasta.isEmpty()) {
            // QFile::copy refuses to overwrite, so a capture left by an earlier run has to go
            // first.
            QFile::remove(pasta + u'/' + nome);
            QFile::copy(arquivo, pasta + u'/' + nome);
        }
        return arquivo;
    }
    // Returns the raw bytes, with no decoding, so that encoding and line ends are compared too. A
    // failed export or open yields an empty array, which no caller accepts.
    QByteArray Csv(int lote)
    {
        TfrmRelatorioAnimaisSemOrigem tela(C());
        tela.PreparaAnimaisSemOrigem(lote);
        QFile f(Exporta(tela, S("sem_origem.csv"), false));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        C().Executa(S("UPDATE FAZENDA SET NOME = 'Fazenda Boa Vista' WHERE CDFAZENDA = 1"));
        FazendaSintetica::TParametros p;
        // The numbers fit together: 2 batches x 1 phase x 5 cows use up the 10 animals.
        p.animais = 10;
        p.lotes = 2;
        p.fasesPorLote = 1;
        p.vacasPorFase = 5;
        p.tresRodadas = true;
        m_fazenda = FazendaSintetica::Constroi(C(), p);
        // The first animal of batch 1 has an empty round 2 after her pregnant round 1.
        const int animal = m_fazenda.rodadas.animaisSemOrigem.first();
        // The diagnosis item is reached through the animal's origin batch, so its key need not be
        // known here. This second round is what makes SO1-1 show P as previous and V as final
        // diagnosis, with no gestation days, event or forecast.
        C().Executa(S("INSERT INTO DIAGNOSTICOANIMAL (CDDIAGNOSTICOANIMAL, CDLOTEITEMDIAGNOSTICOANIMAL, CDDIAGNOSTICO, "
                      "NUMERODG, DTDIAGNOSTICO) SELECT GEN_ID(GEN_DIAGNOSTICOANIMAL, 1), V.CDLOTEITEMDIAGNOSTICOANIMAL, 4, "
                      "2, DATE '2024-11-01' FROM LOTEITEMDIAGNOSTICOANIMAL V JOIN ANIMAL A ON "
                      "A.CDLOTEANIMALORIGEM = V.CDLOTEANIMAL WHERE A.CDANIMAL = :A"),
                    {{S("A"), animal}});
        m_loteVazio = m_banco->Lote(m_fazenda.estacao, S("Sem origem nenhuma"));
        m_banco->Linha(m_banco->Fase(m_loteVazio, 1, QDate(2024, 9, 20)), m_banco->Animal(S("777")));
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return BancosTeste::CodigoFazendaTeste; });
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        m_banco.reset();
    }

    // The CSV of batch 1, byte for byte: the three animals (one without a breed
    // composition, one without a category), previous and final diagnosis, the event and
    // the calving forecast (285 days of gestation), and the total after two empty lines.
    void csvComTotal()
    {
        // Literals such as "Ra\xE7" "a" are split because a hex escape swallows any hex digit
        // after it. Each row closes every one of its ten columns with a semicolon, empty ones too.
        // The forecasts agree with each other: 285 - 9 = 276 days before 05/07/2025 and 285 - 18 =
        // 267 days before 26/06/2025 are both 02/10/2024.
        const QByteArray esperado =
            RetornaMensagem(S("MSG164")).toLatin1() + "\r\n"
            "Data insemina\xE7\xE3o;N\xBA animal;Inseminada;Ra\xE7" "a;Categoria;DG anterior;DG final;Dias gesta\xE7\xE3o;"
            "Evento;Previs\xE3o de parto;\r\n"
            ";SO1-1;N\xE3o;Nelore;1: prim\xEDpara;P - Prenha normal;V - Vazia sem avalia\xE7\xF5" "es adicionais;;;;\r\n"
            ";SO1-2;N\xE3o;;1: prim\xEDpara;G - Prenha gemelar;G - Prenha gemelar;9;REPASSE;05/07/2025;\r\n"
            ";SO1-3;N\xE3o;Nelore;;R - Prenha absorvendo;R - Prenha absorvendo;18;REPASSE;26/06/2025;\r\n"
            "\r\n"
            "\r\n"
            "Total de animais sem origem:... 3\r\n";
        QCOMPARE(Csv(m_fazenda.lotes.first()), esperado);
    }

    void csvDeLoteSemAnimais()
    {
        const QByteArray csv = Csv(m_loteVazio);
        QVERIFY(csv.endsWith("Evento;Previs\xE3o de parto;\r\n\r\n\r\nTotal de animais sem origem:... 0\r\n"));
        // The five line ends are the title, the heading, two empty lines and the total, which
        // leaves no room for an animal row.
        QCOMPARE(csv.count("\r\n"), 5);
    }

    // The label is translated on its own and the number follows the translation.
    void totalTraduzido()
    {
        TMapTraducoes mapa;
        // The key is normalized and put in upper case before it is stored, and the blank at the
        // end of the label belongs to it.
        mapa.Define(TEnumLinguagem::Portugues,
                    NormalizaIdentificador(S("Total de animais sem origem:... ")).toUpper(), S("Animais sem origem: "));
        DefineMapaTraducoes(mapa);
        const QByteArray csv = Csv(m_fazenda.lotes.first());
        // The translations are released before the check, since a failing QVERIFY2 returns at once
        // and would leave them active for the slots that follow.
        LiberaTraducoes();
        QVERIFY2(csv.endsWith("\r\n\r\n\r\nAnimais sem origem: 3\r\n"), csv.right(60).constData());
    }

    void pdf()
    {
        TfrmRelatorioAnimaisSemOrigem tela(C());
        tela.PreparaAnimaisSemOrigem(m_fazenda.lotes.first());
        QCOMPARE(tela.sqlRelatorio().Quantidade(), 3);
        const QStringList paginas = PaginasTextoPdf(Exporta(tela, S("sem_origem.pdf"), true));
        // QCOMPARE leaves the slot when it fails, so paginas[0] is never read from an empty list.
        QCOMPARE(paginas.size(), 1);
        const QString& p = paginas[0];
        QVERIFY(p.contains(RetornaMensagem(S("MSG164"))));
        QVERIFY(p.contains(QRegularExpression(S("Data ins\\.\\s+Nº animal\\s+Ins\\.\\s+Raça\\s+Categ\\. partos\\s+"
                                                  "DG anterior\\s+DG final\\s+Dias gest\\.\\s+Evento\\s+Prev\\. parto"))));
        QVERIFY(p.contains(QRegularExpression(S("SO1-1\\s+Não\\s+Nelore\\s+1: primípara\\s+P - Prenha normal\\s+V - Vazia"))));
        // SO1-2 has no breed, so only blanks may stand between "Não" and the category.
        QVERIFY(p.contains(QRegularExpression(S("SO1-2\\s+Não\\s+1: primípara\\s+G - Prenha gemelar\\s+G - Prenha gemelar"
                                                  "\\s+9\\s+REPASSE\\s+05/07/2025"))));
        // The sheet shows less than the CSV here: "R - Prenha" is followed directly by the next
        // column, without "absorvendo". The missing category leaves only blanks after the breed.
        QVERIFY(p.contains(QRegularExpression(S("SO1-3\\s+Não\\s+Nelore\\s+R - Prenha\\s+R - Prenha\\s+18\\s+REPASSE\\s+"
                                                  "26/06/2025"))));
        QVERIFY(!p.contains(S("SO2-")));
        QVERIFY(p.contains(QRegularExpression(S("Total de animais sem origem:\\.+\\s+3"))));
        QVERIFY(p.contains(S("Técnico responsável")));
        QVERIFY(p.contains(S("1 de 1")));
        QVERIFY(p.contains(S("Fazenda Boa Vista")));
        QVERIFY(!p.contains(S("HARVOLI IATF")));
    }

    void pdfDeLoteSemAnimais()
    {
        TfrmRelatorioAnimaisSemOrigem tela(C());
        tela.PreparaAnimaisSemOrigem(m_loteVazio);
        const QStringList paginas = PaginasTextoPdf(Exporta(tela, S("sem_origem_vazio.pdf"), true));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(QRegularExpression(S("Total de animais sem origem:\\.+\\s+0"))));
        // Cow 777 was placed in this batch by initTestCase, so her absence shows that being in a
        // phase of the batch is not enough to be listed.
        QVERIFY(!paginas[0].contains(S("777")));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_TfrmRelatorioAnimaisSemOrigem)
#include "tst_TfrmRelatorioAnimaisSemOrigem.moc"
