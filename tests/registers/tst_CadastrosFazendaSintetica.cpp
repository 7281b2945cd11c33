// Every register on a synthetic farm, driven as a newcomer drives it: opening a screen,
// stepping through its rows and showing a record change nothing (no edit, "Cancelar"
// off, Esc asks nothing, the table as it was), and a new record typed into each register
// is saved with a key of its own.

#include "AcoesCadastro.h"
#include "registers/TfrmCadastroAnimal.h"
#include "registers/TfrmCadastroEntradasEstoque.h"
#include "registers/TfrmCadastroPartidaSemen.h"
#include "registers/TfrmCadastroPessoa.h"
#include "registers/TfrmCadastroSetor.h"
#include "registers/TfrmComposicaoRacial.h"
#include "registers/TfrmIAConvencional.h"
#include "registers/TfrmModeloManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/AvisosPrograma.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/dialogos/ServicoMensagensQt.h"
#include "core/mensagens/Mensagens.h"
#include "gui/frames/TframeData.h"
#include "support/AmbienteVisualizadorTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace AcoesCadastro;

// Drives real register screens by mouse and keyboard against a farm database that is built anew
// for every test and every data row. Abre creates the screen through Cria and waits for its
// window, the test then acts as a user, and the outcome is read from the database with SQL as well
// as from the widgets. Most checks run with a scripted message service that records texts, while
// the layout test uses real boxes. A failed check inside a helper leaves only that helper, so
// tests look at currentTestFailed before they touch the screen further.
class tst_CadastrosFazendaSintetica : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    // Declared before the screen, so that it is destroyed after it; the screen works on this
    // connection.
    std::unique_ptr<FazendaTeste::Banco> banco;
    // Must outlive the connection to the database created in it, hence its place before it.
    PastaDadosTemporaria pastaGeral;
    std::unique_ptr<Conexao> geral;
    std::unique_ptr<TfrmPadraoCadastro> tela;

    // Valid only between init and cleanup, while the database exists.
    Conexao& C() { return banco->C(); }

    // The register of that caption, on the farm.
    TfrmPadraoCadastro* Cria(const QString& registro)
    {
        // Cows and bulls share one screen class, and this global tells them apart, so it is set
        // before the constructor runs. Registers other than "Matrizes" also get 2; cleanup puts it
        // back to -1.
        TipoCadastroAnimal = registro == QLatin1String("Matrizes") ? 1 : 2;
        if (registro == QLatin1String("Matrizes") || registro == QLatin1String("Reprodutores"))
            return new TfrmCadastroAnimal(C());
        if (registro == QLatin1String("Pessoas"))
            return new TfrmCadastroPessoa(C(), *geral);
        // Names with accents are compared as QStringLiteral. QLatin1String would take each UTF-8
        // byte for a character, and the accented name would never match.
        if (registro == QStringLiteral("Partidas de sêmen"))
            return new TfrmCadastroPartidaSemen(C());
        if (registro == QLatin1String("Modelos de manejo"))
            return new TfrmModeloManejo(C());
        if (registro == QLatin1String("Entradas de estoque"))
            return new TfrmCadastroEntradasEstoque(C());
        if (registro == QLatin1String("IA convencional"))
            return new TfrmIAConvencional(C());
        if (registro == QStringLiteral("Composições raciais"))
            return new TfrmComposicaoRacial(C());
        if (registro == QLatin1String("Setores"))
            return new TfrmCadastroSetor(C());
        // An unknown caption gives null, which Abre reports as a failure.
        return nullptr;
    }
    // Replaces the current screen by a new one of that register and returns once its window is
    // active, since the tests go on to send it keys and move its focus.
    void Abre(const QString& registro)
    {
        tela.reset(Cria(registro));
        QVERIFY(tela);
        tela->resize(1366, 700);
        tela->show();
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    }
    // Null for a register that is not of this type, so callers branch on the result.
    TfrmPadraoCadastroCompleto* Completo() const { return dynamic_cast<TfrmPadraoCadastroCompleto*>(tela.get()); }
    // The listing of a complete register, otherwise the grid found by object name. It can be null
    // when no child has that name, so the caller checks it.
    QTableView* Grade() const
    {
        if (auto* completo = Completo())
            return completo->gridListagem;
        return tela->findChild<QTableView*>(QStringLiteral("gridEntrada"));
    }
    // The rows of a table as the database holds them.
    QStringList Tabela(const QString& tabela) { return Linhas(C(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabela)); }

    // What the user sees of an untouched register: nothing in edit or waiting to be saved,
    // "Cancelar" hidden, "Gravar" disabled and no box shown.
    void ConfereIntacto(const ServicoMensagensRoteirizado& mensagens, const char* passo)
    {
        // Called after every step with the step's name, which becomes the failure message and so
        // tells which action disturbed the register.
        const TQueryDataSet& cds = *tela->cdsEntrada;
        // Only for diagnosis: lists the changed fields as name=new/old before the check below
        // fails, because that check alone would not say which field was touched.
        if (cds.EmEdicao()) {
            QStringList mudados;
            for (int i = 0; i < cds.QuantidadeCampos(); ++i) {
                const Campo& campo = cds.CampoEm(i);
                // Null is compared separately, so a field that went from null to a value comparing
                // equal to it is still listed.
                if (campo.Valor() != campo.ValorAntigo() || campo.Valor().isNull() != campo.ValorAntigo().isNull())
                    mudados << campo.Nome() + u'=' + campo.Valor().toString() + u'/' + campo.ValorAntigo().toString();
            }
            qWarning() << passo << int(cds.Estado()) << mudados;
        }
        QVERIFY2(!cds.EmEdicao(), passo);
        QVERIFY2(!cds.AlteracoesPendentes(), passo);
        QVERIFY2(!tela->btnGravar->isEnabled(), passo);
        if (auto* completo = Completo()) {
            QVERIFY2(!completo->btnCancelar->isVisibleTo(tela.get()), passo);
            QVERIFY2(completo->btnIncluir->isVisibleTo(tela.get()), passo);
        }
        // The recorded texts are not cleared between steps: a box shown at any earlier moment of
        // the test also fails here.
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(QString::fromLatin1(passo) + u':' + mensagens.Textos().join('/')));
    }

private slots:
    // Runs once. The general database made here is shared by all the tests, unlike the farm's,
    // which init rebuilds.
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        // Farm 1 is the active one, matching the CDFAZENDA of the rows inserted in init and the
        // current farm set in the general database.
        DefineFonteFazendaAtiva([] { return 1; });
        geral = BancosTeste::CriaBanco(pastaGeral, eibBancoGeral);
        geral->Executa(QStringLiteral("UPDATE PARAMETRO SET CDFAZENDAATUAL = 1"));
    }
    // Runs before each data row as well, so a record saved by one row is never seen by the next.
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        FazendaSintetica::TParametros p;
        p.animais = 60;
        p.lotes = 2;
        p.fasesPorLote = 2;
        p.vacasPorFase = 10;
        p.tresRodadas = true;
        const FazendaSintetica::TResumo resumo = FazendaSintetica::Constroi(C(), p);
        // The default season is whichever key the builder reports, not a fixed number.
        C().Executa(QStringLiteral("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E"), {{QStringLiteral("E"), resumo.estacao}});
        // A model with every product chosen and one without any; two stock entries.
        C().Executa(QStringLiteral("INSERT INTO MODELO (CDMODELO, CDFAZENDA, NOME, CDPRODUTOIMPLANTE, IMPLANTEDMAIS, "
                                   "IATFDMAIS, INICIADOPELADATADOIMPLANTE) VALUES (GEN_ID(GEN_MODELO, 1), 1, 'Completo', 2, 0, 10, 1)"));
        // The listing test goes to the second row and back, so a register needs at least two rows
        // to show.
        for (const auto& [data, final] : {std::pair{"2024-01-05", 50}, {"2024-06-01", 20}})
            C().Executa(QStringLiteral("INSERT INTO ENTRADASESTOQUE (CDENTRADASESTOQUE, CDFAZENDA, DATA, CDPRODUTO, "
                                       "QUANTIDADEFINAL) VALUES (GEN_ID(GEN_PESSOA, 1), 1, :D, 2, :F)"),
                        {{QStringLiteral("D"), QDate::fromString(QLatin1String(data), Qt::ISODate)},
                         {QStringLiteral("F"), final}});
        C().Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                                   "CDTIPOCOMPOSICAORACIAL) VALUES (GEN_ID(GEN_COMPOSICAORACIAL, 1), 1, 'Angus', 0)"));
        // Read from the database just created, before any screen opens on it.
        CarregaMapaCamposObrigatorios(C());
    }
    // The screen goes first, since it still uses the connection that the database object owns.
    void cleanup()
    {
        tela.reset();
        banco.reset();
        TipoCadastroAnimal = -1;
    }

    // Opening, two row moves, a record shown, Esc on it, back to the listing and the
    // close: each step leaves the register as it was and asks nothing.
    void abreSemAlterar_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("tabela");
        for (const char* registro : {"Matrizes", "Reprodutores", "Pessoas", "Partidas de sêmen", "Modelos de manejo",
                                     "Entradas de estoque", "Composições raciais"}) {
            // The names hold UTF-8 accents, so they are decoded here. The prefixes compared below
            // are plain ASCII; "Composi" stops just before the first accented letter.
            const QString nome = QString::fromUtf8(registro);
            // Stands for the two animal registers, which keep their rows in the same table.
            QString tabela = QStringLiteral("ANIMAL");
            if (nome == QLatin1String("Pessoas"))
                tabela = QStringLiteral("PESSOA");
            else if (nome.startsWith(QLatin1String("Partidas")))
                tabela = QStringLiteral("PARTIDASEMEN");
            else if (nome.startsWith(QLatin1String("Modelos")))
                tabela = QStringLiteral("MODELO");
            else if (nome.startsWith(QLatin1String("Entradas")))
                tabela = QStringLiteral("ENTRADASESTOQUE");
            else if (nome.startsWith(QLatin1String("IA")))
                tabela = QStringLiteral("IACONVENCIONAL");
            else if (nome.startsWith(QLatin1String("Composi")))
                tabela = QStringLiteral("COMPOSICAORACIALPERCENTUAL");
            QTest::newRow(registro) << nome << tabela;
        }
        QTest::newRow("Setores") << QStringLiteral("Setores") << QStringLiteral("SETOR");
    }
    // Walks through a register without typing anything and calls ConfereIntacto after each step.
    // The table's rows taken beforehand are compared at the end, which also catches a write that
    // neither a button nor a message would reveal.
    void abreSemAlterar()
    {
        QFETCH(QString, registro);
        QFETCH(QString, tabela);
        // Taken before the screen exists, so that changes made by merely opening it count too.
        const QStringList antes = Tabela(tabela);
        ServicoMensagensRoteirizado mensagens;
        Abre(registro);
        // The checks inside Abre end only Abre; without this return the test would go on with a
        // screen that may be null.
        if (QTest::currentTestFailed())
            return;
        ConfereIntacto(mensagens, "aberto");

        QTableView* grade = Grade();
        QVERIFY(grade);
        if (!tela->cdsEntrada->Ativo()) {
            // the registers that list nothing until the user filters
            Clica(tela->btnFiltrar);
            ConfereIntacto(mensagens, "filtrado");
        }
        // Row 1 is clicked below, so a shorter listing has to stop the test here with its row
        // count.
        QVERIFY2(grade->model()->rowCount() >= 2, qPrintable(QString::number(grade->model()->rowCount())));
        const int coluna = grade->model()->columnCount() - 1;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(1, coluna)).center());
        // Positions count from zero: clicking the second row must bring the data set along to 1.
        QCOMPARE(tela->cdsEntrada->PosicaoAtual(), 1);
        ConfereIntacto(mensagens, "segunda linha");
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(0, coluna)).center());
        ConfereIntacto(mensagens, "primeira linha");

        if (auto* completo = Completo()) {
            // The last click left the data set on row 0, so "next" leads to 1 and "previous" back.
            Clica(completo->btnProximo);
            QCOMPARE(tela->cdsEntrada->PosicaoAtual(), 1);
            ConfereIntacto(mensagens, "próximo");
            Clica(completo->btnAnterior);
            ConfereIntacto(mensagens, "anterior");
            const QPoint celula = grade->visualRect(grade->model()->index(0, coluna)).center();
            // A double click on a listing row opens its record page, which fills the page's fields
            // from the record; that alone must not start an edit.
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula);
            QCOMPARE(completo->tabControl->currentWidget(), completo->tabCadastro);
            ConfereIntacto(mensagens, "registro mostrado");
            Clica(completo->btnProximo);
            ConfereIntacto(mensagens, "próximo registro");
            // With no focused widget the key goes to the record page itself, so a null pointer is
            // never used.
            QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : completo->tabCadastro;
            QTest::keyClick(foco, Qt::Key_Escape);
            ConfereIntacto(mensagens, "Esc no registro");
            completo->tabControl->setCurrentWidget(completo->tabListagem);
            ConfereIntacto(mensagens, "de volta à listagem");
        } else {
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_Escape);
            ConfereIntacto(mensagens, "Esc na grade");
        }
        // With nothing pending the screen must close at once; a question would show up in the
        // recorded texts.
        tela->reject();
        QVERIFY(!tela->isVisible());
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Tabela(tabela), antes);
    }

    // The builder leaves no generator behind its table's rows, the reference rows of
    // the fixture included.
    void geradoresAlemDasLinhas_data()
    {
        QTest::addColumn<QString>("tabela");
        for (const char* tabela : {"PESSOA", "PARTIDASEMEN", "COMPOSICAORACIAL", "MODELO", "ANIMAL", "SETOR", "LOTE",
                                   "LOTEANIMAL", "PRODUTO", "ESTACAO"})
            QTest::newRow(tabela) << QString::fromLatin1(tabela);
    }
    // Relies on the naming pattern of the listed tables: PESSOA has the key CDPESSOA and the
    // generator GEN_PESSOA. A table added to the list must follow it.
    void geradoresAlemDasLinhas()
    {
        QFETCH(QString, tabela);
        const qint64 maior = Valor(C(), QStringLiteral("SELECT MAX(CD%1) FROM %1").arg(tabela)).toLongLong();
        // An increment of 0 reads the generator without advancing it; RDB$DATABASE is the one-row
        // system table used for such queries.
        const qint64 gerador = Valor(C(), QStringLiteral("SELECT GEN_ID(GEN_%1, 0) FROM RDB$DATABASE").arg(tabela)).toLongLong();
        // MAX over an empty table is null and becomes 0. Without this check an empty table would
        // pass the next one with nothing compared.
        QVERIFY2(maior > 0, qPrintable(tabela));
        // Equality is enough, because a new key takes the generator plus 1: with both at 12, the
        // next record gets 13.
        QVERIFY2(gerador >= maior, qPrintable(QStringLiteral("%1: %2 < %3").arg(tabela).arg(gerador).arg(maior)));
    }

    // A new record typed into each register goes in at the first "Gravar", with a key no
    // row had.
    void incluiPorCadastro_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("condicao");
        // The type separates the two animal registers: 6 for bulls, any other for cows. A null
        // type satisfies neither condition, so a cow saved without one is not found.
        QTest::newRow("Matrizes") << "Matrizes" << "ANIMAL" << "NUMERO = 'N-901' AND CDTIPOANIMAL <> 6";
        QTest::newRow("Reprodutores") << "Reprodutores" << "ANIMAL" << "NUMERO = 'R-901' AND CDTIPOANIMAL = 6";
        QTest::newRow("Pessoas") << "Pessoas" << "PESSOA" << "NOME = 'Ana Souza'";
        QTest::newRow("Partidas de sêmen") << QStringLiteral("Partidas de sêmen") << "PARTIDASEMEN" << "SIGLA = 'S9'";
        QTest::newRow("Setores") << "Setores" << "SETOR" << "NOME = 'Retiro novo'";
    }
    // Fills just the fields each register is given here, saves once, then looks the record up by
    // its condition.
    void incluiPorCadastro()
    {
        QFETCH(QString, registro);
        QFETCH(QString, tabela);
        QFETCH(QString, condicao);
        // The highest key before the insertion; the new one must lie above it.
        const qint64 maior = Valor(C(), QStringLiteral("SELECT MAX(CD%1) FROM %1").arg(tabela)).toLongLong();
        ServicoMensagensRoteirizado mensagens;
        Abre(registro);
        if (QTest::currentTestFailed())
            return;
        // The message keys expected by the end: none, except for bulls.
        QStringList perguntas;
        if (auto* animal = dynamic_cast<TfrmCadastroAnimal*>(tela.get())) {
            if (registro == QLatin1String("Reprodutores")) {
                // The answer is queued before "Incluir" is clicked, so it is ready when the
                // question comes.
                mensagens.RespondeMensagem(TBotaoMensagem::Nao);  // not from the bull library
                perguntas << QStringLiteral("MSG234");
            }
            Clica(animal->btnIncluir);
            Digita(animal->edtNumeroCadastro, registro == QLatin1String("Matrizes") ? QStringLiteral("N-901") : QStringLiteral("R-901"));
            Digita(animal->frameDtnascimentoCadastro->edtData, QStringLiteral("01022021"));
            Escolhe(animal->frameComposicaoRacial->ComboEditavel, QStringLiteral("Nelore"));
            if (registro == QLatin1String("Matrizes"))
                Escolhe(animal->cbTipoCadastro, animal->cbTipoCadastro->itemText(1));
        } else if (auto* pessoa = dynamic_cast<TfrmCadastroPessoa*>(tela.get())) {
            Clica(pessoa->btnIncluir);
            Digita(pessoa->edtNome, QStringLiteral("Ana Souza"));
            Escolhe(pessoa->cbbTipoPessoa, QStringLiteral("Pessoa física"));
            // The check digits are right: the weighted sum of the first nine digits is 295, and
            // 2950 mod 11 is 2; with that digit the sum is 347, and 3470 mod 11 is 5.
            Digita(pessoa->edtCpf, QStringLiteral("52998224725"));
        } else if (auto* partida = dynamic_cast<TfrmCadastroPartidaSemen*>(tela.get())) {
            Clica(partida->btnIncluir);
            Escolhe(partida->cbbAnimal, QStringLiteral("T1"));
            Digita(partida->frameDataPartida->edtData, QStringLiteral("05052024"));
            Digita(partida->edtSigla, QStringLiteral("S9"));
        } else if (auto* setor = dynamic_cast<TfrmCadastroSetor*>(tela.get())) {
            Clica(setor->btnIncluir);
            // A sector is typed straight into the grid, so the cell's row comes from the data
            // set's position after "Incluir", wherever the new row was placed.
            DigitaCelula(setor->gridEntrada, setor->cdsEntrada->PosicaoAtual(), "NOME", QStringLiteral("Retiro novo"));
        }
        // Covers the checks inside Escolhe and DigitaCelula: after a missing item or cell editor
        // there is no point in saving.
        if (QTest::currentTestFailed())
            return;
        Clica(tela->btnGravar);
        // Compares the whole list, so an error or mandatory-field message fails as surely as a
        // missing question.
        QCOMPARE(mensagens.Textos(), perguntas);
        // When no row meets the condition the key reads as 0, and the comparison with the old
        // maximum fails.
        const qint64 chave = Valor(C(), QStringLiteral("SELECT CD%1 FROM %1 WHERE %2").arg(tabela, condicao)).toLongLong();
        QVERIFY2(chave > maior, qPrintable(QStringLiteral("%1 <= %2").arg(chave).arg(maior)));
        QVERIFY(!tela->cdsEntrada->EmEdicao());
        QVERIFY(!tela->btnGravar->isEnabled());
    }

    // The record page of a register at 1366x768 before and after a real message box: the
    // bull combo of the semen batches shows a whole number, and the box moves no field.
    void caixaNaoMoveCampos_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("Partidas de sêmen") << QStringLiteral("Partidas de sêmen") << "partida";
        QTest::newRow("Matrizes") << "Matrizes" << "matriz";
    }
    // Records where each visible edit and combo stands, provokes a message box, and requires
    // exactly the same rectangles afterwards. Pictures of both moments are saved to the captures
    // folder.
    void caixaNaoMoveCampos()
    {
        QFETCH(QString, registro);
        QFETCH(QString, arquivo);
        ServicoMensagensQt caixas;
        // The real box service replaces the current one, whose pointer is kept to be put back.
        IServicoMensagens* anterior = DefineServicoMensagens(&caixas);
        // Restores the service on every way out, including the returns hidden in QVERIFY. Being
        // declared after caixas it is destroyed first, so the global pointer never refers to a
        // dead service.
        struct Volta {
            IServicoMensagens* servico;
            ~Volta() { DefineServicoMensagens(servico); }
        } volta{anterior};
        Abre(registro);
        if (QTest::currentTestFailed())
            return;
        auto* completo = Completo();
        tela->resize(1366, 768);
        Clica(completo->btnIncluir);
        // Lets pending layout and paint events run before positions are measured.
        QApplication::processEvents();
        QList<QWidget*> campos;
        // Only what is visible at this moment is followed, so fields on hidden pages do not enter
        // the comparison.
        for (QWidget* w : completo->tabCadastro->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
                campos << w;
        QVERIFY(!campos.isEmpty());
        QList<QRect> antes;
        // Coordinates are relative to the whole screen, so a field also counts as moved when only
        // the container around it shifts.
        for (QWidget* w : campos)
            antes << QRect(w->mapTo(tela.get(), QPoint()), w->size());
        QVERIFY(tela->grab().save(PastaRetratos() + QStringLiteral("/%1_antes_caixa.png").arg(arquivo)));
        // The bull is chosen after the rectangles were taken, so the choice itself must not move a
        // field either. The combo has to be at least four times as wide as the text "T1".
        if (auto* partida = dynamic_cast<TfrmCadastroPartidaSemen*>(tela.get())) {
            Escolhe(partida->cbbAnimal, QStringLiteral("T1"));
            QVERIFY2(partida->cbbAnimal->width() >= partida->cbbAnimal->fontMetrics().horizontalAdvance(QStringLiteral("T1")) * 4,
                     qPrintable(QString::number(partida->cbbAnimal->width())));
        }
        // "Gravar" without the mandatory fields: a box, answered by the user.
        QTimer::singleShot(200, this, [] {
            // The timer is started before the click because the modal box keeps Clica from
            // returning; it fires inside the box's own event loop and presses Enter. If no box is
            // open by then, nothing is pressed.
            if (QWidget* caixa = QApplication::activeModalWidget())
                QTest::keyClick(caixa, Qt::Key_Return);
        });
        Clica(tela->btnGravar);
        QApplication::processEvents();
        QList<QRect> depois;
        for (QWidget* w : campos)
            depois << QRect(w->mapTo(tela.get(), QPoint()), w->size());
        QVERIFY(tela->grab().save(PastaRetratos() + QStringLiteral("/%1_depois_caixa.png").arg(arquivo)));
        // Both lists follow the order of campos, so the same index means the same widget; the
        // message gives its name with the old and new geometry.
        for (int i = 0; i < campos.size(); ++i)
            QVERIFY2(depois[i] == antes[i], qPrintable(campos[i]->objectName() + QStringLiteral(" %1,%2 %3x%4 -> %5,%6 %7x%8").arg(antes[i].x()).arg(antes[i].y()).arg(antes[i].width()).arg(antes[i].height()).arg(depois[i].x()).arg(depois[i].y()).arg(depois[i].width()).arg(depois[i].height())));
        completo->btnCancelar->setFocus();
        // The new record was never completed, so the insertion is cancelled and the screen is not
        // destroyed in the middle of it.
        tela->cdsEntrada->Cancela();
    }

    // "Matrizes" as the newcomer met it: the first cow shown keeps her initial category,
    // "Gravar" stays off, "Cancelar" on the listing is not needed to reach "Incluir", and a
    // new cow is added.
    void matrizesIncluiAposMostrar()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre(QStringLiteral("Matrizes"));
        if (QTest::currentTestFailed())
            return;
        auto* animal = static_cast<TfrmCadastroAnimal*>(tela.get());
        // The double click opens the record page of the first cow.
        ClicaCelula(animal->gridListagem, 0, QStringLiteral("NUMERO"), true);
        QCOMPARE(animal->tabControl->currentWidget(), animal->tabCadastro);
        // Kept now, because after "Incluir" the data set stands on the new record and no longer on
        // this cow.
        const int cdAnimal = animal->cdsEntrada->CampoPorNome(QStringLiteral("CDANIMAL")).ComoInteiro();
        const QVariant categoria = Valor(C(), QStringLiteral("SELECT CDTIPOANIMAL FROM ANIMAL WHERE CDANIMAL = :A"),
                                         {{QStringLiteral("A"), cdAnimal}});
        // Without this check a cow with no category would match an empty combo and prove nothing.
        QVERIFY(!categoria.isNull());
        QCOMPARE(animal->cbTipoCadastro->currentData().toString(), categoria.toString());
        QVERIFY(!animal->btnGravar->isEnabled());
        animal->tabControl->setCurrentWidget(animal->tabListagem);
        // "Incluir" has to be on offer right after returning to the listing, without cancelling
        // anything first.
        QVERIFY(animal->btnIncluir->isVisibleTo(animal));
        Clica(animal->btnIncluir);
        QCOMPARE(animal->cdsEntrada->Estado(), EstadoConjunto::Insercao);
        Digita(animal->edtNumeroCadastro, QStringLiteral("N-900"));
        Digita(animal->frameDtnascimentoCadastro->edtData, QStringLiteral("01022021"));
        Escolhe(animal->frameComposicaoRacial->ComboEditavel, QStringLiteral("Nelore"));
        Escolhe(animal->cbTipoCadastro, animal->cbTipoCadastro->itemText(1));
        Clica(animal->btnGravar);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join('/')));
        // The new cow must exist exactly once and have a category.
        QCOMPARE(Conta(C(), QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO = 'N-900' AND CDTIPOANIMAL IS NOT NULL")), 1);
        // The save must store the new cow only. If showing the first one had altered her category
        // unnoticed, the change could have been written along with it.
        QCOMPARE(Valor(C(), QStringLiteral("SELECT CDTIPOANIMAL FROM ANIMAL WHERE CDANIMAL = :A"),
                       {{QStringLiteral("A"), cdAnimal}}),
                 categoria);
    }
};

// The screens need the QApplication created here, and the Q_OBJECT class above needs the moc
// include that follows.
QTEST_MAIN(tst_CadastrosFazendaSintetica)
#include "tst_CadastrosFazendaSintetica.moc"
