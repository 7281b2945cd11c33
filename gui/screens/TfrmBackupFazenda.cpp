/*
 * Lists the farms in a read-only grid and backs up the selected one, with an optional zip copy in
 * a folder the user picks. The constructor fills an in-memory data set from ListaFazendas;
 * RealizaBackup settles every question first and only then hands the work to Executa, whose
 * outcome comes back as a normal return or an exception.
 */
#include "TfrmBackupFazenda.h"

#include "gui/services/dialogos/DialogosEscolha.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/mensagens/Mensagens.h"
#include "core/dominio/TListaFazendas.h"
#include "core/mensagens/TrataExcecao.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

TfrmBackupFazenda::TfrmBackupFazenda(QWidget* parent)
    : TfrmServicoFazenda(parent, QStringLiteral("frmBackupFazenda"), QStringLiteral("Fazer Backup"), 90)
{
    // Closing the screen does not delete it; whoever created it decides how long it lives.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* rotulo = new QLabel(QStringLiteral("Fazenda"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    Corpo()->addWidget(rotulo);

    cdsFazenda = std::make_unique<ConjuntoDados>();
    cdsFazenda->AdicionaCampo(QStringLiteral("nome"), TipoDado::Texto, 50).DefineRotulo(QStringLiteral("Nome"));
    cdsFazenda->AdicionaCampo(QStringLiteral("numero"), TipoDado::Texto, 10)
        .DefineRotulo(QStringLiteral("Cód. Fazenda"));
    cdsFazenda->DefineRegistraAlteracoes(false);
    cdsFazenda->Abre();
    modeloFazenda = new ModeloConjuntoDados(cdsFazenda.get(), this);
    modeloFazenda->setObjectName(QStringLiteral("cdsFazenda"));
    modeloFazenda->DefineSomenteLeitura(true);

    Grid1 = CriaGrade(QStringLiteral("Grid1"), modeloFazenda, {300, 100});
    CriaBarraProgresso(18);
    btnBackup = CriaBotoes(QStringLiteral("btnBackup"), QStringLiteral("Backup"),
                           QStringLiteral("Interrompe o backup em andamento; nada é gravado"));
    DefineControlesDaExecucao({btnBackup, btnVoltar, Grid1});
    connect(btnBackup, &QPushButton::clicked, this, &TfrmBackupFazenda::RealizaBackup);

    NomeDiretorioBackupTemp = PastaBackupTemp();
    cdsFazenda->DesabilitaControles();
    // Without a farm list the grid stays empty, and RealizaBackup then returns at once.
    if (ListaFazendas) {
        for (int i = 0; i < ListaFazendas->Count(); ++i) {
            const TFazenda* fazenda = ListaFazendas->Items(i);
            cdsFazenda->Adiciona();
            cdsFazenda->CampoPorNome(QStringLiteral("nome")).DefineValor(fazenda->nome());
            cdsFazenda->CampoPorNome(QStringLiteral("numero")).DefineValor(QString::number(fazenda->numero()));
            cdsFazenda->Posta();
        }
    }
    cdsFazenda->HabilitaControles();
    cdsFazenda->Primeiro();
    if (!cdsFazenda->Vazio())
        Grid1->selectRow(0);
}

TfrmBackupFazenda::~TfrmBackupFazenda()
{
    // The data set is a member and goes before the child objects do, so the model built on it is
    // taken off the grid and deleted while the data set still exists.
    Grid1->setModel(nullptr);
    delete modeloFazenda;
}

void TfrmBackupFazenda::RealizaBackup()
{
    const QModelIndex atual = Grid1->currentIndex();
    if (cdsFazenda->Vazio() || EmAndamento())
        return;
    // Record numbers start at 1 and grid rows at 0: row 2 is record 3. With no current row the
    // first farm is taken.
    cdsFazenda->DefineNumeroRegistro(atual.isValid() ? atual.row() + 1 : 1);
    const int numero = cdsFazenda->CampoPorNome(QStringLiteral("numero")).Valor().toString().toInt();
    if (!CriaPastasBackup())
        return;
    try {
        const QString nome = NomeNovoBackup(numero);
        QString copia;
        const TBotaoMensagem resposta = ExibeMensagem(RetornaMensagem(QStringLiteral("MSG35")),
                                                      TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao);
        // A question closed by the program's end is no answer: nothing is started.
        if (EncerramentoSolicitado())
            return;
        if (resposta == TBotaoMensagem::Sim) {
            const QString pasta = DialogosEscolha().EscolhePasta(
                this, QString(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            // Giving up the choice of folder abandons the whole backup, not just the copy.
            if (pasta.isEmpty() || EncerramentoSolicitado())
                return;
            // Answering no leaves copia empty; otherwise it is the chosen folder, the backup's
            // name and ".zip".
            copia = pasta + u'/' + nome + QStringLiteral(".zip");
        }
        // The local values are captured by reference, so they must outlive the work; the message
        // after it is reached only when Executa returns without an exception.
        Executa([&](ProgressoServico* progresso, const std::shared_ptr<TCancelamentoServico>& cancelamento) {
            RealizaBackupFazenda(numero, nome, copia, progresso, cancelamento);
        });
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG36")));
    } catch (const ServicoCancelado&) {
        if (!EncerramentoSolicitado())
            ExibeMensagem(QStringLiteral("O backup foi cancelado; nenhum arquivo foi gravado."));
    } catch (...) {
        TrataExcecaoAtual();
    }
    // Reached after success, cancellation and failure alike; the early returns above all leave
    // before Executa is called.
    TerminaExecucao();
}
