/*
 * Converts the protocol dates between text, QDate and day counts: dates give the Dia+ and Dia- of
 * each step, offsets give dates back, and the farm's limits judge the gaps between pairs of steps.
 * The date rules work on copies and return the result, so the caller decides what to do with it.
 * TEnumTipoManejo values double as array indexes, which ties the title, column and date arrays to
 * the enum's order. A model read by CarregaModelo becomes, through DiasDoModelo, the offset texts
 * that CalculaDatasPeloModelo takes. Valida has pairs to check only after Carrega or Registra has
 * filled the limits.
 */
#include "DatasProtocolo.h"

#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSqlRecord>

namespace {

using M = TEnumTipoManejo;

QString S(const char* t) { return QString::fromUtf8(t); }

// Blank and unreadable text both come back as nothing, so a caller that must tell them apart tests
// for blank first, as DataValida and CalculaDias do. 31/12/1899 is refused and 01/01/1900 passes.
std::optional<QDate> Le(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    const auto d = FormatoBR::LeData(texto);
    if (!d || *d < QDate(1900, 1, 1))
        return std::nullopt;
    return d;
}

QString Escreve(const QDate& d) { return FormatoBR::Data(d); }

// Negative numbers are accepted. An empty field or text such as "8,5" gives nothing, which the
// date rules treat as no offset, not as zero.
std::optional<int> LeInteiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The settings' column suffix of each pair, in step order.
struct Par {
    M chave;
    M outra;
    const char* sufixo;
};
// Days run from the first step to the second, whatever order the suffix names them in: EOVEEDF
// holds the limits from tmEDFF to tmEOV. A suffix must match its PARAMETRO columns, because
// QSqlRecord answers an unknown name with a null value and the pair would then have no bound.
const Par Pares[] = {
    {M::tmImplante, M::tmLuteolise1, "IMPLANTEELUT1"},   {M::tmImplante, M::tmLuteolise2, "IMPLANTEELUT2"},
    {M::tmImplante, M::tmEDFF, "IMPLANTEEEDF"},          {M::tmImplante, M::tmEOV, "IMPLANTEEEOV"},
    {M::tmImplante, M::tmRetirada, "IMPLANTEERETIRADA"}, {M::tmImplante, M::tmIatf, "IMPLANTEEIATF"},
    {M::tmLuteolise1, M::tmLuteolise2, "LUT1ELUT2"},     {M::tmLuteolise1, M::tmEDFF, "LUT1EEDF"},
    {M::tmLuteolise1, M::tmEOV, "LUT1EEOV"},             {M::tmLuteolise1, M::tmRetirada, "LUT1ERETIRADA"},
    {M::tmLuteolise1, M::tmIatf, "LUT1EIATF"},           {M::tmLuteolise2, M::tmEDFF, "LUT2EEDF"},
    {M::tmLuteolise2, M::tmEOV, "LUT2EEOV"},             {M::tmLuteolise2, M::tmRetirada, "LUT2ERETIRADA"},
    {M::tmLuteolise2, M::tmIatf, "LUT2EIATF"},           {M::tmEDFF, M::tmEOV, "EOVEEDF"},
    {M::tmEDFF, M::tmRetirada, "EDFERETIRADA"},          {M::tmEDFF, M::tmIatf, "EDFEIATF"},
    {M::tmEOV, M::tmRetirada, "EOVERETIRADA"},           {M::tmEOV, M::tmIatf, "EOVEIATF"},
    {M::tmRetirada, M::tmIatf, "RETIRADAEIATF"},         {M::tmIatf, M::tmImplantePrecoce, "IATFXIMPPRECOCE"},
};

} // namespace

namespace DatasProtocolo {

QString TituloData(TEnumTipoManejo etapa)
{
    static const char* const titulos[] = {"Data do implante",
                                          "Data da luteólise 1",
                                          "Data da luteólise 2",
                                          "Data do estímulo de desenvolvimento folicular final",
                                          "Data do estímulo ovulatório",
                                          "Data da retirada",
                                          "Data da IATF",
                                          "Data do implante precoce"};
    // A step outside the eight dated ones gets an empty title instead of an index past the array.
    const int i = int(etapa);
    return i >= 0 && i < QuantidadeDatasProtocolo ? RetornaMensagem(QString::fromUtf8(titulos[i])) : QString();
}

bool DataValida(const QString& texto) { return texto.trimmed().isEmpty() || Le(texto).has_value(); }

TDiasEtapas CalculaDias(const TDatasProtocolo& datas, const TDiasEtapas& anteriores)
{
    // Starting from the previous counts keeps them for a step whose date does not read, and for
    // all steps when the implant or the insemination is missing.
    TDiasEtapas dias = anteriores;
    const auto implante = Le(datas[M::tmImplante]);
    const auto iatf = Le(datas[M::tmIatf]);
    if (!implante || !iatf)
        return dias;
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        const QString& texto = datas.Texto[size_t(i)];
        if (texto.trimmed().isEmpty()) {
            dias.DiaMais[size_t(i)].clear();
            dias.DiaMenos[size_t(i)].clear();
            continue;
        }
        const auto data = Le(texto);
        if (!data)
            continue;
        // With the implant on 01/03, the insemination on 11/03 and a step on 09/03, Dia+ is 8 and
        // Dia- is 2. daysTo is signed, so a step before the implant gets a negative Dia+.
        dias.DiaMais[size_t(i)] = QString::number(implante->daysTo(*data));
        dias.DiaMenos[size_t(i)] = QString::number(data->daysTo(*iatf));
    }
    return dias;
}

TDatasProtocolo CalculaDatasPeloModelo(const TDatasProtocolo& datas, const TDiasEtapas& dias, TEnumTipoManejo editada,
                                       const TModeloManejo* modelo, QString* dtLiberacaoTouro)
{
    TDatasProtocolo r = datas;
    const auto diaMais = [&](M etapa) { return LeInteiro(dias.DiaMais[size_t(etapa)]); };
    std::optional<QDate> implante = Le(r[M::tmImplante]);
    if (editada == M::tmIatf) {
        const auto iatf = Le(r[M::tmIatf]);
        // The model's own offset wins over the one shown. When neither exists, or the insemination
        // does not read, the implant stays put and the middle steps are still recounted from it
        // below.
        std::optional<int> deslocamento = modelo ? modelo->DiaMais[size_t(M::tmIatf)] : std::nullopt;
        if (!deslocamento)
            deslocamento = diaMais(M::tmIatf);
        if (iatf && deslocamento) {
            // An insemination on 20/03 with offset 10 puts the implant on 10/03, and a middle step
            // with Dia+ 8 then lands on 18/03. The local date is updated along with the text
            // because the loop below counts from it.
            implante = iatf->addDays(-*deslocamento);
            r[M::tmImplante] = Escreve(*implante);
        }
    } else if (editada == M::tmImplante && implante) {
        if (const auto d = diaMais(M::tmIatf))
            r[M::tmIatf] = Escreve(implante->addDays(*d));
        else
            r[M::tmIatf].clear();
    }
    if (!implante)
        return r;
    // Implant and insemination are settled by now, so only the steps between them move; the early
    // implant stays as it came in.
    for (M etapa : {M::tmLuteolise1, M::tmLuteolise2, M::tmEDFF, M::tmEOV, M::tmRetirada}) {
        const auto d = diaMais(etapa);
        r[etapa] = d ? Escreve(implante->addDays(*d)) : QString();
    }
    // The insemination is read from the result, so a date just moved or cleared by a typed implant
    // is the one that counts.
    if (dtLiberacaoTouro && modelo && modelo->LibTouro)
        if (const auto iatf = Le(r[M::tmIatf]))
            *dtLiberacaoTouro = Escreve(iatf->addDays(*modelo->LibTouro));
    return r;
}

QString DataImplantePrecoce(const QString& dataImplante, const QString& diasRessincronizacao)
{
    const auto implante = Le(dataImplante);
    const auto dias = LeInteiro(diasRessincronizacao);
    if (!implante || !dias)
        return {};
    return Escreve(implante->addDays(*dias));
}

TDiasEtapas DiasDoModelo(const TModeloManejo& modelo)
{
    TDiasEtapas dias;
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        if (modelo.DiaMais[size_t(i)])
            dias.DiaMais[size_t(i)] = QString::number(*modelo.DiaMais[size_t(i)]);
        if (modelo.DiaMenos[size_t(i)])
            dias.DiaMenos[size_t(i)] = QString::number(*modelo.DiaMenos[size_t(i)]);
    }
    return dias;
}

std::optional<TModeloManejo> CarregaModelo(Conexao& conexao, int cdModelo)
{
    QSqlQuery q = conexao.Consulta(S("SELECT * FROM MODELO WHERE CDMODELO = :C"), {{S("C"), cdModelo}});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    // Keeps NULL apart from 0, which toInt alone would merge: an offset of 0 puts a step on the
    // implant's own day, while a missing one empties its date.
    const auto opcional = [&](const char* c) {
        const QVariant v = r.value(QLatin1String(c));
        return v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
    };
    TModeloManejo m;
    m.CdModelo = cdModelo;
    m.Nome = r.value(S("NOME")).toString();
    // Both column lists must stay in step order, since the position here is the enum value the
    // offsets are later read by.
    const char* const mais[] = {"IMPLANTEDMAIS", "LUTEOLISE1DMAIS", "LUTEOLISE2DMAIS", "ESTIMULODESENVFOLICFINALDMAIS",
                                "ESTIMULOOVULATORIODMAIS", "RETIRADADMAIS", "IATFDMAIS"};
    const char* const menos[] = {"IMPLANTEDMENOS", "LUTEOLISE1DMENOS", "LUTEOLISE2DMENOS",
                                 "ESTIMULODESENVFOLICFINALDMENOS", "ESTIMULOOVULATORIODMENOS", "RETIRADADMENOS",
                                 "IATFDMENOS"};
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        m.DiaMais[size_t(i)] = opcional(mais[i]);
        m.DiaMenos[size_t(i)] = opcional(menos[i]);
    }
    m.LibTouro = opcional("LIBTOURO");
    const char* const produtos[] = {"CDPRODUTOIMPLANTE", "CDPRODUTOLUTEOLISE1", "CDPRODUTOLUTEOLISE2",
                                    "CDPRODUTOESTIMULODESENVFOLICFIN", "CDPRODUTOESTIMULOOVULATORIO",
                                    "CDPRODUTOESTROGENIO"};
    // A NULL product becomes 0 here, unlike the offsets, which stay unset.
    for (int i = 0; i < 6; ++i)
        m.Produtos[size_t(i)] = r.value(QLatin1String(produtos[i])).toInt();
    // The order differs from the products': doses 1 to 4 belong to the products of the same index,
    // but estrogen has dose 0 and product 5.
    const char* const doses[] = {"DOSEPRODUTOESTROGENIO", "DOSEPRODUTOLUTEOLISE1", "DOSEPRODUTOLUTEOLISE2",
                                 "DOSEPRODUTOESTIMULOFOLICFINAL", "DOSEPRODUTOESTIMULOOVULATORIO"};
    for (int i = 0; i < 5; ++i) {
        const QVariant v = r.value(QLatin1String(doses[i]));
        m.Doses[size_t(i)] = v.isNull() ? QString() : FormatoBR::Numero(v.toDouble());
    }
    return m;
}

} // namespace DatasProtocolo

TLimitesDiasProtocolo TLimitesDiasProtocolo::Carrega(Conexao& conexao)
{
    TLimitesDiasProtocolo limites;
    QSqlQuery q = conexao.Consulta(S("SELECT * FROM PARAMETRO ORDER BY CDPARAMETRO"));
    // Without a settings row the pairs are still registered, only without bounds, so Valida then
    // objects to nothing but unreadable dates.
    const bool possui = q.next();
    const QSqlRecord r = q.record();
    for (const Par& par : Pares) {
        const auto le = [&](const char* prefixo) -> std::optional<int> {
            if (!possui)
                return std::nullopt;
            // For implant and luteolysis 1 the names become MINDIASENTREIMPLANTEELUT1 and
            // MAXDIASENTREIMPLANTEELUT1.
            const QVariant v = r.value(QLatin1String(prefixo) + QLatin1String(par.sufixo));
            return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
        };
        limites.Registra(par.chave, par.outra, le("MINDIASENTRE"), le("MAXDIASENTRE"));
    }
    return limites;
}

void TLimitesDiasProtocolo::Registra(TEnumTipoManejo chave, TEnumTipoManejo outra, std::optional<int> minDias,
                                     std::optional<int> maxDias)
{
    // The pair is directional: the same two steps swapged would be a separate entry, with its days
    // counted the other way.
    for (TLimite& l : m_limites)
        if (l.Chave == chave && l.Outra == outra) {
            l.MinDias = minDias;
            l.MaxDias = maxDias;
            return;
        }
    m_limites.append({chave, outra, minDias, maxDias});
}

QString TLimitesDiasProtocolo::Valida(const TDatasProtocolo& datas) const
{
    // Texts are checked before the pairs, the early implant included, so a date without a value
    // further down can only be an empty one.
    for (const QString& texto : datas.Texto)
        if (!DatasProtocolo::DataValida(texto))
            return RetornaMensagem(S("Existem datas inválidas informadas."));
    // Sorting a copy leaves the registered list alone and makes the pair reported first
    // independent of the order of registration.
    QList<TLimite> ordenados = m_limites;
    std::stable_sort(ordenados.begin(), ordenados.end(), [](const TLimite& a, const TLimite& b) {
        return std::pair(int(a.Chave), int(a.Outra)) < std::pair(int(b.Chave), int(b.Outra));
    });
    for (const TLimite& l : ordenados) {
        const auto chave = Le(datas[l.Chave]);
        const auto outra = Le(datas[l.Outra]);
        if (!chave || !outra)
            continue;
        const qint64 dias = chave->daysTo(*outra);
        // Both bounds are inclusive: with limits 7 and 9, gaps of 7 and 9 pass while 6 and 10
        // fail. The gap is signed, so a second date earlier than the first fails even a minimum of
        // 0.
        if ((l.MinDias && dias < *l.MinDias) || (l.MaxDias && dias > *l.MaxDias)) {
            const auto numero = [](const std::optional<int>& v) { return v ? QString::number(*v) : S("-"); };
            return PreencheArgumentos(RetornaMensagem(S("MSG116")),
                                      {DatasProtocolo::TituloData(l.Chave), DatasProtocolo::TituloData(l.Outra),
                                       numero(l.MinDias), numero(l.MaxDias)});
        }
    }
    return {};
}
