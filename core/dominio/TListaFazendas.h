#pragma once

#include "core/dominio/registros/TFazenda.h"

#include <memory>
#include <vector>

// The farm databases of the data folder, in the order they were read, and the farm whose
// database is open on the farm connection (FazendaAtiva, or none). The list owns its
// farms.
class TListaFazendas {
public:
    int Count() const { return static_cast<int>(m_fazendas.size()); }
    bool Vazia() const { return m_fazendas.empty(); }
    TFazenda* Items(int indice) const;

    // When the list holds a farm with the same number the new farm takes its place (and
    // becomes the active farm when the one it replaces was); otherwise it is appended.
    // Returns the farm as the list now holds it.
    TFazenda* Insere(std::unique_ptr<TFazenda> fazenda);
    TFazenda* Insere(const TFazenda& fazenda) { return Insere(std::make_unique<TFazenda>(fazenda)); }
    // The position of the first farm with that number, or -1.
    int ExisteNumeroFazenda(int numero) const;
    // The farm with that number, or null.
    TFazenda* GetFazenda(int numero) const;

    TFazenda* FazendaAtiva() const { return m_ativa; }
    // `fazenda` must be one of the list's farms, or null.
    void SetFazendaAtiva(TFazenda* fazenda);

private:
    std::vector<std::unique_ptr<TFazenda>> m_fazendas;
    TFazenda* m_ativa = nullptr;
};

// The farm list of the program; null until it is first built, and again after a farm
// switch or a web synchronisation discards it, so that the next load rebuilds it.
extern TListaFazendas* ListaFazendas;
// Frees the list and its farms, leaving ListaFazendas null.
void DescartaListaFazendas();

// "<name> (<owner>)" of the active farm, its name alone when the owner is not known;
// empty when no farm is active.
QString DescricaoFazendaAtiva();
