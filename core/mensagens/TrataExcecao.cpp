/*
 * Turns a failure into at most one message box, trying the most specific explanation first: a
 * silent abort, a text meant for the user, known database-file and login failures, the exception's
 * type, then phrases in its text. What matches none of these is treated as a database error and
 * classified by wording, so the English phrases are part of the logic. The noexcept handlers
 * swallow whatever the handling itself throws, which is also how the foreign-key branch ends after
 * its box. The one piece of shared state is the source of the connection settings, consulted only
 * when a login is refused.
 */
#include "TrataExcecao.h"

#include "Mensagens.h"
#include "Traducoes.h"
#include "core/db/Excecoes.h"

#include <any>
#include <filesystem>
#include <ios>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <variant>

namespace {

const QChar CR(u'\r');

// A static inside a function is built on first use, so the source can be set even from another
// file's static initialiser. It is empty until DefineFonteAcessoBanco runs.
std::function<TAcessoBancoInstalacao()>& FonteAcessoBanco()
{
    static std::function<TAcessoBancoInstalacao()> fonte;
    return fonte;
}

// The text of a key; the key itself when the look-up fails (e.g. the general database
// is gone and the key could not be recorded).
QString Texto(const char* chave) noexcept
{
    const QString identificador = QString::fromLatin1(chave);
    try {
        return RetornaMensagem(identificador);
    } catch (...) {
        return identificador;
    }
}

void Mostra(const QString& texto) noexcept
{
    try {
        ExibeAviso(texto);
    } catch (...) {
        // A box that cannot be shown has nowhere else to go.
    }
}

QString TextoDaFalha(const std::exception& falha)
{
    if (auto* sistema = dynamic_cast<const ExcecaoSistema*>(&falha))
        return sistema->Mensagem();
    return QString::fromUtf8(falha.what());
}

// The key of the failure kinds that have their own message, null for the others.
const char* ChaveDoTipo(const std::exception& falha, const QString& texto)
{
    // A conversion failure saying "is not a valid date" gives MSG58; any other conversion failure
    // gives MSG59.
    if (dynamic_cast<const ErroConversao*>(&falha))
        return texto.contains(QLatin1String("is not a valid date")) ? "MSG58" : "MSG59";
    if (dynamic_cast<const ErroArquivo*>(&falha) || dynamic_cast<const std::ios_base::failure*>(&falha)
        || dynamic_cast<const std::filesystem::filesystem_error*>(&falha))
        return "MSG62";
    // None of the standard classes tested here is a base of another, so their order is free. A
    // test for std::runtime_error or std::logic_error placed above them would hide several.
    if (dynamic_cast<const std::overflow_error*>(&falha))
        return "MSG63";
    // Also catches std::bad_any_cast, which derives from std::bad_cast.
    if (dynamic_cast<const std::bad_cast*>(&falha))
        return "MSG64";
    if (dynamic_cast<const std::domain_error*>(&falha))
        return "MSG65";
    if (dynamic_cast<const std::bad_alloc*>(&falha))
        return "MSG66";
    if (dynamic_cast<const std::out_of_range*>(&falha))
        return "MSG68";
    if (dynamic_cast<const std::underflow_error*>(&falha))
        return "MSG69";
    if (dynamic_cast<const std::bad_variant_access*>(&falha))
        return "MSG70";
    return nullptr;
}

void TrataFalha(const std::exception& falha)
{
    if (dynamic_cast<const AbortoSilencioso*>(&falha))
        return;
    const QString texto = TextoDaFalha(falha);
    // Shown word for word and ahead of the phrase tests, which could otherwise replace a user text
    // containing "out of range" with MSG26.
    if (dynamic_cast<const ErroParaUsuario*>(&falha)) {
        Mostra(texto);
        return;
    }
    // Has to precede the broader "is not a valid" test below, which this phrase also satisfies and
    // which would drop the detail.
    if (texto.contains(QLatin1String("is not a valid database"), Qt::CaseInsensitive)) {
        Mostra(QStringLiteral("O arquivo não é um banco de dados válido ou está danificado:") + CR + texto);
        return;
    }
    if (texto.contains(QLatin1String("user name and password are not defined"), Qt::CaseInsensitive)) {
        // The settings, never the password.
        TAcessoBancoInstalacao acesso;
        // If the source throws, acesso stays empty and the refusal is still shown.
        try {
            if (FonteAcessoBanco())
                acesso = FonteAcessoBanco()();
        } catch (...) {
        }
        // The values go into a single arg() call, so a "%2" inside a server name is not taken for
        // a placeholder.
        Mostra(QStringLiteral("O servidor de banco de dados %1 recusou o usuário \"%2\". Confira o usuário e a "
                              "senha em %3.")
                   .arg(acesso.servidor.isEmpty() ? QStringLiteral("local") : acesso.servidor, acesso.usuario,
                        acesso.arquivo));
        return;
    }
    if (const char* chave = ChaveDoTipo(falha, texto)) {
        // A value that could not be read says which field it was typed into.
        const auto* conversao = dynamic_cast<const ErroConversao*>(&falha);
        QString mostrado = Texto(chave);
        if (conversao && !conversao->Campo().trimmed().isEmpty()) {
            QString campo = conversao->Campo();
            // When the look-up throws, the field is shown as Campo() gave it.
            try {
                campo = RetornaMensagem(campo);
            } catch (...) {
            }
            mostrado += CR + QStringLiteral("Campo: ") + campo;
        }
        Mostra(mostrado);
        return;
    }
    // Only failures without a key of their own get here: "is not a valid date" from such a type
    // ends as MSG26, not MSG58.
    if (texto.contains(QLatin1String("Invalid input value")) || texto.contains(QLatin1String("out of range"))
        || texto.contains(QLatin1String("is not a valid"))) {
        Mostra(Texto("MSG26"));
        return;
    }
    if (texto.contains(QLatin1String("Unable to execute Query"))) {
        Mostra(Texto("MSG71"));
        return;
    }
    // The accented letter needs QStringLiteral; QLatin1String would read its UTF-8 bytes as two
    // characters and never match.
    if (texto.contains(QStringLiteral("A faixa permitida é de"))) {
        Mostra(Texto("MSG26") + CR + texto);
        return;
    }
    TrataErroBanco(texto);
}

// For class 2 the result is MSG78, then MSG73, then MSG77 followed by a space and the database's
// own text.
QString LinhasRestricao(const char* segundaLinha, const QString& texto)
{
    return Texto("MSG78") + CR + Texto(segundaLinha) + CR + Texto("MSG77") + u' ' + texto;
}

} // namespace

void TrataExcecaoAplicacao(const std::exception& falha) noexcept
{
    try {
        TrataFalha(falha);
    } catch (...) {
        // The silent abort of the foreign-key message, or a failure of the handler itself.
    }
}

// Call it only while an exception is being handled: a bare throw with none active ends the program
// through std::terminate, which no catch here can stop.
void TrataExcecaoAtual() noexcept
{
    try {
        throw;
    } catch (const std::exception& falha) {
        TrataExcecaoAplicacao(falha);
    } catch (...) {
        // A thrown value not derived from std::exception carries no readable text, so a fixed one
        // stands in for it.
        TrataExcecaoAplicacao(ExcecaoSistema(QStringLiteral("Unknown failure")));
    }
}

// The first match wins, so a text holding several phrases gets the class tested earliest; the test
// order is not the numeric order.
int ClassificaErroBanco(const QString& texto)
{
    if (texto.contains(QLatin1String("validation error")))
        return 1;
    if (texto.contains(QLatin1String("violation of FOREIGN KEY")))
        return 3;
    if (texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY")))
        return 2;
    if (texto.contains(QLatin1String("Record not found or changed by another user")))
        return 4;
    if (texto.contains(QLatin1String("Key violation")))
        return 5;
    // Only classes 6 and 7 ignore case: "Unavailable Database" gives 6, while "key violation" in
    // lower case does not give 5.
    const QString maiusculo = texto.toUpper();
    if (maiusculo.contains(QLatin1String("UNAVAILABLE DATABASE")))
        return 6;
    if (maiusculo.contains(QLatin1String("I/O")))
        return 7;
    return 0;
}

void TrataErroBanco(const QString& texto)
{
    switch (ClassificaErroBanco(texto)) {
    case 1:
        Mostra(LinhasRestricao("MSG72", texto));
        break;
    case 2:
        Mostra(LinhasRestricao("MSG73", texto));
        break;
    case 3:
        // Needs no break: the call always throws, so case 4 is not entered. Direct callers of
        // TrataErroBanco must expect that AbortoSilencioso.
        TrataViolacaoChaveEstrangeira(texto);
    case 4:
        Mostra(LinhasRestricao("MSG74", texto));
        break;
    case 5:
        Mostra(LinhasRestricao("MSG75", texto));
        break;
    case 6:
        Mostra(Texto("MSG71"));
        break;
    case 7:
        Mostra(Texto("MSG76") + CR + Texto("MSG77") + u' ' + CR + CR + texto);
        break;
    default:
        Mostra(Texto("MSG81") + CR + texto);
        break;
    }
}

// The database text is left out of the box. The exception passes through TrataErroBanco and is
// swallowed in TrataExcecaoAplicacao when the failure came from there.
void TrataViolacaoChaveEstrangeira(const QString&)
{
    Mostra(Texto("MSG80") + CR + Texto("MSG79"));
    throw AbortoSilencioso();
}

void DefineFonteAcessoBanco(std::function<TAcessoBancoInstalacao()> fonte)
{
    FonteAcessoBanco() = std::move(fonte);
}
