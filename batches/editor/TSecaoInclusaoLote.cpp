/*
 * Ties the entry line for a single cow to the batch header, so that values set once in the header
 * are offered for the next cow. Liga connects the two and creates the mandatory-field checker; the
 * methods that use the checker need it to have run. Values flow from the header, or from the cow's
 * own row in the phase, into the line, and never back. The step ticks follow the header's dates,
 * with the last dates remembered so that only a real change resets a tick. The header, controller
 * and editor are held by reference and must outlive the section.
 */
#include "TSecaoInclusaoLote.h"

#include "TSecaoLoteEtapas.h"
#include "TfraInclusaoMatriz.h"
#include "TfraPesqAnimais.h"
#include "batches/regras/ControladorCadastroLote.h"
#include "core/dataset/FormatoBR.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TframeData.h"
#include "gui/services/CoresComponentes.h"
#include "gui/services/FormDefault.h"
#include "gui/services/TValidaCampoObrigatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using M = TEnumTipoManejo;
using namespace ControlesCabecalhoLote;

QString S(const char* t) { return QString::fromUtf8(t); }

// 0 normal, 1 loss, 2 not removed, 3 unknown; -1 none.
int IndiceStatusRetirada(const QString& codigo)
{
    // The position in this list is the index that SelecionaStatusRetirada takes, and it follows
    // the order of the header's radio buttons. For example " pa " is trimmed and raised to "PA"
    // and gives 1, while an empty code gives -1.
    static const QStringList codigos{QStringLiteral("RN"), QStringLiteral("PA"), QStringLiteral("NR"),
                                     QStringLiteral("DE")};
    return codigos.indexOf(codigo.trimmed().toUpper());
}

} // namespace

TSecaoInclusaoLote::TSecaoInclusaoLote(Conexao& conexao, TSecaoLoteEtapas& cabecalho,
                                       const TControladorCadastroLote& controlador, QWidget& tela, QWidget* parent)
    : TSecaoExpansivel(QStringLiteral("expInclusao"), RetornaMensagem(S("Inclusão individual de matrizes (F11)")),
                       parent),
      m_conexao(conexao), m_cabecalho(cabecalho), m_controlador(controlador), m_tela(tela)
{
    fraInclusaoMatriz = new TfraInclusaoMatriz(conexao, AreaCorpo());
    Corpo()->addWidget(fraInclusaoMatriz);
}

// Defined here, where TValidaCampoObrigatorio is a complete type; the unique_ptr could not delete
// it from the header, which only declares the class.
TSecaoInclusaoLote::~TSecaoInclusaoLote() = default;

void TSecaoInclusaoLote::IniciaPeloCabecalho()
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    CopiaSelecao(m_cabecalho.frameComposicaoDLA->ComboEditavel, l.cbComposicaoInclusao);
    CopiaSelecao(m_cabecalho.cbCategoriaDLA, l.cbCategoriaInclusao);
    CopiaSelecao(m_cabecalho.cbSituacaoDLA, l.cbSituacaoInclusao);
    // The temperature comes from the phase data held by the controller, while the three selections
    // above are copied from the header's controls.
    l.edtTemperaturaInclusao->setText(TextoNumero(m_controlador.ValorFase(S("TEMPERATURARETALIATF"))));
}

// To be called once: a second call would connect the signals again and replace the checker
// together with its skip list. The editor must already have its object name, because the checker
// is created with it.
void TSecaoInclusaoLote::Liga()
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    m_validaInclusao = std::make_unique<TValidaCampoObrigatorio>(fraInclusaoMatriz, m_tela.objectName());
    connect(l.chkComIA, &QCheckBox::toggled, this, &TSecaoInclusaoLote::chkComIAChange);
    // toggled fires only on a change, so the state the box already has is applied by hand. This
    // needs the checker created above.
    AplicaObrigatoriosIATFInclusao(l.chkComIA->isChecked());
    // The typed number is looked up in the phase, so that a cow with a removal status of her own
    // gets that status back and not the header's.
    connect(l.chkEtapas[size_t(M::tmRetirada)], &QCheckBox::toggled, this, [this](bool marcado) {
        PreencheRetiradaInclusao(marcado, fraInclusaoMatriz->LocalizaMatrizNaFase(fraInclusaoMatriz->edtNumeroInclusao->text()));
    });
    connect(l.chkEtapas[size_t(M::tmImplantePrecoce)], &QCheckBox::toggled, this,
            [this](bool marcado) { PreencheImplantePrecoceInclusao(marcado); });
    // Moving from one status to another makes two buttons emit toggled. Both signals lead to the
    // same copy, which reads the buttons afresh, so the line ends with the final choice.
    for (QRadioButton* r : {m_cabecalho.rbNormalRetirada, m_cabecalho.rbPerdaRetirada, m_cabecalho.rbNaoRetirada, m_cabecalho.rbDesconhecidoRetirada})
        connect(r, &QRadioButton::toggled, this, [this] { CopiaStatusRetiradaInclusao(); });
    // A step date set or cleared enables (and ticks) its step in the line.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        connect(m_cabecalho.framesData[size_t(i)]->edtData, &QLineEdit::textChanged, this, [this, i] {
            // While the editor loads, or before an engine exists, date texts change without the
            // user editing a phase. Nothing is remembered either, so MarcaEtapasInclusao has to
            // set the ticks afterwards.
            if (m_tela.property("carregando").toBool() || !m_controlador.Motor())
                return;
            // Text that cannot be read as a date becomes a null QDate, the same as an empty field.
            const QDate data = FormatoBR::LeData(m_cabecalho.framesData[size_t(i)]->edtData->text()).value_or(QDate());
            // textChanged fires at each edit, also when the new text means the same date. Without
            // this test such an edit would tick again a step the user had unticked.
            if (data == m_datasEtapasInclusao[size_t(i)])
                return;
            m_datasEtapasInclusao[size_t(i)] = data;
            MarcaEtapaPelaData(M(i));
        });
    connect(l.chkHabilitaIdEletronica, &QCheckBox::toggled, this, [this] {
        if (!m_tela.property("carregando").toBool())
            GravaFormDefault(m_conexao, fraInclusaoMatriz->chkHabilitaIdEletronica);
    });
    // Read when the line asks for it, so it gives the category selected in the header at that
    // moment.
    l.CategoriaCabecalho = [this] { return RetornaChaveCombo(*m_cabecalho.cbCategoriaDLA); };
    // A cow already in the phase shows her own insemination and removal values.
    l.AposCarregarMatriz = [this](const TDadoIatf* linha) {
        // Without a row in the phase, the values already in the line stay as they are.
        if (!linha)
            return;
        PreencheIATFInclusao(fraInclusaoMatriz->chkComIA->isChecked(), linha);
        PreencheRetiradaInclusao(fraInclusaoMatriz->chkEtapas[size_t(M::tmRetirada)]->isChecked(), linha);
    };
}

void TSecaoInclusaoLote::CarregaPadraoIdEletronica()
{
    QCheckBox* caixa = fraInclusaoMatriz->chkHabilitaIdEletronica;
    if (const auto padrao = CarregaFormDefault(m_conexao, &m_tela))
        if (TFormDefaultCampos* campo = padrao->Campos().GetCampoDefault(caixa->objectName())) {
            // Blocks the toggled handler made in Liga, which would otherwise save the value that
            // has just been read.
            const QSignalBlocker bloqueio(caixa);
            caixa->setChecked(ValorDefaultMarcado(campo->ValorDefaultCampo));
            fraInclusaoMatriz->fraPesqAnimais1->hide();
        }
    // Called by hand because the blocked signal reached no handler, and also needed when there is
    // no saved default.
    fraInclusaoMatriz->AplicaEstadoIdEletronica();
}

void TSecaoInclusaoLote::AtualizaPadraoInclusao()
{
    const TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    CopiaPadraoCabecalhoInclusao();
    // The null row makes these calls take the header's values even if the number of the previous
    // cow is still in the line. The step ticks themselves are not changed here, only the values
    // under them.
    PreencheRetiradaInclusao(l.chkEtapas[size_t(M::tmRetirada)]->isChecked(), nullptr);
    PreencheIATFInclusao(l.chkComIA->isChecked(), nullptr);
    PreencheImplantePrecoceInclusao(l.chkEtapas[size_t(M::tmImplantePrecoce)]->isChecked());
}

void TSecaoInclusaoLote::CopiaPadraoCabecalhoInclusao()
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    // 0 is informed, 1 is estimated and -1 is neither.
    l.SelecionaTipoNascimento(m_cabecalho.rbInformadoDLA->isChecked() ? 0 : m_cabecalho.rbEstimadoDLA->isChecked() ? 1 : -1);
    // Copied by position, so both cyclicity lists must keep the same items in the same order.
    l.cbbCiclicidadeInclusao->setCurrentIndex(m_cabecalho.cbbCiclicidade->currentIndex());
    l.frameDtUltPartoInclusao->edtData->setText(m_cabecalho.frameUltimoPartoDLA->edtData->text());
    l.frameDtNascInclusao->edtData->setText(m_cabecalho.frameNascimentoDLA->edtData->text());
    // By key: the line's lists are not sorted as the header's.
    CopiaSelecao(m_cabecalho.frameComposicaoDLA->ComboEditavel, l.cbComposicaoInclusao);
    CopiaSelecao(m_cabecalho.cbCategoriaDLA, l.cbCategoriaInclusao);
    CopiaSelecao(m_cabecalho.cbSituacaoDLA, l.cbSituacaoInclusao);
}

void TSecaoInclusaoLote::PreencheRetiradaInclusao(bool marcado, const TDadoIatf* linha)
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    if (!marcado) {
        l.SelecionaStatusRetirada(-1);
        return;
    }
    // The cow's row counts only while a number is typed. A row with an empty or unlisted status
    // gives -1 and falls through to the header's choice.
    const int daLinha = linha && !l.edtNumeroInclusao->text().trimmed().isEmpty()
        ? IndiceStatusRetirada(linha->Valor(TEnumCampoIatf::StatusImpRetirada))
        : -1;
    if (daLinha >= 0) {
        l.SelecionaStatusRetirada(daLinha);
        return;
    }
    const QRadioButton* cabecalho[] = {m_cabecalho.rbNormalRetirada, m_cabecalho.rbPerdaRetirada, m_cabecalho.rbNaoRetirada, m_cabecalho.rbDesconhecidoRetirada};
    int indice = -1;
    // The loop stops at the first checked button: with "Perda" checked, i = 1 gives index 1, the
    // position of "PA" in IndiceStatusRetirada. With none checked the index stays -1 and the line
    // shows no status.
    for (int i = 0; i < 4 && indice < 0; ++i)
        if (cabecalho[i]->isChecked())
            indice = i;
    l.SelecionaStatusRetirada(indice);
}

void TSecaoInclusaoLote::chkComIAChange(bool marcado)
{
    PreencheIATFInclusao(marcado, nullptr);
    AplicaObrigatoriosIATFInclusao(marcado);
}

void TSecaoInclusaoLote::AplicaObrigatoriosIATFInclusao(bool marcado)
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    // (the controls' enabled state and their labels follow the tick in the line itself)
    const std::initializer_list<QWidget*> campos{l.cbInseminadorInclusao, l.cbReprodutorInclusao,
                                                 l.cbPartidaInclusao,     l.cbTecnicoInclusao,
                                                 l.cbbCiclicidadeInclusao, l.edtTemperaturaInclusao};
    for (QWidget* campo : campos) {
        if (!marcado) {
            DesabilitaCampoInclusao(campo);
            continue;
        }
        // Ticked again: the fields the line requires are checked again, and none keeps the
        // inactive look.
        const QString nome = campo->objectName().toUpper();
        // Only fields that the check requires in group 8 leave the skip list. An optional field
        // put there by an earlier untick may stay in it.
        if (m_validaInclusao->CampoObrigatorio(nome, 8))
            m_validaInclusao->RemoveCampoNaoValidar(nome);
        RemovePinturaFundo(campo);
    }
    QGroupBox* grupo = l.grbIATFInclusaoDetalhe;
    const QString estilo = marcado ? S("groupboxstyleiatf") : QString();
    // Qt does not apply a style sheet again when a dynamic property changes, so the box is
    // unpolished and polished to take the new rule. The comparison saves that work when the style
    // is already right.
    if (grupo->property("estiloGrupo").toString() != estilo) {
        grupo->setProperty("estiloGrupo", estilo);
        grupo->style()->unpolish(grupo);
        grupo->style()->polish(grupo);
        grupo->update();
    }
}

void TSecaoInclusaoLote::DesabilitaCampoInclusao(QWidget* controle)
{
    const QString nome = controle->objectName().toUpper();
    QStringList& naoValidar = m_validaInclusao->CamposNaoValidar();
    // The name is added once only, since this runs each time the box is unticked. Names are kept
    // in upper case, the form in which AplicaObrigatoriosIATFInclusao removes them.
    if (!naoValidar.contains(nome, Qt::CaseInsensitive))
        naoValidar << nome;
    AlteraCorFundo(controle, CorFundoInativo, CorBordaInativa);
}

void TSecaoInclusaoLote::PreencheIATFInclusao(bool marcado, const TDadoIatf* linha)
{
    using CI = TEnumCampoIatf;
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    // The line's detail boxes: thawer, vaccine, fat, P4, vitamin, heat 36 h and 48 h, GnRH.
    auto& d = l.chkDetalhesIatf;
    if (!marcado) {
        for (QComboBox* c : {l.cbReprodutorInclusao, l.cbPartidaInclusao, l.cbInseminadorInclusao, l.cbTecnicoInclusao})
            c->setCurrentIndex(-1);
        for (int i : {4, 3, 2, 0, 1, 7})
            d[size_t(i)]->setChecked(false);
        l.edtTemperaturaInclusao->clear();
        return;
    }
    // The row counts as inseminated only with both a sire and a semen batch. A row with a sire but
    // no batch takes the header's values, sire included.
    const bool inseminada = linha && !l.edtNumeroInclusao->text().trimmed().isEmpty()
        && !linha->Valor(CI::ReprodutorIATF).isEmpty() && !linha->Valor(CI::PartidaSemenIATF).isEmpty();
    if (!inseminada) {
        CopiaSelecao(m_cabecalho.frameReprodutorIATF->ComboEditavel, l.cbReprodutorInclusao);
        // Reloaded after the sire is selected and before the batch is, so that the batch is looked
        // up in the new list. The branch for the cow's own row keeps the same order.
        l.CarregaPartidasInclusao();
        CopiaSelecao(m_cabecalho.framePartidaIATF->ComboEditavel, l.cbPartidaInclusao);
        CopiaSelecao(m_cabecalho.frameInseminadorIATF->ComboEditavel, l.cbInseminadorInclusao);
        CopiaSelecao(m_cabecalho.frameTecnicoIATF->ComboEditavel, l.cbTecnicoInclusao);
        d[4]->setChecked(m_cabecalho.chkSupVitaminico->isChecked());
        d[3]->setChecked(m_cabecalho.chkSupP4->isChecked());
        d[7]->setChecked(m_cabecalho.chkGnRH->isChecked());
        d[2]->setChecked(m_cabecalho.checkSuplementoIATF->isChecked());
        d[0]->setChecked(m_cabecalho.checkDescongeladorIATF->isChecked());
        d[1]->setChecked(m_cabecalho.checkVacinaIATF->isChecked());
        // The header shows no rectal temperature: the phase's own.
        l.edtTemperaturaInclusao->setText(TextoNumero(m_controlador.ValorFase(S("TEMPERATURARETALIATF"))));
        d[5]->setChecked(m_cabecalho.chkCio36->isChecked());
        d[6]->setChecked(m_cabecalho.chkCio48->isChecked());
        return;
    }
    // A key that cannot be selected leaves the combo empty, so the value of an earlier cow is not
    // taken for hers.
    const auto seleciona = [](QComboBox* combo, const QString& chave) {
        if (!SelecionaChaveCombo(*combo, chave))
            combo->setCurrentIndex(-1);
    };
    seleciona(l.cbReprodutorInclusao, linha->Valor(CI::ReprodutorIATF));
    l.CarregaPartidasInclusao();
    seleciona(l.cbPartidaInclusao, linha->Valor(CI::PartidaSemenIATF));
    // If the row names no technician or inseminator, the one already chosen in the line is kept.
    if (!linha->Valor(CI::TecnicoIATF).isEmpty())
        seleciona(l.cbTecnicoInclusao, linha->Valor(CI::TecnicoIATF));
    if (!linha->Valor(CI::InseminadorIATF).isEmpty())
        seleciona(l.cbInseminadorInclusao, linha->Valor(CI::InseminadorIATF));
    l.edtTemperaturaInclusao->setText(linha->Valor(CI::TemperaturaRetal));
    d[4]->setChecked(linha->Marcado(CI::SuplementoVitaminico));
    d[3]->setChecked(linha->Marcado(CI::SuplementoP4));
    d[7]->setChecked(linha->Marcado(CI::UsouGnRH));
    d[2]->setChecked(linha->Marcado(CI::SupGorduraIATF));
    d[0]->setChecked(linha->Marcado(CI::DescongeladorIATF));
    d[1]->setChecked(linha->Marcado(CI::VacinaReprodutivaIATF));
}

void TSecaoInclusaoLote::PreencheImplantePrecoceInclusao(bool marcado)
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    const QComboBox* uso = m_cabecalho.cbbUsoImplanteImplantePrecoce;
    l.frameDtImplantePrecoceInclusao->edtData->setText(
        marcado ? m_cabecalho.framesData[size_t(M::tmImplantePrecoce)]->edtData->text() : QString());
    // Matched by text and not by position, so the two lists may be ordered differently. A text the
    // line does not have gives -1, which selects nothing.
    l.cbbUsoImplanteImplantePrecoceInclusao->setCurrentIndex(
        marcado && uso->currentIndex() >= 0 ? l.cbbUsoImplanteImplantePrecoceInclusao->findText(uso->currentText()) : -1);
}

void TSecaoInclusaoLote::CopiaStatusRetiradaInclusao()
{
    const QRadioButton* cabecalho[] = {m_cabecalho.rbNormalRetirada, m_cabecalho.rbPerdaRetirada, m_cabecalho.rbNaoRetirada, m_cabecalho.rbDesconhecidoRetirada};
    int indice = -1;
    // With the step unticked the index stays -1 and the line's status is cleared. The cow's own
    // row is not consulted here, so a change in the header replaces a status taken from it.
    if (fraInclusaoMatriz->chkEtapas[size_t(M::tmRetirada)]->isChecked())
        for (int i = 0; i < 4 && indice < 0; ++i)
            if (cabecalho[i]->isChecked())
                indice = i;
    fraInclusaoMatriz->SelecionaStatusRetirada(indice);
}

void TSecaoInclusaoLote::MarcaEtapaPelaData(TEnumTipoManejo etapa)
{
    QCheckBox* caixa = fraInclusaoMatriz->chkEtapas[size_t(etapa)];
    const bool comData = FormatoBR::LeData(m_cabecalho.framesData[size_t(etapa)]->edtData->text()).has_value();
    caixa->setEnabled(comData);
    // For the insemination and early-implant steps this always unticks: they start enabled, and
    // ticking them is left to the user or to MarcaEtapasInclusao.
    caixa->setChecked(comData && etapa != M::tmIatf && etapa != M::tmImplantePrecoce);
}

void TSecaoInclusaoLote::MarcaEtapasInclusao()
{
    // The dates are remembered before any tick is set, so that a later text change with the same
    // date does not undo what is decided here.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        m_datasEtapasInclusao[size_t(i)] = FormatoBR::LeData(m_cabecalho.framesData[size_t(i)]->edtData->text()).value_or(QDate());
    bool comImplante = false;
    if (const TMotorGradeLoteAnimal* motor = m_controlador.Motor()) {
        const TMotorGradeLoteAnimal& m = *motor;
        // One row with a product code above 0 is enough to settle it; empty or non-numeric text
        // converts to 0 and does not count.
        for (int i = 0; i < m.TotalLinhas() && !comImplante; ++i)
            comImplante = m.Linha(i).Valor(TEnumCampoIatf::ProdutoImplante).toInt() > 0;
    }
    if (!comImplante) {
        for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
            MarcaEtapaPelaData(M(i));
        return;
    }
    // The cows already have their implant: this is the insemination's turn.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        fraInclusaoMatriz->chkEtapas[size_t(i)]->setEnabled(m_datasEtapasInclusao[size_t(i)].isValid());
    QCheckBox* iatf = fraInclusaoMatriz->chkComIA;
    // isEnabled is also false while a parent widget is disabled, so the box is ticked only when it
    // can really be used.
    iatf->setChecked(iatf->isEnabled());
}
