#pragma once

#include <QString>

class Conexao;
class QComboBox;
struct TConsultaLista;

// The look-up lists of the batch screens in their combo boxes, from the lists of
// ConsultasListasLote. Each combo item keeps its row's key (FuncoesCombo.h).

// The list's items after those already in the combo, as PreencheComboSQL adds them.
void PreencheComboConsulta(QComboBox& combo, Conexao& conexao, const TConsultaLista& lista);

// Each of these empties the combo first and leaves nothing selected.
// Products of one kind (the flag column: IMPLANTE, ESTROGENIO, LUTEOLISE, DESENVFOLICULAR,
// ESTIMULOOVULATORIO), each shown as its name followed by its active ingredients.
void PreencheProdutos(QComboBox& combo, Conexao& conexao, const QString& colunaTipo);
// The people of a role (2 implant, 3 removal, 4 inseminator, 5 technician) by name.
void PreenchePessoasPerfil(QComboBox& combo, Conexao& conexao, int perfil);
// The bulls by number.
void PreencheReprodutores(QComboBox& combo, Conexao& conexao);
// For a bull above 0, his active batches.
void PreenchePartidasReprodutor(QComboBox& combo, Conexao& conexao, qint64 cdReprodutor);

// The key of the combo's item as an integer; 0 with nothing selected.
qint64 ChaveSelecionada(const QComboBox& combo);
