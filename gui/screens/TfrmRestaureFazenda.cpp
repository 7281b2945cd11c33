/*
 * Lists farm backup archives in a grid and restores the chosen one. ListaBackups fills
 * cdsArquivos, which the grid shows through modeloArquivos, and writes the folder in edtCaminho;
 * that field then serves the radio buttons and PastaInicialEscolha as the memory of the last
 * folder. btnRestaurarClick checks the list and asks ConfirmaRestore before RealizaRestore takes
 * the archive path from the current record and runs the service through the base class's Executa.
 */
#include "TfrmRestaureFazenda.h"

#include "gui/services/dialogos/DialogosEscolha.h"
#include "core/inicio/BackupBanco.h"
#include "core/inicio/BackupFazenda.h"
#include "core/inicio/EncerramentoPrograma.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TdtmPrincipal.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Excecoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ModeloConjuntoDados.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmRestaureFazenda::TfrmRestaureFazenda(QWidget* parent)
    : TfrmServicoFazenda(parent, QStringLiteral("frmRestaureFazenda"), QStringLiteral("Fazer Restauração"), 91)
{
    QVBoxLayout* corpo = Corpo();
    auto* titulo = new QLabel(QStringLiteral("Backups disponíveis"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    corpo->addWidget(titulo);

    auto* linhaPasta = new QHBoxLayout;
    auto* rotuloPasta = new QLabel(QStringLiteral("Pasta"), this);
    rotuloPasta->setObjectName(QStringLiteral("Label2"));
    edtCaminho = new QLineEdit(this);
    edtCaminho->setObjectName(QStringLiteral("edtCaminho"));
    edtCaminho->setReadOnly(true);
    CornerButton1 = new QPushButton(QStringLiteral("Selecionar pasta"), this);
    CornerButton1->setObjectName(QStringLiteral("CornerButton1"));
    CornerButton1->setAutoDefault(false);
    CornerButton1->setMinimumWidth(190);
    linhaPasta->addWidget(rotuloPasta);
    linhaPasta->addWidget(edtCaminho, 1);
    linhaPasta->addWidget(CornerButton1);
    corpo->addLayout(linhaPasta);

    auto* opcoes = new QHBoxLayout;
    rdbSoBackupAtual = new QRadioButton(QStringLiteral("Mostrar backup atual"), this);
    rdbSoBackupAtual->setObjectName(QStringLiteral("rdbSoBackupAtual"));
    rdbSoBackupAtual->setChecked(true);
    rdbTodosBackups = new QRadioButton(QStringLiteral("Mostrar todos os backups"), this);
    rdbTodosBackups->setObjectName(QStringLiteral("rdbTodosBackups"));
    opcoes->addWidget(rdbSoBackupAtual);
    opcoes->addWidget(rdbTodosBackups);
    opcoes->addStretch(1);
    corpo->addLayout(opcoes);

    cdsArquivos = std::make_unique<ConjuntoDados>();
    cdsArquivos->AdicionaCampo(QStringLiteral("NUMEROFAZENDA"), TipoDado::Inteiro)
        .DefineRotulo(QStringLiteral("Cód. Fazenda"));
    // The farm code is shown with at least three digits: 007, 1234.
    cdsArquivos->CampoPorNome(QStringLiteral("NUMEROFAZENDA")).AoObterTexto = [](const Campo& campo, bool) {
        return campo.EhNulo() ? QString() : QStringLiteral("%1").arg(campo.ComoInteiro(), 3, 10, QLatin1Char('0'));
    };
    cdsArquivos->AdicionaCampo(QStringLiteral("ARQUIVO"), TipoDado::Texto, 300).DefineRotulo(QStringLiteral("Arquivo"));
    cdsArquivos->AdicionaCampo(QStringLiteral("DATA"), TipoDado::DataHora).DefineRotulo(QStringLiteral("Data"));
    cdsArquivos->AdicionaCampo(QStringLiteral("CAMINHOCOMPLETOARQUIVO"), TipoDado::Texto, 300).DefineVisivel(false);
    cdsArquivos->DefineRegistraAlteracoes(false);
    cdsArquivos->Abre();
    // The model works on a plain pointer, so the dataset has to outlive it; the destructor sees to
    // that.
    modeloArquivos = new ModeloConjuntoDados(cdsArquivos.get(), this);
    modeloArquivos->setObjectName(QStringLiteral("cdsArquivos"));
    modeloArquivos->DefineColunas({QStringLiteral("NUMEROFAZENDA"), QStringLiteral("ARQUIVO"), QStringLiteral("DATA")});
    modeloArquivos->DefineSomenteLeitura(true);

    // The grid, the bar and the buttons stack in the order of these calls. The widths follow
    // DefineColunas: 100 for the farm code, 350 for the file name, 150 for the date.
    gridRestore = CriaGrade(QStringLiteral("gridRestore"), modeloArquivos, {100, 350, 150});
    CriaBarraProgresso(11);
    btnRestaurar = CriaBotoes(QStringLiteral("btnRestaurar"), QStringLiteral("Restaurar"),
                              QStringLiteral("Interrompe a restauração em andamento; a fazenda não é alterada"));
    DefineImagemBotao(CornerButton1, 97);
    // Has to follow CriaBotoes, which sets btnVoltar. btnCancelar is left out because the base
    // class enables it just when these are disabled.
    DefineControlesDaExecucao({btnRestaurar, btnVoltar, CornerButton1, gridRestore, rdbSoBackupAtual, rdbTodosBackups});

    connect(CornerButton1, &QPushButton::clicked, this, &TfrmRestaureFazenda::CornerButton1Click);
    connect(btnRestaurar, &QPushButton::clicked, this, &TfrmRestaureFazenda::btnRestaurarClick);
    // One click toggles both buttons, one off and one on; testing marcado lists the folder once.
    // Nothing is listed until a folder has been chosen.
    for (QRadioButton* r : {rdbSoBackupAtual, rdbTodosBackups})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado && !edtCaminho->text().isEmpty())
                ListaBackups(QDir::fromNativeSeparators(edtCaminho->text()));
        });
}

// As a child of the screen the model would be deleted by ~QObject, after the member cdsArquivos is
// gone. Deleting it here keeps the dataset alive until the model is finished, and detaching the
// grid first leaves no view on a model being destroyed.
TfrmRestaureFazenda::~TfrmRestaureFazenda()
{
    gridRestore->setModel(nullptr);
    delete modeloArquivos;
}

void TfrmRestaureFazenda::CornerButton1Click()
{
    const QString pasta =
        DialogosEscolha().EscolhePasta(this, RetornaMensagem(QStringLiteral("MSG87")), PastaInicialEscolha());
    if (pasta.isEmpty())
        return;
    ListaBackups(pasta);
    gridRestore->setFocus();
}

// The isDir tests skip a folder that was removed after it was listed. The result is empty when the
// first two choices fail and there is no dtmPrincipal.
QString TfrmRestaureFazenda::PastaInicialEscolha() const
{
    // The folder listed last, else the data folder's backups (where the backup screen
    // writes them), else the data folder itself.
    const QString atual = QDir::fromNativeSeparators(edtCaminho->text());
    if (!atual.isEmpty() && QFileInfo(atual).isDir())
        return atual;
    if (QFileInfo(PastaBackup()).isDir())
        return PastaBackup();
    return QDir::fromNativeSeparators(dtmPrincipal ? dtmPrincipal->DiretorioDados() : QString());
}

// Reads the folder before touching anything, so an empty result leaves path, list and selection
// intact. The path field changes only together with the list, which keeps the two in step.
void TfrmRestaureFazenda::ListaBackups(const QString& pasta)
{
    QString caminho = QDir::fromNativeSeparators(pasta);
    // A trailing slash is dropped, so /dados/backups/ becomes /dados/backups; the length test
    // keeps a lone / from becoming empty.
    if (caminho.size() > 1 && caminho.endsWith(u'/'))
        caminho.chop(1);
    const QList<TBackup> arquivos = ListaArquivosBackup(caminho, rdbSoBackupAtual->isChecked());
    if (arquivos.isEmpty()) {
        // The list shown before stays; the user is told why nothing changed.
        ExibeMensagem(PreencheArgumentos(
            RetornaMensagem(QStringLiteral("Nenhum backup de fazenda (BOVITRAK_*.zip) foi encontrado na pasta %s.")),
            {QDir::toNativeSeparators(caminho)}));
        return;
    }
    edtCaminho->setText(QDir::toNativeSeparators(caminho));
    // Emptying and refilling stay between DesabilitaControles and HabilitaControles; an early
    // return added in here would leave the pair open.
    cdsArquivos->DesabilitaControles();
    while (!cdsArquivos->Vazio()) {
        cdsArquivos->Primeiro();
        cdsArquivos->Exclui();
    }
    for (const TBackup& backup : arquivos) {
        cdsArquivos->Adiciona();
        cdsArquivos->CampoPorNome(QStringLiteral("CAMINHOCOMPLETOARQUIVO")).DefineValor(backup.Arquivo);
        cdsArquivos->CampoPorNome(QStringLiteral("ARQUIVO")).DefineValor(QFileInfo(backup.Arquivo).fileName());
        cdsArquivos->CampoPorNome(QStringLiteral("NUMEROFAZENDA")).DefineValor(backup.NumeroFazenda);
        cdsArquivos->CampoPorNome(QStringLiteral("DATA")).DefineValor(backup.Data);
        cdsArquivos->Posta();
    }
    cdsArquivos->HabilitaControles();
    cdsArquivos->Primeiro();
    // Gives the grid a current row that agrees with the dataset's first record; RealizaRestore
    // starts from the grid's current row.
    gridRestore->selectRow(0);
}

// Two consents are needed: Sim in the first box, then SIM typed in the second. An empty text gives
// up without a message, while a wrong one is answered with MSG172. The program's end is tested
// after both boxes, because it can be requested while one is open.
bool TfrmRestaureFazenda::ConfirmaRestore()
{
    // A question closed by the program's end is no answer.
    const TBotaoMensagem resposta = ExibeMensagem(RetornaMensagem(QStringLiteral("MSG37")),
                                                  TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao);
    if (resposta != TBotaoMensagem::Sim || EncerramentoSolicitado())
        return false;
    const QString digitado = DialogosEscolha().PedeTexto(this, RetornaMensagem(QStringLiteral("MSG38")),
                                                         RetornaMensagem(QStringLiteral("MSG171")), QString());
    if (digitado.isEmpty() || EncerramentoSolicitado())
        return false;
    // Case does not matter but spaces do: "sim" and "Sim" become SIM and pass, while "sim " does
    // not match.
    if (QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(digitado) == QLatin1String("SIM"))
        return true;
    ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG172")), {QStringLiteral("Texto digitado")}, true));
    return false;
}

void TfrmRestaureFazenda::btnRestaurarClick()
{
    if (EmAndamento())
        return;
    // RealizaRestore goes straight to a record and reads its path, so an empty list has to stop
    // here.
    if (cdsArquivos->Vazio()) {
        ExibeMensagem(RetornaMensagem(
            QStringLiteral("Nenhum backup na lista para restaurar. Escolha a pasta dos backups em \"Selecionar pasta\".")));
        return;
    }
    if (ConfirmaRestore())
        RealizaRestore();
}

void TfrmRestaureFazenda::RealizaRestore()
{
    const QModelIndex atual = gridRestore->currentIndex();
    // Grid rows count from 0 and records from 1: row 4 is record 5. Without a current row the
    // first record is taken.
    cdsArquivos->DefineNumeroRegistro(atual.isValid() ? atual.row() + 1 : 1);
    const QString arquivo = cdsArquivos->CampoPorNome(QStringLiteral("CAMINHOCOMPLETOARQUIVO")).Valor().toString();
    try {
        // The lambda holds arquivo by reference, which works because Executa returns only after
        // the service call has returned or thrown.
        Executa([&](ProgressoServico* progresso, const std::shared_ptr<TCancelamentoServico>& cancelamento) {
            RealizaRestoreFazenda(arquivo, progresso, cancelamento);
        });
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG40")));
    } catch (const ServicoCancelado&) {
        // When the program is ending no box is opened, so nothing waits for an answer.
        if (!EncerramentoSolicitado())
            ExibeMensagem(QStringLiteral("A restauração foi cancelada; a fazenda não foi alterada."));
    } catch (const AbortoSilencioso&) {
    } catch (const ExcecaoSistema& falha) {
        ExibeAviso(RetornaMensagem(QStringLiteral("MSG41")) + u'\r' + falha.Mensagem());
    } catch (const std::exception& falha) {
        ExibeAviso(RetornaMensagem(QStringLiteral("MSG41")) + u'\r' + QString::fromUtf8(falha.what()));
    }
    // Reached after success, cancel and reported failure alike; the bar keeps its last value while
    // the message is open and is cleared here.
    TerminaExecucao();
}
