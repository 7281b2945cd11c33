/*
 * Describes the editable fields of a cow row in one table and answers questions about them from
 * it. MontaMapa builds the table once, on the first call of MapaCamposIatf, and the look-ups by
 * field, field name and control all return entries of that single copy. TDadoIatf keeps the
 * current and old values of a row in arrays indexed by the same enumeration, so the enumeration,
 * the table and the arrays must stay aligned. The remaining functions give the choices of
 * fixed-list fields and the wording used for CSV output.
 */
#include "DadosLoteAnimal.h"

#include "core/mensagens/Traducoes.h"

namespace {

using C = TEnumCampoIatf;
using M = TEnumTipoManejo;
using E = TEnumEditorCampoIatf;
using L = TEnumListaIatf;
// These name the type of the value in the database, not the editor: times are edited as hours but
// held as text, and check boxes are integers.
constexpr auto Texto = QMetaType::QString;
constexpr auto Inteiro = QMetaType::Int;
constexpr auto Decimal = QMetaType::Double;
constexpr auto DataHora = QMetaType::QDateTime;
constexpr auto Data = QMetaType::QDate;

// Being macros, LA and AN are replaced wherever they stand as a whole word in the code below, so
// neither can serve as a variable or type name from here on.
#define LA "LOTEANIMAL"
#define AN "ANIMAL"

// Fills the structure by position, so the parameters follow the order of its members, and a member
// added in the middle must be added here at the same place. Texts that may carry accents are
// converted from UTF-8; the technical names are plain Latin-1. The size stays 0 unless given,
// which only the animal number (40), the observation (600) and the electronic tag (100) do.
TReferenciaCampoIATF R(C campo, const char* propriedade, const char* controle, const char* coluna, const char* tabela,
                       QMetaType::Type tipo, const char* titulo, M manejo, bool esquerdo, E editor, L lista,
                       const char* item, const char* cabecalho, const char* dica, int tamanho = 0)
{
    return {campo,
            QLatin1String(propriedade),
            QLatin1String(controle),
            QLatin1String(coluna),
            QLatin1String(tabela),
            tipo,
            QString::fromUtf8(titulo),
            manejo,
            esquerdo,
            editor,
            lista,
            QLatin1String(item),
            QString::fromUtf8(cabecalho),
            QString::fromUtf8(dica),
            tamanho};
}

// The entries must stand in the order of TEnumCampoIatf, because ReferenciaCampo uses the
// enumeration value as the index. A swapped pair would compile and give each field the column,
// title and editor of the other. The array has a fixed size: one entry too many does not compile,
// but one too few leaves an empty entry at the end.
std::array<TReferenciaCampoIATF, QtdeCamposIatf> MontaMapa()
{
    // Values for the `esquerdo` column; the underscore keeps them apart from E, the alias of the
    // editor enumeration. Every E_ entry has tmNenhum, as it belongs to no step. Observacao and
    // VacaRefugo are the two D_ entries that belong to none either.
    const bool E_ = true, D_ = false;
    // Some columns go together. An eciLista entry names the look-up list that fills it, and all
    // other editors have liNenhuma. An eciFixa entry takes its choices from ItensFixosCampo and so
    // needs a case there. An eciCheck entry is an integer flag, started at "0" by TDadoIatf and
    // listed by name in TextoCsvLoteAnimal. Entries marked AN (number, electronic tag, birth date
    // and composition) belong to the animal itself, while the others belong to its row in the
    // batch.
    return {{
        R(C::NumeroAnimal, "NumeroAnimal", "edtNumero", "NUMERO", AN, Texto, "Número", M::tmNenhum, E_, E::eciTexto, L::liNenhuma, "numero", "Número", "Número", 40),
        R(C::Escore, "Escore", "edtECC", "ESCORE", LA, Decimal, "ECC", M::tmNenhum, E_, E::eciDecimal, L::liNenhuma, "ecc", "ECC", "Escore de condição corporal na IATF"),
        R(C::DoseEstrogenio, "DoseEstrogenio", "edtDeImp", "DOSEESTROGENIO", LA, Decimal, "Dose estrogênio implante", M::tmImplante, D_, E::eciDecimal, L::liNenhuma, "deimp", "DE IMP", "Dose do produto utilizado no implante"),
        R(C::DoseLuteolise1, "DoseLuteolise1", "edtDpLu1", "DOSELUTEOLISE1", LA, Decimal, "Dose luteólise 1", M::tmLuteolise1, D_, E::eciDecimal, L::liNenhuma, "dplu1", "DP LU1", "Dose do produto utilizado na luteólise 1"),
        R(C::DoseLuteolise2, "DoseLuteolise2", "edtDpLu2", "DOSELUTEOLISE2", LA, Decimal, "Dose luteólise 2", M::tmLuteolise2, D_, E::eciDecimal, L::liNenhuma, "dplu2", "DP LU2", "Dose do produto utilizado na luteólise 2"),
        R(C::DoseEstimuloDes, "DoseEstimuloDes", "edtDeDff", "DOSEESTIMULODESENVOLVIMENTO", LA, Decimal, "Dose estímulo desenvolvimento folicular", M::tmEDFF, D_, E::eciDecimal, L::liNenhuma, "dedff", "DE DFF", "Dose de estrogênio utilizada no estímulo de desenvolvimento folicular final"),
        R(C::DoseEstimuloOvu, "DoseEstimuloOvu", "edtDpEov", "DOSEESTIMULOOVULATORIO", LA, Decimal, "Dose estímulo ovulatório", M::tmEOV, D_, E::eciDecimal, L::liNenhuma, "dpeov", "DP EOV", "Dose do produto utilizado no estímulo ovulatório"),
        R(C::HrImplante, "HrImplante", "edtHrImp", "HRIMPLANTE", LA, Texto, "Hora implante", M::tmImplante, D_, E::eciHora, L::liNenhuma, "hrimp", "HR IMP", "Hora implante"),
        R(C::HrRetirada, "HrRetirada", "edtHrRet", "HRRETIRADA", LA, Texto, "Hora retirada", M::tmRetirada, D_, E::eciHora, L::liNenhuma, "hrret", "HR RET", "Hora da retirada"),
        R(C::HrIATF, "HrIATF", "edtHrIATF", "HRIATF", LA, Texto, "Hora da IATF", M::tmIatf, D_, E::eciHora, L::liNenhuma, "hriatf", "HR IATF", "Hora da IATF"),
        R(C::Observacao, "Observacao", "edtObs", "OBSERVACAO", LA, Texto, "Observação", M::tmNenhum, D_, E::eciTexto, L::liNenhuma, "obs", "Obs", "Observação", 600),
        R(C::ProdutoImplante, "ProdutoImplante", "cbPrImp", "CDPRODUTOIMPLANTE", LA, Inteiro, "Produto implante", M::tmImplante, D_, E::eciLista, L::liProdutoImplante, "primp", "PR IMP", "Produto utilizado no implante"),
        R(C::ProdutoLuteolise1, "ProdutoLuteolise1", "cbPrLu1", "CDPRODUTOLUTEOLISE1", LA, Inteiro, "Produto luteólise 1", M::tmLuteolise1, D_, E::eciLista, L::liProdutoLuteolise, "prlu1", "PR LU1", "Produto utilizado na luteólise 1"),
        R(C::ProdutoLuteolise2, "ProdutoLuteolise2", "cbPrLu2", "CDPRODUTOLUTEOLISE2", LA, Inteiro, "Produto luteólise 2", M::tmLuteolise2, D_, E::eciLista, L::liProdutoLuteolise, "prlu2", "PR LU2", "Produto utilizado na luteólise 2"),
        R(C::ProdutoEstimuloOvu, "ProdutoEstimuloOvu", "cbPrEov", "CDPRODUTOESTIMULOOVULATORIO", LA, Inteiro, "Produto estímulo ovulatório", M::tmEOV, D_, E::eciLista, L::liProdutoEstimuloOvulatorio, "preov", "PR EOV", "Produto utilizado no estímulo ovulatório"),
        R(C::ProdutoEstimuloDes, "ProdutoEstimuloDes", "cbEsDff", "CDPRODUTOESTIMULODES", LA, Inteiro, "Produto estímulo desenvolvimento folicular", M::tmEDFF, D_, E::eciLista, L::liProdutoDesenvFolicular, "esdff", "ES DFF", "Produto para o estrogênio como estímulo de desenvolvimento folicular final"),
        R(C::EstrogenioImplante, "EstrogenioImplante", "cbEsImp", "CDESTROGENIOIMPLANTE", LA, Inteiro, "Estrogênio implante", M::tmImplante, D_, E::eciLista, L::liEstrogenioImplante, "esimp", "ES IMP", "Estrogênio utilizado no implante"),
        R(C::ResponsavelRetirada, "ResponsavelRetirada", "cbReRet", "CDRESPONSAVELRETIRADA", LA, Inteiro, "Responsável retirada", M::tmRetirada, D_, E::eciLista, L::liResponsavelRetirada, "reret", "RE RET", "Responsável pela retirada"),
        R(C::ResponsavelImplante, "ResponsavelImplante", "cbReImp", "CDRESPONSAVELIMPLANTE", LA, Inteiro, "Responsável implante", M::tmImplante, D_, E::eciLista, L::liResponsavelImplante, "reimp", "RE IMP", "Responsável pelo implante"),
        R(C::ReprodutorIATF, "ReprodutorIATF", "cbReprodutor", "CDREPRODUTORIATF", LA, Inteiro, "Reprodutor", M::tmIatf, D_, E::eciLista, L::liReprodutor, "reprodutor", "Reprodutor", "Reprodutor"),
        R(C::InseminadorIATF, "InseminadorIATF", "cbInseminador", "CDINSEMINADORIATF", LA, Inteiro, "Inseminador", M::tmIatf, D_, E::eciLista, L::liInseminador, "inseminador", "Inseminador", "Inseminador"),
        R(C::TecnicoIATF, "TecnicoIATF", "cbTecnico", "CDTECNICOIATF", LA, Inteiro, "Técnico", M::tmIatf, D_, E::eciLista, L::liTecnico, "tecnicoia", "Técnico IA", "Técnico"),
        R(C::DescongeladorIATF, "DescongeladorIATF", "checkDesc", "DESCONGELADORIATF", LA, Inteiro, "Descongelador", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "desc", "DESC", "Uso do descongelador"),
        R(C::PartidaSemenIATF, "PartidaSemenIATF", "cbPartida", "CDPARTIDASEMENIATF", LA, Inteiro, "Partida de sêmen", M::tmIatf, D_, E::eciLista, L::liPartida, "partida", "Partida", "Partida"),
        R(C::UsoImplante, "UsoImplante", "cbUsImp", "USOIMPLANTE", LA, Texto, "Uso do implante", M::tmImplante, D_, E::eciFixa, L::liNenhuma, "usimp", "US IMP", "Uso do implante"),
        R(C::StatusImpRetirada, "StatusImpRetirada", "cbStRet", "STATUSIMPLANTERETIRADA", LA, Texto, "Status retirada", M::tmRetirada, D_, E::eciFixa, L::liNenhuma, "stret", "ST RET", "Status da retirada do implante"),
        R(C::Rbe, "Rbe", "checkRb", "RBESTIMULODESENVOLVIMENTO", LA, Inteiro, "RBE", M::tmEDFF, D_, E::eciCheck, L::liNenhuma, "rb", "RB", "Retirada de bezerro como estímulo de desenvolvimento folicular final"),
        R(C::Ecg, "Ecg", "checkEcg", "ECGESTIMULODESENVOLVIMENTO", LA, Inteiro, "ECG", M::tmEDFF, D_, E::eciCheck, L::liNenhuma, "ecg", "ECG", "Estrogênio como estímulo de desenvolvimento folicular final"),
        R(C::VacinaReprodutivaIATF, "VacinaReprodutivaIATF", "checkVac", "VACINAREPRODUTIVAIATF", LA, Inteiro, "Vacina reprodutiva", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "vac", "VAC", "Aplicação de vacina reprodutiva"),
        R(C::SupGorduraIATF, "SupGorduraIATF", "checkSg", "SUPLEMENTOGORDURAIATF", LA, Inteiro, "Suplemento gordura", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "sg", "SG", "Utilização de suplemento de gordura"),
        R(C::IdentEletronica, "IdentEletronica", "edtIdEletr", "IDENTIFICACAOELETRONICA", AN, Texto, "Identificação eletrônica", M::tmNenhum, E_, E::eciTexto, L::liNenhuma, "ideletr", "Id. Eletr.", "Identificação eletrônica", 100),
        R(C::DataNascimento, "DataNascimento", "edtNascimento", "DTNASCIMENTO", AN, DataHora, "Data nascimento", M::tmNenhum, E_, E::eciData, L::liNenhuma, "nascimento", "Nascimento", "Data de nascimento"),
        R(C::DataUltimoParto, "DataUltimoParto", "edtUltimoParto", "DTULTIMOPARTO", LA, DataHora, "Data último parto", M::tmNenhum, E_, E::eciData, L::liNenhuma, "ultimoparto", "Últ. Parto", "Data do último parto"),
        R(C::ComposicaoRacial, "ComposicaoRacial", "cbRaca", "CDCOMPOSICAORACIAL", AN, Inteiro, "Composição racial", M::tmNenhum, E_, E::eciLista, L::liComposicaoRacial, "raca", "Raça", "Composição racial"),
        R(C::Categoria, "Categoria", "cbCat", "CDTIPOANIMAL", LA, Inteiro, "Categoria", M::tmNenhum, E_, E::eciLista, L::liCategoria, "cat", "Cat.", "Categoria"),
        R(C::SituacaoAnimal, "SituacaoAnimal", "cbSit", "CDSITUACAOANIMAL", LA, Inteiro, "Situação", M::tmNenhum, E_, E::eciLista, L::liSituacao, "sit", "Sit.", "Situação"),
        R(C::TipoNascimento, "TipoNascimento", "cbTN", "TIPONASCIMENTO", LA, Texto, "Tipo nascimento", M::tmNenhum, E_, E::eciFixa, L::liNenhuma, "tn", "TN", "Tipo de data de nascimento"),
        R(C::SuplementoVitaminico, "SuplementoVitaminico", "chkSv", "SUPLEMENTOVITAMINICO", LA, Inteiro, "Suplemento vitamínico", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "sv", "SV", ""),
        R(C::SuplementoP4, "SuplementoP4", "chkSp4", "SUPLEMENTOP4", LA, Inteiro, "Suplemento P4", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "sp4", "SP4", ""),
        R(C::Ciclicidade, "Ciclicidade", "cbbCiclicidadeItem", "CICLICIDADE", LA, Texto, "Ciclicidade", M::tmNenhum, E_, E::eciFixa, L::liNenhuma, "ciclicidade", "Ciclic.", "Ciclicidade"),
        R(C::TemperaturaRetal, "TemperaturaRetal", "edtTempRetal", "TEMPERATURARETALIATF", LA, Decimal, "Temperatura retal", M::tmIatf, D_, E::eciDecimal, L::liNenhuma, "tempRetal", "Temp. retal", ""),
        R(C::VacaRefugo, "VacaRefugo", "chkRefugo", "VACAREFUGO", LA, Inteiro, "Vaca refugo", M::tmNenhum, D_, E::eciCheck, L::liNenhuma, "REF", "REF", "Vaca refugo"),
        R(C::Cio36, "Cio36", "chkCio36", "CIO36H", LA, Inteiro, "Cio 36h", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "cio36", "CIO 36H", "Cio 36h"),
        R(C::Cio48, "Cio48", "chkCio48", "CIO48H", LA, Inteiro, "Cio 48h", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "cio48", "CIO 48H", "Cio 48h"),
        R(C::DataImplantePrecoce, "DataImplantePrecoce", "edtDataImplantePrecoce", "DTIMPLANTEPRECOCE", LA, Data, "Data implante precoce/superprecoce", M::tmImplantePrecoce, D_, E::eciData, L::liNenhuma, "dtimpprecoce", "DT IMP PREC", "Data implante precoce/superprecoce"),
        R(C::UsoImplantePrecoce, "UsoImplantePrecoce", "cbUsImpPrecoce", "USOIMPLANTEPRECOCE", LA, Texto, "Uso do implante precoce", M::tmImplantePrecoce, D_, E::eciFixa, L::liNenhuma, "usimpprecoce", "US IMP PREC", "Uso do implante precoce"),
        R(C::UsouGnRH, "UsouGnRH", "chkGnRH", "USOUGNRH", LA, Inteiro, "Usou GnRH", M::tmIatf, D_, E::eciCheck, L::liNenhuma, "gnrh", "GnRH", ""),
    }};
}

// Turns code and text pairs into a list, keeping the order in which they are written.
QList<TItemFixoIatf> Itens(std::initializer_list<std::pair<const char*, const char*>> pares)
{
    QList<TItemFixoIatf> itens;
    for (const auto& [codigo, texto] : pares)
        itens.append({QString::fromUtf8(codigo), QString::fromUtf8(texto)});
    return itens;
}

} // namespace

// The static is built on the first call, which C++ makes safe even when threads arrive together,
// and is constant from then on. Its entries do not move, so references and pointers to them stay
// valid until the program ends.
const std::array<TReferenciaCampoIATF, QtdeCamposIatf>& MapaCamposIatf()
{
    static const auto mapa = MontaMapa();
    return mapa;
}

// Direct access by position, without a search; the value must be a real field, below
// QtdeCamposIatf.
const TReferenciaCampoIATF& ReferenciaCampo(TEnumCampoIatf campo)
{
    return MapaCamposIatf()[std::size_t(campo)];
}

// The index is built once and holds pointers into the static table. The loop must take each entry
// by reference, since the address of a copy would be dead after its turn. Names are matched with
// exact case, and an unknown one gives a null pointer, which the caller has to test.
const TReferenciaCampoIATF* ReferenciaPorNomeCampo(const QString& nomeCampo)
{
    static const auto indice = [] {
        QHash<QString, const TReferenciaCampoIATF*> h;
        for (const auto& r : MapaCamposIatf())
            h.insert(r.NomeCampo, &r);
        return h;
    }();
    return indice.value(nomeCampo, nullptr);
}

// Walks the table and returns the first entry with that control name, compared with exact case;
// null when there is none.
const TReferenciaCampoIATF* ReferenciaPorControle(const QString& nomeControle)
{
    for (const auto& r : MapaCamposIatf())
        if (r.NomeControle == nomeControle)
            return &r;
    return nullptr;
}

// The lists are static, so the returned reference stays valid. A field without fixed choices gets
// an empty list, which lets callers loop over the result without testing the field first.
const QList<TItemFixoIatf>& ItensFixosCampo(TEnumCampoIatf campo)
{
    static const QList<TItemFixoIatf> nenhum;
    // Shared by the normal and the early implant. Here code and text are the same, whereas in the
    // lists below a short code stands for a longer text.
    static const QList<TItemFixoIatf> uso =
        Itens({{"Monodose", "Monodose"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"ND", "ND"}});
    // The text begins with the code itself, so the list shows both. TextoCsvLoteAnimal tests these
    // same four codes, and a code added here also needs its wording there.
    static const QList<TItemFixoIatf> status = Itens({{"RN", "RN  Retirado normalmente"},
                                                      {"PA", "PA  Perda antecipada"},
                                                      {"NR", "NR  Não retirado"},
                                                      {"DE", "DE  Desconhecido"}});
    static const QList<TItemFixoIatf> nascimento = Itens({{"I", "I     Informado"}, {"E", "E    Estimado"}});
    static const QList<TItemFixoIatf> ciclicidade = Itens({{"S", "Sim"}, {"N", "Não"}, {"NI", "N/I"}});
    switch (campo) {
    case TEnumCampoIatf::UsoImplante:
    case TEnumCampoIatf::UsoImplantePrecoce:
        return uso;
    case TEnumCampoIatf::StatusImpRetirada:
        return status;
    case TEnumCampoIatf::TipoNascimento:
        return nascimento;
    case TEnumCampoIatf::Ciclicidade:
        return ciclicidade;
    default:
        return nenhum;
    }
}

// Gives an empty text both for an unknown code and for a field without fixed choices. For
// StatusImpRetirada, "PA" gives "PA  Perda antecipada".
QString TextoItemFixo(TEnumCampoIatf campo, const QString& codigo)
{
    for (const auto& item : ItensFixosCampo(campo))
        if (item.Codigo == codigo)
            return item.Texto;
    return {};
}

// Check box fields start as "0", so a box nobody has touched reads as unticked rather than as
// blank. Only the current values are set: the "0" does not become an old value until
// GuardaValoresIniciais runs.
TDadoIatf::TDadoIatf()
{
    for (const auto& r : MapaCamposIatf())
        if (r.Editor == TEnumEditorCampoIatf::eciCheck)
            m_valores[std::size_t(r.Campo)] = QStringLiteral("0");
}

// The flag is kept beside the value because an old value may itself be empty; without it, "was
// empty" and "not known" would look alike.
void TDadoIatf::SetValorAntigo(TEnumCampoIatf campo, const QString& valor)
{
    m_antigos[std::size_t(campo)] = valor;
    m_possuiAntigo[std::size_t(campo)] = true;
}

// Copies the current values as they are at this moment, so it belongs after the row has been
// filled in. Every field is then marked as having an old value, empty ones included, and whatever
// SetValorAntigo had stored is replaced. Later changes to the current values leave the copy alone.
void TDadoIatf::GuardaValoresIniciais()
{
    m_antigos = m_valores;
    m_possuiAntigo.fill(true);
}

// Takes both the stored code (`valor`) and the text already prepared for display (`texto`).
// Columns with their own CSV wording are worked out from the code; the rest go out with the
// display text.
QString TextoCsvLoteAnimal(const QString& nomeCampo, const QString& valor, const QString& texto)
{
    // Upper case here lets the caller pass the column name in any case, unlike
    // ReferenciaPorNomeCampo.
    const QString campo = nomeCampo.toUpper();
    // The CSV has its own words for the removal status: "PA" is written as the translation of
    // "Perda", not as the longer list text with its code. A code outside these four, or an empty
    // one, falls back to the display text.
    if (campo == QLatin1String("STATUSIMPLANTERETIRADA")) {
        if (valor == QLatin1String("RN"))
            return RetornaMensagem(QStringLiteral("Normal"));
        if (valor == QLatin1String("PA"))
            return RetornaMensagem(QStringLiteral("Perda"));
        if (valor == QLatin1String("NR"))
            return RetornaMensagem(QString::fromUtf8("Não retirada"));
        if (valor == QLatin1String("DE"))
            return RetornaMensagem(QStringLiteral("Desconhecido"));
        return texto;
    }
    // The same columns as the eciCheck entries of the table. The list is separate, so a new check
    // box field must be added here too, or its display text is written instead of yes or no.
    static const QStringList flags{
        QStringLiteral("SUPLEMENTOGORDURAIATF"),      QStringLiteral("SUPLEMENTOP4"),
        QStringLiteral("SUPLEMENTOVITAMINICO"),       QStringLiteral("VACAREFUGO"),
        QStringLiteral("VACINAREPRODUTIVAIATF"),      QStringLiteral("DESCONGELADORIATF"),
        QStringLiteral("RBESTIMULODESENVOLVIMENTO"),  QStringLiteral("ECGESTIMULODESENVOLVIMENTO"),
        QStringLiteral("CIO36H"),                     QStringLiteral("CIO48H"),
        QStringLiteral("USOUGNRH")};
    // Text that is not a number converts to 0, so an empty flag is written as "Não", just like
    // "0"; any other number, such as "1", gives "Sim".
    if (flags.contains(campo))
        return RetornaMensagem(valor.toInt() != 0 ? QStringLiteral("Sim") : QString::fromUtf8("Não"));
    // Only "S" and "N" are put into words; any other code, such as "NI", goes out unchanged,
    // without its list text.
    if (campo == QLatin1String("CICLICIDADE")) {
        if (valor == QLatin1String("S"))
            return RetornaMensagem(QStringLiteral("Sim"));
        if (valor == QLatin1String("N"))
            return RetornaMensagem(QString::fromUtf8("Não"));
        return valor;
    }
    return texto;
}
