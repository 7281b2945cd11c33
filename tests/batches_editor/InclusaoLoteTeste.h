#pragma once

// What the tests of the entry line inside the batch editor share: a farm with bulls, semen
// batches and people in their roles, the phases and cows they make, the editor opened on a
// phase with the line open, and the line's typing helpers.

#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "batches/regras/grade/MotorGradeLoteAnimal.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "batches/editor/TInclusaoIndividual.h"
#include "batches/editor/TSecaoInclusaoLote.h"
#include "batches/editor/TSecaoExpansivel.h"
#include "batches/editor/TfraInclusaoMatriz.h"
#include "batches/editor/TfraPesqAnimais.h"
#include "batches/editor/TfrmCadastroLoteComSemIATF.h"
#include "core/dataset/FormatoBR.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "core/dominio/CamposPorManejo.h"
#include "core/dominio/FazendaAtiva.h"
#include "core/dominio/TMapaCampoObrigatorio.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/IInterfacePopupCadastro.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/services/RegistroTelas.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TframeData.h"
#include "gui/services/TListaImagens.h"
#include "core/inicio/EstadoPrograma.h"
#include "support/FazendaTeste.h"
#include "support/LinhasBanco.h"
#include "support/ServicoMensagensRoteirizado.h"
#include "support/EditorLoteTeste.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

inline QString S(const char* t) { return QString::fromUtf8(t); }

// Which of the line's eight step ticks are enabled and ticked, as "10010111".
inline QString Mascara(const TfraInclusaoMatriz& linha, bool marcadas)
{
    QString m;
    for (const QCheckBox* c : linha.chkEtapas)
        m += (marcadas ? c->isChecked() : c->isEnabled()) ? QLatin1Char('1') : QLatin1Char('0');
    return m;
}

// A register opened by a "+": it stores what `Salva` gives for the parameters received and
// answers with that row, as the real register does after "Gravar".
class CadastroFalso : public QWidget, public IInterfacePopupCadastro {
public:
    static inline std::function<TChaveValor(const QStringList& parametros)> Salva;
    static inline QStringList Recebidos;
    TPopupInclusao AbrePopup(const TPopupInclusao& popup) override
    {
        Recebidos = popup.ListaParams ? *popup.ListaParams : QStringList();
        TPopupInclusao resultado;
        if (Salva)
            resultado.ChaveValor = Salva(Recebidos);
        return resultado;
    }
};

class InclusaoLoteTeste : public QObject {
protected:
    std::unique_ptr<FazendaTeste::Banco> m_banco;
    std::function<int()> m_fonte;

    Conexao& Banco() { return m_banco->C(); }
    QString Valor(const QString& sql) { return LinhasDaConsulta(Banco(), sql).value(0); }

    // A first phase (insemination on 11/04/2024) of a batch of its own season whose header
    // passes its checks; the tag names the season and the sector.
    int NovaFase(const QString& tag, int& lote, const QVariantMap& outros = {})
    {
        const int estacao = m_banco->Estacao(tag);
        lote = m_banco->Lote(estacao, tag);
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), tag}, {QStringLiteral("CDFAZENDA"), 1}});
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("L"), lote}});
        return m_banco->Fase(lote, 1, QDate(2024, 4, 11), outros);
    }
    // A cow row of the phase: category 3, situation 2, implant product 1 unless told.
    int VacaNaFase(int fase, const QString& numero, QVariantMap outros = {})
    {
        const QVariantMap padroes{{QStringLiteral("CDTIPOANIMAL"), 3}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                                  {QStringLiteral("CDPRODUTOIMPLANTE"), 1}};
        for (auto it = padroes.constBegin(); it != padroes.constEnd(); ++it)
            if (!outros.contains(it.key()))
                outros.insert(it.key(), it.value());
        return m_banco->Linha(fase, m_banco->Animal(numero, 3, {{QStringLiteral("CDCOMPOSICAORACIAL"), 1}}), outros);
    }
    // The editor on the phase with its inclusion line open (F11).
    TfraInclusaoMatriz* Abre(TfrmCadastroLoteComSemIATF& tela, int lote, int fase)
    {
        if (!AbreNaFase(tela, lote, fase))
            return nullptr;
        QTest::keyClick(&tela, Qt::Key_F11);
        auto* linha = tela.findChild<TfraInclusaoMatriz*>(QStringLiteral("fraInclusaoMatriz"));
        if (linha)
            DesmarcaEtapas(linha);
        return linha;
    }
    // The steps the phase's dates ticked when the editor opened, unticked: each test ticks
    // the steps it needs.
    static void DesmarcaEtapas(TfraInclusaoMatriz* linha)
    {
        for (QCheckBox* etapa : linha->chkEtapas)
            etapa->setChecked(false);
    }
    // The number typed and taken (Enter), the cow's data as told.
    static void Digita(TfraInclusaoMatriz* linha, const QString& numero, const QString& situacao = QStringLiteral("2"))
    {
        linha->edtNumeroInclusao->setFocus();
        QTest::keyClicks(linha->edtNumeroInclusao, numero);
        QTest::keyClick(linha->edtNumeroInclusao, Qt::Key_Return);
        SelecionaChaveCombo(*linha->cbComposicaoInclusao, QStringLiteral("1"));
        SelecionaChaveCombo(*linha->cbCategoriaInclusao, QStringLiteral("3"));
        SelecionaChaveCombo(*linha->cbSituacaoInclusao, situacao);
    }
    static void Marca(QAbstractButton* caixa, bool marcada)
    {
        if (caixa->isChecked() != marcada) {
            caixa->setFocus();
            QTest::keyClick(caixa, Qt::Key_Space);
        }
    }
    // Implant, removal (status normal) and insemination with bull 1, semen batch 3 and
    // inseminator 5, each chosen in the line's own list (the bull first: his batches follow).
    // False when a list does not hold the item.
    static bool PreencheIATF(TfraInclusaoMatriz* linha)
    {
        for (int etapa : {0, 5, 6})
            Marca(linha->chkEtapas[etapa], true);
        Marca(linha->rbNormalInclusao, true);
        const QPair<QComboBox*, const char*> chaves[] = {
            {linha->cbReprodutorInclusao, "1"}, {linha->cbPartidaInclusao, "3"}, {linha->cbInseminadorInclusao, "5"}};
        for (const auto& [combo, chave] : chaves)
            if (!Escolhe(combo, QLatin1String(chave)))
                return false;
        return true;
    }
    // The item of that key chosen in the combo as the user does: the combo takes the focus,
    // then the item is picked. False when the combo does not offer it.
    static bool Escolhe(QComboBox* combo, const QString& chave)
    {
        combo->setFocus();
        return SelecionaChaveCombo(*combo, chave);
    }
    static QStringList Itens(const QComboBox* combo)
    {
        QStringList itens;
        for (int i = 0; i < combo->count(); ++i)
            itens << combo->itemText(i);
        return itens;
    }

    // The editor open on a stored phase, at its own size, with the entry line's section open.
    std::unique_ptr<TfrmCadastroLoteComSemIATF> AbreFase(int lote, int fase)
    {
        auto tela = std::make_unique<TfrmCadastroLoteComSemIATF>(Banco());
        if (!AbreNaFase(*tela, lote, fase))
            return nullptr;
        QTest::keyClick(tela.get(), Qt::Key_F11);
        return tela;
    }
    // A batch of its own season with one phase inseminating on `iatf`.
    struct TLoteTeste {
        int estacao = 0, lote = 0, fase = 0;
    };
    TLoteTeste NovoLote(const QString& nome, const QDate& iatf, const QVariantMap& fase = {})
    {
        TLoteTeste t;
        t.estacao = m_banco->Estacao(nome);
        t.lote = m_banco->Lote(t.estacao, nome);
        t.fase = m_banco->Fase(t.lote, 1, iatf, fase);
        return t;
    }
    static QString Capturas()
    {
        const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
        QDir().mkpath(pasta);
        return pasta;
    }

    // The editor opened on a new batch's phase with `vacas` cows, F11 pressed: the inclusion
    // line is open beside the grid.
    void AbreFaseComVacas(TfrmCadastroLoteComSemIATF& tela, const QString& nome, int vacas)
    {
        const int estacao = m_banco->Estacao(nome);
        const int lote = m_banco->Lote(estacao, nome);
        const int setor = m_banco->Insere(QStringLiteral("SETOR"), QStringLiteral("CDSETOR"),
                                          {{QStringLiteral("NOME"), nome}, {QStringLiteral("CDFAZENDA"), 1}});
        Banco().Executa(QStringLiteral("UPDATE LOTE SET CDSETOR = :S WHERE CDLOTE = :L"),
                        {{QStringLiteral("S"), setor}, {QStringLiteral("L"), lote}});
        const int fase = m_banco->Fase(lote, 1, QDate(2024, 4, 11), {{QStringLiteral("QTDEANIMAIS"), vacas}});
        for (int i = 1; i <= vacas; ++i)
            m_banco->Linha(fase, m_banco->Animal(nome + QLatin1Char('-') + QString::number(i), 2),
                           {{QStringLiteral("CDTIPOANIMAL"), 2}, {QStringLiteral("CDSITUACAOANIMAL"), 2},
                            {QStringLiteral("ORDEM"), i}});
        TPopupLoteComSemIATFParametros p;
        p.Edicao = true;
        p.Cdlote = lote;
        p.Cdloteitem = fase;
        tela.Prepara(p);
        tela.resize(1366, 900);
        tela.show();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keyClick(&tela, Qt::Key_F11);
        QVERIFY(Secao(tela, "expInclusao")->Aberta());
    }

    // The farm set up once for the test case; the field map freed after each test.
    void IniciaBanco()
    {
        InicializaRecursosInterface();
        CarregaCamposPorManejo();
        m_banco = std::make_unique<FazendaTeste::Banco>();
        m_fonte = DefineFonteFazendaAtiva([] { return 1; });
        for (const char* gerador : {"GEN_LOTE", "GEN_LOTEITEM", "GEN_LOTEANIMAL", "GEN_ANIMAL"})
            Banco().Consulta(QStringLiteral("SELECT GEN_ID(%1, 100000) FROM RDB$DATABASE").arg(QLatin1String(gerador))).next();
        Banco().Executa(QStringLiteral("UPDATE PRODUTO SET IMPLANTE = 1 WHERE CDPRODUTO IN (1, 2)"));
        // Person 5 inseminates, person 6 is a technician.
        Banco().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (5001, 5, 4)"));
        Banco().Executa(QStringLiteral("INSERT INTO PESSOAPERFIL (CDPESSOAPERFIL, CDPESSOA, CDPERFIL) VALUES (5002, 6, 5)"));
        // Bull T2's batches, one of them no longer in use; and a used-up one of bull T1.
        Banco().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME, ATIVA) "
                                       "VALUES (9201, 1, 2, 'Q ativa', 1)"));
        Banco().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME, ATIVA) "
                                       "VALUES (9202, 1, 2, 'Q inativa', 0)"));
        Banco().Executa(QStringLiteral("INSERT INTO PARTIDASEMEN (CDPARTIDASEMEN, CDFAZENDA, CDANIMAL, NOME, ATIVA) "
                                       "VALUES (9203, 1, 1, 'P inativa', 0)"));
        for (const char* classe : {"TfrmCadastroTouros", "TfrmCadastroPartidaSemen", "TfrmCadastroPessoa"})
            RegistraClasseTelaTeste(QLatin1String(classe), [] { return new CadastroFalso; });
    }
    void Limpa() { LiberaMapaCamposObrigatorios(); }
    void EncerraBanco()
    {
        DefineFonteFazendaAtiva(m_fonte);
        m_banco.reset();
    }
};
