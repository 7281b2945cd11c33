#pragma once

#include <QString>
#include <QVariantMap>

class TQueryDataSet;

// The look-up lists that the batch screens offer in their combo boxes: each one a statement
// of the program's own with its values bound, the column of the key and the column of the
// text. The screens fill their combos from these (ListasLote.h); no screen of batches/ holds
// the text of a list.
struct TConsultaLista {
    QString Comando;
    QVariantMap Parametros;
    QString CampoChave;
    QString CampoTexto;
    // The statement and its values on a data set (its connection left as it is).
    void AplicaEm(TQueryDataSet& conjunto) const;
};

namespace ConsultasListasLote {

// Seasons by name (`porNomeSemCaixa`: upper-cased for the order).
TConsultaLista Estacoes(bool porNomeSemCaixa = true);
TConsultaLista Fomentos();
// The active sectors by name.
TConsultaLista SetoresAtivos();
// The protocol models by name.
TConsultaLista Modelos();
// Compositions by name: all upper-cased for the order, all as stored, or the active ones.
enum class TOrdemComposicoes { ocNomeSemCaixa, ocNome, ocAtivasPorNome };
TConsultaLista Composicoes(TOrdemComposicoes ordem = TOrdemComposicoes::ocNomeSemCaixa);
// The cows' categories (bulls' kind 6 left out) and the situations: with their explanation
// ordered by it, or by their short name ordered by key or by name.
enum class TOrdemDescricoes { odExplicacao, odNomePorChave, odNomePorNome };
TConsultaLista Categorias(TOrdemDescricoes ordem);
TConsultaLista Situacoes(TOrdemDescricoes ordem);
// The products of one kind (the flag column of PRODUTO: IMPLANTE, ESTROGENIO, LUTEOLISE,
// DESENVFOLICULAR, ESTIMULOOVULATORIO), named with their active principles and ordered by
// that text. The header lists them with their principles as a list (`comLista`), the screens
// that act on cow rows through the principles' procedure.
TConsultaLista ProdutosDoTipo(const QString& colunaTipo, bool comLista);
// The people of a role (2 implant, 3 removal, 4 inseminator, 5 technician) by name: upper-cased
// for the header, as stored elsewhere.
TConsultaLista PessoasDoPerfil(int perfil, bool porNomeSemCaixa);
// The bulls by number: the live ones upper-cased for the header, every one elsewhere.
TConsultaLista Reprodutores(bool soVivos);
// A bull's semen batches by name: all of them (upper-cased for the order), or the active
// ones.
TConsultaLista PartidasDoReprodutor(qint64 cdReprodutor, bool soAtivas);
// The same for the entry line: every batch with its ATIVA flag (the line filters it).
TConsultaLista PartidasComSituacao(qint64 cdReprodutor);

} // namespace ConsultasListasLote
