/*
 * Keeps the loaded farms in a vector and finds them by number with a linear scan. The active farm
 * is a plain pointer into that vector, so replacing an entry has to move the pointer along with
 * it.
 */
#include "TListaFazendas.h"

TListaFazendas* ListaFazendas = nullptr;

TFazenda* TListaFazendas::Items(int indice) const
{
    if (indice < 0 || indice >= Count())
        return nullptr;
    return m_fazendas[static_cast<size_t>(indice)].get();
}

TFazenda* TListaFazendas::Insere(std::unique_ptr<TFazenda> fazenda)
{
    TFazenda* nova = fazenda.get();
    const int posicao = ExisteNumeroFazenda(fazenda->numero());
    if (posicao < 0) {
        m_fazendas.push_back(std::move(fazenda));
        return nova;
    }
    auto& lugar = m_fazendas[static_cast<size_t>(posicao)];
    // This must run before the assignment below, which destroys the replaced farm and would leave
    // m_ativa dangling.
    if (m_ativa == lugar.get())
        m_ativa = nova;
    lugar = std::move(fazenda);
    return nova;
}

int TListaFazendas::ExisteNumeroFazenda(int numero) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_fazendas[static_cast<size_t>(i)]->numero() == numero)
            return i;
    return -1;
}

// An unknown number gives -1, which Items turns into null.
TFazenda* TListaFazendas::GetFazenda(int numero) const { return Items(ExisteNumeroFazenda(numero)); }

void TListaFazendas::SetFazendaAtiva(TFazenda* fazenda) { m_ativa = fazenda; }

void DescartaListaFazendas()
{
    // Farm pointers handed out earlier, the active one included, die with the list.
    delete ListaFazendas;
    ListaFazendas = nullptr;
}

QString DescricaoFazendaAtiva()
{
    if (!ListaFazendas || !ListaFazendas->FazendaAtiva())
        return {};
    const TFazenda* ativa = ListaFazendas->FazendaAtiva();
    // A farm whose owner is not known shows its name alone, never "()".
    if (ativa->proprietario().trimmed().isEmpty())
        return ativa->nome();
    return QStringLiteral("%1 (%2)").arg(ativa->nome(), ativa->proprietario());
}
