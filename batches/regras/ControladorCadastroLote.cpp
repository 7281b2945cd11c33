/*
 * Carries the batch editor's data between its screen, the batch and phase records, and the cow
 * grid. Abre loads or creates one record of each kind and must run before the methods that use
 * them directly. From then on the header is read from m_visao, copied into the records by
 * EscreveNoRegistro and saved by GravaLote. The grid engine made by CriaMotor calls back here to
 * learn the current phase, to save the batch ahead of a row and to get a row's defaults. m_estado
 * carries what spans several saves, such as the cows taken over from the previous phase.
 */
#include "ControladorCadastroLote.h"

#include "batches/regras/CamposPadroesLote.h"
#include "batches/regras/consultas/ConsultasCadastroLote.h"
#include "batches/regras/gravacao/EdicaoLoteAnimal.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/ListaChaves.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSet>

namespace {

using M = TEnumTipoManejo;

QString S(const char* t) { return QString::fromUtf8(t); }

// Indexed by TEnumTipoManejo: DataGravada casts the step to find its column, so the order must
// follow the enum, with DTIATF at position 6 for tmIatf.
const char* const ColunasData[QuantidadeDatasProtocolo] = {
    "DTIMPLANTE", "DTLUTEOLISE1", "DTLUTEOLISE2", "DTESTIMULODESENVOLVIMENTO", "DTESTIMULOOVULATORIO",
    "DTRETIRADA", "DTIATF",       "DTIMPLANTEPRECOCE"};

// Text that does not read as a date becomes an invalid QVariant, so the column counts as null
// instead of failing; NumeroDoTexto does the same for numbers.
QVariant DataDoTexto(const QString& texto)
{
    const auto d = FormatoBR::LeData(texto);
    return d ? QVariant(*d) : QVariant();
}

QVariant NumeroDoTexto(const QString& texto)
{
    const auto n = FormatoBR::LeNumero(texto);
    return n ? QVariant(*n) : QVariant();
}

} // namespace

TControladorCadastroLote::TControladorCadastroLote(Conexao& conexao, IVisaoCadastroLote& visao)
    : m_conexao(conexao), m_visao(visao)
{
}

TControladorCadastroLote::~TControladorCadastroLote() = default;

// ---------------------------------------------------------------------------------------
// Opening

void TControladorCadastroLote::Abre(const TPopupLoteComSemIATFParametros& parametros)
{
    Conexao& c = m_conexao;
    m_parametros = parametros;
    // The save state starts over at each opening, so cows carried over for a batch opened earlier
    // do not mix with this one.
    m_estado = {};
    m_estado.NovoLote = parametros.Novo;
    m_limites = TLimitesDiasProtocolo::Carrega(c);

    // The key -1 is passed when there is no stored batch to load; the record is then added further
    // down.
    m_lote = ConsultasCadastroLote::ConjuntoLote(c, parametros.Novo ? -1 : parametros.Cdlote);
    m_lote->Abre();
    // The && binds before the ||: editing loads Cdloteitem as it is, adding a phase loads it only
    // when it is above 0, and the other cases ask for -1. Adding a phase with Cdloteitem 0
    // therefore ends in the new phase branch.
    const int chaveFase =
        parametros.Edicao || (parametros.InclusaoLoteItem && parametros.Cdloteitem > 0) ? parametros.Cdloteitem : -1;
    m_fase = ConsultasCadastroLote::ConjuntoFase(c, chaveFase);
    m_fase->Abre();

    if (parametros.Novo) {
        m_lote->Adiciona();
        // The key is drawn now, before any save, because the phase record below copies it into its
        // own CDLOTE and the grid engine receives it through FaseAtual.
        m_lote->CampoPorNome(S("CDLOTE")).DefineValor(RetornaProximoCodigo(c, S("GEN_LOTE")));
        m_lote->CampoPorNome(S("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
        if (const int estacao = ConsultasCadastroLote::EstacaoPadrao(c); estacao > 0)
            m_lote->CampoPorNome(S("CDESTACAO")).DefineValor(estacao);
        m_lote->Posta();
    }
    // The query result decides whether the phase is new, not the parameters: a key that finds no
    // phase also leads to a new one.
    m_faseNova = m_fase->Vazio();
    if (m_faseNova) {
        m_fase->Adiciona();
        m_fase->CampoPorNome(S("CDLOTEITEM")).DefineValor(RetornaProximoCodigo(c, S("GEN_LOTEITEM")));
        m_fase->CampoPorNome(S("CDLOTE")).DefineValor(m_lote->CampoPorNome(S("CDLOTE")).Valor());
        // A new batch starts at 1 whatever Ordem says. Otherwise values below 1 are raised, so 0
        // gives 1 and 3 stays 3.
        m_fase->CampoPorNome(S("ORDEM")).DefineValor(parametros.Novo ? 1 : std::max(1, parametros.Ordem));
        m_fase->CampoPorNome(S("USOIMPLANTE")).DefineValor(S("1"));
        m_fase->CampoPorNome(S("STATUSIMPLANTERETIRADA")).DefineValor(S("RN"));
        for (const char* flag : {"CIO36H", "CIO48H", "SUPLEMENTOVITAMINICO", "SUPLEMENTOP4", "DESCONGELADORIATF",
                                 "VACINAREPRODUTIVAIATF", "SUPLEMENTOGORDURAIATF", "USOUGNRH"})
            m_fase->CampoPorNome(QLatin1String(flag)).DefineValor(0);
        if (parametros.InclusaoLoteItem) {
            // The next phase takes the cow defaults of the previous one and carries its empty cows over.
            if (const auto anterior = ConsultasCadastroLote::FaseDaOrdem(c, parametros.Cdlote, parametros.Ordem - 1)) {
                for (const char* coluna : {"CDCOMPOSICAORACIAL", "DTNASCIMENTO", "TIPONASCIMENTO", "CDTIPOANIMAL",
                                           "CDSITUACAOANIMAL", "DTULTIMOPARTO", "CICLICIDADE"})
                    m_fase->CampoPorNome(QLatin1String(coluna)).DefineValor(anterior->value(QLatin1String(coluna)));
                m_estado.CdLoteItemAnterior = anterior->value(S("CDLOTEITEM")).toInt();
                // While this flag is set LoteNaoGravado answers true even when neither record has
                // changes, because the previous phase's cows have still to be taken over.
                m_estado.BoExisteAnimalDoLoteAnterior =
                    ConsultasCadastroLote::PossuiAnimaisParaProximaFase(c, m_estado.CdLoteItemAnterior);
            }
        }
        m_fase->Posta();
    }
    // Kept apart from the field, since EscreveNoRegistro may replace the field's value with the
    // one on the screen.
    m_modeloGravado = m_fase->CampoPorNome(S("CDMODELO")).ComoInteiro();
}

// Before Abre, or for a column the record does not have, the answer is an invalid QVariant;
// ValorFase follows the same rule.
QVariant TControladorCadastroLote::ValorLote(const QString& coluna) const
{
    const Campo* campo = m_lote ? m_lote->ProcuraCampo(coluna) : nullptr;
    return campo ? campo->Valor() : QVariant();
}

QVariant TControladorCadastroLote::ValorFase(const QString& coluna) const
{
    const Campo* campo = m_fase ? m_fase->ProcuraCampo(coluna) : nullptr;
    return campo ? campo->Valor() : QVariant();
}

QDate TControladorCadastroLote::DataGravada(TEnumTipoManejo etapa) const
{
    // The field's old value is taken because DataProtocoloAceita has to compare with the stored
    // date, not with one that the screen has since put in the record. A null gives an invalid
    // QDate.
    return m_fase->CampoPorNome(QLatin1String(ColunasData[int(etapa)])).ValorAntigo().toDate();
}

int TControladorCadastroLote::CdLote() const { return m_lote ? m_lote->CampoPorNome(S("CDLOTE")).ComoInteiro() : 0; }

int TControladorCadastroLote::CdLoteItem() const
{
    return m_fase ? m_fase->CampoPorNome(S("CDLOTEITEM")).ComoInteiro() : 0;
}

int TControladorCadastroLote::Ordem() const { return m_fase ? m_fase->CampoPorNome(S("ORDEM")).ComoInteiro() : 0; }

void TControladorCadastroLote::RecarregaLimites() { m_limites = TLimitesDiasProtocolo::Carrega(m_conexao); }

// ---------------------------------------------------------------------------------------
// The header

TCabecalhoLote TControladorCadastroLote::Cabecalho() const
{
    TCabecalhoLote c = m_visao.ValoresDoCabecalho();
    // The view supplies only what is on the screen; the key and the new or renamed state live here
    // and replace whatever the view put in these members.
    c.CdLote = CdLote();
    c.NovoLote = m_estado.NovoLote;
    c.NomeAtualizado = m_estado.NomeAtualizado;
    c.MinDiasNascimentoEManejo = ConsultasCadastroLote::MinDiasNascimentoEManejo(m_conexao);
    return c;
}

TFalhaCabecalho TControladorCadastroLote::ValidaCabecalho() const
{
    return ValidacaoCabecalhoLote::ValidaCabecalhoLote(m_conexao, Cabecalho(), m_limites);
}

void TControladorCadastroLote::EscreveNoRegistro()
{
    // Posting leaves the changes pending in the records: LoteNaoGravado and
    // CabecalhoDigitadoNaoGravado look for them right after this method, and GravaLote hands both
    // records to the save.
    if (!m_lote->EmEdicao())
        m_lote->Edita();
    const QVariantMap lote = m_visao.ColunasDoLote();
    // Only values that differ are written, so an untouched header does not turn into a pending
    // change. A batch column the record lacks is skipped, whereas the phase loop uses CampoPorNome
    // and expects its columns to exist.
    for (auto it = lote.constBegin(); it != lote.constEnd(); ++it)
        if (Campo* campo = m_lote->ProcuraCampo(it.key()); campo && campo->Valor() != it.value())
            campo->DefineValor(it.value());
    m_lote->Posta();

    if (!m_fase->EmEdicao())
        m_fase->Edita();
    const QVariantMap fase = m_visao.ColunasDaFase();
    for (auto it = fase.constBegin(); it != fase.constEnd(); ++it) {
        Campo& campo = m_fase->CampoPorNome(it.key());
        if (campo.Valor() != it.value())
            campo.DefineValor(it.value());
    }
    // Flags never left empty.
    for (const char* flag : {"DESCONGELADORIATF", "SUPLEMENTOGORDURAIATF", "USOUGNRH", "CIO36H", "CIO48H",
                             "VACINAREPRODUTIVAIATF", "NENHUMESTIMULODESENVOLVIMENTO"})
        if (Campo* campo = m_fase->ProcuraCampo(QLatin1String(flag)); campo && campo->EhNulo())
            campo->DefineValor(0);
    m_fase->Posta();
}

bool TControladorCadastroLote::GravaLote(bool gravandoPeloBotaoOk, bool dialogoQtdeCabecalhoMaiorQueGrid)
{
    // Must come first, because GravacaoLote receives the records and m_estado but not the screen.
    EscreveNoRegistro();
    const TResultadoGravacaoLote r = GravacaoLote::GravaLote(m_conexao, *m_lote, *m_fase, m_estado, gravandoPeloBotaoOk,
                                                             dialogoQtdeCabecalhoMaiorQueGrid);
    // The stored name (with the season) shows once the save committed: a cell save of the
    // grid that rolls back leaves the typed name, which the next save suffixes again.
    if (r.Gravado)
        m_conexao.AoTerminarTransacao([this](bool confirmada) {
            if (confirmada) {
                // The snapshot is taken after the stored name is shown; in the opposite order the
                // name with its season would later look like something the user typed. The
                // callback uses `this`, so the controller must still exist when the transaction
                // ends.
                m_visao.MostraNomeGravado(m_lote->CampoPorNome(S("NOME")).Texto());
                GuardaCabecalhoExibido();
            }
        });
    // True says that the save wrote the batch, not that the transaction has committed; that is
    // known only in the callback.
    return r.Gravado;
}

namespace {
QVariantMap CabecalhoDaVisao(const IVisaoCadastroLote& visao)
{
    // The prefixes keep equal column names apart in the single map: a CDLOTE in both would be held
    // as LOTE.CDLOTE and LOTEITEM.CDLOTE.
    QVariantMap cabecalho;
    const QVariantMap lote = visao.ColunasDoLote();
    for (auto it = lote.constBegin(); it != lote.constEnd(); ++it)
        cabecalho.insert(S("LOTE.") + it.key(), it.value());
    const QVariantMap fase = visao.ColunasDaFase();
    for (auto it = fase.constBegin(); it != fase.constEnd(); ++it)
        cabecalho.insert(S("LOTEITEM.") + it.key(), it.value());
    return cabecalho;
}
} // namespace

void TControladorCadastroLote::GuardaCabecalhoExibido() { m_cabecalhoExibido = CabecalhoDaVisao(m_visao); }

bool TControladorCadastroLote::CabecalhoDigitadoNaoGravado()
{
    // An unchanged screen is answered without touching the records. A difference from the snapshot
    // is not proof of unsaved data, since the value may already be in the record, so the records
    // have the final word.
    if (!m_lote || !m_fase || CabecalhoDaVisao(m_visao) == m_cabecalhoExibido)
        return false;
    EscreveNoRegistro();
    return m_lote->AlteracoesPendentes() || m_fase->AlteracoesPendentes();
}

bool TControladorCadastroLote::GravaQtdeReferencia(int quantidade)
{
    if (m_estado.AguardandoConfirmacao && m_conexao.EmTransacao()) {
        // The header was written already in this transaction (the cow's row save wrote
        // its pending changes first): the batch save would take it as done, so the raised
        // quantity is written on its own, and the phase record follows it at the commit.
        EscreveNoRegistro();
        ConsultasCadastroLote::GravaQtdeAnimaisFase(m_conexao, CdLoteItem(), quantidade);
        return true;
    }
    // Here `quantidade` is not passed on: the save takes what the screen holds.
    return GravaLote(false, false);
}

bool TControladorCadastroLote::DataProtocoloAceita(TEnumTipoManejo etapa, const QDate& data, const QString& diaMaisIatf)
{
    const TCabecalhoLote cabecalho = m_visao.ValoresDoCabecalho();
    // The insemination date the change gives: typed, or the implant plus its Dia+.
    QDate iatf = data;
    // An implant on 01/03 with "10" as its Dia+ gives 11/03. When the Dia+ is empty or not a
    // number, the insemination date on the screen is used, invalid if there is none. Other steps
    // pass `data` on unchanged.
    if (etapa == M::tmImplante) {
        bool ok = false;
        const int dias = diaMaisIatf.toInt(&ok);
        iatf = ok ? data.addDays(dias) : FormatoBR::LeData(cabecalho.Datas[M::tmIatf]).value_or(QDate());
    }
    const QDate iatfGravada = DataGravada(M::tmIatf);
    const int fase = CdLoteItem();
    // The phase's cows in other phases of the season.
    if (iatf.isValid() && iatfGravada.isValid() && iatf != iatfGravada) {
        // The direction of the move picks the check. With 10/03 stored, 12/03 goes to
        // ValidaDataIATFLote and 08/03 to ValidaDataImplanteLote, and true from either means a
        // conflict. Equal or absent dates skip both.
        const bool conflito = iatf > iatfGravada
                                  ? ValidaDataIATFLote(m_conexao, fase, cabecalho.CdEstacao, iatf, iatfGravada)
                                  : ValidaDataImplanteLote(m_conexao, fase, cabecalho.CdEstacao, iatf, iatfGravada);
        if (conflito)
            return false;
    }
    // The diagnoses of the batch's earlier phases.
    const QString erro = ValidacaoCabecalhoLote::ValidaDataIATFDiagnostico(m_conexao, CdLote(), Ordem(), iatf);
    // An empty text means accepted; a refusal on this ground is shown here, whereas the conflict
    // above returns without a message from this method.
    if (!erro.isEmpty()) {
        ExibeMensagem(erro);
        return false;
    }
    return true;
}

void TControladorCadastroLote::MarcaCabecalhoAlterado()
{
    // Once set, the mark holds until AvisaCabecalhoAlterado, so later header changes do not count
    // the cows again.
    if (m_cabecalhoAlteradoComMatrizes || !m_fase)
        return;
    const int fase = CdLoteItem();
    if (fase > 0 && GravacaoLote::RetornaQtdeAnimaisFase(m_conexao, fase) > 0)
        m_cabecalhoAlteradoComMatrizes = true;
}

void TControladorCadastroLote::AvisaCabecalhoAlterado()
{
    if (!m_cabecalhoAlteradoComMatrizes)
        return;
    // The cows are counted again because they may have been removed since the mark was set; in
    // that case the mark is cleared without a message.
    if (GravacaoLote::RetornaQtdeAnimaisFase(m_conexao, CdLoteItem()) > 0)
        ExibeMensagem(RetornaMensagem(S("MSG112")));
    m_cabecalhoAlteradoComMatrizes = false;
}

// The leading :: is needed: without it the name would find this member, which takes no arguments,
// and the call would not compile. PossuiImplantePrecoce does the same.
bool TControladorCadastroLote::PossuiInseminados() const { return ::PossuiInseminados(m_conexao, CdLoteItem()); }

bool TControladorCadastroLote::PossuiImplantePrecoce() const
{
    return ::PossuiImplantePrecoce(m_conexao, CdLoteItem());
}

// ---------------------------------------------------------------------------------------
// The cow grid

TMotorGradeLoteAnimal::TFase TControladorCadastroLote::FaseAtual() const
{
    TMotorGradeLoteAnimal::TFase f;
    f.CdLote = CdLote();
    f.CdLoteItem = CdLoteItem();
    f.Ordem = Ordem();
    // The keys and order above come from the records, but the season and dates come from the
    // screen, so the engine works with what is typed even before a save. Text that is not a date
    // gives an invalid QDate.
    const TCabecalhoLote cabecalho = m_visao.ValoresDoCabecalho();
    f.CdEstacao = cabecalho.CdEstacao;
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        f.Datas[i] = FormatoBR::LeData(cabecalho.Datas.Texto[std::size_t(i)]).value_or(QDate());
    return f;
}

TMotorGradeLoteAnimal& TControladorCadastroLote::CriaMotor()
{
    // Replaces any earlier engine, so references returned by a previous call are no longer valid.
    // The owner is set before FrameShow so that the engine already has someone to answer its
    // questions.
    m_motor = std::make_unique<TMotorGradeLoteAnimal>(m_conexao);
    m_motor->DefineDono(this);
    m_motor->FrameShow(FaseAtual());
    return *m_motor;
}

int TControladorCadastroLote::AplicaReplicacao(const TrabalhosFase::TResultadoReplicacao& resultado)
{
    using C = TEnumCampoIatf;
    for (const TrabalhosFase::TAnimalReplicado& a : resultado.Replicados) {
        // CriaMotor must have run before this point, as the rows go straight into m_motor.
        TDadoIatf& linha = m_motor->NovaLinha(true, {}, 0);
        linha.SetValor(C::NumeroAnimal, a.Numero);
        linha.SetValor(C::IdentEletronica, a.IdentificacaoEletronica);
        // A key of 0 or less means no value and becomes empty text; the next two fields follow the
        // same rule.
        linha.SetValor(C::ComposicaoRacial, a.CdComposicaoRacial > 0 ? QString::number(a.CdComposicaoRacial) : QString());
        linha.SetValor(C::SituacaoAnimal, a.CdSituacaoAnimal > 0 ? QString::number(a.CdSituacaoAnimal) : QString());
        linha.SetValor(C::Categoria, a.CdTipoAnimal > 0 ? QString::number(a.CdTipoAnimal) : QString());
        linha.SetValor(C::TipoNascimento, a.TipoNascimento);
        linha.SetValor(C::DataNascimento, a.DtNascimento.isValid() ? FormatoBR::Data(a.DtNascimento) : QString());
        linha.SetValor(C::Ciclicidade, a.Ciclicidade);
        linha.SetNumeroOrdenado(a.NumeroOrdenado);
        linha.CodigoAnimal = a.CdAnimal;
        linha.AnimalJaCadastrado = true;
        linha.DaFaseAnterior = true;
        // Called after the copied values are in place, so that they, and not blanks, are the row's
        // initial ones.
        linha.GuardaValoresIniciais();
        // Links the cow's row in the previous phase to its new row: 500 copied into row -3 is kept
        // as 500 -> -3. LinhasExcluidas searches by the second number.
        m_estado.ListaAnimaisUltimaIATF.insert(a.CdLoteAnimalAnterior, linha.CodigoLoteAnimal.toInt());
    }
    // When nothing was copied the flag drops to false, and LoteNaoGravado then depends on the
    // records alone.
    m_estado.BoExisteAnimalDoLoteAnterior = !resultado.Replicados.isEmpty();
    return int(resultado.Replicados.size());
}

void TControladorCadastroLote::LinhasExcluidas(const QStringList& cdLoteAnimais)
{
    QSet<int> excluidas;
    for (const QString& chave : cdLoteAnimais)
        excluidas.insert(chave.trimmed().toInt());
    // The match is on the new row's key, the map's value: with 500 -> 12 and 501 -> 13, excluding
    // 12 leaves only 501 -> 13. Erasing invalidates the iterator, so the loop goes on from the one
    // erase returns.
    for (auto it = m_estado.ListaAnimaisUltimaIATF.begin(); it != m_estado.ListaAnimaisUltimaIATF.end();)
        it = excluidas.contains(it.value()) ? m_estado.ListaAnimaisUltimaIATF.erase(it) : std::next(it);
}

std::optional<QVariantMap> TControladorCadastroLote::LinhaParaDetalhe(int indiceLinha) const
{
    const TDadoIatf& dado = m_motor->Linha(indiceLinha);
    const QString chaveGrade = dado.CodigoLoteAnimal;
    // A positive key marks a stored row, which is read from the database and not from the grid's
    // cells.
    if (chaveGrade.toLongLong() > 0)
        return ConsultasCadastroLote::LinhaComAnimal(m_conexao, chaveGrade.toLongLong());
    // A row never saved: what the grid holds, typed as the columns are.
    QVariantMap linha;
    // A negative key is kept, while zero or unreadable text becomes -1, so the detail never takes
    // an unsaved row for a stored one.
    linha.insert(S("CDLOTEANIMAL"), chaveGrade.toLongLong() < 0 ? chaveGrade.toLongLong() : qint64(-1));
    linha.insert(S("CDLOTEITEM"), CdLoteItem());
    linha.insert(S("CDANIMAL"), dado.CodigoAnimal);
    linha.insert(S("NUMEROMATRIZ"), dado.Valor(TEnumCampoIatf::NumeroAnimal).trimmed());
    for (const TColunaLinhaLote& coluna : ColunasLinhaLote()) {
        // A column without a grid field, or with an empty cell, still enters the map as an invalid
        // QVariant, so the reader finds each column of ColunasLinhaLote.
        const TReferenciaCampoIATF* ref = ReferenciaPorNomeCampo(coluna.Coluna);
        const QString valor = ref ? dado.Valor(ref->Campo).trimmed() : QString();
        QVariant tipado;
        if (!valor.isEmpty()) {
            switch (coluna.Tipo) {
            case QMetaType::Int:
                tipado = valor.toInt();
                break;
            case QMetaType::Double:
                tipado = NumeroDoTexto(valor);
                break;
            case QMetaType::QDate:
                tipado = DataDoTexto(valor);
                break;
            default:
                tipado = valor;
            }
        }
        linha.insert(coluna.Coluna, tipado);
    }
    return linha;
}

// ---------------------------------------------------------------------------------------
// The row engine's questions

std::optional<IDonoGradeLoteAnimal::TSituacaoFase> TControladorCadastroLote::SituacaoDaFase()
{
    return TSituacaoFase{FaseAtual(), m_estado.BoExisteAnimalDoLoteAnterior};
}

bool TControladorCadastroLote::LoteNaoGravado()
{
    // Without this step, text typed since the last copy would not be seen as pending. The question
    // therefore changes the records as a side effect.
    EscreveNoRegistro();
    return m_lote->AlteracoesPendentes() || m_fase->AlteracoesPendentes() || m_estado.BoExisteAnimalDoLoteAnterior;
}

// Both flags are false because this save is started by a row of the grid and not by the OK button.
bool TControladorCadastroLote::GravaLoteAntesDaLinha() { return GravaLote(false, false); }

std::optional<TTipoManejoSet> TControladorCadastroLote::EtapasDaNovaMatriz(TTipoManejoSet habilitadas)
{
    return m_visao.PerguntaEtapasDaMatriz(habilitadas);
}

bool TControladorCadastroLote::EtapasDaLinhaAceitas(TTipoManejoSet manejos, bool inclusaoIndividual, int cdLoteAnimal)
{
    // The screen is checked first, so the database is consulted only when the fields of the chosen
    // steps are filled in.
    if (!m_visao.CamposDasEtapasPreenchidos(manejos, inclusaoIndividual))
        return false;
    return VerificaManejosRealizados(m_conexao, manejos, TListaChaves{cdLoteAnimal});
}

std::optional<QStringList> TControladorCadastroLote::PadroesDaLinha(bool, TTipoManejoSet manejos, int)
{
    // The row's key and the inclusion flag play no part: rows with the same steps get the same
    // defaults from the header as it stands now.
    return CamposPadroesLote::RetornaCamposPadroes(m_visao.PadroesDoCabecalho(), manejos);
}

QString TControladorCadastroLote::RegraProdutoDose(TEnumTipoManejo etapa, const QString& cdProduto, const QString& dose,
                                                   const QString& labelCampoDose, const QString& labelTituloCombo,
                                                   const QString& tituloTipoProduto)
{
    // DoseObrigatoria starts at tmLuteolise1, so the step is shifted by one: tmLuteolise1 (1)
    // reads slot 0 and tmEOV (4) reads slot 3. The range test stands before the && so that other
    // steps do not index outside the array.
    const TCabecalhoLote cabecalho = Cabecalho();
    // The implant has no dose field of its own; the other four doses follow the catalogue.
    const bool doseObrigatoria = etapa >= M::tmLuteolise1 && etapa <= M::tmEOV
                                 && cabecalho.DoseObrigatoria[std::size_t(int(etapa) - int(M::tmLuteolise1))];
    // An empty or non-numeric product code reaches the rule as 0, and the step's date is handed
    // over as the text on the screen.
    return ValidacaoCabecalhoLote::ValidaProdutoDoseLote(etapa, cabecalho.Datas[etapa], cdProduto.toInt(), dose,
                                                         doseObrigatoria, labelCampoDose, labelTituloCombo,
                                                         tituloTipoProduto, cabecalho);
}

void TControladorCadastroLote::LinhaComTouroGravada() { m_visao.BloqueiaModelo(); }
