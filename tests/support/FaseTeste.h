#pragma once

// A phase with cows for the screens that act on ticked cow rows: products of every kind,
// people of every role, bulls with semen batches, and a phase whose steps all have dates.

#include "support/FazendaTeste.h"
#include "core/db/ListaChaves.h"

#include <QDate>

namespace FaseTeste {

struct Fase {
    int estacao = 0;
    int lote = 0;
    int fase = 0;
    TListaChaves linhas;    // the cow rows, in the order of the cows
    QList<int> animais;     // the cows ("M1", "M2", ...)
};

// Product 1 and 2 implants, 3 estrogen, 4 and 5 luteolysis, 6 follicular development,
// 7 ovulation stimulus; people 1-4 implant, 5-8 removal, 9-12 inseminators, 13-16
// technicians. Bull 1 has batches 3, 44 and 45 (active), bull 2 batch 81 (active).
inline void PreparaCadastros(FazendaTeste::Banco& banco)
{
    Conexao& c = banco.C();
    c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 0, ESTROGENIO = 0, LUTEOLISE = 0, DESENVFOLICULAR = 0, "
                             "ESTIMULOOVULATORIO = 0"));
    c.Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
    c.Executa(QStringLiteral("UPDATE PRODUTO SET ESTROGENIO = 1 WHERE CDPRODUTO = 3"));
    c.Executa(QStringLiteral("UPDATE PRODUTO SET LUTEOLISE = 1 WHERE CDPRODUTO IN (4, 5)"));
    c.Executa(QStringLiteral("UPDATE PRODUTO SET DESENVFOLICULAR = 1 WHERE CDPRODUTO = 6"));
    c.Executa(QStringLiteral("UPDATE PRODUTO SET ESTIMULOOVULATORIO = 1 WHERE CDPRODUTO = 7"));
    c.Executa(QStringLiteral("DELETE FROM PESSOAPERFIL"));
    for (int p = 1; p <= 16; ++p)
        c.Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (:K, :P, :F)"),
                  {{QStringLiteral("K"), p}, {QStringLiteral("P"), p}, {QStringLiteral("F"), 2 + (p - 1) / 4}});
    c.Executa(QStringLiteral("UPDATE PARTIDASEMEN SET ATIVA = 1"));
    c.Executa(QStringLiteral("UPDATE PARTIDASEMEN SET CDANIMAL = 2 WHERE CDPARTIDASEMEN = 81"));
}

// A phase whose every step has a date and a product, with `vacas` cows ("M1" ...), each with
// the implant recorded when `comImplante`.
inline Fase CriaFase(FazendaTeste::Banco& banco, int vacas, bool comImplante = true)
{
    Fase f;
    const QDate iatf(2024, 11, 20);
    f.estacao = banco.Estacao();
    f.lote = banco.Lote(f.estacao, QStringLiteral("Lote Aroeira"));
    f.fase = banco.Fase(f.lote, 1, iatf,
                        {{QStringLiteral("DTLUTEOLISE1"), iatf.addDays(-8)},
                         {QStringLiteral("CDPRODUTOLUTEOLISE1"), 4},
                         {QStringLiteral("DOSELUTEOLISE1"), 2.5},
                         {QStringLiteral("DTLUTEOLISE2"), iatf.addDays(-3)},
                         {QStringLiteral("CDPRODUTOLUTEOLISE2"), 5},
                         {QStringLiteral("DTESTIMULODESENVOLVIMENTO"), iatf.addDays(-2)},
                         {QStringLiteral("CDPRODUTOESTIMULODES"), 6},
                         {QStringLiteral("DTESTIMULOOVULATORIO"), iatf.addDays(-1)},
                         {QStringLiteral("CDPRODUTOESTIMULOOVULATORIO"), 7},
                         {QStringLiteral("CDESTROGENIOIMPLANTE"), 3},
                         {QStringLiteral("DOSEESTROGENIO"), 1.5},
                         {QStringLiteral("HRIMPLANTE"), QStringLiteral("07:30")},
                         {QStringLiteral("CDRESPONSAVELIMPLANTE"), 2},
                         {QStringLiteral("USOIMPLANTE"), QStringLiteral("2")},
                         {QStringLiteral("CDREPRODUTORIATF"), 1},
                         {QStringLiteral("CDPARTIDASEMENIATF"), 44},
                         {QStringLiteral("CDINSEMINADORIATF"), 9},
                         {QStringLiteral("CDTECNICOIATF"), 13}});
    for (int i = 1; i <= vacas; ++i) {
        const int animal = banco.Animal(QStringLiteral("M%1").arg(i));
        QVariantMap outros{{QStringLiteral("CDTIPOANIMAL"), 1}, {QStringLiteral("CDSITUACAOANIMAL"), 1}};
        if (comImplante)
            outros.insert(QStringLiteral("CDPRODUTOIMPLANTE"), 1);
        f.animais.append(animal);
        f.linhas.append(banco.Linha(f.fase, animal, outros));
    }
    return f;
}

// Makes the database refuse every change of the row that sets `coluna` to a value (a
// BEFORE UPDATE trigger raising an exception), the way a faulty row is refused.
inline void RecusaLinha(FazendaTeste::Banco& banco, qint64 cdLoteAnimal, const QString& condicao)
{
    Conexao& c = banco.C();
    c.ExecutaDireto(QStringLiteral("CREATE OR ALTER EXCEPTION E_LINHA_RECUSADA 'Linha recusada pelo banco'"));
    c.ExecutaDireto(QStringLiteral("CREATE OR ALTER TRIGGER TESTE_RECUSA_LINHA FOR LOTEANIMAL BEFORE UPDATE AS "
                                   "BEGIN IF (NEW.CDLOTEANIMAL = %1 AND (%2)) THEN EXCEPTION E_LINHA_RECUSADA; END")
                        .arg(cdLoteAnimal)
                        .arg(condicao));
}

// Another user holding the row: an update of it in a transaction left open on the test's
// connection, so that a screen's write on a connection of its own waits for it until the
// test undoes it (Desfaz).
inline void OcupaLinha(FazendaTeste::Banco& banco, qint64 cdLoteAnimal)
{
    Conexao& c = banco.C();
    c.IniciaTransacao();
    c.Executa(QStringLiteral("UPDATE LOTEANIMAL SET OBSERVACAO = 'ocupada' WHERE CDLOTEANIMAL = :C"),
              {{QStringLiteral("C"), cdLoteAnimal}});
}

inline void AceitaLinhas(FazendaTeste::Banco& banco)
{
    banco.C().ExecutaDireto(QStringLiteral("DROP TRIGGER TESTE_RECUSA_LINHA"));
}

} // namespace FaseTeste
