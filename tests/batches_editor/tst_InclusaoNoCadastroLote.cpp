// The inclusion line inside the batch editor: a phase reopened, F11, a known cow's number
// typed with her search list, "Implante" ticked, "Próxima": her row is in the database with
// the header's implant product, the grid shows her and the line waits for the next cow.
// Also what the line takes from the cow's row or last movement, the cows of other batches,
// the reference quantity, and the refusals that leave the grid as the database holds it.

#include "InclusaoLoteTeste.h"

class tst_InclusaoNoCadastroLote : public InclusaoLoteTeste {
    Q_OBJECT

private slots:
    void initTestCase() { IniciaBanco(); }
    void cleanup() { Limpa(); }
    void cleanupTestCase() { EncerraBanco(); }

    void vacaPelaLinhaDeInclusao()
    {
        ServicoMensagensRoteirizado mensagens;
        const int estacao = m_banco->Estacao();
        const int lote = m_banco->Lote(estacao, QStringLiteral("Vacas"));
        // A header that passes its checks: the batch has its sector.
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), QStringLiteral("Retiro")}, {QStringLiteral("CDFAZENDA"), 1}});
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("L"), lote}});
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 5}});
        m_banco->Linha(fase, m_banco->Animal(QStringLiteral("41"), 2),
                       {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                        {QStringLiteral("CDPRODUTOIMPLANTE"), 1}, {QStringLiteral("ORDEM"), 1}});
        for (const char* n : {"512", "1512", "5120"})
            m_banco->Animal(QLatin1String(n), 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});

        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, lote, fase));
        QTest::keyClick(&tela, Qt::Key_F11);
        QVERIFY(Secao(tela, "expInclusao")->Aberta());
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        QVERIFY(linha);
        QVERIFY(Secao(tela, "expInclusao")->isAncestorOf(linha));

        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("512"));
        QVERIFY(linha->fraPesqAnimais1->isVisible());
        QCOMPARE(linha->fraPesqAnimais1->QuantidadeLinhas(), 3);
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao.png")));
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), QStringLiteral("3"));
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        // The phase's cows already carry their implant: the line opened with "IATF" ticked.
        QVERIFY(linha->chkComIA->isChecked());
        linha->chkComIA->setFocus();
        QTest::keyClick(linha->chkComIA, Qt::Key_Space);
        linha->chkEtapas[0]->setFocus();
        QTest::keyClick(linha->chkEtapas[0], Qt::Key_Space);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        // After the first cow of the opening the line's refill is offered (unanswered: No).
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG222")});
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT LA.ORDEM, LA.CDPRODUTOIMPLANTE, LA.CDTIPOANIMAL FROM "
                                                          "LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL "
                                                          "WHERE A.NUMERO = '512' AND LA.CDLOTEITEM = %1").arg(fase)),
                 QStringList{QStringLiteral("2|1|3")});
        QCOMPARE(tela.Grade()->Modelo().rowCount(), 2);
        QCOMPARE(tela.Grade()->lblTotalLinhas->text(), QStringLiteral("Total 2"));
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        QVERIFY(linha->edtNumeroInclusao->hasFocus());
        QVERIFY(!Banco().EmTransacao());

        // While a job runs the line takes nothing.
        tela.IniciaTrabalho();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("1512"));
        QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        tela.TerminaTrabalho();
    }

    // The situation the line proposes for a cow is one its own check accepts: a nulliparous
    // cow (her register, or a new number under a nulliparous header) gets "not applicable",
    // shown inactive, and is added at once; another category turns it back to "not
    // informed" and active.
    void situacaoPropostaParaNulipara_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("categoriaRegistro");
        QTest::newRow("novilha do rebanho sem situação") << "NUL-1" << 1;
        QTest::newRow("número novo") << "NUL-NOVA" << 0;
    }
    void situacaoPropostaParaNulipara()
    {
        QFETCH(QString, numero);
        QFETCH(int, categoriaRegistro);
        ServicoMensagensRoteirizado mensagens;
        if (categoriaRegistro > 0)
            m_banco->Animal(numero, categoriaRegistro, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        int lote = 0;
        const int fase = NovaFase(numero, lote, {{QStringLiteral("QTDEANIMAIS"), 10}, {QStringLiteral("CDTIPOANIMAL"), 1},
                                                 {QStringLiteral("CDSITUACAOANIMAL"), 1}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        auto* numeroEdit = tela.findChild<QLineEdit*>(QStringLiteral("edtNumeroInclusao"));
        auto* situacao = tela.findChild<QComboBox*>(QStringLiteral("cbSituacaoInclusao"));
        auto* categoria = tela.findChild<QComboBox*>(QStringLiteral("cbCategoriaInclusao"));
        numeroEdit->setFocus();
        QTest::keyClicks(numeroEdit, numero);
        QTest::keyClick(numeroEdit, Qt::Key_Return);
        SelecionaChaveCombo(*linha->cbComposicaoInclusao, QStringLiteral("1"));
        QCOMPARE(RetornaChaveCombo(*categoria), QStringLiteral("1"));
        QCOMPARE(RetornaChaveCombo(*situacao), QStringLiteral("1"));
        QVERIFY(!situacao->isEnabled());
        QTest::mouseClick(tela.findChild<QPushButton*>(QStringLiteral("btnProxima")), Qt::LeftButton);
        QVERIFY2(!mensagens.Textos().contains(QStringLiteral("MSG117")), qPrintable(mensagens.Textos().join(u';')));
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT LA.CDTIPOANIMAL, LA.CDSITUACAOANIMAL FROM LOTEANIMAL LA "
                                                          "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE A.NUMERO = '%1' "
                                                          "AND LA.CDLOTEITEM = %2").arg(numero).arg(fase)),
                 QStringList{QStringLiteral("1|1")});

        // Another category chosen in the line: "not informed", and the situation opens again.
        categoria->setFocus();
        QVERIFY(SelecionaChaveCombo(*categoria, QStringLiteral("3")));
        QCOMPARE(RetornaChaveCombo(*situacao), QStringLiteral("4"));
        QVERIFY(situacao->isEnabled());
        QVERIFY(SelecionaChaveCombo(*categoria, QStringLiteral("8")));
        QCOMPARE(RetornaChaveCombo(*situacao), QStringLiteral("1"));
    }

    // "Próxima" takes the grid to the cow just added: her row becomes the current one and is
    // scrolled into view, while the line keeps the focus for the next cow.
    void gradeVaiParaAVacaIncluida()
    {
        ServicoMensagensRoteirizado mensagens;
        TfrmCadastroLoteComSemIATF tela(Banco());
        AbreFaseComVacas(tela, QStringLiteral("Rolagem"), 40);
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        DesmarcaEtapas(linha);
        TVisaoGradeLoteAnimal* esquerda = tela.Grade()->VisaoEsquerda();
        esquerda->setCurrentIndex(tela.Grade()->Modelo().index(0, 1));
        esquerda->scrollToTop();

        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, QStringLiteral("R-NOVA"));
        QVERIFY(SelecionaChaveCombo(*linha->cbCategoriaInclusao, QStringLiteral("3")));
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        linha->edtNumeroInclusao->setFocus();
        // The phase is full: the 41st cow raises the quantity (MSG108, Yes).
        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), (QStringList{QStringLiteral("MSG108"), QStringLiteral("MSG222")}));

        const TMotorGradeLoteAnimal& motor = tela.Grade()->Motor();
        const int indice = motor.RetornaIndexLinhaAnimal(QStringLiteral("R-NOVA"));
        QVERIFY(indice >= 0);
        QVERIFY(motor.Linha(indice).CodigoLoteAnimal.toLongLong() > 0);
        const int linhaModelo = tela.Grade()->Modelo().LinhaModelo(indice);
        QVERIFY(linhaModelo > 20);   // below the rows the grid shows at first
        QCOMPARE(esquerda->currentIndex().row(), linhaModelo);
        QVERIFY(esquerda->viewport()->rect().contains(esquerda->visualRect(esquerda->currentIndex())));
        QVERIFY(linha->edtNumeroInclusao->hasFocus());
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_grade_apos_proxima.png")));
    }

    // "Não se aplica (nulíparas)" chosen in the line's situation for a cow of another
    // category: "MSG117" at once, and the situation goes back to "Não informada".
    void situacaoNuliparaNaLinha_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("final");
        QTest::newRow("não se aplica") << "1" << QStringList{"MSG117"} << "4";
        QTest::newRow("parida") << "2" << QStringList{} << "2";
    }
    void situacaoNuliparaNaLinha()
    {
        QFETCH(QString, situacao);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, final);
        ServicoMensagensRoteirizado servico;
        TfrmCadastroLoteComSemIATF tela(Banco());
        AbreFaseComVacas(tela, QStringLiteral("Situacao ") + QLatin1String(QTest::currentDataTag()), 1);
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        QVERIFY(SelecionaChaveCombo(*linha->cbCategoriaInclusao, QStringLiteral("3")));
        QComboBox* combo = linha->cbSituacaoInclusao;
        QVERIFY(combo->isEnabled());
        // Picked from the open list.
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* lista = combo->view();
        QTRY_VERIFY(lista->isVisible());
        int alvo = -1;
        for (int i = 0; i < combo->count() && alvo < 0; ++i)
            if (combo->itemData(i).toString() == situacao)
                alvo = i;
        QVERIFY(alvo >= 0);
        lista->setCurrentIndex(combo->model()->index(alvo, 0));
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(servico.Textos(), mensagens);
        QTRY_COMPARE(RetornaChaveCombo(*combo), final);
        QTest::qWait(100);
        QCOMPARE(RetornaChaveCombo(*combo), final);
        QCOMPARE(servico.Textos(), mensagens);
    }

    // Cows inseminated one after the other at the chute: bull, semen batch, inseminator and
    // technician are chosen in the line's own lists, which the farm's registers fill; a bull
    // changed brings his own batches, of which only the active ones are offered.
    void inseminacaoPelasListasDaLinha()
    {
        ServicoMensagensRoteirizado mensagens;
        int lote = 0;
        const int fase = NovaFase(QStringLiteral("listas"), lote, {{QStringLiteral("QTDEANIMAIS"), 20}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        // The bulls (kind 6) by number, the people by role; no bull yet, so no batch.
        QCOMPARE(Itens(linha->cbReprodutorInclusao),
                 (QStringList{"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}));
        QCOMPARE(Itens(linha->cbInseminadorInclusao), QStringList{QStringLiteral("Pessoa 5")});
        QCOMPARE(Itens(linha->cbTecnicoInclusao), QStringList{QStringLiteral("Pessoa 6")});
        QCOMPARE(linha->cbPartidaInclusao->count(), 0);

        const QString consulta = QStringLiteral(
            "SELECT LA.CDREPRODUTORIATF, LA.CDPARTIDASEMENIATF, LA.CDINSEMINADORIATF, LA.CDTECNICOIATF FROM LOTEANIMAL LA "
            "JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = %1 AND A.NUMERO = '%2'");
        for (int i = 1; i <= 8; ++i) {
            // Two cows of each bull in turn.
            const bool touro2 = (i - 1) / 2 % 2 == 1;
            const QString touro = touro2 ? QStringLiteral("2") : QStringLiteral("1");
            const QString partida = touro2 ? QStringLiteral("9201") : (i % 2 ? QStringLiteral("44") : QStringLiteral("81"));
            const QString numero = QStringLiteral("LI%1").arg(i);
            Digita(linha, numero);
            for (int etapa : {0, 5, 6})
                Marca(linha->chkEtapas[etapa], true);
            Marca(linha->rbNormalInclusao, true);
            const bool trocaTouro = RetornaChaveCombo(*linha->cbReprodutorInclusao) != touro;
            QVERIFY(Escolhe(linha->cbReprodutorInclusao, touro));
            if (trocaTouro) {
                // The bull's batches, nothing chosen; outside the combo every one of them.
                QCOMPARE(linha->cbPartidaInclusao->currentIndex(), -1);
                QCOMPARE(Itens(linha->cbPartidaInclusao),
                         (touro2 ? QStringList{"Q ativa", "Q inativa"} : QStringList{"P inativa", "P3", "P44", "P45", "P81"}));
            }
            // In the combo, the batches no longer in use are not offered.
            linha->cbPartidaInclusao->setFocus();
            QCOMPARE(Itens(linha->cbPartidaInclusao),
                     (touro2 ? QStringList{"Q ativa"} : QStringList{"P3", "P44", "P45", "P81"}));
            QVERIFY(!SelecionaChaveCombo(*linha->cbPartidaInclusao, touro2 ? QStringLiteral("9202") : QStringLiteral("9203")));
            QVERIFY(Escolhe(linha->cbPartidaInclusao, partida));
            QVERIFY(Escolhe(linha->cbInseminadorInclusao, QStringLiteral("5")));
            QVERIFY(Escolhe(linha->cbTecnicoInclusao, QStringLiteral("6")));
            if (i == 3) {
                const QString pasta =
                    qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
                QDir().mkpath(pasta);
                tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao_listas.png")));
            }
            QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

            QCOMPARE(mensagens.Textos(), i == 1 ? QStringList{QStringLiteral("MSG222")} : QStringList{});
            mensagens.Limpa();
            QCOMPARE(LinhasDaConsulta(Banco(), consulta.arg(fase).arg(numero)),
                     QStringList{QStringLiteral("%1|%2|5|6").arg(touro, partida)});
            QVERIFY(linha->edtNumeroInclusao->text().isEmpty());
        }
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDREPRODUTORIATF > 0")
                           .arg(fase)),
                 QStringLiteral("8"));
        QVERIFY(!Banco().EmTransacao());
    }

    // A bull, semen batch or person added through a "+" of the header appears in the entry
    // line's list too, which keeps what it had chosen; with the line open, the batch is
    // registered for the line's bull and chosen there.
    void inclusaoDeCadastroChegaALinha()
    {
        ServicoMensagensRoteirizado mensagens;
        int lote = 0;
        const int fase = NovaFase(QStringLiteral("mais"), lote, {{QStringLiteral("QTDEANIMAIS"), 20}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        QVERIFY(!Secao(tela, "expDLA")->Aberta());
        Marca(linha->chkComIA, true);
        QVERIFY(Escolhe(linha->cbReprodutorInclusao, QStringLiteral("2")));
        QVERIFY(Escolhe(linha->cbInseminadorInclusao, QStringLiteral("5")));

        CadastroFalso::Salva = [this](const QStringList&) {
            const int touro = m_banco->Animal(QStringLiteral("T10"), 6);
            return TChaveValor{QString::number(touro), QStringLiteral("T10")};
        };
        Controle<TFrameComboboxPopup>(tela, "frameReprodutorIATF")->btnIncluirCombo->click();
        QVERIFY(Itens(linha->cbReprodutorInclusao).contains(QStringLiteral("T10")));
        QCOMPARE(RetornaChaveCombo(*linha->cbReprodutorInclusao), QStringLiteral("2"));
        QCOMPARE(Itens(linha->cbPartidaInclusao), (QStringList{"Q ativa", "Q inativa"}));
        QCOMPARE(QApplication::focusWidget(), linha->cbReprodutorInclusao);

        CadastroFalso::Salva = [this](const QStringList& parametros) {
            int touro = 0;
            for (const QString& p : parametros)
                if (p.startsWith(QStringLiteral("REPRODUTOR=")))
                    touro = p.mid(11).toInt();
            Banco().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME) "
                                           "VALUES (9210, 1, :T, 'Q nova')"),
                            {{QStringLiteral("T"), touro}});
            return TChaveValor{QStringLiteral("9210"), QStringLiteral("Q nova")};
        };
        Controle<TFrameComboboxPopup>(tela, "framePartidaIATF")->btnIncluirCombo->click();
        QCOMPARE(CadastroFalso::Recebidos, (QStringList{"REPRODUTOR", "REPRODUTOR=2"}));
        QCOMPARE(Valor(QStringLiteral("SELECT CDANIMAL FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = 9210")), QStringLiteral("2"));
        QCOMPARE(RetornaChaveCombo(*linha->cbPartidaInclusao), QStringLiteral("9210"));
        QCOMPARE(QApplication::focusWidget(), linha->cbPartidaInclusao);
        // The header has no bull: its batch list stays empty.
        QCOMPARE(Controle<TFrameComboboxPopup>(tela, "framePartidaIATF")->ComboEditavel->count(), 0);

        CadastroFalso::Salva = [this](const QStringList&) {
            const int pessoa = m_banco->Insere(QStringLiteral("PESSOA"), QStringLiteral("CDPESSOA"),
                                               {{QStringLiteral("NOME"), QStringLiteral("Ana Nova")},
                                                {QStringLiteral("CDCONTRATANTE"), 1}});
            for (int perfil : {4, 5})
                m_banco->Insere(QStringLiteral("PESSOAPERFIL"), QStringLiteral("CDPESSOAPERFIL"),
                                {{QStringLiteral("CDPESSOA"), pessoa}, {QStringLiteral("CDPERFIL"), perfil}});
            return TChaveValor{QString::number(pessoa), QStringLiteral("Ana Nova")};
        };
        Controle<TFrameComboboxPopup>(tela, "frameInseminadorIATF")->btnIncluirCombo->click();
        QCOMPARE(Itens(linha->cbInseminadorInclusao), (QStringList{"Ana Nova", "Pessoa 5"}));
        QCOMPARE(RetornaChaveCombo(*linha->cbInseminadorInclusao), QStringLiteral("5"));
        QCOMPARE(Itens(linha->cbTecnicoInclusao), (QStringList{"Ana Nova", "Pessoa 6"}));
        QCOMPARE(QApplication::focusWidget(), linha->cbInseminadorInclusao);
        CadastroFalso::Salva = nullptr;
        // The people added stay out of the other tests' lists.
        Banco().Executa(QStringLiteral("DELETE FROM PESSOAPERFIL WHERE CDPESSOA IN (SELECT CDPESSOA FROM PESSOA "
                                       "WHERE NOME = 'Ana Nova')"));
    }

    // From the second phase on, a cow already in another batch of the season is shown with
    // that batch and phase; the user's choice decides where her row goes.
    void vacaEmOutroLoteDaEstacao_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("linhasNestaFase");
        QTest::addColumn<int>("linhasNaOrigem");
        QTest::newRow("acrescentar ao lote atual") << QStringLiteral("771") << int(obcOpcao3) << 1 << 1;
        QTest::newRow("lote de origem") << QStringLiteral("772") << int(obcOpcao1) << 0 << 1;
        QTest::newRow("cancelado") << QStringLiteral("773") << int(obcNenhum) << 0 << 1;
    }
    void vacaEmOutroLoteDaEstacao()
    {
        QFETCH(QString, numero);
        QFETCH(int, opcao);
        QFETCH(int, linhasNestaFase);
        QFETCH(int, linhasNaOrigem);
        ServicoMensagensRoteirizado mensagens;
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const int estacao = m_banco->Estacao(tag);
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), tag}, {QStringLiteral("CDFAZENDA"), 1}});
        const int origem = m_banco->Lote(estacao, QStringLiteral("Origem"));
        const int faseOrigem = m_banco->Fase(origem, 1, QDate(2024, 3, 1));
        const int vaca = m_banco->Animal(numero, 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        m_banco->Linha(faseOrigem, vaca, {{QStringLiteral("CDTIPOANIMAL"), 3}, {QStringLiteral("CDSITUACAOANIMAL"), 2}});
        const int lote = m_banco->Lote(estacao, QStringLiteral("Atual"));
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDESTACAO = :E"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("E"), estacao}});
        m_banco->Fase(lote, 1, QDate(2024, 3, 5));
        const int fase = m_banco->Fase(lote, 2, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), 5}});

        TfrmCadastroLoteComSemIATF tela(Banco());
        QVERIFY(AbreNaFase(tela, lote, fase));
        QTest::keyClick(&tela, Qt::Key_F11);
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        DesmarcaEtapas(linha);
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, numero);
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(SelecionaChaveCombo(*linha->cbSituacaoInclusao, QStringLiteral("2")));
        mensagens.Limpa();
        mensagens.RespondeBotoes(TEnumOpcoesBotaoCustomizado(opcao));
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        // The cow written here is followed by the refill question of the first cow.
        QCOMPARE(mensagens.Textos().mid(1),
                 linhasNestaFase > 0 ? QStringList{QStringLiteral("MSG222")} : QStringList{});
        const QString texto = mensagens.Exibidas().first().texto;
        QVERIFY2(texto.contains(QStringLiteral("Origem")), qPrintable(texto));
        QCOMPARE(mensagens.Exibidas().first().titulos.value(0), QStringLiteral("Selecionar lote de origem"));
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDANIMAL = %1 AND CDLOTEITEM = %2");
        QCOMPARE(LinhasDaConsulta(Banco(), conta.arg(vaca).arg(fase)), QStringList{QString::number(linhasNestaFase)});
        QCOMPARE(LinhasDaConsulta(Banco(), conta.arg(vaca).arg(faseOrigem)), QStringList{QString::number(linhasNaOrigem)});
        // Written elsewhere, or left: the line is ready for the next cow only when she went somewhere.
        QCOMPARE(linha->edtNumeroInclusao->text().isEmpty(), opcao != int(obcNenhum));
        QVERIFY(!Banco().EmTransacao());
    }

    // A known cow typed into the line: her row in this phase gives her score, cull tick,
    // birth-date kind, cyclicity and observation; a cow not in the phase takes the score
    // and observation of her last movement of the season up to the phase's IATF date.
    void matrizCarregadaNaLinha_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("escore");
        QTest::addColumn<QString>("observacao");
        QTest::addColumn<bool>("refugo");
        QTest::addColumn<int>("tipoNascimento");  // 0 "Inf.", 1 "Est.", -1 none
        QTest::addColumn<int>("ciclicidade");
        QTest::addColumn<QString>("reprodutor");  // with "IATF" ticked; the header has none
        QTest::newRow("na fase") << "fase" << "3,5" << "Manca" << true << 1 << 1 << "1";
        QTest::newRow("fora da fase, último movimento") << "movimento" << "2,75" << "Vazia no toque" << false << -1 << -1 << "";
        QTest::newRow("fora da fase, movimento sem escore") << "semescore" << "" << "Sem escore" << false << -1 << -1 << "";
        QTest::newRow("sem movimento") << "nenhum" << "" << "" << false << -1 << -1 << "";
    }
    void matrizCarregadaNaLinha()
    {
        QFETCH(QString, caso);
        QFETCH(QString, escore);
        QFETCH(QString, observacao);
        QFETCH(bool, refugo);
        QFETCH(int, tipoNascimento);
        QFETCH(int, ciclicidade);
        QFETCH(QString, reprodutor);
        ServicoMensagensRoteirizado mensagens;
        const QDate iatf(2024, 6, 20);
        const TLoteTeste t = NovoLote(S("Carga ") + caso, iatf);
        const int vaca = m_banco->Animal(S("C") + caso, 3, {{S("CDCOMPOSICAORACIAL"), 1}});
        const auto outraFase = [&](const QDate& data, const QVariantMap& linha) {
            const int lote = m_banco->Lote(t.estacao, S("Outro ") + data.toString(Qt::ISODate));
            m_banco->Linha(m_banco->Fase(lote, 1, data), vaca, linha);
        };
        // A movement after this phase's IATF never counts.
        outraFase(iatf.addDays(5), {{S("ESCORE"), 4.5}, {S("OBSERVACAO"), S("Depois")}});
        if (caso == S("fase")) {
            outraFase(iatf.addDays(-30), {{S("ESCORE"), 2.0}, {S("OBSERVACAO"), S("Antes")}});
            m_banco->Linha(t.fase, vaca,
                           {{S("ESCORE"), 3.5}, {S("VACAREFUGO"), 1}, {S("TIPONASCIMENTO"), S("E")},
                            {S("CICLICIDADE"), S("N")}, {S("OBSERVACAO"), S("Manca")}, {S("CDTIPOANIMAL"), 3},
                            {S("CDSITUACAOANIMAL"), 2}, {S("CDREPRODUTORIATF"), 1}, {S("CDPARTIDASEMENIATF"), 44}});
        } else if (caso == S("movimento")) {
            outraFase(iatf.addDays(-60), {{S("ESCORE"), 1.5}, {S("OBSERVACAO"), S("Mais antigo")}});
            outraFase(iatf.addDays(-30), {{S("ESCORE"), 2.75}, {S("OBSERVACAO"), S("Vazia no toque")}});
        } else if (caso == S("semescore")) {
            outraFase(iatf.addDays(-30), {{S("OBSERVACAO"), S("Sem escore")}});
        }

        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        TfraInclusaoMatriz* linha = tela->LinhaEntrada();
        linha->chkComIA->setFocus();
        QTest::keyClick(linha->chkComIA, Qt::Key_Space);
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, S("C") + caso);
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        QVERIFY(linha->edtEscoreInclusao->hasFocus());
        QCOMPARE(RetornaChaveCombo(*linha->cbCategoriaInclusao), S("3"));
        QCOMPARE(linha->edtEscoreInclusao->text(), escore);
        QCOMPARE(linha->edtObservacaoInclusao->text(), observacao);
        QCOMPARE(linha->chkRefugo->isChecked(), refugo);
        QCOMPARE(linha->rbInformadoInclusao->isChecked(), tipoNascimento == 0);
        QCOMPARE(linha->rbEstimadoInclusao->isChecked(), tipoNascimento == 1);
        QCOMPARE(linha->cbbCiclicidadeInclusao->currentIndex(), ciclicidade);
        QCOMPARE(RetornaChaveCombo(*linha->cbReprodutorInclusao), reprodutor);
        QCOMPARE(RetornaChaveCombo(*linha->cbPartidaInclusao), reprodutor.isEmpty() ? QString() : S("44"));
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // With the reference quantity reached, the next new cow asks "MSG108" once per opening;
    // after Yes she raises the quantity, and so does every later one, without asking.
    void quantidadeDeReferencia_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("sim") << true;
        QTest::newRow("nao") << false;
    }
    void quantidadeDeReferencia()
    {
        QFETCH(bool, confirma);
        ServicoMensagensRoteirizado mensagens;
        const QString prefixo = confirma ? QStringLiteral("QS") : QStringLiteral("QN");
        int lote = 0;
        const int fase = NovaFase(prefixo, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        for (int i = 1; i <= 10; ++i)
            VacaNaFase(fase, prefixo + QString::number(i), {{QStringLiteral("ORDEM"), i}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        const QString quantidade = QStringLiteral("SELECT QTDEANIMAIS FROM LOTEITEM WHERE CDLOTEITEM = %1").arg(fase);
        const QString vacas =
            QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1 AND CDANIMAL IS NOT NULL").arg(fase);

        mensagens.RespondeMensagem(confirma ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        Digita(linha, prefixo + QStringLiteral("11"));
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
        // Declined, the line says that the cow was left out.
        QCOMPARE(mensagens.Textos(),
                 (confirma ? QStringList{QStringLiteral("MSG108"), QStringLiteral("MSG222")}
                           : QStringList{QStringLiteral("MSG108"),
                                         S("A matriz \"%1\" não foi incluída: a quantidade de referência do lote "
                                           "continua 10.").arg(prefixo + QStringLiteral("11"))}));
        QCOMPARE(Valor(quantidade), confirma ? QStringLiteral("11") : QStringLiteral("10"));
        QCOMPARE(Valor(vacas), confirma ? QStringLiteral("11") : QStringLiteral("10"));
        QVERIFY(!Banco().EmTransacao());
        if (!confirma) {
            QCOMPARE(linha->edtNumeroInclusao->text(), prefixo + QStringLiteral("11"));
            return;
        }
        QCOMPARE(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->text(), QStringLiteral("11"));

        mensagens.Limpa();
        Digita(linha, prefixo + QStringLiteral("12"));
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
        QVERIFY2(mensagens.Textos().isEmpty(), qPrintable(mensagens.Textos().join(QLatin1Char(';'))));
        QCOMPARE(Valor(quantidade), QStringLiteral("12"));
        QCOMPARE(Valor(vacas), QStringLiteral("12"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->text(), QStringLiteral("12"));
        // The raise is the program's own: no blank-row job was started for it.
        QCOMPARE(tela.TrabalhosEmAndamento(), 0);
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("12"));
    }

    // The cow past the reference quantity is written, then the header's save of the raised
    // quantity fails (a check of the database refuses it): everything rolls back, and the
    // grid and the quantity show what the database kept, her row not among them.
    void falhaAoGravarCabecalhoDesfazGrade_data()
    {
        QTest::addColumn<bool>("linhaEmBranco");
        QTest::newRow("linha nova") << false;
        QTest::newRow("linha em branco gravada") << true;
    }
    void falhaAoGravarCabecalhoDesfazGrade()
    {
        QFETCH(bool, linhaEmBranco);
        ServicoMensagensRoteirizado mensagens;
        const QString prefixo = linhaEmBranco ? QStringLiteral("FB") : QStringLiteral("FN");
        int lote = 0;
        const int fase = NovaFase(prefixo, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        for (int i = 1; i <= 10; ++i)
            VacaNaFase(fase, prefixo + QString::number(i), {{QStringLiteral("ORDEM"), i}});
        const int branca = linhaEmBranco ? m_banco->Linha(fase, 0, {{QStringLiteral("ORDEM"), 11}}) : 0;
        Banco().ExecutaDireto(QStringLiteral("ALTER TABLE LOTEITEM ADD CONSTRAINT CK_TESTE_QTDE_%1 CHECK "
                                             "(CDLOTEITEM <> %1 OR QTDEANIMAIS <= 10)").arg(fase));
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        const TMotorGradeLoteAnimal& motor = tela.Grade()->Motor();
        const int linhasAntes = motor.TotalLinhas();
        const auto numerosNaGrade = [&motor] {
            QStringList numeros;
            for (int i = 0; i < motor.TotalLinhas(); ++i)
                if (const QString n = motor.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal).trimmed(); !n.isEmpty())
                    numeros << n;
            numeros.sort();
            return numeros;
        };
        const QString numerosNoBanco = QStringLiteral(
            "SELECT A.NUMERO FROM LOTEANIMAL LA JOIN ANIMAL A ON A.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEITEM = %1 "
            "ORDER BY A.NUMERO").arg(fase);
        QCOMPARE(numerosNaGrade(), LinhasDaConsulta(Banco(), numerosNoBanco));

        mensagens.RespondeMensagem(TBotaoMensagem::Sim);
        const QString numero = prefixo + QStringLiteral("11");
        Digita(linha, numero);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Textos().size(), 2);
        QCOMPARE(mensagens.Textos().first(), QStringLiteral("MSG108"));
        QVERIFY2(mensagens.Textos().last().contains(QStringLiteral("CK_TESTE_QTDE")), qPrintable(mensagens.Textos().last()));
        QVERIFY(!Banco().EmTransacao());
        // Nothing stayed: no row, no new animal, the quantity as it was.
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO = '%1'").arg(numero)), QStringLiteral("0"));
        QCOMPARE(Valor(QStringLiteral("SELECT QTDEANIMAIS FROM LOTEITEM WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("10"));
        QCOMPARE(Controle<QLineEdit>(tela, "edtQtdeAnimaisDLA")->text(), QStringLiteral("10"));
        // The grid as the database: her number in none of its rows, the blank row blank again.
        QCOMPARE(numerosNaGrade(), LinhasDaConsulta(Banco(), numerosNoBanco));
        QCOMPARE(motor.TotalLinhas(), linhasAntes);
        QCOMPARE(tela.Grade()->Modelo().rowCount(), linhasAntes);
        if (linhaEmBranco) {
            const int i = motor.IndiceLinhaPorChave(QString::number(branca));
            QVERIFY(i >= 0);
            QVERIFY(motor.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal).isEmpty());
        }
        // The line keeps the cow for another try.
        QCOMPARE(linha->edtNumeroInclusao->text(), numero);

        // Once the database takes the quantity again, the same cow goes in and raises it (the
        // header, changed back by the failure, is written first with her row).
        Banco().ExecutaDireto(QStringLiteral("ALTER TABLE LOTEITEM DROP CONSTRAINT CK_TESTE_QTDE_%1").arg(fase));
        mensagens.Limpa();
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG222")});
        QCOMPARE(Valor(QStringLiteral("SELECT QTDEANIMAIS FROM LOTEITEM WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("11"));
        QCOMPARE(numerosNaGrade(), LinhasDaConsulta(Banco(), numerosNoBanco));
        QVERIFY(numerosNaGrade().contains(numero));
    }

    // A known cow inseminated at the line is refused when the season holds a reproductive
    // movement of hers on or after this phase's insemination date; an earlier one lets her
    // in, and the model group is closed once the phase has an inseminated cow.
    void vacaConhecidaComIATF_data()
    {
        QTest::addColumn<QDate>("outraIatf");
        QTest::addColumn<bool>("grava");
        QTest::newRow("movimento posterior") << QDate(2024, 4, 20) << false;
        QTest::newRow("movimento no mesmo dia") << QDate(2024, 4, 11) << false;
        QTest::newRow("movimento anterior") << QDate(2024, 3, 1) << true;
    }
    void vacaConhecidaComIATF()
    {
        QFETCH(QDate, outraIatf);
        QFETCH(bool, grava);
        ServicoMensagensRoteirizado mensagens;
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        int lote = 0;
        const int fase = NovaFase(tag, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        const int estacao = Valor(QStringLiteral("SELECT CDESTACAO FROM LOTE WHERE CDLOTE = %1").arg(lote)).toInt();
        const QString numero = QStringLiteral("I%1").arg(fase);
        const int vaca = m_banco->Animal(numero, 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        const int outraFase = m_banco->Fase(m_banco->Lote(estacao, QStringLiteral("Outro")), 1, outraIatf);
        m_banco->Linha(outraFase, vaca, {{QStringLiteral("CDTIPOANIMAL"), 3}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                                         {QStringLiteral("CDREPRODUTORIATF"), 1}, {QStringLiteral("CDPARTIDASEMENIATF"), 3}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        QVERIFY(Controle<TFrameComboboxPopup>(tela, "frameModeloDG")->isEnabled());
        Digita(linha, numero);
        QVERIFY(PreencheIATF(linha));
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Textos().size(), 1);
        if (grava)
            QCOMPARE(mensagens.Textos().first(), QStringLiteral("MSG222"));
        else
            QVERIFY2(mensagens.Textos().first().contains(numero), qPrintable(mensagens.Textos().first()));
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT CDREPRODUTORIATF, CDPARTIDASEMENIATF, "
                                                          "CDINSEMINADORIATF FROM LOTEANIMAL WHERE CDLOTEITEM = %1 "
                                                          "AND CDANIMAL = %2").arg(fase).arg(vaca)),
                 grava ? QStringList{QStringLiteral("1|3|5")} : QStringList{});
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO = '%1'").arg(numero)), QStringLiteral("1"));
        QCOMPARE(linha->edtNumeroInclusao->text().isEmpty(), grava);
        QCOMPARE(Controle<TFrameComboboxPopup>(tela, "frameModeloDG")->isEnabled(), !grava);
        QVERIFY(!Banco().EmTransacao());
    }

    // The line's own checks before anything is looked up or written: the editor's mandatory
    // groups, the insemination fields and the step details. Each tells its message, keeps
    // the line (the cull tick is cleared as after every press) and writes nothing.
    void linhaRecusada_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("grupo 7 do cabeçalho") << 7 << "EDTSIGLA" << "" << "MSG12" << "";
        QTest::newRow("grupo 8 da linha") << 8 << "EDTESCOREINCLUSAO" << "" << "MSG12" << "";
        QTest::newRow("inseminador") << 0 << "" << "cbInseminadorInclusao" << "MSG42" << "cbInseminadorInclusao";
        QTest::newRow("reprodutor") << 0 << "" << "cbReprodutorInclusao" << "MSG42" << "cbReprodutorInclusao";
        QTest::newRow("partida") << 0 << "" << "cbPartidaInclusao" << "MSG42" << "cbPartidaInclusao";
        QTest::newRow("situação") << 0 << "" << "cbSituacaoInclusao" << "MSG42" << "cbSituacaoInclusao";
        QTest::newRow("status da retirada") << 0 << "" << "rbNormalInclusao" << "MSG12" << "";
        QTest::newRow("ciclicidade do grupo 16") << 16 << "CBBCICLICIDADE" << "" << "MSG12" << "";
        QTest::newRow("ciclicidade não obrigatória") << 0 << "" << "" << "MSG222" << "";
    }
    void linhaRecusada()
    {
        QFETCH(int, grupo);
        QFETCH(QString, campo);
        QFETCH(QString, falta);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        ServicoMensagensRoteirizado mensagens;
        if (grupo > 0) {
            TMapaCampoObrigatorio mapa;
            mapa[grupo][QStringLiteral("FRMCADASTROLOTECOMSEMIATF")][campo] = QStringLiteral("Campo");
            DefineMapaCamposObrigatorios(mapa);
        }
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        int lote = 0;
        const int fase = NovaFase(tag, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        const QString numero = QStringLiteral("R%1").arg(fase);
        Digita(linha, numero);
        QVERIFY(PreencheIATF(linha));
        if (auto* combo = linha->findChild<QComboBox*>(falta))
            combo->setCurrentIndex(-1);
        if (falta == QLatin1String("rbNormalInclusao")) {
            // Radio buttons of one parent: unticking the one ticked leaves none.
            linha->rbNormalInclusao->setAutoExclusive(false);
            linha->rbNormalInclusao->setChecked(false);
            linha->rbNormalInclusao->setAutoExclusive(true);
        }
        Marca(linha->chkRefugo, true);
        if (falta == QLatin1String("cbInseminadorInclusao")) {
            const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
            QDir().mkpath(pasta);
            tela.grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao_iatf.png")));
        }
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        if (!foco.isEmpty())
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        QVERIFY(!linha->chkRefugo->isChecked());
        const bool grava = mensagem == QLatin1String("MSG222");
        QCOMPARE(linha->edtNumeroInclusao->text(), grava ? QString() : numero);
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE NUMERO = '%1'").arg(numero)),
                 grava ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 grava ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(!Banco().EmTransacao());
    }

    // A cow already in the phase takes the steps ticked only when the header's mandatory
    // fields of those steps are filled and her row had the steps before them.
    void vacaDaFaseSemEtapasObrigatorias_data()
    {
        QTest::addColumn<bool>("comImplante");
        QTest::addColumn<int>("etapa");
        QTest::addColumn<bool>("doseObrigatoria");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("retirada sem implante") << false << 5 << false << "Implante";
        QTest::newRow("dose do implante obrigatória") << true << 0 << true << "MSG12";
        QTest::newRow("retirada após o implante") << true << 5 << false << "MSG222";
    }
    void vacaDaFaseSemEtapasObrigatorias()
    {
        QFETCH(bool, comImplante);
        QFETCH(int, etapa);
        QFETCH(bool, doseObrigatoria);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado mensagens;
        if (doseObrigatoria) {
            TMapaCampoObrigatorio mapa;
            mapa[10][QStringLiteral("FRMCADASTROLOTECOMSEMIATF")][QStringLiteral("EDTDOSEESTROGENIO")] =
                QStringLiteral("Dose");
            DefineMapaCamposObrigatorios(mapa);
        }
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        int lote = 0;
        const int fase = NovaFase(tag, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        const QString numero = QStringLiteral("E%1").arg(fase);
        const int linhaVaca = VacaNaFase(fase, numero,
                                         {{QStringLiteral("ORDEM"), 1},
                                          {QStringLiteral("CDPRODUTOIMPLANTE"), comImplante ? QVariant(2) : QVariant()}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        Digita(linha, numero);
        for (int i = 0; i < 8; ++i)
            Marca(linha->chkEtapas[i], i == etapa);
        Marca(linha->rbNormalInclusao, true);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Textos().size(), 1);
        QVERIFY2(mensagens.Textos().first().contains(mensagem), qPrintable(mensagens.Textos().first()));
        const bool grava = mensagem == QLatin1String("MSG222");
        QCOMPARE(Valor(QStringLiteral("SELECT COALESCE(STATUSIMPLANTERETIRADA, '-') || '|' || "
                                      "COALESCE(CDPRODUTOIMPLANTE, 0) FROM LOTEANIMAL WHERE CDLOTEANIMAL = %1")
                           .arg(linhaVaca)),
                 QStringLiteral("%1|%2").arg(grava ? "RN" : "-").arg(comImplante ? 2 : 0));
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("1"));
        QVERIFY(!Banco().EmTransacao());
    }

    // Two live animals with one number: "Próxima" asks nothing beyond the message service
    // (no dialog of its own opens) and takes the one registered first; no animal is added.
    void numeroRepetidoNoRebanho()
    {
        ServicoMensagensRoteirizado mensagens;
        int lote = 0;
        const int fase = NovaFase(QStringLiteral("repetido"), lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        const int primeira = m_banco->Animal(QStringLiteral("D77"), 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        m_banco->Animal(QStringLiteral("d77"), 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        Digita(linha, QStringLiteral("D77"));
        Marca(linha->chkEtapas[0], true);
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Textos(), QStringList{QStringLiteral("MSG222")});
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(LinhasDaConsulta(Banco(), QStringLiteral("SELECT CDANIMAL FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringList{QString::number(primeira)});
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM ANIMAL WHERE UPPER(NUMERO) = 'D77'")), QStringLiteral("2"));
    }
};

QTEST_MAIN(tst_InclusaoNoCadastroLote)
#include "tst_InclusaoNoCadastroLote.moc"
