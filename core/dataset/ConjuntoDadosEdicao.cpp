/*
 * Moves rows between the store, an edit buffer and the change log. Edita and the insert calls fill
 * m_buffer, and the store's cells keep their values until Posta copies the buffer in or Cancela
 * drops it. With m_registraAlteracoes on, posts and deletes can also leave a log entry keyed by
 * row, which points to a copy of the old values when the row was modified. The later methods walk
 * that log to undo or accept the changes. A row's status and its log entry must change together,
 * since those walks read both.
 */
#include "ConjuntoDados.h"

#include "FiltroTexto.h"
#include "LigacaoDados.h"
#include "core/db/Excecoes.h"

#include <algorithm>

// The data set's editing (edit, insert, post, cancel, delete) and its change log, apart from
// its reading, view and cursor in ConjuntoDados.cpp.

namespace {

using Status = ArmazemDados::StatusLinha;
constexpr quint32 SemLinha = ArmazemDados::SemLinha;

} // namespace

// ---------------------------------------------------------------- editing

void ConjuntoDados::Edita()
{
    VerificaAtivo();
    if (EmEdicao())
        return;
    // An empty view has no row to edit, so editing starts an insertion instead.
    if (m_visao.empty()) {
        Insere();
        return;
    }
    Dispara(AntesDeEditar);
    const quint32 linha = m_visao[static_cast<size_t>(m_pos)];
    m_buffer.resize(static_cast<size_t>(m_armazem->Colunas()));
    for (int c = 0; c < m_armazem->Colunas(); ++c)
        m_buffer[static_cast<size_t>(c)] = m_armazem->Valor(linha, c);
    m_linhaBuffer = linha;
    m_modificado = false;
    MudaEstado(EstadoConjunto::Edicao);
    Dispara(AposEditar);
}

// Shared tail of Insere and Adiciona: the row already exists in the store as Pendente, and posicao
// is the place it takes in the view. State, buffer and position are all set before the links and
// events run, so a handler already sees the new row as current.
void ConjuntoDados::ComecaInsercao(quint32 linha, int posicao)
{
    m_buffer.assign(static_cast<size_t>(m_armazem->Colunas()), QVariant());
    m_linhaBuffer = linha;
    m_modificado = false;
    m_estado = EstadoConjunto::Insercao;
    InsereNaVisao(posicao, linha);
    m_pos = posicao;
    m_bof = m_eof = false;
    Calcula(linha);
    Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
    Dispara(AposInserir);
    Dispara(AposRolar);
}

void ConjuntoDados::Insere()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    Dispara(AntesDeInserir);
    Dispara(AntesDeRolar);
    ArmazemDados& a = *m_armazem;
    const quint32 linha = a.NovaLinha(Status::Pendente);
    int posicao = 0;
    if (m_pos < 0) {
        a.Ordem().push_back(linha);
        posicao = static_cast<int>(m_visao.size());
    } else {
        const quint32 atual = m_visao[static_cast<size_t>(m_pos)];
        auto& ordem = a.Ordem();
        // The store's order can hold rows that the view leaves out, so the current row is looked
        // up there by its number, not by m_pos. With view A, B, C and m_pos 1, the new row goes
        // before B and takes view position 1.
        ordem.insert(std::find(ordem.begin(), ordem.end(), atual), linha);
        posicao = m_pos;
    }
    ComecaInsercao(linha, posicao);
}

void ConjuntoDados::Adiciona()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    Dispara(AntesDeInserir);
    Dispara(AntesDeRolar);
    ArmazemDados& a = *m_armazem;
    const quint32 linha = a.NovaLinha(Status::Pendente);
    a.Ordem().push_back(linha);
    const int posicao = static_cast<int>(m_visao.size());
    ComecaInsercao(linha, posicao);
}

void ConjuntoDados::Posta()
{
    VerificaAtivo();
    if (!EmEdicao())
        return;
    // The links are called before the checks and the copy, so a value they put in the buffer now
    // is still validated and posted.
    Notifica([](LigacaoDados& l) { l.AtualizaRegistro(); });
    Dispara(AntesDePostar);
    // A throw here comes before the store is touched: the state and the buffer stay as they are,
    // so the values can be corrected and posted again.
    if (m_checaRequeridos) {
        for (const auto& campo : m_campos)
            if (campo->m_natureza == NaturezaCampo::Dados && campo->Requerido() &&
                m_buffer[static_cast<size_t>(campo->m_coluna)].isNull())
                throw ExcecaoSistema(QStringLiteral("Field '%1' must have a value").arg(campo->Rotulo()));
    }

    ArmazemDados& a = *m_armazem;
    const quint32 linha = m_linhaBuffer;
    if (m_estado == EstadoConjunto::Insercao) {
        for (int c = 0; c < a.Colunas(); ++c)
            if (!m_buffer[static_cast<size_t>(c)].isNull())
                a.DefineValor(linha, c, m_buffer[static_cast<size_t>(c)]);
        a.DefineStatus(linha, m_registraAlteracoes ? Status::Inserida : Status::Inalterada);
        if (m_registraAlteracoes)
            a.Log().insert(linha, {SemLinha, a.NovaSequencia()});
    } else {
        bool dadosAlterados = false;
        std::vector<int> alteradas;
        for (const auto& campo : m_campos) {
            if (campo->m_coluna < 0)
                continue;
            const auto c = static_cast<size_t>(campo->m_coluna);
            // Equal cells are skipped, so posting an edit without changes logs nothing. Changed
            // columns of other kinds are written too, but only a Dados column makes the row count
            // as modified.
            if (a.Valor(linha, campo->m_coluna) == m_buffer[c])
                continue;
            alteradas.push_back(campo->m_coluna);
            dadosAlterados = dadosAlterados || campo->m_natureza == NaturezaCampo::Dados;
        }
        // The original is copied only on the first change of an Inalterada row, and before the new
        // values are written. If 5 is posted as 7 and then as 9, the second post finds Modificada,
        // so the single log entry still leads back to 5.
        if (dadosAlterados && m_registraAlteracoes && a.Status(linha) == Status::Inalterada) {
            const quint32 original = a.NovaLinha(Status::Original);
            a.CopiaLinha(linha, original);
            a.Log().insert(linha, {original, a.NovaSequencia()});
            a.DefineStatus(linha, Status::Modificada);
        }
        for (int c : alteradas)
            a.DefineValor(linha, c, m_buffer[static_cast<size_t>(c)]);
    }
    m_buffer.clear();
    m_linhaBuffer = SemLinha;
    m_modificado = false;
    m_estado = EstadoConjunto::Navegacao;
    Reposiciona();
    if (m_pos >= 0) {
        const int pos = m_pos;
        Notifica([pos](LigacaoDados& l) { l.LinhaAlterada(pos); });
    }
    Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
    a.NotificaAlteracao(this);
    Dispara(AposPostar);
}

void ConjuntoDados::Cancela()
{
    VerificaAtivo();
    if (!EmEdicao())
        return;
    Dispara(AntesDeCancelar);
    // An insertion already has a row in the store and the view, so both must be given up. An edit
    // has written nothing to the store, and dropping its buffer is enough.
    if (m_estado == EstadoConjunto::Insercao) {
        const quint32 linha = m_linhaBuffer;
        m_armazem->DefineStatus(linha, Status::Livre);
        m_buffer.clear();
        m_linhaBuffer = SemLinha;
        m_modificado = false;
        m_estado = EstadoConjunto::Navegacao;
        const int posicao = ProcuraNaVisao(linha);
        if (posicao >= 0)
            RemoveDaVisao(posicao);
    } else {
        m_buffer.clear();
        m_linhaBuffer = SemLinha;
        m_modificado = false;
        m_estado = EstadoConjunto::Navegacao;
        const int pos = m_pos;
        Notifica([pos](LigacaoDados& l) { l.LinhaAlterada(pos); });
    }
    Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
    Dispara(AposCancelar);
}

// Turns a posted but still logged change back into an open edit, as though Posta had not run. If 5
// was posted as 7, the store row returns to 5, the buffer holds 7 and the log entry goes; Posta
// can then log it anew, and Cancela leaves 5. Rows without a log entry, and deleted ones, are left
// alone.
void ConjuntoDados::RetomaEdicao()
{
    VerificaAtivo();
    if (EmEdicao())
        return;
    Sincroniza();
    if (m_pos < 0 || m_pos >= static_cast<int>(m_visao.size()))
        return;
    ArmazemDados& a = *m_armazem;
    const quint32 linha = m_visao[static_cast<size_t>(m_pos)];
    const auto it = a.Log().find(linha);
    const Status status = a.Status(linha);
    if (it == a.Log().end() || (status != Status::Inserida && status != Status::Modificada))
        return;
    // The posted values are saved first, because the steps below overwrite or clear the row they
    // come from.
    std::vector<QVariant> valores(static_cast<size_t>(a.Colunas()));
    for (int c = 0; c < a.Colunas(); ++c)
        valores[static_cast<size_t>(c)] = a.Valor(linha, c);
    if (status == Status::Inserida) {
        // A row being inserted holds nothing but its buffer until it is posted.
        for (int c = 0; c < a.Colunas(); ++c)
            a.DefineValor(linha, c, QVariant());
        a.DefineStatus(linha, Status::Pendente);
        a.Log().erase(it);
        m_estado = EstadoConjunto::Insercao;
    } else {
        const quint32 original = it->original;
        if (original != SemLinha) {
            a.CopiaLinha(original, linha);
            a.DefineStatus(original, Status::Livre);
        }
        a.DefineStatus(linha, Status::Inalterada);
        a.Log().erase(it);
        m_estado = EstadoConjunto::Edicao;
    }
    m_buffer = std::move(valores);
    m_linhaBuffer = linha;
    m_modificado = true;
    const int pos = m_pos;
    Notifica([pos](LigacaoDados& l) { l.LinhaAlterada(pos); });
    Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
    a.NotificaAlteracao(this);
}

void ConjuntoDados::Exclui()
{
    VerificaAtivo();
    if (m_estado == EstadoConjunto::Insercao) {
        Cancela();
        return;
    }
    if (m_visao.empty() || m_pos < 0)
        throw ExcecaoSistema(QStringLiteral("Cannot perform this operation on an empty dataset"));
    Dispara(AntesDeExcluir);
    Dispara(AntesDeRolar);

    ArmazemDados& a = *m_armazem;
    const quint32 linha = m_visao[static_cast<size_t>(m_pos)];
    auto& log = a.Log();
    // A logged insertion vanishes together with its entry, because undoing or accepting its
    // deletion would leave nothing to do.
    if (a.Status(linha) == Status::Inserida) {
        a.DefineStatus(linha, Status::Livre);
        log.remove(linha);
    } else if (m_registraAlteracoes) {
        // An entry from an earlier modification is kept with its original, so an undo can still
        // reach the first values. An unchanged row needs no copy, since its cells stay in place.
        if (!log.contains(linha))
            log.insert(linha, {SemLinha, a.NovaSequencia()});
        a.DefineStatus(linha, Status::Excluida);
    } else {
        const auto it = log.find(linha);
        if (it != log.end()) {
            if (it->original != SemLinha)
                a.DefineStatus(it->original, Status::Livre);
            log.erase(it);
        }
        a.DefineStatus(linha, Status::Livre);
    }

    const bool estavaEditando = m_estado == EstadoConjunto::Edicao;
    // Taken before the row leaves the view, because the size shrinks then.
    const bool eraUltima = m_pos == static_cast<int>(m_visao.size()) - 1;
    m_buffer.clear();
    m_linhaBuffer = SemLinha;
    m_modificado = false;
    m_estado = EstadoConjunto::Navegacao;
    if (!StatusVisivel(linha))
        RemoveDaVisao(m_pos);
    if (!m_visao.empty()) {
        m_bof = false;
        m_eof = eraUltima;
    }
    if (estavaEditando) {
        Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
        Dispara(AoMudarEstado);
    }
    Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    a.NotificaAlteracao(this);
    Dispara(AposExcluir);
    Dispara(AposRolar);
}

// ---------------------------------------------------------------- change log

int ConjuntoDados::QuantidadeAlteracoes() const
{
    return m_armazem ? static_cast<int>(m_armazem->Log().size()) : 0;
}

// Pairs of sequence number and row are sorted, so the changes come out by sequence, whatever order
// the container iterates in. A row changed twice appears once, with the kind its present status
// gives.
std::vector<ConjuntoDados::Alteracao> ConjuntoDados::Alteracoes() const
{
    std::vector<Alteracao> alteracoes;
    if (!m_armazem)
        return alteracoes;
    std::vector<std::pair<quint64, quint32>> ordem;
    for (auto it = m_armazem->Log().cbegin(); it != m_armazem->Log().cend(); ++it)
        ordem.emplace_back(it->sequencia, it.key());
    std::sort(ordem.begin(), ordem.end());
    for (const auto& [sequencia, linha] : ordem) {
        switch (m_armazem->Status(linha)) {
        case Status::Inserida:
            alteracoes.push_back({linha, StatusAtualizacao::Inserido});
            break;
        case Status::Modificada:
            alteracoes.push_back({linha, StatusAtualizacao::Modificado});
            break;
        case Status::Excluida:
            alteracoes.push_back({linha, StatusAtualizacao::Excluido});
            break;
        default:
            break;
        }
    }
    return alteracoes;
}

void ConjuntoDados::CancelaAlteracoes()
{
    VerificaAtivo();
    // A pending insertion is not in the log, so the loop would miss it; it has to be cancelled
    // first.
    if (EmEdicao())
        Cancela();
    ArmazemDados& a = *m_armazem;
    for (auto it = a.Log().cbegin(); it != a.Log().cend(); ++it) {
        const quint32 linha = it.key();
        switch (a.Status(linha)) {
        case Status::Inserida:
            a.DefineStatus(linha, Status::Livre);
            break;
        case Status::Modificada:
        case Status::Excluida:
            // A row modified and then deleted has an original and gets its first values back; one
            // deleted untouched only needs its status reset.
            if (it->original != SemLinha)
                a.CopiaLinha(it->original, linha);
            a.DefineStatus(linha, Status::Inalterada);
            break;
        default:
            break;
        }
        if (it->original != SemLinha)
            a.DefineStatus(it->original, Status::Livre);
    }
    a.Log().clear();
    CalculaTodas();
    AlteraVisao();
    a.NotificaAlteracao(this);
}

// Makes the present values the new baseline: deleted rows are freed, the others become Inalterada,
// and the originals are freed because no log entry refers to them any more.
void ConjuntoDados::ConfirmaAlteracoes()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    ArmazemDados& a = *m_armazem;
    for (auto it = a.Log().cbegin(); it != a.Log().cend(); ++it) {
        const quint32 linha = it.key();
        a.DefineStatus(linha, a.Status(linha) == Status::Excluida ? Status::Livre : Status::Inalterada);
        if (it->original != SemLinha)
            a.DefineStatus(it->original, Status::Livre);
    }
    a.Log().clear();
    AlteraVisao();
    a.NotificaAlteracao(this);
}

void ConjuntoDados::ConfirmaExclusoes()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    ArmazemDados& a = *m_armazem;
    for (auto it = a.Log().begin(); it != a.Log().end();) {
        const quint32 linha = it.key();
        if (a.Status(linha) != Status::Excluida) {
            ++it;
            continue;
        }
        a.DefineStatus(linha, Status::Livre);
        if (it->original != SemLinha)
            a.DefineStatus(it->original, Status::Livre);
        // The loop head does not advance the iterator, because erase already returns the next
        // entry.
        it = a.Log().erase(it);
    }
    AlteraVisao();
    a.NotificaAlteracao(this);
}

void ConjuntoDados::DesfazExclusoes()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    ArmazemDados& a = *m_armazem;
    for (auto it = a.Log().begin(); it != a.Log().end();) {
        const quint32 linha = it.key();
        if (a.Status(linha) != Status::Excluida) {
            ++it;
            continue;
        }
        // An original shows that the row was modified before it was deleted, so it goes back to
        // Modificada and keeps its entry. Without one it was unchanged and leaves the log. A
        // deleted insertion does not get here, as Exclui drops it from the log.
        if (it->original != SemLinha) {
            a.DefineStatus(linha, Status::Modificada);
            ++it;
        } else {
            a.DefineStatus(linha, Status::Inalterada);
            it = a.Log().erase(it);
        }
    }
    AlteraVisao();
    a.NotificaAlteracao(this);
}

StatusAtualizacao ConjuntoDados::StatusRegistro() const
{
    if (!Ativo())
        return StatusAtualizacao::Inalterado;
    Sincroniza();
    const quint32 linha = LinhaLeitura();
    if (linha == SemLinha)
        return StatusAtualizacao::Inalterado;
    switch (m_armazem->Status(linha)) {
    case Status::Pendente:
    case Status::Inserida:
        return StatusAtualizacao::Inserido;
    case Status::Modificada:
        return StatusAtualizacao::Modificado;
    case Status::Excluida:
        return StatusAtualizacao::Excluido;
    default:
        return StatusAtualizacao::Inalterado;
    }
}

// An inactive set just stores the filter. An active one must be in navigation mode first, since
// rebuilding the view would move rows under an open edit.
void ConjuntoDados::DefineFiltroStatus(FiltroStatus filtro)
{
    if (filtro == m_filtroStatus)
        return;
    if (Ativo())
        VerificaModoNavegacao();
    m_filtroStatus = filtro;
    if (Ativo())
        AlteraVisao();
}
