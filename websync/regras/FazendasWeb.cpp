/*
 * Asks the web for the farm list and keeps it as rows of texts, one per farm element. Le checks
 * only that the XML is well formed; Proprietarios and Fazendas turn codes into numbers when
 * called, so a bad code does not reject the document but ends the list being built.
 */
#include "FazendasWeb.h"

#include "TClienteWeb.h"
#include "core/inicio/UrlsServico.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace {
std::optional<int> Inteiro(const QStringList& filhos, int posicao)
{
    if (posicao >= filhos.size())
        return std::nullopt;
    // Surrounding blanks are allowed: " 12 " gives 12, while "12a" and an empty text give no
    // value.
    bool ok = false;
    const int valor = filhos.at(posicao).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(valor) : std::nullopt;
}
} // namespace

std::optional<TDocumentoFazendasWeb> TDocumentoFazendasWeb::Le(const QByteArray& xml)
{
    TDocumentoFazendasWeb documento;
    QXmlStreamReader leitor(xml);
    // Depth 1 is the document element, 2 a farm, 3 one of its fields. Blanks between fields arrive
    // at depth 2 and are ignored.
    int profundidade = 0;
    bool temRaiz = false;
    QStringList filhos;
    QString texto;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            ++profundidade;
            if (profundidade == 1)
                temRaiz = true;
            else if (profundidade == 2)
                filhos.clear();
            texto.clear();
            break;
        case QXmlStreamReader::Characters:
            // The reader may deliver one text in several pieces, so they are joined.
            if (profundidade == 3)
                texto += leitor.text();
            break;
        case QXmlStreamReader::EndElement:
            // An empty field is added too, as an empty text; skipping it would shift the positions
            // of those after it.
            if (profundidade == 3)
                filhos << texto;
            else if (profundidade == 2)
                documento.m_elementos << filhos;
            --profundidade;
            break;
        default:
            break;
        }
    }
    // An error at the end, such as a cut-off document, discards the farms already read.
    if (leitor.hasError() || !temRaiz)
        return std::nullopt;
    return documento;
}

QList<TDocumentoFazendasWeb::Proprietario> TDocumentoFazendasWeb::Proprietarios() const
{
    QList<Proprietario> lista;
    for (const QStringList& filhos : m_elementos) {
        const std::optional<int> codigo = Inteiro(filhos, 2);
        if (!codigo || filhos.size() < 4)
            break;
        lista.append({*codigo, filhos.at(3).left(100)});
    }
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Proprietario& a, const Proprietario& b) { return a.nome.localeAwareCompare(b.nome) < 0; });
    return lista;
}

QList<TDocumentoFazendasWeb::Fazenda> TDocumentoFazendasWeb::Fazendas(std::optional<int> proprietario) const
{
    QList<Fazenda> lista;
    for (const QStringList& filhos : m_elementos) {
        if (proprietario) {
            const std::optional<int> dono = Inteiro(filhos, 2);
            if (!dono)
                break;
            // Another owner's farm is passed over without ending the list: with owners 7, 9, 7 and
            // a filter of 7, the first and third remain.
            if (*dono != *proprietario)
                continue;
        }
        const std::optional<int> codigo = Inteiro(filhos, 0);
        if (!codigo || filhos.size() < 2)
            break;
        lista.append({*codigo, filhos.at(1)});
    }
    return lista;
}

void RecebeFazendasWeb(TClienteWeb& cliente, std::function<void(std::optional<TDocumentoFazendasWeb>)> aoTerminar)
{
    cliente.Get(UrlsServico().UrlRecebeFazendasXML, QByteArrayLiteral("text/xml"),
                [aoTerminar = std::move(aoTerminar)](const TRespostaWeb& resposta) {
                    if (!resposta.Respondeu) {
                        aoTerminar(std::nullopt);
                        return;
                    }
                    aoTerminar(TDocumentoFazendasWeb::Le(resposta.Corpo));
                });
}
