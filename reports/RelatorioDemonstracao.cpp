/*
 * Opens the query of animals and lays it out as a table report grouped by category. The caller
 * opens the data set first and then hands it to the layout function, which only binds it and
 * returns the finished report. The field names in the table, the group and the bracketed texts
 * must match the columns of the query.
 */
#include "RelatorioDemonstracao.h"

#include "ModeloBaseRelatorio.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/dominio/ConsultasRelatorios.h"

std::unique_ptr<TQueryDataSet> AbreAnimaisDemonstracao(Conexao& conexao)
{
    auto animais = std::make_unique<TQueryDataSet>(&conexao);
    animais->DefineConsulta(ConsultasRelatorios::AnimaisPorCategoria());
    animais->Abre();
    return animais;
}

Relatorio RelatorioDemonstracao(ConjuntoDados& animais, QPageLayout::Orientation orientacao)
{
    Relatorio r = ModeloBaseRelatorio(orientacao);
    const double largura = r.LarguraUtilMm();
    const double numero = 30, nascimento = 30, categoria = 55;
    // The electronic identification takes what the three fixed columns (115 mm together) leave, so
    // the table fills the page in either orientation: a usable width of 190 mm gives it 75.
    const double eletronica = largura - numero - nascimento - categoria;
    r.Tabela({{QStringLiteral("NUMERO"), QStringLiteral("Número"), numero},
              {QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"), categoria},
              {QStringLiteral("DTNASCIMENTO"), QStringLiteral("Nascimento"), nascimento, Qt::AlignHCenter},
              {QStringLiteral("IDENTIFICACAOELETRONICA"), QStringLiteral("Identificação eletrônica"), eletronica}})
        .SombraAlternada(QColor(0xEE, 0xEE, 0xEE));
    r.DadosDe(animais);

    // Needs the rows ordered by CATEGORIA, as the query delivers them.
    Grupo& grupo = r.AgrupaPor(QStringLiteral("CATEGORIA")).RepeteCabecalho();
    grupo.Cabecalho(6).Texto(0, 0, largura, 6, QStringLiteral("Categoria: [CATEGORIA]")).Negrito();
    grupo.Rodape(7).Texto(0, 0.5, largura, 6, QStringLiteral("Total da categoria [CATEGORIA]: [COUNT]"))
        .Negrito()
        .Direita();

    Banda& sumario = r.Sumario(9);
    sumario.Linha(0, 1, largura, 1).Espessura(0.4);
    sumario.Texto(0, 2, largura, 6, QStringLiteral("Total de animais: [COUNT]")).Negrito().Direita();
    return r;
}
