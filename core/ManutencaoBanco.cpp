/*
 * Brings an open farm database up to date at start-up: schema, triggers, procedures, rule maps,
 * serial port settings and two corrections of animal data. ExecutaManutencaoBanco sets the order,
 * with the schema first because the later steps work on its tables and procedures. The public
 * functions that take a pointer accept null for the current farm. Trigger statements share one
 * transactional runner, while the data corrections open their own transactions and check first
 * whether there is work to do.
 */
#include "ManutencaoBanco.h"

#include "ConfiguracaoPortaSerial.h"
#include "CamposPorManejo.h"
#include "TMapaCampoObrigatorio.h"
#include "EstadoPrograma.h"
#include "TdtmPrincipal.h"
#include "core/db/AtualizacaoBanco.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/ProcedimentosBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/db/VerificacoesBanco.h"

#include <QDebug>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Setting NUMERO to itself changes no number, but it fires ANIMAL_BI1 for each animal, which
// computes NUMEROORDENADO again under the new ordering type. IS DISTINCT FROM also notices a
// change from or to null.
const char* const TriggerParametroAU0 = R"SQL(CREATE OR ALTER TRIGGER PARAMETRO_AU0 FOR PARAMETRO
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
  IF (NEW.TIPOORDENACAOANIMAL IS DISTINCT FROM OLD.TIPOORDENACAOANIMAL) THEN
    UPDATE ANIMAL SET NUMERO = NUMERO;
END)SQL";

// Runs before the write because only then can NEW.NUMEROORDENADO still be assigned. A missing
// PARAMETRO row or a null type counts as 'N'.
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
        // A silent abort passes unchanged, without the triggers' message being added.
        throw;
    } catch (const ExcecaoSistema& falha) {
        // The rollback comes before the new exception, which keeps the original text after the
        // heading.
        transacao.Desfaz();
        throw ExcecaoSistema(TextoErroTriggers + u'\r' + falha.Mensagem());
    }
}

// Turns the optional pointer into a usable connection, and throws when it is null and no farm is
// open.
Conexao& ConexaoOuFazenda(Conexao* conexao)
{
    if (conexao)
        return *conexao;
    if (!ConexaoFazenda)
        throw ExcecaoSistema(QStringLiteral("Nenhuma fazenda aberta"));
    return *ConexaoFazenda;
}

} // namespace

// The two texts kept here and the two from the procedures module are run as one batch by
// CriaTriggers. PARAMETRO_AU0 relies on ANIMAL_BI1 for its effect, so the two belong together.
QStringList DefinicoesTriggers()
{
    return {QString::fromUtf8(TriggerParametroAU0), QString::fromUtf8(TriggerAnimalBI1),
            DefinicaoTriggerLoteAnimalAD1(), DefinicaoTriggerLoteAnimalAI1()};
}

// The log triggers are not written out here: stored procedures of the database create them, so
// those must already exist in it.
void CriaTriggersLog(Conexao* conexao)
{
    ExecutaComandosDeTriggers(ConexaoOuFazenda(conexao),
                              {QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_INSERT_TABELAS"),
                               QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_UPDATE_TABELAS"),
                               QStringLiteral("EXECUTE PROCEDURE SP_CRIA_LOG_DELETE_TABELAS"),
                               QStringLiteral("EXECUTE PROCEDURE SP_CRIA_TRIGGER_IDMAQUINA_LA")});
}

void CriaTriggers(Conexao* conexao)
{
    ExecutaComandosDeTriggers(ConexaoOuFazenda(conexao), DefinicoesTriggers());
}

// These statements run without the guard used for triggers, so a failure reaches the caller with
// its own message.
void CriaProcedures(Conexao* conexao)
{
    Conexao& alvo = ConexaoOuFazenda(conexao);
    alvo.ExecutaDireto(DefinicaoSpListagemDG());
    alvo.ExecutaDireto(DefinicaoSpDiagnosticoAnterior());
}

// Returns true only after the updates are confirmed; false means that nothing was pending or that
// the bull library could not be read.
bool AtualizaCentralTouros(Conexao& conexao)
{
    // One animal with semen and no centre is enough to start the work, which then covers all
    // animals with IDSEMEN, not just the pending ones. No row found converts to 0.
    const QVariant pendente = ConsultaValor(conexao, QStringLiteral("ANIMAL"), QStringLiteral("CDANIMAL"),
                                            QStringLiteral("IDSEMEN IS NOT NULL AND CDCENTRALBASE IS NULL"));
    if (pendente.toInt() == 0)
        return false;

    // The fallback centre, used when the bull is not in the library, has no centre name there, or
    // has a name without a correlation.
    constexpr int CentralOutras = 13;
    struct Animal { qint64 cdanimal; qint64 idsemen; };
    // The list is read completely into memory, so the farm query is finished before the bull
    // library is consulted.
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
        Conexao& touros = dtmPrincipal->SQLConnectionTouros;
        touros.Abre();
        QHash<QString, int> correlacao; // centre name -> CDCENTRAL (0: none)
        for (const Animal& animal : animais) {
            QString central;
            {
                QSqlQuery touro = touros.Consulta(
                    QStringLiteral("SELECT BULL_ID, CENTRAL FROM BASETOUROS WHERE BULL_ID = :IDSEMEN"),
                    {{QStringLiteral("IDSEMEN"), animal.idsemen}});
                if (touro.next())
                    central = touro.value(1).toString();
            }
            int codigo = CentralOutras;
            if (!central.isEmpty()) {
                auto it = correlacao.constFind(central);
                // Each centre name is looked up once, and a result of 0 is remembered too. With
                // 500 animals from 3 centres, the correlation table is queried 3 times and the
                // library 500 times.
                if (it == correlacao.constEnd()) {
                    const int cd = ConsultaValor(conexao, QStringLiteral("CENTRALCORRELACAOBASE"),
                                                 QStringLiteral("CDCENTRAL"), QStringLiteral("DESCRICAOBASE = :DESCRICAO"),
                                                 {{QStringLiteral("DESCRICAO"), central}})
                                       .toInt();
                    it = correlacao.insert(central, cd);
                }
                // A correlation of 4 gives 4, and one of 0 gives 13.
                codigo = it.value() > 0 ? it.value() : CentralOutras;
            }
            centralDoAnimal.insert(animal.cdanimal, codigo);
        }
    } catch (const ExcecaoSistema& falha) {
        qWarning().noquote() << "Centrais de sêmen não atualizadas:" << falha.Mensagem();
        return false;
    }

    // Writing starts only now, with all centres known, and the updates are confirmed together.
    TransacaoGuard transacao(conexao);
    // The last condition skips animals that already have the right centre but still catches null:
    // with centre 4, a null becomes 4 and an existing 4 is not written again.
    for (auto it = centralDoAnimal.cbegin(); it != centralDoAnimal.cend(); ++it)
        conexao.Executa(QStringLiteral("UPDATE ANIMAL SET CDCENTRALBASE = :CENTRAL WHERE CDANIMAL = :CDANIMAL "
                                       "AND CDCENTRALBASE IS DISTINCT FROM :CENTRAL"),
                        {{QStringLiteral("CENTRAL"), it.value()}, {QStringLiteral("CDANIMAL"), it.key()}});
    transacao.Confirma();
    return true;
}

// Runs once per database: the empty procedure created at the end is the marker that the work was
// done.
void MarcaAnimaisDuplicados(Conexao& conexao)
{
    if (ExisteProcedure(conexao, QStringLiteral("MARCADOR_DUPLICIDADE_ANIMAIS")))
        return;
    {
        TransacaoGuard transacao(conexao);
        // Among open animals with the same number, the one with the highest CDANIMAL stays open.
        // With codes 5, 8 and 12, animals 5 and 8 receive today's date and 12 is left alone.
        // Animals of type 6 are neither closed nor counted as duplicates, and a null number
        // matches nothing.
        conexao.ExecutaDireto(QStringLiteral(
            "UPDATE ANIMAL A SET A.DTBAIXA = CURRENT_DATE "
            "WHERE COALESCE(A.CDTIPOANIMAL, 0) <> 6 AND A.DTBAIXA IS NULL "
            "AND EXISTS (SELECT 1 FROM ANIMAL B WHERE COALESCE(B.CDTIPOANIMAL, 0) <> 6 "
            "AND B.DTBAIXA IS NULL AND B.NUMERO = A.NUMERO AND B.CDANIMAL > A.CDANIMAL)"));
        transacao.Confirma();
    }
    // The marker is created only after the update is confirmed, so a failed update leaves no
    // marker and is tried again at the next maintenance.
    TransacaoGuard transacao(conexao);
    conexao.ExecutaDireto(QStringLiteral("create or alter procedure MARCADOR_DUPLICIDADE_ANIMAIS as begin end "));
    transacao.Confirma();
}

void ExecutaManutencaoBanco()
{
    Conexao& conexao = ConexaoOuFazenda(nullptr);
    AtualizaBanco(conexao, eibBancoFazenda);
    CriaTriggersLog(&conexao);
    CriaTriggers(&conexao);
    CriaProcedures(&conexao);
    CarregaMapaCamposObrigatorios(&conexao);
    CarregaCamposPorManejo();
    ConfiguraPortaSerial(&conexao);
    // The centres are optional to the maintenance: a failure is logged and the next step still
    // runs, whereas a failure in the steps above ends it.
    try {
        AtualizaCentralTouros(conexao);
    } catch (const ExcecaoSistema& falha) {
        qWarning().noquote() << "Centrais de sêmen não atualizadas:" << falha.Mensagem();
    }
    MarcaAnimaisDuplicados(conexao);
}
