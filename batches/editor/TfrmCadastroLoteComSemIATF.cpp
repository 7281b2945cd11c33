#include "TfrmCadastroLoteComSemIATF.h"

#include "batches/popups/AcoesManejoSelecionadas.h"
#include "batches/regras/EdicaoLoteAnimal.h"
#include "batches/regras/ManejosLoteAnimal.h"
#include "batches/grid/ModeloGradeLoteAnimal.h"
#include "OrdemTabulacaoLote.h"
#include "PainelNomeCurto.h"
#include "batches/grid/TGradeLoteAnimal.h"
#include "TInclusaoIndividual.h"
#include "TSecaoExpansivel.h"
#include "TfraInclusaoMatriz.h"
#include "TfraPesqAnimais.h"
#include "batches/popups/TfrmPopupSelecaoLotes.h"
#include "batches/popups/TfrmPopupAlteracaoColetivaLote.h"
#include "batches/popups/TfrmPopupLoteAnimal.h"
#include "batches/popups/TfrmSelecaoFasesLote.h"
#include "batches/grid/VisaoGradeLoteAnimal.h"
#include "batches/regras/CamposPadroesLote.h"
#include "batches/regras/LinhaInclusao.h"
#include "batches/regras/TAjusteQuantidadeLinhas.h"
#include "batches/regras/TrabalhosFase.h"
#include "core/dataset/FormatoBR.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "core/db/ConexoesAtuais.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TrabalhoSegundoPlano.h"
#include "core/dominio/ConsultasFase.h"
#include "core/dominio/FazendaAtiva.h"
#include "gui/services/AberturaTelas.h"
#include "gui/services/FormDefault.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/EstadoPrograma.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/services/RegistroTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/screens/TContadorTrabalhos.h"
#include "gui/frames/TfraAguarde.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/services/TTabOrderCustomizado.h"
#include "gui/services/CoresComponentes.h"
#include "gui/services/TValidaCampoObrigatorio.h"
#include "gui/frames/TframeData.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/mensagens/TrataExcecao.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QStyle>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using M = TEnumTipoManejo;

QString S(const char* t) { return QString::fromUtf8(t); }

// A background job's failure, shown on the user-interface thread.
void RelataFalha(std::exception_ptr falha)
{
    try {
        std::rethrow_exception(falha);
    } catch (...) {
        TrataExcecaoAtual();
    }
}

Conexao& Banco()
{
    if (!ConexaoFazenda)
        throw ExcecaoSistema(S("No farm database is open"));
    return *ConexaoFazenda;
}

const char* const ColunasData[QuantidadeDatasProtocolo] = {
    "DTIMPLANTE", "DTLUTEOLISE1", "DTLUTEOLISE2", "DTESTIMULODESENVOLVIMENTO", "DTESTIMULOOVULATORIO",
    "DTRETIRADA", "DTIATF",       "DTIMPLANTEPRECOCE"};
const char* const NomesFrameData[QuantidadeDatasProtocolo] = {
    "frameDataImplante", "frameDataLuteolise1", "frameDataLuteolise2", "frameDataEstimuloDes",
    "frameDataEstimuloOvu", "frameDataRetirada", "frameDataIATF", "frameDataImplantePrecoce"};
const char* const SufixosDias[QuantidadeEtapasComDias] = {"Implante",     "Luteolise1",  "Luteolise2", "EstimuloDes",
                                                          "EstimuloOvu",  "Retirada",    "IATF"};
const char* const EstilosEtapa[QuantidadeDatasProtocolo] = {"groupboxstyleimplante", "groupboxstyleluteolise", "groupboxstyleluteolise", "groupboxstyleestimulofinal", "groupboxstyleestimuloovulatorio", "groupboxstyleretirada", "groupboxstyleiatf", "groupboxstyleimplanteprecoce"};
const char* const TitulosEtapa[QuantidadeDatasProtocolo] = {
    "Implante", "Luteólise 1", "Luteólise 2", "Estímulo desenvolvimento folicular", "Estímulo ovulatório",
    "Retirada", "IATF", "Implante precoce"};

int Chave(const QComboBox* combo) { return combo ? RetornaChaveCombo(*combo).toInt() : 0; }
int Chave(const TFrameComboboxPopup* frame) { return frame ? Chave(frame->ComboEditavel) : 0; }
void Seleciona(QComboBox* combo, const QVariant& chave)
{
    if (chave.isNull() || chave.toInt() <= 0)
        combo->setCurrentIndex(-1);
    else
        SelecionaChaveCombo(*combo, QString::number(chave.toInt()));
}
QString TextoData(const QVariant& v) { return v.isNull() ? QString() : FormatoBR::Data(v.toDate()); }
QString TextoNumero(const QVariant& v) { return v.isNull() ? QString() : FormatoBR::Numero(v.toDouble()); }
QVariant DataDe(const QString& texto)
{
    const auto d = FormatoBR::LeData(texto);
    return d ? QVariant(*d) : QVariant();
}
QVariant NumeroDe(const QString& texto)
{
    const auto n = FormatoBR::LeNumero(texto);
    return n ? QVariant(*n) : QVariant();
}
QVariant CodigoDe(int chave) { return chave > 0 ? QVariant(chave) : QVariant(); }
QVariant TextoDe(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }

QLineEdit* Edit(QWidget* pai, const char* nome, int largura = 0, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (largura > 0)
        e->setFixedWidth(largura);
    if (somenteLeitura) {
        e->setEnabled(false);
        e->setAlignment(Qt::AlignCenter);
    }
    return e;
}

QComboBox* Combo(QWidget* pai, const char* nome)
{
    auto* c = new TComboBoxDigitavel(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(160);
    return c;
}

TframeData* FrameData(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* f = new TframeData(pai);
    f->setObjectName(QLatin1String(nome));
    f->lblData->setText(titulo);
    return f;
}

// Products of one kind with their active principles; a product without any keeps its name.
QString ComandoProdutos(const char* coluna)
{
    return QStringLiteral("SELECT P.CDPRODUTO, P.NOME || COALESCE(' - ' || (SELECT LIST(PA.NOME, ', ') FROM "
                          "PRODUTOPRINCIPIOATIVO PP JOIN PRINCIPIOATIVO PA ON PA.CDPRINCIPIOATIVO = PP.CDPRINCIPIOATIVO "
                          "WHERE PP.CDPRODUTO = P.CDPRODUTO), '') AS NOMEEXPLICACAO FROM PRODUTO P WHERE "
                          "COALESCE(P.%1, 0) = 1 ORDER BY 2")
        .arg(QLatin1String(coluna));
}

// The selection of `origem` by key into `destino`; none when `destino` has no such item.
void CopiaSelecao(const QComboBox* origem, QComboBox* destino)
{
    if (!SelecionaChaveCombo(*destino, RetornaChaveCombo(*origem)))
        destino->setCurrentIndex(-1);
}

// 0 normal, 1 loss, 2 not removed, 3 unknown; -1 none.
int IndiceStatusRetirada(const QString& codigo)
{
    static const QStringList codigos{QStringLiteral("RN"), QStringLiteral("PA"), QStringLiteral("NR"),
                                     QStringLiteral("DE")};
    return codigos.indexOf(codigo.trimmed().toUpper());
}


QString ComandoPessoas(int perfil)
{
    return QStringLiteral("SELECT P.CDPESSOA, P.NOME FROM PESSOA P WHERE EXISTS (SELECT 1 FROM PESSOAPERFIL F WHERE "
                          "F.CDPESSOA = P.CDPESSOA AND F.CDPERFIL = %1) ORDER BY UPPER(P.NOME)")
        .arg(perfil);
}

} // namespace

TfrmCadastroLoteComSemIATF::TfrmCadastroLoteComSemIATF(QWidget* parent) : QDialog(parent)
{
    CriaComponentes();
    fraAguarde = new TfraAguarde(this);
    fraAguarde->setObjectName(QStringLiteral("fraAguarde"));
    Trabalhos = new TContadorTrabalhos(this, fraAguarde);
    // The screen's own stick-reader port, with the farm's settings (closed when none is set).
    TComunicaComPortaSerial* porta = nullptr;
    CopiaConfiguracaoPortaSerial(porta);
    porta->setParent(this);
    porta->Open();
    fraInclusaoMatriz->DefinePorta(porta);
    tmrIniciaThreadChangeQtde = new QTimer(this);
    tmrIniciaThreadChangeQtde->setObjectName(QStringLiteral("tmrIniciaThreadChangeQtde"));
    tmrIniciaThreadChangeQtde->setSingleShot(true);
    tmrIniciaThreadChangeQtde->setInterval(1000);
    connect(tmrIniciaThreadChangeQtde, &QTimer::timeout, this, &TfrmCadastroLoteComSemIATF::QtdeAnimaisAlterada);
    connect(edtQtdeAnimaisDLA, &QLineEdit::textEdited, this, [this] {
        if (!property("carregando").toBool())
            tmrIniciaThreadChangeQtde->start();
    });
    ComPortaSerial = porta;
    connect(edtQtdeAnimaisDLA, &QLineEdit::editingFinished, this, &TfrmCadastroLoteComSemIATF::QtdeAnimaisAlterada);
    CriaBotoesAcoesMarcadas();
    ObjTabOrder = CriaOrdemTabulacaoLote(*this);
    LigaLinhaInclusao();
    new TPainelNomeCurto(cbCategoriaDLA, &MapaCategoria);
    new TPainelNomeCurto(cbSituacaoDLA, &MapaSituacao);
    for (QComboBox* p : {cbProdutoImplante, cbEstrogenioImplante, cbProdutoLuteolise1, cbProdutoLuteolise2,
                         cbProdutoEstimuloDes, cbProdutoEstimuloOvu})
        new TPainelNomeCurto(p, &MapaProduto);
    connect(cbCategoriaDLA, &QComboBox::currentIndexChanged, this, &TfrmCadastroLoteComSemIATF::CategoriaCabecalhoAlterada);
    connect(cbSituacaoDLA, &QComboBox::currentIndexChanged, this, &TfrmCadastroLoteComSemIATF::SituacaoCabecalhoAlterada);
    connect(fraInclusaoMatriz->cbSituacaoInclusao, &QComboBox::activated, this,
            &TfrmCadastroLoteComSemIATF::SituacaoInclusaoAlterada);
}

void TfrmCadastroLoteComSemIATF::QtdeAnimaisAlterada()
{
    tmrIniciaThreadChangeQtde->stop();
    // Only a quantity the user changed, once the phase is loaded.
    if (!AjusteQuantidade || property("carregando").toBool() || !edtQtdeAnimaisDLA->isModified())
        return;
    edtQtdeAnimaisDLA->setModified(false);
    const QString texto = edtQtdeAnimaisDLA->text().trimmed();
    if (texto.isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG42")), {RetornaMensagem(S("Qtde. animais"))}));
        edtQtdeAnimaisDLA->setFocus();
        return;
    }
    bool ok = false;
    const int quantidade = texto.toInt(&ok);
    if (!ok || quantidade < 0) {
        ExibeMensagem(RetornaMensagem(S("MSG59")));
        edtQtdeAnimaisDLA->setFocus();
        return;
    }
    // The changed header is pointed out when rows are added (or the quantity kept), not
    // when blank rows are taken out.
    const int linhas = GradeLoteAnimal ? GradeLoteAnimal->Motor().TotalLinhas() : 0;
    if (linhas == 0 || quantidade >= linhas)
        AvisaCabecalhoAlterado();
    AjusteQuantidade->Pede(quantidade);
}

void TfrmCadastroLoteComSemIATF::IniciaResetOrdemInclusao()
{
    // The header is checked and saved first: nothing is changed when it is refused.
    TValidaCampoObrigatorio obrigatorios(this);
    if (!obrigatorios.Validar(7) || !obrigatorios.Validar(6) || !ValidaCabecalhoLote() || !GravaLote(false, false))
        return;
    const int fase = cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
    IniciaTrabalho();
    ExecutaEmSegundoPlano<int>(
        this, Banco(), [fase](Conexao& c) { return TrabalhosFase::ZeraOrdemInclusao(c, fase); },
        [this](int) {
            GradeLoteAnimal->AplicaOrdemZerada();
            TerminaTrabalho();
            ExibeMensagem(RetornaMensagem(S("MSG189")));
        },
        [this](std::exception_ptr falha) {
            TerminaTrabalho();
            RelataFalha(falha);
        });
}

void TfrmCadastroLoteComSemIATF::CategoriaCabecalhoAlterada()
{
    const int categoria = Chave(cbCategoriaDLA);
    const bool nulipara = categoria == 1 || categoria == 8;
    const QSignalBlocker bloqueio(cbSituacaoDLA);
    if (nulipara)
        SelecionaChaveCombo(*cbSituacaoDLA, QStringLiteral("1"));
    else if (Chave(cbSituacaoDLA) == 1)
        SelecionaChaveCombo(*cbSituacaoDLA, QStringLiteral("4"));
    cbSituacaoDLA->setEnabled(!nulipara);
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("lblSituacaoDLA")))
        rotulo->setEnabled(!nulipara);
    AtualizaPaineisCombos();
}

void TfrmCadastroLoteComSemIATF::SituacaoCabecalhoAlterada() { RecusaSituacaoNuliparas(cbSituacaoDLA, cbCategoriaDLA); }

void TfrmCadastroLoteComSemIATF::SituacaoInclusaoAlterada()
{
    RecusaSituacaoNuliparas(fraInclusaoMatriz->cbSituacaoInclusao, fraInclusaoMatriz->cbCategoriaInclusao);
}

void TfrmCadastroLoteComSemIATF::RecusaSituacaoNuliparas(QComboBox* situacao, const QComboBox* categoria)
{
    // Loading a phase never tells: only a choice of the user.
    if (property("carregando").toBool() || Chave(situacao) != 1)
        return;
    const int codigoCategoria = Chave(categoria);
    if (codigoCategoria == 1 || codigoCategoria == 8)
        return;
    ExibeMensagem(RetornaMensagem(S("MSG117")));
    // Back to "Não informada" once the change has returned (the lists differ in order).
    QTimer::singleShot(50, situacao, [situacao] { SelecionaChaveCombo(*situacao, QStringLiteral("4")); });
}

void TfrmCadastroLoteComSemIATF::CarregaMapasDescricao()
{
    auto carrega = [this](QHash<QString, QString>& mapa, const QString& comando) {
        mapa.clear();
        QSqlQuery q = Banco().Consulta(comando);
        while (q.next())
            mapa.insert(q.value(0).toString(), q.value(1).toString());
    };
    carrega(MapaCategoria, S("SELECT CDTIPOANIMAL, NOME FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6"));
    carrega(MapaSituacao, S("SELECT CDSITUACAOANIMAL, NOME FROM SITUACAOANIMAL"));
    carrega(MapaProduto, S("SELECT CDPRODUTO, NOME FROM PRODUTO"));
}

void TfrmCadastroLoteComSemIATF::AtualizaPaineisCombos()
{
    for (TPainelNomeCurto* painel : findChildren<TPainelNomeCurto*>())
        painel->Atualiza();
}

void TfrmCadastroLoteComSemIATF::IniciaTrabalho()
{
    ++m_trabalhos;
    Trabalhos->Inicia();
}

void TfrmCadastroLoteComSemIATF::TerminaTrabalho()
{
    if (m_trabalhos == 0)
        return;
    --m_trabalhos;
    Trabalhos->Termina();
}

void TfrmCadastroLoteComSemIATF::IniciaReplicacaoFaseAnterior()
{
    if (!GradeLoteAnimal || Estado.CdLoteItemAnterior <= 0)
        return;
    TMotorGradeLoteAnimal& motor = GradeLoteAnimal->Motor();
    QStringList numeros;
    for (int i = 0; i < motor.TotalLinhas(); ++i)
        numeros << motor.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal);
    const int anterior = Estado.CdLoteItemAnterior;
    const QString tipoNascimento = cdsLoteItem->CampoPorNome(S("TIPONASCIMENTO")).Texto();
    IniciaTrabalho();
    // Read on the job's own connection; the cows are stored with the phase (GravaLote).
    ExecutaEmSegundoPlano<TrabalhosFase::TResultadoReplicacao>(
        this, Banco(),
        [anterior, numeros, tipoNascimento](Conexao& c) {
            return TrabalhosFase::ReplicaAnimaisFaseAnterior(c, anterior, 0, numeros, tipoNascimento);
        },
        [this](TrabalhosFase::TResultadoReplicacao resultado) {
            using C = TEnumCampoIatf;
            TMotorGradeLoteAnimal& m = GradeLoteAnimal->Motor();
            for (const TrabalhosFase::TAnimalReplicado& a : resultado.Replicados) {
                TDadoIatf& linha = m.NovaLinha(true, {}, 0);
                linha.SetValor(C::NumeroAnimal, a.Numero);
                linha.SetValor(C::IdentEletronica, a.IdentificacaoEletronica);
                linha.SetValor(C::ComposicaoRacial, a.CdComposicaoRacial > 0 ? QString::number(a.CdComposicaoRacial) : QString());
                linha.SetValor(C::SituacaoAnimal, a.CdSituacaoAnimal > 0 ? QString::number(a.CdSituacaoAnimal) : QString());
                linha.SetValor(C::Categoria, a.CdTipoAnimal > 0 ? QString::number(a.CdTipoAnimal) : QString());
                linha.SetValor(C::TipoNascimento, a.TipoNascimento);
                linha.SetValor(C::DataNascimento, a.DtNascimento.isValid() ? FormatoBR::Data(a.DtNascimento) : QString());
                linha.SetValor(C::Ciclicidade, a.Ciclicidade);
                linha.SetNumeroOrdenado(a.NumeroOrdenado);
                linha.CodigoAnimal = a.CdAnimal;
                linha.AnimalJaCadastrado = true;
                linha.DaFaseAnterior = true;
                linha.GuardaValoresIniciais();
                Estado.ListaAnimaisUltimaIATF.insert(a.CdLoteAnimalAnterior, linha.CodigoLoteAnimal.toInt());
            }
            Estado.BoExisteAnimalDoLoteAnterior = !resultado.Replicados.isEmpty();
            if (!resultado.Replicados.isEmpty()) {
                // The cows carried, not those already in the phase.
                edtQtdeAnimaisDLA->setText(QString::number(resultado.Replicados.size()));
                EscreveNoRegistro();
            }
            GradeLoteAnimal->Modelo().Recarrega();
            GradeLoteAnimal->AtualizaTotalizadores();
            TerminaTrabalho();
        },
        [this](std::exception_ptr falha) {
            TerminaTrabalho();
            try {
                std::rethrow_exception(falha);
            } catch (...) {
                TrataExcecaoAtual();
            }
        });
}

TfrmCadastroLoteComSemIATF::~TfrmCadastroLoteComSemIATF() = default;

TFrameComboboxPopup* TfrmCadastroLoteComSemIATF::CriaCombo(const QString& nome, const QString& titulo,
                                                          const QString& comando, const QString& campoChave,
                                                          const QString& campoTexto, const QString& classePopup)
{
    auto* frame = new TFrameComboboxPopup(this);
    frame->setObjectName(nome);
    frame->lblTituloCombo->setText(titulo);
    frame->PreencheParametrosObrigatorios(campoChave, campoTexto, classePopup);
    auto lista = std::make_unique<TQueryDataSet>(nullptr, comando);
    frame->DefineConjuntoCombo(lista.get());
    frame->setProperty("campoChave", campoChave);
    frame->setProperty("campoTexto", campoTexto);
    m_listas.push_back(std::move(lista));
    return frame;
}

void TfrmCadastroLoteComSemIATF::RecarregaCombo(TFrameComboboxPopup* frame)
{
    auto* lista = static_cast<TQueryDataSet*>(frame->ConjuntoCombo());
    lista->DefineConexao(&Banco());
    lista->Fecha();
    lista->Abre();
    frame->ComboEditavel->clear();
    PreencheComboCampos(*frame->ComboEditavel, *lista, frame->property("campoChave").toString(),
                        frame->property("campoTexto").toString());
    frame->ComboEditavel->setCurrentIndex(-1);
}

void TfrmCadastroLoteComSemIATF::CriaComponentes()
{
    StatusBar1 = MontaTelaComCabecalho(*this, QStringLiteral("frmCadastroLoteComSemIATF"), S("Lotes e IATF"));
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::close);
    QVBoxLayout* coluna = ColunaDaTela(*this);

    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("scrPrincipal"));
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget(rolagem);
    auto* secoes = new QVBoxLayout(conteudo);
    secoes->setSpacing(4);
    secoes->setSizeConstraint(QLayout::SetMinimumSize);
    rolagem->setWidget(conteudo);
    coluna->addWidget(rolagem, 1);

    // General data
    expDG = new TSecaoExpansivel(QStringLiteral("expDG"), RetornaMensagem(S("Dados gerais (F9)")), conteudo);
    secoes->addWidget(expDG);
    {
        auto* linha = new QHBoxLayout;
        auto* lblEstacao = new QLabel(RetornaMensagem(S("Estação de monta")), expDG->AreaCorpo());
        lblEstacao->setObjectName(QStringLiteral("lblEstacaoDG"));
        cbEstacaoDG = Combo(expDG->AreaCorpo(), "cbEstacaoDG");
        frameSetorDG = CriaCombo(QStringLiteral("frameSetorDG"), RetornaMensagem(S("Setor")),
                                 S("SELECT CDSETOR, NOME FROM SETOR WHERE COALESCE(ATIVO, 1) = 1 ORDER BY UPPER(NOME)"),
                                 S("CDSETOR"), S("NOME"), S("TfrmCadastroSetor"));
        frameModeloDG = CriaCombo(QStringLiteral("frameModeloDG"), RetornaMensagem(S("Carregar modelo")),
                                  S("SELECT CDMODELO, NOME FROM MODELO ORDER BY NOME"), S("CDMODELO"), S("NOME"),
                                  S("TfrmModeloManejo"));
        lblModelo = frameModeloDG->lblTituloCombo;
        cbFomentoDG = Combo(expDG->AreaCorpo(), "cbFomentoDG");
        auto* lblFomento = new QLabel(RetornaMensagem(S("Fomento")), expDG->AreaCorpo());
        lblFomento->setObjectName(QStringLiteral("lblFomentoDG"));
        linha->addWidget(lblEstacao);
        linha->addWidget(cbEstacaoDG);
        linha->addWidget(lblFomento);
        linha->addWidget(cbFomentoDG);
        linha->addWidget(frameSetorDG);
        linha->addWidget(frameModeloDG);
        linha->addStretch();
        expDG->Corpo()->addLayout(linha);
    }

    // Batch and animals
    expDLA = new TSecaoExpansivel(QStringLiteral("expDLA"), RetornaMensagem(S("Dados lote/animais (F10)")), conteudo);
    secoes->addWidget(expDLA);
    QWidget* dla = expDLA->AreaCorpo();
    {
        auto* grade = new QGridLayout;
        int c = 0;
        const auto rotulo = [&](const char* nome, const QString& texto) {
            auto* l = new QLabel(texto, dla);
            l->setObjectName(QLatin1String(nome));
            return l;
        };
        edtNomeLoteDLA = Edit(dla, "edtNomeLoteDLA");
        edtNomeLoteDLA->setMaxLength(100);
        edtSigla = Edit(dla, "edtSigla", 80);
        edtSigla->setMaxLength(8);
        edtQtdeAnimaisDLA = Edit(dla, "edtQtdeAnimaisDLA", 60);
        edtObservacaoLoteDLA = Edit(dla, "edtObservacaoLoteDLA");
        edtObservacaoLoteDLA->setMaxLength(1024);
        grade->addWidget(rotulo("lblNomeLoteDLA", RetornaMensagem(S("Nome do lote"))), 0, c);
        grade->addWidget(edtNomeLoteDLA, 0, c + 1, 1, 3);
        grade->addWidget(rotulo("lblSigla", RetornaMensagem(S("Sigla"))), 0, c + 4);
        grade->addWidget(edtSigla, 0, c + 5);
        grade->addWidget(rotulo("lblQtdeAnimaisDLA", RetornaMensagem(S("Qtde. animais"))), 0, c + 6);
        grade->addWidget(edtQtdeAnimaisDLA, 0, c + 7);

        frameComposicaoDLA = CriaCombo(QStringLiteral("frameComposicaoDLA"), RetornaMensagem(S("Composição racial")),
                                       S("SELECT CDCOMPOSICAORACIAL, NOME FROM COMPOSICAORACIAL ORDER BY UPPER(NOME)"),
                                       S("CDCOMPOSICAORACIAL"), S("NOME"), S("TfrmComposicaoRacial"));
        frameComposicaoDLA->lblTituloCombo->setObjectName(QStringLiteral("lblCompRacialDLA"));
        grade->addWidget(frameComposicaoDLA, 1, 0, 1, 3);
        cbCategoriaDLA = Combo(dla, "cbCategoriaDLA");
        cbSituacaoDLA = Combo(dla, "cbSituacaoDLA");
        grade->addWidget(rotulo("lblCategoriaDLA", RetornaMensagem(S("Categoria"))), 1, 3);
        grade->addWidget(cbCategoriaDLA, 1, 4, 1, 2);
        grade->addWidget(rotulo("lblSituacaoDLA", RetornaMensagem(S("Situação"))), 1, 6);
        grade->addWidget(cbSituacaoDLA, 1, 7, 1, 2);

        frameNascimentoDLA = FrameData(dla, "frameNascimentoDLA", RetornaMensagem(S("Data nascimento")));
        rbInformadoDLA = new QRadioButton(S("Infor."), dla);
        rbInformadoDLA->setObjectName(QStringLiteral("rbInformadoDLA"));
        rbEstimadoDLA = new QRadioButton(S("Esti."), dla);
        rbEstimadoDLA->setObjectName(QStringLiteral("rbEstimadoDLA"));
        frameUltimoPartoDLA = FrameData(dla, "frameUltimoPartoDLA", RetornaMensagem(S("Último parto")));
        cbbCiclicidade = new QComboBox(dla);
        cbbCiclicidade->setObjectName(QStringLiteral("cbbCiclicidade"));
        PreencheComboLista(*cbbCiclicidade, {S("S"), S("Sim")});
        PreencheComboLista(*cbbCiclicidade, {S("N"), S("Não")});
        PreencheComboLista(*cbbCiclicidade, {S("NI"), S("N/I")});
        cbbCiclicidade->setCurrentIndex(-1);
        grade->addWidget(frameNascimentoDLA, 2, 0, 1, 2);
        grade->addWidget(rbInformadoDLA, 2, 2);
        grade->addWidget(rbEstimadoDLA, 2, 3);
        grade->addWidget(frameUltimoPartoDLA, 2, 4, 1, 2);
        grade->addWidget(rotulo("lblCiclicidade", RetornaMensagem(S("Ciclicidade"))), 2, 6);
        grade->addWidget(cbbCiclicidade, 2, 7);
        grade->addWidget(rotulo("lblObservacaoLoteDLA", RetornaMensagem(S("Observação"))), 3, 0);
        grade->addWidget(edtObservacaoLoteDLA, 3, 1, 1, 8);
        expDLA->Corpo()->addLayout(grade);
    }

    // One group box per protocol step: date, day counts and the step's own controls.
    auto* etapas = new QGridLayout;
    etapas->setHorizontalSpacing(6);
    etapas->setVerticalSpacing(4);
    std::array<QGroupBox*, QuantidadeDatasProtocolo> grupos{};
    std::array<QGridLayout*, QuantidadeDatasProtocolo> corpos{};
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i) {
        static const char* const nomesGrupo[] = {"grbImplante",    "grbLuteolise1", "grbLuteolise2", "grbEstimuloDes",
                                                 "grbEstimuloOvu", "grbRetirada",   "grbIATF",       "grbImplantePrecoce"};
        grupos[size_t(i)] = new QGroupBox(RetornaMensagem(S(TitulosEtapa[i])), dla);
        grupos[size_t(i)]->setObjectName(QLatin1String(nomesGrupo[i]));
        grupos[size_t(i)]->setProperty("estiloGrupo", QLatin1String(EstilosEtapa[i]));
        corpos[size_t(i)] = new QGridLayout(grupos[size_t(i)]);
        framesData[size_t(i)] = FrameData(grupos[size_t(i)], NomesFrameData[i], RetornaMensagem(S("Data")));
        corpos[size_t(i)]->addWidget(framesData[size_t(i)], 0, 0, 1, 2);
        if (i < QuantidadeEtapasComDias) {
            edtDiaMais[size_t(i)] = Edit(grupos[size_t(i)], qPrintable(S("edtDiaMais") + QLatin1String(SufixosDias[i])), 40, true);
            edtDiaMenos[size_t(i)] =
                Edit(grupos[size_t(i)], qPrintable(S("edtDiaMenos") + QLatin1String(SufixosDias[i])), 40, true);
            corpos[size_t(i)]->addWidget(new QLabel(S("D+"), grupos[size_t(i)]), 0, 2);
            corpos[size_t(i)]->addWidget(edtDiaMais[size_t(i)], 0, 3);
            corpos[size_t(i)]->addWidget(new QLabel(S("D-"), grupos[size_t(i)]), 0, 4);
            corpos[size_t(i)]->addWidget(edtDiaMenos[size_t(i)], 0, 5);
        }
        etapas->addWidget(grupos[size_t(i)], i / 2, i % 2);
    }
    const auto produto = [&](int etapa, QComboBox*& combo, const char* nome, const char* coluna, int linha) {
        combo = Combo(grupos[size_t(etapa)], nome);
        combo->setProperty("comando", ComandoProdutos(coluna));
        corpos[size_t(etapa)]->addWidget(new QLabel(RetornaMensagem(S("Produto")), grupos[size_t(etapa)]), linha, 0);
        corpos[size_t(etapa)]->addWidget(combo, linha, 1, 1, 5);
    };
    const auto dose = [&](int etapa, QLineEdit*& edit, const char* nome, int linha, const QString& titulo) {
        edit = Edit(grupos[size_t(etapa)], nome, 60);
        corpos[size_t(etapa)]->addWidget(new QLabel(titulo, grupos[size_t(etapa)]), linha, 0);
        corpos[size_t(etapa)]->addWidget(edit, linha, 1);
    };
    const auto pessoa = [&](int etapa, TFrameComboboxPopup*& frame, const char* nome, const QString& titulo,
                            const QString& comando, const char* classe, int linha) {
        frame = CriaCombo(QLatin1String(nome), titulo, comando,
                          QLatin1String(classe) == QLatin1String("TfrmCadastroTouros") ? S("CDANIMAL")
                          : QLatin1String(classe) == QLatin1String("TfrmCadastroPartidaSemen") ? S("CDPARTIDASEMEN")
                                                                                               : S("CDPESSOA"),
                          QLatin1String(classe) == QLatin1String("TfrmCadastroTouros") ? S("NUMERO") : S("NOME"),
                          QLatin1String(classe));
        frame->setParent(grupos[size_t(etapa)]);
        corpos[size_t(etapa)]->addWidget(frame, linha, 0, 1, 6);
    };
    produto(0, cbProdutoImplante, "cbProdutoImplante", "IMPLANTE", 1);
    produto(0, cbEstrogenioImplante, "cbEstrogenioImplante", "ESTROGENIO", 2);
    if (auto* rotulo = qobject_cast<QLabel*>(corpos[0]->itemAtPosition(2, 0)->widget())) {
        rotulo->setObjectName(QStringLiteral("lblEstrogenio"));
        rotulo->setText(RetornaMensagem(S("Estrogênio")));
    }
    dose(0, edtDoseEstrogenio, "edtDoseEstrogenio", 3, RetornaMensagem(S("Dose estrogênio")));
    edtHoraImplante = Edit(grupos[0], "edtHoraImplante", 60);
    edtHoraImplante->setInputMask(S("99:99;_"));
    corpos[0]->addWidget(new QLabel(RetornaMensagem(S("Hora")), grupos[0]), 3, 2);
    corpos[0]->addWidget(edtHoraImplante, 3, 3);
    pessoa(0, FrameResponsavelImplante, "FrameResponsavelImplante", RetornaMensagem(S("Responsável")), ComandoPessoas(2),
           "TfrmCadastroPessoa", 4);
    {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(RetornaMensagem(S("Uso")), grupos[0]));
        static const char* const nomes[] = {"rbUso1Implante", "rbUso2Implante", "rbUso3Implante", "rbUso4Implante",
                                            "rbUso5Implante", "rbUsoNDImplante", "rbUsoMonodoseImplante"};
        static const char* const textos[] = {"1", "2", "3", "4", "5", "N/D", "Monodose"};
        for (size_t i = 0; i < rbUsoImplante.size(); ++i) {
            rbUsoImplante[i] = new QRadioButton(S(textos[i]), grupos[0]);
            rbUsoImplante[i]->setObjectName(QLatin1String(nomes[i]));
            linha->addWidget(rbUsoImplante[i]);
        }
        linha->addStretch();
        corpos[0]->addLayout(linha, 5, 0, 1, 6);
    }
    produto(1, cbProdutoLuteolise1, "cbProdutoLuteolise1", "LUTEOLISE", 1);
    dose(1, edtDoseLuteolise1, "edtDoseLuteolise1", 2, RetornaMensagem(S("Dose")));
    produto(2, cbProdutoLuteolise2, "cbProdutoLuteolise2", "LUTEOLISE", 1);
    dose(2, edtDoseLuteolise2, "edtDoseLuteolise2", 2, RetornaMensagem(S("Dose")));
    produto(3, cbProdutoEstimuloDes, "cbProdutoEstimuloDes", "DESENVFOLICULAR", 1);
    dose(3, edtDoseEstimuloDes, "edtDoseEstimuloDes", 2, RetornaMensagem(S("Dose")));
    checkRBEstimuloDes = new QCheckBox(S("RB"), grupos[3]);
    checkRBEstimuloDes->setObjectName(QStringLiteral("checkRBEstimuloDes"));
    checkECGEstimuloDes = new QCheckBox(S("ECG"), grupos[3]);
    checkECGEstimuloDes->setObjectName(QStringLiteral("checkECGEstimuloDes"));
    checkNenhumEstimuloDes = new QCheckBox(RetornaMensagem(S("Nenhum")), grupos[3]);
    checkNenhumEstimuloDes->setObjectName(QStringLiteral("checkNenhumEstimuloDes"));
    corpos[3]->addWidget(checkRBEstimuloDes, 2, 2);
    corpos[3]->addWidget(checkECGEstimuloDes, 2, 3);
    corpos[3]->addWidget(checkNenhumEstimuloDes, 2, 4);
    // "Nenhum" leaves no stimulus ticked.
    connect(checkNenhumEstimuloDes, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) {
            checkRBEstimuloDes->setChecked(false);
            checkECGEstimuloDes->setChecked(false);
        }
    });
    for (QCheckBox* estimulo : {checkRBEstimuloDes, checkECGEstimuloDes})
        connect(estimulo, &QCheckBox::toggled, this, [this](bool marcado) {
            if (marcado)
                checkNenhumEstimuloDes->setChecked(false);
        });
    produto(4, cbProdutoEstimuloOvu, "cbProdutoEstimuloOvu", "ESTIMULOOVULATORIO", 1);
    dose(4, edtDoseEstimuloOvu, "edtDoseEstimuloOvu", 2, RetornaMensagem(S("Dose")));
    {
        auto* linha = new QHBoxLayout;
        const auto radio = [&](QRadioButton*& r, const char* nome, const char* texto) {
            r = new QRadioButton(RetornaMensagem(S(texto)), grupos[5]);
            r->setObjectName(QLatin1String(nome));
            linha->addWidget(r);
        };
        radio(rbNormalRetirada, "rbNormalRetirada", "Normal");
        radio(rbPerdaRetirada, "rbPerdaRetirada", "Perda");
        radio(rbNaoRetirada, "rbNaoRetirada", "Não retirado");
        radio(rbDesconhecidoRetirada, "rbDesconhecidoRetirada", "Desconhecido");
        corpos[5]->addLayout(linha, 1, 0, 1, 6);
        edtHoraRetirada = Edit(grupos[5], "edtHoraRetirada", 60);
        edtHoraRetirada->setInputMask(S("99:99;_"));
        corpos[5]->addWidget(new QLabel(RetornaMensagem(S("Hora")), grupos[5]), 2, 0);
        corpos[5]->addWidget(edtHoraRetirada, 2, 1);
        pessoa(5, frameResponsavelRetirada, "frameResponsavelRetirada", RetornaMensagem(S("Responsável")),
               ComandoPessoas(3), "TfrmCadastroPessoa", 3);
    }
    pessoa(6, frameReprodutorIATF, "frameReprodutorIATF", RetornaMensagem(S("Reprodutor")),
           S("SELECT CDANIMAL, NUMERO FROM ANIMAL WHERE CDTIPOANIMAL = 6 AND DTBAIXA IS NULL ORDER BY UPPER(NUMERO)"),
           "TfrmCadastroTouros", 1);
    m_comandoPartidas = S("SELECT CDPARTIDASEMEN, NOME FROM PARTIDASEMEN WHERE CDANIMAL = %1 ORDER BY UPPER(NOME)");
    pessoa(6, framePartidaIATF, "framePartidaIATF", RetornaMensagem(S("Partida")), m_comandoPartidas.arg(0),
           "TfrmCadastroPartidaSemen", 2);
    pessoa(6, frameInseminadorIATF, "frameInseminadorIATF", RetornaMensagem(S("Inseminador")), ComandoPessoas(4),
           "TfrmCadastroPessoa", 3);
    pessoa(6, frameTecnicoIATF, "frameTecnicoIATF", RetornaMensagem(S("Técnico")), ComandoPessoas(5),
           "TfrmCadastroPessoa", 4);
    edtHoraIATF = Edit(grupos[6], "edtHoraIATF", 60);
    edtHoraIATF->setInputMask(S("99:99;_"));
    frameDataLibTouroIATF = FrameData(grupos[6], "frameDataLibTouroIATF", RetornaMensagem(S("Liberação touro")));
    chkSupVitaminico = new QCheckBox(S("Sup. vit."), grupos[6]);
    chkSupVitaminico->setObjectName(QStringLiteral("chkSupVitaminico"));
    chkSupP4 = new QCheckBox(S("Sup. P4"), grupos[6]);
    chkSupP4->setObjectName(QStringLiteral("chkSupP4"));
    corpos[6]->addWidget(new QLabel(RetornaMensagem(S("Hora")), grupos[6]), 5, 0);
    corpos[6]->addWidget(edtHoraIATF, 5, 1);
    corpos[6]->addWidget(chkSupVitaminico, 5, 2);
    corpos[6]->addWidget(chkSupP4, 5, 3);
    corpos[6]->addWidget(frameDataLibTouroIATF, 6, 0, 1, 4);
    {
        auto* linha = new QHBoxLayout;
        const auto marca = [&](QCheckBox*& c, const char* nome, const char* texto) {
            c = new QCheckBox(S(texto), grupos[6]);
            c->setObjectName(QLatin1String(nome));
            linha->addWidget(c);
        };
        marca(checkDescongeladorIATF, "checkDescongeladorIATF", "Descong.");
        marca(checkVacinaIATF, "checkVacinaIATF", "Vac. repr.");
        marca(checkSuplementoIATF, "checkSuplementoIATF", "Sup. gord.");
        marca(chkCio36, "chkCio36", "Cio 36h");
        marca(chkCio48, "chkCio48", "Cio 48h");
        marca(chkGnRH, "chkGnRH", "GnRH");
        linha->addStretch();
        corpos[6]->addLayout(linha, 7, 0, 1, 6);
    }
    pessoa(7, frameModeloImplantePrecoce, "frameModeloImplantePrecoce", RetornaMensagem(S("Modelo")),
           S("SELECT CDMODELO, NOME FROM MODELO ORDER BY NOME"), "TfrmModeloManejo", 1);
    frameModeloImplantePrecoce->PreencheParametrosObrigatorios(S("CDMODELO"), S("NOME"), S("TfrmModeloManejo"));
    frameModeloImplantePrecoce->setProperty("campoChave", S("CDMODELO"));
    pessoa(7, FrameResponsavelImplantePrecoce, "FrameResponsavelImplantePrecoce", RetornaMensagem(S("Responsável")),
           ComandoPessoas(2), "TfrmCadastroPessoa", 3);
    cbbUsoImplanteImplantePrecoce = new QComboBox(grupos[7]);
    cbbUsoImplanteImplantePrecoce->setObjectName(QStringLiteral("cbbUsoImplanteImplantePrecoce"));
    for (const char* uso : {"Monodose", "1", "2", "3", "4", "5", "ND"})
        PreencheComboLista(*cbbUsoImplanteImplantePrecoce, {S(uso), S(uso)});
    cbbUsoImplanteImplantePrecoce->setCurrentIndex(-1);
    corpos[7]->addWidget(new QLabel(RetornaMensagem(S("Uso")), grupos[7]), 4, 0);
    corpos[7]->addWidget(cbbUsoImplanteImplantePrecoce, 4, 1);
    edtDiasRessicronizacaoPrecoce = Edit(grupos[7], "edtDiasRessicronizacaoPrecoce", 50);
    corpos[7]->addWidget(new QLabel(RetornaMensagem(S("Dias após o implante")), grupos[7]), 2, 0);
    corpos[7]->addWidget(edtDiasRessicronizacaoPrecoce, 2, 1);
    expDLA->Corpo()->addLayout(etapas);

    // The cow entry line and the cow grid of the phase.
    expInclusao = new TSecaoExpansivel(QStringLiteral("expInclusao"),
                                       RetornaMensagem(S("Inclusão individual de matrizes (F11)")), conteudo);
    secoes->addWidget(expInclusao);
    fraInclusaoMatriz = new TfraInclusaoMatriz(expInclusao->AreaCorpo());
    fraInclusaoMatriz->Ocupado = [this] { return m_trabalhos > 0; };
    expInclusao->Corpo()->addWidget(fraInclusaoMatriz);
    expDados = new TSecaoExpansivel(QStringLiteral("expDados"), RetornaMensagem(S("Dados")), conteudo);
    lblGradeVazia = new QLabel(expDados->AreaCorpo());
    lblGradeVazia->setObjectName(QStringLiteral("lblGradeVazia"));
    lblGradeVazia->setMinimumHeight(60);
    expDados->Corpo()->addWidget(lblGradeVazia);
    secoes->addWidget(expDados);
    secoes->addStretch();

    auto* barra = new QHBoxLayout;
    btnVoltar = new QPushButton(RetornaMensagem(S("Voltar")), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnGravar = new QPushButton(RetornaMensagem(S("Gravar")), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnGravar->setAutoDefault(false);
    btnVoltar->setAutoDefault(false);
    btnConfig = new QPushButton(RetornaMensagem(S("Config.")), this);
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    btnConfig->setAutoDefault(false);
    barra->addWidget(btnVoltar);
    barra->addWidget(btnConfig);
    barra->addStretch();
    barra->addWidget(btnGravar);
    coluna->addLayout(barra);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::close);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmCadastroLoteComSemIATF::btnGravarClick);
    connect(btnConfig, &QPushButton::clicked, this, &TfrmCadastroLoteComSemIATF::btnConfigClick);

    // Dates: the implant and insemination dates drive the others; the middle dates only
    // recount their own day counts.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i) {
        const M etapa = M(i);
        connect(framesData[size_t(i)]->edtData, &QLineEdit::editingFinished, this, [this, etapa] {
            if (etapa == M::tmImplante || etapa == M::tmIatf)
                ValidaDataProtocolo(etapa);
            else if (etapa != M::tmImplantePrecoce)
                ValidaDataEtapa(etapa);
        });
    }
    connect(edtDiasRessicronizacaoPrecoce, &QLineEdit::editingFinished, this,
            [this] { RecalculaDatasProtocolo(M::tmImplante); });
    connect(frameModeloDG->ComboEditavel, &QComboBox::currentIndexChanged, this, [this] {
        if (!property("carregando").toBool())
            AplicaModeloManejo();
    });
    connect(frameReprodutorIATF->ComboEditavel, &QComboBox::currentIndexChanged, this, [this] {
        if (!property("carregando").toBool())
            CarregaPartidas();
    });
    // "+" of the registers: the bull's register opens for bulls, the semen batch's knows the
    // bull; a person added appears in every person list of the header.
    disconnect(frameReprodutorIATF->btnIncluirCombo, nullptr, frameReprodutorIATF, nullptr);
    connect(frameReprodutorIATF->btnIncluirCombo, &QToolButton::clicked, this, [this] {
        struct Modo {
            Modo() { TipoCadastroAnimal = 2; }
            ~Modo() { TipoCadastroAnimal = -1; }
        } modo;
        const bool naLinha = !expDLA->Aberta() && expInclusao->Aberta();
        const bool incluiu = !frameReprodutorIATF->Incluir().ChaveValor.Chave.isEmpty();
        if (incluiu)
            AtualizaReprodutoresDoLote();
        if (GradeLoteAnimal)
            GradeLoteAnimal->AtualizaReprodutoresGrid();
        if (naLinha && fraInclusaoMatriz->cbReprodutorInclusao->isEnabled())
            fraInclusaoMatriz->cbReprodutorInclusao->setFocus();
    });
    disconnect(framePartidaIATF->btnIncluirCombo, nullptr, framePartidaIATF, nullptr);
    connect(framePartidaIATF->btnIncluirCombo, &QToolButton::clicked, this, [this] {
        IncluiPartidaSemen();
        if (GradeLoteAnimal)
            GradeLoteAnimal->AtualizaPartidasNoGrid();
    });
    const std::array<TFrameComboboxPopup*, 5> pessoas{FrameResponsavelImplante, frameResponsavelRetirada,
                                                       frameInseminadorIATF, frameTecnicoIATF,
                                                       FrameResponsavelImplantePrecoce};
    for (TFrameComboboxPopup* origem : pessoas)
        connect(origem->btnIncluirCombo, &QToolButton::clicked, this, [this, origem, pessoas] {
            for (TFrameComboboxPopup* outro : pessoas) {
                if (outro == origem)
                    continue;
                const QString chave = RetornaChaveCombo(*outro->ComboEditavel);
                RecarregaCombo(outro);
                SelecionaChaveCombo(*outro->ComboEditavel, chave);
            }
            if (GradeLoteAnimal)
                GradeLoteAnimal->AtualizaPessoasGrid();
            // The entry line's inseminator and technician lists too.
            fraInclusaoMatriz->AtualizaPessoasInclusao();
            QComboBox* inseminador = fraInclusaoMatriz->cbInseminadorInclusao;
            if (origem == frameInseminadorIATF && !expDLA->Aberta() && expInclusao->Aberta() && inseminador->isEnabled())
                inseminador->setFocus();
        });
    // A composition added appears in the entry line's list as well.
    connect(frameComposicaoDLA->btnIncluirCombo, &QToolButton::clicked, this,
            [this] { fraInclusaoMatriz->AtualizaComposicoesInclusao(); });
    connect(edtSigla, &QLineEdit::textEdited, this, [this] { MontaNomeLote(); });
    connect(framesData[size_t(M::tmImplante)]->edtData, &QLineEdit::editingFinished, this, [this] { MontaNomeLote(); });
    // Any change of the header's fields after the phase had cows.
    for (QLineEdit* e : dla->findChildren<QLineEdit*>())
        if (e->isEnabled())
            connect(e, &QLineEdit::textEdited, this, [this] { MarcaCabecalhoAlterado(); });
    for (QComboBox* c : dla->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, [this] { MarcaCabecalhoAlterado(); });
    for (QAbstractButton* b : dla->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            connect(b, &QAbstractButton::toggled, this, [this] { MarcaCabecalhoAlterado(); });
    connect(cbCategoriaDLA, &QComboBox::currentIndexChanged, this, [this] { MontaNomeLote(); });
    connect(edtNomeLoteDLA, &QLineEdit::textEdited, this, [this] { PodeMontarDescAutomatica = false; });
}

void TfrmCadastroLoteComSemIATF::btnConfigClick()
{
    {
        std::unique_ptr<QWidget> configuracoes(CriaTelaPorNome(QStringLiteral("TfrmConfiguracoes")));
        auto* dialogo = qobject_cast<QDialog*>(configuracoes.get());
        if (!dialogo)
            return;
        PreparaFormulario(dialogo);
        dialogo->exec();
    }
    // What the settings screen saved: the day limits between the steps, and the reader's
    // port (the settings screen has given the program's port the farm's new settings).
    Limites = TLimitesDiasProtocolo::Carrega(Banco());
    if (ComPortaSerial) {
        CopiaConfiguracaoPortaSerial(ComPortaSerial);
        // A port that could not open before (no device, or another one) is tried with the
        // new settings too.
        if (!ComPortaSerial->Active())
            ComPortaSerial->Open();
    }
}

void TfrmCadastroLoteComSemIATF::AtualizaListasCabecalho()
{
    // Read again as they are, each keeping its choice: this is no change of the header.
    const bool carregando = property("carregando").toBool();
    setProperty("carregando", true);
    for (TFrameComboboxPopup* frame : {FrameResponsavelImplante, frameResponsavelRetirada, frameInseminadorIATF,
                                       frameTecnicoIATF, FrameResponsavelImplantePrecoce, frameReprodutorIATF}) {
        const QString chave = RetornaChaveCombo(*frame->ComboEditavel);
        RecarregaCombo(frame);
        SelecionaChaveCombo(*frame->ComboEditavel, chave);
    }
    const QString partida = RetornaChaveCombo(*framePartidaIATF->ComboEditavel);
    CarregaPartidas();
    SelecionaChaveCombo(*framePartidaIATF->ComboEditavel, partida);
    setProperty("carregando", carregando);
}

void TfrmCadastroLoteComSemIATF::CarregaPartidas()
{
    const int touro = Chave(frameReprodutorIATF);
    auto* lista = static_cast<TQueryDataSet*>(framePartidaIATF->ConjuntoCombo());
    lista->DefineComandoTexto(m_comandoPartidas.arg(touro));
    RecarregaCombo(framePartidaIATF);
}

void TfrmCadastroLoteComSemIATF::AtualizaReprodutoresDoLote()
{
    // The header's bull list keeps its bull (and his batches), the entry line's its own.
    const QString touro = RetornaChaveCombo(*frameReprodutorIATF->ComboEditavel);
    const QString partida = RetornaChaveCombo(*framePartidaIATF->ComboEditavel);
    {
        const QSignalBlocker bloqueio(frameReprodutorIATF->ComboEditavel);
        RecarregaCombo(frameReprodutorIATF);
        SelecionaChaveCombo(*frameReprodutorIATF->ComboEditavel, touro);
    }
    if (Chave(frameReprodutorIATF) > 0) {
        CarregaPartidas();
        SelecionaChaveCombo(*framePartidaIATF->ComboEditavel, partida);
    }
    fraInclusaoMatriz->AtualizaReprodutoresInclusao();
}

void TfrmCadastroLoteComSemIATF::IncluiPartidaSemen()
{
    // For the entry line's bull while the line is open and the batch section closed, else
    // for the header's.
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    const bool naLinha = !expDLA->Aberta() && expInclusao->Aberta();
    const int touroLinha = Chave(l.cbReprodutorInclusao);
    const int touroCabecalho = Chave(frameReprodutorIATF);
    const int touro = naLinha ? touroLinha : touroCabecalho;
    const QString partidaCabecalho = RetornaChaveCombo(*framePartidaIATF->ComboEditavel);
    QStringList parametros{S("REPRODUTOR")};
    if (touro > 0)
        parametros.append(S("REPRODUTOR=") + QString::number(touro));
    const QString nova = framePartidaIATF->Incluir(&parametros).ChaveValor.Chave;
    if (!nova.isEmpty()) {
        // The bull the batch was registered for (the register may have changed it).
        QSqlQuery q = Banco().Consulta(S("SELECT CDANIMAL FROM PARTIDASEMEN WHERE CDPARTIDASEMEN = :P"),
                                       {{S("P"), nova.toInt()}});
        const int touroNova = q.next() ? q.value(0).toInt() : 0;
        // The header lists its own bull's batches only.
        if (touroCabecalho <= 0) {
            framePartidaIATF->ComboEditavel->clear();
        } else {
            CarregaPartidas();
            SelecionaChaveCombo(*framePartidaIATF->ComboEditavel,
                                touroNova == touroCabecalho ? nova : partidaCabecalho);
        }
        if (touroLinha <= 0) {
            l.cbPartidaInclusao->clear();
        } else if (touroNova == touroLinha) {
            l.CarregaPartidasInclusao();
            SelecionaChaveCombo(*l.cbPartidaInclusao, nova);
        }
    }
    if (naLinha && l.cbPartidaInclusao->isEnabled())
        l.cbPartidaInclusao->setFocus();
}

TPopupLoteComSemIATFRetorno TfrmCadastroLoteComSemIATF::AbrePopup(const TPopupLoteComSemIATFParametros& parametros)
{
    Prepara(parametros);
    exec();
    return {};
}

void TfrmCadastroLoteComSemIATF::Prepara(const TPopupLoteComSemIATFParametros& parametros)
{
    Parametros = parametros;
    Conexao& c = Banco();
    Estado = {};
    Estado.NovoLote = parametros.Novo;
    Limites = TLimitesDiasProtocolo::Carrega(c);
    StatusBar1->ConfiguraStatusBar(windowTitle());

    setProperty("carregando", true);
    PreencheComboSQL(*cbEstacaoDG, c, S("SELECT CDESTACAO, NOME FROM ESTACAO ORDER BY UPPER(NOME)"), S("CDESTACAO"),
                     S("NOME"));
    cbFomentoDG->clear();
    PreencheComboSQL(*cbFomentoDG, c, S("SELECT CDFOMENTO, NOME FROM FOMENTO ORDER BY UPPER(NOME)"), S("CDFOMENTO"),
                     S("NOME"));
    CarregaMapasDescricao();
    PreencheComboSQL(*cbCategoriaDLA, c,
                     S("SELECT CDTIPOANIMAL, NOMEEXPLICACAO FROM TIPOANIMAL WHERE CDTIPOANIMAL <> 6 ORDER BY 2"),
                     S("CDTIPOANIMAL"), S("NOMEEXPLICACAO"));
    PreencheComboSQL(*cbSituacaoDLA, c, S("SELECT CDSITUACAOANIMAL, NOMEEXPLICACAO FROM SITUACAOANIMAL ORDER BY 2"),
                     S("CDSITUACAOANIMAL"), S("NOMEEXPLICACAO"));
    for (QComboBox* p : {cbProdutoImplante, cbEstrogenioImplante, cbProdutoLuteolise1, cbProdutoLuteolise2,
                         cbProdutoEstimuloDes, cbProdutoEstimuloOvu}) {
        p->clear();
        PreencheComboSQL(*p, c, p->property("comando").toString(), S("CDPRODUTO"), S("NOMEEXPLICACAO"));
    }
    for (TFrameComboboxPopup* f : {frameSetorDG, frameModeloDG, frameComposicaoDLA, FrameResponsavelImplante,
                                   frameResponsavelRetirada, frameReprodutorIATF, frameInseminadorIATF, frameTecnicoIATF,
                                   frameModeloImplantePrecoce, FrameResponsavelImplantePrecoce})
        RecarregaCombo(f);

    cdsLote = std::make_unique<TQueryDataSet>(&c, S("SELECT * FROM LOTE WHERE CDLOTE = :CDLOTE"));
    cdsLoteItem = std::make_unique<TQueryDataSet>(&c, S("SELECT * FROM LOTEITEM WHERE CDLOTEITEM = :CDLOTEITEM"));
    const int chaveLote = parametros.Novo ? -1 : parametros.Cdlote;
    cdsLote->DefineParametro(S("CDLOTE"), chaveLote);
    cdsLote->Abre();
    int chaveFase = parametros.Edicao || (parametros.InclusaoLoteItem && parametros.Cdloteitem > 0) ? parametros.Cdloteitem : -1;
    cdsLoteItem->DefineParametro(S("CDLOTEITEM"), chaveFase);
    cdsLoteItem->Abre();

    if (parametros.Novo) {
        cdsLote->Adiciona();
        cdsLote->CampoPorNome(S("CDLOTE")).DefineValor(RetornaProximoCodigo(c, S("GEN_LOTE")));
        cdsLote->CampoPorNome(S("CDFAZENDA")).DefineValor(CodigoFazendaAtiva());
        QSqlQuery q = c.Consulta(S("SELECT FIRST 1 CDESTACAOPADRAO FROM PARAMETRO ORDER BY CDPARAMETRO"));
        if (q.next() && q.value(0).toInt() > 0)
            cdsLote->CampoPorNome(S("CDESTACAO")).DefineValor(q.value(0).toInt());
        cdsLote->Posta();
        PodeMontarDescAutomatica = true;
    }
    if (cdsLoteItem->Vazio()) {
        cdsLoteItem->Adiciona();
        Campo& chave = cdsLoteItem->CampoPorNome(S("CDLOTEITEM"));
        chave.DefineValor(RetornaProximoCodigo(c, S("GEN_LOTEITEM")));
        cdsLoteItem->CampoPorNome(S("CDLOTE")).DefineValor(cdsLote->CampoPorNome(S("CDLOTE")).Valor());
        cdsLoteItem->CampoPorNome(S("ORDEM")).DefineValor(parametros.Novo ? 1 : std::max(1, parametros.Ordem));
        cdsLoteItem->CampoPorNome(S("USOIMPLANTE")).DefineValor(S("1"));
        cdsLoteItem->CampoPorNome(S("STATUSIMPLANTERETIRADA")).DefineValor(S("RN"));
        for (const char* flag : {"CIO36H", "CIO48H", "SUPLEMENTOVITAMINICO", "SUPLEMENTOP4", "DESCONGELADORIATF",
                                 "VACINAREPRODUTIVAIATF", "SUPLEMENTOGORDURAIATF", "USOUGNRH"})
            cdsLoteItem->CampoPorNome(QLatin1String(flag)).DefineValor(0);
        if (parametros.InclusaoLoteItem) {
            // The next phase takes the cow defaults of the previous one and carries its empty cows over.
            QSqlQuery q = c.Consulta(S("SELECT FIRST 1 * FROM LOTEITEM WHERE CDLOTE = :L AND ORDEM = :O "
                                       "ORDER BY DTIATF DESC"),
                                     {{S("L"), parametros.Cdlote}, {S("O"), parametros.Ordem - 1}});
            if (q.next()) {
                for (const char* coluna : {"CDCOMPOSICAORACIAL", "DTNASCIMENTO", "TIPONASCIMENTO", "CDTIPOANIMAL",
                                           "CDSITUACAOANIMAL", "DTULTIMOPARTO", "CICLICIDADE"})
                    cdsLoteItem->CampoPorNome(QLatin1String(coluna)).DefineValor(q.value(QLatin1String(coluna)));
                Estado.CdLoteItemAnterior = q.value(S("CDLOTEITEM")).toInt();
                QSqlQuery vacas = c.Consulta(GravacaoLote::ComandoAnimaisUltimaIATF(),
                                             {{S("ULTIMOLOTEITEM"), Estado.CdLoteItemAnterior}});
                Estado.BoExisteAnimalDoLoteAnterior = vacas.next();
            }
            boCalculaDatasConformeModelo = true;
        }
        cdsLoteItem->Posta();
    }
    m_modeloGravado = cdsLoteItem->CampoPorNome(S("CDMODELO")).ComoInteiro();
    CarregaControles();
    AtualizaPaineisCombos();
    setProperty("carregando", false);
    if (parametros.InclusaoLoteItem && Chave(frameModeloDG) > 0)
        AplicaModeloManejo();
    RecalculaDatasProtocolo(M::tmImplante);
    boCalculaDatasConformeModelo = parametros.InclusaoLoteItem;

    lblGradeVazia->setText(RetornaMensagem(S("Nenhuma matriz informada nesta fase.")));
    if (parametros.InclusaoLoteItem && Estado.BoExisteAnimalDoLoteAnterior)
        QTimer::singleShot(0, this, &TfrmCadastroLoteComSemIATF::IniciaReplicacaoFaseAnterior);
    CriaGradeLoteAnimal();
    // The entry line starts from the header: its lists, the predominant composition,
    // category and situation, the rectal temperature, the remembered tag switch, and the
    // steps ticked from the phase's dates.
    {
        TfraInclusaoMatriz& l = *fraInclusaoMatriz;
        CopiaSelecao(frameComposicaoDLA->ComboEditavel, l.cbComposicaoInclusao);
        CopiaSelecao(cbCategoriaDLA, l.cbCategoriaInclusao);
        CopiaSelecao(cbSituacaoDLA, l.cbSituacaoInclusao);
        l.edtTemperaturaInclusao->setText(TextoNumero(cdsLoteItem->CampoPorNome(S("TEMPERATURARETALIATF")).Valor()));
    }
    CarregaPadraoIdEletronica();
    fraInclusaoMatriz->HabilitaCamposIATFInclusao();
    fraInclusaoMatriz->HabilitaImplantePrecoceInclusao();
    MarcaEtapasInclusao();
    if (parametros.Edicao)
        HabilitaGruposPelasLinhas();
    if (parametros.Novo)
        AjustaSecoes(expDG, nullptr, cbEstacaoDG);
    else if (parametros.Edicao)
        AjustaSecoes(expInclusao, expDados, nullptr);
    else
        AjustaSecoes(expDLA, expDados, edtQtdeAnimaisDLA);
}

void TfrmCadastroLoteComSemIATF::CriaGradeLoteAnimal()
{
    // The grid works on the phase as the header shows it, saved or not: its dates, its batch
    // and season. A cell save first saves the header when it holds changes.
    auto fase = [this] {
        TMotorGradeLoteAnimal::TFase f;
        f.CdLote = cdsLote->CampoPorNome(S("CDLOTE")).ComoInteiro();
        f.CdLoteItem = cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
        f.Ordem = cdsLoteItem->CampoPorNome(S("ORDEM")).ComoInteiro();
        const TCabecalhoLote cabecalho = LeCabecalho();
        f.CdEstacao = cabecalho.CdEstacao;
        for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
            f.Datas[i] = FormatoBR::LeData(cabecalho.Datas.Texto[std::size_t(i)]).value_or(QDate());
        return f;
    };
    delete GradeLoteAnimal;
    GradeLoteAnimal = new TGradeLoteAnimal(Banco(), fase(), expDados->AreaCorpo());
    GradeLoteAnimal->setMinimumHeight(320);
    expDados->Corpo()->addWidget(GradeLoteAnimal);
    lblGradeVazia->setVisible(false);

    TMotorGradeLoteAnimal& motor = GradeLoteAnimal->Motor();
    motor.AntesDeGravar = [this, fase] {
        TMotorGradeLoteAnimal& m = GradeLoteAnimal->Motor();
        m.DefineFase(fase());
        m.BoExisteAnimalDoLoteAnterior = Estado.BoExisteAnimalDoLoteAnterior;
    };
    motor.LoteEmEdicao = [this] {
        EscreveNoRegistro();
        return cdsLote->AlteracoesPendentes() || cdsLoteItem->AlteracoesPendentes() || Estado.BoExisteAnimalDoLoteAnterior;
    };
    motor.ProcedimentoGravacao = [this] { return GravaLote(false, false); };
    motor.CamposPadroes = [this](bool, TTipoManejoSet manejos, int) {
        return CamposPadroesLote::RetornaCamposPadroes(ValoresPadroesCabecalho(), manejos);
    };
    motor.HabilitaModeloManejo = [this](bool habilita) { frameModeloDG->setEnabled(habilita); };

    // The inclusion line writes its cows through the same engine, with the header's defaults
    // of the steps ticked for each cow.
    delete InclusaoIndividual;
    InclusaoIndividual = new TInclusaoIndividual(*fraInclusaoMatriz, motor, this);
    InclusaoIndividual->ValoresCabecalho = [this] { return ValoresPadroesCabecalho(); };
    InclusaoIndividual->ValidaCabecalho = [this] { return ValidaCabecalhoLote(); };
    InclusaoIndividual->ValidaCamposObrigatorios = [this](int grupo) {
        // The catalogue lists the line's fields under the editor's name, as fields of its own.
        if (grupo == 8) {
            ValidaCampoObrigatorioInclusao->SetNomeForm(objectName());
            return ValidaCampoObrigatorioInclusao->Validar(grupo);
        }
        return TValidaCampoObrigatorio(this).Validar(grupo);
    };
    InclusaoIndividual->CampoObrigatorio = [this](const QString& campo, int grupo) {
        return TValidaCampoObrigatorio(this).CampoObrigatorio(campo, grupo);
    };
    InclusaoIndividual->AvisaCabecalhoAlterado = [this] { AvisaCabecalhoAlterado(); };
    InclusaoIndividual->QtdeReferencia = [this] { return edtQtdeAnimaisDLA->text().trimmed().toInt(); };
    InclusaoIndividual->AumentaQtdeReferencia = [this] {
        // Set as the program's own change: the quantity's blank-row job follows typing only.
        // Rolled back (this save or the cow's), the quantity shows what is stored again.
        const QString antes = edtQtdeAnimaisDLA->text();
        Banco().AoTerminarTransacao([this, antes](bool confirmada) {
            if (!confirmada)
                edtQtdeAnimaisDLA->setText(antes);
        });
        const int quantidade = antes.trimmed().toInt() + 1;
        edtQtdeAnimaisDLA->setText(QString::number(quantidade));
        if (Estado.AguardandoConfirmacao && Banco().EmTransacao()) {
            // The header was written already in this transaction (the cow's row save wrote
            // its pending changes first): the batch save would take it as done, so the raised
            // quantity is written on its own, and the phase record follows it at the commit.
            EscreveNoRegistro();
            Banco().Executa(S("UPDATE LOTEITEM SET QTDEANIMAIS = :Q WHERE CDLOTEITEM = :F"),
                            {{S("Q"), quantidade}, {S("F"), CdLoteItemAtual()}});
            return true;
        }
        return GravaLote(false, false);
    };
    InclusaoIndividual->RecarregaGrade = [this] { GradeLoteAnimal->RecarregaMantendoMarcas(); };
    InclusaoIndividual->AposTentativa = [this] { HabilitaGruposPelasLinhas(); };
    InclusaoIndividual->AtualizaPadraoInclusao = [this] { AtualizaPadraoInclusao(); };
    InclusaoIndividual->ValidaEtapasObrigatorias = [this](TTipoManejoSet manejos, int cdLoteAnimal) {
        return ValidaEtapasObrigatorias(manejos, true, cdLoteAnimal);
    };
    InclusaoIndividual->AbreSelecaoLote = [this](TTipoManejoSet manejos) {
        TfrmPopupSelecaoLotes popup(this);
        return popup.SelecionaLote(manejos, cdsLote->CampoPorNome(S("CDESTACAO")).ComoInteiro(),
                                   cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro(),
                                   cdsLote->CampoPorNome(S("CDLOTE")).ComoInteiro());
    };
    InclusaoIndividual->AposIncluir = [this](int cdLoteAnimal) {
        GradeLoteAnimal->Modelo().Recarrega();
        GradeLoteAnimal->AtualizaTotalizadores();
        GradeLoteAnimal->PosicionaNaLinha(GradeLoteAnimal->Motor().IndiceLinhaPorChave(QString::number(cdLoteAnimal)));
    };
    GradeLoteAnimal->ResetOrdemEmSegundoPlano = [this] { IniciaResetOrdemInclusao(); };
    delete AjusteQuantidade;
    AjusteQuantidade = new TAjusteQuantidadeLinhas(Banco(), this);
    AjusteQuantidade->LeLinhas = [this] {
        QList<TrabalhosFase::TLinhaQuantidade> linhas;
        const TMotorGradeLoteAnimal& m = GradeLoteAnimal->Motor();
        for (int i = 0; i < m.TotalLinhas(); ++i)
            linhas.append({m.Linha(i).CodigoLoteAnimal.toInt(),
                           !m.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal).trimmed().isEmpty()});
        return linhas;
    };
    AjusteQuantidade->AcrescentaEmBranco = [this](int quantidade) {
        for (int i = 0; i < quantidade; ++i)
            GradeLoteAnimal->Motor().AcrescentarLinhaEmBranco();
        GradeLoteAnimal->Modelo().Recarrega();
        GradeLoteAnimal->AtualizaTotalizadores();
    };
    AjusteQuantidade->RemoveLinhas = [this](const QList<int>& chaves) {
        // Stored ones were deleted by the job: here they only leave the grid.
        QStringList temporarias, gravadas;
        for (int chave : chaves)
            (chave > 0 ? gravadas : temporarias) << QString::number(chave);
        TMotorGradeLoteAnimal& m = GradeLoteAnimal->Motor();
        m.ExcluiLinhasGrid(temporarias + gravadas);
        GradeLoteAnimal->Modelo().Recarrega();
        GradeLoteAnimal->AtualizaTotalizadores();
    };
    AjusteQuantidade->FaltamLinhasEmBranco = [] {
        ExibeMensagem(S("A quantidade de linhas para excluir é maior que a quantidade de linhas em branco."));
    };
    AjusteQuantidade->AoIniciarTrabalho = [this] { IniciaTrabalho(); };
    AjusteQuantidade->AoTerminarTrabalho = [this] { TerminaTrabalho(); };
    AjusteQuantidade->AoFalhar = [](std::exception_ptr falha) { RelataFalha(falha); };
    fraInclusaoMatriz->DefineGrade(&motor);
    fraInclusaoMatriz->FaseAtual = fase;
    AjusteQuantidade->AoConcluir = [this] { GradeLoteAnimal->PosicionaNaLinha(GradeLoteAnimal->Modelo().IndiceLinha(0)); };
    fraInclusaoMatriz->DefineEstacao(LeCabecalho().CdEstacao);
    fraInclusaoMatriz->DefineIndDesconsiderar(LinhaInclusao::IndDesconsiderar(Banco()));
    fraInclusaoMatriz->CarregaListas();
    motor.MetodoValidaProdutos = [this](TEnumTipoManejo etapa, const QString& produto, const QString& dose,
                                        const QString& labelDose, const QString& labelCombo, const QString& titulo) {
        const TCabecalhoLote cabecalho = LeCabecalho();
        // The implant has no dose field of its own; the other four doses follow the catalogue.
        const bool doseObrigatoria = etapa >= M::tmLuteolise1 && etapa <= M::tmEOV
                                     && cabecalho.DoseObrigatoria[size_t(int(etapa) - int(M::tmLuteolise1))];
        return ValidacaoCabecalhoLote::ValidaProdutoDoseLote(etapa, cabecalho.Datas[etapa], produto.toInt(), dose,
                                                             doseObrigatoria, labelDose, labelCombo, titulo, cabecalho);
    };
    // What the field catalogue makes mandatory for a cow row: the header data of the steps
    // chosen for a new cow, the cow's own and the insemination's cells as groups, and the
    // cells whose header field is mandatory (those are kept as the header gives them).
    motor.ValidaEtapasObrigatorias = [this](TTipoManejoSet manejos, bool inclusaoIndividual, int cdLoteAnimal) {
        return ValidaEtapasObrigatorias(manejos, inclusaoIndividual, cdLoteAnimal);
    };
    {
        const TMapaCamposObrigatoriosPorFase mapa = CriaMapaCamposObrigatoriosPorFase();
        motor.CamposObrigatoriosPorFase.clear();
        for (M manejo : {M::tmNenhum, M::tmIatf}) {
            QStringList campos;
            for (const auto& [coluna, titulo] : mapa.value(manejo).Obrigatorios)
                campos << coluna + QLatin1Char('=') + titulo;
            motor.CamposObrigatoriosPorFase.insert(manejo, campos);
        }
    }
    motor.CamposCabecalhoObrigatorios = RelacaoCabecalhoItem();
    ConectaAcoesGrade();
}

QHash<QString, QString> TfrmCadastroLoteComSemIATF::ValoresPadroesCabecalho() const
{
    QHash<QString, QString> v;
    const auto chave = [](int k) { return k > 0 ? QString::number(k) : QString(); };
    const auto hora = [](const QLineEdit* e) {
        const QString t = e->text().trimmed();
        return t.contains(QLatin1Char('_')) || t == S(":") ? QString() : t;
    };
    const auto fase = [this](const char* coluna) {
        const Campo* campo = cdsLoteItem->ProcuraCampo(QLatin1String(coluna));
        return campo && !campo->Valor().isNull() ? campo->Valor().toString() : QString();
    };
    v.insert(S("CDREPRODUTOR"), chave(Chave(frameReprodutorIATF)));
    v.insert(S("CDPARTIDASEMEN"), chave(Chave(framePartidaIATF)));
    v.insert(S("CDTECNICO"), chave(Chave(frameTecnicoIATF)));
    v.insert(S("CDINSEMINADOR"), chave(Chave(frameInseminadorIATF)));
    const auto tick = [](const QCheckBox* c) { return c->isChecked() ? S("1") : S("0"); };
    v.insert(S("DESCONGELADORIATF"), tick(checkDescongeladorIATF));
    v.insert(S("SUPLEMENTOGORDURAIATF"), tick(checkSuplementoIATF));
    v.insert(S("VACINAREPRODUTIVAIATF"), tick(checkVacinaIATF));
    v.insert(S("CIO36H"), tick(chkCio36));
    v.insert(S("CIO48H"), tick(chkCio48));
    v.insert(S("USOUGNRH"), tick(chkGnRH));
    // The header shows no rectal temperature: the phase's own.
    v.insert(S("TEMPERATURARETALIATF"), fase("TEMPERATURARETALIATF"));
    v.insert(S("SUPLEMENTOVITAMINICO"), chkSupVitaminico->isChecked() ? S("1") : S("0"));
    v.insert(S("SUPLEMENTOP4"), chkSupP4->isChecked() ? S("1") : S("0"));
    v.insert(S("CDCOMPOSICAORACIAL"), chave(Chave(frameComposicaoDLA)));
    v.insert(S("CDSITUACAOANIMAL"), chave(Chave(cbSituacaoDLA)));
    v.insert(S("CDTIPOANIMAL"), chave(Chave(cbCategoriaDLA)));
    v.insert(S("DTULTIMOPARTO"), frameUltimoPartoDLA->edtData->text().trimmed());
    v.insert(S("STATUSIMPLANTERETIRADA"), fase("STATUSIMPLANTERETIRADA"));
    v.insert(S("VACAREFUGO"), S("0"));
    v.insert(S("TIPONASCIMENTO"), rbInformadoDLA->isChecked() ? S("I") : S("E"));
    v.insert(S("DTNASCIMENTO"), frameNascimentoDLA->edtData->text().trimmed());
    v.insert(S("CICLICIDADE"), cbbCiclicidade->currentIndex() >= 0 ? RetornaChaveCombo(*cbbCiclicidade) : QString());
    v.insert(S("CDPRODUTOIMPLANTE"), chave(Chave(cbProdutoImplante)));
    v.insert(S("HRIMPLANTE"), hora(edtHoraImplante));
    v.insert(S("RESPONSAVELIMPLANTE"), chave(Chave(FrameResponsavelImplante)));
    v.insert(S("USOIMPLANTE"), fase("USOIMPLANTE"));
    v.insert(S("CDESTROGENIOIMPLANTE"), chave(Chave(cbEstrogenioImplante)));
    v.insert(S("DOSEESTROGENIO"), edtDoseEstrogenio->text());
    v.insert(S("CDPRODUTOLUTEOLISE1"), chave(Chave(cbProdutoLuteolise1)));
    v.insert(S("DOSELUTEOLISE1"), edtDoseLuteolise1->text());
    v.insert(S("CDPRODUTOLUTEOLISE2"), chave(Chave(cbProdutoLuteolise2)));
    v.insert(S("DOSELUTEOLISE2"), edtDoseLuteolise2->text());
    v.insert(S("CDPRODUTOESTIMULOOVULATORIO"), chave(Chave(cbProdutoEstimuloOvu)));
    v.insert(S("DOSEESTIMULOOVULATORIO"), edtDoseEstimuloOvu->text());
    v.insert(S("CDPRODUTOESTIMULODES"), chave(Chave(cbProdutoEstimuloDes)));
    v.insert(S("DOSEESTIMULODESENVOLVIMENTO"), edtDoseEstimuloDes->text());
    v.insert(S("ECGESTIMULODESENVOLVIMENTO"), checkECGEstimuloDes->isChecked() ? S("1") : S("0"));
    v.insert(S("RBESTIMULODESENVOLVIMENTO"), checkRBEstimuloDes->isChecked() ? S("1") : S("0"));
    v.insert(S("HRRETIRADA"), hora(edtHoraRetirada));
    v.insert(S("RESPONSAVELRETIRADA"), chave(Chave(frameResponsavelRetirada)));
    // Read by the entry line only: a row typed in the grid takes no insemination hour.
    v.insert(S("HRIATF"), hora(edtHoraIATF));
    // The score and the observation of a new row come from the entry line.
    v.insert(S("ESCORE"), fraInclusaoMatriz->edtEscoreInclusao->text().trimmed());
    v.insert(S("OBSERVACAO"), fraInclusaoMatriz->edtObservacaoInclusao->text().trimmed());
    v.insert(S("DTIMPLANTEPRECOCE"), framesData[std::size_t(M::tmImplantePrecoce)]->edtData->text().trimmed());
    v.insert(S("USOIMPLANTEPRECOCE"),
             cbbUsoImplanteImplantePrecoce->currentIndex() >= 0 ? cbbUsoImplanteImplantePrecoce->currentText().trimmed() : QString());
    return v;
}

void TfrmCadastroLoteComSemIATF::CarregaControles()
{
    const auto lote = [this](const char* c) { return cdsLote->CampoPorNome(QLatin1String(c)).Valor(); };
    const auto fase = [this](const char* c) { return cdsLoteItem->CampoPorNome(QLatin1String(c)).Valor(); };
    Seleciona(cbEstacaoDG, lote("CDESTACAO"));
    Seleciona(frameSetorDG->ComboEditavel, lote("CDSETOR"));
    Seleciona(cbFomentoDG, lote("CDFOMENTO"));
    edtNomeLoteDLA->setText(lote("NOME").toString());
    edtSigla->setText(lote("SIGLA").toString());
    if (cdsLote->ProcuraCampo(S("OBSERVACAO")))
        edtObservacaoLoteDLA->setText(lote("OBSERVACAO").toString());
    Seleciona(frameModeloDG->ComboEditavel, fase("CDMODELO"));
    edtQtdeAnimaisDLA->setText(fase("QTDEANIMAIS").isNull() ? QString() : fase("QTDEANIMAIS").toString());
    Seleciona(frameComposicaoDLA->ComboEditavel, fase("CDCOMPOSICAORACIAL"));
    Seleciona(cbCategoriaDLA, fase("CDTIPOANIMAL"));
    Seleciona(cbSituacaoDLA, fase("CDSITUACAOANIMAL"));
    frameNascimentoDLA->edtData->setText(TextoData(fase("DTNASCIMENTO")));
    frameUltimoPartoDLA->edtData->setText(TextoData(fase("DTULTIMOPARTO")));
    const QString tipo = fase("TIPONASCIMENTO").toString().toUpper();
    rbInformadoDLA->setChecked(tipo == S("I"));
    rbEstimadoDLA->setChecked(tipo == S("E"));
    if (const QString ciclicidade = fase("CICLICIDADE").toString(); !ciclicidade.isEmpty())
        SelecionaChaveCombo(*cbbCiclicidade, ciclicidade);
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        framesData[size_t(i)]->edtData->setText(TextoData(fase(ColunasData[i])));
    frameDataLibTouroIATF->edtData->setText(TextoData(fase("DTLIBERACAOTOUROIATF")));
    edtHoraImplante->setText(fase("HRIMPLANTE").toString());
    edtHoraRetirada->setText(fase("HRRETIRADA").toString());
    edtHoraIATF->setText(fase("HRIATF").toString());
    Seleciona(cbProdutoImplante, fase("CDPRODUTOIMPLANTE"));
    Seleciona(cbEstrogenioImplante, fase("CDESTROGENIOIMPLANTE"));
    edtDoseEstrogenio->setText(TextoNumero(fase("DOSEESTROGENIO")));
    Seleciona(cbProdutoLuteolise1, fase("CDPRODUTOLUTEOLISE1"));
    edtDoseLuteolise1->setText(TextoNumero(fase("DOSELUTEOLISE1")));
    Seleciona(cbProdutoLuteolise2, fase("CDPRODUTOLUTEOLISE2"));
    edtDoseLuteolise2->setText(TextoNumero(fase("DOSELUTEOLISE2")));
    Seleciona(cbProdutoEstimuloDes, fase("CDPRODUTOESTIMULODES"));
    edtDoseEstimuloDes->setText(TextoNumero(fase("DOSEESTIMULODESENVOLVIMENTO")));
    checkRBEstimuloDes->setChecked(fase("RBESTIMULODESENVOLVIMENTO").toInt() == 1);
    checkECGEstimuloDes->setChecked(fase("ECGESTIMULODESENVOLVIMENTO").toInt() == 1);
    Seleciona(cbProdutoEstimuloOvu, fase("CDPRODUTOESTIMULOOVULATORIO"));
    edtDoseEstimuloOvu->setText(TextoNumero(fase("DOSEESTIMULOOVULATORIO")));
    const QString status = fase("STATUSIMPLANTERETIRADA").toString();
    rbNormalRetirada->setChecked(status == S("RN"));
    rbPerdaRetirada->setChecked(status == S("PA"));
    rbNaoRetirada->setChecked(status == S("NR"));
    rbDesconhecidoRetirada->setChecked(status == S("DE"));
    Seleciona(FrameResponsavelImplante->ComboEditavel, fase("CDRESPONSAVELIMPLANTE"));
    Seleciona(frameResponsavelRetirada->ComboEditavel, fase("CDRESPONSAVELRETIRADA"));
    Seleciona(frameReprodutorIATF->ComboEditavel, fase("CDREPRODUTORIATF"));
    CarregaPartidas();
    Seleciona(framePartidaIATF->ComboEditavel, fase("CDPARTIDASEMENIATF"));
    Seleciona(frameInseminadorIATF->ComboEditavel, fase("CDINSEMINADORIATF"));
    Seleciona(frameTecnicoIATF->ComboEditavel, fase("CDTECNICOIATF"));
    chkSupVitaminico->setChecked(fase("SUPLEMENTOVITAMINICO").toInt() == 1);
    chkSupP4->setChecked(fase("SUPLEMENTOP4").toInt() == 1);
    Seleciona(frameModeloImplantePrecoce->ComboEditavel, fase("CDMODELOIMPLANTEPRECOCE"));
    Seleciona(FrameResponsavelImplantePrecoce->ComboEditavel, fase("CDRESPONSAVELIMPLANTEPRECOCE"));
    cbbUsoImplanteImplantePrecoce->setCurrentIndex(-1);
    SelecionaChaveCombo(*cbbUsoImplanteImplantePrecoce, fase("USOIMPLANTEPRECOCE").toString());
    static const char* const usos[] = {"1", "2", "3", "4", "5", "ND", "Monodose"};
    const QString uso = fase("USOIMPLANTE").toString();
    for (size_t i = 0; i < rbUsoImplante.size(); ++i)
        rbUsoImplante[i]->setChecked(uso == QLatin1String(usos[i]));
    const struct {
        QCheckBox* caixa;
        const char* coluna;
    } marcas[] = {{checkNenhumEstimuloDes, "NENHUMESTIMULODESENVOLVIMENTO"}, {checkDescongeladorIATF, "DESCONGELADORIATF"},
                  {checkVacinaIATF, "VACINAREPRODUTIVAIATF"}, {checkSuplementoIATF, "SUPLEMENTOGORDURAIATF"},
                  {chkCio36, "CIO36H"}, {chkCio48, "CIO48H"}, {chkGnRH, "USOUGNRH"}};
    for (const auto& m : marcas)
        m.caixa->setChecked(fase(m.coluna).toInt() == 1);
}

TDatasProtocolo TfrmCadastroLoteComSemIATF::LeDatas() const
{
    TDatasProtocolo d;
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        d.Texto[size_t(i)] = framesData[size_t(i)]->edtData->text().trimmed();
    return d;
}

void TfrmCadastroLoteComSemIATF::EscreveDatas(const TDatasProtocolo& datas)
{
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        framesData[size_t(i)]->edtData->setText(datas.Texto[size_t(i)]);
}

TDiasEtapas TfrmCadastroLoteComSemIATF::LeDias() const
{
    TDiasEtapas d;
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        d.DiaMais[size_t(i)] = edtDiaMais[size_t(i)]->text();
        d.DiaMenos[size_t(i)] = edtDiaMenos[size_t(i)]->text();
    }
    return d;
}

void TfrmCadastroLoteComSemIATF::EscreveDias(const TDiasEtapas& dias)
{
    for (int i = 0; i < QuantidadeEtapasComDias; ++i) {
        edtDiaMais[size_t(i)]->setText(dias.DiaMais[size_t(i)]);
        edtDiaMenos[size_t(i)]->setText(dias.DiaMenos[size_t(i)]);
    }
}

QDate TfrmCadastroLoteComSemIATF::DataGravada(TEnumTipoManejo etapa) const
{
    const Campo& campo = cdsLoteItem->CampoPorNome(QLatin1String(ColunasData[int(etapa)]));
    return campo.ValorAntigo().toDate();
}

TCabecalhoLote TfrmCadastroLoteComSemIATF::LeCabecalho() const
{
    TCabecalhoLote c;
    c.CdLote = cdsLote->CampoPorNome(S("CDLOTE")).ComoInteiro();
    c.CdEstacao = Chave(cbEstacaoDG);
    c.CdSetor = Chave(frameSetorDG);
    c.Nome = edtNomeLoteDLA->text();
    c.NovoLote = Estado.NovoLote;
    c.NomeAtualizado = Estado.NomeAtualizado;
    c.QtdeAnimais = edtQtdeAnimaisDLA->text();
    c.CdComposicaoRacial = Chave(frameComposicaoDLA);
    c.TipoNascimento = rbInformadoDLA->isChecked() ? S("I") : rbEstimadoDLA->isChecked() ? S("E") : QString();
    c.CdSituacaoAnimal = Chave(cbSituacaoDLA);
    c.CdTipoAnimal = Chave(cbCategoriaDLA);
    c.DtNascimento = frameNascimentoDLA->edtData->text().trimmed();
    c.DtUltimoParto = frameUltimoPartoDLA->edtData->text().trimmed();
    c.Datas = LeDatas();
    c.DtLiberacaoTouro = frameDataLibTouroIATF->edtData->text().trimmed();
    c.Produtos = {Chave(cbProdutoImplante), Chave(cbProdutoLuteolise1), Chave(cbProdutoLuteolise2),
                  Chave(cbProdutoEstimuloDes), Chave(cbProdutoEstimuloOvu)};
    c.CdEstrogenio = Chave(cbEstrogenioImplante);
    c.Doses = {edtDoseLuteolise1->text(), edtDoseLuteolise2->text(), edtDoseEstimuloDes->text(),
               edtDoseEstimuloOvu->text()};
    c.DoseEstrogenio = edtDoseEstrogenio->text();
    c.CdModeloImplantePrecoce = Chave(frameModeloImplantePrecoce);
    {
        const TValidaCampoObrigatorio catalogo(const_cast<TfrmCadastroLoteComSemIATF*>(this));
        const char* const doses[] = {"edtDoseLuteolise1", "edtDoseLuteolise2", "edtDoseEstimuloDes", "edtDoseEstimuloOvu"};
        for (int i = 0; i < 4; ++i)
            c.DoseObrigatoria[size_t(i)] = catalogo.CampoObrigatorio(QLatin1String(doses[i]), 11 + i);
    }
    if (ConexaoFazenda) {
        QSqlQuery q = ConexaoFazenda->Consulta(
            S("SELECT FIRST 1 COALESCE(MINDIASENTRENASCIMENTOEMANEJO, 0) FROM PARAMETRO ORDER BY CDPARAMETRO"));
        c.MinDiasNascimentoEManejo = q.next() ? q.value(0).toInt() : 0;
    }
    return c;
}

void TfrmCadastroLoteComSemIATF::EscreveNoRegistro()
{
    if (!cdsLote->EmEdicao())
        cdsLote->Edita();
    const auto lote = [this](const char* c, const QVariant& v) {
        if (Campo* campo = cdsLote->ProcuraCampo(QLatin1String(c)); campo && campo->Valor() != v)
            campo->DefineValor(v);
    };
    lote("CDESTACAO", CodigoDe(Chave(cbEstacaoDG)));
    lote("CDSETOR", CodigoDe(Chave(frameSetorDG)));
    lote("CDFOMENTO", CodigoDe(Chave(cbFomentoDG)));
    lote("NOME", TextoDe(edtNomeLoteDLA->text()));
    lote("SIGLA", TextoDe(edtSigla->text()));
    lote("OBSERVACAO", TextoDe(edtObservacaoLoteDLA->text()));
    cdsLote->Posta();

    if (!cdsLoteItem->EmEdicao())
        cdsLoteItem->Edita();
    const auto fase = [this](const char* c, const QVariant& v) {
        Campo& campo = cdsLoteItem->CampoPorNome(QLatin1String(c));
        if (campo.Valor() != v)
            campo.DefineValor(v);
    };
    const auto hora = [](const QLineEdit* e) {
        const QString t = e->text();
        return t.contains(QLatin1Char('_')) || t.trimmed() == S(":") || t.trimmed().isEmpty() ? QVariant() : QVariant(t);
    };
    fase("CDMODELO", CodigoDe(Chave(frameModeloDG)));
    fase("QTDEANIMAIS", edtQtdeAnimaisDLA->text().trimmed().isEmpty() ? QVariant() : QVariant(edtQtdeAnimaisDLA->text().toInt()));
    fase("CDCOMPOSICAORACIAL", CodigoDe(Chave(frameComposicaoDLA)));
    fase("CDTIPOANIMAL", CodigoDe(Chave(cbCategoriaDLA)));
    fase("CDSITUACAOANIMAL", CodigoDe(Chave(cbSituacaoDLA)));
    fase("TIPONASCIMENTO", rbInformadoDLA->isChecked() ? QVariant(S("I")) : rbEstimadoDLA->isChecked() ? QVariant(S("E")) : QVariant());
    fase("DTNASCIMENTO", DataDe(frameNascimentoDLA->edtData->text()));
    fase("DTULTIMOPARTO", DataDe(frameUltimoPartoDLA->edtData->text()));
    fase("CICLICIDADE", cbbCiclicidade->currentIndex() >= 0 ? QVariant(RetornaChaveCombo(*cbbCiclicidade)) : QVariant());
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        fase(ColunasData[i], DataDe(framesData[size_t(i)]->edtData->text()));
    fase("DTLIBERACAOTOUROIATF", DataDe(frameDataLibTouroIATF->edtData->text()));
    fase("HRIMPLANTE", hora(edtHoraImplante));
    fase("HRRETIRADA", hora(edtHoraRetirada));
    fase("HRIATF", hora(edtHoraIATF));
    fase("CDPRODUTOIMPLANTE", CodigoDe(Chave(cbProdutoImplante)));
    fase("CDESTROGENIOIMPLANTE", CodigoDe(Chave(cbEstrogenioImplante)));
    fase("DOSEESTROGENIO", NumeroDe(edtDoseEstrogenio->text()));
    fase("CDPRODUTOLUTEOLISE1", CodigoDe(Chave(cbProdutoLuteolise1)));
    fase("DOSELUTEOLISE1", NumeroDe(edtDoseLuteolise1->text()));
    fase("CDPRODUTOLUTEOLISE2", CodigoDe(Chave(cbProdutoLuteolise2)));
    fase("DOSELUTEOLISE2", NumeroDe(edtDoseLuteolise2->text()));
    fase("CDPRODUTOESTIMULODES", CodigoDe(Chave(cbProdutoEstimuloDes)));
    fase("DOSEESTIMULODESENVOLVIMENTO", NumeroDe(edtDoseEstimuloDes->text()));
    fase("RBESTIMULODESENVOLVIMENTO", checkRBEstimuloDes->isChecked() ? 1 : 0);
    fase("ECGESTIMULODESENVOLVIMENTO", checkECGEstimuloDes->isChecked() ? 1 : 0);
    fase("CDPRODUTOESTIMULOOVULATORIO", CodigoDe(Chave(cbProdutoEstimuloOvu)));
    fase("DOSEESTIMULOOVULATORIO", NumeroDe(edtDoseEstimuloOvu->text()));
    fase("STATUSIMPLANTERETIRADA", rbNormalRetirada->isChecked()       ? QVariant(S("RN"))
                                   : rbPerdaRetirada->isChecked()      ? QVariant(S("PA"))
                                   : rbNaoRetirada->isChecked()        ? QVariant(S("NR"))
                                   : rbDesconhecidoRetirada->isChecked() ? QVariant(S("DE"))
                                                                       : QVariant());
    fase("CDRESPONSAVELIMPLANTE", CodigoDe(Chave(FrameResponsavelImplante)));
    fase("CDRESPONSAVELRETIRADA", CodigoDe(Chave(frameResponsavelRetirada)));
    fase("CDREPRODUTORIATF", CodigoDe(Chave(frameReprodutorIATF)));
    fase("CDPARTIDASEMENIATF", CodigoDe(Chave(framePartidaIATF)));
    fase("CDINSEMINADORIATF", CodigoDe(Chave(frameInseminadorIATF)));
    fase("CDTECNICOIATF", CodigoDe(Chave(frameTecnicoIATF)));
    fase("SUPLEMENTOVITAMINICO", chkSupVitaminico->isChecked() ? 1 : 0);
    fase("SUPLEMENTOP4", chkSupP4->isChecked() ? 1 : 0);
    fase("CDMODELOIMPLANTEPRECOCE", CodigoDe(Chave(frameModeloImplantePrecoce)));
    fase("CDRESPONSAVELIMPLANTEPRECOCE", CodigoDe(Chave(FrameResponsavelImplantePrecoce)));
    fase("USOIMPLANTEPRECOCE", cbbUsoImplanteImplantePrecoce->currentIndex() >= 0
                                   ? QVariant(RetornaChaveCombo(*cbbUsoImplanteImplantePrecoce)) : QVariant());
    {
        static const char* const usos[] = {"1", "2", "3", "4", "5", "ND", "Monodose"};
        QVariant uso;
        for (size_t i = 0; i < rbUsoImplante.size(); ++i)
            if (rbUsoImplante[i]->isChecked())
                uso = QString::fromLatin1(usos[i]);
        fase("USOIMPLANTE", uso);
    }
    fase("NENHUMESTIMULODESENVOLVIMENTO", checkNenhumEstimuloDes->isChecked() ? 1 : 0);
    fase("DESCONGELADORIATF", checkDescongeladorIATF->isChecked() ? 1 : 0);
    fase("VACINAREPRODUTIVAIATF", checkVacinaIATF->isChecked() ? 1 : 0);
    fase("SUPLEMENTOGORDURAIATF", checkSuplementoIATF->isChecked() ? 1 : 0);
    fase("CIO36H", chkCio36->isChecked() ? 1 : 0);
    fase("CIO48H", chkCio48->isChecked() ? 1 : 0);
    fase("USOUGNRH", chkGnRH->isChecked() ? 1 : 0);
    // Flags never left empty.
    for (const char* flag : {"DESCONGELADORIATF", "SUPLEMENTOGORDURAIATF", "USOUGNRH", "CIO36H", "CIO48H",
                             "VACINAREPRODUTIVAIATF", "NENHUMESTIMULODESENVOLVIMENTO"})
        if (Campo* campo = cdsLoteItem->ProcuraCampo(QLatin1String(flag)); campo && campo->EhNulo())
            campo->DefineValor(0);
    cdsLoteItem->Posta();
}

bool TfrmCadastroLoteComSemIATF::ValidaCabecalhoLote()
{
    const TFalhaCabecalho falha = ValidacaoCabecalhoLote::ValidaCabecalhoLote(Banco(), LeCabecalho(), Limites);
    if (!falha.Falhou())
        return true;
    ExibeMensagem(falha.Mensagem);
    if (QWidget* campo = findChild<QWidget*>(falha.Campo)) {
        if (auto* frame = qobject_cast<TframeData*>(campo))
            campo = frame->edtData;
        else if (auto* combo = qobject_cast<TFrameComboboxPopup*>(campo))
            campo = combo->ComboEditavel;
        campo->setFocus();
    }
    return false;
}

bool TfrmCadastroLoteComSemIATF::GravaLote(bool gravandoPeloBotaoOk, bool dialogoQtdeCabecalhoMaiorQueGrid)
{
    EscreveNoRegistro();
    const TResultadoGravacaoLote r = GravacaoLote::GravaLote(Banco(), *cdsLote, *cdsLoteItem, Estado,
                                                             gravandoPeloBotaoOk, dialogoQtdeCabecalhoMaiorQueGrid);
    // The stored name (with the season) shows once the save committed: a cell save of the
    // grid that rolls back leaves the typed name, which the next save suffixes again.
    if (r.Gravado)
        Banco().AoTerminarTransacao([this](bool confirmada) {
            if (confirmada)
                edtNomeLoteDLA->setText(cdsLote->CampoPorNome(S("NOME")).Texto());
        });
    return r.Gravado;
}

void TfrmCadastroLoteComSemIATF::btnGravarClick()
{
    // The screen's mandatory fields (groups 7 and 6 of the field catalogue), then the header.
    TValidaCampoObrigatorio obrigatorios(this);
    if (!obrigatorios.Validar(7) || !obrigatorios.Validar(6))
        return;
    if (!ValidaCabecalhoLote())
        return;
    AvisaCabecalhoAlterado();
    if (GravaLote(true, true))
        accept();
}

void TfrmCadastroLoteComSemIATF::MarcaCabecalhoAlterado()
{
    if (property("carregando").toBool() || CabecalhoAlteradoDepoisDeMatrizesInformadas || !cdsLoteItem)
        return;
    const int fase = cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
    if (fase > 0 && GravacaoLote::RetornaQtdeAnimaisFase(Banco(), fase) > 0)
        CabecalhoAlteradoDepoisDeMatrizesInformadas = true;
}

void TfrmCadastroLoteComSemIATF::AvisaCabecalhoAlterado()
{
    if (!CabecalhoAlteradoDepoisDeMatrizesInformadas)
        return;
    const int fase = cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
    if (GravacaoLote::RetornaQtdeAnimaisFase(Banco(), fase) > 0)
        ExibeMensagem(RetornaMensagem(S("MSG112")));
    CabecalhoAlteradoDepoisDeMatrizesInformadas = false;
}

void TfrmCadastroLoteComSemIATF::AjustaSecoes(TSecaoExpansivel* primeira, TSecaoExpansivel* segunda, QWidget* foco)
{
    for (TSecaoExpansivel* s : {expDG, expDLA, expInclusao, expDados})
        s->Abre(s == primeira || s == segunda);
    if (foco)
        foco->setFocus();
}

void TfrmCadastroLoteComSemIATF::keyPressEvent(QKeyEvent* evento)
{
    if (m_trabalhos > 0 && (evento->key() == Qt::Key_F9 || evento->key() == Qt::Key_F10 || evento->key() == Qt::Key_F11))
        return;
    switch (evento->key()) {
    case Qt::Key_F9:
        AjustaSecoes(expDG, nullptr, cbEstacaoDG);
        return;
    case Qt::Key_F10:
        AjustaSecoes(expDLA, nullptr, edtQtdeAnimaisDLA);
        return;
    case Qt::Key_F11:
        AjustaSecoes(expInclusao, expDados, nullptr);
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TfrmCadastroLoteComSemIATF::closeEvent(QCloseEvent* evento)
{
    if (m_trabalhos > 0) {
        ExibeMensagem(RetornaMensagem(S("MSG205")));
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// --- dates ------------------------------------------------------------------------------

void TfrmCadastroLoteComSemIATF::ValidaDataProtocolo(TEnumTipoManejo etapa)
{
    QLineEdit* edit = framesData[size_t(etapa)]->edtData;
    const auto data = FormatoBR::LeData(edit->text());
    if (!edit->text().trimmed().isEmpty() && !data)
        return;
    if (data) {
        const QString erro = ValidacaoCabecalhoLote::ValidaLimitesData(LeCabecalho(), edit->text());
        if (!erro.isEmpty()) {
            ExibeMensagem(erro);
            const QDate gravada = DataGravada(etapa);
            edit->setText(gravada.isValid() ? FormatoBR::Data(gravada) : QString());
            edit->setFocus();
            return;
        }
        const QDate gravada = DataGravada(etapa);
        if (*data != gravada) {
            if (!DataProtocoloAceita(etapa, *data)) {
                edit->setText(gravada.isValid() ? FormatoBR::Data(gravada) : QString());
                edit->setFocus();
                return;
            }
            boCalculaDatasConformeModelo = true;
        }
    }
    RecalculaDatasProtocolo(etapa);
}

bool TfrmCadastroLoteComSemIATF::DataProtocoloAceita(TEnumTipoManejo etapa, const QDate& data)
{
    Conexao& c = Banco();
    // The insemination date the change gives: typed, or the implant plus its Dia+.
    QDate iatf = data;
    if (etapa == M::tmImplante) {
        bool ok = false;
        const int dias = edtDiaMais[size_t(M::tmIatf)]->text().toInt(&ok);
        iatf = ok ? data.addDays(dias) : FormatoBR::LeData(framesData[size_t(M::tmIatf)]->edtData->text()).value_or(QDate());
    }
    const QDate iatfGravada = DataGravada(M::tmIatf);
    const int fase = cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro();
    const int estacao = Chave(cbEstacaoDG);
    // The phase's cows in other phases of the season.
    if (iatf.isValid() && iatfGravada.isValid() && iatf != iatfGravada) {
        const bool conflito = iatf > iatfGravada ? ValidaDataIATFLote(c, fase, estacao, iatf, iatfGravada)
                                                 : ValidaDataImplanteLote(c, fase, estacao, iatf, iatfGravada);
        if (conflito)
            return false;
    }
    // The diagnoses of the batch's earlier phases.
    const QString erro = ValidacaoCabecalhoLote::ValidaDataIATFDiagnostico(
        c, cdsLote->CampoPorNome(S("CDLOTE")).ComoInteiro(), cdsLoteItem->CampoPorNome(S("ORDEM")).ComoInteiro(), iatf);
    if (!erro.isEmpty()) {
        ExibeMensagem(erro);
        return false;
    }
    return true;
}

void TfrmCadastroLoteComSemIATF::RecalculaDatasProtocolo(TEnumTipoManejo editada)
{
    const QString& implante = framesData[size_t(M::tmImplante)]->edtData->text();
    if (!edtDiasRessicronizacaoPrecoce->text().trimmed().isEmpty())
        m_dataImplantePrecoce = DatasProtocolo::DataImplantePrecoce(implante, edtDiasRessicronizacaoPrecoce->text());
    const QString texto = framesData[size_t(editada)]->edtData->text().trimmed();
    if (!texto.isEmpty() && texto.size() != 10)
        return;  // a date still being typed
    TDatasProtocolo datas = LeDatas();
    // The dates move by the offsets only under a model: without one, a typed date never
    // empties the dates typed before it.
    if (boCalculaDatasConformeModelo && Chave(frameModeloDG) > 0) {
        const auto modelo = DatasProtocolo::CarregaModelo(Banco(), Chave(frameModeloDG));
        QString liberacao = frameDataLibTouroIATF->edtData->text();
        datas = DatasProtocolo::CalculaDatasPeloModelo(datas, LeDias(), editada, modelo ? &*modelo : nullptr, &liberacao);
        frameDataLibTouroIATF->edtData->setText(liberacao);
        boCalculaDatasConformeModelo = false;
    }
    if (!m_dataImplantePrecoce.isEmpty())
        datas[M::tmImplantePrecoce] = m_dataImplantePrecoce;
    EscreveDatas(datas);
    EscreveDias(DatasProtocolo::CalculaDias(datas, LeDias()));
}

void TfrmCadastroLoteComSemIATF::ValidaDataEtapa(TEnumTipoManejo etapa)
{
    QLineEdit* edit = framesData[size_t(etapa)]->edtData;
    if (!edit->text().trimmed().isEmpty()) {
        const QString erro = ValidacaoCabecalhoLote::ValidaLimitesData(LeCabecalho(), edit->text());
        if (!erro.isEmpty()) {
            ExibeMensagem(erro);
            edit->setFocus();
            return;
        }
    }
    EscreveDias(DatasProtocolo::CalculaDias(LeDatas(), LeDias()));
}

void TfrmCadastroLoteComSemIATF::AplicaModeloManejo()
{
    const std::array<QComboBox*, 6> produtos{cbProdutoImplante,    cbProdutoLuteolise1,  cbProdutoLuteolise2,
                                             cbProdutoEstimuloDes, cbProdutoEstimuloOvu, cbEstrogenioImplante};
    const std::array<QLineEdit*, 5> doses{edtDoseEstrogenio, edtDoseLuteolise1, edtDoseLuteolise2, edtDoseEstimuloDes,
                                          edtDoseEstimuloOvu};
    const int cdModelo = Chave(frameModeloDG);
    const auto modelo = cdModelo > 0 ? DatasProtocolo::CarregaModelo(Banco(), cdModelo) : std::nullopt;
    if (!modelo) {
        EscreveDias({});
        for (QLineEdit* d : doses)
            d->clear();
        for (QComboBox* p : produtos)
            p->setCurrentIndex(-1);
    } else {
        EscreveDias(DatasProtocolo::DiasDoModelo(*modelo));
        for (size_t i = 0; i < doses.size(); ++i)
            if (!modelo->Doses[i].isEmpty())
                doses[i]->setText(modelo->Doses[i]);
        for (size_t i = 0; i < produtos.size(); ++i)
            Seleciona(produtos[i], modelo->Produtos[i]);
    }
    // A model changed on a phase that had one moves the dates at once.
    if (m_modeloGravado > 0 && cdModelo != m_modeloGravado) {
        boCalculaDatasConformeModelo = true;
        if (!framesData[size_t(M::tmImplante)]->edtData->text().trimmed().isEmpty())
            ValidaDataProtocolo(M::tmImplante);
        else if (!framesData[size_t(M::tmIatf)]->edtData->text().trimmed().isEmpty())
            ValidaDataProtocolo(M::tmIatf);
    }
    boCalculaDatasConformeModelo = true;
}

void TfrmCadastroLoteComSemIATF::MontaNomeLote()
{
    if (!PodeMontarDescAutomatica || property("carregando").toBool())
        return;
    QStringList partes;
    if (!edtSigla->text().trimmed().isEmpty())
        partes.append(edtSigla->text().trimmed());
    if (cbCategoriaDLA->currentIndex() >= 0)
        partes.append(cbCategoriaDLA->currentText());
    const auto implante = FormatoBR::LeData(framesData[size_t(M::tmImplante)]->edtData->text());
    if (implante && cdsLoteItem && cdsLoteItem->CampoPorNome(S("ORDEM")).ComoInteiro() == 1)
        partes.append(implante->toString(S("dd/MM/yy")));
    edtNomeLoteDLA->setText(PreencheArgumentos(RetornaMensagem(S("Lote")) + S(": %s"), {partes.join(S(", "))}));
}

// --- actions on the ticked cow rows and on one row --------------------------------------

void TfrmCadastroLoteComSemIATF::CriaBotoesAcoesMarcadas()
{
    m_barraAcoesMarcadas = new QWidget(expDados->AreaCorpo());
    m_barraAcoesMarcadas->setObjectName(QStringLiteral("pnlAcoesMarcadas"));
    auto* linha = new QHBoxLayout(m_barraAcoesMarcadas);
    linha->setContentsMargins(0, 0, 0, 0);
    btnExecutaManejoSelec = new QPushButton(RetornaMensagem(S("Executar manejo p/ selecionadas")), m_barraAcoesMarcadas);
    btnExecutaManejoSelec->setObjectName(QStringLiteral("btnExecutaManejoSelec"));
    btnLimparManejoSelec = new QPushButton(RetornaMensagem(S("Limpar manejo p/ selecionadas")), m_barraAcoesMarcadas);
    btnLimparManejoSelec->setObjectName(QStringLiteral("btnLimparManejoSelec"));
    for (QPushButton* b : {btnExecutaManejoSelec, btnLimparManejoSelec}) {
        b->setAutoDefault(false);
        linha->addWidget(b);
    }
    linha->addStretch();
    expDados->Corpo()->addWidget(m_barraAcoesMarcadas);
    connect(btnExecutaManejoSelec, &QPushButton::clicked, this, &TfrmCadastroLoteComSemIATF::btnExecutaManejoSelecClick);
    connect(btnLimparManejoSelec, &QPushButton::clicked, this, &TfrmCadastroLoteComSemIATF::btnLimparManejoSelecClick);
}

void TfrmCadastroLoteComSemIATF::ConectaAcoesGrade()
{
    // The step buttons stand under the grid.
    expDados->Corpo()->removeWidget(m_barraAcoesMarcadas);
    expDados->Corpo()->addWidget(m_barraAcoesMarcadas);
    connect(GradeLoteAnimal->btnAlterarLinha, &QPushButton::clicked, this,
            &TfrmCadastroLoteComSemIATF::btnAlteracoesColetivasClick);
    connect(GradeLoteAnimal->btnResumoAnimal, &QPushButton::clicked, this,
            &TfrmCadastroLoteComSemIATF::btnResumoAnimalClick);
    connect(GradeLoteAnimal, &TGradeLoteAnimal::DetalheLinhaSolicitado, this,
            &TfrmCadastroLoteComSemIATF::AbreDetalheLinha);
    connect(GradeLoteAnimal, &TGradeLoteAnimal::LinhasExcluidas, this, [this](const QStringList& chaves) {
        // A carried-over cow deleted before the phase was stored is not carried in with it.
        QSet<int> excluidas;
        for (const QString& chave : chaves)
            excluidas.insert(chave.trimmed().toInt());
        for (auto it = Estado.ListaAnimaisUltimaIATF.begin(); it != Estado.ListaAnimaisUltimaIATF.end();)
            it = excluidas.contains(it.value()) ? Estado.ListaAnimaisUltimaIATF.erase(it) : std::next(it);
        HabilitaGruposPelasLinhas();
    });
}

int TfrmCadastroLoteComSemIATF::CdLoteItemAtual() const
{
    return cdsLoteItem ? cdsLoteItem->CampoPorNome(S("CDLOTEITEM")).ComoInteiro() : 0;
}

bool TfrmCadastroLoteComSemIATF::ValidaEtapasObrigatorias(TTipoManejoSet manejos, bool inclusaoIndividual,
                                                           int cdLoteAnimal)
{
    TValidaCampoObrigatorio obrigatorios(this);
    // Groups 10 to 15: implant .. removal, in that order.
    for (M etapa : {M::tmImplante, M::tmLuteolise1, M::tmLuteolise2, M::tmEDFF, M::tmEOV, M::tmRetirada})
        if (manejos.Contem(etapa) && !obrigatorios.Validar(10 + int(etapa)))
            return false;
    if (manejos.Contem(M::tmIatf)) {
        if (!obrigatorios.Validar(16))
            return false;
        if (inclusaoIndividual) {
            const QString falta = fraInclusaoMatriz->PrimeiroIatfFaltante(
                {"lblCiclicidadeInclusao", "lblTempRetalInclusao", "lblTecnicoInclusao"},
                [&obrigatorios](const QString& campo) { return obrigatorios.CampoObrigatorio(campo, 16); });
            if (!falta.isEmpty()) {
                ExibeMensagem(PreencheArgumentos(RetornaMensagem(S("MSG12")), {falta}));
                return false;
            }
        }
    }
    if (manejos.Contem(M::tmImplantePrecoce) && !obrigatorios.Validar(17))
        return false;
    return VerificaManejosRealizados(Banco(), manejos, TListaChaves{cdLoteAnimal});
}

bool TfrmCadastroLoteComSemIATF::ValidaEGravaCabecalho()
{
    TValidaCampoObrigatorio obrigatorios(this);
    if (!obrigatorios.Validar(7) || !obrigatorios.Validar(6))
        return false;
    if (!ValidaCabecalhoLote())
        return false;
    return GravaLote(true, false);
}

void TfrmCadastroLoteComSemIATF::HabilitaGruposPelasLinhas()
{
    const int fase = CdLoteItemAtual();
    frameModeloDG->setEnabled(!PossuiInseminados(Banco(), fase));
    lblModelo->setEnabled(frameModeloDG->isEnabled());
    if (auto* precoce = findChild<QGroupBox*>(S("grbImplantePrecoce")))
        precoce->setEnabled(!PossuiImplantePrecoce(Banco(), fase));
}

void TfrmCadastroLoteComSemIATF::btnExecutaManejoSelecClick()
{
    const TListaChaves marcadas = GradeLoteAnimal->ChavesMarcadas();
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return;
    }
    // The popup works on the phase as stored: the header is checked and saved first.
    if (ValidaEGravaCabecalho()) {
        const bool executou =
            ExecutaManejoSelecionadas(Banco(), CarregaDadosFase(Banco(), CdLoteItemAtual()), marcadas, {}, this);
        // Its "+" may have added persons, bulls or semen batches, perhaps given to the rows:
        // the header's and the grid's lists first, then the rows.
        AtualizaListasCabecalho();
        GradeLoteAnimal->AtualizaListasGrid();
        if (executou)
            GradeLoteAnimal->RecarregaMantendoMarcas();
    }
    HabilitaGruposPelasLinhas();
}

void TfrmCadastroLoteComSemIATF::btnLimparManejoSelecClick()
{
    const TListaChaves marcadas = GradeLoteAnimal->ChavesMarcadas();
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return;
    }
    if (ValidaEGravaCabecalho()) {
        const auto escolhe = [this](TTipoManejoSet oferecidos) { return TfrmSelecaoFasesLote::EscolheFases(this, oferecidos); };
        if (LimpaManejoSelecionadas(Banco(), CarregaDadosFase(Banco(), CdLoteItemAtual()), marcadas, {}, escolhe))
            GradeLoteAnimal->RecarregaMantendoMarcas();
    }
    HabilitaGruposPelasLinhas();
}

void TfrmCadastroLoteComSemIATF::btnAlteracoesColetivasClick()
{
    const TListaChaves marcadas = GradeLoteAnimal->ChavesMarcadas();
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(S("MSG3")));
        return;
    }
    TfrmPopupAlteracaoColetivaLote popup(Banco(), CdLoteItemAtual(), marcadas, CriaMapaCamposObrigatoriosPorFase(),
                                         GradeLoteAnimal->Motor().MetodoValidaProdutos, this);
    if (popup.AbrePopup() == QDialog::Accepted)
        GradeLoteAnimal->RecarregaMantendoMarcas();
    HabilitaGruposPelasLinhas();
}

void TfrmCadastroLoteComSemIATF::btnResumoAnimalClick()
{
    const TMotorGradeLoteAnimal& motor = GradeLoteAnimal->Motor();
    QList<QPair<QString, int>> linhas;
    for (int i = 0; i < motor.TotalLinhas(); ++i)
        linhas.append({motor.Linha(i).Valor(TEnumCampoIatf::NumeroAnimal).trimmed(), motor.Linha(i).CodigoAnimal});
    const QModelIndex atual = GradeLoteAnimal->VisaoEsquerda()->currentIndex();
    const int linhaAtual = atual.isValid() ? GradeLoteAnimal->Modelo().IndiceLinha(atual.row()) : -1;
    const auto alvo = AlvoResumoAnimal(Banco(), GradeLoteAnimal->edtBuscaDados->text(), linhas, linhaAtual,
                                       LeCabecalho().CdEstacao);
    if (!alvo) {
        GradeLoteAnimal->edtBuscaDados->setFocus();
        return;
    }
    // The summary belongs to the registers: it is opened by its class name.
    std::unique_ptr<QWidget> resumo(CriaTelaPorNome(S("TfrmResumoAnimal")));
    if (resumo)
        QMetaObject::invokeMethod(resumo.get(), "MostraResumo", Q_ARG(int, alvo->CdEstacao), Q_ARG(int, alvo->CdAnimal));
}

void TfrmCadastroLoteComSemIATF::AbreDetalheLinha(int indiceLinha)
{
    TMotorGradeLoteAnimal& motor = GradeLoteAnimal->Motor();
    if (indiceLinha < 0 || indiceLinha >= motor.TotalLinhas())
        return;
    // A row of a phase not yet stored needs the phase first, as a cell save does.
    if (motor.LoteEmEdicao && motor.LoteEmEdicao() && !ValidaEGravaCabecalho())
        return;
    const TDadoIatf& dado = motor.Linha(indiceLinha);
    const QString chaveGrade = dado.CodigoLoteAnimal;
    const bool novo = chaveGrade.toLongLong() <= 0;
    const int fase = CdLoteItemAtual();
    QVariantMap linha;
    if (!novo) {
        QSqlQuery q = Banco().Consulta(
            S("SELECT AN.NUMERO AS NUMEROMATRIZ, AN.CDCOMPOSICAORACIAL, AN.DTNASCIMENTO, LA.* FROM LOTEANIMAL LA "
              "LEFT JOIN ANIMAL AN ON AN.CDANIMAL = LA.CDANIMAL WHERE LA.CDLOTEANIMAL = :CDLOTEANIMAL"),
            {{S("CDLOTEANIMAL"), chaveGrade.toLongLong()}});
        if (!q.next())
            return;
        const QSqlRecord registro = q.record();
        for (int i = 0; i < registro.count(); ++i)
            linha.insert(registro.fieldName(i).toUpper(), q.value(i));
    } else {
        // A row never saved: what the grid holds, typed as the columns are.
        linha.insert(S("CDLOTEANIMAL"), chaveGrade.toLongLong() < 0 ? chaveGrade.toLongLong() : qint64(-1));
        linha.insert(S("CDLOTEITEM"), fase);
        linha.insert(S("CDANIMAL"), dado.CodigoAnimal);
        linha.insert(S("NUMEROMATRIZ"), dado.Valor(TEnumCampoIatf::NumeroAnimal).trimmed());
        for (const TColunaLinhaLote& coluna : ColunasLinhaLote()) {
            const TReferenciaCampoIATF* ref = ReferenciaPorNomeCampo(coluna.Coluna);
            const QString valor = ref ? dado.Valor(ref->Campo).trimmed() : QString();
            QVariant tipado;
            if (!valor.isEmpty()) {
                switch (coluna.Tipo) {
                case QMetaType::Int:
                    tipado = valor.toInt();
                    break;
                case QMetaType::Double:
                    tipado = NumeroDe(valor);
                    break;
                case QMetaType::QDate:
                    tipado = DataDe(valor);
                    break;
                default:
                    tipado = valor;
                }
            }
            linha.insert(coluna.Coluna, tipado);
        }
    }
    const QDate dataIatf = FormatoBR::LeData(framesData[std::size_t(M::tmIatf)]->edtData->text()).value_or(QDate());
    TfrmPopupLoteAnimal popup(Banco(), fase, linha, dataIatf, this);
    const int resultado = popup.AbrePopup();
    // Its "+" may have added persons, bulls or semen batches.
    AtualizaListasCabecalho();
    GradeLoteAnimal->AtualizaListasGrid();
    if (resultado != QDialog::Accepted)
        return;
    // The row saved takes the place of the unsaved one.
    if (novo && chaveGrade.toLongLong() < 0)
        motor.ExcluiLinhasGrid({chaveGrade});
    GradeLoteAnimal->RecarregaMantendoMarcas();
}

QHash<QString, bool> TfrmCadastroLoteComSemIATF::RelacaoCabecalhoItem() const
{
    static const char* const relacoes[][2] = {
        {"cbProdutoImplante", "CDPRODUTOIMPLANTE"},
        {"cbProdutoLuteolise1", "CDPRODUTOLUTEOLISE1"},
        {"cbProdutoLuteolise2", "CDPRODUTOLUTEOLISE2"},
        {"cbProdutoEstimuloDes", "CDPRODUTOESTIMULODES"},
        {"cbProdutoEstimuloOvu", "CDPRODUTOESTIMULOOVULATORIO"},
        {"cbEstrogenioImplante", "CDESTROGENIOIMPLANTE"},
        {"cbSituacaoDLA", "CDSITUACAOANIMAL"},
        {"cbCategoriaDLA", "CDTIPOANIMAL"},
        {"edtHoraRetirada", "HRRETIRADA"},
        {"edtHoraImplante", "HRIMPLANTE"},
        {"edtHoraIATF", "HRIATF"},
        {"edtDoseEstrogenio", "DOSEESTROGENIO"},
        {"edtDoseLuteolise1", "DOSELUTEOLISE1"},
        {"edtDoseLuteolise2", "DOSELUTEOLISE2"},
        {"edtDoseEstimuloDes", "DOSEESTIMULODESENVOLVIMENTO"},
        {"edtDoseEstimuloOvu", "DOSEESTIMULOOVULATORIO"},
        {"frameUltimoPartoDLA.edtData", "DTULTIMOPARTO"},
    };
    const TValidaCampoObrigatorio catalogo(const_cast<TfrmCadastroLoteComSemIATF*>(this));
    QHash<QString, bool> relacao;
    for (const auto& par : relacoes)
        relacao.insert(QLatin1String(par[1]), catalogo.CampoObrigatorio(QLatin1String(par[0]), 0));
    return relacao;
}

TMapaCamposObrigatoriosPorFase TfrmCadastroLoteComSemIATF::CriaMapaCamposObrigatoriosPorFase() const
{
    TValidaCampoObrigatorio catalogo(const_cast<TfrmCadastroLoteComSemIATF*>(this));
    TMapaCamposObrigatoriosPorFase mapa;
    // grupo 0: always optional; -1: always mandatory.
    struct TItem {
        const char* coluna;
        const char* legenda;
        int grupo;
        const char* controle;
    };
    const auto monta = [&](TEnumTipoManejo manejo, std::initializer_list<TItem> itens) {
        TCamposDoManejo& campos = mapa[manejo];
        for (const TItem& item : itens) {
            const bool obrigatorio =
                item.grupo < 0 || (item.grupo > 0 && catalogo.CampoObrigatorio(QLatin1String(item.controle), item.grupo));
            (obrigatorio ? campos.Obrigatorios : campos.Opcionais)
                .append({QLatin1String(item.coluna), RetornaMensagem(S(item.legenda))});
        }
    };
    monta(M::tmImplante, {{"DOSEESTROGENIO", "Dose estrogênio", 10, "edtDoseEstrogenio"},
                          {"CDESTROGENIOIMPLANTE", "Estrogênio implante", 10, "cbEstrogenioImplante"},
                          {"CDPRODUTOIMPLANTE", "Produto implante", 10, "cbProdutoImplante"},
                          {"CDRESPONSAVELIMPLANTE", "Responsável pelo implante", 10, "FrameResponsavelImplante.ComboEditavel"},
                          {"HRIMPLANTE", "Hora implante", 10, "edtHoraImplante"},
                          {"USOIMPLANTE", "Uso implante", 0, ""}});
    monta(M::tmLuteolise1, {{"DOSELUTEOLISE1", "Dose luteólise1", 11, "edtDoseLuteolise1"},
                            {"CDPRODUTOLUTEOLISE1", "Produto luteólise1", 11, "cbProdutoLuteolise1"}});
    monta(M::tmLuteolise2, {{"DOSELUTEOLISE2", "Dose luteólise2", 12, "edtDoseLuteolise2"},
                            {"CDPRODUTOLUTEOLISE2", "Produto luteólise2", 12, "cbProdutoLuteolise2"}});
    monta(M::tmEDFF, {{"DOSEESTIMULODESENVOLVIMENTO", "Dose EDFF", 13, "edtDoseEstimuloDes"},
                      {"CDPRODUTOESTIMULODES", "Produto EDFF", 13, "cbProdutoEstimuloDes"}});
    monta(M::tmEOV, {{"DOSEESTIMULOOVULATORIO", "Dose EOV", 14, "edtDoseEstimuloOvu"},
                     {"CDPRODUTOESTIMULOOVULATORIO", "Produto EOV", 14, "cbProdutoEstimuloOvu"}});
    monta(M::tmRetirada, {{"CDRESPONSAVELRETIRADA", "Responsável pela retirada", 15, "frameResponsavelRetirada.ComboEditavel"},
                          {"STATUSIMPLANTERETIRADA", "Status da retirada do implante", -1, ""},
                          {"HRRETIRADA", "Hora retirada", 15, "edtHoraRetirada"}});
    monta(M::tmIatf, {{"CDREPRODUTORIATF", "Reprodutor", 16, "frameReprodutorIATF.ComboEditavel"},
                      {"CDPARTIDASEMENIATF", "Partida de sêmen", 16, "framePartidaIATF.ComboEditavel"},
                      {"CDINSEMINADORIATF", "Inseminador", 16, "frameInseminadorIATF.ComboEditavel"},
                      {"CDTECNICOIATF", "Técnico", 16, "frameTecnicoIATF.ComboEditavel"},
                      {"TEMPERATURARETALIATF", "Temperatura retal", 16, "edtTemperaturaIATF"},
                      {"HRIATF", "Hora da IATF", 16, "edtHoraIATF"},
                      {"SUPLEMENTOGORDURAIATF", "Utilização de suplemento de gordura", 0, ""},
                      {"SUPLEMENTOVITAMINICO", "Utilização de suplemento vitamínico", 0, ""},
                      {"SUPLEMENTOP4", "Utilização de suplemento P4", 0, ""},
                      {"USOUGNRH", "Utilização GnRH", 0, ""},
                      {"DESCONGELADORIATF", "Uso do descongelador", 0, ""},
                      {"VACINAREPRODUTIVAIATF", "Aplicação de vacina reprodutiva", 0, ""}});
    monta(M::tmNenhum, {{"NUMERO", "Número", -1, ""},
                        {"CDCOMPOSICAORACIAL", "Composição racial", 8, "cbComposicaoInclusao"},
                        {"CDTIPOANIMAL", "Categoria", 8, "cbCategoriaInclusao"},
                        {"CDSITUACAOANIMAL", "Situação", -1, ""},
                        {"TIPONASCIMENTO", "Tipo nascimento", -1, ""},
                        {"IDENTIFICACAOELETRONICA", "Identificação eletrônica", 8, "edtIdEletronicoInclusao"},
                        {"ESCORE", "Escore", 8, "edtEscoreInclusao"},
                        {"OBSERVACAO", "Observação", 8, "edtObservacaoInclusao"},
                        {"DTULTIMOPARTO", "Data último parto", 8, "frameDtUltPartoInclusao.edtData"},
                        {"CICLICIDADE", "Ciclicidade", 8, "cbbCiclicidadeInclusao"}});
    return mapa;
}

// --- the entry line and the header ----------------------------------------------------------

void TfrmCadastroLoteComSemIATF::LigaLinhaInclusao()
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    ValidaCampoObrigatorioInclusao = std::make_unique<TValidaCampoObrigatorio>(fraInclusaoMatriz, objectName());
    connect(l.chkComIA, &QCheckBox::toggled, this, &TfrmCadastroLoteComSemIATF::chkComIAChange);
    AplicaObrigatoriosIATFInclusao(l.chkComIA->isChecked());
    connect(l.chkEtapas[size_t(M::tmRetirada)], &QCheckBox::toggled, this, [this](bool marcado) {
        PreencheRetiradaInclusao(marcado, fraInclusaoMatriz->LocalizaMatrizNaFase(fraInclusaoMatriz->edtNumeroInclusao->text()));
    });
    connect(l.chkEtapas[size_t(M::tmImplantePrecoce)], &QCheckBox::toggled, this,
            [this](bool marcado) { PreencheImplantePrecoceInclusao(marcado); });
    for (QRadioButton* r : {rbNormalRetirada, rbPerdaRetirada, rbNaoRetirada, rbDesconhecidoRetirada})
        connect(r, &QRadioButton::toggled, this, [this] { CopiaStatusRetiradaInclusao(); });
    // A step date set or cleared enables (and ticks) its step in the line.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        connect(framesData[size_t(i)]->edtData, &QLineEdit::textChanged, this, [this, i] {
            if (property("carregando").toBool() || !GradeLoteAnimal)
                return;
            const QDate data = FormatoBR::LeData(framesData[size_t(i)]->edtData->text()).value_or(QDate());
            if (data == m_datasEtapasInclusao[size_t(i)])
                return;
            m_datasEtapasInclusao[size_t(i)] = data;
            MarcaEtapaPelaData(M(i));
        });
    connect(l.chkHabilitaIdEletronica, &QCheckBox::toggled, this, [this] {
        if (!property("carregando").toBool())
            GravaFormDefault(fraInclusaoMatriz->chkHabilitaIdEletronica);
    });
    l.CategoriaCabecalho = [this] { return RetornaChaveCombo(*cbCategoriaDLA); };
    // A cow already in the phase shows her own insemination and removal values.
    l.AposCarregarMatriz = [this](const TDadoIatf* linha) {
        if (!linha)
            return;
        PreencheIATFInclusao(fraInclusaoMatriz->chkComIA->isChecked(), linha);
        PreencheRetiradaInclusao(fraInclusaoMatriz->chkEtapas[size_t(M::tmRetirada)]->isChecked(), linha);
    };
}

void TfrmCadastroLoteComSemIATF::CarregaPadraoIdEletronica()
{
    QCheckBox* caixa = fraInclusaoMatriz->chkHabilitaIdEletronica;
    if (const auto padrao = CarregaFormDefault(this))
        if (TFormDefaultCampos* campo = padrao->Campos().GetCampoDefault(caixa->objectName())) {
            const QSignalBlocker bloqueio(caixa);
            caixa->setChecked(ValorDefaultMarcado(campo->ValorDefaultCampo));
            fraInclusaoMatriz->fraPesqAnimais1->hide();
        }
    fraInclusaoMatriz->AplicaEstadoIdEletronica();
}

void TfrmCadastroLoteComSemIATF::AtualizaPadraoInclusao()
{
    const TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    CopiaPadraoCabecalhoInclusao();
    PreencheRetiradaInclusao(l.chkEtapas[size_t(M::tmRetirada)]->isChecked(), nullptr);
    PreencheIATFInclusao(l.chkComIA->isChecked(), nullptr);
    PreencheImplantePrecoceInclusao(l.chkEtapas[size_t(M::tmImplantePrecoce)]->isChecked());
}

void TfrmCadastroLoteComSemIATF::CopiaPadraoCabecalhoInclusao()
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    l.SelecionaTipoNascimento(rbInformadoDLA->isChecked() ? 0 : rbEstimadoDLA->isChecked() ? 1 : -1);
    l.cbbCiclicidadeInclusao->setCurrentIndex(cbbCiclicidade->currentIndex());
    l.frameDtUltPartoInclusao->edtData->setText(frameUltimoPartoDLA->edtData->text());
    l.frameDtNascInclusao->edtData->setText(frameNascimentoDLA->edtData->text());
    // By key: the line's lists are not sorted as the header's.
    CopiaSelecao(frameComposicaoDLA->ComboEditavel, l.cbComposicaoInclusao);
    CopiaSelecao(cbCategoriaDLA, l.cbCategoriaInclusao);
    CopiaSelecao(cbSituacaoDLA, l.cbSituacaoInclusao);
}

void TfrmCadastroLoteComSemIATF::PreencheRetiradaInclusao(bool marcado, const TDadoIatf* linha)
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    if (!marcado) {
        l.SelecionaStatusRetirada(-1);
        return;
    }
    const int daLinha = linha && !l.edtNumeroInclusao->text().trimmed().isEmpty()
        ? IndiceStatusRetirada(linha->Valor(TEnumCampoIatf::StatusImpRetirada))
        : -1;
    if (daLinha >= 0) {
        l.SelecionaStatusRetirada(daLinha);
        return;
    }
    const QRadioButton* cabecalho[] = {rbNormalRetirada, rbPerdaRetirada, rbNaoRetirada, rbDesconhecidoRetirada};
    int indice = -1;
    for (int i = 0; i < 4 && indice < 0; ++i)
        if (cabecalho[i]->isChecked())
            indice = i;
    l.SelecionaStatusRetirada(indice);
}

void TfrmCadastroLoteComSemIATF::chkComIAChange(bool marcado)
{
    PreencheIATFInclusao(marcado, nullptr);
    AplicaObrigatoriosIATFInclusao(marcado);
}

void TfrmCadastroLoteComSemIATF::AplicaObrigatoriosIATFInclusao(bool marcado)
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    // (the controls' enabled state and their labels follow the tick in the line itself)
    const std::initializer_list<QWidget*> campos{l.cbInseminadorInclusao, l.cbReprodutorInclusao,
                                                 l.cbPartidaInclusao,     l.cbTecnicoInclusao,
                                                 l.cbbCiclicidadeInclusao, l.edtTemperaturaInclusao};
    for (QWidget* campo : campos) {
        if (!marcado) {
            DesabilitaCampoInclusao(campo);
            continue;
        }
        // Ticked again: the fields the line requires are checked again, and none keeps the
        // inactive look.
        const QString nome = campo->objectName().toUpper();
        if (ValidaCampoObrigatorioInclusao->CampoObrigatorio(nome, 8))
            ValidaCampoObrigatorioInclusao->RemoveCampoNaoValidar(nome);
        RemovePinturaFundo(campo);
    }
    QGroupBox* grupo = l.grbIATFInclusaoDetalhe;
    const QString estilo = marcado ? S("groupboxstyleiatf") : QString();
    if (grupo->property("estiloGrupo").toString() != estilo) {
        grupo->setProperty("estiloGrupo", estilo);
        grupo->style()->unpolish(grupo);
        grupo->style()->polish(grupo);
        grupo->update();
    }
}

void TfrmCadastroLoteComSemIATF::DesabilitaCampoInclusao(QWidget* controle)
{
    const QString nome = controle->objectName().toUpper();
    QStringList& naoValidar = ValidaCampoObrigatorioInclusao->CamposNaoValidar();
    if (!naoValidar.contains(nome, Qt::CaseInsensitive))
        naoValidar << nome;
    AlteraCorFundo(controle, CorFundoInativo, CorBordaInativa);
}

void TfrmCadastroLoteComSemIATF::PreencheIATFInclusao(bool marcado, const TDadoIatf* linha)
{
    using CI = TEnumCampoIatf;
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    // The line's detail boxes: thawer, vaccine, fat, P4, vitamin, heat 36 h and 48 h, GnRH.
    auto& d = l.chkDetalhesIatf;
    if (!marcado) {
        for (QComboBox* c : {l.cbReprodutorInclusao, l.cbPartidaInclusao, l.cbInseminadorInclusao, l.cbTecnicoInclusao})
            c->setCurrentIndex(-1);
        for (int i : {4, 3, 2, 0, 1, 7})
            d[size_t(i)]->setChecked(false);
        l.edtTemperaturaInclusao->clear();
        return;
    }
    const bool inseminada = linha && !l.edtNumeroInclusao->text().trimmed().isEmpty()
        && !linha->Valor(CI::ReprodutorIATF).isEmpty() && !linha->Valor(CI::PartidaSemenIATF).isEmpty();
    if (!inseminada) {
        CopiaSelecao(frameReprodutorIATF->ComboEditavel, l.cbReprodutorInclusao);
        l.CarregaPartidasInclusao();
        CopiaSelecao(framePartidaIATF->ComboEditavel, l.cbPartidaInclusao);
        CopiaSelecao(frameInseminadorIATF->ComboEditavel, l.cbInseminadorInclusao);
        CopiaSelecao(frameTecnicoIATF->ComboEditavel, l.cbTecnicoInclusao);
        d[4]->setChecked(chkSupVitaminico->isChecked());
        d[3]->setChecked(chkSupP4->isChecked());
        d[7]->setChecked(chkGnRH->isChecked());
        d[2]->setChecked(checkSuplementoIATF->isChecked());
        d[0]->setChecked(checkDescongeladorIATF->isChecked());
        d[1]->setChecked(checkVacinaIATF->isChecked());
        // The header shows no rectal temperature: the phase's own.
        l.edtTemperaturaInclusao->setText(TextoNumero(cdsLoteItem->CampoPorNome(S("TEMPERATURARETALIATF")).Valor()));
        d[5]->setChecked(chkCio36->isChecked());
        d[6]->setChecked(chkCio48->isChecked());
        return;
    }
    const auto seleciona = [](QComboBox* combo, const QString& chave) {
        if (!SelecionaChaveCombo(*combo, chave))
            combo->setCurrentIndex(-1);
    };
    seleciona(l.cbReprodutorInclusao, linha->Valor(CI::ReprodutorIATF));
    l.CarregaPartidasInclusao();
    seleciona(l.cbPartidaInclusao, linha->Valor(CI::PartidaSemenIATF));
    if (!linha->Valor(CI::TecnicoIATF).isEmpty())
        seleciona(l.cbTecnicoInclusao, linha->Valor(CI::TecnicoIATF));
    if (!linha->Valor(CI::InseminadorIATF).isEmpty())
        seleciona(l.cbInseminadorInclusao, linha->Valor(CI::InseminadorIATF));
    l.edtTemperaturaInclusao->setText(linha->Valor(CI::TemperaturaRetal));
    d[4]->setChecked(linha->Marcado(CI::SuplementoVitaminico));
    d[3]->setChecked(linha->Marcado(CI::SuplementoP4));
    d[7]->setChecked(linha->Marcado(CI::UsouGnRH));
    d[2]->setChecked(linha->Marcado(CI::SupGorduraIATF));
    d[0]->setChecked(linha->Marcado(CI::DescongeladorIATF));
    d[1]->setChecked(linha->Marcado(CI::VacinaReprodutivaIATF));
}

void TfrmCadastroLoteComSemIATF::PreencheImplantePrecoceInclusao(bool marcado)
{
    TfraInclusaoMatriz& l = *fraInclusaoMatriz;
    const QComboBox* uso = cbbUsoImplanteImplantePrecoce;
    l.frameDtImplantePrecoceInclusao->edtData->setText(
        marcado ? framesData[size_t(M::tmImplantePrecoce)]->edtData->text() : QString());
    l.cbbUsoImplanteImplantePrecoceInclusao->setCurrentIndex(
        marcado && uso->currentIndex() >= 0 ? l.cbbUsoImplanteImplantePrecoceInclusao->findText(uso->currentText()) : -1);
}

void TfrmCadastroLoteComSemIATF::CopiaStatusRetiradaInclusao()
{
    const QRadioButton* cabecalho[] = {rbNormalRetirada, rbPerdaRetirada, rbNaoRetirada, rbDesconhecidoRetirada};
    int indice = -1;
    if (fraInclusaoMatriz->chkEtapas[size_t(M::tmRetirada)]->isChecked())
        for (int i = 0; i < 4 && indice < 0; ++i)
            if (cabecalho[i]->isChecked())
                indice = i;
    fraInclusaoMatriz->SelecionaStatusRetirada(indice);
}

void TfrmCadastroLoteComSemIATF::MarcaEtapaPelaData(TEnumTipoManejo etapa)
{
    QCheckBox* caixa = fraInclusaoMatriz->chkEtapas[size_t(etapa)];
    const bool comData = FormatoBR::LeData(framesData[size_t(etapa)]->edtData->text()).has_value();
    caixa->setEnabled(comData);
    caixa->setChecked(comData && etapa != M::tmIatf && etapa != M::tmImplantePrecoce);
}

void TfrmCadastroLoteComSemIATF::MarcaEtapasInclusao()
{
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        m_datasEtapasInclusao[size_t(i)] = FormatoBR::LeData(framesData[size_t(i)]->edtData->text()).value_or(QDate());
    bool comImplante = false;
    if (GradeLoteAnimal) {
        const TMotorGradeLoteAnimal& m = GradeLoteAnimal->Motor();
        for (int i = 0; i < m.TotalLinhas() && !comImplante; ++i)
            comImplante = m.Linha(i).Valor(TEnumCampoIatf::ProdutoImplante).toInt() > 0;
    }
    if (!comImplante) {
        for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
            MarcaEtapaPelaData(M(i));
        return;
    }
    // The cows already have their implant: this is the insemination's turn.
    for (int i = 0; i < QuantidadeDatasProtocolo; ++i)
        fraInclusaoMatriz->chkEtapas[size_t(i)]->setEnabled(m_datasEtapasInclusao[size_t(i)].isValid());
    QCheckBox* iatf = fraInclusaoMatriz->chkComIA;
    iatf->setChecked(iatf->isEnabled());
}
