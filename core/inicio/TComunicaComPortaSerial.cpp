/*
 * Drives a QSerialPort from settings that are kept apart from it: the setters and
 * CopiaConfiguracao change only the stored values, and Open applies them. Arriving bytes raise
 * DadosRecebidos, after which the owner takes them with LeTexto or LeIdentificacoes. Both empty
 * the same buffer, so bytes taken by one are not seen by the other. LeIdentificacoes also passes
 * them through m_leitor, which holds an unfinished line between reads until Close drops it.
 */
#include "TComunicaComPortaSerial.h"

#include <QSerialPortInfo>

namespace {

const QString PrefixoDispositivo = QStringLiteral("/dev/");

// Converts the stored ordinal to Qt's value; the cases that break out of the switch, and a number
// outside the enumeration, end at eight bits.
QSerialPort::DataBits BitsDadosQt(TEnumBitsDados bits)
{
    switch (bits) {
    case bdCinco: return QSerialPort::Data5;
    case bdSeis: return QSerialPort::Data6;
    case bdSete: return QSerialPort::Data7;
    // Four data bits do not exist on a Linux serial line: the default (eight) is used.
    case bdQuatro:
    case bdOito:
    case bdPadrao: break;
    }
    return QSerialPort::Data8;
}

QSerialPort::StopBits BitsParadaQt(TEnumBitsParada bits)
{
    switch (bits) {
    case bpUmEMeio: return QSerialPort::OneAndHalfStop;
    case bpDois: return QSerialPort::TwoStop;
    case bpUm:
    case bpPadrao: break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity ParidadeQt(TEnumParidade paridade)
{
    switch (paridade) {
    case ptImpar: return QSerialPort::OddParity;
    case ptPar: return QSerialPort::EvenParity;
    case ptMarca: return QSerialPort::MarkParity;
    case ptEspaco: return QSerialPort::SpaceParity;
    case ptNenhuma:
    case ptPadrao: break;
    }
    return QSerialPort::NoParity;
}

} // namespace

TComunicaComPortaSerial::TComunicaComPortaSerial(QObject* parent) : QObject(parent)
{
    connect(&m_porta, &QSerialPort::readyRead, this, &TComunicaComPortaSerial::DadosRecebidos);
}

TComunicaComPortaSerial::~TComunicaComPortaSerial() { Close(); }

bool TComunicaComPortaSerial::TentaAbrir(const QString& nome)
{
    m_porta.setPortName(nome);
    if (!m_porta.open(QIODevice::ReadWrite)) {
        // The text is copied before clearError resets the port's error state.
        m_ultimoErro = m_porta.errorString();
        m_porta.clearError();
        return false;
    }
    // With 0 the speed is not set at all, whereas the other settings are always written, their
    // defaults being eight data bits, one stop bit and no parity.
    if (m_velocidade > 0)
        m_porta.setBaudRate(m_velocidade);
    m_porta.setDataBits(BitsDadosQt(m_bitsDados));
    m_porta.setStopBits(BitsParadaQt(m_bitsParada));
    m_porta.setParity(ParidadeQt(m_paridade));
    m_porta.setFlowControl(QSerialPort::NoFlowControl);
    m_ultimoErro.clear();
    return true;
}

void TComunicaComPortaSerial::Open()
{
    Close();
    // Returning here leaves m_ultimoErro as it was, so it may still hold the text of an earlier
    // failure.
    if (m_dispositivo.isEmpty())
        return;
    if (TentaAbrir(m_dispositivo))
        return;
    if (!m_dispositivo.contains(PrefixoDispositivo)) {
        // The prefixed name replaces the stored one even if the second try fails: "ttyUSB0"
        // becomes "/dev/ttyUSB0", and DeviceName() returns that from then on.
        m_dispositivo = PrefixoDispositivo + m_dispositivo;
        TentaAbrir(m_dispositivo);
    }
}

void TComunicaComPortaSerial::Close()
{
    if (m_porta.isOpen())
        m_porta.close();
    // Done even when the port is already closed: half a line left from one session would otherwise
    // be joined to the first bytes of the next.
    m_leitor.Limpa();
}

bool TComunicaComPortaSerial::Active() const { return m_porta.isOpen(); }

qint64 TComunicaComPortaSerial::BytesAguardando() const { return m_porta.isOpen() ? m_porta.bytesAvailable() : 0; }

QString TComunicaComPortaSerial::LeTexto()
{
    if (!m_porta.isOpen())
        return {};
    return QString::fromLocal8Bit(m_porta.readAll());
}

QStringList TComunicaComPortaSerial::LeIdentificacoes()
{
    if (!m_porta.isOpen())
        return {};
    return m_leitor.Adiciona(m_porta.readAll());
}

QStringList TComunicaComPortaSerial::ListaDispositivos()
{
    QStringList nomes;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        nomes << info.systemLocation();
    return nomes;
}

void TComunicaComPortaSerial::CopiaConfiguracao(const TComunicaComPortaSerial& origem)
{
    // An open port goes on with its old settings until the next Open.
    m_bitsDados = origem.m_bitsDados;
    m_bitsParada = origem.m_bitsParada;
    m_dispositivo = origem.m_dispositivo;
    m_velocidade = origem.m_velocidade;
    m_paridade = origem.m_paridade;
}
