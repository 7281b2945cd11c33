/*
 * Turns the engine's rows into CSV text lines. One constant list of cells drives both the header
 * and the row lines, so the two stay in step when a column is added or moved. Each value goes
 * through the engine's shown text, then the rewrite of coded columns, then the CSV cell
 * formatting, and the engine itself is not changed.
 */
#include "ExportacaoCsvGradeLote.h"

#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "batches/regras/validacoes/ValidacoesLoteAnimal.h"
#include "reports/banda/ArquivoCsv.h"

namespace {

using C = TEnumCampoIatf;

// The cells of a row's CSV line, in the header's order; the IATF-order text follows.
constexpr C ColunasCsv[] = {
    C::NumeroAnimal,       C::IdentEletronica,     C::ComposicaoRacial,   C::DataNascimento,
    C::TipoNascimento,     C::Categoria,           C::SituacaoAnimal,     C::DataUltimoParto,
    C::Escore,             C::HrImplante,          C::ProdutoImplante,    C::EstrogenioImplante,
    C::DoseEstrogenio,     C::UsoImplante,         C::ResponsavelImplante, C::ProdutoLuteolise1,
    C::DoseLuteolise1,     C::ProdutoLuteolise2,   C::DoseLuteolise2,     C::Rbe,
    C::Ecg,                C::ProdutoEstimuloDes,  C::DoseEstimuloDes,    C::ProdutoEstimuloOvu,
    C::DoseEstimuloOvu,    C::HrRetirada,          C::ResponsavelRetirada, C::StatusImpRetirada,
    C::ReprodutorIATF,     C::PartidaSemenIATF,    C::InseminadorIATF,    C::TecnicoIATF,
    C::Ciclicidade,        C::TemperaturaRetal,    C::DescongeladorIATF,  C::VacinaReprodutivaIATF,
    C::SupGorduraIATF,     C::SuplementoP4,        C::UsouGnRH,           C::SuplementoVitaminico,
    C::Observacao,
};

} // namespace

namespace ExportacaoCsvGradeLote {

QStringList LinhasCsv(const TMotorGradeLoteAnimal& motor, const QString& titulo)
{
    QStringList linhas;
    linhas << titulo;
    QString cabecalho;
    for (C campo : ColunasCsv)
        cabecalho += TextoCelulaCsv(ReferenciaCampo(campo).Cabecalho) + QLatin1Char(';');
    // This column has no cell in the map: its value is the row's OrdemIatf, so header and value
    // are both added by hand, after the loops.
    cabecalho += QStringLiteral("IATF;");
    linhas << cabecalho;
    // Linha(i) is walked directly, not the displayed list, so rows hidden by a search are exported
    // too.
    for (int i = 0; i < motor.TotalLinhas(); ++i) {
        const TDadoIatf& linha = motor.Linha(i);
        if (linha.Valor(C::NumeroAnimal).trimmed().isEmpty() && linha.Valor(C::PartidaSemenIATF).isEmpty())
            continue;
        QString texto;
        for (C campo : ColunasCsv) {
            const TReferenciaCampoIATF& ref = ReferenciaCampo(campo);
            // Each field ends in a semicolon, the last one too, so the header and the rows both
            // carry 42 of them: 41 cells and the IATF order.
            texto += TextoCelulaCsv(TextoCsvLoteAnimal(ref.NomeCampo, linha.Valor(campo), motor.TextoCampo(linha, campo))) +
                     QLatin1Char(';');
        }
        texto += TextoCelulaCsv(linha.OrdemIatf) + QLatin1Char(';');
        linhas << texto;
    }
    return linhas;
}

} // namespace ExportacaoCsvGradeLote
