/*
 * Fills combo boxes with text and key pairs and translates a selection back into a key or a data
 * set row. The fillers that read rows end in PreencheComboCampos, which walks the data set and
 * adds each row through PreencheComboLista; the SQL forms only wrap a temporary query around that
 * walk. RetornaChaveCombo and SelecionaChaveCombo then work on the item data stored there, as
 * text.
 */
#include "FuncoesCombo.h"

#include "gui/services/AberturaTelas.h"
#include "core/mensagens/Traducoes.h"
#include "core/dataset/ControlesDesabilitados.h"
#include "core/dataset/Campo.h"
#include "core/dataset/ConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"

#include <QComboBox>

void PreencheComboLista(QComboBox& combo, const TChaveValor& item, bool traduz)
{
    combo.addItem(traduz ? RetornaMensagem(item.Valor) : item.Valor, item.Chave);
}

void PreencheComboCampos(QComboBox& combo, ConjuntoDados& conjunto, const QString& campoChave,
                         const QString& campoTexto, bool traduz)
{
    // Both fields are looked up once, before the walk; their Texto() is read again on each row.
    const Campo& chave = conjunto.CampoPorNome(campoChave);
    const Campo& texto = conjunto.CampoPorNome(campoTexto);
    const ConjuntoDados::Marcador onde = conjunto.MarcadorAtual();
    // Lives until the function returns, so it covers the walk and also the move back to the
    // starting row.
    ControlesDesabilitados desabilitados(conjunto);
    conjunto.Primeiro();
    while (!conjunto.Eof()) {
        PreencheComboLista(combo, TChaveValor{chave.Texto(), texto.Texto()}, traduz);
        conjunto.Proximo();
    }
    // A bookmark that is not valid, as there may be no row to return to, leaves the data set on
    // its first row instead.
    if (conjunto.MarcadorValido(onde))
        conjunto.IrParaMarcador(onde);
    else
        conjunto.Primeiro();
}

void PreencheComboDataSet(QComboBox& combo, ConjuntoDados& conjunto, const QString& campoChave,
                          const QString& campoTexto, bool traduz)
{
    // A data set opened here stays open for the caller.
    if (!conjunto.Ativo())
        conjunto.Abre();
    PreencheComboCampos(combo, conjunto, campoChave, campoTexto, traduz);
    AjustaLarguraCombo(&combo);
}

void PreencheComboSQL(QComboBox& combo, Conexao& conexao, const QString& comando, const QString& campoChave,
                      const QString& campoTexto, bool traduz)
{
    TQueryDataSet consulta(&conexao, comando);
    consulta.Abre();
    PreencheComboCampos(combo, consulta, campoChave, campoTexto, traduz);
    consulta.Fecha();
}

void PreencheComboSQL(QComboBox& combo, Conexao& conexao, const TConsulta& consulta, const QString& campoChave,
                      const QString& campoTexto, bool traduz)
{
    TQueryDataSet linhas(&conexao);
    linhas.DefineConsulta(consulta);
    linhas.Abre();
    PreencheComboCampos(combo, linhas, campoChave, campoTexto, traduz);
    linhas.Fecha();
}

QString RetornaChaveCombo(const QComboBox& combo)
{
    const int indice = combo.currentIndex();
    if (combo.count() == 0 || indice < 0)
        return {};
    return combo.itemData(indice).toString();
}

QString RetornaChaveComboDataSet(ConjuntoDados& conjunto, const QComboBox& combo, const QString& campo,
                                 const QString& campoChave)
{
    const QString chave = RetornaChaveCombo(combo);
    if (chave.isEmpty() || !conjunto.Ativo())
        return {};
    // The data set stays on the row found. With key "7", campo "NOME" and campoChave "ID", the row
    // whose ID is 7 is located and its NOME returned.
    if (!conjunto.Localiza(campoChave.isEmpty() ? campo : campoChave, chave))
        return {};
    return conjunto.CampoPorNome(campo).Texto();
}

bool SelecionaChaveCombo(QComboBox& combo, const QString& chave)
{
    if (chave.isEmpty()) {
        combo.setCurrentIndex(-1);
        return false;
    }
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemData(i).toString() == chave) {
            combo.setCurrentIndex(i);
            return true;
        }
    }
    return false;
}
