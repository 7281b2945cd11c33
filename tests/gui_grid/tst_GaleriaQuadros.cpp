// A gallery of the frames as a screen shows them, saved as a picture in the build folder
// (galeria_quadros.png) to be looked at: the date frame with its calendar open, a period,
// the inclusion frames and the filterable grid.

#include "gui/services/AberturaTelas.h"
#include "core/dataset/TCheckList.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxEditavel.h"
#include "core/db/Conexao.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TFrameEditPopup.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TframePeriodo.h"
#include "gui/grid/TFrameGridFiltro.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// Builds one window holding the date, period, combo, edit and grid frames, fills them with sample
// values and saves a picture of it. The frames are children of the window and placed by hand. Only
// once they all exist does the shared preparation run over the whole window, and only after that
// are column widths, ticks and search text set. The window is then shown, the calendar is opened
// by a real mouse click, and the window is grabbed. The test fails if a message was raised on the
// way or the picture cannot be written.
class tst_GaleriaQuadros : public QObject {
    Q_OBJECT

private slots:
    void galeria()
    {
        // Collects the messages raised while the gallery is built; the check near the end expects
        // none.
        ServicoMensagensRoteirizado servico;
        InicializaRecursosInterface();
        // Declared before the window, so it is destroyed after the frames that were constructed
        // with it.
        Conexao semBanco;   // the gallery only shows the frames: nothing is written
        QWidget janela;
        janela.setObjectName(QStringLiteral("frmGaleria"));
        // The selector names the object, so the white background applies to the window alone and
        // is not inherited by the frames inside it.
        janela.setStyleSheet(CarregaEstiloTelas() + QStringLiteral("QWidget#frmGaleria { background: white; }"));
        janela.resize(830, 520);

        auto* periodo = new TframePeriodo(&janela);
        periodo->move(270, 10);
        periodo->lblPeriodo->setText(QStringLiteral("Período da inseminação"));
        periodo->edtDataIni->setText(QStringLiteral("01/03/2024"));
        periodo->edtDataFim->setText(QStringLiteral("31/03/2024"));

        auto* inseminador = new TFrameComboboxPopup(&janela);
        inseminador->move(270, 70);
        inseminador->lblTituloCombo->setText(QStringLiteral("Inseminador"));
        for (const auto& [chave, nome] : QList<QPair<QString, QString>>{{"5", "Ana Souza"}, {"9", "Bruno Lima"}})
            PreencheComboLista(*inseminador->ComboEditavel, TChaveValor{chave, nome});
        // Selects by key, not by position: "9" is the key of the second entry, Bruno Lima.
        SelecionaChaveCombo(*inseminador->ComboEditavel, QStringLiteral("9"));

        auto* partida = new TFrameEditPopup(&janela);
        partida->move(270, 125);
        partida->lblTituloCombo->setText(QStringLiteral("Partida de sêmen"));
        partida->edtCampo->setText(QStringLiteral("NEL-2024/07"));

        auto* raca = new TFrameComboboxEditavel(semBanco, &janela);
        raca->move(550, 70);
        raca->lblTituloCombo->setText(QStringLiteral("Raça"));
        PreencheComboLista(*raca->ComboEditavel, TChaveValor{QStringLiteral("1"), QStringLiteral("Nelore")});
        raca->ComboEditavel->setCurrentIndex(0);

        // The same kind of frame as the one above, but left in the middle of an inclusion, so the
        // picture shows both states side by side.
        auto* racaEditando = new TFrameComboboxEditavel(semBanco, &janela);
        racaEditando->move(550, 125);
        racaEditando->lblTituloCombo->setText(QStringLiteral("Raça (incluindo)"));
        racaEditando->Incluir();
        racaEditando->edtNovoValor->setText(QStringLiteral("Girolando"));

        ConjuntoDados touros;
        // MARCADO comes first and so takes column 0; the column widths set further down count on
        // this field order.
        touros.AdicionaCampo(QStringLiteral("MARCADO"), TipoDado::Booleano).DefineRotulo(QStringLiteral(" "));
        touros.AdicionaCampo(QStringLiteral("CDTOURO"), TipoDado::Inteiro).DefineRotulo(QStringLiteral("Código"));
        touros.AdicionaCampo(QStringLiteral("NOME"), TipoDado::Texto, 40).DefineRotulo(QStringLiteral("Touro"));
        touros.AdicionaCampo(QStringLiteral("RACA"), TipoDado::Texto, 20).DefineRotulo(QStringLiteral("Raça"));
        touros.Abre();
        const QStringList nomes{"Bandido FIV", "Dragão da Mata", "Estopim", "Faraó TE", "Gaúcho", "Zebu Real"};
        for (int i = 0; i < nomes.size(); ++i) {
            touros.Adiciona();
            touros.CampoPorNome(QStringLiteral("CDTOURO")).DefineValor(i + 1);
            touros.CampoPorNome(QStringLiteral("NOME")).DefineValor(nomes[i]);
            // Even positions get Nelore and odd ones Angus: "Bandido FIV" (i = 0, code 1) is
            // Nelore, "Dragão da Mata" (i = 1, code 2) is Angus.
            touros.CampoPorNome(QStringLiteral("RACA")).DefineValor(i % 2 ? QStringLiteral("Angus") : QStringLiteral("Nelore"));
            touros.Posta();
        }
        auto* grade = new TFrameGridFiltro(&janela);
        grade->setGeometry(270, 190, 540, 310);
        grade->grbFiltrarPor->setTitle(QStringLiteral("Touros"));
        // The grid is the model's parent, so Qt deletes the model together with the grid.
        grade->gridFiltravel->setModel(new ModeloConjuntoDados(&touros, grade->gridFiltravel));
        grade->CampoChave = QStringLiteral("CDTOURO");

        // Created last, so Qt stacks it above the sibling frames wherever they overlap.
        auto* data = new TframeData(&janela);
        data->move(10, 10);
        data->lblData->setText(QStringLiteral("Data do parto"));

        // Runs after the model and the key field are set, because preparing the grid frame reads
        // both.
        PreparaFormulario(&janela);
        PadronizaFontes(&janela);
        grade->gridFiltravel->setColumnWidth(0, 28);
        // Column 2 is NOME: MARCADO is 0 and CDTOURO is 1.
        grade->gridFiltravel->setColumnWidth(2, 200);
        grade->CheckListGrid()->Itens(2)->SetChecked(true);
        grade->CheckListGrid()->Itens(4)->SetChecked(true);
        // The column is chosen before the text goes in, since changing the column clears the
        // search text. "est" then matches the start of "Estopim" whatever the case.
        grade->DefineCampoDefaultFiltragem(QStringLiteral("NOME"));
        grade->edtValor->insert(QStringLiteral("est"));

        janela.show();
        // The click below needs a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        data->edtData->setText(QStringLiteral("07/05/2024"));
        QTest::mouseClick(data->Image1, Qt::LeftButton);
        // Setting the date from code must leave the calendar open, which the next line checks;
        // otherwise the picture would miss it.
        data->Calendario->setSelectedDate(QDate(2024, 5, 7));
        QVERIFY(data->CalendarioAberto());
        QTest::qWait(50);

        QVERIFY(servico.Textos().isEmpty());
        const QString pasta = QCoreApplication::applicationDirPath();
        // grab() paints the window and its child widgets, and save() returns false when the file
        // cannot be written, which fails the test.
        QVERIFY(janela.grab().save(pasta + QStringLiteral("/galeria_quadros.png")));
    }
};

QTEST_MAIN(tst_GaleriaQuadros)
#include "tst_GaleriaQuadros.moc"
