#pragma once

class Conexao;
class TComunicaComPortaSerial;

// The stick reader's port with the current farm's settings, owned by the application;
// null until the first farm is loaded. Screens that read tags copy its settings.
extern TComunicaComPortaSerial* PortaSerial;

// Builds PortaSerial (when it does not exist) and gives it the settings of the farm's
// PARAMETRO row (`conexao`, or ConexaoFazenda when none is given): each value that is
// not empty, and the device name always. The port is not opened.
void ConfiguraPortaSerial(Conexao* conexao = nullptr);

// Gives a screen its own port with the settings of PortaSerial: creates it when
// `porta` is null (the screen owns and frees it), or closes an open one and opens it
// again afterwards.
void CopiaConfiguracaoPortaSerial(TComunicaComPortaSerial*& porta);

// Frees PortaSerial (shut-down).
void LiberaPortaSerial();
