/*
 * Shows a modal popup with eight check boxes, one per protocol step, and turns the ticks into a
 * TTipoManejoSet. A single index from 0 to 7 ties the parts together: the row of Etapas, the
 * enabling flag given to the constructor, the box with its group, and the TEnumTipoManejo value
 * read back. The constructor fixes which steps can be ticked, SelecaoFasesDoLote runs the screen,
 * and EscolheFases wraps both for a caller that must tell an accepted empty choice from a
 * cancelled one.
 */
#include "TfrmSelecaoFasesLote.h"

#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TEtapaTela {
    const char* check;
    const char* texto;
    const char* grupo;
    const char* estilo;
};

// The row order must match `habilitados` and the numeric values of TEnumTipoManejo, because
// FasesMarcadas casts the index: a tick on row 6 (chkIatf) becomes TEnumTipoManejo(6).
const TEtapaTela Etapas[8] = {
    {"chkImplante", "Implante", "grbImplanteInclusao", "groupboxstyleimplante"},
    {"chkLuteolise1", "Luteólise 1", "grbLuteolise1Inclusao", "groupboxstyleluteolise"},
    {"chkLuteolise2", "Luteólise 2", "grbLuteolise2Inclusao", "groupboxstyleluteolise"},
    {"chkEDFF", "EDFF", "grbEstimuloDesInclusao", "groupboxstyleestimulofinal"},
    {"chkEstOvulatorio", "Est. ovul.", "grbEstimuloOvuInclusao", "groupboxstyleestimuloovulatorio"},
    {"chkRetirada", "Retirada", "grbRetiradaInclusao", "groupboxstyleretirada"},
    {"chkIatf", "IATF", "grbIATFInclusao", "groupboxstyleiatf"},
    {"chkImplantePrecoce", "Imp. prec.", "grbImplantePrecoce", "groupboxstyleimplanteprecoce"},
};

} // namespace

TfrmSelecaoFasesLote::TfrmSelecaoFasesLote(QWidget* AOwner, bool AHabImplante, bool AHabLuteolise1,
                                           bool AHabLuteolise2, bool AHabEDFF, bool AHabEstOvulatorio,
                                           bool AHabRetirada, bool AHabIatf, bool AHabImplantePrecoce)
    : TfrmPopup(AOwner, TPosicaoPopup::Livre)
{
    setObjectName(QStringLiteral("frmSelecaoFasesLote"));
    setWindowTitle(QStringLiteral("Seleção de fases do lote"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    StatusBar1 = new TCabecalhoPadrao(this);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmPopup::reject);
    coluna->addWidget(StatusBar1);

    const bool habilitados[8] = {AHabImplante, AHabLuteolise1, AHabLuteolise2, AHabEDFF,
                                 AHabEstOvulatorio, AHabRetirada, AHabIatf, AHabImplantePrecoce};
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < 8; ++i) {
        grbEtapas[i] = new QGroupBox(this);
        grbEtapas[i]->setObjectName(QLatin1String(Etapas[i].grupo));
        grbEtapas[i]->setProperty("estiloGrupo", QLatin1String(Etapas[i].estilo));
        auto* dentro = new QVBoxLayout(grbEtapas[i]);
        dentro->setContentsMargins(6, 4, 6, 4);
        // The captions hold accents ("Luteólise 1") and so are decoded as UTF-8; object names and
        // style keys are plain ASCII, for which Latin-1 is enough.
        chkEtapas[i] = new QCheckBox(QString::fromUtf8(Etapas[i].texto), grbEtapas[i]);
        chkEtapas[i]->setObjectName(QLatin1String(Etapas[i].check));
        chkEtapas[i]->setEnabled(habilitados[i]);
        dentro->addWidget(chkEtapas[i]);
        linha->addWidget(grbEtapas[i]);
    }
    coluna->addLayout(linha);

    coluna->addLayout(CriaBarraOkCancelar(btnOK, btnCancelar));
    resize(805, 60 + StatusBar1->sizeHint().height() + 40);
}

TTipoManejoSet TfrmSelecaoFasesLote::FasesMarcadas() const
{
    TTipoManejoSet fases;
    // The boxes are public and code can check a disabled one, so both states are tested: a step
    // that is not enabled stays out of the result.
    for (int i = 0; i < 8; ++i)
        if (chkEtapas[i]->isEnabled() && chkEtapas[i]->isChecked())
            fases.Inclui(TEnumTipoManejo(i));
    return fases;
}

TTipoManejoSet TfrmSelecaoFasesLote::SelecaoFasesDoLote()
{
    // Cleared before each showing, so that a cancelled second showing does not return the choice
    // of the first.
    FasesSelecionadas = TTipoManejoSet();
    if (exec() == QDialog::Accepted)
        FasesSelecionadas = FasesMarcadas();
    return FasesSelecionadas;
}

std::optional<TTipoManejoSet> TfrmSelecaoFasesLote::EscolheFases(QWidget* AOwner, TTipoManejoSet oferecidos)
{
    using M = TEnumTipoManejo;
    TfrmSelecaoFasesLote tela(AOwner, oferecidos.Contem(M::tmImplante), oferecidos.Contem(M::tmLuteolise1),
                              oferecidos.Contem(M::tmLuteolise2), oferecidos.Contem(M::tmEDFF),
                              oferecidos.Contem(M::tmEOV), oferecidos.Contem(M::tmRetirada),
                              oferecidos.Contem(M::tmIatf), oferecidos.Contem(M::tmImplantePrecoce));
    const TTipoManejoSet escolha = tela.SelecaoFasesDoLote();
    // An empty set comes both from a cancelled screen and from OK with nothing ticked; only the
    // dialog result separates them, giving nullopt for the first and an empty set for the second.
    if (tela.result() != QDialog::Accepted)
        return std::nullopt;
    return escolha;
}

void TfrmSelecaoFasesLote::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle(), 48);
    PadronizaFontes(this);
}
