/*
 * Builds a form of four combos whose items carry the port's own values as data, so the texts shown
 * are never parsed. The constructor selects the port's present settings, and Executa hands the
 * choices to AplicaNaPorta only after a confirmation, so cancelling leaves the port as it was. The
 * port is held by reference and must outlive the dialog.
 */
#include "TfrmConfiguracaoPorta.h"

#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

TfrmConfiguracaoPorta::TfrmConfiguracaoPorta(TComunicaComPortaSerial& porta, QWidget* parent)
    : TfrmPopup(parent, TPosicaoPopup::Livre, Qt::WindowFlags()), m_porta(porta)
{
    setObjectName(QStringLiteral("frmConfiguracaoPorta"));
    setWindowTitle(QStringLiteral("Configuração da porta"));
    auto* layout = new QFormLayout(this);
    auto combo = [this](const QString& nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(nome);
        // Every setting of the port has a value ("Padrão" at the least).
        c->setProperty("semItemEmBranco", true);
        return c;
    };
    cbbVelocidade = combo(QStringLiteral("cbbVelocidade"));
    // The speed goes in as an int beside its text, which is what findData compares and
    // AplicaNaPorta reads back.
    for (int v : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        cbbVelocidade->addItem(QString::number(v), v);
    cbbBitsDados = combo(QStringLiteral("cbbBitsDados"));
    cbbBitsDados->addItem(QStringLiteral("Padrão"), int(bdPadrao));
    cbbBitsDados->addItem(QStringLiteral("4"), int(bdQuatro));
    cbbBitsDados->addItem(QStringLiteral("5"), int(bdCinco));
    cbbBitsDados->addItem(QStringLiteral("6"), int(bdSeis));
    cbbBitsDados->addItem(QStringLiteral("7"), int(bdSete));
    cbbBitsDados->addItem(QStringLiteral("8"), int(bdOito));
    cbbBitsParada = combo(QStringLiteral("cbbBitsParada"));
    cbbBitsParada->addItem(QStringLiteral("Padrão"), int(bpPadrao));
    cbbBitsParada->addItem(QStringLiteral("1"), int(bpUm));
    cbbBitsParada->addItem(QStringLiteral("1,5"), int(bpUmEMeio));
    cbbBitsParada->addItem(QStringLiteral("2"), int(bpDois));
    cbbParidade = combo(QStringLiteral("cbbParidade"));
    cbbParidade->addItem(QStringLiteral("Padrão"), int(ptPadrao));
    cbbParidade->addItem(QStringLiteral("Nenhuma"), int(ptNenhuma));
    cbbParidade->addItem(QStringLiteral("Ímpar"), int(ptImpar));
    cbbParidade->addItem(QStringLiteral("Par"), int(ptPar));
    cbbParidade->addItem(QStringLiteral("Marca"), int(ptMarca));
    cbbParidade->addItem(QStringLiteral("Espaço"), int(ptEspaco));
    layout->addRow(QStringLiteral("Bits por segundo"), cbbVelocidade);
    layout->addRow(QStringLiteral("Bits de dados"), cbbBitsDados);
    layout->addRow(QStringLiteral("Bits de parada"), cbbBitsParada);
    layout->addRow(QStringLiteral("Paridade"), cbbParidade);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addRow(botoes);
    // Accepting only ends exec(); nothing reaches the port before Executa sees that result.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TfrmPopup::reject);

    // findData gives -1 for a value the combo lacks; the first item is then chosen, which is
    // "Padrão" in the three combos of enum values.
    auto seleciona = [](QComboBox* c, int valor) {
        const int i = c->findData(valor);
        c->setCurrentIndex(i >= 0 ? i : 0);
    };
    // A speed outside the list is appended before the selection. With 14400, for example, the
    // combo gains a ninth item at index 8 and a confirmation writes 14400 back; without this step
    // the selection would fall to 1200.
    if (cbbVelocidade->findData(porta.BaudRate()) < 0)
        cbbVelocidade->addItem(QString::number(porta.BaudRate()), porta.BaudRate());
    seleciona(cbbVelocidade, porta.BaudRate());
    seleciona(cbbBitsDados, int(porta.DataBits()));
    seleciona(cbbBitsParada, int(porta.StopBits()));
    seleciona(cbbParidade, int(porta.Parity()));
}

void TfrmConfiguracaoPorta::AplicaNaPorta()
{
    // The casts undo the int() conversions made when the items were added, so each combo must keep
    // holding values of its own enum.
    m_porta.SetBaudRate(cbbVelocidade->currentData().toInt());
    m_porta.SetDataBits(static_cast<TEnumBitsDados>(cbbBitsDados->currentData().toInt()));
    m_porta.SetStopBits(static_cast<TEnumBitsParada>(cbbBitsParada->currentData().toInt()));
    m_porta.SetParity(static_cast<TEnumParidade>(cbbParidade->currentData().toInt()));
}

bool TfrmConfiguracaoPorta::Executa()
{
    if (exec() != QDialog::Accepted)
        return false;
    AplicaNaPorta();
    return true;
}
