// The small popups of the batch editor: the steps an action concerns, the batch of the
// season a cow goes to (with the remembered suggestion) and the observation text.

#include "batches/popups/TfrmObservacao.h"
#include "batches/popups/TfrmPopupSelecaoLotes.h"
#include "batches/popups/TfrmSelecaoFasesLote.h"
#include "batches/regras/consultas/SelecaoLotes.h"
#include "gui/services/TListaImagens.h"
#include "support/CasoTelaTeste.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using M = TEnumTipoManejo;
// Lets a TTipoManejoSet be stored in a QVariant, which the "esperado" column and its QFETCH rely
// on. It has to stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(TTipoManejoSet)

namespace {

// Runs `passos` once the next modal dialog is up.
void QuandoAberto(std::function<void(QWidget*)> passos)
{
    // Call this before opening the dialog: the opening call blocks, and the zero timer fires
    // inside its event loop. `passos` is copied because this function has returned by then; locals
    // the steps capture by reference survive, as the test is still waiting in the dialog.
    QTimer::singleShot(0, [passos] {
        QWidget* janela = QApplication::activeModalWidget();
        // A failing QVERIFY here leaves only the lambda. The failure is recorded, but the test
        // function itself goes on.
        QVERIFY(janela);
        passos(janela);
        // Closes a dialog that the steps left open, for instance after a failed check, so the test
        // cannot hang in its event loop. The result -1 is neither Accepted nor Rejected. The
        // pointers are compared before `janela` is used, since the steps may already have closed
        // it.
        if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialogo == janela && janela->isVisible())
            dialogo->done(-1);
    });
}

} // namespace

// One database serves all the tests and is not rebuilt between them, so what one test writes is
// seen by those declared after it. The suggestion stored on m_origem is the main shared state, and
// tests that depend on it set or clear it themselves.
class tst_PopupsSelecao : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    // m_norte and m_sul are batch keys (LOTE), while m_origem, m_faseNorte and m_faseSul are phase
    // keys (LOTEITEM). Mixing the two kinds compiles, as both are plain int.
    int m_estacao = 0, m_setor = 0, m_origem = 0, m_norte = 0, m_faseNorte = 0, m_sul = 0, m_faseSul = 0;

    // Comes back empty when nothing is stored, so it cannot tell NULL from an empty text; the last
    // test queries the column directly for that.
    QString Sugestao() { return SelecaoLotes::SugestaoLote(m_banco->C(), m_origem); }

private slots:
    void initTestCase()
    {
        PreparaInterfaceTeste();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        auto& b = *m_banco;
        m_estacao = b.Estacao();
        // A second season, there to hold a batch with the same name as one in the first.
        const int outra = b.Estacao(QStringLiteral("2025/2026"));
        m_setor = b.Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                           {{QStringLiteral("NOME"), QStringLiteral("Retiro")}, {QStringLiteral("CDFAZENDA"), 1}});
        const QDate d(2024, 10, 1);
        const int loteOrigem = b.Lote(m_estacao, QStringLiteral("Origem"));
        m_origem = b.Fase(loteOrigem, 1, d);
        // "Lote Norte": two phases, the last with the insemination, a cow inseminated.
        m_norte = b.Lote(m_estacao, QStringLiteral("Lote Norte"));
        // Only this batch gets a sector and a SIGLA, so the filter cases for those two fields have
        // a single possible match.
        m_banco->C().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S, SIGLA = 'LN' WHERE CDLOTE = :L"),
                             {{QStringLiteral("S"), m_setor}, {QStringLiteral("L"), m_norte}});
        // The cow has a row in both phases. The semen is recorded in the first, and the row in the
        // second points back to that phase as its origin; the list is expected to show the batch
        // as "IATF2*", after its second phase.
        const int primeira = b.Fase(m_norte, 1, d);
        m_faseNorte = b.Fase(m_norte, 2, d.addDays(40), {{QStringLiteral("CDREPRODUTORIATF"), 1}});
        const int vaca = b.Animal(QStringLiteral("10"), 1, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        b.Linha(primeira, vaca, {{QStringLiteral("CDPARTIDASEMENIATF"), 3}});
        b.Linha(m_faseNorte, vaca, {{QStringLiteral("CDLOTEITEMORIGEM"), primeira}});
        // "Lote Sul": one phase without insemination nor cows; "Lote 50%" for the literal search.
        m_sul = b.Lote(m_estacao, QStringLiteral("Lote Sul"));
        // The early implant date makes this batch fit for that step, so the steps it lacks later
        // on are just the insemination and the first luteolysis.
        m_faseSul = b.Fase(m_sul, 1, d, {{QStringLiteral("DTIMPLANTEPRECOCE"), d.addDays(20)}});
        // A pair for the literal search: were "%" taken as a wildcard, "50%" would find "Lote 500"
        // too.
        b.Fase(b.Lote(m_estacao, QStringLiteral("Lote 50%")), 1, d);
        b.Fase(b.Lote(m_estacao, QStringLiteral("Lote 500")), 1, d);
        // Same name, other season: it must not turn up in the lists or through the suggestion.
        b.Fase(b.Lote(outra, QStringLiteral("Lote Norte")), 1, d);
    }
    void cleanupTestCase() { m_banco.reset(); }

    void selecaoFases_data()
    {
        QTest::addColumn<QStringList>("marcar");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<TTipoManejoSet>("esperado");
        // The same four boxes are clicked in three of the rows, including the one not offered, so
        // only the way of closing differs between them.
        const QStringList marcar{"chkImplante", "chkRetirada", "chkIatf", "chkLuteolise2"};
        QTest::newRow("OK") << marcar << "btnOK" << TTipoManejoSet{M::tmImplante, M::tmRetirada, M::tmIatf};
        QTest::newRow("Cancelar") << marcar << "btnCancelar" << TTipoManejoSet{};
        QTest::newRow("Escape") << marcar << "" << TTipoManejoSet{};
        // OK with nothing ticked returns the same empty set as Cancelar and Escape, so a caller
        // cannot tell these apart.
        QTest::newRow("nada") << QStringList{} << "btnOK" << TTipoManejoSet{};
    }
    void selecaoFases()
    {
        QFETCH(QStringList, marcar);
        QFETCH(QString, botao);
        QFETCH(TTipoManejoSet, esperado);
        // Luteolysis 2 is not offered: its box stays unticked and its step is never returned.
        TfrmSelecaoFasesLote tela(nullptr, true, true, false, true, true, true, true, true);
        // Queued first, because SelecaoFasesDoLote below does not return until the dialog closes.
        // The click on chkLuteolise2 is sent like the others and must have no effect.
        QuandoAberto([&](QWidget* janela) {
            for (const QString& nome : marcar)
                QTest::mouseClick(janela->findChild<QCheckBox*>(nome), Qt::LeftButton);
            if (botao.isEmpty())
                QTest::keyClick(janela, Qt::Key_Escape);
            else
                QTest::mouseClick(janela->findChild<QPushButton*>(botao), Qt::LeftButton);
        });
        QCOMPARE(tela.SelecaoFasesDoLote(), esperado);
        // The box exists even when its step is not offered, and it can still be inspected after
        // the dialog has closed.
        QVERIFY(!tela.findChild<QCheckBox*>(QStringLiteral("chkLuteolise2"))->isChecked());
    }

    void observacao_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("esperado");
        // Only OK returns the edited text. Cancelar and Escape give back the text passed in, so
        // the caller can store the result without knowing how the popup closed.
        QTest::newRow("OK") << "btnOK" << "Vaca mansa, casco ruim";
        QTest::newRow("Cancelar") << "btnCancelar" << "Vaca mansa";
        QTest::newRow("Escape") << "" << "Vaca mansa";
    }
    void observacao()
    {
        QFETCH(QString, botao);
        QFETCH(QString, esperado);
        QWidget dono;
        TfrmObservacao tela(&dono);
        bool memoComFoco = false;
        QuandoAberto([&](QWidget* janela) {
            auto* memo = janela->findChild<QPlainTextEdit*>(QStringLiteral("memObs"));
            // Read before the steps touch the memo, so it shows where the dialog itself put the
            // focus.
            memoComFoco = janela->focusWidget() == memo;
            // Typing inserts at the cursor, so it is moved to the end for the new words to follow
            // "Vaca mansa".
            memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(memo, QStringLiteral(", casco ruim"));
            if (botao.isEmpty())
                QTest::keyClick(janela, Qt::Key_Escape);
            else
                QTest::mouseClick(janela->findChild<QPushButton*>(botao), Qt::LeftButton);
        });
        QCOMPARE(tela.AbrePopupObservacao(QStringLiteral("Vaca mansa")), esperado);
        // The flag starts false, so this also fails if the dialog steps never ran.
        QVERIFY(memoComFoco);
    }

    void textoFaseEListaDeManejos()
    {
        // The cases climb in precedence: all counts zero give "PLS", a first value alone "PLC", a
        // third value of 3 in phase 2 "IATF2*", and a last value of 2 "DG2".
        QCOMPARE(SelecaoLotes::TextoFase(0, 0, 0, 2, 0), QStringLiteral("PLS"));
        QCOMPARE(SelecaoLotes::TextoFase(5, 0, 0, 1, 0), QStringLiteral("PLC"));
        QCOMPARE(SelecaoLotes::TextoFase(5, 0, 3, 2, 0), QStringLiteral("IATF2*"));
        QCOMPARE(SelecaoLotes::TextoFase(5, 5, 0, 2, 2), QStringLiteral("DG2"));
        // The steps are passed with the insemination first but come out with the implant first:
        // the text follows the order of the steps, not of the call. Each name is quoted and a
        // comma separates them.
        QCOMPARE(SelecaoLotes::ListaManejosFaltantes({M::tmIatf, M::tmImplante}),
                 QStringLiteral("\"Implante\", \"IATF\""));
    }

    void listaOsLotesDaEstacaoPeloFiltro_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("setor");
        QTest::addColumn<QStringList>("esperados");
        // The list is sorted by name, with "%" before "0". "Lote Norte" appears once although two
        // seasons have one, and "Origem" is missing because the test takes it out before
        // comparing.
        QTest::newRow("todos") << "" << "" << false
                               << QStringList{"Lote 50%|PLS", "Lote 500|PLS", "Lote Norte|IATF2*", "Lote Sul|PLS"};
        QTest::newRow("nome sem caixa") << "norte" << "" << false << QStringList{"Lote Norte|IATF2*"};
        QTest::newRow("por cento literal") << "50%" << "" << false << QStringList{"Lote 50%|PLS"};
        // A lower-case "n" finds "LN", so this filter ignores case and matches inside the text.
        QTest::newRow("sigla") << "" << "n" << false << QStringList{"Lote Norte|IATF2*"};
        QTest::newRow("setor") << "" << "" << true << QStringList{"Lote Norte|IATF2*"};
        // A letter outside Latin-1 must simply find nothing, which also brings up MSG89.
        QTest::newRow("fora do Latin-1") << QString::fromUtf8("Ж") << "" << false << QStringList{};
    }
    void listaOsLotesDaEstacaoPeloFiltro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, sigla);
        QFETCH(bool, setor);
        QFETCH(QStringList, esperados);
        ServicoMensagensRoteirizado mensagens;
        TfrmPopupSelecaoLotes tela(m_banco->C());
        tela.Prepara({}, m_estacao, m_origem, 0);
        // Typed as keys, but for text the test keyboard has no keys for.
        if (QString::fromLatin1(nome.toLatin1()) == nome)
            QTest::keyClicks(tela.edtNomeLote, nome);
        else
            tela.edtNomeLote->insert(nome);
        QTest::keyClicks(tela.edtSigla, sigla);
        if (setor)
            tela.cbbSetor->setCurrentIndex(tela.cbbSetor->findText(QStringLiteral("Retiro")));
        // The filter is applied by the button; filling in the fields is not relied on to refresh
        // the list.
        QTest::mouseClick(tela.btnFiltrar, Qt::LeftButton);
        QStringList obtidos;
        for (const TLoteFiltrado& l : tela.Lotes())
            obtidos << l.NomeLote + QLatin1Char('|') + l.Fase;
        // The batch of the origin phase is listed when no filter rules it out. It is dropped here
        // so that the expected lists hold only the batches under test; where a filter already left
        // it out, this does nothing.
        obtidos.removeAll(QStringLiteral("Origem|PLS"));
        QCOMPARE(obtidos, esperados);
        QCOMPARE(tela.Grid1->model()->rowCount(), tela.Lotes().size());
        // MSG89 is expected exactly when the list is empty.
        QCOMPARE(mensagens.Textos(), esperados.isEmpty() ? QStringList{"MSG89"} : QStringList{});
    }

    void escolheLoteVerificaManejosEGuardaSugestao()
    {
        ServicoMensagensRoteirizado mensagens;
        // Suggestions may remain from elsewhere in the shared database, and one would change both
        // what is listed and whether MSG179 is asked.
        m_banco->C().Executa(QStringLiteral("UPDATE LOTEITEM SET NOMELOTEDESTINOSUGESTAO = NULL"));
        TfrmPopupSelecaoLotes tela(m_banco->C());
        tela.resize(1015, 680);

        // "Lote Sul" lacks the insemination and the first luteolysis: MSG209, the screen stays.
        tela.Prepara({M::tmImplante, M::tmLuteolise1, M::tmIatf, M::tmImplantePrecoce}, m_estacao, m_origem, 0);
        tela.Filtra();
        // Finds a row by batch name, so the test does not depend on sorting. It returns -1 if the
        // batch is not listed.
        const auto linha = [&](const QString& nome) {
            for (int i = 0; i < tela.Lotes().size(); ++i)
                if (tela.Lotes()[i].NomeLote == nome)
                    return i;
            return -1;
        };
        tela.EscolheLote(linha(QStringLiteral("Lote Sul")));
        QCOMPARE(mensagens.Textos(), QStringList{"MSG209"});
        // The dialog was not accepted: 0 is the result a QDialog starts with.
        QCOMPARE(tela.result(), 0);
        // Only the insemination missing: MSG210.
        mensagens.Limpa();
        tela.Prepara({M::tmImplante, M::tmIatf, M::tmImplantePrecoce}, m_estacao, m_origem, 0);
        tela.Filtra();
        tela.EscolheLote(linha(QStringLiteral("Lote Sul")));
        QCOMPARE(mensagens.Textos(), QStringList{"MSG210"});
        // A refused batch must not leave a suggestion behind.
        QCOMPARE(Sugestao(), QString());

        // "Lote Norte" has them: MSG179 Yes stores its name and the last phase is returned.
        mensagens.Limpa();
        // The answer has to be in place before the popup opens, since MSG179 is asked while
        // SelecionaLote is still running.
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QuandoAberto([&](QWidget* janela) {
            auto* popup = qobject_cast<TfrmPopupSelecaoLotes*>(janela);
            QVERIFY(popup);
            QTest::mouseClick(popup->btnFiltrar, Qt::LeftButton);
            const int i = [&] {
                for (int k = 0; k < popup->Lotes().size(); ++k)
                    if (popup->Lotes()[k].NomeLote == QStringLiteral("Lote Norte"))
                        return k;
                return -1;
            }();
            // visualRect gives viewport coordinates, which is why the clicks go to the viewport
            // and not to the grid.
            const QRect celula = popup->Grid1->visualRect(popup->Grid1->model()->index(i, 3));
            // The view accepts a double click only on the cell last pressed, so a plain click on
            // the same cell comes first.
            QTest::mouseClick(popup->Grid1->viewport(), Qt::LeftButton, {}, celula.center());
            QTest::mouseDClick(popup->Grid1->viewport(), Qt::LeftButton, {}, celula.center());
        });
        TfrmPopupSelecaoLotes modal(m_banco->C());
        // The value returned is a phase key, not a batch key: the second and last phase of "Lote
        // Norte".
        QCOMPARE(modal.SelecionaLote({M::tmImplante, M::tmIatf}, m_estacao, m_origem, 0), m_faseNorte);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG179"});
        QCOMPARE(Sugestao(), QStringLiteral("Lote Norte"));

        // Next time only the suggested batch is listed (the other season's namesake left
        // out), and choosing it again asks nothing.
        mensagens.Limpa();
        TfrmPopupSelecaoLotes outra(m_banco->C());
        outra.Prepara({M::tmIatf}, m_estacao, m_origem, 0);
        outra.show();
        // The suggestion is listed after show(), not during it, so the check has to keep the event
        // loop running until the row appears.
        QTRY_COMPARE(outra.Lotes().size(), 1);
        // Compared by key, because the name alone would also fit the batch of the other season.
        QCOMPARE(outra.Lotes().first().CdLote, m_norte);
        outra.EscolheLote(0);
        QCOMPARE(mensagens.Textos(), QStringList{});
        QCOMPARE(outra.result(), int(QDialog::Accepted));
        QCOMPARE(outra.CdLoteItemRetorno, m_faseNorte);

        // Another batch with No forgets the suggestion; the excluded batch is not listed.
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        TfrmPopupSelecaoLotes terceira(m_banco->C());
        // No steps are required this time, so no batch can be turned down for lacking one. The
        // last argument is the batch to leave out, here the very one suggested.
        terceira.Prepara({}, m_estacao, m_origem, m_norte);
        terceira.show();
        QTRY_VERIFY(mensagens.Textos().contains(QStringLiteral("MSG89")));
        QCOMPARE(terceira.Lotes().size(), 0);  // the suggested batch is the one left out
        // An explicit search goes beyond the suggestion and lists the remaining batches of the
        // season.
        terceira.Filtra();
        for (const TLoteFiltrado& l : terceira.Lotes())
            QVERIFY(l.CdLote != m_norte);
        // Row 0 is a batch other than the suggested one, as the loop above has just checked, so
        // the question comes up and No clears what was stored.
        terceira.EscolheLote(0);
        QCOMPARE(Sugestao(), QString());
    }

    // The suggested batches are listed once the screen is up: with none left to list
    // ("Lote Norte" is the batch left out), "MSG89" shows over the visible screen, not over
    // the editor before it. The sector list is fitted to its longest name on showing.
    void sugestaoListadaComATelaVisivel()
    {
        // Records, at the moment a message is raised, whether the popup is the active modal window
        // and already visible. The base class still logs the text and gives the answer.
        struct Servico : ServicoMensagensRoteirizado {
            QList<bool> telaVisivel;
            TBotaoMensagem ExibeMensagem(const QString& texto, TBotoesMensagem botoes,
                                         TBotaoMensagem botaoPadrao) override
            {
                auto* popup = qobject_cast<TfrmPopupSelecaoLotes*>(QApplication::activeModalWidget());
                telaVisivel << (popup && popup->isVisible());
                // The popup is inside its own code while it raises the message, so the closing is
                // queued until that has finished. Without it SelecionaLote would never return.
                if (popup)
                    QTimer::singleShot(0, popup, &QDialog::reject);
                return ServicoMensagensRoteirizado::ExibeMensagem(texto, botoes, botaoPadrao);
            }
        } mensagens;
        // A name much longer than "Retiro", so that the sector list has something to be fitted to.
        m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                        {{QStringLiteral("NOME"), QStringLiteral("Retiro da cabeceira do córrego fundo")},
                         {QStringLiteral("CDFAZENDA"), 1}});
        SelecaoLotes::GravaSugestaoLote(m_banco->C(), m_origem, QStringLiteral("Lote Norte"));
        TfrmPopupSelecaoLotes tela(m_banco->C());
        // The property must be missing before showing and present afterwards, which ties the
        // fitting to the showing and not to the constructor.
        QVERIFY(!tela.cbbSetor->property("larguraItens").isValid());
        QCOMPARE(tela.SelecionaLote({}, m_estacao, m_origem, m_norte), 0);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG89"});
        QCOMPARE(mensagens.telaVisivel, QList<bool>{true});
        QVERIFY(tela.cbbSetor->property("larguraItens").isValid());
        // Clears the suggestion again for whatever runs next on this database.
        SelecaoLotes::GravaSugestaoLote(m_banco->C(), m_origem, QString());
    }

    void sugestaoLongaCortadaAoTamanhoDoNome()
    {
        const QString longo = QString(120, QLatin1Char('x'));
        SelecaoLotes::GravaSugestaoLote(m_banco->C(), m_origem, longo);
        // 120 characters go in and the first 100 come back: a long name is cut without an error.
        QCOMPARE(Sugestao(), longo.left(100));
        // The apostrophe must survive the round trip, which it would not if the name were pasted
        // unescaped into the SQL text.
        SelecaoLotes::GravaSugestaoLote(m_banco->C(), m_origem, QStringLiteral("O'Brien"));
        QCOMPARE(Sugestao(), QStringLiteral("O'Brien"));
        SelecaoLotes::GravaSugestaoLote(m_banco->C(), m_origem, QString());
        // Asks the database itself, since Sugestao() reads the same for NULL and for an empty
        // text: clearing must store NULL.
        QVERIFY(m_banco->C().Consulta(QStringLiteral("SELECT 1 FROM LOTEITEM WHERE NOMELOTEDESTINOSUGESTAO IS NULL "
                                                     "AND CDLOTEITEM = :F"), {{QStringLiteral("F"), m_origem}}).next());
    }
};

QTEST_MAIN(tst_PopupsSelecao)
#include "tst_PopupsSelecao.moc"
