/*
 * Builds the layout of the list of animals without origin on top of ModeloBaseRelatorio, keeping
 * its page and title but replacing the contents of its footer. One table of columns drives both
 * the header and the data line, and the summary band adds the count and the signature. The data
 * set is bound to the report, not read here.
 */
#include "ModeloAnimaisSemOrigem.h"

#include "ModeloBaseRelatorio.h"
#include "core/mensagens/Traducoes.h"

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }
QString T(const char* texto) { return RetornaMensagem(S(texto)); }

const QString Fonte = QStringLiteral("Liberation Sans");
const QColor Cinza(0xD9, 0xD9, 0xD9);

// The text is returned as it stands by an expression, whereas Texto receives bracketed ones such
// as [COUNT]. It is captured by copy because the function outlives this call.
Elemento& Fixo(Banda& banda, double x, double y, double w, double h, const QString& texto)
{
    return banda.Expressao(x, y, w, h, [texto](const ContextoTexto&) { return texto; });
}

} // namespace

Relatorio ModeloAnimaisSemOrigem(ConjuntoDados& animais)
{
    Relatorio r = ModeloBaseRelatorio(QPageLayout::Portrait);
    const double largura = r.LarguraUtilMm();
    struct Coluna {
        const char* campo;
        const char* titulo;
        double largura;
        Qt::Alignment alinhamento;
    };
    // 190 mm in all.
    const Coluna colunas[] = {
        {"DATAINSEMINACAO", "Data ins.", 17, Qt::AlignHCenter}, {"NUMERO", "Nº animal", 19, Qt::AlignLeft},
        {"INSEMINADA", "Ins.", 8, Qt::AlignHCenter},            {"RACA", "Raça", 22, Qt::AlignLeft},
        {"CATEGORIAANIMAL", "Categ. partos", 24, Qt::AlignLeft}, {"DIAGNOSTICOANTERIOR", "DG anterior", 28, Qt::AlignLeft},
        {"DIAGNOSTICOFINAL", "DG final", 28, Qt::AlignLeft},     {"DIASGESTACAO", "Dias gest.", 12, Qt::AlignHCenter},
        {"EVENTO", "Evento", 15, Qt::AlignHCenter},             {"PREVISAO_PARTO", "Prev. parto", 17, Qt::AlignHCenter},
    };
    Banda& cabecalho = r.CabecalhoColuna(6);
    Banda& linha = r.Dados(5);
    double x = 0;
    // Header and field take the same `x` and width, which keeps them aligned: the first columns
    // start at 0, 17 and 36 mm. A width changed here must be made up in another column.
    for (const Coluna& c : colunas) {
        Fixo(cabecalho, x, 0, c.largura, 6, T(c.titulo)).Fonte(Fonte, 7.5, true).Moldura().Fundo(Cinza).Alinha(c.alinhamento);
        linha.Campo(x, 0, c.largura, 5, QLatin1String(c.campo))
            .Fonte(Fonte, 7.5)
            .Cresce()
            .Moldura()
            .AteFimBanda()
            .Alinha(c.alinhamento);
        x += c.largura;
    }
    r.DadosDe(animais, QStringLiteral("frxDBDataset1"));

    // The total and the signature, framed together.
    Banda& sumario = r.Sumario(34);
    sumario.Moldura(0, 3, largura, 30);
    Fixo(sumario, 3, 6, 62, 6, T("Total de animais sem origem:.......")).Fonte(Fonte, 9, true);
    sumario.Texto(65, 6, 30, 6, QStringLiteral("[COUNT]")).Fonte(Fonte, 9, true);
    // The line is 90 mm long and centred: on 190 mm it runs from 50 to 140, and the caption below
    // uses the same span.
    sumario.Linha(largura / 2 - 45, 24, largura / 2 + 45, 24);
    Fixo(sumario, largura / 2 - 45, 25, 90, 5, T("Técnico responsável")).Fonte(Fonte, 8.5).Centro();

    Banda& rodape = *r.BandaDo(TipoBanda::RodapePagina);
    // The base footer is emptied first, or its texts would print under these two at the same
    // positions.
    rodape.elementos.clear();
    rodape.Texto(0, 1, largura, 5, QStringLiteral("[Page#] [GetTexto('de')] [TotalPages#]")).Centro().Moldura();
    rodape.Texto(0, 6, largura, 5, QStringLiteral("[DBDataSetFazenda.\"NOME\"]")).Moldura();
    return r;
}
