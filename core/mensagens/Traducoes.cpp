#include "Traducoes.h"

#include "core/db/ConexoesAtuais.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMutex>
#include <QPointer>
#include <QReadWriteLock>
#include <QSqlQuery>
#include <QThread>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <functional>

namespace {

constexpr TEnumLinguagem TodosIdiomas[] = {TEnumLinguagem::Portugues, TEnumLinguagem::Ingles,
                                           TEnumLinguagem::Espanhol};

// The map is read from background threads (RetornaMensagem) while the user-interface
// thread may add keys to it.
QReadWriteLock g_travaMapa;
std::unique_ptr<TMapTraducoes> g_mapa;
std::atomic<int> g_idiomaAtual{static_cast<int>(TEnumLinguagem::Portugues)};

// What PARAMETRO.IDIOMAATUAL was last seen holding, and on which opening of which
// connection (user-interface thread only): writing the same value again costs a commit.
struct TIdiomaGravado {
    QString conexao; // the connection's own name: no two connections share one
    quint64 abertura = 0;
    int ordinal = -1;
};
TIdiomaGravado g_idiomaGravado;

void LembraIdiomaGravado(const Conexao& conexao, int ordinal)
{
    g_idiomaGravado = {conexao.Nome(), conexao.Aberturas(), ordinal};
}

// Keys met by background threads, waiting for the user-interface thread to record them.
QMutex g_travaPendentes;
QSet<QString> g_pendentes;

bool IdiomaValido(int ordinal)
{
    return ordinal >= 0 && ordinal <= 2;
}

bool NaThreadDaInterface()
{
    const QCoreApplication* aplicacao = QCoreApplication::instance();
    return !aplicacao || QThread::currentThread() == aplicacao->thread();
}

QString ChaveDoMapa(const QString& chave)
{
    return NormalizaIdentificador(chave).toUpper();
}

std::atomic<bool> g_textosEmbutidos{false};

// The Portuguese texts the program carries, by map key, as a general database made by
// this program holds them: the texts the versions store (a later version's text wins),
// then the program's own texts for the keys still without one.
const QHash<QString, QString>& TextosEmbutidos()
{
    static const QHash<QString, QString> textos = [] {
        QHash<QString, QString> mapa;
        for (const TMensagemEmbutida& mensagem : MensagensEmbutidasCompletas())
            mapa.insert(ChaveDoMapa(QString::fromLatin1(mensagem.chave)), QString::fromUtf8(mensagem.texto));
        for (const TTextoPrograma& texto : TextosProgramaCompletos()) {
            const QString chave = ChaveDoMapa(texto.chave);
            if (mapa.value(chave).trimmed().isEmpty())
                mapa.insert(chave, texto.texto);
        }
        return mapa;
    }();
    return textos;
}

// The built-in text of a key (map key), when they are in use and there is one.
std::optional<QString> TextoEmbutido(const QString& busca)
{
    if (!g_textosEmbutidos.load())
        return std::nullopt;
    const auto it = TextosEmbutidos().constFind(busca);
    if (it == TextosEmbutidos().cend() || it->trimmed().isEmpty())
        return std::nullopt;
    return *it;
}

QString ParaExibicao(QString texto)
{
    texto.replace(QStringLiteral("#13"), QStringLiteral("\r"), Qt::CaseInsensitive);
    return texto;
}

void AgendaRegistro(const QString& chave)
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao)
        return;
    const QString chaveMapa = ChaveDoMapa(chave);
    {
        QMutexLocker trava(&g_travaPendentes);
        if (g_pendentes.contains(chaveMapa))
            return;
        g_pendentes.insert(chaveMapa);
    }
    QMetaObject::invokeMethod(
        aplicacao,
        [chave, chaveMapa] {
            {
                QMutexLocker trava(&g_travaPendentes);
                g_pendentes.remove(chaveMapa);
            }
            {
                QReadLocker trava(&g_travaMapa);
                if (!g_mapa || g_mapa->Contem(IdiomaAtual(), chaveMapa))
                    return;
            }
            RegistraIdentificador(chave);
        },
        Qt::QueuedConnection);
}

void InsereTraducaoVazia(Conexao& conexao, int codigo, TEnumLinguagem idioma)
{
    conexao.Executa(QStringLiteral("INSERT INTO TRADUCAO (CDTRADUCAO, CDIDENTIFICADORTRADUCAO, LINGUAGEM, "
                                   "TEXTOTRADUZIDO) VALUES (GEN_ID(GEN_TRADUCAO, 1), :CDIDENTIFICADOR, "
                                   ":LINGUAGEM, '')"),
                    {{QStringLiteral("CDIDENTIFICADOR"), codigo},
                     {QStringLiteral("LINGUAGEM"), static_cast<int>(idioma)}});
}

bool ExisteTraducao(Conexao& conexao, int codigo, TEnumLinguagem idioma)
{
    QSqlQuery q = conexao.Consulta(
        QStringLiteral("SELECT CDTRADUCAO FROM TRADUCAO WHERE CDIDENTIFICADORTRADUCAO = :CDIDENTIFICADOR "
                       "AND LINGUAGEM = :LINGUAGEM"),
        {{QStringLiteral("CDIDENTIFICADOR"), codigo}, {QStringLiteral("LINGUAGEM"), static_cast<int>(idioma)}});
    return q.next();
}

QString TextoDaColuna(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
}

} // namespace

// --- TMapTraducoes ------------------------------------------------------------------

TMapTraducoes::TMapTraducoes()
{
    for (TEnumLinguagem idioma : TodosIdiomas)
        m_textos.insert(static_cast<int>(idioma), {});
}

bool TMapTraducoes::PossuiIdioma(TEnumLinguagem idioma) const
{
    return m_textos.contains(static_cast<int>(idioma));
}

std::optional<QString> TMapTraducoes::Texto(TEnumLinguagem idioma, const QString& chave) const
{
    const auto mapa = m_textos.constFind(static_cast<int>(idioma));
    if (mapa == m_textos.cend())
        return std::nullopt;
    const auto texto = mapa->constFind(chave);
    if (texto == mapa->cend())
        return std::nullopt;
    return *texto;
}

bool TMapTraducoes::Contem(TEnumLinguagem idioma, const QString& chave) const
{
    const auto mapa = m_textos.constFind(static_cast<int>(idioma));
    return mapa != m_textos.cend() && mapa->contains(chave);
}

bool TMapTraducoes::Adiciona(TEnumLinguagem idioma, const QString& chave, const QString& texto)
{
    auto& mapa = m_textos[static_cast<int>(idioma)];
    if (mapa.contains(chave))
        return false;
    mapa.insert(chave, texto);
    return true;
}

void TMapTraducoes::Define(TEnumLinguagem idioma, const QString& chave, const QString& texto)
{
    m_textos[static_cast<int>(idioma)].insert(chave, texto);
}

int TMapTraducoes::Quantidade(TEnumLinguagem idioma) const
{
    return static_cast<int>(m_textos.value(static_cast<int>(idioma)).size());
}

// --- loading ------------------------------------------------------------------------

namespace {

// The rows of the query into the map and, when asked, the keys with a Portuguese text
// that is not blank as the engine's TRIM sees it (spaces only; a null text is blank).
TMapTraducoes CarregaMapa(QSqlQuery& consulta, QSet<QString>* chavesComTextoPortugues)
{
    TMapTraducoes mapa;
    while (consulta.next()) {
        bool ok = false;
        const int idioma = consulta.value(2).toInt(&ok);
        if (!ok || !IdiomaValido(idioma))
            continue;
        const QVariant valor = consulta.value(0);
        const QString chave = TextoDaColuna(consulta.value(1)).toUpper();
        const QString texto = TextoDaColuna(valor);
        if (chavesComTextoPortugues && idioma == int(TEnumLinguagem::Portugues) && !valor.isNull()
            && std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c != u' '; }))
            chavesComTextoPortugues->insert(chave);
        mapa.Adiciona(static_cast<TEnumLinguagem>(idioma), chave, texto);
    }
    return mapa;
}

QSqlQuery ConsultaTraducoes(Conexao& geral)
{
    return geral.Consulta(
        QStringLiteral("SELECT T.TEXTOTRADUZIDO, I.IDENTIFICADORTEXTO, T.LINGUAGEM FROM TRADUCAO T "
                       "JOIN IDENTIFICADORTRADUCAO I ON I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO"));
}

} // namespace

TMapTraducoes CarregaMapaTraducoes(QSqlQuery& consulta)
{
    return CarregaMapa(consulta, nullptr);
}

TTraducoesLidas LeTraducoes(Conexao& geral)
{
    TTraducoesLidas lidas;
    QSqlQuery consulta = ConsultaTraducoes(geral);
    lidas.mapa = CarregaMapa(consulta, &lidas.chavesComTextoPortugues);
    return lidas;
}

void CarregaTraducoes()
{
    QSqlQuery consulta = ConsultaTraducoes(ConexaoGeralAtual());
    DefineMapaTraducoes(CarregaMapaTraducoes(consulta));
}

void DefineMapaTraducoes(TMapTraducoes mapa)
{
    auto novo = std::make_unique<TMapTraducoes>(std::move(mapa));
    QWriteLocker trava(&g_travaMapa);
    g_mapa = std::move(novo);
}

void LiberaTraducoes()
{
    QWriteLocker trava(&g_travaMapa);
    g_mapa.reset();
}

bool TraducoesCarregadas()
{
    QReadLocker trava(&g_travaMapa);
    return g_mapa != nullptr;
}

// --- look-up ------------------------------------------------------------------------

QString NormalizaIdentificador(const QString& chave)
{
    QString resultado = chave;
    resultado.replace(u' ', u'_');
    resultado.replace(QStringLiteral(":"), QStringLiteral("\\:"));
    resultado.remove(QChar(0x00BA));
    return resultado;
}

QString RetornaMensagem(const QString& chave)
{
    QString resultado = chave;
    if (chave.trimmed().isEmpty())
        return resultado;
    const QString busca = ChaveDoMapa(chave);
    const TEnumLinguagem idioma = IdiomaAtual();
    bool conhecida = false;
    {
        QReadLocker trava(&g_travaMapa);
        if (!g_mapa) {
            // No database read yet (or none could be): the program's own texts.
            const std::optional<QString> embutido = TextoEmbutido(busca);
            return embutido ? ParaExibicao(*embutido) : resultado;
        }
        const auto texto = g_mapa->Texto(idioma, busca);
        conhecida = texto.has_value();
        // Where the current language has no text, the Portuguese one is shown.
        std::optional<QString> mostrado;
        if (texto && !texto->trimmed().isEmpty())
            mostrado = texto;
        else if (idioma != TEnumLinguagem::Portugues)
            if (const auto portugues = g_mapa->Texto(TEnumLinguagem::Portugues, busca);
                portugues && !portugues->trimmed().isEmpty())
                mostrado = portugues;
        if (mostrado)
            resultado = ParaExibicao(*mostrado);
    }
    if (conhecida)
        return resultado;
    if (NaThreadDaInterface())
        RegistraIdentificador(chave);
    else
        AgendaRegistro(chave);
    return resultado;
}

void HabilitaTextosEmbutidos(bool habilita)
{
    g_textosEmbutidos = habilita;
}

QStringList TextosEmTodosIdiomas(const QString& chave)
{
    QStringList textos;
    if (chave.trimmed().isEmpty())
        return textos;
    const QString busca = ChaveDoMapa(chave);
    QReadLocker trava(&g_travaMapa);
    if (!g_mapa)
        return textos;
    for (TEnumLinguagem idioma : TodosIdiomas) {
        const auto texto = g_mapa->Texto(idioma, busca);
        if (!texto || texto->trimmed().isEmpty())
            continue;
        QString t = *texto;
        t.replace(QStringLiteral("#13"), QStringLiteral("\r"), Qt::CaseInsensitive);
        if (!textos.contains(t))
            textos << t;
    }
    return textos;
}

namespace {

// The rows of a new key in the general database `conexao` (RegistraIdentificador): its
// IDENTIFICADORTRADUCAO row when there is none, and an empty text in `idioma` and in each
// other language that has none. The languages given a row, in that order.
QList<TEnumLinguagem> GravaIdentificador(Conexao& conexao, const QString& identificador, TEnumLinguagem idioma)
{
    QList<TEnumLinguagem> registrados;
    int codigo = ConsultaValor(conexao, QStringLiteral("IDENTIFICADORTRADUCAO"), QStringLiteral("CDIDENTIFICADORTRADUCAO"),
                               QStringLiteral("UPPER(IDENTIFICADORTEXTO) = UPPER(:IDENTIFICADOR)"),
                               {{QStringLiteral("IDENTIFICADOR"), identificador}})
                     .toInt();
    if (codigo == 0) {
        codigo = RetornaProximoCodigo(conexao, QStringLiteral("GEN_IDENTIFICADORTRADUCAO"));
        conexao.Executa(QStringLiteral("INSERT INTO IDENTIFICADORTRADUCAO (CDIDENTIFICADORTRADUCAO, "
                                       "IDENTIFICADORTEXTO) VALUES (:CODIGO, :IDENTIFICADOR)"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("IDENTIFICADOR"), identificador}});
    }
    InsereTraducaoVazia(conexao, codigo, idioma);
    registrados << idioma;
    for (TEnumLinguagem outro : TodosIdiomas) {
        if (outro == idioma || ExisteTraducao(conexao, codigo, outro))
            continue;
        InsereTraducaoVazia(conexao, codigo, outro);
        registrados << outro;
    }
    return registrados;
}

} // namespace

void RegistraIdentificador(const QString& chave)
{
    if (!ConexaoGeral)
        return;
    Conexao& conexao = *ConexaoGeral;
    const QString identificador = NormalizaIdentificador(chave);
    const QString chaveMapa = identificador.toUpper();
    QList<TEnumLinguagem> registrados;
    try {
        TransacaoGuard transacao(conexao);
        registrados = GravaIdentificador(conexao, identificador, IdiomaAtual());
        transacao.Confirma();
    } catch (const ErroBanco& erro) {
        throw ExcecaoSistema(erro.Mensagem());
    }
    // The map learns the key only once the database holds it.
    QWriteLocker trava(&g_travaMapa);
    if (!g_mapa)
        return;
    for (TEnumLinguagem registrado : registrados)
        g_mapa->Define(registrado, chaveMapa, QString());
}

int RegistraIdentificadoresNoBanco(Conexao& conexao, const QStringList& chaves)
{
    TransacaoGuard transacao(conexao);
    int registradas = 0;
    QSet<QString> vistas;
    for (const QString& chave : chaves) {
        if (chave.trimmed().isEmpty())
            continue;
        const QString identificador = NormalizaIdentificador(chave);
        if (vistas.contains(identificador.toUpper()))
            continue;
        vistas.insert(identificador.toUpper());
        if (ConsultaValor(conexao, QStringLiteral("IDENTIFICADORTRADUCAO"), QStringLiteral("CDIDENTIFICADORTRADUCAO"),
                          QStringLiteral("UPPER(IDENTIFICADORTEXTO) = UPPER(:IDENTIFICADOR)"),
                          {{QStringLiteral("IDENTIFICADOR"), identificador}})
                .toInt()
            != 0)
            continue;
        GravaIdentificador(conexao, identificador, TEnumLinguagem::Portugues);
        ++registradas;
    }
    transacao.Confirma();
    return registradas;
}

// --- current language ---------------------------------------------------------------

TEnumLinguagem IdiomaAtual()
{
    return static_cast<TEnumLinguagem>(g_idiomaAtual.load());
}

void DefineIdiomaAtual(TEnumLinguagem idioma)
{
    g_idiomaAtual.store(static_cast<int>(idioma));
}

void CarregaIdiomaAtual()
{
    Conexao& conexao = ConexaoGeralAtual();
    const QVariant lido = ConsultaValor(conexao, QStringLiteral("PARAMETRO"), QStringLiteral("IDIOMAATUAL"));
    const QString valor = lido.toString().trimmed();
    if (valor.isEmpty()) {
        LembraIdiomaGravado(conexao, -1);
        DefineIdiomaAtual(TEnumLinguagem::Portugues);
        return;
    }
    bool ok = false;
    const int ordinal = valor.toInt(&ok);
    if (!ok || !IdiomaValido(ordinal))
        throw ErroConversao(QStringLiteral("'%1' is not a valid language").arg(valor));
    // Only the plain ordinal counts as already written.
    LembraIdiomaGravado(conexao, lido.toString() == QString::number(ordinal) ? ordinal : -1);
    DefineIdiomaAtual(static_cast<TEnumLinguagem>(ordinal));
}

void AlteraIdiomaAtual(TEnumLinguagem idioma)
{
    Conexao& conexao = ConexaoGeralAtual();
    const int ordinal = static_cast<int>(idioma);
    if (g_idiomaGravado.conexao == conexao.Nome() && g_idiomaGravado.abertura == conexao.Aberturas()
        && g_idiomaGravado.ordinal == ordinal)
        return;
    GravaParametro(conexao, QStringLiteral("IDIOMAATUAL"), ordinal);
    LembraIdiomaGravado(conexao, ordinal);
}

int RetornaIndiceImagemIdioma()
{
    return IdiomaAtual() == TEnumLinguagem::Portugues ? 12 : -1;
}

bool InstalaTraducaoQt()
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao)
        return false;
    static QPointer<QTranslator> instalada;
    if (instalada)
        return true;
    auto traducao = std::make_unique<QTranslator>(aplicacao);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traducao.get()))
        return false;
    instalada = traducao.release();
    return true;
}
