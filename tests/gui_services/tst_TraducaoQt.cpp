// Qt's own dialog texts read in Portuguese once the program installs Qt's translation.

#include "core/mensagens/Traducoes.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class tst_TraducaoQt : public QObject {
    Q_OBJECT

    static QString SemAtalho(QString texto) { return texto.remove(u'&'); }

private slots:
    void initTestCase()
    {
        // The set-up installs the translations; without them the program's boxes speak English.
        QVERIFY2(InstalaTraducaoQt(), "qtbase_pt_BR.qm is missing from Qt's translations folder");
        QVERIFY(InstalaTraducaoQt()); // a second call keeps the one installed
    }

    void botoesPadrao_data()
    {
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Sim";
        QTest::newRow("No") << int(QDialogButtonBox::No) << "Não";
    }
    void botoesPadrao()
    {
        QFETCH(int, botao);
        QFETCH(QString, texto);
        const auto padrao = static_cast<QDialogButtonBox::StandardButton>(botao);
        QDialogButtonBox caixa(padrao);
        QCOMPARE(SemAtalho(caixa.button(padrao)->text()), texto);
        QMessageBox mensagem(QMessageBox::Question, QString(), QStringLiteral("?"),
                             static_cast<QMessageBox::StandardButton>(botao));
        QCOMPARE(SemAtalho(mensagem.button(static_cast<QMessageBox::StandardButton>(botao))->text()), texto);
    }
};

QTEST_MAIN(tst_TraducaoQt)
#include "tst_TraducaoQt.moc"
