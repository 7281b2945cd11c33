// The collective-change popups' shared rows: a value control put in place of another (or
// taken away) leaves no second control under the row's name, even before the old one is
// deleted; and the tab key walks chooser, value, next chooser, then the buttons only when
// the popup asks for it.
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/screens/TfrmPopupAlteracaoColetiva.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

class PopupTeste : public TfrmPopupAlteracaoColetiva {
public:
    explicit PopupTeste(bool tabulaBotoes) : TfrmPopupAlteracaoColetiva(nullptr, Descricao(tabulaBotoes)) {}

    using TfrmPopupAlteracaoColetiva::DefineOrdemTabulacao;
    using TfrmPopupAlteracaoColetiva::PoeEditor;
    using TfrmPopupAlteracaoColetiva::RetiraEditor;

protected:
    QList<QTimer*> PausaTemporizadores() override { return {}; }

private:
    static TDescricaoAlteracaoColetiva Descricao(bool tabulaBotoes)
    {
        TDescricaoAlteracaoColetiva d;
        d.Nome = QStringLiteral("frmPopupTeste");
        d.Titulo = QStringLiteral("Teste");
        d.NomeRotuloValor = QStringLiteral("lblValor");
        d.Itens = {QStringLiteral("Um"), QStringLiteral("Dois")};
        d.QuantidadeItens = 3;
        d.Largura = 200;
        d.TextoVoltar = QStringLiteral("Voltar");
        d.TextoGravar = QStringLiteral("Gravar");
        d.TextoCancelar = QStringLiteral("Cancelar");
        d.TabulaBotoes = tabulaBotoes;
        return d;
    }
};

// The names of the controls the tab key reaches from Campo1, in order, up to `quantos`.
QStringList Tabulacao(QWidget& tela, int quantos)
{
    QStringList nomes;
    QWidget* atual = tela.findChild<QWidget*>(QStringLiteral("Campo1"));
    while (atual && nomes.size() < quantos) {
        nomes << atual->objectName();
        do
            atual = atual->nextInFocusChain();
        while (atual && !(atual->focusPolicy() & Qt::TabFocus));
    }
    return nomes;
}

} // namespace

class tst_TfrmPopupAlteracaoColetiva : public QObject {
    Q_OBJECT
private slots:
    void editorTrocadoOuRetirado()
    {
        PopupTeste tela(false);
        tela.PoeEditor(tela.Campos.at(0), new QLineEdit(&tela));
        auto* novo = new QPushButton(&tela);
        tela.PoeEditor(tela.Campos.at(0), novo);
        // No event has run: the first control still exists, hidden, awaiting deletion.
        QCOMPARE(tela.findChildren<QWidget*>(QStringLiteral("ValorCampo1")), QList<QWidget*>{novo});
        QCOMPARE(tela.ComponenteAssociado(tela.Campos.at(0)), novo);
        tela.RetiraEditor(tela.Campos.at(0));
        QVERIFY(tela.findChildren<QWidget*>(QStringLiteral("ValorCampo1")).isEmpty());
        QVERIFY(!tela.ComponenteAssociado(tela.Campos.at(0)));
        QVERIFY(novo->isHidden());
    }

    void ordemTabulacao_data()
    {
        QTest::addColumn<bool>("tabulaBotoes");
        QTest::addColumn<QStringList>("ordem");
        QTest::newRow("botoes na ordem propria")
            << false << QStringList{"Campo1", "Campo2", "ValorCampo2", "Campo3", "btnVoltar", "btnGravar", "btnCancelar"};
        QTest::newRow("botoes depois dos itens")
            << true << QStringList{"Campo1", "Campo2", "ValorCampo2", "Campo3", "btnGravar", "btnCancelar", "btnVoltar"};
    }
    void ordemTabulacao()
    {
        QFETCH(bool, tabulaBotoes);
        QFETCH(QStringList, ordem);
        PopupTeste tela(tabulaBotoes);
        tela.PoeEditor(tela.Campos.at(1), new QLineEdit(&tela));
        tela.DefineOrdemTabulacao();
        QCOMPARE(Tabulacao(tela, int(ordem.size())), ordem);
    }
};

QTEST_MAIN(tst_TfrmPopupAlteracaoColetiva)
#include "tst_TfrmPopupAlteracaoColetiva.moc"
