/*
 * Chains the header's fields into one focus order and handles Tab, Shift+Tab and Enter along it.
 * The fields are gathered in a single list, step by step, and each one is linked to its successor;
 * the entry line then registers its own links on the same object. Two handlers, one for a key
 * pressed and one for a key released, are given to that object when it is created. They keep plain
 * pointers to the batch name and the entry line, which must live as long as the order does.
 */
#include "OrdemTabulacaoLote.h"

#include "TfraInclusaoMatriz.h"
#include "TSecaoDadosGeraisLote.h"
#include "TSecaoLoteEtapas.h"
#include "gui/services/AberturaTelas.h"
#include "gui/frames/FormataComponentes.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TTabOrderCustomizado.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TframeData.h"

#include <QCheckBox>
#include <QRadioButton>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using M = TEnumTipoManejo;

} // namespace

std::unique_ptr<TTabOrderCustomizado> CriaOrdemTabulacaoLote(QWidget& tela, const TSecaoDadosGeraisLote& geral,
                                                            const TSecaoLoteEtapas& t, TfraInclusaoMatriz* linha)
{
    // The handlers reach the object through this holder, made before it.
    auto ordem = std::make_shared<TTabOrderCustomizado*>(nullptr);
    // Returns false on both paths: the text is laid out again, but the key itself is not claimed.
    // Edits with a tag of 0 have no format to reapply.
    auto soltou = [](QWidget* controle, QKeyEvent*) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle); edit && TagDe(edit) > 0)
            ReaplicaFormato(edit, false);
        return false;
    };
    QLineEdit* nome = t.edtNomeLoteDLA;
    auto apertou = [ordem, nome, linha](QWidget* controle, QKeyEvent* evento) {
        // The holder is null until the object below exists, so a key arriving before that is left
        // alone.
        if (!*ordem)
            return false;
        const int tecla = evento->key();
        // Shift+Tab normally reaches Qt as Key_Backtab, but it may also come as Key_Tab with the
        // Shift modifier; without the second test it would move forward. Inside the entry line the
        // answer is true even when no earlier field took the focus, so the default Tab handling
        // cannot carry it out of the line.
        if (tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && (evento->modifiers() & Qt::ShiftModifier)))
            return (*ordem)->FocaCampoAnterior(controle) || (linha && linha->isAncestorOf(controle));
        // In the entry line Tab never leaves the line's own order.
        if (tecla == Qt::Key_Tab)
            return (*ordem)->FocaProximoCampo(controle) || (linha && linha->isAncestorOf(controle));
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // The batch name keeps its Enter, and so do the entry line's number, its tag while the
        // search list is open and its buttons; a combo box moves on only once something is chosen.
        if (controle == nome || (linha && linha->EnterProprio(controle)))
            return false;
        // (Enter in a combo box without a choice opens its list.)
        if (auto* combo = qobject_cast<QComboBox*>(controle);
            combo && ((combo->view() && combo->view()->isVisible()) || combo->currentIndex() < 0))
            return false;
        // Unlike Tab, Enter is claimed only when the focus really moved, also inside the entry
        // line.
        return (*ordem)->FocaProximoCampo(controle);
    };
    // The handlers share the holder and the holder has only a plain pointer back, so the object
    // does not keep itself alive through its own handlers.
    auto objeto = std::make_unique<TTabOrderCustomizado>(soltou, apertou, &tela);
    *ordem = objeto.get();

    // These helpers dereference the frames, so every frame used here must already exist; the
    // step's enum value is the index into the arrays.
    auto data = [&t](M etapa) -> QWidget* { return t.framesData[size_t(etapa)]->edtData; };
    auto mais = [&t](M etapa) -> QWidget* { return t.edtDiaMais[size_t(etapa)]; };
    auto menos = [&t](M etapa) -> QWidget* { return t.edtDiaMenos[size_t(etapa)]; };
    auto combo = [](TFrameComboboxPopup* frame) -> QWidget* { return frame->ComboEditavel; };
    // The position in this list is the focus order. A new field goes where the user should meet
    // it, and no other table has to change.
    QList<QWidget*> campos{geral.cbEstacaoDG, geral.cbFomentoDG, combo(geral.frameSetorDG), combo(geral.frameModeloDG),
                           t.edtQtdeAnimaisDLA, t.edtSigla, t.edtNomeLoteDLA, combo(t.frameComposicaoDLA),
                           t.edtObservacaoLoteDLA, t.frameNascimentoDLA->edtData, t.rbEstimadoDLA, t.rbInformadoDLA,
                           t.cbCategoriaDLA, t.cbSituacaoDLA, t.frameUltimoPartoDLA->edtData,
                           data(M::tmImplante), mais(M::tmImplante), menos(M::tmImplante), t.edtHoraImplante,
                           t.cbProdutoImplante, t.cbEstrogenioImplante, t.edtDoseEstrogenio};
    for (int i = 0; i < 6; ++i)  // "1" to "5" and "ND"
        campos << t.rbUsoImplante[size_t(i)];
    campos << combo(t.FrameResponsavelImplante) << t.cbbCiclicidade;
    campos << data(M::tmLuteolise1) << mais(M::tmLuteolise1) << menos(M::tmLuteolise1) << t.cbProdutoLuteolise1
           << t.edtDoseLuteolise1;
    campos << data(M::tmLuteolise2) << mais(M::tmLuteolise2) << menos(M::tmLuteolise2) << t.cbProdutoLuteolise2
           << t.edtDoseLuteolise2;
    campos << data(M::tmEDFF) << mais(M::tmEDFF) << menos(M::tmEDFF) << t.checkRBEstimuloDes << t.checkECGEstimuloDes
           << t.checkNenhumEstimuloDes << t.cbProdutoEstimuloDes << t.edtDoseEstimuloDes;
    campos << data(M::tmEOV) << mais(M::tmEOV) << menos(M::tmEOV) << t.cbProdutoEstimuloOvu << t.edtDoseEstimuloOvu;
    campos << data(M::tmRetirada) << mais(M::tmRetirada) << menos(M::tmRetirada) << t.edtHoraRetirada
           << combo(t.frameResponsavelRetirada) << t.rbNormalRetirada << t.rbPerdaRetirada << t.rbNaoRetirada
           << t.rbDesconhecidoRetirada;
    campos << data(M::tmIatf) << mais(M::tmIatf) << menos(M::tmIatf) << combo(t.frameReprodutorIATF)
           << combo(t.framePartidaIATF) << combo(t.frameInseminadorIATF) << t.edtHoraIATF
           << combo(t.frameTecnicoIATF) << t.checkDescongeladorIATF << t.checkVacinaIATF << t.checkSuplementoIATF
           << t.chkSupVitaminico << t.chkSupP4 << t.chkGnRH << t.frameDataLibTouroIATF->edtData << t.chkCio36
           << t.chkCio48;
    campos << combo(t.frameModeloImplantePrecoce) << t.edtDiasRessicronizacaoPrecoce << data(M::tmImplantePrecoce)
           << t.cbbUsoImplanteImplantePrecoce << combo(t.FrameResponsavelImplantePrecoce);
    // Done before the pairing, so that the neighbours of an absent control are linked to each
    // other instead of to a null.
    campos.removeAll(nullptr);
    // Fields A, B and C give the pairs A-B and B-C. The last field gets no successor here, so the
    // order does not wrap round to the first.
    for (int i = 0; i + 1 < campos.size(); ++i)
        objeto->AddOrdem(campos[i], campos[i + 1]);
    // Comes after the header's pairs; without an entry line the order covers the header alone.
    if (linha)
        linha->RegistraOrdemTabulacao(*objeto);
    return objeto;
}
