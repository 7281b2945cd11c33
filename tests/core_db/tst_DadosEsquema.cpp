// The checked-in catalogue and message texts keep the stored forms, oddities included.

#include "core/db/esquema/DadosEsquema.h"

#include <QtTest>

// Pins the embedded tables entry by entry, so that a tidy-up of an odd text or a lost key shows up
// as a failure.
class tst_DadosEsquema : public QObject {
    Q_OBJECT

    static const TCampoCatalogo* Campo(int chave)
    {
        // A key that is not in the catalogue gives nullptr. The callers use the result unchecked,
        // which holds because the complete key list is compared first and a failed QCOMPARE leaves
        // the test.
        for (const TCampoCatalogo& c : CatalogoCamposCompleto()) {
            if (c.cdCampo == chave)
                return &c;
        }
        return nullptr;
    }
    static QString Texto(const char* chave)
    {
        // qstrcmp compares byte by byte, so case counts. An unknown key gives an empty string,
        // which serves below to show that a key is absent.
        for (const TMensagemEmbutida& m : MensagensEmbutidasCompletas()) {
            if (qstrcmp(m.chave, chave) == 0)
                return QString::fromUtf8(m.texto);
        }
        return {};
    }

private slots:
    void catalogo()
    {
        const auto campos = CatalogoCamposCompleto();
        // 223 keys from 1 to 223 and 9 from 475 to 483 make 232.
        QCOMPARE(int(campos.size()), 232);
        QList<int> chaves;
        for (const TCampoCatalogo& c : campos)
            chaves << c.cdCampo;
        QList<int> esperadas;
        for (int i = 1; i <= 223; ++i)
            esperadas << i;
        for (int i = 475; i <= 483; ++i)
            esperadas << i;
        // Comparing the lists, not only their sizes, also catches a gap, a duplicate or a changed
        // order.
        QCOMPARE(chaves, esperadas);
        // The unbalanced parentheses here and in the next text are part of the stored form.
        QCOMPARE(QString::fromUtf8(Campo(178)->texto), QStringLiteral("Lib. touro)"));
        QCOMPARE(QString::fromUtf8(Campo(103)->texto), QStringLiteral("Luteólise 1 (Dose (ml)"));
        QCOMPARE(Campo(164)->grupo, 7);
        QCOMPARE(Campo(164)->ordem, 11);
        QCOMPARE(Campo(167)->grupo, 7);
        QCOMPARE(Campo(167)->ordem, 12);
        QCOMPARE(QString::fromUtf8(Campo(475)->nome), QStringLiteral("frameData.edtData"));
        QCOMPARE(QString::fromUtf8(Campo(477)->texto), QStringLiteral("Apresentação"));
    }

    void mensagens()
    {
        const auto mensagens = MensagensEmbutidasCompletas();
        QCOMPARE(int(mensagens.size()), 61);
        int anterior = 0;
        for (const TMensagemEmbutida& m : mensagens) {
            // Equal versions may follow each other; only a step back fails.
            QVERIFY2(m.versao >= anterior, m.chave); // kept in the order of their versions
            anterior = m.versao;
            QVERIFY2(!QString::fromUtf8(m.texto).contains(u';'), m.chave);
        }
        QVERIFY(!Texto("msg157").isEmpty());
        QVERIFY(!Texto("MSG225").isEmpty());
        QVERIFY(Texto("msg225").isEmpty()); // keys keep their case
        QVERIFY(Texto("msg184").contains(QStringLiteral("caso \r\nexistam")));
        QVERIFY(Texto("msg199").contains(QStringLiteral("do diagnóstico\r\n anterior")));
        QVERIFY(Texto("msg177").contains(QStringLiteral("simultaneamente).\r\n\r\nInforme")));
        // The characters #13 are literally in the text here, unlike the real line breaks in the
        // messages above.
        QVERIFY(Texto("msg211").startsWith(QStringLiteral("ATENÇÃO!!!#13A versão")));
        QVERIFY(Texto("msg210").contains(QStringLiteral("opçõão")));
    }
};

QTEST_GUILESS_MAIN(tst_DadosEsquema)
#include "tst_DadosEsquema.moc"
