/*
 * Switches one strip between a combo with its add and rename buttons and an edit with confirm and
 * cancel, and writes the typed text to the table. Incluir or Alterar sets the pending action in
 * m_acao, Confirmar checks the text and saves according to it, and Cancelar ends both a cancelled
 * and a saved edit. The hidden combo keeps its selection during editing, and a rename depends on
 * it for the row's key. Table, column and generator names must be set before Confirmar can save.
 */
#include "TFrameComboboxEditavel.h"

#include "gui/controls/FuncoesCombo.h"
#include "InclusaoPopup.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "gui/controls/TImagemBotao.h"
#include "gui/services/TListaImagens.h"
#include "core/mensagens/Traducoes.h"
#include "core/db/Conexao.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Builds the button with its picture as a child: 16 pixels plus a margin of 3 on each side fill
// the 22-pixel button. The picture ignores the mouse, so clicks on it reach the button.
QToolButton* CriaBotao(QWidget* pai, const QString& nome, const QString& nomeImagem, int indiceImagem,
                       TImagemBotao*& imagem, int x)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setGeometry(x, 18, 22, 22);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setStyleSheet(QStringLiteral("QToolButton { background-color: #005673; border: none; }"
                                        "QToolButton:disabled { background-color: #A0B4BA; }"));
    imagem = new TImagemBotao(botao);
    imagem->setObjectName(nomeImagem);
    imagem->setGeometry(3, 3, 16, 16);
    const TListaImagens& imagens = ListaImagensSistema();
    imagem->SetBitmap(imagens.Bitmap(indiceImagem, 16, 16));
    imagem->setAttribute(Qt::WA_TransparentForMouseEvents);
    return botao;
}

} // namespace

TFrameComboboxEditavel::TFrameComboboxEditavel(Conexao& conexao, QWidget* parent) : Frame(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrameComboboxEditavel"));
    setFixedSize(258, 44);

    lblTituloCombo = new QLabel(QStringLiteral("Título do combo"), this);
    lblTituloCombo->setObjectName(QStringLiteral("lblTituloCombo"));
    lblTituloCombo->setGeometry(3, 0, 200, 16);

    ComboEditavel = new TComboBoxDigitavel(this);
    ComboEditavel->setObjectName(QStringLiteral("ComboEditavel"));
    ComboEditavel->setGeometry(3, 18, 200, 22);

    edtNovoValor = new QLineEdit(this);
    edtNovoValor->setObjectName(QStringLiteral("edtNovoValor"));
    // The edit lies exactly over the combo, and the confirm and cancel buttons share x 207 and 232
    // with the other two; ModoEdicao keeps just one set shown.
    edtNovoValor->setGeometry(ComboEditavel->geometry());

    btnIncluirCombo = CriaBotao(this, QStringLiteral("btnIncluirCombo"), QStringLiteral("ImgInclui"), 6, ImgInclui, 207);
    btnAlterarCombo = CriaBotao(this, QStringLiteral("btnAlterarCombo"), QStringLiteral("imgAltera"), 52, imgAltera, 232);
    btnConfirmaCombo =
        CriaBotao(this, QStringLiteral("btnConfirmaCombo"), QStringLiteral("imgConfirma"), 7, imgConfirma, 207);
    btnCancelaCombo =
        CriaBotao(this, QStringLiteral("btnCancelaCombo"), QStringLiteral("imgCancela"), 18, imgCancela, 232);
    btnAlterarCombo->setEnabled(false);

    connect(btnIncluirCombo, &QToolButton::clicked, this, &TFrameComboboxEditavel::Incluir);
    connect(btnAlterarCombo, &QToolButton::clicked, this, &TFrameComboboxEditavel::Alterar);
    connect(btnCancelaCombo, &QToolButton::clicked, this, &TFrameComboboxEditavel::Cancelar);
    connect(btnConfirmaCombo, &QToolButton::clicked, this, [this] { Confirmar(); });
    connect(edtNovoValor, &QLineEdit::returnPressed, this, [this] { Confirmar(); });
    // Rename needs a selected row, so its button follows the index; -1 means no selection.
    connect(ComboEditavel, &QComboBox::currentIndexChanged, this,
            [this](int indice) { btnAlterarCombo->setEnabled(indice >= 0); });

    ModoEdicao(false);
}

QString TFrameComboboxEditavel::NomeCampoFrame() const
{
    return QStringLiteral("ComboEditavel");
}

void TFrameComboboxEditavel::PreencheParametrosObrigatorios(const QString& campoChave, const QString& campoTexto,
                                                            const QString& nomeTabela, const QString& nomeGenerator)
{
    CampoCodigo = campoChave;
    CampoTexto = campoTexto;
    Tabela = nomeTabela;
    NomeGenerator = nomeGenerator;
    const int tamanho = !Tabela.trimmed().isEmpty() && !CampoTexto.trimmed().isEmpty()
                            ? RetornaTamanhoCampo(m_conexao, Tabela.trimmed(), CampoTexto.trimmed())
                            : 0;
    // A length of 0, as when the table or text column name is blank, falls back to 32767,
    // QLineEdit's default limit; a length of 40 stops typing at 40 characters.
    edtNovoValor->setMaxLength(tamanho > 0 ? tamanho : 32767);
}

bool TFrameComboboxEditavel::ParametrosCompletos() const
{
    // Each blank parameter gets its own message before the result is returned, so one attempt
    // reports them all.
    bool completos = true;
    const auto falta = [&completos](const QString& valor, const QString& aviso) {
        if (valor.trimmed().isEmpty()) {
            ExibeAviso(aviso);
            completos = false;
        }
    };
    falta(CampoCodigo, QStringLiteral("O campo chave da tabela não foi informado."));
    falta(CampoTexto, QStringLiteral("O campo de descricao da tabela não foi informado."));
    falta(Tabela, QStringLiteral("A tabela associada ao combobox não foi informado."));
    falta(NomeGenerator, QStringLiteral("O nome do generator associado à tabela não foi informado."));
    return completos;
}

void TFrameComboboxEditavel::ModoEdicao(bool edicao)
{
    ComboEditavel->setVisible(!edicao);
    btnIncluirCombo->setVisible(!edicao);
    btnAlterarCombo->setVisible(!edicao);
    edtNovoValor->setVisible(edicao);
    btnConfirmaCombo->setVisible(edicao);
    btnCancelaCombo->setVisible(edicao);
    if (edicao)
        edtNovoValor->setFocus();
}

bool TFrameComboboxEditavel::EmEdicao() const
{
    // isHidden reads the edit's own flag, so the answer is right even while the window is not
    // shown yet, when isVisible would be false.
    return !edtNovoValor->isHidden();
}

void TFrameComboboxEditavel::Incluir()
{
    edtNovoValor->clear();
    m_acao = TEnumTipoAcaoCrud::Inclusao;
    ModoEdicao(true);
}

void TFrameComboboxEditavel::Alterar()
{
    if (ComboEditavel->currentIndex() < 0)
        return;
    edtNovoValor->setText(ComboEditavel->currentText());
    m_acao = TEnumTipoAcaoCrud::Alteracao;
    ModoEdicao(true);
}

// Also the last step of a successful Confirmar: action, text and visible controls go back
// together.
void TFrameComboboxEditavel::Cancelar()
{
    edtNovoValor->clear();
    m_acao = TEnumTipoAcaoCrud::Nenhuma;
    ModoEdicao(false);
}

// `texto` must come trimmed, since only the item side is trimmed here. Case is ignored, so an item
// "Norte " matches "NORTE".
bool TFrameComboboxEditavel::TextoJaListado(const QString& texto, int exceto) const
{
    for (int i = 0; i < ComboEditavel->count(); ++i)
        if (i != exceto && ComboEditavel->itemText(i).trimmed().compare(texto, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TFrameComboboxEditavel::Confirmar()
{
    if (!ParametrosCompletos())
        return false;
    if (m_acao != TEnumTipoAcaoCrud::Inclusao && m_acao != TEnumTipoAcaoCrud::Alteracao)
        return false;
    const QString texto = edtNovoValor->text().trimmed();
    if (texto.isEmpty()) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG42")), {lblTituloCombo->text()}));
        return false;
    }
    // A rename skips its own item, so "sul" may become "Sul"; an inclusion passes -1, which equals
    // no index, and every item is compared.
    const int exceto = m_acao == TEnumTipoAcaoCrud::Alteracao ? ComboEditavel->currentIndex() : -1;
    if (TextoJaListado(texto, exceto)) {
        ExibeMensagem(PreencheArgumentos(RetornaMensagem(QStringLiteral("MSG44")), {lblTituloCombo->text()}));
        return false;
    }
    if (m_acao == TEnumTipoAcaoCrud::Inclusao)
        SalvaInclusao(texto);
    else
        SalvaAlteracao(texto);
    // Reached only when the save did not throw; after an exception the typed text and the action
    // remain for another try.
    Cancelar();
    return true;
}

void TFrameComboboxEditavel::SalvaInclusao(const QString& texto)
{
    const QString tabela = Tabela.trimmed(), codigo = CampoCodigo.trimmed(), campoTexto = CampoTexto.trimmed();
    // The names are checked before the generator is asked, so an invalid one does not use up a
    // code.
    for (const QString& nome : {tabela, codigo, campoTexto})
        if (!IdentificadorValido(nome))
            throw ExcecaoSistema(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(nome));
    const int novoCodigo = RetornaProximoCodigo(m_conexao, NomeGenerator.trimmed());
    IncluiRegistroCodigoTexto(m_conexao, tabela, codigo, campoTexto, novoCodigo, texto);
    AtualizaComboRegistro(*ComboEditavel, m_conjunto, codigo, campoTexto, TChaveValor{QString::number(novoCodigo), texto},
                          true);
}

void TFrameComboboxEditavel::SalvaAlteracao(const QString& texto)
{
    const QString tabela = Tabela.trimmed(), codigo = CampoCodigo.trimmed(), campoTexto = CampoTexto.trimmed();
    // the row is the selected item's, found by the key the item carries
    const QString chave = RetornaChaveCombo(*ComboEditavel);
    // Without a key no row can be addressed, so this branch always throws; an invalid name is
    // reported in preference to the missing code.
    if (chave.isEmpty()) {
        for (const QString& nome : {tabela, codigo, campoTexto})
            if (!IdentificadorValido(nome))
                throw ExcecaoSistema(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(nome));
        throw ExcecaoSistema(QStringLiteral("O item selecionado não tem código."));
    }
    // The table comes first: if the statement fails, the combo still shows the old text.
    AlteraTextoRegistro(m_conexao, tabela, codigo, campoTexto, chave, texto);
    AtualizaComboRegistro(*ComboEditavel, m_conjunto, codigo, campoTexto, TChaveValor{chave, texto}, false);
}
