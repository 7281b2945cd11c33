/*
 * Builds the screen that lists, filters and edits persons, along with their profiles and
 * telephones, which are saved apart from the person's row. AbreDados loads the lookup lists and
 * the listing; CarregaCadastro then copies the current row into the controls. A user's change puts
 * the row in edit through Altera, and AntesDePostar copies the unbound controls back when the row
 * is posted. ConfirmaGravacao writes the row, profiles and telephones in one transaction and then
 * refreshes MapPefilPessoas, from which the listing's profile columns are drawn. While code fills
 * the controls, m_carregando mutes their handlers.
 */
#include "TfrmCadastroPessoa.h"

#include "registers/regras/ConsultasPessoa.h"
#include "core/dominio/ValoresBanco.h"

#include "core/dataset/AvisosConjuntoDados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/FuncoesDataSet.h"
#include "core/dataset/sql/GeraSQL.h"
#include "core/dataset/ModeloConjuntoDados.h"
#include "gui/services/ligacoes/LigacaoEdit.h"
#include "core/db/Excecoes.h"
#include "core/db/FuncoesBanco.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/FormatosEntrada.h"
#include "gui/services/AberturaTelas.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

QString SimNao(bool sim) { return RetornaMensagem(sim ? QStringLiteral("Sim") : QStringLiteral("Não")); }

// A format of 0, the default, leaves the edit without a tag; the CPF, CNPJ and CEP edits pass one.
QLineEdit* Edit(QWidget* pai, const char* nome, int tamanho, int formato = 0)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    if (formato > 0)
        DefineTag(edit, formato);
    return edit;
}

QCheckBox* Check(QWidget* pai, const char* nome, const QString& texto)
{
    auto* check = new QCheckBox(texto, pai);
    check->setObjectName(QLatin1String(nome));
    return check;
}

// The listing's profile columns, in their order, with their codes.
struct ColunaPerfil {
    // Both the name of the calculated field and the column name given to the listing's model, so
    // the two cannot drift apart.
    const char* campo;
    // Held as UTF-8 bytes and decoded with fromUtf8 where the caption is set, because of the
    // accents.
    const char* rotulo;
    // The profile code that TemPerfil looks up for this column.
    int codigo;
};
// The order here is the order of the columns on screen. The constructor creates one field per
// entry and PreparaListagem lists them, but the widths there are written out by hand and must
// follow a new entry.
constexpr ColunaPerfil ColunasPerfil[] = {
    {"IMPLANTE", "Implante", TfrmCadastroPessoa::PerfilImplante},
    {"INSEMINADOR", "Inseminador", TfrmCadastroPessoa::PerfilInseminador},
    {"PROPRIETARIO", "Proprietário", TfrmCadastroPessoa::PerfilProprietario},
    {"RETIRADA", "Retirada", TfrmCadastroPessoa::PerfilRetirada},
    {"TECNICO", "Técnico", TfrmCadastroPessoa::PerfilTecnico},
};

// Reads the flag that belongs to a code, the counterpart of MarcaPerfil. A new profile needs a
// case in both; a code without one reads as false.
bool TemPerfil(const TPerfilPessoa& perfil, int codigo)
{
    switch (codigo) {
    case TfrmCadastroPessoa::PerfilProprietario: return perfil.Proprietario;
    case TfrmCadastroPessoa::PerfilImplante: return perfil.Implante;
    case TfrmCadastroPessoa::PerfilRetirada: return perfil.Retirada;
    case TfrmCadastroPessoa::PerfilInseminador: return perfil.Inseminador;
    case TfrmCadastroPessoa::PerfilTecnico: return perfil.Tecnico;
    }
    return false;
}

// Sets one flag and leaves the others, so calling it for each code of a person adds up the whole
// profile. Unknown codes are ignored.
void MarcaPerfil(TPerfilPessoa& perfil, int codigo)
{
    switch (codigo) {
    case TfrmCadastroPessoa::PerfilProprietario: perfil.Proprietario = true; break;
    case TfrmCadastroPessoa::PerfilImplante: perfil.Implante = true; break;
    case TfrmCadastroPessoa::PerfilRetirada: perfil.Retirada = true; break;
    case TfrmCadastroPessoa::PerfilInseminador: perfil.Inseminador = true; break;
    case TfrmCadastroPessoa::PerfilTecnico: perfil.Tecnico = true; break;
    }
}

} // namespace

// The first connection serves the screen's own queries and transaction; the second is kept for
// GravaComplementos, which passes it on when profiles and telephones are written.
TfrmCadastroPessoa::TfrmCadastroPessoa(Conexao& conexao, Conexao& geral, QWidget* parent)
    : TfrmPadraoCadastroCompleto(conexao, parent), m_geral(geral)
{
    setObjectName(QStringLiteral("frmCadastroPessoa"));
    setWindowTitle(QStringLiteral("Pessoas"));
    m_tipos = CriaQueryDataSet(ConexaoTela());
    m_tipos->DefineConsulta(ConsultasPessoa::TiposPessoa());
    m_estados = CriaQueryDataSet(ConexaoTela());
    m_estados->DefineConsulta(ConsultasPessoa::Estados());
    m_municipios = CriaQueryDataSet(ConexaoTela());
    m_municipios->DefineConsulta(ConsultasPessoa::Municipios());
    MontaTela();

    // One calculated text field per profile. None of them is a column of the person's table.
    for (const ColunaPerfil& coluna : ColunasPerfil) {
        Campo& campo = cdsEntrada->AdicionaCampo(QLatin1String(coluna.campo), TipoDado::Texto, 10, NaturezaCampo::Calculado);
        campo.DefineRotulo(QString::fromUtf8(coluna.rotulo));
        const int codigo = coluna.codigo;
        // Read from the map when drawn, so that a save shows at once.
        campo.AoObterTexto = [this, codigo](const Campo& c, bool) {
            const Campo* chave = c.Conjunto().ProcuraCampo(QStringLiteral("CDPESSOA"));
            if (!chave || chave->EhNulo())
                return QString();
            const auto it = MapPefilPessoas.constFind(chave->ComoInteiro());
            // A person absent from the map shows a blank, while one who is there shows yes or no
            // in each column. Someone with just the Implante profile reads "Sim" there and "Não"
            // in the other four.
            return it == MapPefilPessoas.constEnd() ? QString() : SimNao(TemPerfil(*it, codigo));
        };
    }

    TQueryDataSet& cds = *cdsEntrada;
    cds.AposAbrir = [this, base = cds.AposAbrir](ConjuntoDados& conjunto) {
        if (base)
            base(conjunto);
        PreparaListagem();
        // The popup shows no listing, so reading everyone's profiles would be wasted work.
        if (!ChamadaPopup())
            CarregaPerfis();
    };
    // Here the key and the contractor are filled before the earlier handler runs, so it finds them
    // set. The form's own AntesDePostar comes last and copies the controls into the row.
    cds.AntesDePostar = [this, base = cds.AntesDePostar](ConjuntoDados& conjunto) {
        // A row that already has a key keeps it. An insertion gets its code from the generator at
        // this point, which is why ConfirmaGravacao reads the key after posting.
        if (conjunto.Estado() == EstadoConjunto::Insercao && conjunto.CampoPorNome(RetornaCampoChave()).EhNulo()) {
            conjunto.CampoPorNome(RetornaCampoChave()).DefineValor(RetornaProximoCodigo(ConexaoTela(), QStringLiteral("GEN_PESSOA")));
            conjunto.CampoPorNome(QStringLiteral("CDCONTRATANTE"))
                .DefineValor(RetornaContratanteFazenda(ConexaoTela()));
        }
        if (base)
            base(conjunto);
        AntesDePostar(conjunto);
    };
}

TfrmCadastroPessoa::~TfrmCadastroPessoa() = default;

// Builds the filter, then the record page, and connects the signals last, so the widgets can be
// created and arranged without setting off a handler.
void TfrmCadastroPessoa::MontaTela()
{
    // Filter: the name and the profiles.
    auto* filtro = new QGridLayout;
    edtNomeFiltro = Edit(gb1, "edtNomeFiltro", 100);
    filtro->addWidget(new QLabel(QStringLiteral("Nome"), gb1), 0, 0);
    filtro->addWidget(edtNomeFiltro, 0, 1, 1, 5);
    checkImplanteFiltro = Check(gb1, "checkImplanteFiltro", QStringLiteral("Implante"));
    checkInseminadorFiltro = Check(gb1, "checkInseminadorFiltro", QStringLiteral("Inseminador"));
    checkProprietarioFiltro = Check(gb1, "checkProprietarioFiltro", QStringLiteral("Proprietário"));
    checkRetiradaFiltro = Check(gb1, "checkRetiradaFiltro", QStringLiteral("Retirada"));
    checkTecnicoFiltro = Check(gb1, "checkTecnicoFiltro", QStringLiteral("Técnico"));
    int coluna = 1;
    for (QCheckBox* check : {checkImplanteFiltro, checkInseminadorFiltro, checkProprietarioFiltro, checkRetiradaFiltro,
                             checkTecnicoFiltro})
        filtro->addWidget(check, 1, coluna++);
    layoutFiltro()->addLayout(filtro);
    // A part of the name in capitals, and any of the profiles ticked.
    TCampoFiltro comPerfis{QStringLiteral("CDPERFIL"), TTipoCampoFiltro::Chaves, TOperadorFiltro::Em};
    comPerfis.Moldura = ConsultasPessoa::MolduraComPerfis();
    DefineCamposFiltro({{{QStringLiteral("NOME"), TTipoCampoFiltro::TextoMaiusculas, TOperadorFiltro::Contem},
                         [this]() -> QVariant {
                             const QString nome = edtNomeFiltro->text();
                             // The text goes in capitals to match the criterion's type. A name
                             // made up of blanks gives an empty value and does not restrict the
                             // listing.
                             return nome.trimmed().isEmpty() ? QVariant() : QVariant(ConverteMaiuscula(nome));
                         }},
                        {comPerfis, [this] {
                             // Gathers the codes of the boxes ticked at the moment of filtering:
                             // Implante and Técnico together give a list of two codes. With none
                             // ticked the list is empty.
                             QList<qint64> codigos;
                             for (const auto& [check, codigo] :
                                  QList<QPair<QCheckBox*, int>>{{checkImplanteFiltro, PerfilImplante},
                                                                {checkInseminadorFiltro, PerfilInseminador},
                                                                {checkProprietarioFiltro, PerfilProprietario},
                                                                {checkRetiradaFiltro, PerfilRetirada},
                                                                {checkTecnicoFiltro, PerfilTecnico}})
                                 if (check->isChecked())
                                     codigos.append(codigo);
                             return QVariant::fromValue(codigos);
                         }}});

    // Record.
    auto* grade = new QGridLayout;
    auto* grbAtivo = new QGroupBox(QStringLiteral("Ativa"), tabCadastro);
    grbAtivo->setObjectName(QStringLiteral("grbAtivo"));
    auto* ativo = new QHBoxLayout(grbAtivo);
    rdbAtivoSim = new QRadioButton(QStringLiteral("Sim"), grbAtivo);
    rdbAtivoSim->setObjectName(QStringLiteral("rdbAtivoSim"));
    rdbAtivoNao = new QRadioButton(QStringLiteral("Não"), grbAtivo);
    rdbAtivoNao->setObjectName(QStringLiteral("rdbAtivoNao"));
    ativo->addWidget(rdbAtivoSim);
    ativo->addWidget(rdbAtivoNao);
    edtNome = Edit(tabCadastro, "edtNome", 100);
    cbbTipoPessoa = new QComboBox(tabCadastro);
    cbbTipoPessoa->setObjectName(QStringLiteral("cbbTipoPessoa"));
    // The length leaves room for the punctuation: a CPF has 11 digits and 3 marks, 14 in all, and
    // the CNPJ below has 14 digits and 4 marks, 18 in all. AntesDePostar removes the marks before
    // storing.
    edtCpf = Edit(tabCadastro, "edtCpf", 14, teCPF);
    edtCnpj = Edit(tabCadastro, "edtCnpj", 18, teCNPJ);
    edtInscricaoEstadual = Edit(tabCadastro, "edtInscricaoEstadual", 20);
    edtEmail = Edit(tabCadastro, "edtEmail", 100);
    edtEndereco = Edit(tabCadastro, "edtEndereco", 100);
    edtBairro = Edit(tabCadastro, "edtBairro", 50);
    cbbEstado = new QComboBox(tabCadastro);
    cbbEstado->setObjectName(QStringLiteral("cbbEstado"));
    cbbMunicipio = new QComboBox(tabCadastro);
    cbbMunicipio->setObjectName(QStringLiteral("cbbMunicipio"));
    edtCep = Edit(tabCadastro, "edtCep", 10, teCEP);
    edtTelefone1 = Edit(tabCadastro, "edtTelefone1", 20);
    edtTelefone2 = Edit(tabCadastro, "edtTelefone2", 20);
    edtTelefone3 = Edit(tabCadastro, "edtTelefone3", 20);

    auto rotulo = [this](const char* texto) { return new QLabel(QString::fromUtf8(texto), tabCadastro); };
    grade->addWidget(grbAtivo, 0, 0, 1, 2);
    grade->addWidget(rotulo("Nome"), 1, 0);
    grade->addWidget(edtNome, 1, 1, 1, 5);
    grade->addWidget(rotulo("Tipo de pessoa"), 2, 0);
    grade->addWidget(cbbTipoPessoa, 2, 1);
    grade->addWidget(rotulo("CPF"), 2, 2);
    grade->addWidget(edtCpf, 2, 3);
    grade->addWidget(rotulo("CNPJ"), 3, 0);
    grade->addWidget(edtCnpj, 3, 1);
    grade->addWidget(rotulo("Inscrição Estadual"), 3, 2);
    grade->addWidget(edtInscricaoEstadual, 3, 3);
    grade->addWidget(rotulo("E-mail"), 4, 0);
    grade->addWidget(edtEmail, 4, 1, 1, 5);
    grade->addWidget(rotulo("Endereço"), 5, 0);
    grade->addWidget(edtEndereco, 5, 1, 1, 5);
    grade->addWidget(rotulo("Bairro"), 6, 0);
    grade->addWidget(edtBairro, 6, 1);
    grade->addWidget(rotulo("CEP"), 6, 2);
    grade->addWidget(edtCep, 6, 3);
    grade->addWidget(rotulo("UF"), 7, 0);
    grade->addWidget(cbbEstado, 7, 1);
    grade->addWidget(rotulo("Município"), 7, 2);
    grade->addWidget(cbbMunicipio, 7, 3);
    grade->addWidget(rotulo("Telefone 1"), 8, 0);
    grade->addWidget(edtTelefone1, 8, 1);
    grade->addWidget(rotulo("Telefone 2"), 8, 2);
    grade->addWidget(edtTelefone2, 8, 3);
    grade->addWidget(rotulo("Telefone 3"), 8, 4);
    grade->addWidget(edtTelefone3, 8, 5);
    auto* perfis = new QGroupBox(QStringLiteral("Perfis"), tabCadastro);
    perfis->setObjectName(QStringLiteral("grbPerfis"));
    auto* linhaPerfis = new QHBoxLayout(perfis);
    checkImplante = Check(perfis, "checkImplante", QStringLiteral("Implante"));
    checkInseminador = Check(perfis, "checkInseminador", QStringLiteral("Inseminador"));
    checkProprietario = Check(perfis, "checkProprietario", QStringLiteral("Proprietário"));
    checkRetirada = Check(perfis, "checkRetirada", QStringLiteral("Retirada"));
    checkTecnico = Check(perfis, "checkTecnico", QStringLiteral("Técnico"));
    // The owner comes from the web system: shown, never changed here.
    checkProprietario->setEnabled(false);
    for (QCheckBox* check : {checkImplante, checkInseminador, checkProprietario, checkRetirada, checkTecnico})
        linhaPerfis->addWidget(check);
    grade->addWidget(perfis, 9, 0, 1, 6);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    layoutCadastro()->addLayout(grade);

    // Just these four edits are tied to their columns. The other controls are filled by
    // CarregaDadosPessoa and read back by AntesDePostar, so a new one must be added to both.
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("NOME"), edtNome);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("EMAIL"), edtEmail);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("ENDERECO"), edtEndereco);
    new LigacaoEdit(cdsEntrada.get(), QStringLiteral("BAIRRO"), edtBairro);

    // The controls filled in code put the row in edit when the user changes them.
    for (QRadioButton* radio : {rdbAtivoSim, rdbAtivoNao})
        connect(radio, &QRadioButton::toggled, this, [this] { Altera(); });
    // The owner's box is left out, since it is disabled and changes just from code. The others
    // also refresh the buttons, because the inseminator's box decides whether deletion is offered.
    for (QCheckBox* check : {checkImplante, checkInseminador, checkRetirada, checkTecnico})
        connect(check, &QCheckBox::toggled, this, [this] {
            Altera();
            AtualizaBotoes(*cdsEntrada);
        });
    // textEdited is emitted for typing and not for setText or clear, so loading a person does not
    // put the row in edit through these.
    for (QLineEdit* edit : {edtCpf, edtCnpj, edtInscricaoEstadual, edtCep, edtTelefone1, edtTelefone2, edtTelefone3})
        connect(edit, &QLineEdit::textEdited, this, [this] { Altera(); });
    // The handler returns early during a loading, when CarregaCadastro or IniciaInclusao calls
    // HabilitaDocumentos once the controls are filled.
    connect(cbbTipoPessoa, &QComboBox::currentIndexChanged, this, [this] {
        if (m_carregando)
            return;
        HabilitaDocumentos();
        Altera();
    });
    // Choosing another state empties the municipality, because FiltraMunicipios rebuilds that list
    // with nothing selected.
    connect(cbbEstado, &QComboBox::currentIndexChanged, this, [this] {
        if (m_carregando)
            return;
        FiltraMunicipios();
        Altera();
    });
    connect(cbbMunicipio, &QComboBox::currentIndexChanged, this, [this] { Altera(); });
}

// Runs after each opening, when the query's columns exist, and sets captions, column order and
// widths.
void TfrmCadastroPessoa::PreparaListagem()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (Campo* ativa = cds.ProcuraCampo(QStringLiteral("ATIVA"))) {
        ativa->DefineRotulo(QStringLiteral("Ativa"));
        // Shows a stored 1 as the translated "Sim" and any other number as "Não"; a null stays
        // blank.
        ativa->AoObterTexto = [](const Campo& c, bool) {
            return c.EhNulo() ? QString() : SimNao(c.ComoInteiro() == 1);
        };
    }
    if (Campo* nome = cds.ProcuraCampo(QStringLiteral("NOME")))
        nome->DefineRotulo(QStringLiteral("Nome"));
    QStringList colunas{QLatin1String(CampoMarcacao), QStringLiteral("ATIVA"), QStringLiteral("NOME")};
    for (const ColunaPerfil& coluna : ColunasPerfil)
        colunas << QLatin1String(coluna.campo);
    modeloListagem->DefineColunas(colunas);
    // Matched by position: the tick, ATIVA, NOME and then 80 for each of the five profile columns.
    const QList<int> larguras{20, 40, 350, 80, 80, 80, 80, 80};
    for (int i = 0; i < larguras.size(); ++i)
        gridListagem->setColumnWidth(i, larguras[i]);
}

// Rebuilds the whole map from one query, so the listing needs no query for each cell it draws.
void TfrmCadastroPessoa::CarregaPerfis()
{
    // One read for every person's profiles (a person without any gets none).
    MapPefilPessoas.clear();
    const QHash<int, QList<int>> perfis = ConsultasPessoa::PerfisDeTodas(ConexaoTela());
    for (auto it = perfis.constBegin(); it != perfis.constEnd(); ++it) {
        // The index operator creates the person's entry with its default profile, and MarcaPerfil
        // then turns on one flag per code.
        TPerfilPessoa& perfil = MapPefilPessoas[it.key()];
        for (const int codigo : it.value())
            MarcaPerfil(perfil, codigo);
    }
}

// Opens the lookups, fills the combos and then opens the listing itself, without calling the base.
// The lookups are closed first, so that their rows are read again.
void TfrmCadastroPessoa::AbreDados()
{
    m_tipos->Fecha();
    m_tipos->Abre();
    m_estados->Fecha();
    m_estados->Abre();
    m_municipios->Fecha();
    m_municipios->Abre();
    // Filling and clearing the combos emits currentIndexChanged. Unmuted, those signals would
    // clear the documents and rebuild the municipalities.
    m_carregando = true;
    cbbTipoPessoa->clear();
    PreencheComboCampos(*cbbTipoPessoa, *m_tipos, QStringLiteral("CDTIPOPESSOA"), QStringLiteral("NOME"), true);
    cbbEstado->clear();
    PreencheComboCampos(*cbbEstado, *m_estados, QStringLiteral("CDESTADO"), QStringLiteral("SIGLA"));
    // Starts with nothing selected. The municipality combo is not filled here, since its contents
    // depend on the state.
    cbbTipoPessoa->setCurrentIndex(-1);
    cbbEstado->setCurrentIndex(-1);
    m_carregando = false;
    TQueryDataSet& cds = *cdsEntrada;
    if (ChamadaPopup()) {
        // The popup adds one person: the listing's rows are of no use there.
        cds.DefineConsulta(ConsultasPessoa::Nenhuma());
        return;
    }
    // A query already set on the dataset is kept, and just a dataset with no command gets the one
    // for all persons.
    if (cds.ComandoTexto().isEmpty())
        cds.DefineConsulta(ConsultasPessoa::Todas());
    cds.LimpaIndices();
    cds.Abre();
    // With no rows the dataset is left closed, which is why the other methods test Ativo before
    // touching a field. With rows, the tick list is filled from them.
    if (cds.Vazio())
        cds.Fecha();
    else
        CheckList.PreencheLista(cds);
}

// The base stores the record first, and then the three lookups are closed; AbreDados opens them
// again.
void TfrmCadastroPessoa::GuardaRegistro()
{
    TfrmPadraoCadastroCompleto::GuardaRegistro();
    m_tipos->Fecha();
    m_municipios->Fecha();
    m_estados->Fecha();
}

// Lets the base insert the row and then puts the controls without a binding at their starting
// values. If the base did not end up inserting, nothing is touched.
void TfrmCadastroPessoa::IniciaInclusao()
{
    TfrmPadraoCadastroCompleto::IniciaInclusao();
    if (!cdsEntrada->Ativo() || cdsEntrada->Estado() != EstadoConjunto::Insercao)
        return;
    m_carregando = true;
    rdbAtivoSim->setChecked(true);
    // The first type is proposed, which HabilitaDocumentos treats as the one with a CPF. With an
    // empty list nothing is selected.
    cbbTipoPessoa->setCurrentIndex(cbbTipoPessoa->count() > 0 ? 0 : -1);
    for (QLineEdit* edit : {edtCpf, edtCnpj, edtInscricaoEstadual, edtCep, edtTelefone1, edtTelefone2, edtTelefone3})
        edit->clear();
    cbbEstado->setCurrentIndex(-1);
    // The state's handler is muted, so the municipalities of the person shown before are removed
    // by hand.
    cbbMunicipio->clear();
    for (QCheckBox* check : {checkImplante, checkInseminador, checkProprietario, checkRetirada, checkTecnico})
        check->setChecked(false);
    // Comes after the loop that unticks every profile. EhInseminador is set by AbrePopup when the
    // caller passes a parameter list.
    checkInseminador->setChecked(EhInseminador);
    // The person shown before may have been an owner, whose name is locked by CarregaDadosPessoa.
    edtNome->setEnabled(true);
    m_carregando = false;
    // Called after the flag is down because the type combo's handler did not run. It opens the CPF
    // and closes the CNPJ and the state registration when the first type is selected.
    HabilitaDocumentos();
    if (edtNome->isVisible())
        edtNome->setFocus();
}

// Persons are not deleted from this screen: the request ends in the message PodeExcluir shows, and
// the dataset is not touched.
void TfrmCadastroPessoa::ExcluiRegistros(TQueryDataSet& dataSet)
{
    Q_UNUSED(dataSet);
    PodeExcluir();
}

// Refuses in every case and explains why in the message, so a caller needs to show nothing more.
bool TfrmCadastroPessoa::PodeExcluir()
{
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG187")));
    return false;
}

void TfrmCadastroPessoa::AtualizaBotoes(ConjuntoDados& dataSet)
{
    TfrmPadraoCadastroCompleto::AtualizaBotoes(dataSet);
    // Applied after the base has set the buttons, so that its decision does not override this one.
    // It reads the box and not the stored profile, so ticking it disables the button at once.
    if (tabControl->currentWidget() == tabCadastro && checkInseminador->isChecked())
        btnExcluir->setEnabled(false);
}

TListagem TfrmCadastroPessoa::Listagem() const { return ConsultasPessoa::Listagem(); }

void TfrmCadastroPessoa::CarregaCadastro()
{
    TfrmPadraoCadastroCompleto::CarregaCadastro();
    if (tabControl->currentWidget() != tabCadastro || !cdsEntrada->Ativo() || cdsEntrada->Vazio())
        return;
    if (cdsEntrada->Estado() == EstadoConjunto::Insercao)
        return;  // a new row keeps what the inclusion or the user put in the controls
    CarregaDadosPessoa();
    // Follows the loading because it depends on the type just selected, whose handler was muted.
    HabilitaDocumentos();
}

// Fills the controls from the row, the lookups and two further queries. The whole of it runs
// muted, so that showing a person does not put the row in edit.
void TfrmCadastroPessoa::CarregaDadosPessoa()
{
    TQueryDataSet& cds = *cdsEntrada;
    m_carregando = true;
    const bool ativa = cds.CampoPorNome(QStringLiteral("ATIVA")).ComoInteiro() == 1;
    // Both radios are set: Qt does not let the checked button of an exclusive group be unchecked,
    // so for an inactive person the second call moves the mark.
    rdbAtivoSim->setChecked(ativa);
    rdbAtivoNao->setChecked(!ativa);
    const Campo& tipo = cds.CampoPorNome(QStringLiteral("CDTIPOPESSOA"));
    // The type's code is used directly as the combo's index, so the types must be listed in code
    // order starting at 0. With two types, a stored 2 or a null selects nothing.
    cbbTipoPessoa->setCurrentIndex(tipo.EhNulo() || tipo.ComoInteiro() >= cbbTipoPessoa->count() ? -1 : tipo.ComoInteiro());
    const QString cpf = cds.CampoPorNome(QStringLiteral("CPF")).Texto();
    edtCpf->setText(cpf.isEmpty() ? QString() : FormataCPF(cpf));
    const QString cnpj = cds.CampoPorNome(QStringLiteral("CNPJ")).Texto();
    edtCnpj->setText(cnpj.isEmpty() ? QString() : FormataCNPJ(cnpj));
    edtInscricaoEstadual->setText(SomenteNumeros(cds.CampoPorNome(QStringLiteral("INSCRICAOESTADUAL")).Texto()));
    const Campo& municipio = cds.CampoPorNome(QStringLiteral("CDMUNICIPIO"));
    if (municipio.EhNulo()) {
        cbbEstado->setCurrentIndex(-1);
        FiltraMunicipios();
    } else {
        // The row stores just the municipality, and its state is looked up. The order that follows
        // is needed: the state is selected, FiltraMunicipios fills the list for it, and then the
        // municipality can be found there.
        const QVariant estado = m_municipios->Pesquisa(QStringLiteral("CDMUNICIPIO"), municipio.Valor(), QStringLiteral("CDESTADO"));
        SelecionaChaveCombo(*cbbEstado, estado.toString());
        FiltraMunicipios();
        SelecionaChaveCombo(*cbbMunicipio, municipio.Texto());
    }
    const QString cep = cds.CampoPorNome(QStringLiteral("CEP")).Texto();
    edtCep->setText(cep.isEmpty() ? QString() : FormataCEP(cep));
    const int chave = cds.CampoPorNome(RetornaCampoChave()).ComoInteiro();
    // Read from the database for this person and not from the listing's map, which is not filled
    // in the popup.
    TPerfilPessoa perfil;
    for (const int codigo : ConsultasPessoa::Perfis(ConexaoTela(), chave))
        MarcaPerfil(perfil, codigo);
    checkProprietario->setChecked(perfil.Proprietario);
    checkImplante->setChecked(perfil.Implante);
    checkRetirada->setChecked(perfil.Retirada);
    checkInseminador->setChecked(perfil.Inseminador);
    checkTecnico->setChecked(perfil.Tecnico);
    // An owner's name is the web system's.
    edtNome->setEnabled(!perfil.Proprietario);
    // Emptied first, because a person with fewer numbers would otherwise show those of the one
    // before.
    for (QLineEdit* edit : Telefones())
        edit->clear();
    {
        const QStringList telefones = ConsultasPessoa::Telefones(ConexaoTela(), chave);
        const QList<QLineEdit*> edits = Telefones();
        // Stops at the shorter of the two lists: with two numbers the third edit stays blank, and
        // with five the first three are shown.
        for (int i = 0; i < edits.size() && i < telefones.size(); ++i)
            edits.at(i)->setText(telefones.at(i));
    }
    m_carregando = false;
}

// Index 0 opens the CPF, index 1 the CNPJ and the state registration, and no selection closes all
// three. What does not apply is cleared as well as disabled, because AntesDePostar stores the
// edits as they stand: going from index 1 to 0 drops the CNPJ at the next save.
void TfrmCadastroPessoa::HabilitaDocumentos()
{
    const int tipo = cbbTipoPessoa->currentIndex();
    const bool fisica = tipo == 0;
    const bool juridica = tipo == 1;
    if (!fisica)
        edtCpf->clear();
    if (!juridica) {
        edtCnpj->clear();
        edtInscricaoEstadual->clear();
    }
    edtCpf->setEnabled(fisica);
    edtCnpj->setEnabled(juridica);
    edtInscricaoEstadual->setEnabled(juridica);
}

// Fills the municipality combo for the state selected and leaves nothing chosen in it.
void TfrmCadastroPessoa::FiltraMunicipios()
{
    // The previous value is put back at the end instead of false: CarregaDadosPessoa calls this in
    // the middle of its own muted stretch, which must go on afterwards.
    const bool carregando = m_carregando;
    m_carregando = true;
    cbbMunicipio->clear();
    const QString estado = RetornaChaveCombo(*cbbEstado);
    bool ok = false;
    const int codigo = estado.toInt(&ok);
    // The key "35" gives the filter CDESTADO=35. With no state selected the key is no number, and
    // the filter asks for code -1 so that the list comes out empty instead of showing every
    // municipality.
    m_municipios->DefineFiltro(ok ? QStringLiteral("CDESTADO=%1").arg(codigo) : QStringLiteral("CDMUNICIPIO=-1"));
    m_municipios->DefineFiltrado(true);
    PreencheComboCampos(*cbbMunicipio, *m_municipios, QStringLiteral("CDMUNICIPIO"), QStringLiteral("NOME"));
    cbbMunicipio->setCurrentIndex(-1);
    m_carregando = carregando;
}

// Puts the row in edit after a user's change in an unbound control. It does nothing while code
// fills the controls, with the dataset closed or outside the record page.
void TfrmCadastroPessoa::Altera()
{
    if (m_carregando || !cdsEntrada->Ativo())
        return;
    if (tabControl->currentWidget() != tabCadastro)
        return;
    EditaRegistro(*cdsEntrada);
}

// The order here pairs the edits with the stored numbers when they are read, and sets the order in
// which they are saved.
QList<QLineEdit*> TfrmCadastroPessoa::Telefones() const { return {edtTelefone1, edtTelefone2, edtTelefone3}; }

// Copies the unbound controls into the row just before it is posted, so the row holds their values
// when ConfirmaGravacao generates the SQL.
void TfrmCadastroPessoa::AntesDePostar(ConjuntoDados& conjunto)
{
    conjunto.CampoPorNome(QStringLiteral("ATIVA")).DefineValor(rdbAtivoNao->isChecked() ? 0 : 1);
    const int tipo = cbbTipoPessoa->currentIndex();
    // The combo's index is stored as the type's code, the reverse of what CarregaDadosPessoa does.
    // No selection is stored as null and not as -1.
    conjunto.CampoPorNome(QStringLiteral("CDTIPOPESSOA")).DefineValor(tipo < 0 ? QVariant() : QVariant(tipo));
    // Just the digits are stored: "111.222.333-44" becomes "11122233344". FormataCPF puts the
    // marks back when the person is shown.
    conjunto.CampoPorNome(QStringLiteral("CPF")).DefineValor(SomenteNumeros(edtCpf->text()));
    conjunto.CampoPorNome(QStringLiteral("CNPJ")).DefineValor(SomenteNumeros(edtCnpj->text()));
    conjunto.CampoPorNome(QStringLiteral("INSCRICAOESTADUAL")).DefineValor(edtInscricaoEstadual->text());
    const QString municipio = RetornaChaveCombo(*cbbMunicipio);
    // An empty key becomes null, since toInt would turn it into municipality 0.
    conjunto.CampoPorNome(QStringLiteral("CDMUNICIPIO")).DefineValor(municipio.isEmpty() ? QVariant() : QVariant(municipio.toInt()));
    conjunto.CampoPorNome(QStringLiteral("CEP")).DefineValor(SomenteNumeros(edtCep->text()));
}

// Gathers the profiles and telephones from the controls and hands them over for writing.
// ConfirmaGravacao calls it inside its transaction, after the person's row is written.
void TfrmCadastroPessoa::GravaComplementos(int cdPessoa, bool novo)
{
    // Every profile but the owner's, which belongs to the web system.
    QList<int> perfis;
    for (const auto& [check, codigo] : QList<QPair<QCheckBox*, int>>{{checkImplante, PerfilImplante},
                                                                    {checkRetirada, PerfilRetirada},
                                                                    {checkInseminador, PerfilInseminador},
                                                                    {checkTecnico, PerfilTecnico}})
        if (check->isChecked())
            perfis.append(codigo);
    QStringList telefones;
    // The three edits go in, empty ones too, so the list has three entries and each keeps its
    // position.
    for (QLineEdit* edit : Telefones())
        telefones.append(edit->text());
    ConsultasPessoa::GravaComplementos(ConexaoTela(), m_geral, cdPessoa, perfis, telefones, novo);
}

// Validates, posts the row to the dataset, writes it with its profiles and telephones, and just
// then refreshes what the screen shows. It returns false on every failure, with the person still
// open for correction.
bool TfrmCadastroPessoa::ConfirmaGravacao()
{
    TQueryDataSet& cds = *cdsEntrada;
    if (!ValidaGravacao() || !cds.Ativo())
        return false;
    // Both states are noted before posting, which ends the edit. DevolveAEdicao needs them to put
    // the row back as it was.
    const bool postou = cds.EmEdicao();
    const bool inserida = cds.Estado() == EstadoConjunto::Insercao;
    try {
        if (postou)
            cds.Posta();
    } catch (const AbortoSilencioso&) {
        return false;  // the validator named the missing fields
    }
    // Read after the post, because a new person receives the key in the handler that runs during
    // it.
    const int chave = cds.CampoPorNome(RetornaCampoChave()).ComoInteiro();
    // The person and everything that hangs on it in one transaction: a failure writes
    // none of it, and the posted row and the controls stay for a correction.
    Conexao& conexao = ConexaoTela();
    try {
        TransacaoGuard transacao(conexao);
        // Both generators are given the same dataset: one covers an inserted row, the other a
        // changed one. The row precedes its profiles and telephones, which refer to its key.
        GeraSQLInsert(conexao, {&cds});
        GeraSQLUpdate(conexao, {&cds});
        GravaComplementos(chave, Inserindo);
        transacao.Confirma();
    } catch (const AbortoSilencioso&) {
        if (postou)
            DevolveAEdicao(cds, inserida);
        return false;
    } catch (const std::exception& falha) {
        // Nothing was written: the record is back in edit as typed (a new person without
        // the key it was given), and the listing shows the persons as they are.
        AvisosConjuntoDados::MostraRecusa(&cds, falha);
        if (postou)
            DevolveAEdicao(cds, inserida);
        return false;
    }
    // Comes after the commit. Until then the dataset still holds its pending changes, which a
    // refused save needs to return to edit.
    cds.ConfirmaAlteracoes();
    // Creates the entry of a new person or updates an existing one, so the listing shows the
    // profiles without another query. The owner's flag is left as it was, since this screen does
    // not save it.
    TPerfilPessoa& perfil = MapPefilPessoas[chave];
    perfil.Implante = checkImplante->isChecked();
    perfil.Retirada = checkRetirada->isChecked();
    perfil.Inseminador = checkInseminador->isChecked();
    perfil.Tecnico = checkTecnico->isChecked();
    CheckList.PreencheLista(cds);
    // Brings the cursor to the person just saved after the tick list has been rebuilt from the
    // dataset.
    cds.Localiza(RetornaCampoChave(), chave);
    // The profile cells are drawn from the map, whose change the grid is not told of, so a repaint
    // is asked for.
    gridListagem->viewport()->update();
    AtualizaTotalRegistros();
    AposGravar();
    return true;
}

void TfrmCadastroPessoa::ConfiguraStatusBar()
{
    StatusBar1->ConfiguraStatusBar(windowTitle(), 42);
    StatusBar1->lblNomeTela->setMinimumWidth(StatusBar1->lblNomeTela->sizeHint().width());
}

void TfrmCadastroPessoa::keyPressEvent(QKeyEvent* evento)
{
    // F12 saves just in the popup, where the button's caption shows the key; otherwise it goes to
    // the base.
    if (evento->key() == Qt::Key_F12 && ChamadaPopup()) {
        btnGravarClick();
        return;
    }
    TfrmPadraoCadastroCompleto::keyPressEvent(evento);
}

// Prepares the screen to add one person and leaves the rest to the base. The call type is set
// first, since AbreDados chooses its query by it.
TPopupInclusao TfrmCadastroPessoa::AbrePopup(const TPopupInclusao& popupInclusao)
{
    // The presence of the list is what counts, not its contents: even an empty one makes the new
    // person start with the inseminator's box ticked in IniciaInclusao.
    if (popupInclusao.ListaParams)
        EhInseminador = true;
    TipoChamadaTela = TEnumTipoChamadaTela::tctPopup;
    btnGravar->setText(QStringLiteral("Gravar (F12)"));
    return TfrmPadraoCadastroCompleto::AbrePopup(popupInclusao);
}
