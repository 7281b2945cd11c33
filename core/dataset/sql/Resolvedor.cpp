/*
 * Turns a data set's change log into statements and runs them as one unit. Aplica takes the list
 * of changes, has LeTabela fill m_colunas and m_chaves, and pairs fields with columns before it
 * opens the transaction or savepoint, so an unknown table or a missing key is reported before
 * anything is written. Merging the log is the last step, after the guard is confirmed; a failure
 * before that leaves the changes ready to be applied again.
 */
#include "Resolvedor.h"

#include "core/dataset/ConjuntoDados.h"
#include "DescricaoTabela.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"


namespace {

const QString PontoSalvamento = QStringLiteral("SP_APLICA_ALTERACOES");

} // namespace

Resolvedor::Resolvedor(Conexao& conexao, const QString& tabela, TQueryDataSet::LocalizacaoAtualizacao localizacao)
    : m_conexao(conexao), m_tabela(tabela.toUpper()), m_localizacao(localizacao)
{
}

void Resolvedor::LeTabela()
{
    if (!IdentificadorValido(m_tabela))
        throw ExcecaoSistema(QStringLiteral("Invalid table name: %1").arg(m_tabela));
    const std::shared_ptr<const TDadosTabela> descricao = DescricaoTabela(m_conexao, m_tabela);
    // Cleared first, so that a second Aplica on the same object does not add to the columns of the
    // first.
    m_colunas.clear();
    m_chaves.clear();
    for (const auto& coluna : descricao->Campos())
        m_colunas << coluna->Nome;
    for (const TCampoTabela* chave : descricao->Chaves())
        m_chaves << chave->Nome;
    // An unknown table yields a description without columns, not an error, so it is caught here.
    if (m_colunas.isEmpty())
        throw ExcecaoSistema(QStringLiteral("Table %1 not found").arg(m_tabela));
}

void Resolvedor::Executa(Conexao::ComandosPreparados& comandos, const ComandoGerado& comando, bool exigeLinha)
{
    // Kept before running, so that UltimoComando also gives the statement that failed.
    m_ultimoComando = comando.texto;
    if (exigeLinha)
        ExecutaExigindoLinha(comandos, comando);
    else
        comandos.Executa(comando.texto, comando.parametros);
}

void Resolvedor::Aplica(ConjuntoDados& conjunto)
{
    if (!conjunto.Ativo())
        return;
    // Without this the row being edited would be missing from the changes read next.
    if (conjunto.EmEdicao())
        conjunto.Posta();
    const std::vector<ConjuntoDados::Alteracao> alteracoes = conjunto.Alteracoes();
    if (alteracoes.empty())
        return;
    LeTabela();

    std::vector<ColunaEscrita> escritas;
    for (int i = 0; i < conjunto.QuantidadeCampos(); ++i) {
        const Campo& campo = conjunto.CampoEm(i);
        if (campo.Natureza() != NaturezaCampo::Dados)
            continue;
        // A field known to come from another table is passed over even if its name matches: the
        // NOME of a joined table must not be written here. When the origin is empty, the name
        // alone decides.
        if (!campo.TabelaOrigem().isEmpty() && campo.TabelaOrigem().compare(m_tabela, Qt::CaseInsensitive) != 0)
            continue;
        // Any case matches, but the table's own spelling is kept, because the statements quote the
        // names and quoted names are case-sensitive.
        const auto coluna = std::find_if(m_colunas.cbegin(), m_colunas.cend(), [&](const QString& c) {
            return c.compare(campo.Nome(), Qt::CaseInsensitive) == 0;
        });
        if (coluna != m_colunas.cend())
            escritas.push_back({*coluna, &campo});
    }

    std::vector<ColunaEscrita> localizacao;
    if (m_localizacao == TQueryDataSet::LocalizacaoAtualizacao::PorChave) {
        if (m_chaves.isEmpty())
            throw ExcecaoSistema(QStringLiteral("Table %1 has no primary key").arg(m_tabela));
        for (const QString& chave : m_chaves) {
            // An exact comparison is enough, as both names come from the table's description. A
            // key without a field stops the work, since the remaining keys could match other rows.
            const auto it = std::find_if(escritas.begin(), escritas.end(),
                                         [&](const ColunaEscrita& c) { return c.coluna == chave; });
            if (it == escritas.end())
                throw ExcecaoSistema(QStringLiteral("Key field %1 not found in the data set").arg(chave));
            localizacao.push_back(*it);
        }
    } else {
        // Blob and Memo columns are still written, but take no part in finding the row.
        for (const ColunaEscrita& c : escritas)
            if (c.campo->Tipo() != TipoDado::Blob && c.campo->Tipo() != TipoDado::Memo)
                localizacao.push_back(c);
    }

    TransacaoGuard guarda(m_conexao);
    // When the caller's transaction is already running, its earlier work must survive a failure
    // here, so undoing goes back only to the savepoint.
    const bool usaPontoSalvamento = !guarda.Iniciou();
    // Set before the try: if it cannot be made, there is nothing to roll back to.
    if (usaPontoSalvamento)
        m_conexao.ExecutaDireto(QStringLiteral("SAVEPOINT ") + PontoSalvamento);
    try {
        // Rows with the same columns null run the same statement: it is prepared once.
        Conexao::ComandosPreparados comandos(m_conexao);
        const MontadorComando montador(m_tabela);
        auto antigos = [&] {
            std::vector<MontadorComando::Coluna> valores;
            for (const ColunaEscrita& c : localizacao)
                valores.push_back({c.coluna, c.campo->ValorAntigo()});
            return valores;
        };
        for (const ConjuntoDados::Alteracao& alteracao : alteracoes) {
            // The Campo pointers name no row; while escopo lives they read this change's record,
            // for antigos as well.
            ConjuntoDados::EscopoRegistro escopo(conjunto, alteracao.registro);
            switch (alteracao.status) {
            case StatusAtualizacao::Inserido: {
                std::vector<MontadorComando::Coluna> valores;
                // Nulls are left out, so the database gives such a column its default, or null
                // when it has none.
                for (const ColunaEscrita& c : escritas)
                    if (QVariant valor = c.campo->Valor(); !valor.isNull())
                        valores.push_back({c.coluna, std::move(valor)});
                if (valores.empty())
                    throw ExcecaoSistema(QStringLiteral("A new row of %1 has no value").arg(m_tabela));
                Executa(comandos, montador.Insert(valores), false);
                break;
            }
            case StatusAtualizacao::Modificado: {
                std::vector<MontadorComando::Coluna> valores;
                // With key ID 5 and NOME changed from Ana to Bia, only NOME differs: SET "NOME" =
                // :P1 WHERE "ID" = :P2, with Bia and 5.
                for (const ColunaEscrita& c : escritas)
                    if (QVariant valor = c.campo->Valor(); valor != c.campo->ValorAntigo())
                        valores.push_back({c.coluna, std::move(valor)});
                // Happens when the values are back to the old ones or only an unwritten field
                // changed; an UPDATE with an empty SET is not valid SQL.
                if (valores.empty())
                    break;
                Executa(comandos, montador.Update(valores, antigos()), true);
                break;
            }
            case StatusAtualizacao::Excluido:
                Executa(comandos, montador.Delete(antigos()), true);
                break;
            case StatusAtualizacao::Inalterado:
                break;
            }
        }
        if (usaPontoSalvamento)
            m_conexao.ExecutaDireto(QStringLiteral("RELEASE SAVEPOINT ") + PontoSalvamento);
        guarda.Confirma();
    } catch (...) {
        // A transaction begun by the guard is left for the guard to undo. EmTransacao is asked
        // because the failure may have ended the transaction, and the savepoint with it.
        if (usaPontoSalvamento && m_conexao.EmTransacao()) {
            try {
                m_conexao.ExecutaDireto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PontoSalvamento);
                // Rolling back to a savepoint keeps the savepoint itself, so it is released
                // separately.
                m_conexao.ExecutaDireto(QStringLiteral("RELEASE SAVEPOINT ") + PontoSalvamento);
            } catch (const ErroBanco&) {
                // the failure being raised is what the caller must see
            }
        }
        throw;
    }
    conjunto.ConfirmaAlteracoes();
}
