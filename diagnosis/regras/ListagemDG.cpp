/*
 * Loads what the diagnosis grid needs for one phase and round: the batch and phase data, the
 * header, the pick lists and one row per record of SP_LISTAGEM_DG. Carrega runs the steps in a
 * fixed order, because the row query takes its batch and season codes from the first step and its
 * date from the header. Once the rows are in memory, MarcaRefugos completes them with the cull
 * mark, read by separate queries over their keys. Database errors are thrown, so a caller gets a
 * whole listing or none.
 */
#include "ListagemDG.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/ListaChaves.h"
#include "core/mensagens/Traducoes.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ListagemDG {

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// Walks every row of an open query; a fetch that fails before the last row throws, so that
// a part of the rows is never taken for all of them.
template <class F>
void PercorreLinhas(QSqlQuery& q, const QString& comando, F&& porLinha)
{
    // next() answers false both at the end of the rows and on a failed fetch; only lastError()
    // tells the two apart, which is why it is looked at after the loop.
    while (q.next())
        porLinha(q);
    if (q.lastError().isValid())
        throw Conexao::CriaErro(q.lastError(), comando);
}

// A null and a value that is not a number both give nullopt, which keeps a stored 0 distinct from
// "not filled in".
std::optional<int> Inteiro(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Same rule as Inteiro, for values with decimals: a stored 0.0 is a value, a null is none.
std::optional<double> Decimal(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The columns of the listing by name, found once per query.
class ColunasListagem {
public:
    // Keeps its own copy of the record, so names can be looked up without touching the query.
    explicit ColunasListagem(const QSqlRecord& registro) : m_registro(registro) {}
    int operator()(const char* nome)
    {
        // indexOf answers -1 for an unknown name. Reading at -1 would give an invalid value that
        // passes for 0 or empty text in every row, so a missing column stops the load instead.
        const int i = m_registro.indexOf(QLatin1String(nome));
        if (i < 0)
            throw ExcecaoSistema(QStringLiteral("SP_LISTAGEM_DG has no column %1").arg(QLatin1String(nome)));
        return i;
    }

private:
    QSqlRecord m_registro;
};

// The cull mark of each row: with a diagnosis date, the cow's latest protocol row (not
// one the diagnosis screen created) with an insemination date before it; without one, the
// row's own cow row.
void MarcaRefugos(Conexao& c, QList<TLinhaDG>& linhas)
{
    // Each row puts its key in at most one list: the cow row's key when there is no diagnosis
    // date, the animal's key when there is one. A row whose key is 0 goes in neither and ends up
    // unmarked.
    TListaChaves semData, animais;
    for (const TLinhaDG& l : linhas) {
        if (!l.DtDiagnostico.isValid()) {
            if (l.CdLoteAnimal > 0)
                semData.append(l.CdLoteAnimal);
        } else if (l.CdAnimal > 0) {
            animais.append(l.CdAnimal);
        }
    }
    QHash<int, bool> refugoLinha;
    // %CHAVES% marks where the keys of each group go, so a long listing is not sent as one huge IN
    // list.
    const QString porLinha = S("SELECT LA.CDLOTEANIMAL, LA.VACAREFUGO FROM LOTEANIMAL LA "
                               "WHERE LA.CDLOTEANIMAL IN (%CHAVES%)");
    ExecutaPorGrupoDeChaves(c, porLinha, semData, [&](QSqlQuery& q) {
        // A null mark reads as 0 and so counts as not culled.
        PercorreLinhas(q, porLinha, [&](QSqlQuery& r) { refugoLinha.insert(r.value(0).toInt(), r.value(1).toInt() == 1); });
        return true;
    });
    // Per cow, her protocol rows from the latest insemination date down.
    struct TProtocolo {
        QDate DtIatf;
        bool Refugo;
    };
    QHash<int, QList<TProtocolo>> protocolos;
    // The order does the choosing: dates run from newest to oldest within a cow, and on equal
    // dates the highest CDLOTEANIMAL comes first. The loop at the end takes the first row that
    // fits, so changing this ORDER BY changes the marks. A null CADASTRADOPELODG counts as 0 and
    // keeps the row in.
    const QString porAnimal = S("SELECT LA.CDANIMAL, LI.DTIATF, LA.VACAREFUGO FROM LOTEANIMAL LA "
                                "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                "WHERE LA.CDANIMAL IN (%CHAVES%) AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 "
                                "AND LI.DTIATF IS NOT NULL "
                                "ORDER BY LA.CDANIMAL, LI.DTIATF DESC, LA.CDLOTEANIMAL DESC");
    ExecutaPorGrupoDeChaves(c, porAnimal, animais, [&](QSqlQuery& q) {
        PercorreLinhas(q, porAnimal, [&](QSqlQuery& r) {
            // Appending keeps the order of the query, on which the search below depends.
            protocolos[r.value(0).toInt()].append({r.value(1).toDate(), r.value(2).toInt() == 1});
        });
        return true;
    });
    for (TLinhaDG& l : linhas) {
        if (!l.DtDiagnostico.isValid()) {
            // A cow row that was not returned gives false.
            l.EhRefugo = refugoLinha.value(l.CdLoteAnimal, false);
            continue;
        }
        l.EhRefugo = false;
        // Takes the first protocol strictly before the diagnosis. With inseminations on 10 March
        // and 20 January and a diagnosis on 15 February, March is passed over and January's mark
        // is used. One on the very day of the diagnosis does not count, and with none before it
        // the mark stays false.
        for (const TProtocolo& p : protocolos.value(l.CdAnimal))
            if (p.DtIatf < l.DtDiagnostico) {
                l.EhRefugo = p.Refugo;
                break;
            }
    }
}

} // namespace

// The name goes into the SQL text of CarregaCabecalho, so it must come from this fixed set. Values
// other than DG1 and DG2 fall to the third round's column.
QString ColunaDataRodada(TEnumOrdemDiagnostico rodada)
{
    switch (rodada) {
    case TEnumOrdemDiagnostico::DG1:
        return S("DTDIAGNOSTICODGI");
    case TEnumOrdemDiagnostico::DG2:
        return S("DTDIAGNOSTICODGII");
    default:
        return S("DTDIAGNOSTICODGIII");
    }
}

QString ComandoListagem()
{
    // The parameter names must match those bound in CarregaLinhas.
    return S("SELECT * FROM SP_LISTAGEM_DG(:NUMERODG, :CDESTACAO, :CDLOTE, :CDLOTEITEM, :DTDIAGNOSTICO_CABECALHO)");
}

TDadosLoteDG CarregaDadosLote(Conexao& c, int cdLoteItem)
{
    // The sector is joined with LEFT JOIN, so a batch without one is still found and gets CdSetor
    // 0. Batch and season are required: without them the phase gives no row.
    const QString comando =
        S("SELECT L.CDLOTE, LI.CDLOTEITEM, LI.DTIATF, LI.DTLIBERACAOTOUROIATF, L.NOME, S.CDSETOR, E.CDESTACAO, LI.ORDEM "
          "FROM LOTE L JOIN LOTEITEM LI ON LI.CDLOTE = L.CDLOTE JOIN ESTACAO E ON E.CDESTACAO = L.CDESTACAO "
          "LEFT JOIN SETOR S ON S.CDSETOR = L.CDSETOR WHERE LI.CDLOTEITEM = :CDLOTEITEM");
    QSqlQuery q = c.Consulta(comando, {{S("CDLOTEITEM"), cdLoteItem}});
    if (!q.next()) {
        // No row can mean a failed fetch or a phase that is gone. The driver's error is checked
        // first, so that the user is not told the phase was removed when the read failed.
        if (q.lastError().isValid())
            throw Conexao::CriaErro(q.lastError(), comando);
        throw ErroParaUsuario(RetornaMensagem(S("A fase informada não existe mais.")));
    }
    TDadosLoteDG d;
    // The values are read by position and follow the order of the SELECT list above; the two must
    // change together.
    d.CdLote = q.value(0).toInt();
    d.CdLoteItem = q.value(1).toInt();
    d.DtIatf = q.value(2).toDate();
    d.DtLiberacaoTouroIatf = q.value(3).toDate();
    d.NomeLote = q.value(4).toString();
    d.CdSetor = q.value(5).toInt();
    d.CdEstacao = q.value(6).toInt();
    d.Ordem = q.value(7).toInt();
    return d;
}

// Answers with Existe set when either source gives a row. Gravado tells them apart: true for a
// saved header, false when the date was only inferred from diagnoses of the animals.
TCabecalhoDG CarregaCabecalho(Conexao& c, int cdLoteItem, TEnumOrdemDiagnostico rodada)
{
    // The saved header first; then, when it does not carry the round, the dates of the
    // diagnoses made elsewhere for this phase and round. The order is fixed: the first
    // row is the header.
    const QString coluna = ColunaDataRodada(rodada);
    // A saved header counts when it has this round's date, or when the phase has no diagnosis of
    // the round at all. If diagnoses exist but no header has the date, the second half answers
    // instead, with the highest header key of the phase (0 if none) and 'N'. For diagnoses on 5
    // and 8 May, the row used is that of 5 May, since dates sort upwards and nulls go last.
    const QString comando =
        QStringLiteral(
            "SELECT H.CDLOTEITEMDIAGNOSTICO, H.DTDIAGNOSTICO, H.CABECALHODIANOSTICOGRAVADO FROM ("
            "SELECT LD.CDLOTEITEMDIAGNOSTICO, LD.%1 AS DTDIAGNOSTICO, 'S' AS CABECALHODIANOSTICOGRAVADO, 0 AS PARTE "
            "FROM LOTEITEMDIAGNOSTICO LD WHERE LD.CDLOTEITEM = :CDLOTEITEM AND ((NOT LD.%1 IS NULL) OR "
            "(NOT EXISTS (SELECT 1 FROM DIAGNOSTICOANIMAL DA WHERE DA.CDLOTEITEMORIGEM = LD.CDLOTEITEM "
            "AND DA.NUMERODGORIGINAL = :NUMERODG))) "
            "UNION ALL "
            "SELECT (SELECT COALESCE(MAX(LD2.CDLOTEITEMDIAGNOSTICO), 0) FROM LOTEITEMDIAGNOSTICO LD2 "
            "WHERE LD2.CDLOTEITEM = :CDLOTEITEM), DA.DTDIAGNOSTICO, 'N', 1 "
            "FROM DIAGNOSTICOANIMAL DA INNER JOIN LOTEITEMDIAGNOSTICOANIMAL LDA "
            "ON LDA.CDLOTEITEMDIAGNOSTICOANIMAL = DA.CDLOTEITEMDIAGNOSTICOANIMAL "
            "WHERE DA.CDLOTEITEMORIGEM = :CDLOTEITEM AND DA.NUMERODGORIGINAL = :NUMERODG "
            "AND NOT EXISTS (SELECT 1 FROM LOTEITEMDIAGNOSTICO LD2 WHERE LD2.CDLOTEITEM = :CDLOTEITEM "
            "AND NOT LD2.%1 IS NULL)"
            ") H ORDER BY H.PARTE, H.DTDIAGNOSTICO NULLS LAST, H.CDLOTEITEMDIAGNOSTICO")
            .arg(coluna);
    // The database numbers the rounds one above the enum's value, so a value of 0 is sent as 1;
    // CarregaLinhas does the same.
    QSqlQuery q = c.Consulta(comando, {{S("CDLOTEITEM"), cdLoteItem}, {S("NUMERODG"), int(rodada) + 1}});
    TCabecalhoDG cabecalho;
    // Only the first row is read, so the ORDER BY decides which header is used.
    if (q.next()) {
        cabecalho.Existe = true;
        cabecalho.CdLoteItemDiagnostico = q.value(0).toInt();
        cabecalho.DtDiagnostico = q.value(1).toDate();
        // A CHAR literal comes back padded to the width of its character set.
        cabecalho.Gravado = q.value(2).toString().trimmed() != QLatin1String("N");
    } else if (q.lastError().isValid()) {
        throw Conexao::CriaErro(q.lastError(), comando);
    }
    return cabecalho;
}

TListasDG CarregaListas(Conexao& c)
{
    TListasDG listas;
    // Expects the code in the first column and the name in the second, the shape of both queries
    // below.
    const auto carrega = [&c](const QString& comando, QList<QPair<int, QString>>& lista) {
        QSqlQuery q = c.Consulta(comando);
        PercorreLinhas(q, comando, [&](QSqlQuery& r) { lista.append({r.value(0).toInt(), r.value(1).toString()}); });
    };
    carrega(S("SELECT CDDIAGNOSTICO, NOME FROM DIAGNOSTICO ORDER BY CDDIAGNOSTICO"), listas.Diagnosticos);
    // EXISTS rather than a join keeps a person with several matching profile rows from being
    // listed twice. Names sort without regard to case, and the key settles equal names so that the
    // order is stable.
    carrega(S("SELECT P.CDPESSOA, P.NOME FROM PESSOA P WHERE EXISTS (SELECT 1 FROM PESSOAPERFIL F "
              "WHERE F.CDPESSOA = P.CDPESSOA AND F.CDPERFIL = 2) ORDER BY UPPER(P.NOME), P.CDPESSOA"),
            listas.Responsaveis);
    return listas;
}

QList<TLinhaDG> CarregaLinhas(Conexao& c, const TDadosLoteDG& lote, TEnumOrdemDiagnostico rodada,
                              const TCabecalhoDG& cabecalho)
{
    // A header without a valid date is sent as a null parameter, not as an invalid date.
    const QString comando = ComandoListagem();
    QSqlQuery q = c.Consulta(comando, {{S("NUMERODG"), int(rodada) + 1},
                                       {S("CDESTACAO"), lote.CdEstacao},
                                       {S("CDLOTE"), lote.CdLote},
                                       {S("CDLOTEITEM"), lote.CdLoteItem},
                                       {S("DTDIAGNOSTICO_CABECALHO"),
                                        cabecalho.DtDiagnostico.isValid() ? QVariant(cabecalho.DtDiagnostico) : QVariant()}});
    // Positions are resolved once, before the loop, which saves a search by name for each value of
    // each row. It also means that a missing column raises an error even when the listing is
    // empty.
    ColunasListagem col(q.record());
    const int cVinculo = col("CDLOTEITEMDIAGNOSTICOANIMAL"), cNumero = col("NUMERO"),
              cIdent = col("IDENTIFICACAOELETRONICA"), cDtIatf = col("DTIATFANIMAL"),
              cDtServico = col("DTULTIMOSERVICO"), cDtAnterior = col("DTDIAGNOSTICO_ANTERIOR"),
              cReprodutor = col("CDREPRODUTOR"), cRacaMatriz = col("CDRACAMATRIZ"),
              cRacaReprodutor = col("CDRACAREPRODUTOR"), cOrigem = col("CDLOTEITEMORIGEM"),
              cSemOrigem = col("ANIMALSEMORIGEM"), cAnimal = col("CDANIMAL"), cLoteAnimal = col("CDLOTEANIMAL"),
              cOrdAux = col("ORD_AUX"), cLibTouro = col("DTLIBTOURO"), cNascimento = col("DTNASCIMENTO"),
              cOrdenado = col("NUMEROORDENADO"), cSemConfirmacao = col("DIAGNOSTICOSEMCONFIRMACAO"),
              cCiclicidade = col("CICLICIDADEBANCO"), cOrdemEm = col("ORDEM_MATRIZ_NA_EM"),
              cOutroLote = col("VACA_DO_LOTE_DIAG_EM_OUTRO_LOTE"), cEscore = col("ESCORE_DG"),
              cDiagnosticoAnimal = col("CDDIAGNOSTICOANIMAL"), cDiagnostico = col("CDDIAGNOSTICO"),
              cOrigemPrenhez = col("ORIGEMPRENHEZ"), cDias = col("DIASGESTACAO"), cResponsavel = col("CDRESPONSAVEL"),
              cObservacao = col("OBSERVACAO"), cDtDiagnostico = col("DTDIAGNOSTICO"),
              cOrdemInclusao = col("ORDEM_INCLUSAO"), cDiagnosticoAnimalAnterior = col("CDDIAGNOSTICOANIMAL_ANTERIOR"),
              cDiagnosticoAnterior = col("CDDIAGNOSTICO_ANTERIOR"), cEscoreAnterior = col("ESCORE_ANTERIOR"),
              cDiasAnterior = col("DIASGESTACAO_ANTERIOR"), cNumeroDGAnterior = col("NUMERODG_ANTERIOR"),
              cUltimoLote = col("CDULTIMOLOTE"), cLoteItemUltimoDG = col("CDLOTEITEMULTIMODIAGNOSTICO"),
              cOrigemDG = col("CDLOTEITEMORIGEMDG"), cCabecalho = col("CDLOTEITEMDIAGNOSTICO");
    QList<TLinhaDG> linhas;
    PercorreLinhas(q, comando, [&](QSqlQuery& r) {
        TLinhaDG l;
        l.CdLoteItemDiagnosticoAnimal = r.value(cVinculo).toInt();
        l.Numero = r.value(cNumero).toString();
        l.IdentificacaoEletronica = r.value(cIdent).toString();
        l.DtIatfAnimal = r.value(cDtIatf).toDate();
        l.DtUltimoServico = r.value(cDtServico).toDate();
        l.DtDiagnosticoAnterior = r.value(cDtAnterior).toDate();
        l.CdReprodutor = r.value(cReprodutor).toInt();
        l.CdRacaMatriz = r.value(cRacaMatriz).toInt();
        l.CdRacaReprodutor = r.value(cRacaReprodutor).toInt();
        l.CdLoteItemOrigem = r.value(cOrigem).toInt();
        l.AnimalSemOrigem = r.value(cSemOrigem).toInt() != 0;
        l.CdAnimal = r.value(cAnimal).toInt();
        l.CdLoteAnimal = r.value(cLoteAnimal).toInt();
        l.OrdAux = r.value(cOrdAux).toInt();
        l.DtLibTouro = r.value(cLibTouro).toDate();
        l.DtNascimento = r.value(cNascimento).toDate();
        l.NumeroOrdenado = r.value(cOrdenado).toString();
        l.DiagnosticoSemConfirmacao = r.value(cSemConfirmacao).toInt() != 0;
        l.CiclicidadeBanco = r.value(cCiclicidade).toString();
        // Worked out from the text just read, so it has to come after CiclicidadeBanco; both forms
        // are kept in the row.
        l.Ciclicidade = CodigoCiclicidade(l.CiclicidadeBanco);
        // Fields read through Inteiro or Decimal without a fallback stay empty on null, so the
        // grid can tell "no value" from 0. Those read with toInt() turn a null into 0, which for
        // the keys means none.
        l.OrdemMatrizNaEm = Inteiro(r.value(cOrdemEm));
        l.VacaDoLoteDiagEmOutroLote = r.value(cOutroLote).toInt() != 0;
        l.EscoreDG = Decimal(r.value(cEscore));
        l.CdDiagnosticoAnimal = r.value(cDiagnosticoAnimal).toInt();
        // Here a null becomes 0, the "not diagnosed" value; a row counts as diagnosed in the round
        // only when this is above 0.
        l.CdDiagnostico = Inteiro(r.value(cDiagnostico)).value_or(0);
        l.OrigemPrenhez = Inteiro(r.value(cOrigemPrenhez));
        l.DiasGestacao = Inteiro(r.value(cDias));
        l.CdResponsavel = r.value(cResponsavel).toInt();
        l.Observacao = r.value(cObservacao).toString();
        l.DtDiagnostico = r.value(cDtDiagnostico).toDate();
        l.OrdemInclusao = r.value(cOrdemInclusao).toInt();
        l.CdDiagnosticoAnimalAnterior = r.value(cDiagnosticoAnimalAnterior).toInt();
        l.CdDiagnosticoAnterior = Inteiro(r.value(cDiagnosticoAnterior)).value_or(0);
        l.EscoreAnterior = Decimal(r.value(cEscoreAnterior));
        l.DiasGestacaoAnterior = Inteiro(r.value(cDiasAnterior));
        l.NumeroDGAnterior = r.value(cNumeroDGAnterior).toInt();
        l.CdUltimoLote = r.value(cUltimoLote).toInt();
        l.CdLoteItemUltimoDiagnostico = r.value(cLoteItemUltimoDG).toInt();
        l.CdLoteItemOrigemDG = r.value(cOrigemDG).toInt();
        l.CdLoteItemDiagnostico = r.value(cCabecalho).toInt();
        // What was last saved, as the listing read it; the cyclicity's baseline is 0.
        l.DiagnosticoAtualOld = l.CdDiagnostico;
        // The baselines are copied from the row's own fields, so they must follow the assignments
        // above. A new field that is compared with its saved value needs its copy here too.
        l.DiasGestacaoOld = l.DiasGestacao;
        l.EscoreDGAtualOld = l.EscoreDG;
        l.ObservacaoOld = l.Observacao;
        l.CdResponsavelOld = l.CdResponsavel;
        l.CiclicidadeOld = 0;
        linhas.append(std::move(l));
    });
    // Runs after the last row is read, because it gathers the keys and diagnosis dates of the
    // whole list to query them in groups rather than cow by cow.
    MarcaRefugos(c, linhas);
    return linhas;
}

TListagemDG Carrega(Conexao& c, int cdLoteItem, TEnumOrdemDiagnostico rodada)
{
    TListagemDG r;
    // Comes first so that a phase that no longer exists ends the load before anything else is
    // read.
    r.Lote = CarregaDadosLote(c, cdLoteItem);
    r.Cabecalho = CarregaCabecalho(c, cdLoteItem, rodada);
    r.Listas = CarregaListas(c);
    // Needs both the batch data and the header filled in above: they supply the procedure's codes
    // and its header date.
    r.Linhas = CarregaLinhas(c, r.Lote, rodada, r.Cabecalho);
    return r;
}

} // namespace ListagemDG
