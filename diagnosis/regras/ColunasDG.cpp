/*
 * Describes the columns of the diagnosis grid and tells, for a row and a column, the text of the
 * cell and whether one row sorts before another. The list of columns is built once and shared by
 * all callers, and the enum value of a column is its position in it. Texto and Menor only read the
 * row. A new column therefore needs an enum value, an entry at the same position and a case in
 * Texto, plus one in Menor if it is to be sortable.
 */
#include "ColunasDG.h"

#include "core/dataset/FormatoBR.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/mensagens/Traducoes.h"

using C = TEnumColunaDG;
using T = TEnumTipoColunaDG;

namespace {

// The entries must stand in the order of TEnumColunaDG, because Coluna goes straight to the
// position of the enum value; a swap would give one column the title and width of another. The
// last flag is true on exactly the columns Menor has a case for, so the two have to change
// together.
QList<TColunaDG> MontaColunas()
{
    const auto S = [](const char* texto) { return QString::fromUtf8(texto); };
    return {
        {C::Check, S("CHECK"), QString(), 20, QString(), T::tcdMarca, false, false},
        {C::Numero, S("NUMERO"), S("Número"), 70, S("Nº matriz"), T::tcdDado, false, true},
        {C::IdentificacaoEletronica, S("IDENTIFICACAOELETRONICA"), S("Ident. eletrônica"), 150,
         S("Identificação eletrônica"), T::tcdDado, false, true},
        {C::DtIatfAnimal, S("DTIATFANIMAL"), S("Dt. Ult. IATF"), 72, S("Data da última IATF"), T::tcdDado, false, true},
        {C::DtUltimoServico, S("DTULTIMOSERVICO"), S("Dt. Ult. Serviço"), 87, S("Data do último serviço"), T::tcdDado,
         false, true},
        {C::DtDiagnosticoAnterior, S("DTDIAGNOSTICO_ANTERIOR"), S("Dt. DG ant."), 80, S("Data do diagnóstico anterior"),
         T::tcdDado, false, true},
        {C::DescDiagAnterior, S("DESCDIAGANTERIOR"), S("DG ant."), 50, S("Diagnóstico anterior"), T::tcdLookup, false,
         false},
        {C::IconeLinha, S("ICONE_LINHA"), S("ST"), 21, S("Status da matriz neste DG"), T::tcdImagem, false, false},
        {C::DiagnosticoSemConfirmacao, S("DIAGNOSTICOSEMCONFIRMACAO"), S("SC"), 22,
         S("Diagnóstico sem confirmações adicionais"), T::tcdImagem, false, true},
        {C::DtDiagnostico, S("DTDIAGNOSTICO"), S("Dt. DG atual"), 85, S("Data do diagnóstico atual"), T::tcdDado, false,
         true},
        {C::CiclicidadeGrid, S("CICLICIDADEGRID"), S("Ciclic."), 55, S("Ciclicidade"), T::tcdLookup, true, false},
        {C::DescDiagAtual, S("DESCDIAGATUAL"), S("DG atual"), 60, S("Diagnóstico atual"), T::tcdLookup, true, false},
        {C::DifDiasDGxIATF, S("DIFDIASDGXIATF"), S("Dif. DG X IATF"), 85,
         S("Diferença de dias entre a data da IATF e a data do DG"), T::tcdCalculado, false, false},
        {C::DiasGestacao, S("DIASGESTACAO"), S("Dias gest."), 60, S("Dias de gestação"), T::tcdDado, true, true},
        {C::OrdemMatrizNaEm, S("ORDEM_MATRIZ_NA_EM"), S("Nº IATF na EM"), 85,
         S("Ordem da IATF do animal na estação de monta"), T::tcdDado, false, true},
        {C::EscoreDG, S("ESCORE_DG"), S("ECC DG atual"), 79, S("Escore do diagnóstico atual"), T::tcdDado, true, true},
        {C::DescResponsavel, S("DESCRESPONSAVEL"), S("Resp."), 40, S("Responsável pelo diagnóstico"), T::tcdLookup, true,
         false},
        {C::DescricaoOrigemPrenhez, S("DESCRICAOORIGEMPRENHEZ"), S("Origem"), 90, S("Origem de prenhez"),
         T::tcdCalculado, false, false},
        {C::Observacao, S("OBSERVACAO"), S("Observação"), 500, S("Observação"), T::tcdDado, true, true},
    };
}

QString Data(const QDate& data) { return data.isValid() ? FormatoBR::Data(data) : QString(); }

// Empty and 0 differ in the grid: no value leaves the cell blank, while 0 shows as a figure.
QString Inteiro(const std::optional<int>& valor) { return valor ? QString::number(*valor) : QString(); }

QString PrimeiraLetra(const QString& nome) { return nome.left(1); }

// -1 / 0 / 1 for two optional values, an empty one before any other.
template <class V>
int Compara(const std::optional<V>& a, const std::optional<V>& b)
{
    // Presence counts as 0 or 1: an empty value against 5 gives 0 - 1 = -1, and two empty ones
    // give 0.
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

int Compara(const QDate& a, const QDate& b)
{
    // Null dates become empty optionals and valid ones their Julian day, so the template's rule of
    // empty first holds for dates too.
    return Compara(a.isValid() ? std::optional<qint64>(a.toJulianDay()) : std::nullopt,
                   b.isValid() ? std::optional<qint64>(b.toJulianDay()) : std::nullopt);
}

int Compara(const QString& a, const QString& b)
{
    // The same rule for text. The comparison below may answer any negative or positive number, so
    // only the sign of the result counts.
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

// An unknown code gives an empty text, and so a blank cell instead of an error.
QString TListasDG::NomeDiagnostico(int codigo) const
{
    for (const auto& [chave, nome] : Diagnosticos)
        if (chave == codigo)
            return nome;
    return {};
}

QString TListasDG::NomeResponsavel(int cdPessoa) const
{
    for (const auto& [chave, nome] : Responsaveis)
        if (chave == cdPessoa)
            return nome;
    return {};
}

namespace ColunasDG {

const QList<TColunaDG>& Colunas()
{
    // Built on the first call and kept until the program ends, so the references handed out here
    // and by Coluna stay valid.
    static const QList<TColunaDG> colunas = MontaColunas();
    return colunas;
}

int Indice(TEnumColunaDG coluna) { return int(coluna); }

const TColunaDG& Coluna(TEnumColunaDG coluna) { return Colunas()[Indice(coluna)]; }

int Quantidade() { return int(Colunas().size()); }

const QStringList& TextosCiclicidade()
{
    // The position is the value held in the row's Ciclicidade: 0 Sim, 1 Não, 2 NI. Reordering the
    // texts would change what existing rows show.
    static const QStringList textos{QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("NI")};
    return textos;
}

QString Texto(const TLinhaDG& l, TEnumColunaDG coluna, const TListasDG& listas)
{
    switch (coluna) {
    // These are columns of the mark and image kinds, so they have no text.
    case C::Check:
    case C::IconeLinha:
    case C::DiagnosticoSemConfirmacao:
        return {};
    case C::Numero:
        return l.Numero;
    case C::IdentificacaoEletronica:
        return l.IdentificacaoEletronica;
    case C::DtIatfAnimal:
        return Data(l.DtIatfAnimal);
    case C::DtUltimoServico:
        return Data(l.DtUltimoServico);
    case C::DtDiagnosticoAnterior:
        return Data(l.DtDiagnosticoAnterior);
    case C::DescDiagAnterior:
        return l.CdDiagnosticoAnterior > 0 ? PrimeiraLetra(listas.NomeDiagnostico(l.CdDiagnosticoAnterior)) : QString();
    case C::DtDiagnostico:
        return Data(l.DtDiagnostico);
    case C::CiclicidadeGrid:
        // A position outside the list, such as -1, gives an empty text here, which the index
        // operator would not allow.
        return TextosCiclicidade().value(l.Ciclicidade);
    case C::DescDiagAtual:
        return l.CdDiagnostico > 0 ? PrimeiraLetra(listas.NomeDiagnostico(l.CdDiagnostico)) : QString();
    case C::DifDiasDGxIATF:
        return Inteiro(l.DifDiasDGxIATF());
    case C::DiasGestacao:
        return Inteiro(l.DiasGestacao);
    case C::OrdemMatrizNaEm:
        return Inteiro(l.OrdemMatrizNaEm);
    case C::EscoreDG:
        // An empty score stays blank, while a stored 0 is shown with its two decimals.
        return l.EscoreDG ? FormatoBR::Numero(*l.EscoreDG, QStringLiteral("#0.00")) : QString();
    case C::DescResponsavel:
        return l.CdResponsavel > 0 ? listas.NomeResponsavel(l.CdResponsavel) : QString();
    case C::DescricaoOrigemPrenhez: {
        // An origin is shown only while the current diagnosis is a pregnancy, so a value left on
        // the row after a change of code does not appear.
        if (!l.OrigemPrenhez || !DiagnosticoPositivo(l.CdDiagnostico))
            return {};
        static const char* const origens[] = {"IATF", "Repasse", "IA convencional"};
        const int origem = *l.OrigemPrenhez;
        // The codes are those RetornaOrigemPrenhez answers: 0 for the IATF, 1 for neither
        // insemination, 2 for the conventional one. The range test guards the array against any
        // other number. The text goes through RetornaMensagem on each call, so the array holds
        // only the source words.
        return origem >= 0 && origem <= 2 ? RetornaMensagem(QString::fromUtf8(origens[origem])) : QString();
    }
    case C::Observacao:
        return l.Observacao;
    }
    return {};
}

// Answers strictly "before", as a sort needs: equal rows give false both ways. For a descending
// order swap a and b; negating the answer would make equal rows each come before the other.
bool Menor(const TLinhaDG& a, const TLinhaDG& b, TEnumColunaDG coluna)
{
    int r = 0;
    switch (coluna) {
    case C::Numero:
        r = Compara(a.NumeroOrdenado, b.NumeroOrdenado);
        break;
    case C::IdentificacaoEletronica:
        r = Compara(a.IdentificacaoEletronica, b.IdentificacaoEletronica);
        break;
    case C::DtIatfAnimal:
        r = Compara(a.DtIatfAnimal, b.DtIatfAnimal);
        break;
    case C::DtUltimoServico:
        r = Compara(a.DtUltimoServico, b.DtUltimoServico);
        break;
    case C::DtDiagnosticoAnterior:
        r = Compara(a.DtDiagnosticoAnterior, b.DtDiagnosticoAnterior);
        break;
    case C::DiagnosticoSemConfirmacao:
        // False counts as 0 and true as 1, so rows without the mark come first.
        r = int(a.DiagnosticoSemConfirmacao) - int(b.DiagnosticoSemConfirmacao);
        break;
    case C::DtDiagnostico:
        r = Compara(a.DtDiagnostico, b.DtDiagnostico);
        break;
    case C::DiasGestacao:
        r = Compara(a.DiasGestacao, b.DiasGestacao);
        break;
    case C::OrdemMatrizNaEm:
        r = Compara(a.OrdemMatrizNaEm, b.OrdemMatrizNaEm);
        break;
    case C::EscoreDG:
        r = Compara(a.EscoreDG, b.EscoreDG);
        break;
    case C::Observacao:
        r = Compara(a.Observacao, b.Observacao);
        break;
    // The remaining columns leave r at 0, so no row comes before another and a stable sort keeps
    // the present order.
    default:
        break;
    }
    return r < 0;
}

} // namespace ColunasDG
