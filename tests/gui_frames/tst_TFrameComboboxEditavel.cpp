// The combo that adds and renames rows of a small table in place: a new row takes the
// generator's key, the text is bound and limited to the column, a text the combo lists
// already is refused.

#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dataset/TQueryDataSet.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxEditavel.h"
#include "support/BancosTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

class tst_TFrameComboboxEditavel : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    std::unique_ptr<Conexao> m_banco;

    QString NomeDaRaca(const QString& chave)
    {
        return ConsultaValor(*m_banco, QStringLiteral("RACA"), QStringLiteral("NOME"), QStringLiteral("CDRACA = :C"),
                             {{QStringLiteral("C"), chave}})
            .toString();
    }

    void Prepara(TFrameComboboxEditavel& frame, TQueryDataSet& racas)
    {
        frame.lblTituloCombo->setText(QStringLiteral("Raça"));
        frame.PreencheParametrosObrigatorios(QStringLiteral("CDRACA"), QStringLiteral("NOME"), QStringLiteral("RACA"),
                                             QStringLiteral("GEN_RACA"));
        PreencheComboDataSet(*frame.ComboEditavel, racas, QStringLiteral("CDRACA"), QStringLiteral("NOME"));
        frame.DefineConjuntoCombo(&racas);
    }

private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_banco = BancosTeste::CriaBanco(*m_pasta, eibBancoFazenda);
        m_banco->Executa(QStringLiteral("INSERT INTO RACA (CDRACA, NOME) VALUES (901, 'Angus')"));
        m_banco->Executa(QStringLiteral("INSERT INTO RACA (CDRACA, NOME) VALUES (902, 'Nelore')"));
    }
    void cleanup()
    {
        m_banco.reset();
        m_pasta.reset();
    }

    // "+", a text, confirm: the row is written with the generator's next key and the text
    // as typed (a quote included), the combo lists it selected, edit mode ends.
    void incluiValor()
    {
        ServicoMensagensRoteirizado servico;
        TQueryDataSet racas(m_banco.get(), QStringLiteral("SELECT CDRACA, NOME FROM RACA ORDER BY NOME"));
        TFrameComboboxEditavel frame(*m_banco);
        Prepara(frame, racas);
        const int itens = frame.ComboEditavel->count();

        QTest::mouseClick(frame.btnIncluirCombo, Qt::LeftButton);
        QVERIFY(frame.EmEdicao());
        QCOMPARE(frame.AcaoPendente(), TEnumTipoAcaoCrud::Inclusao);
        QVERIFY(frame.ComboEditavel->isHidden() && frame.btnIncluirCombo->isHidden());
        QVERIFY(!frame.edtNovoValor->isHidden() && !frame.btnConfirmaCombo->isHidden());
        frame.edtNovoValor->setText(QStringLiteral("D'Angola"));
        QVERIFY(frame.Confirmar());

        const QString chave = RetornaChaveCombo(*frame.ComboEditavel);
        QCOMPARE(chave.toInt() + 1, RetornaProximoCodigo(*m_banco, QStringLiteral("GEN_RACA")));
        QCOMPARE(NomeDaRaca(chave), QStringLiteral("D'Angola"));
        QCOMPARE(frame.ComboEditavel->currentText(), QStringLiteral("D'Angola"));
        QCOMPARE(frame.ComboEditavel->count(), itens + 1);
        QVERIFY(!frame.EmEdicao());
        QCOMPARE(frame.edtNovoValor->text(), QString());
        QCOMPARE(frame.AcaoPendente(), TEnumTipoAcaoCrud::Nenhuma);
        QVERIFY(servico.Textos().isEmpty());
    }

    // The edit holds no more than the text column's declared length.
    void recusaTextoLongo()
    {
        TQueryDataSet racas(m_banco.get(), QStringLiteral("SELECT CDRACA, NOME FROM RACA"));
        TFrameComboboxEditavel frame(*m_banco);
        Prepara(frame, racas);
        QCOMPARE(frame.edtNovoValor->maxLength(), 100);
        frame.Incluir();
        QTest::keyClicks(frame.edtNovoValor, QString(105, u'x'));
        QCOMPARE(frame.edtNovoValor->text().size(), 100);
        QVERIFY(frame.Confirmar());
        QCOMPARE(NomeDaRaca(RetornaChaveCombo(*frame.ComboEditavel)).size(), 100);
    }

    // A text the combo lists already (in either case) is refused naming the caption, and
    // nothing is written; edit mode stays.
    void recusaRepetido()
    {
        ServicoMensagensRoteirizado servico;
        TQueryDataSet racas(m_banco.get(), QStringLiteral("SELECT CDRACA, NOME FROM RACA"));
        TFrameComboboxEditavel frame(*m_banco);
        Prepara(frame, racas);
        const int quantidade = ConsultaValor(*m_banco, QStringLiteral("RACA"), QStringLiteral("COUNT(*)")).toInt();
        frame.Incluir();
        frame.edtNovoValor->setText(QStringLiteral("nelore"));
        QVERIFY(!frame.Confirmar());
        QCOMPARE(servico.Textos(), QStringList{QStringLiteral("MSG44")});
        QVERIFY(frame.EmEdicao());
        QCOMPARE(ConsultaValor(*m_banco, QStringLiteral("RACA"), QStringLiteral("COUNT(*)")).toInt(), quantidade);
    }

    // Renaming writes the selected item's row, found by the item's key.
    void alteraValor()
    {
        TQueryDataSet racas(m_banco.get(), QStringLiteral("SELECT CDRACA, NOME FROM RACA ORDER BY NOME"));
        TFrameComboboxEditavel frame(*m_banco);
        Prepara(frame, racas);
        QVERIFY(SelecionaChaveCombo(*frame.ComboEditavel, QStringLiteral("902")));
        QVERIFY(frame.btnAlterarCombo->isEnabled());
        frame.Alterar();
        QCOMPARE(frame.edtNovoValor->text(), QStringLiteral("Nelore"));
        // the same item keeping its own text is no repetition
        frame.edtNovoValor->setText(QStringLiteral("Nelore Mocho"));
        QVERIFY(frame.Confirmar());
        QCOMPARE(NomeDaRaca(QStringLiteral("902")), QStringLiteral("Nelore Mocho"));
        QCOMPARE(NomeDaRaca(QStringLiteral("901")), QStringLiteral("Angus"));
        QCOMPARE(RetornaChaveCombo(*frame.ComboEditavel), QStringLiteral("902"));
        QCOMPARE(frame.ComboEditavel->currentText(), QStringLiteral("Nelore Mocho"));
    }

    // Each blank parameter has its own box; nothing is written.
    void parametrosEmBranco()
    {
        ServicoMensagensRoteirizado servico;
        TFrameComboboxEditavel frame(*m_banco);
        frame.Incluir();
        frame.edtNovoValor->setText(QStringLiteral("Gir"));
        QVERIFY(!frame.Confirmar());
        QCOMPARE(servico.Avisos(),
                 (QStringList{QStringLiteral("O campo chave da tabela não foi informado."),
                              QStringLiteral("O campo de descricao da tabela não foi informado."),
                              QStringLiteral("A tabela associada ao combobox não foi informado."),
                              QStringLiteral("O nome do generator associado à tabela não foi informado.")}));
        QVERIFY(frame.EmEdicao());
    }

    // Cancel empties the edit and leaves edit mode.
    void cancela()
    {
        TFrameComboboxEditavel frame(*m_banco);
        frame.Incluir();
        frame.edtNovoValor->setText(QStringLiteral("Gir"));
        QTest::mouseClick(frame.btnCancelaCombo, Qt::LeftButton);
        QVERIFY(!frame.EmEdicao());
        QCOMPARE(frame.edtNovoValor->text(), QString());
        QCOMPARE(frame.AcaoPendente(), TEnumTipoAcaoCrud::Nenhuma);
    }
};

QTEST_MAIN(tst_TFrameComboboxEditavel)
#include "tst_TFrameComboboxEditavel.moc"
