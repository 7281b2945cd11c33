// The typed edit formats and the input checks that need no widget.

#include "core/dominio/FormatosEntrada.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/db/Excecoes.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

namespace {

// A period with fixed answers, so validaPeriodo can try date pairs without a form. An empty QDate
// stands for a date that was not filled in.
class PeriodoTeste : public IPeriodo {
public:
    PeriodoTeste(QDate inicial, QDate final_, bool obrigatorio)
        : m_inicial(inicial), m_final(final_), m_obrigatorio(obrigatorio) {}
    QDate DataInicialPeriodo() const override { return m_inicial; }
    QDate DataFinalPeriodo() const override { return m_final; }
    bool PeriodoObrigatorio() const override { return m_obrigatorio; }
    // This label is the text that fills the %s of MSG42, giving "É obrigatório informar Período do
    // relatório." in validaPeriodo. Changing it here means changing that expected row too.
    QString RotuloPeriodo() const override { return QStringLiteral("Período do relatório"); }

private:
    QDate m_inicial, m_final;
    bool m_obrigatorio;
};

} // namespace

class tst_FormatosEntrada : public QObject {
    Q_OBJECT

private slots:
    // Loads just the texts whose wording the tests compare. Codes not defined here, such as MSG7
    // and MSG122, are expected further down as the bare code, so adding a text for one of them
    // would break those rows.
    void initTestCase()
    {
        TMapTraducoes mapa;
        const auto define = [&mapa](const QString& chave, const QString& texto) {
            // The key is normalised and upper-cased before it is stored, while the text keeps its
            // case and accents. Labels such as "Data inicial" are keys of their own, in the same
            // way as message codes.
            mapa.Define(TEnumLinguagem::Portugues, NormalizaIdentificador(chave).toUpper(), texto);
        };
        define(QStringLiteral("MSG42"), QStringLiteral("É obrigatório informar %s."));
        define(QStringLiteral("MSG21"), QStringLiteral("O campo %s não pode ser posterior ao campo %s."));
        define(QStringLiteral("MSG900"), QStringLiteral("O caractere \"%s\" não pode ser gravado."));
        define(QStringLiteral("Data inicial"), QStringLiteral("Data inicial"));
        define(QStringLiteral("Data final"), QStringLiteral("Data final"));
        DefineMapaTraducoes(std::move(mapa));
    }
    // The translation map is shared by the whole process, so it is released once the last test has
    // run.
    void cleanupTestCase() { LiberaTraducoes(); }

    // Each row gives the raw text, the text after formatting and the message of the check on that
    // formatted text. An empty message means that the field may be left as it is.
    void formataTextoEdit_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("formatado");
        QTest::addColumn<QString>("mensagem");  // of the check when the field is left

        QTest::newRow("digitos com letras") << int(teNumeros) << "a1b2 3" << "123" << "";
        QTest::newRow("cpf parcial 3") << int(teCPF) << "111" << "111" << "MSG7";
        // A separator appears once there is a digit to follow it: three digits stay "111", five
        // become "111.44". A partial number is formatted but still refused when the field is left.
        QTest::newRow("cpf parcial 5") << int(teCPF) << "11144" << "111.44" << "MSG7";
        QTest::newRow("cpf parcial 8") << int(teCPF) << "11144477" << "111.444.77" << "MSG7";
        QTest::newRow("cpf colado") << int(teCPF) << "111.444.777-35" << "111.444.777-35" << "";
        // For 111.444.777 the weighted sums are 162 and 204, whose remainders by 11 are 8 and 6,
        // so the check digits are 3 and 5. Ending in 36 gives a well-shaped number that must still
        // fail.
        QTest::newRow("cpf digito errado") << int(teCPF) << "11144477736" << "111.444.777-36" << "MSG7";
        // Digits past the eleventh are dropped before the check, so the trailing 99 disappears and
        // what remains is a valid CPF.
        QTest::newRow("cpf digitos demais") << int(teCPF) << "1114447773599" << "111.444.777-35" << "";
        // An empty field passes. Whether a value is required is not a matter for this check.
        QTest::newRow("cpf vazio") << int(teCPF) << "" << "" << "";
        QTest::newRow("cnpj parcial 4") << int(teCNPJ) << "1122" << "11.22" << "MSG8";
        QTest::newRow("cnpj parcial 7") << int(teCNPJ) << "1122233" << "11.222.33" << "MSG8";
        QTest::newRow("cnpj parcial 10") << int(teCNPJ) << "1122233300" << "11.222.333/00" << "MSG8";
        QTest::newRow("cnpj colado") << int(teCNPJ) << "11.222.333/0001-81" << "11.222.333/0001-81" << "";
        QTest::newRow("cnpj digito errado") << int(teCNPJ) << "11222333000182" << "11.222.333/0001-82" << "MSG8";
        // A phone number has no check on leaving the field, so even three digits give no message.
        QTest::newRow("telefone 3") << int(teTelefone) << "119" << "(11) 9" << "";
        QTest::newRow("telefone 10") << int(teTelefone) << "1133334444" << "(11) 3333-4444" << "";
        // With ten digits the dash falls after the fourth digit of the number, with eleven after
        // the fifth. The last group has four digits in both cases.
        QTest::newRow("telefone 11") << int(teTelefone) << "(11) 98888-7777" << "(11) 98888-7777" << "";
        QTest::newRow("cep parcial") << int(teCEP) << "12345" << "12345" << "MSG122";
        // The dash comes in from the sixth digit on, so seven digits already look like a CEP but
        // are refused for want of the eighth.
        QTest::newRow("cep sete digitos") << int(teCEP) << "1234567" << "12345-67" << "MSG122";
        QTest::newRow("cep completo") << int(teCEP) << "12.345-678" << "12345-678" << "";
        QTest::newRow("cep digitos demais") << int(teCEP) << "123456789" << "12345-678" << "";
        QTest::newRow("data parcial 3") << int(teData) << "010" << "01/0" << "MSG9";
        // A two-digit year is not completed to 2020: the date is incomplete until all eight digits
        // are there.
        QTest::newRow("data parcial 6") << int(teData) << "010220" << "01/02/20" << "MSG9";
        QTest::newRow("data valida") << int(teData) << "29022024" << "29/02/2024" << "";
        // The shape is right but 2023 has no 29 February, so the check has to look at the calendar
        // and not just count digits.
        QTest::newRow("29/02 sem bissexto") << int(teData) << "29/02/2023" << "29/02/2023" << "MSG9";
        QTest::newRow("data digitos demais") << int(teData) << "0102202499" << "01/02/2024" << "";
        QTest::newRow("hora 2359") << int(teHora) << "2359" << "23:59" << "";
        QTest::newRow("hora 24:00") << int(teHora) << "2400" << "24:00" << "MSG90";
        // Digits fill the mask from the left, so 930 reads as hour 93 and an unfinished minute,
        // not as 9:30.
        QTest::newRow("hora 930 incompleta") << int(teHora) << "930" << "93:0" << "MSG90";
        QTest::newRow("hora minutos 60") << int(teHora) << "1260" << "12:60" << "MSG90";
        // two digits stay without ":" so that backspace can empty the field
        QTest::newRow("hora dois digitos") << int(teHora) << "23" << "23" << "MSG90";
        // The digits are read as cents and the comma is placed afresh on every call, whatever
        // comma the text already holds. One digit is therefore 0,01.
        QTest::newRow("valor 1") << int(teValor) << "1" << "0,01" << "";
        // This is the field showing 0,01 after a 2 is typed at its end: the digits 0012 are 12
        // cents, hence 0,12.
        QTest::newRow("valor 12") << int(teValor) << "0,012" << "0,12" << "";
        QTest::newRow("valor 123") << int(teValor) << "0,123" << "1,23" << "";
        // Deleting the last digit of 1,23 leaves 1,2. Its digits are 12, so the value shifts right
        // to 0,12.
        QTest::newRow("valor apagando") << int(teValor) << "1,2" << "0,12" << "";
        // Fourteen digits are cut to the first twelve, 123456789012, which gives ten digits before
        // the comma and two after. No thousands separator is put in.
        QTest::newRow("valor digitos demais") << int(teValor) << "12345678901234" << "1234567890,12" << "";
    }
    void formataTextoEdit()
    {
        QFETCH(int, tipo);
        QFETCH(QString, entrada);
        QFETCH(QString, formatado);
        QFETCH(QString, mensagem);
        const QString resultado = FormataTextoEdit(tipo, entrada);
        QCOMPARE(resultado, formatado);
        // The edit's own output is fed back in as the user types, so a format that was not stable
        // would drift with each key.
        QCOMPARE(FormataTextoEdit(tipo, resultado), formatado);  // formatting again changes nothing
        // The check receives the formatted text, separators included, as it would when the field
        // is left.
        QCOMPARE(ChecaTextoEdit(tipo, resultado), mensagem);
    }

    void formatosDeNumerosGravados()
    {
        QCOMPARE(FormataCPF(QStringLiteral("11144477735")), QStringLiteral("111.444.777-35"));
        QCOMPARE(FormataCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
        // the stored CEP and the edit share one shape
        QCOMPARE(FormataCEP(QStringLiteral("12345678")), QStringLiteral("12345-678"));
        QCOMPARE(FormataCEP(QStringLiteral("12345678")), FormataTextoEdit(teCEP, QStringLiteral("12345678")));
    }

    void validaDocumentos()
    {
        QVERIFY(ValidaCPF(QString()));
        QVERIFY(ValidaCPF(QStringLiteral("529.982.247-25")));
        QVERIFY(!ValidaCPF(QStringLiteral("529.982.247-24")));
        // Ten digits: a CPF that is too short fails, while no text at all passes.
        QVERIFY(!ValidaCPF(QStringLiteral("1114447773")));
        QVERIFY(ValidaCNPJ(QStringLiteral("")));
        QVERIFY(ValidaCNPJ(QStringLiteral("04.252.011/0001-10")));
        QVERIFY(!ValidaCNPJ(QStringLiteral("04.252.011/0001-11")));
        // Thirteen digits, one fewer than a CNPJ has.
        QVERIFY(!ValidaCNPJ(QStringLiteral("0425201100011")));
    }

    void textos()
    {
        QString longo;
        // Builds 600 characters, a letter and a digit in turn, so exactly 300 digits must survive
        // and a long text must not be cut.
        for (int i = 0; i < 300; ++i)
            longo += QStringLiteral("x%1").arg(i % 10);
        QCOMPARE(SomenteNumeros(longo).size(), 300);
        // The two middle characters are Arabic-Indic digits, which QChar::isDigit would accept.
        // Letting them through would put characters into a number that the later formats cannot
        // use.
        QCOMPARE(SomenteNumeros(QStringLiteral("a١٢3")), QStringLiteral("3"));  // ASCII digits only
        QCOMPARE(ConverteMaiuscula(QStringLiteral("ação über")), QStringLiteral("AÇÃO ÜBER"));
        // The ç and the accented vowels lose their marks but ñ keeps its tilde, so this is not a
        // general stripping of every diacritic.
        QCOMPARE(RemoveAcentos(QStringLiteral("Açaí Ônibus ñ")), QStringLiteral("Acai Onibus ñ"));
        QCOMPARE(CompletaAEsquerda(QStringLiteral("42"), 5, u'0'), QStringLiteral("00042"));
        // Padding does not shorten: a text already longer than the width comes back whole.
        QCOMPARE(CompletaAEsquerda(QStringLiteral("123456"), 5, u'0'), QStringLiteral("123456"));
    }

    void formataDecimal_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vazio") << "  " << "";
        QTest::newRow("virgula no inicio") << ",5" << "0,50";
        QTest::newRow("virgula no fim") << "3," << "3,00";
        QTest::newRow("inteiro") << "12" << "12,00";
        // 0.125 has an exact binary form, so this is a true tie and the result shows the rounding
        // rule rather than a representation error.
        QTest::newRow("meio para cima") << "0,125" << "0,13";
        QTest::newRow("meio negativo") << "-0,125" << "-0,13";
        QTest::newRow("meio par") << "2,5" << "2,50";
    }
    void formataDecimal()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        QCOMPARE(FormataTextoDecimal(entrada), esperado);
    }

    void formataDecimalRecusaTexto()
    {
        // Text that cannot be read as a number raises ErroConversao instead of turning into zero.
        // A second comma counts as unreadable.
        QVERIFY_THROWS_EXCEPTION(ErroConversao, FormataTextoDecimal(QStringLiteral("1,2,3")));
        QVERIFY_THROWS_EXCEPTION(ErroConversao, FormataTextoDecimal(QStringLiteral("abc")));
    }

    void arredondaMeioLongeDoZero()
    {
        QCOMPARE(ArredondaValor(0.5, 0), 1.0);
        QCOMPARE(ArredondaValor(2.5, 0), 3.0);  // not to the even neighbour
        QCOMPARE(ArredondaValor(-2.5, 0), -3.0);
        // 4.75 is exact in binary too, so scaling by ten gives the tie 47.5, which goes to 48 and
        // back to 4.8.
        QCOMPARE(ArredondaValor(4.75, 1), 4.8);
    }

    // The first accepted day is 01/01/1900 itself. Empty text is not a valid date here, although
    // the document checks accept empty input.
    void validaTextoData_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::newRow("antes de 1900") << "31/12/1899" << false;
        QTest::newRow("01/01/1900") << "01/01/1900" << true;
        QTest::newRow("ilegivel") << "3x/01/2020" << false;
        QTest::newRow("29/02/2023") << "29/02/2023" << false;
        QTest::newRow("29/02/2024") << "29/02/2024" << true;
        QTest::newRow("vazio") << "" << false;
    }
    void validaTextoData()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QCOMPARE(ValidaTextoData(texto), valida);
    }

    void validaDatasDataSet()
    {
        ConjuntoDados conjunto;
        conjunto.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 20);
        conjunto.AdicionaCampo(QStringLiteral("DTNASCIMENTO"), TipoDado::Data);
        conjunto.AdicionaCampo(QStringLiteral("DTBAIXA"), TipoDado::DataHora);
        conjunto.Abre();
        conjunto.Adiciona();
        conjunto.CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("x"));
        conjunto.Posta();
        // Date fields that hold no value are passed over, so a row with just a name is valid.
        QVERIFY(ValidaDatasDataSet(conjunto));  // no dates at all
        conjunto.Edita();
        // This date is valid, so the failure below can come only from DTBAIXA. That also shows
        // that fields with date and time are looked at, not just plain dates.
        conjunto.CampoPorNome(QStringLiteral("DTNASCIMENTO")).DefineValor(QDate(2020, 5, 1));
        conjunto.CampoPorNome(QStringLiteral("DTBAIXA")).DefineValor(QDateTime(QDate(1899, 12, 31), QTime(10, 0)));
        conjunto.Posta();
        QVERIFY(!ValidaDatasDataSet(conjunto));
    }

    void caracteresNaoArmazenaveis()
    {
        QVERIFY(TextoArmazenavel(QStringLiteral("Ação ÿ ½")));
        // The euro sign lies outside Latin-1, whereas ÿ and ½ above are inside it. Windows-1252
        // does have a euro sign, so the limit is the narrower set.
        QCOMPARE(PrimeiroCaractereNaoArmazenavel(QStringLiteral("R$ 10 €")), QStringLiteral("€"));
        // The cow takes two UTF-16 units. It has to come back as the whole pair, since half of it
        // could not be shown in the message.
        QCOMPARE(PrimeiroCaractereNaoArmazenavel(QStringLiteral("vaca 🐄")), QStringLiteral("🐄"));
        QVERIFY(MensagemCaractereNaoArmazenavel(QStringLiteral("€")).contains(QStringLiteral("€")));
    }

    void validaPeriodo_data()
    {
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final_");
        QTest::addColumn<bool>("obrigatorio");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("mensagem");
        const QDate d1(2024, 1, 10), d2(2024, 2, 1);
        QTest::newRow("vazio obrigatorio") << QDate() << QDate() << true << false << "É obrigatório informar Período do relatório.";
        QTest::newRow("vazio livre") << QDate() << QDate() << false << true << "";
        // One date is enough for a required period; just the case with both missing is refused.
        QTest::newRow("uma data") << d1 << QDate() << true << true << "";
        QTest::newRow("em ordem") << d1 << d2 << true << true << "";
        QTest::newRow("mesmo dia") << d1 << d1 << true << true << "";
        // The order is checked even when the period is optional. The two labels fill the two %s of
        // MSG21 in turn.
        QTest::newRow("invertido") << d2 << d1 << false << false
                                   << "O campo Data inicial não pode ser posterior ao campo Data final.";
    }
    void validaPeriodo()
    {
        QFETCH(QDate, inicial);
        QFETCH(QDate, final_);
        QFETCH(bool, obrigatorio);
        QFETCH(bool, valido);
        QFETCH(QString, mensagem);
        // Must exist before the call, because it is the service that receives the box which
        // ValidaPeriodo shows.
        ServicoMensagensRoteirizado servico;
        QCOMPARE(ValidaPeriodo(PeriodoTeste(inicial, final_, obrigatorio)), valido);
        const QStringList textos = servico.Textos();
        if (mensagem.isEmpty()) {
            // A valid period must show nothing at all, so returning true is not enough to pass.
            QVERIFY(textos.isEmpty());
        } else {
            QCOMPARE(textos.size(), 1);
            QCOMPARE(textos.first(), mensagem);
        }
    }
};

QTEST_MAIN(tst_FormatosEntrada)
#include "tst_FormatosEntrada.moc"
