#pragma once

#include <QString>

class Conexao;
class QComboBox;

// The look-up lists of the screens that act on cow rows, as the program's own statements
// (no typed text in them). Each combo item keeps its row's key (FuncoesCombo.h).

// Products of one kind (the flag column: IMPLANTE, ESTROGENIO, LUTEOLISE, DESENVFOLICULAR,
// ESTIMULOOVULATORIO), each shown as its name followed by its active ingredients and
// ordered by that text; CDPRODUTO, NOME, NOMEEXPLICACAO.
QString ComandoProdutos(const QString& colunaTipo);
// The people of a role (2 implant, 3 removal, 4 inseminator, 5 technician) by name.
QString ComandoPessoasPerfil(int perfil);
// The bulls by number (CDANIMAL, NUMERO).
QString ComandoReprodutores();
// The bull's active semen batches (CDPARTIDASEMEN, NOME).
QString ComandoPartidasReprodutor(qint64 cdReprodutor);

void PreencheProdutos(QComboBox& combo, Conexao& conexao, const QString& colunaTipo);
void PreenchePessoasPerfil(QComboBox& combo, Conexao& conexao, int perfil);
void PreencheReprodutores(QComboBox& combo, Conexao& conexao);
// Empties the combo and, for a bull above 0, lists his active batches; nothing selected.
void PreenchePartidasReprodutor(QComboBox& combo, Conexao& conexao, qint64 cdReprodutor);

// The key of the combo's item as an integer; 0 with nothing selected.
qint64 ChaveSelecionada(const QComboBox& combo);
