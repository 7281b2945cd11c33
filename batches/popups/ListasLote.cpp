/*
 * Fills the batch screens' combo boxes by running a list query and turning its rows into items,
 * each list function clearing the combo and dropping the selection around that step.
 */
#include "ListasLote.h"

#include "batches/regras/consultas/ConsultasListasLote.h"
#include "core/dataset/TQueryDataSet.h"
#include "gui/controls/FuncoesCombo.h"

#include <QComboBox>

void PreencheComboConsulta(QComboBox& combo, Conexao& conexao, const TConsultaLista& lista)
{
    TQueryDataSet consulta(&conexao);
    lista.AplicaEm(consulta);
    consulta.Abre();
    // The rows are read while the query is open, and are added to whatever the combo already
    // holds.
    PreencheComboCampos(combo, consulta, lista.CampoChave, lista.CampoTexto);
    consulta.Fecha();
}

void PreencheProdutos(QComboBox& combo, Conexao& conexao, const QString& colunaTipo)
{
    combo.clear();
    PreencheComboConsulta(combo, conexao, ConsultasListasLote::ProdutosDoTipo(colunaTipo, false));
    // An empty combo selects its first item by itself when filled, so the selection is dropped
    // afterwards.
    combo.setCurrentIndex(-1);
}

void PreenchePessoasPerfil(QComboBox& combo, Conexao& conexao, int perfil)
{
    combo.clear();
    PreencheComboConsulta(combo, conexao, ConsultasListasLote::PessoasDoPerfil(perfil, false));
    combo.setCurrentIndex(-1);
}

void PreencheReprodutores(QComboBox& combo, Conexao& conexao)
{
    combo.clear();
    PreencheComboConsulta(combo, conexao, ConsultasListasLote::Reprodutores(false));
    combo.setCurrentIndex(-1);
}

void PreenchePartidasReprodutor(QComboBox& combo, Conexao& conexao, qint64 cdReprodutor)
{
    combo.clear();
    // Without a bull the combo is just left empty and no query runs.
    if (cdReprodutor > 0)
        PreencheComboConsulta(combo, conexao, ConsultasListasLote::PartidasDoReprodutor(cdReprodutor, true));
    combo.setCurrentIndex(-1);
}

qint64 ChaveSelecionada(const QComboBox& combo)
{
    // A key that is not a number also becomes 0.
    return RetornaChaveCombo(combo).toLongLong();
}
