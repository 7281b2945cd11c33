/*
 * Puts an empty cow into a next protocol, either in a phase picked on the panel or in the phase
 * that follows her own batch's after an early implant. VerificaOpcoes comes first and writes
 * nothing: it returns a refusal with the control to focus, or a plan whose flags tell which
 * writing functions apply. IncluiMatrizProximaFase serves the first option;
 * CriaFaseImplantePrecoce and AssociaMatrizImplantePrecoce serve the second, in that order,
 * because her row carries the key of the phase. The mandatory-field map used by the checks is
 * built from the CamposMapa table and passed in by the caller. Nothing is kept between calls, and
 * no transaction is opened here.
 */
#include "ProximaFaseDG.h"

#include "batches/regras/gravacao/TdmLoteAnimal.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "core/dominio/ValoresBanco.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSqlQuery>
#include <QSqlRecord>

// The comparison is exact, case included, so the column must be spelled as in CamposMapa. A column
// found in neither list answers false, the same as an optional one.
bool TCamposManejoDG::Obrigatorio(const QString& coluna) const
{
    for (const TCampoFaseDG& c : Obrigatorios)
        if (c.Coluna == coluna)
            return true;
    return false;
}

// A step whose date is null in the database also gives a null date, so callers must test isValid
// before using the result.
QDate TFaseProximaDG::DataManejo(TEnumTipoManejo manejo) const
{
    switch (manejo) {
    case TEnumTipoManejo::tmImplante:
        return DtImplante;
    case TEnumTipoManejo::tmLuteolise1:
        return DtLuteolise1;
    case TEnumTipoManejo::tmLuteolise2:
        return DtLuteolise2;
    case TEnumTipoManejo::tmEDFF:
        return DtEstimuloDesenvolvimento;
    case TEnumTipoManejo::tmEOV:
        return DtEstimuloOvulatorio;
    case TEnumTipoManejo::tmRetirada:
        return DtRetirada;
    default:
        return {};
    }
}

namespace ProximaFaseDG {

namespace {

// For literals with accents, which the source holds as UTF-8. QLatin1String is kept for plain
// ASCII names such as columns and controls; it would turn each accented letter into two wrong
// characters.
QString S(const char* texto) { return QString::fromUtf8(texto); }

using M = TEnumTipoManejo;
using F = TEnumCampoProximaFaseDG;

// The text stops at a comma and a line break, so whatever is appended must continue the sentence
// in lower case.
const char* const InicioImplantePrecoce =
    "Foi marcada a opção para associar a matriz vazia à nova fase de seu lote com implante precoce, entretanto,\r";

void Informa(const QString& texto) { ExibeMensagem(texto); }

// The refusal carries an empty plan. Returning it also drops what an earlier check had already
// planned, so when both options are marked and the second is refused, neither is carried out.
TChecagemVaziaDG Recusa(F foco = F::Nenhum)
{
    TChecagemVaziaDG r;
    r.Valido = false;
    r.Foco = foco;
    return r;
}

// The batch editor's controls whose mandatory flag makes a next-phase field mandatory.
struct TCampoMapa {
    // The ordinal serves twice: it is the key in the resulting map, and 10 plus it is the field
    // group asked about.
    M Manejo;
    const char* Coluna;
    const char* Legenda;
    const char* Controle;  // null: always optional; "" always mandatory
};
// The order of the rows within a step is the order of the fields in its two lists. Column names
// must match those tested in ValidaCamposObrigatoriosFase, or the test there quietly answers "not
// mandatory".
const TCampoMapa CamposMapa[] = {
    {M::tmImplante, "DOSEESTROGENIO", "Dose estrogênio", "edtDoseEstrogenio"},
    {M::tmImplante, "CDESTROGENIOIMPLANTE", "Estrogênio implante", "cbEstrogenioImplante"},
    {M::tmImplante, "CDPRODUTOIMPLANTE", "Produto implante", "cbProdutoImplante"},
    {M::tmImplante, "CDRESPONSAVELIMPLANTE", "Responsável pelo implante", "FrameResponsavelImplante.ComboEditavel"},
    {M::tmImplante, "HRIMPLANTE", "Hora implante", "edtHoraImplante"},
    {M::tmImplante, "USOIMPLANTE", "Uso implante", nullptr},
    {M::tmLuteolise1, "DOSELUTEOLISE1", "Dose luteólise1", "edtDoseLuteolise1"},
    {M::tmLuteolise1, "CDPRODUTOLUTEOLISE1", "Produto luteólise1", "cbProdutoLuteolise1"},
    {M::tmLuteolise2, "DOSELUTEOLISE2", "Dose luteólise2", "edtDoseLuteolise2"},
    {M::tmLuteolise2, "CDPRODUTOLUTEOLISE2", "Produto luteólise2", "cbProdutoLuteolise2"},
    {M::tmEDFF, "DOSEESTIMULODESENVOLVIMENTO", "Dose EDFF", "edtDoseEstimuloDes"},
    {M::tmEDFF, "CDPRODUTOESTIMULODES", "Produto EDFF", "cbProdutoEstimuloDes"},
    {M::tmEOV, "DOSEESTIMULOOVULATORIO", "Dose EOV", "edtDoseEstimuloOvu"},
    {M::tmEOV, "CDPRODUTOESTIMULOOVULATORIO", "Produto EOV", "cbProdutoEstimuloOvu"},
    {M::tmRetirada, "CDRESPONSAVELRETIRADA", "Responsável pela retirada", "frameResponsavelRetirada.ComboDigitavel"},
    {M::tmRetirada, "STATUSIMPLANTERETIRADA", "Status da retirada do implante", ""},
    {M::tmRetirada, "HRRETIRADA", "Hora retirada", "edtHoraRetirada"},
};

// Goes down three levels: group, screen, control. A level that is absent answers false, which
// leaves the field optional. The control is looked up in upper case, so "edtHoraImplante" matches
// only an entry stored as "EDTHORAIMPLANTE".
bool ObrigatorioNoEditorDeLotes(int grupo, const QString& controle)
{
    const TMapaCampoObrigatorio* mapa = MapaCamposObrigatorios();
    if (!mapa)
        return false;
    const auto telas = mapa->constFind(grupo);
    if (telas == mapa->cend())
        return false;
    const auto tela = telas->constFind(S("FRMCADASTROLOTECOMSEMIATF"));
    return tela != telas->cend() && tela->contains(controle.toUpper());
}

QString TextoNumero(const QVariant& valor) { return valor.isNull() ? QString() : FormatoBR::Numero(valor.toDouble()); }

// A model's product and the day of its step, when it has that product.
void DataEProduto(const QSqlRecord& modelo, const char* produto, const char* dias, const QDate& implante,
                  QList<QPair<QString, QVariant>>& colunas, const char* colunaData, const char* colunaProduto)
{
    // Without a product neither column is added, so the date and the product of a step are written
    // together or both left out.
    const QVariant p = modelo.value(QLatin1String(produto));
    if (p.isNull() || p.toInt() <= 0)
        return;
    // Days count from the implant: an implant on 1 March and 7 days give 8 March. A null number of
    // days converts to 0 and gives the implant's own day.
    colunas.append({QLatin1String(colunaData), implante.addDays(modelo.value(QLatin1String(dias)).toInt())});
    colunas.append({QLatin1String(colunaProduto), p.toInt()});
}

// Columns named ORDEM and CDLOTE give "(ORDEM, CDLOTE) VALUES (:ORDEM, :CDLOTE)". The table and
// column names go into the SQL text itself and must come from constants in the code; only the
// values are bound. Each column may be listed once, since the map keeps a single value per name
// while the statement would name it twice.
void Insere(Conexao& c, const QString& tabela, const QList<QPair<QString, QVariant>>& colunas)
{
    QStringList nomes, marcadores;
    QVariantMap valores;
    for (const auto& [coluna, valor] : colunas) {
        nomes << coluna;
        marcadores << QLatin1Char(':') + coluna;
        valores.insert(coluna, valor);
    }
    c.Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))),
              valores);
}

// A code of zero or less answers false without a query, as the && stops at the first test.
bool ModeloExiste(Conexao& c, int cdModelo)
{
    return cdModelo > 0 && c.Consulta(S("SELECT 1 FROM MODELO WHERE CDMODELO = :M"), {{S("M"), cdModelo}}).next();
}

} // namespace

// value() returns an empty string for an index out of range, so -1 (no radio chosen) gives no
// code, while 2 gives "NR". The list must keep the order of the radios.
QString CodigoStatusRetirada(int indice)
{
    static const QStringList codigos{S("RN"), S("PA"), S("NR"), S("DE")};
    return codigos.value(indice);
}

QList<TFaseProximaDG> CarregaProximasFases(Conexao& c, int cdEstacao, const QDate& data)
{
    QList<TFaseProximaDG> fases;
    // Without a valid date there is nothing to match, so the query is not run.
    if (!data.isValid())
        return fases;
    // The columns are read below by position, so a change to the SELECT list must be repeated in
    // the indexes 0 to 10.
    QSqlQuery q = c.Consulta(
        S("SELECT LI.CDLOTEITEM, L.CDLOTE, L.SIGLA, LI.ORDEM, LI.DTIMPLANTE, LI.DTLUTEOLISE1, LI.DTLUTEOLISE2, "
          "LI.DTESTIMULODESENVOLVIMENTO, LI.DTESTIMULOOVULATORIO, LI.DTRETIRADA, LI.DTIATF FROM LOTEITEM LI "
          "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE WHERE L.CDESTACAO = :CDESTACAO AND LI.DTIMPLANTE = :DATADG "
          "ORDER BY L.CDLOTE, LI.ORDEM"),
        {{S("CDESTACAO"), cdEstacao}, {S("DATADG"), data}});
    while (q.next()) {
        TFaseProximaDG f;
        f.CdLoteItem = q.value(0).toInt();
        f.Rotulo = S("Lote ") + q.value(1).toString();
        // The short name and the phase number are added only when present: batch 12 without a
        // short name, second phase, reads "Lote 12, 2ª fase".
        if (!q.value(2).isNull())
            f.Rotulo += S(", sigla ") + q.value(2).toString();
        if (!q.value(3).isNull())
            f.Rotulo += S(", ") + q.value(3).toString() + S("ª fase");
        f.DtImplante = q.value(4).toDate();
        f.DtLuteolise1 = q.value(5).toDate();
        f.DtLuteolise2 = q.value(6).toDate();
        f.DtEstimuloDesenvolvimento = q.value(7).toDate();
        f.DtEstimuloOvulatorio = q.value(8).toDate();
        f.DtRetirada = q.value(9).toDate();
        f.DtIatf = q.value(10).toDate();
        fases.append(f);
    }
    return fases;
}

TMapaCamposFaseDG CarregaMapaCamposObrigatoriosPorFase(const std::function<bool(int, const QString&)>& obrigatorio)
{
    // An empty std::function tests false, which selects the lookup in the program's own map;
    // calling it unchecked would throw.
    const auto pergunta = obrigatorio ? obrigatorio : ObrigatorioNoEditorDeLotes;
    TMapaCamposFaseDG mapa;
    for (const TCampoMapa& campo : CamposMapa) {
        const int grupo = 10 + int(campo.Manejo);
        // The order of the tests matters: the null pointer is ruled out before it is dereferenced,
        // and an empty name settles the field as mandatory without asking about a control that has
        // no name.
        const bool eh = campo.Controle && (*campo.Controle == '\0' || pergunta(grupo, QLatin1String(campo.Controle)));
        // operator[] creates the entry on first use, so each step named in the table is present in
        // the map even when none of its fields is mandatory.
        TCamposManejoDG& campos = mapa[int(campo.Manejo)];
        (eh ? campos.Obrigatorios : campos.Opcionais)
            .append({QLatin1String(campo.Coluna), RetornaMensagem(S(campo.Legenda))});
    }
    return mapa;
}

// Stops at the first problem: implant fields, then removal fields, then the rule that the other
// steps need the implant. A removal ticked alone without its responsible person is therefore
// refused for the missing field, not for the missing implant. A step absent from the map has no
// field checked.
TChecagemVaziaDG ValidaCamposObrigatoriosFase(const TPainelProximaFaseDG& p, const TMapaCamposFaseDG& mapa)
{
    TChecagemVaziaDG ok;
    if (!p.Criar)
        return ok;
    // The message takes the step's translated name twice, once for each of its two arguments.
    const auto falta = [](const char* passo, F foco) {
        const QString nome = RetornaMensagem(S(passo));
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG225")), {nome, nome}));
        return Recusa(foco);
    };
    if (p.Manejos.Contem(M::tmImplante) && mapa.contains(int(M::tmImplante))) {
        const TCamposManejoDG& campos = mapa[int(M::tmImplante)];
        if (campos.Obrigatorio(S("CDRESPONSAVELIMPLANTE")) && p.CdResponsavelImplante <= 0)
            return falta("Implante", F::RespImplante);
        // Trimmed first, so an hour made only of spaces counts as empty.
        if (campos.Obrigatorio(S("HRIMPLANTE")) && p.HoraImplante.trimmed().isEmpty())
            return falta("Implante", F::HoraImplante);
        if (campos.Obrigatorio(S("USOIMPLANTE")) && p.UsoImplante.isEmpty())
            return falta("Implante", F::UsoImplante);
    }
    if (p.Manejos.Contem(M::tmRetirada) && mapa.contains(int(M::tmRetirada))) {
        const TCamposManejoDG& campos = mapa[int(M::tmRetirada)];
        if (campos.Obrigatorio(S("CDRESPONSAVELRETIRADA")) && p.CdResponsavelRetirada <= 0)
            return falta("Retirada", F::RespRetirada);
        // Here 0 is a real choice, the first radio, so only a negative index means empty; the
        // person codes above treat 0 as none.
        if (campos.Obrigatorio(S("STATUSIMPLANTERETIRADA")) && p.StatusRetirada < 0)
            return falta("Retirada", F::StatusRetirada);
    }
    // This rule does not depend on the map. A panel with no step ticked at all passes it.
    if (!p.Manejos.Contem(M::tmImplante)
        && (p.Manejos.Contem(M::tmLuteolise1) || p.Manejos.Contem(M::tmLuteolise2) || p.Manejos.Contem(M::tmEOV)
            || p.Manejos.Contem(M::tmEDFF) || p.Manejos.Contem(M::tmRetirada))) {
        ExibeMensagem(RetornaMensagem(S("MSG226")));
        return Recusa();
    }
    return ok;
}

// The two options are checked one after the other and add to the same plan, so both may be set on
// return. An accepted result with no flag set means there is nothing to write.
TChecagemVaziaDG VerificaOpcoes(Conexao& c, const TContextoEntradaDG& ctx, int cdAnimal, int cdDiagnostico,
                               const TPainelProximaFaseDG& p, const TMapaCamposFaseDG& mapa, bool associaImplantePrecoce)
{
    TChecagemVaziaDG r;
    if (DiagnosticoPositivo(cdDiagnostico))
        return r;
    if (p.Criar) {
        if (p.CdLoteItem <= 0) {
            Informa(S("Foi marcada a opção para criar a próxima IATF, porém não foi informado o lote/fase em que ela "
                      "deverá ser criada.\rInforme este campo para prosseguir."));
            return Recusa(F::Lote);
        }
        // The cow may have only one row per phase; a key above zero means that she is already
        // there.
        if (ConsultaValor(c, S("LOTEANIMAL"), S("CDLOTEANIMAL"), S("CDANIMAL = :A AND CDLOTEITEM = :F"),
                          {{S("A"), cdAnimal}, {S("F"), p.CdLoteItem}})
                .toInt()
            > 0) {
            Informa(S("A próxima fase informada já possui este animal."));
            return Recusa(F::Lote);
        }
        // The inner result is returned whole because its message was already shown and it carries
        // the control to focus.
        const TChecagemVaziaDG campos = ValidaCamposObrigatoriosFase(p, mapa);
        if (!campos.Valido)
            return campos;
        r.Plano.IncluiProximaFase = true;
    }
    if (!associaImplantePrecoce)
        return r;
    // Having no insemination is not a refusal: the association is left out, and an inclusion
    // planned above still stands.
    const auto iatf = RetornaUltimaInseminacao(c, ctx.CdEstacao, cdAnimal, ctx.CdLoteItem, ctx.DataRodada);
    if (!iatf)
        return r;
    const QString fim = S("\rNão é possível realizar a gravação.");
    if (!iatf->DataImplantePrecoce.isValid()) {
        Informa(S(InicioImplantePrecoce) + S("não foi executada esta fase para a matriz a partir da tela de cadastro de "
                                             "lotes.")
                + fim);
        return Recusa();
    }
    // The last argument chooses the phase: true asks for the one after the insemination's, false,
    // as in CriaFaseImplantePrecoce, for its own. A key below 1 means that the batch has no next
    // phase yet.
    const TRecDadosLoteItem proxima = RetornaLoteItemPorOrdem(c, *iatf, true);
    if (proxima.cdLoteItem >= 1) {
        // The dates of an existing phase's steps are already set around its own implant day, so a
        // cow implanted on another day would not fit them.
        if (proxima.DataImplante != iatf->DataImplantePrecoce) {
            Informa(S(InicioImplantePrecoce) + S("a data de implante da próxima fase do lote é diferente da data de "
                                                 "implante precoce informada para o animal.")
                    + fim);
            return Recusa();
        }
    } else {
        // A batch may not grow past its highest phase number.
        const int maximo = RetornaValorParametro(c, S("MAXIMOIATFSPORLOTE")).toInt();
        // A limit of zero or less, or an absent one, means no limit. With a limit of 3, an
        // insemination in phase 2 may still create phase 3, while one in phase 3 is refused.
        if (maximo > 0 && iatf->Ordem >= maximo) {
            Informa(S(InicioImplantePrecoce) + S("o lote de origem do animal já tem o número máximo de fases criadas.")
                    + fim);
            return Recusa();
        }
        // Tested here so that the user gets a plain refusal before any writing;
        // CriaFaseImplantePrecoce throws if the model has disappeared by then.
        if (!ModeloExiste(c, iatf->CdModeloImplantePrecoce)) {
            Informa(S(InicioImplantePrecoce) + S("o modelo de manejo do implante precoce não existe mais.") + fim);
            return Recusa();
        }
        r.Plano.CriaFase = true;
    }
    // Set for an existing phase and for one still to be created. The insemination travels in the
    // plan so that the writing step uses the same record that was checked.
    r.Plano.Associa = true;
    r.Plano.Iatf = *iatf;
    return r;
}

// Doses and products come from the phase's own row; hours, responsible persons, use and removal
// status come from the panel. Both a missing phase choice and a phase no longer in the database
// end the call without writing or raising an error.
void IncluiMatrizProximaFase(Conexao& c, int cdEstacao, int cdAnimal, const TPainelProximaFaseDG& p, const QString& escore,
                             int ciclicidade)
{
    if (p.CdLoteItem <= 0)
        return;
    QSqlQuery q = c.Consulta(S("SELECT * FROM LOTEITEM WHERE CDLOTEITEM = :CDLOTEITEM"), {{S("CDLOTEITEM"), p.CdLoteItem}});
    if (!q.next())
        return;
    const QSqlRecord fase = q.record();
    const auto valor = [&fase](const char* coluna) { return fase.value(QLatin1String(coluna)); };

    TLoteAnimal l;
    l.CdLoteItem = p.CdLoteItem;
    const int maiorOrdem =
        RetornaMaiorCodigo(c, S("LOTEANIMAL"), S("ORDEM"), S("CDLOTEITEM = :F"), {{S("F"), p.CdLoteItem}});
    // A blank row of the phase is used before a new one is made, and she takes its place in the
    // order. In a phase ordered 1 to 8 with row 5 blank she becomes number 5; with no blank row
    // she becomes number 9.
    if (const auto branco = TdmLoteAnimal::RetornaPrimeiraLinhaEmBranco(c, p.CdLoteItem)) {
        l.CdLoteAnimal = branco->CdLoteAnimal;
        const int ordem = ConsultaValor(c, S("LOTEANIMAL"), S("ORDEM"), S("CDLOTEANIMAL = :L"), {{S("L"), l.CdLoteAnimal}})
                              .toInt();
        // A blank row that was never numbered goes after the last one.
        l.Ordem = ordem > 0 ? ordem : maiorOrdem + 1;
    } else {
        l.CdLoteAnimal = RetornaProximoCodigo(c, S("GEN_LOTEANIMAL"));
        l.Ordem = maiorOrdem + 1;
    }
    // When the animal is not found for this season her code is still recorded, and her situation
    // and type keep the record's defaults.
    if (const auto animal = RetornaAnimalPorCodigo(c, cdAnimal, cdEstacao)) {
        l.CdAnimal = animal->CdAnimal;
        l.CdSituacaoAnimal = animal->CdSituacaoAnimal;
        l.CdTipoAnimal = animal->CdTipoAnimal;
    } else {
        l.CdAnimal = cdAnimal;
    }

    // Collects the ticked steps and goes to GravaLoteAnimal with the record, so a new step needs
    // both its fields and its entry in this set.
    TTipoManejoSet manejos;
    if (p.Manejos.Contem(M::tmImplante)) {
        manejos.Inclui(M::tmImplante);
        l.DoseEstrogenio = TextoNumero(valor("DOSEESTROGENIO"));
        l.CdProdutoImplante = valor("CDPRODUTOIMPLANTE").toInt();
        // Set only when the phase has one, so that the field otherwise keeps its default instead
        // of receiving 0.
        if (valor("CDESTROGENIOIMPLANTE").toInt() > 0)
            l.CdEstrogenioImplante = valor("CDESTROGENIOIMPLANTE").toInt();
        l.HoraImplante = p.HoraImplante.trimmed();
        l.UsoImplante = p.UsoImplante;
        l.CdResponsavelImplante = p.CdResponsavelImplante;
    }
    l.Escore = escore.trimmed();
    if (p.Manejos.Contem(M::tmLuteolise1)) {
        manejos.Inclui(M::tmLuteolise1);
        l.DoseLuteolise1 = TextoNumero(valor("DOSELUTEOLISE1"));
        l.CdProdutoLuteolise1 = valor("CDPRODUTOLUTEOLISE1").toInt();
    }
    if (p.Manejos.Contem(M::tmLuteolise2)) {
        manejos.Inclui(M::tmLuteolise2);
        l.DoseLuteolise2 = TextoNumero(valor("DOSELUTEOLISE2"));
        l.CdProdutoLuteolise2 = valor("CDPRODUTOLUTEOLISE2").toInt();
    }
    if (p.Manejos.Contem(M::tmEDFF)) {
        manejos.Inclui(M::tmEDFF);
        l.DoseEdff = TextoNumero(valor("DOSEESTIMULODESENVOLVIMENTO"));
        l.CdProdutoEdff = valor("CDPRODUTOESTIMULODES").toInt();
        // These two marks belong to this step: ticked on the panel without it, they are not
        // copied.
        l.Rbe = p.Rb;
        l.Ecg = p.Ecg;
    }
    if (p.Manejos.Contem(M::tmEOV)) {
        manejos.Inclui(M::tmEOV);
        l.DoseEov = TextoNumero(valor("DOSEESTIMULOOVULATORIO"));
        l.CdProdutoEov = valor("CDPRODUTOESTIMULOOVULATORIO").toInt();
    }
    if (p.Manejos.Contem(M::tmRetirada)) {
        manejos.Inclui(M::tmRetirada);
        l.HoraRetirada = p.HoraRetirada.trimmed();
        l.CdResponsavelRetirada = p.CdResponsavelRetirada;
        l.StatusImplanteRetirada = CodigoStatusRetirada(p.StatusRetirada);
    }
    // Index -1 falls outside the list and gives an empty text, so a cyclicity left unchosen is
    // passed on as empty.
    static const QStringList ciclicidades{S("S"), S("N"), S("NI")};
    l.Ciclicidade = ciclicidades.value(ciclicidade);
    TdmLoteAnimal::GravaLoteAnimal(c, l, manejos);
}

// The implant date of the insemination is the base of the whole schedule and must be valid, which
// VerificaOpcoes has checked. Each later date is that day plus the model's number of days.
int CriaFaseImplantePrecoce(Conexao& c, const TIatf& iatf)
{
    QSqlQuery q = c.Consulta(S("SELECT * FROM MODELO WHERE CDMODELO = :CDMODELO"),
                             {{S("CDMODELO"), iatf.CdModeloImplantePrecoce}});
    if (!q.next())
        throw ErroParaUsuario(S("O modelo de manejo do implante precoce não existe mais."));
    const QSqlRecord modelo = q.record();
    // The batch's own phase supplies the description of the animals (breed, birth, type,
    // situation), which the model is not asked for.
    const TRecDadosLoteItem propria = RetornaLoteItemPorOrdem(c, iatf, false);
    const QDate implante = iatf.DataImplantePrecoce;
    const int chave = RetornaProximoCodigo(c, S("GEN_LOTEITEM"));
    // The new phase follows the insemination's directly: after phase 2 comes 3.
    QList<QPair<QString, QVariant>> colunas{{S("CDLOTEITEM"), chave}, {S("CDLOTE"), iatf.CdLote}, {S("ORDEM"), iatf.Ordem + 1}};
    // The animal count and the yes/no marks are written as 0 explicitly, so they do not depend on
    // the column defaults.
    for (const char* zero : {"QTDEANIMAIS", "RBESTIMULODESENVOLVIMENTO", "ECGESTIMULODESENVOLVIMENTO",
                             "NENHUMESTIMULODESENVOLVIMENTO", "DESCONGELADORIATF", "VACINAREPRODUTIVAIATF",
                             "SUPLEMENTOGORDURAIATF", "SUPLEMENTOVITAMINICO", "USOUGNRH", "SUPLEMENTOP4", "CIO36H", "CIO48H"})
        colunas.append({QLatin1String(zero), 0});
    colunas.append({S("CDCOMPOSICAORACIAL"), propria.cdComposicaoRacial});
    colunas.append({S("DTNASCIMENTO"), propria.DataNascimento});
    colunas.append({S("TIPONASCIMENTO"), propria.TipoNascimento});
    colunas.append({S("CDTIPOANIMAL"), propria.cdTipoAnimal});
    colunas.append({S("CDSITUACAOANIMAL"), propria.cdSituacaoAnimal});
    colunas.append({S("DTIMPLANTE"), implante});
    colunas.append({S("USOIMPLANTE"), iatf.UsoImplantePrecoce});
    // Left out when there is none, so that the column is not given a code of 0.
    if (iatf.CdResponsavelImplantePrecoce > 0)
        colunas.append({S("CDRESPONSAVELIMPLANTE"), iatf.CdResponsavelImplantePrecoce});
    colunas.append({S("CDMODELO"), iatf.CdModeloImplantePrecoce});
    // The model's product wins; the one used in the batch's own phase fills in when the model has
    // none, since toInt turns a null into 0.
    const int produtoModelo = modelo.value(S("CDPRODUTOIMPLANTE")).toInt();
    colunas.append({S("CDPRODUTOIMPLANTE"), produtoModelo > 0 ? produtoModelo : propria.cdProdutoImplante});
    // Without a number of days in the model the insemination falls 12 days after the implant: 1
    // March gives 13 March.
    const QVariant diasIatf = modelo.value(S("IATFDMAIS"));
    const QDate iatfData = implante.addDays(diasIatf.isNull() ? 12 : diasIatf.toInt());
    colunas.append({S("DTIATF"), iatfData});
    // The two cases count from different days: a model with 8 counts from the implant, 1 March
    // giving 9 March; without a number, the removal is two days before the insemination, 13 March
    // giving 11 March. The insemination date must therefore be worked out first.
    const QVariant diasRetirada = modelo.value(S("RETIRADADMAIS"));
    colunas.append({S("DTRETIRADA"), diasRetirada.isNull() ? iatfData.addDays(-2) : implante.addDays(diasRetirada.toInt())});
    DataEProduto(modelo, "CDPRODUTOLUTEOLISE1", "LUTEOLISE1DMAIS", implante, colunas, "DTLUTEOLISE1", "CDPRODUTOLUTEOLISE1");
    DataEProduto(modelo, "CDPRODUTOLUTEOLISE2", "LUTEOLISE2DMAIS", implante, colunas, "DTLUTEOLISE2", "CDPRODUTOLUTEOLISE2");
    // The model and the phase name this step's columns differently, which is why the helper takes
    // both pairs of names.
    DataEProduto(modelo, "CDPRODUTOESTIMULODESENVFOLICFIN", "ESTIMULODESENVFOLICFINALDMAIS", implante, colunas,
                 "DTESTIMULODESENVOLVIMENTO", "CDPRODUTOESTIMULODES");
    DataEProduto(modelo, "CDPRODUTOESTIMULOOVULATORIO", "ESTIMULOOVULATORIODMAIS", implante, colunas,
                 "DTESTIMULOOVULATORIO", "CDPRODUTOESTIMULOOVULATORIO");
    Insere(c, S("LOTEITEM"), colunas);
    // The key lets the caller find the new phase and put the cow in it.
    return chave;
}

// Unlike IncluiMatrizProximaFase, this always inserts a new row and does not look for a blank one.
// A false result is not an error: the message was shown, her earlier row stays as it was, and
// nothing was written.
bool AssociaMatrizImplantePrecoce(Conexao& c, const TDiagnostico& d, const TRecDadosLoteItem& proxima)
{
    if (ConsultaValor(c, S("LOTEANIMAL"), S("CDLOTEANIMAL"), S("CDLOTEITEM = :F AND CDANIMAL = :A"),
                      {{S("F"), proxima.cdLoteItem}, {S("A"), d.CdAnimal}})
            .toInt()
        > 0) {
        Informa(S(InicioImplantePrecoce) + S("a matriz selecionada já se encontra associada.\rOs dados da associação "
                                             "anterior serão mantidos."));
        return false;
    }
    QList<QPair<QString, QVariant>> colunas{{S("CDLOTEANIMAL"), RetornaProximoCodigo(c, S("GEN_LOTEANIMAL"))},
                                            {S("CDLOTEITEM"), proxima.cdLoteItem}};
    for (const char* zero : {"RBESTIMULODESENVOLVIMENTO", "ECGESTIMULODESENVOLVIMENTO", "DESCONGELADORIATF",
                             "VACINAREPRODUTIVAIATF", "SUPLEMENTOGORDURAIATF", "SUPLEMENTOVITAMINICO", "SUPLEMENTOP4",
                             "REPLICADOPARAPROXIMAIATF", "VACAREFUGO", "CADASTRADOPELODG", "CIO36H", "CIO48H", "USOUGNRH"})
        colunas.append({QLatin1String(zero), 0});
    // Type of birth, animal type and situation are taken from the phase, not from the cow's own
    // record.
    colunas.append({S("TIPONASCIMENTO"), proxima.TipoNascimento});
    colunas.append({S("CDTIPOANIMAL"), proxima.cdTipoAnimal});
    colunas.append({S("CDSITUACAOANIMAL"), proxima.cdSituacaoAnimal});
    colunas.append({S("USOIMPLANTE"), d.UsoImplantePrecoce});
    if (proxima.cdProdutoImplante > 0)
        colunas.append({S("CDPRODUTOIMPLANTE"), proxima.cdProdutoImplante});
    colunas.append({S("CDANIMAL"), d.CdAnimal});
    // Only these two diagnosis codes say anything about cyclicity: 5 writes "S" and 6 writes "N".
    // For another code the column is left out of the insert.
    if (d.CdDiagnosticoAtual == 5)
        colunas.append({S("CICLICIDADE"), S("S")});
    else if (d.CdDiagnosticoAtual == 6)
        colunas.append({S("CICLICIDADE"), S("N")});
    // Her place in the phase: after the last cow.
    colunas.append({S("ORDEM"), RetornaMaiorCodigo(c, S("LOTEANIMAL"), S("ORDEM"), S("CDLOTEITEM = :F"),
                                                   {{S("F"), proxima.cdLoteItem}})
                                    + 1});
    Insere(c, S("LOTEANIMAL"), colunas);
    return true;
}

} // namespace ProximaFaseDG
