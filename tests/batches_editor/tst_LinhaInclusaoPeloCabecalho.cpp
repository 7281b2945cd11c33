// What the inclusion line of the batch editor takes from the header: the cow's defaults and
// the step values, the step ticks from the phase's dates, which insemination fields the
// line requires while "IATF" is ticked; and the line's own field order, the remembered tag
// switch and its width.

#include "gui/controls/AparenciaPrograma.h"
#include "InclusaoLoteTeste.h"

class tst_LinhaInclusaoPeloCabecalho : public InclusaoLoteTeste {
    Q_OBJECT

private slots:
    void initTestCase() { IniciaBanco(); }
    void cleanup() { Limpa(); }
    void cleanupTestCase() { EncerraBanco(); }

    // The line refilled from the header (what is done after each cow once the user chose
    // to carry the header's values on), by key where the lists are sorted differently; a
    // step unticked in the line clears its values.
    void linhaRecebePadraoDoCabecalho()
    {
        ServicoMensagensRoteirizado mensagens;
        const QDate iatf(2024, 8, 10);
        const TLoteTeste t = NovoLote(S("Padrão"), iatf,
                                      {{S("CDTIPOANIMAL"), 4}, {S("CDSITUACAOANIMAL"), 2}, {S("TIPONASCIMENTO"), S("E")},
                                       {S("CICLICIDADE"), S("NI")}, {S("DTNASCIMENTO"), QDate(2020, 1, 5)},
                                       {S("DTULTIMOPARTO"), QDate(2023, 10, 1)}, {S("STATUSIMPLANTERETIRADA"), S("PA")},
                                       {S("CDREPRODUTORIATF"), 1}, {S("CDPARTIDASEMENIATF"), 44},
                                       {S("CDINSEMINADORIATF"), 5}, {S("CDTECNICOIATF"), 6},
                                       {S("SUPLEMENTOP4"), 1}, {S("CIO48H"), 1}, {S("TEMPERATURARETALIATF"), 38.5},
                                       {S("DTIMPLANTEPRECOCE"), iatf.addDays(12)}, {S("USOIMPLANTEPRECOCE"), S("3")}});
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        TfraInclusaoMatriz* l = tela->LinhaEntrada();
        QCOMPARE(RetornaChaveCombo(*l->cbCategoriaInclusao), S("4"));  // at opening
        QCOMPARE(RetornaChaveCombo(*l->cbSituacaoInclusao), S("2"));
        QCOMPARE(l->edtTemperaturaInclusao->text(), S("38,5"));
        // The removal is dated and ticked; "IATF" and the early implant are only enabled.
        QVERIFY(l->chkEtapas[5]->isChecked());
        for (int etapa : {6, 7}) {
            QVERIFY(l->chkEtapas[size_t(etapa)]->isEnabled());
            QVERIFY(!l->chkEtapas[size_t(etapa)]->isChecked());
            l->chkEtapas[size_t(etapa)]->setFocus();
            QTest::keyClick(l->chkEtapas[size_t(etapa)], Qt::Key_Space);
        }
        // Ticking a step takes the header's values of that step.
        QVERIFY(l->rbPerdaInclusao->isChecked());
        QCOMPARE(RetornaChaveCombo(*l->cbReprodutorInclusao), S("1"));
        QCOMPARE(RetornaChaveCombo(*l->cbPartidaInclusao), S("44"));
        QCOMPARE(l->cbbUsoImplanteImplantePrecoceInclusao->currentText(), S("3"));

        // The user changes the line; the refill brings the header's values back.
        QVERIFY(SelecionaChaveCombo(*l->cbCategoriaInclusao, S("2")));
        l->cbComposicaoInclusao->setCurrentIndex(-1);
        l->cbbCiclicidadeInclusao->setCurrentIndex(0);
        l->SelecionaTipoNascimento(0);
        l->frameDtNascInclusao->edtData->clear();
        l->SelecionaStatusRetirada(0);
        l->cbReprodutorInclusao->setCurrentIndex(-1);
        l->cbInseminadorInclusao->setCurrentIndex(-1);
        l->chkDetalhesIatf[3]->setChecked(false);
        l->cbbUsoImplanteImplantePrecoceInclusao->setCurrentIndex(0);
        Controle<TSecaoInclusaoLote>(*tela, "expInclusao")->AtualizaPadraoInclusao();
        QCOMPARE(RetornaChaveCombo(*l->cbCategoriaInclusao), S("4"));
        QCOMPARE(RetornaChaveCombo(*l->cbSituacaoInclusao), S("2"));
        QCOMPARE(RetornaChaveCombo(*l->cbComposicaoInclusao), S("1"));
        QCOMPARE(l->cbbCiclicidadeInclusao->currentText(), S("N/I"));
        QVERIFY(l->rbEstimadoInclusao->isChecked());
        QVERIFY(!l->rbInformadoInclusao->isChecked());
        QCOMPARE(l->frameDtNascInclusao->edtData->text(), S("05/01/2020"));
        QCOMPARE(l->frameDtUltPartoInclusao->edtData->text(), S("01/10/2023"));
        QVERIFY(l->rbPerdaInclusao->isChecked());
        QVERIFY(!l->rbNormalInclusao->isChecked());
        QCOMPARE(RetornaChaveCombo(*l->cbReprodutorInclusao), S("1"));
        QCOMPARE(RetornaChaveCombo(*l->cbPartidaInclusao), S("44"));
        QCOMPARE(RetornaChaveCombo(*l->cbInseminadorInclusao), S("5"));
        QCOMPARE(RetornaChaveCombo(*l->cbTecnicoInclusao), S("6"));
        QVERIFY(l->chkDetalhesIatf[3]->isChecked());   // P4
        QVERIFY(l->chkDetalhesIatf[6]->isChecked());   // heat at 48 h
        QVERIFY(!l->chkDetalhesIatf[0]->isChecked());  // thawer
        QCOMPARE(l->frameDtImplantePrecoceInclusao->edtData->text(), FormatoBR::Data(iatf.addDays(12)));
        QCOMPARE(l->cbbUsoImplanteImplantePrecoceInclusao->currentText(), S("3"));

        // The header's removal status is followed while "Retirada" is ticked in the line.
        Controle<QRadioButton>(*tela, "rbNaoRetirada")->setChecked(true);
        QVERIFY(l->rbNaoRetiradaInclusao->isChecked());
        // Unticked steps lose their values.
        for (int etapa : {5, 6, 7}) {
            l->chkEtapas[size_t(etapa)]->setFocus();
            QTest::keyClick(l->chkEtapas[size_t(etapa)], Qt::Key_Space);
        }
        QCOMPARE(l->StatusRetiradaSelecionado(), -1);
        QCOMPARE(l->cbReprodutorInclusao->currentIndex(), -1);
        QVERIFY(!l->chkDetalhesIatf[3]->isChecked());
        QVERIFY(l->edtTemperaturaInclusao->text().isEmpty());
        QVERIFY(l->frameDtImplantePrecoceInclusao->edtData->text().trimmed().remove(QLatin1Char('/')).isEmpty());
        QCOMPARE(l->cbbUsoImplanteImplantePrecoceInclusao->currentIndex(), -1);
        Controle<QRadioButton>(*tela, "rbNormalRetirada")->setChecked(true);
        QCOMPARE(l->StatusRetiradaSelecionado(), -1);
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The step ticks when the editor opens: each step with a date is enabled and ticked,
    // "IATF" and "Imp. prec." only enabled; when the phase's cows already carry an implant,
    // only "IATF" is ticked. A date set or cleared later does the same for its step.
    void etapasPelasDatasDaFase_data()
    {
        QTest::addColumn<bool>("comImplante");
        QTest::addColumn<QString>("habilitadas");
        QTest::addColumn<QString>("marcadas");
        // Implant, luteolysis 1 and 2, EDFF, EOV, removal, IATF, early implant.
        QTest::newRow("linhas sem implante") << false << "11000111" << "11000100";
        QTest::newRow("linhas com implante") << true << "11000111" << "00000010";
    }
    void etapasPelasDatasDaFase()
    {
        QFETCH(bool, comImplante);
        QFETCH(QString, habilitadas);
        QFETCH(QString, marcadas);
        ServicoMensagensRoteirizado mensagens;
        const QDate iatf(2024, 9, 15);
        const TLoteTeste t = NovoLote(S("Etapas ") + QString::fromLatin1(QTest::currentDataTag()), iatf,
                                      {{S("DTLUTEOLISE1"), iatf.addDays(-8)}, {S("DTIMPLANTEPRECOCE"), iatf.addDays(14)}});
        m_banco->Linha(t.fase, m_banco->Animal(S("E%1").arg(t.fase)),
                       comImplante ? QVariantMap{{S("CDPRODUTOIMPLANTE"), 1}} : QVariantMap{});
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        const TfraInclusaoMatriz& l = *tela->LinhaEntrada();
        QCOMPARE(Mascara(l, false), habilitadas);
        QCOMPARE(Mascara(l, true), marcadas);

        // Luteolysis 2 typed into the header, then cleared; a new IATF date unticks "IATF".
        QLineEdit* lut2 = Controle<TframeData>(*tela, "frameDataLuteolise2")->edtData;
        lut2->setFocus();
        QTest::keyClicks(lut2, FormatoBR::Data(iatf.addDays(-4)));
        QVERIFY(l.chkEtapas[2]->isEnabled());
        QVERIFY(l.chkEtapas[2]->isChecked());
        lut2->selectAll();
        QTest::keyClick(lut2, Qt::Key_Delete);
        QVERIFY(!l.chkEtapas[2]->isEnabled());
        QVERIFY(!l.chkEtapas[2]->isChecked());
        l.chkComIA->setChecked(true);
        QLineEdit* dataIatf = Controle<TframeData>(*tela, "frameDataIATF")->edtData;
        dataIatf->setText(FormatoBR::Data(iatf.addDays(1)));
        QVERIFY(l.chkComIA->isEnabled());
        QVERIFY(!l.chkComIA->isChecked());
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The line's own field order: Tab from the number goes to the score (to the tag while
    // the tag field is on), then bull, semen batch, inseminator and "Próxima", then around
    // the other fields back to "Próxima", skipping what is disabled; Shift+Tab goes back.
    void ordemDosCamposDaLinha()
    {
        ServicoMensagensRoteirizado mensagens;
        const TLoteTeste t = NovoLote(S("Ordem"), QDate(2024, 10, 1));
        m_banco->Linha(t.fase, m_banco->Animal(S("O1")), {{S("CDPRODUTOIMPLANTE"), 1}});
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        TfraInclusaoMatriz* l = tela->LinhaEntrada();
        QVERIFY(l->chkComIA->isChecked());
        QVERIFY(!l->chkHabilitaIdEletronica->isChecked());
        // A category that is not nulliparous: its situation is open to choice.
        QVERIFY(SelecionaChaveCombo(*l->cbCategoriaInclusao, S("3")));
        const QList<QWidget*> esperados{
            l->edtEscoreInclusao, l->cbReprodutorInclusao, l->cbPartidaInclusao, l->cbInseminadorInclusao,
            l->btnProxima, l->cbComposicaoInclusao, l->frameDtNascInclusao->edtData, l->rbEstimadoInclusao,
            l->rbInformadoInclusao, l->cbCategoriaInclusao, l->cbSituacaoInclusao, l->cbbHoraAuto,
            l->frameDtUltPartoInclusao->edtData, l->chkRefugo, l->cbbCiclicidadeInclusao, l->rbNormalInclusao,
            l->rbPerdaInclusao, l->rbNaoRetiradaInclusao, l->rbDesconhecidoInclusao, l->cbbUsoImplante,
            l->cbTecnicoInclusao, l->edtObservacaoInclusao, l->chkDetalhesIatf[0],
            l->chkDetalhesIatf[1], l->chkDetalhesIatf[2], l->chkDetalhesIatf[4], l->chkDetalhesIatf[3],
            l->edtTemperaturaInclusao, l->chkDetalhesIatf[7], l->chkDetalhesIatf[5], l->chkDetalhesIatf[6],
            // the early implant's use is disabled without its step
            l->btnProxima, l->cbComposicaoInclusao};
        const auto nome = [](const QWidget* w) {
            return w ? (w->parentWidget() && qobject_cast<TframeData*>(w->parentWidget())
                            ? w->parentWidget()->objectName() + S(".") + w->objectName()
                            : w->objectName())
                     : S("(nenhum)");
        };
        l->edtNumeroInclusao->setFocus();
        for (QWidget* esperado : esperados) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(nome(QApplication::focusWidget()), nome(esperado));
        }
        // Back from "Próxima" to the last enabled field before it.
        l->btnProxima->setFocus();
        QTest::keyClick(l->btnProxima, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->chkDetalhesIatf[6]));
        // Shift+Tab walks back through the automatic hour and the implant use.
        l->frameDtUltPartoInclusao->edtData->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->cbbHoraAuto));
        l->cbTecnicoInclusao->setFocus();
        QTest::keyClick(l->cbTecnicoInclusao, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->cbbUsoImplante));
        // Enter moves on in a field, not in the number.
        l->edtEscoreInclusao->setFocus();
        QTest::keyClick(l->edtEscoreInclusao, Qt::Key_Return);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->cbReprodutorInclusao));
        // Without "IATF" the quick path goes from the score straight to "Próxima".
        l->chkComIA->setChecked(false);
        l->edtEscoreInclusao->setFocus();
        QTest::keyClick(l->edtEscoreInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->btnProxima));
        // The tag switch on: the number goes to the tag, the tag to the score.
        l->chkHabilitaIdEletronica->setChecked(true);
        l->edtNumeroInclusao->setFocus();
        QTest::keyClick(l->edtNumeroInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->edtIdEletronicoInclusao));
        QTest::keyClick(l->edtIdEletronicoInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->edtEscoreInclusao));
        l->chkHabilitaIdEletronica->setChecked(false);
        l->edtNumeroInclusao->setFocus();
        QTest::keyClick(l->edtNumeroInclusao, Qt::Key_Tab);
        QCOMPARE(nome(QApplication::focusWidget()), nome(l->edtEscoreInclusao));
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // The tag switch is remembered for the screen and the farm: reopening the editor gives
    // it back, on and then off.
    void chaveIdEletronicaLembrada()
    {
        ServicoMensagensRoteirizado mensagens;
        const TLoteTeste t = NovoLote(S("Chave"), QDate(2024, 10, 8));
        for (bool ligada : {true, false}) {
            {
                auto tela = AbreFase(t.lote, t.fase);
                QVERIFY(tela);
                QCheckBox* chave = tela->LinhaEntrada()->chkHabilitaIdEletronica;
                QCOMPARE(chave->isChecked(), !ligada);
                QTest::mouseClick(chave, Qt::LeftButton, {}, QPoint(6, chave->height() / 2));
                QCOMPARE(chave->isChecked(), ligada);
                QCOMPARE(tela->LinhaEntrada()->edtIdEletronicoInclusao->isEnabled(), ligada);
            }
            auto tela = AbreFase(t.lote, t.fase);
            QVERIFY(tela);
            QCOMPARE(tela->LinhaEntrada()->chkHabilitaIdEletronica->isChecked(), ligada);
            QCOMPARE(tela->LinhaEntrada()->edtIdEletronicoInclusao->isEnabled(), ligada);
            QVERIFY(!tela->LinhaEntrada()->fraPesqAnimais1->isVisible());
        }
        QCOMPARE(LinhasDaConsulta(Banco(), S("SELECT C.VALORDEFAULT FROM FORMDEFAULTCAMPOS C JOIN FORMDEFAULT F ON "
                                             "F.CDFORMDEFAULT = C.CDFORMDEFAULT WHERE UPPER(C.NOMECAMPO) = "
                                             "'CHKHABILITAIDELETRONICA'")),
                 QStringList{S("0")});
        QCOMPARE(mensagens.Textos(), QStringList{});
    }

    // At the editor's own width the F11 section needs no sideways scrolling.
    void linhaCabeNaLargura_data()
    {
        QTest::addColumn<bool>("comEstilo");
        QTest::newRow("sem folha de estilo") << false;
        QTest::newRow("com o estilo das telas") << true;
    }
    void linhaCabeNaLargura()
    {
        QFETCH(bool, comEstilo);
        if (comEstilo)
            AplicaAparenciaPrograma();
        const auto semEstilo = qScopeGuard([] { EstiloTelas.clear(); qApp->setStyleSheet(QString()); });
        const TLoteTeste t = NovoLote(S("Largura") + (comEstilo ? S("E") : QString()), QDate(2024, 10, 15));
        auto tela = AbreFase(t.lote, t.fase);
        QVERIFY(tela);
        QCOMPARE(tela->width(), 1015);
        tela->LinhaEntrada()->chkComIA->setChecked(true);
        tela->LinhaEntrada()->chkEtapas[7]->setChecked(true);
        QApplication::processEvents();
        auto* rolagem = tela->findChild<QScrollArea*>(S("scrPrincipal"));
        QVERIFY(rolagem);
        tela->grab().save(QDir(Capturas()).filePath(comEstilo ? S("lote_linha_inclusao_largura_estilo.png")
                                                              : S("lote_linha_inclusao_largura.png")));
        QCOMPARE(rolagem->horizontalScrollBar()->maximum(), 0);
        const QRect area = rolagem->viewport()->rect();
        for (QWidget* w : {static_cast<QWidget*>(tela->LinhaEntrada()->rbDesconhecidoInclusao),
                           static_cast<QWidget*>(tela->LinhaEntrada()->frameDtImplantePrecoceInclusao),
                           static_cast<QWidget*>(tela->LinhaEntrada()->btnProxima)}) {
            const QRect r(w->mapTo(rolagem->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(r.right() <= area.right(), qPrintable(w->objectName()));
        }
    }

    // After the first cow of an opening the user is asked once whether the line should start
    // every cow from the header's values; a header changed after cows were entered is told
    // once first ("MSG112").
    void padraoDaInclusao_data()
    {
        QTest::addColumn<bool>("recarrega");
        QTest::newRow("sim") << true;
        QTest::newRow("nao") << false;
    }
    void padraoDaInclusao()
    {
        QFETCH(bool, recarrega);
        ServicoMensagensRoteirizado mensagens;
        const QString prefixo = recarrega ? QStringLiteral("PS") : QStringLiteral("PN");
        int lote = 0;
        const int fase = NovaFase(prefixo, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        VacaNaFase(fase, prefixo + QStringLiteral("1"), {{QStringLiteral("ORDEM"), 1}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        QStringList recargas;
        tela.Inclusao()->AtualizaPadraoInclusao = [&] { recargas << linha->edtNumeroInclusao->text(); };
        Controle<QLineEdit>(tela, "edtObservacaoLoteDLA")->setFocus();
        QTest::keyClicks(Controle<QLineEdit>(tela, "edtObservacaoLoteDLA"), QStringLiteral("x"));

        mensagens.RespondeMensagem(TBotaoMensagem::Ok);
        mensagens.RespondeMensagem(recarrega ? TBotaoMensagem::Sim : TBotaoMensagem::Nao);
        for (int i = 2; i <= 4; ++i) {
            Digita(linha, prefixo + QString::number(i));
            QTest::mouseClick(linha->btnProxima, Qt::LeftButton);
            QCOMPARE(linha->edtNumeroInclusao->text(), QString());
        }
        QCOMPARE(mensagens.Textos(), (QStringList{QStringLiteral("MSG112"), QStringLiteral("MSG222")}));
        QCOMPARE(linha->BoAtualizaPadraoInclusao, recarrega);
        // After every cow once the line was emptied for the next.
        QCOMPARE(recargas, recarrega ? QStringList(3, QString()) : QStringList());
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 QStringLiteral("4"));
    }

    // A field of the line's insemination made mandatory for the line (field group 8) is
    // not asked for by the line's check ("MSG12") while "IATF" is unticked in the line;
    // ticked again, it is.
    void obrigatoriosDaIatfSeguemACaixa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("marcaDeNovo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("inseminador sem IATF") << "CBINSEMINADORINCLUSAO" << false << "MSG222";
        QTest::newRow("inseminador com IATF de novo") << "CBINSEMINADORINCLUSAO" << true << "MSG12";
        // (the line's check passes it by; the cow's own columns still want a cyclicity)
        QTest::newRow("ciclicidade sem IATF") << "CBBCICLICIDADEINCLUSAO" << false << "MSG42";
        QTest::newRow("ciclicidade com IATF de novo") << "CBBCICLICIDADEINCLUSAO" << true << "MSG12";
        QTest::newRow("temperatura sem IATF") << "EDTTEMPERATURAINCLUSAO" << false << "MSG222";
        QTest::newRow("temperatura com IATF de novo") << "EDTTEMPERATURAINCLUSAO" << true << "MSG12";
    }
    void obrigatoriosDaIatfSeguemACaixa()
    {
        QFETCH(QString, campo);
        QFETCH(bool, marcaDeNovo);
        QFETCH(QString, mensagem);
        ServicoMensagensRoteirizado mensagens;
        // The screens' style sheet, so that the pictures show the line as the program does.
        AplicaAparenciaPrograma();
        const auto semEstilo = qScopeGuard([] { EstiloTelas.clear(); qApp->setStyleSheet(QString()); });
        TMapaCampoObrigatorio mapa;
        mapa[8][QStringLiteral("FRMCADASTROLOTECOMSEMIATF")][campo] = QStringLiteral("Campo");
        DefineMapaCamposObrigatorios(mapa);
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        int lote = 0;
        const int fase = NovaFase(tag, lote, {{QStringLiteral("QTDEANIMAIS"), 10}});
        TfrmCadastroLoteComSemIATF tela(Banco());
        TfraInclusaoMatriz* linha = Abre(tela, lote, fase);
        QVERIFY(linha);
        const QString numero = QStringLiteral("O%1").arg(fase);
        Digita(linha, numero);
        QVERIFY(PreencheIATF(linha));
        linha->cbbCiclicidadeInclusao->setCurrentIndex(-1);
        const QList<QLabel*> rotulos{linha->lblInseminadorInclusao, linha->lblPartidaInclusao,
                                     linha->lblReprodutorInclusao, linha->lblTecnicoInclusao,
                                     linha->lblCiclicidadeInclusao, linha->lblTempRetalInclusao};
        const auto estadoDaLinha = [&](bool iatf) {
            for (QLabel* rotulo : rotulos)
                QVERIFY2(rotulo->isEnabled() == iatf, qPrintable(rotulo->objectName()));
            QCOMPARE(linha->cbInseminadorInclusao->isEnabled(), iatf);
            QCOMPARE(linha->edtTemperaturaInclusao->isEnabled(), iatf);
            // The cyclicity stays open to typing; only its look tells it is not asked for.
            QVERIFY(linha->cbbCiclicidadeInclusao->isEnabled());
            QCOMPARE(linha->cbbCiclicidadeInclusao->styleSheet().contains(QLatin1String("#f4f4f4")), !iatf);
            QCOMPARE(linha->grbIATFInclusaoDetalhe->property("estiloGrupo").toString(),
                     iatf ? QStringLiteral("groupboxstyleiatf") : QString());
        };
        estadoDaLinha(true);
        const QString pasta = Capturas();
        linha->grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao_com_iatf.png")));
        Marca(linha->chkComIA, false);
        estadoDaLinha(false);
        linha->grab().save(QDir(pasta).filePath(QStringLiteral("lote_linha_inclusao_sem_iatf.png")));
        QCOMPARE(linha->cbInseminadorInclusao->currentIndex(), -1);
        if (marcaDeNovo) {
            Marca(linha->chkComIA, true);
            estadoDaLinha(true);
            // The header gives the line its insemination values again; the field asked for is left empty.
            QVERIFY(PreencheIATF(linha));
            if (campo == QLatin1String("CBINSEMINADORINCLUSAO"))
                linha->cbInseminadorInclusao->setCurrentIndex(-1);
            linha->edtTemperaturaInclusao->clear();
        }
        QTest::mouseClick(linha->btnProxima, Qt::LeftButton);

        QCOMPARE(mensagens.Textos(), QStringList{mensagem});
        const bool grava = mensagem == QLatin1String("MSG222");
        QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) FROM LOTEANIMAL WHERE CDLOTEITEM = %1").arg(fase)),
                 grava ? QStringLiteral("1") : QStringLiteral("0"));
        if (grava)
            QCOMPARE(Valor(QStringLiteral("SELECT COALESCE(CDINSEMINADORIATF, 0) || '|' || "
                                          "COALESCE(CDREPRODUTORIATF, 0) || '|' || COALESCE(STATUSIMPLANTERETIRADA, '-') "
                                          "FROM LOTEANIMAL WHERE CDLOTEITEM = %1")
                               .arg(fase)),
                     QStringLiteral("0|0|RN"));
        else
            QCOMPARE(linha->edtNumeroInclusao->text(), numero);
        QVERIFY(!Banco().EmTransacao());
    }
};

QTEST_MAIN(tst_LinhaInclusaoPeloCabecalho)
#include "tst_LinhaInclusaoPeloCabecalho.moc"
