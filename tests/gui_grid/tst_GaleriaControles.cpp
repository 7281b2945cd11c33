// A gallery of the controls as a screen shows them, saved as pictures in the build folder
// (galeria_controles.png, galeria_dica.png) to be looked at.

#include "gui/services/AberturaTelas.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/dataset/TCheckList.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/controls/Dicas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/grid/EventosGrade.h"
#include "gui/grid/TComboboxColumn.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// Builds one window with an edit for each input format, a typing combo, a grid with ticks, a
// mandatory column and a lookup, and a label with a hint, then drives it with key and hover
// events. Setup comes first, then showing and formatting, then typing, since the formatting has to
// be in place before the keys arrive. It saves two pictures, and on the way checks that typing
// raised no warning, that the combo found its item and that the hint appeared.
class tst_GaleriaControles : public QObject {
    Q_OBJECT

private slots:
    void galeria()
    {
        ServicoMensagensRoteirizado servico;
        QWidget janela;
        // The name is used twice: by the style sheet selector below, which limits the white
        // background to this window, and in upper case as the screen key of the mandatory map.
        janela.setObjectName(QStringLiteral("frmGaleria"));
        janela.setWindowTitle(QStringLiteral("Controles"));
        janela.setStyleSheet(QStringLiteral("QWidget#frmGaleria { background: white; }"));
        auto* principal = new QHBoxLayout(&janela);
        auto* campos = new QFormLayout();
        principal->addLayout(campos);

        // digitado holds the raw keys, without separators, so that any punctuation in the picture
        // comes from the formatting.
        struct Exemplo {
            int tipo;
            const char* rotulo;
            const char* digitado;
        };
        const Exemplo exemplos[] = {
            {teNumeros, "Números", "12a34"},         {teCPF, "CPF", "11144477735"},
            {teCNPJ, "CNPJ", "11222333000181"},      {teTelefone, "Telefone", "11988887777"},
            {teCEP, "CEP", "12345678"},              {teData, "Data", "29022024"},
            {teHora, "Hora", "0945"},                {teValor, "Valor", "123456"},
        };
        for (const Exemplo& e : exemplos) {
            auto* edit = new QLineEdit(&janela);
            // The type number in the name is how the typing loop finds the edit again, so each
            // type may appear only once in exemplos.
            edit->setObjectName(QStringLiteral("edt%1").arg(e.tipo));
            // The tag tells FormataComponentes which format to apply, so it is set before that
            // call.
            DefineTag(edit, e.tipo);
            edit->setMinimumWidth(180);
            campos->addRow(QString::fromUtf8(e.rotulo), edit);
        }
        auto* combo = new TComboBoxDigitavel(&janela);
        for (const char* raca : {"Angus", "Brahman", "Nelore", "Nelore mocho", "Açaí Mestiço"})
            PreencheComboLista(*combo, TChaveValor{QString(), QString::fromUtf8(raca)});
        campos->addRow(QStringLiteral("Raça"), combo);

        // Declared before vacas, whose lookup field points to it, so it is destroyed after it.
        ConjuntoDados racas;
        racas.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro);
        racas.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 30);
        racas.Abre();
        for (const auto& [chave, nome] : {std::pair{1, "Nelore"}, {2, "Angus"}, {3, "Brahman"}}) {
            racas.Adiciona();
            racas.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(chave);
            racas.CampoPorNome(QStringLiteral("NOME")).DefineValor(QString::fromLatin1(nome));
            racas.Posta();
        }
        ConjuntoDados vacas;
        vacas.AdicionaCampo(QStringLiteral("SELECIONADO"), TipoDado::Booleano).DefineRotulo(QStringLiteral(" "));
        // Hidden from the user but still required: it is the key by which the check list
        // identifies a row.
        vacas.AdicionaCampo(QStringLiteral("CDANIMAL"), TipoDado::Inteiro).DefineVisivel(false);
        vacas.AdicionaCampo(QStringLiteral("NUMEROMATRIZ"), TipoDado::Texto, 10).DefineRotulo(QStringLiteral("Matriz"));
        vacas.AdicionaCampo(QStringLiteral("CDRACA"), TipoDado::Inteiro).DefineVisivel(false);
        // RACA stores nothing typed here: it takes CDRACA of the cow, finds the same CDRACA in
        // racas and shows its NOME.
        vacas.AdicionaCampoPesquisa(QStringLiteral("RACA"), TipoDado::Texto, 30, &racas, QStringLiteral("CDRACA"),
                                    QStringLiteral("CDRACA"), QStringLiteral("NOME"))
            .DefineRotulo(QStringLiteral("Raça"));
        vacas.Abre();
        int chave = 0;
        for (const char* numero : {"101", "102", "103", "104"}) {
            vacas.Adiciona();
            vacas.CampoPorNome(QStringLiteral("CDANIMAL")).DefineValor(++chave);
            vacas.CampoPorNome(QStringLiteral("NUMEROMATRIZ")).DefineValor(QString::fromLatin1(numero));
            // Keeps the breed key within 1 to 3: cows 1, 2, 3 and 4 get 2, 3, 1 and 2, that is
            // Angus, Brahman, Nelore and Angus.
            vacas.CampoPorNome(QStringLiteral("CDRACA")).DefineValor(chave % 3 + 1);
            vacas.Posta();
        }
        TCheckList lista(QStringLiteral("CDANIMAL"));
        lista.PreencheLista(vacas);
        // Keys are looked up as text; 2 and 3 are the cows 102 and 103, so the picture has both
        // ticked and unticked rows.
        lista.GetItem(QStringLiteral("2"))->SetChecked(true);
        lista.GetItem(QStringLiteral("3"))->SetChecked(true);
        ModeloConjuntoDados modelo(&vacas);
        auto* grade = new QTableView(&janela);
        grade->setObjectName(QStringLiteral("grdVacas"));
        grade->setModel(&modelo);
        TMapaCampoObrigatorio mapa;
        mapa[5][QStringLiteral("FRMGALERIA")][QStringLiteral("GRDVACAS.NUMEROMATRIZ")] = QStringLiteral("Matriz");
        DefineMapaCamposObrigatorios(mapa);
        ConfiguraEventosGrid(grade, true, &lista, QStringLiteral("SELECIONADO"));
        TComboboxColumn::Instala(grade, modelo.ColunaDoCampo(QStringLiteral("RACA")));
        grade->setColumnWidth(0, 34);
        grade->setColumnWidth(1, 90);
        grade->setColumnWidth(2, 150);
        grade->setMinimumWidth(300);
        principal->addWidget(grade);

        auto* botao = new QLabel(QStringLiteral("Passe o mouse"), &janela);
        campos->addRow(QStringLiteral("Dica"), botao);
        AtribuiHint(botao, QStringLiteral("Marque as matrizes que receberão o manejo."));

        janela.resize(720, 400);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // Runs after the edits exist and carry their tags, and before the first key, so that the
        // typing below is formatted.
        FormataComponentes(&janela);
        for (const Exemplo& e : exemplos) {
            auto* edit = janela.findChild<QLineEdit*>(QStringLiteral("edt%1").arg(e.tipo));
            edit->setFocus();
            // Keys are sent one at a time, as a user would type, because setText would bypass key
            // handling and the edit's textEdited signal.
            QTest::keyClicks(edit, QString::fromUtf8(e.digitado));
        }
        // Going to the next edit leaves the previous one, so this also covers checks made on
        // leaving; 29022024 passes because 2024 is a leap year.
        QVERIFY(servico.Avisos().isEmpty());
        combo->setFocus();
        // "aca" has to find "Açaí Mestiço", so the match ignores both case and accents.
        QTest::keyClicks(combo, QStringLiteral("aca"));
        combo->hidePopup();
        QCOMPARE(combo->currentText(), QStringLiteral("Açaí Mestiço"));
        grade->setFocus();
        grade->edit(modelo.index(0, modelo.ColunaDoCampo(QStringLiteral("RACA"))));
        QTest::qWait(50);
        // Only the list of the cell's combo is closed; the editor stays open so that the picture
        // shows it in the grid.
        if (auto* editor = grade->findChild<TComboBoxDigitavel*>(QStringLiteral("ComboboxColumn")))
            editor->hidePopup();

        const QString pasta = QCoreApplication::applicationDirPath();
        const QPixmap controles = janela.grab();
        QVERIFY(controles.save(pasta + QStringLiteral("/galeria_controles.png")));

        // The hover is simulated with a sent event, which is delivered before sendEvent returns,
        // so the result does not depend on where the real pointer is.
        QEvent entra(QEvent::Enter);
        QApplication::sendEvent(botao, &entra);
        // Advances the balloon by hand, so the visibility check below needs no wait.
        TBalaoDica::Instancia().Passo();
        QVERIFY(TBalaoDica::Instancia().isVisible());
        QVERIFY(janela.grab().save(pasta + QStringLiteral("/galeria_dica.png")));
        // The balloon is a single shared instance, so it is hidden before the label it describes
        // is destroyed.
        TBalaoDica::Instancia().Esconde();
        LiberaMapaCamposObrigatorios();
    }
};

QTEST_MAIN(tst_GaleriaControles)
#include "tst_GaleriaControles.moc"
