// The report viewer driven offscreen: paging, the page field, zoom, the logo and the
// report variables.
#include "SuporteRelatorios.h"
#include "support/AmbienteVisualizadorTeste.h"

#include "core/inicio/Diretorios.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dataset/ConjuntoDados.h"
#include "reports/RelatorioDemonstracao.h"
#include "reports/TfrmVisualizadorRelatorio.h"
#include "core/db/Conexao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Looks at the first page alone, and front() needs the prepared report to have at least one page.
bool TemImagem(const RelatorioPreparado& p)
{
    for (const ItemPagina& item : p.paginas.front().itens)
        if (item.tipo == ItemPagina::Tipo::Imagem)
            return true;
    return false;
}

// The page index is zero-based. A paged text is resolved here with the page and the page count, so
// page 0 of a five-page report yields "1 de 5". Lines of text are added as they were laid out, one
// entry per line, so a caller can look for a whole line with contains().
QStringList TextosPagina(const RelatorioPreparado& p, int pagina)
{
    QStringList textos;
    for (const ItemPagina& item : p.paginas[static_cast<size_t>(pagina)].itens) {
        if (item.tipo == ItemPagina::Tipo::TextoPaginado)
            textos << RelatorioPreparado::TextoPaginado(item, pagina, p.QuantidadePaginas());
        for (const LinhaPreparada& l : item.linhas)
            textos << l.texto;
    }
    return textos;
}

} // namespace

// The slots share one set of animals, filled once in initTestCase and not changed afterwards,
// while each slot builds and releases its own viewer. The logo file is also shared through the
// image folder, so the slots that write it remove it at the end.
class TestTfrmVisualizadorRelatorio : public QObject {
    Q_OBJECT

    AmbienteVisualizadorTeste m_ambienteRelatorios;
    Conexao m_semBanco;   // no farm database: the header goes without the farm's row
    QTemporaryDir m_instalacao;
    ConjuntoDados m_animais;
    std::function<int()> m_fonteAnterior;

    // Returns a viewer already prepared and shown, which the caller must release, by delete or by
    // closing it. The report is a local, so the pointer handed to PreparaRelatorio is valid only
    // until this method returns.
    TfrmVisualizadorRelatorio* Abre(QPageLayout::Orientation orientacao = QPageLayout::Portrait)
    {
        auto* viewer = new TfrmVisualizadorRelatorio(m_semBanco);
        const Relatorio r = RelatorioDemonstracao(m_animais, orientacao);
        viewer->PreparaRelatorio(QStringLiteral("animais"), QStringLiteral("Animais por categoria"), nullptr, &r);
        viewer->show();
        return viewer;
    }
    static QLineEdit* Pagina(QWidget* v) { return v->findChild<QLineEdit*>(QStringLiteral("edtPagina")); }
    // Buttons are found by object name and number. In these tests 3 goes back a page, 4 goes
    // forward, 5 zooms out, 6 zooms in and 7 closes the viewer.
    static QToolButton* Botao(QWidget* v, int n)
    {
        return v->findChild<QToolButton*>(QStringLiteral("CornerButton%1").arg(n));
    }

private slots:
    void initTestCase()
    {
        DefineDiretorioPrograma(m_instalacao.filePath(QStringLiteral("programa/")));
        // QImage::save and QFile do not create folders, so this one must exist before logo() and
        // retrato() write their file in it.
        QDir(m_instalacao.path()).mkpath(QStringLiteral("imagens"));
        // The farm code 7 is the number in "logo_relatorio_7.jpg"; change both together. The
        // former source is kept so that cleanupTestCase can put it back.
        m_fonteAnterior = DefineFonteFazendaAtiva([] { return 7; });
        m_animais.AdicionaCampo(QStringLiteral("NUMERO"), TipoDado::Texto, 40);
        m_animais.AdicionaCampo(QStringLiteral("CATEGORIA"), TipoDado::Texto, 50);
        m_animais.AdicionaCampo(QStringLiteral("DTNASCIMENTO"), TipoDado::Data);
        m_animais.AdicionaCampo(QStringLiteral("IDENTIFICACAOELETRONICA"), TipoDado::Texto, 100);
        m_animais.Abre();
        // 300 animals give the report the three pages or more that paginacaoPelosBotoes asks for.
        // Number 7 is stored as "00007".
        for (int i = 1; i <= 300; ++i) {
            m_animais.Adiciona();
            m_animais.CampoPorNome(QStringLiteral("NUMERO")).DefineValor(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            // The categories come in unbroken runs: animals 1 to 120 in the first, 121 to 300 in
            // the second.
            m_animais.CampoPorNome(QStringLiteral("CATEGORIA")).DefineValor(i <= 120 ? QStringLiteral("0: nulípara")
                                                                                    : QStringLiteral("1: primípara"));
            m_animais.CampoPorNome(QStringLiteral("DTNASCIMENTO")).DefineValor(QDate(2019, 1, 1).addDays(i));
            m_animais.CampoPorNome(QStringLiteral("IDENTIFICACAOELETRONICA"))
                .DefineValor(QStringLiteral("982 000%1").arg(i, 9, 10, QLatin1Char('0')));
            m_animais.Posta();
        }
    }
    void cleanupTestCase()
    {
        DefineFonteFazendaAtiva(m_fonteAnterior);
        DefineDiretorioPrograma({});
    }

    void paginacaoPelosBotoes()
    {
        QPointer<TfrmVisualizadorRelatorio> viewer = Abre();
        const int total = viewer->Preparado().QuantidadePaginas();
        // With three pages or more, page 2 is neither the first nor the last, so both buttons have
        // somewhere to go from it.
        QVERIFY(total >= 3);
        QCOMPARE(Pagina(viewer)->text(), QStringLiteral("1"));
        QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("lblTotalPaginas"))->text(), QStringLiteral("/ %1").arg(total));
        auto* folha = viewer->findChild<QLabel*>(QStringLiteral("Folha"));
        // Kept as an image to compare by content: page 2 must look different, and coming back to
        // page 1 must give the same picture again.
        const QImage primeira = folha->pixmap().toImage();
        QTest::mouseClick(Botao(viewer, 4), Qt::LeftButton);
        QCOMPARE(viewer->PaginaAtual(), 2);
        QCOMPARE(Pagina(viewer)->text(), QStringLiteral("2"));
        QVERIFY(folha->pixmap().toImage() != primeira);
        QTest::mouseClick(Botao(viewer, 3), Qt::LeftButton);
        // The second click happens on page 1 already and must leave the viewer there.
        QTest::mouseClick(Botao(viewer, 3), Qt::LeftButton);
        QCOMPARE(viewer->PaginaAtual(), 1);
        QCOMPARE(Pagina(viewer)->text(), QStringLiteral("1"));
        QCOMPARE(folha->pixmap().toImage(), primeira);
        // From page 1 the last page takes total - 1 clicks, so the three extra ones check that the
        // viewer stops at the end.
        for (int i = 0; i < total + 2; ++i)
            QTest::mouseClick(Botao(viewer, 4), Qt::LeftButton);
        QCOMPARE(viewer->PaginaAtual(), total);
        // "Voltar" closes the viewer, which releases itself.
        QTest::mouseClick(Botao(viewer, 7), Qt::LeftButton);
        // The viewer may be destroyed only once events are processed, so this waits for the
        // QPointer to turn null.
        QTRY_VERIFY(viewer.isNull());
    }

    void campoDaPagina_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pagina");
        QTest::newRow("valida") << "3" << 3;
        // The page count is not known when the rows are built, so "*" and -1 are placeholders that
        // the test replaces with the last page.
        QTest::newRow("ultima") << "*" << -1;
        // A number out of range, like zero or an empty field, leads to page 1, not to the nearest
        // valid page.
        QTest::newRow("acima do total") << "999" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("vazio") << "" << 1;
    }
    void campoDaPagina()
    {
        QFETCH(QString, texto);
        QFETCH(int, pagina);
        QPointer<TfrmVisualizadorRelatorio> viewer = Abre();
        const int total = viewer->Preparado().QuantidadePaginas();
        if (texto == QLatin1String("*")) {
            texto = QString::number(total);
            pagina = total;
        }
        // Starts from page 2, so that an expected page 1 proves a move and not just that nothing
        // happened.
        viewer->ProximaPagina();
        QLineEdit* edit = Pagina(viewer);
        edit->setFocus();
        edit->selectAll();
        // Deletes the selected text first; in the "vazio" row nothing is typed after it, and
        // Return meets an empty field.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(viewer->PaginaAtual(), pagina);
        QCOMPARE(edit->text(), QString::number(pagina));
        delete viewer;
    }

    void zoom_data()
    {
        QTest::addColumn<int>("orientacao");
        QTest::addColumn<double>("inicial");
        QTest::newRow("retrato comeca menor") << int(QPageLayout::Portrait) << 0.9;
        QTest::newRow("paisagem") << int(QPageLayout::Landscape) << 1.0;
    }
    void zoom()
    {
        QFETCH(int, orientacao);
        QFETCH(double, inicial);
        QPointer<TfrmVisualizadorRelatorio> viewer = Abre(QPageLayout::Orientation(orientacao));
        QCOMPARE(viewer->ZoomAtual(), inicial);
        auto* folha = viewer->findChild<QLabel*>(QStringLiteral("Folha"));
        const int largura = folha->width();
        QTest::mouseClick(Botao(viewer, 6), Qt::LeftButton);
        QCOMPARE(viewer->ZoomAtual(), inicial + 0.1);
        // The sheet grows in proportion to the zoom: 900 pixels at 0.9 should become 1000 at 1.0,
        // give or take 2 for rounding.
        QVERIFY(qAbs(folha->width() - largura * (inicial + 0.1) / inicial) <= 2);
        // Two clicks undo the step up and take one more down: 0.9 went to 1.0 and now ends at 0.8.
        QTest::mouseClick(Botao(viewer, 5), Qt::LeftButton);
        QTest::mouseClick(Botao(viewer, 5), Qt::LeftButton);
        QCOMPARE(viewer->ZoomAtual(), inicial - 0.1);
        QVERIFY(folha->width() < largura);
        delete viewer;
    }

    void logo_data()
    {
        QTest::addColumn<QString>("conteudo");
        QTest::addColumn<bool>("mostrado");
        QTest::newRow("sem arquivo") << "" << false;
        QTest::newRow("jpeg legivel") << "jpg" << true;
        QTest::newRow("arquivo que nao e imagem") << "lixo" << false;
    }
    void logo()
    {
        QFETCH(QString, conteudo);
        QFETCH(bool, mostrado);
        const QString arquivo = RetornaDiretorioImagens() + QStringLiteral("/logo_relatorio_7.jpg");
        // Each row starts without a logo, even if an earlier row stopped before its own removal.
        QFile::remove(arquivo);
        if (conteudo == QLatin1String("jpg")) {
            QImage logo(120, 40, QImage::Format_RGB32);
            logo.fill(QColor(0x00, 0x56, 0x73));
            QVERIFY(logo.save(arquivo, "JPG"));
        } else if (conteudo == QLatin1String("lixo")) {
            // The file object goes out of scope with this block, which flushes and closes it
            // before the viewer is opened.
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é uma imagem");
        }
        QPointer<TfrmVisualizadorRelatorio> viewer = Abre();
        // Checks both ends: the image held by the report and the image item on the prepared first
        // page. The title must be printed whether or not there is a logo.
        QCOMPARE(!viewer->Report().Imagem(QStringLiteral("logo")).isNull(), mostrado);
        QCOMPARE(TemImagem(viewer->Preparado()), mostrado);
        QVERIFY(TextosPagina(viewer->Preparado(), 0).contains(QStringLiteral("Animais por categoria")));
        delete viewer;
        QFile::remove(arquivo);
    }

    void variaveisCitadas()
    {
        auto* viewer = new TfrmVisualizadorRelatorio(m_semBanco);
        Relatorio r = RelatorioDemonstracao(m_animais);
        r.DeclaraVariavel(QStringLiteral("fase"));
        r.CabecalhoPagina(6).Texto(0, 0, 100, 6, QStringLiteral("Fase: [fase]"));
        // Each variable takes two entries, its name and then "name=value". Only "fase" is declared
        // in the report, so "outra" must be left out.
        const QStringList variaveis{QStringLiteral("fase"), QStringLiteral("fase=Fase 'A' 1"),
                                    QStringLiteral("outra"), QStringLiteral("outra=x")};
        viewer->PreparaRelatorio(QStringLiteral("r"), QStringLiteral("Lote D'Ávila"), &variaveis, &r);
        // Values are held as quoted literals with inner apostrophes doubled, yet the page shows
        // the plain text: 'Lote D''Ávila' prints as Lote D'Ávila.
        QCOMPARE(viewer->Report().Variavel(QStringLiteral("tituloRel")), QStringLiteral("'Lote D''Ávila'"));
        QCOMPARE(viewer->Report().Variavel(QStringLiteral("fase")), QStringLiteral("'Fase ''A'' 1'"));
        QVERIFY(!viewer->Report().PossuiVariavel(QStringLiteral("outra")));
        const QStringList textos = TextosPagina(viewer->Preparado(), 0);
        QVERIFY(textos.contains(QStringLiteral("Lote D'Ávila")));
        QVERIFY(textos.contains(QStringLiteral("Fase: Fase 'A' 1")));
        QVERIFY(textos.contains(QStringLiteral("1 de %1").arg(viewer->Preparado().QuantidadePaginas())));
        delete viewer;
    }

    // Compares no pixels; it fails only if the logo or the screenshot cannot be saved.
    void retrato()
    {
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(QColor(0x00, 0x56, 0x73));
        const QString arquivo = RetornaDiretorioImagens() + QStringLiteral("/logo_relatorio_7.jpg");
        QVERIFY(logo.save(arquivo, "JPG"));
        QPointer<TfrmVisualizadorRelatorio> viewer = Abre();
        viewer->resize(1024, 768);
        QTest::qWait(50);
        // Saved beside the test program and not in the temporary folder, so the picture outlives
        // the run.
        const QString destino = QCoreApplication::applicationDirPath() + QStringLiteral("/relatorio.png");
        QVERIFY(viewer->grab().save(destino));
        qInfo().noquote() << "viewer screenshot:" << destino;
        delete viewer;
        QFile::remove(arquivo);
    }
};

// The macro creates the application before the test object, so the fields of the class are built
// with it in place.
QTEST_MAIN(TestTfrmVisualizadorRelatorio)
#include "tst_TfrmVisualizadorRelatorio.moc"
