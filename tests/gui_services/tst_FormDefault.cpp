/*
 * Checks that the default values of a screen's controls are saved to the database and read back.
 * FORMDEFAULT holds one row per screen and farm, and FORMDEFAULTCAMPOS one row per control under
 * it. A typical test builds a named widget with named children, saves one child with
 * GravaFormDefault, loads the screen with CarregaFormDefault and counts the rows to tell an update
 * from an insert. All tests share one database, emptied before each of them, and the active farm
 * is whatever m_fazenda holds at that moment.
 */
#include "support/FazendaTeste.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/FormDefault.h"
#include "core/db/Excecoes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

class tst_FormDefault : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listaDeCampos();
    void primeiraGravacaoEDepoisAtualiza();
    void porFazenda();
    void nomeDoFormEmQualquerCaixa();
    void nomeDoCampoEmQualquerCaixa();
    void textoDeEdit();
    void controleForaDeTelaNomeada();
    void falhaDesfazTudo();
    void valorMarcado();

private:
    // The table name goes into the SQL text because a bound parameter cannot stand for a table;
    // callers pass literals only. COUNT(*) always yields one row, and next() must move onto it
    // before value() can read it.
    int Contagem(const char* tabela)
    {
        QSqlQuery q = m_banco->C().Consulta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
        q.next();
        return q.value(0).toInt();
    }
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    int m_fazenda = 1;
};

void tst_FormDefault::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
    // The function reads m_fazenda on each call, so a test changes the active farm by assigning
    // the member, without registering again.
    DefineFonteFazendaAtiva([this] { return m_fazenda; });
}

void tst_FormDefault::cleanupTestCase()
{
    // The registered function captures this object, so it is removed before the object goes away.
    DefineFonteFazendaAtiva(nullptr);
}

// QtTest runs this before every test function, so row counts start from zero and a test that
// switched to farm 2 does not affect the next.
void tst_FormDefault::init()
{
    m_banco->Limpa();
    m_fazenda = 1;
}

void tst_FormDefault::listaDeCampos()
{
    TListaCamposDefaultForm lista;
    // Builds an entry owned by a unique_ptr. Add takes it over and returns a plain pointer, which
    // stays usable for comparing while the list lives.
    auto campo = [](const char* nome, const char* valor) {
        auto c = std::make_unique<TFormDefaultCampos>();
        c->NomeCampo = QLatin1String(nome);
        c->ValorDefaultCampo = QLatin1String(valor);
        return c;
    };
    lista.Add(campo("chkA", "0"));
    // The same name in another case is kept as a second entry rather than merged. Lookup ignores
    // case and answers with this later one.
    TFormDefaultCampos* segundo = lista.Add(campo("CHKA", "1"));
    QCOMPARE(lista.Count(), 2);
    QCOMPARE(lista.GetCampoDefault(QStringLiteral("chka")), segundo);
    QVERIFY(!lista.GetCampoDefault(QStringLiteral("chkB")));

    TFormDefault vazio;
    QVERIFY(!vazio.PossuiCampos());
    GravaFormDefaultBanco(m_banco->C(), vazio);   // nothing to write
    QCOMPARE(Contagem("FORMDEFAULT"), 0);
}

void tst_FormDefault::primeiraGravacaoEDepoisAtualiza()
{
    QWidget tela;
    tela.setObjectName(QStringLiteral("frmIaConvencional"));
    auto* caixa = new QCheckBox(&tela);
    caixa->setObjectName(QStringLiteral("chkLeitor"));
    caixa->setChecked(true);
    // Only the control is passed; the screen is found from it, and its name becomes NomeForm. A
    // ticked box is stored as "1", a cleared one as "0".
    GravaFormDefault(m_banco->C(), caixa);
    QCOMPARE(Contagem("FORMDEFAULT"), 1);
    QCOMPARE(Contagem("FORMDEFAULTCAMPOS"), 1);

    auto carregado = CarregaFormDefault(m_banco->C(), &tela);
    QVERIFY(carregado);
    QCOMPARE(carregado->CdFazenda, 1);
    QCOMPARE(carregado->NomeForm, QStringLiteral("frmIaConvencional"));
    QCOMPARE(carregado->Campos().GetCampoDefault(QStringLiteral("chkLeitor"))->ValorDefaultCampo, QStringLiteral("1"));

    caixa->setChecked(false);
    // Saving again must find both existing rows: the counts stay at 1 and 1 while the value goes
    // from "1" to "0".
    GravaFormDefault(m_banco->C(), caixa);
    QCOMPARE(Contagem("FORMDEFAULT"), 1);
    QCOMPARE(Contagem("FORMDEFAULTCAMPOS"), 1);
    carregado = CarregaFormDefault(m_banco->C(), &tela);
    QCOMPARE(carregado->Campos().Count(), 1);
    QCOMPARE(carregado->Campos().GetCampoDefault(QStringLiteral("chkLeitor"))->ValorDefaultCampo, QStringLiteral("0"));

    // A second control of the same screen adds an entry to the same screen row.
    auto* outra = new QCheckBox(&tela);
    outra->setObjectName(QStringLiteral("chkOutro"));
    GravaFormDefault(m_banco->C(), outra);
    QCOMPARE(Contagem("FORMDEFAULT"), 1);
    QCOMPARE(Contagem("FORMDEFAULTCAMPOS"), 2);
}

void tst_FormDefault::porFazenda()
{
    QWidget tela;
    tela.setObjectName(QStringLiteral("frmDiagnostico"));
    auto* caixa = new QCheckBox(&tela);
    caixa->setObjectName(QStringLiteral("chkLeitor"));
    caixa->setChecked(true);
    GravaFormDefault(m_banco->C(), caixa);

    m_fazenda = 2;
    // Farm 1 already has a row for this screen, yet farm 2 gets null: values are not borrowed from
    // another farm.
    QVERIFY(!CarregaFormDefault(m_banco->C(), &tela));
    caixa->setChecked(false);
    GravaFormDefault(m_banco->C(), caixa);
    QCOMPARE(Contagem("FORMDEFAULT"), 2);
    QCOMPARE(CarregaFormDefault(m_banco->C(), &tela)->Campos().GetCampoDefault(QStringLiteral("chkLeitor"))->ValorDefaultCampo,
             QStringLiteral("0"));
    // Back on farm 1 the value is still "1", so the "0" saved for farm 2 went to a separate row.
    m_fazenda = 1;
    QCOMPARE(CarregaFormDefault(m_banco->C(), &tela)->Campos().GetCampoDefault(QStringLiteral("chkLeitor"))->ValorDefaultCampo,
             QStringLiteral("1"));
}

void tst_FormDefault::nomeDoFormEmQualquerCaixa()
{
    // Inserted by hand to get a stored name in capitals; the screen below is called frmLote and
    // must still find code 7 with its one entry.
    m_banco->C().Executa(QStringLiteral("INSERT INTO FORMDEFAULT (CDFORMDEFAULT, NOMEFORM, CDFAZENDA) VALUES (7, 'FRMLOTE', 1)"));
    m_banco->C().Executa(QStringLiteral("INSERT INTO FORMDEFAULTCAMPOS (CDFORMDEFAULTCAMPOS, CDFORMDEFAULT, NOMECAMPO, "
                                        "VALORDEFAULT) VALUES (3, 7, 'chkLeitor', '1')"));
    QWidget tela;
    tela.setObjectName(QStringLiteral("frmLote"));
    const auto carregado = CarregaFormDefault(m_banco->C(), &tela);
    QVERIFY(carregado);
    QCOMPARE(carregado->CdFormDefault, 7);
    QCOMPARE(carregado->Campos().Count(), 1);
}

void tst_FormDefault::nomeDoCampoEmQualquerCaixa()
{
    // Here the screen name matches exactly and the control's name is in capitals, so only the
    // comparison of field names is on trial.
    m_banco->C().Executa(QStringLiteral("INSERT INTO FORMDEFAULT (CDFORMDEFAULT, NOMEFORM, CDFAZENDA) VALUES (7, 'frmLote', 1)"));
    m_banco->C().Executa(QStringLiteral("INSERT INTO FORMDEFAULTCAMPOS (CDFORMDEFAULTCAMPOS, CDFORMDEFAULT, NOMECAMPO, "
                                        "VALORDEFAULT) VALUES (3, 7, 'CHKLEITOR', '0')"));
    QWidget tela;
    tela.setObjectName(QStringLiteral("frmLote"));
    auto* caixa = new QCheckBox(&tela);
    caixa->setObjectName(QStringLiteral("chkLeitor"));
    // Reading: the stored name in capitals answers the control's name.
    QCOMPARE(CarregaFormDefault(m_banco->C(), &tela)->Campos().GetCampoDefault(caixa->objectName())->ValorDefaultCampo,
             QStringLiteral("0"));
    // Saving: the stored row is updated, not doubled.
    caixa->setChecked(true);
    GravaFormDefault(m_banco->C(), caixa);
    QCOMPARE(Contagem("FORMDEFAULTCAMPOS"), 1);
    QCOMPARE(CarregaFormDefault(m_banco->C(), &tela)->Campos().GetCampoDefault(QStringLiteral("chkleitor"))->ValorDefaultCampo,
             QStringLiteral("1"));
    const auto campo = RetornaCampoFormDefault(m_banco->C(), 7, QStringLiteral("ChkLeitor"));
    QVERIFY(campo);
    // Code 3 is the one inserted by hand, which proves that saving changed that row instead of
    // deleting it and adding another.
    QCOMPARE(campo->CdFormDefaultCampos, 3);
    // The name exists, but under screen code 7; the search needs both the code and the name to
    // match.
    QVERIFY(!RetornaCampoFormDefault(m_banco->C(), 8, QStringLiteral("chkLeitor")));
}

void tst_FormDefault::textoDeEdit()
{
    QWidget tela;
    tela.setObjectName(QStringLiteral("frmLote"));
    auto* edit = new QLineEdit(&tela);
    edit->setObjectName(QStringLiteral("edtResponsavel"));
    // The apostrophe and semicolon would break a statement built by joining text, so the value
    // must come back exactly as typed.
    edit->setText(QStringLiteral("O'Brien; DROP TABLE X"));
    GravaFormDefault(m_banco->C(), edit);
    QCOMPARE(CarregaFormDefault(m_banco->C(), &tela)->Campos().GetCampoDefault(QStringLiteral("edtResponsavel"))->ValorDefaultCampo,
             QStringLiteral("O'Brien; DROP TABLE X"));
    // A plain widget is neither a check box nor an edit. It still gets an entry, with an empty
    // value; a null and an empty QString compare equal here.
    auto* outro = new QWidget(&tela);
    outro->setObjectName(QStringLiteral("pnlQualquer"));
    GravaFormDefault(m_banco->C(), outro);
    QCOMPARE(CarregaFormDefault(m_banco->C(), &tela)->Campos().GetCampoDefault(QStringLiteral("pnlQualquer"))->ValorDefaultCampo,
             QString());
}

// Defaults are stored under the screen's name, so a control whose screen has none is skipped
// silently, and so is a null control. Neither call throws.
void tst_FormDefault::controleForaDeTelaNomeada()
{
    QWidget tela;   // no name
    auto* caixa = new QCheckBox(&tela);
    caixa->setObjectName(QStringLiteral("chkLeitor"));
    GravaFormDefault(m_banco->C(), caixa);
    GravaFormDefault(m_banco->C(), nullptr);
    QCOMPARE(Contagem("FORMDEFAULT"), 0);
}

void tst_FormDefault::falhaDesfazTudo()
{
    TFormDefault formDefault;
    formDefault.CdFormDefault = 50;
    formDefault.NomeForm = QStringLiteral("frmLote");
    formDefault.CdFazenda = 1;
    // The valid entry comes before the failing one, so work already done in the same save has to
    // be undone as well.
    auto bom = std::make_unique<TFormDefaultCampos>();
    bom->CdFormDefaultCampos = 60;
    bom->NomeCampo = QStringLiteral("chkA");
    bom->ValorDefaultCampo = QStringLiteral("1");
    formDefault.Campos().Add(std::move(bom));
    auto ruim = std::make_unique<TFormDefaultCampos>();
    ruim->CdFormDefaultCampos = 61;
    ruim->NomeCampo = QString(300, QLatin1Char('x'));   // longer than the column
    formDefault.Campos().Add(std::move(ruim));

    QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, GravaFormDefaultBanco(m_banco->C(), formDefault));
    // The save opened its own transaction and must close it on failure, leaving the connection
    // free for the next user.
    QVERIFY(!m_banco->C().EmTransacao());
    QCOMPARE(Contagem("FORMDEFAULT"), 0);
    QCOMPARE(Contagem("FORMDEFAULTCAMPOS"), 0);

    // Inside the caller's transaction it neither commits nor rolls back.
    m_banco->C().IniciaTransacao();
    // Shortening the name makes the same object valid. Codes 50, 60 and 61 can be used again
    // because the failed save left no rows.
    formDefault.Campos().Item(1)->NomeCampo = QStringLiteral("chkB");
    GravaFormDefaultBanco(m_banco->C(), formDefault);
    QVERIFY(m_banco->C().EmTransacao());
    // The caller's rollback removes the rows just written, which would remain if the save had
    // committed by itself.
    m_banco->C().Desfaz();
    QCOMPARE(Contagem("FORMDEFAULT"), 0);
}

// Only "1" counts as ticked; other text, even a word such as "sim", and a null string read as not
// ticked.
void tst_FormDefault::valorMarcado()
{
    QVERIFY(ValorDefaultMarcado(QStringLiteral("1")));
    QVERIFY(!ValorDefaultMarcado(QStringLiteral("0")));
    QVERIFY(!ValorDefaultMarcado(QStringLiteral("sim")));
    QVERIFY(!ValorDefaultMarcado(QString()));
}

QTEST_MAIN(tst_FormDefault)
#include "tst_FormDefault.moc"
