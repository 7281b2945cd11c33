// The program's message texts: every key the sources use has one, and loading them into
// the general database fills only what is missing.

#include "core/db/Conexao.h"
#include "core/db/esquema/DadosEsquema.h"
#include "core/db/Excecoes.h"
#include "core/db/versoes/TextosPrograma.h"
#include "support/BancosTeste.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

namespace {

bool CaractereDeIdentificador(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The contents of the string literals of a C++ source (plain, prefixed and raw), comments
// and character literals left out.
QStringList LiteraisDoFonte(const QString& fonte)
{
    QStringList literais;
    const qsizetype n = fonte.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fonte.at(i);
        const QChar proximo = i + 1 < n ? fonte.at(i + 1) : QChar();
        const QChar anterior = i > 0 ? fonte.at(i - 1) : QChar();
        if (c == u'/' && proximo == u'/') {
            const qsizetype fim = fonte.indexOf(u'\n', i);
            i = fim < 0 ? n : fim;
        } else if (c == u'/' && proximo == u'*') {
            const qsizetype fim = fonte.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'R' && proximo == u'"'
                   && (!CaractereDeIdentificador(anterior) || QStringLiteral("uUL8").contains(anterior))) {
            const qsizetype abre = fonte.indexOf(u'(', i + 2);
            if (abre < 0)
                break;
            const QString fecho = u')' + fonte.mid(i + 2, abre - i - 2) + u'"';
            const qsizetype fim = fonte.indexOf(fecho, abre + 1);
            if (fim < 0)
                break;
            literais << fonte.mid(abre + 1, fim - abre - 1);
            i = fim + fecho.size();
        } else if (c == u'"') {
            QString literal;
            ++i;
            while (i < n && fonte.at(i) != u'"') {
                if (fonte.at(i) == u'\\' && i + 1 < n)
                    literal += fonte.at(i++);
                literal += fonte.at(i++);
            }
            literais << literal;
            ++i;
        } else if (c == u'\'' && !CaractereDeIdentificador(anterior)) {
            ++i;
            while (i < n && fonte.at(i) != u'\'') {
                if (fonte.at(i) == u'\\')
                    ++i;
                ++i;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return literais;
}

// The C++ sources of the program under `pasta` (tests, build folders and hidden folders
// left out), relative to `raiz`.
void ListaFontes(const QDir& raiz, const QString& pasta, QStringList& fontes)
{
    const QDir dir(raiz.filePath(pasta));
    if (dir.exists(QStringLiteral("CMakeCache.txt")))
        return;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString caminho = raiz.relativeFilePath(info.filePath());
        if (info.isDir()) {
            const QString nome = info.fileName();
            if (nome.startsWith(u'.') || (pasta.isEmpty() && (nome == QLatin1String("tests") || nome.startsWith(QLatin1String("build")))))
                continue;
            ListaFontes(raiz, caminho, fontes);
        } else if (QStringList{QStringLiteral("cpp"), QStringLiteral("h"), QStringLiteral("hpp"), QStringLiteral("cc")}
                       .contains(info.suffix())) {
            fontes << caminho;
        }
    }
}

// Every message key ("MSG" and a number, any case, upper-cased here) that a string literal
// of the program's sources holds, with the first file that uses it.
QMap<QString, QString> ChavesUsadasNoCodigo()
{
    static const QRegularExpression chave(QStringLiteral("\\bMSG\\d+\\b"), QRegularExpression::CaseInsensitiveOption);
    const QDir raiz(QStringLiteral(SOURCE_DIR));
    QStringList fontes;
    ListaFontes(raiz, QString(), fontes);
    QMap<QString, QString> chaves;
    for (const QString& fonte : fontes) {
        QFile arquivo(raiz.filePath(fonte));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        for (const QString& literal : LiteraisDoFonte(QString::fromUtf8(arquivo.readAll()))) {
            auto achados = chave.globalMatch(literal);
            while (achados.hasNext()) {
                const QString usada = achados.next().captured().toUpper();
                if (!chaves.contains(usada))
                    chaves.insert(usada, fonte);
            }
        }
    }
    return chaves;
}

// The Portuguese text of every key of the general database (upper-cased keys).
QHash<QString, QString> TextosPortugues(Conexao& conexao)
{
    QSqlQuery q = conexao.Consulta(QStringLiteral(
        "SELECT UPPER(I.IDENTIFICADORTEXTO), T.TEXTOTRADUZIDO FROM IDENTIFICADORTRADUCAO I "
        "JOIN TRADUCAO T ON T.CDIDENTIFICADORTRADUCAO = I.CDIDENTIFICADORTRADUCAO WHERE T.LINGUAGEM = 0"));
    QHash<QString, QString> textos;
    while (q.next())
        textos.insert(q.value(0).toString(), q.value(1).toString());
    return textos;
}

int Conta(Conexao& conexao, const QString& sql, const QVariantMap& parametros = {})
{
    QSqlQuery q = conexao.Consulta(sql, parametros);
    q.next();
    return q.value(0).toInt();
}

QString TextoDoArquivo(const QString& chave)
{
    for (const TTextoPrograma& t : TextosProgramaCompletos())
        if (t.chave.compare(chave, Qt::CaseInsensitive) == 0)
            return t.texto;
    return {};
}

} // namespace

class tst_TextosPrograma : public QObject {
    Q_OBJECT

private slots:
    void todaChaveDoCodigoTemTexto()
    {
        QSet<QString> comTexto;
        for (const TTextoPrograma& t : TextosProgramaCompletos())
            comTexto.insert(t.chave.toUpper());
        for (const TMensagemEmbutida& m : MensagensEmbutidasCompletas())
            comTexto.insert(QString::fromUtf8(m.chave).toUpper());

        const QMap<QString, QString> usadas = ChavesUsadasNoCodigo();
        // The scan reads the program's sources: the farm list's message is among them.
        QCOMPARE(usadas.value(QStringLiteral("MSG57")), QStringLiteral("core/inicio/Fazendas.cpp"));
        QStringList semTexto;
        for (auto it = usadas.cbegin(); it != usadas.cend(); ++it)
            if (!comTexto.contains(it.key()))
                semTexto << it.key() + QStringLiteral(" (") + it.value() + u')';
        QVERIFY2(semTexto.isEmpty(), qPrintable(QStringLiteral("keys without a text: ") + semTexto.join(", ")));
    }

    void textosDoArquivo()
    {
        QSet<QString> chaves;
        for (const TTextoPrograma& t : TextosProgramaCompletos()) {
            QVERIFY2(!chaves.contains(t.chave.toUpper()), qPrintable(t.chave)); // each key once
            chaves.insert(t.chave.toUpper());
        }
        // The versions store their own texts; the file does not repeat them.
        for (const TMensagemEmbutida& m : MensagensEmbutidasCompletas())
            QVERIFY2(!chaves.contains(QString::fromUtf8(m.chave).toUpper()), m.chave);
    }

    void bancoNovoRecebeTodosOsTextos()
    {
        PastaDadosTemporaria pasta;
        auto geral = BancosTeste::CriaBanco(pasta, eibBancoGeral);
        const QHash<QString, QString> antes = TextosPortugues(*geral);

        QCOMPARE(CarregaTextosProgramaNoBanco(*geral), int(TextosProgramaCompletos().size()));
        QVERIFY(!geral->EmTransacao());
        const QHash<QString, QString> depois = TextosPortugues(*geral);
        for (const TTextoPrograma& t : TextosProgramaCompletos())
            QCOMPARE(depois.value(t.chave.toUpper()), t.texto);
        // The versions' texts stay as they were.
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            QCOMPARE(depois.value(it.key()), it.value());
        QCOMPARE(depois.value("MSG57"),
                 QStringLiteral("Não foi possível abrir o banco de dados da fazenda %s. O arquivo não será listado."));

        // Nothing missing: nothing written, not even a generator step.
        const int linhas = Conta(*geral, "SELECT COUNT(*) FROM TRADUCAO");
        const int gerador = Conta(*geral, "SELECT GEN_ID(GEN_TRADUCAO, 0) FROM RDB$DATABASE");
        QCOMPARE(CarregaTextosProgramaNoBanco(*geral), 0);
        QCOMPARE(Conta(*geral, "SELECT COUNT(*) FROM TRADUCAO"), linhas);
        QCOMPARE(Conta(*geral, "SELECT GEN_ID(GEN_TRADUCAO, 0) FROM RDB$DATABASE"), gerador);
    }

    void textoExistenteNaoESubstituido_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QVariant>("existente"); // null: the key is only registered, without a Portuguese row
        QTest::addColumn<bool>("mantido");
        QTest::newRow("texto do usuário") << "MSG57" << QVariant("Meu texto %s") << true;
        QTest::newRow("chave em outra caixa") << "msg1" << QVariant("Cancelar?") << true;
        QTest::newRow("registrada com texto vazio") << "MSG6" << QVariant("") << false;
        QTest::newRow("texto em branco") << "MSG13" << QVariant("   ") << false;
        QTest::newRow("sem linha em português") << "MSG12" << QVariant() << false;
    }
    void textoExistenteNaoESubstituido()
    {
        QFETCH(QString, chave);
        QFETCH(QVariant, existente);
        QFETCH(bool, mantido);
        PastaDadosTemporaria pasta;
        auto geral = BancosTeste::CriaBanco(pasta, eibBancoGeral);
        // The way a key is recorded when it is shown: the identifier and its language rows.
        geral->Executa("INSERT INTO IDENTIFICADORTRADUCAO VALUES (GEN_ID(GEN_IDENTIFICADORTRADUCAO, 1), :C)", {{"C", chave}});
        for (int linguagem = existente.isNull() ? 1 : 0; linguagem <= 2; ++linguagem)
            geral->Executa("INSERT INTO TRADUCAO SELECT GEN_ID(GEN_TRADUCAO, 1), CDIDENTIFICADORTRADUCAO, :L, :X "
                           "FROM IDENTIFICADORTRADUCAO WHERE IDENTIFICADORTEXTO = :C",
                           {{"L", linguagem}, {"X", linguagem == 0 ? existente.toString() : QString()}, {"C", chave}});

        CarregaTextosProgramaNoBanco(*geral);
        QCOMPARE(TextosPortugues(*geral).value(chave.toUpper()), mantido ? existente.toString() : TextoDoArquivo(chave));
        // One identifier and one row per language: the key was completed, not repeated.
        QCOMPARE(Conta(*geral, "SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO WHERE UPPER(IDENTIFICADORTEXTO) = UPPER(:C)",
                       {{"C", chave}}),
                 1);
        QCOMPARE(Conta(*geral, "SELECT COUNT(*) FROM TRADUCAO T JOIN IDENTIFICADORTRADUCAO I ON "
                               "I.CDIDENTIFICADORTRADUCAO = T.CDIDENTIFICADORTRADUCAO WHERE UPPER(I.IDENTIFICADORTEXTO) = UPPER(:C)",
                       {{"C", chave}}),
                 3);
    }

    void falhaNaoGravaNada()
    {
        PastaDadosTemporaria pasta;
        auto geral = BancosTeste::CriaBanco(pasta, eibBancoGeral);
        const int linhas = Conta(*geral, "SELECT COUNT(*) FROM TRADUCAO");
        // A text near the end of the file is refused after the earlier ones went in.
        geral->IniciaTransacao();
        geral->ExecutaDireto("ALTER TABLE TRADUCAO ADD CONSTRAINT CK_SEM_CEP CHECK (TEXTOTRADUZIDO NOT CONTAINING 'CEP')");
        geral->Confirma();
        QVERIFY_THROWS_EXCEPTION(ErroBanco, CarregaTextosProgramaNoBanco(*geral));
        QVERIFY(!geral->EmTransacao());
        QCOMPARE(Conta(*geral, "SELECT COUNT(*) FROM TRADUCAO"), linhas);
    }
};

QTEST_GUILESS_MAIN(tst_TextosPrograma)
#include "tst_TextosPrograma.moc"
