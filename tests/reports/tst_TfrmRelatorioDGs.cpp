// The diagnosis export: the CSV of a grid's data set with the one column the export
// writes otherwise, DIAGNOSTICOSEMCONFIRMACAO ("X" for 1, empty for 0 or none).
#include "support/AmbienteVisualizadorTeste.h"
#include "SuporteRelatorios.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "core/dataset/ConjuntoDados.h"
#include "core/db/Conexao.h"
#include "reports/TfrmRelatorioDGs.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks the CSV export of a grid against the exact bytes of the file, then its cancelled path.
// Each test builds a data set in memory, hands it to the screen with DefineDBDataSet and runs
// GerarCsv while a scripted dialog stands in for the user. The answer must be queued before
// GerarCsv runs; with none queued, the dialog counts as cancelled.
class tst_TfrmRelatorioDGs : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    Conexao m_semBanco;   // no farm database: the export needs none

private slots:
    void semConfirmacaoComoX()
    {
        ConjuntoDados grade;
        grade.AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 40).DefineRotulo(QStringLiteral("Matriz"));
        grade.AdicionaCampo(QStringLiteral("DIAGNOSTICO"), TipoDado::Texto, 40).DefineRotulo(QStringLiteral("DG"));
        // Written in mixed case here, so the "X" rule must hold whatever the case of the field
        // name.
        grade.AdicionaCampo(QStringLiteral("DiagnosticoSemConfirmacao"), TipoDado::InteiroCurto)
            .DefineRotulo(QStringLiteral("Sem confirmação"));
        // A hidden field: its values 500 to 503 must not reach the file.
        grade.AdicionaCampo(QStringLiteral("CDDIAGNOSTICOANIMAL"), TipoDado::Inteiro).DefineVisivel(false);
        grade.Abre();
        // Covers 1, 0 and null; only rows 101 and 104 may show the "X".
        const QVariant semConfirmacao[] = {1, 0, QVariant(), 1};
        int i = 0;
        for (const QVariant& v : semConfirmacao) {
            grade.Adiciona();
            grade.CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QString::number(101 + i));
            // The semicolon is also the column separator, so the expected file has a comma in its
            // place.
            grade.CampoPorNome(QStringLiteral("DIAGNOSTICO")).DefineValor(i % 2 ? QStringLiteral("Vazia") : QStringLiteral("Prenha; gêmeos"));
            grade.CampoPorNome(QStringLiteral("DiagnosticoSemConfirmacao")).DefineValor(v);
            grade.CampoPorNome(QStringLiteral("CDDIAGNOSTICOANIMAL")).DefineValor(500 + i);
            grade.Posta();
            ++i;
        }
        // Leaves the cursor on the fourth row, so that the last check, on row 1, proves a move.
        grade.Ultimo();

        QTemporaryDir pasta;
        TfrmRelatorioDGs tela(m_semBanco);
        tela.DefineDBDataSet(&grade);
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        const QString arquivo = pasta.filePath(QStringLiteral("dgs.csv"));
        seletor.Responde(arquivo);
        QVERIFY(tela.GerarCsv(QStringLiteral("Relatórios de DGs"), QStringLiteral("RelatorioDGs")));
        QCOMPARE(seletor.propostos, QStringList{QStringLiteral("RelatorioDGs.csv")});
        QFile f(arquivo);
        // Opened without text mode, so the CRLF line ends and the Latin-1 bytes are compared as
        // written.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Relat\xF3rios de DGs\r\n"
                                         "Matriz;DG;Sem confirma\xE7\xE3o;\r\n"
                                         "101;Prenha, g\xEAmeos;X;\r\n"
                                         "102;Vazia;;\r\n"
                                         "103;Prenha, g\xEAmeos;;\r\n"
                                         "104;Vazia;X;\r\n"));
        // The grid's data set is back on its first row.
        QCOMPARE(grade.NumeroRegistro(), 1);
    }

    // Cancelling the save dialog writes nothing.
    void cancelado()
    {
        ConjuntoDados grade;
        grade.AdicionaCampo(QStringLiteral("DIAGNOSTICOSEMCONFIRMACAO"), TipoDado::InteiroCurto);
        grade.Abre();
        TfrmRelatorioDGs tela(m_semBanco);
        tela.DefineDBDataSet(&grade);
        DialogosRoteirizados seletor;
        ServicoMensagensRoteirizado mensagens;
        // No answer was queued, so the export returns false and shows no message.
        QVERIFY(!tela.GerarCsv(QStringLiteral("Relatórios de DGs"), QStringLiteral("RelatorioDGs")));
        QVERIFY(mensagens.Textos().isEmpty());
    }
};

QTEST_MAIN(tst_TfrmRelatorioDGs)
#include "tst_TfrmRelatorioDGs.moc"
