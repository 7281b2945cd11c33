/*
 * Carries the common path of the inclusion frames: blank parameters are reported, the register
 * screen is created by name and run modally, and the saved key and text are brought into a combo.
 * ExecutaPopupCadastro owns the screen during the call. AtualizaComboRegistro does not depend on a
 * popup and uses the column names as given, so its callers trim them.
 */
#include "InclusaoPopup.h"

#include "IInterfacePopupCadastro.h"
#include "gui/services/AberturaTelas.h"
#include "core/mensagens/Mensagens.h"
#include "gui/services/RegistroTelas.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "gui/controls/FuncoesCombo.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <QPointer>
#include <QWidget>

bool ChecaParametrosPopup(const QString& campoChave, const QString& campoTexto, const QString& classe)
{
    bool completos = true;
    if (campoChave.trimmed().isEmpty()) {
        ExibeAviso(QStringLiteral("O campo chave da tabela não foi informado."));
        completos = false;
    }
    if (campoTexto.trimmed().isEmpty()) {
        ExibeAviso(QStringLiteral("O campo de descrição da tabela não foi informado."));
        completos = false;
    }
    if (classe.trimmed().isEmpty()) {
        ExibeAviso(QStringLiteral("O nome da classe referente ao cadastro que será chamado por este botão não foi "
                                  "informado."));
        completos = false;
    }
    return completos;
}

bool ExecutaPopupCadastro(const QString& classe, const TPopupInclusao& argumento, TPopupInclusao& resultado)
{
    const QString nome = classe.trimmed();
    QPointer<QWidget> tela;
    {
        CursorEspera cursor;
        // Always a screen of its own: one of the class already open elsewhere is not
        // borrowed (it would be released here).
        if (ClasseTelaRegistrada(nome))
            tela = CriaTelaPorNome(nome);
    }
    // The cast gives null both for a class that is not registered and for a screen without the
    // popup interface, so one branch answers both; deleting null does nothing.
    auto* cadastro = dynamic_cast<IInterfacePopupCadastro*>(tela.data());
    if (!cadastro) {
        delete tela.data();
        ExibeAviso(RetornaMensagem(QStringLiteral("MSG905")));
        return false;
    }
    // Declared before the screen is prepared, so a failure in PreparaFormulario or AbrePopup
    // releases it too. The QPointer turns null if the screen was already destroyed, which avoids a
    // second delete.
    struct Libera {
        QPointer<QWidget>& tela;
        ~Libera() { delete tela.data(); }
    } libera{tela};

    {
        CursorEspera cursor;
        PreparaFormulario(tela);
    }
    const TPopupInclusao salvo = cadastro->AbrePopup(argumento);
    if (salvo.ChaveValor.Chave.trimmed().isEmpty() || salvo.ChaveValor.Valor.trimmed().isEmpty())
        return false;
    resultado.ChaveValor = salvo.ChaveValor;
    resultado.ListaParams = nullptr;
    return true;
}

void AtualizaComboRegistro(QComboBox& combo, ConjuntoDados* conjunto, const QString& campoChave,
                           const QString& campoTexto, const TChaveValor& registro, bool novo)
{
    {
        QSignalBlocker bloqueio(&combo);
        if (conjunto) {
            auto* consulta = dynamic_cast<TQueryDataSet*>(conjunto);
            if (consulta && consulta->RetornaConexao()) {
                consulta->Fecha();
                consulta->Abre();
            } else {
                if (!conjunto->Ativo())
                    conjunto->Abre();
                if (novo) {
                    conjunto->Adiciona();
                    conjunto->CampoPorNome(campoChave).DefineValor(registro.Chave);
                } else {
                    // A key the list does not hold drops the data set from here on, so the combo
                    // is not refilled and its own item is renamed below.
                    if (!conjunto->Localiza(campoChave, registro.Chave))
                        conjunto = nullptr;
                    else
                        conjunto->Edita();
                }
                if (conjunto) {
                    conjunto->CampoPorNome(campoTexto).DefineValor(registro.Valor);
                    conjunto->Posta();
                }
            }
        }
        if (conjunto) {
            conjunto->Localiza(campoChave, registro.Chave);
            combo.clear();
            PreencheComboCampos(combo, *conjunto, campoChave, campoTexto);
        }
        int indice = -1;
        for (int i = 0; i < combo.count() && indice < 0; ++i)
            if (combo.itemData(i).toString() == registro.Chave)
                indice = i;
        // Also reached after a refill, when the data set does not bring the saved row: the record
        // still gets an item to select.
        if (indice < 0)
            PreencheComboLista(combo, registro);
        else if (!conjunto)
            combo.setItemText(indice, registro.Valor);
        // Clearing the index while signals are blocked makes the selection below a real change: if
        // the refill left index 0 current and the record is at 0, currentIndexChanged would
        // otherwise not fire.
        combo.setCurrentIndex(-1);
    }
    SelecionaChaveCombo(combo, registro.Chave);
}
