/*
 * Fills the gaps in the Portuguese texts of the general database. The first overload reads the
 * keys that already have a text; the second stores the texts of TextosProgramaCompletos whose keys
 * are not among them, in one transaction. Both sides compare keys in upper case, so a stored
 * "MSG157" covers "msg157".
 */
#include "TextosPrograma.h"

#include "core/db/Conexao.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/db/TransacaoGuard.h"

#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString TextoDaColuna(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
}

// The keys (upper-cased, as the reader compares them) that have a Portuguese text that
// is not blank.
QSet<QString> ChavesComTextoPortugues(Conexao& conexao)
{
    // Keys whose text is blank are left out, so that they count as missing and get filled.
    QSqlQuery consulta = conexao.Consulta(
        QStringLiteral("SELECT I.IDENTIFICADORTEXTO FROM IDENTIFICADORTRADUCAO I "
                       "JOIN TRADUCAO T ON T.CDIDENTIFICADORTRADUCAO = I.CDIDENTIFICADORTRADUCAO "
                       "WHERE T.LINGUAGEM = 0 AND TRIM(T.TEXTOTRADUZIDO) <> ''"));
    QSet<QString> chaves;
    while (consulta.next())
        chaves.insert(TextoDaColuna(consulta.value(0)).toUpper());
    return chaves;
}

} // namespace

int CarregaTextosProgramaNoBanco(Conexao& conexao)
{
    return CarregaTextosProgramaNoBanco(conexao, ChavesComTextoPortugues(conexao));
}

int CarregaTextosProgramaNoBanco(Conexao& conexao, const QSet<QString>& comTexto)
{
    QList<const TTextoPrograma*> faltando;
    for (const TTextoPrograma& texto : TextosProgramaCompletos())
        if (!comTexto.contains(texto.chave.toUpper()))
            faltando << &texto;
    // Leaves before a transaction is opened, so a complete database is not written to.
    if (faltando.isEmpty())
        return 0;

    TransacaoGuard transacao(conexao);
    for (const TTextoPrograma* texto : faltando)
        conexao.Executa(QStringLiteral("EXECUTE PROCEDURE SP_INSERE_TEXTO_TRADUCAO(:CHAVE, :TEXTO, 0)"),
                        {{QStringLiteral("CHAVE"), texto->chave}, {QStringLiteral("TEXTO"), texto->texto}});
    transacao.Confirma();
    return static_cast<int>(faltando.size());
}
