/*
 * Builds a throwaway farm database and gives a test short calls to fill it. The constructor
 * creates the database, writes the reference rows and only then redirects ConexaoFazenda; the
 * destructor puts the previous pointer back. Each seeding helper packs its arguments into a map
 * and ends in Insere, which returns the row's key for the next call to use. A diagnosis is
 * therefore seeded along a chain: Lote, Fase, Linha and Cabecalho, Vinculo, Diagnostico. Limpa
 * empties the chain between cases while the connection stays open.
 */
#pragma once

// A farm database of the current schema for the domain tests, with the rows that the
// seeded rows refer to and helpers that seed batches, phases, cow rows and diagnoses.
//
// Fixed rows: products 1 to 10, people 1 to 20, breed composition 1, bulls 1 to 9
// ("T1" to "T9"), semen batches 3, 44, 45 and 81, management model 12. Keys of seeded
// rows start at 101.

#include "core/db/ConexoesAtuais.h"
#include "core/db/Conexao.h"
#include "BancosTeste.h"
#include "PastaDadosTemporaria.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <memory>

namespace FazendaTeste {

// An open farm database of its own, set as the program's farm connection while it lives.
class Banco {
public:
    Banco()
    {
        m_conexao = BancosTeste::CriaBanco(m_pasta, eibBancoFazenda);
        CriaReferencias();
        // Keeping the earlier pointer lets one Banco live inside another, as long as they are
        // destroyed in the reverse order of creation.
        m_anterior = ConexaoFazenda;
        ConexaoFazenda = m_conexao.get();
    }
    // The body runs before the members are destroyed, so the global pointer has left m_conexao by
    // the time that connection goes.
    ~Banco() { ConexaoFazenda = m_anterior; }

    Conexao& C() { return *m_conexao; }

    // Inserts one row; the column names are the test's own.
    int Insere(const QString& tabela, const QString& chave, QVariantMap valores)
    {
        // A key given by the caller is kept and does not move the counter, so an explicit key
        // above 100 can meet a generated one later in the same table.
        if (!valores.contains(chave))
            valores.insert(chave, ++m_ultimaChave);
        QStringList colunas, marcadores;
        // One pass fills both lists, so each column lines up with its marker. Estacao() as the
        // first call gives "INSERT INTO ESTACAO (CDESTACAO,NOME) VALUES (:CDESTACAO,:NOME)" with
        // key 101.
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
            colunas.append(it.key());
            marcadores.append(QLatin1Char(':') + it.key());
        }
        m_conexao->Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tabela, colunas.join(QLatin1Char(',')), marcadores.join(QLatin1Char(','))),
                           valores);
        return valores.value(chave).toInt();
    }

    int Estacao(const QString& nome = QStringLiteral("2024/2025"))
    {
        return Insere(QStringLiteral("ESTACAO"), QStringLiteral("CDESTACAO"), {{QStringLiteral("NOME"), nome}});
    }
    int Animal(const QString& numero, int tipo = 1, QVariantMap outros = {})
    {
        // Inserting into a QVariantMap replaces an equal key, so the named arguments win over the
        // same columns in outros.
        outros.insert(QStringLiteral("NUMERO"), numero);
        outros.insert(QStringLiteral("CDTIPOANIMAL"), tipo);
        outros.insert(QStringLiteral("CDFAZENDA"), 1);
        return Insere(QStringLiteral("ANIMAL"), QStringLiteral("CDANIMAL"), outros);
    }
    int Lote(int estacao, const QString& nome = QStringLiteral("Lote"))
    {
        return Insere(QStringLiteral("LOTE"), QStringLiteral("CDLOTE"),
                      {{QStringLiteral("NOME"), nome}, {QStringLiteral("CDESTACAO"), estacao},
                       {QStringLiteral("CDFAZENDA"), 1}});
    }
    // The phase's required columns take defaults: implant product 1 ten days and the
    // removal two days before the insemination date.
    int Fase(int lote, int ordem, const QDate& dtiatf, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTE"), lote);
        outros.insert(QStringLiteral("ORDEM"), ordem);
        outros.insert(QStringLiteral("DTIATF"), dtiatf);
        // The two dates follow dtiatf even when outros changes one of them: for 12 September the
        // implant falls on the 2nd and the removal on the 10th.
        const QVariantMap padroes{{QStringLiteral("QTDEANIMAIS"), 0},
                                  {QStringLiteral("CDCOMPOSICAORACIAL"), 1},
                                  {QStringLiteral("TIPONASCIMENTO"), QStringLiteral("I")},
                                  {QStringLiteral("CDTIPOANIMAL"), 1},
                                  {QStringLiteral("CDSITUACAOANIMAL"), 1},
                                  {QStringLiteral("DTIMPLANTE"), dtiatf.addDays(-10)},
                                  {QStringLiteral("CDPRODUTOIMPLANTE"), 1},
                                  {QStringLiteral("DTRETIRADA"), dtiatf.addDays(-2)}};
        // Only the presence of the key counts, so a null value passed in outros also keeps the
        // default out.
        for (auto it = padroes.constBegin(); it != padroes.constEnd(); ++it)
            if (!outros.contains(it.key()))
                outros.insert(it.key(), it.value());
        return Insere(QStringLiteral("LOTEITEM"), QStringLiteral("CDLOTEITEM"), outros);
    }
    int Linha(int fase, int animal, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTEITEM"), fase);
        // Zero or a negative number seeds a row without an animal, leaving CDANIMAL out of the
        // INSERT unless outros carries it.
        if (animal > 0)
            outros.insert(QStringLiteral("CDANIMAL"), animal);
        return Insere(QStringLiteral("LOTEANIMAL"), QStringLiteral("CDLOTEANIMAL"), outros);
    }
    int Cabecalho(int fase, const QDate& dg1 = {})
    {
        QVariantMap v{{QStringLiteral("CDLOTEITEM"), fase}};
        // Without a date the column is left out of the INSERT altogether, rather than bound to an
        // invalid date.
        if (dg1.isValid())
            v.insert(QStringLiteral("DTDIAGNOSTICODGI"), dg1);
        return Insere(QStringLiteral("LOTEITEMDIAGNOSTICO"), QStringLiteral("CDLOTEITEMDIAGNOSTICO"), v);
    }
    // Ties one cow row to a diagnosis header; the key returned is the vinculo that Diagnostico
    // expects, not the key of the row or of the animal.
    int Vinculo(int cabecalho, int linha)
    {
        return Insere(QStringLiteral("LOTEITEMDIAGNOSTICOANIMAL"), QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL"),
                      {{QStringLiteral("CDLOTEITEMDIAGNOSTICO"), cabecalho}, {QStringLiteral("CDLOTEANIMAL"), linha}});
    }
    int Diagnostico(int vinculo, const QDate& data, int resultado, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL"), vinculo);
        outros.insert(QStringLiteral("DTDIAGNOSTICO"), data);
        outros.insert(QStringLiteral("CDDIAGNOSTICO"), resultado);
        // Unlike the three columns above, the round is only a default: pass NUMERODG in outros for
        // round 2 or 3.
        if (!outros.contains(QStringLiteral("NUMERODG")))
            outros.insert(QStringLiteral("NUMERODG"), 1);
        return Insere(QStringLiteral("DIAGNOSTICOANIMAL"), QStringLiteral("CDDIAGNOSTICOANIMAL"), outros);
    }
    int IaConvencional(int animal, int estacao, const QDate& data, QVariantMap outros = {})
    {
        outros.insert(QStringLiteral("CDANIMAL"), animal);
        outros.insert(QStringLiteral("CDESTACAO"), estacao);
        outros.insert(QStringLiteral("DTIA"), data);
        return Insere(QStringLiteral("IACONVENCIONAL"), QStringLiteral("CDIACONVENCIONAL"), outros);
    }

    // Removes every seeded row, keeping the fixed ones (between the cases of one test).
    void Limpa()
    {
        // The order matters: rows that point at others go first, from the diagnoses up to the
        // batches and animals, and the default season is cleared before the seasons are deleted.
        // The limits spare bulls 1 to 9 and seasons 1 to 3. The key counter is not reset, so later
        // cases go on with higher keys.
        for (const char* comando :
             {"DELETE FROM DIAGNOSTICOANIMAL", "DELETE FROM LOTEITEMDIAGNOSTICOANIMAL", "DELETE FROM LOTEITEMDIAGNOSTICO",
              "DELETE FROM IACONVENCIONAL", "DELETE FROM LOTEANIMAL", "DELETE FROM LOTEITEM", "DELETE FROM LOTE",
              "DELETE FROM ANIMAL WHERE CDANIMAL > 9", "DELETE FROM FORMDEFAULTCAMPOS", "DELETE FROM FORMDEFAULT",
              "DELETE FROM PARAMETRO WHERE CDPARAMETRO <> 1", "UPDATE PARAMETRO SET CDESTACAOPADRAO = NULL",
              "DELETE FROM ESTACAO WHERE CDESTACAO > 3"})
            m_conexao->Executa(QLatin1String(comando));
    }

private:
    void CriaReferencias()
    {
        // Matching on the key renames a product that already exists instead of failing on a
        // duplicate.
        for (int i = 1; i <= 10; ++i)
            m_conexao->Executa(QStringLiteral("UPDATE OR INSERT INTO PRODUTO (CDPRODUTO, NOME) VALUES (:C, :N) "
                                              "MATCHING (CDPRODUTO)"),
                               {{QStringLiteral("C"), i}, {QStringLiteral("N"), QStringLiteral("Produto %1").arg(i)}});
        for (int i = 1; i <= 20; ++i)
            m_conexao->Executa(QStringLiteral("INSERT INTO PESSOA (CDPESSOA, NOME, CDCONTRATANTE) VALUES (:C, :N, 1)"),
                               {{QStringLiteral("C"), i}, {QStringLiteral("N"), QStringLiteral("Pessoa %1").arg(i)}});
        m_conexao->Executa(QStringLiteral("INSERT INTO COMPOSICAORACIAL (CDCOMPOSICAORACIAL, CDFAZENDA, NOME, "
                                          "CDTIPOCOMPOSICAORACIAL) VALUES (1, 1, 'Nelore', 0)"));
        // The bulls must exist before the semen batches below, which all name animal 1. They are
        // of type 6, whereas Animal() defaults to type 1.
        for (int i = 1; i <= 9; ++i)
            m_conexao->Executa(QStringLiteral("INSERT INTO ANIMAL (CDANIMAL, CDFAZENDA, NUMERO, CDTIPOANIMAL) "
                                              "VALUES (:C, 1, :N, 6)"),
                               {{QStringLiteral("C"), i}, {QStringLiteral("N"), QStringLiteral("T%1").arg(i)}});
        for (int partida : {3, 44, 45, 81})
            m_conexao->Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) "
                                              "VALUES (:C, 1, 1, :N)"),
                               {{QStringLiteral("C"), partida}, {QStringLiteral("N"), QStringLiteral("P%1").arg(partida)}});
        m_conexao->Executa(QStringLiteral("INSERT INTO MODELO (CDMODELO, CDFAZENDA, NOME) VALUES (12, 1, 'Modelo')"));
    }

    // Members are destroyed in reverse order, so the folder must stay declared before the
    // connection whose database file it holds.
    PastaDadosTemporaria m_pasta;
    std::unique_ptr<Conexao> m_conexao;
    Conexao* m_anterior = nullptr;
    // Incremented before use, so the first generated key is 101, clear of the fixed keys, the
    // highest of which is 81.
    int m_ultimaChave = 100;
};

} // namespace FazendaTeste
