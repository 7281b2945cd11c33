#pragma once

#include "TSecaoExpansivel.h"
#include "ControlesCabecalhoLote.h"

class Conexao;
class QComboBox;
class QLabel;
class TFrameComboboxPopup;

// "Dados gerais (F9)" of the batch editor: the season, the sponsor, the sector and the
// protocol model to load.
class TSecaoDadosGeraisLote : public TSecaoExpansivel {
    Q_OBJECT
public:
    explicit TSecaoDadosGeraisLote(QWidget* parent = nullptr);

    // The lists read from the farm (nothing selected).
    void CarregaListas(Conexao& conexao);

    QComboBox* cbEstacaoDG = nullptr;
    QComboBox* cbFomentoDG = nullptr;
    TFrameComboboxPopup* frameSetorDG = nullptr;
    TFrameComboboxPopup* frameModeloDG = nullptr;
    QLabel* lblModelo = nullptr;

private:
    TListasCabecalhoLote m_listas;
};
