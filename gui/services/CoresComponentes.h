#pragma once

#include <QRgb>

class QWidget;

// Colours of the mandatory-field marks (alpha FF).
constexpr QRgb CorFundoObrigatorio = 0xFFFFCCCC;   // fill of a mandatory control
constexpr QRgb CorBordaNormal = 0xFFD5D5D5;        // border of a checked control
constexpr QRgb CorBordaCampoFaltante = 0xFFF21616; // border of a missing field
constexpr QRgb CorFundoInativo = 0xFFF4F4F4;       // fill of a control out of use
constexpr QRgb CorBordaInativa = 0xFFD5D5D5;       // border of a control out of use

// Paints the background of an edit, a memo or a combo box: `corFundo` fills it and
// `corBorda` outlines it. A colour of 0 leaves that part as it was; the alpha of any
// other is forced to FF. Any other control is left unchanged.
void AlteraCorFundo(QWidget* controle, QRgb corFundo, QRgb corBorda);
// Paints the background of any widget the same way (through its style sheet; painting
// the same colours again changes nothing, so it may run on every repaint).
void PintaFundo(QWidget* forma, QRgb corFundo, QRgb corBorda);
// Takes off what AlteraCorFundo or PintaFundo painted: the widget has its own style again.
void RemovePinturaFundo(QWidget* forma);
