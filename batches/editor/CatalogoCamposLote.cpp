/*
 * Works out which cow-row columns must be filled in, by asking the editor's required-field service
 * about the header controls. Two tables link columns to control names: one gives a flat
 * column-to-flag map, the other sorts the columns of each step into mandatory and optional lists
 * with translated captions. Both functions build a fresh service and a fresh result per call, so a
 * change in the requirement settings shows on the next call and not in maps already returned.
 */
#include "CatalogoCamposLote.h"

#include "core/mensagens/Traducoes.h"
#include "gui/services/TValidaCampoObrigatorio.h"

namespace {

using M = TEnumTipoManejo;

// The captions hold accented letters and are stored as UTF-8, so they must go through here.
// QLatin1String is kept for the plain ASCII column and control names; on "Estrogênio" it would
// give garbled text.
QString S(const char* t) { return QString::fromUtf8(t); }

} // namespace

namespace CatalogoCamposLote {

// The key of the result is the column and the value is the answer for its control. A column absent
// from the table is absent from the hash, so value() on it gives false, the same as for an
// optional field.
QHash<QString, bool> RelacaoCabecalhoItem(QWidget& tela)
{
    // Each pair is control name first, column second. The names are matched as text, so renaming a
    // control on the screen without changing it here breaks the link without any compile error.
    static const char* const relacoes[][2] = {
        {"cbProdutoImplante", "CDPRODUTOIMPLANTE"},
        {"cbProdutoLuteolise1", "CDPRODUTOLUTEOLISE1"},
        {"cbProdutoLuteolise2", "CDPRODUTOLUTEOLISE2"},
        {"cbProdutoEstimuloDes", "CDPRODUTOESTIMULODES"},
        {"cbProdutoEstimuloOvu", "CDPRODUTOESTIMULOOVULATORIO"},
        {"cbEstrogenioImplante", "CDESTROGENIOIMPLANTE"},
        {"cbSituacaoDLA", "CDSITUACAOANIMAL"},
        {"cbCategoriaDLA", "CDTIPOANIMAL"},
        {"edtHoraRetirada", "HRRETIRADA"},
        {"edtHoraImplante", "HRIMPLANTE"},
        {"edtHoraIATF", "HRIATF"},
        {"edtDoseEstrogenio", "DOSEESTROGENIO"},
        {"edtDoseLuteolise1", "DOSELUTEOLISE1"},
        {"edtDoseLuteolise2", "DOSELUTEOLISE2"},
        {"edtDoseEstimuloDes", "DOSEESTIMULODESENVOLVIMENTO"},
        {"edtDoseEstimuloOvu", "DOSEESTIMULOOVULATORIO"},
        {"frameUltimoPartoDLA.edtData", "DTULTIMOPARTO"},
    };
    const TValidaCampoObrigatorio catalogo(&tela);
    QHash<QString, bool> relacao;
    for (const auto& par : relacoes)
        relacao.insert(QLatin1String(par[1]), catalogo.CampoObrigatorio(QLatin1String(par[0]), 0));
    return relacao;
}

// Fills one entry of the map per step, plus the tmNenhum entry for the cow's own data. Within a
// step the columns keep the order of the lists below.
TMapaCamposObrigatoriosPorFase CamposObrigatoriosPorFase(QWidget& tela)
{
    TValidaCampoObrigatorio catalogo(&tela);
    TMapaCamposObrigatoriosPorFase mapa;
    // grupo 0: always optional; -1: always mandatory.
    struct TItem {
        const char* coluna;
        const char* legenda;
        int grupo;
        const char* controle;
    };
    // Adds the items of one step to its entry, which the index operator creates on first use. With
    // group 10, HRIMPLANTE is mandatory when the service says so for edtHoraImplante; USOIMPLANTE,
    // with group 0, goes to the optional list without a question.
    const auto monta = [&](TEnumTipoManejo manejo, std::initializer_list<TItem> itens) {
        TCamposDoManejo& campos = mapa[manejo];
        for (const TItem& item : itens) {
            // The sign is tested before the service is called, so the items with group 0 or -1 can
            // leave their control name empty.
            const bool obrigatorio =
                item.grupo < 0 || (item.grupo > 0 && catalogo.CampoObrigatorio(QLatin1String(item.controle), item.grupo));
            (obrigatorio ? campos.Obrigatorios : campos.Opcionais)
                .append({QLatin1String(item.coluna), RetornaMensagem(S(item.legenda))});
        }
    };
    monta(M::tmImplante, {{"DOSEESTROGENIO", "Dose estrogênio", 10, "edtDoseEstrogenio"},
                          {"CDESTROGENIOIMPLANTE", "Estrogênio implante", 10, "cbEstrogenioImplante"},
                          {"CDPRODUTOIMPLANTE", "Produto implante", 10, "cbProdutoImplante"},
                          {"CDRESPONSAVELIMPLANTE", "Responsável pelo implante", 10, "FrameResponsavelImplante.ComboEditavel"},
                          {"HRIMPLANTE", "Hora implante", 10, "edtHoraImplante"},
                          {"USOIMPLANTE", "Uso implante", 0, ""}});
    monta(M::tmLuteolise1, {{"DOSELUTEOLISE1", "Dose luteólise1", 11, "edtDoseLuteolise1"},
                            {"CDPRODUTOLUTEOLISE1", "Produto luteólise1", 11, "cbProdutoLuteolise1"}});
    monta(M::tmLuteolise2, {{"DOSELUTEOLISE2", "Dose luteólise2", 12, "edtDoseLuteolise2"},
                            {"CDPRODUTOLUTEOLISE2", "Produto luteólise2", 12, "cbProdutoLuteolise2"}});
    monta(M::tmEDFF, {{"DOSEESTIMULODESENVOLVIMENTO", "Dose EDFF", 13, "edtDoseEstimuloDes"},
                      {"CDPRODUTOESTIMULODES", "Produto EDFF", 13, "cbProdutoEstimuloDes"}});
    monta(M::tmEOV, {{"DOSEESTIMULOOVULATORIO", "Dose EOV", 14, "edtDoseEstimuloOvu"},
                     {"CDPRODUTOESTIMULOOVULATORIO", "Produto EOV", 14, "cbProdutoEstimuloOvu"}});
    // The removal status has group -1: it stays mandatory whatever the settings say, while its two
    // neighbours follow group 15.
    monta(M::tmRetirada, {{"CDRESPONSAVELRETIRADA", "Responsável pela retirada", 15, "frameResponsavelRetirada.ComboEditavel"},
                          {"STATUSIMPLANTERETIRADA", "Status da retirada do implante", -1, ""},
                          {"HRRETIRADA", "Hora retirada", 15, "edtHoraRetirada"}});
    // Group 16 is also the one TInclusaoIndividual passes when it checks the insemination fields
    // of the entry line, so a change of number has to be made in both places.
    monta(M::tmIatf, {{"CDREPRODUTORIATF", "Reprodutor", 16, "frameReprodutorIATF.ComboEditavel"},
                      {"CDPARTIDASEMENIATF", "Partida de sêmen", 16, "framePartidaIATF.ComboEditavel"},
                      {"CDINSEMINADORIATF", "Inseminador", 16, "frameInseminadorIATF.ComboEditavel"},
                      {"CDTECNICOIATF", "Técnico", 16, "frameTecnicoIATF.ComboEditavel"},
                      {"TEMPERATURARETALIATF", "Temperatura retal", 16, "edtTemperaturaIATF"},
                      {"HRIATF", "Hora da IATF", 16, "edtHoraIATF"},
                      {"SUPLEMENTOGORDURAIATF", "Utilização de suplemento de gordura", 0, ""},
                      {"SUPLEMENTOVITAMINICO", "Utilização de suplemento vitamínico", 0, ""},
                      {"SUPLEMENTOP4", "Utilização de suplemento P4", 0, ""},
                      {"USOUGNRH", "Utilização GnRH", 0, ""},
                      {"DESCONGELADORIATF", "Uso do descongelador", 0, ""},
                      {"VACINAREPRODUTIVAIATF", "Aplicação de vacina reprodutiva", 0, ""}});
    // tmNenhum stands for the data that belongs to the cow and not to a step. The controls named
    // here are those of the entry line, and their group 8 is validated by
    // TInclusaoIndividual::ValidaLinhaInclusao too.
    monta(M::tmNenhum, {{"NUMERO", "Número", -1, ""},
                        {"CDCOMPOSICAORACIAL", "Composição racial", 8, "cbComposicaoInclusao"},
                        {"CDTIPOANIMAL", "Categoria", 8, "cbCategoriaInclusao"},
                        {"CDSITUACAOANIMAL", "Situação", -1, ""},
                        {"TIPONASCIMENTO", "Tipo nascimento", -1, ""},
                        {"IDENTIFICACAOELETRONICA", "Identificação eletrônica", 8, "edtIdEletronicoInclusao"},
                        {"ESCORE", "Escore", 8, "edtEscoreInclusao"},
                        {"OBSERVACAO", "Observação", 8, "edtObservacaoInclusao"},
                        {"DTULTIMOPARTO", "Data último parto", 8, "frameDtUltPartoInclusao.edtData"},
                        {"CICLICIDADE", "Ciclicidade", 8, "cbbCiclicidadeInclusao"}});
    return mapa;
}

} // namespace CatalogoCamposLote
