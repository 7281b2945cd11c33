// The mark "DG sem confirmações futuras" of the ticked rows, without a widget: the ticked
// rows are read from the check list's first item to its last, so that a tick on the last
// row of the grid is acted on like any other.

#include "diagnosis/regras/MarcacaoSemConfirmacaoDG.h"
#include "support/FaseDiagnosticosVariados.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/RodadaDGTeste.h"
#include "support/ServicoMensagensRoteirizado.h"

#include <QtTest>

class tst_MarcacaoSemConfirmacaoDG : public QObject {
    Q_OBJECT

    std::unique_ptr<FazendaTeste::Banco> m_banco;
    FaseDiagnosticosVariados::TFase m_fase;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fase = FaseDiagnosticosVariados::Constroi(m_banco->C());
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Round 3: the first and the last rows of the check list ticked, both marked.
    void primeiraEUltimaLinhas()
    {
        Conexao& c = m_banco->C();
        ServicoMensagensRoteirizado servico;
        auto r = TRodadaDGTeste::Carrega(c, m_fase.faseA1, TEnumOrdemDiagnostico::DG3);
        // Only the diagnosed rows are marked: the first and the last of them ticked, the
        // last one's item at the end of the list.
        const QList<int> diagnosticadas = [&] {
            QList<int> d;
            for (int i = 0; i < r->linhas.Quantidade(); ++i)
                if (r->linhas.Linha(i).DtDiagnostico.isValid())
                    d.append(i);
            return d;
        }();
        QVERIFY(!diagnosticadas.isEmpty());
        r->checkList.LimpaCheckBox();
        const QString primeira = QString::number(r->linhas.Linha(diagnosticadas.first()).CdLoteItemDiagnosticoAnimal);
        const QString ultima = QString::number(r->linhas.Linha(diagnosticadas.last()).CdLoteItemDiagnosticoAnimal);
        r->checkList.Delete(ultima);
        r->checkList.InsereItem(ultima)->SetChecked(true);
        r->checkList.GetItem(primeira)->SetChecked(true);
        QCOMPARE(r->checkList.Itens(r->checkList.Count())->Chave(), ultima);
        QVERIFY(MarcacaoSemConfirmacaoDG::AlteraSelecionados(c, r->ctx, r->linhas, r->checkList, true));
        QVERIFY(servico.Textos().isEmpty());
        for (const QString& vinculo : {primeira, ultima})
            QCOMPARE(Um(c, QStringLiteral("SELECT DIAGNOSTICOSEMCONFIRMACAO FROM DIAGNOSTICOANIMAL WHERE "
                                          "CDLOTEITEMDIAGNOSTICOANIMAL = %1 AND NUMERODG = 3")
                               .arg(vinculo)),
                     QStringLiteral("1"));
        QCOMPARE(Um(c, QStringLiteral("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL WHERE DIAGNOSTICOSEMCONFIRMACAO = 1")),
                 QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(tst_MarcacaoSemConfirmacaoDG)
#include "tst_MarcacaoSemConfirmacaoDG.moc"
