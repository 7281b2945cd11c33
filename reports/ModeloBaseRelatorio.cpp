/*
 * Gives the report models a common start: page, margins, title with logo and a two-line footer, to
 * which the caller adds its own bands.
 */
#include "ModeloBaseRelatorio.h"

Relatorio ModeloBaseRelatorio(QPageLayout::Orientation orientacao)
{
    Relatorio r;
    if (orientacao == QPageLayout::Landscape)
        r.Paisagem();
    else
        r.Retrato();
    r.Margens(10);
    // Read after the orientation and margins are set, since the positions below are measured from
    // it. In A4 portrait it is 190 mm, so the title takes 145 and the logo starts at 150.
    const double largura = r.LarguraUtilMm();

    Banda& titulo = r.TituloRelatorio(AlturaTituloBase);
    titulo.Texto(0, 0, largura - 45, 12, QStringLiteral("[tituloRel]"))
        .Fonte(QStringLiteral("Liberation Sans"), 14, true)
        .Quebra();
    titulo.Imagem(largura - 40, 0, 40, 12, QStringLiteral("logo"));

    Banda& rodape = r.RodapePagina(AlturaRodapeBase);
    rodape.Texto(0, 1, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]"))
        .Centro()
        .Moldura();
    rodape.Texto(0, 6, largura, 5,
                 QStringLiteral("HARVOLI IATF - [DBDataSetFazenda.\"NOME\"] [DBDataSetFazenda.\"NOME_PROPRIETARIO\"] "))
        .Moldura();
    return r;
}
