#pragma once

#include "core/db/ListaChaves.h"
#include "core/dominio/TiposDominio.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class Conexao;

// The collective change of the ticked cow rows of a phase: up to ten of 42 fields take one
// new value on every ticked row. The checks look at every cow with the new values and the
// values she already has; the write is at most two UPDATE statements (ANIMAL, LOTEANIMAL),
// each prepared once and run row by row, all in one transaction.

// One changeable field: its caption, column, the table that holds it and its editor.
struct TCampoAlteravel {
    QString Legenda;
    QString Coluna;
    QString Tabela;   // "ANIMAL" or "LOTEANIMAL"
    TEnumTipoCampoIATF Tipo;
};
// The 42 fields, in the order of the choosers' lists.
const QList<TCampoAlteravel>& CamposAlteracaoColetiva();
// The field of a column; null when the column is not changeable.
const TCampoAlteravel* CampoAlteravel(const QString& coluna);

// A chosen field with its new value as it is to be written (a code, a number, a date, 0/1
// for a tick; NULL for an empty editor) and whether its editor counts as filled (an edit
// with text, a combo with a choice, a tick always).
struct TAlteracaoCampo {
    QString Coluna;
    QVariant Valor;
    bool Preenchido = false;
};
using TListaAlteracoes = QList<TAlteracaoCampo>;

// The mandatory and optional cow-row columns of each step (column, caption), as the batch
// editor builds them from the farm's settings; tmNenhum holds the cow's own columns.
struct TCamposDoManejo {
    QList<QPair<QString, QString>> Obrigatorios;
    QList<QPair<QString, QString>> Opcionais;
};
using TMapaCamposObrigatoriosPorFase = QHash<TEnumTipoManejo, TCamposDoManejo>;

// The product and dose rule of one step (step, product key, dose, dose caption, product
// caption, step caption): empty when it holds, else the message.
using TMetodoValidaProd = std::function<QString(TEnumTipoManejo, const QString&, const QString&, const QString&,
                                                const QString&, const QString&)>;

// The answer of the checks. When one cow fails, `Mensagem` is the one text to show and the
// rest was not looked at; `PerguntaCamposEmBranco` asks "MSG196" before saving.
struct TResultadoValidacaoColetiva {
    bool Valido = false;
    QString Mensagem;
    bool PerguntaCamposEmBranco = false;
};

TResultadoValidacaoColetiva ValidaAlteracaoColetiva(Conexao& conexao, int cdLoteItem, const TListaChaves& cdLoteAnimais,
                                                    const TListaAlteracoes& alteracoes,
                                                    const TMapaCamposObrigatoriosPorFase& camposPorFase,
                                                    const TMetodoValidaProd& validaProduto = {});

// Writes the values to the ticked rows that have an animal (cow-row fields) and to those
// rows' animals (animal fields), in one transaction; returns the cow rows changed. A failure
// rolls everything back and reaches the caller.
int GravaAlteracoesColetivas(Conexao& conexao, const TListaChaves& cdLoteAnimais, const TListaAlteracoes& alteracoes);
