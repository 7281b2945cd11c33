/*
 * Adds one cow at a time from the entry line to the phase open in the grid. A press on the line's
 * button runs btnProximaClick, which opens a transaction and calls Inclui to validate, ask and
 * write. The motor fills a row kept apart from the grid, asking back for the line's defaults
 * through a temporary owner, and the grid takes the row once it is stored. In a later phase the
 * cow may be sent to another batch instead. The screen takes part through optional callbacks, and
 * if the transaction fails after the grid changed, the grid is read again.
 */
#include "TInclusaoIndividual.h"

#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "TfraInclusaoMatriz.h"
#include "batches/regras/consultas/ConsultasCadastroLote.h"
#include "batches/regras/grade/DonoGradeLoteAnimal.h"
#include "batches/regras/grade/DadosLoteAnimal.h"
#include "batches/regras/CamposPadroesLote.h"
#include "batches/regras/gravacao/TdmLoteAnimal.h"
#include "batches/regras/gravacao/GravacaoLote.h"
#include "batches/regras/validacoes/ValidacoesLoteAnimal.h"
#include "batches/regras/validacoes/ValidacoesMovimentoReprodutivo.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/registros/TLoteAnimal.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/dominio/ValoresBanco.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/TframeData.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

using C = TEnumCampoIatf;
using M = TEnumTipoManejo;
using Acao = TEnumTipoAcaoCadastroAnimal;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
QString Marca(const QCheckBox* c) { return c->isChecked() ? S("1") : S("0"); }

} // namespace

// The line and the motor are held by reference and must outlive this object. The result of
// btnProximaClick is dropped here, since the button has no use for it.
TInclusaoIndividual::TInclusaoIndividual(TfraInclusaoMatriz& linha, TMotorGradeLoteAnimal& motor, QObject* parent)
    : QObject(parent), m_linha(linha), m_motor(motor)
{
    connect(&m_linha, &TfraInclusaoMatriz::ProximaSolicitada, this, [this] { btnProximaClick(); });
    m_linha.BoAtualizaPadraoInclusao = false;
}

// Builds the defaults in layers: the header's values first, then the line's on top. Most inserts
// are unconditional, so an empty field on the line replaces the header's value with an empty one.
// Returns the names and "NAME=value" texts for the chosen steps.
QStringList TInclusaoIndividual::CamposPadroes(TTipoManejoSet manejos, int cdLoteAnimal) const
{
    QHash<QString, QString> v = ValoresCabecalho ? ValoresCabecalho() : QHash<QString, QString>();
    const TfraInclusaoMatriz& l = m_linha;
    v.insert(S("CDCOMPOSICAORACIAL"), RetornaChaveCombo(*l.cbComposicaoInclusao));
    v.insert(S("CDTIPOANIMAL"), RetornaChaveCombo(*l.cbCategoriaInclusao));
    v.insert(S("CDSITUACAOANIMAL"), RetornaChaveCombo(*l.cbSituacaoInclusao));
    v.insert(S("DTNASCIMENTO"), l.frameDtNascInclusao->edtData->text().trimmed());
    v.insert(S("TIPONASCIMENTO"), l.rbInformadoInclusao->isChecked() ? S("I") : S("E"));
    // With nothing chosen on the line, the header's implant use stays in the map.
    if (l.cbbUsoImplante->currentIndex() >= 0)
        v.insert(S("USOIMPLANTE"), l.cbbUsoImplante->currentText());
    // The hours: the clock's for the step chosen in "Hora automática", else the header's,
    // but an hour the cow's row already holds is kept.
    const QString agora = QTime::currentTime().toString(S("HH:mm"));
    QSet<QString> horasGravadas;
    // A key of zero or less belongs to a row not yet stored, which can hold no hours, so the query
    // is skipped.
    if (cdLoteAnimal > 0)
        horasGravadas = ConsultasCadastroLote::HorasGravadasDaLinha(m_motor.ConexaoGrade(), cdLoteAnimal);
    const auto horaGravada = [&](const char* coluna) { return horasGravadas.contains(QLatin1String(coluna)); };
    const struct {
        const char* nome;
        int indiceAutomatico;
    } horas[] = {{"HRIMPLANTE", 0}, {"HRRETIRADA", 1}};
    // With index 1 chosen, HRRETIRADA gets the clock's hour even over a stored one. HRIMPLANTE
    // then loses its default if the row already has an hour, and otherwise keeps the header's.
    for (const auto& h : horas) {
        if (l.cbbHoraAuto->currentIndex() == h.indiceAutomatico)
            v.insert(S(h.nome), agora);
        else if (horaGravada(h.nome))
            v.remove(S(h.nome));
    }
    v.insert(S("DTULTIMOPARTO"), l.frameDtUltPartoInclusao->edtData->text().trimmed());
    v.insert(S("ESCORE"), l.edtEscoreInclusao->text().trimmed());
    v.insert(S("CICLICIDADE"), RetornaSimNao(l.cbbCiclicidadeInclusao->currentIndex()));
    v.insert(S("VACAREFUGO"), Marca(l.chkRefugo));
    v.insert(S("OBSERVACAO"), l.edtObservacaoInclusao->text().trimmed());
    if (manejos.Contem(M::tmIatf)) {
        v.insert(S("CDREPRODUTOR"), RetornaChaveCombo(*l.cbReprodutorInclusao));
        v.insert(S("CDPARTIDASEMEN"), RetornaChaveCombo(*l.cbPartidaInclusao));
        v.insert(S("CDINSEMINADOR"), RetornaChaveCombo(*l.cbInseminadorInclusao));
        v.insert(S("CDTECNICO"), RetornaChaveCombo(*l.cbTecnicoInclusao));
        v.insert(S("TEMPERATURARETALIATF"), l.edtTemperaturaInclusao->text().trimmed());
        // The order must match the indexes of chkDetalhesIatf; the same list stands in
        // MontaParametrosInclusao and has to change with it.
        const char* const flags[8] = {"DESCONGELADORIATF", "VACINAREPRODUTIVAIATF", "SUPLEMENTOGORDURAIATF",
                                      "SUPLEMENTOP4", "SUPLEMENTOVITAMINICO", "CIO36H", "CIO48H", "USOUGNRH"};
        for (int i = 0; i < 8; ++i)
            v.insert(S(flags[i]), Marca(l.chkDetalhesIatf[i]));
    }
    if (manejos.Contem(M::tmRetirada)) {
        const QString status = l.rbNormalInclusao->isChecked()       ? S("RN")
                               : l.rbPerdaInclusao->isChecked()      ? S("PA")
                               : l.rbNaoRetiradaInclusao->isChecked() ? S("NR")
                               : l.rbDesconhecidoInclusao->isChecked() ? S("DE")
                                                                       : QString();
        // No status ticked: none listed, not the phase's.
        v.insert(S("STATUSIMPLANTERETIRADA"), status);
    }
    if (manejos.Contem(M::tmImplantePrecoce)) {
        v.insert(S("DTIMPLANTEPRECOCE"), l.frameDtImplantePrecoceInclusao->edtData->text().trimmed());
        v.insert(S("USOIMPLANTEPRECOCE"), l.cbbUsoImplanteImplantePrecoceInclusao->currentText());
    }
    QStringList linhas = CamposPadroesLote::RetornaCamposPadroes(v, manejos);
    // The header has no tag; the line's goes with the cow's own data, whatever the steps.
    if (const QString tag = l.edtIdEletronicoInclusao->text().trimmed(); !tag.isEmpty())
        linhas << S("IDENTIFICACAOELETRONICA") << S("IDENTIFICACAOELETRONICA=") + tag;
    // The insemination hour comes with or without the step: the clock's when chosen, else
    // the header's unless the row holds one.
    QString horaIatf = v.value(S("HRIATF")).trimmed();
    // Without the insemination step the header's hour passes on as it is, even if the row has one
    // stored; the clock and the stored hour count only with the step. An empty result adds no line
    // at all.
    if (manejos.Contem(M::tmIatf)) {
        if (l.cbbHoraAuto->currentIndex() == 2)
            horaIatf = agora;
        else if (horaGravada("HRIATF"))
            horaIatf.clear();
    }
    if (!horaIatf.isEmpty())
        linhas << S("HRIATF") << S("HRIATF=") + horaIatf;
    return linhas;
}

// Prepares a row outside the grid, lets the motor lay the defaults on it and write it, and returns
// it to the caller, who owns it. The outcome is read from the row: PossuiErro for a failure,
// NovoRegistro still true when nothing was written.
std::unique_ptr<TDadoIatf> TInclusaoIndividual::InclusaoIndividualMatrizGrid(TEnumTipoAcaoCadastroAnimal acao,
                                                                            const QStringList& parametros,
                                                                            bool alteraTipoAnimal,
                                                                            bool animalJaNoGrid, int cdAnimal)
{
    // The inclusion's flags and the line's defaults hold for this call only.
    struct TDonoDaInclusao : TDonoGradeRepassado {
        TDonoDaInclusao(IDonoGradeLoteAnimal& original, const TInclusaoIndividual& inclusao)
            : TDonoGradeRepassado(original), m_inclusao(inclusao)
        {
        }
        // This is where the motor's request for defaults reaches the entry line; the rest of the
        // owner's interface is passed on to the original owner.
        std::optional<QStringList> PadroesDaLinha(bool, TTipoManejoSet manejos, int cdLoteAnimal) override
        {
            return m_inclusao.CamposPadroes(manejos, cdLoteAnimal);
        }
        const TInclusaoIndividual& m_inclusao;
    } dono{m_motor.Dono(), *this};
    struct Restaura {
        TMotorGradeLoteAnimal& m;
        IDonoGradeLoteAnimal& dono;
        // Runs on every exit, exceptions included. It is declared after the temporary owner and so
        // destroyed before it, which gives the motor its original owner back while the temporary
        // one still exists.
        ~Restaura()
        {
            m.InclusaoIndividual = false;
            m.AlterarCategoriaAnimalIncIndividual = false;
            m.BoAnimalJaNoGrid = false;
            m.DefineDono(&dono);
        }
    } restaura{m_motor, m_motor.Dono()};
    m_motor.InclusaoIndividual = true;
    m_motor.AlterarCategoriaAnimalIncIndividual = alteraTipoAnimal;
    m_motor.BoAnimalJaNoGrid = animalJaNoGrid;
    const TTipoManejoSet manejos = m_linha.ManejosMarcados();
    // Must come after the guard above has taken the original owner from the motor; the other way
    // round, it would restore the temporary one.
    m_motor.DefineDono(&dono);

    auto linha = m_motor.CriaLinha();
    int existente = -1;
    if (acao == Acao::tpUsarExistente && animalJaNoGrid) {
        for (int i = 0; i < m_motor.TotalLinhas() && existente < 0; ++i)
            if (m_motor.Linha(i).CodigoAnimal == cdAnimal)
                existente = i;
        // The cow's row is copied, so a failed write leaves the one in the grid as it was. A
        // negative key marks a row that the database does not have yet.
        if (existente >= 0) {
            *linha = m_motor.Linha(existente);
            linha->NovoRegistro = linha->CodigoLoteAnimal.toInt() < 0;
            linha->AnimalJaCadastrado = true;
        }
    } else {
        // The first blank row of the grid is reused: a stored one is updated, not inserted.
        for (int i = 0; i < m_motor.TotalLinhas(); ++i)
            if (m_motor.Linha(i).Valor(C::NumeroAnimal).trimmed().isEmpty()) {
                // Key and order come from the blank row, so the cow takes its place in the list.
                // With no blank row left, the new row keeps what CriaLinha gave it.
                linha->CodigoLoteAnimal = m_motor.Linha(i).CodigoLoteAnimal;
                linha->NovoRegistro = linha->CodigoLoteAnimal.toInt() < 0;
                linha->Ordem = m_motor.Linha(i).Ordem;
                break;
            }
    }
    // A row without an inclusion order goes after the phase's last one.
    if (linha->Ordem == 0 || linha->Ordem == 999999)
        linha->Ordem = RetornaMaiorCodigo(m_motor.ConexaoGrade(), S("LOTEANIMAL"), S("ORDEM"), S("CDLOTEITEM = :FASE"),
                                          {{S("FASE"), m_motor.Fase().CdLoteItem}}) + 1;
    linha->ManejosSelecionados = manejos;
    m_motor.TipoAcaoAnimalIncIndividual = acao;
    linha->TipoAcaoCadastroAnimal = acao;
    linha->GuardaValoresIniciais();
    // The prefix "NUMERO=" has seven characters, so "NUMERO=125" leaves "125".
    for (const QString& p : parametros)
        if (p.startsWith(S("NUMERO="), Qt::CaseInsensitive))
            linha->SetValor(C::NumeroAnimal, p.mid(7));
    // Clearing the old value makes it differ from the new one even when the row was copied from
    // the grid with this same number.
    linha->SetValorAntigo(C::NumeroAnimal, {});
    // The defaults go in before the write below, so that the row is stored with them.
    m_motor.PreencheDadosPadrao(*linha, true, alteraTipoAnimal);
    m_motor.GravaCampoLinha(*linha, C::NumeroAnimal);
    return linha;
}

// Returns true only when the cow was stored in this grid's phase and the transaction was
// confirmed. A cow sent to another batch gives false, although her row is kept.
bool TInclusaoIndividual::btnProximaClick()
{
    // The phase's groups and the cull tick follow every press, whatever its outcome.
    struct Final {
        TInclusaoIndividual& i;
        // It stands outside the try block, so it runs after the transaction has ended and after
        // any error message has been shown.
        ~Final() { i.AcoesFinais(); }
    } final{*this};
    // The grid shows a cow that the open transaction wrote: should that transaction not
    // commit, the grid is read again so that it shows what the database kept.
    bool gradeAlterada = false;
    const auto desfazGrade = [&] {
        if (!gradeAlterada)
            return;
        // Cleared before the reload: if the reload itself throws inside the try block, the catch
        // does not start it a second time.
        gradeAlterada = false;
        RecarregaGradeDoBanco();
    };
    try {
        bool gravou = false;
        bool aumentaQtde = false;
        bool aumentou = true;
        {
            // The look-ups and the write share one transaction: every statement outside one
            // would commit a transaction of its own, and each commit costs a disk flush.
            TransacaoGuard transacao(m_motor.ConexaoGrade());
            gravou = Inclui(aumentaQtde);
            // Set as soon as Inclui reports a row in the grid, so that a failure in raising the
            // quantity or in the commit also leads to the reload.
            gradeAlterada = gravou;
            // The cow past the reference quantity raises it with her, in the same transaction.
            if (gravou && aumentaQtde && AumentaQtdeReferencia)
                aumentou = AumentaQtdeReferencia();
            // aumentou starts as true, so the commit also happens when Inclui returned false. That
            // is needed for a cow written to another batch, whose row would otherwise be lost with
            // the transaction.
            if (aumentou) {
                transacao.Confirma();
                gradeAlterada = false;
            }
        }
        // Handled outside the inner block because the guard must have ended the transaction first;
        // a reload within it would still read the cow just written.
        if (!aumentou) {
            desfazGrade();
            return false;
        }
        if (gravou) {
            // Reached only after the commit, so the line is not emptied for a cow the database did
            // not keep.
            m_linha.LimpaParaProxima();
            if (AposIncluir)
                AposIncluir(m_ultimaChave);
            if (BoPerguntaAtualizaPadraoInclusao) {
                // Cleared before the question, so it is asked once and the answer serves the
                // following cows.
                BoPerguntaAtualizaPadraoInclusao = false;
                m_linha.BoAtualizaPadraoInclusao =
                    ExibeMensagem(RetornaMensagem(S("MSG222")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                                  TBotaoMensagem::Nao) == TBotaoMensagem::Sim;
            }
            if (m_linha.BoAtualizaPadraoInclusao && AtualizaPadraoInclusao)
                AtualizaPadraoInclusao();
            m_linha.edtNumeroInclusao->setFocus();
        }
        return gravou;
    } catch (const AbortoSilencioso&) {
        // A silent abort ends the attempt without a message; the other exceptions below show their
        // text. In both cases the guard has already been destroyed when the grid is reread.
        desfazGrade();
        return false;
    } catch (const std::exception& falha) {
        desfazGrade();
        // The system's own exceptions carry a QString; for the rest, what() gives bytes that are
        // read in the local encoding.
        const QString texto = dynamic_cast<const ExcecaoSistema*>(&falha)
            ? static_cast<const ExcecaoSistema&>(falha).Mensagem()
            : QString::fromLocal8Bit(falha.what());
        ExibeMensagem(S("Ocorreu o seguinte erro na execução do aplicativo: ") + texto);
        return false;
    }
}

// The screen's own reload is preferred when it has set one; otherwise the motor reads the stored
// rows itself.
void TInclusaoIndividual::RecarregaGradeDoBanco()
{
    if (RecarregaGrade)
        RecarregaGrade();
    else
        m_motor.PreencheListaLoteAnimalGravados();
}

void TInclusaoIndividual::AcoesFinais()
{
    // Called from a destructor, where an exception getting out would end the program, so a failure
    // is shown here and goes no further.
    try {
        if (AposTentativa)
            AposTentativa();
    } catch (const std::exception& falha) {
        const QString texto = dynamic_cast<const ExcecaoSistema*>(&falha)
            ? static_cast<const ExcecaoSistema&>(falha).Mensagem()
            : QString::fromLocal8Bit(falha.what());
        ExibeMensagem(S("Ocorreu o seguinte erro na execução do aplicativo: ") + texto);
    }
    // Comes after the try block, so the tick is cleared even when the callback failed, and it does
    // not pass to the next cow.
    m_linha.chkRefugo->setChecked(false);
}

// The messages use the caption as the screen shows it. A label that is not found gives an empty
// name instead of a failure.
QString TInclusaoIndividual::Rotulo(const char* nome) const
{
    const QLabel* rotulo = m_linha.findChild<QLabel*>(S(nome));
    return rotulo ? rotulo->text() : QString();
}

bool TInclusaoIndividual::CamposIATFPreenchidos()
{
    const TfraInclusaoMatriz& l = m_linha;
    // The order of the table decides which gap is reported: with both sire and category empty, the
    // message names "Reprodutor".
    const struct {
        QWidget* controle;
        bool preenchido;
        const char* titulo;
    } campos[] = {
        {l.edtNumeroInclusao, !l.edtNumeroInclusao->text().trimmed().isEmpty(), "Número"},
        {l.cbReprodutorInclusao, l.cbReprodutorInclusao->currentIndex() >= 0, "Reprodutor"},
        {l.cbPartidaInclusao, l.cbPartidaInclusao->currentIndex() >= 0, "Partida"},
        {l.cbComposicaoInclusao, l.cbComposicaoInclusao->currentIndex() >= 0, "Composição racial"},
        {l.cbCategoriaInclusao, l.cbCategoriaInclusao->currentIndex() >= 0, "Categoria"},
        {l.cbSituacaoInclusao, l.cbSituacaoInclusao->currentIndex() >= 0, "Situação"},
    };
    for (const auto& c : campos)
        if (!c.preenchido) {
            ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG42")), {RetornaMensagem(S(c.titulo))}));
            // A disabled control cannot take the focus; the message alone tells the user what is
            // missing.
            if (c.controle->isEnabled())
                c.controle->setFocus();
            return false;
        }
    return true;
}

// Checks the line from the outside in and stops at the first failure, which has already been
// reported when this returns false: groups 7 and 6, the number, the header, group 8 and then the
// insemination fields.
bool TInclusaoIndividual::ValidaLinhaInclusao()
{
    // Without a callback a group counts as filled in, so the checks done here still apply.
    const auto grupo = [this](int g) { return !ValidaCamposObrigatorios || ValidaCamposObrigatorios(g); };
    if (!grupo(7) || !grupo(6))
        return false;
    if (m_linha.edtNumeroInclusao->text().trimmed().isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG42")),
                                         {QLatin1Char('"') + RetornaMensagem(S("Nº matriz")) + QLatin1Char('"')}));
        m_linha.edtNumeroInclusao->setFocus();
        return false;
    }
    if (ValidaCabecalho && !ValidaCabecalho())
        return false;
    if (!grupo(8))
        return false;
    // With insemination ticked, the inseminator is tested before the other fields: if he and the
    // sire are both missing, the message names the inseminator.
    if (m_linha.chkComIA->isChecked()) {
        if (m_linha.cbInseminadorInclusao->currentIndex() < 0) {
            ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG42")), {Rotulo("lblInseminadorInclusao")}));
            if (m_linha.cbInseminadorInclusao->isEnabled())
                m_linha.cbInseminadorInclusao->setFocus();
            return false;
        }
        if (!CamposIATFPreenchidos())
            return false;
    }
    return true;
}

// Checks the details of the ticked steps, and so needs the set of steps that ValidaLinhaInclusao
// does not look at. A step that is not ticked is not checked.
bool TInclusaoIndividual::ValidaDetalhesInclusao(TTipoManejoSet manejos)
{
    const TfraInclusaoMatriz& l = m_linha;
    if (manejos.Contem(M::tmIatf)) {
        // Each line field is required where its header counterpart is mandatory.
        const QString falta = l.PrimeiroIatfFaltante(
            {"lblCiclicidadeInclusao", "lblReprodutorInclusao", "lblPartidaInclusao", "lblTecnicoInclusao",
             "lblTempRetalInclusao"},
            [this](const QString& campo) { return CampoObrigatorio && CampoObrigatorio(campo, 16); });
        if (!falta.isEmpty()) {
            ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {falta}));
            return false;
        }
    }
    // A removal must have one of the four statuses; without this test CamposPadroes would pass on
    // an empty one.
    if (manejos.Contem(M::tmRetirada) && !l.rbNormalInclusao->isChecked() && !l.rbPerdaInclusao->isChecked()
        && !l.rbNaoRetiradaInclusao->isChecked() && !l.rbDesconhecidoInclusao->isChecked()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {Rotulo("lblStatusRetiradaImp")}));
        return false;
    }
    return true;
}

// Runs inside the caller's transaction and returns true once the row is stored and shown in the
// grid. Each refusal returns false, mostly after a message. The parameter only reports that the
// reference quantity was reached; raising it is left to btnProximaClick.
bool TInclusaoIndividual::Inclui(bool& aumentaQtde)
{
    {
        if (!ValidaLinhaInclusao())
            return false;
        if (AvisaCabecalhoAlterado)
            AvisaCabecalhoAlterado();
        // The phase as the header now shows it (its insemination date may have been edited).
        m_motor.AtualizaFasePeloDono();
        const QString numero = m_linha.edtNumeroInclusao->text().trimmed();
        Conexao& c = m_motor.ConexaoGrade();
        const TMotorGradeLoteAnimal::TFase& fase = m_motor.Fase();

        const int indice = m_motor.RetornaIndexLinhaAnimal(numero);
        // A grid row with this number but no cow code does not count: the number then goes through
        // MatrizValida like a new one.
        const bool naFase = indice >= 0 && m_motor.Linha(indice).CodigoAnimal > 0;
        const int cdAnimal = naFase ? m_motor.Linha(indice).CodigoAnimal : 0;
        Acao acao = Acao::tpUsarExistente;
        if (!naFase) {
            bool alteraCategoria = false;
            acao = m_motor.MatrizValida(numero, alteraCategoria, m_linha.frameDtUltPartoInclusao->GetData(), 0);
        } else {
            const TDadoIatf& l = m_motor.Linha(indice);
            // Only a row with both sire and semen batch counts as inseminated. The default answer
            // is "Não", so a bare Enter does not change her data.
            const bool inseminada = !l.Valor(C::ReprodutorIATF).isEmpty() && !l.Valor(C::PartidaSemenIATF).isEmpty();
            if (inseminada && ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG219")), {numero}),
                                            TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                                            TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
                return false;
        }
        // Stays null for a cow about to be registered, so the checks that need her stored record
        // are skipped.
        const auto animal = acao == Acao::tpUsarExistente
            ? RetornaAnimal(c, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, fase.CdEstacao)
            : nullptr;
        // The category and situation are checked for a new cow or one that was found; when an
        // existing cow is expected but not found, there is no check at this point.
        if (acao == Acao::tpCadastrar || animal) {
            const QString combinacao = TValidacoesLoteAnimal::ValidaCombinacaoCategoriaSituacao(
                RetornaChaveCombo(*m_linha.cbCategoriaInclusao), RetornaChaveCombo(*m_linha.cbSituacaoInclusao));
            if (!combinacao.isEmpty()) {
                ExibeMensagem(combinacao);
                return false;
            }
        }
        // A known cow inseminated here must have nothing reproductive from that day on in
        // the season's other phases.
        if (animal && m_linha.chkComIA->isChecked()
            && TValidacoesMovimentoReprodutivo::ExisteMovimentoReprodutivoAposData(
                c, animal->CdAnimal, fase.CdEstacao, fase.DataIatf(), true, true, fase.CdLoteItem))
            return false;

        // The cow past the reference quantity: asked once per opening, then raised silently.
        if (!naFase && QtdeReferencia && QtdeReferencia() == GravacaoLote::RetornaQtdeAnimaisFase(c, fase.CdLoteItem)) {
            const QString quantidade = QString::number(QtdeReferencia());
            if (PerguntaProximaMatriz
                && ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG108")), {quantidade}),
                                 TBotaoMensagem::Sim | TBotaoMensagem::Nao, TBotaoMensagem::Nao) != TBotaoMensagem::Sim) {
                // Declined (or Enter on the default "Não"): the line keeps the cow, and says so.
                ExibeMensagem(PreencheArgumentos(
                    S("A matriz \"%s\" não foi incluída: a quantidade de referência do lote continua %s."),
                    {numero, quantidade}));
                return false;
            }
            // Only noted here: the later checks may still refuse the cow, and the quantity must
            // not rise without her.
            aumentaQtde = true;
            PerguntaProximaMatriz = false;
        }

        const TTipoManejoSet manejos = m_linha.ManejosMarcados();
        if (!ValidaDetalhesInclusao(manejos))
            return false;
        if (naFase) {
            if (ValidaEtapasObrigatorias
                && !ValidaEtapasObrigatorias(manejos, m_motor.Linha(indice).CodigoLoteAnimal.toInt()))
                return false;
        } else {
            // A cow new to the phase comes either with no step at all or with the implant among
            // them. Ticking only the insemination ends here with MSG202.
            if (!manejos.Vazio() && !manejos.Contem(M::tmImplante)) {
                ExibeMensagem(RetornaMensagem(S("MSG202")));
                return false;
            }
            // Insemination without removal is unusual but allowed after a "Sim", whereas an early
            // implant without insemination is refused outright.
            if (manejos.Contem(M::tmIatf) && !manejos.Contem(M::tmRetirada)
                && ExibeMensagem(RetornaMensagem(S("MSG203")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                                 TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
                return false;
            if (manejos.Contem(M::tmImplantePrecoce) && !manejos.Contem(M::tmIatf)) {
                ExibeMensagem(RetornaMensagem(S("MSG232")));
                return false;
            }
        }

        // The question about other batches arises only from the phase's second order on; in the
        // first, the cow goes straight in.
        if (m_motor.Fase().Ordem >= 2) {
            bool gravouOutro = false;
            if (!DecideOutrosLotes(numero, acao, manejos, gravouOutro)) {
                // The cow was stored elsewhere, so her number and tag are cleared for the next
                // one. The rest of the line stays, and the false below says only that this grid
                // got no row.
                if (gravouOutro) {
                    m_linha.edtNumeroInclusao->clear();
                    m_linha.edtIdEletronicoInclusao->clear();
                    m_linha.edtNumeroInclusao->setFocus();
                }
                return false;
            }
        }

        // Taken before the write, with the same blank-number test that
        // InclusaoIndividualMatrizGrid uses, so both pick the same row. Afterwards the returned
        // row may carry another key and would no longer lead to it.
        const QString chaveAntes = [&] {
            for (int i = 0; i < m_motor.TotalLinhas(); ++i)
                if (m_motor.Linha(i).Valor(C::NumeroAnimal).trimmed().isEmpty())
                    return m_motor.Linha(i).CodigoLoteAnimal;
            return QString();
        }();
        auto linha = InclusaoIndividualMatrizGrid(acao, {S("NUMERO=") + numero}, false, naFase, cdAnimal);
        if (linha->PossuiErro()) {
            ExibeMensagem(linha->ErroGravacao());
            return false;
        }
        if (linha->NovoRegistro)  // stopped by a question: nothing was written
            return false;

        // The grid shows the row as stored: the reused blank row or the cow's row takes the
        // stored key, a new row is appended.
        const int chave = linha->CodigoLoteAnimal.toInt();
        int indiceGrade = m_motor.IndiceLinhaPorChave(linha->CodigoLoteAnimal);
        // If the blank row had the key "-3" and was stored as "812", the search for "812" finds
        // nothing and the one for "-3" finds the row to replace.
        if (indiceGrade < 0 && !naFase && !chaveAntes.isEmpty())
            indiceGrade = m_motor.IndiceLinhaPorChave(chaveAntes);
        if (indiceGrade >= 0) {
            TDadoIatf& naGrade = m_motor.Linha(indiceGrade);
            if (naGrade.CodigoLoteAnimal != linha->CodigoLoteAnimal) {
                // The marks are found by row key, so this one is renamed while the old key is
                // still at hand; otherwise it would stay tied to a key that is no longer in the
                // grid.
                if (TCheck* marca = m_motor.ListaMarcacao().GetItem(naGrade.CodigoLoteAnimal))
                    marca->SetChave(linha->CodigoLoteAnimal);
                naGrade.CodigoLoteAnimal = linha->CodigoLoteAnimal;
            }
            naGrade = *linha;
        } else {
            m_motor.NovaLinha(false, linha->CodigoLoteAnimal, linha->Ordem) = *linha;
        }
        // Only the row of this key is asked to refresh; the key is also kept for AposIncluir,
        // which is called after the commit.
        m_motor.AtualizaGrid({chave});
        m_ultimaChave = chave;
        return true;
    }
}

// True means go on and add the cow to the current batch. False means stop: either the user
// cancelled or was refused, or the cow went to another phase, in which case gravouOutro is true.
bool TInclusaoIndividual::DecideOutrosLotes(const QString& numero, Acao acao, TTipoManejoSet manejos, bool& gravouOutro)
{
    Conexao& c = m_motor.ConexaoGrade();
    const TMotorGradeLoteAnimal::TFase& fase = m_motor.Fase();
    const auto animal = RetornaAnimal(c, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, fase.CdEstacao);
    // A cow that is already in this batch, whichever its phase, raises no question.
    if (animal && acao == Acao::tpUsarExistente && AnimalNoLote(c, animal->CdAnimal, fase.CdLote))
        return true;
    const auto ultimo = animal ? TdmLoteAnimal::RetornaUltimoLoteAnimal(c, animal->CdAnimal, fase.CdEstacao, fase.DataIatf())
                               : std::nullopt;
    // Returns false in both cases, since the current inclusion must stop either way. A target of
    // zero or less means that no phase was chosen, and nothing is written.
    const auto incluiNoDestino = [&](int destino) {
        if (destino <= 0)
            return false;
        IncluiMatrizOutroLote(manejos, numero, acao, destino);
        gravouOutro = true;
        return false;
    };
    // ultimo has a value only when the cow was found, so animal may be used without a test in this
    // branch.
    if (ultimo && ultimo->CdLoteItem > 0) {
        const int loteOrigem = ConsultasCadastroLote::LoteDaFase(c, ultimo->CdLoteItem);
        const auto nomes = RetornaFaseLote(c, ultimo->CdLoteItem);
        const QString texto = PreencheArgumentos(
            S("Essa matriz já foi incluída nessa estação para o lote: \"%s, fase %s\".\rVocê pode selecionar a fase mais "
              "recente do lote de origem, selecionar outro lote ou acrescentar a matriz a este lote (que está em etapa "
              "mais adiantada).\rO que deseja fazer? [Pressione ESC para cancelar e sair]"),
            {nomes ? nomes->NomeLote : QString(), nomes ? nomes->NomeFase : QString()});
        switch (ExibeMensagemBotoes(texto, {obcOpcao1, obcOpcao2, obcOpcao3},
                                    {S("Selecionar lote de origem"), S("Selecionar outro lote"),
                                     S("Acrescentar ao lote atual")})) {
        case obcOpcao1: {
            // A positive diagnosis in the batch of origin rules out going back to it; the other
            // two choices do not ask for this.
            const TRecDiagnostico dg = RetornaDGAnterior(c, animal->CdAnimal, fase.CdEstacao, 0, QDate(), ultimo->CdLoteItem);
            if (dg.CdDiagnostico > 0 && DiagnosticoPositivo(dg.CdDiagnostico)) {
                ExibeMensagem(S("Operação não permitida.\rEsse animal já teve um diagnóstico positivo após a data da "
                                "IATF no lote de origem."));
                return false;
            }
            // The cow goes to the latest phase of the origin batch, which may differ from the
            // phase where she was last found.
            const int destino = ConsultasCadastroLote::UltimaFaseDoLote(c, loteOrigem);
            return incluiNoDestino(destino);
        }
        case obcOpcao2:
            return incluiNoDestino(AbreSelecaoLote ? AbreSelecaoLote(manejos) : 0);
        case obcOpcao3:
            return true;
        // ESC falls here and leaves everything as it was.
        default:
            return false;
        }
    }
    // Reached when the cow is unknown or has no earlier phase this season, so there is no batch of
    // origin to offer.
    switch (ExibeMensagemBotoes(S("Deseja selecionar outro lote e etapa para a inclusão da matriz ou acrescentar a matriz "
                                  "ao lote atual (que está em etapa mais adiantada)?   [Pressione ESC para cancelar e sair]"),
                                {obcOpcao1, obcOpcao2}, {S("Selecionar outro lote"), S("Acrescentar ao lote atual")})) {
    case obcOpcao1:
        return incluiNoDestino(AbreSelecaoLote ? AbreSelecaoLote(manejos) : 0);
    case obcOpcao2:
        return true;
    default:
        return false;
    }
}

// Collects the columns to write for a cow sent to another phase: first what the line holds, then
// the target phase's own values for the chosen steps. It reads the controls directly and does not
// use CamposPadroes, so a new field on the line has to be added in both.
TArrayOfParametroGravacao TInclusaoIndividual::MontaParametrosInclusao(TTipoManejoSet manejos, int cdLoteItem) const
{
    const TfraInclusaoMatriz& l = m_linha;
    TArrayOfParametroGravacao p;
    // A blank value adds no parameter, so an empty field does not overwrite what the target row
    // already has. An unticked box gives "0", which is not blank and is therefore written.
    const auto poe = [&p](const char* tabela, const char* coluna, const QString& valor, QMetaType::Type tipo) {
        if (!valor.trimmed().isEmpty())
            CriaParametroGravacao(S(coluna), valor.trimmed(), S(tabela), tipo, p);
    };
    using T = QMetaType;
    poe("ANIMAL", "CDCOMPOSICAORACIAL", RetornaChaveCombo(*l.cbComposicaoInclusao), T::Int);
    poe("LOTEANIMAL", "CDSITUACAOANIMAL", RetornaChaveCombo(*l.cbSituacaoInclusao), T::Int);
    poe("LOTEANIMAL", "CDTIPOANIMAL", RetornaChaveCombo(*l.cbCategoriaInclusao), T::Int);
    poe("LOTEANIMAL", "DTULTIMOPARTO", l.frameDtUltPartoInclusao->edtData->text(), T::QDateTime);
    if (manejos.Contem(M::tmRetirada))
        poe("LOTEANIMAL", "STATUSIMPLANTERETIRADA",
            l.rbNormalInclusao->isChecked()         ? S("RN")
            : l.rbPerdaInclusao->isChecked()        ? S("PA")
            : l.rbNaoRetiradaInclusao->isChecked()  ? S("NR")
            : l.rbDesconhecidoInclusao->isChecked() ? S("DE")
                                                    : QString(),
            T::QString);
    poe("LOTEANIMAL", "VACAREFUGO", Marca(l.chkRefugo), T::Int);
    if (manejos.Contem(M::tmIatf)) {
        poe("LOTEANIMAL", "CDREPRODUTORIATF", RetornaChaveCombo(*l.cbReprodutorInclusao), T::Int);
        poe("LOTEANIMAL", "CDPARTIDASEMENIATF", RetornaChaveCombo(*l.cbPartidaInclusao), T::Int);
        poe("LOTEANIMAL", "CDTECNICOIATF", RetornaChaveCombo(*l.cbTecnicoInclusao), T::Int);
        poe("LOTEANIMAL", "CDINSEMINADORIATF", RetornaChaveCombo(*l.cbInseminadorInclusao), T::Int);
        const char* const flags[8] = {"DESCONGELADORIATF", "VACINAREPRODUTIVAIATF", "SUPLEMENTOGORDURAIATF",
                                      "SUPLEMENTOP4", "SUPLEMENTOVITAMINICO", "CIO36H", "CIO48H", "USOUGNRH"};
        for (int i = 0; i < 8; ++i)
            poe("LOTEANIMAL", flags[i], Marca(l.chkDetalhesIatf[i]), T::Int);
        poe("LOTEANIMAL", "TEMPERATURARETALIATF", l.edtTemperaturaInclusao->text(), T::Double);
    }
    poe("ANIMAL", "IDENTIFICACAOELETRONICA", l.edtIdEletronicoInclusao->text(), T::QString);
    poe("ANIMAL", "NUMERO", l.edtNumeroInclusao->text(), T::QString);
    poe("LOTEANIMAL", "TIPONASCIMENTO", l.rbInformadoInclusao->isChecked() ? S("I") : S("E"), T::QString);
    poe("ANIMAL", "DTNASCIMENTO", l.frameDtNascInclusao->edtData->text(), T::QDateTime);
    poe("LOTEANIMAL", "CICLICIDADE", RetornaSimNao(l.cbbCiclicidadeInclusao->currentIndex()), T::QString);
    if (manejos.Contem(M::tmImplantePrecoce)) {
        poe("LOTEANIMAL", "DTIMPLANTEPRECOCE", l.frameDtImplantePrecoceInclusao->edtData->text(), T::QString);
        if (l.cbbUsoImplanteImplantePrecoceInclusao->currentIndex() >= 0)
            poe("LOTEANIMAL", "USOIMPLANTEPRECOCE", l.cbbUsoImplanteImplantePrecoceInclusao->currentText(), T::QString);
    }
    // The target phase's own header values of the chosen steps.
    static const char* const colunas[] = {
        "CDPRODUTOIMPLANTE",   "HRIMPLANTE",          "CDRESPONSAVELIMPLANTE",  "USOIMPLANTE",
        "CDESTROGENIOIMPLANTE", "DOSEESTROGENIO",     "CDPRODUTOLUTEOLISE1",    "DOSELUTEOLISE1",
        "CDPRODUTOLUTEOLISE2", "DOSELUTEOLISE2",      "CDPRODUTOESTIMULOOVULATORIO", "DOSEESTIMULOOVULATORIO",
        "CDPRODUTOESTIMULODES", "DOSEESTIMULODESENVOLVIMENTO", "ECGESTIMULODESENVOLVIMENTO",
        "RBESTIMULODESENVOLVIMENTO", "HRRETIRADA",    "CDRESPONSAVELRETIRADA",  "HRIATF",
        "CIO36H",              "CIO48H",              "CDMODELOIMPLANTEPRECOCE"};
    QStringList nomes;
    for (const char* coluna : colunas)
        nomes << S(coluna);
    // These come from the phase the cow goes to, not from the header on the screen, because doses,
    // products and hours may differ there.
    for (const auto& [nome, valor] : ConsultasCadastroLote::ValoresDaFase(m_motor.ConexaoGrade(), cdLoteItem, nomes)) {
        if (valor.isNull())
            continue;
        // A column passes if one of the chosen steps lists it. The break stops at the first such
        // step, so a column shared by two of them is added once here.
        for (auto it = MapaCamposPorManejo().constBegin(); it != MapaCamposPorManejo().constEnd(); ++it)
            if (manejos.Contem(it.key()) && it.value().contains(nome)) {
                const T::Type tipo = T::Type(valor.metaType().id());
                // Hours are written as text with hours and minutes, so 07:30:00 becomes "07:30"
                // and its type changes from time to string.
                const QString texto = tipo == T::QTime ? valor.toTime().toString(S("HH:mm")) : valor.toString();
                CriaParametroGravacao(nome, texto, S("LOTEANIMAL"),
                                      tipo == T::QTime ? T::QString : tipo, p);
                break;
            }
    }
    return p;
}

// Uses the grid's connection, so the write belongs to the transaction opened in btnProximaClick
// and is kept by its commit.
void TInclusaoIndividual::IncluiMatrizOutroLote(TTipoManejoSet manejos, const QString& numero, Acao acao, int cdLoteItem)
{
    Conexao& c = m_motor.ConexaoGrade();
    int chave = ConsultasCadastroLote::LinhaDoNumeroNaFase(c, cdLoteItem, numero.trimmed());
    // Decided before the key is replaced below: a row with this number in the target phase is
    // updated, and otherwise a new key is drawn and the row inserted. Testing after the draw would
    // make each case an update.
    const TEnumTipoAcaoCrud crud = chave > 0 ? TEnumTipoAcaoCrud::Alteracao : TEnumTipoAcaoCrud::Inclusao;
    if (chave <= 0)
        chave = RetornaProximoCodigo(c, S("GEN_LOTEANIMAL"));
    TdmLoteAnimal::GravaLoteAnimal(c, cdLoteItem, chave, m_motor.Fase().CdEstacao,
                                   MontaParametrosInclusao(manejos, cdLoteItem), acao, crud);
}
