/*
 * Builds the collapsible section that holds the batch's season, sponsor, sector and protocol model
 * in one row, and fills their lists. The constructor only makes the controls; CarregaListas has to
 * run with a connection before a value can be selected. The controls are public, and no signal is
 * connected here.
 */
#include "TSecaoDadosGeraisLote.h"

#include "batches/popups/ListasLote.h"
#include "batches/regras/consultas/ConsultasListasLote.h"
#include "core/mensagens/Traducoes.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

} // namespace

TSecaoDadosGeraisLote::TSecaoDadosGeraisLote(QWidget* parent)
    : TSecaoExpansivel(QStringLiteral("expDG"), RetornaMensagem(S("Dados gerais (F9)")), parent)
{
    using namespace ControlesCabecalhoLote;
    auto* linha = new QHBoxLayout;
    auto* lblEstacao = new QLabel(RetornaMensagem(S("Estação de monta")), AreaCorpo());
    lblEstacao->setObjectName(QStringLiteral("lblEstacaoDG"));
    cbEstacaoDG = Combo(AreaCorpo(), "cbEstacaoDG");
    // The frame is created under the section itself. It moves into the body area when addLayout
    // below hands the row to the body's layout, and so it hides with the body when the section
    // closes.
    frameSetorDG = m_listas.Cria(this, QStringLiteral("frameSetorDG"), RetornaMensagem(S("Setor")),
                                 ConsultasListasLote::SetoresAtivos(), S("TfrmCadastroSetor"));
    frameModeloDG = m_listas.Cria(this, QStringLiteral("frameModeloDG"), RetornaMensagem(S("Carregar modelo")),
                                  ConsultasListasLote::Modelos(), S("TfrmModeloManejo"));
    // A second pointer to the label inside the model frame; the frame still owns it.
    lblModelo = frameModeloDG->lblTituloCombo;
    cbFomentoDG = Combo(AreaCorpo(), "cbFomentoDG");
    auto* lblFomento = new QLabel(RetornaMensagem(S("Fomento")), AreaCorpo());
    lblFomento->setObjectName(QStringLiteral("lblFomentoDG"));
    // The row fits the editor's width (1,366 by 768 screens) without scrolling sideways.
    cbEstacaoDG->setMinimumWidth(140);
    cbFomentoDG->setMinimumWidth(120);
    frameSetorDG->setFixedWidth(230);
    frameModeloDG->setFixedWidth(230);
    linha->addWidget(lblEstacao);
    linha->addWidget(cbEstacaoDG);
    linha->addWidget(lblFomento);
    linha->addWidget(cbFomentoDG);
    linha->addWidget(frameSetorDG);
    linha->addWidget(frameModeloDG);
    linha->addStretch();
    Corpo()->addLayout(linha);
}

void TSecaoDadosGeraisLote::CarregaListas(Conexao& conexao)
{
    PreencheComboConsulta(*cbEstacaoDG, conexao, ConsultasListasLote::Estacoes());
    // Emptied first, so that no sponsor from an earlier load stays in the list.
    cbFomentoDG->clear();
    PreencheComboConsulta(*cbFomentoDG, conexao, ConsultasListasLote::Fomentos());
    // The two frames keep the queries given to them in the constructor; only their rows are read
    // again.
    for (TFrameComboboxPopup* f : {frameSetorDG, frameModeloDG})
        TListasCabecalhoLote::Recarrega(f, conexao);
}
