/*
 * Builds the export data set in two passes: the kept columns become fields first, then each grid
 * row becomes one posted record filled by field name.
 */
#include "ExportacaoDG.h"

#include "core/dataset/ConjuntoDados.h"
#include "core/mensagens/Traducoes.h"

namespace ExportacaoDG {

std::unique_ptr<ConjuntoDados> ConjuntoDaGrade(const TLinhasDG& linhas, const TListasDG& listas)
{
    using C = TEnumColunaDG;
    auto conjunto = std::make_unique<ConjuntoDados>();
    QList<TColunaDG> colunas;
    for (const TColunaDG& c : ColunasDG::Colunas()) {
        if (c.Coluna == C::Check || c.Coluna == C::IconeLinha)
            continue;
        // Kept for the row loop, which must ask only for fields that were created.
        colunas.append(c);
        // The flag stays a number; the other columns, dates and figures included, go out as the
        // cell's text.
        if (c.Coluna == C::DiagnosticoSemConfirmacao)
            conjunto->AdicionaCampo(c.Campo, TipoDado::InteiroCurto).DefineRotulo(RetornaMensagem(c.Cabecalho));
        else
            conjunto->AdicionaCampo(c.Campo, TipoDado::Texto, 600).DefineRotulo(RetornaMensagem(c.Cabecalho));
    }
    conjunto->Abre();
    for (int indice : linhas.OrdemExibicao()) {
        const TLinhaDG& l = linhas.Linha(indice);
        conjunto->Adiciona();
        for (const TColunaDG& c : colunas)
            conjunto->CampoPorNome(c.Campo).DefineValor(c.Coluna == C::DiagnosticoSemConfirmacao
                                                            ? QVariant(l.DiagnosticoSemConfirmacao ? 1 : 0)
                                                            : QVariant(ColunasDG::Texto(l, c.Coluna, listas)));
        conjunto->Posta();
    }
    // Filling leaves the set on its last record; the reader starts from the first.
    conjunto->Primeiro();
    return conjunto;
}

} // namespace ExportacaoDG
