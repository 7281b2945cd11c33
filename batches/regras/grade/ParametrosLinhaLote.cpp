#include "ParametrosLinhaLote.h"

#include "batches/regras/grade/DadosLoteAnimal.h"

using C = TEnumCampoIatf;

namespace ParametrosLinhaLote {

// The "NOME=valor" lines of a defaults list (bare "NOME" lines carry nothing).
QHash<QString, QString> LePadroes(const QStringList& linhas)
{
    QHash<QString, QString> padroes;
    for (const QString& linha : linhas) {
        const int i = linha.indexOf(QLatin1Char('='));
        if (i > 0 && i + 1 < linha.size())
            padroes.insert(linha.left(i).toUpper(), linha.mid(i + 1));
    }
    return padroes;
}

// Of the columns of a whole row, those of the cells that differ from their values when the
// row was last loaded or saved. The order goes along when a column of the row is written;
// the number when a column of the animal is, or the category, which the writer spreads over
// the cow's rows of the season by her number.
TArrayOfParametroGravacao SoCelulasAlteradas(const TArrayOfParametroGravacao& todos, const TDadoIatf& linha)
{
    const TParametroGravacao* ordem = nullptr;
    const TParametroGravacao* numero = nullptr;
    TArrayOfParametroGravacao alterados;
    bool daLinha = false, doAnimal = false;
    for (const TParametroGravacao& p : todos) {
        const TReferenciaCampoIATF* ref = ReferenciaPorNomeCampo(p.NomeParametro);
        if (!ref || p.NomeTabela != ref->NomeTabela) {
            if (p.NomeParametro == QLatin1String("ORDEM") && p.NomeTabela == QLatin1String("LOTEANIMAL"))
                ordem = &p;
            else
                alterados.append(p);   // not a cell: written as before
            continue;
        }
        if (ref->Campo == C::NumeroAnimal) {
            numero = &p;
            continue;
        }
        if (!linha.Alterado(ref->Campo))
            continue;
        alterados.append(p);
        if (ref->NomeTabela == QLatin1String("ANIMAL") || ref->Campo == C::Categoria)
            doAnimal = true;
        if (ref->NomeTabela == QLatin1String("LOTEANIMAL"))
            daLinha = true;
    }
    if (daLinha && ordem)
        alterados.prepend(*ordem);
    if (doAnimal && numero)
        alterados.append(*numero);
    return alterados;
}

} // namespace ParametrosLinhaLote
