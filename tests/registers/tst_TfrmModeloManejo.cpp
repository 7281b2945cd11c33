// The management-model register driven as a user types a model: both modes, the
// automatic name, the base and order checks and the unique name, checked in MODELO.

#include "gui/controls/AparenciaPrograma.h"
#include "registers/TfrmModeloManejo.h"
#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/AvisosPrograma.h"
#include "core/mensagens/Traducoes.h"
#include "support/FazendaTeste.h"
#include "support/DialogosRoteirizados.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/AmbienteVisualizadorTeste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace RegrasModeloManejo;

// The tests type protocol steps into the screen and compare the computed fields, the messages and
// the stored row of MODELO. A step has two offsets, D+ and D-, which sum to the protocol's length;
// the mode decides which one is typed and which is computed. Typing therefore starts with the
// length: IATF D+ in one mode, the implant's D- in the other. The usual order is Abre, Novo or a
// filter, Digita, Grava, then Modelo.
class tst_TfrmModeloManejo : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    // Declared before the screen, which works on its connection and so must be destroyed first.
    std::unique_ptr<FazendaTeste::Banco> banco;
    std::unique_ptr<TfrmModeloManejo> tela;

    // Replaces the content by key events and ends with Return, which makes the screen take the
    // value and recount. An empty text just clears the field, the way a step is removed.
    void Digita(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!texto.isEmpty())
            QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The window has to be active, or the fields would not get the focus that Digita gives them.
    void Abre()
    {
        tela = std::make_unique<TfrmModeloManejo>(banco->C());
        tela->show();
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    }
    // Needs Abre first. Starts an empty record and checks that the screen has moved to the record
    // page.
    void Novo()
    {
        QTest::mouseClick(tela->btnIncluir, Qt::LeftButton);
        QCOMPARE(tela->tabControl->currentWidget(), tela->tabCadastro);
    }
    // Says nothing about success: the caller looks at the recorded messages and at the table.
    void Grava() { QTest::mouseClick(tela->btnGravar, Qt::LeftButton); }

    // One text per model of that name, columns joined by "|" and empty ones shown as "null". First
    // come the D+ and D- pairs of implant, luteolysis 1, luteolysis 2, EDFF, removal and IATF,
    // then bull release, mode (1 for D+), automatic name and farm. Comparing with a one-item list
    // also proves that the name is there just once.
    QStringList Modelo(const QString& nome)
    {
        return LinhasDaConsulta(
            banco->C(),
            QStringLiteral("SELECT IMPLANTEDMAIS, IMPLANTEDMENOS, LUTEOLISE1DMAIS, LUTEOLISE1DMENOS, LUTEOLISE2DMAIS, "
                           "LUTEOLISE2DMENOS, ESTIMULODESENVFOLICFINALDMAIS, ESTIMULODESENVFOLICFINALDMENOS, "
                           "RETIRADADMAIS, RETIRADADMENOS, IATFDMAIS, IATFDMENOS, LIBTOURO, "
                           "INICIADOPELADATADOIMPLANTE, PREENCHIMENTOAUTOMATICONOME, CDFAZENDA FROM MODELO "
                           "WHERE NOME = '%1'")
                .arg(nome));
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        TMapTraducoes textos;
        // Code and argument are all a test needs to see. MSG169 is not defined here and reaches
        // the CSV test as the bare key.
        for (const char* chave : {"MSG12", "MSG42", "MSG44"})
            textos.Define(TEnumLinguagem::Portugues, chave, QLatin1String(chave) + QStringLiteral(" %s"));
        // Two arguments, so the order test can tell which step is named first.
        textos.Define(TEnumLinguagem::Portugues, "MSG105", QStringLiteral("MSG105 %s < %s"));
        DefineMapaTraducoes(textos);
        DefineMapaCamposObrigatorios({});
        // This farm is the last column of the rows Modelo returns.
        DefineFonteFazendaAtiva([] { return 1; });
    }
    // A new bank for each test and each data row, so model names and counts do not carry over.
    void init() { banco = std::make_unique<FazendaTeste::Banco>(); }
    void cleanup()
    {
        // The screen is closed before the bank it reads from.
        tela.reset();
        banco.reset();
    }

    // Each mode stores both offsets of every filled step, so that they add up to the
    // protocol's length, and composes the name from the offsets typed in that mode.
    void gravaNosDoisModos_data()
    {
        // The mode under test: true types the D+ fields, false the D- fields.
        QTest::addColumn<bool>("dmais");
        QTest::addColumn<QStringList>("digitados");  // edit name, text, ...
        QTest::addColumn<QString>("nome");
        // The row as Modelo returns it. For the D- case, length 10 and luteolysis 1 D- 3 give D+
        // 10 - 3 = 7, hence "7|3"; its name counts backwards from Ia00 to Im10.
        QTest::addColumn<QString>("gravado");
        // Length 11: luteolysis 1 at 7 leaves D- 4, EDFF at 9 leaves 2, removal at 8 leaves 3. The
        // name lists the steps by day and leaves the removal out, though its offsets are stored.
        QTest::newRow("D+") << true
                            << QStringList{"edtIATFDMais", "11", "edtLuteolise1DMais", "7",
                                           "edtEstimuloDesFolicFinalDMais", "9", "edtRetiradaDMais", "8"}
                            << "Im00;Lt07;Ed09;Ia11" << "0|11|7|4|null|null|9|2|8|3|11|0|5|1|1|1";
        // The implant's D- is the base of this mode: typed first, it is accepted.
        QTest::newRow("D-") << false
                            << QStringList{"edtImplanteDMenos", "10", "edtLuteolise1DMenos", "3",
                                           "edtLuteolise2DMenos", "2", "edtRetiradaDMenos", "1"}
                            << "Ia00;Lt02;Lt03;Im10" << "0|10|7|3|8|2|null|null|9|1|10|0|5|0|1|1";
        // A length changed after the steps recounts them all.
        QTest::newRow("D+ duração alterada")
            << true
            << QStringList{"edtIATFDMais", "9", "edtLuteolise1DMais", "7", "edtIATFDMais", "12"}
            << "Im00;Lt07;Ia12" << "0|12|7|5|null|null|null|null|null|null|12|0|5|1|1|1";
    }
    void gravaNosDoisModos()
    {
        QFETCH(bool, dmais);
        QFETCH(QStringList, digitados);
        QFETCH(QString, nome);
        QFETCH(QString, gravado);
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Novo();
        // A new record starts in D+ mode with the automatic name; the data rows rely on both.
        QVERIFY(tela->rdbDMais->isChecked());
        QVERIFY(tela->rdbDescricaoAutomatica->isChecked());
        if (!dmais)
            QTest::mouseClick(tela->rdbDMenos, Qt::LeftButton);
        // Just the fields of the chosen mode can be typed in; the others show computed values.
        QCOMPARE(tela->edtDMais[etLuteolise1]->isEnabled(), dmais);
        QCOMPARE(tela->edtDMenos[etLuteolise1]->isEnabled(), !dmais);
        // The mode's length and the name carry the mandatory look, the other length not.
        auto obrigatorio = [](QLineEdit* e) { return e->styleSheet().contains(QLatin1String("#ffcccc")); };
        // The pink background in a field's own style sheet is what marks it as mandatory, and it
        // has to follow the mode.
        QCOMPARE(obrigatorio(tela->edtDMais[etIATF]), dmais);
        QCOMPARE(obrigatorio(tela->edtDMenos[etImplante]), !dmais);
        QVERIFY(obrigatorio(tela->edtDescricao));
        // The list is read in pairs, object name and text, in the order given, which matters: the
        // length comes before the steps. In the last data row it is typed twice, so luteolysis 1
        // at 7 goes from D- 2 (9 - 7) to D- 5 (12 - 7).
        for (int i = 0; i + 1 < digitados.size(); i += 2)
            Digita(tela->findChild<QLineEdit*>(digitados[i]), digitados[i + 1]);
        // Typed in every case, and so the 5 in each expected row.
        Digita(tela->edtLibTouro, QStringLiteral("5"));
        // The name is complete before the save, and Modelo then finds the row by it.
        QCOMPARE(tela->edtDescricao->text(), nome);
        Grava();
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Modelo(nome), QStringList{gravado});
    }

    // Without the mode's base a middle step is refused and stores nothing; emptying a
    // step clears its other offset without asking for the base.
    void semBaseRecusaEtapa()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Novo();
        Digita(tela->edtDMais[etLuteolise1], QStringLiteral("7"));
        // The message names the missing base, which in D+ mode is the IATF day.
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG12 IATF D+")});
        // The refused value must not stay in the dataset either, or a later save would store it.
        QVERIFY(tela->cdsEntrada->CampoPorNome(QStringLiteral("LUTEOLISE1DMAIS")).EhNulo());
        mensagens.Limpa();
        Digita(tela->edtDMais[etIATF], QStringLiteral("10"));
        Digita(tela->edtDMais[etLuteolise1], QStringLiteral("7"));
        // With the base at 10 the same 7 is accepted, and D- becomes 10 - 7 = 3.
        QCOMPARE(tela->edtDMenos[etLuteolise1]->text(), QStringLiteral("3"));
        Digita(tela->edtDMais[etLuteolise1], QString());
        QCOMPARE(tela->edtDMenos[etLuteolise1]->text(), QString());
        // The name is composed anew when a step is emptied, so Lt07 is gone from it.
        QCOMPARE(tela->edtDescricao->text(), QStringLiteral("Im00;Ia10"));
        QCOMPARE(mensagens.Textos(), QStringList());
    }

    // The save refuses steps out of order and a name another model has in any case;
    // a model kept under its own name is saved.
    void recusaOrdemENomeRepetido()
    {
        // A model of length 9 with a typed name, used first as the rival for the name and later as
        // the record to edit.
        banco->C().Executa(QStringLiteral("INSERT INTO MODELO (CDMODELO, CDFAZENDA, NOME, IATFDMAIS, IMPLANTEDMENOS, "
                                          "IMPLANTEDMAIS, IATFDMENOS, LIBTOURO, PREENCHIMENTOAUTOMATICONOME, "
                                          "INICIADOPELADATADOIMPLANTE) VALUES (20, 1, 'Protocolo 1', 9, 9, 0, 0, 3, 0, 1)"));
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Novo();
        Digita(tela->edtDMais[etIATF], QStringLiteral("11"));
        Digita(tela->edtDMais[etLuteolise1], QStringLiteral("8"));
        // Luteolysis 2 on day 6 would fall before luteolysis 1 on day 8. Typing it is allowed; the
        // save is what refuses it.
        Digita(tela->edtDMais[etLuteolise2], QStringLiteral("6"));
        Digita(tela->edtLibTouro, QStringLiteral("5"));
        Grava();
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG105 \"Luteólise 2 D+\" < \"Luteólise 1 D+\".")});
        mensagens.Limpa();
        // Day 9 puts the order right, so the next refusal can come only from the name.
        Digita(tela->edtDMais[etLuteolise2], QStringLiteral("9"));
        Digita(tela->edtDescricao, QStringLiteral("protocolo 1"));
        // Typing a name switches the automatic one off, otherwise the next recount could replace
        // what was typed.
        QVERIFY(!tela->rdbDescricaoAutomatica->isChecked());
        Grava();
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG44 Nome:")});
        // Neither refused save added a row; model 20 is one of the two counted.
        QCOMPARE(LinhasDaConsulta(banco->C(), QStringLiteral("SELECT COUNT(*) FROM MODELO")), QStringList{"2"});
        mensagens.Limpa();
        Digita(tela->edtDescricao, QStringLiteral("Protocolo 2"));
        Grava();
        QCOMPARE(mensagens.Textos(), QStringList());
        // Length 11 gives D- 3 for day 8 and D- 2 for day 9. The 0 before the farm records that
        // the name was typed.
        QCOMPARE(Modelo(QStringLiteral("Protocolo 2")), QStringList{"0|11|8|3|9|2|null|null|null|null|11|0|5|1|0|1"});

        // Typed wildcards are characters: no model's name holds them.
        for (const char* curinga : {"_", "%", "protocolo_1"}) {
            tela->edtNomePesq->setText(QLatin1String(curinga));
            QTest::mouseClick(tela->btnFiltrar, Qt::LeftButton);
            // As a wildcard, "_" in "protocolo_1" would match the blank in "Protocolo 1"; no row
            // found means it was taken literally.
            QVERIFY2(tela->cdsEntrada->QuantidadeRegistros() == 0, curinga);
        }
        // The existing model opened, changed and kept under its own name.
        tela->edtNomePesq->setText(QStringLiteral("protocolo 1"));
        // The search ignores case, so "protocolo 1" finds the model stored as "Protocolo 1".
        QTest::mouseClick(tela->btnFiltrar, Qt::LeftButton);
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 1);
        tela->tabControl->setCurrentWidget(tela->tabCadastro);
        Digita(tela->edtDMais[etLuteolise1], QStringLiteral("4"));
        // The name check must leave out the record being saved, or a model could not be changed
        // without being renamed.
        Grava();
        QCOMPARE(mensagens.Textos(), QStringList());
        // Luteolysis 1 moved to day 4 of 9 leaves D- 5; the bull release of 3 is untouched.
        QCOMPARE(Modelo(QStringLiteral("Protocolo 1")), QStringList{"0|9|4|5|null|null|null|null|null|null|9|0|3|1|0|1"});
    }

    // A model stored with offsets that disagree with its length (written elsewhere, or
    // before the length changed) is written back agreeing when it is saved in its mode,
    // even when only the bull release was touched.
    void gravaRecontaOffsetsGuardados_data()
    {
        // The value stored in INICIADOPELADATADOIMPLANTE: 1 for D+, 0 for D-.
        QTest::addColumn<int>("modo");
        // With length 10 the stored 7 / 7 cannot both hold. D+ mode keeps D+ 7 and writes D- 3,
        // and EDFF at 9 gets D- 1; D- mode keeps D- 7 and writes D+ 3.
        QTest::addColumn<QString>("gravado");
        // Stored: length 10, luteolysis 1 D+ 7 / D- 7, EDFF D+ 9 / D- null.
        QTest::newRow("D+") << 1 << "0|10|7|3|null|null|9|1|null|null|10|0|6|1|0|1";
        // Read in D-: the D- offsets are the typed ones, the D+ follow.
        QTest::newRow("D-") << 0 << "0|10|3|7|null|null|null|null|null|null|10|0|6|0|0|1";
    }
    void gravaRecontaOffsetsGuardados()
    {
        QFETCH(int, modo);
        QFETCH(QString, gravado);
        // EDFF gets its 9 just in the D+ case; in the D- case it is stored empty and both its
        // offsets must stay null.
        banco->C().Executa(
            QStringLiteral("INSERT INTO MODELO (CDMODELO, CDFAZENDA, NOME, IMPLANTEDMAIS, IMPLANTEDMENOS, IATFDMAIS, "
                           "IATFDMENOS, LUTEOLISE1DMAIS, LUTEOLISE1DMENOS, ESTIMULODESENVFOLICFINALDMAIS, LIBTOURO, "
                           "PREENCHIMENTOAUTOMATICONOME, INICIADOPELADATADOIMPLANTE) "
                           "VALUES (30, 1, 'Antigo', 0, 10, 10, 0, 7, 7, :EDF, 5, 0, :MODO)"),
            {{QStringLiteral("MODO"), modo}, {QStringLiteral("EDF"), modo == 1 ? QVariant(9) : QVariant()}});
        ServicoMensagensRoteirizado mensagens;
        Abre();
        tela->edtNomePesq->setText(QStringLiteral("Antigo"));
        QTest::mouseClick(tela->btnFiltrar, Qt::LeftButton);
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 1);
        tela->tabControl->setCurrentWidget(tela->tabCadastro);
        // The screen takes the mode from the stored model, and the mode decides which offset of
        // each pair is kept.
        QCOMPARE(tela->rdbDMais->isChecked(), modo == 1);
        // No offset is typed, so they can come out right only if the save itself recounts every
        // step.
        Digita(tela->edtLibTouro, QStringLiteral("6"));
        Grava();
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Modelo(QStringLiteral("Antigo")), QStringList{gravado});
    }

    // The listing's CSV heads each column with its title and names the steps' products.
    void csvDaListagem()
    {
        banco->C().Executa(QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, NOME, LUTEOLISE) VALUES (50, 'Lutalyse', 1)"));
        // Model 40 points to product 50 by key; the CSV has to show the product's name instead.
        banco->C().Executa(QStringLiteral("INSERT INTO MODELO (CDMODELO, CDFAZENDA, NOME, IATFDMAIS, IMPLANTEDMENOS, "
                                          "IMPLANTEDMAIS, IATFDMENOS, LUTEOLISE1DMAIS, LUTEOLISE1DMENOS, "
                                          "CDPRODUTOLUTEOLISE1, LIBTOURO, PREENCHIMENTOAUTOMATICONOME, "
                                          "INICIADOPELADATADOIMPLANTE) VALUES (40, 1, 'Com produto', 9, 9, 0, 0, 7, 2, "
                                          "50, 3, 0, 1)"));
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados seletor;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("modelos.csv"));
        Abre();
        // Part of the name is enough for the search: "produto" finds "Com produto".
        tela->edtNomePesq->setText(QStringLiteral("produto"));
        QTest::mouseClick(tela->btnFiltrar, Qt::LeftButton);
        QCOMPARE(tela->cdsEntrada->QuantidadeRegistros(), 1);
        // The answer has to be ready before the click, because the file dialog opens while the
        // click is being handled.
        seletor.Responde(arquivo);
        QTest::mouseClick(tela->btnGerarCSV, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG169"});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is read as Latin-1 with CRLF line ends. The titles are on the second line and
        // the first model on the third; value() gives an empty text for a line that is not there,
        // so a short file fails a check instead of crashing.
        const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        const QStringList cabecalho = linhas.value(1).split(u';');
        const QStringList valores = linhas.value(2).split(u';');
        for (const auto& [titulo, valor] : {std::pair{"Nome do modelo de manejo", "Com produto"},
                                            std::pair{"Luteólise 1 D+", "7"},
                                            std::pair{"Luteólise 1 D-", "2"},
                                            std::pair{"Nome do produto da luteólise 1", "Lutalyse"}}) {
            // The column is looked up by its title, so the test does not depend on the order of
            // the columns. The literals are UTF-8 and are converted before the comparison.
            const int coluna = int(cabecalho.indexOf(QString::fromUtf8(titulo)));
            QVERIFY2(coluna >= 0, qPrintable(linhas.value(1)));
            QCOMPARE(valores.value(coluna), QString::fromUtf8(valor));
        }
    }

    // The record page as a user sees it, saved for a look.
    void captura()
    {
        ServicoMensagensRoteirizado mensagens;
        // Applied before the screen is built, so the page is drawn with the program's look from
        // the start.
        AplicaAparenciaPrograma();
        Abre();
        Novo();
        // The length again comes first, so the two steps after it are accepted and their D- fields
        // are filled in the picture.
        Digita(tela->edtDMais[etIATF], QStringLiteral("11"));
        Digita(tela->edtDMais[etLuteolise1], QStringLiteral("7"));
        Digita(tela->edtDMais[etEDFF], QStringLiteral("9"));
        Digita(tela->edtLibTouro, QStringLiteral("5"));
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        // The picture is not compared with another one; this check fails only when it cannot be
        // written.
        QVERIFY(tela->grab().save(QDir(pasta).filePath(QStringLiteral("modelo_manejo.png"))));
        qApp->setStyleSheet(QString());
    }
};

// The moc file is included after it because the class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_TfrmModeloManejo)
#include "tst_TfrmModeloManejo.moc"
