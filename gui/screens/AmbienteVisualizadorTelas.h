#pragma once

#include "reports/IAmbienteVisualizador.h"

// The report viewers' environment on the screen services: the program's image list, the
// standard fonts, the typed-edit formatting, the screens' position and the standard dialogs
// (DialogosEscolha, so that tests answer the save dialog from their script). The program
// installs one in main(); tests that show viewers install their own (DefineAmbienteVisualizador).
class AmbienteVisualizadorTelas : public IAmbienteVisualizador {
public:
    QPixmap Imagem(int indice, const QSize& tamanho) override;
    QFont FonteVerdana(int tamanho, bool negrito) override;
    void DefineTag(QObject* controle, int tag) override;
    void PreparaExibicao(QWidget* tela) override;
    QString ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto, const QString& filtro,
                              const QString& extensaoPadrao) override;
};
