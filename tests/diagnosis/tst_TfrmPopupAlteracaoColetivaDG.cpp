// The collective change of diagnoses driven as a user does, on the synthetic phase of
// FaseDiagnosticosVariados (A1, round 1): three items chosen by typing in the choosers
// found by their names, "Gravar" on 40 cows (the database and the records handed to the
// grid checked), one cow refused (nothing written, "MSG119", the popup closed), closing
// refused while the write waits, a write refused by the database (rolled back, the popup
// kept with its choices), and the diagnosis screen's "Alterar linha(s)" on ticked rows,
// its grid refreshed from what was saved.

#include "core/db/Conexao.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/mensagens/Traducoes.h"
#include "diagnosis/ModeloGradeDG.h"
#include "diagnosis/TfrmCadastroDGs.h"
#include "diagnosis/TfrmPopupAlteracaoColetivaDG.h"
#include "diagnosis/VisaoGradeDG.h"
#include "diagnosis/regras/ListagemDG.h"
#include "batches/popups/TGravacaoSegundoPlano.h"
#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/services/TListaImagens.h"
#include "support/InterfaceTeste.h"
#include "support/DigitacaoTeste.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace AlteracaoColetivaDG;
using C = TEnumColunaDG;

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

QList<int> Faixa(int de, int ate)
{
    QList<int> r;
    for (int n = de; n <= ate; ++n)
        r << n;
    return r;
}

template <class W>
W* Filho(QWidget& tela, const QString& nome)
{
    return tela.findChild<W*>(nome);
}

// An item chosen in a chooser by typing its beginning, as a user does.
void DigitaItem(TfrmPopupAlteracaoColetivaDG& tela, const char* chooser, const QString& inicio)
{
    auto* campo = Filho<TComboBoxDigitavel>(tela, QLatin1String(chooser));
    QVERIFY(campo);
    campo->setFocus();
    QTest::keyClicks(campo, inicio);
}

// "DG atual" G (twin pregnancy, code 2), "Dias de gestação" 30 and "Responsável pelo DG"
// the person given, in the first three rows.
void TresItens(TfrmPopupAlteracaoColetivaDG& tela, int responsavel)
{
    for (TComboBoxDigitavel* c : tela.Campos)
        c->DefineIntervaloPausa(50);
    DigitaItem(tela, "Campo1", S("DG"));
    auto* dg = Filho<TComboBoxDigitavel>(tela, S("ValorCampo1"));
    QVERIFY(dg);
    dg->setFocus();
    QTest::keyClicks(dg, S("G"));
    QCOMPARE(dg->currentData().toInt(), 2);
    DigitaItem(tela, "Campo2", S("Dias"));
    auto* dias = Filho<QLineEdit>(tela, S("ValorCampo2"));
    QVERIFY(dias);
    Digita(dias, S("30"));
    DigitaItem(tela, "Campo3", S("Resp"));
    Escolhe(tela, "ValorCampo3", responsavel);
}

} // namespace

class tst_TfrmPopupAlteracaoColetivaDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;
    std::function<int()> m_fonte;
    TListagemDG m_listagem;
    int m_responsavel = 0;

    Conexao& C_() { return m_banco->C(); }

    TContextoEntradaDG ContextoEntrada() const
    {
        TContextoEntradaDG ctx;
        ctx.CdLoteItem = m_fase.faseA1;
        ctx.CdLote = m_fase.loteA;
        ctx.CdEstacao = m_fase.fazenda.estacao;
        ctx.Rodada = TEnumOrdemDiagnostico::DG1;
        ctx.DataRodada = m_fase.datas[0];
        ctx.PossuiCabecalho = m_listagem.Cabecalho.Existe;
        ctx.CdLoteItemDiagnostico = m_listagem.Cabecalho.CdLoteItemDiagnostico;
        ctx.DataCabecalho = m_listagem.Cabecalho.DtDiagnostico;
        ctx.CabecalhoGravado = m_listagem.Cabecalho.Gravado;
        return ctx;
    }
    TContextoGravacaoDG ContextoGravacao() const
    {
        TContextoGravacaoDG ctx;
        ctx.Rodada = TEnumOrdemDiagnostico::DG1;
        ctx.CdEstacao = m_fase.fazenda.estacao;
        ctx.PossuiCabecalho = m_listagem.Cabecalho.Existe;
        ctx.CdLoteItemDiagnostico = m_listagem.Cabecalho.CdLoteItemDiagnostico;
        ctx.DataCabecalho = m_listagem.Cabecalho.DtDiagnostico;
        ctx.CabecalhoGravado = m_listagem.Cabecalho.Gravado;
        return ctx;
    }
    // The records of the cows given, as the screen hands them to the popup.
    QList<TDiagnostico> Diagnosticos(const QList<int>& numeros)
    {
        TLinhasDG linhas;
        TCheckList checkList;
        linhas.Carrega(ListagemDG::Carrega(C_(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1).Linhas);
        for (const TLinhaDG& l : linhas.Linhas())
            checkList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal))
                ->SetChecked(numeros.contains(l.Numero.toInt()));
        return DiagnosticosSelecionados(C_(), ContextoEntrada(), linhas, checkList).value_or(QList<TDiagnostico>());
    }
    std::unique_ptr<TfrmPopupAlteracaoColetivaDG> Abre(const QList<int>& numeros, QList<TDiagnostico>* gravados)
    {
        auto tela = std::make_unique<TfrmPopupAlteracaoColetivaDG>(C_(), ContextoGravacao(), Diagnosticos(numeros),
                                                                    m_listagem.Listas);
        tela->AtualizaGridDG = [gravados](const QList<TDiagnostico>& lista) { *gravados = lista; };
        tela->show();
        return tela;
    }
    // The round-1 diagnoses of the cows 21 to 60 with the three new values.
    QString Alteradas()
    {
        return Um(C_(), S("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL DA JOIN LOTEITEMDIAGNOSTICOANIMAL L "
                          "ON L.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL JOIN LOTEANIMAL LA "
                          "ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                          "WHERE DA.NUMERODG = 1 AND CAST(A.NUMERO AS INTEGER) BETWEEN 21 AND 60 "
                          "AND DA.CDDIAGNOSTICO = 2 AND DA.DIASGESTACAO = 30 AND DA.ORIGEMPRENHEZ = 0 "
                          "AND DA.CDRESPONSAVELDIAGNOSTICO = %1")
                            .arg(m_responsavel));
    }
    QStringList Rodada1()
    {
        return LinhasDaConsulta(C_(), S("SELECT CDDIAGNOSTICOANIMAL, CDDIAGNOSTICO, DIASGESTACAO, ORIGEMPRENHEZ, "
                                        "CDRESPONSAVELDIAGNOSTICO, OBSERVACAO FROM DIAGNOSTICOANIMAL "
                                        "WHERE NUMERODG = 1 ORDER BY 1"));
    }
    // The cows 21 to 60 back as the fixture made them: 21-40 pregnant of the IATF (30
    // days), 41-60 by the clean-up bull (20 days), responsible 2.
    void RestauraQuarenta()
    {
        const auto restaura = [&](int de, int ate, int dias, int origem) {
            C_().Executa(S("UPDATE DIAGNOSTICOANIMAL DA SET DA.CDDIAGNOSTICO = 1, DA.CDRESPONSAVELDIAGNOSTICO = 2, "
                           "DA.ORIGEMPRENHEZ = :O, DA.DIASGESTACAO = :G WHERE DA.NUMERODG = 1 AND "
                           "DA.CDLOTEITEMDIAGNOSTICOANIMAL IN (SELECT L.CDLOTEITEMDIAGNOSTICOANIMAL FROM "
                           "LOTEITEMDIAGNOSTICOANIMAL L JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = L.CDLOTEANIMAL "
                           "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = :F "
                           "AND CAST(A.NUMERO AS INTEGER) BETWEEN :DE AND :ATE)"),
                         {{S("O"), origem}, {S("G"), dias}, {S("F"), m_fase.faseA1}, {S("DE"), de}, {S("ATE"), ate}});
        };
        restaura(21, 40, 30, 0);
        restaura(41, 60, 20, 1);
    }

private slots:
    void initTestCase()
    {
        PreparaInterfaceTeste();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        m_fase = FaseDiagnosticosVariados::Constroi(C_());
        m_listagem = ListagemDG::Carrega(C_(), m_fase.faseA1, TEnumOrdemDiagnostico::DG1);
        for (const auto& [cdPessoa, nome] : m_listagem.Listas.Responsaveis)
            if (cdPessoa != 2) {
                m_responsavel = cdPessoa;
                break;
            }
        QVERIFY(m_responsavel > 0);
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    // Three items typed on 40 cows; the picture of the popup with them chosen; "Gravar".
    void tresItensQuarentaVacas()
    {
        ServicoMensagensRoteirizado mensagens;
        QList<TDiagnostico> gravados;
        auto tela = Abre(Faixa(21, 60), &gravados);
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        TresItens(*tela, m_responsavel);
        QCOMPARE(tela->Campos.at(1)->currentText(), S("Dias de gestação"));
        QCOMPARE(tela->lblInf->text(), S("MSG177"));
        // The picture with the texts the program carries, as a user reads them.
        HabilitaTextosEmbutidos(true);
        tela->hide();
        tela->show();
        HabilitaTextosEmbutidos(false);
        QVERIFY(tela->lblInf->text().contains(S("\"VALOR\"")));
        tela->grab().save(QDir(Capturas()).filePath(QStringLiteral("alteracao_coletiva_dg.png")));
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QTRY_VERIFY(!tela->Gravando());
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Alteradas(), S("40"));
        QCOMPARE(gravados.size(), 40);
        for (const TDiagnostico& d : gravados) {
            QCOMPARE(d.CdDiagnosticoAtual, 2);
            QCOMPARE(d.DiasGestacao, 30);
            QCOMPARE(d.CdReponsavelDiagnostico, m_responsavel);
        }
        RestauraQuarenta();
    }

    // Cow 201 (inseminated a week later, in B1) would have more days than since her IATF:
    // nothing is written, the popup says so and closes.
    void umaVacaRecusada()
    {
        ServicoMensagensRoteirizado mensagens;
        QList<TDiagnostico> gravados;
        QList<int> numeros = Faixa(21, 59);
        numeros << 201;
        auto tela = Abre(numeros, &gravados);
        TresItens(*tela, m_responsavel);
        const QStringList antes = Rodada1();
        const qint64 gravacoes = RegistrosGravados(C_());
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), (QStringList{S("MSG138"), S("MSG119")}));
        QVERIFY(!tela->Gravacao()->Ocupado());
        QVERIFY(!tela->isVisible());
        QCOMPARE(tela->result(), int(QDialog::Rejected));
        QVERIFY(gravados.isEmpty());
        QCOMPARE(RegistrosGravados(C_()), gravacoes);
        QCOMPARE(Rodada1(), antes);
    }

    // While the write waits for a row another user holds, Escape, closing, "Cancelar",
    // "Voltar" and the header's arrow are refused ("MSG205"); then it ends and closes.
    void naoFechaDuranteGravacao()
    {
        ServicoMensagensRoteirizado mensagens;
        QList<TDiagnostico> gravados;
        auto tela = Abre(Faixa(21, 60), &gravados);
        TresItens(*tela, m_responsavel);
        Conexao& c = C_();
        c.IniciaTransacao();
        c.Executa(S("UPDATE DIAGNOSTICOANIMAL SET OBSERVACAO = 'ocupada' WHERE CDDIAGNOSTICOANIMAL = :C"),
                  {{S("C"), Diagnosticos({40}).first().CdDiagnosticoAnimal}});
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QVERIFY(tela->Gravando());
        QTest::keyClick(tela.get(), Qt::Key_Escape);
        tela->close();
        QTest::mouseClick(tela->btnCancelar, Qt::LeftButton);
        QTest::mouseClick(tela->btnVoltar, Qt::LeftButton);
        emit tela->StatusBar1->voltar();
        QVERIFY(tela->isVisible());
        QVERIFY(tela->fraAguarde->isVisible());
        QCOMPARE(mensagens.Textos(), QStringList(5, S("MSG205")));
        QVERIFY(gravados.isEmpty());
        c.Desfaz();
        QTRY_VERIFY(!tela->Gravando());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Alteradas(), S("40"));
        QCOMPARE(gravados.size(), 40);
        RestauraQuarenta();
    }

    // The database refuses the last cow: every cow rolled back, the failure shown, the
    // popup kept with its choices; once accepted, the same "Gravar" saves all.
    void falhaNaGravacaoMantemPopup()
    {
        ServicoMensagensRoteirizado mensagens;
        QList<TDiagnostico> gravados;
        auto tela = Abre(Faixa(21, 60), &gravados);
        TresItens(*tela, m_responsavel);
        const int ultima = Diagnosticos({60}).first().CdDiagnosticoAnimal;
        Conexao& c = C_();
        c.ExecutaDireto(S("CREATE OR ALTER EXCEPTION E_DG_RECUSADO 'Diagnóstico recusado pelo banco'"));
        c.ExecutaDireto(S("CREATE OR ALTER TRIGGER TESTE_RECUSA_DG FOR DIAGNOSTICOANIMAL BEFORE UPDATE AS "
                          "BEGIN IF (NEW.CDDIAGNOSTICOANIMAL = %1) THEN EXCEPTION E_DG_RECUSADO; END")
                            .arg(ultima));
        const QStringList antes = Rodada1();
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QTRY_VERIFY(!tela->Gravando());
        QVERIFY(tela->isVisible());
        QCOMPARE(mensagens.Avisos().size(), 1);
        QVERIFY(mensagens.Avisos().first().contains(S("E_DG_RECUSADO")));
        QVERIFY(gravados.isEmpty());
        QCOMPARE(Rodada1(), antes);
        QCOMPARE(tela->RetornaEscolhas().DiasGestacao, std::optional<int>(30));
        c.ExecutaDireto(S("DROP TRIGGER TESTE_RECUSA_DG"));
        QTest::mouseClick(tela->btnGravar, Qt::LeftButton);
        QTRY_VERIFY(!tela->Gravando());
        QCOMPARE(tela->result(), int(QDialog::Accepted));
        QCOMPARE(Alteradas(), S("40"));
        RestauraQuarenta();
    }

    // The same item in two choosers: the later one's value; a score of 5,1 is shown with
    // two decimals and refused, the focus kept in its edit.
    void escolhasDoPopup()
    {
        ServicoMensagensRoteirizado mensagens;
        QList<TDiagnostico> gravados;
        auto tela = Abre({21}, &gravados);
        QVERIFY(QTest::qWaitForWindowActive(tela.get()));
        DigitaItem(*tela, "Campo1", S("DG"));
        Escolhe(*tela, "ValorCampo1", 3);
        DigitaItem(*tela, "Campo4", S("DG"));
        Escolhe(*tela, "ValorCampo4", 1);
        QCOMPARE(tela->RetornaEscolhas().CdDiagnostico, std::optional<int>(1));
        DigitaItem(*tela, "Campo2", S("E"));
        auto* escore = Filho<QLineEdit>(*tela, S("ValorCampo2"));
        QVERIFY(escore);
        escore->setFocus();
        QTest::keyClicks(escore, S("5a,1"));
        QCOMPARE(escore->text(), S("5,1"));
        QTest::keyClick(escore, Qt::Key_Tab);
        QCOMPARE(escore->text(), S("5,10"));
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG163")});
        QTRY_VERIFY(escore->hasFocus());
        QCOMPARE(tela->RetornaEscolhas().EscoreAtual, std::optional<double>(5.1));
        // "Cancelar" asks first; No keeps the popup.
        mensagens.Limpa();
        mensagens.RespondeMensagem(TBotaoMensagem::Nao);
        QTest::mouseClick(tela->btnCancelar, Qt::LeftButton);
        QVERIFY(tela->isVisible());
        QCOMPARE(mensagens.Textos(), QStringList{S("MSG1")});
    }

    // On the diagnosis screen: the cows 21 to 60 ticked in the grid, "Alterar linha(s)",
    // the three items in the popup; the rows show the saved values once it has closed.
    void alterarLinhasDaTela()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroDGs tela(C_());
        tela.Prepara(m_fase.faseA1, TEnumOrdemDiagnostico::DG1);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QVERIFY(QTest::qWaitFor([&] { return tela.TelaTotalmenteIniciada(); }, 20000));
        QTableView* grade = tela.gridDados;
        const QAbstractItemModel* m = grade->model();
        const int colNumero = ColunasDG::Indice(C::Numero), colCheck = ColunasDG::Indice(C::Check);
        QList<int> linhasMarcadas;
        for (int r = 0; r < m->rowCount(); ++r) {
            const int n = m->index(r, colNumero).data().toInt();
            if (n < 21 || n > 60)
                continue;
            const QModelIndex i = m->index(r, colCheck);
            grade->scrollTo(i);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
            linhasMarcadas << r;
        }
        QCOMPARE(tela.CheckList.Selecionados(), 40);
        bool conduzido = false;
        QTimer conducao;
        conducao.setInterval(20);
        QObject::connect(&conducao, &QTimer::timeout, [&] {
            auto* popup = qobject_cast<TfrmPopupAlteracaoColetivaDG*>(QApplication::activeModalWidget());
            if (!popup || conduzido)
                return;
            conduzido = true;
            TresItens(*popup, m_responsavel);
            QTest::mouseClick(popup->btnGravar, Qt::LeftButton);
        });
        conducao.start();
        QTest::mouseClick(tela.btnAlterarLinha, Qt::LeftButton);
        conducao.stop();
        QVERIFY(conduzido);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(Alteradas(), S("40"));
        const int colDias = ColunasDG::Indice(C::DiasGestacao);
        for (int r : linhasMarcadas) {
            const TLinhaDG& l = tela.Linhas().Linha(tela.Modelo().IndiceLinha(r));
            QCOMPARE(l.CdDiagnostico, 2);
            QCOMPARE(l.CdResponsavel, m_responsavel);
            QCOMPARE(m->index(r, colDias).data().toString(), S("30"));
        }
        tela.reject();
    }
};

QTEST_MAIN(tst_TfrmPopupAlteracaoColetivaDG)
#include "tst_TfrmPopupAlteracaoColetivaDG.moc"
