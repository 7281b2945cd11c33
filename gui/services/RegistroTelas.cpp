/*
 * Keeps three tables: screen factories by class name, screen factories of the menu, and menu
 * actions. Registration fills them, and the creating functions look a name up and run its factory
 * with the current program context. The menu looks in its own table first and falls back on the
 * by-class one. Registering a name again replaces its earlier factory or action.
 */
#include "RegistroTelas.h"

#include <QHash>

namespace {

QHash<QString, FabricaTela>& Classes()
{
    // A static inside the function is built at first use, so the table is ready even for a
    // registration made during static initialisation.
    static QHash<QString, FabricaTela> tabela;
    return tabela;
}

QHash<QString, FabricaTela>& TelasMenu()
{
    static QHash<QString, FabricaTela> tabela;
    return tabela;
}

QHash<QString, std::function<void()>>& AcoesMenu()
{
    static QHash<QString, std::function<void()>> tabela;
    return tabela;
}

FabricaTela ComContexto(FabricaTelaSimples fabrica)
{
    // An empty factory must stay empty: wrapped in the lambda it would pass the `!fabrica` tests
    // and fail only when a screen is made.
    if (!fabrica)
        return {};
    return [fabrica = std::move(fabrica)](ContextoPrograma&) { return fabrica(); };
}

} // namespace

const QStringList& ClassesTelaPorNome()
{
    static const QStringList classes{
        QStringLiteral("TfrmLoginSincronizacaoWeb"), QStringLiteral("TfrmSincronizarDadosWeb"),
        QStringLiteral("TfrmConfiguracoes"),         QStringLiteral("TfrmCadastroLoteComSemIATF"),
        QStringLiteral("TfrmVisualizadorRelatorio"), QStringLiteral("TfrmCadastroTouros"),
        QStringLiteral("TfrmCadastroAnimal"),        QStringLiteral("TfrmComposicaoRacial"),
        QStringLiteral("TfrmRestaureFazenda"),       QStringLiteral("TfrmBackupFazenda"),
        QStringLiteral("TfrmCadastroPessoa"),        QStringLiteral("TfrmCadastroSetor"),
        QStringLiteral("TfrmListagemLoteSimplificada"), QStringLiteral("TfrmCadastroPartidaSemen"),
        QStringLiteral("TfrmModeloManejo"),          QStringLiteral("TfrmCadastroDGs"),
        QStringLiteral("TfrmResumoAnimal"),
    };
    return classes;
}

bool RegistraClasseTela(const QString& classe, FabricaTela fabrica)
{
    // The class name is compared with its case, and an empty factory is refused so that a stored
    // one can be called.
    if (!ClassesTelaPorNome().contains(classe) || !fabrica)
        return false;
    Classes().insert(classe, std::move(fabrica));
    return true;
}

bool RegistraClasseTela(const QString& classe, FabricaTelaSimples fabrica)
{
    return RegistraClasseTela(classe, ComContexto(std::move(fabrica)));
}

void RegistraClasseTelaTeste(const QString& classe, FabricaTela fabrica)
{
    if (fabrica)
        Classes().insert(classe, std::move(fabrica));
}

void RegistraClasseTelaTeste(const QString& classe, FabricaTelaSimples fabrica)
{
    RegistraClasseTelaTeste(classe, ComContexto(std::move(fabrica)));
}

bool ClasseTelaRegistrada(const QString& classe) { return Classes().contains(classe); }

QWidget* CriaTelaPorNome(const QString& classe)
{
    const auto it = Classes().constFind(classe);
    return it == Classes().constEnd() ? nullptr : it.value()(ContextoAtual());
}

void RemoveRegistroClassesTela() { Classes().clear(); }

void RegistraTelaMenu(const QString& classe, FabricaTela fabrica)
{
    // An empty factory is dropped without a report, and an earlier registration of the class
    // stays.
    if (fabrica)
        TelasMenu().insert(classe, std::move(fabrica));
}

void RegistraTelaMenu(const QString& classe, FabricaTelaSimples fabrica)
{
    RegistraTelaMenu(classe, ComContexto(std::move(fabrica)));
}

void RegistraAcaoMenu(const QString& nome, std::function<void()> acao)
{
    if (acao)
        AcoesMenu().insert(nome, std::move(acao));
}

// Asks the same two tables as CriaTelaMenu, so the two must change together.
bool TelaMenuDisponivel(const QString& classe) { return TelasMenu().contains(classe) || ClasseTelaRegistrada(classe); }

bool AcaoMenuDisponivel(const QString& nome) { return AcoesMenu().contains(nome); }

QWidget* CriaTelaMenu(const QString& classe)
{
    const auto it = TelasMenu().constFind(classe);
    if (it != TelasMenu().constEnd())
        return it.value()(ContextoAtual());
    return CriaTelaPorNome(classe);
}

bool ExecutaAcaoMenu(const QString& nome)
{
    const auto it = AcoesMenu().constFind(nome);
    if (it == AcoesMenu().constEnd())
        return false;
    // The action runs from a copy: if it changed the table, for example through
    // RemoveRegistroMenu, the stored function would be destroyed while running.
    const std::function<void()> acao = it.value();
    acao();
    return true;
}

void RemoveRegistroMenu()
{
    // The by-class table is left alone; RemoveRegistroClassesTela empties that one.
    TelasMenu().clear();
    AcoesMenu().clear();
}
