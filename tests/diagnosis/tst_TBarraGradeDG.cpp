// The diagnosis grid changed as a user changes it, on the synthetic phase whose three
// rounds hold every kind of row (FaseDiagnosticosVariados): each editable cell typed or
// chosen in place and found in the database; a refused value left marked in its cell with
// the cursor on it and never written; ticked rows deleted with "Excluir linha(s)"; a blank
// line added; the grid filtered by number and a cow's summary; the CSV; the round's date
// moved behind the wait frame (closing refused meanwhile) and the grid's picture after it;
// and the window of a cow diagnosed in another batch; a cow's number typed into a line added
// blank, the line then diagnosed in place; "Config." with the settings screen.
//
// The phase's bull release is 12/09/2024 (IATF 02/09/2024). The cases touch different
// cows, so that they share the farm.

#include "batches/popups/TfrmDetalheAnimaisOutrosLotes.h"
#include "core/dominio/FazendaAtiva.h"
#include "diagnosis/ModeloGradeDG.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "diagnosis/TBarraGradeDG.h"
#include "diagnosis/TPainelEntradaDG.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/VisaoGradeDG.h"
#include "gui/frames/TFrameEditPopup.h"
#include "gui/frames/TframeData.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/TListaImagens.h"
#include "app/TfrmConfiguracoes.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "gui/services/RegistroTelas.h"
#include "support/AmbienteVisualizadorTeste.h"
#include "support/CadastroMatrizFalso.h"
#include "support/DialogosRoteirizados.h"
#include "support/DigitacaoTeste.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ParPseudoTerminal.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

using C = TEnumColunaDG;

QString S(const char* texto) { return QString::fromUtf8(texto); }

int Col(C coluna) { return ColunasDG::Indice(coluna); }

QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

bool Abre(TfrmCadastroDGs& tela, int fase, TEnumOrdemDiagnostico rodada)
{
    tela.Prepara(fase, rodada);
    tela.show();
    if (!QTest::qWaitForWindowActive(&tela))
        return false;
    return QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 20000);
}

QPoint Centro(QTableView* grade, int linha, int coluna)
{
    const QModelIndex i = grade->model()->index(linha, coluna);
    grade->scrollTo(i);
    return grade->visualRect(i).center();
}

} // namespace

Q_DECLARE_METATYPE(C)

class tst_TBarraGradeDG : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    std::function<int()> m_fonte;
    Conexao& Banco() { return m_banco->C(); }

    static int Linha(TfrmCadastroDGs& tela, int numero)
    {
        const QAbstractItemModel* m = tela.gridDados->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, Col(C::Numero)).data().toString() == QString::number(numero))
                return r;
        return -1;
    }
    // The cell's editor, opened with F2 as a user does.
    static QWidget* AbreEditor(TfrmCadastroDGs& tela, int linha, C coluna)
    {
        tela.gridDados->setFocus();
        tela.gridDados->setCurrentIndex(tela.gridDados->model()->index(linha, Col(coluna)));
        QTest::keyClick(tela.gridDados, Qt::Key_F2);
        QWidget* foco = QApplication::focusWidget();
        return foco && foco != tela.gridDados && tela.gridDados->isAncestorOf(foco) ? foco : nullptr;
    }
    // Types or chooses the value in the cell's editor and leaves it with `tecla`.
    static bool Edita(TfrmCadastroDGs& tela, int linha, C coluna, const QVariant& valor, Qt::Key tecla = Qt::Key_Return)
    {
        QWidget* editor = AbreEditor(tela, linha, coluna);
        if (!editor)
            return false;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findData(valor.toInt()));
            QTest::keyClick(combo, tecla);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, valor.toString());
            QTest::keyClick(edit, tecla);
        } else {
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }
    // The cow's diagnosis of the round in A1: code|days|score|note|responsible|cyclicity.
    QString Diagnostico(int numero, int rodada)
    {
        return Um(Banco(), S("SELECT DA.CDDIAGNOSTICO || '|' || COALESCE(DA.DIASGESTACAO, '') || '|' || "
                             "COALESCE(DA.ESCOREATUAL, '') || '|' || COALESCE(DA.OBSERVACAO, '') || '|' || "
                             "COALESCE(DA.CDRESPONSAVELDIAGNOSTICO, '') || '|' || COALESCE(DA.CICLICIDADE, '') "
                             "FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L ON "
                             "L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON "
                             "LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDLOTEITEM = %1 AND LA.CDANIMAL = %2 AND "
                             "DA.NUMERODG = %3")
                                   .arg(m_fase.faseA1)
                                   .arg(m_fase.Vaca(numero))
                                   .arg(rodada));
    }

    // The round-1 diagnosis in A1 of the cow with that number, as Diagnostico does; and
    // her rows in A1.
    QString DiagnosticoDoNumero(const QString& numero)
    {
        return Um(Banco(), S("SELECT DA.CDDIAGNOSTICO || '|' || COALESCE(DA.DIASGESTACAO, '') FROM DIAGNOSTICOANIMAL DA "
                             "JOIN LOTEITEMDIAGNOSTICOANIMAL L ON L.CDLOTEITEMDIAGNOSTICOANIMAL = "
                             "DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
                             "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = %1 AND A.NUMERO = '%2' "
                             "AND DA.NUMERODG = 1")
                                   .arg(m_fase.faseA1)
                                   .arg(numero));
    }
    QString LinhasNaFase(const QString& numero)
    {
        return Um(Banco(), S("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                             "WHERE LA.CDLOTEITEM = %1 AND A.NUMERO = '%2'")
                                   .arg(m_fase.faseA1)
                                   .arg(numero));
    }
    // The messages shown, each by its key or its first words.
    static QString Chaves(const ServicoMensagensRoteirizado& mensagens)
    {
        QStringList r;
        for (const QString& t : mensagens.Textos())
            r << (t.startsWith(S("MSG")) ? t : t.section(u' ', 0, 3));
        return r.join(u'|');
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        m_fase = FaseDiagnosticosVariados::Constroi(Banco());
        Banco().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
        Banco().Executa(S("UPDATE LOTEITEM SET DTLIBERACAOTOUROIATF = '2024-09-12' WHERE CDLOTEITEM = :F"),
                        {{S("F"), m_fase.faseA1}});
        // Cow 260 of batch B was diagnosed there on 01/11/2024, after A1's first round.
        FaseDiagnosticosVariados::GravaDG(Banco(), m_fase, 260, m_fase.faseB1, 2, 4, 0, m_fase.iatfB1);
        CadastroMatrizFalso::Banco = &Banco();
        RegistraClasseTela(S("TfrmCadastroAnimal"), [] { return new CadastroMatrizFalso; });
    }
    void cleanupTestCase()
    {
        RemoveRegistroClassesTela();
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Each editable cell of a round-1 row, typed or chosen in place and left with Enter,
    // is saved at once.
    void editaCelula_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<C>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("sim");  // "MSG139" answered Yes
        QTest::addColumn<QString>("gravado");
        QTest::newRow("diagnóstico") << 71 << C::DescDiagAtual << QVariant(5) << false << S("5|0|||2|NI");
        QTest::newRow("dias de gestação") << 42 << C::DiasGestacao << QVariant(S("15")) << true << S("1|15|||2|NI");
        QTest::newRow("escore") << 73 << C::EscoreDG << QVariant(S("3,25")) << false << S("4|0|3.25||2|NI");
        QTest::newRow("observação") << 74 << C::Observacao << QVariant(S("Rever depois")) << false
                                    << S("4|0||Rever depois|2|NI");
        QTest::newRow("responsável") << 75 << C::DescResponsavel << QVariant(2) << false << S("<igual>");
        QTest::newRow("ciclicidade") << 76 << C::CiclicidadeGrid << QVariant(1) << false << S("4|0|||2|N");
    }
    void editaCelula()
    {
        QFETCH(int, numero);
        QFETCH(C, coluna);
        QFETCH(QVariant, valor);
        QFETCH(bool, sim);
        QFETCH(QString, gravado);
        ServicoMensagensRoteirizado mensagens;
        if (sim)
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        const QString antes = Diagnostico(numero, 1);
        const int linha = Linha(tela, numero);
        QVERIFY(Edita(tela, linha, coluna, valor));
        if (gravado == S("<igual>"))
            QCOMPARE(Diagnostico(numero, 1), antes);  // the person she had already: nothing to save
        else
            QCOMPARE(Diagnostico(numero, 1), gravado);
        QCOMPARE(mensagens.Textos(), sim ? QStringList{S("MSG139")} : QStringList{});
        QVERIFY(!tela.Modelo().CelulaRecusada(tela.gridDados->model()->index(linha, Col(coluna))));
        tela.reject();
    }

    // A refused number of days stays in its cell, marked with why, and the cursor stays on
    // it after Tab; the save of another cell of the row leaves the stored days as they were.
    void valorRecusadoFicaMarcado()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        const int linha = Linha(tela, 22);
        const QModelIndex dias = tela.gridDados->model()->index(linha, Col(C::DiasGestacao));
        QVERIFY(Edita(tela, linha, C::DiasGestacao, S("31"), Qt::Key_Tab));
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG138")});
        QCOMPARE(dias.data().toString(), S("31"));
        QVERIFY(tela.Modelo().CelulaRecusada(dias));
        QCOMPARE(dias.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xAD, 0xAD));
        QVERIFY(!dias.data(Qt::ToolTipRole).toString().isEmpty());
        QCOMPARE(tela.gridDados->currentIndex(), dias);
        QCOMPARE(Diagnostico(22, 1), S("1|30|||2|"));
        QVERIFY(Edita(tela, linha, C::Observacao, S("Conferir")));
        QCOMPARE(Diagnostico(22, 1), S("1|30||Conferir|2|NI"));
        QCOMPARE(dias.data().toString(), S("31"));
        tela.PainelEntrada->expDiagnosticoIndividual->Abre(false);
        tela.gridDados->scrollTo(dias);
        QTest::qWait(50);
        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("dg_grade_recusa.png")));
        tela.reject();
    }

    // Two ticked rows deleted: the cow the diagnosis brought in goes with her row; the
    // cow of the batch keeps her row without the diagnosis.
    void excluiLinhas()
    {
        ServicoMensagensRoteirizado mensagens;
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QTableView* grade = tela.gridDados;
        for (int n : {206, 35})
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, Centro(grade, Linha(tela, n), Col(C::Check)));
        QCOMPARE(tela.CheckList.Selecionados(), 2);
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnExcluirLinha")), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), (QStringList{S("MSG2"), S("MSG131")}));
        QCOMPARE(Linha(tela, 206), -1);
        QCOMPARE(grade->model()->rowCount(), 214);
        QCOMPARE(grade->model()->index(Linha(tela, 35), Col(C::DescDiagAtual)).data().toString(), QString());
        QCOMPARE(Diagnostico(35, 1), S("<none>"));
        QCOMPARE(Diagnostico(206, 1), S("<none>"));
        QCOMPARE(Um(Banco(), S("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL IN (%2, %3)")
                                 .arg(m_fase.faseA1)
                                 .arg(m_fase.Vaca(206))
                                 .arg(m_fase.Vaca(35))),
                 S("1"));
        QVERIFY(tela.lblTotal->text().endsWith(S(": 214")));
        tela.reject();
    }

    // "Adicionar linha": a blank line with the next temporary key; the cursor on the first
    // row's third column.
    void adicionaLinha()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG2));
        const int linhas = tela.gridDados->model()->rowCount();
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnAcrescentarLinha")), Qt::LeftButton);
        QCOMPARE(tela.gridDados->model()->rowCount(), linhas + 1);
        QCOMPARE(tela.Linhas().Linha(tela.Linhas().Quantidade() - 1).CdLoteItemDiagnosticoAnimal, -(linhas + 1));
        QVERIFY(tela.CheckList.GetItem(QString::number(-(linhas + 1))));
        QCOMPARE(tela.gridDados->currentIndex(), tela.gridDados->model()->index(0, 2));
        QVERIFY(mensagens.Textos().isEmpty());
        tela.reject();
    }

    // A cow's number typed into the number cell of a line added blank: a cow of the farm
    // outside the grid is taken into the line once the user confirms her, and a diagnosis
    // chosen in the line is saved like any row's, with her row in the phase; every refusal
    // or No leaves the line blank, the cursor on its number, and nothing in the database.
    void numeroEmLinhaEmBranco_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("respostas");  // S Yes, N No, in order
        QTest::addColumn<bool>("cadastra");      // the animal register saves the cow
        QTest::addColumn<QString>("mensagens");
        QTest::addColumn<bool>("preenchida");
        QTest::addColumn<int>("codigo");          // chosen in the filled line
        QTest::addColumn<QString>("gravado");     // code|days stored for her
        const QString existente = S("Já existe uma matriz");
        const QString desconhecido = S("MSG154\rMSG155");
        QTest::newRow("vaca de outro lote, aceita") << S("250") << S("S") << false << existente << true << 1 << S("1|23");
        QTest::newRow("vaca sem lote na estação") << S("410") << S("S") << false << existente << true << 4 << S("4|");
        QTest::newRow("vaca de outro lote, recusada") << S("251") << S("N") << false << existente << false << 0 << QString();
        QTest::newRow("DG posterior") << S("260") << S("S") << false << existente + S("|MSG207") << false << 0 << QString();
        QTest::newRow("número novo, cadastro desistido") << S("N901") << S("S") << false << desconhecido << false << 0 << QString();
        QTest::newRow("número novo, não cadastrar") << S("N902") << S("N") << false << desconhecido << false << 0 << QString();
        QTest::newRow("número novo, cadastrada") << S("N903") << S("S") << true << desconhecido << true << 4 << S("4|");
        QTest::newRow("vaca da grade sem DG") << S("150") << QString() << false << S("A matriz 150 já") << false << 0 << QString();
        QTest::newRow("vaca da grade com DG") << S("30") << QString() << false << S("MSG129") << false << 0 << QString();
    }
    void numeroEmLinhaEmBranco()
    {
        QFETCH(QString, numero);
        QFETCH(QString, respostas);
        QFETCH(bool, cadastra);
        QFETCH(QString, mensagens);
        QFETCH(bool, preenchida);
        QFETCH(int, codigo);
        QFETCH(QString, gravado);
        const QString desconhecido = S("MSG154\rMSG155");
        ServicoMensagensRoteirizado servico;
        for (const QChar r : respostas)
            servico.RespondeMensagem(r == u'S' ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        CadastroMatrizFalso::Grava = cadastra;
        const auto restaura = qScopeGuard([] { CadastroMatrizFalso::Grava = true; });
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        const int total = tela.lblTotal->text().section(u' ', -1).toInt();
        const int vazias = tela.lblTotMenos->text().section(u' ', -1).toInt();
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnAcrescentarLinha")), Qt::LeftButton);
        QTableView* grade = tela.gridDados;
        const int linha = grade->model()->rowCount() - 1;
        const int indice = tela.Modelo().IndiceLinha(linha);
        const int temporaria = tela.Linhas().Linha(indice).CdLoteItemDiagnosticoAnimal;
        QVERIFY(temporaria < 0);
        const QModelIndex celula = grade->model()->index(linha, Col(C::Numero));
        // Clicked, opened with F2, typed, left with Enter.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, Centro(grade, linha, Col(C::Numero)));
        QTest::keyClick(grade, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), S("edtGradeNumero"));
        CadastroMatrizFalso::Modo = 0;
        CadastroMatrizFalso::Parametros.clear();
        QTest::keyClicks(editor, numero);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(Chaves(servico), mensagens);
        // The register opened for cows with the typed number, only when the user asked for it.
        const bool cadastro = mensagens == desconhecido && respostas == S("S");
        QCOMPARE(CadastroMatrizFalso::Modo, cadastro ? 1 : 0);
        QCOMPARE(CadastroMatrizFalso::Parametros.value(1), cadastro ? S("NUMERO=") + numero : QString());
        QCOMPARE(TipoCadastroAnimal, -1);
        const TLinhaDG& l = tela.Linhas().Linha(indice);
        if (!preenchida) {
            QCOMPARE(celula.data().toString(), QString());
            QCOMPARE(l.CdAnimal, 0);
            QVERIFY(l.IdentificacaoEletronica.isEmpty());
            QTRY_COMPARE(grade->currentIndex(), celula);
            QVERIFY(celula.flags() & Qt::ItemIsEditable);
            QCOMPARE(LinhasNaFase(numero), numero == S("150") || numero == S("30") ? S("1") : S("0"));
            QVERIFY(tela.lblTotal->text().endsWith(S(": %1").arg(total)));
            tela.reject();
            return;
        }
        QCOMPARE(celula.data().toString(), numero);
        QVERIFY(l.CdAnimal > 0);
        QCOMPARE(l.DtDiagnostico, m_fase.datas[0]);
        QCOMPARE(grade->model()->index(linha, Col(C::DescDiagAtual)).data().toString(), QString());
        QCOMPARE(l.AnimalSemOrigem, numero != S("250"));
        QVERIFY(tela.lblTotal->text().endsWith(S(": %1").arg(total + 1)));
        if (numero == S("250")) {
            // Her last IATF, of batch B.
            QCOMPARE(grade->model()->index(linha, Col(C::DtIatfAnimal)).data().toString(), S("09/09/2024"));
            // The picture of the line just filled.
            tela.PainelEntrada->expDiagnosticoIndividual->Abre(false);
            QTest::qWait(100);
            grade->scrollTo(celula);
            QTest::qWait(50);
            // As a 1366 x 768 display shows the screen (which keeps its own size).
            QPixmap retrato(1366, 768);
            retrato.fill(QColor(0x40, 0x40, 0x40));
            {
                const QPixmap imagem = tela.grab();
                QPainter pintor(&retrato);
                pintor.drawPixmap((1366 - imagem.width()) / 2, (768 - imagem.height()) / 2, imagem);
            }
            retrato.save(QDir(Capturas()).filePath(QStringLiteral("dg_linha_digitada.png")));
        }
        QCOMPARE(DiagnosticoDoNumero(numero), S("<none>"));
        QCOMPARE(LinhasNaFase(numero), S("0"));
        // A diagnosis chosen in the line: saved through the writer, with her row in the phase.
        QVERIFY(Edita(tela, linha, C::DescDiagAtual, codigo));
        QCOMPARE(DiagnosticoDoNumero(numero), gravado);
        QCOMPARE(LinhasNaFase(numero), S("1"));
        QVERIFY(l.CdLoteItemDiagnosticoAnimal > 0);
        QVERIFY(tela.CheckList.GetItem(QString::number(l.CdLoteItemDiagnosticoAnimal)));
        QVERIFY(!tela.CheckList.GetItem(QString::number(temporaria)));
        QVERIFY(!(celula.flags() & Qt::ItemIsEditable));
        QCOMPARE(Chaves(servico), mensagens);
        QCOMPARE(tela.lblTotMenos->text().section(u' ', -1).toInt(), vazias + (codigo == 4 ? 1 : 0));
        tela.reject();
    }

    // "Config." opens the settings screen modally; the reader's port it saves is the
    // screen's port afterwards, open and reading.
    void configuracoes()
    {
        ServicoMensagensRoteirizado mensagens;
        ParPseudoTerminal leitor;
        QVERIFY(leitor.Valido());
        Banco().Executa(S("UPDATE PARAMETRO SET PORTACOMUNICACAO = NULL, MAXIMOIATFSPORLOTE = 3, DURACAOGESTACAO = 285, "
                          "TIPOORDENACAOANIMAL = 'N'"));
        Banco().Executa(S("UPDATE ANIMAL SET IDENTIFICACAOELETRONICA = '982000000000155' WHERE CDANIMAL = :A"),
                        {{S("A"), m_fase.Vaca(155)}});
        ConfiguraPortaSerial(&Banco());
        const auto limpa = qScopeGuard([this] {
            Banco().Executa(S("UPDATE PARAMETRO SET PORTACOMUNICACAO = NULL"));
            ConfiguraPortaSerial(&Banco());
        });
        RegistraClasseTela(S("TfrmConfiguracoes"), [this] { return new TfrmConfiguracoes(Banco(), nullptr); });
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG2));
        QVERIFY(!tela.ComPortaSerial->Active());
        bool modal = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<TfrmConfiguracoes*>(QApplication::activeModalWidget()));
            auto* configuracoes = qobject_cast<TfrmConfiguracoes*>(QApplication::activeModalWidget());
            modal = configuracoes->isModal();
            configuracoes->cbbPortasCOM->addItem(leitor.Dispositivo());
            configuracoes->cbbPortasCOM->setFocus();
            QTest::keyClick(configuracoes->cbbPortasCOM, Qt::Key_End);
            QTest::mouseClick(configuracoes->btnGravar, Qt::LeftButton);
        });
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnConfiguracoes")), Qt::LeftButton);
        QVERIFY(modal);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG130")});
        QCOMPARE(Um(Banco(), S("SELECT PORTACOMUNICACAO FROM PARAMETRO")), leitor.Dispositivo());
        QCOMPARE(tela.ComPortaSerial->DeviceName(), leitor.Dispositivo());
        QVERIFY(tela.ComPortaSerial->Active());
        // A tag read now reaches the entry panel (reading by tag ticked, and unticked again).
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QCheckBox* porTag = tela.PainelEntrada->chkIdEletronica;
        porTag->setFocus();
        QTest::keyClick(porTag, Qt::Key_Space);
        QVERIFY(porTag->isChecked());
        QVERIFY(leitor.Envia("982000000000155\r"));
        QTRY_COMPARE(tela.PainelEntrada->FrameNumeroMatriz->edtCampo->text(), S("155"));
        QVERIFY(mensagens.Textos() == QStringList{S("MSG130")});
        tela.PainelEntrada->LimpaCamposDiagnostico();
        porTag->setFocus();
        QTest::keyClick(porTag, Qt::Key_Space);
        QVERIFY(!porTag->isChecked());
        tela.reject();
    }

    // The search box filters by number; the summary opens for the grid's cow, for a live
    // cow outside the grid, and is refused for an empty or unknown number.
    void buscaEResumo()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QList<int> abertos;
        tela.BarraGrade->MostraResumoAnimal = [&](int estacao, int animal) {
            QCOMPARE(estacao, m_fase.fazenda.estacao);
            abertos.append(animal);
        };
        const int todas = tela.gridDados->model()->rowCount();
        auto* busca = tela.findChild<QLineEdit*>(S("edtBuscaDados"));
        auto* resumo = tela.findChild<QToolButton*>(S("btnResumoAnimal"));
        QTest::mouseClick(resumo, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG182")});
        QVERIFY(busca->hasFocus());
        QTest::keyClicks(busca, S("15"));
        QCOMPARE(tela.gridDados->model()->rowCount(), 12);  // 15, 115, 150..159, with 215 outside
        QTest::mouseClick(resumo, Qt::LeftButton);
        Digita(busca, S("419"));
        QCOMPARE(tela.gridDados->model()->rowCount(), 0);
        QTest::mouseClick(resumo, Qt::LeftButton);
        Digita(busca, S("XYZ"));
        QTest::mouseClick(resumo, Qt::LeftButton);
        QCOMPARE(abertos, (QList<int>{m_fase.Vaca(15), m_fase.Vaca(419)}));
        QCOMPARE(mensagens.Textos(), (QStringList{S("MSG182"), S("MSG183")}));
        busca->clear();
        QCOMPARE(tela.gridDados->model()->rowCount(), todas);
        tela.reject();
    }

    // "CSV": the grid's rows as the spreadsheets read them.
    void csv()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados dialogos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(S("dgs.csv"));
        dialogos.Responde(arquivo);
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG3));
        QTest::mouseClick(tela.findChild<QPushButton*>(S("btnCsv")), Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG169")});
        QCOMPARE(dialogos.propostos, QStringList{S("RelatorioDGs.csv")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.value(0), QByteArray("Relat\xF3rios de DGs\r"));
        QVERIFY2(linhas.value(1).startsWith("N\xFAmero;Ident. eletr\xF4nica;Dt. Ult. IATF;"), linhas.value(1).constData());
        QCOMPARE(linhas.size(), 2 + tela.gridDados->model()->rowCount() + 1);
        bool vaca1 = false;
        for (const QByteArray& l : linhas)
            vaca1 = vaca1 || l.startsWith("1;;02/09/2024;");
        QVERIFY(vaca1);
        tela.reject();
    }

    // The round's date moved three days later: written behind the wait frame (closing is
    // refused meanwhile), every diagnosis of the round with it, the IATF pregnancies with
    // their new days; the grid shows the new date, and its picture is taken.
    void moveDataDaRodada()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG3));
        DigitaData(tela, "frameDataDG", S("04/12/2024"));
        QVERIFY(tela.Ocupado());
        tela.close();
        QVERIFY(tela.isVisible());
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG205")});
        QVERIFY(QTest::qWaitFor([&] { return !tela.Ocupado(); }, 20000));
        QVERIFY(!tela.fraAguarde->isVisible());
        QCOMPARE(Um(Banco(), S("SELECT LIST(DISTINCT CAST(DA.DTDIAGNOSTICO AS VARCHAR(10)) || '/' || DA.DIASGESTACAO) "
                               "FROM DIAGNOSTICOANIMAL DA WHERE DA.NUMERODG = 3")),
                 S("2024-12-04/93"));
        QCOMPARE(Um(Banco(), S("SELECT CAST(DTDIAGNOSTICODGIII AS VARCHAR(10)) FROM LOTEITEMDIAGNOSTICO "
                               "WHERE CDLOTEITEM = %1")
                                 .arg(m_fase.faseA1)),
                 S("2024-12-04"));
        const QAbstractItemModel* m = tela.gridDados->model();
        const int linha = Linha(tela, 3);
        QCOMPARE(m->index(linha, Col(C::DtDiagnostico)).data().toString(), S("04/12/2024"));
        QCOMPARE(m->index(linha, Col(C::DiasGestacao)).data().toString(), S("93"));
        QCOMPARE(m->index(linha, Col(C::DifDiasDGxIATF)).data().toString(), S("93"));
        QCOMPARE(tela.CabecalhoDG().DtDiagnostico, QDate(2024, 12, 4));
        QCOMPARE(tela.gridDados->currentIndex().row(), 0);
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG205")});
        // The picture: the round's date above, the grid below (the entry panel closed).
        tela.PainelEntrada->expDiagnosticoIndividual->Abre(false);
        QTest::qWait(50);
        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("dg_data_movida.png")));
        // And back: the grid and the database as they were.
        DigitaData(tela, "frameDataDG", S("01/12/2024"));
        QVERIFY(QTest::qWaitFor([&] { return !tela.Ocupado(); }, 20000));
        QCOMPARE(Um(Banco(), S("SELECT LIST(DISTINCT CAST(DA.DTDIAGNOSTICO AS VARCHAR(10)) || '/' || DA.DIASGESTACAO) "
                               "FROM DIAGNOSTICOANIMAL DA WHERE DA.NUMERODG = 3")),
                 S("2024-12-01/90"));
        QCOMPARE(m->index(linha, Col(C::DiasGestacao)).data().toString(), S("90"));
        tela.reject();
    }

    // A double click on the status of a cow of this phase diagnosed in another batch opens
    // the window of the cows in other batches, for her.
    void janelaOutrosLotes()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(Banco());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QString aberta;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget() != &tela);
            auto* janela = qobject_cast<TfrmDetalheAnimaisOutrosLotes*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            QStringList textos;
            for (QTableView* g : janela->findChildren<QTableView*>())
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    for (int c = 0; c < g->model()->columnCount(); ++c)
                        textos << g->model()->index(r, c).data().toString();
            aberta = textos.join(u' ');
            janela->reject();
        });
        QTableView* grade = tela.gridDados;
        const QPoint ponto = Centro(grade, Linha(tela, 103), Col(C::IconeLinha));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        // Her diagnosis of this phase's first round was made in batch B.
        QVERIFY2(aberta.contains(S("Lote 002")), qPrintable(aberta));
        QVERIFY(tela.isVisible());
        tela.reject();
    }
};

QTEST_MAIN(tst_TBarraGradeDG)
#include "tst_TBarraGradeDG.moc"
