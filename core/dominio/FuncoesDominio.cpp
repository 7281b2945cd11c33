/*
 * Small conversions and checks shared by the domain. The yes/no functions are inverses over the
 * codes 0 to 2, month names are translated through the message table, and ValidaEscore shows its
 * own message before it answers false, so callers need not show another.
 */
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
    // -1 lies outside the codes that RetornaSimNao knows, which turns it into an empty text.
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
    // The second test catches scores that rounding would hide: 3.30 gives 330 and fails on the
    // remainder, while 3.251 rounds to 325 and fails because 325.1 is 0.1 away.
    if (centesimos % 25 != 0 || std::fabs(escore * 100.0 - static_cast<double>(centesimos)) > 1e-6) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG186")));
        return false;
    }
    return true;
}

QString RetornaNomeMes(int mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12)
        return QString();
    // The Portuguese name serves as the message key. It is decoded as UTF-8 because of the "ç" in
    // "Março".
    return RetornaMensagem(QString::fromUtf8(nomes[mes - 1]));
}

// Takes the separator from a formatted 0.5, which must have one digit before it for at(1) to find
// it.
QString RetornaCaracteresDecimais()
{
    // The program's number format has the decimal comma (FormatoBR).
    return QStringLiteral("0123456789") + FormatoBR::Numero(0.5).at(1);
}
