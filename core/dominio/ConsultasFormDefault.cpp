/*
 * Loads and saves the remembered control values of a screen as one FORMDEFAULT row with its
 * FORMDEFAULTCAMPOS entries. Carrega builds the whole object in two queries, the second keyed by
 * what the first found, while Campo fetches a single entry when the caller already holds the
 * screen key. Grava goes the other way and decides between insert and update by looking up each
 * key. It generates no keys, so those in the object must be set before it is called.
 */
#include "ConsultasFormDefault.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"

#include <QSqlQuery>

namespace ConsultasFormDefault {

std::unique_ptr<TFormDefault> Carrega(Conexao& conexao, const QString& nomeForm, int cdFazenda)
{
    // With several rows for the same name and farm, the lowest key wins, because only the first
    // row of this ordering is read.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDFORMDEFAULT, NOMEFORM, CDFAZENDA FROM FORMDEFAULT "
                       "WHERE UPPER(NOMEFORM) = UPPER(:NOMEFORM) AND CDFAZENDA = :CDFAZENDA "
                       "ORDER BY CDFORMDEFAULT"),
        {{QStringLiteral("NOMEFORM"), nomeForm}, {QStringLiteral("CDFAZENDA"), cdFazenda}});
    if (!q.next())
        return nullptr;
    auto resultado = std::make_unique<TFormDefault>();
    resultado->CdFormDefault = q.value(0).toInt();
    resultado->NomeForm = q.value(1).toString();
    resultado->CdFazenda = q.value(2).toInt();

    // Runs even when the screen has no entries; the result is then a screen object with an empty
    // list, not null.
    QSqlQuery campos = conexao.Consulta(
        QStringLiteral("SELECT CDFORMDEFAULTCAMPOS, NOMECAMPO, VALORDEFAULT FROM FORMDEFAULTCAMPOS "
                       "WHERE CDFORMDEFAULT = :CDFORMDEFAULT ORDER BY CDFORMDEFAULTCAMPOS"),
        {{QStringLiteral("CDFORMDEFAULT"), resultado->CdFormDefault}});
    while (campos.next()) {
        auto campo = std::make_unique<TFormDefaultCampos>();
        campo->CdFormDefaultCampos = campos.value(0).toInt();
        campo->NomeCampo = campos.value(1).toString();
        campo->ValorDefaultCampo = campos.value(2).toString();
        // The list takes over the entry here, so campo must not be used after the move.
        resultado->Campos().Add(std::move(campo));
    }
    return resultado;
}

std::unique_ptr<TFormDefaultCampos> Campo(Conexao& conexao, int cdFormDefault, const QString& nomeCampo)
{
    // Duplicates of a control name resolve to the lowest key, as for the screen row in Carrega.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDFORMDEFAULTCAMPOS, NOMECAMPO, VALORDEFAULT FROM FORMDEFAULTCAMPOS "
                       "WHERE CDFORMDEFAULT = :CDFORMDEFAULT AND UPPER(NOMECAMPO) = UPPER(:NOMECAMPO) "
                       "ORDER BY CDFORMDEFAULTCAMPOS"),
        {{QStringLiteral("CDFORMDEFAULT"), cdFormDefault}, {QStringLiteral("NOMECAMPO"), nomeCampo}});
    if (!q.next())
        return nullptr;
    auto campo = std::make_unique<TFormDefaultCampos>();
    campo->CdFormDefaultCampos = q.value(0).toInt();
    campo->NomeCampo = q.value(1).toString();
    campo->ValorDefaultCampo = q.value(2).toString();
    return campo;
}

void Grava(Conexao& conexao, TFormDefault& formDefault)
{
    if (!formDefault.PossuiCampos())
        return;
    try {
        // The guard lives inside the try block, so it is destroyed before the handler below runs,
        // and the error is rethrown only after its clean-up.
        TransacaoGuard transacao(conexao);
        QSqlQuery existe = conexao.Consulta(
            QStringLiteral("SELECT 1 FROM FORMDEFAULT WHERE CDFORMDEFAULT = :CD"),
            {{QStringLiteral("CD"), formDefault.CdFormDefault}});
        // An existing screen row is left as it is: a changed NomeForm or CdFazenda in the object
        // is not written.
        if (!existe.next()) {
            conexao.Executa(QStringLiteral("INSERT INTO FORMDEFAULT (CDFORMDEFAULT, NOMEFORM, CDFAZENDA) "
                                           "VALUES (:CDFORMDEFAULT, :NOMEFORM, :CDFAZENDA)"),
                            {{QStringLiteral("CDFORMDEFAULT"), formDefault.CdFormDefault},
                             {QStringLiteral("NOMEFORM"), formDefault.NomeForm},
                             {QStringLiteral("CDFAZENDA"), formDefault.CdFazenda}});
        }
        // Only entries present in the list are touched. One that was taken out of the object keeps
        // its row in the table, since nothing here deletes.
        TListaCamposDefaultForm& campos = formDefault.Campos();
        for (int i = 0; i < campos.Count(); ++i) {
            const TFormDefaultCampos* campo = campos.Item(i);
            QSqlQuery existeCampo = conexao.Consulta(
                QStringLiteral("SELECT 1 FROM FORMDEFAULTCAMPOS WHERE CDFORMDEFAULTCAMPOS = :CD"),
                {{QStringLiteral("CD"), campo->CdFormDefaultCampos}});
            if (existeCampo.next()) {
                // Only the value is updated; the stored control name and owning screen stay as
                // first inserted.
                conexao.Executa(QStringLiteral("UPDATE FORMDEFAULTCAMPOS SET VALORDEFAULT = :VALORDEFAULT "
                                               "WHERE CDFORMDEFAULTCAMPOS = :CDFORMDEFAULTCAMPOS"),
                                {{QStringLiteral("VALORDEFAULT"), campo->ValorDefaultCampo},
                                 {QStringLiteral("CDFORMDEFAULTCAMPOS"), campo->CdFormDefaultCampos}});
            } else {
                conexao.Executa(
                    QStringLiteral("INSERT INTO FORMDEFAULTCAMPOS (CDFORMDEFAULT, CDFORMDEFAULTCAMPOS, NOMECAMPO, "
                                   "VALORDEFAULT) VALUES (:CDFORMDEFAULT, :CDFORMDEFAULTCAMPOS, :NOMECAMPO, "
                                   ":VALORDEFAULT)"),
                    {{QStringLiteral("CDFORMDEFAULT"), formDefault.CdFormDefault},
                     {QStringLiteral("CDFORMDEFAULTCAMPOS"), campo->CdFormDefaultCampos},
                     {QStringLiteral("NOMECAMPO"), campo->NomeCampo},
                     {QStringLiteral("VALORDEFAULT"), campo->ValorDefaultCampo}});
            }
        }
        // Must stay after the loop, so that the screen row and its entries are confirmed together.
        transacao.Confirma();
    } catch (const ExcecaoSistema& erro) {
        // Builds a new exception from the message alone, so a more specific type derived from
        // ExcecaoSistema does not reach the caller. Exceptions of unrelated types skip this
        // handler and pass through unchanged.
        throw ExcecaoSistema(erro.Mensagem());
    }
}

} // namespace ConsultasFormDefault
