/*
 * Saves and reads the cow rows of a phase and keeps the animal register in step with them. One
 * save path takes loose column parameters: it converts them, writes the animal, writes the cow
 * row, spreads the category over the season and then links the row to the live animal of the
 * number, all in one transaction. The other takes a filled TLoteAnimal and writes the columns of
 * the chosen steps, leaving any transaction to its caller. Reads go through one record-to-struct
 * conversion, in which an empty key becomes 0 and an empty number becomes blank text; the struct
 * save turns both back into NULL.
 */
#include "TdmLoteAnimal.h"

#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/dataset/FormatoBR.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/CondicaoNumeroAnimal.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QSqlRecord>
#include <QSet>

namespace {

// Decodes literals as UTF-8, which the accented message text further down needs.
QString S(const char* texto) { return QString::fromUtf8(texto); }

const QString TabelaAnimal = QStringLiteral("ANIMAL");
const QString TabelaLoteAnimal = QStringLiteral("LOTEANIMAL");

bool EhData(QMetaType::Type tipo) { return tipo == QMetaType::QDate || tipo == QMetaType::QDateTime; }

// The value of one column as the statement binds it; empty text is NULL.
QVariant ValorParametro(const TParametroGravacao& p)
{
    // This test comes before the type switch, so a blank integer or date becomes NULL instead of a
    // conversion error.
    if (p.ValorParametro.isEmpty())
        return {};
    // The lambda has no return statement of its own, so it relies on LancaErroConversao throwing.
    const auto falha = [&](const char* oque) -> QVariant {
        FormatoBR::LancaErroConversao(
            QStringLiteral("'%1' is not a valid %2 (%3)").arg(p.ValorParametro, QLatin1String(oque), p.NomeParametro));
    };
    switch (p.TipoParametro) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const auto v = FormatoBR::LeInteiro(p.ValorParametro);
        return v ? QVariant(*v) : falha("integer");
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const auto v = FormatoBR::LeNumero(p.ValorParametro);
        return v ? QVariant(*v) : falha("number");
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const auto v = FormatoBR::LeDataHora(p.ValorParametro);
        if (!v)
            return falha("date");
        // A plain date column drops the time part: 10/03 14:30 is bound as 10/03. A date-time
        // column keeps it.
        return p.TipoParametro == QMetaType::QDate ? QVariant(v->date()) : QVariant(*v);
    }
    default:
        return p.ValorParametro;
    }
}

// Step 1 of the save: dates holding the zero date are left out; every other value is read.
struct TColuna {
    QString tabela;
    QString nome;
    QVariant valor;
};

QList<TColuna> LeParametros(const TArrayOfParametroGravacao& parametros)
{
    // A column left out for holding this date keeps its stored value on an update. An empty date
    // differs: it stays in the list and writes NULL. The comparison looks at the date part, so
    // 30/12/1899 08:00 is left out as well.
    static const QDate DataZero(1899, 12, 30);
    QList<TColuna> colunas;
    for (const TParametroGravacao& p : parametros) {
        const QVariant valor = ValorParametro(p);
        if (EhData(p.TipoParametro) && !valor.isNull() && valor.toDate() == DataZero)
            continue;
        // Column names are joined into the SQL text, where binding is not possible, so each one
        // must pass as an identifier before it is used.
        if (!IdentificadorValido(p.NomeParametro))
            throw ExcecaoSistema(QStringLiteral("Invalid column name '%1'").arg(p.NomeParametro));
        // Table and column names are stored in upper case because the lookups below compare them
        // with upper-case literals.
        colunas.append({p.NomeTabela.toUpper(), p.NomeParametro.toUpper(), valor});
    }
    return colunas;
}

// The columns of one table, each name once (the first wins).
QList<TColuna> ColunasDe(const QList<TColuna>& colunas, const QString& tabela, const QSet<QString>& fora = {})
{
    QList<TColuna> r;
    // Seeding the seen set with the excluded names lets a single test drop both repeated and
    // excluded columns. A repeated name must not get through, as the statements would then list
    // the column twice.
    QSet<QString> vistas = fora;
    for (const TColuna& c : colunas)
        if (c.tabela == tabela && !vistas.contains(c.nome)) {
            vistas.insert(c.nome);
            r.append(c);
        }
    return r;
}

// The pointer refers to an element of the list passed in, so that list must outlive its use; null
// means the column was not sent.
const TColuna* Procura(const QList<TColuna>& colunas, const QString& nome)
{
    for (const TColuna& c : colunas)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

QString NumeroComparavel(const QString& numero) { return numero.toUpper(); }

// The live animals of the number: the condition and its values.
QString CondicaoVivosDoNumero(const QString& numero, QVariantMap& parametros)
{
    // The condition adds its own values to the caller's map, so the statement must be run with
    // that same map. An animal counts as live while DTBAIXA is NULL.
    return CondicaoNumeroIgual(S("NUMERO"), S("NUMERO"), NumeroComparavel(numero), parametros)
           + S(" AND DTBAIXA IS NULL");
}

// When several live animals share the number, the lowest key wins: with keys 12 and 40 the result
// is 12. Returns 0 when there is none.
int AnimalVivoDoNumero(Conexao& c, const QString& numero)
{
    QVariantMap parametros;
    const QString condicao = CondicaoVivosDoNumero(numero, parametros);
    QSqlQuery q = c.Consulta(S("SELECT FIRST 1 CDANIMAL FROM ANIMAL WHERE %1 ORDER BY CDANIMAL").arg(condicao), parametros);
    return q.next() ? q.value(0).toInt() : 0;
}

// Every live animal of the number, by key.
QList<int> AnimaisVivosDoNumero(Conexao& c, const QString& numero)
{
    QVariantMap parametros;
    const QString condicao = CondicaoVivosDoNumero(numero, parametros);
    QSqlQuery q = c.Consulta(S("SELECT CDANIMAL FROM ANIMAL WHERE %1 ORDER BY CDANIMAL").arg(condicao), parametros);
    QList<int> chaves;
    while (q.next())
        chaves.append(q.value(0).toInt());
    return chaves;
}

// The animal register row; returns its key (0 when not touched). `animalVivo` gets the live
// animal of the number when it was looked up here (-1 otherwise), for the row to point at.
int GravaAnimal(Conexao& c, const QList<TColuna>& colunas, TEnumTipoAcaoCadastroAnimal acao, QString& numero,
                bool& possuiNumero, int& animalVivo)
{
    // -1 and 0 mean different things to AlteraAnimalLoteAnimal: -1 makes it look the number up
    // itself, while 0 says the lookup was done and found nobody.
    animalVivo = -1;
    // A key or farm sent by the caller is ignored: a new animal gets its key from the generator
    // and the active farm, and an existing one keeps both.
    const QList<TColuna> animal = ColunasDe(colunas, TabelaAnimal, {S("CDANIMAL"), S("CDFAZENDA")});
    const TColuna* colunaNumero = Procura(animal, S("NUMERO"));
    possuiNumero = colunaNumero != nullptr;
    numero = colunaNumero ? colunaNumero->valor.toString() : QString();

    if (acao == TEnumTipoAcaoCadastroAnimal::tpCadastrar || acao == TEnumTipoAcaoCadastroAnimal::tpBaixarERecadastrar) {
        if (acao == TEnumTipoAcaoCadastroAnimal::tpBaixarERecadastrar) {
            QVariantMap parametros;
            const QString condicao = CondicaoVivosDoNumero(numero, parametros);
            // The write-off has to run before the insert. Run afterwards, it would also match the
            // new animal, which carries the same number.
            c.Executa(S("UPDATE ANIMAL SET DTBAIXA = CURRENT_TIMESTAMP WHERE %1").arg(condicao), parametros);
        }
        const int chave = RetornaProximoCodigo(c, S("GEN_ANIMAL"));
        QStringList nomes{S("CDANIMAL"), S("CDFAZENDA")};
        QVariantMap valores{{S("CDANIMAL"), chave}, {S("CDFAZENDA"), CodigoFazendaAtiva()}};
        for (const TColuna& col : animal) {
            nomes.append(col.nome);
            valores.insert(col.nome, col.valor);
        }
        // The new animal takes the row's category.
        const QList<TColuna> linha = ColunasDe(colunas, TabelaLoteAnimal);
        // The category from the cow row is a fallback, used when the animal's own columns do not
        // include CDTIPOANIMAL; adding it twice would repeat the column in the INSERT.
        if (const TColuna* categoria = Procura(linha, S("CDTIPOANIMAL")); categoria && !nomes.contains(S("CDTIPOANIMAL"))) {
            nomes.append(S("CDTIPOANIMAL"));
            valores.insert(S("CDTIPOANIMAL"), categoria->valor);
        }
        QStringList marcadores;
        for (const QString& n : nomes)
            marcadores.append(QLatin1Char(':') + n);
        c.Executa(QStringLiteral("INSERT INTO ANIMAL (%1) VALUES (%2)").arg(nomes.join(S(", ")), marcadores.join(S(", "))),
                  valores);
        return chave;
    }

    // Without any animal column the register is left alone, and the returned 0 makes the caller
    // skip both the origin search and the category update.
    if (animal.isEmpty())
        return 0;
    QStringList atribuicoes;
    QVariantMap valores;
    bool mudaBaixa = false;
    for (const TColuna& col : animal) {
        // For an existing animal the number identifies the record and is not itself rewritten.
        if (col.nome == S("NUMERO"))
            continue;
        mudaBaixa = mudaBaixa || col.nome == S("DTBAIXA");
        atribuicoes.append(QStringLiteral("%1 = :%1").arg(col.nome));
        valores.insert(col.nome, col.valor);
    }
    // Writing DTBAIXA can take an animal out of the live set, so keys read before the update could
    // be stale. In this branch animalVivo stays -1, and the row link later does its own lookup.
    if (mudaBaixa || numero.isEmpty()) {
        // Columns that can change which animals are live: by the number, then looked up again.
        if (!atribuicoes.isEmpty()) {
            // The number's value joins the column values in the same map, since the SET part and
            // the condition are bound by one statement.
            const QString condicao =
                CondicaoNumeroIgual(S("NUMERO"), S("NUMERO_ANIMAL"), NumeroComparavel(numero), valores);
            c.Executa(QStringLiteral("UPDATE ANIMAL SET %1 WHERE %2 AND DTBAIXA IS NULL")
                          .arg(atribuicoes.join(S(", ")), condicao),
                      valores);
        }
        return numero.isEmpty() ? 0 : AnimalVivoDoNumero(c, numero);
    }
    // The live animals of the number are found once; each is updated by its key, and the
    // first of them is the row's animal.
    const QList<int> vivos = AnimaisVivosDoNumero(c, numero);
    if (!atribuicoes.isEmpty()) {
        const QString sql =
            QStringLiteral("UPDATE ANIMAL SET %1 WHERE CDANIMAL = :CDANIMAL_ALVO").arg(atribuicoes.join(S(", ")));
        for (const int chave : vivos) {
            // The map is reused for each animal: inserting under the same name replaces the
            // previous key and leaves the column values as they are. The separate name
            // CDANIMAL_ALVO keeps the key apart from the column parameters.
            valores.insert(S("CDANIMAL_ALVO"), chave);
            c.Executa(sql, valores);
        }
    }
    // The list is ordered by key, so this is the same animal AnimalVivoDoNumero would choose,
    // without a second query.
    animalVivo = vivos.isEmpty() ? 0 : vivos.first();
    return animalVivo;
}

// The cow-row statement; true when one was executed.
bool GravaLinha(Conexao& c, const QList<TColuna>& colunas, int cdLoteItem, int cdLoteAnimal, int origem,
                TEnumTipoAcaoCrud acao, QVariant& categoria)
{
    // For other actions no row is written and categoria stays null, which also stops the category
    // update in the caller.
    if (acao != TEnumTipoAcaoCrud::Inclusao && acao != TEnumTipoAcaoCrud::Alteracao)
        return false;
    // These three columns come from the arguments, not from the parameters, so sent values cannot
    // move the row to another phase, change its key or set its origin.
    const QList<TColuna> linha =
        ColunasDe(colunas, TabelaLoteAnimal, {S("CDLOTEITEM"), S("CDLOTEANIMAL"), S("CDLOTEITEMORIGEM")});
    // An update with no row columns has nothing to set. This is tested before the origin is added,
    // so an origin alone does not cause an update.
    if (acao == TEnumTipoAcaoCrud::Alteracao && linha.isEmpty())
        return false;
    QVariantMap valores{{S("CDLOTEANIMAL"), cdLoteAnimal}};
    QStringList nomes;
    for (const TColuna& col : linha) {
        nomes.append(col.nome);
        valores.insert(col.nome, col.valor);
    }
    // With no earlier phase the column is left out, so an update keeps the origin already stored.
    if (origem > 0) {
        nomes.append(S("CDLOTEITEMORIGEM"));
        valores.insert(S("CDLOTEITEMORIGEM"), origem);
    }
    QString sql;
    if (acao == TEnumTipoAcaoCrud::Inclusao) {
        // The phase is bound for an insert alone; the UPDATE text has no such placeholder.
        // CDLOTEANIMAL serves both statements, as a column in one and as the condition in the
        // other.
        valores.insert(S("CDLOTEITEM"), cdLoteItem);
        QStringList todas{S("CDLOTEITEM"), S("CDLOTEANIMAL")};
        todas.append(nomes);
        QStringList marcadores;
        for (const QString& n : todas)
            marcadores.append(QLatin1Char(':') + n);
        sql = QStringLiteral("INSERT INTO LOTEANIMAL (%1) VALUES (%2)").arg(todas.join(S(", ")), marcadores.join(S(", ")));
    } else {
        QStringList atribuicoes;
        for (const QString& n : nomes)
            atribuicoes.append(QStringLiteral("%1 = :%1").arg(n));
        sql = QStringLiteral("UPDATE LOTEANIMAL SET %1 WHERE CDLOTEANIMAL = :CDLOTEANIMAL").arg(atribuicoes.join(S(", ")));
    }
    try {
        c.Executa(sql, valores);
    } catch (const ErroBanco& e) {
        // The error is thrown again with a prefix on the database text; the driver text, command
        // and native code pass through unchanged.
        throw ErroBanco(S("Error Message: ") + e.TextoBanco(), e.TextoDriver(), e.Comando(), e.CodigoNativo());
    }
    // The category is handed back after the statement has succeeded. It is null when the column
    // was not sent or was sent blank.
    if (const TColuna* cat = Procura(linha, S("CDTIPOANIMAL")))
        categoria = cat->valor;
    return true;
}

// Needs a record holding the LOTEANIMAL columns. NULL keys read as 0, the value Codigo later turns
// back into NULL.
TLoteAnimal CriaLoteAnimal(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    const auto inteiro = [&](const char* c) { return r.value(QLatin1String(c)).toInt(); };
    const auto texto = [&](const char* c) { return r.value(QLatin1String(c)).toString(); };
    const auto numero = [&](const char* c) {
        const QVariant v = r.value(QLatin1String(c));
        // NULL becomes blank text and not a formatted zero, so a dose that was not recorded stays
        // distinct from a dose of 0.
        return v.isNull() ? QString() : FormatoBR::Numero(v.toDouble());
    };
    const auto flag = [&](const char* c) { return r.value(QLatin1String(c)).toInt() != 0; };
    TLoteAnimal l;
    l.CdLoteItem = inteiro("CDLOTEITEM");
    l.CdLoteAnimal = inteiro("CDLOTEANIMAL");
    l.CdAnimal = inteiro("CDANIMAL");
    l.CdTipoAnimal = inteiro("CDTIPOANIMAL");
    l.CdSituacaoAnimal = inteiro("CDSITUACAOANIMAL");
    l.DoseEstrogenio = numero("DOSEESTROGENIO");
    l.CdProdutoImplante = inteiro("CDPRODUTOIMPLANTE");
    l.CdEstrogenioImplante = inteiro("CDESTROGENIOIMPLANTE");
    l.HoraImplante = texto("HRIMPLANTE");
    l.HoraIATF = texto("HRIATF");
    l.UsoImplante = texto("USOIMPLANTE");
    l.CdResponsavelImplante = inteiro("CDRESPONSAVELIMPLANTE");
    l.Escore = numero("ESCORE");
    l.DoseLuteolise1 = numero("DOSELUTEOLISE1");
    l.CdProdutoLuteolise1 = inteiro("CDPRODUTOLUTEOLISE1");
    l.DoseLuteolise2 = numero("DOSELUTEOLISE2");
    l.CdProdutoLuteolise2 = inteiro("CDPRODUTOLUTEOLISE2");
    l.DoseEdff = numero("DOSEESTIMULODESENVOLVIMENTO");
    l.CdProdutoEdff = inteiro("CDPRODUTOESTIMULODES");
    l.DoseEov = numero("DOSEESTIMULOOVULATORIO");
    l.CdProdutoEov = inteiro("CDPRODUTOESTIMULOOVULATORIO");
    l.Rbe = flag("RBESTIMULODESENVOLVIMENTO");
    l.Ecg = flag("ECGESTIMULODESENVOLVIMENTO");
    l.HoraRetirada = texto("HRRETIRADA");
    l.CdResponsavelRetirada = inteiro("CDRESPONSAVELRETIRADA");
    l.StatusImplanteRetirada = texto("STATUSIMPLANTERETIRADA");
    l.Ciclicidade = texto("CICLICIDADE");
    l.CdReprodutorIATF = inteiro("CDREPRODUTORIATF");
    l.CdPartidaSemenIATF = inteiro("CDPARTIDASEMENIATF");
    l.CdTecnicoIATF = inteiro("CDTECNICOIATF");
    l.CdInseminadorIATF = inteiro("CDINSEMINADORIATF");
    l.VacaRefugo = flag("VACAREFUGO");
    l.SuplementoP4 = flag("SUPLEMENTOP4");
    l.VacinaReprodutiva = flag("VACINAREPRODUTIVAIATF");
    l.SuplementoVitaminico = flag("SUPLEMENTOVITAMINICO");
    l.DescongeladorIATF = flag("DESCONGELADORIATF");
    l.SuplementoGordura = flag("SUPLEMENTOGORDURAIATF");
    l.Observacao = texto("OBSERVACAO");
    l.DtUltimoParto = r.value(S("DTULTIMOPARTO")).toDate();
    l.DtLiberacaoTouroIATF = r.value(S("DTLIBERACAOTOUROIATF")).toDate();
    l.TipoNascimento = texto("TIPONASCIMENTO");
    l.TemperaturaRetal = numero("TEMPERATURARETALIATF");
    return l;
}

// The query has to select the full cow row, because CriaLoteAnimal looks up its columns by name.
// Further rows are ignored, so the order of the SQL decides which one is returned.
std::optional<TLoteAnimal> PrimeiraLinha(Conexao& c, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = c.Consulta(sql, parametros);
    if (!q.next())
        return std::nullopt;
    return CriaLoteAnimal(q);
}

// Keys start at 1 here: 7 is written as 7, while 0 or a negative value is written as NULL.
QVariant Codigo(int valor) { return valor > 0 ? QVariant(valor) : QVariant(); }

// Blank text writes NULL and unreadable text raises a conversion error; the column name serves
// just for that message.
QVariant Numero(const QString& texto, const char* coluna)
{
    if (texto.isEmpty())
        return {};
    const auto v = FormatoBR::LeNumero(texto);
    if (!v)
        FormatoBR::LancaErroConversao(QStringLiteral("'%1' is not a valid number (%2)").arg(texto, QLatin1String(coluna)));
    return *v;
}

QVariant Texto(const QString& texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); }

// The record's value of a step column of the step column map.
QVariant ValorDaColuna(const TLoteAnimal& l, const QString& coluna)
{
    // Built once, on first use. Every column that CamposDoManejo can return for implant to IATF
    // needs an entry here, otherwise saving that step fails with the exception below.
    static const QHash<QString, std::function<QVariant(const TLoteAnimal&)>> valores{
        {S("CDPRODUTOIMPLANTE"), [](const TLoteAnimal& l) { return Codigo(l.CdProdutoImplante); }},
        {S("HRIMPLANTE"), [](const TLoteAnimal& l) { return Texto(l.HoraImplante); }},
        {S("CDRESPONSAVELIMPLANTE"), [](const TLoteAnimal& l) { return Codigo(l.CdResponsavelImplante); }},
        {S("USOIMPLANTE"), [](const TLoteAnimal& l) { return Texto(l.UsoImplante); }},
        {S("CDESTROGENIOIMPLANTE"), [](const TLoteAnimal& l) { return Codigo(l.CdEstrogenioImplante); }},
        {S("DOSEESTROGENIO"), [](const TLoteAnimal& l) { return Numero(l.DoseEstrogenio, "DOSEESTROGENIO"); }},
        {S("DOSELUTEOLISE1"), [](const TLoteAnimal& l) { return Numero(l.DoseLuteolise1, "DOSELUTEOLISE1"); }},
        {S("CDPRODUTOLUTEOLISE1"), [](const TLoteAnimal& l) { return Codigo(l.CdProdutoLuteolise1); }},
        {S("DOSELUTEOLISE2"), [](const TLoteAnimal& l) { return Numero(l.DoseLuteolise2, "DOSELUTEOLISE2"); }},
        {S("CDPRODUTOLUTEOLISE2"), [](const TLoteAnimal& l) { return Codigo(l.CdProdutoLuteolise2); }},
        {S("CDPRODUTOESTIMULODES"), [](const TLoteAnimal& l) { return Codigo(l.CdProdutoEdff); }},
        {S("DOSEESTIMULODESENVOLVIMENTO"), [](const TLoteAnimal& l) { return Numero(l.DoseEdff, "DOSEESTIMULODESENVOLVIMENTO"); }},
        {S("ECGESTIMULODESENVOLVIMENTO"), [](const TLoteAnimal& l) { return QVariant(l.Ecg ? 1 : 0); }},
        {S("RBESTIMULODESENVOLVIMENTO"), [](const TLoteAnimal& l) { return QVariant(l.Rbe ? 1 : 0); }},
        {S("CDPRODUTOESTIMULOOVULATORIO"), [](const TLoteAnimal& l) { return Codigo(l.CdProdutoEov); }},
        {S("DOSEESTIMULOOVULATORIO"), [](const TLoteAnimal& l) { return Numero(l.DoseEov, "DOSEESTIMULOOVULATORIO"); }},
        {S("CDRESPONSAVELRETIRADA"), [](const TLoteAnimal& l) { return Codigo(l.CdResponsavelRetirada); }},
        {S("STATUSIMPLANTERETIRADA"), [](const TLoteAnimal& l) { return Texto(l.StatusImplanteRetirada); }},
        {S("HRRETIRADA"), [](const TLoteAnimal& l) { return Texto(l.HoraRetirada); }},
        {S("CDREPRODUTORIATF"), [](const TLoteAnimal& l) { return Codigo(l.CdReprodutorIATF); }},
        {S("CDPARTIDASEMENIATF"), [](const TLoteAnimal& l) { return Codigo(l.CdPartidaSemenIATF); }},
        {S("CDTECNICOIATF"), [](const TLoteAnimal& l) { return Codigo(l.CdTecnicoIATF); }},
        {S("CDINSEMINADORIATF"), [](const TLoteAnimal& l) { return Codigo(l.CdInseminadorIATF); }},
        {S("DESCONGELADORIATF"), [](const TLoteAnimal& l) { return QVariant(l.DescongeladorIATF ? 1 : 0); }},
        {S("SUPLEMENTOGORDURAIATF"), [](const TLoteAnimal& l) { return QVariant(l.SuplementoGordura ? 1 : 0); }},
        {S("VACINAREPRODUTIVAIATF"), [](const TLoteAnimal& l) { return QVariant(l.VacinaReprodutiva ? 1 : 0); }},
        {S("SUPLEMENTOVITAMINICO"), [](const TLoteAnimal& l) { return QVariant(l.SuplementoVitaminico ? 1 : 0); }},
        {S("SUPLEMENTOP4"), [](const TLoteAnimal& l) { return QVariant(l.SuplementoP4 ? 1 : 0); }},
        {S("TEMPERATURARETALIATF"), [](const TLoteAnimal& l) { return Numero(l.TemperaturaRetal, "TEMPERATURARETALIATF"); }},
    };
    const auto it = valores.constFind(coluna);
    if (it == valores.constEnd())
        throw ExcecaoSistema(QStringLiteral("No value of the cow row for the column %1").arg(coluna));
    return it.value()(l);
}

} // namespace

void TdmLoteAnimal::GravaLoteAnimal(Conexao& conexao, int cdLoteItem, int cdLoteAnimal, int cdEstacao,
                                    const TArrayOfParametroGravacao& parametros,
                                    TEnumTipoAcaoCadastroAnimal acaoCadastroAnimal, TEnumTipoAcaoCrud acao)
{
    // Conversion happens before the transaction opens, so a badly typed value or column name fails
    // before anything is written.
    const QList<TColuna> colunas = LeParametros(parametros);
    TransacaoGuard transacao(conexao);
    QString numero;
    bool possuiNumero = false;
    int animalVivo = -1;
    // The animal comes first because its key is needed to find the origin, which is written as
    // part of the cow row.
    const int cdAnimal = GravaAnimal(conexao, colunas, acaoCadastroAnimal, numero, possuiNumero, animalVivo);
    const int origem = cdAnimal > 0 ? RetornaLoteItemAnterior(conexao, cdAnimal, cdEstacao, cdLoteItem) : 0;
    QVariant categoria;
    GravaLinha(conexao, colunas, cdLoteItem, cdLoteAnimal, origem, acao, categoria);
    // A category set on the row is copied to all rows of the same animal in the season, so its
    // phases agree. The register takes it just where it has none: an animal with category 3 keeps
    // 3, while one with NULL or 0 receives the new value.
    if (!categoria.isNull() && cdAnimal > 0) {
        const QVariantMap valores{{S("T"), categoria}, {S("A"), cdAnimal}, {S("E"), cdEstacao}};
        conexao.Executa(S("UPDATE LOTEANIMAL SET CDTIPOANIMAL = :T WHERE CDANIMAL = :A AND CDLOTEITEM IN "
                          "(SELECT LI.CDLOTEITEM FROM LOTEITEM LI JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                          "WHERE L.CDESTACAO = :E)"),
                        valores);
        conexao.Executa(S("UPDATE ANIMAL SET CDTIPOANIMAL = :T WHERE CDANIMAL = :A AND COALESCE(CDTIPOANIMAL, 0) = 0"),
                        {{S("T"), categoria}, {S("A"), cdAnimal}});
    }
    // A number that was sent but is blank also gets here, and it detaches the animal from the row.
    // When no number was sent and no animal was created, the link stays as it is.
    if (possuiNumero || acaoCadastroAnimal == TEnumTipoAcaoCadastroAnimal::tpCadastrar ||
        acaoCadastroAnimal == TEnumTipoAcaoCadastroAnimal::tpBaixarERecadastrar)
        AlteraAnimalLoteAnimal(conexao, numero, cdLoteAnimal, animalVivo);
    // Confirming comes last, after the link, so an unknown number raised there leaves the earlier
    // writes unconfirmed.
    transacao.Confirma();
}

// Earlier means a lower phase key within the same season, not an earlier date: for phase 9, a row
// in phase 5 qualifies and one in phase 9 or 12 does not. Returns 0 when there is none.
int TdmLoteAnimal::RetornaLoteItemAnterior(Conexao& conexao, int cdAnimal, int cdEstacao, int cdLoteItem)
{
    QSqlQuery q = conexao.Consulta(S("SELECT FIRST 1 LA.CDLOTEITEM FROM LOTEANIMAL LA "
                                     "JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                                     "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE "
                                     "WHERE LA.CDANIMAL = :A AND L.CDESTACAO = :E AND LA.CDLOTEITEM < :F"),
                                   {{S("A"), cdAnimal}, {S("E"), cdEstacao}, {S("F"), cdLoteItem}});
    return q.next() ? q.value(0).toInt() : 0;
}

void TdmLoteAnimal::AlteraAnimalLoteAnimal(Conexao& conexao, const QString& numero, int cdLoteAnimal, int animalVivo)
{
    const QVariantMap chave{{S("L"), cdLoteAnimal}};
    QSqlQuery q = conexao.Consulta(S("SELECT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEANIMAL = :L"), chave);
    // A missing row and a row without an animal both read as 0.
    const int atual = q.next() ? q.value(0).toInt() : 0;
    if (numero.trimmed().isEmpty()) {
        if (atual > 0)
            conexao.Executa(S("UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = :L"), chave);
        return;
    }
    // Uses the animal already found by GravaAnimal when there is one to report, including a 0, and
    // queries again just for -1.
    const int encontrado = animalVivo >= 0 ? animalVivo : AnimalVivoDoNumero(conexao, numero);
    if (encontrado <= 0)
        throw ErroParaUsuario(
            PreencheArgumentos(RetornaMensagem(S("Nenhum animal ativo possui o número %s.")), {numero.trimmed()}));
    // The row already points at this animal, so no statement is run.
    if (atual == encontrado)
        return;
    // Changing animals takes two statements: a row on animal 12 that moves to 30 is first set to
    // NULL and then to 30.
    if (atual > 0)
        conexao.Executa(S("UPDATE LOTEANIMAL SET CDANIMAL = NULL WHERE CDLOTEANIMAL = :L"), chave);
    conexao.Executa(S("UPDATE LOTEANIMAL SET CDANIMAL = :A WHERE CDLOTEANIMAL = :L"),
                    {{S("A"), encontrado}, {S("L"), cdLoteAnimal}});
}

// Opens no transaction of its own, so a caller that saves several rows together must provide one.
// Returns the row's key, which is how the caller learns a generated one.
int TdmLoteAnimal::GravaLoteAnimal(Conexao& conexao, const TLoteAnimal& l, TTipoManejoSet fasesExecutar)
{
    // The step column map is loaded on first need; without it the chosen steps would have no
    // columns to write.
    if (MapaCamposPorManejo().isEmpty())
        CarregaCamposPorManejo();
    int chave = l.CdLoteAnimal;
    bool existe = false;
    // A positive key does not prove the row exists. If the query finds nothing, the row is
    // inserted under the given key; a key of 0 takes a new one from the generator.
    if (chave > 0) {
        QSqlQuery q = conexao.Consulta(S("SELECT 1 FROM LOTEANIMAL WHERE CDLOTEANIMAL = :L"), {{S("L"), chave}});
        existe = q.next();
    } else {
        chave = RetornaProximoCodigo(conexao, S("GEN_LOTEANIMAL"));
    }

    QStringList colunas;
    QVariantMap valores;
    const auto inclui = [&](const QString& coluna, const QVariant& valor) {
        // A column shared by two chosen steps is listed once, since repeating it would make the
        // statement invalid. The first value stays.
        if (colunas.contains(coluna))
            return;
        colunas.append(coluna);
        valores.insert(coluna, valor);
    };
    // Walks the enum by number, so the steps from tmImplante to tmIatf must remain consecutive.
    // Steps not in the set contribute no columns, and an update leaves their stored values alone.
    for (int m = int(TEnumTipoManejo::tmImplante); m <= int(TEnumTipoManejo::tmIatf); ++m) {
        const auto manejo = TEnumTipoManejo(m);
        if (!fasesExecutar.Contem(manejo))
            continue;
        for (const QString& coluna : CamposDoManejo(manejo))
            inclui(coluna, ValorDaColuna(l, coluna));
    }
    // A blank score or cyclicity, or an order of 0, is left out of the statement, so saving cannot
    // erase the stored one. This differs from the step columns above, where blank writes NULL.
    if (!l.Escore.isEmpty())
        inclui(S("ESCORE"), Numero(l.Escore, "ESCORE"));
    if (!l.Ciclicidade.isEmpty())
        inclui(S("CICLICIDADE"), l.Ciclicidade);
    if (l.Ordem > 0)
        inclui(S("ORDEM"), l.Ordem);
    // These three are written on every save, whatever the steps: a struct with CdAnimal 0 clears
    // the animal of an existing row.
    inclui(S("CDANIMAL"), Codigo(l.CdAnimal));
    inclui(S("CDSITUACAOANIMAL"), Codigo(l.CdSituacaoAnimal));
    inclui(S("CDTIPOANIMAL"), Codigo(l.CdTipoAnimal));

    // The key goes into the values but not into the column list, so the UPDATE uses it in its
    // condition and does not assign it. The INSERT branch adds it to the list itself.
    valores.insert(S("CDLOTEANIMAL"), chave);
    if (existe) {
        QStringList atribuicoes;
        for (const QString& c : colunas)
            atribuicoes.append(QStringLiteral("%1 = :%1").arg(c));
        conexao.Executa(
            QStringLiteral("UPDATE LOTEANIMAL SET %1 WHERE CDLOTEANIMAL = :CDLOTEANIMAL").arg(atribuicoes.join(S(", "))),
            valores);
    } else {
        colunas.append(S("CDLOTEANIMAL"));
        colunas.append(S("CDLOTEITEM"));
        // The phase is set on insert alone; updating a row does not move it to the struct's phase.
        valores.insert(S("CDLOTEITEM"), l.CdLoteItem);
        QStringList marcadores;
        for (const QString& c : colunas)
            marcadores.append(QLatin1Char(':') + c);
        conexao.Executa(
            QStringLiteral("INSERT INTO LOTEANIMAL (%1) VALUES (%2)").arg(colunas.join(S(", ")), marcadores.join(S(", "))),
            valores);
    }
    return chave;
}

std::optional<TLoteAnimal> TdmLoteAnimal::RetornaLoteAnimal(Conexao& conexao, int cdLoteAnimal)
{
    return PrimeiraLinha(conexao, S("SELECT * FROM LOTEANIMAL WHERE CDLOTEANIMAL = :L"), {{S("L"), cdLoteAnimal}});
}

std::optional<TLoteAnimal> TdmLoteAnimal::RetornaLoteAnimal(Conexao& conexao, int cdLoteItem, int cdAnimal)
{
    return PrimeiraLinha(conexao, S("SELECT FIRST 1 * FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDANIMAL = :A"),
                         {{S("F"), cdLoteItem}, {S("A"), cdAnimal}});
}

// A missing ORDEM counts as 0 and ties go to the lower key: a row with NULL and key 50 comes
// before one with ORDEM 1 and key 20.
std::optional<TLoteAnimal> TdmLoteAnimal::RetornaPrimeiraLinhaEmBranco(Conexao& conexao, int cdLoteItem)
{
    return PrimeiraLinha(conexao,
                         S("SELECT FIRST 1 * FROM LOTEANIMAL WHERE CDLOTEITEM = :F AND CDANIMAL IS NULL "
                           "ORDER BY COALESCE(ORDEM, 0), CDLOTEANIMAL"),
                         {{S("F"), cdLoteItem}});
}

// Picks the row whose phase has the latest DTIATF up to and including the reference date. For a
// reference of 10/03, phases dated 01/02 and 10/03 give the second. Phases without a DTIATF fail
// the comparison and drop out, as do rows with a nonzero CADASTRADOPELODG; NULL there counts as 0.
std::optional<TLoteAnimal> TdmLoteAnimal::RetornaUltimoLoteAnimal(Conexao& conexao, int cdAnimal, int cdEstacao,
                                                                  const QDate& dtReferencia)
{
    return PrimeiraLinha(conexao,
                         S("SELECT FIRST 1 LA.* FROM LOTEANIMAL LA JOIN LOTEITEM LI ON LI.CDLOTEITEM = LA.CDLOTEITEM "
                           "JOIN LOTE L ON L.CDLOTE = LI.CDLOTE WHERE LA.CDANIMAL = :A AND L.CDESTACAO = :E AND "
                           "LI.DTIATF <= :D AND COALESCE(LA.CADASTRADOPELODG, 0) = 0 ORDER BY LI.DTIATF DESC"),
                         {{S("A"), cdAnimal}, {S("E"), cdEstacao}, {S("D"), dtReferencia}});
}
