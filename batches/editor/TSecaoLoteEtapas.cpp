/*
 * Builds the header form of a batch phase, with the batch's own fields, the cow defaults and one
 * group box per protocol step, and moves its values between the screen and the data. CarregaListas
 * must fill the lists before Mostra selects stored keys in them. Mostra writes the controller's
 * values into the controls, LeColunasLote and LeColunasFase turn the controls back into column
 * values, and LeCabecalho gathers plain texts and keys in a TCabecalhoLote. Day counts pass only
 * through LeDias and EscreveDias. The step tables, boxes and date frames share one index, so their
 * order must change together.
 */
#include "TSecaoLoteEtapas.h"

#include "batches/popups/ListasLote.h"
#include "batches/regras/consultas/ConsultasListasLote.h"
#include "batches/regras/ControladorCadastroLote.h"
#include "batches/regras/validacoes/ValidacaoCabecalhoLote.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TframeData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using M = TEnumTipoManejo;
using namespace ControlesCabecalhoLote;

QString S(const char* t) { return QString::fromUtf8(t); }

// Phase column of each step's date, by step index: 0 is the implant, 5 the removal, 6 the
// insemination and 7 the early implant. Mostra and LeColunasFase both use this table, so a date is
// read from and written to the same column.
const char* const ColunasData[QuantidadeDatasProtocolo] = {
    "DTIMPLANTE", "DTLUTEOLISE1", "DTLUTEOLISE2", "DTESTIMULODESENVOLVIMENTO", "DTESTIMULOOVULATORIO",
    "DTRETIRADA", "DTIATF",       "DTIMPLANTEPRECOCE"};
const char* const NomesFrameData[QuantidadeDatasProtocolo] = {
    "frameDataImplante", "frameDataLuteolise1", "frameDataLuteolise2", "frameDataEstimuloDes",
    "frameDataEstimuloOvu", "frameDataRetirada", "frameDataIATF", "frameDataImplantePrecoce"};
// One entry fewer than the other step tables: the early implant, last in the order, has no day
// counts.
const char* const SufixosDias[QuantidadeEtapasComDias] = {"Implante",     "Luteolise1",  "Luteolise2", "EstimuloDes",
                                                          "EstimuloOvu",  "Retirada",    "IATF"};
// These names go into the "estiloGrupo" property of each box, for style sheet rules to select on.
// Both luteolysis steps share one style.
const char* const EstilosEtapa[QuantidadeDatasProtocolo] = {"groupboxstyleimplante", "groupboxstyleluteolise", "groupboxstyleluteolise", "groupboxstyleestimulofinal", "groupboxstyleestimuloovulatorio", "groupboxstyleretirada", "groupboxstyleiatf", "groupboxstyleimplanteprecoce"};
const char* const TitulosEtapa[QuantidadeDatasProtocolo] = {
    "Implante", "Luteólise 1", "Luteólise 2", "Estímulo desenvolvimento folicular", "Estímulo ovulatório",
    "Retirada", "IATF", "Implante precoce"};
// Codes kept in USOIMPLANTE, in the order of the rbUsoImplante buttons. They are not the captions:
// index 5 shows "N/D" but is stored as "ND".
const char* const UsosImplante[] = {"1", "2", "3", "4", "5", "ND", "Monodose"};

} // namespace

TSecaoLoteEtapas::TSecaoLoteEtapas(QWidget* parent)
    : TSecaoExpansivel(QStringLiteral("expDLA"), RetornaMensagem(S("Dados lote/animais (F10)")), parent)
{
    QWidget* dla = AreaCorpo();
    {
        auto* grade = new QGridLayout;
        int c = 0;
        // Gives each label an object name, so that it can be found by name like the fields.
        const auto rotulo = [&](const char* nome, const QString& texto) {
            auto* l = new QLabel(texto, dla);
            l->setObjectName(QLatin1String(nome));
            return l;
        };
        edtNomeLoteDLA = Edit(dla, "edtNomeLoteDLA");
        edtNomeLoteDLA->setMaxLength(100);
        edtSigla = Edit(dla, "edtSigla", 80);
        edtSigla->setMaxLength(8);
        edtQtdeAnimaisDLA = Edit(dla, "edtQtdeAnimaisDLA", 60);
        edtObservacaoLoteDLA = Edit(dla, "edtObservacaoLoteDLA");
        edtObservacaoLoteDLA->setMaxLength(1024);
        grade->addWidget(rotulo("lblNomeLoteDLA", RetornaMensagem(S("Nome do lote"))), 0, c);
        grade->addWidget(edtNomeLoteDLA, 0, c + 1, 1, 3);
        grade->addWidget(rotulo("lblSigla", RetornaMensagem(S("Sigla"))), 0, c + 4);
        grade->addWidget(edtSigla, 0, c + 5);
        grade->addWidget(rotulo("lblQtdeAnimaisDLA", RetornaMensagem(S("Qtde. animais"))), 0, c + 6);
        grade->addWidget(edtQtdeAnimaisDLA, 0, c + 7);

        // Created under the section and moved into the body area when the grid joins the body's
        // layout below.
        frameComposicaoDLA = m_listas.Cria(this, QStringLiteral("frameComposicaoDLA"), RetornaMensagem(S("Composição racial")),
                                       ConsultasListasLote::Composicoes(), S("TfrmComposicaoRacial"));
        frameComposicaoDLA->lblTituloCombo->setObjectName(QStringLiteral("lblCompRacialDLA"));
        grade->addWidget(frameComposicaoDLA, 1, 0, 1, 3);
        cbCategoriaDLA = Combo(dla, "cbCategoriaDLA");
        cbSituacaoDLA = Combo(dla, "cbSituacaoDLA");
        grade->addWidget(rotulo("lblCategoriaDLA", RetornaMensagem(S("Categoria"))), 1, 3);
        grade->addWidget(cbCategoriaDLA, 1, 4, 1, 2);
        grade->addWidget(rotulo("lblSituacaoDLA", RetornaMensagem(S("Situação"))), 1, 6);
        grade->addWidget(cbSituacaoDLA, 1, 7, 1, 2);

        frameNascimentoDLA = FrameData(dla, "frameNascimentoDLA", RetornaMensagem(S("Data nascimento")));
        rbInformadoDLA = new QRadioButton(S("Infor."), dla);
        rbInformadoDLA->setObjectName(QStringLiteral("rbInformadoDLA"));
        rbEstimadoDLA = new QRadioButton(S("Esti."), dla);
        rbEstimadoDLA->setObjectName(QStringLiteral("rbEstimadoDLA"));
        frameUltimoPartoDLA = FrameData(dla, "frameUltimoPartoDLA", RetornaMensagem(S("Último parto")));
        cbbCiclicidade = new QComboBox(dla);
        cbbCiclicidade->setObjectName(QStringLiteral("cbbCiclicidade"));
        // The first text is the key that is stored and the second is the one shown, so "Sim" on
        // screen is "S" in CICLICIDADE.
        PreencheComboLista(*cbbCiclicidade, {S("S"), S("Sim")});
        PreencheComboLista(*cbbCiclicidade, {S("N"), S("Não")});
        PreencheComboLista(*cbbCiclicidade, {S("NI"), S("N/I")});
        // A QComboBox selects the first item added to it. Without this reset a new form would
        // already say "Sim", and LeColunasFase would store that as if it had been chosen.
        cbbCiclicidade->setCurrentIndex(-1);
        grade->addWidget(frameNascimentoDLA, 2, 0, 1, 2);
        grade->addWidget(rbInformadoDLA, 2, 2);
        grade->addWidget(rbEstimadoDLA, 2, 3);
        grade->addWidget(frameUltimoPartoDLA, 2, 4, 1, 2);
        grade->addWidget(rotulo("lblCiclicidade", RetornaMensagem(S("Ciclicidade"))), 2, 6);
        grade->addWidget(cbbCiclicidade, 2, 7);
        grade->addWidget(rotulo("lblObservacaoLoteDLA", RetornaMensagem(S("Observação"))), 3, 0);
        grade->addWidget(edtObservacaoLoteDLA, 3, 1, 1, 8);
        Corpo()->addLayout(grade);
    }

    // One group box per protocol step: date, day counts and the step's own controls.
    auto* etapas = new QGridLayout;
    etapas->setHorizontalSpacing(6);
    etapas->setVerticalSpacing(4);
    // Kept by step index, so that the helpers below can put a control into a step's box by its
    // number alone.
    std::array<QGroupBox*, QuantidadeDatasProtocolo> grupos{};
    std::array<QGridLayout*, QuantidadeDatasProtocolo> corpos{};
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i) {
        static const char* const nomesGrupo[] = {"grbImplante",    "grbLuteolise1", "grbLuteolise2", "grbEstimuloDes",
                                                 "grbEstimuloOvu", "grbRetirada",   "grbIATF",       "grbImplantePrecoce"};
        grupos[size_t(i)] = new QGroupBox(RetornaMensagem(S(TitulosEtapa[i])), dla);
        grupos[size_t(i)]->setObjectName(QLatin1String(nomesGrupo[i]));
        grupos[size_t(i)]->setProperty("estiloGrupo", QLatin1String(EstilosEtapa[i]));
        corpos[size_t(i)] = new QGridLayout(grupos[size_t(i)]);
        framesData[size_t(i)] = FrameData(grupos[size_t(i)], NomesFrameData[i], RetornaMensagem(S("Data")));
        corpos[size_t(i)]->addWidget(framesData[size_t(i)], 0, 0, 1, 2);
        // The day fields exist only for the first QuantidadeEtapasComDias steps, so loops over
        // edtDiaMais and edtDiaMenos must stop at that count and not at QuantidadeDatasProtocolo.
        if (i < QuantidadeEtapasComDias) {
            // The name is joined from prefix and suffix, for example "edtDiaMaisImplante". The
            // pointer from qPrintable is valid only until this statement ends.
            edtDiaMais[size_t(i)] = Edit(grupos[size_t(i)], qPrintable(S("edtDiaMais") + QLatin1String(SufixosDias[i])), 40, true);
            edtDiaMenos[size_t(i)] =
                Edit(grupos[size_t(i)], qPrintable(S("edtDiaMenos") + QLatin1String(SufixosDias[i])), 40, true);
            corpos[size_t(i)]->addWidget(new QLabel(S("D+"), grupos[size_t(i)]), 0, 2);
            corpos[size_t(i)]->addWidget(edtDiaMais[size_t(i)], 0, 3);
            corpos[size_t(i)]->addWidget(new QLabel(S("D-"), grupos[size_t(i)]), 0, 4);
            corpos[size_t(i)]->addWidget(edtDiaMenos[size_t(i)], 0, 5);
        }
        // Two boxes to a row: step 5 goes to row 2, column 1, and step 7 to row 3, column 1.
        etapas->addWidget(grupos[size_t(i)], i / 2, i % 2);
    }
    // Adds a captioned product list to a step. The column argument is no phase column: it is kept
    // in the "tipoProduto" property, from which CarregaListas later takes the product type to
    // query. Row 0 of each box holds the date, so rows given here start at 1.
    const auto produto = [&](int etapa, QComboBox*& combo, const char* nome, const char* coluna, int linha) {
        combo = Combo(grupos[size_t(etapa)], nome);
        combo->setProperty("tipoProduto", QLatin1String(coluna));
        corpos[size_t(etapa)]->addWidget(new QLabel(RetornaMensagem(S("Produto")), grupos[size_t(etapa)]), linha, 0);
        corpos[size_t(etapa)]->addWidget(combo, linha, 1, 1, 5);
    };
    const auto dose = [&](int etapa, QLineEdit*& edit, const char* nome, int linha, const QString& titulo) {
        edit = Edit(grupos[size_t(etapa)], nome, 60);
        corpos[size_t(etapa)]->addWidget(new QLabel(titulo, grupos[size_t(etapa)]), linha, 0);
        corpos[size_t(etapa)]->addWidget(edit, linha, 1);
    };
    // Also used for lists that hold no people, such as sires, semen batches and models; the query
    // and the class name decide what the frame offers.
    const auto pessoa = [&](int etapa, TFrameComboboxPopup*& frame, const char* nome, const QString& titulo,
                            const TConsultaLista& consulta, const char* classe, int linha) {
        frame = m_listas.Cria(this, QLatin1String(nome), titulo, consulta, QLatin1String(classe));
        // The frame is created under the section and then given to the step's box, so that it
        // belongs to the box whose layout places it.
        frame->setParent(grupos[size_t(etapa)]);
        corpos[size_t(etapa)]->addWidget(frame, linha, 0, 1, 6);
    };
    produto(0, cbProdutoImplante, "cbProdutoImplante", "IMPLANTE", 1);
    produto(0, cbEstrogenioImplante, "cbEstrogenioImplante", "ESTROGENIO", 2);
    // produto has just labelled this row "Produto", and the label is fetched from the grid to be
    // renamed. The cell (2, 0) must match the row passed to produto for the estrogen list.
    if (auto* rotulo = qobject_cast<QLabel*>(corpos[0]->itemAtPosition(2, 0)->widget())) {
        rotulo->setObjectName(QStringLiteral("lblEstrogenio"));
        rotulo->setText(RetornaMensagem(S("Estrogênio")));
    }
    dose(0, edtDoseEstrogenio, "edtDoseEstrogenio", 3, RetornaMensagem(S("Dose estrogênio")));
    edtHoraImplante = Edit(grupos[0], "edtHoraImplante", 60);
    // The mask takes two digits, a colon and two digits, with "_" for the blanks. text() leaves
    // the blanks out, so an untouched field reads ":" and not an empty string; LeColunasFase
    // allows for that.
    edtHoraImplante->setInputMask(S("99:99;_"));
    corpos[0]->addWidget(new QLabel(RetornaMensagem(S("Hora")), grupos[0]), 3, 2);
    corpos[0]->addWidget(edtHoraImplante, 3, 3);
    pessoa(0, FrameResponsavelImplante, "FrameResponsavelImplante", RetornaMensagem(S("Responsável")), ConsultasListasLote::PessoasDoPerfil(2, true),
           "TfrmCadastroPessoa", 4);
    {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(RetornaMensagem(S("Uso")), grupos[0]));
        static const char* const nomes[] = {"rbUso1Implante", "rbUso2Implante", "rbUso3Implante", "rbUso4Implante",
                                            "rbUso5Implante", "rbUsoNDImplante", "rbUsoMonodoseImplante"};
        static const char* const textos[] = {"1", "2", "3", "4", "5", "N/D", "Monodose"};
        // Names, captions and the codes in UsosImplante are read with the same i, so the three
        // lists need the same order and one entry per button. Being children of the same box, the
        // buttons exclude each other.
        for (size_t i = 0; i < rbUsoImplante.size(); ++i) {
            rbUsoImplante[i] = new QRadioButton(S(textos[i]), grupos[0]);
            rbUsoImplante[i]->setObjectName(QLatin1String(nomes[i]));
            linha->addWidget(rbUsoImplante[i]);
        }
        linha->addStretch();
        corpos[0]->addLayout(linha, 5, 0, 1, 6);
    }
    produto(1, cbProdutoLuteolise1, "cbProdutoLuteolise1", "LUTEOLISE", 1);
    dose(1, edtDoseLuteolise1, "edtDoseLuteolise1", 2, RetornaMensagem(S("Dose")));
    produto(2, cbProdutoLuteolise2, "cbProdutoLuteolise2", "LUTEOLISE", 1);
    dose(2, edtDoseLuteolise2, "edtDoseLuteolise2", 2, RetornaMensagem(S("Dose")));
    produto(3, cbProdutoEstimuloDes, "cbProdutoEstimuloDes", "DESENVFOLICULAR", 1);
    dose(3, edtDoseEstimuloDes, "edtDoseEstimuloDes", 2, RetornaMensagem(S("Dose")));
    checkRBEstimuloDes = new QCheckBox(S("RB"), grupos[3]);
    checkRBEstimuloDes->setObjectName(QStringLiteral("checkRBEstimuloDes"));
    checkECGEstimuloDes = new QCheckBox(S("ECG"), grupos[3]);
    checkECGEstimuloDes->setObjectName(QStringLiteral("checkECGEstimuloDes"));
    checkNenhumEstimuloDes = new QCheckBox(RetornaMensagem(S("Nenhum")), grupos[3]);
    checkNenhumEstimuloDes->setObjectName(QStringLiteral("checkNenhumEstimuloDes"));
    corpos[3]->addWidget(checkRBEstimuloDes, 2, 2);
    corpos[3]->addWidget(checkECGEstimuloDes, 2, 3);
    corpos[3]->addWidget(checkNenhumEstimuloDes, 2, 4);
    // "Nenhum" leaves no stimulus ticked.
    connect(checkNenhumEstimuloDes, &QCheckBox::toggled, this, [this](bool marcado) {
        // The unticking below emits toggled(false), which the handlers of the two stimulus boxes
        // ignore, so the two connections cannot chase each other.
        if (marcado) {
            checkRBEstimuloDes->setChecked(false);
            checkECGEstimuloDes->setChecked(false);
        }
    });
    // The other direction: ticking a stimulus takes "Nenhum" away. Both stimuli may be ticked
    // together, and unticking both does not bring "Nenhum" back.
    for (QCheckBox* estimulo : {checkRBEstimuloDes, checkECGEstimuloDes})
        connect(estimulo, &QCheckBox::toggled, this, [this](bool marcado) {
            if (marcado)
                checkNenhumEstimuloDes->setChecked(false);
        });
    produto(4, cbProdutoEstimuloOvu, "cbProdutoEstimuloOvu", "ESTIMULOOVULATORIO", 1);
    dose(4, edtDoseEstimuloOvu, "edtDoseEstimuloOvu", 2, RetornaMensagem(S("Dose")));
    {
        auto* linha = new QHBoxLayout;
        // Radio buttons exclude each other among children of the same parent. With the removal box
        // as parent, these four do not disturb the implant's use buttons or the birth-date kind.
        const auto radio = [&](QRadioButton*& r, const char* nome, const char* texto) {
            r = new QRadioButton(RetornaMensagem(S(texto)), grupos[5]);
            r->setObjectName(QLatin1String(nome));
            linha->addWidget(r);
        };
        radio(rbNormalRetirada, "rbNormalRetirada", "Normal");
        radio(rbPerdaRetirada, "rbPerdaRetirada", "Perda");
        radio(rbNaoRetirada, "rbNaoRetirada", "Não retirado");
        radio(rbDesconhecidoRetirada, "rbDesconhecidoRetirada", "Desconhecido");
        corpos[5]->addLayout(linha, 1, 0, 1, 6);
        edtHoraRetirada = Edit(grupos[5], "edtHoraRetirada", 60);
        edtHoraRetirada->setInputMask(S("99:99;_"));
        corpos[5]->addWidget(new QLabel(RetornaMensagem(S("Hora")), grupos[5]), 2, 0);
        corpos[5]->addWidget(edtHoraRetirada, 2, 1);
        pessoa(5, frameResponsavelRetirada, "frameResponsavelRetirada", RetornaMensagem(S("Responsável")),
               ConsultasListasLote::PessoasDoPerfil(3, true), "TfrmCadastroPessoa", 3);
    }
    pessoa(6, frameReprodutorIATF, "frameReprodutorIATF", RetornaMensagem(S("Reprodutor")),
           ConsultasListasLote::Reprodutores(true), "TfrmCadastroTouros", 1);
    // Begins with sire 0; CarregaPartidas replaces this query with one for the sire that is
    // selected.
    pessoa(6, framePartidaIATF, "framePartidaIATF", RetornaMensagem(S("Partida")),
           ConsultasListasLote::PartidasDoReprodutor(0, false),
           "TfrmCadastroPartidaSemen", 2);
    pessoa(6, frameInseminadorIATF, "frameInseminadorIATF", RetornaMensagem(S("Inseminador")), ConsultasListasLote::PessoasDoPerfil(4, true),
           "TfrmCadastroPessoa", 3);
    pessoa(6, frameTecnicoIATF, "frameTecnicoIATF", RetornaMensagem(S("Técnico")), ConsultasListasLote::PessoasDoPerfil(5, true),
           "TfrmCadastroPessoa", 4);
    edtHoraIATF = Edit(grupos[6], "edtHoraIATF", 60);
    edtHoraIATF->setInputMask(S("99:99;_"));
    frameDataLibTouroIATF = FrameData(grupos[6], "frameDataLibTouroIATF", RetornaMensagem(S("Liberação touro")));
    chkSupVitaminico = new QCheckBox(S("Sup. vit."), grupos[6]);
    chkSupVitaminico->setObjectName(QStringLiteral("chkSupVitaminico"));
    chkSupP4 = new QCheckBox(S("Sup. P4"), grupos[6]);
    chkSupP4->setObjectName(QStringLiteral("chkSupP4"));
    corpos[6]->addWidget(new QLabel(RetornaMensagem(S("Hora")), grupos[6]), 5, 0);
    corpos[6]->addWidget(edtHoraIATF, 5, 1);
    corpos[6]->addWidget(chkSupVitaminico, 5, 2);
    corpos[6]->addWidget(chkSupP4, 5, 3);
    corpos[6]->addWidget(frameDataLibTouroIATF, 6, 0, 1, 4);
    {
        auto* linha = new QHBoxLayout;
        const auto marca = [&](QCheckBox*& c, const char* nome, const char* texto) {
            c = new QCheckBox(S(texto), grupos[6]);
            c->setObjectName(QLatin1String(nome));
            linha->addWidget(c);
        };
        marca(checkDescongeladorIATF, "checkDescongeladorIATF", "Descong.");
        marca(checkVacinaIATF, "checkVacinaIATF", "Vac. repr.");
        marca(checkSuplementoIATF, "checkSuplementoIATF", "Sup. gord.");
        marca(chkCio36, "chkCio36", "Cio 36h");
        marca(chkCio48, "chkCio48", "Cio 48h");
        marca(chkGnRH, "chkGnRH", "GnRH");
        linha->addStretch();
        corpos[6]->addLayout(linha, 7, 0, 1, 6);
    }
    pessoa(7, frameModeloImplantePrecoce, "frameModeloImplantePrecoce", RetornaMensagem(S("Modelo")),
           ConsultasListasLote::Modelos(), "TfrmModeloManejo", 1);
    frameModeloImplantePrecoce->PreencheParametrosObrigatorios(S("CDMODELO"), S("NOME"), S("TfrmModeloManejo"));
    frameModeloImplantePrecoce->setProperty("campoChave", S("CDMODELO"));
    pessoa(7, FrameResponsavelImplantePrecoce, "FrameResponsavelImplantePrecoce", RetornaMensagem(S("Responsável")),
           ConsultasListasLote::PessoasDoPerfil(2, true), "TfrmCadastroPessoa", 3);
    cbbUsoImplanteImplantePrecoce = new QComboBox(grupos[7]);
    cbbUsoImplanteImplantePrecoce->setObjectName(QStringLiteral("cbbUsoImplanteImplantePrecoce"));
    // Key and text are the same here. The order differs from UsosImplante, with "Monodose" first,
    // so a position in one list must not be used in the other.
    for (const char* uso : {"Monodose", "1", "2", "3", "4", "5", "ND"})
        PreencheComboLista(*cbbUsoImplanteImplantePrecoce, {S(uso), S(uso)});
    // Undoes the selection QComboBox makes when its first item is added, so that no use is stored
    // unless one is chosen.
    cbbUsoImplanteImplantePrecoce->setCurrentIndex(-1);
    corpos[7]->addWidget(new QLabel(RetornaMensagem(S("Uso")), grupos[7]), 4, 0);
    corpos[7]->addWidget(cbbUsoImplanteImplantePrecoce, 4, 1);
    edtDiasRessicronizacaoPrecoce = Edit(grupos[7], "edtDiasRessicronizacaoPrecoce", 50);
    corpos[7]->addWidget(new QLabel(RetornaMensagem(S("Dias após o implante")), grupos[7]), 2, 0);
    corpos[7]->addWidget(edtDiasRessicronizacaoPrecoce, 2, 1);
    Corpo()->addLayout(etapas);

}

void TSecaoLoteEtapas::CarregaListas(Conexao& conexao)
{
    using namespace ConsultasListasLote;
    PreencheComboConsulta(*cbCategoriaDLA, conexao, Categorias(TOrdemDescricoes::odExplicacao));
    PreencheComboConsulta(*cbSituacaoDLA, conexao, Situacoes(TOrdemDescricoes::odExplicacao));
    // Each list is queried by the product type that the constructor left on it, so the two
    // luteolysis lists receive the same products. They are emptied first, so that a reload leaves
    // no old rows.
    for (QComboBox* p : {cbProdutoImplante, cbEstrogenioImplante, cbProdutoLuteolise1, cbProdutoLuteolise2,
                         cbProdutoEstimuloDes, cbProdutoEstimuloOvu}) {
        p->clear();
        PreencheComboConsulta(*p, conexao, ProdutosDoTipo(p->property("tipoProduto").toString(), true));
    }
    // The semen batch list is left out because it depends on the sire; CarregaPartidas reads it.
    for (TFrameComboboxPopup* f : {frameComposicaoDLA, FrameResponsavelImplante, frameResponsavelRetirada,
                                   frameReprodutorIATF, frameInseminadorIATF, frameTecnicoIATF,
                                   frameModeloImplantePrecoce, FrameResponsavelImplantePrecoce})
        TListasCabecalhoLote::Recarrega(f, conexao);
}

void TSecaoLoteEtapas::CarregaPartidas(Conexao& conexao)
{
    // The cast is unchecked, so the data set behind this frame must stay a TQueryDataSet.
    auto* lista = static_cast<TQueryDataSet*>(framePartidaIATF->ConjuntoCombo());
    // The query is rebuilt from the sire selected at this moment, so the sire must be chosen
    // first. The reload that follows is what brings the rows to the combo.
    ConsultasListasLote::PartidasDoReprodutor(Chave(frameReprodutorIATF), false).AplicaEm(*lista);
    TListasCabecalhoLote::Recarrega(framePartidaIATF, conexao);
}

QList<TFrameComboboxPopup*> TSecaoLoteEtapas::ListasPessoas() const
{
    // The frames that list people; those for sire, semen batch, model and racial composition are
    // not among them.
    return {FrameResponsavelImplante, frameResponsavelRetirada, frameInseminadorIATF, frameTecnicoIATF,
            FrameResponsavelImplantePrecoce};
}

// Overwrites the form with the controller's batch and phase values. Columns are read one at a time
// by name, and the names must match those LeColunasLote and LeColunasFase write, or a value shown
// here would be saved elsewhere.
void TSecaoLoteEtapas::Mostra(const TControladorCadastroLote& controlador)
{
    const auto lote = [&](const char* c) { return controlador.ValorLote(QLatin1String(c)); };
    const auto fase = [&](const char* c) { return controlador.ValorFase(QLatin1String(c)); };
    edtNomeLoteDLA->setText(lote("NOME").toString());
    edtSigla->setText(lote("SIGLA").toString());
    edtObservacaoLoteDLA->setText(lote("OBSERVACAO").toString());
    // A null count shows as an empty field while a stored 0 shows as "0"; LeColunasFase keeps the
    // same distinction on the way back.
    edtQtdeAnimaisDLA->setText(fase("QTDEANIMAIS").isNull() ? QString() : fase("QTDEANIMAIS").toString());
    Seleciona(frameComposicaoDLA->ComboEditavel, fase("CDCOMPOSICAORACIAL"));
    Seleciona(cbCategoriaDLA, fase("CDTIPOANIMAL"));
    Seleciona(cbSituacaoDLA, fase("CDSITUACAOANIMAL"));
    frameNascimentoDLA->edtData->setText(TextoData(fase("DTNASCIMENTO")));
    frameUltimoPartoDLA->edtData->setText(TextoData(fase("DTULTIMOPARTO")));
    // Raised to upper case, so a stored "i" is still recognised as informed.
    const QString tipo = fase("TIPONASCIMENTO").toString().toUpper();
    rbInformadoDLA->setChecked(tipo == S("I"));
    rbEstimadoDLA->setChecked(tipo == S("E"));
    if (const QString ciclicidade = fase("CICLICIDADE").toString(); !ciclicidade.isEmpty())
        SelecionaChaveCombo(*cbbCiclicidade, ciclicidade);
    // Setting these texts also triggers the date handler of the cow entry section, which does
    // nothing while the editor's "carregando" property is true.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        framesData[size_t(i)]->edtData->setText(TextoData(fase(ColunasData[i])));
    frameDataLibTouroIATF->edtData->setText(TextoData(fase("DTLIBERACAOTOUROIATF")));
    edtHoraImplante->setText(fase("HRIMPLANTE").toString());
    edtHoraRetirada->setText(fase("HRRETIRADA").toString());
    edtHoraIATF->setText(fase("HRIATF").toString());
    Seleciona(cbProdutoImplante, fase("CDPRODUTOIMPLANTE"));
    Seleciona(cbEstrogenioImplante, fase("CDESTROGENIOIMPLANTE"));
    edtDoseEstrogenio->setText(TextoNumero(fase("DOSEESTROGENIO")));
    Seleciona(cbProdutoLuteolise1, fase("CDPRODUTOLUTEOLISE1"));
    edtDoseLuteolise1->setText(TextoNumero(fase("DOSELUTEOLISE1")));
    Seleciona(cbProdutoLuteolise2, fase("CDPRODUTOLUTEOLISE2"));
    edtDoseLuteolise2->setText(TextoNumero(fase("DOSELUTEOLISE2")));
    Seleciona(cbProdutoEstimuloDes, fase("CDPRODUTOESTIMULODES"));
    edtDoseEstimuloDes->setText(TextoNumero(fase("DOSEESTIMULODESENVOLVIMENTO")));
    // Flags are stored as numbers and only 1 means ticked; a null column converts to 0 and leaves
    // the box unticked.
    checkRBEstimuloDes->setChecked(fase("RBESTIMULODESENVOLVIMENTO").toInt() == 1);
    checkECGEstimuloDes->setChecked(fase("ECGESTIMULODESENVOLVIMENTO").toInt() == 1);
    Seleciona(cbProdutoEstimuloOvu, fase("CDPRODUTOESTIMULOOVULATORIO"));
    edtDoseEstimuloOvu->setText(TextoNumero(fase("DOSEESTIMULOOVULATORIO")));
    const QString status = fase("STATUSIMPLANTERETIRADA").toString();
    // The same four codes are written by LeColunasFase; a code added on one side has to be added
    // on the other.
    rbNormalRetirada->setChecked(status == S("RN"));
    rbPerdaRetirada->setChecked(status == S("PA"));
    rbNaoRetirada->setChecked(status == S("NR"));
    rbDesconhecidoRetirada->setChecked(status == S("DE"));
    Seleciona(FrameResponsavelImplante->ComboEditavel, fase("CDRESPONSAVELIMPLANTE"));
    Seleciona(frameResponsavelRetirada->ComboEditavel, fase("CDRESPONSAVELRETIRADA"));
    Seleciona(frameReprodutorIATF->ComboEditavel, fase("CDREPRODUTORIATF"));
    // The order matters: the sire is selected above, this reads the batches of that sire, and only
    // then can the stored batch be found in the list.
    CarregaPartidas(controlador.ConexaoLote());
    Seleciona(framePartidaIATF->ComboEditavel, fase("CDPARTIDASEMENIATF"));
    Seleciona(frameInseminadorIATF->ComboEditavel, fase("CDINSEMINADORIATF"));
    Seleciona(frameTecnicoIATF->ComboEditavel, fase("CDTECNICOIATF"));
    chkSupVitaminico->setChecked(fase("SUPLEMENTOVITAMINICO").toInt() == 1);
    chkSupP4->setChecked(fase("SUPLEMENTOP4").toInt() == 1);
    Seleciona(frameModeloImplantePrecoce->ComboEditavel, fase("CDMODELOIMPLANTEPRECOCE"));
    Seleciona(FrameResponsavelImplantePrecoce->ComboEditavel, fase("CDRESPONSAVELIMPLANTEPRECOCE"));
    // Cleared before the lookup, so that a phase with no early-implant use, or an unlisted one,
    // does not keep the selection of the phase shown before.
    cbbUsoImplanteImplantePrecoce->setCurrentIndex(-1);
    SelecionaChaveCombo(*cbbUsoImplanteImplantePrecoce, fase("USOIMPLANTEPRECOCE").toString());
    const QString uso = fase("USOIMPLANTE").toString();
    // The stored code is compared with the table and not with the captions: "ND" checks the button
    // at index 5, whose caption reads "N/D".
    for (size_t i = 0; i < rbUsoImplante.size(); ++i)
        rbUsoImplante[i]->setChecked(uso == QLatin1String(UsosImplante[i]));
    // Pairs the remaining boxes with their columns. "Nenhum" is set after the two stimulus boxes,
    // and ticking it unticks them, so a phase with both stored ends up showing "Nenhum" alone.
    const struct {
        QCheckBox* caixa;
        const char* coluna;
    } marcas[] = {{checkNenhumEstimuloDes, "NENHUMESTIMULODESENVOLVIMENTO"}, {checkDescongeladorIATF, "DESCONGELADORIATF"},
                  {checkVacinaIATF, "VACINAREPRODUTIVAIATF"}, {checkSuplementoIATF, "SUPLEMENTOGORDURAIATF"},
                  {chkCio36, "CIO36H"}, {chkCio48, "CIO48H"}, {chkGnRH, "USOUGNRH"}};
    for (const auto& m : marcas)
        m.caixa->setChecked(fase(m.coluna).toInt() == 1);
}

// Gives the dates as typed, trimmed but not parsed, so an incomplete or wrong date reaches the
// caller as text. The position in Texto is the step index.
TDatasProtocolo TSecaoLoteEtapas::LeDatas() const
{
    TDatasProtocolo d;
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        d.Texto[size_t(i)] = framesData[size_t(i)]->edtData->text().trimmed();
    return d;
}

void TSecaoLoteEtapas::EscreveDatas(const TDatasProtocolo& datas)
{
    // Each changed text fires textChanged, so the step ticks of the cow entry line follow the
    // dates written here, except while the editor is loading.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        framesData[size_t(i)]->edtData->setText(datas.Texto[size_t(i)]);
}

TDiasEtapas TSecaoLoteEtapas::LeDias() const
{
    TDiasEtapas d;
    // Position i is the same step as in the dates; the early implant has none and is not visited.
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        d.DiaMais[size_t(i)] = edtDiaMais[size_t(i)]->text();
        d.DiaMenos[size_t(i)] = edtDiaMenos[size_t(i)]->text();
    }
    return d;
}

void TSecaoLoteEtapas::EscreveDias(const TDiasEtapas& dias)
{
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        edtDiaMais[size_t(i)]->setText(dias.DiaMais[size_t(i)]);
        edtDiaMenos[size_t(i)]->setText(dias.DiaMenos[size_t(i)]);
    }
}

int TSecaoLoteEtapas::StatusRetiradaMarcado() const
{
    // The order stands for RN, PA, NR and DE. LeColunasFase uses the returned index to pick the
    // code, and -1, for no button checked, is stored as null.
    const QRadioButton* status[] = {rbNormalRetirada, rbPerdaRetirada, rbNaoRetirada, rbDesconhecidoRetirada};
    for (int i = 0; i < 4; ++i)
        if (status[i]->isChecked())
            return i;
    return -1;
}

// Fills the header structure with keys and texts that have not been converted to numbers or dates,
// unlike LeColunasFase. Members of c that are not assigned here keep the values they came with.
void TSecaoLoteEtapas::LeCabecalho(TCabecalhoLote& c) const
{
    c.Nome = edtNomeLoteDLA->text();
    c.QtdeAnimais = edtQtdeAnimaisDLA->text();
    c.CdComposicaoRacial = Chave(frameComposicaoDLA);
    // With neither button checked the kind is an empty string; LeColunasFase writes null in that
    // case.
    c.TipoNascimento = rbInformadoDLA->isChecked() ? S("I") : rbEstimadoDLA->isChecked() ? S("E") : QString();
    c.CdSituacaoAnimal = Chave(cbSituacaoDLA);
    c.CdTipoAnimal = Chave(cbCategoriaDLA);
    c.DtNascimento = frameNascimentoDLA->edtData->text().trimmed();
    c.DtUltimoParto = frameUltimoPartoDLA->edtData->text().trimmed();
    c.Datas = LeDatas();
    c.DtLiberacaoTouro = frameDataLibTouroIATF->edtData->text().trimmed();
    // Products of steps 0 to 4 in step order. The estrogen of the implant step is kept apart
    // below.
    c.Produtos = {Chave(cbProdutoImplante), Chave(cbProdutoLuteolise1), Chave(cbProdutoLuteolise2),
                  Chave(cbProdutoEstimuloDes), Chave(cbProdutoEstimuloOvu)};
    c.CdEstrogenio = Chave(cbEstrogenioImplante);
    // The doses start at the first luteolysis, since the implant has none, so they lie one place
    // behind the products: Produtos[1] goes with Doses[0] and Produtos[4] with Doses[3].
    c.Doses = {edtDoseLuteolise1->text(), edtDoseLuteolise2->text(), edtDoseEstimuloDes->text(),
               edtDoseEstimuloOvu->text()};
    c.DoseEstrogenio = edtDoseEstrogenio->text();
    c.CdModeloImplantePrecoce = Chave(frameModeloImplantePrecoce);
}

void TSecaoLoteEtapas::LeColunasLote(QVariantMap& colunas) const
{
    // Inserting replaces the value under a name already in the map; columns with other names stay
    // as they were.
    colunas.insert(S("NOME"), TextoDe(edtNomeLoteDLA->text()));
    colunas.insert(S("SIGLA"), TextoDe(edtSigla->text()));
    colunas.insert(S("OBSERVACAO"), TextoDe(edtObservacaoLoteDLA->text()));
}

// Converts the form into phase columns, the counterpart of Mostra. Columns are inserted even when
// their control is empty, in many cases as a null, so that clearing a field on screen also
// replaces the former value in the map.
void TSecaoLoteEtapas::LeColunasFase(QVariantMap& f) const
{
    // Because of the input mask, an hour never typed reads ":" and must become null, as must a
    // text with "_" left in it. A full "08:30" is passed on as text.
    const auto hora = [](const QLineEdit* e) {
        const QString t = e->text();
        return t.contains(QLatin1Char('_')) || t.trimmed() == S(":") || t.trimmed().isEmpty() ? QVariant() : QVariant(t);
    };
    // A tick is written as 1 or 0 and never as null, so an unticked box is stored as an explicit
    // no.
    const auto marca = [](const QCheckBox* c) { return QVariant(c->isChecked() ? 1 : 0); };
    // A blank count is tested first, because toInt would turn it into 0 and an unknown number of
    // animals would be saved as none.
    f.insert(S("QTDEANIMAIS"), edtQtdeAnimaisDLA->text().trimmed().isEmpty() ? QVariant()
                                                                               : QVariant(edtQtdeAnimaisDLA->text().toInt()));
    f.insert(S("CDCOMPOSICAORACIAL"), CodigoDe(Chave(frameComposicaoDLA)));
    f.insert(S("CDTIPOANIMAL"), CodigoDe(Chave(cbCategoriaDLA)));
    f.insert(S("CDSITUACAOANIMAL"), CodigoDe(Chave(cbSituacaoDLA)));
    f.insert(S("TIPONASCIMENTO"), rbInformadoDLA->isChecked()  ? QVariant(S("I"))
                                  : rbEstimadoDLA->isChecked() ? QVariant(S("E"))
                                                               : QVariant());
    f.insert(S("DTNASCIMENTO"), DataDe(frameNascimentoDLA->edtData->text()));
    f.insert(S("DTULTIMOPARTO"), DataDe(frameUltimoPartoDLA->edtData->text()));
    // With nothing selected there is no key to read, so the index is tested first and null is
    // written. The early-implant use below is handled the same way.
    f.insert(S("CICLICIDADE"), cbbCiclicidade->currentIndex() >= 0 ? QVariant(RetornaChaveCombo(*cbbCiclicidade)) : QVariant());
    // Uses the same table as Mostra, with the step index linking column and frame.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        f.insert(QLatin1String(ColunasData[i]), DataDe(framesData[size_t(i)]->edtData->text()));
    f.insert(S("DTLIBERACAOTOUROIATF"), DataDe(frameDataLibTouroIATF->edtData->text()));
    f.insert(S("HRIMPLANTE"), hora(edtHoraImplante));
    f.insert(S("HRRETIRADA"), hora(edtHoraRetirada));
    f.insert(S("HRIATF"), hora(edtHoraIATF));
    f.insert(S("CDPRODUTOIMPLANTE"), CodigoDe(Chave(cbProdutoImplante)));
    f.insert(S("CDESTROGENIOIMPLANTE"), CodigoDe(Chave(cbEstrogenioImplante)));
    f.insert(S("DOSEESTROGENIO"), NumeroDe(edtDoseEstrogenio->text()));
    f.insert(S("CDPRODUTOLUTEOLISE1"), CodigoDe(Chave(cbProdutoLuteolise1)));
    f.insert(S("DOSELUTEOLISE1"), NumeroDe(edtDoseLuteolise1->text()));
    f.insert(S("CDPRODUTOLUTEOLISE2"), CodigoDe(Chave(cbProdutoLuteolise2)));
    f.insert(S("DOSELUTEOLISE2"), NumeroDe(edtDoseLuteolise2->text()));
    f.insert(S("CDPRODUTOESTIMULODES"), CodigoDe(Chave(cbProdutoEstimuloDes)));
    f.insert(S("DOSEESTIMULODESENVOLVIMENTO"), NumeroDe(edtDoseEstimuloDes->text()));
    f.insert(S("RBESTIMULODESENVOLVIMENTO"), marca(checkRBEstimuloDes));
    f.insert(S("ECGESTIMULODESENVOLVIMENTO"), marca(checkECGEstimuloDes));
    f.insert(S("CDPRODUTOESTIMULOOVULATORIO"), CodigoDe(Chave(cbProdutoEstimuloOvu)));
    f.insert(S("DOSEESTIMULOOVULATORIO"), NumeroDe(edtDoseEstimuloOvu->text()));
    static const char* const status[] = {"RN", "PA", "NR", "DE"};
    const int marcado = StatusRetiradaMarcado();
    // With "Perda" checked, StatusRetiradaMarcado gives 1 and the stored code is "PA". The index
    // is tested first because -1 would read outside the table.
    f.insert(S("STATUSIMPLANTERETIRADA"), marcado >= 0 ? QVariant(S(status[marcado])) : QVariant());
    f.insert(S("CDRESPONSAVELIMPLANTE"), CodigoDe(Chave(FrameResponsavelImplante)));
    f.insert(S("CDRESPONSAVELRETIRADA"), CodigoDe(Chave(frameResponsavelRetirada)));
    f.insert(S("CDREPRODUTORIATF"), CodigoDe(Chave(frameReprodutorIATF)));
    f.insert(S("CDPARTIDASEMENIATF"), CodigoDe(Chave(framePartidaIATF)));
    f.insert(S("CDINSEMINADORIATF"), CodigoDe(Chave(frameInseminadorIATF)));
    f.insert(S("CDTECNICOIATF"), CodigoDe(Chave(frameTecnicoIATF)));
    f.insert(S("SUPLEMENTOVITAMINICO"), marca(chkSupVitaminico));
    f.insert(S("SUPLEMENTOP4"), marca(chkSupP4));
    f.insert(S("CDMODELOIMPLANTEPRECOCE"), CodigoDe(Chave(frameModeloImplantePrecoce)));
    f.insert(S("CDRESPONSAVELIMPLANTEPRECOCE"), CodigoDe(Chave(FrameResponsavelImplantePrecoce)));
    f.insert(S("USOIMPLANTEPRECOCE"), cbbUsoImplanteImplantePrecoce->currentIndex() >= 0
                                          ? QVariant(RetornaChaveCombo(*cbbUsoImplanteImplantePrecoce))
                                          : QVariant());
    // Stays null unless a button is checked. With the last one checked, i = 6 gives "Monodose".
    QVariant uso;
    for (size_t i = 0; i < rbUsoImplante.size(); ++i)
        if (rbUsoImplante[i]->isChecked())
            uso = QString::fromLatin1(UsosImplante[i]);
    f.insert(S("USOIMPLANTE"), uso);
    // These seven columns are the ones in the table at the end of Mostra; a box added to one place
    // has to be added to the other.
    f.insert(S("NENHUMESTIMULODESENVOLVIMENTO"), marca(checkNenhumEstimuloDes));
    f.insert(S("DESCONGELADORIATF"), marca(checkDescongeladorIATF));
    f.insert(S("VACINAREPRODUTIVAIATF"), marca(checkVacinaIATF));
    f.insert(S("SUPLEMENTOGORDURAIATF"), marca(checkSuplementoIATF));
    f.insert(S("CIO36H"), marca(chkCio36));
    f.insert(S("CIO48H"), marca(chkCio48));
    f.insert(S("USOUGNRH"), marca(chkGnRH));
}
