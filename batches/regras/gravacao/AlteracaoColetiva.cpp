/*
 * Puts new values for a few chosen fields on many cow rows at once, checking first and writing
 * afterwards. CamposAlteracaoColetiva is the fixed catalogue that ties a caption to a column, a
 * table and an editor, and the write refuses a column outside it. ValidaAlteracaoColetiva reads
 * the ticked rows, lays the new values over the stored ones and stops at the first broken rule,
 * without writing anything. GravaAlteracoesColetivas repeats none of those rules, so the caller
 * has to validate first and, when PerguntaCamposEmBranco comes back true, ask before saving.
 */
#include "AlteracaoColetiva.h"

#include "batches/regras/validacoes/ValidacoesLoteAnimal.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using M = TEnumTipoManejo;
using T = TEnumTipoCampoIATF;

// Built on the first call and kept for the life of the program, so the reference, and the pointers
// CampoAlteravel takes from it, stay valid.
const QList<TCampoAlteravel>& CamposAlteracaoColetiva()
{
    static const QList<TCampoAlteravel> campos = [] {
        const struct {
            const char* legenda;
            const char* coluna;
            // True when the column belongs to the animal itself and not to her row in the phase;
            // such a change is then seen wherever that animal appears.
            bool animal;
            T tipo;
        } tabela[] = {
            {"Aplicação de vacina reprodutiva", "VACINAREPRODUTIVAIATF", false, T::tciChecks},
            {"Categoria do animal", "CDTIPOANIMAL", false, T::tciCategoriaAnimal},
            {"Ciclicidade", "CICLICIDADE", false, T::tciCiclicidade},
            {"Cio 36h", "CIO36H", false, T::tciChecks},
            {"Cio 48h", "CIO48H", false, T::tciChecks},
            {"Composição racial", "CDCOMPOSICAORACIAL", true, T::tciComposicaoRacial},
            {"Data de nascimento", "DTNASCIMENTO", true, T::tciData},
            {"Data último parto", "DTULTIMOPARTO", false, T::tciData},
            {"Dose implante", "DOSEESTROGENIO", false, T::tciNumerico},
            {"Dose luteólise 1", "DOSELUTEOLISE1", false, T::tciNumerico},
            {"Dose luteólise 2", "DOSELUTEOLISE2", false, T::tciNumerico},
            {"Dose estímulo des. folicular final", "DOSEESTIMULODESENVOLVIMENTO", false, T::tciNumerico},
            {"Dose estímulo ovulatório", "DOSEESTIMULOOVULATORIO", false, T::tciNumerico},
            {"ECG", "ECGESTIMULODESENVOLVIMENTO", false, T::tciChecks},
            {"Escore", "ESCORE", false, T::tciEscore},
            {"Estrogênio implante", "CDESTROGENIOIMPLANTE", false, T::tciProdutoEstrogenio},
            {"Hora implante", "HRIMPLANTE", false, T::tciHora},
            {"Hora da IATF", "HRIATF", false, T::tciHora},
            {"Hora retirada", "HRRETIRADA", false, T::tciHora},
            {"Inseminador", "CDINSEMINADORIATF", false, T::tciInseminador},
            {"Observação", "OBSERVACAO", false, T::tciObs},
            {"Partida de sêmen", "CDPARTIDASEMENIATF", false, T::tciPartidaSemen},
            {"Produto implante", "CDPRODUTOIMPLANTE", false, T::tciProdutoImplante},
            {"Produto luteólise 1", "CDPRODUTOLUTEOLISE1", false, T::tciProdutoLuteolise1},
            {"Produto luteólise 2", "CDPRODUTOLUTEOLISE2", false, T::tciProdutoLuteolise2},
            {"Produto estímulo des. folicular final", "CDPRODUTOESTIMULODES", false, T::tciProdutoEdff},
            {"Produto estímulo ovulatório", "CDPRODUTOESTIMULOOVULATORIO", false, T::tciProdutoEov},
            {"RB", "RBESTIMULODESENVOLVIMENTO", false, T::tciChecks},
            {"Reprodutor", "CDREPRODUTORIATF", false, T::tciReprodutor},
            {"Responsável pelo implante", "CDRESPONSAVELIMPLANTE", false, T::tciRespImplante},
            {"Responsável pela retirada", "CDRESPONSAVELRETIRADA", false, T::tciRespRetirada},
            {"Situação", "CDSITUACAOANIMAL", false, T::tciSituacaoAnimal},
            {"Status da retirada do implante", "STATUSIMPLANTERETIRADA", false, T::tciStatusRetiradaImplante},
            {"Técnico", "CDTECNICOIATF", false, T::tciTecnico},
            {"Temperatura retal", "TEMPERATURARETALIATF", false, T::tciNumerico},
            {"Uso do descongelador", "DESCONGELADORIATF", false, T::tciChecks},
            {"Uso implante", "USOIMPLANTE", false, T::tciUsoImplante},
            {"Utilização de suplemento de gordura", "SUPLEMENTOGORDURAIATF", false, T::tciChecks},
            {"Utilização de suplemento vitamínico", "SUPLEMENTOVITAMINICO", false, T::tciChecks},
            {"Utilização de suplemento P4", "SUPLEMENTOP4", false, T::tciChecks},
            {"Utilização de GnRH", "USOUGNRH", false, T::tciChecks},
            {"Uso implante precoce", "USOIMPLANTEPRECOCE", false, T::tciUsoImplante},
        };
        QList<TCampoAlteravel> lista;
        // The order of the table above becomes the order of the list. Captions carry accents and
        // are decoded as UTF-8; column names are plain ASCII.
        for (const auto& l : tabela)
            lista.append({QString::fromUtf8(l.legenda), QLatin1String(l.coluna),
                          l.animal ? QStringLiteral("ANIMAL") : QStringLiteral("LOTEANIMAL"), l.tipo});
        return lista;
    }();
    return campos;
}

// The comparison is exact, capitals included, so callers pass the column just as the table spells
// it.
const TCampoAlteravel* CampoAlteravel(const QString& coluna)
{
    // The loop variable is a reference into the static list; with a copy, the returned pointer
    // would dangle.
    for (const TCampoAlteravel& c : CamposAlteracaoColetiva())
        if (c.Coluna == coluna)
            return &c;
    return nullptr;
}

namespace {

// Up to this many ticked cows are read by their keys; more, with their phase.
constexpr int MaximoChavesLidasPorLista = 50;

// The steps checked for each cow, in this order, which also decides whose message is shown when
// two steps fail. tmNenhum is included so that the cow's own columns go through the same mandatory
// and optional rule.
const M ManejosVerificados[] = {M::tmImplante, M::tmLuteolise1, M::tmLuteolise2, M::tmEDFF,
                                M::tmEOV,      M::tmRetirada,   M::tmIatf,       M::tmNenhum};

// A step recorded on the row as the row read holds it (the same rule as PossuiManejoRegistrado).
bool ManejoRegistrado(const QSqlRecord& linha, M manejo)
{
    // A NULL key reads as 0, so NULL and 0 both count as not recorded.
    auto chave = [&](const char* c) { return linha.value(QLatin1String(c)).toLongLong() > 0; };
    switch (manejo) {
    case M::tmImplante: return chave("CDPRODUTOIMPLANTE");
    case M::tmLuteolise1: return chave("CDPRODUTOLUTEOLISE1");
    case M::tmLuteolise2: return chave("CDPRODUTOLUTEOLISE2");
    case M::tmEDFF: return chave("CDPRODUTOESTIMULODES");
    case M::tmEOV: return chave("CDPRODUTOESTIMULOOVULATORIO");
    // The removal has no product key to look at; a non-empty status is what marks it as done.
    case M::tmRetirada: return !linha.value(QStringLiteral("STATUSIMPLANTERETIRADA")).toString().isEmpty();
    case M::tmIatf: return chave("CDREPRODUTORIATF");
    case M::tmImplantePrecoce: return !linha.value(QStringLiteral("DTIMPLANTEPRECOCE")).isNull();
    case M::tmNenhum: break;
    }
    return false;
}

// A NULL value and a column that the record does not have both give an empty text.
QString TextoDaLinha(const QSqlRecord& linha, const QString& coluna)
{
    const QVariant v = linha.value(coluna);
    return v.isNull() ? QString() : v.toString();
}

// What the change does to one cow, started afresh for each row. `esvaziados` holds the steps where
// the change blanks a mandatory column; `preenchidos` holds the steps touched by the change that
// end with their mandatory columns filled, by new or by stored values. The implant rules in
// ValidaAlteracaoColetiva are decided from these two sets.
struct EstadoVaca {
    TTipoManejoSet esvaziados;
    TTipoManejoSet preenchidos;
    bool existeCampoEmBranco = false;
};

// Null means that the field is not being changed, which differs from a field chosen with an empty
// value: the first keeps the stored value, the second clears it.
const TAlteracaoCampo* Escolhido(const TListaAlteracoes& alteracoes, const QString& coluna)
{
    for (const TAlteracaoCampo& a : alteracoes)
        if (a.Coluna == coluna)
            return &a;
    return nullptr;
}

// Builds the message from a general text, the cow's number and, when given, the reason, parted by
// carriage returns. It is never empty, which matters because a non-empty message is how a failure
// is recognised.
QString ErroAnimal(const QSqlRecord& linha, const QString& texto)
{
    QString mensagem = RetornaMensagem(QStringLiteral("MSG121")) + QLatin1Char('\r')
                       + RetornaMensagem(QStringLiteral("Número do animal:")) + TextoDaLinha(linha, QStringLiteral("NUMERO"));
    if (!texto.isEmpty())
        mensagem += QLatin1Char('\r') + texto;
    return mensagem;
}

// One step of one cow; false with the message when the step would be left half filled or
// holds optional values without any mandatory one.
bool ValidaCamposFase(const QSqlRecord& linha, const TListaAlteracoes& alteracoes, const TCamposDoManejo& campos,
                      M manejo, EstadoVaca& estado, QString& mensagem)
{
    // Captions stand for the columns in these four lists, so within one step two columns must not
    // share a caption: the second would be taken as already handled.
    QStringList obrigPreenchidos, obrigVazios, opcPreenchidos, opcVazios;
    auto legendaDe = [](const QList<QPair<QString, QString>>& lista, const QString& coluna) -> const QString* {
        for (const auto& par : lista)
            if (par.first == coluna)
                return &par.second;
        return nullptr;
    };
    // First the new values are sorted into the lists; the loops further down add the stored values
    // of the columns that are not being changed.
    for (const TAlteracaoCampo& a : alteracoes) {
        if (const QString* legenda = legendaDe(campos.Obrigatorios, a.Coluna)) {
            if (a.Preenchido) {
                obrigPreenchidos.append(*legenda);
            } else {
                obrigVazios.append(*legenda);
                estado.esvaziados.Inclui(manejo);
            }
        }
        if (const QString* legenda = legendaDe(campos.Opcionais, a.Coluna))
            (a.Preenchido ? opcPreenchidos : opcVazios).append(*legenda);
    }
    // The change does not touch this step, or only blanks optional columns of it, which cannot
    // leave it half filled.
    if (obrigPreenchidos.isEmpty() && obrigVazios.isEmpty() && opcPreenchidos.isEmpty())
        return true;
    for (const auto& [coluna, legenda] : campos.Obrigatorios) {
        if (obrigPreenchidos.contains(legenda) || obrigVazios.contains(legenda))
            continue;
        // A configured column that the query did not return ends the check of this step, which
        // then counts as accepted and is not added to `preenchidos`.
        if (linha.indexOf(coluna) < 0)
            return true;
        (TextoDaLinha(linha, coluna).trimmed().isEmpty() ? obrigVazios : obrigPreenchidos).append(legenda);
    }
    for (const auto& [coluna, legenda] : campos.Opcionais) {
        if (opcPreenchidos.contains(legenda) || opcVazios.contains(legenda))
            continue;
        if (linha.indexOf(coluna) < 0)
            return true;
        // Only filled stored values are noted here. `opcVazios` therefore keeps just the optional
        // columns that the change itself blanks, which the question about blank fields relies on.
        if (!TextoDaLinha(linha, coluna).isEmpty())
            opcPreenchidos.append(legenda);
    }
    // With product and dose both mandatory, giving a product to a cow without a dose puts the
    // product in `obrigPreenchidos` and the dose in `obrigVazios`; the step is refused and MSG42
    // names the dose, the first blank caption.
    if (!obrigPreenchidos.isEmpty() && !obrigVazios.isEmpty()) {
        mensagem = ErroAnimal(linha, PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {obrigVazios.first()}));
        return false;
    }
    if (!opcPreenchidos.isEmpty() && obrigPreenchidos.isEmpty()) {
        mensagem = ErroAnimal(linha, {});
        return false;
    }
    // tmNenhum stays out because it is no step: with it in the set, filling a cow's own column
    // would demand an implant.
    if (manejo != M::tmNenhum && !obrigPreenchidos.isEmpty())
        estado.preenchidos.Inclui(manejo);
    // After the two refusals above, a blank mandatory column means that nothing in the step is
    // filled. The question is raised when the change also blanked an optional column of it.
    if (!obrigVazios.isEmpty() && !opcVazios.isEmpty())
        estado.existeCampoEmBranco = true;
    return true;
}

QString TextoValor(const TAlteracaoCampo& a)
{
    return a.Valor.isNull() ? QString() : a.Valor.toString();
}

// The product and dose rule of each step whose product or dose is being changed.
QString ValidaProdutosDoses(const QSqlRecord& linha, const TListaAlteracoes& alteracoes,
                            const TMetodoValidaProd& validaProduto)
{
    // The rule is an optional argument of ValidaAlteracaoColetiva; without it products and doses
    // are not checked here.
    if (!validaProduto)
        return {};
    const struct {
        M manejo;
        const char* produto;
        const char* dose;
        const char* legendaDose;
        const char* legendaManejo;
    } passos[] = {
        {M::tmImplante, "CDPRODUTOIMPLANTE", "DOSEESTROGENIO", "", "Implante"},
        {M::tmLuteolise1, "CDPRODUTOLUTEOLISE1", "DOSELUTEOLISE1", "Dose", "Luteólise 1"},
        {M::tmLuteolise2, "CDPRODUTOLUTEOLISE2", "DOSELUTEOLISE2", "Dose", "Luteólise 2"},
        {M::tmEDFF, "CDPRODUTOESTIMULODES", "DOSEESTIMULODESENVOLVIMENTO", "Dose", "Edf"},
        {M::tmEOV, "CDPRODUTOESTIMULOOVULATORIO", "DOSEESTIMULOOVULATORIO", "Dose", "Estímulo ovulatório"},
    };
    // The steps are tried in table order and the first message ends the search.
    for (const auto& p : passos) {
        const TAlteracaoCampo* produto = Escolhido(alteracoes, QLatin1String(p.produto));
        const TAlteracaoCampo* dose = Escolhido(alteracoes, QLatin1String(p.dose));
        // A step whose product and dose both stay as they are is not judged again, so old stored
        // values do not block an unrelated change.
        if (!produto && !dose)
            continue;
        // The rule needs the pair, so the half that is not being changed comes from the row.
        // Changing only the dose to 2 on a cow with product 15 checks product "15" with dose "2".
        // A chosen but empty value goes in as empty and does not fall back to the stored one.
        const QString textoProduto = produto ? TextoValor(*produto) : TextoDaLinha(linha, QLatin1String(p.produto));
        const QString textoDose = dose ? TextoValor(*dose) : TextoDaLinha(linha, QLatin1String(p.dose));
        const QString mensagem = validaProduto(p.manejo, textoProduto, textoDose, QString::fromUtf8(p.legendaDose),
                                               QStringLiteral("Produto"), QString::fromUtf8(p.legendaManejo));
        if (!mensagem.isEmpty())
            return ErroAnimal(linha, mensagem);
    }
    return {};
}

} // namespace

TResultadoValidacaoColetiva ValidaAlteracaoColetiva(Conexao& conexao, int cdLoteItem, const TListaChaves& cdLoteAnimais,
                                                    const TListaAlteracoes& alteracoes,
                                                    const TMapaCamposObrigatoriosPorFase& camposPorFase,
                                                    const TMetodoValidaProd& validaProduto)
{
    TResultadoValidacaoColetiva resultado;
    const bool mudaReprodutor = Escolhido(alteracoes, QStringLiteral("CDREPRODUTORIATF")) != nullptr;
    const bool mudaPartida = Escolhido(alteracoes, QStringLiteral("CDPARTIDASEMENIATF")) != nullptr;
    const TAlteracaoCampo* categoria = Escolhido(alteracoes, QStringLiteral("CDTIPOANIMAL"));
    const TAlteracaoCampo* situacao = Escolhido(alteracoes, QStringLiteral("CDSITUACAOANIMAL"));
    // Gathered over all the rows looked at: one cow with such a step is enough to raise the
    // question.
    bool existeCampoEmBranco = false;
    // The bull that owns the chosen semen batch (0: none chosen).
    const TAlteracaoCampo* partida = Escolhido(alteracoes, QStringLiteral("CDPARTIDASEMENIATF"));
    const TAlteracaoCampo* reprodutor = Escolhido(alteracoes, QStringLiteral("CDREPRODUTORIATF"));
    qint64 donoPartida = 0;
    if (partida && partida->Valor.toLongLong() > 0) {
        QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT CDANIMAL FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = :P"),
                                       {{QStringLiteral("P"), partida->Valor.toLongLong()}});
        // A batch that is not found gives -1, not 0: 0 would switch the owner check off, while -1
        // matches no bull key and so refuses the change.
        donoPartida = q.next() ? q.value(0).toLongLong() : -1;
    }

    // The ticked cows, in the database's order. A few are read by their keys; more are read
    // with the whole phase through its index and picked by key here: the engine compiles a
    // long IN list term by term and tests every row against it, which costs far more than
    // reading the phase's other rows.
    const QString colunas = QStringLiteral(
        "SELECT AN.NUMERO, AN.CDCOMPOSICAORACIAL, AN.DTNASCIMENTO, AN.IDENTIFICACAOELETRONICA, LA.* "
        "FROM LOTEANIMAL LA INNER JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
        "WHERE LA.CDLOTEITEM = :CDLOTEITEM AND COALESCE(LA.CADASTRADOPELODG, 0) = 0");
    // With 50 keys the rows are asked for by key; with 51 the whole phase is read and filtered
    // through `marcadas`.
    const bool pelaFase = cdLoteAnimais.size() > MaximoChavesLidasPorLista;
    const QSet<qint64> marcadas = pelaFase ? QSet<qint64>(cdLoteAnimais.cbegin(), cdLoteAnimais.cend()) : QSet<qint64>();
    QString falha;
    // Returns false at the first cow that fails, with the reason in `falha`. It may run for
    // several groups of keys, so `falha` and `existeCampoEmBranco` live outside it.
    auto verificaVacas = [&](QSqlQuery& q) {
        // The record's shape is read once (the driver asks the database each time);
        // every row then only takes its values.
        QSqlRecord linha = q.record();
        const int colunaChave = linha.indexOf(QStringLiteral("CDLOTEANIMAL"));
        while (q.next()) {
            // Unticked rows of the phase are passed over before their values are copied or
            // checked.
            if (pelaFase && !marcadas.contains(q.value(colunaChave).toLongLong()))
                continue;
            // Copying by position works because `linha` was taken from this same query, so both
            // have the same columns in the same order.
            for (int i = 0; i < linha.count(); ++i)
                linha.setValue(i, q.value(i));
            EstadoVaca estado;
            for (M manejo : ManejosVerificados)
                if (!ValidaCamposFase(linha, alteracoes, camposPorFase.value(manejo), manejo, estado, falha))
                    return false;
            existeCampoEmBranco = existeCampoEmBranco || estado.existeCampoEmBranco;
            falha = ValidaProdutosDoses(linha, alteracoes, validaProduto);
            if (!falha.isEmpty())
                return false;
            // This depends on the chosen fields alone, not on the cow, so the message carries no
            // number. It comes up at the first row that passes the checks above.
            if (mudaReprodutor && !mudaPartida) {
                falha = QStringLiteral("Não é possível alterar o reprodutor sem alterar/confirmar a partida a ser "
                                       "utilizada.");
                return false;
            }
            if (donoPartida != 0) {
                // The bull that the cow will have after the change: the new one if chosen, else
                // the stored one. If the batch belongs to bull 812 and only the batch is changed,
                // a cow recorded with bull 815 is refused.
                const qint64 touro = reprodutor ? reprodutor->Valor.toLongLong()
                                                : linha.value(QStringLiteral("CDREPRODUTORIATF")).toLongLong();
                if (touro != donoPartida) {
                    falha = ErroAnimal(linha, QStringLiteral("A partida informada não pertence ao reprodutor "
                                                             "selecionado."));
                    return false;
                }
            }
            const QString cdCategoria = categoria ? TextoValor(*categoria) : TextoDaLinha(linha, QStringLiteral("CDTIPOANIMAL"));
            const QString cdSituacao = situacao ? TextoValor(*situacao) : TextoDaLinha(linha, QStringLiteral("CDSITUACAOANIMAL"));
            // Runs even when neither field is being changed, with the stored pair, so a cow whose
            // stored category and situation do not go together stops the collective change of
            // other fields too.
            const QString combinacao = TValidacoesLoteAnimal::ValidaCombinacaoCategoriaSituacao(cdCategoria, cdSituacao);
            if (!combinacao.isEmpty()) {
                falha = ErroAnimal(linha, combinacao);
                return false;
            }
            // The other steps need an implant, either filled by this change or already on the row.
            // Giving a removal status to a cow with no implant product ends here with MSG194.
            if (!estado.preenchidos.Vazio() && !estado.preenchidos.Contem(M::tmImplante)
                && !ManejoRegistrado(linha, M::tmImplante)) {
                falha = RetornaMensagem(QStringLiteral("MSG194"));
                return false;
            }
            // The implant cannot be blanked while a later step stays recorded. A cow with implant
            // and luteolysis 1 gives MSG195 if only the implant is blanked; blanking both in the
            // same change passes, since emptied steps are skipped.
            if (estado.esvaziados.Contem(M::tmImplante)) {
                for (M manejo : ManejosVerificados)
                    if (!estado.esvaziados.Contem(manejo) && ManejoRegistrado(linha, manejo)) {
                        falha = RetornaMensagem(QStringLiteral("MSG195"));
                        return false;
                    }
            }
        }
        return true;
    };
    const QVariantMap parametros{{QStringLiteral("CDLOTEITEM"), cdLoteItem}};
    if (pelaFase) {
        QSqlQuery q = conexao.Consulta(colunas, parametros);
        // The returned flag can be ignored, as a failure is read from `falha` below in both
        // branches.
        verificaVacas(q);
    } else {
        ExecutaPorGrupoDeChaves(conexao, colunas + QStringLiteral(" AND LA.CDLOTEANIMAL IN (%CHAVES%)"), cdLoteAnimais,
                                verificaVacas, parametros);
    }
    // `Valido` is still false here, and the question about blank fields is not reported along with
    // a failure.
    if (!falha.isEmpty()) {
        resultado.Mensagem = falha;
        return resultado;
    }
    resultado.Valido = true;
    resultado.PerguntaCamposEmBranco = existeCampoEmBranco;
    return resultado;
}

int GravaAlteracoesColetivas(Conexao& conexao, const TListaChaves& cdLoteAnimais, const TListaAlteracoes& alteracoes)
{
    // Without chosen fields both statements would be empty, so nothing is opened or run.
    if (cdLoteAnimais.isEmpty() || alteracoes.isEmpty())
        return 0;
    QStringList colunasAnimal, colunasLinha;
    QVariantMap valoresAnimal, valoresLinha;
    for (const TAlteracaoCampo& a : alteracoes) {
        const TCampoAlteravel* campo = CampoAlteravel(a.Coluna);
        // Thrown before the transaction begins. It also means that only column names from the
        // fixed list become part of the SQL text; the values are bound as parameters.
        if (!campo)
            throw ExcecaoSistema(QStringLiteral("The column %1 cannot be changed collectively.").arg(a.Coluna));
        // The field's table decides which statement gets it. Both %1 marks take the column name,
        // so ESCORE becomes "ESCORE = :ESCORE" and its value is stored under the same name.
        const bool animal = campo->Tabela == QLatin1String("ANIMAL");
        (animal ? colunasAnimal : colunasLinha).append(QStringLiteral("%1 = :%1").arg(a.Coluna));
        (animal ? valoresAnimal : valoresLinha).insert(a.Coluna, a.Valor);
    }
    // One short statement per row, each shape prepared once: the engine would compile a long
    // IN list term by term and test every row against it, and the animals' statement would
    // look at the whole herd.
    const QString comandoAnimal =
        colunasAnimal.isEmpty() ? QString()
                                : QStringLiteral("UPDATE ANIMAL SET %1 WHERE CDANIMAL = (SELECT L.CDANIMAL FROM LOTEANIMAL L "
                                                 "WHERE L.CDLOTEANIMAL = :CDLOTEANIMAL_ALTERADA)")
                                      .arg(colunasAnimal.join(QStringLiteral(", ")));
    // Rows without an animal are left alone. The animal statement needs no such condition: its
    // subselect then yields NULL, which equals no key.
    const QString comandoLinha =
        colunasLinha.isEmpty() ? QString()
                               : QStringLiteral("UPDATE LOTEANIMAL SET %1 WHERE CDLOTEANIMAL = :CDLOTEANIMAL_ALTERADA "
                                                "AND CDANIMAL IS NOT NULL")
                                     .arg(colunasLinha.join(QStringLiteral(", ")));
    // Counts cow rows only; a change made just of animal fields is written and still returns 0.
    int alteradas = 0;
    TransacaoGuard transacao(conexao);
    Conexao::ComandosPreparados comandos(conexao);
    for (const qint64 chave : cdLoteAnimais) {
        if (!comandoAnimal.isEmpty()) {
            // Inserting under the same name replaces the previous key, so the map is reused from
            // row to row while the new values stay in it.
            valoresAnimal.insert(QStringLiteral("CDLOTEANIMAL_ALTERADA"), chave);
            comandos.Executa(comandoAnimal, valoresAnimal);
        }
        if (!comandoLinha.isEmpty()) {
            valoresLinha.insert(QStringLiteral("CDLOTEANIMAL_ALTERADA"), chave);
            alteradas += comandos.Executa(comandoLinha, valoresLinha);
        }
    }
    // Reached only after all the rows were written; an exception in the loop skips it, and no row
    // keeps its new values.
    transacao.Confirma();
    return alteradas;
}
