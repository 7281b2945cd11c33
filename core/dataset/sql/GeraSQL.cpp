/*
 * Runs one kind of change for a list of data sets. The three public functions differ only in the
 * Operacao they pass to Gera, which chooses by it the status filter, the statement and whether a
 * row must be hit. Gera matches the table's description to the fields of a cloned cursor and then
 * walks that cursor; the Campo pointers gathered beforehand give the values of whichever row it
 * stands on. Nothing is undone here when a statement throws, so that falls to the caller's
 * transaction.
 */
#include "GeraSQL.h"

#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

namespace {

// A value as the statements write it: a date-time loses its time of day.
QVariant ValorParametro(const Campo& campo, bool antigo)
{
    const QVariant valor = antigo ? campo.ValorAntigo() : campo.Valor();
    // The empty QVariant still counts as null, so a null key value becomes IS NULL in the WHERE.
    if (valor.isNull())
        return {};
    if (campo.Tipo() == TipoDado::DataHora)
        return valor.toDateTime().date();
    return valor;
}

enum class Operacao { Exclusao, Insercao, Atualizacao };

QList<ComandoGerado> Gera(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos, Operacao operacao)
{
    QList<ComandoGerado> feitos;
    // Rows with the same columns null run the same statement: it is prepared once.
    Conexao::ComandosPreparados comandos(conexao);
    for (TQueryDataSet* conjunto : conjuntos) {
        if (!conjunto || !conjunto->Ativo())
            continue;
        // Must come before the clone and its filter, so that the row being edited is already in
        // the change log.
        if (conjunto->EmEdicao())
            conjunto->Posta();
        const QString tabela = ExtraiTabelaDoSQL(conjunto->ComandoTexto());
        const std::shared_ptr<const TDadosTabela> dados = DescricaoTabela(conexao, tabela);

        // A cursor of its own: the data set's position, filter and index stay as they are.
        const std::unique_ptr<ConjuntoDados> cursor = conjunto->ClonaCursor();
        switch (operacao) {
        case Operacao::Exclusao:
            cursor->DefineFiltroStatus(StatusAtualizacao::Excluido);
            break;
        case Operacao::Insercao:
            cursor->DefineFiltroStatus(StatusAtualizacao::Inserido);
            break;
        case Operacao::Atualizacao:
            cursor->DefineFiltroStatus(StatusAtualizacao::Modificado);
            break;
        }
        if (cursor->Vazio())
            continue;
        // Tested only after the empty cursor was passed over: a table without a key is refused
        // just when it has rows to change or delete. An INSERT seeks no row and needs no key.
        if (operacao != Operacao::Insercao && dados->Chaves().empty())
            throw ExcecaoSistema(QStringLiteral("Table %1 has no primary key").arg(tabela));

        std::vector<std::pair<QString, const Campo*>> colunas;
        // Columns keep the table's order. One that the data set lacks, or holds as a calculated or
        // lookup field, stays out of the statement.
        for (const auto& coluna : dados->Campos()) {
            const Campo* campo = cursor->ProcuraCampo(coluna->Nome);
            if (campo && campo->Natureza() == NaturezaCampo::Dados)
                colunas.emplace_back(coluna->Nome, campo);
        }
        std::vector<std::pair<QString, const Campo*>> chaves;
        // Unlike the columns above, no key is passed over: a WHERE without part of the key could
        // reach other rows.
        for (const TCampoTabela* chave : dados->Chaves())
            chaves.emplace_back(chave->Nome, &cursor->CampoPorNome(chave->Nome));

        const MontadorComando montador(tabela);
        for (cursor->Primeiro(); !cursor->Eof(); cursor->Proximo()) {
            // Called anew for each row, since the fields give the current row's values. Coluna
            // holds its name by reference, so lista must outlive the result; colunas and chaves
            // do.
            auto valores = [](const std::vector<std::pair<QString, const Campo*>>& lista, bool antigos) {
                std::vector<MontadorComando::Coluna> escritas;
                escritas.reserve(lista.size());
                for (const auto& [nome, campo] : lista)
                    escritas.push_back({nome, ValorParametro(*campo, antigos)});
                return escritas;
            };
            ComandoGerado comando;
            switch (operacao) {
            case Operacao::Exclusao:
                comando = montador.Delete(valores(chaves, true));
                ExecutaExigindoLinha(comandos, comando);
                break;
            case Operacao::Insercao:
                comando = montador.Insert(valores(colunas, false));
                comandos.Executa(comando.texto, comando.parametros);
                break;
            case Operacao::Atualizacao:
                // Sets all the gathered columns, changed or not. Seeking by old values lets a key
                // itself change: with ID as the only column, going from 5 to 8, SET gets 8 as :P1
                // and WHERE gets 5 as :P2.
                comando = montador.Update(valores(colunas, false), valores(chaves, true));
                ExecutaExigindoLinha(comandos, comando);
                break;
            }
            feitos << comando;
        }
    }
    return feitos;
}

} // namespace

QList<ComandoGerado> GeraSQLDelete(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos)
{
    return Gera(conexao, conjuntos, Operacao::Exclusao);
}

QList<ComandoGerado> GeraSQLInsert(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos)
{
    return Gera(conexao, conjuntos, Operacao::Insercao);
}

QList<ComandoGerado> GeraSQLUpdate(Conexao& conexao, const QList<TQueryDataSet*>& conjuntos)
{
    return Gera(conexao, conjuntos, Operacao::Atualizacao);
}
