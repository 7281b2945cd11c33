/*
 * Answers questions about the phases (LOTEITEM) of a batch: which steps are planned or done,
 * whether chosen steps may be carried out, how a phase is named and what its insemination and
 * diagnosis totals are. Step checks turn a step set into SQL conditions on cow rows, and
 * VerificaManejosRealizados adds the messages to the user. The listing reads the phases first and
 * then fills each one through TotalizaDG, once per diagnosis round. The two date checks share one
 * query that looks for the same cows in other phases of the season. Nothing here writes to the
 * database.
 */
#include "ConsultasFase.h"

#include "CamposPorManejo.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Conexao.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

using M = TEnumTipoManejo;

// The condition that a cow row has a value for a step (NULL counts as 0 or empty).
const char* CondicaoManejo(M manejo)
{
    // Column names carry no table alias, so the text fits only a statement in which LOTEANIMAL is
    // the sole source of these names. Most steps count as done when their product key is set; the
    // withdrawal goes by its status text and the early implant by its date.
    switch (manejo) {
    case M::tmImplante:
        return "COALESCE(CDPRODUTOIMPLANTE, 0) > 0";
    case M::tmLuteolise1:
        return "COALESCE(CDPRODUTOLUTEOLISE1, 0) > 0";
    case M::tmLuteolise2:
        return "COALESCE(CDPRODUTOLUTEOLISE2, 0) > 0";
    case M::tmEDFF:
        return "COALESCE(CDPRODUTOESTIMULODES, 0) > 0";
    case M::tmEOV:
        return "COALESCE(CDPRODUTOESTIMULOOVULATORIO, 0) > 0";
    case M::tmRetirada:
        return "COALESCE(STATUSIMPLANTERETIRADA, '') <> ''";
    case M::tmIatf:
        return "COALESCE(CDREPRODUTORIATF, 0) > 0";
    case M::tmImplantePrecoce:
        return "DTIMPLANTEPRECOCE IS NOT NULL";
    // No condition exists for this value; the null result must not reach the SQL text.
    case M::tmNenhum:
        break;
    }
    return nullptr;
}

// The two halves stay separate literals so that callers can vary each one on its own, by number of
// rows or by number of steps.
QString LinhasJuntas(const char* primeira, const char* segunda)
{
    return QString::fromUtf8(primeira) + QLatin1Char('\r') + QString::fromUtf8(segunda);
}

// Returns true, after telling the user, when a cow of this phase also stands in another phase of
// the season whose given date lies between the limits, both included. With the lower limit after
// the upper one nothing matches and the answer is false.
bool ConflitoDeDatas(Conexao& conexao, int cdLoteItem, int cdEstacao, const char* colunaOutraFase, const QDate& inferior,
                     const QDate& superior, const char* mensagem)
{
    // A column name cannot be bound as a parameter, so it is placed into the text and must be a
    // fixed name from the code. The EXISTS part keeps only cows that also have a row in this
    // phase, and the order by key makes the reported cow the same on each run.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT FIRST 1 A.NUMERO, L.NOME FROM LOTEANIMAL LA "
                       "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                       "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                       "WHERE LA.CDLOTEITEM <> :FASE AND L.CDESTACAO = :CDESTACAO "
                       "AND EXISTS (SELECT 1 FROM LOTEANIMAL X WHERE X.CDLOTEITEM = :FASE AND X.CDANIMAL = LA.CDANIMAL) "
                       "AND LI.%1 >= :INFERIOR AND LI.%1 <= :SUPERIOR "
                       "ORDER BY LA.CDLOTEANIMAL")
            .arg(QLatin1String(colunaOutraFase)),
        {{QStringLiteral("FASE"), cdLoteItem}, {QStringLiteral("CDESTACAO"), cdEstacao},
         {QStringLiteral("INFERIOR"), inferior}, {QStringLiteral("SUPERIOR"), superior}});
    if (!q.next())
        return false;
    // The first %s receives the cow's number and the second the batch's name, so a new message
    // must keep that order.
    ExibeMensagem(PreencheArgumentos(QString::fromUtf8(mensagem), {q.value(0).toString(), q.value(1).toString()}));
    return true;
}

int Contagem(Conexao& conexao, const QString& sql, const QVariantMap& parametros)
{
    // The first column of the first row is the result; no row, or a NULL there, gives 0.
    QSqlQuery q = conexao.Consulta(sql, parametros);
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

// Reads the steps planned on the phase itself, not those recorded on its cow rows, which
// PossuiManejoRegistrado tests. An unknown phase gives an empty set.
TTipoManejoSet RetornaManejosLoteItem(Conexao& conexao, int cdLoteItem)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDPRODUTOIMPLANTE, DTIMPLANTE, CDPRODUTOLUTEOLISE1, DTLUTEOLISE1, "
                       "CDPRODUTOLUTEOLISE2, DTLUTEOLISE2, CDPRODUTOESTIMULODES, DTESTIMULODESENVOLVIMENTO, "
                       "CDPRODUTOESTIMULOOVULATORIO, DTESTIMULOOVULATORIO, STATUSIMPLANTERETIRADA, DTRETIRADA, "
                       "CDREPRODUTORIATF, DTIATF FROM LOTEITEM WHERE CDLOTEITEM = :CDLOTEITEM"),
        {{QStringLiteral("CDLOTEITEM"), cdLoteItem}});
    TTipoManejoSet manejos;
    if (!q.next())
        return manejos;
    // The arguments are positions in the SELECT list above, so inserting a column there shifts
    // each pair. A step needs both parts: a product without a date, or a date without a product,
    // does not count. NULL reads as 0 or as an invalid date.
    auto produtoEData = [&q](int produto, int data) {
        return q.value(produto).toInt() > 0 && q.value(data).toDate().isValid();
    };
    if (produtoEData(0, 1))
        manejos.Inclui(M::tmImplante);
    if (produtoEData(2, 3))
        manejos.Inclui(M::tmLuteolise1);
    if (produtoEData(4, 5))
        manejos.Inclui(M::tmLuteolise2);
    if (produtoEData(6, 7))
        manejos.Inclui(M::tmEDFF);
    if (produtoEData(8, 9))
        manejos.Inclui(M::tmEOV);
    // The withdrawal has no product; its status text takes that place, and the date is still
    // required.
    if (!q.value(10).toString().isEmpty() && q.value(11).toDate().isValid())
        manejos.Inclui(M::tmRetirada);
    if (produtoEData(12, 13))
        manejos.Inclui(M::tmIatf);
    return manejos;
}

bool PossuiManejoRegistrado(Conexao& conexao, TTipoManejoSet manejos, const TListaChaves& cdLoteAnimais)
{
    QStringList condicoes;
    // Enum values are walked from 0 up to tmImplantePrecoce, so a step placed after it in the enum
    // would not be tested. A new step also needs its own case in CondicaoManejo.
    for (int i = 0; i <= static_cast<int>(M::tmImplantePrecoce); ++i) {
        const auto manejo = static_cast<M>(i);
        if (manejos.Contem(manejo))
            condicoes.append(QLatin1String(CondicaoManejo(manejo)));
    }
    // Without conditions or keys the statement would contain empty parentheses, which is not valid
    // SQL, so the answer is false before it is built.
    if (condicoes.isEmpty() || cdLoteAnimais.isEmpty())
        return false;
    // The conditions are joined by OR inside parentheses, because AND binds tighter and would
    // otherwise tie the key filter to the first condition alone. One row with one of the steps is
    // enough for true: with three cows of which one has its implant, {tmImplante} is found.
    return ExisteLinhaParaChaves(conexao,
                                 QStringLiteral("SELECT FIRST 1 1 FROM LOTEANIMAL WHERE CDLOTEANIMAL IN (%CHAVES%) "
                                                "AND (")
                                     + condicoes.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                                 cdLoteAnimais);
}

bool PossuiManejoRegistrado(Conexao& conexao, TTipoManejoSet manejos, const QString& cdLoteAnimais)
{
    return PossuiManejoRegistrado(conexao, manejos, ExigeListaChaves(cdLoteAnimais));
}

// Checks the order implant, withdrawal, insemination, early implant before the chosen steps are
// carried out. A prerequisite is met when it is in the same set or when the rows already record
// it. A missing implant or insemination refuses the steps, while a missing withdrawal only asks
// the user. False means that the caller must not go on.
bool VerificaManejosRealizados(Conexao& conexao, TTipoManejoSet manejos, const TListaChaves& cdLoteAnimais)
{
    if (manejos.Vazio())
        return true;
    // These two flags only choose between singular and plural wording; they do not affect the
    // outcome.
    const bool variasLinhas = cdLoteAnimais.size() > 1;
    const bool variosManejos = QuantidadeManejos(manejos) > 1;

    // The implant is required for whatever else is chosen. {tmLuteolise1} on rows without an
    // implant stops here, while {tmImplante, tmLuteolise1} passes because the implant is done in
    // the same go.
    if (!manejos.Contem(M::tmImplante) && !PossuiManejoRegistrado(conexao, {M::tmImplante}, cdLoteAnimais)) {
        ExibeMensagem(LinhasJuntas(
            variasLinhas ? "Os animais selecionados não possuem o manejo \"Implante\" realizado."
                         : "O animal selecionado não possui o manejo \"Implante\" realizado.",
            variosManejos ? "Para realizar os manejos selecionados, realize primeiro o implante neste animal."
                          : "Para realizar o manejo selecionado, realize primeiro o implante neste animal."));
        return false;
    }
    // {tmIatf} on rows without a withdrawal leads to the question; {tmRetirada, tmIatf} skips it.
    if (manejos.Contem(M::tmIatf) && !manejos.Contem(M::tmRetirada)
        && !PossuiManejoRegistrado(conexao, {M::tmRetirada}, cdLoteAnimais)) {
        const TBotaoMensagem resposta = ExibeMensagem(
            LinhasJuntas(variasLinhas ? "Existem animais selecionados que não possuem o manejo \"Retirada\" realizado."
                                      : "O animal selecionado não possui o manejo \"Retirada\" realizado.",
                         variasLinhas ? "Deseja executar a IATF para estes animais mesmo assim?"
                                      : "Deseja executar a IATF para este animal mesmo assim?"),
            TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Sim);
        // Any answer other than Sim stops the operation. After Sim the next check still runs.
        if (resposta != TBotaoMensagem::Sim)
            return false;
    }
    // The early implant follows the insemination, so it needs tmIatf in the set or already on the
    // rows.
    if (manejos.Contem(M::tmImplantePrecoce) && !manejos.Contem(M::tmIatf)
        && !PossuiManejoRegistrado(conexao, {M::tmIatf}, cdLoteAnimais)) {
        ExibeMensagem(LinhasJuntas(
            variasLinhas ? "Os animais selecionados não possuem o manejo \"Iatf\" realizado."
                         : "O animal selecionado não possui o manejo \"Iatf\" realizado.",
            variosManejos ? "Para realizar os manejos selecionados, realize primeiro a iatf neste animal."
                          : "Para realizar o manejo selecionado, realize primeiro a iatf neste animal."));
        return false;
    }
    return true;
}

bool VerificaManejosRealizados(Conexao& conexao, TTipoManejoSet manejos, const QString& cdLoteAnimais)
{
    return VerificaManejosRealizados(conexao, manejos, ExigeListaChaves(cdLoteAnimais));
}

bool PossuiInseminados(Conexao& conexao, int cdLoteItem)
{
    // A set CDREPRODUTORIATF marks a row as inseminated, the same test that CondicaoManejo uses
    // for tmIatf.
    return Contagem(conexao, QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F "
                                   "AND COALESCE(CDREPRODUTORIATF, 0) > 0"),
                    {{QStringLiteral("F"), cdLoteItem}}) > 0;
}

bool PossuiImplantePrecoce(Conexao& conexao, int cdLoteItem)
{
    // Goes by the date on the cow rows, as CondicaoManejo does for tmImplantePrecoce; one row with
    // a date is enough.
    return Contagem(conexao, QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = :F "
                                   "AND DTIMPLANTEPRECOCE IS NOT NULL"),
                    {{QStringLiteral("F"), cdLoteItem}}) > 0;
}

// Derives the phase's display name from what its batch holds up to that phase. Null means that the
// phase does not exist.
std::unique_ptr<TFaseLote> RetornaFaseLote(Conexao& conexao, int cdLoteItem)
{
    QSqlQuery fase = conexao.Consulta(QStringLiteral("SELECT CDLOTE, ORDEM FROM LOTEITEM WHERE CDLOTEITEM = :F"),
                                      {{QStringLiteral("F"), cdLoteItem}});
    if (!fase.next())
        return nullptr;
    const int cdLote = fase.value(0).toInt();
    const int ordem = fase.value(1).toInt();

    // The left joins keep phases without cow rows and batches without a season. COUNT over a
    // column skips NULL, so blank cow rows are not counted as animals, and DISTINCT is needed
    // because the join repeats a phase for each of its cow rows. MAX only lets the two names stand
    // beside the counts without a GROUP BY; each has a single value here.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT COUNT(LA.CDANIMAL), COUNT(LA.CDPARTIDASEMENIATF), COUNT(DISTINCT LI.CDLOTEITEM), "
                       "MAX(L.NOME), MAX(E.NOME) FROM LOTEITEM LI "
                       "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                       "LEFT JOIN ESTACAO E ON E.CDESTACAO = L.CDESTACAO "
                       "LEFT JOIN LOTEANIMAL LA ON LA.CDLOTEITEM = LI.CDLOTEITEM "
                       "WHERE LI.CDLOTE = :CDLOTE AND LI.ORDEM <= :ORDEM"),
        {{QStringLiteral("CDLOTE"), cdLote}, {QStringLiteral("ORDEM"), ordem}});
    if (!q.next())
        return nullptr;
    const int comAnimal = q.value(0).toInt();
    // Insemination is judged here by the semen batch column, not by CDREPRODUTORIATF as in
    // PossuiInseminados.
    const int inseminados = q.value(1).toInt();
    const int fases = q.value(2).toInt();
    auto resultado = std::make_unique<TFaseLote>();
    resultado->CdLote = cdLote;
    resultado->NomeLote = q.value(3).toString();
    resultado->NomeEstacao = q.value(4).toString();

    // Counts the diagnosis headers of the whole batch that have at least one of the three dates.
    // Unlike the phase count above, it is not limited by ORDEM.
    const int cabecalhos = Contagem(conexao, 
        QStringLiteral("SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICO LID JOIN LOTEITEM LI ON LI.CDLOTEITEM = LID.CDLOTEITEM "
                       "WHERE LI.CDLOTE = :CDLOTE AND (LID.DTDIAGNOSTICODGI IS NOT NULL "
                       "OR LID.DTDIAGNOSTICODGII IS NOT NULL OR LID.DTDIAGNOSTICODGIII IS NOT NULL)"),
        {{QStringLiteral("CDLOTE"), cdLote}});
    // In the third phase with two dated headers, 3 > 2 gives IATF3; once there are three, the
    // comparison fails and the name becomes DG3.
    const QString tipo = fases > cabecalhos ? QStringLiteral("IATF") : QStringLiteral("DG");
    // The order of these tests matters. A batch without animals up to this phase is PLS whatever
    // its number of phases; PLC needs animals, no semen batch and a single phase. With a second
    // phase and still no semen batch, the numbered name applies.
    if (comAnimal == 0)
        resultado->NomeFase = QStringLiteral("PLS");
    else if (inseminados == 0 && fases == 1)
        resultado->NomeFase = QStringLiteral("PLC");
    else
        resultado->NomeFase = tipo + QString::number(fases);
    return resultado;
}

TRecDadosLoteItem RetornaLoteItemPorOrdem(Conexao& conexao, const TIatf& iatf, bool proximaFase)
{
    // With Ordem 2, proximaFase true reads ORDEM 3 and false reads ORDEM 2 itself. If two rows
    // share the order, the lower key is taken.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT FIRST 1 CDLOTE, CDLOTEITEM, CDCOMPOSICAORACIAL, CDTIPOANIMAL, CDSITUACAOANIMAL, "
                       "CDPRODUTOIMPLANTE, DTIMPLANTE, DTNASCIMENTO, DTRETIRADA, DTIATF, TIPONASCIMENTO "
                       "FROM LOTEITEM WHERE CDLOTE = :CDLOTE AND ORDEM = :ORDEM ORDER BY CDLOTEITEM"),
        {{QStringLiteral("CDLOTE"), iatf.CdLote}, {QStringLiteral("ORDEM"), iatf.Ordem + (proximaFase ? 1 : 0)}});
    TRecDadosLoteItem r;
    // Past the last phase there is no row, and the record goes back with its initial values.
    if (!q.next())
        return r;
    // The positions follow the SELECT list, so both must change together.
    r.cdLote = q.value(0).toInt();
    r.cdLoteItem = q.value(1).toInt();
    r.cdComposicaoRacial = q.value(2).toInt();
    r.cdTipoAnimal = q.value(3).toInt();
    r.cdSituacaoAnimal = q.value(4).toInt();
    r.cdProdutoImplante = q.value(5).toInt();
    r.DataImplante = q.value(6).toDate();
    r.DataNascimento = q.value(7).toDate();
    r.DataRetirada = q.value(8).toDate();
    r.DataIatf = q.value(9).toDate();
    r.TipoNascimento = q.value(10).toString();
    return r;
}

// Lists the batch's phases in order, each with its cow counts and the totals of three diagnosis
// rounds. Each phase costs several statements of its own, so the time grows with the number of
// phases.
TListaDadosIATFListagem CarregaListagemIATF(Conexao& conexao, int cdLote)
{
    TListaDadosIATFListagem lista;
    QSqlQuery fases = conexao.Consulta(
        QStringLiteral("SELECT CDLOTEITEM, DTIATF, DTLIBERACAOTOUROIATF FROM LOTEITEM WHERE CDLOTE = :CDLOTE "
                       "ORDER BY ORDEM, CDLOTEITEM"),
        {{QStringLiteral("CDLOTE"), cdLote}});
    while (fases.next()) {
        TDadosIATFListagem item;
        item.CdLoteItem = fases.value(0).toInt();
        item.DataIATF = fases.value(1).toDate();
        item.DataLiberacaoTouro = fases.value(2).toDate();
        lista.append(item);
    }
    // The list no longer grows from here on, so the reference to the item and the pointers taken
    // into it below stay valid.
    for (TDadosIATFListagem& item : lista) {
        const QVariantMap p{{QStringLiteral("F"), item.CdLoteItem}};
        // CASE without ELSE gives NULL for the other rows, and COUNT skips those, so the second
        // column counts only inseminated cows. CDANIMAL > 0 leaves out blank rows, and rows marked
        // CADASTRADOPELODG are not part of the phase's own herd here.
        QSqlQuery contagem = conexao.Consulta(
            QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN COALESCE(CDREPRODUTORIATF, 0) > 0 THEN 1 END) "
                           "FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDANIMAL > 0 "
                           "AND COALESCE(CADASTRADOPELODG, 0) = 0"),
            p);
        if (contagem.next()) {
            item.QtdeAnimais = contagem.value(0).toInt();
            item.QtdeMatrizesComIATF = contagem.value(1).toInt();
        }
        // Counts cows whose origin phase belongs to another batch. The inner join drops rows
        // without an origin, and a cow moved between two phases of the same batch does not count.
        item.QtdeMatrizesOriundasOutrosLotes = Contagem(conexao, 
            QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN LOTEITEM ESTA ON ESTA.CDLOTEITEM = LA.CDLOTEITEM "
                           "JOIN LOTEITEM ORIGEM ON ORIGEM.CDLOTEITEM = LA.CDLOTEITEMORIGEM "
                           "WHERE LA.CDLOTEITEM = :F AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 "
                           "AND LA.CDLOTEITEMORIGEM <> LA.CDLOTEITEM AND ORIGEM.CDLOTE <> ESTA.CDLOTE"),
            p);
        // Each entry pairs a round with the item's fields that receive its totals, so one loop
        // serves all three rounds. The pointers must stay in the order the struct declares,
        // because the three counters have the same type and a swap would compile.
        struct Rodada {
            TEnumOrdemDiagnostico ordem;
            QDate* data;
            int* diagnosticadas;
            int* semOrigem;
            int* outrosLotes;
        } rodadas[] = {
            {TEnumOrdemDiagnostico::DG1, &item.DataDGI, &item.QtdeAnimaisDGI, &item.QtdeSemOrigemDGI,
             &item.QtdeOriundoOutrosLotesDGI},
            {TEnumOrdemDiagnostico::DG2, &item.DataDGII, &item.QtdeAnimaisDGII, &item.QtdeSemOrigemDGII,
             &item.QtdeOriundoOutrosLotesDGII},
            {TEnumOrdemDiagnostico::DG3, &item.DataDGIII, &item.QtdeAnimaisDGIII, &item.QtdeSemOrigemDGIII,
             &item.QtdeOriundoOutrosLotesDGIII},
        };
        for (const Rodada& rodada : rodadas) {
            // A round without a dated diagnosis returns null, and the item keeps its initial
            // values for that round.
            if (const std::unique_ptr<TTotalizacaoDG> total = TotalizaDG(conexao, item.CdLoteItem, rodada.ordem)) {
                *rodada.data = total->DataDG;
                *rodada.diagnosticadas = total->QtdeMaztrizesDiagnosticadas;
                *rodada.semOrigem = total->QtdeMatrizesSemOrigem;
                *rodada.outrosLotes = total->QtdeMatrizesOriundasOutrosLotes;
            }
        }
    }
    return lista;
}

// Totals one diagnosis round of a phase, or gives null when no diagnosis of the round has a date.
std::unique_ptr<TTotalizacaoDG> TotalizaDG(Conexao& conexao, int cdLoteItem, TEnumOrdemDiagnostico ordem)
{
    // The stored round number is one above the enum's value. The same two parameters serve the
    // three statements below, so each of them must name both :F and :N.
    const QVariantMap p{{QStringLiteral("F"), cdLoteItem}, {QStringLiteral("N"), static_cast<int>(ordem) + 1}};
    // A diagnosis under the phase's headers that also originates from it counts once (the
    // union keeps one row per diagnosis); each half is found through its phase's index.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT COUNT(*), MIN(DTDIAGNOSTICO) FROM ("
                       "SELECT DA.CDDIAGNOSTICOANIMAL, DA.DTDIAGNOSTICO FROM LOTEITEMDIAGNOSTICO LID "
                       "  JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICO = LID.CDLOTEITEMDIAGNOSTICO "
                       "  JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL "
                       "  WHERE LID.CDLOTEITEM = :F AND DA.NUMERODG = :N "
                       "UNION "
                       "SELECT DA.CDDIAGNOSTICOANIMAL, DA.DTDIAGNOSTICO FROM DIAGNOSTICOANIMAL DA "
                       "  WHERE DA.CDLOTEITEMORIGEM = :F AND DA.NUMERODGORIGINAL = :N)"),
        p);
    // An aggregate returns a row even when it finds nothing, so the missing minimum date is what
    // reveals an empty round.
    if (!q.next() || !q.value(1).toDate().isValid())
        return nullptr;
    const int total = q.value(0).toInt();
    auto resultado = std::make_unique<TTotalizacaoDG>();
    resultado->DataDG = q.value(1).toDate();

    // Takes the diagnoses under this phase's headers that are flagged as having no origin.
    resultado->QtdeMatrizesSemOrigem = Contagem(conexao, 
        QStringLiteral("SELECT COUNT(*) FROM DIAGNOSTICOANIMAL DA "
                       "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA "
                       "ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                       "JOIN LOTEITEMDIAGNOSTICO LID ON LID.CDLOTEITEMDIAGNOSTICO = LIDA.CDLOTEITEMDIAGNOSTICO "
                       "WHERE LID.CDLOTEITEM = :F AND DA.NUMERODG = :N AND DA.ANIMALSEMORIGEM = 1"),
        p);
    // The phase is matched here through the cow row (LA), not through the diagnosis header as
    // above. A diagnosis counts when it carries both an original round number and an origin phase.
    resultado->QtdeMatrizesOriundasOutrosLotes = Contagem(conexao, 
        QStringLiteral("SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICOANIMAL LIDA "
                       "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
                       "JOIN DIAGNOSTICOANIMAL DA ON DA.CDLOTEITEMDIAGNOSTICOANIMAL = LIDA.CDLOTEITEMDIAGNOSTICOANIMAL "
                       "WHERE LA.CDLOTEITEM = :F AND DA.NUMERODGORIGINAL > 0 AND DA.CDLOTEITEMORIGEM > 0 "
                       "AND DA.NUMERODG = :N"),
        p);
    // With 20 diagnoses, 3 without origin and 2 from other batches, 15 remain.
    const int diagnosticadas = total - resultado->QtdeMatrizesSemOrigem - resultado->QtdeMatrizesOriundasOutrosLotes;
    // The last count selects by cow row and can include diagnoses outside the total, so the
    // difference may fall below zero: 2 - 1 - 2 gives -1, which is stored as 0.
    resultado->QtdeMaztrizesDiagnosticadas = diagnosticadas > 0 ? diagnosticadas : 0;
    return resultado;
}

// True means that a conflict was found and shown, so the new date is to be refused. Moving the
// insemination from day 10 to day 15 looks for other phases of the same cows whose implant falls
// on days 10 to 15. Moving it to an earlier day leaves an empty range and returns false.
bool ValidaDataIATFLote(Conexao& conexao, int cdLoteItem, int cdEstacao, const QDate& novaData, const QDate& dataAntiga)
{
    return ConflitoDeDatas(conexao, cdLoteItem, cdEstacao, "DTIMPLANTE", dataAntiga, novaData,
                           "O animal %s foi lançado no lote %s com data do implante anterior a data de iatf "
                           "informada, portanto a data não poderá ser alterada.");
}

// The mirror case, also true on conflict: the limits are swapped because the risk lies in moving
// the implant back. From day 10 to day 4, it looks for inseminations of the same cows in other
// phases on days 4 to 10; a later implant date gives an empty range.
bool ValidaDataImplanteLote(Conexao& conexao, int cdLoteItem, int cdEstacao, const QDate& novaData, const QDate& dataAntiga)
{
    return ConflitoDeDatas(conexao, cdLoteItem, cdEstacao, "DTIATF", novaData, dataAntiga,
                           "O animal %s foi lançado no lote %s com data da iatf posterior a data de implante "
                           "informada, portanto a data não poderá ser alterada.");
}
