#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Conexao;
class QSqlQuery;

// The languages of the message texts; the ordinal is what TRADUCAO.LINGUAGEM and
// PARAMETRO.IDIOMAATUAL hold.
enum class TEnumLinguagem : int { Portugues = 0, Ingles = 1, Espanhol = 2 };

// The texts of every language by key. Keys are kept upper-cased (accented letters too).
class TMapTraducoes {
public:
    // One empty map for each of the three languages.
    TMapTraducoes();

    bool PossuiIdioma(TEnumLinguagem idioma) const;
    // The text stored for the key (as the map keeps it, upper-cased), if any.
    std::optional<QString> Texto(TEnumLinguagem idioma, const QString& chave) const;
    bool Contem(TEnumLinguagem idioma, const QString& chave) const;
    // Adds the text unless the language has the key already; true when added.
    bool Adiciona(TEnumLinguagem idioma, const QString& chave, const QString& texto);
    // Sets the text, replacing any earlier one.
    void Define(TEnumLinguagem idioma, const QString& chave, const QString& texto);
    int Quantidade(TEnumLinguagem idioma) const;

private:
    QHash<int, QHash<QString, QString>> m_textos;
};

// Reads every translation of the general database (ConexaoGeral) and makes it the map
// of the program, replacing the one loaded before.
void CarregaTraducoes();
// Builds a map from the rows of a query whose columns are TEXTOTRADUZIDO,
// IDENTIFICADORTEXTO and LINGUAGEM; the first row of a key and language wins, rows of
// other languages are skipped.
TMapTraducoes CarregaMapaTraducoes(QSqlQuery& consulta);
// What one read of every translation of a general database gives: the map CarregaTraducoes
// makes, and the keys (upper-cased) that have a Portuguese text that is not blank, which is
// what CarregaTextosProgramaNoBanco looks for.
struct TTraducoesLidas {
    TMapTraducoes mapa;
    QSet<QString> chavesComTextoPortugues;
};
TTraducoesLidas LeTraducoes(Conexao& geral);
// Makes `mapa` the map of the program (the texts in use).
void DefineMapaTraducoes(TMapTraducoes mapa);
// Frees the map; RetornaMensagem answers every key unchanged afterwards.
void LiberaTraducoes();
bool TraducoesCarregadas();

// The key as the tables keep it: blanks become "_", ":" becomes "\:", "º" is removed;
// the case is kept.
QString NormalizaIdentificador(const QString& chave);

// The text of a key in the current language, with "#13" turned into a carriage return.
// Where the current language has no text (or a blank one) the Portuguese text is shown; a
// key without a text in either, or with a blank one, comes back unchanged. A key that the map
// does not know is recorded in the general database with an empty text per language
// (RegistraIdentificador); from a background thread that is queued to the user-interface
// thread and the key is returned at once. Safe to call from any thread. Before the map
// is loaded every key comes back unchanged, unless the built-in texts are in use
// (HabilitaTextosEmbutidos): then, with no map yet (or none that could be read), a key
// shows the Portuguese text the program carries for it. A loaded map holds those texts
// already (the general database is given them when it opens).
QString RetornaMensagem(const QString& chave);

// Uses (or not) the Portuguese texts the program carries (those the schema versions and
// the program store in the general database) while there is no map: every text the
// program can show is there before any database opens, and when the general database
// cannot be read. The program turns it on at its start; tests that record the keys shown
// leave it off.
void HabilitaTextosEmbutidos(bool habilita);

// The texts of a key in every language that has one (blank texts left out), "#13" turned
// into a carriage return, each once; empty before the map is loaded. Nothing is recorded.
QStringList TextosEmTodosIdiomas(const QString& chave);

// Records a new key in the general database and in the map (user-interface thread).
// A database failure rolls back what it began and is thrown as ExcecaoSistema.
void RegistraIdentificador(const QString& chave);
// Records in the general database `conexao` (open) each key of `chaves` that it does not
// hold yet, as RegistraIdentificador does in Portuguese (an empty text in every language),
// in one transaction (begun only when none is open); the program's map is left alone.
// Returns the number of keys recorded; a database failure rolls back what it began and is
// thrown as ErroBanco.
int RegistraIdentificadoresNoBanco(Conexao& conexao, const QStringList& chaves);

// The current language (any thread may read it).
TEnumLinguagem IdiomaAtual();
void DefineIdiomaAtual(TEnumLinguagem idioma);
// The current language := PARAMETRO.IDIOMAATUAL of the general database; empty gives
// Portugues. A value that is not a language's ordinal throws ErroConversao.
void CarregaIdiomaAtual();
// Writes the language's ordinal into PARAMETRO.IDIOMAATUAL of the general database;
// nothing when this opening of the connection was last seen holding that very ordinal
// (read by CarregaIdiomaAtual or written here).
void AlteraIdiomaAtual(TEnumLinguagem idioma);
// The image-list index of the flag shown in screen headers: 12 for Portugues, -1 else.
int RetornaIndiceImagemIdioma();

// Installs on the application the Portuguese (Brazil) translation of Qt's own texts
// (qtbase_pt_BR from Qt's translations folder), so that the standard buttons of message
// boxes and dialogs read "Cancelar", "Sim", "Não"... Once per application; true when the
// translation is installed.
bool InstalaTraducaoQt();
