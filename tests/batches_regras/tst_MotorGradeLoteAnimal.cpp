/*
 * Runs the grid's row engine against a real test database and checks two things after each action:
 * what the row in memory says and what the tables hold. The usual path is to find a row, type into
 * it with DefineValor, save one cell with GravaCampoLinha, then read the stored value with Coluna.
 * One database serves the whole run, while init builds a new small farm, message service, engine
 * and owner for each test or data row. The owner's replaceable functions stand for the batch
 * header: default values, chosen steps and the pending batch save. Rows changed by direct SQL
 * reach the engine only after it reads the phase again.
 */
#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "batches/regras/validacoes/ValidacoesLoteAnimal.h"
#include "core/db/Excecoes.h"
#include "core/dominio/CamposPorManejo.h"
#include "support/DonoGradeTeste.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include "reports/banda/ArquivoCsv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using C = TEnumCampoIatf;
using R = TMotorGradeLoteAnimal::TResultadoGravacao;

// QTest::addColumn and QFETCH carry these enums inside a QVariant, which needs both declared as
// metatypes. Without these lines the data-driven tests do not compile.
Q_DECLARE_METATYPE(TEnumCampoIatf)
Q_DECLARE_METATYPE(TMotorGradeLoteAnimal::TResultadoGravacao)

// The row engine on a farm database, without any widget: a phase with three cows (two
// of them in the phase, one inseminated) and a stored blank row.
class tst_MotorGradeLoteAnimal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mapaDeCampos();
    void carregaFase();
    void faseDaFazendaSintetica();
    void alteraCelula_data();
    void alteraCelula();
    void semAlteracaoNadaGrava();
    void valorRecusadoNaoVaiComOutraCelula();
    void gravaSoOQueMudou_data();
    void gravaSoOQueMudou();
    void prenheDepoisDaIatfPedePartida_data();
    void prenheDepoisDaIatfPedePartida();
    void numeroDeOutraVacaViva();
    void numeroDesconhecidoCadastraVaca();
    void numeroNaLinhaEmBrancoNaoAcumula();
    void vacaNovaRecebePadroes();
    void identificacaoLongaDaNumero();
    void falhaDaGravacaoDeixaBancoComoEstava();
    void recusaDoLoteParaAGravacao();
    void linhaNovaRecebeChaveEMarca();
    void linhaDaFaseAnteriorSoProcuradaSeTrazida();
    void passosEscolhidosSaoDaLinha();
    void chavesTemporariasNuncaRepetem();
    void linhaAvulsaNaoDeixaMarca();
    void reler_marcaPelaChave();
    void totalizadoresSemLinhasDoDG();
    void excluiDuasLinhasNumaTransacao();
    void ordenaPelaInclusaoEPeloNumero();
    void buscaExataDepoisContida();
    void csvDeUmaFasePequena();
    void combinacaoCategoriaSituacao_data();
    void combinacaoCategoriaSituacao();

private:
    TDadoIatf& LinhaDoNumero(const QString& numero);
    QString Coluna(int cdLoteAnimal, const QString& expressao);
    void CriaMotor();

    // Created once in initTestCase and kept for the whole run. Declared first, so it is destroyed
    // last, after the engine that works on its connection.
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::unique_ptr<TMotorGradeLoteAnimal> m_motor;
    // Built on a reference to *m_motor, so it must go before the engine does. CriaMotor and
    // cleanup keep that order by hand, and the order of declaration keeps it on destruction.
    std::unique_ptr<TDonoGradeTeste> m_dono;
    std::unique_ptr<ServicoMensagensRoteirizado> m_mensagens;
    // Database keys of the current farm, filled again by init. They hold for one test only; row
    // indexes of the engine are another thing and must be looked up from a key or a cow's number.
    int m_estacao = 0, m_lote = 0, m_fase = 0;
    int m_vaca101 = 0, m_vaca102 = 0, m_vaca103 = 0;
    int m_linha101 = 0, m_linha102 = 0, m_branca = 0;
};

// Runs once, before the first init: opens the database and adjusts the lookup data that the tests
// rely on, which init does not write again.
void tst_MotorGradeLoteAnimal::initTestCase()
{
    m_banco = std::make_unique<FazendaTeste::Banco>();
    CarregaCamposPorManejo();
    auto& c = m_banco->C();
    // Gives products 1 to 7 one role each, so a test can pick a product by number: 1 and 2 are
    // implants, 3 and 5 luteolysis, 4 estrogen, 6 follicular development and 7 ovulatory stimulus.
    // IIF writes 0 elsewhere, so a product has no second role left from before.
    c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = IIF(CDPRODUTO IN (1, 2), 1, 0), "
                             "ESTROGENIO = IIF(CDPRODUTO = 4, 1, 0), LUTEOLISE = IIF(CDPRODUTO IN (3, 5), 1, 0), "
                             "DESENVFOLICULAR = IIF(CDPRODUTO = 6, 1, 0), ESTIMULOOVULATORIO = IIF(CDPRODUTO = 7, 1, 0)"));
    // Gives ten people one profile each, going round profiles 2 to 5: person 1 gets 2, person 4
    // gets 5, person 5 gets 2 again and person 10 gets 3. The link keys run from 501 to 510.
    for (int pessoa = 1; pessoa <= 10; ++pessoa)
        c.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:K, :P, :F)"),
                  {{QStringLiteral("K"), 500 + pessoa}, {QStringLiteral("P"), pessoa},
                   {QStringLiteral("F"), 2 + (pessoa - 1) % 4}});
    // A semen batch of bull 2. Row 101 uses bull 1, so typing 90 there is the case of a batch that
    // belongs to another bull.
    c.Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) VALUES (90, 1, 2, 'P90')"));
    // The fixture's rows take keys from 101 on; the program's from the generators.
    c.Executa(QStringLiteral("ALTER SEQUENCE GEN_ANIMAL RESTART WITH 100000"));
    c.Executa(QStringLiteral("ALTER SEQUENCE GEN_LOTEANIMAL RESTART WITH 100000"));
}

// Qt Test calls this before each test function and before each data row, so a case can change the
// farm freely without affecting the next one.
void tst_MotorGradeLoteAnimal::init()
{
    // Old rows go first. The deletion test lists the whole LOTEANIMAL table and expects one key,
    // so it counts on nothing being left from an earlier test.
    m_banco->Limpa();
    m_mensagens = std::make_unique<ServicoMensagensRoteirizado>();
    m_estacao = m_banco->Estacao();
    m_lote = m_banco->Lote(m_estacao);
    const QDate iatf(2024, 10, 20);
    // Insemination on 20 October 2024, with the luteolysis on the 17th and the ovulatory stimulus
    // on the 18th. The diagnosis test counts its days from the same insemination date.
    m_fase = m_banco->Fase(m_lote, 1, iatf,
                           {{QStringLiteral("DTLUTEOLISE1"), iatf.addDays(-3)},
                            {QStringLiteral("DTESTIMULOOVULATORIO"), iatf.addDays(-2)}});
    m_vaca101 = m_banco->Animal(QStringLiteral("101"), 2);
    m_vaca102 = m_banco->Animal(QStringLiteral("102"), 1);
    // Cow 103 is registered but has no row in the phase. Tests type her number when they need a
    // living cow who is not in the grid yet, and her electronic identification shows whether her
    // data was brought into the row.
    m_vaca103 = m_banco->Animal(QStringLiteral("103"), 3, {{QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("982000000000103")}});
    // The full row: bull 1 with batch 3 makes it the inseminated one. Cases that end without
    // saving expect these values still stored, such as score 3.50 and category 2.
    m_linha101 = m_banco->Linha(m_fase, m_vaca101,
                                {{QStringLiteral("ORDEM"), 1}, {QStringLiteral("CDTIPOANIMAL"), 2},
                                 {QStringLiteral("CDSITUACAOANIMAL"), 2}, {QStringLiteral("CDPRODUTOIMPLANTE"), 1},
                                 {QStringLiteral("CDREPRODUTORIATF"), 1}, {QStringLiteral("CDPARTIDASEMENIATF"), 3},
                                 {QStringLiteral("DOSEESTROGENIO"), 2}, {QStringLiteral("ESCORE"), 3.5}});
    // No bull and no batch, so this row counts as not inseminated. Category 1 with situation 1
    // lets a test change the category to 8, which situation 1 also accepts.
    m_linha102 = m_banco->Linha(m_fase, m_vaca102,
                                {{QStringLiteral("ORDEM"), 2}, {QStringLiteral("CDTIPOANIMAL"), 1},
                                 {QStringLiteral("CDSITUACAOANIMAL"), 1}, {QStringLiteral("CDPRODUTOIMPLANTE"), 1}});
    // Cow 0 makes a row with no animal and no order is given. It is a stored row all the same:
    // typing a number in it updates this record instead of inserting another.
    m_branca = m_banco->Linha(m_fase, 0);
    CriaMotor();
}

// Builds the engine and its owner anew and loads the phase. Tests that change tables by SQL call
// it again to have the change read. It also replaces the owner, so functions set on m_dono before
// the call are lost and must be set after it.
void tst_MotorGradeLoteAnimal::CriaMotor()
{
    // The old owner refers to the old engine, which the next assignment destroys, so it is
    // released first.
    m_dono.reset();
    m_motor = std::make_unique<TMotorGradeLoteAnimal>(m_banco->C());
    m_dono = std::make_unique<TDonoGradeTeste>(*m_motor);
    m_dono->TodasAsEtapas();
    // Loading comes last, when the owner is in place and its steps are set.
    m_motor->FrameShow(m_fase);
}

// Runs after a failed test too, since a failed QCOMPARE only returns from the test function. The
// owner is released before the engine it refers to.
void tst_MotorGradeLoteAnimal::cleanup()
{
    m_dono.reset();
    m_motor.reset();
    m_mensagens.reset();
}

// Finds a row by the cow's number and returns the engine's own row, not a copy, so what a test
// sets on it is what the engine saves. With two rows of one number it gives just one of them; use
// IndiceLinhaPorChave when the row matters.
TDadoIatf& tst_MotorGradeLoteAnimal::LinhaDoNumero(const QString& numero)
{
    // A negative index means no such row. There is no reference to return then, so the run stops
    // at once with the number in the message.
    const int i = m_motor->RetornaIndexLinhaAnimal(numero);
    if (i < 0)
        qFatal("no row for cow %s", qPrintable(numero));
    return m_motor->Linha(i);
}

// Reads one value of a row straight from the database, past the engine's memory. The expression
// goes into the SQL as text, so it can be a column of LA or A, a cast or several columns joined. A
// NULL comes back as the word "null", and an unknown key gives an empty string.
QString tst_MotorGradeLoteAnimal::Coluna(int cdLoteAnimal, const QString& expressao)
{
    // The LEFT JOIN keeps rows without a cow: their LA columns can still be read and their A
    // columns are NULL. An inner join would return nothing for the blank row.
    return LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT %1 FROM LOTEANIMAL LA LEFT JOIN ANIMAL A ON "
                                                         "A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEANIMAL = %2")
                                              .arg(expressao)
                                              .arg(cdLoteAnimal))
        .value(0);
}

// Guards the table that ties a field of the enum to its column, table, step, type and control. A
// new field changes the count here as well as the table.
void tst_MotorGradeLoteAnimal::mapaDeCampos()
{
    const auto& mapa = MapaCamposIatf();
    QCOMPARE(int(mapa.size()), 47);
    // The position in the map must equal the enum value. An entry added out of place would shift
    // the ones after it, and this loop shows the first that is wrong.
    for (int i = 0; i < QtdeCamposIatf; ++i)
        QCOMPARE(int(mapa[std::size_t(i)].Campo), i);
    QCOMPARE(ReferenciaPorNomeCampo(QStringLiteral("NUMERO"))->Campo, C::NumeroAnimal);
    QVERIFY(!ReferenciaPorNomeCampo(QStringLiteral("numero")));   // exact names only
    const auto& parto = ReferenciaCampo(C::DataUltimoParto);
    QCOMPARE(parto.NomeTabela, QStringLiteral("LOTEANIMAL"));
    // The date of the last calving belongs to no handling step, though it is stored in the row's
    // table and not in the animal's.
    QCOMPARE(parto.TipoManejo, TEnumTipoManejo::tmNenhum);
    QCOMPARE(ReferenciaCampo(C::Ciclicidade).TipoCampo, QMetaType::QString);
    QCOMPARE(ReferenciaPorControle(QStringLiteral("chkGnRH"))->NomeCampo, QStringLiteral("USOUGNRH"));
    // A check cell reads in the current language, never 1 or 0.
    TDadoIatf linha;
    linha.SetValor(C::Cio36, QStringLiteral("1"));
    QCOMPARE(m_motor->TextoCampo(linha, C::Cio36), QStringLiteral("Sim"));
    // Cio48 was not set on this row, so the test also shows that an empty check cell reads as not
    // ticked.
    QCOMPARE(m_motor->TextoCampo(linha, C::Cio48), QString::fromUtf8("Não"));
}

// Checks what loading makes of the values init stored: keys as text, flags of a saved row and the
// display form of numbers.
void tst_MotorGradeLoteAnimal::carregaFase()
{
    QCOMPARE(m_motor->TotalLinhas(), 3);
    QCOMPARE(m_motor->Fase().CdEstacao, m_estacao);
    const TDadoIatf& l = LinhaDoNumero(QStringLiteral("101"));
    QCOMPARE(l.CodigoLoteAnimal, QString::number(m_linha101));
    QVERIFY(!l.NovoRegistro);
    QVERIFY(l.AnimalJaCadastrado);
    // Numbers are kept in the row as the user types them, with a decimal comma: the stored dose 2
    // becomes "2,00" and the stored score 3.5 becomes "3,5". Coluna shows the database form
    // instead, with a point.
    QCOMPARE(l.Valor(C::DoseEstrogenio), QStringLiteral("2,00"));
    QCOMPARE(l.Valor(C::Escore), QStringLiteral("3,5"));
    // Valor holds the key and TextoCampo the text shown. The two numbers differ here: the category
    // of key 2 is shown as "1: primípara", so one must not be used for the other.
    QCOMPARE(l.Valor(C::Categoria), QStringLiteral("2"));
    QCOMPARE(m_motor->TextoCampo(l, C::Categoria), QString::fromUtf8("1: primípara"));
    QCOMPARE(m_motor->TextoCampo(l, C::PartidaSemenIATF), QStringLiteral("P3"));
    QCOMPARE(l.Partidas.size(), 4);   // the batches of bull 1
    QCOMPARE(l.OrdemIatf, QStringLiteral("1"));
    // The stored blank row is last (no order) and counts as missing.
    QCOMPARE(m_motor->Linha(m_motor->OrdemExibicao().last()).CodigoLoteAnimal, QString::number(m_branca));
    // The set holds row keys as text, not indexes, so sorting or filtering the grid does not
    // affect it.
    QCOMPARE(m_motor->LinhasEmBrancoGravadas(), QSet<QString>{QString::number(m_branca)});
}

// Loads a larger generated farm to check totals and insemination order on a full phase, beside the
// three-row farm of init.
void tst_MotorGradeLoteAnimal::faseDaFazendaSintetica()
{
    // The second phase of a batch carries the first one's cows over: each is in her second
    // insemination of the season.
    FazendaSintetica::TParametros p;
    p.animais = 60;
    p.lotes = 2;
    p.fasesPorLote = 2;
    p.vacasPorFase = 20;
    p.comDiagnosticos = false;
    const auto resumo = FazendaSintetica::Constroi(m_banco->C(), p);
    // A separate engine with no owner attached: loading a phase, counting and reading texts are
    // done here without one. m_motor stays on the phase of init.
    TMotorGradeLoteAnimal motor(m_banco->C());
    motor.FrameShow(resumo.fases.at(1));
    QCOMPARE(motor.TotalLinhas(), 20);
    // With 20 cows per phase, all inseminated and no blank row, both totals must be 20.
    const auto t = motor.AtualizaTotalizadoresGrid();
    QCOMPARE(t.Inseminadas, 20);
    QCOMPARE(t.Total, 20);
    for (int i = 0; i < motor.TotalLinhas(); ++i) {
        QCOMPARE(motor.Linha(i).OrdemIatf, QStringLiteral("2"));
        QVERIFY(!motor.TextoCampo(motor.Linha(i), C::ReprodutorIATF).isEmpty());
    }
    // Showing another phase on the same engine replaces its rows. The same carried-over cows are
    // now in the first phase, so the order falls from 2 to 1.
    motor.FrameShow(resumo.fases.at(0));
    QCOMPARE(motor.Linha(0).OrdemIatf, QStringLiteral("1"));
}

// One case per rule of a single cell: the row, the field, the typed text, the SQL expression to
// read afterwards, the value expected there, the result and the start of the message. For a case
// that is not saved, the expected value is the one init stored. An empty message on a refusal
// means that the text is not checked.
void tst_MotorGradeLoteAnimal::alteraCelula_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<TEnumCampoIatf>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<TMotorGradeLoteAnimal::TResultadoGravacao>("resultado");
    QTest::addColumn<QString>("mensagem");

    // The score is typed with a comma and stored with two decimals: "4,25" is read back as 4.25.
    // The next two cases fail for different reasons, one above the limit of 5 and one below it but
    // off the accepted steps.
    QTest::newRow("ECC") << "101" << C::Escore << "4,25" << "LA.ESCORE" << "4.25" << R::rgGravado << "";
    QTest::newRow("ECC acima de 5") << "101" << C::Escore << "5,1" << "LA.ESCORE" << "3.50" << R::rgAbortado << "MSG163";
    QTest::newRow("ECC fora do passo") << "101" << C::Escore << "3,1" << "LA.ESCORE" << "3.50" << R::rgAbortado << "MSG186";
    QTest::newRow("dose do estrogênio") << "101" << C::DoseEstrogenio << "1,5" << "LA.DOSEESTROGENIO" << "1.50"
                                        << R::rgGravado << "";
    QTest::newRow("produto da luteólise 1") << "101" << C::ProdutoLuteolise1 << "3" << "LA.CDPRODUTOLUTEOLISE1" << "3"
                                            << R::rgGravado << "";
    QTest::newRow("dose da luteólise 1") << "101" << C::DoseLuteolise1 << "2" << "LA.DOSELUTEOLISE1" << "2.00"
                                         << R::rgGravado << "";
    QTest::newRow("produto do estímulo ovulatório")
        << "101" << C::ProdutoEstimuloOvu << "7" << "LA.CDPRODUTOESTIMULOOVULATORIO" << "7" << R::rgGravado << "";
    QTest::newRow("hora do implante") << "101" << C::HrImplante << "08:30" << "LA.HRIMPLANTE" << "08:30"
                                      << R::rgGravado << "";
    QTest::newRow("uso do implante") << "101" << C::UsoImplante << "Monodose" << "LA.USOIMPLANTE" << "Monodose"
                                     << R::rgGravado << "";
    QTest::newRow("status da retirada") << "101" << C::StatusImpRetirada << "PA" << "LA.STATUSIMPLANTERETIRADA"
                                        << "PA" << R::rgGravado << "";
    QTest::newRow("ciclicidade não informada") << "101" << C::Ciclicidade << "NI" << "LA.CICLICIDADE" << "NI"
                                               << R::rgGravado << "";
    QTest::newRow("último parto") << "101" << C::DataUltimoParto << "10/05/2024" << "LA.DTULTIMOPARTO"
                                  << "2024-05-10" << R::rgGravado << "";
    QTest::newRow("nascimento no animal") << "101" << C::DataNascimento << "01/02/2020" << "A.DTNASCIMENTO"
                                          << "2020-02-01" << R::rgGravado << "";
    QTest::newRow("GnRH") << "101" << C::UsouGnRH << "1" << "LA.USOUGNRH" << "1" << R::rgGravado << "";
    QTest::newRow("vacina") << "101" << C::VacinaReprodutivaIATF << "1" << "LA.VACINAREPRODUTIVAIATF" << "1"
                            << R::rgGravado << "";
    // Batch 44 belongs to bull 1, the row's bull, and replaces batch 3. Batch 90 in the next case
    // belongs to bull 2, so it is refused and 3 stays stored.
    QTest::newRow("partida do mesmo touro") << "101" << C::PartidaSemenIATF << "44" << "LA.CDPARTIDASEMENIATF" << "44"
                                            << R::rgGravado << "";
    QTest::newRow("partida de outro touro") << "101" << C::PartidaSemenIATF << "90" << "LA.CDPARTIDASEMENIATF" << "3"
                                            << R::rgRecusado << "";
    // A batch belongs to one bull, so changing the bull must clear it in the same save: 1 with
    // batch 3 becomes "2/0". COALESCE turns the cleared batch into 0, because joining a NULL would
    // make the whole text NULL.
    QTest::newRow("outro touro esvazia a partida") << "101" << C::ReprodutorIATF << "2"
                                                   << "LA.CDREPRODUTORIATF || '/' || COALESCE(LA.CDPARTIDASEMENIATF, 0)"
                                                   << "2/0" << R::rgGravado << "";
    // The new category is checked against the situation already in the row. Category 1 does not go
    // with row 101's situation 2, while row 102 has situation 1 and takes category 8 in the next
    // case.
    QTest::newRow("categoria 1 com situação 2") << "101" << C::Categoria << "1" << "LA.CDTIPOANIMAL" << "2"
                                                << R::rgRecusado << "MSG117";
    QTest::newRow("categoria 8 com situação 1") << "102" << C::Categoria << "8" << "LA.CDTIPOANIMAL" << "8"
                                                << R::rgGravado << "";
    QTest::newRow("situação em branco") << "101" << C::SituacaoAnimal << "" << "LA.CDSITUACAOANIMAL" << "2"
                                        << R::rgRecusado << "MSG42";
    // Row 101 has a bull and a batch, and insemination data needs an implant product in the row.
    // Emptying the product is therefore refused and product 1 stays.
    QTest::newRow("dados da IATF sem implante") << "101" << C::ProdutoImplante << "" << "LA.CDPRODUTOIMPLANTE" << "1"
                                            << R::rgRecusado << "";
    // Cow 102 already has a row in this phase, so her number aborts the save. Cow 103 has none,
    // and her number leads to a question instead, as numeroDeOutraVacaViva shows.
    QTest::newRow("número repetido") << "101" << C::NumeroAnimal << "102" << "A.NUMERO" << "101" << R::rgAbortado
                                     << "MSG204";
}

// Types one value, saves it and compares both sides. The result decides what must hold afterwards:
// a refusal leaves the typed value and an error mark on the cell, an abort gives its message, and
// a save leaves the row with no error and the cell unchanged.
void tst_MotorGradeLoteAnimal::alteraCelula()
{
    QFETCH(QString, numero);
    QFETCH(TEnumCampoIatf, campo);
    QFETCH(QString, valor);
    QFETCH(QString, expressao);
    QFETCH(QString, esperado);
    QFETCH(TMotorGradeLoteAnimal::TResultadoGravacao, resultado);
    QFETCH(QString, mensagem);

    TDadoIatf& linha = LinhaDoNumero(numero);
    const int chave = linha.CodigoLoteAnimal.toInt();
    // DefineValor changes the row in memory only. Nothing is written until GravaCampoLinha is
    // called for the same field.
    m_motor->DefineValor(linha, campo, valor);
    QCOMPARE(m_motor->GravaCampoLinha(linha, campo), resultado);
    // The cast turns numbers, dates and texts into one text form, so a single comparison serves
    // all the cases.
    QCOMPARE(Coluna(chave, QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(expressao)), esperado);
    if (resultado == R::rgRecusado) {
        QVERIFY(linha.PossuiErro());
        QCOMPARE(linha.CampoComErro(), campo);
        QCOMPARE(linha.Valor(campo), valor);   // the typed value stays
        if (!mensagem.isEmpty())
            QVERIFY2(linha.ErroGravacao().startsWith(mensagem), qPrintable(linha.ErroGravacao()));
    } else if (resultado == R::rgAbortado) {
        // An abort may tell the user through the message service or leave its text in the row,
        // depending on the rule. Either place is accepted.
        QVERIFY(m_mensagens->Textos().join(u'|').contains(mensagem) || linha.ErroGravacao().startsWith(mensagem));
    } else {
        QVERIFY(!linha.PossuiErro());
        // After a save the stored value becomes the row's old value, so a second save of this cell
        // would find nothing to do.
        QVERIFY(!linha.Alterado(campo));
    }
}

// A score refused (over 5) stays typed and marked; saving another cell of the row writes
// that cell only: the refused score never reaches the database by that way, and its mark stays.
void tst_MotorGradeLoteAnimal::valorRecusadoNaoVaiComOutraCelula()
{
    TDadoIatf& linha = LinhaDoNumero(QStringLiteral("101"));
    const int chave = linha.CodigoLoteAnimal.toInt();
    m_motor->DefineValor(linha, C::Escore, QStringLiteral("5,1"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::Escore), R::rgAbortado);
    m_motor->DefineValor(linha, C::Observacao, QStringLiteral("mansa"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::Observacao), R::rgGravado);
    // Both columns are read in one text. A score of 5.10 would mean the refused value went along
    // with the note, and "-" would mean the note was not saved.
    QCOMPARE(Coluna(chave, QStringLiteral("CAST(LA.ESCORE AS VARCHAR(40)) || '|' || COALESCE(LA.OBSERVACAO, '-')")),
             QStringLiteral("3.50|mansa"));
    QCOMPARE(linha.Valor(C::Escore), QStringLiteral("5,1"));
    QVERIFY(linha.PossuiErro());
    // The successful save of the note must not clear a mark that belongs to another cell.
    QCOMPARE(linha.CampoComErro(), C::Escore);
    // Corrected, the score is saved and the mark goes.
    m_motor->DefineValor(linha, C::Escore, QStringLiteral("4,5"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::Escore), R::rgGravado);
    QCOMPARE(Coluna(chave, QStringLiteral("CAST(LA.ESCORE AS VARCHAR(40))")), QStringLiteral("4.50"));
    QVERIFY(!linha.PossuiErro());
}

// Shows that saving an untouched cell writes nothing, and that the check of the value comes before
// the test for a change.
void tst_MotorGradeLoteAnimal::semAlteracaoNadaGrava()
{
    TDadoIatf& linha = LinhaDoNumero(QStringLiteral("101"));
    // Changes the note behind the engine's back, so the row in memory still has the old one. If
    // the next save wrote the whole row, "de fora" would be overwritten.
    m_banco->C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET OBSERVACAO = 'de fora' WHERE CDLOTEANIMAL = :K"),
                         {{QStringLiteral("K"), m_linha101}});
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::HrIATF), R::rgSemAlteracao);
    QCOMPARE(Coluna(m_linha101, QStringLiteral("LA.OBSERVACAO")), QStringLiteral("de fora"));
    // The score is still checked before the change test.
    m_motor->DefineValor(linha, C::Escore, QStringLiteral("5,1"));
    // With the old value equal to the typed one, the cell counts as unchanged. An abort can then
    // come only from the check of the score, not from an attempt to write it.
    linha.SetValorAntigo(C::Escore, QStringLiteral("5,1"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::Escore), R::rgAbortado);
}

void tst_MotorGradeLoteAnimal::gravaSoOQueMudou_data()
{
    // What one save leaves in the change log: "table|row|column" for each column logged,
    // the row named "linha" (the cow row), "vaca" (her animal) or "outra" (her row of another
    // phase of the season); and how many rows of logged tables it wrote, changed or not
    // (each takes a number of GEN_LOG; -1: not counted).
    QTest::addColumn<QString>("numero");
    QTest::addColumn<TEnumCampoIatf>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("registrado");
    QTest::addColumn<int>("linhasEscritas");

    QTest::newRow("coluna da linha") << "101" << C::Observacao << "nova" << QStringList{"LOTEANIMAL|linha|OBSERVACAO"} << 1;
    QTest::newRow("coluna do animal") << "101" << C::DataNascimento << "01/02/2020"
                                      << QStringList{"ANIMAL|vaca|DTNASCIMENTO"} << 1;
    // Changing the bull also clears the batch. Both columns are logged but in one written row, so
    // the two must go in the same update.
    QTest::newRow("célula que muda outra") << "101" << C::ReprodutorIATF << "2"
                                           << QStringList{"LOTEANIMAL|linha|CDPARTIDASEMENIATF",
                                                          "LOTEANIMAL|linha|CDREPRODUTORIATF"}
                                           << 1;
    // A category follows the cow through the season: it is changed in this row, in her row of the
    // other phase and in the animal's own record.
    QTest::newRow("categoria nas linhas da estação") << "102" << C::Categoria << "8"
                                                     << QStringList{"LOTEANIMAL|linha|CDTIPOANIMAL",
                                                                    "LOTEANIMAL|outra|CDTIPOANIMAL",
                                                                    "ANIMAL|vaca|CDTIPOANIMALATUAL"}
                                                     << -1;
}

// Saves one cell and compares the change log with the exact list of columns that should have
// changed, so an extra column or row written by the save is noticed.
void tst_MotorGradeLoteAnimal::gravaSoOQueMudou()
{
    QFETCH(QString, numero);
    QFETCH(TEnumCampoIatf, campo);
    QFETCH(QString, valor);
    QFETCH(QStringList, registrado);
    QFETCH(int, linhasEscritas);

    const int vaca = numero == QLatin1String("101") ? m_vaca101 : m_vaca102;
    // Gives the cow a second row in a later phase of the same season, with the category of her
    // first row. For cow 102 both are 1, so changing to 8 must be logged in both. The row is made
    // before the counter is read, to keep it out of the result.
    const int outra = m_banco->Linha(m_banco->Fase(m_lote, 2, QDate(2024, 11, 20)), vaca,
                                     {{QStringLiteral("CDTIPOANIMAL"), numero == QLatin1String("101") ? 2 : 1},
                                      {QStringLiteral("CDSITUACAOANIMAL"), 1}});
    TDadoIatf& linha = LinhaDoNumero(numero);
    const int chave = linha.CodigoLoteAnimal.toInt();
    // An increment of 0 reads the generator without moving it, so reading does not disturb the
    // count.
    const auto geradorLog = [&] {
        return LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT GEN_ID(GEN_LOG, 0) FROM RDB$DATABASE"))
            .value(0)
            .toLongLong();
    };
    // Log keys above this number belong to the save below; those of the fixture are at or below
    // it.
    const qint64 antes = geradorLog();

    m_motor->DefineValor(linha, campo, valor);
    QCOMPARE(m_motor->GravaCampoLinha(linha, campo), R::rgGravado);

    QStringList esperado;
    // Puts the real keys in place of the names. With row key 150, "LOTEANIMAL|linha|OBSERVACAO"
    // becomes "LOTEANIMAL|150|OBSERVACAO", the form in which the query's columns come joined. The
    // loop takes a copy because replace changes the string itself.
    for (QString e : registrado)
        esperado << e.replace(QStringLiteral("|linha|"), QStringLiteral("|%1|").arg(chave))
                        .replace(QStringLiteral("|vaca|"), QStringLiteral("|%1|").arg(vaca))
                        .replace(QStringLiteral("|outra|"), QStringLiteral("|%1|").arg(outra));
    QStringList logado = LinhasDaConsulta(
        m_banco->C(), QStringLiteral("SELECT TRIM(L.TABELA), L.VALORID, TRIM(I.CAMPO) FROM LOG L JOIN LOGITEM I ON "
                                     "I.CDLOG = L.CDLOG WHERE L.CDLOG > %1")
                          .arg(antes));
    // The query has no ORDER BY, so both lists are sorted before they are compared.
    logado.sort();
    esperado.sort();
    QCOMPARE(logado.join(u' '), esperado.join(u' '));
    // A row written with no real change leaves no logged column but still takes a number of the
    // generator. This count catches such a write, which the list above cannot show.
    if (linhasEscritas >= 0)
        QCOMPARE(geradorLog() - antes, qint64(linhasEscritas));
}

// The three cases separate the two conditions: a pregnant result 30 days after the insemination
// (19 November) asks for a batch, an empty one on that day does not, and neither does a pregnant
// one five days before it (15 October).
void tst_MotorGradeLoteAnimal::prenheDepoisDaIatfPedePartida_data()
{
    QTest::addColumn<int>("diagnostico");
    QTest::addColumn<int>("diasDepoisDaIatf");
    QTest::addColumn<TMotorGradeLoteAnimal::TResultadoGravacao>("resultado");

    QTest::newRow("prenhe depois da IATF") << 1 << 30 << R::rgRecusado;
    QTest::newRow("vazia depois da IATF") << 4 << 30 << R::rgGravado;
    QTest::newRow("prenhe antes da IATF") << 1 << -5 << R::rgGravado;
}

// The saved cell is only a note, yet the save can be refused: the rule looks at the state of the
// whole row, not at the field being written.
void tst_MotorGradeLoteAnimal::prenheDepoisDaIatfPedePartida()
{
    QFETCH(int, diagnostico);
    QFETCH(int, diasDepoisDaIatf);
    QFETCH(TMotorGradeLoteAnimal::TResultadoGravacao, resultado);

    // Cow 102's row has no semen batch.
    const int vinculo = m_banco->Vinculo(m_banco->Cabecalho(m_fase), m_linha102);
    m_banco->Diagnostico(vinculo, QDate(2024, 10, 20).addDays(diasDepoisDaIatf), diagnostico);
    TDadoIatf& linha = LinhaDoNumero(QStringLiteral("102"));
    m_motor->DefineValor(linha, C::Observacao, QStringLiteral("nova"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::Observacao), resultado);
    // Whether saved or refused, the save must close its own transaction, or the next one would
    // start inside it.
    QVERIFY(!m_banco->C().EmTransacao());
    QCOMPARE(Coluna(m_linha102, QStringLiteral("COALESCE(LA.OBSERVACAO, '')")),
             resultado == R::rgGravado ? QStringLiteral("nova") : QString());
    if (resultado == R::rgRecusado)
        QVERIFY2(linha.ErroGravacao().startsWith(QStringLiteral("MSG218")), qPrintable(linha.ErroGravacao()));
}

void tst_MotorGradeLoteAnimal::numeroDeOutraVacaViva()
{
    // The row of cow 101 gets cow 103's number: asked, answered yes, the row points at her.
    m_mensagens->RespondeMensagem(TBotaoMensagem::Sim);
    // The answer is queued before the save, because GravaCampoLinha asks its question while it
    // runs and needs the reply at once.
    TDadoIatf& linha = LinhaDoNumero(QStringLiteral("101"));
    m_motor->DefineValor(linha, C::NumeroAnimal, QStringLiteral("103"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::NumeroAnimal), R::rgGravado);
    QCOMPARE(Coluna(m_linha101, QStringLiteral("LA.CDANIMAL")), QString::number(m_vaca103));
    QCOMPARE(linha.CodigoAnimal, m_vaca103);
    // Pointing the row at another cow also brings in her own data, so the identification shown is
    // that of 103 though only her number was typed.
    QCOMPARE(linha.Valor(C::IdentEletronica), QStringLiteral("982000000000103"));
    QCOMPARE(m_mensagens->Exibidas().size(), 1);
    // Cow 101 herself is untouched and still in the herd.
    QCOMPARE(LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT NUMERO, DTBAIXA FROM ANIMAL WHERE CDANIMAL = %1")
                                                .arg(m_vaca101)),
             QStringList{QStringLiteral("101|null")});
}

// A number nobody has, typed into the stored blank row, registers a new animal and links it to
// that same record: the row is read back by the key it had before.
void tst_MotorGradeLoteAnimal::numeroDesconhecidoCadastraVaca()
{
    TDadoIatf& linha = m_motor->Linha(m_motor->IndiceLinhaPorChave(QString::number(m_branca)));
    m_motor->DefineValor(linha, C::NumeroAnimal, QStringLiteral("777"));
    const auto r = m_motor->GravaCampoLinha(linha, C::NumeroAnimal);
    QVERIFY2(r == R::rgGravado, qPrintable(linha.ErroGravacao()));
    QCOMPARE(Coluna(m_branca, QStringLiteral("A.NUMERO")), QStringLiteral("777"));
    QVERIFY(linha.AnimalJaCadastrado);
    QVERIFY(linha.CodigoAnimal > 0);
    QVERIFY(m_mensagens->Exibidas().isEmpty());   // a new cow asks nothing
}

// Follows the count of blank rows while one of them is filled: the stored one must stop being
// blank, and further saves on it must not bring it back.
void tst_MotorGradeLoteAnimal::numeroNaLinhaEmBrancoNaoAcumula()
{
    QCOMPARE(m_motor->AtualizaTotalizadoresGrid().Faltantes, 1);
    const int naoGravada = m_motor->AcrescentarLinhaEmBranco();
    // The stored blank row is offered first, before the unsaved one.
    QCOMPARE(m_motor->PosicionaNaPrimeiraLinhaEmBranco(), m_motor->IndiceLinhaPorChave(QString::number(m_branca)));
    TDadoIatf& linha = m_motor->Linha(m_motor->IndiceLinhaPorChave(QString::number(m_branca)));
    m_motor->DefineValor(linha, C::NumeroAnimal, QStringLiteral("103"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::NumeroAnimal), R::rgGravado);
    QCOMPARE(Coluna(m_branca, QStringLiteral("LA.CDANIMAL")), QString::number(m_vaca103));
    // A second save on the same row, now with a cow, must update it and leave the blank count
    // alone.
    m_motor->DefineValor(linha, C::HrIATF, QStringLiteral("10:00"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::HrIATF), R::rgGravado);
    QVERIFY(m_motor->LinhasEmBrancoGravadas().isEmpty());
    QCOMPARE(m_motor->PosicionaNaPrimeiraLinhaEmBranco(), naoGravada);
    const auto t = m_motor->AtualizaTotalizadoresGrid();
    // The one still missing is the unsaved row added above. The total of 4 is the three stored
    // rows plus that one.
    QCOMPARE(t.Faltantes, 1);
    QCOMPARE(t.Total, 4);
}

void tst_MotorGradeLoteAnimal::vacaNovaRecebePadroes()
{
    // The header gives a bull and a batch of his, the implant product and the category:
    // a new cow typed into a new row takes them, the batch found among the bull's.
    m_dono->Padroes = [](TTipoManejoSet manejos) {
        QStringList l{QStringLiteral("CDTIPOANIMAL=2"), QStringLiteral("CDSITUACAOANIMAL=2")};
        if (manejos.Contem(TEnumTipoManejo::tmImplante))
            l << QStringLiteral("CDPRODUTOIMPLANTE=2");
        if (manejos.Contem(TEnumTipoManejo::tmIatf))
            l << QStringLiteral("CDREPRODUTOR=1") << QStringLiteral("CDPARTIDASEMEN=45") << QStringLiteral("USOUGNRH=1");
        return l;
    };
    TDadoIatf& nova = m_motor->Linha(m_motor->AcrescentarLinhaEmBranco());
    m_motor->DefineValor(nova, C::NumeroAnimal, QStringLiteral("321"));
    QCOMPARE(m_motor->GravaCampoLinha(nova, C::NumeroAnimal), R::rgGravado);
    QCOMPARE(m_motor->TextoCampo(nova, C::PartidaSemenIATF), QStringLiteral("P45"));
    // Joining the columns checks them together: one missing default is NULL and would make the
    // whole text NULL instead of "2|1|45|1|2|321".
    QCOMPARE(Coluna(nova.CodigoLoteAnimal.toInt(),
                    QStringLiteral("LA.CDPRODUTOIMPLANTE || '|' || LA.CDREPRODUTORIATF || '|' || LA.CDPARTIDASEMENIATF "
                                   "|| '|' || LA.USOUGNRH || '|' || LA.CDTIPOANIMAL || '|' || A.NUMERO")),
             QStringLiteral("2|1|45|1|2|321"));
    QCOMPARE(nova.OrdemIatf, QStringLiteral("1"));
}

// Only the electronic identification is typed, and the new cow gets her number from the end of it.
// Both are stored with the animal.
void tst_MotorGradeLoteAnimal::identificacaoLongaDaNumero()
{
    TDadoIatf& linha = m_motor->Linha(m_motor->IndiceLinhaPorChave(QString::number(m_branca)));
    m_motor->DefineValor(linha, C::IdentEletronica, QStringLiteral("982000000654321"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::IdentEletronica), R::rgGravado);
    QCOMPARE(Coluna(m_branca, QStringLiteral("A.NUMERO || '|' || A.IDENTIFICACAOELETRONICA")),
             QStringLiteral("654321|982000000654321"));
}

void tst_MotorGradeLoteAnimal::falhaDaGravacaoDeixaBancoComoEstava()
{
    // A writer that fails after writing: the row keeps the typed value, says why, and the
    // database is as it was.
    auto gravador = m_motor->GravaLoteAnimal;
    m_motor->GravaLoteAnimal = [gravador](Conexao& c, int f, int l, int e, const TArrayOfParametroGravacao& p,
                                          TEnumTipoAcaoCadastroAnimal a, TEnumTipoAcaoCrud acao) {
        gravador(c, f, l, e, p, a, acao);
        throw ErroBanco(QStringLiteral("lock conflict on no wait transaction"));
    };
    TDadoIatf& linha = LinhaDoNumero(QStringLiteral("101"));
    m_motor->DefineValor(linha, C::Observacao, QStringLiteral("não fica"));
    QCOMPARE(m_motor->GravaCampoLinha(linha, C::Observacao), R::rgRecusado);
    QCOMPARE(linha.ErroGravacao(), QStringLiteral("lock conflict on no wait transaction"));
    QCOMPARE(linha.Valor(C::Observacao), QString::fromUtf8("não fica"));
    QCOMPARE(Coluna(m_linha101, QStringLiteral("LA.OBSERVACAO")), QStringLiteral("null"));
    QVERIFY(!m_banco->C().EmTransacao());

    // A new row gets its temporary key and its tick back.
    const int indice = m_motor->AcrescentarLinhaEmBranco();
    TDadoIatf& nova = m_motor->Linha(indice);
    // Copied before the save, since a successful write would give the row a real key. The later
    // comparison needs the temporary one.
    const QString temporaria = nova.CodigoLoteAnimal;
    m_motor->DefineValor(nova, C::NumeroAnimal, QStringLiteral("888"));
    QCOMPARE(m_motor->GravaCampoLinha(nova, C::NumeroAnimal), R::rgRecusado);
    QCOMPARE(nova.CodigoLoteAnimal, temporaria);
    QVERIFY(nova.NovoRegistro);
    // The test does not tick this row, so the tick comes from adding it. It must still be found
    // under the temporary key, because the real key vanished with the rollback.
    QVERIFY(m_motor->ListaMarcacao().GetItem(temporaria));
    // Registering the cow and inserting the row belong to one transaction, so cow 888 must be gone
    // too, not only her row.
    QCOMPARE(LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO = '888'")),
             QStringList{QStringLiteral("0")});
}

// While the batch header is pending, saving a new row first asks the owner to save the batch. A
// false answer stops the row before anything of it is written.
void tst_MotorGradeLoteAnimal::recusaDoLoteParaAGravacao()
{
    bool gravou = false;
    m_dono->LotePendente = [] { return true; };
    // Captures gravou by reference, so setting it to true further down changes the answer without
    // replacing the function.
    m_dono->GravaLote = [&] { return gravou; };
    const int indice = m_motor->AcrescentarLinhaEmBranco();
    TDadoIatf& nova = m_motor->Linha(indice);
    m_motor->DefineValor(nova, C::NumeroAnimal, QStringLiteral("103"));
    QCOMPARE(m_motor->GravaCampoLinha(nova, C::NumeroAnimal), R::rgRecusado);
    QVERIFY(nova.NovoRegistro);
    QCOMPARE(LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDANIMAL = %1")
                                                .arg(m_vaca103)),
             QStringList{QStringLiteral("0")});
    gravou = true;
    // The refusal kept the typed number and the temporary row, so the same call succeeds now with
    // nothing typed again.
    QCOMPARE(m_motor->GravaCampoLinha(nova, C::NumeroAnimal), R::rgGravado);
}

// Follows a new row from its temporary negative key to the real one, which everything kept by key
// must follow.
void tst_MotorGradeLoteAnimal::linhaNovaRecebeChaveEMarca()
{
    const int indice = m_motor->AcrescentarLinhaEmBranco();
    TDadoIatf& nova = m_motor->Linha(indice);
    QVERIFY(nova.CodigoLoteAnimal.toInt() < 0);
    m_motor->MarcaLinha(nova, true);
    m_motor->DefineValor(nova, C::NumeroAnimal, QStringLiteral("103"));
    QCOMPARE(m_motor->GravaCampoLinha(nova, C::NumeroAnimal), R::rgGravado);
    QVERIFY(nova.CodigoLoteAnimal.toInt() > 0);
    QVERIFY(m_motor->LinhaMarcada(nova));
    // Three loaded rows and the new one. A count of 5 would mean that the temporary key stayed in
    // the list beside the real one.
    QCOMPARE(m_motor->ListaMarcacao().Count(), 4);
    QCOMPARE(nova.Ordem, 3);   // the phase's highest order + 1
    QCOMPARE(Coluna(nova.CodigoLoteAnimal.toInt(), QStringLiteral("LA.ORDEM || '|' || LA.CDANIMAL")),
             QStringLiteral("3|%1").arg(m_vaca103));
}

void tst_MotorGradeLoteAnimal::linhaDaFaseAnteriorSoProcuradaSeTrazida()
{
    // The batch save inserts the carried-over cows; a new row not carried over is never
    // looked up by number, and a carried-over one found is updated, not inserted again.
    m_motor->BoExisteAnimalDoLoteAnterior = true;
    m_dono->LotePendente = [] { return true; };
    int salvamentos = 0;
    m_dono->GravaLote = [&] { ++salvamentos; return true; };
    // Inserted after the engine loaded the phase, so the engine does not know this row. It plays
    // the part of the row that the batch save would have inserted for the carried-over cow.
    const int trazida = m_banco->Linha(m_fase, m_vaca103, {{QStringLiteral("ORDEM"), 5}});

    const int i1 = m_motor->AcrescentarLinhaEmBranco();
    TDadoIatf& carregada = m_motor->Linha(i1);
    // Fills the row as a carried-over one. Category 3 with situation 2 is an accepted pair and the
    // implant product is there, so no rule on those stops the save.
    carregada.DaFaseAnterior = true;
    carregada.AnimalJaCadastrado = true;
    carregada.SetValor(C::NumeroAnimal, QStringLiteral("103"));
    carregada.SetValor(C::Categoria, QStringLiteral("3"));
    carregada.SetValor(C::SituacaoAnimal, QStringLiteral("2"));
    carregada.SetValor(C::ProdutoImplante, QStringLiteral("1"));
    // Makes the values set so far the starting point, which leaves the hour typed next as the only
    // change.
    carregada.GuardaValoresIniciais();
    m_motor->DefineValor(carregada, C::HrIATF, QStringLiteral("09:00"));
    QCOMPARE(m_motor->GravaCampoLinha(carregada, C::HrIATF), R::rgGravado);
    // The row is found by the cow's number and takes the stored key instead of inserting her a
    // second time.
    QCOMPARE(carregada.CodigoLoteAnimal, QString::number(trazida));
    QCOMPARE(Coluna(trazida, QStringLiteral("LA.HRIATF")), QStringLiteral("09:00"));

    const int i2 = m_motor->AcrescentarLinhaEmBranco();
    TDadoIatf& nova = m_motor->Linha(i2);
    m_motor->DefineValor(nova, C::NumeroAnimal, QStringLiteral("555"));
    QCOMPARE(m_motor->GravaCampoLinha(nova, C::NumeroAnimal), R::rgGravado);
    // A key above the other one shows a real insert: the generators were restarted at 100000,
    // while the fixture's keys start at 101.
    QVERIFY(nova.CodigoLoteAnimal.toInt() > trazida);
    QCOMPARE(Coluna(nova.CodigoLoteAnimal.toInt(), QStringLiteral("A.NUMERO")), QStringLiteral("555"));
    QCOMPARE(salvamentos, 2);
}

void tst_MotorGradeLoteAnimal::passosEscolhidosSaoDaLinha()
{
    // The steps chosen for one row's cow do not excuse another row from the implant rule.
    m_banco->C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET CDPRODUTOIMPLANTE = NULL, CDREPRODUTORIATF = 1 "
                                        "WHERE CDLOTEANIMAL = :K"),
                         {{QStringLiteral("K"), m_linha102}});
    // The row was changed by SQL, so the phase is loaded again. This comes before Etapas is set,
    // because CriaMotor also replaces the owner.
    CriaMotor();
    // Stands for the choice of steps offered when a cow is entered, here with only the implant
    // chosen. The choice is kept in ManejosSelecionados of the row being saved.
    m_dono->Etapas = [](TTipoManejoSet) {
        return std::optional<TTipoManejoSet>(TTipoManejoSet{TEnumTipoManejo::tmImplante});
    };
    TDadoIatf& branca = m_motor->Linha(m_motor->IndiceLinhaPorChave(QString::number(m_branca)));
    m_motor->DefineValor(branca, C::NumeroAnimal, QStringLiteral("103"));
    QCOMPARE(m_motor->GravaCampoLinha(branca, C::NumeroAnimal), R::rgGravado);
    QVERIFY(branca.ManejosSelecionados.Contem(TEnumTipoManejo::tmImplante));

    TDadoIatf& outra = LinhaDoNumero(QStringLiteral("102"));
    m_motor->DefineValor(outra, C::HrIATF, QStringLiteral("11:00"));
    // Row 102 now has a bull but no implant product. The choice made for the other row must not
    // reach it, so its hour is refused with a message that names the implant.
    QCOMPARE(m_motor->GravaCampoLinha(outra, C::HrIATF), R::rgRecusado);
    QVERIFY(outra.ErroGravacao().contains(QStringLiteral("Implante")));
}

// The three rows added first take -1, -2 and -3. Deleting -2 leaves a gap that is not filled: the
// next row is -4, and -5 after a reload. A key taken from the number of rows would come out twice
// and mix up ticks kept by key.
void tst_MotorGradeLoteAnimal::chavesTemporariasNuncaRepetem()
{
    m_motor->PreencheListaLoteAnimalGravados();
    const int a = m_motor->AcrescentarLinhaEmBranco();
    const int b = m_motor->AcrescentarLinhaEmBranco();
    m_motor->AcrescentarLinhaEmBranco();
    QCOMPARE(m_motor->Linha(a).CodigoLoteAnimal, QStringLiteral("-1"));
    m_motor->ExcluiLinhasGrid({m_motor->Linha(b).CodigoLoteAnimal});
    QCOMPARE(m_motor->Linha(m_motor->AcrescentarLinhaEmBranco()).CodigoLoteAnimal, QStringLiteral("-4"));
    // Reading the phase again keeps counting.
    m_motor->PreencheListaLoteAnimalGravados();
    QCOMPARE(m_motor->Linha(m_motor->AcrescentarLinhaEmBranco()).CodigoLoteAnimal, QStringLiteral("-5"));
}

// CriaLinha gives a row that belongs to the caller and not to the grid. It has a temporary key of
// its own, but neither creating nor destroying it may touch the ticks or the number of rows.
void tst_MotorGradeLoteAnimal::linhaAvulsaNaoDeixaMarca()
{
    const int marcas = m_motor->ListaMarcacao().Count();
    {
        auto avulsa = m_motor->CriaLinha();
        QVERIFY(avulsa->CodigoLoteAnimal.toInt() < 0);
        QCOMPARE(m_motor->ListaMarcacao().Count(), marcas);
    }
    QCOMPARE(m_motor->ListaMarcacao().Count(), marcas);
    QCOMPARE(m_motor->TotalLinhas(), 3);
}

void tst_MotorGradeLoteAnimal::reler_marcaPelaChave()
{
    // Two rows of one number: the reload fills each by its own key.
    const int outra = m_banco->Linha(m_fase, m_vaca101, {{QStringLiteral("ORDEM"), 7}});
    // Loads the second row of cow 101 first, so the update below changes a row the engine already
    // has and only AtualizaGrid can bring the new note in.
    m_motor->PreencheListaLoteAnimalGravados();
    m_banco->C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET OBSERVACAO = 'segunda' WHERE CDLOTEANIMAL = :K"),
                         {{QStringLiteral("K"), outra}});
    TDadoIatf& segunda = m_motor->Linha(m_motor->IndiceLinhaPorChave(QString::number(outra)));
    m_motor->MarcaLinha(segunda, true);
    m_motor->AtualizaGrid({outra});
    // Read through the reference taken before the reload: the row is filled in place, so it is the
    // same object with new values.
    QCOMPARE(segunda.Valor(C::Observacao), QStringLiteral("segunda"));
    QVERIFY(LinhaDoNumero(QStringLiteral("101")).Valor(C::Observacao).isEmpty());
    QVERIFY(m_motor->LinhaMarcada(segunda));
    QVERIFY(!m_motor->LinhaMarcada(LinhaDoNumero(QStringLiteral("101"))));
}

// A row marked as registered by the diagnosis is stored in the phase but left out of the grid and
// its totals. Of the three others, 101 is inseminated, 102 is not and the blank one is missing.
void tst_MotorGradeLoteAnimal::totalizadoresSemLinhasDoDG()
{
    const int vacaDG = m_banco->Animal(QStringLiteral("104"));
    m_banco->Linha(m_fase, vacaDG, {{QStringLiteral("CADASTRADOPELODG"), 1}});
    m_motor->PreencheListaLoteAnimalGravados();
    QCOMPARE(m_motor->TotalLinhas(), 3);
    const auto t = m_motor->AtualizaTotalizadoresGrid();
    QCOMPARE(t.Inseminadas, 1);
    QCOMPARE(t.NaoInseminadas, 1);
    QCOMPARE(t.Faltantes, 1);
    QCOMPARE(t.Total, 3);
    m_motor->AcrescentarLinhaEmBranco();
    // Read without calling AtualizaTotalizadoresGrid again: adding a row already brings the totals
    // up to date.
    QCOMPARE(m_motor->Totalizadores().Total, 4);
    QCOMPARE(m_motor->Totalizadores().Inseminadas, 1);
}

void tst_MotorGradeLoteAnimal::excluiDuasLinhasNumaTransacao()
{
    const int temporaria = m_motor->AcrescentarLinhaEmBranco();
    const QString chaveTemporaria = m_motor->Linha(temporaria).CodigoLoteAnimal;
    // Mixes stored keys with a temporary one. The temporary row has no record to delete and only
    // leaves the grid, along with its tick.
    m_motor->ExcluiLinhasGrid({QString::number(m_linha101), QString::number(m_branca), chaveTemporaria});
    QCOMPARE(LinhasDaConsulta(m_banco->C(), QStringLiteral("SELECT CDLOTEANIMAL FROM LOTEANIMAL")),
             QStringList{QString::number(m_linha102)});
    QCOMPARE(m_motor->TotalLinhas(), 1);
    QCOMPARE(m_motor->ListaMarcacao().Count(), 1);
    QVERIFY(m_motor->LinhasEmBrancoGravadas().isEmpty());

    // A failure in the middle leaves every row where it was.
    m_banco->C().Executa(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusada'"));
    // The exception must exist before the trigger that raises it. From here on, deleting a row of
    // this table fails.
    m_banco->C().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_TESTE FOR LOTEANIMAL BEFORE DELETE AS BEGIN "
                                              "EXCEPTION E_TESTE; END"));
    QVERIFY_THROWS_EXCEPTION(ErroBanco, m_motor->ExcluiLinhasGrid({QString::number(m_linha102)}));
    QCOMPARE(Coluna(m_linha102, QStringLiteral("LA.CDANIMAL")), QString::number(m_vaca102));
    // A failed deletion must leave the row in the grid too, or the screen and the database would
    // disagree.
    QCOMPARE(m_motor->TotalLinhas(), 1);
    // The trigger uses the exception, so it is dropped first; the database refuses to drop an
    // exception that is still in use.
    m_banco->C().ExecutaDireto(QStringLiteral("DROP TRIGGER T_TESTE"));
    m_banco->C().Executa(QStringLiteral("DROP EXCEPTION E_TESTE"));
}

void tst_MotorGradeLoteAnimal::ordenaPelaInclusaoEPeloNumero()
{
    // Moves 101 from order 1 to 3, behind 102 with order 2, so the order of inclusion differs from
    // the order of the numbers. The blank row has no order and stays last.
    m_banco->C().Executa(QStringLiteral("UPDATE LOTEANIMAL SET ORDEM = 3 WHERE CDLOTEANIMAL = :K"),
                         {{QStringLiteral("K"), m_linha101}});
    m_banco->C().Executa(QStringLiteral("UPDATE ANIMAL SET NUMEROORDENADO = NUMERO"));
    CriaMotor();
    // Reads the numbers through OrdemExibicao, a list of row indexes. Sorting is seen in that
    // list, so row indexes must not be taken as positions on the screen.
    auto numeros = [this] {
        QStringList n;
        for (int i : m_motor->OrdemExibicao())
            n << m_motor->Linha(i).Valor(C::NumeroAnimal);
        return n;
    };
    QCOMPARE(numeros(), (QStringList{"102", "101", ""}));
    // The first call on a column sorts upwards, with the empty number first; a second call on the
    // same column turns the order round.
    m_motor->OrdenaPelaColuna(C::NumeroAnimal);
    QCOMPARE(numeros(), (QStringList{"", "101", "102"}));
    m_motor->OrdenaPelaColuna(C::NumeroAnimal);
    QCOMPARE(numeros(), (QStringList{"102", "101", ""}));
    m_motor->OrdenaPelaInclusao();
    QCOMPARE(numeros(), (QStringList{"102", "101", ""}));
}

void tst_MotorGradeLoteAnimal::buscaExataDepoisContida()
{
    m_motor->Busca(QStringLiteral("101"));
    QCOMPARE(m_motor->OrdemExibicao().size(), 1);
    // No cow has number 10, so the search falls back to numbers that contain it and finds 101 and
    // 102. Cow 103 has no row in this phase, and an empty search shows the three rows again.
    m_motor->Busca(QStringLiteral("10"));
    QCOMPARE(m_motor->OrdemExibicao().size(), 2);
    m_motor->Busca({});
    QCOMPARE(m_motor->OrdemExibicao().size(), 3);
}

void tst_MotorGradeLoteAnimal::csvDeUmaFasePequena()
{
    TDadoIatf& linha = LinhaDoNumero(QStringLiteral("101"));
    // These values are set in memory only, so their presence in the export shows that it reads the
    // grid's rows and not the database.
    linha.SetValor(C::Observacao, QStringLiteral("duas\r\nlinhas; e ponto"));
    linha.SetValor(C::UsouGnRH, QStringLiteral("1"));
    linha.SetValor(C::StatusImpRetirada, QStringLiteral("RN"));
    const QStringList linhas = m_motor->ExportaCsvGrid(QStringLiteral("IATF"));
    QCOMPARE(linhas.size(), 4);   // title, header, the two cows (the blank row has no batch)
    QCOMPARE(linhas[0], QStringLiteral("IATF"));
    // Lines end with a separator, so 42 of them make 42 cells, numbered 0 to 41 below; the split
    // leaves one more empty piece at the end.
    QCOMPARE(linhas[1].count(u';'), 42);
    QCOMPARE(linhas[2].count(u';'), 42);
    QVERIFY(linhas[1].startsWith(QString::fromUtf8("Número;Id. Eletr.;Raça;")));
    const QStringList celulas = linhas[2].split(u';');
    QCOMPARE(celulas[0], QStringLiteral("101"));
    QCOMPARE(celulas[5], QString::fromUtf8("1: primípara"));
    // The cell holds the code "RN" but the export writes its display text.
    QCOMPARE(celulas[27], QStringLiteral("Normal"));
    QCOMPARE(celulas[38], QStringLiteral("Sim"));            // GnRH
    // A line break inside a note becomes a space and a semicolon becomes a comma. Left as they
    // were, they would start a new line or shift the cells after them.
    QCOMPARE(celulas[40], QStringLiteral("duas linhas, e ponto"));
    QCOMPARE(celulas[41], QStringLiteral("1"));              // IATF order

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("IATF.csv"));
    QVERIFY(GravaLinhasCsv(arquivo, linhas));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file has one byte per accented letter, \xfa for ú and \xe7 for ç, where UTF-8 would use
    // two. The literal is cut after \xe7 because the following "a" would otherwise be read as part
    // of the hexadecimal escape.
    QVERIFY(bytes.startsWith("IATF\r\nN\xfamero;Id. Eletr.;Ra\xe7" "a;"));
    QVERIFY(bytes.contains("\r\n101;"));
    QVERIFY(bytes.endsWith(";\r\n"));
}

// Accepted and refused pairs of category and situation, tested directly on the rule. Category 8
// goes with 1 but not with 2, category 3 the other way round, and an empty situation is refused
// for category 1.
void tst_MotorGradeLoteAnimal::combinacaoCategoriaSituacao_data()
{
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<bool>("valida");
    QTest::newRow("8 com 1") << "8" << "1" << true;
    QTest::newRow("1 com 1") << "1" << "1" << true;
    QTest::newRow("8 com 2") << "8" << "2" << false;
    QTest::newRow("1 sem situação") << "1" << "" << false;
    QTest::newRow("3 com 1") << "3" << "1" << false;
    QTest::newRow("3 com 2") << "3" << "2" << true;
}

void tst_MotorGradeLoteAnimal::combinacaoCategoriaSituacao()
{
    QFETCH(QString, categoria);
    QFETCH(QString, situacao);
    QFETCH(bool, valida);
    // The rule returns the text of the problem, so an empty text means that the pair is accepted.
    QCOMPARE(TValidacoesLoteAnimal::ValidaCombinacaoCategoriaSituacao(categoria, situacao).isEmpty(), valida);
}

// Starts the tests with a QCoreApplication, so no screen is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_MotorGradeLoteAnimal)
#include "tst_MotorGradeLoteAnimal.moc"
