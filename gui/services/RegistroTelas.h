#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Creates a new screen (without parent); the caller owns it.
using FabricaTela = std::function<QWidget*()>;

// The screen classes that frames and screens may create from a class name (the
// inclusion frames do so). Only the classes of this list can be registered.
const QStringList& ClassesTelaPorNome();
// Registers a class of that list; false (nothing registered) for any other name.
bool RegistraClasseTela(const QString& classe, FabricaTela fabrica);
// Registers a class outside that list: for the test screens of the frames' tests only.
void RegistraClasseTelaTeste(const QString& classe, FabricaTela fabrica);
bool ClasseTelaRegistrada(const QString& classe);
// A new screen of a registered class; null for a class that is not registered.
QWidget* CriaTelaPorNome(const QString& classe);
// Removes every registration (shut-down).
void RemoveRegistroClassesTela();

// Screens that only the main window's menu opens and the actions of its data-collection
// entry. A menu picture whose screen (or action) is not registered stays disabled.
void RegistraTelaMenu(const QString& classe, FabricaTela fabrica);
void RegistraAcaoMenu(const QString& nome, std::function<void()> acao);
bool TelaMenuDisponivel(const QString& classe);
bool AcaoMenuDisponivel(const QString& nome);
// A new screen of the menu table or, failing that, of the by-name registry.
QWidget* CriaTelaMenu(const QString& classe);
// Runs a registered action; false when there is none.
bool ExecutaAcaoMenu(const QString& nome);
void RemoveRegistroMenu();
