// The inclusion line inside the batch editor: a phase reopened, F11, a known cow's number
// typed with her search list, "Implante" ticked, "Próxima": her row is in the database with
// the header's implant product, the grid shows her and the line waits for the next cow.
// Also what the line takes from the cow's row or last movement and from the header, its
// step ticks from the phase's dates, its own field order, the remembered tag switch and its
// width.

#include "batches/ModeloGradeLoteAnimal.h"
#include "batches/TGradeLoteAnimal.h"
#include "batches/TSecaoExpansivel.h"
#include "batches/TfraInclusaoMatriz.h"
#include "batches/TfraPesqAnimais.h"
#include "batches/TfrmCadastroLoteComSemIATF.h"
#include "FaseTeste.h"
#include "core/dataset/FormatoBR.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/forms/FuncoesCombo.h"
#include "core/forms/TFrameComboboxPopup.h"
#include "core/forms/TComboBoxDigitavel.h"
#include "core/forms/TframeData.h"
#include "core/forms/TListaImagens.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Which of the line's eight step ticks are enabled and ticked, as "10010111".
QString Mascara(const TfraInclusaoMatriz& linha, bool marcadas)
{
    QString m;
    for (const QCheckBox* c : linha.chkEtapas)
        m += (marcadas ? c->isChecked() : c->isEnabled()) ? QLatin1Char('1') : QLatin1Char('0');
    return m;
}

} // namespace

class tst_InclusaoNoCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::function<int()> m_fonte;

    Conexao& Banco() { return m_banco->C(); }

    // The editor open on a stored phase, at its own size, with the entry line's section open.
    std::unique_ptr<TfrmCadastroLoteComSemIATF> AbreFase(int lote, int fase)
    {
        auto tela = std::make_unique<TfrmCadastroLoteComSemIATF>();
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela->Prepara(p);
        tela->show();
        if (!QTest::qWaitForWindowActive(tela.get()))
            return nullptr;
        QTest::keyClick(tela.get(), Qt::Key_F11);
        return tela;
    }
    // A batch of its own season with one phase inseminating on `iatf`.
    struct TLoteTeste {
        int estacao = 0, lote = 0, fase = 0;
    };
    TLoteTeste NovoLote(const QString& nome, const QDate& iatf, const QVariantMap& fase = {})
    {
        TLoteTeste t;
        t.estacao = m_banco->Estacao(nome);
        t.lote = m_banco->Lote(t.estacao, nome);
        t.fase = m_banco->Fase(t.lote, 1, iatf, fase);
        return t;
    }
    static QString Capturas()
    {
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        return pasta;
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        CarregaCamposPorManejo();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_ANIMAL"})
            Banco().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }

    void vacaPelaLinhaDeInclusao()
    {
        ServicoMensagensRoteirizado mensagens;
        const int estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(estacao, QStringLiteral("Vacas"));
        // A header that passes its checks: the batch has its sector.
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), QStringLiteral("Retiro")}, {QStringLiteral("CDFAZENDA"), 1}});
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("L"), lote}});
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 5}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("41"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("ORDEM"), 1}});
        for (const char* n : {"512", "1512", "5120"})
            m_banco->Animal(QLatin1String(n), 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});

        TfrmCadastroLoteComSemIATF tela;
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela.Prepara(p);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keyClick(&tela, Qt::Key_F11);
        QVERIFY(tela.expInclusao->Aberta());
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        QVERIFY(linha);
        QVERIFY(tela.expInclusao->isAncestorOf(linha));

        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("512"));
        QVERIFY(linha->fraPesqAnimais1->isVisible());
        QCOMPARE(linha->fraPesqAnimais1->QuantidadeLinhas(), 3);
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao.png")));
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), QStringLiteral("3"));
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        // The phase's cows already carry their implant: the line opened with "IATF" ticked.
        QVERIFY(linha->chkComIA->isChecked());
        linha->chkComIA->setFocus();
        QTest::keyClick(linha->chkComIA, Qt::Key_Space);
        linha->chkEtapas[0]->setFocus();
        QTest::keyClick(linha->chkEtapas[0], Qt::Key_Space);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(QLatin1Char(';'))));
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT LA.ORDEM, LA.CDPRODUTOIMPLANTE, LA.CDTIPOANIMAL FROM "
                                                          "LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                                          "WHERE A.NUMERO = '512' AND LA.CDLOTEITEM = %1").arg(fase)),
                 QStringList{QStringLiteral("2|1|3")});
        QCOMPARE(tela.GradeLoteAnimal->Modelo().rowCount(), 2);
        QCOMPARE(tela.GradeLoteAnimal->lblTotalLinhas->text(), QStringLiteral("Total 2"));
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        QVERIFY(linha->edtNumeroInclusao->hasFocus());
        QVERIFY(!Banco().EmTransacao());

        // While a job runs the line takes nothing.
        tela.IniciaTrabalho();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("1512"));
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        tela.TerminaTrabalho();
    }

    // From the second phase on, a cow already in another batch of the season is shown with
    // that batch and phase; the user's choice decides where her row goes.
    void vacaEmOutroLoteDaEstacao_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("linhasNestaFase");
        QTest::addColumn<int>("linhasNaOrigem");
        QTest::newRow("acrescentar ao lote atual") << QStringLiteral("771") << int(obcOpcao3) << 1 << 1;
        QTest::newRow("lote de origem") << QStringLiteral("772") << int(obcOpcao1) << 0 << 1;
        QTest::newRow("cancelado") << QStringLiteral("773") << int(obcNenhum) << 0 << 1;
    }
    void vacaEmOutroLoteDaEstacao()
    {
        QFETCH(QString, numero);
        QFETCH(int, opcao);
        QFETCH(int, linhasNestaFase);
        QFETCH(int, linhasNaOrigem);
        ServicoMensagensRoteirizado mensagens;
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const int estacao = m_banco->Estacao(tag);
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), tag}, {QStringLiteral("CDFAZENDA"), 1}});
        const int origem = m_banco->Lote(estacao, QStringLiteral("Origem"));
        const int faseOrigem = m_banco->Fase(origem, 1, QDate(2024, 3, 1));
        const int vaca = m_banco->Animal(numero, 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        m_banco->Linha(faseOrigem, vaca, {{QStringLiteral("CDTIPOANIMAL"), 3}, {QStringLiteral("CDSITUACAOANIMAL"), 2}});
        const int lote = m_banco->Lote(estacao, QStringLiteral("Atual"));
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDESTACAO = :E"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("E"), estacao}});
        m_banco->Fase(lote, 1, QDate(2024, 3, 5));
        const int fase = m_banco->Fase(lote, 2, QDate(2024, 4, 11));

        TfrmCadastroLoteComSemIATF tela;
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela.Prepara(p);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keyClick(&tela, Qt::Key_F11);
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, numero);
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        mensagens.Limpa();
        mensagens.RespondeBotoes(TEnumOpcoesBotaoCustomizado(opcao));
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Exibidas().size(), 1);
        const QString texto = mensagens.Exibidas().first().texto;
        QVERIFY2(texto.contains(QStringLiteral("Origem")), qPrintable(texto));
        QCOMPARE(mensagens.Exibidas().first().titulos.value(0), QStringLiteral("Selecionar lote de origem"));
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDANIMAL = %1 AND CDLOTEITEM = %2");
        QCOMPARE(LinhasDaConsulta(Banco(), conta.arg(vaca).arg(fase)), QStringList{QString::number(linhasNestaFase)});
        QCOMPARE(LinhasDaConsulta(Banco(), conta.arg(vaca).arg(faseOrigem)), QStringList{QString::number(linhasNaOrigem)});
        // Written elsewhere, or left: the line is ready for the next cow only when she went somewhere.
        QCOMPARE(linha->edtNumeroInclusao->text().isEmpty(), opcao != int(obcNenhum));
        QVERIFY(!Banco().EmTransacao());
    }

    // A known cow typed into the line: her row in this phase gives her score, cull tick,
    // birth-date kind, cyclicity and observation; a cow not in the phase takes the score
    // and observation of her last movement of the season up to the phase's IATF date.
    void matrizCarregadaNaLinha_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("escore");
        QTest::addColumn<QString>("observacao");
        QTest::addColumn<bool>("refugo");
        QTest::addColumn<int>("tipoNascimento");  // 0 "Inf.", 1 "Est.", -1 none
        QTest::addColumn<int>("ciclicidade");
        QTest::addColumn<QString>("reprodutor");  // with "IATF" ticked; the header has none
        QTest::newRow("na fase") << "fase" << "3,5" << "Manca" << true << 1 << 1 << "1";
        QTest::newRow("fora da fase, último movimento") << "movimento" << "2,75" << "Vazia no toque" << false << -1 << -1 << "";
        QTest::newRow("fora da fase, movimento sem escore") << "semescore" << "" << "Sem escore" << false << -1 << -1 << "";
        QTest::newRow("sem movimento") << "nenhum" << "" << "" << false << -1 << -1 << "";
    }
    void matrizCarregadaNaLinha()
    {
        QFETCH(QString, caso);
        QFETCH(QString, escore);
        QFETCH(QString, observacao);
        QFETCH(bool, refugo);
        QFETCH(int, tipoNascimento);
        QFETCH(int, ciclicidade);
        QFETCH(QString, reprodutor);
        ServicoMensagensRoteirizado mensagens;
        const QDate iatf(2024, 6, 20);
        const TLoteTeste t = NovoLote(S("Carga ") + caso, iatf);
        const int vaca = m_banco->Animal(S("C") + caso, 3, {{S("CDCOMPOSICAORACIAL"), 1}});
        const auto outraFase = [&](const QDate& data, const QVariantMap& linha) {
            const int lote = m_banco->Lote(t.estacao, S("Outro ") + data.toString(Qt::ISODate));
            m_banco->Linha(m_banco->Fase(lote, 1, data), vaca, linha);
        };
        // A movement after this phase's IATF never counts.
        outraFase(iatf.addDays(5), {{S("ESCORE"), 4.5}, {S("OBSERVACAO"), S("Depois")}});
        if (caso == S("fase")) {
            outraFase(iatf.addDays(-30), {{S("ESCORE"), 2.0}, {S("OBSERVACAO"), S("Antes")}});
            m_banco->Linha(t.fase, vaca,
                           {{S("ESCORE"), 3.5}, {S("VACAREFUGO"), 1}, {S("TIPONASCIMENTO"), S("E")},
                            {S("CICLICIDADE"), S("N")}, {S("OBSERVACAO"), S("Manca")}, {S("CDTIPOANIMAL"), 3},
                            {S("CDSITUACAOANIMAL"), 2}, {S("CDREPRODUTORIATF"), 1}, {S("CDPARTIDASEMENIATF"), 44}});
        } else if (caso == S("movimento")) {
            outraFase(iatf.addDays(-60), {{S("ESCORE"), 1.5}, {S("OBSERVACAO"), S("Mais antigo")}});
            outraFase(iatf.addDays(-30), {{S("ESCORE"), 2.75}, {S("OBSERVACAO"), S("Vazia no toque")}});
        } else if (caso == S("semescore")) {
            outraFase(iatf.addDays(-30), {{S("OBSERVACAO"), S("Sem escore")}});
        }

        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        TfraInclusaoMatriz* linha = tela->fraInclusaoMatriz;
        linha->chkComIA->setFocus();
        QTest::keyClick(linha->chkComIA, Qt::Key_Space);
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, S("C") + caso);
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), S("3"));
        QCOMPARE(linha->edtEscoreInclusao->text(), escore);
        QCOMPARE(linha->edtObservacaoInclusao->text(), observacao);
        QCOMPARE(linha->chkRefugo->isChecked(), refugo);
        QCOMPARE(linha->rbInformadoInclusao->isChecked(), tipoNascimento == 0);
        QCOMPARE(linha->rbEstimadoInclusao->isChecked(), tipoNascimento == 1);
        QCOMPARE(linha->cbbCiclicidadeInclusao->currentIndex(), ciclicidade);
        QCOMPARE(RetornaChaveCombo(*linha->cbReprodutorInclusao), reprodutor);
        QCOMPARE(RetornaChaveCombo(*linha->cbPartidaInclusao), reprodutor.isEmpty() ? QString() : S("44"));
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The line refilled from the header (what is done after each cow once the user chose
    // to carry the header's values on), by key where the lists are sorted differently; a
    // step unticked in the line clears its values.
    void linhaRecebePadraoDoCabecalho()
    {
        ServicoMensagensRoteirizado mensagens;
        FaseTeste::PreparaCadastros(*m_banco);
        const QDate iatf(2024, 8, 10);
        const TLoteTeste t = NovoLote(S("Padrão"), iatf,
                                      {{S("CDTIPOANIMAL"), 4}, {S("CDSITUACAOANIMAL"), 2}, {S("TIPONASCIMENTO"), S("E")},
                                       {S("CICLICIDADE"), S("NI")}, {S("DTNASCIMENTO"), QDate(2020, 1, 5)},
                                       {S("DTULTIMOPARTO"), QDate(2023, 10, 1)}, {S("STATUSIMPLANTERETIRADA"), S("PA")},
                                       {S("CDREPRODUTORIATF"), 1}, {S("CDPARTIDASEMENIATF"), 44},
                                       {S("CDINSEMINADORIATF"), 10}, {S("CDTECNICOIATF"), 14},
                                       {S("SUPLEMENTOP4"), 1}, {S("CIO48H"), 1}, {S("TEMPERATURARETALIATF"), 38.5},
                                       {S("DTIMPLANTEPRECOCE"), iatf.addDays(12)}, {S("USOIMPLANTEPRECOCE"), S("3")}});
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        TfraInclusaoMatriz* l = tela->fraInclusaoMatriz;
        QCOMPARE(RetornaChaveCombo(*l->cbCategoriaInclusao), S("4"));  // at opening
        QCOMPARE(RetornaChaveCombo(*l->cbSituacaoInclusao), S("2"));
        QCOMPARE(l->edtTemperaturaInclusao->text(), S("38,5"));
        // The removal is dated and ticked; "IATF" and the early implant are only enabled.
        QVERIFY(l->chkEtapas[5]->isChecked());
        for (int etapa : {6, 7}) {
            QVERIFY(l->chkEtapas[size_t(etapa)]->isEnabled());
            QVERIFY(!l->chkEtapas[size_t(etapa)]->isChecked());
            l->chkEtapas[size_t(etapa)]->setFocus();
            QTest::keyClick(l->chkEtapas[size_t(etapa)], Qt::Key_Space);
        }
        // Ticking a step takes the header's values of that step.
        QVERIFY(l->rbPerdaInclusao->isChecked());
        QCOMPARE(RetornaChaveCombo(*l->cbReprodutorInclusao), S("1"));
        QCOMPARE(RetornaChaveCombo(*l->cbPartidaInclusao), S("44"));
        QCOMPARE(l->cbbUsoImplanteImplantePrecoceInclusao->currentText(), S("3"));

        // The user changes the line; the refill brings the header's values back.
        QVERIFY(SelecionaChaveCombo(*l->cbCategoriaInclusao, S("2")));
        l->cbComposicaoInclusao->setCurrentIndex(-1);
        l->cbbCiclicidadeInclusao->setCurrentIndex(0);
        l->SelecionaTipoNascimento(0);
        l->frameDtNascInclusao->edtData->clear();
        l->SelecionaStatusRetirada(0);
        l->cbReprodutorInclusao->setCurrentIndex(-1);
        l->cbInseminadorInclusao->setCurrentIndex(-1);
        l->chkDetalhesIatf[3]->setChecked(false);
        l->cbbUsoImplanteImplantePrecoceInclusao->setCurrentIndex(0);
        tela->AtualizaPadraoInclusao();
        QCOMPARE(RetornaChaveCombo(*l->cbCategoriaInclusao), S("4"));
        QCOMPARE(RetornaChaveCombo(*l->cbSituacaoInclusao), S("2"));
        QCOMPARE(RetornaChaveCombo(*l->cbComposicaoInclusao), S("1"));
        QCOMPARE(l->cbbCiclicidadeInclusao->currentText(), S("N/I"));
        QVERIFY(l->rbEstimadoInclusao->isChecked());
        QVERIFY(!l->rbInformadoInclusao->isChecked());
        QCOMPARE(l->frameDtNascInclusao->edtData->text(), S("05/01/2020"));
        QCOMPARE(l->frameDtUltPartoInclusao->edtData->text(), S("01/10/2023"));
        QVERIFY(l->rbPerdaInclusao->isChecked());
        QVERIFY(!l->rbNormalInclusao->isChecked());
        QCOMPARE(RetornaChaveCombo(*l->cbReprodutorInclusao), S("1"));
        QCOMPARE(RetornaChaveCombo(*l->cbPartidaInclusao), S("44"));
        QCOMPARE(RetornaChaveCombo(*l->cbInseminadorInclusao), S("10"));
        QCOMPARE(RetornaChaveCombo(*l->cbTecnicoInclusao), S("14"));
        QVERIFY(l->chkDetalhesIatf[3]->isChecked());   // P4
        QVERIFY(l->chkDetalhesIatf[6]->isChecked());   // heat at 48 h
        QVERIFY(!l->chkDetalhesIatf[0]->isChecked());  // thawer
        QCOMPARE(l->frameDtImplantePrecoceInclusao->edtData->text(), FormatoBR::Data(iatf.addDays(12)));
        QCOMPARE(l->cbbUsoImplanteImplantePrecoceInclusao->currentText(), S("3"));

        // The header's removal status is followed while "Retirada" is ticked in the line.
        tela->rbNaoRetirada->setChecked(true);
        QVERIFY(l->rbNaoRetiradaInclusao->isChecked());
        // Unticked steps lose their values.
        for (int etapa : {5, 6, 7}) {
            l->chkEtapas[size_t(etapa)]->setFocus();
            QTest::keyClick(l->chkEtapas[size_t(etapa)], Qt::Key_Space);
        }
        QCOMPARE(l->StatusRetiradaSelecionado(), -1);
        QCOMPARE(l->cbReprodutorInclusao->currentIndex(), -1);
        QVERIFY(!l->chkDetalhesIatf[3]->isChecked());
        QVERIFY(l->edtTemperaturaInclusao->text().isEmpty());
        QVERIFY(l->frameDtImplantePrecoceInclusao->edtData->text().trimmed().remove(QLatin1Char('/')).isEmpty());
        QCOMPARE(l->cbbUsoImplanteImplantePrecoceInclusao->currentIndex(), -1);
        tela->rbNormalRetirada->setChecked(true);
        QCOMPARE(l->StatusRetiradaSelecionado(), -1);
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The step ticks when the editor opens: each step with a date is enabled and ticked,
    // "IATF" and "Imp. prec." only enabled; when the phase's cows already carry an implant,
    // only "IATF" is ticked. A date set or cleared later does the same for its step.
    void etapasPelasDatasDaFase_data()
    {
        QTest::addColumn<bool>("comImplante");
        QTest::addColumn<QString>("habilitadas");
        QTest::addColumn<QString>("marcadas");
        // Implant, luteolysis 1 and 2, EDFF, EOV, removal, IATF, early implant.
        QTest::newRow("linhas sem implante") << false << "11000111" << "11000100";
        QTest::newRow("linhas com implante") << true << "11000111" << "00000010";
    }
    void etapasPelasDatasDaFase()
    {
        QFETCH(bool, comImplante);
        QFETCH(QString, habilitadas);
        QFETCH(QString, marcadas);
        ServicoMensagensRoteirizado mensagens;
        const QDate iatf(2024, 9, 15);
        const TLoteTeste t = NovoLote(S("Etapas ") + QString::fromLatin1(QTest::currentDataTag()), iatf,
                                      {{S("DTLUTEOLISE1"), iatf.addDays(-8)}, {S("DTIMPLANTEPRECOCE"), iatf.addDays(14)}});
        m_banco->Linha(t.fase, m_banco->Animal(S("E%1").arg(t.fase)),
                       comImplante ? QVariantMap{{S("CDPRODUTOIMPLANTE"), 1}} : QVariantMap{});
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        const TfraInclusaoMatriz& l = *tela->fraInclusaoMatriz;
        QCOMPARE(Mascara(l, false), habilitadas);
        QCOMPARE(Mascara(l, true), marcadas);

        // Luteolysis 2 typed into the header, then cleared; a new IATF date unticks "IATF".
        QLineEdit* lut2 = tela->framesData[size_t(TEnumTipoManejo::tmLuteolise2)]->edtData;
        lut2->setFocus();
        QTest::keyClicks(lut2, FormatoBR::Data(iatf.addDays(-4)));
        QVERIFY(l.chkEtapas[2]->isEnabled());
        QVERIFY(l.chkEtapas[2]->isChecked());
        lut2->selectAll();
        QTest::keyClick(lut2, Qt::Key_Delete);
        QVERIFY(!l.chkEtapas[2]->isEnabled());
        QVERIFY(!l.chkEtapas[2]->isChecked());
        l.chkComIA->setChecked(true);
        QLineEdit* dataIatf = tela->framesData[size_t(TEnumTipoManejo::tmIatf)]->edtData;
        dataIatf->setText(FormatoBR::Data(iatf.addDays(1)));
        QVERIFY(l.chkComIA->isEnabled());
        QVERIFY(!l.chkComIA->isChecked());
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The line's own field order: Tab from the number goes to the score (to the tag while
    // the tag field is on), then bull, semen batch, inseminator and "Próxima", then around
    // the other fields back to "Próxima", skipping what is disabled; Shift+Tab goes back.
    void ordemDosCamposDaLinha()
    {
        ServicoMensagensRoteirizado mensagens;
        FaseTeste::PreparaCadastros(*m_banco);
        const TLoteTeste t = NovoLote(S("Ordem"), QDate(2024, 10, 1));
        m_banco->Linha(t.fase, m_banco->Animal(S("O1")), {{S("CDPRODUTOIMPLANTE"), 1}});
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        TfraInclusaoMatriz* l = tela->fraInclusaoMatriz;
        QVERIFY(l->chkComIA->isChecked());
        QVERIFY(!l->chkHabilitaIdEletronica->isChecked());
        const QList<QWidget*> esperados{
            l->edtEscoreInclusao, l->cbReprodutorInclusao, l->cbPartidaInclusao, l->cbInseminadorInclusao,
            l->btnProxima, l->cbComposicaoInclusao, l->frameDtNascInclusao->edtData, l->rbEstimadoInclusao,
            l->rbInformadoInclusao, l->cbCategoriaInclusao, l->cbSituacaoInclusao, l->frameDtUltPartoInclusao->edtData,
            l->chkRefugo, l->cbbCiclicidadeInclusao, l->rbNormalInclusao, l->rbPerdaInclusao, l->rbNaoRetiradaInclusao,
            l->rbDesconhecidoInclusao, l->cbTecnicoInclusao, l->edtObservacaoInclusao, l->chkDetalhesIatf[0],
            l->chkDetalhesIatf[1], l->chkDetalhesIatf[2], l->chkDetalhesIatf[4], l->chkDetalhesIatf[3],
            l->edtTemperaturaInclusao, l->chkDetalhesIatf[7], l->chkDetalhesIatf[5], l->chkDetalhesIatf[6],
            // the early implant's use is disabled without its step
            l->btnProxima, l->cbComposicaoInclusao};
        const auto nome = [](const QWidget* w) {
            return w ? (w->parentWidget() && qobject_cast<TframeData*>(w->parentWidget())
                            ? w->parentWidget()->objectName() + S(".") + w->objectName()
                            : w->objectName())
                     : S("(nenhum)");
        };
        l->edtNumeroInclusao->setFocus();
        for (QWidget* esperado : esperados) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(nome(QApplication::focusWidget()), nome(esperado));
        }
        // Back from "Próxima" to the last enabled field before it.
        l->btnProxima->setFocus();
        QTest::keyClick(l->btnProxima, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->chkDetalhesIatf[6]));
        // Enter moves on in a field, not in the number.
        l->edtEscoreInclusao->setFocus();
        QTest::keyClick(l->edtEscoreInclusao, Qt::Key_Return);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->cbReprodutorInclusao));
        // Without "IATF" the quick path goes from the score straight to "Próxima".
        l->chkComIA->setChecked(false);
        l->edtEscoreInclusao->setFocus();
        QTest::keyClick(l->edtEscoreInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->btnProxima));
        // The tag switch on: the number goes to the tag, the tag to the score.
        l->chkHabilitaIdEletronica->setChecked(true);
        l->edtNumeroInclusao->setFocus();
        QTest::keyClick(l->edtNumeroInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->edtIdEletronicoInclusao));
        QTest::keyClick(l->edtIdEletronicoInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->edtEscoreInclusao));
        l->chkHabilitaIdEletronica->setChecked(false);
        l->edtNumeroInclusao->setFocus();
        QTest::keyClick(l->edtNumeroInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->edtEscoreInclusao));
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The tag switch is remembered for the screen and the farm: reopening the editor gives
    // it back, on and then off.
    void chaveIdEletronicaLembrada()
    {
        ServicoMensagensRoteirizado mensagens;
        const TLoteTeste t = NovoLote(S("Chave"), QDate(2024, 10, 8));
        for (bool ligada : {true, false}) {
            {
                auto tela = AbreFase(t.lote, t.fase);
                QVERIFY(tela);
                QCheckBox* chave = tela->fraInclusaoMatriz->chkHabilitaIdEletronica;
                QCOMPARE(chave->isChecked(), !ligada);
                QTest::mouseClick(chave, Qt::LeftButton, {}, QPoint(6, chave->height() / 2));
                QCOMPARE(chave->isChecked(), ligada);
                QCOMPARE(tela->fraInclusaoMatriz->edtIdEletronicoInclusao->isEnabled(), ligada);
            }
            auto tela = AbreFase(t.lote, t.fase);
            QVERIFY(tela);
            QCOMPARE(tela->fraInclusaoMatriz->chkHabilitaIdEletronica->isChecked(), ligada);
            QCOMPARE(tela->fraInclusaoMatriz->edtIdEletronicoInclusao->isEnabled(), ligada);
            QVERIFY(!tela->fraInclusaoMatriz->fraPesqAnimais1->isVisible());
        }
        QCOMPARE(LinhasDaConsulta(Banco(), S("SELECT C.VALORDEFAULT FROM FORMDEFAULTCAMPOS C JOIN FORMDEFAULT F ON "
                                             "F.CDFORMDEFAULT = C.CDFORMDEFAULT WHERE UPPER(C.NOMECAMPO) = "
                                             "'CHKHABILITAIDELETRONICA'")),
                 QStringList{S("0")});
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // At the editor's own width the F11 section needs no sideways scrolling.
    void linhaCabeNaLargura()
    {
        const TLoteTeste t = NovoLote(S("Largura"), QDate(2024, 10, 15));
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        QCOMPARE(tela->width(), 1015);
        tela->fraInclusaoMatriz->chkComIA->setChecked(true);
        tela->fraInclusaoMatriz->chkEtapas[7]->setChecked(true);
        QApplication::processEvents();
        auto* rolagem = tela->findChild<QScrollArea*>(S("scrPrincipal"));
        QVERIFY(rolagem);
        tela->grab().save(QDir(Capturas()).filePath(S("lote_linha_inclusao_largura.png")));
        QCOMPARE(rolagem->horizontalScrollBar()->maximum(), 0);
        const QRect area = rolagem->viewport()->rect();
        for (QWidget* w : {static_cast<QWidget*>(tela->fraInclusaoMatriz->rbDesconhecidoInclusao),
                           static_cast<QWidget*>(tela->fraInclusaoMatriz->frameDtImplantePrecoceInclusao),
                           static_cast<QWidget*>(tela->fraInclusaoMatriz->btnProxima)}) {
            const QRect r(w->mapTo(rolagem->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(r.right() <= area.right(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(tst_InclusaoNoCadastroLote)
#include "tst_InclusaoNoCadastroLote.moc"
