#include "RecusaGravacao.h"

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QRegularExpression>

namespace RecusaGravacao {

namespace {

// The quoted names of `Problematic key value is ("A" = 1, "B" = 'x')`.
QStringList ColunasDoValorProblematico(const QString& texto)
{
    static const QRegularExpression trecho(QStringLiteral(R"re(Problematic key value is \((.*)\))re"));
    static const QRegularExpression coluna(QStringLiteral(R"re("([^"]+)"\s*=)re"));
    QStringList colunas;
    const QRegularExpressionMatch achado = trecho.match(texto);
    if (!achado.hasMatch())
        return colunas;
    auto it = coluna.globalMatch(achado.captured(1));
    while (it.hasNext())
        colunas << it.next().captured(1);
    return colunas;
}

} // namespace

TRecusa Classifica(const QString& texto)
{
    TRecusa recusa;
    if (texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"))
        || texto.contains(QLatin1String("attempt to store duplicate value"))) {
        recusa.Tipo = TTipo::Repetido;
        recusa.Colunas = ColunasDoValorProblematico(texto);
    } else if (texto.contains(QLatin1String("violation of FOREIGN KEY"))
               && texto.contains(QLatin1String("reference target does not exist"))) {
        recusa.Tipo = TTipo::SemDestino;
        recusa.Colunas = ColunasDoValorProblematico(texto);
    } else if (texto.contains(QLatin1String("validation error for column"))
               && texto.contains(QLatin1String("*** null ***"))) {
        static const QRegularExpression coluna(
            QStringLiteral(R"re(validation error for column (?:"[^"]+"\.)?"([^"]+)\")re"));
        const QRegularExpressionMatch achado = coluna.match(texto);
        if (achado.hasMatch()) {
            recusa.Tipo = TTipo::Faltando;
            recusa.Colunas << achado.captured(1);
        }
    }
    if (recusa.Tipo != TTipo::Outra && recusa.Colunas.isEmpty())
        recusa.Tipo = TTipo::Outra;
    return recusa;
}

QString RotuloColuna(const ConjuntoDados* conjunto, const QString& coluna)
{
    const Campo* campo = conjunto ? conjunto->ProcuraCampo(coluna) : nullptr;
    if (campo && campo->Rotulo().compare(coluna, Qt::CaseInsensitive) != 0 && !campo->Rotulo().trimmed().isEmpty())
        return campo->Rotulo().trimmed();
    if (coluna.startsWith(QLatin1String("CD"), Qt::CaseInsensitive))
        return QStringLiteral("Código");
    return coluna;
}

void Avisa(const ConjuntoDados* conjunto, const std::exception& falha)
{
    const auto* banco = dynamic_cast<const ErroBanco*>(&falha);
    const TRecusa recusa = Classifica(banco ? banco->TextoBanco() + u' ' + banco->TextoDriver()
                                            : QString::fromUtf8(falha.what()));
    // The fields the user knows by a label come first; a bare key column (a reference the
    // screen chose, a key the program took) is named only when nothing else is.
    QStringList rotulos;
    QStringList chaves;
    for (const QString& coluna : recusa.Colunas) {
        const QString rotulo = RotuloColuna(conjunto, coluna);
        const Campo* campo = conjunto ? conjunto->ProcuraCampo(coluna) : nullptr;
        const bool rotulado = campo && campo->Rotulo().compare(coluna, Qt::CaseInsensitive) != 0;
        QStringList& lista = rotulado || !coluna.startsWith(QLatin1String("CD"), Qt::CaseInsensitive) ? rotulos : chaves;
        if (!lista.contains(rotulo))
            lista << rotulo;
    }
    if (rotulos.isEmpty())
        rotulos = chaves;
    switch (recusa.Tipo) {
    case TTipo::Repetido:
        AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG44"), {rotulos.join(QStringLiteral(", "))});
        break;
    case TTipo::Faltando:
        AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG12"), {rotulos.join(QStringLiteral(", "))});
        break;
    case TTipo::SemDestino:
        AvisosConjuntoDados::MostraAviso(QStringLiteral("MSG167"), {rotulos.join(QStringLiteral(", "))});
        break;
    case TTipo::Outra:
        AvisosConjuntoDados::TrataFalha(falha);
        break;
    }
}

} // namespace RecusaGravacao
