/*
 * Brings the number of grid rows to a requested quantity by adding blank rows or removing existing
 * ones. Each request is planned from the rows as they stand when it runs; additions and removals
 * of unsaved rows finish at once, while stored rows are deleted in the background. A request made
 * meanwhile waits and is planned afresh afterwards.
 */
#include "TAjusteQuantidadeLinhas.h"

#include "core/db/TrabalhoSegundoPlano.h"

TAjusteQuantidadeLinhas::TAjusteQuantidadeLinhas(const Conexao& modelo, QObject* parent)
    : QObject(parent), m_modelo(modelo)
{
}

void TAjusteQuantidadeLinhas::Pede(int quantidade)
{
    // One slot, so the latest request wins: 12 then 8 during a deletion runs just 8.
    if (m_emAndamento) {
        m_pendente = quantidade;
        return;
    }
    Executa(quantidade);
}

void TAjusteQuantidadeLinhas::Executa(int quantidade)
{
    const TrabalhosFase::TPlanoQuantidade plano = TrabalhosFase::PlanejaQuantidade(LeLinhas(), quantidade);
    // Stops before any row is added or removed, and AoConcluir is not called.
    if (plano.FaltamEmBranco) {
        if (FaltamLinhasEmBranco)
            FaltamLinhasEmBranco();
        return;
    }
    if (plano.Acrescentar > 0)
        AcrescentaEmBranco(plano.Acrescentar);
    if (plano.Excluir.isEmpty()) {
        Finaliza();
        return;
    }
    QList<int> gravadas;
    for (int chave : plano.Excluir)
        if (chave > 0)
            gravadas.append(chave);
    if (gravadas.isEmpty()) {
        RemoveLinhas(plano.Excluir);
        Finaliza();
        return;
    }
    m_emAndamento = true;
    if (AoIniciarTrabalho)
        AoIniciarTrabalho();
    ExecutaEmSegundoPlano<int>(
        this, m_modelo, [gravadas](Conexao& c) { return TrabalhosFase::ExcluiLinhasEmBranco(c, gravadas); },
        [this, excluir = plano.Excluir](int) {
            // Rows leave the grid after the deletion succeeds; on failure they stay.
            RemoveLinhas(excluir);
            Conclui();
        },
        [this](std::exception_ptr falha) {
            if (AoFalhar)
                AoFalhar(falha);
            Conclui();
        });
}

void TAjusteQuantidadeLinhas::Finaliza()
{
    if (AoConcluir)
        AoConcluir();
}

void TAjusteQuantidadeLinhas::Conclui()
{
    m_emAndamento = false;
    if (AoTerminarTrabalho)
        AoTerminarTrabalho();
    Finaliza();
    if (m_pendente) {
        const int quantidade = *m_pendente;
        // Emptied before running, since Executa may start another deletion whose end would repeat
        // this quantity.
        m_pendente.reset();
        Executa(quantidade);
    }
}
