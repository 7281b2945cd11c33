#include "FuncoesDominio.h"

#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/ConexoesAtuais.h"
#include "FazendaAtiva.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/FuncoesBanco.h"

#include <QSqlQuery>
#include <cmath>

namespace {

constexpr qint64 MsPorDia = 86400000;
const qint64 DiaZeroJuliano = QDate(1899, 12, 30).toJulianDay();

// Milliseconds since 30/12/1899 00:00 as a wall-clock count (no time zone).
qint64 MsDesdeDiaZero(const QDateTime& data)
{
    if (!data.isValid())
        return 0;
    const qint64 dias = data.date().toJulianDay() - DiaZeroJuliano;
    return dias * MsPorDia + data.time().msecsSinceStartOfDay();
}

QDateTime ComoDataHora(const QDate& data)
{
    return data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
}

void ExigeIdentificador(const QString& nome)
{
    if (!IdentificadorValido(nome))
        throw ExcecaoSistema(QStringLiteral("Invalid identifier: %1").arg(nome));
}

} // namespace

int DiferencaDias(const QDateTime& a, const QDateTime& b)
{
    // Integer division truncates toward zero, as the whole-days rule asks.
    return static_cast<int>((MsDesdeDiaZero(a) - MsDesdeDiaZero(b)) / MsPorDia);
}

int DiferencaDias(const QDate& a, const QDate& b)
{
    return DiferencaDias(ComoDataHora(a), ComoDataHora(b));
}

int DiferencaDiasInversa(const QDateTime& a, const QDateTime& b)
{
    return -DiferencaDias(a, b);
}

int DiferencaDiasInversa(const QDate& a, const QDate& b)
{
    return -DiferencaDias(a, b);
}

int DiferencaDiasAbsoluta(const QDateTime& a, const QDateTime& b)
{
    return std::abs(DiferencaDias(a, b));
}

int DiferencaDiasAbsoluta(const QDate& a, const QDate& b)
{
    return std::abs(DiferencaDias(a, b));
}

QString FormataData(const QString& formato, const QDateTime& data)
{
    return FormatoBR::DataHora(data, formato);
}

QString FormataData(const QString& formato, const QDate& data)
{
    return FormatoBR::Data(data, formato);
}

QString FormataDataHora(const QString& formato, const QDateTime& data)
{
    return FormataData(formato, data);
}

QString RetornaSimNao(int codigo)
{
    switch (codigo) {
    case 0:
        return QStringLiteral("S");
    case 1:
        return QStringLiteral("N");
    case 2:
        return QStringLiteral("NI");
    default:
        return QString();
    }
}

int RetornaCodigoSimNao(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == QLatin1String("S"))
        return 0;
    if (t == QLatin1String("N"))
        return 1;
    if (t == QLatin1String("NI"))
        return 2;
    return -1;
}

bool ValidaEscore(double escore)
{
    if (escore > 5) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG163")),
                                           {QStringLiteral("Escore"), FormatoBR::Numero(5.0, QStringLiteral("#0.00"))}));
        return false;
    }
    // The score has two decimals: check the steps of 0.25 on whole hundredths, so that
    // binary fractions (3.3 / 0.25 = 13.2000000001) do not decide.
    const qint64 centesimos = std::llround(escore * 100.0);
    if (centesimos % 25 != 0 || std::fabs(escore * 100.0 - static_cast<double>(centesimos)) > 1e-6) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG186")));
        return false;
    }
    return true;
}

int RetornaMaiorCodigo(Conexao& conexao, const QString& tabela, const QString& coluna, const QString& condicao,
                       const QVariantMap& parametros)
{
    ExigeIdentificador(tabela);
    ExigeIdentificador(coluna);
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(coluna, tabela);
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    QSqlQuery q = conexao.Consulta(sql, parametros);
    if (!q.next() || q.value(0).isNull())
        return 0;
    return q.value(0).toInt();
}

int RetornaEstacaoPadrao(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDESTACAOPADRAO FROM PARAMETRO WHERE CDFAZENDA = :CDFAZENDA"),
        {{QStringLiteral("CDFAZENDA"), CodigoFazendaAtiva()}});
    return q.next() ? q.value(0).toInt() : 0;
}

QVariant RetornaValorParametro(Conexao& conexao, const QString& coluna)
{
    const QString nome = coluna.trimmed().toUpper();
    if (!IdentificadorValido(nome))
        return QVariant();
    QSqlQuery existe = conexao.Consulta(
        QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                       "WHERE RDB$RELATION_NAME = 'PARAMETRO' AND TRIM(RDB$FIELD_NAME) = :NOME"),
        {{QStringLiteral("NOME"), nome}});
    if (!existe.next())
        return QVariant();
    return ConsultaValor(conexao, QStringLiteral("PARAMETRO"), nome);
}

bool PartidaSemenEmUso(Conexao& conexao, int cdPartidaSemen)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE "
                       "EXISTS (SELECT 1 FROM LOTEITEM WHERE CDPARTIDASEMENIATF = :P) OR "
                       "EXISTS (SELECT 1 FROM LOTEANIMAL WHERE CDPARTIDASEMENIATF = :P) OR "
                       "EXISTS (SELECT 1 FROM IACONVENCIONAL WHERE CDPARTIDASEMEN = :P)"),
        {{QStringLiteral("P"), cdPartidaSemen}});
    return q.next();
}

QString RetornaNomeMes(int mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12)
        return QString();
    return RetornaMensagem(QString::fromUtf8(nomes[mes - 1]));
}

QString RetornaCaracteresDecimais()
{
    // The program's number format has the decimal comma (FormatoBR).
    return QStringLiteral("0123456789") + FormatoBR::Numero(0.5).at(1);
}
