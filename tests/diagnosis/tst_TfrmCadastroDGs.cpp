// The diagnosis screen driven as a user does, on a synthetic phase of 200 cows with every
// kind of diagnosis: each round opened behind the wait frame (its rows, status pictures,
// totals and date), closing refused while the round is read and the question about
// pregnancies without days, the order by a header, the ticks, the cells that open editors,
// the date typed without writing, a read that fails, the reader's port; and the phase
// list's diagnosis actions.

#include "core/dominio/FazendaAtiva.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/RegistroTelas.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "gui/frames/TfraAguarde.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "diagnosis/ModeloGradeDG.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "diagnosis/TFrameIatfs.h"
#include "diagnosis/TBarraGradeDG.h"
#include "diagnosis/TPainelEntradaDG.h"
#include "diagnosis/TFrameIatfsItens.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/TfrmListagemLoteSimplificada.h"
#include "diagnosis/VisaoGradeDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/DigitacaoTeste.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ParPseudoTerminal.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

using C = TEnumColunaDG;

QString S(const char* texto) { return QString::fromUtf8(texto); }

QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

int Col(C coluna) { return ColunasDG::Indice(coluna); }

// Opens the screen for the round as the phase list does, without the modal loop, and
// waits until the round has been read.
bool Abre(TfrmCadastroDGs& tela, int fase, TEnumOrdemDiagnostico rodada)
{
    tela.Prepara(fase, rodada);
    tela.show();
    if (!QTest::qWaitForWindowActive(&tela))
        return false;
    return QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 20000);
}

QString Icones(TfrmCadastroDGs& tela)
{
    QMap<int, int> contagem;
    const QAbstractItemModel* m = tela.gridDados->model();
    for (int r = 0; r < m->rowCount(); ++r)
        ++contagem[m->index(r, Col(C::IconeLinha)).data(TModeloGradeDG::PapelImagem).toInt()];
    QStringList partes;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        partes << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return partes.join(u' ');
}

// The number at the end of each total's label, in the order of TEsperado::totais.
QString Totais(TfrmCadastroDGs& tela)
{
    QStringList n;
    for (QLabel* l : {tela.lblSemOrigem, tela.lblOriginaisDeOutroLote, tela.lblTotOriginaisDoLote,
                      tela.lblOriginaisDoLoteSemDG, tela.lblTotal, tela.lblTotMaisRep, tela.lblTotMaisIA, tela.lblTotMais,
                      tela.lblTotMenos})
        n << l->text().section(QStringLiteral(": "), -1);
    return n.join(u' ');
}

// A double click on a cell, after the click that makes it current, as a user does.
void ClicaDuasVezes(QTableView* grade, const QPoint& ponto)
{
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}

void ClicaCabecalho(QTableView* grade, int coluna)
{
    QHeaderView* h = grade->horizontalHeader();
    grade->scrollTo(grade->model()->index(0, coluna));
    const QPoint ponto(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ponto);
}

QPoint Centro(QTableView* grade, int linha, int coluna)
{
    const QModelIndex i = grade->model()->index(linha, coluna);
    grade->scrollTo(i);
    return grade->visualRect(i).center();
}

} // namespace

class tst_TfrmCadastroDGs : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    std::function<int()> m_fonte;

    Conexao& C_() { return m_banco->C(); }

    int LinhaDaVaca(TfrmCadastroDGs& tela, int numero)
    {
        const QAbstractItemModel* m = tela.gridDados->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, Col(C::Numero)).data().toString() == QString::number(numero))
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        m_fase = FaseDiagnosticosVariados::Constroi(C_());
        // The sortable numbers, as the program's trigger keeps them.
        C_().Executa(S("UPDATE ANIMAL SET NUMEROORDENADO = (SELECT RESULT FROM SP_NUMEROORDENADO('N', NUMERO))"));
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Each round of the phase: every cow with her status picture, the totals, the round's
    // date; then the screen closes without a question (every pregnancy has its days).
    void abreRodada_data()
    {
        QTest::addColumn<int>("rodada");
        QTest::newRow("DG1") << 0;
        QTest::newRow("DG2") << 1;
        QTest::newRow("DG3") << 2;
    }
    void abreRodada()
    {
        QFETCH(int, rodada);
        const auto ordem = TEnumOrdemDiagnostico(rodada);
        const auto esperado = FaseDiagnosticosVariados::Esperado(ordem);
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, ordem));
        QVERIFY(!tela.fraAguarde->isVisible());
        QCOMPARE(tela.gridDados->model()->rowCount(), esperado.linhas);
        QCOMPARE(Icones(tela), esperado.icones);
        QCOMPARE(Totais(tela), esperado.totais);
        QCOMPARE(tela.lblTotMaisRep->text(), S("Total+ IA: ") + esperado.totais.section(u' ', 5, 5));
        QCOMPARE(tela.lblTotal->text(), S("Total: 215"));
        QCOMPARE(tela.frameDataDG->edtData->text(), esperado.data);
        QVERIFY(tela.frameDataDG->edtData->isEnabled());
        QCOMPARE(tela.edtLote->text(), QStringLiteral("%1 - Lote 001").arg(m_fase.loteA));
        QCOMPARE(tela.edtRodada->text(), QStringList({S("DGI"), S("DGII"), S("DGIII")})[rodada]);
        const TContextoGravacaoDG ctx = tela.ContextoGravacao();
        QCOMPARE(ctx.Rodada, ordem);
        QCOMPARE(ctx.CdEstacao, m_fase.fazenda.estacao);
        QVERIFY(ctx.PossuiCabecalho && ctx.CabecalhoGravado);
        QCOMPARE(ctx.DataCabecalho, m_fase.datas[rodada]);
        QCOMPARE(tela.CheckList.Count(), esperado.linhas);
        if (ordem == TEnumOrdemDiagnostico::DG1) {
            int refugos = 0;
            for (int r = 0; r < tela.gridDados->model()->rowCount(); ++r)
                refugos += tela.gridDados->model()->index(r, Col(C::Numero)).data(TModeloGradeDG::PapelRefugo).toBool();
            QCOMPARE(refugos, 6);
            // The legend: ten pictures, each with its caption as hint.
            QCOMPARE(tela.imgLegenda[0]->toolTip(), S("Gestante de IATF"));
            QCOMPARE(tela.imgLegenda[9]->toolTip(), S("Sem diagnóstico"));
            QVERIFY(!tela.imgLegenda[4]->pixmap().isNull());
        }
        QTest::mouseClick(tela.btnVoltar, Qt::LeftButton);
        QVERIFY(!tela.isVisible());
        QVERIFY(mensagens.Textos().isEmpty());
    }

    // While the round is being read the screen refuses to close; once read it closes.
    void fechamentoDuranteCarga()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        tela.Prepara(m_fase.faseA1, TEnumOrdemDiagnostico::DG2);
        tela.show();
        QVERIFY(tela.fraAguarde->isVisible());
        tela.close();
        QVERIFY(tela.isVisible());
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG205")});
        // The wait frame keeps the keys from the screen meanwhile: Escape does nothing.
        QTest::keyClick(&tela, Qt::Key_Escape);
        QVERIFY(tela.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 20000));
        QVERIFY(!tela.fraAguarde->isVisible());
        mensagens.Limpa();
        QTest::keyClick(&tela, Qt::Key_Escape);
        QVERIFY(!tela.isVisible());
        QVERIFY(mensagens.Textos().isEmpty());
    }

    // A pregnancy without days of gestation (empty, or 0) asks "MSG161" once a row on
    // closing; No keeps the screen open on that row.
    void prenhesSemDiasAoFechar()
    {
        C_().Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIASGESTACAO = NULL WHERE CDDIAGNOSTICOANIMAL = "
                       "(SELECT MIN(DA.CDDIAGNOSTICOANIMAL) FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                       "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                       "ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDANIMAL = :A AND DA.NUMERODG = 3)"),
                     {{S("A"), m_fase.Vaca(4)}});
        C_().Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIASGESTACAO = 0 WHERE CDDIAGNOSTICOANIMAL = "
                       "(SELECT MIN(DA.CDDIAGNOSTICOANIMAL) FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                       "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                       "ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL WHERE LA.CDANIMAL = :A AND DA.NUMERODG = 3)"),
                     {{S("A"), m_fase.Vaca(7)}});
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG3));
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        QTest::mouseClick(tela.btnVoltar, Qt::LeftButton);
        QVERIFY(tela.isVisible());
        QCOMPARE(mensagens.Textos(), (QStringList{S("MSG161"), S("MSG161")}));
        QCOMPARE(tela.gridDados->currentIndex().row(), LinhaDaVaca(tela, 7));
        mensagens.Limpa();
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::keyClick(&tela, Qt::Key_Escape);
        QVERIFY(!tela.isVisible());
        QCOMPARE(mensagens.Textos().size(), 2);
        C_().Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIASGESTACAO = 90 WHERE NUMERODG = 3"));
    }

    // The round's date typed one character at a time writes nothing; leaving the edit
    // checks the move of the round: round 2's cows diagnosed again in round 3 refuse it, the
    // date is emptied and nothing is written.
    void dataDigitadaNaoGrava()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG2));
        const QString dias = Um(C_(), S("SELECT LIST(DIASGESTACAO) FROM DIAGNOSTICOANIMAL"));
        const qint64 antes = RegistrosGravados(C_());
        QLineEdit* data = tela.frameDataDG->edtData;
        Digita(data, S("03/11/2024"));
        QCOMPARE(data->text(), S("03/11/2024"));
        QCOMPARE(RegistrosGravados(C_()), antes);
        QVERIFY(mensagens.Textos().isEmpty());
        QTest::keyClick(data, Qt::Key_Tab);
        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY2(mensagens.Textos()[0].startsWith(S("Existem movimentos reprodutivos para o animal")),
                 qPrintable(mensagens.Textos()[0]));
        QVERIFY(QString(data->text()).remove(u'/').trimmed().isEmpty());
        QVERIFY(!tela.fraAguarde->isVisible());
        QCOMPARE(RegistrosGravados(C_()), antes);
        QCOMPARE(Um(C_(), S("SELECT LIST(DIASGESTACAO) FROM DIAGNOSTICOANIMAL")), dias);
        QCOMPARE(Um(C_(), S("SELECT CAST(DTDIAGNOSTICODGII AS VARCHAR(10)) FROM LOTEITEMDIAGNOSTICO WHERE CDLOTEITEM = ")
                              + QString::number(m_fase.faseA1)),
                 S("2024-11-01"));
        tela.frameDataDG->edtData->setText(S("01/11/2024"));
        tela.reject();
    }

    // A header click orders the grid by its column (the cow's number by her sortable
    // number), a second one turns it around, and "Ordenação pela inclusão" goes off;
    // checked again, the grid is in the order the cows were diagnosed.
    void ordenacao()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QTableView* grade = tela.gridDados;
        const auto numeros = [&] {
            QStringList r;
            for (int i = 0; i < 3; ++i)
                r << grade->model()->index(i, Col(C::Numero)).data().toString();
            return r;
        };
        tela.rbOrdenacaoInclusaoDados->setChecked(true);
        ClicaCabecalho(grade, Col(C::Numero));
        QVERIFY(!tela.rbOrdenacaoInclusaoDados->isChecked());
        QCOMPARE(numeros(), (QStringList{S("1"), S("2"), S("3")}));
        ClicaCabecalho(grade, Col(C::Numero));
        QCOMPARE(numeros(), (QStringList{S("405"), S("404"), S("403")}));
        // A look-up column does not order.
        ClicaCabecalho(grade, Col(C::DescDiagAtual));
        QCOMPARE(numeros(), (QStringList{S("405"), S("404"), S("403")}));
        QTest::mouseClick(tela.rbOrdenacaoInclusaoDados, Qt::LeftButton);
        QVERIFY(tela.rbOrdenacaoInclusaoDados->isChecked());
        // Not yet diagnosed (order 0) first, in the order they were listed; then 1, 2, ...
        const QAbstractItemModel* m = grade->model();
        QCOMPARE(m->index(0, Col(C::Numero)).data().toString(), S("111"));
        QCOMPARE(m->index(90, Col(C::Numero)).data().toString(), S("1"));
        tela.reject();
    }

    // The tick of a row and of every row from the tick column's header.
    void marcacao()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QTableView* grade = tela.gridDados;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, Centro(grade, 2, Col(C::Check)));
        QCOMPARE(tela.CheckList.Selecionados(), 1);
        const int vinculo = tela.Linhas().Linha(tela.Modelo().IndiceLinha(2)).CdLoteItemDiagnosticoAnimal;
        QCOMPARE(tela.CheckList.RetornaMarcados(), TListaChaves{vinculo});
        ClicaCabecalho(grade, Col(C::Check));
        QCOMPARE(tela.CheckList.Selecionados(), 215);
        ClicaCabecalho(grade, Col(C::Check));
        QCOMPARE(tela.CheckList.Selecionados(), 0);
        tela.reject();
    }

    // In place, only the diagnosis, the days of gestation, the score, the responsible
    // person, the cyclicity and the observation open an editor, each on its own control;
    // a choice reaches the save with its code.
    void celulasEditaveis()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QTableView* grade = tela.gridDados;
        const int linha = LinhaDaVaca(tela, 61);
        const auto editor = [&](C coluna) -> QWidget* {
            // The cell made current by the keyboard: a click in the current row would open
            // its editor a moment later by itself.
            grade->setCurrentIndex(grade->model()->index(linha, Col(coluna)));
            QTest::keyClick(grade, Qt::Key_F2);
            QWidget* foco = QApplication::focusWidget();
            const bool aberto = foco && foco != grade && grade->isAncestorOf(foco);
            return aberto ? foco : nullptr;
        };
        QList<std::pair<C, QVariant>> gravados;
        tela.Modelo().AoEditar = [&](int, C coluna, const QVariant& valor) {
            gravados.append({coluna, valor});
            return true;
        };
        const QMap<C, QString> esperados{{C::DescDiagAtual, S("cbbGradeDiagnostico")},
                                         {C::DiasGestacao, S("edtGradeDiasGestacao")},
                                         {C::EscoreDG, S("edtGradeEscore")},
                                         {C::DescResponsavel, S("cbbGradeResponsavel")},
                                         {C::CiclicidadeGrid, S("cbbGradeCiclicidade")},
                                         {C::Observacao, S("edtGradeObservacao")}};
        for (const TColunaDG& c : ColunasDG::Colunas()) {
            if (c.Coluna == C::Check)
                continue;
            QWidget* e = editor(c.Coluna);
            QCOMPARE(e ? e->objectName() : QString(), esperados.value(c.Coluna));
            if (e)
                QTest::keyClick(e, Qt::Key_Escape);
        }
        QVERIFY(gravados.isEmpty());
        // Cow 61 is empty ("V") and cycling: the choice of "C - Vazia ciclando" reaches the save as code 5.
        auto* combo = qobject_cast<QComboBox*>(editor(C::DescDiagAtual));
        QVERIFY(combo);
        QCOMPARE(combo->currentData().toInt(), 4);
        combo->setCurrentIndex(combo->findData(5));
        QTest::keyClick(combo, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits an Enter later
        QCOMPARE(gravados.size(), 1);
        QCOMPARE(gravados[0].first, C::DescDiagAtual);
        QCOMPARE(gravados[0].second.toInt(), 5);
        QCOMPARE(grade->model()->index(linha, Col(C::CiclicidadeGrid)).data().toString(), S("Sim"));
        tela.reject();
    }

    // A double click on the status of a cow diagnosed in another batch opens her detail.
    void detalheDeOutroLote()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
        QList<QStringList> abertos;
        tela.AbreDetalhamento = [&](int animal, int fase, TEnumOrdemDiagnostico rodada, bool original) {
            abertos.append({QString::number(animal), QString::number(fase), QString::number(int(rodada)),
                            QString::number(int(original))});
        };
        QTableView* grade = tela.gridDados;
        ClicaDuasVezes(grade, Centro(grade, LinhaDaVaca(tela, 5), Col(C::IconeLinha)));
        QVERIFY(abertos.isEmpty());
        ClicaDuasVezes(grade, Centro(grade, LinhaDaVaca(tela, 102), Col(C::Numero)));
        QVERIFY(abertos.isEmpty());
        ClicaDuasVezes(grade, Centro(grade, LinhaDaVaca(tela, 102), Col(C::IconeLinha)));
        ClicaDuasVezes(grade, Centro(grade, LinhaDaVaca(tela, 203), Col(C::IconeLinha)));
        QCOMPARE(abertos, (QList<QStringList>{
                              {QString::number(m_fase.Vaca(102)), QString::number(m_fase.faseA1), S("0"), S("1")},
                              {QString::number(m_fase.Vaca(203)), QString::number(m_fase.faseA1), S("0"), S("0")}}));
        tela.reject();
    }

    // A round that cannot be read is reported and the screen closes, showing nothing of it.
    void falhaNaCarga()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        tela.Prepara(987654, TEnumOrdemDiagnostico::DG1);
        tela.show();
        QVERIFY(QTest::qWaitFor([&] { return !tela.isVisible(); }, 20000));
        QVERIFY(tela.TelaTotalmenteIniciada());
        QCOMPARE(mensagens.Textos(), QStringList{S("A fase informada não existe mais.")});
        QCOMPARE(tela.gridDados->model()->rowCount(), 0);
    }

    // The stick reader's port is the screen's own: open while the screen is, closed when
    // it is left.
    void portaDoLeitor()
    {
        ParPseudoTerminal leitor;
        QVERIFY(leitor.Valido());
        C_().Executa(S("UPDATE PARAMETRO SET PORTACOMUNICACAO = :P"), {{S("P"), leitor.Dispositivo()}});
        ConfiguraPortaSerial(&C_());
        ServicoMensagensRoteirizado mensagens;
        {
            TfrmCadastroDGs tela(C_());
            QVERIFY(tela.ComPortaSerial);
            QVERIFY2(tela.ComPortaSerial->Active(), qPrintable(tela.ComPortaSerial->UltimoErro()));
            QVERIFY(PortaSerial != tela.ComPortaSerial);
            QVERIFY(Abre(tela, m_fase.faseA1, TEnumOrdemDiagnostico::DG1));
            tela.reject();
            QVERIFY(!tela.ComPortaSerial->Active());
        }
        C_().Executa(S("UPDATE PARAMETRO SET PORTACOMUNICACAO = NULL"));
        ConfiguraPortaSerial(&C_());
    }

    // The README's picture: a phase with a cow of every kind, so that each picture of the
    // legend stands in the grid, and the totals.
    void retrato()
    {
        FazendaTeste::Banco banco;
        auto f = FaseDiagnosticosVariados::ConstroiFazenda(banco.C(), 30, 12);
        using FaseDiagnosticosVariados::GravaDG;
        Conexao& c = banco.C();
        GravaDG(c, f, 1, f.faseA1, 1, 1, 30, f.iatfA1, S("NI"));
        GravaDG(c, f, 2, f.faseA1, 1, 3, 18, f.iatfA1);
        GravaDG(c, f, 3, f.faseA1, 1, 6, 0, f.iatfA1, S("S"));
        GravaDG(c, f, 7, f.faseB1, 1, 1, 30, f.iatfA1);
        GravaDG(c, f, 8, f.faseB1, 1, 5, 0, f.iatfA1);
        GravaDG(c, f, 9, f.faseB1, 1, 1, 15, f.iatfA1);
        GravaDG(c, f, 13, f.faseA1, 1, 1, 23, f.iatfB1);
        GravaDG(c, f, 14, f.faseA1, 1, 4, 0, f.iatfB1);
        GravaDG(c, f, 15, f.faseA1, 1, 1, 12, f.iatfB1);
        GravaDG(c, f, 25, f.faseA1, 1, 4, 0, QDate());
        c.Executa(S("UPDATE DIAGNOSTICOANIMAL SET DIAGNOSTICOSEMCONFIRMACAO = 1, OBSERVACAO = 'Sem confirmação' "
                    "WHERE CDDIAGNOSTICOANIMAL = (SELECT MIN(CDDIAGNOSTICOANIMAL) FROM DIAGNOSTICOANIMAL)"));
        c.Executa(S("UPDATE LOTEANIMAL SET VACAREFUGO = 1 WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                  {{S("F"), f.faseA1}, {S("A"), f.Vaca(3)}});
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(c);
        QVERIFY(Abre(tela, f.faseA1, TEnumOrdemDiagnostico::DG1));
        QCOMPARE(Icones(tela), S("66:6 71:1 72:2 73:1 74:1 75:1 76:1 77:1 78:1 79:1"));
        // The grid's picture: the general data and the entry panel closed, as a user
        // reviewing the round has them.
        tela.expDadosGerais->Abre(false);
        tela.PainelEntrada->expDiagnosticoIndividual->Abre(false);
        QCOMPARE(tela.gridDados->model()->rowCount(), 16);
        // Every picture of the legend stands in the rows the grid shows first.
        QTRY_VERIFY(tela.gridDados->rowAt(tela.gridDados->viewport()->height() - 1) >= 10
                    || tela.gridDados->rowAt(tela.gridDados->viewport()->height() - 1) < 0);
        tela.grab().save(QDir(Capturas()).filePath(QStringLiteral("cadastro_dgs.png")));
        tela.reject();
    }

    // The phase list's diagnosis actions: offered by the rules of each line, each opens
    // the diagnosis screen for the phase and the round, and the list is read again after
    // it closes.
    void acoesDGDaListaDeFases()
    {
        RegistraClasseTela(QStringLiteral("TfrmCadastroDGs"), FabricaPadrao<TfrmCadastroDGs>());
        C_().Executa(S("UPDATE PARAMETRO SET CDESTACAOPADRAO = :E, MAXIMOIATFSPORLOTE = 2"),
                     {{S("E"), m_fase.fazenda.estacao}});
        ServicoMensagensRoteirizado mensagens;
        TfrmListagemLoteSimplificada listagem(C_());
        listagem.show();
        QVERIFY(QTest::qWaitForWindowActive(&listagem));
        listagem.Grid1->setCurrentIndex(listagem.Grid1->model()->index(0, 1));
        QCOMPARE(listagem.FrameIatfs1->CodLote, m_fase.loteA);
        TFrameIatfsItens* linha = listagem.FrameIatfs1->ArrayItensLote().first();
        // Rounds 1 to 3 done: consult each; none to run.
        for (int r = 0; r < 3; ++r) {
            QVERIFY(linha->btnAlteraDG[size_t(r)]->isEnabled());
            QVERIFY(!linha->btnExecutaDG[size_t(r)]->isEnabled());
        }
        QVERIFY(!listagem.FrameIatfs1->ArrayItensLote()[1]->btnAlteraDG[0]->isEnabled());
        // Batch B's phase has its first round only: consult it, run the second.
        listagem.Grid1->setCurrentIndex(listagem.Grid1->model()->index(1, 1));
        QCOMPARE(listagem.FrameIatfs1->CodLote, m_fase.loteB);
        {
            TFrameIatfsItens* b1 = listagem.FrameIatfs1->ArrayItensLote().first();
            QVERIFY(b1->btnAlteraDG[0]->isEnabled() && !b1->btnExecutaDG[0]->isEnabled());
            QVERIFY(!b1->btnAlteraDG[1]->isEnabled() && b1->btnExecutaDG[1]->isEnabled());
            QVERIFY(!b1->btnAlteraDG[2]->isEnabled() && !b1->btnExecutaDG[2]->isEnabled());
            QList<std::pair<int, int>> pedidos;
            const auto abre = listagem.FrameIatfs1->AbreDiagnostico;
            listagem.FrameIatfs1->AbreDiagnostico = [&](int fase, TEnumOrdemDiagnostico r) {
                pedidos.append({fase, int(r)});
            };
            QTest::mouseClick(b1->btnExecutaDG[1], Qt::LeftButton);
            QCOMPARE(pedidos, (QList<std::pair<int, int>>{{m_fase.faseB1, 1}}));
            listagem.FrameIatfs1->AbreDiagnostico = abre;
        }
        listagem.Grid1->setCurrentIndex(listagem.Grid1->model()->index(0, 1));
        linha = listagem.FrameIatfs1->ArrayItensLote().first();

        // Consulting round 2 opens the screen on it; a diagnosis stored meanwhile shows in
        // the line once it closes.
        QString aberta;
        QTimer::singleShot(0, this, [&] {
            QVERIFY(QTest::qWaitFor([&] { return qobject_cast<TfrmCadastroDGs*>(QApplication::activeModalWidget()); }, 20000));
            auto* tela = qobject_cast<TfrmCadastroDGs*>(QApplication::activeModalWidget());
            QVERIFY(QTest::qWaitFor([&] { return tela->TelaTotalmenteIniciada(); }, 20000));
            aberta = QStringLiteral("%1 %2 %3").arg(tela->CodigoLoteItem()).arg(int(tela->EnumOrdemDG())).arg(
                tela->gridDados->model()->rowCount());
            FaseDiagnosticosVariados::GravaDG(C_(), m_fase, 150, m_fase.faseA1, 2, 4, 0, m_fase.iatfA1);
            QTest::mouseClick(tela->btnVoltar, Qt::LeftButton);
        });
        const QString antes = linha->edtNDG[1]->text();
        QTest::mouseClick(linha->btnAlteraDG[1], Qt::LeftButton);
        QCOMPARE(aberta, QStringLiteral("%1 1 215").arg(m_fase.faseA1));
        QCOMPARE(linha->edtNDG[1]->text().toInt(), antes.toInt() + 1);
        QVERIFY(!FormularioJaCriado(QStringLiteral("TfrmCadastroDGs")));
        RemoveRegistroClassesTela();
    }
};

QTEST_MAIN(tst_TfrmCadastroDGs)
#include "tst_TfrmCadastroDGs.moc"
