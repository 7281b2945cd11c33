#include "core/CamposPorManejo.h"
#include "core/Diretorios.h"
#include "core/TAplicacao.h"
#include "core/EstadoPrograma.h"
#include "core/TdtmPrincipal.h"
#include "core/db/Excecoes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

QString DescreveSituacao(TdtmPrincipal& dtm)
{
    const QString pasta = dtm.DiretorioDados();
    if (!QDir(pasta).exists())
        return QStringLiteral("Pasta de dados não encontrada: %1").arg(pasta);
    const QString geral = dtm.SQLConnectionGeral.Banco();
    if (!QFileInfo::exists(geral))
        return QStringLiteral("Banco de dados geral não encontrado: %1").arg(geral);
    try {
        dtm.SQLConnectionGeral.Abre();
        return QStringLiteral("Banco de dados geral aberto: %1").arg(geral);
    } catch (const ErroBanco& erro) {
        return QStringLiteral("Não foi possível abrir o banco de dados geral %1:\n%2").arg(geral, erro.Mensagem());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bovitrak"));

    // The cow-row columns of every protocol step, read-only from here on.
    CarregaCamposPorManejo();

    TdtmPrincipal dtm;
    dtmPrincipal = &dtm;
    ConexaoGeral = &dtm.SQLConnectionGeral;

    QMainWindow janela;
    janela.setObjectName(QStringLiteral("frmPrincipal"));
    janela.setWindowTitle(QStringLiteral("Bovitrak"));
    auto* painel = new QWidget(&janela);
    auto* layout = new QVBoxLayout(painel);
    auto* situacao = new QLabel(DescreveSituacao(dtm), painel);
    situacao->setObjectName(QStringLiteral("lblSituacao"));
    situacao->setWordWrap(true);
    layout->addWidget(situacao);
    janela.setCentralWidget(painel);
    janela.resize(800, 600);
    frmPrincipal = &janela;
    janela.show();

    const int resultado = app.exec();
    frmPrincipal = nullptr;
    ConexaoGeral = nullptr;
    dtmPrincipal = nullptr;
    return resultado;
}
