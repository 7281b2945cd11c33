#pragma once

#include <QPoint>
#include <QString>

#include <QVariant>

class Conexao;
class TdtmPrincipal;
class TListaImagens;

// The program context: what the screens stand on besides their own data. main() makes one
// and hands it to the screen factory (DefineContextoPrograma); the factory gives every
// screen it makes what that screen needs of it (RegistroTelas.h). Read and written on the
// user-interface thread only; a background job takes its own connection (Conexao::Clona())
// and never this.
//
// The contract of a screen:
// - its constructor takes the farm connection first, and what else it needs after it:
//       T(Conexao& conexao, QWidget* parent = nullptr)
//       T(Conexao& conexao, Conexao* geral, QWidget* parent = nullptr)   // also the general one
//   and it works on that connection for its whole life: it never reaches a program-wide
//   connection (ConexaoFazenda, ConexaoGeral, dtmPrincipal) of its own accord;
// - a screen registered by class name is made by its factory, which passes it
//   contexto.Fazenda() (FabricaPadrao<T>() in RegistroTelas.h does just that);
// - a screen or popup that another screen opens gets the opener's connection;
// - a screen of the program's frame that opens before any farm is (the farm choice, backup,
//   restore) takes what it works on instead (the farm list, the data module), never a farm
//   connection it cannot have.
// A controller or query follows the same rule: it takes its Conexao& from its screen.
//
// What the context answers:
// - the connections: the farm's is the one the farm switch opened last (so a screen made
//   after a switch works on the new farm), the general database's, the bull library's;
// - the installation: its data folder and its settings;
// - the image list every screen takes its pictures from (the main window's once published);
// - where screens open: the offsets of the main window's panel, set when it first shows.
//
// The program-wide names the system shares (dtmPrincipal, ConexaoFazenda, ConexaoGeral,
// EstiloTelas, TipoCadastroAnimal, ListaFazendas, PortaSerial: core/inicio/EstadoPrograma.h)
// stay where the start-up and the farm switch set them; this context is what reads them
// for the screens.
class ContextoPrograma {
public:
    // Over the data module `dtm` (its connections and data folder); null: the program-wide
    // data module, when there is one.
    explicit ContextoPrograma(TdtmPrincipal* dtm = nullptr);
    ContextoPrograma(const ContextoPrograma&) = delete;
    ContextoPrograma& operator=(const ContextoPrograma&) = delete;

    // The current farm's connection; throws ExcecaoSistema when no farm database is open.
    Conexao& Fazenda() const;
    // True when a farm database is open (Fazenda() answers).
    bool FazendaAberta() const;
    // The general database's connection; throws ExcecaoSistema before the start-up set it.
    Conexao& Geral() const;
    // The general connection, or null before the start-up set it.
    Conexao* GeralSeDefinida() const;
    // The bull library's connection; throws ExcecaoSistema without a data module.
    Conexao& Touros() const;
    // The data module (null without one).
    TdtmPrincipal* DataModule() const;
    // The installation's data folder (with '/'); empty without a data module.
    QString DiretorioDados() const;
    // An installation setting ("section/key", ConfiguracaoInstalacao), `padrao` when unset.
    QVariant Configuracao(const QString& chave, const QVariant& padrao = {}) const;

    // The image list of the screens: the one published (the main window's), else a list of
    // the program's own made on first use.
    TListaImagens& Imagens() const;
    // Publishes `imagens` (null: back to the program's own list).
    void DefineImagens(TListaImagens* imagens);

    // Where a screen's top-left corner goes when it shows (0, 0 until the main window sets it).
    QPoint PosicaoTelas() const { return m_posicaoTelas; }
    void DefinePosicaoTelas(const QPoint& posicao) { m_posicaoTelas = posicao; }

private:
    TdtmPrincipal* m_dtm;
    TListaImagens* m_imagens = nullptr;
    QPoint m_posicaoTelas;
};

// The context of the running program: the one DefineContextoPrograma set, or, while none
// is set (before main() makes one, in tests and benchmarks), one of the program's own over
// the program-wide state.
ContextoPrograma& ContextoAtual();
// Sets the context that ContextoAtual() answers (null: the program's own again); returns
// the one it replaces.
ContextoPrograma* DefineContextoPrograma(ContextoPrograma* contexto);
