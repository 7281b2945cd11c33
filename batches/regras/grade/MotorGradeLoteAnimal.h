#pragma once

#include "batches/regras/grade/DadosLoteAnimal.h"
#include "batches/regras/grade/ListasGradeIatf.h"
#include "core/db/ListaChaves.h"
#include "core/dataset/TCheckList.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Conexao;
class IDonoGradeLoteAnimal;
class QSqlQuery;

// The row engine of the cow grid of a phase, without widgets: the phase's rows and
// their lookup lists, the cell map, rows built and filled from stored data, and the save
// of one edited cell with every check before it. The grid's model (ModeloGradeLoteAnimal)
// shows it; the one that holds the phase answers its questions (IDonoGradeLoteAnimal).
// Everything runs on the user-interface thread on the connection given.
class TMotorGradeLoteAnimal {
public:
    // The phase the rows belong to, with its batch and season and its step dates.
    struct TFase {
        int CdLote = 0;
        int CdLoteItem = 0;
        int CdEstacao = 0;
        int Ordem = 0;
        // The date of each step (TEnumTipoManejo tmImplante .. tmImplantePrecoce).
        QDate Datas[8];
        QDate DataIatf() const { return Datas[int(TEnumTipoManejo::tmIatf)]; }
        bool PossuiData(TEnumTipoManejo m) const { return int(m) < 8 && Datas[int(m)].isValid(); }
    };

    // What one cell save came to.
    enum class TResultadoGravacao {
        rgGravado,       // the row was written
        rgSemAlteracao,  // the cell held its stored value: nothing written
        rgRecusado,      // a check refused it: ErroGravacao says why, nothing written
        rgAbortado,      // stopped after a message or a question; nothing written
    };

    // The four counters under the grid.
    struct TTotalizadores {
        int Inseminadas = 0;
        int NaoInseminadas = 0;
        int Faltantes = 0;
        int Total = 0;
    };

    explicit TMotorGradeLoteAnimal(Conexao& conexao);
    ~TMotorGradeLoteAnimal();
    TMotorGradeLoteAnimal(const TMotorGradeLoteAnimal&) = delete;
    TMotorGradeLoteAnimal& operator=(const TMotorGradeLoteAnimal&) = delete;

    Conexao& ConexaoGrade() const { return m_conexao; }

    // --- Its owner ---------------------------------------------------------------------
    // The one that holds the phase answers the engine's few questions (what to save first,
    // which steps to ask for, the header's defaults and product rule; see
    // DonoGradeLoteAnimal.h). None set: IDonoGradeLoteAnimal's own answers. Not owned.
    void DefineDono(IDonoGradeLoteAnimal* dono) { m_dono = dono; }
    IDonoGradeLoteAnimal& Dono() const;
    // The phase and the carry-over state as the owner shows them now (SituacaoDaFase); every
    // cell save and deletion of rows begins with it.
    void AtualizaFasePeloDono();
    // The writer of one cow row with its animal row: TdmLoteAnimal::GravaLoteAnimal unless
    // replaced (tests and benchmarks count or fail the writes here).
    std::function<void(Conexao& conexao, int cdLoteItem, int cdLoteAnimal, int cdEstacao,
                       const TArrayOfParametroGravacao& parametros, TEnumTipoAcaoCadastroAnimal acaoCadastroAnimal,
                       TEnumTipoAcaoCrud acao)>
        GravaLoteAnimal;
    // Mandatory grid cells per step ("COLUNA=Título"), for tmNenhum and tmIatf.
    QHash<TEnumTipoManejo, QStringList> CamposObrigatoriosPorFase;
    // Columns whose header field is mandatory on the editor's screen.
    QHash<QString, bool> CamposCabecalhoObrigatorios;
    // The phase holds cows carried over from the previous phase that the batch save inserts
    // (the owner's SituacaoDaFase sets it before each save).
    bool BoExisteAnimalDoLoteAnterior = false;

    // An inclusion from the editor's entry line is under way.
    bool InclusaoIndividual = false;
    TEnumTipoAcaoCadastroAnimal TipoAcaoAnimalIncIndividual = TEnumTipoAcaoCadastroAnimal::tpCadastrar;
    bool AlterarCategoriaAnimalIncIndividual = false;
    bool BoAnimalJaNoGrid = false;

    // --- Opening a phase ----------------------------------------------------------------
    // Reads the phase and its batch, the lookup lists and the phase's rows.
    void FrameShow(int cdLoteItem);
    // The same for a phase given by the editor (perhaps not stored yet).
    void FrameShow(const TFase& fase);
    // The phase and batch rows alone (the editor may also set them with DefineFase).
    void CarregaFase(int cdLoteItem);
    void DefineFase(const TFase& fase) { m_fase = fase; }
    const TFase& Fase() const { return m_fase; }
    void CarregaListasGrid();
    // The lookup lists read again after a person, bull or semen batch was added while the
    // phase is open; every row keeps its choice. The persons' lists (technician,
    // inseminator, removal and implant responsibles):
    void AtualizaPessoasGrid();
    // The bulls, then the semen batches (each row's own list of its bull's batches):
    void AtualizaReprodutoresGrid();
    void AtualizaPartidasNoGrid();
    TListasGradeIatf& Listas() { return m_listas; }
    const TListasGradeIatf& Listas() const { return m_listas; }

    // --- Rows ---------------------------------------------------------------------------
    int TotalLinhas() const { return int(m_linhas.size()); }
    TDadoIatf& Linha(int indice) { return *m_linhas[std::size_t(indice)]; }
    const TDadoIatf& Linha(int indice) const { return *m_linhas[std::size_t(indice)]; }
    // The next temporary key of an unsaved row: -1, -2, ... never handed out twice.
    int ProximoCodigoTemporario() { return --m_ultimoCodigoItensNaoGravados; }
    int UltimoCodigoItensNaoGravados() const { return m_ultimoCodigoItensNaoGravados; }
    // A row for one operation (the editor's entry line, the row popup): a temporary
    // key, no tick and no place among the grid's rows; the caller owns it.
    std::unique_ptr<TDadoIatf> CriaLinha();
    // Appends a row to the grid, with its tick.
    TDadoIatf& NovaLinha(bool novoRegistro, const QString& codigoLoteAnimal, int ordem);
    // Where each column of a phase-row query is (read once per query).
    struct TIndicesConsulta {
        std::array<int, QtdeCamposIatf> Campos{};
        int CdLoteAnimal = -1, CdAnimal = -1, NumeroMatriz = -1, NumeroOrdenado = -1, Ordem = -1, OrdemNaEstacao = -1;
    };
    static TIndicesConsulta IndicesConsulta(const QSqlQuery& consulta);
    // Fills a row from the current row of a phase-row query (AbreLoteAnimal's columns).
    void PopulaLinha(TDadoIatf& linha, const QSqlQuery& consulta, bool guardaValoresIniciais);
    void PopulaLinha(TDadoIatf& linha, const QSqlQuery& consulta, const TIndicesConsulta& indices,
                     bool guardaValoresIniciais);
    // Replaces the rows with the phase's stored rows (all of them, or those listed).
    void PreencheListaLoteAnimalGravados();
    // Reads the listed stored rows again into the rows that hold the same key; ticks stay.
    void AtualizaGrid(const TListaChaves& cdLoteAnimais);
    // The phase-row query: the phase's rows not created by a diagnosis, by ORDEM (NULL
    // and 0 last), restricted to the listed keys when there are any.
    QSqlQuery AbreLoteAnimal(const TListaChaves& cdLoteAnimais) const;
    // Appends a blank row ("Adicionar linha"); its index.
    int AcrescentarLinhaEmBranco();
    // The index of the row with that key, -1 when none.
    int IndiceLinhaPorChave(const QString& cdLoteAnimal) const;
    // The first row whose number (trimmed, any case) is that one; -1 when none.
    int RetornaIndexLinhaAnimal(const QString& numero) const;
    bool AnimalLancadoNoGrid(const QString& numero) const { return RetornaIndexLinhaAnimal(numero) >= 0; }

    // --- Cells --------------------------------------------------------------------------
    // Puts a value into a cell (as stored); the bull cell also gives the row the semen
    // batches of the new bull and empties its semen batch.
    void DefineValor(TDadoIatf& linha, TEnumCampoIatf campo, const QString& valor);
    // The text a person reads in the cell.
    QString TextoCampo(const TDadoIatf& linha, TEnumCampoIatf campo) const;
    // The choices a cell offers for a new value (key, text); the current value stays
    // among them even when it is no longer active.
    QList<TListasGradeIatf::TItem> OpcoesCampo(const TDadoIatf& linha, TEnumCampoIatf campo) const;
    // The semen batches of the bull (cbReprodutorLinhaChange).
    void FiltraPartidaPeloTouro(TDadoIatf& linha, const QString& cdReprodutor) const;

    // --- Saving -------------------------------------------------------------------------
    // Saves the row after the cell was edited: the change test, the checks, the defaults
    // of a new cow, then the whole row through the batch-animal writer, in one
    // transaction with the batch save when the editor still holds it unsaved. A refused
    // or failed save keeps the typed value, records why (ErroGravacao, CampoComErro) and
    // leaves the database as it was.
    TResultadoGravacao GravaCampoLinha(TDadoIatf& linha, TEnumCampoIatf campo);
    // What a typed number means: register a new cow, use the one registered, retire it
    // and register again, or do not use the number (questions asked as needed).
    TEnumTipoAcaoCadastroAnimal MatrizValida(const QString& numero, bool& alteraCategoriaAnterior,
                                              const QDate& dataUltimoParto, int cdAnimalMatriz);
    // Writes the owner's default values (PadroesDaLinha) into the row's cells.
    void PreencheDadosPadrao(TDadoIatf& linha, bool preencheDadosAnimal, bool alteraTipoAnimal);

    // --- Ticks, counters, deletion --------------------------------------------------------
    // The ticks of the grid's rows, keyed by CDLOTEANIMAL; the one list that owns them.
    TCheckList& ListaMarcacao() { return m_marcacao; }
    bool LinhaMarcada(const TDadoIatf& linha) const;
    void MarcaLinha(const TDadoIatf& linha, bool marcada);
    // Counters: rows of the phase with a cow and a bull, with a cow and no bull (rows
    // created by a diagnosis left out), rows without a cow, and their sum.
    TTotalizadores AtualizaTotalizadoresGrid();
    const TTotalizadores& Totalizadores() const { return m_totais; }
    // Rows without a cow's number.
    int RetornaLinhasSemAnimaisInformados() const;
    // Deletes the listed rows in one transaction (unlinking their cows first and marking
    // a carried-over cow's previous-phase row as carried over, found by her number when her
    // row is not stored yet), then takes them out of the grid and their ticks out of the
    // list. Temporary keys delete nothing.
    void ExcluiLinhasGrid(const QStringList& cdLoteAnimais);
    // The row a cow entered by the editor goes to: the first stored blank row, else the
    // first unsaved one; -1 when there is none.
    int PosicionaNaPrimeiraLinhaEmBranco() const;
    // The blank rows: stored ones by key, and unsaved ones.
    const QSet<QString>& LinhasEmBrancoGravadas() const { return m_brancoGravadas; }
    const QSet<QString>& LinhasEmBrancoNaoGravadas() const { return m_brancoNaoGravadas; }

    // --- Order, search, export -----------------------------------------------------------
    // The rows in display order (indexes of Linha), after the search filter.
    const QList<int>& OrdemExibicao() const { return m_exibicao; }
    // By ORDEM ascending, 0 last; ties keep the rows' order.
    void OrdenaPelaInclusao();
    // By the cell's value (the number by NUMEROORDENADO), ascending, or descending when
    // the same cell is asked twice in a row.
    void OrdenaPelaColuna(TEnumCampoIatf campo);
    bool OrdenadoPelaInclusao() const { return m_ordenacaoInclusao; }
    // The search over the cows' numbers (any case). While the text is typed the rows whose
    // number contains it are kept (mbContem); once it is confirmed, the rows whose number is
    // the text, or, when none is, those whose number contains it (mbExataOuContem). An empty
    // text shows every row. The mode holds for the rows added afterwards too.
    enum class TModoBusca { mbContem, mbExataOuContem };
    void Busca(const QString& texto, TModoBusca modo = TModoBusca::mbExataOuContem);
    const QString& TextoBusca() const { return m_busca; }
    TModoBusca ModoBusca() const { return m_modoBusca; }
    // The lines of the grid's CSV: title, header, one line per row with a number or a
    // semen batch, in the order the rows were created whatever the display order.
    QStringList ExportaCsvGrid(const QString& titulo) const;

private:
    enum class TPasso { Continua, Para };
    TResultadoGravacao GravaCampoLinhaInterno(TDadoIatf& linha, TEnumCampoIatf campo);
    void Recusa(TDadoIatf& linha, TEnumCampoIatf campo, const QString& texto);
    QString ValorParametro(const TDadoIatf& linha, TEnumCampoIatf campo) const;
    void AdicionaParametro(TArrayOfParametroGravacao& parametros, const TDadoIatf& linha,
                           TEnumCampoIatf campo) const;
    bool LinhaSemAnimalGravada(int cdLoteAnimal) const;
    QString ValidaObrigatorios(const TDadoIatf& linha, TEnumTipoManejo manejo) const;
    QString ValidaProdutosDosesLinha(const TDadoIatf& linha) const;
    void AtualizaListasEmBranco(const TDadoIatf& linha);
    void AplicaBusca();
    void ReordenaExibicao(const std::function<bool(int, int)>& menor);

    Conexao& m_conexao;
    IDonoGradeLoteAnimal* m_dono = nullptr;
    TFase m_fase;
    TListasGradeIatf m_listas;
    std::vector<std::unique_ptr<TDadoIatf>> m_linhas;
    // While one cell is saved: another cell of the row whose own save was refused, kept out
    // of the write.
    std::optional<TEnumCampoIatf> m_celulaNaoGravar;
    QList<int> m_ordem;      // all rows in display order
    QList<int> m_exibicao;   // m_ordem after the search
    TCheckList m_marcacao{QStringLiteral("CDLOTEANIMAL")};
    int m_ultimoCodigoItensNaoGravados = 0;
    int m_maiorOrdemGrid = 0;
    QSet<QString> m_brancoGravadas;
    QSet<QString> m_brancoNaoGravadas;
    TTotalizadores m_totais;
    bool m_ordenacaoInclusao = true;
    std::optional<TEnumCampoIatf> m_colunaOrdenacao;
    bool m_ordenacaoCrescente = true;
    QString m_busca;
    TModoBusca m_modoBusca = TModoBusca::mbExataOuContem;
};
