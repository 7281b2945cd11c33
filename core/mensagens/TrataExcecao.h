#pragma once

#include <QString>
#include <exception>
#include <functional>

// The application-wide failure handler: every failure that no code catches ends here
// (TAplicacao::notify) and is shown as a translated message in the error box. It never
// throws: when a text cannot be looked up (the general database gone) it shows the key
// and the failure's own text. A silent abort shows nothing.
void TrataExcecaoAplicacao(const std::exception& falha) noexcept;
// The same for the failure being handled inside a catch block, of any type.
void TrataExcecaoAtual() noexcept;

// The class of a database error text: 1 validation error, 2 duplicate primary or unique
// key, 3 foreign key, 4 record not found or changed, 5 key violation, 6 unavailable
// database, 7 input/output error, 0 anything else.
int ClassificaErroBanco(const QString& texto);
// Shows the message of a database error text by its class.
void TrataErroBanco(const QString& texto);
// Shows the message of a reference still in use and ends with AbortoSilencioso, so that
// nothing else is shown for that failure.
[[noreturn]] void TrataViolacaoChaveEstrangeira(const QString& texto);

// What a refused database user is told to check: the server ("" for the embedded engine),
// the user and the settings file, never the password. The installation settings give the
// source (core/inicio); without one the refusal names none of them.
struct TAcessoBancoInstalacao {
    QString servidor;
    QString usuario;
    QString arquivo;
};
void DefineFonteAcessoBanco(std::function<TAcessoBancoInstalacao()> fonte);
