/*
 * Checks the header of a batch phase before it is saved and answers with the first problem found:
 * a message plus the control to focus. ValidaCabecalhoLote drives the run. It takes the typed
 * texts from TCabecalhoLote, calls the smaller rules and stops at the first failure, so the order
 * of its blocks decides which message the user sees. An empty text from a rule means that it
 * holds. ValidaDataIATFDiagnostico is not part of that run: a caller that needs it calls it
 * separately.
 */
#include "ValidacaoCabecalhoLote.h"

#include "batches/regras/gravacao/GravacaoLote.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

namespace ValidacaoCabecalhoLote {

namespace {

using M = TEnumTipoManejo;

QString S(const char* t) { return QString::fromUtf8(t); }
QString Aspas(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }
QString Cabecalho(const QString& titulo)
{
    // A blank title gives no heading at all, so a message without a group does not start with
    // "[]".
    return titulo.trimmed().isEmpty() ? QString() : QStringLiteral("[%1]\r").arg(titulo.trimmed());
}
bool DoseAcimaDeZero(const QString& dose)
{
    // A blank dose or one that LeNumero cannot read counts as no dose, just like "0".
    const auto v = FormatoBR::LeNumero(dose);
    return v && *v > 0;
}
TFalhaCabecalho Falha(const QString& mensagem, const char* campo) { return {mensagem, QLatin1String(campo)}; }

// Situation 1 goes with categories 1 and 8, and only with them.
QString ValidaCombinacaoCategoriaSituacao(int categoria, int situacao)
{
    const bool nulipara = categoria == 1 || categoria == 8;
    // Compares two yes/no answers, so a mismatch in either direction is refused: category 8 with
    // situation 2 fails, and so does category 3 with situation 1, while 3 with 2 passes.
    if ((situacao == 1) != nulipara)
        return RetornaMensagem(S("MSG117"));
    return {};
}

} // namespace

QString ValidaLimitesData(const TCabecalhoLote& c, const QString& data)
{
    if (c.MinDiasNascimentoEManejo <= 0)
        return {};
    const auto nascimento = FormatoBR::LeData(c.DtNascimento);
    const auto dia = FormatoBR::LeData(data);
    // A missing or unreadable date passes, as there is nothing to compare. The limit day itself is
    // accepted: with 30 days and a birth on 01/01/2024, a step on 31/01/2024 passes and one on
    // 30/01/2024 is refused.
    if (!nascimento || !dia || nascimento->addDays(c.MinDiasNascimentoEManejo) <= *dia)
        return {};
    return PreencheArgumentos(RetornaMensagem(S("MSG120")), {QString::number(c.MinDiasNascimentoEManejo)});
}

QString ValidaProdutoDoseLote(TEnumTipoManejo etapa, const QString& dataEtapa, int cdProduto, const QString& dose,
                              bool doseObrigatoria, const QString& labelCampoDose, const QString& labelTituloCombo,
                              const QString& tituloTipoProduto, const TCabecalhoLote& cabecalho)
{
    // Both ranges rest on the order of the TEnumTipoManejo values, so a step added or moved in the
    // enum changes which steps count here. A step past tmEOV is handled as undated even when a
    // date text is passed.
    const bool comData = etapa <= M::tmEOV && !dataEtapa.trimmed().isEmpty();
    const bool possuiEditDose = etapa >= M::tmLuteolise1 && etapa <= M::tmEOV;
    const QString titulo = Cabecalho(tituloTipoProduto);
    if (comData) {
        // Only a blank dose is refused here; a typed "0" counts as filled in.
        if (cdProduto > 0 && dose.trimmed().isEmpty() && possuiEditDose && doseObrigatoria)
            return titulo + PreencheArgumentos(RetornaMensagem(S("MSG12")), {Aspas(RetornaMensagem(S("Dose")))});
        if (cdProduto <= 0 && DoseAcimaDeZero(dose))
            return titulo + PreencheArgumentos(RetornaMensagem(S("MSG115")), {Aspas(labelCampoDose), Aspas(labelTituloCombo)});
        // The birth-date limit comes last, once product and dose agree, and its message carries no
        // product heading.
        return ValidaLimitesData(cabecalho, dataEtapa);
    }
    // Without a date neither product nor dose may stay filled in. The product is tested first, so
    // when both are present the message asks for the date.
    if (cdProduto > 0)
        return titulo + PreencheArgumentos(RetornaMensagem(S("MSG115")), {Aspas(labelTituloCombo), S("\"Data\"")});
    if (DoseAcimaDeZero(dose))
        return titulo + PreencheArgumentos(RetornaMensagem(S("MSG115")), {Aspas(labelCampoDose), Aspas(labelTituloCombo)});
    return {};
}

// The caller decides what blank means for its field (an empty text, a key of 0) and passes the
// result in `vazio`.
QString ValidaCampoEmBrancoLote(bool vazio, const QString& tituloCampo, const QString& tituloGrupo)
{
    if (!vazio)
        return {};
    return Cabecalho(tituloGrupo) + PreencheArgumentos(RetornaMensagem(S("MSG42")), {Aspas(tituloCampo)});
}

QString ValidaDataIATFDiagnostico(Conexao& conexao, int cdLote, int ordem, const QDate& data)
{
    if (!data.isValid() || cdLote <= 0)
        return {};
    QSqlQuery q = conexao.Consulta(
        S("SELECT MAX(D.DTDIAGNOSTICO) FROM LOTEITEM LI "
          "JOIN LOTEITEMDIAGNOSTICO H ON H.CDLOTEITEM = LI.CDLOTEITEM "
          "JOIN LOTEITEMDIAGNOSTICOANIMAL V ON V.CDLOTEITEMDIAGNOSTICO = H.CDLOTEITEMDIAGNOSTICO "
          "JOIN DIAGNOSTICOANIMAL D ON D.CDLOTEITEMDIAGNOSTICOANIMAL = V.CDLOTEITEMDIAGNOSTICOANIMAL "
          "WHERE LI.CDLOTE = :L AND LI.ORDEM < :O"),
        {{S("L"), cdLote}, {S("O"), ordem}});
    // MAX returns one row even when no diagnosis matches, with a NULL that becomes an invalid
    // date. That is why validity is tested below as well as next(). An insemination on the very
    // day of the latest diagnosis is accepted.
    const QDate ultimo = q.next() ? q.value(0).toDate() : QDate();
    if (!ultimo.isValid() || data >= ultimo)
        return {};
    return PreencheArgumentos(
        RetornaMensagem(S("A data da IATF não pode ser anterior ao último diagnóstico (%s) de uma fase anterior do lote.")),
        {FormatoBR::Data(ultimo)});
}

TFalhaCabecalho ValidaCabecalhoLote(Conexao& conexao, const TCabecalhoLote& c, const TLimitesDiasProtocolo& limites)
{
    // Dates
    for (const QString& d : c.Datas.Texto)
        if (!DatasProtocolo::DataValida(d))
            return Falha(RetornaMensagem(S("Existem datas inválidas informadas.")), "frameDataImplante");
    // These three dates share one control to focus. Unreadable dates are reported this early
    // because the later comparisons skip a date they cannot read.
    for (const QString* d : {&c.DtNascimento, &c.DtUltimoParto, &c.DtLiberacaoTouro})
        if (!DatasProtocolo::DataValida(*d))
            return Falha(RetornaMensagem(S("Existem datas inválidas informadas.")), "frameNascimentoDLA");

    // The name as it will be stored
    const QString gravado = GravacaoLote::NomeLoteGravado(c.Nome.trimmed(), GravacaoLote::NomeEstacao(conexao, c.CdEstacao),
                                                          c.NovoLote, c.NomeAtualizado);
    // The blank test looks at the typed name, while the length and duplicate tests below use the
    // name as stored.
    if (c.Nome.trimmed().isEmpty())
        return Falha(ValidaCampoEmBrancoLote(true, RetornaMensagem(S("Nome do lote")), {}), "edtNomeLoteDLA");
    if (const QString erro = GravacaoLote::ValidaTamanhoNomeLote(gravado); !erro.isEmpty())
        return Falha(erro, "edtNomeLoteDLA");
    if (GravacaoLote::ExisteLoteMesmoNome(conexao, c.CdEstacao, c.CdLote, gravado))
        return Falha(RetornaMensagem(S("MSG227")), "edtNomeLoteDLA");

    if (c.CdSetor <= 0)
        return Falha(ValidaCampoEmBrancoLote(true, RetornaMensagem(S("Setor")), {}), "cbbSetor");
    if (c.QtdeAnimais.trimmed().isEmpty())
        return Falha(ValidaCampoEmBrancoLote(true, RetornaMensagem(S("Qtde. animais")), {}), "edtQtdeAnimaisDLA");
    if (c.CdComposicaoRacial <= 0)
        return Falha(ValidaCampoEmBrancoLote(true, RetornaMensagem(S("Composição racial")), {}), "cbComposicaoRacialDLA");
    // Same message as the other blank fields; no trimming is needed, as the value is a code and
    // not typed text.
    if (c.TipoNascimento.isEmpty())
        return Falha(PreencheArgumentos(RetornaMensagem(S("MSG42")), {Aspas(RetornaMensagem(S("Tipo de nascimento")))}),
                     "rbInformadoDLA");
    if (c.CdSituacaoAnimal <= 0)
        return Falha(ValidaCampoEmBrancoLote(true, RetornaMensagem(S("Situação")), {}), "cbSituacaoDLA");
    if (c.CdTipoAnimal <= 0)
        return Falha(ValidaCampoEmBrancoLote(true, RetornaMensagem(S("Categoria")), {}), "cbCategoriaDLA");
    // Runs after both keys are known to be chosen. Earlier, category 1 with no situation yet would
    // be reported as a bad pair instead of a blank field.
    if (const QString erro = ValidaCombinacaoCategoriaSituacao(c.CdTipoAnimal, c.CdSituacaoAnimal); !erro.isEmpty())
        return Falha(erro, "cbSituacaoDLA");

    const struct {
        M etapa;
        const char* campo;
        const char* grupo;
    } obrigatorias[] = {{M::tmImplante, "frameDataImplante", "Implante"},
                        {M::tmRetirada, "frameDataRetirada", "Retirada"},
                        {M::tmIatf, "frameDataIATF", "IATF"}};
    // Of the steps, these three must have a date; the group name becomes the bracketed heading
    // above the message.
    for (const auto& o : obrigatorias)
        if (c.Datas[o.etapa].trimmed().isEmpty())
            return Falha(ValidaCampoEmBrancoLote(true, DatasProtocolo::TituloData(o.etapa), RetornaMensagem(S(o.grupo))),
                         o.campo);

    // Products and doses of the steps
    {
        // The estrogen dose is passed as optional, so leaving it blank is accepted. A dose above 0
        // without an implant product is refused here, before the estrogen product is looked at
        // further down.
        const QString erro = ValidaProdutoDoseLote(M::tmImplante, c.Datas[M::tmImplante], c.Produtos[0], c.DoseEstrogenio,
                                                   false, {}, RetornaMensagem(S("Produto")), RetornaMensagem(S("Implante")), c);
        if (!erro.isEmpty())
            return Falha(erro, "cbProdutoImplante");
    }
    // The row order is tied to the arrays of TCabecalhoLote, which the loop reads by position;
    // reordering the rows would check a step against another step's product and dose.
    const struct {
        M etapa;
        const char* titulo;
        const char* campo;
    } etapas[] = {{M::tmLuteolise1, "Luteólise 1", "cbProdutoLuteolise1"},
                  {M::tmLuteolise2, "Luteólise 2", "cbProdutoLuteolise2"},
                  {M::tmEDFF, "Estímulo desenvolvimento folicular", "cbProdutoEstimuloDes"},
                  {M::tmEOV, "Estímulo ovulatório", "cbProdutoEstimuloOvu"}};
    for (int i = 0; i < 4; ++i) {
        const auto& e = etapas[i];
        // Products are shifted by one because Produtos[0] is the implant: for tmEDFF, i is 2, so
        // it takes Produtos[3] with Doses[2] and DoseObrigatoria[2].
        const QString erro = ValidaProdutoDoseLote(e.etapa, c.Datas[e.etapa], c.Produtos[size_t(i + 1)], c.Doses[size_t(i)],
                                                   c.DoseObrigatoria[size_t(i)], RetornaMensagem(S("Dose")),
                                                   RetornaMensagem(S("Produto")),
                                                   RetornaMensagem(S(e.titulo)), c);
        if (!erro.isEmpty())
            return Falha(erro, e.campo);
    }
    // Works in one direction only: a dose needs its product, but an estrogen product without a
    // dose passes.
    if (c.CdEstrogenio <= 0 && DoseAcimaDeZero(c.DoseEstrogenio))
        return Falha(PreencheArgumentos(RetornaMensagem(S("MSG115")),
                                        {RetornaMensagem(S("Dose estrogênio")), RetornaMensagem(S("Estrogênio"))}),
                     "edtDoseEstrogenio");

    // Skipped when there is no release date. Release on the insemination day is accepted, the day
    // before is not.
    if (const auto libera = FormatoBR::LeData(c.DtLiberacaoTouro)) {
        const auto iatf = FormatoBR::LeData(c.Datas[M::tmIatf]);
        if (iatf && *libera < *iatf)
            return Falha(RetornaMensagem(S("MSG113")), "frameDataLibTouroIATF");
    }
    // The early implant's model and date go together: both filled in or both blank. Each half
    // alone has its own message and focuses the control that is missing.
    const bool dataPrecoce = !c.Datas[M::tmImplantePrecoce].trimmed().isEmpty();
    if (c.CdModeloImplantePrecoce > 0 && !dataPrecoce)
        return Falha(RetornaMensagem(S("MSG230")), "frameDataImplantePrecoce");
    if (c.CdModeloImplantePrecoce <= 0 && dataPrecoce)
        return Falha(RetornaMensagem(S("MSG231")), "frameModeloImplantePrecoce");

    // Limits between the steps come last, when the required dates are known to be filled in.
    // Whichever dates break a limit, the focus goes to the implant date.
    if (const QString erro = limites.Valida(c.Datas); !erro.isEmpty())
        return Falha(erro, "frameDataImplante");
    return {};
}

} // namespace ValidacaoCabecalhoLote
