/*
 * Exercises the helpers that open, find and close screens, and those that adjust fonts, widths,
 * cursor and opacity. Opening tests use small dialogs that record what happened to them: TelaTeste
 * keeps its records in statics, because a modal screen is gone by the time the call returns, while
 * TelaComGrade holds a frame that counts its preparations. Appearance tests build a dialog by
 * hand, tag some children, run one helper over the dialog and read the children back. The screens'
 * position, the static counters and the override cursor are shared by the process, so tests set or
 * reset what they depend on.
 */
#include "gui/services/AberturaTelas.h"
#include "gui/services/ContextoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "gui/services/Frame.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// A screen that counts its instances and closes itself as soon as it is shown.
class TelaTeste : public QDialog {
    Q_OBJECT
public:
    TelaTeste() { ++criadas; }
    ~TelaTeste() override { ++destruidas; }
    static inline int criadas = 0;
    static inline int destruidas = 0;
    // Taken during the show event, so it tells where the screen was when it appeared, not where it
    // was moved later.
    static inline QPoint posicaoMostrada;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        posicaoMostrada = pos();
        // Deferred to the event loop: accept() runs once the show is over and ends the modal loop,
        // without which the test would wait for a user. With this as context, the call is dropped
        // if the screen is destroyed first.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// A frame with the filterable-grid contract.
class FrameGrade : public Frame {
    Q_OBJECT
public:
    using Frame::Frame;
    int preparos = 0;
    // Q_INVOKABLE lets it be called by name through the meta-object, by code that does not know
    // this class. Renaming it would break that without a compile error.
    Q_INVOKABLE void PreparaGridFiltro() { ++preparos; }
};

class TelaComGrade : public QDialog {
    Q_OBJECT
public:
    TelaComGrade() { grade = new FrameGrade(this); }
    FrameGrade* grade;
};

class tst_AberturaTelas : public QObject {
    Q_OBJECT
private slots:
    void modalDuasVezesDaTelasNovas()
    {
        ContextoAtual().DefinePosicaoTelas(QPoint(37, 21));
        // Other tests also create TelaTeste objects, so the counts start again from zero here.
        TelaTeste::criadas = TelaTeste::destruidas = 0;
        // Returns after the screen has closed itself. Two calls must give two creations and two
        // destructions, so nothing is kept for reuse between them.
        AbreFormularioModal<TelaTeste>();
        AbreFormularioModal<TelaTeste>();
        QCOMPARE(TelaTeste::criadas, 2);
        QCOMPARE(TelaTeste::destruidas, 2);
        QCOMPARE(TelaTeste::posicaoMostrada, QPoint(37, 21));
        QVERIFY(!FormularioJaCriado(TelaTeste::staticMetaObject));
    }

    void abreFormularioReaproveitaAExistente()
    {
        TelaTeste::criadas = 0;
        TelaTeste* primeira = nullptr;
        AbreFormulario(primeira);
        QVERIFY(primeira);
        // The test owns the screen from here. The second pointer below is the same object and must
        // not be given an owner too.
        std::unique_ptr<TelaTeste> dono(primeira);
        // Minimised so that the second opening has something to restore, besides returning the
        // same instance.
        primeira->showMinimized();
        TelaTeste* segunda = nullptr;
        AbreFormulario(segunda);
        QCOMPARE(segunda, primeira);
        QCOMPARE(TelaTeste::criadas, 1);
        QVERIFY(!primeira->isMinimized());
        QVERIFY(FormularioJaCriado(QStringLiteral("TelaTeste")));
        primeira->hide();
    }

    // A screen counts as created from its construction, even if never shown, and stops counting as
    // soon as FechaFormulario returns, with no event loop run in between.
    void formularioLiberadoNaoContaComoCriado()
    {
        auto* tela = new TelaTeste;
        QVERIFY(FormularioJaCriado(TelaTeste::staticMetaObject));
        FechaFormulario(tela);
        QVERIFY(!FormularioJaCriado(TelaTeste::staticMetaObject));
    }

    void preparaGradesFiltraveis()
    {
        TelaComGrade* tela = nullptr;
        AbreFormulario(tela);
        std::unique_ptr<TelaComGrade> dono(tela);
        // One opening prepares the grid exactly once; a second preparation would fail here as well
        // as a missing one.
        QCOMPARE(tela->grade->preparos, 1);
    }

    void formularioDoComponente()
    {
        QDialog tela;
        // The edit sits two levels down, so the search has to climb past the group box. A form
        // given directly answers with itself.
        auto* grupo = new QGroupBox(&tela);
        auto* edit = new QLineEdit(grupo);
        QCOMPARE(RetornaFormularioDoComponente(edit), &tela);
        QCOMPARE(RetornaFormularioDoComponente(&tela), &tela);
    }

    void fontesPadronizadasRespeitamTag()
    {
        QDialog tela;
        auto* rotulo = new QLabel(QStringLiteral("Nome"), &tela);
        auto* intocado = new QLabel(QStringLiteral("Título"), &tela);
        // Tag -1 leaves a control as it was. On a frame, as below, it shields the controls inside
        // too.
        DefineTag(intocado, -1);
        // Copied before the helper runs, since the starting font depends on the platform and
        // cannot be written as a constant.
        const QFont fonteIntocada = intocado->font();
        auto* frame = new Frame(&tela);
        auto* dentroDoFrame = new QLabel(QStringLiteral("x"), frame);
        auto* frameIntocado = new Frame(&tela);
        DefineTag(frameIntocado, -1);
        auto* dentroDoIntocado = new QLabel(QStringLiteral("y"), frameIntocado);
        const QFont fonteDentroIntocado = dentroDoIntocado->font();
        auto* botao = new QPushButton(QStringLiteral("Gravar"), &tela);
        auto* grupo = new QGroupBox(QStringLiteral("Dados"), &tela);
        auto* noGrupo = new QLineEdit(grupo);

        PadronizaFontes(&tela);

        QCOMPARE(rotulo->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(rotulo->font().pixelSize(), 11);
        QCOMPARE(rotulo->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(dentroDoFrame->font().pixelSize(), 11);
        QCOMPARE(intocado->font(), fonteIntocada);
        QCOMPARE(dentroDoIntocado->font(), fonteDentroIntocado);
        QCOMPARE(botao->font().pixelSize(), 17);
        QCOMPARE(botao->palette().color(QPalette::ButtonText), QColor(Qt::white));
        // The group title gains one leading blank; repeating the helper, as done below, must not
        // add another.
        QCOMPARE(grupo->title(), QStringLiteral(" Dados"));
        QVERIFY(grupo->font().bold());
        QCOMPARE(grupo->palette().color(QPalette::WindowText), QColor(0x69, 0x69, 0x69));
        // Qt passes a parent's font down to its children, so the edit needs a plain font of its
        // own to escape the group's bold.
        QVERIFY(!noGrupo->font().bold());
        PadronizaFontes(&tela);
        QCOMPARE(grupo->title(), QStringLiteral(" Dados")); // one blank only
    }

    // Tags 2 to 8 each set a width; 9 and 0 are outside that range and leave the edit at its
    // starting 123.
    void larguraDosEditsPelaTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("largura");
        QTest::newRow("cpf") << 2 << 105;
        QTest::newRow("cnpj") << 3 << 130;
        QTest::newRow("telefone") << 4 << 110;
        QTest::newRow("cep") << 5 << 80;
        QTest::newRow("data") << 6 << 85;
        QTest::newRow("hora") << 7 << 45;
        QTest::newRow("decimal") << 8 << 50;
        QTest::newRow("outra") << 9 << 123;
        QTest::newRow("nenhuma") << 0 << 123;
    }
    void larguraDosEditsPelaTag()
    {
        QFETCH(int, tag);
        QFETCH(int, largura);
        QDialog tela;
        auto* edit = new QLineEdit(&tela);
        // A width that no tag produces, so an untouched edit cannot be mistaken for an adjusted
        // one.
        edit->setFixedWidth(123);
        DefineTag(edit, tag);
        PadronizaFontes(&tela);
        QCOMPARE(edit->width(), largura);
    }

    void larguraDosCombos_data()
    {
        QTest::addColumn<int>("caracteres");
        QTest::addColumn<int>("larguraItens");
        // With a combo 200 wide, 30 characters get a list of 255, while 20 characters leave it at
        // 0, with no width of its own.
        QTest::newRow("30 caracteres") << 30 << 255;
        QTest::newRow("20 caracteres") << 20 << 0;
        QTest::newRow("vazio") << 0 << 0;
    }
    void larguraDosCombos()
    {
        QFETCH(int, caracteres);
        QFETCH(int, larguraItens);
        QDialog tela;
        auto* combo = new QComboBox(&tela);
        combo->resize(200, 24);
        // Present in each row, so the one with 0 characters tests a combo holding just this short
        // item.
        combo->addItem(QStringLiteral("curto"));
        if (caracteres > 0)
            combo->addItem(QString(caracteres, u'x'));
        AjustaLarguraCombos(&tela);
        QCOMPARE(LarguraItensCombo(combo), larguraItens);
    }

    // Wait cursors set one after another are taken away by one call with the default one,
    // which leaves a cursor held by CursorEspera alone.
    void alteraCursor()
    {
        QVERIFY(!QApplication::overrideCursor());
        AlteraCursor(Qt::WaitCursor);
        // Qt stacks override cursors, so two settings could need two removals; the single call
        // with the arrow further down must clear them all.
        AlteraCursor(Qt::WaitCursor);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        AlteraCursor(Qt::BusyCursor);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        AlteraCursor(Qt::ArrowCursor);
        QVERIFY(!QApplication::overrideCursor());
        // With no cursor set, the call must do nothing.
        AlteraCursor(Qt::ArrowCursor);
        {
            // CursorEspera holds its cursor for the length of the block: the arrow must not remove
            // it, and leaving the block must.
            CursorEspera espera;
            AlteraCursor(Qt::ArrowCursor);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void opacidadeDoHover()
    {
        QLabel imagem;
        ReduzOpacidadeControle(&imagem);
        // QCOMPARE allows a small tolerance on floating-point values, so 0.7 need not match to the
        // last bit.
        QCOMPARE(OpacidadeDe(&imagem), 0.7);
        RestauraOpacidadeControle(&imagem);
        QCOMPARE(OpacidadeDe(&imagem), 1.0);
    }
};

QTEST_MAIN(tst_AberturaTelas)
#include "tst_AberturaTelas.moc"
