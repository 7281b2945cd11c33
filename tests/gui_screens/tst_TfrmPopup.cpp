// The popup base: every way of leaving, refused while a job runs and asked through
// ConfirmaSaida; Return moving on; where the popup shows.
#include "support/ServicoMensagensRoteirizado.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/screens/TfrmPopup.h"
#include "gui/services/ContextoPrograma.h"
#include "gui/services/TListaImagens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A concrete popup with two edits, the OK/Cancel bar and a job counter. Its ConfirmaSaida answers
// from a flag and counts the calls, so a test can tell "asked and refused" from "never asked".
class PopupTeste : public TfrmPopup {
public:
    explicit PopupTeste(QWidget* dono = nullptr, TPosicaoPopup posicao = TPosicaoPopup::PosicaoTelas)
        : TfrmPopup(dono, posicao)
    {
        auto* coluna = new QVBoxLayout(this);
        primeiro = new QLineEdit(this);
        segundo = new QLineEdit(this);
        coluna->addWidget(primeiro);
        coluna->addWidget(segundo);
        // Both button pointers start null and are filled by this call; the tests use them without
        // checking.
        coluna->addLayout(CriaBarraOkCancelar(btnOK, btnCancelar));
        // The busy rows start and end their job on the counter reached through Trabalhos(), so it
        // is set up with the popup itself.
        CriaTrabalhos(new TfraAguarde(this));
        resize(300, 200);
    }

    using TfrmPopup::DefineAvancaComEnter;
    using TfrmPopup::SaiSemPerguntar;

    QLineEdit* primeiro = nullptr;
    QLineEdit* segundo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
    bool confirma = true;
    int perguntas = 0;

protected:
    bool ConfirmaSaida() override
    {
        // Counted before the answer is given, so a refusal adds one just as a yes does.
        ++perguntas;
        return confirma;
    }
};

} // namespace

class tst_TfrmPopup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InicializaRecursosInterface(); }

    // Each way out: with a job running it stays, showing the count's message, and asks
    // nothing; otherwise it asks ConfirmaSaida (but for SaiSemPerguntar) and leaves on yes.
    void saida_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("ocupado");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<int>("perguntas");
        // Three rows for each of these four ways out: agreed, refused and busy. Busy rows have
        // confirma true, so only the running job can be what keeps the popup open.
        for (const char* como : {"Escape", "Cancelar", "fechar", "reject"}) {
            QTest::addRow("%s", como) << como << false << true << true << 1;
            QTest::addRow("%s, recusado", como) << como << false << false << false << 1;
            QTest::addRow("%s, ocupado", como) << como << true << true << false << 0;
        }
        // Here confirma is false and the popup must still close, which shows that ConfirmaSaida
        // has no say on this path.
        QTest::newRow("sem perguntar") << "semPerguntar" << false << false << true << 0;
        QTest::newRow("sem perguntar, ocupado") << "semPerguntar" << true << true << false << 0;
    }
    void saida()
    {
        QFETCH(QString, como);
        QFETCH(bool, ocupado);
        QFETCH(bool, confirma);
        // Declared before the popup, so it is destroyed after it and can still take a message
        // while the popup lives.
        ServicoMensagensRoteirizado mensagens;
        PopupTeste popup;
        popup.confirma = confirma;
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The job starts once the popup is on screen, so opening happens idle and only the leaving
        // is refused.
        if (ocupado)
            popup.Trabalhos()->Inicia();
        if (como == QLatin1String("Escape"))
            QTest::keyClick(&popup, Qt::Key_Escape);
        else if (como == QLatin1String("Cancelar"))
            popup.btnCancelar->click();
        else if (como == QLatin1String("fechar"))
            popup.close();
        else if (como == QLatin1String("reject"))
            popup.reject();
        else
            popup.SaiSemPerguntar();
        QTEST(!popup.isVisible(), "fecha");
        QTEST(popup.perguntas, "perguntas");
        // A no from ConfirmaSaida shows no message; the text appears only when a job is running.
        QCOMPARE(mensagens.Textos(), ocupado ? QStringList{QStringLiteral("MSG205")} : QStringList{});
        if (!popup.isVisible())
            QCOMPARE(popup.result(), int(QDialog::Rejected));
        // Pairs with the Inicia above, so the popup is destroyed with no job counted.
        if (ocupado)
            popup.Trabalhos()->Termina();
    }

    // OK leaves without passing through ConfirmaSaida: the question count stays 0.
    void okAceita()
    {
        PopupTeste popup;
        popup.show();
        popup.btnOK->click();
        QCOMPARE(popup.result(), int(QDialog::Accepted));
        QCOMPARE(popup.perguntas, 0);
        QCOMPARE(popup.btnOK->objectName(), QStringLiteral("btnOK"));
        // In a QDialog an auto-default button is pressed by Return, which would compete with
        // Return moving the focus.
        QVERIFY(!popup.btnOK->autoDefault() && !popup.btnCancelar->autoDefault());
    }

    // With AvancaComEnter, Return moves to the next control; without it the focus stays.
    void enter_data()
    {
        QTest::addColumn<bool>("avanca");
        QTest::newRow("avança") << true;
        QTest::newRow("fica") << false;
    }
    void enter()
    {
        QFETCH(bool, avanca);
        PopupTeste popup;
        popup.DefineAvancaComEnter(avanca);
        popup.show();
        // Keyboard focus follows the active window, so the focus check needs the popup to be
        // active first.
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        popup.primeiro->setFocus();
        QTest::keyClick(&popup, Qt::Key_Return);
        // The cast gives both branches the type that focusWidget() returns.
        QCOMPARE(popup.focusWidget(), avanca ? static_cast<QWidget*>(popup.segundo) : popup.primeiro);
        QVERIFY(popup.isVisible());
    }

    // At the screens' position of the program context, centred over the owner's window,
    // or where it was put.
    void posicao()
    {
        // The program context is shared by the whole process, so its position is kept here and put
        // back after the first case.
        const QPoint anterior = ContextoAtual().PosicaoTelas();
        ContextoAtual().DefinePosicaoTelas(QPoint(37, 21));
        {
            PopupTeste popup;
            popup.show();
            QCOMPARE(popup.pos(), QPoint(37, 21));
        }
        ContextoAtual().DefinePosicaoTelas(anterior);

        // Lives outside the inner blocks, so each popup it owns is destroyed before it.
        QWidget dono;
        dono.setGeometry(100, 100, 800, 600);
        dono.show();
        {
            PopupTeste popup(&dono, TfrmPopup::TPosicaoPopup::CentroDoDono);
            popup.show();
            // The owner spans 100 to 899 across and 100 to 699 down, so its QRect centre is (499,
            // 399). A popup of 300 by 200 meets that at (350, 300).
            QCOMPARE(popup.geometry().center(), dono.geometry().center());
        }
        {
            PopupTeste popup(&dono, TfrmPopup::TPosicaoPopup::Livre);
            // Moved before show(), so the check fails if showing repositions it.
            popup.move(5, 6);
            popup.show();
            QCOMPARE(popup.pos(), QPoint(5, 6));
        }
    }
};

QTEST_MAIN(tst_TfrmPopup)
#include "tst_TfrmPopup.moc"
