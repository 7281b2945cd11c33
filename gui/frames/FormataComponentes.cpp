/*
 * Gives the edits of a form their input format and checks what is typed in them.
 * FormataComponentes walks the form and its frames; each edit's tag chooses the format, and a
 * single event filter shared by the whole program reapplies it through ReaplicaFormato as keys are
 * released and when the focus leaves. ProtegeCaracteres works beside it on the edits' textEdited
 * signal, removing characters that cannot be stored. The remaining functions find a control's
 * label for messages and validate decimals, dates and periods before use.
 */
#include "FormataComponentes.h"
#include "TframeData.h"

#include "gui/services/AberturaTelas.h"
#include "gui/services/Frame.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/services/ListaComponentes.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Excecoes.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const char* const PropriedadeProtegido = "bovitrakCaracteresProtegidos";

bool TipoComFormato(int tipo)
{
    // Relies on the order of the constants: the tags with a format must stay contiguous between
    // these two.
    return tipo >= teNumeros && tipo <= teValor;
}

} // namespace

TEventosFormataComponentes& TEventosFormataComponentes::Instancia()
{
    // Kept for the life of the program and never deleted, so it outlives the edits it is installed
    // on.
    static TEventosFormataComponentes* instancia = new TEventosFormataComponentes();
    return *instancia;
}

bool TEventosFormataComponentes::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* edit = qobject_cast<QLineEdit*>(objeto);
    if (!edit || !TipoComFormato(TagDe(edit)))
        return false;
    // The release is used, not the press, because by then the key has already changed the text.
    const bool soltou = evento->type() == QEvent::KeyRelease;
    if ((!soltou && evento->type() != QEvent::FocusOut) || m_checando)
        return false;
    // The message box of a failed check takes the focus from the edit: that focus-out, or
    // a key released meanwhile, checks nothing a second time.
    m_checando = true;
    try {
        ReaplicaFormato(edit, !soltou);
    } catch (...) {
        // The flag is shared by the edits; left set after an exception, it would turn off the
        // format and the check for all of them.
        m_checando = false;
        throw;
    }
    m_checando = false;
    // The event is only observed: the edit still gets it.
    return false;
}

void ReaplicaFormato(QLineEdit* edit, bool checa)
{
    const int tipo = TagDe(edit);
    if (!TipoComFormato(tipo))
        return;
    const QString formatado = FormataTextoEdit(tipo, edit->text());
    // Setting an equal text is avoided because setText discards the edit's undo history.
    if (formatado != edit->text())
        edit->setText(formatado);
    edit->setCursorPosition(static_cast<int>(formatado.size()));

    // A date is checked as soon as it has its ten characters: "31/02/2024" is judged on the key
    // release, "31/02/20" only when a check is asked for. Other types wait for the check.
    const bool dataCompleta = tipo == teData && formatado.size() == QStringLiteral("dd/mm/yyyy").size();
    if (!checa && !dataCompleta)
        return;
    const QString mensagem = ChecaTextoEdit(tipo, formatado);
    if (mensagem.isEmpty())
        return;
    // Cleared before the box shows, so that nothing else checks the refused text again.
    edit->clear();
    edit->setCursorPosition(0);
    ExibeAviso(RetornaMensagem(mensagem));
}

void AplicaFormatoEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    TEventosFormataComponentes& eventos = TEventosFormataComponentes::Instancia();
    // However often this runs, the filter is installed once, and as the last one installed it runs
    // before the others.
    edit->removeEventFilter(&eventos);
    edit->installEventFilter(&eventos);
    ProtegeCaracteres(edit);
    const int tipo = TagDe(edit);
    // For these four types a text already in the edit is also checked now, and a refused one is
    // cleared with a warning. The others are just formatted, except that a complete date is
    // checked too.
    ReaplicaFormato(edit, tipo == teCPF || tipo == teCNPJ || tipo == teCEP || tipo == teHora);
}

void ProtegeCaracteres(QLineEdit* edit)
{
    if (!edit || edit->property(PropriedadeProtegido).toBool())
        return;
    // Marks the edit so that later calls do not connect a second handler, which would answer each
    // edit again.
    edit->setProperty(PropriedadeProtegido, true);
    // textEdited comes from the user's changes and not from setText, so the correction below does
    // not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString recusado = PrimeiroCaractereNaoArmazenavel(texto);
        if (recusado.isEmpty())
            return;
        int cursor = edit->cursorPosition();
        QString limpo;
        limpo.reserve(texto.size());
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            // The limit is the Latin-1 range: "ã" (0xE3) is kept, "€" (0x20AC) is dropped.
            if (c.unicode() <= 0xFF)
                limpo += c;
            else if (i < cursor)
                --cursor;
        }
        edit->setText(limpo);
        edit->setCursorPosition(cursor);
        ExibeAviso(MensagemCaractereNaoArmazenavel(recusado));
    });
}

void FormataComponentesLista(const QObjectList& componentes)
{
    for (QObject* componente : componentes) {
        if (auto* edit = qobject_cast<QLineEdit*>(componente)) {
            // AplicaFormatoEdit includes the character protection, so both branches give it. A
            // positive tag outside the format range gets the filter, which then ignores it.
            if (TagDe(edit) > 0)
                AplicaFormatoEdit(edit);
            else
                ProtegeCaracteres(edit);
        } else if (auto* combo = qobject_cast<QComboBox*>(componente)) {
            // Only an editable combo has an inner line edit to protect.
            if (combo->isEditable())
                ProtegeCaracteres(combo->lineEdit());
        } else if (qobject_cast<Frame*>(componente)) {
            // A frame brings its own list of components, so frames inside frames are reached by
            // recursion.
            FormataComponentesLista(ListaComponentes(componente));
        }
    }
}

void FormataComponentes(QWidget* formulario)
{
    if (formulario)
        FormataComponentesLista(ListaComponentes(formulario));
}

QString RotuloDoControle(const QWidget* controle)
{
    if (!controle)
        return {};
    const QWidget* janela = controle->window();
    // The buddy link wins over the naming rule below. Blank labels are passed over, and the
    // mnemonic "&" is removed from the returned copy only.
    for (const QLabel* rotulo : janela->findChildren<QLabel*>())
        if (rotulo->buddy() == controle && !rotulo->text().trimmed().isEmpty())
            return rotulo->text().remove(u'&').trimmed();
    const QString nome = controle->objectName();
    // Falls back on the name after its three-letter prefix: "edtNome" and "cbbNome" both look for
    // "lblNome".
    if (nome.startsWith(QLatin1String("edt")) || nome.startsWith(QLatin1String("cbb")))
        if (const auto* rotulo = janela->findChild<QLabel*>(QStringLiteral("lbl") + nome.mid(3)))
            if (!rotulo->text().trimmed().isEmpty())
                return rotulo->text().remove(u'&').trimmed();
    return controle->accessibleName();
}

void FormataDecimal(QLineEdit* edit)
{
    try {
        edit->setText(FormataTextoDecimal(edit->text()));
    } catch (const ErroConversao& falha) {
        // An error that already names its field passes unchanged; otherwise it is thrown again
        // with the edit's label. Either way the edit keeps its text, since setText runs only after
        // a successful conversion.
        if (!falha.Campo().isEmpty())
            throw;
        throw ErroConversao(falha.Mensagem(), RotuloDoControle(edit));
    }
}

bool ValidaDataEdit(const QLineEdit* edit)
{
    return edit->text().isEmpty() || ValidaTextoData(edit->text());
}

bool ValidaDataFrame(const TframeData* frame)
{
    // Trimmed first, so a text of spaces counts as empty and is accepted.
    const QString texto = frame->edtData->text().trimmed();
    return texto.isEmpty() || ValidaTextoData(texto);
}

bool ValidaPeriodosFormulario(QWidget* formulario)
{
    for (QObject* componente : ListaComponentes(formulario)) {
        // The period interface is looked for on each component whatever its class; those without
        // it are skipped. The first invalid period ends the search, so later ones are not
        // examined.
        if (const auto* periodo = dynamic_cast<const IPeriodo*>(componente))
            if (!ValidaPeriodo(*periodo))
                return false;
    }
    return true;
}
