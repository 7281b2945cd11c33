#pragma once

#include <memory>

class QWidget;
class TSecaoDadosGeraisLote;
class TSecaoLoteEtapas;
class TTabOrderCustomizado;
class TfraInclusaoMatriz;

// The batch editor's own field order of its header ("Dados gerais" and "Dados
// lote/animais"): Enter (but in the batch name, in a combo box without a choice or whose
// list is open) and Tab go to the next field that can take the focus, Shift+Tab to the one
// before; a key released in a typed edit lays its text out again. The entry line adds its
// own pairs to the same object.
std::unique_ptr<TTabOrderCustomizado> CriaOrdemTabulacaoLote(QWidget& tela, const TSecaoDadosGeraisLote& geral,
                                                            const TSecaoLoteEtapas& t, TfraInclusaoMatriz* linha);
