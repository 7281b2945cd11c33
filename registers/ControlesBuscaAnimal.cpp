/*
 * Supplies the animal search controls, their filter conditions and the tag reader port to the
 * register screens. The conditions read the controls when filtering, and a port from
 * AbrePortaLeitor has to go back through LiberaPortaLeitor.
 */
#include "ControlesBuscaAnimal.h"

#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

void CriaFiltroIgualContendo(QWidget* pai, QLineEdit*& edit, const char* nomeEdit, QRadioButton*& igual,
                             const char* nomeIgual, QRadioButton*& contendo, const char* nomeContendo)
{
    edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nomeEdit));
    edit->setMaxLength(40);
    igual = new QRadioButton(QStringLiteral("Igual a"), pai);
    igual->setObjectName(QLatin1String(nomeIgual));
    contendo = new QRadioButton(QStringLiteral("Contendo"), pai);
    contendo->setObjectName(QLatin1String(nomeContendo));
    // Without a group of their own, these two would be exclusive with other ungrouped radio
    // buttons on the same parent.
    auto* grupo = new QButtonGroup(pai);
    grupo->addButton(igual);
    grupo->addButton(contendo);
    igual->setChecked(true);
}

QList<TCampoFiltroTela> CamposIgualContendo(const QLineEdit* edit, const QRadioButton* contendo, const QString& coluna,
                                            const QString& moldura)
{
    QList<TCampoFiltroTela> campos;
    // Builds one condition for each operator, and at most one gives a value: with Contendo chosen,
    // " ab12 " yields nothing for Igual and AB12 for Contem.
    for (const bool parte : {false, true}) {
        TCampoFiltro campo{coluna, TTipoCampoFiltro::TextoMaiusculas,
                           parte ? TOperadorFiltro::Contem : TOperadorFiltro::Igual};
        campo.Moldura = moldura;
        campos.append({campo, [edit, contendo, parte]() -> QVariant {
                           const QString valor = edit->text().trimmed().toUpper();
                           if (valor.isEmpty() || contendo->isChecked() != parte)
                               return {};
                           return valor;
                       }});
    }
    return campos;
}

TComunicaComPortaSerial* AbrePortaLeitor(QObject* tela, std::function<void()> aoLer)
{
    TComunicaComPortaSerial* porta = nullptr;
    CopiaConfiguracaoPortaSerial(porta);
    // Connected before opening, so that the first bytes are not missed.
    QObject::connect(porta, &TComunicaComPortaSerial::DadosRecebidos, tela, std::move(aoLer));
    porta->Open();
    return porta;
}

void LiberaPortaLeitor(TComunicaComPortaSerial*& porta, QObject* tela)
{
    if (!porta)
        return;
    // Cut off first, so that closing cannot call the screen's handler.
    QObject::disconnect(porta, nullptr, tela, nullptr);
    if (porta->Active())
        porta->Close();
    delete porta;
    porta = nullptr;
}
