// Typed edits on a screen: formatted as the user types, checked when left, and no
// character that the databases cannot store.

#include "gui/services/AberturaTelas.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/services/Frame.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Excecoes.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/frames/TframeData.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A frame with a period whose dates are fixed at construction. PeriodoObrigatorio answers true, so
// validaPeriodosFormulario picks its case by the dates alone: in order, null or inverted.
class PeriodoFrame : public Frame, public IPeriodo {
public:
    PeriodoFrame(QDate inicial, QDate final_, QWidget* pai) : Frame(pai), m_inicial(inicial), m_final(final_) {}
    QDate DataInicialPeriodo() const override { return m_inicial; }
    QDate DataFinalPeriodo() const override { return m_final; }
    bool PeriodoObrigatorio() const override { return true; }
    QString RotuloPeriodo() const override { return QStringLiteral("Período"); }

private:
    QDate m_inicial, m_final;
};

// A screen with one edit of a kind, an edit to move the focus to, and a frame with a
// typed edit inside.
struct Tela {
    // The window is held by value and is the parent of the widgets below, so the plain pointers
    // stay valid as long as the Tela lives and nothing has to be deleted by hand.
    QWidget janela;
    QLineEdit* edit;
    QLineEdit* outro;
    QLineEdit* noFrame;
    QComboBox* combo;

    // Builds the whole screen first and applies the formats last, then leaves the focus in `edit`,
    // so that a test can type at once and leave the field with outro->setFocus().
    explicit Tela(int tipo)
    {
        janela.setObjectName(QStringLiteral("frmTeste"));
        auto* layout = new QVBoxLayout(&janela);
        edit = new QLineEdit(&janela);
        edit->setObjectName(QStringLiteral("edtCampo"));
        // The kind travels as the edit's tag. It must be set before FormataComponentes below,
        // which is given nothing but the window.
        DefineTag(edit, tipo);
        outro = new QLineEdit(&janela);
        outro->setObjectName(QStringLiteral("edtNome"));
        auto* frame = new Frame(&janela);
        frame->setObjectName(QStringLiteral("frameCpf"));
        noFrame = new QLineEdit(frame);
        noFrame->setObjectName(QStringLiteral("edtCpf"));
        // This edit is teCPF whatever `tipo` is, so a test can tell its format from that of the
        // window's own edit.
        DefineTag(noFrame, teCPF);
        combo = new QComboBox(&janela);
        // A QComboBox has a lineEdit() only while it is editable; caracteresNaoArmazenaveis types
        // into that inner edit.
        combo->setEditable(true);
        layout->addWidget(edit);
        layout->addWidget(outro);
        layout->addWidget(frame);
        layout->addWidget(combo);
        janela.show();
        // The tests depend on focus moving between edits, and Qt puts off setFocus on a widget
        // that is not visible yet, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        FormataComponentes(&janela);
        edit->setFocus();
    }
};

// Types a text that the key names of QTest cannot spell.
void Digita(QWidget* alvo, const QString& texto)
{
    // The key code says nothing here; QLineEdit inserts the text the event carries. An emoji, two
    // UTF-16 units, goes in one event. sendEvent delivers at once, so the edit has its final text
    // when Digita returns.
    QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &solta);
}

} // namespace

// Tests of typing and leaving build a Tela and drive it with key and focus events; the others call
// the functions directly on widgets that are never shown. Messages are read from a
// ServicoMensagensRoteirizado that each such test creates before its widgets.
class tst_FormataComponentes : public QObject {
    Q_OBJECT

private slots:
    // Typed character by character, the separators appear by themselves.
    void digitacao_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        // QTest wants the streamed value to have exactly the column's type, hence the int(...)
        // around the kind.
        QTest::newRow("cpf") << int(teCPF) << "11144477735" << "111.444.777-35";
        QTest::newRow("cnpj") << int(teCNPJ) << "11222333000181" << "11.222.333/0001-81";
        QTest::newRow("telefone") << int(teTelefone) << "11988887777" << "(11) 98888-7777";
        QTest::newRow("cep") << int(teCEP) << "12345678" << "12345-678";
        QTest::newRow("hora") << int(teHora) << "0945" << "09:45";
        // The last two digits typed are the decimals: 123 reads as 1,23, with no comma typed.
        QTest::newRow("valor") << int(teValor) << "123" << "1,23";
        QTest::newRow("numeros") << int(teNumeros) << "1a2b" << "12";
    }
    void digitacao()
    {
        QFETCH(int, tipo);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        ServicoMensagensRoteirizado servico;
        Tela tela(tipo);
        QTest::keyClicks(tela.edit, teclas);
        QCOMPARE(tela.edit->text(), texto);
        // The text is rewritten while it is typed, so the cursor has to move past the added
        // separators or the next digit would land in the wrong place. For the CPF, 11 keys give 14
        // characters and the cursor stands at 14.
        QCOMPARE(tela.edit->cursorPosition(), static_cast<int>(texto.size()));
        // Leaving runs the check as well; a valid text stays as it is and no message appears.
        tela.outro->setFocus();
        QCOMPARE(tela.edit->text(), texto);
        QVERIFY(servico.Textos().isEmpty());
    }

    void apagandoDoFim()
    {
        ServicoMensagensRoteirizado servico;
        Tela hora(teHora);
        QTest::keyClicks(hora.edit, QStringLiteral("23"));
        // Two digits typed, two backspaces to empty the edit: a separator added by the format must
        // not cost a further key or come back after the deletion.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(hora.edit, Qt::Key_Backspace);
        QCOMPARE(hora.edit->text(), QString());
        Tela valor(teValor);
        QTest::keyClicks(valor.edit, QStringLiteral("123"));
        QTest::keyClick(valor.edit, Qt::Key_Backspace);
        // Deleting shifts the digits right across the comma: 1,23 without its 3 leaves the digits
        // 12, shown as 0,12 with the zero filled in.
        QCOMPARE(valor.edit->text(), QStringLiteral("0,12"));
    }

    // Leaving a field whose check fails shows the kind's message and empties it.
    void saida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mensagem");
        // Typed with its separators, unlike the other rows, so these keys must be accepted too. An
        // empty `mensagem` means that no warning is expected and the text stays.
        QTest::newRow("cpf valido") << int(teCPF) << "111.444.777-35" << "";
        // Wrong in the last digit only. For 111444777 the weights 10 to 2 sum to 162, which leaves
        // 8 when divided by 11, and 11 - 8 = 3; the second digit comes out as 5 in the same way,
        // so 35 is valid and 36 is not.
        QTest::newRow("cpf invalido") << int(teCPF) << "11144477736" << "MSG7";
        QTest::newRow("cnpj invalido") << int(teCNPJ) << "11222333000182" << "MSG8";
        QTest::newRow("cep sete digitos") << int(teCEP) << "1234567" << "MSG122";
        QTest::newRow("hora 24") << int(teHora) << "2400" << "MSG90";
        // Three digits are not read as 9:30; the hour has to be typed whole, as 0930.
        QTest::newRow("hora incompleta") << int(teHora) << "930" << "MSG90";
        QTest::newRow("data parcial") << int(teData) << "0102" << "MSG9";
        QTest::newRow("vazio") << int(teCPF) << "" << "";
    }
    void saida()
    {
        QFETCH(int, tipo);
        QFETCH(QString, teclas);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado servico;
        Tela tela(tipo);
        QTest::keyClicks(tela.edit, teclas);
        // Taken after typing and before leaving, because the format may have changed the keys; the
        // valid case compares against this and not against `teclas`.
        const QString digitado = tela.edit->text();
        tela.outro->setFocus();
        if (mensagem.isEmpty()) {
            QVERIFY(servico.Avisos().isEmpty());
            QCOMPARE(tela.edit->text(), digitado);
        } else {
            QCOMPARE(servico.Avisos(), QStringList{mensagem});
            QVERIFY(tela.edit->text().isEmpty());
        }
    }

    // A date is checked as soon as it is complete: 29/02 of a year that is not leap.
    void dataCompletaChecadaAoDigitar()
    {
        ServicoMensagensRoteirizado servico;
        Tela tela(teData);
        // Seven digits make 29/02/202, still incomplete, so nothing is checked yet. The eighth
        // completes 29/02/2023 and the warning comes with the focus still in the edit.
        QTest::keyClicks(tela.edit, QStringLiteral("2902202"));
        QVERIFY(servico.Avisos().isEmpty());
        QTest::keyClicks(tela.edit, QStringLiteral("3"));
        QCOMPARE(servico.Avisos(), QStringList{QStringLiteral("MSG9")});
        QVERIFY(tela.edit->text().isEmpty());
        QTest::keyClicks(tela.edit, QStringLiteral("29022024"));
        QCOMPARE(tela.edit->text(), QStringLiteral("29/02/2024"));
        // The warnings were not cleared in between, so one in total means that the leap year date
        // added none.
        QCOMPARE(servico.Avisos().size(), 1);
    }

    // A value put in by the screen is formatted and checked once when the format is applied.
    void aplicaFormatoNoTextoExistente()
    {
        ServicoMensagensRoteirizado servico;
        QLineEdit edit;
        DefineTag(&edit, teCPF);
        // The text goes in before the format is applied: nothing is typed and no focus moves, so
        // the result comes from the AplicaFormatoEdit call itself.
        edit.setText(QStringLiteral("11144477735"));
        AplicaFormatoEdit(&edit);
        QCOMPARE(edit.text(), QStringLiteral("111.444.777-35"));
        QLineEdit errado;
        DefineTag(&errado, teCPF);
        errado.setText(QStringLiteral("11144477736"));
        AplicaFormatoEdit(&errado);
        QCOMPARE(servico.Avisos(), QStringList{QStringLiteral("MSG7")});
        QVERIFY(errado.text().isEmpty());
    }

    void editDentroDoFrame()
    {
        ServicoMensagensRoteirizado servico;
        Tela tela(teNumeros);
        tela.noFrame->setFocus();
        QTest::keyClicks(tela.noFrame, QStringLiteral("1114447"));
        // teNumeros adds no separators, so the dots show that the inner edit follows its own tag.
        // Seven digits split as 111, 444 and 7, without waiting for the rest.
        QCOMPARE(tela.noFrame->text(), QStringLiteral("111.444.7"));
    }

    void caracteresNaoArmazenaveis()
    {
        ServicoMensagensRoteirizado servico;
        Tela tela(teNumeros);
        // This edit has no tag, so the guard on characters does not depend on a format kind.
        tela.outro->setFocus();
        QTest::keyClicks(tela.outro, QStringLiteral("R$ 10"));
        Digita(tela.outro, QStringLiteral("€"));
        QCOMPARE(tela.outro->text(), QStringLiteral("R$ 10"));
        QCOMPARE(servico.Avisos().size(), 1);
        QVERIFY(servico.Avisos().first().contains(QStringLiteral("MSG900")));
        // pasted text: the characters that cannot be stored go, the rest stays in place
        tela.outro->clear();
        // Two characters must go, and the spaces on both sides of the second one stay. The result
        // is "vaca", two spaces and "1": 7 characters with the cursor after the last. Both
        // removals share one warning, which takes the count from 1 to 2.
        QGuiApplication::clipboard()->setText(QStringLiteral("🐄vaca € 1"));
        tela.outro->paste();
        QCOMPARE(tela.outro->text(), QStringLiteral("vaca  1"));
        QCOMPARE(tela.outro->cursorPosition(), 7);
        QCOMPARE(servico.Avisos().size(), 2);
        // the editable combo's edit is guarded as well
        tela.combo->setFocus();
        QTest::keyClicks(tela.combo->lineEdit(), QStringLiteral("Nelore"));
        Digita(tela.combo->lineEdit(), QStringLiteral("😀"));
        QCOMPARE(tela.combo->lineEdit()->text(), QStringLiteral("Nelore"));
    }

    void formataDecimal()
    {
        QLineEdit edit(QStringLiteral(",5"));
        FormataDecimal(&edit);
        QCOMPARE(edit.text(), QStringLiteral("0,50"));
        edit.setText(QStringLiteral("x"));
        // A text that is not a number is reported to the caller as an exception, not as a message
        // box.
        QVERIFY_THROWS_EXCEPTION(ErroConversao, FormataDecimal(&edit));
    }

    void validaDataEdit()
    {
        QLineEdit edit;
        // An empty edit counts as valid. The two dates after it are neighbours around the lower
        // limit: 01/01/1900 is the first one accepted.
        QVERIFY(ValidaDataEdit(&edit));
        edit.setText(QStringLiteral("31/12/1899"));
        QVERIFY(!ValidaDataEdit(&edit));
        edit.setText(QStringLiteral("01/01/1900"));
        QVERIFY(ValidaDataEdit(&edit));
    }

    void validaDataFrame_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::newRow("vazio") << "" << true;
        QTest::newRow("só brancos") << "  " << true;
        QTest::newRow("antes de 1900") << "31/12/1899" << false;
        QTest::newRow("1900") << "01/01/1900" << true;
        // Well formed, but February 2024 ends on the 29th.
        QTest::newRow("não é data") << "31/02/2024" << false;
    }
    void validaDataFrame()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        TframeData frame;
        frame.edtData->setText(texto);
        QCOMPARE(ValidaDataFrame(&frame), valida);
    }

    // Only the first failing period of the screen is shown.
    void validaPeriodosFormulario()
    {
        ServicoMensagensRoteirizado servico;
        QWidget janela;
        // The window is the parent, so it frees the frame, and it is also the only thing passed to
        // ValidaPeriodosFormulario, which has to find the periods inside it.
        new PeriodoFrame(QDate(2024, 1, 1), QDate(2024, 2, 1), &janela);
        QVERIFY(ValidaPeriodosFormulario(&janela));
        // Null dates fail because the period is mandatory, and the next one fails because it ends
        // before it starts. Two failures must still give a single message.
        new PeriodoFrame(QDate(), QDate(), &janela);
        new PeriodoFrame(QDate(2024, 3, 1), QDate(2024, 2, 1), &janela);
        QVERIFY(!ValidaPeriodosFormulario(&janela));
        QCOMPARE(servico.Textos().size(), 1);
        QVERIFY(servico.Textos().first().startsWith(QStringLiteral("MSG42")));
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_FormataComponentes)
#include "tst_FormataComponentes.moc"
