/*
 * Decides which default values a new cow row receives. EtapaDaChave ties each step key to its step
 * through a fixed table, and Filtra drops empty values and those whose step is not ticked. A key
 * missing from the table counts as the cow's own data and passes whatever is ticked, so a new step
 * key has to be added there too.
 */
#include "PadroesInclusao.h"

#include <QMap>

namespace PadroesInclusao {

TEnumTipoManejo EtapaDaChave(const QString& chave)
{
    using M = TEnumTipoManejo;
    // Built once, on the first call. The keys are kept in upper case because the lookup
    // upper-cases what it is given.
    static const QHash<QString, M> etapas = [] {
        QHash<QString, M> h;
        auto poe = [&h](M m, std::initializer_list<const char*> chaves) {
            for (const char* c : chaves)
                h.insert(QLatin1String(c), m);
        };
        poe(M::tmImplante, {"CDPRODUTOIMPLANTE", "CDESTROGENIOIMPLANTE", "DOSEESTROGENIO", "HRIMPLANTE",
                            "RESPONSAVELIMPLANTE", "USOIMPLANTE"});
        poe(M::tmLuteolise1, {"CDPRODUTOLUTEOLISE1", "DOSELUTEOLISE1"});
        poe(M::tmLuteolise2, {"CDPRODUTOLUTEOLISE2", "DOSELUTEOLISE2"});
        poe(M::tmEDFF, {"CDPRODUTOESTIMULODES", "DOSEESTIMULODESENVOLVIMENTO", "ECGESTIMULODESENVOLVIMENTO",
                        "RBESTIMULODESENVOLVIMENTO"});
        poe(M::tmEOV, {"CDPRODUTOESTIMULOOVULATORIO", "DOSEESTIMULOOVULATORIO"});
        poe(M::tmRetirada, {"HRRETIRADA", "RESPONSAVELRETIRADA", "STATUSIMPLANTERETIRADA"});
        poe(M::tmIatf, {"HRIATF", "CDREPRODUTOR", "CDPARTIDASEMEN", "CDINSEMINADOR", "CDTECNICO", "DESCONGELADORIATF",
                        "SUPLEMENTOGORDURAIATF", "SUPLEMENTOVITAMINICO", "SUPLEMENTOP4", "VACINAREPRODUTIVAIATF",
                        "TEMPERATURARETALIATF", "CIO36H", "CIO48H", "USOUGNRH"});
        poe(M::tmImplantePrecoce, {"DTIMPLANTEPRECOCE", "USOIMPLANTEPRECOCE"});
        return h;
    }();
    return etapas.value(chave.toUpper(), M::tmNenhum);
}

QStringList Filtra(const QHash<QString, QString>& valores, TTipoManejoSet manejos)
{
    QMap<QString, QString> ordenados;  // a fixed order, for readers of the list
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        const TEnumTipoManejo etapa = EtapaDaChave(it.key());
        // With only tmIatf ticked, HRIATF passes, HRIMPLANTE is dropped and a key outside the
        // table passes. Keys that differ only in case end up as one line.
        if (etapa == TEnumTipoManejo::tmNenhum || manejos.Contem(etapa))
            ordenados.insert(it.key().toUpper(), it.value());
    }
    QStringList linhas;
    for (auto it = ordenados.cbegin(); it != ordenados.cend(); ++it)
        linhas << it.key() + QLatin1Char('=') + it.value();
    return linhas;
}

} // namespace PadroesInclusao
