#pragma once

#include "DadosLoteAnimal.h"

#include <QHash>
#include <QList>
#include <QString>

class Conexao;

// The lookup lists of a phase's cow rows, read once when the phase opens and shared by
// every row: each item keeps its key and the text shown, in the list's own order.
class TListasGradeIatf {
public:
    struct TItem {
        QString Chave;
        QString Texto;
        bool Ativo = true;   // offered for a new choice (inactive breeds and semen batches are only shown)
    };
    using TLista = QList<TItem>;

    // Reads every list on the connection, replacing what was held.
    void CarregaListasGrid(Conexao& conexao);
    // Reads one list again (after a person, bull or batch was added elsewhere).
    void RecarregaLista(Conexao& conexao, TEnumListaIatf lista);

    const TLista& Lista(TEnumListaIatf lista) const;
    // The text of the item of that key; empty for an empty or unknown key.
    QString Texto(TEnumListaIatf lista, const QString& chave) const;
    bool Contem(TEnumListaIatf lista, const QString& chave) const;

    // The semen batches of a bull, in key order.
    TLista PartidasDoTouro(const QString& cdReprodutor) const { return m_partidas.value(cdReprodutor); }
    QString TextoPartida(const QString& chave) const { return m_textoPartida.value(chave); }

private:
    void Carrega(Conexao& conexao, TEnumListaIatf lista);
    void Indexa(TEnumListaIatf lista);

    QHash<int, TLista> m_listas;
    QHash<int, QHash<QString, int>> m_indices;
    QHash<QString, TLista> m_partidas;
    QHash<QString, QString> m_textoPartida;
};
