/*
 * Logs the user in to the web service and then opens the synchronisation screen with the same HTTP
 * client. The constructor creates the client and the TLoginWeb that works through it; ValidaLogin
 * starts an asynchronous login and turns its result into messages, a retry or the closing of the
 * form. Closing releases both objects, and from then on a null IdHTTP marks the form as finished.
 */
#include "TfrmLoginSincronizacaoWeb.h"

#include "TfrmSincronizarDadosWeb.h"
#include "core/db/Excecoes.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TImagemBotao.h"
#include "core/inicio/UrlsServico.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/mensagens/TrataExcecao.h"
#include "websync/regras/ProxyWeb.h"
#include "websync/regras/TClienteWeb.h"
#include "websync/regras/TLoginWeb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfrmLoginSincronizacaoWeb::TfrmLoginSincronizacaoWeb(Conexao* fazenda, QWidget* parent) : TfrmLoginPadrao(parent)
{
    DefinePosicao(TPosicaoPopup::CentroDoDono);
    setObjectName(QStringLiteral("frmLoginSincronizacaoWeb"));
    setWindowTitle(QStringLiteral("Sincronização"));
    lblUsuario->setText(QStringLiteral("E-mail"));
    edtUsuario->setMaxLength(100);
    edtSenha->setMaxLength(20);
    StatusBar1->imgVoltar->hide();

    IdHTTP = new TClienteWeb(this);
    try {
        IdHTTP->DefineProxy(RetornaProxy(fazenda));
    } catch (const ExcecaoSistema&) {
        // A farm whose proxy settings cannot be read: the requests go direct.
    }
    // Created after the client because it keeps working through that reference; LiberaCliente
    // queues the two for deletion in the opposite order of creation.
    m_login = new TLoginWeb(*IdHTTP, this);
    // A session left open by an earlier login ends first; its answer does not matter.
    IdHTTP->Get(UrlsServico().UrlLogout, QByteArrayLiteral("text/html"), [](const TRespostaWeb&) {});
}

TfrmLoginSincronizacaoWeb::~TfrmLoginSincronizacaoWeb()
{
    // Does nothing when done() has already released the client; it covers a form destroyed without
    // being closed.
    LiberaCliente();
}

void TfrmLoginSincronizacaoWeb::ConfiguraStatusBar()
{
    TfrmLoginPadrao::ConfiguraStatusBar();
    // The base runs at each show, so the arrow is hidden again after it, whatever it does to the
    // header.
    StatusBar1->imgVoltar->hide();
}

void TfrmLoginSincronizacaoWeb::LiberaCliente()
{
    // Makes repeated calls harmless, since both done() and the destructor come here.
    if (!IdHTTP)
        return;
    // Later: the screen may close inside the answer of one of its requests.
    IdHTTP->CancelaTodas();
    m_login->deleteLater();
    m_login = nullptr;
    IdHTTP->deleteLater();
    IdHTTP = nullptr;
}

void TfrmLoginSincronizacaoWeb::done(int resultado)
{
    // accept() and reject() both pass through done(), so every normal close cancels pending
    // requests. The form cannot log in again afterwards, because the client is not recreated.
    LiberaCliente();
    m_entrando = false;
    TfrmLoginPadrao::done(resultado);
}

void TfrmLoginSincronizacaoWeb::TentaNovamente()
{
    // The e-mail is kept for correction; only the password has to be typed again.
    edtUsuario->setFocus();
    edtSenha->clear();
}

void TfrmLoginSincronizacaoWeb::ValidaLogin(std::function<void(bool)> resposta)
{
    // A second click during a login, or one after the client is gone, is dropped without calling
    // resposta at all.
    if (m_entrando || !IdHTTP)
        return;
    // The labels' current texts go along with the values, and an empty result means both fields
    // passed.
    const QString campos = TLoginWeb::ValidaCampos(edtUsuario->text(), edtSenha->text(), lblUsuario->text(),
                                                   lblSenha->text());
    if (!campos.isEmpty()) {
        ExibeMensagem(campos);
        resposta(false);
        return;
    }
    // The flag and the disabled button both block a second login while this one waits. The answer
    // undoes them before showing any message.
    m_entrando = true;
    btnEntrar->setEnabled(false);
    AlteraCursor(Qt::BusyCursor);
    m_login->Entra(edtUsuario->text(), edtSenha->text(), [this, resposta](TLoginWeb::TResultado resultado) {
        m_entrando = false;
        btnEntrar->setEnabled(true);
        AlteraCursor(Qt::ArrowCursor);
        using R = TLoginWeb::TResultado;
        const TBotoesMensagem simNao = TBotaoMensagem::Sim | TBotaoMensagem::Nao;
        switch (resultado) {
        // Returns instead of breaking, so the resposta(false) after the switch is skipped and the
        // caller gets one answer. The timer is tied to this form and does not fire if the form is
        // destroyed first.
        case R::Aceito:
            // From the event loop: the synchronisation screen does not open inside the
            // answer of a request.
            QTimer::singleShot(0, this, [resposta] { resposta(true); });
            return;
        // Shows the same message as SemConexao, but declining here leaves the form open, while
        // there it closes it.
        case R::SemCookie:
            if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG50")), simNao, TBotaoMensagem::Sim) == TBotaoMensagem::Sim)
                TentaNovamente();
            break;
        case R::SemConexao:
            if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG50")), simNao, TBotaoMensagem::Sim) == TBotaoMensagem::Sim)
                TentaNovamente();
            else
                reject();
            break;
        case R::CredenciaisInvalidas:
            if (ExibeMensagem(QStringLiteral("E-mail e/ou senha inválidos\r\n") + RetornaMensagem(QStringLiteral("MSG48")),
                              simNao, TBotaoMensagem::Sim)
                == TBotaoMensagem::Sim)
                TentaNovamente();
            else
                reject();
            break;
        // No retry question: the password is cleared and the form stays open, so another account
        // can be tried.
        case R::SemPermissao:
            edtSenha->clear();
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG49")));
            break;
        case R::VersaoIncompativel:
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG211")));
            reject();
            break;
        case R::Falha:
            // m_login is null once the form has been closed, and the error text is then empty.
            TrataExcecaoAplicacao(ErroParaUsuario(m_login ? m_login->Erro() : QString()));
            break;
        }
        // Reached by every result except Aceito, even after reject(); btnEntrarClick ignores a
        // false answer, so nothing more happens.
        resposta(false);
    });
}

void TfrmLoginSincronizacaoWeb::AposLogin()
{
    // The form may have been closed between the accepted login and the timer that leads here.
    if (!IdHTTP)
        return;
    TfrmSincronizarDadosWeb* tela = nullptr;
    AbreFormulario(tela);
    try {
        tela->AbreForm(IdHTTP);
    } catch (...) {
        // The synchronisation screen uses this form's client, so it is deleted before accept(),
        // which releases that client through done(). The normal path below keeps the same order;
        // here the exception goes on to the caller once the login is closed.
        delete tela;
        accept();
        throw;
    }
    delete tela;
    accept();
}
