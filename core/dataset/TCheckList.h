#pragma once

#include "core/db/ListaChaves.h"
#include "TCheck.h"

#include <QHash>
#include <QString>

class ConjuntoDados;
#include <functional>
#include <memory>
#include <vector>

// The ticks of the rows of a grid, one item per row, in row order. Keys need not be
// unique: a look-up by key takes the first item. The list owns its items.
class TCheckList {
public:
    using Manipulador = std::function<void(TCheckList*)>;

    explicit TCheckList(const QString& nomeCampoChave = {}) : m_campoChave(nomeCampoChave) {}
    TCheckList(const TCheckList&) = delete;
    TCheckList& operator=(const TCheckList&) = delete;

    const QString& CampoChave() const { return m_campoChave; }
    void SetCampoChave(const QString& nome) { m_campoChave = nome; }

    // Called after an item's tick changed; no handler while DisableChange is true.
    Manipulador OnChange() const { return m_disableChange ? Manipulador() : m_onChange; }
    void SetOnChange(Manipulador manipulador) { m_onChange = std::move(manipulador); }
    bool DisableChange() const { return m_disableChange; }
    void SetDisableChange(bool valor) { m_disableChange = valor; }

    int Count() const { return static_cast<int>(m_itens.size()); }
    bool TodosSelecionados() const;

    // The item at a position counted from 1; null outside 1..Count.
    TCheck* Itens(int posicao) const;
    // Puts `item` at a position counted from 1 (its parent is left as it is); the item
    // held there before is released. Outside 1..Count nothing changes and `item` goes.
    void SetItens(int posicao, std::unique_ptr<TCheck> item);

    // Appends the item, making this list its parent when it has none.
    TCheck* Add(std::unique_ptr<TCheck> item);
    // Appends a new unticked item with the key.
    TCheck* InsereItem(const QString& chave);
    // Removes and releases the item at a position counted from 1.
    void Delete(int posicao);
    // Removes and releases the first item with the key; nothing when none.
    void Delete(const QString& chave);
    // The first item whose key equals the text exactly, or null. A grid asks it for every
    // row it paints: it answers from an index of the keys, built at the first look-up
    // after the list or a key of its items changed (added items join it as they come).
    TCheck* GetItem(const QString& chave) const;

    void LimpaLista();
    // Removes and releases every ticked item, from the last to the first.
    void LimpaSelecionados();
    // Unticks every ticked item, from the last to the first.
    void LimpaCheckBox();
    // Ticks every item, from the first to the last.
    void MarcaTodos();
    int Selecionados() const;

    // The keys of the ticked items in list order, as integers. A key that is not a whole
    // number cannot enter a statement and is left out.
    TListaChaves RetornaMarcados() const;
    // The same keys in decimal, joined with "," (no comma at the end); empty when none.
    QString RetornaMarcadosSeparadosPorVirgula() const;

    // Rebuilds the list from the rows of the data set: one unticked item per row, keyed
    // by the text of the field CampoChave, and leaves the data set on its first row
    // (its controls suspended meanwhile). A closed data set leaves the list empty.
    void PreencheLista(ConjuntoDados& conjunto);

private:
    friend class TCheck;
    // Forgets the index of the keys: an item's key or parent changed, or items went.
    void DescartaIndice();

    QString m_campoChave;
    Manipulador m_onChange;
    bool m_disableChange = false;
    std::vector<std::unique_ptr<TCheck>> m_itens;
    // The first item of each key, while m_indiceMontado. It is built only when every item
    // has this list for its parent (an item tells its parent when its key changes);
    // otherwise the look-up goes through the items.
    mutable QHash<QString, TCheck*> m_indice;
    mutable bool m_indiceMontado = false;
};
