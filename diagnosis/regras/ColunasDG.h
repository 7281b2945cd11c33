#pragma once

#include "TLinhaDG.h"

#include <QHash>
#include <QList>
#include <QString>

// The columns of the diagnosis grid, in the order they are shown, with what each shows and
// which of them the user may change in place. Widget-free: the grid's model reads them,
// and the rules that need a cell's text (sorting, later exports) too.

enum class TEnumColunaDG {
    Check,
    Numero,
    IdentificacaoEletronica,
    DtIatfAnimal,
    DtUltimoServico,
    DtDiagnosticoAnterior,
    DescDiagAnterior,
    IconeLinha,
    DiagnosticoSemConfirmacao,
    DtDiagnostico,
    CiclicidadeGrid,
    DescDiagAtual,
    DifDiasDGxIATF,
    DiasGestacao,
    OrdemMatrizNaEm,
    EscoreDG,
    DescResponsavel,
    DescricaoOrigemPrenhez,
    Observacao,
};

enum class TEnumTipoColunaDG {
    tcdMarca,      // the tick of the row (drawn from the check list)
    tcdDado,       // a value of the listing
    tcdLookup,     // a code shown by its name, chosen from a drop-down list
    tcdCalculado,  // computed from the row
    tcdImagem,     // drawn as a picture of the image list
};

struct TColunaDG {
    TEnumColunaDG Coluna;
    QString Campo;       // the field's name in the listing ("NUMERO")
    QString Cabecalho;   // the caption above the column
    int Largura;
    QString Dica;        // the header's hint (translated by the caller)
    TEnumTipoColunaDG Tipo;
    bool Editavel;       // typed or chosen in place
    bool Ordenavel;      // a click on its header sorts the grid by it
};

// The look-up lists the grid shows names from: diagnosis code -> name (DIAGNOSTICO) and
// person key -> name (persons responsible for diagnoses).
struct TListasDG {
    QList<QPair<int, QString>> Diagnosticos;
    QList<QPair<int, QString>> Responsaveis;
    QString NomeDiagnostico(int codigo) const;
    QString NomeResponsavel(int cdPessoa) const;
};

namespace ColunasDG {

const QList<TColunaDG>& Colunas();
const TColunaDG& Coluna(TEnumColunaDG coluna);
int Indice(TEnumColunaDG coluna);
int Quantidade();

// The cyclicity choices by code: 0 "Sim", 1 "Não", 2 "NI".
const QStringList& TextosCiclicidade();

// The text a cell shows: dates dd/mm/yyyy, scores with two decimals, the diagnosis
// columns only the first letter of the diagnosis's name, the origin of a pregnancy
// ("IATF", "Repasse", "IA convencional") only for a pregnant row; empty for the tick and the
// pictures.
QString Texto(const TLinhaDG& linha, TEnumColunaDG coluna, const TListasDG& listas);

// Orders two rows by a sortable column: empty values first, then ascending; the number
// column orders by the cow's sortable number. For a stable sort.
bool Menor(const TLinhaDG& a, const TLinhaDG& b, TEnumColunaDG coluna);

} // namespace ColunasDG
