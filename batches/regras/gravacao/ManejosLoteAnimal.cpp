/*
 * Writes the data of a handling step onto many cow rows at once, or clears it. One table of
 * columns per step drives everything: it decides which phase values are taken, how each is
 * converted and what clearing means. Executing and clearing both reduce to a map of column to
 * value, which GravaManejo turns into a single UPDATE text and runs over groups of keys in one
 * transaction. When the database refuses the write, the rows are tried one at a time to name the
 * cow concerned.
 */
#include "ManejosLoteAnimal.h"

#include "core/dataset/FormatoBR.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/TransacaoGuard.h"
#include "core/mensagens/Traducoes.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

using M = TEnumTipoManejo;

namespace {

// Selects both the conversion made by Valor and the cleared value given by Limpo.
enum class Tipo { Dose, Chave, Flag, Texto, Data };

// The name serves three times: as the key looked up in the phase's map, as the LOTEANIMAL column
// and as the bound parameter.
struct Coluna {
    const char* nome;
    Tipo tipo;
};

// The columns of each step's write, in statement order; "*" marks where the per-cow score
// and cyclicity go.
const QList<Coluna>& ColunasDoManejo(M manejo)
{
    // A column added to a step here is both written on execution and reset on clearing, with no
    // other change needed.
    static const QHash<M, QList<Coluna>> tabela{
        {M::tmImplante,
         {{"CDPRODUTOIMPLANTE", Tipo::Chave}, {"CDESTROGENIOIMPLANTE", Tipo::Chave}, {"DOSEESTROGENIO", Tipo::Dose},
          {"HRIMPLANTE", Tipo::Texto}, {"CDRESPONSAVELIMPLANTE", Tipo::Chave}, {"*", Tipo::Texto},
          {"USOIMPLANTE", Tipo::Texto}}},
        {M::tmLuteolise1, {{"DOSELUTEOLISE1", Tipo::Dose}, {"*", Tipo::Texto}, {"CDPRODUTOLUTEOLISE1", Tipo::Chave}}},
        {M::tmLuteolise2, {{"DOSELUTEOLISE2", Tipo::Dose}, {"*", Tipo::Texto}, {"CDPRODUTOLUTEOLISE2", Tipo::Chave}}},
        {M::tmEDFF,
         {{"CDPRODUTOESTIMULODES", Tipo::Chave}, {"DOSEESTIMULODESENVOLVIMENTO", Tipo::Dose},
          {"RBESTIMULODESENVOLVIMENTO", Tipo::Flag}, {"*", Tipo::Texto}, {"ECGESTIMULODESENVOLVIMENTO", Tipo::Flag}}},
        {M::tmEOV,
         {{"DOSEESTIMULOOVULATORIO", Tipo::Dose}, {"*", Tipo::Texto}, {"CDPRODUTOESTIMULOOVULATORIO", Tipo::Chave}}},
        {M::tmRetirada,
         {{"HRRETIRADA", Tipo::Texto}, {"CDRESPONSAVELRETIRADA", Tipo::Chave}, {"*", Tipo::Texto},
          {"STATUSIMPLANTERETIRADA", Tipo::Texto}}},
        {M::tmIatf,
         {{"CDREPRODUTORIATF", Tipo::Chave}, {"CDPARTIDASEMENIATF", Tipo::Chave}, {"CDINSEMINADORIATF", Tipo::Chave},
          {"CDTECNICOIATF", Tipo::Chave}, {"TEMPERATURARETALIATF", Tipo::Dose}, {"DESCONGELADORIATF", Tipo::Flag},
          {"VACINAREPRODUTIVAIATF", Tipo::Flag}, {"SUPLEMENTOGORDURAIATF", Tipo::Flag},
          {"SUPLEMENTOVITAMINICO", Tipo::Flag}, {"CIO36H", Tipo::Flag}, {"CIO48H", Tipo::Flag},
          {"SUPLEMENTOP4", Tipo::Flag}, {"USOUGNRH", Tipo::Flag}, {"*", Tipo::Texto},
          {"DTLIBERACAOTOUROIATF", Tipo::Data}, {"HRIATF", Tipo::Texto}}},
        {M::tmImplantePrecoce, {{"DTIMPLANTEPRECOCE", Tipo::Data}, {"USOIMPLANTEPRECOCE", Tipo::Texto}}},
    };
    // Static because the function returns a reference. A step without an entry yields no columns,
    // hence no values, and GravaManejo then returns 0.
    static const QList<Coluna> nenhuma;
    const auto it = tabela.constFind(manejo);
    return it == tabela.constEnd() ? nenhuma : it.value();
}

// Text made only of spaces is blank, but a numeric zero is not: a dose of 0 is stored as 0, not as
// NULL.
bool EmBranco(const QVariant& valor)
{
    return valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty());
}

// Hours and codes: what was typed, NULL when nothing was (an hour edit left at its mask,
// "__:__", counts as nothing). An empty text would tell the reports an hour was recorded.
QVariant TextoOuNulo(const QVariant& valor)
{
    if (EmBranco(valor))
        return {};
    const QString texto = valor.toString().trimmed();
    // One underscore voids the whole text, so a half-typed "08:3_" is stored as NULL and not as a
    // partial hour.
    if (texto == QLatin1String(":") || texto.contains(QLatin1Char('_')))
        return {};
    return texto;
}

QVariant Numero(const QVariant& valor, const QString& coluna)
{
    if (EmBranco(valor))
        return {};
    if (valor.typeId() == QMetaType::QString) {
        const auto numero = FormatoBR::LeNumero(valor.toString().trimmed());
        // Unreadable text is raised instead of becoming NULL, so a mistyped dose is not lost
        // silently. ExecutaManejo converts the values before GravaManejo opens its transaction, so
        // nothing has been written at that point.
        if (!numero)
            throw ErroConversao(QStringLiteral("'%1' is not a valid number (%2)").arg(valor.toString(), coluna));
        return *numero;
    }
    return valor.toDouble();
}

QVariant Chave(const QVariant& valor)
{
    // Zero, negative, blank and non-numeric text all end as NULL, so no row is left pointing to a
    // key 0.
    const qlonglong chave = EmBranco(valor) ? 0 : valor.toLongLong();
    return chave > 0 ? QVariant(chave) : QVariant();
}

QVariant Data(const QVariant& valor)
{
    if (EmBranco(valor))
        return {};
    // The time part of a date-time is dropped. Text is read again below through FormatoBR, and
    // text that is no valid date gives NULL, unlike Numero, which raises.
    QDate data = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
    if (valor.typeId() == QMetaType::QString)
        data = FormatoBR::LeData(valor.toString()).value_or(QDate());
    return data.isValid() ? QVariant(data) : QVariant();
}

QVariant Valor(const Coluna& coluna, const QVariant& valor)
{
    const QString nome = QLatin1String(coluna.nome);
    switch (coluna.tipo) {
    case Tipo::Dose: return Numero(valor, nome);
    case Tipo::Chave: return Chave(valor);
    // A flag is stored as 0 or 1 and never as NULL: blank gives 0, and any other integer, such as
    // 2 or -1, gives 1.
    case Tipo::Flag: return EmBranco(valor) || valor.toInt() == 0 ? 0 : 1;
    case Tipo::Texto: return TextoOuNulo(valor);
    case Tipo::Data: return Data(valor);
    }
    return {};
}

QVariant Limpo(const Coluna& coluna)
{
    // Matches what Valor gives for a blank input, so a cleared step looks the same as one executed
    // with nothing filled in.
    return coluna.tipo == Tipo::Flag ? QVariant(0) : QVariant();
}

// The first listed row whose write the database refuses, and the database's text, found
// row by row inside a transaction that is rolled back; -1 when every row passes alone.
qint64 LinhaRecusada(Conexao& conexao, const QString& comando, const QVariantMap& valores,
                     const TListaChaves& chaves, QString& textoBanco)
{
    // Never confirmed: the guard undoes the trial writes on every way out, including the return
    // from the handler.
    TransacaoGuard transacao(conexao);
    Conexao::ComandosPreparados comandos(conexao);
    for (qint64 chave : chaves) {
        try {
            // The same text is used for every row, with the key as a parameter. Its trailing
            // underscore keeps it apart from the parameters named after columns.
            comandos.Executa(QString(comando).replace(QStringLiteral("%CHAVES%"), QStringLiteral(":CDLOTEANIMAL_")),
                             [&] {
                                 QVariantMap v = valores;
                                 v.insert(QStringLiteral("CDLOTEANIMAL_"), chave);
                                 return v;
                             }());
        } catch (const ErroBanco& erro) {
            textoBanco = erro.Mensagem();
            return chave;
        }
    }
    // Reached when the failure does not come from any single row on its own; the caller then
    // reports the original error.
    return -1;
}

QString NumeroDaLinha(Conexao& conexao, qint64 cdLoteAnimal)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT AN.NUMERO FROM LOTEANIMAL LA "
                                                  "JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL "
                                                  "WHERE LA.CDLOTEANIMAL = :C"),
                                   {{QStringLiteral("C"), cdLoteAnimal}});
    // Falls back to the row's key when no cow can be joined to it, so the message still identifies
    // something.
    return q.next() ? q.value(0).toString() : QString::number(cdLoteAnimal);
}

} // namespace

QString NomeManejo(TEnumTipoManejo manejo)
{
    switch (manejo) {
    case M::tmImplante: return QStringLiteral("Implante");
    case M::tmLuteolise1: return QStringLiteral("Luteólise 1");
    case M::tmLuteolise2: return QStringLiteral("Luteólise 2");
    case M::tmEDFF: return QStringLiteral("Estímulo desenv. folicular final");
    case M::tmEOV: return QStringLiteral("Estímulo ovulatório");
    case M::tmRetirada: return QStringLiteral("Retirada");
    case M::tmIatf: return QStringLiteral("IATF");
    case M::tmImplantePrecoce: return QStringLiteral("Implante precoce");
    case M::tmNenhum: break;
    }
    return {};
}

// Apart from DTIMPLANTEPRECOCE, these date columns are not in the table of ColunasDoManejo.
// Executing or clearing any other step therefore leaves its date as it is, unless the caller puts
// the column in the map given to GravaManejo.
QString ColunaDataManejo(TEnumTipoManejo manejo)
{
    switch (manejo) {
    case M::tmImplante: return QStringLiteral("DTIMPLANTE");
    case M::tmLuteolise1: return QStringLiteral("DTLUTEOLISE1");
    case M::tmLuteolise2: return QStringLiteral("DTLUTEOLISE2");
    case M::tmEDFF: return QStringLiteral("DTESTIMULODESENVOLVIMENTO");
    case M::tmEOV: return QStringLiteral("DTESTIMULOOVULATORIO");
    case M::tmRetirada: return QStringLiteral("DTRETIRADA");
    case M::tmIatf: return QStringLiteral("DTIATF");
    case M::tmImplantePrecoce: return QStringLiteral("DTIMPLANTEPRECOCE");
    case M::tmNenhum: break;
    }
    return {};
}

QStringList ColunasExecucaoManejo(TEnumTipoManejo manejo, bool porMatriz)
{
    QStringList colunas;
    for (const Coluna& c : ColunasDoManejo(manejo)) {
        // The mark expands in place: tmLuteolise1 with porMatriz gives DOSELUTEOLISE1, ESCORE,
        // CICLICIDADE, CDPRODUTOLUTEOLISE1.
        if (qstrcmp(c.nome, "*") != 0)
            colunas.append(QLatin1String(c.nome));
        else if (porMatriz)
            colunas << QStringLiteral("ESCORE") << QStringLiteral("CICLICIDADE");
    }
    return colunas;
}

QVariantMap ValoresExecucaoManejo(TEnumTipoManejo manejo, const QVariantMap& fase, const TDadosPorMatriz* porMatriz)
{
    QVariantMap valores;
    for (const Coluna& c : ColunasDoManejo(manejo)) {
        if (qstrcmp(c.nome, "*") != 0) {
            // A column missing from the phase's map reads as blank, so it is written as NULL, or 0
            // for a flag, rather than skipped.
            valores.insert(QLatin1String(c.nome), Valor(c, fase.value(QLatin1String(c.nome))));
        } else if (porMatriz) {
            // With a null porMatriz the two columns stay out of the map and keep their stored
            // values. With a pointer whose fields are blank they are overwritten with NULL.
            valores.insert(QStringLiteral("ESCORE"), Numero(porMatriz->Escore, QStringLiteral("ESCORE")));
            valores.insert(QStringLiteral("CICLICIDADE"), TextoOuNulo(porMatriz->Ciclicidade));
        }
    }
    return valores;
}

QVariantMap ValoresLimpezaManejo(TEnumTipoManejo manejo)
{
    QVariantMap valores;
    for (const Coluna& c : ColunasDoManejo(manejo))
        if (qstrcmp(c.nome, "*") != 0)
            valores.insert(QLatin1String(c.nome), Limpo(c));
    return valores;
}

QString ComandoAtualizacaoManejo(const QStringList& colunas)
{
    QStringList atribuicoes;
    for (const QString& c : colunas)
        atribuicoes.append(QStringLiteral("LOTEANIMAL.%1 = :%1").arg(c));
    // The first placeholder takes the assignments, while %CHAVES% survives for the caller to
    // replace with a key list or a parameter. Rows without a cow are passed over, so fewer rows
    // may change than keys were given.
    return QStringLiteral("UPDATE LOTEANIMAL SET %1 WHERE CDLOTEANIMAL IN (%CHAVES%) AND COALESCE(CDANIMAL, 0) > 0")
        .arg(atribuicoes.join(QStringLiteral(", ")));
}

int GravaManejo(Conexao& conexao, const QVariantMap& valores, const TListaChaves& cdLoteAnimais)
{
    // An empty map would also produce an UPDATE with nothing after SET.
    if (cdLoteAnimais.isEmpty() || valores.isEmpty())
        return 0;
    const QString comando = ComandoAtualizacaoManejo(valores.keys());
    int alteradas = 0;
    try {
        TransacaoGuard transacao(conexao);
        for (const TListaChaves& grupo : DivideListaChaves(cdLoteAnimais)) {
            // Works on a copy, because replace changes the string in place and the next group
            // needs the placeholder again.
            QSqlQuery q = conexao.Executa(QString(comando).replace(QStringLiteral("%CHAVES%"), TextoListaChaves(grupo)),
                                          valores);
            alteradas += q.numRowsAffected();
        }
        transacao.Confirma();
    } catch (const ErroBanco& erro) {
        // Everything was rolled back; find the row the database refuses, so that the user
        // knows which cow to look at.
        QString textoLinha;
        // If a transaction is still open here it belongs to a caller, and the row-by-row trial is
        // skipped; the user then gets the database's text without a cow number.
        const qint64 linha = conexao.EmTransacao() ? -1 : LinhaRecusada(conexao, comando, valores, cdLoteAnimais, textoLinha);
        if (linha < 0)
            throw ErroParaUsuario(erro.Mensagem());
        throw ErroParaUsuario(RetornaMensagem(QStringLiteral("Número do animal:")) + NumeroDaLinha(conexao, linha)
                              + QLatin1Char('\r') + textoLinha);
    }
    return alteradas;
}

int ExecutaManejo(Conexao& conexao, TEnumTipoManejo manejo, const QVariantMap& fase, const TListaChaves& cdLoteAnimais,
                  const TDadosPorMatriz* porMatriz)
{
    return GravaManejo(conexao, ValoresExecucaoManejo(manejo, fase, porMatriz), cdLoteAnimais);
}

void LimpaManejos(Conexao& conexao, TTipoManejoSet manejos, const TListaChaves& cdLoteAnimais)
{
    if (cdLoteAnimais.isEmpty() || manejos.Vazio())
        return;
    QVariantMap valores;
    // The loop relies on tmImplantePrecoce having the highest value of the enumeration; a step
    // placed after it would not be cleared. The maps are merged so that all chosen steps go into
    // one UPDATE.
    for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m)
        if (manejos.Contem(static_cast<M>(m)))
            valores.insert(ValoresLimpezaManejo(static_cast<M>(m)));
    GravaManejo(conexao, valores, cdLoteAnimais);
}

QVariantMap CarregaDadosFase(Conexao& conexao, int cdLoteItem)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT * FROM LOTEITEM WHERE CDLOTEITEM = :C"),
                                   {{QStringLiteral("C"), cdLoteItem}});
    QVariantMap fase;
    // An empty map means the phase does not exist. The caller has to tell this apart, since
    // ValoresExecucaoManejo would read it as a phase with every field blank.
    if (!q.next())
        return fase;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        fase.insert(registro.fieldName(i).toUpper(), q.value(i));
    return fase;
}
