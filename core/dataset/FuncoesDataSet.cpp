/*
 * Creates, prepares, saves and releases query data sets for callers that work through free
 * functions. A caller creates one on a connection, sets its command text, has the missing
 * parameters added, opens it and later hands it back to be closed. Saving reports a failed post or
 * write as false instead of letting the exception out, so its result must be tested. Functions
 * that accept a plain ConjuntoDados reach the connection by dynamic_cast, so other kinds of data
 * set have nowhere to be written.
 */
#include "FuncoesDataSet.h"

#include "AvisosConjuntoDados.h"
#include "ConjuntoDados.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QDebug>

std::unique_ptr<TQueryDataSet> CriaQueryDataSet(Conexao& conexao)
{
    return std::make_unique<TQueryDataSet>(&conexao);
}

void LiberaQueryDataSet(std::unique_ptr<TQueryDataSet>& conjunto)
{
    if (!conjunto)
        return;
    conjunto->Fecha();
    conjunto.reset();
}

void CriaParametrosDataSet(TQueryDataSet& conjunto)
{
    // A parameter already present keeps its value, so values may be set before or after this runs.
    for (const QString& nome : CriaParametros(conjunto.ComandoTexto()))
        if (!conjunto.PossuiParametro(nome))
            conjunto.DefineParametro(nome, QVariant());
}

void CriaParametros(TQueryDataSet& conjunto)
{
    CriaParametrosDataSet(conjunto);
}

Conexao* RetornaConexaoDataSet(const ConjuntoDados& conjunto)
{
    const auto* consulta = dynamic_cast<const TQueryDataSet*>(&conjunto);
    return consulta ? consulta->RetornaConexao() : nullptr;
}

bool AplicaAlteracoes(ConjuntoDados& conjunto)
{
    if (!conjunto.Ativo())
        return true;
    try {
        if (conjunto.EmEdicao())
            conjunto.Posta();
    } catch (const std::exception&) {
        return false;
    }
    // Tested before the connection is looked for, so a data set built in code with nothing to
    // write still succeeds.
    if (!conjunto.AlteracoesPendentes())
        return true;
    auto* consulta = dynamic_cast<TQueryDataSet*>(&conjunto);
    if (!consulta || !consulta->RetornaConexao())
        return false;
    try {
        consulta->AplicaAtualizacoes();
        return true;
    } catch (const AbortoSilencioso&) {
        // Neither logged nor shown, unlike the failures handled below.
        return false;
    } catch (const std::exception& falha) {
        qWarning().noquote() << "changes not applied:" << falha.what();
        // The user is told what the database refused (a repeated key, an empty field, a
        // missing reference), in the fields' own names.
        AvisosConjuntoDados::MostraRecusa(&conjunto, falha);
        return false;
    }
}

bool RegistroFoiAlterado(const ConjuntoDados& conjunto)
{
    if (!conjunto.Ativo())
        return false;
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i) {
        const Campo& campo = conjunto.CampoEm(i);
        if (campo.Natureza() != NaturezaCampo::Dados)
            continue;
        const QVariant atual = campo.Valor();
        const QVariant antigo = campo.ValorAntigo();
        // Nullness is compared apart because QVariant equality can take a typed null for that
        // type's default value, which would hide a change from null to 0.
        if (atual.isNull() != antigo.isNull() || atual != antigo)
            return true;
    }
    return false;
}

bool ConfirmaAlteracoesPendentes(const ConjuntoDados& conjunto)
{
    if (conjunto.AlteracoesPendentes() || conjunto.EmEdicao())
        return AvisosConjuntoDados::PerguntaSimNao(QStringLiteral("MSG1"));
    return true;
}

void DesmarcaCamposObrigatorios(ConjuntoDados& conjunto)
{
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i)
        conjunto.CampoEm(i).DefineRequerido(false);
    // Fields made again when the data set reopens take the NOT NULL mark of their
    // columns; with the check off the data set does not enforce it either.
    conjunto.DefineChecaRequeridos(false);
}
