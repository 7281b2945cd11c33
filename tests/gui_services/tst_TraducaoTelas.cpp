// The translation of a screen's captions and grid headers, on texts stored in a general
// database of its own.
#include "core/db/ConexoesAtuais.h"
#include "core/db/Conexao.h"
#include "core/db/FuncoesBanco.h"
#include "core/mensagens/Traducoes.h"
#include "gui/services/Frame.h"
#include "gui/services/TraducaoTelas.h"
#include "support/PastaDadosTemporaria.h"
#include "support/TabelasMensagens.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One stored text: its identifier, the number of its language and the wording. An identifier may
// come back in several entries, one for each language, as MSG10 does below with 0 and 1.
struct Texto {
    QString identificador;
    int linguagem;
    QString texto;
};

} // namespace

// Qt Test calls initTestCase once, init before each test slot and cleanupTestCase at the end. The
// database is therefore created once, while its texts, the loaded translations and the current
// language are set afresh for each test.
class tst_TraducaoTelas : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDadosTemporaria> m_pasta;
    // Declared after m_pasta, so the connection is destroyed before the folder object that created
    // its database. ConexaoGeral points to this object without owning it.
    std::unique_ptr<Conexao> m_geral;
    // One counter feeds the keys of both tables. It is raised before use, so the first key is
    // 1001, and it is not reset when init empties the tables.
    int m_proximoCodigo = 1000;

    // Stores texts in the general database the way the upgrade scripts do.
    void Grava(const QList<Texto>& textos)
    {
        for (const Texto& t : textos) {
            // An identifier not stored yet comes out as 0 here, which cannot be mistaken for a
            // real code because those start at 1001.
            int codigo = ConsultaValor(*m_geral, "IDENTIFICADORTRADUCAO", "CDIDENTIFICADORTRADUCAO",
                                       "IDENTIFICADORTEXTO = :I", {{"I", t.identificador}})
                             .toInt();
            if (codigo == 0) {
                // A repeated identifier reuses its code. With a fresh counter, the first MSG10
                // gets code 1001 and its text key 1002; the second MSG10 finds 1001 again and uses
                // only 1003, for its text.
                codigo = ++m_proximoCodigo;
                m_geral->Executa("INSERT INTO IDENTIFICADORTRADUCAO VALUES (:C, :I)", {{"C", codigo}, {"I", t.identificador}});
            }
            m_geral->Executa("INSERT INTO TRADUCAO VALUES (:T, :C, :L, :X)",
                             {{"T", ++m_proximoCodigo}, {"C", codigo}, {"L", t.linguagem}, {"X", t.texto}});
        }
    }

    int Conta(const QString& sql, const QVariantMap& parametros = {})
    {
        // The query starts before its first row, so next() has to run before value(0) can be read.
        // This suits a COUNT, which yields a row even when nothing matches.
        QSqlQuery q = m_geral->Consulta(sql, parametros);
        q.next();
        return q.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        m_pasta = std::make_unique<PastaDadosTemporaria>();
        m_geral = m_pasta->CriaBanco(QStringLiteral("BOVITRAK_GERAL.FDB"));
        CriaTabelasMensagens(*m_geral);
        ConexaoGeral = m_geral.get();
    }

    void init()
    {
        // Texts are deleted before the identifiers whose codes they hold, so no text is left
        // pointing at a missing identifier.
        m_geral->ExecutaDireto("DELETE FROM TRADUCAO");
        m_geral->ExecutaDireto("DELETE FROM IDENTIFICADORTRADUCAO");
        // A test may switch to another language, so each one is put back to Portuguese first.
        DefineIdiomaAtual(TEnumLinguagem::Portugues);
        Grava({
            {"MSG10", 0, "Primeira frase.#13Segunda frase.#13Terceira."},
            {"MSG10", 1, "First sentence."},
            {"MSG11", 0, "Texto com %s"},
            {"Data_inicial", 0, "Data inicial"},
            {"Data_inicial", 1, "Start date"},
            {"N_lote", 0, "Número do lote"},
            {"Hora\\:", 0, "Hora:"},
            {"Situação", 0, "Situação do animal"},
            {"MSG20", 0, "   "},
            {"MSG20", 9, "língua que não existe"},
            {"Só_inglês", 1, "English only"},
        });
        // Has to follow Grava: the texts are written straight to the tables, and a test that adds
        // more loads them again.
        CarregaTraducoes();
    }

    void cleanupTestCase()
    {
        LiberaTraducoes();
        ConexaoGeral = nullptr;
    }

    // Builds a screen with several kinds of widget, each caption having an English text stored. A
    // caption that stays in Portuguese was thus skipped on purpose, not for want of a translation.
    void traduzComponentes()
    {
        // Spaces in a caption are underscores in its identifier: the tab "Aba um" is looked up as
        // "Aba_um". "Data inicial" is absent here because init has stored it already.
        Grava({{"Gravar", 1, "Save"}, {"Ativo", 1, "Active"}, {"Dados", 1, "Data"}, {"Nome", 1, "Name"},
               {"Aba_um", 1, "Tab one"}, {"Fixo", 1, "Fixed"}, {"Do_frame", 1, "Frame's"}, {"Dentro", 1, "Inside"}});
        CarregaTraducoes();
        DefineIdiomaAtual(TEnumLinguagem::Ingles);

        QWidget tela;
        tela.setObjectName("frmTeste");
        auto* layout = new QVBoxLayout(&tela);
        auto* botao = new QPushButton("Gravar", &tela);
        auto* check = new QCheckBox("Ativo", &tela);
        auto* grupo = new QGroupBox("Dados", &tela);
        auto* dentro = new QLabel("Dentro", grupo);
        (new QVBoxLayout(grupo))->addWidget(dentro);
        auto* fixo = new QLabel("Fixo", &tela);
        // This dynamic property keeps the label out of the translation, although "Fixed" is stored
        // for it.
        fixo->setProperty("AutoTranslate", false);
        auto* abas = new QTabWidget(&tela);
        abas->addTab(new QWidget, "Aba um");
        auto* frame = new Frame(&tela);
        frame->setObjectName("frameTeste");
        // The label sits inside a Frame, and translating the outer screen is expected to leave it
        // alone.
        auto* doFrame = new QLabel("Do frame", frame);
        auto* modelo = new QStandardItemModel(0, 2, &tela);
        modelo->setHorizontalHeaderLabels({"Nome", "Data inicial"});
        auto* grade1 = new QTableView(&tela);
        auto* grade2 = new QTableView(&tela);
        grade1->setModel(modelo);
        grade2->setModel(modelo);
        auto* imagem = new QLabel(&tela);
        // Setting a text on a QLabel discards its pixmap, so a label that shows an image must not
        // be given a caption, not even an empty one.
        imagem->setPixmap(QPixmap(4, 4));
        for (QWidget* w : QList<QWidget*>{botao, check, grupo, fixo, abas, frame, grade1, grade2, imagem})
            layout->addWidget(w);

        // Compared again at the end, to show that translating a screen adds no identifiers to the
        // database.
        const int antes = Conta("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO");
        TraduzComponentes(&tela);
        QCOMPARE(botao->text(), QStringLiteral("Save"));
        QCOMPARE(check->text(), QStringLiteral("Active"));
        QCOMPARE(grupo->title(), QStringLiteral("Data"));
        QCOMPARE(dentro->text(), QStringLiteral("Inside"));
        QCOMPARE(fixo->text(), QStringLiteral("Fixo"));
        QCOMPARE(abas->tabText(0), QStringLiteral("Tab one"));
        QCOMPARE(doFrame->text(), QStringLiteral("Do frame"));
        // A model shown by two grids is translated once.
        QCOMPARE(modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(modelo->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Start date"));
        QVERIFY(!imagem->pixmap().isNull());
        QCOMPARE(Conta("SELECT COUNT(*) FROM IDENTIFICADORTRADUCAO"), antes);
    }
};

// Supplies the QApplication that the widgets need before they can be created.
QTEST_MAIN(tst_TraducaoTelas)
#include "tst_TraducaoTelas.moc"
