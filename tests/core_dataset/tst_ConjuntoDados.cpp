/*
 * Checks an in-memory data set: its states and events, cursor movement, searches, filters,
 * indexes, change log, calculated and lookup fields, and the conversion of text to values. Most
 * tests take the five products of CincoProdutos(), write fields between Edita, Insere or Adiciona
 * and Posta or Cancela, and read the outcome with Chaves(), which lists the keys in view order.
 * Posted changes go to a log that can be confirmed, cancelled or settled for the deletions alone.
 * Cloned cursors share the rows and that log, while each has its own position, filter and index.
 * Tests build their own data sets and share only the default locale.
 */
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/LigacaoDados.h"
#include "core/db/Excecoes.h"

#include <QtTest>

namespace {

// A data set of products built in code: CD, NOME, PRECO, DATA, with the rows given
// taken as loaded (no change pending).
std::unique_ptr<ConjuntoDados> Produtos(const QList<std::tuple<int, QString, double>>& linhas)
{
    // Fields are added before Abre() because an open data set refuses new ones, as
    // escritaForaDeEdicaoERecusas() checks.
    auto ds = std::make_unique<ConjuntoDados>();
    ds->AdicionaCampo(QStringLiteral("CD"), TipoDado::Inteiro);
    ds->AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 40);
    ds->AdicionaCampo(QStringLiteral("PRECO"), TipoDado::Decimal);
    // No row receives a DATA value, so the column is null throughout; the null cases of localiza
    // and filtroTexto rest on that.
    ds->AdicionaCampo(QStringLiteral("DATA"), TipoDado::Data);
    ds->Abre();
    for (const auto& [cd, nome, preco] : linhas) {
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(cd);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(nome);
        ds->CampoPorNome(QStringLiteral("PRECO")).DefineValor(preco);
        ds->Posta();
    }
    // Each row posted above is logged as an insertion. Without this call the log would start at 5
    // instead of 0 and CancelaAlteracoes() would take the rows away again.
    ds->ConfirmaAlteracoes();
    // Appending leaves the cursor on the last row; the tests count on starting at the first one,
    // CD 1.
    ds->Primeiro();
    return ds;
}

std::unique_ptr<ConjuntoDados> CincoProdutos()
{
    // The values are chosen to tell orderings apart: by key 1 to 5, by name 5, 1, 2, 3, 4, by
    // price 4, 5, 2, 1, 3. Names mix case and accents, and one price, 80, lies above the limit of
    // 50 used by the filter tests.
    return Produtos({{1, QStringLiteral("Ração"), 10.5},
                     {2, QStringLiteral("sal mineral"), 3.0},
                     {3, QStringLiteral("Sêmen"), 80.0},
                     {4, QStringLiteral("Seringa"), 1.25},
                     {5, QStringLiteral("Brinco"), 2.0}});
}

// The keys of the rows a cursor shows, in order; the cursor ends where it started.
QList<int> Chaves(ConjuntoDados& ds)
{
    QList<int> chaves;
    // View positions count from 0. The scope object lives for one turn of the loop, so the cursor
    // is put back before the next position is taken. LinhasVisao() respects filter and index and
    // also counts a row still being inserted.
    for (int p = 0; p < ds.LinhasVisao(); ++p) {
        ConjuntoDados::EscopoLinha escopo(ds, p);
        chaves << ds.CampoPorNome(QStringLiteral("CD")).ComoInteiro();
    }
    return chaves;
}

int Cd(const ConjuntoDados& ds)
{
    return ds.CampoPorNome(QStringLiteral("CD")).ComoInteiro();
}

// Records every event of a data set by name.
void RegistraEventos(ConjuntoDados& ds, QStringList& eventos)
{
    // Makes one handler per event. The inner lambda refers to the caller's list itself, so it
    // remains valid after this function returns, and the name it keeps points to a string literal.
    // The list has to exist for as long as events can fire.
    auto evento = [&eventos](const char* nome) {
        return [&eventos, nome](ConjuntoDados&) { eventos << QString::fromLatin1(nome); };
    };
    ds.AntesDeAbrir = evento("AntesDeAbrir");
    ds.AposAbrir = evento("AposAbrir");
    ds.AntesDeFechar = evento("AntesDeFechar");
    ds.AposFechar = evento("AposFechar");
    ds.AntesDeInserir = evento("AntesDeInserir");
    ds.AposInserir = evento("AposInserir");
    ds.AntesDeEditar = evento("AntesDeEditar");
    ds.AposEditar = evento("AposEditar");
    ds.AntesDePostar = evento("AntesDePostar");
    ds.AposPostar = evento("AposPostar");
    ds.AntesDeCancelar = evento("AntesDeCancelar");
    ds.AposCancelar = evento("AposCancelar");
    ds.AntesDeExcluir = evento("AntesDeExcluir");
    ds.AposExcluir = evento("AposExcluir");
    ds.AntesDeRolar = evento("AntesDeRolar");
    ds.AposRolar = evento("AposRolar");
    // The state's number indexes the name table, so the names must stand in the order of the enum,
    // and a new state needs its name added here.
    ds.AoMudarEstado = [&eventos](ConjuntoDados& d) {
        static const char* nomes[] = {"Inativo", "Navegacao", "Edicao", "Insercao"};
        eventos << QStringLiteral("Estado:") + QLatin1String(nomes[static_cast<int>(d.Estado())]);
    };
}

// Counts the notifications a data set sends to a link. A full refresh and a change of current row
// have their own counters; the other kinds share one because the test only needs to know that none
// arrived.
class ContaLigacao : public LigacaoDados {
public:
    int dados = 0;
    int registro = 0;
    int outros = 0;
    void DadosAlterados() override { ++dados; }
    void RegistroAtualMudou() override { ++registro; }
    void CampoMudou(Campo&) override { ++outros; }
    void LinhaAlterada(int) override { ++outros; }
    void AntesDeInserirLinha(int) override { ++outros; }
    void AntesDeRemoverLinha(int) override { ++outros; }
};

} // namespace

class tst_ConjuntoDados : public QObject {
    Q_OBJECT

private slots:
    // the data sets' formats are their own, whatever the machine's locale
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Takes one row through opening, appending, posting, editing, cancelling, deleting and
    // closing, and compares the complete list, so an event that is missing, extra or out of order
    // fails the test.
    void eventosDoCicloDeVida()
    {
        ConjuntoDados ds;
        ds.AdicionaCampo(QStringLiteral("CD"), TipoDado::Inteiro);
        QStringList eventos;
        RegistraEventos(ds, eventos);

        ds.Abre();
        ds.Adiciona();
        ds.CampoPorNome(QStringLiteral("CD")).DefineValor(1);
        ds.Posta();
        ds.Edita();
        ds.Cancela();
        ds.Exclui();
        ds.Fecha();

        // Each line holds the events of one call, or of one pair where a change is posted or
        // cancelled. Opening raises AposRolar without AntesDeRolar. Appending and deleting scroll,
        // while editing, posting and cancelling do not. Deleting reports no state, since the set
        // is already in navigation, and writing the field adds nothing to the list.
        const QStringList esperado{
            "AntesDeAbrir", "Estado:Navegacao", "AposAbrir", "AposRolar",
            "AntesDeInserir", "AntesDeRolar", "Estado:Insercao", "AposInserir", "AposRolar",
            "AntesDePostar", "Estado:Navegacao", "AposPostar",
            "AntesDeEditar", "Estado:Edicao", "AposEditar",
            "AntesDeCancelar", "Estado:Navegacao", "AposCancelar",
            "AntesDeExcluir", "AntesDeRolar", "AposExcluir", "AposRolar",
            "AntesDeFechar", "Estado:Inativo", "AposFechar"};
        QCOMPARE(eventos, esperado);
    }

    // Covers the field's own change event and what a cursor move does with an open edit: post it
    // when something changed, cancel it when nothing did.
    void mudancaDeCampoEDeRolagem()
    {
        auto ds = CincoProdutos();
        QStringList eventos;
        RegistraEventos(*ds, eventos);
        Campo& nome = ds->CampoPorNome(QStringLiteral("NOME"));
        int mudancas = 0;
        nome.AoMudar = [&mudancas](Campo&) { ++mudancas; };

        ds->Edita();
        nome.DefineValor(QStringLiteral("Ração farelada"));
        nome.DefineValor(QStringLiteral("Ração farelada"));  // same value: no change
        QCOMPARE(mudancas, 1);

        // Drops the events of Edita() so that the next comparison shows those of the move alone.
        eventos.clear();
        ds->Proximo();  // a pending change is posted before the cursor moves
        // The post is complete before AntesDeRolar is raised, which is why a post that fails can
        // still keep the cursor on the row.
        QCOMPARE(eventos, (QStringList{"AntesDePostar", "Estado:Navegacao", "AposPostar", "AntesDeRolar", "AposRolar"}));
        QCOMPARE(Cd(*ds), 2);

        eventos.clear();
        ds->Edita();
        ds->Proximo();  // nothing changed: the edit is cancelled, not posted
        QVERIFY(eventos.contains("AposCancelar"));
        QVERIFY(!eventos.contains("AposPostar"));
        // Still the one change posted by the first move; the cancelled edit added nothing to the
        // log.
        QCOMPARE(ds->QuantidadeAlteracoes(), 1);
    }

    // An exception thrown by the hook leaves Posta() itself. The set stays in edit with the typed
    // value in its buffer and nothing logged, so the user can correct the row and post again.
    void abortoSilenciosoNoAntesDePostarDeixaEmEdicao()
    {
        auto ds = CincoProdutos();
        ds->AntesDePostar = [](ConjuntoDados&) { throw AbortoSilencioso(); };
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Outro nome"));

        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, ds->Posta());
        QCOMPARE(ds->Estado(), EstadoConjunto::Edicao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Outro nome"));
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        // moving away posts, and the abort stops the move as well
        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, ds->Proximo());
        QCOMPARE(Cd(*ds), 1);

        // The aborting hook is still installed here. Cancelling does not pass through it, so it
        // remains the way out of a row that cannot be posted.
        ds->Cancela();
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Ração"));
    }

    void abortoCancelaAOperacao_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::newRow("edit") << "edita";
        QTest::newRow("insert") << "insere";
        QTest::newRow("append") << "adiciona";
        QTest::newRow("delete") << "exclui";
        QTest::newRow("scroll") << "proximo";
    }
    // All four hooks throw, and each row of the table runs one operation against them; Insere and
    // Adiciona share AntesDeInserir. After the abort the state, row counts, position and log must
    // be as before the call.
    void abortoCancelaAOperacao()
    {
        QFETCH(QString, operacao);
        auto ds = CincoProdutos();
        // Moves before the hooks are set, since AntesDeRolar would abort it. From row 2, a stray
        // move to the first, next or last row would show in Cd().
        ds->Proximo();
        auto aborta = [](ConjuntoDados&) { throw AbortoSilencioso(); };
        ds->AntesDeEditar = aborta;
        ds->AntesDeInserir = aborta;
        ds->AntesDeExcluir = aborta;
        ds->AntesDeRolar = aborta;
        auto executa = [&] {
            if (operacao == "edita")
                ds->Edita();
            else if (operacao == "insere")
                ds->Insere();
            else if (operacao == "adiciona")
                ds->Adiciona();
            else if (operacao == "exclui")
                ds->Exclui();
            else
                ds->Proximo();
        };
        QVERIFY_THROWS_EXCEPTION(AbortoSilencioso, executa());
        QCOMPARE(ds->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(ds->QuantidadeRegistros(), 5);
        QCOMPARE(ds->LinhasVisao(), 5);
        QCOMPARE(Cd(*ds), 2);
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
    }

    // Cancelling has two jobs: an edit gets its values back, including one that was cleared, and
    // an insertion disappears with the cursor returning to the row it came from.
    void cancelarRestauraValoresEPosicao()
    {
        auto ds = CincoProdutos();
        ds->DefineNumeroRegistro(3);
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("X"));
        ds->CampoPorNome(QStringLiteral("PRECO")).Limpa();
        ds->Cancela();
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NOME")).Texto(), QStringLiteral("Sêmen"));
        QCOMPARE(ds->CampoPorNome(QStringLiteral("PRECO")).ComoDouble(), 80.0);

        ds->Insere();  // before the current row
        // A pending insertion has no record number and is left out of QuantidadeRegistros(), but
        // it does take a place in the view, hence 5 records and 6 lines. PosicaoAtual() counts
        // from 0: the new row stands at 2, the place that record number 3 held.
        QCOMPARE(ds->NumeroRegistro(), -1);
        QCOMPARE(ds->QuantidadeRegistros(), 5);
        QCOMPARE(ds->LinhasVisao(), 6);
        QCOMPARE(ds->PosicaoAtual(), 2);
        QVERIFY(ds->CampoPorNome(QStringLiteral("CD")).EhNulo());
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(99);
        ds->Cancela();
        QCOMPARE(ds->LinhasVisao(), 5);
        // Back on CD 3, the row that was current before Insere(), and not on a neighbour.
        QCOMPARE(Cd(*ds), 3);
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QCOMPARE(Chaves(*ds), (QList<int>{1, 2, 3, 4, 5}));
    }

    // Insere() puts the new row in the current row's place, so CD 10 becomes number 2 and CD 2
    // moves to 3. Adiciona() ignores the position: with six rows present, CD 11 becomes number 7.
    void insereAntesEAdicionaNoFim()
    {
        auto ds = CincoProdutos();
        ds->DefineNumeroRegistro(2);
        ds->Insere();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(10);
        ds->Posta();
        QCOMPARE(ds->NumeroRegistro(), 2);
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(11);
        ds->Posta();
        QCOMPARE(ds->NumeroRegistro(), 7);
        QCOMPARE(Chaves(*ds), (QList<int>{1, 10, 2, 3, 4, 5, 11}));
    }

    void navegacaoEofBof()
    {
        auto ds = CincoProdutos();
        QVERIFY(ds->Bof());
        QVERIFY(!ds->Eof());
        QList<int> visitados;
        // Eof() is not yet true on the last row; it becomes true when Proximo() finds nowhere to
        // go. The loop therefore visits CD 5 and leaves the cursor on it. The backward loop does
        // the same with Bof() and CD 1.
        for (ds->Primeiro(); !ds->Eof(); ds->Proximo())
            visitados << Cd(*ds);
        QCOMPARE(visitados, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(Cd(*ds), 5);
        visitados.clear();
        for (ds->Ultimo(); !ds->Bof(); ds->Anterior())
            visitados << Cd(*ds);
        QCOMPARE(visitados, (QList<int>{5, 4, 3, 2, 1}));
        // MoveDe() returns the rows really moved. From CD 1 a move of 3 reaches CD 4; from there a
        // move of 10 finds a single row left, returns 1 and sets Eof().
        QCOMPARE(ds->MoveDe(3), 3);
        QCOMPARE(Cd(*ds), 4);
        QCOMPARE(ds->MoveDe(10), 1);
        QVERIFY(ds->Eof());

        // deleting while walking: a delete moves to the next row, the last one ends it
        ds->Primeiro();
        // Calling Proximo() after Exclui() would skip a row, because the delete has already moved
        // on. The walk goes: delete 1, pass 2, delete 3, pass 4, delete 5, which sets Eof() and
        // leaves 2 and 4.
        while (!ds->Eof()) {
            if (Cd(*ds) % 2 == 1)
                ds->Exclui();
            else
                ds->Proximo();
        }
        QCOMPARE(Chaves(*ds), (QList<int>{2, 4}));
        while (!ds->Vazio())
            ds->Exclui();
        // An empty set is at both ends at once and has no record number, and deleting from it is
        // an error.
        QVERIFY(ds->Eof() && ds->Bof());
        QCOMPARE(ds->NumeroRegistro(), -1);
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->Exclui());

        // A closed set reports Eof(), so a loop that tests it ends before reading a field, while
        // an explicit move throws.
        ConjuntoDados fechado;
        QVERIFY(fechado.Eof());
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, fechado.Proximo());
    }

    // The expected value is the key of the row found, which for these products is also its record
    // number. Options are passed as int so that the two flags can be combined with a bitwise or.
    void localiza_data()
    {
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QVariant>("valores");
        QTest::addColumn<int>("opcoes");
        QTest::addColumn<int>("esperado");  // 0: not found
        const int semCaixa = static_cast<int>(OpcaoLocalizacao::SemMaiusculas);
        const int parcial = static_cast<int>(OpcaoLocalizacao::ChaveParcial);
        QTest::newRow("exato") << "NOME" << QVariant("Sêmen") << 0 << 3;
        QTest::newRow("exato diferencia caixa") << "NOME" << QVariant("sêmen") << 0 << 0;
        QTest::newRow("sem maiúsculas") << "NOME" << QVariant("SÊMEN") << semCaixa << 3;
        // Finds "Seringa" (4) and passes over "Sêmen" (3), which comes first: a partial key
        // ignores neither accents nor case by itself.
        QTest::newRow("prefixo") << "NOME" << QVariant("Se") << parcial << 4;
        // The match is the row where the cursor already stands, so a search must include the
        // current row.
        QTest::newRow("prefixo sem maiúsculas") << "NOME" << QVariant("SAL") << (parcial | semCaixa) << 2;
        QTest::newRow("prefixo não vale para exato") << "NOME" << QVariant("Se") << 0 << 0;
        // The value is converted to the field's type before comparing, so the text "4" finds the
        // integer 4. In the last row "quatro" cannot be converted, and the search then answers not
        // found instead of throwing.
        QTest::newRow("inteiro dado como texto") << "CD" << QVariant("4") << 0 << 4;
        QTest::newRow("decimal") << "PRECO" << QVariant(1.25) << 0 << 4;
        // Several fields are separated by semicolons and take a list of values in the same order;
        // one row must match them all.
        QTest::newRow("dois campos") << "CD;NOME" << QVariant(QVariantList{5, "Brinco"}) << 0 << 5;
        QTest::newRow("dois campos sem linha") << "CD;NOME" << QVariant(QVariantList{4, "Brinco"}) << 0 << 0;
        // A null value matches null fields. DATA is null in all rows and the result is CD 1
        // although the cursor stood on 2, so the search starts from the first row.
        QTest::newRow("nulo") << "DATA" << QVariant() << 0 << 1;
        QTest::newRow("valor ilegível") << "CD" << QVariant("quatro") << 0 << 0;
    }
    void localiza()
    {
        QFETCH(QString, campos);
        QFETCH(QVariant, valores);
        QFETCH(int, opcoes);
        QFETCH(int, esperado);
        auto ds = CincoProdutos();
        // Starting on row 2 makes a miss visible: the cursor must still be there when nothing was
        // found.
        ds->DefineNumeroRegistro(2);
        const bool achou = ds->Localiza(campos, valores, OpcoesLocalizacao(opcoes));
        QCOMPARE(achou, esperado != 0);
        QCOMPARE(Cd(*ds), esperado != 0 ? esperado : 2);
    }

    // Reads a field of another row by its key while the cursor stays on CD 5. A key without a row
    // gives a null value, not an exception.
    void pesquisaNaoMoveOCursor()
    {
        auto ds = CincoProdutos();
        ds->DefineNumeroRegistro(5);
        QCOMPARE(ds->Pesquisa(QStringLiteral("CD"), 3, QStringLiteral("NOME")).toString(), QStringLiteral("Sêmen"));
        QVERIFY(ds->Pesquisa(QStringLiteral("CD"), 42, QStringLiteral("NOME")).isNull());
        QCOMPARE(Cd(*ds), 5);
    }

    // Follows the log through combined changes to the same row. A row has at most one entry,
    // measured against its loaded values, and CancelaAlteracoes() at the end must restore all of
    // them.
    void logDeAlteracoesComValoresAntigos()
    {
        auto ds = CincoProdutos();
        Campo& nome = ds->CampoPorNome(QStringLiteral("NOME"));
        // modified twice: the old value stays the loaded one
        ds->Localiza(QStringLiteral("CD"), 2);
        ds->Edita();
        nome.DefineValor(QStringLiteral("Sal"));
        // The old value is already available during the edit, before anything is posted.
        QCOMPARE(nome.ValorAntigo().toString(), QStringLiteral("sal mineral"));
        ds->Posta();
        ds->Edita();
        nome.DefineValor(QStringLiteral("Sal grosso"));
        ds->Posta();
        QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Modificado);
        QCOMPARE(nome.ValorAntigo().toString(), QStringLiteral("sal mineral"));
        // modified then deleted: the deletion keeps the loaded values as old values
        ds->Localiza(QStringLiteral("CD"), 3);
        ds->Edita();
        nome.DefineValor(QStringLiteral("Sêmen sexado"));
        ds->Posta();
        ds->Exclui();
        // inserted: no old value; inserted then deleted: no change at all
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(6);
        ds->Posta();
        QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Inserido);
        QVERIFY(ds->CampoPorNome(QStringLiteral("CD")).ValorAntigo().isNull());
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(7);
        ds->Posta();
        ds->Exclui();

        // CD 2 changed twice counts once, CD 3 changed and then deleted is one deletion, CD 6 is
        // an insertion, and CD 7, inserted and deleted, leaves no entry: 3 in all.
        QCOMPARE(ds->QuantidadeAlteracoes(), 3);
        const auto alteracoes = ds->Alteracoes();
        QCOMPARE(alteracoes.size(), size_t(3));
        QCOMPARE(alteracoes[0].status, StatusAtualizacao::Modificado);
        QCOMPARE(alteracoes[1].status, StatusAtualizacao::Excluido);
        QCOMPARE(alteracoes[2].status, StatusAtualizacao::Inserido);
        {
            // A deleted row has no place in the view, so it is reached through the record held by
            // the log entry. Its old name is the loaded "Sêmen", not the "Sêmen sexado" posted
            // before the deletion.
            ConjuntoDados::EscopoRegistro escopo(*ds, alteracoes[1].registro);
            QCOMPARE(nome.ValorAntigo().toString(), QStringLiteral("Sêmen"));
        }
        QCOMPARE(Chaves(*ds), (QList<int>{1, 2, 4, 5, 6}));

        // the deleted rows through their own status filter
        auto excluidos = ds->ClonaCursor();
        // The status filter is set on a clone so that the main cursor goes on showing the live
        // rows.
        excluidos->DefineFiltroStatus(StatusAtualizacao::Excluido);
        QCOMPARE(Chaves(*excluidos), (QList<int>{3}));

        // Undoes all three kinds together: CD 2 regains its loaded name, CD 3 returns with its
        // own, and CD 6 disappears.
        ds->CancelaAlteracoes();
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QCOMPARE(Chaves(*ds), (QList<int>{1, 2, 3, 4, 5}));
        ds->Localiza(QStringLiteral("CD"), 2);
        QCOMPARE(nome.Texto(), QStringLiteral("sal mineral"));
        ds->Localiza(QStringLiteral("CD"), 3);
        QCOMPARE(nome.Texto(), QStringLiteral("Sêmen"));
    }

    // The deletions alone taken as applied, or put back, after a write of the deleted
    // rows only; every other change stays logged and can still be cancelled.
    void confirmaOuDesfazSoAsExclusoes_data()
    {
        // After the flag come the keys shown once the deletions are settled, the changes still in
        // the log, and the keys left when those are cancelled too.
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QList<int>>("depois");
        QTest::addColumn<int>("alteracoes");
        QTest::addColumn<QList<int>>("cancelado");
        // Four changes are logged: 1 modified, 3 and 4 deleted, 6 inserted. Confirming settles the
        // two deletions and leaves 2 changes; cancelling then drops 6 but cannot bring back 3 and
        // 4.
        QTest::newRow("confirma") << true << QList<int>{1, 2, 5, 6} << 2 << QList<int>{1, 2, 5};
        // Undoing brings back 3 without a change and 4 with its earlier one, so 1, 4 and 6 remain
        // logged. Cancelling drops 6 and gives the five loaded rows.
        QTest::newRow("desfaz") << false << QList<int>{1, 2, 3, 4, 5, 6} << 3 << QList<int>{1, 2, 3, 4, 5};
    }

    void confirmaOuDesfazSoAsExclusoes()
    {
        QFETCH(bool, confirma);
        QFETCH(QList<int>, depois);
        QFETCH(int, alteracoes);
        QFETCH(QList<int>, cancelado);
        auto ds = CincoProdutos();
        Campo& nome = ds->CampoPorNome(QStringLiteral("NOME"));
        ds->Edita();
        nome.DefineValor(QStringLiteral("X"));  // 1 changed
        ds->Posta();
        ds->Localiza(QStringLiteral("CD"), 3);
        ds->Exclui();  // 3 deleted as loaded
        ds->Localiza(QStringLiteral("CD"), 4);
        ds->Edita();
        nome.DefineValor(QStringLiteral("Y"));
        ds->Posta();
        ds->Exclui();  // 4 changed, then deleted
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(6);
        ds->Posta();  // 6 new
        // CD 4 was changed and then deleted but counts once, as a deletion; its change must still
        // be remembered for DesfazExclusoes().
        QCOMPARE(ds->QuantidadeAlteracoes(), 4);

        if (confirma)
            ds->ConfirmaExclusoes();
        else
            ds->DesfazExclusoes();
        QCOMPARE(Chaves(*ds), depois);
        QCOMPARE(ds->QuantidadeAlteracoes(), alteracoes);
        // Either way no deletion may remain in the log, so a cursor that shows deleted rows is
        // empty.
        auto excluidos = ds->ClonaCursor();
        excluidos->DefineFiltroStatus(StatusAtualizacao::Excluido);
        QCOMPARE(Chaves(*excluidos), QList<int>{});
        QVERIFY(ds->Localiza(QStringLiteral("CD"), 1));
        QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Modificado);
        QCOMPARE(nome.Texto(), QStringLiteral("X"));
        if (!confirma) {
            // back as before the deletion: 3 as loaded, 4 with its change still logged
            QVERIFY(ds->Localiza(QStringLiteral("CD"), 3));
            QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Inalterado);
            QVERIFY(ds->Localiza(QStringLiteral("CD"), 4));
            QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Modificado);
            QCOMPARE(nome.Texto(), QStringLiteral("Y"));
            QCOMPARE(nome.ValorAntigo().toString(), QStringLiteral("Seringa"));
        }

        // The changes that were not deletions can still be undone: CD 1 gets its name back in both
        // cases, and so does CD 4 when its deletion was undone.
        ds->CancelaAlteracoes();
        QCOMPARE(Chaves(*ds), cancelado);
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QVERIFY(ds->Localiza(QStringLiteral("CD"), 1));
        QCOMPARE(nome.Texto(), QStringLiteral("Ração"));
        if (!confirma) {
            QVERIFY(ds->Localiza(QStringLiteral("CD"), 4));
            QCOMPARE(nome.Texto(), QStringLiteral("Seringa"));
        }
    }

    void confirmaAlteracoesEDesligaLog()
    {
        auto ds = CincoProdutos();
        // Deletes CD 1, which makes CD 2 current; the edit that follows is made on CD 2.
        ds->Exclui();
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Y"));
        ds->Posta();
        QCOMPARE(ds->QuantidadeAlteracoes(), 2);
        ds->ConfirmaAlteracoes();
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QCOMPARE(ds->StatusRegistro(), StatusAtualizacao::Inalterado);
        // Confirming makes the current values the new starting point: the old value is now "Y",
        // and the cancel below finds nothing to undo, so CD 1 stays gone.
        QCOMPARE(ds->CampoPorNome(QStringLiteral("NOME")).ValorAntigo().toString(), QStringLiteral("Y"));
        ds->CancelaAlteracoes();
        QCOMPARE(Chaves(*ds), (QList<int>{2, 3, 4, 5}));

        // With the log off, an edit, a deletion and an insertion all reach the rows and the count
        // stays at 0.
        ds->DefineRegistraAlteracoes(false);
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Z"));
        ds->Posta();
        ds->Proximo();
        ds->Exclui();
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(8);
        ds->Posta();
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QCOMPARE(Chaves(*ds), (QList<int>{2, 4, 5, 8}));
    }

    void filtroTexto_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QList<int>>("chaves");
        QTest::newRow("igual") << "CD=3" << QList<int>{3};
        // Checks that the minus sign is read as part of the number; no product has such a key.
        QTest::newRow("negativo") << "CD=-1" << QList<int>{};
        QTest::newRow("diferente") << "CD <> 3" << QList<int>{1, 2, 4, 5};
        // The parentheses give 1, 4 and 5; of their prices 10.5, 1.25 and 2.0, the second fails
        // the limit of 1.5, which leaves 1 and 5.
        QTest::newRow("e / ou") << "(CD < 2 OR CD >= 4) AND PRECO > 1.5" << QList<int>{1, 5};
        QTest::newRow("não") << "NOT (CD <= 3)" << QList<int>{4, 5};
        QTest::newRow("texto") << "NOME = 'Sêmen'" << QList<int>{3};
        // The asterisk makes it a prefix match. Case counts, so "sal mineral" is left out.
        QTest::newRow("prefixo") << "NOME = 'S*'" << QList<int>{3, 4};
        QTest::newRow("nulo") << "DATA IS NULL AND CD > 4" << QList<int>{5};
        QTest::newRow("não nulo") << "DATA IS NOT NULL" << QList<int>{};
        // Brackets around a field, lower-case operators and field names in another case are all
        // accepted.
        QTest::newRow("campo entre colchetes") << "[CD] = 2 or cd = 1" << QList<int>{1, 2};
        // Two quotes inside a text stand for one. No product has this name: the row shows that the
        // expression is read without error.
        QTest::newRow("aspas dobradas") << "NOME = 'D''Ávila'" << QList<int>{};
    }
    // The filter's text and the switch that applies it are separate: setting the text changes
    // nothing until DefineFiltrado(true). While it is on, QuantidadeRegistros() counts the rows
    // that pass, not those stored.
    void filtroTexto()
    {
        QFETCH(QString, filtro);
        QFETCH(QList<int>, chaves);
        auto ds = CincoProdutos();
        ds->DefineFiltro(filtro);
        QCOMPARE(Chaves(*ds), (QList<int>{1, 2, 3, 4, 5}));  // not filtered yet
        ds->DefineFiltrado(true);
        QCOMPARE(Chaves(*ds), chaves);
        QCOMPARE(ds->QuantidadeRegistros(), static_cast<int>(chaves.size()));
        ds->DefineFiltrado(false);
        QCOMPARE(ds->QuantidadeRegistros(), 5);
    }

    // The expression is checked when it is set. An unknown field or an unfinished comparison
    // throws, and the earlier filter stays both in the text and in force.
    void filtroInvalidoNaoMudaNada()
    {
        auto ds = CincoProdutos();
        ds->DefineFiltro(QStringLiteral("CD > 2"));
        ds->DefineFiltrado(true);
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->DefineFiltro(QStringLiteral("NAO_EXISTE = 1")));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->DefineFiltro(QStringLiteral("CD = ")));
        QCOMPARE(ds->Filtro(), QStringLiteral("CD > 2"));
        QCOMPARE(Chaves(*ds), (QList<int>{3, 4, 5}));
    }

    void filtroPorPredicadoEUmaLinhaQueDeixaDePassar()
    {
        auto ds = CincoProdutos();
        // The function receives the set placed on the row under test, so it reads fields as usual.
        // It works together with the text filter: the price limit removes CD 3, the text removes
        // CD 1, and a row must pass both.
        ds->DefineAoFiltrarRegistro([](ConjuntoDados& d) {
            return d.CampoPorNome(QStringLiteral("PRECO")).ComoDouble() < 50;
        });
        ds->DefineFiltro(QStringLiteral("CD > 1"));
        ds->DefineFiltrado(true);
        QCOMPARE(Chaves(*ds), (QList<int>{2, 4, 5}));
        QCOMPARE(Cd(*ds), 2);
        // a posted row that no longer passes leaves the view
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("PRECO")).DefineValor(60.0);
        ds->Posta();
        // The price of 60 fails the predicate, so posting takes CD 2 out of the view and the next
        // row, CD 4, becomes current.
        QCOMPARE(Chaves(*ds), (QList<int>{4, 5}));
        QCOMPARE(Cd(*ds), 4);
    }

    void indicesNomeadosComDescendente()
    {
        auto ds = CincoProdutos();
        ds->AdicionaIndice(QStringLiteral("NOME__IdxA"), QStringLiteral("NOME"));
        ds->AdicionaIndice(QStringLiteral("NOME__IdxD"), QStringLiteral("NOME"), true);
        ds->AdicionaIndice(QStringLiteral("PRECO_CD"), QStringLiteral("PRECO;CD"));
        // Index names are compared without regard to case, so this one is already taken.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->AdicionaIndice(QStringLiteral("nome__idxa"), QStringLiteral("CD")));
        ds->DefineNumeroRegistro(3);

        ds->DefineIndice(QStringLiteral("NOME__IdxA"));
        // Brazilian collation: accents and case do not push a word to the end
        QCOMPARE(Chaves(*ds), (QList<int>{5, 1, 2, 3, 4}));
        QCOMPARE(Cd(*ds), 3);  // the current row stays current
        ds->DefineIndice(QStringLiteral("NOME__IdxD"));
        QCOMPARE(Chaves(*ds), (QList<int>{4, 3, 2, 1, 5}));

        // a posted row takes its place in the index
        ds->Localiza(QStringLiteral("CD"), 5);
        ds->Edita();
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Vacina"));
        ds->Posta();
        // Descending by name, "Vacina" moves to the front, and the record number follows the
        // index: CD 5 is now number 1.
        QCOMPARE(Chaves(*ds), (QList<int>{5, 4, 3, 2, 1}));
        QCOMPARE(ds->NumeroRegistro(), 1);
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(6);
        ds->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("Ração B"));
        ds->Posta();
        // An appended row goes to its place in the index and not to the end: "Ração B" stands
        // between "sal mineral" and "Ração".
        QCOMPARE(Chaves(*ds), (QList<int>{5, 4, 3, 2, 6, 1}));

        ds->DefineIndice(QStringLiteral("PRECO_CD"));
        QCOMPARE(Chaves(*ds), (QList<int>{6, 4, 5, 2, 1, 3}));  // a null price first
        // An unknown index throws and the one in use stays active.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->DefineIndice(QStringLiteral("NAO_EXISTE")));
        QCOMPARE(ds->Indice(), QStringLiteral("PRECO_CD"));
        // Removes the definitions as well as the order, so the rows return to record order, with
        // CD 6 last because it was appended.
        ds->LimpaIndices();
        QCOMPARE(Chaves(*ds), (QList<int>{1, 2, 3, 4, 5, 6}));
        QVERIFY(!ds->ExisteIndice(QStringLiteral("NOME__IdxA")));
    }

    // Checks what cursors share and what they do not: rows and log are common, while position,
    // filter, index and a row still being inserted belong to one cursor.
    void filtroCloneEIndiceJuntos()
    {
        auto ds = CincoProdutos();
        ds->DefineFiltro(QStringLiteral("PRECO < 50"));
        ds->DefineFiltrado(true);
        ds->AdicionaIndice(QStringLiteral("PRECO"), QStringLiteral("PRECO"));
        ds->DefineIndice(QStringLiteral("PRECO"));
        QCOMPARE(Chaves(*ds), (QList<int>{4, 5, 2, 1}));

        // a clone with its own (no) filter and index, and one keeping this one's
        auto livre = ds->ClonaCursor();
        // The argument true carries this cursor's filter and index over to the clone; without it
        // the clone shows all rows in record order.
        auto igual = ds->ClonaCursor(true);
        QCOMPARE(Chaves(*livre), (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(Chaves(*igual), (QList<int>{4, 5, 2, 1}));
        livre->AdicionaIndice(QStringLiteral("NOME"), QStringLiteral("NOME"), true);
        livre->DefineIndice(QStringLiteral("NOME"));
        QCOMPARE(Chaves(*livre), (QList<int>{4, 3, 2, 1, 5}));

        // positions are their own
        ds->Ultimo();
        livre->Primeiro();
        QCOMPARE(Cd(*ds), 1);
        QCOMPARE(Cd(*livre), 4);

        // a change through one cursor reaches the others, each under its own rules
        livre->Localiza(QStringLiteral("CD"), 3);
        livre->Edita();
        // Lowering the price of CD 3 from 80 to 2.5 brings it under the filter's limit of 50 in
        // the other cursors, where the price index puts it between CD 5 (2.0) and CD 2 (3.0).
        livre->CampoPorNome(QStringLiteral("PRECO")).DefineValor(2.5);
        livre->Posta();
        QCOMPARE(Chaves(*ds), (QList<int>{4, 5, 3, 2, 1}));
        // The row that entered ahead of it must not shift the current row, which is still CD 1.
        QCOMPARE(Cd(*ds), 1);
        QCOMPARE(Chaves(*igual), (QList<int>{4, 5, 3, 2, 1}));
        livre->Localiza(QStringLiteral("CD"), 5);
        livre->Exclui();
        QCOMPARE(Chaves(*ds), (QList<int>{4, 3, 2, 1}));
        // One modification and one deletion, both made through the clone, are counted the same by
        // either cursor because the log is common.
        QCOMPARE(ds->QuantidadeAlteracoes(), 2);
        QCOMPARE(livre->QuantidadeAlteracoes(), 2);

        // a row being inserted in one cursor is not seen by another until posted
        ds->Adiciona();
        QCOMPARE(igual->QuantidadeRegistros(), 4);
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(9);
        ds->CampoPorNome(QStringLiteral("PRECO")).DefineValor(0.5);
        ds->Posta();
        // Once posted, CD 9 with a price of 0.5 comes first in the clone that follows the price
        // index.
        QCOMPARE(Chaves(*igual), (QList<int>{9, 4, 3, 2, 1}));

        // the clone keeps the rows when the data set closes
        ds->Fecha();
        // The clone has no filter, so it counts the five live rows: 1, 2, 3, 4 and 9.
        QCOMPARE(livre->QuantidadeRegistros(), 5);
    }

    // A cursor editing a row that another cursor deletes (or whose insert another cursor
    // undoes) must not post its buffer into the gone row: that would change the values
    // the deletion is written with.
    void edicaoDeLinhaExcluidaPorOutroCursor()
    {
        auto ds = CincoProdutos();
        auto clone = ds->ClonaCursor();
        QStringList estados;
        clone->AoMudarEstado = [&estados](ConjuntoDados& d) { estados << QString::number(static_cast<int>(d.Estado())); };
        clone->Localiza(QStringLiteral("CD"), 3);
        clone->Edita();
        clone->CampoPorNome(QStringLiteral("CD")).DefineValor(33);
        // Forgets the change into edit, so the list checked below holds only what the deletion by
        // the other cursor caused.
        estados.clear();
        ds->Localiza(QStringLiteral("CD"), 3);
        ds->Exclui();
        QCOMPARE(clone->Estado(), EstadoConjunto::Navegacao);
        QCOMPARE(estados, QStringList{QString::number(static_cast<int>(EstadoConjunto::Navegacao))});
        // The clone is already back in navigation, so this post has nothing to write and does not
        // throw.
        clone->Posta();
        const auto alteracoes = ds->Alteracoes();
        QCOMPARE(alteracoes.size(), size_t(1));
        {
            ConjuntoDados::EscopoRegistro escopo(*ds, alteracoes[0].registro);
            // Old and current values are both 3: the 33 typed in the clone never reached the
            // deleted row.
            QCOMPARE(ds->CampoPorNome(QStringLiteral("CD")).ValorAntigo(), QVariant(3));
            QCOMPARE(ds->CampoPorNome(QStringLiteral("CD")).Valor(), QVariant(3));
        }
        QCOMPARE(Chaves(*clone), (QList<int>{1, 2, 4, 5}));

        // an inserted row dropped with the change log
        ds->Adiciona();
        ds->CampoPorNome(QStringLiteral("CD")).DefineValor(9);
        ds->Posta();
        clone->Localiza(QStringLiteral("CD"), 9);
        clone->Edita();
        clone->CampoPorNome(QStringLiteral("NOME")).DefineValor(QStringLiteral("novo"));
        // Drops the inserted CD 9 while the clone is editing it, and brings CD 3 back. The clone
        // must leave the edit as it did for a deletion.
        ds->CancelaAlteracoes();
        QCOMPARE(clone->Estado(), EstadoConjunto::Navegacao);
        clone->Posta();
        QCOMPARE(ds->QuantidadeAlteracoes(), 0);
        QCOMPARE(Chaves(*ds), (QList<int>{1, 2, 3, 4, 5}));
    }

    // Disabling is counted, so two calls need two enables. While the count is above zero nothing
    // reaches the link, and the enable that brings it to zero sends one full refresh in place of
    // all that was held back.
    void desabilitaControlesAninhado()
    {
        auto ds = CincoProdutos();
        ContaLigacao ligacao;
        ds->AdicionaLigacao(&ligacao);
        ds->DesabilitaControles();
        ds->DesabilitaControles();
        for (ds->Primeiro(); !ds->Eof(); ds->Proximo()) {
            ds->Edita();
            ds->CampoPorNome(QStringLiteral("PRECO")).DefineValor(1.0);
            ds->Posta();
        }
        ds->Adiciona();
        ds->Cancela();
        // The first enable only lowers the count from 2 to 1, so the link must still have heard
        // nothing.
        ds->HabilitaControles();
        QVERIFY(ds->ControlesDesabilitados());
        QCOMPARE(ligacao.dados + ligacao.registro + ligacao.outros, 0);
        ds->HabilitaControles();
        QVERIFY(!ds->ControlesDesabilitados());
        QCOMPARE(ligacao.dados, 1);
        QCOMPARE(ligacao.registro + ligacao.outros, 0);
        ds->HabilitaControles();  // one enable too many changes nothing
        QCOMPARE(ligacao.dados, 1);
        ds->Primeiro();
        QCOMPARE(ligacao.registro, 1);
        // The link is declared after the set and so is destroyed before it; it is removed first so
        // that the set keeps no pointer to a dead object.
        ds->RemoveLigacao(&ligacao);
    }

    void camposCalculadosEPesquisa()
    {
        // The lookup list is declared before the set that refers to it, so it outlives that set.
        ConjuntoDados ativos;
        ativos.AdicionaCampo(QStringLiteral("CDATIVO"), TipoDado::Inteiro);
        ativos.AdicionaCampo(QStringLiteral("DESCRICAO"), TipoDado::Texto, 10);
        ativos.Abre();
        for (const auto& [cd, texto] : {std::pair{1, "Sim"}, std::pair{0, "Não"}}) {
            ativos.Adiciona();
            ativos.CampoPorNome(QStringLiteral("CDATIVO")).DefineValor(cd);
            ativos.CampoPorNome(QStringLiteral("DESCRICAO")).DefineValor(QString::fromUtf8(texto));
            ativos.Posta();
        }

        ConjuntoDados ds;
        ds.AdicionaCampo(QStringLiteral("CD"), TipoDado::Inteiro);
        ds.AdicionaCampo(QStringLiteral("ATIVO"), TipoDado::InteiroCurto);
        ds.AdicionaCampo(QStringLiteral("DOBRO"), TipoDado::Inteiro, 0, NaturezaCampo::Calculado);
        // The key is read from ATIVO in this set and searched for in CDATIVO of the list; the
        // DESCRICAO of the row found is the field's value.
        ds.AdicionaCampoPesquisa(QStringLiteral("DESC_ATIVO"), TipoDado::Texto, 10, &ativos, QStringLiteral("ATIVO"),
                                 QStringLiteral("CDATIVO"), QStringLiteral("DESCRICAO"));
        int calculos = 0;
        ds.AoCalcularCampos = [&calculos](ConjuntoDados& d) {
            ++calculos;
            d.CampoPorNome(QStringLiteral("DOBRO")).DefineValor(d.CampoPorNome(QStringLiteral("CD")).ComoInteiro() * 2);
        };
        ds.Abre();
        ds.Adiciona();
        ds.CampoPorNome(QStringLiteral("CD")).DefineValor(21);
        // Calculated as soon as CD is written, before any post: 21 gives 42. The lookup is still
        // null because ATIVO has no value yet.
        QCOMPARE(ds.CampoPorNome(QStringLiteral("DOBRO")).ComoInteiro(), 42);
        QVERIFY(ds.CampoPorNome(QStringLiteral("DESC_ATIVO")).EhNulo());
        ds.CampoPorNome(QStringLiteral("ATIVO")).DefineValor(0);
        QCOMPARE(ds.CampoPorNome(QStringLiteral("DESC_ATIVO")).Texto(), QStringLiteral("Não"));
        // A lookup refuses direct writing even during an insertion; its value changes only through
        // its key or its list.
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds.CampoPorNome(QStringLiteral("DESC_ATIVO")).DefineValor("Sim"));
        ds.Posta();
        QCOMPARE(ds.CampoPorNome(QStringLiteral("DOBRO")).ComoInteiro(), 42);

        // a calculated field changed alone does not make the row a logged change
        ds.ConfirmaAlteracoes();
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("DOBRO")).DefineValor(0);
        ds.Posta();
        QCOMPARE(ds.QuantidadeAlteracoes(), 0);
        // Only a minimum is asked for, so the number of recalculations may change without failing
        // the test.
        QVERIFY(calculos >= 2);
        // the lookup follows its list
        ds.Edita();
        ds.CampoPorNome(QStringLiteral("ATIVO")).DefineValor(1);
        QCOMPARE(ds.CampoPorNome(QStringLiteral("DESC_ATIVO")).Texto(), QStringLiteral("Sim"));
        ds.Cancela();
        // With the list closed the lookup becomes null rather than raising an error.
        ativos.Fecha();
        QVERIFY(ds.CampoPorNome(QStringLiteral("DESC_ATIVO")).EhNulo());
    }

    // Marking a field as required has no effect until DefineChecaRequeridos(true), so the same
    // null name is posted the first time and refused the second.
    void requeridoSoQuandoPedido()
    {
        ConjuntoDados ds;
        Campo& nome = ds.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 20);
        nome.DefineRequerido(true);
        nome.DefineRotulo(QStringLiteral("Nome"));
        ds.Abre();
        ds.Adiciona();
        ds.Posta();  // not checked
        QCOMPARE(ds.QuantidadeRegistros(), 1);
        ds.DefineChecaRequeridos(true);
        ds.Adiciona();
        try {
            ds.Posta();
            QFAIL("a null required field was posted");
        } catch (const ExcecaoSistema& e) {
            // The message names the field by its label, "Nome", and not by its field name.
            QCOMPARE(e.Mensagem(), QStringLiteral("Field 'Nome' must have a value"));
        }
        // The refused row stays in insertion, so the missing value can still be filled in.
        QCOMPARE(ds.Estado(), EstadoConjunto::Insercao);
    }

    // The fourth column is the plain text of the value and the fifth its form under the display
    // format; without a format the two are equal.
    void textosEConversoes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("exibicao");
        const auto t = [](TipoDado d) { return static_cast<int>(d); };
        // The format is written with a comma for thousands and a point for decimals, but the
        // result uses the Brazilian signs, "1.234,50", although the default locale here is
        // English.
        QTest::newRow("decimal de texto") << t(TipoDado::Decimal) << "#,##0.00" << QVariant("1234,5") << "1234,5" << "1.234,50";
        // The zero after the point demands one decimal and the # allows a second, so 2 is shown as
        // "2,0".
        QTest::newRow("decimal opcional") << t(TipoDado::Decimal) << "0.0#" << QVariant(2.0) << "2" << "2,0";
        QTest::newRow("inteiro") << t(TipoDado::Inteiro) << "" << QVariant(" 42 ") << "42" << "42";
        // The day comes first, and single digits are accepted on input and padded on output.
        QTest::newRow("data") << t(TipoDado::Data) << "" << QVariant("1/2/2024") << "01/02/2024" << "01/02/2024";
        QTest::newRow("data com formato") << t(TipoDado::Data) << "mm/yyyy" << QVariant(QDate(2024, 3, 9)) << "09/03/2024" << "03/2024";
        // A date-time at midnight is written as the date alone; the next row, at 14:05, has its
        // time with seconds in the plain text.
        QTest::newRow("data-hora à meia-noite") << t(TipoDado::DataHora) << "" << QVariant("09/03/2024") << "09/03/2024" << "09/03/2024";
        QTest::newRow("data-hora") << t(TipoDado::DataHora) << "dd/mm/yyyy hh:nn" << QVariant("09/03/2024 14:05")
                                   << "09/03/2024 14:05:00" << "09/03/2024 14:05";
        QTest::newRow("hora") << t(TipoDado::Hora) << "" << QVariant("7:30") << "07:30:00" << "07:30:00";
        // Empty text gives an empty field, not zero.
        QTest::newRow("texto vazio limpa número") << t(TipoDado::Flutuante) << "" << QVariant("") << "" << "";
    }
    void textosEConversoes()
    {
        QFETCH(int, tipo);
        QFETCH(QString, formato);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QFETCH(QString, exibicao);
        ConjuntoDados ds;
        Campo& campo = ds.AdicionaCampo(QStringLiteral("V"), static_cast<TipoDado>(tipo));
        campo.DefineFormatoExibicao(formato);
        ds.Abre();
        ds.Adiciona();
        campo.DefineValor(valor);
        QCOMPARE(campo.Texto(), texto);
        QCOMPARE(campo.TextoExibicao(), exibicao);
        // The text offered for editing ignores the display format and matches the plain text.
        QCOMPARE(campo.TextoEdicao(), texto);
    }

    void textoIlegivelFalhaComoConversao_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // The date has the right shape, but February has no 31st; the text must not roll over into
        // March.
        QTest::newRow("data") << static_cast<int>(TipoDado::Data) << "31/02/2024" << "'31/02/2024' is not a valid date";
        // The decimal sign is the comma, so a point is refused instead of being read as a decimal
        // or thousands sign. In the next row a fraction is refused for an integer, not rounded.
        QTest::newRow("ponto decimal") << static_cast<int>(TipoDado::Decimal) << "12.5"
                                       << "'12.5' is not a valid floating point value";
        QTest::newRow("inteiro") << static_cast<int>(TipoDado::Inteiro) << "1,5" << "'1,5' is not a valid integer value";
    }
    void textoIlegivelFalhaComoConversao()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        ConjuntoDados ds;
        Campo& campo = ds.AdicionaCampo(QStringLiteral("V"), static_cast<TipoDado>(tipo));
        ds.Abre();
        ds.Adiciona();
        try {
            campo.DefineTexto(texto);
            QFAIL("the text was taken");
        } catch (const ExcecaoSistema& e) {
            QCOMPARE(e.Mensagem(), mensagem);
        }
        // The text is converted before anything is stored, so a failure leaves the field null and
        // the set unmodified.
        QVERIFY(campo.EhNulo());
        QVERIFY(!ds.Modificado());
    }

    // Writing needs both an open edit and a field that is not read-only. CampoPorNome() throws for
    // an unknown name where ProcuraCampo() returns null; the latter also ignores case.
    void escritaForaDeEdicaoERecusas()
    {
        auto ds = CincoProdutos();
        Campo& nome = ds->CampoPorNome(QStringLiteral("NOME"));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, nome.DefineValor(QStringLiteral("x")));
        nome.DefineSomenteLeitura(true);
        ds->Edita();
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, nome.DefineValor(QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->CampoPorNome(QStringLiteral("NADA")));
        QVERIFY(!ds->ProcuraCampo(QStringLiteral("NADA")));
        QVERIFY(ds->ProcuraCampo(QStringLiteral("nome")));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->AdicionaCampo(QStringLiteral("X"), TipoDado::Texto));
    }

    // A marker follows the row, not its position: taken on CD 4 as number 4, it leads to the same
    // row as number 2 once a descending index orders the keys 5, 4, 3, 2, 1. Deleting the row ends
    // the marker, and going to it then throws.
    void marcadores()
    {
        auto ds = CincoProdutos();
        ds->DefineNumeroRegistro(4);
        const auto marcador = ds->MarcadorAtual();
        ds->Primeiro();
        ds->AdicionaIndice(QStringLiteral("D"), QStringLiteral("CD"), true);
        ds->DefineIndice(QStringLiteral("D"));
        ds->IrParaMarcador(marcador);
        QCOMPARE(Cd(*ds), 4);
        QCOMPARE(ds->NumeroRegistro(), 2);
        ds->Exclui();
        QVERIFY(!ds->MarcadorValido(marcador));
        QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, ds->IrParaMarcador(marcador));
    }
};

// No widget is needed: the link used here is a plain counting class, so a guiless application is
// enough.
QTEST_GUILESS_MAIN(tst_ConjuntoDados)
#include "tst_ConjuntoDados.moc"
