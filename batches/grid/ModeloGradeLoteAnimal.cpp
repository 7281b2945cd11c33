/*
 * Shows the engine's cow rows as a Qt table without keeping a copy of them. The columns come from
 * one fixed table built at first use, and a row number is a position in the engine's display
 * order, translated to the engine's own index before a row is touched. Reads are answered by role
 * from the row. An edit is put into the row, saved by the engine at once, and then told to the
 * views by a repaint and a signal. When the engine's rows or their order change from outside, the
 * views follow only after Recarrega.
 */
#include "ModeloGradeLoteAnimal.h"

#include "batches/regras/grade/MotorGradeLoteAnimal.h"

#include <QColor>
#include <QHash>

using C = TEnumCampoIatf;
using TC = TModeloGradeLoteAnimal::TTipoColuna;

namespace {

// The order of the appends is the column order. The columns flagged true come first without a gap,
// because QtdeColunasEsquerda gives only their number.
QList<TModeloGradeLoteAnimal::TColuna> MontaColunas()
{
    QList<TModeloGradeLoteAnimal::TColuna> colunas;
    const QString dadosAnimal = QStringLiteral("DADOS DO ANIMAL");
    // The tick, status and IATF order columns hold NumeroAnimal merely to fill the place, so Tipo
    // has to be checked before Campo is used.
    colunas.append({TC::tcMarca, C::NumeroAnimal, QString(), QString(), dadosAnimal, true});
    colunas.append({TC::tcStatus, C::NumeroAnimal, QStringLiteral("ST"), QString(), dadosAnimal, true});
    for (C campo : {C::NumeroAnimal, C::IdentEletronica, C::ComposicaoRacial, C::DataNascimento, C::TipoNascimento,
                    C::Categoria, C::SituacaoAnimal, C::DataUltimoParto, C::Escore, C::Ciclicidade}) {
        const auto& ref = ReferenciaCampo(campo);
        colunas.append({TC::tcCampo, campo, ref.Cabecalho, ref.Dica, dadosAnimal, true});
    }
    const struct {
        const char* grupo;
        std::initializer_list<C> campos;
    } grupos[] = {
        {"IMPLANTE", {C::HrImplante, C::ProdutoImplante, C::EstrogenioImplante, C::DoseEstrogenio, C::UsoImplante,
                      C::ResponsavelImplante}},
        {"LUTEÓLISE 1", {C::ProdutoLuteolise1, C::DoseLuteolise1}},
        {"LUTEÓLISE 2", {C::ProdutoLuteolise2, C::DoseLuteolise2}},
        {"EST. DESENV. FOLICULAR FINAL", {C::Rbe, C::Ecg, C::ProdutoEstimuloDes, C::DoseEstimuloDes}},
        {"ESTÍMULO OVULATÓRIO", {C::ProdutoEstimuloOvu, C::DoseEstimuloOvu}},
        {"RETIRADA", {C::HrRetirada, C::ResponsavelRetirada, C::StatusImpRetirada}},
        {"INSEMINAÇÃO (IATF)", {C::ReprodutorIATF, C::PartidaSemenIATF, C::InseminadorIATF, C::TecnicoIATF,
                                C::TemperaturaRetal, C::DescongeladorIATF, C::VacinaReprodutivaIATF, C::SupGorduraIATF,
                                C::SuplementoP4, C::SuplementoVitaminico, C::UsouGnRH}},
    };
    // The group names are plain char text with accents, so they are read as UTF-8.
    for (const auto& g : grupos)
        for (C campo : g.campos) {
            const auto& ref = ReferenciaCampo(campo);
            colunas.append({TC::tcCampo, campo, ref.Cabecalho, ref.Dica, QString::fromUtf8(g.grupo), false});
        }
    for (C campo : {C::Observacao, C::VacaRefugo}) {
        const auto& ref = ReferenciaCampo(campo);
        colunas.append({TC::tcCampo, campo, ref.Cabecalho, ref.Dica, QString(), false});
    }
    colunas.append({TC::tcOrdemIatf, C::NumeroAnimal, QStringLiteral("IATF"),
                    QStringLiteral("Número de ordem da IA para a matriz nesta EM"), QString(), false});
    for (C campo : {C::HrIATF, C::Cio36, C::Cio48, C::DataImplantePrecoce, C::UsoImplantePrecoce}) {
        const auto& ref = ReferenciaCampo(campo);
        colunas.append({TC::tcCampo, campo, ref.Cabecalho, ref.Dica, QString(), false});
    }
    return colunas;
}

} // namespace

TModeloGradeLoteAnimal::TModeloGradeLoteAnimal(TMotorGradeLoteAnimal& motor, QObject* parent)
    : QAbstractTableModel(parent), m_motor(motor)
{
}

// Built once and not changed afterwards, so references to it and column numbers stay good while
// the program runs.
const QList<TModeloGradeLoteAnimal::TColuna>& TModeloGradeLoteAnimal::Colunas()
{
    static const auto colunas = MontaColunas();
    return colunas;
}

int TModeloGradeLoteAnimal::QtdeColunasEsquerda()
{
    // Counts 12 with the present table: the tick, the status and ten fields of the animal.
    static const int n = [] {
        int k = 0;
        for (const auto& c : Colunas())
            if (c.Esquerda)
                ++k;
        return k;
    }();
    return n;
}

// Checking the type skips the filler fields: NumeroAnimal gives 2, its real column, and not 0, the
// tick. A field without a column gives -1.
int TModeloGradeLoteAnimal::ColunaDoCampo(TEnumCampoIatf campo)
{
    const auto& colunas = Colunas();
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].Tipo == TC::tcCampo && colunas[i].Campo == campo)
            return i;
    return -1;
}

// With the display order {4, 0, 2}, model row 1 is engine row 0. A row outside the order gives -1.
int TModeloGradeLoteAnimal::IndiceLinha(int linhaModelo) const
{
    return m_motor.OrdemExibicao().value(linhaModelo, -1);
}

// The index goes to the engine unchecked, so callers make sure first that the row is within
// rowCount. The reference is to the engine's own row, and changes through it are changes to the
// data.
TDadoIatf& TModeloGradeLoteAnimal::Linha(int linhaModelo) const
{
    return m_motor.Linha(IndiceLinha(linhaModelo));
}

// The way back from IndiceLinha, by a search through the display order. It gives -1 for an engine
// row that is not shown.
int TModeloGradeLoteAnimal::LinhaModelo(int indiceLinha) const
{
    return m_motor.OrdemExibicao().indexOf(indiceLinha);
}

// A table's cells have no children, so a valid parent has no rows.
int TModeloGradeLoteAnimal::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_motor.OrdemExibicao().size());
}

int TModeloGradeLoteAnimal::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Colunas().size());
}

QVariant TModeloGradeLoteAnimal::data(const QModelIndex& index, int role) const
{
    // An index kept from before the rows shrank gets an empty answer here and never reaches Linha.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const TColuna& coluna = Colunas()[index.column()];
    const TDadoIatf& linha = Linha(index.row());
    // These two roles are answered before the column type is looked at, so they work on any cell;
    // the delegate reads PapelCampo to learn whether a cell is a field.
    if (role == PapelChave)
        return linha.CodigoLoteAnimal;
    if (role == PapelCampo)
        return coluna.Tipo == TC::tcCampo ? int(coluna.Campo) : -1;
    switch (coluna.Tipo) {
    case TC::tcMarca:
        if (role == Qt::CheckStateRole)
            return m_motor.LinhaMarcada(linha) ? Qt::Checked : Qt::Unchecked;
        return {};
    case TC::tcStatus: {
        // Blank row, inseminated, cull cow, registered cow.
        if (role == Qt::DisplayRole)
            return {};
        // The first test that holds decides. An error hides the other states, and a cull cow keeps
        // the cull colour even when she has a bull.
        if (role == PapelCorStatus) {
            QColor cor;
            if (linha.PossuiErro())
                cor = QColor(0xE5, 0x39, 0x35);
            else if (linha.Valor(C::NumeroAnimal).trimmed().isEmpty())
                cor = QColor(0xBD, 0xBD, 0xBD);
            else if (linha.Marcado(C::VacaRefugo))
                cor = QColor(0x8D, 0x6E, 0x63);
            else if (linha.Valor(C::ReprodutorIATF).isEmpty())
                cor = QColor(0xFB, 0xC0, 0x2D);
            else
                cor = QColor(0x43, 0xA0, 0x47);
            return cor;
        }
        if (role == Qt::ToolTipRole)
            return linha.ErroGravacao().isEmpty() ? QVariant() : QVariant(linha.ErroGravacao());
        return {};
    }
    case TC::tcOrdemIatf:
        if (role == Qt::DisplayRole)
            return linha.OrdemIatf;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    case TC::tcCampo:
        break;
    }
    const TReferenciaCampoIATF& ref = ReferenciaCampo(coluna.Campo);
    const bool check = ref.Editor == TEnumEditorCampoIatf::eciCheck;
    // The failed save belongs to one field, and only that cell turns red and shows the message.
    // The status column shows the error for the row as a whole.
    const bool comErro = linha.PossuiErro() && linha.CampoComErro() == coluna.Campo;
    switch (role) {
    // A check field gives no text, so only its box is drawn. For the others the engine supplies
    // the text to show, while EditRole below gives the stored value the editors work with.
    case Qt::DisplayRole:
        return check ? QVariant() : QVariant(m_motor.TextoCampo(linha, coluna.Campo));
    case Qt::EditRole:
        return linha.Valor(coluna.Campo);
    case Qt::CheckStateRole:
        if (check)
            return linha.Marcado(coluna.Campo) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        if (comErro)
            return QColor(0xFF, 0xAD, 0xAD);
        return {};
    case Qt::ToolTipRole:
        return comErro ? QVariant(linha.ErroGravacao()) : QVariant();
    case Qt::TextAlignmentRole:
        if (ref.Editor == TEnumEditorCampoIatf::eciDecimal)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool TModeloGradeLoteAnimal::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const TColuna& coluna = Colunas()[index.column()];
    TDadoIatf& linha = Linha(index.row());
    if (coluna.Tipo == TC::tcMarca) {
        // Ticking a row only marks it in the engine and saves nothing.
        if (role != Qt::CheckStateRole)
            return false;
        m_motor.MarcaLinha(linha, value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (coluna.Tipo != TC::tcCampo)
        return false;
    const TReferenciaCampoIATF& ref = ReferenciaCampo(coluna.Campo);
    QString valor;
    // A check field is stored as "1" or "0". A click arrives as a check state, a written value as
    // text, and a text other than "1" counts as unticked.
    if (ref.Editor == TEnumEditorCampoIatf::eciCheck) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        valor = (role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toString() == QLatin1String("1"))
                    ? QStringLiteral("1")
                    : QStringLiteral("0");
    } else {
        if (role != Qt::EditRole)
            return false;
        valor = value.toString();
    }
    // An unchanged value is not saved again, unless the field still has a pending change or the
    // row has an error. Then entering the same value once more repeats the save.
    if (valor == linha.Valor(coluna.Campo) && !linha.Alterado(coluna.Campo) && !linha.PossuiErro())
        return true;
    // A changed value that arrives while the engine is still saving another is refused, so saves
    // through this model do not nest.
    if (m_gravando)
        return false;
    // The engine's index is noted before the save because the display order may be different after
    // it. LinhaModelo then finds the row's new place.
    const int indiceLinha = IndiceLinha(index.row());
    // The value enters the row before the save, and a refusal does not take it back here, so the
    // cell can go on showing what was typed beside the error.
    m_motor.DefineValor(linha, coluna.Campo, valor);
    m_gravando = true;
    const auto resultado = m_motor.GravaCampoLinha(linha, coluna.Campo);
    m_gravando = false;
    const int linhaModelo = LinhaModelo(indiceLinha);
    // The row is -1 when the save left it out of the display order. There is nothing to repaint
    // then, but the signals below still go out with -1, which their receivers must accept.
    if (linhaModelo >= 0)
        AtualizaLinha(linhaModelo);
    // The row's error text is read after the save, so the reference has to outlive it. A refused
    // save still returns true, and the signal alone tells it; a result other than these two sends
    // nothing.
    if (resultado == TMotorGradeLoteAnimal::TResultadoGravacao::rgRecusado)
        emit GravacaoRecusada(linhaModelo, linha.ErroGravacao());
    else if (resultado == TMotorGradeLoteAnimal::TResultadoGravacao::rgGravado)
        emit LinhaGravada(linhaModelo);
    return true;
}

// Check cells are checkable but not editable, so a click ticks them without opening an editor. The
// status and order columns can only be selected.
Qt::ItemFlags TModeloGradeLoteAnimal::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TColuna& coluna = Colunas()[index.column()];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (coluna.Tipo == TC::tcMarca)
        return f | Qt::ItemIsUserCheckable;
    if (coluna.Tipo != TC::tcCampo)
        return f;
    if (ReferenciaCampo(coluna.Campo).Editor == TEnumEditorCampoIatf::eciCheck)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant TModeloGradeLoteAnimal::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows are numbered from 1 by their place on the screen, not by the engine's index.
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    const TColuna& coluna = Colunas()[section];
    if (role == Qt::DisplayRole)
        return coluna.Cabecalho;
    if (role == Qt::ToolTipRole && !coluna.Dica.isEmpty())
        return coluna.Dica;
    return {};
}

// Nothing happens between the two calls because the rows live in the engine and have already
// changed. The reset makes the views drop their indexes and selection and read everything again.
void TModeloGradeLoteAnimal::Recarrega()
{
    beginResetModel();
    endResetModel();
}

// The whole row is announced, since saving one field can also change the status colour and the
// error marks in other columns. A row of -1 is ignored.
void TModeloGradeLoteAnimal::AtualizaLinha(int linhaModelo)
{
    if (linhaModelo < 0 || linhaModelo >= rowCount())
        return;
    emit dataChanged(index(linhaModelo, 0), index(linhaModelo, columnCount() - 1));
}
