#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the program is an exception of this family; the application-wide
// failure handler turns it into a translated message.
class ExcecaoSistema : public std::runtime_error {
public:
    explicit ExcecaoSistema(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString& Mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A failure whose text is written for the user (what failed and what to do about it):
// the failure handler shows it as it stands.
class ErroParaUsuario : public ExcecaoSistema {
public:
    explicit ErroParaUsuario(const QString& mensagem) : ExcecaoSistema(mensagem) {}
};

// Cancels the operation under way without showing anything.
class AbortoSilencioso : public ExcecaoSistema {
public:
    AbortoSilencioso() : ExcecaoSistema(QStringLiteral("Operation aborted")) {}
};

// A text that could not be read as the value it should hold (a date, a number).
// A date failure says "is not a valid date" in its text. `campo` names, as the user sees
// it, the field the text was typed into (empty when not known).
class ErroConversao : public ExcecaoSistema {
public:
    explicit ErroConversao(const QString& mensagem, const QString& campo = {})
        : ExcecaoSistema(mensagem), m_campo(campo)
    {
    }
    const QString& Campo() const { return m_campo; }

private:
    QString m_campo;
};

// A file that could not be read, written, created or removed.
class ErroArquivo : public ExcecaoSistema {
public:
    explicit ErroArquivo(const QString& mensagem) : ExcecaoSistema(mensagem) {}
};

// A failure reported by the database engine. `TextoBanco()` is the engine's own text
// (what the failure handler classifies); `TextoDriver()` is Qt's part of the message.
class ErroBanco : public ExcecaoSistema {
public:
    ErroBanco(const QString& textoBanco, const QString& textoDriver = {},
              const QString& comando = {}, const QString& codigoNativo = {})
        : ExcecaoSistema(textoBanco.isEmpty() ? textoDriver : textoBanco),
          m_textoBanco(textoBanco), m_textoDriver(textoDriver),
          m_comando(comando), m_codigoNativo(codigoNativo) {}

    const QString& TextoBanco() const { return m_textoBanco; }
    const QString& TextoDriver() const { return m_textoDriver; }
    const QString& Comando() const { return m_comando; }
    const QString& CodigoNativo() const { return m_codigoNativo; }

private:
    QString m_textoBanco;
    QString m_textoDriver;
    QString m_comando;
    QString m_codigoNativo;
};
