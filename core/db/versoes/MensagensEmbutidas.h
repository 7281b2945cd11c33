#pragma once

// The built-in message texts that the schema versions store in the general database
// (through SP_INSERE_TEXTO_TRADUCAO, language 0).
//
// `texto` is UTF-8. Where the stored text holds a real line break, `texto` holds "\r\n":
// the version writes the literal over several list lines and the statement splitter joins
// them again with CR LF. "#13" marks stay as they are. No text holds a ';'.

#include <QString>
#include <span>

struct TMensagemEmbutida {
    const char* chave; // as stored ("msg157", "MSG225")
    int versao;        // the version that stores it
    const char* texto;
};

// Texts stored by versions 1 to 16 (MensagensVersoes01a16.cpp).
std::span<const TMensagemEmbutida> MensagensVersoes01a16();
// Texts stored by versions 17 to 40 (MensagensVersoes17a40.cpp).
std::span<const TMensagemEmbutida> MensagensVersoes17a40();

// Adds to the version the storing of every text whose version field is `versao`, in the
// order of the texts file: a version lists no key by hand.
class TVersao;
void AdicionaMensagensDaVersao(TVersao& v, int versao);

// The text of `chave` (exact key), or nullptr when there is none.
const TMensagemEmbutida* ProcuraMensagemEmbutida(const QString& chave);
