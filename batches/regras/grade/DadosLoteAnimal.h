#pragma once

#include "core/dominio/TiposDominio.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <array>
#include <memory>

// The cow row of a phase in memory: 47 cells, each saved to one column of LOTEANIMAL or
// ANIMAL. No widget is involved: a cell holds its value as stored (see TDadoIatf::Valor)
// and the grid's model turns it into the text a person reads.

// The 47 cells, in the order of the row's properties.
enum class TEnumCampoIatf {
    NumeroAnimal,
    Escore,
    DoseEstrogenio,
    DoseLuteolise1,
    DoseLuteolise2,
    DoseEstimuloDes,
    DoseEstimuloOvu,
    HrImplante,
    HrRetirada,
    HrIATF,
    Observacao,
    ProdutoImplante,
    ProdutoLuteolise1,
    ProdutoLuteolise2,
    ProdutoEstimuloOvu,
    ProdutoEstimuloDes,
    EstrogenioImplante,
    ResponsavelRetirada,
    ResponsavelImplante,
    ReprodutorIATF,
    InseminadorIATF,
    TecnicoIATF,
    DescongeladorIATF,
    PartidaSemenIATF,
    UsoImplante,
    StatusImpRetirada,
    Rbe,
    Ecg,
    VacinaReprodutivaIATF,
    SupGorduraIATF,
    IdentEletronica,
    DataNascimento,
    DataUltimoParto,
    ComposicaoRacial,
    Categoria,
    SituacaoAnimal,
    TipoNascimento,
    SuplementoVitaminico,
    SuplementoP4,
    Ciclicidade,
    TemperaturaRetal,
    VacaRefugo,
    Cio36,
    Cio48,
    DataImplantePrecoce,
    UsoImplantePrecoce,
    UsouGnRH,
};
constexpr int QtdeCamposIatf = 47;

// How a cell is typed and shown.
enum class TEnumEditorCampoIatf {
    eciTexto,    // free text
    eciDecimal,  // a number with two decimals, decimal comma
    eciHora,     // hh:mm
    eciData,     // dd/mm/yyyy
    eciLista,    // a row of a lookup list, stored by its key
    eciFixa,     // one of a fixed list of codes
    eciCheck,    // 0 / 1
};

// The lookup lists of a phase's rows (TListasGradeIatf).
enum class TEnumListaIatf {
    liNenhuma,
    liComposicaoRacial,
    liTecnico,
    liInseminador,
    liResponsavelRetirada,
    liResponsavelImplante,
    liReprodutor,
    liCategoria,
    liSituacao,
    liProdutoImplante,
    liEstrogenioImplante,
    liProdutoDesenvFolicular,
    liProdutoLuteolise,
    liProdutoEstimuloOvulatorio,
    liPartida,   // the semen batches of the row's bull
};

// One code of a fixed list and the text shown for it.
struct TItemFixoIatf {
    QString Codigo;
    QString Texto;
};

// One cell of the row: where it is saved, how it is typed and titled, the step it
// belongs to and its place in the grid.
struct TReferenciaCampoIATF {
    TEnumCampoIatf Campo;
    QString NomePropriedade;   // "NumeroAnimal"
    QString NomeControle;      // "edtNumero": the control of the row that showed the cell
    QString NomeCampo;         // the column
    QString NomeTabela;        // "LOTEANIMAL" or "ANIMAL"
    QMetaType::Type TipoCampo; // how the value is bound when it becomes a statement parameter
    QString TituloCampo;       // the title named in messages
    TEnumTipoManejo TipoManejo;
    bool LadoEsquerdo;         // the frozen side with the cow's own data
    TEnumEditorCampoIatf Editor;
    TEnumListaIatf Lista;
    QString ItemCabecalho;     // the header item ("numero"); empty when the cell has no column
    QString Cabecalho;         // the header caption
    QString Dica;              // the header hint
    int TamanhoMaximo;         // characters, 0 = the column's own
};

// The cell map, in property order; read-only, shared by every row.
const std::array<TReferenciaCampoIATF, QtdeCamposIatf>& MapaCamposIatf();
const TReferenciaCampoIATF& ReferenciaCampo(TEnumCampoIatf campo);
// The cell saved to exactly that column (case counts: "numero" finds none); null when none.
const TReferenciaCampoIATF* ReferenciaPorNomeCampo(const QString& nomeCampo);
// The cell of the control of that name ("edtNumero"); null when none.
const TReferenciaCampoIATF* ReferenciaPorControle(const QString& nomeControle);
// The items of a fixed-list cell (empty for any other cell).
const QList<TItemFixoIatf>& ItensFixosCampo(TEnumCampoIatf campo);
// The text shown for a stored code of a fixed-list cell; empty for a code off the list.
QString TextoItemFixo(TEnumCampoIatf campo, const QString& codigo);

// One cow row of a phase.
class TDadoIatf {
public:
    TDadoIatf();

    // The row's CDLOTEANIMAL; a negative temporary key while the row is not saved.
    QString CodigoLoteAnimal;
    // The row is not yet in the database: its first save inserts it.
    bool NovoRegistro = true;
    int PosicaoLinha = 0;
    // LOTEANIMAL.ORDEM; 0 when none, 999999 for a row typed in and not yet ordered.
    int Ordem = 0;
    // The row's cow exists in the animal register.
    bool AnimalJaCadastrado = false;
    TEnumTipoAcaoCadastroAnimal TipoAcaoCadastroAnimal = TEnumTipoAcaoCadastroAnimal::tpCadastrar;
    bool EhDoPopup = false;
    int CodigoAnimal = 0;
    // The row holds a cow carried over from the batch's previous phase that the phase's
    // save inserts: its first save looks the stored row up by the cow's number.
    bool DaFaseAnterior = false;
    // The steps chosen for this row's cow when her number was typed.
    TTipoManejoSet ManejosSelecionados;
    // The cow's insemination order in the season, as the grid shows it ("" for none).
    QString OrdemIatf;

    QString NumeroOrdenado() const { return m_numeroOrdenado; }
    void SetNumeroOrdenado(const QString& valor) { m_numeroOrdenado = valor; }
    QString ErroGravacao() const { return m_erroGravacao; }
    void SetErroGravacao(const QString& valor) { m_erroGravacao = valor; }
    bool PossuiErro() const { return !m_erroGravacao.isEmpty(); }
    // The cell of the last refused save (marked in the grid).
    TEnumCampoIatf CampoComErro() const { return m_campoErro; }
    void SetCampoComErro(TEnumCampoIatf campo) { m_campoErro = campo; }

    // A cell's value as stored: a text cell its text, a check "1" or "0", a list cell the
    // key of its row ("" for none), a fixed-list cell its code, a date "dd/mm/yyyy", a
    // decimal its text with the decimal comma.
    const QString& Valor(TEnumCampoIatf campo) const { return m_valores[std::size_t(campo)]; }
    void SetValor(TEnumCampoIatf campo, const QString& valor) { m_valores[std::size_t(campo)] = valor; }
    bool Marcado(TEnumCampoIatf campo) const { return Valor(campo) == QLatin1String("1"); }

    // The value each cell had when the row was last loaded or saved: a cell whose value
    // equals it is not saved again. A cell without one has never been loaded.
    bool PossuiValorAntigo(TEnumCampoIatf campo) const { return m_possuiAntigo[std::size_t(campo)]; }
    const QString& ValorAntigo(TEnumCampoIatf campo) const { return m_antigos[std::size_t(campo)]; }
    void SetValorAntigo(TEnumCampoIatf campo, const QString& valor);
    // Every cell's current value becomes its value when last loaded or saved.
    void GuardaValoresIniciais();
    bool Alterado(TEnumCampoIatf campo) const
    {
        return !PossuiValorAntigo(campo) || ValorAntigo(campo) != Valor(campo);
    }

    // The cell of a column, by exact name; null when no cell is saved to it.
    const TReferenciaCampoIATF* RetornaCampo(const QString& nomeCampo) const { return ReferenciaPorNomeCampo(nomeCampo); }
    // The 47 cells, in property order.
    const std::array<TReferenciaCampoIATF, QtdeCamposIatf>& RetornaCampos() const { return MapaCamposIatf(); }

    // The semen batches of the row's bull: key, name and whether the batch is active.
    struct TPartida {
        QString Chave;
        QString Nome;
        bool Ativa = true;
    };
    QList<TPartida> Partidas;

private:
    std::array<QString, QtdeCamposIatf> m_valores;
    std::array<QString, QtdeCamposIatf> m_antigos;
    std::array<bool, QtdeCamposIatf> m_possuiAntigo{};
    QString m_numeroOrdenado;
    QString m_erroGravacao;
    TEnumCampoIatf m_campoErro = TEnumCampoIatf::NumeroAnimal;
};

// The readable text of a coded cow-row column in the phase's CSV export: removal status,
// the 0/1 flags and the cyclicity; any other column keeps `texto`, the value as shown.
QString TextoCsvLoteAnimal(const QString& nomeCampo, const QString& valor, const QString& texto);
