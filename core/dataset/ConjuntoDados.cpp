/*
 * Implements a table cursor over rows kept in a shared store, m_armazem. Each cursor has its own
 * view, m_visao, a filtered and sorted list of row numbers, with a position m_pos into it and a
 * buffer for the row being edited. Reads go to the row in m_linhaAvaliada when one is set, else to
 * the current row; writes stay in the buffer until Posta moves them to the store and its change
 * log. Changes in the store only mark the view stale, so a method must pass through VerificaAtivo
 * or Sincroniza before it uses m_visao or m_pos.
 */
#include "ConjuntoDados.h"

#include "FiltroTexto.h"
#include "LigacaoDados.h"
#include "core/db/Excecoes.h"

#include <algorithm>

namespace {

using Status = ArmazemDados::StatusLinha;
// Stands for "no row" in m_linhaAvaliada and m_linhaBuffer, and in a log entry that has no copy of
// earlier values.
constexpr quint32 SemLinha = ArmazemDados::SemLinha;

// Sets a member for the time of a scope and puts the old value back, also on a throw.
template <typename T>
class Troca {
public:
    // The old value is copied in the initialiser list, before the body overwrites the target, so
    // nested uses unwind to the value of the enclosing scope.
    Troca(T& alvo, T valor) : m_alvo(alvo), m_antigo(alvo) { m_alvo = valor; }
    ~Troca() { m_alvo = m_antigo; }
    // A copy would write the old value back a second time, at the end of its own lifetime.
    Troca(const Troca&) = delete;
    Troca& operator=(const Troca&) = delete;

private:
    T& m_alvo;
    T m_antigo;
};

// Lets a caller pass a bare value for a one-field key. A list whose length differs from the number
// of fields is not repaired here; ProcuraLinha answers it with no match.
QVariantList ListaValores(const QVariant& valores, size_t quantidade)
{
    if (quantidade > 1 || valores.typeId() == QMetaType::QVariantList)
        return valores.toList();
    return QVariantList{valores};
}

} // namespace

ConjuntoDados::ConjuntoDados() = default;

ConjuntoDados::~ConjuntoDados()
{
    // The loop runs over a copy with the member already emptied, so a link that calls
    // RemoveLigacao from ConjuntoDestruido does not disturb the iteration.
    const std::vector<LigacaoDados*> ligacoes = m_ligacoes;
    m_ligacoes.clear();
    for (LigacaoDados* ligacao : ligacoes)
        ligacao->ConjuntoDestruido();
    // Clones share the store and can keep it alive after this cursor, so it must not go on holding
    // a pointer to a destroyed object.
    if (m_armazem)
        m_armazem->Desregistra(this);
}

// ---------------------------------------------------------------- fields

Campo& ConjuntoDados::AdicionaCampo(const QString& nome, TipoDado tipo, int tamanho, NaturezaCampo natureza)
{
    // The store is created with a fixed list of column types, so fields can be added only while
    // the dataset is closed.
    if (Ativo())
        throw ExcecaoSistema(QStringLiteral("Cannot perform this operation on an open dataset"));
    if (ProcuraCampo(nome))
        throw ExcecaoSistema(QStringLiteral("Duplicate field name '%1'").arg(nome));
    auto campo = std::make_unique<Campo>(*this, nome, tipo, tamanho, natureza);
    // Marks the field as belonging to the caller: Fecha and a failed opening remove only the
    // fields without this mark.
    campo->m_declarado = true;
    m_campos.push_back(std::move(campo));
    // The reference stays good while m_campos grows, because the vector holds pointers and the
    // field itself does not move. It ends with RemoveCampos or the dataset.
    return *m_campos.back();
}

// A field of this kind has no column in the store. Its value is found on each read: ValorPesquisa
// takes the key values from this dataset and searches lista for them.
Campo& ConjuntoDados::AdicionaCampoPesquisa(const QString& nome, TipoDado tipo, int tamanho, ConjuntoDados* lista,
                                            const QString& camposChave, const QString& camposChavePesquisa,
                                            const QString& campoResultado)
{
    Campo& campo = AdicionaCampo(nome, tipo, tamanho, NaturezaCampo::Pesquisa);
    campo.DefinePesquisa(lista, camposChave, camposChavePesquisa, campoResultado);
    return campo;
}

void ConjuntoDados::RemoveCampos()
{
    if (Ativo())
        throw ExcecaoSistema(QStringLiteral("Cannot perform this operation on an open dataset"));
    // Destroys declared fields too, so references returned by AdicionaCampo are dead after this.
    m_campos.clear();
}

// Names are compared without regard to case. Returns null when nothing matches; CampoPorNome is
// the variant that throws.
Campo* ConjuntoDados::ProcuraCampo(const QString& nome) const
{
    for (const auto& campo : m_campos)
        if (campo->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return campo.get();
    return nullptr;
}

Campo& ConjuntoDados::CampoPorNome(const QString& nome) const
{
    Campo* campo = ProcuraCampo(nome);
    if (!campo)
        throw ExcecaoSistema(QStringLiteral("Field '%1' not found").arg(nome));
    return *campo;
}

// Splits a list such as "A; B;;C" into the fields A, B and C: empty parts are skipped and blanks
// trimmed. An unknown name throws, and an empty text gives an empty list.
std::vector<Campo*> ConjuntoDados::CamposPorNomes(const QString& nomes) const
{
    std::vector<Campo*> campos;
    for (const QString& nome : nomes.split(u';', Qt::SkipEmptyParts))
        campos.push_back(&CampoPorNome(nome.trimmed()));
    return campos;
}

// Rebuilds m_campos with the source columns first, in their order, then the remaining declared
// fields, and creates an empty store to fit. For columns A and B with a declared calculated field
// C and a lookup field L, the fields become A, B, C, L with store columns 0, 1, 2 and -1, and the
// result is {0, 1}. With no columns given, the declared data fields form the structure by
// themselves.
std::vector<int> ConjuntoDados::DefineEstrutura(const std::vector<DefinicaoColuna>& colunas)
{
    // Fields added in code that name a column take it over; a data field added in code
    // that no column names is a mistake of the caller.
    if (!colunas.empty()) {
        // Runs before m_campos is touched, so a throw here leaves the declared fields in place.
        for (const auto& campo : m_campos) {
            if (campo->m_natureza != NaturezaCampo::Dados)
                continue;
            const bool existe = std::any_of(colunas.begin(), colunas.end(), [&](const DefinicaoColuna& c) {
                return c.nome.compare(campo->Nome(), Qt::CaseInsensitive) == 0;
            });
            if (!existe)
                throw ExcecaoSistema(QStringLiteral("Field '%1' not found").arg(campo->Nome()));
        }
    }

    std::vector<std::unique_ptr<Campo>> declarados = std::move(m_campos);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before being
    // filled again.
    m_campos.clear();
    for (const DefinicaoColuna& coluna : colunas) {
        // Entries already taken over are null after the move and are skipped, so a second column
        // with the same name gets a field of its own.
        auto it = std::find_if(declarados.begin(), declarados.end(), [&](const std::unique_ptr<Campo>& c) {
            return c && c->m_natureza == NaturezaCampo::Dados && c->Nome().compare(coluna.nome, Qt::CaseInsensitive) == 0;
        });
        std::unique_ptr<Campo> campo;
        if (it != declarados.end()) {
            // The declared object is reused, so pointers and settings held by the caller survive.
            // Type and size come from the source, while m_requerido keeps the declared value.
            campo = std::move(*it);
            campo->m_tipo = coluna.tipo;
            campo->m_tamanho = coluna.tamanho;
        } else {
            campo = std::make_unique<Campo>(*this, coluna.nome, coluna.tipo, coluna.tamanho, NaturezaCampo::Dados);
            campo->m_requerido = coluna.requerido;
        }
        campo->m_escala = coluna.escala;
        campo->m_tabelaOrigem = coluna.tabelaOrigem;
        m_campos.push_back(std::move(campo));
    }
    // What is left are calculated and lookup fields, plus the declared data fields when no columns
    // were given. They follow in the order they were declared.
    for (auto& campo : declarados)
        if (campo)
            m_campos.push_back(std::move(campo));

    std::vector<TipoDado> tipos;
    for (auto& campo : m_campos) {
        if (campo->m_natureza == NaturezaCampo::Pesquisa) {
            // A negative column means "not stored". Posta skips such fields and PreparaIndice
            // refuses them.
            campo->m_coluna = -1;
        } else {
            campo->m_coluna = static_cast<int>(tipos.size());
            tipos.push_back(campo->m_tipo);
        }
    }
    m_armazem = std::make_shared<ArmazemDados>(std::move(tipos));

    std::vector<int> resultado;
    resultado.reserve(colunas.size());
    // Field i still corresponds to source column i, because the source columns were placed first.
    for (size_t i = 0; i < colunas.size(); ++i)
        resultado.push_back(m_campos[i]->m_coluna);
    return resultado;
}

// ---------------------------------------------------------------- open / close

void ConjuntoDados::CarregaDados(bool /*somenteEstrutura*/)
{
    // The basic load has no source: the declared fields give the structure and the store starts
    // with no rows.
    DefineEstrutura({});
}

void ConjuntoDados::Abre()
{
    AbreInterno(false);
}

void ConjuntoDados::AbreEstrutura()
{
    AbreInterno(true);
}

// Does nothing on an open dataset. Loading, calculating and building the view happen inside one
// try block, so a failure in any of them returns the dataset to the closed state with only its
// declared fields; links and the later events hear about a successful opening only.
void ConjuntoDados::AbreInterno(bool somenteEstrutura)
{
    if (Ativo())
        return;
    Dispara(AntesDeAbrir);
    auto descartaCampos = [this] {
        m_armazem.reset();
        m_campos.erase(std::remove_if(m_campos.begin(), m_campos.end(),
                                      [](const std::unique_ptr<Campo>& c) { return !c->m_declarado; }),
                       m_campos.end());
    };
    try {
        // Must leave m_armazem set, since the next line uses it without a test.
        CarregaDados(somenteEstrutura);
        m_armazem->Registra(this);
        // The state changes before the calculation because EscreveValor throws on an inactive
        // dataset, and the AoCalcularCampos handler writes through it.
        m_estado = EstadoConjunto::Navegacao;
        // A compiled filter is tied to the fields of one opening, so it has to be built again for
        // the new ones.
        m_filtroPronto = false;
        CalculaTodas();
        // With no position set, ReconstroiVisao has no previous row to look for.
        m_pos = -1;
        ReconstroiVisao();
    } catch (...) {
        // Loading can throw before it has created a store.
        if (m_armazem)
            m_armazem->Desregistra(this);
        m_estado = EstadoConjunto::Inativo;
        m_visao.clear();
        descartaCampos();
        throw;
    }
    // Set again after the rebuild, because opening starts at the beginning with m_bof true, while
    // ReconstroiVisao clears both flags when it picks a row itself.
    m_pos = m_visao.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visao.empty();
    Notifica([](LigacaoDados& l) { l.DadosAlterados(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
    Dispara(AposAbrir);
    Dispara(AposRolar);
}

// Closing does not settle an edit: a buffer that was not posted is thrown away. The store goes
// away here only if no clone still holds it.
void ConjuntoDados::Fecha()
{
    if (!Ativo())
        return;
    Dispara(AntesDeFechar);
    // Needs the pointer that the next line releases.
    m_armazem->Desregistra(this);
    m_armazem.reset();
    m_estado = EstadoConjunto::Inativo;
    m_visao.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_visaoDesatualizada = false;
    m_buffer.clear();
    m_linhaBuffer = SemLinha;
    m_modificado = false;
    // The compiled filter was built against this dataset and its fields, so it is dropped before
    // the undeclared fields are destroyed below.
    m_filtroCompilado.reset();
    m_filtroPronto = false;
    m_campos.erase(std::remove_if(m_campos.begin(), m_campos.end(),
                                  [](const std::unique_ptr<Campo>& c) { return !c->m_declarado; }),
                   m_campos.end());
    Notifica([](LigacaoDados& l) { l.DadosAlterados(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
    Dispara(AposFechar);
}

// Besides the check, brings a stale view up to date. Methods that call it first can then use
// m_visao and m_pos directly.
void ConjuntoDados::VerificaAtivo() const
{
    if (!Ativo())
        throw ExcecaoSistema(QStringLiteral("Cannot perform this operation on a closed dataset"));
    Sincroniza();
}

void ConjuntoDados::MudaEstado(EstadoConjunto estado)
{
    m_estado = estado;
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
    Dispara(AoMudarEstado);
}

// ---------------------------------------------------------------- calculated fields

bool ConjuntoDados::PossuiCalculados() const
{
    return std::any_of(m_campos.begin(), m_campos.end(),
                       [](const std::unique_ptr<Campo>& c) { return c->m_natureza == NaturezaCampo::Calculado; });
}

// Runs the handler with reads directed to linha and writes limited to calculated fields. The
// current position does not move, so any row can be computed, visible or not.
void ConjuntoDados::Calcula(quint32 linha)
{
    if (!AoCalcularCampos || linha == SemLinha || !PossuiCalculados())
        return;
    // Both members are restored even if the handler throws; otherwise later reads would stay fixed
    // on this row and ordinary writes would be refused.
    Troca<bool> calculando(m_calculando, true);
    Troca<quint32> avaliada(m_linhaAvaliada, linha);
    AoCalcularCampos(*this);
}

void ConjuntoDados::CalculaTodas()
{
    if (!AoCalcularCampos || !PossuiCalculados())
        return;
    // Works on a copy, so the loop stays valid if a handler causes the order in the store to
    // change. Rows hidden by a filter are computed as well, since filters and indexes may use the
    // results.
    const std::vector<quint32> ordem = m_armazem->Ordem();
    for (quint32 linha : ordem)
        Calcula(linha);
}

// ---------------------------------------------------------------- reading and writing

quint32 ConjuntoDados::LinhaLeitura() const
{
    // An evaluated row wins over the cursor. Filters, searches, calculations and the scope classes
    // rely on this to read other rows through the same fields.
    if (m_linhaAvaliada != SemLinha)
        return m_linhaAvaliada;
    if (m_pos >= 0 && m_pos < static_cast<int>(m_visao.size()))
        return m_visao[static_cast<size_t>(m_pos)];
    return SemLinha;
}

// The row being edited is read from the buffer, which makes unposted values visible to this cursor
// alone. Other cursors read the store and see the last posted values. The column must not be
// negative.
QVariant ConjuntoDados::LeColuna(quint32 linha, int coluna) const
{
    if (linha == m_linhaBuffer && EmEdicao())
        return m_buffer[static_cast<size_t>(coluna)];
    return m_armazem->Valor(linha, coluna);
}

QVariant ConjuntoDados::LeValor(const Campo& campo) const
{
    if (!m_armazem)
        return {};
    Sincroniza();
    if (campo.m_natureza == NaturezaCampo::Pesquisa)
        return ValorPesquisa(campo);
    const quint32 linha = LinhaLeitura();
    if (linha == SemLinha)
        return {};
    return LeColuna(linha, campo.m_coluna);
}

// Gives the value from before the logged changes. If a data field held 5, was posted as 7 with
// logging on and is now being edited to 9, LeValor gives 9 and this gives 5. Rows that are new
// have no earlier value and give null.
QVariant ConjuntoDados::LeValorAntigo(const Campo& campo) const
{
    if (!m_armazem)
        return {};
    Sincroniza();
    if (campo.m_natureza == NaturezaCampo::Pesquisa)
        return ValorPesquisa(campo);
    const quint32 linha = LinhaLeitura();
    if (linha == SemLinha)
        return {};
    const Status status = m_armazem->Status(linha);
    if (status == Status::Pendente || status == Status::Inserida)
        return {};
    const auto it = m_armazem->Log().constFind(linha);
    // A row deleted without earlier changes has a log entry but no copy. Its own cells still hold
    // the old values, so the last line reads those.
    if (it != m_armazem->Log().cend() && it->original != SemLinha)
        return m_armazem->Valor(it->original, campo.m_coluna);
    return m_armazem->Valor(linha, campo.m_coluna);
}

// The key fields are read on this dataset's evaluated or current row, and the search leaves the
// other dataset's cursor alone. It is a linear scan of that dataset's view on every read, so rows
// filtered out there are not found. An absent or closed list gives null.
QVariant ConjuntoDados::ValorPesquisa(const Campo& campo) const
{
    ConjuntoDados* lista = campo.m_lista;
    if (!lista || !lista->Ativo())
        return {};
    const std::vector<Campo*> chaves = CamposPorNomes(campo.m_camposChave);
    QVariantList valores;
    for (const Campo* chave : chaves)
        valores << chave->Valor();
    return lista->Pesquisa(campo.m_camposChavePesquisa, valores, campo.m_campoResultado);
}

// Has two paths. While a calculation runs, only calculated fields may be written, with no
// notification and no effect on m_modificado. Otherwise the dataset must be editing and the value
// goes to the buffer.
void ConjuntoDados::EscreveValor(Campo& campo, const QVariant& valor)
{
    if (!Ativo())
        throw ExcecaoSistema(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (campo.m_natureza == NaturezaCampo::Pesquisa)
        throw ExcecaoSistema(QStringLiteral("Field '%1' cannot be modified").arg(campo.Rotulo()));
    const auto coluna = static_cast<size_t>(campo.m_coluna);
    if (m_calculando) {
        if (campo.m_natureza != NaturezaCampo::Calculado)
            throw ExcecaoSistema(QStringLiteral("Field '%1' cannot be modified").arg(campo.Rotulo()));
        const QVariant convertido = campo.Converte(valor);
        // For the row under edit the result goes to the buffer, so Cancela discards it with the
        // rest. For other rows it is stored at once.
        if (m_linhaAvaliada == m_linhaBuffer && EmEdicao())
            m_buffer[coluna] = convertido;
        else
            m_armazem->DefineValor(m_linhaAvaliada, campo.m_coluna, convertido);
        return;
    }
    if (!EmEdicao())
        throw ExcecaoSistema(QStringLiteral("Dataset not in edit or insert mode"));
    if (campo.m_somenteLeitura)
        throw ExcecaoSistema(QStringLiteral("Field '%1' cannot be modified").arg(campo.Rotulo()));
    const QVariant convertido = campo.Converte(valor);
    // Two variants can compare equal while only one of them is null, so the null state is compared
    // as well. Writing an unchanged value must not set m_modificado, or leaving the row would post
    // it.
    if (m_buffer[coluna] == convertido && m_buffer[coluna].isNull() == convertido.isNull())
        return;
    m_buffer[coluna] = convertido;
    m_modificado = true;
    // Recalculated before the notification, so links that react to the change already read the new
    // calculated values. Writing a calculated field does not start another round.
    if (campo.m_natureza == NaturezaCampo::Dados)
        Calcula(m_linhaBuffer);
    Notifica([&campo](LigacaoDados& l) { l.CampoMudou(campo); });
    if (campo.AoMudar)
        campo.AoMudar(campo);
}

// ---------------------------------------------------------------- view

template <typename F>
void ConjuntoDados::Notifica(F&& f) const
{
    // Notifications during DesabilitaControles are dropped, not queued; HabilitaControles makes up
    // for them with a full refresh.
    if (m_desabilitacoes > 0 || m_ligacoes.empty())
        return;
    // A callback may remove links, itself included. The copy keeps the loop valid, and the search
    // before each call skips a link removed in the meantime.
    const std::vector<LigacaoDados*> ligacoes = m_ligacoes;
    for (LigacaoDados* ligacao : ligacoes)
        if (std::find(m_ligacoes.begin(), m_ligacoes.end(), ligacao) != m_ligacoes.end())
            f(*ligacao);
}

void ConjuntoDados::Sincroniza() const
{
    // Rebuilding on demand means that many store changes in a row cost one rebuild, at the next
    // read.
    if (m_visaoDesatualizada && m_armazem)
        ReconstroiVisao();
}

void ConjuntoDados::ArmazemAlterado()
{
    m_visaoDesatualizada = true;
    // The row this cursor is editing was deleted through another cursor: the edit has no
    // row left to go to, and posting it would overwrite the values the deletion is
    // written with.
    bool edicaoDescartada = false;
    // Only an edit of an existing row can lose its row this way, since a row being inserted is
    // visible to no other cursor.
    if (m_estado == EstadoConjunto::Edicao && m_linhaBuffer != SemLinha) {
        const Status status = m_armazem->Status(m_linhaBuffer);
        if (status == Status::Excluida || status == Status::Livre) {
            m_buffer.clear();
            m_linhaBuffer = SemLinha;
            m_modificado = false;
            m_estado = EstadoConjunto::Navegacao;
            edicaoDescartada = true;
        }
    }
    // Without listening links the rebuild is left for later. With them it is done now, because
    // they are about to read the rows.
    if (!m_ligacoes.empty() && m_desabilitacoes == 0) {
        Sincroniza();
        Notifica([](LigacaoDados& l) { l.DadosAlterados(); });
    }
    if (edicaoDescartada) {
        Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
        Dispara(AoMudarEstado);
    }
}

// Decides by status alone whether a row may appear. Text filter and predicate are applied
// separately in PassaFiltros.
bool ConjuntoDados::StatusVisivel(quint32 linha) const
{
    switch (m_armazem->Status(linha)) {
    case Status::Pendente:
        // A pending row shows only in the cursor that is inserting it; the others get to see it
        // once it is posted.
        return linha == m_linhaBuffer && m_estado == EstadoConjunto::Insercao;
    case Status::Inalterada:
        return m_filtroStatus.testFlag(StatusAtualizacao::Inalterado);
    case Status::Modificada:
        return m_filtroStatus.testFlag(StatusAtualizacao::Modificado);
    case Status::Inserida:
        return m_filtroStatus.testFlag(StatusAtualizacao::Inserido);
    case Status::Excluida:
        return m_filtroStatus.testFlag(StatusAtualizacao::Excluido);
    // Covers the copies of earlier values and freed rows, which must not reach a view.
    default:
        return false;
    }
}

void ConjuntoDados::CompilaFiltro() const
{
    // The flag stays true until the filter text, the filter switch or the open state changes, so
    // the text is parsed once and not for every row.
    if (m_filtroPronto)
        return;
    m_filtroCompilado.reset();
    if (m_filtrado && !m_filtro.trimmed().isEmpty())
        m_filtroCompilado = std::make_unique<FiltroTexto>(m_filtro, *this);
    // Set last: if the text cannot be compiled and throws, the next use tries again instead of
    // running without a filter.
    m_filtroPronto = true;
}

bool ConjuntoDados::PassaFiltros(quint32 linha) const
{
    // A pending row passes regardless of its content; otherwise a half-filled new row could vanish
    // from the view while being entered.
    if (!m_filtrado || m_armazem->Status(linha) == Status::Pendente)
        return true;
    CompilaFiltro();
    // Makes the filter text and the predicate read the candidate row instead of the current one.
    // Both must accept it, and the predicate is not called when the text has already refused the
    // row.
    Troca<quint32> avaliada(m_linhaAvaliada, linha);
    if (m_filtroCompilado && !m_filtroCompilado->Avalia())
        return false;
    if (m_aoFiltrar && !m_aoFiltrar(const_cast<ConjuntoDados&>(*this)))
        return false;
    return true;
}

// Translates the active index into store columns. An empty m_colunasIndice means that the view
// follows the order of the store. Both ReconstroiVisao and Reposiciona call this before comparing
// rows.
void ConjuntoDados::PreparaIndice() const
{
    m_colunasIndice.clear();
    m_descendente = false;
    if (m_indice.isEmpty())
        return;
    const auto it = std::find_if(m_indices.begin(), m_indices.end(), [this](const DefinicaoIndice& d) {
        return d.nome.compare(m_indice, Qt::CaseInsensitive) == 0;
    });
    if (it == m_indices.end())
        throw ExcecaoSistema(QStringLiteral("Index '%1' not found").arg(m_indice));
    for (const QString& nome : it->campos) {
        const Campo& campo = CampoPorNome(nome);
        // Lookup fields have no column, so the store could not compare rows by them.
        if (campo.m_coluna < 0)
            throw ExcecaoSistema(QStringLiteral("Field '%1' cannot be used in an index").arg(nome));
        m_colunasIndice.push_back(campo.m_coluna);
    }
    m_descendente = it->descendente;
}

// The first column that differs decides, and a descending index reverses the whole key. Equal rows
// give false both ways, as a sort requires.
bool ConjuntoDados::Menor(quint32 a, quint32 b) const
{
    for (int coluna : m_colunasIndice) {
        const int c = m_armazem->Compara(a, b, coluna);
        if (c != 0)
            return m_descendente ? c > 0 : c < 0;
    }
    return false;
}

void ConjuntoDados::ReconstroiVisao() const
{
    // The current row is remembered by number before the view is cleared, since its position may
    // mean another row afterwards.
    const quint32 atual = (m_pos >= 0 && m_pos < static_cast<int>(m_visao.size()))
                              ? m_visao[static_cast<size_t>(m_pos)]
                              : SemLinha;
    // Cleared before any filter runs. Filters read fields through LeValor, which calls Sincroniza,
    // and a flag still set would start the rebuild again from inside itself.
    m_visaoDesatualizada = false;
    CompilaFiltro();
    PreparaIndice();
    m_visao.clear();
    for (quint32 linha : m_armazem->Ordem())
        if (StatusVisivel(linha) && PassaFiltros(linha))
            m_visao.push_back(linha);
    // The stable sort keeps rows with equal keys in the order of the store.
    if (!m_colunasIndice.empty())
        std::stable_sort(m_visao.begin(), m_visao.end(), [this](quint32 a, quint32 b) { return Menor(a, b); });
    if (m_visao.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
        return;
    }
    const int encontrada = atual == SemLinha ? -1 : ProcuraNaVisao(atual);
    if (encontrada >= 0) {
        // The row is still there, so m_bof and m_eof keep their values and a loop over the dataset
        // is not disturbed.
        m_pos = encontrada;
    } else {
        // The current row is gone, so the cursor stays at about the same place: position 4 in a
        // view now holding 3 rows becomes 2, and -1 becomes 0.
        m_pos = std::clamp(m_pos, 0, static_cast<int>(m_visao.size()) - 1);
        m_bof = m_eof = false;
    }
}

int ConjuntoDados::ProcuraNaVisao(quint32 linha) const
{
    const auto it = std::find(m_visao.begin(), m_visao.end(), linha);
    return it == m_visao.end() ? -1 : static_cast<int>(it - m_visao.begin());
}

// The position follows the current row: with m_pos at 2, an insertion at 1 moves it to 3. Links
// are told before and after, so the view must change only between the two calls.
void ConjuntoDados::InsereNaVisao(int posicao, quint32 linha)
{
    Notifica([posicao](LigacaoDados& l) { l.AntesDeInserirLinha(posicao); });
    m_visao.insert(m_visao.begin() + posicao, linha);
    if (m_pos >= posicao)
        ++m_pos;
    Notifica([](LigacaoDados& l) { l.AposInserirLinha(); });
}

void ConjuntoDados::RemoveDaVisao(int posicao)
{
    Notifica([posicao](LigacaoDados& l) { l.AntesDeRemoverLinha(posicao); });
    m_visao.erase(m_visao.begin() + posicao);
    // Keeps the current row when an earlier one goes. If the current row itself is removed the
    // next one takes its place, or the previous one at the end: removing position 2 of 3 leaves
    // m_pos at 1.
    if (m_pos > posicao || m_pos >= static_cast<int>(m_visao.size()))
        --m_pos;
    if (m_visao.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
    }
    Notifica([](LigacaoDados& l) { l.AposRemoverLinha(); });
}

// A posted row takes its place: it leaves a filtered view it no longer passes, and moves
// to its place in the active index.
void ConjuntoDados::Reposiciona()
{
    if (m_pos < 0 || m_pos >= static_cast<int>(m_visao.size()))
        return;
    const quint32 linha = m_visao[static_cast<size_t>(m_pos)];
    if (!PassaFiltros(linha)) {
        RemoveDaVisao(m_pos);
        return;
    }
    PreparaIndice();
    if (m_colunasIndice.empty())
        return;
    const auto pos = static_cast<size_t>(m_pos);
    // Views the list as if the posted row were taken out. The binary search needs the other rows
    // to be in order, and only this one may be out of place.
    auto outra = [&](size_t j) { return m_visao[j < pos ? j : j + 1]; };
    size_t inicio = 0;
    size_t fim = m_visao.size() - 1;
    // Finds the first row that sorts after the posted one, so it lands behind equal keys. If 10 in
    // 10, 20, 30, 40 becomes 35, the others are 20, 30, 40; the search tries 30, then 40, and ends
    // at 2, giving 20, 30, 35, 40.
    while (inicio < fim) {
        const size_t meio = (inicio + fim) / 2;
        if (Menor(linha, outra(meio)))
            fim = meio;
        else
            inicio = meio + 1;
    }
    const int alvo = static_cast<int>(inicio);
    if (alvo == m_pos)
        return;
    const int de = m_pos;
    // alvo is the position after the row has been taken out, which is also its final index in the
    // view.
    Notifica([de, alvo](LigacaoDados& l) { l.AntesDeMoverLinha(de, alvo); });
    m_visao.erase(m_visao.begin() + de);
    m_visao.insert(m_visao.begin() + alvo, linha);
    m_pos = alvo;
    Notifica([](LigacaoDados& l) { l.AposMoverLinha(); });
}

// After a change of filter, index or status filter: the current row stays current when
// the view still shows it, else the first row becomes current.
void ConjuntoDados::AlteraVisao()
{
    const quint32 antes = LinhaLeitura();
    ReconstroiVisao();
    // ReconstroiVisao would keep the nearest position when the row is lost; after a change of view
    // the cursor goes to the first row instead.
    if (!m_visao.empty() && (antes == SemLinha || ProcuraNaVisao(antes) < 0)) {
        m_pos = 0;
        m_bof = true;
        m_eof = false;
    }
    Notifica([](LigacaoDados& l) { l.DadosAlterados(); });
    if (LinhaLeitura() != antes)
        Dispara(AposRolar);
}

// ---------------------------------------------------------------- cursor

void ConjuntoDados::VerificaModoNavegacao()
{
    // Settles an open edit before the cursor or the view changes: a changed row is posted, an
    // untouched one cancelled, which also removes an empty inserted row. An exception from Posta
    // stops the caller before it moves.
    if (!EmEdicao())
        return;
    // Links may still hold input not yet written to the buffer. They deliver it here, before
    // m_modificado is examined.
    Notifica([](LigacaoDados& l) { l.AtualizaRegistro(); });
    if (m_modificado)
        Posta();
    else
        Cancela();
}

// Expects a position inside the view and an edit already settled. The end flags are cleared even
// when the position stays the same, since the cursor now stands on a definite row.
void ConjuntoDados::MovePara(int posicao)
{
    Dispara(AntesDeRolar);
    const int antiga = m_pos;
    m_pos = posicao;
    m_bof = m_eof = false;
    if (antiga != m_pos) {
        Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
        Dispara(AposRolar);
    }
}

void ConjuntoDados::Primeiro()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    Dispara(AntesDeRolar);
    const int antiga = m_pos;
    m_pos = m_visao.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visao.empty();
    if (antiga != m_pos)
        Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    // Fires even if the cursor was already on the first row, unlike in MovePara and MoveDe.
    Dispara(AposRolar);
}

void ConjuntoDados::Ultimo()
{
    VerificaAtivo();
    VerificaModoNavegacao();
    Dispara(AntesDeRolar);
    const int antiga = m_pos;
    // Gives -1 for an empty view, the value used for no current row.
    m_pos = static_cast<int>(m_visao.size()) - 1;
    m_eof = true;
    m_bof = m_visao.empty();
    if (antiga != m_pos)
        Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
    Dispara(AposRolar);
}

void ConjuntoDados::Proximo()
{
    MoveDe(1);
}

void ConjuntoDados::Anterior()
{
    MoveDe(-1);
}

// Moves by up to passos rows, stops at the ends and returns the steps really taken, negative when
// going back.
int ConjuntoDados::MoveDe(int passos)
{
    VerificaAtivo();
    VerificaModoNavegacao();
    Dispara(AntesDeRolar);
    if (passos == 0 || m_visao.empty()) {
        if (m_visao.empty())
            m_bof = m_eof = true;
        return 0;
    }
    const int ultima = static_cast<int>(m_visao.size()) - 1;
    const int alvo = std::clamp(m_pos + passos, 0, ultima);
    const int movidos = alvo - m_pos;
    if (passos > 0) {
        m_bof = false;
        // The end is reached only by trying to pass it. With 5 rows, one step from position 3
        // lands on 4 with m_eof false; another step moves 0, which is less than 1, and sets m_eof.
        // A loop therefore still handles the last row.
        m_eof = movidos < passos;
    } else {
        m_eof = false;
        // Same rule with negative numbers: from position 1, -3 steps give -1 moved, which is
        // greater than -3, so m_bof is set.
        m_bof = movidos > passos;
    }
    if (movidos != 0) {
        m_pos = alvo;
        Notifica([](LigacaoDados& l) { l.RegistroAtualMudou(); });
        Dispara(AposRolar);
    }
    return movidos;
}

bool ConjuntoDados::Eof() const
{
    Sincroniza();
    // A closed or empty dataset is at both ends at once, so loops that wait for Eof or Bof finish
    // immediately.
    return !Ativo() || m_visao.empty() || m_eof;
}

bool ConjuntoDados::Bof() const
{
    Sincroniza();
    return !Ativo() || m_visao.empty() || m_bof;
}

bool ConjuntoDados::Vazio() const
{
    Sincroniza();
    return m_visao.empty();
}

int ConjuntoDados::QuantidadeRegistros() const
{
    if (!Ativo())
        return 0;
    Sincroniza();
    // A row still being inserted is in the view but is not counted as a record; LinhasVisao does
    // count it.
    return static_cast<int>(m_visao.size()) - (m_estado == EstadoConjunto::Insercao ? 1 : 0);
}

int ConjuntoDados::NumeroRegistro() const
{
    if (!Ativo() || m_estado == EstadoConjunto::Insercao)
        return -1;
    Sincroniza();
    // Record numbers start at 1, positions at 0. No current row or an insertion in progress gives
    // -1.
    return m_pos < 0 ? -1 : m_pos + 1;
}

void ConjuntoDados::DefineNumeroRegistro(int numero)
{
    // Numbers outside the view are ignored by MoveParaPosicao.
    MoveParaPosicao(numero - 1);
}

int ConjuntoDados::LinhasVisao() const
{
    if (!Ativo())
        return 0;
    Sincroniza();
    return static_cast<int>(m_visao.size());
}

int ConjuntoDados::PosicaoAtual() const
{
    if (!Ativo())
        return -1;
    Sincroniza();
    return m_pos;
}

void ConjuntoDados::MoveParaPosicao(int posicao)
{
    VerificaAtivo();
    if (posicao < 0 || posicao >= static_cast<int>(m_visao.size()))
        return;
    // The target is kept as a row number, because settling the edit can move or remove rows. If an
    // untouched new row at position 0 is cancelled, the row asked for at 3 is found at 2.
    const quint32 alvo = m_visao[static_cast<size_t>(posicao)];
    VerificaModoNavegacao();
    const int nova = ProcuraNaVisao(alvo);
    if (nova >= 0)
        MovePara(nova);
}

ConjuntoDados::Marcador ConjuntoDados::MarcadorAtual() const
{
    if (!Ativo())
        return SemLinha;
    Sincroniza();
    // The marker is the row's number in the store, not its position, so it survives sorting and
    // filtering and names the same row in a clone.
    return m_pos < 0 ? SemLinha : m_visao[static_cast<size_t>(m_pos)];
}

bool ConjuntoDados::MarcadorValido(Marcador marcador) const
{
    if (!Ativo() || marcador == SemLinha)
        return false;
    Sincroniza();
    return ProcuraNaVisao(marcador) >= 0;
}

void ConjuntoDados::IrParaMarcador(Marcador marcador)
{
    VerificaAtivo();
    VerificaModoNavegacao();
    const int posicao = ProcuraNaVisao(marcador);
    // The edit has already been settled by now, so it stays posted or cancelled even when the
    // marker is not in the view.
    if (posicao < 0)
        throw ExcecaoSistema(QStringLiteral("Record not found"));
    MovePara(posicao);
}

// Returns the first matching position in the view, or -1. It works in two steps: the wanted values
// are first converted to the type of each field, then compared with every row. Callers must have
// synchronised the view.
int ConjuntoDados::ProcuraLinha(const std::vector<Campo*>& campos, const QVariantList& valores,
                                OpcoesLocalizacao opcoes) const
{
    if (campos.empty() || static_cast<size_t>(valores.size()) != campos.size())
        return -1;
    const Qt::CaseSensitivity caixa =
        opcoes.testFlag(OpcaoLocalizacao::SemMaiusculas) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool parcial = opcoes.testFlag(OpcaoLocalizacao::ChaveParcial);
    QVariantList alvos;
    for (size_t i = 0; i < campos.size(); ++i) {
        const QVariant& v = valores[static_cast<qsizetype>(i)];
        if (v.isNull() || EhTipoTexto(campos[i]->Tipo())) {
            // Text is compared as text and skips Converte. A null target matches only null cells.
            alvos << (v.isNull() ? QVariant() : QVariant(v.toString()));
            continue;
        }
        try {
            alvos << campos[i]->Converte(v);
        } catch (const ExcecaoSistema&) {
            // A value that the field cannot hold cannot be in any row, so it counts as not found
            // and not as an error.
            return -1;
        }
    }
    for (size_t p = 0; p < m_visao.size(); ++p) {
        // Lets the fields read row p, so calculated and lookup fields can be searched like stored
        // ones.
        Troca<quint32> avaliada(m_linhaAvaliada, m_visao[p]);
        bool corresponde = true;
        for (size_t i = 0; i < campos.size() && corresponde; ++i) {
            const QVariant atual = campos[i]->Valor();
            const QVariant& alvo = alvos[static_cast<qsizetype>(i)];
            if (alvo.isNull()) {
                corresponde = atual.isNull();
            } else if (atual.isNull()) {
                corresponde = false;
            } else if (EhTipoTexto(campos[i]->Tipo())) {
                const QString texto = atual.toString();
                // A partial key applies to text only: "Sil" finds "Silva". Other types must be
                // equal even with that option.
                corresponde = parcial ? texto.startsWith(alvo.toString(), caixa)
                                      : texto.compare(alvo.toString(), caixa) == 0;
            } else {
                corresponde = atual == alvo;
            }
        }
        if (corresponde)
            return static_cast<int>(p);
    }
    return -1;
}

bool ConjuntoDados::Localiza(const QString& campos, const QVariant& valores, OpcoesLocalizacao opcoes)
{
    VerificaAtivo();
    // Done before the search, so the values just entered take part in it. This happens even if
    // nothing is found; apart from that, a failed search leaves the cursor in place.
    VerificaModoNavegacao();
    const std::vector<Campo*> lista = CamposPorNomes(campos);
    const int posicao = ProcuraLinha(lista, ListaValores(valores, lista.size()), opcoes);
    if (posicao < 0)
        return false;
    MovePara(posicao);
    return true;
}

// Reads a value from a matching row without moving the cursor, settling an edit or raising events.
// The match is exact and case-sensitive. Null means either no match or a null cell.
QVariant ConjuntoDados::Pesquisa(const QString& campos, const QVariant& valores, const QString& campoResultado) const
{
    if (!Ativo())
        return {};
    Sincroniza();
    const std::vector<Campo*> lista = CamposPorNomes(campos);
    const int posicao = ProcuraLinha(lista, ListaValores(valores, lista.size()), {});
    if (posicao < 0)
        return {};
    // Must live until the value is read; the return value is computed before the scope ends and
    // restores the previous row.
    EscopoLinha escopo(*this, posicao);
    return CampoPorNome(campoResultado).Valor();
}

// Directs field reads to the row at a position in the view. With a position outside the view
// nothing is redirected, and reads still go to the row used before.
ConjuntoDados::EscopoLinha::EscopoLinha(const ConjuntoDados& conjunto, int posicao)
    : m_conjunto(conjunto), m_anterior(conjunto.m_linhaAvaliada)
{
    if (!conjunto.Ativo())
        return;
    conjunto.Sincroniza();
    if (posicao >= 0 && posicao < static_cast<int>(conjunto.m_visao.size())) {
        conjunto.m_linhaAvaliada = conjunto.m_visao[static_cast<size_t>(posicao)];
        m_valida = true;
    }
}

ConjuntoDados::EscopoLinha::~EscopoLinha()
{
    // Scopes on the same dataset must end in the reverse order of their creation, as local
    // variables do, or an old row would be restored wrongly.
    m_conjunto.m_linhaAvaliada = m_anterior;
}

// Takes a row number instead of a position and does not look for it in the view, so rows that are
// hidden there, such as deleted ones from Alteracoes, can be read. SemLinha leaves reads on the
// current row.
ConjuntoDados::EscopoRegistro::EscopoRegistro(const ConjuntoDados& conjunto, Marcador registro)
    : m_conjunto(conjunto), m_anterior(conjunto.m_linhaAvaliada)
{
    conjunto.Sincroniza();
    conjunto.m_linhaAvaliada = registro;
}

ConjuntoDados::EscopoRegistro::~EscopoRegistro()
{
    m_conjunto.m_linhaAvaliada = m_anterior;
}

// ---------------------------------------------------------------- editing

void ConjuntoDados::Edita()
{
    VerificaAtivo();
    if (EmEdicao())
        return;
    // There is no row to edit, so the request becomes an insertion.
    if (m_visao.empty()) {
        Insere();
        return;
    }
    Dispara(AntesDeEditar);
    const quint32 linha = m_visao[static_cast<size_t>(m_pos)];
    // The buffer holds every column, calculated ones included, because LeColuna takes all cells of
    // this row from it during the edit.
    m_buffer.resize(static_cast<size_t>(m_armazem->Colunas()));
    for (int c = 0; c < m_armazem->Colunas(); ++c)
        m_buffer[static_cast<size_t>(c)] = m_armazem->Valor(linha, c);
    m_linhaBuffer = linha;
    m_modificado = false;
    MudaEstado(EstadoConjunto::Edicao);
    Dispara(AposEditar);
}

// Shared end of Insere and Adiciona; linha must already be pending and placed in the order of the
// store. Nothing is announced to other cursors here, only on posting.
void ConjuntoDados::ComecaInsercao(quint32 linha, int posicao)
{
    m_buffer.assign(static_cast<size_t>(m_armazem->Colunas()), QVariant());
    m_linhaBuffer = linha;
    m_modificado = false;
    // Set before the row enters the view, so links that read it get the buffer, and a rebuild in
    // between still accepts the pending row.
    m_estado = EstadoConjunto::Insercao;
    InsereNaVisao(posicao, linha);
    m_pos = posicao;
    m_bof = m_eof = false;
    // Needs the buffer and state above: only then do the calculated results for this row go to the
    // buffer instead of the store.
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
    // Without a current row the new one goes to the end. Otherwise it goes directly before the
    // current row in both the store and the view; an active index moves it only when it is posted.
    if (m_pos < 0) {
        a.Ordem().push_back(linha);
        posicao = static_cast<int>(m_visao.size());
    } else {
        const quint32 atual = m_visao[static_cast<size_t>(m_pos)];
        auto& ordem = a.Ordem();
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

// Order matters: links deliver their input, then the handler and the required check can still
// throw while buffer and state are untouched, so the user can correct the row and post again. Only
// then does the store change.
void ConjuntoDados::Posta()
{
    VerificaAtivo();
    if (!EmEdicao())
        return;
    Notifica([](LigacaoDados& l) { l.AtualizaRegistro(); });
    Dispara(AntesDePostar);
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
        // An inserted row has no earlier values, hence SemLinha as its original.
        if (m_registraAlteracoes)
            a.Log().insert(linha, {SemLinha, a.NovaSequencia()});
    } else {
        // Collects the changed columns before writing any of them, because the copy for the log
        // must be taken while the row still has its old values. A change in calculated columns
        // alone is stored but not logged.
        bool dadosAlterados = false;
        std::vector<int> alteradas;
        for (const auto& campo : m_campos) {
            if (campo->m_coluna < 0)
                continue;
            const auto c = static_cast<size_t>(campo->m_coluna);
            if (a.Valor(linha, campo->m_coluna) == m_buffer[c])
                continue;
            alteradas.push_back(campo->m_coluna);
            dadosAlterados = dadosAlterados || campo->m_natureza == NaturezaCampo::Dados;
        }
        // Only the first change makes a copy. If 10 is posted as 12 and later as 15, the row is
        // already Modificada the second time and the copy still holds 10. An inserted row simply
        // stays inserted.
        if (dadosAlterados && m_registraAlteracoes && a.Status(linha) == Status::Inalterada) {
            const quint32 original = a.NovaLinha(Status::Original);
            a.CopiaLinha(linha, original);
            a.Log().insert(linha, {original, a.NovaSequencia()});
            a.DefineStatus(linha, Status::Modificada);
        }
        for (int c : alteradas)
            a.DefineValor(linha, c, m_buffer[static_cast<size_t>(c)]);
    }
    // The edit ends before Reposiciona, so filter and index see the posted values in the store.
    m_buffer.clear();
    m_linhaBuffer = SemLinha;
    m_modificado = false;
    m_estado = EstadoConjunto::Navegacao;
    Reposiciona();
    // Reposiciona may have removed the row through the filter. m_pos then names a neighbour, or is
    // -1 when the view is empty.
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
    if (m_estado == EstadoConjunto::Insercao) {
        const quint32 linha = m_linhaBuffer;
        // The row is freed before it leaves the view, so a rebuild set off by a notification does
        // not bring it back.
        m_armazem->DefineStatus(linha, Status::Livre);
        m_buffer.clear();
        m_linhaBuffer = SemLinha;
        m_modificado = false;
        m_estado = EstadoConjunto::Navegacao;
        const int posicao = ProcuraNaVisao(linha);
        if (posicao >= 0)
            RemoveDaVisao(posicao);
    } else {
        // The store was not touched by the edit, so dropping the buffer is enough to show the old
        // values again.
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

// Turns a posted row back into an open edit. The posted values return to the buffer, while the
// store and log go back to the state before the logged change. With 10 as the original and 15
// posted, the buffer holds 15, the store 10, and the log entry is gone; posting again logs the
// change anew, and Cancela returns to 10.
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
    // Saved first, because both branches below overwrite the cells of the row.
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
        // Read before the log entry is erased, which ends the iterator.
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
    // Without this, leaving the row would cancel the edit and lose the values, as the buffer would
    // look untouched.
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
        // An unposted row exists only as an insertion, so deleting it means cancelling.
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
    // A row that was added and deleted within the same log leaves no trace: both its status and
    // its entry go.
    if (a.Status(linha) == Status::Inserida) {
        a.DefineStatus(linha, Status::Livre);
        log.remove(linha);
    } else if (m_registraAlteracoes) {
        // An existing entry is kept, so a modified and then deleted row still has its original
        // values and its place in the sequence.
        if (!log.contains(linha))
            log.insert(linha, {SemLinha, a.NovaSequencia()});
        a.DefineStatus(linha, Status::Excluida);
    } else {
        // Without logging the deletion is final, so an earlier entry and its copy of the old
        // values are freed as well.
        const auto it = log.find(linha);
        if (it != log.end()) {
            if (it->original != SemLinha)
                a.DefineStatus(it->original, Status::Livre);
            log.erase(it);
        }
        a.DefineStatus(linha, Status::Livre);
    }

    const bool estavaEditando = m_estado == EstadoConjunto::Edicao;
    // Taken before the removal changes both m_pos and the size of the view.
    const bool eraUltima = m_pos == static_cast<int>(m_visao.size()) - 1;
    m_buffer.clear();
    m_linhaBuffer = SemLinha;
    m_modificado = false;
    m_estado = EstadoConjunto::Navegacao;
    // The row stays on screen when the status filter includes deleted rows.
    if (!StatusVisivel(linha))
        RemoveDaVisao(m_pos);
    if (!m_visao.empty()) {
        m_bof = false;
        // After deleting the last of 3 rows the cursor is on position 1, yet at the end. A loop
        // that deletes until Eof therefore stops there and does not work backwards.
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
    // Counts changed rows, not edits: a row posted three times has one entry.
    return m_armazem ? static_cast<int>(m_armazem->Log().size()) : 0;
}

std::vector<ConjuntoDados::Alteracao> ConjuntoDados::Alteracoes() const
{
    std::vector<Alteracao> alteracoes;
    if (!m_armazem)
        return alteracoes;
    // The sequence number is given when a row is first logged, so sorting by it lists rows in the
    // order in which they were first changed.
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
    // Cancelled, not settled by VerificaModoNavegacao, which would post the edit only for it to be
    // undone.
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
            // A row deleted without being modified has no copy; its cells are still right and only
            // the status goes back.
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
    // Cleared after the loop, because removing entries inside it would disturb the iterator.
    a.Log().clear();
    // The restored values can change calculated ones, and AlteraVisao may filter or sort by them.
    CalculaTodas();
    AlteraVisao();
    a.NotificaAlteracao(this);
}

void ConjuntoDados::ConfirmaAlteracoes()
{
    VerificaAtivo();
    // Posts a changed edit first, so it becomes part of what is confirmed.
    VerificaModoNavegacao();
    ArmazemDados& a = *m_armazem;
    for (auto it = a.Log().cbegin(); it != a.Log().cend(); ++it) {
        const quint32 linha = it.key();
        // The current values become the new starting point: deleted rows are freed and the others
        // count as unchanged. The copies of old values are freed too.
        a.DefineStatus(linha, a.Status(linha) == Status::Excluida ? Status::Livre : Status::Inalterada);
        if (it->original != SemLinha)
            a.DefineStatus(it->original, Status::Livre);
    }
    a.Log().clear();
    AlteraVisao();
    a.NotificaAlteracao(this);
}

// Makes only the deletions final; inserted and modified rows keep their entries and can still be
// undone.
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
        // erase returns the next entry, so the loop advances here and uses ++it only for entries
        // that stay.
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
        // A copy of old values shows that the row was modified before it was deleted. It returns
        // to that state and keeps its entry; otherwise no change is left to log.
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
    // A row being inserted already counts as inserted. An unposted edit of an existing row does
    // not show here, since only the stored status is read.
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

void ConjuntoDados::DefineFiltroStatus(FiltroStatus filtro)
{
    if (filtro == m_filtroStatus)
        return;
    // The edit is settled under the old filter, before the row can drop out of the view.
    if (Ativo())
        VerificaModoNavegacao();
    m_filtroStatus = filtro;
    if (Ativo())
        AlteraVisao();
}

// ---------------------------------------------------------------- filters

void ConjuntoDados::DefineFiltro(const QString& filtro)
{
    if (filtro == m_filtro)
        return;
    // A text set while the dataset is closed or not filtering is only stored; it is compiled when
    // filtering next needs it.
    if (Ativo() && m_filtrado) {
        VerificaModoNavegacao();
        // read before anything changes, so that a bad text leaves the filter as it was
        if (!filtro.trimmed().isEmpty())
            FiltroTexto verificacao(filtro, *this);
    }
    m_filtro = filtro;
    m_filtroPronto = false;
    if (Ativo() && m_filtrado)
        AlteraVisao();
}

void ConjuntoDados::DefineFiltrado(bool filtrado)
{
    if (filtrado == m_filtrado)
        return;
    if (Ativo()) {
        // The check comes before the switch, so an unreadable filter text throws and leaves
        // filtering off.
        VerificaModoNavegacao();
        if (filtrado && !m_filtro.trimmed().isEmpty())
            FiltroTexto verificacao(m_filtro, *this);
    }
    m_filtrado = filtrado;
    m_filtroPronto = false;
    if (Ativo())
        AlteraVisao();
}

void ConjuntoDados::DefineAoFiltrarRegistro(Predicado predicado)
{
    // While filtering is off the predicate has no effect on the view, so an open edit can go on.
    if (Ativo() && m_filtrado)
        VerificaModoNavegacao();
    m_aoFiltrar = std::move(predicado);
    if (Ativo() && m_filtrado)
        AlteraVisao();
}

// ---------------------------------------------------------------- indexes

void ConjuntoDados::AdicionaIndice(const QString& nome, const QString& campos, bool descendente)
{
    // An empty name is refused as well, because an empty m_indice means that no index is active.
    if (nome.isEmpty() || ExisteIndice(nome))
        throw ExcecaoSistema(QStringLiteral("Duplicate index name '%1'").arg(nome));
    QStringList nomes;
    for (const QString& n : campos.split(u';', Qt::SkipEmptyParts))
        nomes << n.trimmed();
    if (nomes.isEmpty())
        throw ExcecaoSistema(QStringLiteral("Index '%1' has no fields").arg(nome));
    // The field names are not checked here, so an index can be defined before the dataset is open.
    // PreparaIndice checks them on use.
    m_indices.push_back({nome, nomes, descendente});
}

bool ConjuntoDados::ExisteIndice(const QString& nome) const
{
    return std::any_of(m_indices.begin(), m_indices.end(), [&](const DefinicaoIndice& d) {
        return d.nome.compare(nome, Qt::CaseInsensitive) == 0;
    });
}

QStringList ConjuntoDados::NomesIndices() const
{
    QStringList nomes;
    for (const auto& d : m_indices)
        nomes << d.nome;
    return nomes;
}

void ConjuntoDados::DefineIndice(const QString& nome)
{
    if (!nome.isEmpty() && !ExisteIndice(nome))
        throw ExcecaoSistema(QStringLiteral("Index '%1' not found").arg(nome));
    if (Ativo()) {
        VerificaModoNavegacao();
        const QString anterior = m_indice;
        m_indice = nome;
        // Tries the index before the view is rebuilt. If a field is unknown or has no column, the
        // old name is put back; m_colunasIndice needs no repair, as it is prepared again before
        // every use.
        try {
            PreparaIndice();
        } catch (...) {
            m_indice = anterior;
            throw;
        }
        AlteraVisao();
    } else {
        m_indice = nome;
    }
}

void ConjuntoDados::LimpaIndices()
{
    // Only an active index affects the order, so without one neither the edit nor the view is
    // touched.
    const bool tinhaIndice = !m_indice.isEmpty();
    if (Ativo() && tinhaIndice)
        VerificaModoNavegacao();
    m_indices.clear();
    m_indice.clear();
    if (Ativo() && tinhaIndice)
        AlteraVisao();
}

// ---------------------------------------------------------------- clones and controls

std::unique_ptr<ConjuntoDados> ConjuntoDados::ClonaCursor(bool manterConfiguracao) const
{
    // Creates a second cursor on the same store: rows, values and log are shared, while fields,
    // position, buffer, filter and links are separate. An open edit is not copied, and a change
    // posted through one is seen by the other.
    VerificaAtivo();
    auto clone = std::make_unique<ConjuntoDados>();
    for (const auto& campo : m_campos) {
        auto copia = std::make_unique<Campo>(*clone, campo->m_nome, campo->m_tipo, campo->m_tamanho, campo->m_natureza);
        copia->m_escala = campo->m_escala;
        copia->m_tabelaOrigem = campo->m_tabelaOrigem;
        copia->m_rotulo = campo->m_rotulo;
        copia->m_visivel = campo->m_visivel;
        copia->m_requerido = campo->m_requerido;
        copia->m_somenteLeitura = campo->m_somenteLeitura;
        copia->m_formatoExibicao = campo->m_formatoExibicao;
        copia->m_formatoEdicao = campo->m_formatoEdicao;
        copia->DefinePesquisa(campo->m_lista, campo->m_camposChave, campo->m_camposChavePesquisa,
                              campo->m_campoResultado);
        // The numbers are valid for the clone as they stand because it reads the same store.
        copia->m_coluna = campo->m_coluna;
        copia->m_declarado = true;
        clone->m_campos.push_back(std::move(copia));
    }
    clone->m_armazem = m_armazem;
    clone->m_estado = EstadoConjunto::Navegacao;
    // The predicate can be shared because it receives the dataset it is called for. Without this
    // block the clone starts with its default filter and no index.
    if (manterConfiguracao) {
        clone->m_filtro = m_filtro;
        clone->m_filtrado = m_filtrado;
        clone->m_aoFiltrar = m_aoFiltrar;
        clone->m_filtroStatus = m_filtroStatus;
        clone->m_indices = m_indices;
        clone->m_indice = m_indice;
    }
    // Comes after the configuration, which decides the rows and their order.
    clone->ReconstroiVisao();
    clone->m_pos = clone->m_visao.empty() ? -1 : 0;
    clone->m_bof = true;
    clone->m_eof = clone->m_visao.empty();
    // From here the store knows the clone; the clone's destructor or Fecha takes it off again.
    m_armazem->Registra(clone.get());
    return clone;
}

void ConjuntoDados::DesabilitaControles()
{
    // A counter, so calls can be nested; each needs its own HabilitaControles.
    ++m_desabilitacoes;
}

void ConjuntoDados::HabilitaControles()
{
    // A surplus call is ignored, since a negative counter would upset the next pair.
    if (m_desabilitacoes == 0)
        return;
    if (--m_desabilitacoes > 0)
        return;
    // Changes made in the meantime only marked the view stale, so it is rebuilt before the links
    // read it again.
    Sincroniza();
    Notifica([](LigacaoDados& l) { l.DadosAlterados(); });
    Notifica([](LigacaoDados& l) { l.EstadoMudou(); });
}

void ConjuntoDados::AdicionaLigacao(LigacaoDados* ligacao)
{
    // The link is not owned. Null is ignored, and so is a repeated registration, which would
    // deliver every notification twice.
    if (ligacao && std::find(m_ligacoes.begin(), m_ligacoes.end(), ligacao) == m_ligacoes.end())
        m_ligacoes.push_back(ligacao);
}

void ConjuntoDados::RemoveLigacao(LigacaoDados* ligacao)
{
    // May be called from inside a notification, as Notifica works on its own copy.
    m_ligacoes.erase(std::remove(m_ligacoes.begin(), m_ligacoes.end(), ligacao), m_ligacoes.end());
}

size_t ConjuntoDados::BytesEmUso() const
{
    // The whole store is counted for each cursor, so adding up the figures of clones counts it
    // several times. Buffer and fields are not included.
    return (m_armazem ? m_armazem->BytesEmUso() : 0) + m_visao.capacity() * sizeof(quint32);
}
