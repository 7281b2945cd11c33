#include "ConexoesAtuais.h"

Conexao* ConexaoFazenda = nullptr;
Conexao* ConexaoGeral = nullptr;
