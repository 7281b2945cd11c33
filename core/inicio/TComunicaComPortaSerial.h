#pragma once

#include "TLeitorLinhasBastao.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

// The settings of a stick reader's port, as the farm's PARAMETRO row stores them: each
// value is the ordinal below (0 always means the port's default).
enum TEnumBitsDados { bdPadrao = 0, bdQuatro, bdCinco, bdSeis, bdSete, bdOito };
enum TEnumBitsParada { bpPadrao = 0, bpUm, bpUmEMeio, bpDois };
enum TEnumParidade { ptPadrao = 0, ptNenhuma, ptImpar, ptPar, ptMarca, ptEspaco };

// The serial port of the stick reader ("bastão"), on QtSerialPort. Device names are the
// system's (/dev/ttyUSB0, /dev/ttyACM0, /dev/rfcomm0, or a bare ttyUSB0). The port is
// read through the event loop of the thread that owns it (the user-interface thread):
// DadosRecebidos is emitted there whenever bytes arrive.
class TComunicaComPortaSerial : public QObject {
    Q_OBJECT
public:
    explicit TComunicaComPortaSerial(QObject* parent = nullptr);
    ~TComunicaComPortaSerial() override;

    const QString& DeviceName() const { return m_dispositivo; }
    void SetDeviceName(const QString& nome) { m_dispositivo = nome; }
    // The free baud rate; 0 keeps the port's default speed.
    int BaudRate() const { return m_velocidade; }
    void SetBaudRate(int bitsPorSegundo) { m_velocidade = bitsPorSegundo; }
    TEnumBitsDados DataBits() const { return m_bitsDados; }
    void SetDataBits(TEnumBitsDados bits) { m_bitsDados = bits; }
    TEnumBitsParada StopBits() const { return m_bitsParada; }
    void SetStopBits(TEnumBitsParada bits) { m_bitsParada = bits; }
    TEnumParidade Parity() const { return m_paridade; }
    void SetParity(TEnumParidade paridade) { m_paridade = paridade; }

    // Opens the port with the settings above, closing it first when it is open. An empty
    // device name leaves it closed. When the first try fails and the name has no "/dev/"
    // prefix, the prefix is put in front of the name and the port is tried once more.
    // Never throws: a reader that is off or absent leaves the port closed (Active()).
    void Open();
    void Close();
    bool Active() const;
    // The system's text of the last failure to open, empty after a successful Open().
    const QString& UltimoErro() const { return m_ultimoErro; }

    qint64 BytesAguardando() const;
    // Every byte waiting, as text in the system's code page (UTF-8 on Linux).
    QString LeTexto();
    // Every identification (a CR-terminated line, trimmed, not blank) that the bytes now
    // waiting complete; an incomplete last line is kept for the next read.
    QStringList LeIdentificacoes();

    // The serial devices of the system (their full paths).
    static QStringList ListaDispositivos();

    // Takes the settings (not the open state) of another port.
    void CopiaConfiguracao(const TComunicaComPortaSerial& origem);

signals:
    // Bytes have arrived on the open port.
    void DadosRecebidos();

private:
    bool TentaAbrir(const QString& nome);

    QSerialPort m_porta;
    QString m_dispositivo;
    int m_velocidade = 0;
    TEnumBitsDados m_bitsDados = bdPadrao;
    TEnumBitsParada m_bitsParada = bpPadrao;
    TEnumParidade m_paridade = ptPadrao;
    QString m_ultimoErro;
    TLeitorLinhasBastao m_leitor;
};
