#pragma once

#include "batches/regras/DatasProtocolo.h"

#include <QString>

class Conexao;

// The phase header of the batch editor as plain values: what the screen reads from its
// controls before it checks and saves. Texts as typed (dates dd/mm/yyyy, numbers with a
// decimal comma); a key of 0 is "nothing chosen".
struct TCabecalhoLote {
    // Batch
    int CdLote = 0;
    int CdEstacao = 0;
    int CdSetor = 0;
    QString Nome;
    bool NovoLote = false;
    bool NomeAtualizado = false;
    // Cows' common data
    QString QtdeAnimais;
    int CdComposicaoRacial = 0;
    QString TipoNascimento;  // "I", "E" or empty
    int CdSituacaoAnimal = 0;
    int CdTipoAnimal = 0;
    QString DtNascimento;
    QString DtUltimoParto;
    // Steps
    TDatasProtocolo Datas;
    QString DtLiberacaoTouro;
    // Products in the header's order (implant, luteolysis 1, luteolysis 2, EDFF, EOV) and
    // the estrogen product; doses of luteolysis 1, luteolysis 2, EDFF, EOV and the estrogen.
    std::array<int, 5> Produtos{};
    int CdEstrogenio = 0;
    std::array<QString, 4> Doses;
    QString DoseEstrogenio;
    // Whether each of those four doses is a mandatory field (the field catalogue, groups 11 to 14).
    std::array<bool, 4> DoseObrigatoria{};
    int CdModeloImplantePrecoce = 0;
    // The farm's minimum days between the birth date and a step (0: none).
    int MinDiasNascimentoEManejo = 0;
};

// A header check that failed: the message shown and the control to focus (its objectName).
struct TFalhaCabecalho {
    QString Mensagem;
    QString Campo;
    bool Falhou() const { return !Mensagem.isEmpty(); }
};

namespace ValidacaoCabecalhoLote {

// The product, dose and date rule of one protocol step; empty when it holds.
// `doseObrigatoria`: the step's dose is a mandatory field. The implant step passes the
// estrogen dose and an empty dose caption.
QString ValidaProdutoDoseLote(TEnumTipoManejo etapa, const QString& dataEtapa, int cdProduto, const QString& dose,
                              bool doseObrigatoria, const QString& labelCampoDose, const QString& labelTituloCombo,
                              const QString& tituloTipoProduto, const TCabecalhoLote& cabecalho);

// The blank-field rule: "MSG42" with the caption, under the group's heading when there is one.
QString ValidaCampoEmBrancoLote(bool vazio, const QString& tituloCampo, const QString& tituloGrupo);

// A step date earlier than the birth date plus the farm's minimum days: "MSG120"; else empty.
QString ValidaLimitesData(const TCabecalhoLote& cabecalho, const QString& data);

// An insemination date earlier than the latest diagnosis of an earlier phase of the batch
// (phases with ORDEM below `ordem`): the message; else empty.
QString ValidaDataIATFDiagnostico(Conexao& conexao, int cdLote, int ordem, const QDate& data);

// Every check of the header before it is saved, in order; the first that fails is returned.
// The batch-name check runs on the name as it will be stored (with the season suffix of a
// new batch) and refuses a stored name longer than the column.
TFalhaCabecalho ValidaCabecalhoLote(Conexao& conexao, const TCabecalhoLote& cabecalho,
                                    const TLimitesDiasProtocolo& limites);

} // namespace ValidacaoCabecalhoLote
