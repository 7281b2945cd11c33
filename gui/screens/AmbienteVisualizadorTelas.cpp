/*
 * Passes the report viewers' requests for pictures, fonts, tags, screen preparation and a file
 * name to save under on to the program's shared screen services, and keeps no state of its own.
 */
#include "AmbienteVisualizadorTelas.h"

#include "gui/frames/FormataComponentes.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/dialogos/DialogosEscolha.h"
#include "gui/services/TListaImagens.h"

QPixmap AmbienteVisualizadorTelas::Imagem(int indice, const QSize& tamanho)
{
    return ListaImagensSistema().Bitmap(indice, tamanho);
}

QFont AmbienteVisualizadorTelas::FonteVerdana(int tamanho, bool negrito)
{
    // The leading :: picks the global function; without it the method would call itself endlessly.
    return ::FonteVerdana(tamanho, negrito);
}

void AmbienteVisualizadorTelas::DefineTag(QObject* controle, int tag)
{
    ::DefineTag(controle, tag);
}

void AmbienteVisualizadorTelas::PreparaExibicao(QWidget* tela)
{
    PosicionaTela(tela);
    FormataComponentes(tela);
    PadronizaFontes(tela);
}

QString AmbienteVisualizadorTelas::ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto,
                                                     const QString& filtro, const QString& extensaoPadrao)
{
    return DialogosEscolha().ArquivoParaSalvar(pai, nomeProposto, filtro, extensaoPadrao);
}
