#include "ManutencaoBanco.h"

#include "AquecimentoMotor.h"

#include "ConfiguracaoPortaSerial.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "EstadoPrograma.h"
#include "TdtmPrincipal.h"
#include "core/db/versoes/AtualizacaoBanco.h"
#include "core/db/ConferenciaArquivos.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/versoes/ProcedimentosBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/VerificacoesBanco.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace {

const char* const TriggerParametroAU0 = R"SQL(CREATE OR ALTER TRIGGER PARAMETRO_AU0 FOR PARAMETRO
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
  IF (NEW.TIPOORDENACAOANIMAL IS DISTINCT FROM OLD.TIPOORDENACAOANIMAL) THEN
    UPDATE ANIMAL SET NUMERO = NUMERO;
END)SQL";

const char* const TriggerAnimalBI1 = R"SQL(CREATE OR ALTER TRIGGER ANIMAL_BI1 FOR ANIMAL
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
DECLARE VARIABLE TIPO VARCHAR(1);
BEGIN
  TIPO = NULL;
  SELECT FIRST 1 TIPOORDENACAOANIMAL FROM PARAMETRO INTO :TIPO;
  IF (TIPO IS NULL) THEN
    TIPO = 'N';
  EXECUTE PROCEDURE SP_NUMEROORDENADO :TIPO, NEW.NUMERO RETURNING_VALUES NEW.NUMEROORDENADO;
END)SQL";

const QString TextoErroTriggers = QStringLiteral("Ocorreu o seguinte erro ao tentar criar as triggers de log:");

// Runs the statements in one transaction (the open one, when there is one); a failure
// rolls back what was begun here and is reported with the triggers' message.
void ExecutaComandosDeTriggers(Conexao& conexao, const QStringList& comandos)
{
    TransacaoGuard transacao(conexao);
    try {
        for (const QString& comando : comandos)
            conexao.ExecutaDireto(comando);
        transacao.Confirma();
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const ExcecaoSistema& falha) {
        transacao.Desfaz();
        throw ExcecaoSistema(TextoErroTriggers + u'\r' + falha.Mensagem());
    }
}

// The stored text of a definition is compared with what CREATE OR ALTER would store, so
// that an object already current is not altered again (altering costs a metadata change
// and a commit at every start). Anything not understood here counts as different. The
// texts are compared by their length and the engine's hash of them.

// The engine's HASH() of a text as it stores it (UTF-8): the stored sources are compared
// through it, without bringing each one over.
qint64 HashMotor(const QString& texto)
{
    qint64 hash = 0;
    for (const char c : texto.toUtf8()) {
        hash = (hash << 4) + static_cast<unsigned char>(c);
        const qint64 alto = hash & static_cast<qint64>(0xF000000000000000ULL);
        if (alto)
            hash ^= alto >> 56;
        hash &= ~alto;
    }
    return hash;
}

// Whether a stored source (its HASH() and OCTET_LENGTH(), read by the engine) is `texto`.
bool MesmaFonte(const QVariant& hash, const QVariant& tamanho, const QString& texto)
{
    return !hash.isNull() && tamanho.toLongLong() == texto.toUtf8().size() && hash.toLongLong() == HashMotor(texto);
}

// Firebird keeps of a trigger its table, type, position, state and the text from "AS" on
// (its HASH() and OCTET_LENGTH(), read by the engine), by trigger name.
struct TTriggerArmazenado {
    QString tabela;
    int tipo, posicao, inativo;
    QVariant hashFonte, tamanhoFonte;
};
using TTriggersArmazenados = QHash<QString, TTriggerArmazenado>;

// The stored triggers named by the parameters of `filtro` (a condition on RDB$TRIGGERS).
TTriggersArmazenados LeTriggersArmazenados(Conexao& conexao, const QString& filtro, const QVariantMap& params = {})
{
    TTriggersArmazenados armazenados;
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                       "COALESCE(RDB$TRIGGER_INACTIVE, 0), HASH(RDB$TRIGGER_SOURCE), OCTET_LENGTH(RDB$TRIGGER_SOURCE) "
                       "FROM RDB$TRIGGERS WHERE %1")
            .arg(filtro),
        params);
    while (q.next())
        armazenados.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                                                 q.value(4).toInt(), q.value(5), q.value(6)});
    return armazenados;
}

// The triggers of the program's own, not of the engine's.
const QString FiltroTriggersUsuario = QStringLiteral("COALESCE(RDB$SYSTEM_FLAG, 0) = 0");

// Each definition told apart from what is stored (`armazenados`, read with a filter that
// takes in every trigger the definitions name: when null, read here, by name).
QList<bool> TriggersIguaisEm(Conexao& conexao, const QStringList& definicoes, const TTriggersArmazenados* lidos)
{
    static const QRegularExpression cabecalho(QStringLiteral(
        "^CREATE OR ALTER TRIGGER (\\w+) FOR (\\w+)\\s+ACTIVE ((?:BEFORE|AFTER) [A-Z ]+?) POSITION (\\d+)\\s+(?=AS\\s)"));
    static const QHash<QString, int> tipos{{QStringLiteral("BEFORE INSERT"), 1}, {QStringLiteral("AFTER INSERT"), 2},
                                           {QStringLiteral("BEFORE UPDATE"), 3}, {QStringLiteral("AFTER UPDATE"), 4},
                                           {QStringLiteral("BEFORE DELETE"), 5}, {QStringLiteral("AFTER DELETE"), 6},
                                           {QStringLiteral("BEFORE INSERT OR UPDATE"), 17},
                                           {QStringLiteral("AFTER INSERT OR UPDATE"), 18}};
    QList<QRegularExpressionMatch> cabecalhos;
    QStringList marcadores;
    QVariantMap params;
    for (const QString& definicao : definicoes) {
        const QRegularExpressionMatch m = cabecalho.match(definicao);
        cabecalhos << m;
        if (m.hasMatch() && tipos.contains(m.captured(3))) {
            const QString marcador = QStringLiteral("N%1").arg(marcadores.size());
            marcadores << u':' + marcador;
            params.insert(marcador, m.captured(1));
        }
    }
    TTriggersArmazenados porNome;
    if (!lidos && !marcadores.isEmpty())
        porNome = LeTriggersArmazenados(
            conexao, QStringLiteral("RDB$TRIGGER_NAME IN (%1)").arg(marcadores.join(QStringLiteral(", "))), params);
    const TTriggersArmazenados& armazenados = lidos ? *lidos : porNome;
    QList<bool> iguais;
    for (qsizetype i = 0; i < definicoes.size(); ++i) {
        const QRegularExpressionMatch& m = cabecalhos.at(i);
        bool igual = false;
        if (m.hasMatch() && tipos.contains(m.captured(3))) {
            const auto it = armazenados.constFind(m.captured(1));
            igual = it != armazenados.constEnd() && it->tabela == m.captured(2)
                 && it->tipo == tipos.value(m.captured(3)) && it->posicao == m.captured(4).toInt() && it->inativo == 0
                 && MesmaFonte(it->hashFonte, it->tamanhoFonte, definicoes.at(i).mid(m.capturedEnd()).trimmed());
        }
        iguais << igual;
    }
    return iguais;
}

QList<bool> TriggersIguais(Conexao& conexao, const QStringList& definicoes)
{
    return TriggersIguaisEm(conexao, definicoes, nullptr);
}

// The type of a parameter as our definitions write it; empty when not one of these.
QString TipoParametro(int tipo, int subtipo, int escala, int precisao, int caracteres)
{
    switch (tipo) {
    case 7: return subtipo == 0 && escala == 0 ? QStringLiteral("SMALLINT") : QStringLiteral("NUMERIC(%1,%2)").arg(precisao).arg(-escala);
    case 8: return subtipo == 0 && escala == 0 ? QStringLiteral("INTEGER") : QStringLiteral("NUMERIC(%1,%2)").arg(precisao).arg(-escala);
    case 16: return subtipo == 0 && escala == 0 ? QStringLiteral("BIGINT") : QStringLiteral("NUMERIC(%1,%2)").arg(precisao).arg(-escala);
    case 12: return QStringLiteral("DATE");
    case 35: return QStringLiteral("TIMESTAMP");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 37: return QStringLiteral("VARCHAR(%1)").arg(caracteres);
    case 14: return QStringLiteral("CHAR(%1)").arg(caracteres);
    default: return {};
    }
}

// Firebird keeps of a procedure its parameters and the text after "AS"; the header is
// rebuilt from the parameters and compared with the definition's, spaces aside. The
// stored sources and parameters of all the definitions are read in one query each.
QList<bool> ProceduresIguais(Conexao& conexao, const QStringList& definicoes)
{
    static const QRegularExpression partes(QStringLiteral("^(CREATE OR ALTER PROCEDURE (\\w+).*?)\\sAS\\s+"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QList<QRegularExpressionMatch> cabecalhos;
    QStringList marcadores;
    QVariantMap params;
    for (const QString& definicao : definicoes) {
        const QRegularExpressionMatch m = partes.match(definicao);
        cabecalhos << m;
        if (m.hasMatch()) {
            const QString marcador = QStringLiteral("N%1").arg(marcadores.size());
            marcadores << u':' + marcador;
            params.insert(marcador, m.captured(2));
        }
    }
    QHash<QString, std::pair<QVariant, QVariant>> fontes; // name -> HASH and OCTET_LENGTH of the source
    struct TParametros {
        QStringList entradas, saidas;
        bool conhecidos = true;
    };
    QHash<QString, TParametros> parametros;
    if (!marcadores.isEmpty()) {
        const QString lista = marcadores.join(QStringLiteral(", "));
        {
            QSqlQuery q = conexao.Consulta(
                QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME), HASH(RDB$PROCEDURE_SOURCE), "
                               "OCTET_LENGTH(RDB$PROCEDURE_SOURCE) FROM RDB$PROCEDURES "
                               "WHERE RDB$PROCEDURE_NAME IN (%1)")
                    .arg(lista),
                params);
            while (q.next())
                if (!fontes.contains(q.value(0).toString()))
                    fontes.insert(q.value(0).toString(), {q.value(1), q.value(2)});
        }
        QSqlQuery q = conexao.Consulta(
            QStringLiteral("SELECT TRIM(P.RDB$PROCEDURE_NAME), TRIM(P.RDB$PARAMETER_NAME), P.RDB$PARAMETER_TYPE, "
                           "F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
                           "COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                           "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                           "WHERE P.RDB$PROCEDURE_NAME IN (%1) "
                           "ORDER BY P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER")
                .arg(lista),
            params);
        while (q.next()) {
            TParametros& lidos = parametros[q.value(0).toString()];
            const QString tipo = TipoParametro(q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(),
                                               q.value(6).toInt(), q.value(7).toInt());
            if (tipo.isEmpty())
                lidos.conhecidos = false;
            else
                (q.value(2).toInt() == 0 ? lidos.entradas : lidos.saidas) << q.value(1).toString() + u' ' + tipo;
        }
    }
    auto normaliza = [](QString texto) {
        static const QRegularExpression espacos(QStringLiteral("\\s*([(),])\\s*"));
        return texto.simplified().replace(espacos, QStringLiteral("\\1"));
    };
    QList<bool> iguais;
    for (qsizetype i = 0; i < definicoes.size(); ++i) {
        const QRegularExpressionMatch& m = cabecalhos.at(i);
        bool igual = false;
        if (m.hasMatch()) {
            const QString nome = m.captured(2);
            const auto fonte = fontes.constFind(nome);
            if (fonte != fontes.constEnd()
                && MesmaFonte(fonte->first, fonte->second, definicoes.at(i).mid(m.capturedEnd()).trimmed())) {
                const TParametros lidos = parametros.value(nome);
                if (lidos.conhecidos) {
                    QString cabecalho = QStringLiteral("CREATE OR ALTER PROCEDURE ") + nome;
                    if (!lidos.entradas.isEmpty())
                        cabecalho += QStringLiteral(" (") + lidos.entradas.join(QStringLiteral(", ")) + u')';
                    if (!lidos.saidas.isEmpty())
                        cabecalho += QStringLiteral(" RETURNS (") + lidos.saidas.join(QStringLiteral(", ")) + u')';
                    igual = normaliza(cabecalho) == normaliza(m.captured(1));
                }
            }
        }
        iguais << igual;
    }
    return iguais;
}

// The trigger of one kind of change-log entry, as SP_CRIA_LOG_<kind>_TABELAS builds it.
struct TTipoLog {
    const char* sufixo;
    int tipoTrigger;
    QString (*texto)(const QString& tabela, const QString& chave, const QList<std::pair<QString, int>>& campos);
};

QString CabecalhoLog(int operacao, const QString& tabela, const QString& chave)
{
    return QStringLiteral("AS DECLARE VARIABLE CDLOG INTEGER; BEGIN CDLOG = GEN_ID(GEN_LOG, 1); INSERT INTO LOG "
                          "(CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) VALUES (:CDLOG, CURRENT_TIMESTAMP, %1, '%2', "
                          "'%3', NEW.%3);")
        .arg(operacao)
        .arg(tabela, chave);
}

QString TextoLogInsercao(const QString& tabela, const QString& chave, const QList<std::pair<QString, int>>& campos)
{
    QString texto = CabecalhoLog(0, tabela, chave);
    for (const auto& [campo, tipo] : campos)
        texto += QStringLiteral(" IF (NEW.%1 IS NOT NULL) THEN EXECUTE PROCEDURE SP_GRAVA_LOGITEM(:CDLOG, '%1', %2, NEW.%1);")
                     .arg(campo)
                     .arg(tipo);
    return texto + QStringLiteral(" END");
}

QString TextoLogAlteracao(const QString& tabela, const QString& chave, const QList<std::pair<QString, int>>& campos)
{
    QString texto = CabecalhoLog(1, tabela, chave);
    for (const auto& [campo, tipo] : campos)
        texto += QStringLiteral(" IF (NEW.%1 IS DISTINCT FROM OLD.%1) THEN EXECUTE PROCEDURE SP_GRAVA_LOGITEM(:CDLOG, "
                                "'%1', %2, NEW.%1);")
                     .arg(campo)
                     .arg(tipo);
    return texto + QStringLiteral(" IF (NOT EXISTS (SELECT 1 FROM LOGITEM WHERE CDLOG = :CDLOG)) THEN DELETE FROM LOG "
                                  "WHERE CDLOG = :CDLOG; END");
}

QString TextoLogExclusao(const QString& tabela, const QString& chave, const QList<std::pair<QString, int>>&)
{
    return QStringLiteral("AS BEGIN INSERT INTO LOG (CDLOG, DATA, OPERACAO, TABELA, CAMPOID, VALORID) VALUES "
                          "(GEN_ID(GEN_LOG, 1), CURRENT_TIMESTAMP, 2, '%1', '%2', OLD.%2); END")
        .arg(tabela, chave);
}

// The tables and their keys, chosen as the change-log procedures choose them.
const QString ConsultaTabelasLog = QStringLiteral(
            "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(MIN(SEG.RDB$FIELD_NAME)) "
            "FROM RDB$RELATION_CONSTRAINTS RC "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
            "JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
            "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
            "AND R.RDB$VIEW_BLR IS NULL AND RC.RDB$RELATION_NAME NOT IN ('LOG', 'LOGITEM', 'VERSAO', "
            "'PARAMETROPROXY', 'TELACAMPOCONFIGURAVEL', 'CAMPO', 'CAMPOCONFIGURAVEL', 'CAMPOCONFIGURAVELITEM') "
            "GROUP BY RC.RDB$RELATION_NAME HAVING COUNT(*) = 1");
// Their columns in order, blobs and computed columns left out.
const QString ConsultaCamposLog = QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE "
            "FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
            "AND F.RDB$COMPUTED_BLR IS NULL AND F.RDB$FIELD_TYPE <> 261 "
            "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");

const TTipoLog TiposLog[] = {
    {"_LOGI", 2, &TextoLogInsercao},
    {"_LOGU", 4, &TextoLogAlteracao},
    {"_LOGD", 6, &TextoLogExclusao},
};

Conexao& ConexaoOuFazenda(Conexao* conexao)
{
    if (conexao)
        return *conexao;
    if (!ConexaoFazenda)
        throw ExcecaoSistema(QStringLiteral("Nenhuma fazenda aberta"));
    return *ConexaoFazenda;
}

} // namespace

namespace {
// Whether the change-log triggers are current, the stored triggers being `armazenadas`
// (read with a filter that takes in every change-log trigger).
bool TriggersLogAtuaisEm(Conexao& conexao, const TTriggersArmazenados& armazenadas)
{
    QList<std::pair<QString, QString>> tabelas;
    {
        QSqlQuery q = conexao.Consulta(ConsultaTabelasLog);
        while (q.next())
            tabelas.append({q.value(0).toString(), q.value(1).toString()});
    }
    QHash<QString, QList<std::pair<QString, int>>> campos;
    {
        QSqlQuery q = conexao.Consulta(ConsultaCamposLog);
        while (q.next())
            campos[q.value(0).toString()].append({q.value(1).toString(), q.value(2).toInt()});
    }
    for (const auto& [tabela, chave] : tabelas) {
        const QList<std::pair<QString, int>> colunas = campos.value(tabela);
        for (const TTipoLog& tipo : TiposLog) {
            // Active, at position 100, after the write.
            const auto it = armazenadas.constFind(tabela.left(26) + QLatin1String(tipo.sufixo));
            if (it == armazenadas.constEnd() || it->tabela != tabela || it->tipo != tipo.tipoTrigger
                || it->posicao != 100 || it->inativo != 0)
                return false;
            if (!MesmaFonte(it->hashFonte, it->tamanhoFonte, tipo.texto(tabela, chave, colunas)))
                return false;
        }
    }
    return true;
}
} // namespace

bool TriggersLogAtuais(Conexao& conexao)
{
    return TriggersLogAtuaisEm(conexao, LeTriggersArmazenados(conexao, FiltroTriggersUsuario));
}

QStringList DefinicoesTriggers()
{
    return {QString::fromUtf8(TriggerParametroAU0), QString::fromUtf8(TriggerAnimalBI1),
            DefinicaoTriggerLoteAnimalAD1(), DefinicaoTriggerLoteAnimalAI1()};
}

namespace {
// The procedures are run only when something is not current: the change-log ones compare
// trigger by trigger (in PSQL, far slower than the reads of TriggersLogAtuais), and the
// machine-stamp one re-creates its trigger whenever it runs.
void CriaTriggersLogEm(Conexao& alvo, bool logAtuais, bool idMaquinaAtual)
{
    QStringList comandos;
    if (!logAtuais)
        comandos << QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_INSERT_TABELAS")
                 << QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_UPDATE_TABELAS")
                 << QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_DELETE_TABELAS");
    if (!idMaquinaAtual)
        comandos << QStringLiteral("EXECUTE PROCEDURE SP_CRIA_TRIGGER_IDMAQUINA_LA");
    if (!comandos.isEmpty())
        ExecutaComandosDeTriggers(alvo, comandos);
}
} // namespace

void CriaTriggersLog(Conexao* conexao)
{
    Conexao& alvo = ConexaoOuFazenda(conexao);
    CriaTriggersLogEm(alvo, TriggersLogAtuais(alvo), TriggersIguais(alvo, {DefinicaoTriggerIdMaquinaLA()}).constFirst());
}

namespace {
// Re-creates those of the four program triggers found not current (`iguais`, in the order
// of DefinicoesTriggers).
void CriaTriggersEm(Conexao& alvo, const QStringList& definicoes, const QList<bool>& iguais)
{
    QStringList comandos;
    for (qsizetype i = 0; i < definicoes.size(); ++i)
        if (!iguais.at(i))
            comandos << definicoes.at(i);
    if (!comandos.isEmpty())
        ExecutaComandosDeTriggers(alvo, comandos);
}
} // namespace

void CriaTriggers(Conexao* conexao)
{
    Conexao& alvo = ConexaoOuFazenda(conexao);
    const QStringList definicoes = DefinicoesTriggers();
    CriaTriggersEm(alvo, definicoes, TriggersIguais(alvo, definicoes));
}

namespace {
QStringList DefinicoesProcedures()
{
    return {DefinicaoSpListagemDG(), DefinicaoSpDiagnosticoAnterior()};
}

// Re-creates those of the diagnosis procedures found not current (`iguais`, in the order
// of DefinicoesProcedures).
void CriaProceduresEm(Conexao& alvo, const QList<bool>& iguais)
{
    const QStringList definicoes = DefinicoesProcedures();
    for (qsizetype i = 0; i < definicoes.size(); ++i)
        if (!iguais.at(i))
            alvo.ExecutaDireto(definicoes.at(i));
}
} // namespace

void CriaProcedures(Conexao* conexao)
{
    Conexao& alvo = ConexaoOuFazenda(conexao);
    CriaProceduresEm(alvo, ProceduresIguais(alvo, DefinicoesProcedures()));
}

TDefinicoesFazenda LeDefinicoesFazenda(Conexao& conexao)
{
    TDefinicoesFazenda lidas;
    // The program's triggers are read once, for the change-log ones, the machine-stamp one
    // and the four program triggers alike.
    const TTriggersArmazenados armazenados = LeTriggersArmazenados(conexao, FiltroTriggersUsuario);
    lidas.logAtuais = TriggersLogAtuaisEm(conexao, armazenados);
    lidas.triggersIguais = TriggersIguaisEm(conexao, DefinicoesTriggers() << DefinicaoTriggerIdMaquinaLA(), &armazenados);
    lidas.idMaquinaAtual = lidas.triggersIguais.takeLast();
    lidas.proceduresIguais = ProceduresIguais(conexao, DefinicoesProcedures());
    return lidas;
}

bool MarcadorDuplicadosExiste(Conexao& conexao)
{
    return ExisteProcedure(conexao, QStringLiteral("MARCADOR_DUPLICIDADE_ANIMAIS"));
}

namespace {

// The register of the data folder holding the farm of `conexao`, and the name the farm's
// mark is kept under there; both empty for a farm on a server.
std::pair<QString, QString> RegistroDefinicoes(const Conexao& conexao)
{
    if (!conexao.Servidor().isEmpty())
        return {};
    const QFileInfo arquivo(conexao.Banco());
    return {arquivo.absolutePath(), QStringLiteral("definicoes ") + arquivo.fileName()};
}

// What the program creates, as one hash: the statements of its triggers and procedures,
// what the change-log triggers of a sample table come out as, how the tables and columns
// they are made from are chosen, and when this comparison was built. A program that
// creates or compares anything differently has another.
const QString& ImpressaoPrograma()
{
    static const QString impressao = [] {
        QStringList textos = DefinicoesTriggers() << DefinicaoTriggerIdMaquinaLA() << DefinicoesProcedures()
                                                  << ConsultaTabelasLog << ConsultaCamposLog << FiltroTriggersUsuario
                                                  << QStringLiteral(__DATE__ " " __TIME__);
        const QList<std::pair<QString, int>> colunas{{QStringLiteral("C1"), 8}, {QStringLiteral("C2"), 37}};
        for (const TTipoLog& tipo : TiposLog)
            textos << QLatin1String(tipo.sufixo) << QString::number(tipo.tipoTrigger)
                   << tipo.texto(QStringLiteral("TABELA"), QStringLiteral("CHAVE"), colunas);
        return QString::number(HashMotor(textos.join(u'\n')), 16);
    }();
    return impressao;
}

} // namespace

QString ImpressaoDefinicoes(Conexao& conexao)
{
    const QString arquivo = conexao.Servidor().isEmpty() ? ArquivoFisico(conexao.Banco()) : QString();
    const QString criacao = conexao.CriacaoBanco();
    if (arquivo.isEmpty() || criacao.isEmpty())
        return {};
    // For each catalog table the definitions are read from: its rows, and the sum and the
    // greatest of their record versions (the transaction that wrote each row). The key
    // columns come from the segments of the primary keys' indexes, which no statement
    // alters without dropping the key's constraint and adding another: the constraints
    // stand for them, and an index made for the look-ups leaves the mark as it was.
    static const QString consulta = [] {
        QStringList partes;
        for (const char* tabela : {"RDB$TRIGGERS", "RDB$RELATIONS", "RDB$RELATION_FIELDS", "RDB$FIELDS",
                                   "RDB$RELATION_CONSTRAINTS", "RDB$PROCEDURES", "RDB$PROCEDURE_PARAMETERS"})
            partes << QStringLiteral("(SELECT COUNT(*) || ':' || COALESCE(SUM(RDB$RECORD_VERSION), 0) || ':' || "
                                     "COALESCE(MAX(RDB$RECORD_VERSION), 0) FROM %1)")
                          .arg(QLatin1String(tabela));
        return QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(partes.join(QStringLiteral(" || ' ' || ")));
    }();
    // Only ever a shortcut: a mark that cannot be read leaves the definitions to be read
    // one by one.
    try {
        QSqlQuery q = conexao.Consulta(consulta);
        if (!q.next() || q.value(0).isNull())
            return {};
        return ImpressaoPrograma() + u' ' + arquivo + u' ' + criacao + u' ' + q.value(0).toString();
    } catch (const std::exception& falha) {
        qWarning("The mark of the definitions of %s could not be read: %s", qPrintable(conexao.Banco()), falha.what());
        return {};
    }
}

TDefinicoesFazenda DefinicoesConferidas(Conexao& conexao)
{
    const QString impressao = ImpressaoDefinicoes(conexao);
    const auto [pasta, chave] = RegistroDefinicoes(conexao);
    TDefinicoesFazenda lidas;
    if (!impressao.isEmpty() && !chave.isEmpty() && MarcaConferida(pasta, chave) == impressao) {
        lidas.logAtuais = true;
        lidas.triggersIguais = QList<bool>(DefinicoesTriggers().size(), true);
        lidas.idMaquinaAtual = true;
        lidas.proceduresIguais = QList<bool>(DefinicoesProcedures().size(), true);
    } else {
        lidas = LeDefinicoesFazenda(conexao);
    }
    lidas.impressao = impressao;
    return lidas;
}

void RegistraDefinicoesConferidas(Conexao& conexao, const QString& impressao)
{
    const auto [pasta, chave] = RegistroDefinicoes(conexao);
    if (!chave.isEmpty() && !impressao.isEmpty())
        RegistraMarcaConferida(pasta, chave, impressao);
}

namespace {

const QString IndiceSemen = QStringLiteral("IX_ANIMAL_IDSEMEN");
// "IDSEMEN IS NOT NULL AND CDCENTRALBASE IS NULL" in a form the engine answers from the
// index of the semen identifiers: IS NOT NULL is no index condition for it, the smallest
// INTEGER is; and the centre's own index (whose nulls are nearly the whole herd) is kept
// out of the plan by the "+ 0".
const QString CondicaoCentralPendente =
    QStringLiteral("IDSEMEN >= -2147483648 AND CDCENTRALBASE + 0 IS NULL");

} // namespace

bool CentraisTourosPendentes(Conexao& conexao)
{
    return ConsultaValor(conexao, QStringLiteral("ANIMAL"), QStringLiteral("CDANIMAL"), CondicaoCentralPendente).toInt()
           != 0;
}

std::optional<bool> CentraisTourosPendentesPeloIndice(Conexao& conexao)
{
    // The look-up of the animals runs only when the index is there (the engine evaluates
    // IIF lazily): without it the statement reads nothing of the herd.
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT IIF(EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :INDICE "
                       "AND RDB$RELATION_NAME = 'ANIMAL' AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0), "
                       "IIF(EXISTS(SELECT 1 FROM ANIMAL WHERE %1), 1, 0), NULL) FROM RDB$DATABASE")
            .arg(CondicaoCentralPendente),
        {{QStringLiteral("INDICE"), IndiceSemen}});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toInt() != 0;
}

void CriaIndiceSemen(Conexao& conexao)
{
    try {
        if (ConsultaValor(conexao, QStringLiteral("RDB$INDICES"), QStringLiteral("COUNT(*)"),
                          QStringLiteral("RDB$INDEX_NAME = :INDICE"), {{QStringLiteral("INDICE"), IndiceSemen}},
                          QStringLiteral("COUNT"))
                .toInt()
            > 0)
            return;
        TransacaoGuard transacao(conexao);
        conexao.ExecutaDireto(QStringLiteral("CREATE INDEX %1 ON ANIMAL (IDSEMEN)").arg(IndiceSemen));
        transacao.Confirma();
    } catch (const ExcecaoSistema& falha) {
        qWarning().noquote() << "Índice dos sêmens dos animais não criado:" << falha.Mensagem();
    }
}

bool AtualizaCentralTouros(Conexao& conexao, Conexao* touros)
{
    if (!CentraisTourosPendentes(conexao))
        return false;

    constexpr int CentralOutras = 13;
    struct Animal { qint64 cdanimal; qint64 idsemen; };
    QList<Animal> animais;
    {
        QSqlQuery consulta =
            conexao.Consulta(QStringLiteral("SELECT CDANIMAL, IDSEMEN FROM ANIMAL WHERE IDSEMEN IS NOT NULL"));
        while (consulta.next())
            animais.append({consulta.value(0).toLongLong(), consulta.value(1).toLongLong()});
    }

    // The centre of every animal, read from the bull library before anything is written:
    // a library that cannot be read leaves the farm as it was.
    QHash<qint64, int> centralDoAnimal;
    try {
        Conexao& biblioteca = touros ? *touros : dtmPrincipal->SQLConnectionTouros;
        biblioteca.Abre();
        QHash<QString, int> correlacao; // centre name -> CDCENTRAL (0: none)
        for (const Animal& animal : animais) {
            QString central;
            {
                QSqlQuery touro = biblioteca.Consulta(
                    QStringLiteral("SELECT BULL_ID, CENTRAL FROM BASETOUROS WHERE BULL_ID = :IDSEMEN"),
                    {{QStringLiteral("IDSEMEN"), animal.idsemen}});
                if (touro.next())
                    central = touro.value(1).toString();
            }
            int codigo = CentralOutras;
            if (!central.isEmpty()) {
                auto it = correlacao.constFind(central);
                if (it == correlacao.constEnd()) {
                    const int cd = ConsultaValor(conexao, QStringLiteral("CENTRALCORRELACAOBASE"),
                                                 QStringLiteral("CDCENTRAL"), QStringLiteral("DESCRICAOBASE = :DESCRICAO"),
                                                 {{QStringLiteral("DESCRICAO"), central}})
                                       .toInt();
                    it = correlacao.insert(central, cd);
                }
                codigo = it.value() > 0 ? it.value() : CentralOutras;
            }
            centralDoAnimal.insert(animal.cdanimal, codigo);
        }
    } catch (const ExcecaoSistema& falha) {
        qWarning().noquote() << "Centrais de sêmen não atualizadas:" << falha.Mensagem();
        return false;
    }

    TransacaoGuard transacao(conexao);
    for (auto it = centralDoAnimal.cbegin(); it != centralDoAnimal.cend(); ++it)
        conexao.Executa(QStringLiteral("UPDATE ANIMAL SET CDCENTRALBASE = :CENTRAL WHERE CDANIMAL = :CDANIMAL "
                                       "AND CDCENTRALBASE IS DISTINCT FROM :CENTRAL"),
                        {{QStringLiteral("CENTRAL"), it.value()}, {QStringLiteral("CDANIMAL"), it.key()}});
    transacao.Confirma();
    return true;
}

TListaChaves AnimaisDuplicados(Conexao& conexao)
{
    // One pass over the number index groups the active females by number (the groups come
    // in the index's order, with no sort); only a number held by more than one of them is
    // then looked up again, for the keys below its greatest. A look-up of the number for
    // each animal of the herd cost twice as much; grouping after a sort of the herd, or
    // the rows brought over to be grouped here, cost more still.
    QSqlQuery consulta = conexao.ConsultaDireta(QStringLiteral(
        "EXECUTE BLOCK RETURNS (CHAVE TYPE OF COLUMN ANIMAL.CDANIMAL) AS "
        "DECLARE VARIABLE NUM TYPE OF COLUMN ANIMAL.NUMERO; "
        "DECLARE VARIABLE MAIOR TYPE OF COLUMN ANIMAL.CDANIMAL; "
        "BEGIN "
        "  FOR SELECT NUMERO, MAX(CDANIMAL) FROM ANIMAL "
        "      WHERE COALESCE(CDTIPOANIMAL, 0) <> 6 AND DTBAIXA IS NULL AND NUMERO IS NOT NULL "
        "      GROUP BY NUMERO HAVING COUNT(*) > 1 INTO :NUM, :MAIOR DO "
        "    FOR SELECT CDANIMAL FROM ANIMAL "
        "        WHERE NUMERO = :NUM AND CDANIMAL + 0 < :MAIOR "
        "          AND COALESCE(CDTIPOANIMAL, 0) <> 6 AND DTBAIXA IS NULL INTO :CHAVE DO "
        "      SUSPEND; "
        "END"));
    TListaChaves chaves;
    while (consulta.next())
        chaves << consulta.value(0).toLongLong();
    return chaves;
}

void MarcaAnimaisDuplicados(Conexao& conexao, const std::optional<TListaChaves>& achados)
{
    if (MarcadorDuplicadosExiste(conexao))
        return;
    // The retirement and the marker share one commit: with forced writes every commit
    // writes its pages one by one, and a fix cut short leaves neither behind. Each row is
    // retired by its key, and only while an active female of greater key holds its
    // number, whoever found it and when. (Most of the time here is the animal's triggers;
    // an IN list of the keys cost more, the list being checked again for every row.)
    TransacaoGuard transacao(conexao);
    const TListaChaves chaves = achados ? *achados : AnimaisDuplicados(conexao);
    Conexao::ComandosPreparados comandos(conexao);
    for (const qint64 chave : chaves)
        comandos.Executa(QStringLiteral("UPDATE ANIMAL A SET DTBAIXA = CURRENT_DATE "
                                        "WHERE A.CDANIMAL = :CHAVE AND COALESCE(A.CDTIPOANIMAL, 0) <> 6 AND A.DTBAIXA IS NULL "
                                        "AND EXISTS (SELECT 1 FROM ANIMAL B WHERE B.NUMERO = A.NUMERO "
                                        "AND B.CDANIMAL + 0 > A.CDANIMAL AND COALESCE(B.CDTIPOANIMAL, 0) <> 6 "
                                        "AND B.DTBAIXA IS NULL)"),
                         {{QStringLiteral("CHAVE"), chave}});
    conexao.ExecutaDireto(QStringLiteral("create or alter procedure MARCADOR_DUPLICIDADE_ANIMAIS as begin end "));
    transacao.Confirma();
}

void ExecutaManutencaoBanco()
{
    Conexao& conexao = ConexaoOuFazenda(nullptr);
    // The version check, the other checks and the rare re-creation share one transaction:
    // a farm whose definitions are current costs one commit, not one per statement.
    bool marcarDuplicados = false;
    // What the start's own thread read of this farm (at the current version, then) stands
    // for the reads below; its reads are over by the time its attachment was taken over.
    std::optional<TDefinicoesFazenda> lidas = VerificacaoNoAquecimento(conexao.Banco());
    {
        std::optional<TransacaoGuard> transacao(std::in_place, conexao);
        if (!lidas) {
            if (LeVersaoBanco(conexao) != VersaoAtualBanco) {
                transacao->Confirma();
                transacao.reset();
                AtualizaBanco(conexao, eibBancoFazenda);
                transacao.emplace(conexao);
            }
            // Read before any of them is re-created: none of the program triggers nor the
            // machine-stamp one is among those the change-log procedures write, nor do they
            // or the procedures change what the change-log triggers are made from.
            lidas = DefinicoesConferidas(conexao);
            lidas->duplicadosMarcados = MarcadorDuplicadosExiste(conexao);
        }
        CriaTriggersEm(conexao, DefinicoesTriggers(), lidas->triggersIguais);
        CriaProceduresEm(conexao, lidas->proceduresIguais);
        CarregaMapaCamposObrigatorios(conexao);
        CarregaCamposPorManejo();
        ConfiguraPortaSerial(&conexao);
        marcarDuplicados = !lidas->duplicadosMarcados;
        CriaTriggersLogEm(conexao, lidas->logAtuais, lidas->idMaquinaAtual);
        transacao->Confirma();
    }
    // The start's own thread looked for the duplicates beside all of the above.
    if (marcarDuplicados)
        MarcaAnimaisDuplicados(conexao, DuplicadosNoAquecimento(conexao.Banco()));
    // The definitions as they stand now are kept for the next start: what was found
    // current as it was read, what was re-created (or the marker made) read again.
    const auto atual = [](const QList<bool>& iguais) { return !iguais.contains(false); };
    const bool recriou = !lidas->logAtuais || !lidas->idMaquinaAtual || !atual(lidas->triggersIguais)
                         || !atual(lidas->proceduresIguais) || marcarDuplicados;
    QString impressao = lidas->impressao;
    if (recriou) {
        // The work is done by now: a mark not read again is only a look one by one more.
        try {
            TransacaoGuard leitura(conexao);
            impressao = ImpressaoDefinicoes(conexao);
            leitura.Confirma();
        } catch (const std::exception& falha) {
            qWarning("The mark of the definitions of %s could not be read: %s", qPrintable(conexao.Banco()),
                     falha.what());
            impressao.clear();
        }
    }
    RegistraDefinicoesConferidas(conexao, impressao);
}
