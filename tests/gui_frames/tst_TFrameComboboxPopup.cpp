// The inclusion frames: "+" opens the register named by class in popup mode and the new
// record comes back into the combo (or the edit), selected by its key; a register that
// goes back, fails or cannot be opened leaves everything as it was.

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoComboChave.h"
#include "core/dataset/TQueryDataSet.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TFrameEditPopup.h"
#include "gui/controls/TImagemBotao.h"
#include "support/BancosTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "TelaCadastroTeste.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

using Roteiro = TfrmCadastroTeste::Roteiro;

// Persons with keys that are not their positions: 5 Ana, 9 Bruno, 12 Carla.
void PreenchePessoas(ConjuntoDados& conjunto)
{
    // The columns are declared before Abre, and each row is then written between Adiciona and
    // Posta. Tests that start from this list count on exactly three rows.
    conjunto.AdicionaCampo(QStringLiteral("CDPESSOA"), TipoDado::Inteiro);
    conjunto.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 60);
    conjunto.Abre();
    const QList<QPair<int, QString>> linhas{{5, "Ana"}, {9, "Bruno"}, {12, "Carla"}};
    for (const auto& [chave, nome] : linhas) {
        conjunto.Adiciona();
        conjunto.CampoPorNome(QStringLiteral("CDPESSOA")).DefineValor(chave);
        conjunto.CampoPorNome(QStringLiteral("NOME")).DefineValor(nome);
        conjunto.Posta();
    }
}

// Gives each item as "key=text", such as "5=Ana", in list order, so that one comparison covers
// keys, texts, order and count. The key is read from the item's user data.
QStringList Itens(const QComboBox& combo)
{
    QStringList itens;
    for (int i = 0; i < combo.count(); ++i)
        itens << combo.itemData(i).toString() + u'=' + combo.itemText(i);
    return itens;
}

// The first two arguments are column names, which the register receives when it opens; the third
// is the name under which its class is looked up.
void Prepara(TFrameComboboxPopup& frame)
{
    frame.PreencheParametrosObrigatorios(QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                         QStringLiteral("TfrmCadastroTeste"));
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and before addColumn<Roteiro>() in
// semInclusao_data. The alias used there is the same type, so this one declaration serves.
Q_DECLARE_METATYPE(TfrmCadastroTeste::Roteiro)

class tst_TFrameComboboxPopup : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row. The script is kept in static
    // members, which outlive a test, so without this a script or hook left by one case would act
    // in the next.
    void init() { TfrmCadastroTeste::Registra(); }

    void parametrosEmBranco_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QStringList>("avisos");
        // These texts are compared in full, so a change of wording in the frames has to be made
        // here too.
        const QString semChave = QStringLiteral("O campo chave da tabela não foi informado.");
        const QString semTexto = QStringLiteral("O campo de descrição da tabela não foi informado.");
        const QString semClasse = QStringLiteral(
            "O nome da classe referente ao cadastro que será chamado por este botão não foi informado.");
        QTest::newRow("chave") << "" << "NOME" << "TfrmCadastroTeste" << QStringList{semChave};
        // Two spaces count as blank, just like an empty text.
        QTest::newRow("texto em branco") << "CDPESSOA" << "  " << "TfrmCadastroTeste" << QStringList{semTexto};
        QTest::newRow("classe") << "CDPESSOA" << "NOME" << "" << QStringList{semClasse};
        // The order matters: the lists are compared as a whole, so the boxes must come as key,
        // text, class.
        QTest::newRow("todos") << " " << "" << "" << QStringList{semChave, semTexto, semClasse};
    }
    // Each blank parameter shows its own box, all are examined, and nothing opens.
    void parametrosEmBranco()
    {
        QFETCH(QString, chave);
        QFETCH(QString, texto);
        QFETCH(QString, classe);
        QFETCH(QStringList, avisos);
        ServicoMensagensRoteirizado servico;
        TFrameComboboxPopup combo;
        combo.PreencheParametrosObrigatorios(chave, texto, classe);
        TFrameEditPopup edit;
        edit.PreencheParametrosObrigatorios(chave, texto, classe);

        // With a parameter missing, Incluir does not throw; it answers a result whose key is
        // empty, the same answer as when nothing was saved.
        QCOMPARE(combo.Incluir().ChaveValor.Chave, QString());
        QCOMPARE(servico.Avisos(), avisos);
        // Emptied so that the next comparison sees the edit frame's warnings alone; both frames
        // must show the same ones.
        servico.Limpa();
        QCOMPARE(edit.Incluir().ChaveValor.Chave, QString());
        QCOMPARE(servico.Avisos(), avisos);
        // `criadas` counts screens constructed, not screens shown, so zero means that the checks
        // stop before the register is even created.
        QCOMPARE(TfrmCadastroTeste::criadas, 0);
    }

    // Over an in-memory list: the register runs modally with the column names and the
    // extra parameters, the new row joins the list, the combo is filled again with every
    // row and selects the new one by its key (keys are not positions here), and the
    // field bound to the combo takes the key.
    void inclusaoEmListaEmMemoria()
    {
        ServicoMensagensRoteirizado servico;
        ConjuntoDados pessoas;
        PreenchePessoas(pessoas);
        // The record being edited on the screen: one row whose CDINSEMINADOR holds the key of the
        // chosen person. It is a data set apart from `pessoas`, which only feeds the combo.
        ConjuntoDados registro;
        registro.AdicionaCampo(QStringLiteral("CDINSEMINADOR"), TipoDado::Inteiro);
        registro.Abre();
        registro.Adiciona();
        registro.Posta();

        TFrameComboboxPopup frame;
        Prepara(frame);
        PreencheComboDataSet(*frame.ComboEditavel, pessoas, QStringLiteral("CDPESSOA"), QStringLiteral("NOME"));
        // Filling the combo does not tell the frame where the items came from; this does, and it
        // decides whether Incluir works through a data set or, as in inclusaoSemDataSet, on the
        // items alone.
        frame.DefineConjuntoCombo(&pessoas);
        // Declared after the data set and the frame, so it is destroyed before both and never
        // outlives the field and the combo it was given.
        LigacaoComboChave ligacao(&registro, QStringLiteral("CDINSEMINADOR"), frame.ComboEditavel);
        frame.LinkControle = &ligacao;
        SelecionaChaveCombo(*frame.ComboEditavel, QStringLiteral("9"));  // the user's choice
        // QComboBox emits activated only when a user chooses, not when code sets the index, so the
        // signal is emitted by hand to make the link write 9 into the field.
        emit frame.ComboEditavel->activated(frame.ComboEditavel->currentIndex());
        QCOMPARE(registro.CampoPorNome(QStringLiteral("CDINSEMINADOR")).Valor().toInt(), 9);
        int mudancas = 0;
        // Connected after the first selection, so that the counter holds only the changes made by
        // Incluir.
        connect(frame.ComboEditavel, &QComboBox::currentIndexChanged, this, [&mudancas] { ++mudancas; });

        TfrmCadastroTeste::roteiro = Roteiro::Salva;
        TfrmCadastroTeste::salvo = {QStringLiteral("17"), QStringLiteral("Aline")};
        const QStringList parametros{QStringLiteral("TIPO=3")};
        const TPopupInclusao resultado = frame.Incluir(&parametros);

        QCOMPARE(resultado.ChaveValor.Chave, QStringLiteral("17"));
        QCOMPARE(resultado.ChaveValor.Valor, QStringLiteral("Aline"));
        QVERIFY(TfrmCadastroTeste::estavaModal);
        // ChaveValor has two uses: on the way in it carries the names of the key and text columns,
        // on the way out the key and text of the saved record.
        QCOMPARE(TfrmCadastroTeste::recebido.ChaveValor.Chave, QStringLiteral("CDPESSOA"));
        QCOMPARE(TfrmCadastroTeste::recebido.ChaveValor.Valor, QStringLiteral("NOME"));
        QCOMPARE(TfrmCadastroTeste::parametrosRecebidos, parametros);
        QCOMPARE(TfrmCadastroTeste::abertas, 0);  // released on return

        // The new row has key 17 but position 3. A selection that took the key for an index would
        // fail here.
        QCOMPARE(Itens(*frame.ComboEditavel),
                 (QStringList{"5=Ana", "9=Bruno", "12=Carla", "17=Aline"}));
        QCOMPARE(RetornaChaveCombo(*frame.ComboEditavel), QStringLiteral("17"));
        QCOMPARE(frame.ComboEditavel->currentText(), QStringLiteral("Aline"));
        QCOMPARE(pessoas.QuantidadeRegistros(), 4);
        // The list's data set is left standing on the new record, in step with the combo's
        // selection.
        QCOMPARE(pessoas.CampoPorNome(QStringLiteral("CDPESSOA")).Valor().toInt(), 17);
        // This time the test emits no activated, so the inclusion itself must carry the new key to
        // the bound field, replacing the 9.
        QCOMPARE(registro.CampoPorNome(QStringLiteral("CDINSEMINADOR")).Valor().toInt(), 17);
        QCOMPARE(mudancas, 1);  // the refill is not heard, the selection once
        QVERIFY(servico.Textos().isEmpty());
    }

    // Without a data set the new record is added as an item and selected.
    void inclusaoSemDataSet()
    {
        TFrameComboboxPopup frame;
        Prepara(frame);
        // One item is there beforehand, so the check below shows that the new one is appended and
        // the old one kept. DefineConjuntoCombo is left out on purpose for this case.
        PreencheComboLista(*frame.ComboEditavel, TChaveValor{QStringLiteral("3"), QStringLiteral("Zé")});
        TfrmCadastroTeste::roteiro = Roteiro::Salva;
        TfrmCadastroTeste::salvo = {QStringLiteral("8"), QStringLiteral("Maria")};
        // Goes through the button and not through Incluir, which covers the connection between
        // them. The register is modal, so the click returns only when it has closed, and the items
        // can be checked right away.
        QTest::mouseClick(frame.btnIncluirCombo, Qt::LeftButton);
        QCOMPARE(Itens(*frame.ComboEditavel), (QStringList{"3=Zé", "8=Maria"}));
        QCOMPARE(frame.ComboEditavel->currentIndex(), 1);
    }

    // Over a query: the query is read again (the register wrote the row) and the combo
    // lists what the database lists, the new row selected.
    void inclusaoEmConsulta()
    {
        // Declared before the connection, so it is destroyed after it and the database is closed
        // before its folder goes.
        PastaDadosTemporaria pasta;
        auto conexao = BancosTeste::CriaBanco(pasta, eibBancoFazenda);
        TQueryDataSet racas(conexao.get(), QStringLiteral("SELECT CDRACA, NOME FROM RACA ORDER BY CDRACA"));
        racas.Abre();
        // The count is taken before the inclusion and compared as a difference, so the test does
        // not depend on the rows a new database already has.
        const int antes = racas.QuantidadeRegistros();

        TFrameComboboxPopup frame;
        frame.PreencheParametrosObrigatorios(QStringLiteral("CDRACA"), QStringLiteral("NOME"),
                                             QStringLiteral("TfrmCadastroTeste"));
        PreencheComboDataSet(*frame.ComboEditavel, racas, QStringLiteral("CDRACA"), QStringLiteral("NOME"));
        frame.DefineConjuntoCombo(&racas);

        TfrmCadastroTeste::roteiro = Roteiro::Salva;
        // The key is left empty because the hook below gives it, as when a register learns the key
        // only while saving.
        TfrmCadastroTeste::salvo = {QString(), QStringLiteral("Raça nova")};
        Conexao* banco = conexao.get();
        TfrmCadastroTeste::aoSalvar = [banco] {
            // Writes through the same connection that `racas` reads from, before the register
            // answers, so the row is there when the frame reads the query again.
            banco->Executa(QStringLiteral("INSERT INTO RACA (CDRACA, NOME) VALUES (9001, 'Raça nova')"));
            return QStringLiteral("9001");
        };
        frame.Incluir();

        // Both counts grow by one: the query was read again, and the combo was filled from it
        // without doubling the old items.
        QCOMPARE(racas.QuantidadeRegistros(), antes + 1);
        QCOMPARE(frame.ComboEditavel->count(), antes + 1);
        QCOMPARE(RetornaChaveCombo(*frame.ComboEditavel), QStringLiteral("9001"));
        QCOMPARE(frame.ComboEditavel->currentText(), QStringLiteral("Raça nova"));
    }

    void semInclusao_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<Roteiro>("roteiro");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("voltar") << "TfrmCadastroTeste" << Roteiro::Volta << false << QStringList{};
        // Without a warning, because the failure leaves Incluir as an exception for the caller to
        // handle.
        QTest::newRow("falha do cadastro") << "TfrmCadastroTeste" << Roteiro::Falha << true << QStringList{};
        // The script says Salva although nothing can be saved: if the register opened by mistake,
        // Aline would join the list and the test would fail.
        QTest::newRow("classe nao registrada") << "TfrmCadastroInexistente" << Roteiro::Salva << false
                                               << QStringList{QStringLiteral("MSG905")};
        // This class is registered but cannot open as a popup. The user gets the same message as
        // for an unknown class.
        QTest::newRow("tela sem popup") << "TfrmSemPopupTeste" << Roteiro::Salva << false
                                        << QStringList{QStringLiteral("MSG905")};
    }
    // Nothing saved: the combo keeps its items and selection, nothing is left open or
    // modal, and the message of a register that cannot open names nothing internal.
    void semInclusao()
    {
        QFETCH(QString, classe);
        QFETCH(Roteiro, roteiro);
        QFETCH(bool, falha);
        QFETCH(QStringList, avisos);
        ServicoMensagensRoteirizado servico;
        ConjuntoDados pessoas;
        PreenchePessoas(pessoas);
        TFrameComboboxPopup frame;
        frame.PreencheParametrosObrigatorios(QStringLiteral("CDPESSOA"), QStringLiteral("NOME"), classe);
        PreencheComboDataSet(*frame.ComboEditavel, pessoas, QStringLiteral("CDPESSOA"), QStringLiteral("NOME"));
        frame.DefineConjuntoCombo(&pessoas);
        SelecionaChaveCombo(*frame.ComboEditavel, QStringLiteral("12"));
        // Taken after the selection of 12 and before Incluir, as the state that must be found
        // again afterwards.
        const QStringList itens = Itens(*frame.ComboEditavel);
        TfrmCadastroTeste::roteiro = roteiro;
        // Set for all rows, so that a frame which took the record without regard to how the
        // register closed would add 17 to the list.
        TfrmCadastroTeste::salvo = {QStringLiteral("17"), QStringLiteral("Aline")};

        // Both ways lead to the same checks below: an exception must leave the combo, the data set
        // and the screens just as a plain return does.
        if (falha)
            QVERIFY_THROWS_EXCEPTION(ExcecaoSistema, frame.Incluir());
        else
            QCOMPARE(frame.Incluir().ChaveValor.Chave, QString());

        QCOMPARE(Itens(*frame.ComboEditavel), itens);
        QCOMPARE(RetornaChaveCombo(*frame.ComboEditavel), QStringLiteral("12"));
        QCOMPARE(pessoas.QuantidadeRegistros(), 3);
        QCOMPARE(servico.Avisos(), avisos);
        // Has work only in the two rows with a message. The class name is a detail of the program
        // and must not reach the user.
        for (const QString& aviso : servico.Avisos())
            QVERIFY(!aviso.contains(classe));
        QCOMPARE(TfrmCadastroTeste::abertas, 0);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // topLevelWidgets also lists hidden windows, so a dialog that was closed but not destroyed
        // is found too.
        for (QWidget* janela : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QDialog*>(janela));
    }

    // The edit frame takes the new record's text; going back leaves it as it was.
    void editPopup()
    {
        TFrameEditPopup frame;
        frame.PreencheParametrosObrigatorios(QStringLiteral("CDPESSOA"), QStringLiteral("NOME"),
                                             QStringLiteral("TfrmCadastroTeste"));
        frame.edtCampo->setText(QStringLiteral("antes"));
        TfrmCadastroTeste::roteiro = Roteiro::Volta;
        frame.Incluir();
        QCOMPARE(frame.edtCampo->text(), QStringLiteral("antes"));
        // The same frame is used again after a return without saving, so the first call must leave
        // nothing behind that blocks the second.
        TfrmCadastroTeste::roteiro = Roteiro::Salva;
        TfrmCadastroTeste::salvo = {QStringLiteral("4"), QStringLiteral("Rita")};
        // The edit has room for the text only, so the key reaches the caller through the result.
        QCOMPARE(frame.Incluir().ChaveValor.Chave, QStringLiteral("4"));
        QCOMPARE(frame.edtCampo->text(), QStringLiteral("Rita"));
    }

    void habilita()
    {
        TFrameComboboxPopup frame;
        frame.Habilita(false);
        // The members have different widget types, so the list's element type must be spelled out
        // for the loop to compile. The caption and the image are disabled along with the combo and
        // the button.
        for (QWidget* w : std::initializer_list<QWidget*>{frame.ComboEditavel, frame.btnIncluirCombo, frame.ImgInclui,
                                                          frame.lblTituloCombo})
            QVERIFY(!w->isEnabled());
        frame.Habilita(true);
        QVERIFY(frame.ComboEditavel->isEnabled() && frame.btnIncluirCombo->isEnabled());
    }
};

// The test needs a QApplication, which this creates, because the popups are real dialogs with
// their own modal event loop.
QTEST_MAIN(tst_TFrameComboboxPopup)
#include "tst_TFrameComboboxPopup.moc"
