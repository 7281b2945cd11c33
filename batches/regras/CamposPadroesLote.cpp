/*
 * Reduces the header's name and value pairs to the defaults a cow row should receive, driven by
 * one constant table that pairs each field name with its step. The lookup, the name list and the
 * filter all walk that table from top to bottom, so its order, and not that of the hash, is the
 * order of the results. Only the name list is kept between calls, built on first use.
 */
#include "CamposPadroesLote.h"

namespace {

using M = TEnumTipoManejo;

struct TPadrao {
    const char* nome;
    M manejo;
};

// In the order of the defaults table of the header.
constexpr TPadrao Padroes[] = {
    {"CDREPRODUTOR", M::tmIatf},
    {"CDPARTIDASEMEN", M::tmIatf},
    {"CDTECNICO", M::tmIatf},
    {"CDINSEMINADOR", M::tmIatf},
    {"DESCONGELADORIATF", M::tmIatf},
    {"SUPLEMENTOGORDURAIATF", M::tmIatf},
    {"VACINAREPRODUTIVAIATF", M::tmIatf},
    {"CIO36H", M::tmIatf},
    {"CIO48H", M::tmIatf},
    {"SUPLEMENTOVITAMINICO", M::tmIatf},
    {"SUPLEMENTOP4", M::tmIatf},
    {"USOUGNRH", M::tmIatf},
    {"TEMPERATURARETALIATF", M::tmIatf},
    {"CDCOMPOSICAORACIAL", M::tmNenhum},
    {"CDSITUACAOANIMAL", M::tmNenhum},
    {"CDTIPOANIMAL", M::tmNenhum},
    {"DTULTIMOPARTO", M::tmNenhum},
    {"STATUSIMPLANTERETIRADA", M::tmRetirada},
    {"VACAREFUGO", M::tmNenhum},
    {"TIPONASCIMENTO", M::tmNenhum},
    {"DTNASCIMENTO", M::tmNenhum},
    {"CICLICIDADE", M::tmNenhum},
    {"ESCORE", M::tmNenhum},
    {"OBSERVACAO", M::tmNenhum},
    {"CDPRODUTOIMPLANTE", M::tmImplante},
    {"HRIMPLANTE", M::tmImplante},
    {"RESPONSAVELIMPLANTE", M::tmImplante},
    {"USOIMPLANTE", M::tmImplante},
    {"CDESTROGENIOIMPLANTE", M::tmImplante},
    {"DOSEESTROGENIO", M::tmImplante},
    {"CDPRODUTOLUTEOLISE1", M::tmLuteolise1},
    {"DOSELUTEOLISE1", M::tmLuteolise1},
    {"CDPRODUTOLUTEOLISE2", M::tmLuteolise2},
    {"DOSELUTEOLISE2", M::tmLuteolise2},
    {"CDPRODUTOESTIMULOOVULATORIO", M::tmEOV},
    {"DOSEESTIMULOOVULATORIO", M::tmEOV},
    {"CDPRODUTOESTIMULODES", M::tmEDFF},
    {"DOSEESTIMULODESENVOLVIMENTO", M::tmEDFF},
    {"ECGESTIMULODESENVOLVIMENTO", M::tmEDFF},
    {"RBESTIMULODESENVOLVIMENTO", M::tmEDFF},
    {"HRRETIRADA", M::tmRetirada},
    {"RESPONSAVELRETIRADA", M::tmRetirada},
    {"DTIMPLANTEPRECOCE", M::tmImplantePrecoce},
    {"USOIMPLANTEPRECOCE", M::tmImplantePrecoce},
};

} // namespace

namespace CamposPadroesLote {

TEnumTipoManejo ManejoDoPadrao(const QString& nome)
{
    for (const TPadrao& p : Padroes)
        if (nome == QLatin1String(p.nome))
            return p.manejo;
    // An unknown name gets the same answer as a listed field of the cow's own data, so the result
    // alone does not tell whether the name is in the table.
    return M::tmNenhum;
}

const QStringList& NomesPadroesCabecalho()
{
    static const QStringList nomes = [] {
        QStringList n;
        for (const TPadrao& p : Padroes)
            n << QLatin1String(p.nome);
        return n;
    }();
    return nomes;
}

QStringList RetornaCamposPadroes(const QHash<QString, QString>& valoresCabecalho, TTipoManejoSet manejos)
{
    QStringList linhas;
    for (const TPadrao& p : Padroes) {
        // With only tmIatf in the set, CDTECNICO and ESCORE go on to the value test while
        // HRIMPLANTE is dropped.
        if (p.manejo != M::tmNenhum && !manejos.Contem(p.manejo))
            continue;
        const QString nome = QLatin1String(p.nome);
        const QString valor = valoresCabecalho.value(nome).trimmed();
        if (valor.isEmpty())
            continue;
        // The value is already trimmed: ESCORE with " 3 " gives "ESCORE" and then "ESCORE=3". A
        // "0" is not empty, so an unticked flag is passed on too.
        linhas << nome << nome + QLatin1Char('=') + valor;
    }
    return linhas;
}

} // namespace CamposPadroesLote
