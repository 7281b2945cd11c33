#pragma once

#include "gui/services/TListaImagens.h"
#include "core/inicio/PreparacaoPastaDados.h"
#include "core/mensagens/Traducoes.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTimer;
class QPropertyAnimation;
class TImagemBotao;
class TfraAguarde;
struct TItemMenuPrincipal;

// The main window: a dark background filling the work area and, centred on it, the
// 1024 by 768 panel with the title, an animal picture, the current farm, the farm
// selection, the language pictures and the picture menu that opens the program's
// screens. The menu stays disabled while no farm is open or while the open farm's last
// web synchronisation failed.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    using ItemMenu = TItemMenuPrincipal;
    // `intervaloTelaInicial`: how long the start screen shows after the loading sequence
    // (0: no start screen).
    explicit TfrmPrincipal(int intervaloTelaInicial = 5000, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // The loading sequence: general database, farm list and current farm, texts and
    // language, translation, farm label and menu, start-up maintenance of the farm.
    void CriaDependenciasDoSistema(bool AbrirSincronizacao);
    // The farm label and the menu's enabling from ListaFazendas.
    void CarregaListaFazendas();
    void HabilitaMenu(bool habilitado);
    void CarregaMapaDescricoes();
    void AplicaMapaDescricoes();
    void CarregaImagensMenu();
    void SelecionaIdioma(TEnumLinguagem idioma);
    void AbreColetaDados();
    // "Harvoli IATF Web": the web service's address in the browser; told when it is not
    // a web address or no browser opens it.
    void AbreEnderecoWeb();
    // Where the 1024 by 768 panel goes in a work area (the screens' position, ContextoPrograma).
    static QPoint CalculaPosicaoTela(const QSize& areaTrabalho);
    // The base address of the web service in use.
    const QString& HostServico() const { return m_hostServico; }
    // True once the loading sequence of the creation ended without a failure.
    bool CarregouSemFalha() const { return m_carregouSemFalha; }
    // What the last loading failed at (which step, which file, why); empty when it did not.
    const QString& FalhaCarga() const { return m_falhaCarga; }

    // The pictures HabilitaMenu enables and disables, in its order.
    QList<QWidget*> ImagensMenuDesligaveis() const;
    // A menu picture by its name.
    TImagemBotao* ImagemMenu(const QString& nome) const;

    // Captions of the window as they were first read: (component, caption).
    QVector<QPair<QPointer<QObject>, QString>> MapaDescricoesTelaPrincipal;
    bool MostrouMensagemEstacaoObrigatoriaTelaLote = false;

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Image2 = nullptr;
    TImagemBotao* imgNomeBovitrak = nullptr;
    TImagemBotao* imgAnimais = nullptr;
    QLabel* lblFazenda = nullptr;
    TImagemBotao* imgSelecaoFazenda = nullptr;
    TImagemBotao* Image20 = nullptr;
    TImagemBotao* Image21 = nullptr;
    TImagemBotao* Image22 = nullptr;
    QLabel* lblVersaoBanco = nullptr;
    QLabel* lblFalhaCarga = nullptr;
    QTimer* tmrEsconderVersao = nullptr;
    TImagemBotao* lblRodape = nullptr;
    QLineEdit* edtHost = nullptr;
    TfraAguarde* fraAguarde = nullptr;
    QPropertyAnimation* animacaoTituloBovitak = nullptr;
    QPropertyAnimation* animacaoAnimais = nullptr;

signals:
    // The first showing has finished (position, pictures, language, addresses).
    void TelaPronta();
    // The checks that a load leaves for after the showing (template, bull library, bull
    // centres) have finished and what they found was shown; right after TelaPronta when
    // there were none.
    void VerificacoesConcluidas();

protected:
    void showEvent(QShowEvent* evento) override;

private slots:
    void imgNomeBovitrakDblClick();
    void tmrEsconderVersaoTimer();
    void lblRodapeDblClick();
    void edtHostExit();
    void imgSelecaoFazendaClick();

private:
    void CriaComponentes();
    void TerminaCargaComFalha();
    void MostraFalhaCarga();
    void CriaMenu();
    void FormShow();
    void FormDestroy();
    void AbreTelaMenu(const QString& classe);
    void AbreLoginWeb();
    void AbreRestauracao();
    void AbreCadastroAnimal(int tipo);
    void ExecutaItemMenu(const QString& nome);
    bool ItemDisponivel(const ItemMenu& item) const;
    void AtualizaDisponibilidade();
    void MontaUrls(const QString& host);
    QString LeHostServico();
    void PreparaImagens();

    TListaImagens m_listaImagens;
    TListaFundo m_listaFundo;
    int m_sorteioFundo = 0; // the picture of animals shown
    QList<TImagemBotao*> m_menu;
    bool m_mostrada = false;
    bool m_carregouSemFalha = false;
    bool m_verificouTouros = false;
    QString m_falhaCarga;
    bool m_menuHabilitado = false;
    bool m_gravandoHost = false;
    QString m_hostServico;
    // PARAMETRO.HOST, read with the other settings of the general database while the
    // window is being prepared for its first showing.
    std::optional<QString> m_hostLido;
    // The checks of the template and of the bull library, due since the first load opened
    // the general database, and the filling of the bull centres, due after every load
    // of a farm: they start once the window has shown (nothing they find is needed to
    // show it), and what they found is told right after.
    TVerificacoesDeFundo m_verificacoesAgendadas;
    std::function<void()> m_mostraVerificacoes;
    void IniciaVerificacoes();
    // Waits for the jobs under way and tells what they found.
    void TerminaVerificacoes();
};
