/*
 * Keeps one shared port object holding a farm's serial settings and passes those settings on to
 * the ports of other callers. ConfiguraPortaSerial fills the shared object from the database,
 * CopiaConfiguracaoPortaSerial reads it, and LiberaPortaSerial ends its life. A copy requested
 * while the shared object does not exist still yields a port, but one with no settings applied.
 */
#include "ConfiguracaoPortaSerial.h"

#include "EstadoPrograma.h"
#include "TComunicaComPortaSerial.h"
#include "core/db/Conexao.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

TComunicaComPortaSerial* PortaSerial = nullptr;

namespace {

// The ordinal of a setting, or -1 when the column is empty.
int Ordinal(const QSqlQuery& consulta, const char* coluna)
{
    const QVariant valor = consulta.value(QLatin1String(coluna));
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return -1;
    bool ok = false;
    const int numero = valor.toString().trimmed().toInt(&ok);
    // Text that is not an integer counts as empty: " 3 " gives 3, "x" gives -1.
    return ok ? numero : -1;
}

} // namespace

void ConfiguraPortaSerial(Conexao* conexao)
{
    if (!conexao)
        conexao = ConexaoFazenda;
    // Created before the connection is checked, so the object exists even when there is no farm to
    // read from.
    if (!PortaSerial)
        PortaSerial = new TComunicaComPortaSerial(QCoreApplication::instance());
    if (!conexao)
        return;

    QSqlQuery consulta = conexao->Consulta(QStringLiteral(
        "SELECT PARIDADE, BITSDEPARADA, BITSDEDADOS, BITSPORSEGUNDO, PORTACOMUNICACAO FROM PARAMETRO"));
    if (!consulta.next())
        return;

    const int paridade = Ordinal(consulta, "PARIDADE");
    // The range is tested before the cast, so a number outside the enumeration leaves the port's
    // present parity unchanged.
    if (paridade >= ptPadrao && paridade <= ptEspaco)
        PortaSerial->SetParity(static_cast<TEnumParidade>(paridade));
    const int velocidade = Ordinal(consulta, "BITSPORSEGUNDO");
    if (velocidade >= 0)
        PortaSerial->SetBaudRate(velocidade);
    const int parada = Ordinal(consulta, "BITSDEPARADA");
    if (parada >= bpPadrao && parada <= bpDois)
        PortaSerial->SetStopBits(static_cast<TEnumBitsParada>(parada));
    const int dados = Ordinal(consulta, "BITSDEDADOS");
    if (dados >= bdPadrao && dados <= bdOito)
        PortaSerial->SetDataBits(static_cast<TEnumBitsDados>(dados));
    PortaSerial->SetDeviceName(consulta.value(QStringLiteral("PORTACOMUNICACAO")).toString().trimmed());
}

void CopiaConfiguracaoPortaSerial(TComunicaComPortaSerial*& porta)
{
    bool reabrir = false;
    if (!porta) {
        porta = new TComunicaComPortaSerial();
    } else if (porta->Active()) {
        // An open port is closed before its settings change; the flag limits the reopening to
        // ports that were open on entry.
        porta->Close();
        reabrir = true;
    }
    if (PortaSerial)
        porta->CopiaConfiguracao(*PortaSerial);
    if (reabrir)
        porta->Open();
}

void LiberaPortaSerial()
{
    delete PortaSerial;
    // Nulling the pointer lets a later ConfiguraPortaSerial build a new object.
    PortaSerial = nullptr;
}
