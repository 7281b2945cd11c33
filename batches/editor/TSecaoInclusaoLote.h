#pragma once

#include "TSecaoExpansivel.h"
#include "batches/regras/DatasProtocolo.h"

#include <QDate>
#include <array>
#include <memory>

class Conexao;
class TControladorCadastroLote;
class TDadoIatf;
class TSecaoLoteEtapas;
class TValidaCampoObrigatorio;
class TfraInclusaoMatriz;

// "Inclusão individual de matrizes (F11)" of the batch editor: the cow entry line, and what
// ties it to the header: the next cow starts from the header's values (the cow's defaults,
// then the removal, insemination and early-implant values of the steps ticked in the line),
// the line's step ticks follow the phase's dates, and the line keeps its own mandatory-field
// check.
class TSecaoInclusaoLote : public TSecaoExpansivel {
    Q_OBJECT
public:
    // `tela`: the editor (its loading state, its name in the field catalogue and in the
    // saved defaults).
    TSecaoInclusaoLote(Conexao& conexao, TSecaoLoteEtapas& cabecalho, const TControladorCadastroLote& controlador,
                       QWidget& tela, QWidget* parent = nullptr);
    ~TSecaoInclusaoLote() override;

    TfraInclusaoMatriz* Linha() const { return fraInclusaoMatriz; }
    // The line's mandatory-field check (field group 8, listed under the editor's name); it
    // keeps its skip list from one "Próxima" to the next.
    TValidaCampoObrigatorio& ValidaCampoObrigatorioInclusao() const { return *m_validaInclusao; }

    // The line's ties to the header, made once the editor stands.
    void Liga();
    // The line starts from the header: the predominant composition, category and situation
    // and the phase's rectal temperature.
    void IniciaPeloCabecalho();
    // The remembered switch of the electronic tag.
    void CarregaPadraoIdEletronica();
    // The entry line from the header, so that the next cow starts from the header's values.
    void AtualizaPadraoInclusao();
    // Birth-date kind, cyclicity, last calving and birth dates, composition, category and
    // situation of the header into the line.
    void CopiaPadraoCabecalhoInclusao();
    // One step's values of the line: unticked they are cleared; ticked they come from the
    // cow's row in the phase (`linha`) when it holds them, else from the header.
    void PreencheRetiradaInclusao(bool marcado, const TDadoIatf* linha);
    void PreencheIATFInclusao(bool marcado, const TDadoIatf* linha);
    // The line's "IATF" ticked or unticked: its insemination values, and which of its
    // insemination fields the line's mandatory check takes.
    void chkComIAChange(bool marcado);
    void AplicaObrigatoriosIATFInclusao(bool marcado);
    // Takes a control of the line out of the line's mandatory check and greys it.
    void DesabilitaCampoInclusao(QWidget* controle);
    void PreencheImplantePrecoceInclusao(bool marcado);
    // The line's removal status follows the header's while "Retirada" is ticked in the line.
    void CopiaStatusRetiradaInclusao();
    // The line's step ticks from the phase's dates: a step with a date is enabled and ticked
    // ("IATF" and "Imp. prec." only enabled); a phase whose rows already carry an implant
    // product ticks only "IATF".
    void MarcaEtapasInclusao();
    void MarcaEtapaPelaData(TEnumTipoManejo etapa);

private:
    Conexao& m_conexao;
    TSecaoLoteEtapas& m_cabecalho;
    const TControladorCadastroLote& m_controlador;
    QWidget& m_tela;
    TfraInclusaoMatriz* fraInclusaoMatriz = nullptr;
    std::unique_ptr<TValidaCampoObrigatorio> m_validaInclusao;
    // The step dates the line's ticks were last set from.
    std::array<QDate, QuantidadeDatasProtocolo> m_datasEtapasInclusao{};
};
