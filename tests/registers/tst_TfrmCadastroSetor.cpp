// The sector register driven as a user drives it: rows added and renamed in the grid and
// saved together, the blank name, the filter, a save the database refuses, the popup.

#include "gui/controls/AparenciaPrograma.h"
#include "AcoesCadastro.h"
#include "registers/RegistroCadastros.h"
#include "registers/TfrmCadastroSetor.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/frames/InclusaoPopup.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/AvisosPrograma.h"
#include "support/FazendaTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QGroupBox>
#include <QTimer>

using namespace AcoesCadastro;

class tst_TfrmCadastroSetor : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> banco;
    std::unique_ptr<TfrmCadastroSetor> tela;

    void Abre(const QString& filtro = {})
    {
        tela->show();
        QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
        tela->edtSetorPesq->setText(filtro);
        Clica(tela->btnFiltrar);
    }
    QStringList Setores()
    {
        return Linhas(banco->C(), QStringLiteral("SELECT NOME, ATIVO, CDFAZENDA FROM SETOR ORDER BY CDSETOR"));
    }

private slots:
    void initTestCase()
    {
        LigaAvisosConjuntoDados();
        DefineTextos();
        DefineFonteFazendaAtiva([] { return 1; });
    }
    void init()
    {
        banco = std::make_unique<FazendaTeste::Banco>();
        banco->C().ExecutaDireto(QStringLiteral("DELETE FROM SETOR"));
        for (const char* nome : {"Retiro", "açude", "Baixada"})
            banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                          {{QStringLiteral("NOME"), QString::fromUtf8(nome)}, {QStringLiteral("CDFAZENDA"), 1}});
        banco->C().ExecutaDireto(QStringLiteral("ALTER SEQUENCE GEN_SETOR RESTART WITH 500"));
        CarregaMapaCamposObrigatorios(banco->C());
        tela = std::make_unique<TfrmCadastroSetor>(banco->C());
    }
    void cleanup()
    {
        tela.reset();
        banco.reset();
    }

    // An empty filter lists every sector by its upper-cased name; the filter is blind
    // to case and accents, and a quote in it is only a character.
    void filtro_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("vazio") << QString() << QStringList{"açude", "Baixada", "Retiro"};
        QTest::newRow("caixa e acento") << "ACUDE" << QStringList{"açude"};
        QTest::newRow("parte") << "ix" << QStringList{"Baixada"};
        QTest::newRow("aspas") << "d'a" << QStringList{};
        // Typed wildcards are characters.
        QTest::newRow("sublinhado digitado") << "_" << QStringList{};
        QTest::newRow("porcento digitado") << "r%o" << QStringList{};
    }
    void filtro()
    {
        QFETCH(QString, filtro);
        QFETCH(QStringList, nomes);
        ServicoMensagensRoteirizado mensagens;
        Abre(filtro);
        QStringList vistos;
        for (int i = 0; i < tela->modeloEntrada->rowCount(); ++i)
            vistos << Celula(tela->gridEntrada, i, "NOME");
        QCOMPARE(vistos, nomes);
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // Two new rows and a renamed one reach the table in one save; a new row is active.
    void incluiRenomeiaEGravaJuntos()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        DigitaCelula(tela->gridEntrada, 2, "NOME", QStringLiteral("Retiro Velho"));
        Clica(tela->btnIncluir);
        QCOMPARE(Celula(tela->gridEntrada, 3, "DESC_ATIVO"), QStringLiteral("Sim"));
        DigitaCelula(tela->gridEntrada, 3, "NOME", QStringLiteral("Mangueiro"));
        Clica(tela->btnIncluir);
        DigitaCelula(tela->gridEntrada, 4, "NOME", QStringLiteral("Várzea"));
        QCOMPARE(Setores().size(), 3);  // nothing written before "Gravar"
        Clica(tela->btnGravar);
        QCOMPARE(Setores(), (QStringList{"Retiro Velho|1|1", "açude|1|1", "Baixada|1|1", "Mangueiro|1|1", "Várzea|1|1"}));
        QCOMPARE(Conta(banco->C(), QStringLiteral("SELECT COUNT(*) FROM SETOR WHERE CDSETOR >= 500")), 2);
        QVERIFY(!tela->btnGravar->isEnabled());
        QVERIFY(mensagens.Avisos().isEmpty());
    }

    // "Inactive" chosen in the grid's combo column is saved as 0.
    void inativaPelaColuna()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre(QStringLiteral("Baixada"));
        const QModelIndex indice = tela->modeloEntrada->index(0, Coluna(tela->gridEntrada, "DESC_ATIVO"));
        tela->gridEntrada->setCurrentIndex(indice);
        tela->gridEntrada->edit(indice);
        auto* combo = tela->gridEntrada->findChild<QComboBox*>();
        QVERIFY(combo);
        combo->hidePopup();
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(combo->findText(QStringLiteral("Não")));
        emit combo->activated(combo->currentIndex());
        tela->gridEntrada->setCurrentIndex(tela->modeloEntrada->index(0, Coluna(tela->gridEntrada, "NOME")));
        Clica(tela->btnGravar);
        QCOMPARE(Valor(banco->C(), QStringLiteral("SELECT ATIVO FROM SETOR WHERE NOME = 'Baixada'")).toInt(), 0);
    }

    // A name of blanks is refused naming the field, at the post and at "Gravar".
    void nomeEmBranco()
    {
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Clica(tela->btnIncluir);
        DigitaCelula(tela->gridEntrada, 3, "NOME", QStringLiteral("   "));
        Clica(tela->btnGravar);
        QVERIFY(!mensagens.Textos().isEmpty());
        QCOMPARE(mensagens.Textos().last(), QStringLiteral("O campo Nome do setor é de preenchimento obrigatório."));
        QCOMPARE(Setores().size(), 3);
    }

    // A save that the database refuses says which value is repeated, writes none of the
    // rows and keeps them all on the screen for a correction.
    void recusaDoBancoNadaSePerde()
    {
        banco->C().ExecutaDireto(QStringLiteral("CREATE UNIQUE INDEX UQ_TESTE_SETOR_NOME ON SETOR (NOME)"));
        ServicoMensagensRoteirizado mensagens;
        Abre();
        Clica(tela->btnIncluir);
        DigitaCelula(tela->gridEntrada, 3, "NOME", QStringLiteral("Novo"));
        Clica(tela->btnIncluir);
        DigitaCelula(tela->gridEntrada, 4, "NOME", QStringLiteral("Retiro"));
        Clica(tela->btnGravar);
        QCOMPARE(mensagens.Avisos().size(), 1);
        QCOMPARE(mensagens.Avisos().first(), QStringLiteral("MSG44: Setor"));
        QCOMPARE(Setores().size(), 3);
        QCOMPARE(Celula(tela->gridEntrada, 3, "NOME"), QStringLiteral("Novo"));
        QCOMPARE(Celula(tela->gridEntrada, 4, "NOME"), QStringLiteral("Retiro"));
        // corrected, the same rows go in
        DigitaCelula(tela->gridEntrada, 4, "NOME", QStringLiteral("Retiro 2"));
        Clica(tela->btnGravar);
        QCOMPARE(Setores().size(), 5);
    }

    // Opened by class name from an inclusion frame (the sector combo of the diagnosis
    // screen, or a plain edit), the register adds one sector, which comes back into it.
    void popupPeloNomeDaClasse_data()
    {
        QTest::addColumn<bool>("peloEdit");
        QTest::newRow("combo") << false;
        QTest::newRow("edit") << true;
    }
    void popupPeloNomeDaClasse()
    {
        QFETCH(bool, peloEdit);
        RegistraCadastros();
        ServicoMensagensRoteirizado mensagens;
        TelaComInclusao diagnostico(banco->C(), QStringLiteral("SELECT CDSETOR, NOME FROM SETOR ORDER BY UPPER(NOME)"),
                                    QStringLiteral("CDSETOR"), QStringLiteral("NOME"), QStringLiteral("TfrmCadastroSetor"));
        const int antes = diagnostico.combo->ComboEditavel->count();
        diagnostico.Inclui(
            [](QDialog* tela) {
                auto* popup = qobject_cast<TfrmCadastroSetor*>(tela);
                QVERIFY(popup);
                QCOMPARE(popup->cdsEntrada->Estado(), EstadoConjunto::Insercao);
                const int linha = popup->cdsEntrada->PosicaoAtual();
                DigitaCelula(popup->gridEntrada, linha, "NOME", QStringLiteral("Piquete"));
                Clica(popup->btnGravar);
            },
            peloEdit);
        QCOMPARE(mensagens.Textos(), QStringList());
        const QVariant chave = Valor(banco->C(), QStringLiteral("SELECT CDSETOR FROM SETOR WHERE NOME = 'Piquete'"));
        QVERIFY(!chave.isNull());
        if (peloEdit) {
            QCOMPARE(diagnostico.edit->edtCampo->text(), QStringLiteral("Piquete"));
        } else {
            QCOMPARE(diagnostico.TextoEscolhido(), QStringLiteral("Piquete"));
            QCOMPARE(diagnostico.ChaveEscolhida(), chave.toString());
            QCOMPARE(diagnostico.combo->ComboEditavel->count(), antes + 1);
        }
    }

    void retratos()
    {
        InicializaRecursosInterface();
        AplicaAparenciaPrograma();
        Abre();
        QVERIFY(tela->grab().save(PastaRetratos() + "/setor_lista.png"));
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(tst_TfrmCadastroSetor)
#include "tst_TfrmCadastroSetor.moc"
