/*
 * Presents a data set to Qt views as a table and keeps both in step. The model registers itself as
 * a link of the data set, whose notices become Qt's reset, insert, remove, move and change
 * signals. Recarrega caches the column fields and the row count, and the reading methods rely on
 * that cache until the next reload. Edits go the other way: setData positions the data set, puts
 * it in edit and writes the field, and the repaint comes back through the link. An optional check
 * column bypasses the data set and works through the callbacks it was given.
 */
#include "ModeloConjuntoDados.h"

#include "AvisosConjuntoDados.h"
#include "Campo.h"
#include "ConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QAbstractProxyModel>

ModeloConjuntoDados::ModeloConjuntoDados(ConjuntoDados* conjunto, QObject* pai) : QAbstractTableModel(pai)
{
    DefineConjunto(conjunto);
}

ModeloConjuntoDados::~ModeloConjuntoDados()
{
    // The data set holds a pointer to this link and would go on notifying a destroyed model.
    if (m_conjunto)
        m_conjunto->RemoveLigacao(this);
}

void ModeloConjuntoDados::DefineConjunto(ConjuntoDados* conjunto)
{
    // Setting the same data set again causes no reset, so attached views keep their selection and
    // scroll position.
    if (conjunto == m_conjunto)
        return;
    if (m_conjunto)
        m_conjunto->RemoveLigacao(this);
    m_conjunto = conjunto;
    if (m_conjunto)
        m_conjunto->AdicionaLigacao(this);
    Recarrega();
}

void ModeloConjuntoDados::DefineColunas(const QStringList& campos)
{
    m_nomesColunas = campos;
    Recarrega();
}

void ModeloConjuntoDados::DefineMarcacao(Marcacao marcacao)
{
    m_marcacao = std::move(marcacao);
    Recarrega();
}

void ModeloConjuntoDados::DefineSomenteLeitura(bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
}

// Rebuilds columns, check column and row count inside one model reset. With no data set, or a
// closed one, the model is left with no rows and no columns.
void ModeloConjuntoDados::Recarrega()
{
    beginResetModel();
    m_campos.clear();
    m_colunaMarcacao = -1;
    m_linhas = 0;
    if (m_conjunto && m_conjunto->Ativo()) {
        if (m_nomesColunas.isEmpty()) {
            for (int i = 0; i < m_conjunto->QuantidadeCampos(); ++i)
                if (m_conjunto->CampoEm(i).Visivel())
                    m_campos.push_back(&m_conjunto->CampoEm(i));
        } else {
            // A name the data set does not have is skipped and later columns move left: for A, X,
            // B without a field X, B is column 1.
            for (const QString& nome : m_nomesColunas)
                if (Campo* campo = m_conjunto->ProcuraCampo(nome))
                    m_campos.push_back(campo);
        }
        for (size_t i = 0; i < m_campos.size(); ++i)
            if (!m_marcacao.campo.isEmpty() && m_campos[i]->Nome().compare(m_marcacao.campo, Qt::CaseInsensitive) == 0)
                m_colunaMarcacao = static_cast<int>(i);
        m_linhas = m_conjunto->LinhasVisao();
    }
    endResetModel();
}

Campo* ModeloConjuntoDados::CampoDaColuna(int coluna) const
{
    if (coluna < 0 || coluna >= static_cast<int>(m_campos.size()))
        return nullptr;
    return m_campos[static_cast<size_t>(coluna)];
}

int ModeloConjuntoDados::ColunaDoCampo(const QString& nome) const
{
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i]->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool ModeloConjuntoDados::EhColunaMarcacao(int coluna) const
{
    return coluna >= 0 && coluna == m_colunaMarcacao;
}

void ModeloConjuntoDados::DefineEdicaoPelaChave(const QString& campo, bool editavel)
{
    // Removed before being added so that a name is held once; upper case makes the later search
    // ignore case.
    m_edicaoPelaChave.removeAll(campo.toUpper());
    if (editavel)
        m_edicaoPelaChave.append(campo.toUpper());
}

// Gives a key only for a lookup column that was switched on, and only if the lookup's key names an
// existing field that can be written.
Campo* ModeloConjuntoDados::CampoChaveDaColuna(int coluna) const
{
    const Campo* campo = CampoDaColuna(coluna);
    if (!campo || campo->Natureza() != NaturezaCampo::Pesquisa || !m_edicaoPelaChave.contains(campo->Nome().toUpper()))
        return nullptr;
    Campo* chave = m_conjunto->ProcuraCampo(campo->CamposChave());
    return chave && !chave->SomenteLeitura() ? chave : nullptr;
}

void ModeloConjuntoDados::AtualizaMarcacao()
{
    // Without rows or a check column there is no valid index to signal.
    if (m_colunaMarcacao >= 0 && m_linhas > 0)
        emit dataChanged(index(0, m_colunaMarcacao), index(m_linhas - 1, m_colunaMarcacao), {Qt::CheckStateRole});
}

ConjuntoDados* ModeloConjuntoDados::ConjuntoDoModelo(const QAbstractItemModel* modelo)
{
    // Proxies may be stacked, so they are unwrapped until a model that is not one is reached.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(modelo))
        modelo = proxy->sourceModel();
    const auto* proprio = qobject_cast<const ModeloConjuntoDados*>(modelo);
    return proprio ? proprio->Conjunto() : nullptr;
}

int ModeloConjuntoDados::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_linhas;
}

int ModeloConjuntoDados::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(m_campos.size());
}

QString ModeloConjuntoDados::ChaveDaLinha(int linha) const
{
    // Fields take no row argument: the scope object selects the row they read, so it must live
    // until the text has been taken.
    ConjuntoDados::EscopoLinha escopo(*m_conjunto, linha);
    if (!escopo.Valida())
        return {};
    const Campo* chave = m_conjunto->ProcuraCampo(m_marcacao.campoChave);
    return chave ? chave->Texto() : QString();
}

QVariant ModeloConjuntoDados::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || !m_conjunto || !m_conjunto->Ativo() || indice.row() >= m_linhas)
        return {};
    Campo* campo = CampoDaColuna(indice.column());
    if (!campo)
        return {};
    // Views call this while painting, and an exception must not travel back through Qt's code; a
    // failure is reported and the cell stays empty.
    try {
        if (EhColunaMarcacao(indice.column())) {
            if (papel != Qt::CheckStateRole || !m_marcacao.marcado)
                return {};
            const std::optional<bool> marcado = m_marcacao.marcado(ChaveDaLinha(indice.row()));
            // A row without an item in the check list shows no check box at all.
            if (!marcado)
                return {};
            return *marcado ? Qt::Checked : Qt::Unchecked;
        }
        if (papel != Qt::DisplayRole && papel != Qt::EditRole)
            return {};
        ConjuntoDados::EscopoLinha escopo(*m_conjunto, indice.row());
        if (!escopo.Valida())
            return {};
        return papel == Qt::DisplayRole ? campo->TextoExibicao() : campo->TextoEdicao();
    } catch (const std::exception& falha) {
        AvisosConjuntoDados::TrataFalha(falha);
        return {};
    }
}

bool ModeloConjuntoDados::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    if (!indice.isValid() || !m_conjunto || !m_conjunto->Ativo() || indice.row() >= m_linhas)
        return false;
    Campo* campo = CampoDaColuna(indice.column());
    if (!campo)
        return false;
    try {
        if (EhColunaMarcacao(indice.column())) {
            if (papel != Qt::CheckStateRole || !m_marcacao.marcado || !m_marcacao.inverte)
                return false;
            const QString chave = ChaveDaLinha(indice.row());
            const std::optional<bool> marcado = m_marcacao.marcado(chave);
            if (!marcado)
                return false;
            const bool desejado = valor.toInt() == Qt::Checked;
            // The callback can only toggle, so it is called just when the state differs: asking
            // for checked on a row already ticked changes nothing.
            if (*marcado != desejado)
                m_marcacao.inverte(chave);
            emit dataChanged(indice, indice, {Qt::CheckStateRole});
            return true;
        }
        Campo* chave = CampoChaveDaColuna(indice.column());
        // The key takes the place of the lookup field before the read-only test, so it is the
        // key's own mark that counts.
        if (chave)
            campo = chave;
        if (papel != Qt::EditRole || m_somenteLeitura || campo->SomenteLeitura())
            return false;
        // Writing a second cell of the current row does not move the data set, so the edit under
        // way continues.
        if (m_conjunto->PosicaoAtual() != indice.row())
            m_conjunto->MoveParaPosicao(indice.row());
        // the row may have moved when a pending change was posted
        if (!m_conjunto->EmEdicao())
            m_conjunto->Edita();
        // No dataChanged is emitted here; the data set's notice of the new field value reaches
        // CampoMudou, which repaints the row.
        campo->DefineValor(valor);
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& falha) {
        AvisosConjuntoDados::TrataFalha(falha);
        return false;
    }
}

Qt::ItemFlags ModeloConjuntoDados::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Campo* campo = CampoDaColuna(indice.column());
    if (!campo)
        return f;
    // Returned before the read-only test, as in setData, so ticks can still be toggled when the
    // model is read-only.
    if (EhColunaMarcacao(indice.column()))
        return f | Qt::ItemIsUserCheckable;
    if (!m_somenteLeitura && (!campo->SomenteLeitura() || CampoChaveDaColuna(indice.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloConjuntoDados::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
        const Campo* campo = CampoDaColuna(secao);
        return campo ? QVariant(campo->Rotulo()) : QVariant();
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

void ModeloConjuntoDados::DadosAlterados()
{
    // The reload comes first because the position sent next refers to the new rows, and a reset
    // makes views drop their current index.
    Recarrega();
    emit LinhaAtualMudou(m_conjunto ? m_conjunto->PosicaoAtual() : -1);
}

void ModeloConjuntoDados::RegistroAtualMudou()
{
    emit LinhaAtualMudou(m_conjunto->PosicaoAtual());
}

void ModeloConjuntoDados::CampoMudou(Campo& /*campo*/)
{
    // The whole row is signalled, since other columns may show values derived from the changed
    // field.
    LinhaAlterada(m_conjunto->PosicaoAtual());
}

void ModeloConjuntoDados::LinhaAlterada(int posicao)
{
    // Ignores a position outside the cached rows, such as -1 for no current row.
    if (posicao >= 0 && posicao < m_linhas && !m_campos.empty())
        emit dataChanged(index(posicao, 0), index(posicao, static_cast<int>(m_campos.size()) - 1));
}

void ModeloConjuntoDados::AntesDeInserirLinha(int posicao)
{
    // Qt requires this call before the row count changes; the count is raised in AposInserirLinha,
    // just ahead of endInsertRows. Removal follows the same pairing.
    beginInsertRows(QModelIndex(), posicao, posicao);
}

void ModeloConjuntoDados::AposInserirLinha()
{
    ++m_linhas;
    endInsertRows();
}

void ModeloConjuntoDados::AntesDeRemoverLinha(int posicao)
{
    beginRemoveRows(QModelIndex(), posicao, posicao);
}

void ModeloConjuntoDados::AposRemoverLinha()
{
    --m_linhas;
    endRemoveRows();
}

void ModeloConjuntoDados::AntesDeMoverLinha(int de, int para)
{
    // Qt wants the row before which the moved one lands, counted before the move, while `para` is
    // the final position. Moving row 1 to 3 passes 4; moving row 3 to 1 passes 1.
    beginMoveRows(QModelIndex(), de, de, QModelIndex(), para > de ? para + 1 : para);
}

void ModeloConjuntoDados::AposMoverLinha()
{
    endMoveRows();
}

void ModeloConjuntoDados::ConjuntoDestruido()
{
    // The pointer is dropped without RemoveLigacao because the data set is going away; the reload
    // then discards the cached field pointers that belonged to it.
    m_conjunto = nullptr;
    Recarrega();
}
