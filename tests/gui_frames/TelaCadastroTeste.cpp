/*
 * A register dialog for tests that plays a scripted part: it records what its caller passed, then
 * saves, goes back or throws as the script says. Registra makes it known to the screen registry
 * and resets the script and the records, so it comes before each new scenario.
 */
#include "TelaCadastroTeste.h"

#include "gui/services/RegistroTelas.h"
#include "core/db/Excecoes.h"

#include <QApplication>
#include <QTimer>

TfrmCadastroTeste::TfrmCadastroTeste()
{
    setObjectName(QStringLiteral("frmCadastroTeste"));
    ++abertas;
    ++criadas;
}

TfrmCadastroTeste::~TfrmCadastroTeste() { --abertas; }

TPopupInclusao TfrmCadastroTeste::AbrePopup(const TPopupInclusao& popupInclusao)
{
    recebido = popupInclusao;
    parametrosRecebidos = popupInclusao.ListaParams ? *popupInclusao.ListaParams : QStringList();
    if (roteiro == Roteiro::Falha)
        throw ExcecaoSistema(QStringLiteral("falha do cadastro"));
    TPopupInclusao resultado;
    // Fires once exec runs its event loop, so the modal state can be observed and the reference to
    // the local result is still valid.
    QTimer::singleShot(0, this, [this, &resultado] {
        estavaModal = QApplication::activeModalWidget() == this;
        if (roteiro == Roteiro::Salva) {
            resultado.ChaveValor = salvo;
            // A callback, when set, supplies the key in place of the scripted one.
            if (aoSalvar)
                resultado.ChaveValor.Chave = aoSalvar();
            accept();
        } else {
            reject();
        }
    });
    exec();
    return resultado;
}

void TfrmCadastroTeste::Registra()
{
    RegistraClasseTelaTeste(QStringLiteral("TfrmCadastroTeste"), [] { return new TfrmCadastroTeste(); });
    RegistraClasseTelaTeste(QStringLiteral("TfrmSemPopupTeste"), [] { return new QDialog(); });
    roteiro = Roteiro::Volta;
    salvo = {};
    aoSalvar = nullptr;
    recebido = {};
    parametrosRecebidos.clear();
    estavaModal = false;
    criadas = 0;
}
