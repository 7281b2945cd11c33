/*
 * Keeps the ticks of a grid's rows in a vector that owns them, with a hash from key to item for
 * quick look-ups. GetItem builds the hash on demand; Add extends it, and the methods that replace
 * or remove items discard it, since it holds plain pointers into the vector. Ticks are changed
 * through TCheck, which calls the handler.
 */
#include "TCheckList.h"

#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/ControlesDesabilitados.h"

#include <algorithm>

bool TCheckList::TodosSelecionados() const
{
    // all_of is true for an empty range, so without the first test an empty list would count as
    // fully selected.
    return !m_itens.empty()
        && std::all_of(m_itens.begin(), m_itens.end(), [](const auto& i) { return i->Checked(); });
}

TCheck* TCheckList::Itens(int posicao) const
{
    if (posicao < 1 || posicao > Count())
        return nullptr;
    return m_itens[static_cast<size_t>(posicao - 1)].get();
}

void TCheckList::SetItens(int posicao, std::unique_ptr<TCheck> item)
{
    if (posicao < 1 || posicao > Count() || !item)
        return;
    // The old item is destroyed here, so an index still pointing to it must go at once.
    m_itens[static_cast<size_t>(posicao - 1)] = std::move(item);
    DescartaIndice();
}

TCheck* TCheckList::Add(std::unique_ptr<TCheck> item)
{
    if (!item)
        return nullptr;
    if (!item->Parent())
        item->SetParent(this);
    m_itens.push_back(std::move(item));
    TCheck* novo = m_itens.back().get();
    if (m_indiceMontado) {
        // An item with another parent reports its key changes there and not here, so the index
        // could go stale; it is dropped and GetItem searches the items instead.
        if (novo->Parent() == this) {
            // With duplicate keys the item already indexed comes earlier in the list and must keep
            // its place.
            if (!m_indice.contains(novo->Chave()))
                m_indice.insert(novo->Chave(), novo);
        }
        else
            DescartaIndice();
    }
    return novo;
}

TCheck* TCheckList::InsereItem(const QString& chave)
{
    return Add(std::make_unique<TCheck>(chave));
}

void TCheckList::Delete(int posicao)
{
    if (posicao < 1 || posicao > Count())
        return;
    m_itens.erase(m_itens.begin() + (posicao - 1));
    DescartaIndice();
}

void TCheckList::Delete(const QString& chave)
{
    auto it = std::find_if(m_itens.begin(), m_itens.end(), [&chave](const auto& i) { return i->Chave() == chave; });
    if (it != m_itens.end()) {
        m_itens.erase(it);
        DescartaIndice();
    }
}

TCheck* TCheckList::GetItem(const QString& chave) const
{
    if (!m_indiceMontado) {
        // Checked at each look-up while there is no index, because a parent can change without
        // this list being told.
        const bool todosDaLista =
            std::all_of(m_itens.begin(), m_itens.end(), [this](const auto& i) { return i->Parent() == this; });
        if (!todosDaLista) {
            for (const auto& item : m_itens)
                if (item->Chave() == chave)
                    return item.get();
            return nullptr;
        }
        m_indice.reserve(qsizetype(m_itens.size()));
        // insert replaces the value of an existing key. For keys A, B, A the last A goes in first
        // and the first A overwrites it, so the index agrees with a search from the front.
        for (auto it = m_itens.rbegin(); it != m_itens.rend(); ++it) // the first of a key last
            m_indice.insert((*it)->Chave(), it->get());
        m_indiceMontado = true;
    }
    return m_indice.value(chave, nullptr);
}

void TCheckList::DescartaIndice()
{
    m_indice.clear();
    m_indiceMontado = false;
}

void TCheckList::LimpaLista()
{
    m_itens.clear();
    DescartaIndice();
}

void TCheckList::LimpaSelecionados()
{
    // Going backwards, an erase moves only positions already visited.
    for (int i = Count() - 1; i >= 0; --i)
        if (m_itens[static_cast<size_t>(i)]->Checked())
            m_itens.erase(m_itens.begin() + i);
    DescartaIndice();
}

// The change handler runs once for each item unticked, not once for the whole list.
void TCheckList::LimpaCheckBox()
{
    for (int i = Count() - 1; i >= 0; --i) {
        TCheck* item = m_itens[static_cast<size_t>(i)].get();
        if (item->Checked())
            item->SetChecked(false);
    }
}

void TCheckList::MarcaTodos()
{
    // Index-based: a change handler may not add or remove items, but the index keeps
    // the loop safe should the list grow.
    for (int i = 0; i < Count(); ++i)
        m_itens[static_cast<size_t>(i)]->SetChecked(true);
}

int TCheckList::Selecionados() const
{
    return static_cast<int>(std::count_if(m_itens.begin(), m_itens.end(), [](const auto& i) { return i->Checked(); }));
}

TListaChaves TCheckList::RetornaMarcados() const
{
    TListaChaves chaves;
    for (const auto& item : m_itens) {
        if (!item->Checked())
            continue;
        // A key whose text gives more than one number is left out too, so each ticked item adds at
        // most one entry.
        if (std::optional<TListaChaves> chave = LeListaChaves(item->Chave()); chave && chave->size() == 1)
            chaves.append(chave->first());
    }
    return chaves;
}

QString TCheckList::RetornaMarcadosSeparadosPorVirgula() const
{
    return TextoListaChaves(RetornaMarcados());
}

void TCheckList::PreencheLista(ConjuntoDados& conjunto)
{
    LimpaLista();
    if (!conjunto.Ativo())
        return;
    ControlesDesabilitados desabilitados(conjunto);
    conjunto.Primeiro();
    // Looked up once: the reference follows the data set's current row, so Texto gives a new key
    // after each Proximo.
    const Campo& chave = conjunto.CampoPorNome(m_campoChave);
    while (!conjunto.Eof()) {
        InsereItem(chave.Texto());
        conjunto.Proximo();
    }
    conjunto.Primeiro();
}
