#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/VerificacoesBanco.h"
#include "support/BancosTeste.h"

#include <QtTest>

Q_DECLARE_METATYPE(TEnumIdentificadorBanco)

class tst_AtualizacaoBanco : public QObject {
    Q_OBJECT
private slots:
    void ate16_data()
    {
        QTest::addColumn<TEnumIdentificadorBanco>("tipo");
        QTest::newRow("fazenda") << eibBancoFazenda;
        QTest::newRow("vazio") << eibBancoVazio;
        QTest::newRow("geral") << eibBancoGeral;
    }
    void ate16()
    {
        QFETCH(TEnumIdentificadorBanco, tipo);
        PastaDadosTemporaria pasta;
        std::unique_ptr<Conexao> banco;
        try {
            banco = BancosTeste::CriaBanco(pasta, tipo, 0);
            AtualizaBanco(*banco, tipo);
        } catch (const ErroBanco& e) {
            QFAIL(qPrintable(e.TextoBanco() + u'\n' + e.Comando().left(1500)));
        } catch (const ExcecaoSistema& e) {
            QFAIL(qPrintable(e.Mensagem()));
        }
        QCOMPARE(LeVersaoBanco(*banco), VersaoAtualBanco);
    }
};

QTEST_GUILESS_MAIN(tst_AtualizacaoBanco)
#include "tst_AtualizacaoBanco.moc"
