/*
 * Builds the header's edits, combos and date frames under fixed object names, and converts between
 * their texts or keys and stored values, with a null QVariant for nothing. The list class creates
 * combo frames backed by data sets that it owns. Cria only prepares the query; the items appear
 * once Recarrega has given the list a connection and opened it. The object names matter because
 * other code finds the controls by them.
 */
#include "ControlesCabecalhoLote.h"

#include "batches/regras/consultas/ConsultasListasLote.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TframeData.h"

#include <QLabel>
#include <QLineEdit>

namespace ControlesCabecalhoLote {

QLineEdit* Edit(QWidget* pai, const char* nome, int largura, bool somenteLeitura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (largura > 0)
        e->setFixedWidth(largura);
    // A read-only edit is disabled, not just locked, so it cannot take the focus either.
    if (somenteLeitura) {
        e->setEnabled(false);
        e->setAlignment(Qt::AlignCenter);
    }
    return e;
}

QComboBox* Combo(QWidget* pai, const char* nome)
{
    auto* c = new TComboBoxDigitavel(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(160);
    return c;
}

TframeData* FrameData(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* f = new TframeData(pai);
    f->setObjectName(QLatin1String(nome));
    f->lblData->setText(titulo);
    return f;
}

// A key that is not a number also gives 0, since toInt fails to 0; callers cannot tell it from no
// selection.
int Chave(const QComboBox* combo) { return combo ? RetornaChaveCombo(*combo).toInt() : 0; }
int Chave(const TFrameComboboxPopup* frame) { return frame ? Chave(frame->ComboEditavel) : 0; }

// The key goes through toInt and back to text, so a stored 12.0 looks for the item with key "12".
void Seleciona(QComboBox* combo, const QVariant& chave)
{
    if (chave.isNull() || chave.toInt() <= 0)
        combo->setCurrentIndex(-1);
    else
        SelecionaChaveCombo(*combo, QString::number(chave.toInt()));
}

void CopiaSelecao(const QComboBox* origem, QComboBox* destino)
{
    if (!SelecionaChaveCombo(*destino, RetornaChaveCombo(*origem)))
        destino->setCurrentIndex(-1);
}

QString TextoData(const QVariant& v) { return v.isNull() ? QString() : FormatoBR::Data(v.toDate()); }
QString TextoNumero(const QVariant& v) { return v.isNull() ? QString() : FormatoBR::Numero(v.toDouble()); }

// Text that does not parse as a date gives null, the same result as an empty field.
QVariant DataDe(const QString& texto)
{
    const auto d = FormatoBR::LeData(texto);
    return d ? QVariant(*d) : QVariant();
}

QVariant NumeroDe(const QString& texto)
{
    const auto n = FormatoBR::LeNumero(texto);
    return n ? QVariant(*n) : QVariant();
}

QVariant CodigoDe(int chave) { return chave > 0 ? QVariant(chave) : QVariant(); }
QVariant TextoDe(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }

} // namespace ControlesCabecalhoLote

// The constructor and destructor are defined here because the header only forward-declares
// TQueryDataSet, and the unique_ptr needs the complete type to delete it.
TListasCabecalhoLote::TListasCabecalhoLote() = default;
TListasCabecalhoLote::~TListasCabecalhoLote() = default;

TFrameComboboxPopup* TListasCabecalhoLote::Cria(QWidget* pai, const QString& nome, const QString& titulo,
                                                const TConsultaLista& consulta, const QString& classePopup)
{
    auto* frame = new TFrameComboboxPopup(pai);
    frame->setObjectName(nome);
    frame->lblTituloCombo->setText(titulo);
    frame->PreencheParametrosObrigatorios(consulta.CampoChave, consulta.CampoTexto, classePopup);
    auto lista = std::make_unique<TQueryDataSet>(nullptr);
    consulta.AplicaEm(*lista);
    // The frame gets a plain pointer and m_listas keeps the ownership, so this object must outlive
    // any use of the frame's list. Moving the unique_ptr into the vector does not move the data
    // set itself.
    frame->DefineConjuntoCombo(lista.get());
    // Recarrega is static and knows only the frame, so the two field names travel with it as
    // properties.
    frame->setProperty("campoChave", consulta.CampoChave);
    frame->setProperty("campoTexto", consulta.CampoTexto);
    m_listas.push_back(std::move(lista));
    return frame;
}

void TListasCabecalhoLote::Recarrega(TFrameComboboxPopup* frame, Conexao& conexao)
{
    // The cast is valid only for frames made by Cria, whose list is a TQueryDataSet.
    auto* lista = static_cast<TQueryDataSet*>(frame->ConjuntoCombo());
    lista->DefineConexao(&conexao);
    // Closing first makes the query run again on the connection just set; the combo is then
    // emptied so that old items do not stay beside the new ones.
    lista->Fecha();
    lista->Abre();
    frame->ComboEditavel->clear();
    PreencheComboCampos(*frame->ComboEditavel, *lista, frame->property("campoChave").toString(),
                        frame->property("campoTexto").toString());
    frame->ComboEditavel->setCurrentIndex(-1);
}

void TListasCabecalhoLote::RecarregaMantendo(TFrameComboboxPopup* frame, Conexao& conexao)
{
    // Read before the reload, which clears the combo and its selection.
    const QString chave = RetornaChaveCombo(*frame->ComboEditavel);
    Recarrega(frame, conexao);
    SelecionaChaveCombo(*frame->ComboEditavel, chave);
}
