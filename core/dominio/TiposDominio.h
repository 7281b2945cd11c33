#pragma once

// The vocabulary shared by the screens and the domain queries: enumerations and plain
// records that hold values and compute at most a derived value. A date of "no date" is
// a null QDate.

#include <QDate>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

// Ordinals of the enumerations below are stored or computed with: keep the order.
// Four more belong to the vocabulary and live with the code that owns them:
// TEnumOpcoesBotaoCustomizado (core/mensagens/IServicoMensagens.h), TEnumLinguagem
// (core/mensagens/Traducoes.h), TEnumIdentificadorBanco (core/db/IdentificadorBanco.h)
// and TEnumTipoCampoSincronizacao (core/dataset/TCampoTabela.h).

// What a save does with a row.
enum class TEnumTipoAcaoCrud { Inclusao, Alteracao, Exclusao, Nenhuma };

// A register screen opened from the menu or as a popup of an inclusion frame.
enum class TEnumTipoChamadaTela { tctNormal, tctPopup };

// The protocol steps in protocol order, then the value for no step. The mandatory-field
// group of a step is 10 + its ordinal.
enum class TEnumTipoManejo {
    tmImplante,
    tmLuteolise1,
    tmLuteolise2,
    tmEDFF,
    tmEOV,
    tmRetirada,
    tmIatf,
    tmImplantePrecoce,
    tmNenhum,
};

// A set of steps: member n is bit n of a 16-bit word.
class TTipoManejoSet {
public:
    constexpr TTipoManejoSet() = default;
    constexpr TTipoManejoSet(std::initializer_list<TEnumTipoManejo> manejos)
    {
        for (TEnumTipoManejo m : manejos)
            m_bits = static_cast<std::uint16_t>(m_bits | Bit(m));
    }
    static constexpr TTipoManejoSet DeBits(std::uint16_t bits)
    {
        TTipoManejoSet s;
        s.m_bits = static_cast<std::uint16_t>(bits & 0x1FF);
        return s;
    }

    constexpr void Inclui(TEnumTipoManejo m) { m_bits = static_cast<std::uint16_t>(m_bits | Bit(m)); }
    constexpr void Exclui(TEnumTipoManejo m) { m_bits = static_cast<std::uint16_t>(m_bits & ~Bit(m)); }
    constexpr bool Contem(TEnumTipoManejo m) const { return (m_bits & Bit(m)) != 0; }
    constexpr bool Vazio() const { return m_bits == 0; }
    constexpr std::uint16_t Bits() const { return m_bits; }
    constexpr int Quantidade() const
    {
        int n = 0;
        for (std::uint16_t b = m_bits; b != 0; b = static_cast<std::uint16_t>(b & (b - 1)))
            ++n;
        return n;
    }
    friend constexpr bool operator==(TTipoManejoSet a, TTipoManejoSet b) { return a.m_bits == b.m_bits; }

private:
    static constexpr std::uint16_t Bit(TEnumTipoManejo m)
    {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(m));
    }
    std::uint16_t m_bits = 0;
};

// Side on which a drop-down calendar opens.
enum class TEnumAlinhamento { eaLeft, eaRight, eaTop, eaBottom };

// What to do with the animal register when a cow is entered into a phase.
enum class TEnumTipoAcaoCadastroAnimal { tpCadastrar, tpBaixarERecadastrar, tpUsarExistente, tpAlterar, tpNaoUsar };

// How an animal is searched.
enum class TEnumTipoBuscaAnimal { tpaBuscaPeloNumero, tpaBuscaPeloIdEletr, tpaBuscaPeloCdAnimal };

// The diagnosis round of a phase; ordinal + 1 is the round number NUMERODG.
enum class TEnumOrdemDiagnostico { DG1, DG2, DG3 };

// Origin of a pregnancy; the ordinal is ORIGEMPRENHEZ.
enum class TEnumTipoPrenhez { tpPrenhaDaIatf, tpPrenhaDeRepasse, tpPrenhaDeIAConvencional };

// Kind of a reproductive movement.
enum class TEnumTipoMovReprodutivo { movDiagnostico, movIaConvencional, movIatf };

// Kind of editor of a cow-row column in the collective change of cow rows.
enum class TEnumTipoCampoIATF {
    tciProdutoImplante,
    tciProdutoEstrogenio,
    tciProdutoLuteolise1,
    tciProdutoLuteolise2,
    tciProdutoEdff,
    tciProdutoEov,
    tciTecnico,
    tciInseminador,
    tciRespRetirada,
    tciRespImplante,
    tciHora,
    tciPartidaSemen,
    tciReprodutor,
    tciChecks,
    tciObs,
    tciNumerico,
    tciComposicaoRacial,
    tciData,
    tciCategoriaAnimal,
    tciCiclicidade,
    tciUsoImplante,
    tciStatusRetiradaImplante,
    tciEscore,
    tciSituacaoAnimal,
};

// State icon of a grid row of a phase.
enum class TEnumIconeSituacaoLinhaIATF {
    islLinhaEmBranco,
    islAlertaInconsistencias,
    islMatrizInseminada,
    islMatrizCadastrada,
    islVacaRefugo,
};

// ---------------------------------------------------------------------------------------
// Value records

// A key with its display text.
struct TChaveValor {
    QString Chave;
    QString Valor;
};

// Argument and result of a register screen opened as a popup. The string list is not
// owned by the record.
struct TPopupInclusao {
    TChaveValor ChaveValor;
    QStringList* ListaParams = nullptr;
};

// One breed and its share in a breed composition.
struct TRacaPercentual {
    int CdRaca = 0;
    double Percentual = 0;
};
using TArrayRacaPercentual = QList<TRacaPercentual>;

// The insemination values that the diagnosis screen carries into a diagnosis.
struct TRecIATF {
    QDate DataLibTouro;
    QDate DataIatf;
    QDate DataImplantePrecoce;
    int CdPartidaSemen = 0;
    int CdTecnicoIatf = 0;
    int CdInseminadorIatf = 0;
    int CdReprodutorIatf = 0;
    int CdModeloImplantePrecoce = 0;
    QString UsoImplantePrecoce;
};

// One phase's defaults and dates.
struct TRecDadosLoteItem {
    int cdLote = 0;
    int cdLoteItem = 0;
    int cdComposicaoRacial = 0;
    int cdTipoAnimal = 0;
    int cdSituacaoAnimal = 0;
    int cdProdutoImplante = 0;
    QDate DataImplante;
    QDate DataNascimento;
    QDate DataRetirada;
    QDate DataIatf;
    QString TipoNascimento;
};

// One diagnosis row of a cow; all zero when a look-up finds nothing.
struct TRecDiagnostico {
    int CdLote = 0;
    int CdLoteItem = 0;
    int CdLoteItemDiagnosticoAnimal = 0;
    int CdDiagnosticoAnimal = 0;
    int CdDiagnostico = 0;   // 1 to 3 pregnant, 4 to 6 empty
    int DiasGestacao = 0;
    int NumeroDG = 0;
    int OrigemPrenhez = 0;
    QDate DtDiagnostico;
    double EscoreAtual = 0;
    bool DiagnosticoSemConfirmacao = false;
};

// An animal as the look-ups return it: category and situation are those of the season
// asked for; CdTipoAnimalInicial is the register's category.
struct TAnimal {
    int CdAnimal = 0;
    int CdTipoAnimal = 0;
    int CdSituacaoAnimal = 0;
    int CdTipoAnimalInicial = 0;
    int CdComposicaoRacial = 0;
    int CdFazenda = 0;
    int IdSemen = 0;
    QString Numero;
    QString NumeroOrdenado;
    QString IdentificacaoEletronica;
    QString RegNumSemen;
    QDate DtBaixa;   // null while the animal is in the herd
    QDate DtNascimento;
};

// The last reproductive movement of a cow.
struct TDadoMovimento {
    QDate DataMovimento;
    double Escore = 0;
    TEnumTipoMovReprodutivo TipoMovimento = TEnumTipoMovReprodutivo::movDiagnostico;
    int CdAnimal = 0;
    QString Observacao;
};

// A phase with its display name.
struct TFaseLote {
    int CdLote = 0;
    QString NomeFase;
    QString NomeLote;
    QString NomeEstacao;
};

// The totals of one diagnosis round of a phase.
struct TTotalizacaoDG {
    QDate DataDG;   // the round's earliest diagnosis date
    int QtdeMaztrizesDiagnosticadas = 0;
    int QtdeMatrizesSemOrigem = 0;
    int QtdeMatrizesOriundasOutrosLotes = 0;
};

// For an animal category (TIPOANIMAL key), the category that follows it as it ages.
using TMapOrdemCronologicaCategAnimal = QHash<int, int>;

// The roles of a person.
struct TPerfilPessoa {
    bool Proprietario = false;
    bool Tecnico = false;
    bool Inseminador = false;
    bool Retirada = false;
    bool Implante = false;
};

// One column of a row to be saved. The value is text in the local number and date
// format; empty means NULL.
struct TParametroGravacao {
    QString NomeTabela;
    QString NomeParametro;
    QString ValorParametro;
    QMetaType::Type TipoParametro = QMetaType::QString;
};
using TArrayOfParametroGravacao = QList<TParametroGravacao>;

// How the batch editor is opened.
struct TPopupLoteComSemIATFParametros {
    bool Novo = false;
    bool Edicao = false;
    bool InclusaoLoteItem = false;
    int Cdlote = 0;
    int Cdloteitem = 0;
    int Ordem = 0;
};

// The batch editor's result: it only signals that the editor ran.
struct TPopupLoteComSemIATFRetorno {};

// A bull chosen from the bull library.
struct TDadosSemen {
    QString RegistroInternoSemen;
    int BullID = 0;
    int CdCentralBase = 0;
};
