#pragma once

#include <QStringList>

#include <span>

// One picture of the main window's menu: its place on the panel, its picture and what it
// opens.
struct TItemMenuPrincipal {
    const char* nome;
    const char* legenda; // null: no caption
    int indice;
    int largura, altura;
    int x, y;
    const char* classe;  // the screen it opens; null for the entries the window handles
    bool desligavel;     // disabled by HabilitaMenu
};

// The menu: the nineteen captioned pictures and the exit (the farm selection and the
// languages are made apart).
std::span<const TItemMenuPrincipal> ItensMenuPrincipal();

// The caption of the window's footer, and the farm label's texts when no farm is open.
inline constexpr char TextoRodapePrincipal[] = "Reprodução de rebanhos bovinos";
inline constexpr char TextoSemFazendas[] = "Nenhuma fazenda disponível";
inline constexpr char TextoSelecioneFazenda[] = "Selecione uma fazenda";

// The message keys the main window translates as it opens: its captions and the farm
// label's texts. A general database the program builds records them beforehand, with the
// empty texts a first start would give them, so that the first opening of the window
// finds every key it shows.
QStringList ChavesJanelaPrincipal();
