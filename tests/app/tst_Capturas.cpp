// Pictures of the program's main screens as a user sees them, saved into the build folder
// (scripts/capturas.sh copies them to docs/ for the README). Each is checked to be a
// drawn picture, not a blank one.
#include "support/InstalacaoTelasTeste.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "gui/frames/TfraAguarde.h"
#include "app/TfrmPrincipal.h"
#include "app/TfrmSelecaoFazenda.h"
#include "app/TfrmTelaInicial.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

namespace {

QString Pasta()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

// Saves the picture of `parte` (the whole screen by default) and tells whether it holds
// more than a few colours.
bool Salva(QWidget& tela, const QString& nome, QWidget* parte = nullptr)
{
    tela.show();
    QTest::qWait(50);
    const QImage imagem = (parte ? parte : &tela)->grab().toImage();
    imagem.save(QDir(Pasta()).filePath(nome));
    QSet<QRgb> cores;
    for (int y = 0; y < imagem.height(); y += 7)
        for (int x = 0; x < imagem.width(); x += 7)
            cores.insert(imagem.pixel(x, y));
    return cores.size() > 8;
}

} // namespace

class tst_Capturas : public QObject {
    Q_OBJECT
private slots:
    void telas()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(12);
        instalacao.CriaFazenda(3, QStringLiteral("Santa Rita"), QStringLiteral("Maria"));
        instalacao.CriaFazenda(12, QStringLiteral("Boa Vista"), QStringLiteral("José"));

        TfrmTelaInicial inicial;
        QVERIFY(Salva(inicial, QStringLiteral("tela_inicial.png")));
        inicial.hide();

        // The central panel, as a screen of 1024 by 768 shows it whole.
        TfrmPrincipal janela(0);
        QVERIFY(Salva(janela, QStringLiteral("janela_principal.png"), janela.Panel2));

        TfrmSelecaoFazenda selecao;
        QVERIFY(Salva(selecao, QStringLiteral("selecao_fazenda.png")));
        selecao.hide();

        QWidget aguarde;
        aguarde.setObjectName(QStringLiteral("frmAguardeInicio"));
        aguarde.resize(360, 240);
        new TfraAguarde(&aguarde);
        QVERIFY(Salva(aguarde, QStringLiteral("aguarde.png")));
    }

    // The main window after a start that failed says what failed.
    void falhaNaCarga()
    {
        InstalacaoTelasTeste instalacao;
        ServicoMensagensRoteirizado mensagens;
        instalacao.Prepara(0);
        {
            auto geral = instalacao.pasta.AbreBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
            ExecutaSQL(*geral, QStringLiteral("UPDATE VERSAO SET ULTIMOSCRIPT = 41"));
        }
        TfrmPrincipal janela(0);
        QVERIFY(!janela.FalhaCarga().isEmpty());
        QVERIFY(Salva(janela, QStringLiteral("janela_falha_carga.png"), janela.Panel2));
    }
};

QTEST_MAIN(tst_Capturas)
#include "tst_Capturas.moc"
