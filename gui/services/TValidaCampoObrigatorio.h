#pragma once

#include "core/dominio/TMapaCampoObrigatorio.h"

#include <QObjectList>
#include <QString>
#include <QStringList>

class QWidget;

// Checks and marks the mandatory fields of one screen, field group by field group, as
// the mandatory-field map (MapaCamposObrigatorios) lists them. Field keys, compared
// upper-cased:
//   a control on the screen            its name
//   a control inside a frame           <frame>.<control> (the frame that holds it)
//   a single-field frame               <frame>.<its field> (edtData, ComboEditavel, edtCampo)
//   a radio button of a named group    the group's name (QButtonGroup::objectName)
//   a grid column                      <grid key>.<field name of the column>
class TValidaCampoObrigatorio {
public:
    explicit TValidaCampoObrigatorio(QWidget* AForm);
    // `ANomeForm`: the name under which the catalogue lists the screen, when it differs
    // from the form's name.
    TValidaCampoObrigatorio(QWidget* AForm, const QString& ANomeForm);

    const QString& NomeForm() const { return FNomeForm; }
    void SetNomeForm(const QString& nome) { FNomeForm = nome; }
    bool ExibirMensagem() const { return FExibirMensagem; }
    void SetExibirMensagem(bool valor) { FExibirMensagem = valor; }
    bool AgruparMensagens() const { return FAgruparMensagens; }
    void SetAgruparMensagens(bool valor) { FAgruparMensagens = valor; }
    bool ColorirBorda() const { return FColorirBorda; }
    void SetColorirBorda(bool valor) { FColorirBorda = valor; }
    // Field keys that Validar skips for the time being (compared ignoring case).
    QStringList& CamposNaoValidar() { return FCamposNaoValidar; }
    const QStringList& CamposNaoValidar() const { return FCamposNaoValidar; }
    QString CampoNaoValidar(int indice) const { return FCamposNaoValidar.value(indice); }

    // True when every mandatory field of the group is filled (also when the screen has
    // none). Otherwise shows "MSG12" (one field) or "MSG13" (several) with the captions
    // of the missing fields and outlines them in red.
    bool Validar(int Grupo);
    // Fills the mandatory controls of the group (not those in the skip list) light red.
    void AlterarCorComponentes(int Grupo);
    bool CampoObrigatorio(const QString& ANomeCampo, int AGrupo) const;
    bool NaoValidaCampo(const QString& ANomeCampo) const;
    void RemoveCampoNaoValidar(const QString& ANomeCampo);

private:
    struct Verificacao;

    const TMapaCamposTela* MapaDaTela(int grupo) const;
    bool VerificaComponentes(const QObjectList& componentes, const QString& frame, Verificacao& verificacao);
    bool VerificaGrade(QWidget* grade, const QString& chave, Verificacao& verificacao);
    void AdicionaFaltante(const QString& legenda, Verificacao& verificacao, bool somenteUmaVez);
    void MarcaComponentes(const QObjectList& componentes, const QString& frame, const TMapaCamposTela& mapa);

    QWidget* FForm;
    QString FNomeForm;
    bool FExibirMensagem = true;
    bool FAgruparMensagens = true;
    bool FColorirBorda = true;
    QStringList FCamposNaoValidar;
};
