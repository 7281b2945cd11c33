#include "FormDefault.h"

#include "core/dominio/FazendaAtiva.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QWidget>

namespace {
const QWidget* FormularioDo(const QWidget* controle)
{
    return controle ? controle->window() : nullptr;
}
} // namespace

std::unique_ptr<TFormDefault> CarregaFormDefault(const QWidget* form)
{
    if (!form)
        return nullptr;
    Conexao& conexao = ConexaoFazendaAtual();
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDFORMDEFAULT, NOMEFORM, CDFAZENDA FROM FORMDEFAULT "
                       "WHERE UPPER(NOMEFORM) = UPPER(:NOMEFORM) AND CDFAZENDA = :CDFAZENDA "
                       "ORDER BY CDFORMDEFAULT"),
        {{QStringLiteral("NOMEFORM"), form->objectName()}, {QStringLiteral("CDFAZENDA"), CodigoFazendaAtiva()}});
    if (!q.next())
        return nullptr;
    auto resultado = std::make_unique<TFormDefault>();
    resultado->CdFormDefault = q.value(0).toInt();
    resultado->NomeForm = q.value(1).toString();
    resultado->CdFazenda = q.value(2).toInt();

    QSqlQuery campos = conexao.Consulta(
        QStringLiteral("SELECT CDFORMDEFAULTCAMPOS, NOMECAMPO, VALORDEFAULT FROM FORMDEFAULTCAMPOS "
                       "WHERE CDFORMDEFAULT = :CDFORMDEFAULT ORDER BY CDFORMDEFAULTCAMPOS"),
        {{QStringLiteral("CDFORMDEFAULT"), resultado->CdFormDefault}});
    while (campos.next()) {
        auto campo = std::make_unique<TFormDefaultCampos>();
        campo->CdFormDefaultCampos = campos.value(0).toInt();
        campo->NomeCampo = campos.value(1).toString();
        campo->ValorDefaultCampo = campos.value(2).toString();
        resultado->Campos().Add(std::move(campo));
    }
    return resultado;
}

std::unique_ptr<TFormDefaultCampos> RetornaCampoFormDefault(int cdFormDefault, const QString& nomeCampo)
{
    QSqlQuery q = ConexaoFazendaAtual().Consulta(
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

void GravaFormDefault(const QWidget* controle)
{
    const QWidget* form = FormularioDo(controle);
    if (!form || form->objectName().isEmpty() || controle->objectName().isEmpty())
        return;
    Conexao& conexao = ConexaoFazendaAtual();

    std::unique_ptr<TFormDefault> formDefault = CarregaFormDefault(form);
    if (!formDefault) {
        formDefault = std::make_unique<TFormDefault>();
        formDefault->CdFormDefault = RetornaProximoCodigo(conexao, QStringLiteral("GEN_FORMDEFAULT"));
        formDefault->NomeForm = form->objectName();
        formDefault->CdFazenda = CodigoFazendaAtiva();
    }

    std::unique_ptr<TFormDefaultCampos> campo =
        RetornaCampoFormDefault(formDefault->CdFormDefault, controle->objectName());
    if (!campo) {
        campo = std::make_unique<TFormDefaultCampos>();
        campo->CdFormDefaultCampos = RetornaProximoCodigo(conexao, QStringLiteral("GEN_FORMDEFAULTCAMPOS"));
        campo->NomeCampo = controle->objectName();
    }

    if (const auto* caixa = qobject_cast<const QCheckBox*>(controle))
        campo->ValorDefaultCampo = caixa->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (const auto* edit = qobject_cast<const QLineEdit*>(controle))
        campo->ValorDefaultCampo = edit->text();
    else
        campo->ValorDefaultCampo.clear();

    formDefault->Campos().Add(std::move(campo));
    GravaFormDefaultBanco(*formDefault);
}

void GravaFormDefaultBanco(TFormDefault& formDefault)
{
    if (!formDefault.PossuiCampos())
        return;
    Conexao& conexao = ConexaoFazendaAtual();
    try {
        TransacaoGuard transacao(conexao);
        QSqlQuery existe = conexao.Consulta(
            QStringLiteral("SELECT 1 FROM FORMDEFAULT WHERE CDFORMDEFAULT = :CD"),
            {{QStringLiteral("CD"), formDefault.CdFormDefault}});
        if (!existe.next()) {
            conexao.Executa(QStringLiteral("INSERT INTO FORMDEFAULT (CDFORMDEFAULT, NOMEFORM, CDFAZENDA) "
                                           "VALUES (:CDFORMDEFAULT, :NOMEFORM, :CDFAZENDA)"),
                            {{QStringLiteral("CDFORMDEFAULT"), formDefault.CdFormDefault},
                             {QStringLiteral("NOMEFORM"), formDefault.NomeForm},
                             {QStringLiteral("CDFAZENDA"), formDefault.CdFazenda}});
        }
        TListaCamposDefaultForm& campos = formDefault.Campos();
        for (int i = 0; i < campos.Count(); ++i) {
            const TFormDefaultCampos* campo = campos.Item(i);
            QSqlQuery existeCampo = conexao.Consulta(
                QStringLiteral("SELECT 1 FROM FORMDEFAULTCAMPOS WHERE CDFORMDEFAULTCAMPOS = :CD"),
                {{QStringLiteral("CD"), campo->CdFormDefaultCampos}});
            if (existeCampo.next()) {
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
        transacao.Confirma();
    } catch (const ExcecaoSistema& erro) {
        throw ExcecaoSistema(erro.Mensagem());
    }
}

bool ValorDefaultMarcado(const QString& valor)
{
    return valor.trimmed() == QLatin1String("1");
}
