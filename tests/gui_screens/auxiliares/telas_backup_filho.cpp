// A child process for the tests that end the program with a signal while a backup or a
// restore screen is at work. On the installation whose program and data folders are
// given it opens the general database and the farms, handles the desktop's signals as the
// program does, and opens a screen:
//
//     telas_backup_filho <program folder> <data folder> pergunta
//         the backup screen with its question (the real box) open; says "pergunta"
//     telas_backup_filho <program folder> <data folder> backup
//         the backup screen with a backup running; says "andamento"
//     telas_backup_filho <program folder> <data folder> restauracao <archive>
//         the restore screen with a restore running; says "andamento"
//
// It ends as the program does (status 0 after a signal) and says "fim".
#include "support/DialogosRoteirizados.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "core/db/ConexoesAtuais.h"
#include "core/dominio/TListaFazendas.h"
#include "gui/services/FechamentoTelas.h"
#include "gui/services/dialogos/ServicoMensagensQt.h"
#include "gui/services/TListaImagens.h"
#include "gui/screens/TfrmBackupFazenda.h"
#include "gui/screens/TfrmRestaureFazenda.h"
#include "core/inicio/Diretorios.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/Fazendas.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/mensagens/Mensagens.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

void Diz(const char* marca)
{
    std::fputs(marca, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    const QStringList argumentos = aplicacao.arguments();
    if (argumentos.size() < 4)
        return 2;
    const QString cenario = argumentos.at(3);
    DefineFechamentoTelas(&FechaTodasAsTelas);
    InstalaEncerramentoPorSinal();

    // The real boxes for the question; scripted answers for the runs.
    ServicoMensagensQt caixas;
    std::optional<ServicoMensagensRoteirizado> roteiro;
    DialogosRoteirizados dialogos;
    if (cenario == QLatin1String("pergunta")) {
        DefineServicoMensagens(&caixas);
    } else {
        roteiro.emplace();
        roteiro->RespondeMensagem(cenario == QLatin1String("backup") ? TBotaoMensagem::Nao : TBotaoMensagem::Sim);
        dialogos.textos.enqueue(QStringLiteral("SIM"));
        dialogos.pastas.enqueue(QFileInfo(argumentos.value(4)).absolutePath());
    }

    DefineDiretorioPrograma(argumentos.at(1));
    int resultado = 0;
    {
        TdtmPrincipal dtm(argumentos.at(2));
        dtmPrincipal = &dtm;
        ConexaoGeral = &dtm.SQLConnectionGeral;
        AbreBancoGeral(dtm.SQLConnectionGeral);
        CarregaFazendas(false);
        InicializaRecursosInterface();
        bool andamento = false;
        const auto avanca = [&andamento](int valor, int) {
            if (valor > 0 && !andamento) {
                andamento = true;
                Diz("andamento");
            }
        };
        QTimer vigiaPergunta;
        vigiaPergunta.setInterval(20);
        QObject::connect(&vigiaPergunta, &QTimer::timeout, [&vigiaPergunta] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                vigiaPergunta.stop();
                Diz("pergunta");
            }
        });
        if (cenario == QLatin1String("restauracao")) {
            TfrmRestaureFazenda tela;
            QObject::connect(&tela, &TfrmRestaureFazenda::progressoAlterado, &tela, avanca);
            QTimer::singleShot(0, &tela, [&tela] {
                tela.rdbTodosBackups->setChecked(true);
                tela.CornerButton1->click();
                tela.btnRestaurar->click();
            });
            resultado = tela.exec();
        } else {
            TfrmBackupFazenda tela;
            QObject::connect(&tela, &TfrmBackupFazenda::progressoAlterado, &tela, avanca);
            vigiaPergunta.start();
            QTimer::singleShot(0, &tela, [&tela] { tela.btnBackup->click(); });
            resultado = tela.exec();
        }
        DescartaListaFazendas();
        ConexaoFazenda = nullptr;
        ConexaoGeral = nullptr;
        dtmPrincipal = nullptr;
    }
    EncerraMotorBanco();
    Diz("fim");
    return EncerramentoSolicitado() ? 0 : 3 + resultado;
}
