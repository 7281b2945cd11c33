/*
 * Holds the cow rows of one phase in memory and saves them one cell at a time. Opening loads the
 * phase, the lookup lists and then the stored rows; GravaCampoLinha later checks an edited cell,
 * gathers the row's parameters and writes them in one transaction. m_linhas keeps the rows in
 * creation order, while m_ordem and m_exibicao hold indexes into it for sorting and searching, so
 * adding or removing a row must update all three. Ticks and blank-row sets are keyed by
 * CodigoLoteAnimal, which changes from a temporary to a stored key at the first save.
 */
#include "MotorGradeLoteAnimal.h"

#include "batches/regras/DecisaoMatrizExistente.h"
#include "batches/regras/grade/DonoGradeLoteAnimal.h"
#include "batches/regras/gravacao/ExclusaoLinhasLote.h"
#include "batches/regras/grade/ExportacaoCsvGradeLote.h"
#include "batches/regras/grade/ParametrosLinhaLote.h"
#include "batches/regras/gravacao/TdmLoteAnimal.h"
#include "batches/regras/validacoes/ValidacoesLoteAnimal.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/FormatosEntrada.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/dominio/ValoresBanco.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "reports/banda/ArquivoCsv.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using C = TEnumCampoIatf;
using M = TEnumTipoManejo;
using Ed = TEnumEditorCampoIatf;
using Acao = TEnumTipoAcaoCadastroAnimal;

namespace {

// Given to blank rows added by hand. GravaCampoLinhaInterno tests the same number as a literal
// when it replaces it with the real order, so both places change together.
const QString OrdemSemInclusao = QStringLiteral("999999");

bool EhDose(C campo)
{
    return campo == C::DoseEstrogenio || campo == C::DoseLuteolise1 || campo == C::DoseLuteolise2 ||
           campo == C::DoseEstimuloDes || campo == C::DoseEstimuloOvu;
}

QString TextoData(const QVariant& valor)
{
    const QDate d = valor.toDate();
    return d.isValid() ? FormatoBR::Data(d) : QString();
}

// Null, zero and negative keys become empty text, which is how a list cell says that nothing is
// chosen.
QString TextoChave(const QVariant& valor)
{
    const int chave = valor.toInt();
    return chave > 0 ? QString::number(chave) : QString();
}

// Empty or unreadable text gives an invalid date and no error; callers test isValid before using
// it.
QDate LeData(const QString& texto)
{
    return FormatoBR::LeData(texto).value_or(QDate());
}

// The 12 step columns and cells by which the phase's step dates are read.
struct TDataEtapa {
    M manejo;
    const char* coluna;
};
// CarregaFase fills TFase::Datas in this order, and the save turns an index of Datas back into a
// step with M(m). The entries must therefore follow the values of the step enum, and the loops
// that count to 8 must follow the table's length.
constexpr TDataEtapa DatasEtapas[] = {
    {M::tmImplante, "DTIMPLANTE"},
    {M::tmLuteolise1, "DTLUTEOLISE1"},
    {M::tmLuteolise2, "DTLUTEOLISE2"},
    {M::tmEDFF, "DTESTIMULODESENVOLVIMENTO"},
    {M::tmEOV, "DTESTIMULOOVULATORIO"},
    {M::tmRetirada, "DTRETIRADA"},
    {M::tmIatf, "DTIATF"},
    {M::tmImplantePrecoce, "DTIMPLANTEPRECOCE"},
};

} // namespace

TMotorGradeLoteAnimal::TMotorGradeLoteAnimal(Conexao& conexao) : m_conexao(conexao)
{
    // The writer is a replaceable function so that a caller can put another in its place. If it is
    // emptied, GravaCampoLinhaInterno throws before it writes.
    GravaLoteAnimal = [](Conexao& c, int cdLoteItem, int cdLoteAnimal, int cdEstacao, const TArrayOfParametroGravacao& p,
                         TEnumTipoAcaoCadastroAnimal acaoCadastro, TEnumTipoAcaoCrud acao) {
        TdmLoteAnimal::GravaLoteAnimal(c, cdLoteItem, cdLoteAnimal, cdEstacao, p, acaoCadastro, acao);
    };
}

TMotorGradeLoteAnimal::~TMotorGradeLoteAnimal() = default;

// Gives a default owner when none is set, so callers ask without testing for null. One static
// object serves every engine because the default answers keep no state.
IDonoGradeLoteAnimal& TMotorGradeLoteAnimal::Dono() const
{
    static IDonoGradeLoteAnimal semDono;
    return m_dono ? *m_dono : semDono;
}

// The phase is replaced whole, so an owner that answers must fill in the keys and the order as
// well as the dates: later queries and inserts use them.
void TMotorGradeLoteAnimal::AtualizaFasePeloDono()
{
    if (const auto situacao = Dono().SituacaoDaFase()) {
        m_fase = situacao->Fase;
        BoExisteAnimalDoLoteAnterior = situacao->ExisteAnimalDoLoteAnterior;
    }
}

// ---------------------------------------------------------------------------------------
// Opening a phase

void TMotorGradeLoteAnimal::FrameShow(int cdLoteItem)
{
    // The order matters: the lists need to be in memory before the rows, since PopulaLinha copies
    // each bull's batches from them into the row.
    CarregaFase(cdLoteItem);
    CarregaListasGrid();
    PreencheListaLoteAnimalGravados();
}

void TMotorGradeLoteAnimal::FrameShow(const TFase& fase)
{
    // Takes the phase as the caller holds it, without reading LOTEITEM, so dates that are not
    // saved yet can be used.
    m_fase = fase;
    CarregaListasGrid();
    PreencheListaLoteAnimalGravados();
}

void TMotorGradeLoteAnimal::CarregaFase(int cdLoteItem)
{
    QStringList colunas;
    for (const auto& d : DatasEtapas)
        colunas << QStringLiteral("LI.") + QLatin1String(d.coluna);
    QSqlQuery q = m_conexao.Consulta(
        QStringLiteral("SELECT LI.CDLOTE, LI.ORDEM, L.CDESTACAO, %1 FROM LOTEITEM LI JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                       "WHERE LI.CDLOTEITEM = :CDLOTEITEM")
            .arg(colunas.join(QStringLiteral(", "))),
        {{QStringLiteral("CDLOTEITEM"), cdLoteItem}});
    // Thrown before m_fase is assigned, so an unknown key leaves the engine on the phase it had.
    if (!q.next())
        throw ErroParaUsuario(QString::fromUtf8("A fase %1 não existe.").arg(cdLoteItem));
    TFase fase;
    fase.CdLoteItem = cdLoteItem;
    fase.CdLote = q.value(0).toInt();
    fase.Ordem = q.value(1).toInt();
    fase.CdEstacao = q.value(2).toInt();
    // Columns 0 to 2 are batch, order and season, so date i stands at 3 + i: DTIMPLANTE at 3 and
    // DTIMPLANTEPRECOCE at 10. A null column gives an invalid date, which later means that the
    // phase does not have that step.
    for (int i = 0; i < 8; ++i)
        fase.Datas[i] = q.value(3 + i).toDate();
    m_fase = fase;
}

void TMotorGradeLoteAnimal::CarregaListasGrid()
{
    m_listas.CarregaListasGrid(m_conexao);
}

void TMotorGradeLoteAnimal::AtualizaPessoasGrid()
{
    // The rows hold keys: reading the lists again keeps every row's choice.
    for (TEnumListaIatf lista : {TEnumListaIatf::liTecnico, TEnumListaIatf::liInseminador,
                                 TEnumListaIatf::liResponsavelRetirada, TEnumListaIatf::liResponsavelImplante})
        m_listas.RecarregaLista(m_conexao, lista);
}

void TMotorGradeLoteAnimal::AtualizaReprodutoresGrid()
{
    // The batches are read again along with the bulls, which also rebuilds the batch list held by
    // each row.
    m_listas.RecarregaLista(m_conexao, TEnumListaIatf::liReprodutor);
    AtualizaPartidasNoGrid();
}

void TMotorGradeLoteAnimal::AtualizaPartidasNoGrid()
{
    m_listas.RecarregaLista(m_conexao, TEnumListaIatf::liPartida);
    // Each row's list of its bull's batches again; its chosen batch stays.
    for (auto& linha : m_linhas)
        FiltraPartidaPeloTouro(*linha, linha->Valor(C::ReprodutorIATF));
}

// ---------------------------------------------------------------------------------------
// Rows

std::unique_ptr<TDadoIatf> TMotorGradeLoteAnimal::CriaLinha()
{
    // Builds a row outside the grid: it is not added to m_linhas, the ticks or the display order
    // as NovaLinha does, and the caller owns it. It still uses up a grid position and a temporary
    // key.
    auto linha = std::make_unique<TDadoIatf>();
    linha->PosicaoLinha = ++m_maiorOrdemGrid;
    linha->NovoRegistro = true;
    linha->CodigoLoteAnimal = QString::number(ProximoCodigoTemporario());
    return linha;
}

// Adds a row at the end of the grid and returns it. For a new row the key passed in is ignored and
// a temporary one is given. The reference stays valid while other rows are added, because the
// vector holds pointers, and ends when the row is deleted or the phase is loaded again.
TDadoIatf& TMotorGradeLoteAnimal::NovaLinha(bool novoRegistro, const QString& codigoLoteAnimal, int ordem)
{
    auto linha = std::make_unique<TDadoIatf>();
    linha->PosicaoLinha = ++m_maiorOrdemGrid;
    linha->NovoRegistro = novoRegistro;
    linha->CodigoLoteAnimal = novoRegistro ? QString::number(ProximoCodigoTemporario()) : codigoLoteAnimal;
    linha->Ordem = ordem;
    m_marcacao.InsereItem(linha->CodigoLoteAnimal);
    m_linhas.push_back(std::move(linha));
    // The index is taken after the row is stored. The row goes last even in a sorted grid; a later
    // sort puts it in its place.
    m_ordem.append(int(m_linhas.size()) - 1);
    AplicaBusca();
    return *m_linhas.back();
}

// Reads the phase's rows with the cow's data beside them; the left join keeps rows that have no
// cow. ORDEMMATRIZNAESTACAO counts her other rows of the season that have a bull and an earlier
// insemination date, plus one when this row has a bull: after two earlier inseminations it gives 3
// with a bull here and 2 without. Rows flagged CADASTRADOPELODG are left out of both the list and
// the count.
QSqlQuery TMotorGradeLoteAnimal::AbreLoteAnimal(const TListaChaves& cdLoteAnimais) const
{
    QString sql = QStringLiteral(
        "SELECT LA.*, "
        "(IIF(COALESCE(LA.CDREPRODUTORIATF, 0) <> 0, 1, 0) + "
        " (SELECT COUNT(*) FROM LOTEANIMAL LA2 JOIN LOTEITEM LI2 ON LI2.CDLOTEITEM = LA2.CDLOTEITEM "
        "   JOIN LOTE L2 ON L2.CDLOTE = LI2.CDLOTE "
        "  WHERE LA2.CDANIMAL = LA.CDANIMAL AND L2.CDESTACAO = L.CDESTACAO AND LA2.CDREPRODUTORIATF > 0 "
        "    AND COALESCE(LA2.CADASTRADOPELODG, 0) = 0 AND LI2.DTIATF < LI.DTIATF)) AS ORDEMMATRIZNAESTACAO, "
        "A.IDENTIFICACAOELETRONICA, A.NUMERO AS NUMEROMATRIZ, A.DTNASCIMENTO, A.CDCOMPOSICAORACIAL, A.NUMEROORDENADO "
        "FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
        "LEFT JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
        "WHERE LI.CDLOTEITEM = :CDLOTEITEM ");
    if (!cdLoteAnimais.isEmpty()) {
        // At most 1,500 keys fit one IN; a longer list is read whole and filtered after.
        if (cdLoteAnimais.size() <= 1500)
            sql += QStringLiteral("AND LA.CDLOTEANIMAL IN (%1) ").arg(TextoListaChaves(cdLoteAnimais));
    }
    // Rows with a null ORDEM sort as 99999, the value that OrdenaPelaInclusao also uses for rows
    // without an order.
    sql += QStringLiteral("AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 ORDER BY COALESCE(LA.ORDEM, 99999)");
    return m_conexao.Consulta(sql, {{QStringLiteral("CDLOTEITEM"), m_fase.CdLoteItem}});
}

// Looks the column positions up once per query so that filling many rows does not search by name
// for each cell. A column that the query lacks gets -1, which PopulaLinha reads as null.
TMotorGradeLoteAnimal::TIndicesConsulta TMotorGradeLoteAnimal::IndicesConsulta(const QSqlQuery& consulta)
{
    const QSqlRecord r = consulta.record();
    TIndicesConsulta i;
    for (const auto& ref : MapaCamposIatf())
        i.Campos[std::size_t(ref.Campo)] = r.indexOf(ref.NomeCampo);
    i.CdLoteAnimal = r.indexOf(QStringLiteral("CDLOTEANIMAL"));
    i.CdAnimal = r.indexOf(QStringLiteral("CDANIMAL"));
    i.NumeroMatriz = r.indexOf(QStringLiteral("NUMEROMATRIZ"));
    i.NumeroOrdenado = r.indexOf(QStringLiteral("NUMEROORDENADO"));
    i.Ordem = r.indexOf(QStringLiteral("ORDEM"));
    i.OrdemNaEstacao = r.indexOf(QStringLiteral("ORDEMMATRIZNAESTACAO"));
    return i;
}

void TMotorGradeLoteAnimal::PopulaLinha(TDadoIatf& linha, const QSqlQuery& q, bool guardaValoresIniciais)
{
    // Resolves the column positions again at each call; a loop over many rows should resolve them
    // once and use the other overload.
    PopulaLinha(linha, q, IndicesConsulta(q), guardaValoresIniciais);
}

void TMotorGradeLoteAnimal::PopulaLinha(TDadoIatf& linha, const QSqlQuery& q, const TIndicesConsulta& indices,
                                        bool guardaValoresIniciais)
{
    auto v = [&](int indice) { return indice < 0 ? QVariant() : q.value(indice); };

    linha.CodigoLoteAnimal = v(indices.CdLoteAnimal).toString();
    linha.NovoRegistro = false;
    linha.CodigoAnimal = v(indices.CdAnimal).toInt();
    // The number comes from the joined animal, not from the row. Without an animal it is empty,
    // and the row then counts as one whose cow is not registered.
    const QString numero = v(indices.NumeroMatriz).toString();
    linha.SetValor(C::NumeroAnimal, numero);
    linha.AnimalJaCadastrado = !numero.isEmpty();
    linha.SetNumeroOrdenado(v(indices.NumeroOrdenado).toString());

    for (const auto& ref : MapaCamposIatf()) {
        // Already set from NUMEROMATRIZ above; going on would overwrite it with whatever the map's
        // column holds in this query.
        if (ref.Campo == C::NumeroAnimal)
            continue;
        const QVariant valor = v(indices.Campos[std::size_t(ref.Campo)]);
        QString texto;
        switch (ref.Editor) {
        case Ed::eciCheck:
            // A null flag becomes "0", so a check cell is not left empty and an untouched one
            // compares equal to its old value.
            texto = valor.toInt() == 1 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case Ed::eciDecimal:
            // A null number stays empty instead of becoming zero. Doses and the like get two
            // decimals, while the score keeps the default number format.
            if (!valor.isNull())
                texto = ref.Campo == C::Escore ? FormatoBR::Numero(valor.toDouble())
                                               : FormatoBR::Numero(valor.toDouble(), QStringLiteral("#0.00"));
            break;
        case Ed::eciData:
            texto = TextoData(valor);
            break;
        case Ed::eciLista:
            texto = TextoChave(valor);
            break;
        case Ed::eciFixa:
            texto = valor.toString();
            // Passed through the yes/no code and back, so that the cell holds the form
            // RetornaSimNao gives and not the raw column text.
            if (ref.Campo == C::Ciclicidade)
                texto = RetornaSimNao(RetornaCodigoSimNao(texto));
            break;
        case Ed::eciTexto:
        case Ed::eciHora:
            texto = valor.toString();
            break;
        }
        // SetValor is used, not DefineValor: there a changed bull clears the semen batch, while
        // here bull and batch come from the same stored row.
        linha.SetValor(ref.Campo, texto);
    }
    // Has to follow the loop, which is where the bull's key is read.
    FiltraPartidaPeloTouro(linha, linha.Valor(C::ReprodutorIATF));
    linha.Ordem = v(indices.Ordem).toInt();
    const int ordemNaEstacao = v(indices.OrdemNaEstacao).toInt();
    linha.OrdemIatf = !numero.isEmpty() && ordemNaEstacao > 0 ? QString::number(ordemNaEstacao) : QString();
    // From here on Alterado compares against these values. Without this step the cells of a
    // freshly read row would count as changed.
    if (guardaValoresIniciais)
        linha.GuardaValoresIniciais();
}

void TMotorGradeLoteAnimal::PreencheListaLoteAnimalGravados()
{
    // Everything that refers to the old rows by index or key is emptied with them; a tick or
    // blank-row entry left behind would point to a row that is gone.
    m_linhas.clear();
    m_ordem.clear();
    m_marcacao.LimpaLista();
    m_brancoGravadas.clear();
    m_brancoNaoGravadas.clear();
    QSqlQuery q = AbreLoteAnimal({});
    const TIndicesConsulta indices = IndicesConsulta(q);
    while (q.next()) {
        // The order passed is 0 because PopulaLinha sets the real one right after.
        TDadoIatf& linha = NovaLinha(false, q.value(indices.CdLoteAnimal).toString(), 0);
        PopulaLinha(linha, q, indices, true);
        AtualizaListasEmBranco(linha);
    }
    // The query returns the rows by ORDEM, so the grid starts in inclusion order with no sorted
    // column.
    m_ordenacaoInclusao = true;
    m_colunaOrdenacao.reset();
    AplicaBusca();
    AtualizaTotalizadoresGrid();
}

// Reads stored rows again over those in the grid, which drops values typed and not saved as well
// as the mark of a refused save. An empty list of keys refreshes the whole phase. Stored rows that
// the grid does not hold are skipped, not added.
void TMotorGradeLoteAnimal::AtualizaGrid(const TListaChaves& cdLoteAnimais)
{
    QSet<qint64> procuradas(cdLoteAnimais.begin(), cdLoteAnimais.end());
    QSqlQuery q = AbreLoteAnimal(cdLoteAnimais);
    const TIndicesConsulta indices = IndicesConsulta(q);
    while (q.next()) {
        const QString chave = q.value(indices.CdLoteAnimal).toString();
        // Needed for long lists, where AbreLoteAnimal leaves the key filter out and returns the
        // whole phase.
        if (!procuradas.isEmpty() && !procuradas.contains(chave.toLongLong()))
            continue;
        // The row is found by its key: two rows may show the same number.
        const int i = IndiceLinhaPorChave(chave);
        if (i < 0)
            continue;
        TDadoIatf& linha = Linha(i);
        const int ordem = linha.Ordem;
        PopulaLinha(linha, q, indices, true);
        // A null ORDEM would have become 0 in PopulaLinha, so the order the row already had in
        // memory is put back.
        linha.Ordem = q.value(indices.Ordem).isNull() ? ordem : linha.Ordem;
        linha.SetErroGravacao({});
        AtualizaListasEmBranco(linha);
    }
    AplicaBusca();
}

int TMotorGradeLoteAnimal::AcrescentarLinhaEmBranco()
{
    TDadoIatf& linha = NovaLinha(true, {}, OrdemSemInclusao.toInt());
    // Without saved values each empty cell would count as changed; with them, leaving a cell
    // untouched writes nothing.
    linha.GuardaValoresIniciais();
    m_brancoNaoGravadas.insert(linha.CodigoLoteAnimal);
    AtualizaTotalizadoresGrid();
    // The index within m_linhas, not the position on screen: a search in force hides the blank
    // row.
    return TotalLinhas() - 1;
}

int TMotorGradeLoteAnimal::IndiceLinhaPorChave(const QString& cdLoteAnimal) const
{
    for (int i = 0; i < TotalLinhas(); ++i)
        if (Linha(i).CodigoLoteAnimal == cdLoteAnimal)
            return i;
    return -1;
}

int TMotorGradeLoteAnimal::RetornaIndexLinhaAnimal(const QString& numero) const
{
    // Spaces around the number and letter case are ignored, and the first match wins. Empty text
    // matches the first row without a number.
    const QString procurado = numero.trimmed().toUpper();
    for (int i = 0; i < TotalLinhas(); ++i)
        if (Linha(i).Valor(C::NumeroAnimal).trimmed().toUpper() == procurado)
            return i;
    return -1;
}

void TMotorGradeLoteAnimal::AtualizaListasEmBranco(const TDadoIatf& linha)
{
    const bool semAnimal = linha.Valor(C::NumeroAnimal).trimmed().isEmpty();
    const QString& chave = linha.CodigoLoteAnimal;
    // Taken out of both sets first, so a key is in one of them at most and the union in the totals
    // counts each blank row once. Call this after the row's key and NovoRegistro have their final
    // values.
    m_brancoGravadas.remove(chave);
    m_brancoNaoGravadas.remove(chave);
    if (semAnimal)
        (linha.NovoRegistro ? m_brancoNaoGravadas : m_brancoGravadas).insert(chave);
}

// ---------------------------------------------------------------------------------------
// Cells

void TMotorGradeLoteAnimal::DefineValor(TDadoIatf& linha, TEnumCampoIatf campo, const QString& valor)
{
    // A batch belongs to one bull, so a new bull empties the chosen batch and lists his own.
    // Setting the same bull again keeps the batch. Loading a stored row goes round this method for
    // that reason.
    if (campo == C::ReprodutorIATF && valor != linha.Valor(C::ReprodutorIATF)) {
        linha.SetValor(C::PartidaSemenIATF, {});
        FiltraPartidaPeloTouro(linha, valor);
    }
    linha.SetValor(campo, valor);
}

void TMotorGradeLoteAnimal::FiltraPartidaPeloTouro(TDadoIatf& linha, const QString& cdReprodutor) const
{
    // Inactive batches are copied too, so that a row that already uses one can still show and keep
    // it. Without a bull the list stays empty.
    linha.Partidas.clear();
    if (cdReprodutor.isEmpty())
        return;
    for (const auto& item : m_listas.PartidasDoTouro(cdReprodutor))
        linha.Partidas.append({item.Chave, item.Texto, item.Ativo});
}

QString TMotorGradeLoteAnimal::TextoCampo(const TDadoIatf& linha, TEnumCampoIatf campo) const
{
    const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
    const QString& valor = linha.Valor(campo);
    switch (ref.Editor) {
    case Ed::eciCheck:
        return RetornaMensagem(linha.Marcado(campo) ? QStringLiteral("Sim") : QString::fromUtf8("Não"));
    case Ed::eciLista:
        // The row's own batches are searched first, then all of them, so a stored batch of another
        // bull still shows its name.
        if (campo == C::PartidaSemenIATF) {
            for (const auto& p : linha.Partidas)
                if (p.Chave == valor)
                    return p.Nome;
            return m_listas.TextoPartida(valor);
        }
        return m_listas.Texto(ref.Lista, valor);
    case Ed::eciFixa: {
        // Older rows keep the single dose as "Mo".
        if ((campo == C::UsoImplante || campo == C::UsoImplantePrecoce) && valor == QLatin1String("Mo"))
            return QStringLiteral("Monodose");
        const QString texto = TextoItemFixo(campo, valor);
        // A code that is not on the list is shown as stored, so the user sees that the cell holds
        // something.
        return texto.isEmpty() ? valor : texto;
    }
    default:
        return valor;
    }
}

QList<TListasGradeIatf::TItem> TMotorGradeLoteAnimal::OpcoesCampo(const TDadoIatf& linha, TEnumCampoIatf campo) const
{
    const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
    const QString& atual = linha.Valor(campo);
    // Stays empty for cells that are neither a lookup nor a fixed list.
    QList<TListasGradeIatf::TItem> opcoes;
    if (ref.Editor == Ed::eciFixa) {
        for (const auto& item : ItensFixosCampo(campo))
            opcoes.append({item.Codigo, item.Texto, true});
        return opcoes;
    }
    if (ref.Editor != Ed::eciLista)
        return opcoes;
    if (campo == C::PartidaSemenIATF) {
        // An inactive batch is offered only when the row already holds it; otherwise opening the
        // list would lose the current choice. The lookup lists below follow the same rule.
        for (const auto& p : linha.Partidas)
            if (p.Ativa || p.Chave == atual)
                opcoes.append({p.Chave, p.Nome, p.Ativa});
        return opcoes;
    }
    for (const auto& item : m_listas.Lista(ref.Lista))
        if (item.Ativo || item.Chave == atual)
            opcoes.append(item);
    return opcoes;
}

// ---------------------------------------------------------------------------------------
// Saving one cell

void TMotorGradeLoteAnimal::Recusa(TDadoIatf& linha, TEnumCampoIatf campo, const QString& texto)
{
    // Marks the row and stops nothing: the typed value stays and the caller returns its own
    // result. PossuiErro looks at this text, so an empty one would leave the row unmarked.
    linha.SetErroGravacao(texto);
    linha.SetCampoComErro(campo);
}

QString TMotorGradeLoteAnimal::ValorParametro(const TDadoIatf& linha, TEnumCampoIatf campo) const
{
    return linha.Valor(campo).trimmed();
}

void TMotorGradeLoteAnimal::AdicionaParametro(TArrayOfParametroGravacao& parametros, const TDadoIatf& linha,
                                              TEnumCampoIatf campo) const
{
    const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
    // The first entry of a column wins, so the sweeps over the cell map can pass each cell without
    // repeating one added before. The table is compared too, because a column name may exist in
    // both tables.
    for (const auto& p : parametros)
        if (p.NomeParametro.compare(ref.NomeCampo, Qt::CaseInsensitive) == 0 &&
            p.NomeTabela.compare(ref.NomeTabela, Qt::CaseInsensitive) == 0)
            return;
    TParametroGravacao p;
    p.NomeTabela = ref.NomeTabela;
    p.NomeParametro = ref.NomeCampo;
    p.ValorParametro = ValorParametro(linha, campo);
    p.TipoParametro = ref.TipoCampo;
    parametros.append(p);
}

// A null CDANIMAL reads as 0, so a stored row without a cow gives true.
bool TMotorGradeLoteAnimal::LinhaSemAnimalGravada(int cdLoteAnimal) const
{
    return ConsultaValor(m_conexao, QStringLiteral("LOTEANIMAL"), QStringLiteral("CDANIMAL"),
                         QStringLiteral("CDLOTEANIMAL = :CHAVE"), {{QStringLiteral("CHAVE"), cdLoteAnimal}})
               .toInt() == 0;
}

// All or nothing: a step with no cell filled passes, and so does a complete one, while a partly
// filled step gives the message with the first empty cell. With three cells listed and only the
// second filled, the message names the first. An entry is "COLUMN=Title", and a missing title is
// taken from the cell map.
QString TMotorGradeLoteAnimal::ValidaObrigatorios(const TDadoIatf& linha, TEnumTipoManejo manejo) const
{
    const QStringList lista = CamposObrigatoriosPorFase.value(manejo);
    bool algumPreenchido = false;
    QString primeiroVazio;
    bool possuiVazio = false;
    for (const QString& entrada : lista) {
        const QString coluna = entrada.section(QLatin1Char('='), 0, 0).trimmed();
        const TReferenciaCampoIATF* ref = ReferenciaPorNomeCampo(coluna.toUpper());
        // A check cell holds "0" or "1", so counting it would make an untouched step look partly
        // filled.
        if (!ref || ref->Editor == Ed::eciCheck)
            continue;
        if (linha.Valor(ref->Campo).trimmed().isEmpty()) {
            if (!possuiVazio) {
                possuiVazio = true;
                primeiroVazio = entrada.section(QLatin1Char('='), 1);
                if (primeiroVazio.isEmpty())
                    primeiroVazio = ref->TituloCampo;
            }
        } else {
            algumPreenchido = true;
        }
    }
    if (algumPreenchido && possuiVazio)
        return PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {primeiroVazio});
    return {};
}

// The rule itself belongs to the owner, which knows the header; this method hands it the product
// and dose of each step in turn and stops at the first message. With the default owner every step
// passes.
QString TMotorGradeLoteAnimal::ValidaProdutosDosesLinha(const TDadoIatf& linha) const
{
    const struct {
        M manejo;
        C produto;
        C dose;
        const char* labelDose;
        const char* titulo;
    } regras[] = {
        {M::tmImplante, C::ProdutoImplante, C::DoseEstrogenio, "", "Implante"},
        {M::tmLuteolise1, C::ProdutoLuteolise1, C::DoseLuteolise1, "Dose", "Luteólise 1"},
        {M::tmLuteolise2, C::ProdutoLuteolise2, C::DoseLuteolise2, "Dose", "Luteólise 2"},
        {M::tmEDFF, C::ProdutoEstimuloDes, C::DoseEstimuloDes, "Dose", "Estímulo desenvolvimento folicular"},
        {M::tmEOV, C::ProdutoEstimuloOvu, C::DoseEstimuloOvu, "Dose", "Estímulo ovulatório"},
    };
    for (const auto& r : regras) {
        const QString msg = Dono().RegraProdutoDose(r.manejo, linha.Valor(r.produto), linha.Valor(r.dose),
                                                 QString::fromUtf8(r.labelDose), QStringLiteral("Produto"),
                                                 QString::fromUtf8(r.titulo));
        if (!msg.isEmpty())
            return msg;
    }
    return {};
}

TMotorGradeLoteAnimal::TResultadoGravacao TMotorGradeLoteAnimal::GravaCampoLinha(TDadoIatf& linha, TEnumCampoIatf campo)
{
    // A cell refused earlier keeps its typed value unsaved: saving another cell of the row
    // neither writes that value (its own checks did not pass) nor takes its mark away.
    const bool outraRecusada = linha.PossuiErro() && linha.CampoComErro() != campo;
    // Copied before the save because GravaCampoLinhaInterno clears the row's error as it starts.
    const TEnumCampoIatf recusada = linha.CampoComErro();
    const QString motivo = linha.ErroGravacao();
    m_celulaNaoGravar = outraRecusada ? std::optional<TEnumCampoIatf>(recusada) : std::nullopt;
    const auto resultado = [&] {
        // Exceptions end here and become results. A silent abort leaves no mark, while other
        // errors mark the cell with their message.
        try {
            return GravaCampoLinhaInterno(linha, campo);
        } catch (const AbortoSilencioso&) {
            return TResultadoGravacao::rgAbortado;
        } catch (const ExcecaoSistema& e) {
            // The typed value stays in the cell, marked, and the database as it was.
            Recusa(linha, campo, e.Mensagem());
            return TResultadoGravacao::rgRecusado;
        } catch (const std::exception& e) {
            Recusa(linha, campo, QString::fromUtf8(e.what()));
            return TResultadoGravacao::rgRecusado;
        }
    }();
    // Holds for this save alone; left set, it would keep the cell out of later saves, its own
    // included.
    m_celulaNaoGravar.reset();
    // The older mark returns only when this save left none, because a row has room for a single
    // refused cell.
    if (outraRecusada && !linha.PossuiErro())
        Recusa(linha, recusada, motivo);
    return resultado;
}

TMotorGradeLoteAnimal::TResultadoGravacao TMotorGradeLoteAnimal::GravaCampoLinhaInterno(TDadoIatf& linha,
                                                                                        TEnumCampoIatf campo)
{
    using R = TResultadoGravacao;
    // Comes first because the step choice, the diagnosis check and the insert below all read
    // m_fase, which may lag behind the dates shown in the header.
    AtualizaFasePeloDono();
    linha.SetErroGravacao({});
    bool alteraCategoriaAnterior = false;
    const QString numero = linha.Valor(C::NumeroAnimal).trimmed();

    // A number that another row of the phase already shows.
    if (!InclusaoIndividual && campo == C::NumeroAnimal && !numero.isEmpty()) {
        for (const auto& outra : m_linhas)
            if (outra.get() != &linha && outra->Valor(C::NumeroAnimal).trimmed() == numero) {
                // The number just typed is removed and the other row keeps its cow. Individual
                // inclusion does not make this check.
                linha.SetValor(C::NumeroAnimal, {});
                ExibeMensagem(RetornaMensagem(QStringLiteral("MSG204")));
                return R::rgAbortado;
            }
    }

    // An electronic tag typed into a row without a number gives the number.
    if (campo == C::IdentEletronica && numero.isEmpty()) {
        const QString tag = linha.Valor(C::IdentEletronica).trimmed();
        // The last six characters become the number: "982000123456" gives "123456". The save then
        // starts over as one of the number cell, so the duplicate check and the questions about
        // the cow run for it. It goes round once at most, since the row now has a number. A tag of
        // six characters or fewer is saved as an ordinary cell.
        if (tag.size() > 6) {
            linha.SetValor(C::NumeroAnimal, tag.right(6));
            return GravaCampoLinhaInterno(linha, C::NumeroAnimal);
        }
    }

    if (EhDose(campo) || campo == C::Escore || campo == C::TemperaturaRetal) {
        const QString formatado = FormataTextoDecimal(linha.Valor(campo).trimmed());
        // Doses and the temperature take the formatted text, so the comparison with the saved
        // value further down is made on equal formats. The score keeps the text as typed.
        if (campo != C::Escore)
            linha.SetValor(campo, formatado);
    }
    if (campo == C::Escore) {
        // An empty score is checked as 0. When the check refuses, a value above 5 gives MSG163 and
        // any other gives MSG186.
        const double escore = FormatoBR::LeNumero(linha.Valor(campo)).value_or(0);
        if (!ValidaEscore(escore)) {
            Recusa(linha, campo,
                   RetornaMensagem(escore > 5 ? QStringLiteral("MSG163") : QStringLiteral("MSG186")));
            return R::rgAbortado;
        }
    }

    // The starting action: register the cow, or use the existing one when the row already has her.
    // For a new number MatrizValida replaces it below.
    Acao acao = Acao::tpCadastrar;
    if (InclusaoIndividual)
        acao = TipoAcaoAnimalIncIndividual;
    else if (linha.AnimalJaCadastrado)
        acao = Acao::tpUsarExistente;

    // Stands after the formatting, so text that formats to the saved value writes nothing. The
    // row's error has been cleared by then.
    if (!linha.Alterado(campo))
        return R::rgSemAlteracao;

    // Both are kept because the write changes them: the catch block puts them back, and the steps
    // after the commit need to know whether the row was new.
    const bool eraNova = linha.NovoRegistro;
    const QString chaveAntes = linha.CodigoLoteAnimal;

    // A new cow number.
    if (campo == C::NumeroAnimal) {
        if (!InclusaoIndividual && !numero.isEmpty()) {
            // The steps are asked for when a row gets its first cow. Replacing the cow of a row
            // that had one keeps the steps chosen before, and rows from the popup are not asked.
            if ((linha.NovoRegistro || linha.ValorAntigo(campo).trimmed().isEmpty()) && !linha.EhDoPopup) {
                TTipoManejoSet habilitados;
                for (int m = 0; m < 8; ++m)
                    if (m_fase.Datas[m].isValid())
                        habilitados.Inclui(M(m));
                const std::optional<TTipoManejoSet> escolha = Dono().EtapasDaNovaMatriz(habilitados);
                // On cancel the saved value is emptied along with the cell, so the row is blank
                // again and any number typed next counts as a change.
                if (!escolha) {
                    linha.SetValor(C::NumeroAnimal, {});
                    linha.SetValorAntigo(C::NumeroAnimal, {});
                    return R::rgAbortado;
                }
                // A choice without the implant is refused, unless it is empty. Insemination
                // without the removal needs a yes, with no as the default: implant and
                // insemination ask, implant, removal and insemination pass, and insemination alone
                // is refused here.
                if (!escolha->Vazio() && !escolha->Contem(M::tmImplante)) {
                    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG202")));
                    return R::rgAbortado;
                }
                if (escolha->Contem(M::tmIatf) && !escolha->Contem(M::tmRetirada) &&
                    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG203")),
                                  TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
                    return R::rgAbortado;
                if (!Dono().EtapasDaLinhaAceitas(*escolha, false, linha.CodigoLoteAnimal.toInt()))
                    return R::rgAbortado;
                linha.ManejosSelecionados = *escolha;
            }
            QDate ultimoParto;
            // The defaults are read here just for the last calving date that MatrizValida takes;
            // PreencheDadosPadrao reads them again to fill the row. A temporary key such as -3 is
            // passed as 0, so the owner does not take it for a stored row.
            if (const auto linhasPadrao = Dono().PadroesDaLinha(false, linha.ManejosSelecionados,
                                                                std::max(0, linha.CodigoLoteAnimal.toInt()))) {
                const auto padroes = ParametrosLinhaLote::LePadroes(*linhasPadrao);
                ultimoParto = LeData(padroes.value(QStringLiteral("DTULTIMOPARTO")));
            }
            // May set alteraCategoriaAnterior, which later decides how PreencheDadosPadrao fills
            // the category.
            acao = MatrizValida(numero, alteraCategoriaAnterior, ultimoParto, linha.CodigoAnimal);
            linha.TipoAcaoCadastroAnimal = acao;
            if (acao == Acao::tpNaoUsar) {
                linha.SetValor(C::NumeroAnimal, {});
                linha.SetValorAntigo(C::NumeroAnimal, {});
                return R::rgAbortado;
            }
        }
        if (acao == Acao::tpUsarExistente && (!InclusaoIndividual || !BoAnimalJaNoGrid)) {
            // The register's tag, birth date and breed replace what the row showed before the
            // parameters are gathered, so the values written for a known cow are her own.
            if (auto animal = RetornaAnimal(m_conexao, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0)) {
                linha.SetValor(C::IdentEletronica, animal->IdentificacaoEletronica);
                linha.SetValor(C::DataNascimento,
                               animal->DtNascimento.isValid() ? FormatoBR::Data(animal->DtNascimento) : QString());
                linha.SetValor(C::ComposicaoRacial, animal->CdComposicaoRacial > 0
                                                        ? QString::number(animal->CdComposicaoRacial)
                                                        : QString());
                linha.AnimalJaCadastrado = true;
            }
        }
    }

    // No other step's data before the implant.
    if (linha.Valor(C::ProdutoImplante).isEmpty() && !linha.ManejosSelecionados.Contem(M::tmImplante)) {
        for (const auto& ref : MapaCamposIatf()) {
            if (ref.TipoManejo == M::tmImplante || ref.TipoManejo == M::tmNenhum)
                continue;
            const bool comDado =
                ref.Editor == Ed::eciCheck ? linha.Marcado(ref.Campo) : !linha.Valor(ref.Campo).trimmed().isEmpty();
            if (comDado) {
                Recusa(linha, campo,
                       QString::fromUtf8("O animal não possui o manejo \"Implante\" realizado.\rOs dados dos outros "
                                         "manejos não serão gravados enquanto o implante não for realizado."));
                return R::rgRecusado;
            }
        }
    }

    const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
    // A column that is absent from the map counts as not flagged and goes on.
    if (CamposCabecalhoObrigatorios.value(ref.NomeCampo, false)) {
        Recusa(linha, campo, RetornaMensagem(QStringLiteral("MSG118")));
        return R::rgRecusado;
    }
    if (campo == C::SituacaoAnimal && linha.Valor(C::SituacaoAnimal).isEmpty()) {
        Recusa(linha, campo,
               PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {RetornaMensagem(QString::fromUtf8("Situação"))}));
        return R::rgRecusado;
    }
    // Checked on each changed cell, whichever it is, because the category and the situation are
    // written along with the row.
    const QString combinacao = TValidacoesLoteAnimal::ValidaCombinacaoCategoriaSituacao(
        linha.Valor(C::Categoria), linha.Valor(C::SituacaoAnimal));
    if (!combinacao.isEmpty()) {
        Recusa(linha, campo, combinacao);
        return R::rgRecusado;
    }

    // A semen batch chosen must be one of the row's bull (rows stored otherwise are left be).
    if (const QString partida = linha.Valor(C::PartidaSemenIATF); campo == C::PartidaSemenIATF && !partida.isEmpty()) {
        const bool doTouro = std::any_of(linha.Partidas.cbegin(), linha.Partidas.cend(),
                                         [&](const TDadoIatf::TPartida& p) { return p.Chave == partida; });
        if (!doTouro) {
            Recusa(linha, campo, QString::fromUtf8("A partida de sêmen não é do reprodutor da linha."));
            return R::rgRecusado;
        }
    }

    TArrayOfParametroGravacao parametros;
    {
        // This entry has to stay at index 0: the insert below writes the final order into
        // parametros[0]. A row without an order sends empty text.
        TParametroGravacao ordem;
        ordem.NomeTabela = QStringLiteral("LOTEANIMAL");
        ordem.NomeParametro = QStringLiteral("ORDEM");
        ordem.TipoParametro = QMetaType::Int;
        ordem.ValorParametro = linha.Ordem > 0 ? QString::number(linha.Ordem) : QString();
        parametros.append(ordem);
    }
    // Added ahead of the sweeps over the map, which then skip this column.
    AdicionaParametro(parametros, linha, campo);

    // A new cow takes the editor's default values.
    if (campo == C::NumeroAnimal) {
        // Defaults fill a row when it is new, when its cow is not in the register, or when the
        // stored row had no cow yet. Changing the cow of a stored row that already had one keeps
        // the data the row holds.
        bool padroes;
        if (linha.NovoRegistro || !linha.AnimalJaCadastrado)
            padroes = true;
        else if (InclusaoIndividual || linha.CodigoLoteAnimal.toInt() < 1)
            padroes = false;
        else
            padroes = LinhaSemAnimalGravada(linha.CodigoLoteAnimal.toInt());
        if (padroes) {
            if (!InclusaoIndividual)
                PreencheDadosPadrao(linha, !linha.AnimalJaCadastrado, alteraCategoriaAnterior);
            else if (acao == Acao::tpBaixarERecadastrar)
                PreencheDadosPadrao(linha, true, false);
        }
    }
    // These sweeps come after the defaults, since AdicionaParametro copies the value at the moment
    // of the call. Cells of the cow's own side go before those of the steps.
    for (const auto& r : MapaCamposIatf())
        if (r.LadoEsquerdo)
            AdicionaParametro(parametros, linha, r.Campo);
    for (const auto& r : MapaCamposIatf())
        if (!r.LadoEsquerdo)
            AdicionaParametro(parametros, linha, r.Campo);

    // These checks also follow the defaults, so a cell that a default has filled does not count as
    // missing.
    for (M manejo : {M::tmNenhum, M::tmIatf}) {
        const QString msg = ValidaObrigatorios(linha, manejo);
        if (!msg.isEmpty()) {
            Recusa(linha, campo, msg);
            return R::rgRecusado;
        }
    }
    const QString produtos = ValidaProdutosDosesLinha(linha);
    if (!produtos.isEmpty()) {
        Recusa(linha, campo, produtos);
        return R::rgRecusado;
    }

    // Everything below runs in one transaction: the reads of the last check, the batch save,
    // the row and its animal. A read of its own would begin and commit a transaction of its
    // own, which costs page writes of the database's header.
    TransacaoGuard transacao(m_conexao);

    // A cow found pregnant after this insemination needs her semen batch. The row's cow is
    // the animal it points at while her number stands as saved.
    const QString numeroAtual = linha.Valor(C::NumeroAnimal).trimmed();
    if (linha.Valor(C::PartidaSemenIATF).isEmpty() && !numeroAtual.isEmpty() && m_fase.DataIatf().isValid()) {
        // The stored animal key is used only while the number is unchanged; after a change it
        // would still point to the previous cow, so she is looked up by number.
        int cdVaca = !linha.Alterado(C::NumeroAnimal) && linha.AnimalJaCadastrado ? linha.CodigoAnimal : 0;
        if (cdVaca <= 0)
            if (const auto vaca = RetornaAnimal(m_conexao, numeroAtual, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0))
                cdVaca = vaca->CdAnimal;
        const TRecDiagnostico dg =
            cdVaca > 0 ? RetornaProximoDG(m_conexao, cdVaca, m_fase.CdEstacao, 0, m_fase.DataIatf()) : TRecDiagnostico();
        // Nothing is written up to this point, so returning with the transaction unconfirmed
        // leaves the database as it was.
        if (dg.CdDiagnosticoAnimal > 0 && DiagnosticoPositivo(dg.CdDiagnostico)) {
            Recusa(linha, campo, PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG218")), {linha.Valor(C::NumeroAnimal)}));
            return R::rgRecusado;
        }
    }

    // For a cow not yet in the register, a later cell repeats the action decided when her number
    // was typed, because MatrizValida runs only for the number cell.
    if (!linha.AnimalJaCadastrado && campo != C::NumeroAnimal && !linha.Valor(C::NumeroAnimal).trimmed().isEmpty())
        acao = linha.TipoAcaoCadastroAnimal;

    if (!GravaLoteAnimal)
        throw ExcecaoSistema(QStringLiteral("No cow-row writer is set."));

    // A stored row of a registered cow whose number stands as saved writes only the cells
    // that changed: the rest of the row, the animal and the category of the cow's other rows
    // stay as the database holds them. Rewriting them unchanged would still cost the commit
    // their pages, and the change log a row written and removed for each.
    if (!linha.NovoRegistro && acao == Acao::tpUsarExistente && !linha.Alterado(C::NumeroAnimal))
        parametros = ParametrosLinhaLote::SoCelulasAlteradas(parametros, linha);
    // The cell refused earlier goes out of the parameters by column and table, so its unchecked
    // value does not travel with this save.
    if (m_celulaNaoGravar) {
        const TReferenciaCampoIATF& recusada = ReferenciaCampo(*m_celulaNaoGravar);
        parametros.erase(std::remove_if(parametros.begin(), parametros.end(),
                                        [&](const TParametroGravacao& p) {
                                            return p.NomeParametro.compare(recusada.NomeCampo, Qt::CaseInsensitive) == 0
                                                && p.NomeTabela.compare(recusada.NomeTabela, Qt::CaseInsensitive) == 0;
                                        }),
                         parametros.end());
    }

    // On any failure the row gets its temporary key back.
    try {
        // Asked once and kept, because saving the batch below may change the answer.
        const bool loteEmEdicao = Dono().LoteNaoGravado();
        // The batch save inserts the carried-over cows itself, this row's among them. Her stored
        // row is then looked up by number and this save turns into an update; an insert would give
        // her a second row in the phase. When none is found, the row stays new and goes to the
        // insert.
        if (linha.DaFaseAnterior && BoExisteAnimalDoLoteAnterior && linha.NovoRegistro && loteEmEdicao) {
            if (!Dono().GravaLoteAntesDaLinha())
                throw ErroParaUsuario(QString::fromUtf8("O lote e a fase não foram gravados: a linha não foi gravada."));
            const int chave =
                ConsultaValor(m_conexao, QStringLiteral("LOTEANIMAL"), QStringLiteral("CDLOTEANIMAL"),
                              QStringLiteral("CDLOTEITEM = :FASE AND EXISTS (SELECT 1 FROM ANIMAL A WHERE A.CDANIMAL = "
                                             "LOTEANIMAL.CDANIMAL AND UPPER(A.NUMERO) = UPPER(:NUMERO))"),
                              {{QStringLiteral("FASE"), m_fase.CdLoteItem},
                               {QStringLiteral("NUMERO"), linha.Valor(C::NumeroAnimal).trimmed()}})
                    .toInt();
            if (chave > 0) {
                // The tick is found by the old key, so it is moved before the row takes the new
                // one; otherwise the row would lose it.
                if (TCheck* marca = m_marcacao.GetItem(linha.CodigoLoteAnimal))
                    marca->SetChave(QString::number(chave));
                linha.CodigoLoteAnimal = QString::number(chave);
                linha.NovoRegistro = false;
            }
        }
        if (linha.NovoRegistro) {
            if (loteEmEdicao && !Dono().GravaLoteAntesDaLinha())
                throw ErroParaUsuario(QString::fromUtf8("O lote e a fase não foram gravados: a linha não foi gravada."));
            const int chave = RetornaProximoCodigo(m_conexao, QStringLiteral("GEN_LOTEANIMAL"));
            // A row without a real order goes after the highest of the phase: with 12 found, it
            // gets 13. This is read after the batch save, inside the same transaction, so rows
            // inserted by that save are counted.
            if (linha.Ordem == 0 || linha.Ordem == 999999) {
                linha.Ordem = RetornaMaiorCodigo(m_conexao, QStringLiteral("LOTEANIMAL"), QStringLiteral("ORDEM"),
                                                 QStringLiteral("CDLOTEITEM = :FASE"),
                                                 {{QStringLiteral("FASE"), m_fase.CdLoteItem}}) + 1;
                parametros[0].ValorParametro = QString::number(linha.Ordem);
            }
            if (TCheck* marca = m_marcacao.GetItem(linha.CodigoLoteAnimal))
                marca->SetChave(QString::number(chave));
            linha.CodigoLoteAnimal = QString::number(chave);
            GravaLoteAnimal(m_conexao, m_fase.CdLoteItem, chave, m_fase.CdEstacao, parametros, acao,
                            TEnumTipoAcaoCrud::Inclusao);
        } else {
            GravaLoteAnimal(m_conexao, m_fase.CdLoteItem, linha.CodigoLoteAnimal.toInt(), m_fase.CdEstacao, parametros,
                            acao, TEnumTipoAcaoCrud::Alteracao);
        }
        transacao.Confirma();
    } catch (...) {
        // The stored key was never committed, so the row and its tick go back to the temporary
        // one, and NovoRegistro returns so that the next attempt inserts again. The exception goes
        // on to GravaCampoLinha, which marks the cell.
        if (linha.CodigoLoteAnimal != chaveAntes) {
            if (TCheck* marca = m_marcacao.GetItem(linha.CodigoLoteAnimal))
                marca->SetChave(chaveAntes);
            linha.CodigoLoteAnimal = chaveAntes;
        }
        linha.NovoRegistro = eraNova;
        throw;
    }

    // Written: the row as it now stands is what the database holds.
    m_brancoNaoGravadas.remove(chaveAntes);
    linha.NovoRegistro = false;
    linha.GuardaValoresIniciais();
    linha.AnimalJaCadastrado = !linha.Valor(C::NumeroAnimal).trimmed().isEmpty();
    // Files the row under its present key; the temporary key had to be removed above because this
    // call does not know it.
    AtualizaListasEmBranco(linha);
    // The cow, her sortable number and her order in the season change only with her
    // number or her bull.
    const bool mudaVaca = eraNova || campo == C::NumeroAnimal || campo == C::IdentEletronica;
    if (mudaVaca || campo == C::ReprodutorIATF)
        linha.OrdemIatf.clear();
    // Read back from the stored row because the writer settles which animal the row points to: it
    // may have registered a new one.
    if (mudaVaca)
        linha.CodigoAnimal = ConsultaValor(m_conexao, QStringLiteral("LOTEANIMAL"), QStringLiteral("CDANIMAL"),
                                           QStringLiteral("CDLOTEANIMAL = :CHAVE"),
                                           {{QStringLiteral("CHAVE"), linha.CodigoLoteAnimal.toInt()}})
                                 .toInt();
    if (linha.CodigoAnimal > 0 && mudaVaca) {
        if (auto animal = RetornaAnimalPorCodigo(m_conexao, linha.CodigoAnimal, m_fase.CdEstacao))
            linha.SetNumeroOrdenado(animal->NumeroOrdenado);
    }
    if (linha.CodigoAnimal > 0 && (mudaVaca || campo == C::ReprodutorIATF)) {
        // Gives the count before this insemination, and a bull in the row adds this one: "1"
        // becomes "2", and empty text becomes "1". This follows the sum in AbreLoteAnimal, so a
        // saved row shows what a reload would.
        linha.OrdemIatf = RetornaOrdemMatrizNaEstacao(m_conexao, linha.CodigoAnimal, m_fase.CdEstacao, m_fase.DataIatf());
        if (!linha.Valor(C::ReprodutorIATF).isEmpty())
            linha.OrdemIatf = QString::number(linha.OrdemIatf.toInt() + 1);
    }
    // Told on each written save of a row with a bull, not just when the bull changes, so an owner
    // must accept being told again.
    if (!linha.Valor(C::ReprodutorIATF).isEmpty())
        Dono().LinhaComTouroGravada();
    return R::rgGravado;
}

TEnumTipoAcaoCadastroAnimal TMotorGradeLoteAnimal::MatrizValida(const QString& numero, bool& alteraCategoriaAnterior,
                                                                 const QDate& dataUltimoParto, int cdAnimalMatriz)
{
    return DecideMatrizExistente(m_conexao, m_fase.CdEstacao, m_fase.DataIatf(), numero, alteraCategoriaAnterior,
                                 dataUltimoParto, cdAnimalMatriz);
}

void TMotorGradeLoteAnimal::PreencheDadosPadrao(TDadoIatf& linha, bool preencheDadosAnimal, bool alteraTipoAnimal)
{
    // Fills a row from the owner's "NAME=value" lines; without an answer the row stays as it is.
    // The cells are only set here: the caller gathers them into parameters afterwards.
    const auto linhasPadrao =
        Dono().PadroesDaLinha(InclusaoIndividual, linha.ManejosSelecionados, std::max(0, linha.CodigoLoteAnimal.toInt()));
    if (!linhasPadrao)
        return;
    const auto padroes = ParametrosLinhaLote::LePadroes(*linhasPadrao);
    // A name missing from the defaults leaves the cell alone, while one present with an empty
    // value clears a text or lookup cell.
    auto aplica = [&](const char* chave, C campo) {
        const auto it = padroes.constFind(QLatin1String(chave));
        if (it == padroes.constEnd())
            return;
        const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
        QString valor = it.value();
        // A key that the lookup list does not hold is dropped, so the cell does not get a choice
        // that it cannot show. The semen batch is exempt and is kept as given.
        if (ref.Editor == Ed::eciLista && campo != C::PartidaSemenIATF && !m_listas.Contem(ref.Lista, valor))
            valor.clear();
        if (ref.Editor == Ed::eciFixa) {
            QString achado;
            for (const auto& item : ItensFixosCampo(campo))
                if (item.Codigo == valor || (campo != C::Ciclicidade && item.Codigo.startsWith(valor))) {
                    achado = item.Codigo;
                    break;
                }
            valor = achado;
        }
        if (ref.Editor == Ed::eciCheck)
            valor = valor == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        // Goes through DefineValor so that a default bull also lists his batches in the row.
        DefineValor(linha, campo, valor);
    };
    aplica("DTULTIMOPARTO", C::DataUltimoParto);
    aplica("CDSITUACAOANIMAL", C::SituacaoAnimal);
    if (preencheDadosAnimal) {
        aplica("CDCOMPOSICAORACIAL", C::ComposicaoRacial);
        aplica("DTNASCIMENTO", C::DataNascimento);
        aplica("IDENTIFICACAOELETRONICA", C::IdentEletronica);
    }
    if (padroes.contains(QStringLiteral("CDTIPOANIMAL"))) {
        const int categoria = padroes.value(QStringLiteral("CDTIPOANIMAL")).toInt();
        const auto mapa = MapaOrdemCronologicaCategAnimal();
        // When MatrizValida asked for the change and the map knows the default category, the
        // category comes from the map and situation 4 replaces the default applied above. In other
        // cases the default category is used as it is.
        if (alteraTipoAnimal && mapa.contains(categoria)) {
            DefineValor(linha, C::Categoria, QString::number(mapa.value(categoria)));
            DefineValor(linha, C::SituacaoAnimal, QStringLiteral("4"));
        } else {
            aplica("CDTIPOANIMAL", C::Categoria);
            auto vaca = RetornaAnimal(m_conexao, linha.Valor(C::NumeroAnimal).trimmed(),
                                      TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0);
            // For a cow whose category advances, the last calving date is taken from her row in
            // the phase of her previous diagnosis and replaces the default set earlier. A null
            // date there leaves the cell empty.
            if (vaca && AvancaCategoriaAnimal(m_conexao, vaca->CdAnimal, m_fase.CdEstacao, m_fase.DataIatf())) {
                const TRecDiagnostico dg =
                    RetornaDGAnterior(m_conexao, vaca->CdAnimal, m_fase.CdEstacao, 0, m_fase.DataIatf(), 0);
                linha.SetValor(C::DataUltimoParto,
                               TextoData(ConsultaValor(m_conexao, QStringLiteral("LOTEANIMAL"),
                                                       QStringLiteral("DTULTIMOPARTO"),
                                                       QStringLiteral("CDLOTEITEM = :F AND CDANIMAL = :A"),
                                                       {{QStringLiteral("F"), dg.CdLoteItem},
                                                        {QStringLiteral("A"), vaca->CdAnimal}})));
            }
        }
    }
    aplica("TIPONASCIMENTO", C::TipoNascimento);
    aplica("CDPRODUTOLUTEOLISE1", C::ProdutoLuteolise1);
    aplica("CDPRODUTOLUTEOLISE2", C::ProdutoLuteolise2);
    aplica("CDPRODUTOIMPLANTE", C::ProdutoImplante);
    aplica("CDESTROGENIOIMPLANTE", C::EstrogenioImplante);
    aplica("CDPRODUTOESTIMULODES", C::ProdutoEstimuloDes);
    aplica("CDPRODUTOESTIMULOOVULATORIO", C::ProdutoEstimuloOvu);
    aplica("RESPONSAVELRETIRADA", C::ResponsavelRetirada);
    aplica("RESPONSAVELIMPLANTE", C::ResponsavelImplante);
    aplica("DOSEESTROGENIO", C::DoseEstrogenio);
    aplica("DOSELUTEOLISE1", C::DoseLuteolise1);
    aplica("DOSELUTEOLISE2", C::DoseLuteolise2);
    aplica("DOSEESTIMULOOVULATORIO", C::DoseEstimuloOvu);
    aplica("DOSEESTIMULODESENVOLVIMENTO", C::DoseEstimuloDes);
    aplica("HRIMPLANTE", C::HrImplante);
    aplica("HRRETIRADA", C::HrRetirada);
    aplica("HRIATF", C::HrIATF);
    aplica("ESCORE", C::Escore);
    aplica("DESCONGELADORIATF", C::DescongeladorIATF);
    aplica("ECGESTIMULODESENVOLVIMENTO", C::Ecg);
    aplica("RBESTIMULODESENVOLVIMENTO", C::Rbe);
    aplica("SUPLEMENTOGORDURAIATF", C::SupGorduraIATF);
    aplica("SUPLEMENTOVITAMINICO", C::SuplementoVitaminico);
    aplica("SUPLEMENTOP4", C::SuplementoP4);
    aplica("USOUGNRH", C::UsouGnRH);
    aplica("VACAREFUGO", C::VacaRefugo);
    aplica("CICLICIDADE", C::Ciclicidade);
    aplica("TEMPERATURARETALIATF", C::TemperaturaRetal);
    aplica("VACINAREPRODUTIVAIATF", C::VacinaReprodutivaIATF);
    aplica("CIO36H", C::Cio36);
    aplica("CIO48H", C::Cio48);
    aplica("USOIMPLANTE", C::UsoImplante);
    aplica("STATUSIMPLANTERETIRADA", C::StatusImpRetirada);
    // The bull has to come before the batch: DefineValor empties the batch when the bull changes,
    // so in the other order the default batch would be lost.
    aplica("CDREPRODUTOR", C::ReprodutorIATF);
    aplica("CDINSEMINADOR", C::InseminadorIATF);
    aplica("CDTECNICO", C::TecnicoIATF);
    aplica("CDPARTIDASEMEN", C::PartidaSemenIATF);
    aplica("OBSERVACAO", C::Observacao);
    aplica("DTIMPLANTEPRECOCE", C::DataImplantePrecoce);
    aplica("USOIMPLANTEPRECOCE", C::UsoImplantePrecoce);
}

// ---------------------------------------------------------------------------------------
// Ticks, counters, deletion

bool TMotorGradeLoteAnimal::LinhaMarcada(const TDadoIatf& linha) const
{
    const TCheck* marca = m_marcacao.GetItem(linha.CodigoLoteAnimal);
    // A row with no tick entry counts as not ticked.
    return marca && marca->Checked();
}

void TMotorGradeLoteAnimal::MarcaLinha(const TDadoIatf& linha, bool marcada)
{
    TCheck* marca = m_marcacao.GetItem(linha.CodigoLoteAnimal);
    // A row that did not come through NovaLinha has no entry yet, so one is created.
    if (!marca)
        marca = m_marcacao.InsereItem(linha.CodigoLoteAnimal);
    marca->SetChecked(marcada);
}

int TMotorGradeLoteAnimal::PosicionaNaPrimeiraLinhaEmBranco() const
{
    // Blank rows already stored are looked for before the unsaved ones, even when an unsaved one
    // stands higher. The result is an index of m_linhas, or -1 when no row is blank.
    for (const QSet<QString>* lista : {&m_brancoGravadas, &m_brancoNaoGravadas})
        for (int i = 0; i < TotalLinhas(); ++i)
            if (lista->contains(Linha(i).CodigoLoteAnimal))
                return i;
    return -1;
}

int TMotorGradeLoteAnimal::RetornaLinhasSemAnimaisInformados() const
{
    int n = 0;
    // Looks at the cells as typed, so a number not saved yet already counts as given. The
    // blank-row sets behind the totals change only when a row is loaded or saved.
    for (const auto& linha : m_linhas)
        if (linha->Valor(C::NumeroAnimal).trimmed().isEmpty())
            ++n;
    return n;
}

// Inseminated and not inseminated cows are counted in the database, missing ones in the blank-row
// sets. The inner join leaves out stored rows without a cow, which the sets already count: 10 with
// a bull, 5 without and 2 blank rows give a total of 17.
TMotorGradeLoteAnimal::TTotalizadores TMotorGradeLoteAnimal::AtualizaTotalizadoresGrid()
{
    QSqlQuery q = m_conexao.Consulta(
        QStringLiteral("SELECT COALESCE(SUM(IIF(COALESCE(LA.CDREPRODUTORIATF, 0) > 0, 1, 0)), 0), "
                       "COALESCE(SUM(IIF(COALESCE(LA.CDREPRODUTORIATF, 0) > 0, 0, 1)), 0) "
                       "FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                       "WHERE LA.CDLOTEITEM = :FASE AND COALESCE(LA.CADASTRADOPELODG, 0) = 0"),
        {{QStringLiteral("FASE"), m_fase.CdLoteItem}});
    TTotalizadores t;
    if (q.next()) {
        t.Inseminadas = q.value(0).toInt();
        t.NaoInseminadas = q.value(1).toInt();
    }
    t.Faltantes = int((m_brancoGravadas + m_brancoNaoGravadas).size());
    t.Total = t.Faltantes + t.Inseminadas + t.NaoInseminadas;
    m_totais = t;
    return t;
}

void TMotorGradeLoteAnimal::ExcluiLinhasGrid(const QStringList& cdLoteAnimais)
{
    AtualizaFasePeloDono();
    TListaChaves gravadas;
    // The numbers of the rows, read before they leave the grid.
    QStringList numeros;
    for (const QString& chave : cdLoteAnimais) {
        bool ok = false;
        const qint64 valor = chave.trimmed().toLongLong(&ok);
        // Temporary keys are negative and have nothing stored under them, so they are removed from
        // the grid alone.
        if (ok && valor > 0)
            gravadas.append(valor);
        if (const int i = IndiceLinhaPorChave(chave.trimmed()); i >= 0)
            if (const QString numero = Linha(i).Valor(C::NumeroAnimal).trimmed(); !numero.isEmpty())
                numeros << numero;
    }
    // With carried-over cows the deletion has to run even when no stored key was given, because
    // such a cow can be known by her number alone.
    const bool marcaPorNumero = BoExisteAnimalDoLoteAnterior && !numeros.isEmpty();
    // The database goes first: if this throws, the grid still shows the rows.
    if (!gravadas.isEmpty() || marcaPorNumero)
        ExclusaoLinhasLote::ExcluiLinhasGravadas(m_conexao, m_fase.CdLote, m_fase.Ordem, gravadas, numeros,
                                                 BoExisteAnimalDoLoteAnterior);
    // Out of the grid, with their ticks and their places among the blank rows.
    for (const QString& chave : cdLoteAnimais) {
        // Looked up again for each key, since each removal shifts the rows behind it.
        const int i = IndiceLinhaPorChave(chave.trimmed());
        if (i < 0)
            continue;
        m_marcacao.Delete(chave.trimmed());
        m_brancoGravadas.remove(chave.trimmed());
        m_brancoNaoGravadas.remove(chave.trimmed());
        m_linhas.erase(m_linhas.begin() + i);
        m_ordem.removeOne(i);
        // Indexes above the removed row move down by one so that they keep pointing to the same
        // rows: removing row 2 from the order 3, 0, 2, 1 leaves 2, 0, 1.
        for (int& indice : m_ordem)
            if (indice > i)
                --indice;
    }
    // m_exibicao still holds the old indexes until this call, so nothing may read the displayed
    // rows before it.
    AplicaBusca();
    AtualizaTotalizadoresGrid();
}

// ---------------------------------------------------------------------------------------
// Order, search, export

void TMotorGradeLoteAnimal::ReordenaExibicao(const std::function<bool(int, int)>& menor)
{
    // Starts from creation order and sorts stably, so rows that compare equal stay in that order
    // whatever sort came before. The rows themselves do not move, only their indexes.
    QList<int> ordem;
    ordem.reserve(TotalLinhas());
    for (int i = 0; i < TotalLinhas(); ++i)
        ordem.append(i);
    std::stable_sort(ordem.begin(), ordem.end(), menor);
    m_ordem = ordem;
    AplicaBusca();
}

void TMotorGradeLoteAnimal::OrdenaPelaInclusao()
{
    auto chave = [this](int i) {
        const int ordem = Linha(i).Ordem;
        // A row without an order goes after those numbered below 99999 but before a row just typed
        // in, which has 999999.
        return ordem == 0 ? 99999 : ordem;
    };
    ReordenaExibicao([&](int a, int b) { return chave(a) < chave(b); });
    m_ordenacaoInclusao = true;
    m_colunaOrdenacao.reset();
}

void TMotorGradeLoteAnimal::OrdenaPelaColuna(TEnumCampoIatf campo)
{
    // Choosing the sorted column again turns the direction round, while another column starts
    // ascending. OrdenaPelaInclusao forgets the column, so the next choice after it is ascending
    // too.
    if (m_colunaOrdenacao == campo)
        m_ordenacaoCrescente = !m_ordenacaoCrescente;
    else
        m_ordenacaoCrescente = true;
    m_colunaOrdenacao = campo;
    m_ordenacaoInclusao = false;

    const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
    const bool crescente = m_ordenacaoCrescente;
    auto compara = [&](int a, int b) -> int {
        const TDadoIatf& la = Linha(a);
        const TDadoIatf& lb = Linha(b);
        switch (ref.Editor) {
        case Ed::eciDecimal: {
            // Empty or unreadable numbers compare as 0 and so mix with real zeros.
            const double x = FormatoBR::LeNumero(la.Valor(campo)).value_or(0);
            const double y = FormatoBR::LeNumero(lb.Valor(campo)).value_or(0);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case Ed::eciData: {
            const QDate x = LeData(la.Valor(campo));
            const QDate y = LeData(lb.Valor(campo));
            // A missing date counts as day 0, which puts it before the dates in use when
            // ascending.
            const qint64 jx = x.isValid() ? x.toJulianDay() : 0, jy = y.isValid() ? y.toJulianDay() : 0;
            return jx < jy ? -1 : (jx > jy ? 1 : 0);
        }
        case Ed::eciCheck:
            return int(la.Marcado(campo)) - int(lb.Marcado(campo));
        default: {
            // The cow's number is compared by its sortable form and other cells by the text shown,
            // so a lookup column sorts by name and not by key. A row whose sortable number is not
            // set yet compares as empty.
            const QString x = campo == C::NumeroAnimal ? la.NumeroOrdenado() : TextoCampo(la, campo);
            const QString y = campo == C::NumeroAnimal ? lb.NumeroOrdenado() : TextoCampo(lb, campo);
            return QString::compare(x.toUpper(), y.toUpper());
        }
        }
    };
    ReordenaExibicao([&](int a, int b) {
        const int c = compara(a, b);
        // Descending tests for greater instead of negating the ascending test: equal rows must
        // give false both ways, as std::stable_sort requires.
        return crescente ? c < 0 : c > 0;
    });
}

void TMotorGradeLoteAnimal::Busca(const QString& texto, TModoBusca modo)
{
    // Text made of spaces alone becomes empty, which ends the search and shows every row.
    m_busca = texto.trimmed();
    m_modoBusca = modo;
    AplicaBusca();
}

void TMotorGradeLoteAnimal::AplicaBusca()
{
    // Repairs the order when it does not cover the rows; this falls back to creation order and
    // loses the current sort.
    if (m_ordem.size() != TotalLinhas()) {
        m_ordem.clear();
        for (int i = 0; i < TotalLinhas(); ++i)
            m_ordem.append(i);
    }
    if (m_busca.isEmpty()) {
        m_exibicao = m_ordem;
        return;
    }
    const QString procurado = m_busca.toUpper();
    QList<int> exatas, contem;
    // Walks the rows in their sorted order, so the result of a search keeps it.
    for (int i : m_ordem) {
        const QString numero = Linha(i).Valor(C::NumeroAnimal).trimmed().toUpper();
        if (numero == procurado)
            exatas.append(i);
        if (numero.contains(procurado))
            contem.append(i);
    }
    // Searching "12" among 12, 112 and 120 shows just 12 in the exact-or-contains mode and all
    // three in the other. When no number is exactly 12, both modes show 112 and 120.
    m_exibicao = m_modoBusca == TModoBusca::mbExataOuContem && !exatas.isEmpty() ? exatas : contem;
}

QStringList TMotorGradeLoteAnimal::ExportaCsvGrid(const QString& titulo) const
{
    return ExportacaoCsvGradeLote::LinhasCsv(*this, titulo);
}
