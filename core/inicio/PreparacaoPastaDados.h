#pragma once

#include "core/inicio/CriacaoBancosEmCurso.h"
#include "core/db/IdentificadorBanco.h"
#include "core/mensagens/Traducoes.h"

#include <QString>

#include <functional>
#include <optional>

class Conexao;

// Makes the data folder ready for the loading sequence: creates it when it does not
// exist, removes what an interrupted creation left, finds the general database, the
// template and the bull library whatever the case of their names (the connections are
// pointed at the real files), and creates those that are missing as CriaBancoAtomico
// does, side by side: the general database is in place when this returns; the others
// may still be being made, and are put in place, the folder made durable once, when the
// object returned concludes (at the latest when it is released). A server installation keeps its databases on the
// server: there only the folder is made.
TCriacaoBancosEmCurso PreparaPastaDados();

// At a first start (a local installation whose data folder has no general database),
// called before the window is built: does to the folder what PreparaPastaDados does before
// it makes the databases, and starts making the missing ones on threads of their own, the
// general database put in place as soon as it is made, so that the start's own thread
// (TAquecimentoMotor) opens it while the window is built. PreparaPastaDados takes over what
// is under way (the leftovers are not looked for again). Nothing at any other start.
void AdiantaCriacaoPastaDados(const QString& pastaDados);
// Whether AdiantaCriacaoPastaDados is making (or made) the general database at `caminho`
// and PreparaPastaDados has not taken it over yet.
bool BancoGeralEmCriacao(const QString& caminho);
// Waits until that general database is in place, or could not be made; at once when
// BancoGeralEmCriacao is false.
void AguardaBancoGeralAdiantado(const QString& caminho);

// The file of the folder with that name in any case (the exact name first); the name as
// given when there is none.
QString LocalizaArquivoDados(const QString& pasta, const QString& nome);

// Creates a database of the kind at `caminho`, all or nothing: it is built under a
// temporary name (without forced writes), made durable, then renamed into place. A crash
// at any moment leaves either no file or a complete one at the current version. The
// general database, the template and the bull library are copied from the ones the
// program carries (BancoPronto) when it carries them, without opening them: their first
// opening by the start-up checks (AbreBancoGeral, VerificaTemplate, VerificaBibliotecaTouros
// and the background checks) builds one from the scripts in its place when the engine
// does not open it at the current version. Any other kind is built from the scripts.
// Runs on any thread (its connections are its own).
void CriaBancoAtomico(const QString& caminho, TEnumIdentificadorBanco tipo, const QString& usuario,
                      const QString& senha);
// Builds in `conexao` (a database just created, empty) the schema of the kind at the
// current version with its base rows, and for the general database its texts.
void ConstroiBancoNovo(Conexao& conexao, TEnumIdentificadorBanco tipo);
// The resource of the database of the kind that the program carries, built at build
// time by ConstroiBancoNovo ("app/bancos"); empty for a kind it does not carry. The
// resource exists only in programs linked with it.
QString BancoPronto(TEnumIdentificadorBanco tipo);
// The suffix of a database being built; such files are removed at the next start.
QString SufixoBancoEmCriacao();

// What the user is told when the database `nomeBanco` ("o banco geral, ...") of the connection
// could not be opened, the engine's text `textoBanco` given: in Portuguese, naming the file
// (and the server), what happened and what to do; the engine's text follows on a line of
// its own.
QString ExplicaFalhaAbertura(const Conexao& conexao, const QString& textoBanco, const QString& nomeBanco);

// True for an engine failure that says the file is not a usable database (damaged,
// truncated, empty): not for a file that is locked, unreadable or of a newer engine.
bool FalhaDeBancoDanificado(const QString& textoBanco);

// Opens the general database on its connection. A general database that cannot be opened
// or read because it is damaged (cut short or empty included), or has no VERSAO table or row, is renamed aside
// ("<name>.danificado-<date>") and made again, and the user is told; it holds no farm
// data. A database of a newer program is refused (nothing written). Then it is upgraded
// and a missing PARAMETRO row is added. `leituras` (when given) runs last, in the same
// transaction as the checks when they wrote nothing, so that a start that finds all in
// order costs one commit; on a connection already open it runs in a transaction of its
// own. A failure of `leituras` rolls back only what it did. The connection that the start's
// own thread opened is taken over when there is one (AssumeBancoGeralDoAquecimento).
// With `traducoes`, the translations that the check of the program's texts read are kept
// there for the caller, when the check wrote none (they are then what the database holds);
// it is left empty otherwise, and on a connection already open.
void AbreBancoGeral(Conexao& geral, const std::function<void()>& leituras = {},
                    std::optional<TMapTraducoes>* traducoes = nullptr);

// Brings the template to the current version, healing it as the general database is
// healed. Never throws: a template that fails is reported, and the farms are listed all
// the same.
void VerificaTemplate(const QString& caminho);

// Checks that the bull library opens and has its table; its absence or damage is told to
// the user (the bull search then has nothing to show), and the start goes on.
void VerificaBibliotecaTouros(Conexao& touros);

// What a start-up check has to tell the user (nothing when the text is empty).
struct TAvisoInicio {
    QString texto;
    bool erro = false;
};

// The jobs that IniciaVerificacoesDeFundo starts.
struct TVerificacoesDeFundo {
    bool modeloETouros = false;  // the checks of the template and of the bull library
    bool centraisTouros = false; // the bull centres of the current farm (AtualizaCentralTouros)
    bool Alguma() const { return modeloETouros || centraisTouros; }
};

// Starts the chosen jobs on threads of their own (own connections, no screen touched), so
// that they run beside the program: the checks of the template and of the bull library,
// which open their files once the start's own thread (TAquecimentoMotor) has opened the
// current farm, the engine opening one file at a time; and the filling of the bull
// centres of the current farm (ConexaoFazenda, which the start-up maintenance has put in
// working order), on a connection of its own to the farm and one to the bull library.
// The function returned waits for them and shows what they found, on the calling thread;
// a bull-centre step that fails is told as a warning, the farm left as it was.
std::function<void()> IniciaVerificacoesDeFundo(TVerificacoesDeFundo quais = {true, false});
