// The batch editor's actions on the ticked cows of a phase and on one cow row, driven as a
// user does on a synthetic phase: steps recorded through the step popup, the collective
// change, the single cow-row editor opened from the grid, the animal summary; after each
// the grid shows what the database holds and the ticks stay on the same rows.

#include "gui/controls/AparenciaPrograma.h"
#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/popups/TGravacaoSegundoPlano.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "batches/popups/TfrmPopupAlteracaoColetivaLote.h"
#include "batches/popups/TfrmPopupExecutaManejos.h"
#include "batches/popups/TfrmPopupLoteAnimal.h"
#include "batches/popups/TfrmSelecaoFasesLote.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "gui/services/RegistroTelas.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/EditorLoteTeste.h"
#include "support/DialogosRoteirizados.h"
#include "support/FazendaSintetica.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/DigitacaoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using C = TEnumCampoIatf;
using M = TEnumTipoManejo;

namespace {

// Stands in for the animal summary of the registers: notes what it was asked to show.
class ResumoAnimalFalso : public QWidget {
    Q_OBJECT
public:
    static inline QList<QPair<int, int>> Pedidos;
    Q_INVOKABLE void MostraResumo(int cdEstacao, int cdAnimal) { Pedidos.append({cdEstacao, cdAnimal}); }
};

int Conta(Conexao& c, const QString& condicao)
{
    return ConsultaValor(c, QStringLiteral("LOTEANIMAL"), QStringLiteral("COUNT(*)"), condicao).toInt();
}

// Runs `passo` on the modal dialog of class T once it is up (the click that opens it
// returns only when it has closed).
template <class T>
void NoPopup(QObject* contexto, std::function<void(T&)> passo, bool* visto)
{
    *visto = false;
    auto* espera = new QTimer(contexto);
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, contexto, [espera, passo, visto] {
        auto* popup = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!popup)
            return;
        espera->stop();
        espera->deleteLater();
        *visto = true;
        passo(*popup);
    });
    espera->start();
}

// The persons' register as a "+" opens it: it stores person 77, inseminator and technician.
class CadastroPessoaFalso : public QWidget, public IInterfacePopupCadastro {
public:
    TPopupInclusao AbrePopup(const TPopupInclusao&) override
    {
        Conexao& c = *ConexaoFazenda;
        c.Executa(QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (77, 'Nova pessoa', 1)"));
        for (int perfil : {4, 5})
            c.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:C, 77, :P)"),
                      {{QStringLiteral("C"), 770 + perfil}, {QStringLiteral("P"), perfil}});
        TPopupInclusao r;
        r.ChaveValor = TChaveValor{QStringLiteral("77"), QStringLiteral("Nova pessoa")};
        return r;
    }
};

QString Capturas()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace

class tst_AcoesGradeCadastroLote : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::function<int()> m_fonte;
    FazendaSintetica::TResumo m_fazenda;
    std::unique_ptr<TfrmCadastroLoteComSemIATF> m_tela;

    Conexao& Banco() { return m_banco->C(); }
    int Fase() const { return m_fazenda.fases.first(); }
    TGradeLoteAnimal& Grade() { return *m_tela->Grade(); }

    // Ticks the first `quantas` rows of the grid with the space bar on their tick cells.
    void MarcaLinhas(int quantas)
    {
        TVisaoGradeLoteAnimal* esquerda = Grade().VisaoEsquerda();
        esquerda->setFocus();
        for (int linha = 0; linha < quantas; ++linha) {
            const QModelIndex marca = Grade().Modelo().index(linha, 0);
            esquerda->setCurrentIndex(marca);
            esquerda->scrollTo(marca);
            QTest::keyClick(esquerda, Qt::Key_Space);
        }
    }
    TListaChaves ChavesDasLinhas(int primeira, int quantas)
    {
        TListaChaves chaves;
        for (int linha = primeira; linha < primeira + quantas; ++linha)
            chaves.append(Grade().Modelo().Linha(linha).CodigoLoteAnimal.toLongLong());
        return chaves;
    }
    QString Em(const TListaChaves& chaves) { return QStringLiteral("CDLOTEANIMAL IN (%1)").arg(TextoListaChaves(chaves)); }

    // A double click on the row's number in the row header.
    void DuploCliqueNoNumeroDaLinha(int linha)
    {
        QHeaderView* linhas = Grade().VisaoEsquerda()->verticalHeader();
        Grade().VisaoEsquerda()->scrollTo(Grade().Modelo().index(linha, 1));
        const QPoint ponto(linhas->width() / 2, linhas->sectionViewportPosition(linha) + linhas->sectionSize(linha) / 2);
        QTest::mouseDClick(linhas->viewport(), Qt::LeftButton, {}, ponto);
    }

    // The ticks of the grid, by key.
    QSet<qint64> Marcadas()
    {
        const TListaChaves chaves = Grade().ChavesMarcadas();
        return {chaves.begin(), chaves.end()};
    }

private slots:
    void initTestCase()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        CarregaCamposPorManejo();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        RegistraClasseTelaTeste(QStringLiteral("TfrmResumoAnimal"), [] { return new ResumoAnimalFalso; });
    }
    void cleanupTestCase() { DefineFonteFazendaAtiva(m_fonte); }

    void init()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        Conexao& c = Banco();
        // The products of the synthetic phase by kind: implant 1, luteolysis 3 and 5,
        // ovulation stimulus 4 and 7.
        c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 0, ESTROGENIO = 0, LUTEOLISE = 0, DESENVFOLICULAR = 0, "
                                 "ESTIMULOOVULATORIO = 0"));
        c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
        c.Executa(QStringLiteral("UPDATE PRODUTO SET LUTEOLISE = 1 WHERE CDPRODUTO IN (3, 5)"));
        c.Executa(QStringLiteral("UPDATE PRODUTO SET ESTIMULOOVULATORIO = 1 WHERE CDPRODUTO IN (4, 7)"));
        c.Executa(QStringLiteral("UPDATE PARTIDASEMEN SET ATIVA = 1"));
        FazendaSintetica::TParametros p;
        p.animais = 60;
        p.lotes = 1;
        p.fasesPorLote = 1;
        p.vacasPorFase = 50;
        p.comDiagnosticos = false;
        m_fazenda = FazendaSintetica::Constroi(c, p);
        // The farm's field catalogue as shipped: bull, semen batch and inseminator mandatory.
        CarregaMapaCamposObrigatorios(c);
        // Each cow's semen batch is one of her bull's, as the row editor checks at every save.
        c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET CDREPRODUTORIATF = 1, CDPARTIDASEMENIATF = 44"));

        m_tela = std::make_unique<TfrmCadastroLoteComSemIATF>(Banco());
        TPopupLoteComSemIATFParametros abertura;
        abertura.Edicao = true;
        abertura.Cdlote = m_fazenda.lotes.first();
        abertura.Cdloteitem = Fase();
        m_tela->Prepara(abertura);
        m_tela->resize(1366, 900);
        m_tela->show();
        QVERIFY(QTest::qWaitForWindowActive(m_tela.get()));
        m_tela->AjustaSecoes(Secao(*m_tela, "expInclusao"), Secao(*m_tela, "expDados"), nullptr);
        QCOMPARE(Grade().Modelo().rowCount(), 50);
    }
    void cleanup()
    {
        m_tela.reset();
        LiberaMapaCamposObrigatorios();
        m_banco.reset();
    }

    // Two steps recorded on 40 ticked cows through the step popup: every ticked row changed,
    // the other ten not; the grid shows the new values and keeps the ticks.
    void duasEtapasEmQuarentaVacas()
    {
        ServicoMensagensRoteirizado mensagens;
        MarcaLinhas(40);
        const TListaChaves marcadas = ChavesDasLinhas(0, 40);
        const TListaChaves outras = ChavesDasLinhas(40, 10);
        QCOMPARE(Marcadas(), QSet<qint64>(marcadas.begin(), marcadas.end()));

        struct TEtapa {
            M manejo;
            const char* produto;
            const char* dose;
            const char* condicao;
        };
        const TEtapa etapas[] = {
            {M::tmLuteolise1, "5", "3,25", "CDPRODUTOLUTEOLISE1 = 5 AND DOSELUTEOLISE1 = 3.25"},
            {M::tmEOV, "7", "1,5", "CDPRODUTOESTIMULOOVULATORIO = 7 AND DOSEESTIMULOOVULATORIO = 1.5"},
        };
        for (const TEtapa& etapa : etapas) {
            mensagens.Limpa();
            mensagens.RespondeMensagem(TBotaoMensagem::Sim);
            bool visto = false;
            NoPopup<TfrmPopupExecutaManejos>(this, [&](TfrmPopupExecutaManejos& popup) {
                popup.DefineIntervaloDisparo(0);
                popup.cbbManejoSelecionado->setCurrentIndex(int(etapa.manejo));
                const bool luteolise = etapa.manejo == M::tmLuteolise1;
                SelecionaChaveCombo(luteolise ? *popup.cbProdutoLuteolise1 : *popup.cbProdutoEstimuloOvu,
                                    QLatin1String(etapa.produto));
                Digita(luteolise ? popup.edtDoseLuteolise1 : popup.edtDoseEstimuloOvu, QLatin1String(etapa.dose));
                if (luteolise)
                    popup.grab().save(Capturas() + QStringLiteral("/cadastro_lote_executa_manejo.png"));
                QTest::mouseClick(popup.btnExecutaManejo, Qt::LeftButton);
            }, &visto);
            QTest::mouseClick(Controle<QPushButton>(*m_tela, "btnExecutaManejoSelec"), Qt::LeftButton);
            QVERIFY(visto);
            QVERIFY2(mensagens.Textos().contains(QStringLiteral("MSG180")), qPrintable(mensagens.Textos().join('|')));
            QCOMPARE(Conta(Banco(), Em(marcadas) + QStringLiteral(" AND ") + QLatin1String(etapa.condicao)), 40);
            QCOMPARE(Conta(Banco(), Em(outras) + QStringLiteral(" AND ") + QLatin1String(etapa.condicao)), 0);
            // The grid reloaded: same rows, same ticks, the values just written.
            QCOMPARE(Grade().Modelo().rowCount(), 50);
            QCOMPARE(Marcadas(), QSet<qint64>(marcadas.begin(), marcadas.end()));
            const TMotorGradeLoteAnimal& motor = Grade().Motor();
            const TDadoIatf& primeira = motor.Linha(motor.IndiceLinhaPorChave(QString::number(marcadas.first())));
            QCOMPARE(primeira.Valor(luteoliseOuEov(etapa.manejo)), QLatin1String(etapa.produto));
        }
        QVERIFY(!Banco().EmTransacao());
        QVERIFY(m_tela->isVisible());
        // Every cow has a bull: no model may move the dates any more; no early implant yet.
        QVERIFY(!Controle<TFrameComboboxPopup>(*m_tela, "frameModeloDG")->isEnabled());
        QVERIFY(m_tela->findChild<QGroupBox*>(QStringLiteral("grbImplantePrecoce"))->isEnabled());
    }

    // A person registered with a "+" of the step popup and given to the ticked cows: once the
    // popup closes the grid shows her name on those rows and offers her on the others.
    void pessoaIncluidaNoPopupChegaAGrade()
    {
        ServicoMensagensRoteirizado mensagens;
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        RegistraClasseTela(QStringLiteral("TfrmCadastroPessoa"), [] { return new CadastroPessoaFalso; });
        MarcaLinhas(3);
        const TListaChaves marcadas = ChavesDasLinhas(0, 3);
        const QString inseminadorCabecalho = RetornaChaveCombo(*Controle<TFrameComboboxPopup>(*m_tela, "frameInseminadorIATF")->ComboEditavel);
        bool visto = false;
        NoPopup<TfrmPopupExecutaManejos>(this, [&](TfrmPopupExecutaManejos& popup) {
            popup.DefineIntervaloDisparo(0);
            popup.cbbManejoSelecionado->setCurrentIndex(int(M::tmIatf));
            SelecionaChaveCombo(*popup.frameReprodutorIATF->ComboEditavel, QStringLiteral("1"));
            SelecionaChaveCombo(*popup.framePartidaIATF->ComboEditavel, QStringLiteral("44"));
            QTest::mouseClick(popup.frameInseminadorIATF->btnIncluirCombo, Qt::LeftButton);
            QCOMPARE(RetornaChaveCombo(*popup.frameInseminadorIATF->ComboEditavel), QStringLiteral("77"));
            QTest::mouseClick(popup.btnExecutaManejo, Qt::LeftButton);
        }, &visto);
        QTest::mouseClick(Controle<QPushButton>(*m_tela, "btnExecutaManejoSelec"), Qt::LeftButton);
        QVERIFY(visto);
        QCOMPARE(Conta(Banco(), Em(marcadas) + QStringLiteral(" AND CDINSEMINADORIATF = 77")), 3);
        auto& modelo = Grade().Modelo();
        const int coluna = TModeloGradeLoteAnimal::ColunaDoCampo(C::InseminadorIATF);
        for (int linha = 0; linha < 3; ++linha)
            QCOMPARE(modelo.index(linha, coluna).data().toString(), QStringLiteral("Nova pessoa"));
        TVisaoGradeLoteAnimal* direita = Grade().VisaoDireita();
        direita->VaiPara(10, coluna);
        auto* combo = direita->findChild<QComboBox*>(QStringLiteral("cbInseminador"));
        QVERIFY(combo);
        QVERIFY(combo->findData(QStringLiteral("77")) >= 0);
        QTest::keyClick(combo, Qt::Key_Escape);
        // The header's person lists offer her too, keeping what they had chosen.
        QVERIFY(Controle<TFrameComboboxPopup>(*m_tela, "frameTecnicoIATF")->ComboEditavel->findData(QStringLiteral("77")) >= 0);
        QCOMPARE(RetornaChaveCombo(*Controle<TFrameComboboxPopup>(*m_tela, "frameInseminadorIATF")->ComboEditavel), inseminadorCabecalho);
    }

    // "Limpar manejo p/ selecionadas": the step choice offers the phase's steps, none ticked;
    // the one step ticked is erased from the ticked cows only.
    void limpaEtapaDasMarcadas()
    {
        ServicoMensagensRoteirizado mensagens;
        MarcaLinhas(20);
        const TListaChaves marcadas = ChavesDasLinhas(0, 20);
        QStringList oferecidos, marcadasAoAbrir;
        bool visto = false;
        NoPopup<TfrmSelecaoFasesLote>(this, [&](TfrmSelecaoFasesLote& escolha) {
            for (QCheckBox* tick : escolha.chkEtapas) {
                if (tick->isEnabled())
                    oferecidos << tick->objectName();
                if (tick->isChecked())
                    marcadasAoAbrir << tick->objectName();
            }
            QTest::mouseClick(escolha.findChild<QCheckBox*>(QStringLiteral("chkEstOvulatorio")), Qt::LeftButton);
            escolha.grab().save(Capturas() + QStringLiteral("/cadastro_lote_selecao_fases.png"));
            QTest::mouseClick(escolha.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        }, &visto);
        QTest::mouseClick(Controle<QPushButton>(*m_tela, "btnLimparManejoSelec"), Qt::LeftButton);
        QVERIFY(visto);
        // The phase has no date for luteolysis 2, the follicular stimulus or the early implant.
        QCOMPARE(oferecidos, (QStringList{"chkImplante", "chkLuteolise1", "chkEstOvulatorio", "chkRetirada", "chkIatf"}));
        QCOMPARE(marcadasAoAbrir, QStringList());
        QCOMPARE(mensagens.Textos(), QStringList{"MSG206"});
        QCOMPARE(Conta(Banco(), Em(marcadas) + QStringLiteral(" AND CDPRODUTOESTIMULOOVULATORIO IS NOT NULL")), 0);
        for (const char* outra : {"CDPRODUTOIMPLANTE", "CDPRODUTOLUTEOLISE1", "CDRESPONSAVELRETIRADA", "CDREPRODUTORIATF"})
            QCOMPARE(Conta(Banco(), Em(marcadas) + QStringLiteral(" AND %1 IS NOT NULL").arg(QLatin1String(outra))), 20);
        QCOMPARE(Conta(Banco(), QStringLiteral("CDPRODUTOESTIMULOOVULATORIO IS NOT NULL")), 30);
        QCOMPARE(Marcadas(), QSet<qint64>(marcadas.begin(), marcadas.end()));
        const TMotorGradeLoteAnimal& motor = Grade().Motor();
        QCOMPARE(motor.Linha(motor.IndiceLinhaPorChave(QString::number(marcadas.first()))).Valor(C::ProdutoEstimuloOvu),
                 QString());
    }

    // A new cow number typed into a blank row asks which of the phase's steps she had, none
    // ticked: her row takes the header's defaults of the steps ticked only; cancelled, the
    // number is dropped and nothing is written.
    void numeroNovoNaGrade_data()
    {
        QTest::addColumn<QStringList>("marcar");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("preenchidas");
        QTest::addColumn<QStringList>("vazias");
        const QStringList etapas{"CDPRODUTOIMPLANTE", "CDPRODUTOLUTEOLISE1", "CDPRODUTOESTIMULOOVULATORIO",
                                 "STATUSIMPLANTERETIRADA", "CDREPRODUTORIATF"};
        QTest::newRow("implante") << QStringList{"chkImplante"} << "btnOK" << QStringList{"CDPRODUTOIMPLANTE"}
                                  << etapas.mid(1);
        QTest::newRow("implante e luteolise 1")
            << QStringList{"chkImplante", "chkLuteolise1"} << "btnOK"
            << QStringList{"CDPRODUTOIMPLANTE", "CDPRODUTOLUTEOLISE1"} << etapas.mid(2);
        QTest::newRow("cancelado") << QStringList{"chkImplante"} << "btnCancelar" << QStringList() << etapas;
    }
    void numeroNovoNaGrade()
    {
        QFETCH(QStringList, marcar);
        QFETCH(QString, botao);
        QFETCH(QStringList, preenchidas);
        QFETCH(QStringList, vazias);
        ServicoMensagensRoteirizado mensagens;
        QTest::mouseClick(Grade().btnAcrescentarLinha, Qt::LeftButton);
        QApplication::processEvents();
        auto* numero = Grade().VisaoEsquerda()->findChild<QLineEdit*>(QStringLiteral("edtNumero"));
        QVERIFY(numero);
        QStringList marcadasAoAbrir;
        bool visto = false;
        NoPopup<TfrmSelecaoFasesLote>(this, [&](TfrmSelecaoFasesLote& escolha) {
            for (QCheckBox* tick : escolha.chkEtapas)
                if (tick->isChecked())
                    marcadasAoAbrir << tick->objectName();
            for (const QString& nome : marcar)
                QTest::mouseClick(escolha.findChild<QCheckBox*>(nome), Qt::LeftButton);
            QTest::mouseClick(escolha.findChild<QPushButton*>(botao), Qt::LeftButton);
        }, &visto);
        QTest::keyClicks(numero, QStringLiteral("9001"));
        QTest::keyClick(numero, Qt::Key_Return);
        QTRY_VERIFY(visto);
        QCOMPARE(marcadasAoAbrir, QStringList());
        const QString daVaca = QStringLiteral("LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL");
        const QString condicao = QStringLiteral("A.NUMERO = '9001' AND LA.CDLOTEITEM = %1").arg(Fase());
        if (preenchidas.isEmpty()) {
            QTest::qWait(100);
            QCOMPARE(ConsultaValor(Banco(), daVaca, QStringLiteral("COUNT(*)"), condicao).toInt(), 0);
            QVERIFY(Grade().Motor().RetornaIndexLinhaAnimal(QStringLiteral("9001")) < 0);
            return;
        }
        QTRY_COMPARE(ConsultaValor(Banco(), daVaca, QStringLiteral("COUNT(*)"), condicao).toInt(), 1);
        const auto preenchida = [&](const QString& coluna) {
            return ConsultaValor(Banco(), daVaca, QStringLiteral("COUNT(*)"),
                                 condicao + QStringLiteral(" AND LA.%1 IS NOT NULL").arg(coluna))
                       .toInt() == 1;
        };
        for (const QString& coluna : preenchidas)
            QVERIFY2(preenchida(coluna), qPrintable(coluna));
        for (const QString& coluna : vazias)
            QVERIFY2(!preenchida(coluna), qPrintable(coluna));
        QCOMPARE(mensagens.Avisos(), QStringList());
    }

    // Three fields changed on the ticked cows from "Alterar linha(s)", a bull with one of
    // his semen batches among them; a batch of another bull is refused and changes nothing.
    void alteracaoColetivaDeTresCampos()
    {
        ServicoMensagensRoteirizado mensagens;
        MarcaLinhas(12);
        const TListaChaves marcadas = ChavesDasLinhas(0, 12);
        const auto escolhe = [](TfrmPopupAlteracaoColetivaLote& popup, const char* partida) {
            const auto editor = [&](int i) { return popup.ComponenteAssociado(popup.Campos.at(i)); };
            popup.DefineIntervaloDisparo(0);
            popup.EscolheCampo(popup.Campos.at(0), QStringLiteral("CDREPRODUTORIATF"));
            SelecionaChaveCombo(*qobject_cast<QComboBox*>(editor(0)), QStringLiteral("1"));
            popup.EscolheCampo(popup.Campos.at(1), QStringLiteral("CDPARTIDASEMENIATF"));
            auto* partidas = qobject_cast<QComboBox*>(editor(1));
            if (!SelecionaChaveCombo(*partidas, QLatin1String(partida))) {
                // A batch the bull's list does not offer, as a stale list would hold it.
                partidas->addItem(QStringLiteral("P%1").arg(QLatin1String(partida)), QLatin1String(partida));
                partidas->setCurrentIndex(partidas->count() - 1);
            }
            popup.EscolheCampo(popup.Campos.at(2), QStringLiteral("OBSERVACAO"));
            QTest::keyClicks(qobject_cast<QLineEdit*>(editor(2)), QStringLiteral("coletiva"));
        };

        // Batch 81 is bull 2's: refused, nothing written, the popup left with Voltar.
        ExecutaSQL(Banco(), QStringLiteral("UPDATE PARTIDASEMEN SET CDANIMAL = 2 WHERE CDPARTIDASEMEN = 81"));
        bool visto = false;
        QStringList vistasNaRecusa;
        NoPopup<TfrmPopupAlteracaoColetivaLote>(this, [&](TfrmPopupAlteracaoColetivaLote& popup) {
            escolhe(popup, "81");
            QTest::mouseClick(popup.btnGravar, Qt::LeftButton);
            QTRY_VERIFY(!popup.Gravando());
            vistasNaRecusa = mensagens.Textos();
            QTest::mouseClick(popup.btnVoltar, Qt::LeftButton);
        }, &visto);
        QTest::mouseClick(Grade().btnAlterarLinha, Qt::LeftButton);
        QVERIFY(visto);
        QVERIFY2(vistasNaRecusa.join('|').contains(QStringLiteral("não pertence ao reprodutor")),
                 qPrintable(vistasNaRecusa.join('|').replace(QLatin1Char('\r'), QLatin1Char('/'))));
        QCOMPARE(Conta(Banco(), QStringLiteral("OBSERVACAO = 'coletiva'")), 0);

        mensagens.Limpa();
        NoPopup<TfrmPopupAlteracaoColetivaLote>(this, [&](TfrmPopupAlteracaoColetivaLote& popup) {
            escolhe(popup, "45");
            popup.grab().save(Capturas() + QStringLiteral("/cadastro_lote_alteracao_coletiva.png"));
            QTest::mouseClick(popup.btnGravar, Qt::LeftButton);
        }, &visto);
        QTest::mouseClick(Grade().btnAlterarLinha, Qt::LeftButton);
        QVERIFY(visto);
        QCOMPARE(Conta(Banco(), Em(marcadas) + QStringLiteral(" AND CDREPRODUTORIATF = 1 AND CDPARTIDASEMENIATF = 45 "
                                                               "AND OBSERVACAO = 'coletiva'")),
                 12);
        QCOMPARE(Conta(Banco(), QStringLiteral("OBSERVACAO = 'coletiva'")), 12);
        QCOMPARE(Marcadas(), QSet<qint64>(marcadas.begin(), marcadas.end()));
        const TMotorGradeLoteAnimal& motor = Grade().Motor();
        QCOMPARE(motor.Linha(motor.IndiceLinhaPorChave(QString::number(marcadas.last()))).Valor(C::Observacao),
                 QStringLiteral("coletiva"));
    }

    // A double click on a row's number in the row header opens the row in full; the cow
    // renamed there is saved and the grid shows her new number.
    void editorDeLinhaPelaGrade()
    {
        ServicoMensagensRoteirizado mensagens;
        MarcaLinhas(3);
        const TListaChaves marcadas = ChavesDasLinhas(0, 3);
        const int linha = 5;
        const qint64 chave = Grade().Modelo().Linha(linha).CodigoLoteAnimal.toLongLong();
        const QString numero = Grade().Modelo().Linha(linha).Valor(C::NumeroAnimal);
        const QString novo = numero + QStringLiteral("-R");

        bool visto = false;
        QString numeroAberto;
        NoPopup<TfrmPopupLoteAnimal>(this, [&](TfrmPopupLoteAnimal& popup) {
            numeroAberto = popup.edtNumeroMatriz->text();
            Digita(popup.edtNumeroMatriz, novo);
            popup.grab().save(Capturas() + QStringLiteral("/cadastro_lote_detalhe_linha.png"));
            QTest::mouseClick(popup.btnGravar, Qt::LeftButton);
        }, &visto);
        DuploCliqueNoNumeroDaLinha(linha);
        QVERIFY(visto);
        QCOMPARE(numeroAberto, numero);
        QCOMPARE(mensagens.Textos(), QStringList());
        QCOMPARE(ConsultaValor(Banco(), QStringLiteral("LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL"),
                               QStringLiteral("A.NUMERO"), QStringLiteral("LA.CDLOTEANIMAL = %1").arg(chave))
                     .toString(),
                 novo);
        const TMotorGradeLoteAnimal& motor = Grade().Motor();
        const int indice = motor.IndiceLinhaPorChave(QString::number(chave));
        QVERIFY(indice >= 0);
        QCOMPARE(motor.TextoCampo(motor.Linha(indice), C::NumeroAnimal), novo);
        const QModelIndex celula = Grade().Modelo().index(Grade().Modelo().LinhaModelo(indice),
                                                          TModeloGradeLoteAnimal::ColunaDoCampo(C::NumeroAnimal));
        QCOMPARE(celula.data().toString(), novo);
        QCOMPARE(Marcadas(), QSet<qint64>(marcadas.begin(), marcadas.end()));
        // A double click on a cell that is typed in edits the cell instead, one on a tick
        // toggles it.
        visto = false;
        QTimer::singleShot(300, this, [&] { visto = QApplication::activeModalWidget() != nullptr; });
        emit Grade().VisaoEsquerda()->doubleClicked(celula);
        emit Grade().VisaoEsquerda()->doubleClicked(Grade().Modelo().index(celula.row(), 0));
        QTest::qWait(400);
        QVERIFY(!visto);
    }

    // A blank row never saved, opened from the grid and filled there: inserted under a new
    // key, with her new animal; the grid holds it in place of the blank row.
    void linhaNovaPeloEditor()
    {
        ServicoMensagensRoteirizado mensagens;
        QTest::mouseClick(Grade().btnAcrescentarLinha, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(Grade().Modelo().rowCount(), 51);
        const int indice = Grade().Motor().TotalLinhas() - 1;
        QVERIFY(Grade().Motor().Linha(indice).CodigoLoteAnimal.toLongLong() < 0);
        bool visto = false;
        NoPopup<TfrmPopupLoteAnimal>(this, [&](TfrmPopupLoteAnimal& popup) {
            Digita(popup.edtNumeroMatriz, QStringLiteral("NOVA1"));
            SelecionaChaveCombo(*popup.cbSituacaoInclusao, QStringLiteral("1"));
            SelecionaChaveCombo(*popup.cbCategoriaInclusao, QStringLiteral("1"));
            Digita(qobject_cast<QLineEdit*>(popup.Controles.value(QStringLiteral("ESCORE"))), QStringLiteral("3,5"));
            QTest::mouseClick(popup.btnGravar, Qt::LeftButton);
            if (popup.isVisible())
                popup.reject();
        }, &visto);
        DuploCliqueNoNumeroDaLinha(Grade().Modelo().LinhaModelo(indice));
        QVERIFY(visto);
        QCOMPARE(mensagens.Textos(), QStringList());
        const QString chave = ConsultaValor(Banco(), QStringLiteral("LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL"),
                                            QStringLiteral("LA.CDLOTEANIMAL"),
                                            QStringLiteral("A.NUMERO = 'NOVA1' AND LA.CDLOTEITEM = %1 AND LA.ESCORE = 3.5")
                                                .arg(Fase()))
                                  .toString();
        QVERIFY(chave.toLongLong() > 0);
        QCOMPARE(Conta(Banco(), QStringLiteral("CDLOTEANIMAL <= 0")), 0);
        QCOMPARE(Grade().Modelo().rowCount(), 51);
        QVERIFY(Grade().Motor().IndiceLinhaPorChave(chave) >= 0);
        QCOMPARE(Grade().Motor().LinhasEmBrancoNaoGravadas().size(), 0);
    }

    // Without a ticked row each action tells so and opens nothing.
    void semLinhaMarcada_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::newRow("executar manejo") << "btnExecutaManejoSelec";
        QTest::newRow("limpar manejo") << "btnLimparManejoSelec";
        QTest::newRow("alterar linhas") << "btnAlterarLinha";
    }
    void semLinhaMarcada()
    {
        QFETCH(QString, botao);
        ServicoMensagensRoteirizado mensagens;
        auto* b = m_tela->findChild<QPushButton*>(botao);
        QVERIFY(b);
        bool aberta = false;
        QTimer::singleShot(200, this, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != m_tela.get()) {
                aberta = true;
                w->close();
            }
        });
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::qWait(300);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG3"});
        QVERIFY(!aberta);
    }

    // The summary of the number typed in the search box: the batch's season for a cow of
    // the grid, the farm's default for a cow only in the herd, "MSG183" for none.
    void resumoDoAnimal()
    {
        ServicoMensagensRoteirizado mensagens;
        ResumoAnimalFalso::Pedidos.clear();
        const TDadoIatf& vaca = Grade().Modelo().Linha(7);
        Digita(Grade().edtBuscaDados, vaca.Valor(C::NumeroAnimal));
        QTest::mouseClick(Grade().btnResumoAnimal, Qt::LeftButton);
        // The herd's cows 51 to 60 are in no phase.
        Digita(Grade().edtBuscaDados, QStringLiteral("58"));
        QTest::mouseClick(Grade().btnResumoAnimal, Qt::LeftButton);
        Digita(Grade().edtBuscaDados, QStringLiteral("nenhuma"));
        QTest::mouseClick(Grade().btnResumoAnimal, Qt::LeftButton);
        QCOMPARE(ResumoAnimalFalso::Pedidos,
                 (QList<QPair<int, int>>{{m_fazenda.estacao, vaca.CodigoAnimal}, {0, m_fazenda.animais.at(57)}}));
        QCOMPARE(mensagens.Textos(), QStringList{"MSG183"});
    }

    // "CSV": the grid's rows to the file chosen; an empty grid says there is nothing to
    // export and asks for no file.
    void csv()
    {
        ServicoMensagensRoteirizado mensagens;
        DialogosRoteirizados dialogos;
        const QString arquivo = QDir::temp().filePath(QStringLiteral("acoes_grade_lote.csv"));
        QFile::remove(arquivo);
        dialogos.Responde(arquivo);
        QTest::mouseClick(Grade().btnCsv, Qt::LeftButton);
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        QCOMPARE(lido.readAll().count("\r\n"), 2 + 50);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG169"});
        mensagens.Limpa();

        const int vazia = m_banco->Fase(m_fazenda.lotes.first(), 2, QDate(2025, 3, 1));
        TGradeLoteAnimal grade(Banco(), vazia);
        dialogos.Responde(arquivo);
        QTest::mouseClick(grade.btnCsv, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{"MSG170"});
        QCOMPARE(dialogos.propostos.size(), 1);
    }

    void captura()
    {
        MarcaLinhas(4);
        QTest::qWait(50);
        QVERIFY(m_tela->grab().save(Capturas() + QStringLiteral("/cadastro_lote_acoes_marcadas.png")));
    }

private:
    static C luteoliseOuEov(M manejo) { return manejo == M::tmLuteolise1 ? C::ProdutoLuteolise1 : C::ProdutoEstimuloOvu; }
};

QTEST_MAIN(tst_AcoesGradeCadastroLote)
#include "tst_AcoesGradeCadastroLote.moc"
