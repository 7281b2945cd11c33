/*
 * Finds a cow by number or tag, shows her latest batch data and starts one protocol step for her.
 * SaiNumero and SaiIdEletronica turn the typed text into an animal key, and CarregaMatriz turns
 * that key into a batch row that fills the boxes and the keys m_cdAnimal, m_cdLoteAnimal and
 * m_cdLoteItem. A stick reading joins the same path through the tag field. btnProximaClick works
 * from those keys and the combo index, which doubles as the TEnumTipoManejo value.
 * VerificaManejoRealizado runs at the load and again at the click, because the step can change in
 * between. A key of 0 means that no cow is loaded.
 */
#include "TfrmIATFIndividual.h"
#include "batches/regras/consultas/ConsultasPopupsLote.h"

#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "TfrmPopupExecutaManejos.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/ConsultasHistorico.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/FormDefault.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"
#include "gui/frames/TframeData.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using M = TEnumTipoManejo;

TfrmIATFIndividual::TfrmIATFIndividual(Conexao& conexao, QWidget* parent)
    : TfrmPopup(parent), m_conexao(conexao)
{
    DefineAvancaComEnter(true);
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmIATFIndividual"), QStringLiteral("Manejos por matriz"));
    QVBoxLayout* coluna = ColunaDaTela(*this);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 10, 16, 0);

    auto* linhaManejo = new QHBoxLayout;
    linhaManejo->addWidget(new QLabel(QStringLiteral("Selecione o manejo"), this));
    cbbManejoSelecionado = new QComboBox(this);
    cbbManejoSelecionado->setObjectName(QStringLiteral("cbbManejoSelecionado"));
    // Items go in by enum value from 0 to tmIatf, so an item's index is its TEnumTipoManejo. The
    // casts from currentIndex() elsewhere depend on this: sorting the list, skipping a step or
    // putting a blank item first would run the wrong step.
    for (int m = 0; m <= static_cast<int>(M::tmIatf); ++m)
        cbbManejoSelecionado->addItem(NomeManejo(static_cast<M>(m)));
    // Adding the first item to an empty combo selects it, so the selection is taken back. The
    // index stays -1 until the user chooses a step, and the other methods test for that.
    cbbManejoSelecionado->setCurrentIndex(-1);
    cbbManejoSelecionado->setMinimumWidth(320);
    linhaManejo->addWidget(cbbManejoSelecionado);
    linhaManejo->addStretch(1);
    corpo->addLayout(linhaManejo);

    // Boxes that only display data. Without focus they are skipped by Tab and by clicks, so the
    // keyboard moves between the fields that accept input.
    auto somenteLeitura = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto* grbAnimal = new QGroupBox(QStringLiteral("Dados do animal"), this);
    grbAnimal->setObjectName(QStringLiteral("grbAnimal"));
    auto* gradeAnimal = new QGridLayout(grbAnimal);
    edtNumeroInclusao = new QLineEdit(grbAnimal);
    edtNumeroInclusao->setObjectName(QStringLiteral("edtNumeroInclusao"));
    edtNumeroInclusao->setMaxLength(40);
    chkHabilitaIdEletronica = new QCheckBox(QStringLiteral("Id. Eletrônica"), grbAnimal);
    chkHabilitaIdEletronica->setObjectName(QStringLiteral("chkHabilitaIdEletronica"));
    edtIdEletronicoInclusao = new QLineEdit(grbAnimal);
    edtIdEletronicoInclusao->setObjectName(QStringLiteral("edtIdEletronicoInclusao"));
    edtIdEletronicoInclusao->setEnabled(false);
    edtEscore = somenteLeitura(QStringLiteral("edtEscore"));
    edtComposicao = somenteLeitura(QStringLiteral("frameComposicao"));
    edtCategoria = somenteLeitura(QStringLiteral("cbbCategoria"));
    edtSituacao = somenteLeitura(QStringLiteral("cbbSituacao"));
    gradeAnimal->addWidget(new QLabel(QStringLiteral("Nº matriz"), grbAnimal), 0, 0);
    gradeAnimal->addWidget(edtNumeroInclusao, 0, 1);
    gradeAnimal->addWidget(chkHabilitaIdEletronica, 0, 2);
    gradeAnimal->addWidget(new QLabel(QStringLiteral("Id. eletrônica"), grbAnimal), 1, 0);
    gradeAnimal->addWidget(edtIdEletronicoInclusao, 1, 1, 1, 2);
    gradeAnimal->addWidget(new QLabel(QStringLiteral("Escore"), grbAnimal), 2, 0);
    gradeAnimal->addWidget(edtEscore, 2, 1);
    gradeAnimal->addWidget(new QLabel(QStringLiteral("Composição racial"), grbAnimal), 3, 0);
    gradeAnimal->addWidget(edtComposicao, 3, 1, 1, 2);
    gradeAnimal->addWidget(new QLabel(QStringLiteral("Categoria"), grbAnimal), 4, 0);
    gradeAnimal->addWidget(edtCategoria, 4, 1, 1, 2);
    gradeAnimal->addWidget(new QLabel(QStringLiteral("Situação"), grbAnimal), 5, 0);
    gradeAnimal->addWidget(edtSituacao, 5, 1, 1, 2);
    corpo->addWidget(grbAnimal);

    auto* grbLote = new QGroupBox(QStringLiteral("Dados do lote (Não editável)"), this);
    grbLote->setObjectName(QStringLiteral("grbLote"));
    auto* gradeLote = new QGridLayout(grbLote);
    edtNomeLote = somenteLeitura(QStringLiteral("edtNomeLote"));
    edtOrdemIATF = somenteLeitura(QStringLiteral("edtOrdemIATF"));
    fraDataIATF = new TframeData(grbLote);
    fraDataIATF->setObjectName(QStringLiteral("fraDataIATF"));
    fraDataIATF->lblData->setText(QStringLiteral("Data da IA"));
    fraDataIATF->HabilitaData(false);
    gradeLote->addWidget(new QLabel(QStringLiteral("Lote"), grbLote), 0, 0);
    gradeLote->addWidget(edtNomeLote, 0, 1);
    gradeLote->addWidget(new QLabel(QStringLiteral("Ordem da IATF"), grbLote), 1, 0);
    gradeLote->addWidget(edtOrdemIATF, 1, 1);
    gradeLote->addWidget(fraDataIATF, 2, 1);
    corpo->addWidget(grbLote);
    corpo->addStretch(1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnProxima = new QPushButton(QStringLiteral("Executar manejo"), this);
    btnProxima->setObjectName(QStringLiteral("btnProxima"));
    for (QPushButton* b : {btnVoltar, btnProxima}) {
        // In a dialog, Enter in a line edit presses an auto-default button. Here Enter ends the
        // editing of the number or tag, so it must not start the step or close the screen as well.
        b->setAutoDefault(false);
        b->setMinimumSize(170, 40);
        rodape->addWidget(b);
    }
    corpo->addLayout(rodape);
    coluna->addLayout(corpo, 1);

    // The state of "Id. Eletrônica" is remembered per farm.
    if (auto padrao = CarregaFormDefault(m_conexao, this))
        if (auto campo = RetornaCampoFormDefault(m_conexao, padrao->CdFormDefault, chkHabilitaIdEletronica->objectName()))
            chkHabilitaIdEletronica->setChecked(ValorDefaultMarcado(campo->ValorDefaultCampo));
    // Set by hand because the toggled signal is not connected yet. Connecting it only below also
    // keeps the restored state from being written straight back as a new default.
    edtIdEletronicoInclusao->setEnabled(chkHabilitaIdEletronica->isChecked());

    connect(chkHabilitaIdEletronica, &QCheckBox::toggled, this, [this](bool marcado) {
        edtIdEletronicoInclusao->setEnabled(marcado);
        GravaFormDefault(m_conexao, chkHabilitaIdEletronica);
    });
    // editingFinished comes on Enter as well as on leaving the field, so the search can run more
    // than once for the same text. Text set by code does not emit it.
    connect(edtNumeroInclusao, &QLineEdit::editingFinished, this, &TfrmIATFIndividual::SaiNumero);
    connect(edtIdEletronicoInclusao, &QLineEdit::editingFinished, this, &TfrmIATFIndividual::SaiIdEletronica);
    connect(btnProxima, &QPushButton::clicked, this, &TfrmIATFIndividual::btnProximaClick);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmPopup::reject);
    m_exibePopup = [](TfrmPopupExecutaManejos& popup) { return popup.AbrePopup(); };
}

TfrmIATFIndividual::~TfrmIATFIndividual()
{
    // The reader is not owned and may outlive the screen, so it is disconnected while this object
    // is still whole.
    DefinePorta(nullptr);
}

// Drops the connection to the previous reader before making the new one, so a reading arrives once
// even if the same reader is passed twice. m_porta is a QPointer and turns null by itself when the
// reader is deleted elsewhere.
void TfrmIATFIndividual::DefinePorta(TComunicaComPortaSerial* porta)
{
    if (m_porta)
        disconnect(m_porta, nullptr, this, nullptr);
    m_porta = porta;
    if (m_porta)
        connect(m_porta, &TComunicaComPortaSerial::DadosRecebidos, this, &TfrmIATFIndividual::LeituraBastao);
}

void TfrmIATFIndividual::LeituraBastao()
{
    // A reading counts only while the cursor is in one of the two search fields. Otherwise the
    // method leaves before LeTexto(), so the text is not taken from the reader here.
    if (!m_porta || !(edtIdEletronicoInclusao->hasFocus() || edtNumeroInclusao->hasFocus()))
        return;
    const QString lido = m_porta->LeTexto().trimmed();
    if (lido.isEmpty())
        return;
    // The tag goes to the tag field even when the number field has the focus or the tag field is
    // disabled. setText() does not emit editingFinished, so the search is called directly.
    edtIdEletronicoInclusao->setText(lido);
    SaiIdEletronica();
}

// With false, only the two search fields are emptied and a cow loaded earlier keeps her data and
// keys; the empty number then stops btnProximaClick. With true the batch data and keys go too,
// leaving the screen ready for the next cow.
void TfrmIATFIndividual::LimpaAnimal(bool tudo)
{
    edtNumeroInclusao->clear();
    edtIdEletronicoInclusao->clear();
    if (!tudo)
        return;
    for (QLineEdit* e : {edtEscore, edtComposicao, edtCategoria, edtSituacao, edtNomeLote, edtOrdemIATF})
        e->clear();
    fraDataIATF->edtData->clear();
    m_cdAnimal = m_cdLoteAnimal = m_cdLoteItem = 0;
    m_ciclicidade.clear();
}

void TfrmIATFIndividual::SaiNumero()
{
    const QString numero = edtNumeroInclusao->text().trimmed();
    if (numero.isEmpty())
        return;
    // The number search insists on a chosen step and leaves the typed number in place when there
    // is none. The tag search has no such test, so the later methods must cope with an index of
    // -1.
    if (cbbManejoSelecionado->currentIndex() < 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG181")));
        cbbManejoSelecionado->setFocus();
        return;
    }
    const auto animal = RetornaAnimal(m_conexao, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0);
    if (!animal) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG185")));
        LimpaAnimal(false);
        return;
    }
    CarregaMatriz(animal->CdAnimal);
}

void TfrmIATFIndividual::SaiIdEletronica()
{
    const QString id = edtIdEletronicoInclusao->text().trimmed();
    if (id.isEmpty())
        return;
    const auto animal = RetornaAnimal(m_conexao, id, TEnumTipoBuscaAnimal::tpaBuscaPeloIdEletr, 0);
    if (!animal) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG185")));
        LimpaAnimal(false);
        return;
    }
    CarregaMatriz(animal->CdAnimal);
}

// Loads the cow's last batch row, or shows a message and clears the search when she has none. Both
// searches end here, and both search fields are then rewritten from the row, so a cow found by tag
// also gets her number shown.
void TfrmIATFIndividual::CarregaMatriz(int cdAnimal)
{
    QSqlQuery q = ConsultasPopupsLote::UltimaLinhaDaMatriz(m_conexao, cdAnimal);
    if (!q.next()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG191")));
        LimpaAnimal(false);
        return;
    }
    const QString nomeLote = q.value(QStringLiteral("NOMELOTE")).toString();
    // An IATF with a bull recorded counts as done. A CDREPRODUTORIATF of 12 is refused with the
    // batch name, while null converts to 0 and passes.
    if (cbbManejoSelecionado->currentIndex() == static_cast<int>(M::tmIatf)
        && q.value(QStringLiteral("CDREPRODUTORIATF")).toLongLong() > 0) {
        ExibeMensagem(QStringLiteral("Animal já inseminado no lote \"%1\".").arg(nomeLote));
        LimpaAnimal(false);
        return;
    }
    // These keys and the batch name must be set before VerificaManejoRealizado(), which reads
    // m_cdLoteAnimal for its query and edtNomeLote for its message. If it returns false it has
    // already cleared them again.
    m_cdAnimal = cdAnimal;
    m_cdLoteAnimal = q.value(QStringLiteral("CDLOTEANIMAL")).toInt();
    m_ciclicidade = q.value(QStringLiteral("CICLICIDADE")).toString();
    edtNomeLote->setText(nomeLote);
    if (!VerificaManejoRealizado())
        return;
    const QDate dtIatf = q.value(QStringLiteral("DTIATF")).toDate();
    edtOrdemIATF->setText(
        RetornaOrdemMatrizNaEstacao(m_conexao, cdAnimal, q.value(QStringLiteral("CDESTACAO")).toInt(), dtIatf));
    edtIdEletronicoInclusao->setText(q.value(QStringLiteral("IDENTIFICACAOELETRONICA")).toString());
    edtNumeroInclusao->setText(q.value(QStringLiteral("NUMERO")).toString());
    const QVariant escore = q.value(QStringLiteral("ESCORE"));
    edtEscore->setText(escore.isNull() ? QString() : FormatoBR::Numero(escore.toDouble(), QStringLiteral("#0.00")));
    edtComposicao->setText(q.value(QStringLiteral("COMPOSICAO")).toString());
    edtCategoria->setText(q.value(QStringLiteral("CATEGORIA")).toString());
    edtSituacao->setText(q.value(QStringLiteral("SITUACAO")).toString());
    fraDataIATF->edtData->setText(dtIatf.isValid() ? FormatoBR::Data(dtIatf) : QString());
    m_cdLoteItem = q.value(QStringLiteral("CDLOTEITEM")).toInt();
}

// Returns true when the work may go on, which includes having no step or no cow to check. When the
// step is already registered for this batch row, it tells the user, clears the whole screen and
// returns false.
bool TfrmIATFIndividual::VerificaManejoRealizado()
{
    const int indice = cbbManejoSelecionado->currentIndex();
    if (indice < 0 || m_cdLoteAnimal <= 0)
        return true;
    if (!PossuiManejoRegistrado(m_conexao, TTipoManejoSet{static_cast<M>(indice)}, TListaChaves{m_cdLoteAnimal}))
        return true;
    // The message takes the batch name from the screen, so it has to come before
    // LimpaAnimal(true).
    ExibeMensagem(QStringLiteral("O manejo \"%1\" já foi realizado para este animal no lote \"%2\".")
                      .arg(cbbManejoSelecionado->itemText(indice), edtNomeLote->text()));
    LimpaAnimal(true);
    return false;
}

// Checks the number, the step, the loaded cow, the date of the step in the phase and whether the
// step is already done, in that order, and only then opens the step popup.
void TfrmIATFIndividual::btnProximaClick()
{
    if (edtNumeroInclusao->text().trimmed().isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG12")), {QStringLiteral("Nº matriz")}));
        return;
    }
    // A cow loaded through her tag with no step chosen: the step comes first.
    const int indice = cbbManejoSelecionado->currentIndex();
    if (indice < 0) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG181")));
        cbbManejoSelecionado->setFocus();
        return;
    }
    // A number can stand in the field with no cow loaded, for example when it was typed before a
    // step was chosen.
    if (m_cdLoteAnimal <= 0)
        return;
    const M manejo = static_cast<M>(indice);
    // The phase is read at the click and handed on to the popup. A step whose date column is
    // missing, null or invalid gives an invalid QDate and is refused.
    const QVariantMap fase = CarregaDadosFase(m_conexao, m_cdLoteItem);
    if (!fase.value(ColunaDataManejo(manejo)).toDate().isValid()) {
        ExibeMensagem(QStringLiteral("A data do manejo \"%1\" não foi informada.\rPara realizar este manejo será "
                                     "necessário informá-la no lançamento dos dados do lote.")
                          .arg(cbbManejoSelecionado->itemText(indice)));
        // Only the step is reset; the cow stays loaded, so another step can be picked for her
        // without a new search.
        cbbManejoSelecionado->setCurrentIndex(-1);
        return;
    }
    if (!VerificaManejoRealizado())
        return;
    TfrmPopupExecutaManejos popup(m_conexao, fase, TListaChaves{m_cdLoteAnimal}, manejo, edtEscore->text(),
                                  m_ciclicidade, this);
    // The function must not be empty, or the call throws. On any result but Accepted the cow and
    // the step stay on the screen for another try.
    if (m_exibePopup(popup) == QDialog::Accepted) {
        LimpaAnimal(true);
        edtNumeroInclusao->setFocus();
    }
}

void TfrmIATFIndividual::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), -1);
    FormataComponentes(this);
    PadronizaFontes(this);
    const TListaImagens& imagens = ListaImagensSistema();
    btnVoltar->setIcon(QIcon(imagens.Bitmap(5, 32, 32)));
    btnProxima->setIcon(QIcon(imagens.Bitmap(7, 32, 32)));
    // The step comes first, since the number search refuses to run without one.
    cbbManejoSelecionado->setFocus();
}
