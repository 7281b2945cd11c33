#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TClienteWeb;

// The farms the logged-in user may synchronise, as the web lists them: one element per
// farm under the document element, whose children are read by position (their names are
// not looked at): the farm's code, its name, the owner's code and the owner's name.
class TDocumentoFazendasWeb {
public:
    // Reads the web's XML; no value when it is no XML document.
    static std::optional<TDocumentoFazendasWeb> Le(const QByteArray& xml);

    // The document has no farm element (MSG127).
    bool SemFazendas() const { return m_elementos.isEmpty(); }
    // The texts of the children of each farm element, in document order.
    const QList<QStringList>& Elementos() const { return m_elementos; }

    struct Proprietario {
        int codigo = 0;
        QString nome;
    };
    // One entry per farm element (an owner of several farms comes once per farm), ordered
    // by name; a farm without owner's code and name, or a code that is no integer, ends the
    // list there.
    QList<Proprietario> Proprietarios() const;

    struct Fazenda {
        int codigo = 0;
        QString nome;
    };
    // The farms of the owner (all of them without one), in document order; a farm whose
    // children are missing or whose codes are no integers ends the list there.
    QList<Fazenda> Fazendas(std::optional<int> proprietario) const;

private:
    QList<QStringList> m_elementos;
};

// Asks the web for the farm list (recebeFazendasXML); `aoTerminar` gets the document, or
// no value when the request failed or the answer is no XML.
void RecebeFazendasWeb(TClienteWeb& cliente, std::function<void(std::optional<TDocumentoFazendasWeb>)> aoTerminar);
