/*
 * Gathers the results of database files built on other threads and moves them from their work
 * names to their final names as one batch. Conclui does all of this, and the destructor and move
 * assignment call it as well, dropping its exceptions. It empties the job list and clears the
 * folder flag before waiting, so a repeated call finds nothing left to do.
 */
#include "CriacaoBancosEmCurso.h"

#include "ArquivosTrabalho.h"

#include <QFile>
#include <QList>

TCriacaoBancosEmCurso::TCriacaoBancosEmCurso(std::vector<TTrabalho> trabalhos, QString pasta, bool pastaPorSincronizar,
                                             std::function<void(const QString&)> aoColocar)
    : m_trabalhos(std::move(trabalhos)), m_pasta(std::move(pasta)), m_pastaPorSincronizar(pastaPorSincronizar),
      m_aoColocar(std::move(aoColocar))
{
}

TCriacaoBancosEmCurso::TCriacaoBancosEmCurso(TCriacaoBancosEmCurso&& outra) noexcept
    : m_trabalhos(std::move(outra.m_trabalhos)), m_pasta(std::move(outra.m_pasta)),
      m_pastaPorSincronizar(std::exchange(outra.m_pastaPorSincronizar, false)), m_aoColocar(std::move(outra.m_aoColocar))
{
    // With no jobs and the flag false, the source's destructor has nothing to conclude.
    outra.m_trabalhos.clear();
}

TCriacaoBancosEmCurso& TCriacaoBancosEmCurso::operator=(TCriacaoBancosEmCurso&& outra) noexcept
{
    if (this != &outra) {
        try {
            // The jobs already held are finished before being overwritten; an exception leaving
            // this noexcept operator would end the program.
            Conclui();
        } catch (...) {
        }
        m_trabalhos = std::move(outra.m_trabalhos);
        outra.m_trabalhos.clear();
        m_pasta = std::move(outra.m_pasta);
        m_pastaPorSincronizar = std::exchange(outra.m_pastaPorSincronizar, false);
        m_aoColocar = std::move(outra.m_aoColocar);
    }
    return *this;
}

TCriacaoBancosEmCurso::~TCriacaoBancosEmCurso()
{
    try {
        Conclui();
    } catch (...) {
    }
}

void TCriacaoBancosEmCurso::Conclui()
{
    std::vector<TTrabalho> trabalhos = std::exchange(m_trabalhos, {});
    const bool sincronizar = std::exchange(m_pastaPorSincronizar, false);
    QList<bool> prontos;
    std::exception_ptr falha;
    // Every job is waited for even after one fails, because the work files are removed below. Each
    // adds one entry to prontos, keeping its indexes aligned with trabalhos, and the first
    // exception is the one kept.
    for (auto& [caminho, trabalho] : trabalhos) {
        try {
            prontos << trabalho.get();
        } catch (...) {
            prontos << false;
            if (!falha)
                falha = std::current_exception();
        }
    }
    QList<std::pair<QString, QString>> substituicoes;
    if (!falha)
        for (const auto& [caminho, trabalho] : trabalhos)
            substituicoes.append({ArquivoSubstituto(caminho), caminho});
    try {
        SubstituiArquivosSincronizados(substituicoes);
    } catch (...) {
        falha = std::current_exception();
    }
    for (qsizetype i = 0; i < qsizetype(trabalhos.size()); ++i) {
        const QString& caminho = trabalhos.at(i).first;
        // A work file still present was not put in place. If the first of two jobs gives true and
        // the second throws, no substitution is requested, so the first file is removed here and
        // not announced.
        if (QFile::exists(ArquivoSubstituto(caminho)))
            QFile::remove(ArquivoSubstituto(caminho));
        else if (prontos.at(i) && m_aoColocar)
            m_aoColocar(caminho);
    }
    // SubstituiArquivosSincronizados made the folder durable when it renamed anything.
    if (sincronizar && substituicoes.isEmpty() && !m_pasta.isEmpty())
        SincronizaPasta(m_pasta);
    // Rethrown last, so that the clean-up is already done when the caller sees the failure.
    if (falha)
        std::rethrow_exception(falha);
}
