/*
 * Answers questions about the reproductive history of one cow: her latest movement, her
 * inseminations, the diagnoses before or after a point, and her insemination count. Most queries
 * sort the candidates and keep the first row, so the ORDER BY clauses carry the rules for ties.
 * The helpers in the unnamed namespace hold the shared column lists and joins and turn a row into
 * a record. RetornaDGAnterior first consults RetornaUltimaInseminacao, and
 * RetornaOrdemMatrizLoteItem hands its count to RetornaOrdemMatrizNaEstacao. A search without a
 * match gives null, a default record, zero, false or an empty string, depending on the return
 * type.
 */
#include "ConsultasHistorico.h"

#include "core/db/Conexao.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

using P = QVariantMap;

// COALESCE makes a NULL flag count as 0; a plain comparison with NULL would silently drop those
// rows. The text relies on the alias LA for LOTEANIMAL in the query it is pasted into.
const QString LinhaPropria = QStringLiteral("COALESCE(LA.CADASTRADOPELODG, 0) = 0");

// Reads a column by name; a column the row lacks reads as NULL.
class Linha {
public:
    // The column names are copied once, but values are read from the query itself, so the query
    // must outlive this object and stand on a row when a getter is called.
    explicit Linha(const QSqlQuery& q) : m_q(q), m_r(q.record()) {}
    QVariant V(const char* coluna) const
    {
        // indexOf answers -1 for an unknown column, which V turns into an empty QVariant; the
        // typed getters then give 0, an empty string or an invalid date.
        const int i = m_r.indexOf(QLatin1String(coluna));
        return i >= 0 ? m_q.value(i) : QVariant();
    }
    int I(const char* coluna) const { return V(coluna).toInt(); }
    double D(const char* coluna) const { return V(coluna).toDouble(); }
    QString S(const char* coluna) const { return V(coluna).toString(); }
    QDate Dt(const char* coluna) const { return V(coluna).toDate(); }
    // Only the value 1 is true; NULL and every other number read as false.
    bool Flag(const char* coluna) const { return V(coluna).toInt() == 1; }

private:
    const QSqlQuery& m_q;
    QSqlRecord m_r;
};

// Expects the aliases LA, LI and L in the query. IatfDaLinha reads these columns by name, so a
// column removed here would not fail there but read as zero or empty.
const QString ColunasIatf = QStringLiteral(
    "LA.CDANIMAL, LA.CDLOTEANIMAL, LA.CDREPRODUTORIATF, LA.CDPARTIDASEMENIATF, LA.CDINSEMINADORIATF, "
    "LA.CDTECNICOIATF, LA.CDSITUACAOANIMAL, LA.CICLICIDADE, LA.SUPLEMENTOP4, LA.SUPLEMENTOGORDURAIATF, "
    "LA.SUPLEMENTOVITAMINICO, LA.DESCONGELADORIATF, LA.VACINAREPRODUTIVAIATF, LA.TEMPERATURARETALIATF, "
    "LA.OBSERVACAO, LA.STATUSIMPLANTERETIRADA, LA.CDLOTEITEM, L.NOME AS NOMELOTE, LI.CDLOTE, LI.ORDEM AS FASE, "
    "LA.DTIMPLANTEPRECOCE, LA.USOIMPLANTEPRECOCE, LI.CDMODELOIMPLANTEPRECOCE, LI.CDRESPONSAVELIMPLANTEPRECOCE ");

// Fills the record from a query already positioned on a row. DataIA, Escore and Ordem are not set
// here, as ColunasIatf does not select them; RetornaUltimaInseminacao does set them.
std::unique_ptr<TIatf> IatfDaLinha(const QSqlQuery& q, bool comImplantePrecoce)
{
    const Linha l(q);
    auto iatf = std::make_unique<TIatf>();
    iatf->CdAnimal = l.I("CDANIMAL");
    iatf->CdLoteAnimal = l.I("CDLOTEANIMAL");
    iatf->CdReprodutor = l.I("CDREPRODUTORIATF");
    iatf->CdPartidaSemen = l.I("CDPARTIDASEMENIATF");
    iatf->CdInseminador = l.I("CDINSEMINADORIATF");
    iatf->CdTecnico = l.I("CDTECNICOIATF");
    iatf->CdSituacao = l.I("CDSITUACAOANIMAL");
    iatf->Ciclicidade = l.S("CICLICIDADE");
    iatf->SuplementoP4 = l.Flag("SUPLEMENTOP4");
    iatf->SuplementoGordura = l.Flag("SUPLEMENTOGORDURAIATF");
    iatf->SuplementoVitaminico = l.Flag("SUPLEMENTOVITAMINICO");
    iatf->Descongelador = l.Flag("DESCONGELADORIATF");
    iatf->VacinaReprodutiva = l.Flag("VACINAREPRODUTIVAIATF");
    iatf->TemperaturaRetal = l.D("TEMPERATURARETALIATF");
    iatf->Obs = l.S("OBSERVACAO");
    iatf->StatusImplante = l.S("STATUSIMPLANTERETIRADA");
    iatf->CdLoteItem = l.I("CDLOTEITEM");
    iatf->NomeLote = l.S("NOMELOTE");
    iatf->CdLote = l.I("CDLOTE");
    iatf->Fase = l.I("FASE");
    // The four early-implant fields go together: without a valid date, the model and responsible
    // codes of the phase are not copied, because they belong to the phase and say nothing about
    // this cow.
    if (comImplantePrecoce && l.Dt("DTIMPLANTEPRECOCE").isValid()) {
        iatf->CdModeloImplantePrecoce = l.I("CDMODELOIMPLANTEPRECOCE");
        iatf->CdResponsavelImplantePrecoce = l.I("CDRESPONSAVELIMPLANTEPRECOCE");
        iatf->DataImplantePrecoce = l.Dt("DTIMPLANTEPRECOCE");
        iatf->UsoImplantePrecoce = l.S("USOIMPLANTEPRECOCE");
    }
    return iatf;
}

// The joins from a diagnosis to the cow row that holds it, its phase and its batch.
const QString JuncoesDiagnostico = QStringLiteral(
    "FROM DIAGNOSTICOANIMAL DA "
    "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
    "JOIN LOTEITEMDIAGNOSTICO LID ON LID.CDLOTEITEMDIAGNOSTICO = LIDA.CDLOTEITEMDIAGNOSTICO "
    "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
    "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
    "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE ");

// FIRST 1 is part of the list, so each query built on it needs its own ORDER BY to decide which
// diagnosis is kept.
const QString ColunasDiagnostico = QStringLiteral(
    "SELECT FIRST 1 DA.CDDIAGNOSTICO, DA.DTDIAGNOSTICO, DA.ESCOREATUAL, DA.CDDIAGNOSTICOANIMAL, DA.DIASGESTACAO, "
    "LA.CDLOTEITEM, LI.CDLOTE, DA.ORIGEMPRENHEZ, DA.CDLOTEITEMDIAGNOSTICOANIMAL, DA.NUMERODG, "
    "DA.DIAGNOSTICOSEMCONFIRMACAO ");

// The diagnosis of a row of ColunasDiagnostico; without `comFase` its phase (CdLoteItem,
// CdLote, NumeroDG) is left at 0, as the next diagnosis has always been answered.
TRecDiagnostico DiagnosticoDaLinha(const Linha& l, bool comFase)
{
    TRecDiagnostico r;
    r.CdDiagnostico = l.I("CDDIAGNOSTICO");
    r.DtDiagnostico = l.Dt("DTDIAGNOSTICO");
    r.EscoreAtual = l.D("ESCOREATUAL");
    r.CdDiagnosticoAnimal = l.I("CDDIAGNOSTICOANIMAL");
    r.DiasGestacao = l.I("DIASGESTACAO");
    if (comFase) {
        r.CdLoteItem = l.I("CDLOTEITEM");
        r.CdLote = l.I("CDLOTE");
        r.NumeroDG = l.I("NUMERODG");
    }
    r.OrigemPrenhez = l.I("ORIGEMPRENHEZ");
    r.CdLoteItemDiagnosticoAnimal = l.I("CDLOTEITEMDIAGNOSTICOANIMAL");
    r.DiagnosticoSemConfirmacao = l.Flag("DIAGNOSTICOSEMCONFIRMACAO");
    return r;
}

} // namespace

// Merges three sources into one list of the cow's movements in the season up to and including the
// date, then keeps the newest.
std::unique_ptr<TDadoMovimento> RetornaUltimoMovimento(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& data)
{
    // The column names of the first SELECT apply to the whole union, so the branches must keep the
    // same column order. ORDEM settles equal dates: with an IATF and a DG both on 10 March, the
    // IATF (1) wins over the DG (3). CHAVE then prefers the highest key within one source. The
    // LinhaPropria condition restricts the IATF branch only.
    const QString sql = QStringLiteral(
        "SELECT FIRST 1 M.DATA, M.CDANIMAL, M.ESCORE, M.TIPO, M.OBS FROM ("
        " SELECT LI.DTIATF AS DATA, LA.CDANIMAL, LA.ESCORE, 'IATF' AS TIPO, 1 AS ORDEM, LA.OBSERVACAO AS OBS,"
        "  LA.CDLOTEANIMAL AS CHAVE"
        " FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE"
        " WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO AND LI.DTIATF <= :DATA AND %1"
        " UNION ALL"
        " SELECT IA.DTIA, IA.CDANIMAL, IA.ESCORE, 'IAC', 2, IA.OBS, IA.CDIACONVENCIONAL"
        " FROM IACONVENCIONAL IA JOIN ESTACAO E ON E.CDESTACAO = IA.CDESTACAO"
        " WHERE IA.CDANIMAL = :CDANIMAL AND IA.CDESTACAO = :CDESTACAO AND IA.DTIA <= :DATA"
        " UNION ALL"
        " SELECT DA.DTDIAGNOSTICO, LA.CDANIMAL, DA.ESCOREATUAL, 'DG', 3, DA.OBSERVACAO, DA.CDDIAGNOSTICOANIMAL"
        " FROM DIAGNOSTICOANIMAL DA"
        " JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL"
        " JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL"
        " JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE"
        " WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO AND DA.DTDIAGNOSTICO <= :DATA"
        ") M ORDER BY M.DATA DESC, M.ORDEM ASC, M.CHAVE DESC").arg(LinhaPropria);
    QSqlQuery q = conexao.Consulta(
        sql, {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao},
              {QStringLiteral("DATA"), data}});
    if (!q.next())
        return nullptr;
    auto movimento = std::make_unique<TDadoMovimento>();
    movimento->DataMovimento = q.value(0).toDate();
    movimento->CdAnimal = q.value(1).toInt();
    movimento->Escore = q.value(2).toDouble();
    // The type literals differ in length, and a union may pad the shorter ones with blanks;
    // without trimming, "IAC " would match neither comparison and end up as a diagnosis.
    const QString tipo = q.value(3).toString().trimmed();
    movimento->TipoMovimento = tipo == QLatin1String("IATF") ? TEnumTipoMovReprodutivo::movIatf
                               : tipo == QLatin1String("IAC") ? TEnumTipoMovReprodutivo::movIaConvencional
                                                              : TEnumTipoMovReprodutivo::movDiagnostico;
    movimento->Observacao = q.value(4).toString();
    return movimento;
}

// Finds the cow's newest row in the season that has a bull and fewer than maiorQtdeDG linked
// diagnosis rows. With maiorQtdeDG 1 only a row without links qualifies; with 2, a row with one
// link does too; with 0, none can.
std::unique_ptr<TIatf> RetornaUltimaIatfAnimal(Conexao& conexao, int cdAnimal, int cdEstacao, int maiorQtdeDG, const QDate& data,
                                               int cdLoteItem)
{
    QString sql = QStringLiteral("SELECT FIRST 1 ") + ColunasIatf + QStringLiteral(
        "FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
        "WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO AND LA.CDREPRODUTORIATF > 0 AND ")
        + LinhaPropria
        + QStringLiteral(" AND (SELECT COUNT(*) FROM LOTEITEMDIAGNOSTICOANIMAL X "
                         "WHERE X.CDLOTEANIMAL = LA.CDLOTEANIMAL) < :MAIORQTDEDG");
    // CDLOTEITEM is bound from the start because the ORDER BY added last uses it; it does not
    // filter.
    P parametros{{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao},
                 {QStringLiteral("MAIORQTDEDG"), maiorQtdeDG}, {QStringLiteral("CDLOTEITEM"), cdLoteItem}};
    // An invalid date means no upper limit, so later phases are considered as well.
    if (data.isValid()) {
        sql += QStringLiteral(" AND LI.DTIATF <= :DATA");
        parametros.insert(QStringLiteral("DATA"), data);
    }
    // The given phase only breaks ties on the date: a row of another phase with a later DTIATF
    // still comes first. If neither date nor phase decides, the highest row key does.
    sql += QStringLiteral(" ORDER BY LI.DTIATF DESC, CASE WHEN LA.CDLOTEITEM = :CDLOTEITEM THEN 0 ELSE 1 END, "
                          "LA.CDLOTEANIMAL DESC");
    QSqlQuery q = conexao.Consulta(sql, parametros);
    if (!q.next())
        return nullptr;
    // Passing false leaves the early-implant fields unset even when the row has such a date;
    // RetornaIatfAnimal passes true.
    return IatfDaLinha(q, false);
}

// Looks up the cow's row in one given phase, whether or not it has a bull and whatever its
// CADASTRADOPELODG flag. If the cow appears twice in the phase, the lowest key is used.
std::unique_ptr<TIatf> RetornaIatfAnimal(Conexao& conexao, int cdLoteItem, int cdAnimal)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT FIRST 1 ") + ColunasIatf
            + QStringLiteral("FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                             "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                             "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND LA.CDANIMAL = :CDANIMAL "
                             "ORDER BY LA.CDLOTEANIMAL"),
        {{QStringLiteral("CDLOTEITEM"), cdLoteItem}, {QStringLiteral("CDANIMAL"), cdAnimal}});
    if (!q.next())
        return nullptr;
    return IatfDaLinha(q, true);
}

// The choice of the insemination is made by the stored procedure; this method only passes the
// arguments and maps the answer. The placeholders stand in the order the procedure expects its
// parameters, so they must not be rearranged.
std::unique_ptr<TIatf> RetornaUltimaInseminacao(Conexao& conexao, int cdEstacao, int cdAnimal, int cdLoteItemPreferido,
                                                const QDate& data)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT * FROM SP_ULTIMA_INSEMINACAO(:CDANIMAL, :CDESTACAO, :DATA, :CDLOTEITEM)"),
        {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao},
         {QStringLiteral("DATA"), data}, {QStringLiteral("CDLOTEITEM"), cdLoteItemPreferido}});
    if (!q.next())
        return nullptr;
    const Linha l(q);
    // Both keys must be NULL for the row to count as empty; a row with only one of them is still
    // mapped.
    if (l.V("CDLOTEITEM").isNull() && l.V("CDLOTEANIMAL").isNull())
        return nullptr;   // a procedure that answers one empty row found nothing
    auto iatf = std::make_unique<TIatf>();
    iatf->CdLoteItem = l.I("CDLOTEITEM");
    iatf->CdLote = l.I("CDLOTE");
    iatf->CdReprodutor = l.I("CDREPRODUTORIATF");
    iatf->CdPartidaSemen = l.I("CDPARTIDASEMENIATF");
    iatf->CdInseminador = l.I("CDINSEMINADORIATF");
    iatf->CdTecnico = l.I("CDTECNICOIATF");
    iatf->TemperaturaRetal = l.D("TEMPERATURARETALIATF");
    iatf->DataIA = l.Dt("DTIATF");
    iatf->Escore = l.D("ESCORE");
    iatf->Ordem = l.I("ORDEM");
    if (l.Dt("DTIMPLANTEPRECOCE").isValid()) {
        iatf->DataImplantePrecoce = l.Dt("DTIMPLANTEPRECOCE");
        iatf->CdModeloImplantePrecoce = l.I("CDMODELOIMPLANTEPRECOCE");
        iatf->CdResponsavelImplantePrecoce = l.I("CDRESPONSAVELIMPLANTEPRECOCE");
        iatf->UsoImplantePrecoce = l.S("USOIMPLANTEPRECOCE");
    }
    return iatf;
}

// Searches the window after dataInferior up to and including dataReferencia. With 1 March and 10
// March, an insemination on 1 March is left out and one on 10 March is accepted.
std::unique_ptr<TIaConvencional> RetornaIAConvencional(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& dataReferencia,
                                                       const QDate& dataInferior)
{
    QString sql = QStringLiteral("SELECT FIRST 1 IA.* FROM IACONVENCIONAL IA WHERE IA.CDANIMAL = :CDANIMAL "
                                 "AND IA.CDESTACAO = :CDESTACAO AND IA.DTIA <= :REFERENCIA");
    P parametros{{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao},
                 {QStringLiteral("REFERENCIA"), dataReferencia}};
    // Without a valid lower date the window is open towards the past, limited only by the season.
    if (dataInferior.isValid()) {
        sql += QStringLiteral(" AND IA.DTIA > :INFERIOR");
        parametros.insert(QStringLiteral("INFERIOR"), dataInferior);
    }
    // HORA plays no part in the order: of two inseminations on the same day, the one with the
    // higher key is returned.
    sql += QStringLiteral(" ORDER BY IA.DTIA DESC, IA.CDIACONVENCIONAL DESC");
    QSqlQuery q = conexao.Consulta(sql, parametros);
    if (!q.next())
        return nullptr;
    const Linha l(q);
    auto ia = std::make_unique<TIaConvencional>();
    ia->CdIAConvencional = l.I("CDIACONVENCIONAL");
    ia->CdAnimal = l.I("CDANIMAL");
    ia->CdTecnico = l.I("CDTECNICO");
    ia->CdInseminador = l.I("CDINSEMINADOR");
    ia->CdReprodutor = l.I("CDREPRODUTOR");
    ia->CdPartidaSemen = l.I("CDPARTIDASEMEN");
    ia->CdEstacao = l.I("CDESTACAO");
    ia->TemperaturaRetal = l.D("TEMPERATURARETAL");
    ia->Escore = l.D("ESCORE");
    ia->Hora = l.S("HORA");
    ia->Obs = l.S("OBS");
    ia->DataIA = l.Dt("DTIA");
    return ia;
}

// Returns the newest diagnosis strictly before the date. Season, date and link key each narrow the
// search only when given, so 0 or an invalid date lifts that limit.
TRecDiagnostico RetornaDGAnterior(Conexao& conexao, int cdAnimal, int cdEstacao, int maiorCdLoteItemDiagnosticoAnimal,
                                  const QDate& data, int cdLoteItem)
{
    // A diagnosis that lies before the cow's last insemination is not the previous one:
    // with season, cow, date and phase, one that belongs to that insemination must exist.
    if (cdEstacao >= 1 && cdAnimal > 0 && data.isValid() && cdLoteItem > 0) {
        // When no insemination is found, the check is skipped and the general search below decides
        // alone.
        if (const std::unique_ptr<TIatf> ultima = RetornaUltimaInseminacao(conexao, cdEstacao, cdAnimal, cdLoteItem, data)) {
            // A diagnosis belongs to the insemination when either its origin phase or the phase of
            // its cow row matches. Say the last insemination is in phase 7 on 10 March and the
            // date is 20 March: if the only diagnosis is from 5 March in phase 6, nothing matches
            // and the answer is the default record.
            const bool pertence = conexao.Consulta(
                QStringLiteral("SELECT FIRST 1 1 ") + JuncoesDiagnostico
                    + QStringLiteral("WHERE LA.CDANIMAL = :CDANIMAL AND DA.DTDIAGNOSTICO < :DATA "
                                     "AND (DA.CDLOTEITEMORIGEM = :FASE OR LA.CDLOTEITEM = :FASE)"),
                {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("DATA"), data},
                 {QStringLiteral("FASE"), ultima->CdLoteItem}}).next();
            if (!pertence)
                return {};
        }
    }

    QString sql = ColunasDiagnostico + JuncoesDiagnostico + QStringLiteral("WHERE LA.CDANIMAL = :CDANIMAL");
    P parametros{{QStringLiteral("CDANIMAL"), cdAnimal}};
    if (cdEstacao >= 1) {
        sql += QStringLiteral(" AND L.CDESTACAO = :CDESTACAO");
        parametros.insert(QStringLiteral("CDESTACAO"), cdEstacao);
    }
    if (data.isValid()) {
        sql += QStringLiteral(" AND DA.DTDIAGNOSTICO < :DATA");
        parametros.insert(QStringLiteral("DATA"), data);
    }
    // The limit is on the link key, not on the diagnosis key, and is exclusive, so passing the
    // link of the current diagnosis leaves that one out.
    if (maiorCdLoteItemDiagnosticoAnimal > 0) {
        sql += QStringLiteral(" AND LIDA.CDLOTEITEMDIAGNOSTICOANIMAL < :MAIORLINK");
        parametros.insert(QStringLiteral("MAIORLINK"), maiorCdLoteItemDiagnosticoAnimal);
    }
    // The diagnosis key settles two diagnoses on the same day in favour of the later key.
    sql += QStringLiteral(" ORDER BY DA.DTDIAGNOSTICO DESC, DA.CDDIAGNOSTICOANIMAL DESC");
    QSqlQuery q = conexao.Consulta(sql, parametros);
    return q.next() ? DiagnosticoDaLinha(Linha(q), true) : TRecDiagnostico();
}

// The mirror of RetornaDGAnterior: it sorts ascending and takes the earliest match. Here the
// season is always part of the filter, so 0 does not mean every season.
TRecDiagnostico RetornaProximoDG(Conexao& conexao, int cdAnimal, int cdEstacao, int menorCdDiagnosticoAnimal, const QDate& data)
{
    QString sql = ColunasDiagnostico + JuncoesDiagnostico
                  + QStringLiteral("WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO");
    P parametros{{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao}};
    // When both limits are given, both must hold: a diagnosis on a later day but with a key not
    // above menorCdDiagnosticoAnimal is passed over, and so is one on the same day with a higher
    // key.
    if (data.isValid()) {
        sql += QStringLiteral(" AND DA.DTDIAGNOSTICO > :DATA");
        parametros.insert(QStringLiteral("DATA"), data);
    }
    if (menorCdDiagnosticoAnimal > 0) {
        sql += QStringLiteral(" AND DA.CDDIAGNOSTICOANIMAL > :MENOR");
        parametros.insert(QStringLiteral("MENOR"), menorCdDiagnosticoAnimal);
    }
    sql += QStringLiteral(" ORDER BY DA.DTDIAGNOSTICO ASC, DA.CDDIAGNOSTICOANIMAL ASC");
    QSqlQuery q = conexao.Consulta(sql, parametros);
    return q.next() ? DiagnosticoDaLinha(Linha(q), false) : TRecDiagnostico();
}

// Gives the highest diagnosis number the cow has reached for a phase, or 0 when she has none.
int RetornaUltimoNumeroDG(Conexao& conexao, int cdAnimal, int cdLoteItemOrigem)
{
    // The two maxima cover two ways of belonging to the phase: by origin, where NUMERODGORIGINAL
    // counts, and by the cow row itself, where NUMERODG counts. A CASE without a match yields
    // NULL, which MAX ignores.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT MAX(CASE WHEN DA.CDLOTEITEMORIGEM = :FASE THEN DA.NUMERODGORIGINAL END), "
                       "MAX(CASE WHEN LA.CDLOTEITEM = :FASE THEN DA.NUMERODG END) ")
            + JuncoesDiagnostico + QStringLiteral("WHERE LA.CDANIMAL = :CDANIMAL"),
        {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("FASE"), cdLoteItemOrigem}});
    if (!q.next())
        return 0;
    // A NULL maximum converts to 0, so one side is enough: with 2 by origin and NULL by row, the
    // result is 2.
    return std::max({0, q.value(0).toInt(), q.value(1).toInt()});
}

// Looks for a diagnosis on exactly this day, in whatever season or phase it was recorded.
bool PossuiDGNaData(Conexao& conexao, int cdAnimal, const QDate& data)
{
    return conexao
        .Consulta(QStringLiteral("SELECT FIRST 1 1 FROM DIAGNOSTICOANIMAL DA "
                                 "JOIN LOTEITEMDIAGNOSTICOANIMAL LIDA "
                                 "ON LIDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
                                 "JOIN LOTEANIMAL LA ON LA.CDLOTEANIMAL = LIDA.CDLOTEANIMAL "
                                 "WHERE LA.CDANIMAL = :CDANIMAL AND DA.DTDIAGNOSTICO = :DATA"),
                  {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("DATA"), data}})
        .next();
}

// Counts the cow's rows with a bull in the season whose phase date lies strictly before the given
// date. Rows excluded by LinhaPropria do not count.
QString RetornaOrdemMatrizNaEstacao(Conexao& conexao, int cdAnimal, int cdEstacao, const QDate& dataIatf)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                       "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                       "WHERE LA.CDANIMAL = :CDANIMAL AND L.CDESTACAO = :CDESTACAO AND LA.CDREPRODUTORIATF > 0 "
                       "AND LI.DTIATF < :DATA AND ")
            + LinhaPropria,
        {{QStringLiteral("CDANIMAL"), cdAnimal}, {QStringLiteral("CDESTACAO"), cdEstacao},
         {QStringLiteral("DATA"), dataIatf}});
    const int quantidade = q.next() ? q.value(0).toInt() : 0;
    // Zero becomes an empty string rather than "0"; with two earlier inseminations the text is
    // "2".
    return quantidade > 0 ? QString::number(quantidade) : QString();
}

// Gives the same count as RetornaOrdemMatrizNaEstacao, but up to and including the day of the
// phase.
QString RetornaOrdemMatrizLoteItem(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteItem)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT DTIATF FROM LOTEITEM WHERE CDLOTEITEM = :CDLOTEITEM"),
        {{QStringLiteral("CDLOTEITEM"), cdLoteItem}});
    if (!q.next())
        return QString();
    const QDate data = q.value(0).toDate();
    // A phase without an insemination date gives the same empty string as a missing phase or a
    // count of zero, so the caller cannot tell them apart.
    if (!data.isValid())
        return QString();
    // The count uses a strict comparison, so one day is added to include the phase's own day. For
    // a phase on 10 March the limit is 11 March, and rows dated 1 February and 10 March give "2".
    return RetornaOrdemMatrizNaEstacao(conexao, cdAnimal, cdEstacao, data.addDays(1));
}
