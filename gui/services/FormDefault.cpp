/*
 * Remembers the last value of a control per screen and active farm, and reads it back. Saving
 * finds or creates the screen row, then the control's entry under that row's code, and hands both
 * to ConsultasFormDefault to be written. Screens and controls are known by their objectName, so a
 * renamed one no longer finds its stored value.
 */
#include "FormDefault.h"

#include "core/dominio/ConsultasFormDefault.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/db/FuncoesBanco.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace {
const QWidget* FormularioDo(const QWidget* controle)
{
    // window() climbs to the top-level ancestor, so a control inside a frame or panel is stored
    // under the screen that holds it.
    return controle ? controle->window() : nullptr;
}
} // namespace

std::unique_ptr<TFormDefault> CarregaFormDefault(Conexao& conexao, const QWidget* form)
{
    if (!form)
        return nullptr;
    return ConsultasFormDefault::Carrega(conexao, form->objectName(), CodigoFazendaAtiva());
}

std::unique_ptr<TFormDefaultCampos> RetornaCampoFormDefault(Conexao& conexao, int cdFormDefault,
                                                            const QString& nomeCampo)
{
    return ConsultasFormDefault::Campo(conexao, cdFormDefault, nomeCampo);
}

void GravaFormDefault(Conexao& conexao, const QWidget* controle)
{
    const QWidget* form = FormularioDo(controle);
    // The test of form also covers a null controle, for which FormularioDo answers null, before
    // controle is read.
    if (!form || form->objectName().isEmpty() || controle->objectName().isEmpty())
        return;

    std::unique_ptr<TFormDefault> formDefault = CarregaFormDefault(conexao, form);
    if (!formDefault) {
        formDefault = std::make_unique<TFormDefault>();
        // The new row takes its code now because the entry is looked up by that code below.
        formDefault->CdFormDefault = RetornaProximoCodigo(conexao, QStringLiteral("GEN_FORMDEFAULT"));
        formDefault->NomeForm = form->objectName();
        formDefault->CdFazenda = CodigoFazendaAtiva();
    }

    std::unique_ptr<TFormDefaultCampos> campo =
        RetornaCampoFormDefault(conexao, formDefault->CdFormDefault, controle->objectName());
    if (!campo) {
        campo = std::make_unique<TFormDefaultCampos>();
        campo->CdFormDefaultCampos = RetornaProximoCodigo(conexao, QStringLiteral("GEN_FORMDEFAULTCAMPOS"));
        campo->NomeCampo = controle->objectName();
    }

    if (const auto* caixa = qobject_cast<const QCheckBox*>(controle))
        campo->ValorDefaultCampo = caixa->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (const auto* edit = qobject_cast<const QLineEdit*>(controle))
        campo->ValorDefaultCampo = edit->text();
    else
        campo->ValorDefaultCampo.clear();

    formDefault->Campos().Add(std::move(campo));
    GravaFormDefaultBanco(conexao, *formDefault);
}

void GravaFormDefaultBanco(Conexao& conexao, TFormDefault& formDefault)
{
    ConsultasFormDefault::Grava(conexao, formDefault);
}

bool ValorDefaultMarcado(const QString& valor)
{
    // Only "1" counts, blanks around it aside: " 1 " is ticked, "true" and "" are not.
    return valor.trimmed() == QLatin1String("1");
}
