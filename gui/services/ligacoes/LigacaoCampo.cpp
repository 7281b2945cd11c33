/*
 * Keeps one control and one data set field in step, in both directions. Data set notices lead to
 * Atualiza, which shows the field; user changes lead through MarcaPendente and Edita to Escreve,
 * which stores the control's value. Two flags keep the directions apart: m_atualizando mutes
 * changes the binding itself makes, and m_pendente marks a typed value not yet in the field.
 */
#include "LigacaoCampo.h"

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/db/Excecoes.h"

LigacaoCampo::LigacaoCampo(ConjuntoDados* conjunto, const QString& campo, QWidget* controle)
    : QObject(controle), m_conjunto(conjunto), m_nomeCampo(campo), m_controle(controle)
{
    if (m_conjunto)
        m_conjunto->AdicionaLigacao(this);
}

LigacaoCampo::~LigacaoCampo()
{
    if (m_conjunto)
        m_conjunto->RemoveLigacao(this);
}

Campo* LigacaoCampo::CampoLigado() const
{
    if (!m_conjunto || !m_conjunto->Ativo())
        return nullptr;
    return m_conjunto->ProcuraCampo(m_nomeCampo);
}

void LigacaoCampo::Atualiza()
{
    if (!m_controle)
        return;
    // MostraValor may make the control signal a change; while this is set, ControleAlterado and
    // MarcaPendente ignore it.
    m_atualizando = true;
    // Showing the field's value gives up what was typed but not written.
    m_pendente = false;
    try {
        const Campo* campo = CampoLigado();
        MostraValor(campo && m_conjunto->LinhasVisao() > 0 ? campo : nullptr);
    } catch (const std::exception& falha) {
        AvisosConjuntoDados::TrataFalha(falha);
    }
    m_atualizando = false;
}

bool LigacaoCampo::Edita()
{
    Campo* campo = CampoLigado();
    if (!campo || campo->SomenteLeitura())
        return false;
    if (m_conjunto->EmEdicao())
        return true;
    if (!m_edicaoAutomatica)
        return false;
    try {
        m_conjunto->Edita();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& falha) {
        AvisosConjuntoDados::TrataFalha(falha);
        return false;
    }
    // The state is asked again, because returning without an exception does not prove that editing
    // began.
    return m_conjunto->EmEdicao();
}

bool LigacaoCampo::MarcaPendente()
{
    if (m_atualizando)
        return false;
    if (!Edita()) {
        // The edit was refused, so the control goes back to the field's value.
        Atualiza();
        return false;
    }
    m_pendente = true;
    return true;
}

void LigacaoCampo::Escreve()
{
    Campo* campo = CampoLigado();
    if (!campo || !m_conjunto->EmEdicao()) {
        m_pendente = false;
        return;
    }
    const QVariant valor = LeControle();
    // Cleared before the assignment so that a CampoMudou arriving during it can redraw the
    // control. If the assignment fails, the mark returns and the typed value is tried again later.
    m_pendente = false;
    try {
        campo->DefineValor(valor);
    } catch (...) {
        m_pendente = true;
        throw;
    }
}

void LigacaoCampo::EscrevePendente()
{
    if (!m_pendente)
        return;
    try {
        Escreve();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& falha) {
        AvisosConjuntoDados::TrataFalha(falha);
    }
}

bool LigacaoCampo::MostraOValorDoCampo() const
{
    const Campo* campo = CampoLigado();
    if (!campo || m_conjunto->EmEdicao() || m_conjunto->LinhasVisao() == 0)
        return false;
    try {
        // Both sides are compared in the field's own type. Nulls match only each other, so an
        // emptied control differs from a field holding a value.
        const QVariant controle = campo->Converte(LeControle());
        const QVariant valor = campo->Valor();
        return controle.isNull() == valor.isNull() && (controle.isNull() || controle == valor);
    } catch (const std::exception&) {
        return false;  // a text the field cannot read is a change; writing it says why
    }
}

void LigacaoCampo::ControleAlterado()
{
    if (m_atualizando)
        return;
    // A control that still shows what the row holds changes nothing: the row is not put
    // in edit for it.
    if (MostraOValorDoCampo())
        return;
    if (!MarcaPendente())
        return;
    EscrevePendente();
}

void LigacaoCampo::CampoMudou(Campo& campo)
{
    // A typed value still waiting to be written is not overwritten by the field's change.
    if (campo.Nome().compare(m_nomeCampo, Qt::CaseInsensitive) == 0 && !m_pendente)
        Atualiza();
}

// Uses Escreve rather than EscrevePendente, whose handlers would keep the failure from reaching
// the caller.
void LigacaoCampo::AtualizaRegistro()
{
    // before a post: the value typed goes into the field; a value that cannot be read
    // stops the post
    if (m_pendente)
        Escreve();
}

void LigacaoCampo::ConjuntoDestruido()
{
    // From here CampoLigado answers null and the destructor skips RemoveLigacao, so the destroyed
    // data set is not touched.
    m_conjunto = nullptr;
}
