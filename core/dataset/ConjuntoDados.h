#pragma once

#include "ArmazemDados.h"
#include "Campo.h"
#include "TiposConjuntoDados.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class FiltroTexto;
class LigacaoDados;

// The in-memory data set: fields, rows, a cursor, the edit states, the change log,
// filters, named indexes and clone cursors.
//
// Rows live in a store (ArmazemDados) that clone cursors share; each cursor has its own
// view of them (status filter, filter, index) and its own position. Changes are made in
// a buffer of the current row (Edita, Insere, Adiciona) and reach the rows with Posta.
// While the change log is on, every posted change is kept with the row's old values
// until ConfirmaAlteracoes (the changes were applied) or CancelaAlteracoes.
//
// Events are plain handlers. A handler that throws AbortoSilencioso cancels the
// operation it was called for (an abort in AntesDePostar leaves the row in edit); the
// exception goes on to the caller.
class ConjuntoDados {
public:
    using Evento = std::function<void(ConjuntoDados&)>;
    using Predicado = std::function<bool(ConjuntoDados&)>;
    using Marcador = quint32;

    ConjuntoDados();
    virtual ~ConjuntoDados();
    ConjuntoDados(const ConjuntoDados&) = delete;
    ConjuntoDados& operator=(const ConjuntoDados&) = delete;

    // ---- Fields. Fields added in code stay when the data set closes; the others come
    // with the rows when it opens. Fields are added while the data set is closed.
    Campo& AdicionaCampo(const QString& nome, TipoDado tipo, int tamanho = 0,
                         NaturezaCampo natureza = NaturezaCampo::Dados);
    Campo& AdicionaCampoPesquisa(const QString& nome, TipoDado tipo, int tamanho, ConjuntoDados* lista,
                                 const QString& camposChave, const QString& camposChavePesquisa,
                                 const QString& campoResultado);
    // Removes every field added in code (closed data set only).
    void RemoveCampos();
    int QuantidadeCampos() const { return static_cast<int>(m_campos.size()); }
    Campo& CampoEm(int indice) const { return *m_campos[static_cast<size_t>(indice)]; }
    Campo* ProcuraCampo(const QString& nome) const;
    // Raises "Field 'X' not found" when there is no such field.
    Campo& CampoPorNome(const QString& nome) const;
    // The fields named in a list joined with ';'.
    std::vector<Campo*> CamposPorNomes(const QString& nomes) const;

    // ---- Opening and closing.
    void Abre();
    // Opens with the fields only, reading no row.
    void AbreEstrutura();
    void Fecha();
    bool Ativo() const { return m_estado != EstadoConjunto::Inativo; }
    EstadoConjunto Estado() const { return m_estado; }
    bool EmEdicao() const { return m_estado == EstadoConjunto::Edicao || m_estado == EstadoConjunto::Insercao; }

    // ---- Cursor. A pending change is posted before the cursor moves (cancelled when
    // nothing was changed in it).
    void Primeiro();
    void Ultimo();
    void Proximo();
    void Anterior();
    int MoveDe(int passos);
    bool Eof() const;
    bool Bof() const;
    // No row at all (a row being inserted counts as one).
    bool Vazio() const;
    // Rows shown, the row being inserted not counted.
    int QuantidadeRegistros() const;
    // Number of the current row from 1; -1 while inserting or when there is no row.
    int NumeroRegistro() const;
    void DefineNumeroRegistro(int numero);
    Marcador MarcadorAtual() const;
    bool MarcadorValido(Marcador marcador) const;
    void IrParaMarcador(Marcador marcador);
    // Moves to the first row whose fields (names joined with ';') hold the values (one
    // value, or a QVariantList with one value per field). Returns false, not moving,
    // when no row matches.
    bool Localiza(const QString& campos, const QVariant& valores, OpcoesLocalizacao opcoes = {});
    // The value of `campoResultado` in the first row matching exactly, without moving;
    // null when none.
    QVariant Pesquisa(const QString& campos, const QVariant& valores, const QString& campoResultado) const;

    // ---- Editing.
    void Edita();
    void Insere();    // a new row before the current one
    void Adiciona();  // a new row at the end
    void Posta();
    void Cancela();
    // The posted change of the current row, not yet applied, goes back into the edit
    // buffer (a save the database refused): a row inserted is being inserted again and a
    // changed row is in edit, each with the values it was posted with, while the rows
    // and the change log hold what they held before that post. The other rows' changes
    // stay logged. Nothing happens while editing or when the current row has no change.
    void RetomaEdicao();
    void Exclui();
    // A field of the buffer was written since Edita / Insere.
    bool Modificado() const { return m_modificado; }
    // When set, Posta refuses a null in a required data field.
    void DefineChecaRequeridos(bool checar) { m_checaRequeridos = checar; }
    bool ChecaRequeridos() const { return m_checaRequeridos; }

    // ---- Change log.
    void DefineRegistraAlteracoes(bool registrar) { m_registraAlteracoes = registrar; }
    bool RegistraAlteracoes() const { return m_registraAlteracoes; }
    int QuantidadeAlteracoes() const;
    bool AlteracoesPendentes() const { return QuantidadeAlteracoes() > 0; }
    // Puts every row back as it was loaded: changes undone, inserted rows gone,
    // deleted rows back.
    void CancelaAlteracoes();
    // Takes the logged changes as the rows' values (after they were applied).
    void ConfirmaAlteracoes();
    // The same for the deleted rows only (their deletion was applied); every other
    // change stays logged.
    void ConfirmaExclusoes();
    // The deleted rows back as they were before the deletion (a changed row keeps its
    // logged change); every other change stays logged.
    void DesfazExclusoes();
    StatusAtualizacao StatusRegistro() const;
    // The rows of the change log, in the order they first changed.
    struct Alteracao {
        Marcador registro;
        StatusAtualizacao status;
    };
    std::vector<Alteracao> Alteracoes() const;
    // Which rows the view shows by their status; unchanged, modified and inserted by default.
    void DefineFiltroStatus(FiltroStatus filtro);
    FiltroStatus FiltroDeStatus() const { return m_filtroStatus; }

    // ---- Filters: the text filter and the predicate both apply while Filtrado.
    void DefineFiltro(const QString& filtro);
    const QString& Filtro() const { return m_filtro; }
    void DefineFiltrado(bool filtrado);
    bool Filtrado() const { return m_filtrado; }
    // The predicate reads the fields of the row being tested.
    void DefineAoFiltrarRegistro(Predicado predicado);
    const Predicado& AoFiltrarRegistro() const { return m_aoFiltrar; }

    // ---- Named indexes: the active one orders the view.
    void AdicionaIndice(const QString& nome, const QString& campos, bool descendente = false);
    bool ExisteIndice(const QString& nome) const;
    QStringList NomesIndices() const;
    // An empty name goes back to the rows' own order.
    void DefineIndice(const QString& nome);
    const QString& Indice() const { return m_indice; }
    // Drops every index and the active index name.
    void LimpaIndices();

    // ---- A cursor of its own on the same rows, on its first row. With
    // `manterConfiguracao` it starts with this one's filter, status filter and index.
    std::unique_ptr<ConjuntoDados> ClonaCursor(bool manterConfiguracao = false) const;

    // ---- Controls. Nestable: controls follow again when every disable was enabled.
    void DesabilitaControles();
    void HabilitaControles();
    bool ControlesDesabilitados() const { return m_desabilitacoes > 0; }
    void AdicionaLigacao(LigacaoDados* ligacao);
    void RemoveLigacao(LigacaoDados* ligacao);

    // ---- The rows a control shows: the view, the row being inserted included.
    int LinhasVisao() const;
    // Position in the view of the current row; -1 when none.
    int PosicaoAtual() const;
    // Moves the cursor to a position of the view.
    void MoveParaPosicao(int posicao);
    // While it lives, the fields read the row at a position of the view instead of the
    // current row (a grid drawing its rows; text handlers see that row).
    class EscopoLinha {
    public:
        EscopoLinha(const ConjuntoDados& conjunto, int posicao);
        ~EscopoLinha();
        EscopoLinha(const EscopoLinha&) = delete;
        EscopoLinha& operator=(const EscopoLinha&) = delete;
        bool Valida() const { return m_valida; }

    private:
        const ConjuntoDados& m_conjunto;
        quint32 m_anterior;
        bool m_valida = false;
    };

    // The same for a row known by its marker, shown or not (a deleted row of the log).
    class EscopoRegistro {
    public:
        EscopoRegistro(const ConjuntoDados& conjunto, Marcador registro);
        ~EscopoRegistro();
        EscopoRegistro(const EscopoRegistro&) = delete;
        EscopoRegistro& operator=(const EscopoRegistro&) = delete;

    private:
        const ConjuntoDados& m_conjunto;
        quint32 m_anterior;
    };

    // ---- Events.
    Evento AntesDeAbrir, AposAbrir, AntesDeFechar, AposFechar;
    Evento AntesDeInserir, AposInserir, AntesDeEditar, AposEditar;
    Evento AntesDePostar, AposPostar, AntesDeCancelar, AposCancelar;
    Evento AntesDeExcluir, AposExcluir, AntesDeRolar, AposRolar;
    Evento AoMudarEstado;
    // Fills the calculated fields of the row it is called for: after a row is loaded,
    // inserted, and when a data field of the row being edited changes.
    Evento AoCalcularCampos;

    // Bytes held by the rows and this cursor's view.
    size_t BytesEmUso() const;

protected:
    // Where the rows come from when the data set opens. The base opens with the fields
    // added in code and no row.
    virtual void CarregaDados(bool somenteEstrutura);

    // A column that the rows bring, for DefineEstrutura.
    struct DefinicaoColuna {
        QString nome;
        TipoDado tipo = TipoDado::Desconhecido;
        int tamanho = 0;
        int escala = 0;
        bool requerido = false;
        QString tabelaOrigem;
    };
    // Makes the fields (columns first, taking over fields of the same name added in
    // code, then the calculated and lookup fields added in code) and a new store.
    // Returns the store column of each given column.
    std::vector<int> DefineEstrutura(const std::vector<DefinicaoColuna>& colunas);
    ArmazemDados& Armazem() { return *m_armazem; }

private:
    friend class Campo;
    friend class ArmazemDados;

    struct DefinicaoIndice {
        QString nome;
        QStringList campos;
        bool descendente = false;
    };

    // reading and writing through the fields
    quint32 LinhaLeitura() const;
    QVariant LeColuna(quint32 linha, int coluna) const;
    QVariant LeValor(const Campo& campo) const;
    QVariant LeValorAntigo(const Campo& campo) const;
    void EscreveValor(Campo& campo, const QVariant& valor);
    QVariant ValorPesquisa(const Campo& campo) const;

    void AbreInterno(bool somenteEstrutura);
    void VerificaAtivo() const;
    void VerificaModoNavegacao();
    void Dispara(const Evento& evento) { if (evento) evento(*this); }
    void MudaEstado(EstadoConjunto estado);
    void Calcula(quint32 linha);
    void CalculaTodas();
    bool PossuiCalculados() const;

    // view
    void Sincroniza() const;
    void ArmazemAlterado();
    void ReconstroiVisao() const;
    bool StatusVisivel(quint32 linha) const;
    bool PassaFiltros(quint32 linha) const;
    void CompilaFiltro() const;
    bool Menor(quint32 a, quint32 b) const;
    void PreparaIndice() const;
    void Reposiciona();
    void InsereNaVisao(int posicao, quint32 linha);
    // The shared tail of Insere and Adiciona: the new row enters the view in insert state.
    void ComecaInsercao(quint32 linha, int posicao);
    void RemoveDaVisao(int posicao);
    void AlteraVisao();
    int ProcuraNaVisao(quint32 linha) const;
    int ProcuraLinha(const std::vector<Campo*>& campos, const QVariantList& valores, OpcoesLocalizacao opcoes) const;
    void MovePara(int posicao);

    template <typename F>
    void Notifica(F&& f) const;

    std::vector<std::unique_ptr<Campo>> m_campos;
    std::shared_ptr<ArmazemDados> m_armazem;
    EstadoConjunto m_estado = EstadoConjunto::Inativo;

    mutable std::vector<quint32> m_visao;
    mutable int m_pos = -1;
    mutable bool m_bof = true;
    mutable bool m_eof = true;
    mutable bool m_visaoDesatualizada = false;
    mutable quint32 m_linhaAvaliada = ArmazemDados::SemLinha;

    std::vector<QVariant> m_buffer;
    quint32 m_linhaBuffer = ArmazemDados::SemLinha;
    bool m_modificado = false;
    bool m_calculando = false;
    bool m_checaRequeridos = false;
    bool m_registraAlteracoes = true;

    FiltroStatus m_filtroStatus = FiltroStatus(StatusAtualizacao::Inalterado) | StatusAtualizacao::Modificado |
                                  StatusAtualizacao::Inserido;
    QString m_filtro;
    bool m_filtrado = false;
    Predicado m_aoFiltrar;
    mutable std::unique_ptr<FiltroTexto> m_filtroCompilado;
    mutable bool m_filtroPronto = false;

    std::vector<DefinicaoIndice> m_indices;
    QString m_indice;
    mutable std::vector<int> m_colunasIndice;
    mutable bool m_descendente = false;

    int m_desabilitacoes = 0;
    std::vector<LigacaoDados*> m_ligacoes;
};
