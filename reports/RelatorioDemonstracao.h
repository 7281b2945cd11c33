#pragma once

#include "reports/banda/Relatorio.h"

#include <memory>

class Conexao;
class TQueryDataSet;

// The farm's animals by category: the report the report layer is shown and measured
// with. A title, one framed row per animal with every second row shaded, the number of
// animals after each category and in all, and the base template's footer.

// The animals ordered by category and number (CDANIMAL, NUMERO, CATEGORIA, DTNASCIMENTO,
// IDENTIFICACAOELETRONICA), opened.
std::unique_ptr<TQueryDataSet> AbreAnimaisDemonstracao(Conexao& conexao);
Relatorio RelatorioDemonstracao(ConjuntoDados& animais, QPageLayout::Orientation orientacao = QPageLayout::Portrait);
