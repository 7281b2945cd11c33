/*
 * Checks a form's controls against a map of mandatory fields, with upper-case component keys and
 * the field's legend as value. MapaDaTela picks the map for a group and a form. Validar then walks
 * the form through VerificaComponentes, which enters frames by recursion and hands table views to
 * VerificaGrade, while a shared Verificacao gathers the messages and the signal to stop; the
 * message is shown once, after the walk. AlterarCorComponentes uses the same map to colour the
 * mandatory controls, without looking at their values.
 */
#include "TValidaCampoObrigatorio.h"

#include "CoresComponentes.h"
#include "Frame.h"
#include "GradeModeloCamposObrigatorios.h"
#include "ListaComponentes.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTextEdit>
#include <memory>

namespace {

QString NomeGrupo(const QRadioButton* botao)
{
    const QButtonGroup* grupo = botao->group();
    return grupo ? grupo->objectName() : QString();
}

// The key of a component and the control that holds its value.
struct CampoComponente {
    QString chave;
    QWidget* controle = nullptr;
};

// A frame with an inner field gives "frame.inner" and that inner control, null when findChild has
// no match. A radio button in a named group gives the group name alone, so the buttons of a group
// share one key. Otherwise the key is the object name, prefixed when there is a frame: "edtNome"
// in "fraCliente" gives "fraCliente.edtNome".
CampoComponente CampoDe(QWidget* componente, const QString& frame)
{
    if (auto* umCampo = qobject_cast<Frame*>(componente)) {
        const QString interno = umCampo->NomeCampoFrame();
        return {umCampo->objectName() + u'.' + interno, umCampo->findChild<QWidget*>(interno)};
    }
    if (auto* radio = qobject_cast<QRadioButton*>(componente)) {
        const QString grupo = NomeGrupo(radio);
        if (!grupo.isEmpty())
            return {grupo, radio};
    }
    const QString nome = componente->objectName();
    return {frame.isEmpty() ? nome : frame + u'.' + nome, componente};
}

// Looks only among the components passed, so a checked button counts only when it is in the same
// list as the one being tested.
bool RadioDoGrupoMarcado(const QObjectList& componentes, const QString& grupo)
{
    for (QObject* componente : componentes) {
        auto* radio = qobject_cast<QRadioButton*>(componente);
        if (radio && radio->isChecked() && NomeGrupo(radio) == grupo)
            return true;
    }
    return false;
}

// True when every character of `texto` is a separator of the input mask `mascara` (or a
// space): an edit with a mask ("99:99") reads ":" while nothing was typed into it.
bool SomenteSeparadoresDaMascara(const QString& texto, const QString& mascara)
{
    static const QString CaracteresMascara = QStringLiteral("AaNnXx90Dd#HhBb<>!");
    QString separadores;
    // A backslash makes the next character a literal. With "99:99;_" only ":" is kept, as the loop
    // stops at ";". The text ":" then counts as empty, but "1:" does not, because "1" is no
    // separator.
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == u'\\' && i + 1 < mascara.size())
            separadores += mascara.at(++i);
        else if (c == u';')
            break;  // the blank character follows
        else if (!CaracteresMascara.contains(c))
            separadores += c;
    }
    for (const QChar c : texto)
        if (!c.isSpace() && !separadores.contains(c))
            return false;
    return true;
}

bool Faltando(QWidget* controle, const QObjectList& componentes)
{
    if (auto* edit = qobject_cast<QLineEdit*>(controle)) {
        // The text of a masked edit includes the mask's literals, so trimming alone would take ":"
        // for a value.
        if (!edit->inputMask().isEmpty())
            return SomenteSeparadoresDaMascara(edit->text(), edit->inputMask());
        return edit->text().trimmed().isEmpty();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle))
        return memo->toPlainText().trimmed().isEmpty();
    if (auto* memo = qobject_cast<QTextEdit*>(controle))
        return memo->toPlainText().trimmed().isEmpty();
    // A combo without items is not missing, as there is nothing to choose.
    if (auto* combo = qobject_cast<QComboBox*>(controle))
        return combo->count() > 0 && combo->currentIndex() < 0;
    if (auto* radio = qobject_cast<QRadioButton*>(controle))
        return !RadioDoGrupoMarcado(componentes, NomeGrupo(radio));
    if (auto* check = qobject_cast<QCheckBox*>(controle))
        return !check->isChecked();
    return false;
}

bool EhImagem(const QObject* componente)
{
    auto* rotulo = qobject_cast<const QLabel*>(componente);
    return rotulo && !rotulo->pixmap().isNull();
}

// Replaces the first "%s" only; a template without one comes back unchanged.
QString Formata(QString modelo, const QString& argumento)
{
    const qsizetype pos = modelo.indexOf(QLatin1String("%s"));
    if (pos >= 0)
        modelo.replace(pos, 2, argumento);
    return modelo;
}

} // namespace

// State of one Validar call, passed by reference through the recursion so that a stop inside a
// frame also ends the outer walk. The map is only referenced and must outlive the struct.
struct TValidaCampoObrigatorio::Verificacao {
    const TMapaCamposTela& mapa;
    QStringList linhas;
    // Without AgruparMensagens the first missing field ends the whole check.
    bool encerrada = false;
    // The radio groups found missing: the other buttons of a group name it no more.
    QSet<QString> gruposFaltantes;
};

TValidaCampoObrigatorio::TValidaCampoObrigatorio(QWidget* AForm) : FForm(AForm) {}

TValidaCampoObrigatorio::TValidaCampoObrigatorio(QWidget* AForm, const QString& ANomeForm)
    : FForm(AForm), FNomeForm(ANomeForm)
{
}

// Returns a pointer into the map given by MapaCamposObrigatorios, not a copy, or null when there
// is no map, form, group or screen entry. The name given to the constructor is tried first, then
// the form's object name. Both are looked up in upper case, so the map's keys must be upper case.
const TMapaCamposTela* TValidaCampoObrigatorio::MapaDaTela(int grupo) const
{
    const TMapaCampoObrigatorio* mapa = MapaCamposObrigatorios();
    if (!mapa || !FForm)
        return nullptr;
    const auto telas = mapa->constFind(grupo);
    if (telas == mapa->cend())
        return nullptr;
    if (!FNomeForm.isEmpty()) {
        const auto tela = telas->constFind(FNomeForm.toUpper());
        if (tela != telas->cend())
            return &*tela;
    }
    const auto tela = telas->constFind(FForm->objectName().toUpper());
    return tela != telas->cend() ? &*tela : nullptr;
}

bool TValidaCampoObrigatorio::CampoObrigatorio(const QString& ANomeCampo, int AGrupo) const
{
    const TMapaCamposTela* mapa = MapaDaTela(AGrupo);
    return mapa && mapa->contains(ANomeCampo.toUpper());
}

bool TValidaCampoObrigatorio::NaoValidaCampo(const QString& ANomeCampo) const
{
    return FCamposNaoValidar.contains(ANomeCampo, Qt::CaseInsensitive);
}

// Ignores case and removes the first match only; a name listed twice stays exempt until a second
// call.
void TValidaCampoObrigatorio::RemoveCampoNaoValidar(const QString& ANomeCampo)
{
    for (qsizetype i = 0; i < FCamposNaoValidar.size(); ++i) {
        if (FCamposNaoValidar.at(i).compare(ANomeCampo, Qt::CaseInsensitive) == 0) {
            FCamposNaoValidar.removeAt(i);
            return;
        }
    }
}

void TValidaCampoObrigatorio::AdicionaFaltante(const QString& legenda, Verificacao& verificacao, bool somenteUmaVez)
{
    // With messages off nothing is collected, yet the callers still report the failure.
    if (!FExibirMensagem)
        return;
    const QString texto = RetornaMensagem(legenda);
    if (somenteUmaVez && verificacao.linhas.contains(texto))
        return;
    verificacao.linhas << texto;
    // The separator is an entry of its own: "A" and "B" give "A", ", ", "B", ", ", which Validar
    // joins before cutting the last two characters.
    if (FAgruparMensagens)
        verificacao.linhas << QStringLiteral(", ");
}

bool TValidaCampoObrigatorio::VerificaGrade(QWidget* grade, const QString& chave, Verificacao& verificacao)
{
    // The cast relies on the caller having tested for QTableView. The data comes from the view
    // itself, else from its model, else from an adapter round the model. adaptador is declared out
    // here because fonte may point to it until the end.
    auto* vista = static_cast<QTableView*>(grade);
    std::unique_ptr<IGradeCamposObrigatorios> adaptador;
    const IGradeCamposObrigatorios* fonte = dynamic_cast<const IGradeCamposObrigatorios*>(vista);
    if (!fonte)
        fonte = dynamic_cast<const IGradeCamposObrigatorios*>(vista->model());
    if (!fonte && vista->model()) {
        adaptador = std::make_unique<GradeModeloCamposObrigatorios>(vista->model());
        fonte = adaptador.get();
    }
    if (!fonte)
        return true;

    const QString chaveGrade = chave.toUpper();
    if (verificacao.mapa.contains(chaveGrade)) {
        // The grid itself is the field: at least one row must be ticked.
        if (!fonte->PossuiListaMarcacao() || fonte->QuantidadeMarcados() > 0)
            return true;
        if (FColorirBorda)
            AlteraCorFundo(grade, 0, CorBordaCampoFaltante);
        AdicionaFaltante(verificacao.mapa.value(chaveGrade), verificacao, false);
        if (!FAgruparMensagens)
            verificacao.encerrada = true;
        return false;
    }

    bool resultado = true;
    const QStringList campos = fonte->CamposColunas();
    for (int coluna = 0; coluna < campos.size(); ++coluna) {
        if (campos.at(coluna).isEmpty())
            continue;
        const QString chaveColuna = chaveGrade + u'.' + campos.at(coluna).toUpper();
        const auto legenda = verificacao.mapa.constFind(chaveColuna);
        if (legenda == verificacao.mapa.cend())
            continue;
        bool preenchida = true;
        bool falhou = false;
        try {
            // Reading stops at the first empty cell. With no rows the column counts as filled.
            const int linhas = fonte->QuantidadeLinhas();
            for (int linha = 0; linha < linhas && preenchida; ++linha)
                preenchida = fonte->CelulaPreenchida(linha, coluna);
        } catch (...) {
            // A column that cannot be read is not known to be filled.
            preenchida = false;
            falhou = true;
        }
        if (preenchida)
            continue;
        resultado = false;
        AdicionaFaltante(*legenda, verificacao, true);
        if (!FAgruparMensagens) {
            verificacao.encerrada = true;
            return false;
        }
        // After a read failure the remaining columns are skipped, but encerrada stays false, so
        // the walk goes on with other controls.
        if (falhou)
            return false;
    }
    return resultado;
}

// `frame` is the innermost frame's name, not a path: a field in B, itself inside A, has the key
// "B.field".
bool TValidaCampoObrigatorio::VerificaComponentes(const QObjectList& componentes, const QString& frame,
                                                   Verificacao& verificacao)
{
    bool resultado = true;
    for (QObject* objeto : componentes) {
        if (verificacao.encerrada)
            break;
        if (!objeto->isWidgetType() || EhImagem(objeto))
            continue;
        auto* componente = static_cast<QWidget*>(objeto);
        auto* umFrame = qobject_cast<Frame*>(componente);
        // A frame without an inner field is a container, walked with its own name as prefix, but
        // only while this level has found nothing missing. One with an inner field goes on to
        // CampoDe as a single field.
        if (umFrame && umFrame->NomeCampoFrame().isEmpty()) {
            if (resultado)
                resultado = VerificaComponentes(ListaComponentes(umFrame), umFrame->objectName(), verificacao);
            continue;
        }
        const CampoComponente campo = CampoDe(componente, frame);
        if (!campo.controle)
            continue;
        // Comes before the tests, so a field filled or exempted since an earlier check does not
        // keep the missing-field border.
        AlteraCorFundo(campo.controle, 0, CorBordaNormal);
        if (qobject_cast<QTableView*>(campo.controle)) {
            if (!VerificaGrade(campo.controle, campo.chave, verificacao))
                resultado = false;
            continue;
        }
        const QString chave = campo.chave.toUpper();
        const auto legenda = verificacao.mapa.constFind(chave);
        if (legenda == verificacao.mapa.cend() || NaoValidaCampo(chave) || !Faltando(campo.controle, componentes))
            continue;
        resultado = false;
        // The buttons of a group share a key and would each fail; three unmarked buttons give one
        // line, and only the first is coloured.
        if (qobject_cast<QRadioButton*>(campo.controle)) {
            if (verificacao.gruposFaltantes.contains(chave))
                continue;
            verificacao.gruposFaltantes.insert(chave);
        }
        if (FColorirBorda)
            AlteraCorFundo(campo.controle, 0, CorBordaCampoFaltante);
        AdicionaFaltante(*legenda, verificacao, false);
        if (!FAgruparMensagens) {
            verificacao.encerrada = true;
            break;
        }
    }
    return resultado;
}

bool TValidaCampoObrigatorio::Validar(int Grupo)
{
    const TMapaCamposTela* mapa = MapaDaTela(Grupo);
    // Also covers a null FForm, for which MapaDaTela gives null, so the walk below has a form.
    if (!mapa)
        return true;
    Verificacao verificacao{*mapa, {}, false, {}};
    const bool resultado = VerificaComponentes(ListaComponentes(FForm), QString(), verificacao);
    if (!verificacao.linhas.isEmpty()) {
        QString texto = verificacao.linhas.join(QString());
        if (FAgruparMensagens)
            texto.chop(2);
        // Two legends leave a ", " in the text and select MSG13; a single one such as "Nome"
        // selects MSG12.
        const QString chave = texto.contains(QLatin1String(", ")) ? QStringLiteral("MSG13") : QStringLiteral("MSG12");
        ExibeMensagem(Formata(RetornaMensagem(chave), texto), TBotaoMensagem::Ok, TBotaoMensagem::Ok);
    }
    return resultado;
}

// Enters frames with an inner field too; the key built here for that field matches the one from
// CampoDe. Unlike in the check, each button of a mandatory radio group is coloured.
void TValidaCampoObrigatorio::MarcaComponentes(const QObjectList& componentes, const QString& frame,
                                                const TMapaCamposTela& mapa)
{
    for (QObject* objeto : componentes) {
        if (!objeto->isWidgetType())
            continue;
        auto* componente = static_cast<QWidget*>(objeto);
        if (auto* umFrame = qobject_cast<Frame*>(componente)) {
            MarcaComponentes(ListaComponentes(umFrame), umFrame->objectName(), mapa);
            continue;
        }
        QString chave;
        auto* radio = qobject_cast<QRadioButton*>(componente);
        if (radio && !NomeGrupo(radio).isEmpty())
            chave = NomeGrupo(radio);
        else
            chave = frame.isEmpty() ? componente->objectName() : frame + u'.' + componente->objectName();
        chave = chave.toUpper();
        // Only sets the colour: an exempt or no longer mandatory field keeps the background it
        // has.
        if (mapa.contains(chave) && !NaoValidaCampo(chave))
            AlteraCorFundo(componente, CorFundoObrigatorio, 0);
    }
}

void TValidaCampoObrigatorio::AlterarCorComponentes(int Grupo)
{
    if (const TMapaCamposTela* mapa = MapaDaTela(Grupo))
        MarcaComponentes(ListaComponentes(FForm), QString(), *mapa);
}
