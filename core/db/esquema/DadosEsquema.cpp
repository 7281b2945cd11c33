/*
 * Reads three data files from the compiled-in resource, checks them and keeps the parsed rows
 * until the program ends. Each public function holds a static that is filled on its first call, so
 * later calls only return a span over the same rows. The catalogue and message rows carry bare
 * char pointers and therefore need a list beside them that owns the bytes. A missing or malformed
 * file throws ExcecaoSistema out of that first call; the static then stays unbuilt and the next
 * call tries again.
 */
#include "DadosEsquema.h"

#include "core/db/Excecoes.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <vector>

// Resources of a static library must be registered by hand, outside any namespace.
static void RegistraRecursosDadosEsquema()
{
    Q_INIT_RESOURCE(esquema_dados);
}

namespace {

QByteArray LeRecurso(const QString& nome)
{
    // The comma expression registers the resource on the first call only, and before the open
    // below, which could not find the file otherwise.
    static const bool registrado = (RegistraRecursosDadosEsquema(), true);
    Q_UNUSED(registrado);
    QFile arquivo(QStringLiteral(":/esquema_dados/") + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ExcecaoSistema(QStringLiteral("The schema data file %1 is missing").arg(nome));
    return arquivo.readAll();
}

int Inteiro(const QByteArray& campo, const char* arquivo)
{
    bool ok = false;
    const int valor = campo.toInt(&ok);
    // toInt also gives 0 for text that is no number, so only `ok` tells a real 0 from a malformed
    // column.
    if (!ok)
        throw ExcecaoSistema(QStringLiteral("Malformed number in %1").arg(QLatin1String(arquivo)));
    return valor;
}

// The texts live in `textos`, which is filled completely before the rows point into it,
// so that the pointers of the rows stay valid.
struct Catalogo {
    QList<QByteArray> textos;
    std::vector<TCampoCatalogo> campos;

    Catalogo()
    {
        const QList<QByteArray> linhas = LeRecurso(QStringLiteral("catalogo_campos.tsv")).split('\n');
        QList<QList<QByteArray>> registros;
        for (qsizetype i = 1; i < linhas.size(); ++i) { // the first line names the columns
            if (linhas.at(i).isEmpty())
                continue;
            const QList<QByteArray> colunas = linhas.at(i).split('\t');
            if (colunas.size() != 8)
                throw ExcecaoSistema(QStringLiteral("Malformed line %1 in catalogo_campos.tsv").arg(i + 1));
            registros << colunas;
            // Two texts go in per kept row, name then caption, so row i owns entries 2i and 2i+1:
            // row 3 uses 6 and 7. A skipped blank line adds to neither list, which keeps the two
            // in step.
            textos << colunas.at(4) << colunas.at(5);
        }
        campos.reserve(registros.size());
        for (qsizetype i = 0; i < registros.size(); ++i) {
            const QList<QByteArray>& c = registros.at(i);
            const char* arquivo = "catalogo_campos.tsv";
            campos.push_back(TCampoCatalogo{Inteiro(c.at(0), arquivo), Inteiro(c.at(1), arquivo),
                                            Inteiro(c.at(2), arquivo), Inteiro(c.at(3), arquivo),
                                            textos.at(2 * i).constData(), textos.at(2 * i + 1).constData(),
                                            Inteiro(c.at(6), arquivo), Inteiro(c.at(7), arquivo)});
        }
    }
};

// Filled in two passes like Catalogo: first the texts, key before text, with the version numbers
// alongside in `versoes`, then the rows that point into them. A member absent from an entry comes
// out as an empty text or as version 0.
struct Mensagens {
    QList<QByteArray> textos;
    std::vector<TMensagemEmbutida> mensagens;

    Mensagens()
    {
        QJsonParseError erro;
        const QJsonDocument documento =
            QJsonDocument::fromJson(LeRecurso(QStringLiteral("textos_mensagens.json")), &erro);
        if (erro.error != QJsonParseError::NoError || !documento.isArray())
            throw ExcecaoSistema(QStringLiteral("Malformed textos_mensagens.json: %1").arg(erro.errorString()));
        const QJsonArray lista = documento.array();
        QList<int> versoes;
        for (const QJsonValue& valor : lista) {
            const QJsonObject objeto = valor.toObject();
            textos << objeto.value(QStringLiteral("chave")).toString().toUtf8()
                   << objeto.value(QStringLiteral("texto")).toString().toUtf8();
            versoes << objeto.value(QStringLiteral("versao")).toInt();
        }
        mensagens.reserve(versoes.size());
        for (qsizetype i = 0; i < versoes.size(); ++i)
            mensagens.push_back(TMensagemEmbutida{textos.at(2 * i).constData(), versoes.at(i),
                                                  textos.at(2 * i + 1).constData()});
    }
};

// These rows own their QStrings, so no separate store of texts is needed here.
std::vector<TTextoPrograma> LeTextosPrograma()
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(LeRecurso(QStringLiteral("textos_programa.json")), &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isArray())
        throw ExcecaoSistema(QStringLiteral("Malformed textos_programa.json: %1").arg(erro.errorString()));
    std::vector<TTextoPrograma> textos;
    const QJsonArray lista = documento.array();
    textos.reserve(lista.size());
    for (const QJsonValue& valor : lista) {
        const QJsonObject objeto = valor.toObject();
        TTextoPrograma texto{objeto.value(QStringLiteral("chave")).toString(),
                             objeto.value(QStringLiteral("texto")).toString()};
        // Blanks around a text do not count as content, yet the texts are stored untrimmed. One
        // bad entry rejects the whole file.
        if (texto.chave.trimmed().isEmpty() || texto.texto.trimmed().isEmpty())
            throw ExcecaoSistema(QStringLiteral("Malformed textos_programa.json: an entry without key or text"));
        textos.push_back(std::move(texto));
    }
    return textos;
}

} // namespace

std::span<const TCampoCatalogo> CatalogoCamposCompleto()
{
    static const Catalogo catalogo;
    return catalogo.campos;
}

std::span<const TMensagemEmbutida> MensagensEmbutidasCompletas()
{
    static const Mensagens mensagens;
    return mensagens.mensagens;
}

std::span<const TTextoPrograma> TextosProgramaCompletos()
{
    static const std::vector<TTextoPrograma> textos = LeTextosPrograma();
    return textos;
}
