// The animal summary of a seeded cow: her season's events in date order with their
// batch and phase, the kinds switched off hidden, the final diagnosis, and the screen
// opened from the cow register's menu.

#include "gui/controls/AparenciaPrograma.h"
#include "registers/TfrmCadastroAnimal.h"
#include "registers/TfrmResumoAnimal.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/DialogosRoteirizados.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/AmbienteVisualizadorTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// Seeds one farm database, then opens the animal summary screen on the same cow in three ways:
// directly, for its CSV button and through the cow register's menu. initTestCase fills banco and
// keeps the keys of the season and the cow in estacao and vaca, which two of the tests hand to the
// screen before it loads. The database is shared, so what one test changes in it is there for the
// next. Eventos turns the grid into plain strings, which the tests compare with the seeded events.
class tst_TfrmResumoAnimal : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> banco;
    int estacao = 0;
    int vaca = 0;

    // What the grid shows, one "date|kind|batch|phase|order" a row.
    static QStringList Eventos(TfrmResumoAnimal& tela)
    {
        QStringList linhas;
        const ModeloConjuntoDados* modelo = tela.modeloResumo;
        for (int r = 0; r < modelo->rowCount(); ++r) {
            QStringList celulas;
            // Starts at column 1, so the model's first column stays out of the compared text.
            // Empty cells keep their separators: an IAC without batch, phase or order gives
            // "01/12/2024|IAC|||".
            for (int c = 1; c < modelo->columnCount(); ++c)
                celulas << modelo->index(r, c).data().toString();
            linhas << celulas.join(u'|');
        }
        return linhas;
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineMapaCamposObrigatorios({});
        DefineFonteFazendaAtiva([] { return 1; });
        banco = std::make_unique<FazendaTeste::Banco>();
        estacao = banco->Estacao(QStringLiteral("2024/2025"));
        // Has to be created right after estacao: eventosDaEstacao reaches this season as estacao +
        // 1.
        const int outra = banco->Estacao(QStringLiteral("2023/2024"));
        vaca = banco->Animal(QStringLiteral("V-12"), 2,
                             {{QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("982000000000012")},
                              {QStringLiteral("DTNASCIMENTO"), QDate(2019, 8, 15)},
                              {QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        const int lote = banco->Lote(estacao, QStringLiteral("Lote A"));
        const int fase = banco->Fase(lote, 1, QDate(2024, 11, 10));
        // These values make the first phase yield three events: the IATF on 10/11/2024, the
        // implant expected ten days before it on 31/10 and the removal two days before it on
        // 08/11. The second phase has no implant fields and yields just its IATF.
        const int linha = banco->Linha(fase, vaca,
                                       {{QStringLiteral("CDPRODUTOIMPLANTE"), 1},
                                        {QStringLiteral("STATUSIMPLANTERETIRADA"), QStringLiteral("S")},
                                        {QStringLiteral("CDREPRODUTORIATF"), 1}});
        banco->Diagnostico(banco->Vinculo(banco->Cabecalho(fase), linha), QDate(2024, 12, 10), 4);
        const int fase2 = banco->Fase(lote, 2, QDate(2024, 12, 20));
        const int linha2 = banco->Linha(fase2, vaca, {{QStringLiteral("CDREPRODUTORIATF"), 2}});
        // The season's later diagnosis, with code 1 against the 4 of December, so the final
        // diagnosis is expected to be this one.
        banco->Diagnostico(banco->Vinculo(banco->Cabecalho(fase2), linha2), QDate(2025, 1, 25), 1,
                           {{QStringLiteral("NUMERODG"), 1}});
        banco->IaConvencional(vaca, estacao, QDate(2024, 12, 1));
        // Another season's events stay out.
        banco->IaConvencional(vaca, outra, QDate(2024, 2, 1));
        const int loteAntigo = banco->Lote(outra, QStringLiteral("Lote velho"));
        banco->Linha(banco->Fase(loteAntigo, 1, QDate(2024, 1, 10)), vaca, {{QStringLiteral("CDREPRODUTORIATF"), 1}});
    }
    void cleanupTestCase() { banco.reset(); }

    // The season's events in date order, each kind hidden when switched off; the final
    // diagnosis is the season's last one.
    void eventosDaEstacao()
    {
        // Her composition is listed even though it is no longer active.
        banco->C().Executa(QStringLiteral("UPDATE COMPOSICAORACIAL SET ATIVO = 0 WHERE CDCOMPOSICAORACIAL = 1"));
        TfrmResumoAnimal tela(banco->C());
        tela.AbreLookups();
        tela.CdAnimal = vaca;
        tela.CdEstacao = estacao;
        tela.CarregaResumoAnimal();
        tela.show();
        QCOMPARE(tela.edtNumero->text(), QStringLiteral("V-12"));
        QCOMPARE(tela.edtIdentificacaoEletronica->text(), QStringLiteral("982000000000012"));
        QCOMPARE(tela.edtDataNascimento->text(), QStringLiteral("15/08/2019"));
        QCOMPARE(tela.cbbComposicaoRacial->currentText(), QStringLiteral("Nelore"));
        // Made active again because the database serves the later tests too.
        banco->C().Executa(QStringLiteral("UPDATE COMPOSICAORACIAL SET ATIVO = 1 WHERE CDCOMPOSICAORACIAL = 1"));
        QCOMPARE(tela.cbbEstacao->currentText(), QStringLiteral("2024/2025"));
        const QStringList todos{"31/10/2024|Implante|Lote A|IATF1|1",
                                "08/11/2024|Retirada|Lote A|IATF1|1",
                                "10/11/2024|IATF|Lote A|IATF1|1",
                                "01/12/2024|IAC|||",
                                "10/12/2024|DG - Vazia sem avaliações adicionais|Lote A|DG1 IATF1|1",
                                "20/12/2024|IATF|Lote A|IATF2|2",
                                "25/01/2025|DG - Prenha normal|Lote A|DG1 IATF2|2"};
        const QStringList vistos = Eventos(tela);
        // The sizes are compared first because the sets below would hide a row listed twice.
        QCOMPARE(vistos.size(), todos.size());
        QCOMPARE(QSet<QString>(vistos.begin(), vistos.end()), QSet<QString>(todos.begin(), todos.end()));
        QStringList datas;
        // Dates are turned into ISO text so that sorting strings sorts by time: as shown,
        // "01/12/2024" would come before "08/11/2024", but 2024-12-01 comes after 2024-11-08.
        // Order is checked by date alone, so events of one day may come in either order.
        for (const QString& l : vistos)
            datas << QDate::fromString(l.section(u'|', 0, 0), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
        QStringList ordenadas = datas;
        std::sort(ordenadas.begin(), ordenadas.end());
        QCOMPARE(datas, ordenadas);
        QCOMPARE(RetornaChaveCombo(*tela.cbbDiagnosticoFinal), QStringLiteral("1"));

        // Each click switches off a box that starts checked. Of the seven rows, two diagnoses, one
        // IAC and one removal go, which leaves three.
        QTest::mouseClick(tela.chkDiagnostico, Qt::LeftButton);
        QTest::mouseClick(tela.chkIAc, Qt::LeftButton);
        QTest::mouseClick(tela.chkRetirada, Qt::LeftButton);
        QCOMPARE(Eventos(tela), (QStringList{"31/10/2024|Implante|Lote A|IATF1|1", "10/11/2024|IATF|Lote A|IATF1|1",
                                             "20/12/2024|IATF|Lote A|IATF2|2"}));
        // With the diagnoses hidden, the final one is cleared as well instead of keeping key 1.
        QCOMPARE(tela.cbbDiagnosticoFinal->currentIndex(), -1);

        // Another season: only its own events.
        QVERIFY(SelecionaChaveCombo(*tela.cbbEstacao, QString::number(estacao + 1)));
        // Qt emits activated for a choice made by the user, not for one made in code, so the test
        // emits it itself.
        emit tela.cbbEstacao->activated(tela.cbbEstacao->currentIndex());
        // The IAC seeded for this season on 01/02/2024 is missing because chkIAc is still off from
        // the clicks above.
        QCOMPARE(Eventos(tela), (QStringList{"10/01/2024|IATF|Lote velho|IATF1|1"}));
        QCOMPARE(tela.edtNumero->text(), QStringLiteral("V-12"));
    }

    // "CSV" writes the season's events as listed, under the screen's caption.
    void csvDosEventos()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados seletor;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("resumo.csv"));
        TfrmResumoAnimal tela(banco->C());
        tela.AbreLookups();
        tela.CdAnimal = vaca;
        tela.CdEstacao = estacao;
        tela.CarregaResumoAnimal();
        tela.show();
        // The answer is queued before the click, since the file dialog is asked for while the
        // click is being handled.
        seletor.Responde(arquivo);
        QTest::mouseClick(tela.btnCsv, Qt::LeftButton);
        QCOMPARE(seletor.propostos, QStringList{QStringLiteral("Resumo do animal.csv")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(linhas.value(0), QStringLiteral("Resumo do animal"));
        // The caption, the column headings and the seven events, so the last event is at index 8.
        QCOMPARE(linhas.size(), 2 + 7);
        QVERIFY2(linhas.value(2).contains(QStringLiteral("Implante")), qPrintable(linhas.value(2)));
        QVERIFY2(linhas.value(8).contains(QStringLiteral("DG - Prenha normal")), qPrintable(linhas.value(8)));
    }

    // From the cow register's grid menu, for the default season; shown modally and
    // released on return. Saved as a picture for a look.
    void abertoPeloCadastroDeMatrizes()
    {
        banco->C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E"), {{QStringLiteral("E"), estacao}});
        AplicaAparenciaPrograma();
        ServicoMensagensRoteirizado mensagens;
        // Set before the register is built and put to -1 at the end, as this variable outlives the
        // test.
        TipoCadastroAnimal = 1;
        TfrmCadastroAnimal cadastro(banco->C());
        cadastro.show();
        cadastro.edtNumeroFiltro->setText(QStringLiteral("V-12"));
        QTest::mouseClick(cadastro.btnFiltrar, Qt::LeftButton);
        // The filter has to leave the cow as the single row, so that the menu opens the summary
        // for her.
        QCOMPARE(cadastro.cdsEntrada->QuantidadeRegistros(), 1);
        QStringList vistos;
        bool liberado = false;
        // Queued before trigger(), which does not return while the modal screen is open. The zero
        // timer fires inside that screen's event loop, so the checks and the click that closes it
        // run from there.
        QTimer::singleShot(0, this, [&] {
            auto* resumo = qobject_cast<TfrmResumoAnimal*>(QApplication::activeModalWidget());
            QVERIFY(resumo);
            connect(resumo, &QObject::destroyed, this, [&] { liberado = true; });
            vistos = Eventos(*resumo);
            const QString pasta =
                qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
            QDir().mkpath(pasta);
            resumo->grab().save(QDir(pasta).filePath(QStringLiteral("resumo_animal.png")));
            // Ends the modal loop; without this click trigger() would not return and the test
            // would hang.
            QTest::mouseClick(resumo->btnVoltar, Qt::LeftButton);
        });
        cadastro.mnuResumoAnimal->trigger();
        // True at this point means the screen was destroyed before trigger() returned, not left
        // for a later deferred delete.
        QVERIFY(liberado);
        QCOMPARE(vistos.size(), 7);
        qApp->setStyleSheet(QString());
        TipoCadastroAnimal = -1;
    }
};

QTEST_MAIN(tst_TfrmResumoAnimal)
#include "tst_TfrmResumoAnimal.moc"
