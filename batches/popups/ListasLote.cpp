#include "ListasLote.h"

#include "core/db/FuncoesBanco.h"
#include "gui/controls/FuncoesCombo.h"

#include <QComboBox>

QString ComandoProdutos(const QString& colunaTipo)
{
    Q_ASSERT(IdentificadorValido(colunaTipo));
    return QStringLiteral("SELECT CDPRODUTO, NOME AS NOME, NOME || COALESCE((SELECT RESULT FROM "
                          "SP_RETORNA_PRINCIPIOSATIVOS(CDPRODUTO)), '') AS NOMEEXPLICACAO FROM PRODUTO "
                          "WHERE %1 = 1 ORDER BY 3")
        .arg(colunaTipo);
}

QString ComandoPessoasPerfil(int perfil)
{
    return QStringLiteral("SELECT CDPESSOA, NOME FROM PESSOA WHERE CDPESSOA IN "
                          "(SELECT CDPESSOA FROM PESSOAPERFIL WHERE CDPERFIL = %1) ORDER BY 2")
        .arg(perfil);
}

QString ComandoReprodutores()
{
    return QStringLiteral("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = 6 ORDER BY NUMERO");
}

QString ComandoPartidasReprodutor(qint64 cdReprodutor)
{
    return QStringLiteral("SELECT P.CDPARTIDASEMEN, P.NOME FROM PARTIDASEMEN P WHERE P.CDANIMAL = %1 "
                          "AND P.ATIVA = 1 ORDER BY P.NOME")
        .arg(cdReprodutor);
}

void PreencheProdutos(QComboBox& combo, Conexao& conexao, const QString& colunaTipo)
{
    combo.clear();
    PreencheComboSQL(combo, conexao, ComandoProdutos(colunaTipo), QStringLiteral("CDPRODUTO"),
                     QStringLiteral("NOMEEXPLICACAO"));
    combo.setCurrentIndex(-1);
}

void PreenchePessoasPerfil(QComboBox& combo, Conexao& conexao, int perfil)
{
    combo.clear();
    PreencheComboSQL(combo, conexao, ComandoPessoasPerfil(perfil), QStringLiteral("CDPESSOA"), QStringLiteral("NOME"));
    combo.setCurrentIndex(-1);
}

void PreencheReprodutores(QComboBox& combo, Conexao& conexao)
{
    combo.clear();
    PreencheComboSQL(combo, conexao, ComandoReprodutores(), QStringLiteral("CDANIMAL"), QStringLiteral("NUMERO"));
    combo.setCurrentIndex(-1);
}

void PreenchePartidasReprodutor(QComboBox& combo, Conexao& conexao, qint64 cdReprodutor)
{
    combo.clear();
    if (cdReprodutor > 0)
        PreencheComboSQL(combo, conexao, ComandoPartidasReprodutor(cdReprodutor), QStringLiteral("CDPARTIDASEMEN"),
                         QStringLiteral("NOME"));
    combo.setCurrentIndex(-1);
}

qint64 ChaveSelecionada(const QComboBox& combo)
{
    return RetornaChaveCombo(combo).toLongLong();
}
