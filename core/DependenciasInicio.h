#pragma once

#include <QString>
#include <QStringList>

class Conexao;
class QObject;
class QWidget;

// The services of other modules that start-up, the main window and the farm list call,
// gathered in one place.
namespace DependenciasInicio {

// Kinds of database of the data folder.
enum class TipoBanco { Fazenda, Vazio, Geral, Touros };

// Messages and translation.
QString Mensagem(const QString& chave);
void Aviso(const QString& texto);
void Informacao(const QString& texto);
// A question whose buttons carry `titulos`; 0 when left without a choice, else 1, 2, ...
int PerguntaBotoes(const QString& texto, const QStringList& titulos);
void Traduz(QWidget* formulario);
bool PodeTraduzir(const QObject* componente);
void CarregaTextos();
void LiberaTextos();
// Languages by ordinal: 0 Portuguese, 1 English, 2 Spanish.
int Idioma();
void DefineIdioma(int idioma);
void GravaIdioma(int idioma);
// Shows the failure being handled (inside a catch block) as a translated message.
void MostraFalhaAtual() noexcept;

// Databases.
constexpr int VersaoAtualBanco = 40;
void AtualizaBanco(Conexao& conexao, TipoBanco tipo);
// Creates a database file of the kind from its base schema, brought to the current
// version.
void CriaBanco(const QString& caminho, TipoBanco tipo);
// The CREATE OR ALTER PROCEDURE statements of the diagnosis listing.
QString TextoProcedureListagemDG();
QString TextoProcedureDiagnosticoAnterior();
// The CREATE OR ALTER TRIGGER statements that keep an animal's current category.
QString TextoTriggerLoteAnimalAD1();
QString TextoTriggerLoteAnimalAI1();

// Rule maps loaded by the start-up maintenance.
void CarregaMapaObrigatorios(Conexao* conexao);
void LiberaMapaObrigatorios();
void CarregaCamposPorManejo();

// Web service addresses.
void MontaUrls(const QString& host);
QString HostPadrao();

} // namespace DependenciasInicio
