/*
 * Keeps one process-wide table from protocol step to column names, and offers small helpers for
 * save parameters and step sets. CarregaCamposPorManejo fills the table through
 * CriaListaCamposManejo and AdicionaCampoManejo, and CamposDoManejo reads it. It has to run first,
 * because a look-up in the empty table throws.
 */
#include "CamposPorManejo.h"

#include "core/db/Excecoes.h"

namespace {
// The map is built on the first call, so no other static object can reach it before it exists.
TMapaCamposPorManejo& Mapa()
{
    static TMapaCamposPorManejo mapa;
    return mapa;
}
} // namespace

const TMapaCamposPorManejo& MapaCamposPorManejo()
{
    return Mapa();
}

// The reference points into the map, so a later reload or insertion can leave it dangling.
const QStringList& CamposDoManejo(TEnumTipoManejo manejo)
{
    const auto it = Mapa().constFind(manejo);
    if (it == Mapa().constEnd())
        throw ExcecaoSistema(QStringLiteral("No cow-row columns for step %1.").arg(static_cast<int>(manejo)));
    return it.value();
}

void CriaListaCamposManejo(TEnumTipoManejo manejo)
{
    Mapa().insert(manejo, QStringList());
}

void AdicionaCampoManejo(const QString& coluna, TEnumTipoManejo manejo)
{
    if (!Mapa().contains(manejo))
        CriaListaCamposManejo(manejo);
    // The column goes to the end without a duplicate check; adding it twice lists it twice.
    Mapa()[manejo].append(coluna);
}

void CarregaCamposPorManejo()
{
    using M = TEnumTipoManejo;
    Mapa().clear();
    const struct {
        M manejo;
        // Ten slots is the longest row, tmIatf; unfilled slots in shorter rows are null and the
        // loop below skips them. An eleventh column needs a larger array.
        const char* colunas[10];
    } tabela[] = {
        {M::tmImplante, {"CDPRODUTOIMPLANTE", "HRIMPLANTE", "CDRESPONSAVELIMPLANTE", "USOIMPLANTE",
                         "CDESTROGENIOIMPLANTE", "DOSEESTROGENIO"}},
        {M::tmLuteolise1, {"DOSELUTEOLISE1", "CDPRODUTOLUTEOLISE1"}},
        {M::tmLuteolise2, {"DOSELUTEOLISE2", "CDPRODUTOLUTEOLISE2"}},
        {M::tmEDFF, {"CDPRODUTOESTIMULODES", "DOSEESTIMULODESENVOLVIMENTO", "ECGESTIMULODESENVOLVIMENTO",
                     "RBESTIMULODESENVOLVIMENTO"}},
        {M::tmEOV, {"CDPRODUTOESTIMULOOVULATORIO", "DOSEESTIMULOOVULATORIO"}},
        {M::tmRetirada, {"CDRESPONSAVELRETIRADA", "STATUSIMPLANTERETIRADA", "HRRETIRADA"}},
        {M::tmIatf, {"CDREPRODUTORIATF", "CDPARTIDASEMENIATF", "CDTECNICOIATF", "CDINSEMINADORIATF",
                     "DESCONGELADORIATF", "SUPLEMENTOGORDURAIATF", "VACINAREPRODUTIVAIATF", "SUPLEMENTOVITAMINICO",
                     "SUPLEMENTOP4", "TEMPERATURARETALIATF"}},
    };
    for (const auto& linha : tabela) {
        CriaListaCamposManejo(linha.manejo);
        for (const char* coluna : linha.colunas)
            if (coluna)
                AdicionaCampoManejo(QLatin1String(coluna), linha.manejo);
    }
}

void CriaParametroGravacao(const QString& nomeParametro, const QString& valorParametro, const QString& nomeTabela,
                           QMetaType::Type tipoParametro, TArrayOfParametroGravacao& parametros)
{
    TParametroGravacao p;
    p.NomeParametro = nomeParametro;
    p.ValorParametro = valorParametro;
    p.NomeTabela = nomeTabela;
    p.TipoParametro = tipoParametro;
    parametros.append(p);
}

int QuantidadeManejos(TTipoManejoSet manejos)
{
    return manejos.Quantidade();
}
