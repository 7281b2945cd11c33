#pragma once

#include "ContextoPrograma.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <type_traits>

class Conexao;

// The screen factory: the screens that other screens open by class name, and those of the
// main window's menu, each made by its factory from the program context (ContextoAtual(),
// the one main() made). The registrations are made at start-up (app/RegistroTelasPrograma.cpp
// and each subsystem's own list); no screen includes another subsystem's screen to open it.

// Makes a new screen (without parent) from the program context; the caller owns it. A
// factory passes the screen what its constructor takes (ContextoPrograma.h: the farm
// connection first).
using FabricaTela = std::function<QWidget*(ContextoPrograma& contexto)>;
// A factory that needs nothing of the context (a test's stand-in screen).
using FabricaTelaSimples = std::function<QWidget*()>;

// The factory of a screen that takes the farm connection and nothing else:
// T(Conexao& conexao, QWidget* parent = nullptr).
template <class T>
FabricaTela FabricaPadrao()
{
    static_assert(std::is_constructible_v<T, Conexao&>,
                  "a screen made by the factory takes the farm connection first: T(Conexao&, QWidget* = nullptr)");
    return [](ContextoPrograma& contexto) -> QWidget* { return new T(contexto.Fazenda()); };
}

// The screen classes that frames and screens may create from a class name (the
// inclusion frames do so). Only the classes of this list can be registered.
const QStringList& ClassesTelaPorNome();
// Registers a class of that list; false (nothing registered) for any other name.
bool RegistraClasseTela(const QString& classe, FabricaTela fabrica);
bool RegistraClasseTela(const QString& classe, FabricaTelaSimples fabrica);
// Registers a class outside that list: for the test screens of the frames' tests only.
void RegistraClasseTelaTeste(const QString& classe, FabricaTela fabrica);
void RegistraClasseTelaTeste(const QString& classe, FabricaTelaSimples fabrica);
bool ClasseTelaRegistrada(const QString& classe);
// A new screen of a registered class, made from the program context; null for a class
// that is not registered.
QWidget* CriaTelaPorNome(const QString& classe);
// Removes every registration (shut-down).
void RemoveRegistroClassesTela();

// Screens that only the main window's menu opens and the actions of its data-collection
// entry. A menu picture whose screen (or action) is not registered stays disabled.
void RegistraTelaMenu(const QString& classe, FabricaTela fabrica);
void RegistraTelaMenu(const QString& classe, FabricaTelaSimples fabrica);
void RegistraAcaoMenu(const QString& nome, std::function<void()> acao);
bool TelaMenuDisponivel(const QString& classe);
bool AcaoMenuDisponivel(const QString& nome);
// A new screen of the menu table or, failing that, of the by-name registry.
QWidget* CriaTelaMenu(const QString& classe);
// Runs a registered action; false when there is none.
bool ExecutaAcaoMenu(const QString& nome);
void RemoveRegistroMenu();
