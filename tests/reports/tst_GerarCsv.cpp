// The CSV export of the report viewer: the bytes of the file, the hooks, cancelling and
// failed writes.
#include "SuporteRelatorios.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/AmbienteVisualizadorTeste.h"

#include "core/dataset/ConjuntoDados.h"
#include "reports/TfrmVisualizadorRelatorio.h"
#include "core/db/Conexao.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fills one in-memory data set with three awkward rows and has the report viewer export it to CSV,
// comparing the file byte by byte, then trying the overridable hooks, a cancelled dialog and
// writes that fail. The data set and the folder last for the whole run, while the viewer and the
// scripted dialogs are built anew in each test. The dialog's answer has to be queued before
// GerarCSV asks for it. After a full export and after a failed one, the cursor must be back on row
// 1.
void Linha(ConjuntoDados& c, int codigo, const QString& nome, const QString& obs, const QVariant& valor)
{
    c.Adiciona();
    c.CampoPorNome(QStringLiteral("CODIGO")).DefineValor(codigo);
    c.CampoPorNome(QStringLiteral("NOME")).DefineValor(nome);
    c.CampoPorNome(QStringLiteral("OBS")).DefineValor(obs);
    c.CampoPorNome(QStringLiteral("VALOR")).DefineValor(valor);
    // Filled in each row so that its absence from the file comes from the hidden field, not from
    // an empty value.
    c.CampoPorNome(QStringLiteral("SECRETO")).DefineValor(QStringLiteral("não sai"));
    c.Posta();
}

// A viewer whose cells are upper-cased and whose file ends with a total line.
class VisualizadorComTotal : public TfrmVisualizadorRelatorio {
public:
    using TfrmVisualizadorRelatorio::TfrmVisualizadorRelatorio;

protected:
    // Supplies the text of a cell before the export cleans it: "pasto; lote 3" becomes "PASTO;
    // LOTE 3" here and reaches the file as "PASTO, LOTE 3".
    QString TextoEscreverNaCelula(const QString& campo, ConjuntoDados& conjunto) override
    {
        return conjunto.CampoPorNome(campo).TextoEdicao().toUpper();
    }
    void ComplementaCSV(QStringList& linhas) override { linhas << QString() << QStringLiteral("Total;3;"); }
};

} // namespace

class TestGerarCsv : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    Conexao m_semBanco;   // no farm row in a CSV
    QTemporaryDir m_pasta;
    ConjuntoDados m_dados;
    // Entries have the form FIELD=heading and win over the field's label, so OBS is headed
    // "Observações gerais" instead of "Observação". The viewer is given the address of this list,
    // which therefore has to outlive it.
    const QStringList m_titulos{QStringLiteral("OBS=Observações gerais")};

private slots:
    void initTestCase()
    {
        m_dados.AdicionaCampo(QStringLiteral("CODIGO"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Código"));
        m_dados.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 60).DefineRotulo(QStringLiteral("Nome"));
        m_dados.AdicionaCampo(QStringLiteral("OBS"), TipoDado::Memo).DefineRotulo(QStringLiteral("Observação"));
        m_dados.AdicionaCampo(QStringLiteral("VALOR"), TipoDado::Flutuante).DefineRotulo(QStringLiteral("Valor"));
        m_dados.AdicionaCampo(QStringLiteral("SECRETO"), TipoDado::Texto, 20).DefineVisivel(false);
        m_dados.Abre();
        Linha(m_dados, 1, QStringLiteral("José da Conceição"), QStringLiteral("pasto; lote 3"), 12.5);
        // Puts a CR LF, a lone LF and a lone CR in one value, each of which must become a single
        // blank, and a null number, which must give an empty cell.
        Linha(m_dados, 2, QStringLiteral("Ana \"Nica\""), QStringLiteral("linha1\r\nlinha2\nlinha3\rfim"), QVariant());
        Linha(m_dados, 3, QStringLiteral("Zoë €5 日本 🐄"), QString(), 7);
        // Leaves the cursor on row 3, so the first export has to go back to the start by itself
        // and the later check for row 1 means something.
        m_dados.Ultimo();
    }

    void bytesDoArquivo()
    {
        TfrmVisualizadorRelatorio viewer(m_semBanco);
        // The viewer lives on the stack, so it must not delete itself when it closes.
        viewer.BoDestruirFormAoFechar = false;
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_pasta.filePath(QStringLiteral("animais.csv"));
        seletor.Responde(arquivo);
        viewer.TituloColunasCSV = &m_titulos;
        QVERIFY(viewer.GerarCSV(QStringLiteral("Relação de animais – março"), QStringLiteral("animais"), m_dados));
        // The name was passed without an extension and gets one; ganchosDaCelulaEDoFim passes
        // "ganchos.csv", where it must not be doubled.
        QCOMPARE(seletor.propostos, QStringList{QStringLiteral("animais.csv")});
        QCOMPARE(seletor.filtros, QStringList{QStringLiteral("Arquivos CSV (*.csv)")});
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG169")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Checked by hand: Windows-1252 (ç E7, ã E3, – 96, ó F3, õ F5, é E9, ë EB, € 80);
        // the hidden field left out; ";" in a value as ","; line breaks as blanks; quotes as
        // they are; what the code page cannot hold as "?" (one for the cow's surrogate pair).
        const QByteArray esperado = "Rela\xE7\xE3o de animais \x96 mar\xE7o\r\n"
                                    "C\xF3" "digo;Nome;Observa\xE7\xF5" "es gerais;Valor;\r\n"
                                    "1;Jos\xE9 da Concei\xE7\xE3o;pasto, lote 3;12,5;\r\n"
                                    "2;Ana \"Nica\";linha1 linha2 linha3 fim;;\r\n"
                                    "3;Zo\xEB \x80" "5 ?? ?;;7;\r\n";
        // The expected literals are split after \xF3, \xF5 and \x80 because the next character is
        // a hex digit and would be taken into the escape. The file is opened without text mode, so
        // the CR LF pairs are compared too.
        QCOMPARE(f.readAll(), esperado);
        // The data set is back on its first row, its controls following again.
        QCOMPARE(m_dados.NumeroRegistro(), 1);
        QVERIFY(!m_dados.ControlesDesabilitados());
    }

    void ganchosDaCelulaEDoFim()
    {
        VisualizadorComTotal viewer(m_semBanco);
        viewer.BoDestruirFormAoFechar = false;
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = m_pasta.filePath(QStringLiteral("ganchos.csv"));
        seletor.Responde(arquivo);
        QVERIFY(viewer.GerarCSV(QStringLiteral("T"), QStringLiteral("ganchos.csv"), m_dados));
        QCOMPARE(seletor.propostos, QStringList{QStringLiteral("ganchos.csv")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Splitting at LF keeps the CR at the end of a line. Index 0 is the title and 1 the
        // headings, so the data rows are 2 to 4.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        // The screen's own cell text is kept to its cell too.
        QCOMPARE(linhas[2], QByteArray("1;JOS\xC9 DA CONCEI\xC7\xC3O;PASTO, LOTE 3;12,5;\r"));
        QCOMPARE(linhas[3], QByteArray("2;ANA \"NICA\";LINHA1 LINHA2 LINHA3 FIM;;\r"));
        // From index 5 come the two lines added by ComplementaCSV, then the empty piece after the
        // last line break.
        QCOMPARE(linhas.mid(5), (QList<QByteArray>{"\r", "Total;3;\r", ""}));
    }

    void cancelarNaoGravaNemAvisa()
    {
        TfrmVisualizadorRelatorio viewer(m_semBanco);
        viewer.BoDestruirFormAoFechar = false;
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        // No answer was queued, which the scripted dialog treats as cancelling.
        QVERIFY(!viewer.GerarCSV(QStringLiteral("T"), QStringLiteral("x"), m_dados));
        QVERIFY(mensagens.Exibidas().isEmpty());
        QCOMPARE(seletor.propostos.size(), 1);
    }

    void falhaAoGravar_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pasta inexistente") << "inexistente";
        QTest::newRow("destino e uma pasta") << "pasta";
        QTest::newRow("pasta somente leitura") << "leitura";
    }
    void falhaAoGravar()
    {
        QFETCH(QString, caso);
        QTemporaryDir raiz;
        QDir pasta(raiz.path());
        QString arquivo;
        if (caso == QLatin1String("inexistente")) {
            arquivo = pasta.filePath(QStringLiteral("nao/existe/animais.csv"));
        } else if (caso == QLatin1String("pasta")) {
            // A folder already holds the name of the file, so it cannot be opened for writing.
            QVERIFY(pasta.mkdir(QStringLiteral("animais.csv")));
            arquivo = pasta.filePath(QStringLiteral("animais.csv"));
        } else {
            QVERIFY(pasta.mkdir(QStringLiteral("trancada")));
            const QString trancada = pasta.filePath(QStringLiteral("trancada"));
            QFile::setPermissions(trancada, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            // Permission bits do not hold back root, so a trial file shows whether the folder
            // really refuses writing. If it does not, the trial file is removed, write permission
            // is given back and the case is skipped.
            QFile sonda(trancada + QStringLiteral("/sonda"));
            if (sonda.open(QIODevice::WriteOnly)) {
                sonda.close();
                sonda.remove();
                QFile::setPermissions(trancada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("the folder stays writable for this user (root)");
            }
            arquivo = trancada + QStringLiteral("/animais.csv");
        }
        // For the missing folder this list is empty, and must be empty again after the export.
        const QStringList antes = QDir(QFileInfo(arquivo).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

        TfrmVisualizadorRelatorio viewer(m_semBanco);
        viewer.BoDestruirFormAoFechar = false;
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        seletor.Responde(arquivo);
        QVERIFY(!viewer.GerarCSV(QStringLiteral("T"), QStringLiteral("animais"), m_dados));
        // The error is shown, "done" is not, and no half-written file is left behind.
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(mensagens.Avisos()[0].startsWith(QStringLiteral("MSG62\r") + arquivo));
        QVERIFY(!mensagens.Textos().contains(QStringLiteral("MSG169")));
        QCOMPARE(QDir(QFileInfo(arquivo).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), antes);
        QCOMPARE(m_dados.NumeroRegistro(), 1);
        // Write permission is given back so that raiz can delete the folder when it goes out of
        // scope.
        if (caso == QLatin1String("leitura"))
            QFile::setPermissions(QFileInfo(arquivo).path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_MAIN(TestGerarCsv)
#include "tst_GerarCsv.moc"
